// Static meshes drawn on the headless context (each material with its own texture or none, a
// given texture over all, blending by the texture's alpha) and the mesh manager's requests.
#include "engine/GtxFile.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXMeshManager.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

// Three quads side by side (x 0..100, 100..200, 200..300; y 0..100), one material each.
std::vector<uint8_t> ThreeQuads(const char* textures[3])
{
    M3DXWriteMesh m;
    // 0x112 gives vertex records with normals and no colour, so the white of an untextured quad
    // comes from the glColor4x call in Draw.
    m.flags = 0x112;
    for (int q = 0; q < 3; ++q) {
        M3DXWriteMaterial mat;
        mat.texture = textures[q];
        // One group of type 7 over four indices, which the loader turns into two triangles, 0 1 2
        // and 0 2 3.
        mat.groups.push_back({7, 4});
        m.materials.push_back(mat);
        const int32_t x0 = q * 100;
        const int32_t c[4][2] = {{x0, 0}, {x0 + 100, 0}, {x0 + 100, 100}, {x0, 100}};
        for (int i = 0; i < 4; ++i) {
            // The loader shifts texture coordinates left by 6, and 1024 << 6 is 65536, or 1.0 in
            // 16.16, so each quad shows the whole image once.
            m.vertices.push_back({{c[i][0], c[i][1], 0}, {0, 0, 4096}, 0, uint16_t(i == 1 || i == 2 ? 1024 : 0), uint16_t(i >= 2 ? 1024 : 0)});
            m.indices.push_back(uint16_t(q * 4 + i));
        }
    }
    const int32_t centre[3] = {0, 0, 0};
    return M3DXWriteStaticMeshFile(m, 300, centre);
}

// Builds a one-texel texture file, so a quad has the same colour wherever it is sampled and the
// tests can compare single pixels.
std::vector<uint8_t> Plain(uint16_t format, uint16_t type, std::vector<uint8_t> texel)
{
    GtxHeader h;
    h.format = format;
    h.type = type;
    h.width = 1;
    h.height = 1;
    std::vector<uint8_t> out;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must return its bytes.
    EXPECT_TRUE(CGtxFile::Build(h, {}, texel, false, out));
    return out;
}

class M3DXMeshDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Create()) << m_gl.GetError();
        const char* names[3] = {"red.gtx", "", "half.gtx"};
        // The 565 texels are stored low byte first: 00 F8 is 0xF800, full red, and E0 07 is
        // 0x07E0, full green. The texel of half.gtx is blue with alpha 128.
        gvtest::PackRecords records = {
            {"quads.mesh", ThreeQuads(names)},
            {"red.gtx", Plain(GTX_RGB, GTX_TYPE_565, {0x00, 0xF8})},
            {"green.gtx", Plain(GTX_RGB, GTX_TYPE_565, {0xE0, 0x07})},
            {"half.gtx", Plain(GTX_RGBA, GTX_TYPE_UNSIGNED_BYTE, {0, 0, 255, 128})},
            {"broken.mesh", {'M', '3', 'D', 'F', 9, 0, 0, 0}},
        };
        ASSERT_TRUE(gvtest::WritePack(m_dir.File("res.pak"), 0, records));
        ASSERT_TRUE(m_packs.Add(m_dir.File("res.pak")));
        // Names are registered first and loaded together after the loop. By then the context
        // exists and the pack is mounted.
        for (const char* t : {"red.gtx", "green.gtx", "half.gtx"}) m_textures.AddTextureToManager(t);
        m_textures.LoadTextureManager();
    }

    gvtest::Picture Draw(CM3DXMesh& mesh, CM3DTexture2* texture)
    {
        glViewport(0, 0, 320, 480);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Loaded positions are model units shifted left by 4, so this window spans 300 by 100
        // units and the three quads fill the viewport, each about 107 pixels wide.
        glOrthox(0, 300 << 4, 0, 100 << 4, -65536, 65536);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glColor4x(65536, 65536, 65536, 65536);
        if (texture) mesh.DrawDisplayListWithTexture(texture, nullptr);
        else mesh.DrawDisplayList();
        glFinish();
        return gvtest::ReadFrame(320, 480);
    }
    // The middle of quad q.
    static uint32_t Quad(const gvtest::Picture& p, int q) { return p.At(53 + 107 * q, 240); }

    // Members are destroyed in reverse order, so the context outlives the packs, the device and
    // the textures declared after it.
    CHeadlessGL m_gl;
    gvtest::TempDir m_dir;
    gvtest::GamePacks m_packs;
    CM3DDevice2 m_device;
    CM3DTextureManager m_textures;
};

TEST_F(M3DXMeshDrawTest, MaterialsDrawWithTheirOwnTexturesOrNone)
{
    CM3DXMesh mesh;
    ASSERT_EQ(mesh.Load("quads.mesh", &m_device, &m_textures), 0);
    ASSERT_EQ(mesh.m_nMaterialCount, 3);
    // Outside a match all three draw in order: red, untextured white, and the half-transparent
    // blue texture drawn opaque (DrawDisplayList switches blending off).
    gvtest::Picture p = Draw(mesh, nullptr);
    EXPECT_EQ(Quad(p, 0), 0xFF0000u);
    EXPECT_EQ(Quad(p, 1), 0xFFFFFFu);
    EXPECT_EQ(Quad(p, 2), 0x0000FFu);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // A given texture covers every material; with alpha it blends over the background.
    p = Draw(mesh, m_textures.GetTextureFromName("green.gtx"));
    for (int q = 0; q < 3; ++q) EXPECT_EQ(Quad(p, q), 0x00FF00u) << q;
    p = Draw(mesh, m_textures.GetTextureFromName("half.gtx"));
    // Draw does not touch blending itself, so this is the state that DrawDisplayListWithTexture
    // left behind.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    const uint32_t blended = Quad(p, 1);
    // Blue 255 at alpha 128 over black gives 128, and the margin of 3 allows for rounding. The
    // shift in the next check shows that red and green stayed 0.
    EXPECT_NEAR(int(blended & 0xFF), 128, 3);
    EXPECT_EQ(blended >> 8, 0u);
}

TEST_F(M3DXMeshDrawTest, ManagerLoadsEachRequestOnce)
{
    CM3DXMeshManager meshes;
    meshes.AddMeshToManager("quads", ".mesh");
    meshes.AddMeshToManager("broken.mesh");
    EXPECT_EQ(meshes.GetMeshCount(), 2);
    EXPECT_EQ(meshes.GetMeshFromName("quads"), nullptr);
    // Each step deals with one pending request and returns 1, even for the file that fails; 0
    // means nothing is left to load.
    EXPECT_EQ(meshes.LoadMeshManagerStep(&m_device, &m_textures), 1);
    EXPECT_EQ(meshes.LoadMeshManagerStep(&m_device, &m_textures), 1);
    EXPECT_EQ(meshes.LoadMeshManagerStep(&m_device, &m_textures), 0);
    ASSERT_NE(meshes.GetMeshFromName("quads"), nullptr);
    EXPECT_EQ(meshes.GetMeshFromName("quads")->m_nMaterialCount, 3);
    EXPECT_EQ(meshes.GetMeshFromName("quads.mesh"), meshes.GetMeshFromIndex(0));
    EXPECT_EQ(meshes.GetMeshFromName("Quads"), nullptr);  // case counts
    EXPECT_EQ(meshes.GetMeshFromName(""), nullptr);
    // The file that fails keeps an empty mesh and is not tried again.
    ASSERT_NE(meshes.GetMeshFromIndex(1), nullptr);
    EXPECT_EQ(meshes.GetMeshFromIndex(1)->m_nIndexCount, 0);
    EXPECT_EQ(meshes.GetMeshFromIndex(2), nullptr);
}

}  // namespace
