// Flight models: each kick kind from fixed positions lands where and when its formulas say. The
// golden values were computed once from the formulas (the pass, shot, lob and roll-on cases also by
// an independent transcription of them) and are kept here with the inputs that produce them.

#include "BallFixture.h"

#include "match/Input.h"

#include <memory>

namespace {

// Whole-number triple that lets the case tables write an expected position as a plain brace list.
struct V3 {
    int x, y, z;
};

// Exact comparison with no tolerance. The checks are non-fatal and made per axis, so one failure
// still reports the other two coordinates.
void ExpectAt(const V3& want, const M3DXVector3& got)
{
    EXPECT_EQ(want.x, got.x);
    EXPECT_EQ(want.y, got.y);
    EXPECT_EQ(want.z, got.z);
}

class FlightTest : public BallFixture {};

} // namespace

TEST_F(FlightTest, EachKickKindFliesAsItsModelSays)
{
    // The six values in p go to Kick unchanged and mean different things to different kinds.
    // destFrame equals frames - 1 while a flight stays on the pitch. The first shot leaves it, so
    // its destination is frame 7 at x 135045, the last one short of the goal line at 135168, while
    // its frames run on to x 296482.
    struct Case {
        const char* name;
        int weather;
        int x, z;
        FOOTBALLSTATE kind;
        int p[6];
        int frames, targetFrame;
        V3 target;
        int destFrame;
        V3 dest, frame5, last;
        // A full turn is 65536: the rows give 16384 for a kick along +x, 32768 along +z and 49152
        // along -x.
        int heading;
    } cases[] = {
        {"dribble", 0, 0, 0, FOOTBALLSTATE_DRIBBLE, {3000, 0, 0, 600, 0, 0}, 18, 17, {7155, 0, 0}, 17, {7155, 0, 0}, {4005, 0, 0}, {7155, 0, 0}, 16384},
        {"pass", 0, 0, 0, FOOTBALLSTATE_PASS, {30000, 8000, 0, 0, 0, 0}, 126, 5, {11447, 0, 3052}, 125, {52897, 0, 14103}, {11447, 0, 3052}, {52897, 0, 14103}, 19103},
        {"pass wet", 1, 0, 0, FOOTBALLSTATE_PASS, {30000, 8000, 0, 0, 0, 0}, 96, 5, {11447, 0, 3052}, 95, {41992, 0, 11195}, {11447, 0, 3052}, {41992, 0, 11195}, 19103},
        {"pass hard", 2, 0, 0, FOOTBALLSTATE_PASS2, {30000, 8000, 0, 0, 0, 0}, 145, 5, {11447, 0, 3052}, 144, {59356, 0, 15825}, {11447, 0, 3052}, {59356, 0, 15825}, 19103},
        {"through", 0, 0, 0, FOOTBALLSTATE_THROUGHPASS, {30000, 10000, 0, 5, 0, 0}, 128, 24, {30432, 0, 10144}, 127, {51659, 0, 17219}, {7599, 221, 2533}, {51659, 0, 17219}, 19740},
        {"shot", 0, 100000, 5000, FOOTBALLSTATE_SHOOT, {1, -3000, 60, 5, 20, 0}, 157, 22, {194401, 0, -16221}, 7, {135045, 3684, -2932}, {126475, 3207, -999}, {296482, 0, -37729}, 14052},
        {"shot curl", 0, 100000, 5000, FOOTBALLSTATE_SHOOT, {1, -3000, 30, 0, 0, -80}, 120, 1, {105414, 0, 3526}, 18, {135030, 0, -5019}, {114102, 0, 1005}, {163349, 0, -12508}, 14052},
        {"lob", 0, 100000, 0, FOOTBALLSTATE_LOBSHOOT, {1, 0, 20, 0, 0, 0}, 165, 22, {135540, 0, 0}, 21, {134408, 541, 0}, {109864, 5020, 0}, {183301, 0, 0}, 16384},
        {"long pass", 0, 0, 0, FOOTBALLSTATE_LONGPASS, {60000, 20000, 0, 10, 10, 0}, 104, 28, {58120, 0, 19690}, 103, {91871, 0, 19580}, {9579, 5691, 4693}, {91871, 0, 19580}, 19740},
        {"long ball", 2, 0, 0, FOOTBALLSTATE_LONGBALL, {-50000, 0, 2000, 0, 0, 0}, 96, 30, {-48623, 0, 0}, 95, {-66340, 0, 0}, {-7847, 5803, 0}, {-66340, 0, 0}, 49152},
        {"cross", 0, 100000, 70000, FOOTBALLSTATE_CROSS, {120000, 0, 1000, 0, 0, 0}, 103, 29, {118378, 0, 5675}, 102, {128040, 0, -28121}, {103033, 5922, 59381}, {128040, 0, -28121}, 2903},
        {"deflection", 0, 0, 0, FOOTBALLSTATE_REFLECT, {20000, 0, 800, 0, 0, 0}, 16, 15, {7220, 0, 0}, 15, {7220, 0, 0}, {4515, 0, 0}, {7220, 0, 0}, 16384},
        {"deflection arriving", 0, 0, 0, FOOTBALLSTATE_REFLECT, {20000, 0, 800, 300, 0, 0}, 43, 42, {21197, 0, 0}, 42, {21197, 0, 0}, {4895, 0, 0}, {21197, 0, 0}, 16384},
        {"deflection in 7 frames", 0, 0, 0, FOOTBALLSTATE_REFLECT, {0, 10000, 0, 0, 7, 0}, 34, 33, {0, 0, 28592}, 33, {0, 0, 28592}, {0, 0, 9146}, {0, 0, 28592}, 32768},
        {"lofted deflection", 0, 0, 0, FOOTBALLSTATE_REFLECT_OVERHEAD, {20000, 0, 0, 0, 4000, 0}, 146, 145, {69922, 0, 0}, 145, {69922, 0, 0}, {8538, 2712, 0}, {69922, 0, 0}, 16384},
    };
    // The through pass's receiver runs at 400.
    Player(0, 5)->m_Status.speed = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole flight is already in the buffer when Kick returns, so the weather has to be
        // set before it. The same pass runs 126 frames in weather 0, 96 in weather 1.
        device->m_NewMatchInfo.weather = c.weather;
        ball->ResetStatus();
        Kick(M3DXVector3(c.x, 0, c.z), c.kind, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
        const _FootBallPositionBuffer& b = ball->m_Buffer;
        EXPECT_EQ(c.kind, ball->m_eState);
        EXPECT_EQ(c.frames, b.frameCount);
        EXPECT_EQ(c.targetFrame, ball->m_iTargetFrame);
        ExpectAt(c.target, ball->m_TargetPoint);
        EXPECT_EQ(c.destFrame, ball->m_iDestFrame);
        ExpectAt(c.dest, ball->m_DestPoint);
        // Frame 5 pins the early shape of the flight. A new case needs at least six frames for
        // this read to mean anything; the shortest here has 16.
        ExpectAt(c.frame5, b.pos[5]);
        ExpectAt(c.last, b.pos[b.frameCount - 1]);
        EXPECT_EQ(c.heading, ball->m_iHeading);
    }
}

TEST_F(FlightTest, FlightsStartOneStepFromTheBallExceptCurvesAndThroughPasses)
{
    // All rows fly towards +x from x 10000, so comparing x alone tells whether frame 0 is the
    // ball's own position or already one step on. For the shot and the lob the leading 1 gives the
    // +x end.
    struct Case {
        FOOTBALLSTATE kind;
        int p[6];
        bool startsAtBall;
    } cases[] = {
        {FOOTBALLSTATE_DRIBBLE, {30000, 0, 0, 600, 0, 0}, false},
        {FOOTBALLSTATE_PASS, {30000, 0, 0, 0, 0, 0}, false},
        {FOOTBALLSTATE_SHOOT, {1, 0, 50, 0, 0, 0}, false},
        {FOOTBALLSTATE_LOBSHOOT, {1, 0, 50, 0, 0, 0}, false},
        {FOOTBALLSTATE_REFLECT, {20000, 0, 0, 0, 0, 0}, false},
        {FOOTBALLSTATE_REFLECT_OVERHEAD, {20000, 0, 0, 0, 3000, 0}, false},
        {FOOTBALLSTATE_LONGPASS, {60000, 0, 0, 0, 0, 0}, true},
        {FOOTBALLSTATE_THROUGHPASS, {30000, 0, 0, 4, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Kick(M3DXVector3(10000, 0, 0), c.kind, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
        // Both sides are booleans, so a row marked false fails if its flight does begin at the
        // ball.
        EXPECT_EQ(c.startsAtBall, ball->m_Buffer.pos[0].x == 10000);
        EXPECT_GT(ball->m_Buffer.pos[ball->m_Buffer.frameCount - 1].x, 10000);
    }
}

TEST_F(FlightTest, RollOnAfterAReboundUsesTheWeathersConstants)
{
    // The fall itself doesn't depend on the weather: every row is at height 1980 in frame 5 and
    // lands in frame 9. Only the horizontal travel and the length of the flight differ.
    struct Case {
        int weather;
        int frames, target;
        V3 target3, frame5, last;
    } cases[] = {
        {0, 72, 9, {11034, 0, 2757}, {6343, 1980, 1585}, {29749, 0, 7435}},
        {1, 56, 9, {8223, 0, 2055}, {4781, 1980, 1195}, {17632, 0, 4406}},
        {2, 74, 9, {9908, 0, 2476}, {5717, 1980, 1429}, {26691, 0, 6671}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather);
        device->m_NewMatchInfo.weather = c.weather;
        ball->ResetStatus();
        // A target still ahead lets the rebound's first landing become the new target.
        ball->m_iTargetFrame = 30;
        // The velocity's z is a quarter of its x, and the expected points keep that ratio to
        // within rounding, for example 29749 and 7435 at the end of the first row.
        M3DXVector3 from(0, 3000, 0), vel(2000, 0, 500);
        ball->SetBallOutTo_Reflect_Hit(&from, &vel);
        EXPECT_EQ(FOOTBALLSTATE_REFLECT, ball->m_eState);
        EXPECT_EQ(1, ball->m_iRebound);
        EXPECT_EQ(c.frames, ball->m_Buffer.frameCount);
        EXPECT_EQ(c.target, ball->m_iTargetFrame);
        ExpectAt(c.target3, ball->m_TargetPoint);
        ExpectAt(c.frame5, ball->m_Buffer.pos[5]);
        ExpectAt(c.last, ball->m_Buffer.pos[c.frames - 1]);
        // The hit only stores the flight. The ball still shows the point of contact until the next
        // tick, unlike a long pass, which is shown at frame 1 at once.
        ExpectAt({0, 3000, 0}, ball->m_Position);
    }
}

TEST_F(FlightTest, BounceKeepsTheWeathersShareOfTheDownwardSpeed)
{
    // Share of the downward speed kept, in sixteenths. The ball meets the ground at 816, so
    // weather 0 keeps 816 * 14 / 16 = 714 and the first frame after landing is 714 - 201 = 513
    // high. The other two give 309 and 411.
    struct Case {
        int weather, sixteenths;
    } cases[] = {{0, 14}, {1, 10}, {2, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather);
        device->m_NewMatchInfo.weather = c.weather;
        // The sideways speed is needed here: without it the flight would end on the landing frame
        // and there would be no bounce to measure.
        M3DXVector3 from(0, 3000, 0), vel(2000, 0, 0);
        ball->SetBallOutTo_Reflect_Hit(&from, &vel);
        // Free fall from rest under gravity 102: the speed at which it meets the ground.
        int h = 3000, v = 0, landing = 0;
        // The height drops before the speed grows, so step 1 stays at 3000. Then come 2898, 2694,
        // 2388, 1980, 1470, 858 and 144; step 9 would reach -672, which gives landing = 9 and v =
        // 816.
        while (true) {
            ++landing;
            h -= v;
            if (h < 0)
                break;
            v += 102;
        }
        const _FootBallPositionBuffer& b = ball->m_Buffer;
        // The stored height is held at 0 instead of the -672 the sum reaches. Fatal, because the
        // bounce check below makes sense only if this really is the landing frame.
        ASSERT_EQ(0, b.pos[landing].y);
        ASSERT_GT(b.pos[landing - 1].y, 0);
        // It leaves the ground with the kept share, less one step of rising gravity (201).
        EXPECT_EQ(((v * c.sixteenths) >> 4) - 201, b.pos[landing + 1].y);
    }
}

TEST_F(FlightTest, BounceWithoutHorizontalSpeedStopsTheBall)
{
    M3DXVector3 from(5000, 3000, 0);
    // A null velocity is accepted and acts as no sideways speed, so the ball drops straight down
    // and x stays 5000.
    ball->SetBallOutTo_Reflect_Hit(&from, nullptr);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    const M3DXVector3& last = b.pos[b.frameCount - 1];
    EXPECT_EQ(0, last.y);
    EXPECT_EQ(5000, last.x);
    EXPECT_GT(b.pos[b.frameCount - 2].y, 0) << "the flight ends on the landing frame";
}

TEST_F(FlightTest, LongPassHandsOverToARollWithItsOwnGravityAndTarget)
{
    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_LONGPASS, 60000, 0);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    // Number of steps in the curve, not of points: the curve fills frames 0 to n, and the roll
    // begins at n + 1.
    int n = b.bezier.m_iCount;
    EXPECT_EQ(0, b.pos[0].x);
    EXPECT_EQ(60000, b.pos[n].x) << "the curve ends on the target";
    EXPECT_EQ(0, b.pos[n].y);
    // The roll takes over the curve's last step as its speed, so the ball doesn't jerk where the
    // two meet.
    ExpectAt({b.pos[n].x - b.pos[n - 1].x, b.pos[n].y - b.pos[n - 1].y, b.pos[n].z - b.pos[n - 1].z}, b.handOverVelocity);
    // The target is the frame after the last one above 2500.
    int t = ball->m_iTargetFrame;
    EXPECT_LE(b.pos[t].y, 2500);
    EXPECT_GT(b.pos[t - 1].y, 2500);
    // The target point is put on the ground even though the ball may still be up to 2500 high in
    // that frame.
    EXPECT_EQ(0, ball->m_TargetPoint.y);
    // The ball is shown at frame 1 at once, a whole step spent towards frame 2.
    ExpectAt({b.pos[1].x, b.pos[1].y, b.pos[1].z}, ball->m_Position);
    EXPECT_EQ(50, b.subStep);
    EXPECT_GT(b.frameCount, n + 1);
}

TEST_F(FlightTest, KeeperLongThrowFliesTwoThirdsOfTheTime)
{
    // The same throw is first made as an ordinary kick, to give the number of curve steps to
    // compare with.
    Kick(M3DXVector3(-120000, 0, 0), FOOTBALLSTATE_LONGPASS, -40000, 0);
    int kicked = ball->m_Buffer.bezier.m_iCount;
    CPlayer* keeper = Player(0, 0);
    // The behavior and the last kicker must both be in place before the second kick, since the
    // length of the curve is settled during it.
    keeper->m_Status.behavior = PLAYER_BEHAVIOR_GK_THROW_BALL_M;
    Status().pLastKicker = keeper;
    Kick(M3DXVector3(-120000, 0, 0), FOOTBALLSTATE_LONGPASS, -40000, 0);
    int thrown = ball->m_Buffer.bezier.m_iCount;
    // One step either way is allowed for rounding. If the kick took 40 steps, 80 / 3 gives 26 and
    // the throw may take 25 to 27.
    EXPECT_NEAR(kicked * 2 / 3, thrown, 1);
}

TEST_F(FlightTest, ComputerReaimsACurlingShotThatWouldCrossTheLineWide)
{
    CPlayer* shooter = Player(0, 9);
    // Ties the ball to this player, whose controller, or lack of one, is the only thing that
    // changes between the two shots below.
    LastTouch(shooter);
    // A lofted shot curling away past the far post (a ground shot loses its curl at once); z
    // where the flight crosses the goal line.
    auto crossingZ = [&]() {
        Kick(M3DXVector3(110000, 0, 0), FOOTBALLSTATE_SHOOT, 1, 6000, 30, 10, 0, 80);
        const _FootBallPositionBuffer& b = ball->m_Buffer;
        // Finds the first frame on or past the goal line at x 135168. The shot starts at 110000,
        // so frame 0 can't be it.
        for (int i = 1; i < b.frameCount; ++i)
            if (b.pos[i].x >= 135168)
                return b.pos[i].z;
        return -1;
    };
    // Taken before the player gets a controller, so this is the computer's shot.
    int computerZ = crossingZ();
    std::unique_ptr<CInput> input(new CInput(world->ai->GetInputManager(), 0, 0, 0, 0));
    shooter->m_pInput = input.get();
    int humanZ = crossingZ();
    // The input is freed when the test body ends, so the player must let go of it first or he
    // would keep a dangling pointer.
    shooter->m_pInput = nullptr;
    // The human's shot goes where it was struck; the computer bends it back towards the goal.
    EXPECT_GT(humanZ, 10240);
    EXPECT_LT(computerZ, humanZ - 2000);
}

TEST_F(FlightTest, DestinationIsTheLastFrameInsideThePitch)
{
    // Aimed at z 100000, past the side limit of 86016, so the flight has frames on both sides of
    // the line.
    Kick(M3DXVector3(0, 0, 80000), FOOTBALLSTATE_PASS, 0, 100000);
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    int d = ball->m_iDestFrame;
    // Fatal because d indexes the buffer next. With no destination it would be -1.
    ASSERT_GT(d, 0);
    EXPECT_LE(b.pos[d].z, 86016);
    EXPECT_GT(b.pos[d + 1].z, 86016);
    ExpectAt({b.pos[d].x, b.pos[d].y, b.pos[d].z}, ball->m_DestPoint);
}

TEST_F(FlightTest, KickAtTheBallsOwnPositionLeavesItWhereItIs)
{
    // A pass or deflection aimed at the ball itself has no distance to divide by.
    for (FOOTBALLSTATE kind : {FOOTBALLSTATE_PASS, FOOTBALLSTATE_PASS2, FOOTBALLSTATE_REFLECT}) {
        SCOPED_TRACE(kind);
        // Start and aim are the same point, 2000, -3000, so the distance is zero.
        Kick(M3DXVector3(2000, 0, -3000), kind, 2000, -3000);
        EXPECT_EQ(1, ball->m_Buffer.frameCount);
        ExpectAt({2000, 0, -3000}, ball->m_Buffer.pos[0]);
        Tick();
        ExpectAt({2000, 0, -3000}, ball->m_Position);
        EXPECT_EQ(FOOTBALLSTATE_NONE, ball->m_eState) << "a one-frame flight ends on the next tick";
    }
}

TEST_F(FlightTest, KindWithoutAFlightModelLeavesTheBallLying)
{
    // Gives the ball a live flight first, so the checks below show that the unknown kind also
    // discards the old one.
    Kick(M3DXVector3(0, 0, 0), FOOTBALLSTATE_PASS, 30000, 0);
    ball->SetBallOutTo(static_cast<FOOTBALLSTATE>(9), 50000, 0);
    EXPECT_EQ(FOOTBALLSTATE_NONE, ball->m_eState);
    EXPECT_EQ(0, ball->m_Buffer.frameCount);
    M3DXVector3 before = ball->m_Position;
    Tick();
    ExpectAt({before.x, before.y, before.z}, ball->m_Position);
}

TEST(Bezier3D, EndsAreExactAndTheCurveRunsBetweenThem)
{
    // The points are symmetric about x 20000: the x values pair up to 40000 and the heights read
    // the same both ways. The mirror checks below rely on this.
    M3DXVector3 cp[4] = {M3DXVector3(0, 0, 0), M3DXVector3(10000, 9000, 0), M3DXVector3(30000, 9000, 0), M3DXVector3(40000, 0, 0)};
    for (int count : {1, 2, 7, 20}) {
        SCOPED_TRACE(count);
        CBezier3D curve;
        curve.InitializeBezier(cp, count);
        M3DXVector3 frames[300];
        // The result is the index of the last point written. The curve starts at index 5 and has
        // count steps, so it fills count + 1 entries, 5 to 5 + count.
        ASSERT_EQ(5 + count, curve.ComputeBezierPoints(frames, 5, 300));
        EXPECT_EQ(cp[0], frames[5]);
        EXPECT_EQ(cp[3], frames[5 + count]);
        for (int k = 1; k <= count; ++k) {
            EXPECT_GT(frames[5 + k].x, frames[5 + k - 1].x);
            // Evaluated from both ends: mirrored control points give a mirrored curve.
            EXPECT_NEAR(40000, frames[5 + k].x + frames[5 + count - k].x, 200);
            EXPECT_NEAR(frames[5 + k].y, frames[5 + count - k].y, 100);
        }
        // With a single step there are only the two ends, both on the ground. From two steps on
        // there is a middle, about 6750 high at its peak, or some 6610 at step 3 of 7.
        if (count >= 2) {
            EXPECT_GT(frames[5 + count / 2].y, 6000);
        }
    }
}

TEST(Bezier3D, CurveThatWouldReachTheLimitWritesNothing)
{
    M3DXVector3 cp[4] = {M3DXVector3(0, 0, 0), M3DXVector3(1, 1, 1), M3DXVector3(2, 2, 2), M3DXVector3(3, 3, 3)};
    CBezier3D curve;
    // 300 steps from index 0 would need index 300, one past the array, so the call returns 0. With
    // 299 the last index is 299 and the curve just fits.
    curve.InitializeBezier(cp, 300);
    M3DXVector3 frames[300];
    // A marker that differs from the curve's first point, so even a single early write would show.
    frames[0] = M3DXVector3(7, 7, 7);
    EXPECT_EQ(0, curve.ComputeBezierPoints(frames, 0, 300));
    EXPECT_EQ(M3DXVector3(7, 7, 7), frames[0]);
    curve.InitializeBezier(cp, 299);
    EXPECT_EQ(299, curve.ComputeBezierPoints(frames, 0, 300));
}
