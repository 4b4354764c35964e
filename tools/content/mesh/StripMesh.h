// The kit on its own ("Strip.mesh"): a shirt with short sleeves over a pair of shorts, no body
// inside, that the set-up screens turn in front of the player. Its texture coordinates follow
// the kit sheet of KitLayout.h, so any team's composed kit sheet dresses it.
#pragma once

#include <cstdint>
#include <vector>

namespace meshgen {

// Model units (4096 to the view's unit) per centimetre of the kit, and the height (cm) of its
// origin under the hem of the shorts: the screens place the strip by its origin, so the kit
// stands this far above it. At the kit screen's scale of 21, two units ahead, the kit is about
// 110 pixels tall.
inline constexpr double kStripUnitsPerCm = 1.394;
inline constexpr double kStripOriginCm = 19.0;

// Facing +z at rest (front towards the viewer), y up.
std::vector<uint8_t> BuildStripMesh();

}  // namespace meshgen
