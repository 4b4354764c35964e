#pragma once
#include <string>

// The game's 8-bit texts are in the fonts' code page: ASCII and Latin-1 for the characters the
// fonts have glyphs for, with 170 standing for U+0107 and 171 for U+2032. The fonts measure a
// text byte by byte but draw it decoding UTF-8-like sequences, so a byte from 0xC0 up followed by
// bytes 0x80..0xBF would be drawn as one character; such texts are refused too.
//
// Converts UTF-8 source text to the code page; false with a reason on a character without a
// glyph, invalid UTF-8 or a sequence the fonts would misread.
bool EncodeGameText(const std::string& utf8, std::string& out, std::string& error);
