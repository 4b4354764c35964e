/*
 * Turns .gtx data or raw RGB565 pixels into one OpenGL texture and deletes it with the object. The
 * constructors and ReCreateTexture get a fresh bound texture from NewTexture and then upload into
 * it, directly or through UploadTrueColour. The RGB565 flag set at upload decides whether
 * WriteRect565 may later overwrite part of the picture. Apart from queries, a GL context must be
 * current for the work to reach a texture.
 */
#include "engine/m3d/M3DTexture2.h"

#include "engine/MemoryStream.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <vector>

namespace {

// Palette entry with the colour key: magenta becomes transparent magenta, anything else opaque.
uint16_t KeyedEntry(uint16_t c)
{
    // Converts 5-6-5 to 5-5-5-1: red and the upper five green bits stay in place, the lowest green
    // bit is dropped, blue moves up one and bit 0 becomes alpha. Pure green 0x07E0 gives 0x07C1.
    // 0xF83E is full red and blue with alpha 0.
    return c == GTX_TRANSPARENT_565 ? 0xF83E : uint16_t((c & 0xFFC0) | ((c & 0x1F) << 1) | 1);
}

// Leaves the new texture bound, which the uploads after it rely on. The id starts at 0, so if GL
// hands out no name the object counts as not loaded.
uint32_t NewTexture(GLint filter)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default minifying filter needs mipmaps; only level 0 is uploaded, so the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

// True-colour texels as the file holds them: byte channels are four bytes a pixel (RGB keeps an
// unused fourth), packed types two.
void UploadTrueColour(const GtxHeader& h, int w, int hgt, const uint8_t* data)
{
    // Rows are tightly packed. Under the default alignment of 4, a row of 5 RGB pixels (15 bytes)
    // would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool bytes = h.type == GTX_TYPE_BYTE || h.type == GTX_TYPE_UNSIGNED_BYTE;
    if (bytes && h.format == GTX_RGB) {
        std::vector<uint8_t> rgb(size_t(w) * size_t(hgt) * 3);
        // The source steps four bytes and the target three, which drops the unused fourth byte.
        for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
            rgb[j] = data[i];
            rgb[j + 1] = data[i + 1];
            rgb[j + 2] = data[i + 2];
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, hgt, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(h.format), w, hgt, 0, h.format, bytes ? GL_UNSIGNED_BYTE : h.type, data);
    }
}

}  // namespace

void CM3DTexture2::SetName(const char* name)
{
    if (!name) name = "";
    // Cuts after the first backslash, not the last: a\b\c is kept as b\c.
    const char* slash = std::strchr(name, '\\');
    const char* shown = slash ? slash + 1 : name;
    std::strncpy(m_szName, shown, sizeof m_szName - 1);
    m_szName[sizeof m_szName - 1] = 0;
}

CM3DTexture2::CM3DTexture2(const char* name, bool colourKey)
{
    SetName(name);
    CMemoryStream s(name ? name : "");
    GtxHeader h;
    std::vector<uint8_t> data;
    if (!CGtxFile::ReadHeader(s, h) || !CGtxFile::ReadData(s, h, 1, data)) return;
    // The size is stored before any GL call, so IsRead holds even when no texture name is
    // obtained.
    m_nWidth = h.width;
    m_nHeight = h.height;
    m_bHasAlpha = h.format == GTX_RGBA;

    GLenum format = h.format;
    if (CGtxFile::IsPaletted(h.format) && colourKey) {
        const int entries = CGtxFile::PaletteEntries(h);
        for (int i = 0; i < entries; ++i) {
            // The palette lies at the front of the data, two bytes an entry with the low byte
            // first. It is patched in place and the indices behind it stay as they are.
            uint8_t* p = &data[size_t(i) * 2];
            const uint16_t c = KeyedEntry(uint16_t(p[0] | p[1] << 8));
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
        }
        format = h.format == GTX_PALETTE8_R5_G6_B5 ? GL_PALETTE8_RGB5_A1_OES : GL_PALETTE4_RGB5_A1_OES;
    }
    // Linear filtering would blend the magenta of transparent texels into their neighbours.
    const bool keyed = format == GL_PALETTE8_RGB5_A1_OES || format == GL_PALETTE4_RGB5_A1_OES;
    m_nTextureId = NewTexture(keyed ? GL_NEAREST : GL_LINEAR);
    if (CGtxFile::IsTrueColour(h.format)) {
        UploadTrueColour(h, h.width, h.height, data.data());
        m_bRgb565 = h.format == GTX_RGB && h.type == GTX_TYPE_565;
    } else {
        // Paletted formats go up as one block, palette followed by indices.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, h.width, h.height, 0, GLsizei(data.size()), data.data());
    }
}

CM3DTexture2::CM3DTexture2(const void* pixels, int w, int h, const char* name)
{
    SetName(name);
    // The size is kept in 16 bits, hence the upper limit; rejected input leaves an object with
    // just a name.
    if (!pixels || w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return;
    m_nWidth = uint16_t(w);
    m_nHeight = uint16_t(h);
    m_nTextureId = NewTexture(GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
    m_bRgb565 = true;
}

bool CM3DTexture2::WriteRect565(int x, int y, int w, int h, const uint8_t* rows)
{
    // The RGB565 flag is required because OpenGL ES wants a partial update in the format and type
    // the texture was created with.
    if (!m_nTextureId || !m_bRgb565 || !rows || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_nWidth || y + h > m_nHeight)
        return false;
    glBindTexture(GL_TEXTURE_2D, m_nTextureId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, rows);
    return true;
}

CM3DTexture2::CM3DTexture2(const void*, const void*, int, int, int, int, GXTexFmt, const char* name)
{
    SetName(name ? name : "--DataLoad--");
}

CM3DTexture2::~CM3DTexture2()
{
    if (m_nTextureId) {
        GLuint id = m_nTextureId;
        glDeleteTextures(1, &id);
    }
}

bool CM3DTexture2::ReCreateTexture(CStream& sheet, const char* name, int cell, int, int)
{
    GtxHeader h;
    std::vector<uint8_t> data;
    if (cell < 0 || !CGtxFile::ReadHeader(sheet, h) || !CGtxFile::IsTrueColour(h.format) ||
        !CGtxFile::ReadData(sheet, h, 1, data))
        return false;
    const int b = CGtxFile::BitsPerPixel(h) / 8;
    // Cell 10 is column 1 of row 1, so x0 = 50 and y0 = 35. In a sheet 256 high its first stored
    // row is 256 - 32 - 35 = 189.
    const int x0 = (cell % 9) * 48 + 2;
    const int y0 = (cell / 9) * 33 + 2;
    // The 64 x 32 cell must lie inside the sheet.
    if (x0 + 64 > h.width || y0 + 32 > h.height) return false;
    // The cells are counted from the sheet's top, as the menus draw them; the rows are stored
    // bottom row first, so the cell's lowest row comes first and the cut stays upright.
    const int firstStored = h.height - 32 - y0;
    std::vector<uint8_t> image(size_t(64) * 32 * size_t(b));
    const size_t rowBytes = size_t(h.width) * size_t(b);
    for (int i = 0; i < 32; ++i)
        std::memcpy(&image[size_t(i) * 64 * size_t(b)], &data[size_t(firstStored + i) * rowBytes + size_t(x0) * size_t(b)],
                    size_t(64) * size_t(b));
    // The old texture goes only now, after the last check that can return false.
    if (m_nTextureId) {
        GLuint id = m_nTextureId;
        glDeleteTextures(1, &id);
    }
    if (name) SetName(name);
    m_nWidth = 64;
    m_nHeight = 32;
    m_bHasAlpha = h.format == GTX_RGBA;
    m_bRgb565 = h.format == GTX_RGB && h.type == GTX_TYPE_565;
    m_nTextureId = NewTexture(GL_LINEAR);
    UploadTrueColour(h, 64, 32, image.data());
    return true;
}
