// Running to a point, standing, running on and turning, with the built animations and the whole
// match tick.
#include "match/VectorHelper.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using gvtest::PlayerWorld;

class PlayerMove : public ::testing::Test {
protected:
    explicit PlayerMove(int difficulty = 3) : world(difficulty) {}
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        // Side 1 plays without a controller.
        p = world.Player(1, 6);
        world.ClearPitchBut({p});
        world.Place(p, 0, 20000, 4);
    }
    // Ticks until the command is done (at most `limit`); the states met on the way.
    std::vector<int> RunCommand(int limit)
    {
        std::vector<int> states;
        for (int i = 0; i < limit && !p->IsCommandFinished(); ++i) {
            world.Tick();
            if (states.empty() || states.back() != p->m_Status.state)
                states.push_back(p->m_Status.state);
        }
        return states;
    }

    PlayerWorld world;
    CPlayer* p;
};

TEST_F(PlayerMove, ARunToReachesItsPointAndStopsOnIt)
{
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(40000, 0, 26000)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    int maxSpeed = 0;
    for (int i = 0; i < 200 && !p->IsCommandFinished(); ++i) {
        world.Tick();
        if (p->m_Status.state == PLAYER_STATE_RUNTO && !p->IsStateFinished()) {
            EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_RUN);
            EXPECT_EQ(p->m_Status.targetSpeed, p->m_Status.runSpeed);
        }
        maxSpeed = std::max(maxSpeed, p->m_Status.speed);
    }
    ASSERT_TRUE(p->IsCommandFinished());
    EXPECT_EQ(p->m_Status.position, M3DXVector3(40000, 0, 26000));
    EXPECT_EQ(p->m_Status.targetSpeed, 0);
    EXPECT_EQ(p->m_Status.velocity, M3DXVector3());
    EXPECT_EQ(maxSpeed, p->m_Status.runSpeed);
    // The default command takes over and he stands.
    world.Tick(2);
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_WAIT);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_WAIT);
    EXPECT_EQ(p->m_Status.position, M3DXVector3(40000, 0, 26000));
}

TEST_F(PlayerMove, ArrivalThresholdsBySpeed)
{
    // A fast runner has arrived within 1199 of his point, a slow one within 599; he is set onto
    // it only when it lies within his step, and otherwise runs the rest without a jump.
    struct Case {
        bool sprint;
        int distance;
        bool atOnce;
    };
    world.Place(p, 0, 20000, 4);
    const int sprint = p->m_Status.sprintSpeed;
    ASSERT_LT(sprint, 1199);
    const Case cases[] = {{true, sprint, true}, {true, 1199, false}, {true, 1200, false}, {false, 599, true}, {false, 600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance));
        world.Place(p, 0, 20000, 4);
        const int speed = c.sprint ? sprint : p->m_Status.walkSpeed;
        _State_Param_RunTo run = {RUNTO_MODE_SPEED, speed, 1, M3DXVector3(c.distance, 0, 20000), 1};
        p->SetState(PLAYER_STATE_RUNTO, &run);
        ASSERT_EQ(p->m_Status.targetSpeed, speed);
        p->m_StateRunTo.Update();
        EXPECT_EQ(p->IsStateFinished(), c.atOnce);
        EXPECT_EQ(p->m_Status.position.x, c.atOnce ? c.distance : 0);
        for (int i = 0; i < 40 && p->m_Status.state == PLAYER_STATE_RUNTO && !p->IsStateFinished(); ++i) {
            const M3DXVector3 before = p->m_Status.position;
            world.Tick();
            EXPECT_LE(std::abs(p->m_Status.position.x - before.x), sprint);
        }
        EXPECT_EQ(p->m_Status.position, M3DXVector3(c.distance, 0, 20000));
    }
    // A runner who went past his point has arrived. Passed by less than his step he stands on it;
    // passed farther (his point moved behind him) he stops where he is rather than jump back.
    struct Passed {
        int at, expected;
    } passed[] = {{3100, 3000}, {4000, 4000}};
    for (const Passed& c : passed) {
        world.Place(p, 0, 20000, 4);
        _State_Param_RunTo back = {RUNTO_MODE_SPEED, p->m_Status.walkSpeed, 0, M3DXVector3(3000, 0, 20000), 1};
        p->SetState(PLAYER_STATE_RUNTO, &back);
        p->m_Status.prevPosition = M3DXVector3(2000, 0, 20000);
        p->m_Status.position = M3DXVector3(c.at, 0, 20000);
        p->m_StateRunTo.Update();
        EXPECT_TRUE(p->IsStateFinished()) << c.at;
        EXPECT_EQ(p->m_Status.position.x, c.expected);
    }
}

TEST_F(PlayerMove, ARunBehindHimTurnsFirstThenRuns)
{
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(-40000, 0, 20000)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    const std::vector<int> states = RunCommand(300);
    ASSERT_TRUE(p->IsCommandFinished());
    EXPECT_EQ(states.front(), PLAYER_STATE_TURNON);
    EXPECT_NE(std::find(states.begin(), states.end(), PLAYER_STATE_RUNTO), states.end());
    EXPECT_EQ(p->m_Status.position, M3DXVector3(-40000, 0, 20000));
    EXPECT_EQ(p->m_Status.direction, 12);
}

// A run in open play ends at the edge of the pitch's surroundings, where the turns and runs that
// follow it would keep him. A presser once ran 5 m beyond the touchline after a ball going out and
// was set back onto it by his next turn, 4.7 m in a tick.
TEST_F(PlayerMove, AnOpenPlayRunStopsAtTheEdgeOfThePitchsSurroundings)
{
    ASSERT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY);
    world.Place(p, 30000, -80000, 0);
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 1, 1, M3DXVector3(34000, 0, -100500)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    int most = 0;
    for (int i = 0; i < 100 && !p->IsCommandFinished(); ++i) {
        const M3DXVector3 before = p->m_Status.position;
        world.Tick();
        most = std::max(most, CVectorHelper::Distance(p->m_Status.position.x - before.x, p->m_Status.position.z - before.z));
    }
    ASSERT_TRUE(p->IsCommandFinished());
    EXPECT_EQ(p->m_Status.position.z, -88576);
    // And the turn to the ball that follows moves him no more than a step.
    _State_Param_TurnOn turn = {8, 0, 0};
    p->SetState(PLAYER_STATE_TURNON, &turn);
    for (int i = 0; i < 10; ++i) {
        const M3DXVector3 before = p->m_Status.position;
        world.Tick();
        most = std::max(most, CVectorHelper::Distance(p->m_Status.position.x - before.x, p->m_Status.position.z - before.z));
    }
    EXPECT_LE(most, p->m_Status.sprintSpeed);
}

TEST_F(PlayerMove, ASprintStartsAtRunningPaceAndPicksUpOnceTheStrideIsGoing)
{
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 1, 1, M3DXVector3(120000, 0, 20000)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    world.Tick(2);
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_RUN);
    EXPECT_EQ(p->m_Status.targetSpeed, p->m_Status.runSpeed);
    world.Tick(40);
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_RUN_FAST);
    EXPECT_EQ(p->m_Status.targetSpeed, p->m_Status.sprintSpeed);
}

class PlayerMoveEasy : public PlayerMove {
protected:
    PlayerMoveEasy() : PlayerMove(0) {}
};

TEST_F(PlayerMoveEasy, AComputerSideNeverSprintsOnEasy)
{
    ASSERT_EQ(world.Team(1)->GetMyTeamInputCount(), 0);
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 1, 1, M3DXVector3(120000, 0, 20000)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    for (int i = 0; i < 60; ++i) {
        world.Tick();
        EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_RUN);
        EXPECT_LE(p->m_Status.targetSpeed, p->m_Status.runSpeed);
    }
    // Nor when asked for a speed above his run.
    world.Place(p, 0, 20000, 4);
    _State_Param_RunTo fast = {RUNTO_MODE_SPEED, 5000, 1, M3DXVector3(60000, 0, 20000), 1};
    p->SetState(PLAYER_STATE_RUNTO, &fast);
    EXPECT_EQ(p->m_Status.targetSpeed, p->m_Status.runSpeed);
}

TEST_F(PlayerMove, AWaitCountRunsOutAfterItsTicks)
{
    int ticks = 3;
    p->SetCommand(PLAYER_COMMAND_WAIT, &ticks);
    int done = 0;
    for (int i = 1; i <= 10 && !done; ++i) {
        p->UpdateCommand();
        if (p->IsCommandFinished())
            done = i;
    }
    // Down to -1 on the fourth tick, done on the fifth; WAIT was set on the first.
    EXPECT_EQ(done, 5);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_WAIT);
}

TEST_F(PlayerMove, ARunToItsOwnSpotEndsAtOnce)
{
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(0, 0, 20000)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    p->UpdateCommand();
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_RUNTO);
    EXPECT_TRUE(p->IsStateFinished());
    EXPECT_FALSE(p->IsCommandFinished());
    p->UpdateCommand();
    EXPECT_TRUE(p->IsCommandFinished());
}

TEST_F(PlayerMove, RunningOnSprintsUpTenATick)
{
    _State_Param_RunOn on = {};
    on.direction = 4;
    on.sprint = 1;
    p->SetState(PLAYER_STATE_RUNON, &on);
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_RUN_FAST);
    EXPECT_EQ(p->m_Status.targetSpeed, p->m_Status.sprintSpeed);
    p->m_Status.targetSpeed = p->m_Status.runSpeed;
    for (int i = 1; i <= 5; ++i) {
        p->m_StateRunOn.Update();
        EXPECT_EQ(p->m_Status.targetSpeed, p->m_Status.runSpeed + 10 * i);
    }
    p->m_Status.targetSpeed = p->m_Status.sprintSpeed - 3;
    p->m_StateRunOn.Update();
    EXPECT_EQ(p->m_Status.targetSpeed, p->m_Status.sprintSpeed);
}

TEST_F(PlayerMove, RunningOnStopsAtItsLimitLine)
{
    // The line runs across the pitch at x = 10000; he comes from beyond it on the far side.
    _State_Param_RunOn on = {};
    on.direction = 4;
    on.limit = 1;
    on.pointA = M3DXVector3(10000, 0, 0);
    on.pointB = M3DXVector3(20000, 0, 0);
    p->m_Status.position = M3DXVector3(11000, 0, 20000);
    p->SetState(PLAYER_STATE_RUNON, &on);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_RUNON);
    p->m_Status.position = M3DXVector3(9500, 0, 20000);
    p->m_StateRunOn.Update();
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_WAIT);
    EXPECT_EQ(p->m_Status.position.x, 10000 - 200);
    EXPECT_EQ(p->m_Status.targetSpeed, 0);
}

TEST_F(PlayerMove, AtTheOtherSidesDeadBallRunnersKeepTheirDistance)
{
    world.Status().matchState = MATCH_STATE_FREEKICK;
    world.Status().placementState = PLACEMENT_STATE_POSITIONING;
    world.Status().pRestartTeam = world.Team(0);
    world.Status().pRestartTaker = world.Player(0, 4);
    world.PlaceBall(30000, 20000);
    _State_Param_RunOn on = {};
    on.direction = 4;
    p->m_Status.position = M3DXVector3(25000, 0, 20000);
    p->SetState(PLAYER_STATE_RUNON, &on);
    EXPECT_EQ(p->m_Status.position, M3DXVector3(30000 - 22400, 0, 20000));
    // His own side's dead ball: he may come close.
    world.Status().pRestartTeam = world.Team(1);
    world.Status().pRestartTaker = world.Player(1, 4);
    p->m_Status.position = M3DXVector3(25000, 0, 20000);
    p->SetState(PLAYER_STATE_RUNON, &on);
    EXPECT_EQ(p->m_Status.position, M3DXVector3(25000, 0, 20000));
}

TEST_F(PlayerMove, TurningOnTheSpot)
{
    // Already facing: done at once, and a standing player stands.
    _State_Param_TurnOn same = {4, 0, 0};
    p->SetBehavior(PLAYER_BEHAVIOR_REFEREE);
    p->SetState(PLAYER_STATE_TURNON, &same);
    EXPECT_TRUE(p->IsStateFinished());
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_WAIT);

    // A half turn from standing plays the standing half turn, the way the turn goes.
    struct Case {
        int to;
        int behavior;
    };
    for (const Case& c : {Case{12, 22}, Case{11, 22}, Case{13, 23}}) {
        world.Place(p, 0, 20000, 4);
        _State_Param_TurnOn half = {c.to, 0, 0};
        p->SetState(PLAYER_STATE_TURNON, &half);
        EXPECT_EQ(p->m_Status.behavior, c.behavior) << c.to;
        for (int i = 0; i < 60 && !p->IsStateFinished(); ++i)
            p->m_StateTurnOn.Update();
        EXPECT_TRUE(p->IsStateFinished());
        EXPECT_EQ(p->m_Status.direction, c.to);
        EXPECT_EQ(p->m_Status.facing, static_cast<int16_t>(c.to * 4096));
        EXPECT_EQ(p->m_Status.targetSpeed, 0);
    }
}

} // namespace

namespace {

// Lengths come from the animation data; without it nothing may divide by zero or hang.
TEST_F(PlayerMove, WithoutAnimationDataTurnsAndEmotionsStillEnd)
{
    world.Animation()->ReleaseAnimationInfo();
    p->Initialize(&world.Status(), world.Animation());
    ASSERT_EQ(p->GetActionFrames(18), 0);
    _State_Param_TurnOn half = {12, 0, 0};
    p->SetState(PLAYER_STATE_TURNON, &half);
    for (int i = 0; i < 5 && !p->IsStateFinished(); ++i) {
        p->AdvanceFrame();
        p->m_StateTurnOn.Update();
    }
    EXPECT_TRUE(p->IsStateFinished());
    EXPECT_EQ(p->m_Status.direction, 12);

    _State_Param_Emotion emotion = {EMOTION_RUNON, 2, p->m_Status.sprintSpeed, -1};
    p->SetState(PLAYER_STATE_EMOTION, &emotion);
    for (int i = 0; i < 5 && !p->IsStateFinished(); ++i) {
        p->AdvanceFrame();
        p->m_StateEmotion.Update();
    }
    EXPECT_TRUE(p->IsStateFinished());
    EXPECT_EQ(p->m_Status.velocity, M3DXVector3());
}

} // namespace

// The team AI moves a run's point while the runner may still be in another state (a pass he has
// just played, a wait). Only a run in progress takes the new point's pace: a passer must not be
// left with a sprint's speed, which the next tackle would read as him running flat out. Both sides
// alike: the side ticked first would otherwise meet the other side's passers with that speed.
TEST_F(PlayerMove, MovingTheRunsPointLeavesAPlayerInAnotherStateAlone)
{
    struct Case {
        const char* name;
        int side;
        int state;
    } cases[] = {
        {"wait, home", 0, PLAYER_STATE_WAIT},
        {"wait, away", 1, PLAYER_STATE_WAIT},
        {"pass, home", 0, PLAYER_STATE_SHORTPASS},
        {"pass, away", 1, PLAYER_STATE_SHORTPASS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* q = world.Player(c.side, 6);
        world.ClearPitchBut({q});
        // Mirrored: each side faces and runs toward the goal it attacks.
        const int ahead = q->m_pTeam->m_iAttackFlag ? 1 : -1;
        world.Place(q, 0, ahead * 20000, ahead > 0 ? 4 : 12);
        _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 1, 1, M3DXVector3(ahead * 60000, 0, ahead * 20000)};
        q->SetCommand(PLAYER_COMMAND_RUNTO, &run);
        _State_Param_ShortPass pass = {};
        if (c.state == PLAYER_STATE_SHORTPASS) {
            world.GiveBallAtFeet(q, 900);
            pass.behavior = PLAYER_BEHAVIOR_CROSSING;
            pass.kickDirection = ahead > 0 ? 4 : 12;
            pass.target = M3DXVector3(ahead * 30000, 0, ahead * 20000);
        }
        q->SetState(c.state, c.state == PLAYER_STATE_WAIT ? nullptr : &pass);
        ASSERT_EQ(q->m_Status.state, c.state);
        const int speed = q->m_Status.targetSpeed;
        const M3DXVector3 velocity = q->m_Status.velocity;
        ASSERT_LE(speed, q->m_Status.jogSpeed);

        M3DXVector3 point(ahead * 70000, 0, ahead * 25000);
        q->m_CmdRunTo.ModifyDestination(&point);
        EXPECT_EQ(q->m_Status.state, c.state);
        EXPECT_EQ(q->m_Status.targetSpeed, speed);
        EXPECT_EQ(q->m_Status.velocity, velocity);
        // The command keeps the new point for the run it starts later.
        EXPECT_EQ(q->m_CmdRunTo.GetParam().destination, point);
    }
}

// A run in progress does take the new point.
TEST_F(PlayerMove, MovingTheRunsPointRedirectsARunInProgress)
{
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(60000, 0, 20000)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    world.Tick(3);
    ASSERT_EQ(p->m_Status.state, PLAYER_STATE_RUNTO);
    M3DXVector3 point(50000, 0, 30000);
    p->m_CmdRunTo.ModifyDestination(&point);
    EXPECT_EQ(p->m_Status.destination, point);
    EXPECT_EQ(p->m_StateRunTo.GetDestination(), point);
}
