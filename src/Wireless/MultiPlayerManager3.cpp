/*
 * Keeps the current match state and two player slots, and passes lobby-match events to the profile
 * component. EnterMPState swaps the state object, which TakeShootScore later asks for a shoot-out
 * result. The lobby calls go through IsOnlineLobbyMatch, so without a profile component they do
 * nothing.
 */
#include "Wireless/MultiPlayerManager3.h"

#include "Online/ProfileManager.h"
#include "Wireless/MPM3State.h"
#include "Wireless/OnlineState.h"
#include "menu/Menu.h"

int g_iMPOtherPauseTick;
CMultiPlayerManager3* CMultiPlayerManager3::s_pInstance;

CMultiPlayerManager3::~CMultiPlayerManager3()
{
    delete m_pCurState;
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CMultiPlayerManager3::EnterMPState(int state, int, int, int, bool)
{
    // Leaving early keeps the state object, so entering the penalty state again does not lose a
    // shoot-out result that has arrived.
    if (state == m_nState)
        return;
    delete m_pCurState;
    // States other than the penalty one make no object, and the pointer would otherwise still name
    // the deleted one.
    m_pCurState = nullptr;
    m_nState = state;
    // Interim: of the state objects only the one the client's shoot-out asks about.
    if (state == MPM3_STATE_PENALTY)
        m_pCurState = new CMPM3State_Penalty(this, m_nOwnAID);
}

MPPlayerInfo* CMultiPlayerManager3::GetPlayerInfoByAID(int aid)
{
    if (aid == -1)
        aid = m_nOwnAID;
    if (aid < 0 || aid > 1 || !m_PlayerInfo[aid].valid)
        return nullptr;
    return &m_PlayerInfo[aid];
}

int CMultiPlayerManager3::GetTeamLeader(int team) const
{
    for (int slot = 0; slot < 2; ++slot)
        if (m_PlayerInfo[slot].team == team)
            return slot;
    return -1;
}

void CMultiPlayerManager3::ResetPlayerInfoWhenRestartMatch()
{
    if (!IsHost())
        return;
    for (MPPlayerInfo& info : m_PlayerInfo)
        info.team = -1;
}

int CMultiPlayerManager3::SendPlayerSwitchInfo()
{
    unsigned char message[4] = {2, 0, m_PlayerInfo[0].playerNumber, m_PlayerInfo[1].playerNumber};
    return SetMPData(message, sizeof message);
}

int CMultiPlayerManager3::GetLocalSide() const { return CMenu::GetTeamIDInCurrentState(); }

bool CMultiPlayerManager3::TakeShootScore()
{
    if (!m_pCurState || m_pCurState->GetState() != MPM3_STATE_PENALTY)
        return false;
    CMPM3State_Penalty* penalty = static_cast<CMPM3State_Penalty*>(m_pCurState);
    if (!penalty->IsShootScoreGot())
        return false;
    // Each penalty state object hands out one result: after this the value is 2, and
    // SetShootScoreGot only acts on 0.
    penalty->SetShootScoreUsed();
    return true;
}

bool CMultiPlayerManager3::IsOnlineLobbyMatch() const
{
    return COnlineState::m_nMatchState == 2 && CProfileManager::GetProfileManager();
}

void CMultiPlayerManager3::OnLobbyMatchStart()
{
    if (IsOnlineLobbyMatch())
        CProfileManager::GetProfileManager()->AddStart();
}

void CMultiPlayerManager3::OnLobbyMatchEnd()
{
    if (IsOnlineLobbyMatch())
        CProfileManager::GetProfileManager()->AddEnd();
}

int CMultiPlayerManager3::SendLobbyMatchResult(int ownGoals, int otherGoals)
{
    return IsOnlineLobbyMatch() ? CProfileManager::GetProfileManager()->SendSetMatchResult(ownGoals, otherGoals) : 0;
}
