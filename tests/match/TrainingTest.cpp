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
    gvtest::MatchWorld world;
    CDevice* device = world.Device();
};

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
    EXPECT_EQ(device->InitTrainingState(9), 5);
    EXPECT_EQ(device->GetTrainingState(), 30);
}

TEST_F(TrainingBookkeepingTest, ADrillCompletesOnTheCallAfterItsFrameCount)
{
    device->SetTrainingState(14);
    for (int call = 1; call <= 30; ++call)
        ASSERT_EQ(device->IsTrainingStateComplete(14, 30), 0) << call;
    EXPECT_EQ(device->IsTrainingStateComplete(14, 30), 1);
    EXPECT_TRUE(device->IsTrainingStateDone());
    EXPECT_EQ(device->IsTrainingStateComplete(14, 30), 0) << "a done drill completes once";

    device->SetTrainingState(15);
    EXPECT_EQ(device->IsTrainingStateComplete(14, 0), 0) << "only the current drill counts";
    EXPECT_FALSE(device->IsTrainingStateDone());
}

TEST_F(TrainingBookkeepingTest, AReceptionCompletesOnlyTheDrillTheKickAwaited)
{
    device->SetTrainingState(6);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 0), 0) << "no kick has awaited it";
    EXPECT_EQ(device->WaitTrainingStateComplete(5), 0) << "not the current drill";
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 1);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 0) << "one frame counted of two";
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 1);
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 1);
    EXPECT_TRUE(device->IsTrainingStateDone());
    EXPECT_EQ(device->WaitTrainingStateComplete(6), 0) << "a done drill is not awaited again";
    EXPECT_EQ(device->IsWaitingStateComplete(6, 2), 0);
}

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

TEST_F(TrainingBookkeepingTest, AResultCountsOnlyWhenArmedAndEndsTheTouchPadStep)
{
    struct Case {
        int armed;
        int expect;
    } cases[] = {{1, 1}, {0, 0}};
    for (const Case& c : cases) {
        device->m_iTPStep = 2;
        device->m_iTrainingResultArmed = c.armed;
        device->SetResult(1);
        EXPECT_EQ(device->m_iTrainingResult, c.expect) << c.armed;
        EXPECT_EQ(device->m_iTPStep, 3) << c.armed;
    }
}

} // namespace
