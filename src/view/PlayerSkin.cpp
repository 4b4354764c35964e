/*
 * Fills the palette from a paletted texture file or from a table of 32-bit colours; both end as
 * RGB565 entries in m_Colours.
 */
#include "view/PlayerSkin.h"

#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "platform/Log.h"

#include <cstddef>
#include <vector>

CPlayerSkin::CPlayerSkin()
{
    m_nHeader = 0;
}

int CPlayerSkin::LoadPaletteFromGtx(const char* name, int)
{
    if (!name) return 0;
    CMemoryStream s(name);
    if (s.GetLength() <= 0) {
        GV_LOG_ERROR("[CPlayerSkin] %s is missing", name);
        return 0;
    }
    GtxHeader h;
    std::vector<uint8_t> data;
    if (!CGtxFile::ReadHeader(s, h) || h.format != GTX_PALETTE8_R5_G6_B5 || !CGtxFile::ReadData(s, h, 1, data) ||
        data.size() < std::size_t(kColours) * 2) {
        GV_LOG_ERROR("[CPlayerSkin] %s is not a 256-colour paletted texture", name);
        return 0;
    }
    // Joins each entry low byte first, so bytes 34 12 give 0x1234.
    for (int i = 0; i < kColours; ++i) m_Colours[i] = uint16_t(data[std::size_t(2 * i)] | data[std::size_t(2 * i + 1)] << 8);
    return 1;
}

void CPlayerSkin::LoadFromMemory(const uint32_t* colours, int bytes)
{
    if (!colours || bytes <= 0) return;
    // The division drops an incomplete last colour, so 10 bytes give two; entries from n on keep
    // their old values.
    int n = bytes / 4;
    if (n > kColours) n = kColours;
    for (int i = 0; i < n; ++i) m_Colours[i] = ToRgb565(colours[i]);
}
