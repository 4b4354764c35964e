#pragma once
// Bitmap loaders kept as stubs: nothing is read from any file (the textures of the game are
// .gtx files). The kit palette loader builds a palette loader and finds its palette empty.
// Owned by whoever builds them.

#include <cstdint>

class CM3DXBitmapLoader {
public:
    explicit CM3DXBitmapLoader(const char* name);
    virtual const char* Name() const { return m_pName; }
    virtual ~CM3DXBitmapLoader();
    CM3DXBitmapLoader(const CM3DXBitmapLoader&) = delete;
    CM3DXBitmapLoader& operator=(const CM3DXBitmapLoader&) = delete;

    int LoadFromBMPFile() { return 0; }
    // Sizes, shifts and a pixel buffer of w x h 15-bit colours.
    void Init(int w, int h);
    // 0xRRGGBB to 15 bits (red low), with bit 15 set unless the colour is magenta.
    static uint16_t ConvertC888ToC555(int rgb);
    static uint16_t ConvertC888ToC555(int r, int g, int b);

    uint16_t m_nWidthMask = 0, m_nHeightMask = 0, m_nWidth = 0, m_nHeight = 0;
    uint16_t m_nWidthShift = 0, m_nHeightShift = 0;
    int32_t m_nPixelCount = 0;
    uint16_t* m_pPixels = nullptr;

protected:
    const char* m_pName;
};

class CM3DXBitmapPalLoader {
public:
    CM3DXBitmapPalLoader(const char* name, int);
    virtual const char* Name() const { return m_pName; }
    virtual ~CM3DXBitmapPalLoader();
    CM3DXBitmapPalLoader(const CM3DXBitmapPalLoader&) = delete;
    CM3DXBitmapPalLoader& operator=(const CM3DXBitmapPalLoader&) = delete;

    int LoadFromBMPFile() { return 0; }
    // Sizes, shifts and a buffer of w x h 8-bit indices.
    void Init(int w, int h);
    // As the plain loader's, without the opacity bit.
    static uint16_t ConvertC888ToC555(int rgb);
    static uint16_t ConvertC888ToC555(int r, int g, int b);

    uint16_t m_nWidthMask = 0, m_nHeightMask = 0, m_nWidth = 0, m_nHeight = 0;
    uint16_t m_nWidthShift = 0, m_nHeightShift = 0;
    int32_t m_nPixelCount = 0;
    uint8_t* m_pPixels = nullptr;
    int32_t m_nPaletteBytes = 0;
    uint16_t* m_pPalette = nullptr;

protected:
    const char* m_pName;
};
