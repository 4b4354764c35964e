// The online screens' font and text table: characters to glyphs, wrapping into pages, the page
// drawn with its line limit, numbers by language slot, the single line cut with dots, and the
// text tables read from their two files (damaged ones included).
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"

#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/SpriteWriter.h"
#include "screens/online/OnlineTestKit.h"
#include "screens/online/ScreenHostFake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using onlinetest::RecordingGraphics;

// A glyph sprite whose glyphs are 6 wide except the space (4) and 'W' (12), all 10 high.
// Character spacing 1 unless a test sets another.
struct TestFont {
    CCVLiveFont font;
    CMutableImage picture{1, 1, 16};
    TestFont() { font.SetSprite(onlinetest::MakeGlyphSprite(Width, &picture), true); }
    static int Width(int m) { return m == 0 ? 4 : m == 'W' - 32 ? 12 : 6; }
};

TEST(CVLiveFont, CharactersDecodeToTheirGlyphs)
{
    struct Case {
        const char* text;
        int glyph;
        int last;  // the index of the last byte the character used
    } cases[] = {
        {"A", 33, 0},
        {"~", 94, 0},
        {"\xC3\xA9", 190, 1},       // e acute, two bytes
        {"\xC3\xB1", 206, 1},       // n tilde
        {"\xC2\xBF", 209, 1},       // inverted question mark
        {"\xE2\x82\xAC", 213, 2},   // euro sign
        {"\xE2\x80\xA2", 217, 2},   // bullet
        {"\xE2\x84\xA2", 216, 2},   // trade mark
        {"\xE2\x86\x90", 160, 2},   // an arrow: no glyph
        {"\xE9", 160, 0},           // a lone Latin-1 byte
        {"\xC2\xA7", 160, 1},       // a Latin-1 sign without a glyph
        {"\xE2\x82", 160, 1},       // a cut three-byte sequence reads no further than the text
        {"\t", -1, 0},
    };
    for (const Case& c : cases) {
        int index = 0;
        EXPECT_EQ(CCVLiveFont::GetChar(c.text, index), c.glyph) << c.text;
        EXPECT_EQ(index, c.last) << c.text;
    }
}

TEST(CVLiveFont, WrappingBreaksAtSpacesCutsLongWordsAndKeepsLineBreaks)
{
    TestFont t;
    struct Case {
        const char* text;
        int width;
        std::vector<int> ends;
    } cases[] = {
        // "abc" is 21 wide with spacing, "abc " 26: the second word does not fit beside it.
        {"abc def", 30, {3, 7}},
        {"abc def", 60, {7}},
        // A word longer than the width is cut character by character.
        {"abcdefgh", 15, {1, 3, 5, 8}},
        {"ab|cd", 100, {2, 5}},
        {"ab\ncd", 100, {2, 5}},
        // A glyph wider than the whole width stands alone on its line instead of never ending.
        {"WW", 5, {0, 2}},
        {"", 50, {0}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        for (char& ch : text)
            if (ch == '|')
                ch = '\n';
        const int lines = t.font.InitPage(text.c_str(), c.width);
        ASSERT_EQ(lines, static_cast<int>(c.ends.size())) << c.text;
        for (int i = 0; i < lines; ++i)
            EXPECT_EQ(t.font.GetLineEnd(i), c.ends[i]) << c.text << " line " << i;
    }
}

TEST(CVLiveFont, TheLineTableGrowsWithTheText)
{
    TestFont t;
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "a\n";
    EXPECT_EQ(t.font.InitPage(text.c_str(), 100), 1501);
    EXPECT_EQ(t.font.GetLineEnd(1499), 2 * 1499 + 1);
    EXPECT_EQ(t.font.GetLineEnd(1500), static_cast<int>(text.size()));
}

TEST(CVLiveFont, APageDrawsItsLinesAndDotsWhenTheLimitCutsIt)
{
    TestFont t;
    const char* text = "aa\nbb\ncc\ndd\nee";
    ASSERT_EQ(t.font.InitPage(text, 100), 5);
    struct Case {
        int limit;
        std::string drawn;
    } cases[] = {{3, "aabb..."}, {0, "aabbccddee"}, {5, "aabbccddee"}, {9, "aabbccddee"}};
    for (const Case& c : cases) {
        RecordingGraphics g;
        t.font.DrawPage(&g, text, 10, 20, CGraphics::LEFT | CGraphics::TOP, c.limit);
        EXPECT_EQ(g.Text(), c.drawn) << "limit " << c.limit;
    }
    // Lines far below the clip are left out.
    RecordingGraphics g;
    g.SetClip(0, 0, 480, 30);
    t.font.DrawPage(&g, text, 10, 20, CGraphics::LEFT | CGraphics::TOP, 0);
    EXPECT_EQ(g.Text(), "aabb");
}

TEST(CVLiveFont, NumbersGroupTheirDigitsAsTheLanguageSlotDoes)
{
    TestFont t;
    t.font.SetCharSpacing(0);
    struct Case {
        int slot;
        int value;
        std::string drawn;  // left to right
    } cases[] = {
        {0, 1234567, "1,234,567"}, {2, 1234567, "1.234.567"}, {3, 1234567, "1234567"},
        {5, 1000, "1000"},         {0, -5, "-5"},            {0, 999, "999"},
        {0, -2147483647 - 1, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        t.font.SetLanguage(c.slot);
        RecordingGraphics g;
        t.font.DrawNumber(&g, c.value, 200, 10, CGraphics::RIGHT | CGraphics::TOP);
        std::vector<RecordingGraphics::Region> r = g.regions;
        std::sort(r.begin(), r.end(), [](auto& a, auto& b) { return a.x < b.x; });
        std::string s;
        for (auto& region : r)
            s += static_cast<char>(region.sx / RecordingGraphics::kGlyphStep + 32);
        EXPECT_EQ(s, c.drawn) << "slot " << c.slot;
    }
    // In slot 3 the groups stand apart by a space's width: 1 234 567.
    t.font.SetLanguage(3);
    RecordingGraphics g;
    t.font.DrawNumber(&g, 1234567, 0, 0, CGraphics::LEFT | CGraphics::TOP);
    std::vector<int> xs;
    for (auto& region : g.regions)
        xs.push_back(region.x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{0, 10, 16, 22, 32, 38, 44}));
}

TEST(CVLiveFont, ALineTooWideIsCutWithDotsAndTheCutAlwaysEnds)
{
    TestFont t;
    t.font.SetCharSpacing(0);
    struct Case {
        const char* text;
        int width;
        std::string shown;
    } cases[] = {
        {"abcdef", 100, "abcdef"},
        {"abcdef", 30, "abc.."},
        {"ab defgh", 30, "ab..."},    // the space before the dots becomes a third dot
        {"abcdef", 1, ".."},          // nothing fits: the cut stops at the two dots
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 20, "\xC3\xA9.."},  // a cut never splits a character
        {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.font.CutToWidth(c.text, c.width), c.shown) << c.text;
}

TEST(CVLiveFont, AnchorsPlaceTheTextAroundItsPoint)
{
    TestFont t;
    t.font.SetCharSpacing(0);
    // "ab" is 12 wide and 10 high.
    struct Case {
        int anchor;
        int x, y;  // where the first glyph lands for the point 100, 50
    } cases[] = {
        {CGraphics::LEFT | CGraphics::TOP, 100, 50},
        {CGraphics::HCENTER | CGraphics::TOP, 94, 50},
        {CGraphics::RIGHT | CGraphics::TOP, 88, 50},
        {CGraphics::LEFT | CGraphics::VCENTER, 100, 45},
        {CGraphics::LEFT | CGraphics::BOTTOM, 100, 40},
        {CGraphics::HCENTER | CGraphics::VCENTER, 94, 45},
    };
    for (const Case& c : cases) {
        RecordingGraphics g;
        t.font.DrawString(&g, "ab", 100, 50, c.anchor);
        ASSERT_EQ(g.regions.size(), 2u) << c.anchor;
        EXPECT_EQ(g.regions[0].x, c.x) << c.anchor;
        EXPECT_EQ(g.regions[0].y, c.y) << c.anchor;
        EXPECT_EQ(g.regions[1].x, c.x + 6) << c.anchor;
    }
    // A font whose glyph sprite is missing draws nothing and says so.
    CCVLiveFont missing;
    EXPECT_FALSE(missing.Load("no_such_font"));
    RecordingGraphics g;
    missing.DrawString(&g, "ab", 0, 0, CGraphics::LEFT | CGraphics::TOP);
    EXPECT_TRUE(g.regions.empty());
}

TEST(CVLiveFont, MeasuringTakesTheWidestLineAndTheRange)
{
    TestFont t;
    t.font.SetCharSpacing(0);
    t.font.UpdateStringSizeEN("ab\nabcd");
    EXPECT_EQ(t.font.GetTextWidth(), 24);
    EXPECT_EQ(t.font.GetTextHeight(), 10 + 14);
    t.font.SetSubString(1, 2);
    t.font.UpdateStringSizeEN("abcd");
    EXPECT_EQ(t.font.GetTextWidth(), 6);
    t.font.SetSubString(-1, -1);
    int out[4] = {};
    t.font.InitLinkPosition("ab\ncd", 10, 20, 100, 3, 5, out);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 20 + 14);
    EXPECT_EQ(out[2], 22);
    EXPECT_EQ(out[3], 20 + 14);
}

// --- Text tables ---

// The two files of a table of these texts.
void MakeTable(const std::vector<std::string>& texts, std::string& off, std::string& bin)
{
    off.clear();
    bin.clear();
    const int n = static_cast<int>(texts.size()) - 1;
    off += static_cast<char>(n & 0xff);
    off += static_cast<char>(n >> 8);
    for (size_t i = 0; i < texts.size(); ++i) {
        bin += texts[i];
        bin += '\0';
        if (i + 1 < texts.size()) {
            off += static_cast<char>(bin.size() & 0xff);
            off += static_cast<char>(bin.size() >> 8);
        }
    }
}

TEST(StringManager, TextsComeByIdAndLanguageSlot)
{
    std::vector<std::string> en(241), fr(241);
    for (int i = 0; i < 241; ++i) {
        en[i] = "en" + std::to_string(i);
        fr[i] = "fr" + std::to_string(i);
    }
    en[7] = "two|lines";
    std::string off, bin, offFr, binFr;
    MakeTable(en, off, bin);
    MakeTable(fr, offFr, binFr);
    StringManager table;
    ASSERT_EQ(table.load(0, off.data(), static_cast<int>(off.size()), bin.data(), static_cast<int>(bin.size())), 0);
    ASSERT_EQ(table.load(3, offFr.data(), static_cast<int>(offFr.size()), binFr.data(), static_cast<int>(binFr.size())), 0);
    table.SetLanguage(3);
    struct Case {
        int id, slot;
        std::string text;
    } cases[] = {
        {0, -1, "fr0"},  {240, -1, "fr240"}, {241, -1, "?"},       {-1, -1, "?"},
        {0, 0, "en0"},   {7, 0, "two\nlines"}, {12, 5, "?"},       // slot 5 was never loaded
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(table.getString(c.id, c.slot)), c.text) << c.id << " in " << c.slot;
    // A host without a table shows "?" for every text.
    gvtest::ScreenHostFake host;
    EXPECT_STREQ(host.GetString(3), "?");
    host.SetStrings(&table);
    EXPECT_STREQ(host.GetString(3), "fr3");
    EXPECT_EQ(host.GetLanguageSlot(), 3);
}

TEST(StringManager, ADamagedTableLeavesItsSlotEmpty)
{
    std::string off, bin;
    MakeTable({"a", "b", "c"}, off, bin);
    std::string bigCount = off;
    bigCount[0] = 50;  // counts more offsets than the file holds
    std::string pastEnd = off;
    pastEnd[2] = 100;  // a text past the texts file
    std::string noNul = bin.substr(0, bin.size() - 1);
    struct Case {
        const char* what;
        std::string off, bin;
        int result;
        std::string text2;
    } cases[] = {
        {"whole", off, bin, StringManager::LOAD_OK, "c"},
        {"count past the file", bigCount, bin, StringManager::LOAD_BAD_FILE, "?"},
        {"offset past the texts", pastEnd, bin, StringManager::LOAD_BAD_FILE, "?"},
        {"one byte", off.substr(0, 1), bin, StringManager::LOAD_BAD_FILE, "?"},
        {"no texts", off, "", StringManager::LOAD_BAD_FILE, "?"},
        {"last text unended", off, noNul, StringManager::LOAD_OK, "c"},
    };
    for (const Case& c : cases) {
        StringManager table;
        EXPECT_EQ(table.load(1, c.off.data(), static_cast<int>(c.off.size()), c.bin.data(), static_cast<int>(c.bin.size())),
                  c.result)
            << c.what;
        EXPECT_EQ(std::string(table.getString(2, 1)), c.text2) << c.what;
        EXPECT_EQ(std::string(table.getString(5, 1)), "?") << c.what;
    }
}

TEST(StringManager, ServiceLanguageCodesMapToSlots)
{
    struct Case {
        const char* code;
        int slot;
    } cases[] = {{"EN", 0}, {"DE", 2}, {"FR", 3}, {"IT", 4}, {"ES", 5}, {"SP", 0}, {"xx", 0}, {nullptr, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StringManager::getLangIndexFromServer(c.code), c.slot) << (c.code ? c.code : "null");
    EXPECT_STREQ(StringManager::FileCode(5), "SP");
    EXPECT_STREQ(StringManager::ServerCode(5), "ES");
}

} // namespace
