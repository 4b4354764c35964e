#include "competition/ChampionRuler.h"
#include "competition/RulerWorld.h"
#include "competition/TeamGroup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

using gvtest::RulerWorld;

namespace {

// A champions cup whose fixtures the test may write, to set up a tie.
class OpenChampionRuler : public CChampionRuler {
public:
    std::vector<MatchResultList>& Rounds() { return m_Rounds; }
    void SetRound(int r) { m_nCurRound = r; }
};

}  // namespace

TEST(ChampionRuler, TheDrawAndTheGroups)
{
    RulerWorld world;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::srand(seed);
        // A club of no national league is always among the 32.
        const uint16_t me = uint16_t(223 + seed);
        const std::vector<uint16_t> clubs = CChampionRuler::GetChampionTeamsWithMyId(me);
        ASSERT_EQ(clubs.size(), 32u);
        EXPECT_EQ(std::set<uint16_t>(clubs.begin(), clubs.end()).size(), 32u);
        EXPECT_EQ(std::count(clubs.begin(), clubs.end(), me), 1);
        // An English club of the lower table takes a place of its league.
        const std::vector<uint16_t> withEnglish = CChampionRuler::GetChampionTeamsWithMyId(85);
        EXPECT_EQ(std::count(withEnglish.begin(), withEnglish.end(), uint16_t(85)), 1);
        int english = 0;
        for (uint16_t t : withEnglish) english += CTeamGroup::IsEnglish(t);
        EXPECT_EQ(english, 4);

        CChampionRuler cup;
        cup.InitTeams(me, CL_WORLD_CUP);
        EXPECT_EQ(cup.GetCLType(), CL_CHAMPIONS_CUP);
        ASSERT_EQ(cup.GetTotalRound(), 13);
        // Every pair of a group meets twice, once at each ground.
        std::map<std::pair<uint16_t, uint16_t>, int> meetings;
        for (int r = 0; r < 6; ++r)
            for (const MatchResult& m : cup.GetRoundMatchResults(r)) ++meetings[{m.homeTeam, m.awayTeam}];
        EXPECT_EQ(meetings.size(), 96u);
        for (const auto& [pair, count] : meetings) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(meetings.count({pair.second, pair.first}), 1u);
        }
    }
}

TEST(ChampionRuler, AwayGoalsDecideALevelAggregate)
{
    RulerWorld world;
    std::srand(2);
    OpenChampionRuler cup;
    cup.InitTeams(230, CL_CHAMPIONS_CUP);
    cup.SetRound(7);
    std::vector<MatchResultList>& rounds = cup.Rounds();
    struct Case {
        int x1, y1, y2, x2;  // first leg X x1-y1 Y, second leg Y y2-x2 X
        char through;        // 'X', 'Y' or '-' for no winner yet
    };
    const Case cases[] = {
        {2, 1, 1, 0, 'Y'},  // 2-2 on aggregate, Y scored once away, X never
        {0, 1, 2, 1, 'Y'},  // 1-3 on aggregate
        {1, 1, 1, 1, '-'},  // level on aggregate and away goals
        {3, 0, 2, 0, 'X'},
        {0, 2, 1, 3, 'X'},  // 3-3, X's three away goals
    };
    for (const Case& c : cases) {
        rounds[6][0] = MatchResult(300, 301, uint16_t(c.x1), uint16_t(c.y1));
        rounds[7][0] = MatchResult(301, 300, uint16_t(c.y2), uint16_t(c.x2));
        const uint16_t w = cup.GetWinTeamId(0);
        EXPECT_EQ(w, c.through == 'X' ? 300 : c.through == 'Y' ? 301 : 0xFFFF) << c.x1 << c.y1 << c.y2 << c.x2;
    }
}

// A human team's second leg level on aggregate and away goals needs a winner: the match goes on
// (IsDraw), its shoot-out decides, and the next round has no hole.
TEST(ChampionRuler, ALevelTieIsDecided)
{
    RulerWorld world;
    for (int reported = 0; reported < 2; ++reported) {
        bool played = false;
        for (unsigned seed = 1; seed <= 60 && !played; ++seed) {
            std::srand(seed);
            CChampionRuler cup;
            const uint16_t me = 231;
            cup.InitTeams(me, CL_CHAMPIONS_CUP);
            while (cup.GetCurRound() < 6) gvtest::PlayRound(cup);
            if (!cup.HasMatch()) continue;
            played = true;
            EXPECT_EQ(cup.GetMatchType(), 0);  // a first leg may end level
            const Match first = cup.GetCurMatch();
            cup.SetCurMatchRecord(MatchResult(first.homeTeam, first.awayTeam, 1, 1));
            cup.IncRound();
            EXPECT_EQ(cup.GetMatchType(), 1);
            const Match second = cup.GetCurMatch();
            const MatchResult level(second.homeTeam, second.awayTeam, 1, 1);
            EXPECT_TRUE(cup.IsDraw(level));
            EXPECT_FALSE(cup.IsDraw(MatchResult(second.homeTeam, second.awayTeam, 2, 2)));
            const uint16_t opponent = second.homeTeam == me ? second.awayTeam : second.homeTeam;
            if (reported) cup.SetCurShootOutWinner(opponent);
            cup.SetCurMatchRecord(level);
            // Every tie of the last sixteen has its winner in the quarter-finals.
            std::set<uint16_t> quarter;
            for (const MatchResult& m : cup.GetRoundMatchResults(8)) {
                EXPECT_NE(m.homeTeam, 0xFFFF);
                EXPECT_NE(m.awayTeam, 0xFFFF);
                quarter.insert(m.homeTeam);
                quarter.insert(m.awayTeam);
            }
            EXPECT_EQ(quarter.size(), 8u);
            EXPECT_EQ(quarter.count(me) + quarter.count(opponent), 1u);
            if (reported) {
                EXPECT_EQ(quarter.count(opponent), 1u);
            }
            // The second legs mirror the first.
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(cup.GetRoundMatchResults(9)[size_t(i)].homeTeam, cup.GetRoundMatchResults(8)[size_t(i)].awayTeam);
            }
            cup.IncRound();
            gvtest::PlayToEnd(cup);
            const EliminationTree tree = cup.GetEliminationTree();
            ASSERT_EQ(tree.size(), 5u);
            EXPECT_EQ(tree[0].size(), 16u);
            EXPECT_NE(tree[3][0], tree[3][1]);  // the final has its winner
        }
        EXPECT_TRUE(played) << "no seed brought the human team to the last sixteen";
    }
}

TEST(ChampionRuler, ThreeYellowsMakeASuspensionInTheGroups)
{
    RulerWorld world;
    std::srand(4);
    CChampionRuler cup;
    cup.InitTeams(232, CL_CHAMPIONS_CUP);
    EXPECT_EQ(cup.GetSuspendThreshold(), 3);
    for (int r = 0; r < 3; ++r) {
        std::vector<PlayerCardsInjuryInfo> cards(52, PlayerCardsInjuryInfo(0xFFFF));
        cards[size_t((cup.IsHomeTeam() ? 0 : 26) + 6)].yellow = 1;
        cup.SetCurPlayerCardsInjurInfo(cards);
        EXPECT_EQ(cup.GetMyPlayerCardsInjurInfo()[6].red, r == 2 ? 1 : 0) << r;
        const Match m = cup.GetCurMatch();
        cup.SetCurMatchRecord(MatchResult(m.homeTeam, m.awayTeam, 0, 0));
        cup.IncRound();
    }
    // After the groups two are enough.
    while (cup.GetCurRound() < 6) cup.GotoNextRound();
    EXPECT_EQ(cup.GetSuspendThreshold(), 2);
    EXPECT_EQ(cup.ChampionAward(), 5000);
}
