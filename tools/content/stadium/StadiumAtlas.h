// Where each kind of surface lies on a ground's two textures ("stadium_NNA" and "stadium_NNB",
// 256 x 256, row 0 at the top and at texture coordinate 0). The bands span the whole width and
// repeat seamlessly along u, so a stand maps its length onto as many repeats as it needs; the
// cells at the bottom of B are single pictures. The mesh builder and the painter share this.
#pragma once

#include "engine/StadiumScoreboard.h"

namespace stadiumgen {

inline constexpr int kAtlasSize = 256;

struct Band {
    int y0 = 0, y1 = 0;  // rows [y0, y1)
};

struct Cell {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Texture A: seating and ground.
inline constexpr Band kSeatsLower{0, 64};
inline constexpr Band kSeatsUpper{64, 128};
inline constexpr Band kTerrace{128, 160};
inline constexpr Band kTierFront{160, 176};
inline constexpr Band kBoxes{176, 208};
inline constexpr Band kApron{208, 232};
inline constexpr Band kGround{232, 256};

// Texture B: structure and surroundings.
inline constexpr Band kRoofUnder{0, 48};
inline constexpr Band kRoofTop{48, 80};
inline constexpr Band kWall{80, 128};
inline constexpr Band kCity{128, 176};
inline constexpr Band kTrees{176, 208};
inline constexpr Band kSteel{208, 216};
inline constexpr Cell kLamp{0, 216, 64, 256};
inline constexpr Cell kScoreboard{64, 216, 192, 256};
inline constexpr Cell kDugout{192, 216, 256, 256};
// The line of words the scene writes on the board lies on its dark screen (3 pixels in from the
// cell's edges), above the clock.
static_assert(StadiumScoreboard::kLineX == kScoreboard.x0 + 3 && StadiumScoreboard::kLineW == kScoreboard.x1 - kScoreboard.x0 - 6 &&
                  StadiumScoreboard::kLineY == kScoreboard.y0 + 3 && StadiumScoreboard::kLineY + StadiumScoreboard::kLineH <= kScoreboard.y0 + 23,
              "the scoreboard's line of words lies on its screen, above the clock");

// How long a stretch of stand one repeat of a band covers (render units): seats of half a metre
// and rows of about a metre.
inline constexpr double kSeatRepeat = 5120;
inline constexpr double kStructureRepeat = 4096;

}  // namespace stadiumgen
