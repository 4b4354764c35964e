// The stadium scene and the kits drawn on the headless context from the built packs: every ground
// loads and draws in every weather and at night with its sky, cage, markings, grass and adverts;
// every club's two kits load and dress a player; and the pictures a person looks at under
// build/shots/stadium/ (kick-offs in three grounds, both kits of four clubs).
#include "StadiumScene.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "engine/GraphicsT.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "engine/m3d/M3DTexture2.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchCamera.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "screens/menu/MenuFactory.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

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
        {140, 95, 7, 0, 1, "kickoff-07-night.png"},
        {120, 140, 1, 1, 0, "kickoff-01-rain.png"},
        {3, 12, 10, 2, 0, "kickoff-10-snow.png"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        ASSERT_TRUE(s_scene->NewMatch(s.home, s.away, 0, 1, s.stadium, s.weather, s.night));
        ASSERT_EQ(s_scene->LoadGround(), 1);
        // The broadcast camera's wide shot before the kick-off, from high in the near stand.
        s_scene->RunCamera(CAMERAMODE_KICKOFF, 1);
        // Forty frames, so the rain or snow is falling all over.
        for (int f = 0; f < 40; ++f) s_scene->Draw(M3DXVector3(0, 3000, 8600), M3DXVector3(0, 200, -1800), f == 39);
        s_scene->SavePicture(s.file);
        const Picture pic = gvtest::ReadLandscape();
        EXPECT_GT(Share(pic, Greenish), 0.2);
        // The whole ground from a corner of the near stand.
        s_scene->Draw(M3DXVector3(-9000, 5200, 9000), M3DXVector3(4000, 900, -4000), true);
        s_scene->SavePicture(std::string("wide-") + s.file);
        s_scene->RunCamera(CAMERAMODE_GAME, 60);
        for (int f = 0; f < 40; ++f) s_scene->DrawFromMatchCamera(f == 39);
        s_scene->SavePicture(std::string("game-") + s.file);
    }
}

// The two sides' flags hang in the stand as the menus show them: every team's flag byte names the
// cell the menus draw for the team, every cell's banner can be cut from the built sheets, and the
// match puts both on the ground's banners (pictures: build/shots/stadium/flags-*.png).
TEST_F(StadiumSceneTest, TheSidesFlagsHangInTheStandAsTheMenusShowThem)
{
    for (int team = 0; team < 249; ++team) {
        int sheet = -1, cell = -1, column = 0, row = 0;
        CAnimationManager::GetTeamFlagCell(team + 1, &sheet, &cell);
        const bool club = CMenuFactory::GetFlagCell(team, column, row);
        EXPECT_EQ(sheet, club ? 1 : 0) << team;
        EXPECT_EQ(cell, row * 9 + column) << team;
    }
    int sheet = -1, cell = -1;
    CAnimationManager::GetTeamFlagCell(0, &sheet, &cell);
    EXPECT_EQ(sheet, 0) << "a side without a flag";
    EXPECT_EQ(cell, 129);

    // Every banner lies inside its sheet, the last column's and row's too.
    for (int flagByte = 0; flagByte <= 249; ++flagByte) {
        CAnimationManager::GetTeamFlagCell(flagByte, &sheet, &cell);
        CMemoryStream stream(sheet == 0 ? "flag_all.gtx" : "cup_all.gtx");
        std::unique_ptr<CM3DTexture2> banner(new CM3DTexture2(nullptr, nullptr, 0, 0, 0, 0, GX_TEXFMT_NONE, "banner"));
        EXPECT_TRUE(banner->ReCreateTexture(stream, "banner", cell, 1024, 0)) << "flag byte " << flagByte;
    }

    // Clubs and nations of the sheets' last column, and the unlockable teams.
    const int pairs[][2] = {{140, 95}, {8, 17}, {246, 248}};
    for (const auto& pair : pairs) {
        ASSERT_TRUE(s_scene->NewMatch(pair[0], pair[1], 0, 1, 7, 0, 0));
        ASSERT_EQ(s_scene->LoadGround(), 1);
        CM3DTexture2* home = s_scene->Textures().GetTextureFromName("forPal.gtx");
        CM3DTexture2* away = s_scene->Textures().GetTextureFromName("forPal2.gtx");
        ASSERT_TRUE(home && away);
        const uint32_t plain[2] = {home->GetTextureId(), away->GetTextureId()};
        s_scene->Kits()->InitializeTeamFlag(&s_scene->Textures());
        EXPECT_NE(home->GetTextureId(), plain[0]) << pair[0] << "'s flag on the home banner";
        EXPECT_NE(away->GetTextureId(), plain[1]) << pair[1] << "'s flag on the away banner";
        s_scene->RunCamera(CAMERAMODE_KICKOFF, 1);
        // Each banner from the pitch in front of it: the home one on the left, the away one on the right.
        for (int side = 0; side < 2; ++side) {
            const int x = side == 0 ? -2600 : 2600;
            s_scene->Draw(M3DXVector3(x, 2200, -5800), M3DXVector3(x, 3600, -12000), false);
            char name[48];
            std::snprintf(name, sizeof name, "flags-%03d.png", pair[side]);
            s_scene->SavePicture(name);
        }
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

// The scoreboard of the first ground, close up from the pitch, in each language by day and in
// Spanish at night (pictures: build/shots/stadium/scoreboard-*.png): the words change with the
// language, nothing else does.
TEST_F(StadiumSceneTest, TheScoreboardInEachLanguage)
{
    const char* const names[3] = {"en", "fr", "sp"};
    const M3DXVector3 eye(-6000, 4500, 0), board(-14000, 5200, 0);
    Picture pictures[3];
    for (int night : {0, 1}) {
        ASSERT_TRUE(s_scene->NewMatch(0, 1, 0, 1, 0, 0, night));
        ASSERT_EQ(s_scene->LoadGround(), 1);
        s_scene->RunCamera(CAMERAMODE_KICKOFF, 1);
        for (int language = night ? 2 : 0; language < 3; ++language) {
            ASSERT_TRUE(s_scene->Ground().LabelScoreboard(language));
            s_scene->Draw(eye, board, false);
            s_scene->SavePicture(std::string("scoreboard-") + names[language] + (night ? "-night" : "") + ".png");
            if (!night)
                pictures[language] = gvtest::ReadLandscape();
        }
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            int changed = 0;
            for (int y = 0; y < pictures[a].height; ++y)
                for (int x = 0; x < pictures[a].width; ++x)
                    changed += pictures[a].At(x, y) != pictures[b].At(x, y);
            EXPECT_GT(changed, 150) << names[a] << " and " << names[b] << ": the words differ";
            EXPECT_LT(changed, pictures[a].width * pictures[a].height / 20) << "only the words change";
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

int Luma(uint32_t c) { return (Channel(c, 16) * 30 + Channel(c, 8) * 59 + Channel(c, 0) * 11) / 100; }

// The brightest pixel of the 3 x 3 round a point of the picture.
int BrightestNear(const Picture& p, int x, int y)
{
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(x + dx, 0, p.width - 1), py = std::clamp(y + dy, 0, p.height - 1);
            best = std::max(best, Luma(p.At(px, py)));
        }
    return best;
}

TEST_F(StadiumSceneTest, EveryGroundInEveryWeatherAndAtNightLoadsAndDraws)
{
    ASSERT_TRUE(s_scene->NewMatch(0, 1, 0, 1, 0, 0, 0));
    _NewMatchInfo& r = s_scene->AI()->GetDevice()->m_NewMatchInfo;
    const uint32_t clear = 0x191A1E;  // the clear colour of the scene's frames
    for (int stadium = 0; stadium < CPlayGround::kStadiums; ++stadium)
        for (int weather = 0; weather < 3; ++weather)
            for (int night = 0; night < 2; ++night) {
                SCOPED_TRACE(testing::Message() << "ground " << stadium << " weather " << weather << " night " << night);
                r.stadium = int16_t(stadium);
                r.weather = weather;
                r.night = night;
                ASSERT_EQ(s_scene->LoadGround(), 1);
                s_scene->RunCamera(CAMERAMODE_KICKOFF, 1);
                // Looking up past the far stand: the sky (or the dome's roof) fills the top.
                s_scene->Draw(M3DXVector3(0, 1500, 4000), M3DXVector3(0, 5000, -20000), false);
                Picture pic = gvtest::ReadLandscape();
                for (int x : {40, 240, 440}) EXPECT_NE(pic.At(x, 2), clear) << x;
                // From the broadcast camera's place: grass, the halfway line and the far boards.
                s_scene->Draw(M3DXVector3(0, 3000, 8600), M3DXVector3(0, 200, -1800), false);
                pic = gvtest::ReadLandscape();
                int x, y;
                ASSERT_TRUE(s_scene->Project(M3DXVector3(-1200, -30, 1000), &x, &y));
                EXPECT_TRUE(Greenish(pic.At(x, y))) << std::hex << pic.At(x, y);
                ASSERT_TRUE(s_scene->Project(M3DXVector3(0, 0, 2500), &x, &y));
                int gx, gy;
                ASSERT_TRUE(s_scene->Project(M3DXVector3(500, 0, 2500), &gx, &gy));
                EXPECT_GT(BrightestNear(pic, x, y), Luma(pic.At(gx, gy)) + 20);
                for (int b = 0; b < 4; ++b) EXPECT_TRUE(s_scene->Ground().WasBoardDrawn(b)) << b;
                // Towards the goal: its post, painted white.
                s_scene->Draw(M3DXVector3(4500, 700, 1500), M3DXVector3(8463, 250, 0), false);
                pic = gvtest::ReadLandscape();
                ASSERT_TRUE(s_scene->Project(M3DXVector3(8463, 200, -662), &x, &y));
                EXPECT_GT(BrightestNear(pic, x, y), 170);
            }
}

// The commonest colour of a kit's back (0xRRGGBB), in 565 steps.
uint32_t BackColour(const CImage* strip)
{
    std::map<uint16_t, int> count;
    for (int y = 60; y < 156; ++y)
        for (int x = 112; x < 176; ++x)
            ++count[reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(strip->GetPixels()) + y * strip->GetPitch())[x]];
    uint16_t best = 0;
    int most = -1;
    for (const auto& [c, n] : count)
        if (n > most) {
            most = n;
            best = c;
        }
    return uint32_t((best >> 11) * 255 / 31) << 16 | uint32_t(((best >> 5) & 63) * 255 / 63) << 8 | uint32_t((best & 31) * 255 / 31);
}

// The largest difference in one channel between two 0xRRGGBB colours.
int ColourDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(Channel(a, s) - Channel(b, s)));
    return d;
}

TEST_F(StadiumSceneTest, EveryClubsTwoKitsLoadAndDressAPlayer)
{
    // The layers, then every kit in turn on a player seen from behind, unlit.
    ASSERT_TRUE(s_scene->NewMatch(0, 1, 0, 1, 13, 0, 0));
    CAnimationManager::KitLayers layers{};
    std::unique_ptr<CImage> skin, boots, numbersImage;
    {
        CMemoryStream s("Texture\\Texture_SkinHair1.gtx");
        auto img = std::make_unique<CIndexedImage>();
        ASSERT_TRUE(img->Load(s));
        skin = std::move(img);
        CMemoryStream b("Texture\\Texture_Shoe1.gtx");
        auto rgb = std::make_unique<CRgbImage>();
        ASSERT_TRUE(rgb->Load(b));
        boots = std::move(rgb);
    }
    for (CImage*& i : layers.skin) i = skin.get();
    for (CImage*& i : layers.boots) i = boots.get();
    layers.skinWidth = skin->GetWidth();
    layers.skinHeight = skin->GetHeight();
    auto sheet = std::make_unique<CMutableImage>(256, 256, 16);
    CGraphics16 g;
    g.SetImage(sheet.get());
    for (int team = 0; team < kDBAllTeamCount; ++team)
        for (int kit = 0; kit < 2; ++kit) {
            SCOPED_TRACE(testing::Message() << "team " << team << " kit " << kit);
            char name[64];
            ASSERT_EQ(CAnimationManager::MakeStripName(team + 1, kit, name, sizeof name), 1);
            CMemoryStream s(name);
            auto strip = std::make_unique<CRgbImage>();
            ASSERT_TRUE(strip->Load(s));
            ASSERT_EQ(strip->GetWidth(), 180);
            ASSERT_EQ(strip->GetHeight(), 256);
            CAnimationManager::ComposeKitSheet(g, layers, strip.get(), 0, CAnimationManager::KitWearer{0, 0, 2, 0, 30});
            auto texture = std::make_unique<CM3DTexture2>(sheet->GetPixels(), 256, 256, "Player.gtx");
            ASSERT_TRUE(texture->IsLoaded());
            glClearColor(0, 0, 0, 1);
            s_scene->Draw(M3DXVector3(0, 120, 420), M3DXVector3(0, 120, 0), false);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            s_scene->DrawPlayer(M3DXVector3(0, 0, 0), 0, texture.get(), 2);
            glFinish();
            const Picture pic = gvtest::ReadLandscape();
            const uint32_t back = BackColour(strip.get());
            int near = 0;
            for (int y = 0; y < pic.height; ++y)
                for (int x = 0; x < pic.width; ++x) near += ColourDistance(pic.At(x, y), back) < 24 ? 1 : 0;
            EXPECT_GT(near, 700) << std::hex << back;
        }
}

TEST_F(StadiumSceneTest, KitBuildDressesTheTwentyTwoAndNamesAMissingStrip)
{
    ASSERT_TRUE(s_scene->NewMatch(69, 72, 0, 1, 0, 0, 0));
    const _NewMatchInfo& r = s_scene->AI()->GetDevice()->m_NewMatchInfo;
    for (int i = 0; i < 22; ++i) {
        ASSERT_NE(s_scene->Kits()->GetKitTexture(i), nullptr) << i;
        EXPECT_TRUE(s_scene->Kits()->GetKitTexture(i)->IsLoaded()) << i;
    }
    // The keeper kits drawn for the unset set-up are written back, different, and clear of both
    // sides' shirts.
    ASSERT_GE(r.keeperKit[0], 0);
    ASSERT_LT(r.keeperKit[0], 6);
    ASSERT_GE(r.keeperKit[1], 0);
    ASSERT_LT(r.keeperKit[1], 6);
    EXPECT_NE(r.keeperKit[0], r.keeperKit[1]);
    char name[64];
    ASSERT_EQ(s_scene->Kits()->GetPlayerStripName(1, name, sizeof name), 1);
    EXPECT_STREQ(name, "Texture\\Texture_073_B.gtx");
    uint32_t shirts[2];
    for (int s = 0; s < 2; ++s) {
        s_scene->Kits()->GetPlayerStripName(s, name, sizeof name);
        CMemoryStream in(name);
        auto strip = std::make_unique<CRgbImage>();
        ASSERT_TRUE(strip->Load(in));
        shirts[s] = BackColour(strip.get());
    }
    for (int s = 0; s < 2; ++s) {
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", 'A' + r.keeperKit[s]);
        CMemoryStream in(name);
        auto keeper = std::make_unique<CRgbImage>();
        ASSERT_TRUE(keeper->Load(in));
        const uint32_t k = BackColour(keeper.get());
        EXPECT_GT(ColourDistance(k, shirts[0]), 40) << std::hex << k;
        EXPECT_GT(ColourDistance(k, shirts[1]), 40) << std::hex << k;
    }
    // A rebuild keeps the keepers' kits.
    const int16_t k0 = r.keeperKit[0], k1 = r.keeperKit[1];
    ASSERT_EQ(s_scene->Kits()->BuildKitTextures(), 1);
    EXPECT_EQ(r.keeperKit[0], k0);
    EXPECT_EQ(r.keeperKit[1], k1);

    // A team whose kit is not in the packs: the build is refused, what is missing named, no kit
    // left.
    CTeam* away = s_scene->AI()->GetTeamManager()->GetTeam(1);
    const uint8_t number = away->m_iTeamNumber;
    away->m_iTeamNumber = 250;
    testing::internal::CaptureStderr();
    EXPECT_EQ(s_scene->Kits()->BuildKitTextures(), 0);
    // (its shirt-number colour is the first thing missing for it)
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kit number 250"), std::string::npos);
    for (int i = 0; i < 22; ++i) EXPECT_EQ(s_scene->Kits()->GetKitTexture(i), nullptr) << i;
    away->m_iTeamNumber = number;
    EXPECT_EQ(s_scene->Kits()->BuildKitTextures(), 1);
}

}  // namespace
