/*
 * Loads the pack's pitch, ball, hair and player models once, then draws frames from them on a
 * headless GL context. Open must succeed before any drawing. A frame runs Begin, DrawPitch,
 * LightOn, the ball and players, LightOff, End, because the ground is drawn without depth and the
 * light needs the camera in place. Every player is the same skin mesh, posed anew through the
 * shared animation controller just before it is drawn.
 */
#include "M3DScene.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>

namespace gvtest {

bool M3DScene::Open(std::string& error)
{
    if (!m_gl.Create()) {
        error = m_gl.GetError();
        return false;
    }
    if (!m_packs.Add(std::string(GV_GAME_DIR) + "/res.pak")) {
        error = "no res.pak in the game folder";
        return false;
    }
    // Adding only queues the names; lookups by name find nothing until the manager has loaded.
    // This must come before the meshes, since the ball is handed its texture by name.
    for (const char* t : {"TestPitch.gtx", "TestLines.gtx", "Referee.gtx", "Football0.gtx"}) m_textures.AddTextureToManager(t);
    m_textures.LoadTextureManager();
    if (m_pitch.Load("TestPitch.mesh", &m_device, &m_textures) != 0 ||
        m_ball.Load("FootBall0.mesh", &m_device, m_textures.GetTextureFromName("Football0.gtx")) != 0 ||
        m_player.Load("Player1.smesh", &m_device, &m_textures, 0) != 0) {
        error = "meshes do not load";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "hair_%d.mesh", i);
        if (m_hair[i].Load(name, &m_device, &m_textures) != 0) {
            error = std::string(name) + " does not load";
            return false;
        }
    }
    m_actions.ResetCurrentMapIndex();
    m_player.SetupPatch("Bip01_Head", 1);
    m_camera.Init(false);
    m_renderer.Init(nullptr);
    m_renderer.SetCamera(&m_camera);
    return true;
}

CM3DXAnimationSet* M3DScene::Action(const char* name)
{
    // An action is read from the pack once; later calls find it here by its bare name.
    for (int i = 0; i < m_actions.GetNumAnimationSets(); ++i)
        if (std::strcmp(m_actions.GetAnimationSet(i)->GetName(), name) == 0) return m_actions.GetAnimationSet(i);
    char file[64];
    std::snprintf(file, sizeof file, "Act\\%s", name);
    CM3DXAnimationSet* set = m_actions.Load(file, 1);
    if (!set) return nullptr;
    // A file with one set comes back named by its path, such as "Act\RUN.anim". Without the bare
    // name the search above would miss it and every draw would load it again.
    set->SetName(name);
    // Binding again resets the frames the earlier sets animate, which the next pose overwrites.
    m_actions.MapAnimationSetToFrame(m_player.GetRoot(), 0);
    return set;
}

CM3DTexture2* M3DScene::Kit(const KitColours& colours)
{
    const std::vector<uint16_t> sheet = PaintKitSheet(colours);
    // The scene owns the kit. Callers' pointers stay valid when the vector grows, because only the
    // unique_ptr moves.
    m_kits.push_back(std::make_unique<CM3DTexture2>(sheet.data(), 256, 256, "Player.gtx"));
    return m_kits.back().get();
}

void M3DScene::Begin(const M3DXVector3& eye, const M3DXVector3& target)
{
    glClearColor(0.45f, 0.62f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    MtxFx44 id;
    M3DXMatrix_LoadIdentity(&id);
    m_device.SetTransform(M3DTS_WORLD, &id);
    m_camera.SetNearFarPlane(6553, 0x640000);
    // Render units have 4096 as one and the camera takes 16.16, so 4096 << 4 = 65536.
    m_camera.SetLookAt(GLTvec3D(eye.x << 4, eye.y << 4, eye.z << 4), GLTvec3D(target.x << 4, target.y << 4, target.z << 4));
    m_renderer.BeginRender();
    glColor4x(65536, 65536, 65536, 65536);
}

void M3DScene::DrawPitch()
{
    // The ground is drawn first without depth, so that everything on it covers it.
    m_device.SetRenderState(M3DRS_ZENABLE, 0);
    m_device.SetRenderState(M3DRS_CULLMODE, 2);
    m_pitch.DrawDisplayList();
    m_device.SetRenderState(M3DRS_ZENABLE, 1);
}

void M3DScene::LightOn()
{
    // The last component 0 makes this a directional light. GL transforms it by the modelview
    // matrix current at the call, so Begin has to come first.
    const GLfixed pos[4] = {-40 << 16, 60 << 16, 26 << 16, 0};
    const GLfixed diffuse[4] = {52428, 52428, 52428, 65536};
    const GLfixed ambient[4] = {14418, 14418, 14418, 65536};
    const GLfixed none[4] = {0, 0, 0, 65536};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightxv(GL_LIGHT0, GL_POSITION, pos);
    glLightxv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightxv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightxv(GL_LIGHT0, GL_SPECULAR, none);
    const GLfixed matAmbient[4] = {13107, 13107, 13107, 65536};
    const GLfixed matDiffuse[4] = {13107, 13107, 13107, 65536};
    const GLfixed matEmission[4] = {6553, 6553, 6553, 65536};
    glMaterialxv(GL_FRONT_AND_BACK, GL_AMBIENT, matAmbient);
    glMaterialxv(GL_FRONT_AND_BACK, GL_DIFFUSE, matDiffuse);
    glMaterialxv(GL_FRONT_AND_BACK, GL_EMISSION, matEmission);
    glMaterialxv(GL_FRONT_AND_BACK, GL_SPECULAR, matEmission);
    m_device.SetRenderState(M3DRS_ZENABLE, 1);
}

void M3DScene::LightOff()
{
    glDisable(GL_LIGHTING);
}

void M3DScene::DrawPlayer(const char* action, int time, const M3DXVector3& at, int facing, CM3DTexture2* kit, int hair)
{
    CM3DXAnimationSet* set = Action(action);
    // Leaving before the pushes keeps the matrix stack balanced.
    if (!set) return;
    set->SetTime(time * 2);
    m_device.PushAndTranslate(&at);
    const M3DXVector3 scale(5500, 5500, 5500);
    m_device.PushAndScale(&scale);
    // The angle is turned the other way round: facing 16384 becomes 49151 of a 65536 turn.
    m_device.PushAndRotateY(65535 - facing);
    m_device.SetRenderState(M3DRS_CULLMODE, 2);
    // A hair number outside 0..2, such as the referee's -1, clears the patch so the previous
    // player's hair is not drawn again.
    m_player.SetupPatchMesh(hair >= 0 && hair < 3 ? &m_hair[hair] : nullptr, hair == 0 ? 0 : 1);
    m_player.DrawSkin(kit, nullptr);
    m_device.SetRenderState(M3DRS_CULLMODE, 2);
    // Must equal the number of pushes above, or the next object inherits this player's transform.
    m_device.PopMatrix(3);
}

void M3DScene::DrawBall(const M3DXVector3& at, int scale)
{
    const M3DXVector3 up(at.x, at.y + 20, at.z);
    m_device.PushAndTranslate(&up);
    const M3DXVector3 s(scale, scale, scale);
    m_device.PushAndScale(&s);
    m_ball.DrawDisplayList();
    m_device.PopMatrix(2);
}

void M3DScene::End()
{
    glFinish();
}

}  // namespace gvtest
