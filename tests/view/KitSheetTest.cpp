// The kit sheets composed in software from the built game pack: the layers land where the player
// model's layout takes them from, in their order, the number on the back of the shirt; the strip
// names; the keeper kits drawn from the set-up; and the skin palettes.
#include "engine/ASprite.h"
#include "engine/GraphicsT.h"
#include "engine/GtxFile.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "match/Device.h"
#include "view/AnimationManager.h"
#include "view/PlayerSkin.h"
#include "support/RenderShot.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

namespace {

// The built layers, loaded as the kit builder loads them.
class KitLayersFixture : public ::testing::Test {
protected:
    // Mounts the pack first, since every load below goes by name, then fills m_layers with raw
    // pointers to images the fixture keeps in its unique_ptr members. Skin and boot file names
    // count from 1, hair names from 0, while all the arrays count from 0.
    void SetUp() override
    {
        ASSERT_TRUE(m_packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        char name[64];
        for (int i = 0; i < 3; ++i) {
            std::snprintf(name, sizeof name, "Texture\\Texture_SkinHair%d.gtx", i + 1);
            m_skin[i] = LoadIndexed(name, false);
            m_layers.skin[i] = m_skin[i].get();
        }
        for (int i = 0; i < 4; ++i) {
            std::snprintf(name, sizeof name, "Texture_SkinHair_%d.gtx", i);
            m_hair[i] = LoadIndexed(name, true);
            m_layers.hair[i] = m_hair[i].get();
        }
        for (int i = 0; i < 5; ++i) {
            std::snprintf(name, sizeof name, "Texture\\Texture_Shoe%d.gtx", i + 1);
            m_boots[i] = LoadRgb(name);
            m_layers.boots[i] = m_boots[i].get();
        }
        // One width and height serve all three skin tones and are read from the first picture.
        m_layers.skinWidth = m_skin[0]->GetWidth();
        m_layers.skinHeight = m_skin[0]->GetHeight();
        m_numberImage = LoadRgb("number_10.gtx");
        m_numbers = std::make_unique<ASprite>();
        ASSERT_TRUE(m_numbers->LoadSprite("number_10"));
        m_numbers->SetImage(m_numberImage.get());
        m_layers.numbers = m_numbers.get();
        m_sheet = std::make_unique<CMutableImage>(256, 256, 16);
        m_g.SetImage(m_sheet.get());
    }

    // Returns the image even when the load fails: a function with a return value cannot use
    // ASSERT, so a failure is recorded with the file's name and the test goes on. With key set,
    // GTX_TRANSPARENT_565 pixels are left out in drawing, which lets the skin show through the
    // hair picture.
    static std::unique_ptr<CImage> LoadIndexed(const char* name, bool key)
    {
        CMemoryStream s(name);
        auto img = std::make_unique<CIndexedImage>();
        EXPECT_TRUE(img->Load(s)) << name;
        if (key) {
            img->SetColorKey(GTX_TRANSPARENT_565);
            img->EnableColorKey(true);
        }
        return img;
    }
    static std::unique_ptr<CImage> LoadRgb(const char* name)
    {
        CMemoryStream s(name);
        auto img = std::make_unique<CRgbImage>();
        EXPECT_TRUE(img->Load(s)) << name;
        return img;
    }
    // Reads the composed sheet as tightly packed rows of 256 pixels, so x and y must lie in
    // 0..255; At(200, 30) is element 30 * 256 + 200 = 7880.
    uint16_t At(int x, int y) const { return static_cast<const uint16_t*>(m_sheet->GetPixels())[y * 256 + x]; }
    // For 16-bit pictures only. The pitch is in bytes, so the row is stepped on a byte pointer
    // before the cast, and x then counts whole pixels.
    static uint16_t PixelOf(const CImage* img, int x, int y)
    {
        return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(img->GetPixels()) + y * img->GetPitch())[x];
    }
    // For pictures from LoadIndexed only: the static_cast is unchecked, and each pixel is a
    // one-byte index that is looked up in the picture's own palette to give the 16-bit colour the
    // sheet should hold.
    static uint16_t PaletteOf(const CImage* img, int x, int y)
    {
        const auto* indexed = static_cast<const CIndexedImage*>(img);
        return indexed->GetPalettes()[static_cast<const uint8_t*>(img->GetPixels())[y * img->GetPitch() + x]];
    }
    // Writes the sheet as a PNG to look at; no expectation depends on it. Each 5-6-5 channel is
    // scaled to the full 0..255, so 0xFC08 (31, 32, 8) becomes 255, 129, 65.
    void Save(const char* name) const
    {
        gvtest::Picture p;
        p.width = p.height = 256;
        p.rgb.resize(256 * 256 * 3);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint16_t c = At(x, y);
                uint8_t* d = &p.rgb[size_t(y * 256 + x) * 3];
                d[0] = uint8_t((c >> 11) * 255 / 31);
                d[1] = uint8_t(((c >> 5) & 63) * 255 / 63);
                d[2] = uint8_t((c & 31) * 255 / 31);
            }
        const std::filesystem::path dir = std::filesystem::path(GV_BINARY_DIR) / "shots" / "stadium";
        std::filesystem::create_directories(dir);
        gvtest::SavePng(p, (dir / name).string());
    }

    gvtest::GamePacks m_packs;
    // Owns what m_layers and m_numbers merely point at. Members are destroyed in reverse order, so
    // the sprite declared below goes before the number picture it draws from.
    std::unique_ptr<CImage> m_skin[3], m_hair[4], m_boots[5], m_numberImage;
    std::unique_ptr<ASprite> m_numbers;
    std::unique_ptr<CMutableImage> m_sheet;
    CAnimationManager::KitLayers m_layers{};
    CGraphics16 m_g;
};

// Composes one sheet and compares single points with the source pictures, taking each layer's
// offset off the sheet position. A layer that is misplaced, drawn too early or taken from the
// wrong array slot shows up as a wrong colour.
TEST_F(KitLayersFixture, LayersLandWhereTheModelTakesThemInTheirOrder)
{
    std::unique_ptr<CImage> strip = LoadRgb("Texture\\Texture_073_A.gtx");
    // The strip's 180 columns leave 76 of the sheet's 256 for the boots and the head, which is why
    // both of those start at x 180.
    ASSERT_EQ(strip->GetWidth(), 180);
    ASSERT_EQ(strip->GetHeight(), 256);
    // In order: skin tone 1, hair colour 2, hair style 1, boots 3 and squad slot 9. The values
    // differ where the arrays could be confused, so the checks below tell which field chose which
    // picture.
    CAnimationManager::KitWearer w{1, 2, 1, 3, 9};
    CAnimationManager::ComposeKitSheet(m_g, m_layers, strip.get(), 1, w);
    Save("sheet-073-A.png");
    // The strip at (0, 0): shorts and socks as painted.
    EXPECT_EQ(At(20, 170), PixelOf(strip.get(), 20, 170));
    EXPECT_EQ(At(20, 240), PixelOf(strip.get(), 20, 240));
    // The boots at (180, 0), of the wearer's style (boots 3).
    EXPECT_EQ(At(200, 30), PixelOf(m_boots[3].get(), 20, 30));
    // Skin at (180, 49): the face in the skin tone's palette; the hair over the crown in front
    // and over most of the back of the head.
    EXPECT_EQ(At(180 + 19, 49 + 40), PaletteOf(m_skin[1].get(), 19, 40));
    // Skin and hair share the same origin, so this point holds the hair's colour only if the hair
    // is drawn after the skin.
    EXPECT_EQ(At(180 + 19, 49 + 4), PaletteOf(m_hair[2].get(), 19, 4));
    EXPECT_EQ(At(180 + 57, 49 + 20), PaletteOf(m_hair[2].get(), 57, 20));
    // Where the hair picture is transparent the skin shows through.
    EXPECT_EQ(At(180 + 19, 49 + 100), PaletteOf(m_skin[1].get(), 19, 100));
}

// Reads the two head points that carry hair in the test above and expects bare skin there. Colour
// chooses among the four hair pictures, so all four are tried to show that the style alone
// decides.
TEST_F(KitLayersFixture, HairStyleTwoShowsNoHairWhateverItsColour)
{
    for (int colour = 0; colour < 4; ++colour) {
        CAnimationManager::KitWearer w{0, colour, 2, 0, 0};
        // No strip is passed, so only points on the head are compared.
        CAnimationManager::ComposeKitSheet(m_g, m_layers, nullptr, 0, w);
        EXPECT_EQ(At(180 + 19, 49 + 4), PaletteOf(m_skin[0].get(), 19, 4)) << colour;
        EXPECT_EQ(At(180 + 57, 49 + 20), PaletteOf(m_skin[0].get(), 57, 20)) << colour;
    }
}

// Finds the number without knowing its glyphs: any sheet pixel in the strip's area that differs
// from the bare strip belongs to it, and the box around those pixels is checked for place and
// size.
TEST_F(KitLayersFixture, NumberIsCentredOnTheBackOfTheShirtInTheSidesColour)
{
    std::unique_ptr<CImage> strip = LoadRgb("Texture\\Texture_001_A.gtx");
    // Squad slot 9 wears 10, in white (colour 0), then in black (colour 1).
    for (int colour = 0; colour < 2; ++colour) {
        CAnimationManager::KitWearer w{0, 0, 0, 0, 9};
        CAnimationManager::ComposeKitSheet(m_g, m_layers, strip.get(), colour, w);
        // The box starts inside out, so the first differing pixel sets all four edges. If no pixel
        // differs, the middle comes out at (256 - 1) / 2 = 127.5, too far from 144 and 106, and
        // the test fails.
        int x0 = 256, x1 = -1, y0 = 256, y1 = -1;
        // The strip is read before x < 180 is tested, so std::min(x, 179) keeps that read inside
        // the strip's 180 columns; the boots and head to the right are then ignored.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (At(x, y) != PixelOf(strip.get(), std::min(x, 179), y) && x < 180) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        // Inside the back of the shirt (112..176, 56..156), centred on (144, 106).
        EXPECT_GE(x0, 112);
        EXPECT_LT(x1, 176);
        EXPECT_GE(y0, 56);
        EXPECT_LT(y1, 156);
        // x1 and y1 are the last differing pixels, not one past them: a number over columns
        // 130..157 has its middle at 143.5, within the tolerance.
        EXPECT_NEAR((x0 + x1) / 2.0, CAnimationManager::kNumberX, 2.5);
        EXPECT_NEAR((y0 + y1) / 2.0, CAnimationManager::kNumberY, 2.5);
        // Two digits wide: about twice as wide as one digit.
        EXPECT_GT(x1 - x0, 25);
    }
}

// Slots run from 0 to 25, so 26 is the first one outside. Strip and colour are valid, which leaves
// the slot as the only reason for the missing number.
TEST_F(KitLayersFixture, SlotOutsideTheTwentySixDrawsNoNumber)
{
    std::unique_ptr<CImage> strip = LoadRgb("Texture\\Texture_001_A.gtx");
    CAnimationManager::KitWearer w{0, 0, 0, 0, 26};
    CAnimationManager::ComposeKitSheet(m_g, m_layers, strip.get(), 0, w);
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 64 * 100 = 6400 of them.
    for (int y = 56; y < 156; ++y)
        for (int x = 112; x < 176; ++x) ASSERT_EQ(At(x, y), PixelOf(strip.get(), x, y)) << x << "," << y;
}

// The kit number is padded to three digits and only choice 1 gives the letter B. The result is 1
// when the whole name fits the buffer and 0 when it does not.
TEST(KitNames, StripNameOfKitNumberAndChoiceBoundedAndFitted)
{
    char name[64];
    ASSERT_EQ(CAnimationManager::MakeStripName(7, 1, name, sizeof name), 1);
    EXPECT_STREQ(name, "Texture\\Texture_007_B.gtx");
    ASSERT_EQ(CAnimationManager::MakeStripName(249, 0, name, sizeof name), 1);
    EXPECT_STREQ(name, "Texture\\Texture_249_A.gtx");
    // An unset choice (65535) or any unknown one wears kit A.
    for (int choice : {65535, -1, 2, 7}) {
        ASSERT_EQ(CAnimationManager::MakeStripName(7, choice, name, sizeof name), 1);
        EXPECT_STREQ(name, "Texture\\Texture_007_A.gtx") << choice;
    }
    // Too small a buffer: refused, the name cut and terminated.
    char small[10];
    // The full name has 25 characters, so ten bytes keep the first nine and the terminator.
    EXPECT_EQ(CAnimationManager::MakeStripName(7, 1, small, sizeof small), 0);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

// One byte serves both kits of a number: in 0x5A the high nibble, 5, is kit B's colour and the low
// nibble, 10, is kit A's. An unset choice reads kit A's, in step with the strip name.
TEST(KitNames, NumberColourFromTheKitNumbersByteAndTheKitsNibble)
{
    uint8_t table[12] = {};
    table[10] = 0x5A;  // kit number 7
    EXPECT_EQ(CAnimationManager::NumberColour(table, 12, 7, 1), 5);
    EXPECT_EQ(CAnimationManager::NumberColour(table, 12, 7, 0), 10);
    EXPECT_EQ(CAnimationManager::NumberColour(table, 12, 7, 65535), 10);
    // Past the table, or no table: none.
    EXPECT_EQ(CAnimationManager::NumberColour(table, 12, 9, 0), -1);
    // Kit 7's byte is at index 10, so a stated length of 10 puts it just out of reach although the
    // array behind it is longer.
    EXPECT_EQ(CAnimationManager::NumberColour(table, 10, 7, 0), -1);
    EXPECT_EQ(CAnimationManager::NumberColour(nullptr, 0, 7, 0), -1);
}

// A keeper kit of -1 means not chosen yet. The draw must depend on the set-up alone, so that
// building the same match again dresses the keepers alike.
TEST(KeeperKits, DrawnFromTheSetUpDifferentAndWrittenBack)
{
    std::set<int> seen;
    for (int t = 0; t < 200; ++t) {
        _NewMatchInfo setup{};
        setup.teamId[0] = int16_t(t);
        setup.teamId[1] = int16_t(t + 7);
        setup.keeperKit[0] = setup.keeperKit[1] = -1;
        // Copied before the draw, so both kits are still -1 here and the second call has to draw
        // them afresh.
        _NewMatchInfo again = setup;
        CAnimationManager::ChooseKeeperKits(setup, nullptr, nullptr);
        ASSERT_GE(setup.keeperKit[0], 0);
        ASSERT_LT(setup.keeperKit[0], 6);
        ASSERT_GE(setup.keeperKit[1], 0);
        ASSERT_LT(setup.keeperKit[1], 6);
        EXPECT_NE(setup.keeperKit[0], setup.keeperKit[1]);
        // The same set-up gives the same kits; once written back, a rebuild keeps them.
        CAnimationManager::ChooseKeeperKits(again, nullptr, nullptr);
        EXPECT_EQ(again.keeperKit[0], setup.keeperKit[0]);
        EXPECT_EQ(again.keeperKit[1], setup.keeperKit[1]);
        // Copied after the draw, so this call finds both kits set and must leave them alone.
        _NewMatchInfo kept = setup;
        CAnimationManager::ChooseKeeperKits(kept, nullptr, nullptr);
        EXPECT_EQ(kept.keeperKit[0], setup.keeperKit[0]);
        EXPECT_EQ(kept.keeperKit[1], setup.keeperKit[1]);
        seen.insert(setup.keeperKit[0]);
        seen.insert(setup.keeperKit[1]);
    }
    // The 400 kits drawn over 200 pairs of teams must include each of the six; a draw stuck on a
    // few fails here.
    EXPECT_EQ(seen.size(), 6u);
}

// Kit 0 is a real choice and must not be taken for unset. When one side is given, the other is
// drawn from the five kits left.
TEST(KeeperKits, GivenValuesStandAndOnlyTheUnsetSideIsDrawn)
{
    _NewMatchInfo setup{};
    setup.keeperKit[0] = 0;
    setup.keeperKit[1] = 1;
    CAnimationManager::ChooseKeeperKits(setup, nullptr, nullptr);
    EXPECT_EQ(setup.keeperKit[0], 0);
    EXPECT_EQ(setup.keeperKit[1], 1);
    for (int t = 0; t < 50; ++t) {
        _NewMatchInfo s{};
        s.teamId[0] = int16_t(t);
        s.keeperKit[0] = 3;
        s.keeperKit[1] = -1;
        CAnimationManager::ChooseKeeperKits(s, nullptr, nullptr);
        EXPECT_EQ(s.keeperKit[0], 3);
        EXPECT_NE(s.keeperKit[1], 3);
    }
}

TEST(KeeperKits, DrawnKitsKeepClearOfBothSidesShirts)
{
    // Keeper shirts: A green, B yellow, the others far from both sides.
    const uint32_t keepers[6] = {0x30C030, 0xF0E020, 0x202080, 0x808080, 0x8040C0, 0x20C0D0};
    // Each is a few steps per channel away from keeper kit 0 or 1: 0x34B03A against 0x30C030
    // differs by 4, 16 and 10. That leaves kits 2 to 5 for the two keepers.
    const uint32_t sides[2] = {0x34B03A, 0xF4DC28};
    for (int t = 0; t < 100; ++t) {
        _NewMatchInfo setup{};
        setup.teamId[0] = int16_t(t);
        setup.keeperKit[0] = setup.keeperKit[1] = -1;
        CAnimationManager::ChooseKeeperKits(setup, sides, keepers);
        // Both kits are ruled out for both keepers, so a keeper also keeps clear of the opponents'
        // shirts.
        for (int s = 0; s < 2; ++s) {
            EXPECT_NE(setup.keeperKit[s], 0) << t;
            EXPECT_NE(setup.keeperKit[s], 1) << t;
        }
    }
}

// Colours come in as 0x00RRGGBB and are kept as 5-6-5 by dropping low bits: 0xFF8040 gives 31, 32
// and 8, packed as 0xFC08. The size argument counts bytes, not entries.
TEST(PlayerSkin, LoadFromMemoryConvertsColoursFromTheFirstEntry)
{
    auto skin = std::make_unique<CPlayerSkin>();
    EXPECT_EQ(skin->GetHeader(), 0);
    const uint32_t colours[11] = {0x00FF8040, 0x00000000, 0x00FFFFFF, 0x00123456, 0x00F8FCF8, 0, 0, 0, 0, 0, 0x00808080};
    skin->LoadFromMemory(colours, 44);
    EXPECT_EQ(skin->GetColour(0), 0xFC08);
    EXPECT_EQ(skin->GetColour(1), 0x0000);
    EXPECT_EQ(skin->GetColour(2), 0xFFFF);
    EXPECT_EQ(skin->GetColour(4), 0xFFFF);
    EXPECT_EQ(skin->GetColour(10), 0x8410);
    // 44 bytes fill 11 entries and no more.
    EXPECT_EQ(skin->GetColour(11), 0);
    // More bytes than there are entries stop at the last entry.
    std::vector<uint32_t> many(300, 0x00FFFFFF);
    // The 300 colours make 1200 bytes, while the last entry is 255; the copy has to fill that one
    // and stop.
    skin->LoadFromMemory(many.data(), int(many.size() * 4));
    EXPECT_EQ(skin->GetColour(255), 0xFFFF);
}

class PlayerSkinPack : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_packs.Add(std::string(GV_GAME_DIR) + "/res.pak")); }
    gvtest::GamePacks m_packs;
};

// The same palette entry is compared across two tones, channel by channel within the 5-6-5 value,
// because comparing whole values would let red outweigh the rest.
TEST_F(PlayerSkinPack, PaletteOfEachSkinToneRecoloursTheSameSkin)
{
    auto light = std::make_unique<CPlayerSkin>(), dark = std::make_unique<CPlayerSkin>();
    ASSERT_EQ(light->LoadPaletteFromGtx("Texture\\Texture_SkinHair1.gtx", 0), 1);
    ASSERT_EQ(dark->LoadPaletteFromGtx("Texture\\Texture_SkinHair3.gtx", 0), 1);
    // The base shade (entry 5): the dark tone's is darker in every channel.
    EXPECT_GT(light->GetColour(5) >> 11, dark->GetColour(5) >> 11);
    EXPECT_GT((light->GetColour(5) >> 5) & 63, (dark->GetColour(5) >> 5) & 63);
    // Not a paletted texture, or not there: refused, the skin unchanged.
    EXPECT_EQ(light->LoadPaletteFromGtx("Texture\\Texture_001_A.gtx", 0), 0);
    EXPECT_EQ(light->LoadPaletteFromGtx("nothing.gtx", 0), 0);
    // Had a refused load cleared the palette, this entry would be 0 and could not be greater than
    // the dark one.
    EXPECT_GT(light->GetColour(5) >> 11, dark->GetColour(5) >> 11);
}

}  // namespace
