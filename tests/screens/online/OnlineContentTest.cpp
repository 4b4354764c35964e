// The online service's built data: the text tables read back through the text table in all
// three languages (with the copies for German and Italian), the texts fit the places the screens
// give them in the built fonts, and every sprite frame the screens draw is there.
#include "engine/ASprite.h"
#include "engine/OnlineGlyphs.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// GV_GAME_DIR is joined with the pack's name. The result is a temporary string, so a c_str() taken
// from it is good only within the same statement.
std::string GamePath(const char* name)
{
    return std::string(GV_GAME_DIR) + "/" + name;
}

// The game's pack and the online service's three packs, mounted as the game and the online
// screens' host mount them.
struct OnlinePacks {
    gvtest::GamePacks game;
    CResourceManager online;
    // The resource manager is given plain pointers to these files, so they are held here for as
    // long as the packs are in use.
    std::unique_ptr<CResFile> files[3];
    OnlinePacks()
    {
        // The checks in this constructor are EXPECT ones because GoogleTest's ASSERT macros return
        // from the function, which a constructor does not allow. A pack that fails to open is
        // reported and the test carries on.
        EXPECT_TRUE(game.Add(GamePath("res.pak")));
        const char* names[3] = {"CVL_font.pak", "CVL_res.pak", "CVL_str.pak"};
        for (int i = 0; i < 3; ++i) {
            files[i] = std::make_unique<CResFile>();
            EXPECT_TRUE(files[i]->Open(GamePath(names[i]).c_str())) << names[i];
            online.AddResFile(files[i].get(), 3);
        }
        // The manager is made known globally only once all three packs have been added to it.
        SetOnlineResourceManager(&online);
    }
    // The global pointer is cleared before the members go, so it never points at a destroyed
    // manager once a test is over.
    ~OnlinePacks() { SetOnlineResourceManager(nullptr); }
};

// Slots 1, 2 and 4 give the same "Back" as slot 0, while slot 3 is French and slot 5 Spanish. This
// is why the later tests go through slots 0, 3 and 5 only.
TEST(OnlineContent, TheTextTablesReadBackInEveryLanguage)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(GamePath("CVL_str.pak")));
    StringManager table;
    ASSERT_EQ(table.load(), StringManager::LOAD_OK);
    struct Case {
        int slot;
        int id;
        const char* text;
    } cases[] = {
        {0, 0, "Back"},     {1, 0, "Back"},   {2, 0, "Back"},     {4, 0, "Back"},
        {3, 0, "Retour"},   {5, 0, "Atr\xC3\xA1s"},               {0, 240, "Information"},
        {3, 163, "Oui"},    {5, 163, "S\xC3\xAD"},                {0, 9, ""},  // no screen shows text 9
        {0, 165, "Invitation from "},  // the inviter's name follows
    };
    for (const Case& c : cases)
        EXPECT_STREQ(table.getString(c.id, c.slot), c.text) << "text " << c.id << " in slot " << c.slot;
    // Beyond the samples above, every slot must hold the full number of texts, and each character
    // in them must have a glyph in the fonts. A new text with an unsupported letter fails here
    // with its id and slot.
    for (int slot = 0; slot < StringManager::LANGUAGE_COUNT; ++slot) {
        EXPECT_EQ(table.GetTextCount(slot), StringManager::TEXT_COUNT) << slot;
        for (int id = 0; id < StringManager::TEXT_COUNT; ++id) {
            const char* text = table.getString(id, slot);
            for (int i = 0; text[i]; ++i) {
                // A line feed breaks the line and is not drawn, so it is exempt from the glyph
                // check.
                if (text[i] == '\n')
                    continue;
                ASSERT_NE(OnlineGlyphs::GetChar(text, i), OnlineGlyphs::GLYPH_UNKNOWN) << "text " << id << " in slot " << slot;
            }
        }
    }
}

// The built fonts over the built packs.
struct BuiltFonts {
    // Declared first so that the packs are mounted before the fonts and the table are loaded from
    // them. Members are destroyed in reverse order, so the packs also outlast both.
    OnlinePacks packs;
    std::vector<std::unique_ptr<CCVLiveFont>> fonts;
    StringManager table;
    BuiltFonts()
    {
        EXPECT_EQ(table.load(), StringManager::LOAD_OK);
        // One entry per font, counted from 0, while the sprites are named from 1: entry 2, with
        // -5, belongs to "font3". The page drawn further down uses the same values, and a change
        // here should be made there as well.
        static const int kSpacing[14] = {-6, 0, -5, 1, 0, 0, 0, -6, 0, -5, 0, 0, 0, 0};
        for (int i = 0; i < 14; ++i) {
            fonts.push_back(std::make_unique<CCVLiveFont>());
            fonts.back()->SetSprite(new ASprite(("font" + std::to_string(i + 1)).c_str(), nullptr, 0, false), true);
            fonts.back()->SetCharSpacing(kSpacing[i]);
        }
    }
};

// Each font is a sprite whose frame 0 has one module per glyph, with the glyph number as the
// module's index. The count must match exactly, because a missing module would shift every glyph
// after it.
TEST(OnlineContent, EveryFontHasEveryGlyph)
{
    BuiltFonts b;
    for (int i = 0; i < 14; ++i) {
        ASprite* s = b.fonts[i]->GetSprite();
        ASSERT_GE(s->GetFrameCount(), 1) << "font" << i + 1;
        ASSERT_EQ(s->GetFModules(0), OnlineGlyphs::GLYPH_COUNT) << "font" << i + 1;
        // Glyph 0 sets the height that all the others must share. Widths naturally differ, so they
        // are only checked to be more than 1, and only for a sample of glyphs.
        const int height = s->GetFrameModuleHeight(0, 0);
        EXPECT_GT(height, 6) << "font" << i + 1;
        for (int glyph : {0, 33, 65, 16, 13, 160, 190, 206, 209, 212, 213})
            EXPECT_GT(s->GetFrameModuleWidth(0, glyph), 1) << "font" << i + 1 << " glyph " << glyph;
        for (int glyph = 0; glyph < OnlineGlyphs::GLYPH_COUNT; ++glyph)
            EXPECT_EQ(s->GetFrameModuleHeight(0, glyph), height) << "font" << i + 1 << " glyph " << glyph;
    }
}

// Each case places a text in a font and a width in pixels. The font is the index counted from 0,
// so 2 means "font3". The texts are measured without a GL context, since only the sprites' sizes
// are needed.
TEST(OnlineContent, TextsFitTheirPlacesInEveryLanguage)
{
    BuiltFonts b;
    struct Case {
        int id;
        int font;
        int width;
        int lines;  // most lines the place holds
    } cases[] = {
        {0, 2, 68, 1},   {1, 2, 68, 1},   {3, 2, 68, 1},   {42, 2, 68, 1},  // the button bar
        {2, 2, 67, 1},                                                       // switch account
        {6, 7, 260, 1},  {15, 9, 120, 2}, {7, 9, 120, 2},                    // the login buttons
        {4, 3, 250, 1},  {5, 3, 250, 1},  {46, 3, 118, 1},                   // login labels
        {10, 3, 165, 1}, {11, 3, 165, 1}, {12, 3, 165, 1}, {13, 3, 165, 1},  // registration labels
        {14, 13, 280, 3}, {203, 13, 340, 2}, {8, 6, 266, 4},
        {22, 2, 270, 1}, {23, 2, 270, 1}, {38, 2, 270, 1}, {240, 2, 270, 1},  // box titles
        {24, 6, 256, 6}, {136, 6, 256, 6}, {174, 6, 256, 6}, {186, 6, 256, 6},
        {196, 6, 256, 6}, {197, 6, 256, 6}, {205, 6, 256, 6},
        {25, 5, 100, 1}, {27, 5, 100, 1}, {28, 6, 230, 1}, {169, 2, 300, 1},
        {163, 2, 75, 1}, {164, 2, 75, 1},
    };
    for (int slot : {0, 3, 5}) {
        for (const Case& c : cases) {
            CCVLiveFont& font = *b.fonts[c.font];
            const char* text = b.table.getString(c.id, slot);
            // InitPage breaks the text to the given width and returns the number of lines it took,
            // which must not exceed what the place holds.
            const int lines = font.InitPage(text, c.width);
            EXPECT_LE(lines, c.lines) << "text " << c.id << " in slot " << slot << ": " << text;
            // GetTextWidth takes no text and reports the last measurement, so the string has to be
            // measured first. Single-line places are checked by width as well as by line count.
            font.UpdateStringSizeEN(text);
            if (c.lines == 1) {
                EXPECT_LE(font.GetTextWidth(), c.width) << "text " << c.id << " in slot " << slot << ": " << text;
            }
        }
    }
}

TEST(OnlineContent, EverySpriteFrameTheScreensDrawIsThere)
{
    OnlinePacks packs;
    struct Case {
        const char* sprite;
        std::vector<int> frames;
    } cases[] = {
        {"BG1", {0}},
        {"menu", {0,   8,   12,  13,  14,  15,  16,  63,  68,  74,  76,  78,  79,  85,  91,  113, 114, 115, 116, 117,
                  118, 127, 128, 129, 130, 131, 132, 133, 134, 136, 137, 148, 149, 150, 174, 175, 176, 178, 179, 180,
                  181, 182, 183, 184, 185, 186, 187, 190, 194, 195, 196, 197, 199, 202, 204, 207, 218, 230, 240, 249,
                  250, 260, 265}},
        {"textbox", {3, 4, 5, 6, 7, 8, 9, 10, 12, 13}},
        {"evaluate", {0, 1, 2, 3}},
        // The friends and messages pages.
        {"menu", {1,   2,   3,   4,   5,   9,   10,  17,  18,  22,  24,  28,  42,  46,  48,  52,  54,  58,  60,  61,
                  64,  67,  69,  71,  72,  73,  98,  99,  101, 105, 107, 111, 151, 152, 153, 154, 155, 157, 158, 159,
                  160, 161, 162, 164, 167, 168, 198, 210, 211, 212, 213, 214, 215, 216, 217, 220, 221, 222, 224, 228,
                  231, 232, 233, 234}},
        {"textbox", {1, 2, 15, 22}},
        {"evaluate", {4, 5}},
    };
    // A sprite may appear twice in the table, once for each group of screens, and each entry opens
    // its own copy.
    for (const Case& c : cases) {
        ASprite s(c.sprite, nullptr, 0, false);
        for (int f : c.frames) {
            // The range check is an ASSERT because the next line uses the number as an index. A
            // frame that exists but has no modules would draw nothing, so at least one is
            // required.
            ASSERT_LT(f, s.GetFrameCount()) << c.sprite << " frame " << f;
            EXPECT_GE(s.GetFModules(f), 1) << c.sprite << " frame " << f;
        }
    }
    ASprite flags("flag", nullptr, 0, false);
    ASSERT_EQ(flags.GetFrameCount(), 84);
    for (int f = 0; f < 84; ++f)
        EXPECT_EQ(flags.GetFModules(f), 1) << "plate " << f;
    ASprite evaluate("evaluate", nullptr, 0, false);
    // Idle good and bad, chosen good and bad.
    EXPECT_EQ(evaluate.GetAnimCount(), 4);
    // The button bar's pictures sit where its buttons are.
    ASprite menu("menu", nullptr, 0, false);
    // Frame 15 starts at the left edge. Frame 16 starts at 408 and is 72 wide, so it ends at 480,
    // the right edge of the screen. Its middle is 408 + 36 = 444, the x at which the page below
    // centres that button's text.
    EXPECT_EQ(menu.GetFrameModuleX(15, 0), 0);
    EXPECT_EQ(menu.GetFrameModuleY(15, 0), 283);
    EXPECT_EQ(menu.GetFrameModuleX(16, 0), 408);
    EXPECT_EQ(menu.GetFrameModuleWidth(16, 0), 72);
}

} // namespace

// --- A look at the art: a login page and a main page put together from the built frames ---

#include "engine/GraphicsGL.h"
#include "engine/ImageFileManager.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"

namespace {

TEST(OnlineContent, TheFramesAndFontsDrawAPage)
{
    // The GL context is created before everything else in the test and therefore destroyed last,
    // after the sprites and fonts that draw with it.
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create()) << gl.GetError();
    OnlinePacks packs;
    StringManager table;
    ASSERT_EQ(table.load(), StringManager::LOAD_OK);
    CImageFileManager::Initialize();
    {
        // The inner block makes sure that the graphics object, sprites and fonts are destroyed
        // before the image manager is shut down after it.
        CGraphicsGL g;
        ASprite bg("BG1", 1, false), menu("menu", 1, false), box("textbox", 1, false), flag("flag", 1, false);
        // 266 frames are needed because 265 is the highest menu frame in the table of the test
        // above.
        ASSERT_GE(menu.GetFrameCount(), 266);
        ASSERT_GE(bg.GetFrameCount(), 3) << "the page and the chat's two";
        // The variables are numbered like the font table, from 0, and the sprites from 1, so font3
        // loads "font4".
        CCVLiveFont font3, font7, font2, font9;
        ASSERT_TRUE(font3.Load("font4"));
        ASSERT_TRUE(font7.Load("font8"));
        ASSERT_TRUE(font2.Load("font3"));
        ASSERT_TRUE(font9.Load("font10"));
        font7.SetCharSpacing(-6);
        font2.SetCharSpacing(-5);
        font9.SetCharSpacing(-5);
        for (int slot : {0, 3, 5}) {
            // From here on getString is called without a slot and gives the text in this language.
            table.SetLanguage(slot);
            // The login page as the online look lays it out.
            g.BeginDraw2D(320, 480);
            // BeginDraw2D is given the portrait size 320 by 480, yet the page is laid out in
            // landscape, 480 wide and 320 high, and is read back that way by ReadLandscape.
            g.ResetClip();
            g.SetARGBColor(0xffffffff);
            bg.PaintFrame(&g, 0, 0, 0);
            menu.PaintFrame(&g, 0, 0, 0);
            menu.PaintFrame(&g, 8, 0, -15);
            menu.PaintFrame(&g, 63, 0, -8);
            menu.PaintFrame(&g, 184, 0, 0);
            font3.DrawString(&g, table.getString(4), 112, 84, CGraphics::LEFT | CGraphics::TOP);
            font3.DrawString(&g, "Kestrel_09", 112, 79 + 25 + 4, CGraphics::LEFT | CGraphics::TOP);
            font3.DrawString(&g, table.getString(5), 112, 133, CGraphics::LEFT | CGraphics::TOP);
            font3.DrawString(&g, "******", 112, 128 + 25 + 4, CGraphics::LEFT | CGraphics::TOP);
            menu.PaintFrame(&g, 132, 107, 182);
            font3.DrawString(&g, table.getString(46), 135, 193, CGraphics::LEFT | CGraphics::VCENTER);
            menu.PaintFrame(&g, 14, 0, 0);
            font7.DrawString(&g, table.getString(6), 240, 231, CGraphics::HCENTER | CGraphics::VCENTER);
            menu.PaintFrame(&g, 12, 0, 0);
            // DrawPage is given no width: it uses the breaks that InitPage left in the font. Both
            // buttons share font9, so InitPage has to be called again for the second text before
            // that one is drawn.
            font9.InitPage(table.getString(15), 127);
            font9.DrawPage(&g, table.getString(15), 170, 274, CGraphics::HCENTER | CGraphics::VCENTER, 0);
            menu.PaintFrame(&g, 13, 0, 0);
            font9.InitPage(table.getString(7), 127);
            font9.DrawPage(&g, table.getString(7), 309, 274, CGraphics::HCENTER | CGraphics::VCENTER, 0);
            menu.PaintFrame(&g, 15, 0, 0);
            font2.DrawString(&g, table.getString(0), 36, 299, CGraphics::HCENTER | CGraphics::VCENTER);
            flag.PaintFrame(&g, 80, 440, 10);
            g.EndDraw2D(true);
            gvtest::Picture login = gvtest::ReadLandscape();
            // The log-in button's words are drawn in white over its green.
            int white = 0;
            // The area is 120 by 20 pixels around the point (240, 231) on which the text is
            // centred. Only pure white counts, so the blended edges of the letters do not, and
            // more than 20 such pixels are enough to show that words were drawn.
            for (int y = 222; y < 242; ++y)
                for (int x = 180; x < 300; ++x)
                    white += login.At(x, y) == 0xffffff;
            EXPECT_GT(white, 20) << "slot " << slot;
            // The pictures are written for people to look at and are not compared with anything.
            // The slot in the name keeps the languages from overwriting one another.
            gvtest::SavePng(login, std::string(GV_BINARY_DIR) + "/online-look-login-" + std::to_string(slot) + ".png");

            // A message box over the main page's pieces.
            g.BeginDraw2D(320, 480);
            g.ResetClip();
            g.SetARGBColor(0xffffffff);
            bg.PaintFrame(&g, 0, 0, 0);
            menu.PaintFrame(&g, 0, 0, 0);
            menu.PaintFrame(&g, 113, 55, 44);
            // Five marks 20 pixels apart, from x 142 to 222, with frame 74 painted over the first
            // three: a score of three out of five.
            for (int i = 0; i < 5; ++i) {
                menu.PaintFrame(&g, 76, 142 + 20 * i, 73);
                if (i < 3)
                    menu.PaintFrame(&g, 74, 142 + 20 * i, 73);
            }
            menu.PaintFrame(&g, 133, 170, 99);
            // These frames are all painted at 0, 0 because their modules carry their own place on
            // the screen, as frame 16 does with its x of 408.
            for (int f : {204, 199, 79, 85, 91, 196, 16})
                menu.PaintFrame(&g, f, 0, 0);
            menu.PaintFrame(&g, 78, 0, -30);
            font3.DrawString(&g, "Kestrel_09", 142, 49, CGraphics::LEFT | CGraphics::VCENTER);
            font2.DrawString(&g, table.getString(2), 398, 23, CGraphics::HCENTER | CGraphics::TOP);
            font3.DrawString(&g, table.getString(27), 345, 64, CGraphics::LEFT | CGraphics::VCENTER);
            font3.DrawString(&g, table.getString(25), 345, 103, CGraphics::LEFT | CGraphics::VCENTER);
            font3.DrawString(&g, table.getString(28), 199, 157, CGraphics::LEFT | CGraphics::VCENTER);
            font2.DrawString(&g, table.getString(3), 444, 299, CGraphics::HCENTER | CGraphics::VCENTER);
            g.EndDraw2D(true);
            gvtest::SavePng(gvtest::ReadLandscape(), std::string(GV_BINARY_DIR) + "/online-look-main-" + std::to_string(slot) + ".png");
            g.BeginDraw2D(320, 480);
            // Grey with an alpha of 0x80, about half, is laid over the whole 480 by 320 page to
            // dim it. The colour must go back to opaque white before the box and its text are
            // painted.
            g.SetARGBColor(0x80888888);
            g.FillRect(0, 0, 480, 320);
            g.SetARGBColor(0xffffffff);
            box.PaintFrame(&g, 13, 0, 0);
            font2.DrawString(&g, table.getString(22), 105, 79, CGraphics::LEFT | CGraphics::TOP);
            CCVLiveFont& text = font3;
            text.InitPage(table.getString(174), 256);
            text.DrawPage(&g, table.getString(174), 240, 151, CGraphics::HCENTER | CGraphics::VCENTER, 0);
            g.EndDraw2D(true);
            gvtest::SavePng(gvtest::ReadLandscape(), std::string(GV_BINARY_DIR) + "/online-look-box-" + std::to_string(slot) + ".png");
        }
        // The fourteen fonts, one line each, with the letters French and Spanish need.
        static const int kSpacing[14] = {-6, 0, -5, 1, 0, 0, 0, -6, 0, -5, 0, 0, 0, 0};
        g.BeginDraw2D(320, 480);
        g.ResetClip();
        g.SetARGBColor(0xffffffff);
        bg.PaintFrame(&g, 0, 0, 0);
        int y = 4;
        for (int i = 0; i < 14; ++i) {
            // Each font is loaded for its own line and released at the end of the pass. The number
            // in front of the line counts from 0, so "0:" shows "font1".
            CCVLiveFont f;
            ASSERT_TRUE(f.Load(("font" + std::to_string(i + 1)).c_str()));
            f.SetCharSpacing(kSpacing[i]);
            // The string is split after \xA7 and \xBF because a hex escape takes in every hex
            // digit that follows it, and the "a" and the "E" would otherwise become part of the
            // escape.
            const std::string line = std::to_string(i) + ": \xC3\x89t\xC3\xA9 \xC3\xA0 \xC3\xA7" "a \xC2\xBF" "Espa\xC3\xB1ol? \xC2\xA1s\xC3\xAD! 0-9 \xE2\x82\xAC";
            f.DrawString(&g, line.c_str(), 8, y, CGraphics::LEFT | CGraphics::TOP);
            // Lines advance by the font's own height less two pixels, so fonts of different
            // heights follow one another closely down the page.
            y += f.GetLineHeight() - 2;
        }
        g.EndDraw2D(true);
        gvtest::SavePng(gvtest::ReadLandscape(), std::string(GV_BINARY_DIR) + "/online-look-fonts.png");
    }
    // Runs after the block above has closed, when no sprite or font of this test is left.
    CImageFileManager::Destory();
}

} // namespace
