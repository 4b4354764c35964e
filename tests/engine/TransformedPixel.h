#pragma once
// Where the software renderer puts a source pixel under one of its eight region transforms.
#include "engine/Graphics.h"

namespace gvtest {

// Where source pixel (i, j) of a w x h region lands under transform t: mirror, then turn clockwise.
inline void TransformedPixel(int t, int w, int h, int i, int j, int& dx, int& dy)
{
    const int f = CGraphics::TransformToFlag(t);
    const int mi = (f & 1) ? w - 1 - i : i;
    const int mj = (f & 2) ? h - 1 - j : j;
    if (f & 4) {
        dx = h - 1 - mj;
        dy = mi;
    } else {
        dx = mi;
        dy = mj;
    }
}

} // namespace gvtest
