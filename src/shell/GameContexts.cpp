// The application object's answers to the questions the engine's units ask of the game above
// them: the mesh drawer (IMatchStadium). Each reads the current game state and the match
// managers.
#include "shell/Game.h"

#include "match/AIManager.h"
#include "match/Device.h"

int CGame::GetMatchStadium() const
{
    if (m_eCurrentStateId != CGameState::GS_MATCH || !m_pAIManager)
        return -1;
    CDevice* device = m_pAIManager->GetDevice();
    return device ? device->m_NewMatchInfo.stadium : -1;
}
