// The match as the presentation's camera and renderer see it: the AI manager wiring them in at its
// set-up steps, and the views the match flow, the cards, the injuries and the replays put on the
// camera's mode stack.
#include "CameraWorld.h"

#include "match/VectorHelper.h"
#include "match/player/PlayerShove.h"
#include "support/MatchFlowFixtures.h"
#include "view/AnimationManager.h"

#include <gtest/gtest.h>

namespace {

using gvtest::CameraMatchWorld;
using gvtest::kBusyCrowd;
using gvtest::kQuietCrowd;
using gvtest::SkippableEmotion;
using MatchFlowCamera = gvtest::MatchFlowFixture<CameraMatchWorld>;
using CardSceneCamera = gvtest::CardSceneFixture<CameraMatchWorld>;
using AutomaticReplayCamera = gvtest::AutomaticReplayFixture<CameraMatchWorld>;

// Plays the owner's part: hands over the camera, renderer and sound manager before the first step,
// then calls the step function until it returns 0. Afterwards it checks that the pointers among
// the managers agree.
TEST(AIManager, SetupTakesTenStepsAndWiresEveryManager)
{
    // No application object: the owner hands down the camera and the renderer, nothing else.
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    CGVCamera* camera = new CGVCamera;
    CAnimationStore* renderer = new CAnimationManager;
    CSoundManager* sound = new CSoundManager;
    CAIManager* ai = new CAIManager;
    ai->SetCamera(camera);
    ai->SetAnimationManager(renderer);
    ai->InitializeSoundManager(sound);
    for (int step = 0; step < 9; ++step) {
        // Here 0x80004005 means that steps remain, not that set-up broke; a failure is told apart
        // by IsSetupFailed. The cast is needed because the value does not fit a positive int.
        EXPECT_EQ(ai->InitializeAIManagerByStep(nullptr), int(0x80004005)) << step;
        EXPECT_FALSE(ai->IsReady());
    }
    EXPECT_EQ(ai->InitializeAIManagerByStep(nullptr), 0);
    EXPECT_TRUE(ai->IsReady());
    EXPECT_FALSE(ai->IsSetupFailed());

    // Every manager reaches every other one by name.
    CAIBase* managers[] = {ai->GetDevice(),       ai->GetInputManager(), ai->GetVectorHelper(), ai->GetAnimationManager(),
                           ai->GetPlayerShove(), ai->GetFootBall(),     ai->GetTeamManager(),  camera};
    // Eight managers with nine pointers each, including the one to itself, so a manager left out
    // of the wiring is caught whichever it is.
    for (CAIBase* m : managers) {
        // ASSERT, since the lines below read through the pointer.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_pDevice, ai->GetDevice());
        EXPECT_EQ(m->m_pInputManager, ai->GetInputManager());
        EXPECT_EQ(m->m_pVectorHelper, ai->GetVectorHelper());
        EXPECT_EQ(m->m_pFootBall, ai->GetFootBall());
        EXPECT_EQ(m->m_pTeamManager, ai->GetTeamManager());
        EXPECT_EQ(m->m_pAnimationManager, ai->GetAnimationManager());
        EXPECT_EQ(m->m_pPlayerShove, ai->GetPlayerShove());
        EXPECT_EQ(m->m_pCamera, camera);
        EXPECT_EQ(m->m_pAIManager, ai);
    }
    EXPECT_EQ(ai->GetAnimationManager(), renderer);
    // The host is the nullptr given to each step, so set-up has to finish without one.
    EXPECT_EQ(ai->GetDevice()->GetHost(), nullptr);
    EXPECT_EQ(ai->GetDevice()->GetSoundManager(), sound);
    EXPECT_EQ(sound->GetTeamManager(), ai->GetTeamManager());
    // The last step bound both sides and the referee to the match status.
    _TeamShareStatus& status = ai->GetTeamManager()->m_ShareStatus;
    EXPECT_EQ(status.pFootBall, ai->GetFootBall());
    EXPECT_EQ(ai->GetTeamManager()->GetTeam(1)->m_pShareStatus, &status);
    EXPECT_EQ(ai->GetTeamManager()->m_Referee.m_iIndex, -1);
    EXPECT_EQ(ai->GetTeamManager()->m_Referee.m_iControlMode, CONTROL_MODE_COMPUTER);
    // A call after set-up changes nothing.
    EXPECT_EQ(ai->InitializeAIManagerByStep(nullptr), 0);

    // The manager goes first, while the sound manager and camera it was given still exist. Those
    // two stay the test's to delete, so its destructor must not free them.
    delete ai;
    delete sound;
    delete camera;
}

// The fixture has the replay running before the body starts. The highlight must still carry the
// open play it was recorded in, not the state the match has moved on to.
TEST_F(AutomaticReplayCamera, KeepsTheHighlightAndShowsTheReplayCamera)
{
    EXPECT_TRUE(world.ai->IsReplaying());
    EXPECT_EQ(world.camera->GetCameraMode(), 11);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetLastHighlightState(), MATCH_STATE_OPENPLAY);
}

TEST_F(AutomaticReplayCamera, EndsAtTheEndOfTheRingWithItsCaption)
{
    // Measured while the replay's view is on the stack, so its end must take off exactly one view
    // and uncover the one beneath.
    const int depth = world.camera->GetStackDepth();
    // The cursor reaches the fortieth frame (cursor 39) on the 39th step.
    RenderFrames(38);
    EXPECT_TRUE(world.ai->IsReplaying());
    RenderFrames(1);
    EXPECT_FALSE(world.ai->IsReplaying());
    EXPECT_EQ(world.Status().commentId, 27);
    EXPECT_EQ(world.camera->GetStackDepth(), depth - 1);
}

// Drives the walk-on by setting placement states directly instead of waiting for the entrance to
// play out, then follows the hand-over to the kick-off and on to open play.
TEST(MatchFlowStartCamera, WalkOnHandsOverToTheKickOff)
{
    CameraMatchWorld world;
    world.NewNormalMatch();
    _TeamShareStatus& s = world.Status();
    CPlacementEntrance* entrance = new CPlacementEntrance;
    // The team's own entrance pool is cleaned and deleted before the slot is overwritten, as the
    // slot holds the only pointer used to reach it. The replacement is kept in a typed pointer so
    // that SetStep can be called, and must be initialised with its team before the first update.
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE]->Clean();
    delete world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE];
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE] = entrance;
    entrance->InitializePool(world.Team(0));

    for (int i = 0; i < 3; ++i)
        world.Flow()->UpdatePlacement();
    EXPECT_EQ(world.sound->GetCurrentMusic(), 0);
    // The entrance moves on to the step that shows the stadium.
    entrance->SetStep(2);
    // The stadium is set before BEGIN, because the camera shot and the sound stream are checked
    // straight after that call.
    world.Device()->m_NewMatchInfo.stadium = 2;
    world.Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    EXPECT_EQ(world.camera->GetEntranceShot(), 4);
    EXPECT_EQ(world.sound->GetCurrentStream(), 769);

    // RESTART during the walk-on does not resume play: it moves the match into the kick-off state,
    // which starts again at POSITIONING with team 0 to kick from the middle.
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

// Both stoppages take the same path, from the scene's end through a replay to positioning, and
// differ in the replay view: offside has one fixed view, a goal kick may get either of two.
TEST_F(MatchFlowCamera, GoalKickAndOffsideShowTheirReplayThenLineUp)
{
    for (int state : {int(MATCH_STATE_GOALKICK), int(MATCH_STATE_OFFSIDE)}) {
        SCOPED_TRACE(state);
        // Both passes share one match, so each goes back to open play before its stoppage.
        Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        Flow()->SetMatchState(state, world.Team(0), -120064, 0);
        Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
        EXPECT_TRUE(world.ai->IsReplaying());
        EXPECT_EQ(S().commentId, 26);
        if (state == MATCH_STATE_OFFSIDE)
            EXPECT_EQ(world.camera->GetReplayView(), 10);
        else
            EXPECT_TRUE(world.camera->GetReplayView() == 7 || world.camera->GetReplayView() == 8);
        // The replay is ended by hand instead of being played through; the next placement update
        // notices that and moves on to positioning.
        world.ai->EndReplay();
        Placement(1);
        EXPECT_EQ(S().placementState, PLACEMENT_STATE_POSITIONING);
        // The pool restarts play with the kick.
        Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
        Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        EXPECT_EQ(S().matchState, MATCH_STATE_OPENPLAY);
    }
}

// Follows a goal from the cheer through a celebration cut short and the replay to the kick-off
// places. The team passed with the GOAL state is the conceding one, and the scorer is set
// beforehand in the shared status.
TEST_F(MatchFlowCamera, GoalCelebrationReplayAndKickOffPlaces)
{
    CTeam* conceding = world.Team(1);
    // Stands in for the conceding side's celebration pool and counts how often it is told to skip.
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
    // The tap has to be down while the update runs, and is released afterwards so that it cannot
    // cut short a later scene.
    Placement(1);
    EXPECT_EQ(emotion->skips, 1);
    world.Untap();

    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    EXPECT_TRUE(world.ai->IsReplaying());
    EXPECT_TRUE(world.camera->GetReplayView() == 7 || world.camera->GetReplayView() == 8);
    world.ai->EndReplay();
    Placement(1);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_POSITIONING);
    // Only a couple of placement updates have run, so 300 is a value the flow sets and not a count
    // of ticks.
    EXPECT_EQ(S().ticksInState, 300);
    EXPECT_EQ(world.camera->GetCameraMode(), 3);
    EXPECT_EQ(world.sound->GetWantedCrowdNoise(), kQuietCrowd);
}

// The card scene holds until a tap, then gives way to a replay and the free kick at the place of
// the foul.
TEST_F(CardSceneCamera, RefereeShowsTheCardThenTheFreeKickFollowsQuietly)
{
    Foul(30000, 20000, 0, false);
    EXPECT_EQ(Flow()->CanRenderReferee(), 1);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetRefereeCardType(), 1);
    EXPECT_EQ(S().commentId, 28);
    EXPECT_EQ(world.camera->GetCameraMode(), 7);
    // Waits for the player.
    Placement(50);
    // Fifty updates without a tap leave the scene where it was, so time alone does not end it.
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_REFEREEACTION);
    world.Tap(200, 100);
    Placement(1);
    world.Untap();
    EXPECT_EQ(Flow()->CanRenderReferee(), 0);
    EXPECT_TRUE(world.ai->IsReplaying());
    EXPECT_EQ(world.camera->GetReplayView(), 9);
    Placement(1);
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_RESTART);
    // Taken just before the update that enters the free kick, so whatever caption is up at that
    // moment has to survive the change.
    const int comment = S().commentId;
    Placement(1);
    EXPECT_EQ(S().matchState, MATCH_STATE_FREEKICK);
    EXPECT_EQ(S().restartX, 30000);
    EXPECT_EQ(S().pRestartTeam, world.Team(0));
    // The free kick after a card shows no caption of its own.
    EXPECT_EQ(S().commentId, comment);
}

// The last argument of Foul marks an injury, which makes the end of the card scene lead to INJURY
// first. The foul's place must outlast that detour, as the free kick is still taken from x -20000.
TEST_F(CardSceneCamera, PendingInjuryIsTreatedBeforeTheRestartAndEndsByItself)
{
    Foul(-20000, 0, 0, true);
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    EXPECT_EQ(S().matchState, MATCH_STATE_INJURY);
    EXPECT_EQ(world.camera->GetCameraMode(), 6);
    // The injury scene: the pool brings the referee's treatment in.
    Flow()->SetPlacementState(PLACEMENT_STATE_REFEREEACTION);
    EXPECT_EQ(S().commentId, 19);
    // No tap is given: the treatment lasts through 180 updates and the 181st ends it.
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
    // Cleared by now, so the same injury does not send a later restart back to treatment.
    EXPECT_EQ(S().injuryPending, 0);
}

} // namespace
