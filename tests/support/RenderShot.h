#pragma once
// Reading back what a render test drew on the headless context, and writing it as a PNG for a
// person to look at. The game draws a 320 x 480 portrait frame that the window shows turned to
// 480 x 320 landscape; Landscape() gives the picture as the player sees it.

#include <cstdint>
#include <string>
#include <vector>

namespace gvtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top first
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// The current 320 x 480 frame turned to landscape, as the window shows it.
Picture ReadLandscape();
// The frame as it is in the buffer, rows top first.
Picture ReadFrame(int width, int height);
bool SavePng(const Picture& p, const std::string& path);

// A 256 x 256 RGB565 kit sheet laid out as the player mesh expects (row 0 first): the strip
// with shirt, shorts and socks colours, boots, skin with hair on top and a face. Colours
// 0xRRGGBB.
struct KitColours {
    uint32_t shirt, sleeve, shorts, socks, boots, skin, hair;
};
std::vector<uint16_t> PaintKitSheet(const KitColours& c);

}  // namespace gvtest
