#pragma once
#include <cstdint>

class CStream;

// CImage: a picture the 2D renderers draw. Kinds: 0 indexed (CIndexedImage), 1 true colour read
// from a file (CRgbImage), 2 mutable (CMutableImage, a software renderer's target); a CGLImage
// keeps its file's OpenGL format as its kind. Owned by whoever made it: sprites own the images
// they loaded, fonts and screens theirs.
class CImage {
public:
    enum Kind { KIND_INDEXED = 0, KIND_RGB = 1, KIND_MUTABLE = 2 };
    enum { FLAG_COLOR_KEY = 2 };

    CImage();
    virtual ~CImage();

    void SetSize(unsigned w, unsigned h, unsigned pitch);
    void SetColorKey(uint32_t key) { m_nColorKey = key; }
    void EnableColorKey(bool enable);
    bool IsColorKeyEnabled() const { return (m_nFlags & FLAG_COLOR_KEY) != 0; }
    uint32_t GetColorKey() const { return m_nColorKey; }
    bool HasAlpha() const { return m_bHasAlpha; }

    int GetKind() const { return m_nKind; }
    int GetBpp() const { return m_nBpp; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetPitch() const { return m_nPitch; }
    uint8_t GetSizeCode() const { return m_nSizeCode; }
    void* GetPixels() const { return m_pPixels; }

    // Not used by the game: a CRgbImage or CIndexedImage by the second header byte, else null.
    static CImage* CreateImage(CStream& s);
    static CImage* CreateImage(const char* name);
    // 0 for PALETTE8, 1 for the true-colour formats, 4 otherwise; the stream is rewound.
    static int GetImageType(CStream& s);

protected:
    int32_t m_nKind = 0;
    bool m_bHasAlpha = false;
    uint8_t m_nBpp = 0;
    uint8_t m_nFlags = 0;
    uint8_t m_nSizeCode = 0;
    uint32_t m_nColorKey = 0;
    void* m_pPixels = nullptr;
    uint16_t m_nWidth = 0;
    uint16_t m_nHeight = 0;
    uint16_t m_nPitch = 0;
};

// CIndexedImage: an 8-bit image with one or more 256-colour R5G6B5 palettes, held in memory (the
// touch controls' direction map, kit palettes, stadium and player-texture pieces). Rows stay in
// file order (bottom row first). A file that is not a well-formed PALETTE8 .gtx leaves the image
// empty (no pixels, size 0).
class CIndexedImage : public CImage {
public:
    CIndexedImage();
    explicit CIndexedImage(CStream& s);
    ~CIndexedImage() override;

    bool Load(CStream& s);
    // Palette entry i from 0x00RRGGBB.
    void SetPaletteColor(int rgb, int i);
    void MergePal(int i, const uint16_t* colours, int n);
    bool LoadMaskBitmap(CStream& s);

    int GetPaletteCount() const { return m_nPaletteCount; }
    uint16_t* GetPalettes() const { return m_pPalettes; }
    uint8_t* GetMask() const { return m_pMask; }

private:
    uint16_t m_nPaletteCount = 0;
    uint8_t* m_pMask = nullptr;
    uint16_t* m_pPalettes = nullptr;
};

// CRgbImage: a 16- or 32-bit image held in memory (body and kit pieces that player textures are
// composed from). 32-bit files become top-row-first 0xAARRGGBB words; 4444 files are turned top
// row first; 565 files are kept as stored. A malformed file leaves the image empty.
class CRgbImage : public CImage {
public:
    CRgbImage();
    explicit CRgbImage(CStream& s);
    ~CRgbImage() override;

    bool Load(CStream& s);

protected:
    bool m_bOwnsPixels = false;
};

// CMutableImage: a true-colour image that the software renderer draws into, over its own buffer
// or a caller's (borrowed, not freed).
class CMutableImage : public CRgbImage {
public:
    CMutableImage(unsigned w, unsigned h, int bpp);
    CMutableImage(unsigned w, unsigned h, unsigned pitch, int bpp, void* pixels);
    ~CMutableImage() override;

private:
    void* m_pCompanion = nullptr; // never set in this program; deleted with the image when it is
};
