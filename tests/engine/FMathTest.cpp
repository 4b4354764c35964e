/*
 * Tests the engine's fixed-point maths, where a full turn is 4096 angle steps and sines are scaled
 * by 4096. The first tests check the sine table and then Sin, Cos and Rotate, whose expected
 * values follow from it. The next cover two integer divisions, one rounding down and one
 * truncating, and the seeded generator of a CFMath object. The MathRandom tests draw from the C
 * library's global rand() state, so they call std::srand first to make their draws repeatable.
 */
#include "engine/FMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>

namespace {

TEST(FMath, SineTableFollowsTheQuarterWaveFormula)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    // Both ends are included, 1025 entries, so the peak at 1024 has its own entry. The 1e-12 stops
    // a sine computed a hair under an exact value from being floored one too low, such as 4095
    // instead of 4096 at the peak.
    for (int i = 0; i <= 1024; ++i)
        ASSERT_EQ(CFMath::m_sinTable[i], static_cast<uint16_t>(std::floor(4096.0L * std::sin(i * pi / 2048.0L) + 1e-12L)))
            << "entry " << i;
}

TEST(FMath, SinAndCosOverTheFullTurn)
{
    struct Case {
        // Angles wrap in both directions: 4096 + 512 equals 512. One step is 4096 x sin(2 pi /
        // 4096) = 6.28, stored as 6, and 4095 gives -6 rather than -7 because the table value is
        // negated after rounding.
        int angle, sin;
    } cases[] = {
        {0, 0}, {1024, 4096}, {2048, 0}, {3072, -4096}, {4096 + 512, 2896}, {512, 2896},
        {2048 + 512, -2896}, {-1024, -4096}, {4095, -6}, {1, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFMath::Sin(c.angle), c.sin) << "angle " << c.angle;
    EXPECT_EQ(CFMath::Cos(0), 4096);
    EXPECT_EQ(CFMath::Cos(1024), 0);
    EXPECT_EQ(CFMath::Cos(2048), -4096);
    for (int a = -5000; a < 9000; a += 37)
        ASSERT_EQ(CFMath::Cos(a), CFMath::Sin(a + 1024)) << a;
}

TEST(FMath, RotateTurnsAboutTheCentre)
{
    CFMath::Point2D out;
    CFMath::Rotate(out, {4096, 0}, {0, 0}, 1024);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 4096);
    CFMath::Rotate(out, {110, 20}, {100, 20}, 2048);
    EXPECT_EQ(out.x, 90);
    EXPECT_EQ(out.y, 20);
    // A negative product shifts toward minus infinity: (-1 x 2896) >> 12 is -1.
    CFMath::Rotate(out, {1, 0}, {0, 0}, 512);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    CFMath::Rotate(out, {-1, 0}, {0, 0}, 512);
    EXPECT_EQ(out.x, -1);
    EXPECT_EQ(out.y, -1);
}

TEST(FMath, FloorDivModRoundsTowardMinusInfinity)
{
    // The remainder stays in 0 to b - 1 for a positive b: -7 = 2 x -4 + 1.
    struct Case {
        int a, b, q, r;
    } cases[] = {
        {-7, 2, -4, 1}, {-6, 2, -3, 0}, {7, 2, 3, 1}, {0, 5, 0, 0}, {-1, 4096, -1, 4095},
        {INT_MIN, 3, -715827883, 1}, {INT_MAX, 1, INT_MAX, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so an output left unwritten fails.
        int q = 99, r = 99;
        CFMath::FloorDivMod(c.a, c.b, q, r);
        EXPECT_EQ(q, c.q) << c.a << " / " << c.b;
        EXPECT_EQ(r, c.r) << c.a << " / " << c.b;
    }

    std::mt19937 gen(1234);
    for (int i = 0; i < 400; ++i) {
        int a = static_cast<int>(gen());
        int b = static_cast<int>(gen() % 5000) + 1;
        // C++ division truncates toward zero, so an inexact negative quotient is lowered by one:
        // -7 / 2 gives -3, then -4.
        int64_t q64 = a / b - ((a % b != 0 && a < 0) ? 1 : 0);
        int q, r;
        CFMath::FloorDivMod(a, b, q, r);
        ASSERT_EQ(q, q64) << a << " / " << b;
        // Needs 64 bits: for INT_MIN and 3, q x b is -2147483649, below the int range.
        ASSERT_EQ(r, static_cast<int64_t>(a) - q64 * b) << a << " / " << b;
    }
}

TEST(FMath, FastDivMatchesTruncatingDivision)
{
    CFMath* math = new CFMath;
    EXPECT_EQ(math->m_reciprocal[0], 0xFFFFFFFFu);
    // This is 2^32 / 3 rounded down. Three times it is 0xFFFFFFFF, whose high word is 0, so a bare
    // multiply and shift would give 3 / 3 = 0; the random loop below compares against true
    // division.
    EXPECT_EQ(math->m_reciprocal[3], 0x55555555u);
    EXPECT_EQ(math->FastDiv(4096, 3), 1365);
    EXPECT_EQ(math->FastDiv(-4096, 3), -1365);
    EXPECT_EQ(math->FastDiv(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(math->FastDiv(INT_MIN, 1), INT_MIN);
    EXPECT_EQ(math->FastDiv(0, 7), 0);

    std::mt19937 gen(99);
    for (int i = 0; i < 400; ++i) {
        int x = static_cast<int>(gen() & 0x7FFFFFFF);
        ASSERT_EQ(math->FastDiv(x, 1), x);
        int a = static_cast<int>(gen());
        int b = static_cast<int>(gen() % 4096) + 1;
        ASSERT_EQ(math->FastDiv(a, b), static_cast<int>(static_cast<int64_t>(a) / b)) << a << " / " << b;
    }
    delete math;
}

TEST(FMath, LinearCongruentialGeneratorKnownAnswers)
{
    // The well-known first 32-bit draws of this generator for seeds 0 and 42.
    CFMath* math = new CFMath;
    math->SetRandomSeed(0);
    EXPECT_EQ(math->NextRandom(32), -1155484576);
    math->SetRandomSeed(42);
    EXPECT_EQ(math->NextRandom(32), -1170105035);
    math->SetRandomSeed(42);
    // The generator hands out its top bits first, so 8 bits equal the top byte of the 32-bit draw.
    // The unsigned cast matters: this draw is negative, and its top byte is 186, not -70.
    int first = math->NextRandom(32);
    math->SetRandomSeed(42);
    EXPECT_EQ(math->NextRandom(8), static_cast<int>(static_cast<uint32_t>(first) >> 24));
    delete math;
}

TEST(MathRandom, DrawsStayWithinTheBoundsInEitherOrder)
{
    struct Case {
        int a, b, lo, hi;
    } cases[] = {
        {5, 2, 2, 5}, {2, 5, 2, 5}, {7, 7, 7, 7}, {-3, 3, -3, 3}, {0, 0, 0, 0}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
    };
    std::srand(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            int v = Math::Random(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ", " << c.b;
            ASSERT_LE(v, c.hi) << c.a << ", " << c.b;
            seen.insert(v);
        }
        // Short ranges must produce every value, both ends included. The span is taken in long
        // long because INT_MAX - INT_MIN overflows int.
        if (static_cast<long long>(c.hi) - c.lo < 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.hi) - c.lo + 1) << c.a << ", " << c.b;
        }
    }
}

TEST(MathRandom, SingleBoundGivesZeroToNOnEitherSide)
{
    // A negative bound (a long pass's apex draw reaches -15, and -1) must stay between it and 0.
    struct Case {
        // INT_MAX + 1 and -INT_MIN do not fit in an int, so the last two rows cover the limits of
        // the arithmetic.
        int n, lo, hi;
    } cases[] = {{0, 0, 0}, {5, 0, 5}, {-1, -1, 0}, {-15, -15, 0}, {INT_MAX, 0, INT_MAX}, {INT_MIN, INT_MIN, 0}};
    std::srand(11);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            int v = Math::Random(c.n);
            ASSERT_GE(v, c.lo) << c.n;
            ASSERT_LE(v, c.hi) << c.n;
            seen.insert(v);
        }
        if (static_cast<long long>(c.hi) - c.lo < 20) {
            EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.hi) - c.lo + 1) << c.n;
        }
    }
}

TEST(MathRandom, SameSeedSameSequence)
{
    int first[50], second[50];
    std::srand(2010);
    for (int& v : first)
        v = Math::Random(1000);
    std::srand(2010);
    for (int& v : second)
        v = Math::Random(1000);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(first[i], second[i]);
    // Both forms take exactly one draw: Random(n) is rand() % (n + 1).
    std::srand(5);
    // Reseeding before each call gives every form this same raw value to work from.
    int raw = std::rand();
    std::srand(5);
    EXPECT_EQ(Math::Random(99), raw % 100);
    std::srand(5);
    EXPECT_EQ(Math::Random(10, 20), 10 + raw % 11);
}

TEST(MathRandom, Abs)
{
    EXPECT_EQ(Math::abs(-5), 5);
    EXPECT_EQ(Math::abs(5), 5);
    EXPECT_EQ(Math::abs(0), 0);
}

} // namespace
