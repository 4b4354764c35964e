#pragma once
// The direction map of the virtual pad ("DirMap.gtx"): a paletted texture whose pixel values
// are pad directions (0 up-left, 1 up, 2 up-right, 3 right, 4 down-right, 5 down, 6 down-left,
// 7 left, 8 dead centre). The touch screen looks a finger's offset from the pad centre up at
// (85, 85) + offset, rows in the order they are stored, so row n holds the points n - 85 pixels
// below the centre.
#include <cstdint>
#include <vector>

constexpr int kDirMapSize = 171;  // 85 pixels every way around the centre, past the 60-pixel clamp
constexpr int kDirMapCentre = 85;
constexpr int kDirMapDeadRadius = 10;  // a finger closer than this to the centre gives no direction

// Direction of the offset (dx right, dy down) from the pad centre.
int DirMapValue(int dx, int dy);

// The whole "DirMap.gtx" file.
std::vector<uint8_t> BuildDirMapFile();
