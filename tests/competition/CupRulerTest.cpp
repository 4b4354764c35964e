/*
 * Draws national cups, a league cup and a set of friendlies over the synthetic world, plays them
 * round by round, and checks who goes through. Each test creates its RulerWorld and seeds
 * std::rand before a competition is set up, because draws and simulated scores come from that one
 * generator. A match of the user's team is entered by setting the shoot-out winner if there is
 * one, then the match record, then calling IncRound; PlayRound does a whole round. The outcome is
 * then read back from the next round's fixtures, the elimination tree and IsWin, which have to
 * agree.
 */
#include "competition/CupRuler.h"
#include "competition/DataBase.h"
#include "competition/LeagueCupRuler.h"
#include "competition/RulerWorld.h"
#include "competition/TeamGroup.h"
#include "engine/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

using gvtest::RulerWorld;

namespace {

// Every knock-out fixture that the draw has reached names two teams.
void ExpectNoHoles(IMatchRuler& cup, int firstKnockOut)
{
    // The current round is included, since its teams must be known once the round before is
    // finished. The second bound matters after the final, when the current round may have moved
    // past the last one.
    for (int r = firstKnockOut; r < cup.GetCurRound() + 1 && r < cup.GetTotalRound(); ++r)
        for (const MatchResult& m : cup.GetRoundMatchResults(r)) {
            EXPECT_NE(m.homeTeam, 0xFFFF) << "round " << r;
            EXPECT_NE(m.awayTeam, 0xFFFF) << "round " << r;
        }
}

// Reads the winner of the final from the elimination tree, not from the score, because a level
// final is settled by a shoot-out that the goals don't show. The next to last level holds one flag
// for each finalist, the home side first: with levels of 16, 8, 4, 2 and 1 entries that is
// tree[3]. Returns 0xFFFF when the tree is too short to hold a final; a first flag that is not set
// counts as an away win.
uint16_t Champion(IMatchRuler& cup)
{
    const MatchResult final = cup.GetRoundMatchResults(cup.GetTotalRound() - 1)[0];
    const EliminationTree tree = cup.GetEliminationTree();
    if (tree.size() < 2 || tree[tree.size() - 2].size() < 2) return 0xFFFF;
    return tree[tree.size() - 2][0] ? final.homeTeam : final.awayTeam;
}

}  // namespace

TEST(CupRuler, WorldCupGroupsAreDrawnByContinent)
{
    RulerWorld world;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        // Gives ids 32 to 39: seed 1 gives 33, seed 7 gives 39 and seed 8 wraps to 32.
        const uint16_t me = uint16_t(32 + seed % 8);  // an Asian nation
        const std::vector<uint16_t> teams = CCupRuler::GetWorldCupTeams(me);
        ASSERT_EQ(teams.size(), 32u);
        EXPECT_EQ(std::set<uint16_t>(teams.begin(), teams.end()).size(), 32u);
        int asia = 0, mine = 0;
        for (uint16_t t : teams) {
            asia += CTeamGroup::IsAsia(t);
            mine += t == me;
        }
        // The user's nation takes one of the five Asian places and does not add a sixth.
        EXPECT_EQ(asia, 5);
        EXPECT_EQ(mine, 1);
        for (int g = 0; g < 8; ++g) {
            int counts[4] = {0, 0, 0, 0};
            for (int p = 0; p < 4; ++p) {
                // The list is laid out group after group, four teams each, so group 2 is entries 8
                // to 11.
                const uint16_t t = teams[size_t(4 * g + p)];
                counts[0] += CTeamGroup::IsEurope(t);
                counts[1] += CTeamGroup::IsAsia(t);
                counts[2] += CTeamGroup::IsAmerica(t);
                counts[3] += CTeamGroup::IsAfrica(t);
            }
            EXPECT_EQ(counts[2], 1) << "group " << g;
            EXPECT_LE(counts[1], 1) << "group " << g;
            EXPECT_LE(counts[3], 1) << "group " << g;
            // One European in groups 0 and 1 and two in the other six makes 2 + 12 = 14 European
            // teams. With one American per group, the first two groups have two places left for
            // other continents and the rest have one.
            EXPECT_EQ(counts[0], g >= 2 ? 2 : 1) << "group " << g;
        }
    }
}

// A world cup from its groups to the final, whatever the human team does, ends with one winner
// and never leaves a hole in the bracket.
TEST(CupRuler, FromTheGroupsToTheFinalThereIsOneWinner)
{
    RulerWorld world;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::srand(seed);
        CCupRuler cup;
        cup.InitTeams(uint16_t(seed), CL_WORLD_CUP);
        // Three group rounds, then the last sixteen, quarter-finals, semi-finals and final: 3 + 4
        // = 7. Knock-out rounds therefore start at index 3.
        ASSERT_EQ(cup.GetTotalRound(), 7);
        EXPECT_EQ(cup.GetBallType(), 9);
        EXPECT_EQ(cup.GroupEndRound(), 2);

        // Every pair of a group meets once in the three group rounds.
        std::map<std::pair<uint16_t, uint16_t>, int> meetings;
        for (int r = 0; r < 3; ++r)
            for (const MatchResult& m : cup.GetRoundMatchResults(r))
                ++meetings[{std::min(m.homeTeam, m.awayTeam), std::max(m.homeTeam, m.awayTeam)}];
        // Eight groups of four have 6 pairs each, so 48. The key puts the smaller id first, so a
        // return match with the grounds swapped would fall on the same key and leave fewer than
        // 48.
        EXPECT_EQ(meetings.size(), 48u);

        std::vector<uint16_t> winners(8), runnersUp(8);
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(cup.IsElimination(), r >= 3);
            EXPECT_EQ(cup.GetMatchType(), r >= 3 ? 1 : 0);
            // In the groups the user's team is still in the cup whatever its results. From round 3
            // on that holds only while it has a match, so the check must come before the round is
            // played.
            if (r < 3 || cup.HasMatch()) {
                EXPECT_FALSE(cup.IsGameOver());
            }
            gvtest::PlayRound(cup, seed % 2 == 0);
            // The group tables are final only once round 2 has been played, and by then round 3
            // has been drawn from them. Each group takes four rows of the sorted table, best
            // first, so group 3 has its winner in row 12 and its runner-up in row 13.
            if (r == 2) {
                for (int g = 0; g < 8; ++g) {
                    winners[size_t(g)] = cup.GetTeamSorted()[size_t(4 * g)].teamId;
                    runnersUp[size_t(g)] = cup.GetTeamSorted()[size_t(4 * g + 1)].teamId;
                }
                // No group winner meets its own group's runner-up.
                for (const MatchResult& m : cup.GetRoundMatchResults(3))
                    for (int g = 0; g < 8; ++g)
                        EXPECT_FALSE(m.homeTeam == winners[size_t(g)] && m.awayTeam == runnersUp[size_t(g)]);
            }
            // A simulated cup match never ends level.
            for (const MatchResult& m : cup.GetRoundMatchResults(r))
                if (!(m == cup.GetMyTeamId())) {
                    // The user's own match is left out because it can be recorded level and then
                    // go to a shoot-out. The loop also covers the group rounds, so simulated group
                    // matches have a winner too.
                    EXPECT_NE(m.homeGoals, m.awayGoals);
                }
            ExpectNoHoles(cup, 3);
        }
        EXPECT_TRUE(cup.IsGameOver());
        const uint16_t champion = Champion(cup);
        EXPECT_NE(champion, 0xFFFF);
        // The user's view of the result and the bracket must name the same champion, whether or
        // not the user's team got that far.
        EXPECT_EQ(cup.IsWin(), champion == cup.GetMyTeamId());
        const EliminationTree tree = cup.GetEliminationTree();
        ASSERT_EQ(tree.size(), 5u);
        EXPECT_EQ(tree[0].size(), 16u);
        EXPECT_TRUE(tree.back()[0]);
    }
}

// A level simulation between equal sides goes the away side's way.
TEST(CupRuler, LevelSimulationsGiveTheAwaySideTheGoalBetweenEquals)
{
    RulerWorld world;
    std::srand(17);
    // Teams 1 and 41 share an ability in the synthetic database.
    ASSERT_EQ(CDataBase::GetTeamAbility(1), CDataBase::GetTeamAbility(41));
    int home = 0, away = 0;
    for (int i = 0; i < 4000; ++i) {
        CCupRuler cup;
        // The user's team is 7, in the last pair, so the opening match between 1 and 41 is left to
        // the simulation.
        std::vector<uint16_t> teams{1, 41, 2, 3, 4, 5, 6, 7};
        cup.InitTeams(teams, 7, CL_ASIA_CUP);
        cup.SetRandomMatchResult(0);
        const MatchResult m = cup.GetCurRoundMatchResults()[0];
        ASSERT_NE(m.homeGoals, m.awayGoals);
        (m.homeGoals > m.awayGoals ? home : away)++;
    }
    // Wins 30 in 80 each way, and the 20 level ones go away.
    EXPECT_NEAR(double(away) / 4000, 50.0 / 80, 0.03);
    // Of 4000 matches about 2500 should go to the away side and 1500 to the home side. The margin
    // of 0.03 is 120 matches, close to four standard deviations, so a change in the odds shows up
    // while ordinary scatter does not.
    EXPECT_NEAR(double(home) / 4000, 30.0 / 80, 0.03);
}

TEST(CupRuler, ALevelKnockOutMatchIsDecidedByItsShootOut)
{
    RulerWorld world;
    for (int shootOut = 0; shootOut < 3; ++shootOut) {
        std::srand(23);
        CCupRuler cup;
        std::vector<uint16_t> teams{41, 42, 43, 44, 45, 46, 47, 48};
        cup.InitTeams(teams, 41, CL_AMERICA_CUP);
        // 1-1, then the away side wins the shoot-out (or the home side, or nobody reports one).
        const MatchResult level(41, 42, 1, 1);
        EXPECT_TRUE(cup.IsDraw(level));
        EXPECT_EQ(cup.GetMatchType(), 1);
        // The shoot-out winner goes in before the level record, as in PlayDay. The third pass sets
        // none, and the cup must still send one of the two teams through.
        if (shootOut < 2) cup.SetCurShootOutWinner(shootOut == 0 ? 42 : 41);
        cup.SetCurMatchRecord(level);
        cup.IncRound();
        // The winner of match 0 becomes the home side of match 0 in the next round.
        const uint16_t through = cup.GetRoundMatchResults(1)[0].homeTeam;
        if (shootOut == 0) {
            EXPECT_EQ(through, 42);
        }
        if (shootOut == 1) {
            EXPECT_EQ(through, 41);
        }
        EXPECT_TRUE(through == 41 || through == 42);
        // Goals of 0xFFFF mark a match not yet played, so the new round must not carry over the
        // old score.
        EXPECT_EQ(cup.GetCurRoundMatchResults()[0].homeGoals, 0xFFFF);
        // Out in round 0: the human team's cup is over from round 1.
        EXPECT_EQ(cup.IsGameOver(), through != 41);
        EXPECT_EQ(cup.GetEliminationTree()[0][0], through == 41);
        gvtest::PlayToEnd(cup);
        EXPECT_NE(Champion(cup), 0xFFFF);
        ExpectNoHoles(cup, 0);
    }
}

TEST(CupRuler, ThirdPlaceMatchForASemiFinalLoser)
{
    RulerWorld world;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        CCupRuler cup;
        // Set before InitTeams, so that the cup is set up with a third-place match.
        cup.SetHas3rd(true);
        std::vector<uint16_t> teams = CCupRuler::GetWorldCupTeams(5);
        cup.InitTeams(teams, 5, CL_PLAYER_CAREER);
        while (cup.GetCurRound() < 5) gvtest::PlayRound(cup);
        // Round 5 is the semi-final. A seed that has already put team 5 out is of no use here, so
        // the next one is tried; the test returns after the first seed that gets this far.
        if (!cup.HasMatch()) continue;
        // The human team loses its semi-final.
        const Match semi = cup.GetCurMatch();
        const bool home = semi.homeTeam == 5;
        // Team 5 loses 0-2 on either ground: the goals are swapped when it plays away.
        cup.SetCurMatchRecord(MatchResult(semi.homeTeam, semi.awayTeam, home ? 0 : 2, home ? 2 : 0));
        cup.IncRound();
        EXPECT_FALSE(cup.IsChampionMatch());
        const MatchResult third = cup.GetCurRoundMatchResults()[0];
        EXPECT_TRUE(third == uint16_t(5));
        // Winning it is third place.
        cup.SetCurMatchRecord(MatchResult(third.homeTeam, third.awayTeam, third.homeTeam == 5 ? 3 : 0, third.homeTeam == 5 ? 0 : 3));
        cup.IncRound();
        // IsWin is also true for the winner of the third-place match, so it does not by itself
        // mean the title; the kind of the honour tells them apart.
        EXPECT_TRUE(cup.IsWin());
        const std::vector<SeasonResultInfo> honours = cup.GetResultInfos();
        ASSERT_FALSE(honours.empty());
        EXPECT_EQ(honours[0].kind, SeasonResultInfo::THIRD_PLACE);
        return;
    }
    FAIL() << "no seed brought the human team to a semi-final";
}

TEST(LeagueCupRuler, AStraightKnockOutWithoutLevelMatches)
{
    RulerWorld world;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::srand(seed);
        std::vector<uint16_t> teams;
        // Ids 69 to 100 are 32 teams, which halve to one winner in five rounds.
        for (uint16_t t = 69; t < 101; ++t) teams.push_back(t);
        CLeagueCupRuler cup;
        cup.InitTeams(teams, 69, CL_LEAGUE_ENGLAND);
        ASSERT_EQ(cup.GetTotalRound(), 5);
        EXPECT_TRUE(cup.IsElimination());
        EXPECT_EQ(cup.GetEliminationTeams(), teams);
        for (int r = 0; r < 5; ++r) {
            gvtest::PlayRound(cup, seed % 2 == 1);
            for (const MatchResult& m : cup.GetRoundMatchResults(r))
                if (!(m == uint16_t(69))) {
                    EXPECT_NE(m.homeGoals, m.awayGoals);
                }
            ExpectNoHoles(cup, 0);
        }
        // After round 0 the sixteen winners fill round 1 in bracket order.
        for (int i = 0; i < 16; ++i) {
            const MatchResult& m = cup.GetRoundMatchResults(0)[size_t(i)];
            // Matches 4 and 5 of round 0, for example, feed match 2 of round 1: the even one gives
            // the home side and the odd one the away side. A MatchResult equals a team id when
            // that team played in it.
            const MatchResult& next = cup.GetRoundMatchResults(1)[size_t(i / 2)];
            const uint16_t advanced = i % 2 ? next.awayTeam : next.homeTeam;
            EXPECT_TRUE(m == advanced);
        }
        EXPECT_NE(Champion(cup), 0xFFFF);
        EXPECT_EQ(cup.ChampionAward(), 2000);
    }
}

TEST(FriendlyRuler, EightFriendliesWithoutTableOrCards)
{
    RulerWorld world;
    std::srand(3);
    std::vector<uint16_t> opponents{10, 11, 12, 13, 14, 15, 16, 17};
    CFriendlyRuler friendly;
    friendly.InitTeams(opponents, 9, CL_PLAYER_CAREER);
    ASSERT_EQ(friendly.GetTotalRound(), 8);
    for (int r = 0; r < 8; ++r) {
        // The user's team 9 is at home each time and meets the opponents in the order of the list.
        EXPECT_EQ(friendly.GetCurMatch(), Match(9, opponents[size_t(r)]));
        friendly.GotoNextRound();
    }
    for (const TeamSortItem& row : friendly.GetTeamSorted())
        EXPECT_EQ(row.points + row.wins + row.goalsFor + row.yellowCards + row.redCards, 0);
    for (const PlayerGoalAssist& p : friendly.GetPlayerSorted(SORT_BY_GOALS)) {
        EXPECT_EQ(p.yellowCards + p.redCards, 0);
    }
}

// Who won a level knock-out match on a shoot-out survives a save: the next round shows it, and
// for the final the winner's standings row.
TEST(CupRuler, ShootOutWinnersOutliveASave)
{
    RulerWorld world;
    for (int humanWinsFinal = 0; humanWinsFinal < 2; ++humanWinsFinal) {
        std::srand(41);
        CCupRuler cup;
        std::vector<uint16_t> teams{41, 42, 43, 44, 45, 46, 47, 48};
        cup.InitTeams(teams, 41, CL_AMERICA_CUP);
        for (int r = 0; r < 3; ++r) {
            const Match m = cup.GetCurMatch();
            ASSERT_NE(m.homeTeam, 0xFFFF) << r;
            const uint16_t other = m.homeTeam == 41 ? m.awayTeam : m.homeTeam;
            const bool final = r == 2;
            // Team 41 wins its first two shoot-outs in both passes, so it reaches the final; only
            // the last shoot-out differs.
            cup.SetCurShootOutWinner(final && !humanWinsFinal ? other : uint16_t(41));
            cup.SetCurMatchRecord(MatchResult(m.homeTeam, m.awayTeam, 2, 2));
            cup.SetCurMatchStatisticsInfo(MatchStatisticsInfo());
            cup.IncRound();
        }
        CMemoryStream s(1);
        ASSERT_TRUE(cup.Save(s));
        // Saving leaves the stream at its end, so it is rewound before reading. Loading into a new
        // cup means the winners can come only from the saved bytes.
        s.SetPosition(0);
        CCupRuler back;
        ASSERT_TRUE(back.Load(s));
        EXPECT_EQ(back.IsWin(), humanWinsFinal == 1);
        EXPECT_EQ(Champion(back) == 41, humanWinsFinal == 1);
        EXPECT_NE(Champion(back), 0xFFFF);
        const EliminationTree tree = back.GetEliminationTree();
        // Round 0: 41 was at home and went through.
        EXPECT_TRUE(tree[0][0]);
        EXPECT_FALSE(tree[0][1]);
        // Three rounds won rank 41 at 3; a lost final, which is round 2, ranks it at 2.
        EXPECT_EQ(back.GetRankingRound(41), humanWinsFinal ? 3 : 2);
    }
}
