#pragma once
#include "engine/SpriteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Sprite sheets authored as readable sources: content/sprites/<name>.sprite describes the modules,
// frames and animations of the sheet whose picture is a PNG beside it; gvcontent writes
// <name>.bsprite and <name>.gtx (and the palette variants the source names) into res.pak.
//
//     # menu icons
//     image   menu_icons.png         the picture, PNG, any size
//     format  rgba4444               rgba4444 (default), rgb565 or palette8 (magenta transparent)
//     variant _red menu_icons_red.png  a palette variant: <name>_red.gtx (suffixes _Black, _red, _green)
//     module  0 0 16 16              x y w h; modules are numbered in order from 0
//     frame                          a frame; optional "frame x y w h" gives its rectangle
//     place   0 0 0                  module dx dy [flags]: 1 mirror H, 2 mirror V, 4 quarter turn
//     place   frame 2 4 0            another frame placed inside this one
//     anim                           an animation
//     step    0 5                    frame ticks [dx dy flags]
struct SpriteSource {
    CSpriteWriter writer{};
    std::string image;
    std::string format = "rgba4444";
    std::vector<std::pair<std::string, std::string>> variants; // suffix, picture
};

// Parses a source; false with "line N: why" on the first error.
bool ParseSpriteSource(const std::string& text, SpriteSource& out, std::string& error);

// An RGBA picture decoded from PNG bytes (top row first, 0xAARRGGBB); false when not a PNG.
bool DecodePng(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint32_t>& pixels);

// Stores a picture as a .gtx in one of the source formats; false with a reason.
bool BuildSheetTexture(int w, int h, const std::vector<uint32_t>& pixels, const std::string& format,
                       std::vector<uint8_t>& out, std::string& error);
