#include "engine/Touchpad.h"

void CTouchpad::Update(float x, float y, bool pressed)
{
    ++m_nFrame;
    m_nLastX = m_nX;
    m_nLastY = m_nY;
    m_bLastPressed = m_bPressed;
    m_nX = int(x);
    m_nY = int(y);
    m_bPressed = pressed;
}
