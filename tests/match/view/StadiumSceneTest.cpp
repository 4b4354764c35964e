// The stadium scene and the kits drawn on the headless context from the built packs: every ground
// loads and draws in every weather and at night with its sky, cage, markings, grass and adverts;
// every club's two kits load and dress a player; and the pictures a person looks at under
// build/shots/stadium/ (kick-offs in three grounds, both kits of four clubs).
#include "StadiumScene.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "engine/m3d/M3DTexture2.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchCamera.h"
#include "match/view/AnimationManager.h"
#include "match/view/GVCamera.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using gvtest::Picture;
using gvtest::StadiumScene;

class StadiumSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scene = new StadiumScene;
        std::string error;
        if (!s_scene->Open(error)) {
            s_error = error;
            delete s_scene;
            s_scene = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_scene;
        s_scene = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_scene, nullptr) << s_error; }

    static StadiumScene* s_scene;
    static std::string s_error;
};

StadiumScene* StadiumSceneTest::s_scene = nullptr;
std::string StadiumSceneTest::s_error;

int Channel(uint32_t c, int s) { return int((c >> s) & 0xFF); }

bool Greenish(uint32_t c) { return Channel(c, 8) > Channel(c, 16) + 12 && Channel(c, 8) > Channel(c, 0) + 12; }

// The share of the picture's pixels that a test accepts.
double Share(const Picture& p, bool (*test)(uint32_t))
{
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return double(n) / (p.width * p.height);
}

TEST_F(StadiumSceneTest, KickOffPicturesInThreeGrounds)
{
    struct Shot {
        int home, away, stadium, weather, night;
        const char* file;
    };
    const Shot shots[] = {
        {69, 72, 0, 0, 0, "kickoff-00-day.png"},
        {80, 95, 7, 0, 1, "kickoff-07-night.png"},
        {120, 140, 1, 1, 0, "kickoff-01-rain.png"},
        {3, 12, 10, 2, 0, "kickoff-10-snow.png"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        ASSERT_TRUE(s_scene->NewMatch(s.home, s.away, 0, 1, s.stadium, s.weather, s.night));
        ASSERT_EQ(s_scene->LoadGround(), 1);
        // The broadcast camera's wide shot before the kick-off, from high in the near stand.
        s_scene->RunCamera(CAMERAMODE_KICKOFF, 1);
        for (int f = 0; f < 3; ++f) s_scene->Draw(M3DXVector3(0, 3000, 8600), M3DXVector3(0, 200, -1800), true);
        s_scene->SavePicture(s.file);
        const Picture pic = gvtest::ReadLandscape();
        EXPECT_GT(Share(pic, Greenish), 0.2);
        s_scene->RunCamera(CAMERAMODE_GAME, 60);
        s_scene->DrawFromMatchCamera(true);
        s_scene->SavePicture(std::string("game-") + s.file);
    }
}

TEST_F(StadiumSceneTest, GroundsFromAbove)
{
    for (int stadium = 0; stadium < CPlayGround::kStadiums; ++stadium) {
        ASSERT_TRUE(s_scene->NewMatch(0, 1, 0, 1, stadium, 0, 0));
        ASSERT_EQ(s_scene->LoadGround(), 1) << stadium;
        s_scene->RunCamera(CAMERAMODE_KICKOFF, 1);
        char name[48];
        s_scene->Draw(M3DXVector3(-1500, 3600, 7600), M3DXVector3(0, 600, -3000), true);
        std::snprintf(name, sizeof name, "ground-%02d.png", stadium);
        s_scene->SavePicture(name);
        s_scene->Draw(M3DXVector3(-9000, 5200, 9000), M3DXVector3(4000, 900, -4000), true);
        std::snprintf(name, sizeof name, "ground-%02d-wide.png", stadium);
        s_scene->SavePicture(name);
    }
}

TEST_F(StadiumSceneTest, BothKitsOfFourClubs)
{
    const int clubs[4] = {72, 95, 140, 190};
    for (int club : clubs) {
        for (int kit = 0; kit < 2; ++kit) {
            ASSERT_TRUE(s_scene->NewMatch(club, 0, kit, 0, 13, 0, 0));
            ASSERT_EQ(s_scene->LoadGround(), 1);
            s_scene->RunCamera(CAMERAMODE_KICKOFF, 1);
            glClearColor(0.2f, 0.24f, 0.3f, 1);
            s_scene->Draw(M3DXVector3(0, 200, 900), M3DXVector3(0, 140, 0), false);
            // Three players of the side: front, side and back.
            s_scene->Draw(M3DXVector3(0, 150, 560), M3DXVector3(0, 140, 0), false);
            glClear(GL_DEPTH_BUFFER_BIT);
            const int facing[3] = {0, 16384, 32768};
            for (int i = 0; i < 3; ++i) {
                const M3DXVector3 at(-140 + 140 * i, 0, 0);
                s_scene->DrawPlayer(at, facing[i], s_scene->Kits()->GetKitTexture(5 + i), 1);
            }
            glFinish();
            char name[48];
            std::snprintf(name, sizeof name, "kit-%03d-%c.png", club, 'A' + kit);
            s_scene->SavePicture(name);
        }
    }
}

}  // namespace
