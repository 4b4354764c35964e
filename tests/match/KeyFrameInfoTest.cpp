// The behaviour table, the key-frame file and the animation-set table of the animation manager.
#include "match/AnimationStore.h"
#include "match/player/PlayerBehavior.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(AnimationFrames, CountFromThePeriod)
{
    // Periods of 0 and 1023 still give one frame, so neither leaves an animation without any.
    struct { int period, frames; } cases[] = {{5120, 4}, {1023, 1}, {0, 1}, {20 * 1024, 14}, {88 * 1024, 60}};
    for (auto c : cases) EXPECT_EQ(FramesOfPeriod(c.period), c.frames) << c.period;
}

TEST(BehaviorAction, TableAndItsEdges)
{
    // NONE, -1, 225 and 100000 give action 0, the same answer as WAIT, so a caller cannot tell an
    // unknown behaviour from a waiting player by the result. 225 is the first index past the
    // table. The mapping is not one to one either: two of the KICK90 behaviours share action 54.
    struct { int behavior, action; } cases[] = {
        {PLAYER_BEHAVIOR_WAIT, 0}, {PLAYER_BEHAVIOR_NONE, 0}, {225, 0}, {-1, 0}, {100000, 0},
        {PLAYER_BEHAVIOR_WALK, 1}, {PLAYER_BEHAVIOR_STAND_FK, 7}, {PLAYER_BEHAVIOR_KICK_2, 53},
        {PLAYER_BEHAVIOR_KICK90_LEFT_2, 54}, {PLAYER_BEHAVIOR_KICK90_LEFT_M_2, 54},
        {PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT, 29}, {PLAYER_BEHAVIOR_THROW_IN_READY, 114},
        {PLAYER_BEHAVIOR_THROW_IN, 115}, {PLAYER_BEHAVIOR_REFEREE, 116}, {PLAYER_BEHAVIOR_CELEBRATION1, 136},
        {PLAYER_BEHAVIOR_CELEBRATION2, 137}, {PLAYER_BEHAVIOR_TACKLE_M, 89},
    };
    for (auto c : cases) EXPECT_EQ(GetPlayerActionFromBehavior(c.behavior), c.action) << c.behavior;
    // No behaviour plays action 124.
    for (int b = 0; b < kPlayerBehaviorCount; ++b) EXPECT_NE(GetPlayerActionFromBehavior(b), 124) << b;
}

// Builds the bytes of a key-frame file: a four-byte count, then ten bytes per record. The count is
// written as given and not compared with the records, which lets the tests below make files whose
// count is wrong.
std::vector<uint8_t> File(uint32_t count, const std::vector<std::array<uint8_t, 10>>& records)
{
    std::vector<uint8_t> b;
    // Lowest byte first: a count of 300, which is 0x12C, becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(count >> (8 * i)));
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
}

TEST(KeyFrameFile, FieldsAreScaledAndSigned)
{
    _PlayerKeyFrameInfo table[kPlayerBehaviorCount] = {};
    // Distances are signed bytes in hundreds: 0xFD is -3 and reads as -300, while 30 reads as
    // 3000. Flag, direction and scale are not multiplied, and the flag alone must stay unsigned,
    // or 200 would read as -56.
    std::vector<uint8_t> b = File(2, {{5, 7, 0xFD, 0xFA, 12, 0, 30, 200, 0xFF, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    ASSERT_TRUE(ParseKeyFrameInfo(b.data(), int32_t(b.size()), table));
    const _PlayerKeyFrameInfo& k = table[0];
    EXPECT_EQ(k.nKeyFrame, 5);
    EXPECT_EQ(k.nLastFrame, 7);
    EXPECT_EQ(k.nReach, -300);
    EXPECT_EQ(k.nNear, -600);
    EXPECT_EQ(k.nFar, 1200);
    EXPECT_EQ(k.nHigh, 3000);
    EXPECT_EQ(k.nFlag, 200);       // unsigned
    EXPECT_EQ(k.nDirection, -1);
    EXPECT_EQ(k.nScale, 3);
    // Record i belongs to behaviour i, whatever it holds, with that behaviour's action.
    EXPECT_EQ(table[1].nBehavior, 1);
    EXPECT_EQ(table[1].nAction, 1);
    EXPECT_EQ(table[0].nAction, 0);
}

TEST(KeyFrameFile, RoundTripThroughTheWriter)
{
    _PlayerKeyFrameInfo in[kPlayerBehaviorCount] = {};
    for (int b = 0; b < kPlayerBehaviorCount; ++b) {
        in[b].nKeyFrame = int16_t(b % 20);
        in[b].nLastFrame = int16_t(b % 20 + 1);
        // Distances have to be multiples of 100 that fit a signed byte once divided, or the file
        // could not hold them exactly. The largest here is nHigh at 7900, stored as 79.
        in[b].nReach = int16_t(100 * (b % 50));
        in[b].nNear = -800;
        in[b].nFar = 1500;
        in[b].nLow = 0;
        in[b].nHigh = int16_t(100 * (b % 80));
        in[b].nFlag = uint8_t(b % 3);
        in[b].nDirection = int16_t(b % 16 - 7);
        in[b].nScale = int16_t(b % 4);
    }
    std::vector<uint8_t> bytes = WriteKeyFrameInfo(in);
    EXPECT_EQ(bytes.size(), 4u + 225u * 10u);
    _PlayerKeyFrameInfo out[kPlayerBehaviorCount] = {};
    ASSERT_TRUE(ParseKeyFrameInfo(bytes.data(), int32_t(bytes.size()), out));
    for (int b = 0; b < kPlayerBehaviorCount; ++b) {
        EXPECT_EQ(out[b].nKeyFrame, in[b].nKeyFrame);
        EXPECT_EQ(out[b].nReach, in[b].nReach);
        EXPECT_EQ(out[b].nHigh, in[b].nHigh);
        EXPECT_EQ(out[b].nDirection, in[b].nDirection);
        // The input left nAction at 0, so the value comes from the parser's lookup by record
        // index, not from the writer.
        EXPECT_EQ(out[b].nAction, GetPlayerActionFromBehavior(b));
    }
}

TEST(KeyFrameFile, RefusesMoreRecordsThanBehavioursAndShortFiles)
{
    std::vector<std::array<uint8_t, 10>> recs(226, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    // One entry longer than the parser may fill, so a 226th record would land in the guard and not
    // in foreign memory.
    _PlayerKeyFrameInfo table[kPlayerBehaviorCount + 1] = {};
    table[kPlayerBehaviorCount].nKeyFrame = 77;  // a guard just past the table
    // Each case breaks a different rule. 0xFFFFFFFF would be -1 if read as signed, and 200 records
    // need 2004 bytes where only 104 are present.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"226 records", File(226, recs)},
        {"a huge count", File(0xFFFFFFFFu, recs)},
        {"a count beyond the bytes", File(200, {recs.begin(), recs.begin() + 10})},
        {"no count", {1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseKeyFrameInfo(c.bytes.data(), int32_t(c.bytes.size()), table)) << c.what;
        // The records are full of nines, so a zero shows that a refused file wrote nothing here,
        // even when ten whole records were present. The size has to be checked before the first
        // entry is filled.
        EXPECT_EQ(table[0].nKeyFrame, 0) << c.what;
    }
    EXPECT_EQ(table[kPlayerBehaviorCount].nKeyFrame, 77);
    // Fewer records than behaviours fill those and leave the rest.
    std::vector<uint8_t> few = File(3, {recs.begin(), recs.begin() + 3});
    ASSERT_TRUE(ParseKeyFrameInfo(few.data(), int32_t(few.size()), table));
    EXPECT_EQ(table[2].nKeyFrame, 9);
    EXPECT_EQ(table[3].nKeyFrame, 0);
}

TEST(KeyFrameFile, LoadReportsAMissingOrBrokenTableAndKeepsTheOldOne)
{
    // The loader fills this same table, so the marker 1234 shows whether a failed load touched it.
    _PlayerKeyFrameInfo* table = GetKeyFrameTable();
    table[5].nReach = 1234;
    {
        gvtest::GamePacks packs;  // no pack: the name is found nowhere
        EXPECT_EQ(LoadKeyFrameInfo(), 0);
        EXPECT_EQ(table[5].nReach, 1234);
    }
    const std::string broken = ::testing::TempDir() + "kf_broken.pak";
    // The file is found this time, but it claims 300 records and holds none, so the failure comes
    // from parsing and not from the search.
    ASSERT_TRUE(gvtest::WritePack(broken, 0, {{"KeyFrameInfo.dat", File(300, {})}}));
    {
        gvtest::GamePacks packs;
        ASSERT_TRUE(packs.Add(broken));
        EXPECT_EQ(LoadKeyFrameInfo(), 0);
        EXPECT_EQ(table[5].nReach, 1234);
    }
    _PlayerKeyFrameInfo fresh[kPlayerBehaviorCount] = {};
    fresh[5].nReach = 700;
    const std::string good = ::testing::TempDir() + "kf_good.pak";
    ASSERT_TRUE(gvtest::WritePack(good, 1, {{"KeyFrameInfo.dat", WriteKeyFrameInfo(fresh)}}));
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(good));
    EXPECT_EQ(LoadKeyFrameInfo(), 1);
    EXPECT_EQ(table[5].nReach, 700);
    _PlayerKeyFrameInfo copy;
    // Entry 5 is the only one written with 700, so this also pins the behaviour's value to 5.
    EXPECT_EQ(GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_RUN_FAST_2, &copy), 1);
    EXPECT_EQ(copy.nReach, 700);
    EXPECT_EQ(copy.nBehavior, PLAYER_BEHAVIOR_RUN_FAST_2);
    // An index past the table returns 0 and also zeroes the reach in the caller's copy, so the 700
    // from the call before does not linger.
    EXPECT_EQ(GetPlayerKeyFrameInfo(225, &copy), 0);
    EXPECT_EQ(copy.nReach, 0);
}

TEST(AnimationManager, RefusesActionsOutsideTheTable)
{
    CAnimationStore m;
    // Valid actions run from 0 to 137. Anything beyond either end gives a null pointer, which a
    // caller must test before using the entry.
    EXPECT_NE(m.GetAnimationSetInfo(0), nullptr);
    EXPECT_NE(m.GetAnimationSetInfo(137), nullptr);
    EXPECT_EQ(m.GetAnimationSetInfo(138), nullptr);
    EXPECT_EQ(m.GetAnimationSetInfo(-1), nullptr);
}

TEST(AnimationManager, FailsWhenAnAnimationIsMissing)
{
    gvtest::GamePacks packs;  // nothing to load
    CAnimationStore m;
    // Nonzero means failure here, the opposite of LoadKeyFrameInfo, which returns 0 when it fails.
    EXPECT_NE(m.Initialize(nullptr), 0);
    // The entry exists even when its animation was not loaded, so a non-null entry does not
    // promise a usable pSet.
    EXPECT_EQ(m.GetAnimationSetInfo(2)->pSet, nullptr);
    EXPECT_EQ(std::strcmp(szActName[2], "RUN.anim"), 0);
    EXPECT_EQ(std::strcmp(szActName[137], "CELEBRATION2.anim"), 0);
}

} // namespace
