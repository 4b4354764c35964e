/*
 * Plays and saves a CGVLeagueRuler season on top of a RulerWorld. InitTeams sets up the season for
 * one club; each round then takes GetCurMatch, stores its result with SetCurMatchRecord and moves
 * on with IncRound, in that order, since the result belongs to the current round. The tests follow
 * the score, the order of opponents and what a save brings back.
 */
#include "competition/DataBase.h"
#include "competition/GVLeagueRuler.h"
#include "competition/RulerWorld.h"
#include "engine/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

using gvtest::RulerWorld;

TEST(GVLeagueRuler, PointsOfAResult)
{
    RulerWorld world;
    std::srand(1);
    struct Case {
        int mine, theirs, points;
    };
    // Own goals plus 5 for a win or 3 for a draw fit these cases: 3-1 gives 3 + 5 = 8, 2-2 gives 2
    // + 3 = 5, and a lost 1-2 still gives 1.
    const Case cases[] = {{3, 1, 8}, {2, 2, 5}, {0, 1, 0}, {1, 2, 1}, {0, 0, 3}};
    CGVLeagueRuler league;
    league.InitTeams(100, CL_GV_LEAGUE);
    EXPECT_EQ(league.GetDifficult(), 4);
    EXPECT_TRUE(league.GetAutoSave());
    int total = 0;
    for (const Case& c : cases) {
        const Match m = league.GetCurMatch();
        EXPECT_EQ(m.homeTeam, 100);
        league.SetCurMatchRecord(MatchResult(m.homeTeam, m.awayTeam, uint16_t(c.mine), uint16_t(c.theirs)));
        league.IncRound();
        total += c.points;
        EXPECT_EQ(league.GetGVLeagueScore(), total) << c.mine << "-" << c.theirs;
    }
    // Clearing the score leaves the stored results and the round counter alone.
    league.ClearGVLeagueScore();
    EXPECT_EQ(league.GetGVLeagueScore(), 0);
    EXPECT_EQ(league.GetMatchResults()[0][0].homeGoals, 3);
    EXPECT_EQ(league.GetCurRound(), 5);
}

// Every club but the human team's own, four weaker ones between each of the strongest fifth.
TEST(GVLeagueRuler, OpponentsMixTheStrongestFifthIn)
{
    RulerWorld world;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::srand(seed);
        // Gives clubs 80 to 124, never 69 or 245, so both ends of the club range must appear among
        // the opponents.
        const uint16_t me = uint16_t(69 + seed * 11);
        CGVLeagueRuler league;
        league.InitTeams(me, CL_GV_LEAGUE);
        const std::vector<uint16_t>& opponents = league.GetMyOpponentList();
        ASSERT_EQ(opponents.size(), 176u);
        std::set<uint16_t> distinct(opponents.begin(), opponents.end());
        EXPECT_EQ(distinct.size(), 176u);
        EXPECT_EQ(distinct.count(me), 0u);
        EXPECT_EQ(*distinct.begin(), 69);
        EXPECT_EQ(*distinct.rbegin(), 245);
        // The strongest fifth: no weaker club beats the weakest of them.
        int weakestStrong = 1000;
        // Indexes 4, 9 and so on up to 174 hold the 35 strongest clubs; the last opponent, at
        // index 175, is left out of the comparison.
        for (size_t i = 4; i < 175; i += 5) weakestStrong = std::min(weakestStrong, CDataBase::GetTeamAbility(opponents[i]));
        for (size_t i = 0; i < 175; ++i)
            if (i % 5 != 4) {
                EXPECT_LE(CDataBase::GetTeamAbility(opponents[i]), weakestStrong) << i;
            }
        EXPECT_EQ(league.GetTotalRound(), 176);
        EXPECT_EQ(league.GetMyMoraleEnergy().size(), 21u);
    }
}

TEST(GVLeagueRuler, SavedAndLoaded)
{
    RulerWorld world;
    std::srand(9);
    CGVLeagueRuler league;
    league.InitTeams(120, CL_GV_LEAGUE);
    for (int r = 0; r < 3; ++r) {
        const Match m = league.GetCurMatch();
        league.SetCurMatchRecord(MatchResult(m.homeTeam, m.awayTeam, 2, uint16_t(r)));
        league.IncRound();
    }
    const int32_t home[6] = {1, 2, 3, 4, 5, 6}, away[6] = {7, 8, 9, 10, 11, 12};
    league.SetLastMatchStatistics(home, away);
    CMemoryStream s(1);
    ASSERT_TRUE(league.Save(s));
    // The whole season fits the GV league's save region.
    EXPECT_LE(s.GetLength(), 2495);
    s.SetPosition(0);
    CGVLeagueRuler back;
    ASSERT_TRUE(back.Load(s));
    EXPECT_EQ(back.GetGVLeagueScore(), league.GetGVLeagueScore());
    EXPECT_EQ(back.GetCurRound(), 3);
    EXPECT_EQ(back.GetMatchResults(), league.GetMatchResults());
    EXPECT_EQ(back.GetLastMatchStatistics()[11], 12);
    // Load does not bring the opponent list back, while the match table is restored in full.
    EXPECT_TRUE(back.GetMyOpponentList().empty());

    // A new club for the rest of the season.
    back.SetMyTeamId(130);
    // Round 2 is already played and keeps club 120; round 3, the current one, takes the new club.
    EXPECT_EQ(back.GetMatchResults()[2][0].homeTeam, 120);
    EXPECT_EQ(back.GetMatchResults()[3][0].homeTeam, 130);
    EXPECT_EQ(back.GetMyMoraleEnergy()[0].playerId, 130 * 21);
}
