/*
 * Gives the match set-up screens their common helpers: lookups that lead from the game to its AI
 * manager, device and teams and yield null when a link is absent, a random number source, kit
 * loading and small drawing routines. The functions stand alone except for the random source,
 * whose state is one variable shared by all callers.
 */
#include "menu/MatchSetup.h"

#include "app/GameApp.h"
#include "competition/Tournament.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/MemoryStream.h"
#include "engine/TouchTable.h"
#include "engine/Touchpad.h"
#include "menu/Menu.h"
#include "engine/XorShift.h"
#include "match/AIManager.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace MatchSetup {

namespace {
// Zero means not seeded yet; Random then seeds it from the time on its first call.
uint32_t s_uRandom = 0;
}

CAIManager* AI(IGameApp* game) { return game ? game->GetAIManager() : nullptr; }
CDevice* Device(IGameApp* game) { return AI(game) ? AI(game)->GetDevice() : nullptr; }
CTeamManager* Teams(IGameApp* game) { return AI(game) ? AI(game)->GetTeamManager() : nullptr; }

bool InCompetition(IGameApp* game)
{
    CTournament* t = game ? game->GetTournament() : nullptr;
    return t && t->IsInTournament();
}

// Moves the cursor to the row whose left or right arrow lies under a released touch; it changes no
// value itself. An arrow with parameter 255 leaves the cursor alone.
void AimArrowTap(CMenu* menu, IGameApp* game)
{
    CTouchpad* touch = game ? game->GetTouchpad() : nullptr;
    const _TouchList* list = menu ? menu->GetCurrentTouchList() : nullptr;
    if (!touch || !list || !touch->IsUp())
        return;
    const _TouchPoint p = touch->GetPosition();
    for (int i = 0; i < list->count && i < _TouchList::kMaxAreas; ++i) {
        const _TouchArea& a = list->areas[i];
        if ((a.action == CMenu::ACTION_LEFT || a.action == CMenu::ACTION_RIGHT) && a.param != 255 && a.Contains(p.x, p.y))
            menu->SetCurrentItem(a.param);
    }
}

// A seed of 0 is swapped for a fixed one, because a xorshift state of zero would stay zero and
// would also read as unseeded.
void SeedRandom(unsigned seed) { s_uRandom = seed ? seed : 0x2545F491u; }

int Random(int lo, int hi)
{
    if (s_uRandom == 0)
        SeedRandom(unsigned(std::time(nullptr)) * 2654435761u);
    // A reversed range yields lo.
    if (hi < lo)
        return lo;
    return lo + XorShift32UpTo(s_uRandom, hi - lo);
}

// The caller owns the returned image and has to delete it; null means the sheet is missing or
// unreadable, which is logged. File numbers start at 1, so team 0 with kit 0 reads
// Texture_001_A.gtx, and a non-zero kit picks the B sheet.
CGLImage* LoadKit(int teamId, int kit)
{
    char name[48];
    std::snprintf(name, sizeof name, "Texture\\Texture_%03d_%c.gtx", teamId + 1, kit ? 'B' : 'A');
    CMemoryStream stream(name);
    CGLImage* image = nullptr;
    if (stream.GetLength() > 0) {
        image = new CGLImage(stream, false);
        if (image->IsNull()) {
            GV_LOG_ERROR("[MatchSetup] %s is not a kit sheet the game reads", name);
            delete image;
            image = nullptr;
        }
    } else {
        GV_LOG_ERROR("[MatchSetup] %s is missing from the packs: the kit is not shown", name);
    }
    stream.Close();
    return image;
}

void FillDisc(CGraphics* g, int cx, int cy, int r)
{
    // One strip per pixel row, its half width taken from the circle equation. With r = 5, the row
    // at dy = 3 has half = sqrt(25 - 9) = 4 and is 9 pixels wide.
    for (int dy = -r; dy <= r; ++dy) {
        const int half = int(std::sqrt(double(r * r - dy * dy)) + 0.5);
        g->FillRect(cx - half, cy + dy, 2 * half + 1, 1);
    }
}

void Ring(CGraphics* g, int cx, int cy, int r)
{
    constexpr int kSegments = 20;
    int px = cx + r, py = cy;
    // Each chord starts at the rounded end of the one before, so the ring has no gaps and the last
    // chord closes it at cx + r.
    for (int i = 1; i <= kSegments; ++i) {
        const double a = 6.283185307179586 * i / kSegments;
        const int x = cx + int(std::lround(r * std::cos(a))), y = cy + int(std::lround(r * std::sin(a)));
        g->DrawLine(px, py, x, y);
        px = x;
        py = y;
    }
}

void ScaledRegion(CGraphics* g, CImage* image, int sx, int sy, int w, int h, int t, int x, int y, int dw, int dh)
{
    // The corners go top left, bottom left, top right, bottom right.
    int quad[8] = {x, y, x, y + dh, x + dw, y, x + dw, y + dh};
    g->DrawRegionWithVertex(image, sx, sy, w, h, t, x, y, 0, quad);
}

void DrawShirt(CGraphics* g, CGLImage* kit, int x, int y, float scale)
{
    if (!g || !kit)
        return;
    // The sheet's shirt front (48..112 x 56..156) between its two sleeves (0..24 x 56..100), the
    // right sleeve mirrored.
    auto s = [scale](int v) { return int(v * scale + 0.5f); };
    // Before scaling, the left sleeve is 24 wide and the body 64, so the right sleeve starts at 88
    // and the shirt measures 112 by 100.
    ScaledRegion(g, kit, 0, 56, 24, 44, 0, x, y + s(2), s(24), s(44));
    ScaledRegion(g, kit, 48, 56, 64, 100, 0, x + s(24), y, s(64), s(100));
    ScaledRegion(g, kit, 0, 56, 24, 44, 2, x + s(88), y + s(2), s(24), s(44));
    // A dark outline round the body and the sleeves and the neck's opening, so a shirt in the
    // panel's own colours still reads as a shirt.
    const uint32_t saved = g->GetColor();
    g->SetARGBColor(0xFF0B1A33);
    g->DrawRect(x, y + s(2), s(24), s(44) - 1);
    g->DrawRect(x + s(88), y + s(2), s(24) - 1, s(44) - 1);
    g->DrawRect(x + s(24), y, s(64) - 1, s(100) - 1);
    g->FillTriangle(x + s(44), y, x + s(68), y, x + s(56), y + s(10));
    // Gives the caller back the colour it had set before the outline.
    g->SetARGBColor(saved);
}

} // namespace MatchSetup
