/*
 * Conversion runs in two loops. The first decodes one character at a time, remaps two of them and
 * refuses what has no glyph; the second goes over the finished bytes, because whether codes run
 * together depends on their neighbours. Both stop at the first fault with a reason in error, and
 * out may then hold part of the text, so it is meaningful only when true is returned.
 */
#include "content/TextEncoding.h"

#include <cstdint>
#include <cstdio>

namespace {

// Character codes 0..255 that have a glyph in the game fonts.
bool HasGlyph(uint32_t c)
{
    if (c == ' ')
        return true;
    if (c >= 33 && c <= 126)
        return c != '<' && c != '`';
    switch (c) {
    case 160: case 161: case 163: case 165: case 169: case 170: case 171: case 176: case 186: case 187: case 191:
    case 223: case 255:
        return true;
    default:
        break;
    }
    return (c >= 192 && c <= 207) || (c >= 209 && c <= 214) || (c >= 217 && c <= 220) || (c >= 224 && c <= 228) ||
           (c >= 230 && c <= 239) || (c >= 241 && c <= 246) || (c >= 249 && c <= 252);
}

// Decodes one UTF-8 character at i; false on invalid input.
bool DecodeUtf8(const std::string& s, size_t& i, uint32_t& cp)
{
    // The lead byte fixes the length. Stray continuation bytes, 0xC0, 0xC1 and anything above 0xF4
    // can start no valid character and are refused here.
    uint8_t b = static_cast<uint8_t>(s[i]);
    int extra;
    if (b < 0x80) {
        cp = b;
        extra = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
        cp = b & 0x1F;
        extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        cp = b & 0x0F;
        extra = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    if (i + extra >= s.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        uint8_t c = static_cast<uint8_t>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest value that needs this many extra bytes, so overlong forms fail: E0 80 80 decodes to
    // 0, below 0x800.
    static const uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // The index moves only on success, so the caller's error names the lead byte.
    i += static_cast<size_t>(extra) + 1;
    return true;
}

std::string CodePoint(uint32_t cp)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

} // namespace

bool EncodeGameText(const std::string& utf8, std::string& out, std::string& error)
{
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp;
        if (!DecodeUtf8(utf8, i, cp)) {
            error = "invalid UTF-8 at byte " + std::to_string(i);
            return false;
        }
        uint32_t code = cp;
        if (cp == 0x0107)
            code = 170;
        else if (cp == 0x2032)
            code = 171;
        else if (cp == 170 || cp == 171)
            code = 0x100; // their slots stand for the two characters above
        if (code > 255 || !HasGlyph(code)) {
            error = "character " + CodePoint(cp) + " has no glyph in the game fonts";
            return false;
        }
        out.push_back(static_cast<char>(code));
    }
    for (size_t i = 0; i < out.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(out[i]);
        // For example 0xC4 followed by 0xA1 is refused, though both have glyphs. A lead byte too
        // near the end for its full sequence passes.
        size_t follow = b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (!follow || i + follow >= out.size())
            continue;
        bool sequence = true;
        for (size_t k = 1; k <= follow; ++k)
            sequence = sequence && (static_cast<uint8_t>(out[i + k]) & 0xC0) == 0x80;
        if (sequence) {
            error = "characters at " + std::to_string(i) + " would be drawn as one; separate them";
            return false;
        }
    }
    return true;
}
