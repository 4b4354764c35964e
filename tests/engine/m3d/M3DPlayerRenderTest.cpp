// The skinned player drawn on the headless context, seen from the side in the first frame of
// WAIT, RUN and KICK, and the ball on the pitch. The expectations are computed here: the model is
// skinned on the CPU with the same pose and projected with the matrices OpenGL was given, and the
// picture must show the model's outline there, in the colours of the kit sheet where the
// skeleton puts shirt, socks and head.
#include "M3DScene.h"

#include "engine/m3d/M3DXFile.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const uint32_t kBackground = 0x000000;
const gvtest::KitColours kKitColours = {0xC81E1E, 0xC81E1E, 0xF2F2F2, 0x1E50C8, 0x181818, 0xE0AC84, 0x3A2616};

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    void Add(int x, int y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

class M3DPlayerRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scene = new gvtest::M3DScene;
        std::string error;
        if (!s_scene->Open(error)) {
            s_error = error;
            delete s_scene;
            s_scene = nullptr;
        } else {
            s_kit = s_scene->Kit(kKitColours);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_scene;
        s_scene = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_scene, nullptr) << s_error; }

    // Portrait pixel (column, row from the top) of a model point of the player drawn now.
    static bool Project(const float mv[16], const float pr[16], const GLTvec3D& p, float& col, float& row)
    {
        const float v[4] = {p.x / 65536.0f, p.y / 65536.0f, p.z / 65536.0f, 1};
        float e[4], c[4];
        for (int r = 0; r < 4; ++r) e[r] = mv[r] * v[0] + mv[4 + r] * v[1] + mv[8 + r] * v[2] + mv[12 + r] * v[3];
        for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
        if (c[3] <= 0) return false;
        col = (c[0] / c[3] + 1) * 0.5f * 320;
        row = 480 - (c[1] / c[3] + 1) * 0.5f * 480;
        return true;
    }

    static gvtest::M3DScene* s_scene;
    static CM3DTexture2* s_kit;
    static std::string s_error;
};

gvtest::M3DScene* M3DPlayerRenderTest::s_scene = nullptr;
CM3DTexture2* M3DPlayerRenderTest::s_kit = nullptr;
std::string M3DPlayerRenderTest::s_error;

uint32_t Distance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return uint32_t(d);
}

TEST_F(M3DPlayerRenderTest, SideViewsOfTheFirstFrames)
{
    const std::filesystem::path dir = std::filesystem::path(GV_BINARY_DIR) / "m3d-scene";
    std::filesystem::create_directories(dir);
    for (const char* action : {"WAIT.anim", "RUN.anim", "KICK.anim"}) {
        SCOPED_TRACE(action);
        CM3DXAnimationSet* set = s_scene->Action(action);
        ASSERT_NE(set, nullptr);
        glClearColor(0, 0, 0, 1);
        s_scene->Begin(M3DXVector3(0, 150, 760), M3DXVector3(0, 150, 0));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Facing +x: the camera on +z sees his left side, his front to the right of the picture.
        s_scene->DrawPlayer(action, 0, M3DXVector3(0, 0, 0), 16384, s_kit, -1);
        // The same matrices, kept to project the CPU-skinned model.
        const M3DXVector3 at(0, 0, 0), scale(5500, 5500, 5500);
        s_scene->Device().PushAndTranslate(&at);
        s_scene->Device().PushAndScale(&scale);
        s_scene->Device().PushAndRotateY(65535 - 16384);
        float mv[16], pr[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        glGetFloatv(GL_PROJECTION_MATRIX, pr);
        s_scene->Device().PopMatrix(3);
        s_scene->End();
        const gvtest::Picture pic = gvtest::ReadFrame(320, 480);
        gvtest::SavePng(gvtest::ReadLandscape(), (dir / (std::string("side-") + action + ".png")).string());

        // Expected outline: every skinned vertex projected.
        CM3DXSkinMesh& player = s_scene->Player();
        set->SetTime(0);
        player.UpdateFrameMatrices();
        M3DXFrame* body = M3DXFrameFind(player.GetRoot(), "Player_Body");
        ASSERT_NE(body, nullptr);
        M3DXMeshContainer* c = body->pMeshContainer;
        ASSERT_TRUE(c && c->pSkinInfo);
        c->pSkinInfo->TransformBones(c->pMesh, c->pWorkPositions, c->pWorkUVs, c->pWorkNormals);
        Box want;
        for (int v = 0; v < c->pMesh->m_nVertexCount; ++v) {
            float col, row;
            ASSERT_TRUE(Project(mv, pr, c->pWorkPositions[v], col, row));
            want.Add(int(col), int(row));
        }
        Box got;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                if (Distance(pic.At(x, y), kBackground) > 24) got.Add(x, y);
        EXPECT_NEAR(got.x0, want.x0, 3);
        EXPECT_NEAR(got.x1, want.x1, 3);
        EXPECT_NEAR(got.y0, want.y0, 3);
        EXPECT_NEAR(got.y1, want.y1, 3);
        // He stands about 1.8 m tall, seen 760 units away: most of the landscape frame's height,
        // which runs along the portrait buffer's columns.
        EXPECT_GT(want.x1 - want.x0, 200);

        // Kit colours where the skeleton puts them: the chest in the shirt, a calf in the sock,
        // the face in skin or hair.
        auto colourAt = [&](const char* bone, int x, int y, int z) {
            M3DXFrame* f = M3DXFrameFind(player.GetRoot(), bone);
            M3DXVector3 p(x, y, z), w;
            M3DXMatrix_TransformVector(&f->CombinedMatrix, &p, &w);
            float col, row;
            EXPECT_TRUE(Project(mv, pr, GLTvec3D(w.x << 4, w.y << 4, w.z << 4), col, row));
            return pic.At(int(col), int(row));
        };
        const uint32_t lit = 0x40;  // lighting changes each channel by at most this much here
        auto near = [&](uint32_t got, uint32_t colour) {
            const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
            const uint32_t gr = (got >> 16) & 0xFF, gg = (got >> 8) & 0xFF, gb = got & 0xFF;
            // The same hue: the strongest channel stays strongest, each channel within reach.
            return Distance(got, colour) <= lit + 0x50 && ((r >= g && r >= b) == (gr >= gg && gr >= gb));
        };
        EXPECT_TRUE(near(colourAt("Bip01_Spine1", 6, 0, 0), kKitColours.shirt)) << std::hex << colourAt("Bip01_Spine1", 6, 0, 0);
        EXPECT_TRUE(near(colourAt("Bip01_L_Calf", 22, 0, 0), kKitColours.socks)) << std::hex << colourAt("Bip01_L_Calf", 22, 0, 0);
        const uint32_t head = colourAt("Bip01_Head", 12, 0, 0);
        EXPECT_TRUE(near(head, kKitColours.skin) || near(head, kKitColours.hair)) << std::hex << head;
    }
}

TEST_F(M3DPlayerRenderTest, BallOnThePitch)
{
    // The ball at the centre spot seen from 12 m, the halfway line running under it.
    const M3DXVector3 ball(0, 0, 0), eye(-1200, 700, 1600);
    s_scene->Begin(eye, ball);
    s_scene->DrawPitch();
    s_scene->LightOn();
    s_scene->DrawBall(ball);
    float mv[16], pr[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
    s_scene->LightOff();
    s_scene->End();
    const gvtest::Picture pic = gvtest::ReadFrame(320, 480);
    gvtest::SavePng(gvtest::ReadLandscape(), (std::filesystem::path(GV_BINARY_DIR) / "m3d-scene" / "ball.png").string());

    auto pixel = [&](int x, int y, int z) {
        float col, row;
        EXPECT_TRUE(Project(mv, pr, GLTvec3D(x << 4, y << 4, z << 4), col, row));
        return pic.At(int(col), int(row));
    };
    auto green = [](uint32_t c) { return ((c >> 8) & 0xFF) > ((c >> 16) & 0xFF) + 30 && ((c >> 8) & 0xFF) > (c & 0xFF) + 30; };
    auto grey = [](uint32_t c) {  // white or black panels: no channel far from the others
        const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return std::abs(r - g) < 40 && std::abs(g - b) < 40;
    };
    // The ball's centre is 20 up, its radius 11 cm (17.6 render units).
    EXPECT_TRUE(grey(pixel(0, 20, 0))) << std::hex << pixel(0, 20, 0);
    // Grass beside it, the halfway line a few metres along it.
    EXPECT_TRUE(green(pixel(0, 0, 200)) || green(pixel(100, 0, 0))) << std::hex << pixel(100, 0, 0);
    EXPECT_TRUE(green(pixel(-160, 0, 0))) << std::hex << pixel(-160, 0, 0);
    const uint32_t line = pixel(0, 0, -500);
    EXPECT_TRUE(grey(line) && ((line >> 16) & 0xFF) > 160) << std::hex << line;
}

}  // namespace
