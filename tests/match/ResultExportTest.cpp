// The played match as the statistics screen hands it to the competition: a scripted match (goals
// through the ball's own goal handling, cards and injuries as the flow books them, a line-up
// that does not keep the squad order) and what the team manager reports afterwards.
#include "support/MatchWorld.h"
#include "competition/DataBaseRecords.h"
#include "competition/MatchResult.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kHome = 12;
constexpr int kAway = 40;
// Side 0's line-up slot 3 is taken by squad member 20 (and slot 20 by member 3); member 20
// brings a yellow card from an earlier match. Side 1's member 5 starts injured.
constexpr int kSwappedSlot = 3;
constexpr int kSwappedMember = 20;

class ResultExportTest : public ::testing::Test {
protected:
    gvtest::MatchWorld world;
    CDevice* device = world.Device();
    CTeamManager* flow = world.Flow();
    CFootBall* ball = world.Ball();
    _PlayerDataBase records[2][11] = {};

    void SetUp() override
    {
        device->InitializeNewMatchInfo(nullptr);
        _NewMatchInfo& r = device->m_NewMatchInfo;
        r.teamId[0] = kHome;
        r.teamId[1] = kAway;
        r.lineUp[0][kSwappedSlot][1] = kSwappedMember;
        r.lineUp[0][kSwappedMember][1] = kSwappedSlot;
        r.cards[0][kSwappedSlot][0] = 1;
        r.injury[1][5] = 1;
        device->NewMatch(0, 0);
        world.KickOff();
        // Player ids that name side and place: 100 + place for side 0, 200 + place for side 1.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 11; ++i) {
                records[side][i].playerId = static_cast<uint16_t>(100 * (side + 1) + i);
                Player(side, i)->m_pDataBase = &records[side][i];
            }
    }

    CPlayer* Player(int side, int place) { return world.Team(side)->GetPlayer(place); }

    // The ball crosses a goal line at the clock given; owner and kicker are the last two touches.
    void Goal(int clock, int x, CPlayer* owner, CPlayer* kicker)
    {
        _TeamShareStatus& s = world.Status();
        s.matchState = MATCH_STATE_OPENPLAY;
        s.clock = clock;
        s.pBallOwner = nullptr;
        s.pPrevBallOwner = owner;
        s.pLastKicker = kicker;
        ball->m_Position = M3DXVector3(x, 1000, 0);
        ball->Goal();
    }
};

TEST_F(ResultExportTest, TheExportTellsWhatHappenedInTheMatch)
{
    Goal(120000, 137000, Player(0, 9), Player(0, 7));  // 9 scores from 7's pass
    Goal(700000, -137000, Player(1, 10), Player(1, 10)); // 10 of side 1 alone
    Goal(900000, 137000, Player(1, 4), Player(1, 4));   // side 1's 4 into his own net
    world.Team(1)->SetYellowCard(4);
    world.Team(0)->SetRedCard(kSwappedSlot);
    world.Team(1)->SetInjury(2);

    MatchResult result;
    flow->GetMatchResult(result);
    EXPECT_EQ(result.homeTeam, kHome);
    EXPECT_EQ(result.awayTeam, kAway);
    EXPECT_EQ(result.homeGoals, 2);
    EXPECT_EQ(result.awayGoals, 1);

    struct Goal {
        int clock, scorer, team, assist;
    };
    const std::vector<Goal> home = {{120000, 109, 0, 107}, {900000, 204, 1, 0xFFFF}};
    const std::vector<Goal> away = {{700000, 210, 1, 0xFFFF}};
    // Taken twice, the lists are the same and the match keeps its score.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        MatchStatisticsInfo info;
        flow->GetMatchStatisticsInfo(info);
        EXPECT_EQ(info.homeTeam, kHome);
        EXPECT_EQ(info.awayTeam, kAway);
        const std::vector<TeamGoalInfo>* lists[2] = {&info.homeGoals, &info.awayGoals};
        const std::vector<Goal>* expected[2] = {&home, &away};
        for (int side = 0; side < 2; ++side) {
            ASSERT_EQ(lists[side]->size(), expected[side]->size()) << side;
            for (std::size_t i = 0; i < lists[side]->size(); ++i) {
                const TeamGoalInfo& g = (*lists[side])[i];
                const Goal& e = (*expected[side])[i];
                EXPECT_EQ(g.clock, e.clock) << side << " " << i;
                EXPECT_EQ(g.scorerId, e.scorer) << side << " " << i;
                EXPECT_EQ(g.scorerTeam, e.team) << side << " " << i;
                EXPECT_EQ(g.assistId, e.assist) << side << " " << i;
            }
        }
    }
    flow->GetMatchResult(result);
    EXPECT_EQ(result.homeGoals, 2);
    EXPECT_EQ(result.awayGoals, 1);

    // Cards and injuries by squad member, home squad first; the ruler fills in the ids.
    std::vector<PlayerCardsInjuryInfo> cards(3, PlayerCardsInjuryInfo(7));
    flow->GetPlayerCardsInjuryInfo(cards);
    ASSERT_EQ(cards.size(), 52u);
    struct Mark {
        int index, red, yellow, injury;
    } marks[] = {
        {kSwappedMember, 1, 1, 0}, // sent off in the slot he took, with the card he brought
        {26 + 4, 0, 1, 0},
        {26 + 2, 0, 0, 1},
        {26 + 5, 0, 0, 1}, // injured before the match
    };
    for (int i = 0; i < 52; ++i) {
        SCOPED_TRACE(i);
        Mark expect = {i, 0, 0, 0};
        for (const Mark& m : marks)
            if (m.index == i)
                expect = m;
        EXPECT_EQ(cards[i].GetPlayerId(), 0xFFFF);
        EXPECT_EQ(cards[i].red, expect.red);
        EXPECT_EQ(cards[i].yellow, expect.yellow);
        EXPECT_EQ(cards[i].injury, expect.injury);
    }

    // Ratings by squad member, home squad first: the home scorer and his passer above the unused
    // bench (the away side's ratings sit at the floor after the defeat).
    std::vector<unsigned short> scores(5, 1);
    flow->GetPlayerScore(scores);
    ASSERT_EQ(scores.size(), 52u);
    for (int side = 0; side < 2; ++side)
        for (int member = 0; member < 26; ++member)
            EXPECT_EQ(scores[side * 26 + member], world.Team(side)->GetPlyTotalScoreInOneMatch(member)) << side << " " << member;
    EXPECT_GT(scores[9], scores[25]);
    EXPECT_GT(scores[7], scores[25]);
}

TEST_F(ResultExportTest, ACardCountKeepsItsLowByteAndALongGoalListItsFirstFifty)
{
    world.Team(1)->m_CardInfo[8].yellow = 258;
    std::vector<PlayerCardsInjuryInfo> cards;
    flow->GetPlayerCardsInjuryInfo(cards);
    EXPECT_EQ(cards[26 + 8].yellow, 2);

    for (int i = 0; i < 52; ++i)
        Goal(1000 * (i + 1), 137000, Player(0, 9), Player(0, 9));
    MatchStatisticsInfo info;
    flow->GetMatchStatisticsInfo(info);
    ASSERT_EQ(info.homeGoals.size(), std::size_t(CTeam::kMaxGoalRecords));
    EXPECT_EQ(info.homeGoals.back().clock, 50000);
    MatchResult result;
    flow->GetMatchResult(result);
    EXPECT_EQ(result.homeGoals, 52) << "later goals still count";
}

} // namespace
