// The match flow driven through its states with a scripted ball: the walk-on and kick-off,
// every restart, goals, cards and injuries. The tests advance each set piece by hand rather than
// waiting for the sides' set-piece pools to do it.
#include "MatchWorld.h"

#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/team/PlacementEmotion.h"
#include "match/team/PlacementEntrance.h"

#include <gtest/gtest.h>

namespace {

using gvtest::MatchWorld;

// The sound manager's busy and quiet crowd loops.
constexpr int kBusyCrowd = 135;
constexpr int kQuietCrowd = 151;

// Pools that count how often the match flow cuts their scene short.
class SkippableEmotion : public CPlacementEmotion {
public:
    void Skip() override { ++skips; }
    int skips = 0;
};

class SkippableEntrance : public CPlacementEntrance {
public:
    void Skip() override { ++skips; }
    int skips = 0;
};

class MatchFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        world.KickOff();
    }
    CTeamManager* Flow() { return world.Flow(); }
    _TeamShareStatus& S() { return world.Status(); }
    // Ticks of the match flow's own step, which never ends the match tick.
    void Placement(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            ASSERT_EQ(Flow()->UpdatePlacement(), 0);
    }
    template <class Pool>
    Pool* Install(int side, AI_POOL_TYPE type, Pool* pool)
    {
        CTeam* team = world.Team(side);
        // The players leave the team's own pool before it goes.
        team->m_pAIPool[type]->Clean();
        delete team->m_pAIPool[type];
        team->m_pAIPool[type] = pool;
        pool->InitializePool(team);
        return pool;
    }

    MatchWorld world;
};

TEST(MatchFlowStart, WalkOnHandsOverToTheKickOff)
{
    MatchWorld world;
    world.NewNormalMatch();
    _TeamShareStatus& s = world.Status();
    CPlacementEntrance* entrance = new CPlacementEntrance;
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE]->Clean();
    delete world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE];
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE] = entrance;
    entrance->InitializePool(world.Team(0));

    for (int i = 0; i < 3; ++i)
        world.Flow()->UpdatePlacement();
    EXPECT_EQ(world.sound->GetCurrentMusic(), 0);
    // The entrance moves on to the step that shows the stadium.
    entrance->SetStep(2);
    world.Device()->m_NewMatchInfo.stadium = 2;
    world.Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    EXPECT_EQ(world.camera->GetEntranceShot(), 4);
    EXPECT_EQ(world.sound->GetCurrentStream(), 769);

    world.Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    EXPECT_EQ(s.matchState, MATCH_STATE_KICKOFF);
    EXPECT_EQ(s.prevMatchState, MATCH_STATE_WALKON);
    EXPECT_EQ(s.placementState, PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(s.pRestartTeam, world.Team(0));
    EXPECT_EQ(s.restartX, 0);
    EXPECT_EQ(s.commentId, 25);
    EXPECT_EQ(world.camera->GetCameraMode(), 3);
    EXPECT_EQ(world.camera->GetStackDepth(), 2);

    // The kick-off pool's kick restarts play.
    world.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    EXPECT_EQ(s.matchState, MATCH_STATE_OPENPLAY);
    EXPECT_EQ(s.prevMatchState, MATCH_STATE_KICKOFF);
}

TEST(MatchFlowStart, TapSkipsTheWalkOn)
{
    MatchWorld world;
    world.NewNormalMatch();
    SkippableEntrance* entrance = new SkippableEntrance;
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE]->Clean();
    delete world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE];
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE] = entrance;
    entrance->InitializePool(world.Team(0));
    world.Flow()->UpdatePlacement();
    EXPECT_EQ(entrance->skips, 0);
    world.Tap(100, 100);
    world.Flow()->UpdatePlacement();
    EXPECT_EQ(entrance->skips, 1);
}

TEST_F(MatchFlow, EveryRestartRecordsItsTeamPlaceAndCues)
{
    struct Case {
        int state;
        int comment;
        int pool;
    };
    const Case cases[] = {
        {MATCH_STATE_THROWIN, 9, AI_POOL_THROWIN},       {MATCH_STATE_GOALKICK, 15, AI_POOL_GOALKICK},
        {MATCH_STATE_CORNERKICK, 8, AI_POOL_CORNERKICK}, {MATCH_STATE_OFFSIDE, 6, AI_POOL_FREEKICK},
        {MATCH_STATE_FREEKICK, 7, AI_POOL_FREEKICK},     {MATCH_STATE_PENALTY, 5, AI_POOL_PENALTY},
    };
    CTeam* team = world.Team(1);
    CActionPowerGuage* gauge = world.ai->GetInputManager()->GetInput(0)->GetPowerGuage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        Placement(3);
        const int corners = team->m_iCornerCount, penalties = team->m_iPenaltyCount;
        gauge->JustShoot(50);
        Flow()->SetMatchState(c.state, team, 40000, -86016);
        EXPECT_EQ(S().matchState, c.state);
        EXPECT_EQ(S().prevMatchState, MATCH_STATE_OPENPLAY);
        EXPECT_EQ(S().placementState, PLACEMENT_STATE_BEGIN);
        EXPECT_EQ(S().pRestartTeam, team);
        EXPECT_EQ(S().restartX, 40000);
        EXPECT_EQ(S().restartZ, -86016);
        EXPECT_EQ(S().ticksInState, 0);
        EXPECT_EQ(S().commentId, c.comment);
        EXPECT_EQ(CTeamManager::GetPoolTypeByMatchState(c.state), c.pool);
        EXPECT_FALSE(gauge->IsReady()) << "every input's gauge is cleared";
        EXPECT_EQ(team->m_iCornerCount, corners + (c.state == MATCH_STATE_CORNERKICK));
        EXPECT_EQ(team->m_iPenaltyCount, penalties + (c.state == MATCH_STATE_PENALTY));
    }
    for (int state : {int(MATCH_STATE_OPENPLAY), int(MATCH_STATE_INJURY), int(MATCH_STATE_HANDOVER), int(MATCH_STATE_HIGHLIGHTS), 0, 16})
        EXPECT_EQ(CTeamManager::GetPoolTypeByMatchState(state), -1) << state;
}

TEST_F(MatchFlow, RepeatedStateOnlyRestartsItsTickCount)
{
    Flow()->SetMatchState(MATCH_STATE_CORNERKICK, world.Team(0), 134656, 85504);
    Placement(10);
    const int corners = world.Team(0)->m_iCornerCount;
    S().commentId = 99;
    Flow()->SetMatchState(MATCH_STATE_CORNERKICK, world.Team(1), 0, 0);
    EXPECT_EQ(S().ticksInState, 0);
    EXPECT_EQ(S().pRestartTeam, world.Team(0));
    EXPECT_EQ(S().restartX, 134656);
    EXPECT_EQ(world.Team(0)->m_iCornerCount, corners);
    EXPECT_EQ(S().commentId, 99);
}

TEST_F(MatchFlow, GoalKickAndOffsideShowTheirReplayThenLineUp)
{
    for (int state : {int(MATCH_STATE_GOALKICK), int(MATCH_STATE_OFFSIDE)}) {
        SCOPED_TRACE(state);
        Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        Flow()->SetMatchState(state, world.Team(0), -120064, 0);
        Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
        EXPECT_TRUE(world.ai->IsReplaying());
        EXPECT_EQ(S().commentId, 26);
        if (state == MATCH_STATE_OFFSIDE)
            EXPECT_EQ(world.camera->GetReplayView(), 10);
        else
            EXPECT_TRUE(world.camera->GetReplayView() == 7 || world.camera->GetReplayView() == 8);
        world.ai->EndReplay();
        Placement(1);
        EXPECT_EQ(S().placementState, PLACEMENT_STATE_POSITIONING);
        // The pool restarts play with the kick.
        Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
        Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        EXPECT_EQ(S().matchState, MATCH_STATE_OPENPLAY);
    }
}

TEST_F(MatchFlow, GoalCelebrationReplayAndKickOffPlaces)
{
    CTeam* conceding = world.Team(1);
    SkippableEmotion* emotion = Install(1, AI_POOL_EMOTION, new SkippableEmotion);
    S().pGoalScorer = world.Team(0)->GetPlayer(9);
    Flow()->SetMatchState(MATCH_STATE_GOAL, conceding, 0, 0);
    // The crowd cheers the side that scored and grows busy.
    EXPECT_EQ(world.sound->GetCurrentBankSound(), 143);
    EXPECT_EQ(world.sound->GetWantedCrowdNoise(), kBusyCrowd);
    // The celebration pool ends its first phase.
    Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    EXPECT_EQ(S().commentId, 3);
    EXPECT_EQ(world.camera->GetCameraMode(), 10);
    // A tap cuts the celebration short.
    world.Tap(10, 10);
    Placement(1);
    EXPECT_EQ(emotion->skips, 1);
    world.Untap();

    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    EXPECT_TRUE(world.ai->IsReplaying());
    EXPECT_TRUE(world.camera->GetReplayView() == 7 || world.camera->GetReplayView() == 8);
    world.ai->EndReplay();
    Placement(1);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(S().ticksInState, 300);
    EXPECT_EQ(world.camera->GetCameraMode(), 3);
    EXPECT_EQ(world.sound->GetWantedCrowdNoise(), kQuietCrowd);
}

TEST_F(MatchFlow, PenaltyGoalHasItsOwnCaptionOnlyFromThePenalty)
{
    // Scored from the penalty.
    Flow()->SetMatchState(MATCH_STATE_PENALTY, world.Team(0), -1, -1);
    EXPECT_EQ(S().penaltyInputId[0], 0);
    EXPECT_EQ(S().penaltyInputId[1], -1);
    Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(1), 0, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    EXPECT_EQ(S().commentId, 34);

    // Missed, then a goal after a later stoppage: an ordinary goal.
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    Flow()->SetMatchState(MATCH_STATE_PENALTY, world.Team(0), -1, -1);
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    Flow()->SetMatchState(MATCH_STATE_GOALKICK, world.Team(1), 120064, 0);
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(1), 0, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    EXPECT_EQ(S().commentId, 3);
}

class CardScene : public MatchFlow {
protected:
    // Side 1's player 6 fouls side 0's player 9 at (x, z) and is booked.
    void Foul(int x, int z, int cardKind, bool injured)
    {
        CTeam* offenders = world.Team(1);
        offenders->m_iCardPlayerIndex = 6;
        offenders->m_iCardKind = cardKind;
        S().pFoulVictim = world.Team(0)->GetPlayer(9);
        S().injuryPending = injured;
        S().commentId = 10;
        Flow()->SetMatchState(MATCH_STATE_CARD, world.Team(0), x, z);
        // The card pool has walked the referee in.
        Flow()->SetPlacementState(PLACEMENT_STATE_REFEREEACTION);
    }
};

TEST_F(CardScene, RefereeShowsTheCardThenTheFreeKickFollowsQuietly)
{
    Foul(30000, 20000, 0, false);
    EXPECT_EQ(Flow()->CanRenderReferee(), 1);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetRefereeCardType(), 1);
    EXPECT_EQ(S().commentId, 28);
    EXPECT_EQ(world.camera->GetCameraMode(), 7);
    // Waits for the player.
    Placement(50);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_REFEREEACTION);
    world.Tap(200, 100);
    Placement(1);
    world.Untap();
    EXPECT_EQ(Flow()->CanRenderReferee(), 0);
    EXPECT_TRUE(world.ai->IsReplaying());
    EXPECT_EQ(world.camera->GetReplayView(), 9);
    Placement(1);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_RESTART);
    const int comment = S().commentId;
    Placement(1);
    EXPECT_EQ(S().matchState, MATCH_STATE_FREEKICK);
    EXPECT_EQ(S().restartX, 30000);
    EXPECT_EQ(S().pRestartTeam, world.Team(0));
    // The free kick after a card shows no caption of its own.
    EXPECT_EQ(S().commentId, comment);
}

TEST_F(CardScene, FoulInTheOffendersAreaGivesAPenaltyAndARedCardShowsRed)
{
    // Side 0 attacks +x: side 1's penalty area lies beyond x = 92160.
    Foul(100000, 10000, 1, false);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetRefereeCardType(), 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    Placement(2);
    EXPECT_EQ(S().matchState, MATCH_STATE_PENALTY);
    // The card was the reaction: the penalty goes straight to its set-up and its caption.
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(S().commentId, 17);
}

TEST_F(CardScene, PendingInjuryIsTreatedBeforeTheRestartAndEndsByItself)
{
    Foul(-20000, 0, 0, true);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    EXPECT_EQ(S().matchState, MATCH_STATE_INJURY);
    EXPECT_EQ(world.camera->GetCameraMode(), 6);
    // The injury scene: the pool brings the referee's treatment in.
    Flow()->SetPlacementState(PLACEMENT_STATE_REFEREEACTION);
    EXPECT_EQ(S().commentId, 19);
    Placement(180);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_REFEREEACTION);
    Placement(1);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_SCENEOVER);
    world.ai->EndReplay();
    Placement(1);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_RESTART);
    Placement(1);
    EXPECT_EQ(S().matchState, MATCH_STATE_FREEKICK);
    EXPECT_EQ(S().restartX, -20000);
    EXPECT_EQ(S().injuryPending, 0);
}

} // namespace
