/*
 * Keeps the camera modes as a stack that holds at least one entry, with the current mode on top.
 */
#include "match/view/GVCamera.h"

CGVCamera::CGVCamera()
{
    m_nModeStack[0] = 1;
    m_nDepth = 1;
}

CGVCamera::~CGVCamera() {}

void CGVCamera::PushCameraMode(int mode)
{
    // When all the slots are in use the depth stays as it is and the new mode replaces the top
    // one.
    if (m_nDepth < kStackDepth)
        ++m_nDepth;
    m_nModeStack[m_nDepth - 1] = mode;
}

void CGVCamera::PopCameraMode()
{
    if (m_nDepth > 1)
        --m_nDepth;
}

void CGVCamera::ResetCameraModeStack(int mode)
{
    m_nDepth = 1;
    m_nModeStack[0] = mode;
}
