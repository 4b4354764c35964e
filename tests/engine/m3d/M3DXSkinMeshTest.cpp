// Skinned meshes: bone binding on load, blending by weights, rigid drawing of a model without
// skin, and the key-frame cache (nearest key, bounds, shared buffers). Small hierarchies are
// written with the M3DX writer and read back through a test pack.
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

const int32_t kIdentity43[12] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0};

M3DXWriteFrame Frame(const char* name, int tx, int ty, int tz)
{
    M3DXWriteFrame f;
    f.name = name;
    std::copy(kIdentity43, kIdentity43 + 12, f.matrix);
    std::copy(kIdentity43, kIdentity43 + 12, f.placement);
    f.matrix[9] = tx;
    f.matrix[10] = ty;
    f.matrix[11] = tz;
    return f;
}

// A triangle around the origin of its frame, 40 units a side.
M3DXWriteMesh Triangle()
{
    M3DXWriteMesh m;
    m.flags = 0x112;
    M3DXWriteMaterial mat;
    mat.texture = "none.gtx";
    mat.groups.push_back({4, 3});
    m.materials.push_back(mat);
    const int32_t p[3][3] = {{-20, -20, 0}, {20, -20, 0}, {0, 20, 0}};
    for (int i = 0; i < 3; ++i) {
        M3DXWriteVertex v{{p[i][0], p[i][1], p[i][2]}, {0, 0, 4096}, 0, 0, 0};
        m.vertices.push_back(v);
        m.indices.push_back(uint16_t(i));
    }
    return m;
}

class M3DXSkinMeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rigid: "A" at (100, 0, 0) carries a triangle, its child "B" at (0, 50, 0) another.
        M3DXWriteFrame a = Frame("A", 100, 0, 0), b = Frame("B", 0, 50, 0);
        a.meshes.push_back(Triangle());
        b.meshes.push_back(Triangle());
        a.children.push_back(b);
        // Skinned: two bones, "Low" at the origin and "High" 100 up; vertex 0 belongs to Low,
        // vertex 1 to High, vertex 2 half to each.
        M3DXWriteFrame low = Frame("Low", 0, 0, 0), high = Frame("High", 0, 100, 0), body = Frame("Body", 0, 0, 0);
        low.children.push_back(high);
        M3DXWriteMesh skin = Triangle();
        M3DXWriteBone bl{"Low", {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0}, {{0, 1024}, {2, 512}}};
        M3DXWriteBone bh{"High", {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, -100, 0}, {{1, 1024}, {2, 512}}};
        skin.bones = {bl, bh};
        body.meshes.push_back(skin);
        M3DXWriteMesh orphan = skin;
        orphan.bones[1].name = "Nowhere";
        M3DXWriteFrame lost = Frame("Body", 0, 0, 0);
        lost.meshes.push_back(orphan);
        const int32_t centre[3] = {1, 2, 3};
        gvtest::PackRecords records = {
            {"rigid.smesh", M3DXWriteHierarchyFile({a}, 77, centre)},
            {"skin.smesh", M3DXWriteHierarchyFile({low, body}, 77, centre)},
            {"lost.smesh", M3DXWriteHierarchyFile({low, lost}, 77, centre)},
        };
        ASSERT_TRUE(gvtest::WritePack(m_dir.File("res.pak"), 0, records));
        ASSERT_TRUE(m_packs.Add(m_dir.File("res.pak")));
    }

    gvtest::TempDir m_dir;
    gvtest::GamePacks m_packs;
    CM3DDevice2 m_device;
};

TEST_F(M3DXSkinMeshTest, LoadBindsBonesAndFailsForAMissingFrame)
{
    CM3DXSkinMesh skin;
    ASSERT_EQ(skin.Load("skin.smesh", &m_device, nullptr, 0), 0);
    EXPECT_TRUE(skin.HasSkin());
    EXPECT_EQ(skin.GetRadius(), 77);
    EXPECT_EQ(skin.GetCenter(), M3DXVector3(1, 2, 3));
    M3DXMeshContainer* c = M3DXFrameFind(skin.GetRoot(), "Body")->pMeshContainer;
    EXPECT_EQ(c->pSkinInfo->ppBoneMatrices[1], &M3DXFrameFind(skin.GetRoot(), "High")->CombinedMatrix);

    CM3DXSkinMesh rigid;
    ASSERT_EQ(rigid.Load("rigid.smesh", &m_device, nullptr, 0), 0);
    EXPECT_FALSE(rigid.HasSkin());

    CM3DXSkinMesh lost;
    EXPECT_EQ(lost.Load("lost.smesh", &m_device, nullptr, 0), int(0x80004005));
    EXPECT_NE(lost.GetRoot(), nullptr);  // the frames stay
    EXPECT_EQ(lost.Load("missing.smesh", &m_device, nullptr, 0), int(0x80004005));
    EXPECT_EQ(lost.GetRoot(), nullptr);
}

TEST_F(M3DXSkinMeshTest, VerticesBlendBetweenTheirBones)
{
    CM3DXSkinMesh skin;
    ASSERT_EQ(skin.Load("skin.smesh", &m_device, nullptr, 0), 0);
    // Move the upper bone 40 to the right: its vertex follows, the shared one goes halfway.
    M3DXFrame* high = M3DXFrameFind(skin.GetRoot(), "High");
    high->TransformationMatrix.m[12] = 40;
    skin.UpdateFrameMatrices();
    M3DXMeshContainer* c = M3DXFrameFind(skin.GetRoot(), "Body")->pMeshContainer;
    c->pSkinInfo->TransformBones(c->pMesh, c->pWorkPositions, c->pWorkUVs, c->pWorkNormals);
    EXPECT_EQ(c->pWorkPositions[0].x, -20 << 4);
    EXPECT_EQ(c->pWorkPositions[1].x, (20 + 40) << 4);
    EXPECT_EQ(c->pWorkPositions[2].x, 20 << 4);
    EXPECT_EQ(c->pWorkPositions[2].y, 20 << 4);
    // A quarter turn of the upper bone about z turns its vertex's normal with it.
    M3DXMatrix_DefRotateZ(16384, &high->TransformationMatrix);
    high->TransformationMatrix.m[13] = 100;
    skin.UpdateFrameMatrices();
    c->pSkinInfo->TransformBones(c->pMesh, c->pWorkPositions, c->pWorkUVs, c->pWorkNormals);
    EXPECT_EQ(c->pWorkNormals[1].z, 65536);
    // (20, -20) is (20, -120) from the bone; turned, (120, 20) from it: (120, 120).
    EXPECT_EQ(c->pWorkPositions[1].x, 120 << 4);
    EXPECT_EQ(c->pWorkPositions[1].y, 120 << 4);
}

class M3DXSkinMeshDrawTest : public M3DXSkinMeshTest {
protected:
    void SetUp() override
    {
        M3DXSkinMeshTest::SetUp();
        ASSERT_TRUE(m_gl.Create()) << m_gl.GetError();
        glViewport(0, 0, 320, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Model units are 1/4096 of an OpenGL unit.
        glOrthox(-200 << 4, 200 << 4, -300 << 4, 300 << 4, -65536, 65536);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Lit pixels of the frame: the model units -200..200 across, -300..300 up.
    static bool Lit(const gvtest::Picture& p, int x, int y)
    {
        return p.At(int((x + 200) * 320 / 400), int((300 - y) * 480 / 600)) != 0;
    }
    CHeadlessGL m_gl;
};

TEST_F(M3DXSkinMeshDrawTest, ModelWithoutSkinDrawsEachFrameRigidly)
{
    CM3DXSkinMesh rigid;
    ASSERT_EQ(rigid.Load("rigid.smesh", &m_device, nullptr, 0), 0);
    rigid.DrawSkinOrKeyFrame(nullptr, nullptr);
    glFinish();
    const gvtest::Picture p = gvtest::ReadFrame(320, 480);
    EXPECT_TRUE(Lit(p, 100, 0));   // A's triangle at (100, 0)
    EXPECT_TRUE(Lit(p, 100, 50));  // B's at (100, 50)
    EXPECT_FALSE(Lit(p, 0, 0));
    EXPECT_FALSE(Lit(p, 100, 90));
}

TEST_F(M3DXSkinMeshDrawTest, CacheDrawsTheNearestCachedKey)
{
    CM3DXSkinMesh rigid;
    ASSERT_EQ(rigid.Load("rigid.smesh", &m_device, nullptr, 0), 0);
    M3DXFrame* a = M3DXFrameFind(rigid.GetRoot(), "A");
    // Keys 0, 1024 and 3072 (none at 2048): frame A lifted by 10 units a key.
    for (int key : {0, 1024, 3072}) {
        a->TransformationMatrix.m[13] = key / 1024 * 10;
        rigid.CacheKeyFrame(3, key);
    }
    rigid.CacheKeyFrame(3, 1024);  // already cached: nothing added
    rigid.CacheKeyFrame(40, 0);    // no such slot
    rigid.CacheKeyFrame(-1, 0);
    EXPECT_EQ(rigid.GetCachedKeyCount(3), 3);
    EXPECT_EQ(rigid.GetCachedKeyCount(40), 0);
    CM3DXMesh* shared = rigid.GetCacheMesh(3);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->m_nVertexCount, 6);
    EXPECT_EQ(shared->m_nIndexCount, 6);
    // The second triangle's indices follow the first's vertices.
    EXPECT_EQ(shared->m_pIndices[3], 3);

    struct Case {
        int time, key;
    } cases[] = {
        {0, 0}, {511, 0}, {512, 1024}, {1535, 1024}, {3000, 3072}, {9000, 3072}, {-5000, 0},
        // 2048 was never cached: the nearest key (the earlier of two as near) rather than nothing.
        {1536, 1024}, {2600, 3072},
    };
    for (const Case& c : cases) {
        rigid.DrawCachedKeyFrame(3, c.time, nullptr);
        // Vertex 0 is A's first corner: (100 - 20, lift - 20).
        EXPECT_EQ(shared->m_pPositions[0].y, (c.key / 1024 * 10 - 20) << 4) << c.time;
        EXPECT_EQ(shared->m_pPositions[0].x, 80 << 4) << c.time;
        // B rides on A: its corner is 50 higher.
        EXPECT_EQ(shared->m_pPositions[3].y, (c.key / 1024 * 10 + 30) << 4) << c.time;
    }
    glFinish();
    const gvtest::Picture p = gvtest::ReadFrame(320, 480);
    EXPECT_TRUE(Lit(p, 100, 2));
    // Nothing is drawn from an empty slot.
    rigid.DrawCachedKeyFrame(4, 0, nullptr);
    rigid.ReleaseCachedFrames();
    EXPECT_EQ(rigid.GetCachedKeyCount(3), 0);
    EXPECT_EQ(rigid.GetCacheMesh(3), nullptr);
}

}  // namespace
