// The match presentation's per-frame bookkeeping: the camera's frame in play (focus, smoothing,
// look-ahead, the view and its matrix), the replay ring's capture and store of a frame with a
// net moving, and both goal nets simulated and drawn on the headless context.
#include "MatchManagersWorld.h"

#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "engine/m3d/M3DDevice2.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/KineticGoal.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "view/KineticGoalDraw.h"
#include "platform/HeadlessGL.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The match managers with the players bound, a normal match in open play.
struct PresentationWorld : MatchManagersWorld {

    PresentationWorld()
    {
        ai->GetAnimationManager()->Initialize(nullptr);
        ai->GetDevice()->InitializeNewMatchInfo(nullptr);
        ai->GetDevice()->NewMatch(0, 0);
        CTeamManager* flow = ai->GetTeamManager();
        flow->SetPlacementState(PLACEMENT_STATE_RESTART);
        flow->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        camera->ResetCameraModeStack(1);
    }
};

void BM_CameraFrameInPlay(benchmark::State& state)
{
    PresentationWorld world;
    CGVCamera* camera = world.camera;
    CFootBall* ball = world.ai->GetFootBall();
    world.ai->GetTeamManager()->m_ShareStatus.pBallOwner = world.ai->GetTeamManager()->GetTeam(0)->GetPlayer(7);
    int frame = 0;
    for (auto _ : state) {
        // The ball wanders so the smoothing always has a way to go.
        ball->m_RenderPosition[0] = (frame * 37) % 16000 - 8000;
        ball->m_RenderPosition[2] = (frame * 23) % 10000 - 5000;
        ++frame;
        camera->UpdateCamera();
        MtxFx44 view = camera->GetViewMatrix();
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_CameraFrameInPlay);

void BM_ReplayFrameStored(benchmark::State& state)
{
    PresentationWorld world;
    CAnimationStore* anim = world.ai->GetAnimationManager();
    CKineticGoal* net = anim->GetKineticGoal(0);
    net->m_pBack->SetHitPos(2500, 0, -1280);
    for (auto _ : state) {
        // The back keeps moving, so every frame carries its 42 x 14 heights.
        net->m_pBack->SetUpdate();
        anim->StorageReplayInfo();
    }
    benchmark::DoNotOptimize(anim->GetStoredFrames());
}
BENCHMARK(BM_ReplayFrameStored);

void BM_DrawBothMovingNets(benchmark::State& state)
{
    CHeadlessGL gl;
    if (!gl.Create()) {
        state.SkipWithError(gl.GetError());
        return;
    }
    CM3DDevice2 device;
    M3DXVector3 at(8668, 50, 0);
    CKineticGoal plus(0, &at), minus(1, &at);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthox(-10000 << 4, 10000 << 4, -15000 << 4, 15000 << 4, -65536 * 8, 65536 * 8);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatex(90 << 16, 65536, 0, 0);
    int frame = 0;
    for (auto _ : state) {
        // A shot into each net every 60 frames keeps both moving.
        if (frame++ % 60 == 0) {
            plus.m_pBack->SetHitPos(2500, 0, -1280);
            minus.m_pBack->SetHitPos(2500, 0, 1280);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        plus.Update();
        minus.Update();
        DrawKineticGoal(&plus, &device);
        DrawKineticGoal(&minus, &device);
        glFinish();
    }
}
BENCHMARK(BM_DrawBothMovingNets)->Unit(benchmark::kMicrosecond);

} // namespace
