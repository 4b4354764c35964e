// The ball's state: the tick, holding, kicking rules and the queries the players plan with.

#include "BallFixture.h"

#include "engine/m3d/M3DXMatrix.h"
#include "match/VectorHelper.h"
#include "match/Input.h"

#include <memory>

namespace {

class BallTest : public BallFixture {};

// The frame the ball was at and the position it showed after each tick.
struct Track {
    int frame;
    M3DXVector3 position;
};

} // namespace

// The sub-step counts fiftieths of a frame. At 33 a tick it runs 33, 66, 49, 82, 65, 48, and each
// time it reaches 50 the frame moves on and 50 is taken off, which gives the frames 0, 1, 1, 2, 3,
// 3.
TEST_F(BallTest, TickAdvancesByTheTickTimeOffset)
{
    struct Case {
        int tick;
        int frames[6];
    } cases[] = {
        {50, {1, 2, 3, 4, 5, 6}},
        // Two frames every three ticks; the sub-step carries the rest.
        {33, {0, 1, 1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        // The 50 row has to come first, as nothing in the loop switches the step back. The
        // assertion below catches a wrong order.
        if (c.tick == 33)
            UseFirstSecondStep();
        ASSERT_EQ(c.tick, ball->GetTickTimeOffset());
        Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 40000, 0);
        const _FootBallPositionBuffer& b = ball->m_Buffer;
        // These copy the ball's frame and sub-step from before each tick, because a tick shows the
        // old place first and then advances.
        int frame = 0, sub = 0;
        for (int t = 0; t < 6; ++t) {
            Tick();
            // The ball shows the blend of its frame and the next by the sub-step it had.
            M3DXVector3 f0 = b.pos[frame], f1 = b.pos[frame + 1];
            // With a sub-step of 33 the shown x is 17 parts of this frame and 33 of the next,
            // divided by 50 in whole numbers.
            EXPECT_EQ((f0.x * (50 - sub) + f1.x * sub) / 50, ball->m_Position.x) << "tick " << t;
            EXPECT_EQ(c.frames[t], b.currentFrame) << "tick " << t;
            frame = b.currentFrame;
            sub = b.subStep;
        }
    }
}

TEST_F(BallTest, FlightEndsWhenItsFramesAreUsedUp)
{
    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_REFLECT, 10000, 0, 300);
    // The count and the last position are copied now, because the end of the flight sets the frame
    // count back to 0.
    int frames = ball->m_Buffer.frameCount;
    M3DXVector3 last = ball->m_Buffer.pos[frames - 1];
    int ticks = 0;
    // The cap of 400 keeps the loop from running forever if the flight never ends.
    while (ball->IsBallMoving() && ticks < 400) {
        Tick();
        ++ticks;
    }
    // The first tick shows frame 0, so a flight of N frames needs N ticks to show its last one,
    // and that same tick ends it.
    EXPECT_EQ(frames, ticks);
    EXPECT_EQ(last, ball->m_Position);
    EXPECT_EQ(M3DXVector3(), ball->m_Velocity);
    EXPECT_EQ(-1, ball->m_iDestFrame);
    EXPECT_EQ(0, ball->m_Buffer.frameCount);
    Tick();
    EXPECT_EQ(last, ball->m_Position) << "a ball at rest stays";
}

TEST_F(BallTest, ShotAndLongPassBecomeGroundPassesAtTheirTarget)
{
    for (FOOTBALLSTATE kind : {FOOTBALLSTATE_SHOOT, FOOTBALLSTATE_LONGPASS}) {
        SCOPED_TRACE(kind);
        if (kind == FOOTBALLSTATE_SHOOT)
            Kick(M3DXVector3(0, 0, 0), kind, 1, 0, 60, 30);
        else
            Kick(M3DXVector3(0, 0, 0), kind, 60000, 0);
        int target = ball->m_iTargetFrame;
        // Makes sure the loop below really runs, so that the kind is seen to hold before it
        // changes.
        ASSERT_GT(target, 2);
        while (ball->m_Buffer.currentFrame < target) {
            EXPECT_EQ(kind, ball->m_eState);
            Tick();
        }
        // Reaching the target frame doesn't change the kind; the tick that starts from it does.
        Tick();
        EXPECT_EQ(FOOTBALLSTATE_PASS, ball->m_eState);
    }
}

TEST_F(BallTest, SpinFollowsTheFlightOnlyWhileTheBallMoves)
{
    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 40000, 0);
    Tick(3);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    // The spin is read after the tick has moved on: at 50 ticks exactly the entry of the new frame.
    EXPECT_EQ(b.spin[b.currentFrame].angle, ball->m_iSpinAngle);
    // The drawn position is the match position shifted right by four, in order x, y, z. A z of 500
    // is drawn at 31.
    EXPECT_EQ(ball->m_Position.x >> 4, ball->m_RenderPosition[0]);
    int spin = ball->m_iSpinAngle;
    // Putting the ball down ends the flight, so the two ticks after it have no spin entry to
    // follow and the angle stays at its last value.
    ball->PutDownFootball(500, 500);
    Tick(2);
    EXPECT_EQ(spin, ball->m_iSpinAngle);
    EXPECT_EQ(500 >> 4, ball->m_RenderPosition[2]);
}

TEST_F(BallTest, KickOfASetPieceRestartsOpenPlay)
{
    // A set piece turns into open play only if its placement has got as far as allowing the kick:
    // positioning and restart do, the referee's action doesn't. A period that has ended stays
    // ended even in the restart placement.
    struct Case {
        int matchState, placement;
        bool restarts;
    } cases[] = {
        {MATCH_STATE_THROWIN, PLACEMENT_STATE_POSITIONING, true},
        {MATCH_STATE_CORNERKICK, PLACEMENT_STATE_RESTART, true},
        {MATCH_STATE_FREEKICK, PLACEMENT_STATE_REFEREEACTION, false},
        {MATCH_STATE_PERIODEND, PLACEMENT_STATE_RESTART, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchState);
        Status().matchState = c.matchState;
        Status().placementState = c.placement;
        Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 20000, 0);
        EXPECT_EQ(c.restarts ? MATCH_STATE_OPENPLAY : c.matchState, Status().matchState);
    }
}

TEST_F(BallTest, EveryKickAndPutDownCountsAndKeepsItsParameters)
{
    int before = ball->m_iKickCounter;
    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_REFLECT, 9000, -4000, 500, 100, 0, 0);
    // The fixture's Kick first puts the ball down at the start point and then kicks it, and each
    // of the two counts once.
    EXPECT_EQ(before + 2, ball->m_iKickCounter);
    int p1, p2, p3, p4;
    ball->GetLastParam(&p1, &p2, &p3, &p4);
    EXPECT_EQ(9000, p1);
    EXPECT_EQ(-4000, p2);
    EXPECT_EQ(500, p3);
    EXPECT_EQ(100, p4);
    // Null is accepted for parameters the caller doesn't want.
    ball->GetLastParam(&p1, &p2, nullptr, nullptr);
    ball->ResetStatus();
    EXPECT_EQ(0, ball->m_iKickCounter);
    EXPECT_FALSE(ball->IsBallMoving());
}

TEST_F(BallTest, FirstKickOfATrainingExerciseMovesItOn)
{
    // Sets up the training exercises. States 3 and 11 each move on by one at a kick, while 5 stays
    // where it is.
    device->m_NewMatchInfo.aiType = 5;
    struct Case {
        int from, to;
    } cases[] = {{3, 4}, {11, 12}, {5, 5}};
    for (const Case& c : cases) {
        device->SetTrainingState(c.from);
        Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 20000, 0);
        EXPECT_EQ(c.to, device->GetTrainingState());
    }
}

// ---- holding ----

TEST_F(BallTest, HeldBallFollowsTheHoldersHand)
{
    CPlayer* keeper = Player(1, 0);
    keeper->m_Status.position = M3DXVector3(100000, 0, 3000);
    // A quarter turn, which faces +x.
    keeper->m_Status.facing = 0x4000;
    keeper->m_Status.behavior = PLAYER_BEHAVIOR_GK_STAND_WITH_BALL;
    Status().pBallOwner = keeper;
    ball->SetCapture(keeper);
    EXPECT_EQ(keeper, ball->GetCapture());
    EXPECT_EQ(1, ball->m_iHeld);
    Tick();
    M3DXVector3 hand;
    ASSERT_TRUE(keeper->GetGKHandPosByBehavior(&hand, PLAYER_BEHAVIOR_GK_STAND_WITH_BALL, 0, 1));
    MtxFx44 turn;
    // The matrix turns the opposite way to the facing angle, so the angle is taken from 65535:
    // 65535 - 16384 = 49151. Using the facing directly would put the hand behind the keeper.
    M3DXMatrix_DefRotateY(65535 - 0x4000, &turn);
    M3DXMatrix_TransformVector(&turn, &hand, &hand);
    EXPECT_EQ(keeper->m_Status.position + hand, ball->m_Position);
    EXPECT_GT(ball->m_Position.x, 100000) << "in front of a keeper facing +x";
    EXPECT_EQ(M3DXVector3(), ball->m_Velocity);

    // A keeper standing behind his line never carries the ball over it.
    keeper->m_Status.position = M3DXVector3(135100, 0, 0);
    Tick();
    // The ball is stopped at 135068, 100 short of the goal line at 135168, though the keeper
    // himself is at 135100.
    EXPECT_EQ(135068, ball->m_Position.x);
}

// The _M behaviors share their numbers with the plain ones and differ in the sign of x.
TEST_F(BallTest, MirroredHandTablesNegateTheSide)
{
    CPlayer* keeper = Player(0, 0);
    M3DXVector3 left, right;
    // The last argument tells how to read the frame: 1 takes it as a table row, 0 as game time.
    // Game-time frame 2 becomes 2 * 3 / 2 = 3, which is why it gives the same row as this call.
    ASSERT_TRUE(keeper->GetGKHandPosByBehavior(&left, PLAYER_BEHAVIOR_GK_RUSH_OUT_M, 3, 1));
    ASSERT_TRUE(keeper->GetGKHandPosByBehavior(&right, PLAYER_BEHAVIOR_GK_RUSH_OUT, 3, 1));
    EXPECT_EQ(M3DXVector3(-1080, 1748, -2400), left);
    EXPECT_EQ(M3DXVector3(1080, 1748, -2400), right);
    // Game-time frames are scaled by 3/2; frames past the table hold its last row.
    ASSERT_TRUE(keeper->GetGKHandPosByBehavior(&left, PLAYER_BEHAVIOR_GK_RUSH_OUT_M, 2, 0));
    EXPECT_EQ(M3DXVector3(-1080, 1748, -2400), left);
    ASSERT_TRUE(keeper->GetGKHandPosByBehavior(&left, PLAYER_BEHAVIOR_GK_RUSH_OUT_M, 500, 1));
    EXPECT_EQ(M3DXVector3(-2180, -252, 120), left);
    // A behavior that holds no ball returns false and also clears the output, so a caller never
    // keeps an old hand position.
    EXPECT_FALSE(keeper->GetGKHandPosByBehavior(&left, PLAYER_BEHAVIOR_GK_GUARD, 0, 1));
    EXPECT_EQ(M3DXVector3(), left);
    EXPECT_FALSE(keeper->GetGKHandPosByBehavior(&left, PLAYER_BEHAVIOR_NONE, 0, 1));
}

TEST_F(BallTest, HolderWhoseActionHoldsNoBallDropsIt)
{
    CPlayer* keeper = Player(0, 0);
    keeper->m_Status.position = M3DXVector3(-120000, 0, 0);
    // Direction 4 is +x, so the ball is let go towards -120000 + 6000 = -114000.
    keeper->m_Status.direction = 4;
    // This behavior has no hand frames, so the next tick finds nowhere to hold the ball and
    // releases it as a deflection.
    keeper->m_Status.behavior = PLAYER_BEHAVIOR_GK_SAVE_WARD_M;
    Status().pBallOwner = keeper;
    ball->SetCapture(keeper);
    Tick();
    EXPECT_EQ(nullptr, ball->GetCapture());
    EXPECT_EQ(0, ball->m_iHeld);
    EXPECT_EQ(FOOTBALLSTATE_REFLECT, ball->m_eState);
    int p1, p2;
    ball->GetLastParam(&p1, &p2, nullptr, nullptr);
    EXPECT_EQ(-114000, p1) << "6000 ahead along his facing";
    EXPECT_EQ(0, p2);
}

TEST_F(BallTest, OnlyTheOwnerMayKickAHeldBall)
{
    CPlayer* keeper = Player(0, 0);
    keeper->m_Status.behavior = PLAYER_BEHAVIOR_GK_STAND_WITH_BALL;
    Status().pBallOwner = keeper;
    ball->SetCapture(keeper);
    int kicks = ball->m_iKickCounter;
    // Giving the ball to an opponent while the keeper holds it makes the next kick one by someone
    // other than the holder.
    Status().pBallOwner = Player(1, 9);
    ball->SetBallOutTo(FOOTBALLSTATE_PASS, 20000, 0);
    EXPECT_EQ(FOOTBALLSTATE_NONE, ball->m_eState);
    EXPECT_EQ(keeper, ball->GetCapture());
    EXPECT_EQ(kicks, ball->m_iKickCounter);
    EXPECT_EQ(keeper, Status().pBallOwner) << "holding makes the holder the owner again";

    // The same call now works, because the refused kick gave the ball back to the keeper. It also
    // ends the hold.
    ball->SetBallOutTo(FOOTBALLSTATE_PASS, 20000, 0);
    EXPECT_EQ(FOOTBALLSTATE_PASS, ball->m_eState);
    EXPECT_EQ(nullptr, ball->GetCapture());
}

TEST_F(BallTest, KeeperCatchMakesTheOpposingHumansWait)
{
    // A controller of this device (kind 0).
    std::unique_ptr<CInput> owned(new CInput(world->ai->GetInputManager(), 0, 0, 0, 0));
    CInput* input = owned.get();
    // Humans lose their player only if the holder is a keeper and the participation mode is 0. The
    // second and third rows each break one of these conditions.
    struct Case {
        int participation;
        bool keeper;
        bool released;
    } cases[] = {{0, true, true}, {1, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.participation << " " << c.keeper);
        device->m_NewMatchInfo.participationMode = c.participation;
        CPlayer* human = Player(0, 7);
        CPlayer* teammate = Player(1, 4);
        // Nobody may be given a controller while a keeper holds the ball.
        Status().pBallOwner = nullptr;
        human->SetInputHandle(input);
        teammate->SetInputHandle(input);
        CPlayer* holder = Player(1, c.keeper ? 0 : 6);
        // The capture does the work: it makes the holder the owner, takes the controller from the
        // opposing human and hands his player to the computer.
        ball->SetCapture(holder);
        EXPECT_EQ(c.released, human->m_pInput == nullptr);
        EXPECT_EQ(c.released ? CONTROL_MODE_COMPUTER : CONTROL_MODE_HUMAN, human->m_iControlMode);
        EXPECT_EQ(input, teammate->m_pInput) << "his own side keeps its humans";
        EXPECT_EQ(holder, Status().pBallOwner);
        // Ends the hold so the next row can start with a free ball.
        ball->ReleaseCapture();
    }
}

// ---- queries ----

TEST_F(BallTest, FuturePositionsReadTheStoredFlight)
{
    M3DXVector3 out;
    ball->PutDownFootball(1234, 5678);
    ball->GetFutureFramePos(10, &out);
    EXPECT_EQ(M3DXVector3(1234, 0, 5678), out) << "no flight: where it lies";
    // The float version blends two frames, while the whole-number one reads a single frame. With
    // no flight both give the resting place.
    ball->GetFutureFramePos(2.5f, &out);
    EXPECT_EQ(M3DXVector3(1234, 0, 5678), out);

    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 40000, 0);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    ball->GetFutureFramePos(4, &out);
    EXPECT_EQ(b.pos[4], out);
    ball->GetFutureFramePos(4.5f, &out);
    // Half a frame counts as 25 of the 50 parts, so 4.5 is the even mix of frames 4 and 5.
    EXPECT_EQ((b.pos[4].x * 25 + b.pos[5].x * 25) / 50, out.x);
    ball->GetFutureFramePos(1000, &out);
    EXPECT_EQ(b.pos[b.frameCount - 1], out) << "beyond the end: the last frame";
    ball->GetFutureFramePos(1000.0f, &out);
    EXPECT_EQ(b.pos[b.frameCount - 1], out);
    // Three ticks bring the ball to frame 3, so asking two ahead reads frame 5.
    Tick(3);
    ball->GetFutureFramePos(2, &out);
    EXPECT_EQ(b.pos[5], out) << "counted from the current frame";
}

TEST_F(BallTest, TargetDestinationAndStartMarks)
{
    M3DXVector3 out;
    // A marker value: without a flight the target query leaves it as it is, while the destination
    // query sets it to 0.
    int frame = 77;
    ball->PutDownFootball(100, 200);
    ball->GetBallTargetPosition(&out, &frame);
    EXPECT_EQ(M3DXVector3(100, 0, 200), out);
    EXPECT_EQ(77, frame) << "no flight leaves the frame alone";
    ball->GetBallCurrentDest(&out, &frame);
    EXPECT_EQ(0, frame);
    // A ball without a flight counts as having arrived, so code that waits for arrival doesn't
    // hang on a resting ball.
    EXPECT_TRUE(ball->IsBallArriveTarget());
    EXPECT_TRUE(ball->IsBallArriveOutToParam());
    ball->GetBallMovingToward(&out);
    EXPECT_EQ(M3DXVector3(), out);

    Kick(M3DXVector3(1000, 0, 0), FOOTBALLSTATE_SHOOT, 1, 0, 60, 30);
    ball->GetBallTargetPosition(&out, &frame);
    EXPECT_EQ(ball->m_iTargetFrame, frame);
    EXPECT_EQ(ball->m_TargetPoint, out);
    EXPECT_FALSE(ball->IsBallArriveTarget());
    ball->GetBallCurrentDest(&out, nullptr);
    EXPECT_EQ(ball->m_DestPoint, out);
    ball->GetBallStartPosition(&out);
    EXPECT_EQ(ball->m_Buffer.pos[0], out);
    ball->GetBallMovingToward(&out);
    // The vector runs from frame 0 to the target, not from where the ball is now.
    EXPECT_EQ(ball->m_TargetPoint - ball->m_Buffer.pos[0], out);
    // The shot flies high: the last frame above 5000 before its landing.
    ASSERT_TRUE(ball->GetBallInfoByHeight(5000, &out, &frame));
    EXPECT_GT(out.y, 5000);
    EXPECT_LE(ball->m_Buffer.pos[frame + 1].y, 5000);
    // False if no frame of the flight is above the given height.
    EXPECT_FALSE(ball->GetBallInfoByHeight(50000, &out, &frame));
}

TEST_F(BallTest, OutToFrameIsWhereTheFlightRunsPastTheKickPoint)
{
    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 20000, 0);
    int i = ball->m_iOutToFrame;
    ASSERT_GT(i, 0);
    // A pass runs on beyond the point it was aimed at. The mark is the first frame strictly past
    // it, so the one before is still at or short of 20000.
    EXPECT_GT(ball->m_Buffer.pos[i].x, 20000);
    EXPECT_LE(ball->m_Buffer.pos[i - 1].x, 20000);
    EXPECT_FALSE(ball->IsBallArriveOutToParam());
}

TEST_F(BallTest, FrameByPositionSearchesAheadOrOnlyBehind)
{
    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 40000, 0);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    // Halfway between two frames, so the answer has to name a segment: its start, 10, while it is
    // still ahead, and its end, 11, once it has been passed.
    int x = (b.pos[10].x + b.pos[11].x) / 2;
    EXPECT_EQ(10, ball->GetBallFrameByPositionShadow(x, 0));
    Tick(20);
    // Already passed: only frames up to the current one are searched (segment end reported).
    EXPECT_EQ(11, ball->GetBallFrameByPositionShadow(x, 0));
    EXPECT_EQ(b.frameCount - 1, ball->GetBallFrameByPositionShadow(500000, 0)) << "never reached: the last frame";
    ball->PutDownFootball(0, 0);
    EXPECT_EQ(0, ball->GetBallFrameByPositionShadow(x, 0));
}

TEST_F(BallTest, FrameWhereTheTrackCrossesALineAcross)
{
    Kick(M3DXVector3(0, 0, -20000), FOOTBALLSTATE_PASS, 0, 20000);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    // This version takes only a z and finds the frame just before the track crosses that line.
    int k = ball->GetBallFrameByPositionShadowInCross(0);
    EXPECT_LE(b.pos[k].z, 0);
    EXPECT_GE(b.pos[k + 1].z, 0);
    EXPECT_EQ(0, ball->GetBallFrameByPositionShadowInCross(-30000)) << "behind the start";
    EXPECT_EQ(b.frameCount - 1, ball->GetBallFrameByPositionShadowInCross(80000));
}

TEST_F(BallTest, ArrivalAtAnEdgeOfThePitch)
{
    _FOOTBALL_FramePosInfo info;
    Kick(M3DXVector3(100000, 0, 0), FOOTBALLSTATE_SHOOT, 1, 0, 50, 0);
    // Side 0 is the +x end. The limit of 500000 is far off the pitch and is lowered to the goal
    // line at 135168.
    ball->GetArriveEdgeInfo(0, 500000, &info);
    // Fatal, because a miss is reported as -1 and the frame is used as an index below.
    ASSERT_GT(info.frame, 0);
    EXPECT_GE(info.position.x, 135168) << "the limit is capped at the goal line";
    EXPECT_LT(ball->m_Buffer.pos[info.frame - 1].x, 135168);
    EXPECT_EQ(ball->m_Buffer.pos[info.frame], info.position);
    ball->GetArriveEdgeInfo(1, 120000, &info);
    EXPECT_EQ(-1, info.frame) << "going the other way";
    // The shot started at 100000, so the line at 90000 is never crossed on the way to +x.
    ball->GetArriveEdgeInfo(0, 90000, &info);
    EXPECT_EQ(-1, info.frame) << "already beyond";
    ball->PutDownFootball(0, 0);
    ball->GetArriveEdgeInfo(0, 90000, &info);
    EXPECT_EQ(-1, info.frame);
}

TEST_F(BallTest, KickTeamIsTheOtherSideOfTheLastPlayerOnTheBall)
{
    EXPECT_EQ(Team(0), ball->GetKickTeam()) << "nobody yet";
    Status().pPrevBallOwner = Player(0, 3);
    EXPECT_EQ(Team(1), ball->GetKickTeam());
    // The present owner outranks the previous one: player 3 of side 0 is still stored as previous
    // owner, but the answer follows side 1.
    Status().pBallOwner = Player(1, 3);
    EXPECT_EQ(Team(0), ball->GetKickTeam());
}

// End 0 covers x from 92160 up to but not including 136192, and z from -50432 up to but not
// including 50432. End 1 lies on the -x side, where -92161 is inside and -92160 is not.
TEST_F(BallTest, PenaltyAreasOfBothEnds)
{
    struct Case {
        int x, z, end;
        int inside;
    } cases[] = {
        {92160, 0, 0, 1}, {92159, 0, 0, 0}, {136191, 0, 0, 1}, {136192, 0, 0, 0}, {100000, 50431, 0, 1},
        {100000, 50432, 0, 0}, {100000, -50432, 0, 1}, {-92161, 0, 1, 1}, {-92160, 0, 1, 0}, {100000, 0, 1, 0},
    };
    for (const Case& c : cases) {
        ball->PutDownFootball(c.x, c.z);
        EXPECT_EQ(c.inside, ball->IsBallInForbiddenZone(c.end)) << c.x << ", " << c.z << " end " << c.end;
    }
}

TEST(FootBallCaptureInfo, BehavioursThatHoldNoBallHaveNoHandFrames)
{
    // The table starts at kCaptureInfoFirstBehavior, so that value is taken off before indexing. A
    // null frame list marks a behavior that can't hold the ball.
    for (int b : {PLAYER_BEHAVIOR_GK_GUARD, PLAYER_BEHAVIOR_GK_SAVE_WARD_M, PLAYER_BEHAVIOR_GK_SAVE_WARD,
                  PLAYER_BEHAVIOR_GK_SAVE_DOWN_M, PLAYER_BEHAVIOR_GK_SAVE_DOWN})
        EXPECT_EQ(nullptr, k_starrCaptureInfo[b - kCaptureInfoFirstBehavior].pFrames) << b;
}
