#include "content/stadium/StadiumMesh.h"

#include "content/anim/AnimMath.h"
#include "content/stadium/StadiumAtlas.h"
#include "engine/m3d/M3DXFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace stadiumgen {

namespace {

// The grass's edge (render units): the stands stand beyond it.
constexpr double kGrassX = 10496;
constexpr double kGrassZ = 7424;

struct Vec {
    double x = 0, y = 0, z = 0;
    Vec() = default;
    Vec(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    Vec operator+(const Vec& o) const { return Vec(x + o.x, y + o.y, z + o.z); }
    Vec operator-(const Vec& o) const { return Vec(x - o.x, y - o.y, z - o.z); }
    Vec operator*(double k) const { return Vec(x * k, y * k, z * k); }
    double Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec Cross(const Vec& o) const { return Vec(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    double Length() const { return std::sqrt(Dot(*this)); }
};

const Vec kUp(0, 1, 0);

// The team-flag banner the match cuts from a flag sheet, and the flag's part of it.
constexpr double kBannerW = 64, kBannerH = 32, kBannerFlagW = 46, kBannerFlagH = 31;

// A town's blocks of flats: one repeat of the band's blocks runs this far.
constexpr double kCityRepeat = 12000;

// Trees stretched as much across as up: the band's width for its height.
double TreeRepeat(double height) { return kAtlasSize * height / (kTrees.y1 - kTrees.y0); }

// What a face shows: a band of texture A or B repeated along the face, a single picture of B,
// or a team flag.
enum class Surf {
    TierFront, SeatsLower, SeatsUpper, Terrace, Boxes, Apron, Ground,  // texture A
    RoofUnder, RoofTop, Wall, City, Trees, Steel,                      // texture B bands
    Lamp, Scoreboard, Dugout,                                          // texture B cells
    FlagHome, FlagAway,
};

bool OnA(Surf s) { return s <= Surf::Ground; }

Band BandOf(Surf s)
{
    switch (s) {
    case Surf::TierFront: return kTierFront;
    case Surf::SeatsLower: return kSeatsLower;
    case Surf::SeatsUpper: return kSeatsUpper;
    case Surf::Terrace: return kTerrace;
    case Surf::Boxes: return kBoxes;
    case Surf::Apron: return kApron;
    case Surf::Ground: return kGround;
    case Surf::RoofUnder: return kRoofUnder;
    case Surf::RoofTop: return kRoofTop;
    case Surf::Wall: return kWall;
    case Surf::City: return kCity;
    case Surf::Trees: return kTrees;
    case Surf::Steel: return kSteel;
    default: return Band{0, kAtlasSize};
    }
}

Cell CellOf(Surf s)
{
    switch (s) {
    case Surf::Lamp: return kLamp;
    case Surf::Scoreboard: return kScoreboard;
    case Surf::Dugout: return kDugout;
    default: return Cell{0, 0, kAtlasSize, kAtlasSize};
    }
}


struct Vertex {
    Vec p{};
    double u = 0.0, v = 0.0;
};

struct Triangle {
    Vertex v[3] = {};
    Surf surf{};
};

// Collects faces; at the end each face goes to a material by what it shows.
class Builder {
public:
    // A quad with corners in order round its edge, seen from the side `facing` points to; uv by
    // corner. Degenerate quads are dropped.
    void Quad(Surf s, const Vec p[4], const double uv[4][2], const Vec& facing)
    {
        Tri(s, {p[0], uv[0][0], uv[0][1]}, {p[1], uv[1][0], uv[1][1]}, {p[2], uv[2][0], uv[2][1]}, facing);
        Tri(s, {p[0], uv[0][0], uv[0][1]}, {p[2], uv[2][0], uv[2][1]}, {p[3], uv[3][0], uv[3][1]}, facing);
    }
    void Tri(Surf s, Vertex a, Vertex b, Vertex c, const Vec& facing)
    {
        const Vec n = (b.p - a.p).Cross(c.p - a.p);
        if (n.Length() < 1e-6) return;
        if (n.Dot(facing) < 0) std::swap(b, c);
        m_tris.push_back(Triangle{{a, b, c}, s});
    }
    // A band face: bottom edge b0 -> b1 and top edge t0 -> t1 (b0 below t0), u along from u0 by
    // the edge's length over `repeat`, the band from top (t) to bottom (b).
    void BandQuad(Surf s, const Vec& b0, const Vec& b1, const Vec& t1, const Vec& t0, double u0, double repeat,
                  const Vec& facing)
    {
        const Band band = BandOf(s);
        const double vTop = (band.y0 + 0.5) / kAtlasSize, vBottom = (band.y1 - 0.5) / kAtlasSize;
        const double len = std::max((b1 - b0).Length(), (t1 - t0).Length());
        const double u1 = u0 + len / repeat;
        const Vec p[4] = {b0, b1, t1, t0};
        const double uv[4][2] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        Quad(s, p, uv, facing);
    }
    // A single picture over the quad b0, b1, t1, t0 (bottom left, bottom right, top right, top
    // left as seen), flags with the picture's bottom row at v 0.
    void CellQuad(Surf s, const Vec& b0, const Vec& b1, const Vec& t1, const Vec& t0, const Vec& facing)
    {
        double u0, u1, vt, vb;
        if (s == Surf::FlagHome || s == Surf::FlagAway) {
            // The match cuts the banner 64 x 32 from two pixels into the flag's sheet cell: the
            // flag fills its left 46 columns and, stored bottom row first, its top 31 rows; the
            // rest is the sheet's ground and the next cell's flag, which must not show.
            u0 = 0.5 / kBannerW;
            u1 = (kBannerFlagW - 0.5) / kBannerW;
            vt = (kBannerH - 0.5) / kBannerH;
            vb = (kBannerH - kBannerFlagH + 0.5) / kBannerH;
        } else {
            const Cell c = CellOf(s);
            u0 = (c.x0 + 0.5) / kAtlasSize;
            u1 = (c.x1 - 0.5) / kAtlasSize;
            vt = (c.y0 + 0.5) / kAtlasSize;
            vb = (c.y1 - 0.5) / kAtlasSize;
        }
        const Vec p[4] = {b0, b1, t1, t0};
        const double uv[4][2] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
        Quad(s, p, uv, facing);
    }
    // An upright box from y0 to y1 over the footprint centre +- half extents, its four sides in s.
    void Box(Surf s, const Vec& centre, double hx, double hz, double y0, double y1, bool top)
    {
        const Vec c[4] = {Vec(centre.x - hx, 0, centre.z - hz), Vec(centre.x + hx, 0, centre.z - hz),
                          Vec(centre.x + hx, 0, centre.z + hz), Vec(centre.x - hx, 0, centre.z + hz)};
        for (int i = 0; i < 4; ++i) {
            const Vec a = c[i], b = c[(i + 1) % 4];
            const Vec mid = (a + b) * 0.5;
            const Vec out(mid.x - centre.x, 0, mid.z - centre.z);
            BandQuad(s, Vec(a.x, y0, a.z), Vec(b.x, y0, b.z), Vec(b.x, y1, b.z), Vec(a.x, y1, a.z), 0, kStructureRepeat, out);
        }
        if (top) {
            const Vec p[4] = {Vec(c[0].x, y1, c[0].z), Vec(c[1].x, y1, c[1].z), Vec(c[2].x, y1, c[2].z), Vec(c[3].x, y1, c[3].z)};
            const Band band = BandOf(s);
            const double v = (band.y0 + band.y1) / 2.0 / kAtlasSize;
            const double uv[4][2] = {{0, v}, {0.1, v}, {0.1, v}, {0, v}};
            Quad(s, p, uv, kUp);
        }
    }

    std::vector<Triangle>& Triangles() { return m_tris; }

private:
    std::vector<Triangle> m_tris;
};

// ---- stands ----

struct Frame {
    Vec out{};    // outward from the pitch
    Vec along{};  // to the right of someone on the pitch facing the stand
};

Frame FrameOf(int side)
{
    switch (side) {
    case kNorth: return {Vec(0, 0, -1), Vec(1, 0, 0)};
    case kSouth: return {Vec(0, 0, 1), Vec(-1, 0, 0)};
    case kWest: return {Vec(-1, 0, 0), Vec(0, 0, -1)};
    default: return {Vec(1, 0, 0), Vec(0, 0, 1)};
    }
}

// A stand's cross-section: points (d outward from the front wall, y up) and what the face from
// each point to the next shows.
struct Profile {
    std::vector<std::array<double, 2>> pts;
    std::vector<Surf> surf;
    double top = 0;  // the highest point
    double back = 0; // the depth
};

Profile ProfileOf(const StandDesc& s)
{
    Profile p;
    auto add = [&](double d, double y, Surf next) {
        p.pts.push_back({d, y});
        p.surf.push_back(next);
    };
    const double h = s.height, dep = s.depth;
    switch (s.kind) {
    case StandKind::Stand:
        if (s.tiers == 2) {
            const double d1 = dep * 0.46, h1 = h * 0.42;
            add(0, 0, Surf::TierFront);
            add(0, 130, Surf::SeatsLower);
            add(d1, h1, Surf::Boxes);
            add(d1, h1 + 320, Surf::SeatsUpper);
            add(dep, h, Surf::Wall);
            add(dep, h + 200, Surf::Wall);
        } else {
            add(0, 0, Surf::TierFront);
            add(0, 130, Surf::SeatsLower);
            add(dep, h, Surf::Wall);
            add(dep, h + 200, Surf::Wall);
        }
        break;
    case StandKind::Terrace:
        add(0, 0, Surf::TierFront);
        add(0, 110, Surf::Terrace);
        add(dep, h, Surf::Wall);
        add(dep, h + 120, Surf::Wall);
        break;
    case StandKind::Building:
        add(0, 0, Surf::Wall);
        add(0, h, Surf::RoofTop);
        add(dep, h, Surf::RoofTop);
        break;
    case StandKind::None:
        break;
    }
    for (const auto& q : p.pts) p.top = std::max(p.top, q[1]);
    p.back = dep;
    return p;
}

// The pitch-facing normal of a profile segment, in the frame.
Vec SegmentFacing(const Frame& f, double dd, double dy)
{
    return f.out * (-dy) + kUp * dd;
}

Vec At(const Vec& base, const Frame& f, double d, double y) { return base + f.out * d + kUp * y; }

void Extrude(Builder& b, const Profile& p, const Frame& f, const Vec& start, const Vec& end, bool backWall)
{
    const double length = (end - start).Length();
    for (size_t i = 0; i + 1 < p.pts.size(); ++i) {
        const auto& q0 = p.pts[i];
        const auto& q1 = p.pts[i + 1];
        const Surf s = p.surf[i];
        const double repeat = OnA(s) ? kSeatRepeat : kStructureRepeat;
        (void)length;
        b.BandQuad(s, At(start, f, q0[0], q0[1]), At(end, f, q0[0], q0[1]), At(end, f, q1[0], q1[1]), At(start, f, q1[0], q1[1]), 0,
                   repeat, SegmentFacing(f, q1[0] - q0[0], q1[1] - q0[1]));
    }
    if (backWall && !p.pts.empty()) {
        const auto& last = p.pts.back();
        b.BandQuad(Surf::Wall, At(end, f, last[0], 0), At(start, f, last[0], 0), At(start, f, last[0], last[1]),
                   At(end, f, last[0], last[1]), 0, kStructureRepeat, f.out);
    }
}

// A stand's end closed by a wall: the profile's polygon down to the ground at its back.
void EndWall(Builder& b, const Profile& p, const Frame& f, const Vec& at, const Vec& facing)
{
    if (p.pts.size() < 2) return;
    const Band band = BandOf(Surf::Wall);
    const double vTop = (band.y0 + 0.5) / kAtlasSize, vBottom = (band.y1 - 0.5) / kAtlasSize;
    auto vert = [&](double d, double y) {
        return Vertex{At(at, f, d, y), d / kStructureRepeat, vBottom + (vTop - vBottom) * std::min(1.0, y / std::max(1.0, p.top))};
    };
    const Vertex pivot = vert(p.back, 0);
    for (size_t i = 0; i + 1 < p.pts.size(); ++i)
        b.Tri(Surf::Wall, pivot, vert(p.pts[i][0], p.pts[i][1]), vert(p.pts[i + 1][0], p.pts[i + 1][1]), facing);
}

struct RoofShape {
    double backD = 0.0, backY = 0.0, frontD = 0.0, frontY = 0.0;
};

RoofShape RoofOf(const StandDesc& s, const Profile& p)
{
    RoofShape r;
    r.backD = p.back + 60;
    r.backY = p.top + 420;
    r.frontD = s.roof == Roof::Full ? -120 : p.back * 0.16;
    r.frontY = r.backY + 260;
    return r;
}

void BuildRoof(Builder& b, const RoofShape& r, const Frame& f, const Vec& start, const Vec& end, const Profile& p, bool columns)
{
    const double t = 70;  // thickness
    // Underside (seen from the pitch and below), top, the front fascia and the back.
    b.BandQuad(Surf::RoofUnder, At(start, f, r.frontD, r.frontY), At(end, f, r.frontD, r.frontY), At(end, f, r.backD, r.backY),
               At(start, f, r.backD, r.backY), 0, kStructureRepeat, SegmentFacing(f, r.backD - r.frontD, r.backY - r.frontY) * -1);
    b.BandQuad(Surf::RoofTop, At(start, f, r.frontD, r.frontY + t), At(end, f, r.frontD, r.frontY + t), At(end, f, r.backD, r.backY + t),
               At(start, f, r.backD, r.backY + t), 0, kStructureRepeat, SegmentFacing(f, r.backD - r.frontD, r.backY - r.frontY));
    b.BandQuad(Surf::Steel, At(start, f, r.frontD, r.frontY), At(end, f, r.frontD, r.frontY), At(end, f, r.frontD, r.frontY + t),
               At(start, f, r.frontD, r.frontY + t), 0, kStructureRepeat, f.out * -1);
    // The wall from the back of the stand up to the roof.
    b.BandQuad(Surf::RoofUnder, At(start, f, p.back, p.top), At(end, f, p.back, p.top), At(end, f, r.backD, r.backY),
               At(start, f, r.backD, r.backY), 0, kStructureRepeat, f.out * -1);
    b.BandQuad(Surf::Wall, At(end, f, r.backD, p.top), At(start, f, r.backD, p.top), At(start, f, r.backD, r.backY + t),
               At(end, f, r.backD, r.backY + t), 0, kStructureRepeat, f.out);
    if (columns) {
        const double length = (end - start).Length();
        const Vec dir = (end - start) * (1 / length);
        const int n = std::max(2, int(length / 4200));
        for (int i = 1; i < n; ++i) {
            const Vec c = At(start + dir * (length * i / n), f, r.frontD + 140, 0);
            b.Box(Surf::Steel, c, 28, 28, 0, r.frontY, false);
        }
    }
}

// Floodlight panels under a roof's front edge.
void RoofLights(Builder& b, const RoofShape& r, const Frame& f, const Vec& start, const Vec& end)
{
    const double length = (end - start).Length();
    const Vec dir = (end - start) * (1 / length);
    const int n = std::max(2, int(length / 2600));
    for (int i = 0; i < n; ++i) {
        const double c = length * (i + 0.5) / n;
        const Vec m0 = At(start + dir * (c - 520), f, r.frontD - 10, r.frontY - 170);
        const Vec m1 = At(start + dir * (c + 520), f, r.frontD - 10, r.frontY - 170);
        const Vec facing = f.out * -1 + kUp * -0.5;
        b.CellQuad(Surf::Lamp, m0, m1, m1 + kUp * 170 + f.out * 60, m0 + kUp * 170 + f.out * 60, facing);
    }
}

// ---- the whole ground ----

struct Ground {
    const StadiumDesc& d;
    Builder b;
    Profile prof[4];
    double front[4] = {};  // distance of each stand's front wall from the centre
    double outer[4] = {};  // of its back
    double x0 = 0, x1 = 0, z0 = 0, z1 = 0;  // the apron's outer edge
    double maxTop = 0;

    explicit Ground(const StadiumDesc& desc) : d(desc) {}

    bool Has(int s) const { return d.stand[s].kind != StandKind::None; }

    // The stand's front line from its start to its end corner.
    void Ends(int s, Vec* start, Vec* end) const
    {
        const Frame f = FrameOf(s);
        const bool filled = d.cornersFilled;
        // With open corners the stands stop short of them; filled ones meet their neighbours.
        const double gw = filled && Has(kWest) ? d.stand[kWest].gap : -900;
        const double ge = filled && Has(kEast) ? d.stand[kEast].gap : -900;
        const double gn = filled && Has(kNorth) ? d.stand[kNorth].gap : -700;
        const double gs = filled && Has(kSouth) ? d.stand[kSouth].gap : -700;
        const Vec base = f.out * front[s];
        switch (s) {
        case kNorth: *start = base + Vec(-(kGrassX + gw), 0, 0); *end = base + Vec(kGrassX + ge, 0, 0); break;
        case kSouth: *start = base + Vec(kGrassX + ge, 0, 0); *end = base + Vec(-(kGrassX + gw), 0, 0); break;
        case kWest: *start = base + Vec(0, 0, kGrassZ + gs); *end = base + Vec(0, 0, -(kGrassZ + gn)); break;
        default: *start = base + Vec(0, 0, -(kGrassZ + gn)); *end = base + Vec(0, 0, kGrassZ + gs); break;
        }
    }

    void Stands()
    {
        for (int s = 0; s < 4; ++s) {
            const StandDesc& st = d.stand[s];
            front[s] = (s == kNorth || s == kSouth ? kGrassZ : kGrassX) + st.gap;
            prof[s] = ProfileOf(st);
            outer[s] = front[s] + (Has(s) ? st.depth : 0);
            maxTop = std::max(maxTop, prof[s].top + (st.roof != Roof::None ? 760 : 0));
        }
        for (int s = 0; s < 4; ++s) {
            if (!Has(s)) continue;
            const StandDesc& st = d.stand[s];
            const Frame f = FrameOf(s);
            Vec start, end;
            Ends(s, &start, &end);
            Extrude(b, prof[s], f, start, end, true);
            EndWall(b, prof[s], f, start, f.along * -1);
            EndWall(b, prof[s], f, end, f.along);
            if (st.roof != Roof::None && st.kind != StandKind::Building) {
                const RoofShape r = RoofOf(st, prof[s]);
                BuildRoof(b, r, f, start, end, prof[s], st.roof == Roof::Full);
                if (d.lights == Lights::Roof && (s == kNorth || s == kSouth)) RoofLights(b, r, f, start, end);
            }
        }
    }

    // The bowl's corners: the lower neighbour's cross-section swept round the corner.
    void Corners()
    {
        if (!d.cornersFilled) return;
        const int pairs[4][2] = {{kNorth, kEast}, {kEast, kSouth}, {kSouth, kWest}, {kWest, kNorth}};
        for (const auto& pr : pairs) {
            const int s1 = pr[0], s2 = pr[1];
            if (!Has(s1) || !Has(s2)) continue;
            const int low = prof[s1].top <= prof[s2].top ? s1 : s2;
            const Profile& p = prof[low];
            const StandDesc& st = d.stand[low];
            Vec start, c;
            Ends(s1, &start, &c);
            const Vec o1 = FrameOf(s1).out, o2 = FrameOf(s2).out;
            const int steps = 5;
            auto dir = [&](int k) {
                const double phi = anim::kPi / 2 * k / steps;
                return o1 * std::cos(phi) + o2 * std::sin(phi);
            };
            for (int k = 0; k < steps; ++k) {
                const Vec da = dir(k), db = dir(k + 1), dm = dir(k) + dir(k + 1);
                for (size_t i = 0; i + 1 < p.pts.size(); ++i) {
                    const auto& q0 = p.pts[i];
                    const auto& q1 = p.pts[i + 1];
                    const Surf s = p.surf[i];
                    const double mid = (q0[0] + q1[0]) / 2 + 1;
                    const double arc = mid * anim::kPi / 2 / steps;
                    const double repeat = OnA(s) ? kSeatRepeat : kStructureRepeat;
                    const Vec facing = dm * (-(q1[1] - q0[1])) + kUp * (q1[0] - q0[0]);
                    b.BandQuad(s, c + da * q0[0] + kUp * q0[1], c + db * q0[0] + kUp * q0[1], c + db * q1[0] + kUp * q1[1],
                               c + da * q1[0] + kUp * q1[1], arc * k / repeat, repeat, facing);
                }
                const auto& last = p.pts.back();
                b.BandQuad(Surf::Wall, c + db * last[0], c + da * last[0], c + da * last[0] + kUp * last[1],
                           c + db * last[0] + kUp * last[1], 0, kStructureRepeat, dm);
                if (st.roof != Roof::None && st.kind != StandKind::Building) {
                    const RoofShape r = RoofOf(st, p);
                    const double rf = std::max(0.0, r.frontD);
                    b.BandQuad(Surf::RoofUnder, c + da * rf + kUp * r.frontY, c + db * rf + kUp * r.frontY,
                               c + db * r.backD + kUp * r.backY, c + da * r.backD + kUp * r.backY, 0, kStructureRepeat,
                               dm * (r.backY - r.frontY) - kUp * (r.backD - rf));
                    b.BandQuad(Surf::RoofTop, c + da * rf + kUp * (r.frontY + 70), c + db * rf + kUp * (r.frontY + 70),
                               c + db * r.backD + kUp * (r.backY + 70), c + da * r.backD + kUp * (r.backY + 70), 0,
                               kStructureRepeat, dm * -(r.backY - r.frontY) + kUp * (r.backD - rf));
                    b.BandQuad(Surf::RoofUnder, c + da * p.back + kUp * p.top, c + db * p.back + kUp * p.top,
                               c + db * r.backD + kUp * r.backY, c + da * r.backD + kUp * r.backY, 0, kStructureRepeat, dm * -1);
                }
            }
        }
    }

    void Apron()
    {
        // From the grass's edge out to the furthest stand front, all round.
        double gx = 600, gz = 600;
        for (int s = 0; s < 4; ++s) {
            if (s == kNorth || s == kSouth) gz = std::max(gz, double(d.stand[s].gap) + 200);
            else gx = std::max(gx, double(d.stand[s].gap) + 200);
        }
        x1 = kGrassX + gx;
        x0 = -x1;
        z1 = kGrassZ + gz;
        z0 = -z1;
        const double r = 2048;
        // North and south strips take the corners.
        b.BandQuad(Surf::Apron, Vec(x0, 0, -kGrassZ), Vec(x1, 0, -kGrassZ), Vec(x1, 0, z0), Vec(x0, 0, z0), 0, r, kUp);
        b.BandQuad(Surf::Apron, Vec(x1, 0, kGrassZ), Vec(x0, 0, kGrassZ), Vec(x0, 0, z1), Vec(x1, 0, z1), 0, r, kUp);
        b.BandQuad(Surf::Apron, Vec(-kGrassX, 0, kGrassZ), Vec(-kGrassX, 0, -kGrassZ), Vec(x0, 0, -kGrassZ), Vec(x0, 0, kGrassZ), 0, r, kUp);
        b.BandQuad(Surf::Apron, Vec(kGrassX, 0, -kGrassZ), Vec(kGrassX, 0, kGrassZ), Vec(x1, 0, kGrassZ), Vec(x1, 0, -kGrassZ), 0, r, kUp);
    }

    // The land outside: from the apron to far away.
    void Outside(double far)
    {
        const double r = 4096;
        b.BandQuad(Surf::Ground, Vec(-far, 0, z0), Vec(far, 0, z0), Vec(far, 0, -far), Vec(-far, 0, -far), 0, r, kUp);
        b.BandQuad(Surf::Ground, Vec(far, 0, z1), Vec(-far, 0, z1), Vec(-far, 0, far), Vec(far, 0, far), 0, r, kUp);
        b.BandQuad(Surf::Ground, Vec(x0, 0, z1), Vec(x0, 0, z0), Vec(-far, 0, z0), Vec(-far, 0, z1), 0, r, kUp);
        b.BandQuad(Surf::Ground, Vec(x1, 0, z0), Vec(x1, 0, z1), Vec(far, 0, z1), Vec(far, 0, z0), 0, r, kUp);
    }

    // The town, trees or hills round the ground, on an ellipse beyond the stands.
    void Backdrop()
    {
        if (d.outside == Outside::None) return;
        double ex = kGrassX + 2500, ez = kGrassZ + 2500;
        for (int s = 0; s < 4; ++s) {
            if (s == kNorth || s == kSouth) ez = std::max(ez, outer[s] + 2200);
            else ex = std::max(ex, outer[s] + 2200);
        }
        ex += 5000;
        ez += 5000;
        const int n = 36;
        uint64_t seed = uint64_t(d.number) * 7919 + 17;
        auto rnd = [&seed]() {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            return double(seed >> 11) / double(1ull << 53);
        };
        for (int k = 0; k < n; ++k) {
            const double a0 = 2 * anim::kPi * k / n, a1 = 2 * anim::kPi * (k + 1) / n;
            const Vec p0(ex * std::cos(a0), 0, ez * std::sin(a0)), p1(ex * std::cos(a1), 0, ez * std::sin(a1));
            const Vec in = (p0 + p1) * -1;
            if (d.outside == Outside::City) {
                // Blocks of flats, higher further out.
                const double h = 1500 + 2600 * rnd() * rnd() + 500 * rnd();
                b.BandQuad(Surf::City, p0, p1, p1 + kUp * h, p0 + kUp * h, 0, kCityRepeat, in);
                const Vec q0 = p0 * 1.18, q1 = p1 * 1.18;
                const double h2 = 2600 + 3000 * rnd() * rnd();
                b.BandQuad(Surf::City, q0, q1, q1 + kUp * h2, q0 + kUp * h2, 0, kCityRepeat, in);
            } else if (d.outside == Outside::Trees) {
                const double h = 1000 + 700 * rnd();
                b.BandQuad(Surf::Trees, p0, p1, p1 + kUp * h, p0 + kUp * h, 0, TreeRepeat(h), in);
            } else {
                // Hills: slopes rising away from the ground.
                auto height = [&](double a) { return 1700 + 1100 * std::sin(a * 3 + d.number) + 500 * std::sin(a * 7 + 1.3); };
                const double h0 = height(a0), h1 = height(a1);
                const Vec t0 = p0 * 1.35 + kUp * h0, t1 = p1 * 1.35 + kUp * h1;
                b.BandQuad(Surf::Ground, p0, p1, t1, t0, 0, kStructureRepeat, in + kUp * 20000);
            }
        }
    }

    void Towers()
    {
        if (d.lights != Lights::Towers) return;
        double tx = kGrassX + 1200, tz = kGrassZ + 1200;
        if (d.cornersFilled) {
            tx = std::max(outer[kWest], outer[kEast]) - 400;
            tz = std::max(outer[kNorth], outer[kSouth]) - 400;
        }
        const double h = std::max(4200.0, maxTop + 2200);
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                const Vec base(sx * tx, 0, sz * tz);
                b.Box(Surf::Steel, base, 50, 50, 0, h, false);
                // The lamps face the centre spot, tilted down.
                Vec toCentre(-base.x, 0, -base.z);
                toCentre = toCentre * (1 / toCentre.Length());
                const Vec side(-toCentre.z, 0, toCentre.x);
                const Vec facing = toCentre + kUp * -0.45;
                const Vec c = base + kUp * h + toCentre * 80;
                const Vec bl = c - side * 620 - kUp * 300 + toCentre * 120, br = c + side * 620 - kUp * 300 + toCentre * 120;
                const Vec tr = c + side * 620 + kUp * 300 - toCentre * 120, tl = c - side * 620 + kUp * 300 - toCentre * 120;
                b.CellQuad(Surf::Lamp, bl, br, tr, tl, facing);
                b.BandQuad(Surf::Steel, br, bl, tl, tr, 0, kStructureRepeat, facing * -1);
            }
    }

    void Scoreboard()
    {
        const int s = d.scoreboardSide;
        const Frame f = FrameOf(s);
        const double dist = Has(s) ? front[s] + std::max(300.0, prof[s].back - 500) : (s < 2 ? kGrassZ : kGrassX) + 1800;
        const double y0 = (Has(s) ? prof[s].top + (d.stand[s].roof != Roof::None ? 820 : 120) : 600);
        const Vec centre = f.out * dist;
        const Vec l = centre - f.along * 1700, r = centre + f.along * 1700;
        b.CellQuad(Surf::Scoreboard, l + kUp * y0, r + kUp * y0, r + kUp * (y0 + 1000), l + kUp * (y0 + 1000), f.out * -1);
        b.BandQuad(Surf::Steel, r + kUp * y0, l + kUp * y0, l + kUp * (y0 + 1000), r + kUp * (y0 + 1000), 0, kStructureRepeat, f.out);
        if (!Has(s) || d.stand[s].roof == Roof::None) {
            b.Box(Surf::Steel, l + f.along * 300, 40, 40, 0, y0, false);
            b.Box(Surf::Steel, r - f.along * 300, 40, 40, 0, y0, false);
        }
    }

    void Flags()
    {
        const int s = d.flagsSide;
        if (!Has(s)) return;
        const Frame f = FrameOf(s);
        const Profile& p = prof[s];
        const double dd = std::max(100.0, p.back - 40);
        const double y0 = std::max(160.0, p.top - 260);
        for (int k = 0; k < 2; ++k) {
            const double along = (k == 0 ? -1 : 1) * 2600;
            const Vec c = f.out * (front[s] + dd) + f.along * along;
            const Vec l = c - f.along * 360, r = c + f.along * 360;
            b.CellQuad(k == 0 ? Surf::FlagHome : Surf::FlagAway, l + kUp * y0, r + kUp * y0, r + kUp * (y0 + 360) + f.out * 40,
                       l + kUp * (y0 + 360) + f.out * 40, f.out * -1);
        }
    }

    void Dugouts()
    {
        for (int k = -1; k <= 1; k += 2) {
            const Vec c(k * 1500, 0, 6800);
            const double hx = 700, hz = 150, h = 260;
            b.CellQuad(Surf::Dugout, Vec(c.x + hx, 0, c.z - hz), Vec(c.x - hx, 0, c.z - hz), Vec(c.x - hx, h, c.z - hz),
                       Vec(c.x + hx, h, c.z - hz), Vec(0, 0, -1));
            b.BandQuad(Surf::RoofTop, Vec(c.x - hx, h, c.z - hz), Vec(c.x + hx, h, c.z - hz), Vec(c.x + hx, h, c.z + hz),
                       Vec(c.x - hx, h, c.z + hz), 0, kStructureRepeat, kUp);
            b.BandQuad(Surf::Steel, Vec(c.x - hx, 0, c.z + hz), Vec(c.x + hx, 0, c.z + hz), Vec(c.x + hx, h, c.z + hz),
                       Vec(c.x - hx, h, c.z + hz), 0, kStructureRepeat, Vec(0, 0, 1));
            for (int e = -1; e <= 1; e += 2)
                b.BandQuad(Surf::Steel, Vec(c.x + e * hx, 0, c.z - hz), Vec(c.x + e * hx, 0, c.z + hz), Vec(c.x + e * hx, h, c.z + hz),
                           Vec(c.x + e * hx, h, c.z - hz), 0, kStructureRepeat, Vec(e, 0, 0));
        }
    }

    // A closed roof over the whole ground, seen from inside.
    void Dome()
    {
        double ex = 0, ez = 0;
        for (int s = 0; s < 4; ++s) {
            if (s == kNorth || s == kSouth) ez = std::max(ez, outer[s]);
            else ex = std::max(ex, outer[s]);
        }
        ex = ex * 1.12 + 400;
        ez = ez * 1.12 + 400;
        const double base = maxTop + 300, rise = 4200;
        const int seg = 24, rings = 6;
        auto point = [&](int k, int r) {
            const double a = 2 * anim::kPi * k / seg, t = anim::kPi / 2 * r / rings;
            return Vec(ex * std::cos(a) * std::cos(t), base + rise * std::sin(t), ez * std::sin(a) * std::cos(t));
        };
        for (int k = 0; k < seg; ++k) {
            const double a0 = 2 * anim::kPi * k / seg, a1 = 2 * anim::kPi * (k + 1) / seg;
            const Vec g0(ex * std::cos(a0), 0, ez * std::sin(a0)), g1(ex * std::cos(a1), 0, ez * std::sin(a1));
            // The wall up to the roof.
            b.BandQuad(Surf::Wall, g0, g1, g1 + kUp * base, g0 + kUp * base, 0, kStructureRepeat, (g0 + g1) * -1);
            for (int r = 0; r < rings; ++r) {
                const Vec p00 = point(k, r), p10 = point(k + 1, r), p11 = point(k + 1, r + 1), p01 = point(k, r + 1);
                const Vec centre(0, base, 0);
                const Vec in = centre - (p00 + p11) * 0.5;
                b.BandQuad(Surf::RoofUnder, p00, p10, p11, p01, 0, kStructureRepeat, in);
            }
        }
    }

    // The banks of the open ground: grass slopes where there is no stand.
    void Banks()
    {
        for (int s = 0; s < 4; ++s) {
            if (Has(s)) continue;
            const Frame f = FrameOf(s);
            Profile p;
            p.pts = {{0, 0}, {2600, 520}, {3400, 560}};
            p.surf = {Surf::Ground, Surf::Ground, Surf::Ground};
            p.top = 560;
            p.back = 3400;
            const double fr = (s == kNorth || s == kSouth ? kGrassZ : kGrassX) + 300;
            const double half = (s == kNorth || s == kSouth ? kGrassX : kGrassZ) + 2600;
            const Vec start = f.out * fr - f.along * half, end = f.out * fr + f.along * half;
            Extrude(b, p, f, start, end, false);
            outer[s] = fr + 3400;
        }
    }

    // The training ground: trees all round instead of a town, a fence at the grass's edge, a
    // small stand of benches and the clubhouse.
    void TrainingFence()
    {
        const double fx = kGrassX + 120, fz = kGrassZ + 120, h = 260;
        const Vec c[4] = {Vec(-fx, 0, -fz), Vec(fx, 0, -fz), Vec(fx, 0, fz), Vec(-fx, 0, fz)};
        for (int i = 0; i < 4; ++i) {
            const Vec a = c[i], e = c[(i + 1) % 4];
            const Vec in = (a + e) * -1;
            // Seen from both sides: the wire is open.
            b.BandQuad(Surf::Terrace, a, e, e + kUp * h, a + kUp * h, 0, 1600, in);
            b.BandQuad(Surf::Terrace, e, a, a + kUp * h, e + kUp * h, 0, 1600, in * -1);
        }
    }

    void TrainingTrees()
    {
        const double ex = kGrassX + 5200, ez = kGrassZ + 5200;
        const int n = 32;
        for (int k = 0; k < n; ++k) {
            const double a0 = 2 * anim::kPi * k / n, a1 = 2 * anim::kPi * (k + 1) / n;
            const Vec p0(ex * std::cos(a0), 0, ez * std::sin(a0)), p1(ex * std::cos(a1), 0, ez * std::sin(a1));
            const double h = 2600 + 700 * std::sin(a0 * 5);
            b.BandQuad(Surf::Trees, p0, p1, p1 + kUp * h, p0 + kUp * h, 0, TreeRepeat(h), (p0 + p1) * -1);
            // A second row further back, higher, to close the view.
            const Vec q0 = p0 * 1.4, q1 = p1 * 1.4;
            const double h2 = 3600 + 900 * std::sin(a0 * 3 + 1);
            b.BandQuad(Surf::Trees, q0, q1, q1 + kUp * h2, q0 + kUp * h2, 0, TreeRepeat(h2), (p0 + p1) * -1);
        }
    }
};

// Sorts a material's triangles from the furthest to the nearest seen from where the match's
// camera usually stands, for the grounds drawn without depth.
void SortFarToNear(std::vector<Triangle>& tris, const Vec& eye)
{
    auto dist = [&](const Triangle& t) {
        const Vec c = (t.v[0].p + t.v[1].p + t.v[2].p) * (1.0 / 3);
        return (c - eye).Dot(c - eye);
    };
    std::stable_sort(tris.begin(), tris.end(), [&](const Triangle& a, const Triangle& b) { return dist(a) > dist(b); });
}

std::vector<uint8_t> WriteMesh(const std::string& name, const std::vector<std::string>& textures,
                               const std::vector<std::vector<Triangle>>& byMaterial, int32_t flags)
{
    M3DXWriteMesh m;
    m.name = name;
    m.flags = flags;
    double radius = 0;
    for (size_t i = 0; i < textures.size(); ++i) {
        M3DXWriteMaterial mat;
        mat.texture = textures[i];
        mat.groups.push_back(M3DXWriteGroup{4, int32_t(byMaterial[i].size() * 3)});
        m.materials.push_back(mat);
        for (const Triangle& t : byMaterial[i])
            for (const Vertex& v : t.v) {
                M3DXWriteVertex w{};
                w.pos[0] = int32_t(std::lround(v.p.x));
                w.pos[1] = int32_t(std::lround(v.p.y));
                w.pos[2] = int32_t(std::lround(v.p.z));
                w.normal[1] = 4096;
                w.colour = 0xFFFFFFFF;
                // Texture coordinates are 1024ths, at most 64 repeats.
                w.u = uint16_t(std::clamp(std::lround(v.u * 1024), 0L, 65535L));
                w.v = uint16_t(std::clamp(std::lround(v.v * 1024), 0L, 65535L));
                m.indices.push_back(uint16_t(m.vertices.size()));
                m.vertices.push_back(w);
                radius = std::max(radius, v.p.Length());
            }
    }
    const int32_t centre[3] = {0, 0, 0};
    return M3DXWriteStaticMeshFile(m, int32_t(std::lround(radius)), centre);
}

const char* VariantSuffix(Variant v)
{
    return v == Variant::Day ? "" : v == Variant::Dark ? "_Dark" : "_night";
}

}  // namespace

std::string StadiumTextureName(int number, char half, Variant v)
{
    char name[48];
    std::snprintf(name, sizeof name, "stadium_%02d%c%s.gtx", number, half, VariantSuffix(v));
    return name;
}

std::vector<uint8_t> BuildStadiumMesh(const StadiumDesc& d, Variant v)
{
    Ground g(d);
    g.Stands();
    g.Corners();
    g.Apron();
    if (d.special == Special::Banks) g.Banks();
    if (d.special == Special::Dome) g.Dome();
    g.Outside(d.special == Special::Dome ? 30000 : 42000);
    if (d.special != Special::Dome) g.Backdrop();
    if (d.special == Special::Training) {
        g.TrainingFence();
        g.TrainingTrees();
    } else {
        g.Towers();
        g.Scoreboard();
        g.Dugouts();
    }
    if (d.special != Special::Banks && d.special != Special::Training) g.Flags();

    const std::string a = StadiumTextureName(d.number, 'A', v), b = StadiumTextureName(d.number, 'B', v);
    char name[32];
    std::snprintf(name, sizeof name, "Stadium_%02d", d.number);
    std::vector<std::vector<Triangle>> mats;
    std::vector<std::string> textures;
    const std::vector<Triangle>& all = g.b.Triangles();
    if (d.special == Special::Banks) {
        // Drawn without depth, only the first two: everything on A (ground, banks, seats), then
        // everything on B (roofs, walls, lights) over it; the apron, hidden by the grass in a
        // match, third.
        mats.assign(3, {});
        for (const Triangle& t : all) {
            const bool apron = t.surf == Surf::Apron;
            mats[apron ? 2 : OnA(t.surf) ? 0 : 1].push_back(t);
        }
        textures = {a, b, a};
    } else if (d.special == Special::Training) {
        // Drawn without depth and blended, the third first: the land (A), the trees and the
        // clubhouse (B), then what stands nearest the pitch (A: the fence and the benches).
        mats.assign(3, {});
        for (const Triangle& t : all) {
            const bool land = t.surf == Surf::Apron || t.surf == Surf::Ground;
            mats[land ? 2 : OnA(t.surf) ? 0 : 1].push_back(t);
        }
        textures = {a, b, a};
    } else {
        mats.assign(4, {});
        for (const Triangle& t : all)
            mats[t.surf == Surf::FlagHome ? 2 : t.surf == Surf::FlagAway ? 3 : OnA(t.surf) ? 0 : 1].push_back(t);
        textures = {a, b, "forPal.gtx", "forPal2.gtx"};
    }
    if (d.special == Special::Banks || d.special == Special::Training)
        for (auto& m : mats) SortFarToNear(m, Vec(0, 2600, 9000));
    return WriteMesh(name, textures, mats, 0x102);
}

std::vector<uint8_t> BuildSkyBoxMesh()
{
    // Rings from the zenith down to 10 degrees below the horizon.
    const double r = 20000;
    const double elev[] = {90, 72, 54, 38, 24, 12, 4, 0, -10};
    const int rings = int(sizeof elev / sizeof elev[0]), seg = 16;
    std::vector<Triangle> tris;
    Builder b;
    for (int k = 0; k < seg; ++k)
        for (int i = 0; i + 1 < rings; ++i) {
            auto vert = [&](int kk, int ii) {
                const double a = 2 * anim::kPi * kk / seg, e = elev[ii] * anim::kPi / 180;
                const Vec p(r * std::cos(e) * std::cos(a), r * std::sin(e), r * std::cos(e) * std::sin(a));
                return Vertex{p, 2.0 * kk / seg, std::min(1.0, (90 - elev[ii]) / 100)};
            };
            const Vertex a0 = vert(k, i), a1 = vert(k + 1, i), b0 = vert(k, i + 1), b1 = vert(k + 1, i + 1);
            const Vec mid = (a0.p + b1.p) * 0.5;
            b.Tri(Surf::Steel, a0, b0, b1, mid * -1);
            b.Tri(Surf::Steel, a0, b1, a1, mid * -1);
        }
    return WriteMesh("SkyBox", {"skybox.gtx"}, {b.Triangles()}, 0x142);
}

std::vector<uint8_t> BuildCageMesh()
{
    // Render units of the goal (from the ball's posts and bar), divided by the drawing scale.
    const double k = 4096.0 / 4500.0;
    Builder b;
    auto box = [&](double xa, double xb, double ya, double yb, double za, double zb) {
        const Vec lo(xa * k, ya * k, za * k), hi(xb * k, yb * k, zb * k);
        const Vec c[8] = {Vec(lo.x, lo.y, lo.z), Vec(hi.x, lo.y, lo.z), Vec(hi.x, lo.y, hi.z), Vec(lo.x, lo.y, hi.z),
                          Vec(lo.x, hi.y, lo.z), Vec(hi.x, hi.y, lo.z), Vec(hi.x, hi.y, hi.z), Vec(lo.x, hi.y, hi.z)};
        const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        const Vec centre = (lo + hi) * 0.5;
        for (const auto& f : faces) {
            const Vec p[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
            const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            b.Quad(Surf::Steel, p, uv, (p[0] + p[2]) * 0.5 - centre);
        }
    };
    const double post = 10, pz = 661.6, bar = 383.6;
    box(-post, post, 0, bar + post, pz - post, pz + post);
    box(-post, post, 0, bar + post, -pz - post, -pz + post);
    box(-post, post, bar - post, bar + post, -pz - post, pz + post);
    // The frame behind that holds the net: uprights at the back, bars along the top and ground.
    const double back = 418, top = 446, w = 676, t = 5;
    box(back - t, back + t, 0, top, w - t, w + t);
    box(back - t, back + t, 0, top, -w - t, -w + t);
    box(back - t, back + t, top - t, top + t, -w, w);
    box(post, back, 0, 2 * t, w - t, w + t);
    box(post, back, 0, 2 * t, -w - t, -w + t);
    box(back - t, back + t, 0, 2 * t, -w, w);
    // The bars from the top of the posts back to the frame, sloping up.
    for (int s = -1; s <= 1; s += 2) {
        const int steps = 4;
        for (int i = 0; i < steps; ++i) {
            const double x0 = post + (back - post) * i / steps, x1 = post + (back - post) * (i + 1) / steps;
            const double y = bar + (top - bar) * (i + 0.5) / steps;
            box(x0, x1, y - t, y + t, s * w - t, s * w + t);
        }
    }
    return WriteMesh("Cage", {"Cage.gtx"}, {b.Triangles()}, 0x102);
}

}  // namespace stadiumgen
