// The 2D content the tool makes: font sheets, the start-up pictures and sprite sheets from
// readable sources, each read back by the game's own readers.
#include "content/gfx/FontSheets.h"
#include "content/gfx/GlyphRasteriser.h"
#include "content/gfx/SpriteSource.h"
#include "content/gfx/StartupPictures.h"
#include "content/online/OnlineFonts.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/GtxFile.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "engine/OnlineGlyphs.h"
#include "engine/ResFile.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The header of a built texture file, which must hold exactly the data its header describes.
GtxHeader CheckedHeader(const std::vector<uint8_t>& file)
{
    GtxHeader h;
    EXPECT_TRUE(CGtxFile::ParseHeader(file.data(), static_cast<int32_t>(file.size()), h));
    EXPECT_EQ(static_cast<int64_t>(file.size()), CGtxFile::HEADER_SIZE + CGtxFile::DataSize(h, h.paletteCount ? h.paletteCount : 1));
    return h;
}

TEST(FontSheets, EveryGlyphFrameIsOneModuleOfTheLineHeight)
{
    std::vector<uint8_t> sprite, texture;
    std::string error;
    ASSERT_TRUE(BuildFontSheet(DejaVuFont("DejaVuSans.ttf"), 12, sprite, texture, &error)) << error;
    const GtxHeader h = CheckedHeader(texture);
    EXPECT_EQ(h.format, GTX_RGBA);
    EXPECT_EQ(h.type, GTX_TYPE_4444);

    ASprite s;
    ASSERT_TRUE(s.Load(reinterpret_cast<const char*>(sprite.data()), static_cast<int>(sprite.size())));
    ASSERT_EQ(s.GetFrameCount(), kFontFrames);
    const int lineHeight = s.GetModuleHeight(0);
    EXPECT_GE(lineHeight, 13);
    EXPECT_LE(lineHeight, 16);
    for (int f = 0; f < kFontFrames; ++f) {
        EXPECT_EQ(s.GetFModules(f), 1) << f;
        EXPECT_EQ(s.GetModuleHeight(s.GetFrameModule(f, 0)), lineHeight) << f;
        // Measuring (frame width) and drawing (module width) advance alike.
        EXPECT_EQ(s.GetFrameWidth(f), s.GetFrameModuleWidth(f, 0)) << f;
        EXPECT_GT(s.GetFrameWidth(f), 0) << f;
        EXPECT_LE(s.GetModuleX(f) + s.GetModuleWidth(f), h.width);
        EXPECT_LE(s.GetModuleY(f) + lineHeight, h.height);
    }
    // Wide letters are wider than narrow ones, in every case the map reaches.
    EXPECT_GT(s.GetFrameWidth(caMap_Char[int{'W'}]), s.GetFrameWidth(caMap_Char[int{'i'}]));
    EXPECT_EQ(s.GetFrameWidth(caMap_Char[233]), s.GetFrameWidth(caMap_Char[int{'e'}]));

    std::vector<uint8_t> again, againTexture;
    ASSERT_TRUE(BuildFontSheet(DejaVuFont("DejaVuSans.ttf"), 12, again, againTexture, &error));
    EXPECT_EQ(again, sprite);
    EXPECT_EQ(againTexture, texture);
}

// Hinted at a small size, an accent on a capital can rise above the face's ascender: the line
// grows to hold it, and every character the texts may use has a glyph of its own.
TEST(FontSheets, EveryGlyphStandsWholeInItsLine)
{
    const struct {
        const char* face;
        int size;
    } fonts[] = {{"DejaVuSans-Bold.ttf", 14}, {"DejaVuSans.ttf", 12}};
    for (const auto& f : fonts) {
        std::vector<uint8_t> sprite, texture;
        std::string error;
        ASSERT_TRUE(BuildFontSheet(DejaVuFont(f.face), f.size, sprite, texture, &error)) << error;
        ASprite s;
        ASSERT_TRUE(s.Load(reinterpret_cast<const char*>(sprite.data()), static_cast<int>(sprite.size())));
        GlyphRasteriser r;
        ASSERT_TRUE(r.Open(DejaVuFont(f.face), f.size));
        int above = 0, below = 0;
        for (uint32_t cp : {0xC9u, 0xC2u, 0xD3u, 0xDAu, 0xCEu, uint32_t{'g'}, uint32_t{'j'}, 0xE7u, 0xFFu}) {
            GlyphRasteriser::Glyph g;
            ASSERT_TRUE(r.Render(cp, g));
            above = std::max(above, g.top);
            below = std::max(below, g.height - g.top);
        }
        EXPECT_GE(s.GetModuleHeight(0), above + below) << f.face << " " << f.size;
        for (int code : {186, 187, 255})
            EXPECT_NE(caMap_Char[code], 68) << code;
        EXPECT_EQ(s.GetFrameWidth(caMap_Char[255]), s.GetFrameWidth(caMap_Char[int{'y'}])) << "y diaeresis";
    }
}

TEST(StartupPictures, StoredInTheFormatsAndOrientationTheStatesDrawThem)
{
    std::vector<uint8_t> logo, splash;
    ASSERT_TRUE(BuildLogoTexture(logo));
    ASSERT_TRUE(BuildSplashTexture(splash));
    const GtxHeader lh = CheckedHeader(logo);
    EXPECT_EQ(lh.width, 320); // drawn turned into the 480 x 320 screen
    EXPECT_EQ(lh.height, 480);
    EXPECT_EQ(lh.format, GTX_RGB);
    const GtxHeader sh = CheckedHeader(splash);
    EXPECT_GE(sh.width, 480);
    EXPECT_GE(sh.height, 320);

    // The splash is stored top row first (the state loads it flipped): its first row is sky blue.
    const uint16_t first = static_cast<uint16_t>(splash[12] | (splash[13] << 8));
    EXPECT_GT(first & 0x1F, (first >> 11) & 0x1F);
    // The logo's stored first row is the picture's right-hand column, read from the bottom up.
    const Canvas painted = PaintLogo();
    const uint32_t c = painted.Get(479, 319);
    const uint16_t stored = static_cast<uint16_t>(logo[12 + 2 * (320 * 479)] | (logo[13 + 2 * (320 * 479)] << 8));
    EXPECT_NEAR(static_cast<int>(stored >> 11), static_cast<int>((c >> 19) & 0x1F), 1);

    std::vector<uint8_t> again;
    ASSERT_TRUE(BuildSplashTexture(again));
    EXPECT_EQ(again, splash);
}

TEST(SpriteSource, ReadableSourcesBecomeSheetsTheGameReads)
{
    const char* text = "# two icons and a blinking animation\n"
                       "image icons.png\n"
                       "format palette8\n"
                       "module 0 0 8 8\n"
                       "module 8 0 8 8\n"
                       "frame\n"
                       "  place 0 0 0\n"
                       "frame 0 0 16 8\n"
                       "  place 0 0 0\n"
                       "  place 1 8 0 1   # mirrored\n"
                       "frame\n"
                       "  place frame 1 2 2\n"
                       "anim\n"
                       "  step 0 5\n"
                       "  step 1 5 0 0 0\n";
    SpriteSource source;
    std::string error;
    ASSERT_TRUE(ParseSpriteSource(text, source, error)) << error;
    EXPECT_EQ(source.image, "icons.png");
    EXPECT_EQ(source.format, "palette8");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(source.writer.Build(bytes, &error));
    ASprite s;
    ASSERT_TRUE(s.Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    EXPECT_EQ(s.GetModuleCount(), 2);
    EXPECT_EQ(s.GetFrameCount(), 3);
    EXPECT_EQ(s.GetFrameWidth(1), 16);
    EXPECT_EQ(s.GetFrameModule(2, 0), -1); // a frame placement
    EXPECT_EQ(s.GetAFrames(0), 2);
    EXPECT_EQ(s.GetAFrameTime(0, 1), 5);

    struct Bad {
        const char* text;
        const char* why;
    } bad[] = {
        {"module 0 0 8 8\nframe\nplace 0 0 0\n", "no image"},
        {"image a.png\nplace 0 0 0\n", "line 2"},
        {"image a.png\nmodule 0 0 8\n", "line 2"},
        {"image a.png\nmodule 0 0 8 8\nframe\nplace 3 0 0\n", "placement index"},
        {"image a.png\nformat jpeg\n", "unknown format"},
        {"image a.png\nsparkle\n", "unknown keyword"},
        {"image a.png\nmodule 0 0 x 8\n", "line 2"},
    };
    for (const Bad& b : bad) {
        SpriteSource out;
        std::string why;
        EXPECT_FALSE(ParseSpriteSource(b.text, out, why)) << b.text;
        EXPECT_NE(why.find(b.why), std::string::npos) << why;
    }
}

TEST(SpriteSource, PicturesKeepTheirColoursAndTransparency)
{
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x00000000, 0xFF00FF00, 0xFFFF0000};
    std::vector<uint8_t> gtx;
    std::string error;
    ASSERT_TRUE(BuildSheetTexture(2, 2, pixels, "palette8", gtx, error)) << error;
    CMemoryStream s(gtx.data(), static_cast<int32_t>(gtx.size()));
    CIndexedImage image(s);
    ASSERT_EQ(image.GetWidth(), 2);
    // Rows are kept bottom first: the top row (red, transparent) is stored second.
    const uint8_t* px = static_cast<const uint8_t*>(image.GetPixels());
    EXPECT_EQ(image.GetPalettes()[px[2]], 0xF800);
    EXPECT_EQ(image.GetPalettes()[px[3]], GTX_TRANSPARENT_565);
    EXPECT_EQ(image.GetPalettes()[px[0]], 0x07E0);

    std::vector<uint32_t> many(300);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = 0xFF000000u | static_cast<uint32_t>(((i & 31) << 3) | ((i >> 5) << 10)); // 300 colours 16 bits tell apart
    EXPECT_FALSE(BuildSheetTexture(300, 1, many, "palette8", gtx, error));
    int w = 0, h = 0;
    std::vector<uint32_t> out;
    EXPECT_FALSE(DecodePng({1, 2, 3}, w, h, out));
}

TEST(BuiltContent, HoldsTheFontsAndTheStartupPictures)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    for (const char* name : {"font_11", "font_14", "font_18_1", "font_25", "font_16", "font_big"}) {
        CMemoryStream sheet((std::string(name) + ".bsprite").c_str());
        ASprite s;
        ASSERT_TRUE(s.Load(sheet.GetBuffer(), sheet.GetLength())) << name;
        EXPECT_EQ(s.GetFrameCount(), kFontFrames) << name;
        CMemoryStream texture((std::string(name) + ".gtx").c_str());
        GtxHeader h;
        EXPECT_TRUE(CGtxFile::ReadHeader(texture, h)) << name;
    }
    for (const char* name : {"corvane.gtx", "splash_noa.gtx"}) {
        CMemoryStream picture(name);
        GtxHeader h;
        EXPECT_TRUE(CGtxFile::ReadHeader(picture, h)) << name;
    }
}

// A glyph sheet as built (RGBA 4-4-4-4, bottom row first): whether a pixel holds the glyph's own
// white ink (the dark outline of the outlined fonts is not the glyph).
struct GlyphSheet {
    GtxHeader h;
    std::vector<uint8_t> data;
    bool Load(const char* name)
    {
        CMemoryStream s(name);
        return CGtxFile::ReadHeader(s, h) && CGtxFile::ReadData(s, h, 1, data);
    }
    bool Ink(int x, int y) const
    {
        const size_t at = (size_t(h.height - 1 - y) * h.width + x) * 2;
        return (data[at] & 0x0F) >= 3 && (data[at + 1] >> 4) >= 8;
    }
    // The first row of a module (x, y, w, h) that holds ink, -1 for none.
    int TopInk(int x, int y, int w, int rows) const
    {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < w; ++i)
                if (Ink(x + i, y + j))
                    return j;
        return -1;
    }
    bool RowInk(int x, int y, int w) const
    {
        for (int i = 0; i < w; ++i)
            if (Ink(x + i, y))
                return true;
        return false;
    }
};

// The 4-bit ink of a coverage as the sheets store it.
int Nibble(int coverage) { return (coverage * 15 + 127) / 255; }

// Every glyph stands whole in its cell of the sheet: the hinted j and J reach left of the pen, r,
// f and T past their advance, and nothing of them is cut at the cell's edges (the cells are the
// glyphs' tiles, side by side in the line). Counted as the pixels of clear ink (7 of 15 and more)
// that the rasteriser gives and that the cell holds; the outlined online fonts hold their glyphs
// inside their padding and are left out.
TEST(BuiltContent, EveryGlyphStandsWholeInItsCell)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/CVL_font.pak"));
    auto check = [](const std::string& font, const GlyphRasteriser& r, const GlyphSheet& sheet, uint32_t cp, int x, int y,
                    int w, int h) {
        GlyphRasteriser::Glyph g;
        if (!r.RenderLetter(cp, g))
            return;
        int want = 0, have = 0;
        for (uint8_t c : g.coverage)
            want += Nibble(c) >= 7;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                have += (sheet.data[(size_t(sheet.h.height - 1 - (y + j)) * sheet.h.width + x + i) * 2] & 0x0F) >= 7;
        EXPECT_EQ(have, want) << font << ": U+" << std::hex << cp << " is cut at its cell's edges";
    };
    for (const GameFontSpec& spec : kGameFonts) {
        CMemoryStream file((std::string(spec.name) + ".bsprite").c_str());
        ASprite s;
        ASSERT_TRUE(s.Load(file.GetBuffer(), file.GetLength())) << spec.name;
        GlyphSheet sheet;
        ASSERT_TRUE(sheet.Load((std::string(spec.name) + ".gtx").c_str())) << spec.name;
        GlyphRasteriser r;
        ASSERT_TRUE(r.Open(DejaVuFont(spec.face), spec.pixelSize));
        for (int code = 33; code < 256; ++code) {
            // 170 and 171 stand for other characters in the fonts' code page.
            if (caMap_Char[code] == 68 || code == 170 || code == 171 || (code >= 127 && code < 160))
                continue;
            const int m = s.GetFrameModule(caMap_Char[code], 0);
            check(spec.name, r, sheet, uint32_t(code), s.GetModuleX(m), s.GetModuleY(m), s.GetModuleWidth(m), s.GetModuleHeight(m));
        }
    }
    GlyphSheet online;
    ASSERT_TRUE(online.Load("font.gtx"));
    for (int f = 0; f < 14; ++f) {
        const OnlineFontSpec& spec = kOnlineFonts[f];
        if (spec.padLeft > 0)
            continue;
        const std::string name = "font" + std::to_string(f + 1);
        CMemoryStream file((name + ".bsprite").c_str());
        ASprite s;
        ASSERT_TRUE(s.Load(file.GetBuffer(), file.GetLength())) << name;
        GlyphRasteriser r;
        ASSERT_TRUE(r.Open(DejaVuFont(spec.face), spec.pixelSize));
        for (int g = 1; g < OnlineGlyphs::GLYPH_COUNT; ++g) {
            const uint32_t cp = OnlineGlyphs::CodePointOf(g);
            if (cp <= ' ' || cp == 127 || cp == 0xFFFD)
                continue;
            check(name, r, online, cp, s.GetModuleX(g), s.GetModuleY(g), s.GetModuleWidth(g), s.GetModuleHeight(g));
        }
    }
}

// The letters with an accent above them that the texts use, each with its plain letter.
std::vector<std::pair<uint32_t, uint32_t>> AccentedLetters()
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t cp = 0xC0; cp <= 0xFF; ++cp)
        if (uint32_t base = GlyphRasteriser::AccentBase(cp))
            out.push_back({cp, base});
    return out;
}

// In every font of the game and of the online screens an accent stands a row apart from its
// letter (all cells of a font share one baseline, so the plain letter's top row is the accented
// one's too): the row above that top is empty.
TEST(BuiltContent, EveryAccentStandsApartFromItsLetter)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/CVL_font.pak"));
    const auto letters = AccentedLetters();
    ASSERT_GT(letters.size(), 40u);
    // The cell (x, y, w, h) of a character in a sprite; false when the font has none.
    auto check = [&](const std::string& font, const ASprite& s, const GlyphSheet& sheet, auto cellOf) {
        for (const auto& [accented, base] : letters) {
            int ax, ay, aw, ah, bx, by, bw, bh;
            if (!cellOf(s, accented, ax, ay, aw, ah) || !cellOf(s, base, bx, by, bw, bh))
                continue;
            const int top = sheet.TopInk(bx, by, bw, bh);
            if (top < 1)
                continue;
            EXPECT_FALSE(sheet.RowInk(ax, ay + top - 1, aw))
                << font << ": the accent of U+" << std::hex << accented << " touches its letter";
        }
    };
    for (const char* name : {"font_11", "font_14", "font_18_1", "font_25", "font_16", "font_big"}) {
        CMemoryStream file((std::string(name) + ".bsprite").c_str());
        ASprite s;
        ASSERT_TRUE(s.Load(file.GetBuffer(), file.GetLength())) << name;
        GlyphSheet sheet;
        ASSERT_TRUE(sheet.Load((std::string(name) + ".gtx").c_str())) << name;
        check(name, s, sheet, [](const ASprite& sp, uint32_t cp, int& x, int& y, int& w, int& h) {
            const int code = cp == 0x131 ? 305 : int(cp);
            if (code >= 352 || caMap_Char[code] == 68)
                return false;
            const int m = sp.GetFrameModule(caMap_Char[code], 0);
            x = sp.GetModuleX(m), y = sp.GetModuleY(m), w = sp.GetModuleWidth(m), h = sp.GetModuleHeight(m);
            return true;
        });
    }
    GlyphSheet online;
    ASSERT_TRUE(online.Load("font.gtx"));
    for (int f = 1; f <= 14; ++f) {
        const std::string name = "font" + std::to_string(f);
        CMemoryStream file((name + ".bsprite").c_str());
        ASprite s;
        ASSERT_TRUE(s.Load(file.GetBuffer(), file.GetLength())) << name;
        check(name, s, online, [](const ASprite& sp, uint32_t cp, int& x, int& y, int& w, int& h) {
            // A character drawn with another's glyph (a y acute as a Y) has none of its own.
            const int g = OnlineGlyphs::GlyphOf(cp);
            if (g < 0 || OnlineGlyphs::CodePointOf(g) != cp)
                return false;
            x = sp.GetModuleX(g), y = sp.GetModuleY(g), w = sp.GetModuleWidth(g), h = sp.GetModuleHeight(g);
            return true;
        });
    }
}

} // namespace
