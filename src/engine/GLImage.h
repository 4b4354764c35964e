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
    CGLImage(CStream& s, bool flip);
    // An empty square texture of size x size (format RGB or RGBA; 32 bits for byte types).
    CGLImage(int size, unsigned short format, unsigned short type);
    // A picture downloaded by the online screens: not decoded, so an empty 0 x 0 image.
    CGLImage(char* data, int length);
    ~CGLImage() override;

    static CGLImage* CreateImage(CStream& s);
    static CGLImage* CreateImage(const char* name);

    bool IsNull() const { return m_bNull; }
    uint32_t GetTexture() const { return m_nTexture; }

private:
    bool Load(CStream& s, bool flip);

    uint32_t m_nTexture = 0;
    bool m_bNull = false;
};

// Not used by the game: a decoder entry point for PNG pictures that decodes nothing.
int GenTextureFromPNGBuf(char* data, int length, int& w, int& h);
