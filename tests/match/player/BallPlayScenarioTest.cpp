// Ball play through the whole match tick, with the built animations and key frames: passes
// received, intercepted and run onto, offside at the reception, shots, dribbling and turning
// with the ball, and a ball too hard to control.
#include "match/PitchPlaces.h"

#include "match/ActionPowerGuage.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerGetBall.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gvtest::PlayerWorld;

using gvtest::Distance;

class BallPlay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.AnimationsLoaded()); }

    // Ticks until the condition holds (at most `limit` ticks); whether it did.
    template <typename F>
    bool TickUntil(int limit, F done)
    {
        for (int i = 0; i < limit; ++i) {
            world.Tick();
            if (done())
                return true;
        }
        return false;
    }
    CPlayer* Owner() { return world.Status().pBallOwner; }

    PlayerWorld world;
};

// The draws (the pass's aim error, and with it the pace and the tick at which the ball reaches
// him; the first touch's push) must not decide whether a still receiver facing a firm ground
// pass stops it: the trap is the only ground touch open to him.
class GroundPassReception : public BallPlay, public ::testing::WithParamInterface<unsigned> {};

TEST_P(GroundPassReception, TheReceiverControlsIt)
{
    world.Device()->SeedRandom(GetParam());
    CPlayer* passer = world.Player(0, 6);
    CPlayer* receiver = world.Player(0, 7);
    world.ClearPitchBut({passer, receiver});
    world.Place(passer, 25000, 0, 12);
    world.Place(receiver, 0, 0, 4);
    world.GiveBallAtFeet(passer, 900);
    _Cmd_Param_ShortPass pass = {receiver, receiver->m_Status.position};
    passer->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);

    ASSERT_TRUE(TickUntil(20, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_PASS; }));
    EXPECT_EQ(Owner(), nullptr);
    EXPECT_EQ(world.Status().pLastKicker, passer);
    // The pass calls him to the ball.
    EXPECT_EQ(world.Status().pBallReceiver[0], receiver);
    EXPECT_EQ(receiver->m_Status.command, PLAYER_COMMAND_GETBALL);

    ASSERT_TRUE(TickUntil(60, [&] { return Owner() == receiver; }));
    EXPECT_EQ(receiver->m_Status.state, PLAYER_STATE_TRAP);
    EXPECT_EQ(world.Team(0)->GetOnFieldPlyScoreInfo(7, PLYSCORE_PASSRECEIVED), 1);
    EXPECT_EQ(world.Team(0)->GetOnFieldPlyScoreInfo(7, PLYSCORE_INTERCEPTION), 0);
    // The first touch kills the ball just ahead of him.
    world.Tick(30);
    EXPECT_EQ(Owner(), receiver);
    EXPECT_FALSE(world.Ball()->IsBallMoving());
    EXPECT_LT(Distance(world.Ball()->m_Position, receiver->m_Status.position), 2500);
    EXPECT_LT(Distance(receiver->m_Status.position, M3DXVector3(0, 0, 0)), 2000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GroundPassReception, ::testing::Values(1u, 2u, 3u, 4u, 5u, 7u, 11u, 42u, 99u, 1234u, 31337u, 65535u));

TEST_F(BallPlay, AnOpponentAcrossThePassInterceptsIt)
{
    CPlayer* passer = world.Player(0, 6);
    CPlayer* receiver = world.Player(0, 7);
    CPlayer* defender = world.Player(1, 4);
    world.ClearPitchBut({passer, receiver, defender});
    world.Place(passer, 25000, 0, 12);
    world.Place(receiver, -5000, 0, 4);
    // Square to the pass, a stride off its line.
    world.Place(defender, 10000, 1500, 0);
    world.GiveBallAtFeet(passer, 900);
    _Cmd_Param_ShortPass pass = {receiver, receiver->m_Status.position};
    passer->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);
    ASSERT_TRUE(TickUntil(20, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_PASS; }));
    // His side sends him for the ball, as its go-for-ball pool does.
    defender->SetBallReceiver();
    EXPECT_EQ(defender->m_Status.command, PLAYER_COMMAND_GETBALL);

    ASSERT_TRUE(TickUntil(80, [&] { return Owner() != nullptr; }));
    EXPECT_EQ(Owner(), defender);
    EXPECT_EQ(world.Team(1)->GetOnFieldPlyScoreInfo(4, PLYSCORE_INTERCEPTION), 1);
    EXPECT_EQ(world.Team(1)->m_iInPossession, 1);
    EXPECT_EQ(world.Team(0)->m_iInPossession, -1);
    EXPECT_GT(world.Ball()->m_Position.x, 0) << "cut out before it reached the receiver";
    EXPECT_LT(Distance(defender->m_Status.position, M3DXVector3(10000, 0, 1500)), 3000);
}

TEST_F(BallPlay, AThroughPassLeadsTheRunnerTowardsGoal)
{
    CPlayer* passer = world.Player(0, 6);
    CPlayer* runner = world.Player(0, 9);
    world.ClearPitchBut({passer, runner});
    world.Place(passer, 0, 0, 4);
    world.Place(runner, 20000, 15000, 4);
    // A defender deep in his half, wide of the play, keeps the runner onside.
    CPlayer* defender = world.Player(1, 2);
    defender->SetAvailable(1);
    world.Place(defender, 90000, -87000, 12);
    // He is on his way forward.
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(80000, 0, 15000)};
    runner->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    world.GiveBallAtFeet(passer, 1000);
    world.Tick(3);
    M3DXVector3 target = runner->m_Status.position;
    passer->GetThroughPassDestination(runner, passer, 100, &target, 0);
    // The computer leads him along the attack.
    EXPECT_GT(target.x, runner->m_Status.position.x + 4000);
    M3DXVector3 aim = target;
    ASSERT_TRUE(passer->TestActionAvailable(0x8002, 100, runner, &aim, 0));
    const int startX = runner->m_Status.position.x;

    ASSERT_TRUE(TickUntil(20, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_THROUGHPASS; }));
    int x = 0, z = 0;
    world.Ball()->GetLastParam(&x, &z, nullptr, nullptr);
    EXPECT_GT(x, startX) << "the ball goes ahead of him";
    ASSERT_TRUE(TickUntil(120, [&] { return Owner() == runner; }));
    EXPECT_GT(runner->m_Status.position.x, startX + 4000) << "met on the run";
    EXPECT_LT(Distance(world.Ball()->m_Position, runner->m_Status.position), 3000);
}

TEST_F(BallPlay, ReceivingAPassFromAnOffsidePositionIsPunished)
{
    CPlayer* passer = world.Player(0, 6);
    CPlayer* forward = world.Player(0, 9);
    CPlayer* defender = world.Player(1, 3);
    world.ClearPitchBut({passer, forward, defender});
    world.Place(passer, 10000, 0, 4);
    world.Place(defender, 40000, 20000, 12);
    // Well beyond the last defender when the ball is played.
    world.Place(forward, 60000, 0, 12);
    world.GiveBallAtFeet(passer, 1000);
    _Cmd_Param_ShortPass pass = {forward, forward->m_Status.position};
    passer->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);
    ASSERT_TRUE(TickUntil(20, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_PASS; }));
    EXPECT_EQ(world.Status().pPotentialOffside[9], forward);

    ASSERT_TRUE(TickUntil(120, [&] { return world.Status().matchState == MATCH_STATE_OFFSIDE; }));
    EXPECT_EQ(world.Status().pOffsidePlayer, forward);
    EXPECT_EQ(world.Status().pRestartTeam, world.Team(1));
    EXPECT_EQ(world.Team(0)->m_iOffsideCount, 1);
    EXPECT_LT(std::abs(world.Status().restartX - forward->m_Status.position.x), 2000);
}

TEST_F(BallPlay, AShotFromTheEdgeOfTheBoxGoesWhereItWasAimed)
{
    CPlayer* shooter = world.Player(0, 9);
    world.ClearPitchBut({shooter});
    shooter->m_pAbility[ABILITY_SHOT_ACCURACY] = 99; // no error across the goal
    world.Place(shooter, 90000, 8000, 4);
    world.GiveBallAtFeet(shooter, 1000);
    _Cmd_Param_Shoot shot = {nullptr, M3DXVector3(135168, 0, -6000), 60};
    shooter->SetCommand(PLAYER_COMMAND_SHOOT, &shot);

    ASSERT_TRUE(TickUntil(20, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_SHOOT; }));
    EXPECT_EQ(Owner(), nullptr);
    EXPECT_EQ(world.Status().pPrevBallOwner, shooter);
    EXPECT_EQ(world.Team(0)->m_iShootCount, 1);
    EXPECT_EQ(world.Team(0)->GetOnFieldPlyScoreInfo(9, PLYSCORE_SHOT), 1);
    _FOOTBALL_FramePosInfo line;
    world.Ball()->GetArriveEdgeInfo(0, 135168, &line);
    ASSERT_GE(line.frame, 0);
    EXPECT_LT(std::abs(line.position.z + 6000), 1500) << line.position.z;
    ASSERT_TRUE(TickUntil(100, [&] { return world.Status().matchState == MATCH_STATE_GOAL; }));
    EXPECT_EQ(world.Team(0)->m_iGoals, 1);
}

TEST_F(BallPlay, ADribblerKeepsTheBallOverTenTouches)
{
    CPlayer* dribbler = world.Player(0, 8);
    world.ClearPitchBut({dribbler});
    world.Place(dribbler, -60000, 0, 4);
    world.GiveBallAtFeet(dribbler, 1000);
    _Cmd_Param_Dribble dribble = {0, M3DXVector3(60000, 0, 0)};
    dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
    int touches = 0, kicks = world.Ball()->m_iKickCounter, worst = 0;
    for (int i = 0; i < 400 && touches < 10; ++i) {
        world.Tick();
        if (world.Ball()->m_iKickCounter != kicks) {
            kicks = world.Ball()->m_iKickCounter;
            // From a standstill the first touch pushes the ball on; the rest are dribble touches.
            EXPECT_EQ(world.Ball()->m_eState, touches == 0 ? FOOTBALLSTATE_REFLECT : FOOTBALLSTATE_DRIBBLE) << touches;
            ++touches;
        }
        ASSERT_EQ(Owner(), dribbler) << "tick " << i;
        worst = std::max(worst, Distance(world.Ball()->m_Position, dribbler->m_Status.position));
        if (dribbler->IsCommandFinished())
            dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
    }
    EXPECT_EQ(touches, 10);
    EXPECT_LT(worst, 6000);
    EXPECT_GT(dribbler->m_Status.position.x, -60000 + 20000) << "he has gone somewhere";
    EXPECT_LT(std::abs(dribbler->m_Status.position.z), 3000);
}

TEST_F(BallPlay, ADribblerRunningOnCanShootBetweenHisTouches)
{
    // A kick from a run carries the body on until the plant: between his touches a running
    // dribbler often finds the ball where a shot can meet it, not only once he has stopped it.
    CPlayer* dribbler = world.Player(0, 8);
    world.ClearPitchBut({dribbler});
    world.Place(dribbler, -60000, 0, 4);
    world.GiveBallAtFeet(dribbler, 1000);
    _Cmd_Param_Dribble dribble = {0, M3DXVector3(60000, 0, 0)};
    dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
    int touches = 0, kicks = world.Ball()->m_iKickCounter;
    int running = 0, shots = 0;
    for (int i = 0; i < 600 && touches < 12; ++i) {
        world.Tick();
        if (world.Ball()->m_iKickCounter != kicks) {
            kicks = world.Ball()->m_iKickCounter;
            ++touches;
        }
        if (dribbler->IsCommandFinished())
            dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
        // Counted once he runs: from the third touch on.
        if (touches < 3 || dribbler->m_Status.state != PLAYER_STATE_RUNTOWITHBALL)
            continue;
        ++running;
        _PowerGuage gauge = {};
        gauge.power = 60;
        _PlayerGetBallParam shot = {};
        shots += dribbler->GetPlayerGetBallAction(PLAYERGETBALL_SHOOT, 4, &gauge, &shot);
    }
    ASSERT_GE(running, 40);
    EXPECT_GE(shots * 6, running) << shots << " of " << running;
}

TEST_F(BallPlay, ADribblerTurnsAQuarterAndAHalfWithTheBall)
{
    CPlayer* dribbler = world.Player(0, 8);
    world.ClearPitchBut({dribbler});
    struct Case {
        int to;
        M3DXVector3 destination;
    } cases[] = {{8, M3DXVector3(0, 0, 60000)}, {12, M3DXVector3(-60000, 0, 0)}};
    for (const Case& c : cases) {
        world.Place(dribbler, 0, 0, 4);
        world.GiveBallAtFeet(dribbler, 1000);
        _Cmd_Param_Dribble dribble = {0, c.destination};
        dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
        bool turned = false;
        for (int i = 0; i < 200 && !(turned && (dribbler->m_Status.direction & 15) == c.to); ++i) {
            world.Tick();
            turned = turned || dribbler->m_Status.state == PLAYER_STATE_TURNONWITHBALL;
            ASSERT_EQ(Owner(), dribbler) << "to " << c.to << " tick " << i;
            if (dribbler->IsCommandFinished())
                dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
        }
        EXPECT_TRUE(turned) << c.to;
        EXPECT_EQ(dribbler->m_Status.direction & 15, c.to);
        world.Tick(40);
        EXPECT_EQ(Owner(), dribbler);
        EXPECT_LT(Distance(world.Ball()->m_Position, dribbler->m_Status.position), 6000);
        // He carries on the new way.
        const M3DXVector3 way = dribbler->m_Status.position;
        EXPECT_GT(c.to == 8 ? way.z : -way.x, 5000) << c.to;
    }
}

TEST_F(BallPlay, ADribblerSteeredOffHisLineStopsCarryingTheBallStraightOn)
{
    // The team AI moves a running dribbler's target a step ahead of him, two or four sectors off
    // his facing, every tick (as it does when an opponent shuts the way he wants to go). Running
    // towards his own goal, he must not push the ball on along his facing while the turn it asks
    // for is not found: that carried it into his own net.
    struct Case {
        int offset; // sectors from his facing to the target
    } cases[] = {{2}, {-2}, {4}, {-4}};
    for (const Case& c : cases) {
        CPlayer* dribbler = world.Player(0, 7);
        world.ClearPitchBut({dribbler});
        world.Place(dribbler, -20000, -4600, 12);
        world.GiveBallAtFeet(dribbler, 1000);
        _Cmd_Param_Dribble dribble = {0, M3DXVector3(-130000, 0, -4600)};
        dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &dribble);
        // Up to pace on his way back first.
        world.Tick(40);
        ASSERT_EQ(Owner(), dribbler) << c.offset;
        ASSERT_EQ(dribbler->m_Status.direction & 15, 12) << c.offset;
        const int startX = dribbler->m_Status.position.x;
        int straightOn = 0;
        bool turned = false;
        for (int i = 0; i < 120 && !turned; ++i) {
            M3DXVector3 target =
                dribbler->m_Status.position + CVectorHelper::Vec3FromDirAndLen(4096, (12 + c.offset) & 15);
            target.y = 0;
            if (dribbler->m_Status.command == PLAYER_COMMAND_DRIBBLE && !dribbler->IsCommandFinished()) {
                dribbler->m_CmdDribble.ModifyDestination(&target);
            } else {
                _Cmd_Param_Dribble on = {0, target};
                dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &on);
            }
            world.Tick();
            turned = (dribbler->m_Status.direction & 15) != 12;
            if (!turned)
                straightOn = startX - dribbler->m_Status.position.x;
            ASSERT_EQ(Owner(), dribbler) << c.offset << " tick " << i;
        }
        EXPECT_TRUE(turned) << c.offset << ": still facing his own goal";
        // About five metres before he turns, not the length of his half.
        EXPECT_LT(straightOn, 13000) << c.offset;
        EXPECT_GT(world.Ball()->m_Position.x, -120000) << c.offset;
    }
}

TEST_F(BallPlay, AHardShotThatCannotBeControlledIsDeflected)
{
    CPlayer* shooter = world.Player(1, 9);
    CPlayer* blocker = world.Player(0, 4);
    world.ClearPitchBut({shooter, blocker});
    world.Place(shooter, -60000, 0, 12);
    // Too near the shooter to get his body shaped for the ball in time.
    world.Place(blocker, -72000, 0, 4);
    world.GiveBallAtFeet(shooter, 1000);
    _Cmd_Param_Shoot shot = {nullptr, M3DXVector3(-135168, 0, 0), 60};
    shooter->SetCommand(PLAYER_COMMAND_SHOOT, &shot);
    ASSERT_TRUE(TickUntil(20, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_SHOOT; }));
    const int kicks = world.Ball()->m_iKickCounter;
    ASSERT_TRUE(TickUntil(40, [&] { return world.Ball()->m_iKickCounter != kicks; }));
    EXPECT_EQ(world.Ball()->m_eState, FOOTBALLSTATE_REFLECT);
    EXPECT_EQ(Owner(), nullptr) << "a touch, not a control";
    EXPECT_EQ(world.Status().pLastKicker, blocker);
    EXPECT_EQ(world.Status().countdown, 30);
    // It hit him.
    EXPECT_EQ(blocker->m_Status.command, PLAYER_COMMAND_FOOL);
    world.Tick(5);
    EXPECT_GT(world.Ball()->m_Position.x, -70000) << "it bounced back off him";
}

} // namespace
