// The stadium scene on the headless context with the built game pack: what it loads for each
// ground, weather and time of day, the grass tiles, the advert boards' two modes and the boards
// left out near the camera, its own generator, the scoreboard's words in the language asked, and a
// refusal that names what is missing.
#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "engine/StadiumScoreboard.h"
#include "engine/m3d/GLTVector.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "match/MatchCamera.h"
#include "CameraWorld.h"
#include "view/PlayGround.h"
#include "platform/HeadlessGL.h"
#include "support/TestPacks.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

using gvtest::CameraMatchWorld;

class PlayGroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Create()) << m_gl.GetError();
        m_world = std::make_unique<CameraMatchWorld>();
        m_world->NewNormalMatch();
    }

    // The texture list the match state loads before the scene, for a ground and its light.
    std::unique_ptr<CM3DTextureManager> Textures(int stadium, int weather, int night)
    {
        auto t = std::make_unique<CM3DTextureManager>();
        const char* suffix = night ? "_night" : weather ? "_Dark" : "";
        char name[64];
        for (char half : {'A', 'B'}) {
            std::snprintf(name, sizeof name, "stadium\\stadium_%02d%c%s.gtx", stadium, half, suffix);
            t->AddTextureToManager(name);
        }
        for (const char* n : {"Cage.gtx", "CornerFlag.gtx", "forPal.gtx", "forPal2.gtx"}) t->AddTextureToManager(n);
        t->LoadTextureManager();
        return t;
    }

    // A scene of a ground, loaded; null when it did not load.
    std::unique_ptr<CPlayGround> Load(int stadium, int weather, int night, uint32_t seed = 1)
    {
        m_textures = Textures(stadium, weather < 0 || weather > 2 ? 2 : weather, night == 1 ? 1 : 0);
        auto g = std::make_unique<CPlayGround>();
        g->SeedRandom(seed);
        if (!g->Initialize(&m_device, m_world->camera, m_textures.get(), stadium, WEATHERPARTIAL_TYPE(weather),
                           DAYNIGHT_TYPE(night)))
            return nullptr;
        return g;
    }

    CHeadlessGL m_gl;
    std::unique_ptr<CameraMatchWorld> m_world;
    CM3DDevice2 m_device;
    std::unique_ptr<CM3DTextureManager> m_textures;
};

TEST(PlayGroundNames, StadiumTilesAndSkyByWeatherAndTimeOfDay)
{
    struct Case {
        int stadium, weather, night;
        const char* mesh;
        const char* tiles;
        const char* sky;
    };
    const Case cases[] = {
        {3, 1, 0, "stadium\\Stadium_03_Dark.mesh", "stadium\\BGTile_03_1.gtx", "skybox_Dark.gtx"},
        {0, 0, 0, "stadium\\Stadium_00.mesh", "stadium\\BGTile_00_0.gtx", "skybox.gtx"},
        {5, 2, 0, "stadium\\Stadium_05_Dark.mesh", "stadium\\BGTile_05_2.gtx", "skybox_Dark.gtx"},
        // At night in clear weather: the night model and sky and the wet tiles.
        {7, 0, 1, "stadium\\Stadium_07_Night.mesh", "stadium\\BGTile_07_1.gtx", "skybox_Night.gtx"},
        // Night wins over the weather's dark variant; the snow keeps its tiles.
        {11, 2, 1, "stadium\\Stadium_11_Night.mesh", "stadium\\BGTile_11_2.gtx", "skybox_Night.gtx"},
    };
    for (const Case& c : cases) {
        char mesh[64], tiles[64];
        CPlayGround::GetStadiumMeshName(c.stadium, c.weather, c.night, mesh, sizeof mesh);
        CPlayGround::GetTileTextureName(c.stadium, c.weather, c.night, tiles, sizeof tiles);
        EXPECT_STREQ(mesh, c.mesh);
        EXPECT_STREQ(tiles, c.tiles);
        EXPECT_STREQ(CPlayGround::GetSkyTextureName(c.weather, c.night), c.sky);
    }
}

TEST(PlayGroundTiles, EveryCodeNamesATileOfTheSheetAndAtMostOneMirror)
{
    for (int s = 0; s < CPlayGround::kStadiums; ++s)
        for (int w = 0; w < CPlayGround::kWeathers; ++w)
            for (int t = 0; t < CPlayGround::kTiles; ++t) {
                const uint32_t code = CPlayGround::GetTileCode(s, w, t);
                EXPECT_LE(code & 0xFFFF, 7u) << s << " " << w << " " << t;
                const uint32_t mirror = code >> 16;
                EXPECT_TRUE(mirror == 0 || mirror == 0x4000 || mirror == 0x2000) << std::hex << code;
            }
    // Row 0 of block 0 as the layout gives it.
    const uint32_t row0[15] = {4, 6, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3};
    for (int c = 0; c < 15; ++c) EXPECT_EQ(CPlayGround::GetTileCode(0, 0, c), row0[c]) << c;
    // The pitch itself is mown in stripes of the first two pictures, and nothing lies outside.
    EXPECT_EQ(CPlayGround::GetTileCode(2, 0, 16 * 2 + 5) & 0xFFFF, 1u);
    EXPECT_EQ(CPlayGround::GetTileCode(14, 0, 0), 0u);
    EXPECT_EQ(CPlayGround::GetTileCode(0, 3, 0), 0u);
    EXPECT_EQ(CPlayGround::GetTileCode(0, 0, 128), 0u);
}

TEST_F(PlayGroundTest, WeatherAndTimeOfDayAreClampedAndTheGrassFollowsTheTileCodes)
{
    std::unique_ptr<CPlayGround> g = Load(4, 5, -1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetWeather(), 2);
    EXPECT_EQ(g->GetDayNight(), 0);
    // 128 tiles of 1312 x 1856 from (-10496, -7424), each a quarter of the sheet wide and half
    // of it high, turned by its mirror bits.
    const GLTvec3D* v = g->GetGrassVertices();
    const GLTvertexUV* uv = g->GetGrassUVs();
    ASSERT_TRUE(v && uv);
    EXPECT_EQ(v[0].x, -10496 << 4);
    EXPECT_EQ(v[0].z, -7424 << 4);
    EXPECT_EQ(v[4 * 127 + 2].x, 10496 << 4);
    EXPECT_EQ(v[4 * 127 + 2].z, 7424 << 4);
    for (int t = 0; t < CPlayGround::kTiles; ++t) {
        const uint32_t code = CPlayGround::GetTileCode(4, 2, t);
        int32_t u0 = int32_t(code & 3) * 16384, u1 = u0 + 16384, v0 = int32_t((code & 0xFFFF) >> 2) * 32768, v1 = v0 + 32768;
        if ((code >> 16) == 0x4000) std::swap(u0, u1);
        if ((code >> 16) == 0x2000) std::swap(v0, v1);
        EXPECT_EQ(uv[4 * t].u, u0) << t;
        EXPECT_EQ(uv[4 * t].v, v0) << t;
        EXPECT_EQ(uv[4 * t + 2].u, u1) << t;
        EXPECT_EQ(uv[4 * t + 2].v, v1) << t;
    }
    std::unique_ptr<CPlayGround> night = Load(4, 0, 1);
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->GetWeather(), 0);
    EXPECT_EQ(night->GetDayNight(), 1);
}

TEST_F(PlayGroundTest, AdvertSheetComesFromTheScenesOwnGenerator)
{
    std::set<std::string> sheets;
    const int before = m_world->Device()->Random(1000000);
    m_world->Device()->SeedRandom(77);
    const int expected = m_world->Device()->Random(1000000);
    m_world->Device()->SeedRandom(77);
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::unique_ptr<CPlayGround> g = Load(1, 0, 0, seed);
        ASSERT_NE(g, nullptr);
        sheets.insert(g->GetAdvertTextureName());
        // The same seed, the same sheet.
        std::unique_ptr<CPlayGround> again = Load(1, 0, 0, seed);
        EXPECT_STREQ(again->GetAdvertTextureName(), g->GetAdvertTextureName());
    }
    EXPECT_EQ(sheets, (std::set<std::string>{"Adv02.gtx", "Adv00_noe.gtx", "Adv01_noe.gtx"}));
    // The scenes drew nothing from the match's sequence.
    EXPECT_EQ(m_world->Device()->Random(1000000), expected);
    (void)before;
}

TEST_F(PlayGroundTest, ScrollingAdvertsSlideInOver32FramesAndStay240)
{
    std::unique_ptr<CPlayGround> g = Load(0, 0, 0);  // ground 0 scrolls
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(CPlayGround::GetAdvertMode(0), CPlayGround::kAdvertScrolling);
    m_world->camera->SetCameraMode(CAMERAMODE_GAME);
    const int32_t v0 = g->GetBoardV(0);
    for (int f = 0; f < 32; ++f) {
        EXPECT_EQ(g->GetAdvertCounter(), 0) << f;
        g->DrawPlayGround_Step3(true);
    }
    // Slid by one half (the next advert) and resting.
    EXPECT_EQ(g->GetBoardV(0) - v0, 32768);
    EXPECT_EQ(g->GetAdvertCounter(), 240);
    EXPECT_EQ(g->GetAdvertPhase(), 0);
    for (int f = 0; f < 239; ++f) g->DrawPlayGround_Step3(true);
    EXPECT_EQ(g->GetAdvertCounter(), 1);
    EXPECT_EQ(g->GetBoardV(0) - v0, 32768);
    // A replay holds the count.
    m_world->camera->SetCameraMode(CAMERAMODE_REPLAY);
    g->DrawPlayGround_Step3(true);
    EXPECT_EQ(g->GetAdvertCounter(), 1);
    m_world->camera->SetCameraMode(CAMERAMODE_GAME);
    g->DrawPlayGround_Step3(true);
    g->DrawPlayGround_Step3(true);
    EXPECT_EQ(g->GetBoardV(0) - v0, 32768 + 1024);
}

TEST_F(PlayGroundTest, FadingAdvertsStay50FramesAndChangeAtWhite)
{
    std::unique_ptr<CPlayGround> g = Load(2, 0, 0);  // ground 2 fades
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(CPlayGround::GetAdvertMode(2), CPlayGround::kAdvertFading);
    const int32_t v0 = g->GetBoardV(3);
    int frames = 0;
    while (g->GetAdvertCounter() == 0 && frames < 100) {
        g->DrawPlayGround_Step3(true);
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(g->GetBoardV(3), v0);
    // Down to white (counter 20), where the next advert comes, and back.
    while (g->GetAdvertCounter() != 20 && frames < 200) {
        g->DrawPlayGround_Step3(true);
        ++frames;
    }
    EXPECT_EQ(g->GetBoardV(3), v0);
    g->DrawPlayGround_Step3(true);
    ++frames;
    EXPECT_EQ(g->GetBoardV(3) - v0, 32768 + 1);
    while (g->GetAdvertCounter() != 0 && frames < 300) {
        g->DrawPlayGround_Step3(true);
        ++frames;
    }
    EXPECT_EQ(frames, 50 + 40);
}

TEST_F(PlayGroundTest, SideBoardNearTheCameraIsLeftOutUnlessAllAreAsked)
{
    std::unique_ptr<CPlayGround> g = Load(1, 0, 0);
    ASSERT_NE(g, nullptr);
    // A throw-in on the near touchline by board 5 (x -6144): the camera stands just behind the
    // thrower, outside the pitch.
    CPlayer* thrower = m_world->Team(0)->GetPlayer(3);
    M3DXVector3 at(-6144 * 16, 0, 5376 * 16);
    thrower->SetPosition(&at);
    thrower->m_Animation.facing = 0;
    m_world->camera->SetThrowInMode(thrower);
    m_world->camera->UpdateCamera();
    g->DrawPlayGround_Step3(false);
    EXPECT_FALSE(g->WasBoardDrawn(4));
    EXPECT_TRUE(g->WasBoardDrawn(5));
    EXPECT_TRUE(g->WasBoardDrawn(0));
    for (int b = 6; b < 10; ++b) EXPECT_TRUE(g->WasBoardDrawn(b)) << b;
    g->DrawPlayGround_Step3(true);
    for (int b = 0; b < 10; ++b) EXPECT_TRUE(g->WasBoardDrawn(b)) << b;
}

// The scoreboard's line of words as a texture holds it: the texture drawn whole over the frame, a
// texel a pixel from the bottom left (its first row at the bottom), and the line read back, as
// 0xRRGGBB.
std::vector<uint32_t> BoardLine(const CM3DTexture2& texture)
{
    using namespace StadiumScoreboard;
    const int w = texture.GetWidth(), h = texture.GetHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, float(w), 0, float(h), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.GetTextureId());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const GLfloat corners[] = {0, 0, float(w), 0, float(w), float(h), 0, float(h)};
    const GLfloat uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    std::vector<uint8_t> rgba(size_t(kLineW) * kLineH * 4);
    glReadPixels(kLineX, kLineY, kLineW, kLineH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> line;
    for (size_t i = 0; i < rgba.size(); i += 4)
        line.push_back(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return line;
}

// A language's line of the built sheet of words, by day or at night, as 0xRRGGBB.
std::vector<uint32_t> SheetLine(int language, bool night)
{
    using namespace StadiumScoreboard;
    CMemoryStream s(kSheetName);
    GtxHeader h;
    std::vector<uint8_t> data;
    std::vector<uint32_t> line;
    if (!CGtxFile::ReadHeader(s, h) || !CGtxFile::ReadData(s, h, 1, data) || h.width != kSheetW)
        return line;
    const int top = LineTop(language, night);
    for (int y = 0; y < kLineH; ++y)
        for (int x = 0; x < kLineW; ++x) {
            const size_t at = (size_t(top + y) * kSheetW + size_t(x)) * 2;
            const unsigned p = data[at] | unsigned(data[at + 1]) << 8;
            const unsigned r = (p >> 11) * 255 / 31, g = (p >> 5 & 63) * 255 / 63, b = (p & 31) * 255 / 31;
            line.push_back(r << 16 | g << 8 | b);
        }
    return line;
}

// Whether two lines agree pixel by pixel, within what the frame's colour depth may round.
bool SameLine(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {16, 8, 0})
            if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 8)
                return false;
    return true;
}

TEST_F(PlayGroundTest, TheScoreboardSaysItsWordsInTheLanguageAsked)
{
    struct Case {
        int language, night, shown;
    };
    // Without the game the scene writes English; another language than the three, English.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {2, 1, 2}, {1, 1, 1}, {3, 0, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << (c.night ? ", night" : ", day"));
        std::unique_ptr<CPlayGround> g = Load(0, 0, c.night);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetScoreboardLanguage(), 0);
        ASSERT_TRUE(g->LabelScoreboard(c.language));
        EXPECT_EQ(g->GetScoreboardLanguage(), c.shown);
        const CM3DTexture2* board = m_textures->GetTextureFromName(c.night ? "stadium_00B_night.gtx" : "stadium_00B.gtx");
        ASSERT_NE(board, nullptr);
        const std::vector<uint32_t> line = BoardLine(*board);
        EXPECT_TRUE(SameLine(line, SheetLine(c.shown, c.night)));
        EXPECT_FALSE(SameLine(line, SheetLine((c.shown + 1) % 3, c.night))) << "the lines of two languages differ";
    }
    // The training ground has no scoreboard: nothing is written, nothing refused.
    std::unique_ptr<CPlayGround> training = Load(CPlayGround::kTrainingGround, 0, 0);
    ASSERT_NE(training, nullptr);
    EXPECT_TRUE(training->LabelScoreboard(2));
    EXPECT_EQ(training->GetScoreboardLanguage(), -1);
}

TEST_F(PlayGroundTest, MissingFilesRefuseTheSceneAndNameWhatIsMissing)
{
    auto g = std::make_unique<CPlayGround>();
    testing::internal::CaptureStderr();
    EXPECT_EQ(g->Initialize(&m_device, m_world->camera, Textures(14, 0, 0).get(), 14, WEATHERPARTIAL_NONE, DAYNIGHT_DAY), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no stadium 14"), std::string::npos);
    EXPECT_FALSE(g->IsLoaded());

    // The stadium's textures not in the list: refused, the texture named.
    auto empty = std::make_unique<CM3DTextureManager>();
    testing::internal::CaptureStderr();
    EXPECT_EQ(g->Initialize(&m_device, m_world->camera, empty.get(), 3, WEATHERPARTIAL_RAIN, DAYNIGHT_DAY), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("stadium_03A_Dark.gtx"), std::string::npos);
    EXPECT_FALSE(g->IsLoaded());
    // Nothing is drawn from the missing scene.
    g->DrawPlayGround(true);
    g->DrawPlayGround_Step2();
    g->DrawPlayGround_Step3(true);
    EXPECT_FALSE(g->WasBoardDrawn(0));

    // No packs at all: the stadium's model is named.
    {
        gvtest::GamePacks none;
        testing::internal::CaptureStderr();
        EXPECT_EQ(g->Initialize(&m_device, m_world->camera, empty.get(), 3, WEATHERPARTIAL_NONE, DAYNIGHT_NIGHT), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("stadium\\Stadium_03_Night.mesh is missing"), std::string::npos);
    }
    // A damaged sheet of the scoreboards' words, found before the game's: refused and named.
    {
        const std::string damaged = ::testing::TempDir() + "damaged-scoreboard.pak";
        ASSERT_TRUE(gvtest::WritePack(damaged, CResFile::METHOD_LZMA,
                                      {{StadiumScoreboard::kSheetName, std::vector<uint8_t>(64, 0x5A)}}));
        gvtest::GamePacks packs;
        ASSERT_TRUE(packs.Add(damaged));
        ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(3, 0, 0), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("stadium\\Scoreboard.gtx is missing or damaged"), std::string::npos);
        std::remove(damaged.c_str());
    }
    // And with everything there it loads.
    std::unique_ptr<CPlayGround> ok = Load(3, 1, 0);
    EXPECT_NE(ok, nullptr);
}

}  // namespace
