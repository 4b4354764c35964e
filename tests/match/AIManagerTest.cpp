// The AI manager: its set-up steps, the pause, the computer-match speed and the replays. How it
// wires in the presentation's camera and renderer, and what they show, are view tests
// (view/MatchCameraTest.cpp).
#include "support/MatchFlowFixtures.h"

#include "match/TickTrace.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerShove.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

using gvtest::MatchWorld;

TEST(AIManager, WithoutARendererTheMatchRunsOnAPlainStore)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    std::unique_ptr<CAIManager> ai(new CAIManager);
    while (ai->InitializeAIManagerByStep(nullptr) != 0) {
    }
    ASSERT_NE(ai->GetAnimationManager(), nullptr);
    // A plain store, not a renderer derived from it.
    EXPECT_TRUE(typeid(*ai->GetAnimationManager()) == typeid(CAnimationStore));
    EXPECT_EQ(ai->GetCamera(), nullptr);
}

TEST(AIManager, MissingFormationTableFailsSetupClearly)
{
    // No game pack: "form.bin" cannot be found.
    MatchWorld world(false);
    EXPECT_TRUE(world.ai->IsSetupFailed());
    EXPECT_TRUE(world.ai->IsReady());
    EXPECT_FALSE(world.Device()->IsFormationLoaded());
    EXPECT_EQ(world.Device()->GetTeamFormationInfo(3)->entry[1].column, 0);
}

TEST(AIManager, PausedUpdateDoesNothing)
{
    MatchWorld world;
    world.NewNormalMatch();
    // In open play every frame goes into the replay ring.
    world.KickOff();
    TickTrace::Take();
    const int ticks = world.Status().tickCounter;
    const int stored = world.ai->GetAnimationManager()->GetStoredFrames();

    world.ai->SetPaused(1, 2);
    EXPECT_EQ(world.ai->GetPausingDevice(), 2);
    world.ai->Update();
    EXPECT_EQ(TickTrace::Take(), "");
    EXPECT_EQ(world.Status().tickCounter, ticks);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetStoredFrames(), stored);

    world.ai->SetPaused(0, 0);
    world.ai->Update();
    EXPECT_NE(TickTrace::Take(), "");
    EXPECT_EQ(world.Status().tickCounter, ticks + 1);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetStoredFrames(), stored + 1);
}

TEST(AIManager, ComputerMatchSpeedOnlyInComputerAgainstComputer)
{
    MatchWorld world;
    CAIManager* ai = world.ai;
    world.Device()->m_NewMatchInfo.participationMode = 0;
    ai->IncreaseCvCUpdateRatio();
    EXPECT_EQ(ai->GetCvCUpdateRatio(), 1);

    world.Device()->m_NewMatchInfo.participationMode = 2;
    const int expected[] = {2, 4, 8, 8};
    for (int want : expected) {
        ai->IncreaseCvCUpdateRatio();
        EXPECT_EQ(ai->GetCvCUpdateRatio(), want);
    }
    ai->DecreaseCvCUpdateRatio();
    EXPECT_EQ(ai->GetCvCUpdateRatio(), 4);
    for (int ignored : {0, 3, 16, -1}) {
        ai->SetCvCUpdateRatio(ignored);
        EXPECT_EQ(ai->GetCvCUpdateRatio(), 4) << ignored;
    }
    ai->SetCvCUpdateRatio(2);
    EXPECT_EQ(ai->GetCvCUpdateRatio(), 2);
    // Every new match starts at one update per frame.
    world.NewNormalMatch();
    world.Device()->m_NewMatchInfo.participationMode = 2;
    EXPECT_EQ(ai->GetCvCUpdateRatio(), 1);
}

using AutomaticReplay = gvtest::AutomaticReplayFixture<MatchWorld>;

TEST_F(AutomaticReplay, TapsEndItOnlyOutsideItsButtonAfterTwoFrames)
{
    // A tap during the first two frames does nothing.
    world.Tap(200, 200);
    world.ai->Render();
    world.Tap(200, 200);
    world.ai->Render();
    EXPECT_TRUE(world.ai->IsReplaying());
    // Taps on the replay's own corner button never end it.
    for (int i = 0; i < 5; ++i) {
        world.Tap(i * 10, 20);
        world.ai->Render();
        EXPECT_TRUE(world.ai->IsReplaying());
    }
    world.Tap(55, 20);
    world.ai->Render();
    EXPECT_FALSE(world.ai->IsReplaying());
    EXPECT_EQ(world.Status().commentId, 27);
}

TEST(AIManager, ReplayOfKindZeroNeverEndsByItself)
{
    MatchWorld world;
    world.NewNormalMatch();
    world.ai->GetAnimationManager()->StorageReplayInfo();
    world.ai->StartReplay(0);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetLastHighlightState(), -1);
    for (int i = 0; i < 300; ++i) {
        world.Tap(300, 300);
        world.ai->Render();
    }
    EXPECT_TRUE(world.ai->IsReplaying());
    world.ai->EndReplay();
    EXPECT_FALSE(world.ai->IsReplaying());
}

} // namespace
