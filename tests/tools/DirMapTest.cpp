#include "content/input/DirMap.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(DirMap, DirectionsOfOffsetsFromThePadCentre)
{
    struct Case {
        int dx, dy, dir;
    } cases[] = {
        {0, 0, 8},     {9, 0, 8},     {6, 7, 8},      {10, 0, 3},    {60, 0, 3},   {-60, 0, 7},
        {0, -60, 1},   {0, 60, 5},    {40, -40, 2},   {40, 40, 4},   {-40, 40, 6}, {-40, -40, 0},
        // Either side of 22.5 degrees off the horizontal.
        {60, 24, 3},   {60, 25, 4},   {-60, -24, 7},  {-60, -25, 0},
        // Either side of 67.5 degrees.
        {24, 60, 5},   {25, 60, 4},
        {85, 85, 4},   {-85, -85, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirMapValue(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
}

// The file the tool writes is what the touch screen reads: the image reader takes it, every
// pixel is a direction, and row n lies n - 85 pixels below the centre.
TEST(DirMap, TheBuiltMapReadsBackAsDirections)
{
    std::vector<uint8_t> file = BuildDirMapFile();
    EXPECT_EQ(file, BuildDirMapFile());
    ASSERT_EQ(file.size(), 12u + 512u + size_t(kDirMapSize) * kDirMapSize);

    CMemoryStream s(file.data(), int32_t(file.size()));
    std::unique_ptr<CIndexedImage> image(new CIndexedImage(s));
    ASSERT_EQ(image->GetWidth(), kDirMapSize);
    ASSERT_EQ(image->GetHeight(), kDirMapSize);
    const uint8_t* pixels = static_cast<const uint8_t*>(image->GetPixels());
    ASSERT_NE(pixels, nullptr);
    auto at = [&](int dx, int dy) { return pixels[(kDirMapCentre + dy) * image->GetPitch() + kDirMapCentre + dx]; };
    EXPECT_EQ(at(0, 0), 8);
    EXPECT_EQ(at(0, -50), 1) << "up is towards the first rows";
    EXPECT_EQ(at(0, 50), 5);
    EXPECT_EQ(at(-50, 0), 7);
    for (int i = 0; i < kDirMapSize * kDirMapSize; ++i)
        ASSERT_LE(pixels[i], 8) << i;
}

TEST(DirMap, TheGamePackHoldsIt)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    CMemoryStream s("DirMap.gtx");
    std::vector<uint8_t> file = BuildDirMapFile();
    ASSERT_EQ(s.GetLength(), int32_t(file.size()));
    EXPECT_EQ(std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + s.GetLength()), file);
}

} // namespace
