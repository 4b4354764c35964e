#pragma once
// The character map of the online screens' fonts, shared by the font that draws with it
// (CCVLiveFont) and the content tool that rasterises the glyphs and checks the online texts:
// ASCII 32..127 are glyphs 0..95, the Latin-1 letters and signs the languages need are glyphs
// 161..222, and glyph 160 stands for any character without a glyph of its own.
#include <cstdint>

namespace OnlineGlyphs {

enum { GLYPH_COUNT = 223, GLYPH_UNKNOWN = 160 };

// The glyph of the character at index of a text (8-bit or UTF-8), moving index to the last byte
// the character used; -1 for a control character (no glyph).
int GetChar(const char* text, int& index);
// The glyph of a Latin-1 code 128..255.
int MapCharExt(int code);
// The glyph of a code point (-1 below 32).
int GlyphOf(uint32_t codePoint);
// The character a glyph shows (0 for a glyph no character maps to; the unknown glyph is 0xFFFD).
uint32_t CodePointOf(int glyph);

} // namespace OnlineGlyphs
