// The six game fonts: glyph sheets ("font_11" .. "font_big", .bsprite + .gtx) rasterised from the
// DejaVu fonts with FreeType, one module and one frame per glyph frame of the font character map,
// white glyphs whose alpha is the coverage (the renderer tints them with the text colour).
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/gfx/FontSheets.h"
#include "content/gfx/GlyphRasteriser.h"
#include "engine/GtxFile.h"
#include "engine/SpriteWriter.h"

#include <algorithm>

const GameFontSpec kGameFonts[6] = {
    {"font_11", "DejaVuSans.ttf", 9},         {"font_14", "DejaVuSans.ttf", 12},
    {"font_18_1", "DejaVuSans-Bold.ttf", 15}, {"font_25", "DejaVuSans-Bold.ttf", 21},
    {"font_16", "DejaVuSans-Bold.ttf", 14},   {"font_big", "DejaVuSans-Bold.ttf", 28},
};

namespace {

// 0 draws the missing-glyph box.
uint32_t FrameCodePoint(int frame)
{
    if (frame < 26)
        return 'A' + frame;
    if (frame < 52)
        return 'a' + frame - 26;
    if (frame < 62)
        return '0' + frame - 52;
    if (frame >= 80 && frame <= 95)
        return 0xC0 + frame - 80;
    if (frame >= 96 && frame <= 101)
        return 0xD1 + frame - 96;
    if (frame >= 102 && frame <= 105)
        return 0xD9 + frame - 102;
    if (frame >= 106 && frame <= 110)
        return 0xE0 + frame - 106;
    if (frame >= 111 && frame <= 120)
        return 0xE6 + frame - 111;
    if (frame >= 121 && frame <= 126)
        return 0xF1 + frame - 121;
    if (frame >= 127 && frame <= 130)
        return 0xF9 + frame - 127;
    switch (frame) {
    case 62: return ',';
    case 63: return '.';
    case 64: return ';';
    case 66: return '!';
    case 67: return '?';
    case 69: return '-';
    case 70: return '/';
    case 71: return '>';
    case 72: return '"';
    case 73: return '\'';
    case 74: return '%';
    case 75: return '#';
    case 76: return '*';
    case 77: return '=';
    case 78: return 0xA9;   // copyright
    case 79: return '@';
    case 131: return 0xA1;  // inverted exclamation
    case 132: return 0xBF;  // inverted question
    case 133: return 0xDF;  // sharp s
    case 134: return 0xBA;  // masculine ordinal
    case 135: return 0x11E; // G breve
    case 136: return 0x130; // I with dot
    case 137: return 0x15E; // S cedilla
    case 138: return 0x11F;
    case 139: return 0x131; // dotless i
    case 140: return 0x15F;
    case 141: return '(';
    case 142: return ')';
    case 143: return ':';
    case 144: return '+';
    case 145: return '&';
    case 146: return 0xBB;  // right-pointing double angle quotation mark
    case 147: return 0x107; // c acute
    case 148: return 0xB0;  // degree
    case 149: return 0x2032; // prime (the texts' code 171)
    case 150: return '$';
    case 151: return 0xA3;  // pound
    case 152: return 0x20AC; // euro
    case 153: return 0xA5;  // yen
    case 154: return 0x2022; // bullet
    case 155: return '[';
    case 156: return ']';
    case 157: return '{';
    case 158: return '}';
    case 159: return '^';
    case 160: return 0xFF;  // y diaeresis
    case 162: return '_';
    case 163: return '\\';
    case 164: return '|';
    case 165: return '~';
    case 166: return 0x107; // c acute (the texts' code 170)
    default: return 0;
    }
}

} // namespace

bool BuildFontSheet(const std::string& faceFile, int pixelSize, std::vector<uint8_t>& sprite, std::vector<uint8_t>& texture,
                    std::string* error)
{
    GlyphRasteriser r;
    if (!r.Open(faceFile, pixelSize)) {
        if (error)
            *error = "cannot open " + faceFile;
        return false;
    }
    const int boxWidth = std::max(3, pixelSize * 6 / 10);

    // Glyphs first, to know each cell's width: the cell is the advance, the whole line high.
    std::vector<GlyphRasteriser::Glyph> glyphs(kFontFrames);
    std::vector<int> widths(kFontFrames), shifts(kFontFrames);
    // The line holds the face's ascender and descender, and more where a glyph reaches further (a
    // hinted accent on a capital can rise a pixel above the ascender): no glyph loses its top.
    int ascent = r.Ascender(), descent = r.Descender();
    for (int f = 0; f < kFontFrames; ++f) {
        const uint32_t cp = FrameCodePoint(f);
        if (cp && r.RenderLetter(cp, glyphs[f]) && glyphs[f].advance > 0) {
            const GlyphRasteriser::Cell cell = GlyphRasteriser::FitCell(glyphs[f]);
            widths[f] = cell.width;
            shifts[f] = cell.shift;
            if (!glyphs[f].coverage.empty()) {
                ascent = std::max(ascent, glyphs[f].top);
                descent = std::max(descent, glyphs[f].height - glyphs[f].top);
            }
        } else {
            widths[f] = boxWidth + 2;
        }
    }
    const int lineHeight = ascent + descent;

    // Cells in rows, one pixel apart so that filtering never reaches a neighbour.
    const int sheetWidth = pixelSize > 20 ? 512 : 256;
    std::vector<int> cx(kFontFrames), cy(kFontFrames);
    int x = 1, y = 1;
    for (int f = 0; f < kFontFrames; ++f) {
        if (x + widths[f] + 1 > sheetWidth) {
            x = 1;
            y += lineHeight + 1;
        }
        cx[f] = x;
        cy[f] = y;
        x += widths[f] + 1;
    }
    int sheetHeight = 1;
    while (sheetHeight < y + lineHeight + 1)
        sheetHeight *= 2;

    Canvas sheet(sheetWidth, sheetHeight, 0x00FFFFFF);
    CSpriteWriter writer;
    for (int f = 0; f < kFontFrames; ++f) {
        const GlyphRasteriser::Glyph& g = glyphs[f];
        if (FrameCodePoint(f) && !g.coverage.empty()) {
            for (int j = 0; j < g.height; ++j) {
                for (int i = 0; i < g.width; ++i) {
                    const int px = g.left + shifts[f] + i, py = ascent - g.top + j;
                    // The cell holds every inked column; a faint rim beyond it is cut so glyphs
                    // never overlap.
                    if (px < 0 || px >= widths[f] || py < 0 || py >= lineHeight)
                        continue;
                    const uint8_t a = g.coverage[static_cast<size_t>(j) * g.width + i];
                    if (a)
                        sheet.Set(cx[f] + px, cy[f] + py, (static_cast<uint32_t>(a) << 24) | 0xFFFFFF);
                }
            }
        } else if (!FrameCodePoint(f)) {
            // The missing-glyph box, from the baseline up to the cap height.
            const int top = ascent - pixelSize * 7 / 10, bottom = ascent - 1;
            for (int j = top; j <= bottom; ++j)
                for (int i = 1; i <= boxWidth; ++i)
                    if (j == top || j == bottom || i == 1 || i == boxWidth)
                        sheet.Set(cx[f] + i, cy[f] + j, 0xFFFFFFFF);
        }
        writer.AddModuleFrame(writer.AddModule(cx[f], cy[f], widths[f], lineHeight));
    }
    if (!writer.Build(sprite, error))
        return false;
    GtxHeader h;
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_4444;
    h.width = static_cast<uint16_t>(sheetWidth);
    h.height = static_cast<uint16_t>(sheetHeight);
    if (!CGtxFile::Build(h, {}, sheet.To4444(), false, texture)) {
        if (error)
            *error = "glyph sheet does not make a texture";
        return false;
    }
    return true;
}

namespace {

void GenerateFonts(ContentContext& ctx)
{
    for (const GameFontSpec& f : kGameFonts) {
        std::vector<uint8_t> sprite, texture;
        std::string error;
        if (!BuildFontSheet(DejaVuFont(f.face), f.pixelSize, sprite, texture, &error)) {
            ctx.Error("%s: %s", f.name, error.c_str());
            continue;
        }
        ctx.AddPackFile("res.pak", std::string(f.name) + ".bsprite", std::move(sprite));
        ctx.AddPackFile("res.pak", std::string(f.name) + ".gtx", std::move(texture));
    }
}

ContentRegistration s_fonts("fonts", 300, GenerateFonts);

} // namespace
