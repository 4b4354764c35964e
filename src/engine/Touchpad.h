#pragma once
// The single pointer of menus and screens: position and pressed state, now and in the previous
// update. Interim: the input issue owns this class.

struct _TouchPoint {
    int x;
    int y;
};

class CTouchpad {
public:
    CTouchpad() {}

    void Update(float x, float y, bool pressed);
    bool IsClicked() const { return m_bPressed && !m_bLastPressed; }
    bool IsUp() const { return !m_bPressed && m_bLastPressed; }
    bool IsMoving() const { return m_bPressed && (m_nX != m_nLastX || m_nY != m_nLastY); }
    bool IsPressed() const { return m_bPressed; }
    _TouchPoint GetPosition() const { return _TouchPoint{m_nX, m_nY}; }
    _TouchPoint GetLastPosition() const { return _TouchPoint{m_nLastX, m_nLastY}; }

private:
    int m_nFrame;
    int m_nX, m_nY;
    int m_nLastX, m_nLastY;
    bool m_bPressed, m_bLastPressed;
};
