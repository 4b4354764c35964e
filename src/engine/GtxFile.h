#pragma once
#include <cstdint>
#include <vector>

class CStream;

// The .gtx texture file: a 12-byte little-endian header (OpenGL format, OpenGL type, width,
// height, palette count, unused) and the texel data, rows bottom row first. CGtxFile holds the
// format definitions that every .gtx reader shares (the 2D images and the 3D engine's textures)
// and the writer the content tool uses, so that what one writes the others read alike.
enum GtxFormat : uint16_t {
    GTX_RGB = 0x1907,
    GTX_RGBA = 0x1908,
    GTX_PALETTE4_R5_G6_B5 = 0x8B92,
    GTX_PALETTE8_R5_G6_B5 = 0x8B97,
    // What paletted data becomes once its palette is converted for upload.
    GTX_PALETTE4_RGB5_A1 = 0x8B94,
    GTX_PALETTE8_RGB5_A1 = 0x8B99,
};

enum GtxType : uint16_t {
    GTX_TYPE_BYTE = 0x1400,
    GTX_TYPE_UNSIGNED_BYTE = 0x1401,
    GTX_TYPE_4444 = 0x8033,
    GTX_TYPE_565 = 0x8363,
};

// The colour of an R5G6B5 palette that means transparent (magenta).
constexpr uint16_t GTX_TRANSPARENT_565 = 0xF81F;

struct GtxHeader {
    uint16_t format = 0;
    uint16_t type = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t paletteCount = 0;
};

class CGtxFile {
public:
    enum { HEADER_SIZE = 12 };

    // Decodes and checks a header: a known format, a type that fits it (RGB with 5-6-5 or bytes,
    // RGBA with 4-4-4-4 or bytes) and a non-zero size. false for anything else.
    static bool ParseHeader(const uint8_t* bytes, int32_t length, GtxHeader& h);
    // Reads and checks the header at the stream's position.
    static bool ReadHeader(CStream& s, GtxHeader& h);

    static bool IsPaletted(uint16_t format);
    static bool IsTrueColour(uint16_t format) { return format == GTX_RGB || format == GTX_RGBA; }
    // 4 for PALETTE4, 8 for PALETTE8, 32 for byte channels, 16 for packed 16-bit types.
    static int BitsPerPixel(const GtxHeader& h);
    // Bytes of one stored row (half a byte per pixel for PALETTE4, rounded up).
    static int32_t RowBytes(const GtxHeader& h);
    // Colours in the palette part (16 or 256 per palette), 0 for true-colour data.
    static int32_t PaletteEntries(const GtxHeader& h);
    // Bytes of texel data after the header, with the given number of palettes (the texture
    // readers use one, the indexed-image reader the header's count).
    static int64_t DataSize(const GtxHeader& h, int palettes);

    // Reads the data that follows a checked header: DataSize(h, palettes) bytes. false (and an
    // empty buffer) when the stream ends early.
    static bool ReadData(CStream& s, const GtxHeader& h, int palettes, std::vector<uint8_t>& data);

    // R5G6B5 to R5G5B5A1 for upload: magenta becomes transparent, anything else opaque.
    static uint16_t PaletteToRGBA5551(uint16_t c) { return c == GTX_TRANSPARENT_565 ? 0xFFFE : ((c & 0xFFC0) | ((c & 0x1F) << 1) | 1); }

    // Writer. The caller gives rows top row first; they are stored bottom row first unless
    // topFirst is set (for files the game loads with the flip flag). false for a header that
    // ParseHeader would refuse or data of the wrong size.
    static bool Build(const GtxHeader& h, const std::vector<uint8_t>& palettes, const std::vector<uint8_t>& rowsTopFirst,
                      bool topFirst, std::vector<uint8_t>& out);
};
