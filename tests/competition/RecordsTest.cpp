/*
 * Checks the small records that hold standings, fixtures, player statistics and match dates, and
 * the functions that store lists of them in a stream. The record tests call the comparisons and
 * calculations directly, or copy a record to raw bytes and look at fixed offsets. The list tests
 * write to a memory stream, set its position back to 0 and load in the order they saved, with the
 * same element sizes.
 */
#include "competition/MatchResult.h"
#include "competition/SaveVector.h"
#include "engine/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Takes plain ints and narrows them: goals to 16 bits, wins, draws and losses to 8, so arguments
// must fit those ranges.
TeamSortItem Row(uint16_t team, int points, int gf, int ga, int w, int d, int l)
{
    TeamSortItem r(team, points);
    r.goalsFor = uint16_t(gf);
    r.goalsAgainst = uint16_t(ga);
    r.wins = uint8_t(w);
    r.draws = uint8_t(d);
    r.losses = uint8_t(l);
    return r;
}

}  // namespace

// Each step of the standings order decides only when the earlier ones are equal.
TEST(Records, StandingsOrderChainsItsSteps)
{
    struct Case {
        const char* step;
        TeamSortItem first, second;
    };
    // Up to the last row, the later fields favour the second team, so a step taken too early would
    // fail. For "goal difference", 5 - 1 = 4 beats 9 - 6 = 3 although the second team has more
    // goals and wins. For losses the lower number goes first.
    const Case cases[] = {
        {"points", Row(1, 10, 0, 9, 0, 0, 9), Row(2, 9, 9, 0, 9, 9, 0)},
        {"goal difference", Row(1, 9, 5, 1, 1, 1, 1), Row(2, 9, 9, 6, 3, 3, 0)},
        {"goals for", Row(1, 9, 6, 3, 1, 1, 1), Row(2, 9, 5, 2, 3, 3, 0)},
        {"wins", Row(1, 9, 5, 2, 3, 0, 5), Row(2, 9, 5, 2, 2, 3, 0)},
        {"draws", Row(1, 9, 5, 2, 2, 3, 5), Row(2, 9, 5, 2, 2, 2, 0)},
        {"losses", Row(1, 9, 5, 2, 2, 2, 0), Row(2, 9, 5, 2, 2, 2, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(TeamSortItem::ValueComp(c.first, c.second)) << c.step;
        // The reverse must be false as well, because standard sorting needs a strict order.
        EXPECT_FALSE(TeamSortItem::ValueComp(c.second, c.first)) << c.step;
    }
    // All six equal: neither goes first.
    const TeamSortItem a = Row(1, 9, 5, 2, 2, 2, 1), b = Row(2, 9, 5, 2, 2, 2, 1);
    EXPECT_FALSE(TeamSortItem::ValueComp(a, b));
    EXPECT_FALSE(TeamSortItem::ValueComp(b, a));
    // The goal difference is signed: -1 goes before -3.
    EXPECT_TRUE(TeamSortItem::ValueComp(Row(1, 0, 1, 2, 0, 0, 1), Row(2, 0, 1, 4, 0, 0, 1)));
    // Team 3 goes before team 7 despite 0 points against 9, as IdComp orders by the id.
    EXPECT_TRUE(TeamSortItem::IdComp(Row(3, 0, 0, 0, 0, 0, 0), Row(7, 9, 0, 0, 0, 0, 0)));
}

TEST(Records, FixtureOutcomes)
{
    // Teams without a score make an unplayed match, not an empty one. IsWinDrawLose still answers
    // 1 for it, so IsUnEnd has to be asked first.
    const MatchResult unplayed(4, 9);
    EXPECT_TRUE(unplayed.IsUnEnd());
    EXPECT_FALSE(unplayed.IsEmpty());
    EXPECT_EQ(unplayed.IsWinDrawLose(), 1);
    EXPECT_EQ(unplayed.WinTeamId(), 0xFFFF);
    EXPECT_TRUE(MatchResult().IsEmpty());

    const MatchResult away(4, 9, 1, 3);
    EXPECT_EQ(away.IsWinDrawLose(), 2);
    EXPECT_EQ(away.WinTeamId(), 9);
    EXPECT_EQ(away.LoseTeamId(), 4);
    // Comparing with a number asks whether that team plays in the match, on either side. An empty
    // result matches not even 0xFFFF.
    EXPECT_TRUE(away == uint16_t(4));
    EXPECT_TRUE(away == uint16_t(9));
    EXPECT_FALSE(away == uint16_t(5));
    EXPECT_FALSE(MatchResult() == uint16_t(0xFFFF));
}

TEST(Records, PlayerStatistics)
{
    // The score is held in tenths and rounded to the nearest whole: 554 gives 55, 555 gives 56.
    PlayerGoalAssist p(17, 0, 0, 554);
    EXPECT_EQ(p.GetRealScore(), 55);
    p.score = 555;
    EXPECT_EQ(p.GetRealScore(), 56);
    EXPECT_EQ(p.suspended + p.pendingYellow + p.yellowCards + p.redCards + p.injury, 0);

    TeamSortItemEx season(80);
    season.item.wins = 2;
    season.item.draws = 1;
    season.item.losses = 0;
    // Two wins in three matches, in ten-thousandths and cut rather than rounded: 20000 / 3 = 6666.
    season.CalcWinRate();
    EXPECT_EQ(season.GetWinRate(), 6666);
    EXPECT_EQ(season.GetLeagueType(), 6);
    EXPECT_EQ(season.championsCupPosition, 0xFF);
    // Written as 50 bytes: the 32-bit values at their odd offsets.
    uint8_t raw[TeamSortItemEx::kSavedSize];
    std::memcpy(raw, &season, sizeof raw);
    EXPECT_EQ(raw[0], 80);
    EXPECT_EQ(raw[8], 2);
    EXPECT_EQ(raw[21], 6);
    EXPECT_EQ(raw[26] | raw[27] << 8, 6666);
    EXPECT_EQ(raw[31], 0xFF);
    EXPECT_EQ(raw[49], 0xFF);
}

TEST(Records, MatchDatesWalkTheSeason)
{
    MatchDate d(12, MATCH_DAY_1);
    EXPECT_TRUE(d.Next());
    EXPECT_EQ(d, MatchDate(13, MATCH_DAY_0));
    EXPECT_TRUE(d.Next());
    EXPECT_EQ(d, MatchDate(13, MATCH_DAY_1));

    MatchDate last(51, MATCH_DAY_1);
    EXPECT_FALSE(last.HasNext());
    // At the end Next returns false and leaves the date alone, which lets the loop below use it as
    // its condition.
    EXPECT_FALSE(last.Next());
    EXPECT_EQ(last, MatchDate(51, MATCH_DAY_1));

    // Starts at 1 to count the first date itself: 103 steps make 104 days, two for each number
    // from 0 to 51.
    int days = 1;
    for (MatchDate walk; walk.Next();) ++days;
    EXPECT_EQ(days, 104);
}

// The records keep the byte layouts the save writes as they stand.
TEST(Records, SavedLayouts)
{
    TeamSortItem row(0x1234, -2);
    row.wins = 5;
    row.goalsFor = 0x0102;
    row.redCards = 7;
    uint8_t raw[20];
    std::memcpy(raw, &row, sizeof raw);
    EXPECT_EQ(raw[0], 0x34);
    EXPECT_EQ(raw[1], 0x12);
    // -2 is stored as FE FF FF FF, so bytes 4 and 7 show both the place and the width of the
    // points.
    EXPECT_EQ(raw[4], 0xFE);
    EXPECT_EQ(raw[7], 0xFF);
    EXPECT_EQ(raw[8], 5);
    EXPECT_EQ(raw[12], 0x02);
    EXPECT_EQ(raw[18], 7);

    PlayerGoalAssist p(0x0A0B, 3, 2, 550);
    p.pendingYellow = 1;
    uint8_t bytes[PlayerGoalAssist::kSavedSize];
    std::memcpy(bytes, &p, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x0B);
    EXPECT_EQ(bytes[1], 0x0A);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 550);
    EXPECT_EQ(bytes[10], 1);
}

TEST(SaveVector, VectorsRoundTrip)
{
    CMemoryStream s(1);
    std::vector<std::vector<MatchResult>> rounds{{MatchResult(1, 2, 3, 0)}, {}, {MatchResult(5, 6), MatchResult()}};
    std::vector<TeamSortItem> rows{Row(3, 4, 5, 6, 1, 1, 0), Row(9, 0, 0, 0, 0, 0, 0)};
    ASSERT_TRUE(SaveVector2(s, rounds, 8));
    ASSERT_TRUE(SaveVector(s, rows, 20));
    // The counts are big-endian.
    EXPECT_EQ(uint8_t(s.GetBuffer()[3]), 3);
    s.SetPosition(0);
    // Filled beforehand, so the comparison fails if loading appends instead of replacing.
    std::vector<std::vector<MatchResult>> rounds2{{MatchResult()}};
    std::vector<TeamSortItem> rows2;
    ASSERT_TRUE(LoadVector2(s, rounds2, 8));
    ASSERT_TRUE(LoadVector(s, rows2, 20));
    EXPECT_EQ(rounds2, rounds);
    ASSERT_EQ(rows2.size(), 2u);
    EXPECT_EQ(std::memcmp(rows2.data(), rows.data(), 40), 0);
}

TEST(SaveVector, PaddedListsKeepTheirEntries)
{
    std::vector<PlayerCardsInjuryInfo> squad;
    for (int i = 0; i < 11; ++i) {
        PlayerCardsInjuryInfo c(100 + i);
        c.yellow = uint8_t(i % 2);
        squad.push_back(c);
    }
    CMemoryStream s(1);
    // 26 entries of 5 bytes make 130 with no count in front. The padding begins at 11 * 5 = 55.
    ASSERT_TRUE(SaveVectorWithMaxLength<26>(s, squad, PlayerCardsInjuryInfo(0xFFFF)));
    EXPECT_EQ(s.GetLength(), 130);
    // The padding: id 0xFFFF, the other bytes zero.
    EXPECT_EQ(uint8_t(s.GetBuffer()[55]), 0xFF);
    EXPECT_EQ(uint8_t(s.GetBuffer()[57]), 0);
    s.SetPosition(0);
    std::vector<PlayerCardsInjuryInfo> back;
    // Padding entries are dropped on loading, so a real entry must not carry the id 0xFFFF.
    ASSERT_TRUE(LoadVectorWithMaxLength<26>(s, back, PlayerCardsInjuryInfo(0xFFFF)));
    ASSERT_EQ(back.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(back[size_t(i)].GetPlayerId(), 100 + i);
        EXPECT_EQ(back[size_t(i)].yellow, i % 2);
    }
}

// A count read from a damaged save never sizes a vector beyond its bound or the bytes there are.
TEST(SaveVector, HostileCountsAreRefused)
{
    struct Case {
        const char* what;
        uint8_t bytes[8];
        int32_t bound;
    };
    // Each row is a big-endian count and 4 bytes of data: -1, then 256 elements where one fits,
    // then a single element that fits but exceeds the bound 0.
    const Case cases[] = {
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, kMaxSavedVectorCount},
        {"beyond the stream", {0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0}, kMaxSavedVectorCount},
        {"beyond the bound", {0x00, 0x00, 0x00, 0x01, 1, 2, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        uint8_t bytes[8];
        std::memcpy(bytes, c.bytes, sizeof bytes);
        CMemoryStream s(bytes, 8);
        // Starts with two values so that the check for empty shows a refused load clears the
        // vector.
        std::vector<uint32_t> v{1, 2};
        EXPECT_FALSE(LoadVector(s, v, 4, c.bound)) << c.what;
        EXPECT_TRUE(v.empty()) << c.what;
    }
    CMemoryStream shortStream(2);
    std::vector<MatchResult> v;
    EXPECT_FALSE(LoadVector(shortStream, v, 8));
    std::vector<uint16_t> ids;
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // argument.
    EXPECT_FALSE((LoadVectorWithMaxLength<10, uint16_t>(shortStream, ids, uint16_t(0xFFFF))));
}
