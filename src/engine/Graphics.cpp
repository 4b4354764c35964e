/*
 * Does the part of 2D drawing that does not depend on the renderer: coordinates are moved by the
 * translation, cut to the clip and handed to virtual primitives. The clip is kept in absolute
 * target coordinates with right and bottom exclusive, so cutting comes after translating. Textured
 * polygons take a longer path: their edges go into a CSpanGenerator, which keeps one span per row,
 * and DrawSpanT passes the visible part of a span to FillHLineT. Prepare must succeed before edges
 * are emitted or spans are read.
 */
#include "engine/Graphics.h"

#include "engine/FMath.h"
#include "engine/Image.h"

#include <cstdint>

int g_screenAngle = 90;

namespace {

// Bit 1 mirrors left to right, bit 2 top to bottom, and bit 4 then turns a quarter clockwise.
// Transform 6 gives 7: both mirrors (a half turn) plus the quarter turn, 270 degrees in all.
const int kTransformFlags[8] = {0, 2, 1, 3, 6, 4, 7, 5};

enum { CODE_TOP = 1, CODE_BOTTOM = 2, CODE_RIGHT = 4, CODE_LEFT = 8 };

int findRegion(int x, int y, int w, int h)
{
    int code = 0;
    if (x < 0)
        code |= CODE_LEFT;
    else if (x >= w)
        code |= CODE_RIGHT;
    if (y < 0)
        code |= CODE_TOP;
    else if (y >= h)
        code |= CODE_BOTTOM;
    return code;
}

// a + (b - a) * num / den, truncated toward zero; 64-bit so long lines cannot overflow.
int Interpolate(int a, int b, int num, int den)
{
    return a + static_cast<int>(static_cast<int64_t>(b - a) * num / den);
}

} // namespace

// Moves one outside end onto an edge per pass until both are inside or share an outside side. With
// rect {0, 0, 10, 10}, the line (-5, 0)-(5, 10) becomes (0, 5)-(5, 10), then (0, 5)-(4, 9). Width
// and height must be at least 1: in an empty rectangle no point counts as inside and the loop may
// never end. A result of 0 leaves line unchanged.
int ClipLine(const int* rect, int* line)
{
    const int w = rect[2];
    const int h = rect[3];
    int x1 = line[0] - rect[0], y1 = line[1] - rect[1];
    int x2 = line[2] - rect[0], y2 = line[3] - rect[1];
    int c1 = findRegion(x1, y1, w, h);
    int c2 = findRegion(x2, y2, w, h);
    while (c1 | c2) {
        // Past this test the other end is not beyond the side being cut, so the divisors y2 - y1
        // and x2 - x1 below cannot be zero.
        if (c1 & c2)
            return 0;
        const bool first = c1 != 0;
        const int code = first ? c1 : c2;
        int x, y;
        if (code & CODE_TOP) {
            y = 0;
            x = Interpolate(x1, x2, y - y1, y2 - y1);
        } else if (code & CODE_BOTTOM) {
            y = h - 1;
            x = Interpolate(x1, x2, y - y1, y2 - y1);
        } else if (code & CODE_RIGHT) {
            x = w - 1;
            y = Interpolate(y1, y2, x - x1, x2 - x1);
        } else {
            x = 0;
            y = Interpolate(y1, y2, x - x1, x2 - x1);
        }
        if (first) {
            x1 = x;
            y1 = y;
            c1 = findRegion(x1, y1, w, h);
        } else {
            x2 = x;
            y2 = y;
            c2 = findRegion(x2, y2, w, h);
        }
    }
    line[0] = x1 + rect[0];
    line[1] = y1 + rect[1];
    line[2] = x2 + rect[0];
    line[3] = y2 + rect[1];
    return 1;
}

CGraphics::CGraphics() {}

CGraphics::~CGraphics() {}

int CGraphics::TransformToFlag(int t)
{
    return kTransformFlags[t & 7];
}

void CGraphics::SetClip(int x, int y, int w, int h)
{
    // Right and bottom are derived before left and top are clamped, so cutting the left does not
    // shift the right: untranslated, x = -5 and w = 20 give columns 0 to 14.
    int left = x + m_nTranslateX;
    int top = y + m_nTranslateY;
    int right = left + w;
    int bottom = top + h;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    const int imgW = m_pImage ? m_pImage->GetWidth() : 0;
    const int imgH = m_pImage ? m_pImage->GetHeight() : 0;
    if (right > imgW)
        right = imgW;
    if (bottom > imgH)
        bottom = imgH;
    m_nClipLeft = static_cast<int16_t>(left);
    m_nClipTop = static_cast<int16_t>(top);
    m_nClipRight = static_cast<int16_t>(right);
    m_nClipBottom = static_cast<int16_t>(bottom);
}

void CGraphics::ResetClip()
{
    m_nClipLeft = 0;
    m_nClipTop = 0;
    m_nClipRight = static_cast<int16_t>(m_pImage ? m_pImage->GetWidth() : 0);
    m_nClipBottom = static_cast<int16_t>(m_pImage ? m_pImage->GetHeight() : 0);
}

// The image is only referenced, never deleted here, so it must outlive its use as the target. It
// is set before ResetClip, whose base version reads the new size.
void CGraphics::SetImage(CMutableImage* img)
{
    m_pImage = img;
    m_nTranslateX = 0;
    m_nTranslateY = 0;
    ResetClip();
}

// Measures how far the destination box sticks out on each side, then maps these cuts back through
// turn and mirrors to source sides. With transform 5, a 10 x 20 region covers 20 x 10; if the clip
// hides its 5 left columns, the source loses its 5 bottom rows, so h becomes 15 and x grows by 5.
// x and y must already include the translation.
bool CGraphics::ClipRegion(int& sx, int& sy, int& w, int& h, int t, int& x, int& y) const
{
    const int flags = TransformToFlag(t);
    const bool turn = (flags & 4) != 0;
    const int dw = turn ? h : w;
    const int dh = turn ? w : h;
    const int cutLeft = x < m_nClipLeft ? m_nClipLeft - x : 0;
    const int cutTop = y < m_nClipTop ? m_nClipTop - y : 0;
    const int cutRight = x + dw > m_nClipRight ? x + dw - m_nClipRight : 0;
    const int cutBottom = y + dh > m_nClipBottom ? y + dh - m_nClipBottom : 0;
    if (dw - cutLeft - cutRight <= 0 || dh - cutTop - cutBottom <= 0)
        return false;

    // Cuts in the mirrored source (before the quarter turn): i runs along source rows, j down columns.
    // The turn sends mirrored column i to destination row i and mirrored row j to column h - 1 - j.
    int iLo, iHi, jLo, jHi;
    if (turn) {
        iLo = cutTop;
        iHi = cutBottom;
        jLo = cutRight;
        jHi = cutLeft;
    } else {
        iLo = cutLeft;
        iHi = cutRight;
        jLo = cutTop;
        jHi = cutBottom;
    }
    // Undo the mirrors to find which side of the stored source each cut takes.
    const int srcLeft = (flags & 1) ? iHi : iLo;
    const int srcRight = (flags & 1) ? iLo : iHi;
    const int srcTop = (flags & 2) ? jHi : jLo;
    const int srcBottom = (flags & 2) ? jLo : jHi;
    sx += srcLeft;
    w -= srcLeft + srcRight;
    sy += srcTop;
    h -= srcTop + srcBottom;
    x += cutLeft;
    y += cutTop;
    return w > 0 && h > 0;
}

void CGraphics::DrawRegion(CImage* img, int sx, int sy, int w, int h, int t, int x, int y, unsigned palette)
{
    if (!img)
        return;
    // The translation is added once, here: ClipRegion and the renderer's primitive both take
    // target coordinates.
    x += m_nTranslateX;
    y += m_nTranslateY;
    if (!ClipRegion(sx, sy, w, h, t, x, y))
        return;
    DrawRegion_NoClip_NoTranslat(img, sx, sy, w, h, t, x, y, palette);
}

void CGraphics::DrawRegionWithVertex(CImage*, int, int, int, int, int, int, int, unsigned, int*) {}

// Anchor 0 means the top left corner, so LEFT and TOP need no test. HCENTER wins over RIGHT, and
// VCENTER over BOTTOM, when both are set.
void CGraphics::DrawImage(CImage* img, int x, int y, int anchor)
{
    if (!img)
        return;
    const int w = img->GetWidth();
    const int h = img->GetHeight();
    if (anchor & HCENTER)
        x -= w / 2;
    else if (anchor & RIGHT)
        x -= w;
    if (anchor & VCENTER)
        y -= h / 2;
    else if (anchor & BOTTOM)
        y -= h;
    DrawRegion(img, 0, 0, w, h, 0, x, y, 0);
}

void CGraphics::FillRoundRect(int, int, int, int) {}

void CGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    const int rect[4] = {m_nClipLeft, m_nClipTop, m_nClipRight - m_nClipLeft, m_nClipBottom - m_nClipTop};
    int line[4] = {x1 + m_nTranslateX, y1 + m_nTranslateY, x2 + m_nTranslateX, y2 + m_nTranslateY};
    if (rect[2] <= 0 || rect[3] <= 0)
        return;
    if (!ClipLine(rect, line))
        return;
    DrawLine_NoClip_NoTranslat(line[0], line[1], line[2], line[3]);
}

void CGraphics::BeginDraw2D(int, int) {}
void CGraphics::EndDraw2D(bool) {}
void CGraphics::BeginScale(float, float, int, int) {}
void CGraphics::EndScale() {}
void CGraphics::BeginRotate(int, int, int) {}
void CGraphics::EndRotate() {}
void CGraphics::EnableBatch(bool) {}
void CGraphics::BeginDraw3D() {}
void CGraphics::EndDraw3D() {}

// w and h are distances between the sides: DrawRect(0, 0, 10, 5) has its right side on column 10
// and its bottom on row 5.
void CGraphics::DrawRect(int x, int y, int w, int h)
{
    DrawLine(x, y, x + w, y);
    DrawLine(x, y + h, x + w, y + h);
    DrawLine(x, y, x, y + h);
    DrawLine(x + w, y, x + w, y + h + 1);
}

void CGraphics::DrawRoundRect(int x, int y, int w, int h, int rx, int ry)
{
    DrawLine(x + rx, y, x + w - rx, y);
    DrawLine(x + rx, y + h, x + w - rx, y + h);
    DrawLine(x, y + ry, x, y + h - ry);
    DrawLine(x + w, y + ry, x + w, y + h - ry);

    // Each corner circle shows only its quarter, under a clip of the corner's square.
    const int16_t saved[4] = {m_nClipLeft, m_nClipTop, m_nClipRight, m_nClipBottom};
    const int corners[4][2] = {{x + rx, y + rx}, {x + w - rx, y + rx}, {x + rx, y + h - rx}, {x + w - rx, y + h - rx}};
    const int origins[4][2] = {{x, y}, {x + w - rx, y}, {x, y + h - rx}, {x + w - rx, y + h - rx}};
    for (int i = 0; i < 4; ++i) {
        SetClip(origins[i][0], origins[i][1], rx + 1, rx + 1);
        DrawCircle(corners[i][0], corners[i][1], rx);
    }
    // Written back directly, because SetClip would add the translation to values that already
    // include it.
    m_nClipLeft = saved[0];
    m_nClipTop = saved[1];
    m_nClipRight = saved[2];
    m_nClipBottom = saved[3];
}

// ---------------------------------------------------------------------------------------------
// Scanline polygons

namespace {

// The rasteriser's reciprocal table; one for the process, built on first use.
CFMath* SharedMath()
{
    static CFMath math;
    return &math;
}

} // namespace

int CGraphics::CSpanGenerator::Prepare(int ymin, int ymax, int clipTop, int clipBottom)
{
    m_clipTop = clipTop;
    m_clipBottom = clipBottom;
    m_first = ymin > clipTop ? ymin : clipTop;
    m_last = ymax < clipBottom ? ymax : clipBottom;
    const int rows = m_last - m_first;
    // Zero makes the callers skip the whole polygon, not just the surplus rows.
    if (rows < 1 || rows > MAX_ROWS - 1)
        return 0;
    // Each row starts inside out, so the first edge crossing it sets both ends, and a row no edge
    // touches keeps left > right and draws nothing.
    for (int i = 0; i < rows; ++i) {
        m_spans[i].left = 0x7FFF;
        m_spans[i].right = -0x8000;
    }
    return 1;
}

// Walks the edge downwards in whole-number steps, with the remainder in r, and widens the span of
// each row it crosses. x is the edge position rounded up: from (0, 0) to (5, 3) it is 0, 2 and 4
// on rows 0 to 2. The lower end's row is left to the edge that starts there.
void CGraphics::CSpanGenerator::EmitEdge(const Vertex2D& a, const Vertex2D& b)
{
    const Vertex2D& t = a.y <= b.y ? a : b;
    const Vertex2D& btm = a.y <= b.y ? b : a;
    const int row0 = t.y > m_first ? t.y : m_first;
    const int row1 = btm.y < m_last ? btm.y : m_last;
    // This also drops horizontal edges, so dy is at least 1 in the divisions below.
    if (row0 >= row1)
        return;
    const int dx = btm.x - t.x;
    const int dy = btm.y - t.y;
    int q, r;
    // Taking 1 off before the floor division and adding it back after rounds up.
    CFMath::FloorDivMod(dx * (row0 - t.y) - 1, dy, q, r);
    int x = q + t.x + 1;
    int qs, rs;
    CFMath::FloorDivMod(dx, dy, qs, rs);
    for (int y = row0; y < row1; ++y) {
        SpanT& s = m_spans[y - m_first];
        if (x < s.left)
            s.left = static_cast<int16_t>(x);
        if (x > s.right)
            s.right = static_cast<int16_t>(x);
        r += rs;
        x += qs;
        if (r >= dy) {
            ++x;
            r -= dy;
        }
    }
}

// The same walk as EmitEdge with texels carried along. Each end of a span keeps the texel of the
// edge that set it; on equal x the edge emitted first wins.
void CGraphics::CSpanGenerator::EmitEdgeT(const Vertex2D& a, const Vertex2D& b)
{
    const Vertex2D& t = a.y <= b.y ? a : b;
    const Vertex2D& btm = a.y <= b.y ? b : a;
    const int row0 = t.y > m_first ? t.y : m_first;
    const int row1 = btm.y < m_last ? btm.y : m_last;
    if (row0 >= row1)
        return;
    const int dx = btm.x - t.x;
    const int dy = btm.y - t.y;
    CFMath* math = SharedMath();
    int q, r;
    CFMath::FloorDivMod(dx * (row0 - t.y) - 1, dy, q, r);
    int x = q + t.x + 1;
    int qs, rs;
    CFMath::FloorDivMod(dx, dy, qs, rs);
    // Texels step by a reciprocal multiply; dy is at most the span table's height.
    const int du = math->FastDiv((btm.u - t.u) << 12, dy);
    const int dv = math->FastDiv((btm.v - t.v) << 12, dy);
    // Texels that run downwards start 1/4096 lower, so a region's exclusive end falls on its last
    // texel: 8 << 12 is 32768, and 32767 >> 12 is 7, not 8.
    int u = (t.u << 12) - (du < 0 ? 1 : 0) + du * (row0 - t.y);
    int v = (t.v << 12) - (dv < 0 ? 1 : 0) + dv * (row0 - t.y);
    for (int y = row0; y < row1; ++y) {
        SpanT& s = m_spans[y - m_first];
        if (x < s.left) {
            s.left = static_cast<int16_t>(x);
            s.uLeft = u;
            s.vLeft = v;
        }
        if (x > s.right) {
            s.right = static_cast<int16_t>(x);
            s.uRight = u;
            s.vRight = v;
        }
        r += rs;
        x += qs;
        if (r >= dy) {
            ++x;
            r -= dy;
        }
        u += du;
        v += dv;
    }
}

// The three sides drawn after the fill cover border pixels that the half-open spans leave out. A
// triangle lying on a single row gets nothing, sides included, because Prepare finds no rows.
void CGraphics::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    CSpanGenerator* gen = new CSpanGenerator;
    int ymin = y1, ymax = y1;
    if (y2 < ymin) ymin = y2;
    if (y3 < ymin) ymin = y3;
    if (y2 > ymax) ymax = y2;
    if (y3 > ymax) ymax = y3;
    if (gen->Prepare(ymin, ymax, m_nClipTop, m_nClipBottom)) {
        const Vertex2D v1 = {x1, y1, 0, 0}, v2 = {x2, y2, 0, 0}, v3 = {x3, y3, 0, 0};
        gen->EmitEdge(v1, v2);
        gen->EmitEdge(v2, v3);
        gen->EmitEdge(v3, v1);
        for (int y = gen->m_first; y < gen->m_last; ++y) {
            const SpanT& s = gen->m_spans[y - gen->m_first];
            if (s.right > s.left)
                FillRect(s.left, y, s.right - s.left, 1);
        }
        DrawLine(x1, y1, x2, y2);
        DrawLine(x2, y2, x3, y3);
        DrawLine(x1, y1, x3, y3);
    }
    delete gen;
}

void CGraphics::DrawSpanT(int y, const SpanT& span, CImage* img, unsigned palette, CFMath* math)
{
    if (span.left >= span.right || !m_pImage || !m_pImage->GetPixels() || y < m_nClipTop || y >= m_nClipBottom)
        return;
    const int width = span.right - span.left;
    int du = width <= 4096 ? math->FastDiv(span.uRight - span.uLeft, width) : (span.uRight - span.uLeft) / width;
    int dv = width <= 4096 ? math->FastDiv(span.vRight - span.vLeft, width) : (span.vRight - span.vLeft) / width;
    int start = span.left;
    int u = span.uLeft - (du < 0 ? 1 : 0);
    int v = span.vLeft - (dv < 0 ? 1 : 0);
    // Hidden columns still advance the texels, so clipping does not shift the picture: with left =
    // -3 and the clip at 0, u skips three steps of du.
    if (start < m_nClipLeft) {
        u += du * (m_nClipLeft - start);
        v += dv * (m_nClipLeft - start);
        start = m_nClipLeft;
    }
    const int end = span.right < m_nClipRight ? span.right : m_nClipRight;
    if (end <= start)
        return;
    void* row = static_cast<uint8_t*>(m_pImage->GetPixels()) + y * m_pImage->GetPitch();
    FillHLineT(u, du, v, dv, img, row, start, end - start, palette);
}

void CGraphics::DrawPoly3T(const Vertex2D v[3], CImage* img, unsigned palette)
{
    CSpanGenerator* gen = new CSpanGenerator;
    int ymin = v[0].y, ymax = v[0].y;
    for (int i = 1; i < 3; ++i) {
        if (v[i].y < ymin) ymin = v[i].y;
        if (v[i].y > ymax) ymax = v[i].y;
    }
    if (gen->Prepare(ymin, ymax, m_nClipTop, m_nClipBottom)) {
        gen->EmitEdgeT(v[0], v[1]);
        gen->EmitEdgeT(v[1], v[2]);
        gen->EmitEdgeT(v[2], v[0]);
        for (int y = gen->m_first; y < gen->m_last; ++y)
            DrawSpanT(y, gen->m_spans[y - gen->m_first], img, palette, SharedMath());
    }
    delete gen;
}

// With one span per row the quad must be convex, its corners given in order round the outline; a
// dent would be filled across.
void CGraphics::DrawPoly4T(const Vertex2D v[4], CImage* img, unsigned palette)
{
    CSpanGenerator* gen = new CSpanGenerator;
    int ymin = v[0].y, ymax = v[0].y;
    for (int i = 1; i < 4; ++i) {
        if (v[i].y < ymin) ymin = v[i].y;
        if (v[i].y > ymax) ymax = v[i].y;
    }
    if (gen->Prepare(ymin, ymax, m_nClipTop, m_nClipBottom)) {
        gen->EmitEdgeT(v[0], v[1]);
        gen->EmitEdgeT(v[1], v[2]);
        gen->EmitEdgeT(v[2], v[3]);
        gen->EmitEdgeT(v[3], v[0]);
        for (int y = gen->m_first; y < gen->m_last; ++y)
            DrawSpanT(y, gen->m_spans[y - gen->m_first], img, palette, SharedMath());
    }
    delete gen;
}

// Moves the corners of the box while each keeps its texel, so the picture follows. dw and dh are
// the size before the quarter turn, and positions are target coordinates: no translation is added.
void CGraphics::DrawRegion(CImage* img, int sx, int sy, int sw, int sh, int t, int x, int y, int dw, int dh, int cx,
                           int cy, int angle, unsigned palette)
{
    Vertex2D v[4] = {{x, y, sx, sy}, {x + dw, y, sx + sw, sy}, {x + dw, y + dh, sx + sw, sy + sh}, {x, y + dh, sx, sy + sh}};
    const int flags = TransformToFlag(t);
    if (flags & 1) {
        // Positions are compared with the untouched box, so both mirrors must come before the
        // turn, which moves corners off those values.
        for (Vertex2D& c : v)
            c.x = (c.x == x) ? x + dw : x;
    }
    if (flags & 2) {
        for (Vertex2D& c : v)
            c.y = (c.y == y) ? y + dh : y;
    }
    if (flags & 4) {
        // A clockwise quarter turn about the box centre: for a 4 x 2 box at (0, 0) the centre is
        // (2, 1) and the top left corner goes to (3, -1), the new top right.
        const int mx = x + dw / 2, my = y + dh / 2;
        for (Vertex2D& c : v) {
            const int nx = mx + my - c.y;
            const int ny = my + c.x - mx;
            c.x = nx;
            c.y = ny;
        }
    }
    const CFMath::Point2D centre = {cx, cy};
    for (Vertex2D& c : v) {
        const CFMath::Point2D p = {c.x, c.y};
        CFMath::Point2D out;
        CFMath::Rotate(out, p, centre, angle);
        c.x = out.x;
        c.y = out.y;
    }
    DrawPoly4T(v, img, palette);
}
