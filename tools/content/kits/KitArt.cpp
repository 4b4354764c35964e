#include "content/kits/KitArt.h"

#include "content/gfx/Canvas.h"
#include "content/gfx/GlyphRasteriser.h"
#include "engine/GtxFile.h"
#include "engine/SpriteWriter.h"

#include <algorithm>
#include <cmath>

namespace kitgen {

namespace {

// ---- pixels ----

// A picture of 0xRRGGBB colours painted with exact fills (no dithering, no blending), so a
// kit's flat colours stay flat in 16 bits.
class Picture {
public:
    Picture(int w, int h, uint32_t fill) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h), fill) {}
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    uint32_t Get(int x, int y) const { return m_px[size_t(y) * size_t(m_w) + size_t(x)]; }
    void Set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_px[size_t(y) * size_t(m_w) + size_t(x)] = c;
    }
    // [x0, x1) x [y0, y1).
    void Fill(int x0, int y0, int x1, int y1, uint32_t c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
    template <typename F> void Paint(int x0, int y0, int x1, int y1, F colourAt)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, colourAt(x, y));
    }

private:
    int m_w, m_h;
    std::vector<uint32_t> m_px;
};

uint16_t To565(uint32_t c)
{
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return uint16_t(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

std::vector<uint8_t> Rgb565File(const Picture& p)
{
    std::vector<uint8_t> rows;
    rows.reserve(size_t(p.Width()) * size_t(p.Height()) * 2);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) Put16(rows, To565(p.Get(x, y)));
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = uint16_t(p.Width());
    h.height = uint16_t(p.Height());
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, rows, true, out);
    return out;
}

// An indexed picture: one byte per pixel and a 256-colour palette.
std::vector<uint8_t> Palette8File(int w, int h, const std::vector<uint8_t>& indices, const std::vector<uint16_t>& palette)
{
    std::vector<uint8_t> pal;
    for (int i = 0; i < 256; ++i) Put16(pal, i < int(palette.size()) ? palette[size_t(i)] : 0);
    GtxHeader hd;
    hd.format = GTX_PALETTE8_R5_G6_B5;
    hd.type = GTX_TYPE_565;
    hd.width = uint16_t(w);
    hd.height = uint16_t(h);
    hd.paletteCount = 1;
    std::vector<uint8_t> out;
    CGtxFile::Build(hd, pal, indices, true, out);
    return out;
}

uint32_t Scale(uint32_t c, double k)
{
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const int v = int(std::lround(double((c >> s) & 0xFF) * k));
        out |= uint32_t(std::clamp(v, 0, 255)) << s;
    }
    return out;
}

uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const double v = double((a >> s) & 0xFF) * (1 - t) + double((b >> s) & 0xFF) * t;
        out |= uint32_t(std::clamp(int(std::lround(v)), 0, 255)) << s;
    }
    return out;
}

int Luma(uint32_t c) { return (299 * int((c >> 16) & 0xFF) + 587 * int((c >> 8) & 0xFF) + 114 * int(c & 0xFF)) / 1000; }

// A colour that stands out on c: the second colour unless it is too close, else a darker or
// lighter shade of c.
uint32_t Contrast(uint32_t c, uint32_t second)
{
    if (std::abs(Luma(second) - Luma(c)) >= 60) return second;
    return Luma(c) > 128 ? Scale(c, 0.45) : Mix(c, 0xFFFFFF, 0.6);
}

// ---- strips ----

// The strip's parts (x0, y0, x1, y1), as the player model maps them.
constexpr int kSleeveF[4] = {0, 56, 24, 100};
constexpr int kSleeveB[4] = {24, 56, 48, 100};
constexpr int kShirtF[4] = {48, 56, 112, 156};
constexpr int kShirtB[4] = {112, 56, 176, 156};
constexpr int kShorts[4] = {0, 156, 176, 180};
constexpr int kShortsLegs[4] = {0, 180, 88, 210};
constexpr int kSocks[4] = {0, 210, 88, 256};
// Where the number goes on the back: kept plain in the shirt colour under any pattern.
constexpr int kNumberPanel[4] = {124, 80, 164, 132};

bool In(const int r[4], int x, int y) { return x >= r[0] && x < r[2] && y >= r[1] && y < r[3]; }

// Distance of (x, y) from the line through a and b.
double LineDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    return std::fabs((x - ax) * dy - (y - ay) * dx) / std::sqrt(dx * dx + dy * dy);
}

uint32_t ShirtPixel(const KitDesign& k, int x, int y)
{
    const bool front = x < kShirtB[0];
    switch (k.pattern) {
    case Pattern::Stripes: {
        // Stripes 8 wide, one centred down the middle of the front and of the back.
        const int rel = (x - (front ? kShirtF[0] : kShirtB[0]) + 4) % 16;
        return rel < 8 ? k.second : k.shirt;
    }
    case Pattern::Hoops:
        return ((y - 60) / 10) % 2 == 0 && y >= 60 ? k.second : k.shirt;
    case Pattern::Halves:
        // His right half in the shirt colour, his left in the second, front and back alike.
        return front ? (x < 80 ? k.shirt : k.second) : (x < 144 ? k.second : k.shirt);
    case Pattern::Sash: {
        // From his left shoulder across the front to his right hip, and on round the back.
        const double d = front ? LineDistance(x + 0.5, y + 0.5, 108, 56, 52, 156) : LineDistance(x + 0.5, y + 0.5, 116, 56, 172, 156);
        return d < 8 ? k.second : k.shirt;
    }
    case Pattern::Trim: {
        const int rel = x - (front ? kShirtF[0] : kShirtB[0]);
        return rel < 5 || rel >= 59 ? k.second : k.shirt;
    }
    default:
        return k.shirt;
    }
}

}  // namespace

bool ParsePattern(const std::string& w, Pattern* out)
{
    static const struct {
        const char* name = nullptr;
        Pattern p{};
    } kNames[] = {{"plain", Pattern::Plain},   {"stripes", Pattern::Stripes}, {"hoops", Pattern::Hoops},
                  {"halves", Pattern::Halves}, {"sash", Pattern::Sash},       {"sleeves", Pattern::Sleeves},
                  {"trim", Pattern::Trim}};
    for (const auto& n : kNames)
        if (w == n.name) {
            *out = n.p;
            return true;
        }
    return false;
}

std::vector<uint8_t> BuildStripTexture(const KitDesign& k)
{
    Picture p(kStripWidth, kStripHeight, k.shirt);
    const uint32_t trim = Contrast(k.shirt, k.second);
    // Shirt, with the number's panel kept plain on the back.
    p.Paint(kShirtF[0], kShirtF[1], kShirtB[2], kShirtB[3], [&](int x, int y) {
        return In(kNumberPanel, x, y) && k.pattern != Pattern::Trim ? k.shirt : ShirtPixel(k, x, y);
    });
    // Collar: a band round the neck, a V at the front.
    p.Fill(kShirtF[0], 56, kShirtB[2], 60, trim);
    for (int i = 0; i < 8; ++i) p.Fill(80 - 4 - i / 2, 60 + i, 80 + 4 + i / 2, 61 + i, i < 6 ? trim : k.shirt);
    p.Fill(80 - 3, 60, 80 + 3, 64, ShirtPixel(k, 80, 64));
    // Sleeves, their cuffs in the trim colour (the shirt's for sleeves of the second colour).
    const bool contrastSleeves = k.pattern == Pattern::Sleeves;
    p.Paint(kSleeveF[0], kSleeveF[1], kSleeveB[2], kSleeveB[3], [&](int, int y) {
        if (y >= 95) return contrastSleeves ? k.shirt : trim;
        if (contrastSleeves) return k.second;
        if (k.pattern == Pattern::Hoops) return ((y - 60) / 10) % 2 == 0 && y >= 60 ? k.second : k.shirt;
        return k.shirt;
    });
    // A small badge on his left chest.
    const uint32_t badge = Contrast(ShirtPixel(k, 96, 72), k.second == ShirtPixel(k, 96, 72) ? k.shirt : k.second);
    p.Fill(92, 68, 101, 76, badge);
    p.Fill(93, 76, 100, 78, badge);
    p.Fill(95, 78, 98, 80, badge);
    // Shorts with a stripe down each side, hems on the legs.
    const uint32_t shortsTrim = Contrast(k.shorts, k.shorts == k.second ? k.shirt : k.second);
    p.Fill(kShorts[0], kShorts[1], kShorts[2], kShorts[3], k.shorts);
    p.Fill(kShortsLegs[0], kShortsLegs[1], kShortsLegs[2], kShortsLegs[3], k.shorts);
    for (int x : {0, 84, 88, 172}) p.Fill(x, kShorts[1] + 4, x + 4, kShorts[3], shortsTrim);
    // A hem round each leg (stripes down the legs would show on the inside of one thigh).
    p.Fill(kShortsLegs[0], 202, kShortsLegs[2], 206, shortsTrim);
    // Socks with a band at the top.
    p.Fill(kSocks[0], kSocks[1], kSocks[2], kSocks[3], k.socks);
    p.Fill(kSocks[0], kSocks[1], kSocks[2], kSocks[1] + 6, Contrast(k.socks, k.socks == k.second ? k.shirt : k.second));
    return Rgb565File(p);
}

// ---- skin and hair ----

namespace {

// Indices of the skin picture: shades 1 (darkest) to 8 of the skin, then the face's colours.
enum : uint8_t {
    kSkinBase = 5,
    kLips = 9,
    kEyeWhite = 10,
    kEye = 11,
    kBrow = 12,
    kNostril = 13,
};

// The skin layer's parts relative to (180, 49) of the sheet.
constexpr int kHeadF[4] = {0, 0, 38, 64};
constexpr int kHeadB[4] = {38, 0, 76, 64};
constexpr int kArmF[4] = {0, 72, 38, 101};
constexpr int kArmB[4] = {38, 72, 76, 101};

// Rounder parts are darker towards the sides of each half.
uint8_t SideShade(int x, int x0, int x1, int base)
{
    const double t = (x + 0.5 - x0) / double(x1 - x0);  // 0 at one side, 1 at the other
    const double round = std::sin(t * 3.14159265358979);
    return uint8_t(std::clamp(int(std::lround(base - 2 + round * 3)), 1, 8));
}

std::vector<uint8_t> SkinIndices()
{
    std::vector<uint8_t> px(size_t(kSkinWidth) * size_t(kSkinHeight), kSkinBase);
    auto set = [&](int x, int y, uint8_t i) {
        if (x >= 0 && y >= 0 && x < kSkinWidth && y < kSkinHeight) px[size_t(y) * kSkinWidth + size_t(x)] = i;
    };
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x) {
            const bool front = x < 38;
            set(x, y, SideShade(x, front ? 0 : 38, front ? 38 : 76, y >= kArmF[1] && y < kArmF[3] ? 5 : 6));
        }
    // The face, on the front half of the head: brows, eyes, nose, mouth and the chin's shadow.
    for (int s = -1; s <= 1; s += 2) {
        const int cx = 19 + s * 7;
        for (int x = cx - 3; x <= cx + 2; ++x) set(x, 25, kBrow);
        for (int x = cx - 2; x <= cx + 2; ++x) set(x, 28, kEyeWhite);
        set(cx, 28, kEye);
        set(cx - 1, 28, kEye);
        for (int x = cx - 2; x <= cx + 1; ++x) set(x, 29, kSkinBase - 1);
    }
    for (int y = 30; y < 37; ++y) set(19, y, 6);
    set(18, 36, kNostril);
    set(20, 36, kNostril);
    for (int x = 15; x <= 23; ++x) set(x, 42, kLips);
    for (int x = 16; x <= 22; ++x) set(x, 43, kLips);
    for (int x = 8; x < 30; ++x) set(x, 52, 3);
    // The neck's shadow under the chin.
    for (int x = 0; x < kSkinWidth; ++x) set(x, 64, 3);
    (void)kHeadF;
    (void)kHeadB;
    (void)kArmB;
    return px;
}

std::vector<uint16_t> SkinPalette(const SkinLook& look)
{
    std::vector<uint16_t> pal(256, GTX_TRANSPARENT_565);
    for (int i = 1; i <= 8; ++i) pal[size_t(i)] = To565(Scale(look.skin, 0.62 + 0.08 * i));
    pal[kLips] = To565(look.lips);
    pal[kEyeWhite] = To565(0xEDEBE6);
    pal[kEye] = To565(0x2A2420);
    pal[kBrow] = To565(Scale(look.skin, 0.35));
    pal[kNostril] = To565(Scale(look.skin, 0.55));
    return pal;
}

}  // namespace

std::vector<uint8_t> BuildSkinTexture(const SkinLook& look)
{
    return Palette8File(kSkinWidth, kSkinHeight, SkinIndices(), SkinPalette(look));
}

std::vector<uint8_t> BuildHairTexture(uint32_t colour)
{
    // 0 transparent; 1 to 4 the hair's shades.
    std::vector<uint8_t> px(size_t(kSkinWidth) * size_t(kSkinHeight), 0);
    auto set = [&](int x, int y, uint8_t i) {
        if (x >= 0 && y >= 0 && x < kSkinWidth && y < kSkinHeight) px[size_t(y) * kSkinWidth + size_t(x)] = i;
    };
    // Strands: a fixed pattern of shades down the hair.
    auto shade = [](int x, int y) { return uint8_t(2 + ((x * 7 + y / 3) % 5 == 0) + ((x * 3 + y) % 11 == 0)); };
    // In front: the crown down to a hairline at the forehead, with sideburns.
    for (int x = 0; x < 38; ++x) {
        const int line = 13 + ((x / 5) % 2) - (x < 4 || x >= 34 ? 0 : 0);
        const int bottom = x < 4 || x >= 34 ? 26 : line;
        for (int y = 0; y < bottom; ++y) set(x, y, shade(x, y));
    }
    // Brows in the hair's colour.
    for (int s = -1; s <= 1; s += 2) {
        const int cx = 19 + s * 7;
        for (int x = cx - 3; x <= cx + 2; ++x) set(x, 25, 1);
    }
    // Behind: down to the nape, rounded at the sides.
    for (int x = 38; x < 76; ++x) {
        const double t = (x - 38 + 0.5) / 38.0;
        const int bottom = int(std::lround(40 + 8 * std::sin(t * 3.14159265358979)));
        for (int y = 0; y < bottom; ++y) set(x, y, shade(x, y));
    }
    std::vector<uint16_t> pal(256, GTX_TRANSPARENT_565);
    pal[1] = To565(Scale(colour, 0.6));
    pal[2] = To565(colour);
    pal[3] = To565(Scale(colour, 0.8));
    pal[4] = To565(Mix(colour, 0xFFFFFF, 0.18));
    return Palette8File(kSkinWidth, kSkinHeight, px, pal);
}

std::vector<uint8_t> BuildBootsTexture(const BootLook& look)
{
    Picture p(kBootsWidth, kBootsHeight, look.upper);
    // In front the sole with studs along the middle and the upper's edge at the sides; behind
    // the upper with two stripes along it and a lighter toe.
    p.Fill(0, 0, 38, kBootsHeight, look.upper);
    p.Fill(8, 0, 30, kBootsHeight, look.sole);
    for (int y = 4; y < kBootsHeight; y += 9) p.Fill(12, y, 26, y + 3, Scale(look.sole, 0.7));
    p.Fill(38, 0, 76, kBootsHeight, look.upper);
    p.Fill(38, 18, 76, 22, look.stripes);
    p.Fill(38, 26, 76, 29, look.stripes);
    p.Fill(38, 0, 76, 6, Mix(look.upper, 0xFFFFFF, 0.15));
    return Rgb565File(p);
}

// ---- numbers ----

namespace {

// The coverage (0..255) of each digit in its cell: the digits of DejaVu Sans Condensed Bold,
// all at one scale that fits the tallest and the widest into the cell.
std::vector<std::vector<uint8_t>> DigitCells()
{
    GlyphRasteriser r;
    std::vector<std::vector<uint8_t>> cells(10, std::vector<uint8_t>(size_t(kDigitWidth) * kDigitHeight, 0));
    if (!r.Open(DejaVuFont("DejaVuSansCondensed-Bold.ttf"), 144)) return cells;
    GlyphRasteriser::Glyph g[10];
    int top = -100000, bottom = 100000, width = 0;
    for (int d = 0; d < 10; ++d) {
        r.Render(uint32_t('0' + d), g[d]);
        top = std::max(top, g[d].top);
        bottom = std::min(bottom, g[d].top - g[d].height);
        width = std::max(width, g[d].width);
    }
    const double sy = double(top - bottom) / kDigitHeight;
    const double sx = double(width) / kDigitWidth;
    for (int d = 0; d < 10; ++d) {
        const GlyphRasteriser::Glyph& gl = g[d];
        // The glyph centred in the cell's width, its baseline where the common box puts it.
        const double left = (width - gl.width) / 2.0;
        for (int ty = 0; ty < kDigitHeight; ++ty)
            for (int tx = 0; tx < kDigitWidth; ++tx) {
                int sum = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) {
                        const int gx = int(std::floor((tx + (i + 0.5) / 4) * sx - left));
                        const int gy = int(std::floor((ty + (j + 0.5) / 4) * sy - (top - gl.top)));
                        if (gx >= 0 && gy >= 0 && gx < gl.width && gy < gl.height)
                            sum += gl.coverage[size_t(gy) * size_t(gl.width) + size_t(gx)];
                    }
                cells[size_t(d)][size_t(ty) * kDigitWidth + size_t(tx)] = uint8_t(sum / 16);
            }
    }
    return cells;
}

}  // namespace

std::vector<uint8_t> BuildNumberImage(const std::vector<uint32_t>& colours)
{
    const std::vector<std::vector<uint8_t>> cells = DigitCells();
    Canvas c(10 * kDigitWidth, kNumberColours * kDigitHeight, 0);
    for (int k = 0; k < kNumberColours; ++k) {
        const uint32_t colour = k < int(colours.size()) ? colours[size_t(k)] : 0xFFFFFF;
        for (int d = 0; d < 10; ++d)
            for (int y = 0; y < kDigitHeight; ++y)
                for (int x = 0; x < kDigitWidth; ++x) {
                    const uint8_t a = cells[size_t(d)][size_t(y) * kDigitWidth + size_t(x)];
                    if (a) c.Set(d * kDigitWidth + x, k * kDigitHeight + y, uint32_t(a) << 24 | (colour & 0xFFFFFF));
                }
    }
    GtxHeader h;
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_4444;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> out;
    // Stored bottom row first: the image reader turns 4444 pictures top row first.
    CGtxFile::Build(h, {}, c.To4444(), false, out);
    return out;
}

std::vector<uint8_t> BuildNumberSprite(std::string* error)
{
    CSpriteWriter w;
    for (int k = 0; k < kNumberColours; ++k)
        for (int d = 0; d < 10; ++d) w.AddModule(d * kDigitWidth, k * kDigitHeight, kDigitWidth, kDigitHeight);
    for (int k = 0; k < kNumberColours; ++k)
        for (int s = 0; s < kNumbersPerColour; ++s) {
            const std::string n = std::to_string(s + 1);
            const int width = int(n.size()) * kDigitWidth + (int(n.size()) - 1) * kDigitGap;
            CSpriteWriter::Frame f;
            for (size_t i = 0; i < n.size(); ++i)
                f.placements.push_back(CSpriteWriter::Placement{k * 10 + (n[i] - '0'),
                                                                -width / 2 + int(i) * (kDigitWidth + kDigitGap),
                                                                -kDigitHeight / 2, 0, false});
            w.AddFrame(f);
        }
    std::vector<uint8_t> out;
    if (!w.Build(out, error)) return {};
    return out;
}

}  // namespace kitgen
