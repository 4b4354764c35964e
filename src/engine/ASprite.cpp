/*
 * Turns a ".bsprite" file into flat tables and draws from them, walking from animation to step,
 * frame, placement and finally a module, a rectangle of the current sheet image. Load fills the
 * tables in file order and refuses a file whose indices fall outside them, so the getters and
 * paint methods only have to check their own arguments. A placement can name another frame, so
 * painting and measuring recurse with a depth limit. Playback state lives in the animation slots:
 * SetCurrentAnimation starts one and PaintAndUpdateCurrentAnimation draws it and moves it on by
 * one tick.
 */
#include "engine/ASprite.h"

#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Indexed by palette number and appended to the sprite name by LoadImage: for a sprite "ball",
// palette 2 is read from "ball_red.gtx".
const char* const ASprite::s_paletteSuffix[ASprite::MAX_PALETTES] = {"", "_Black", "_red", "_green"};
// While this is null, PaintFrame skips measuring the frame altogether.
IPictureWatcher* ASprite::s_pPictureWatcher = nullptr;

namespace {

// Frames may place frames; a file whose frames place each other in a ring must not recurse forever.
const int kMaxSpriteFrameDepth = 8;

// Little-endian reads that fail, instead of running past the end, on a short file.
class SpriteDataReader {
public:
    // A start offset outside the data puts the reader in the failed state at once, so each later
    // read gives 0.
    SpriteDataReader(const char* data, int length, int offset) : m_p(reinterpret_cast<const uint8_t*>(data)), m_n(length), m_i(offset)
    {
        if (offset < 0 || offset > length)
            m_ok = false;
    }
    bool Ok() const { return m_ok; }
    // The sum is done in 64 bits, so a large count times its record size cannot wrap round and
    // pass the test.
    bool Has(int64_t bytes) const { return m_ok && bytes >= 0 && m_i + bytes <= m_n; }
    // Failure is sticky: once a read falls short, Ok() stays false and further reads give 0. A
    // caller can therefore read a run of fields and test once at the end.
    uint8_t U8()
    {
        if (!Has(1)) {
            m_ok = false;
            return 0;
        }
        return m_p[m_i++];
    }
    int8_t S8() { return static_cast<int8_t>(U8()); }
    // The two bytes are read in separate statements because the order of calls inside one
    // expression is not fixed. Bytes 0x34 0x12 give 0x1234.
    int16_t S16()
    {
        const uint8_t lo = U8();
        const uint8_t hi = U8();
        return static_cast<int16_t>(lo | (hi << 8));
    }
    uint16_t U16() { return static_cast<uint16_t>(S16()); }
    uint32_t U32()
    {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    // Gives 0xFF at the end of the data, so a test for a zero byte fails there and nothing is
    // consumed.
    uint8_t Peek() const { return Has(1) ? m_p[m_i] : 0xFF; }

private:
    const uint8_t* m_p;
    int m_n;
    int m_i;
    bool m_ok = true;
};

} // namespace

ASprite::ASprite() {}

ASprite::ASprite(const char* name, int n, bool flip)
{
    LoadSprite(name);
    LoadImage(name, n, flip);
}

// The image is borrowed: clearing m_bOwnsImages keeps the destructor from deleting it, so the
// caller must keep it alive while the sprite draws. The last two arguments are ignored.
ASprite::ASprite(const char* name, CImage* image, int, bool)
{
    LoadSprite(name);
    m_pImages[0] = image;
    m_pCurImage = image;
    m_bOwnsImages = false;
}

ASprite::~ASprite()
{
    Free();
    if (m_bOwnsImages) {
        for (CImage*& image : m_pImages) {
            delete image;
            image = nullptr;
        }
    }
}

// Releases the tables but not the images. Clearing the pointers and counts makes a second call
// harmless and lets the range checks in the getters refuse every index. Load also uses it to drop
// a half-read sprite.
void ASprite::Free()
{
    delete[] m_pModules;
    delete[] m_pFModules;
    delete[] m_pFrameCount;
    delete[] m_pFrameFirst;
    delete[] m_pFrameRects;
    delete[] m_pFrameCollisions;
    delete[] m_pSteps;
    delete[] m_pAnimCount;
    delete[] m_pAnimFirst;
    m_pModules = nullptr;
    m_pFModules = nullptr;
    m_pFrameCount = nullptr;
    m_pFrameFirst = nullptr;
    m_pFrameRects = nullptr;
    m_pFrameCollisions = nullptr;
    m_pSteps = nullptr;
    m_pAnimCount = nullptr;
    m_pAnimFirst = nullptr;
    m_nModules = m_nFModules = m_nFrames = m_nSteps = m_nAnims = 0;
}

// When the file is absent Load is not called, so tables from an earlier load stay; a file that is
// present but refused leaves the sprite empty.
bool ASprite::LoadSprite(const char* name)
{
    if (!name)
        return false;
    const std::string file = std::string(name) + ".bsprite";
    CMemoryStream s(file.c_str());
    const int length = s.GetLength();
    bool ok = false;
    if (length > 0)
        ok = Load(s.GetBuffer(), length, 0);
    s.Close();
    // A sprite the packs do not hold yet draws nothing; one that is there but unreadable is damaged.
    if (length <= 0)
        GV_LOG_INFO("[ASprite] no %s in the packs", file.c_str());
    else if (!ok)
        GV_LOG_ERROR("[ASprite] cannot load %s: not a sprite file the game reads", file.c_str());
    return ok;
}

// n is the number of palettes to read, cut to MAX_PALETTES: 2 reads the plain sheet and the
// "_Black" one. The plain sheet becomes the current image.
void ASprite::LoadImage(const char* name, int n, bool flip)
{
    if (!name)
        return;
    if (n > MAX_PALETTES)
        n = MAX_PALETTES;
    for (int i = 0; i < n; ++i) {
        const std::string file = std::string(name) + s_paletteSuffix[i] + ".gtx";
        CMemoryStream s(file.c_str());
        // A sheet already in the slot is replaced; slots from n upwards keep what they held.
        delete m_pImages[i];
        m_pImages[i] = new CGLImage(s, flip, file.c_str());
        s.Close();
    }
    m_bOwnsImages = true;
    m_pCurImage = m_pImages[0];
}

// Each section is a 16-bit count followed by its records, and optional parts depend on the flags,
// so the reads must stay in this order. Any refusal ends with the tables freed: the sprite is
// either complete or empty.
bool ASprite::Load(const char* data, int length, int offset)
{
    Free();
    if (!data)
        return false;
    SpriteDataReader r(data, length, offset);
    const uint16_t version = r.U16();
    const uint32_t flags = r.U32();
    // The placement loop below reads records of exactly 6 bytes, so a file without this flag
    // cannot be read.
    if (!r.Ok() || !(flags & BS_FMODULES_6BYTES))
        return false;

    // Four values are kept for each module: x, y, width, height. The width of module 2 is entry 2
    // * 4 + 2 = 10. The record size varies here, so a short file is caught by the Ok() test near
    // the end instead of a size check up front.
    const int modules = r.U16();
    // A sheet without positions or sizes reads them as zero; the extra entry of each table is zero.
    int16_t* moduleTable = new int16_t[modules * 4 + 1]();
    m_pModules = moduleTable;
    m_nModules = modules;
    for (int m = 0; m < modules; ++m) {
        // In files of another version, a zero byte in front of a module record is skipped; any
        // other value is left to be read as part of the record.
        if (version != VERSION && r.Peek() == 0)
            r.U8();
        if (flags & BS_MODULE_POSITIONS) {
            moduleTable[m * 4] = r.S16();
            moduleTable[m * 4 + 1] = r.S16();
        }
        if (flags & BS_MODULE_SIZES) {
            moduleTable[m * 4 + 2] = r.S16();
            moduleTable[m * 4 + 3] = r.S16();
        }
    }

    const int placements = r.U16();
    // Checked before the table is allocated: 100 placements need 600 bytes still to come.
    if (!r.Has(static_cast<int64_t>(placements) * 6)) {
        Free();
        return false;
    }
    m_pFModules = new FModule[placements + 1];
    m_nFModules = placements;
    for (int i = 0; i < placements; ++i) {
        FModule& p = m_pFModules[i];
        const uint8_t low = r.U8();
        p.x = r.S16();
        p.y = r.S16();
        p.flags = r.U8();
        // The index has 10 bits, its upper two taken from the top of the flags byte: low byte 0x05
        // with flags 0x40 gives 0x105, or 261. Those bits stay in p.flags, which is why the
        // drawing code masks it with 0xF before combining.
        p.index = static_cast<uint16_t>(low | ((p.flags >> 6) << 8));
    }

    const int frames = r.U16();
    if (!r.Has(static_cast<int64_t>(frames) * 4)) {
        Free();
        return false;
    }
    m_nFrames = frames;
    m_pFrameCount = new uint8_t[frames + 1]();
    m_pFrameFirst = new int16_t[frames + 1]();
    for (int f = 0; f < frames; ++f) {
        m_pFrameCount[f] = r.U8();
        // The second byte of the record is dropped, but it must be read to keep the 4-byte stride.
        r.U8();
        m_pFrameFirst[f] = r.S16();
    }
    if (!(flags & BS_NO_FRAME_RECTS)) {
        m_pFrameRects = new int16_t[frames * 4 + 1]();
        // Files of version VERSION hold rectangles as single signed bytes, so a width of 200
        // arrives as -56; the width and height getters mask with 0xFF to get 200 back.
        for (int i = 0; i < frames * 4; ++i)
            m_pFrameRects[i] = version == VERSION ? r.S8() : r.S16();
    }
    if (flags & BS_FRAME_COLLISIONS) {
        m_pFrameCollisions = new int8_t[frames * 4 + 1]();
        for (int i = 0; i < frames * 4; ++i)
            m_pFrameCollisions[i] = r.S8();
    }

    const int steps = r.U16();
    if (!r.Has(static_cast<int64_t>(steps) * 7)) {
        Free();
        return false;
    }
    m_nSteps = steps;
    m_pSteps = new Step[steps + 1];
    for (int i = 0; i < steps; ++i) {
        Step& s = m_pSteps[i];
        s.frame = r.U8();
        s.time = r.U8();
        s.x = r.S16();
        s.y = r.S16();
        s.flags = r.U8();
    }

    const int anims = r.U16();
    if (!r.Has(static_cast<int64_t>(anims) * 4)) {
        Free();
        return false;
    }
    m_nAnims = anims;
    m_pAnimCount = new uint8_t[anims + 1]();
    m_pAnimFirst = new int16_t[anims + 1]();
    for (int a = 0; a < anims; ++a) {
        m_pAnimCount[a] = r.U8();
        r.U8();
        m_pAnimFirst[a] = r.S16();
    }
    // Catches a file that ran short in the parts read without a size check: modules, frame
    // rectangles and collisions.
    if (!r.Ok()) {
        Free();
        return false;
    }

    // Every index must land in its table, so drawing never reads past one.
    bool valid = true;
    // The same index field names a frame when FLAG_FRAME is set and a module otherwise, so the
    // limit differs. Rings of frames pass this test and are stopped by the depth limit when
    // drawing.
    for (int i = 0; i < placements && valid; ++i) {
        const FModule& p = m_pFModules[i];
        valid = (p.flags & FLAG_FRAME) ? p.index < frames : p.index < modules;
    }
    // A frame with first 10 and count 5 needs at least 15 placements. A first index above 32767 in
    // the file reads as negative and is refused.
    for (int f = 0; f < frames && valid; ++f)
        valid = m_pFrameFirst[f] >= 0 && m_pFrameFirst[f] + m_pFrameCount[f] <= placements;
    for (int i = 0; i < steps && valid; ++i)
        valid = m_pSteps[i].frame < frames;
    for (int a = 0; a < anims && valid; ++a)
        valid = m_pAnimFirst[a] >= 0 && m_pAnimFirst[a] + m_pAnimCount[a] <= steps;
    if (!valid) {
        Free();
        return false;
    }
    return true;
}

// The image is not stored in m_pImages, so the sprite does not delete it. With key set, the first
// entry of its palettes becomes the colour key; an image without palettes is left as it is.
void ASprite::SetImage(CIndexedImage* image, bool key)
{
    m_pCurImage = image;
    if (key && image && image->GetPalettes()) {
        image->SetColorKey(image->GetPalettes()[0]);
        image->EnableColorKey(true);
    }
}

int ASprite::GetModuleX(int m) const
{
    return m >= 0 && m < m_nModules ? m_pModules[m * 4] : 0;
}

int ASprite::GetModuleY(int m) const
{
    return m >= 0 && m < m_nModules ? m_pModules[m * 4 + 1] : 0;
}

int ASprite::GetModuleWidth(int m) const
{
    return m >= 0 && m < m_nModules ? m_pModules[m * 4 + 2] : 0;
}

int ASprite::GetModuleHeight(int m) const
{
    return m >= 0 && m < m_nModules ? (m_pModules[m * 4 + 3] & 0xFF) : 0;
}

int ASprite::GetFrameWidth(int f) const
{
    return f >= 0 && f < m_nFrames && m_pFrameRects ? (m_pFrameRects[f * 4 + 2] & 0xFF) : 0;
}

int ASprite::GetFrameHeight(int f) const
{
    return f >= 0 && f < m_nFrames && m_pFrameRects ? (m_pFrameRects[f * 4 + 3] & 0xFF) : 0;
}

// Gives 0 for a frame out of range, so the placement getters below reject a bad frame and a bad
// placement with one comparison.
int ASprite::GetFModules(int f) const
{
    return f >= 0 && f < m_nFrames ? m_pFrameCount[f] : 0;
}

int ASprite::GetFrameModuleX(int f, int i) const
{
    return i >= 0 && i < GetFModules(f) ? m_pFModules[m_pFrameFirst[f] + i].x : 0;
}

int ASprite::GetFrameModuleY(int f, int i) const
{
    return i >= 0 && i < GetFModules(f) ? m_pFModules[m_pFrameFirst[f] + i].y : 0;
}

// Gives -1 for a nested frame as well as for a bad index; the module width and height getters then
// turn that -1 into 0.
int ASprite::GetFrameModule(int f, int i) const
{
    if (i < 0 || i >= GetFModules(f))
        return -1;
    const FModule& p = m_pFModules[m_pFrameFirst[f] + i];
    return (p.flags & FLAG_FRAME) ? -1 : p.index;
}

int ASprite::GetFrameModuleWidth(int f, int i) const
{
    return GetModuleWidth(GetFrameModule(f, i));
}

int ASprite::GetFrameModuleHeight(int f, int i) const
{
    return GetModuleHeight(GetFrameModule(f, i));
}

// Writes left, top, right and bottom in 1/256 pixel units. With x 100, dx 0, a frame left of 5 and
// width 20, the left edge is 105 (26880), or 100 - 25 = 75 (19200) when mirrored. A frame without
// a rectangle gives an empty one at the anchor.
void ASprite::GetFrameRect(int* out, int f, int x, int y, int flags, int dx, int dy) const
{
    if (!out)
        return;
    int fx = 0, fy = 0, fw = 0, fh = 0;
    if (f >= 0 && f < m_nFrames && m_pFrameRects) {
        fx = m_pFrameRects[f * 4];
        fy = m_pFrameRects[f * 4 + 1];
        fw = m_pFrameRects[f * 4 + 2] & 0xFF;
        fh = m_pFrameRects[f * 4 + 3] & 0xFF;
    }
    out[0] = (x - (dx + ((flags & FLAG_MIRROR_H) ? fx + fw : -fx))) * 256;
    out[1] = (y - (dy + ((flags & FLAG_MIRROR_V) ? fy + fh : -fy))) * 256;
    out[2] = out[0] + fw * 256;
    out[3] = out[1] + fh * 256;
}

int ASprite::GetFrameCollisionLeft(int f) const
{
    return f >= 0 && f < m_nFrames && m_pFrameCollisions ? m_pFrameCollisions[f * 4] : 0;
}

int ASprite::GetFrameCollisionTop(int f) const
{
    return f >= 0 && f < m_nFrames && m_pFrameCollisions ? m_pFrameCollisions[f * 4 + 1] : 0;
}

int ASprite::GetFrameCollisionRight(int f) const
{
    return f >= 0 && f < m_nFrames && m_pFrameCollisions ? m_pFrameCollisions[f * 4 + 2] : 0;
}

int ASprite::GetFrameCollisionBottom(int f) const
{
    return f >= 0 && f < m_nFrames && m_pFrameCollisions ? m_pFrameCollisions[f * 4 + 3] : 0;
}

int ASprite::GetAFrames(int a) const
{
    return a >= 0 && a < m_nAnims ? m_pAnimCount[a] : 0;
}

// Load has checked that each animation's steps lie inside the step table, so a pair accepted here
// can index it directly.
bool ASprite::ValidAnimStep(int a, int k) const
{
    return a >= 0 && a < m_nAnims && k >= 0 && k < m_pAnimCount[a];
}

// An invalid pair gives 0, which cannot be told from a real frame 0.
int ASprite::GetAnimFrame(int a, int k) const
{
    return ValidAnimStep(a, k) ? m_pSteps[m_pAnimFirst[a] + k].frame : 0;
}

int ASprite::GetAFrameTime(int a, int k) const
{
    return ValidAnimStep(a, k) ? m_pSteps[m_pAnimFirst[a] + k].time : 0;
}

void ASprite::PaintModule(CGraphics* g, int m, int x, int y, int flags)
{
    // Flags (mirror H 1, mirror V 2, turn 4) to the renderer's transform number.
    static const int kTransform[8] = {0, 2, 1, 3, 5, 7, 7, 6};
    if (!g || m < 0 || m >= m_nModules)
        return;
    const int w = m_pModules[m * 4 + 2];
    const int h = m_pModules[m * 4 + 3];
    // Also the case for a sheet loaded without module sizes, whose widths and heights are zero.
    if (w <= 0 || h <= 0)
        return;
    g->DrawRegion(m_pCurImage, m_pModules[m * 4], m_pModules[m * 4 + 1], w, h, kTransform[flags & 7], x, y,
                  static_cast<unsigned>(m_nCurPalette));
}

void ASprite::PaintFModuleDepth(CGraphics* g, int f, int i, int x, int y, int flags, int depth)
{
    if (f < 0 || f >= m_nFrames)
        return;
    // Placement i counts from the frame's first and may reach past the frame's own (the fonts
    // draw digit glyphs as placements counted from frame 0); it must stay in the table.
    const int index = m_pFrameFirst[f] + i;
    if (i < 0 || index >= m_nFModules)
        return;
    const FModule& p = m_pFModules[index];
    // A mirrored parent turns the offset round: an offset of 12 from x 100 lands at 112, or at 88
    // when mirrored.
    x += (flags & FLAG_MIRROR_H) ? -p.x : p.x;
    y += (flags & FLAG_MIRROR_V) ? -p.y : p.y;
    // Exclusive or lets two mirrors cancel: a mirrored placement in a mirrored frame is drawn the
    // plain way.
    const int combined = flags ^ (p.flags & 0xF);
    // A nested frame gets no width shift here; its own modules are shifted when the recursion
    // reaches them.
    if (p.flags & FLAG_FRAME) {
        PaintFrameDepth(g, p.index, x, y, combined, depth + 1);
        return;
    }
    // A mirrored frame mirrors about its origin.
    if (flags & FLAG_MIRROR_H)
        x -= GetModuleWidth(p.index);
    // The shift tests the flags passed in, not the combined ones, because a placement's own mirror
    // flips the picture without moving its box. A module 16 wide at offset 12 from x 100 covers
    // 112 to 128, and 72 to 88 when the frame is mirrored.
    if (flags & FLAG_MIRROR_V)
        y -= GetModuleHeight(p.index);
    PaintModule(g, p.index, x, y, combined);
}

void ASprite::PaintFModule(CGraphics* g, int f, int i, int x, int y, int flags, int, int)
{
    PaintFModuleDepth(g, f, i, x, y, flags, 0);
}

// Placements are drawn in table order, so later ones cover earlier ones. Depths 0 to 8 draw;
// anything nested deeper is dropped.
void ASprite::PaintFrameDepth(CGraphics* g, int f, int x, int y, int flags, int depth)
{
    if (depth > kMaxSpriteFrameDepth || f < 0 || f >= m_nFrames)
        return;
    for (int i = 0; i < m_pFrameCount[f]; ++i)
        PaintFModuleDepth(g, f, i, x, y, flags, depth);
}

void ASprite::PaintFrame(CGraphics* g, int f, int x, int y, int flags, int, int)
{
    PaintFrameDepth(g, f, x, y, flags, 0);
    if (!s_pPictureWatcher || !g || f < 0 || f >= m_nFrames)
        return;
    // The box starts inside out, so the first module found sets all four edges. If nothing visible
    // is found it stays inside out and no picture is reported.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    FrameBounds(f, x, y, flags, 0, x0, y0, x1, y1);
    if (x1 <= x0 || y1 <= y0)
        return;
    DrawnPicture picture;
    picture.sprite = this;
    picture.frame = f;
    // Only the corner is converted to raw coordinates; the size is passed on as measured.
    picture.x = g->ToRawX(x0);
    picture.y = g->ToRawY(y0);
    picture.w = x1 - x0;
    picture.h = y1 - y0;
    s_pPictureWatcher->OnPicture(picture);
}

// Repeats the walk of PaintFrameDepth and PaintFModuleDepth without drawing, so a change to
// placement there must be made here too. The four references grow across the whole recursion, and
// the caller must set them beforehand.
void ASprite::FrameBounds(int f, int x, int y, int flags, int depth, int& x0, int& y0, int& x1, int& y1) const
{
    if (depth > kMaxSpriteFrameDepth || f < 0 || f >= m_nFrames)
        return;
    for (int i = 0; i < m_pFrameCount[f]; ++i) {
        const int index = m_pFrameFirst[f] + i;
        if (index >= m_nFModules)
            return;
        const FModule& p = m_pFModules[index];
        int px = x + ((flags & FLAG_MIRROR_H) ? -p.x : p.x);
        int py = y + ((flags & FLAG_MIRROR_V) ? -p.y : p.y);
        const int combined = flags ^ (p.flags & 0xF);
        if (p.flags & FLAG_FRAME) {
            FrameBounds(p.index, px, py, combined, depth + 1, x0, y0, x1, y1);
            continue;
        }
        int w = GetModuleWidth(p.index), h = GetModuleHeight(p.index);
        if (w <= 0 || h <= 0)
            continue;
        // The shift uses the width and height before the turn swaps them, as the painting code
        // does. A turned 16 by 8 module is moved left by 16 and then measured as 8 by 16.
        if (flags & FLAG_MIRROR_H)
            px -= w;
        if (flags & FLAG_MIRROR_V)
            py -= h;
        // A turned module lies on its side.
        if (combined & FLAG_TURN)
            std::swap(w, h);
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px + w);
        y1 = std::max(y1, py + h);
    }
}

// The step's own offset is added to the position and changes sign when mirrored, while dx and dy
// are subtracted either way: a step x of 6 at x 100 with dx 0 draws at 106, or 94 mirrored.
void ASprite::PaintAFrame(CGraphics* g, int a, int k, int x, int y, int flags, int dx, int dy)
{
    if (!ValidAnimStep(a, k))
        return;
    const Step& s = m_pSteps[m_pAnimFirst[a] + k];
    PaintFrame(g, s.frame, x - (dx + ((flags & FLAG_MIRROR_H) ? s.x : -s.x)),
               y - (dy + ((flags & FLAG_MIRROR_V) ? s.y : -s.y)), flags ^ (s.flags & 0xF));
}

// Starts from the first step even if the slot already plays this animation, so call it on a change
// and not on every draw. The animation number is not checked here; one out of range behaves as an
// empty animation.
void ASprite::SetCurrentAnimation(int slot, int a, bool loop)
{
    if (slot < 0 || slot >= ANIM_SLOTS)
        return;
    m_slots[slot].anim = a;
    m_slots[slot].step = 0;
    m_slots[slot].tick = 0;
    m_slots[slot].loop = loop;
}

int ASprite::GetCurrentAnimation(int slot) const
{
    return slot >= 0 && slot < ANIM_SLOTS ? m_slots[slot].anim : -1;
}

// Gives the frame number that the current step shows, whereas PaintAndUpdateCurrentAnimation
// returns the step number.
int ASprite::GetCurrentAnimationFrame(int slot) const
{
    if (slot < 0 || slot >= ANIM_SLOTS)
        return -1;
    return GetAnimFrame(m_slots[slot].anim, m_slots[slot].step);
}

// A bad slot counts as done and a looping animation does not. An empty animation is done at once,
// since step 0 is past its last step, -1, and its time is 0.
bool ASprite::IsAnimationDone(int slot) const
{
    if (slot < 0 || slot >= ANIM_SLOTS)
        return true;
    const AnimSlot& s = m_slots[slot];
    if (s.loop)
        return false;
    return s.step >= GetAFrames(s.anim) - 1 && s.tick >= GetAFrameTime(s.anim, s.step);
}

// Each call is one tick, so playback speed follows the rate of calls. The step is drawn before the
// tick, so the returned step is the one the next call will draw.
int ASprite::PaintAndUpdateCurrentAnimation(CGraphics* g, int slot, int x, int y, int flags, int dx, int dy)
{
    if (slot < 0 || slot >= ANIM_SLOTS)
        return -1;
    AnimSlot& s = m_slots[slot];
    PaintAFrame(g, s.anim, s.step, x, y, flags, dx, dy);
    const int steps = GetAFrames(s.anim);
    if (steps <= 0)
        return s.step;
    ++s.tick;
    // A step with time 3 is drawn by three calls. Time 0 still gives one call, because the tick is
    // already 1 here.
    if (s.tick >= GetAFrameTime(s.anim, s.step)) {
        // At the last step without looping neither branch runs: the step goes on being drawn and
        // its tick stays at or above its time, which is what IsAnimationDone looks for.
        if (s.step + 1 < steps) {
            ++s.step;
            s.tick = 0;
        } else if (s.loop) {
            s.step = 0;
            s.tick = 0;
        }
    }
    return s.step;
}
