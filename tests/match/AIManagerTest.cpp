// The AI manager: its ten set-up steps, the pause, the computer-match speed and the replays.
#include "MatchWorld.h"

#include "match/TickTrace.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerShove.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using gvtest::MatchWorld;

TEST(AIManager, SetupTakesTenStepsAndWiresEveryManager)
{
    // No application object: the owner hands down the camera and the renderer, nothing else.
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    CGVCamera* camera = new CGVCamera;
    CAnimationStore* renderer = new CAnimationManager;
    CSoundManager* sound = new CSoundManager;
    CAIManager* ai = new CAIManager;
    ai->SetCamera(camera);
    ai->SetAnimationManager(renderer);
    ai->InitializeSoundManager(sound);
    for (int step = 0; step < 9; ++step) {
        EXPECT_EQ(ai->InitializeAIManagerByStep(nullptr), int(0x80004005)) << step;
        EXPECT_FALSE(ai->IsReady());
    }
    EXPECT_EQ(ai->InitializeAIManagerByStep(nullptr), 0);
    EXPECT_TRUE(ai->IsReady());
    EXPECT_FALSE(ai->IsSetupFailed());

    // Every manager reaches every other one by name.
    CAIBase* managers[] = {ai->GetDevice(),       ai->GetInputManager(), ai->GetVectorHelper(), ai->GetAnimationManager(),
                           ai->GetPlayerShove(), ai->GetFootBall(),     ai->GetTeamManager(),  camera};
    for (CAIBase* m : managers) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_pDevice, ai->GetDevice());
        EXPECT_EQ(m->m_pInputManager, ai->GetInputManager());
        EXPECT_EQ(m->m_pVectorHelper, ai->GetVectorHelper());
        EXPECT_EQ(m->m_pFootBall, ai->GetFootBall());
        EXPECT_EQ(m->m_pTeamManager, ai->GetTeamManager());
        EXPECT_EQ(m->m_pAnimationManager, ai->GetAnimationManager());
        EXPECT_EQ(m->m_pPlayerShove, ai->GetPlayerShove());
        EXPECT_EQ(m->m_pCamera, camera);
        EXPECT_EQ(m->m_pAIManager, ai);
    }
    EXPECT_EQ(ai->GetAnimationManager(), renderer);
    EXPECT_EQ(ai->GetDevice()->GetHost(), nullptr);
    EXPECT_EQ(ai->GetDevice()->GetSoundManager(), sound);
    EXPECT_EQ(sound->GetTeamManager(), ai->GetTeamManager());
    // The last step bound both sides and the referee to the match status.
    _TeamShareStatus& status = ai->GetTeamManager()->m_ShareStatus;
    EXPECT_EQ(status.pFootBall, ai->GetFootBall());
    EXPECT_EQ(ai->GetTeamManager()->GetTeam(1)->m_pShareStatus, &status);
    EXPECT_EQ(ai->GetTeamManager()->m_Referee.m_iIndex, -1);
    EXPECT_EQ(ai->GetTeamManager()->m_Referee.m_iControlMode, 2);
    // A call after set-up changes nothing.
    EXPECT_EQ(ai->InitializeAIManagerByStep(nullptr), 0);

    delete ai;
    delete sound;
    delete camera;
}

TEST(AIManager, WithoutARendererTheMatchRunsOnAPlainStore)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    std::unique_ptr<CAIManager> ai(new CAIManager);
    while (ai->InitializeAIManagerByStep(nullptr) != 0) {
    }
    ASSERT_NE(ai->GetAnimationManager(), nullptr);
    EXPECT_EQ(dynamic_cast<CAnimationManager*>(ai->GetAnimationManager()), nullptr);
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

class AutomaticReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        world.KickOff();
        // Forty frames of open play in the ring, then an automatic replay of them.
        for (int i = 0; i < 40; ++i)
            world.ai->GetAnimationManager()->StorageReplayInfo();
        world.ai->StartReplay(1);
    }
    void RenderFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            world.Untap();
            world.ai->Render();
        }
    }

    MatchWorld world;
};

TEST_F(AutomaticReplay, KeepsTheHighlightAndShowsTheReplayCamera)
{
    EXPECT_TRUE(world.ai->IsReplaying());
    EXPECT_EQ(world.camera->GetCameraMode(), 11);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetLastHighlightState(), MATCH_STATE_OPENPLAY);
}

TEST_F(AutomaticReplay, EndsAtTheEndOfTheRingWithItsCaption)
{
    const int depth = world.camera->GetStackDepth();
    // The cursor reaches the fortieth frame (cursor 39) on the 39th step.
    RenderFrames(38);
    EXPECT_TRUE(world.ai->IsReplaying());
    RenderFrames(1);
    EXPECT_FALSE(world.ai->IsReplaying());
    EXPECT_EQ(world.Status().commentId, 27);
    EXPECT_EQ(world.camera->GetStackDepth(), depth - 1);
}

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
