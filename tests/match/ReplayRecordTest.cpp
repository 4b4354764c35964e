// The stored highlight: a team's match record block round trip, and the refusal of records whose
// indices or team blocks are out of range.
#include "match/ReplayRecord.h"

#include "match/team/Team.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace R = ReplayRecord;

// The values include negative ones and ones too large for 16 bits, so a field stored too narrow or
// without its sign does not survive the round trip.
void FillTeam(CTeam& t)
{
    t.m_iYellowCards = 3;
    t.m_iRedCards = 1;
    t.m_iGoals = 4;
    t.m_iShootOutGoalIndex = -1;
    t.m_iSubstitutions = 2;
    t.m_iLastCardColour = 2;
    t.m_iPenaltyCount = 1;
    t.m_iCornerCount = 7;
    t.m_iFreeKickCount = 12;
    t.m_iFoulCount = 9;
    t.m_iOffsideCount = 3;
    t.m_iShootCount = 15;
    t.m_iDangerShootCount = 6;
    t.m_iPossessionTime = 543210;
    for (int i = 0; i < CTeam::kSquadSize; ++i) {
        t.m_SquadSlot[i] = {uint8_t(i % 2), uint8_t(i), uint8_t((i + 3) % CTeam::kSquadSize)};
        t.m_bSentOff[i] = i == 7;
        for (int k = 0; k < CTeam::kScoreKinds; ++k)
            t.m_ScoreInfo[i][k] = i * 100 - k;
    }
    // Goal 1 has no assist (-1) and goal 2 belongs to side 1, so both special cases pass through
    // the block. Four records match the goal count of 4 set above.
    for (int g = 0; g < 4; ++g)
        t.m_GoalInfo[g] = {120000 * (g + 1) + 37, int16_t(5000 + g), int8_t(g == 2), int16_t(g == 1 ? -1 : 6000 + g)};
    // Places 9 and 10 hold members 21 and 22, so the map is not simply each place's own number.
    for (int p = 0; p < 11; ++p)
        t.m_LineUpMap[p] = uint8_t(p + (p > 8 ? 12 : 0));
}

class TeamBlock : public ::testing::Test {
protected:
    std::unique_ptr<CTeam> a{new CTeam};
    std::unique_ptr<CTeam> b{new CTeam};
};

TEST_F(TeamBlock, RoundTripsByteForByte)
{
    FillTeam(*a);
    std::vector<uint8_t> first(R::kTeamBlockBytes), second(R::kTeamBlockBytes);
    R::WriteTeamBlock(*a, first.data());
    // Fixed places: the goal count at 6, the first goal's clock at 118, the padding zero.
    EXPECT_EQ(first[6], 4);
    // The clock is stored low byte first: 120037 is 0x1D4E5, so the bytes are E5, D4 and 01.
    EXPECT_EQ(first[118] | first[119] << 8 | first[120] << 16, 120037);
    for (size_t i = 1333; i < R::kTeamBlockBytes; ++i)
        ASSERT_EQ(first[i], 0) << i;

    std::string why;
    ASSERT_TRUE(R::ReadTeamBlock(first.data(), *b, &why)) << why;
    // Writing the second team out again compares every stored field at once: one the reader
    // dropped would come back with the new team's value. The direct checks below catch two fields
    // swapped alike by reader and writer.
    R::WriteTeamBlock(*b, second.data());
    EXPECT_EQ(first, second);
    EXPECT_EQ(b->m_GoalInfo[1].assistId, -1);
    EXPECT_EQ(b->m_GoalInfo[2].scorerTeam, 1);
    EXPECT_EQ(b->m_ScoreInfo[25][6], 2494);
    EXPECT_EQ(b->m_LineUpMap[10], 22);
}

TEST_F(TeamBlock, OutOfRangeBlocksAreRefusedAndLeaveTheTeamAlone)
{
    FillTeam(*a);
    std::vector<uint8_t> good(R::kTeamBlockBytes);
    R::WriteTeamBlock(*a, good.data());
    // Each case spoils one byte of a good block. The goal count takes bytes 6 to 9, so 0x80 at 9
    // sets its sign. Goal records start at 118 and take 9 bytes each, with the side at byte 6, so
    // goal 2's side is at 118 + 18 + 6. Fifty records end at 568, where the squad slots begin.
    struct Case {
        size_t offset;
        uint8_t value;
        const char* reason;
    } const cases[] = {
        {6, 51, "goal count"},            // more goals than records
        {9, 0x80, "goal count"},          // a negative goal count
        {10, 5, "shoot-out"},             // index past the goals
        {41, 26, "line-up slot"},         // place 0's current slot
        {118 + 9 * 2 + 6, 2, "goal 2"},   // a third side
        {118 + 3, 0x80, "goal 0"},        // a negative time
        {568 + 10, 200, "squad slot"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        std::string why;
        EXPECT_FALSE(R::ReadTeamBlock(bad.data(), *b, &why)) << c.offset;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The same team serves all cases, and a read that stored the count before refusing would
        // leave a number other than 0 here.
        EXPECT_EQ(b->m_iGoals, 0) << "the team is untouched";
    }
}

TEST(ReplayRecordCheck, RefusesIndicesAndBlocksOutOfRange)
{
    std::vector<uint8_t> record(R::kRecordBytes, 0);
    // Copies the bytes, so the offset need not be aligned. It writes into the record itself, which
    // is why the loop below changes that and puts it back.
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(&record[at], &v, 4); };
    put32(R::kWriteIndex, 40);
    // A full ring that has wrapped: the next write goes to 40, which is also the oldest frame,
    // where the replay starts. The zeroed team blocks are valid as they are.
    put32(R::kFrameCount, 150);
    put32(R::kReplayPos, 40);
    put32(R::kCursor, 0);
    std::string why;
    EXPECT_TRUE(R::CheckRecord(record.data(), record.size(), &why)) << why;
    EXPECT_FALSE(R::CheckRecord(record.data(), record.size() - 1, &why));

    // Frame indices run from 0 to 149, so 150 is refused for them, while the frame count may be
    // 150 and fails only from 151.
    struct Case {
        size_t at;
        int32_t value;
        const char* reason;
    } const cases[] = {
        {R::kWriteIndex, 150, "write index"}, {R::kWriteIndex, -1, "write index"},
        {R::kFrameCount, 151, "frame count"}, {R::kReplayPos, 150, "position"},
        {R::kCursor, 150, "cursor"},          {R::kTeamBlock1 + 6, 99, "team 1 block"},
        {R::kGoals0, 0xffff, "team 0 goal count"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> saved = record;
        // This goal count is two bytes wide; put32 would also overwrite the two bytes after it.
        if (c.at == R::kGoals0)
            record[c.at] = record[c.at + 1] = 0xff;
        else
            put32(c.at, c.value);
        EXPECT_FALSE(R::CheckRecord(record.data(), record.size(), &why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        record = saved;
    }
}

} // namespace
