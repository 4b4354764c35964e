#include "match/MatchRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

// Recorded matches and every test's seed rely on the sequence the C library gave the match before
// the match had its own generator.
TEST(MatchRandom, GivesTheCLibrarySequenceForAnySeed)
{
    for (unsigned seed : {0u, 1u, 2u, 11u, 500u, 2010u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        CMatchRandom random;
        random.Seed(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(std::rand(), random.Next()) << "draw " << i;
    }
}

TEST(MatchRandom, RangesIncludeBothEndsInEitherOrder)
{
    struct Case {
        int a, b, lo, hi;
    } cases[] = {{0, 0, 0, 0}, {0, 3, 0, 3}, {3, 0, 0, 3}, {-5, 5, -5, 5}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX}};
    CMatchRandom random;
    for (const Case& c : cases) {
        bool seenLo = false, seenHi = false;
        for (int i = 0; i < 400; ++i) {
            const int v = random.Random(c.a, c.b);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seenLo = seenLo || v == c.lo;
            seenHi = seenHi || v == c.hi;
        }
        if (c.hi - (long long)c.lo < 10) {
            EXPECT_TRUE(seenLo) << c.a << ".." << c.b;
            EXPECT_TRUE(seenHi) << c.a << ".." << c.b;
        }
    }
    // A negative bound from 0 is the range n..0.
    for (int i = 0; i < 100; ++i) {
        const int v = random.Random(-3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 0);
    }
    // Unwired draws give the lower end rather than touching any other generator.
    EXPECT_EQ(MatchRandom(nullptr, 7), 0);
    EXPECT_EQ(MatchRandom(nullptr, -7), -7);
    EXPECT_EQ(MatchRandom(nullptr, 9, 4), 4);
}
