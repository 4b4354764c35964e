/*
 * Shows an offering club's squad by lending it the state the line-up screen works on. OnEnter
 * turns the factory mode into an offer and the offer into a club, keeps the current line-up order
 * and the formation of side 0, and writes the club's values over them. OnExit puts both back, so a
 * visit has to end through it before they serve another screen. m_bBorrowed marks the time in
 * between.
 */
#include "screens/menu/BaLViewOfferMenu.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/MenuLayout.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>

GV_MENU_SCREEN(MENU_BAL_VIEW_OFFER, CBaLViewOfferMenu);

CBaLViewOfferMenu::CBaLViewOfferMenu(CMenuFactory* factory)
    : CFormationMenu(factory)
    , m_nOffer(-1)
    , m_aBorrowedOrder{}
    , m_nBorrowedFormation(0)
    , m_bBorrowed(false)
{
}

void CBaLViewOfferMenu::ClearPlayerFormationOffset()
{
    if (m_pFactory)
        m_pFactory->ClearPlayerFormationOffset();
}

void CBaLViewOfferMenu::OnEnter()
{
    SetupBackground();
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CBecomeLegend* career = CTournament::GetBecomeLegend();
    const int mode = m_pFactory->GetFactoryMode();
    const bool offer = mode >= FACTORY_MODE_BAL_OFFER_1 && mode <= FACTORY_MODE_BAL_OFFER_3;
    // The offer modes are consecutive, so the difference is the offer's index: the second offer's
    // mode gives 1.
    m_nOffer = offer ? mode - FACTORY_MODE_BAL_OFFER_1 : -1;
    int team = career && m_nOffer >= 0 ? career->GetFirstOfferTeam(m_nOffer) : -1;
    if (team < 0 || team >= kDBAllTeamCount) {
        GV_LOG_WARN("[CBaLViewOfferMenu] factory mode %d names no offered club; the first team is shown", mode);
        team = 0;
    }
    m_nTeamId = team;
    m_nSide = 0;
    m_nKit = 0;
    m_pTeam = nullptr;

    _TeamDataBase record{};
    CDataBase::LoadTeamInfo(team, &record);
    const int count = CDataBase::GetTeamPlayerCount(team);
    // A positive database count wins, otherwise the record's own count is used. The clamp keeps
    // the result between 1 and kSquad, so loops over the squad stay inside m_aPlayers.
    m_nSquadCount = std::clamp(count > 0 ? count : int(record.rosterCount), 1, int(kSquad));
    // The club's own roster order; the order the user set for his own matches comes back on leaving.
    int* order = Order();
    for (int j = 0; j < kSquad; ++j) {
        // On a second entry without OnExit the order already reads 0, 1, 2 and so on; keeping it
        // again would lose the user's own.
        if (!m_bBorrowed)
            m_aBorrowedOrder[j] = order[j];
        order[j] = j;
        m_aSavedLineup[j] = j;
        std::memset(static_cast<void*>(&m_aPlayers[j]), 0, sizeof m_aPlayers[j]);
        // Places past the squad keep their zeroed record. Teams below kDBTeamCount find their
        // members through a lookup; the others lie in blocks, so member j is record team *
        // kDBPlayersPerTeam + j.
        if (j < m_nSquadCount)
            CDataBase::LoadPlayerDataBase(team < kDBTeamCount ? CTeam::GetTeamMemberIndex(team, j)
                                                              : team * kDBPlayersPerTeam + j,
                                          &m_aPlayers[j]);
    }
    for (int& f : m_aPosFlags)
        f = 0;
    if (device) {
        if (!m_bBorrowed)
            m_nBorrowedFormation = device->m_NewMatchInfo.formation[0];
        device->m_NewMatchInfo.formation[0] = int16_t(record.formation);
        CTeamManager::GetPlyDetailPosFlagFromTeamFormation(m_aPosFlags, device->GetTeamFormationInfo(record.formation));
    }
    m_bBorrowed = true;
    ClearPlayerFormationOffset();
    m_pPanel->Enter(team, 0);

    ResetListView();
    // Only a look: nothing to confirm.
    m_bNextShown = false;
    m_bBackShown = true;
    RebuildPlayer();
}

void CBaLViewOfferMenu::OnExit()
{
    // Without a matching OnEnter nothing was kept, and copying back would overwrite the user's
    // order with zeros or an old copy.
    if (m_bBorrowed) {
        int* order = Order();
        for (int j = 0; j < kSquad; ++j)
            order[j] = m_aBorrowedOrder[j];
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        if (CDevice* device = ai ? ai->GetDevice() : nullptr)
            device->m_NewMatchInfo.formation[0] = int16_t(m_nBorrowedFormation);
        m_bBorrowed = false;
    }
    CFormationMenu::OnExit();
}

void CBaLViewOfferMenu::UpdateTouchpad()
{
    CFormationMenu::UpdateTouchpad();
    // A drag over the list would bring the line-up screen's next button back.
    m_bNextShown = false;
}

// Swallows the press, so the next button or key leads nowhere from here.
void CBaLViewOfferMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
}

void CBaLViewOfferMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // The offer screen keeps the three offers it drew.
    m_pFactory->m_bNewOffers = false;
    m_pFactory->ChangeMenu(MENU_BAL_OFFER_SELECTION, 0, 0);
}

void CBaLViewOfferMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CBaLViewOfferMenu::DrawItems(CGraphics* g)
{
    DrawPlayerList(g, 20, 40, true);
    if (const MenuLayoutEntry* chart = GetLayout("chart"))
        m_pPanel->DrawChart(g, chart->x, chart->y, chart->w, chart->h);
    if (const MenuLayoutEntry* pitch = GetLayout("pitch"))
        DrawMiniPitch(g, pitch->x, pitch->y, pitch->w, pitch->h);
    DrawPanel(g);
}
