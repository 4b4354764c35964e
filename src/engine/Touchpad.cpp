/*
 * Keeps the pointer's current and previous samples, so presses and releases show as differences
 * between two updates.
 */
#include "engine/Touchpad.h"

void CTouchpad::Update(float x, float y, bool pressed)
{
    ++m_nFrame;
    // Saved before the new sample overwrites them; the IsClicked test below needs both states.
    m_nLastX = m_nX;
    m_nLastY = m_nY;
    m_bLastPressed = m_bPressed;
    m_nX = int(x);
    m_nY = int(y);
    m_bPressed = pressed;
    if (IsClicked()) {
        m_nLastPressFrame = m_nPressFrame;
        m_nPressFrame = m_nFrame;
    }
}

void CTouchpad::SetTouchEvent(_event& e) const
{
    e.justPressed = IsClicked();
    if (IsClicked())
        e.phase = PHASE_PRESSED;
    else if (IsUp())
        e.phase = PHASE_RELEASED;
    else if (m_bPressed)
        e.phase = PHASE_HELD;
    else
        e.phase = PHASE_NONE;
    e.x = m_nX;
    e.y = m_nY;
}
