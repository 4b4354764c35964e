#pragma once
#include <cstdint>

class CGLImage;
class CGraphics;

enum FontStyle { FONT_STYLE_SMALL = 0, FONT_STYLE_MIDDLE = 1, FONT_STYLE_LARGE = 2, FONT_STYLE_OUTLINE = 3, FONT_STYLE_COUNT = 4 };

// CGLFont: an OpenGL font of four styles, each a glyph texture of equal cells and a glyph table
// (font name + ".bin": glyph count, cell size, x offset and advance per glyph, a 256-entry map of
// 8-bit characters). It draws 16-bit glyph strings (1 a blank, v >= 2 glyph v - 2) and 8-bit text
// through its map. Base of the shared Japanese font, CGLFontJP.
class CGLFont {
public:
    enum { MAX_PAGE_LINES = 48 };

    struct Style {
        CGLImage* texture = nullptr;
        int8_t* glyphs = nullptr; // x offset, advance per glyph
        int8_t map[256] = {};
        int16_t cellWidth = 0;
        int16_t cellHeight = 0;
        int16_t glyphCount = 0;
    };

    CGLFont();
    virtual ~CGLFont();

    virtual void Init() = 0;
    virtual void Free() = 0;
    virtual void DrawString(CGraphics* g, const char* s, int x, int y, int anchor);
    virtual void DrawString(CGraphics* g, const short* s, int x, int y, int anchor);
    virtual int GetStringWidth(const char* s);
    virtual int GetStringWidth(const short* s);
    virtual void InitPage(const short* s, int width) = 0;
    virtual void DrawPage(CGraphics* g, const short* s, int x, int y, int anchor, int gap);
    // Reads name + ".gtx" and name + ".bin" into the style; false (style left empty) on failure.
    virtual bool LoadFont(const char* name, FontStyle style, bool flip);
    virtual int GetCharWidth(short v);

    void SetFontStyle(FontStyle style) { m_nStyle = style; }
    int GetFontStyle() const { return m_nStyle; }
    int GetFontHeigth() const;
    int GetBlankWidth() const;
    int OffsetFontY(int y) const;
    const Style& GetStyle(int i) const { return m_styles[i & 3]; }
    int GetLineCount() const { return m_nLineCount; }
    int GetLineEnd(int i) const { return i >= 0 && i < m_nLineCount ? m_nLineEnds[i] : 0; }
    void SetCharSpacing(int s) { m_nCharSpacing = s; }
    void SetLineGap(int g) { m_nLineGap = g; }

    // Parses a glyph table; false for a short or inconsistent one.
    static bool ParseTable(const uint8_t* data, int length, Style& style);

protected:
    static int short_length(const short* s);
    void FreeStyle(Style& s);
    bool IsBreakPair(const short* s) const;

    Style m_styles[FONT_STYLE_COUNT];
    int32_t m_nStyle = 1;
    int32_t m_nCharSpacing = 1;
    int32_t m_nLineGap = 1;
    int16_t m_nLineEnds[MAX_PAGE_LINES] = {};
    int32_t m_nLineCount = 0;
    int32_t m_nSkipValue = -1;
    int32_t m_nBreakFirst = -1;
    int32_t m_nBreakSecond = -1;
};

// CGLFontJP: the one shared Japanese font (a static of CFont), four styles loaded from
// "font_jp_small", "font_jp_middle", "font_jp_large" and "font_jp_outline" when Japanese is chosen.
class CGLFontJP : public CGLFont {
public:
    void Init() override;
    void Free() override;
    void InitPage(const short* s, int width) override;
    int GetCharWidth(short v) override;
};
