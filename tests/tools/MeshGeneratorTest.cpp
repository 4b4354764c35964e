// The mesh generator: the same sources give the same bytes, and what it writes the engine reads:
// the player hierarchy with its skeleton and skinned body, the hair in the head patch's space.
#include "content/mesh/BallAndPitch.h"
#include "content/mesh/PlayerMesh.h"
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

}  // namespace
