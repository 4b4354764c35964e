/*
 * Shows one player's ratings chart, text pages and animated 3D model inside a menu. LoadModel
 * builds the mesh and its animations, Enter then loads the team's kits, the hair meshes and the
 * compose sheet, and SetPlayer paints skin, hair, boots and kit onto that sheet and turns it into
 * the model's texture. That order matters: hair is loaded only when the mesh exists, and Enter
 * clears the current player. The draw calls read the player set last, while the frame counter
 * drives the animation and two scroll counters move long text. Exit drops what belongs to the
 * visit but keeps the model.
 */
#include "screens/menu/PlayerPreviewPanel.h"

#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/GraphicsT.h"
#include "engine/GtxFile.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "engine/StringInGame.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DDrawState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "screens/menu/MenuFactory.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The layers of the dressed texture: skin and hair at (180, 49), boots at (180, 0), the kit over
// the whole sheet.
constexpr int kPreviewSkinX = 180, kPreviewSkinY = 49;
constexpr int kPreviewBootsX = 180, kPreviewBootsY = 0;
constexpr int kAgeText = 114, kHeightText = 115, kWeightText = 116, kCmText = 325, kKgText = 326;
constexpr int kStyleLabelText = 1276, kPositionLabelText = 1282, kFootLabelText = 1283;
constexpr int kFootRightText = 1285, kFootLeftText = 1284, kFootBothText = 1857;
constexpr int kLineGap = 12;
// The model's turn about its upright axis, in 65536ths of a turn: a three-quarter view.
constexpr int kFacing = 65536 * 9 / 16;

// Integer part of v + 0.5, truncated toward zero, as the ratings round.
int Round(float v) { return int(v + 0.5f); }

// A layer copied at (x, y), no more of it than its own size and the box (w, h) allow: a layer
// smaller than the box is never read past its last row.
void DrawPreviewLayer(CGraphics& g, CImage* image, int x, int y, int w, int h)
{
    // A layer whose file did not load is skipped, and the rest of the sheet is still painted.
    if (!image)
        return;
    // The smaller of box and image wins on each side: a 76 pixel wide layer in a 256 pixel box
    // copies 76 columns. A box of zero size copies nothing.
    w = std::min(w, int(image->GetWidth()));
    h = std::min(h, int(image->GetHeight()));
    if (w > 0 && h > 0)
        g.DrawRegion(image, 0, 0, w, h, 0, x, y, 0);
}

} // namespace

CPlayerPreviewPanel::CPlayerPreviewPanel(IScreensApp* game)
    : m_pGame(game)
    , m_pPlayer(nullptr)
    , m_Chart()
    , m_nFrame(0)
    , m_nSkillScroll(0)
    , m_nPosScroll(0)
    , m_pMesh(nullptr)
    , m_pController(nullptr)
    , m_pWalk(nullptr)
    , m_pHair{}
    , m_pTexture(nullptr)
{
}

// Exit has to run before the mesh is deleted, because it still calls the mesh to detach the hair.
CPlayerPreviewPanel::~CPlayerPreviewPanel()
{
    Exit();
    ReleaseTexture();
    delete m_pMesh;
    delete m_pController;
    delete m_pOnceController;
}

// The names are read when LoadModel builds the model, so they must be set before it; once the mesh
// exists, new names have no effect. Null becomes an empty name, which means no single act, or the
// walk in place of the loop.
void CPlayerPreviewPanel::SetActs(const char* once, const char* loop)
{
    m_OnceAct = once ? once : "";
    m_LoopAct = loop ? loop : "";
}

// Stored periods count 1024 units to a frame, so a period of 30720 is 30 frames. Without a single
// act the result is 0, and the loop starts at once.
int CPlayerPreviewPanel::GetOnceFrames() const
{
    return m_pOnce ? m_pOnce->GetStoredPeriod() / 1024 : 0;
}

// ---- ratings ---------------------------------------------------------------------------------

int CPlayerPreviewPanel::DerivedRating(const _PlayerDataBase& r, int n)
{
    const float a1 = r.ability[0], a2 = r.ability[1], a3 = r.ability[2], a4 = r.ability[3], a5 = r.ability[4],
                a6 = r.ability[5], a7 = r.ability[6], a8 = r.ability[7];
    const float m = std::max(a1, a2), h = r.height, w = r.weight, age = r.age;
    // Bit 0 of the position bits marks a goalkeeper. From case 17 on, ratings are halved for one
    // group: 17 and 18 for keepers, 19 to 21 for outfield players.
    const bool keeper = (r.positionBits & 1) != 0;
    switch (n) {
    case 0: return r.ability[0];
    case 1: return r.ability[1];
    case 2: return r.ability[5];
    case 3: return Round(m / 4 + a6 / 2 + a7 / 4);
    case 4: return Round((m + 3 * a6) / 4);
    case 5: return Round((3 * a1 + 2 * a6 + a4) / 6);
    // Height counts from 150 up: at 180 the term is 30 * 220 / 100 = 66, so with m = 80 and a4 =
    // 70 the rating is 216 / 3 = 72.
    case 6: return Round(((h - 150) * 220 / 100 + m + a4) / 3);
    case 7: return r.ability[4];
    // A lighter player scores higher: a5 = 80, a7 = 70 and a weight of 75 give (80 + 150 - 75 +
    // 70) / 3 = 75.
    case 8: return Round((a5 + 150 - w + a7) / 3);
    case 9: return r.ability[6];
    case 10: return r.ability[3];
    case 11: return Round((h + 3 * a4 - w - 20) / 4);
    case 12: return r.ability[2];
    case 13: return r.ability[7];
    case 14: return Round((2 * a4 + a5) / 3);
    case 15: return Round(4 * a8 / 5 + age / 2);
    case 16: return Round(6 * a6 / 7 + 10);
    case 17: {
        const float x = a2 / 2 + a5 / 3 + a7 / 6;
        return keeper ? Round(x / 2) : Round(x);
    }
    case 18: {
        const float y = 2 * a2 / 3 + a5 / 3;
        return keeper ? Round(y / 2) : int(y);
    }
    case 19: {
        const float z = 3 * a2 / 5 + 2 * a7 / 5;
        return keeper ? Round(z) : Round(z / 2);
    }
    case 20: {
        const float v = a2 / 2 + a7 / 3 + (h - 150) / 6;
        return keeper ? Round(v) : Round(v / 2);
    }
    case 21: {
        const float u = 3 * a2 / 5 + a5 / 5 + a7 / 5;
        return keeper ? Round(u) : Round(u / 2);
    }
    default: return 0;
    }
    (void)a3;
}

// Reorders the abilities for the chart, so that out[1], the upward axis, is ability[0]. The labels
// in kChartLabelText follow the same axis order, and the two lists must change together.
void CPlayerPreviewPanel::ChartRatings(const _PlayerDataBase& r, int out[8])
{
    // Upper left, up, upper right, right, lower right, down, lower left, left.
    static const int kAxis[8] = {5, 0, 4, 3, 2, 1, 7, 6};
    for (int i = 0; i < 8; ++i)
        out[i] = r.ability[kAxis[i]];
}

// A straight line from 3248 at height 160 to 3831 at 196, held at those ends outside the range.
// The subtracted 93280 is 583 * 160, which makes the slope start at zero. A height of 178 gives
// 10494 / 36 = 291 in whole numbers, so 3539.
int CPlayerPreviewPanel::ModelScaleFactor(int height)
{
    if (height < 160)
        return 3248;
    if (height > 196)
        return 3831;
    return (583 * height - 93280) / 36 + 3248;
}

// Style texts are consecutive ids, so the style is an offset from the first; a style out of range
// shows the first text.
int CPlayerPreviewPanel::PlayStyleText(int style)
{
    return style >= 0 && style < kPlayStyles ? kPlayStyleText + style : kPlayStyleText;
}

int CPlayerPreviewPanel::FootText(int foot)
{
    return foot == 0 ? kFootRightText : foot == 1 ? kFootLeftText : kFootBothText;
}

// Accepts only text ids 4 to 21 from the team manager; anything else becomes -1, which callers
// take as no label.
int CPlayerPreviewPanel::PositionText(int flag)
{
    const int id = CTeamManager::GetPosTextIndex(flag, 1);
    return id >= 4 && id <= 21 ? id : -1;
}

// Reduces a detailed position to its base flag and colours it by group. The masks share no bits,
// and a flag outside all of them gets the plain border colour.
uint32_t CPlayerPreviewPanel::PositionColour(int flag)
{
    const int base = CTeamManager::GetBasePosFlagFromDetailPos(flag);
    if (base & 0x1)
        return 0xFF8A7A1E; // keeper: a dark gold that white text reads on
    if (base & 0x403E)
        return 0xFF1F6FC0;
    if (base & 0x3C0)
        return 0xFF24883A;
    if (base & 0x3C00)
        return 0xFFB8352F;
    return MenuStyle::kPanelBorder;
}

// The box is 30 pixels wide, so x + 15 centres the text. A position without a text still gets its
// coloured box.
void CPlayerPreviewPanel::DrawPositionBadge(CGraphics* g, CFont* font, int flag, int x, int y, int h)
{
    g->SetARGBColor(PositionColour(flag));
    g->FillRect(x, y, 30, h);
    const int text = PositionText(flag);
    if (text >= 0)
        MenuStyle::Text(g, font, text, x + 15, y + 1, CGraphics::HCENTER | CGraphics::TOP, MenuStyle::kText);
}

// The bands are tested from the top down, so each test relies on the ones above having failed: 95
// and up, 90 to 94, 80 to 89, 70 to 79, then the rest.
uint32_t CPlayerPreviewPanel::RatingColour(int value)
{
    // Read on the navy panel: the best ratings warm, the weakest plain.
    if (value > 94)
        return 0xFFFF5A4E;
    if (value >= 90)
        return 0xFFFF8A5C;
    if (value >= 80)
        return 0xFFF2C230;
    if (value >= 70)
        return 0xFF6FE07F;
    return MenuStyle::kText;
}

// ---- model and texture ------------------------------------------------------------------------

bool CPlayerPreviewPanel::LoadModel()
{
    if (m_pMesh)
        return true;
    CM3DDevice2* device = m_pGame ? m_pGame->GetM3DDevice2() : nullptr;
    if (!device)
        return false;
    const std::string loop = m_LoopAct.empty() ? std::string("Act\\WALK.anim") : m_LoopAct;
    // Clears the animation set pointers and m_pBound along with the controllers, since they would
    // otherwise refer to deleted objects.
    auto release = [this] {
        delete m_pMesh;
        m_pMesh = nullptr;
        delete m_pController;
        m_pController = nullptr;
        delete m_pOnceController;
        m_pOnceController = nullptr;
        m_pWalk = m_pOnce = nullptr;
        m_pBound = nullptr;
    };
    m_pController = new CM3DXAnimationController();
    m_pController->ResetMappedFrame();
    m_pController->ResetCurrentMapIndex();
    m_pWalk = m_pController->Load(loop.c_str(), 1);
    if (!m_pWalk) {
        GV_LOG_ERROR("[CPlayerPreviewPanel] %s is missing or damaged: the player preview shows no model", loop.c_str());
        release();
        return false;
    }
    // The single act gets a controller of its own, so that DrawModel can switch between the two by
    // rebinding the mesh.
    if (!m_OnceAct.empty()) {
        m_pOnceController = new CM3DXAnimationController();
        m_pOnceController->ResetMappedFrame();
        m_pOnceController->ResetCurrentMapIndex();
        m_pOnce = m_pOnceController->Load(m_OnceAct.c_str(), 1);
        if (!m_pOnce) {
            GV_LOG_ERROR("[CPlayerPreviewPanel] %s is missing or damaged: the player preview shows no model",
                         m_OnceAct.c_str());
            release();
            return false;
        }
    }
    m_pMesh = new CM3DXSkinMesh();
    // Load returns 0 on success, here and for the hair meshes.
    if (m_pMesh->Load("Player1.smesh", device, static_cast<CM3DTextureManager*>(nullptr), 0) != 0) {
        GV_LOG_ERROR("[CPlayerPreviewPanel] Player1.smesh is missing or damaged: the player preview shows no model");
        release();
        return false;
    }
    // The mesh starts bound to whichever act plays first. m_pBound records that, so DrawModel
    // rebinds only when the act changes.
    m_pBound = m_pOnce ? m_pOnceController : m_pController;
    m_pMesh->SetupAnimationControllers(m_pBound);
    m_pMesh->SetupPatch("Bip01_Head", 1);
    m_pMesh->SetupPatch_Card("Bip01_R_Hand", 1);
    (m_pOnce ? m_pOnce : m_pWalk)->UpdateAnimationState();
    return true;
}

// Starts a visit for one team and kit. Exit runs first, so entering twice does not leak the
// earlier hair meshes, but it also forgets the player, and SetPlayer must be called again
// afterwards.
void CPlayerPreviewPanel::Enter(int teamId, int kit)
{
    Exit();
    char name[64];
    const char letter = kit == 1 ? 'B' : 'A';
    // File numbers start at 1, so team 0 with kit 0 reads Texture_001_A. Any kit other than 1 uses
    // letter A.
    std::snprintf(name, sizeof name, "Texture\\Texture_%03d_%c.gtx", teamId + 1, letter);
    m_pKit = CAnimationManager::LoadKitLayer(name, CAnimationManager::KitLayer::TrueColour);
    std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", letter);
    m_pKeeperKit = CAnimationManager::LoadKitLayer(name, CAnimationManager::KitLayer::TrueColour);
    CM3DDevice2* device = m_pGame ? m_pGame->GetM3DDevice2() : nullptr;
    for (int i = 0; i < 3 && device && m_pMesh && m_bHairMeshes; ++i) {
        std::snprintf(name, sizeof name, "hair_%d.mesh", i);
        m_pHair[i] = new CM3DXMesh();
        if (m_pHair[i]->Load(name, device, static_cast<CM3DTextureManager*>(nullptr)) != 0) {
            GV_LOG_ERROR("[CPlayerPreviewPanel] %s is missing or damaged: the preview draws no hair", name);
            // A hair mesh that fails to load leaves a null slot, which DrawModel passes on as no
            // hair.
            delete m_pHair[i];
            m_pHair[i] = nullptr;
        }
    }
    m_pCompose = std::make_unique<CMutableImage>(kTextureSize, kTextureSize, 16);
    // Starting from frame 0 also replays the single act on each visit.
    m_nFrame = 0;
    ResetScrolls();
}

void CPlayerPreviewPanel::Exit()
{
    m_pKit.reset();
    m_pKeeperKit.reset();
    m_pCompose.reset();
    for (CM3DXMesh*& hair : m_pHair) {
        delete hair;
        hair = nullptr;
    }
    // The hair meshes have just been deleted, so the skinned mesh must let go of the one it was
    // last given.
    if (m_pMesh)
        m_pMesh->SetupPatchMesh(nullptr, 0);
    m_pPlayer = nullptr;
}

void CPlayerPreviewPanel::ReleaseTexture()
{
    delete m_pTexture;
    m_pTexture = nullptr;
}

// Null until there is both a sheet and a player. The pointer belongs to the sheet and ends with
// Exit or the next Enter.
const uint16_t* CPlayerPreviewPanel::GetComposedPixels() const
{
    return m_pCompose && m_pPlayer ? static_cast<const uint16_t*>(m_pCompose->GetPixels()) : nullptr;
}

// Keeps the pointer rather than a copy, so the record must stay alive until the next SetPlayer or
// Exit. The chart is filled before the sheet is needed, and therefore works without Enter.
void CPlayerPreviewPanel::SetPlayer(const _PlayerDataBase* r, bool keeperKit)
{
    m_pPlayer = r;
    ResetScrolls();
    if (!r) {
        ReleaseTexture();
        return;
    }
    int chart[8];
    ChartRatings(*r, chart);
    m_Chart.Init(chart);
    if (!m_pCompose)
        return;

    // The layers are read again for every player: only the few a player wears are kept at once.
    char name[64];
    std::unique_ptr<CImage> skin, hair, boots;
    const int tone = r->skinTone < 3 ? r->skinTone : -1;
    // The first skin layer is loaded for its size alone, which is the box for both skin and hair.
    // If it is missing, the box is 0 by 0 and neither layer is painted.
    std::unique_ptr<CImage> skinSize = CAnimationManager::LoadKitLayer("Texture\\Texture_SkinHair1.gtx", CAnimationManager::KitLayer::Indexed);
    const int layerW = skinSize ? skinSize->GetWidth() : 0, layerH = skinSize ? skinSize->GetHeight() : 0;
    if (tone >= 0) {
        std::snprintf(name, sizeof name, "Texture\\Texture_SkinHair%d.gtx", tone + 1);
        skin = CAnimationManager::LoadKitLayer(name, CAnimationManager::KitLayer::Indexed);
    }
    // Style 2 gets no hair layer here and no hair mesh in DrawModel. A colour of 4 or more has no
    // layer either.
    if (r->hairColour < 4 && r->hairStyle != 2) {
        std::snprintf(name, sizeof name, "Texture_SkinHair_%d.gtx", r->hairColour);
        hair = CAnimationManager::LoadKitLayer(name, CAnimationManager::KitLayer::Keyed);
    }
    const CMenuFactory* factory = m_pGame ? m_pGame->GetMenuFactory() : nullptr;
    // A boot style set on the panel (0 or more) wins over the factory's choice for the player.
    // Whatever the source, a value outside 0 to 4 becomes 0, so the file number stays within 1 to
    // 5.
    const int bootStyle = m_nBoots >= 0 ? m_nBoots : factory ? factory->GetPlayerShooeStyle(r) : 0;
    std::snprintf(name, sizeof name, "Texture\\Texture_Shoe%d.gtx", (bootStyle >= 0 && bootStyle < 5 ? bootStyle : 0) + 1);
    boots = CAnimationManager::LoadKitLayer(name, CAnimationManager::KitLayer::TrueColour);

    // The sheet is reused from player to player, so it is wiped first; otherwise the last player's
    // pixels would show wherever the new layers leave gaps.
    std::fill_n(static_cast<uint16_t*>(m_pCompose->GetPixels()), kTextureSize * kTextureSize, uint16_t(0));
    CGraphics16 g;
    g.SetImage(m_pCompose.get());
    // Paint order decides what stays visible, as later layers cover earlier ones. Hair goes over
    // skin at the same spot, and m_bBootsOverKit decides whether the boots go under the kit or on
    // top of it.
    DrawPreviewLayer(g, skin.get(), kPreviewSkinX, kPreviewSkinY, layerW, layerH);
    DrawPreviewLayer(g, hair.get(), kPreviewSkinX, kPreviewSkinY, layerW, layerH);
    if (!m_bBootsOverKit)
        DrawPreviewLayer(g, boots.get(), kPreviewBootsX, kPreviewBootsY, kTextureSize, kTextureSize);
    CImage* kit = keeperKit ? m_pKeeperKit.get() : m_pKit.get();
    DrawPreviewLayer(g, kit, 0, 0, kTextureSize, kTextureSize);
    if (m_bBootsOverKit)
        DrawPreviewLayer(g, boots.get(), kPreviewBootsX, kPreviewBootsY, kTextureSize, kTextureSize);
    g.SetImage(nullptr);

    ReleaseTexture();
    // Without a mesh there is nothing to dress, so no texture is made and DrawModel returns early.
    if (m_pMesh)
        m_pTexture = new CM3DTexture2(m_pCompose->GetPixels(), kTextureSize, kTextureSize, "Player.gtx");
}

// ---- drawing ----------------------------------------------------------------------------------

CFont* CPlayerPreviewPanel::Font(int i) const
{
    return m_pGame ? m_pGame->GetFont(i) : nullptr;
}

namespace {

// The short labels of the chart's axes, from upper left clockwise.
constexpr int kChartLabelText[8] = {985, 986, 987, 988, 989, 990, 991, 993};
struct AxisLabel {
    int dx = 0, dy = 0, anchor = 0;
};

// The font holds the measured size, so UpdateStringSize must come just before the width is read. A
// null font or text counts as 0 wide.
int TextWidth(CFont* font, const char* text)
{
    if (!font || !text)
        return 0;
    font->UpdateStringSize(text, false);
    return font->GetStringWidth();
}

} // namespace

// Without a player the panel is drawn empty.
void CPlayerPreviewPanel::DrawChart(CGraphics* g, int x, int y, int w, int h) const
{
    using namespace MenuStyle;
    Panel(g, x, y, w, h);
    if (!m_pPlayer)
        return;
    // The labels round the rings keep clear of the panel's edges.
    const int cx = x + w / 2, cy = y + h / 2 + 1;
    // Faint rings at 50 (the centre) and at 99, so that the outline reads against them.
    g->SetARGBColor(kPanelBorder);
    for (int ring = 0; ring < 2; ++ring) {
        const int r = ring == 0 ? 12 : 36;
        const int d = ring == 0 ? 9 : 26;
        // An octagon with its corners on the axes and diagonals; d is roughly r divided by the
        // square root of 2. The ninth point repeats the first, so the eighth line closes the ring.
        const int pts[9][2] = {{-d, -d}, {0, -r}, {d, -d}, {r, 0}, {d, d}, {0, r}, {-d, d}, {-r, 0}, {-d, -d}};
        for (int i = 0; i < 8; ++i)
            g->DrawLine(cx + pts[i][0], cy + pts[i][1], cx + pts[i + 1][0], cy + pts[i + 1][1]);
    }
    m_Chart.Paint(g, nullptr, cx - 40, cy, kGold);
    DrawChartLabels(g, Font(FONT_SMALL), cx, cy);
}

// The labels on the left are anchored on their right edge and those on the right on their left
// edge, so longer words grow away from the chart.
void CPlayerPreviewPanel::DrawChartLabels(CGraphics* g, CFont* font, int cx, int cy)
{
    using namespace MenuStyle;
    if (!g || !font)
        return;
    static const AxisLabel kAt[8] = {{-30, -30, CGraphics::RIGHT | CGraphics::VCENTER},
                                     {0, -48, CGraphics::HCENTER | CGraphics::TOP},
                                     {30, -30, CGraphics::LEFT | CGraphics::VCENTER},
                                     {39, 0, CGraphics::LEFT | CGraphics::VCENTER},
                                     {30, 30, CGraphics::LEFT | CGraphics::VCENTER},
                                     {0, 48, CGraphics::HCENTER | CGraphics::BOTTOM},
                                     {-30, 30, CGraphics::RIGHT | CGraphics::VCENTER},
                                     {-39, 0, CGraphics::RIGHT | CGraphics::VCENTER}};
    for (int i = 0; i < 8; ++i)
        Text(g, font, kChartLabelText[i], cx + kAt[i].dx, cy + kAt[i].dy, kAt[i].anchor, kTextSecondary);
    g->SetARGBColor(0xFFFFFFFF);
}

// The value sits at the right edge and the compared one 26 pixels to its left, greyed. A negative
// compare means there is nothing to compare with.
void CPlayerPreviewPanel::DrawRatingLine(CGraphics* g, int n, int value, int compare, int x, int y, int w)
{
    using namespace MenuStyle;
    CFont* font = Font(FONT_SMALL);
    Text(g, font, kRatingLabelText + n, x, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    Text(g, font, buf, x + w, y, CGraphics::RIGHT | CGraphics::TOP, RatingColour(value));
    if (compare >= 0) {
        std::snprintf(buf, sizeof buf, "%d", compare);
        Text(g, font, buf, x + w - 26, y, CGraphics::RIGHT | CGraphics::TOP, kTextDisabled);
    }
}

// Pages 1 and 2 share the ratings between them, and page 2 adds the skills; any other page number
// shows the profile. The scroll counters advance by one on each call, so drawing a page twice in a
// frame doubles its speed.
void CPlayerPreviewPanel::DrawPage(CGraphics* g, int page, int x, int y, int w, int h, const _PlayerDataBase* compare)
{
    using namespace MenuStyle;
    if (!m_pPlayer)
        return;
    const _PlayerDataBase& r = *m_pPlayer;
    CFont* font = Font(FONT_SMALL);
    const int lx = x + 6, lw = w - 12;
    if (page == 1 || page == 2) {
        const int first = page == 1 ? 0 : kFirstPageRatings, last = page == 1 ? kFirstPageRatings : kRatings;
        int ly = y;
        for (int n = first; n < last; ++n, ly += kLineGap)
            DrawRatingLine(g, n, DerivedRating(r, n), compare ? DerivedRating(*compare, n) : -1, lx, ly, lw);
        if (page == 1)
            return;
        // The special skills under a rule, scrolling when they need more than the room left.
        g->SetARGBColor(kPanelBorder);
        g->DrawLine(lx, ly + 2, lx + lw, ly + 2);
        const int top = ly + 6, room = y + h - top;
        int names[kSkills], count = 0;
        // The first eight skills have a flag each; an index from 8 up reads furtherFlag. Names are
        // packed without gaps, so count gives the rows to draw.
        for (int i = 0; i < kSkills; ++i)
            if (i < 8 ? r.specialSkill[i] == 1 : r.furtherFlag == 1)
                names[count++] = kSkillText + i;
        if (count == 0)
            return;
        const int needed = count * kLineGap;
        if (needed > room) {
            // The list moves up a pixel per call until it has left the top, then restarts just
            // below the bottom edge. With 8 skills and 60 pixels of room, the counter runs up to
            // 96 and jumps to -60, which puts the first row at top + 60.
            if (++m_nSkillScroll > needed)
                m_nSkillScroll = -room;
        } else {
            m_nSkillScroll = 0;
        }
        g->SetClip(lx, top, lw, room);
        for (int k = 0; k < count; ++k)
            Text(g, font, names[k], lx, top + k * kLineGap - m_nSkillScroll, CGraphics::LEFT | CGraphics::TOP, kText);
        g->ResetClip();
        return;
    }

    // The profile: team, age, height, weight, style, positions, foot.
    char buf[48];
    int ly = y;
    const char* team = CDataBase::GetTeamName(r.teamId);
    Text(g, font, team ? team : "", lx, ly, CGraphics::LEFT | CGraphics::TOP, kText);
    // The stored code is taken as three bytes, and the zeroed fourth byte ends the string.
    char code[4] = {};
    std::memcpy(code, r.shortCode, 3);
    Text(g, font, code, lx + lw, ly, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
    ly += kLineGap + 2;
    auto line = [&](int label, const char* value) {
        Text(g, font, label, lx, ly, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
        Text(g, font, value, lx + lw, ly, CGraphics::RIGHT | CGraphics::TOP, kText);
        ly += kLineGap;
    };
    std::snprintf(buf, sizeof buf, "%d", r.age);
    line(kAgeText, buf);
    std::snprintf(buf, sizeof buf, "%d %s", r.height, StringInGame::GetText(kCmText));
    line(kHeightText, buf);
    std::snprintf(buf, sizeof buf, "%d %s", r.weight, StringInGame::GetText(kKgText));
    line(kWeightText, buf);
    line(kStyleLabelText, StringInGame::GetText(PlayStyleText(r.playStyle)));
    // Every position he plays, scrolling when they do not fit beside the label.
    std::string positions;
    // Tests each of the 16 position bits; a bit that has no text is left out, without a stray
    // space.
    for (int bit = 0; bit < 16; ++bit) {
        const int id = (r.positionBits >> bit & 1) ? PositionText(1 << bit) : -1;
        if (id < 0)
            continue;
        if (!positions.empty())
            positions += ' ';
        positions += StringInGame::GetText(id);
    }
    Text(g, font, kPositionLabelText, lx, ly, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    const int labelW = TextWidth(font, StringInGame::GetText(kPositionLabelText)) + 6;
    const int boxX = lx + labelW, boxW = lw - labelW;
    const int width = TextWidth(font, positions.c_str());
    if (width <= boxW) {
        m_nPosScroll = 0;
        Text(g, font, positions.c_str(), lx + lw, ly, CGraphics::RIGHT | CGraphics::TOP, kText);
    } else {
        // A pause of a second on the start, then one pixel a frame, and round again.
        if (++m_nPosScroll > width + 20 + 60)
            m_nPosScroll = 0;
        // The first 60 counts hold the text still. A text 100 pixels wide then shifts from 1 to
        // 120, leaving the box with 20 pixels to spare, before the counter returns to 0.
        const int shift = m_nPosScroll > 60 ? m_nPosScroll - 60 : 0;
        // The clip keeps the moving text from running over the label on its left.
        g->SetClip(boxX, ly, boxW, kLineGap + 2);
        Text(g, font, positions.c_str(), boxX - shift, ly, CGraphics::LEFT | CGraphics::TOP, kText);
        g->ResetClip();
    }
    ly += kLineGap;
    line(kFootLabelText, StringInGame::GetText(FootText(r.kickingSide)));
}

// Stands the model with its feet at the bottom centre of the box, 2 pixels above the edge. Nothing
// is drawn until mesh, texture, walk and player are all there.
void CPlayerPreviewPanel::DrawModel(CGraphics* g, int x, int y, int w, int h)
{
    CM3DDevice2* device = m_pGame ? m_pGame->GetM3DDevice2() : nullptr;
    if (!g || !device || !m_pMesh || !m_pTexture || !m_pWalk || !m_pPlayer)
        return;
    // The 3D pass looks along +z with x to the right and y down the screen; a point at depth d
    // moves kPixelsPerUnit / d pixels per unit across the 480 x 320 screen.
    constexpr float kDepth = 4.0f, kPixelsPerUnit = 415.7f;
    const float feetX = float(x + w / 2), feetY = float(y + h - 2);
    // Undoes the projection: at depth 4, a foot point at x = 300 is 60 * 4 / 415.7 = 0.577 units
    // right of the centre, or 2364 once multiplied by 4096.
    const float ux = (feetX - 240.0f) * kDepth / kPixelsPerUnit, uy = (feetY - 160.0f) * kDepth / kPixelsPerUnit;
    g->BeginDraw2D(320, 480);
    g->BeginDraw3D();
    M3DDraw_LightOff();
    M3DDraw_Colour(65536, 65536, 65536, 65536);
    M3DDraw_Texturing(true);
    device->SetRenderState(M3DRS_CULLMODE, 2);
    const M3DXVector3 at(int(ux * 4096), int(uy * 4096), int(kDepth * 4096));
    device->PushAndTranslate(&at);
    // Taller players stand taller.
    const int scale = ModelScaleFactor(m_pPlayer->height) * h / 96 * 20;
    const M3DXVector3 size(scale * m_nWidthPercent / 100, scale, scale);
    device->PushAndScale(&size);
    // Upright (the model's up is +y), turned a little towards the viewer.
    device->PushAndRotateX(32768);
    device->PushAndRotateY(kFacing + m_nTurn);
    // The single act first (when there is one), then the looping act or the walk.
    const int once = GetOnceFrames();
    CM3DXAnimationController* controller = m_pOnce && m_nFrame < once ? m_pOnceController : m_pController;
    if (controller != m_pBound) {
        m_pMesh->SetupAnimationControllers(controller);
        m_pBound = controller;
    }
    if (controller == m_pOnceController) {
        // Frames are turned back into 1024ths, matching GetOnceFrames; a negative frame counts as
        // the first.
        m_pOnce->SetTime(std::max(m_nFrame, 0) * 1024);
    } else {
        const int period = m_pWalk->GetStoredPeriod();
        // The loop counts from the end of the single act and wraps at its period. With once = 30
        // and a period of 20480, frame 55 is 25600 % 20480 = 5120. The test on period avoids a
        // division by zero.
        m_pWalk->SetTime(period > 0 ? ((m_nFrame - once) * 1024) % period : 0);
    }
    const int style = m_pPlayer->hairStyle;
    if (style == 1)
        m_pMesh->SetupPatchMesh(m_pHair[1], 1);
    else if (style == 3)
        m_pMesh->SetupPatchMesh(m_pHair[0], 0);
    else if (style == 0 || style == 2)
        m_pMesh->SetupPatchMesh(nullptr, 0);
    m_pMesh->DrawSkinOrKeyFrame(m_pTexture, nullptr);
    // Matches the four pushes above (move, scale and two turns); a push added or removed must
    // change this number too.
    device->PopMatrix(4);
    device->SetRenderState(M3DRS_CULLMODE, 2);
    g->EndDraw3D();
    g->EndDraw2D(true);
}
