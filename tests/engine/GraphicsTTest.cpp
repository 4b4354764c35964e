/*
 * Draws small images and shapes through the software renderer into 16-bit targets and compares
 * single pixels with values worked out by hand or taken from a reference drawing. A test builds
 * its source in memory, either as raw pixels or as GTX bytes read back through a memory stream by
 * an image class, then draws it and reads the target. Targets start from a known fill, so an
 * untouched pixel can be told from a drawn one. The last tests check header parsing, data sizes
 * and image properties without drawing. Nothing is shared between tests, so they can run in any
 * order.
 */
#include "TransformedPixel.h"

#include "engine/GraphicsT.h"
#include "engine/GtxFile.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 16-bit target filled with one colour.
struct Target {
    // Declared before g, so the image exists before its address is handed over and is destroyed
    // after g.
    CMutableImage image;
    CGraphics16 g;
    Target(int w, int h, uint16_t fill = 0) : image(w, h, 16)
    {
        for (int i = 0; i < w * h; ++i)
            Pixels()[i] = fill;
        g.SetImage(&image);
    }
    uint16_t* Pixels() { return static_cast<uint16_t*>(image.GetPixels()); }
    // Steps rows by width rather than pitch, which works because a 16-bit image made without a
    // given pitch has no row padding (3 pixels give 6 bytes). The coordinates are not checked, so
    // callers must stay inside the target.
    uint16_t At(int x, int y) { return Pixels()[y * image.GetWidth() + x]; }
};

// A w x h 16-bit source whose pixel (i, j) is 1 + i + 16 j, so every pixel is told apart.
std::vector<uint16_t> NumberedPixels(int w, int h)
{
    std::vector<uint16_t> px(w * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            px[j * w + i] = static_cast<uint16_t>(1 + i + 16 * j);
    return px;
}

std::vector<uint8_t> BuildGtx(GtxHeader h, const std::vector<uint8_t>& palettes, const std::vector<uint8_t>& rows)
{
    std::vector<uint8_t> out;
    // An EXPECT and not an ASSERT, because gtest's fatal assertions need a function returning
    // void. After a failed build the test goes on with whatever is in out.
    EXPECT_TRUE(CGtxFile::Build(h, palettes, rows, false, out));
    return out;
}

TEST(SoftwareGraphics, RegionsLandWhereEachTransformSendsThem)
{
    const int w = 3, h = 2;
    std::vector<uint16_t> src = NumberedPixels(w, h);
    CMutableImage image(w, h, w * 2, 16, src.data());
    for (int t = 0; t < 8; ++t) {
        Target target(8, 8);
        // Drawn at (2, 3), the region ends by column 4 and row 5 even when its sides are
        // exchanged, so the 8 x 8 target cuts nothing off.
        target.g.DrawRegion(&image, 0, 0, w, h, t, 2, 3, 0);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int dx, dy;
                gvtest::TransformedPixel(t, w, h, i, j, dx, dy);
                EXPECT_EQ(target.At(2 + dx, 3 + dy), src[j * w + i]) << "t=" << t << " i=" << i << " j=" << j;
            }
    }
    // Transforms 4..7 exchange width and height: 5 is a quarter turn clockwise.
    Target turned(8, 8);
    // The 3 x 2 source comes out 2 wide and 3 tall: pixel value 1 lands at (1, 0) and value 17,
    // the start of the second row, at (0, 0).
    turned.g.DrawRegion(&image, 0, 0, w, h, 5, 0, 0, 0);
    EXPECT_EQ(turned.At(1, 0), src[0]); // the top-left pixel goes to the top-right
    EXPECT_EQ(turned.At(0, 0), src[w]); // the bottom-left pixel to the top-left
}

TEST(SoftwareGraphics, ClippedRegionIsTheUnclippedDrawingCutToTheClip)
{
    const int w = 5, h = 3;
    std::vector<uint16_t> src = NumberedPixels(w, h);
    CMutableImage image(w, h, w * 2, 16, src.data());
    // Each clip is x, y, width, height; some run past the 10 x 10 target. The last one covers
    // column 5 alone, while transforms 4 to 7 fill columns 2 to 4, so there the clipped drawing
    // must be empty.
    const int clips[][4] = {{3, 2, 3, 3}, {0, 0, 4, 9}, {4, 4, 9, 9}, {2, 0, 9, 4}, {0, 3, 9, 1}, {5, 2, 1, 2}};
    for (int t = 0; t < 8; ++t) {
        Target whole(10, 10);
        // The reference comes from the same renderer, so this test proves only that clipping
        // agrees with the full drawing. Where the pixels belong is checked in the test above.
        whole.g.DrawRegion(&image, 0, 0, w, h, t, 2, 2, 0);
        for (const auto& c : clips) {
            Target cut(10, 10);
            cut.g.SetClip(c[0], c[1], c[2], c[3]);
            cut.g.DrawRegion(&image, 0, 0, w, h, t, 2, 2, 0);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    const bool inside = x >= c[0] && x < c[0] + c[2] && y >= c[1] && y < c[1] + c[3];
                    EXPECT_EQ(cut.At(x, y), inside ? whole.At(x, y) : 0)
                        << "t=" << t << " clip=" << c[0] << "," << c[1] << " at " << x << "," << y;
                }
        }
    }
}

TEST(SoftwareGraphics, ClipRegionCutsTheSourceOnTheSideTheTransformBringsToTheEdge)
{
    struct Case {
        // Transforms that exchange the sides turn cut columns into cut source rows: the 4 x 3
        // source is drawn 3 wide, so losing 2 columns leaves h = 1 and w = 4. Without the
        // exchange, w drops from 4 to 2 and h stays 3.
        int t;
        int sx, sy, w, h; // expected after a cut of 2 columns on the left
    } cases[] = {
        {0, 2, 0, 2, 3},
        {2, 0, 0, 2, 3}, // mirrored: the source's right side goes
        {5, 0, 0, 4, 1}, // quarter turn clockwise: the bottom rows go
        {4, 0, 2, 4, 1}, // transposed: the top rows go
    };
    for (const Case& c : cases) {
        Target target(20, 20);
        target.g.SetClip(2, 0, 20, 20);
        int sx = 0, sy = 0, w = 4, h = 3, x = 0, y = 0;
        // The arguments are both input and output: the source rectangle shrinks and x moves up to
        // the clip's left edge at 2. The later checks mean nothing if the region is rejected,
        // hence the ASSERT.
        ASSERT_TRUE(target.g.ClipRegion(sx, sy, w, h, c.t, x, y));
        EXPECT_EQ(sx, c.sx) << c.t;
        EXPECT_EQ(sy, c.sy) << c.t;
        EXPECT_EQ(w, c.w) << c.t;
        EXPECT_EQ(h, c.h) << c.t;
        EXPECT_EQ(x, 2);
    }
    Target target(20, 20);
    target.g.SetClip(5, 5, 5, 5);
    // The clip covers columns and rows 5 to 9. A region starting at column 10 lies just past it,
    // and its rows 0 to 2 end above it.
    int sx = 0, sy = 0, w = 4, h = 3, x = 10, y = 0;
    EXPECT_FALSE(target.g.ClipRegion(sx, sy, w, h, 0, x, y));
}

TEST(SoftwareGraphics, PalettedImagesFromGtxFilesAreKeyedAndBrightened)
{
    // 2 x 2 PALETTE8: index 0 is the key colour, 1 red, 2 dark blue; rows given top first.
    GtxHeader h;
    h.format = GTX_PALETTE8_R5_G6_B5;
    h.type = GTX_TYPE_UNSIGNED_BYTE;
    h.width = 2;
    h.height = 2;
    h.paletteCount = 1;
    // 256 entries of two bytes, low byte first; those not set below stay black.
    std::vector<uint8_t> pal(512, 0);
    pal[0] = 0x1F; pal[1] = 0xF8;           // 0xF81F
    pal[2] = 0x00; pal[3] = 0xF8;           // red
    pal[4] = 0x08; pal[5] = 0x00;           // blue 8
    std::vector<uint8_t> file = BuildGtx(h, pal, {0, 1, 2, 1});
    CMemoryStream s(file.data(), static_cast<int32_t>(file.size()));
    CIndexedImage image(s);
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_NE(image.GetPalettes(), nullptr);
    // The key is a colour value in the palette's own 565 form, not a palette index.
    image.SetColorKey(image.GetPalettes()[0]);
    image.EnableColorKey(true);

    // Rows stay in file order (bottom row first): stored row 0 is {2, 1}, row 1 is {0, 1}.
    Target target(2, 2, 0x1234);
    // Transform 3 is a half turn, so the target reads the stored pixels backwards: 1, 0 on the top
    // row and 1, 2 below.
    target.g.DrawRegion(&image, 0, 0, 2, 2, 3, 0, 0, 0);
    EXPECT_EQ(target.At(0, 0), 0xF800);
    EXPECT_EQ(target.At(1, 0), 0x1234); // the keyed pixel leaves the target alone
    EXPECT_EQ(target.At(0, 1), 0xF800);
    EXPECT_EQ(target.At(1, 1), 0x0008);

    // 8 moves each channel halfway to its maximum, rounded down; 16 goes all the way and -16 goes
    // to black. Blue 8 becomes 8 + 23 / 2 = 19, with red 15 and green 31, which packs to 0x7BF3.
    struct { int brightness; uint16_t red, blue; } cases[] = {{16, 0xFFFF, 0xFFFF}, {-16, 0, 0}, {8, 0xFBEF, 0x7BF3}};
    for (const auto& c : cases) {
        Target lit(2, 2, 0x1234);
        lit.g.SetBrightness(c.brightness);
        lit.g.DrawRegion(&image, 0, 0, 2, 2, 0, 0, 0, 0);
        EXPECT_EQ(lit.At(1, 0), c.red) << c.brightness;
        EXPECT_EQ(lit.At(0, 0), c.blue) << c.brightness;
        // The key still holds under brightness: the pixel of index 0 keeps the fill instead of
        // turning white or black.
        EXPECT_EQ(lit.At(0, 1), 0x1234) << c.brightness;
    }

    // A palette number the image does not have draws nothing.
    Target none(2, 2, 0x1234);
    none.g.DrawRegion(&image, 0, 0, 2, 2, 0, 0, 0, 1);
    EXPECT_EQ(none.At(1, 0), 0x1234);
}

TEST(SoftwareGraphics, OpacityAndAlphaBlend)
{
    uint16_t white = 0xFFFF;
    CMutableImage one(1, 1, 2, 16, &white);
    Target half(1, 1, 0);
    // The colour's alpha also acts as the opacity of drawn images. 0x80 is 128 of 256, so 31
    // becomes 15 and 63 becomes 31.
    half.g.SetARGBColor(0x80FFFFFF);
    half.g.DrawRegion(&one, 0, 0, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(half.At(0, 0), (15 << 11) | (31 << 5) | 15);

    // A 32-bit RGBA file: pixel bytes red, green, blue, alpha; half-transparent red over black.
    GtxHeader h;
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_UNSIGNED_BYTE;
    h.width = 1;
    h.height = 1;
    std::vector<uint8_t> file = BuildGtx(h, {}, {255, 0, 0, 128});
    CMemoryStream s(file.data(), static_cast<int32_t>(file.size()));
    CRgbImage rgba(s);
    ASSERT_EQ(rgba.GetBpp(), 32);
    // Loading reorders the channels to ARGB; the file's bytes read directly as a little-endian
    // word would give 0x800000FF.
    EXPECT_EQ(*static_cast<uint32_t*>(rgba.GetPixels()), 0x80FF0000u);
    Target blended(1, 1, 0);
    blended.g.DrawRegion(&rgba, 0, 0, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(blended.At(0, 0), 0x7800);

    // 4444: a fully opaque green pixel and a transparent one.
    h.format = GTX_RGBA;
    h.type = GTX_TYPE_4444;
    h.width = 2;
    // Two little-endian words, 0x0F0F and 0xFFF0, with red in the top four bits and alpha in the
    // lowest. The second is white with alpha 0, so any trace of it would show over the fill.
    std::vector<uint8_t> file4 = BuildGtx(h, {}, {0x0F, 0x0F, 0xF0, 0xFF});
    CMemoryStream s4(file4.data(), static_cast<int32_t>(file4.size()));
    CRgbImage rgba4(s4);
    ASSERT_TRUE(rgba4.HasAlpha());
    Target t4(2, 1, 0x1234);
    t4.g.DrawRegion(&rgba4, 0, 0, 2, 1, 0, 0, 0, 0);
    // Four-bit green 15 widens to 60 of 63, its two new low bits left zero. The fill's red and
    // blue must be gone completely.
    EXPECT_EQ(t4.At(0, 0), 60 << 5);
    EXPECT_EQ(t4.At(1, 0), 0x1234);
}

TEST(SoftwareGraphics, FillsLinesAndRects)
{
    // Translucent fill: half of white over black.
    Target fill(4, 4, 0);
    fill.g.SetARGBColor(0x80FFFFFF);
    // Columns -2 to 1 are asked for and the target keeps 0 and 1, so column 2 must stay black.
    fill.g.FillRect(-2, 1, 4, 2);
    EXPECT_EQ(fill.At(0, 1), (15 << 11) | (31 << 5) | 15);
    EXPECT_EQ(fill.At(2, 1), 0);
    EXPECT_EQ(fill.At(0, 0), 0);

    // Opaque fills give the same pixels whether the first pixel is word-aligned or not.
    for (int x = 0; x < 3; ++x) {
        Target t(9, 3, 0);
        t.g.SetARGBColor(0xFF00FF00);
        t.g.FillRect(x, 1, 4, 1);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(t.At(i, 1), (i >= x && i < x + 4) ? 0x07E0 : 0) << x << " " << i;
    }

    Target line(20, 20, 0);
    line.g.SetARGBColor(0xFFFFFFFF);
    line.g.SetClip(0, 0, 5, 10);
    line.g.DrawLine(-10, 5, 10, 5);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(line.At(x, 5), x < 5 ? 0xFFFF : 0) << x;
    line.g.SetARGBColor(0x80FFFFFF);
    line.g.DrawLine(0, 7, 4, 7);
    // The pixel is on the line and inside the clip, so the 0 is due to the alpha: lines do not
    // blend a half-transparent colour as FillRect does.
    EXPECT_EQ(line.At(2, 7), 0);

    // A steep line: one pixel per row, ends included.
    Target steep(10, 10, 0);
    steep.g.SetARGBColor(0xFFFFFFFF);
    steep.g.DrawLine(1, 1, 3, 8);
    int lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            lit += steep.At(x, y) != 0;
    EXPECT_EQ(lit, 8);
    EXPECT_NE(steep.At(1, 1), 0);
    EXPECT_NE(steep.At(3, 8), 0);

    Target rect(12, 8, 0);
    rect.g.SetARGBColor(0xFFFFFFFF);
    // The outline reaches column x + w, hence a target wider than 10. It is uneven at the bottom:
    // (10, 6) is set, while (0, 6) under the left side is not.
    rect.g.DrawRect(0, 0, 10, 5);
    EXPECT_NE(rect.At(10, 6), 0);
    EXPECT_NE(rect.At(0, 5), 0);
    EXPECT_EQ(rect.At(0, 6), 0);
    EXPECT_EQ(rect.At(5, 3), 0);
}

TEST(SoftwareGraphics, CirclesStayInTheTarget)
{
    Target t(9, 9, 0);
    t.g.SetARGBColor(0xFFFFFFFF);
    // Centre 4 with radius 4 touches rows and columns 0 and 8, the exact limits of the target.
    t.g.DrawCircle(4, 4, 4);
    EXPECT_NE(t.At(4, 0), 0);
    EXPECT_NE(t.At(0, 4), 0);
    EXPECT_NE(t.At(8, 4), 0);
    EXPECT_EQ(t.At(4, 4), 0);

    Target f(9, 9, 0);
    f.g.SetARGBColor(0xFFFFFFFF);
    f.g.FillCircle(1, 1, 6); // runs past the edges are cut to the target
    EXPECT_NE(f.At(1, 1), 0);
    EXPECT_NE(f.At(0, 0), 0);
    EXPECT_EQ(f.At(8, 8), 0);
}

TEST(SoftwareGraphics, TrianglesAndScaledRegions)
{
    Target flat(10, 10, 0);
    flat.g.SetARGBColor(0xFFFFFFFF);
    flat.g.FillTriangle(1, 4, 8, 4, 5, 4); // all on one row: nothing, not even the outline
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(flat.At(x, 4), 0);

    Target tri(10, 10, 0);
    tri.g.SetARGBColor(0xFFFFFFFF);
    // The long side runs along x + y = 8, so (3, 3) is inside and (7, 7) well outside.
    tri.g.FillTriangle(0, 0, 8, 0, 0, 8);
    EXPECT_NE(tri.At(1, 1), 0);
    EXPECT_NE(tri.At(3, 3), 0);
    EXPECT_EQ(tri.At(7, 7), 0);

    // A 2 x 2 RGBA image scaled to 4 x 4 without turning: each texel covers a 2 x 2 block.
    uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    CMutableImage rgba(2, 2, 8, 32, texels);
    struct RgbImage : CRgbImage {
        explicit RgbImage(CImage& from)
        {
            // Points at the other image's pixels without copying them, so that image must outlive
            // this one.
            m_pPixels = from.GetPixels();
            m_nBpp = 32;
            SetSize(from.GetWidth(), from.GetHeight(), from.GetPitch());
        }
    } image(rgba);
    Target scaled(8, 8, 0);
    // The drawing fills columns and rows 2 to 5, so the corners show the four texels, (3, 3)
    // repeats the first and (6, 6) is outside.
    scaled.g.DrawRegion(&image, 0, 0, 2, 2, 0, 2, 2, 4, 4, 0, 0, 0, 0);
    // Alpha 255 blends by 255/256, as every alpha blit does.
    EXPECT_EQ(scaled.At(2, 2), Blend565(0, 0xF800, 255));
    EXPECT_EQ(scaled.At(5, 2), Blend565(0, 0x07E0, 255));
    EXPECT_EQ(scaled.At(2, 5), Blend565(0, 0x001F, 255));
    EXPECT_EQ(scaled.At(5, 5), Blend565(0, 0xFFFF, 255));
    EXPECT_EQ(scaled.At(3, 3), scaled.At(2, 2));
    EXPECT_EQ(scaled.At(6, 6), 0);
}

TEST(SoftwareGraphics, ColourAndClipState)
{
    Target t(10, 10);
    t.g.SetOpacity(128);
    t.g.SetColor(0x00FF00);
    // SetColor takes 24 bits and keeps the alpha set before it: 128 becomes the top byte 0x80.
    EXPECT_EQ(t.g.GetColor(), 0x8000FF00u);
    EXPECT_EQ(t.g.ToNativeColor(0xFFFF8040), 0xFC08u);
    // Going back fills the lost low bits with zeros, so red 0xFF returns as 0xF8, while 0x80 and
    // 0x40 survive.
    EXPECT_EQ(t.g.ToRGB24Color(0xFC08), 0xF88040u);

    t.g.SetClip(-3, -4, 20, 20);
    EXPECT_EQ(t.g.GetClipX(), 0);
    EXPECT_EQ(t.g.GetClipY(), 0);
    EXPECT_EQ(t.g.GetClipWidth(), 10);
    EXPECT_EQ(t.g.GetClipHeight(), 10);

    uint16_t px[4] = {1, 2, 3, 4};
    CMutableImage img(2, 2, 4, 16, px);
    // The expected place is that of the top-left pixel of the 2 x 2 image. Centring moves it by 1,
    // RIGHT or BOTTOM by 2. HCENTER wins over RIGHT, and with no vertical flag the image hangs
    // from y as with TOP.
    struct { int anchor; int x, y; } anchors[] = {
        {CGraphics::HCENTER | CGraphics::BOTTOM, 4, 3},
        {CGraphics::HCENTER | CGraphics::RIGHT, 4, 5},
        {CGraphics::RIGHT | CGraphics::VCENTER, 3, 4},
        {CGraphics::LEFT | CGraphics::TOP, 5, 5},
    };
    for (const auto& a : anchors) {
        Target d(10, 10);
        d.g.DrawImage(&img, 5, 5, a.anchor);
        EXPECT_EQ(d.At(a.x, a.y), 1) << a.anchor;
    }
}

TEST(TextureFiles, HeadersAreCheckedAndSizedByTheirFormat)
{
    struct Case {
        uint16_t format, type, w, h;
        bool valid;
        int bpp;
        // Palette bytes plus pixel bytes: 64 x 32 at 4 bits is 1024, after 16 entries of two
        // bytes. The direct formats have no palette part, and their rows are not padded: 3 x 2 at
        // 16 bits is 12.
        int64_t size; // with one palette
    } cases[] = {
        {GTX_PALETTE4_R5_G6_B5, 0x1401, 64, 32, true, 4, 32 + 1024},
        {GTX_PALETTE8_R5_G6_B5, 0x1401, 4, 4, true, 8, 512 + 16},
        {GTX_RGB, GTX_TYPE_565, 3, 2, true, 16, 12},
        {GTX_RGBA, GTX_TYPE_4444, 2, 2, true, 16, 8},
        {GTX_RGBA, GTX_TYPE_UNSIGNED_BYTE, 2, 2, true, 32, 16},
        {GTX_RGB, GTX_TYPE_4444, 2, 2, false, 0, 0},
        {GTX_RGBA, GTX_TYPE_565, 2, 2, false, 0, 0},
        {0x1234, GTX_TYPE_565, 2, 2, false, 0, 0},
        {GTX_RGB, GTX_TYPE_565, 0, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        const uint8_t raw[12] = {uint8_t(c.format), uint8_t(c.format >> 8), uint8_t(c.type), uint8_t(c.type >> 8),
                                 uint8_t(c.w), uint8_t(c.w >> 8), uint8_t(c.h), uint8_t(c.h >> 8), 1, 0, 0, 0};
        GtxHeader h;
        EXPECT_EQ(CGtxFile::ParseHeader(raw, 12, h), c.valid) << std::hex << c.format;
        // Rejected headers skip these checks, so the zeros in their table rows are only fillers.
        if (c.valid) {
            EXPECT_EQ(CGtxFile::BitsPerPixel(h), c.bpp);
            EXPECT_EQ(CGtxFile::DataSize(h, 1), c.size);
        }
        // One byte less than a full header is refused, even when the fields are valid.
        EXPECT_FALSE(CGtxFile::ParseHeader(raw, 11, h));
    }

    // Short and unknown files leave the images empty.
    const uint8_t shortFile[14] = {0x97, 0x8B, 0x01, 0x14, 4, 0, 4, 0, 1, 0, 0, 0, 7, 7};
    CMemoryStream s1(const_cast<uint8_t*>(shortFile), sizeof(shortFile));
    CIndexedImage indexed(s1);
    EXPECT_EQ(indexed.GetPixels(), nullptr);
    EXPECT_EQ(indexed.GetWidth(), 0);
    // The four data bytes are enough for a 1 x 1 image, so it is the format 0x1234 that gets this
    // file refused.
    const uint8_t unknown[16] = {0x34, 0x12, 0x63, 0x83, 1, 0, 1, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    CMemoryStream s2(const_cast<uint8_t*>(unknown), sizeof(unknown));
    CRgbImage rgb(s2);
    EXPECT_EQ(rgb.GetPixels(), nullptr);
    EXPECT_EQ(rgb.GetWidth(), 0);
}

TEST(TextureFiles, SizeCodes)
{
    CImage image;
    image.SetSize(64, 32, 32);
    EXPECT_EQ(image.GetSizeCode(), 0x55);
    image.SetSize(3, 4, 6);
    EXPECT_EQ(image.GetSizeCode(), 0xFF);
    CMutableImage m(3, 4, 16);
    EXPECT_EQ(m.GetPitch(), 6);
    EXPECT_EQ(m.GetKind(), CImage::KIND_MUTABLE);
    EXPECT_FALSE(m.IsColorKeyEnabled());
    // No 16-bit colour equals this default, so it cannot match a pixel by chance.
    EXPECT_EQ(m.GetColorKey(), 0xFFFFFFFFu);
}

} // namespace
