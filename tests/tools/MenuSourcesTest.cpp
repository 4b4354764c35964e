// The menus' screen sources: one file per screen gives the touch areas and the layout together,
// the faults of a source are named with its file and line, and the built touch table agrees with
// the built layout and the look's rules on every screen.
#include "content/menus/MenuSources.h"
#include "engine/MemoryStream.h"
#include "engine/MenuLayout.h"
#include "engine/TouchTable.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const _TouchList& List(const MenuSourceSet& set, int screen, int variant)
{
    return set.lists[size_t(screen) * TouchTable::kVariants + size_t(variant)];
}

TEST(MenuSources, OneSourceGivesTheTouchListAndTheLayoutTogether)
{
    MenuSourceSet set;
    std::string error;
    ASSERT_TRUE(ParseMenuSource("011_test.txt", R"(
        # a screen
        screen 11
        box   panel   40 60 400 150
        area  first    8 44 152 64 select 0 focus
        area  arrow  264 44  44 40 left any
        area  back   button back
        variant 2
        copy 0
        area  extra  300 100 40 40 pick 7   # a comment
    )",
                                set, error))
        << error;
    const _TouchList& v0 = List(set, 11, 0);
    ASSERT_EQ(v0.count, 3);
    EXPECT_EQ(v0.areas[0].action, 0);
    EXPECT_EQ(v0.areas[1].action, 1);
    EXPECT_EQ(v0.areas[1].param, 255);
    EXPECT_EQ(v0.areas[2].action, 6);
    EXPECT_EQ(v0.areas[2].x, MenuGeometry::kBackX);
    EXPECT_EQ(v0.areas[2].y, MenuGeometry::kButtonY);
    // Each area's layout entry has its rectangle and its index in the list.
    for (int i = 0; i < v0.count; ++i) {
        const MenuLayoutEntry* e = set.layout.FindArea(11, 0, i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->x, v0.areas[i].x);
        EXPECT_EQ(e->y, v0.areas[i].y);
        EXPECT_EQ(e->w, v0.areas[i].w);
        EXPECT_EQ(e->h, v0.areas[i].h);
    }
    EXPECT_EQ(set.layout.GetDefaultFocus(11, 0), 0);
    EXPECT_EQ(set.layout.Find(11, 0, "panel")->kind, MenuLayoutEntry::KIND_BOX);
    // A copied variant repeats the first and adds its own.
    const _TouchList& v2 = List(set, 11, 2);
    ASSERT_EQ(v2.count, 4);
    EXPECT_EQ(v2.areas[3].action, 9);
    EXPECT_EQ(v2.areas[3].param, 7);
    EXPECT_NE(set.layout.Find(11, 2, "panel"), nullptr);
    EXPECT_EQ(set.layout.GetDefaultFocus(11, 2), 0);
    EXPECT_EQ(List(set, 11, 1).count, 0);
}

TEST(MenuSources, FaultsAreNamedWithTheirFileAndLine)
{
    struct Case {
        const char* what;
        const char* text;
        const char* reason;
    };
    std::string many = "screen 5\n";
    for (int i = 0; i <= 80; ++i)
        many += "area a" + std::to_string(i) + " 0 0 40 40 select 0\n";
    const Case cases[] = {
        {"no screen first", "area a 0 0 40 40 select 0\n", "t.txt:1: the file must name its screen first"},
        {"outside the screen", "screen 5\narea a 450 0 40 40 select 0\n", "t.txt:2: the rectangle 450 0 40 40 is not inside"},
        {"too small", "screen 5\narea a 0 0 39 40 select 0\n", "t.txt:2: the area a is smaller than a finger"},
        {"unknown action", "screen 5\narea a 0 0 40 40 jump 0\n", "t.txt:2: unknown action jump"},
        {"a name twice", "screen 5\narea a 0 0 40 40 select 0\nbox a 0 0 10 10\n", "t.txt:3: the name a is too long or used twice"},
        {"copy forward", "screen 5\nvariant 1\ncopy 2\n", "t.txt:3: copy needs an earlier variant"},
        {"two screens", "screen 5\nscreen 6\n", "t.txt:2: one screen per file"},
        {"screen 133", "screen 133\n", "t.txt:1: screen needs a number 0..132"},
        {"81 areas", many.c_str(), "t.txt:82: more than 80 areas in one list"},
    };
    for (const Case& c : cases) {
        MenuSourceSet set;
        std::string error;
        EXPECT_FALSE(ParseMenuSource("t.txt", c.text, set, error)) << c.what;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.what << ": " << error;
    }
    // A developer's panel may mark its small cells.
    MenuSourceSet set;
    std::string error;
    EXPECT_TRUE(ParseMenuSource("t.txt", "screen 21\narea a 58 40 120 26 select 0 small\n", set, error)) << error;
    // Two files may not describe one screen.
    EXPECT_FALSE(ParseMenuSource("u.txt", "screen 21\n", set, error));
    EXPECT_NE(error.find("described by another file"), std::string::npos) << error;
}

TEST(MenuSources, MenusWithoutASourceGetThePlaceholdersBackButton)
{
    MenuSourceSet set;
    std::string error;
    ASSERT_TRUE(ParseMenuSource("t.txt", "screen 11\narea a 8 44 152 64 select 0\n", set, error)) << error;
    AddPlaceholderLists(set);
    for (int id = 0; id < 128; ++id) {
        const _TouchList& l = List(set, id, 0);
        if (id == 41 || id == 80 || id == 85) {
            EXPECT_EQ(l.count, 0) << id;
        } else if (id == 11) {
            EXPECT_EQ(l.areas[0].action, 0) << "a screen's own source stays";
        } else {
            ASSERT_EQ(l.count, 1) << id;
            EXPECT_EQ(l.areas[0].action, 6) << id;
            EXPECT_EQ(set.layout.GetDefaultFocus(id, 0), 0) << id;
        }
    }
}

// The game's own table and layout: every area of every screen has its entry in the layout with the
// same rectangle, every menu but the three without a screen and the GV league's state screen (38,
// which shows nothing and takes nothing) can be left or used, and every area
// is a finger's size (the developers' cheat panel excepted).
TEST(MenuSources, TheBuiltTableAndLayoutAgreeOnEveryScreen)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gvtest::ReadFileBytes(std::string(GV_GAME_DIR) + "/" + TouchTable::kFileName, bytes));
    std::vector<_TouchList> lists(TouchTable::kLists);
    std::string error;
    ASSERT_TRUE(TouchTable::Read(bytes.data(), bytes.size(), lists.data(), &error)) << error;
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    CMemoryStream stream(CMenuLayout::kFileName);
    ASSERT_GT(stream.GetLength(), 0);
    CMenuLayout layout;
    ASSERT_TRUE(layout.Read(reinterpret_cast<const uint8_t*>(stream.GetBuffer()), size_t(stream.GetLength()), &error)) << error;

    for (int screen = 0; screen < TouchTable::kScreens; ++screen) {
        if (screen < 128 && screen != 38 && screen != 41 && screen != 80 && screen != 85) {
            EXPECT_GT(lists[size_t(screen) * 3].count, 0) << "menu " << screen << " takes no tap";
        }
        for (int variant = 0; variant < 3; ++variant) {
            const _TouchList& l = lists[size_t(screen) * 3 + size_t(variant)];
            for (int i = 0; i < l.count; ++i) {
                const _TouchArea& a = l.areas[i];
                const MenuLayoutEntry* e = layout.FindArea(screen, variant, i);
                ASSERT_NE(e, nullptr) << screen << "/" << variant << " area " << i;
                EXPECT_TRUE(e->x == a.x && e->y == a.y && e->w == a.w && e->h == a.h) << e->name;
                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 480 && a.y + a.h <= 320) << e->name;
                // The developers' panel, the manager career's dense columns (the hub's eight
                // buttons, the calendar's day grid) and the training drills' help button, whose
                // rectangle the drills' touch rule fixes, are the areas under a finger.
                if (screen != 21 && screen != 79 && screen != 81 && screen != 132) {
                    EXPECT_TRUE(a.w >= 40 && a.h >= 40) << screen << " " << e->name;
                }
            }
        }
    }
}

} // namespace
