// The OpenGL-side camera: the angles SetLookAt finds, and a target drawn at the centre of the
// frame when the camera looks down on it at 45 degrees.
#include "engine/Graphics.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/GlRenderer.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GL3DCamera, LookAtAngles)
{
    GL3DCamera cam;
    cam.Init(false);
    struct Case {
        GLTvec3D eye, target;
        int32_t pitch, yaw;
    } cases[] = {
        // 45 degrees down (the 16.16 squares of such small values lose a little: -45.07).
        {{0, 1600, 1600}, {0, 0, 0}, -2953664, 0},
        {{0, 0, 0}, {0, 0, -65536}, 0, 0},
        {{0, 0, 0}, {0, 0, 65536}, 0, 0xB40000},
        // Looking along +x from the origin: the arcsine of 1 is 90 degrees, turned to -90.
        {{0, 0, 0}, {65536, 0, 0}, 0, -90 * 65536},
    };
    for (const Case& c : cases) {
        cam.SetLookAt(c.eye, c.target);
        EXPECT_NEAR(cam.GetRotation().x, c.pitch, 1) << c.target.x << " " << c.target.z;
        EXPECT_NEAR(cam.GetRotation().y, c.yaw, 1) << c.target.x << " " << c.target.z;
        EXPECT_EQ(cam.GetRotation().z, g_screenAngle * 65536);
        EXPECT_EQ(cam.GetPosition().y, c.eye.y);
    }
    // Straight above the target: nothing changes.
    const GLTvec3D before = cam.GetRotation();
    cam.SetLookAt(GLTvec3D(5, 900, 7), GLTvec3D(5, 0, 7));
    EXPECT_EQ(cam.GetRotation().x, before.x);
    EXPECT_EQ(cam.GetRotation().y, before.y);
    EXPECT_EQ(cam.GetPosition().y, 0);
}

TEST(GL3DCamera, TargetAtFortyFiveDegreesIsDrawnAtTheCentre)
{
    CHeadlessGL gl;
    ASSERT_TRUE(gl.Create()) << gl.GetError();
    GL3DCamera cam;
    GlRenderer renderer;
    cam.Init(false);
    renderer.Init(nullptr);
    renderer.SetCamera(&cam);
    cam.SetNearFarPlane(6553, 0x640000);
    // Render units: the eye 1000 up and 1000 back from a marker on the ground at (300, 0, -200).
    cam.SetLookAt(GLTvec3D(300 << 4, 1000 << 4, 800 << 4), GLTvec3D(300 << 4, 0, -200 << 4));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.BeginRender();
    glDisable(GL_CULL_FACE);
    // A 20-unit square marker on the ground, white.
    CM3DDevice2 device;
    CM3DXDisplayList marker;
    const int16_t coloured[4][6] = {{290, 0, -210, 0, 0, 0}, {310, 0, -210, 0, 0, 0}, {310, 0, -190, 0, 0, 0}, {290, 0, -190, 0, 0, 0}};
    ASSERT_EQ(device.BuildPrimitive(&marker, 7, 0, 1, M3DFMT_XYZ_COLOUR, coloured), 0);
    device.SetTexture(0, nullptr);
    device.DrawDisplayList(&marker);
    renderer.EndRender();
    const gvtest::Picture p = gvtest::ReadLandscape();
    // The marker covers the centre of the landscape frame and nothing near its edges.
    EXPECT_EQ(p.At(240, 160), 0xFFFFFFu);
    int lit = 0, x0 = 480, x1 = 0, y0 = 320, y1 = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if (p.At(x, y)) {
                ++lit;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    EXPECT_LE(std::abs((x0 + x1) - 480), 2);
    EXPECT_LE(std::abs((y0 + y1) - 320), 2);
    // Seen at 45 degrees the square is foreshortened: wider than tall on screen.
    EXPECT_GT(x1 - x0, y1 - y0);
    EXPECT_GT(lit, 20);
}

}  // namespace
