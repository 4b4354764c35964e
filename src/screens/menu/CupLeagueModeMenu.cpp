#include "screens/menu/CupLeagueModeMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_CUP_LEAGUE_MODE, CCupLeagueModeMenu);

namespace {

// Name texts of the kinds 0..14, then the numbers 0..14.
const int nModeTextIDs[30] = {47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61,
                          0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14};
// Per kind: the teams taking part, and the matches the player's team plays when it goes all the way:
// one a round of its competition (the 16-team cup: three group rounds, quarter-final, semi-final
// and final; the champions cup counts both legs of a tie).
const int nTeamQuantity[15] = {32, 32, 16, 8, 8, 8, 20, 20, 20, 20, 18, 16, 20, 20, 20};
const int nTotalGames[15] = {7, 13, 6, 3, 3, 3, 38, 38, 38, 38, 34, 30, 38, 38, 38};

constexpr int kModeCupTitle = 104, kModeLeagueTitle = 140;
constexpr int kTeamsLabel = 1449, kMatchesLabel = 1450;
constexpr int kTeamsWord = 1586, kCupMatchesWord = 1587, kLeagueMatchesLabel = 1588;
// The column's drag: a step each time the shift passes half a badge (every 99 pixels); a flick is a
// quick move of fewer than ten finger events and at least 80 pixels, and runs three badges, the
// first at 10 pixels a frame, the others at 5.
constexpr DragFlingSpec kColumnDrag = {49, 0, 100, 10, 80, 3, 10, 5, 2};
// A finger that moved this far is dragging, and its release is no tap.
constexpr int kDragSlop = 8;
constexpr int kSfxPage = 782;
// The neighbours' arrows: their middle this far from the row's right edge, their half width, and
// the gap kept between an arrow and the name beside it.
constexpr int kArrowX = 16, kArrowHalfW = 7, kArrowGap = 6;
// The name label's slant, clockwise degrees: 351 is 9 degrees up to the right.
constexpr int kLabelTilt = 351;

} // namespace

CCupLeagueModeMenu::CCupLeagueModeMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_Drag(kColumnDrag)
{
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = 1;
    m_nItemCount = kCups;
    m_nTitleText = kModeCupTitle;
}

int CCupLeagueModeMenu::TeamQuantity(int kind) { return kind >= 0 && kind < 15 ? nTeamQuantity[kind] : 0; }
int CCupLeagueModeMenu::TotalGames(int kind) { return kind >= 0 && kind < 15 ? nTotalGames[kind] : 0; }

void CCupLeagueModeMenu::OnEnter()
{
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nPageIndex = 0;
    m_Drag.Reset();
    m_bDragMoved = false;
    const int mode = m_pFactory->GetFactoryMode();
    if (mode == FACTORY_MODE_LEAGUES) {
        m_nLeagueMode = 1;
        m_nItemCount = kLeagues;
        m_nTextBase = 6;
        m_nTitleText = kModeLeagueTitle;
    } else if (mode == FACTORY_MODE_CUPS) {
        m_nLeagueMode = 0;
        m_nItemCount = kCups;
        m_nTextBase = 0;
        m_nTitleText = kModeCupTitle;
    }
    for (int i = 0; i < 9; ++i)
        m_aNameTexts[i] = nModeTextIDs[m_nTextBase + i];
    m_nZoom = 4;
    m_nCurrentItem = 0;
}

void CCupLeagueModeMenu::OnItemMoveUp()
{
    m_nCurrentItem = Wrap(m_nCurrentItem - 1);
    m_nZoom = 4;
}

void CCupLeagueModeMenu::OnItemMoveDown()
{
    m_nCurrentItem = Wrap(m_nCurrentItem + 1);
    m_nZoom = 4;
}

void CCupLeagueModeMenu::OnItemMoveLeft() { m_nCurrentItem = Wrap(m_nCurrentItem - 1); }
void CCupLeagueModeMenu::OnItemMoveRight() { m_nCurrentItem = Wrap(m_nCurrentItem + 1); }

void CCupLeagueModeMenu::OnItemPageUp()
{
    m_nPageIndex = Wrap(m_nPageIndex + 1);
    m_nCurrentItem = m_nPageIndex;
    m_nZoom = 4;
    PlaySound(kSfxPage);
}

void CCupLeagueModeMenu::OnItemPageDown()
{
    m_nPageIndex = Wrap(m_nPageIndex - 1);
    m_nCurrentItem = m_nPageIndex;
    m_nZoom = 4;
    PlaySound(kSfxPage);
}

bool CCupLeagueModeMenu::InColumn(int x, int y) const
{
    const MenuLayoutEntry* top = GetLayout("up");
    const MenuLayoutEntry* bottom = GetLayout("down");
    if (!top || !bottom)
        return false;
    return x >= top->x && x < top->x + top->w && y >= top->y && y < bottom->y + bottom->h;
}

void CCupLeagueModeMenu::UpdateTouchpad()
{
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // The release of a drag is not a tap on the badge under the finger.
    if (touchpad && touchpad->IsUp() && m_Drag.IsDragging() && m_bDragMoved)
        m_nTouchHighlight = 0;
    else
        CMenu::UpdateTouchpad();
    if (!touchpad)
        return;
    const _TouchPoint p = touchpad->GetPosition();
    if (touchpad->IsPressed() && !m_Drag.IsDragging()) {
        if (!InColumn(p.x, p.y))
            return;
        m_Drag.Press(p.y);
        m_bDragMoved = false;
    } else if (m_Drag.IsDragging() && touchpad->IsPressed()) {
        if (!touchpad->IsMoving())
            return;
        const int travel = m_Drag.Travel(p.y);
        if (travel > kDragSlop || travel < -kDragSlop)
            m_bDragMoved = true;
        if (!InColumn(p.x, p.y)) {
            m_Drag.CountMove();
            return;
        }
        Step(m_Drag.Move(p.y));
    } else if (m_Drag.IsDragging()) {
        m_Drag.Release(p.y);
    }
}

void CCupLeagueModeMenu::Step(int steps)
{
    // Up the column (the finger moved up) brings the next badge.
    for (; steps < 0; ++steps)
        OnItemPageUp();
    for (; steps > 0; --steps)
        OnItemPageDown();
}

void CCupLeagueModeMenu::Update()
{
    CMenu::Update();
    Step(m_Drag.Tick());
}

void CCupLeagueModeMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_nCurrentItem < 0 || m_nCurrentItem >= m_nItemCount)
        return;
    if (CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr)
        t->EnterTournament(CL_TYPE(KindOf(m_nCurrentItem)));
    m_pFactory->ChangeMenu(MENU_LOAD_ARCHIVE, 0, 0);
}

void CCupLeagueModeMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr)
        t->ExitTournament();
    m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
}

void CCupLeagueModeMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    CMenu::DrawTitle(g, m_nTitleText);
    const int s = m_nCurrentItem < 0 ? 0 : m_nCurrentItem;

    // The column: the neighbours small and dim, the choice large in the middle; a finger or a
    // flick shifts it (a full step is a row's pitch).
    const char* areas[3] = {"up", "choice", "down"};
    const MenuLayoutEntry* top = GetLayout("up");
    const MenuLayoutEntry* bottom = GetLayout("down");
    if (top && bottom)
        g->SetClip(top->x, top->y, top->w, bottom->y + bottom->h - top->y);
    for (int j = 0; j < 3; ++j) {
        const int area = FindArea(areas[j]);
        const MenuLayoutEntry* found = GetAreaLayout(area);
        if (!found)
            continue;
        MenuLayoutEntry shifted = *found;
        shifted.y += m_Drag.Offset() * 4 / 5;
        const MenuLayoutEntry* e = &shifted;
        const int kind = KindOf(Wrap(s + j - 1));
        const bool touched = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
        Row(g, e->x, e->y, e->w, e->h, j == 1 || touched);
        const int bh = j == 1 ? e->h - 12 : e->h - 8;
        const int bw = j == 1 ? 76 : 52;
        CupLeagueDraw::Emblem(g, Font(j == 1 ? FONT_LABEL : FONT_SMALL), kind, e->x + 8, e->y + (e->h - bh) / 2, bw, bh,
                              j == 1);
        // A neighbour's name ends short of its arrow.
        const int labelX = e->x + bw + 16;
        const int labelEnd = j == 1 ? e->x + e->w - 6 : e->x + e->w - kArrowX - kArrowHalfW - kArrowGap;
        FitLabel(g, Font(j == 1 ? FONT_BODY : FONT_SMALL), Font(FONT_SMALL),
                 StringInGame::GetText(m_aNameTexts[Wrap(s + j - 1)]), labelX, e->y + e->h / 2, labelEnd - labelX, false,
                 j == 1 ? kText : kTextSecondary);
        // Arrows on the neighbours say which way the column turns.
        if (j != 1) {
            g->SetARGBColor(kTeal);
            const int ax = e->x + e->w - kArrowX, ay = e->y + e->h / 2;
            if (j == 0)
                g->FillTriangle(ax - kArrowHalfW, ay + 4, ax + kArrowHalfW, ay + 4, ax, ay - 4);
            else
                g->FillTriangle(ax - kArrowHalfW, ay - 4, ax + kArrowHalfW, ay - 4, ax, ay + 4);
            g->SetARGBColor(0xFFFFFFFF);
        }
    }
    g->ResetClip();

    // The name of the choice, large, growing in when it changes.
    const int kind = KindOf(s);
    if (const MenuLayoutEntry* e = GetLayout("name")) {
        Panel(g, *e);
        g->SetARGBColor(kTeal);
        g->FillRect(e->x + 1, e->y + 1, e->w - 2, 3);
        const int zoom = m_nZoom > 0 ? m_nZoom-- : 0;
        // The name rises to the right, as a label stuck on at a slant.
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2 + 2;
        g->BeginRotate(kLabelTilt, cx, cy);
        FitLabel(g, Font(zoom > 1 ? FONT_BUTTON : FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(m_aNameTexts[s]), cx,
                 cy, e->w - 24, true, kText);
        g->EndRotate();
    }

    char buf[96];
    const char* boxes[2] = {"teams", "matches"};
    for (int b = 0; b < 2; ++b) {
        const MenuLayoutEntry* e = GetLayout(boxes[b]);
        if (!e)
            continue;
        Panel(g, *e);
        Text(g, Font(FONT_SMALL), b == 0 ? kTeamsLabel : kMatchesLabel, e->x + 10, e->y + 8,
             CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
        if (b == 0)
            std::snprintf(buf, sizeof buf, "%d %s", TeamQuantity(kind), StringInGame::GetText(kTeamsWord));
        else if (m_nLeagueMode)
            std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(kLeagueMatchesLabel), TotalGames(kind));
        else
            std::snprintf(buf, sizeof buf, "%d %s", TotalGames(kind), StringInGame::GetText(kCupMatchesWord));
        FitLabel(g, Font(FONT_LABEL), Font(FONT_BODY), buf, e->x + 10, e->y + e->h - 18, e->w - 20, false, kText);
    }
}
