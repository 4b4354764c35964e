#include "screens/menu/Octagon.h"

#include "engine/Font.h"
#include "engine/Graphics.h"

namespace {

// Distance along a diagonal: truncate(v x 15.5 / 45 + 9), in single precision.
int Diagonal(int v) { return static_cast<int>(static_cast<float>(v) * 15.5f / 45.0f + 9.0f); }
int NegDiagonal(int v) { return static_cast<int>(static_cast<float>(-v) * 15.5f / 45.0f - 9.0f); }
// Distance along an axis: 22 x v / 45 + 12 (integer division toward zero).
int Axis(int v) { return 22 * v / 45 + 12; }

struct Label {
    int text = 0, dx = 0, dy = 0, anchor = 0;
};
// Upper-right, right, up, down, lower-right, upper-left, left, lower-left.
const Label kLabels[8] = {{977, 65, -36, 4}, {978, 80, -5, 4}, {979, 41, -46, 1}, {980, 41, 36, 1},
                          {981, 70, 23, 4},  {982, 19, -36, 8}, {983, 4, -5, 8},  {984, 14, 23, 8}};

} // namespace

void COctagon::Init(int r[8])
{
    for (int i = 0; i < 8; ++i)
        r[i] = r[i] - 50 > 0 ? r[i] - 50 : 0;
    // The upper-left vertex lies up and to the left, as its axis does.
    const int d0 = NegDiagonal(r[0]);
    m_Vertex[0] = {d0, d0};
    m_Vertex[1] = {1, -(22 * r[1]) / 45 - 12};
    m_Vertex[2] = {Diagonal(r[2]), -Diagonal(r[2])};
    m_Vertex[3] = {Axis(r[3]), 0};
    m_Vertex[4] = {Diagonal(r[4]), Diagonal(r[4])};
    m_Vertex[5] = {0, Axis(r[5])};
    const int e = NegDiagonal(r[6]);
    m_Vertex[6] = {e, -e};
    m_Vertex[7] = {(-22 * r[7]) / 45 - 12, 0};
    m_Vertex[8] = m_Vertex[0];
}

void COctagon::Paint(CGraphics* g, ASprite*, int x, int y, unsigned colour, CFont* font, int language) const
{
    if (!g)
        return;
    g->SetARGBColor(colour);
    // Two pixels wide: each edge drawn twice, the second one pixel lower.
    for (int i = 0; i < 8; ++i) {
        const Vertex& a = m_Vertex[i];
        const Vertex& b = m_Vertex[i + 1];
        g->DrawLine(x + 40 + a.x, y - 1 + a.y, x + 40 + b.x, y - 1 + b.y);
        g->DrawLine(x + 40 + a.x, y + a.y, x + 40 + b.x, y + b.y);
    }
    if (font) {
        font->SetFontColor(CFont::COLOR_KEEP);
        g->SetARGBColor(0xFFC9D3E0);
        const int ly = language == 3 ? y - 2 : y;
        for (const Label& l : kLabels)
            font->DrawString(g, l.text, x + l.dx, ly + l.dy, l.anchor);
    }
    g->SetARGBColor(0xFFFFFFFF);
}
