// The built-in schedule tables keep their rules: the leagues' matrices are complete double
// round-robins with sensible home and away, and the career calendars fit the rounds of the
// competitions the careers play.
#include "competition/Calendar.h"
#include "competition/ChampionRuler.h"
#include "competition/CupRuler.h"
#include "competition/LeagueCupRuler.h"
#include "competition/LeagueRuler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Table {
    const char* name;
    const uint8_t* bytes;
    int teams;
    int first;  // first team id; -1 for an index matrix
};

const Table kTables[] = {
    {"MLA", CLeagueRuler::s_leagueMatrixForMLA, 20, -1},   {"MLB", CLeagueRuler::s_leagueMatrixForMLB, 12, -1},
    {"England", CLeagueRuler::s_EnglandRealMatrix, 20, 69}, {"Italy", CLeagueRuler::s_ItalianRealMatrix, 20, 89},
    {"France", CLeagueRuler::s_FrenchRealMatrix, 20, 109},  {"Spain", CLeagueRuler::s_SpainRealMatrix, 20, 129},
    {"Germany", CLeagueRuler::s_GernamyRealMatrix, 18, 149}, {"Portugal", CLeagueRuler::s_PortugalRealMatrix, 16, 167},
    {"Argentina", CLeagueRuler::s_ArgenRealMatrix, 20, 183}, {"Brazil", CLeagueRuler::s_BrazilRealMatrix, 20, 203},
};

// Round r as (home, away) team numbers 0..n-1.
std::vector<std::pair<int, int>> RoundOf(const Table& t, int r)
{
    std::vector<std::pair<int, int>> out;
    const int base = t.first < 0 ? 0 : t.first;
    for (int f = 0; f < t.teams / 2; ++f) {
        const uint8_t* p = t.bytes + 2 * (r * (t.teams / 2) + f);
        out.push_back({p[0] - base, p[1] - base});
    }
    return out;
}

}  // namespace

TEST(ScheduleTables, EveryTeamMeetsEveryOtherOnceAtEachGround)
{
    for (const Table& t : kTables) {
        const int rounds = 2 * (t.teams - 1);
        std::map<std::pair<int, int>, int> meetings;
        for (int r = 0; r < rounds; ++r) {
            std::set<int> playing;
            for (auto [h, a] : RoundOf(t, r)) {
                ASSERT_TRUE(h >= 0 && h < t.teams && a >= 0 && a < t.teams) << t.name << " round " << r;
                EXPECT_TRUE(playing.insert(h).second && playing.insert(a).second) << t.name << " round " << r;
                ++meetings[{h, a}];
            }
            EXPECT_EQ(int(playing.size()), t.teams) << t.name << " round " << r;
        }
        EXPECT_EQ(int(meetings.size()), t.teams * (t.teams - 1)) << t.name;
        for (const auto& [pair, count] : meetings) EXPECT_EQ(count, 1) << t.name << " " << pair.first << "-" << pair.second;
    }
}

TEST(ScheduleTables, HomeAndAwayAlternate)
{
    for (const Table& t : kTables) {
        const int rounds = 2 * (t.teams - 1);
        std::vector<std::string> grounds(size_t(t.teams), std::string(size_t(rounds), '?'));
        for (int r = 0; r < rounds; ++r)
            for (auto [h, a] : RoundOf(t, r)) {
                grounds[size_t(h)][size_t(r)] = 'H';
                grounds[size_t(a)][size_t(r)] = 'A';
            }
        int threes = 0;
        for (int team = 0; team < t.teams; ++team) {
            const std::string& g = grounds[size_t(team)];
            EXPECT_EQ(std::count(g.begin(), g.end(), 'H'), t.teams - 1) << t.name << " team " << team;
            EXPECT_EQ(g.find("HHHH"), std::string::npos) << t.name << " team " << team << " " << g;
            EXPECT_EQ(g.find("AAAA"), std::string::npos) << t.name << " team " << team << " " << g;
            for (size_t k = 2; k < g.size(); ++k) threes += g[k] == g[k - 1] && g[k] == g[k - 2];
        }
        // Only the careers' 12-team matrix has a run of three: its given opening rounds start one
        // (a team at home in each of rounds 0, 1 and 2), mirrored in the second half.
        EXPECT_EQ(threes, std::string(t.name) == "MLB" ? 2 : 0) << t.name;
    }
}

TEST(ScheduleTables, IndexMatricesMirrorTheirFirstHalfAndOpenAsGiven)
{
    for (const Table& t : kTables) {
        if (t.first >= 0) continue;
        const int half = t.teams - 1;
        for (int r = 0; r < half; ++r) {
            auto first = RoundOf(t, r);
            auto second = RoundOf(t, r + half);
            for (auto& f : second) std::swap(f.first, f.second);
            std::sort(first.begin(), first.end());
            std::sort(second.begin(), second.end());
            EXPECT_EQ(first, second) << t.name << " round " << r;
        }
    }
    const std::vector<std::pair<int, int>> mla1{{11, 0}, {5, 10}, {15, 4}, {9, 18}, {3, 14},
                                                 {17, 6}, {13, 8}, {19, 12}, {7, 16}, {1, 2}};
    EXPECT_EQ(RoundOf(kTables[0], 1), mla1);
    const std::vector<std::pair<int, int>> mlb2{{9, 11}, {3, 0}, {6, 4}, {8, 1}, {5, 10}, {7, 2}};
    EXPECT_EQ(RoundOf(kTables[1], 2), mlb2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RoundOf(kTables[0], 0)[size_t(i)], std::make_pair(2 * i, 2 * i + 1));
}

TEST(ScheduleTables, CalendarsFitTheCareersCompetitions)
{
    // Rounds each competition needs: the league (grade A, grade B), league cup, champions cup,
    // friendlies and the national-team cup, as their rulers build them.
    CLeagueCupRuler leagueCup;
    std::vector<uint16_t> thirtyTwo;
    for (uint16_t t = 0; t < 32; ++t) thirtyTwo.push_back(t);
    leagueCup.InitMatchRecords(thirtyTwo);
    const int needs[2][5] = {
        {38, int(leagueCup.GetTotalRound()), CChampionRuler::kRounds, CFriendlyRuler::kRounds, int(CCupRuler::RoundLayout(32).size())},
        {22, int(leagueCup.GetTotalRound()), CChampionRuler::kRounds, CFriendlyRuler::kRounds, int(CCupRuler::RoundLayout(32).size())},
    };
    CCalendar calendars[2];
    calendars[1].SetGradeB();
    for (int grade = 0; grade < 2; ++grade) {
        const CCalendar& c = calendars[grade];
        int next[5] = {0, 0, 0, 0, 0};
        int idle = 0;
        MatchDate d;
        do {
            const CCalendar::MATCH_TYPE type = c.GetMatch(d);
            if (type == CCalendar::NO_MATCH) {
                ++idle;
                continue;
            }
            // Every competition's rounds come once each, in order.
            EXPECT_EQ(c.GetLeagueRound(d), next[type]) << "grade " << grade << " week " << d.week << " day " << d.day;
            ++next[type];
            // Cups and friendlies fall on the same dates in both grades.
            if (type != CCalendar::LEAGUE) {
                EXPECT_EQ(calendars[1 - grade].GetMatch(d), type);
                EXPECT_EQ(calendars[1 - grade].GetLeagueRound(d), c.GetLeagueRound(d));
            }
        } while (d.Next());
        for (int type = 0; type < 5; ++type) EXPECT_EQ(next[type], needs[grade][type]) << "grade " << grade << " type " << type;
        EXPECT_EQ(idle, grade == 0 ? 33 : 49);
        EXPECT_FALSE(c.HasMatch(0, MATCH_DAY_0));
        EXPECT_FALSE(c.HasMatch(0, MATCH_DAY_1));
    }
    // The national-team cup closes the season.
    const MatchDate last(51, MATCH_DAY_1);
    EXPECT_EQ(calendars[0].GetMatch(last), CCalendar::NATIONAL_CUP);
    EXPECT_EQ(calendars[0].GetLeagueRound(last), 6);
    for (int w = 48; w <= 50; ++w)
        for (MATCH_DAY day : {MATCH_DAY_0, MATCH_DAY_1}) EXPECT_TRUE(calendars[1].HasMatch(MatchDate(w, day), CCalendar::NATIONAL_CUP));
    // Week 26: both days league in grade A; grade B rests on day 0 and plays round 14 on day 1.
    EXPECT_EQ(calendars[0].GetLeagueRound(MatchDate(26, MATCH_DAY_0)), 20);
    EXPECT_EQ(calendars[0].GetLeagueRound(MatchDate(26, MATCH_DAY_1)), 21);
    EXPECT_FALSE(calendars[1].HasMatch(MatchDate(26, MATCH_DAY_0)));
    EXPECT_EQ(calendars[1].GetLeagueRound(MatchDate(26, MATCH_DAY_1)), 14);
    // A date outside the season has no match.
    EXPECT_EQ(calendars[0].GetMatch(MatchDate(52, MATCH_DAY_0)), CCalendar::NO_MATCH);
    EXPECT_EQ(calendars[0].GetLeagueRound(MatchDate(-1, MATCH_DAY_0)), -1);
}

TEST(ScheduleTables, TwoLeggedTiesAreAWeekOrMoreApart)
{
    CCalendar c;
    std::vector<int> weeks(CChampionRuler::kRounds, -1);
    MatchDate d;
    do {
        if (c.GetMatch(d) == CCalendar::CHAMPIONS_CUP) weeks[size_t(c.GetLeagueRound(d))] = d.week;
    } while (d.Next());
    for (int leg = 7; leg <= 11; leg += 2) EXPECT_GT(weeks[size_t(leg)], weeks[size_t(leg - 1)]) << leg;
}
