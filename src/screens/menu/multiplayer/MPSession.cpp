#include "screens/menu/multiplayer/MPSession.h"

#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "match/AIManager.h"
#include "screens/ScreensApp.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "platform/Log.h"

namespace MPSession {

int ExitMenu(const IScreensApp* game, int lan)
{
    const CMultiPlayerManager3* mp = game ? game->GetMultiPlayerManager() : nullptr;
    if (!mp || mp->GetNetworkMode() != NETWORK_RELAY)
        return lan;
    return CMPIPAddrMenu::IsMatchByAddress() ? MENU_MP : MENU_MP_ONLINE_MAIN;
}

int Leave(IScreensApp* game, COnlineState& lobby, int lan)
{
    const int next = ExitMenu(game, lan);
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

} // namespace MPSession
