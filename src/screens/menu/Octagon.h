#pragma once
// COctagon: the eight-axis rating chart of a team or player panel: an octagon whose vertices lie
// further out the better the rating on their axis. Eight axes clockwise from the upper left:
// upper-left diagonal, up, upper-right diagonal, right, lower-right diagonal, down, lower-left
// diagonal, left. Each team panel of the menu factory holds one; the screens that show a panel
// draw it.

class ASprite;
class CGraphics;
class CFont;

class COctagon {
public:
    struct Vertex {
        int x = 0, y = 0;
    };

    // Takes eight ratings (0..99); each becomes max(r - 50, 0) in the caller's array, then the
    // vertices are placed on their axes.
    void Init(int ratings[8]);
    // The outline at (x, y) in a colour, with the axis labels in the given font; the colour is
    // white again afterwards. The sprite is not used.
    void Paint(CGraphics* g, ASprite* sprite, int x, int y, unsigned colour, CFont* labelFont = nullptr,
               int language = 0) const;
    const Vertex& GetVertex(int i) const { return m_Vertex[i < 0 ? 0 : (i > 8 ? 8 : i)]; }

private:
    // The ninth repeats the first.
    Vertex m_Vertex[9] = {};
};
