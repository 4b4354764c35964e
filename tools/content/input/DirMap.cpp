#include "DirMap.h"

#include "content/ContentContext.h"
#include "content/ContentRegistry.h"

#include <cstdlib>

namespace {

// The .gtx header of an 8-bit paletted texture with one palette.
constexpr uint16_t kFormatPalette8 = 0x8B97;
constexpr uint16_t kTypeUnsignedByte = 0x1401;

void PutShortLE(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// One colour per direction, so the map can be looked at; the game reads only the indices.
const uint16_t kDirectionColour[9] = {
    0xF800, 0xFC00, 0xFFE0, 0x07E0, 0x07FF, 0x001F, 0x781F, 0xA145, 0xFFFF,
};

} // namespace

int DirMapValue(int dx, int dy)
{
    if (dx * dx + dy * dy < kDirMapDeadRadius * kDirMapDeadRadius)
        return 8;
    // Sectors of 45 degrees centred on the eight directions. The 22.5-degree edges are tested
    // exactly: |dy| < (sqrt 2 - 1) |dx|  <=>  (|dx| + |dy|)^2 < 2 dx^2.
    long long ax = std::llabs(dx), ay = std::llabs(dy);
    long long sum2 = (ax + ay) * (ax + ay);
    if (sum2 < 2 * ax * ax)
        return dx > 0 ? 3 : 7;
    if (sum2 < 2 * ay * ay)
        return dy < 0 ? 1 : 5;
    if (dx > 0)
        return dy < 0 ? 2 : 4;
    return dy < 0 ? 0 : 6;
}

std::vector<uint8_t> BuildDirMapFile()
{
    std::vector<uint8_t> out;
    PutShortLE(out, kFormatPalette8);
    PutShortLE(out, kTypeUnsignedByte);
    PutShortLE(out, kDirMapSize);
    PutShortLE(out, kDirMapSize);
    PutShortLE(out, 1);  // one palette
    PutShortLE(out, 0);
    for (int i = 0; i < 256; ++i)
        PutShortLE(out, i < 9 ? kDirectionColour[i] : 0);
    for (int y = 0; y < kDirMapSize; ++y)
        for (int x = 0; x < kDirMapSize; ++x)
            out.push_back(uint8_t(DirMapValue(x - kDirMapCentre, y - kDirMapCentre)));
    return out;
}

namespace {

void GenerateDirMap(ContentContext& ctx) { ctx.AddPackFile("res.pak", "DirMap.gtx", BuildDirMapFile()); }

ContentRegistration s_dirMap("dirmap", 400, GenerateDirMap);

} // namespace
