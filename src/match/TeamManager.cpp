#include "match/TeamManager.h"

CTeamManager::CTeamManager() { m_ShareStatus.pTeamManager = this; }

CTeamManager::~CTeamManager() {}

void CTeamManager::SetPlacementState(int state)
{
    m_ShareStatus.prevPlacementState = m_ShareStatus.placementState;
    m_ShareStatus.placementState = state;
}
