#pragma once
#include "content/gfx/Canvas.h"

#include <cstdint>
#include <vector>

// The start-up pictures as painted (landscape, top row first) and as stored.
Canvas PaintLogo();
Canvas PaintSplash();
bool BuildLogoTexture(std::vector<uint8_t>& out);
bool BuildSplashTexture(std::vector<uint8_t>& out);
