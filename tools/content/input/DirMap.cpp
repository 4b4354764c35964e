#include "DirMap.h"

#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "engine/GtxFile.h"

#include <cstdlib>
#include <utility>

namespace {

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
    GtxHeader h;
    h.format = GTX_PALETTE8_R5_G6_B5;
    h.type = GTX_TYPE_UNSIGNED_BYTE;
    h.width = h.height = kDirMapSize;
    h.paletteCount = 1;
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        uint16_t c = i < 9 ? kDirectionColour[i] : 0;
        palette.push_back(uint8_t(c));
        palette.push_back(uint8_t(c >> 8));
    }
    std::vector<uint8_t> rows;
    for (int y = 0; y < kDirMapSize; ++y)
        for (int x = 0; x < kDirMapSize; ++x)
            rows.push_back(uint8_t(DirMapValue(x - kDirMapCentre, y - kDirMapCentre)));
    // The touch screen reads the rows as stored, so they are stored in the order they are made.
    std::vector<uint8_t> out;
    CGtxFile::Build(h, palette, rows, true, out);
    return out;
}

namespace {

void GenerateDirMap(ContentContext& ctx)
{
    std::vector<uint8_t> file = BuildDirMapFile();
    if (file.empty()) {
        ctx.Error("DirMap.gtx: the texture writer refused the map");
        return;
    }
    ctx.AddPackFile("res.pak", "DirMap.gtx", std::move(file));
}

ContentRegistration s_dirMap("dirmap", 400, GenerateDirMap);

} // namespace
