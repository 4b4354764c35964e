// The 3D device without drawing: display lists built from every primitive type and vertex
// format, the on-screen test of world points, and the stored transforms.
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXDisplayList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// n vertices of the 10-byte format (x, y, z, u, v), vertex i at (i, -i, 2i) with u = 100 i.
std::vector<uint8_t> XyzUv(int n)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < n; ++i) {
        const int16_t v[5] = {int16_t(i), int16_t(-i), int16_t(2 * i), int16_t(100 * i), int16_t(4096)};
        const uint8_t* b = reinterpret_cast<const uint8_t*>(v);
        out.insert(out.end(), b, b + 10);
    }
    return out;
}

std::vector<uint16_t> Indices(const CM3DXDisplayList& l) { return {l.m_pIndices, l.m_pIndices + l.m_nIndexCount}; }

TEST(M3DDevice2, BuildPrimitiveExpandsEveryType)
{
    struct Case {
        int type, primitives, vertices, primitiveCount, mode;
        std::vector<uint16_t> expect;
    } cases[] = {
        {2, 2, 4, 2, 1, {0, 1, 2, 3}},
        {3, 3, 4, 3, 1, {0, 1, 1, 2, 2, 3}},
        {4, 2, 6, 2, 4, {0, 1, 2, 3, 4, 5}},
        // Every second triangle of a strip has its last two indices swapped.
        {5, 3, 5, 3, 4, {0, 1, 2, 1, 3, 2, 2, 3, 4}},
        {7, 2, 8, 4, 4, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {8, 2, 6, 4, 4, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}},
    };
    CM3DDevice2 device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CM3DXDisplayList list;
        const std::vector<uint8_t> src = XyzUv(c.vertices);
        ASSERT_EQ(device.BuildPrimitive(&list, c.type, 0, c.primitives, M3DFMT_XYZ_UV, src.data()), 0);
        EXPECT_EQ(list.m_nVertexCount, c.vertices);
        EXPECT_EQ(list.m_nPrimitiveCount, c.primitiveCount);
        EXPECT_EQ(list.m_nMode, c.mode);
        EXPECT_EQ(Indices(list), c.expect);
    }
    // A strip of n triangles has 3n indices; a quad strip of four quads (ten vertices) 24.
    CM3DXDisplayList strip, quads;
    const std::vector<uint8_t> src = XyzUv(10);
    ASSERT_EQ(device.BuildPrimitive(&strip, 5, 0, 7, M3DFMT_XYZ_UV, src.data()), 0);
    EXPECT_EQ(strip.m_nIndexCount, 21);
    ASSERT_EQ(device.BuildPrimitive(&quads, 8, 0, 4, M3DFMT_XYZ_UV, src.data()), 0);
    EXPECT_EQ(quads.m_nIndexCount, 24);
}

TEST(M3DDevice2, BuildPrimitiveReadsEachVertexFormat)
{
    CM3DDevice2 device;
    // 0x42: x, y, z and a colour; no texture coordinates.
    const int16_t coloured[2][6] = {{1, 2, 3, -1, -1, 0}, {-4, 5, -6, 0, 0, 0}};
    CM3DXDisplayList a;
    ASSERT_EQ(device.BuildPrimitive(&a, 2, 0, 1, M3DFMT_XYZ_COLOUR, coloured), 0);
    EXPECT_EQ(a.m_pUVs, nullptr);
    EXPECT_EQ(a.m_pPositions[1].x, -4 << 4);
    EXPECT_EQ(a.m_pPositions[1].z, -6 << 4);
    // 0x112: x, y, z, a normal that is not read, then u and v as unsigned 16-bit.
    const uint16_t normal[2][8] = {{7, 8, 9, 0, 4096, 0, 4096, 65535}, {0, 0, 0, 0, 0, 0, 0, 0}};
    CM3DXDisplayList b;
    ASSERT_EQ(device.BuildPrimitive(&b, 2, 0, 1, M3DFMT_XYZ_N_UV, normal), 0);
    ASSERT_NE(b.m_pUVs, nullptr);
    EXPECT_EQ(b.m_pPositions[0].y, 8 << 4);
    EXPECT_EQ(b.m_pUVs[0].u, 65536);
    EXPECT_EQ(b.m_pUVs[0].v, 65535 << 4);
}

TEST(M3DDevice2, BuildPrimitiveRefusesWhatItCannotBuild)
{
    CM3DDevice2 device;
    const std::vector<uint8_t> src = XyzUv(8);
    for (int type : {0, 1, 6, 9}) {
        CM3DXDisplayList list;
        EXPECT_EQ(device.BuildPrimitive(&list, type, 0, 2, M3DFMT_XYZ_UV, src.data()), int(0x80004005)) << type;
        EXPECT_EQ(list.m_pIndices, nullptr);
    }
    CM3DXDisplayList list;
    EXPECT_EQ(device.BuildPrimitive(&list, 4, 0, 1, 0x999, src.data()), int(0x80004005));
    EXPECT_EQ(device.BuildPrimitive(&list, 4, 0, 1, M3DFMT_XYZ_UV, nullptr), int(0x80004005));
    // More vertices than 16-bit indices can name.
    EXPECT_EQ(device.BuildPrimitive(&list, 4, 0, 30000, M3DFMT_XYZ_UV, src.data()), int(0x80004005));
    EXPECT_EQ(list.m_pPositions, nullptr);
}

TEST(M3DDevice2, PositionVisibilityThroughTheViewTransform)
{
    CM3DDevice2 device;
    MtxFx44 view;
    M3DXMatrix_LoadIdentity(&view);
    device.SetTransform(M3DTS_VIEW, &view);
    // Without an application object the screen is 480 x 320: on screen within 355 and 220.
    struct Case {
        M3DXVector3 p;
        int result;
        unsigned long flags;
        M3DXVector3 screen;
    } cases[] = {
        {{0, 0, -10}, 0, M3DVIS_NEAR, {}},
        {{0, 0, 5}, 0, M3DVIS_NEAR, {}},
        {{0, 0, -165001}, 0, M3DVIS_FAR, {}},
        {{0, 0, -11}, 1, 0, {0, 0, 11}},
        {{100, 50, -1000}, 1, 0, {96, -30, 1000}},
        {{500, 0, -1000}, 1, M3DVIS_RIGHT, {480, 0, 1000}},
        {{-500, 0, -1000}, 1, M3DVIS_LEFT, {-480, 0, 1000}},
        // Screen y grows with the view's y (y x 600 / z, z negative, flips the sign).
        {{0, 400, -1000}, 1, M3DVIS_TOP, {0, -240, 1000}},
        {{0, -400, -1000}, 1, M3DVIS_BOTTOM, {0, 240, 1000}},
    };
    for (const Case& c : cases) {
        unsigned long flags = 999;
        M3DXVector3 screen;
        EXPECT_EQ(device.TestPositionVisibility(&c.p, &screen, &flags), c.result) << c.p.z << " " << c.p.x;
        EXPECT_EQ(flags, c.flags) << c.p.z << " " << c.p.x;
        if (c.result) {
            EXPECT_EQ(screen, c.screen) << c.p.x << " " << c.p.y;
        }
    }
    // The matrix form only refuses points at or behind the eye.
    M3DXVector3 p(0, 0, -5), screen;
    unsigned long flags = 0;
    EXPECT_EQ(device.TestPositionVisibility(&view, &p, &screen, &flags), 1);
    p.z = 0;
    EXPECT_EQ(device.TestPositionVisibility(&view, &p, &screen, &flags), 0);
    EXPECT_EQ(flags, unsigned(M3DVIS_NEAR));
}

TEST(M3DDevice2, StoredTransformsAndThePipeline)
{
    CM3DDevice2 device;
    MtxFx44 view, world, got, pipe, want;
    M3DXMatrix_DefTranslate(0, 0, -500, &view);
    M3DXMatrix_DefRotateY(16384, &world);
    world.m[12] = 7;
    device.SetTransform(M3DTS_VIEW, &view);
    device.SetTransform(M3DTS_WORLD, &world);
    device.GetTransform(M3DTS_WORLD, &got);
    EXPECT_EQ(std::memcmp(&got, &world, sizeof got), 0);
    device.GetCurrentPipeLineMatrix(&pipe);
    M3DXMatrix_GetProduct(&view, &world, &want);
    EXPECT_EQ(std::memcmp(&pipe, &want, sizeof pipe), 0);
    // The pipeline carries the world translation through the view.
    EXPECT_EQ(pipe.m[12], 7);
    EXPECT_EQ(pipe.m[14], -500);
}

}  // namespace
