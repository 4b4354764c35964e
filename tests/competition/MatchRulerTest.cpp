// The common life of a round (CMatchRuler) and the simulated results, through a careers' league
// over the synthetic database.
#include "competition/CupRuler.h"
#include "competition/LeagueRuler.h"
#include "competition/RulerWorld.h"
#include "competition/DataBase.h"
#include "competition/SaveVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using gvtest::RulerWorld;

namespace {

const uint16_t kMe = 70;

// A 20-team careers league with the human team at list place 0.
std::unique_ptr<CLeagueRuler> MakeLeague()
{
    std::vector<uint16_t> teams;
    for (uint16_t t = 69; t < 89; ++t) teams.push_back(t);
    // Team 70 stands at place 1 of the list 69 to 88, and the swap brings it to place 0.
    std::swap(teams[0], teams[1]);
    auto league = std::make_unique<CLeagueRuler>();
    league->InitTeams(teams, kMe, CL_LEAGUE_ENGLAND);
    return league;
}

// The 52 card entries of the human team's current fixture with one yellow for its squad member.
std::vector<PlayerCardsInjuryInfo> YellowFor(IMatchRuler& ruler, int member)
{
    // The first 26 entries belong to the home side and the next 26 to the away side. Squad member
    // 4 is entry 4 at home and entry 30 away, so a member number has to stay below 26.
    std::vector<PlayerCardsInjuryInfo> cards(52, PlayerCardsInjuryInfo(0xFFFF));
    const int side = ruler.IsHomeTeam() ? 0 : 1;
    cards[size_t(side * 26 + member)].yellow = 1;
    return cards;
}

void RecordMyMatch(IMatchRuler& ruler, const std::vector<PlayerCardsInjuryInfo>& cards)
{
    // The fixture has to be read before IncRound, which moves the ruler on to the next one. Cards,
    // result and statistics all go to the current fixture and so come before it too. The home side
    // wins 1:0 whether or not it is the human team, and the empty statistics name no scorer.
    const Match m = ruler.GetCurMatch();
    ruler.SetCurPlayerCardsInjurInfo(cards);
    ruler.SetCurMatchRecord(MatchResult(m.homeTeam, m.awayTeam, 1, 0));
    ruler.SetCurMatchStatisticsInfo(MatchStatisticsInfo());
    ruler.IncRound();
}

uint8_t BanOf(IMatchRuler& ruler, int member)
{
    // Uses the side of the current fixture, so after IncRound this tells who is banned from the
    // coming match.
    return ruler.GetBanInfos()[size_t((ruler.IsHomeTeam() ? 0 : 26) + member)];
}

}  // namespace

TEST(MatchRuler, TwoPendingYellowsBanThePlayerForTheNextFixture)
{
    RulerWorld world;
    std::srand(3);
    auto league = MakeLeague();
    std::vector<uint16_t> squad;
    CDataBase::GetTeamPlayIDs(kMe, squad);

    RecordMyMatch(*league, YellowFor(*league, 4));
    EXPECT_EQ(BanOf(*league, 4), 0);
    // The team's own card list goes by squad place, without the offset for the away side.
    EXPECT_EQ(league->GetMyPlayerCardsInjurInfo()[4].yellow, 1);

    // The second yellow: suspended at once, the pending count starts again.
    const Match second = league->GetCurMatch();
    // The steps of RecordMyMatch are written out here so that the cards can be looked at before
    // the round moves on.
    league->SetCurPlayerCardsInjurInfo(YellowFor(*league, 4));
    EXPECT_EQ(league->GetMyPlayerCardsInjurInfo()[4].red, 1);
    EXPECT_EQ(league->GetMyPlayerCardsInjurInfo()[4].yellow, 0);
    league->SetCurMatchRecord(MatchResult(second.homeTeam, second.awayTeam, 0, 0));
    league->IncRound();
    EXPECT_EQ(BanOf(*league, 4), 1);
    EXPECT_EQ(BanOf(*league, 5), 0);
    // The team's total keeps both bookings, although the player's pending count went back to 0.
    EXPECT_EQ(league->GetMyTeamItem().yellowCards, 2);

    // He serves the ban in the next match and may play again after it.
    RecordMyMatch(*league, std::vector<PlayerCardsInjuryInfo>(52, PlayerCardsInjuryInfo(0xFFFF)));
    EXPECT_EQ(BanOf(*league, 4), 0);
}

TEST(MatchRuler, RoundsAndTheHumanTeamsFixtures)
{
    RulerWorld world;
    std::srand(5);
    auto league = MakeLeague();
    // Before the first round is played there is no last round, and the list is empty.
    EXPECT_TRUE(league->GetLastRoundMatchResults().empty());
    EXPECT_EQ(league->GetTeamCount(), 20);
    EXPECT_EQ(league->GetTotalRound(), 38);

    // Played away, the human team comes first in the swapped fixture.
    for (int r = 0; r < 38; ++r) {
        const Match m = league->GetCurMatch();
        const Match swapped = league->GetCurHomeSwapMatch();
        EXPECT_EQ(swapped.homeTeam, kMe);
        EXPECT_EQ(league->IsHomeTeam(), m.homeTeam == kMe);
        if (m.awayTeam == kMe) {
            EXPECT_EQ(swapped.awayTeam, m.homeTeam);
        }
        league->GotoNextRound();
    }
    EXPECT_EQ(league->GetCurRound(), 38);
    EXPECT_FALSE(league->HasMatch());
    // Once the season is over the current match has no teams, which 0xFFFF stands for.
    EXPECT_EQ(league->GetCurMatch().homeTeam, 0xFFFF);
    // Over: the current round's fixtures are the last round's.
    EXPECT_EQ(league->GetCurRoundMatchResults(), league->GetRoundMatchResults(37));
    EXPECT_EQ(league->GetLastRoundMatchResults(), league->GetRoundMatchResults(37));
    EXPECT_EQ(league->GetMyResults().size(), 38u);
    // Results are numbered from 0 to 37, and asking for number 38 gives an empty one.
    EXPECT_TRUE(league->GetMyMatchResult(38).IsEmpty());
    // At the end IncRound does nothing, so the round stays at 38.
    league->IncRound();
    EXPECT_EQ(league->GetCurRound(), 38);
}

TEST(MatchRuler, GoalsAssistsAndScores)
{
    RulerWorld world;
    std::srand(8);
    auto league = MakeLeague();
    std::vector<uint16_t> squad;
    CDataBase::GetTeamPlayIDs(kMe, squad);
    const Match m = league->GetCurMatch();
    league->SetCurMatchRecord(MatchResult(m.homeTeam, m.awayTeam, 1, 1));
    MatchStatisticsInfo info;
    info.homeTeam = m.homeTeam;
    info.awayTeam = m.awayTeam;
    // A goal without an assist, one assisted, and an own goal by squad member 4 that went to
    // the other side's list with the other side as his team.
    info.homeGoals.push_back(TeamGoalInfo{1000, squad[9], 0, 0xFFFF});
    info.awayGoals.push_back(TeamGoalInfo{2000, squad[10], 1, squad[7]});
    info.awayGoals.push_back(TeamGoalInfo{3000, squad[4], 0, 0xFFFF});
    league->SetCurMatchStatisticsInfo(info);
    const std::vector<PlayerGoalAssist> mine = league->GetTeamPlayerInfo(kMe);
    ASSERT_EQ(mine.size(), squad.size());
    EXPECT_EQ(mine[9].goals, 1);
    EXPECT_EQ(mine[9].assists, 0);
    EXPECT_EQ(mine[7].assists, 1);
    EXPECT_EQ(mine[4].goals, 0) << "an own goal is no goal of the scorer's";
    // The first goal of the season sets the score to the drawn 7.00..8.00.
    EXPECT_GE(mine[9].score, 700);
    EXPECT_LE(mine[9].score, 800);
    // The simulated fixtures credited their goals to outfield players only.
    int goals = 0;
    // A result compares equal to a team id when that team took part, so this counts the goals of
    // the computer fixtures only.
    for (const MatchResult& f : league->GetCurRoundMatchResults())
        if (!(f == kMe)) goals += f.homeGoals + f.awayGoals;
    int credited = 0;
    for (const PlayerGoalAssist& p : league->GetPlayerSorted(SORT_BY_GOALS)) {
        credited += p.goals;
        if (p.goals) {
            // Place 0 of each squad of 21 is the goalkeeper, so his id divides evenly by 21.
            EXPECT_NE(p.playerId % 21, 0) << "a keeper scored";
        }
    }
    // The 2 allows for the goals of members 9 and 10 in the human team's match. The own goal is
    // credited to nobody.
    EXPECT_LE(credited, goals + 2);
    EXPECT_GT(credited, 0);

    std::vector<_OnePlayerScore> table;
    league->GetPlayerSorted(table, SORT_BY_SCORE);
    // The table is cut to its best 100 players, fewer than the twenty squads hold.
    EXPECT_EQ(table.size(), 100u);
    EXPECT_GE(table.front().value, table.back().value);
}

TEST(MatchRuler, SquadListsFollowTransfers)
{
    RulerWorld world;
    std::srand(9);
    auto league = MakeLeague();
    std::vector<uint16_t> squad;
    CDataBase::GetTeamPlayIDs(kMe, squad);
    RecordMyMatch(*league, YellowFor(*league, 15));
    // Copied, not referenced, because ResetForTransfer changes the ruler's own list.
    const std::vector<MoraleEnergy> before = league->GetMyMoraleEnergy();

    // Member 12 leaves, a player of team 100 joins.
    ASSERT_TRUE(world.tournament->TransferPlayerByID(kMe, 100, squad[12]));
    const uint16_t newcomer = uint16_t(100 * 21 + 3);
    ASSERT_TRUE(world.tournament->TransferPlayerByID(100, kMe, newcomer));
    // The transfers change the database. This call brings the ruler's squad lists back in line
    // with it.
    league->ResetForTransfer();

    const std::vector<MoraleEnergy>& morale = league->GetMyMoraleEnergy();
    const std::vector<PlayerCardsInjuryInfo>& cards = league->GetMyPlayerCardsInjurInfo();
    // One player left and one came, so the size is the same and only the order can differ.
    ASSERT_EQ(morale.size(), squad.size());
    ASSERT_EQ(cards.size(), squad.size());
    size_t k = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        // k runs through the new lists and stands still when the departed player is skipped. Those
        // behind him each move up one place and keep their morale.
        if (before[i].playerId == squad[12]) continue;
        EXPECT_EQ(morale[k].playerId, before[i].playerId);
        EXPECT_EQ(morale[k].morale, before[i].morale);
        EXPECT_EQ(cards[k].GetPlayerId(), before[i].playerId);
        ++k;
    }
    EXPECT_EQ(cards[14].yellow, 1);  // member 15 moved up one place with his booking
    // The newcomer goes to the end of both lists and brings no booking with him.
    EXPECT_EQ(morale.back().playerId, newcomer);
    EXPECT_EQ(cards.back().yellow, 0);
}

TEST(MatchRuler, GroupEndClearsEverySuspension)
{
    RulerWorld world;
    std::srand(11);
    auto cup = std::make_unique<CCupRuler>();
    cup->InitTeams(uint16_t(40), CL_WORLD_CUP);
    // Three rounds make up the group stage. The same player is booked whenever the human team
    // plays, and since two bookings make a ban, there is something to clear at the end.
    for (int r = 0; r < 3; ++r) {
        if (cup->HasMatch()) {
            RecordMyMatch(*cup, YellowFor(*cup, 2));
        } else {
            cup->GotoNextRound();
        }
    }
    EXPECT_EQ(cup->GetCurRound(), 3);
    for (const PlayerGoalAssist& p : cup->GetPlayerSorted(SORT_BY_GOALS)) {
        EXPECT_EQ(p.suspended, 0);
        EXPECT_EQ(p.pendingYellow, 0);
    }
    for (const PlayerCardsInjuryInfo& c : cup->GetMyPlayerCardsInjurInfo()) {
        // The three values are added so that a single check covers them all.
        EXPECT_EQ(c.red + c.yellow + c.injury, 0);
    }
}

// --- Simulated results -------------------------------------------------------------------------

TEST(SimulatedResults, OutcomeFollowsTheAbilityDifference)
{
    struct Case {
        int d;
        int home, draw, away;  // chances in 80
    };
    // The pairs 12 and -12, and 20 and -20, check that the table is the same for both sides. At 0
    // a home win has 30 chances in 80, or 0.375.
    const Case cases[] = {{0, 30, 20, 30}, {5, 45, 20, 15}, {12, 66, 14, 0}, {-12, 0, 14, 66}, {20, 80, 0, 0}, {-20, 0, 0, 80}};
    std::srand(1);
    const int n = 16000;
    for (const Case& c : cases) {
        int seen[3] = {0, 0, 0};
        // The outcome serves as the index: 0 is a home win, 1 a draw and 2 an away win.
        for (int i = 0; i < n; ++i) ++seen[CMatchRuler::GetWinByDiff(c.d)];
        const int expected[3] = {c.home, c.draw, c.away};
        for (int k = 0; k < 3; ++k) {
            // An outcome without a chance must not occur even once, so it is checked exactly and
            // not within a tolerance.
            if (expected[k] == 0)
                EXPECT_EQ(seen[k], 0) << "d " << c.d << " outcome " << k;
            else
                EXPECT_NEAR(double(seen[k]) / n, expected[k] / 80.0, 0.02) << "d " << c.d << " outcome " << k;
        }
    }
}

TEST(SimulatedResults, ScoresStayInTheirRange)
{
    RulerWorld world;
    CLeagueRuler league;
    std::srand(2);
    int most = 0;
    for (int i = 0; i < 20000; ++i) {
        MatchResult r(1, 2);
        // The difference passed in runs from -20 to 20. The call fills in the goals and returns
        // the winning margin without a sign.
        const int extra = league.GetRandomResult((i % 41) - 20, r);
        EXPECT_EQ(std::abs(r.homeGoals - r.awayGoals), extra);
        EXPECT_LE(std::min(r.homeGoals, r.awayGoals), 4);
        EXPECT_LE(extra, 8);
        if (r.homeGoals == r.awayGoals) {
            EXPECT_EQ(extra, 0);
        }
        most = std::max<int>(most, std::max(r.homeGoals, r.awayGoals));
    }
    // At most 4 goals for the loser and a margin of at most 8 give 12. The lower bound below makes
    // sure that high scores do turn up.
    EXPECT_LE(most, 12);
    EXPECT_GE(most, 6);
}

// Red cards are rare and never two for one fixture; both sides are booked.
TEST(SimulatedResults, CardsOfAComputerFixture)
{
    std::srand(4);
    const int n = 20000;
    int reds = 0, bookedHome = 0, bookedAway = 0, bothBooked = 0;
    for (int i = 0; i < n; ++i) {
        int home = 0, away = 0;
        CMatchRuler::GetRedCardCounts(home, away);
        EXPECT_LE(home + away, 1);
        // The red cards have to be counted here, because the next call writes the yellow cards
        // into the same two variables.
        reds += home + away;
        CMatchRuler::GetYelloCardCounts(home, away);
        EXPECT_TRUE(home >= 0 && home <= 4 && away >= 0 && away <= 4);
        bookedHome += home > 0;
        bookedAway += away > 0;
        bothBooked += home > 0 && away > 0;
    }
    EXPECT_NEAR(double(reds) / n, 0.19, 0.02);
    EXPECT_NEAR(double(bookedHome) / n, 0.79, 0.02);
    EXPECT_NEAR(double(bookedAway) / n, 0.79, 0.02);
    // Bookings of both sides in one fixture have to be common, in more than 10000 of the 20000.
    EXPECT_GT(bothBooked, n / 2);
}

TEST(SimulatedResults, MoraleMovesOneStepAtMost)
{
    std::srand(6);
    const int n = 30000;
    double drift[3] = {0, 0, 0};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < n; ++i) {
            // The five levels take turns, so each is tried 6000 times for every result.
            const int level = i % 5;
            const int next = CMatchRuler::GetMorale(level, MATCH_RESULT(r));
            EXPECT_TRUE(next >= 0 && next <= 4);
            EXPECT_LE(std::abs(next - level), 1);
            // Only the middle level counts towards the drift. At 0 and 4 morale can move in one
            // direction only, which would distort the sum.
            if (level == 2) drift[r] += next - level;
        }
    EXPECT_GT(drift[MATCH_WIN], 0);
    EXPECT_LT(drift[MATCH_LOSE], 0);
}

TEST(SimulatedResults, ChanceTestsAndSets)
{
    std::srand(7);
    int zero = 0;
    for (int i = 0; i < 10100; ++i) {
        EXPECT_TRUE(RandomSuccess(100));
        // A chance of 0 still succeeds about once in 101 tries, so 10100 tries give about 100. A
        // chance of 100 never fails.
        zero += RandomSuccess(0);
    }
    EXPECT_NEAR(zero, 100, 40);

    std::set<uint16_t> from{1, 2, 3, 4, 5}, out;
    // The chosen elements are moved, not copied: three go to out and two stay in from.
    SelectFixedElesFromSet(3, out, from);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(from.size(), 2u);
    // Asking for more than is left takes what there is, here the last two, and adds them to the
    // three already in out.
    SelectFixedElesFromSet(9, out, from);
    EXPECT_EQ(out.size(), 5u);
    // This variant works on a single set and cuts it down to the given size.
    SelectFixedElesSet(1, out);
    EXPECT_EQ(out.size(), 1u);
    // An empty set has nothing to pick from and gives 0.
    EXPECT_EQ(PickARandomElementOfSet(std::set<uint16_t>()), 0);

    int weather[3] = {0, 0, 0};
    // The two arguments are the percentages of the first two kinds of weather, and the third gets
    // the remaining 5, or 500 in 10000.
    for (int i = 0; i < 10000; ++i) ++weather[GetWeatherRandom(70, 25)];
    EXPECT_NEAR(weather[0], 7000, 300);
    EXPECT_NEAR(weather[1], 2500, 300);
    EXPECT_NEAR(weather[2], 500, 150);
}
