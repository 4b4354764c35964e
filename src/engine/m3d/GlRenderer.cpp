/*
 * Sets the OpenGL state that 3D drawing starts from: Init once for the base state, then
 * BeginRender and EndRender around each drawing, with the camera given beforehand through
 * SetCamera.
 */
#include "engine/m3d/GlRenderer.h"

#include "engine/m3d/GL3DCamera.h"

#include <GLES/gl.h>

int GlRenderer::SetUp()
{
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    BackFaceCulling(true);
    PerspectiveCorrection(true);
    glViewport(0, 0, 320, 480);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    return 1;
}

int GlRenderer::Init(CMutableImage*) { return SetUp(); }

void GlRenderer::BeginRender()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Without a camera the model-view matrix stays identity and the projection stays as it was
    // last loaded.
    if (m_pCamera) m_pCamera->ApplyTransform();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::EndRender()
{
    glFlush();
}

void GlRenderer::PerspectiveCorrection(bool nicest)
{
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST);
}

void GlRenderer::BackFaceCulling(bool on)
{
    if (on) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
}
