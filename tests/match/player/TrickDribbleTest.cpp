// The side-step dribble and the four tricks as the states run them with the built key frames: the
// side-step's three touches sideways and its end facing that way, or its end at the first touch
// when the ball is gone; each trick's touches, its turn and what follows it, and a roulette whose
// touches cannot reach the ball, which leaves the ball where it lies and turns all the same.
#include "match/player/PlayerTrick.h"

#include "match/VectorHelper.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using gvtest::PlayerWorld;

class TrickDribble : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        me = world.Player(0, 9);
        world.ClearPitchBut({me});
    }
    // Standing at the centre spot facing +x (sector 4), the ball 700 in front of him and his.
    void Ready()
    {
        world.Place(me, 0, 0, 4);
        me->SetState(PLAYER_STATE_WAIT, nullptr);
        world.GiveBallAtFeet(me, 700);
    }
    // Ticks while the state runs (at most the limit); the ticks it ran, the deepest side step
    // seen and whether he owned the ball throughout.
    struct Run {
        int ticks = 0;
        int deepestStep = 0;
        bool keptBall = true;
    };
    Run RunState(int state, int limit = 100)
    {
        Run run;
        while (run.ticks < limit && me->m_Status.state == state && !me->IsStateFinished()) {
            world.Tick();
            ++run.ticks;
            if (me->m_Status.state == PLAYER_STATE_DRIBBLESIDE)
                run.deepestStep = std::max(run.deepestStep, me->m_StateDribbleSide.GetStep());
            run.keptBall = run.keptBall && world.Status().pBallOwner == me;
        }
        return run;
    }
    int Kicks() { return world.Ball()->m_iKickCounter; }

    PlayerWorld world;
    CPlayer* me = nullptr;
};

// Side 0 steps to his left of the facing (four sectors on), side 1 to his right, each with its
// own animation: three touches carry the ball across, and he ends facing the way he went.
TEST_F(TrickDribble, TheSideStepCarriesTheBallThreeStepsAcrossAndEndsFacingThatWay)
{
    struct Case {
        int side;
        int behavior;
        int sideDirection;
        int zSign; // the way across: sector 8 is +z, sector 0 -z
    } const cases[] = {{0, PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_M, 8, 1}, {1, PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Ready();
        const int kicks = Kicks();
        int side = c.side;
        me->SetState(PLAYER_STATE_DRIBBLESIDE, &side);
        EXPECT_EQ(me->m_Status.behavior, c.behavior);
        EXPECT_EQ(me->m_StateDribbleSide.GetSideDirection(), c.sideDirection);
        EXPECT_EQ(me->m_StateDribbleSide.GetStep(), 1);
        const Run run = RunState(PLAYER_STATE_DRIBBLESIDE);
        EXPECT_LT(run.ticks, 100) << "the stepping ends";
        EXPECT_EQ(run.deepestStep, 3);
        EXPECT_EQ(Kicks() - kicks, 3) << "a touch a step";
        EXPECT_TRUE(run.keptBall);
        const M3DXVector3 at = me->m_Status.position;
        EXPECT_GT(at.z * c.zSign, 8000) << "across";
        EXPECT_LT(std::abs(at.x), 500) << "not forward";
        EXPECT_GT(world.Ball()->m_Position.z * c.zSign, at.z * c.zSign) << "the ball goes on ahead of him";
        EXPECT_EQ(me->m_Status.direction & 15, c.sideDirection);
        EXPECT_EQ(me->m_Status.facing, static_cast<int16_t>(CVectorHelper::DegreeFromDir(c.sideDirection)));
    }
}

// The ball gone before the first touch: no touch, the stepping ends there, and he ends facing the
// side all the same, having hardly moved.
TEST_F(TrickDribble, TheSideStepWithoutTheBallEndsAtItsFirstTouch)
{
    Ready();
    int side = 0;
    me->SetState(PLAYER_STATE_DRIBBLESIDE, &side);
    world.Ball()->PutDownFootball(20000, 20000);
    world.Status().pBallOwner = nullptr;
    const int kicks = Kicks();
    const Run run = RunState(PLAYER_STATE_DRIBBLESIDE);
    EXPECT_LT(run.ticks, 100);
    EXPECT_EQ(run.deepestStep, 4) << "stepping over at the first contact";
    EXPECT_EQ(Kicks(), kicks);
    EXPECT_EQ(world.Ball()->m_Position.x, 20000);
    EXPECT_EQ(me->m_Status.direction & 15, 8);
    EXPECT_LT(CVectorHelper::Distance(me->m_Status.position.x, me->m_Status.position.z), 1000);
}

// Each trick: its behaviour from the start, one more trick counted, its touches of the ball where
// they can reach it, the turn it leaves him in and what follows. A roulette whose touches find the
// ball out of reach (it lies behind him) leaves the ball where it lies and turns all the same.
TEST_F(TrickDribble, EachTrickTouchesTheBallWhereItCanAndLeavesThePlayerFacingItsWay)
{
    struct Case {
        const char* what;
        int behavior;
        bool ballAtFeet;
        int touches;
        int turn;
        int after; // the state that follows; 0 the plain stand of the computer's wait
    } const cases[] = {
        {"cross-over", PLAYER_BEHAVIOR_CROSSING, true, 2, 0, 0},
        {"flip-flap", PLAYER_BEHAVIOR_FLIP_FLAP, true, 3, -2, PLAYER_STATE_RUNTOWITHBALL},
        {"flip-flap mirrored", PLAYER_BEHAVIOR_FLIP_FLAP_M, true, 3, 2, PLAYER_STATE_RUNTOWITHBALL},
        {"roulette", PLAYER_BEHAVIOR_MARSILLE_ROULETTE, true, 2, -2, 0},
        {"roulette mirrored", PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M, true, 2, 2, 0},
        {"drag back", PLAYER_BEHAVIOR_DRIBBLE_BACK, true, 2, 0, 0},
        {"roulette out of reach", PLAYER_BEHAVIOR_MARSILLE_ROULETTE, false, 0, -2, 0},
        {"roulette mirrored out of reach", PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M, false, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ready();
        if (!c.ballAtFeet) {
            world.Ball()->PutDownFootball(-5000, 0);
            world.Status().pBallOwner = nullptr;
        }
        const M3DXVector3 ball = world.Ball()->m_Position;
        const int kicks = Kicks();
        const int tricks = me->m_Status.trickCount;
        _State_Param_SpecialDribble trick;
        trick.behavior = c.behavior;
        trick.movement = M3DXVector3(-2400, 0, 0);
        me->SetState(PLAYER_STATE_SPECIALDRIBBLE, &trick);
        EXPECT_EQ(me->m_Status.behavior, c.behavior);
        EXPECT_EQ(me->m_Status.trickCount, tricks + 1);
        const Run run = RunState(PLAYER_STATE_SPECIALDRIBBLE);
        const int frames = me->GetActionFrames(GetPlayerActionFromBehavior(c.behavior)) - 1;
        EXPECT_EQ(run.ticks, frames) << "a frame a tick, to the animation's end";
        EXPECT_EQ(Kicks() - kicks, c.touches);
        EXPECT_EQ(me->m_Status.direction & 15, (4 + c.turn) & 15);
        if (c.ballAtFeet) {
            EXPECT_EQ(world.Status().pBallOwner, me) << "he keeps it";
        } else {
            EXPECT_EQ(world.Ball()->m_Position.x, ball.x);
            EXPECT_EQ(world.Ball()->m_Position.z, ball.z);
        }
        if (c.after)
            EXPECT_EQ(me->m_Status.state, c.after);
        else
            EXPECT_NE(me->m_Status.state, PLAYER_STATE_SPECIALDRIBBLE);
        EXPECT_EQ(me->m_StateSpecialDribble.HasLandedTouch(), c.after == PLAYER_STATE_RUNTOWITHBALL);
        if (c.behavior == PLAYER_BEHAVIOR_DRIBBLE_BACK)
            EXPECT_EQ(me->m_Status.targetSpeed, 0) << "the drag back stops him";
    }
}

} // namespace
