/*
 * Collects vertices and triangle indices and turns them into the writer's integer mesh record.
 * Callers add vertices and triangles one at a time, using the index AddVertex returns, or let Tube
 * skin a row of ellipses through the same two methods. ToMesh leaves the lists unchanged and keeps
 * the vertex order, so an index taken before the conversion still holds after it.
 */
#include "content/mesh/MeshBuilder.h"

#include <cmath>

namespace meshgen {

// A zero vector becomes straight up, which avoids a division by zero.
Vec3 Normalised(const Vec3& v)
{
    const double l = v.Length();
    return l > 0 ? v * (1.0 / l) : Vec3(0, 1, 0);
}

int MeshBuilder::AddVertex(const BuildVertex& v)
{
    m_verts.push_back(v);
    return int(m_verts.size()) - 1;
}

// Indices are cut to 16 bits without a check, so vertices beyond 65536 can't be addressed.
void MeshBuilder::Triangle(int a, int b, int c)
{
    m_indices.push_back(uint16_t(a));
    m_indices.push_back(uint16_t(b));
    m_indices.push_back(uint16_t(c));
}

// Needs at least two rings, since a ring takes its axis from a neighbour, radii above zero, and an
// even segments: 7 would give two halves of 3 sides and leave a gap.
void MeshBuilder::Tube(const std::vector<Ring>& rings, int segments, const Vec3& sideIn, const UvRect& frontUv,
                       const UvRect& backUv, bool capFirst, bool capLast)
{
    const int n = int(rings.size());
    const int half = segments / 2;
    // Per ring: the front half's half + 1 vertices, then the back half's half + 1 (the side
    // seams are doubled so that each half has its own texture rectangle).
    std::vector<std::vector<int>> ids(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Ring& r = rings[size_t(i)];
        Vec3 axis = i + 1 < n ? rings[size_t(i) + 1].centre - r.centre : r.centre - rings[size_t(i) - 1].centre;
        // An inner ring faces along the mean of the directions before and after it, which shares a
        // bend between both sides.
        if (i > 0 && i + 1 < n) axis = Normalised(axis) + Normalised(r.centre - rings[size_t(i) - 1].centre);
        axis = Normalised(axis);
        // Keeps the part of sideIn across the axis. With an upward axis and sideIn +x, front is
        // -z.
        Vec3 side = Normalised(sideIn - axis * sideIn.Dot(axis));
        Vec3 front = axis.Cross(side);
        const double t = n > 1 ? double(i) / double(n - 1) : 0.0;
        for (int h = 0; h < 2; ++h) {
            const UvRect& uv = h == 0 ? frontUv : backUv;
            for (int k = 0; k <= half; ++k) {
                const double a = (double(h * half + k) / segments) * 2.0 * anim::kPi;
                const double c = anim::Cos(a), s = anim::Sin(a);
                BuildVertex v;
                v.pos = r.centre + side * (r.rx * c) + front * (r.rz * s);
                // Dividing by the radii gives the ellipse's own normal, which differs from the
                // direction to the centre on flat rings.
                v.normal = Normalised(side * (c / r.rx) + front * (s / r.rz));
                v.u = (uv.x0 + (uv.x1 - uv.x0) * double(k) / half) / 256.0;
                // Rows follow the ring number, not the distance, and the first ring takes the
                // bottom row y1.
                v.v = (uv.y1 + (uv.y0 - uv.y1) * t) / 256.0;
                v.weights = r.weights;
                ids[size_t(i)].push_back(AddVertex(v));
            }
        }
    }
    for (int i = 0; i + 1 < n; ++i)
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < half; ++k) {
                // With 8 segments a ring has 10 vertices and its back half starts at 5. No
                // triangle joins the doubled seam points 4 and 5.
                const int at = h * (half + 1) + k;
                const int a = ids[size_t(i)][size_t(at)], b = ids[size_t(i)][size_t(at) + 1];
                const int c = ids[size_t(i) + 1][size_t(at) + 1], d = ids[size_t(i) + 1][size_t(at)];
                Triangle(a, b, c);
                Triangle(a, c, d);
            }
    // Caps: a fan to the ring's centre, facing away from the tube.
    for (int e = 0; e < 2; ++e) {
        if (!(e == 0 ? capFirst : capLast) || n < 2) continue;
        const int i = e == 0 ? 0 : n - 1;
        const Ring& r = rings[size_t(i)];
        const Vec3 out = Normalised(e == 0 ? r.centre - rings[1].centre : r.centre - rings[size_t(n) - 2].centre);
        const UvRect& uv = frontUv;
        BuildVertex cv;
        // Pushed out by 0.35 of the smaller radius, giving a low dome.
        cv.pos = r.centre + out * (0.35 * (r.rx < r.rz ? r.rx : r.rz));
        cv.normal = out;
        cv.u = (uv.x0 + uv.x1) / 512.0;
        cv.v = (e == 0 ? uv.y1 : uv.y0) / 256.0;
        cv.weights = r.weights;
        const int centre = AddVertex(cv);
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < half; ++k) {
                const int at = h * (half + 1) + k;
                const int a = ids[size_t(i)][size_t(at)], b = ids[size_t(i)][size_t(at) + 1];
                if (e == 0) Triangle(a, centre, b);
                else Triangle(a, b, centre);
            }
    }
}

M3DXWriteMesh MeshBuilder::ToMesh(const std::string& name, const std::string& texture, int32_t flags) const
{
    M3DXWriteMesh m;
    m.name = name;
    m.flags = flags;
    M3DXWriteMaterial mat;
    mat.texture = texture;
    mat.groups.push_back(M3DXWriteGroup{4, int32_t(m_indices.size())});
    m.materials.push_back(mat);
    for (const BuildVertex& v : m_verts) {
        M3DXWriteVertex w{};
        w.pos[0] = int32_t(anim::Round(v.pos.x));
        w.pos[1] = int32_t(anim::Round(v.pos.y));
        w.pos[2] = int32_t(anim::Round(v.pos.z));
        w.normal[0] = int32_t(anim::Round(v.normal.x * 4096));
        w.normal[1] = int32_t(anim::Round(v.normal.y * 4096));
        w.normal[2] = int32_t(anim::Round(v.normal.z * 4096));
        w.colour = 0xFFFFFFFF;
        // Negative values can't enter the unsigned fields. Values above 1 pass, as the pitch's
        // repeating stripes need.
        const double u = v.u < 0 ? 0 : v.u, vv = v.v < 0 ? 0 : v.v;
        w.u = uint16_t(anim::Round(u * 1024));
        w.v = uint16_t(anim::Round(vv * 1024));
        m.vertices.push_back(w);
    }
    m.indices = m_indices;
    return m;
}

}  // namespace meshgen
