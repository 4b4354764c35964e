#pragma once
// CPlayerSkin: a 256-colour RGB565 palette that the menus' 3D player previews recolour skin and
// hair with: taken from an indexed (paletted) texture such as a skin layer, or made from a table
// of 0x00RRGGBB colours. Owned by the screen that shows the preview; the 3D device only keeps a
// pointer to the one in use (CM3DDevice2::SetTexturePal).

#include <cstdint>

class CPlayerSkin {
public:
    static constexpr int kColours = 256;

    // Clears the header word only; the colours are whatever the allocation gave (zero).
    CPlayerSkin();

    // Copies the 256-colour palette of the named PALETTE8 .gtx into the skin: 1, or 0 with the
    // skin unchanged when the file is missing or not a paletted texture (named in the log).
    int LoadPaletteFromGtx(const char* name, int);
    // bytes / 4 colours of the form 0x00RRGGBB (four bytes each) into entries 0 on, as RGB565;
    // never more than the 256 entries there are.
    void LoadFromMemory(const uint32_t* colours, int bytes);

    uint16_t GetColour(int i) const { return i >= 0 && i < kColours ? m_Colours[i] : 0; }
    const uint16_t* GetColours() const { return m_Colours; }
    uint16_t GetHeader() const { return m_nHeader; }

    // One colour 0x00RRGGBB as RGB565: red bits 23-19, green 15-10, blue 7-3.
    static uint16_t ToRgb565(uint32_t rgb)
    {
        return uint16_t(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
    }

private:
    // Not read by the game; kept as the record begins with it.
    uint16_t m_nHeader;
    uint16_t m_Colours[kColours] = {};
};
