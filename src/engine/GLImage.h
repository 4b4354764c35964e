#pragma once
#include "engine/Image.h"

#include <cstdint>

// Textures get linear filtering while this is non-zero (1; the online screens clear it while they
// load their own textures, which then filter nearest).
extern int TEXTURE_LINEAR_FILTER;

// CGLImage: a .gtx picture uploaded as an OpenGL ES texture, drawn on screen by CGraphicsGL. Its
// kind is the file's OpenGL format. Owned by whoever made it (sprites own their palette images,
// states their pictures); the destructor deletes the texture. A null image has no texture; a file
// that is missing, short or of an unknown format gives a null image too, which draws nothing.
class CGLImage : public CImage {
public:
    // The null placeholder.
    CGLImage();
    // The .gtx picture of the stream; name: the file it came from, named in the log when the
    // picture is damaged (null: none known).
    CGLImage(CStream& s, bool flip, const char* name = nullptr);
    // An empty square texture of size x size (format RGB or RGBA; 32 bits for byte types).
    CGLImage(int size, unsigned short format, unsigned short type);
    // A picture from the bytes of a PNG file (the online service's avatars and adverts); bytes
    // that are not a PNG within the size limits give the null placeholder, named in the log.
    CGLImage(char* data, int length);
    ~CGLImage() override;

    static CGLImage* CreateImage(CStream& s);
    static CGLImage* CreateImage(const char* name);

    bool IsNull() const { return m_bNull; }
    uint32_t GetTexture() const { return m_nTexture; }

private:
    bool Load(CStream& s, bool flip, const char* file);

    uint32_t m_nTexture = 0;
    bool m_bNull = false;
};

// A texture of a PNG file in memory, its size in w and h; 0 when the bytes do not decode.
int GenTextureFromPNGBuf(char* data, int length, int& w, int& h);
