#pragma once
// The career of the become-a-legend mode and its areas of teams, as its creation and hero screens
// read them.

#include "competition/BecomeLegend.h"
#include "competition/Tournament.h"

namespace BecomeLegendAreas {

inline CBecomeLegend* Career() { return CTournament::GetBecomeLegend(); }
// The first team of an area and the number of its teams.
inline int AreaFirstTeam(int area) { return CBecomeLegend::kFlagIndexGroups[area][1] - 1; }
inline int AreaCount(int area) { return CBecomeLegend::kFlagIndexGroups[area][2]; }

} // namespace BecomeLegendAreas
