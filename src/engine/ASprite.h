#pragma once
#include <cstdint>

class ASprite;
class CGraphics;
class CImage;
class CIndexedImage;

// Who watches the frames the sprites draw: each frame drawn by PaintFrame (an animation's step
// too) with the rectangle its modules cover, in the drawing's raw coordinates (translation
// applied). The check that a screen's texts and elements keep clear of one another listens here,
// beside the fonts' watcher of drawn lines; the game sets no watcher. A picture without a sprite
// is a region of an image (the menus' flags and emblems, from their sheets).
struct DrawnPicture {
    const ASprite* sprite = nullptr;
    int frame = 0;
    int x = 0, y = 0, w = 0, h = 0;
};
class IPictureWatcher {
public:
    virtual void OnPicture(const DrawnPicture& picture) = 0;

protected:
    ~IPictureWatcher() = default;
};

// ASprite: a 2D sprite sheet read from a .bsprite file: modules (rectangles of the picture),
// frames (module or frame placements with offsets and mirror/turn bits), animation steps and
// animations, drawn from one of up to four palette variants of its picture (.gtx textures).
// Every button, icon, HUD element and font glyph is a frame of some sprite. Thirteen animation
// slots let one sprite play several animations at once. Built once by its owner (menu factory,
// game state, font) and kept until the owner goes; it owns the images it loaded.
class ASprite {
public:
    enum { MAX_PALETTES = 4, ANIM_SLOTS = 13, VERSION = 0x03DF };
    enum {
        BS_MODULE_SIZES = 0x10,
        BS_MODULE_POSITIONS = 0x20,
        BS_FMODULES_6BYTES = 0x400,
        BS_NO_FRAME_RECTS = 0x1000,
        BS_FRAME_COLLISIONS = 0x2000,
    };
    enum { FLAG_MIRROR_H = 1, FLAG_MIRROR_V = 2, FLAG_TURN = 4, FLAG_PASS = 8, FLAG_FRAME = 0x10 };

    ASprite();
    ASprite(const char* name, int n, bool flip);
    ASprite(const char* name, CImage* image, int, bool);
    ~ASprite();

    bool LoadSprite(const char* name);
    void LoadImage(const char* name, int n, bool flip);
    // Parses a whole .bsprite held in memory from offset on. false (and an empty sprite) for a file
    // that is short, of an unsupported layout, or whose indexes leave its tables.
    bool Load(const char* data, int length, int offset = 0);
    void SetImage(CIndexedImage* image, bool key);
    void SetImage(CImage* image) { m_pCurImage = image; }
    CImage* GetImage() const { return m_pCurImage; }
    CImage* GetPaletteImage(int i) const { return i >= 0 && i < MAX_PALETTES ? m_pImages[i] : nullptr; }

    int GetModuleCount() const { return m_nModules; }
    int GetFrameCount() const { return m_nFrames; }
    int GetAnimCount() const { return m_nAnims; }

    int GetModuleX(int m) const;
    int GetModuleY(int m) const;
    int GetModuleWidth(int m) const;
    int GetModuleHeight(int m) const;
    int GetFrameWidth(int f) const;
    int GetFrameHeight(int f) const;
    int GetFModules(int f) const;
    int GetFrameModuleX(int f, int i) const;
    int GetFrameModuleY(int f, int i) const;
    int GetFrameModuleWidth(int f, int i) const;
    int GetFrameModuleHeight(int f, int i) const;
    // The module index of placement i of frame f (-1 for a frame placement or a bad index).
    int GetFrameModule(int f, int i) const;
    void GetFrameRect(int* out, int f, int x, int y, int flags, int dx, int dy) const;
    int GetFrameCollisionLeft(int f) const;
    int GetFrameCollisionTop(int f) const;
    int GetFrameCollisionRight(int f) const;
    int GetFrameCollisionBottom(int f) const;
    int GetAFrames(int a) const;
    int GetAnimFrame(int a, int k) const;
    int GetAFrameTime(int a, int k) const;

    void PaintModule(CGraphics* g, int m, int x, int y, int flags);
    void PaintFModule(CGraphics* g, int f, int i, int x, int y, int flags, int = 0, int = 0);
    void PaintFrame(CGraphics* g, int f, int x, int y, int flags = 0, int = 0, int = 0);
    void PaintAFrame(CGraphics* g, int a, int k, int x, int y, int flags, int dx, int dy);

    void SetCurrentAnimation(int slot, int a, bool loop);
    void SetCurrentAnimation(int a, bool loop) { SetCurrentAnimation(0, a, loop); }
    int GetCurrentAnimation(int slot) const;
    int GetCurrentAnimationFrame(int slot) const;
    bool IsAnimationDone(int slot) const;
    int PaintAndUpdateCurrentAnimation(CGraphics* g, int slot, int x, int y, int flags, int dx, int dy);
    int PaintAndUpdateCurrentAnimation(CGraphics* g, int x, int y, int flags, int dx, int dy)
    {
        return PaintAndUpdateCurrentAnimation(g, 0, x, y, flags, dx, dy);
    }

    // The name suffix of each palette image, in order: "", "_Black", "_red", "_green".
    static const char* const s_paletteSuffix[MAX_PALETTES];

    // The one watcher of the frames drawn (null: none).
    static void SetPictureWatcher(IPictureWatcher* watcher) { s_pPictureWatcher = watcher; }
    static IPictureWatcher* GetPictureWatcher() { return s_pPictureWatcher; }

private:
    struct FModule {
        uint16_t index = 0;  // module or frame, bits 8-9 from the flags
        int16_t x = 0, y = 0;
        uint8_t flags = 0;
    };
    struct Step {
        int16_t frame = 0, time = 0, x = 0, y = 0, flags = 0;
    };
    struct AnimSlot {
        int32_t anim = 0;
        int32_t step = 0;
        int32_t tick = 0;
        bool loop = 0;
    };

    void Free();
    bool ValidAnimStep(int a, int k) const;
    void PaintFrameDepth(CGraphics* g, int f, int x, int y, int flags, int depth);
    void PaintFModuleDepth(CGraphics* g, int f, int i, int x, int y, int flags, int depth);
    // Widens [x0, x1) x [y0, y1) by what frame f drawn at (x, y) covers, as PaintFrame places it.
    void FrameBounds(int f, int x, int y, int flags, int depth, int& x0, int& y0, int& x1, int& y1) const;
    static IPictureWatcher* s_pPictureWatcher;

    int m_nModules = 0;
    int16_t* m_pModules = nullptr; // x, y, width, height per module
    int m_nFModules = 0;
    FModule* m_pFModules = nullptr;
    int m_nFrames = 0;
    uint8_t* m_pFrameCount = nullptr;
    int16_t* m_pFrameFirst = nullptr;
    int16_t* m_pFrameRects = nullptr; // x, y, width, height per frame; null when the file has none
    int8_t* m_pFrameCollisions = nullptr;
    int m_nSteps = 0;
    Step* m_pSteps = nullptr;
    int m_nAnims = 0;
    uint8_t* m_pAnimCount = nullptr;
    int16_t* m_pAnimFirst = nullptr;

    CImage* m_pImages[MAX_PALETTES] = {};
    bool m_bOwnsImages = false;
    CImage* m_pCurImage = nullptr;
    int m_nCurPalette = 0;
    AnimSlot m_slots[ANIM_SLOTS] = {};
};
