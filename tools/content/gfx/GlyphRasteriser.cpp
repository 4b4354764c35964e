/*
 * Turns code points into 8-bit coverage bitmaps with FreeType and works out how a bitmap sits in a
 * sheet cell. Open has to succeed before anything renders, as it fixes the pixel size and the
 * rounded line metrics. Render copies a bitmap out of the face's single glyph slot, RenderLetter
 * builds on it to part an accent from its letter, and FitCell places the result from the glyph's
 * own numbers alone.
 */
#include "content/gfx/GlyphRasteriser.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

GlyphRasteriser::GlyphRasteriser() {}

GlyphRasteriser::~GlyphRasteriser()
{
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, which would
    // leave m_face dangling.
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool GlyphRasteriser::Open(const std::string& file, int pixelSize)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return false;
    // Each handle is stored as soon as it exists, so the destructor releases it even when a later
    // step fails.
    m_library = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face))
        return false;
    m_face = face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)))
        return false;
    // FreeType gives these in 1/64 pixel; adding 63 before the shift rounds up, so 593 (9.27
    // pixels) becomes 10. The descender is negative below the baseline, hence the sign change.
    m_ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    m_descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    return true;
}

bool GlyphRasteriser::HasGlyph(uint32_t codePoint) const
{
    return m_face && FT_Get_Char_Index(static_cast<FT_Face>(m_face), codePoint) != 0;
}

bool GlyphRasteriser::Render(uint32_t codePoint, Glyph& out) const
{
    // Cleared first, so a failed call leaves an empty glyph with no advance.
    out = Glyph();
    FT_Face face = static_cast<FT_Face>(m_face);
    if (!face)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (!index)
        return false;
    // The fonts' own hinting instructions, rendered with 256 levels of coverage.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL))
        return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        return false;
    const FT_Bitmap& b = face->glyph->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    // Rounded to the nearest pixel, unlike the line metrics: 600 / 64 = 9.4 gives 9.
    out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    // Copied by row because the pitch can be larger than the width, and copied at all because the
    // next Render overwrites the slot.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = b.buffer[y * b.pitch + x];
    return true;
}

GlyphRasteriser::Cell GlyphRasteriser::FitCell(const Glyph& g, int padLeft, int padRight)
{
    // Columns fainter than this are no ink a player sees; they may be cut.
    constexpr uint8_t kInk = 32;
    int lo = 0, hi = -1;
    bool any = false;
    for (int x = 0; x < g.width; ++x) {
        bool inked = false;
        for (int y = 0; y < g.height && !inked; ++y)
            inked = g.coverage[static_cast<size_t>(y) * g.width + x] >= kInk;
        if (!inked)
            continue;
        if (!any)
            lo = g.left + x;
        hi = g.left + x;
        any = true;
    }
    Cell cell;
    int inner = g.advance;
    if (any) {
        // Advance 5 with ink in columns -1 to 4 gives inner 6 and shift 1; advance 6 with ink in
        // columns 1 to 6 gives inner 6 and shift -1. Both land in columns 0 to 5. The shift does
        // not include padLeft.
        inner = std::max(inner, hi - lo + 1);
        if (lo < 0)
            cell.shift = -lo;
        else if (hi > inner - 1)
            cell.shift = inner - 1 - hi;
    }
    cell.width = inner + padLeft + padRight;
    return cell;
}

uint32_t GlyphRasteriser::AccentBase(uint32_t cp)
{
    // Latin-1 from 0xC0, by code: the base letter, or 0 (ring, cedilla, stroke, ligatures, signs).
    static const char kLatin1[] = "AAAAA\0\0\0EEEEIIII\0N" "OOOOO\0\0UUUUY\0\0"
                                  "aaaaa\0\0\0eeee\1\1\1\1\0n" "ooooo\0\0uuuuy\0y";
    if (cp >= 0xC0 && cp <= 0xFF) {
        const char base = kLatin1[cp - 0xC0];
        // Entry 1 marks the accented small i, whose base is the dotless i: the top of a plain i
        // would be its dot.
        return base == 1 ? 0x131 : static_cast<unsigned char>(base);
    }
    switch (cp) {
    case 0x11E: return 'G';
    case 0x11F: return 'g';
    case 0x130: return 'I';
    default: return 0;
    }
}

bool GlyphRasteriser::RenderLetter(uint32_t codePoint, Glyph& out) const
{
    if (!Render(codePoint, out))
        return false;
    const uint32_t baseCode = AccentBase(codePoint);
    Glyph base;
    if (!baseCode || !Render(baseCode, base) || base.coverage.empty() || out.top + 1 > m_ascender)
        return true;
    // The rows above the letter's top are the accent's; the lowest of them and the letter's top
    // row both inked means the two touch.
    const int accentRows = out.top - base.top;
    // With a top of 10 over a base top of 7, rows 0 to 2 are the accent and row 3 starts the
    // letter. Outside this range one of the two rows tested below would not exist.
    if (accentRows <= 0 || accentRows >= out.height)
        return true;
    auto inked = [&](int row) {
        for (int x = 0; x < out.width; ++x)
            if (out.coverage[static_cast<size_t>(row) * out.width + x] > 40)
                return true;
        return false;
    };
    if (!inked(accentRows - 1) || !inked(accentRows))
        return true;
    // A blank row between them, the accent one pixel higher.
    out.coverage.insert(out.coverage.begin() + static_cast<long>(accentRows) * out.width, static_cast<size_t>(out.width), 0);
    ++out.height;
    // Raised together with the height, so the letter stays on its baseline and only the accent
    // moves.
    ++out.top;
    return true;
}

int GlyphRasteriser::Measure(const std::string& utf8) const
{
    int w = 0;
    for (uint32_t cp : Decode(utf8)) {
        Glyph g;
        // A code point the face lacks adds nothing, and no kerning is applied.
        if (Render(cp, g))
            w += g.advance;
    }
    return w;
}

std::vector<uint32_t> GlyphRasteriser::Decode(const std::string& utf8)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        int extra = b < 0x80 ? 0 : (b >= 0xF0 ? 3 : (b >= 0xE0 ? 2 : (b >= 0xC0 ? 1 : 0)));
        // A sequence cut off by the end of the string yields its lead byte as a code point of its
        // own.
        if (i + extra >= utf8.size())
            extra = 0;
        // The mask keeps the payload of the lead byte: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 |
        // 0x29 gives 0xE9.
        uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
