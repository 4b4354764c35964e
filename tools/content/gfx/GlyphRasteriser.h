#pragma once
#include <cstdint>
#include <string>
#include <vector>

// GlyphRasteriser: FreeType over one font file at one pixel size, hinted for that size, giving
// 8-bit coverage bitmaps and whole-pixel advances. Used by the font sheets and the canvas text.
class GlyphRasteriser {
public:
    struct Glyph {
        int width = 0, height = 0;
        int left = 0, top = 0; // bitmap origin from the pen position and the baseline
        int advance = 0;
        std::vector<uint8_t> coverage;
    };

    GlyphRasteriser();
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    // Where a glyph goes in its cell of a sheet: the cell's width (the advance, wider for a glyph
    // whose ink is) and how far the ink moves from its place after the pen so that every inked
    // column lies in the cell (hinted, j and J reach left of the pen, r, f and T past the
    // advance); the pads are columns the cell keeps on each side (an outline's).
    struct Cell {
        int width = 0;
        int shift = 0;
    };
    static Cell FitCell(const Glyph& g, int padLeft = 0, int padRight = 0);

    bool Open(const std::string& file, int pixelSize);
    bool HasGlyph(uint32_t codePoint) const;
    bool Render(uint32_t codePoint, Glyph& out) const;
    // Render, with an accent above a letter set a row apart from it: hinted at a small size some
    // accents sit straight on their letter (an A with its circumflex reads as a solid spike). The
    // accent moves up a row only while it stays under the face's ascender, so the line keeps its
    // height.
    bool RenderLetter(uint32_t codePoint, Glyph& out) const;
    // The letter under the accent of an accented letter (A for a circumflexed A, the dotless i for
    // an accented i); 0 for a character without an accent above it.
    static uint32_t AccentBase(uint32_t codePoint);
    int Measure(const std::string& utf8) const;
    // Pixels above and below the baseline, rounded outwards.
    int Ascender() const { return m_ascender; }
    int Descender() const { return m_descender; }

    static std::vector<uint32_t> Decode(const std::string& utf8);

private:
    void* m_library = nullptr;
    void* m_face = nullptr;
    int m_ascender = 0;
    int m_descender = 0;
};
