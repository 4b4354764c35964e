// Geometry helpers of the mesh generators: vertices with normals, texture coordinates and bone
// weights, triangles, elliptical tubes and caps, and the conversion into the M3DX writer's
// records. All arithmetic is plain double with the generator's own trigonometry, so the same
// sources give the same bytes on every build.
#pragma once

#include "content/anim/AnimMath.h"
#include "engine/m3d/M3DXFile.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace meshgen {

using anim::Vec3;

// A texture rectangle in pixels of a 256 x 256 sheet (x0, y0 top left, row 0 at the top).
struct UvRect {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

struct BuildVertex {
    Vec3 pos{};               // model units
    Vec3 normal{};            // unit length
    double u = 0.0, v = 0.0;  // 0..1 of the texture
    std::vector<std::pair<int, int>> weights;  // bone, weight (1024 = 1.0)
};

// One cross-section of a tube: an ellipse around centre in the plane across axis.
struct Ring {
    Vec3 centre{};              // model units
    double rx = 0.0, rz = 0.0;  // half-width along the side, half-depth along the front
    std::vector<std::pair<int, int>> weights;
};

class MeshBuilder {
public:
    int AddVertex(const BuildVertex& v);
    void Triangle(int a, int b, int c);
    // A tube through the rings (in order along its axis) with `segments` sides, its front half
    // (the right side across the front to the left) mapped onto `front` and its back half onto
    // `back`, rows of the rectangles running from the first ring to the last. side is the
    // model direction of angle 0; the front is axis x side.
    void Tube(const std::vector<Ring>& rings, int segments, const Vec3& side, const UvRect& front, const UvRect& back,
              bool capFirst, bool capLast);

    const std::vector<BuildVertex>& Vertices() const { return m_verts; }
    const std::vector<uint16_t>& Indices() const { return m_indices; }

    // The mesh record: one material with one triangle list, positions rounded to model units,
    // normals to 20.12, texture coordinates to 1024ths of the texture.
    M3DXWriteMesh ToMesh(const std::string& name, const std::string& texture, int32_t flags) const;

private:
    std::vector<BuildVertex> m_verts;
    std::vector<uint16_t> m_indices;
};

Vec3 Normalised(const Vec3& v);

}  // namespace meshgen
