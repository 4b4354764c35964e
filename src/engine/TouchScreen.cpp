#include "engine/TouchScreen.h"

#include "shell/FrameLoop.h"

CTouchScreen::CTouchScreen(CGame*)
    : m_bFloatPad(true)
{
}

void CTouchScreen::TouchBegan(const TouchPoint& p, int)
{
    g_bMousePressed = true;
    g_mouseX = p.x;
    g_mouseY = p.y;
}

void CTouchScreen::TouchMoved(const TouchPoint& p, int)
{
    g_mouseX = p.x;
    g_mouseY = p.y;
}

void CTouchScreen::TouchEnded(const TouchPoint&, int)
{
    g_bMousePressed = false;
}

bool CTouchScreen::IsZonePressed(int) const
{
    return false;
}

void CTouchScreen::SetAcceleration(int x, int y, int z)
{
    m_nAccX = x;
    m_nAccY = y;
    m_nAccZ = z;
}
