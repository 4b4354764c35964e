#pragma once
// The menus' screen sources (content/menus/*.txt): one readable file per screen gives both the
// touch areas of the touch table and the named rectangles of the layout the screen draws from,
// so what a player taps is where the picture is.
//
//     # The game mode screen: the nine ways to play.
//     screen 11
//     variant 0
//     area  manager   8 44 150 64  select 0  focus
//     area  back-btn  button back
//     box   panel     40 60 400 150
//     variant 1
//     copy  0
//
// Keywords:
//     screen N            the screen (0..132) the following lines describe; one per file
//     variant N           the touch list (0..2) the following lines fill (0 until one is named)
//     copy N              the areas and boxes of an earlier variant of this screen, again
//     area NAME x y w h ACTION [PARAM] [focus] [small]
//                         a touch area; ACTION is select, left, right, up, down, next, back,
//                         pageup, pagedown or pick (the actions 0..9), or a number; PARAM is a
//                         number or "any" (255); "focus" marks where the keyboard focus starts;
//                         "small" allows a target under 40 x 40 pixels (developer panels)
//     area NAME button back|next [focus]
//                         the standard back or next button (actions 6 and 5) in its one place
//     box NAME x y w h    a rectangle that is drawn but not touched
//
// Every rectangle lies inside the 480 x 320 screen; a list holds at most 80 areas; names are
// unique per variant and at most 31 characters. Menus without a source get the placeholder's
// list: the back button alone.

#include "engine/MenuLayout.h"
#include "engine/TouchTable.h"

#include <string>
#include <vector>

struct MenuSourceSet {
    std::vector<_TouchList> lists = std::vector<_TouchList>(TouchTable::kLists);
    CMenuLayout layout{};
    bool described[TouchTable::kScreens] = {};
};

// Adds one source file to the set; false with "file:line: why" in error on the first fault.
bool ParseMenuSource(const std::string& file, const std::string& text, MenuSourceSet& set, std::string& error);
// Gives every menu id (0..127) without a source, except the three without a screen, the
// placeholder's back button.
void AddPlaceholderLists(MenuSourceSet& set);
