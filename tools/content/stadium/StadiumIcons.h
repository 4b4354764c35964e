// "Stadium.gtx": the stadium screen's icon sheet (layout in engine/StadiumIconSheet.h). Each
// ground is painted from its own description: the far stand with its tiers, roof and crowd in
// its seat colours, the side stands, the grass with its mowing, the lights, the track, the dome
// or the banks, and what lies outside; the random entry shows a grey ground under a question
// mark.
#pragma once

#include "content/stadium/StadiumSource.h"

#include <cstdint>
#include <vector>

namespace stadiumgen {

// grounds[n] describes ground n (0..12 are shown; the training ground is not on the wheel).
std::vector<uint8_t> BuildStadiumIconSheet(const std::vector<StadiumDesc>& grounds);

}  // namespace stadiumgen
