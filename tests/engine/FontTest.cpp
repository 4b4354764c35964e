#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/SpriteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A CGraphics that records the regions it is asked to draw.
class RecordingGraphics : public CGraphics {
public:
    struct Region {
        int sx, sy, w, h, x, y;
    };
    std::vector<Region> regions;

    unsigned ToNativeColor(unsigned c) override { return c; }
    unsigned ToRGB24Color(unsigned c) override { return c; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion(CImage*, int sx, int sy, int w, int h, int, int x, int y, unsigned) override
    {
        regions.push_back({sx, sy, w, h, x, y});
    }
    void DrawRegion_NoClip_NoTranslat(CImage*, int, int, int, int, int, int, int, unsigned) override {}
    void FillRect(int, int, int, int) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}
};

// A font of 167 glyph frames whose module f sits at x = 100 f and is 3 + f % 5 pixels wide, 10 high;
// so each drawn region names its glyph by its source x.
struct TestFont {
    CFont font;
    CMutableImage picture{1, 1, 16};
    TestFont(int id = 1)
    {
        CSpriteWriter w;
        for (int f = 0; f < 167; ++f)
            w.AddModuleFrame(w.AddModule(100 * f, 0, Width(f), 10));
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(w.Build(bytes, nullptr));
        ASprite* sprite = new ASprite;
        EXPECT_TRUE(sprite->Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
        sprite->SetImage(&picture);
        font.InitFont(sprite, nullptr);
        font.SetFontID(id);
    }
    static int Width(int frame) { return 3 + frame % 5; }
};

int Glyph(const RecordingGraphics::Region& r)
{
    return r.sx / 100;
}

TEST(Font, CharactersDecodeToTheirGlyphFrames)
{
    struct Case {
        const char* text;
        int code;
        int frame;
    } cases[] = {
        {"A", 'A', 0},
        {"0", '0', 52},
        {"\xC3\xA9", 233, 114},        // e acute in UTF-8
        {"\xE9", 233, 114},            // and as one byte of the texts' code page
        {"\xE2\x82\xAC", 213, 100},    // euro
        {"\xE2\x84\xA2", 216, 68},     // trade mark: no glyph
        {"\xE2\x80\xB2", 171, 149},    // prime
        {"\xC4\x87", 263, 147},        // c acute
        {"\xE3\x81\x82", 127, 68},     // anything else: the missing-glyph box
        {"\xC2\xBA", 186, 134},        // masculine ordinal
        {"\xBB", 187, 146},            // closing angle quote, one byte of the code page
        {"\xC3\xBF", 255, 160},        // y diaeresis
        {"\xC3" "A", 0xC3, 83},        // a lead byte without its continuation stands alone
        {"<", '<', 68},
    };
    for (const Case& c : cases) {
        int i = 0;
        const int code = CFont::GetChar(c.text, i);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(caMap_Char[code], c.frame) << c.text;
        EXPECT_EQ(i + 1, c.code == 0xC3 ? 1 : static_cast<int>(std::string(c.text).size())) << c.text;
    }
}

TEST(Font, DrawingBreaksLinesAndMeasuresWhatItDraws)
{
    TestFont t;
    RecordingGraphics g;
    t.font.DrawStringEN(&g, "A|B", 10, 20, 0);
    ASSERT_EQ(g.regions.size(), 2u);
    EXPECT_EQ(g.regions[1].x, 10);
    EXPECT_EQ(g.regions[1].y, 20 + 1 + 10);

    // An accented word measures one glyph per character, the same width drawing advances by.
    const char* word = "\xC3\xA9t\xC3\xA9";
    t.font.UpdateStringSizeEN(word);
    const int width = t.font.GetStringWidth();
    EXPECT_EQ(width, 3 * 1 + TestFont::Width(114) * 2 + TestFont::Width(caMap_Char[int{'t'}]));
    g.regions.clear();
    t.font.DrawStringEN(&g, word, 100, 0, CGraphics::RIGHT);
    ASSERT_EQ(g.regions.size(), 3u);
    EXPECT_EQ(Glyph(g.regions[0]), 114);
    const auto& last = g.regions.back();
    EXPECT_EQ(last.x + last.w + 1, 100); // right-aligned: the pen ends at x
    g.regions.clear();
    t.font.DrawStringEN(&g, word, 100, 0, CGraphics::HCENTER);
    EXPECT_EQ(g.regions[0].x, 100 - width / 2);

    // Blank widths: the font's default by id when none is set.
    TestFont big(3);
    g.regions.clear();
    big.font.DrawStringEN(&g, "A A", 0, 0, 0);
    ASSERT_EQ(g.regions.size(), 2u);
    EXPECT_EQ(g.regions[1].x, TestFont::Width(0) + 1 + 11 + 1);

    // The no-break space draws nothing and is as wide as a space, in UTF-8 and in the code page.
    for (const char* text : {"A\xA0" "A", "A\xC2\xA0" "A"}) {
        g.regions.clear();
        big.font.DrawStringEN(&g, text, 0, 0, 0);
        ASSERT_EQ(g.regions.size(), 2u) << text;
        EXPECT_EQ(g.regions[1].x, TestFont::Width(0) + 1 + 11 + 1) << text;
        big.font.UpdateStringSizeEN(text);
        EXPECT_EQ(big.font.GetStringWidth(), 2 * (TestFont::Width(0) + 1) + 11 + 1) << text;
    }
}

TEST(Font, NumbersAlignWithoutTheirSign)
{
    TestFont t;
    RecordingGraphics g;
    t.font.DrawNumber(&g, -42, 50, 0, CGraphics::RIGHT);
    ASSERT_EQ(g.regions.size(), 3u);
    EXPECT_EQ(Glyph(g.regions[0]), 54); // "2" first, at the right
    EXPECT_EQ(g.regions[0].x, 50 - TestFont::Width(54) - 1);
    EXPECT_EQ(Glyph(g.regions[1]), 56);
    EXPECT_EQ(Glyph(g.regions[2]), CFont::GLYPH_MINUS);
    EXPECT_EQ(g.regions[2].x, g.regions[1].x - 1 - TestFont::Width(CFont::GLYPH_MINUS));
    t.font.UpdateStringSize(42);
    EXPECT_EQ(t.font.GetStringWidth(), TestFont::Width(54) + TestFont::Width(56) + 2);
}

TEST(Font, PagesWrapAtSpaces)
{
    TestFont t;
    // "AA" is 2 x (3 + 1) = 8 wide; a space 5 + 1.
    struct Case {
        const char* text;
        int width;
        std::vector<int> ends;
    } cases[] = {
        {"AAAAAAAAAAAA", 10, {12}},         // one word wider than the page stays whole
        {"AA AA AA", 15, {2, 5, 8}},
        {"AA AA AA", 22, {5, 8}},
        {"AA|AA AA", 100, {2, 8}},
        {"\xC3\xA9\xC3\xA9 AA", 14, {4, 7}}, // accents measure one glyph each
        {"AA AA\xA0!", 22, {2, 7}},         // a no-break space keeps "AA !" together
        {"AA AA\xA0\xA0!", 40, {8}},
        {"AA\xA0" "AA\xA0" "AA", 15, {8}},   // and never breaks, even past the width
    };
    for (const Case& c : cases) {
        t.font.InitPageEN(c.text, c.width);
        ASSERT_EQ(t.font.GetLineCount(), static_cast<int>(c.ends.size())) << c.text << " / " << c.width;
        for (size_t k = 0; k < c.ends.size(); ++k)
            EXPECT_EQ(t.font.GetLineEnd(static_cast<int>(k)), c.ends[k]) << c.text;
    }
    RecordingGraphics g;
    t.font.InitPageEN("AA AA AA", 15);
    t.font.DrawPageEN(&g, "AA AA AA", 0, 40, CGraphics::VCENTER, 2);
    ASSERT_EQ(g.regions.size(), 6u);
    const int pitch = 2 + 1 + 10;
    EXPECT_EQ(g.regions[0].y, 40 - pitch - 5);
    EXPECT_EQ(g.regions[2].y, 40 - 5);
    EXPECT_EQ(g.regions[4].y, 40 + pitch - 5);
    EXPECT_EQ(g.regions[2].x, 0);
}

} // namespace
