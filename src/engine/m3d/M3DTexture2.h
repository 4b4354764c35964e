#pragma once
// One OpenGL texture of the 3D engine, made from a .gtx file (read through CGtxFile), from raw
// RGB565 pixels (the kit textures) or as a 64 x 32 cell of a flag sheet. Owned by whoever made
// it: a texture manager, a mesh's user, a menu or the match presentation.

#include "engine/GtxFile.h"

#include <cstdint>

class CStream;

// Texture formats of the console this engine began on; nothing here reads them.
enum GXTexFmt { GX_TEXFMT_NONE = 0 };

class CM3DTexture2 {
public:
    // Loads a .gtx through CMemoryStream (packs, then disk). With colourKey a PALETTE8 texture
    // draws its magenta entries transparent, with nearest filtering. A missing or malformed file
    // gives a texture without OpenGL name (IsLoaded false), which draws as untextured.
    CM3DTexture2(const char* name, bool colourKey);
    // Uploads w x h RGB565 pixels, rows as OpenGL takes them (bottom row first).
    CM3DTexture2(const void* pixels, int w, int h, const char* name);
    // Keeps only the name; no OpenGL texture.
    CM3DTexture2(const void*, const void*, int, int, int, int, GXTexFmt, const char* name);
    virtual ~CM3DTexture2();
    CM3DTexture2(const CM3DTexture2&) = delete;
    CM3DTexture2& operator=(const CM3DTexture2&) = delete;

    // Replaces the content with cell `cell` of a flag sheet (9 cells of 48 x 33 a row, 64 x 32
    // read from 2 pixels in). false, with the texture unchanged, when the sheet is not a
    // true-colour .gtx or the cell does not lie inside it.
    bool ReCreateTexture(CStream& sheet, const char* name, int cell, int, int);
    // Writes w x h RGB565 pixels over the rectangle at x, y, the rows in the order the texture's
    // own were given (its file's). false, with the texture unchanged, when it is not an RGB565
    // texture with an OpenGL name or the rectangle does not lie inside it.
    bool WriteRect565(int x, int y, int w, int h, const uint8_t* rows);

    uint16_t GetWidth() const { return m_nWidth; }
    uint16_t GetHeight() const { return m_nHeight; }
    const char* GetName() const { return m_szName; }
    uint32_t GetTextureId() const { return m_nTextureId; }
    bool HasAlpha() const { return m_bHasAlpha; }
    bool IsLoaded() const { return m_nTextureId != 0; }
    // The picture was found and read, whether or not an OpenGL context took it (a match loads
    // without one in tests and headless runs).
    bool IsRead() const { return m_nWidth != 0; }

private:
    void SetName(const char* name);

    uint16_t m_nWidth = 0;
    uint16_t m_nHeight = 0;
    char m_szName[64] = {};
    uint32_t m_nTextureId = 0;
    bool m_bHasAlpha = false;
    bool m_bRgb565 = false;
};
