/*
 * Switches OpenGL ES state for a 3D scene and draws plain vertex arrays with it. The state is
 * global and stays as the last call left it, so the order of calls matters: M3DDraw_BeginScene
 * comes first, and the draw functions change texturing and client arrays for whatever follows.
 * M3DDraw_CaptureFrame copies the framebuffer into a texture, which M3DDraw_CapturedFrame later
 * draws back through its own temporary matrices.
 */
#include "engine/m3d/M3DDrawState.h"

#include "engine/GLImage.h"

#include <GLES/gl.h>

namespace {

// The portrait frame the game draws.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;

} // namespace

void M3DDraw_BeginScene(int32_t red, int32_t green, int32_t blue)
{
    glClearColorx(red, green, blue, 65536);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    // Selects the culled side for the whole scene; M3DDraw_Culling only turns culling on or off
    // and keeps this choice.
    glCullFace(GL_FRONT);
    glEnable(GL_DEPTH_TEST);
}

void M3DDraw_Colour(int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    glColor4x(red, green, blue, alpha);
}

void M3DDraw_Blend(bool on)
{
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void M3DDraw_Texturing(bool on)
{
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}

void M3DDraw_DepthTest(bool on)
{
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void M3DDraw_Light(const M3DLight& l)
{
    // A fourth component of 0 makes the light directional. OpenGL transforms this vector by the
    // model-view matrix current at the call, so the matrix meant for the light must be loaded
    // beforehand.
    const GLfixed position[4] = {l.direction[0] << 16, l.direction[1] << 16, l.direction[2] << 16, 0};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightxv(GL_LIGHT0, GL_POSITION, position);
    glLightxv(GL_LIGHT0, GL_DIFFUSE, l.diffuse);
    glLightxv(GL_LIGHT0, GL_AMBIENT, l.ambient);
    glLightxv(GL_LIGHT0, GL_SPECULAR, l.specular);
    glMaterialxv(GL_FRONT_AND_BACK, GL_AMBIENT, l.matAmbient);
    glMaterialxv(GL_FRONT_AND_BACK, GL_DIFFUSE, l.matDiffuse);
    glMaterialxv(GL_FRONT_AND_BACK, GL_EMISSION, l.matEmission);
    glMaterialxv(GL_FRONT_AND_BACK, GL_SPECULAR, l.matSpecular);
}

void M3DDraw_ClearDepth()
{
    // glClear leaves the depth buffer alone while depth writes are masked, so they are turned on
    // first, and stay on.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void M3DDraw_Culling(bool on)
{
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void M3DDraw_LightOff()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}

void M3DDraw_Untextured(const int32_t* vertices, int vertexCount, bool lines)
{
    if (!vertices || vertexCount <= 0)
        return;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Texturing stays off after the call; a textured draw that follows has to enable it again.
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glDrawArrays(lines ? GL_LINES : GL_TRIANGLES, 0, vertexCount);
}

void M3DDraw_TexturedTriangles(uint32_t texture, const int32_t* vertices, const int32_t* uvs, const uint16_t* indices,
                               int indexCount)
{
    if (!vertices || !uvs || !indices || indexCount <= 0)
        return;
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Modulate multiplies the texture by the current or lit colour, so M3DDraw_Colour tints the
    // triangles.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, uvs);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    // Switched off again so that a later draw without texture coordinates does not read through
    // this pointer.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

bool M3DDraw_CaptureFrame(CGLImage* image)
{
    // The width must cover the longer side of the frame, 480 pixels.
    if (!image || image->IsNull() || !image->GetTexture() || image->GetWidth() < kFrameHeight)
        return false;
    glBindTexture(GL_TEXTURE_2D, image->GetTexture());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kFrameWidth, kFrameHeight);
    return true;
}

void M3DDraw_CapturedFrame(CGLImage* image)
{
    if (!image || image->IsNull() || !image->GetTexture())
        return;
    const GLfixed side = image->GetWidth() << 16;
    // The share of the texture the frame fills, as 16.16: with a width of 512, u is 40960 (0.625)
    // and v is 61440 (0.9375).
    const GLfixed u = GLfixed((int64_t(kFrameWidth) << 32) / side);
    const GLfixed v = GLfixed((int64_t(kFrameHeight) << 32) / side);
    // Texture rows start at the bottom of the frame, as the copy took them.
    const GLfixed vertices[8] = {0, 0, kFrameWidth << 16, 0, kFrameWidth << 16, kFrameHeight << 16, 0, kFrameHeight << 16};
    const GLfixed uvs[8] = {0, 0, u, 0, u, v, 0, v};
    const GLubyte quad[6] = {0, 1, 2, 0, 2, 3};

    glViewport(0, 0, kFrameWidth, kFrameHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel with the origin at the bottom left, matching the row order of the copy.
    glOrthox(0, kFrameWidth << 16, 0, kFrameHeight << 16, -65536, 65536);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColor4x(65536, 65536, 65536, 65536);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, image->GetTexture());
    // Replace takes the texel as it is, so the current colour cannot tint the picture.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, uvs);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, quad);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Restores modulate and both matrices. Lighting, depth test, culling and blending stay off, so
    // drawing that needs them must enable them again.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
