/*
 * Paints pixels, rectangles, lines and textured spans straight into 16-bit R5G6B5 memory. The
 * rectangular blits mostly share one walker, which steps through source and destination while a
 * small rule decides what becomes of each pixel: plain copy, key test, blend or brightness. The
 * textured spans instead step fixed-point texture coordinates along one destination row. Nothing
 * is clipped against the destination, so callers must pass blocks, lines and spans that already
 * lie inside it. No state is kept between calls.
 */
#include "engine/Blitters.h"

#include <cstring>

namespace {

// Offsets are in bytes, not pixels, and may be negative, because mirrored and turned blits step
// backwards through the destination.
inline uint16_t* At(void* row, int offset)
{
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(row) + offset);
}

// Brightness steps beyond 16 either way overshoot the 6-bit range, and an unclamped channel would
// spill into its neighbour when the fields are packed again.
inline int Clamp63(int c)
{
    return c < 0 ? 0 : (c > 63 ? 63 : c);
}

// Lightens (k > 0) or darkens (k < 0) a colour in steps of 1/16, on 6-bit channels.
inline uint16_t Brighten(uint16_t c, int k)
{
    // Red and blue are doubled so that all three channels share the 0..63 scale and one formula
    // serves them.
    int r = ((c >> 11) & 0x1F) * 2;
    int g = (c >> 5) & 0x3F;
    int b = (c & 0x1F) * 2;
    // Lightening moves a channel towards 63 by k/16 of the distance left, darkening takes k/16 of
    // its own value away. For a 5-bit red of 10, widened to 20, k = 8 gives 20 + 8 * 43 / 16 = 41,
    // stored as 20; k = -8 gives 10, stored as 5. With k = 0 the colour comes back unchanged.
    if (k > 0) {
        r += k * (63 - r) / 16;
        g += k * (63 - g) / 16;
        b += k * (63 - b) / 16;
    } else {
        r += k * r / 16;
        g += k * g / 16;
        b += k * b / 16;
    }
    r = Clamp63(r) / 2;
    g = Clamp63(g);
    b = Clamp63(b) / 2;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// Walks the rows and pixels of a blit; the rule maps (destination, source index) to a write.
template <typename Src, typename Rule>
inline void Walk(void* dst, const void* src, const BlitParam* p, Rule rule)
{
    // The transform lies wholly in dst and the two steps. For a mirrored row dst is the row's last
    // pixel and pixelStep is -2; for a quarter turn pixelStep is plus or minus the destination
    // pitch and rowStep moves sideways. The source is always read forwards. The rule also receives
    // the row and column, which the mask blits need to find their alpha.
    uint8_t* rowDst = static_cast<uint8_t*>(dst);
    const uint8_t* rowSrc = static_cast<const uint8_t*>(src);
    const int w = p->width;
    for (int y = 0; y < p->height; ++y) {
        const Src* s = reinterpret_cast<const Src*>(rowSrc);
        int offset = 0;
        int i = 0;
        // Four pixels a step, then the remaining 0..3.
        for (; i + 4 <= w; i += 4) {
            rule(At(rowDst, offset), s[i], y, i);
            rule(At(rowDst, offset + p->pixelStep), s[i + 1], y, i + 1);
            rule(At(rowDst, offset + 2 * p->pixelStep), s[i + 2], y, i + 2);
            rule(At(rowDst, offset + 3 * p->pixelStep), s[i + 3], y, i + 3);
            offset += 4 * p->pixelStep;
        }
        for (; i < w; ++i) {
            rule(At(rowDst, offset), s[i], y, i);
            offset += p->pixelStep;
        }
        rowDst += p->rowStep;
        rowSrc += p->sourcePitch;
    }
}

inline uint16_t BlendARGB(uint16_t d, uint32_t s, int a)
{
    return Blend565(d, ARGBTo565(s), a);
}

// 4-bit channels widened to the 5- and 6-bit fields, blended by the 4-bit alpha over 15.
inline uint16_t Blend4444(uint16_t d, uint16_t s)
{
    // The source holds red in its top four bits, then green, blue and alpha. Dividing by 15 makes
    // alpha 15 yield exactly the widened source and alpha 0 leave the destination alone. Widening
    // by 2 and 4 tops out at 30, 60 and 30, so a source of 0xFFFF gives slightly less than full
    // white.
    const int a = s & 0xF;
    const int sr = ((s >> 12) & 0xF) * 2, sg = ((s >> 8) & 0xF) * 4, sb = ((s >> 4) & 0xF) * 2;
    const int dr = (d >> 11) & 0x1F, dg = (d >> 5) & 0x3F, db = d & 0x1F;
    const int r = dr + a * (sr - dr) / 15;
    const int g = dg + a * (sg - dg) / 15;
    const int b = db + a * (sb - db) / 15;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

inline const uint8_t* Texel(const SpanSource& src, int u, int v, int bytes)
{
    // Coordinates carry 12 fraction bits, so u = 0x2800 (2.5) reads column 2. The shift keeps the
    // sign: a coordinate just below zero becomes -1 and is refused here instead of being folded
    // onto column 0. Callers must test for null before reading.
    const int tx = u >> 12;
    const int ty = v >> 12;
    if (tx < 0 || ty < 0 || tx >= src.width || ty >= src.height)
        return nullptr;
    return src.pixels + ty * src.pitch + tx * bytes;
}

} // namespace

// The fields are blended in place, without shifting them down first; the masks then drop the
// fraction bits that would otherwise run into the field below. The weight counts in 1/256: 0 keeps
// d, 256 would give s exactly, and 255 stays just short, so full red over black ends at 30 of 31.
uint16_t Blend565(uint16_t d, uint16_t s, int a)
{
    const int dr = d & 0xF800, dg = d & 0x7E0, db = d & 0x1F;
    const int r = (dr + ((a * ((s & 0xF800) - dr)) >> 8)) & 0xF800;
    const int g = (dg + ((a * ((s & 0x7E0) - dg)) >> 8)) & 0x7E0;
    const int b = (db + ((a * ((s & 0x1F) - db)) >> 8)) & 0x1F;
    return static_cast<uint16_t>(r | g | b);
}

// Each source byte indexes the palette directly, so the palette must have an entry for every index
// the picture uses.
void BlitD16S8P(void* dst, const void* src, const BlitParam* p)
{
    const uint16_t* pal = p->palette;
    Walk<uint8_t>(dst, src, p, [pal](uint16_t* d, uint8_t s, int, int) { *d = pal[s]; });
}

void BlitD16S8PO(void* dst, const void* src, const BlitParam* p)
{
    const uint16_t* pal = p->palette;
    const int a = p->opacity;
    Walk<uint8_t>(dst, src, p, [pal, a](uint16_t* d, uint8_t s, int, int) { *d = Blend565(*d, pal[s], a); });
}

// The key is compared with the colour looked up in the palette, not with the index, so several
// indexes sharing that colour are all transparent. The test comes before the brightness change;
// afterwards the key colour could no longer be recognised. A key above 0xFFFF equals no 16-bit
// colour and so makes every pixel opaque.
void BlitD16S8PB(void* dst, const void* src, const BlitParam* p)
{
    const uint16_t* pal = p->palette;
    const uint32_t key = p->colorKey;
    const int k = p->brightness;
    Walk<uint8_t>(dst, src, p, [pal, key, k](uint16_t* d, uint8_t s, int, int) {
        const uint16_t c = pal[s];
        if (c != key)
            *d = Brighten(c, k);
    });
}

void BlitD16S8PK(void* dst, const void* src, const BlitParam* p)
{
    // Brightness is settled once for the whole blit, which keeps the common inner loop down to a
    // lookup and a compare.
    if (p->brightness != 0) {
        BlitD16S8PB(dst, src, p);
        return;
    }
    const uint16_t* pal = p->palette;
    const uint32_t key = p->colorKey;
    Walk<uint8_t>(dst, src, p, [pal, key](uint16_t* d, uint8_t s, int, int) {
        const uint16_t c = pal[s];
        if (c != key)
            *d = c;
    });
}

void BlitD16S8PKO(void* dst, const void* src, const BlitParam* p)
{
    const uint16_t* pal = p->palette;
    const uint32_t key = p->colorKey;
    const int a = p->opacity;
    Walk<uint8_t>(dst, src, p, [pal, key, a](uint16_t* d, uint8_t s, int, int) {
        const uint16_t c = pal[s];
        if (c != key)
            *d = Blend565(*d, c, a);
    });
}

// The mask holds one alpha byte per source pixel and is indexed with the source pitch, so it must
// have the same layout as the index plane, and maskRow must point at the alpha of the first pixel
// drawn. Mask position follows the source, so it stays right under mirrors and turns.
void BlitD16S8A(void* dst, const void* src, const BlitParam* p)
{
    if (p->brightness != 0) {
        BlitD16S8AB(dst, src, p);
        return;
    }
    const uint16_t* pal = p->palette;
    const uint8_t* mask = p->maskRow;
    const int pitch = p->sourcePitch;
    Walk<uint8_t>(dst, src, p, [pal, mask, pitch](uint16_t* d, uint8_t s, int y, int i) {
        *d = Blend565(*d, pal[s], mask[y * pitch + i]);
    });
}

// The blend is done first and the brightness is applied to its result, whereas the keyed form
// brightens the source colour alone.
void BlitD16S8AB(void* dst, const void* src, const BlitParam* p)
{
    const uint16_t* pal = p->palette;
    const uint8_t* mask = p->maskRow;
    const int pitch = p->sourcePitch;
    const int k = p->brightness;
    Walk<uint8_t>(dst, src, p, [pal, mask, pitch, k](uint16_t* d, uint8_t s, int y, int i) {
        *d = Brighten(Blend565(*d, pal[s], mask[y * pitch + i]), k);
    });
}

// The weight is the top byte of each texel, and the colour is cut down to R5G6B5 before it is
// blended.
void BlitD16S32A(void* dst, const void* src, const BlitParam* p)
{
    Walk<uint32_t>(dst, src, p, [](uint16_t* d, uint32_t s, int, int) { *d = BlendARGB(*d, s, s >> 24); });
}

// Opacity scales each texel's own alpha before the blend: opacity 128 with alpha 255 gives 32640
// >> 8 = 127, about half.
void BlitD16S32AO(void* dst, const void* src, const BlitParam* p)
{
    const int o = p->opacity;
    Walk<uint32_t>(dst, src, p, [o](uint16_t* d, uint32_t s, int, int) {
        *d = BlendARGB(*d, s, (o * static_cast<int>(s >> 24)) >> 8);
    });
}

void BlitD16S16In2Byte(void* dst, const void* src, const BlitParam* p)
{
    // Only steps of 2 and -2 keep a source row within one destination row, which the two faster
    // paths below depend on. The forward path uses memcpy, so source and destination must not
    // overlap.
    if (p->pixelStep != 2 && p->pixelStep != -2) {
        // Quarter turns: rows do not run along destination rows, so copy pixel by pixel.
        Walk<uint16_t>(dst, src, p, [](uint16_t* d, uint16_t s, int, int) { *d = s; });
        return;
    }
    uint8_t* rowDst = static_cast<uint8_t*>(dst);
    const uint8_t* rowSrc = static_cast<const uint8_t*>(src);
    const int w = p->width;
    for (int y = 0; y < p->height; ++y) {
        if (p->pixelStep > 0) {
            std::memcpy(rowDst, rowSrc, static_cast<size_t>(w) * 2);
        } else {
            // Mirrored: the row is written backwards from its first destination pixel.
            const uint16_t* s = reinterpret_cast<const uint16_t*>(rowSrc);
            uint16_t* d = reinterpret_cast<uint16_t*>(rowDst);
            for (int i = 0; i < w; ++i)
                d[-i] = s[i];
        }
        rowDst += p->rowStep;
        rowSrc += p->sourcePitch;
    }
}

void BlitD16S16(void* dst, const void* src, const BlitParam* p)
{
    BlitD16S16In2Byte(dst, src, p);
}

void BlitD16S16A(void* dst, const void* src, const BlitParam* p)
{
    Walk<uint16_t>(dst, src, p, [](uint16_t* d, uint16_t s, int, int) { *d = Blend4444(*d, s); });
}

void BlitD16S16O(void* dst, const void* src, const BlitParam* p)
{
    const int a = p->opacity;
    Walk<uint16_t>(dst, src, p, [a](uint16_t* d, uint16_t s, int, int) { *d = Blend565(*d, s, a); });
}

// Here the key is compared with the source pixel itself, since there is no palette between them.
void BlitD16S16K(void* dst, const void* src, const BlitParam* p)
{
    const uint32_t key = p->colorKey;
    Walk<uint16_t>(dst, src, p, [key](uint16_t* d, uint16_t s, int, int) {
        if (s != key)
            *d = s;
    });
}

void BlitD16S16KO(void* dst, const void* src, const BlitParam* p)
{
    const uint32_t key = p->colorKey;
    const int a = p->opacity;
    Walk<uint16_t>(dst, src, p, [key, a](uint16_t* d, uint16_t s, int, int) {
        if (s != key)
            *d = Blend565(*d, s, a);
    });
}

void FillRect16(void* dst, int w, int h, int pitch, uint16_t colour)
{
    uint8_t* row = static_cast<uint8_t*>(dst);
    // The colour sits in both halves of the word, so the byte order of the machine does not
    // matter: 0x1234 becomes 0x12341234.
    const uint32_t pair = colour | (static_cast<uint32_t>(colour) << 16);
    for (int y = 0; y < h; ++y, row += pitch) {
        uint16_t* d = reinterpret_cast<uint16_t*>(row);
        // Word writes need a start on a 4-byte boundary and an even width. The start is tested
        // again for each row, because a pitch that is not a multiple of 4 changes the alignment
        // from row to row.
        if ((reinterpret_cast<uintptr_t>(d) & 3) == 0 && (w & 1) == 0) {
            // Two pixels per word, eight pixels a step.
            uint32_t* d32 = reinterpret_cast<uint32_t*>(d);
            const int words = w / 2;
            int i = 0;
            for (; i + 4 <= words; i += 4) {
                d32[i] = pair;
                d32[i + 1] = pair;
                d32[i + 2] = pair;
                d32[i + 3] = pair;
            }
            for (; i < words; ++i)
                d32[i] = pair;
        } else {
            for (int i = 0; i < w; ++i)
                d[i] = colour;
        }
    }
}

void FillRectARGB16(void* dst, int w, int h, int pitch, uint32_t argb)
{
    const unsigned a = argb >> 24;
    const unsigned r8 = (argb >> 16) & 0xFF, g8 = (argb >> 8) & 0xFF, b8 = argb & 0xFF;
    // The source share is the same for the whole block, so it is multiplied by alpha once, here.
    // With alpha 128 and red 255 the product is 32640, which leaves 15 of 31 in the red field;
    // green gets 31 of 63.
    const unsigned src = ((a * r8) & 0xF800) | (((a * g8) >> 10) << 5) | ((a * b8) >> 11);
    // Source and destination weights add up to 256, so alpha 0 leaves the pixels exactly as they
    // were.
    const unsigned keep = 256 - a;
    uint8_t* row = static_cast<uint8_t*>(dst);
    for (int y = 0; y < h; ++y, row += pitch) {
        uint16_t* d = reinterpret_cast<uint16_t*>(row);
        for (int i = 0; i < w; ++i) {
            const unsigned c = d[i];
            const unsigned rest = (((c & 0xF800) * keep) >> 8 & 0xF800) | (((c & 0x7E0) * keep) >> 8 & 0x7E0)
                                  | (((c & 0x1F) * keep) >> 8 & 0x1F);
            // The addition cannot carry from one field into the next: both shares are rounded
            // down, and their sum stays within 31, 63 and 31 even at alpha 255.
            d[i] = static_cast<uint16_t>(src + rest);
        }
    }
}

void DrawLine16(uint16_t* p, int dx, int dy, int pitch, unsigned colour)
{
    const int xStep = dx < 0 ? -2 : 2;
    const int yStep = dy < 0 ? -pitch : pitch;
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    // The longer axis advances on each pass, so the line has no gaps; a tie counts as x-major and
    // then steps diagonally every time.
    const bool xMajor = ax >= ay;
    const int major = xMajor ? ax : ay;
    const int minor = xMajor ? ay : ax;
    const int majorStep = xMajor ? xStep : yStep;
    const int minorStep = xMajor ? yStep : xStep;
    uint8_t* d = reinterpret_cast<uint8_t*>(p);
    // The sign of e tells whether the ideal line has reached the halfway point to the next minor
    // position. For dx = 4, dy = 2 it starts at 0 and the pixels are (0,0), (1,1), (2,1), (3,2),
    // (4,2). A zero-length line still draws its one pixel.
    int e = 2 * minor - major;
    for (int i = 0; i <= major; ++i) {
        *reinterpret_cast<uint16_t*>(d) = static_cast<uint16_t>(colour);
        if (e >= 0) {
            d += minorStep;
            e -= 2 * major;
        }
        e += 2 * minor;
        d += majorStep;
    }
}

void FillHLineTD16S8PK(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src,
                       const uint16_t* palette, uint32_t key)
{
    // The destination position moves on even when a texel is skipped, so the pixels that follow
    // stay in step with u and v.
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const uint8_t* t = Texel(src, u, v, 1);
        // The raw index is tested against the key, unlike in the paletted blits, which test the
        // looked-up colour. A caller must not pass a colour key here.
        if (t && *t != key)
            dst[i] = palette[*t];
    }
}

void FillHLineTD16S8PKO(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src,
                        const uint16_t* palette, uint32_t key, int opacity)
{
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const uint8_t* t = Texel(src, u, v, 1);
        if (t && *t != key)
            dst[i] = Blend565(dst[i], palette[*t], opacity);
    }
}

void FillHLineTD16S32A(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src)
{
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const uint8_t* t = Texel(src, u, v, 4);
        if (!t)
            continue;
        uint32_t s;
        // Copying the four bytes out avoids a 32-bit read through a byte pointer, which need not
        // be aligned for it.
        std::memcpy(&s, t, 4);
        dst[i] = BlendARGB(dst[i], s, s >> 24);
    }
}

void FillHLineTD16S32AO(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src, int opacity)
{
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const uint8_t* t = Texel(src, u, v, 4);
        if (!t)
            continue;
        uint32_t s;
        std::memcpy(&s, t, 4);
        // Global opacity and texel alpha combine as in the matching blit, so a picture keeps the
        // same translucency whether it is blitted or drawn as spans.
        dst[i] = BlendARGB(dst[i], s, (opacity * static_cast<int>(s >> 24)) >> 8);
    }
}
