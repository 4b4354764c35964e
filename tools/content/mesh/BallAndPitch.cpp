/*
 * Generates the football and the flat test pitch as finished mesh and texture files, returned as
 * byte vectors. The mesh code works in render units, 160 to the metre: small helpers turn lines,
 * arcs and boxes into quads and quads into pairs of triangles, and Face picks the winding of these
 * from the wanted normal as they enter a MeshBuilder, which is then converted and serialised. The
 * ball's mesh and texture share one longitude and latitude mapping. The pitch joins two builders
 * so that grass and white parts keep separate materials.
 */
#include "content/mesh/BallAndPitch.h"

#include "content/gfx/Canvas.h"
#include "content/mesh/MeshBuilder.h"
#include "engine/GtxFile.h"

#include <cmath>

namespace meshgen {

namespace {

using anim::Round;

// Match units to render units.
constexpr double kRenderPerMetre = 2560.0 / 16.0;
constexpr double kHalfLength = 52.8 * kRenderPerMetre;  // goal line at 135168 match units
constexpr double kHalfWidth = 34.0 * kRenderPerMetre;
constexpr double kLineWidth = 40.0;
// The ball: 11 cm drawn at 3000 / 4096.
constexpr double kBallRadius = 0.11 * kRenderPerMetre * 4096.0 / 3000.0;

// Packs a canvas as a 565 image. The false flag leaves the canvas's top row stored last, at v = 1,
// where the ball mesh puts its north pole.
std::vector<uint8_t> Texture(const Canvas& c)
{
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = uint16_t(c.Width());
    h.height = uint16_t(c.Height());
    std::vector<uint8_t> out;
    CGtxFile::Build(h, {}, c.To565(), false, out);
    return out;
}

// A triangle whose winding faces along normal.
void Face(MeshBuilder& mb, const BuildVertex& a, const BuildVertex& b, const BuildVertex& c, const Vec3& normal)
{
    // Vertices are added afresh for every triangle, so a quad takes six and shares none with its
    // neighbours.
    const int ia = mb.AddVertex(a), ib = mb.AddVertex(b), ic = mb.AddVertex(c);
    // The sign tells whether a, b, c already turns the wanted way. A grass quad runs along x and
    // then z with normal (0, 1, 0); its cross product has a negative y, so b and c are swapped.
    // Callers may therefore list corners in either direction.
    if ((b.pos - a.pos).Cross(c.pos - a.pos).Dot(normal) >= 0) mb.Triangle(ia, ib, ic);
    else mb.Triangle(ia, ic, ib);
}

BuildVertex V(const Vec3& p, const Vec3& n, double u, double v) { return BuildVertex{p, n, u, v, {}}; }

// A flat quad with corners in order round its edge.
void Quad(MeshBuilder& mb, const Vec3 p[4], const Vec3& n, const double uv[4][2])
{
    BuildVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = V(p[i], n, uv[i][0], uv[i][1]);
    Face(mb, v[0], v[1], v[2], n);
    Face(mb, v[0], v[2], v[3], n);
}

// The white texture is one plain colour, so every corner can sample its middle.
const double kWhiteUv[4][2] = {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}};

// A painted strip 40 units (25 cm) wide, laid at y = 1 so that it doesn't share a plane with the
// grass at y = 0. The two ends must differ, or there is no direction to widen across.
void Line(MeshBuilder& mb, double x0, double z0, double x1, double z1)
{
    const Vec3 d = meshgen::Normalised(Vec3(x1 - x0, 0, z1 - z0));
    const Vec3 side(-d.z * kLineWidth / 2, 0, d.x * kLineWidth / 2);
    const Vec3 a(x0, 1, z0), b(x1, 1, z1);
    // Lengthened by half a width so that corners close.
    const Vec3 e = d * (kLineWidth / 2);
    // From (0, 0) to (100, 0), side is (0, 0, 20) and e is (20, 0, 0), so the quad covers x from
    // -20 to 120 and z from -20 to 20.
    const Vec3 p[4] = {a - e - side, b + e - side, b + e + side, a - e + side};
    Quad(mb, p, Vec3(0, 1, 0), kWhiteUv);
}

// Approximates the curve by straight chords, with angles growing from +x towards +z. Line
// lengthens both ends, so neighbouring chords overlap at their joints.
void Arc(MeshBuilder& mb, double cx, double cz, double r, double from, double to, int steps)
{
    for (int i = 0; i < steps; ++i) {
        const double a0 = from + (to - from) * i / steps, a1 = from + (to - from) * (i + 1) / steps;
        Line(mb, cx + r * anim::Cos(a0), cz + r * anim::Sin(a0), cx + r * anim::Cos(a1), cz + r * anim::Sin(a1));
    }
}

// Six quads, two for each axis. lo must be below hi on all three axes, because the outward normals
// are chosen from that order.
void Box(MeshBuilder& mb, const Vec3& lo, const Vec3& hi)
{
    const Vec3 c = (lo + hi) * 0.5;
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            Vec3 n(axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0);
            Vec3 p[4];
            for (int k = 0; k < 4; ++k) {
                // The face spans the other two axes. k visits its corners as low-low, high-low,
                // high-high, low-high, a path round the edge as Quad requires; a crossing order
                // would fold the face. The direction of that path is settled by Face.
                const int ua = (axis + 1) % 3, ub = (axis + 2) % 3;
                double q[3];
                q[axis] = s < 0 ? (axis == 0 ? lo.x : axis == 1 ? lo.y : lo.z) : (axis == 0 ? hi.x : axis == 1 ? hi.y : hi.z);
                const bool hiA = k == 1 || k == 2, hiB = k >= 2;
                q[ua] = hiA ? (ua == 0 ? hi.x : ua == 1 ? hi.y : hi.z) : (ua == 0 ? lo.x : ua == 1 ? lo.y : lo.z);
                q[ub] = hiB ? (ub == 0 ? hi.x : ub == 1 ? hi.y : hi.z) : (ub == 0 ? lo.x : ub == 1 ? lo.y : lo.z);
                p[k] = Vec3(q[0], q[1], q[2]);
            }
            (void)c;
            Quad(mb, p, n, kWhiteUv);
        }
}

// The twelve panel centres of the ball: the vertices of an icosahedron.
Vec3 PanelCentre(int i)
{
    // The golden ratio. The twelve points have equal length before normalising, and nearest
    // neighbours lie about 63 degrees apart.
    const double g = (1.0 + anim::Sqrt(5.0)) / 2.0;
    const double t[12][3] = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                             {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    return meshgen::Normalised(Vec3(t[i][0], t[i][1], t[i][2]));
}

}  // namespace

std::vector<uint8_t> BuildBallMesh(int model)
{
    // Model 1 has the densest grid, 16 by 10; model 2 lies between it and model 0.
    const int segments = model == 0 ? 12 : model == 1 ? 16 : 14;
    const int rings = model == 0 ? 8 : model == 1 ? 10 : 9;
    MeshBuilder mb;
    std::vector<std::vector<int>> ids;
    for (int r = 0; r <= rings; ++r) {
        const double lat = anim::kPi * (0.5 - double(r) / rings);
        std::vector<int> row;
        // The last column repeats the first position with u = 1 instead of 0; without it the
        // closing strip would run backwards through the whole texture. Model 0 thus has 9 rows of
        // 13 vertices.
        for (int s = 0; s <= segments; ++s) {
            const double lon = 2.0 * anim::kPi * double(s) / segments;
            const Vec3 n(anim::Cos(lat) * anim::Cos(lon), anim::Sin(lat), -anim::Cos(lat) * anim::Sin(lon));
            // The texture's top row (stored last) is the north pole.
            row.push_back(mb.AddVertex(V(n * kBallRadius, n, double(s) / segments, 1.0 - double(r) / rings)));
        }
        ids.push_back(row);
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = ids[size_t(r)][size_t(s)], b = ids[size_t(r) + 1][size_t(s)];
            const int c = ids[size_t(r) + 1][size_t(s) + 1], d = ids[size_t(r)][size_t(s) + 1];
            // At a pole the row shrinks to one point: a and d coincide in the first band, b and c
            // in the last, so the triangle without area is left out. Model 0 ends with 12 * (2 * 8
            // - 2) = 168 triangles.
            if (r > 0) mb.Triangle(a, b, d);
            if (r + 1 < rings) mb.Triangle(d, b, c);
        }
    // Outward winding: check one triangle and turn them all if needed.
    const auto& v = mb.Vertices();
    const auto& ix = mb.Indices();
    // One sample decides for the sphere because the grid emits its triangles in one turning order.
    // The vertex position serves as the outward direction, since the centre is the origin.
    const Vec3 n = (v[ix[1]].pos - v[ix[0]].pos).Cross(v[ix[2]].pos - v[ix[0]].pos);
    MeshBuilder out;
    for (const BuildVertex& bv : v) out.AddVertex(bv);
    const bool flip = n.Dot(v[ix[0]].pos) < 0;
    for (size_t i = 0; i + 2 < ix.size(); i += 3)
        flip ? out.Triangle(ix[i], ix[i + 2], ix[i + 1]) : out.Triangle(ix[i], ix[i + 1], ix[i + 2]);
    const int32_t centre[3] = {0, 0, 0};
    return M3DXWriteStaticMeshFile(out.ToMesh("ball", "Football.gtx", 0x112), int32_t(Round(kBallRadius)), centre);
}

std::vector<uint8_t> BuildBallTexture(int type)
{
    // Panel colours of the ball types: classic black, then coloured designs.
    static const uint32_t kPanel[kBallTypes] = {0xFF1A1A1A, 0xFF1C3F9A, 0xFFB01818, 0xFF1A7A2A, 0xFF202020, 0xFFD08A10,
                                                0xFF5A1A8A, 0xFF0A6A7A, 0xFF8A1A4A, 0xFF303030, 0xFFC0A020, 0xFF2050C0};
    Canvas c(64, 32, 0xFFF4F4F0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Pixel centres go through the same formula as the mesh normals, so a panel lands on
            // the sphere where it was computed and the stretching near the poles cancels out.
            const double lat = anim::kPi * (0.5 - (y + 0.5) / 32.0);
            const double lon = 2.0 * anim::kPi * (x + 0.5) / 64.0;
            const Vec3 d(anim::Cos(lat) * anim::Cos(lon), anim::Sin(lat), -anim::Cos(lat) * anim::Sin(lon));
            // Below -1, the lowest possible dot product, so the first centres always replace both.
            double best = -2, second = -2;
            for (int i = 0; i < 12; ++i) {
                const double dot = d.Dot(PanelCentre(i));
                if (dot > best) {
                    second = best;
                    best = dot;
                } else if (dot > second) {
                    second = dot;
                }
            }
            // A dot above 0.955 is within about 17 degrees of a panel centre. Seams appear where
            // the two nearest centres are almost equally close, which traces the borders between
            // panels. type indexes kPanel directly and must stay in 0..kBallTypes - 1.
            if (best > 0.955) c.Set(x, y, kPanel[type]);
            else if (best - second < 0.02) c.Set(x, y, 0xFFB8B8B8);  // seams
        }
    return Texture(c);
}

std::vector<uint8_t> BuildTestPitch()
{
    MeshBuilder grass, lines;
    // Grass: a grid of quads over the pitch and its margins, mown in stripes across it.
    const double gx = kHalfLength + 8 * kRenderPerMetre, gz = kHalfWidth + 6 * kRenderPerMetre;
    const int nx = 8, nz = 6;
    // One repeat is 1680 units and the grass is 2 * 9728 long, so u runs from 0 to about 11.6 and
    // relies on the texture repeating. u depends on x alone, which makes the stripes run along z.
    const double stripe = 2 * 5.25 * kRenderPerMetre;  // one light and one dark stripe
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const double x0 = -gx + 2 * gx * i / nx, x1 = -gx + 2 * gx * (i + 1) / nx;
            const double z0 = -gz + 2 * gz * j / nz, z1 = -gz + 2 * gz * (j + 1) / nz;
            const Vec3 p[4] = {Vec3(x0, 0, z0), Vec3(x1, 0, z0), Vec3(x1, 0, z1), Vec3(x0, 0, z1)};
            const double uv[4][2] = {{(x0 + gx) / stripe, 0.5}, {(x1 + gx) / stripe, 0.5}, {(x1 + gx) / stripe, 0.5},
                                     {(x0 + gx) / stripe, 0.5}};
            Quad(grass, p, Vec3(0, 1, 0), uv);
        }
    const double L = kHalfLength, W = kHalfWidth, m = kRenderPerMetre;
    Line(lines, -L, -W, L, -W);
    Line(lines, -L, W, L, W);
    Line(lines, -L, -W, -L, W);
    Line(lines, L, -W, L, W);
    Line(lines, 0, -W, 0, W);
    Arc(lines, 0, 0, 9.15 * m, 0, 2 * anim::kPi, 32);
    for (int s = -1; s <= 1; s += 2) {
        // in points from the goal line into the pitch. For s = 1, g is 8448 and the front of the
        // penalty area lies at 8448 - 2640 = 5808.
        const double g = s * L, in = -s;
        const double pa = 16.5 * m, pw = 20.16 * m, ga = 5.5 * m, gw = 9.16 * m;
        Line(lines, g, -pw, g + in * pa, -pw);
        Line(lines, g, pw, g + in * pa, pw);
        Line(lines, g + in * pa, -pw, g + in * pa, pw);
        Line(lines, g, -gw, g + in * ga, -gw);
        Line(lines, g, gw, g + in * ga, gw);
        Line(lines, g + in * ga, -gw, g + in * ga, gw);
        // Penalty spot and the arc outside the area.
        const double spot = g + in * 11 * m;
        Line(lines, spot - 15, 0, spot + 15, 0);
        // The area's front edge is 16.5 - 11 = 5.5 m from the spot, so the 9.15 m circle crosses
        // it about 53 degrees either side of facing.
        const double half = anim::Acos(5.5 / 9.15);
        const double facing = s > 0 ? anim::kPi : 0;
        Arc(lines, spot, 0, 9.15 * m, facing - half, facing + half, 10);
        // The goal: posts and bar, 7.32 m by 2.44 m.
        const double post = 0.12 * m, gz2 = 3.66 * m + post / 2, height = 2.44 * m;
        Box(lines, Vec3(g - post / 2, 0, -gz2 - post / 2), Vec3(g + post / 2, height, -gz2 + post / 2));
        Box(lines, Vec3(g - post / 2, 0, gz2 - post / 2), Vec3(g + post / 2, height, gz2 + post / 2));
        Box(lines, Vec3(g - post / 2, height - post, -gz2), Vec3(g + post / 2, height, gz2));
    }
    Line(lines, -15, 0, 15, 0);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) {
            // Start of the quarter turn that opens into the pitch. At the corner (L, W) it runs
            // from pi to 1.5 pi, where cosine and sine are both negative.
            const double from = sx > 0 ? (sz > 0 ? anim::kPi : anim::kPi / 2) : (sz > 0 ? 1.5 * anim::kPi : 0);
            Arc(lines, sx * L, sz * W, m, from, from + anim::kPi / 2, 3);
        }
    // One mesh, two materials: grass, then the lines and goals over it.
    M3DXWriteMesh mesh = grass.ToMesh("TestPitch", "TestPitch.gtx", 0x112);
    M3DXWriteMesh l = lines.ToMesh("lines", "TestLines.gtx", 0x112);
    // Line indices count from 0 in their own builder and must be moved past the grass vertices: 48
    // quads of 6, so 288. The joined 1008 vertices fit 16-bit indices.
    const int32_t base = int32_t(mesh.vertices.size());
    for (const M3DXWriteVertex& v : l.vertices) mesh.vertices.push_back(v);
    for (uint16_t i : l.indices) mesh.indices.push_back(uint16_t(i + base));
    mesh.materials.push_back(l.materials[0]);
    const int32_t centre[3] = {0, 0, 0};
    return M3DXWriteStaticMeshFile(mesh, int32_t(Round(gx)), centre);
}

std::vector<uint8_t> BuildGrassTexture()
{
    Canvas c(32, 32, 0xFF3C8A32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Two shades of mown grass with a fixed speckle.
            const bool dark = x >= 16;
            // A speckle of 0 to 7 from the coordinates alone, so every run gives the same bytes.
            // Green peaks at 140 + 14 = 154 and can't spill into red.
            const int n = ((x * 37 + y * 91) ^ (x * y * 13)) & 7;
            const int g = (dark ? 118 : 140) + n * 2;
            c.Set(x, y, 0xFF000000u | uint32_t(dark ? 44 : 56) << 16 | uint32_t(g) << 8 | uint32_t(dark ? 36 : 44));
        }
    return Texture(c);
}

std::vector<uint8_t> BuildLineTexture()
{
    return Texture(Canvas(8, 8, 0xFFF6F6F2));
}

}  // namespace meshgen
