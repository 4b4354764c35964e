/*
 * Reads, checks and writes .gtx texture data. ParseHeader decides which headers are accepted, and
 * both the reading and the writing side go through it. A reader calls ReadHeader and then ReadData
 * on the same stream, since the data starts where the header ends. The size functions derive
 * everything from the format and type, and Build uses them to check its input before writing.
 */
#include "engine/GtxFile.h"

#include "engine/Stream.h"

#include <cstddef>

namespace {

// Puts the value together byte by byte, so neither the machine's byte order nor the pointer's
// alignment matters.
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void PutU16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

} // namespace

bool CGtxFile::IsPaletted(uint16_t format)
{
    return format == GTX_PALETTE4_R5_G6_B5 || format == GTX_PALETTE8_R5_G6_B5;
}

// The fields are decoded into r and copied to h only once accepted, so a refused header leaves h
// all zeros. For paletted formats the type isn't checked, and a palette count of 0 passes for any
// format.
bool CGtxFile::ParseHeader(const uint8_t* bytes, int32_t length, GtxHeader& h)
{
    h = GtxHeader();
    if (!bytes || length < HEADER_SIZE)
        return false;
    GtxHeader r;
    r.format = U16(bytes);
    r.type = U16(bytes + 2);
    r.width = U16(bytes + 4);
    r.height = U16(bytes + 6);
    r.paletteCount = U16(bytes + 8);
    if (r.width == 0 || r.height == 0)
        return false;
    const bool byteType = r.type == GTX_TYPE_BYTE || r.type == GTX_TYPE_UNSIGNED_BYTE;
    switch (r.format) {
    case GTX_PALETTE4_R5_G6_B5:
    case GTX_PALETTE8_R5_G6_B5:
        break;
    case GTX_RGB:
        if (!byteType && r.type != GTX_TYPE_565)
            return false;
        break;
    case GTX_RGBA:
        if (!byteType && r.type != GTX_TYPE_4444)
            return false;
        break;
    default:
        return false;
    }
    h = r;
    return true;
}

bool CGtxFile::ReadHeader(CStream& s, GtxHeader& h)
{
    uint8_t bytes[HEADER_SIZE];
    if (s.Read(bytes, HEADER_SIZE) != HEADER_SIZE) {
        h = GtxHeader();
        return false;
    }
    return ParseHeader(bytes, HEADER_SIZE, h);
}

int CGtxFile::BitsPerPixel(const GtxHeader& h)
{
    switch (h.format) {
    case GTX_PALETTE4_R5_G6_B5:
        return 4;
    case GTX_PALETTE8_R5_G6_B5:
        return 8;
    case GTX_RGB:
    case GTX_RGBA:
        // Byte channels take four bytes per pixel even for GTX_RGB, so row and data sizes are the
        // same as for GTX_RGBA.
        return (h.type == GTX_TYPE_BYTE || h.type == GTX_TYPE_UNSIGNED_BYTE) ? 32 : 16;
    default:
        return 0;
    }
}

int32_t CGtxFile::RowBytes(const GtxHeader& h)
{
    const int bpp = BitsPerPixel(h);
    // An odd width needs a last byte that is half used: 5 pixels at 4 bits take 3 bytes.
    return bpp == 4 ? (h.width + 1) / 2 : h.width * (bpp / 8);
}

int32_t CGtxFile::PaletteEntries(const GtxHeader& h)
{
    if (h.format == GTX_PALETTE4_R5_G6_B5)
        return 16;
    if (h.format == GTX_PALETTE8_R5_G6_B5)
        return 256;
    return 0;
}

int64_t CGtxFile::DataSize(const GtxHeader& h, int palettes)
{
    // Two 16-bit sides at 4 bytes per pixel can pass the 32-bit range, so the sum is done in 64
    // bits. A palette adds 2 bytes per colour, 32 or 512 in all: a 64 x 64 PALETTE8 image with two
    // palettes takes 4096 + 1024 = 5120 bytes.
    const int64_t pixels = static_cast<int64_t>(h.width) * h.height;
    switch (BitsPerPixel(h)) {
    case 4:
        return (pixels + 1) / 2 + 32 * static_cast<int64_t>(palettes);
    case 8:
        return pixels + 512 * static_cast<int64_t>(palettes);
    case 16:
        return pixels * 2;
    case 32:
        return pixels * 4;
    default:
        return 0;
    }
}

bool CGtxFile::ReadData(CStream& s, const GtxHeader& h, int palettes, std::vector<uint8_t>& data)
{
    data.clear();
    const int64_t size = DataSize(h, palettes);
    // A size of 0 means a format that BitsPerPixel doesn't know.
    if (size <= 0)
        return false;
    // Never trust the header for an allocation larger than what the stream holds.
    const int64_t available = static_cast<int64_t>(s.GetLength()) - s.GetPosition();
    if (size > available)
        return false;
    data.resize(static_cast<std::size_t>(size));
    if (s.Read(data.data(), static_cast<int32_t>(size)) != static_cast<int32_t>(size)) {
        data.clear();
        return false;
    }
    return true;
}

bool CGtxFile::Build(const GtxHeader& h, const std::vector<uint8_t>& palettes, const std::vector<uint8_t>& rowsTopFirst,
                     bool topFirst, std::vector<uint8_t>& out)
{
    // The output is emptied before the inputs are read, so it must not be the same vector as
    // either of them. A refusal leaves it empty.
    out.clear();
    uint8_t raw[HEADER_SIZE] = {};
    raw[0] = h.format & 0xFF;
    raw[1] = h.format >> 8;
    raw[2] = h.type & 0xFF;
    raw[3] = h.type >> 8;
    raw[4] = h.width & 0xFF;
    raw[5] = h.width >> 8;
    raw[6] = h.height & 0xFF;
    raw[7] = h.height >> 8;
    // The palette count stays 0 in this trial header, as ParseHeader doesn't judge it; the test
    // for at least one palette follows below.
    GtxHeader check;
    if (!ParseHeader(raw, HEADER_SIZE, check))
        return false;
    const int palCount = IsPaletted(h.format) ? h.paletteCount : 0;
    if (IsPaletted(h.format) && palCount < 1)
        return false;
    // For true colour this is 0, so the palettes vector must be empty, and the count is stored as
    // 0 whatever the header says.
    const std::size_t paletteBytes = static_cast<std::size_t>(PaletteEntries(h)) * 2 * palCount;
    const std::size_t rowBytes = static_cast<std::size_t>(RowBytes(h));
    if (palettes.size() != paletteBytes || rowsTopFirst.size() != rowBytes * h.height)
        return false;
    out.reserve(HEADER_SIZE + paletteBytes + rowsTopFirst.size());
    PutU16(out, h.format);
    PutU16(out, h.type);
    PutU16(out, h.width);
    PutU16(out, h.height);
    PutU16(out, palCount);
    PutU16(out, 0);
    out.insert(out.end(), palettes.begin(), palettes.end());
    for (int row = 0; row < h.height; ++row) {
        // With four rows stored bottom first, row 0 of the file takes source row 3.
        const int src = topFirst ? row : h.height - 1 - row;
        out.insert(out.end(), rowsTopFirst.begin() + src * rowBytes, rowsTopFirst.begin() + (src + 1) * rowBytes);
    }
    return true;
}
