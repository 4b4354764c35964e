// Where the application meets the online service and the multiplayer manager: setting up,
// showing and tearing down the online objects, handing over to the multiplayer menus, and
// turning the multiplayer manager's notices into game-state and menu changes.
#include "shell/Game.h"

#include "link/service/OnlineLanguage.h"
#include "link/service/OnlineUtility.h"
#include "screens/online/CVLive.h"
#include "screens/online/VLiveStateChat.h"
#include "screens/online/VLiveStateLogin.h"
#include "link/net/GameNetwork.h"
#include "link/service/OnlineState.h"
#include "engine/GLImage.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "shell/Global.h"
#include "platform/Log.h"

#include <cstring>
#include <string>

namespace {

// The user looks for an online match.
constexpr int kUserStateMatching = 3;
// A device that left while others play on: frames before the others are told.
constexpr int kChildDisconnectFrames = 300;

} // namespace

// ---- the online service -----------------------------------------------------------------------

void CGame::InitializeCorvaneLive()
{
    m_OnlineSession.OpenService();
    if (!m_pCVLive) {
        const int language = OnlineLanguageSlot(m_nLanguage);
        m_pCVLive = new CCVLive(m_OnlineSession, nullptr, nullptr, nullptr, language, nullptr, false);
        m_pCVLive->SetLoginMaker(m_pfnCVLiveFirstScreen);
        m_pCVLive->SetKeyboard(&m_keyboard);
        m_pCVLive->SetGameMenuSprites(
            [this](int slot) { return m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(slot, -1) : nullptr; });
        // The online screens' textures are drawn unfiltered.
        TEXTURE_LINEAR_FILTER = 0;
        m_pCVLive->Initialize();
        TEXTURE_LINEAR_FILTER = 1;
        // Screens without their fonts, pictures or texts would show the player nothing: the
        // service stays closed, and the multiplayer page says why.
        if (const char* pack = m_pCVLive->GetUnusablePack()) {
            GV_LOG_WARN("[CGame] the online service stays closed: %s is missing or damaged", pack);
            const std::string unusable = pack;
            UnInitializeCorvaneLive(0);
            m_bCVLiveShown = false;
            m_OnlineSession.SetUnusablePack(unusable);
            if (m_pMenuFactory && m_eCurrentStateId == CGameState::GS_MENU)
                m_pMenuFactory->ChangeMenu(MENU_MP, 0, 0);
        } else {
            m_OnlineSession.SetUnusablePack("");
        }
    }
}

void CGame::UnInitializeCorvaneLive(int keep)
{
    m_eCVLiveStatus = CVL_NONE;
    m_nCVLiveEntryKind = 0;
    if (m_pCVLive) {
        if (m_pMenuFactory && m_pMenuFactory->GetCurMenuID() == MENU_MP)
            m_pMenuFactory->PlayMusic(true);
        delete m_pCVLive;
        m_pCVLive = nullptr;
    }
    if (!keep)
        m_OnlineSession.CloseService();
    m_OnlineSession.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
}

void CGame::EnterCorvaneLiveActive()
{
    m_eCVLiveStatus = CVL_ACTIVE;
    m_bCVLiveShown = true;
    m_nCVLiveEntryKind = 1;
    InitializeCorvaneLive();
}

void CGame::EnterCorvaneLiveLogin()
{
    m_eCVLiveStatus = CVL_LOGIN;
    m_bCVLiveShown = true;
    m_nCVLiveEntryKind = 2;
    InitializeCorvaneLive();
}

void CGame::EnterCorvaneLiveLoginForGVLeague()
{
    m_eCVLiveStatus = CVL_LOGIN_GVLEAGUE;
    m_bCVLiveShown = true;
    m_nCVLiveEntryKind = 1;
    InitializeCorvaneLive();
}

void CGame::ExitCorvaneLive()
{
    GV_LOG_INFO("[CGame] the online service is left");
    m_bCVLiveShown = false;
    // An accepted match invitation leaves the service to the online multiplayer hub, whose entry
    // chain looks for the inviter's room.
    const bool toHub = m_eCVLiveStatus == CVL_ACTIVE && m_OnlineSession.OnlineState().m_nMatchState == ONLINE_MATCH_INVITED;
    switch (m_eCVLiveStatus) {
    case CVL_LOGIN:
        // A login for multiplayer keeps the service while the user stays logged in.
        if (!m_OnlineSession.OnlineState().IsLoggedIn())
            UnInitializeCorvaneLive(0);
        else if (m_pCVLive && m_pCVLive->GetDepth() == 0)
            // Nothing left to show: the screens go, the logged-in session stays.
            UnInitializeCorvaneLive(1);
        else if (m_pCVLive)
            // The request is taken: left standing, it would end the service again at every frame,
            // and close it outright once the player opens it again from the hub.
            m_pCVLive->ClearExitRequest();
        break;
    case CVL_ACTIVE:
    case CVL_LOGIN_GVLEAGUE:
        UnInitializeCorvaneLive(0);
        break;
    default:
        break;
    }
    if (toHub && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0);
}

void CGame::SwitchToOnlineMainMenu()
{
    m_bCVLiveShown = false;
    if (m_eCurrentStateId != CGameState::GS_MENU)
        return;
    if (COnlineUtility* utility = m_OnlineSession.GetOnlineUtility())
        utility->sendSetUserState(kUserStateMatching);
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0);
}

void CGame::SwitchToGVLeagueRankingMenu()
{
    m_bCVLiveShown = false;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(MENU_GV_LEAGUE_RANKING, 0, 0);
}

bool CGame::IsOnlineHubCurrent() const
{
    return m_pMenuFactory && m_pMenuFactory->GetCurMenuID() == MENU_MP_ONLINE_MAIN;
}

namespace {

// The online multiplayer menus that rest on the service's login: the hub, the pages it opens
// (ranking, profile, match history) and the lobby's lists, searches and rooms.
bool IsOnlineLobbyMenu(int id)
{
    switch (id) {
    case MENU_MP_ONLINE_MAIN:
    case MENU_MP_RANK_LIST:
    case MENU_MP_PLAYER_PROFILE:
    case MENU_MP_MATCH_HISTORY:
    case MENU_MP_ROOM_LIST:
    case MENU_MP_NEW_CREATE_MATCH:
    case MENU_MP_SEARCH_CONDITION:
    case MENU_MP_QUICK_MODE:
    case MENU_MP_FRIENDLY_MATCH:
        return true;
    default:
        return false;
    }
}

} // namespace

void CGame::OnOnlineSessionLost()
{
    COnlineState& lobby = m_OnlineSession.OnlineState();
    CMenu* menu = m_pMenuFactory ? m_pMenuFactory->GetCurMenu() : nullptr;
    CMPOnlineMainMenu* hub = IsOnlineHubCurrent() ? static_cast<CMPOnlineMainMenu*>(menu) : nullptr;
    if (lobby.m_nState == COnlineState::STATE_MESSAGES_PAGE || lobby.m_nState == COnlineState::STATE_FRIENDS_PAGE) {
        // The hub waited on one of the service's pages: it stops waiting and shows the loss.
        lobby.m_nState = COnlineState::STATE_SERVICE_LOST;
        lobby.m_nProcessState = COnlineState::PROCESS_FAILED;
        if (hub)
            hub->ClearWaiting();
        return;
    }
    if (m_bCVLiveShown) {
        // The disconnection screen is seen over the service's screens and leads to the login
        // page; leaving the service from there closes it, the login being gone. The hub they
        // were opened from no longer waits on them: it shows the loss when it is back.
        lobby.SetLoggedIn(false);
        if (lobby.m_nState == COnlineState::STATE_SERVICE_PAGES) {
            lobby.m_nState = COnlineState::STATE_SERVICE_LOST;
            lobby.m_nProcessState = COnlineState::PROCESS_FAILED;
            if (hub)
                hub->ClearWaiting();
        }
        return;
    }
    if (m_eCurrentStateId != CGameState::GS_MENU || !m_pMenuFactory || !IsOnlineLobbyMenu(m_pMenuFactory->GetCurMenuID()))
        return;
    // A match the lobby launched plays on the relay, without the service.
    if (lobby.m_nState == COnlineState::STATE_WAITING_FOR_SERVER || lobby.m_nState == COnlineState::STATE_LAUNCHED)
        return;
    // Under the hub, a page it opened or a lobby page the service's screens are hidden, so the
    // player would never see its notice, and the lobby session rests on the login that is gone:
    // the lobby is left and the hub shows the loss; its back leaves the online service.
    GV_LOG_WARN("[CGame] the online service was lost under menu %d", m_pMenuFactory->GetCurMenuID());
    OnlineMatchMaking::DestroyLobby(lobby);
    lobby.SetLoggedIn(false);
    lobby.m_nMatchState = ONLINE_MATCH_NONE;
    lobby.m_nCurrentPlayerType = COnlineState::PLAYER_NONE;
    if (!hub)
        m_pMenuFactory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0);
    else
        hub->ClearWaiting();
    lobby.m_nState = COnlineState::STATE_SERVICE_LOST;
    lobby.m_nProcessState = COnlineState::PROCESS_FAILED;
}

void CGame::AutoStartGame(int mode, const char* partner)
{
    COnlineState& lobby = m_OnlineSession.OnlineState();
    if (mode == 1 || mode == 3) {
        m_eCVLiveStatus = CVL_LOGIN;
        m_bCVLiveShown = false;
        lobby.m_nState = COnlineState::STATE_USER_STATE;
        lobby.m_nProcessState = COnlineState::PROCESS_DONE;
        lobby.m_nMatchState = mode == 1 ? ONLINE_MATCH_INVITER : ONLINE_MATCH_INVITER_RANKED;
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0);
        if (COnlineUtility* utility = m_OnlineSession.GetOnlineUtility())
            utility->sendSetUserState(kUserStateMatching);
    } else if (mode == 2) {
        lobby.m_nMatchState = ONLINE_MATCH_INVITED;
    }
    // The friends list may hand over a longer name: only what the buffer holds is kept.
    char* name = lobby.m_szPartnerName;
    const std::size_t room = COnlineState::kPartnerNameSize - 1;
    const std::size_t length = partner ? strnlen(partner, room) : 0;
    if (length)
        std::memcpy(name, partner, length);
    name[length] = '\0';
}

// ---- the multiplayer manager ------------------------------------------------------------------

CGame::CMyMultiPlayerManager3::CMyMultiPlayerManager3(CGame* game)
    : m_pGame(game)
{
    game->m_bRestartMatch = false;
    game->m_bChildDisconnectMarker = false;
    game->m_bLostParent = false;
    game->m_bChildDisconnectPending = false;
    game->m_nChildDisconnectCountdown = 0;
}

void CGame::CMyMultiPlayerManager3::OnMsg_RestartMatch()
{
    m_pGame->OnMPM3Msg_RestartMatch();
}

void CGame::CMyMultiPlayerManager3::OnMsg_ChildDisconnect(unsigned short id)
{
    m_pGame->OnMPM3Msg_ChildDisconnect(id);
}

void CGame::CMyMultiPlayerManager3::OnMsg_ParentDisconnect()
{
    m_pGame->OnMPM3Msg_ParentDisconnect();
}

void CGame::InitializeMultiPlayerManager()
{
    m_pMPManager = new CMyMultiPlayerManager3(this);
    m_pMPManager->SetFrameRecord(&m_FrameRecord);
    m_pMPManager->SetupAIManager(m_pAIManager);
    // The match plays against the other device through the manager from now on.
    if (m_pAIManager && m_pAIManager->GetDevice())
        m_pAIManager->GetDevice()->SetMatchLink(m_pMPManager);
}

void CGame::ReleaseMultiPlayerManager()
{
    if (m_pAIManager && m_pAIManager->GetDevice())
        m_pAIManager->GetDevice()->SetMatchLink(nullptr);
    // Released whole before it goes (a session under way says that its player leaves).
    if (m_pMPManager)
        m_pMPManager->Release();
    delete m_pMPManager;
    m_pMPManager = nullptr;
}

void CGame::OnMPM3Msg_RestartMatch()
{
    m_bRestartMatch = true;
}

void CGame::OnMPM3Msg_ParentDisconnect()
{
    if (m_pMPManager)
        m_bLostParent = true;
}

void CGame::OnMPM3Msg_ChildDisconnect(unsigned short id)
{
    if (!m_pMPManager)
        return;
    const int state = m_pMPManager->GetState();
    if (state <= MPM3_STATE_SELECTSIDE) {
        m_bChildDisconnectMarker = false;
        m_nChildDisconnectCountdown = 0;
        m_bChildDisconnectPending = false;
    } else if (state > MPM3_STATE_LOADING) {
        m_nChildDisconnectCountdown = 0;
        if (m_pMPManager->GetValidPlayerCount() > 1) {
            m_bChildDisconnectMarker = true;
            m_bChildDisconnectPending = false;
        } else {
            m_bChildDisconnectPending = true;
        }
    } else {
        // Setting up: without a side's leader the match cannot go on.
        const bool leader = id == m_pMPManager->GetTeamLeader(0) || id == m_pMPManager->GetTeamLeader(1);
        m_nChildDisconnectCountdown = leader ? 0 : kChildDisconnectFrames;
        m_bChildDisconnectPending = leader;
        m_bChildDisconnectMarker = false;
        if (m_pMPManager->GetValidPlayerCount() < 2) {
            m_bChildDisconnectPending = true;
            m_nChildDisconnectCountdown = 0;
        }
    }
}

void CGame::CheckRestartMatch()
{
    if (m_bRestartMatch && m_pMPManager) {
        int menu = MENU_MP_PLAYER_LIST;
        if (m_pMPManager->GetNetworkMode() == NETWORK_RELAY) {
            m_pMPManager->EnterMPState(MPM3_STATE_SELECTTEAM, 0, 0, 0, false);
            menu = MENU_MP_TEAM_SELECTION;
        } else {
            m_pMPManager->EnterMPState(MPM3_STATE_SELECTSIDE, 0, 0, 0, false);
            m_pMPManager->ResetPlayerInfoWhenRestartMatch();
        }
        SetGameState(CGameState::GS_MENU);
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(menu, 0, 0);
    }
    m_bRestartMatch = false;
}

void CGame::CheckChildDisconnect()
{
    if (!m_pMPManager)
        return;
    if (m_nChildDisconnectCountdown > 0)
        --m_nChildDisconnectCountdown;
    m_bChildDisconnectMarker = false;
    if (m_bChildDisconnectPending) {
        ShowMultiplayerError();
        m_bChildDisconnectPending = false;
    }
}

void CGame::CheckIfLostParent()
{
    if (!m_pMPManager || !m_bLostParent)
        return;
    m_bLostParent = false;
    ShowMultiplayerError();
}

void CGame::ShowMultiplayerError()
{
    // The match server freed the other player's seat for want of his confirmation: told as this
    // device's own time limit tells it.
    if (m_pMPManager->HasPeerNotConfirmed()) {
        MPSession::GiveUpUnconfirmed(this, m_pMenuFactory);
        return;
    }
    if (CAIManager* ai = m_pMPManager->GetAIManager())
        ai->SetPaused(0, 0);
    // From a match the menus come back first.
    if (m_eCurrentStateId == CGameState::GS_MATCH)
        SetGameState(CGameState::GS_MENU);
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(MENU_MP_ERROR, 0, 0);
}
