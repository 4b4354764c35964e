#pragma once
// Gold frames are the keyboard's focus alone: a drawn frame read back from the picture as a gold
// line wider than a flag (so that no flag or emblem art counts), anywhere but around the area
// that has the focus, is a mark the player cannot tell from the focus.
#include "engine/MenuLayout.h"
#include "screens/menu/Menu.h"
#include "support/RenderShot.h"

namespace gvtest {

inline bool IsFrameGold(uint32_t c)
{
    const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    return r > 215 && g > 165 && g < 220 && b < 100;
}

// The picture's rows holding a gold line of at least minRun pixels outside the focused area.
inline int GoldLinesAwayFromFocus(const Picture& p, const CMenu& menu, int minRun = 50)
{
    const MenuLayoutEntry* f = menu.GetAreaLayout(menu.GetFocusArea());
    auto nearFocus = [&](int x, int y) {
        return f && x >= f->x - 6 && x < f->x + f->w + 6 && y >= f->y - 6 && y < f->y + f->h + 6;
    };
    int rows = 0;
    for (int y = 0; y < p.height; ++y) {
        int run = 0;
        bool line = false;
        for (int x = 0; x < p.width && !line; ++x) {
            run = IsFrameGold(p.At(x, y)) && !nearFocus(x, y) ? run + 1 : 0;
            line = run >= minRun;
        }
        rows += line;
    }
    return rows;
}

} // namespace gvtest
