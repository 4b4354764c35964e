#pragma once
// A bitmap font drawn from a sprite. Interim: draws nothing until the fonts issue replaces it.

class CGraphics;

class CFont {
public:
    CFont() {}
    void Load(const char* name, int images);
    void SetFontID(int id) { m_nFontID = id; }
    void SetFontColor(int c) { m_nFontColor = c; }
    void SetJPFontSize() {}
    void DrawString(CGraphics* g, const char* text, int x, int y, int anchor);
    void DrawString(CGraphics* g, int textId, int x, int y, int anchor);

    static void LoadFontJP() {}
    static void FreeFontJP() {}
    static void FreeFontAR() {}
    // Entry of the Japanese font set's 8-bit character map: a glyph index, -1 a blank.
    static int GetJPCharMap(unsigned char code) { return code == ' ' ? -1 : code; }

private:
    int m_nFontID;
    int m_nFontColor;
};
