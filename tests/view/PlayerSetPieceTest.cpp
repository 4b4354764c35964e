// The takers of dead balls with the built animations, the whole match tick and the presentation's
// camera they call: free kicks, penalties, corners and throw-ins, by the computer and by a human.
// The placements of the other players belong to the team AI; these tests give the takers their
// commands directly.
#include "CameraWorld.h"

#include "engine/Keypad.h"
#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/VectorHelper.h"
#include "view/GVCamera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using gvtest::CameraPlayerWorld;

class PlayerSetPiece : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        // Side 0 attacks the goal at +x.
        taker = world.Player(0, 7);
        mate = world.Player(0, 9);
        world.ClearPitchBut({taker, mate});
        mate->SetAvailable(1);
        taker->SetAvailable(1);
        camera = world.camera;
    }

    void TearDown() override
    {
        if (input) {
            input->m_pKeypad = nullptr;
            taker->SetInputHandle(nullptr);
        }
    }

    // The restart is set up and its players stand: the taker is on.
    void Restart(int state, int x, int z)
    {
        world.Flow()->SetMatchState(state, world.Team(0), x, z);
        world.Status().placementState = PLACEMENT_STATE_POSITIONING;
    }

    void TakePlacement(int x, int z, int kind)
    {
        _Cmd_Param_Placement placement = {M3DXVector3(x, 0, z), kind};
        taker->SetCommand(PLAYER_COMMAND_PLACEMENT, &placement);
    }

    // A human plays the taker with the keys of a keypad the test drives.
    void MakeHuman()
    {
        input = world.ai->GetInputManager()->GetInput(0);
        ASSERT_NE(input, nullptr);
        input->m_pKeypad = keypad.get();
        taker->SetInputHandle(input);
        ASSERT_EQ(taker->m_pInput, input);
    }

    // Ticks until the taker's placement state has set the restart going (at most `limit`).
    int TicksToRestart(int limit)
    {
        int ticks = 0;
        while (ticks < limit && world.Status().placementState != PLACEMENT_STATE_RESTART) {
            world.Tick();
            ++ticks;
        }
        return ticks;
    }

    CameraPlayerWorld world;
    CPlayer* taker;
    CPlayer* mate;
    CGVCamera* camera;
    CInput* input = nullptr;
    // Game objects rely on zero-filled allocation.
    std::unique_ptr<CKeypad> keypad{new CKeypad(nullptr)};
};

// ---- free kicks and penalties ----

TEST_F(PlayerSetPiece, AComputerTakesAFreeKickOnTheSeventiethStep)
{
    for (int foot : {0, 1}) {
        SetUp();
        taker->m_pDataBase->kickingSide = static_cast<uint8_t>(foot);
        Restart(MATCH_STATE_FREEKICK, 60000, 10000);
        const int depth = camera->GetStackDepth();
        TakePlacement(60000, 10000, PLACEMENT_KIND_DIRECT);
        const _PlayerStatus& st = taker->m_Status;
        ASSERT_EQ(st.state, PLAYER_STATE_PLACEMENT);
        // He stands by the ball on its spot, 8192 behind it, facing it.
        const M3DXVector3 spot(60000, 0, 10000);
        const M3DXVector3 back = spot - st.position;
        EXPECT_NEAR(CVectorHelper::Distance(back.x, back.z), 8192, 16) << foot;
        EXPECT_LT(st.position.x, spot.x) << foot;
        EXPECT_EQ(st.direction, CVectorHelper::DirFromCoordinate(back.x, back.z)) << foot;
        EXPECT_EQ(st.behavior, PLAYER_BEHAVIOR_STAND_FK) << foot;
        EXPECT_EQ(st.velocity, M3DXVector3()) << foot;
        EXPECT_TRUE(taker->IsBallOwner()) << foot;
        EXPECT_EQ(world.Ball()->m_Position, spot) << foot;
        EXPECT_FALSE(world.Ball()->IsBallMoving()) << foot;
        // He stands off the line to the goal on the side of his kicking foot.
        const M3DXVector3 toGoal(135168 - spot.x, 0, -spot.z);
        const int64_t cross = static_cast<int64_t>(toGoal.x) * back.z - static_cast<int64_t>(toGoal.z) * back.x;
        EXPECT_EQ(cross > 0, foot == 0) << foot;
        // The computer's taker has no set-piece camera.
        EXPECT_EQ(camera->GetStackDepth(), depth) << foot;
        EXPECT_EQ(TicksToRestart(200), 71) << foot;
        EXPECT_TRUE(taker->m_StatePlacement.IsComplete()) << foot;
        world.Tick();
        EXPECT_NE(st.command, PLAYER_COMMAND_PLACEMENT) << foot;
    }
}

TEST_F(PlayerSetPiece, ShootOutKicksWaitLongerAndKeepTheFirstKicksCamera)
{
    struct Case {
        int kickIndex;
        int poppedDepth; // camera depth after the kick, against before the taker
    };
    const Case cases[] = {{0, 1}, {3, 0}};
    for (const Case& c : cases) {
        SetUp();
        Restart(MATCH_STATE_PENALTY, -1, -1);
        world.Status().period = PERIOD_SHOOTOUT;
        world.Status().shootOutKickIndex = c.kickIndex;
        const int depth = camera->GetStackDepth();
        TakePlacement(110000, 0, PLACEMENT_KIND_PENALTY);
        // A computer's penalty still gets its camera, turned with the aim towards the goal.
        EXPECT_EQ(camera->GetCameraMode(), 4);
        EXPECT_EQ(camera->GetVariant(), 2);
        EXPECT_EQ(taker->m_StatePlacement.GetAimAngle(), 0x4000);
        const M3DXVector3 stand = taker->m_Status.position;
        EXPECT_EQ(stand.x, 110000 - 8192);
        EXPECT_EQ(std::abs(stand.z), 4096);
        EXPECT_EQ(TicksToRestart(200), 91) << c.kickIndex;
        EXPECT_EQ(camera->GetStackDepth(), depth + c.poppedDepth) << c.kickIndex;
        while (camera->GetStackDepth() > depth)
            camera->PopCameraMode();
    }
    world.Status().period = PERIOD_FIRST_HALF;
}

TEST_F(PlayerSetPiece, AHumanFreeKickShotBecomesTheShootCommand)
{
    MakeHuman();
    Restart(MATCH_STATE_FREEKICK, 60000, 0);
    TakePlacement(60000, 0, PLACEMENT_KIND_DIRECT);
    EXPECT_EQ(camera->GetCameraMode(), 4);
    EXPECT_EQ(camera->GetVariant(), 0);
    CActionPowerGuage* gauge = input->GetPowerGuage();
    // A human is never hurried: without a kick he still stands after the computer's time.
    world.Tick(80);
    EXPECT_EQ(world.Status().placementState, PLACEMENT_STATE_POSITIONING);
    world.Device()->SeedRandom(4);
    gauge->JustShoot(60);
    world.Tick();
    EXPECT_EQ(world.Status().placementState, PLACEMENT_STATE_RESTART);
    world.Tick();
    EXPECT_EQ(taker->m_Status.command, PLAYER_COMMAND_SHOOT);
}

// ---- corners ----

TEST_F(PlayerSetPiece, AHumanCornerTakerAimsWithinHisWindowAndThePitch)
{
    MakeHuman();
    struct Case {
        int cornerZ;
        int base;
    };
    // Side 0 attacks +x: corners at (134656, +-85504). The team-mate waits in the area.
    const Case cases[] = {{86016, 0xF000}, {-86016, 0x9000}};
    world.Place(mate, 115000, 3000, 12);
    for (const Case& c : cases) {
        Restart(MATCH_STATE_CORNERKICK, 135168, c.cornerZ);
        TakePlacement(135168, c.cornerZ, PLACEMENT_KIND_CORNER);
        const CPlayerState_Placement& state = taker->m_StatePlacement;
        EXPECT_EQ(state.GetBaseAngle(), c.base) << c.cornerZ;
        EXPECT_EQ(world.Ball()->m_Position, M3DXVector3(134656, 0, c.cornerZ > 0 ? 85504 : -85504)) << c.cornerZ;
        EXPECT_EQ(camera->GetCameraMode(), 4);
        EXPECT_EQ(camera->GetVariant(), 1);
        for (const unsigned key : {16u, 64u}) {
            for (int i = 0; i < 40; ++i) {
                keypad->UpdateKeyStatusRemote(key);
                world.Tick();
                const int a = state.GetAimAngle();
                // Within 0x2000 of the base ...
                EXPECT_LE(std::abs(CVectorHelper::DegreeDiff(c.base, a)), 0x2000) << c.cornerZ;
                // ... and never out of the pitch.
                if (c.cornerZ > 0)
                    EXPECT_LE(a, 0xFDFF) << c.cornerZ;
                else
                    EXPECT_GE(a, 0x8200) << c.cornerZ;
            }
        }
        keypad->UpdateKeyStatusRemote(0);
        // The receiver follows the aim among the team-mates near enough: here the only one.
        EXPECT_EQ(state.GetReceiver(), mate);
        EXPECT_EQ(world.Status().pPotentialReceiver, mate);
        // A short pass takes the corner.
        input->GetPowerGuage()->SetDirectCommand_ShortPass(4, 0);
        world.Tick();
        EXPECT_EQ(world.Status().placementState, PLACEMENT_STATE_RESTART);
        world.Tick();
        EXPECT_EQ(taker->m_Status.command, PLAYER_COMMAND_SHORTPASS);
        while (camera->GetStackDepth() > 1)
            camera->PopCameraMode();
    }
}

TEST_F(PlayerSetPiece, AShotOrThroughPassDoesNotTakeACorner)
{
    MakeHuman();
    Restart(MATCH_STATE_CORNERKICK, 135168, 86016);
    TakePlacement(135168, 86016, PLACEMENT_KIND_CORNER);
    world.Tick(25);
    input->GetPowerGuage()->JustShoot(80);
    world.Tick(3);
    EXPECT_EQ(world.Status().placementState, PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(taker->m_Status.state, PLAYER_STATE_PLACEMENT);
}

// ---- throw-ins ----

TEST_F(PlayerSetPiece, AComputerThrowsTheBallInToATeamMate)
{
    world.Place(mate, 40000, 70000, 4);
    Restart(MATCH_STATE_THROWIN, 30000, 86016);
    _Cmd_Param_ThrowIn throwIn = {mate->m_iIndex, M3DXVector3(30000, 0, 86016)};
    taker->SetCommand(PLAYER_COMMAND_THROWIN, &throwIn);
    const _PlayerStatus& st = taker->m_Status;
    ASSERT_EQ(st.state, PLAYER_STATE_THROWIN);
    EXPECT_EQ(st.position, M3DXVector3(30000, 0, 87552));
    EXPECT_EQ(st.behavior, PLAYER_BEHAVIOR_THROW_IN_READY);
    EXPECT_EQ(world.Ball()->GetCapture(), taker);
    // He faces the team-mate, within the infield half of the directions.
    const int toMate = CVectorHelper::DirFromCoordinate(40000 - 30000, 70000 - 87552);
    EXPECT_EQ(st.direction, toMate);
    const int ready = taker->GetActionFrames(114) - 2;
    EXPECT_EQ(TicksToRestart(200), ready + 1);
    EXPECT_EQ(st.behavior, PLAYER_BEHAVIOR_THROW_IN);
    // The ball leaves his hands 650 ticks into the throw.
    int ticks = 0;
    while (taker->IsBallOwner() && ticks < 40) {
        world.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 650 / 50);
    CFootBall* ball = world.Ball();
    EXPECT_EQ(ball->GetCapture(), nullptr);
    EXPECT_EQ(ball->m_eState, FOOTBALLSTATE_PASS);
    EXPECT_EQ(ball->m_LastParam[0], 40000);
    EXPECT_EQ(ball->m_LastParam[1], 70000);
    EXPECT_EQ(world.Status().pBallReceiver[0], mate);
    EXPECT_EQ(mate->m_Status.command, PLAYER_COMMAND_GETBALL);
    EXPECT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY);
    // The throw plays out and the command ends with it.
    const int throwLength = taker->GetActionFrames(115) - 2;
    for (int i = ticks; i < throwLength + 2; ++i)
        world.Tick();
    EXPECT_NE(st.command, PLAYER_COMMAND_THROWIN);
}

TEST_F(PlayerSetPiece, AThrowWithNobodyToThrowToStillGoesIn)
{
    // The only team-mate stands far across the pitch.
    world.Place(mate, 60000, 60000, 0);
    Restart(MATCH_STATE_THROWIN, -20000, -86016);
    _Cmd_Param_ThrowIn throwIn = {-1, M3DXVector3(-20000, 0, -86016)};
    taker->SetCommand(PLAYER_COMMAND_THROWIN, &throwIn);
    EXPECT_EQ(taker->m_Status.position, M3DXVector3(-20000, 0, -87552));
    // Straight infield.
    EXPECT_EQ(taker->m_Status.direction, 8);
    for (int i = 0; i < 60 && taker->IsBallOwner(); ++i)
        world.Tick();
    CFootBall* ball = world.Ball();
    EXPECT_EQ(ball->m_eState, FOOTBALLSTATE_PASS);
    EXPECT_GT(ball->m_LastParam[1], -87552);
    EXPECT_EQ(world.Status().pBallReceiver[0], nullptr);
    EXPECT_EQ(world.Status().pBallReceiver[1], nullptr);
}

TEST_F(PlayerSetPiece, AThrowerTurnsOnlyWithinTheInfieldHalf)
{
    struct Case {
        int z;
        int facing;
        int kept;
    };
    const Case cases[] = {
        {86016, 32768, 12384}, {86016, 20000, 12384}, {86016, 40000, 53152}, {86016, 60000, 60000}, {86016, 5000, 5000},
        {-86016, 10000, 20384}, {-86016, 50000, 45152}, {-86016, 30000, 30000},
    };
    for (const Case& c : cases) {
        Restart(MATCH_STATE_THROWIN, 0, c.z);
        _Cmd_Param_ThrowIn throwIn = {-1, M3DXVector3(0, 0, c.z)};
        taker->SetCommand(PLAYER_COMMAND_THROWIN, &throwIn);
        taker->m_Status.facing = static_cast<int16_t>(c.facing);
        taker->m_StateThrowIn.BoundaryAngle();
        EXPECT_EQ(static_cast<uint16_t>(taker->m_Status.facing), c.kept) << c.z << " " << c.facing;
        EXPECT_EQ(taker->m_Status.direction, CVectorHelper::DirFromDegree(c.kept)) << c.z << " " << c.facing;
    }
}

} // namespace
