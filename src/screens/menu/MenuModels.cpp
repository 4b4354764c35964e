/*
 * Draws single lit models, a kit or a ball, into the 2D screens through the 3D device, and
 * converts between screen points and the fixed-point view the models are placed in. Both previews
 * load first and render afterwards, and a render without its mesh or texture returns before
 * touching the device, so a failed load only leaves the model out. The strip gets its texture from
 * the caller at each draw, while the ball holds mesh and texture as a pair. Drawing runs between
 * BeginView and EndView, which share the device's matrix stack and render states, so the pushes
 * made in between have to be counted.
 */
#include "screens/menu/MenuModels.h"

#include "screens/ScreensApp.h"
#include "engine/Graphics.h"
#include "engine/GraphicsT.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DDrawState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "view/AnimationManager.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// The 3D pass's lens: a point at depth d moves this many pixels per unit across the screen.
constexpr double kPixelsPerUnit = 415.69;
constexpr int kScreenCentreX = 240, kScreenCentreY = 160;

// Skin and hair at (180, 49), boots at (180, 0), the kit over the sheet.
constexpr int kSkinX = 180, kSkinY = 49, kBootsX = 180, kBootsY = 0;
// The shirt's front in the kit sheet.
constexpr int kShirtX = 48, kShirtY = 56, kShirtW = 64, kShirtH = 100;

// The ball's scale: about 18 pixels across at the preview's depth.
constexpr int32_t kBallScale = 18 << 16;
// A quarter turn about x, then a full turn every 60 frames about the upright axis.
constexpr int kQuarterTurn = 1024;
constexpr int kFramesPerTurn = 60;

// Copies the layer's top left part to (x, y). The size given is an upper limit cut down to the
// image's own, and a null image is skipped, so an absent layer leaves the canvas as it was.
void DrawLayer(CGraphics& g, CImage* image, int x, int y, int w, int h)
{
    if (!image)
        return;
    w = std::min(w, image->GetWidth());
    h = std::min(h, image->GetHeight());
    if (w > 0 && h > 0)
        g.DrawRegion(image, 0, 0, w, h, 0, x, y, 0);
}

// File numbers start at 1 while team ids start at 0: team 11 with kit 1 gives Texture_012_B.gtx.
// Any kit other than 1 gives the A sheet. Callers turn negative ids away first.
void KitName(char* out, size_t n, int teamId, int kit)
{
    std::snprintf(out, n, "Texture\\Texture_%03d_%c.gtx", teamId + 1, kit == 1 ? 'B' : 'A');
}

// The model view of the screens' tables: the 3D pass looks along +z with y down; a half turn about
// x makes it look down -z with y up. 16.16 values become the device's 20.12. The pass gives every
// point the same depth, so hidden faces go by culling: the faces turned away are not drawn.
void BeginView(CGraphics* g, CM3DDevice2* device)
{
    g->BeginDraw2D(320, 480);
    g->BeginDraw3D();
    M3DDraw_DepthTest(false);
    device->SetRenderState(M3DRS_CULLMODE, 2);
    // Angles go to the device at 65536 a turn, so 32768 is the half turn. This push stays on the
    // stack and counts in the number given to EndView.
    device->PushAndRotateX(32768);
}

// The count covers BeginView's own push and each one the caller added; a wrong count would leave
// the matrix stack unbalanced for whatever is drawn next. Light, culling and colour are put back
// to plain values before the 3D and 2D passes close in the reverse of their opening order.
void EndView(CGraphics* g, CM3DDevice2* device, int pushed)
{
    device->PopMatrix(pushed);
    M3DDraw_LightOff();
    device->SetRenderState(M3DRS_CULLMODE, 0);
    M3DDraw_Texturing(true);
    M3DDraw_Colour(65536, 65536, 65536, 65536);
    g->EndDraw3D();
    g->EndDraw2D(true);
}

// A light from the viewer: surfaces that face him show the texture's own colours, the edges
// turning away darken, so the shape reads.
void LightFromViewer()
{
    M3DLight light{};
    light.direction[2] = 10;
    for (int c = 0; c < 3; ++c) {
        // Ambient and diffuse add up to 1.05, so a surface facing the viewer reaches full
        // brightness, while one seen edge-on keeps only the ambient 0.55.
        light.ambient[c] = 36045;   // 0.55
        light.diffuse[c] = 32768;   // 0.5
        light.specular[c] = 0;
        light.matAmbient[c] = 65536;
        light.matDiffuse[c] = 65536;
        light.matEmission[c] = 0;
        light.matSpecular[c] = 0;
    }
    light.ambient[3] = light.diffuse[3] = light.specular[3] = 65536;
    light.matAmbient[3] = light.matDiffuse[3] = light.matEmission[3] = light.matSpecular[3] = 65536;
    M3DDraw_Light(light);
}

// Dropping four fraction bits turns 16.16 into 20.12: 65536, which is 1.0, becomes 4096.
M3DXVector3 Fixed20(const int32_t v[3]) { return M3DXVector3(v[0] >> 4, v[1] >> 4, v[2] >> 4); }

} // namespace

namespace MenuModels {

// Perspective division by the depth. The point (1.0, 0.5, -2.0) lands at x = 240 + 208 = 448 and y
// = 160 - 104 = 56, since screen y grows downwards.
void ViewToScreen(const int32_t p[3], int* x, int* y)
{
    const double depth = -p[2] / 65536.0;
    // A point level with the eye or behind it has no projection; the screen centre stands in and
    // the division by zero is avoided.
    if (depth <= 0) {
        *x = kScreenCentreX;
        *y = kScreenCentreY;
        return;
    }
    *x = kScreenCentreX + int(p[0] / 65536.0 / depth * kPixelsPerUnit + 0.5);
    *y = kScreenCentreY - int(p[1] / 65536.0 / depth * kPixelsPerUnit + (p[1] >= 0 ? 0.5 : -0.5));
}

// Inverse of ViewToScreen at a chosen depth, up to rounding. At depth 4.9 the screen point (340,
// 160) gives x = 100 * 4.9 / 415.69, about 1.18 units, with y = 0 and z = -4.9.
void ScreenToView(int x, int y, int32_t depth, int32_t p[3])
{
    const double d = depth / 65536.0;
    p[0] = int32_t((x - kScreenCentreX) * d / kPixelsPerUnit * 65536.0);
    p[1] = int32_t(-(y - kScreenCentreY) * d / kPixelsPerUnit * 65536.0);
    p[2] = -depth;
}

} // namespace MenuModels

// ---- the strip -------------------------------------------------------------------------------

CStripPreview::CStripPreview(IGameApp* game)
    : m_pGame(game)
    , m_pMesh(nullptr)
{
}

CStripPreview::~CStripPreview() { FreeMesh(); }

// Can be called again freely: a loaded mesh is kept, and after a failure the pointer is null
// again, so the next call retries.
bool CStripPreview::LoadMesh()
{
    if (m_pMesh)
        return true;
    CM3DDevice2* device = m_pGame ? m_pGame->GetM3DDevice2() : nullptr;
    if (!device)
        return false;
    m_pMesh = new CM3DXMesh();
    // The cast selects the overload taking a texture manager. None is given, as Render passes the
    // texture to Draw.
    if (m_pMesh->Load("Strip.mesh", device, static_cast<CM3DTextureManager*>(nullptr)) != 0) {
        GV_LOG_ERROR("[CStripPreview] Strip.mesh is missing or damaged: the kits are not shown");
        delete m_pMesh;
        m_pMesh = nullptr;
        return false;
    }
    return true;
}

void CStripPreview::FreeMesh()
{
    delete m_pMesh;
    m_pMesh = nullptr;
}

// One mesh unit is 16 in 16.16, so the centre lies 125 * 16 = 2000 above the origin at scale 1.0.
// The product is taken in 64 bits because it would overflow 32 bits from a scale of about 16.4.
void CStripPreview::CentreOnScreen(const int32_t position[3], int32_t scale, int* x, int* y)
{
    // Mesh units are 4096ths of the view's.
    const int32_t at[3] = {position[0], int32_t(position[1] + int64_t(kCentreHeight) * 16 * scale / 65536), position[2]};
    MenuModels::ViewToScreen(at, x, y);
}

CM3DTexture2* CStripPreview::BuildStripTexture(int teamId, int kit)
{
    if (teamId < 0)
        return nullptr;
    char name[48];
    KitName(name, sizeof name, teamId, kit);
    std::unique_ptr<CImage> sheet = CAnimationManager::LoadKitLayer(name, CAnimationManager::KitLayer::TrueColour);
    // Only the kit sheet is required; without skin or boots the strip is still built, with their
    // areas left at zero unless the kit covers them.
    if (!sheet)
        return nullptr;
    std::unique_ptr<CImage> skin = CAnimationManager::LoadKitLayer("Texture\\Texture_SkinHair1.gtx", CAnimationManager::KitLayer::Indexed);
    std::unique_ptr<CImage> boots = CAnimationManager::LoadKitLayer("Texture\\Texture_Shoe2.gtx", CAnimationManager::KitLayer::TrueColour);
    CMutableImage compose(kTextureSize, kTextureSize, 16);
    // Pixels that no layer covers keep this zero.
    std::fill_n(static_cast<uint16_t*>(compose.GetPixels()), kTextureSize * kTextureSize, uint16_t(0));
    CGraphics16 g;
    g.SetImage(&compose);
    DrawLayer(g, skin.get(), kSkinX, kSkinY, kTextureSize - kSkinX, kTextureSize - kSkinY);
    // The height limit of 49 rows stops the boots where the skin begins, as both share the column
    // from x = 180.
    DrawLayer(g, boots.get(), kBootsX, kBootsY, kTextureSize - kBootsX, kSkinY);
    // Drawn last so that the kit lies on top where it overlaps the other two.
    DrawLayer(g, sheet.get(), 0, 0, kTextureSize, kTextureSize);
    g.SetImage(nullptr);
    // Named after the kit sheet it dresses the strip in.
    return new CM3DTexture2(compose.GetPixels(), kTextureSize, kTextureSize, name);
}

// Counts each 16-bit value in the 64 x 100 shirt area and returns the most frequent one. Found
// colours have full alpha, so black comes back as 0xFF000000 and stays distinct from the 0 of a
// failure.
uint32_t CStripPreview::ShirtColour(int teamId, int kit)
{
    if (teamId < 0)
        return 0;
    char name[48];
    KitName(name, sizeof name, teamId, kit);
    std::unique_ptr<CImage> sheet = CAnimationManager::LoadKitLayer(name, CAnimationManager::KitLayer::TrueColour);
    // The loops below read 16-bit pixels up to column 111 and row 155, so another format or a
    // smaller sheet is refused.
    if (!sheet || sheet->GetBpp() != 16 || sheet->GetWidth() < kShirtX + kShirtW || sheet->GetHeight() < kShirtY + kShirtH)
        return 0;
    std::map<uint16_t, int> counts;
    for (int y = kShirtY; y < kShirtY + kShirtH; ++y) {
        // The pitch is in bytes, hence the step on a byte pointer before the cast to pixels.
        const uint16_t* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(sheet->GetPixels()) + y * sheet->GetPitch());
        for (int x = kShirtX; x < kShirtX + kShirtW; ++x)
            ++counts[row[x]];
    }
    uint16_t best = 0;
    int most = -1;
    // The map runs in ascending order and the comparison is strict, so a tie goes to the lowest
    // pixel value.
    for (const auto& [c, n] : counts)
        if (n > most) {
            best = c;
            most = n;
        }
    // Splits 5-6-5 bits. Repeating the top bits in the low ones stretches each channel to the full
    // range: red 31 becomes 248 + 7 = 255 and red 16 becomes 128 + 4 = 132.
    const uint32_t r = (best >> 11) & 31, gr = (best >> 5) & 63, b = best & 31;
    return 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((gr << 2) | (gr >> 4)) << 8 | ((b << 3) | (b >> 2));
}

void CStripPreview::Render(CGraphics* g, CM3DTexture2* texture, const int32_t position[3], int32_t scale, int angle) const
{
    CM3DDevice2* device = m_pGame ? m_pGame->GetM3DDevice2() : nullptr;
    if (!g || !device || !m_pMesh || !texture)
        return;
    BeginView(g, device);
    const M3DXVector3 at = Fixed20(position);
    device->PushAndTranslate(&at);
    LightFromViewer();
    const M3DXVector3 size(scale >> 4, scale >> 4, scale >> 4);
    device->PushAndScale(&size);
    // The mask wraps angles of any size or sign into one turn, so -1 becomes 4095; the shift
    // converts 4096 a turn to the device's 65536.
    device->PushAndRotateY((angle & 4095) << 4);
    M3DDraw_Colour(65536, 65536, 65536, 65536);
    m_pMesh->Draw(texture, nullptr);
    // Four pushes: the view's half turn, the translation, the scale and the turn.
    EndView(g, device, 4);
}

// ---- the ball --------------------------------------------------------------------------------

CBallPreview::CBallPreview(IGameApp* game)
    : m_pGame(game)
    , m_pMesh(nullptr)
    , m_pTexture(nullptr)
    , m_nBallType(-1)
{
}

CBallPreview::~CBallPreview() { Free(); }

// Types 9 and 10 share a mesh, 11 has its own, and any other value falls back to FootBall0.mesh.
const char* CBallPreview::MeshOf(int ballType)
{
    return ballType == 9 || ballType == 10 ? "FootBall1.mesh" : ballType == 11 ? "FootBall2.mesh" : "FootBall0.mesh";
}

void CBallPreview::Free()
{
    delete m_pMesh;
    m_pMesh = nullptr;
    delete m_pTexture;
    m_pTexture = nullptr;
    m_nBallType = -1;
}

// The old ball is freed before anything is checked, so a negative type or a failed load leaves the
// preview empty rather than showing the previous ball.
void CBallPreview::InitBallTex(int ballType)
{
    Free();
    CM3DDevice2* device = m_pGame ? m_pGame->GetM3DDevice2() : nullptr;
    if (!device || ballType < 0)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "Football%d.gtx", ballType);
    CMemoryStream probe(name);
    // The length tells whether the file exists before a texture is made from it.
    const bool present = probe.GetLength() > 0;
    probe.Close();
    if (!present) {
        GV_LOG_ERROR("[CBallPreview] %s is missing from the packs: the ball is not shown", name);
        return;
    }
    m_pTexture = new CM3DTexture2(name, false);
    m_pMesh = new CM3DXMesh();
    if (m_pMesh->Load(MeshOf(ballType), device, m_pTexture) != 0) {
        GV_LOG_ERROR("[CBallPreview] %s is missing or damaged: the ball is not shown", MeshOf(ballType));
        Free();
        return;
    }
    // Set only once both parts are loaded; until then the type stays -1.
    m_nBallType = ballType;
}

void CBallPreview::RenderOnScreen(CGraphics* g, int x, int y, int frame) const
{
    // The depth puts the ball at the size of a row's height.
    int32_t at[3];
    // 321126 is a depth of 4.9 in 16.16.
    MenuModels::ScreenToView(x, y, 321126, at);
    Render(g, at, frame);
}

void CBallPreview::Render(CGraphics* g, const int32_t position[3], int frame) const
{
    CM3DDevice2* device = m_pGame ? m_pGame->GetM3DDevice2() : nullptr;
    if (!g || !device || !IsReady())
        return;
    BeginView(g, device);
    const M3DXVector3 at = Fixed20(position);
    device->PushAndTranslate(&at);
    LightFromViewer();
    const M3DXVector3 size(kBallScale >> 4, kBallScale >> 4, kBallScale >> 4);
    device->PushAndScale(&size);
    device->PushAndRotateX(kQuarterTurn << 4);
    // The remainder is taken first, which keeps the product small: frame 75 counts as 15, giving
    // 1024, a quarter turn.
    device->PushAndRotateY(((frame % kFramesPerTurn) * 4096 / kFramesPerTurn) << 4);
    M3DDraw_Colour(65536, 65536, 65536, 65536);
    m_pMesh->Draw(m_pTexture, nullptr);
    // Five pushes, one more than the strip because of the extra quarter turn.
    EndView(g, device, 5);
}
