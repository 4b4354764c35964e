// The touch table file and the menus' layout file: what the content tool writes the game reads
// back, and a damaged file is refused whole with the reason rather than overrunning a list.
#include "engine/MenuLayout.h"
#include "engine/TouchTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::vector<_TouchList> EmptyLists() { return std::vector<_TouchList>(TouchTable::kLists); }

// Appends the low byte first. The cast to unsigned makes the shifts of negative values plain bit
// moves: -3 becomes FD FF FF FF.
void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    for (int s = 0; s < 32; s += 8)
        out.push_back(uint8_t(uint32_t(v) >> s));
}

TEST(TouchTable, WrittenListsReadBackEachInItsPlace)
{
    std::vector<_TouchList> lists = EmptyLists();
    lists[0].count = 2;
    // The values are x, y, width, height, action and parameter, each stored as 16 bits.
    lists[0].areas[0] = {8, 256, 120, 40, 6, 0};
    lists[0].areas[1] = {-5, 3, 500, 7, 9, 255};
    // A list's index is screen * 3 + variant, so this is screen 11, variant 2.
    lists[11 * 3 + 2].count = 1;
    lists[11 * 3 + 2].areas[0] = {1, 2, 3, 4, 5, 6};
    // 80 areas is the most a list may hold; one more is refused in the test of damaged files.
    lists[132 * 3 + 2].count = 80;
    for (int i = 0; i < 80; ++i)
        lists[132 * 3 + 2].areas[i] = {int16_t(i), int16_t(-i), 40, 40, 0, int16_t(i)};

    const std::vector<uint8_t> file = TouchTable::Write(lists.data());
    // An empty record is its count alone.
    EXPECT_EQ(file.size(), size_t(TouchTable::kLists) * 4 + (2 + 1 + 80) * 12);

    std::vector<_TouchList> back = EmptyLists();
    std::string error;
    ASSERT_TRUE(TouchTable::Read(file.data(), file.size(), back.data(), &error)) << error;
    for (int i = 0; i < TouchTable::kLists; ++i) {
        ASSERT_EQ(back[size_t(i)].count, lists[size_t(i)].count) << i;
        // Only the areas within the count are compared, since slots beyond it are not in the file.
        EXPECT_EQ(std::memcmp(back[size_t(i)].areas, lists[size_t(i)].areas, sizeof(_TouchArea) * size_t(lists[size_t(i)].count)), 0)
            << i;
    }
}

TEST(TouchTable, AShortFileLeavesTheLaterListsEmptyAndANegativeCountIsEmpty)
{
    std::vector<uint8_t> file;
    PutI32(file, -3); // screen 0 variant 0: nothing
    PutI32(file, 1);  // screen 0 variant 1: one area
    // One area in file form, each value with its low byte first.
    for (int16_t v : {10, 20, 30, 40, 2, 255}) {
        file.push_back(uint8_t(v));
        file.push_back(uint8_t(uint16_t(v) >> 8));
    }
    std::vector<_TouchList> lists = EmptyLists();
    lists[50].count = 7; // whatever was there before goes
    std::string error;
    ASSERT_TRUE(TouchTable::Read(file.data(), file.size(), lists.data(), &error)) << error;
    EXPECT_EQ(lists[0].count, 0);
    ASSERT_EQ(lists[1].count, 1);
    EXPECT_EQ(lists[1].areas[0].action, 2);
    EXPECT_EQ(lists[1].areas[0].param, 255);
    // x = 10 with width 30 covers 10 to 39, and y = 20 with height 40 covers 20 to 59; the far
    // edges 40 and 60 are outside.
    EXPECT_TRUE(lists[1].areas[0].Contains(10, 20));
    EXPECT_TRUE(lists[1].areas[0].Contains(39, 59));
    EXPECT_FALSE(lists[1].areas[0].Contains(40, 20));
    EXPECT_FALSE(lists[1].areas[0].Contains(10, 60));
    // The file ends after the second record, so the rest must be set to empty, including list 50
    // with its old count of 7.
    for (int i = 2; i < TouchTable::kLists; ++i)
        EXPECT_EQ(lists[size_t(i)].count, 0) << i;
}

TEST(TouchTable, DamagedFilesAreRefusedWholeWithTheReason)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    };
    std::vector<uint8_t> tooMany, cutAreas, cutCount, extended;
    // A complete file of empty lists, so the one byte added after it is surplus and nothing else
    // is wrong.
    for (int record = 0; record < TouchTable::kLists; ++record)
        PutI32(extended, 0);
    extended.push_back(9);
    PutI32(tooMany, 0);
    PutI32(tooMany, 0);
    PutI32(tooMany, 0);
    PutI32(tooMany, 81); // screen 1 variant 0 claims more areas than a list holds
    // All 81 areas are really there, so the refusal must come from the count and not from a file
    // that ends early.
    tooMany.resize(tooMany.size() + 81 * 12, 0);
    PutI32(cutAreas, 2);
    // Two areas need 24 bytes, but only 17 follow the count, so the file ends within the second
    // area.
    cutAreas.resize(cutAreas.size() + 12 + 5, 0);
    PutI32(cutCount, 1);
    for (int16_t v : {0, 0, 40, 40, 0, 0}) {
        cutCount.push_back(uint8_t(v));
        cutCount.push_back(uint8_t(uint16_t(v) >> 8));
    }
    // The first list is complete; then come two of the four bytes of the next count, which is why
    // the message names variant 1.
    cutCount.push_back(3);
    cutCount.push_back(0);
    // Screen 0 variant 2 holds an area of no width, variant 1 one of action 10.
    auto area = [](std::vector<uint8_t>& out, std::initializer_list<int16_t> values) {
        for (int16_t v : values) {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(uint16_t(v) >> 8));
        }
    };
    std::vector<uint8_t> noSize, badAction;
    PutI32(noSize, 0);
    PutI32(noSize, 0);
    PutI32(noSize, 1);
    // The third value, the width, is 0 while the height is valid.
    area(noSize, {10, 10, 0, 40, 0, 0});
    PutI32(badAction, 0);
    PutI32(badAction, 1);
    // The fifth value is the action; 10 is one the reader does not know.
    area(badAction, {10, 10, 40, 40, 10, 0});
    for (const Case& c : {Case{"81 areas", tooMany, "more than 80 areas in the list of screen 1 variant 0"},
                          Case{"areas cut short", cutAreas, "ends inside the areas in the list of screen 0 variant 0"},
                          Case{"count cut short", cutCount, "ends inside a count in the list of screen 0 variant 1"},
                          Case{"empty", {}, "the file is empty"},
                          Case{"an area of no size", noSize, "an area of no size in the list of screen 0 variant 2"},
                          Case{"action 10", badAction, "an area of an unknown action in the list of screen 0 variant 1"},
                          Case{"extended", extended, "extra bytes after the last list (1)"}}) {
        std::vector<_TouchList> lists = EmptyLists();
        std::string error;
        EXPECT_FALSE(TouchTable::Read(c.file.data(), c.file.size(), lists.data(), &error)) << c.what;
        // Looks for the reason as part of the message, so the reader may add text around it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // In some cases a good list precedes the damage, as in cutCount. That list must be empty
        // too, so a refused file leaves nothing half loaded.
        for (const _TouchList& l : lists)
            ASSERT_EQ(l.count, 0) << c.what;
    }
}

TEST(MenuLayout, EntriesRoundTripAndAreFoundByNameAreaAndFocus)
{
    CMenuLayout layout;
    MenuLayoutEntry area;
    area.screen = 11;
    area.variant = 1;
    area.kind = MenuLayoutEntry::KIND_AREA;
    area.flags = MenuLayoutEntry::FLAG_FOCUS;
    area.area = 4;
    area.x = 8;
    area.y = -2;
    area.w = 152;
    area.h = 64;
    area.name = "cups";
    // Variant and kind are left at their defaults, which the lookups below show to be 0 and
    // KIND_BOX.
    MenuLayoutEntry box;
    box.screen = 126;
    box.name = "progress";
    box.x = 102;
    box.y = 254;
    box.w = 276;
    box.h = 14;
    layout.Add(area);
    layout.Add(box);

    CMenuLayout back;
    std::string error;
    const std::vector<uint8_t> file = layout.Write();
    ASSERT_TRUE(back.Read(file.data(), file.size(), &error)) << error;
    ASSERT_EQ(back.Entries().size(), 2u);
    const MenuLayoutEntry* e = back.Find(11, 1, "cups");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->area, 4);
    EXPECT_EQ(e->y, -2);
    // Comparing pointers shows that both searches reach the same stored entry.
    EXPECT_EQ(back.FindArea(11, 1, 4), e);
    // The entry carries FLAG_FOCUS, so its area number is the default focus; a variant without
    // such an entry gives -1.
    EXPECT_EQ(back.GetDefaultFocus(11, 1), 4);
    EXPECT_EQ(back.GetDefaultFocus(11, 0), -1) << "another variant";
    EXPECT_EQ(back.Find(11, 0, "cups"), nullptr);
    const MenuLayoutEntry* b = back.Find(126, 0, "progress");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, MenuLayoutEntry::KIND_BOX);
    // The box ends before 102 + 276 = 378 and 254 + 14 = 268, so (377, 267) is its last point.
    EXPECT_TRUE(b->Contains(377, 267));
    EXPECT_FALSE(b->Contains(378, 267));
}

TEST(MenuLayout, DamagedLayoutsAreRefusedWithTheReason)
{
    CMenuLayout layout;
    MenuLayoutEntry e;
    e.kind = MenuLayoutEntry::KIND_AREA;
    e.area = 0;
    e.name = "back";
    layout.Add(e);
    const std::vector<uint8_t> good = layout.Write();
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Each copy gets one kind of damage, so each refusal has a single cause.
    std::vector<uint8_t> magic = good, version = good, cut(good.begin(), good.end() - 2), screen = good, area = good,
                         name = good;
    magic[0] = 'X';
    version[4] = 2;
    screen[8] = 133;
    // Areas are numbered from 0 and a list holds 80, so 80 is one past the last valid number.
    area[12] = 80;
    // The name's text starts at this byte, so a zero here makes the name empty.
    name[22] = 0;
    for (const Case& c : {Case{"not a layout", magic}, Case{"version", version}, Case{"cut short", cut},
                          Case{"screen 133", screen}, Case{"area 80", area}, Case{"empty name", name}}) {
        CMenuLayout back;
        // The layout already has an entry, so the check for emptiness shows that a refused Read
        // also drops the old contents.
        back.Add(e);
        std::string error;
        EXPECT_FALSE(back.Read(c.file.data(), c.file.size(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(back.Entries().empty()) << c.what;
    }
}

} // namespace
