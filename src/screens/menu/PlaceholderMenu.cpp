/*
 * Serves as a bare screen for whichever menu id it is built with: the id picks a row in a static
 * table, and the row supplies the title. Entering the screen records which menu the player came
 * from, and going back uses that record, unless a match is in progress underneath, where back
 * either reopens the pause menu or sets the match running again. The table lookups are static, so
 * the class name or title of an id can be asked for without an instance. Pressing an item or
 * confirming does nothing here, which leaves back as the way out.
 */
#include "screens/menu/PlaceholderMenu.h"

#include "screens/ScreensApp.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "engine/MenuStyle.h"

namespace {

// The class of every menu id (the factory's id table), and the title a placeholder shows: a text
// of the flow that leads there where one exists, else the screen's English name.
struct MenuName {
    // Null marks an id that has no class, such as row 41.
    const char* className = nullptr;
    // -1 means no text. Zero counts as a real text id in DrawTitle, so a row without a text has to
    // say -1.
    int title = 0;
    // Shown when the row has no text id, or when that text is empty in the loaded language.
    const char* name = nullptr;
};

// The position in the list is the menu id, so CPauseMenu sits at index 1 and CPenaltyMenu at index
// 34. An id without a screen keeps a null row, because removing it would shift the ones after it
// onto the wrong ids.
const MenuName kMenuNames[CMenuFactory::kMenuCount] = {
    {"CNewMainMenu", 1603, "Main menu"},
    {"CPauseMenu", -1, "Pause"},
    {"CStripSelectionMenu", -1, "Kits"},
    {"CSettingMenu", -1, "Match settings"},
    {"CTeamSelectionMenu", 137, "Team selection"},
    {"CStartMatchMenu", -1, "Start match"},
    {"CStrategyMenu", -1, "Strategy"},
    {"CFormationMenu", -1, "Formation"},
    {"CSelectKickPlayerMenu", -1, "Set-piece takers"},
    {"CStrategyTuningMenu", -1, "Strategy tuning"},
    {"CStrategyTacticsMenu", -1, "Tactics"},
    {"CGameModeMenu", 1593, "Game modes"},
    {"CCupLeagueModeMenu", 1593, "Cups and leagues"},
    {"CLoadArchiveMenu", 1594, "New or load"},
    {"CLoadConfirmMenu", 1594, "Overwrite"},
    {"CMatchSettingsMenu", -1, "Match settings"},
    {"CCupTeamSelectionMenu", -1, "Choose a team"},
    {"CManualGroupMenu", -1, "Groups"},
    {"CNextMatchMenu", -1, "Next match"},
    {"CCupLeagueMainMenu", -1, "Competition"},
    {"CDebugMenu", -1, "Debug"},
    {"CCheatMenu", -1, "Cheats"},
    {"CTrainingMenu", 143, "Training"},
    {"COptionsMenu", 1599, "Options"},
    {"CTrophiesMenu", 78, "Trophies"},
    {"CStatisticsMenu", -1, "Statistics"},
    {"CTrophyDisplayMenu", 78, "Trophy"},
    {"CEndMatchMenu", -1, "Full time"},
    {"CControlMenu", -1, "Controls"},
    {"CTopTenMenu", -1, "Top ten"},
    {"CTeamTreeMenu", -1, "Knock-out tree"},
    {"CGameOverMenu", -1, "Game over"},
    {"CAboutMenu", 1596, "About"},
    {"CExitMenu", -1, "Exit"},
    {"CPenaltyMenu", 180, "Penalty shoot-out"},
    {"CGVLeagueMainMenu", 1162, "Online league"},
    {"CGVLeagueCalendarMenu", 1162, "Online league calendar"},
    {"CGVLeagueRankingMenu", 1162, "Online league ranking"},
    {"CGVLeagueStateMenu", 1162, "Online league status"},
    {"CSoundMenu", -1, "Sound"},
    {"CLanguageMenu", 165, "Language"},
    {nullptr, -1, nullptr},
    {"CGVRuleMenu", 1162, "Online league rules"},
    {"CSubmitConfirmMenu", -1, "Submit"},
    {"CMPGroupListMenu", 142, "Multiplayer groups"},
    {"CMPPlayerListMenu", 142, "Players"},
    {"CMPErrorMenu", 142, "Connection lost"},
    {"CMPTeamSelectionMenu", 142, "Choose teams"},
    {"CAllMatchResultMenu", -1, "Results"},
    {"CRematchMenu", -1, "Rematch"},
    {"CMPMenu", 142, "Multiplayer"},
    {"CMPLoginMenu", 142, "Log in"},
    {"CMPZoneModeMenu", 142, "Zone"},
    {"CMPRankListMenu", 142, "Ranking"},
    {"CMPRoomListMenu", 142, "Rooms"},
    {"CMPRoomMenu", 142, "Room"},
    {"CMPIPAddrMenu", 142, "Address"},
    {"CMPOnlineMainMenu", 142, "Online"},
    {"CMPMatchHistoryMenu", 142, "Match history"},
    {"CMPNewCreateMatchMenu", 142, "New match"},
    {"CMPSearchConditionMenu", 142, "Search"},
    {"CMPPlayerProfileMenu", 142, "Profile"},
    {"CMPQuickModeMenu", 142, "Quick match"},
    {"CMPFriendlyMatchMenu", 142, "Friendly"},
    {"CMPCreateMatchMenu", 142, "Create match"},
    {"CMPRegisterMenu", 142, "Register"},
    {"CMPChatConfigMenu", 142, "Chat"},
    {"CMPFriendListMenu", 142, "Friends"},
    {"CTransferEditorMenu", 1390, "Transfers"},
    {"CTransferPlayerSelectionMenu", 1390, "Choose a player"},
    {"CTransferLineupMenu", 1390, "Line-up"},
    {"CTransferStrategyMenu", 1390, "Strategy"},
    {"CTransferStrategyTuningMenu", 1390, "Strategy tuning"},
    {"CTransferRenPlayerMenu", 1390, "Rename player"},
    {"CTransferTransMenu", 1390, "Transfer"},
    {"CTransferEmptyTeamMenu", 1390, "Empty team"},
    {"CTransferResetMenu", 1390, "Reset"},
    {"CTransferRenIllegalPopupMenu", 1390, "Name"},
    {"CMasterLeagueMyTeamInfoMenu", 1454, "My team"},
    {"CMasterLeagueMenu", 1454, "Manager career"},
    {nullptr, -1, nullptr},
    {"CMasterLeagueCalendarMenu", 1454, "Calendar"},
    {"CMasterLeagueTeamRankMenu", 1454, "Table"},
    {"CMasterLeagueReleaseMenu", 1454, "Release"},
    {"CMasterLeagueRulesMenu", 1454, "Rules"},
    {nullptr, -1, nullptr},
    {"CBecomeLegendRulesMenu", 1453, "Rules"},
    {"CBecomeLegendRegisterMenu", 1453, "Your name"},
    {"CBecomeLegendIllegalPopupMenu", 1453, "Name"},
    {"CBALPlayerStyleMenu", 1453, "Player style"},
    {"CBALShowPlayerMenu", 1453, "Your player"},
    {"CBALLeagueSelectionMenu", 1453, "League"},
    {"CBALOfferSelectionMenu", 1453, "Offers"},
    {"CBecomeLegendMenu", 1453, "Player career"},
    {"CBALPlayerGrowthMenu", 1453, "Growth"},
    {"CBaLTransferPopupMenu", 1453, "Transfer"},
    {"CBaLTransferResultMenu", 1453, "Transfer"},
    {"CBaLTransferInfoMenu", 1453, "Transfers"},
    {"CBaLMyTeamInfoPlayerMenu", 1453, "My team"},
    {"CBaLGrowthPopupMenu", 1453, "Growth"},
    {"CMasterLeagueTeamValueMenu", 1454, "Team value"},
    {"CMasterLeagueTransferInfoMenu", 1454, "Transfers"},
    {"CMasterLeagueTransResultMenu", 1454, "Transfer"},
    {"CBaLViewOfferMenu", 1453, "Offer"},
    {"CSelectReplayMenu", 171, "Replays"},
    {"CUploadReplayMenu", 171, "Upload"},
    {"CSelectStadiumMenu", -1, "Stadium"},
    {"CConfirmMenu", -1, "Confirm"},
    {"CRSSFeedMenu", -1, "News"},
    {"CEditorMenu", 1390, "Editor"},
    {"CEditorTeamMenu", 1390, "Teams"},
    {"CEditorPlayerMenu", 1390, "Players"},
    {"CEditorTeamEditMenu", 1390, "Edit team"},
    {"CSeasonResultMenu", -1, "Season"},
    {"CMasterLeagueTeamInfoMenu", 1454, "Team"},
    {"CEditorDBCheckingMenu", 1390, "Update"},
    {"CEditorDBUpdatingMenu", 1390, "Update"},
    {"CFinalSeasonResultMenu", -1, "Season"},
    {"CMLCheatMenu", -1, "Cheats"},
    {"CUpDownGradeMenu", 1454, "Promotion"},
    {"CGameResultsMenu", -1, "Results"},
    {"CGameSeasonResultsMenu", -1, "Season"},
    {"CSetReplayRankingMenu", 171, "Rate"},
    {"CCupLeagueSettingsMenu", -1, "Competition settings"},
    {"CMusicBoxMenu", -1, "Music"},
    {"CBaLNationalityMenu", 1453, "Nationality"},
    {"CLoadingMenu", 1707, "Tips"},
    {"CBaLIndividualStatisticMenu", 1453, "Statistics"},
};

} // namespace

// The return id starts as the main menu, so GoBack has a target even before the first OnEnter.
CPlaceholderMenu::CPlaceholderMenu(CMenuFactory* factory, int id)
    : CMenu(factory)
    , m_nReturnId(MENU_MAIN)
{
    m_nMenuId = id;
    // No next button, since GoNext does nothing on this screen.
    m_bNextShown = false;
    m_bBackShown = true;
}

// Gives null both for an id outside the table and for a gap row, so callers must check the result.
const char* CPlaceholderMenu::GetClassName(int id)
{
    return id >= 0 && id < CMenuFactory::kMenuCount ? kMenuNames[id].className : nullptr;
}

// An id outside the table gives -1, the same value as a row without a text, so callers need one
// test for both.
int CPlaceholderMenu::GetTitleText(int id)
{
    return id >= 0 && id < CMenuFactory::kMenuCount ? kMenuNames[id].title : -1;
}

const char* CPlaceholderMenu::GetTitleName(int id)
{
    return id >= 0 && id < CMenuFactory::kMenuCount ? kMenuNames[id].name : nullptr;
}

// Works out where GoBack will lead, from the menu shown before this one.
void CPlaceholderMenu::OnEnter()
{
    const int prev = m_pFactory ? m_pFactory->GetPreMenuID() : MENU_MAIN;
    // Arriving from the news screen leaves the return id alone, so back still leads where it did
    // before the news was opened. A previous id equal to this screen's own would make back reopen
    // the same screen, and one with no menu object could not be shown, so both fall back to the
    // main menu.
    if (prev != MENU_RSS_FEED)
        m_nReturnId = prev == m_nMenuId || !m_pFactory->GetMenu(prev) ? MENU_MAIN : prev;
}

// Three cases, tried in order. The pause menu case must come before the general match case, whose
// condition also holds for it and would resume play instead.
void CPlaceholderMenu::GoBack()
{
    // A screen the pause menu opened leads back to it; over a paused match otherwise back
    // resumes it.
    if (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH && m_pFactory && m_nReturnId == MENU_PAUSE) {
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    // Resuming takes two steps: the game state goes back to running and the AI manager's pause is
    // lifted. No menu change is requested on this path.
    if (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH) {
        if (CGameState* state = m_pGame->GetCurrenState())
            state->SetState(CGameState::STATE_RUNNING);
        if (CAIManager* ai = m_pGame->GetAIManager())
            ai->SetPaused(0, 0);
        return;
    }
    // Outside a match, back simply opens the recorded menu.
    if (m_pFactory)
        m_pFactory->ChangeMenu(m_nReturnId, 0, 0);
}

// Prefers the translated text and falls back to the English name.
void CPlaceholderMenu::DrawTitle(CGraphics* g)
{
    const int text = GetTitleText(m_nMenuId);
    // The id is tested first, so -1 is not looked up. An id whose string is empty is treated like
    // a missing one, or the title bar would stay blank.
    if (text >= 0 && *StringInGame::GetText(text))
        CMenu::DrawTitle(g, text);
    else
        CMenu::DrawTitle(g, GetTitleName(m_nMenuId));
}

// There are no items to list, in keeping with the empty OnItemPressed and GoNext.
void CPlaceholderMenu::DrawItems(CGraphics*) {}
