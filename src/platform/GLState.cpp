/*
 * Sets blending, projection and clears on the current OpenGL ES context. GLState_Init comes first,
 * because GLState_BeginFrame resets whichever matrix is selected and relies on the model-view mode
 * that GLState_SetOrtho leaves.
 */
#include "platform/GLState.h"

#include <GLES/gl.h>

void GLState_Init(int width, int height)
{
    // glClear obeys the colour mask, so alpha must be writable here for the clear to set it to 1.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // Client arrays are switched on by the drawing routines themselves (glEnableClientState).
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLState_SetOrtho(width, height);
}

void GLState_SetOrtho(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, GLfloat(width), 0, GLfloat(height), -100, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLState_BeginFrame()
{
    glLoadIdentity();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GLState_ClearTransparent()
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLState_Finish()
{
    glFlush();
    glFinish();
}
