// The side's AI step: which player belongs to which pool, and the pools' updates.
#include "match/team/Team.h"

#include "match/InterimTrace.h"

void CTeam::UpdateTeamAI() { InterimTrace::Note(m_iSide == 0 ? "teamAI0" : "teamAI1"); }
void CTeam::OnMatchStateChange() {}
void CTeam::OnPlacementStateChange() {}
