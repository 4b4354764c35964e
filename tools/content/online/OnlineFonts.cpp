// The online screens' 14 fonts: glyph sprites "font1" .. "font14" in "CVL_font.pak", rasterised
// from the DejaVu fonts with FreeType, all drawn from one shared picture, "font.gtx" in res.pak.
// Each sprite's frame 0 places its 219 glyph modules in glyph order (the online character map:
// ASCII, the Latin-1 letters of French and Spanish and a few signs, 160 the unknown character).
// The title and button fonts carry a dark outline, and their cells are padded by it: the
// negative character spacing their host gives them takes the padding back.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/gfx/Canvas.h"
#include "content/gfx/GlyphRasteriser.h"
#include "content/online/OnlineFonts.h"
#include "engine/GtxFile.h"
#include "engine/OnlineGlyphs.h"
#include "engine/SpriteWriter.h"

#include <algorithm>
#include <string>
#include <vector>

const OnlineFontSpec kOnlineFonts[14] = {
    {"DejaVuSans-Bold.ttf", 20, 3, 3},  // 0 page titles, outlined
    {"DejaVuSans-Bold.ttf", 18, 0, 0},  // 1 screen titles
    {"DejaVuSans-Bold.ttf", 13, 3, 2},  // 2 buttons and box titles, outlined
    {"DejaVuSans.ttf", 13, 0, 0},       // 3 field labels
    {"DejaVuSans-Bold.ttf", 12, 0, 0},  // 4 names
    {"DejaVuSans.ttf", 11, 0, 0},       // 5 small status lines
    {"DejaVuSans.ttf", 13, 0, 0},       // 6 running text of boxes and pages
    {"DejaVuSans-Bold.ttf", 16, 3, 3},  // 7 large buttons, outlined
    {"DejaVuSans.ttf", 16, 0, 0},       // 8 large running text
    {"DejaVuSans-Bold.ttf", 12, 3, 2},  // 9 button titles on two lines, outlined
    {"DejaVuSans.ttf", 10, 0, 0},       // 10 fine print
    {"DejaVuSans-Bold.ttf", 10, 0, 0},  // 11 small headings
    {"DejaVuSans.ttf", 9, 0, 0},        // 12 the smallest print
    {"DejaVuSans.ttf", 11, 0, 0},       // 13 notes beside boxes
};

namespace {

constexpr int kSheetWidth = 1024;

struct Cell {
    int x = 0, y = 0, w = 1, h = 1;
};

struct FontCells {
    std::vector<Cell> cells;
    std::vector<GlyphRasteriser::Glyph> glyphs;
    std::vector<bool> drawn;
    std::vector<int> shifts;
    int ascent = 0;
};

} // namespace

namespace {

void GenerateOnlineFonts(ContentContext& ctx)
{
    std::vector<FontCells> fonts(14);
    // Cells in rows across the one sheet, one pixel apart so filtering never reaches a neighbour.
    int x = 1, y = 1, rowHeight = 0;
    for (int f = 0; f < 14; ++f) {
        const OnlineFontSpec& spec = kOnlineFonts[f];
        GlyphRasteriser r;
        if (!r.Open(DejaVuFont(spec.face), spec.pixelSize)) {
            ctx.Error("online font %d: cannot open %s", f + 1, spec.face);
            return;
        }
        const int pad = spec.padLeft > 0 ? 1 : 0;  // the outline's reach above and below
        FontCells& fc = fonts[f];
        fc.ascent = r.Ascender() + pad;
        const int height = r.Ascender() + r.Descender() + 2 * pad;
        const int boxWidth = std::max(4, spec.pixelSize * 6 / 10);
        fc.cells.resize(OnlineGlyphs::GLYPH_COUNT);
        fc.glyphs.resize(OnlineGlyphs::GLYPH_COUNT);
        fc.drawn.assign(OnlineGlyphs::GLYPH_COUNT, false);
        fc.shifts.assign(OnlineGlyphs::GLYPH_COUNT, 0);
        for (int g = 0; g < OnlineGlyphs::GLYPH_COUNT; ++g) {
            const uint32_t cp = OnlineGlyphs::CodePointOf(g);
            int width = 1;
            if (cp == 0xFFFD) {
                width = boxWidth + 2 + spec.padLeft + spec.padRight;
                fc.drawn[g] = true;
            } else if (cp >= 32 && cp != 127 && r.RenderLetter(cp, fc.glyphs[g]) && fc.glyphs[g].advance > 0) {
                const GlyphRasteriser::Cell cell = GlyphRasteriser::FitCell(fc.glyphs[g], spec.padLeft, spec.padRight);
                width = cell.width;
                fc.shifts[g] = cell.shift;
                fc.drawn[g] = true;
            }
            if (x + width + 1 > kSheetWidth) {
                x = 1;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            fc.cells[g] = Cell{x, y, width, height};
            x += width + 1;
            rowHeight = std::max(rowHeight, height);
        }
    }
    int sheetHeight = 1;
    while (sheetHeight < y + rowHeight + 1)
        sheetHeight *= 2;

    Canvas sheet(kSheetWidth, sheetHeight, 0x00FFFFFF);
    for (int f = 0; f < 14; ++f) {
        const OnlineFontSpec& spec = kOnlineFonts[f];
        const FontCells& fc = fonts[f];
        CSpriteWriter writer;
        CSpriteWriter::Frame frame;
        for (int g = 0; g < OnlineGlyphs::GLYPH_COUNT; ++g) {
            const Cell& c = fc.cells[g];
            const int module = writer.AddModule(c.x, c.y, c.w, c.h);
            frame.placements.push_back({module, 0, 0, 0, false});
            if (!fc.drawn[g])
                continue;
            const GlyphRasteriser::Glyph& gl = fc.glyphs[g];
            // Coverage in the cell: the glyph, or the unknown-character box.
            std::vector<uint8_t> cover(static_cast<size_t>(c.w) * c.h, 0);
            if (OnlineGlyphs::CodePointOf(g) == 0xFFFD) {
                const int top = fc.ascent - spec.pixelSize * 7 / 10, bottom = fc.ascent - 1;
                const int inner = c.w - spec.padLeft - spec.padRight;
                for (int j = std::max(0, top); j <= bottom && j < c.h; ++j)
                    for (int i = 1; i <= inner - 2; ++i)
                        if (j == top || j == bottom || i == 1 || i == inner - 2)
                            cover[static_cast<size_t>(j) * c.w + spec.padLeft + i] = 255;
            } else {
                for (int j = 0; j < gl.height; ++j)
                    for (int i = 0; i < gl.width; ++i) {
                        const int px = spec.padLeft + gl.left + fc.shifts[g] + i, py = fc.ascent - gl.top + j;
                        if (px < 0 || px >= c.w || py < 0 || py >= c.h)
                            continue;
                        cover[static_cast<size_t>(py) * c.w + px] = gl.coverage[static_cast<size_t>(j) * gl.width + i];
                    }
            }
            for (int j = 0; j < c.h; ++j)
                for (int i = 0; i < c.w; ++i) {
                    const int a = cover[static_cast<size_t>(j) * c.w + i];
                    int outline = 0;
                    if (spec.padLeft > 0) {
                        // The outline: the strongest coverage within one pixel, drawn dark under the glyph.
                        for (int dj = -1; dj <= 1; ++dj)
                            for (int di = -1; di <= 1; ++di) {
                                const int u = i + di, v = j + dj;
                                if (u >= 0 && u < c.w && v >= 0 && v < c.h)
                                    outline = std::max(outline, static_cast<int>(cover[static_cast<size_t>(v) * c.w + u]));
                            }
                    }
                    if (!a && !outline)
                        continue;
                    // White over a dark edge: alpha is the union, colour the glyph's share of it.
                    const int alpha = std::max(a, outline);
                    const int grey = alpha ? 255 * a / alpha : 0;
                    const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(grey) << 16) |
                                            (static_cast<uint32_t>(grey) << 8) | static_cast<uint32_t>(grey);
                    sheet.Set(c.x + i, c.y + j, colour);
                }
        }
        writer.AddFrame(frame);
        std::vector<uint8_t> sprite;
        std::string error;
        if (!writer.Build(sprite, &error)) {
            ctx.Error("online font %d: %s", f + 1, error.c_str());
            continue;
        }
        ctx.AddPackFile("CVL_font.pak", "font" + std::to_string(f + 1) + ".bsprite", std::move(sprite));
    }
    GtxHeader h;
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_4444;
    h.width = static_cast<uint16_t>(kSheetWidth);
    h.height = static_cast<uint16_t>(sheetHeight);
    std::vector<uint8_t> texture;
    if (!CGtxFile::Build(h, {}, sheet.To4444(), false, texture)) {
        ctx.Error("font.gtx: the glyph sheet does not make a texture");
        return;
    }
    ctx.AddPackFile("res.pak", "font.gtx", std::move(texture));
}

ContentRegistration s_onlineFonts("online fonts", 905, GenerateOnlineFonts);

} // namespace
