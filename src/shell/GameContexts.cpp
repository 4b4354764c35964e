// The application object's answers to the questions the engine's units ask of the game above
// them: the mesh drawer (IMatchStadium) and the sound manager (ISoundGame). Each reads the current
// game state and the match managers.
#include "shell/Game.h"

#include "Wireless/MultiPlayerManager3.h"
#include "match/AIManager.h"
#include "match/Device.h"

int CGame::GetMatchStadium() const
{
    if (m_eCurrentStateId != CGameState::GS_MATCH || !m_pAIManager)
        return -1;
    CDevice* device = m_pAIManager->GetDevice();
    return device ? device->m_NewMatchInfo.stadium : -1;
}

bool CGame::IsMatchStateCurrent() const { return m_eCurrentStateId == CGameState::GS_MATCH; }

bool CGame::IsStateRunning() const
{
    return m_pCurrentState && m_pCurrentState->GetState() == CGameState::STATE_RUNNING;
}

bool CGame::IsFastForwarded() const
{
    CAIManager* ai = m_pAIManager;
    if (!ai || !ai->GetDevice() || ai->GetDevice()->m_NewMatchInfo.participationMode != 2)
        return false;
    return ai->GetCvCUpdateRatio() >= 2;
}

bool CGame::IsCallerDrivenReplay() const
{
    return m_pAIManager && m_pAIManager->IsReplaying() && m_pAIManager->GetReplayKind() == 0;
}

bool CGame::IsMultiplayer() const { return CMultiPlayerManager3::GetMultiPlayerManager3() != nullptr; }

bool CGame::IsMultiplayerHost() const
{
    CMultiPlayerManager3* mp = CMultiPlayerManager3::GetMultiPlayerManager3();
    return mp && mp->IsHost();
}
