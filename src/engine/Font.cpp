/*
 * Measures, wraps and draws text, either with the frames of a sprite or, when the language is
 * Japanese, with one font object shared by every CFont. On the sprite path a byte string is
 * decoded by GetChar, mapped to a frame by caMap_Char and advanced by that frame's width.
 * Measuring fills m_nStringWidth and m_nStringHeight, which the sprite drawing methods then use
 * for their anchors. Page text needs InitPage first, as it stores the line ends that DrawPage
 * reads. The formatting functions at the end build 16-bit strings in a buffer the text table owns.
 */
#include "engine/Font.h"

#include "engine/ASprite.h"
#include "engine/GLFont.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/StringInGame.h"
#include "engine/TextTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kDefaultBlank[6] = {4, 5, 6, 11, 11, 10};

inline bool IsContinuation(char c)
{
    // The cast matters where char is signed: byte 0xA9 would otherwise compare as -87 and never
    // match.
    const uint8_t b = static_cast<uint8_t>(c);
    return b >= 0x80 && b <= 0xBF;
}

// A character the fonts cannot draw shows as the missing-glyph box.
constexpr int kNoGlyph = 127;
// The no-break space: a blank that keeps the words on its two sides on one line (French puts one
// before its colons, question and exclamation marks).
constexpr int kNoBreakSpace = 160;

inline bool IsBlank(int c)
{
    return c == ' ' || c == kNoBreakSpace;
}

// Only a caret followed by a digit counts; a lone caret, or one at the end of the range, remains
// an ordinary character. The caller has to step over the digit itself.
inline bool IsPaletteCode(const char* s, int i, int end)
{
    return s[i] == '^' && i + 1 < end && s[i + 1] >= '0' && s[i + 1] <= '9';
}

} // namespace

// Glyph frame of each character code; 68 where the fonts have no glyph.
const uint8_t caMap_Char[352] = {
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 0
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 16
     68,  66,  72,  75, 150,  74, 145,  73, 141, 142,  76, 144,  62,  69,  63,  70,  // 32
     52,  53,  54,  55,  56,  57,  58,  59,  60,  61, 143,  64,  68,  77,  71,  67,  // 48
     79,   0,   1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,  // 64
     15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25, 155, 163, 156, 159, 162,  // 80
     68,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  // 96
     41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51, 157, 164, 158, 165,  68,  // 112
    152,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 128
     68,  68,  68,  68,  68, 154,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 144
     68, 131,  68, 151,  68, 153,  68,  68,  68,  78, 166, 149,  68,  68,  68,  68,  // 160
    148,  68,  68,  68,  68,  68,  68,  68,  68,  68, 134, 146,  68,  68,  68, 132,  // 176
     80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  // 192
     68,  96,  97,  98,  99, 100, 101,  68,  68, 102, 103, 104, 105,  68,  68, 133,  // 208
    106, 107, 108, 109, 110,  68, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,  // 224
     68, 121, 122, 123, 124, 125, 126,  68,  68, 127, 128, 129, 130,  68,  68, 160,  // 240
     68,  68,  68,  68,  68,  68,  68, 147,  68,  68,  68,  68,  68,  68,  68,  68,  // 256
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68, 135, 138,  // 272
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 288
    136, 139,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 304
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 320
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68, 137, 140,  // 336
};

// Not tied to the life of any CFont: LoadFontJP and FreeFontJP manage it, and the destructor
// leaves it alone.
CGLFontJP CFont::s_font_jp;
ITextWatcher* CFont::s_pWatcher = nullptr;

void CFont::Report(CGraphics* g, const char* s, int start, int end, int x, int y, int w) const
{
    ReportLine(g, s + start, end - start, x, y, w, ModuleHeight(), m_nFontID);
}

void CFont::ReportLine(CGraphics* g, const char* text, int length, int x, int y, int w, int h, int font)
{
    if (!s_pWatcher || !g)
        return;
    DrawnText line;
    // The text is neither copied nor terminated at length. It may point into a longer string or
    // into DrawNumber's local buffer, so a watcher that keeps it must make its own copy.
    line.text = text;
    line.length = length;
    line.x = g->ToRawX(x);
    line.y = g->ToRawY(y);
    line.w = w;
    line.h = h;
    line.clipX = g->ToRawX(g->GetClipX());
    line.clipY = g->ToRawY(g->GetClipY());
    line.clipW = g->GetClipWidth();
    line.clipH = g->GetClipHeight();
    line.font = font;
    s_pWatcher->OnText(line);
}

int short_strlen(const short* s)
{
    int n = 0;
    while (s && s[n])
        ++n;
    return n;
}

short* short_strcpy(short* dst, const short* src)
{
    int i = 0;
    for (; src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

short* short_strcat(short* dst, const short* src)
{
    short_strcpy(dst + short_strlen(dst), src);
    return dst;
}

CFont::CFont() {}

CFont::~CFont()
{
    if (m_bOwns) {
        delete m_pSprite;
        delete m_pImage;
    }
}

void CFont::Load(const char* name, int n)
{
    if (m_bOwns) {
        delete m_pSprite;
        delete m_pImage;
    }
    m_pSprite = new ASprite(name, n, false);
    m_pImage = nullptr;
    m_bOwns = true;
}

// Takes ownership of both objects: the destructor or a later Load deletes them, so the caller must
// not. The first palette entry becomes the image's colour key.
void CFont::InitFont(ASprite* sprite, CIndexedImage* image)
{
    m_pSprite = sprite;
    m_pImage = image;
    m_bOwns = true;
    if (image && image->GetPalettes()) {
        image->SetColorKey(image->GetPalettes()[0]);
        image->EnableColorKey(true);
    }
}

// Values 0 to 3 switch the sprite to the matching palette image where it has one. The value is
// stored either way, since ApplyFontColor reads it at the next DrawString or DrawPage.
void CFont::SetFontColor(int c)
{
    if (c < 4 && c >= 0 && m_pSprite && m_pSprite->GetPaletteImage(c))
        m_pSprite->SetImage(m_pSprite->GetPaletteImage(c));
    m_nFontColor = c;
}

int CFont::GetBlankWidth() const
{
    if (m_nBlankWidth != -1)
        return m_nBlankWidth;
    return m_nFontID >= 0 && m_nFontID < 6 ? kDefaultBlank[m_nFontID] : kDefaultBlank[0];
}

void* CFont::GetImage() const
{
    return m_pSprite ? m_pSprite->GetImage() : nullptr;
}

// Decodes the UTF-8 character at s[i] and leaves i on its last byte, so that the caller's own ++i
// reaches the next one. Bytes C3 A9 give (3 << 6) | 0x29 = 233, and i grows by 1. A high byte
// without the continuation bytes it needs is taken as its own value.
int CFont::GetChar(const char* s, int& i)
{
    const uint8_t b0 = static_cast<uint8_t>(s[i]);
    int code = b0;
    // The tests stop at the first mismatch, so a terminator right after the lead byte is never
    // read past.
    if (b0 >= 0xE0 && IsContinuation(s[i + 1]) && IsContinuation(s[i + 2])) {
        code = ((b0 & 0xF) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        i += 2;
    } else if (b0 >= 0xC0 && b0 <= 0xDF && IsContinuation(s[i + 1])) {
        code = ((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F);
        i += 1;
    }
    if (code < CHAR_COUNT)
        return code;
    switch (code) {
    case 0x2022: return 217;
    case 0x20AC: return 213;
    case 0x2122: return 216;
    case 0x2032: return 171;
    default: return kNoGlyph;
    }
}

bool CFont::IsJapanese() const
{
    return m_pLanguage && m_pLanguage->GetLanguageIndex() == LANGUAGE_JAPANESE;
}

void CFont::ApplyFontColor(CGraphics* g) const
{
    switch (m_nFontColor) {
    case COLOR_BLACK: g->SetARGBColor(0xFF101010); break;
    case COLOR_RED: g->SetARGBColor(0xFFFF0000); break;
    case COLOR_KEEP: break;
    default: g->SetARGBColor(0xFFFFFFFF); break;
    }
}

int CFont::ModuleHeight() const
{
    return m_pSprite ? m_pSprite->GetModuleHeight(0) : 0;
}

int CFont::Advance(int code) const
{
    return m_nCharSpacing + (m_pSprite ? m_pSprite->GetFrameModuleWidth(caMap_Char[code], 0) : 0);
}

// Turns the substring limits into offsets inside s. A negative limit means the string's own start
// or end, so -1 and -1 select the whole text, and limits past the end are clamped to its length.
void CFont::Range(const char* s, int& start, int& end) const
{
    const int length = static_cast<int>(std::strlen(s));
    start = m_nSubStart < 0 ? 0 : (m_nSubStart > length ? length : m_nSubStart);
    end = m_nSubEnd < 0 || m_nSubEnd > length ? length : m_nSubEnd;
}

void CFont::UpdateStringSizeEN(const char* s)
{
    m_nStringWidth = 0;
    m_nStringHeight = ModuleHeight();
    if (!s)
        return;
    int start, end;
    Range(s, start, end);
    // The palette is put back at each line break and at the end, so measuring leaves the font as
    // it was found.
    const int palette = m_nCurPalette;
    int w = 0, widest = 0;
    // Measured as drawn: the same decoding, the same line breaks and the same advances.
    for (int i = start; i < end; ++i) {
        if (IsPaletteCode(s, i, end)) {
            m_nCurPalette = s[++i] - '0';
            continue;
        }
        const int c = GetChar(s, i);
        if (IsBlank(c)) {
            w += GetBlankWidth() + m_nCharSpacing;
        } else if (c == '|' || c == '\n') {
            // The finished line competes for the widest. With 8-pixel advances, "AB|C" measures 16
            // wide, and its height is two glyph heights plus m_nLineSpacing.
            if (w > widest)
                widest = w;
            w = 0;
            m_nStringHeight += m_nLineSpacing + ModuleHeight();
            m_nCurPalette = palette;
        } else {
            w += Advance(c);
        }
    }
    m_nStringWidth = w > widest ? w : widest;
    m_nCurPalette = palette;
}

void CFont::UpdateStringSize(const char* s, bool jp)
{
    if (jp) {
        if (StringInGame::IsGameString(s))
            m_nStringWidth = s_font_jp.GetStringWidth(reinterpret_cast<const short*>(s));
        else
            m_nStringWidth = s_font_jp.GetStringWidth(s);
        m_nStringHeight = s_font_jp.GetFontHeigth();
        return;
    }
    UpdateStringSizeEN(s);
}

void CFont::UpdateStringSize(int n)
{
    int w = 0;
    // Negating as unsigned also gives the right magnitude for the smallest int, -2147483648, where
    // -n would overflow.
    unsigned v = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        w += Advance('0' + v % 10);
        v /= 10;
    } while (v);
    if (n < 0)
        w += m_nCharSpacing + (m_pSprite ? m_pSprite->GetFrameWidth(GLYPH_MINUS) : 0);
    m_nStringWidth = w;
    m_nStringHeight = ModuleHeight();
}

void CFont::DrawStringEN(CGraphics* g, const char* s, int x, int y, int anchor, bool flag)
{
    if (!g || !s || !m_pSprite)
        return;
    // Left and top anchoring need no size, so measuring is skipped for them. The others shift x or
    // y by the size of the whole text, line breaks included.
    if (anchor & (CGraphics::HCENTER | CGraphics::VCENTER | CGraphics::RIGHT | CGraphics::BOTTOM)) {
        UpdateStringSizeEN(s);
        if (anchor & CGraphics::HCENTER)
            x -= m_nStringWidth / 2;
        else if (anchor & CGraphics::RIGHT)
            x -= m_nStringWidth;
        if (anchor & CGraphics::VCENTER)
            y -= m_nStringHeight / 2;
        else if (anchor & CGraphics::BOTTOM)
            y -= m_nStringHeight;
    }
    int start, end;
    Range(s, start, end);
    // Lines after a break start again at this x. A centred text of several lines is therefore
    // centred as one block by its widest line, and its lines stay left aligned to each other.
    const int left = x;
    int lineStart = start;
    for (int i = start; i < end; ++i) {
        const int at = i;
        const int c = GetChar(s, i);
        if (IsBlank(c)) {
            x += GetBlankWidth() + m_nCharSpacing;
        } else if (c == '\n' || c == '|') {
            if (s_pWatcher)
                Report(g, s, lineStart, at, left, y, x - left);
            lineStart = i + 1;
            x = left;
            y += m_nLineSpacing + ModuleHeight();
        } else {
            const int f = caMap_Char[c];
            if (flag && f == 13)
                m_pSprite->PaintFModule(g, f, 0, x, y + 3, 0);
            else
                m_pSprite->PaintFrame(g, f, x, y);
            x += m_nCharSpacing + m_pSprite->GetFrameModuleWidth(f, 0);
        }
    }
    if (s_pWatcher && end > lineStart)
        Report(g, s, lineStart, end, left, y, x - left);
}

void CFont::DrawString(CGraphics* g, const char* s, int x, int y, int anchor)
{
    if (!g || !s)
        return;
    ApplyFontColor(g);
    if (IsJapanese()) {
        SetJPFontSize();
        DrawStringJP(g, reinterpret_cast<const short*>(s), x, y, anchor);
        return;
    }
    DrawStringEN(g, s, x, y, anchor, false);
}

void CFont::DrawString(CGraphics* g, int textId, int x, int y, int anchor)
{
    DrawString(g, StringInGame::GetText(textId), x, y, anchor);
}

void CFont::DrawNumber(CGraphics* g, int n, int x, int y, int anchor)
{
    if (!g)
        return;
    if (IsJapanese()) {
        const unsigned short* digits = FormatMultiLanguageStr(*GetTextTable(), "%d", n);
        DrawStringJP(g, reinterpret_cast<const short*>(digits), x, y, anchor);
        return;
    }
    if (!m_pSprite)
        return;
    const unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    // The minus sign is left out of the measure, so it sits outside an aligned number.
    UpdateStringSize(static_cast<int>(magnitude & 0x7FFFFFFF));
    if (anchor & CGraphics::HCENTER)
        x -= m_nStringWidth / 2;
    else if (anchor & CGraphics::RIGHT)
        x -= m_nStringWidth;
    if (anchor & CGraphics::VCENTER)
        y -= m_nStringHeight / 2;
    else if (anchor & CGraphics::BOTTOM)
        y -= m_nStringHeight;
    // From here x walks left from the right edge: v % 10 yields the lowest digit first, so 305 is
    // painted as 5, 0, 3.
    x += m_nStringWidth;
    const int right = x;
    unsigned v = magnitude;
    do {
        const int glyph = caMap_Char['0' + v % 10];
        x -= m_pSprite->GetFrameWidth(glyph) + m_nCharSpacing;
        m_pSprite->PaintFModule(g, 0, glyph, x, y, 0);
        v /= 10;
    } while (v);
    if (n < 0) {
        x -= m_nCharSpacing + m_pSprite->GetFrameWidth(GLYPH_MINUS);
        m_pSprite->PaintFModule(g, 0, GLYPH_MINUS, x, y, 0);
    }
    if (s_pWatcher) {
        char digits[16];
        const int length = std::snprintf(digits, sizeof(digits), "%d", n);
        Report(g, digits, 0, length, x, y, right - x);
    }
}

// Wraps greedily: widths add up until a glyph passes the limit, then the line ends at the last
// plain blank. m_nLineEnds gets the byte offset where each line stops, and the separator there
// belongs to neither line. A word with no blank before it on its line is not split and may run
// over the width.
void CFont::InitPageEN(const char* s, int width)
{
    m_nLineCount = 0;
    if (!s)
        return;
    const int length = static_cast<int>(std::strlen(s));
    int w = 0;
    int atSpace = 0;
    int space = -1; // the last break candidate on this line
    for (int i = 0; i < length; ++i) {
        if (IsPaletteCode(s, i, length)) {
            ++i;
            continue;
        }
        const int at = i;
        const int c = GetChar(s, i);
        if (c == ' ') {
            // A blank that opens the text or follows a forced break is no candidate, as breaking
            // there would make an empty line.
            if (w != 0) {
                space = at;
                atSpace = w;
            }
            w += GetBlankWidth() + m_nCharSpacing;
        } else if (c == '\n' || c == '|') {
            // One slot stays free for the final line end written after the loop. Once the others
            // are used, all the remaining text goes into the last line.
            if (m_nLineCount < MAX_LINES - 1)
                m_nLineEnds[m_nLineCount++] = at;
            w = 0;
            space = -1;
        } else if (c == kNoBreakSpace) {
            w += GetBlankWidth() + m_nCharSpacing;
        } else {
            w += Advance(c);
            // With width 50, 10-pixel advances, a 4-pixel blank and no spacing, "abc def" reaches
            // 54 at the e, so the line ends at offset 3 and the next starts with the d.
            if (w > width && space >= 0 && m_nLineCount < MAX_LINES - 1) {
                m_nLineEnds[m_nLineCount++] = space;
                w -= atSpace + m_nCharSpacing;
                space = -1;
            }
        }
    }
    m_nLineEnds[m_nLineCount++] = length;
}

void CFont::InitPage(const char* s, int width)
{
    if (IsJapanese()) {
        s_font_jp.InitPage(reinterpret_cast<const short*>(s), width);
        return;
    }
    InitPageEN(s, width);
}

// Needs the line ends that InitPage stored for this same s; with another text the offsets would
// cut it in the wrong places.
void CFont::DrawPageEN(CGraphics* g, const char* s, int x, int y, int anchor, int gap)
{
    if (!g || !s)
        return;
    ApplyFontColor(g);
    const int pitch = gap + m_nLineSpacing + ModuleHeight();
    // Three lines with a pitch of 20 and y = 100 start at 60 for BOTTOM and at 80 for VCENTER.
    // Only the steps between lines are counted here, because DrawStringEN shifts each line by its
    // own height.
    int top = y;
    if (anchor & CGraphics::BOTTOM)
        top = y - pitch * (m_nLineCount - 1);
    else if (anchor & CGraphics::VCENTER)
        top = y - pitch * (m_nLineCount - 1) / 2;
    for (int k = 0; k < m_nLineCount; ++k) {
        // The + 1 steps over the blank or break that ended the line before.
        SetSubString(k == 0 ? 0 : m_nLineEnds[k - 1] + 1, m_nLineEnds[k]);
        DrawStringEN(g, s, x, top + k * pitch, anchor, false);
    }
    // Without this reset, later measuring and drawing would still be limited to the last line.
    SetSubString(-1, -1);
}

void CFont::DrawPage(CGraphics* g, const char* s, int x, int y, int anchor, int gap)
{
    if (!g || !s)
        return;
    if (IsJapanese()) {
        ApplyFontColor(g);
        s_font_jp.DrawPage(g, reinterpret_cast<const short*>(s), x, y, anchor, gap);
        return;
    }
    DrawPageEN(g, s, x, y, anchor, gap);
}

void CFont::LoadFontJP()
{
    s_font_jp.Init();
}

void CFont::FreeFontJP()
{
    s_font_jp.Free();
}

// The style sits in the font that all CFont objects share, so another font may have changed it
// since this one last drew.
void CFont::SetJPFontSize()
{
    switch (m_nFontID) {
    case 0: s_font_jp.SetFontStyle(FONT_STYLE_SMALL); break;
    case 4: s_font_jp.SetFontStyle(FONT_STYLE_OUTLINE); break;
    case 5: s_font_jp.SetFontStyle(FONT_STYLE_LARGE); break;
    default: s_font_jp.SetFontStyle(FONT_STYLE_MIDDLE); break;
    }
}

// The pointer's type says nothing about the text: DrawString casts byte strings too, so
// IsGameString decides how the characters are read.
void CFont::DrawStringJP(CGraphics* g, const short* s, int x, int y, int anchor)
{
    if (!g || !s)
        return;
    if (StringInGame::IsGameString(s))
        s_font_jp.DrawString(g, s, x, y, anchor);
    else
        s_font_jp.DrawString(g, reinterpret_cast<const char*>(s), x, y, anchor);
}

int CFont::GetJPCharMap(unsigned char code)
{
    const CGLFont::Style& small = s_font_jp.GetStyle(FONT_STYLE_SMALL);
    if (small.glyphCount > 0)
        return small.map[code];
    // No Japanese font loaded: every character stands for itself.
    return code == ' ' ? -1 : code;
}

namespace {

// Encodes one character as a unit of the 16-bit strings: 0 is left for the terminator, 1 is a
// blank, and a map index k becomes k + 2. With no Japanese font loaded, A (65) becomes 67.
unsigned short Glyph(unsigned char c)
{
    if (c == ' ')
        return 1;
    return static_cast<unsigned short>(CFont::GetJPCharMap(c) + 2);
}

} // namespace

unsigned short* FormatMultiLanguageStr(CTextTable& table, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    unsigned short* out = VFormatMultiLanguageStr(table, format, args);
    va_end(args);
    return out;
}

// Expands %d, %s and %c into the table's buffer and returns that buffer, so the next call with the
// same table overwrites the result. %s takes a text id as an int, not a pointer.
unsigned short* VFormatMultiLanguageStr(CTextTable& table, const char* format, va_list args)
{
    unsigned short* out = table.m_wFormatBuffer;
    // One unit is held back for the terminator. What does not fit is dropped by put, so a long
    // text is cut short instead of overrunning the buffer.
    const int capacity = CTextTable::FORMAT_BUFFER_UNITS - 1;
    int n = 0;
    auto put = [&](unsigned short v) {
        if (n < capacity)
            out[n++] = v;
    };

    int placeholders = 0;
    for (const char* c = format; c && *c; ++c)
        placeholders += *c == '%';

    const char* p = format;
    for (int i = 0; i < placeholders; ++i) {
        const char* mark = std::strchr(p, '%');
        if (!mark)
            break;
        for (; p < mark; ++p)
            put(Glyph(static_cast<unsigned char>(*p)));
        char kind = mark[1];
        if (kind == 'd') {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", va_arg(args, int));
            for (const char* d = digits; *d; ++d)
                put(Glyph(static_cast<unsigned char>(*d)));
        } else if (kind == 's') {
            const char* text = StringInGame::GetText(va_arg(args, int));
            if (table.m_bJapanese) {
                // These texts already hold 16-bit units, so they are copied as they are, without
                // Glyph.
                const unsigned short* t = reinterpret_cast<const unsigned short*>(text);
                while (*t && n < capacity)
                    put(*t++);
            } else {
                // An 8-bit pack has no 16-bit terminator to stop at; its texts go through the map.
                for (; *text && n < capacity; ++text)
                    put(Glyph(static_cast<unsigned char>(*text)));
            }
        } else if (kind == 'c') {
            int code = va_arg(args, int);
            // A code beyond the 8-bit map has no glyph of its own: it shows as a blank.
            put(code >= 0 && code <= 255 ? Glyph(static_cast<unsigned char>(code)) : 1);
        }
        // A % at the very end has no kind letter, so p moves just one place and stops on the
        // terminator instead of passing it.
        p = mark + (kind ? 2 : 1);
    }
    out[n] = 0;
    return out;
}
