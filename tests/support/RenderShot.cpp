/*
 * Reads the drawn frame back from OpenGL as an RGB picture, writes such a picture as a PNG put
 * together by hand around zlib, and paints kit sheets in RGB565. ReadLandscape turns what
 * ReadFrame returns, so both need the GL context current and the frame still in the buffer.
 * SavePng works on the Picture alone and needs no context: it packs the rows, then has Chunk frame
 * them and PutU32 write the numbers.
 */
#include "support/RenderShot.h"

#include <GLES/gl.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>

namespace gvtest {

namespace {

// PNG keeps its integers most significant byte first, so the shifts run 24, 16, 8, 0: a width of
// 480 (0x1E0) goes out as 00 00 01 E0.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length counts the data alone while the checksum covers type and data, so those two are
// joined in one buffer first. The type must have four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutU32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// Keeps the top 5, 6 and 5 bits of red, green and blue: 0x202020 gives 4, 8 and 4, packed as
// 0x2104.
uint16_t To565(uint32_t c)
{
    return uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}

}  // namespace

Picture ReadFrame(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // Rows come without padding, as the index arithmetic below expects, whatever alignment was set
    // before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // OpenGL returns the bottom row first, so the rows are flipped here: in a 480-row
            // frame, row 0 of the picture comes from row 479. Alpha is dropped.
            const uint8_t* s = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            uint8_t* d = &p.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    return p;
}

Picture ReadLandscape()
{
    const Picture portrait = ReadFrame(320, 480);
    Picture p;
    p.width = 480;
    p.height = 320;
    p.rgb.resize(480 * 320 * 3);
    // The landscape point (x, y) lies at portrait (319 - y, x).
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) {
            // So the landscape's top left corner comes from portrait column 319 of row 0, and its
            // bottom right corner from column 0 of row 479.
            const uint8_t* s = &portrait.rgb[(size_t(x) * 320 + size_t(319 - y)) * 3];
            uint8_t* d = &p.rgb[(size_t(y) * 480 + size_t(x)) * 3];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    return p;
}

bool SavePng(const Picture& pic, const std::string& path)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < pic.height; ++y) {
        // Each PNG row starts with a filter byte; 0 means the pixel bytes follow unfiltered.
        raw.push_back(0);
        raw.insert(raw.end(), pic.rgb.begin() + y * pic.width * 3, pic.rgb.begin() + (y + 1) * pic.width * 3);
    }
    // The bound is the worst case; compress overwrites size with the real length, and the resize
    // then cuts off the unused tail.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), uLong(raw.size()));
    packed.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(pic.width));
    PutU32(header, uint32_t(pic.height));
    // Eight bits a channel, colour type 2 (plain RGB), then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    // Tests running side by side may be the first to write into a folder of pictures.
    std::error_code ec;
    // A bare file name has no parent to create. An error in creating the folders is not looked at
    // here: fopen then fails and reports it.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and a failing close counts too, since buffered
    // bytes may only be written then.
    return std::fclose(f) == 0 && ok;
}

std::vector<uint16_t> PaintKitSheet(const KitColours& c)
{
    std::vector<uint16_t> sheet(256 * 256, To565(0x202020));
    // The right and bottom edges are exclusive: 48 to 176 paints columns 48 to 175.
    auto fill = [&sheet](int x0, int y0, int x1, int y1, uint32_t colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sheet[size_t(y) * 256 + size_t(x)] = To565(colour);
    };
    // The regions of the player mesh's texture layout (the mesh generator's KitLayout.h).
    fill(48, 56, 176, 156, c.shirt);      // shirt front and back
    fill(0, 56, 48, 100, c.sleeve);       // sleeves
    fill(0, 156, 176, 206, c.shorts);     // shorts
    fill(0, 210, 88, 256, c.socks);       // socks
    fill(180, 0, 256, 49, c.boots);       // boots
    fill(180, 49, 256, 177, c.skin);      // head, neck, arms, hands, knees
    // From here the regions overlap those already painted and the later fill wins, so hair and
    // eyes must follow the skin, and the number block the shirt.
    fill(180, 49, 218, 63, c.hair);       // hair over the crown
    fill(218, 49, 256, 97, c.hair);       // and down the back of the head
    fill(184, 50, 252, 62, c.hair);       // the hair meshes
    fill(190, 76, 194, 79, 0x202020);     // eyes
    fill(204, 76, 208, 79, 0x202020);
    fill(132, 90, 156, 122, 0xF0F0F0);    // a number block on the back
    return sheet;
}

}  // namespace gvtest
