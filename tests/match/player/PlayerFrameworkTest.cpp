// Commands and states: the lock counter, switching and restarting, the slide tackle that cannot be
// interrupted, the default command each kind of player falls back to, and the player's own clock.
#include "match/Input.h"
#include "match/InputManager.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

namespace {

using gvtest::PlayerWorld;

// Exercises one outfield player's command and state machine, mostly by calling it directly and
// reading the result at once, without running a match tick. SetCommand and SetState record ids in
// m_Status, while m_pCurrentCommand and m_pCurrentState point at objects that live inside the
// player, so the tests check ids and pointers separately. UpdateState and SwitchToDefaultCommand
// link the two layers by choosing what follows once work is finished. Many cases write status
// fields by hand first, so the order of those writes and the call under test matters. GoogleTest
// builds a new fixture, and so a new world, for each test.
class PlayerFramework : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Side 0, index 6: an outfield player, since the tests take index 0 as the keeper. He
        // stands at x 0, z 20000, the spot the standing test expects him to keep.
        p = world.Player(0, 6);
        world.ClearPitchBut({p});
        world.Place(p, 0, 20000, 4);
    }
    PlayerWorld world;
    // Borrowed from the world, so it is valid only as long as the fixture's world is.
    CPlayer* p;
};

TEST_F(PlayerFramework, EveryCommandAndStateIsEnteredInItsTableUnderItsOwnId)
{
    // Command ids start at 1; slot 0 must stay empty because command 0 means no command.
    for (int id = 1; id < PLAYER_COMMAND_COUNT; ++id) {
        ASSERT_NE(p->m_pCommandTable[id], nullptr) << id;
        EXPECT_EQ(p->m_pCommandTable[id]->GetType(), id);
    }
    EXPECT_EQ(p->m_pCommandTable[0], nullptr);
    for (int id = 0; id < PLAYER_STATE_COUNT; ++id) {
        // These ids have no state object. Asking for one of them must not be taken as a pointer to
        // call through; the switching test uses 12 for this.
        const bool none = id == 0 || id == 3 || id == 12;
        if (none) {
            EXPECT_EQ(p->m_pStateTable[id], nullptr) << id;
            continue;
        }
        ASSERT_NE(p->m_pStateTable[id], nullptr) << id;
        EXPECT_EQ(p->m_pStateTable[id]->GetState(), id);
    }
    EXPECT_STREQ(p->m_pStateTable[PLAYER_STATE_WARMUP]->GetStateName(), "WARM UP");
    EXPECT_STREQ(p->m_pStateTable[PLAYER_STATE_REFEREE_RAISECARD]->GetStateName(), "REFEREE_RAISECARD");
}

TEST_F(PlayerFramework, TheLockCounterDropsOrdersButNeverAWait)
{
    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // Seven refused orders take the count from 6 to -1. The order that finds 0 is still dropped,
    // so a lock of n refuses n + 1 orders.
    p->m_iCommandLock = 6;
    _Cmd_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(30000, 0, 20000)};
    for (int i = 1; i <= 7; ++i) {
        p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
        EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_WAIT) << "order " << i;
        // A Wait is taken at any count and does not use the lock up.
        const int before = p->m_iCommandLock;
        p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        EXPECT_EQ(p->m_iCommandLock, before);
    }
    EXPECT_EQ(p->m_iCommandLock, -1);
    p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_RUNTO);
    // The pointer is compared as well as the id, because SetCommand can change one without the
    // other, as command 0 shows.
    EXPECT_EQ(p->m_pCurrentCommand, &p->m_CmdRunTo);
}

TEST_F(PlayerFramework, CommandAndStateSwitching)
{
    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    p->SetCommand(PLAYER_COMMAND_PRESS, nullptr);
    EXPECT_EQ(p->m_Status.prevCommand, PLAYER_COMMAND_WAIT);
    // Command 0 drops the current command and leaves the recorded ids.
    p->SetCommand(PLAYER_COMMAND_NONE, nullptr);
    EXPECT_EQ(p->m_pCurrentCommand, nullptr);
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_PRESS);
    EXPECT_EQ(p->m_Status.prevCommand, PLAYER_COMMAND_WAIT);

    // An id without a class restarts the running state with the record and records the id.
    _State_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(30000, 0, 20000), 1};
    p->SetState(PLAYER_STATE_RUNTO, &run);
    _State_Param_RunTo other = run;
    other.destination = M3DXVector3(50000, 0, 24000);
    // Slot 12 is empty, so the run object stays current while the recorded id becomes 12. Its
    // destination moves from (30000, 20000) to (50000, 24000), which proves the new record was
    // read.
    p->SetState(12, &other);
    EXPECT_EQ(p->m_pCurrentState, &p->m_StateRunTo);
    EXPECT_EQ(p->m_Status.state, 12);
    EXPECT_EQ(p->m_Status.prevState, PLAYER_STATE_RUNTO);
    EXPECT_EQ(p->m_StateRunTo.GetDestination(), other.destination);

    // Runs keep their flags, everything else resets them.
    p->m_Status.keepRunning = 1;
    // INERTIA counts as a run here, so the flag set by hand survives the switch.
    p->SetState(PLAYER_STATE_INERTIA, nullptr);
    EXPECT_EQ(p->m_Status.keepRunning, 1);
    p->SetState(PLAYER_STATE_TURNON, nullptr);
    EXPECT_EQ(p->m_Status.keepRunning, 0);
    // Entering TURNON leaves 32 in this slot, so its own value must be written after the general
    // reset; the following WAIT clears it to 0.
    EXPECT_EQ(p->m_Status.inputFlags[1], 32);
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(p->m_Status.inputFlags[1], 0);
}

TEST_F(PlayerFramework, AnUnfinishedSlideTackleCannotBeInterrupted)
{
    p->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
    // The refusal depends on this completion flag, so it is set explicitly instead of relying on
    // how the state starts without a record.
    p->m_StateSlideTackle.SetComplete(false);
    p->m_Status.keepRunning = 1;
    p->m_Status.inputFlags[1] = 7;
    for (int id : {PLAYER_STATE_WAIT, PLAYER_STATE_TURNON, PLAYER_STATE_FOOL}) {
        p->SetState(id, nullptr);
        EXPECT_EQ(p->m_Status.state, PLAYER_STATE_SLIDETACKLE) << id;
    }
    // A refused switch must return before the flag reset. If the reset ran first, the 1 and the 7
    // would be lost although the tackle goes on.
    EXPECT_EQ(p->m_Status.keepRunning, 1);
    EXPECT_EQ(p->m_Status.inputFlags[1], 7);
    p->m_StateSlideTackle.SetComplete(true);
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_WAIT);
}

TEST_F(PlayerFramework, ResumingARunTakesBackTheRunningObjectWithoutRestartingIt)
{
    _State_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(30000, 0, 20000), 1};
    p->SetState(PLAYER_STATE_RUNTO, &run);
    p->SetState(PLAYER_STATE_TRAP, nullptr);
    p->m_Status.keepRunning = 1;
    // No record is passed, so the destination checked below can only be the one left in the run
    // object by the first SetState. Unlike a SetState into a run, resuming clears keepRunning.
    p->ResumeState(PLAYER_STATE_RUNTO);
    EXPECT_EQ(p->m_pCurrentState, &p->m_StateRunTo);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_RUNTO);
    EXPECT_EQ(p->m_Status.prevState, PLAYER_STATE_TRAP);
    EXPECT_EQ(p->m_Status.keepRunning, 0);
    EXPECT_EQ(p->m_StateRunTo.GetDestination(), run.destination);
}

TEST_F(PlayerFramework, AComputerPlayerWhoseStateEndedWaitsForHisCommand)
{
    _State_Param_RunTo run = {RUNTO_MODE_LEVEL, 0, 1, M3DXVector3(30000, 0, 20000), 1};
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    // The state is set after the command so that this run, whatever the command began, is the one
    // UpdateState finds finished.
    p->SetState(PLAYER_STATE_RUNTO, &run);
    p->m_StateRunTo.SetComplete(true);
    const M3DXVector3 at = p->m_Status.position;
    // With the state complete but the command still open, the update must neither change the
    // command nor move him. Only when both are complete does the default command replace GETBALL.
    p->UpdateState();
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_GETBALL);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_RUNTO);
    EXPECT_EQ(p->m_Status.position, at);
    // Once the command is done too, the default command takes over.
    p->m_CmdGetBall.SetComplete(true);
    p->UpdateState();
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_WAIT);
}

TEST_F(PlayerFramework, DefaultCommandByKindOfPlayer)
{
    CInput* input = world.ai->GetInputManager()->GetInput(0);
    ASSERT_NE(input, nullptr);
    CPlayer* keeper = world.Player(0, 0);
    CPlayer* opponentKeeper = world.Player(1, 0);
    struct Case {
        CPlayer* player;
        bool human;
        // The ball owner during the case, written straight into the match status; null means a
        // free ball.
        CPlayer* holder;
        int command;
    };
    // The same keeper gives two answers under human control: INPUTHANDLE while the ball is free,
    // GK_WAIT once he holds it himself. For the outfield player it is the opposing keeper's
    // possession that turns INPUTHANDLE into WAIT.
    const Case cases[] = {
        {p, false, nullptr, PLAYER_COMMAND_WAIT},
        {p, true, nullptr, PLAYER_COMMAND_INPUTHANDLE},
        // A human stands while the other side's keeper holds the ball.
        {p, true, opponentKeeper, PLAYER_COMMAND_WAIT},
        {keeper, false, nullptr, PLAYER_COMMAND_GK_WAIT},
        {keeper, true, nullptr, PLAYER_COMMAND_INPUTHANDLE},
        {keeper, true, keeper, PLAYER_COMMAND_GK_WAIT},
    };
    for (const Case& c : cases) {
        CPlayer* q = c.player;
        q->SetAvailable(1);
        world.Status().pBallOwner = c.holder;
        q->m_pInput = c.human ? input : nullptr;
        q->m_iControlMode = c.human ? CONTROL_MODE_HUMAN : CONTROL_MODE_COMPUTER;
        // PRESS is not an expected result of any case, so a switch that did nothing cannot pass on
        // a command left from the case before.
        q->SetCommand(PLAYER_COMMAND_PRESS, nullptr);
        q->SwitchToDefaultCommand();
        EXPECT_EQ(q->m_Status.command, c.command) << q->m_iIndex << " human " << c.human;
        // The cases share one input, so it is detached before the next player takes it.
        q->m_pInput = nullptr;
    }
    // The referee and the walk-on keep what they have.
    CPlayer* referee = world.Referee();
    referee->SetCommand(PLAYER_COMMAND_REFEREE_RAISECARD, nullptr);
    referee->SwitchToDefaultCommand();
    EXPECT_EQ(referee->m_Status.command, PLAYER_COMMAND_REFEREE_RAISECARD);
    world.Status().matchState = MATCH_STATE_WALKON;
    p->SetCommand(PLAYER_COMMAND_PRESS, nullptr);
    p->SwitchToDefaultCommand();
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_PRESS);
}

TEST_F(PlayerFramework, AFinishedWaitGoesOnStandingUnderTheComputer)
{
    // No command is given here: two ticks are enough for the default wait to be in place and
    // already complete. The ten further ticks show that completion neither moves him nor leaves
    // him without a command.
    world.Tick(2);
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_WAIT);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_WAIT);
    EXPECT_TRUE(p->m_CmdWait.IsComplete());
    world.Tick(10);
    EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_WAIT);
    EXPECT_EQ(p->m_Status.state, PLAYER_STATE_WAIT);
    EXPECT_EQ(p->m_Status.position, M3DXVector3(0, 0, 20000));
}

TEST_F(PlayerFramework, QueriesOfThePlayer)
{
    int table[16] = {};
    // Both ends are included and the range wraps past 15: from 14 to 1 it fills 14, 15, 0 and 1.
    CPlayer::SetDirectionFlag(table, 14, 1, 7);
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ(table[d], d >= 14 || d <= 1 ? 7 : 0) << d;
    // Equal ends mean one sector, not a full turn, so 5 changes and 6 stays 0.
    CPlayer::SetDirectionFlag(table, 5, 5, 9);
    EXPECT_EQ(table[5], 9);
    EXPECT_EQ(table[6], 0);

    // Losing the ball: only the holder gives it up.
    CPlayer* other = world.Player(1, 4);
    world.Status().pBallOwner = other;
    // A count other than zero shows whether LoseBall touched it: the wrong player's call leaves
    // 12, the holder's call resets it and records him as the previous owner.
    world.Status().ballOwnerFrames = 12;
    p->LoseBall();
    EXPECT_EQ(world.Status().pBallOwner, other);
    EXPECT_EQ(world.Status().ballOwnerFrames, 12);
    other->LoseBall();
    EXPECT_EQ(world.Status().pBallOwner, nullptr);
    EXPECT_EQ(world.Status().pPrevBallOwner, other);
    EXPECT_EQ(world.Status().ballOwnerFrames, 0);
}

TEST_F(PlayerFramework, TheRunningClockFollowsTheSpeedAndNeverStops)
{
    _PlayerStatus& st = p->m_Status;
    EXPECT_EQ(p->GetTickTimeOffset(), 50);
    st.state = PLAYER_STATE_RUNTO;
    st.targetSpeed = st.runSpeed;
    // Kept different from the current speed for the next two checks, so that the running formula
    // applies and not the duel rule.
    st.contactSpeed = st.runSpeed;
    st.speed = st.runSpeed / 2;
    // The division drops the fraction: with a run speed of 660, half speed is 330 and 330 * 25 /
    // 660 gives 12, so the step is 37.
    EXPECT_EQ(p->GetTickTimeOffset(), 25 + st.speed * 25 / st.targetSpeed);
    // From a standstill the stride still moves.
    st.speed = 0;
    EXPECT_EQ(p->GetTickTimeOffset(), 25);
    // Not in a run, or held back in a duel: the plain step.
    st.speed = st.contactSpeed;
    EXPECT_EQ(p->GetTickTimeOffset(), 50);
    st.state = PLAYER_STATE_WAIT;
    st.speed = 0;
    EXPECT_EQ(p->GetTickTimeOffset(), 50);
}

} // namespace

namespace {

TEST_F(PlayerFramework, ACareerHeroLeavesHisPlayerToTheComputerWhileAKeeperHoldsTheBall)
{
    // No finger on the screen: the hero plays himself unless a keeper has the ball.
    world.Device()->m_NewMatchInfo.participationMode = 1;
    p->m_pInput = world.ai->GetInputManager()->GetInput(0);
    p->m_iControlMode = CONTROL_MODE_HUMAN;
    p->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
    world.Status().pBallOwner = world.Player(1, 0);
    p->UpdatePlayerAI();
    EXPECT_EQ(p->m_iControlMode, CONTROL_MODE_COMPUTER);
    // An outfield opponent holds the ball now, so control returns to the human and the idle count
    // starts again from 0.
    world.Status().pBallOwner = world.Player(1, 9);
    p->UpdatePlayerAI();
    EXPECT_EQ(p->m_iControlMode, CONTROL_MODE_HUMAN);
    EXPECT_EQ(p->m_iTouchIdleCounter, 0);
    // Outside the career the mode is left alone.
    world.Device()->m_NewMatchInfo.participationMode = 0;
    // The same holder that handed control over in the first check, so only the participation mode
    // can explain the different result.
    world.Status().pBallOwner = world.Player(1, 0);
    p->UpdatePlayerAI();
    EXPECT_EQ(p->m_iControlMode, CONTROL_MODE_HUMAN);
    p->m_pInput = nullptr;
}

} // namespace

namespace {

TEST_F(PlayerFramework, APlayerReactsToAKickOnlyOnceItHasFlownAFewFrames)
{
    CFootBall* ball = world.Ball();
    // Keeps the kick-off exception tested at the end from answering for these kicks.
    world.Status().prevMatchState = MATCH_STATE_OPENPLAY;
    for (FOOTBALLSTATE kind : {FOOTBALLSTATE_PASS, FOOTBALLSTATE_THROUGHPASS, FOOTBALLSTATE_LONGBALL}) {
        ball->PutDownFootball(0, 0);
        ball->SetBallOutTo(kind, 60000, 0);
        ASSERT_EQ(ball->m_eState, kind);
        // The frame is the flight's own count, read before each update: answers are false below 4
        // and true from 4. The limit of 10 ends the loop even if the count fails to advance.
        for (int i = 0; i < 10 && ball->m_Buffer.currentFrame < 6; ++i) {
            EXPECT_EQ(p->CanReactionByBallStateChange(), ball->m_Buffer.currentFrame >= 4)
                << kind << " at frame " << ball->m_Buffer.currentFrame;
            ball->UpdateBallInfo();
        }
    }
    // A deflection may be read at once.
    ball->PutDownFootball(0, 0);
    ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, 30000, 0);
    EXPECT_TRUE(p->CanReactionByBallStateChange());

    // A kick-off pass may be read at once.
    ball->PutDownFootball(0, 0);
    ball->SetBallOutTo(FOOTBALLSTATE_PASS, 40000, 0);
    world.Status().prevMatchState = MATCH_STATE_KICKOFF;
    // The exception covers ticks 0 to 29 after the kick-off. At 30 the same pass, not updated
    // since it was struck, falls back under the four-frame rule and is refused.
    world.Status().ticksInState = 29;
    EXPECT_TRUE(p->CanReactionByBallStateChange());
    world.Status().ticksInState = 30;
    EXPECT_FALSE(p->CanReactionByBallStateChange());
}

} // namespace
