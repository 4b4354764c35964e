#pragma once
// CTouchpad: the single pointer that menus and screens read: where it is, whether it is down now
// and whether it was down in the previous frame. CGame owns one and feeds it once per frame with
// the shell's pointer; the online screens' host owns another and turns it into touch events.

#include <cstdint>

struct _TouchPoint {
    int x = 0;
    int y = 0;
};

// A touch event of the online screens.
struct _event {
    bool justPressed = 0;
    int32_t phase = 0;  // 0 none, 1 pressed now, 2 released now, 3 held
    int32_t x = 0;
    int32_t y = 0;
};

class CTouchpad {
public:
    enum { PHASE_NONE = 0, PHASE_PRESSED = 1, PHASE_RELEASED = 2, PHASE_HELD = 3 };

    CTouchpad() {}

    void Update(float x, float y, bool pressed);
    // Down now, not in the previous update.
    bool IsClicked() const { return m_bPressed && !m_bLastPressed; }
    // Lifted in this update.
    bool IsUp() const { return !m_bPressed && m_bLastPressed; }
    bool IsMoving() const { return m_bPressed && (m_nX != m_nLastX || m_nY != m_nLastY); }
    bool IsPressed() const { return m_bPressed; }
    bool WasPressed() const { return m_bLastPressed; }
    _TouchPoint GetPosition() const { return _TouchPoint{m_nX, m_nY}; }
    _TouchPoint GetLastPosition() const { return _TouchPoint{m_nLastX, m_nLastY}; }
    // The update counter when the pointer last went down, and when it went down before that.
    int GetPressFrame() const { return m_nPressFrame; }
    int GetLastPressFrame() const { return m_nLastPressFrame; }
    void SetTouchEvent(_event& e) const;

private:
    int m_nFrame = 0;
    int m_nX = 0, m_nY = 0;
    int m_nLastX = 0, m_nLastY = 0;
    bool m_bPressed = false, m_bLastPressed = false;
    int m_nPressFrame = 0, m_nLastPressFrame = 0;
};
