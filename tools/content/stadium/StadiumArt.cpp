/*
 * Paints a stadium's textures in code (stands, roofs, scoreboard words, grass, sky, adverts, snow,
 * cage, flag cloth) and returns them as GTX file bytes. The atlas builders create a canvas, let
 * painters fill one band or cell each, and pack the pixels through File565 or, where alpha
 * matters, File4444. Painters take colours from the StadiumDesc and pass most of them through
 * Light, so one painting serves the day, dark and night variants. Random detail comes from seeds
 * built from the ground's number, so a rebuild gives the same picture. Later painting covers
 * earlier, so the order of calls counts.
 */
#include "content/stadium/StadiumArt.h"

#include "content/anim/AnimMath.h"
#include "content/gfx/Canvas.h"
#include "content/stadium/StadiumAtlas.h"
#include "engine/GtxFile.h"
#include "engine/StadiumScoreboard.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace stadiumgen {

namespace {

// A small seeded generator of the painter's own.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next()
    {
        // The state advances by a fixed odd constant and the result is scrambled from a copy of
        // it. The sequence therefore depends only on the seed and on how many draws came before:
        // adding a draw to a painter changes all that it picks afterwards.
        uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included, and hi must not be below lo: hi = lo - 1 would make the divisor
    // zero.
    int Range(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // below 1.
    double Unit() { return double(Next() >> 11) / double(1ull << 53); }
    bool Chance(int percent) { return Range(0, 99) < percent; }

private:
    uint64_t m_s;
};

uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFF); }

int Ch(uint32_t c, int s) { return int((c >> s) & 0xFF); }

// Clamps each channel, so callers may brighten past white: Scale with 1.5 turns 200 into 300,
// which is stored as 255. The alpha is set to opaque here, which is why Scale and Mix accept plain
// 0xRRGGBB constants.
uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 |
           uint32_t(std::clamp(b, 0, 255));
}

// The scoreboard's dark screen.
const uint32_t kBoardScreen = Rgb(14, 16, 20);

uint32_t Scale(uint32_t c, double k) { return Rgb(int(std::lround(Ch(c, 16) * k)), int(std::lround(Ch(c, 8) * k)), int(std::lround(Ch(c, 0) * k))); }

uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    return Rgb(int(std::lround(Ch(a, 16) * (1 - t) + Ch(b, 16) * t)), int(std::lround(Ch(a, 8) * (1 - t) + Ch(b, 8) * t)),
               int(std::lround(Ch(a, 0) * (1 - t) + Ch(b, 0) * t)));
}

// Value noise over a grid that wraps every `period` cells in x (so bands tile along u).
double Noise(uint64_t seed, double x, double y, int period)
{
    // The random value of one grid corner, made afresh from the seed and the position, so no table
    // is needed. The double remainder also wraps negative columns: with period 32, column 32
    // becomes 0 and -1 becomes 31. Rows are not wrapped.
    auto corner = [&](int ix, int iy) {
        ix = ((ix % period) + period) % period;
        Rng r(seed ^ (uint64_t(uint32_t(ix)) << 32) ^ uint64_t(uint32_t(iy)) * 0x9E37ull);
        return r.Unit();
    };
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // Smoothstep weights: their slope is zero at both ends of a cell, which hides the grid lines
    // that a straight blend would show.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = corner(x0, y0), b = corner(x0 + 1, y0), c = corner(x0, y0 + 1), e = corner(x0 + 1, y0 + 1);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + e * sx) * sy;
}

// Packs a canvas into 16 bits without alpha. Photo-like pictures take the canvas's dithered
// conversion; lettering and plain shapes ask for the rounding below, which gives one flat colour
// the same value in all its pixels.
std::vector<uint8_t> File565(const Canvas& c, bool dither)
{
    std::vector<uint8_t> rows;
    if (dither) {
        rows = c.To565();
    } else {
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const uint32_t p = c.Get(x, y);
                // Rounds each channel to the nearest of 32 or 64 levels: red 128 gives (128 * 31 +
                // 127) / 255 = 16.
                const uint16_t v = uint16_t(((Ch(p, 16) * 31 + 127) / 255) << 11 | ((Ch(p, 8) * 63 + 127) / 255) << 5 |
                                            ((Ch(p, 0) * 31 + 127) / 255));
                rows.push_back(uint8_t(v & 0xFF));
                rows.push_back(uint8_t(v >> 8));
            }
    }
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, rows, true, out);
    return out;
}

std::vector<uint8_t> File4444(const Canvas& c, bool topFirst)
{
    GtxHeader h;
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_4444;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, c.To4444(), topFirst, out);
    return out;
}

// The light a variant is seen in: a factor and a tint over the day's colours.
uint32_t Light(uint32_t c, Variant v, double nightFactor = 0.55)
{
    // The nightFactor argument has an effect only in the last case, so painters can tune how dark
    // a surface gets at night without changing day or overcast.
    if (v == Variant::Day) return Opaque(c);
    if (v == Variant::Dark) {
        // Overcast and wet: duller and a little darker, a touch of blue.
        const int grey = (Ch(c, 16) * 30 + Ch(c, 8) * 59 + Ch(c, 0) * 11) / 100;
        const uint32_t dull = Mix(Opaque(c), Rgb(grey, grey, grey), 0.35);
        return Scale(Mix(dull, Rgb(110, 125, 150), 0.08), 0.74);
    }
    // Tints towards blue first, then darkens. With the default factor white ends near (128, 129,
    // 133).
    return Scale(Mix(Opaque(c), Rgb(70, 90, 140), 0.12), nightFactor);
}

// Wraps x only, so a figure or crown that crosses the right edge goes on at the left and the band
// still tiles. The row is passed on as it is, and callers must keep it inside their band.
void Wrap(Canvas& c, int x, int y, uint32_t colour)
{
    c.Set(((x % c.Width()) + c.Width()) % c.Width(), y, colour);
}

// ---- texture A ----

// Clothes of the crowd: the ground's colours most, then everyday ones.
uint32_t CrowdColour(Rng& r, const StadiumDesc& d)
{
    static const uint32_t kEveryday[] = {0x1E2430, 0x3A3F4A, 0xE8E8E4, 0x5A4632, 0x2E4A7A, 0x8A2222, 0x6E7680, 0x202020};
    const int k = r.Range(0, 99);
    // Of 100 draws, 0 to 29 give the seat colour, 30 to 41 the second colour, and the other 58 one
    // of the eight everyday colours.
    if (k < 30) return d.seats;
    if (k < 42) return d.seats2;
    return kEveryday[r.Range(0, 7)];
}

// Fills a band with seat rows four pixels tall and then puts people over each row. None of the
// random draws depends on the variant, so with the same seed the same people sit in the same seats
// by day, overcast and night. Keep it so when adding detail, or the crowd will differ between
// variants.
void PaintSeats(Canvas& c, const StadiumDesc& d, Band band, Variant v, uint64_t seed, int crowd)
{
    Rng r(seed);
    // Whole rows only: if the band's height is not a multiple of 4, the remaining pixel rows keep
    // the canvas's background.
    const int rows = (band.y1 - band.y0) / 4;
    const uint32_t seat = d.seats, seat2 = d.seats2;
    for (int row = 0; row < rows; ++row) {
        const int y = band.y0 + row * 4;
        // Rows further back are a little darker in the stand's shade.
        const double shade = 0.82 + 0.18 * row / std::max(1, rows - 1);
        for (int x = 0; x < kAtlasSize; ++x) {
            // Seats in the ground's colour with a ring of the second colour part way up, and
            // stairways of concrete between the blocks.
            const bool ring = row == rows / 2 || row == rows / 2 + 1;
            const bool stairs = x % 64 < 3;
            const uint32_t s = stairs ? Scale(d.concrete, shade) : Scale(ring ? seat2 : seat, shade);
            // A seat row from top to bottom: a dim edge, two rows in full colour and a dark gap,
            // which separates it from the next row.
            Wrap(c, x, y, Light(Scale(s, 0.7), v));
            Wrap(c, x, y + 1, Light(s, v));
            Wrap(c, x, y + 2, Light(s, v));
            Wrap(c, x, y + 3, Light(Scale(s, 0.55), v));
        }
        // The crowd: a head and shoulders on each taken seat, four pixels apart.
        for (int x = 0; x < kAtlasSize; x += 4) {
            // People stand at multiples of 4, so this leaves out just the position over each
            // stairway, whose three pixels would otherwise be covered.
            if (x % 64 < 4 || !r.Chance(crowd)) continue;
            // A shift of 0 or 1 breaks up the regular grid. The body is three pixels wide, so even
            // when shifted it ends at the fourth pixel and does not reach the neighbour.
            const int dx = r.Range(0, 1);
            const uint32_t shirt = CrowdColour(r, d);
            static const uint32_t kSkin[] = {0xE6B898, 0xC89070, 0x8A5A3C, 0xF0C8A8};
            const uint32_t skin = kSkin[r.Range(0, 3)];
            for (int i = 0; i < 3; ++i) {
                Wrap(c, x + dx + i, y + 2, Light(shirt, v));
                Wrap(c, x + dx + i, y + 3, Light(Scale(shirt, 0.8), v));
            }
            Wrap(c, x + dx + 1, y + 1, Light(skin, v));
            // About three in ten have the top of the head in the shirt's colour, as a cap would
            // look; the others get a darkened skin tone as hair.
            Wrap(c, x + dx + 1, y, Light(r.Chance(30) ? shirt : Scale(skin, 0.5), v));
        }
    }
}

void PaintTerrace(Canvas& c, const StadiumDesc& d, Variant v, uint64_t seed)
{
    Rng r(seed);
    for (int y = kTerrace.y0; y < kTerrace.y1; ++y) {
        // Each fourth row is darker and draws the edge of a step.
        const int step = (y - kTerrace.y0) % 4;
        for (int x = 0; x < kAtlasSize; ++x) {
            const double n = Noise(seed, x / 8.0, y / 8.0, 32) * 0.12;
            Wrap(c, x, y, Light(Scale(d.concrete, (step == 0 ? 0.7 : 0.95) + n), v));
        }
    }
    // Crush barriers and a standing crowd.
    for (int x = 0; x < kAtlasSize; x += 64)
        for (int y = kTerrace.y0 + 6; y < kTerrace.y1; y += 12) c.FillRect(x + 4, y, 40, 1, Light(d.steel, v));
    // Eight rows of four pixels, so the crowd takes up the band's first 32 rows whatever its
    // height. It is drawn after the barriers and therefore stands in front of them.
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < kAtlasSize; x += 3) {
            if (!r.Chance(d.crowd)) continue;
            const int y = kTerrace.y0 + row * 4;
            const uint32_t shirt = CrowdColour(r, d);
            Wrap(c, x, y + 1, Light(0xC89070, v));
            Wrap(c, x, y + 2, Light(shirt, v));
            Wrap(c, x + 1, y + 2, Light(shirt, v));
            Wrap(c, x, y + 3, Light(Scale(shirt, 0.7), v));
        }
}

void PaintTierFront(Canvas& c, const StadiumDesc& d, Variant v)
{
    // The ground's colours in panels with a white line under them.
    for (int y = kTierFront.y0; y < kTierFront.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const int rel = y - kTierFront.y0;
            uint32_t col = ((x / 64) % 2 == 0) ? d.seats : Scale(d.seats, 0.7);
            // Rows 0, 1 and those from 14 on are concrete, and row 12 is the white line. Row 13
            // keeps the panel colour, so the line does not touch the concrete.
            if (rel < 2 || rel >= 14) col = d.concrete;
            else if (rel == 12) col = 0xF0F0F0;
            Wrap(c, x, y, Light(col, v, 0.7));
        }
}

void PaintBoxes(Canvas& c, const StadiumDesc& d, Variant v)
{
    for (int y = kBoxes.y0; y < kBoxes.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const int rel = y - kBoxes.y0;
            uint32_t col;
            if (rel < 4 || rel >= 28) col = d.concrete;
            else if (x % 32 < 2) col = Scale(d.steel, 0.8);
            else col = Mix(0x2A3A4A, 0x8098B0, (rel - 4) / 40.0);
            uint32_t lit = Light(col, v);
            // Lit panes replace the colour after Light, so night does not dim them. The limits
            // stay two pixels inside the glass on each side, which leaves a dark frame around each
            // pane.
            if (v == Variant::Night && rel >= 6 && rel < 26 && x % 32 >= 4 && x % 32 < 30) lit = Rgb(220, 200, 140);
            Wrap(c, x, y, lit);
        }
}

// Paints two bands, the strip beside the pitch and the ground outside the stadium. The noise seeds
// come from the ground's number alone, so the mottle stays in place from variant to variant.
void PaintApron(Canvas& c, const StadiumDesc& d, Variant v)
{
    const bool track = d.special == Special::Track;
    for (int y = kApron.y0; y < kApron.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const double n = Noise(uint64_t(d.number) * 31 + 7, x / 6.0, y / 6.0, 43) * 0.1;
            uint32_t col;
            if (track) {
                const int rel = y - kApron.y0;
                // On a running track each fourth row is a pale lane line, and the three between
                // are the red surface.
                col = rel % 4 == 0 ? 0xE8E4DC : Scale(0xB4442E, 0.95 + n);
            } else {
                col = Scale(d.special == Special::Training ? 0x4C8A3C : Mix(d.concrete, 0x3E7A38, 0.55), 0.9 + n);
            }
            Wrap(c, x, y, Light(col, v, 0.6));
        }
    for (int y = kGround.y0; y < kGround.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const double n = Noise(uint64_t(d.number) * 17 + 3, x / 5.0, y / 5.0, 51) * 0.12;
            uint32_t col = Scale(0x585A5E, 0.9 + n);
            // Green surroundings take a grass colour over the whole band. Elsewhere the grey
            // surface gets short pale lines, one each 32 pixels and 12 rows long.
            if (d.outside == Outside::Trees || d.outside == Outside::Hills || d.special == Special::Training ||
                d.special == Special::Banks)
                col = Scale(0x48783A, 0.85 + n);
            else if ((x % 32 == 0) && (y - kGround.y0) < 12)
                col = 0xD8D8D0;
            Wrap(c, x, y, Light(col, v, 0.45));
        }
}

// ---- texture B ----

void PaintRoofs(Canvas& c, const StadiumDesc& d, Variant v)
{
    for (int y = kRoofUnder.y0; y < kRoofUnder.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const int rel = y - kRoofUnder.y0;
            // Trusses: diagonals between two chords.
            const int px = x % 32;
            // The chords lie at rows 0 to 2, 22 to 24 and from 45 on, so they cover the places
            // where the diagonals below start again.
            const bool chord = rel < 3 || rel >= 45 || (rel >= 22 && rel < 25);
            // Spreads 24 rows over 32 columns: at row 12 the diagonal is centred on column 16 and
            // covers columns 15 to 17.
            const bool diag = std::abs(px - (rel % 24) * 32 / 24) < 2;
            uint32_t col = chord || diag ? Scale(d.steel, 0.85) : Scale(d.roof, 0.55);
            Wrap(c, x, y, Light(col, v, 0.4));
        }
    for (int y = kRoofTop.y0; y < kRoofTop.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            // One ridge takes 8 pixels, since the sine turns fully when x grows by 8; brightness
            // runs between 0.76 and 1.0. The atlas width must be a multiple of 8 for the sheeting
            // to tile.
            const double ridge = 0.88 + 0.12 * std::sin(x * anim::kPi / 4.0);
            uint32_t col = Scale(d.roof, ridge);
            if (v == Variant::Dark) col = Mix(col, 0x8A949E, 0.25);
            Wrap(c, x, y, Light(col, v, 0.3));
        }
}

// Trees: rounded crowns, lit from above, over a darker wood (or, cut out, over nothing). The
// band is stretched about as much across as up, so the crowns are painted round.
void PaintTrees(Canvas& c, Variant v, uint64_t seed, bool cutOut)
{
    for (int y = kTrees.y0; y < kTrees.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const double n = Noise(seed, x / 3.0, y / 3.0, 85);
            // When cut out, the first 14 rows start at 0, which is fully transparent, so gaps
            // remain wherever no crown lands. Below that the dark wood stays solid.
            c.Set(x, y, cutOut && y < kTrees.y0 + 14 ? 0 : Light(Mix(0x12301A, 0x244A26, n), v, 0.35));
        }
    Rng r(seed);
    // Ninety crowns with radii from 3 to 7 pixels, painted one over another. Each centre lies at
    // least a radius plus one below the band's top, so no crown is cut off flat there.
    for (int k = 0; k < 90; ++k) {
        const double cx = r.Range(0, kAtlasSize - 1) + r.Unit();
        const double rad = 3 + 4 * r.Unit();
        const double cy = kTrees.y0 + rad + 1 + r.Unit() * 10;
        const uint32_t base = Mix(0x1E4A24, 0x4E8A36, r.Unit());
        for (int y = int(cy - rad) - 1; y <= int(cy + rad) + 1; ++y)
            for (int dx = -int(rad) - 1; dx <= int(rad) + 1; ++dx) {
                // Measures from the pixel's middle to the crown's centre before any wrapping, so a
                // crown across the edge keeps its round shape when Wrap splits it.
                const double px = std::floor(cx) + dx + 0.5 - cx, py = y + 0.5 - cy;
                const double dd = std::sqrt(px * px + py * py) / rad;
                if (dd > 1 || y < kTrees.y0 || y >= kTrees.y1) continue;
                // Lighter towards the top left, darker at the rim.
                const double light = 1.15 - 0.35 * dd - 0.12 * (px + py) / rad + 0.1 * Noise(seed + 3, (cx + dx) / 1.5, y / 1.5, 171);
                // Before noise, the brightness is 1.15 at the centre, about 0.97 at the top left
                // rim and about 0.63 at the bottom right rim.
                Wrap(c, int(std::floor(cx)) + dx, y, Light(Scale(base, light), v, 0.35));
            }
    }
}

// Fills four bands in turn: outer walls, the town, the trees and the plain steel. One generator
// serves the lit windows of both walls and town, and it is drawn from at night only, so the other
// variants do not use it.
void PaintWalls(Canvas& c, const StadiumDesc& d, Variant v, uint64_t seed)
{
    Rng r(seed);
    for (int y = kWall.y0; y < kWall.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const int rel = y - kWall.y0;
            const double n = Noise(seed, x / 4.0, y / 4.0, 64) * 0.12;
            uint32_t col = Scale(d.facade, 0.9 + n);
            // Brick courses, windows in two rows, gates at the bottom.
            if (rel % 4 == 0) col = Scale(col, 0.85);
            const bool window = (rel >= 8 && rel < 16) || (rel >= 22 && rel < 30);
            if (window && x % 16 >= 4 && x % 16 < 12) col = 0x3A4654;
            if (rel >= 36 && x % 64 >= 20 && x % 64 < 44) col = 0x2A2A2E;
            uint32_t lit = Light(col, v, 0.4);
            // The chance is drawn per pixel and not per window, so about 70 percent of each
            // window's pixels glow and the rest stay dark glass.
            if (v == Variant::Night && window && x % 16 >= 4 && x % 16 < 12 && r.Chance(70)) lit = Rgb(230, 200, 120);
            Wrap(c, x, y, lit);
        }
    // The town: blocks of windows in a few facade colours.
    static const uint32_t kBlocks[] = {0x8A8E96, 0xA89A86, 0x6E7A88, 0xB8B4AC, 0x5C6470};
    for (int x0 = 0; x0 < kAtlasSize; x0 += 32) {
        // Neighbouring blocks step through the five colours, and the ground's number shifts the
        // start: ground 7 begins with colour 2.
        const uint32_t base = kBlocks[(x0 / 32 + d.number) % 5];
        for (int y = kCity.y0; y < kCity.y1; ++y)
            for (int x = x0; x < x0 + 32; ++x) {
                const int rel = y - kCity.y0;
                // Windows sit in cells 5 pixels wide and 6 tall, three rows high, and are kept off
                // the block's outer columns so that buildings stay apart.
                const bool window = rel % 6 >= 2 && rel % 6 < 5 && (x - x0) % 5 >= 1 && (x - x0) % 5 < 4 && x - x0 > 1 && x - x0 < 30;
                uint32_t col = window ? 0x40505E : base;
                if (x - x0 < 1) col = Scale(base, 0.7);
                uint32_t lit = Light(col, v, 0.35);
                if (v == Variant::Night && window && r.Chance(45)) lit = Rgb(235, 205, 130);
                Wrap(c, x, y, lit);
            }
    }
    // From BuildStadiumTextureB this seed comes to number * 1000 + 34, the same one that
    // PaintTrainingCutOuts uses. The cut-out version therefore puts its crowns in the same places;
    // change both together.
    PaintTrees(c, v, seed + 5, false);
    // The comparison counts as 1 or 0: the first four rows have full brightness as a highlight,
    // the rest 0.85.
    for (int y = kSteel.y0; y < kSteel.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) Wrap(c, x, y, Light(Scale(d.steel, 0.85 + 0.15 * ((y - kSteel.y0) < 4)), v, 0.5));
}

void PaintCells(Canvas& c, const StadiumDesc& d, Variant v)
{
    // Floodlight: a frame of lamps, blazing at night.
    for (int y = kLamp.y0; y < kLamp.y1; ++y)
        for (int x = kLamp.x0; x < kLamp.x1; ++x) {
            const int rx = x - kLamp.x0, ry = y - kLamp.y0;
            // Lamps are 6 by 6 pixels in cells of 8, and the outer two pixels of the panel stay
            // frame.
            const bool lamp = rx % 8 >= 1 && rx % 8 < 7 && ry % 8 >= 1 && ry % 8 < 7 && rx > 1 && rx < 62 && ry > 1 && ry < 38;
            // The lamps skip Light and have their own colour for each variant, or the night factor
            // would darken the very thing that shines.
            uint32_t col = lamp ? (v == Variant::Night ? Rgb(255, 252, 236) : Rgb(212, 216, 214)) : Light(0x30343A, v);
            if (lamp && v == Variant::Dark) col = Rgb(236, 236, 226);
            c.Set(x, y, col);
        }
    // Scoreboard: a dark screen in a frame of the ground's colour with the clock; the line of
    // words and score above the clock stays dark here, for the scene writes it in the game's
    // language (the scoreboard sheet).
    c.FillRect(kScoreboard.x0, kScoreboard.y0, kScoreboard.x1 - kScoreboard.x0, kScoreboard.y1 - kScoreboard.y0, Light(d.seats, v, 0.7));
    c.FillRect(kScoreboard.x0 + 3, kScoreboard.y0 + 3, 122, 34, kBoardScreen);
    c.Text(DejaVuFont("DejaVuSansMono-Bold.ttf"), 13, kScoreboard.x0 + 64, kScoreboard.y0 + 33, "00:00", Rgb(240, 240, 240), true);
    // Dugout: a perspex shelter over a row of seats.
    for (int y = kDugout.y0; y < kDugout.y1; ++y)
        for (int x = kDugout.x0; x < kDugout.x1; ++x) {
            const int ry = y - kDugout.y0;
            // The first six rows are the steel roof and those from 27 on the seats; between them
            // the perspex gets paler downwards.
            uint32_t col = ry < 6 ? d.steel : (ry > 26 ? Scale(d.seats, 0.8) : Mix(0x3C4650, 0x6A7A88, ry / 40.0));
            c.Set(x, y, Light(col, v, 0.6));
        }
}

// ---- the training ground's cut-outs ----

// A fence of wire mesh on posts (alpha between the wires) in the terrace band, and tree crowns
// with see-through gaps in the trees band.
void PaintTrainingCutOuts(Canvas& a, Canvas& b, const StadiumDesc& d, Variant v)
{
    for (int y = kTerrace.y0; y < kTerrace.y1; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const int rel = y - kTerrace.y0;
            const bool post = x % 64 < 3;
            // Two sets of diagonals, six pixels apart, cross into diamonds; the top two rows are a
            // solid rail.
            const bool wire = (x + rel) % 6 == 0 || (x - rel + 64) % 6 == 0 || rel < 2;
            uint32_t col = post ? Light(0x4A5A4E, v) : wire ? Light(0x9AA4A0, v) : 0;
            // Set replaces the pixel, alpha included, and so wipes out what PaintTerrace left in
            // this band. The cut-outs must be painted after it.
            a.Set(x, y, col);
        }
    PaintTrees(b, v, uint64_t(d.number) * 1000 + 34, true);
}

}  // namespace

std::vector<uint8_t> BuildStadiumTextureA(const StadiumDesc& d, Variant v)
{
    Canvas c(kAtlasSize, kAtlasSize, 0xFF808080);
    // The variant is not part of the seed, so the pictures of one ground differ in light and not
    // in detail.
    const uint64_t seed = uint64_t(d.number) * 1000 + 11;
    PaintSeats(c, d, kSeatsLower, v, seed, d.crowd);
    PaintSeats(c, d, kSeatsUpper, v, seed + 1, std::max(0, d.crowd - 10));
    PaintTerrace(c, d, v, seed + 2);
    PaintTierFront(c, d, v);
    PaintBoxes(c, d, v);
    PaintApron(c, d, v);
    if (d.special == Special::Training) {
        // PaintTrainingCutOuts paints into both atlases at once. The trees belong to texture B, so
        // here they go to a canvas that is thrown away; BuildStadiumTextureB does the same with
        // the fence.
        Canvas b(kAtlasSize, kAtlasSize, 0);
        PaintTrainingCutOuts(c, b, d, v);
        // The mesh needs alpha, which the 565 format does not have.
        return File4444(c, true);
    }
    return File565(c, true);
}

std::vector<uint8_t> BuildStadiumTextureB(const StadiumDesc& d, Variant v)
{
    Canvas c(kAtlasSize, kAtlasSize, 0xFF808080);
    PaintRoofs(c, d, v);
    PaintWalls(c, d, v, uint64_t(d.number) * 1000 + 29);
    PaintCells(c, d, v);
    if (d.special == Special::Training) {
        Canvas a(kAtlasSize, kAtlasSize, 0);
        PaintTrainingCutOuts(a, c, d, v);
        return File4444(c, true);
    }
    return File565(c, true);
}

// ---- the scoreboard's words ----

bool BuildScoreboardSheet(const std::string (&words)[StadiumScoreboard::kLanguages][2], std::vector<uint8_t>& out,
                          std::string* error)
{
    using namespace StadiumScoreboard;
    const std::string font = DejaVuFont("DejaVuSansMono-Bold.ttf");
    // The score in the middle at the board's own size; each word centred in the room on its side.
    constexpr int kSize = 14, kSmallest = 9, kBaseline = 15, kGap = 3;
    const int scoreWidth = Canvas::MeasureText(font, kSize, "0-0");
    // The room for a word on each side of the score, less the gap. Words are centred over room and
    // gap together, so the widest word allowed still keeps half of kGap, 1.5 pixels, at either
    // end.
    const int side = (kLineW - scoreWidth) / 2 - kGap;
    Canvas c(kSheetW, kSheetH, 0xFF000000);
    for (int language = 0; language < kLanguages; ++language) {
        // The two words of a language share the largest size at which both fit.
        int size = kSize;
        while (size >= kSmallest && (Canvas::MeasureText(font, size, words[language][0]) > side ||
                                     Canvas::MeasureText(font, size, words[language][1]) > side))
            --size;
        // Reached when the words are too wide even at size 9. The function returns before out is
        // touched, so the caller keeps its old contents.
        if (size < kSmallest) {
            if (error)
                *error = "\"" + words[language][0] + "\" or \"" + words[language][1] + "\" is too wide for the board";
            return false;
        }
        // Each language gets two lines with the same words and sizes; only the colour of the
        // lettering differs between day and night.
        for (bool night : {false, true}) {
            const int top = LineTop(language, night);
            const uint32_t glow = night ? Rgb(255, 214, 90) : Rgb(236, 190, 70);
            c.FillRect(0, top, kLineW, kLineH, kBoardScreen);
            c.Text(font, kSize, kLineW / 2.0, top + kBaseline, "0-0", glow, true);
            c.Text(font, size, (kGap + side) / 2.0, top + kBaseline, words[language][0], glow, true);
            c.Text(font, size, kLineW - (kGap + side) / 2.0, top + kBaseline, words[language][1], glow, true);
        }
    }
    out = File565(c, false);
    return true;
}

// ---- grass ----

std::vector<uint8_t> BuildGrassSheet(const StadiumDesc& d, int weather)
{
    Canvas c(256, 128, 0xFF000000);
    uint32_t base = d.grass;
    if (weather == 1) base = Scale(Mix(base, 0x1E6A34, 0.2), 0.86);
    const double contrast = weather == 1 ? 0.1 : 0.085;
    const uint32_t light = Scale(base, 1 + contrast), dark = Scale(base, 1 - contrast);
    const uint64_t seed = uint64_t(d.number) * 97 + uint64_t(weather) * 13 + 5;
    for (int pic = 0; pic < 8; ++pic) {
        // Eight pictures of 64 by 64 in two rows of four: picture 5 starts at (64, 64).
        const int px = (pic & 3) * 64, py = (pic >> 2) * 64;
        const bool margin = pic >= 3 && pic <= 6;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Stripe shade: the picture's own (0 light, 1 dark) or halves or checks.
                bool isDark = pic == 1 || pic == 7;
                // Pitch pictures with grassStripes 2 are split into a light left and a dark right
                // half, and with 0 into four checks. For other values the picture's own shade
                // stands. Margins take neither shade.
                if (d.grassStripes == 2 && !margin) isDark = x >= 32;
                if (d.grassStripes == 0 && !margin) isDark = (x >= 32) != (y >= 32);
                uint32_t col = margin ? Scale(base, 0.94) : (isDark ? dark : light);
                // The same fine mottle in every picture, seamless across tile edges.
                const double n = Noise(seed, x / 4.0, y / 4.0, 16) * 0.6 + Noise(seed + 9, x / 2.0, y / 2.0, 32) * 0.4;
                col = Scale(col, 0.95 + 0.1 * n);
                // Fine blades.
                if (((x * 7 + y * 13 + pic) % 17) == 0) col = Scale(col, 1.05);
                // Goal-mouth wear: at the bottom left of 2 and the bottom right of 7.
                if (pic == 2 || pic == 7) {
                    // Picture 7 mirrors picture 2, so both measure from their worn corner. Wear is
                    // strongest there and fades to nothing about 50 pixels along the bottom and 43
                    // pixels up.
                    const double wx = pic == 2 ? (x + 0.5) / 64.0 : (64 - x - 0.5) / 64.0;
                    const double wy = (64 - y - 0.5) / 64.0;
                    const double wear = std::max(0.0, 1 - std::sqrt(wx * wx * 1.6 + wy * wy * 2.2)) * (0.7 + 0.6 * n);
                    // The cap of 0.75 leaves at least a quarter of the grass colour even in the
                    // corner.
                    col = Mix(col, weather == 1 ? 0x5A4A32 : 0x8A7A52, std::min(0.75, wear * 1.3));
                }
                // Margins: a worn path by the line (3), mown differently (4 corner, 6).
                if (pic == 3) col = Mix(col, 0x7A8A4A, 0.12 + 0.1 * Noise(seed + 1, x / 8.0, y / 8.0, 8));
                if (pic == 4) col = Scale(col, 0.97 + 0.05 * ((x / 16 + y / 16) % 2));
                if (pic == 6) col = Scale(col, 1.03);
                if (weather == 2) {
                    // A dusting of snow, thicker off the pitch, in soft drifts that match at the
                    // tiles' edges.
                    const double s = Noise(seed + 7, x / 16.0, y / 16.0, 4) * 0.7 + Noise(seed + 8, x / 4.0, y / 4.0, 16) * 0.3;
                    // Snow covers 20 to 50 percent on the pitch, so the stripes still show
                    // through, and 62 to 87 percent on the margins.
                    const double cover = margin ? 0.62 + 0.25 * s : 0.2 + 0.3 * s;
                    col = Mix(col, 0xF2F4F8, cover);
                }
                c.Set(px + x, py + y, Opaque(col));
            }
    }
    return File565(c, true);
}

// ---- sky ----

std::vector<uint8_t> BuildSkyTexture(Variant v)
{
    Canvas c(256, 128, 0xFF000000);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            // Elevation: 90 degrees at the top, 0 at row 115, below the horizon after.
            const double t = std::min(1.0, y / 115.0);
            // Two layers of noise, broad shapes plus finer edges, with weights that add up to 1.
            // The cells are wider than tall, which stretches the clouds sideways.
            const double cloud = Noise(v == Variant::Day ? 3 : 4, x / 16.0, y / 7.0, 16) * 0.65 +
                                 Noise(v == Variant::Day ? 13 : 14, x / 6.0, y / 3.0, 43) * 0.35;
            uint32_t col;
            if (v == Variant::Day) {
                col = Mix(Rgb(52, 104, 186), Rgb(176, 206, 232), t * t);
                // Only noise above 0.56 becomes cloud, and it grows denser towards the horizon: a
                // value of 0.7 covers 49 percent there but about 20 percent at the top.
                if (cloud > 0.56) col = Mix(col, Rgb(246, 248, 250), std::min(0.85, (cloud - 0.56) * 3.5) * (0.4 + 0.6 * t));
            } else if (v == Variant::Dark) {
                col = Mix(Rgb(92, 98, 108), Rgb(150, 156, 164), t);
                col = Mix(col, Rgb(70, 74, 82), std::max(0.0, cloud - 0.4) * 1.2);
            } else {
                // The cube holds the glow near the horizon: halfway down only an eighth of the
                // lighter colour is mixed in.
                col = Mix(Rgb(6, 8, 20), Rgb(40, 46, 74), t * t * t);
                // Each pixel has its own seed, as y stays below 131, so a star depends on its
                // position alone. About one pixel in a hundred is a star, above row 92 only.
                Rng r(uint64_t(x) * 131 + uint64_t(y));
                if (t < 0.8 && r.Chance(1)) col = Rgb(210, 214, 230);
            }
            if (y > 115) col = Scale(col, 0.85);
            c.Set(x, y, col);
        }
    return File565(c, true);
}

// ---- adverts ----

const std::vector<const char*>& AdvertBrands()
{
    // The order matters: BuildAdvertSheet gives each sheet the next eight names, so moving one
    // changes which sheet it appears on.
    static const std::vector<const char*> kBrands = {
        "ZEPPLIX", "KORVANA", "LUMETRA", "TRAXIO", "OBRELLI", "VANTISK", "GOALVEX", "QUIBBA",
        "SOLVENO", "MARUKO", "FENDRIX", "BELLAPO", "NOVALTE", "TIZZARO", "GRAVEL & CO", "ORBILUX",
        "CRANDO", "VELTRAM", "PUNZO", "HEXWELL", "DALMORI", "YUNTEX", "ROZZANO", "KIBBLER",
    };
    return kBrands;
}

std::vector<uint8_t> BuildAdvertSheet(int sheet)
{
    // Background and lettering of each board in turn.
    static const uint32_t kStyles[][2] = {
        {0x1C3F9A, 0xFFFFFF}, {0xF2C230, 0x14213D}, {0xD9413A, 0xFFFFFF}, {0x101010, 0x7FE07A}, {0xF4F4F0, 0xC8102E},
        {0x1FB5A3, 0xFFFFFF}, {0x5A1A8A, 0xF2C230}, {0xF07A1A, 0x101010},
    };
    Canvas c(512, 64, 0xFFFFFFFF);
    const std::vector<const char*>& brands = AdvertBrands();
    const std::string font = DejaVuFont("DejaVuSans-Bold.ttf");
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 4; ++k) {
            const int i = sheet * 8 + half * 4 + k;
            // Steps of 3 through 8 styles meet each style once, so the eight boards of a sheet all
            // look different. Adding the sheet number shifts the order from one sheet to the next.
            const uint32_t* st = kStyles[(i * 3 + sheet) % 8];
            const int x0 = k * 128, y0 = half * 32;
            c.FillRect(x0, y0, 128, 32, Opaque(st[0]));
            // A simple mark before the name: a ring, a bar or a diamond.
            const uint32_t ink = Opaque(st[1]);
            switch (i % 3) {
            case 0: c.StrokeEllipse(x0 + 13, y0 + 16, 7, 7, 3, ink); break;
            case 1: c.FillRect(x0 + 7, y0 + 9, 12, 14, ink); break;
            default: c.FillPolygon({x0 + 13.0, y0 + 7.0, x0 + 21.0, y0 + 16.0, x0 + 13.0, y0 + 25.0, x0 + 5.0, y0 + 16.0}, ink); break;
            }
            // With 24 names, sheet 3 starts again at the first. The sheet number must not be
            // negative.
            const char* brand = brands[size_t(i) % brands.size()];
            // Shrinks the name until it is at most 98 pixels wide, stopping at size 9. Centred on
            // column 74 it then covers columns 25 to 123, clear of the mark, which ends at 21.
            int size = 17;
            while (size > 9 && Canvas::MeasureText(font, size, brand) > 98) --size;
            // The baseline lies about a third of the letter size below the board's middle, which
            // centres capitals: size 17 gives row 22 of 32.
            c.Text(font, size, x0 + 74, y0 + 16 + size * 36 / 100, brand, ink, true);
            // A thin frame between boards.
            c.FillRect(x0, y0, 1, 32, 0xFF202020);
        }
    return File565(c, false);
}

std::vector<uint8_t> BuildSnowTexture()
{
    Canvas c(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = (x + 0.5 - 16) / 16, dy = (y + 0.5 - 16) / 16;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Solid out to about 0.18 of the radius, then fading to nothing at about 0.89, before
            // the border, so the square's edge does not show.
            const double a = std::clamp(1.25 - r * 1.4, 0.0, 1.0);
            // Transparent pixels keep the snow colour too, so texture filtering does not blend a
            // dark rim into the flake.
            c.Set(x, y, uint32_t(std::lround(a * 255)) << 24 | 0xF6F8FF);
        }
    return File4444(c, false);
}

std::vector<uint8_t> BuildCageTexture()
{
    Canvas c(32, 32, 0xFFF4F4F2);
    // Brightness follows half a sine across the width, about 0.9 at the sides and 1.0 in the
    // middle, so the surface looks rounded.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) c.Set(x, y, Scale(0xF6F6F4, 0.9 + 0.1 * std::sin((x + 0.5) * anim::kPi / 32)));
    return File565(c, false);
}

std::vector<uint8_t> BuildFlagBanner(bool away)
{
    Canvas c(64, 32, 0xFFF0F0EC);
    // Plain cloth with a hem; stored bottom row first like the flag sheets painted over it.
    c.FillRect(0, 0, 64, 2, away ? 0xFF4A5A7A : 0xFF7A4A4A);
    c.FillRect(0, 30, 64, 2, away ? 0xFF4A5A7A : 0xFF7A4A4A);
    // Builds the file here because File565 passes true for the row order, and this cloth needs
    // false.
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = 64;
    h.height = 32;
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, c.To565(), false, out);
    return out;
}

}  // namespace stadiumgen
