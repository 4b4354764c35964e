#pragma once
#include <cstdarg>
#include <cstdint>

class ASprite;
class CGraphics;
class CIndexedImage;
class CGLFontJP;
class CTextTable;

// What a font asks of the game: the language its texts are in (LANGUAGE_* of StringInGame.h, -1
// while none is chosen). CGame answers for the fonts it makes; a font without an answer draws
// 8-bit text.
class ITextLanguage {
public:
    virtual int GetLanguageIndex() const = 0;

protected:
    ~ITextLanguage() = default;
};

// Who watches the lines of text the fonts draw: each line with the rectangle it covers, in the
// drawing's raw coordinates (translation applied), and the clip it was drawn under. The check that
// every screen's texts fit their boxes listens here; the game sets no watcher.
struct DrawnText {
    const char* text = nullptr;  // the line's bytes (not terminated: `length` of them)
    int length = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    int font = -1; // the game font's id (0..5); -1 for a font of the online screens
};
class ITextWatcher {
public:
    virtual void OnText(const DrawnText& line) = 0;

protected:
    ~ITextWatcher() = default;
};

// The glyph frame of each character code 0..351 (68 for codes without a glyph).
extern const uint8_t caMap_Char[352];

// CFont: a bitmap font whose glyphs are the frames of an ASprite (one placement per glyph frame).
// It takes 8-bit text (UTF-8 sequences folded to the font's characters), measures it, aligns it by
// the anchor bits of CGraphics, word-wraps it into pages and draws numbers. CGame owns the six game
// fonts ("font_11" .. "font_big", ids 0..5) and tells them the language. In Japanese every call
// hands over to the one shared CGLFontJP, which draws the 16-bit glyph strings of the Japanese
// text pack.
class CFont {
public:
    enum { MAX_LINES = 200, CHAR_COUNT = 352, GLYPH_MINUS = 69 };
    enum FontColor { COLOR_PLAIN = 0, COLOR_BLACK = 1, COLOR_RED = 2, COLOR_GREEN = 3, COLOR_KEEP = 4 };

    CFont();
    ~CFont();

    void Load(const char* name, int n);
    void InitFont(ASprite* sprite, CIndexedImage* image);
    void SetFontID(int id) { m_nFontID = id; }
    // Who says the language; not owned.
    void SetLanguageSource(const ITextLanguage* source) { m_pLanguage = source; }
    int GetFontID() const { return m_nFontID; }
    ASprite* GetSprite() const { return m_pSprite; }

    void SetFontColor(int c);
    int GetFontColor() const { return m_nFontColor; }
    void SetColor(int) {}
    void SetTextColor(int) {}
    void SetCharSpacing(int s) { m_nCharSpacing = s; }
    int GetCharSpacing() const { return m_nCharSpacing; }
    void SetLineSpacing(int s) { m_nLineSpacing = s; }
    int GetLineSpacing() const { return m_nLineSpacing; }
    void SetLineSpacingToDefault() {}
    void SetBlankWidth(int w) { m_nBlankWidth = w; }
    int GetBlankWidth() const;
    void SetSubString(int start, int end)
    {
        m_nSubStart = start;
        m_nSubEnd = end;
    }
    void SetCurrentPalette(int p) { m_nCurPalette = p; }
    int GetCurrentPalette() const { return m_nCurPalette; }
    void* GetImage() const;

    // Measuring: the results are in GetStringWidth / GetStringHeight.
    void UpdateStringSizeEN(const char* s);
    void UpdateStringSize(const char* s, bool jp);
    void UpdateStringSize(int n);
    int GetStringWidth() const { return m_nStringWidth; }
    int GetStringHeight() const { return m_nStringHeight; }

    void DrawStringEN(CGraphics* g, const char* s, int x, int y, int anchor, bool flag = false);
    void DrawString(CGraphics* g, const char* s, int x, int y, int anchor);
    void DrawString(CGraphics* g, int textId, int x, int y, int anchor);
    void DrawNumber(CGraphics* g, int n, int x, int y, int anchor);
    void InitPageEN(const char* s, int width);
    void InitPage(const char* s, int width);
    void DrawPageEN(CGraphics* g, const char* s, int x, int y, int anchor, int gap);
    void DrawPage(CGraphics* g, const char* s, int x, int y, int anchor, int gap);
    int GetLineCount() const { return m_nLineCount; }
    int GetLineEnd(int i) const { return i >= 0 && i < m_nLineCount ? m_nLineEnds[i] : 0; }

    // Japanese: the shared four-style font.
    // The one watcher of every font's drawn lines (null: none).
    static void SetTextWatcher(ITextWatcher* watcher) { s_pWatcher = watcher; }
    static ITextWatcher* GetTextWatcher() { return s_pWatcher; }
    // Tells the watcher of a line drawn at (x, y), w wide and h high, in the drawing's coordinates
    // under the clip in force (nothing without a watcher); the other fonts of the game report here too.
    static void ReportLine(CGraphics* g, const char* text, int length, int x, int y, int w, int h, int font = -1);

    static void LoadFontJP();
    static void FreeFontJP();
    void SetJPFontSize();
    void DrawStringJP(CGraphics* g, const short* s, int x, int y, int anchor);
    // Entry of the shared Japanese font's 8-bit character map: a glyph index, -1 a blank.
    static int GetJPCharMap(unsigned char code);
    static CGLFontJP s_font_jp;

    // Arabic and Chinese forms: nothing uses them.
    void SetARFontSize() {}
    static void LoadFontAR() {}
    static void FreeFontAR() {}

    // Decodes the character at s[i] (a UTF-8 sequence or a single byte) into a code 0..351; i is
    // left on the sequence's last byte.
    static int GetChar(const char* s, int& i);

private:
    bool IsJapanese() const;
    void Report(CGraphics* g, const char* s, int start, int end, int x, int y, int w) const;
    static ITextWatcher* s_pWatcher;
    void ApplyFontColor(CGraphics* g) const;
    int ModuleHeight() const;
    // What drawing a character code moves the pen by, the char spacing included.
    int Advance(int code) const;
    void Range(const char* s, int& start, int& end) const;

    ASprite* m_pSprite = nullptr;
    CIndexedImage* m_pImage = nullptr;
    int32_t m_nFontID = 0;
    int32_t m_nCharSpacing = 1;
    int32_t m_nLineSpacing = 1;
    int32_t m_nBlankWidth = -1;
    int32_t m_nCurPalette = 0;
    int32_t m_nFontColor = 0;
    int32_t m_nSubStart = -1;
    int32_t m_nSubEnd = -1;
    int32_t m_nStringWidth = 0;
    int32_t m_nStringHeight = 0;
    int32_t m_nLineEnds[MAX_LINES] = {};
    int32_t m_nLineCount = 0;
    bool m_bOwns = false;
    const ITextLanguage* m_pLanguage = nullptr;
};

// A printf-like formatter into the 16-bit format buffer of a text table, for the Japanese font:
// literal bytes become their glyphs, %d a decimal number, %s the text of an id (its 16-bit glyphs
// when the table holds the Japanese pack), %c one glyph. Text after the last placeholder is not
// written. Returns the buffer, always terminated.
unsigned short* FormatMultiLanguageStr(CTextTable& table, const char* format, ...);
unsigned short* VFormatMultiLanguageStr(CTextTable& table, const char* format, va_list args);

// String helpers for 16-bit glyph strings.
int short_strlen(const short* s);
short* short_strcpy(short* dst, const short* src);
short* short_strcat(short* dst, const short* src);
