#pragma once
// CTouchRect: a touch rectangle as the touch-area editor handles it, and _TouchRect, the 16-bit
// form in which touch areas are kept. The editor (compiled in, never switched on) asks
// GetIconState which handle of a rectangle a point grabs.

#include <cstdint>

struct _TouchRect {
    int16_t x = 0, y = 0, w = 0, h = 0;
};

class CTouchRect {
public:
    enum {
        ICON_OUTSIDE = -1,
        ICON_INSIDE = 0,
        ICON_LEFT = 1,
        ICON_RIGHT = 2,
        ICON_TOP = 3,
        ICON_BOTTOM = 4,
        ICON_CORNER = 5
    };

    // -1 more than one pixel outside; 5 within one pixel of the bottom-right corner; else the
    // edge the point is on (left, right, top, bottom), or 0 inside.
    int GetIconState(int x, int y) const;

    int32_t x = 0, y = 0, w = 0, h = 0;
};
