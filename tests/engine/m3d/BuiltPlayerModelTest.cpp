// The player model, hair and balls of the built game pack: the skin holds together (every
// vertex's weights make one, every bone is a frame of the skeleton), the rest pose skins to the
// model as authored, and posed in the animations the player stands on the ground at his height.
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

class BuiltPlayerModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        ASSERT_EQ(m_player.Load("Player1.smesh", &m_device, nullptr, 0), 0);
        M3DXFrame* body = M3DXFrameFind(m_player.GetRoot(), "Player_Body");
        ASSERT_NE(body, nullptr);
        m_body = body->pMeshContainer;
        ASSERT_TRUE(m_body && m_body->pSkinInfo && m_body->pMesh);
    }

    // Skins the model as posed now; lowest and highest y in model units.
    void Extent(int& low, int& high)
    {
        m_player.UpdateFrameMatrices();
        m_body->pSkinInfo->TransformBones(m_body->pMesh, m_body->pWorkPositions, m_body->pWorkUVs, m_body->pWorkNormals);
        low = 1 << 30;
        high = -(1 << 30);
        for (int v = 0; v < m_body->pMesh->m_nVertexCount; ++v) {
            low = std::min(low, m_body->pWorkPositions[v].y >> 4);
            high = std::max(high, m_body->pWorkPositions[v].y >> 4);
        }
    }

    gvtest::GamePacks m_packs;
    CM3DDevice2 m_device;
    CM3DXSkinMesh m_player;
    M3DXMeshContainer* m_body = nullptr;
};

TEST_F(BuiltPlayerModelTest, SkinHoldsTogether)
{
    EXPECT_TRUE(m_player.HasSkin());
    const M3DXSkinInfomation& skin = *m_body->pSkinInfo;
    std::map<int, int> sums;
    for (int b = 0; b < skin.nBones; ++b) {
        EXPECT_NE(M3DXFrameFind(m_player.GetRoot(), skin.GetBoneName(b)), nullptr) << skin.GetBoneName(b);
        for (int i = 0; i < skin.pBones[b].nWeights; ++i) sums[skin.pBones[b].pWeights[i].nVertex] += skin.pBones[b].pWeights[i].nWeight;
    }
    EXPECT_EQ(int(sums.size()), m_body->pMesh->m_nVertexCount);
    for (const auto& [v, sum] : sums) EXPECT_EQ(sum, 1024) << "vertex " << v;
    // Positions, normals and coordinates for the kit sheet; one triangle list.
    EXPECT_EQ(m_body->pMesh->m_nFlags, 0x112);
    EXPECT_NE(m_body->pWorkNormals, nullptr);
    EXPECT_EQ(m_body->pMesh->m_nIndexCount % 3, 0);
    for (int i = 0; i < m_body->pMesh->m_nVertexCount; ++i) {
        EXPECT_LE(m_body->pMesh->m_pUVs[i].u, 65536);
        EXPECT_LE(m_body->pMesh->m_pUVs[i].v, 65536);
    }
}

TEST_F(BuiltPlayerModelTest, RestPoseSkinsToTheModelAsAuthored)
{
    // The frames as the file gives them are the rest pose the offsets undo.
    m_player.UpdateFrameMatrices();
    m_body->pSkinInfo->TransformBones(m_body->pMesh, m_body->pWorkPositions, m_body->pWorkUVs, m_body->pWorkNormals);
    int worst = 0;
    for (int v = 0; v < m_body->pMesh->m_nVertexCount; ++v) {
        const GLTvec3D& a = m_body->pWorkPositions[v];
        const GLTvec3D& b = m_body->pMesh->m_pPositions[v];
        worst = std::max({worst, std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
    }
    // Within two model units (1.7 cm) after the fixed-point products down the limbs.
    EXPECT_LE(worst, 32);
}

TEST_F(BuiltPlayerModelTest, PosedPlayerStandsOnTheGround)
{
    CM3DXAnimationController actions;
    struct Case {
        const char* action;
        int lowMax, highMin, highMax;  // model units (1.19 a centimetre)
    } cases[] = {
        // Standing: boots on the ground, the crown at about 1.8 m.
        {"Act\\WAIT.anim", 3, 205, 222},
        // Running and kicking: a foot on the ground, the body not above standing height.
        {"Act\\RUN.anim", 6, 190, 222},
        {"Act\\KICK.anim", 6, 180, 222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        CM3DXAnimationSet* set = actions.Load(c.action, 1);
        ASSERT_NE(set, nullptr);
        actions.MapAnimationSetToFrame(m_player.GetRoot(), 0);
        set->SetTime(0);
        int low, high;
        Extent(low, high);
        EXPECT_GE(low, -3);
        EXPECT_LE(low, c.lowMax);
        EXPECT_GE(high, c.highMin);
        EXPECT_LE(high, c.highMax);
    }
}

TEST(BuiltMeshes, HairAndBallsLoad)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    CM3DDevice2 device;
    for (const char* name : {"hair_0.mesh", "hair_1.mesh", "hair_2.mesh", "FootBall0.mesh", "FootBall1.mesh", "FootBall2.mesh",
                             "TestPitch.mesh"}) {
        CM3DXMesh mesh;
        EXPECT_EQ(mesh.Load(name, &device, static_cast<CM3DTextureManager*>(nullptr)), 0) << name;
        EXPECT_GT(mesh.m_nIndexCount, 0) << name;
    }
    // The ball: 11 cm drawn at 3000 / 4096 of its model, as the renderer scales it.
    CM3DXMesh ball;
    ASSERT_EQ(ball.Load("FootBall0.mesh", &device, static_cast<CM3DTexture2*>(nullptr)), 0);
    int top = 0;
    for (int v = 0; v < ball.m_nVertexCount; ++v) top = std::max(top, ball.m_pPositions[v].y >> 4);
    EXPECT_NEAR(top * 3000 / 4096, 18, 1);
}

}  // namespace
