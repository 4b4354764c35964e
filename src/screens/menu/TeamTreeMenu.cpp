/*
 * Lays out and draws a knock-out bracket from the teams and win flags that the tournament's ruler
 * supplies. OnEnter picks the ruler, copies its data and works out an x position for every node of
 * every level. DrawItems only reads that state, subtracting the scroll offset as it draws, so
 * OnEnter has to run again before a changed bracket shows. Touch and key input alter nothing but
 * the offset, through SetScrollX, and GoNext picks the hub from the tournament kind.
 */
#include "screens/menu/TeamTreeMenu.h"

#include "screens/ScreensApp.h"
#include "competition/ComposeMatchRuler.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"

#include <utility>
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

GV_MENU_SCREEN(MENU_TEAM_TREE, CTeamTreeMenu);

namespace {

constexpr int kTreeTitle = 1846, kCareerCupTitle = 1848;
// Indexed by m_nEmblemFrame, so DrawItems checks for 0..5 before reading it.
const int nTreeTextIDs[6] = {47, 48, 49, 50, 51, 52};
// The bracket's geometry: team i at x 74 + 48 i; level L's line at y 190 - 20 L.
constexpr int kFirstX = 74, kStepX = 48, kBaseY = 190, kLevelH = 20, kFlagY = 204;
constexpr uint32_t kWonColour = MenuStyle::kGold;
constexpr uint32_t kOpenColour = 0xFF7F93B3;

} // namespace

CTeamTreeMenu::CTeamTreeMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nTitleText = 103;
    m_bNextShown = true;
    m_bBackShown = false;
}

// The limits bring the last team to about where the eighth stands unscrolled, x 410: with 16 teams
// 74 + 48 * 15 - 382 = 412, with 32 teams 74 + 48 * 31 - 1156 = 406. They must be reworked if
// kFirstX or kStepX changes.
int CTeamTreeMenu::GetMaxScroll() const
{
    const size_t n = m_aTeams.size();
    return n >= 32 ? 1156 : n >= 16 ? 382 : 0;
}

void CTeamTreeMenu::SetScrollX(int x)
{
    const int max = GetMaxScroll();
    m_nScrollX = x < 0 ? 0 : x > max ? max : x;
}

void CTeamTreeMenu::OnEnter()
{
    m_bNextShown = true;
    m_bBackShown = false;
    m_nPressedButton = BUTTON_NONE;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    m_nTitleText = t && t->IsLeague() ? MenuText::kLeagueTitle : kTreeTitle;
    const int kind = t ? t->GetCurTourType() : -1;
    const int mode = m_pFactory->GetFactoryMode();
    IMatchRuler* source = t ? t->GetCurTournament() : nullptr;
    m_nEmblemFrame = kind;
    CComposeMatchRuler* career = (kind == CL_MANAGER_CAREER || kind == CL_PLAYER_CAREER) ? t->GetComposeRuler() : nullptr;
    // In a career the factory mode, not the tournament's current ruler, decides which cup is
    // shown. A mode that matches none leaves type at -1, so source becomes null and the bracket
    // stays empty.
    if (career) {
        int type = -1;
        if (kind == CL_MANAGER_CAREER)
            type = mode == FACTORY_MODE_ML_LEAGUE_CUP ? 1 : mode == FACTORY_MODE_ML_CHAMPIONS_CUP ? 2 : -1;
        else
            type = mode == FACTORY_MODE_BAL_CHAMPIONS_CUP ? 2
                   : mode == FACTORY_MODE_BAL_NATIONAL_CUP ? 4
                   : mode == FACTORY_MODE_BAL_LEAGUE_CUP   ? 1
                                                            : -1;
        m_nTitleText = type == 1 ? kTreeTitle : kCareerCupTitle;
        // Frame 22 lies outside both ranges tested in DrawItems, so a type 1 cup gets neither the
        // caption nor the badge.
        m_nEmblemFrame = type == 1 ? 22 : type == 4 ? 0 : 1;
        source = type >= 0 ? career->GetTypeRuler(CCalendar::MATCH_TYPE(type)) : nullptr;
    }
    m_aTeams.clear();
    m_aTreeFlags.clear();
    if (source) {
        m_aTeams = source->GetEliminationTeams();
        m_aTreeFlags = source->GetEliminationTree();
    }
    m_aTreeX.clear();
    std::vector<int> level;
    for (size_t i = 0; i < m_aTeams.size(); ++i)
        level.push_back(kFirstX + kStepX * int(i));
    // Without teams m_aTreeX stays empty, which DrawItems relies on to skip the lines and the
    // badge.
    if (!level.empty())
        m_aTreeX.push_back(level);
    // Each pass halves the level, placing a parent midway between its two children, until one node
    // is left. Eight teams start at 74, 122, 170 and so on; the next level is 98, 194, 290, 386,
    // then 146, 338, and the final is at 242.
    while (level.size() > 1) {
        std::vector<int> next;
        for (size_t k = 0; k + 1 < level.size(); k += 2)
            next.push_back((level[k] + level[k + 1]) / 2);
        m_aTreeX.push_back(next);
        level = next;
    }
    m_nScrollX = 0;
    ResetFocus();
}

void CTeamTreeMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    if (GetMaxScroll() == 0)
        return;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // Last minus current makes the bracket follow the finger: moving from x 200 to 190 adds 10 to
    // the scroll, shifting the drawing 10 px left.
    if (pad && pad->IsPressed() && !pad->IsClicked())
        SetScrollX(m_nScrollX + pad->GetLastPosition().x - pad->GetPosition().x);
}

bool CTeamTreeMenu::OnKeyHorizontal(int dx)
{
    // False reports the key as unused when the whole bracket already fits; otherwise one press
    // moves two teams, 96 px.
    if (GetMaxScroll() == 0)
        return false;
    SetScrollX(m_nScrollX + dx * 2 * kStepX);
    return true;
}

void CTeamTreeMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int kind = t ? t->GetCurTourType() : -1;
    m_pFactory->ChangeMenu(kind == CL_MANAGER_CAREER ? MENU_MASTER_LEAGUE
                           : kind == CL_PLAYER_CAREER ? MENU_BECOME_LEGEND
                                                      : MENU_CUP_LEAGUE_MAIN,
                           0, 0);
}

void CTeamTreeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitleText); }

// Handles horizontal and vertical lines only; the ends may come in either order, as a right-hand
// child runs back to a parent on its left.
void CTeamTreeMenu::DrawLine(CGraphics* g, int x0, int y0, int x1, int y1, uint32_t colour)
{
    // Two pixels in the colour with a one-pixel black edge each side.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    g->SetARGBColor(0xFF000000);
    if (y0 == y1)
        g->FillRect(x0 - 1, y0 - 1, x1 - x0 + 3, 4);
    else
        g->FillRect(x0 - 1, y0 - 1, 4, y1 - y0 + 3);
    g->SetARGBColor(colour);
    if (y0 == y1)
        g->FillRect(x0, y0, x1 - x0 + 1, 2);
    else
        g->FillRect(x0, y0, 2, y1 - y0 + 1);
}

void CTeamTreeMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("tree");
    if (!box)
        return;
    Panel(g, *box);
    if (m_nEmblemFrame >= 0 && m_nEmblemFrame <= 5)
        Text(g, Font(FONT_BODY), nTreeTextIDs[m_nEmblemFrame], box->x + 10, box->y + 8, CGraphics::LEFT | CGraphics::TOP,
             kTextSecondary);
    g->SetClip(box->x + 2, box->y + 2, box->w - 4, box->h - 4);
    // The lines, level by level from the first round up to the final.
    for (size_t L = 0; L < m_aTreeX.size(); ++L) {
        const int y = kBaseY - kLevelH * int(L);
        const std::vector<int>& xs = m_aTreeX[L];
        const bool last = L + 1 == m_aTreeX.size();
        for (size_t k = 0; k < xs.size(); ++k) {
            const int x = xs[k] - m_nScrollX;
            // The flags come from the ruler separately from the positions, so both indices are
            // checked and a missing entry counts as not won.
            const bool won = L < m_aTreeFlags.size() && k < m_aTreeFlags[L].size() && m_aTreeFlags[L][k];
            const uint32_t colour = won ? kWonColour : kOpenColour;
            // The final has no parent to join, so it gets just the stem down to the level below.
            if (last) {
                DrawLine(g, x, y, x, y + kLevelH, colour);
                continue;
            }
            // Nodes k and k + 1 of a pair share parent k / 2, for example 4 and 5 lead to 2. The
            // horizontal part ends at the parent's x, where the parent's own stem comes down to
            // meet it.
            const int px = m_aTreeX[L + 1][k / 2] - m_nScrollX;
            DrawLine(g, x, y, px, y, colour);
            DrawLine(g, x, y, x, y + kLevelH, colour);
        }
    }
    // The teams of the first knock-out round.
    for (size_t i = 0; i < m_aTeams.size(); ++i)
        CupLeagueDraw::SmallFlag(g, m_pFactory, m_aTeams[i], m_aTreeX[0][i] - m_nScrollX - 24, kFlagY);
    // The cup's badge over the final.
    if (!m_aTreeX.empty() && m_nEmblemFrame >= 0 && m_nEmblemFrame < 15) {
        const int top = kBaseY - kLevelH * int(m_aTreeX.size() - 1);
        // Over the final, but never beyond the panel's edges.
        int fx = m_aTreeX.back()[0] - m_nScrollX;
        fx = fx < box->x + 48 ? box->x + 48 : fx > box->x + box->w - 48 ? box->x + box->w - 48 : fx;
        // The badge takes the room between the panel's top and the final, at most 56 px high, and
        // is left out below 28. Its width is 4/3 of the height, hence the shift by 2/3 to centre
        // it on fx.
        const int h = top - box->y - 30 > 56 ? 56 : top - box->y - 30;
        if (h >= 28)
            CupLeagueDraw::Emblem(g, Font(FONT_SMALL), m_nEmblemFrame, fx - h * 2 / 3, top - h - 4, h * 4 / 3, h,
                                  !m_aTreeFlags.empty() && !m_aTreeFlags.back().empty() && m_aTreeFlags.back()[0]);
    }
    g->ResetClip();
    // Arrows tell that the bracket goes on beyond the edges.
    if (GetMaxScroll() > 0) {
        g->SetARGBColor(kTeal);
        const int cy = box->y + box->h / 2;
        if (m_nScrollX > 0)
            g->FillTriangle(box->x + 12, cy - 10, box->x + 12, cy + 10, box->x + 2, cy);
        if (m_nScrollX < GetMaxScroll())
            g->FillTriangle(box->x + box->w - 12, cy - 10, box->x + box->w - 12, cy + 10, box->x + box->w - 2, cy);
    }
    g->SetARGBColor(0xFFFFFFFF);
}
