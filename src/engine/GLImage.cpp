/*
 * Makes OpenGL textures from .gtx streams, from PNG data in memory or as an empty square, and
 * deletes them with their image. A .gtx goes through Load, which reads header and data, converts
 * the palette, flips the rows if asked and uploads; PNG data is decoded to RGBA and goes through
 * UploadRgba. An image that could not be made has m_bNull set and holds no texture. Everything
 * that creates or deletes a texture needs a current OpenGL context, and creation leaves the new
 * texture bound.
 */
#include "engine/GLImage.h"

#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "engine/PngImage.h"
#include "platform/Log.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>
#include <cstring>
#include <vector>

int TEXTURE_LINEAR_FILTER = 1;

namespace {

// Acts on the texture bound at the moment, so bind first. Only one level is uploaded, and OpenGL's
// default minifying filter expects mipmaps, so a texture without this call would be incomplete. A
// later change of TEXTURE_LINEAR_FILTER affects only textures made after it.
void SetFilters()
{
    const GLint filter = TEXTURE_LINEAR_FILTER ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Regions at a texture's edge must not pick up texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A new texture of 8-bit RGBA rows; its name.
GLuint UploadRgba(const std::vector<uint8_t>& rgba, int w, int h)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    SetFilters();
    return name;
}

} // namespace

CGLImage::CGLImage()
{
    m_bNull = true;
}

CGLImage::CGLImage(CStream& s, bool flip, const char* name)
{
    // Load fails before it creates a texture, so there is none to delete here. The stream is
    // closed in both cases and is used up for the caller.
    if (!Load(s, flip, name)) {
        m_bNull = true;
        SetSize(0, 0, 0);
    }
    s.Close();
}

CGLImage::CGLImage(int size, unsigned short format, unsigned short type)
{
    m_nKind = format;
    m_bHasAlpha = format == GTX_RGBA;
    const bool byteType = type == GTX_TYPE_BYTE || type == GTX_TYPE_UNSIGNED_BYTE;
    m_nBpp = byteType ? 32 : 16;
    if (size <= 0 || (format != GTX_RGB && format != GTX_RGBA)) {
        m_bNull = true;
        return;
    }
    // A side of 64 at 16 bits gives rows of 128 bytes and 8192 zero bytes in all.
    SetSize(size, size, size * (m_nBpp / 8));
    std::vector<uint8_t> zero(static_cast<size_t>(size) * size * (m_nBpp / 8));
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // 32-bit RGB data would need three bytes a pixel: the empty texture is made with four.
    const GLenum glFormat = (byteType && format == GTX_RGB) ? GL_RGBA : format;
    glTexImage2D(GL_TEXTURE_2D, 0, glFormat, size, size, 0, glFormat, type, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_nTexture = name;
}

CGLImage::CGLImage(char* data, int length)
{
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    if (!PngImage::Decode(data, length, rgba, w, h, &why)) {
        // The placeholder stands in for a picture that cannot be shown.
        GV_LOG_WARN("[CGLImage] a downloaded picture (%d bytes) is shown as the placeholder: %s", length, why.c_str());
        m_bNull = true;
        return;
    }
    m_nKind = GTX_RGBA;
    m_bHasAlpha = true;
    m_nBpp = 32;
    SetSize(w, h, w * 4);
    m_nTexture = UploadRgba(rgba, w, h);
}

CGLImage::~CGLImage()
{
    // A null image owns no texture name.
    if (!m_bNull && m_nTexture) {
        GLuint name = m_nTexture;
        glDeleteTextures(1, &name);
    }
}

CGLImage* CGLImage::CreateImage(CStream& s)
{
    return new CGLImage(s, false);
}

// The caller owns the result. It is an object even when loading failed, so test the image's null
// state, not the pointer.
CGLImage* CGLImage::CreateImage(const char* name)
{
    CMemoryStream s(name);
    return new CGLImage(s, false, name);
}

bool CGLImage::Load(CStream& s, bool flip, const char* file)
{
    s.SetPosition(s.GetPosition());
    GtxHeader h;
    std::vector<uint8_t> data;
    if (!CGtxFile::ReadHeader(s, h) || !CGtxFile::ReadData(s, h, 1, data)) {
        // An empty stream fails without an error line; only data that is present but unreadable is
        // logged.
        if (s.GetLength() > 0)
            GV_LOG_ERROR("[CGLImage] %s: the texture is not a .gtx file of a known format", file ? file : "a picture");
        return false;
    }
    m_nKind = h.format;
    m_bHasAlpha = h.format == GTX_RGBA;
    const int bpp = CGtxFile::BitsPerPixel(h);
    m_nBpp = static_cast<uint8_t>(bpp);
    const int pitch = CGtxFile::RowBytes(h);
    SetSize(h.width, h.height, pitch);

    // Palette entries take two bytes each and stand before the pixel rows in data: 16 entries put
    // the first row at byte 32.
    const int paletteBytes = CGtxFile::PaletteEntries(h) * 2;
    GLenum format = h.format;
    if (paletteBytes) {
        for (int i = 0; i < paletteBytes; i += 2) {
            const uint16_t c = static_cast<uint16_t>(CGtxFile::PaletteToRGBA5551(data[i] | (data[i + 1] << 8)));
            data[i] = static_cast<uint8_t>(c & 0xFF);
            data[i + 1] = static_cast<uint8_t>(c >> 8);
        }
        // The entries now hold RGBA5551, so the upload must name the matching format or the
        // colours would be misread. m_nKind keeps the file's own format.
        format = h.format == GTX_PALETTE8_R5_G6_B5 ? GTX_PALETTE8_RGB5_A1 : GTX_PALETTE4_RGB5_A1;
    }
    if (flip) {
        uint8_t* rows = data.data() + paletteBytes;
        std::vector<uint8_t> tmp(pitch);
        // Swaps rows from the outside in, past the palette. With height 5, rows 0 and 4 and rows 1
        // and 3 change places and row 2 stays.
        for (int i = 0; i < h.height / 2; ++i) {
            uint8_t* a = rows + static_cast<size_t>(i) * pitch;
            uint8_t* b = rows + static_cast<size_t>(h.height - 1 - i) * pitch;
            std::memcpy(tmp.data(), a, pitch);
            std::memcpy(a, b, pitch);
            std::memcpy(b, tmp.data(), pitch);
        }
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are packed without padding, while OpenGL assumes a multiple of 4 bytes by default: an
    // RGB row of 5 pixels has 15 bytes and would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (paletteBytes) {
        // Paletted formats take palette and indices as one block, and the size given must be
        // exactly both together.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, h.width, h.height, 0, static_cast<GLsizei>(data.size()),
                               data.data());
    } else if (h.format == GTX_RGB && bpp == 32) {
        // Four bytes a pixel in the file; OpenGL reads RGB bytes three at a time.
        std::vector<uint8_t> rgb(static_cast<size_t>(h.width) * h.height * 3);
        // Drops each fourth byte: pixel 2 moves from bytes 8 to 10 to bytes 6 to 8. The stored bit
        // depth and pitch still describe the file's rows.
        for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
            rgb[j] = data[i];
            rgb[j + 1] = data[i + 1];
            rgb[j + 2] = data[i + 2];
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, h.width, h.height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    } else {
        // Files may mark byte channels as signed bytes; OpenGL ES takes them only as unsigned.
        const GLenum type = h.type == GTX_TYPE_BYTE ? GL_UNSIGNED_BYTE : h.type;
        glTexImage2D(GL_TEXTURE_2D, 0, h.format, h.width, h.height, 0, h.format, type, data.data());
    }
    SetFilters();
    m_nTexture = name;
    return true;
}

// Returns a bare texture name that the caller must delete, or 0 on failure, which OpenGL does not
// give out as a new name.
int GenTextureFromPNGBuf(char* data, int length, int& w, int& h)
{
    std::vector<uint8_t> rgba;
    if (!PngImage::Decode(data, length, rgba, w, h, nullptr))
        return 0;
    return static_cast<int>(UploadRgba(rgba, w, h));
}
