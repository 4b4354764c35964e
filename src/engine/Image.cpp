/*
 * Turns .gtx textures into pixel buffers in memory, and makes buffers to draw into. Both loaders
 * let CGtxFile check the header and read the data, fill a fresh array, and only then free the old
 * one and call SetSize, so a failed load leaves the earlier picture in place. The base class holds
 * the pixel pointer and the sizes, while the subclasses settle who frees the pixels. Palette edits
 * and masks work on an indexed image that has already been loaded.
 */
#include "engine/Image.h"

#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Gives the exponent of a power of two, or -1 for zero and anything else. For 64, 64 & 63 is 0 and
// the loop stops at 6.
int Log2IfPow2(unsigned v)
{
    if (v == 0 || (v & (v - 1)) != 0)
        return -1;
    int n = 0;
    while ((1u << n) != v)
        ++n;
    return n;
}

} // namespace

CImage::CImage() {}

// Frees no pixels, because ownership differs by subclass; their destructors do it.
CImage::~CImage() {}

void CImage::SetSize(unsigned w, unsigned h, unsigned pitch)
{
    m_nWidth = static_cast<uint16_t>(w);
    m_nHeight = static_cast<uint16_t>(h);
    m_nPitch = static_cast<uint16_t>(pitch);
    // The size code packs both exponents into one byte, pitch in the low four bits and height in
    // the high four: pitch 256 and height 64 give 8 | (6 << 4) = 0x68. If either is not a power of
    // two, the code is 0xFF.
    const int lp = Log2IfPow2(pitch & 0xFFFF);
    const int lh = Log2IfPow2(h & 0xFFFF);
    m_nSizeCode = (lp >= 0 && lh >= 0) ? static_cast<uint8_t>(lp | (lh << 4)) : 0xFF;
}

void CImage::EnableColorKey(bool enable)
{
    if (enable)
        m_nFlags |= FLAG_COLOR_KEY;
    else
        m_nFlags &= ~FLAG_COLOR_KEY;
}

// Peeks at two bytes and puts the position back, since the constructor's Load must read the header
// from its start. The result of Load is not passed on, so a file it rejects still gives an object,
// one with null pixels.
CImage* CImage::CreateImage(CStream& s)
{
    const int32_t pos = s.GetPosition();
    uint8_t b[2] = {};
    s.Read(b, 2);
    s.SetPosition(pos);
    if (!(b[1] & 1))
        return new CRgbImage(s);
    if (b[1] & 0x10)
        return nullptr;
    return new CIndexedImage(s);
}

// The stream lives only for this call; that works because both Load methods copy the pixels into
// arrays of their own.
CImage* CImage::CreateImage(const char* name)
{
    CMemoryStream s(name);
    if (s.GetLength() <= 0)
        return nullptr;
    return CreateImage(s);
}

int CImage::GetImageType(CStream& s)
{
    const int32_t pos = s.GetPosition();
    const uint16_t format = s.ReadUShortLE();
    const uint16_t type = s.ReadUShortLE();
    s.SetPosition(pos);
    // Tested before the type, since a byte type on its own would already give 1.
    if (format == GTX_PALETTE8_R5_G6_B5)
        return 0;
    if ((format == GTX_RGB && type == GTX_TYPE_565) || (format == GTX_RGBA && type == GTX_TYPE_4444)
        || type == GTX_TYPE_BYTE || type == GTX_TYPE_UNSIGNED_BYTE)
        return 1;
    return 4;
}

// ---------------------------------------------------------------------------------------------

CIndexedImage::CIndexedImage()
{
    m_nKind = KIND_INDEXED;
    m_nBpp = 8;
}

CIndexedImage::CIndexedImage(CStream& s) : CIndexedImage()
{
    Load(s);
}

CIndexedImage::~CIndexedImage()
{
    delete[] static_cast<uint8_t*>(m_pPixels);
    delete[] m_pPalettes;
    delete[] m_pMask;
}

bool CIndexedImage::Load(CStream& s)
{
    GtxHeader h;
    std::vector<uint8_t> data;
    if (!CGtxFile::ReadHeader(s, h) || h.format != GTX_PALETTE8_R5_G6_B5 || h.paletteCount == 0
        || !CGtxFile::ReadData(s, h, h.paletteCount, data)) {
        GV_LOG_ERROR("[CIndexedImage] the texture is not a PALETTE8 .gtx file");
        return false;
    }
    const size_t entries = static_cast<size_t>(h.paletteCount) * 256;
    uint16_t* palettes = new uint16_t[entries];
    // Entries are stored low byte first: 0x34, 0x12 becomes 0x1234. The indices follow straight
    // after the last palette.
    for (size_t i = 0; i < entries; ++i)
        palettes[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const size_t pixels = static_cast<size_t>(h.width) * h.height;
    uint8_t* indices = new uint8_t[pixels];
    std::memcpy(indices, data.data() + entries * 2, pixels);

    delete[] static_cast<uint8_t*>(m_pPixels);
    delete[] m_pPalettes;
    m_pPalettes = palettes;
    m_pPixels = indices;
    m_nPaletteCount = h.paletteCount;
    // One byte per pixel, so the pitch equals the width.
    SetSize(h.width, h.height, h.width);
    return true;
}

// The index runs on through all palettes, so 256 is the first entry of the second one. Colours
// lose their low bits: 0xFF8040 becomes 0xF800 | 0x400 | 0x8 = 0xFC08. The cast drops whatever
// lies above the red byte.
void CIndexedImage::SetPaletteColor(int rgb, int i)
{
    if (!m_pPalettes || i < 0 || i >= m_nPaletteCount * 256)
        return;
    const unsigned c = static_cast<unsigned>(rgb);
    m_pPalettes[i] = static_cast<uint16_t>(((c >> 19) << 11) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F));
}

// A run that would pass the last palette is refused whole, not cut short.
void CIndexedImage::MergePal(int i, const uint16_t* colours, int n)
{
    if (!m_pPalettes || !colours || i < 0 || n <= 0 || i + n > m_nPaletteCount * 256)
        return;
    std::memcpy(m_pPalettes + i, colours, static_cast<size_t>(n) * 2);
}

// Takes only the indices of a second PALETTE8 file as the mask. Its size must equal this image's,
// so Load has to come first. The old mask is replaced only after a full read.
bool CIndexedImage::LoadMaskBitmap(CStream& s)
{
    GtxHeader h;
    if (!CGtxFile::ReadHeader(s, h) || h.format != GTX_PALETTE8_R5_G6_B5)
        return false;
    if (h.width != m_nWidth || h.height != m_nHeight)
        return false;
    // Each palette takes 256 entries of two bytes, 512 in all.
    const int32_t skip = static_cast<int32_t>(h.paletteCount) * 512;
    const int32_t size = static_cast<int32_t>(h.width) * h.height;
    if (static_cast<int64_t>(s.GetLength()) - s.GetPosition() < static_cast<int64_t>(skip) + size)
        return false;
    s.Skip(skip);
    uint8_t* mask = new uint8_t[size];
    if (s.Read(mask, size) != size) {
        delete[] mask;
        return false;
    }
    delete[] m_pMask;
    m_pMask = mask;
    return true;
}

// ---------------------------------------------------------------------------------------------

CRgbImage::CRgbImage()
{
    m_nKind = KIND_RGB;
}

CRgbImage::CRgbImage(CStream& s) : CRgbImage()
{
    Load(s);
}

CRgbImage::~CRgbImage()
{
    if (m_bOwnsPixels)
        delete[] static_cast<uint8_t*>(m_pPixels);
}

bool CRgbImage::Load(CStream& s)
{
    GtxHeader h;
    std::vector<uint8_t> data;
    if (!CGtxFile::ReadHeader(s, h) || !CGtxFile::IsTrueColour(h.format) || !CGtxFile::ReadData(s, h, 0, data)) {
        GV_LOG_ERROR("[CRgbImage] the texture is not a true-colour .gtx file");
        return false;
    }
    const int bpp = CGtxFile::BitsPerPixel(h);
    const int pitch = CGtxFile::RowBytes(h);
    uint8_t* pixels = new uint8_t[data.size()];
    // These formats have their rows reversed: with a height of 4, row 0 is copied from stored row
    // 3.
    const bool flipRows = bpp == 32 || h.type == GTX_TYPE_4444;
    for (int row = 0; row < h.height; ++row) {
        const int src = flipRows ? h.height - 1 - row : row;
        std::memcpy(pixels + static_cast<size_t>(row) * pitch, data.data() + static_cast<size_t>(src) * pitch, pitch);
    }
    // Bytes 11 22 33 44 become 33 22 11 44, which a little-endian machine reads as 0x44112233.
    if (bpp == 32) {
        // Stored red, green, blue, alpha: exchange red and blue so each pixel reads 0xAARRGGBB.
        for (size_t i = 0; i + 3 < data.size(); i += 4) {
            const uint8_t r = pixels[i];
            pixels[i] = pixels[i + 2];
            pixels[i + 2] = r;
        }
    }
    // A borrowed buffer is only let go of here, not freed; from now on the image owns its pixels.
    if (m_bOwnsPixels)
        delete[] static_cast<uint8_t*>(m_pPixels);
    m_pPixels = pixels;
    m_bOwnsPixels = true;
    // Alpha follows the format, not the depth, so a 16-bit 4444 RGBA picture has it too.
    m_bHasAlpha = h.format == GTX_RGBA;
    m_nBpp = static_cast<uint8_t>(bpp);
    SetSize(h.width, h.height, pitch);
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Rounds the depth up to a whole pixel size: 15 bits take 2 bytes and 24 take 4. Depths above 32
// give 0.
int BytesPerPixel(int bpp)
{
    if (bpp <= 8)
        return 1;
    if (bpp <= 16)
        return 2;
    if (bpp <= 32)
        return 4;
    return 0;
}

} // namespace

CMutableImage::CMutableImage(unsigned w, unsigned h, int bpp)
{
    m_nKind = KIND_MUTABLE;
    m_nBpp = static_cast<uint8_t>(bpp);
    const unsigned pitch = w * BytesPerPixel(bpp);
    // A new picture is clear: transparent black in every format.
    m_pPixels = new uint8_t[static_cast<size_t>(pitch) * h + 1]();
    m_bOwnsPixels = true;
    m_nColorKey = 0xFFFFFFFFu;
    SetSize(w, h, pitch);
}

// The caller's buffer must outlive the image, and its pitch may be wider than the pixels need.
CMutableImage::CMutableImage(unsigned w, unsigned h, unsigned pitch, int bpp, void* pixels)
{
    m_nKind = KIND_MUTABLE;
    m_nBpp = static_cast<uint8_t>(bpp);
    m_pPixels = pixels;
    m_bOwnsPixels = false;
    m_nColorKey = 0xFFFFFFFFu;
    SetSize(w, h, pitch);
}

// The pixels are left to the CRgbImage destructor, which runs next and checks ownership.
CMutableImage::~CMutableImage()
{
    delete static_cast<uint8_t*>(m_pCompanion);
}
