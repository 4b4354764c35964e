// The rules under ball play, one at a time with the built key frames: the touching radius, the
// turn classes of the choice, pass and cross targets, the long pass's extra height, the first
// touch's push, free dribbling directions and the pitch bounds of a run for the ball.
#include "match/PitchPlaces.h"

#include "match/ActionPowerGuage.h"
#include "match/VectorHelper.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

using gvtest::PlayerWorld;

using gvtest::Distance;

class BallPlayRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.AnimationsLoaded());
        me = world.Player(0, 9);
    }
    void Stand(CPlayer* p, int x, int z, int direction)
    {
        world.Place(p, x, z, direction);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }
    // The ball lying loose at a point.
    void BallAt(const M3DXVector3& at)
    {
        world.PlaceBall(at.x, at.z);
        world.Ball()->m_Position.y = at.y;
        world.Ball()->m_PrevPosition = world.Ball()->m_Position;
        Bearings();
    }
    // The bearing of every player to the ball, as the team manager keeps it.
    void Bearings()
    {
        const M3DXVector3 at = world.Ball()->m_Position;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 11; ++i) {
                _PlayerStatus& st = world.Player(side, i)->m_Status;
                st.ballBearing.SetOffset(at.x - st.position.x, at.z - st.position.z);
            }
    }

    PlayerWorld world;
    CPlayer* me = nullptr;
};

// The ball touches the body within 600, 800 for its owner and 1200 at a contact frame, each
// grown by 50 / 33 at the steady tick of 50.
TEST_F(BallPlayRules, TheTouchingRadiusGrowsWithTheTick)
{
    world.ClearPitchBut({me});
    Stand(me, 0, 0, 4);
    struct Case {
        bool owner;
        int frame;
        int distance;
        bool touches;
    } cases[] = {
        {false, -1, 909, true}, {false, -1, 910, false}, {true, -1, 1212, true}, {true, -1, 1213, false},
        {false, 4, 1818, true}, {false, 4, 1819, false},
    };
    for (const Case& c : cases) {
        BallAt(M3DXVector3(c.distance, 0, 0));
        world.Status().pBallOwner = c.owner ? me : nullptr;
        // Frame 4 at tick 200: the moment of the contact frame itself.
        EXPECT_EQ(me->CheckCanCollideBall(0, 4, 0, 1000, 0, c.frame, c.frame == -1 ? -1 : 200), c.touches)
            << c.distance << (c.owner ? " owner" : "") << " frame " << c.frame;
    }
    // Heights are taken 512 either side of the window.
    world.Status().pBallOwner = nullptr;
    BallAt(M3DXVector3(500, 1512, 0));
    EXPECT_TRUE(me->CheckCanCollideBall(0, 4, 0, 1000, 0, -1, -1));
    BallAt(M3DXVector3(500, 1513, 0));
    EXPECT_FALSE(me->CheckCanCollideBall(0, 4, 0, 1000, 0, -1, -1));
}

// A wanted turn falls into a class of candidates and leaves the rest of the turn to come.
TEST_F(BallPlayRules, TurnsWithTheBallByClass)
{
    world.ClearPitchBut({me});
    struct Case {
        int turn;
        int remaining;
        std::set<int> behaviours;
    } cases[] = {
        {0, 0, {74, 75, 77}}, {1, 1, {74, 75, 42}}, {-2, 0, {197, 37, 41}}, {4, 0, {44, 207, 50}},
        {-4, 0, {43, 206, 49}}, {7, -1, {56, 58, 54}}, {8, 0, {56, 58, 54}}, {-7, 1, {59, 57, 55, 53}},
    };
    for (const Case& c : cases) {
        Stand(me, 0, 0, 4);
        world.GiveBallAtFeet(me, 800);
        Bearings();
        _PlayerGetBallParam contact = {};
        ASSERT_TRUE(me->GetPlayerGetBallAction(PLAYERGETBALL_TURN, (4 + c.turn) & 15, nullptr, &contact)) << c.turn;
        EXPECT_EQ(contact.remainingTurn, c.remaining) << c.turn;
        EXPECT_TRUE(c.behaviours.count(contact.nBehavior)) << c.turn << " chose " << contact.nBehavior;
    }
    // Stopping the ball is done facing it: a wanted sector three off is refused outright.
    Stand(me, 0, 0, 4);
    world.GiveBallAtFeet(me, 800);
    Bearings();
    _PlayerGetBallParam contact = {};
    EXPECT_TRUE(me->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, 4, nullptr, &contact));
    EXPECT_FALSE(me->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, 7, nullptr, &contact));
}

TEST_F(BallPlayRules, NothingIsChosenOutsidePlayOrOutOfReach)
{
    world.ClearPitchBut({me});
    Stand(me, 0, 0, 4);
    world.GiveBallAtFeet(me, 800);
    Bearings();
    _PlayerGetBallParam contact = {};
    world.Status().matchState = MATCH_STATE_THROWIN;
    world.Status().placementState = PLACEMENT_STATE_REFEREEACTION;
    EXPECT_FALSE(me->GetPlayerGetBallAction(PLAYERGETBALL_TURN, 4, nullptr, &contact));
    world.Status().placementState = PLACEMENT_STATE_POSITIONING;
    EXPECT_TRUE(me->GetPlayerGetBallAction(PLAYERGETBALL_TURN, 4, nullptr, &contact));
    world.Status().matchState = MATCH_STATE_OPENPLAY;
    me->m_Status.ballBearing.GiveDistance(9601);
    EXPECT_FALSE(me->GetPlayerGetBallAction(PLAYERGETBALL_TURN, 4, nullptr, &contact));
}

TEST_F(BallPlayRules, ShortPassTargetsLieBetweenTheDistanceLimits)
{
    CPlayer* mate = world.Player(0, 7);
    world.ClearPitchBut({me, mate});
    Stand(me, 0, 0, 4);
    struct Case {
        int distance;
        bool found;
    } cases[] = {{10751, false}, {10752, true}, {92160, true}, {92161, false}};
    for (const Case& c : cases) {
        Stand(mate, c.distance, 0, 12);
        M3DXVector3 target;
        CPlayer* receiver = nullptr;
        EXPECT_EQ(me->SelectPassPoint(4, SELECTPASSPOINT_SHORT, 100, &target, &receiver), c.found ? 1 : 0) << c.distance;
        EXPECT_EQ(receiver, c.found ? mate : nullptr) << c.distance;
        EXPECT_EQ(target, c.found ? M3DXVector3(c.distance, 0, 0) : M3DXVector3(25600, 0, 0)) << c.distance;
    }
}

TEST_F(BallPlayRules, LongPassLengthsAndTheKickOffPartner)
{
    CPlayer* mate = world.Player(0, 7);
    world.ClearPitchBut({me, mate});
    Stand(me, 0, 0, 4);
    Stand(mate, 0, 60000, 0);
    // Nobody in range: the point at the kick's length, the mate nearest to it as receiver.
    struct Case {
        int power;
        int length;
    } cases[] = {{0, 46080}, {100, 140800}, {250, 46293}};
    for (const Case& c : cases) {
        M3DXVector3 target;
        CPlayer* receiver = nullptr;
        EXPECT_EQ(me->SelectPassPoint(4, SELECTPASSPOINT_LONG, c.power, &target, &receiver), 1);
        EXPECT_EQ(target, M3DXVector3(c.length, 0, 0)) << c.power;
        EXPECT_EQ(receiver, mate);
    }
    // In range the pass goes the kick's length towards the mate.
    Stand(mate, 46000, 4000, 0);
    M3DXVector3 target;
    CPlayer* receiver = nullptr;
    me->SelectPassPoint(4, SELECTPASSPOINT_LONG, 0, &target, &receiver);
    EXPECT_EQ(receiver, mate);
    EXPECT_NEAR(Distance(target, M3DXVector3()), 46080, 20) << target.x << "," << target.z;

    // At a kick-off the number 10 passes to the partner beside him, whatever was asked.
    CPlayer* ten = world.Player(0, 10);
    CPlayer* partner = world.Team(0)->GetPlayerByOffset(9);
    ASSERT_NE(partner, nullptr);
    world.Status().matchState = MATCH_STATE_KICKOFF;
    EXPECT_EQ(ten->SelectPassPoint(12, SELECTPASSPOINT_LONG, 100, &target, &receiver), 1);
    EXPECT_EQ(receiver, partner);
    EXPECT_EQ(target, M3DXVector3(partner->m_Status.position.x, 0, partner->m_Status.position.z));
}

TEST_F(BallPlayRules, ACrossGoesToTheFarMateAheadOfHim)
{
    CPlayer* far = world.Player(0, 10);
    world.ClearPitchBut({me, far});
    Stand(me, 100000, -70000, 4);
    world.GiveBallAtFeet(me, 900);
    Bearings();
    Stand(far, 90000, 15000, 4);
    Bearings();
    M3DXVector3 target;
    CPlayer* receiver = nullptr;
    EXPECT_EQ(me->SelectPassPoint_Cross(&target, &receiver), 1);
    EXPECT_EQ(receiver, far);
    EXPECT_EQ(target.z, 15000);
    // Ahead of him towards goal, inside the goal area's depth, with the power in its height.
    EXPECT_GE(target.x, 108160);
    EXPECT_LE(target.x, 132668);
    EXPECT_EQ(target.y, far->m_Status.BallDistance() / 1408);
}

// The extra height of a long pass grows as the long-passing ability falls below 80; a better
// passer adds none, never a negative height.
TEST_F(BallPlayRules, TheLongPassExtraHeightIsNeverNegative)
{
    CPlayer* mate = world.Player(0, 7);
    world.ClearPitchBut({me, mate});
    struct Case {
        int ability;
        int most;
    } cases[] = {{60, 1500}, {79, 0}, {81, 0}, {82, 0}, {99, 0}};
    for (const Case& c : cases) {
        std::set<int> heights;
        for (int attempt = 0; attempt < 12; ++attempt) {
            Stand(me, -40000, 0, 4);
            Stand(mate, 40000, 0, 12);
            me->m_pAbility[ABILITY_STRENGTH] = uint8_t(c.ability);
            world.GiveBallAtFeet(me, 1000);
            Bearings();
            M3DXVector3 target = mate->m_Status.position;
            ASSERT_TRUE(me->TestActionAvailable(POWERGUAGE_LONGPASS, 100, mate, &target, 0)) << c.ability;
            for (int i = 0; i < 20 && world.Ball()->m_eState != FOOTBALLSTATE_LONGPASS; ++i)
                world.Tick();
            ASSERT_EQ(world.Ball()->m_eState, FOOTBALLSTATE_LONGPASS) << c.ability;
            int x, z, apex;
            world.Ball()->GetLastParam(&x, &z, &apex, nullptr);
            EXPECT_GE(apex, 0) << c.ability;
            EXPECT_LE(apex, c.most) << c.ability;
            EXPECT_EQ(apex % 100, 0);
            heights.insert(apex);
        }
        if (c.most > 0) {
            EXPECT_GT(heights.size(), 1u) << "drawn, not fixed";
        }
    }
}

// The first touch of a control pushes the ball its behaviour's length; poorer control pushes it
// further, up to three times as far.
TEST_F(BallPlayRules, TheFirstTouchPushDependsOnControl)
{
    world.ClearPitchBut({me});
    for (int control : {99, 50}) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            Stand(me, 0, 0, 4);
            BallAt(M3DXVector3(900, 0, 0));
            me->m_pAbility[ABILITY_BALL_CONTROL] = uint8_t(control);
            _State_Param_Trap trap = {};
            trap.behavior = PLAYER_BEHAVIOR_CONTROL;
            trap.finalSector = 4;
            me->SetState(PLAYER_STATE_TRAP, &trap);
            me->m_StateTrap.SendBallReflect(1000, 0, -1);
            int x, z;
            world.Ball()->GetLastParam(&x, &z, nullptr, nullptr);
            EXPECT_EQ(z, 0);
            if (control == 99) {
                EXPECT_LE(x, 1020);
                EXPECT_GE(x, 1000);
            } else {
                EXPECT_GE(x, 1000);
                EXPECT_LE(x, 2000);
            }
        }
    }
}

TEST_F(BallPlayRules, FreeDribblingDirections)
{
    world.ClearPitchBut({me});
    Stand(me, 0, 0, 4);
    world.GiveBallAtFeet(me, 900);
    Bearings();
    int flags[16];
    EXPECT_EQ(me->CheckAvailDribbleDir(flags, 0), 1);
    for (int f : flags)
        EXPECT_EQ(f, 1);
    // By the goal line nothing goes on towards it; along the touchline nothing goes out.
    Stand(me, 120000, 70000, 4);
    me->CheckAvailDribbleDir(flags, 0);
    for (int d = 1; d <= 11; ++d)
        EXPECT_EQ(flags[d], 0) << d;
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[14], 1);
    // Hemmed in on every side: no way out.
    Stand(me, 0, 0, 4);
    for (int i = 1; i <= 8; ++i) {
        CPlayer* q = world.Player(1, i);
        q->SetAvailable(1);
        const M3DXVector3 at = CVectorHelper::Vec3FromDirAndLen(5000, 2 * (i - 1));
        Stand(q, at.x, at.z, 0);
    }
    EXPECT_EQ(me->CheckAvailDribbleDir(flags, 0), 0);
    for (int f : flags)
        EXPECT_EQ(f, 0);
}

TEST_F(BallPlayRules, ARunForTheBallStaysInsideThePitchBounds)
{
    struct Case {
        M3DXVector3 point;
        bool out;
        int region;
    } cases[] = {
        {M3DXVector3(135424, 0, 0), false, -1},      {M3DXVector3(135425, 0, 0), true, 2},
        {M3DXVector3(0, 0, -86529), true, 0},        {M3DXVector3(0, 0, 86528), false, -1},
        {M3DXVector3(140000, 0, -90000), true, 1},   {M3DXVector3(140000, 0, 90000), true, 3},
        {M3DXVector3(0, 0, 90000), true, 4},         {M3DXVector3(-140000, 0, 90000), true, 5},
        {M3DXVector3(-135425, 0, 0), true, 6},       {M3DXVector3(-140000, 0, -90000), true, 7},
    };
    for (const Case& c : cases) {
        int region = -1;
        EXPECT_EQ(CPlayerCmd_GetBall::IsPointOutOfBound(&c.point, &region), c.out) << c.point.x << "," << c.point.z;
        EXPECT_EQ(region, c.region) << c.point.x << "," << c.point.z;
    }
}

// Kicks start only from states that let the player shape for the ball.
TEST_F(BallPlayRules, AKickStartsOnlyFromAStateThatAllowsIt)
{
    CPlayer* mate = world.Player(0, 7);
    world.ClearPitchBut({me, mate});
    Stand(mate, 20000, 0, 12);
    Stand(me, 0, 0, 0);
    world.GiveBallAtFeet(me, 900);
    _State_Param_TurnOn turn = {4, 0, 0};
    me->SetState(PLAYER_STATE_TURNON, &turn);
    me->m_Status.direction = 4;
    me->m_Status.facing = 0x4000;
    BallAt(M3DXVector3(900, 0, 0));
    M3DXVector3 target = mate->m_Status.position;
    EXPECT_EQ(me->TestActionAvailable(POWERGUAGE_SHORTPASS, 100, mate, &target, 0), 0);
    EXPECT_EQ(me->m_Status.state, PLAYER_STATE_TURNON);
    me->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(me->TestActionAvailable(POWERGUAGE_SHORTPASS, 100, mate, &target, 0), 1);
    EXPECT_EQ(me->m_Status.state, PLAYER_STATE_SHORTPASS);
    // A short pass needs a receiver.
    me->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(me->TestActionAvailable(POWERGUAGE_SHORTPASS, 100, nullptr, &target, 0), 0);
}

TEST_F(BallPlayRules, AKickOffPassGoesToThePartnerWithNobodyCalled)
{
    CPlayer* ten = world.Player(0, 10);
    CPlayer* partner = world.Team(0)->GetPlayerByOffset(9);
    ASSERT_NE(partner, nullptr);
    Stand(ten, 0, 0, 4);
    world.GiveBallAtFeet(ten, 900);
    world.Status().matchState = MATCH_STATE_KICKOFF;
    _PlayerGetBallParam contact = {};
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_KICK_FAST, &contact);
    M3DXVector3 somewhere(50000, 0, 30000);
    ten->ShortPass(&contact, 100, &somewhere, world.Player(0, 3), 1);
    const _State_Param_ShortPass& pass = ten->m_StateShortPass.GetParam();
    EXPECT_EQ(pass.target, M3DXVector3(partner->m_Status.position.x, 0, partner->m_Status.position.z));
    EXPECT_EQ(pass.pReceiver, nullptr);
    EXPECT_EQ(pass.through, 0);
    EXPECT_EQ(pass.power, 0);
}

} // namespace

namespace {

// A ball lying exactly on a behaviour's contact point is met by it.
TEST_F(BallPlayRules, ABallRightOnTheContactPointIsStraightAhead)
{
    world.ClearPitchBut({me});
    Stand(me, 0, 0, 4);
    world.GiveBallAtFeet(me, 900); // the reach of a quick kick
    Bearings();
    _PlayerGetBallParam contact = {};
    intptr_t distance = 20000;
    ASSERT_TRUE(me->GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, 4, reinterpret_cast<void*>(distance), &contact));
    EXPECT_EQ(contact.nBehavior, PLAYER_BEHAVIOR_KICK_FAST);
}

// The body covers the movement to the kicking point by the key frame, not that many times over.
TEST_F(BallPlayRules, AKickerStepsOnlyAsFarAsTheBall)
{
    world.ClearPitchBut({me});
    Stand(me, 0, 0, 4);
    world.GiveBallAtFeet(me, 5000);
    Bearings();
    _PlayerGetBallParam contact = {};
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_KICK_FAST, &contact);
    contact.contactOffset = M3DXVector3(4000, 0, 0);
    M3DXVector3 target(30000, 0, 0);
    me->ShortPass(&contact, 100, &target, world.Player(0, 7), 0);
    ASSERT_EQ(me->m_Status.state, PLAYER_STATE_SHORTPASS);
    for (int i = 0; i < 20 && !me->m_StateShortPass.HasKicked() && !me->IsStateFinished(); ++i)
        world.Tick();
    EXPECT_TRUE(me->m_StateShortPass.HasKicked()) << "met the ball at the key frame";
    // Three steps of a quarter each from outside the tick, four inside it: never beyond.
    EXPECT_GE(me->m_Status.position.x, 3000);
    EXPECT_LE(me->m_Status.position.x, 4000);
    EXPECT_EQ(world.Ball()->m_eState, FOOTBALLSTATE_PASS);
}

// A control or a turn steers the body by the way the contact prediction left it. That way is a
// distance: made in one step (a control without move frames) or as a speed (a quarter turn still
// reaching for the ball) it moved the player metres in a tick. He makes it at his sprint at most.
TEST_F(BallPlayRules, TheBodysWayToTheBallIsNeverFasterThanHisSprint)
{
    world.ClearPitchBut({me});
    world.PlaceBall(60000, 60000);
    const int sprint = me->m_Status.sprintSpeed;
    // A state starts inside a tick, whose move follows at once; then the ticks after it.
    auto largestStep = [&](int ticks) {
        M3DXVector3 start = me->m_Status.position;
        me->UpdatePosition();
        int most = Distance(start, me->m_Status.position);
        for (int i = 0; i < ticks; ++i) {
            const M3DXVector3 before = me->m_Status.position;
            world.Tick();
            most = std::max(most, Distance(before, me->m_Status.position));
        }
        return most;
    };

    // Stopping the ball under the sole: no move frames, the ball 3000 off the foot.
    Stand(me, 0, 0, 4);
    _State_Param_Trap trap = {};
    trap.behavior = PLAYER_BEHAVIOR_STOPBALL;
    trap.finalSector = 4;
    trap.contactOffset = M3DXVector3(3000, 0, 0);
    _PlayerKeyFrameInfo key = {};
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_STOPBALL, &key);
    ASSERT_EQ(key.nScale, 0);
    ASSERT_GT(key.nKeyFrame, 2);
    me->SetState(PLAYER_STATE_TRAP, &trap);
    EXPECT_LE(largestStep(key.nKeyFrame), sprint);
    // The way is made all the same, by the contact frame.
    EXPECT_NEAR(me->m_Status.position.x, 3000, 8);

    // A quarter turn whose ball is not where it was meant to be at the touch.
    Stand(me, 0, 0, 4);
    _State_Param_TurnOnWithBall turn = {};
    turn.behavior = PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L;
    turn.direction = 8;
    turn.turnSteps = 4;
    turn.movement = M3DXVector3(2500, 0, 2500);
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L, &turn.keyFrame);
    me->SetState(PLAYER_STATE_TURNONWITHBALL, &turn);
    EXPECT_LE(largestStep(12), sprint);
}

// States whose behaviour has no contact frame neither divide by it nor hang: a turn without one
// is made at once with the touch in the same start.
TEST_F(BallPlayRules, StatesWithoutAContactFrameEnd)
{
    world.ClearPitchBut({me});
    _PlayerKeyFrameInfo none = {};
    GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_CROSSING, &none);
    ASSERT_EQ(none.nKeyFrame, 0) << "a behaviour without a contact record";

    Stand(me, 0, 0, 4);
    world.GiveBallAtFeet(me, 900);
    Bearings();
    const int kicks = world.Ball()->m_iKickCounter;
    _State_Param_TurnOnWithBall turn = {};
    turn.behavior = PLAYER_BEHAVIOR_CROSSING;
    turn.direction = 6;
    turn.turnSteps = 2;
    turn.movement = M3DXVector3(300, 0, 0);
    turn.keyFrame = none;
    me->SetState(PLAYER_STATE_TURNONWITHBALL, &turn);
    EXPECT_EQ(world.Ball()->m_iKickCounter, kicks + 1) << "touched in the start";
    world.Tick(3);
    EXPECT_TRUE(me->IsStateFinished() || me->m_Status.state != PLAYER_STATE_TURNONWITHBALL);

    Stand(me, 0, 0, 4);
    _State_Param_Trap trap = {};
    trap.behavior = PLAYER_BEHAVIOR_CROSSING;
    trap.finalSector = 4;
    trap.remainingTurn = 1;
    trap.contactOffset = M3DXVector3(600, 0, 0);
    me->SetState(PLAYER_STATE_TRAP, &trap);
    world.Tick(3);
    EXPECT_NE(me->m_Status.state, PLAYER_STATE_TRAP);

    _State_Param_ShortPass pass = {};
    _State_Param_LongPass longPass = {};
    _State_Param_Shoot shot = {};
    struct Kick {
        int state;
        _State_Param_Kick* param;
    } states[] = {{PLAYER_STATE_SHORTPASS, &pass}, {PLAYER_STATE_LONGPASS, &longPass}, {PLAYER_STATE_SHOOT, &shot}};
    for (const Kick& k : states) {
        Stand(me, 0, 0, 4);
        world.GiveBallAtFeet(me, 900);
        k.param->behavior = PLAYER_BEHAVIOR_CROSSING;
        k.param->kickDirection = 4;
        k.param->movement = M3DXVector3(600, 0, 0);
        k.param->target = M3DXVector3(30000, 0, 0);
        me->SetState(k.state, k.param);
        EXPECT_LE(me->m_Status.targetSpeed, 600) << k.state;
        world.Tick(40);
        EXPECT_NE(me->m_Status.state, k.state) << k.state;
    }
}

// Every kick records its kicker, and a long ball is judged for offside as a pass is.
TEST_F(BallPlayRules, ALongBallToAnOffsideForwardIsPunished)
{
    CPlayer* forward = world.Player(0, 10);
    CPlayer* defender = world.Player(1, 3);
    world.ClearPitchBut({me, forward, defender});
    Stand(me, -20000, 0, 4);
    Stand(defender, 20000, 30000, 12);
    Stand(forward, 45000, 0, 12);
    world.GiveBallAtFeet(me, 1000);
    Bearings();
    M3DXVector3 target = forward->m_Status.position;
    ASSERT_TRUE(me->TestActionAvailable(POWERGUAGE_LONGPASS, 100, forward, &target, 0));
    for (int i = 0; i < 20 && world.Ball()->m_eState != FOOTBALLSTATE_LONGPASS; ++i)
        world.Tick();
    ASSERT_EQ(world.Ball()->m_eState, FOOTBALLSTATE_LONGPASS);
    EXPECT_EQ(world.Status().pLastKicker, me);
    EXPECT_EQ(world.Status().pPotentialOffside[10], forward);
    for (int i = 0; i < 200 && world.Status().matchState == MATCH_STATE_OPENPLAY; ++i)
        world.Tick();
    EXPECT_EQ(world.Status().matchState, MATCH_STATE_OFFSIDE);
    EXPECT_EQ(world.Status().pOffsidePlayer, forward);
}

} // namespace
