#pragma once
// CCVLiveFont: the bitmap font of the online screens. Its glyphs are the modules of frame 0 of a
// glyph sprite (ASCII 32..127 as modules 0..95, the Latin-1 letters and a few symbols from module
// 128 on, module 160 for a character it has no glyph for), drawn from the game's shared font
// picture. It takes 8-bit and UTF-8 text, measures it, wraps it into a page of lines (drawn with
// "..." when a line limit cuts it), cuts a single line to a width with dots, and draws numbers
// with the group separator of the online language. The online screens' host makes the 14 fonts
// at its start-up and owns them.
#include <cstdint>
#include <string>
#include <vector>

class ASprite;
class CGraphics;
class CImage;

class CCVLiveFont {
public:
    enum {
        GLYPH_UNKNOWN = 160,
        GLYPH_MINUS = 13,
        GLYPH_DIGIT0 = 16,
        // The wrapped lines a page keeps before it grows its table.
        INITIAL_LINES = 1000,
    };

    CCVLiveFont();
    ~CCVLiveFont();
    CCVLiveFont(const CCVLiveFont&) = delete;
    CCVLiveFont& operator=(const CCVLiveFont&) = delete;

    // Loads the glyph sprite of that name over the game's shared font picture; the font owns it.
    // false when the sprite cannot be read (the font then draws nothing and measures 0).
    bool Load(const char* spriteName);
    // A sprite made elsewhere (tests, tools); owned when own is true.
    void SetSprite(ASprite* sprite, bool own);
    ASprite* GetSprite() const { return m_pSprite; }
    CImage* GetImage() const;

    void SetCharSpacing(int spacing) { m_nCharSpacing = spacing; }
    int GetCharSpacing() const { return m_nCharSpacing; }
    void SetLineSpacing(int spacing) { m_nLineSpacing = spacing; }
    int GetLineSpacing() const { return m_nLineSpacing; }
    // Half the glyph height.
    void SetLineSpacingToDefault();
    // Line spacing + the glyph height.
    int GetLineHeight() const;
    void SetFontColor(int argb) { m_nDrawColor = static_cast<uint32_t>(argb); }
    uint32_t GetFontColor() const { return m_nDrawColor; }
    // The part [start, end) of a text the next draw or measurement covers; -1, -1 the whole text.
    void SetSubString(int start, int end)
    {
        m_nRangeStart = start;
        m_nRangeEnd = end;
    }

    // Wraps the text into lines no wider than width; the line count.
    int InitPage(const char* text, int width);
    int GetLineCount() const { return m_nLineCount; }
    // The index of the character that ends wrapped line i (-1 past the page).
    int GetLineEnd(int i) const;
    // Draws the lines of the last InitPage of the same text; with 0 < limit < lines, limit - 1
    // lines and then "...".
    void DrawPage(CGraphics* g, const char* text, int x, int y, int anchor, int limit);
    // The text (or its range) as one block, in the draw colour.
    void DrawString(CGraphics* g, const char* text, int x, int y, int anchor);
    // One line cut to width, ending in dots when it had to be cut.
    void DrawString(CGraphics* g, const char* text, int x, int y, int anchor, int width);
    // Measures the text (or its range): GetTextWidth is the widest line, GetTextHeight the lines.
    void UpdateStringSizeEN(const char* text);
    // Measures an integer with its group separators (and the minus glyph when negative).
    void UpdateStringSize(int value);
    int GetTextWidth() const { return m_nTextWidth; }
    int GetTextHeight() const { return m_nTextHeight; }
    // The integer with group separators: ',' in the English slots, '.' in German, a space in
    // French, Italian and Spanish (the font's language slot).
    void DrawNumber(CGraphics* g, int value, int x, int y, int anchor);
    // The online language slot the numbers are grouped for (0 until set).
    void SetLanguage(int slot) { m_nLanguage = slot; }
    // Wraps like InitPage from x, y and gives the screen position of the character at first
    // (out[0], out[1]) and at last (out[2], out[3]); last equal to the text length gives the
    // position after the text. The line count.
    int InitLinkPosition(const char* text, int x, int y, int width, int first, int last, int* out);

    // The text the single-line cut would draw (what DrawString with a width shows).
    std::string CutToWidth(const char* text, int width);

    // The glyph (module) of the character at index, moving index to the last byte it used.
    static int GetChar(const char* text, int& index);
    // The glyph of a Latin-1 code 128..255.
    static int MapCharExt(int code);
    // The group separator of an online language slot.
    static char NumberSeparator(int slot);

private:
    int Shown(int glyph) const;
    int GlyphWidth(int glyph) const;
    int MeasureDigits(unsigned long long magnitude) const;
    int SpaceWidth() const;
    int ModuleHeight() const;
    void SetLineEnd(int line, int index);
    void DrawRange(CGraphics* g, const char* text, int start, int end, int x, int y);

    ASprite* m_pSprite = nullptr;
    int m_nLineSpacing = 4;
    int m_nCharSpacing = 1;
    bool m_bOwnsSprite = false;
    std::vector<int> m_lineEnds;
    int m_nLineCount = 0;
    int m_nRangeStart = -1, m_nRangeEnd = -1;
    int m_nTextWidth = 0, m_nTextHeight = 0;
    uint32_t m_nDrawColor = 0xffffffff;
    int m_nLanguage = 0;
};
