/*
 * Paints a black screen with one centred line of text and counts the frames drawn. OnEnter
 * restarts the counter and picks a player from the user's roster, DrawItems advances the counter,
 * and GoNext leaves for the hub that fits the type of the running competition.
 */
#include "menu/GameOverMenu.h"

#include "app/GameApp.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "menu/MenuFactory.h"
#include "menu/MenuIds.h"
#include "menu/MenuRegistry.h"
#include "menu/MenuStyle.h"

#include <vector>

GV_MENU_SCREEN(MENU_GAME_OVER, CGameOverMenu);

using namespace MenuStyle;

namespace {

constexpr int kConsolation = 992;
// The angry animation's length in frames until the pose takes over.
constexpr int kAngryFrames = 40;

} // namespace

CGameOverMenu::CGameOverMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nAnimFrame(0)
    , m_nShownPlayer(-1)
{
    m_bBackShown = false;
}

CGameOverMenu::~CGameOverMenu() {}

void CGameOverMenu::OnEnter()
{
    // Starting at -40, the counter reaches 0 on the fortieth DrawItems call.
    m_nAnimFrame = -kAngryFrames;
    m_nShownPlayer = -1;
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (t && t->IsInTournament() && ruler) {
        std::vector<uint16_t> roster;
        t->GetTeamPlayIDs(ruler->GetMyTeamId(), roster);
        // Index 10 needs a roster of at least 11; a shorter one leaves -1, which means no player.
        if (roster.size() > 10)
            m_nShownPlayer = roster[10];
    }
}

void CGameOverMenu::OnExit() {}

void CGameOverMenu::Update() { CMenu::Update(); }

void CGameOverMenu::GoNext()
{
    CTournament* t = CTournament::GetTournament();
    // Without a running competition there is no hub to choose, so the screen stays where it is.
    if (!t || !t->IsInTournament())
        return;
    switch (t->GetCurTourType()) {
    case CL_MANAGER_CAREER: m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0); break;
    case CL_PLAYER_CAREER: m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0); break;
    default: m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0); break;
    }
}

void CGameOverMenu::DrawBG(CGraphics* g)
{
    g->SetARGBColor(0xFF000000);
    g->FillRect(0, 0, kScreenW, kScreenH);
    g->SetARGBColor(0xFFFFFFFF);
}

void CGameOverMenu::DrawItems(CGraphics* g)
{
    Text(g, Font(FONT_BUTTON), kConsolation, kScreenW / 2 + 2, 236, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    ++m_nAnimFrame;
}
