// The match camera: its mode stack, the play views (broadcast presets, kick-off zoom, set piece,
// throw-in), the receiver search, the view matrix, the shot choices and the scripted shots of
// the ceremonies and replays.
#include "CameraWorld.h"

#include "link/net/MultiPlayerManager3.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gvtest::CameraMatchWorld;

// The result is in whole units, so checks of computed eye positions allow a few units for
// rounding.
int Distance(const M3DXVector3& a, const M3DXVector3& b) { return (a - b).Length(); }

// Both vectors are copied once, so an argument such as a getter call is not evaluated again for
// each axis. The tolerance holds for each axis separately, not for the distance between the
// points. The do-while wrapper makes the macro one statement, usable in a loop or branch without
// braces.
#define EXPECT_NEAR_VEC(actual, expected, tolerance)                                                                   \
    do {                                                                                                               \
        const M3DXVector3 a_ = (actual), e_ = (expected);                                                              \
        EXPECT_NEAR(a_.x, e_.x, tolerance);                                                                            \
        EXPECT_NEAR(a_.y, e_.y, tolerance);                                                                            \
        EXPECT_NEAR(a_.z, e_.z, tolerance);                                                                            \
    } while (0)

// A new normal match in open play with the camera's stack back to the game view.
class CameraTest : public ::testing::Test {
protected:
    // The camera is cleared after the kick-off, because the kick-off itself pushes the zoom onto
    // the stack. Both ball owners are cleared too: either of them would make the look-at drift
    // sideways, and the exact positions the tests expect would no longer hold.
    void SetUp() override
    {
        world.NewNormalMatch();
        world.KickOff();
        cam = world.camera;
        cam->ResetStatus();
        cam->ResetCameraModeStack(1);
        S().pBallOwner = S().pPrevBallOwner = nullptr;
    }
    _TeamShareStatus& S() { return world.Status(); }
    CPlayer* Player(int side, int index) { return world.Team(side)->GetPlayer(index); }
    // The ball lying at a render position.
    void BallAt(int x, int y, int z)
    {
        // Match positions are sixteen times the render positions, so both sets are written to
        // agree, whichever of them a view reads. The height is set separately because putting the
        // ball down takes only x and z.
        CFootBall* ball = world.Ball();
        ball->PutDownFootball(x * 16, z * 16);
        ball->m_Position.y = y * 16;
        ball->m_RenderPosition[0] = x;
        ball->m_RenderPosition[1] = y;
        ball->m_RenderPosition[2] = z;
    }
    static void PlayerAt(CPlayer* p, int x, int z)
    {
        // As with the ball, the match position and the displayed one are set together. The shots
        // of a player are checked against the displayed one, which would otherwise still hold the
        // old place.
        M3DXVector3 at(x * 16, 0, z * 16);
        p->SetPosition(&at);
        p->m_Animation.renderPosition[0] = x;
        p->m_Animation.renderPosition[1] = 0;
        p->m_Animation.renderPosition[2] = z;
    }
    void Frames(int n)
    {
        // Only the camera advances. Players and ball stay where the test put them, so any movement
        // seen over these frames is the camera's own.
        for (int i = 0; i < n; ++i)
            cam->UpdateCamera();
    }
    // A seed after which the camera's own generator gives a first draw of Random(n) that passes.
    unsigned SeedFor(int n, const std::function<bool(int)>& wanted)
    {
        // The search has already used up the first draw when it returns, so the caller must seed
        // again with the result before entering a shot. If no seed from 1 to 999 fits, the failure
        // is recorded and the test carries on with seed 1.
        for (unsigned seed = 1; seed < 1000; ++seed) {
            cam->SeedRandom(seed);
            if (wanted(cam->Random(n)))
                return seed;
        }
        ADD_FAILURE() << "no seed";
        return 1;
    }

    CameraMatchWorld world;
    CGVCamera* cam = nullptr;
};

// ---- the mode stack ----

TEST_F(CameraTest, StackPushesAndPopsBackToTheGameView)
{
    // The set-up leaves the game view, mode 1, as the only entry. Pushing 6 and 11 gives depth 3,
    // and the pops uncover 6, then 1, then an empty stack that still shows mode 1. A push onto the
    // empty stack gives depth 1, so the game view is then no longer stored below it.
    struct Step {
        char op;  // p push, o pop, r reset
        int mode;
        int wantMode, wantDepth;
    } steps[] = {
        {'p', 6, 6, 2},  {'p', 11, 11, 3}, {'o', 0, 6, 2}, {'o', 0, 1, 1}, {'o', 0, 1, 0},
        // Popping an empty stack keeps it empty and shows the game view.
        {'o', 0, 1, 0},  {'p', 7, 7, 1},   {'o', 0, 1, 0}, {'p', 8, 8, 1}, {'p', 9, 9, 2},
        {'r', 0, 1, 1},
    };
    // The reset is called with 5, yet the last step expects mode 1 at depth 1: the argument does
    // not choose the view.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.op) + std::to_string(s.mode));
        if (s.op == 'p')
            cam->PushCameraMode(s.mode);
        else if (s.op == 'o')
            cam->PopCameraMode();
        else
            cam->ResetCameraModeStack(5);
        EXPECT_EQ(cam->GetCameraMode(), s.wantMode);
        EXPECT_EQ(cam->GetStackDepth(), s.wantDepth);
    }
    // A reset clears every entry.
    for (int i = 1; i < CGVCamera::kStackDepth; ++i)
        EXPECT_EQ(cam->GetStackEntry(i), 0) << i;
}

TEST_F(CameraTest, FullStackStaysBoundedAndSaysSo)
{
    // One entry is there already, so one push less than the capacity fills the stack. The modes
    // alternate because asking for the current mode again changes nothing.
    for (int i = 1; i < CGVCamera::kStackDepth; ++i)
        cam->PushCameraMode(i % 2 ? 6 : 7);
    ASSERT_EQ(cam->GetStackDepth(), CGVCamera::kStackDepth);
    ::testing::internal::CaptureStderr();
    // This is the push beyond the capacity. Standard error is captured around this call only, so
    // the message found must come from it.
    cam->PushCameraMode(11);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[CGVCamera]"), std::string::npos) << said;
    EXPECT_NE(said.find("full"), std::string::npos) << said;
    // The requested view shows in place of the top; nothing is written past the stack.
    EXPECT_EQ(cam->GetStackDepth(), CGVCamera::kStackDepth);
    EXPECT_EQ(cam->GetCameraMode(), 11);
    EXPECT_EQ(cam->GetStackEntry(CGVCamera::kStackDepth - 1), 11);
    // The extra view took the place of the top entry, so the pop goes to the entry below it. The
    // view that was on top before the overflow does not come back.
    cam->PopCameraMode();
    EXPECT_EQ(cam->GetCameraMode(), cam->GetStackEntry(CGVCamera::kStackDepth - 2));
    EXPECT_EQ(cam->GetStackDepth(), CGVCamera::kStackDepth - 1);
}

TEST_F(CameraTest, FrameCounterRestartsOnASwitchButSurvivesAReplayOfTheZoom)
{
    cam->PushCameraMode(6);
    Frames(5);
    const int frames = cam->GetFrameCounter();
    ASSERT_GT(frames, 0);
    // The current mode again changes nothing.
    cam->SetCameraMode(6);
    EXPECT_EQ(cam->GetFrameCounter(), frames);
    cam->SetCameraMode(7);
    // The switch itself counts as the first frame of the new mode, so the counter reads 1 before
    // any update has run.
    EXPECT_EQ(cam->GetFrameCounter(), 1);
    cam->ResetCameraModeStack(1);

    // A replay in the middle of the kick-off zoom, then the zoom resumes where it was.
    cam->PushCameraMode(3);
    Frames(10);
    const int zoom = cam->GetFrameCounter();
    const int distance = cam->GetDistance();
    // Opening the replay must leave the counter alone, as it is the zoom's only record of how far
    // it got. The twenty replay frames that follow must not add to it either.
    cam->PushCameraMode(11);
    EXPECT_EQ(cam->GetFrameCounter(), zoom);
    EXPECT_EQ(cam->GetReplayView(), 0);
    Frames(20);
    cam->PopCameraMode();
    EXPECT_EQ(cam->GetCameraMode(), 3);
    // No update has run since the pop, yet the distance has grown: the pop already draws the next
    // frame of the zoom.
    EXPECT_GT(cam->GetDistance(), distance);
    int more = 0;
    while (cam->GetCameraMode() == 3 && more < 100) {
        cam->UpdateCamera();
        ++more;
    }
    // The 1 is the frame drawn by the pop. With the counter at 11 after ten frames, the pop makes
    // it 12 and 28 more updates bring it to 40, where the zoom ends. The limit of 100 in the loop
    // only stops a zoom that never finishes.
    EXPECT_EQ(zoom + 1 + more, 40);
}

// ---- play views ----

TEST_F(CameraTest, KickOffZoomPullsBackToTheGameViewOfEachPreset)
{
    // Each preset starts and ends its zoom at its own distance. The first two pull back by 2600
    // and the last by 3200, all in the same number of frames.
    struct Case {
        int preset, first, last;
    } cases[] = {{0, 1600, 4200}, {1, 600, 3200}, {2, 1900, 5100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        cam->SetCameraPlayMode(c.preset);
        BallAt(0, 0, 0);
        // The match flow's kick-off: the stack reset, then the zoom pushed.
        world.Flow()->SetMatchState(MATCH_STATE_KICKOFF, world.Team(0), 0, 0);
        ASSERT_EQ(cam->GetCameraMode(), 3);
        EXPECT_EQ(cam->GetStackDepth(), 2);
        EXPECT_EQ(cam->GetDistance(), c.first);
        EXPECT_NEAR(Distance(cam->GetEye(), cam->GetLookAt()), c.first, 2);
        int frames = 0;
        int last = cam->GetDistance();
        while (cam->GetCameraMode() == 3 && frames < 100) {
            cam->UpdateCamera();
            ++frames;
            EXPECT_GE(cam->GetDistance(), last);
            last = cam->GetDistance();
        }
        // Entering the zoom already counts as one of its forty frames, so 39 updates finish it.
        // The last of them also pops the zoom, and the distance must not drop at that handover to
        // the game view.
        EXPECT_EQ(frames, 39);
        EXPECT_EQ(cam->GetCameraMode(), 1);
        EXPECT_EQ(cam->GetStackDepth(), 1);
        EXPECT_EQ(cam->GetDistance(), c.last);
        // Looking at the ball, which the kick-off pool puts beside the centre spot.
        EXPECT_EQ(cam->GetLookAt().x, world.Ball()->m_Position.x / 16);
        EXPECT_EQ(cam->GetLookAt().z, world.Ball()->m_Position.z / 16);
        // Back to open play, so that the next preset's kick-off is again a change of state and
        // pushes a zoom of its own.
        world.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    }
}

TEST_F(CameraTest, GameViewKeepsWithinThePresetWhereverTheBallGoes)
{
    struct Preset {
        int preset, limitX, minZ, maxZ;
    } presets[] = {{0, 7800, -3200, 4200}, {1, 8200, -3500, 4500}, {2, 7800, -3000, 4000}};
    // The outer points lie beyond the limits of all three presets: an x of 9000 against at most
    // 8200, and a z of 6000 against at most 4500. The centre checks that the same bounds and eye
    // direction hold with nothing to limit.
    const int corners[][2] = {{9000, 6000}, {-9000, -6000}, {9000, -6000}, {-9000, 6000}, {0, 0}};
    for (const Preset& p : presets) {
        cam->SetCameraPlayMode(p.preset);
        for (auto c : corners) {
            SCOPED_TRACE(std::to_string(p.preset) + " " + std::to_string(c[0]) + "," + std::to_string(c[1]));
            BallAt(c[0], 0, c[1]);
            // The side on the ball looks ahead towards the goal beside the ball.
            S().pBallOwner = Player(c[0] > 0 ? 0 : 1, 5);
            // The view eases towards its goal, so it gets 300 frames to settle. The x limit must
            // hold on every frame on the way; z is checked only at the end.
            for (int i = 0; i < 300; ++i) {
                cam->UpdateCamera();
                ASSERT_LE(std::abs(cam->GetLookAt().x), p.limitX);
            }
            const M3DXVector3 look = cam->GetLookAt();
            EXPECT_GE(look.z, p.minZ);
            EXPECT_LE(look.z, p.maxZ);
            // Above the play on the +z side, looking across the pitch.
            const M3DXVector3 off = cam->GetEye() - look;
            EXPECT_EQ(off.x, 0);
            EXPECT_GT(off.z, 0);
            EXPECT_GT(off.y, 0);
        }
    }
    // A damaged setting falls back to the first preset.
    cam->SetCameraPlayMode(7);
    // Both a number above the last preset and a negative one must end up as preset 0, since the
    // value selects a set of view limits and distances.
    EXPECT_EQ(cam->GetCameraPlayMode(), 0);
    cam->SetCameraPlayMode(-1);
    EXPECT_EQ(cam->GetCameraPlayMode(), 0);
}

TEST_F(CameraTest, LongBallIsLedThenCaughtUp)
{
    CFootBall* ball = world.Ball();
    struct Case {
        // The full lead of 10000 holds for the first half of the flight and then shrinks evenly to
        // nothing at the target frame. With 60 frames the half is 30: at frame 45, 15 of 30 are
        // left, giving 5000, and at frame 59 one of 30 gives 333. A target frame of 1 halves to 0
        // in whole numbers, so there is no half to divide by.
        int kind, frame, targetFrame, lead;
    } cases[] = {
        {FOOTBALLSTATE_LONGPASS, 0, 60, 10000}, {FOOTBALLSTATE_LONGPASS, 29, 60, 10000},
        {FOOTBALLSTATE_CROSS, 30, 60, 10000},   {FOOTBALLSTATE_LONGBALL, 45, 60, 5000},
        {FOOTBALLSTATE_LONGPASS, 59, 60, 333},
        // At the target, and for other kicks, the camera follows the ball itself.
        {FOOTBALLSTATE_LONGPASS, 60, 60, 0},    {FOOTBALLSTATE_PASS, 10, 60, 0},
        // A flight too short to halve has nothing to lead.
        {FOOTBALLSTATE_LONGPASS, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " frame " + std::to_string(c.frame));
        BallAt(1000, 50, 500);
        ball->m_eState = FOOTBALLSTATE(c.kind);
        ball->m_Buffer.pos[0] = M3DXVector3(0, 0, 8000);
        ball->m_TargetPoint = M3DXVector3(60000, 0, 8000);
        ball->m_iTargetFrame = c.targetFrame;
        ball->m_Buffer.currentFrame = c.frame;
        cam->UpdateCamera();
        // The lead is added in match units before the division by 16: 16000 and 10000 give 1625,
        // and 16000 and 333 give 1020. The ball's height of 50 does not reach the focus, and z
        // stays at 500 because the flight starts and ends at the same z.
        EXPECT_EQ(cam->GetFocus().x, (16000 + c.lead) / 16);
        EXPECT_EQ(cam->GetFocus().y, 0);
        EXPECT_EQ(cam->GetFocus().z, 500);
    }
}

TEST_F(CameraTest, LookAheadFollowsTheSideOnTheBall)
{
    BallAt(0, 0, 0);
    struct Step {
        // The steps build on each other, at 20 units a frame up to 400 either way. Five frames
        // give 100, and thirty more would give 700 but stop at 400. Ten frames for the other side
        // bring it back to 200, and forty more end at the opposite limit of -400.
        CPlayer* owner;
        CPlayer* last;
        int frames, shift;
    } steps[] = {
        {Player(0, 5), nullptr, 5, 100},   {Player(0, 5), nullptr, 30, 400},
        // The last owner counts while nobody has the ball.
        {nullptr, Player(1, 2), 10, 200},  {nullptr, Player(1, 2), 40, -400},
        // With neither the shift goes back at once.
        {nullptr, nullptr, 1, 0},
    };
    for (const Step& s : steps) {
        S().pBallOwner = s.owner;
        S().pPrevBallOwner = s.last;
        Frames(s.frames);
        EXPECT_EQ(cam->GetShift(), s.shift);
        EXPECT_EQ(cam->GetLookAt().x, cam->GetSmoothedFocus().x + s.shift);
    }
    // At a kick-off the shift is dropped.
    S().pBallOwner = Player(0, 5);
    // From 0, twenty frames at 20 units bring the shift to its full 400, so the single update in
    // the kick-off's positioning step has to drop all of it at once and not ease it back.
    Frames(20);
    S().matchState = MATCH_STATE_KICKOFF;
    S().placementState = PLACEMENT_STATE_POSITIONING;
    cam->UpdateCamera();
    EXPECT_EQ(cam->GetShift(), 0);
}

TEST_F(CameraTest, ViewMatrixLooksFromTheEyeAtTheLookAt)
{
    // A set-piece view aimed along +x from (1000, 450, -200) with the eye 2200 behind.
    int aim = 16384;
    cam->SetPlacementMode(M3DXVector3(16000, 0, -3200), &aim, 0);
    ASSERT_EQ(cam->GetLookAt(), M3DXVector3(1000, 450, -200));
    EXPECT_NEAR_VEC(cam->GetEye(), M3DXVector3(-1200, 450, -200), 2);
    // The eye and look-at are kept in render units, and these two getters give them in match
    // units: the look-at height of 450 becomes 7200.
    EXPECT_EQ(cam->GetEyePos(), cam->GetEye() * 16);
    EXPECT_EQ(cam->GetLookAtPos(), M3DXVector3(16000, 7200, -3200));

    const MtxFx44 view = cam->GetViewMatrix();
    // In view space the eye is the origin and the camera looks along -z, so the look-at, 2200 in
    // front of it, lands at z -2200. The few units of tolerance cover the rounding of the
    // fixed-point matrix.
    struct Case {
        M3DXVector3 world, seen;
    } cases[] = {
        {cam->GetEye(), M3DXVector3(0, 0, 0)},
        {M3DXVector3(1000, 450, -200), M3DXVector3(0, 0, -2200)},
        // Right of the line of sight is +z, up is +y.
        {M3DXVector3(1000, 450, -100), M3DXVector3(100, 0, -2200)},
        {M3DXVector3(1000, 550, -200), M3DXVector3(0, 100, -2200)},
    };
    for (const Case& c : cases) {
        M3DXVector3 seen;
        M3DXMatrix_TransformVector(&view, &c.world, &seen);
        EXPECT_NEAR_VEC(seen, c.seen, 3);
    }
}

TEST_F(CameraTest, SetPieceViewStandsBehindTheTakerAndTurnsWithHisAim)
{
    // The raise is the look-at's height over the ground, the distance is how far the eye stands
    // behind it, and the eye raise lifts the eye above the look-at. Only variant 1 looks down on
    // the taker; the other two look level.
    struct Case {
        int variant, raise, distance, eyeRaise;
    } cases[] = {{0, 450, 2200, 0}, {1, 500, 2700, 400}, {2, 300, 1800, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        cam->ResetCameraModeStack(1);
        int aim = 16384;
        // The spot is put on the ground.
        cam->SetPlacementMode(M3DXVector3(-32000, 900, 8000), &aim, c.variant);
        EXPECT_EQ(cam->GetCameraMode(), 4);
        EXPECT_EQ(cam->GetStackDepth(), 2);
        const M3DXVector3 look(-2000, c.raise, 500);
        EXPECT_EQ(cam->GetLookAt(), look);
        // For variant 0 the look-at x of -2000 less the distance of 2200 puts the eye at -4200.
        // The spot's own height of 900 must not show up in either point.
        EXPECT_NEAR_VEC(cam->GetEye(), look - M3DXVector3(c.distance, -c.eyeRaise, 0), 2);
        // He turns to aim along -z: the camera follows next frame, the look-at stays.
        aim = 0;
        cam->UpdateCamera();
        EXPECT_EQ(cam->GetLookAt(), look);
        EXPECT_NEAR_VEC(cam->GetEye(), look + M3DXVector3(0, c.eyeRaise, c.distance), 2);
        // The receiver search starts from the look-at on the ground along the view.
        cam->BeginNewSort();
        // The origin drops the look-at's raise, so the search runs along the ground. The direction
        // has length 4096, which stands for 1 in this fixed-point format.
        EXPECT_EQ(cam->GetNearByPlayerSort()->GetOrigin(), M3DXVector3(-2000, 0, 500));
        EXPECT_NEAR_VEC(cam->GetNearByPlayerSort()->GetDirection(), M3DXVector3(0, 0, -4096), 2);
        // A replay in between, then the taker is framed again.
        BallAt(3000, 0, -3000);
        cam->PushCameraMode(11);
        cam->UpdateCamera();
        cam->PopCameraMode();
        EXPECT_EQ(cam->GetCameraMode(), 4);
        EXPECT_EQ(cam->GetLookAt(), look);
        // The kick pops the view.
        cam->PopCameraMode();
        EXPECT_EQ(cam->GetCameraMode(), 1);
    }
}

TEST_F(CameraTest, ThrowInViewStandsBehindTheThrower)
{
    CPlayer* thrower = Player(1, 3);
    PlayerAt(thrower, -1250, 5376);
    // The back column is the way from the look-at to the eye, 1100 against the thrower's facing.
    // Facing 0 looks along -z, so the eye stands on the +z side; a quarter turn looks along +x and
    // puts it on the -x side.
    struct Case {
        int facing;
        M3DXVector3 back;
    } cases[] = {{0, M3DXVector3(0, 0, 1100)}, {16384, M3DXVector3(-1100, 0, 0)}, {-16384, M3DXVector3(1100, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        thrower->m_Animation.facing = int16_t(c.facing);
        cam->ResetCameraModeStack(1);
        cam->SetThrowInMode(thrower);
        EXPECT_EQ(cam->GetCameraMode(), 5);
        const M3DXVector3 look(-1250, 270, 5376);
        EXPECT_EQ(cam->GetLookAt(), look);
        EXPECT_NEAR_VEC(cam->GetEye(), look + c.back, 2);
        // The view turns with the thrower's displayed facing.
        thrower->m_Animation.facing = int16_t(c.facing + 32768);
        cam->UpdateCamera();
        EXPECT_NEAR_VEC(cam->GetEye(), look - c.back, 2);
    }
}

// ---- receiver search ----

TEST(NearByPlayerSort, PicksTheTeamMateNearestTheLineOfSight)
{
    // What counts is the angle to the line of sight, here +x. Place 4 at 300 dead ahead beats
    // place 9, which is far away and slightly off the line. With everyone behind, (-1000, 900) is
    // turned less far back than (-1000, 10). In the last case the eleventh candidate lies exactly
    // on the line but is not accepted, so the smallest angle among the first ten wins. No
    // candidate at all gives 0.
    struct Case {
        const char* name;
        std::vector<std::pair<M3DXVector3, int>> candidates;
        int place;
    } cases[] = {
        {"none", {}, 0},
        {"straight ahead wins", {{M3DXVector3(1000, 0, 1000), 3}, {M3DXVector3(5000, 0, 100), 7}, {M3DXVector3(-10, 0, 90), 2}}, 7},
        {"distance does not matter", {{M3DXVector3(300, 0, 0), 4}, {M3DXVector3(90000, 0, 9000), 9}}, 4},
        {"all behind: the least behind", {{M3DXVector3(-1000, 0, 10), 5}, {M3DXVector3(-1000, 0, 900), 6}}, 6},
        {"a tie keeps the first", {{M3DXVector3(1000, 0, 500), 8}, {M3DXVector3(1000, 0, -500), 1}}, 8},
        {"the eleventh is not heard",
         {{M3DXVector3(100, 0, 100), 1}, {M3DXVector3(100, 0, 110), 2}, {M3DXVector3(100, 0, 120), 3},
          {M3DXVector3(100, 0, 130), 4}, {M3DXVector3(100, 0, 140), 5}, {M3DXVector3(100, 0, 150), 6},
          {M3DXVector3(100, 0, 160), 7}, {M3DXVector3(100, 0, 170), 8}, {M3DXVector3(100, 0, 180), 9},
          {M3DXVector3(100, 0, 190), 10}, {M3DXVector3(5000, 0, 0), 11}},
         1},
    };
    auto sort = std::make_unique<CNearByPlayerSort>();
    // Built looking along +z from the origin.
    EXPECT_EQ(sort->GetDirection(), M3DXVector3(0, 0, 4096));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting a new sort also empties the list, so one sorter serves all the cases. Without
        // that, the candidates of an earlier case would still compete in the next.
        sort->BeginNewSort(M3DXVector3(0, 0, 0), M3DXVector3(4096, 0, 0));
        for (const auto& p : c.candidates)
            sort->AddPlayerPositionToSort(p.first, p.second);
        EXPECT_LE(sort->GetCount(), CNearByPlayerSort::kCandidates);
        EXPECT_EQ(sort->GetNearByPlayerIndex(), c.place);
    }
}

TEST_F(CameraTest, ClientSortStartsAboveTheTakerAlongHisAim)
{
    // The position is in match units, so 16000 and -8000 become 1000 and -500, and the origin is
    // put 300 above the ground. The aim is a plain value here, not an address, so the search does
    // not follow later turns.
    cam->BeginNewSort_ForClientPlacement(M3DXVector3(16000, 0, -8000), 16384);
    EXPECT_EQ(cam->GetNearByPlayerSort()->GetOrigin(), M3DXVector3(1000, 300, -500));
    EXPECT_NEAR_VEC(cam->GetNearByPlayerSort()->GetDirection(), M3DXVector3(4096, 0, 0), 2);
}

// ---- shot choices ----

TEST_F(CameraTest, ShotChoicesDrawTheirVariantsFromTheCamerasOwnSequence)
{
    // The bound given to Random is included in its results: a bound of 2 can give 0, 1 or 2, and
    // 19 gives twenty values. The -1 marks the shots that have no angle to draw.
    struct Case {
        const char* name;
        std::function<void(CGVCamera*)> enter;
        int mode;
        int variantRange, angleRange;  // Random bounds; -1 none
    } cases[] = {
        {"celebration", [](CGVCamera* c) { c->SetCeleberateMode(); }, 10, 3, -1},
        {"half time", [](CGVCamera* c) { c->SetHalfMatchMode(); }, 8, 2, 19},
        {"end of match", [](CGVCamera* c) { c->SetEndMatchMode(); }, 9, 2, 19},
        {"injury", [](CGVCamera* c) { c->SetInjuryMode(); }, 6, 3, -1},
        {"card", [](CGVCamera* c) { c->SetRefereeRaiseCardMode(); }, 7, 3, -1},
    };
    for (const Case& c : cases) {
        for (unsigned seed : {3u, 17u, 4242u}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(seed));
            cam->ResetCameraModeStack(1);
            // The expected values come from making the same draws by hand, the variant first and
            // then the angle, and then seeding again so that the entry repeats them. Changing the
            // order of the draws inside an entry would break this match.
            cam->SeedRandom(seed);
            const int variant = cam->Random(c.variantRange);
            const int angle = c.angleRange >= 0 ? cam->Random(c.angleRange) : 0;
            cam->SeedRandom(seed);
            world.Device()->SeedRandom(seed);
            // The device's next number is read ahead and the seed restored. If entering the shot
            // took even one number from the match's generator, the later read would give a
            // different one; on linked devices, that would put their matches out of step.
            const int next = world.Device()->GetRandom()->Next();
            world.Device()->SeedRandom(seed);
            c.enter(cam);
            EXPECT_EQ(cam->GetCameraMode(), c.mode);
            EXPECT_EQ(cam->GetStackDepth(), 2);
            EXPECT_EQ(cam->GetVariant(), variant);
            if (c.angleRange >= 0) {
                EXPECT_EQ(cam->GetAngleStep(), angle);
            }
            EXPECT_EQ(world.Device()->GetRandom()->Next(), next) << "draws nothing from the match's sequence";
        }
    }
}

TEST_F(CameraTest, CardOrInjuryEnteredTwiceIsOneShot)
{
    const std::function<void(CGVCamera*)> entries[] = {[](CGVCamera* c) { c->SetInjuryMode(); },
                                                        [](CGVCamera* c) { c->SetRefereeRaiseCardMode(); }};
    for (const auto& enter : entries) {
        cam->ResetCameraModeStack(1);
        enter(cam);
        const int depth = cam->GetStackDepth();
        const int variant = cam->GetVariant();
        world.Device()->SeedRandom(9);
        const int next = world.Device()->GetRandom()->Next();
        world.Device()->SeedRandom(9);
        // The camera's generator is not seeded again between the two entries, so a second draw
        // could pick another variant. The repeat must return early, with no push and no draw.
        enter(cam);
        EXPECT_EQ(cam->GetStackDepth(), depth);
        EXPECT_EQ(cam->GetVariant(), variant);
        EXPECT_EQ(world.Device()->GetRandom()->Next(), next);
    }
}

TEST_F(CameraTest, ReplayViewsDrawOnlyForThePlayerViews)
{
    cam->PushCameraMode(11);
    for (int view : {0, 7, 8, 9, 10, 12}) {
        SCOPED_TRACE(view);
        cam->SeedRandom(5);
        // Views 9 and 12 circle a player and pick one of four sides to do it from. The other views
        // have a fixed framing, so their variant must read 0 even right after a view that drew
        // one.
        const bool draws = view == 9 || view == 12;
        const int variant = draws ? cam->Random(3) : 0;
        cam->SeedRandom(5);
        world.Device()->SeedRandom(5);
        const int next = world.Device()->GetRandom()->Next();
        world.Device()->SeedRandom(5);
        cam->SetReplayCameraMode(view);
        EXPECT_EQ(cam->GetReplayView(), view);
        EXPECT_EQ(cam->GetReplayVariant(), variant);
        EXPECT_EQ(world.Device()->GetRandom()->Next(), next);
    }
}

TEST_F(CameraTest, ClientOfAMultiplayerMatchShowsTheHostsIntervalPictures)
{
    std::unique_ptr<CMultiPlayerManager3> mp(new CMultiPlayerManager3);
    // A new manager is not a host until it is told so, and this test relies on that default to
    // stand for the client.
    ASSERT_FALSE(mp->IsHost());
    // The camera hears of the other device through the match's link.
    world.Device()->SetMatchLink(mp.get());
    for (unsigned seed = 1; seed < 30; ++seed) {
        cam->ResetCameraModeStack(1);
        world.Device()->SeedRandom(seed);
        cam->SetHalfMatchMode();
        // Variant 0 is the dolly, which needs no drawn player. The host may draw 0 to 2, but the
        // client has to show 0 whatever the seed, at half time and at the end alike.
        EXPECT_EQ(cam->GetVariant(), 0);
        cam->SetEndMatchMode();
        EXPECT_EQ(cam->GetVariant(), 0);
    }
    // The manager is local to this test and goes before the world does, so the device must drop
    // its link first.
    world.Device()->SetMatchLink(nullptr);
}

// ---- the scripted shots ----

TEST_F(CameraTest, InjuryAndCardShotsCircleThePlayer)
{
    CPlayer* victim = Player(0, 9);
    PlayerAt(victim, 1000, -500);
    // The two shots find their player in different ways. The injury shot takes the foul's victim,
    // while the card shot looks in the team that does not restart: side 0 restarts, so side 1's
    // card index of 6 names the player.
    S().pFoulVictim = victim;
    S().pRestartTeam = world.Team(0);
    world.Team(1)->m_iCardPlayerIndex = 6;
    CPlayer* carded = Player(1, 6);
    PlayerAt(carded, -2000, 3000);
    struct Case {
        std::function<void(CGVCamera*)> enter;
        CPlayer* who;
    } cases[] = {{[](CGVCamera* c) { c->SetInjuryMode(); }, victim},
                 {[](CGVCamera* c) { c->SetRefereeRaiseCardMode(); }, carded}};
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            cam->ResetCameraModeStack(1);
            world.Device()->SeedRandom(seed);
            c.enter(cam);
            const M3DXVector3 look(c.who->m_Animation.renderPosition[0], 0, c.who->m_Animation.renderPosition[2]);
            EXPECT_EQ(cam->GetLookAt(), look);
            const int v = cam->GetVariant();
            // Each variant is a quarter turn, and 0x2000 adds an eighth, so the eye stands at 45,
            // 135, 225 or 315 degrees. That is why the x and z parts of the offset have the same
            // size, whichever variant is drawn.
            EXPECT_EQ(cam->GetEye() - look, CGVCamera::SphericalOffset(2400, 0xA1D, 0x4000 * v + 0x2000));
            // One of the four diagonals.
            const M3DXVector3 off = cam->GetEye() - look;
            EXPECT_NEAR(std::abs(off.x), std::abs(off.z), 2);
        }
    }
}

TEST_F(CameraTest, IntervalShotsDollyTiltAndOrbit)
{
    // The sign of the ball's x chooses the touchline side of the dolly: here it starts at x -9248,
    // and the ball at 100 later in the test gives 9248.
    BallAt(-100, 0, 0);
    // Half time, the dolly (variant 0): along the touchline on the ball's side, then round the
    // centre.
    cam->SeedRandom(SeedFor(2, [](int v) { return v == 0; }));
    cam->SetHalfMatchMode();
    ASSERT_EQ(cam->GetVariant(), 0);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(-9248, 200, -6576));
    EXPECT_EQ(cam->GetLookAt(), M3DXVector3(0, 40, -2688));
    Frames(150);
    // The dolly moves 20 units a frame along z only, so after 150 frames it stands at 3000 - 6576
    // = -3576.
    EXPECT_EQ(cam->GetEye(), M3DXVector3(-9248, 200, 20 * 150 - 6576));
    Frames(150);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(0, 2000, 9000));
    EXPECT_EQ(cam->GetLookAt(), M3DXVector3(0, 1000, 0));
    // A quarter turn every 512 frames.
    Frames(512);
    EXPECT_NEAR_VEC(cam->GetEye(), M3DXVector3(9000, 2000, 0), 3);

    // End of the match, the dolly on the other side, then the tilt from the far touchline.
    BallAt(100, 0, 0);
    cam->ResetCameraModeStack(1);
    cam->SeedRandom(SeedFor(2, [](int v) { return v == 0; }));
    cam->SetEndMatchMode();
    EXPECT_EQ(cam->GetEye().x, 9248);
    // At the end of the match the dolly gives way after 100 frames to a shot that stays in place
    // and tilts. Its look-at is a unit step from the eye, so the difference is just the sine and
    // cosine of the tilt angle, 400 at this frame. After 300 frames in all the orbit takes over,
    // as at half time.
    Frames(100);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(0, 1000, -6576));
    const M3DXVector3 up = cam->GetLookAt() - cam->GetEye();
    EXPECT_EQ(up, M3DXVector3(0, M3DXSinIdx(400), M3DXCosIdx(400)));
    Frames(200);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(0, 2000, 9000));
}

TEST_F(CameraTest, IntervalPlayerShotHoldsAtHalfTimeAndGivesWayAtTheEnd)
{
    for (int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        for (int mode : {8, 9}) {
            cam->ResetCameraModeStack(1);
            const unsigned seed = SeedFor(2, [variant](int v) { return v == variant; });
            cam->SeedRandom(seed);
            // The variant's draw is repeated and thrown away, so the next one is the number that
            // picks the player. It runs from 0 to 19: 0 to 9 give places 1 to 10 of side 0, and 10
            // to 19 give the same places of side 1. Place 0 is never chosen.
            cam->Random(2);
            const int s = cam->Random(19);
            CPlayer* who = s < 10 ? world.Team(0)->GetPlayerNear(s + 1) : world.Team(1)->GetPlayerNear(s - 9);
            // The player has to be in place before the shot is entered, because the look-at is
            // checked right after the entry. Adding the drawn number to x gives each draw its own
            // position.
            PlayerAt(who, 700 + s, -300);
            cam->SeedRandom(seed);
            if (mode == 8)
                cam->SetHalfMatchMode();
            else
                cam->SetEndMatchMode();
            const M3DXVector3 eye(variant == 1 ? -4000 : 4000, 800, 5376);
            EXPECT_EQ(cam->GetEye(), eye);
            EXPECT_EQ(cam->GetLookAt(), M3DXVector3(700 + s, 40, -300));
            // At half time the shot stays for good, with its frame counter held at 0. At the end
            // of the match it has moved on by then to the tilt from the far touchline, the same
            // one that follows the dolly there.
            Frames(150);
            if (mode == 8) {
                EXPECT_EQ(cam->GetEye(), eye);
                EXPECT_EQ(cam->GetFrameCounter(), 0);
            } else {
                EXPECT_EQ(cam->GetEye(), M3DXVector3(0, 1000, -6576));
            }
        }
    }
}

TEST_F(CameraTest, CelebrationCirclesTheScorerThenLooksBackFromBeyondHisRun)
{
    CPlayer* scorer = Player(0, 9);
    PlayerAt(scorer, 5000, 2000);
    S().pGoalScorer = scorer;
    // The destination is in match units; divided by 16 it is the run target of 7500, 5000 used
    // further down.
    scorer->m_Status.destination = M3DXVector3(120000, 0, 80000);
    world.Device()->SeedRandom(11);
    cam->SetCeleberateMode();
    const M3DXVector3 look(5000, 40, 2000);
    EXPECT_EQ(cam->GetLookAt(), look);
    // This is the x and z part of a radius of 2700 at 45 degrees. 4096 stands for 1, and the sine
    // is about 2896, which gives 1909.
    const int s = 2700 * M3DXSinIdx(0x2000) / 4096;
    EXPECT_NEAR(s, 1909, 1);
    const int v = cam->GetVariant();
    // The two low bits of the variant choose the diagonal: bit 0 turns x negative and bit 1 turns
    // z negative, so variant 3 stands on the -x, -z side. The shot holds for 100 frames, and the
    // next one cuts to the second view.
    EXPECT_EQ(cam->GetEye(), look + M3DXVector3(v & 1 ? -s : s, 600, v & 2 ? -s : s));
    Frames(100);
    EXPECT_EQ(cam->GetEye(), look + M3DXVector3(v & 1 ? -s : s, 600, v & 2 ? -s : s));
    Frames(1);
    // From 4096 beyond the run target, on the line from the middle of that half.
    const M3DXVector3 eye = cam->GetEye();
    EXPECT_EQ(eye.y, 1000);
    EXPECT_EQ(cam->GetLookAt(), look);
    const M3DXVector3 target(7500, 0, 5000), centre(4224, 0, 0);
    // The two distances together fix the eye on the line through both points. The target is about
    // 5978 from the middle of the half, so the eye must be about 10074 from it, which is possible
    // only straight beyond the target.
    EXPECT_NEAR(Distance(M3DXVector3(eye.x, 0, eye.z), target), 4096, 3);
    EXPECT_NEAR(Distance(M3DXVector3(eye.x, 0, eye.z), centre), Distance(target, centre) + 4096, 3);

    // Without a scorer only the frames count.
    S().pGoalScorer = nullptr;
    // A missing scorer must be handled every frame, not just on entry. The view keeps its last eye
    // while there is nobody to frame.
    Frames(1);
    EXPECT_EQ(cam->GetEye(), eye);
}

TEST_F(CameraTest, WalkOnOpeningShotDependsOnTheStadium)
{
    // The eye either rises by 6 a frame or the view pans by 20 or 12 a frame; no stadium in the
    // table does both. Several stadium numbers share one opening, and the eye and the target are
    // exact points, not offsets from a player or the ball.
    struct Case {
        int stadium;
        M3DXVector3 eye, target;
        int rise, pan;
    } cases[] = {
        {0, M3DXVector3(-11840, 368, 4000), M3DXVector3(8448, 4000, 4320), 6, 0},
        {1, M3DXVector3(10400, 1600, -6608), M3DXVector3(-8448, 3200, 5376), 6, 0},
        {3, M3DXVector3(10400, 1600, -6608), M3DXVector3(-8448, 3200, 5376), 0, 20},
        {4, M3DXVector3(10400, 1600, -6608), M3DXVector3(-8448, 3200, 5376), 0, 20},
        {5, M3DXVector3(-9120, 400, 6400), M3DXVector3(8448, 3840, -5376), 0, 20},
        {11, M3DXVector3(-9120, 400, 6400), M3DXVector3(8448, 3840, -5376), 0, 20},
        {8, M3DXVector3(10400, 448, -6080), M3DXVector3(-8448, 3520, 1280), 0, 12},
        {2, M3DXVector3(-10400, 1600, 6608), M3DXVector3(8448, 3200, -5376), 0, 20},
        {12, M3DXVector3(-10400, 1600, 6608), M3DXVector3(8448, 3200, -5376), 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stadium);
        // The stadium is read when the shot is entered, so it has to be set before the entrance
        // mode is.
        world.Device()->m_NewMatchInfo.stadium = int16_t(c.stadium);
        cam->ResetCameraModeStack(1);
        cam->SetEntranceMode(0);
        // Switched to, not pushed.
        EXPECT_EQ(cam->GetCameraMode(), 2);
        EXPECT_EQ(cam->GetStackDepth(), 1);
        EXPECT_EQ(cam->GetEye(), c.eye);
        EXPECT_EQ(cam->GetFocus(), c.target);
        // Looking from the eye towards the target.
        M3DXVector3 towards = c.target - c.eye;
        towards.Normalize();
        EXPECT_NEAR_VEC(cam->GetLookAt() - cam->GetEye(), towards, 2);
        Frames(10);
        EXPECT_EQ(cam->GetEye(), c.eye + M3DXVector3(0, 10 * c.rise, 0));
        EXPECT_EQ(cam->GetAngleStep(), 10 * c.pan);
        // Nothing moves while the match is paused.
        world.ai->SetPaused(1, 0);
        Frames(10);
        EXPECT_EQ(cam->GetEye(), c.eye + M3DXVector3(0, 10 * c.rise, 0));
        world.ai->SetPaused(0, 0);
        // The pan stops once past 5999.
        Frames(600);
        EXPECT_EQ(cam->GetAngleStep(), c.pan ? 6000 : 0);
    }
}

TEST_F(CameraTest, WalkOnLaterShotsMoveByTheirSteps)
{
    // Shot 1 looks up the tunnel, then cuts to the far end and tilts up.
    cam->SetEntranceMode(1);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(0, 32, 6080));
    // The first part of the shot lasts through 164 updates, and the next one makes the cut with a
    // new eye and focus. From there the focus rises by 20 a frame: three frames take it from -3190
    // to -3130.
    Frames(164);
    EXPECT_EQ(cam->GetFocus(), M3DXVector3(0, 2400, -6564));
    Frames(1);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(0, 960, 7680));
    EXPECT_EQ(cam->GetFocus(), M3DXVector3(0, -3190, -6400));
    Frames(3);
    EXPECT_EQ(cam->GetFocus(), M3DXVector3(0, -3130, -6400));

    cam->SetEntranceMode(3);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(-2560, 160, 2880));
    Frames(10);
    // The eye moves 17 units a frame along x only, so ten frames take it from -2560 to -2390.
    EXPECT_EQ(cam->GetEye(), M3DXVector3(-2390, 160, 2880));
    EXPECT_EQ(cam->GetFocus(), M3DXVector3(-40, 400, 0));

    cam->SetEntranceMode(4);
    Frames(10);
    EXPECT_EQ(cam->GetEye(), M3DXVector3(-9440, 290, 640));
    EXPECT_EQ(cam->GetFocus(), M3DXVector3(0, 160, 1120));

    // Shot 5 swings round from behind the centre to the +x, +z quarter and stops there.
    cam->SetEntranceMode(5);
    const M3DXVector3 start = cam->GetEye();
    // The shot starts half a turn round, on the -z side, at a fixed elevation and a radius of
    // 1600.
    EXPECT_EQ(start, CGVCamera::SphericalOffset(1600, 0x1555, 0x8000));
    EXPECT_LT(start.z, 0);
    int frames = 0;
    // The number of frames to the final quarter is left open, and only a range is checked. More
    // than 50 makes sure the eye swings round and does not jump there; the limit of 1000 ends the
    // loop if it never arrives.
    while (!(cam->GetEye().x >= 0 && cam->GetEye().z > 0) && frames < 1000) {
        cam->UpdateCamera();
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_GT(frames, 50);
    // Round the target; each fixed-point turn rounds the radius down a little.
    const M3DXVector3 stop = cam->GetEye();
    EXPECT_NEAR(Distance(stop, M3DXVector3(50, 0, 0)), Distance(start, M3DXVector3(50, 0, 0)), 100);
    Frames(20);
    EXPECT_EQ(cam->GetEye(), stop);
}

TEST_F(CameraTest, ReplayViewsFrameTheBallAndThePlayersWithinTheStadium)
{
    CPlayer* scorer = Player(0, 9);
    PlayerAt(scorer, 3000, 1000);
    S().pGoalScorer = scorer;
    S().pRestartTeam = world.Team(0);
    // View 9 finds the carded player as the card shot does, in the team that does not restart.
    // View 12 takes the scorer and view 10 the offside player, so each of the three needs its own
    // field set.
    world.Team(1)->m_iCardPlayerIndex = 4;
    PlayerAt(Player(1, 4), -500, -700);
    CPlayer* offside = Player(1, 10);
    PlayerAt(offside, 2000, 3000);
    S().pOffsidePlayer = offside;
    const int s9 = 3000 * M3DXSinIdx(0x2000) / 4096;
    // The side of the ball flips the offsets. In view 7 a ball at -3000, 1000 gets -2600 on x and
    // z; at 8000, 5000 it gets +2600, which would be 10600, 7600 and is held at 9472, 6400. View 8
    // looks from the other side: 4100 along x and 1900 along z, towards the middle. View 10 moves
    // only 120 to the side away from the ball.
    struct Case {
        int view;
        int ballX, ballZ;
        M3DXVector3 look, eye;  // eye without the replay variant's turn for 9 and 12
    } cases[] = {
        {7, -3000, 1000, M3DXVector3(-3000, 40, 1000), M3DXVector3(-5600, 2440, -1600)},
        {7, 8000, 5000, M3DXVector3(8000, 40, 5000), M3DXVector3(9472, 2440, 6400)},
        {8, -3000, 1000, M3DXVector3(-3000, 40, 1000), M3DXVector3(1100, 2940, -900)},
        {8, 3000, -1000, M3DXVector3(3000, 40, -1000), M3DXVector3(-1100, 2940, 900)},
        {9, 0, 0, M3DXVector3(-500, 40, -700), M3DXVector3(-500 + s9, 640, -700 + s9)},
        {12, 0, 0, M3DXVector3(3000, 40, 1000), M3DXVector3(3000 + s9, 640, 1000 + s9)},
        {10, -100, 0, M3DXVector3(2000, 20, 3000), M3DXVector3(2120, 1620, 6400)},
        {10, 100, 0, M3DXVector3(2000, 20, 3000), M3DXVector3(1880, 1620, 6400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + " " + std::to_string(c.ballX));
        BallAt(c.ballX, 0, c.ballZ);
        cam->ResetCameraModeStack(1);
        cam->PushCameraMode(11);
        // The first variant keeps the diagonal as written.
        cam->SeedRandom(SeedFor(3, [](int v) { return v == 0; }));
        cam->SetReplayCameraMode(c.view);
        cam->UpdateCamera();
        EXPECT_EQ(cam->GetLookAt(), c.look);
        EXPECT_EQ(cam->GetEye(), c.eye);
    }
}

TEST_F(CameraTest, FreeReplayViewIsSteeredByTheKeysWithinItsLimits)
{
    // The ball is put outside the pitch on both axes, so the limits on the look-at and the eye
    // have something to hold back in every case.
    BallAt(9000, 0, 6000);
    cam->PushCameraMode(11);
    EXPECT_EQ(cam->GetReplayView(), 0);
    struct Case {
        // Each key drives one quantity to its end stop, where the lower and upper bound are equal.
        // The other quantity gets a range so wide that it always fits, because the view carries
        // over from case to case.
        unsigned keys;
        int minDistance, maxDistance, minElevation, maxElevation;
    } cases[] = {
        {4, 1000, 1000, 0, 0x7FFFFFFF},       // closer, no nearer than 1000
        {0x100, 8000, 8000, 0, 0x7FFFFFFF},   // farther, no farther than 8000
        {0x80, 0, 0x7FFFFFFF, 12000, 12000},  // up
        {0x200, 0, 0x7FFFFFFF, 200, 200},     // down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // All keys are released first. A key held over from the case before would go on changing
        // its own quantity next to the one being tested.
        world.keypad->OperateKey(0x3FF, false);
        world.Keys(c.keys);
        // 150 updates are enough to reach each stop from the opposite one: the distance runs from
        // 1000 to 8000 between the first two cases, and the elevation from 12000 down to 200
        // between the last two.
        for (int i = 0; i < 150; ++i)
            cam->UpdateCamera();
        EXPECT_GE(cam->GetDistance(), c.minDistance);
        EXPECT_LE(cam->GetDistance(), c.maxDistance);
        EXPECT_GE(cam->GetElevation(), c.minElevation);
        EXPECT_LE(cam->GetElevation(), c.maxElevation);
        // The ball near a corner: the look-at stays over the pitch, the eye inside the stadium.
        EXPECT_LE(cam->GetLookAt().x, 8448);
        EXPECT_LE(cam->GetLookAt().z, 5376);
        // These are the same stadium bounds that hold back the eye of replay view 7. They apply to
        // the eye after steering, so at the greatest distance it can stand closer to the look-at
        // than the distance says.
        EXPECT_LE(std::abs(cam->GetEye().x), 9472);
        EXPECT_LE(std::abs(cam->GetEye().z), 6400);
    }
    // Turning.
    world.keypad->OperateKey(0x3FF, false);
    world.Keys(2);
    const int heading = cam->GetHeading();
    Frames(3);
    // The heading turns by 0x100 a frame, so a full turn of 0x10000 takes 256 frames.
    EXPECT_EQ(cam->GetHeading(), heading + 3 * 0x100);
    world.keypad->OperateKey(0x3FF, false);
}

} // namespace
