/*
 * Paints one sheet of small ground pictures and packs it as an RGB565 texture.
 * BuildStadiumIconSheet walks the sheet's entries, picks a description for each and hands it with
 * its cell's corner to an IconPainter, which draws on the one shared canvas. The painter works
 * from back to front, so the order of its calls decides what hides what. Scenery and crowd come
 * from a hash rather than a random generator, so the same descriptions give the same pixels. The
 * last entry is a greyed ground under a question mark.
 */
#include "content/stadium/StadiumIcons.h"

#include "content/gfx/Canvas.h"
#include "engine/GtxFile.h"
#include "engine/StadiumIconSheet.h"

#include <algorithm>
#include <cmath>

namespace stadiumgen {

namespace {

using namespace StadiumIconSheet;

uint32_t Argb(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// A colour scaled towards black (f < 1) or white (f > 1).
uint32_t Shade(uint32_t argb, double f)
{
    // Scales one channel in place and rounds it; the alpha byte is carried over unchanged. With v
    // = 200, f = 0.8 gives 160, and f = 1.35 gives 200 + 55 * 0.35 = 219. The clamp keeps a factor
    // above 2 or below 0 from spilling into the neighbouring channel.
    auto ch = [&](int s) {
        const double v = double((argb >> s) & 0xFF);
        const double o = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return uint32_t(std::clamp(int(o + 0.5), 0, 255)) << s;
    };
    return (argb & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

// A fixed speckle: the same cell always gets the same crowd.
uint32_t Hash(int x, int y, int seed)
{
    // The casts make the products wrap as unsigned numbers, where large signed ones would
    // overflow.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

// One icon, painted with its top left at (ox, oy). Coordinates below are within the icon.
class IconPainter {
public:
    // Keeps references to the canvas and the description, so both must outlive the painter.
    IconPainter(Canvas& c, int ox, int oy, const StadiumDesc& d, bool grey)
        : m_c(c), m_ox(ox), m_oy(oy), m_d(d), m_grey(grey) {}

    // Each layer covers part of the one before: banks and track must precede the pitch that is
    // laid on them, and the near stand follows the far parts of the ground. The glass dome goes
    // over the finished scene, and the frame comes last so that nothing covers the icon's border.
    void Paint()
    {
        Sky();
        DrawOutside();
        if (m_d.special == Special::Banks) Banks();
        if (m_d.special == Special::Track) Track();
        Pitch();
        if (m_d.stand[kNorth].kind != StandKind::None) FarStand(m_d.stand[kNorth]);
        for (int side : {kWest, kEast})
            if (m_d.stand[side].kind != StandKind::None) SideStand(m_d.stand[side], side == kWest ? -1 : 1);
        if (m_d.cornersFilled) Corners();
        DrawLights();
        if (m_d.stand[kSouth].kind != StandKind::None) NearStand(m_d.stand[kSouth]);
        if (m_d.special == Special::Dome) Dome();
        Frame();
    }

private:
    // The pitch as the main camera sees it from above the near touch line: far edge y 38 (x 34..86),
    // near edge y 70 (x 14..106).
    static constexpr double kFarY = 38, kNearY = 70, kFarL = 34, kFarR = 86, kNearL = 14, kNearR = 106;

    // Description and fixed colours pass through here before any Shade, so a grey icon stays grey:
    // Shade treats three equal channels alike. The weights add up to 100, which leaves white at
    // 255; the track's 0xB25A3C becomes (178 * 30 + 90 * 59 + 60 * 11) / 100 = 113.
    uint32_t C(uint32_t rgb) const
    {
        uint32_t c = Argb(rgb);
        if (!m_grey) return c;
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        const int l = (r * 30 + g * 59 + b * 11) / 100;
        return 0xFF000000u | uint32_t(l) << 16 | uint32_t(l) << 8 | uint32_t(l);
    }
    // The side lines are straight between the far and near edges: at y 54, halfway, the pitch runs
    // from x 24 to x 96.
    double LeftAt(double y) const { return kFarL + (kNearL - kFarL) * (y - kFarY) / (kNearY - kFarY); }
    double RightAt(double y) const { return kFarR + (kNearR - kFarR) * (y - kFarY) / (kNearY - kFarY); }

    // The points are x, y pairs, so the list must have an even length. It is taken by value
    // because the shift to canvas coordinates must not reach the caller's copy, which Seats still
    // needs in icon coordinates.
    void Poly(std::vector<double> xy, uint32_t colour)
    {
        for (size_t i = 0; i < xy.size(); i += 2) {
            xy[i] += m_ox;
            xy[i + 1] += m_oy;
        }
        m_c.FillPolygon(xy, colour);
    }
    // Cuts the rectangle to the icon so that callers may overshoot; one left empty by the cut
    // draws nothing. The last city block can start at x 113 and, 9 wide, asks for columns up to
    // 121.
    void Rect(int x, int y, int w, int h, uint32_t colour)
    {
        const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, kIconW), y1 = std::min(y + h, kIconH);
        if (x1 > x0 && y1 > y0) m_c.FillRect(m_ox + x0, m_oy + y0, x1 - x0, y1 - y0, colour);
    }
    void Dot(int x, int y, uint32_t colour)
    {
        if (x >= 0 && x < kIconW && y >= 0 && y < kIconH) m_c.Blend(m_ox + x, m_oy + y, colour);
    }
    void LineAt(double x0, double y0, double x1, double y1, double w, uint32_t colour)
    {
        m_c.Line(m_ox + x0, m_oy + y0, m_ox + x1, m_oy + y1, w, colour);
    }

    void Sky()
    {
        // Under a dome one dark gradient fills the whole icon; otherwise the gradient ends at y 30
        // and a flat haze goes on below.
        if (m_d.special == Special::Dome) {
            m_c.Gradient(m_ox, m_oy, kIconW, kIconH, C(0x2A3A52), C(0x52647E));
            return;
        }
        m_c.Gradient(m_ox, m_oy, kIconW, 30, C(0x6FA8DC), C(0xCFE4F4));
        Rect(0, 30, kIconW, kIconH - 30, C(0xBFD6E8));
    }

    void DrawOutside()
    {
        const uint32_t facade = C(m_d.facade);
        switch (m_d.outside) {
        case Outside::City:
            for (int i = 0; i < 12; ++i) {
                // The ground's number is the seed, so each block's jitter and height stay the same
                // from run to run. Heights are 8 to 21, and adding 4 to the height puts every
                // block's foot at y 30 whatever its top.
                const int x = i * 10 + int(Hash(i, 1, m_d.number) % 4);
                const int h = 8 + int(Hash(i, 2, m_d.number) % 14);
                Rect(x, 26 - h, 9, h + 4, Shade(facade, 0.8 + 0.1 * double(i % 3)));
                for (int wy = 26 - h + 2; wy < 26; wy += 3)
                    for (int wx = x + 2; wx < x + 8; wx += 3) Dot(wx, wy, Shade(facade, 1.35));
            }
            break;
        case Outside::Trees:
            for (int i = 0; i < 16; ++i) {
                const double x = i * 8 + double(Hash(i, 3, m_d.number) % 5);
                const double r = 5 + double(Hash(i, 4, m_d.number) % 4);
                // Raising the centre by 0.4 of the radius keeps the feet nearly level: radius 5
                // ends at y 27 and radius 8 at 28.8, so larger trees mostly grow upwards.
                m_c.FillEllipse(m_ox + x, m_oy + 24 - r * 0.4, r, r, C(i % 2 ? 0x2F6B2C : 0x3D7F36));
            }
            break;
        case Outside::Hills:
            m_c.FillEllipse(m_ox + 30, m_oy + 30, 46, 16, C(0x6E9A62));
            m_c.FillEllipse(m_ox + 92, m_oy + 30, 40, 12, C(0x5E8A56));
            break;
        case Outside::None:
            break;
        }
    }

    void Banks()
    {
        // Grass banks round the pitch, with a strip of water behind the far bank.
        Rect(0, 22, kIconW, 8, C(0x4A86C8));
        Poly({0, 30, 120, 30, 120, 80, 0, 80}, C(0x5E9A4E));
        for (int y = 32; y < 80; y += 4) LineAt(0, y, 120, y, 0.6, Shade(C(0x5E9A4E), 0.88));
    }

    void Track()
    {
        const uint32_t track = C(0xB25A3C);
        // The pitch painted afterwards covers the middle and leaves a ring, wider on the near side
        // as the view demands.
        Poly({kFarL - 8, kFarY - 5, kFarR + 8, kFarY - 5, kNearR + 11, kNearY + 5, kNearL - 11, kNearY + 5}, track);
        for (int k = 1; k < 4; ++k) {
            // Lane lines step 2, 4 and 6 pixels out at the far end and 1.4 times as much at the
            // near end, inside the track's margins of 8 and 11.
            const double e = 2.0 * k;
            LineAt(kFarL - e, kFarY - e * 0.6, kNearL - e * 1.4, kNearY + e * 0.6, 0.5, Shade(track, 1.3));
            LineAt(kFarR + e, kFarY - e * 0.6, kNearR + e * 1.4, kNearY + e * 0.6, 0.5, Shade(track, 1.3));
        }
    }

    void Pitch()
    {
        const uint32_t grass = C(m_d.grass), dark = Shade(grass, 0.84);
        // Mown bands converge on the far side; checks add bands across.
        const int bands = m_d.grassStripes == 2 ? 14 : 10;
        // Goes pixel by pixel, testing centres against the slanted side lines. Ten bands are about
        // 5.3 pixels wide on row 38 and 9.1 on row 69, which makes them converge.
        for (int y = int(kFarY); y < int(kNearY); ++y)
            for (int x = 0; x < kIconW; ++x) {
                const double l = LeftAt(y + 0.5), r = RightAt(y + 0.5);
                if (x + 0.5 < l || x + 0.5 > r) continue;
                // At x 60, y 54 with ten bands, u is 5 and v is 3: the checks (grassStripes 0) add
                // them to 8 and paint light, while plain stripes look at u alone and paint dark.
                const int u = int((x + 0.5 - l) / (r - l) * bands);
                const int v = int((y - kFarY) / (kNearY - kFarY) * 6);
                const bool odd = m_d.grassStripes == 0 ? ((u + v) & 1) : (u & 1);
                Rect(x, y, 1, 1, odd ? dark : grass);
            }
        const uint32_t line = C(0xF4F4F0);
        // The lines lie 2 pixels inside the grass. Both ends use LeftAt and RightAt on the same
        // rows, so the four lines meet at their corners.
        const double in = 2;
        LineAt(LeftAt(kFarY + in) + in, kFarY + in, RightAt(kFarY + in) - in, kFarY + in, 0.8, line);
        LineAt(LeftAt(kNearY - in) + in, kNearY - in, RightAt(kNearY - in) - in, kNearY - in, 0.8, line);
        LineAt(LeftAt(kFarY + in) + in, kFarY + in, LeftAt(kNearY - in) + in, kNearY - in, 0.8, line);
        LineAt(RightAt(kFarY + in) - in, kFarY + in, RightAt(kNearY - in) - in, kNearY - in, 0.8, line);
        LineAt(60, kFarY + in, 60, kNearY - in, 0.8, line);
        // Centred midway between the far and near edges, and flatter than wide because the pitch
        // is seen at a slant.
        m_c.StrokeEllipse(m_ox + 60, m_oy + 54, 9, 5, 0.8, line);
    }

    // Seats with the crowd in them, rows of the second colour between.
    void Seats(const std::vector<double>& poly, double top, double bottom, const StandDesc& s, int seed)
    {
        const uint32_t seat = C(m_d.seats), stripe = C(m_d.seats2);
        if (s.kind == StandKind::Building) {
            Poly(poly, Shade(C(m_d.facade), 1.0));
            for (int y = int(top) + 2; y < int(bottom) - 1; y += 3)
                for (int x = 0; x < kIconW; x += 4) Dot(x, y, Shade(C(m_d.facade), 1.4));
            return;
        }
        const uint32_t base = s.kind == StandKind::Terrace ? C(m_d.concrete) : seat;
        Poly(poly, base);
        // Rows: every third row the seats' second colour (or a step's shadow on a terrace).
        std::vector<double> clip = poly;
        // The mask holds the stand's shape in icon coordinates, without the cell's offset. Pixels
        // whose mask alpha is below 160 keep the plain base colour, so rows and crowd don't
        // roughen the slanted edges.
        Canvas mask(kIconW, kIconH, 0);
        mask.FillPolygon(clip, 0xFFFFFFFF);
        // Two tiers: a concrete band between them.
        const int band = s.tiers == 2 ? int((top + bottom) / 2) : -100;
        for (int y = int(top); y <= int(bottom); ++y)
            for (int x = 0; x < kIconW; ++x) {
                // The range test on y must come first, since top and bottom may lie outside the
                // mask.
                if (y < 0 || y >= kIconH || (mask.Get(x, y) >> 24) < 160) continue;
                // Counted from the stand's own top, so rows 2, 5, 8 and so on are stripes. The
                // tier band wins over a stripe, and a stripe over the crowd.
                const bool row = (y - int(top)) % 3 == 2;
                if (y == band || y == band + 1) Rect(x, y, 1, 1, C(m_d.concrete));
                else if (row) Rect(x, y, 1, 1, s.kind == StandKind::Terrace ? Shade(base, 0.75) : stripe);
                else if (int(Hash(x, y, seed) % 100) < m_d.crowd * 3 / 4) {
                    static const uint32_t kShirts[5] = {0xFFE8E0D0, 0xFF30302C, 0xFFC83C30, 0xFF3C5CA8, 0xFFE8C040};
                    // The shirt colours don't pass through C, so a grey icon needs its own darker
                    // shade of the base here.
                    Rect(x, y, 1, 1, m_grey ? Shade(base, 0.7) : Shade(kShirts[Hash(x, y, seed + 1) % 5], 0.9));
                }
            }
    }

    // Turns the description's height into pixels: 0 gives 4, 2800 about 15 and 4600 gives 22.
    // Every stand, the corners and the roof lamps start from this value, so a change here moves
    // them together.
    double StandHeight(const StandDesc& s) const { return 4 + s.height / 4600.0 * 18; }

    // The edge is the stand's back line as x0, y0, x1, y1. The roof rises above it by the
    // thickness, 1.7 times that for a full roof, and hangs one pixel below, where the shadow line
    // is drawn.
    void DrawRoof(const std::vector<double>& edge, double thick, Roof roof)
    {
        if (roof == Roof::None) return;
        const uint32_t colour = C(m_d.roof);
        const double t = roof == Roof::Full ? thick * 1.7 : thick;
        Poly({edge[0], edge[1] - t, edge[2], edge[3] - t, edge[2], edge[3] + 1, edge[0], edge[1] + 1}, colour);
        LineAt(edge[0], edge[1] + 1, edge[2], edge[3] + 1, 0.6, Shade(colour, 0.6));
    }

    void FarStand(const StandDesc& s)
    {
        // The front is fixed at y 35 and the back rises from it, widening by half the height at
        // each end. A height of 15 puts the back at y 20, from x 22.5 to 97.5.
        const double h = StandHeight(s), front = kFarY - 3, back = front - h, spread = h * 0.5;
        const double l = kFarL - 4, r = kFarR + 4;
        Poly({l - 2, front, r + 2, front, r + 2, front + 2, l - 2, front + 2}, C(m_d.concrete));
        Seats({l, front, r, front, r + spread, back, l - spread, back}, back, front, s, 11);
        DrawRoof({l - spread - 1, back, r + spread + 1, back}, 3, s.roof);
        // A step of a quarter of the width gives five posts, at x 30, 45, 60, 75 and 90.
        if (s.roof == Roof::Full)
            for (double x = l; x <= r; x += (r - l) / 4) LineAt(x, back, x, front, 0.7, C(m_d.steel));
        if (m_d.scoreboardSide == kNorth) Rect(54, int(back) - 6, 12, 5, C(0x1A1A1E));
    }

    // dir is -1 for the west side and 1 for the east; it mirrors the outward offset and, in the
    // seed, gives each side its own crowd.
    void SideStand(const StandDesc& s, int dir)
    {
        const double h = StandHeight(s) * 0.8;
        const double x0 = dir < 0 ? kFarL - 5 : kFarR + 5, x1 = dir < 0 ? kNearL - 7 : kNearR + 7;
        const double y0 = kFarY - 1, y1 = kNearY + 2;
        // The back edge is the front edge moved outwards and up. The far end takes 0.7 of that
        // move, so the stand shrinks with distance; the roof strip below uses the same factor to
        // stay on the back edge.
        const double ox = dir * h, oy = -h * 0.45;
        Seats({x0, y0, x1, y1, x1 + ox, y1 + oy, x0 + ox * 0.7, y0 + oy * 0.7}, y0 + oy * 0.7, y1, s, 23 + dir);
        if (s.roof != Roof::None) {
            const uint32_t colour = C(m_d.roof);
            const double t = s.roof == Roof::Full ? 5 : 3;
            Poly({x0 + ox * 0.7, y0 + oy * 0.7, x1 + ox, y1 + oy, x1 + ox - dir * t, y1 + oy, x0 + ox * 0.7 - dir * t * 0.7,
                  y0 + oy * 0.7},
                 colour);
        }
        if (m_d.scoreboardSide == (dir < 0 ? kWest : kEast)) Rect(int(x0 + ox * 0.7) - 4, int(y0 + oy * 0.7) - 6, 9, 5, C(0x1A1A1E));
    }

    // Bridges the gap between the far stand's ends and the side stands. Its outer top point
    // repeats FarStand's back corner, half the height out and the full height up, so the two
    // formulas must change together. The darker shade sets the corner off from its neighbours.
    void Corners()
    {
        const uint32_t seat = C(m_d.seats);
        const double h = StandHeight(m_d.stand[kNorth]);
        Poly({kFarL - 4, kFarY - 3, kFarL - 5, kFarY - 1, kFarL - 5 - h * 0.6, kFarY - 1 - h * 0.35, kFarL - 4 - h * 0.5, kFarY - 3 - h},
             Shade(seat, 0.8));
        Poly({kFarR + 4, kFarY - 3, kFarR + 5, kFarY - 1, kFarR + 5 + h * 0.6, kFarY - 1 - h * 0.35, kFarR + 4 + h * 0.5, kFarY - 3 - h},
             Shade(seat, 0.8));
    }

    void DrawLights()
    {
        const uint32_t lamp = C(0xFFF4B0);
        if (m_d.lights == Lights::Towers) {
            // Each row is x, foot y and head y. The near pair is taller, 56 pixels against 30, to
            // suit the view.
            const double at[4][3] = {{16, 34, 4}, {104, 34, 4}, {4, 66, 10}, {116, 66, 10}};
            for (const auto& t : at) {
                LineAt(t[0], t[1], t[0], t[2] + 2, 1.0, C(m_d.steel));
                Rect(int(t[0]) - 3, int(t[2]), 7, 3, lamp);
                Rect(int(t[0]) - 3, int(t[2]) + 3, 7, 1, C(0x3A3A3A));
            }
        } else if (m_d.lights == Lights::Roof && m_d.stand[kNorth].kind != StandKind::None) {
            // Repeats FarStand's back line plus one pixel, which puts the lamps on the roof's
            // lower edge; without a north stand there is nothing to hang them on.
            const double h = StandHeight(m_d.stand[kNorth]), back = kFarY - 3 - h + 1;
            for (int x = 26; x <= 94; x += 6) Dot(x, int(back), lamp);
        }
    }

    // Only a low strip is shown, so that the stand doesn't hide the pitch: at least 5 pixels, and
    // 0.35 of the stand's height once that is more. A height of 2000 starts at y 75 and 4600 at
    // about 72, both below the near touch line at 70.
    void NearStand(const StandDesc& s)
    {
        // Seen from behind and above: the back rows and, over them, the roof's edge.
        const double top = 80 - std::max(5.0, StandHeight(s) * 0.35);
        if (s.kind == StandKind::Building) {
            Poly({0, top, 120, top, 120, 80, 0, 80}, C(m_d.facade));
            for (int x = 4; x < 120; x += 8) Rect(x, int(top) + 2, 4, 2, Shade(C(m_d.facade), 1.4));
            return;
        }
        Seats({0, top + 2, 120, top + 2, 120, 80, 0, 80}, top + 2, 80, s, 31);
        if (s.roof != Roof::None) Rect(0, int(top), kIconW, s.roof == Roof::Full ? 4 : 3, C(m_d.roof));
        else Rect(0, int(top), kIconW, 2, C(m_d.concrete));
    }

    void Dome()
    {
        // A glass roof over the whole ground, its ribs in the steel's colour.
        const uint32_t glass = Alpha(C(m_d.roof), 90);
        // The test receives canvas coordinates and takes the cell's corner off again. It accepts
        // the upper half of an ellipse centred at (60, 44), while the bounds keep the glass inside
        // the icon.
        m_c.FillShape(m_ox, m_oy, m_ox + kIconW, m_oy + kIconH,
                      [this](double x, double y) {
                          const double dx = (x - m_ox - 60) / 64, dy = (y - m_oy - 44) / 42;
                          return y - m_oy < 44 && dx * dx + dy * dy < 1.0;
                      },
                      glass);
        for (int k = -2; k <= 2; ++k) {
            const double x = 60 + k * 24;
            // The middle rib, k = 0, has no width of its own; the 0.01 keeps its radius above
            // zero.
            m_c.StrokeEllipse(m_ox + 60, m_oy + 44, std::abs(x - 60) + 0.01, 42, 0.7, Alpha(C(m_d.steel), 160));
        }
        m_c.StrokeEllipse(m_ox + 60, m_oy + 44, 64, 42, 1.2, C(m_d.steel));
        Rect(0, 44, kIconW, 1, C(m_d.steel));
    }

    void Frame()
    {
        // Matches the sheet's background and bypasses C, so the border is the same blue on the
        // grey icon too.
        const uint32_t edge = 0xFF0B1A33;
        Rect(0, 0, kIconW, 1, edge);
        Rect(0, kIconH - 1, kIconW, 1, edge);
        Rect(0, 0, 1, kIconH, edge);
        Rect(kIconW - 1, 0, 1, kIconH, edge);
    }

    Canvas& m_c;
    int m_ox, m_oy;
    const StadiumDesc& m_d;
    bool m_grey;
};

}  // namespace

// Entries are matched to grounds by index, so the list must be in ground order. An entry past the
// end of a short or empty list gets the generic ground in colour, without the question mark.
std::vector<uint8_t> BuildStadiumIconSheet(const std::vector<StadiumDesc>& grounds)
{
    Canvas c(kSheetSize, kSheetSize, 0xFF0B1A33);
    for (int entry = 0; entry < kEntries; ++entry) {
        const int cell = CellOfEntry(entry);
        const bool random = entry == kEntries - 1;
        // The random entry: a plain grey ground under a question mark.
        StadiumDesc generic;
        generic.number = 99;
        for (int side : {kNorth, kSouth, kWest, kEast}) {
            generic.stand[side].kind = StandKind::Stand;
            generic.stand[side].height = side == kSouth ? 2000 : 2800;
            generic.stand[side].roof = Roof::Cantilever;
        }
        generic.outside = Outside::None;
        // Binds a reference without copying; the generic ground lives until the end of this pass,
        // after the painter is done.
        const StadiumDesc& d = random || size_t(entry) >= grounds.size() ? generic : grounds[size_t(entry)];
        IconPainter(c, CellX(cell), CellY(cell), d, random).Paint();
        if (random) {
            // Veils the picture at a little over half strength so the question mark stands out,
            // one pixel in from each side to spare the frame.
            c.FillRect(CellX(cell) + 1, CellY(cell) + 1, kIconW - 2, kIconH - 2, 0x880B1A33);
            c.Text(DejaVuFont("DejaVuSans-Bold.ttf"), 46, CellX(cell) + kIconW / 2.0, CellY(cell) + 57, "?", 0xFFF2C230, true);
        }
    }
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    // The header holds 16-bit sizes, so the sheet's sides must stay below 65536.
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, c.To565(), false, out);
    return out;
}

}  // namespace stadiumgen
