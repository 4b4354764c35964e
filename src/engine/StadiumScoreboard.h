#pragma once
// The words on the grounds' scoreboards, either side of the score ("HOME 0 - 0 AWAY"), which
// differ by language. A ground's texture B leaves the board's top line dark; the sheet
// "stadium\Scoreboard.gtx" holds that line written in each language, by day and at night, and
// the stadium scene writes the game's own over the board when it loads a ground. Shared by the
// content tool that paints both and the scene that puts one on the other. Rows count from the
// top, as both pictures store them.

namespace StadiumScoreboard {

inline constexpr const char* kSheetName = "stadium\\Scoreboard.gtx";
// The words' line on a ground's texture B: the upper part of the board's dark screen.
inline constexpr int kLineX = 67, kLineY = 219, kLineW = 122, kLineH = 20;
// The languages the sheet is written in: English, French, Spanish.
inline constexpr int kLanguages = 3;
inline constexpr int kSheetW = 128, kSheetH = 128;
// The line of a language (another one reads English) and light in the sheet: the lines stand
// one under the other from the top, English by day, English at night, French by day, ...
inline constexpr int LineTop(int language, bool night)
{
    return ((language >= 0 && language < kLanguages ? language : 0) * 2 + (night ? 1 : 0)) * kLineH;
}
static_assert(LineTop(kLanguages - 1, true) + kLineH <= kSheetH && kLineW <= kSheetW, "every line fits the sheet");

} // namespace StadiumScoreboard
