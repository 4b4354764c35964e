// The mesh generator: the same sources give the same bytes, and what it writes the engine reads:
// the player hierarchy with its skeleton and skinned body, the hair in the head patch's space, the
// kit on its own standing where the set-up screens expect it.
#include "content/mesh/BallAndPitch.h"
#include "content/mesh/PlayerMesh.h"
#include "content/mesh/StripMesh.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(MeshGenerator, SameBytesEveryRun)
{
    EXPECT_EQ(meshgen::BuildPlayerHierarchy(), meshgen::BuildPlayerHierarchy());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(meshgen::BuildHairMesh(i), meshgen::BuildHairMesh(i));
    EXPECT_EQ(meshgen::BuildTestPitch(), meshgen::BuildTestPitch());
    EXPECT_EQ(meshgen::BuildStripMesh(), meshgen::BuildStripMesh());
    EXPECT_EQ(meshgen::BuildBallTexture(3), meshgen::BuildBallTexture(3));
    EXPECT_NE(meshgen::BuildBallTexture(0), meshgen::BuildBallTexture(1));
}

TEST(MeshGenerator, PlayerHierarchyReadsBack)
{
    const std::vector<uint8_t> bytes = meshgen::BuildPlayerHierarchy();
    M3DXFrame* root = nullptr;
    M3DXVector3 centre;
    int radius = 0;
    ASSERT_EQ(M3DXParseHierarchy(bytes.data(), int32_t(bytes.size()), nullptr, &root, &centre, &radius), 0);
    // The skeleton under the root bone, then the body frame.
    ASSERT_NE(root->pFirstChild, nullptr);
    EXPECT_STREQ(root->pFirstChild->Name, "Bip01");
    for (const char* bone : {"Bip01_Head", "Bip01_R_Hand", "Bip01_L_Toe0", "Player_Body"})
        EXPECT_NE(M3DXFrameFind(root, bone), nullptr) << bone;
    M3DXMeshContainer* c = M3DXFrameFind(root, "Player_Body")->pMeshContainer;
    ASSERT_TRUE(c && c->pSkinInfo);
    // Low polygon, as the phone drew it: a few hundred triangles.
    const int triangles = c->pMesh->m_nIndexCount / 3;
    EXPECT_GT(triangles, 200);
    EXPECT_LT(triangles, 1000);
    EXPECT_GT(radius, 0);
    M3DXReleaseFrame(root);
}

TEST(MeshGenerator, HairSitsOnTheHeadPatch)
{
    // In patch space y is up from a point 12.6 cm above the head's pivot: the cap reaches
    // about 16 cm higher and hangs lower at the back (+z) than at the front.
    for (int style = 0; style < 3; ++style) {
        const std::vector<uint8_t> bytes = meshgen::BuildHairMesh(style);
        CM3DXMesh mesh;
        ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, nullptr, &mesh), 0);
        int top = -1000, bottom = 1000;
        for (int v = 0; v < mesh.m_nVertexCount; ++v) {
            top = std::max(top, mesh.m_pPositions[v].y >> 4);
            bottom = std::min(bottom, mesh.m_pPositions[v].y >> 4);
        }
        EXPECT_GT(top, 14) << style;
        EXPECT_LT(top, 24) << style;
        EXPECT_LT(bottom, 0) << style;
    }
}

TEST(MeshGenerator, TheStripStandsAboveItsOriginFacingTheViewer)
{
    const std::vector<uint8_t> bytes = meshgen::BuildStripMesh();
    CM3DXMesh mesh;
    ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, nullptr, &mesh), 0);
    int top = -100000, bottom = 100000, left = 100000, right = -100000;
    for (int v = 0; v < mesh.m_nVertexCount; ++v) {
        const GLTvec3D& p = mesh.m_pPositions[v];
        top = std::max(top, p.y >> 4);
        bottom = std::min(bottom, p.y >> 4);
        left = std::min(left, p.x >> 4);
        right = std::max(right, p.x >> 4);
    }
    // The screens place it by its origin: its middle stands at the height they count on, the kit
    // about 74 cm from the shorts' hem to the collar, the sleeves spread a little wider.
    const double cm = meshgen::kStripUnitsPerCm;
    EXPECT_NEAR((top + bottom) / 2.0, 125, 6);
    EXPECT_NEAR((top - bottom) / cm, 84, 8);
    EXPECT_NEAR((right - left) / cm, 78, 8);
    EXPECT_NEAR(left + right, 0, 2) << "centred on its upright axis, so it turns in place";
    // Every triangle turns its outside out (the previews cull the faces turned away): the
    // normals of a triangle's corners agree with its winding.
    int inward = 0;
    for (int i = 0; i + 2 < mesh.m_nIndexCount; i += 3) {
        const GLTvec3D& a = mesh.m_pPositions[mesh.m_pIndices[i]];
        const GLTvec3D& b = mesh.m_pPositions[mesh.m_pIndices[i + 1]];
        const GLTvec3D& c = mesh.m_pPositions[mesh.m_pIndices[i + 2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const GLTvec3D& n = mesh.m_pNormals[mesh.m_pIndices[i]];
        inward += nx * n.x + ny * n.y + nz * n.z < 0;
    }
    EXPECT_LT(inward, mesh.m_nIndexCount / 3 / 20) << "of " << mesh.m_nIndexCount / 3;
    EXPECT_LT(mesh.m_nIndexCount / 3, 1000) << "low polygon";
}

}  // namespace
