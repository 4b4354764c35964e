// The training drills: the match context's bookkeeping. The courses themselves, played through the
// whole application, are tests of the match screen (screens/match/TrainingCourseTest.cpp).
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/Keypad.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"
#include "support/MatchWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// ---- the match context's bookkeeping ----------------------------------------------------------

class TrainingBookkeepingTest : public ::testing::Test {
protected:
    // Declared before device, since members are initialised in order and device takes its pointer
    // from this world. Swapping the two would call Device() on an unconstructed object.
    gvtest::MatchWorld world;
    CDevice* device = world.Device();
};

// The state an introduction starts in depends on the match type and, for type 7, on the tutorial
// flag: the flag moves the start from 3 to 2 while the AI type stays 5. Types without a course of
// their own in this table start in state 1.
TEST_F(TrainingBookkeepingTest, InitTrainingStatePicksTheFirstStateAndTheAIType)
{
    struct Case {
        const char* name;
        int type;
        int tutorial;
        int aiType;
        int state;
    } cases[] = {
        {"course 1", 7, 0, 5, 3},
        {"course 1 as the first-match tutorial", 7, 1, 5, 2},
        {"course 2", 8, 0, 5, 11},
        {"a normal match", 0, 0, 0, 1},
        {"free training", 5, 0, 5, 1},
        {"a drill of the team", 3, 0, 3, 1},
    };
    // The cases share one device, so each first plants 17 as the next state. Reading 0 afterwards
    // then proves that the call cleared it, not that it was 0 all along.
    for (const Case& c : cases) {
        device->m_NewMatchInfo.tutorial = uint8_t(c.tutorial);
        device->SetNextTrainingState(17);
        EXPECT_EQ(device->InitTrainingState(c.type), c.aiType) << c.name;
        EXPECT_EQ(device->GetTrainingState(), c.state) << c.name;
        EXPECT_EQ(device->GetNextTrainingState(), 0) << c.name;
        EXPECT_TRUE(device->IsTrainingStateDone()) << c.name << ": an introduction may be stepped over at once";
    }
    // The touch-pad tutorial keeps the state its caller chose.
    device->SetTrainingState(30);
    // Type 9 returns the same AI type 5 as the courses but must not overwrite the state. Start()
    // below relies on this, as it sets the state before it creates the match.
    EXPECT_EQ(device->InitTrainingState(9), 5);
    EXPECT_EQ(device->GetTrainingState(), 30);
}

// The count is exclusive: with 30 frames asked for, calls 1 to 30 answer 0 and call 31 answers 1.
// That answer is given once, because completing also sets the done flag, and a done drill answers
// 0 from then on.
TEST_F(TrainingBookkeepingTest, ADrillCompletesOnTheCallAfterItsFrameCount)
{
    device->SetTrainingState(14);
    for (int call = 1; call <= 30; ++call)
        ASSERT_EQ(device->IsTrainingStateComplete(14, 30), 0) << call;
    EXPECT_EQ(device->IsTrainingStateComplete(14, 30), 1);
    EXPECT_TRUE(device->IsTrainingStateDone());
    EXPECT_EQ(device->IsTrainingStateComplete(14, 30), 0) << "a done drill completes once";

    // A new state clears the done flag. Asking about drill 14 with a count of 0 while 15 is
    // current must neither report completion nor mark 15 as done.
    device->SetTrainingState(15);
    EXPECT_EQ(device->IsTrainingStateComplete(14, 0), 0) << "only the current drill counts";
    EXPECT_FALSE(device->IsTrainingStateDone());
}

// Two calls work as a pair here: WaitTrainingStateComplete arms the drill, and
// IsWaitingStateComplete counts frames only once it is armed. Even a count of 0 therefore gives 0
// before the first arming.
TEST_F(TrainingBookkeepingTest, AReceptionCompletesOnlyTheDrillTheKickAwaited)
{
    device->SetTrainingState(6);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 0), 0) << "no kick has awaited it";
    EXPECT_EQ(device->WaitTrainingStateComplete(5), 0) << "not the current drill";
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 1);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 0) << "one frame counted of two";
    // Arming again halfway keeps the frame already counted. If it restarted the count, the next
    // call would be frame one of two once more and answer 0, as the call before it did.
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 1);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 1);
    EXPECT_TRUE(device->IsTrainingStateDone());
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 0) << "a done drill is not awaited again";
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 0);
}

// The switch to the scheduled state is made by the match tick itself, without a call from the
// test. Ticks 1 to 60 leave state 9 in place; tick 61 moves to 10, clears the done flag and
// empties the schedule, so that the switch happens once.
TEST_F(TrainingBookkeepingTest, TheScheduledDrillFollowsAfterSixtyOneTicks)
{
    world.NewNormalMatch();
    device->m_NewMatchInfo.aiType = AI_TYPE_TRAINING;
    device->SetTrainingState(9);
    device->SetNextTrainingState(10);
    for (int tick = 1; tick <= 60; ++tick) {
        world.ai->Update();
        ASSERT_EQ(device->GetTrainingState(), 9) << tick;
    }
    world.ai->Update();
    EXPECT_EQ(device->GetTrainingState(), 10);
    EXPECT_FALSE(device->IsTrainingStateDone());
    EXPECT_EQ(device->GetNextTrainingState(), 0);
}

// SetResult moves the step from 2 to 3 whether or not the result is armed; arming decides only
// what is recorded.
TEST_F(TrainingBookkeepingTest, AResultCountsOnlyWhenArmedAndEndsTheTouchPadStep)
{
    struct Case {
        int armed;
        int expect;
    } cases[] = {{1, 1}, {0, 0}};
    // The order of the cases matters. The armed one leaves a result of 1 behind, so the 0 expected
    // next shows that an unarmed call wipes the older result instead of leaving it.
    for (const Case& c : cases) {
        device->m_iTPStep = 2;
        device->m_iTrainingResultArmed = c.armed;
        device->SetResult(1);
        EXPECT_EQ(device->m_iTrainingResult, c.expect) << c.armed;
        EXPECT_EQ(device->m_iTPStep, 3) << c.armed;
    }
}

// ---- the touch-pad course ------------------------------------------------------------------------

// A match of the touch-pad course in one of its states, as the course's own AI type starts it.
class TouchPadCourseTest : public ::testing::Test {
protected:
    // Declared before device, which is initialised from it. One world serves all states of a
    // table, so each Start() must replace what the previous state left behind.
    gvtest::MatchWorld world;
    CDevice* device = world.Device();

    // The cast of the drills: A and B are players 10 and 9 of side 0, O is player 10 of side 1.
    // They are looked up at each use, so no pointer is kept across the matches that one test
    // starts.
    CPlayer* A() { return world.Team(0)->GetPlayer(10); }
    CPlayer* B() { return world.Team(0)->GetPlayer(9); }
    CPlayer* O() { return world.Team(1)->GetPlayer(10); }

    // Brings the match to the set-up step of one state. The state has to be set before NewMatch,
    // which keeps it for this course, and after the match info is reset. NewMatch is given the
    // touch-pad type, yet the match then reports the training type. The method returns void
    // because the fatal gtest assertions require it.
    void Start(int state)
    {
        device->InitializeNewMatchInfo(nullptr);
        device->SetTrainingState(state);
        device->NewMatch(AI_TYPE_TOUCHPAD, 0);
        ASSERT_EQ(device->GetAIType(), AI_TYPE_TRAINING);
        ASSERT_EQ(device->GetTrainingState(), state);
        ASSERT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY);
        device->InitializeTouchPadTraining(TP_STEP_SETUP);
    }
    // Ticks until done() or the limit; the ticks it took, -1 when it never held.
    template <typename F>
    int TicksUntil(F done, int limit)
    {
        // The tick comes before the question, so the smallest answer is 1, even when the condition
        // held beforehand.
        for (int tick = 1; tick <= limit; ++tick) {
            world.ai->Update();
            if (done())
                return tick;
        }
        return -1;
    }
};

// Where one of the cast should stand after the set-up. With on false the player is expected to be
// switched off and the other fields are not looked at. A facing is one of the 16 sectors, so 4
// looks along +x and 12 along -x.
struct Spot {
    bool on;
    int x, z, facing; // facing -1: none given
};

TEST_F(TouchPadCourseTest, EachStateSetsUpItsPlayersAndBall)
{
    const Spot off {false, 0, 0, -1};
    struct Case {
        int state;
        Spot a, b, o;
        int owner; // 0 nobody, 1 A, 2 O
        // The ball lies on its owner's z, a short way ahead of him in x: 700 for A (7680 gives
        // 8380) and for O in states 38 and 39 (-33280 gives -33980), 1000 for O in states 40 and
        // 41 (-71680 gives -72680). State 25 has no owner, so its ball position is not checked.
        int ballX, ballZ;
    } cases[] = {
        {25, off, off, off, 0, 0, 0},
        {26, {true, 7680, 3840, 4}, off, off, 1, 8380, 3840},
        {27, {true, 7680, 3840, 4}, off, off, 1, 8380, 3840},
        {28, {true, 7680, 3840, 4}, {true, 46080, 7680, 12}, off, 1, 8380, 3840},
        {29, {true, 7680, 3840, 4}, {true, 46080, 7680, 12}, off, 1, 8380, 3840},
        {30, {true, -7680, 2560, 4}, {true, 46080, 20480, 12}, off, 1, -6980, 2560},
        {31, {true, 11520, 2560, 4}, {true, 40960, 15360, 12}, off, 1, 12220, 2560},
        {32, {true, 84480, 5120, 4}, off, off, 1, 85180, 5120},
        {33, {true, 84480, 5120, 4}, off, off, 1, 85180, 5120},
        {34, {true, 11520, 2560, 4}, {true, 40960, 15360, 12}, off, 1, 12220, 2560},
        {35, {true, 11520, 2560, 4}, {true, 40960, 15360, 12}, off, 1, 12220, 2560},
        {36, {true, 11520, 2560, 4}, {true, 40960, 15360, 12}, off, 1, 12220, 2560},
        {37, {true, 84480, 5120, 4}, off, off, 1, 85180, 5120},
        {38, {true, -46080, 2560, -1}, off, {true, -33280, 2560, 4}, 2, -33980, 2560},
        {39, {true, -51200, 2560, -1}, off, {true, -28160, 2560, 4}, 2, -28860, 2560},
        {40, {true, -64000, 20480, -1}, {true, -92160, 5120, -1}, {true, -71680, 5120, -1}, 2, -72680, 5120},
        {41, {true, -64000, 20480, -1}, off, {true, -84480, 5120, -1}, 2, -85480, 5120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Start(c.state);
        const struct {
            const char* name;
            CPlayer* p;
            Spot spot;
        } cast[] = {{"A", A(), c.a}, {"B", B(), c.b}, {"O", O(), c.o}};
        for (const auto& who : cast) {
            // Players left out of a drill are recognised by their control mode. Their position is
            // skipped, since the table gives them none.
            EXPECT_EQ(who.p->m_iControlMode != CONTROL_MODE_OFF, who.spot.on) << who.name;
            if (!who.spot.on)
                continue;
            EXPECT_EQ(who.p->m_Status.position.x, who.spot.x) << who.name;
            EXPECT_EQ(who.p->m_Status.position.z, who.spot.z) << who.name;
            // A's own facing is given up for the ball's direction, checked below.
            if (who.spot.facing >= 0 && who.p != A()) {
                EXPECT_EQ(who.p->m_Status.direction, who.spot.facing) << who.name;
            }
        }
        for (int side = 0; side < 2; ++side) {
            CPlayer* keeper = world.Team(side)->GetPlayer(0);
            EXPECT_NE(keeper->m_iControlMode, CONTROL_MODE_OFF) << "keeper " << side;
            // The goalkeepers stay in play in all states, including 25 with no one else of the
            // cast, and stand mirrored on the long axis of the pitch.
            EXPECT_EQ(keeper->m_Status.position.x, side == 0 ? -135168 : 135168) << "keeper " << side;
            EXPECT_EQ(keeper->m_Status.position.z, 0) << "keeper " << side;
        }
        CPlayer* owner = c.owner == 1 ? A() : c.owner == 2 ? O() : nullptr;
        EXPECT_EQ(world.Status().pBallOwner, owner);
        if (owner) {
            EXPECT_EQ(world.Ball()->m_Position.x, c.ballX);
            EXPECT_EQ(world.Ball()->m_Position.z, c.ballZ);
        }
        if (c.a.on) {
            const M3DXVector3& ball = world.Ball()->m_Position;
            const M3DXVector3& at = A()->m_Status.position;
            // The angle is taken from A to the ball, whoever owns it. In state 40 the offset is
            // (-8680, -15360), which gives an angle above 0x8000; the cast to int16_t below turns
            // it into the negative value that facing holds.
            const int toBall = CVectorHelper::DegreeFromCoordinate(ball.x - at.x, ball.z - at.z);
            EXPECT_EQ(A()->m_Status.facing, int16_t(toBall)) << "A faces the ball";
        }
        EXPECT_EQ(device->m_iTPStep, TP_STEP_SETUP);
        EXPECT_EQ(device->m_iTrainingResultArmed, 0);
    }
}

TEST_F(TouchPadCourseTest, EachDemonstrationRunsToItsEnd)
{
    struct Case {
        int state;
        const char* who; // whose command the demonstration is: "A", "O" or "" for none
        // dx is measured from where the actor stands after the set-up, along x only. For A in
        // state 26 this gives a destination of 7680 + 38000 = 45680; the negative values send O
        // towards side 0's goal.
        int command, runType, dx;
        bool lasts; // the step lasts until A's dribble has ended
    } cases[] = {
        {26, "A", PLAYER_COMMAND_DRIBBLE, 0, 38000, true},
        {27, "A", PLAYER_COMMAND_DRIBBLE, 1, 38000, true},
        {28, "A", PLAYER_COMMAND_DRIBBLE, 0, 38000, false},
        {30, "A", PLAYER_COMMAND_DRIBBLE, 0, 38000, false},
        {33, "A", PLAYER_COMMAND_DRIBBLE, 0, 38000, false},
        {37, "A", PLAYER_COMMAND_DRIBBLE, 0, 38000, false},
        {38, "", 0, 0, 0, false},
        {39, "A", PLAYER_COMMAND_RUNTO, 0, 20000, false},
        {40, "O", PLAYER_COMMAND_DRIBBLE, 0, -30000, false},
        {41, "O", PLAYER_COMMAND_DRIBBLE, 0, -30000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Start(c.state);
        CPlayer* actor = std::string(c.who) == "A" ? A() : std::string(c.who) == "O" ? O() : nullptr;
        // A copy, not a reference: the actor moves during the ticks below, and both the
        // destination and the distance covered are measured from his starting place.
        const M3DXVector3 from = actor ? actor->m_Status.position : M3DXVector3();
        device->SetTPStep(TP_STEP_DEMONSTRATION);
        if (actor) {
            ASSERT_NE(actor->m_pCurrentCommand, nullptr);
            EXPECT_EQ(actor->m_pCurrentCommand->GetType(), c.command);
            if (c.command == PLAYER_COMMAND_DRIBBLE) {
                EXPECT_EQ(actor->m_CmdDribble.GetParam().runType, c.runType);
                EXPECT_EQ(actor->m_CmdDribble.GetParam().destination.x, from.x + c.dx);
                EXPECT_EQ(actor->m_CmdDribble.GetParam().destination.z, from.z);
            } else {
                EXPECT_EQ(actor->m_CmdRunTo.GetParam().destination.x, from.x + c.dx);
                EXPECT_EQ(actor->m_CmdRunTo.GetParam().destination.z, from.z);
            }
        }
        // The limit keeps a demonstration that never ends from hanging the test. TicksUntil would
        // then return -1 and the step would still be the demonstration, so the next check fails.
        const int ticks = TicksUntil([&] { return device->m_iTPStep != TP_STEP_DEMONSTRATION; }, 3000);
        EXPECT_EQ(device->m_iTPStep, TP_STEP_PLAY);
        if (c.lasts) {
            EXPECT_GT(ticks, 20) << "the dribble runs before the player's turn";
            EXPECT_GT(A()->m_Status.position.x, from.x + 20000) << "A dribbled forward";
            // The finished dribble may show in three ways: no command at all, a command of another
            // type, or a dribble marked complete. All three count as ended.
            EXPECT_FALSE(A()->m_pCurrentCommand && A()->m_pCurrentCommand->GetType() == PLAYER_COMMAND_DRIBBLE &&
                         !A()->m_pCurrentCommand->IsComplete());
        } else {
            // One tick ends the step here, not the actor's command. In state 41 O goes on
            // dribbling well into the player's turn.
            EXPECT_EQ(ticks, 1);
        }
    }
}

TEST_F(TouchPadCourseTest, TheInputIsTakenForTheDemonstrationAndGivenBackForThePlayersTurn)
{
    for (int state = 26; state <= 41; ++state) {
        SCOPED_TRACE(state);
        Start(state);
        CInput* input = device->m_pInputManager->GetInput(0);
        ASSERT_NE(input, nullptr);
        // The handle is attached afresh before the set-up and again before the demonstration.
        // Without the second call the pointer would still be null from the set-up, and the
        // demonstration check would prove nothing.
        A()->SetInputHandle(input);
        device->SetTPStep(TP_STEP_SETUP);
        EXPECT_EQ(A()->m_pInput, nullptr) << "set-up";
        A()->SetInputHandle(input);
        device->SetTPStep(TP_STEP_DEMONSTRATION);
        EXPECT_EQ(A()->m_pInput, nullptr) << "demonstration";
        device->SetTPStep(TP_STEP_PLAY);
        // In these four states A gets no input during the play step. In the others the same handle
        // comes back without the test attaching it, together with the command that obeys it.
        const bool kept = state == 26 || state == 27 || state == 36 || state == 39;
        EXPECT_EQ(A()->m_pInput, kept ? nullptr : input) << "the player's turn";
        if (!kept) {
            ASSERT_NE(A()->m_pCurrentCommand, nullptr);
            EXPECT_EQ(A()->m_pCurrentCommand->GetType(), PLAYER_COMMAND_INPUTHANDLE);
        }
        device->SetResult(1);
        EXPECT_EQ(device->m_iTPStep, TP_STEP_OVER);
        EXPECT_EQ(A()->m_pInput, kept ? nullptr : input) << "the end of the drill leaves the input where it is";
    }
}

TEST_F(TouchPadCourseTest, TheSetUpStepStopsEveryDemonstration)
{
    Start(40);
    device->SetTPStep(TP_STEP_DEMONSTRATION);
    ASSERT_EQ(O()->m_pCurrentCommand->GetType(), PLAYER_COMMAND_DRIBBLE);
    // A value other than 0, so that the reset by the set-up step can be seen.
    device->m_iTrainingFrameCounter = 12;
    device->SetTPStep(TP_STEP_SETUP);
    EXPECT_EQ(device->m_iTrainingFrameCounter, 0);
    EXPECT_TRUE(O()->m_pCurrentCommand == nullptr || O()->m_pCurrentCommand->GetType() != PLAYER_COMMAND_DRIBBLE ||
                O()->m_pCurrentCommand->IsComplete());
}

TEST_F(TouchPadCourseTest, InStateFortyOneTheOpponentShootsWhenHeHoldsTheBallAndIsNotDribbling)
{
    Start(41);
    device->SetTPStep(TP_STEP_DEMONSTRATION);
    world.ai->Update();
    EXPECT_EQ(device->m_iTPStep, TP_STEP_PLAY) << "the demonstration ends at once";
    // The step has already passed to the player's turn, but O's dribble must hold back his shot.
    // Ten ticks of both facts show that the shot waits for the dribble, not for the step.
    for (int tick = 0; tick < 10; ++tick) {
        ASSERT_EQ(O()->m_pCurrentCommand->GetType(), PLAYER_COMMAND_DRIBBLE) << tick;
        ASSERT_NE(world.Ball()->m_eState, FOOTBALLSTATE_SHOOT) << "no shot while he dribbles";
        world.ai->Update();
    }
    // His dribble over, the ball at his feet again: he shoots at side 0's goal.
    O()->CancelCurrentCommand();
    O()->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // Sector 12 points along -x, towards the goal that side 0's keeper guards.
    PlacementSteps::FaceAngle(O(), CVectorHelper::DegreeFromDir(12));
    O()->SetState(PLAYER_STATE_WAIT, nullptr);
    // First the ball only lies 700 in front of him, owned by nobody. UpdateTPTraining is called
    // directly instead of running a whole tick, so nothing else can make him pick it up in
    // between.
    world.PlaceBall(O()->m_Status.position.x - 700, O()->m_Status.position.z);
    device->UpdateTPTraining();
    EXPECT_EQ(O()->m_Status.state, PLAYER_STATE_WAIT) << "not without the ball";
    // The same spot again, but now he takes possession. Ownership is the one thing that differs
    // from the call before, so it must be what sets off the shot.
    world.Ball()->PutDownFootball(O()->m_Status.position.x - 700, O()->m_Status.position.z);
    O()->GetBall();
    ASSERT_TRUE(O()->IsBallOwner());
    device->UpdateTPTraining();
    EXPECT_EQ(O()->m_Status.state, PLAYER_STATE_SHOOT) << "he shoots at once";
}

TEST_F(TouchPadCourseTest, WaitingPlayersTurnBackToTheirSetUpFacing)
{
    Start(30);
    device->SetTPStep(TP_STEP_OVER);
    // B waits; turned away, he is turned back within the tick.
    B()->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // Sector 0 is a quarter turn away from the 12 that state 30 gives B in its set-up. A single
    // tick must bring back both the sector and the exact angle, 0xC000, which reads as -16384 in
    // 16 bits.
    PlacementSteps::FaceAngle(B(), CVectorHelper::DegreeFromDir(0));
    world.ai->Update();
    EXPECT_EQ(B()->m_Status.direction, 12);
    EXPECT_EQ(B()->m_Status.facing, int16_t(CVectorHelper::DegreeFromDir(12)));
}

// Within this course a ball out of play brings no restart and no change of match state. The
// drill's places are restored and play goes on in the same step.
TEST_F(TouchPadCourseTest, TheBallLeavingPlayOrAGoalSetsTheDrillUpAgain)
{
    struct Case {
        const char* name;
        int x, z;
    } cases[] = {
        {"over the touchline", 20000, 90000},
        {"over the goal line", 140000, 40000},
        {"into the goal", 137000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(30);
        device->SetTPStep(TP_STEP_PLAY);
        device->m_iTrainingResultArmed = 1;
        // A is moved far from his place at (-7680, 2560), and the result is armed, so that the
        // set-up has something visible to undo.
        PlacementSteps::PlaceAt(A(), 30000, -30000);
        world.PlaceBall(c.x, c.z);
        world.Status().pLastKicker = A();
        // A goal counts after the ball has lain in the goal for four ticks. The set-up happens
        // within the ball's tick; the players' own moves of that tick follow it.
        auto near = [](int a, int b) { return std::abs(a - b) < 1000; };
        // Six ticks leave room for the four a goal needs. The tolerance of 1000 allows for the
        // moves that follow the set-up in its own tick, and is small against the distance of over
        // 37000 from which A is brought back.
        EXPECT_GT(TicksUntil([&] { return near(A()->m_Status.position.x, -7680); }, 6), 0);
        EXPECT_TRUE(near(A()->m_Status.position.z, 2560)) << A()->m_Status.position.z;
        EXPECT_TRUE(near(world.Ball()->m_Position.x, -6980)) << world.Ball()->m_Position.x;
        EXPECT_TRUE(near(world.Ball()->m_Position.z, 2560)) << world.Ball()->m_Position.z;
        // Unlike SetTPStep with the set-up step, this restart keeps the step, so the player has
        // his turn again without another demonstration. Only the arming is withdrawn.
        EXPECT_EQ(device->m_iTPStep, TP_STEP_PLAY) << "the step goes on";
        EXPECT_EQ(device->m_iTrainingResultArmed, 0);
        EXPECT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY);
    }
}

} // namespace
