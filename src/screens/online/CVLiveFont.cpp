/*
 * Turns text and integers into glyph modules of one sprite, and measures, wraps, cuts and draws
 * them by the same advance: glyph width plus character spacing. InitPage fills a table of line
 * ends that DrawPage reads later, so text, font and spacing must not change between the two calls.
 * The substring range limits measuring as well as drawing; DrawPage sets it line by line and
 * clears it at the end, while helpers that need it only for a measurement put the old range back.
 * Measured sizes land in one shared width and height, which later calls overwrite.
 */
#include "screens/online/CVLiveFont.h"

#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/ImageFileManager.h"
#include "engine/OnlineGlyphs.h"
#include "platform/Log.h"
#include "screens/online/StringManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int CCVLiveFont::MapCharExt(int code)
{
    return OnlineGlyphs::MapCharExt(code);
}

int CCVLiveFont::GetChar(const char* text, int& index)
{
    return OnlineGlyphs::GetChar(text, index);
}

char CCVLiveFont::NumberSeparator(int slot)
{
    if (slot == 2)
        return '.';
    if (slot >= 3 && slot <= 5)
        return ' ';
    // The comma also serves a slot outside the language range.
    return ',';
}

CCVLiveFont::CCVLiveFont() : m_lineEnds(INITIAL_LINES, 0) {}

CCVLiveFont::~CCVLiveFont()
{
    if (m_bOwnsSprite)
        delete m_pSprite;
}

bool CCVLiveFont::Load(const char* spriteName)
{
    CImageFileManager* images = CImageFileManager::GetInstance();
    CImage* image = images ? images->GetImage(IMAGE_FILE_FONT) : nullptr;
    ASprite* sprite = new ASprite(spriteName, image, 0, false);
    // The font takes ownership before the check below, so a sprite that fails it is still freed
    // with the font or by the next SetSprite.
    SetSprite(sprite, true);
    // Shown falls back to the unknown glyph, so module 160 itself must exist: the sheet needs at
    // least 161 modules.
    if (sprite->GetFrameCount() < 1 || sprite->GetFModules(0) <= GLYPH_UNKNOWN) {
        GV_LOG_WARN("[CCVLiveFont] the glyph sprite \"%s\" is missing or has too few glyphs", spriteName ? spriteName : "");
        return false;
    }
    return true;
}

void CCVLiveFont::SetSprite(ASprite* sprite, bool own)
{
    // Setting the same sprite again must not delete it; only the ownership flag changes then.
    if (m_bOwnsSprite && m_pSprite != sprite)
        delete m_pSprite;
    m_pSprite = sprite;
    m_bOwnsSprite = own;
}

CImage* CCVLiveFont::GetImage() const
{
    return m_pSprite ? m_pSprite->GetImage() : nullptr;
}

int CCVLiveFont::Shown(int glyph) const
{
    // A sheet older than the character map shows the unknown glyph for the characters it lacks.
    return m_pSprite && glyph >= m_pSprite->GetFModules(0) ? GLYPH_UNKNOWN : glyph;
}

int CCVLiveFont::GlyphWidth(int glyph) const
{
    // A negative glyph means there is nothing to draw and has no width, and neither has any glyph
    // while no sprite is set.
    return m_pSprite && glyph >= 0 ? m_pSprite->GetFrameModuleWidth(0, Shown(glyph)) : 0;
}

int CCVLiveFont::SpaceWidth() const
{
    return GlyphWidth(0);
}

int CCVLiveFont::ModuleHeight() const
{
    return m_pSprite ? m_pSprite->GetFrameModuleHeight(0, 0) : 0;
}

void CCVLiveFont::SetLineSpacingToDefault()
{
    m_nLineSpacing = ModuleHeight() / 2;
}

int CCVLiveFont::GetLineHeight() const
{
    return m_nLineSpacing + ModuleHeight();
}

void CCVLiveFont::SetLineEnd(int line, int index)
{
    // A long text wraps into as many lines as it needs.
    if (line >= static_cast<int>(m_lineEnds.size()))
        m_lineEnds.resize(static_cast<size_t>(line) * 2 + 1, 0);
    m_lineEnds[static_cast<size_t>(line)] = index;
}

// The table is not cleared between pages and may hold ends of an earlier, longer text, so the line
// count is the bound, not the table size.
int CCVLiveFont::GetLineEnd(int i) const
{
    return i >= 0 && i < m_nLineCount ? m_lineEnds[static_cast<size_t>(i)] : -1;
}

// w is the width of the current line, b its width up to and including the last space (0: no space
// yet), k the line number. With glyphs 10 wide, spaces 5, spacing 1 and width 40, "ab cdef" gets
// the ends 2, 5 and 7: "ab" breaks at the space, "cde" breaks inside the word, and "f" ends at the
// text length.
int CCVLiveFont::InitPage(const char* text, int width)
{
    m_nLineCount = 0;
    if (!text) {
        SetLineEnd(0, 0);
        m_nLineCount = 1;
        return 1;
    }
    const int length = static_cast<int>(std::strlen(text));
    int w = 0, b = 0, k = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n') {
            SetLineEnd(k, i);
            ++k;
            w = b = 0;
            continue;
        }
        const int start = i;
        int glyph;
        if (c == ' ') {
            // The end is provisional: a later space on the same line overwrites it, so on overflow
            // the last space is already stored as the break.
            SetLineEnd(k, i);
            w += m_nCharSpacing + SpaceWidth();
            b = w;
            if (w < width)
                continue;
            glyph = 0;  // an overflowing space counts as a glyph too
        } else {
            glyph = GetChar(text, i);
            if (glyph < 0)
                continue;
        }
        const int before = w;
        w += GlyphWidth(glyph) + m_nCharSpacing;
        m_nTextWidth = w;
        if (w <= width)
            continue;
        if (b != 0) {
            m_nTextWidth = b;
            // The part of the word after the space is already scanned and moves to the next line,
            // so its width is carried over without one spacing. In the example, d brings w to 50
            // with b at 28, and "cd" starts the new line with 50 - 28 - 1 = 21.
            w = w - b - m_nCharSpacing;
        } else {
            // A glyph wider than the whole width stays on its line: breaking before it again and
            // again would never end.
            if (before == 0)
                continue;
            // Without a space the line ends at the last byte of the previous glyph. Stepping i
            // back makes the loop read the overflowing glyph again as the first one of the next
            // line.
            SetLineEnd(k, start - 1);
            i = start - 1;
            w = 0;
        }
        ++k;
        b = 0;
    }
    SetLineEnd(k, length);
    m_nLineCount = k + 1;
    return m_nLineCount;
}

void CCVLiveFont::DrawPage(CGraphics* g, const char* text, int x, int y, int anchor, int limit)
{
    if (!g || !text || m_nLineCount <= 0)
        return;
    const int length = static_cast<int>(std::strlen(text));
    const int lines = limit > 0 && limit < m_nLineCount ? limit - 1 : m_nLineCount;
    const int h = GetLineHeight();
    // DrawString aligns each line by its own height, so only the height of the other lines is
    // taken off here.
    if (anchor & CGraphics::BOTTOM)
        y -= h * (lines - 1);
    else if (anchor & CGraphics::VCENTER)
        y -= h * (lines - 1) / 2;
    const int clipTop = g->GetClipY();
    const int clipBottom = clipTop + g->GetClipHeight();
    for (int i = 0; i < lines; ++i) {
        const int start = i == 0 ? 0 : m_lineEnds[static_cast<size_t>(i) - 1] + 1;
        int end = m_lineEnds[static_cast<size_t>(i)];
        // An end at a space or newline is left out of the line, but after a break inside a word
        // the end is the line's last byte and must be drawn.
        if (end < length && text[end] != ' ' && text[end] != '\n')
            ++end;
        const int ly = y + i * h;
        // One line height of margin on both sides allows for the anchor, which can move a line up
        // from ly.
        if (ly + h < clipTop || ly - h > clipBottom)
            continue;
        if (start >= end)
            continue;
        SetSubString(start, std::min(end, length));
        DrawString(g, text, x, ly, anchor);
    }
    // The range must go before the dots are drawn: a leftover range of 12 to 20 would clamp to 3
    // to 3 in "..." and draw nothing.
    SetSubString(-1, -1);
    if (lines < m_nLineCount)
        DrawString(g, "...", x, y + lines * h, anchor);
}

void CCVLiveFont::UpdateStringSizeEN(const char* text)
{
    m_nTextWidth = m_nTextHeight = 0;
    if (!text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    const int start = m_nRangeStart >= 0 ? std::min(m_nRangeStart, length) : 0;
    const int end = m_nRangeEnd >= 0 ? std::min(m_nRangeEnd, length) : length;
    const int mh = ModuleHeight();
    int w = 0, widest = 0, lines = 1;
    for (int i = start; i < end; ++i) {
        const char c = text[i];
        if (c == '\n') {
            widest = std::max(widest, w);
            w = 0;
            ++lines;
        } else if (c == ' ') {
            w += m_nCharSpacing + SpaceWidth();
        } else {
            const int glyph = GetChar(text, i);
            if (glyph >= 0)
                w += GlyphWidth(glyph) + m_nCharSpacing;
        }
    }
    m_nTextWidth = std::max(widest, w);
    // The gap counts only between lines: three lines of height 16 with spacing 4 give 16 + 2 * 20
    // = 56.
    m_nTextHeight = mh + (lines - 1) * (mh + m_nLineSpacing);
}

// The steps here must match those in UpdateStringSizeEN, or centred and right-aligned text shifts
// away from its anchor.
void CCVLiveFont::DrawRange(CGraphics* g, const char* text, int start, int end, int x, int y)
{
    const int x0 = x;
    int lineStart = start;
    for (int i = start; i < end; ++i) {
        const char c = text[i];
        if (c == '\n') {
            CFont::ReportLine(g, text + lineStart, i - lineStart, x0, y, x - x0, ModuleHeight());
            lineStart = i + 1;
            x = x0;
            y += GetLineHeight();
        } else if (c == ' ') {
            x += m_nCharSpacing + SpaceWidth();
        } else {
            const int glyph = GetChar(text, i);
            if (glyph < 0)
                continue;
            if (m_pSprite)
                m_pSprite->PaintFModule(g, 0, Shown(glyph), x, y, 0);
            x += GlyphWidth(glyph) + m_nCharSpacing;
        }
    }
    // Reports the last line, which no newline closes; an empty rest after a final newline is not
    // reported.
    if (end > lineStart)
        CFont::ReportLine(g, text + lineStart, end - lineStart, x0, y, x - x0, ModuleHeight());
}

void CCVLiveFont::DrawString(CGraphics* g, const char* text, int x, int y, int anchor)
{
    if (!g || !text)
        return;
    // Text without one of these anchors is not measured, so the stored width and height then stay
    // those of an earlier call.
    if (anchor & (CGraphics::HCENTER | CGraphics::VCENTER | CGraphics::RIGHT | CGraphics::BOTTOM)) {
        UpdateStringSizeEN(text);
        if (anchor & CGraphics::HCENTER)
            x -= m_nTextWidth / 2;
        else if (anchor & CGraphics::RIGHT)
            x -= m_nTextWidth;
        if (anchor & CGraphics::VCENTER)
            y -= m_nTextHeight / 2;
        else if (anchor & CGraphics::BOTTOM)
            y -= m_nTextHeight;
    }
    const int length = static_cast<int>(std::strlen(text));
    const int start = m_nRangeStart >= 0 ? std::min(m_nRangeStart, length) : 0;
    const int end = m_nRangeEnd >= 0 ? std::min(m_nRangeEnd, length) : length;
    g->SetARGBColor(m_nDrawColor);
    g->EnableTextureBlend(true);
    // The measured width has a spacing after each glyph; starting half a spacing further right
    // splits the spare gap between both sides.
    DrawRange(g, text, start, end, x + m_nCharSpacing / 2, y);
    g->EnableTextureBlend(false);
}

std::string CCVLiveFont::CutToWidth(const char* text, int width)
{
    if (!text)
        return std::string();
    // Whole characters, so a cut never splits a UTF-8 sequence.
    std::vector<std::string> chars;
    for (int i = 0; text[i]; ++i) {
        const int first = i;
        if (text[i] != ' ' && text[i] != '\n')
            GetChar(text, i);
        chars.emplace_back(text + first, static_cast<size_t>(i - first + 1));
    }
    auto joined = [&chars]() {
        std::string s;
        for (const std::string& c : chars)
            s += c;
        return s;
    };
    auto measure = [this](const std::string& s) {
        // The cut concerns the whole string, so a range set by the caller is lifted for the
        // measurement and then restored.
        const int rs = m_nRangeStart, re = m_nRangeEnd;
        m_nRangeStart = m_nRangeEnd = -1;
        UpdateStringSizeEN(s.c_str());
        m_nRangeStart = rs;
        m_nRangeEnd = re;
        return m_nTextWidth;
    };
    auto dotEnd = [&chars]() {
        // Overwrites the last two characters, or the only one: "Player" becomes "Play..".
        for (size_t k = chars.size() >= 2 ? chars.size() - 2 : 0; k < chars.size(); ++k)
            chars[k] = ".";
    };
    std::string s = joined();
    if (measure(s) <= width)
        return s;
    dotEnd();
    s = joined();
    // Each pass is one character shorter, so the cut ends: at worst in the two dots alone.
    while (measure(s) > width && chars.size() > 2) {
        // Dropping one dot and dotting the end again removes one more letter: "Play.." becomes
        // "Pla..".
        chars.pop_back();
        dotEnd();
        s = joined();
    }
    // A space before the dots becomes a third dot, so "My .." reads "My...".
    if (chars.size() >= 3 && chars[chars.size() - 3] == " ") {
        chars[chars.size() - 3] = ".";
        s = joined();
    }
    return s;
}

void CCVLiveFont::DrawString(CGraphics* g, const char* text, int x, int y, int anchor, int width)
{
    if (!text)
        return;
    const std::string cut = CutToWidth(text, width);
    DrawString(g, cut.c_str(), x, y, anchor);
}

namespace {

unsigned long long Magnitude(int value)
{
    // Widened before the sign changes, because the lowest int has no positive counterpart in an
    // int.
    const long long v = value;
    return static_cast<unsigned long long>(v < 0 ? -v : v);
}

} // namespace

int CCVLiveFont::MeasureDigits(unsigned long long a) const
{
    const char sep = NumberSeparator(m_nLanguage);
    // Printable ASCII starts at module 0 with the space, so ',' (44) is module 12 and '.' (46) is
    // module 14.
    const int sepWidth = sep == ' ' ? SpaceWidth() : GlyphWidth(sep - 32);
    int digits = 0, w = 0;
    do {
        w += GlyphWidth(GLYPH_DIGIT0 + static_cast<int>(a % 10)) + m_nCharSpacing;
        a /= 10;
        ++digits;
    } while (a);
    // Separators stand only between groups: 999 has (3 - 1) / 3 = 0, 1000 has 1 and 1234567 has 2.
    // The loop runs at least once, so zero measures as one digit.
    return w + (digits - 1) / 3 * (sepWidth + m_nCharSpacing);
}

void CCVLiveFont::UpdateStringSize(int value)
{
    m_nTextWidth = MeasureDigits(Magnitude(value));
    if (value < 0)
        m_nTextWidth += GlyphWidth(GLYPH_MINUS) + m_nCharSpacing;
    m_nTextHeight = ModuleHeight();
}

void CCVLiveFont::DrawNumber(CGraphics* g, int value, int x, int y, int anchor)
{
    if (!g)
        return;
    unsigned long long a = Magnitude(value);
    // The digits are aligned; a minus sign stands left of them.
    m_nTextWidth = MeasureDigits(a);
    m_nTextHeight = ModuleHeight();
    if (anchor & CGraphics::RIGHT)
        x -= m_nTextWidth;
    else if (anchor & CGraphics::HCENTER)
        x -= m_nTextWidth / 2;
    if (anchor & CGraphics::BOTTOM)
        y -= m_nTextHeight;
    else if (anchor & CGraphics::VCENTER)
        y -= m_nTextHeight / 2;
    const char sep = NumberSeparator(m_nLanguage);
    const int sepGlyph = sep == ' ' ? 0 : sep - 32;
    g->SetARGBColor(m_nDrawColor);
    g->EnableTextureBlend(true);
    // Digits come out of the division lowest first, so drawing runs from the right edge to the
    // left and ends at x, provided the steps match MeasureDigits.
    int cx = x + m_nTextWidth;
    int digits = 0;
    do {
        const int glyph = GLYPH_DIGIT0 + static_cast<int>(a % 10);
        cx -= GlyphWidth(glyph) + m_nCharSpacing;
        if (m_pSprite)
            m_pSprite->PaintFModule(g, 0, glyph, cx, y, 0);
        a /= 10;
        ++digits;
        // The test for remaining digits keeps a separator from leading the number: 1234 draws 4,
        // 3, 2, the separator, then 1, while 123 draws none.
        if (a && digits % 3 == 0) {
            cx -= GlyphWidth(sepGlyph) + m_nCharSpacing;
            if (m_pSprite && sepGlyph)
                m_pSprite->PaintFModule(g, 0, sepGlyph, cx, y, 0);
        }
    } while (a);
    if (value < 0) {
        cx -= GlyphWidth(GLYPH_MINUS) + m_nCharSpacing;
        if (m_pSprite)
            m_pSprite->PaintFModule(g, 0, GLYPH_MINUS, cx, y, 0);
    }
    g->EnableTextureBlend(false);
}

// Wraps again and so replaces the stored page, even when out is null; a DrawPage that follows must
// be given this text.
int CCVLiveFont::InitLinkPosition(const char* text, int x, int y, int width, int first, int last, int* out)
{
    const int lines = InitPage(text, width);
    if (!out || !text)
        return lines;
    const int length = static_cast<int>(std::strlen(text));
    const int h = GetLineHeight();
    auto place = [&](int index, int* xy) {
        index = std::clamp(index, 0, length);
        int line = 0;
        // An index equal to a line's end still belongs to that line. In the "ab cdef" example,
        // index 4 passes end 2 and stops at end 5, on the second line.
        while (line < lines - 1 && m_lineEnds[static_cast<size_t>(line)] < index)
            ++line;
        const int start = line == 0 ? 0 : m_lineEnds[static_cast<size_t>(line) - 1] + 1;
        const int rs = m_nRangeStart, re = m_nRangeEnd;
        // Measuring from the line start up to, but not including, the character gives its left
        // edge: for index 4 that is the width of "c", 11, added to x.
        m_nRangeStart = std::min(start, index);
        m_nRangeEnd = index;
        UpdateStringSizeEN(text);
        m_nRangeStart = rs;
        m_nRangeEnd = re;
        xy[0] = x + (index > start ? m_nTextWidth : 0);
        xy[1] = y + line * h;
    };
    place(first, out);
    place(last, out + 2);
    return lines;
}
