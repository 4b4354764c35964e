/*
 * Draws a team's eleven on a small pitch and loads formations into that team. SelectFormation
 * writes the formation into the team itself and Paint reads the spots back from its players, so
 * nothing is cached here but the team, the formation number and a frame counter. Without a team
 * Paint draws nothing; a caller either sets one or lets SelectFormation take one from the match.
 */
#include "screens/menu/FormationPreview.h"

#include "screens/ScreensApp.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "match/AIManager.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuShapes.h"
#include "screens/menu/StrategyMenus.h"

#include <algorithm>

CFormationPreview::CFormationPreview(CMenuFactory* factory)
    : m_pFactory(factory)
    , m_pTeam(nullptr)
    , m_nFormation(-1)
    , m_nCounter(0)
{
}

int CFormationPreview::SelectFormation(int n)
{
    // A team taken here stays until SetControlTeam replaces it; a later change of mode or fixture
    // doesn't choose again.
    if (!m_pTeam) {
        IGameApp* game = m_pFactory ? m_pFactory->GetGame() : nullptr;
        CAIManager* ai = game ? game->GetAIManager() : nullptr;
        if (!ai)
            return -1;
        const int mode = m_pFactory->GetFactoryMode();
        CTournament* t = CTournament::GetTournament();
        IMatchRuler* ruler = CTournament::GetCurTournament();
        const bool offer = mode >= FACTORY_MODE_BAL_OFFER_1 && mode <= FACTORY_MODE_BAL_OFFER_3;
        const bool away = !offer && t && t->IsInTournament() && ruler && !ruler->IsHomeTeam();
        m_pTeam = ai->GetTeamManager()->GetTeam(away ? 1 : 0);
    }
    // Wraps in both directions, since % keeps the sign in C++: with 24 formations, -1 becomes 23
    // and 24 becomes 0.
    n = ((n % StrategyPages::kFormations) + StrategyPages::kFormations) % StrategyPages::kFormations;
    m_pTeam->LoadFormationInfo(n);
    m_nFormation = n;
    return n;
}

void CFormationPreview::ConvFormationPos(int column, int row, int x, int y, int w, int h, int* px, int* py)
{
    // Spots outside the grid are held at its edge. In a box 176 wide, column 0 gives 8 + 16 * 160
    // / 32 = 88, the middle.
    const int cx = std::clamp(column + 16, 0, 32), cy = std::clamp(row + 10, 0, 20);
    *px = x + 8 + cx * (w - 16) / 32;
    *py = y + 8 + cy * (h - 16) / 20;
}

void CFormationPreview::Paint(CGraphics* g, int x, int y, int w, int h, int marked, bool plain, int attackDegree)
{
    if (!g || !m_pTeam)
        return;
    StrategyPages::DrawPitch(g, x, y, w, h);
    if (plain) {
        // How far up the pitch the side pushes.
        const int lineX = x + 10 + (w - 20) * std::clamp(attackDegree, 0, 100) / 100;
        g->SetARGBColor(0xB01FB5A3);
        g->FillRect(lineX - 1, y + 6, 3, h - 12);
    }
    const int r = std::max(4, h / 18);
    // i is a line-up position, while the sent-off marks go by squad member, hence MemberAt.
    for (int i = 0; i < 11; ++i) {
        // The line-up leaves out a player sent off: his place is empty until the match ends.
        if (!plain && m_pTeam->m_bSentOff[m_pTeam->MemberAt(i)])
            continue;
        const CPlayer* p = m_pTeam->GetPlayer(i);
        int column = p->m_BaseSpot.column, row = p->m_BaseSpot.row;
        // The goalkeeper, position 0, keeps his formation spot without tuning offsets.
        if (!plain && i > 0) {
            column += p->m_iTuneOffset[0];
            row += p->m_iTuneOffset[1];
        }
        int px = 0, py = 0;
        ConvFormationPos(column, row, x, y, w, h, &px, &py);
        if (i == marked) {
            // The marked player's ring pulses.
            g->SetARGBColor(0xFFFFFFFF);
            // The radius grows a pixel every four paints and starts again after twelve.
            MenuShapes::Ring(g, px, py, r + 3 + (m_nCounter / 4) % 3, 2);
        }
        g->SetARGBColor(0xFF0B1A33);
        MenuShapes::FillDisc(g, px, py, r + 1);
        g->SetARGBColor(StrategyPages::RoleColour(i == 0 ? 0 : p->m_iFormationRole));
        MenuShapes::FillDisc(g, px, py, r);
    }
    g->SetARGBColor(0xFFFFFFFF);
    ++m_nCounter;
}
