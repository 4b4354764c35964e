// Behaviours and animation frames with the built animations: which action a behaviour plays,
// how the clock runs, loops and holds, and how a player's speed follows the speed his state asks.
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gvtest::PlayerWorld;

class PlayerAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        p = world.Player(1, 8);
        world.ClearPitchBut({p});
        world.Place(p, 0, 0, 4);
    }
    int EndTime(int action) { return world.Animation()->GetAnimationSetInfo(action)->nPeriod / 2; }

    PlayerWorld world;
    CPlayer* p;
};

TEST_F(PlayerAnimation, ABehaviourPlaysItsActionFromTheStart)
{
    struct Case {
        int behavior;
        int action;
        int mirrored;
    };
    const Case cases[] = {
        {PLAYER_BEHAVIOR_RUN, 2, 0},       {PLAYER_BEHAVIOR_TURN90_LEFT_M, 16, 1}, {PLAYER_BEHAVIOR_TURN90_LEFT, 16, 0},
        {PLAYER_BEHAVIOR_REFEREE, 116, 0}, {PLAYER_BEHAVIOR_CELEBRATION2, 137, 0}, {PLAYER_BEHAVIOR_TACKLE_M, 89, 1}};
    for (const Case& c : cases) {
        p->SetBehavior(c.behavior);
        EXPECT_EQ(p->m_Animation.action, c.action) << c.behavior;
        EXPECT_EQ(p->m_Animation.mirrored, c.mirrored) << c.behavior;
        EXPECT_EQ(p->m_Animation.time, 0) << c.behavior;
        EXPECT_EQ(p->m_Animation.endTime, EndTime(c.action)) << c.behavior;
        EXPECT_EQ(p->m_Animation.loopCount, 0);
    }
}

TEST_F(PlayerAnimation, SpecialBehaviours)
{
    // The right turn after a left one plays the left turn mirrored.
    p->SetBehavior(PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT);
    p->SetBehavior(PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT);
    EXPECT_EQ(p->m_Animation.action, 28);
    EXPECT_EQ(p->m_Animation.mirrored, 1);
    p->SetBehavior(PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_2);
    p->SetBehavior(PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT);
    EXPECT_EQ(p->m_Animation.action, 29);
    EXPECT_EQ(p->m_Animation.mirrored, 0);

    // PLAYER_BEHAVIOR_NONE records the id and leaves the animation.
    p->SetBehavior(PLAYER_BEHAVIOR_REFEREE);
    p->m_Animation.time = 4000;
    p->SetBehavior(PLAYER_BEHAVIOR_NONE);
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_NONE);
    EXPECT_EQ(p->m_Status.prevBehavior, PLAYER_BEHAVIOR_REFEREE);
    EXPECT_EQ(p->m_Animation.action, 116);
    EXPECT_EQ(p->m_Animation.time, 4000);

    // A behaviour that starts at its key frame starts 1.5 frames per flag step in.
    _PlayerKeyFrameInfo key;
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K, &key);
    p->SetBehavior(PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K);
    EXPECT_EQ(p->m_Animation.time, 3 * (int8_t(key.nFlag) * 1024) / 4);

    // Out of range: ignored.
    p->SetBehavior(225);
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K);
}

TEST_F(PlayerAnimation, RunAndSprintShareOneStride)
{
    p->SetBehavior(PLAYER_BEHAVIOR_RUN);
    p->m_Animation.time = 8000;
    p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
    EXPECT_EQ(p->m_Status.behavior, PLAYER_BEHAVIOR_RUN_FAST);
    EXPECT_EQ(p->m_Animation.action, 3);
    EXPECT_EQ(p->m_Animation.time, 6000);
    // The switch is not a new behaviour.
    EXPECT_NE(p->m_Status.prevBehavior, PLAYER_BEHAVIOR_RUN);
    // Asking for the run already running changes nothing.
    p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
    EXPECT_EQ(p->m_Animation.time, 6000);
}

TEST_F(PlayerAnimation, RepeatingABehaviourRestartsIt)
{
    p->SetBehavior(PLAYER_BEHAVIOR_REFEREE);
    p->m_Animation.time = 9000;
    p->SetBehavior(PLAYER_BEHAVIOR_REFEREE);
    EXPECT_EQ(p->m_Animation.time, 0);
    // Standing still keeps its breath.
    p->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    const int time = p->m_Animation.time;
    EXPECT_EQ(time % 768, 0);
    p->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    EXPECT_EQ(p->m_Animation.time, time);
}

TEST_F(PlayerAnimation, FramesAdvance775ATickAtTheNominalStep)
{
    p->SetBehavior(PLAYER_BEHAVIOR_REFEREE);
    for (int tick = 1; tick <= 5; ++tick) {
        p->AdvanceFrame();
        EXPECT_EQ(p->m_Animation.time, 775 * tick);
    }
}

TEST_F(PlayerAnimation, LoopingHoldingAndReturningAtTheEnd)
{
    struct Case {
        int behavior;
        int timeAfter; // -1: end time - 512 (the last frame)
        int loops;
    };
    const Case cases[] = {
        {PLAYER_BEHAVIOR_WAIT, 0, 1},             // looping: lands exactly on the end and wraps to 0
        {PLAYER_BEHAVIOR_REFEREE, -1, 1},         // plays once and holds its last frame
        {PLAYER_BEHAVIOR_INJURE, 13312, 1},       // lying injured returns to frame 26
        {PLAYER_BEHAVIOR_CELEBRATION1, 41984, 1}, // a celebration stays on frame 82
    };
    for (const Case& c : cases) {
        p->SetBehavior(c.behavior);
        const int end = p->m_Animation.endTime;
        ASSERT_GT(end, 775);
        p->m_Animation.time = static_cast<uint16_t>(end - 775);
        p->m_Animation.loopCount = 0;
        p->AdvanceFrame();
        EXPECT_EQ(p->m_Animation.time, c.timeAfter < 0 ? end - 512 : c.timeAfter) << c.behavior;
        EXPECT_EQ(p->m_Animation.loopCount, c.loops) << c.behavior;
    }
    // A held last frame stays held.
    p->SetBehavior(PLAYER_BEHAVIOR_REFEREE);
    for (int i = 0; i < 200; ++i)
        p->AdvanceFrame();
    EXPECT_EQ(p->m_Animation.time, p->m_Animation.endTime - 512);
    EXPECT_EQ(p->m_Animation.loopCount, 1);
}

TEST_F(PlayerAnimation, AStrugglePlayedOverARunStartsTheRunAgain)
{
    p->SetBehavior(PLAYER_BEHAVIOR_RUN);
    p->SetCurrentAction(6, 0, 0);
    p->m_Animation.time = static_cast<uint16_t>(p->m_Animation.endTime - 100);
    p->AdvanceFrame();
    EXPECT_EQ(p->m_Animation.action, 2);
    EXPECT_EQ(p->m_Animation.time, 0);
}

TEST_F(PlayerAnimation, SpeedFollowsTheTargetByTheState)
{
    _PlayerStatus& st = p->m_Status;
    st.state = PLAYER_STATE_WAIT;
    st.targetSpeed = 700;
    st.speed = 0;
    p->UpdatePosition();
    EXPECT_EQ(st.speed, 700);

    // Running toward the ball: acceleration 60 and a sprint of 930 gain 930 / 60 a tick.
    world.SetAbility(p, 2, 60);
    ASSERT_EQ(st.sprintSpeed, 930);
    world.SetAbility(p, 4, 45);
    ASSERT_EQ(p->GetAbility(ABILITY_ACCELERATION), 60);
    st.state = PLAYER_STATE_RUNTO;
    st.command = PLAYER_COMMAND_GETBALL;
    st.targetSpeed = 930;
    st.speed = 100;
    p->UpdatePosition();
    EXPECT_EQ(st.speed, 115);

    // Any other run steps by the acceleration less 30, and never stalls.
    world.SetAbility(p, 4, 70);
    const int acceleration = p->GetAbility(ABILITY_ACCELERATION);
    st.command = PLAYER_COMMAND_RUNTO;
    st.speed = 100;
    p->UpdatePosition();
    EXPECT_EQ(st.speed, 100 + acceleration - 30);
    st.speed = st.targetSpeed - 5;
    p->UpdatePosition();
    EXPECT_EQ(st.speed, st.targetSpeed);
    // Slowing down is at once.
    st.targetSpeed = 200;
    p->UpdatePosition();
    EXPECT_EQ(st.speed, 200);
}

TEST_F(PlayerAnimation, MovementIsTheVelocityPerFiftyTicksScaledInADuel)
{
    _PlayerStatus& st = p->m_Status;
    st.state = PLAYER_STATE_WAIT;
    st.velocity = M3DXVector3(900, 0, -300);
    st.targetSpeed = 949;
    st.contactSpeed = 949;
    st.speedFactor = 256;
    p->UpdatePosition();
    EXPECT_EQ(st.position, M3DXVector3(900, 0, -300));
    EXPECT_EQ(st.prevPosition, M3DXVector3());
    EXPECT_EQ(p->m_Animation.renderPosition[0], 900 >> 4);
    st.speedFactor = 128;
    p->UpdatePosition();
    EXPECT_EQ(st.position, M3DXVector3(1350, 0, -450));
    // A player out of play does not move.
    p->SetAvailable(0);
    p->UpdatePosition();
    EXPECT_EQ(st.position, M3DXVector3(1350, 0, -450));
}

} // namespace

namespace {

TEST_F(PlayerAnimation, AKeeperGetsUpWhereHisDiveLeftHim)
{
    CPlayer* keeper = world.Player(1, 0);
    world.ClearPitchBut({keeper});
    world.Place(keeper, 100000, 2000, 4);
    keeper->SetAvailable(1);
    // A jumping save to his left, then up: 3000 along his direction, 1500 along his facing and
    // 1000 along the dive, which goes to his left (-z while he faces +x).
    keeper->SetBehavior(PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP);
    keeper->m_Status.position.y = 700;
    keeper->SetBehavior(PLAYER_BEHAVIOR_GET_UP);
    EXPECT_EQ(keeper->m_Status.position, M3DXVector3(100000 + 3000 + 1500, 0, 2000 - 1000));
    EXPECT_EQ(keeper->m_Animation.action, 84);
    // Getting up from standing moves nobody.
    keeper->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    const M3DXVector3 at = keeper->m_Status.position;
    keeper->SetBehavior(PLAYER_BEHAVIOR_GET_UP);
    EXPECT_EQ(keeper->m_Status.position, at);
}

// In open play an outfield player whose action carries him on past the touchline or the goal
// line stops at the edge of the pitch's surroundings, so the run that follows never sets him back
// in one jump; a keeper diving into his net is let be.
TEST_F(PlayerAnimation, AnOutfieldPlayerInOpenPlayStopsAtTheEdgeOfThePitchsSurroundings)
{
    world.Status().matchState = MATCH_STATE_OPENPLAY;
    struct Case {
        int x, z, vx, vz;
        int wantX, wantZ;
    };
    // The edge: x at 137728, z at 88576.
    const Case cases[] = {
        {-11000, -88000, 0, -1000, -11000, -88576},
        {-137000, -31000, -1200, 0, -137728, -31000},
        {137500, 88400, 600, 600, 137728, 88576},
        {50000, 80000, 0, 900, 50000, 80900},
    };
    _PlayerStatus& st = p->m_Status;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
        world.Place(p, c.x, c.z, 4);
        st.state = PLAYER_STATE_TURNONWITHBALL;
        st.velocity = M3DXVector3(c.vx, 0, c.vz);
        st.targetSpeed = st.speed = st.velocity.Length();
        p->UpdatePosition();
        EXPECT_EQ(st.position.x, c.wantX);
        EXPECT_EQ(st.position.z, c.wantZ);
    }

    CPlayer* keeper = world.Player(0, 0);
    keeper->m_iControlMode = p->m_iControlMode;
    world.Place(keeper, 137000, 0, 4);
    keeper->m_Status.state = PLAYER_STATE_RUNTO;
    keeper->m_Status.velocity = M3DXVector3(1000, 0, 0);
    keeper->m_Status.targetSpeed = keeper->m_Status.speed = 1000;
    keeper->UpdatePosition();
    EXPECT_EQ(keeper->m_Status.position.x, 138000);
}

} // namespace
