/*
 * Allocates zeroed pixel buffers with the masks and shifts for their size, and converts 24-bit
 * colours to 15 bits. The two loaders differ in pixel width, 16-bit colours against 8-bit indices,
 * and in the opacity bit. Init may be called again and replaces the buffer.
 */
#include "engine/m3d/M3DXBitmapLoader.h"

#include <cstddef>

namespace {

// Counts trailing zero bits: 64 gives 6, 48 gives 4, zero gives 0. The shift equals the size's
// logarithm only for powers of two.
uint16_t LowestBit(int v)
{
    uint16_t s = 0;
    while (v > 0 && !(v & 1) && s < 16) {
        v >>= 1;
        ++s;
    }
    return s;
}

// (255, 128, 0) gives 31 + 16 x 32 + 0 = 543.
uint16_t To555(int r, int g, int b) { return uint16_t((r & 0xFF) / 8 + ((g & 0xFF) / 8) * 32 + ((b & 0xFF) / 8) * 1024); }

}  // namespace

// Only the pointer is kept, so the name must outlive the loader.
CM3DXBitmapLoader::CM3DXBitmapLoader(const char* name) : m_pName(name) {}

CM3DXBitmapLoader::~CM3DXBitmapLoader() { delete[] m_pPixels; }

void CM3DXBitmapLoader::Init(int w, int h)
{
    // A rejected size leaves the previous buffer and fields untouched.
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return;
    delete[] m_pPixels;
    m_nWidth = uint16_t(w);
    m_nHeight = uint16_t(h);
    m_nWidthMask = uint16_t(w - 1);
    m_nHeightMask = uint16_t(h - 1);
    m_nWidthShift = LowestBit(w);
    m_nHeightShift = LowestBit(h);
    m_nPixelCount = w * h;
    m_pPixels = new uint16_t[size_t(m_nPixelCount)]();
}

uint16_t CM3DXBitmapLoader::ConvertC888ToC555(int rgb)
{
    return ConvertC888ToC555((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

uint16_t CM3DXBitmapLoader::ConvertC888ToC555(int r, int g, int b)
{
    const uint16_t c = To555(r, g, b);
    // Magenta is tested on the full channels: (254, 0, 255) has the same 15 bits but gets bit 15.
    return (r == 255 && g == 0 && b == 255) ? c : uint16_t(c | 0x8000);
}

CM3DXBitmapPalLoader::CM3DXBitmapPalLoader(const char* name, int) : m_pName(name) {}

CM3DXBitmapPalLoader::~CM3DXBitmapPalLoader()
{
    delete[] m_pPixels;
    delete[] m_pPalette;
}

void CM3DXBitmapPalLoader::Init(int w, int h)
{
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return;
    delete[] m_pPixels;
    m_nWidth = uint16_t(w);
    m_nHeight = uint16_t(h);
    m_nWidthMask = uint16_t(w - 1);
    m_nHeightMask = uint16_t(h - 1);
    m_nWidthShift = LowestBit(w);
    m_nHeightShift = LowestBit(h);
    m_nPixelCount = w * h;
    m_pPixels = new uint8_t[size_t(m_nPixelCount)]();
}

uint16_t CM3DXBitmapPalLoader::ConvertC888ToC555(int rgb)
{
    return ConvertC888ToC555((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

uint16_t CM3DXBitmapPalLoader::ConvertC888ToC555(int r, int g, int b) { return To555(r, g, b); }
