// The match flow of a multiplayer client: the host's reported states taken over, and each
// phase's cues replayed once the multiplayer manager holds the host state of that phase.
#include "CameraWorld.h"
#include "link/service/ProfileManager.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"

#include <gtest/gtest.h>

namespace {

// A client device (AID 1) playing side 1 against the host's side 0.
class ClientFlowTest : public ::testing::Test {
protected:
    // The members are built in this order, so the world has to stay declared before the flow and
    // camera pointers that are read from it. Neither pointer is owned here.
    gvtest::CameraMatchWorld world;
    CTeamManager* flow = world.Flow();
    CGVCamera* camera = world.camera;
    CMultiPlayerManager3* mp = nullptr;

    void SetUp() override
    {
        // The fixture owns this manager and deletes it in TearDown. Its role, AID and player table
        // are filled in before it is linked to the device, and the link is made before the match
        // is set up, so the match starts as a client's match.
        mp = new CMultiPlayerManager3;
        mp->SetHost(false);
        mp->SetOwnAID(1);
        mp->m_PlayerInfo[0] = MPPlayerInfo{1, "host", 0, 255};
        mp->m_PlayerInfo[1] = MPPlayerInfo{1, "client", 1, 255};
        mp->EnterMPState(MPM3_STATE_LOADING);
        world.Device()->SetMatchLink(mp);
        world.Device()->InitializeNewMatchInfo(nullptr);
        world.Device()->NewMatch(0, 1);
    }
    void TearDown() override
    {
        // The device lets go of the link before the manager is deleted. The world is a member and
        // outlives TearDown, so otherwise it would keep a dangling pointer.
        world.Device()->SetMatchLink(nullptr);
        delete mp;
    }

    _TeamShareStatus& Status() { return world.Status(); }
    CTeam* Team(int side) { return world.Team(side); }
    // The host's state message arrives: the manager enters the host state, whose object puts the
    // client's flow into the match state.
    void Host(int mpState, int matchState, int side = 0)
    {
        // The manager's state comes first because the flow holds back a phase's cues until the
        // manager is in the state that carries it. The restart spot is given as 0, 0, so tests
        // that depend on a ball or taker position set it after this call.
        mp->EnterMPState(mpState);
        flow->SetMatchStateForClient(matchState, Team(side), 0, 0);
    }
    void Frames(int n = 1)
    {
        // Each pass is one client tick of the flow, so a count given to this helper is a count of
        // ticks, as in the test of the ninetieth tick.
        for (int i = 0; i < n; ++i)
            flow->UpdatePlacementForClient();
    }
};

TEST_F(ClientFlowTest, TheHostsStateIsTakenWithItsCaption)
{
    // The prevTick column is the state the last tick ran in, which is kept apart from the state
    // the flow held before the report. It decides the caption: a free kick straight after a card
    // keeps the seeded 33, while one out of open play gets 7. An injury gets 19 even after a card.
    struct Case {
        int state;
        int prevTick;
        int caption;
    } cases[] = {
        {MATCH_STATE_THROWIN, MATCH_STATE_OPENPLAY, 9},
        {MATCH_STATE_CORNERKICK, MATCH_STATE_OPENPLAY, 8},
        {MATCH_STATE_OFFSIDE, MATCH_STATE_OPENPLAY, 6},
        {MATCH_STATE_FREEKICK, MATCH_STATE_OPENPLAY, 7},
        {MATCH_STATE_FREEKICK, MATCH_STATE_CARD, 33}, // the card's caption stays
        {MATCH_STATE_PENALTY, MATCH_STATE_OPENPLAY, 5},
        {MATCH_STATE_PENALTY, MATCH_STATE_CARD, 33},
        {MATCH_STATE_INJURY, MATCH_STATE_CARD, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Going back to open play makes each case a real change. Two free kicks and two penalties
        // follow each other in the table, and the second of each pair would otherwise be ignored
        // as a repeated report.
        flow->SetMatchStateForClient(MATCH_STATE_OPENPLAY, nullptr, 0, 0);
        Status().prevTickMatchState = c.prevTick;
        // These fields are seeded with values the report must replace: 12 ticks become 0 and the
        // restart placement becomes the beginning one. The 33 has to survive in the two rows that
        // expect it.
        Status().commentId = 33;
        Status().ticksInState = 12;
        Status().placementState = PLACEMENT_STATE_RESTART;
        flow->SetMatchStateForClient(c.state, Team(1), 1200, -3400);
        EXPECT_EQ(flow->GetMatchState(), c.state);
        EXPECT_EQ(Status().prevMatchState, MATCH_STATE_OPENPLAY);
        EXPECT_EQ(Status().commentId, c.caption);
        EXPECT_EQ(Status().placementState, PLACEMENT_STATE_BEGIN);
        EXPECT_EQ(Status().prevPlacementState, -1);
        EXPECT_EQ(Status().ticksInState, 0);
        EXPECT_EQ(flow->GetRestartTeam(), Team(1));
        EXPECT_EQ(Status().restartX, 1200);
        EXPECT_EQ(Status().restartZ, -3400);
    }
    // A repeated report changes nothing.
    flow->SetMatchStateForClient(MATCH_STATE_INJURY, Team(0), 0, 0);
    // The last case left the flow in the injury state with side 1 restarting. The repeat names
    // side 0, yet side 1 stays, so the team is not taken over when the state is already held.
    EXPECT_EQ(flow->GetRestartTeam(), Team(1));
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_INJURY);
}

TEST_F(ClientFlowTest, AKickOffStartsItsPeriodWhereTheLastOneEnded)
{
    // A recorded period end wins over the client's clock in both directions: 576000 is pulled back
    // to 540000 and 528000 is moved on to it. A period end of 0 means none is recorded, so the
    // clock of 12000 stays as it is.
    struct Case {
        int periodEnd, clock, expect;
    } cases[] = {
        {540000, 576000, 540000},
        {540000, 528000, 540000}, // the last snapshots of the half never arrived
        {1080000, 1104000, 1080000},
        {1260000, 1260000, 1260000},
        {0, 12000, 12000}, // the match's first kick-off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        flow->SetMatchStateForClient(MATCH_STATE_PERIODEND, Team(0), 0, 0);
        // Both clocks are written after the change to the period's end and before the kick-off
        // report, so the kick-off reads exactly the values of the case.
        Status().periodEndClock = c.periodEnd;
        Status().clock = c.clock;
        flow->SetMatchStateForClient(MATCH_STATE_KICKOFF, Team(1), 0, 0);
        EXPECT_EQ(Status().clock, c.expect);
        EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_KICKOFF);
        // Only the period's first kick-off is moved.
        EXPECT_EQ(Status().periodEndClock, 0);
    }
}

TEST_F(ClientFlowTest, APhaseWaitsForTheHostStateThatCarriesIt)
{
    Host(MPM3_STATE_KICKOFF, MATCH_STATE_KICKOFF);
    Frames();
    ASSERT_EQ(camera->GetCameraMode(), CAMERAMODE_KICKOFF);
    // The corner is reported while the manager still holds the kick-off state.
    flow->SetMatchStateForClient(MATCH_STATE_CORNERKICK, Team(1), 0, 0);
    // Three ticks pass without the corner being taken up: the camera, the last tick's state and
    // the client's tick count all stay where the kick-off left them.
    Frames(3);
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_KICKOFF) << "the corner's cues wait";
    EXPECT_EQ(Status().prevTickMatchState, MATCH_STATE_KICKOFF);
    EXPECT_EQ(Status().clientTicks, 1) << "the change is still pending";
    // The corner is not reported a second time. Entering the placement state is enough for the
    // next tick to play the cues of the change that was pending, and the tick after it brings the
    // count to 2.
    mp->EnterMPState(MPM3_STATE_PLACEMENT);
    Frames();
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_GAME);
    EXPECT_EQ(Status().prevTickMatchState, MATCH_STATE_CORNERKICK);
    Frames();
    EXPECT_EQ(Status().clientTicks, 2);
}

// The host sends no state message for the walk-on: the client follows the stages of the host's
// status from the first frame, whatever state the multiplayer manager is in.
TEST_F(ClientFlowTest, TheWalkOnFollowsTheHostsStagesWithoutAStateMessage)
{
    ASSERT_EQ(flow->GetMatchState(), MATCH_STATE_WALKON);
    Status().walkOnStage = 2;
    Frames();
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_ENTRANCE);
    EXPECT_EQ(camera->GetEntranceShot(), 3);
    // The steps go from stage 2 back to 1 and then on to 3 and 4, so the shot comes from the
    // stage's value and not from counting changes. Stage 1 gives shot 1, and from stage 2 on the
    // shot is one higher than the stage.
    struct Step {
        int stage, shot;
    } steps[] = {{1, 1}, {3, 4}, {4, 5}};
    for (const Step& step : steps) {
        Status().walkOnStage = step.stage;
        Frames();
        EXPECT_EQ(camera->GetEntranceShot(), step.shot) << step.stage;
    }
}

TEST_F(ClientFlowTest, TheEndOfAPeriodHandsOverOnTheNinetiethTick)
{
    struct Case {
        int period;
        int cameraMode;
        int stateAfter;
    } cases[] = {
        {PERIOD_FIRST_HALF, CAMERAMODE_HALFTIME, MATCH_STATE_HANDOVER},
        // The match is over: the host ends it.
        {PERIOD_SECOND_HALF, CAMERAMODE_ENDMATCH, MATCH_STATE_PERIODEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // Passing through open play makes the period's end a new change in each case, so the
        // ninety ticks are counted afresh. The period is set before the end is reported.
        Host(MPM3_STATE_PLAYING, MATCH_STATE_OPENPLAY);
        Status().period = c.period;
        Host(MPM3_STATE_HALFEND, MATCH_STATE_PERIODEND);
        // After 89 ticks nothing has moved. The ninetieth switches the camera in both cases, but
        // only the first half goes on to the hand-over by itself.
        Frames(89);
        EXPECT_EQ(flow->GetMatchState(), MATCH_STATE_PERIODEND);
        EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_GAME);
        Frames();
        EXPECT_EQ(camera->GetCameraMode(), c.cameraMode);
        EXPECT_EQ(flow->GetMatchState(), c.stateAfter);
    }
}

TEST_F(ClientFlowTest, AShootOutResultFromTheHostShowsItsCaptionOnce)
{
    Status().period = PERIOD_SHOOTOUT;
    Status().shootOutKickIndex = 3;
    Host(MPM3_STATE_PENALTY, MATCH_STATE_PENALTY);
    // The cast is unchecked and relies on the penalty state just entered by the line above. The
    // assertion after it catches a missing state object, not one of another class.
    auto* penalty = static_cast<CMPM3State_Penalty*>(mp->GetCurMPState());
    ASSERT_NE(penalty, nullptr);
    Frames();
    EXPECT_EQ(Status().commentId, 5);
    // The result is a flag on the state object. The next tick turns it into caption 21 in place of
    // 5 and clears it, which is what keeps the caption from being shown again on later ticks.
    penalty->SetShootScoreGot();
    Frames();
    EXPECT_EQ(Status().commentId, 21);
    EXPECT_FALSE(penalty->IsShootScoreGot());
}

TEST_F(ClientFlowTest, ThePenaltyTakersOwnDeviceLooksAlongTheKick)
{
    // Kicker 1 is the AID the fixture gave this device, so the first two cases get the set-piece
    // view. With kicker 0 the caption still becomes 17, but the camera stays in the game view.
    struct Case {
        int kicker;
        int ballX;
        int mode;
        int angle;
    } cases[] = {{1, 124000, CAMERAMODE_PLACEMENT, 0x4000}, {1, -124000, CAMERAMODE_PLACEMENT, 0xC000}, {0, 124000, CAMERAMODE_GAME, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ballX);
        Host(MPM3_STATE_PLAYING, MATCH_STATE_OPENPLAY);
        Status().penaltyInputId[0] = c.kicker;
        Status().penaltyInputId[1] = -1;
        Host(MPM3_STATE_PENALTY, MATCH_STATE_PENALTY);
        world.Ball()->m_Position = M3DXVector3(c.ballX, 0, 0);
        // One tick runs in the opening placement step before the positioning step is set, so the
        // flow sees the step change and plays the cues that belong to it.
        Frames();
        Status().placementState = PLACEMENT_STATE_POSITIONING;
        Frames();
        EXPECT_EQ(Status().commentId, 17);
        EXPECT_EQ(camera->GetCameraMode(), c.mode);
        if (c.mode == CAMERAMODE_PLACEMENT) {
            EXPECT_EQ(camera->GetVariant(), 2);
        }
    }
}

TEST_F(ClientFlowTest, ASetPieceFramesThisSidesTakerAndTheFreeKickCircle)
{
    // In order: the circle belongs to free kicks only, and stays up once shown.
    struct Case {
        int state;
        int takerSide;
        int mode;
        int variant;
        bool circle;
    } cases[] = {
        {MATCH_STATE_CORNERKICK, 1, CAMERAMODE_PLACEMENT, 1, false},
        {MATCH_STATE_FREEKICK, 0, CAMERAMODE_GAME, 0, true},
        {MATCH_STATE_FREEKICK, 1, CAMERAMODE_PLACEMENT, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.takerSide);
        // Open play with a tick of its own separates the cases. Two free kicks follow each other
        // in the table, and without it the second would not count as a new phase.
        Host(MPM3_STATE_PLAYING, MATCH_STATE_OPENPLAY);
        Frames();
        Host(MPM3_STATE_PLACEMENT, c.state, c.takerSide);
        // The taker is set after the report and before the first tick. The set-piece view depends
        // on his side: a taker of side 1 is framed on this device, while one of side 0 leaves the
        // game view up.
        Status().pRestartTaker = Team(c.takerSide)->GetPlayer(7);
        world.Ball()->m_Position = M3DXVector3(40000 + c.state, 0, 20000 + c.takerSide);
        Frames();
        Status().placementState = PLACEMENT_STATE_POSITIONING;
        Frames();
        EXPECT_EQ(camera->GetCameraMode(), c.mode);
        if (c.mode == CAMERAMODE_PLACEMENT) {
            EXPECT_EQ(camera->GetVariant(), c.variant);
        }
        EXPECT_EQ(world.ai->GetAnimationManager()->IsFreeKickCircleOn(), c.circle);
    }
}

TEST_F(ClientFlowTest, AFreeKickAfterARedCardSendsTheOffenderOff)
{
    // Side 0 commits the foul and side 1 takes the kick. The offender is found through the team's
    // card index together with the red card recorded for that same index.
    CTeam* offenders = Team(0);
    offenders->m_iCardPlayerIndex = 5;
    offenders->SetRedCard(5);
    Host(MPM3_STATE_PLACEMENT, MATCH_STATE_FREEKICK, 1);
    Frames();
    // The red card alone does not remove him. He is still on during the opening step and goes off
    // with the positioning step, and his neighbour at index 4 checks that only the carded player
    // is affected.
    EXPECT_NE(offenders->GetPlayer(5)->m_iControlMode, CONTROL_MODE_OFF);
    Status().placementState = PLACEMENT_STATE_POSITIONING;
    Frames();
    EXPECT_EQ(offenders->GetPlayer(5)->m_iControlMode, CONTROL_MODE_OFF);
    EXPECT_NE(offenders->GetPlayer(4)->m_iControlMode, CONTROL_MODE_OFF);
}

TEST_F(ClientFlowTest, TheCardSceneCallsTheRefereeAndThenTheReplay)
{
    Team(1)->m_iCardPlayerIndex = 6;
    Host(MPM3_STATE_CARD, MATCH_STATE_CARD, 0);
    // The caption is written after the report, so entering the card state cannot replace the value
    // this test wants in place when the referee acts.
    Status().commentId = 12;
    Frames();
    EXPECT_FALSE(flow->CanRenderReferee());
    Status().placementState = PLACEMENT_STATE_REFEREEACTION;
    Frames();
    EXPECT_TRUE(flow->CanRenderReferee());
    EXPECT_EQ(world.ai->GetAnimationManager()->GetRefereeCardType(), 0) << "a red card";
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_CARD);
    Status().placementState = PLACEMENT_STATE_SCENEOVER;
    Frames();
    EXPECT_FALSE(flow->CanRenderReferee());
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_REPLAY);
    // Replay view 9 is the one that frames the carded player.
    EXPECT_EQ(camera->GetReplayView(), 9);
}

TEST_F(ClientFlowTest, TheThrowInCameraTakesThisSidesThrowerAtTheLine)
{
    Host(MPM3_STATE_PLAYING, MATCH_STATE_OPENPLAY);
    Frames();
    Host(MPM3_STATE_PLACEMENT, MATCH_STATE_THROWIN, 1);
    CPlayer* thrower = Team(1)->GetPlayer(3);
    Status().pRestartTaker = thrower;
    // Match positions are sixteen times the render units of the camera, where the touchline lies
    // at 5376. A z of 80000 is 5000 there, short of the line, and 87000 is about 5437, just over
    // it.
    thrower->m_Status.position = M3DXVector3(20000, 0, 80000);
    Frames();
    Status().placementState = PLACEMENT_STATE_POSITIONING;
    Frames();
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_GAME) << "not at the line yet";
    thrower->m_Status.position = M3DXVector3(20000, 0, 87000);
    Frames(2);
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_THROWIN);
    // The depth is taken once the throw-in view is up. The thrower then moves 1000 along the line,
    // and the view must follow him without a second push, or the single pop at the restart would
    // not lead back to the game view.
    const int depth = camera->GetStackDepth();
    thrower->m_Status.position = M3DXVector3(21000, 0, 87000);
    Frames();
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_THROWIN);
    EXPECT_EQ(camera->GetStackDepth(), depth) << "a move re-frames him without stacking views";
    Status().placementState = PLACEMENT_STATE_RESTART;
    Frames();
    EXPECT_EQ(camera->GetCameraMode(), CAMERAMODE_GAME);
}

TEST_F(ClientFlowTest, TheHandOverTakesEveryPlayerOffThePitch)
{
    Host(MPM3_STATE_RESULT, MATCH_STATE_HANDOVER);
    Frames();
    // A single tick in the hand-over is enough for all eleven players of both sides, the host's
    // side included.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(Team(side)->GetPlayer(i)->m_iControlMode, CONTROL_MODE_OFF) << side << " " << i;
}

TEST_F(ClientFlowTest, AnOnlineLobbyMatchSendsThisSidesResult)
{
    // The session is local to this test, but the manager lives until TearDown. That is why the
    // lobby match is taken off the manager again at the end, before the session goes.
    COnlineSession session;
    session.OpenService();
    COnlineState* online = &session.OnlineState();
    online->m_nMatchState = 2;
    CProfileManager* profile = online->GetProfileManager();
    ASSERT_NE(profile, nullptr);
    mp->SetLobbyMatch(online);
    // The goals have to be in place before the hand-over is reported, because the result is worked
    // out on that change; no tick is run before it is checked.
    Team(0)->m_iGoals = 1;
    Team(1)->m_iGoals = 3;
    Host(MPM3_STATE_RESULT, MATCH_STATE_HANDOVER);
    // The rating change of a 3-1 win between equal ratings; a 1-3 loss would give -12.
    EXPECT_EQ(flow->m_iOnlineResult, 12) << "this device plays side 1";
    mp->SetLobbyMatch(nullptr);
}

} // namespace
