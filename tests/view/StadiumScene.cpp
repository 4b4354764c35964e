/*
 * Runs a match without its screens and renders it off screen, so that tests can read pixels and
 * save pictures. Open must succeed first; NewMatch then fills the match info kept by the AI
 * manager's device, and LoadGround reads that same info to pick textures and build the ground.
 * RunCamera moves only the match camera, while Draw takes any eye and target and leaves its two
 * matrices behind for Project. One skinned model serves all the players, given a new place, kit
 * and hair for each.
 */
#include "StadiumScene.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/Tournament.h"
#include "engine/m3d/M3DRenderState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/InputManager.h"
#include "match/MatchCamera.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace gvtest {

StadiumScene::StadiumScene() = default;

int StadiumScene::MatchStadium::GetMatchStadium() const
{
    // Read afresh at each call, so a change to the match info shows in the next draw. The answer
    // is -1 while no AI manager exists.
    return scene && scene->m_ai ? scene->m_ai->GetDevice()->m_NewMatchInfo.stadium : -1;
}

StadiumScene::~StadiumScene()
{
    // The source installed by Open is a member of this object, so the mesh class would be left
    // with a dangling pointer if the earlier one were not put back. The ground goes before the
    // texture list because it was given a raw pointer to it.
    CM3DXMesh::SetStadiumSource(m_previousSource);
    m_ground.reset();
    m_textures.reset();
    // The AI manager deletes its animation store (the kit builder) with the other managers.
    delete m_ai;
    // The AI manager was handed this camera as a raw pointer, so the camera outlives it.
    delete m_camera;
    delete m_database;
}

bool StadiumScene::Open(std::string& error)
{
    if (!m_gl.Create()) {
        error = m_gl.GetError();
        return false;
    }
    // The packs come before the database, which is read out of them.
    if (!m_packs.Add(std::string(GV_GAME_DIR) + "/res.pak") || !m_packs.Add(std::string(GV_GAME_DIR) + "/res_db.pak")) {
        error = "no res.pak or res_db.pak in the game folder";
        return false;
    }
    m_database = new CTournament();
    if (!m_database->LoadDBFromPak()) {
        error = "the database does not load";
        return false;
    }
    m_camera = new CGVCamera;
    m_kits = new CAnimationManager;
    m_ai = new CAIManager;
    m_ai->SetCamera(m_camera);
    // From here the AI manager owns m_kits. No return lies between its creation and this call, so
    // a failed Open does not leak it.
    m_ai->SetAnimationManager(m_kits);
    // One step is done per call until 0 comes back. That ends the loop after a failure as well,
    // hence the separate IsSetupFailed test.
    while (m_ai->InitializeAIManagerByStep(nullptr) != 0) {
    }
    if (m_ai->IsSetupFailed() || m_kits->Initialize(&m_device) != 0) {
        error = "the match managers do not set up";
        return false;
    }
    if (m_player.Load("Player1.smesh", &m_device, nullptr, 0) != 0) {
        error = "Player1.smesh does not load";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "hair_%d.mesh", i);
        if (m_hair[i].Load(name, &m_device, &m_noTextures) != 0) {
            error = std::string(name) + " does not load";
            return false;
        }
    }
    m_actions.ResetCurrentMapIndex();
    m_wait = m_actions.Load("Act\\WAIT.anim", 1);
    if (!m_wait) {
        error = "WAIT.anim does not load";
        return false;
    }
    m_player.SetupAnimationControllers(&m_actions);
    m_player.SetupPatch("Bip01_Head", 1);
    m_stadiumSource.scene = this;
    m_previousSource = CM3DXMesh::GetStadiumSource();
    CM3DXMesh::SetStadiumSource(&m_stadiumSource);
    m_glCamera.Init(false);
    m_renderer.Init(nullptr);
    m_renderer.SetCamera(&m_glCamera);
    return true;
}

bool StadiumScene::NewMatch(int home, int away, int homeKit, int awayKit, int stadium, int weather, int night)
{
    CDevice* device = m_ai->GetDevice();
    CTeamManager* tm = m_ai->GetTeamManager();
    // The info is reset first, so nothing set for an earlier match survives in fields not filled
    // below.
    device->InitializeNewMatchInfo(nullptr);
    _NewMatchInfo& r = device->m_NewMatchInfo;
    r.teamId[0] = int16_t(home);
    r.teamId[1] = int16_t(away);
    r.kit[0] = int16_t(homeKit);
    r.kit[1] = int16_t(awayKit);
    r.stadium = int16_t(stadium);
    r.weather = weather;
    r.night = night;
    r.participationMode = 2;
    r.aiType = AI_TYPE_NORMAL;
    for (int s = 0; s < 2; ++s) {
        _TeamDataBase team{};
        // The formation comes from the database record of each team, since no set-up screen has
        // chosen one.
        CDataBase::LoadTeamInfo(r.teamId[s], &team);
        r.formation[s] = int16_t(team.formation);
        r.autoLineUp[s] = 1;
    }
    m_ai->GetInputManager()->AllocInputManagerByUserCount();
    device->NewMatch(0, 0);
    // Everyone in his kick-off place, facing the other end; the ball on the centre spot.
    for (int s = 0; s < 2; ++s) {
        CTeam* team = tm->GetTeam(s);
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = team->GetPlayer(i);
            M3DXVector3 at = PlacementSteps::KickOffPosition(team, i);
            p->SetPosition(&at);
            // Angles are 16-bit with 65536 to the full turn: 16384 is a quarter turn and 49152
            // three quarters, so the two sides face opposite ways.
            p->SetRotation(team->m_iAttackFlag ? 16384 : 49152);
        }
    }
    m_ai->GetFootBall()->m_Position = M3DXVector3(0, 0, 0);
    // Comes last because the kits are built for the teams that NewMatch has just set up.
    return m_kits->BuildKitTextures() == 1;
}

// Works from the match info alone, so a caller may change stadium, weather or night there and call
// this again without a new match.
int StadiumScene::LoadGround()
{
    CDevice* device = m_ai->GetDevice();
    const _NewMatchInfo& r = device->m_NewMatchInfo;
    m_ground.reset();
    m_textures = std::make_unique<CM3DTextureManager>();
    // The textures the match state's loading step puts in its list.
    char name[64];
    const int stadium = r.stadium;
    // Night wins over weather in the choice of picture: a rainy night takes the night texture,
    // though Initialize still gets the weather.
    if (r.night) std::snprintf(name, sizeof name, "stadium\\stadium_%02dA_night.gtx", stadium);
    else if (r.weather) std::snprintf(name, sizeof name, "stadium\\stadium_%02dA_Dark.gtx", stadium);
    else std::snprintf(name, sizeof name, "stadium\\stadium_%02dA.gtx", stadium);
    m_textures->AddTextureToManager(name);
    // The first capital A is the one after the number, as the path before it is lower case. Ground
    // 7 at night gives stadium_07A_night.gtx, then stadium_07B_night.gtx.
    char* a = std::strstr(name, "A");
    if (a) *a = 'B';
    m_textures->AddTextureToManager(name);
    for (const char* t : {"Cage.gtx", "CornerFlag.gtx", "forPal.gtx", "forPal2.gtx"}) m_textures->AddTextureToManager(t);
    m_textures->LoadTextureManager();
    m_ground = std::make_unique<CPlayGround>();
    // The game seeds each ground's adverts and fall of rain or snow from the clock; the scene's
    // pictures are the same at every run, so that a snowflake never lands on a point a test reads
    // in one run and not in the next.
    m_ground->SeedRandom(0x5EED);
    return m_ground->Initialize(&m_device, m_camera, m_textures.get(), stadium, WEATHERPARTIAL_TYPE(r.weather),
                                DAYNIGHT_TYPE(r.night));
}

void StadiumScene::RunCamera(int mode, int frames)
{
    m_camera->ResetCameraModeStack(0);
    m_camera->SetCameraMode(mode);
    for (int i = 0; i < frames; ++i) m_camera->UpdateCamera();
}

// OpenGL transforms a light's position by the modelview matrix in force at the call, so this runs
// after BeginRender and before any player's matrices are pushed.
void StadiumScene::LightOn()
{
    // Values are 16.16 fixed point, 65536 being 1.0, so 52428 is about 0.8. The last 0 makes the
    // light directional: only the direction counts, not the distance.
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
    const GLfixed mat[4] = {13107, 13107, 13107, 65536};
    const GLfixed emission[4] = {6553, 6553, 6553, 65536};
    glMaterialxv(GL_FRONT_AND_BACK, GL_AMBIENT, mat);
    glMaterialxv(GL_FRONT_AND_BACK, GL_DIFFUSE, mat);
    glMaterialxv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialxv(GL_FRONT_AND_BACK, GL_SPECULAR, emission);
    m_device.SetRenderState(M3DRS_ZENABLE, 1);
}

void StadiumScene::DrawPlayer(const M3DXVector3& at, int facing, CM3DTexture2* kit, int hairStyle)
{
    // Every player is drawn in the first pose of the waiting animation, which keeps pictures
    // repeatable.
    m_wait->SetTime(0);
    m_device.PushAndTranslate(&at);
    const M3DXVector3 scale(5500, 5500, 5500);
    m_device.PushAndScale(&scale);
    m_device.PushAndRotateY(65535 - facing);
    m_device.SetRenderState(M3DRS_CULLMODE, 2);
    // The hair meshes as the renderer hangs them: style 1 the short one, 3 the tied-back one.
    CM3DXMesh* hair = hairStyle == 1 ? &m_hair[1] : hairStyle == 3 ? &m_hair[0] : nullptr;
    // Set on every call, null included, because the model is shared and would otherwise keep the
    // hair of the player drawn before.
    m_player.SetupPatchMesh(hair, hairStyle == 3 ? 0 : 1);
    m_player.DrawSkin(kit, nullptr);
    // Must match the three pushes above, or the next player would be placed relative to this one.
    m_device.PopMatrix(3);
}

void StadiumScene::Draw(const M3DXVector3& eye, const M3DXVector3& target, bool players)
{
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    MtxFx44 id;
    M3DXMatrix_LoadIdentity(&id);
    m_device.SetTransform(M3DTS_WORLD, &id);
    // 16.16 fixed point again: near is about 0.1 and far is 100.
    m_glCamera.SetNearFarPlane(6553, 0x640000);
    // Render units have 12 fraction bits and the camera takes 16, hence the shift by 4: 4096
    // becomes 65536, which is 1.0 in both.
    m_glCamera.SetLookAt(GLTvec3D(eye.x << 4, eye.y << 4, eye.z << 4), GLTvec3D(target.x << 4, target.y << 4, target.z << 4));
    m_renderer.BeginRender();
    // Taken before anything is drawn, while the matrices hold the camera alone; Project depends on
    // them.
    glGetFloatv(GL_MODELVIEW_MATRIX, m_modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, m_projection);
    glDisable(GL_LIGHTING);
    M3DState_SetWhite();
    if (m_ground) m_ground->DrawPlayGround(true);
    if (players) {
        LightOn();
        for (int i = 0; i < 22; ++i) {
            CPlayer* p = m_kits->GetBoundPlayer(i);
            if (!p) continue;
            // Match positions are 16 times finer than render units. Height is forced to 0, so
            // players stand on the ground plane.
            const M3DXVector3 at(p->m_Status.position.x / 16, 0, p->m_Status.position.z / 16);
            DrawPlayer(at, p->m_Status.facing & 0xFFFF, m_kits->GetKitTexture(i), p->m_pDataBase ? p->m_pDataBase->hairStyle : 0);
        }
        // The remaining ground passes are drawn unlit and in white, like the first, so the
        // players' lighting must not reach them.
        glDisable(GL_LIGHTING);
        M3DState_SetWhite();
    }
    if (m_ground) {
        m_ground->DrawPlayGround_Step2();
        m_ground->DrawPlayGround_Step3(false);
    }
    m_renderer.EndRender();
    glFinish();
}

void StadiumScene::DrawFromMatchCamera(bool players)
{
    Draw(m_camera->GetEye(), m_camera->GetLookAt(), players);
}

bool StadiumScene::Project(const M3DXVector3& world, int* x, int* y) const
{
    // Render units are 1/4096 of OpenGL's.
    const float v[4] = {world.x / 4096.0f, world.y / 4096.0f, world.z / 4096.0f, 1};
    float e[4], c[4];
    // OpenGL stores matrices by column, so element (r, c) is at index c * 4 + r.
    for (int r = 0; r < 4; ++r) e[r] = m_modelView[r] * v[0] + m_modelView[4 + r] * v[1] + m_modelView[8 + r] * v[2] + m_modelView[12 + r] * v[3];
    for (int r = 0; r < 4; ++r) c[r] = m_projection[r] * e[0] + m_projection[4 + r] * e[1] + m_projection[8 + r] * e[2] + m_projection[12 + r] * e[3];
    // A point at or behind the eye has no place in the picture, and this also prevents a division
    // by zero. x and y are then left untouched.
    if (c[3] <= 0) return false;
    // The frame is 320 wide and 480 high, with rows counted from the top while OpenGL's y points
    // up. The centre gives column 160 and row 240, so x is 240 and y is 159.
    const float col = (c[0] / c[3] + 1) * 0.5f * 320, row = 480 - (c[1] / c[3] + 1) * 0.5f * 480;
    // The landscape picture's (x, y) is the portrait frame's row x and column 319 - y.
    *x = int(row);
    *y = 319 - int(col);
    return *x >= 0 && *x < 480 && *y >= 0 && *y < 320;
}

void StadiumScene::SavePicture(const std::string& name) const
{
    const std::filesystem::path dir = std::filesystem::path(GV_BINARY_DIR) / "shots" / "stadium";
    std::filesystem::create_directories(dir);
    SavePng(ReadLandscape(), (dir / name).string());
}

}  // namespace gvtest
