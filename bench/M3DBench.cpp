// The 3D engine's match load: 22 skinned players, the referee and the ball drawn in one 320 x 480
// frame on the headless context (llvmpipe here), read back so the work is done; and the cost of
// skinning one player on the CPU, which the match pays for every player every frame.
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
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "platform/HeadlessGL.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_Draw23SkinnedPlayersAndBall(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the meshes, textures and renderer below go
    // while the context still exists.
    CHeadlessGL gl;
    if (!gl.Create()) {
        state.SkipWithError(gl.GetError());
        return;
    }
    // Must come before the loads below, which find their files through the manager it registers.
    // It also outlives the objects declared after it.
    BenchGamePack pack;
    CM3DDevice2 device;
    CM3DTextureManager textures;
    // Names are registered first and loaded together by LoadTextureManager. The lookups by name
    // further down rely on both steps being done.
    textures.AddTextureToManager("Referee.gtx");
    textures.AddTextureToManager("Football0.gtx");
    textures.LoadTextureManager();
    CM3DXSkinMesh player;
    CM3DXMesh ball, hair;
    CM3DXAnimationController actions;
    CM3DXAnimationSet* run = actions.Load("Act\\RUN.anim", 1);
    // The mesh loads return 0 on success, and the first failure skips the remaining loads and the
    // whole benchmark.
    if (player.Load("Player1.smesh", &device, &textures, 0) != 0 || !run ||
        ball.Load("FootBall0.mesh", &device, textures.GetTextureFromName("Football0.gtx")) != 0 ||
        hair.Load("hair_1.mesh", &device, &textures) != 0) {
        state.SkipWithError("no player, ball or RUN in res.pak");
        return;
    }
    player.SetupAnimationControllers(&actions);
    // Both patch calls pass 1, which pairs the hair mesh with the head bone.
    player.SetupPatch("Bip01_Head", 1);
    player.SetupPatchMesh(&hair, 1);
    CM3DTexture2* kit = textures.GetTextureFromName("Referee.gtx");
    GL3DCamera camera;
    GlRenderer renderer;
    camera.Init(false);
    renderer.Init(nullptr);
    renderer.SetCamera(&camera);
    camera.SetNearFarPlane(6553, 0x640000);
    camera.SetLookAt(GLTvec3D(0, 3000 << 4, 8000 << 4), GLTvec3D(0, 0, 0));
    const int period = run->GetPeriod();
    int frame = 0;
    uint8_t pixel[4];
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.BeginRender();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const M3DXVector3 scale(5500, 5500, 5500), ballScale(3000, 3000, 3000), ballAt(0, 20, 0);
        // Two pushes here are matched by PopMatrix(2), and the three for a player by PopMatrix(3).
        // A changed push count needs the same change in the pop, or the transforms carry over into
        // the next object.
        device.PushAndTranslate(&ballAt);
        device.PushAndScale(&ballScale);
        ball.DrawDisplayList();
        device.PopMatrix(2);
        // One mesh, one hair patch and one texture serve all 23 figures, so this measures drawing
        // and skinning rather than texture changes. Rows hold six: i = 22 stands in the fourth row
        // at x = 1600, z = 1600.
        for (int i = 0; i < 23; ++i) {
            // Spread over 60 x 40 m, each in his own phase of the run.
            const M3DXVector3 at((i % 6 - 3) * 1600, 0, (i / 6 - 2) * 1600);
            // The animation is shared too, so its time has to be set before each DrawSkin. In
            // frame 2, figure 3 is at 2048 + 2100 = 4148, wrapped to the period. A period of 0
            // becomes 1, which avoids dividing by zero and holds the time at 0.
            run->SetTime((frame * 1024 + i * 700) % (period ? period : 1));
            device.PushAndTranslate(&at);
            device.PushAndScale(&scale);
            device.PushAndRotateY(i * 2800);
            device.SetRenderState(M3DRS_CULLMODE, 2);
            player.DrawSkin(kit, nullptr);
            device.PopMatrix(3);
        }
        // Lighting is switched on again after the next BeginRender, so it covers only the ball and
        // the figures.
        glDisable(GL_LIGHTING);
        renderer.EndRender();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel[0]);
        ++frame;
    }
    // Counts the figures only, so the reported rate is skinned figures per second, with the ball's
    // cost included in the time.
    state.SetItemsProcessed(state.iterations() * 23);
}
BENCHMARK(BM_Draw23SkinnedPlayersAndBall)->Unit(benchmark::kMillisecond);

// Runs the skinning steps directly and draws nothing, so no GL context is created and the player
// is loaded with a null texture manager.
void BM_SkinOnePlayerOnTheCpu(benchmark::State& state)
{
    BenchGamePack pack;
    CM3DDevice2 device;
    CM3DXSkinMesh player;
    CM3DXAnimationController actions;
    CM3DXAnimationSet* run = actions.Load("Act\\RUN.anim", 1);
    if (player.Load("Player1.smesh", &device, nullptr, 0) != 0 || !run) {
        state.SkipWithError("no player or RUN in res.pak");
        return;
    }
    player.SetupAnimationControllers(&actions);
    // The skinned mesh hangs on a named frame of the player's hierarchy. The container belongs to
    // that hierarchy, so player must stay alive while c is used.
    M3DXFrame* body = M3DXFrameFind(player.GetRoot(), "Player_Body");
    M3DXMeshContainer* c = body ? body->pMeshContainer : nullptr;
    // Checked once before timing, because the loop uses the skin data without testing it.
    if (!c || !c->pSkinInfo) {
        state.SkipWithError("no skinned body");
        return;
    }
    const int period = run->GetPeriod();
    int frame = 0;
    for (auto _ : state) {
        // What DrawSkin does before it draws: pose, combined matrices, blended vertices.
        run->SetTime((frame++ * 1024) % (period ? period : 1));
        // Has to follow SetTime and come before TransformBones, or the vertices would be blended
        // with the previous pose's matrices.
        player.UpdateFrameMatrices();
        c->pSkinInfo->TransformBones(c->pMesh, c->pWorkPositions, c->pWorkUVs, c->pWorkNormals);
        // Reading one blended coordinate marks the result as used.
        benchmark::DoNotOptimize(c->pWorkPositions[0].x);
    }
    // Items are vertices here, so the rate is vertices skinned per second. The counter below gives
    // the plain vertex count of the mesh.
    state.SetItemsProcessed(state.iterations() * c->pMesh->m_nVertexCount);
    state.counters["vertices"] = c->pMesh->m_nVertexCount;
}
BENCHMARK(BM_SkinOnePlayerOnTheCpu)->Unit(benchmark::kMicrosecond);

}  // namespace
