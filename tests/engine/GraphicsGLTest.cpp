// Render tests of the OpenGL ES 2D renderer on a headless context: draw into the portrait
// frame, read it back and look at it as the 480 x 320 landscape space the game draws in.
#include "TransformedPixel.h"

#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/GraphicsGL.h"
#include "engine/GtxFile.h"
#include "engine/MemoryStream.h"
#include "engine/SpriteWriter.h"
#include "platform/HeadlessGL.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct RGB {
    int r, g, b;
};

class GLFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Create()) << m_gl.GetError();
        m_g.reset(new CGraphicsGL);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The frame as the landscape space: landscape (x, y) is portrait (319 - y, x), and OpenGL
    // reads rows from the bottom.
    void Read()
    {
        std::vector<uint8_t> portrait(320 * 480 * 4);
        glFinish();
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, portrait.data());
        m_pixels.assign(480 * 320, RGB{0, 0, 0});
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x) {
                const uint8_t* p = &portrait[((479 - x) * 320 + (319 - y)) * 4];
                m_pixels[y * 480 + x] = {p[0], p[1], p[2]};
            }
    }
    RGB At(int x, int y) const { return m_pixels[y * 480 + x]; }
    bool Near(int x, int y, RGB c, int tolerance = 6) const
    {
        const RGB p = At(x, y);
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
    }
    bool Black(int x, int y) const { return Near(x, y, {0, 0, 0}, 2); }

    CHeadlessGL m_gl;
    std::unique_ptr<CGraphicsGL> m_g;
    std::vector<RGB> m_pixels;
};

// A true-colour texture whose pixels are given top row first.
std::unique_ptr<CGLImage> MakeTexture(int w, int h, const std::vector<uint16_t>& rgb565, bool flip = false)
{
    GtxHeader hd;
    hd.format = GTX_RGB;
    hd.type = GTX_TYPE_565;
    hd.width = static_cast<uint16_t>(w);
    hd.height = static_cast<uint16_t>(h);
    std::vector<uint8_t> rows;
    for (uint16_t p : rgb565) {
        rows.push_back(static_cast<uint8_t>(p & 0xFF));
        rows.push_back(static_cast<uint8_t>(p >> 8));
    }
    std::vector<uint8_t> file;
    EXPECT_TRUE(CGtxFile::Build(hd, {}, rows, flip, file));
    CMemoryStream s(file.data(), static_cast<int32_t>(file.size()));
    return std::unique_ptr<CGLImage>(new CGLImage(s, flip));
}

// Eight colours easy to tell apart after the round trip through 16 bits.
const uint16_t kColours[8] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF, 0xFFFF, 0x8410};

RGB Expand(uint16_t c)
{
    return {((c >> 11) & 0x1F) * 255 / 31, ((c >> 5) & 0x3F) * 255 / 63, (c & 0x1F) * 255 / 31};
}

TEST_F(GLFrame, RegionsFollowTheTransformsAndTheClip)
{
    // 4 x 2 texture: the top row colours 0..3, the bottom row 4..7.
    std::vector<uint16_t> px(kColours, kColours + 8);
    std::unique_ptr<CGLImage> image = MakeTexture(4, 2, px);
    ASSERT_FALSE(image->IsNull());
    // OpenGL's 4..7 show what the software renderer draws for 7, 6, 5 and 4.
    const int softwareOf[8] = {0, 1, 2, 3, 7, 6, 5, 4};
    for (int t = 0; t < 8; ++t) {
        glClear(GL_COLOR_BUFFER_BIT);
        m_g->BeginDraw2D(320, 480);
        m_g->DrawRegion(image.get(), 0, 0, 4, 2, t, 20, 30, 0);
        // The same region cut by a clip over its left part, drawn further right.
        m_g->SetClip(200, 0, 2, 320);
        m_g->DrawRegion(image.get(), 0, 0, 4, 2, t, 199, 30, 0);
        m_g->ResetClip();
        m_g->EndDraw2D(true);
        Read();
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 4; ++i) {
                int dx, dy;
                gvtest::TransformedPixel(softwareOf[t], 4, 2, i, j, dx, dy);
                const RGB want = Expand(px[j * 4 + i]);
                EXPECT_TRUE(Near(20 + dx, 30 + dy, want)) << "t=" << t << " i=" << i << " j=" << j;
                // For 4..7 the clip keeps the software meaning of the transform, so only 0..3 cut
                // their own picture.
                const int cx = 199 + dx;
                if (t >= 4)
                    continue;
                if (cx >= 200 && cx < 202)
                    EXPECT_TRUE(Near(cx, 30 + dy, want)) << "clipped t=" << t << " i=" << i << " j=" << j;
                else
                    EXPECT_TRUE(Black(cx, 30 + dy)) << "clipped t=" << t << " i=" << i << " j=" << j;
            }
    }
}

TEST_F(GLFrame, AnchorsAndTheFlipFlag)
{
    // 2 x 2, rows top first: red green / blue white. Stored top row first and loaded with flip.
    std::unique_ptr<CGLImage> flipped = MakeTexture(2, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF}, true);
    std::unique_ptr<CGLImage> plain = MakeTexture(2, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF});
    m_g->BeginDraw2D(320, 480);
    m_g->DrawImage(plain.get(), 100, 100, CGraphics::HCENTER | CGraphics::BOTTOM); // top-left at (99, 98)
    m_g->DrawImage(plain.get(), 200, 100, CGraphics::HCENTER | CGraphics::RIGHT);  // only centred: (199, 100)
    m_g->DrawImage(flipped.get(), 300, 100, 0);
    m_g->EndDraw2D(true);
    Read();
    EXPECT_TRUE(Near(99, 98, Expand(0xF800)));
    EXPECT_TRUE(Near(100, 99, Expand(0xFFFF)));
    EXPECT_TRUE(Near(199, 100, Expand(0xF800)));
    EXPECT_TRUE(Near(300, 100, Expand(0xF800)));
    EXPECT_TRUE(Near(301, 101, Expand(0xFFFF)));
}

TEST_F(GLFrame, FillsLinesAndOpacity)
{
    m_g->BeginDraw2D(320, 480);
    m_g->SetARGBColor(0xFF00FF00);
    m_g->FillRect(10, 10, 20, 10);
    m_g->SetARGBColor(0x80FFFFFF);
    m_g->FillRect(20, 15, 20, 10); // half white over green and over black
    m_g->SetARGBColor(0xFFFF0000);
    m_g->DrawLine(50, 50, 59, 50);
    m_g->DrawRect(100, 100, 10, 5);
    m_g->SetClip(200, 200, 20, 20);
    m_g->SetARGBColor(0xFF0000FF);
    m_g->FillRoundRect(190, 190, 60, 60); // chamfered only where it is not cut
    m_g->EndDraw2D(true);
    Read();
    EXPECT_TRUE(Near(12, 12, {0, 255, 0}));
    EXPECT_TRUE(Near(25, 17, {128, 255, 128}, 8));
    EXPECT_TRUE(Near(35, 22, {128, 128, 128}, 8));
    EXPECT_TRUE(Black(35, 10));
    // OpenGL leaves a line's last pixel to the next segment.
    for (int x = 50; x < 59; ++x)
        EXPECT_TRUE(Near(x, 50, {255, 0, 0})) << x;
    EXPECT_TRUE(Black(61, 50));
    EXPECT_TRUE(Near(110, 102, {255, 0, 0}));
    EXPECT_TRUE(Near(200, 200, {0, 0, 0}, 2)); // the clipped rectangle's own corner is cut
    EXPECT_TRUE(Near(210, 210, {0, 0, 255}));
    EXPECT_TRUE(Black(199, 210));
    EXPECT_TRUE(Black(221, 210));
}

TEST_F(GLFrame, PalettesKeyMagentaAndSpritesMirror)
{
    // PALETTE8 2 x 1: index 0 magenta (transparent), 1 red.
    GtxHeader h;
    h.format = GTX_PALETTE8_R5_G6_B5;
    h.type = GTX_TYPE_UNSIGNED_BYTE;
    h.width = 2;
    h.height = 1;
    h.paletteCount = 1;
    std::vector<uint8_t> pal(512, 0);
    pal[0] = 0x1F;
    pal[1] = 0xF8;
    pal[3] = 0xF8;
    std::vector<uint8_t> file;
    ASSERT_TRUE(CGtxFile::Build(h, pal, {0, 1}, false, file));
    CMemoryStream s(file.data(), static_cast<int32_t>(file.size()));
    CGLImage keyed(s, false);
    ASSERT_FALSE(keyed.IsNull());

    // A two-module frame: module 0 is the magenta/red pair, module 1 a green square of the other image.
    std::unique_ptr<CGLImage> green = MakeTexture(2, 2, {0x07E0, 0x07E0, 0x07E0, 0x07E0});
    CSpriteWriter w;
    w.AddModule(0, 0, 2, 1);
    CSpriteWriter::Frame f;
    f.placements.push_back({0, 0, 0, 0, false});
    w.AddFrame(f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(w.Build(bytes, nullptr));
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    sprite.SetImage(&keyed);

    m_g->BeginDraw2D(320, 480);
    m_g->DrawImage(green.get(), 40, 40, 0);
    m_g->DrawImage(green.get(), 60, 40, 0);
    sprite.PaintFrame(m_g.get(), 0, 40, 40);                          // magenta over green: green stays
    sprite.PaintFrame(m_g.get(), 0, 62, 40, ASprite::FLAG_MIRROR_H); // mirrored about x = 62
    m_g->EndDraw2D(true);
    Read();
    EXPECT_TRUE(Near(40, 40, {0, 255, 0}));
    EXPECT_TRUE(Near(41, 40, {255, 0, 0}));
    EXPECT_TRUE(Near(60, 40, {255, 0, 0}));
    EXPECT_TRUE(Near(61, 40, {0, 255, 0}));
}

TEST_F(GLFrame, BatchesKeepTheDrawingOrderAndNeverOverflow)
{
    std::unique_ptr<CGLImage> a = MakeTexture(1, 1, {0xF800});
    std::unique_ptr<CGLImage> b = MakeTexture(1, 1, {0x001F});
    m_g->EnableBatch(true);
    m_g->BeginDraw2D(320, 480);
    // A, then B over it, then A over B: both A quads share a batch rendered before B's.
    m_g->DrawRegion(a.get(), 0, 0, 1, 1, 0, 10, 10, 0);
    m_g->DrawRegion(b.get(), 0, 0, 1, 1, 0, 10, 10, 0);
    m_g->DrawRegion(b.get(), 0, 0, 1, 1, 0, 11, 10, 0);
    m_g->DrawRegion(a.get(), 0, 0, 1, 1, 0, 11, 10, 0);
    EXPECT_EQ(m_g->GetBatchCount(), 2);
    // 600 quads of one texture and colour, then 40 colours: more than a batch holds, more
    // batches than the store has.
    for (int i = 0; i < 600; ++i)
        m_g->DrawRegion(a.get(), 0, 0, 1, 1, 0, i % 400, 100 + i / 400, 0);
    for (int i = 0; i < 40; ++i) {
        m_g->SetARGBColor(0xFF000000u | static_cast<unsigned>(0x010101 * (100 + i)));
        m_g->DrawRegion(b.get(), 0, 0, 1, 1, 0, 10 + i, 200, 0);
    }
    EXPECT_LE(m_g->GetBatchCount(), CGraphicsGL::MAX_BATCHES);
    m_g->EndDraw2D(true);
    m_g->EnableBatch(false);
    Read();
    EXPECT_TRUE(Near(10, 10, {0, 0, 255}));
    EXPECT_TRUE(Near(11, 10, {255, 0, 0}));
    for (int i = 0; i < 600; i += 37)
        EXPECT_TRUE(Near(i % 400, 100 + i / 400, {255, 0, 0})) << i;
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(Black(10 + i, 200)) << i;
}

TEST_F(GLFrame, ScaleKeepsItsCentreAndTheClippedArea)
{
    m_g->BeginDraw2D(320, 480);
    m_g->BeginScale(2, 2, 240, 160);
    m_g->SetARGBColor(0xFFFFFFFF);
    m_g->FillRect(0, 0, 480, 320);
    m_g->EndScale();
    m_g->EndDraw2D(true);
    Read();
    EXPECT_TRUE(Near(0, 0, {255, 255, 255}));
    EXPECT_TRUE(Near(479, 319, {255, 255, 255}));
    EXPECT_TRUE(Near(240, 160, {255, 255, 255}));
}

TEST_F(GLFrame, RotationTurnsTheDrawingAboutItsCentreUntilItEndsAndLiftsTheClipMeanwhile)
{
    m_g->BeginDraw2D(320, 480);
    m_g->SetClip(0, 0, 100, 100);
    // A bar across the centre turned 20 degrees clockwise: its right end lower, its left end higher.
    m_g->BeginRotate(20, 240, 160);
    m_g->SetARGBColor(0xFFFFFFFF);
    m_g->FillRect(140, 156, 200, 8);
    m_g->EndRotate();
    // Unturned again, and clipped again: this one stays inside the clip.
    m_g->SetARGBColor(0xFFFF0000);
    m_g->FillRect(20, 300, 440, 8);
    m_g->FillRect(20, 20, 40, 8);
    m_g->ResetClip();
    m_g->EndDraw2D(true);
    Read();
    EXPECT_TRUE(Near(240, 160, {255, 255, 255}));
    // 80 px right of the centre: 80 x tan(20) = 29 px lower; 80 px left: 29 px higher.
    EXPECT_TRUE(Near(320, 189, {255, 255, 255}));
    EXPECT_TRUE(Black(320, 160));
    EXPECT_TRUE(Near(160, 131, {255, 255, 255}));
    EXPECT_TRUE(Black(160, 160));
    EXPECT_TRUE(Near(40, 24, {255, 0, 0}));
    EXPECT_TRUE(Black(240, 304)) << "the clip is back after the rotation";
}

TEST(GLImage, UnknownShortAndMissingFilesGiveNullImages)
{
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create()) << gl.GetError();
    const uint8_t unknown[16] = {0x34, 0x12, 0x63, 0x83, 1, 0, 1, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    CMemoryStream s1(const_cast<uint8_t*>(unknown), sizeof(unknown));
    CGLImage a(s1, false);
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(a.GetWidth(), 0);
    // A 4 x 4 PALETTE8 header with only half its data.
    std::vector<uint8_t> shortFile = {0x97, 0x8B, 0x01, 0x14, 4, 0, 4, 0, 1, 0, 0, 0};
    shortFile.resize(12 + 256);
    CMemoryStream s2(shortFile.data(), static_cast<int32_t>(shortFile.size()));
    CGLImage b(s2, false);
    EXPECT_TRUE(b.IsNull());
    CMemoryStream s3("no_such_picture.gtx");
    CGLImage c(s3, false);
    EXPECT_TRUE(c.IsNull());

    // A 64 x 32 PALETTE4 texture: 32 + 1024 data bytes, pitch 32, size code 0x55.
    std::vector<uint8_t> p4(12 + 32 + 1024, 0);
    p4[0] = 0x92;
    p4[1] = 0x8B;
    p4[2] = 0x01;
    p4[3] = 0x14;
    p4[4] = 64;
    p4[6] = 32;
    CMemoryStream s4(p4.data(), static_cast<int32_t>(p4.size()));
    CGLImage d(s4, false);
    EXPECT_FALSE(d.IsNull());
    EXPECT_EQ(d.GetPitch(), 32);
    EXPECT_EQ(d.GetSizeCode(), 0x55);
    EXPECT_NE(d.GetTexture(), 0u);
}

} // namespace
