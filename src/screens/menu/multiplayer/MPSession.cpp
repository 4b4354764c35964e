#include "screens/menu/multiplayer/MPSession.h"

#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "match/AIManager.h"
#include "screens/ScreensApp.h"
#include "screens/menu/Menu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "platform/Log.h"

namespace MPSession {

int ExitMenu(const IScreensApp* game, int noSession)
{
    const CMultiPlayerManager3* mp = game ? game->GetMultiPlayerManager() : nullptr;
    if (!mp)
        return noSession;
    // A session on the local network began on the room list.
    if (mp->GetNetworkMode() != NETWORK_RELAY)
        return MENU_MP_GROUP_LIST;
    return CMPIPAddrMenu::IsMatchByAddress() ? MENU_MP : MENU_MP_ONLINE_MAIN;
}

int Leave(IScreensApp* game, COnlineState& lobby, int noSession)
{
    const int next = ExitMenu(game, noSession);
    CMultiPlayerManager3* mp = game ? game->GetMultiPlayerManager() : nullptr;
    if (!mp)
        return next;
    const bool relay = mp->GetNetworkMode() == NETWORK_RELAY;
    GV_LOG_INFO("[MPSession] the player leaves the two-device match for menu %d", next);
    if (CAIManager* ai = game->GetAIManager())
        ai->SetPaused(0, 0);
    mp->AnnounceLeaving();
    game->ReleaseMultiPlayerManager();
    if (relay && !CMPIPAddrMenu::IsMatchByAddress()) {
        // The lobby's match is over: the hub shows its lists again.
        lobby.m_nState = COnlineState::STATE_IDLE;
        lobby.m_nProcessState = COnlineState::PROCESS_DONE;
        lobby.m_nMatchState = ONLINE_MATCH_NONE;
        lobby.m_nCurrentPlayerType = COnlineState::PLAYER_NONE;
        lobby.m_nErrorCode = 0;
    }
    CMPIPAddrMenu::SetMatchByAddress(false);
    return next;
}

void GiveUpUnconfirmed(IScreensApp* game, CMenuFactory* factory)
{
    if (!game || !factory)
        return;
    CMultiPlayerManager3* mp = game->GetMultiPlayerManager();
    if (CAIManager* ai = game->GetAIManager())
        ai->SetPaused(0, 0);
    // From the match (its loading, statistics or rematch vote) the menus come back first.
    if (game->GetCurrenGameState() == CGameState::GS_MATCH)
        game->SetGameState(CGameState::GS_MENU);
    if (CMenu* menu = factory->GetCurMenu())
        menu->SetMultiPlayerManager(nullptr);
    if (mp && mp->GetNetworkMode() == NETWORK_RELAY && CMPIPAddrMenu::IsMatchByAddress()) {
        game->ReleaseMultiPlayerManager();
        CMPIPAddrMenu::Return(factory, CMPIPAddrMenu::NOTICE_NO_CHOICE);
        return;
    }
    // The notice ends the session (the other side hears that this player left).
    CMPErrorMenu::Show(factory, CMPErrorMenu::KIND_NO_CHOICE);
}

namespace {

// The session's states whose screens wait for the other device once their clock has run out (the
// team screen keeps its own limit, beside its waits for the match server).
bool IsWatchedState(int state)
{
    switch (state) {
    case MPM3_STATE_MATCHSETTING:
    case MPM3_STATE_SELECTSTRIP:
    case MPM3_STATE_SUBMAIN:
    case MPM3_STATE_HALFEND:
    case MPM3_STATE_RESULT: return true;
    default: return false;
    }
}

} // namespace

bool CWaitWatch::Follow(IScreensApp* game, CMenuFactory* factory, CMenu* menu)
{
    CMultiPlayerManager3* mp = game ? game->GetMultiPlayerManager() : nullptr;
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    const int id = factory ? factory->GetCurMenuID() : -1;
    // Not while the session is paused: the pause has its own countdown, and its screens their way
    // back.
    if (!mp || !menu || mp->GetNetworkMode() == NETWORK_NONE || !IsWatchedState(mp->GetState()) ||
        id == MENU_MP_TEAM_SELECTION || (ai && ai->IsPaused())) {
        Reset();
        return false;
    }
    if (id != m_nMenu || mp->GetState() != m_nState) {
        m_nMenu = id;
        m_nState = mp->GetState();
        m_runOut.Clear();
    }
    const bool ranOut = menu->IsCountDownReached() ||
                        (menu->IsCountDownRunning() && CMenu::m_iCountDownCount >= menu->GetCountDownLimit());
    if (!ranOut) {
        m_runOut.Clear();
        return false;
    }
    const uint32_t now = mp->Now();
    if (!m_runOut.GraceOver(now))
        return false;
    GV_LOG_WARN("[MPSession] the other player has not confirmed on menu %d (state %d) %u ms after the clock ran out: "
                "the match cannot go on",
                id, m_nState, unsigned(m_runOut.For(now)));
    Reset();
    GiveUpUnconfirmed(game, factory);
    return true;
}

} // namespace MPSession
