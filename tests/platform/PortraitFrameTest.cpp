#include "platform/HeadlessGL.h"
#include "platform/PortraitFrame.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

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

} // namespace
