#pragma once
// A small 3D scene on the headless context for the render tests: the built game pack's player
// model, its hair, the ball and the test pitch, the player actions, and the game's camera and
// device set up as the match draws (near 0.1, far 100, the light of the match).

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/GlRenderer.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"
#include "support/TestPacks.h"

#include <memory>
#include <string>
#include <vector>

namespace gvtest {

class M3DScene {
public:
    // Opens the built pack, the context and loads everything; false with a message on failure.
    bool Open(std::string& error);

    // Clears to a sky colour, loads the camera looking from eye to target (render units).
    void Begin(const M3DXVector3& eye, const M3DXVector3& target);
    void DrawPitch();
    void LightOn();
    void LightOff();
    // A player at a render position facing a 16-bit angle, posed in the action at an animation
    // time (the player's own units: the set is posed at twice it).
    void DrawPlayer(const char* action, int time, const M3DXVector3& at, int facing, CM3DTexture2* kit, int hair = 1);
    void DrawBall(const M3DXVector3& at, int scale = 3000);
    void End();

    CM3DTexture2* Kit(const KitColours& colours);
    CM3DTexture2* Referee() { return m_textures.GetTextureFromName("Referee.gtx"); }
    CM3DXAnimationSet* Action(const char* name);
    CM3DDevice2& Device() { return m_device; }
    GL3DCamera& Camera() { return m_camera; }
    CM3DXSkinMesh& Player() { return m_player; }

private:
    CHeadlessGL m_gl;
    GamePacks m_packs;
    CM3DDevice2 m_device;
    GL3DCamera m_camera;
    GlRenderer m_renderer;
    CM3DTextureManager m_textures;
    CM3DXMesh m_pitch;
    CM3DXMesh m_ball;
    CM3DXMesh m_hair[3];
    CM3DXSkinMesh m_player;
    CM3DXAnimationController m_actions;
    std::vector<std::unique_ptr<CM3DTexture2>> m_kits;
};

}  // namespace gvtest
