/*
 * Turns 8-bit or UTF-8 text into glyph numbers and back again. GetChar decodes one character and
 * passes its code to GlyphOf, which computes ASCII directly, looks codes 128 to 255 up through
 * MapCharExt and picks three further signs in a switch. CodePointOf goes the other way by
 * searching the same table, so a sign added beyond Latin-1 needs a case in both switches.
 */
#include "engine/OnlineGlyphs.h"

namespace OnlineGlyphs {

namespace {

struct ExtGlyph {
    uint8_t code, glyph;
};
// Every other Latin-1 code has no glyph (160). The no-break space draws as the space, and two
// codes reuse the look of an ASCII glyph.
constexpr ExtGlyph kExtGlyphs[] = {
    {160, 0},   {161, 212}, {163, 214}, {164, 213}, {165, 215}, {176, 218}, {191, 209}, {192, 161}, {193, 162},
    {194, 163}, {195, 164}, {196, 165}, {199, 210}, {200, 166}, {201, 167}, {202, 168}, {203, 169},
    {204, 170}, {205, 171}, {206, 172}, {207, 173}, {209, 183}, {210, 174}, {211, 175}, {212, 176},
    {213, 177}, {214, 178}, {217, 179}, {218, 180}, {219, 181}, {220, 182}, {223, 207}, {224, 184},
    {225, 185}, {226, 186}, {227, 187}, {228, 188}, {231, 211}, {232, 189}, {233, 190}, {234, 191},
    {235, 192}, {236, 193}, {237, 194}, {238, 195}, {239, 196}, {241, 206}, {242, 197}, {243, 198},
    {244, 199}, {245, 200}, {246, 201}, {249, 202}, {250, 203}, {251, 204}, {252, 205}, {253, 57},
    {254, 48},  {186, 219}, {171, 220}, {187, 221}, {255, 222},
};

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

} // namespace

int MapCharExt(int code)
{
    // A plain scan, because the table is not in code order: 186, 171, 187 and 255 stand at its
    // end.
    for (const ExtGlyph& e : kExtGlyphs)
        if (e.code == code)
            return e.glyph;
    return GLYPH_UNKNOWN;
}

int GlyphOf(uint32_t code)
{
    if (code < 32)
        return -1;
    if (code < 128)
        return static_cast<int>(code) - 32;
    if (code < 256)
        return MapCharExt(static_cast<int>(code));
    switch (code) {
    case 0x2022: return 217;
    case 0x20AC: return 213;
    case 0x2122: return 216;
    default: return GLYPH_UNKNOWN;
    }
}

int GetChar(const char* text, int& index)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = s[index];
    uint32_t code;
    // The 0 that ends a text is no continuation byte, so the tests stop there and never read past
    // it. The final mask drops the marker bits of the lead: E2 82 AC gives 0xE20AC, cut to 0x20AC,
    // which is glyph 213.
    if (lead >= 0xE0 && IsContinuation(s[index + 1]) && IsContinuation(s[index + 2])) {
        code = ((static_cast<uint32_t>(lead) << 12) | ((s[index + 1] & 0x3fu) << 6) | (s[index + 2] & 0x3fu)) & 0xffffu;
        index += 2;
    } else if (lead >= 0xC0 && IsContinuation(s[index + 1])) {
        code = ((lead & 0x3fu) << 6) | (s[index + 1] & 0x3fu);
        index += 1;
    } else if (lead >= 0x80) {
        // A high byte that starts no sequence uses up itself alone; index stays on it.
        return GLYPH_UNKNOWN;
    } else {
        code = lead;
    }
    return GlyphOf(code);
}

uint32_t CodePointOf(int glyph)
{
    if (glyph >= 0 && glyph < 96)
        return static_cast<uint32_t>(glyph + 32);
    if (glyph == GLYPH_UNKNOWN)
        return 0xFFFD;
    // The three signs beyond Latin-1 (the euro shares its glyph with Latin-1's currency sign),
    // then the Latin-1 code that maps to the glyph.
    switch (glyph) {
    case 213: return 0x20AC;
    case 216: return 0x2122;
    case 217: return 0x2022;
    default: break;
    }
    // Only negative numbers get here, such as the -1 GlyphOf gives for a control character.
    if (glyph < 96)
        return 0;
    for (int code = 128; code < 256; ++code)
        if (MapCharExt(code) == glyph)
            return static_cast<uint32_t>(code);
    return 0;
}

} // namespace OnlineGlyphs
