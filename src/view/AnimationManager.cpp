/*
 * Loads the models, textures and ground quads of a match a step at a time, then draws the players,
 * referee, ball, shadows and nets of each live or replay frame. A frame starts by testing the
 * positions against the view; the draw methods read those results to skip what is off the picture.
 * Flat shadows go down first without depth testing, then the lit models, then the nets and props.
 * One skinned model serves the players and the referee, so pose, hair and card are set just before
 * each draw. Releasing the resources also rewinds the loader for the next match.
 */
#include "view/AnimationManager.h"

#include "competition/DataBaseRecords.h"
#include "engine/ResourceManager.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DDrawState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/KineticGoal.h"
#include "match/MatchCamera.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "platform/Log.h"
#include "view/KineticGoalDraw.h"
#include "view/ViewMath.h"

#include <cstdio>
#include <cstring>
#include <vector>

// 16.16 colour channels.
using viewmath::Fx;

namespace {

constexpr int kPlayerScale = 5500;
constexpr int kShadowScale = 5500;
constexpr int kWalkOnLightZ = 36;
// The referee's card shows from this time of his raise-card action.
constexpr int kActionReferee = 116;
// Compared with the animation's own time, where 512 is one frame as in KeeperShadowOffset, so the
// card appears at frame 17.
constexpr int kCardShownFrom = 8704;
constexpr int kActionRun = 2;
constexpr int kActionRunFast = 3;
// Stadium 12 has its own floodlights: its players cast the night shadow in the day too.
constexpr int kFloodlitStadium = 12;
// The goal corner points the nets are tested against, two per goal (render units).
const M3DXVector3 kGoalCorner[4] = {M3DXVector3(8000, 640, -640), M3DXVector3(8000, 0, 640),
                                    M3DXVector3(-8000, 640, -640), M3DXVector3(-8000, 0, 640)};

// Null counts as off the pitch, so the callers can pass an empty player slot straight in.
bool OnPitch(const CPlayer* p) { return p && p->m_iControlMode != CONTROL_MODE_OFF; }

// A flat quad on the ground from (x0, z0) to (x1, z1) with full texture coordinates, as the
// device builds display lists (16-bit x, y, z, u, v; 4096 = 1.0 for u and v).
CM3DXDisplayList* GroundQuad(CM3DDevice2* device, int x0, int z0, int x1, int z1, bool textured)
{
    // The caller owns the list. The four corners follow the edge of the quad, (x0,z0), (x0,z1),
    // (x1,z1), (x1,z0); another order would fold it over itself.
    CM3DXDisplayList* list = new CM3DXDisplayList();
    if (textured) {
        const int16_t v[20] = {int16_t(x0), 0, int16_t(z0), 0,    0,    int16_t(x0), 0, int16_t(z1), 0,    4096,
                               int16_t(x1), 0, int16_t(z1), 4096, 4096, int16_t(x1), 0, int16_t(z0), 4096, 0};
        device->BuildPrimitive(list, M3DPT_QUADLIST, 0, 1, M3DFMT_XYZ_UV, v);
    } else {
        // x, y, z and a colour the device does not read: six 16-bit words a vertex.
        const int16_t v[24] = {int16_t(x0), 0, int16_t(z0), 0, 0, 0, int16_t(x0), 0, int16_t(z1), 0, 0, 0,
                               int16_t(x1), 0, int16_t(z1), 0, 0, 0, int16_t(x1), 0, int16_t(z0), 0, 0, 0};
        device->BuildPrimitive(list, M3DPT_QUADLIST, 0, 1, M3DFMT_XYZ_COLOUR, v);
    }
    return list;
}

// Leaves two matrices on the stack, so a caller pops two plus its own: DrawBall adds three
// rotations and pops five.
void Push(CM3DDevice2* device, int x, int y, int z, int scale)
{
    const M3DXVector3 at(x, y, z), s(scale, scale, scale);
    device->PushAndTranslate(&at);
    device->PushAndScale(&s);
}

// The kit colours of the team records (the content's kit colour list), for the plain kits of a
// pack without kit art.
const uint8_t kPlainKitColour[16][3] = {
    {240, 240, 240}, {22, 22, 26},   {200, 24, 32},   {112, 22, 42}, {238, 120, 24}, {248, 210, 36},
    {34, 150, 62},   {12, 82, 44},   {112, 180, 230}, {32, 72, 192}, {16, 30, 82},   {102, 42, 142},
    {140, 140, 146}, {0, 128, 128},  {232, 122, 170}, {202, 162, 52}};

// Keeps the top 5, 6 and 5 bits of red, green and blue: {200, 24, 32} becomes 25, 6 and 4, packed
// as 0xC8C4.
uint16_t Rgb565(const uint8_t* c) { return uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3)); }

} // namespace

CAnimationManager::CAnimationManager() {}

bool CAnimationManager::IsResourcePresent(const char* name)
{
    CResourceManager* packs = GetResourceManager();
    const CResFile::TableEntry* entry = nullptr;
    CResFile* pack = nullptr;
    int size = 0;
    // An empty record counts as absent, as do a null name and a missing resource manager. The
    // texture loaders ask here first because a constructor has no result to report a missing file
    // with.
    return name && packs && packs->FindRecord(name, &entry, &pack, size, CResourceManager::SLOT_COUNT) && size > 0;
}

CAnimationManager::~CAnimationManager()
{
    ReleaseMeshAndTex();
    ReleaseKitTextures();
}

// ---- loading ---------------------------------------------------------------------------------

bool CAnimationManager::Fail(const char* file)
{
    // Only the first failure is kept and logged. The stored name also blocks LoadMeshAndTexture
    // until ReleaseMeshAndTex clears it. The result is false in either case, so a loader can end
    // with "return Fail(name)".
    if (!m_szLoadFailure[0]) {
        std::snprintf(m_szLoadFailure, sizeof m_szLoadFailure, "%s", file);
        GV_LOG_ERROR("[CAnimationManager] \"%s\" is missing or damaged: the match cannot be drawn", file);
    }
    return false;
}

// Does one step a call, so the caller can keep drawing frames while a match loads. The result is 0
// once everything is loaded, kLoadFailed after a failure, and 0x80004005 while steps remain, which
// means call again. After success, further calls return 0 at once until ReleaseMeshAndTex resets
// the state.
int CAnimationManager::LoadMeshAndTexture(CM3DTextureManager* textures)
{
    if (m_szLoadFailure[0])
        return kLoadFailed;
    if (m_bLoaded)
        return 0;
    bool ok = true;
    switch (m_nLoadStep) {
    case 0: {
        // The previous match's models go; the ring starts empty.
        const int step = m_nLoadStep;
        // The release sets m_nLoadStep to 0, so the step is kept across it for the increment at
        // the end.
        ReleaseMeshAndTex();
        m_nLoadStep = step;
        StartNewReplayRecord();
        break;
    }
    case 1:
        ok = LoadPlayerModels(textures);
        break;
    case 2:
        break;
    case 3:
        // A pack without the kit art (a reduced one) dresses the players in a plain kit per side;
        // damaged kit art stops the loading with its name.
        if (!BuildKitTextures()) {
            // BuildKitTextures only says that it failed; whether this one file is in the pack
            // tells damaged art from absent art.
            if (IsResourcePresent("Texture\\Texture_gk_A.gtx")) {
                ok = Fail("Texture\\Texture_gk_A.gtx");
            } else {
                GV_LOG_WARN("[CAnimationManager] \"Texture\\Texture_gk_A.gtx\" is not in the pack: plain kits stand in");
                BuildPlainKits();
            }
        }
        break;
    case 4:
        ok = LoadRefereeAndBall(textures);
        break;
    case 5:
        ok = LoadShadowsAndProps(textures) && LoadMarkersAndProps(textures);
        break;
    case 6:
        // The store's share: the nets set moving, the ring and the highlights cleared.
        CAnimationStore::LoadMeshAndTexture(textures);
        break;
    default: {
        // Each call from here on caches two actions: three steps after kFirstCacheStep, first is 6
        // and actions 6 and 7 are done. Loading is complete when the next pair would start at or
        // beyond kCachedActions.
        const int first = (m_nLoadStep - kFirstCacheStep) * 2;
        CacheKeyFrames(first, 2);
        if (first + 2 >= kCachedActions) {
            ResetHighlightStore();
            m_bLoaded = true;
            ++m_nLoadStep;
            return 0;
        }
        break;
    }
    }
    if (!ok)
        return kLoadFailed;
    // Reached only when the step succeeded, so a failed step is not counted as done.
    ++m_nLoadStep;
    return int(0x80004005);
}

bool CAnimationManager::LoadPlayerModels(CM3DTextureManager* textures)
{
    CM3DDevice2* device = GetM3DDevice();
    CM3DXAnimationController* controller = GetAnimationController();
    // Both player models attach to this one controller, so it is reset once before the loop; a
    // reset inside it would come after slot 0 had been attached.
    controller->ResetMappedFrame();
    controller->ResetCurrentMapIndex();
    for (int slot = 0; slot < 2; ++slot) {
        char name[32];
        std::snprintf(name, sizeof name, "Player%d.smesh", slot);
        // The model is stored before it is loaded, so one that fails to load is still freed by
        // ReleaseMeshAndTex.
        m_pPlayerMesh[slot] = new CM3DXSkinMesh();
        if (m_pPlayerMesh[slot]->Load(name, device, textures, 0) != 0)
            return Fail(name);
        // Slot 0 holds the cached poses, slot 1 is drawn; the actions pose both.
        m_pPlayerMesh[slot]->SetupAnimationControllers(controller);
        m_pPlayerMesh[slot]->SetupPatch("Bip01_Head", slot);
        m_pPlayerMesh[slot]->SetupPatch_Card("Bip01_R_Hand", slot);
    }
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "hair_%d.mesh", i);
        m_pHairMesh[i] = new CM3DXMesh();
        if (m_pHairMesh[i]->Load(name, device, textures) != 0)
            return Fail(name);
    }
    return true;
}

bool CAnimationManager::LoadRefereeAndBall(CM3DTextureManager*)
{
    CM3DDevice2* device = GetM3DDevice();
    if (!IsResourcePresent("Referee.gtx"))
        return Fail("Referee.gtx");
    m_pRefereeTexture = new CM3DTexture2("Referee.gtx", false);
    BuildCardQuad();
    // Without a device the ball is type 0.
    const int type = m_pDevice ? m_pDevice->m_NewMatchInfo.ballType : 0;
    char name[32];
    std::snprintf(name, sizeof name, "Football%d.gtx", type);
    if (!IsResourcePresent(name))
        return Fail(name);
    m_pBallTexture = new CM3DTexture2(name, false);
    // The texture is chosen per ball type, but the types share three meshes: 0 to 8 use FootBall0,
    // 9 and 10 use FootBall1, and 11 upwards FootBall2. Type 9 is therefore Football9.gtx on
    // FootBall1.mesh.
    const char* mesh = type < 9 ? "FootBall0.mesh" : type <= 10 ? "FootBall1.mesh" : "FootBall2.mesh";
    m_pBallMesh = new CM3DXMesh();
    if (m_pBallMesh->Load(mesh, device, m_pBallTexture) != 0)
        return Fail(mesh);
    return true;
}

bool CAnimationManager::LoadShadowsAndProps(CM3DTextureManager*)
{
    CM3DDevice2* device = GetM3DDevice();
    // With no device the match counts as a day match at stadium 0, which gives PShadow1. A day
    // match at stadium 12 gets PShadow0, like a night match.
    const bool day = !m_pDevice || m_pDevice->m_NewMatchInfo.night == 0;
    const int stadium = m_pDevice ? m_pDevice->m_NewMatchInfo.stadium : 0;
    const char* shadow = day && stadium != kFloodlitStadium ? "PShadow1.gtx" : "PShadow0.gtx";
    if (!IsResourcePresent(shadow))
        return Fail(shadow);
    if (!IsResourcePresent("BallShadow.gtx"))
        return Fail("BallShadow.gtx");
    m_pPlayerShadowTexture = new CM3DTexture2(shadow, false);
    m_pBallShadowTexture = new CM3DTexture2("BallShadow.gtx", false);
    m_pPlayerShadowQuad = GroundQuad(device, -240, -240, 240, 240, true);
    m_pBallShadowQuad = GroundQuad(device, -60, -60, 60, 60, true);
    // A strip 16 units wide whose ends at z -5376 and 5376 match the corner points in
    // UpdateVisibility, so it crosses the whole width of the pitch.
    m_pOffsideStrip = GroundQuad(device, -8, -5376, 8, 5376, false);
    return true;
}

void CAnimationManager::BuildCardQuad()
{
    // The old quad goes first because SetRefereeCardType builds it again during a match.
    delete m_pCardQuad;
    m_pCardQuad = new CM3DXDisplayList();
    // 120 x 200 units, x, y, z and an unread colour a vertex.
    const int16_t v[24] = {-60, 100, 0, 0, 0, 0, -60, -100, 0, 0, 0, 0, 60, -100, 0, 0, 0, 0, 60, 100, 0, 0, 0, 0};
    GetM3DDevice()->BuildPrimitive(m_pCardQuad, M3DPT_QUADLIST, 0, 1, M3DFMT_XYZ_COLOUR, v);
}

void CAnimationManager::SetRefereeCardType(int type)
{
    CAnimationStore::SetRefereeCardType(type);
    // Every type other than 0 is drawn as card 1. DrawReferee hands this value to the mesh with
    // the quad.
    m_nCardType = type == 0 ? 0 : 1;
    // Before loading there is no quad and nothing is built here; LoadRefereeAndBall makes it
    // later.
    if (m_pCardQuad)
        BuildCardQuad();
}

void CAnimationManager::CacheKeyFrames(int firstAction, int count)
{
    // A skinned model is posed afresh for every draw: only a rigid one keeps cached poses.
    CM3DXSkinMesh* cache = m_pPlayerMesh[0];
    if (!cache || cache->HasSkin())
        return;
    // The upper bound also stops a last pair that runs past kCachedActions.
    for (int action = firstAction; action < firstAction + count && action < kCachedActions; ++action) {
        const _AnimationSetInfo* info = GetAnimationSetInfo(action);
        if (!info || !info->pSet)
            continue;
        // Poses are taken 1024 apart: a period of 4096 gives 0, 1024, 2048 and 3072. DrawPlayer
        // looks them up with twice the player's time, so one cached pose covers 512 units of that
        // time.
        for (int t = 0; t < info->nPeriod; t += 1024) {
            // The set must move the model to time t before CacheKeyFrame stores the pose.
            info->pSet->SetTime(t);
            cache->CacheKeyFrame(action, t);
        }
    }
}

void CAnimationManager::BuildPlainKits()
{
    // Shirt and socks in the side's first kit colour, shorts in its second, the keeper
    // in the other side's second colour, laid out where the player model takes them from.
    for (CM3DTexture2*& kit : m_pPlainKit) {
        // The old kits go even when there is no team manager to build new ones from; KitOf then
        // has no plain kit to give.
        delete kit;
        kit = nullptr;
    }
    if (!m_pTeamManager)
        return;
    std::vector<uint16_t> sheet(size_t(256) * 256);
    // Kits 0 and 1 are the outfield players of sides 0 and 1, kits 2 and 3 their keepers. KitOf
    // counts on this order.
    for (int k = 0; k < 4; ++k) {
        const int side = k & 1;
        const bool keeper = k >= 2;
        const _TeamDataBase& record = m_pTeamManager->m_Team[side].m_TeamDataBase;
        const _TeamDataBase& other = m_pTeamManager->m_Team[side ^ 1].m_TeamDataBase;
        // Bit 0 of the side's kit setting selects the B colours.
        const bool kitB = m_pDevice && (m_pDevice->m_NewMatchInfo.kit[side] & 1) != 0;
        // The mask keeps a colour number from the record inside the sixteen rows of
        // kPlainKitColour.
        int shirt = (kitB ? record.kitBColour : record.kitAColour) & 15;
        int shorts = (kitB ? record.kitBSecond : record.kitASecond) & 15;
        if (keeper) {
            // The shirt is five places on from the other side's kitASecond, wrapping at 16: 13
            // becomes 18 and then 2, the red. The keeper's shorts are the near-black entry 1
            // whatever the teams wear.
            shirt = (other.kitASecond + 5) & 15;
            shorts = 1;
        }
        const uint16_t cShirt = Rgb565(kPlainKitColour[shirt]);
        const uint16_t cShorts = Rgb565(kPlainKitColour[shorts]);
        const uint8_t skinRgb[3] = {216, 160, 120}, hairRgb[3] = {58, 40, 26}, bootRgb[3] = {24, 24, 24};
        const uint16_t cSkin = Rgb565(skinRgb), cHair = Rgb565(hairRgb), cBoot = Rgb565(bootRgb);
        // Rows as OpenGL takes them: the sheet's row 0 is the texture's first row.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Columns 0 to 179 hold the clothes: shirt in rows 0 to 155, shorts in 156 to 205,
                // and the shirt colour again for the socks below. Columns 180 to 255 hold the
                // boots in rows 0 to 48, hair in 50 to 61 and skin in the rest.
                uint16_t c;
                if (x < 180)
                    c = y < 156 ? cShirt : y < 206 ? cShorts : cShirt;
                else if (y < 49)
                    c = cBoot;
                else
                    c = (y >= 50 && y < 62) ? cHair : cSkin;
                sheet[y * 256 + x] = c;
            }
        m_pPlainKit[k] = new CM3DTexture2(sheet.data(), 256, 256, "Player.gtx");
    }
}

CM3DTexture2* CAnimationManager::KitOf(int i) const
{
    // Real kit art wins; the plain kits serve only where there is none.
    if (CM3DTexture2* kit = GetKitTexture(i))
        return kit;
    // Players are numbered eleven to a side with the keeper first. Player 14 is on side 1 and gets
    // plain kit 1; player 11 is that side's keeper and gets kit 3. Numbers beyond 21 do not fit
    // the four kits.
    const int side = i / 11;
    return m_pPlainKit[(i % 11 == 0 ? 2 : 0) + side];
}

// Frees what the load steps made and leaves the pointers null, so it can run twice or after a load
// that stopped halfway.
void CAnimationManager::ReleaseMeshAndTex()
{
    for (CM3DXSkinMesh*& mesh : m_pPlayerMesh) {
        // Cached poses are released while the model that holds them still exists.
        if (mesh)
            mesh->ReleaseCachedFrames();
        delete mesh;
        mesh = nullptr;
    }
    for (CM3DXMesh*& mesh : m_pHairMesh) {
        delete mesh;
        mesh = nullptr;
    }
    delete m_pBallMesh;
    m_pBallMesh = nullptr;
    CM3DTexture2** textures[] = {&m_pBallTexture, &m_pRefereeTexture, &m_pPlayerShadowTexture, &m_pBallShadowTexture,
                                 &m_pMarkerTexture, &m_pArrowTexture, &m_pFlagTexture, &m_pTraceTexture};
    for (CM3DTexture2** t : textures) {
        delete *t;
        *t = nullptr;
    }
    CM3DXDisplayList** lists[] = {&m_pCardQuad, &m_pPlayerShadowQuad, &m_pBallShadowQuad, &m_pMarkerQuad,
                                  &m_pArrowQuad, &m_pOffsideStrip, &m_pTraceQuad};
    for (CM3DXDisplayList** l : lists) {
        delete *l;
        *l = nullptr;
    }
    delete m_pFlagPole;
    m_pFlagPole = nullptr;
    delete m_pFlagCloth;
    m_pFlagCloth = nullptr;
    delete m_pFlagController;
    m_pFlagController = nullptr;
    // The animation pointer is only cleared here, not deleted; m_pTraceAnimation below is treated
    // the same way.
    m_pFlagAnimation = nullptr;
    delete m_pTraceMesh;
    m_pTraceMesh = nullptr;
    delete m_pTraceController;
    m_pTraceController = nullptr;
    m_pTraceAnimation = nullptr;
    for (CM3DTexture2*& kit : m_pPlainKit) {
        delete kit;
        kit = nullptr;
    }
    ReleaseKitTextures();
    for (SSlideTraceKeeper& k : m_TraceKeeper) {
        k = SSlideTraceKeeper{};
        // An owner of -1 marks a slide trace as belonging to nobody, in step with the live count
        // of 0 below.
        k.owner = -1;
    }
    m_nLiveTraces = 0;
    // These three resets let LoadMeshAndTexture begin again at step 0, even after a failure, whose
    // stored name would otherwise make it refuse at once.
    m_nLoadStep = 0;
    m_bLoaded = false;
    m_szLoadFailure[0] = '\0';
}

// ---- drawing ---------------------------------------------------------------------------------

int CAnimationManager::CameraMode() const { return m_pCamera ? m_pCamera->GetCameraMode() : CAMERAMODE_GAME; }

// Without a team manager the state reads as 0.
int CAnimationManager::MatchState() const { return m_pTeamManager ? m_pTeamManager->m_ShareStatus.matchState : 0; }

// Must run before anything is drawn in a frame, as the draw methods only read the results. With
// replay set, a player whose feet are outside the picture gets a second chance by height.
void CAnimationManager::UpdateVisibility(bool replay)
{
    CM3DDevice2* device = GetM3DDevice();
    auto test = [device](const M3DXVector3& at, SVisibility& vis) {
        M3DXVector3 screen;
        unsigned long flags = 0;
        vis.inRange = device->TestPositionVisibility(&at, &screen, &flags);
        vis.screenX = screen.x;
        vis.screenY = screen.y;
        vis.depth = screen.z;
        vis.outside = uint32_t(flags);
    };
    for (int i = 0; i < kBoundPlayers; ++i) {
        SVisibility& vis = m_PlayerVis[i];
        // Cleared first, so a slot with no player does not keep the result of an earlier frame.
        vis = SVisibility{};
        const CPlayer* p = GetBoundPlayer(i);
        if (!p)
            continue;
        const int32_t* r = p->m_Animation.renderPosition;
        test(M3DXVector3(r[0], r[1], r[2]), vis);
        // A replay frame may look up at a player whose feet are just off the picture.
        if (replay && vis.inRange && vis.outside)
            for (int h = 60; h <= 240; h += 60) {
                // Points 60, 120, 180 and 240 units above the feet are tried in turn. The first
                // one on the picture clears the outside flags, while the stored screen position
                // and depth remain those of the feet.
                SVisibility head{};
                test(M3DXVector3(r[0], r[1] + h, r[2]), head);
                if (head.OnScreen()) {
                    vis.outside = 0;
                    break;
                }
            }
    }
    if (m_pTeamManager) {
        const int32_t* r = m_pTeamManager->m_Referee.m_Animation.renderPosition;
        test(M3DXVector3(r[0], r[1], r[2]), m_RefereeVis);
    }
    if (m_pFootBall) {
        const int32_t* b = m_pFootBall->m_RenderPosition;
        test(M3DXVector3(b[0], b[1], b[2]), m_BallVis);
        // Near means in range and less than 2500 deep.
        m_bBallNear = m_BallVis.inRange && m_BallVis.depth < 2500;
    }
    static const int kCorner[4][2] = {{-8448, -5376}, {-8448, 5376}, {8448, -5376}, {8448, 5376}};
    for (int c = 0; c < 4; ++c)
        test(M3DXVector3(kCorner[c][0], 0, kCorner[c][1]), m_CornerVis[c]);
    // The goal points are refreshed only under the game camera. DrawNets looks at them only in
    // that mode, so old values do no harm in the others.
    if (CameraMode() == CAMERAMODE_GAME)
        for (int g = 0; g < 4; ++g)
            test(kGoalCorner[g], m_GoalVis[g]);
}

void CAnimationManager::LightOn(bool replay)
{
    M3DLight light{};
    light.direction[0] = -40;
    light.direction[1] = 60;
    // The light comes from a different angle while the teams walk on.
    light.direction[2] = MatchState() == MATCH_STATE_WALKON ? kWalkOnLightZ : 26;
    const int32_t one = Fx(1.0);
    for (int c = 0; c < 3; ++c) {
        light.diffuse[c] = Fx(0.8);
        light.ambient[c] = Fx(0.22);
        // Highlights are lit only in replays; live frames have no specular light.
        light.specular[c] = replay ? one : 0;
        light.matAmbient[c] = Fx(0.2);
        light.matDiffuse[c] = Fx(0.2);
        light.matEmission[c] = Fx(0.1);
        light.matSpecular[c] = Fx(0.1);
    }
    light.diffuse[3] = light.ambient[3] = light.specular[3] = one;
    light.matAmbient[3] = light.matDiffuse[3] = light.matEmission[3] = light.matSpecular[3] = one;
    M3DDraw_Light(light);
    // The shadows before this were drawn with M3DRS_ZENABLE at 0, but the ball and players must
    // hide one another by depth. Both render methods call this between the two groups.
    M3DDraw_DepthTest(true);
}

// Puts culling and colour back but leaves blending on and M3DRS_ZENABLE at 0. The render methods
// turn blending off once the shadows are done, and LightOn brings depth testing back.
void CAnimationManager::DrawBallShadow(int scale)
{
    if (!m_pFootBall || !m_pBallShadowQuad)
        return;
    CM3DDevice2* device = GetM3DDevice();
    const int32_t* b = m_pFootBall->m_RenderPosition;
    device->SetRenderState(M3DRS_CULLMODE, 0);
    device->SetRenderState(M3DRS_ZENABLE, 0);
    device->SetTexture(0, m_pBallShadowTexture);
    M3DDraw_Blend(true);
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(0.4));
    // The height is 0 rather than the ball's, so the shadow stays on the grass while the ball is
    // in the air.
    Push(device, b[0], 0, b[2], scale);
    device->DrawDisplayList(m_pBallShadowQuad);
    device->PopMatrix(2);
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
    device->SetRenderState(M3DRS_CULLMODE, 2);
}

void CAnimationManager::DrawBall(int scale)
{
    if (!m_pFootBall || !m_pBallMesh)
        return;
    CM3DDevice2* device = GetM3DDevice();
    const CFootBall* ball = m_pFootBall;
    const int32_t* b = ball->m_RenderPosition;
    Push(device, b[0], b[1] + 20, b[2], scale);
    // The order of the three turns matters: heading outermost, then tilt, with the spin closest to
    // the mesh so that the ball rolls about its tilted axis.
    device->PushAndRotateY(32768 - ball->m_iHeading);
    device->PushAndRotateZ(ball->m_iSpinTilt);
    device->PushAndRotateX(ball->m_iSpinAngle);
    m_pBallMesh->DrawDisplayList();
    device->PopMatrix(5);
    ++m_Stats.ball;
}

// Gives the ground distance by which a keeper's shadow moves away from his render position, so
// that it follows his body through a save. Outside a save, and during the first frame of one, it
// is zero.
M3DXVector3 CAnimationManager::KeeperShadowOffset(CPlayer* keeper, const _ReplayInfo_OneFrame* replay, int i) const
{
    int behavior, time, facing;
    // In a replay the action, time and facing come from the recorded frame, since the keeper's own
    // fields need not describe the moment being shown.
    if (replay) {
        const _ReplayPlayerInfo& e = replay->player[i];
        behavior = keeper->GetGKSaveBehaviorFromAction(e.action, e.mirror);
        time = int(e.time & 0xFFFF);
        facing = e.facing;
    } else {
        behavior = keeper->GetBehavior();
        time = keeper->m_Animation.time;
        facing = keeper->m_Status.facing;
    }
    // One frame is 512 time units: a time of 5120 is frame 10, and below 512 it is frame 0, which
    // gets no offset.
    const int frame = time / 512;
    const bool save =
        (behavior >= PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND && behavior <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN) ||
        behavior == PLAYER_BEHAVIOR_GK_SAVE_UP || behavior == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M ||
        behavior == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH ||
        (behavior >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M &&
         behavior <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE);
    if (frame <= 0 || !save)
        return M3DXVector3();
    // The facing as one of sixteen sectors, so four sectors are a quarter turn.
    const int d = CVectorHelper::DirFromDegree(facing) & 15;
    _PlayerKeyFrameInfo key{};
    GetPlayerKeyFrameInfo(behavior, &key);
    M3DXVector3 offset;
    // Up to the key frame the shadow follows half of the hand's reach, turned to the facing. After
    // it, and for the upward save at any frame, the table below decides.
    if (behavior != PLAYER_BEHAVIOR_GK_SAVE_UP && frame <= key.nKeyFrame) {
        M3DXVector3 hand;
        keeper->GetGKHandPosByBehavior(&hand, behavior, frame, 1);
        offset = CVectorHelper::Vec3FromVecAndDegree(&hand, facing);
        offset.x /= 2;
        offset.z /= 2;
    } else {
        // The hand term turned by an angle, push 1 and push 2 along sectors (see the table).
        struct Row {
            int hand = 0;   // 0 none, 1 the facing, 2 d - 4, 3 d + 4
            int len1 = 0, dir1 = 0;  // dir: 0 d, 2 d - 4, 3 d + 4, 4 the hand's sector
            int len2 = 0, dir2 = 0;
        };
        // A save with no case below keeps this zero row and so gets no offset.
        Row r{};
        switch (behavior) {
        case PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND: r = {1, 1000, 0, 150, 3}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M: r = {2, 2800, 4, 1670, 0}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP: r = {3, 2800, 4, 1100, 0}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M: r = {2, 2800, 4, 2200, 0}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW: r = {3, 2800, 4, -200, 0}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M: r = {2, 1900, 4, 1000, 0}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN: r = {3, 1900, 4, 1000, 0}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_UP: r = {0, 2150, 0, 300, 3}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M: r = {3, -1190, 0, 1720, 4}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH: r = {2, -890, 0, 1720, 4}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M: r = {2, 1300, 0, 1000, 4}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE: r = {3, 1300, 0, 1000, 4}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M: r = {2, 1550, 0, 1000, 4}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE: r = {3, 1400, 0, 1000, 4}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M: r = {2, 250, 0, 1350, 4}; break;
        case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE: r = {3, 100, 0, 1350, 4}; break;
        default: break;
        }
        // The sector may leave 0 to 15 here and is wrapped with & 15 where it is used: facing 2
        // turned by -4 gives -2, which becomes 14.
        const int handSector = r.hand == 2 ? d - 4 : r.hand == 3 ? d + 4 : d;
        if (r.hand != 0) {
            M3DXVector3 hand;
            // The hand term is taken from the first frame of the getting-up action, not from the
            // save itself.
            keeper->GetGKHandPosByBehavior(&hand, PLAYER_BEHAVIOR_GK_UP_TO_STAND, 0, 1);
            const int angle = r.hand == 1 ? facing : CVectorHelper::DegreeFromDir(handSector & 15);
            offset = CVectorHelper::Vec3FromVecAndDegree(&hand, angle);
        }
        auto sector = [&](int which) { return which == 0 ? d : which == 2 ? d - 4 : which == 3 ? d + 4 : handSector; };
        // For RIGHT_LOW with d = 2, the hand sector is 6: the first push is 2800 along sector 6,
        // and the second, -200 along sector 2, pulls 200 back from the facing.
        offset += CVectorHelper::Vec3FromDirAndLen(r.len1, sector(r.dir1) & 15);
        offset += CVectorHelper::Vec3FromDirAndLen(r.len2, sector(r.dir2) & 15);
    }
    // The offset is divided by 16 to reach render units, so a push of 2800 moves the shadow 175.
    // Height is dropped because the shadow lies on the ground.
    return M3DXVector3(offset.x / 16, 0, offset.z / 16);
}

void CAnimationManager::DrawPlayerShadow(int i, CPlayer* p, const _ReplayInfo_OneFrame* replay)
{
    // Texture, culling and depth state are set once by the caller for all player shadows, not
    // here.
    if (!OnPitch(p) || !m_pPlayerShadowQuad)
        return;
    // During the walk-on the visibility result is ignored and the shadow is drawn anyway;
    // DrawPlayer and the referee follow the same rule.
    if (!m_PlayerVis[i].OnScreen() && MatchState() != MATCH_STATE_WALKON)
        return;
    M3DXVector3 offset;
    if (p->IsGK())
        offset = KeeperShadowOffset(p, replay, i);
    CM3DDevice2* device = GetM3DDevice();
    const int32_t* r = p->m_Animation.renderPosition;
    Push(device, r[0] + offset.x, 0, r[2] + offset.z, kShadowScale);
    device->DrawDisplayList(m_pPlayerShadowQuad);
    device->PopMatrix(2);
    ++m_Stats.shadows;
}

void CAnimationManager::DrawRefereeShadow()
{
    if (!m_pTeamManager || !m_pPlayerShadowQuad)
        return;
    const CPlayer& ref = m_pTeamManager->m_Referee;
    if (!m_RefereeVis.OnScreen() && MatchState() != MATCH_STATE_WALKON)
        return;
    CM3DDevice2* device = GetM3DDevice();
    Push(device, ref.m_Animation.renderPosition[0], 0, ref.m_Animation.renderPosition[2], kShadowScale);
    device->DrawDisplayList(m_pPlayerShadowQuad);
    device->PopMatrix(2);
    ++m_Stats.shadows;
}

// Draws one player with the shared slot 1 model. The force flag lets a replay show a player whose
// control mode is off; a null player is skipped regardless.
void CAnimationManager::DrawPlayer(int i, CPlayer* p, bool force)
{
    CM3DXSkinMesh* mesh = m_pPlayerMesh[1];
    if (!p || !mesh || (!OnPitch(p) && !force))
        return;
    const _PlayerAnimation& a = p->m_Animation;
    // The override holds only while the action it was set for is still running; a new action
    // returns to the normal facing.
    const bool overridden = a.facingOverrideFlag && a.facingOverrideAction == a.action;
    const int facing = overridden ? a.facingOverride : a.facing;
    CM3DXAnimationSet* set = a.pAnimationSet ? a.pAnimationSet->pSet : nullptr;
    if (!set)
        return;
    const bool walkOn = MatchState() == MATCH_STATE_WALKON;
    if (!walkOn && !m_PlayerVis[i].OnScreen())
        return;
    // All players are drawn with the same model, so each must be posed just before his own draw.
    // The set runs at twice the player's time, matching the times CacheKeyFrames stored.
    set->SetTime(int(a.time) * 2);
    CM3DDevice2* device = GetM3DDevice();
    Push(device, a.renderPosition[0], a.renderPosition[1], a.renderPosition[2], kPlayerScale);

    // Hair: the style picks the patch, which swings with the run.
    const int style = p->m_pDataBase ? p->m_pDataBase->hairStyle : 0;
    // Style 1 hangs hair_1 on patch 1 and style 3 hangs hair_0 on patch 0. Styles 0 and 2 must
    // clear the patch, or the hair of the player drawn before would stay on the model.
    if (style == 1)
        mesh->SetupPatchMesh(m_pHairMesh[1], 1);
    else if (style == 3)
        mesh->SetupPatchMesh(m_pHairMesh[0], 0);
    else if (style == 0 || style == 2)
        mesh->SetupPatchMesh(nullptr, 0);
    // Angle and speed are kept per player between frames. The angle drawn is the one from the
    // previous frame; it is moved on afterwards.
    int& angle = m_HairSwing[i][0];
    int& speed = m_HairSwing[i][1];
    mesh->EnablePatchRotate(1, angle);
    if (a.action == kActionRunFast) {
        // Between the two limits the speed is left alone, which makes the hair swing back and
        // forth. From 0 it climbs by 800 to 8800, turns, falls to 4000 and turns again. The slower
        // run below swings between 2000 and 4400 in steps of 400.
        if (angle > 8192)
            speed = -800;
        else if (angle <= 4096)
            speed = 800;
        angle += speed;
    } else if (a.action == kActionRun) {
        if (angle > 4096)
            speed = -400;
        else if (angle <= 2048)
            speed = 400;
        angle += speed;
    } else {
        // The speed can be left as it is: an angle of 0 is under the lower limit, so the next run
        // sets it upwards again.
        angle = 0;
    }

    device->PushAndRotateY(65535 - facing);
    // Counts the matrices to pop: two from Push and one rotation, plus one more for a mirrored
    // player.
    int pushed = 3;
    if (a.mirrored) {
        const M3DXVector3 mirror(-4096, 4096, 4096);
        device->PushAndScale(&mirror);
        ++pushed;
        // A negative x scale reverses the winding of the triangles, so the other side is culled
        // until the model is drawn.
        device->SetRenderState(M3DRS_CULLMODE, 1);
    }
    if (CameraMode() == CAMERAMODE_ENTRANCE)
        device->SetRenderState(M3DRS_CULLMODE, 2);
    CM3DTexture2* kit = KitOf(i);
    // A rigid model in a cached action is drawn from the poses stored in slot 0, with the hair
    // added separately. A skinned model, or an action beyond the cache, is posed and drawn from
    // slot 1.
    if (!mesh->HasSkin() && a.action < kCachedActions && m_pPlayerMesh[0]) {
        m_pPlayerMesh[0]->DrawCachedKeyFrame(a.action, int(a.time) * 2, kit);
        if (style != 0)
            mesh->DrawKeyFramePatch(kit, nullptr);
    } else {
        mesh->DrawSkinOrKeyFrame(kit, nullptr);
    }
    device->SetTexturePal(nullptr);
    if (a.mirrored)
        device->SetRenderState(M3DRS_CULLMODE, 2);
    device->PopMatrix(pushed);
    ++m_Stats.players;
}

void CAnimationManager::DrawReferee()
{
    CM3DXSkinMesh* mesh = m_pPlayerMesh[1];
    if (!m_pTeamManager || !mesh || !m_pTeamManager->CanRenderReferee())
        return;
    CPlayer& ref = m_pTeamManager->m_Referee;
    const _PlayerAnimation& a = ref.m_Animation;
    CM3DXAnimationSet* set = a.pAnimationSet ? a.pAnimationSet->pSet : nullptr;
    if (!OnPitch(&ref) || !set)
        return;
    if (MatchState() != MATCH_STATE_WALKON && !m_RefereeVis.OnScreen())
        return;
    set->SetTime(int(a.time) * 2);
    CM3DDevice2* device = GetM3DDevice();
    Push(device, a.renderPosition[0], a.renderPosition[1], a.renderPosition[2], kPlayerScale);
    device->PushAndRotateY(65535 - a.facing);
    int pushed = 3;
    if (a.mirrored) {
        const M3DXVector3 mirror(-4096, 4096, 4096);
        device->PushAndScale(&mirror);
        ++pushed;
        device->SetRenderState(M3DRS_CULLMODE, 1);
    }
    if (CameraMode() == CAMERAMODE_ENTRANCE)
        device->SetRenderState(M3DRS_CULLMODE, 2);
    // The referee uses the players' model, so hair left by the last player is taken off first.
    mesh->SetupPatchMesh(nullptr, 0);
    const bool card = a.action == kActionReferee && a.time >= kCardShownFrom;
    // The card goes in his hand only from frame 17 of the raise-card action. It is removed again
    // after the draw, or the next player drawn with this model would hold it.
    mesh->SetupPatchDP_Card(card ? m_pCardQuad : nullptr, m_nCardType);
    mesh->DrawSkinOrKeyFrame(m_pRefereeTexture, nullptr);
    mesh->SetupPatchDP_Card(nullptr, 0);
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
    if (a.mirrored)
        device->SetRenderState(M3DRS_CULLMODE, 2);
    device->PopMatrix(pushed);
    ++m_Stats.referee;
}

void CAnimationManager::DrawNets(bool simulate)
{
    CKineticGoal* goal[2] = {GetKineticGoal(0), GetKineticGoal(1)};
    if (!goal[0] || !goal[1])
        return;
    CM3DDevice2* device = GetM3DDevice();
    // A net is seen from both sides, so nothing is culled.
    device->SetRenderState(M3DRS_CULLMODE, 0);
    M3DDraw_Texturing(false);
    const bool play = CameraMode() == CAMERAMODE_GAME;
    for (int g = 0; g < 2; ++g) {
        // The net moves on before the visibility test, so a goal out of the picture keeps its
        // motion up to date.
        if (simulate)
            goal[g]->Update();
        // Goal g owns points 2g and 2g + 1 of kGoalCorner and is skipped only when both are off
        // the picture. In a replay, or under another camera, both nets are drawn.
        if (play && simulate && !m_GoalVis[2 * g].OnScreen() && !m_GoalVis[2 * g + 1].OnScreen())
            continue;
        DrawKineticGoal(goal[g], device);
        ++m_Stats.nets;
    }
    M3DDraw_Blend(false);
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
    device->SetRenderState(M3DRS_CULLMODE, 2);
}

void CAnimationManager::RenderAll(int)
{
    CM3DDevice2* device = GetM3DDevice();
    if (!m_bLoaded || !device)
        return;
    m_Stats = SFrameStats{};
    UpdateVisibility(false);
    const int mode = CameraMode();
    // The ball and its shadow share one scale, smaller under the placement and throw-in cameras.
    const int scale = mode == CAMERAMODE_PLACEMENT || mode == CAMERAMODE_THROWIN ? 2600 : 3000;

    DrawBallShadow(scale);
    // Player shadows: one texture, no culling or depth, over the grass.
    device->SetRenderState(M3DRS_CULLMODE, 0);
    device->SetRenderState(M3DRS_ZENABLE, 0);
    device->SetTexture(0, m_pPlayerShadowTexture);
    for (int i = 0; i < kBoundPlayers; ++i)
        DrawPlayerShadow(i, GetBoundPlayer(i), nullptr);
    // The arrow marks the player that input 0 controls, and is drawn with the shadows so that the
    // models cover it.
    if (m_pInputManager)
        if (CInput* input = m_pInputManager->GetInput(0))
            DrawPlayerArrow(input->GetAssociatePlayer());
    if (m_pTeamManager && m_pTeamManager->CanRenderReferee()) {
        // Bound again because the arrow drawn in between may have changed the texture.
        device->SetTexture(0, m_pPlayerShadowTexture);
        DrawRefereeShadow();
    }
    M3DDraw_Blend(false);
    device->SetRenderState(M3DRS_CULLMODE, 2);

    LightOn(false);
    DrawBall(scale);
    for (int i = 0; i < kBoundPlayers; ++i)
        DrawPlayer(i, GetBoundPlayer(i), false);
    DrawReferee();
    M3DDraw_LightOff();

    // Live frames move the nets on; this must happen once a frame, since each call advances them.
    DrawNets(true);
    RenderFreeKickCircle();
    RenderCornerFlag();
    RenderAllSlideTrace();
}

void CAnimationManager::RenderReplayAll()
{
    // The base class runs ahead of the load check, so its part of the replay happens even when
    // nothing can be drawn.
    CAnimationStore::RenderReplayAll();
    CM3DDevice2* device = GetM3DDevice();
    if (!m_bLoaded || !device)
        return;
    m_Stats = SFrameStats{};
    UpdateVisibility(true);
    // The recorded frame goes to the shadows, where KeeperShadowOffset takes the keeper's save
    // from it.
    const _ReplayInfo_OneFrame* frame = &GetCurrentFrame();

    device->SetRenderState(M3DRS_CULLMODE, 0);
    device->SetRenderState(M3DRS_ZENABLE, 0);
    device->SetTexture(0, m_pPlayerShadowTexture);
    for (int i = 0; i < kBoundPlayers; ++i)
        DrawPlayerShadow(i, GetBoundPlayer(i), frame);
    if (m_pTeamManager && OnPitch(&m_pTeamManager->m_Referee) && m_pTeamManager->CanRenderReferee())
        DrawRefereeShadow();
    DrawBallShadow(2600);
    M3DDraw_Blend(false);
    device->SetRenderState(M3DRS_CULLMODE, 2);

    LightOn(true);
    DrawBall(2600);
    // With the normal AI type, players whose control mode is off are drawn too. Their shadows are
    // not, as DrawPlayerShadow has no such exception.
    const bool force = m_pDevice && m_pDevice->GetAIType() == AI_TYPE_NORMAL;
    for (int i = 0; i < kBoundPlayers; ++i)
        DrawPlayer(i, GetBoundPlayer(i), force);
    M3DDraw_LightOff();

    // The nets are drawn as they stand, without moving them on.
    DrawNets(false);
    RenderCornerFlag();
    RenderAllSlideTrace();
}
