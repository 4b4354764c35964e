// A computer side's management during a match: substitutions, formation changes, mentality.
#include "match/team/Team.h"

void CTeam::UpdateCPUTeamTactic(bool) {}
