// The stadium generator: the grounds' descriptions read, their models and textures come out the
// same every run, the engine reads them back with the materials the mesh drawer expects, and
// they keep to a phone's budget.
#include "ContentFiles.h"

#include "content/stadium/StadiumArt.h"
#include "content/stadium/StadiumIcons.h"
#include "content/stadium/StadiumAtlas.h"
#include "content/stadium/StadiumMesh.h"
#include "content/stadium/StadiumSource.h"
#include "engine/GtxFile.h"
#include "engine/StadiumIconSheet.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXMesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace stadiumgen;
using gvtest::Header;

StadiumDesc Ground(int n)
{
    char path[256];
    std::snprintf(path, sizeof path, "%s/content/stadiums/%02d.txt", GV_SOURCE_DIR, n);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    StadiumDesc d;
    d.number = n;
    std::string error;
    EXPECT_TRUE(ParseStadium(path, text.str(), &d, &error)) << error;
    return d;
}

TEST(StadiumGenerator, EveryGroundReadsBackWithItsMaterialsWithinBudget)
{
    for (int n = 0; n < 14; ++n) {
        SCOPED_TRACE(n);
        const StadiumDesc d = Ground(n);
        const Variant variants[3] = {Variant::Day, Variant::Dark, Variant::Night};
        for (Variant v : variants) {
            const std::vector<uint8_t> bytes = BuildStadiumMesh(d, v);
            auto mesh = std::make_unique<CM3DXMesh>();
            ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, nullptr, mesh.get()), 0);
            // The open ground and the training ground have the three materials their own drawing
            // order needs; the others their two textures and the two team flags.
            const bool special = n == 5 || n == 13;
            ASSERT_EQ(mesh->m_nMaterialCount, special ? 3 : 4);
            EXPECT_STREQ(mesh->m_Materials[0].szTextureName, StadiumTextureName(n, 'A', v).c_str());
            EXPECT_STREQ(mesh->m_Materials[1].szTextureName, StadiumTextureName(n, 'B', v).c_str());
            if (!special) {
                EXPECT_STREQ(mesh->m_Materials[2].szTextureName, "forPal.gtx");
                EXPECT_STREQ(mesh->m_Materials[3].szTextureName, "forPal2.gtx");
                // The flags show only the flag's part of the banner the match cuts from its sheet
                // (its left 46 columns and, stored bottom row first, its top 31 rows), never the
                // next flag beside it. (Read as the game reads it, with a texture list, so that
                // the coordinates are kept.)
                auto textures = std::make_unique<CM3DTextureManager>();
                auto read = std::make_unique<CM3DXMesh>();
                ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, textures.get(), read.get()), 0);
                ASSERT_NE(read->m_pUVs, nullptr);
                for (int m = 2; m < 4; ++m) {
                    const _M3DMaterial& mat = read->m_Materials[m];
                    ASSERT_GT(mat.nIndexCount, 0);
                    for (int i = mat.nStartIndex; i < mat.nStartIndex + mat.nIndexCount; ++i) {
                        const GLTvertexUV& uv = read->m_pUVs[read->m_pIndices[i]];
                        EXPECT_GE(uv.u, 0);
                        EXPECT_LE(uv.u, 65536 * 46 / 64);
                        EXPECT_GE(uv.v, 65536 * 1 / 32);
                        EXPECT_LE(uv.v, 65536);
                    }
                }
            }
            // A phone's budget: a few thousand triangles at most.
            EXPECT_GT(mesh->m_nIndexCount / 3, 100);
            EXPECT_LT(mesh->m_nIndexCount / 3, 3000);
        }
        EXPECT_EQ(BuildStadiumMesh(d, Variant::Night), BuildStadiumMesh(d, Variant::Night));
    }
    // Named as the match's texture list keeps them, without the folder.
    EXPECT_EQ(StadiumTextureName(3, 'A', Variant::Dark), "stadium_03A_Dark.gtx");
    EXPECT_EQ(StadiumTextureName(12, 'B', Variant::Night), "stadium_12B_night.gtx");
    EXPECT_EQ(StadiumTextureName(0, 'A', Variant::Day), "stadium_00A.gtx");
}

TEST(StadiumGenerator, GroundsDifferFromEachOther)
{
    // Each ground's model and seats are its own.
    for (int a = 0; a < 14; ++a)
        for (int b = a + 1; b < 14; ++b) {
            EXPECT_NE(BuildStadiumMesh(Ground(a), Variant::Day), BuildStadiumMesh(Ground(b), Variant::Day)) << a << " " << b;
        }
    EXPECT_NE(BuildStadiumTextureA(Ground(0), Variant::Day), BuildStadiumTextureA(Ground(1), Variant::Day));
}

TEST(StadiumGenerator, TexturesAreTheSameEveryRunInTheirFormats)
{
    const StadiumDesc d = Ground(7);
    for (Variant v : {Variant::Day, Variant::Dark, Variant::Night}) {
        const std::vector<uint8_t> a = BuildStadiumTextureA(d, v), b = BuildStadiumTextureB(d, v);
        EXPECT_EQ(a, BuildStadiumTextureA(d, v));
        EXPECT_EQ(b, BuildStadiumTextureB(d, v));
        EXPECT_EQ(Header(a).width, kAtlasSize);
        EXPECT_EQ(Header(a).height, kAtlasSize);
        EXPECT_EQ(Header(b).format, GTX_RGB);
    }
    // The training ground's fences and trees are cut out.
    EXPECT_EQ(Header(BuildStadiumTextureB(Ground(13), Variant::Day)).format, GTX_RGBA);
    for (int w = 0; w < 3; ++w) {
        const std::vector<uint8_t> sheet = BuildGrassSheet(d, w);
        EXPECT_EQ(sheet, BuildGrassSheet(d, w));
        EXPECT_EQ(Header(sheet).width, 256);
        EXPECT_EQ(Header(sheet).height, 128);
    }
    EXPECT_NE(BuildGrassSheet(d, 0), BuildGrassSheet(d, 2));
    for (int s = 0; s < 3; ++s) {
        const std::vector<uint8_t> adv = BuildAdvertSheet(s);
        EXPECT_EQ(adv, BuildAdvertSheet(s));
        EXPECT_EQ(Header(adv).width, 512);
        EXPECT_EQ(Header(adv).height, 64);
    }
    EXPECT_EQ(Header(BuildSnowTexture()).format, GTX_RGBA);
    EXPECT_EQ(Header(BuildSkyTexture(Variant::Night)).width, 256);
    EXPECT_EQ(Header(BuildFlagBanner(true)).width, 64);
}

TEST(StadiumGenerator, TheIconSheetHasAnIconOfItsOwnForEveryEntry)
{
    std::vector<StadiumDesc> grounds;
    for (int n = 0; n < 14; ++n)
        grounds.push_back(Ground(n));
    const std::vector<uint8_t> sheet = BuildStadiumIconSheet(grounds);
    EXPECT_EQ(sheet, BuildStadiumIconSheet(grounds));
    GtxHeader h;
    ASSERT_TRUE(CGtxFile::ParseHeader(sheet.data(), int32_t(sheet.size()), h));
    ASSERT_EQ(h.width, StadiumIconSheet::kSheetSize);
    ASSERT_EQ(h.height, StadiumIconSheet::kSheetSize);
    ASSERT_EQ(h.type, GTX_TYPE_565);
    // The pixels: stored bottom row first after the header.
    const uint8_t* px = sheet.data() + sheet.size() - size_t(h.width) * h.height * 2;
    auto at = [&](int x, int y) {
        const size_t row = size_t(h.height - 1 - y);
        return uint16_t(px[(row * h.width + size_t(x)) * 2] | px[(row * h.width + size_t(x)) * 2 + 1] << 8);
    };
    std::vector<std::vector<uint16_t>> icons;
    for (int e = 0; e < StadiumIconSheet::kEntries; ++e) {
        const int d = StadiumIconSheet::CellOfEntry(e);
        std::vector<uint16_t> icon;
        for (int y = 0; y < StadiumIconSheet::kIconH; y += 2)
            for (int x = 0; x < StadiumIconSheet::kIconW; x += 2)
                icon.push_back(at(StadiumIconSheet::CellX(d) + x, StadiumIconSheet::CellY(d) + y));
        icons.push_back(icon);
    }
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b) {
            size_t same = 0;
            for (size_t k = 0; k < icons[a].size(); ++k)
                same += icons[a][k] == icons[b][k];
            EXPECT_LT(same, icons[a].size() * 3 / 4) << "entries " << a << " and " << b;
        }
}

// A top-first RGB565 picture's pixel, and whether it has the scoreboard's glow (the words and the
// score) rather than its dark screen.
bool Glows(const std::vector<uint8_t>& file, int x, int y)
{
    const GtxHeader h = Header(file);
    const size_t at = size_t(CGtxFile::HEADER_SIZE) + (size_t(y) * h.width + size_t(x)) * 2;
    const unsigned p = file[at] | unsigned(file[at + 1]) << 8;
    return (p >> 11) > 12 && (p >> 5 & 63) > 20;
}

// The scoreboards' words are the sheet's, in each language: a ground's own texture leaves their
// line dark in every light, and the sheet writes each language's words whole, by day and at night,
// shrinking long ones to fit; words too wide even when small are refused, named.
TEST(StadiumGenerator, TheScoreboardsWordsComeFromTheSheetInEachLanguage)
{
    using namespace StadiumScoreboard;
    for (int n = 0; n < 14; ++n) {
        if (n == 13)
            continue; // the training ground has no scoreboard
        for (Variant v : {Variant::Day, Variant::Night}) {
            const std::vector<uint8_t> b = BuildStadiumTextureB(Ground(n), v);
            int lit = 0;
            for (int y = kLineY; y < kLineY + kLineH; ++y)
                for (int x = kLineX; x < kLineX + kLineW; ++x)
                    lit += Glows(b, x, y);
            EXPECT_EQ(lit, 0) << "ground " << n << ": words painted on the board";
        }
    }
    const std::string words[kLanguages][2] = {{"HOME", "AWAY"}, {"DOM.", "EXT."}, {"LOCAL", "VISITA"}};
    std::vector<uint8_t> sheet;
    std::string error;
    ASSERT_TRUE(BuildScoreboardSheet(words, sheet, &error)) << error;
    std::vector<uint8_t> again;
    ASSERT_TRUE(BuildScoreboardSheet(words, again, &error));
    EXPECT_EQ(sheet, again);
    ASSERT_EQ(Header(sheet).width, kSheetW);
    ASSERT_EQ(Header(sheet).height, kSheetH);
    ASSERT_EQ(Header(sheet).type, GTX_TYPE_565);
    std::vector<std::vector<bool>> lines;
    for (int language = 0; language < kLanguages; ++language)
        for (bool night : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << language << (night ? ", night" : ", day"));
            std::vector<bool> line;
            int lit = 0, edge = 0;
            for (int y = 0; y < kLineH; ++y)
                for (int x = 0; x < kLineW; ++x) {
                    const bool on = Glows(sheet, x, LineTop(language, night) + y);
                    line.push_back(on);
                    lit += on;
                    edge += on && (x < 2 || x >= kLineW - 2 || y == 0 || y == kLineH - 1);
                }
            EXPECT_GT(lit, 150) << "the words and the score are written";
            EXPECT_EQ(edge, 0) << "nothing is cut at the line's edges";
            lines.push_back(line);
        }
    for (int a = 0; a < kLanguages; ++a)
        for (int b = a + 1; b < kLanguages; ++b)
            EXPECT_NE(lines[size_t(a) * 2], lines[size_t(b) * 2]) << "languages " << a << " and " << b;
    const std::string tooWide[kLanguages][2] = {{"HOME", "AWAY"}, {"LOCAL", "VISITA"}, {"DOMICILE", "EXTERIEURS"}};
    EXPECT_FALSE(BuildScoreboardSheet(tooWide, sheet, &error));
    EXPECT_NE(error.find("EXTERIEURS"), std::string::npos) << error;
}

TEST(StadiumGenerator, SkyAndGoalFrameReadBack)
{
    const std::vector<uint8_t> sky = BuildSkyBoxMesh();
    auto mesh = std::make_unique<CM3DXMesh>();
    ASSERT_EQ(M3DXParseMesh(sky.data(), int32_t(sky.size()), nullptr, nullptr, mesh.get()), 0);
    // Loaded with one texture: its texture coordinates must be in the file's records.
    ASSERT_NE(mesh->m_pUVs, nullptr);
    EXPECT_LT(mesh->m_nIndexCount / 3, 400);
    const std::vector<uint8_t> cage = BuildCageMesh();
    auto frame = std::make_unique<CM3DXMesh>();
    ASSERT_EQ(M3DXParseMesh(cage.data(), int32_t(cage.size()), nullptr, nullptr, frame.get()), 0);
    EXPECT_STREQ(frame->m_Materials[0].szTextureName, "Cage.gtx");
    // The posts stand on the goal line at the ball's post positions once scaled by 4500.
    int zMax = 0, yMax = 0;
    for (int v = 0; v < frame->m_nVertexCount; ++v) {
        zMax = std::max(zMax, (frame->m_pPositions[v].z >> 4) * 4500 / 4096);
        yMax = std::max(yMax, (frame->m_pPositions[v].y >> 4) * 4500 / 4096);
    }
    EXPECT_NEAR(zMax, 686, 8);
    EXPECT_NEAR(yMax, 450, 8);
}

TEST(StadiumSource, MistakesAreNamedWithTheirLine)
{
    StadiumDesc d;
    std::string error;
    EXPECT_FALSE(ParseStadium("x.txt", "name A\nroof #12345\n", &d, &error));
    EXPECT_EQ(error, "x.txt:2: roof: a colour");
    EXPECT_FALSE(ParseStadium("x.txt", "stand north tiers=3 height=100 depth=100\n", &d, &error));
    EXPECT_EQ(error, "x.txt:1: tiers: 1 or 2");
    EXPECT_FALSE(ParseStadium("x.txt", "# fine\nstand up tiers=1\n", &d, &error));
    EXPECT_EQ(error, "x.txt:2: stand: north, south, west or east, then its settings");
    EXPECT_FALSE(ParseStadium("x.txt", "stand east\n", &d, &error));
    EXPECT_EQ(error, "x.txt:1: a stand needs its height and depth");
    EXPECT_FALSE(ParseStadium("x.txt", "floodlights many\n", &d, &error));
    EXPECT_TRUE(ParseStadium("x.txt", "seats #102030 #405060 # blue and grey\n", &d, &error)) << error;
    EXPECT_EQ(d.seats, 0x102030u);
    EXPECT_EQ(d.seats2, 0x405060u);
}

}  // namespace
