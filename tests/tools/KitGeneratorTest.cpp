// The kit generator: every team's two kits read from the sources, told apart at a glance,
// painted the same every run in the layout and formats the kit builder takes; the number sprite
// with its 26 numbers in each of the 16 kit colours.
#include "ContentFiles.h"

#include "content/db/DbWorld.h"
#include "content/kits/KitArt.h"
#include "content/kits/KitSources.h"
#include "engine/ASprite.h"
#include "engine/GtxFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace kitgen;
using gvtest::Header;

// Reads a file under the content directory whole into a string. A file that can't be opened gives
// an empty string and no error here, so the failure shows only in what the caller makes of empty
// text.
std::string Source(const char* file)
{
    std::ifstream in(std::string(GV_SOURCE_DIR) + "/content/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// gtest builds a new fixture for each test, so the world and the kit sources are read afresh and
// no test sees another's changes.
class KitSourcesTest : public ::testing::Test {
protected:
    // The world must be loaded first, because each source is read against it. All three files add
    // to the one m_src, and a fatal failure here keeps the test body from running.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadDbWorld(std::string(GV_SOURCE_DIR) + "/content", &m_world, &error)) << error;
        for (const char* f : {"kits/kits.txt", "kits/keepers.txt", "kits/looks.txt"})
            ASSERT_TRUE(ReadKitSource(f, Source(f), m_world, &m_src, &error)) << error;
    }
    DbWorld m_world;
    KitSources m_src;
};

TEST_F(KitSourcesTest, EveryTeamHasTwoKitsToldApartAtAGlance)
{
    std::string error;
    ASSERT_EQ(m_src.teams.size(), m_world.teams.size());
    EXPECT_TRUE(CheckKitSources(m_world, m_src, &error)) << error;
    for (const TeamKits& t : m_src.teams)
        EXPECT_GE(ColourDistance(ShirtLook(t.kit[0]), ShirtLook(t.kit[1])), kDistinctKits) << t.abbr;
    // Two kits that look alike are refused, the team named.
    KitSources alike = m_src;
    // The change is made on a copy, so m_src keeps its two distinct kits.
    alike.teams[5].kit[1] = alike.teams[5].kit[0];
    EXPECT_FALSE(CheckKitSources(m_world, alike, &error));
    EXPECT_NE(error.find("team 5"), std::string::npos);
}

TEST_F(KitSourcesTest, StripsArePaintedTheSameEveryRunInTheKitLayout)
{
    const KitDesign& k = m_src.teams[72].kit[0];
    const std::vector<uint8_t> strip = BuildStripTexture(k);
    // A second build from the same design must match in every byte, header included.
    EXPECT_EQ(strip, BuildStripTexture(k));
    const GtxHeader h = Header(strip);
    EXPECT_EQ(h.format, GTX_RGB);
    EXPECT_EQ(h.type, GTX_TYPE_565);
    EXPECT_EQ(h.width, kStripWidth);
    EXPECT_EQ(h.height, kStripHeight);
    EXPECT_NE(BuildStripTexture(m_src.teams[72].kit[1]), strip);
    for (const KitDesign& keeper : m_src.keepers) EXPECT_EQ(Header(BuildStripTexture(keeper)).width, kStripWidth);
    // Skin and hair are paletted (the skin's palette recolours the menus' previews), boots
    // true colour.
    const GtxHeader skin = Header(BuildSkinTexture(m_src.skins[0]));
    EXPECT_EQ(skin.format, GTX_PALETTE8_R5_G6_B5);
    EXPECT_EQ(skin.width, kSkinWidth);
    EXPECT_EQ(skin.height, kSkinHeight);
    EXPECT_EQ(Header(BuildHairTexture(m_src.hair[2])).format, GTX_PALETTE8_R5_G6_B5);
    EXPECT_EQ(Header(BuildBootsTexture(m_src.boots[1])).width, kBootsWidth);
    // The three skins share their pixels: only the palette differs.
    const std::vector<uint8_t> a = BuildSkinTexture(m_src.skins[0]), b = BuildSkinTexture(m_src.skins[2]);
    // A paletted texture takes one byte a pixel, so the pixels are the last width times height
    // bytes. Counting back from the end skips the header and the palette.
    const size_t pixels = size_t(kSkinWidth) * kSkinHeight;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.end() - long(pixels), a.end(), b.end() - long(pixels)));
    // With the pixels equal, the difference must lie in the bytes before them.
    EXPECT_NE(a, b);
}

TEST_F(KitSourcesTest, NumberSpriteHoldsTwentySixNumbersInEachKitColour)
{
    std::vector<uint32_t> colours;
    // Packs each colour as 0xRRGGBB: red 255, green 128, blue 0 becomes 0xFF8000.
    for (const DbColour& c : m_world.colours) colours.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
    ASSERT_EQ(colours.size(), 16u);
    const std::vector<uint8_t> image = BuildNumberImage(colours);
    EXPECT_EQ(image, BuildNumberImage(colours));
    const GtxHeader h = Header(image);
    EXPECT_EQ(h.format, GTX_RGBA);
    std::string error;
    const std::vector<uint8_t> sprite = BuildNumberSprite(&error);
    ASSERT_FALSE(sprite.empty()) << error;
    ASprite s;
    ASSERT_TRUE(s.Load(reinterpret_cast<const char*>(sprite.data()), int(sprite.size())));
    // Checked fatally because the loops below index frames up to this count.
    ASSERT_EQ(s.GetFrameCount(), kNumberColours * kNumbersPerColour);
    for (int c = 0; c < kNumberColours; ++c)
        for (int slot = 0; slot < kNumbersPerColour; ++slot) {
            // Frames run colour by colour. With 26 numbers a colour, colour 2 and slot 3 give
            // frame 2 * 26 + 3 = 55, which shows the number 4, as slots count from 0.
            const int f = c * kNumbersPerColour + slot;
            // One digit up to 9, two from 10; each digit of the colour's own row of the picture.
            ASSERT_EQ(s.GetFModules(f), slot + 1 < 10 ? 1 : 2) << f;
            for (int i = 0; i < s.GetFModules(f); ++i) {
                // The frame's own index i must first be turned into the sprite's module index,
                // which the module getters take.
                const int m = s.GetFrameModule(f, i);
                EXPECT_EQ(s.GetModuleY(m), c * kDigitHeight);
                EXPECT_LE(s.GetModuleX(m) + s.GetModuleWidth(m), h.width);
            }
            // Centred on the frame's origin.
            const int left = s.GetFrameModuleX(f, 0);
            const int right = s.GetFrameModuleX(f, s.GetFModules(f) - 1) + kDigitWidth;
            // A centred frame has left equal to minus right, so the sum is 0. An odd width can't
            // be halved evenly: 7 pixels from -3 to 4 sum to 1, hence the tolerance.
            EXPECT_LE(std::abs(left + right), 1) << f;
        }
}

// Uses no fixture, since each case needs sources that hold no rows yet.
TEST(KitSources, MistakesAreNamedWithTheirLine)
{
    DbWorld world;
    std::string error;
    ASSERT_TRUE(LoadDbWorld(std::string(GV_SOURCE_DIR) + "/content", &world, &error)) << error;
    KitSources src;
    EXPECT_FALSE(ReadKitSource("kits/kits.txt", "# x\n  0 | ALD | zigzag | plain\n", world, &src, &error));
    EXPECT_EQ(error, "content/kits/kits.txt:2: unknown pattern \"zigzag\"");
    // Starts empty again, so that nothing a failed read left behind can affect the next case.
    src = KitSources{};
    EXPECT_FALSE(ReadKitSource("kits/kits.txt", "  0 | XXX | plain | plain\n", world, &src, &error));
    EXPECT_NE(error.find("not XXX"), std::string::npos);
    src = KitSources{};
    // The first row must have id 0, so starting at 1 breaks the order even before a second row.
    EXPECT_FALSE(ReadKitSource("kits/kits.txt", "  1 | BLT | plain | plain\n", world, &src, &error));
    EXPECT_NE(error.find("id order"), std::string::npos);
    src = KitSources{};
    EXPECT_FALSE(ReadKitSource("kits/keepers.txt", "A | plain | #12 | black | black | black\n", world, &src, &error));
    EXPECT_NE(error.find("unknown colour"), std::string::npos);
}

}  // namespace
