#pragma once
#include "content/gfx/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Glyph frames in every game font (the character map reaches frame 166).
constexpr int kFontFrames = 167;

// The six game fonts, in the order of their ids: the sheet's name, the face and the pixel size
// that give the line height its name promises.
struct GameFontSpec {
    const char* name;
    const char* face;
    int pixelSize;
};
extern const GameFontSpec kGameFonts[6];

// One font: a sprite of kFontFrames glyph frames and its RGBA 4-4-4-4 glyph sheet.
bool BuildFontSheet(const std::string& faceFile, int pixelSize, std::vector<uint8_t>& sprite, std::vector<uint8_t>& texture,
                    std::string* error);
