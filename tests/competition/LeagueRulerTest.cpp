/*
 * Plays league seasons inside a test world and checks the table, fixtures, cards and awards that
 * come out. Every test builds its RulerWorld before any ruler, so the world is destroyed last. A
 * league is started either from a list of teams, from its type alone, or from the clubs of a real
 * league, and the number of teams then fixes the rounds and the grade. The draws come from
 * std::rand, so tests that depend on them set the seed first.
 */
#include "competition/LeagueRuler.h"
#include "competition/RulerWorld.h"
#include "competition/TeamGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

using gvtest::RulerWorld;

namespace {

// The table of a finished (or running) league adds up: every row's matches, points and goals
// agree with each other and with the other rows.
void ExpectTableAddsUp(CLeagueRuler& league, int played)
{
    const std::vector<TeamSortItem>& table = league.GetTeamSorted();
    int wins = 0, losses = 0, draws = 0, goalsFor = 0, goalsAgainst = 0;
    for (const TeamSortItem& row : table) {
        EXPECT_EQ(row.wins + row.draws + row.losses, played) << "team " << row.teamId;
        EXPECT_EQ(row.points, 3 * row.wins + row.draws) << "team " << row.teamId;
        wins += row.wins;
        losses += row.losses;
        draws += row.draws;
        goalsFor += row.goalsFor;
        goalsAgainst += row.goalsAgainst;
    }
    // Every win is some other row's loss, so the two sums match over the whole table though not
    // within one row.
    EXPECT_EQ(wins, losses);
    // A drawn match adds one draw to each of two rows, so the sum has to be even.
    EXPECT_EQ(draws % 2, 0);
    EXPECT_EQ(goalsFor, goalsAgainst);
    // The comparison asks whether a row belongs strictly ahead of the one above it. Rows that tie
    // give false in both directions and pass.
    for (size_t i = 1; i < table.size(); ++i) {
        EXPECT_FALSE(TeamSortItem::ValueComp(table[i], table[i - 1])) << "row " << i;
    }
}

}  // namespace

// A whole season, round by round, for each way a league is started.
TEST(LeagueRuler, WholeSeasonsAddUp)
{
    struct Case {
        const char* what;
        CL_TYPE type;
        int teams;  // 20 or 12 for a careers' list; 0 for a real season; -1 for the nations' league
        uint16_t me;
    };
    const Case cases[] = {
        {"careers grade A", CL_LEAGUE_ITALY, 20, 95},   {"careers grade B", CL_LEAGUE_ENGLAND, 12, 75},
        {"England", CL_LEAGUE_ENGLAND, 0, 70},          {"Germany", CL_LEAGUE_GERMANY, 0, 150},
        {"Portugal", CL_LEAGUE_PORTUGAL, 0, 170},        {"Brazil", CL_LEAGUE_BRAZIL, 0, 210},
        {"nations", CL_LEAGUE_NATIONS, -1, 3},
    };
    RulerWorld world;
    for (const Case& c : cases) {
        // Seeding inside the loop gives each case the same random stream, whichever cases ran
        // before it.
        std::srand(21);
        CLeagueRuler league;
        if (c.teams > 0) {
            std::vector<uint16_t> list;
            // The human team lands at list place 1, not 0: for me = 95 the list runs from 94 to
            // 113.
            for (int i = 0; i < c.teams; ++i) list.push_back(uint16_t(c.me - 1 + i));
            league.InitTeams(list, c.me, c.type);
        } else if (c.teams == 0) {
            league.InitWithTrue(c.me, c.type);
        } else {
            league.InitTeams(c.me, c.type);
        }
        const int n = int(league.GetTeamSorted().size());
        // Each pair meets twice, so 20 teams need 38 rounds and 12 teams need 22.
        ASSERT_EQ(league.GetTotalRound(), 2 * (n - 1)) << c.what;
        // Nothing played: the table lists the teams by id.
        league.SortTeamScore();
        const std::vector<TeamSortItem>& table = league.GetTeamSorted();
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), TeamSortItem::IdComp)) << c.what;
        EXPECT_EQ(league.GetMyOpponentList().size(), size_t(2 * (n - 1))) << c.what;
        EXPECT_EQ(league.IsLeagueB(), n == 12) << c.what;

        for (int r = 0; r < 2 * (n - 1); ++r) {
            // Leading the table is not enough: IsWin has to stay false until the last round has
            // been played.
            EXPECT_FALSE(league.IsWin()) << c.what << " round " << r;
            EXPECT_FALSE(league.IsSeasonOver());
            gvtest::PlayRound(league);
            // The table is checked after the first round and again early in the second half, which
            // begins at round n - 1. With 20 teams that is after 1 and after 21 matches.
            if (r == 0 || r == n) ExpectTableAddsUp(league, r + 1);
        }
        EXPECT_TRUE(league.IsSeasonOver()) << c.what;
        EXPECT_FALSE(league.IsGameOver());
        ExpectTableAddsUp(league, 2 * (n - 1));
        const bool won = league.IsWin();
        EXPECT_EQ(won, league.GetTeamSorted()[0].teamId == c.me) << c.what;
        const int rank = league.GetRankingRound(c.me);
        // Ranks count from 1. The assertion stops the test on a rank of 0, which would turn rank -
        // 1 into a huge index below.
        ASSERT_GE(rank, 1);
        EXPECT_EQ(league.GetTeamSorted()[size_t(rank - 1)].teamId, c.me);
    }
}

TEST(LeagueRuler, RealSeasonsPlayTheLeaguesOwnClubs)
{
    RulerWorld world;
    // The loop steps through the league types by number, so it covers whatever values lie between
    // England and Brazil.
    for (int type = CL_LEAGUE_ENGLAND; type <= CL_LEAGUE_BRAZIL; ++type) {
        CLeagueRuler league;
        CTeamGroup group;
        const TEAMGROUP_INDEX page = TEAMGROUP_INDEX(GetCLTypeTeamPageStart(CL_TYPE(type)));
        const uint16_t first = uint16_t(group.GetGroupStart(page));
        league.InitWithTrue(first, CL_TYPE(type));
        // A set counts a repeated club once, so a team listed twice cannot help to reach the
        // group's count.
        std::set<uint16_t> clubs;
        for (const TeamSortItem& row : league.GetTeamSorted()) clubs.insert(row.teamId);
        EXPECT_EQ(int(clubs.size()), group.GetGroupCount(page)) << type;
        for (int r = 0; r < league.GetTotalRound(); ++r)
            for (const MatchResult& m : league.GetRoundMatchResults(r)) {
                EXPECT_TRUE(clubs.count(m.homeTeam) && clubs.count(m.awayTeam)) << type;
                EXPECT_TRUE(m.IsUnEnd());
            }
    }
    CLeagueRuler other;
    // A world cup type has no league clubs to start from, and the ruler is left with no rounds at
    // all.
    other.InitWithTrue(3, CL_WORLD_CUP);
    EXPECT_EQ(other.GetTotalRound(), 0);
}

TEST(LeagueRuler, NationsLeagueHoldsTheHumanTeamOnce)
{
    RulerWorld world;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::srand(seed);
        CLeagueRuler league;
        // The human ids run from 6 to 60 in steps of 6, all inside the national range that ends at
        // 68. The seed changes along with the id, so the drawn opponents vary too.
        league.InitTeams(uint16_t(seed * 6), CL_LEAGUE_NATIONS);
        int mine = 0;
        for (const TeamSortItem& row : league.GetTeamSorted()) {
            EXPECT_LE(row.teamId, 68);
            mine += row.teamId == seed * 6;
        }
        EXPECT_EQ(league.GetTeamSorted().size(), 20u);
        EXPECT_EQ(mine, 1);
    }
}

// A 12-team league books at most seven computer teams a round (one with three yellows, six
// with four) and sends off players of two.
TEST(LeagueRuler, SimulatedCardsOfASmallLeague)
{
    RulerWorld world;
    std::srand(31);
    std::vector<uint16_t> list;
    for (uint16_t t = 150; t < 162; ++t) list.push_back(t);
    CLeagueRuler league;
    league.InitTeams(list, 150, CL_LEAGUE_GERMANY);
    std::map<uint16_t, std::pair<int, int>> before;
    for (int r = 0; r < 5; ++r) {
        // Cards in the table are running totals. The totals before the round are kept so that one
        // round's cards can be taken as a difference.
        for (const TeamSortItem& row : league.GetTeamSorted()) before[row.teamId] = {row.yellowCards, row.redCards};
        league.GotoNextRound();
        std::multiset<int> yellows;
        int sentOff = 0;
        for (const TeamSortItem& row : league.GetTeamSorted()) {
            const int y = row.yellowCards - before[row.teamId].first;
            const int red = row.redCards - before[row.teamId].second;
            // Teams without a booking are left out, so the multiset holds only the booked teams,
            // in whatever order the table lists them.
            if (y) yellows.insert(y);
            sentOff += red;
            // The simulation gives the human team neither yellow nor red cards.
            if (row.teamId == 150) {
                EXPECT_EQ(y + red, 0);
            }
        }
        EXPECT_EQ(yellows, (std::multiset<int>{3, 4, 4, 4, 4, 4, 4}));
        EXPECT_EQ(sentOff, 2);
    }
}

TEST(LeagueRuler, AwardsAndConditions)
{
    RulerWorld world;
    std::srand(12);
    std::vector<uint16_t> a, b;
    for (uint16_t t = 69; t < 89; ++t) a.push_back(t);
    for (uint16_t t = 69; t < 81; ++t) b.push_back(t);
    // Both leagues have the same club and country and differ only in size, 20 teams against 12, so
    // the award differences come from the grade.
    CLeagueRuler gradeA, gradeB;
    gradeA.InitTeams(a, 69, CL_LEAGUE_SPAIN);
    gradeB.InitTeams(b, 69, CL_LEAGUE_SPAIN);
    EXPECT_EQ(gradeA.ChampionAward(), 2000);
    EXPECT_EQ(gradeB.ChampionAward(), 1000);
    EXPECT_EQ(gradeA.DrawAward(), 30);
    EXPECT_EQ(gradeB.GoalAward(), 10);
    // The weather and the time of day are drawn anew on each call, so 200 calls make a value
    // outside the pair likely to show up.
    for (int i = 0; i < 200; ++i) {
        const int w = gradeA.GetWeather();
        EXPECT_TRUE(w == 0 || w == 1) << "Spain's early rounds have no third weather";
        const int d = gradeA.GetDayNight();
        EXPECT_TRUE(d == 0 || d == 1);
    }
}
