/*
 * Draws shapes, image regions and texture spans in software into a 16-bit target image. A drawing
 * call adds the translation where it has one, limits itself to the clip rectangle or the target's
 * bounds, converts the current colour to R5G6B5 and writes through GetPixelPointer or a routine
 * from Blitters.h. Image regions are described in a BlitParam and copied by a blitter taken from a
 * table by source depth, colour key and opacity. FillHLineT stands apart, since it writes to a row
 * the caller passes in and doesn't look at the target image.
 */
#include "engine/GraphicsT.h"

#include "engine/Image.h"

namespace {

enum { SLOT_PALETTE = 0, SLOT_32 = 1, SLOT_16 = 2, SLOT_KEYED = 3, SLOT_TRANSLUCENT = 6 };

} // namespace

// The order must match the SLOT_ values, because the index is a sum: 6 below full opacity, plus
// the source's slot, plus 3 with a colour key. A keyed 16-bit image at opacity 128 gives 6 + 2 + 3
// = 11, BlitD16S16KO. The 32-bit blitters appear twice per opacity group, so a key doesn't change
// the choice for them.
CGraphicsT<unsigned short, 16>::CGraphicsT()
    : m_blitters{BlitD16S8P, BlitD16S32A, BlitD16S16, BlitD16S8PK, BlitD16S32A, BlitD16S16K,
                 BlitD16S8PO, BlitD16S32AO, BlitD16S16O, BlitD16S8PKO, BlitD16S32AO, BlitD16S16KO}
{
}

CGraphicsT<unsigned short, 16>::~CGraphicsT() {}

bool CGraphicsT<unsigned short, 16>::HasTarget() const
{
    return m_pImage && m_pImage->GetPixels() && m_pImage->GetBpp() == 16;
}

// Does no checks: call it only after HasTarget has passed and with a point inside the image. The
// sum is done on bytes because the pitch counts bytes, hence 2 * x for 16-bit pixels.
uint16_t* CGraphicsT<unsigned short, 16>::GetPixelPointer(int x, int y) const
{
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(m_pImage->GetPixels()) + y * m_pImage->GetPitch() + 2 * x);
}

void CGraphicsT<unsigned short, 16>::SetPixel_NoTranslat(int x, int y, unsigned native)
{
    if (!HasTarget())
        return;
    // The right and bottom clip edges are exclusive, so a clip from 0 to 10 lets through 0 to 9.
    if (x >= m_nClipLeft && x < m_nClipRight && y >= m_nClipTop && y < m_nClipBottom)
        *GetPixelPointer(x, y) = static_cast<uint16_t>(native);
}

// The colour is stored as it comes, cut to its low 16 bits, so the caller must have converted it
// to R5G6B5 already.
void CGraphicsT<unsigned short, 16>::SetPixel(int x, int y, unsigned colour)
{
    SetPixel_NoTranslat(x + m_nTranslateX, y + m_nTranslateY, colour);
}

void CGraphicsT<unsigned short, 16>::DrawRegion_NoClip_NoTranslat(CImage* img, int sx, int sy, int w, int h, int t,
                                                                   int x, int y, unsigned palette)
{
    if (!HasTarget() || !img || !img->GetPixels() || w <= 0 || h <= 0)
        return;
    // The source rectangle must lie in the image: callers pass sprite module rectangles from files.
    if (sx < 0 || sy < 0 || sx + w > img->GetWidth() || sy + h > img->GetHeight())
        return;
    const int pitch = m_pImage->GetPitch();
    int dx, dy, pixelStep, rowStep;
    // Each case picks the target pixel where the first source pixel lands and the byte steps to
    // the next pixel and the next row. Bit 0 flips vertically and bit 1 horizontally in cases 0 to
    // 3; cases 4 to 7 run source rows down or up target columns. With t = 5 and a 3 x 2 source at
    // (10, 20), the first row runs down column 11 from y 20 to 22 and the second down column 10, a
    // quarter turn clockwise.
    switch (t & 7) {
    default:
    case 0: dx = x;         dy = y;         pixelStep = 2;      rowStep = pitch;  break;
    case 1: dx = x;         dy = y + h - 1; pixelStep = 2;      rowStep = -pitch; break;
    case 2: dx = x + w - 1; dy = y;         pixelStep = -2;     rowStep = pitch;  break;
    case 3: dx = x + w - 1; dy = y + h - 1; pixelStep = -2;     rowStep = -pitch; break;
    case 4: dx = x;         dy = y;         pixelStep = pitch;  rowStep = 2;      break;
    case 5: dx = x + h - 1; dy = y;         pixelStep = pitch;  rowStep = -2;     break;
    case 6: dx = x;         dy = y + w - 1; pixelStep = -pitch; rowStep = 2;      break;
    case 7: dx = x + h - 1; dy = y + w - 1; pixelStep = -pitch; rowStep = -2;     break;
    }
    // The clipped destination must lie in the target whatever the caller did to the clip.
    const bool turn = (t & 7) >= 4;
    // A turned region covers h x w pixels, so the bounds test has to swap the sides. Without it a
    // long sprite could pass the test and still be written past the last row.
    const int dw = turn ? h : w, dh = turn ? w : h;
    if (x < 0 || y < 0 || x + dw > m_pImage->GetWidth() || y + dh > m_pImage->GetHeight())
        return;

    BlitParam p = {};
    p.width = static_cast<uint16_t>(w);
    p.height = static_cast<uint16_t>(h);
    const unsigned opacity = GetOpacity();
    if (opacity != 255)
        p.opacity = static_cast<uint16_t>(opacity);
    p.sourcePitch = static_cast<uint16_t>(img->GetPitch());
    p.pixelStep = static_cast<int16_t>(pixelStep);
    p.rowStep = static_cast<int16_t>(rowStep);
    p.brightness = m_nBrightness;
    const bool keyed = img->IsColorKeyEnabled();
    if (keyed)
        p.colorKey = img->GetColorKey();
    // The two halves of the table differ only in opacity, so this offset can be added to the slot
    // whatever the source's form.
    const int group = opacity == 255 ? 0 : SLOT_TRANSLUCENT;

    void* dst = GetPixelPointer(dx, dy);
    const int bytes = img->GetBpp() == 32 ? 4 : (img->GetBpp() == 16 ? 2 : 1);
    const void* src = static_cast<const uint8_t*>(img->GetPixels()) + sy * img->GetPitch() + sx * bytes;

    switch (img->GetKind()) {
    case CImage::KIND_INDEXED: {
        CIndexedImage* indexed = static_cast<CIndexedImage*>(img);
        // Here the palette argument is the number of a palette, and each one holds 256 colours:
        // palette 2 starts at entry 512.
        if (!indexed->GetPalettes() || palette >= static_cast<unsigned>(indexed->GetPaletteCount()))
            return;
        p.palette = indexed->GetPalettes() + palette * 256;
        // A mask takes precedence over the table, so the key and the opacity reach this blitter
        // only through p. The mask has one byte per pixel and the same pitch as the indices, which
        // is why both are offset alike.
        if (indexed->GetMask()) {
            p.maskRow = indexed->GetMask() + sy * img->GetPitch() + sx;
            BlitD16S8A(dst, src, &p);
            return;
        }
        m_blitters[group + SLOT_PALETTE + (keyed ? SLOT_KEYED : 0)](dst, src, &p);
        return;
    }
    case CImage::KIND_RGB:
    case CImage::KIND_MUTABLE:
        if (img->GetBpp() == 32)
            m_blitters[group + SLOT_32 + (keyed ? SLOT_KEYED : 0)](dst, src, &p);
        else if (img->GetBpp() == 16 && img->HasAlpha())
            BlitD16S16A(dst, src, &p);
        else if (img->GetBpp() == 16)
            m_blitters[group + SLOT_16 + (keyed ? SLOT_KEYED : 0)](dst, src, &p);
        return;
    default:
        return;
    }
}

void CGraphicsT<unsigned short, 16>::FillRect(int x, int y, int w, int h)
{
    if (!HasTarget())
        return;
    // The far edges are worked out before clipping, so cutting the left edge narrows the rectangle
    // instead of moving it: x = -5, w = 20 with a clip starting at 0 leaves 0 to 15. A negative
    // size ends in the empty test below.
    int left = x + m_nTranslateX, top = y + m_nTranslateY;
    int right = left + w, bottom = top + h;
    if (left < m_nClipLeft) left = m_nClipLeft;
    if (top < m_nClipTop) top = m_nClipTop;
    if (right > m_nClipRight) right = m_nClipRight;
    if (bottom > m_nClipBottom) bottom = m_nClipBottom;
    if (right <= left || bottom <= top)
        return;
    if (GetOpacity() == 255)
        FillRect16(GetPixelPointer(left, top), right - left, bottom - top, m_pImage->GetPitch(),
                   static_cast<uint16_t>(ToNativeColorS(m_color)));
    else
        FillRectARGB16(GetPixelPointer(left, top), right - left, bottom - top, m_pImage->GetPitch(), m_color);
}

void CGraphicsT<unsigned short, 16>::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
    // A translucent colour draws no line.
    if (!HasTarget() || GetOpacity() != 255)
        return;
    // With both ends inside the target, the straight line between them is inside too, so
    // DrawLine16 needs no clipping. A line with one end outside is dropped whole, not shortened.
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x1 >= m_pImage->GetWidth() || x2 >= m_pImage->GetWidth()
        || y1 >= m_pImage->GetHeight() || y2 >= m_pImage->GetHeight())
        return;
    DrawLine16(GetPixelPointer(x1, y1), x2 - x1, y2 - y1, m_pImage->GetPitch(), ToNativeColorS(m_color));
}

// Walks one eighth of the circle with integer arithmetic and mirrors each point eight ways. The
// sign of e tells whether r stays or shrinks by one, and e must be updated before r and i change.
// For r = 3 the points are (0, 3), (1, 3) and (2, 2). A negative r draws nothing.
void CGraphicsT<unsigned short, 16>::DrawCircle(int cx, int cy, int r)
{
    cx += m_nTranslateX;
    cy += m_nTranslateY;
    const unsigned c = ToNativeColorS(m_color);
    int i = 0;
    int e = 1 - r;
    while (r >= i) {
        SetPixel_NoTranslat(cx + i, cy + r, c);
        SetPixel_NoTranslat(cx - i, cy + r, c);
        SetPixel_NoTranslat(cx + i, cy - r, c);
        SetPixel_NoTranslat(cx - i, cy - r, c);
        SetPixel_NoTranslat(cx + r, cy - i, c);
        SetPixel_NoTranslat(cx - r, cy - i, c);
        SetPixel_NoTranslat(cx + r, cy + i, c);
        SetPixel_NoTranslat(cx - r, cy + i, c);
        if (e < 0) {
            e += 2 * i + 3;
        } else {
            e += 2 * i + 5 - 2 * r;
            --r;
        }
        ++i;
    }
}

// Uses the stepping of DrawCircle with two distances: a places the points above and below the
// centre, b those to the sides. Only b drives e, only a ends the loop, and both shrink together,
// so their difference is constant. Equal values set the same pixels as DrawCircle.
void CGraphicsT<unsigned short, 16>::DrawArc(int cx, int cy, int a, int b)
{
    cx += m_nTranslateX;
    cy += m_nTranslateY;
    const unsigned c = ToNativeColorS(m_color);
    int i = 0;
    int e = 1 - b;
    while (a >= i) {
        SetPixel_NoTranslat(cx + i, cy + a, c);
        SetPixel_NoTranslat(cx - i, cy + a, c);
        SetPixel_NoTranslat(cx + i, cy - a, c);
        SetPixel_NoTranslat(cx - i, cy - a, c);
        SetPixel_NoTranslat(cx + b, cy - i, c);
        SetPixel_NoTranslat(cx - b, cy - i, c);
        SetPixel_NoTranslat(cx + b, cy + i, c);
        SetPixel_NoTranslat(cx - b, cy + i, c);
        if (e < 0) {
            e += 2 * i + 3;
        } else {
            e += 2 * i + 5 - 2 * b;
            --a;
            --b;
        }
        ++i;
    }
}

// Both ends are inclusive, so a run from -3 to 2 becomes 0 to 2, three pixels. It reads the
// target's size directly, so the caller must have checked HasTarget.
void CGraphicsT<unsigned short, 16>::FillRun(int y, int x1, int x2, uint16_t colour)
{
    // Circles fill against the target's bounds, not the clip rectangle.
    if (y < 0 || y >= m_pImage->GetHeight())
        return;
    if (x1 < 0)
        x1 = 0;
    if (x2 >= m_pImage->GetWidth())
        x2 = m_pImage->GetWidth() - 1;
    if (x2 < x1)
        return;
    uint16_t* d = GetPixelPointer(x1, y);
    for (int x = x1; x <= x2; ++x)
        *d++ = colour;
}

void CGraphicsT<unsigned short, 16>::FillCircle(int cx, int cy, int r)
{
    if (!HasTarget())
        return;
    cx += m_nTranslateX;
    cy += m_nTranslateY;
    const uint16_t c = static_cast<uint16_t>(ToNativeColorS(m_color));
    SetPixel_NoTranslat(cx, cy + r, c);
    SetPixel_NoTranslat(cx, cy - r, c);
    SetPixel_NoTranslat(cx + r, cy, c);
    SetPixel_NoTranslat(cx - r, cy, c);
    int i = 0;
    int e = 1 - r;
    // The steps match DrawCircle, so the fill ends on the same outline. Rows are written more than
    // once, which is harmless as the colour is solid and opacity plays no part. For r = 3 the rows
    // at distance 3 end up 3 pixels wide, those at 2 are 5 wide and the middle three are 7.
    while (r >= i) {
        FillRun(cy + r, cx - i, cx + i, c);
        FillRun(cy - r, cx - i, cx + i, c);
        FillRun(cy + i, cx - r, cx + r, c);
        FillRun(cy - i, cx - r, cx + r, c);
        if (e < 0) {
            e += 2 * i + 3;
        } else {
            e += 2 * i + 5 - 2 * r;
            --r;
        }
        ++i;
    }
}

// Nothing is clipped here: x and count are in pixels and must stay within the row the caller
// gives.
void CGraphicsT<unsigned short, 16>::FillHLineT(int u, int du, int v, int dv, CImage* img, void* row, int x, int count,
                                                unsigned palette)
{
    if (!img || !img->GetPixels() || !row || count <= 0)
        return;
    uint16_t* dst = static_cast<uint16_t*>(row) + x;
    const SpanSource src = {static_cast<const uint8_t*>(img->GetPixels()), img->GetPitch(), img->GetWidth(),
                            img->GetHeight()};
    const unsigned opacity = GetOpacity();
    if (img->GetKind() == CImage::KIND_INDEXED) {
        CIndexedImage* indexed = static_cast<CIndexedImage*>(img);
        // The palette argument is an entry offset into the image's palettes.
        if (!indexed->GetPalettes() || palette + 256 > static_cast<unsigned>(indexed->GetPaletteCount()) * 256)
            return;
        const uint16_t* pal = indexed->GetPalettes() + palette;
        if (opacity == 255)
            FillHLineTD16S8PK(dst, count, u, du, v, dv, src, pal, img->GetColorKey());
        else
            FillHLineTD16S8PKO(dst, count, u, du, v, dv, src, pal, img->GetColorKey(), opacity);
    } else if (img->GetKind() == CImage::KIND_RGB && img->GetBpp() == 32) {
        // Other sources, such as 16-bit or mutable images, leave the row untouched.
        if (opacity == 255)
            FillHLineTD16S32A(dst, count, u, du, v, dv, src);
        else
            FillHLineTD16S32AO(dst, count, u, du, v, dv, src, opacity);
    }
}
