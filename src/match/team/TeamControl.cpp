// Which of the side's players the human inputs drive.
#include "match/team/Team.h"

#include "match/InputManager.h"
#include "match/TeamManager.h"

void CTeam::SetupPlayerInputHandle() {}

void CTeam::SetupPlayerInputHandle_Manuel() {}

void CTeam::SetupPlayersAvailableStatus(int, int)
{
    for (int i = 0; i < 11; ++i)
        m_Players[i].SetAvailable(IsMemberSentOff(MemberAt(i)) ? 0 : 1);
}

int CTeam::GetMyTeamInputCount()
{
    return m_pInputManager ? m_pInputManager->GetInputCountOfTeam(m_iSide) : 0;
}

int CTeam::GetPlayerBestDirection(CPlayer*) { return m_iAttackFlag ? 4 : 12; }
