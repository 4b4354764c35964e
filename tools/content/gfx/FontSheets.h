#pragma once
#include "content/gfx/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Glyph frames in every game font (the character map reaches frame 166).
constexpr int kFontFrames = 167;

// One font: a sprite of kFontFrames glyph frames and its RGBA 4-4-4-4 glyph sheet.
bool BuildFontSheet(const std::string& faceFile, int pixelSize, std::vector<uint8_t>& sprite, std::vector<uint8_t>& texture,
                    std::string* error);
