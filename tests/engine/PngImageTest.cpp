// PNG pictures from memory: a whole picture decodes to its pixels and becomes a texture; bytes
// that are cut, damaged, too large or no PNG at all are refused and give the placeholder.
#include "engine/GLImage.h"
#include "engine/PngImage.h"
#include "platform/HeadlessGL.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A w x h RGBA PNG whose pixel (x, y) is (x, y, x + y, 255).
std::vector<uint8_t> MakePng(int w, int h)
{
    // The size is widened before multiplying, so the product is formed in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            // The casts keep the low 8 bits, so red, green and blue start again at 0 after 255 in
            // pictures wider or taller than 256.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = 255;
        }
    png_image image;
    // libpng's simplified API wants the control structure zeroed and its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no memory given, this call just reports how many bytes the file takes. The second call
    // writes them and sets the size to what it wrote, which the final resize follows. The row
    // stride of 0 means rows packed without gaps.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

TEST(PngImage, AWholePictureDecodesToItsPixels)
{
    const std::vector<uint8_t> file = MakePng(5, 3);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    ASSERT_TRUE(PngImage::Decode(file.data(), static_cast<int>(file.size()), rgba, w, h, &why)) << why;
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    ASSERT_EQ(rgba.size(), 5u * 3 * 4);
    // Row 2 of a picture 5 wide, column 4: (2 * 5 + 4) * 4 = byte 56. The two coordinates differ,
    // so swapped axes would show.
    const uint8_t* p = &rgba[(2 * 5 + 4) * 4];  // pixel (4, 2)
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 6);
    EXPECT_EQ(p[3], 255);
}

TEST(PngImage, BadBytesAreRefusedWithAReason)
{
    const std::vector<uint8_t> good = MakePng(8, 8);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 8);
    std::vector<uint8_t> damaged = good;
    // The 8-byte signature and the 25-byte IHDR chunk end at byte 33, and the last 12 bytes are
    // the IEND chunk. Damage from byte 40 on leaves both intact, so the size is still readable and
    // the refusal has to come from what lies between.
    for (size_t i = 40; i < damaged.size() - 12; ++i)
        damaged[i] ^= 0x5a;
    // One pixel over the limit on one side and a single pixel on the other, so each side's limit
    // is tested by itself with little memory.
    const std::vector<uint8_t> wide = MakePng(PngImage::kMaxSide + 1, 1);
    const std::vector<uint8_t> tall = MakePng(1, PngImage::kMaxSide + 1);
    std::vector<uint8_t> oversized = good;
    // The front of these bytes is still a whole picture; zeros pad it to one byte over the limit,
    // so the length alone is the ground for refusal.
    oversized.resize(PngImage::kMaxFileBytes + 1);
    const std::string gif = "GIF89a\x01\x00\x01\x00";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"truncated", truncated, "damaged"},
        {"signature only", headerOnly, "damaged"},
        {"damaged data", damaged, "damaged"},
        {"too wide", wide, "limit"},
        {"too tall", tall, "limit"},
        {"too many bytes", oversized, "larger than"},
        {"not a PNG", std::vector<uint8_t>(gif.begin(), gif.end()), "not a PNG"},
        {"empty", {}, "no bytes"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba;
        // The width starts at -1, so finding 0 afterwards shows that the failed decode reset it.
        int w = -1, h = -1;
        std::string why;
        EXPECT_FALSE(PngImage::Decode(c.bytes.data(), static_cast<int>(c.bytes.size()), rgba, w, h, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(rgba.empty()) << c.what;
        EXPECT_EQ(w, 0) << c.what;
    }
}

TEST(PngImage, APictureBecomesATextureAndBadBytesThePlaceholder)
{
    // Declared before the images, so the GL context is destroyed after them.
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create()) << gl.GetError();
    std::vector<uint8_t> file = MakePng(64, 64);
    CGLImage avatar(reinterpret_cast<char*>(file.data()), static_cast<int>(file.size()));
    EXPECT_FALSE(avatar.IsNull());
    EXPECT_EQ(avatar.GetWidth(), 64);
    EXPECT_EQ(avatar.GetHeight(), 64);
    EXPECT_NE(avatar.GetTexture(), 0u);

    file.resize(file.size() / 3);
    CGLImage cut(reinterpret_cast<char*>(file.data()), static_cast<int>(file.size()));
    EXPECT_TRUE(cut.IsNull());
    EXPECT_EQ(cut.GetTexture(), 0u);
    CGLImage none(nullptr, 0);
    EXPECT_TRUE(none.IsNull());
}

} // namespace
