#pragma once
// The touch table "touch_320_480.db": for each of 133 screens (the 128 menus, the language
// choice, the sound question and three layouts of the match) three lists of at most 80 touch
// areas. A tap released inside an area does what the area's action says (the menus' actions
// 0..9, the language cells, the replay and training buttons). The file is written by the content
// tool from one readable source per screen and read whole by the menu factory; both use this unit,
// so what the tool writes is what the game reads.
//
// File layout, little-endian: 399 records, screen 0 variant 0, screen 0 variant 1, ... screen 132
// variant 2; each an int32 count followed, when the count is above 0, by count areas of six int16
// (x, y, w, h, action, param). A count of 0 or below is the count alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One area, in pixels of the 480 x 320 landscape screen: a point is inside when
// x <= px < x + w and y <= py < y + h. Action: 0 select and confirm, 1 left, 2 right, 3 up, 4 down,
// 5 next button, 6 back button, 7 page up, 8 page down, 9 select only. Param: the item of actions
// 0 and 9, the only item actions 1 and 2 act on (255 any), free otherwise.
struct _TouchArea {
    int16_t x = 0, y = 0, w = 0, h = 0;
    int16_t action = 0;
    int16_t param = 0;

    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct _TouchList {
    static constexpr int kMaxAreas = 80;
    int32_t count = 0;
    _TouchArea areas[kMaxAreas] = {};
};

static_assert(sizeof(_TouchArea) == 12 && sizeof(_TouchList) == 964, "the lists keep the file's record sizes");

namespace TouchTable {

constexpr int kScreens = 133;
constexpr int kVariants = 3;
constexpr int kLists = kScreens * kVariants;
constexpr const char* kFileName = "touch_320_480.db";

// Screens of the table beyond the 128 menus.
constexpr int kScreenLanguage = 128;
constexpr int kScreenSoundQuestion = 129;
constexpr int kScreenMatchReplay = 130;
constexpr int kScreenMatch = 131;
constexpr int kScreenTraining = 132;

// Reads a whole file into kLists lists (zero-filled first). A file that ends after a whole
// record leaves the later lists empty. false, with the reason in *error, for a count above 80
// (it would overrun its list), an area of no width or height or of an action outside 0..9, or a
// record cut short; the lists are then all empty.
bool Read(const uint8_t* data, size_t size, _TouchList* lists, std::string* error);
// The file of kLists lists (counts above 80 are written as 80).
std::vector<uint8_t> Write(const _TouchList* lists);

} // namespace TouchTable
