// A human's footballer driven by scripted keys through the entry points of the frame loop: the
// keypad takes each frame's key word, then the match ticks. He runs with the stick, passes with
// a tap of B and shoots by holding and releasing A; at his own set piece a tap of B passes.
#include "match/PitchPlaces.h"

#include "engine/Keypad.h"
#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerSetPiece.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using gvtest::PlayerWorld;

constexpr unsigned kRight = 0x40;
constexpr unsigned kPassKey = 0x1;
constexpr unsigned kShotKey = 0x800;

using gvtest::Distance;

class HumanAction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        me = world.Player(0, 9);
        mate = world.Player(0, 7);
        world.ClearPitchBut({me, mate});
        keypad.reset(new CKeypad(nullptr));
        world.host.keypads[0] = keypad.get();
        input = world.ai->GetInputManager()->GetInput(0);
        input->m_pKeypad = keypad.get();
        input->m_iTeamID = 0;
        me->SetInputHandle(input);
        world.ai->GetInputManager()->CalculateInputCountOfTeam();
        ASSERT_EQ(me->m_iControlMode, CONTROL_MODE_HUMAN);
    }
    // Puts him standing, as the match leaves a player between actions.
    void Stand(CPlayer* p, int x, int z, int direction)
    {
        world.Place(p, x, z, direction);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }
    // One frame: the key word, then the match.
    void Frame(unsigned bits = 0, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            keypad->OperateKey(int(bits), true);
            keypad->Update();
            world.Tick();
        }
    }
    template <typename F>
    bool FramesUntil(int limit, F done)
    {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    PlayerWorld world;
    std::unique_ptr<CKeypad> keypad;
    CInput* input = nullptr;
    CPlayer* me = nullptr;
    CPlayer* mate = nullptr;
};

TEST_F(HumanAction, HoldingTheStickRunsThatWayAndLettingGoStops)
{
    Stand(me, 0, 0, 0);
    world.PlaceBall(-60000, 40000);
    Frame(kRight, 25);
    EXPECT_EQ(me->m_Status.command, PLAYER_COMMAND_INPUTHANDLE);
    EXPECT_EQ(me->m_Status.direction, 4);
    EXPECT_EQ(me->m_Status.state, PLAYER_STATE_RUNON);
    EXPECT_GT(me->m_Status.position.x, 6000);
    EXPECT_LT(std::abs(me->m_Status.position.z), 1500);
    Frame(0, 40);
    const M3DXVector3 stopped = me->m_Status.position;
    Frame(0, 5);
    EXPECT_EQ(me->m_Status.position, stopped);
    EXPECT_EQ(me->m_Status.targetSpeed, 0);
}

TEST_F(HumanAction, ATapOfPassPlaysTheBallToTheMateHeFaces)
{
    Stand(me, 0, 0, 4);
    Stand(mate, 28000, 2000, 12);
    // A defender deep in his half, wide of the play, keeps the mate onside.
    CPlayer* defender = world.Player(1, 2);
    defender->SetAvailable(1);
    world.Place(defender, 60000, -87000, 12);
    world.GiveBallAtFeet(me, 1000);
    Frame(0, 3);
    Frame(kPassKey);
    ASSERT_TRUE(FramesUntil(30, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_PASS; }));
    EXPECT_EQ(world.Status().pLastKicker, me);
    EXPECT_EQ(world.Status().pBallReceiver[0], mate);
    EXPECT_FALSE(input->GetPowerGuage()->IsReady()) << "the press is used up";
    ASSERT_TRUE(FramesUntil(80, [&] { return world.Status().pBallOwner == mate; }));
    EXPECT_LT(Distance(world.Ball()->m_Position, mate->m_Status.position), 4000);
}

TEST_F(HumanAction, HoldingAndReleasingShootStrikesAtGoal)
{
    Stand(me, 85000, 5000, 4);
    world.GiveBallAtFeet(me, 1000);
    Frame(0, 3);
    // Held for six frames: the power grows to 53 and the release fires it.
    Frame(kShotKey, 6);
    Frame();
    EXPECT_TRUE(FramesUntil(20, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_SHOOT; }));
    EXPECT_EQ(world.Status().pBallOwner, nullptr);
    EXPECT_EQ(world.Status().pPrevBallOwner, me);
    EXPECT_EQ(me->m_Status.state, PLAYER_STATE_SHOOT);
    _FOOTBALL_FramePosInfo line;
    world.Ball()->GetArriveEdgeInfo(0, 135168, &line);
    ASSERT_GE(line.frame, 0);
    EXPECT_LT(std::abs(line.position.z), 10240) << "between the posts";
    EXPECT_TRUE(FramesUntil(100, [&] { return world.Status().matchState == MATCH_STATE_GOAL; }));
}

// With no camera to follow the aim (the match server's match has none), the taker's aim line
// still names the receiver: the tap that takes the set piece plays the ball to him rather than
// leaving the taker running after a pass with nobody to go to.
TEST_F(HumanAction, ATapOfPassTakesHisSetPieceToTheMateAlongHisAim)
{
    struct Case {
        const char* what;
        int matchState;
        M3DXVector3 spot;
        int kind;
        M3DXVector3 mateAt;
        // Another team-mate in reach, off the aim.
        M3DXVector3 asideAt;
    };
    // Side 0 attacks +x.
    const Case cases[] = {
        {"goal kick", MATCH_STATE_GOALKICK, M3DXVector3(-129000, 0, 22000), PLACEMENT_KIND_DIRECT,
         M3DXVector3(-105000, 0, 30000), M3DXVector3(-128000, 0, -8000)},
        {"free kick", MATCH_STATE_FREEKICK, M3DXVector3(-20000, 0, -30000), PLACEMENT_KIND_DIRECT,
         M3DXVector3(5000, 0, -38000), M3DXVector3(-45000, 0, -20000)},
        {"corner", MATCH_STATE_CORNERKICK, M3DXVector3(135168, 0, 86016), PLACEMENT_KIND_CORNER,
         M3DXVector3(118000, 0, 62000), M3DXVector3(100000, 0, 86000)},
    };
    for (const Case& c : cases) {
        SetUp();
        Stand(mate, c.mateAt.x, c.mateAt.z, 12);
        CPlayer* aside = world.Player(0, 4);
        aside->SetAvailable(1);
        Stand(aside, c.asideAt.x, c.asideAt.z, 4);
        world.Flow()->SetMatchState(c.matchState, world.Team(0), c.spot.x, c.spot.z);
        world.Status().placementState = PLACEMENT_STATE_POSITIONING;
        world.Status().pPotentialReceiver = nullptr;
        _Cmd_Param_Placement placement = {c.spot, c.kind};
        me->SetCommand(PLAYER_COMMAND_PLACEMENT, &placement);
        // Past the first steps, in which the state takes no kick.
        Frame(0, 25);
        ASSERT_EQ(me->m_Status.state, PLAYER_STATE_PLACEMENT) << c.what;
        EXPECT_EQ(me->m_StatePlacement.GetReceiver(), mate) << c.what;
        Frame(kPassKey);
        EXPECT_TRUE(FramesUntil(60, [&] { return world.Ball()->m_eState == FOOTBALLSTATE_PASS; }))
            << c.what << ": command " << int(me->m_Status.command) << ", state " << int(me->m_Status.state);
        EXPECT_EQ(world.Status().pBallReceiver[0], mate) << c.what;
    }
}

} // namespace
