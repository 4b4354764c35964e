#include "screens/menu/RematchMenu.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/PeriodBreak.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/TrophyDisplayMenu.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_REMATCH, CRematchMenu);

namespace {

constexpr int kTextRematchTitle = 1447;
constexpr int kTextPlayAgain = 186;
constexpr int kTextRematch = 1211;
constexpr int kTextMainMenu = 185;
const char* const kRematchItemArea[2] = {"again", "menu"};

} // namespace

CRematchMenu::CRematchMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
    m_nItemCount = 2;
}

void CRematchMenu::OnEnter()
{
    m_bWaiting = false;
    m_bRestartAsked = false;
    m_nFrames = 0;
    m_nCurrentItem = -1;
    m_nItemCount = 2;
    m_bBackShown = true;
    m_bTickerShown = false;
    m_nTouchVariant = 0;
    StartSessionCountDown(255);
}

void CRematchMenu::GoNext()
{
    if (m_bWaiting)
        return;
    if (m_nCurrentItem == 1) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_REMATCH_QUIT);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
    } else if (m_nCurrentItem == 0) {
        if (!m_pMPManager)
            m_pGame->SetGameState(CGameState::GS_MATCH);
        else
            m_bWaiting = true;
    }
}

void CRematchMenu::GoBack()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    if (m_pMPManager && m_pMPManager->GetNetworkMode() == NETWORK_RELAY)
        if (CAIManager* ai = m_pGame->GetAIManager())
            ClearCardAndInjuryInfo(ai->GetDevice());
    // After a match against another device the session ends with it: the other player is told
    // that this one left (not that the connection was lost), and this one goes back to where he
    // came from.
    const int next = MPSession::Leave(m_pGame, Lobby(), MENU_MAIN);
    m_pMPManager = nullptr;
    LeaveToMenus(next);
}

void CRematchMenu::LeaveToMenus(int menu)
{
    // After a match against another device the achievements it earned are announced on the way
    // out (its statistics screen left them for here).
    if (!CTrophyDisplayMenu::AnnounceBefore(m_pGame, menu)) {
        m_pGame->SetGameState(CGameState::GS_MENU);
        m_pFactory->ChangeMenu(menu, 0, 0);
    }
}

void CRematchMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager)
        return;
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_RESULT)) {
        auto* result = static_cast<CMPM3State_Result*>(m_pMPManager->GetCurMPState());
        if (m_bWaiting)
            result->SetOwnVoteB(1);
        // Both want to play again: the result state restarts once, however often it is asked
        // until the game leaves it.
        if (m_pMPManager->IsHost())
            result->RestartWhenBothVoted();
    } else if (m_bWaiting && !m_bRestartAsked && m_pMPManager->GetNetworkMode() == NETWORK_RELAY &&
               m_pMPManager->IsCurrentMPState(MPM3_STATE_SELECTTEAM)) {
        // The relay has moved on to the team screen: the game is asked once to follow.
        m_bRestartAsked = true;
        m_pMPManager->OnMsg_RestartMatch();
    }
}

void CRematchMenu::DrawBG(CGraphics* g)
{
    using namespace MenuStyle;
    // The match scene is not drawn under this screen: it has the menus' own background.
    if (m_nFrames < kFadeFrames)
        ++m_nFrames;
    CMenu::DrawBG(g);
    if (const MenuLayoutEntry* panel = GetLayout("panel"))
        Panel(g, *panel);
    g->SetARGBColor(0xFFFFFFFF);
}

void CRematchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextRematchTitle); }

void CRematchMenu::FollowSession() { UpdateDataFromMPManager(); }

void CRematchMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_bWaiting) {
        DrawWaiting(g, true);
        return;
    }
    // The final score under the title.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    const MenuLayoutEntry* score = GetLayout("score");
    if (ai && ai->GetTeamManager() && score) {
        CTeamManager* tm = ai->GetTeamManager();
        const int cy = score->y + score->h / 2;
        // Each side's flag with its short name under it, the score between them.
        for (int side = 0; side < 2; ++side) {
            const CTeam& t = tm->m_Team[side];
            const int fx = side == 0 ? score->x + 16 : score->x + score->w - 16 - CMenuFactory::kFlagW;
            m_pFactory->DrawFlag(g, t.m_iTeamID, fx, score->y + 2);
            Text(g, Font(FONT_SMALL), CDataBase::GetTeamAbbrName(t.m_iTeamID), fx + CMenuFactory::kFlagW / 2,
                 score->y + CMenuFactory::kFlagH + 12, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", tm->m_Team[0].m_iGoals);
        Text(g, Font(FONT_TITLE), text, score->x + score->w / 2 - 30, cy, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        Text(g, Font(FONT_TITLE), MenuText::kScoreSeparator, score->x + score->w / 2, cy, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        std::snprintf(text, sizeof text, "%d", tm->m_Team[1].m_iGoals);
        Text(g, Font(FONT_TITLE), text, score->x + score->w / 2 + 30, cy, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    }
    const int labels[2] = {m_pMPManager ? kTextRematch : kTextPlayAgain, kTextMainMenu};
    for (int i = 0; i < 2; ++i)
        DrawItemButton(g, kRematchItemArea[i], i, labels[i], i == 0 ? kGreen : 0);
}
