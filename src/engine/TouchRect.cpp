/*
 * Classifies a point against a rectangle's edges, the first match winning.
 */
#include "engine/TouchRect.h"

int CTouchRect::GetIconState(int px, int py) const
{
    const int right = x + w, bottom = y + h;
    if (px < x - 1 || px > right + 1 || py < y - 1 || py > bottom + 1)
        return ICON_OUTSIDE;
    // Tested before the edges, because a corner point would also pass the right and bottom tests.
    if (px >= right - 1 && py >= bottom - 1)
        return ICON_CORNER;
    if (px <= x + 1)
        return ICON_LEFT;
    if (px >= right - 1)
        return ICON_RIGHT;
    if (py <= y + 1)
        return ICON_TOP;
    if (py >= bottom - 1)
        return ICON_BOTTOM;
    return ICON_INSIDE;
}
