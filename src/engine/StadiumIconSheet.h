#pragma once
// The layout of "Stadium.gtx", the stadium screen's icon sheet, shared by the content tool that
// paints it and the screen that draws from it: one 120 x 80 icon per wheel entry (the thirteen
// grounds, then the random draw) in cells of a 4-column grid.

namespace StadiumIconSheet {

inline constexpr int kEntries = 14;
inline constexpr int kSheetSize = 512;
inline constexpr int kIconW = 120, kIconH = 80;
// The icon cell of each wheel entry.
inline constexpr int kStadiumMap[kEntries] = {3, 0, 10, 4, 8, 7, 11, 2, 9, 6, 1, 5, 12, 13};

// The top left of cell d.
inline constexpr int CellX(int d) { return 2 + 122 * (d % 4); }
inline constexpr int CellY(int d) { return 2 + 82 * (d / 4); }
// The cell of an entry; -1 outside 0..13.
inline constexpr int CellOfEntry(int entry) { return entry >= 0 && entry < kEntries ? kStadiumMap[entry] : -1; }

} // namespace StadiumIconSheet
