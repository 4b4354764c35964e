/*
 * Opens an offscreen OpenGL ES 1.1 context and checks its default size, version, depth bits and
 * drawing, then destroys it and makes another of a given size.
 */
#include "platform/HeadlessGL.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HeadlessGL, DrawsIntoAPortraitFrameWithADepthBuffer)
{
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create()) << gl.GetError();
    EXPECT_EQ(gl.GetWidth(), 320);
    EXPECT_EQ(gl.GetHeight(), 480);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("OpenGL ES-CM 1.1"),
              std::string::npos);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);

    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {};
    // The far corner of 320 x 480 is read, so a frame smaller than its reported size would show
    // here.
    glReadPixels(319, 479, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);

    // A second context can be made after the first is gone.
    gl.Destroy();
    ASSERT_TRUE(gl.Create(64, 32)) << gl.GetError();
    EXPECT_EQ(gl.GetWidth(), 64);
}

} // namespace
