#pragma once
// The touch screen of the match: finger events of the shell in landscape points with the id
// of the screen band where each finger went down. Interim: no zones or gestures until the input
// issue replaces it; it keeps the shell's mouse globals in landscape points, as menus expect.

class CGame;

struct TouchPoint {
    short x;
    short y;
};

class CTouchScreen {
public:
    explicit CTouchScreen(CGame* game);

    void TouchBegan(const TouchPoint& p, int id);
    void TouchMoved(const TouchPoint& p, int id);
    void TouchEnded(const TouchPoint& p, int id);

    // Whether a finger is down in touch zone 0..8 (3 the direction pad, 4 and 5 the buttons).
    bool IsZonePressed(int zone) const;

    void SetAccEnable(bool on) { m_bAccEnabled = on; }
    void SetFloatPad(bool on) { m_bFloatPad = on; }
    // The accelerometer in hundredths of g, written by the shell every frame.
    void SetAcceleration(int x, int y, int z);

private:
    bool m_bAccEnabled;
    bool m_bFloatPad;
    int m_nAccX, m_nAccY, m_nAccZ;
};
