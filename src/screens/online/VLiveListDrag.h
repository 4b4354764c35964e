#pragma once
// What the online screens' scrolled lists share: the finger on a list of rows (a press inside the
// rows starts a drag, a held finger scrolls it, a move of more than 2 pixels makes it a drag
// rather than a tap, the release ends it and says whether it was a tap), and the pieces of the
// scroll bar beside it. The friends screen and the mailbox hold one drag per list.
#include "engine/ASprite.h"
#include "engine/Touchpad.h"

#include <cstdlib>

struct VLiveListDrag {
    enum Result { NOT_MINE, TOOK, TAP };

    bool dragging = false;
    bool moved = false;
    int lastY = 0;
    int previous = 0;

    // top, height: the band of the rows; offset: the list's offset now; scroll(offset) moves it.
    template <class Scroll>
    Result Handle(const _event& e, int top, int height, int offset, Scroll scroll)
    {
        if (e.phase == 1 && e.y >= top && e.y < top + height) {
            dragging = true;
            moved = false;
            lastY = e.y;
            previous = offset;
            return TOOK;
        }
        if (e.phase == 3 && dragging) {
            previous = offset;
            scroll(offset + lastY - e.y);
            if (std::abs(lastY - e.y) > 2)
                moved = true;
            lastY = e.y;
            return TOOK;
        }
        if (e.phase == 2 && dragging) {
            dragging = false;
            const bool tap = !moved;
            moved = false;
            return tap ? TAP : TOOK;
        }
        return NOT_MINE;
    }
};

// The bar's pieces (frame 183 every 10 pixels, the last one flush with its end) from top + pos.
inline void PaintScrollPieces(ASprite* menu, CGraphics* g, int x, int top, int pos, int length)
{
    if (!menu)
        return;
    for (int k = 0; k < length / 10; ++k)
        menu->PaintFrame(g, 183, x, top + pos + 10 * k);
    if (length % 10)
        menu->PaintFrame(g, 183, x, top + pos + length - 10);
}

// The row the Up (down false) or Down key moves to: the first or the last when none is chosen,
// never past either end.
inline int KeyRow(int row, int count, bool down)
{
    if (row < 0 || row >= count)
        return down ? 0 : count - 1;
    row += down ? 1 : -1;
    return row < 0 ? 0 : row >= count ? count - 1 : row;
}

// The offset that shows the row whole in a band of visible rows (the offset as it is when it
// already does).
inline int OffsetShowing(int row, int offset, int rowHeight, int visible)
{
    if (row * rowHeight < offset)
        return row * rowHeight;
    if ((row + 1) * rowHeight > offset + visible * rowHeight)
        return (row + 1 - visible) * rowHeight;
    return offset;
}
