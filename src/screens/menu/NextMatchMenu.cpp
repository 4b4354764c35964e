/*
 * Copies the team ids of the round's matches on entry and draws them as a list moved by a scroll
 * value. UpdateTouchpad changes that value, by the finger or by one a call; DrawItems turns it
 * into line positions and also starts the list over when it has run out. A group stage counts
 * whole lines in m_nFirstLine and keeps the rest in the scroll, while other rounds use one pixel
 * offset for the whole list.
 */
#include "screens/menu/NextMatchMenu.h"

#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_NEXT_MATCH, CNextMatchMenu);

namespace {

constexpr int kPanelTitle = 1792;
constexpr int kNextMatchLine = 36;
// The list's own scale: its top at 70, drawn while above 260.
constexpr int kListTop = 70, kListEnd = 260;

} // namespace

CNextMatchMenu::CNextMatchMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = true;
    m_bBackShown = true;
    m_nNextButtonKind = 1;
    SetMenuSFXFlag(32);
}

void CNextMatchMenu::OnEnter()
{
    m_nFirstLine = -5;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    m_pRuler = t ? t->GetCurTournament() : nullptr;
    // A knockout round of a grouped competition uses the plain list.
    m_bGrouped = m_pRuler && m_pRuler->IsGrouped() && !m_pRuler->IsElimination();
    // On the first draw of a grouped list -100 / 36 takes off 2 lines and the limit of -4 applies,
    // so the first group starts four lines down. The plain list puts its first match at 70 + 110 =
    // 180.
    m_nScroll = m_bGrouped ? -100 : -110;
    m_nMyTeam = m_pRuler ? m_pRuler->GetMyTeamId() : kNoTeam;
    // Match i is stored at 2i (home) and 2i + 1 (away). Drawing reads these copies and not the
    // ruler.
    m_aFixtures.clear();
    if (m_pRuler)
        for (const MatchResult& m : m_pRuler->GetCurRoundMatchResults()) {
            m_aFixtures.push_back(m.homeTeam);
            m_aFixtures.push_back(m.awayTeam);
        }
    m_bNextShown = true;
    m_bBackShown = true;
    m_nPressedButton = BUTTON_NONE;
    ResetFocus();
}

void CNextMatchMenu::OnExit()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    m_pRuler = nullptr;
}

void CNextMatchMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // A held finger stops the automatic movement. Dragging down by 10 pixels takes 10 off the
    // scroll, which moves the list down by 10.
    if (pad && pad->IsPressed()) {
        if (!pad->IsClicked())
            m_nScroll -= pad->GetPosition().y - pad->GetLastPosition().y;
    } else {
        ++m_nScroll;
    }
}

void CNextMatchMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
}

void CNextMatchMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
}

void CNextMatchMenu::DrawTitle(CGraphics* g)
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    CMenu::DrawTitle(g, t && t->IsLeague() ? MenuText::kLeagueTitle : MenuText::kCupTitle);
}

void CNextMatchMenu::DrawGroupListLine(CGraphics* g, int line, int y)
{
    using namespace MenuStyle;
    // A group has two matches and takes three lines, its heading first. Negative lines are the
    // blank lead-in.
    const int groups = FixtureCount() / 2;
    if (line < 0 || line >= 3 * groups)
        return;
    const MenuLayoutEntry* e = GetLayout("list");
    if (!e)
        return;
    const int group = line / 3;
    if (line % 3 == 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s %c", StringInGame::GetText(MenuText::kGroup), 'A' + group);
        g->SetARGBColor(kPanelBorder);
        g->FillRect(e->x + 4, y + 2, e->w - 8, kNextMatchLine - 6);
        Text(g, Font(FONT_BODY), buf, e->x + e->w / 2, y + kNextMatchLine / 2 - 1, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        return;
    }
    DrawMatchLine(g, 2 * group + line % 3 - 1, y);
}

void CNextMatchMenu::DrawMatchLine(CGraphics* g, int i, int y)
{
    const MenuLayoutEntry* e = GetLayout("list");
    if (!e || i < 0 || i >= FixtureCount())
        return;
    const MatchResult m(m_aFixtures[size_t(2 * i)], m_aFixtures[size_t(2 * i + 1)]);
    CupLeagueDraw::Fixture(g, m_pFactory, Font(MenuStyle::FONT_BODY), m, e->x + 4, y, e->w - 8, m_nMyTeam, false);
}

void CNextMatchMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* panel = GetLayout("panel");
    const MenuLayoutEntry* list = GetLayout("list");
    if (!panel || !list)
        return;
    Panel(g, *panel);
    Text(g, Font(FONT_BODY), kPanelTitle, panel->x + 12, panel->y + 8, CGraphics::LEFT | CGraphics::TOP, kTeal);
    // The list's own y maps onto the box: its top at the box's top.
    const int dy = list->y - kListTop;
    g->SetClip(list->x, list->y, list->w, list->h);
    if (m_bGrouped) {
        const int lines = 3 * (FixtureCount() / 2);
        // The loop needs no count: y grows by 36 a line until it reaches 260.
        for (int k = m_nFirstLine;; ++k) {
            const int y = kListTop + kNextMatchLine * (k - m_nFirstLine) - m_nScroll;
            if (y >= kListEnd)
                break;
            DrawGroupListLine(g, k, y + dy);
        }
        // Beyond one line of movement, whole lines pass to m_nFirstLine: 37 / 36 adds 1 and the
        // scroll restarts at 0. Past the last line the list begins again with its blank lead-in.
        if (m_nScroll > kNextMatchLine || m_nScroll < -kNextMatchLine) {
            m_nFirstLine += m_nScroll / kNextMatchLine;
            if (m_nFirstLine > lines)
                m_nFirstLine = -4;
            if (m_nFirstLine < -4)
                m_nFirstLine = -4;
            m_nScroll = 0;
        }
    } else {
        const int n = FixtureCount();
        // A list dragged too far down, or whose end has risen to 29, restarts with its first line
        // at 70 + 250 = 320. With 8 matches the end gets there at scroll 329: 288 - 329 + 70 = 29.
        if (kListTop - m_nScroll > 320 || kNextMatchLine * n - m_nScroll + kListTop <= 29)
            m_nScroll = -250;
        for (int i = 0; i < n; ++i) {
            const int y = kNextMatchLine * i - m_nScroll + kListTop;
            if (y > kListTop + list->h || y < kListTop - kNextMatchLine)
                continue;
            DrawMatchLine(g, i, y + dy);
        }
    }
    g->ResetClip();
}
