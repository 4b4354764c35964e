/*
 * Fills the shapes row by row with rectangles one pixel high, taking the reach of a row from the
 * circle's equation; a null graphics object or a radius of 0 draws nothing.
 */
#include "screens/menu/MenuShapes.h"

#include "engine/Graphics.h"

#include <cmath>

namespace MenuShapes {

namespace {

// Half the width of a circle of radius r at a row dy from its centre.
int HalfWidth(int r, int dy)
{
    const int s = r * r - dy * dy;
    return s > 0 ? int(std::lround(std::sqrt(double(s)))) : 0;
}

} // namespace

void FillDisc(CGraphics* g, int cx, int cy, int r)
{
    if (!g || r <= 0)
        return;
    for (int dy = -r; dy <= r; ++dy) {
        const int w = HalfWidth(r, dy);
        if (w > 0)
            g->FillRect(cx - w, cy + dy, 2 * w + 1, 1);
    }
}

void Ring(CGraphics* g, int cx, int cy, int r, int width)
{
    if (!g || r <= 0)
        return;
    const int inner = r - width;
    for (int dy = -r; dy <= r; ++dy) {
        const int outerW = HalfWidth(r, dy);
        // The -1 marks a row without a hole. With r 10 and width 3 the hole's radius is 7, so row
        // 0 gets cx-10..cx-8 and cx+8..cx+10.
        const int innerW = (dy > -inner && dy < inner) ? HalfWidth(inner, dy) : -1;
        if (outerW <= 0)
            continue;
        if (innerW < 0) {
            g->FillRect(cx - outerW, cy + dy, 2 * outerW + 1, 1);
        } else {
            g->FillRect(cx - outerW, cy + dy, outerW - innerW, 1);
            g->FillRect(cx + innerW + 1, cy + dy, outerW - innerW, 1);
        }
    }
}

} // namespace MenuShapes
