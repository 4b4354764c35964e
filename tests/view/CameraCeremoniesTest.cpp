// The camera's mode stack through a whole match as the match flow, the set-piece takers and the
// replays drive it: every push has its pop, and each scene shows its own view.
#include "CameraWorld.h"

#include "match/player/Player.h"
#include "match/team/PlacementEntrance.h"
#include "match/team/Team.h"

#include <gtest/gtest.h>

namespace {

using gvtest::CameraMatchWorld;

class CameraCeremonies : public ::testing::Test {
protected:
    CTeamManager* Flow() { return world.Flow(); }
    _TeamShareStatus& S() { return world.Status(); }
    CGVCamera* Cam() { return world.camera; }
    void Expect(int mode, int depth, const char* scene)
    {
        EXPECT_EQ(Cam()->GetCameraMode(), mode) << scene;
        EXPECT_EQ(Cam()->GetStackDepth(), depth) << scene;
    }
    // The frames the match state draws; the kick-off zoom pops itself on the way.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Cam()->UpdateCamera();
    }
    void OpenPlay() { Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1); }
    // A goal as the ball records it: the scorer's entry in the scoring side's goal list, from which
    // the celebration names the scorer.
    void Scored(CPlayer* scorer, CTeam* scoring)
    {
        scoring->AddGoalInfo(S().clock, scorer->m_pDataBase ? scorer->m_pDataBase->playerId : -1, scorer->GetTeamID(), -1);
        ++scoring->m_iGoals;
    }
    // The automatic replay of the scene runs to its end.
    void ReplayToItsEnd(int view)
    {
        ASSERT_TRUE(world.ai->IsReplaying());
        EXPECT_EQ(Cam()->GetCameraMode(), 11);
        if (view >= 0) {
            EXPECT_EQ(Cam()->GetReplayView(), view);
        }
        for (int i = 0; i < 200 && world.ai->IsReplaying(); ++i)
            world.ai->Render();
        EXPECT_FALSE(world.ai->IsReplaying());
    }

    CameraMatchWorld world;
};

TEST_F(CameraCeremonies, EveryScenePushesItsViewAndHandsBackTheGameView)
{
    world.NewNormalMatch();
    CPlacementEntrance* entrance = new CPlacementEntrance;
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE]->Clean();
    delete world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE];
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE] = entrance;
    entrance->InitializePool(world.Team(0));

    // Walk-on: the shots replace each other on the game view's place.
    Expect(2, 1, "walk-on");
    EXPECT_EQ(Cam()->GetVariant(), 0);
    for (int step : {1, 2, 3, 4}) {
        // Each new reaction phase of the walk-on moves the entrance on to its next step.
        entrance->SetStep(step - 1);
        Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
        ASSERT_EQ(entrance->GetStep(), step);
        Expect(2, 1, "walk-on step");
        EXPECT_EQ(Cam()->GetVariant(), step <= 1 ? step : step + 1);
    }

    // Kick-off: the zoom on top, popping itself.
    Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    Expect(3, 2, "kick-off");
    Frames(39);
    Expect(1, 1, "play");
    OpenPlay();

    // A foul free kick: the taker's placement state pushes the set-piece view, his kick pops it.
    int aim = 16384;
    Flow()->SetMatchState(MATCH_STATE_FREEKICK, world.Team(0), 40000, 3000);
    Cam()->SetPlacementMode(M3DXVector3(40000, 0, 3000), &aim, 0);
    Expect(4, 2, "free kick");
    Frames(10);
    Expect(4, 2, "free kick aimed");
    Cam()->PopCameraMode();
    Expect(1, 1, "free kick taken");
    OpenPlay();

    // A throw-in.
    Flow()->SetMatchState(MATCH_STATE_THROWIN, world.Team(1), 20000, 86016);
    Cam()->SetThrowInMode(world.Team(1)->GetPlayer(4));
    Expect(5, 2, "throw-in");
    Cam()->PopCameraMode();
    Expect(1, 1, "throw-in taken");
    OpenPlay();

    // A goal: celebration, its replay, then the kick-off zoom.
    Scored(world.Team(0)->GetPlayer(9), world.Team(0));
    Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(1), 0, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    Expect(10, 2, "celebration");
    Frames(150);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    EXPECT_EQ(Cam()->GetStackDepth(), 2);
    {
        const int view = Cam()->GetReplayView();
        EXPECT_TRUE(view == 7 || view == 8) << view;
    }
    ReplayToItsEnd(-1);
    Expect(1, 1, "after the goal replay");
    Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    Expect(3, 2, "kick-off after the goal");
    Frames(39);
    Expect(1, 1, "play");
    OpenPlay();

    // An own goal is replayed from the scorer's side.
    Scored(world.Team(1)->GetPlayer(3), world.Team(0));
    Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(1), 0, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    ReplayToItsEnd(12);
    Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    Frames(39);
    OpenPlay();

    // A goal kick near the goal and an offside are replayed too.
    Flow()->SetMatchState(MATCH_STATE_GOALKICK, world.Team(1), 120064, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    {
        const int view = Cam()->GetReplayView();
        EXPECT_TRUE(view == 7 || view == 8) << view;
    }
    ReplayToItsEnd(-1);
    Expect(1, 1, "after the goal-kick replay");
    OpenPlay();
    Flow()->SetMatchState(MATCH_STATE_OFFSIDE, world.Team(1), 30000, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    ReplayToItsEnd(10);
    Expect(1, 1, "after the offside replay");
    OpenPlay();

    // A card with an injury behind it: the referee, the injured player, then the replay.
    world.Team(1)->m_iCardPlayerIndex = 6;
    world.Team(1)->m_iCardKind = 0;
    S().pFoulVictim = world.Team(0)->GetPlayer(9);
    S().injuryPending = 1;
    Flow()->SetMatchState(MATCH_STATE_CARD, world.Team(0), -20000, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_REFEREEACTION);
    Expect(7, 2, "card");
    Frames(50);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    EXPECT_EQ(S().matchState, MATCH_STATE_INJURY);
    Expect(6, 2, "injury");
    Flow()->SetPlacementState(PLACEMENT_STATE_REFEREEACTION);
    Expect(6, 2, "injury treated, not pushed again");
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    ReplayToItsEnd(9);
    Expect(1, 1, "after the injury replay");
    OpenPlay();

    // The player replays the last moments from the pause menu, then plays on.
    world.ai->StartReplay(0);
    Expect(11, 2, "instant replay");
    EXPECT_EQ(Cam()->GetReplayView(), 0);
    world.ai->EndReplay();
    Expect(1, 1, "after the instant replay");

    // Half time: the interval pictures, gone when the match goes on.
    S().period = PERIOD_FIRST_HALF;
    Flow()->SetMatchState(MATCH_STATE_PERIODEND, world.Team(0), -1, -1);
    Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    Expect(8, 2, "half time");
    Frames(400);
    Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    Expect(1, 1, "after half time");

    // The second half's kick-off starts from a fresh stack.
    S().period = PERIOD_SECOND_HALF;
    Flow()->SetMatchState(MATCH_STATE_KICKOFF, world.Team(1), 0, 0);
    Expect(3, 2, "second half");
    Frames(39);
    OpenPlay();

    // The end: the end-of-match pictures stay behind the result screens.
    Flow()->SetMatchState(MATCH_STATE_PERIODEND, world.Team(0), -1, -1);
    Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    Expect(9, 2, "end of match");
    Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    Expect(9, 2, "match over");
}

} // namespace
