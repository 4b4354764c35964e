// The stadium scene's share of a match frame: a ground's three draws (sky, stadium, grass and
// markings; the rain; the boards and goal frames) in one 320 x 480 frame on the headless context
// (llvmpipe here), seen from the broadcast camera's place with the sky drawn (the costlier case
// than the play camera, which leaves the sky out), then the same with the 22 players and the
// ball on it, read back so the work is done. And the kit textures' composition for a match.
#include "BenchGamePack.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/GlRenderer.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "match/MatchCamera.h"
#include "view/GVCamera.h"
#include "view/PlayGround.h"
#include "platform/HeadlessGL.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A ground loaded as the match loads it, and a camera where the broadcast one stands.
struct Scene {
    CHeadlessGL gl;
    BenchGamePack pack;
    CM3DDevice2 device;
    std::unique_ptr<CGVCamera> camera;
    std::unique_ptr<CM3DTextureManager> textures;
    std::unique_ptr<CPlayGround> ground;
    GL3DCamera glCamera;
    GlRenderer renderer;

    bool Open(int stadium, int weather, benchmark::State& state)
    {
        if (!gl.Create()) {
            state.SkipWithError(gl.GetError());
            return false;
        }
        camera = std::make_unique<CGVCamera>();
        camera->SetCameraMode(CAMERAMODE_KICKOFF);
        textures = std::make_unique<CM3DTextureManager>();
        char name[64];
        for (char half : {'A', 'B'}) {
            std::snprintf(name, sizeof name, "stadium\\stadium_%02d%c%s.gtx", stadium, half, weather ? "_Dark" : "");
            textures->AddTextureToManager(name);
        }
        for (const char* t : {"Cage.gtx", "forPal.gtx", "forPal2.gtx"}) textures->AddTextureToManager(t);
        textures->LoadTextureManager();
        ground = std::make_unique<CPlayGround>();
        ground->SeedRandom(1);
        if (!ground->Initialize(&device, camera.get(), textures.get(), stadium, WEATHERPARTIAL_TYPE(weather), DAYNIGHT_DAY)) {
            state.SkipWithError("the ground does not load from res.pak");
            return false;
        }
        glCamera.Init(false);
        renderer.Init(nullptr);
        renderer.SetCamera(&glCamera);
        glCamera.SetNearFarPlane(6553, 0x640000);
        glCamera.SetLookAt(GLTvec3D(0, 3000 << 4, 8600 << 4), GLTvec3D(0, 200 << 4, -1800 << 4));
        return true;
    }
};

void BM_StadiumSceneFrame(benchmark::State& state)
{
    Scene s;
    if (!s.Open(int(state.range(0)), int(state.range(1)), state)) return;
    uint8_t pixel[4];
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s.renderer.BeginRender();
        s.ground->DrawPlayGround(true);
        s.ground->DrawPlayGround_Step2();
        s.ground->DrawPlayGround_Step3(false);
        s.renderer.EndRender();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel[0]);
    }
}
// Grounds 0 (the big bowl), 10 (the tallest, in the town) and 12 (the dome), clear; 1 in rain.
BENCHMARK(BM_StadiumSceneFrame)->Args({0, 0})->Args({10, 0})->Args({12, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_StadiumSceneWithPlayersFrame(benchmark::State& state)
{
    Scene s;
    if (!s.Open(int(state.range(0)), 0, state)) return;
    CM3DTextureManager own;
    own.AddTextureToManager("Referee.gtx");
    own.AddTextureToManager("Football0.gtx");
    own.LoadTextureManager();
    CM3DXSkinMesh player;
    CM3DXMesh ball, hair;
    CM3DXAnimationController actions;
    CM3DXAnimationSet* run = actions.Load("Act\\RUN.anim", 1);
    if (player.Load("Player1.smesh", &s.device, &own, 0) != 0 || !run ||
        ball.Load("FootBall0.mesh", &s.device, own.GetTextureFromName("Football0.gtx")) != 0 ||
        hair.Load("hair_1.mesh", &s.device, &own) != 0) {
        state.SkipWithError("no player, ball or RUN in res.pak");
        return;
    }
    player.SetupAnimationControllers(&actions);
    player.SetupPatch("Bip01_Head", 1);
    player.SetupPatchMesh(&hair, 1);
    CM3DTexture2* kit = own.GetTextureFromName("Referee.gtx");
    const int period = run->GetPeriod();
    int frame = 0;
    uint8_t pixel[4];
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s.renderer.BeginRender();
        s.ground->DrawPlayGround(true);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const M3DXVector3 scale(5500, 5500, 5500), ballScale(3000, 3000, 3000), ballAt(0, 20, 0);
        s.device.PushAndTranslate(&ballAt);
        s.device.PushAndScale(&ballScale);
        ball.DrawDisplayList();
        s.device.PopMatrix(2);
        for (int i = 0; i < 22; ++i) {
            const M3DXVector3 at((i % 6 - 3) * 1600, 0, (i / 6 - 2) * 1300);
            run->SetTime((frame * 1024 + i * 700) % (period ? period : 1));
            s.device.PushAndTranslate(&at);
            s.device.PushAndScale(&scale);
            s.device.PushAndRotateY(i * 2800);
            s.device.SetRenderState(M3DRS_CULLMODE, 2);
            player.DrawSkin(kit, nullptr);
            s.device.PopMatrix(3);
        }
        glDisable(GL_LIGHTING);
        s.ground->DrawPlayGround_Step2();
        s.ground->DrawPlayGround_Step3(false);
        s.renderer.EndRender();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel[0]);
        ++frame;
    }
}
BENCHMARK(BM_StadiumSceneWithPlayersFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
