/*
 * Loads glyph textures with their tables, measures and draws text one glyph region at a time, and
 * wraps 16-bit strings into lines. A 16-bit value is a glyph index plus 2, while an 8-bit
 * character goes through the style's map to the index itself. Init must run first, since it fills
 * the styles and the values of the skip mark and the line break. A page takes two calls on the
 * same string: InitPage stores the line ends, then DrawPage cuts the string there and hands each
 * line to DrawString. Both use the current style, so it must not change between them.
 */
#include "engine/GLFont.h"

#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/MemoryStream.h"

#include <string>
#include <vector>

CGLFont::CGLFont() {}

CGLFont::~CGLFont()
{
    for (Style& s : m_styles)
        FreeStyle(s);
}

void CGLFont::FreeStyle(Style& s)
{
    delete s.texture;
    delete[] s.glyphs;
    // Resetting the pointers to null lets Free, a reload and the destructor each call this on the
    // same style without deleting twice.
    s = Style();
}

// All checks come before the first write, so a rejected table leaves the style as it was. A table
// of 100 glyphs needs 4 + 200 + 256 = 460 bytes.
bool CGLFont::ParseTable(const uint8_t* data, int length, Style& style)
{
    if (!data || length < 4)
        return false;
    // The count is a signed little-endian 16-bit number and the cell sizes are signed bytes, so a
    // cell is at most 127 pixels a side.
    const int count = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int cellWidth = static_cast<int8_t>(data[2]);
    const int cellHeight = static_cast<int8_t>(data[3]);
    if (count < 0 || cellWidth <= 0 || cellHeight <= 0 || length < 4 + 2 * count + 256)
        return false;
    int8_t* glyphs = new int8_t[2 * count + 2]();
    for (int i = 0; i < 2 * count; ++i)
        glyphs[i] = static_cast<int8_t>(data[4 + i]);
    delete[] style.glyphs;
    style.glyphs = glyphs;
    for (int i = 0; i < 256; ++i)
        style.map[i] = static_cast<int8_t>(data[4 + 2 * count + i]);
    style.cellWidth = static_cast<int16_t>(cellWidth);
    style.cellHeight = static_cast<int16_t>(cellHeight);
    style.glyphCount = static_cast<int16_t>(count);
    return true;
}

bool CGLFont::LoadFont(const char* name, FontStyle style, bool flip)
{
    Style& s = m_styles[style & 3];
    FreeStyle(s);
    {
        const std::string file = std::string(name) + ".gtx";
        CMemoryStream image(file.c_str());
        s.texture = new CGLImage(image, flip, file.c_str());
    }
    CMemoryStream table((std::string(name) + ".bin").c_str());
    const int length = table.GetLength();
    if (length <= 0 || !ParseTable(reinterpret_cast<const uint8_t*>(table.GetBuffer()), length, s)) {
        // The texture is already loaded here; it goes too, so that no style keeps a texture
        // without its glyph table.
        FreeStyle(s);
        return false;
    }
    return true;
}

int CGLFont::GetFontHeigth() const
{
    return m_nStyle == FONT_STYLE_SMALL ? 10 : (m_nStyle == FONT_STYLE_LARGE ? 20 : 12);
}

int CGLFont::GetBlankWidth() const
{
    return m_nStyle == FONT_STYLE_SMALL ? 5 : (m_nStyle == FONT_STYLE_LARGE ? 10 : 7);
}

int CGLFont::OffsetFontY(int y) const
{
    return y - (m_nStyle == FONT_STYLE_SMALL ? 3 : (m_nStyle == FONT_STYLE_LARGE ? 5 : 4));
}

int CGLFont::GetCharWidth(short v)
{
    // 0 ends a string and 1 is the blank, which has no glyph; value 2 is glyph 0. Values outside
    // the table take no width.
    if (v == 0)
        return 0;
    if (v == 1)
        return GetBlankWidth();
    const Style& s = m_styles[m_nStyle & 3];
    const int g = v - 2;
    return g >= 0 && g < s.glyphCount ? s.glyphs[2 * g + 1] : 0;
}

bool CGLFont::IsBreakPair(const short* s) const
{
    return s[0] == m_nBreakFirst && s[1] == m_nBreakSecond;
}

int CGLFont::GetStringWidth(const short* s)
{
    int w = 0;
    for (int i = 0; s && s[i]; ++i) {
        if (s[i] == m_nSkipValue)
            continue;
        if (IsBreakPair(s + i)) {
            ++i;
            continue;
        }
        w += GetCharWidth(s[i]);
    }
    return w;
}

int CGLFont::GetStringWidth(const char* s)
{
    const Style& st = m_styles[m_nStyle & 3];
    int w = 0;
    for (int i = 0; s && s[i]; ++i) {
        // The cast matters where char is signed: a byte above 127 would otherwise index before the
        // map. An entry of -1 marks a blank.
        const int v = st.map[static_cast<uint8_t>(s[i])];
        if (v == -1)
            w += GetBlankWidth();
        else if (v >= 0 && v < st.glyphCount)
            w += st.glyphs[2 * v + 1];
    }
    return w;
}

void CGLFont::DrawString(CGraphics* g, const short* s, int x, int y, int anchor)
{
    if (!g || !s)
        return;
    const Style& st = m_styles[m_nStyle & 3];
    y = OffsetFontY(y);
    if (anchor & CGraphics::RIGHT)
        x -= GetStringWidth(s);
    else if (anchor & CGraphics::HCENTER)
        x -= GetStringWidth(s) / 2;
    if (anchor & CGraphics::BOTTOM)
        y -= GetFontHeigth();
    else if (anchor & CGraphics::VCENTER)
        y -= GetFontHeigth() / 2;
    // The 1 taken off the width means an exact multiple gives one column fewer: 256 pixels with
    // cells of 16 make 15 columns, 257 make 16. The texture's layout has to match, as both the
    // column and the row of a glyph come from this number.
    const int columns = st.texture && st.cellWidth > 0 ? (st.texture->GetWidth() - 1) / st.cellWidth : 0;
    for (int i = 0; s[i]; ++i) {
        const int v = s[i];
        if (v == 1) {
            x += GetBlankWidth();
            continue;
        }
        if (v == m_nSkipValue)
            continue;
        // Both values of the pair are passed over, the second by the extra step of i. DrawPage
        // relies on this, because a line after a forced break begins with the pair.
        if (IsBreakPair(s + i)) {
            ++i;
            continue;
        }
        const int glyph = v - 2;
        if (glyph < 0 || glyph >= st.glyphCount || columns <= 0)
            continue;
        const int xOffset = st.glyphs[2 * glyph];
        const int advance = st.glyphs[2 * glyph + 1];
        // The offset is the part of the glyph that reaches left of the pen. With offset 2 and
        // advance 10, a region 12 wide is drawn from x - 2 to x + 10, and the pen then moves by
        // 10.
        g->DrawRegion(st.texture, (glyph % columns) * st.cellWidth, (glyph / columns) * st.cellHeight, xOffset + advance,
                      st.cellHeight, 0, x - xOffset, y, 0);
        x += GetCharWidth(static_cast<short>(v));
    }
}

void CGLFont::DrawString(CGraphics* g, const char* s, int x, int y, int anchor)
{
    if (!g || !s)
        return;
    const Style& st = m_styles[m_nStyle & 3];
    y = OffsetFontY(y);
    if (anchor & CGraphics::RIGHT)
        x -= GetStringWidth(s);
    else if (anchor & CGraphics::HCENTER)
        x -= GetStringWidth(s) / 2;
    if (anchor & CGraphics::BOTTOM)
        y -= GetFontHeigth();
    else if (anchor & CGraphics::VCENTER)
        y -= GetFontHeigth() / 2;
    const int columns = st.texture && st.cellWidth > 0 ? (st.texture->GetWidth() - 1) / st.cellWidth : 0;
    for (int i = 0; s[i]; ++i) {
        const char c = s[i];
        if (c == ' ') {
            x += GetBlankWidth();
            continue;
        }
        if (c == '|')
            continue;
        if (c == '\\' && s[i + 1] == 'n') {
            ++i;
            continue;
        }
        // The map gives the glyph index itself, so the 2 that 16-bit values carry is not taken off
        // here.
        const int v = st.map[static_cast<uint8_t>(c)];
        if (v <= 0 || v >= st.glyphCount || columns <= 0)
            continue;
        const int xOffset = st.glyphs[2 * v];
        const int advance = st.glyphs[2 * v + 1];
        g->DrawRegion(st.texture, (v % columns) * st.cellWidth, (v / columns) * st.cellHeight, xOffset + advance,
                      st.cellHeight, 0, x - xOffset, y, 0);
        x += advance;
    }
}

void CGLFont::DrawPage(CGraphics* g, const short* s, int x, int y, int anchor, int gap)
{
    if (!g || !s)
        return;
    const int pitch = GetFontHeigth() + m_nLineGap + gap;
    // DrawString applies the anchor to each line again, so only the pitches between lines are
    // taken off here. Three lines at a pitch of 13 start at y - 26 for BOTTOM and y - 13 for
    // VCENTER.
    int top = y;
    if (anchor & CGraphics::BOTTOM)
        top = y - pitch * (m_nLineCount - 1);
    else if (anchor & CGraphics::VCENTER)
        top = y - pitch * (m_nLineCount - 1) / 2;
    const int length = short_length(s);
    int from = 0;
    for (int k = 0; k < m_nLineCount; ++k) {
        // The ends come from the last InitPage. Clamping them keeps the copy inside a string
        // shorter than the one measured; lines past its end come out empty.
        int to = m_nLineEnds[k];
        if (to > length)
            to = length;
        if (to < from)
            to = from;
        // Each line is drawn from a copy ended at its break: the caller's text is not written.
        std::vector<short> line(s + from, s + to);
        line.push_back(0);
        DrawString(g, line.data(), x, top + k * pitch, anchor);
        from = to; // the next line starts at the break character itself
    }
}

int CGLFont::short_length(const short* s)
{
    int n = 0;
    while (s && s[n])
        ++n;
    return n;
}

void CGLFontJP::Init()
{
    static const char* const kNames[FONT_STYLE_COUNT] = {"font_jp_small", "font_jp_middle", "font_jp_large",
                                                         "font_jp_outline"};
    for (int i = 0; i < FONT_STYLE_COUNT; ++i)
        LoadFont(kNames[i], static_cast<FontStyle>(i), false);
    // The map holds glyph indices, so 2 is added to compare with 16-bit values: index 90 becomes
    // 92. The small style's map serves all four styles, which must therefore number these
    // characters alike.
    const Style& small = m_styles[FONT_STYLE_SMALL];
    m_nSkipValue = small.map[static_cast<uint8_t>('|')] + 2;
    m_nBreakFirst = small.map[static_cast<uint8_t>('\\')] + 2;
    m_nBreakSecond = small.map[static_cast<uint8_t>('n')] + 2;
    Style& outline = m_styles[FONT_STYLE_OUTLINE];
    // Widens each outline glyph by 2 pixels, both its drawn region and its advance. LoadFont reads
    // the table afresh, so a second Init does not add up.
    for (int i = 0; i < outline.glyphCount; ++i)
        outline.glyphs[2 * i + 1] = static_cast<int8_t>(outline.glyphs[2 * i + 1] + 2);
}

void CGLFontJP::Free()
{
    for (Style& s : m_styles)
        FreeStyle(s);
}

int CGLFontJP::GetCharWidth(short v)
{
    // InitPage asks for the width of the skip mark as for a blank; without this it would count the
    // mark's glyph.
    if (v == m_nSkipValue)
        return 0;
    return CGLFont::GetCharWidth(v);
}

// Wraps greedily, remembering the last blank or skip mark as the place to break. A word with no
// such place before it is not split and runs past the width.
void CGLFontJP::InitPage(const short* s, int width)
{
    m_nLineCount = 0;
    if (!s)
        return;
    const int length = short_length(s);
    int w = 0;
    int atBreak = 0;
    int candidate = -1;
    for (int i = 0; i < length; ++i) {
        const int v = s[i];
        if (IsBreakPair(s + i)) {
            // One slot stays free for the end of the text, stored after the loop. Once the others
            // are used, the remaining text falls into the last line.
            if (m_nLineCount < MAX_PAGE_LINES - 1)
                m_nLineEnds[m_nLineCount++] = static_cast<int16_t>(i);
            ++i;
            w = 0;
            candidate = -1;
        } else if (v == 1 || v == m_nSkipValue) {
            // A mark at the very start of a line is no candidate, as breaking there would give an
            // empty line.
            if (w != 0) {
                candidate = i;
                atBreak = w;
            }
            w += GetCharWidth(static_cast<short>(v)) + m_nCharSpacing;
        } else {
            w += m_nCharSpacing + GetCharWidth(static_cast<short>(v));
            if (w > width && candidate >= 0 && m_nLineCount < MAX_PAGE_LINES - 1) {
                m_nLineEnds[m_nLineCount++] = static_cast<int16_t>(candidate);
                // Keeps the blank in the new line's width, since DrawPage starts that line at the
                // blank. With width 40, spacing 1, a blank of 7 and glyphs of 12, two glyphs make
                // 26, the blank 34 and the third glyph 47; the break leaves 47 - 27 = 20, which is
                // 7 + 13.
                w -= atBreak + m_nCharSpacing;
                candidate = -1;
            }
        }
    }
    m_nLineEnds[m_nLineCount++] = static_cast<int16_t>(length);
}
