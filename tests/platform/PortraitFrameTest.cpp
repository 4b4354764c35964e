#include "platform/HeadlessGL.h"
#include "platform/PlatformEvent.h"
#include "platform/PortraitFrame.h"
#include "support/RenderShot.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Fills a rectangle of the landscape space (x right, y down) the way the 2D renderer reaches the
// portrait frame: viewport 320 x 480, y down, turned a quarter by the screen angle of 90.
void FillLandscapeRect(int x, int y, int w, int h, GLfloat r, GLfloat g, GLfloat b)
{
    glViewport(0, 0, CPortraitFrame::kWidth, CPortraitFrame::kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, CPortraitFrame::kWidth, CPortraitFrame::kHeight, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(CPortraitFrame::kWidth, 0, 0);
    glRotatef(90, 0, 0, 1);
    const GLfloat quad[8] = {GLfloat(x), GLfloat(y), GLfloat(x + w), GLfloat(y),
                             GLfloat(x), GLfloat(y + h), GLfloat(x + w), GLfloat(y + h)};
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glColor4f(r, g, b, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glColor4f(1, 1, 1, 1);
}

TEST(PortraitFrame, TheRotatedPortraitFrameIsShownUprightInLandscape)
{
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create(480, 320)) << gl.GetError();
    CPortraitFrame frame;
    ASSERT_TRUE(frame.Create()) << frame.GetError();
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);

    FillLandscapeRect(10, 20, 40, 20, 1, 0, 0);    // near the top-left corner
    FillLandscapeRect(400, 250, 70, 50, 0, 1, 0);  // near the bottom-right corner
    frame.Unbind();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    CPortraitFrame::SetUpPresentation();
    CPortraitFrame::DrawUpright(frame.GetTexture(), 480, 320);

    std::vector<unsigned char> px(480 * 320 * 4);
    glReadPixels(0, 0, 480, 320, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The landscape point (x, y) is the drawable pixel (x, 319 - y) counted from the bottom.
    auto at = [&](int x, int y) {
        const unsigned char* p = &px[((319 - y) * 480 + x) * 4];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    };
    EXPECT_EQ(at(30, 30), 0xFF0000u);
    EXPECT_EQ(at(10, 20), 0xFF0000u);
    EXPECT_EQ(at(49, 39), 0xFF0000u);
    EXPECT_EQ(at(50, 30), 0x000000u);
    EXPECT_EQ(at(30, 40), 0x000000u);
    EXPECT_EQ(at(430, 280), 0x00FF00u);
    EXPECT_EQ(at(469, 299), 0x00FF00u);
    EXPECT_EQ(at(240, 160), 0x000000u) << "the frame covers the whole drawable";
    EXPECT_EQ(at(0, 0), 0x000000u);
    EXPECT_EQ(at(479, 319), 0x000000u);
    frame.Destroy();
}

std::string ShotPath(const char* name)
{
    const std::filesystem::path dir = std::filesystem::path(GV_BINARY_DIR) / "shots" / "window";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// A picture with single pixels of colour side by side and a few shapes, as the game would draw.
void DrawTestPattern()
{
    FillLandscapeRect(0, 0, 480, 320, 0.1f, 0.4f, 0.1f);
    FillLandscapeRect(10, 20, 1, 1, 1, 0, 0);
    FillLandscapeRect(11, 20, 1, 1, 0, 1, 0);
    FillLandscapeRect(10, 21, 1, 1, 0, 0, 1);
    FillLandscapeRect(100, 0, 1, 320, 1, 1, 1);
    FillLandscapeRect(200, 100, 80, 120, 1, 1, 0);
    FillLandscapeRect(0, 0, 4, 4, 1, 1, 1);
    FillLandscapeRect(476, 316, 4, 4, 1, 0, 1);
}

// In a window larger than the picture: 2x, centred, each frame pixel a sharp 2 x 2 square, and
// the bars black whatever the window held before.
TEST(PortraitFrame, ALargerDrawableShowsTheFrameAtAWholeMultipleWithBlackBars)
{
    constexpr int W = 1100, H = 700;  // 2x is 960 x 640 at 70,30
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create(W, H)) << gl.GetError();
    CPortraitFrame frame;
    ASSERT_TRUE(frame.Create()) << frame.GetError();
    DrawTestPattern();
    frame.Unbind();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    CPortraitFrame::SetUpPresentation();
    CPortraitFrame::DrawUpright(frame.GetTexture(), W, H);

    const gvtest::Picture p = gvtest::ReadFrame(W, H);
    gvtest::SavePng(p, ShotPath("render-2x-in-1100x700.png"));
    const FrameFit fit = FitFrame(W, H);
    ASSERT_EQ(fit.scale, 2);
    // Each landscape pixel covers exactly the 2 x 2 window pixels at fit + 2 * point.
    auto shown = [&](int lx, int ly, uint32_t colour) {
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(p.At(fit.x + 2 * lx + dx, fit.y + 2 * ly + dy), colour) << lx << "," << ly;
    };
    shown(10, 20, 0xFF0000);
    shown(11, 20, 0x00FF00);
    shown(10, 21, 0x0000FF);
    shown(100, 160, 0xFFFFFF);
    shown(0, 0, 0xFFFFFF);
    shown(479, 319, 0xFF00FF);
    shown(199, 100, p.At(fit.x, fit.y + 100));  // the ground beside the yellow block
    shown(200, 100, 0xFFFF00);
    EXPECT_NE(p.At(fit.x + 2 * 101, fit.y + 300), 0xFFFFFFu) << "the white line stays one frame pixel wide";
    EXPECT_NE(p.At(fit.x + 2 * 100 - 1, fit.y + 300), 0xFFFFFFu);
    // The bars, and the first picture pixel inside each edge.
    const int bars[][2] = {{0, 0}, {fit.x - 1, H / 2}, {fit.x + fit.width, H / 2}, {W / 2, fit.y - 1},
                           {W / 2, fit.y + fit.height}, {W - 1, H - 1}};
    for (const auto& b : bars)
        EXPECT_EQ(p.At(b[0], b[1]), 0x000000u) << b[0] << "," << b[1];
    EXPECT_NE(p.At(fit.x, H / 2), 0x000000u);
    EXPECT_NE(p.At(fit.x + fit.width - 1, H / 2), 0x000000u);
    EXPECT_NE(p.At(W / 2, fit.y), 0x000000u);
    EXPECT_NE(p.At(W / 2, fit.y + fit.height - 1), 0x000000u);
    frame.Destroy();
}

// In a window smaller than the picture: scaled down whole, blended rather than dropping lines.
TEST(PortraitFrame, ASmallerDrawableShowsTheWholeFrameScaledDownSmoothly)
{
    constexpr int W = 240, H = 200;  // 240 x 160 at 0,20
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create(W, H)) << gl.GetError();
    CPortraitFrame frame;
    ASSERT_TRUE(frame.Create()) << frame.GetError();
    DrawTestPattern();
    frame.Unbind();
    CPortraitFrame::SetUpPresentation();
    CPortraitFrame::DrawUpright(frame.GetTexture(), W, H);

    const gvtest::Picture p = gvtest::ReadFrame(W, H);
    gvtest::SavePng(p, ShotPath("render-half-in-240x200.png"));
    EXPECT_EQ(p.At(120, 10), 0x000000u);
    EXPECT_EQ(p.At(120, 190), 0x000000u);
    // The one-pixel white line at landscape x 100 lies half in window column 50.
    const uint32_t line = p.At(50, 100);
    const int red = int(line >> 16);
    EXPECT_GT(red, 60);
    EXPECT_LT(red, 230);
    // The yellow block is there, at half size.
    EXPECT_EQ(p.At(120, 20 + 80), 0xFFFF00u);
    frame.Destroy();
}

} // namespace
