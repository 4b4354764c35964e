/*
 * Checks how key presses become a shot or pass with a power. Tests put the ball at a player's
 * feet, feed one key mask per update, and read the gauge while it charges or once its result is
 * ready. Holding a charging key builds up power and letting go finishes it, while taps,
 * clearances, crosses and direct commands give a result without a charge. The result also depends
 * on where the ball is, the match state, who has the ball and how near the opponents are, so each
 * test sets these before its first key.
 */
#include "support/InputFixture.h"

#include <vector>

namespace {

using PowerGuageTest = InputFixture;

TEST_F(PowerGuageTest, AShotChargedForFiveUpdatesHasPower53)
{
    OwnBallAt(20000);
    // An opponent at the ball: the release is under pressure.
    team[1]->GetPlayer(4)->m_Status.position = M3DXVector3(20000 + 3000, 0, 0);
    // The update that first sees the key only starts the charge. Power is still 0 and grows from
    // the next update on.
    Tick(0x800);
    EXPECT_TRUE(gauge->IsCharging());
    EXPECT_EQ(gauge->GetResult().power, 0);
    EXPECT_EQ(gauge->GetShootFlag(), 1);
    // The steps shrink as the charge goes on: 12, 11, 11, 10 and 9 add up to 53.
    const int expected[5] = {12, 23, 34, 44, 53};
    for (int p : expected) {
        Tick(0x800);
        EXPECT_EQ(gauge->GetResult().power, p);
    }
    EXPECT_FALSE(gauge->IsReady());
    Tick(0);
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.kind, POWERGUAGE_SHOOT);
    EXPECT_EQ(r.power, 53);
    EXPECT_EQ(r.pressure, 1);
    EXPECT_EQ(r.shotVariant, POWERGUAGE_SHOT_ATTACK);
    // The update that sees the key released already counts as the first ready frame.
    EXPECT_EQ(r.readyFrames, 1);
    EXPECT_FALSE(gauge->IsCharging());
}

TEST_F(PowerGuageTest, AFullChargeFinishesByItselfTheUpdateAfterReaching100)
{
    OwnBallAt(20000);
    Tick(0x800);
    const int expected[12] = {12, 23, 34, 44, 53, 62, 70, 77, 84, 90, 95, 100};
    for (int p : expected) {
        Tick(0x800);
        ASSERT_EQ(gauge->GetResult().power, p);
        ASSERT_FALSE(gauge->IsReady());
    }
    // Reaching 100 does not finish the shot. It takes one more update, here with the key still
    // held down.
    Tick(0x800);
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.power, 100);
    EXPECT_EQ(r.pressure, 0) << "finished by itself, not released";
    EXPECT_EQ(r.feint, 0);
}

TEST_F(PowerGuageTest, NobodyNearTheBallTakesThePressureOff)
{
    OwnBallAt(20000);
    // An opponent 3000 away puts the shot under pressure in the first test, and one at 3601 no
    // longer does, so the limit lies between the two.
    team[1]->GetPlayer(4)->m_Status.position = M3DXVector3(20000 + 3601, 0, 0);
    Tick(0x800);
    Tick(0x800);
    Tick(0);
    EXPECT_EQ(Result(gauge).pressure, 0);
}

TEST_F(PowerGuageTest, WhereAShotIsTakenFrom)
{
    // The rows sit on both sides of each border. -67584 still charges as a shot from the own half,
    // and x = 0 already counts as the attacking half.
    struct Case {
        int x;
        bool charging;
        int power, variant;
    } cases[] = {
        {-70000, false, 100, POWERGUAGE_SHOT_CLEARANCE},
        {-67584, true, 0, POWERGUAGE_SHOT_OWNHALF},
        {-1, true, 0, POWERGUAGE_SHOT_OWNHALF},
        {0, true, 0, POWERGUAGE_SHOT_ATTACK},
    };
    for (const Case& c : cases) {
        gauge->ClearPowerGuage();
        // The shoot flag has a reset of its own, and each row checks it from a fresh start.
        gauge->ResetShootFlag();
        OwnBallAt(c.x);
        Tick(0x800);
        EXPECT_EQ(gauge->IsCharging(), c.charging) << c.x;
        // A clearance is never charged: it is ready on the same update with full power.
        EXPECT_EQ(gauge->IsReady(), !c.charging) << c.x;
        EXPECT_EQ(gauge->GetResult().kind, POWERGUAGE_SHOOT) << c.x;
        EXPECT_EQ(gauge->GetResult().power, c.power) << c.x;
        EXPECT_EQ(gauge->GetResult().shotVariant, c.variant) << c.x;
        EXPECT_EQ(gauge->GetShootFlag(), c.x >= 0 ? 1 : 0) << c.x;
        Tick();
    }
    // The side attacking -x sees the pitch the other way round.
    gauge->ClearPowerGuage();
    // With the attack direction turned round, x = 70000 is as deep in the own half as -70000 was
    // in the first row.
    team[0]->m_iAttackFlag = 0;
    OwnBallAt(70000);
    Tick(0x800);
    EXPECT_EQ(gauge->GetResult().shotVariant, POWERGUAGE_SHOT_CLEARANCE);
}

TEST_F(PowerGuageTest, AClearanceDuringASetPieceClearsTheGaugeInstead)
{
    OwnBallAt(-70000);
    // The same spot gives a ready clearance in open play. The placement command is what makes the
    // gauge drop it.
    player->m_Status.command = PLAYER_COMMAND_PLACEMENT;
    Tick(0x800);
    EXPECT_FALSE(gauge->IsReady());
    EXPECT_FALSE(gauge->IsCharging());
    EXPECT_EQ(gauge->GetResult().kind, 0);
}

TEST_F(PowerGuageTest, ATapPassesShortAndADoubleTapMakesItAOneTwo)
{
    // The ball is loose, last held by this side.
    OwnBallAt(10000);
    tm->m_ShareStatus.pBallOwner = nullptr;
    Tap(0x1 | 0x200000);
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.kind, POWERGUAGE_SHORTPASS);
    EXPECT_EQ(r.power, 100);
    EXPECT_EQ(gauge->IsOneTwoPass(), 0);
    EXPECT_EQ(gauge->GetHoldCounter(), 0);
    gauge->ClearPowerGuage();
    // The same keys gave a plain pass the first time, so the gauge must remember the earlier tap,
    // and ClearPowerGuage must not wipe that memory.
    Tap(0x1 | 0x200000);
    EXPECT_EQ(Result(gauge).kind, POWERGUAGE_SHORTPASS);
    EXPECT_EQ(gauge->IsOneTwoPass(), 1);
}

TEST_F(PowerGuageTest, ATapWithoutTheBallOrALongBallDoesNothing)
{
    OwnBallAt(10000);
    tm->m_ShareStatus.pBallOwner = team[1]->GetPlayer(3);
    team[0]->m_iInPossession = -1;
    Tap(0x1);
    EXPECT_FALSE(gauge->IsReady());
    // A long pass in the air may be played on at once.
    ball->m_eState = FOOTBALLSTATE_CROSS;
    // The opponent is still set as the owner. Only the ball's state has changed, and that is
    // enough for the tap to count.
    Tap(0x1);
    EXPECT_EQ(Result(gauge).kind, POWERGUAGE_SHORTPASS);
}

TEST_F(PowerGuageTest, ATapWhileAShotWaitsTurnsItIntoAFeint)
{
    OwnBallAt(20000);
    Tick(0x800);
    Tick(0x800);
    Tick(0);
    ASSERT_EQ(Result(gauge).feint, 0);
    // The shot is finished but not yet played, so the tap changes the waiting result instead of
    // starting a pass.
    Tap(0x1);
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.kind, POWERGUAGE_SHOOT);
    EXPECT_EQ(r.feint, 1);
    EXPECT_EQ(r.pressure, 0);
    // Tapped again, the feint becomes a short pass.
    Tap(0x1);
    EXPECT_EQ(Result(gauge).kind, POWERGUAGE_SHORTPASS);
}

TEST_F(PowerGuageTest, LongPassesAndCrosses)
{
    // Crosses are ready at once, while ordinary long passes charge. The corner row is out on the
    // wing too but charges, because the match is not in open play.
    struct Case {
        const char* name;
        int x, z;
        bool keeper;
        int matchState;
        int kind;
        bool charging;
    } cases[] = {
        {"midfield", 10000, 0, false, MATCH_STATE_OPENPLAY, POWERGUAGE_LONGPASS, true},
        {"on the wing, deep", 80000, 50000, false, MATCH_STATE_OPENPLAY, POWERGUAGE_CROSS, false},
        {"wide in the area", 100000, -30000, false, MATCH_STATE_OPENPLAY, POWERGUAGE_CROSS, false},
        {"central in the area", 100000, 20000, false, MATCH_STATE_OPENPLAY, POWERGUAGE_LONGPASS, true},
        {"on the wing at a corner", 130000, 80000, false, MATCH_STATE_CORNERKICK, POWERGUAGE_LONGPASS, true},
        {"keeper with the ball in his hands", -120000, 0, true, MATCH_STATE_OPENPLAY, POWERGUAGE_LONGPASS, false},
    };
    for (const Case& c : cases) {
        gauge->ClearPowerGuage();
        tm->m_ShareStatus.matchState = c.matchState;
        // This row has to stay last: it swaps the controlled player for the keeper and makes him
        // the ball's holder, and nothing puts that back.
        if (c.keeper) {
            player = team[0]->GetPlayer(0);
            player->SetInputHandle(input);
            ball->m_pHolder = player;
        }
        OwnBallAt(c.x, c.z);
        Tick(0x10000);
        EXPECT_EQ(gauge->GetResult().kind, c.kind) << c.name;
        EXPECT_EQ(gauge->IsCharging(), c.charging) << c.name;
        EXPECT_EQ(gauge->IsReady(), !c.charging) << c.name;
        Tick();
    }
}

TEST_F(PowerGuageTest, ChargedPassesFinishOnTheirOwnKey)
{
    struct Case {
        const char* name;
        unsigned key;
        int kind;
    } cases[] = {
        {"through pass", 0x20, POWERGUAGE_THROUGHPASS},
        {"long pass", 0x10000, POWERGUAGE_LONGPASS},
        {"shot", 0x800, POWERGUAGE_SHOOT},
    };
    for (const Case& c : cases) {
        gauge->ClearPowerGuage();
        OwnBallAt(10000);
        Tick(c.key);
        Tick(c.key);
        // The third update with the key down brings the power from 12 to 23, whatever other keys
        // are held with it.
        Tick(c.key | 0x4); // other keys do not finish it
        ASSERT_TRUE(gauge->IsCharging()) << c.name;
        Tick(0);
        _PowerGuage r = Result(gauge);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.power, 23) << c.name;
        EXPECT_FALSE(gauge->IsCharging()) << c.name;
    }
}

TEST_F(PowerGuageTest, FullPowerLongPassAtOnce)
{
    OwnBallAt(10000);
    Tick(0x400);
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.kind, POWERGUAGE_LONGPASS_FULL);
    EXPECT_EQ(r.power, 100);
}

TEST_F(PowerGuageTest, ChipsAndFeintsDuringACharge)
{
    OwnBallAt(20000);
    Tick(0x800);
    // The swipe lasts one update, and the gauge has to keep it until the shot is released two
    // updates later.
    Tick(0x800 | 0x1000);
    Tick(0x800);
    Tick(0);
    EXPECT_EQ(Result(gauge).chip, 1) << "a swipe during the charge chips the shot";

    gauge->ClearPowerGuage();
    Tick(0x800);
    // The feint is read while the shot key is still down, so it does not wait for a release.
    Tick(0x800 | 0x4000000);
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.feint, 1);
    EXPECT_EQ(r.pressure, 0);

    gauge->ClearPowerGuage();
    Tick(0x10000);
    Tick(0x10000 | 0x20000);
    EXPECT_EQ(Result(gauge).feint, 1);
}

TEST_F(PowerGuageTest, PenaltiesKeepTheLastHeldDirectionAndOnlyShoot)
{
    OwnBallAt(100000);
    tm->m_ShareStatus.matchState = MATCH_STATE_PENALTY;
    gauge->SetHoldDirectionWhenPenalty(-1);
    Tick(0x40);
    EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), 4);
    Tick(0);
    EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), 4) << "kept when the key is let go of";
    // The three pass keys, tapped or held, must leave the gauge idle here, though each gives a
    // result or a charge in open play.
    Tap(0x1);
    Tick(0x10000);
    Tick(0x400);
    EXPECT_FALSE(gauge->IsReady());
    EXPECT_FALSE(gauge->IsCharging());
    Tick(0x800);
    EXPECT_TRUE(gauge->IsCharging());
    EXPECT_EQ(gauge->GetShootFlag(), 1);
    EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), 4);
}

TEST_F(PowerGuageTest, AFreeKickShotCurlsWithTheStick)
{
    OwnBallAt(80000);
    tm->m_ShareStatus.matchState = MATCH_STATE_FREEKICK;
    // A penalty takes the direction without a charge, but a free kick ignores it until the shot is
    // charging. After that the newest direction replaces the one before.
    Tick(0x10);
    EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), -1) << "not before the shot is charged";
    Tick(0x800);
    Tick(0x800 | 0x10);
    EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), 12);
    Tick(0x800 | 0x40);
    EXPECT_EQ(gauge->GetHoldDirectionWhenPenalty(), 4);
}

TEST_F(PowerGuageTest, WithoutAPlayerTheGaugeIsEmpty)
{
    OwnBallAt(20000);
    Tick(0x800);
    // Taking the player away in mid-charge must drop the charge on the next update, and the hold
    // counter goes back to -1, its idle value.
    input->SetAssociatePlayer(nullptr);
    Tick(0x800);
    EXPECT_FALSE(gauge->IsCharging());
    EXPECT_EQ(gauge->GetResult().kind, 0);
    EXPECT_EQ(gauge->GetHoldCounter(), -1);
}

TEST_F(PowerGuageTest, TheHoldCounterRunsAfterAShortPass)
{
    OwnBallAt(10000);
    // Holding this key alone does not start the counter. The short pass sets it to 0, and the two
    // held updates after it bring it to 2.
    Tick(0x2);
    EXPECT_EQ(gauge->GetHoldCounter(), -1);
    Tap(0x1);
    Tick(0x2);
    Tick(0x2);
    EXPECT_EQ(gauge->GetHoldCounter(), 2);
}

TEST_F(PowerGuageTest, ResultsMadeAtOnce)
{
    // A negative power is ignored and leaves no result.
    gauge->JustShoot(-1);
    EXPECT_FALSE(gauge->IsReady());
    gauge->JustShoot(77);
    EXPECT_EQ(Result(gauge).power, 77);

    gauge->SetDirectCommand_ShortPass(6, 0);
    EXPECT_EQ(Result(gauge).kind, POWERGUAGE_SHORTPASS);
    EXPECT_EQ(gauge->GetDirectCommandDirection(), 6);
    gauge->ClearDirectCommandDirection();
    EXPECT_EQ(gauge->GetDirectCommandDirection(), -1);

    gauge->ClearPowerGuage();
    gauge->SetDirectCommand_ThroughPass_Start();
    // The first number comes back as the direction and the second drives the power: 4 gives 40 and
    // is not ready, while 12 stops at 100 and finishes the pass.
    gauge->SetDirectCommand_ThroughPass_Progress(10, 4);
    EXPECT_FALSE(gauge->IsReady());
    EXPECT_EQ(gauge->GetResult().power, 40);
    gauge->SetDirectCommand_ThroughPass_Progress(10, 12);
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.kind, POWERGUAGE_THROUGHPASS);
    EXPECT_EQ(r.power, 100);
    EXPECT_EQ(gauge->GetDirectCommandDirection(), 10);

    gauge->ClearPowerGuage();
    gauge->SetDirectCommand_FakeShoot(0);
    r = Result(gauge);
    EXPECT_EQ(r.power, 60);
    EXPECT_EQ(r.feint, 1);
}

} // namespace
