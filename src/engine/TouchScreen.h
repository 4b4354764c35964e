#pragma once
// CTouchScreen: the touch controls of a match. The screen is cut into nine touch zones: a
// direction pad on the left half (fixed, or floating to where the finger goes down), an A and a B
// button, the pause corner, two speed buttons of computer-against-computer matches, two strips
// that swallow touches, and the blank area elsewhere. Fingers arrive from the shell in landscape
// points; once per match frame Update turns the fingers, their gestures (tap, hold, swipe) and
// the accelerometer (shake to sprint, tilt at a throw-in) into key bits of the main keypad's
// touch word, which the keypad takes over at the start of the next frame.
//
// The desktop keyboard drives the same zones with fingers of its own (SetKeyboardControls), so
// each key gives exactly the key words of the touch it stands for. CGame owns the one touch
// screen for the whole run; what it needs to know of the match comes through ITouchContext.

#include "engine/m3d/GLTVector.h"

#include <cstdint>

class CKeypad;
class CIndexedImage;

// What the touch screen asks of the game and the match above it. CGame answers; without an
// answer the touch screen behaves as outside any match.
class ITouchContext {
public:
    // The match game state is the current one: the floating pad follows the finger.
    virtual bool IsMatchStateCurrent() const = 0;
    // A corner kick is being taken: B held charges a long pass.
    virtual bool IsCornerKick() const = 0;
    // The other side holds the ball, or last held it: a touch of the blank area calls the
    // keeper out.
    virtual bool IsBallWithOpponent() const = 0;
    // A computer-against-computer match is watched live (no replay): the speed buttons work.
    virtual bool IsComputerMatchWatched() const = 0;
    // The speed buttons' taps.
    virtual void SlowDownComputerMatch() = 0;
    virtual void SpeedUpComputerMatch() = 0;

protected:
    ~ITouchContext() = default;
};

struct TouchPoint {
    int16_t x = 0;
    int16_t y = 0;
};

enum TOUCH_TYPE {
    TOUCH_PAUSE = 0,
    TOUCH_SWALLOW_CORNER = 1,
    TOUCH_SWALLOW_TOP = 2,
    TOUCH_DIRECTION = 3,
    TOUCH_A = 4,
    TOUCH_B = 5,
    TOUCH_CVC_SLOWER = 6,
    TOUCH_CVC_FASTER = 7,
    TOUCH_BLANK = 8,
    TOUCH_NONE = 9,
    TOUCH_ZONE_COUNT = 9
};

// One touch zone.
struct TouchStatus {
    int32_t fingerId = 0;   // 0 when free
    int32_t downFrame = 0;  // the touch screen's frame counter at touch-down
    TouchPoint start{};
    TouchPoint previous{};
    TouchPoint current{};
    int32_t gesture = 0;    // last result of GetState
    bool pressed = 0;
};

// Results of the gesture test.
enum {
    TOUCH_GESTURE_NONE = 0,
    TOUCH_GESTURE_TAP = 1,  // a tap or a hold
    TOUCH_GESTURE_DOWN = 2,
    TOUCH_GESTURE_UP = 3,
    TOUCH_GESTURE_LEFT = 4,
    TOUCH_GESTURE_RIGHT = 5
};

// Zone rectangles (x1, y1, x2, y2, inclusive), tested against (landscape y, landscape x).
struct TouchRegion {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
extern const TouchRegion TouchRegiion[10];

// Key bits by key number: the eight pad directions first (up-left clockwise to left), then the
// keys the match screen's penalty arrow reads.
extern const unsigned g_KeyMaps[41];

class CTouchScreen {
public:
    // Default pad centre, and the pad centre's place in the direction map.
    static const int kPadCenterX = 85;
    static const int kPadCenterY = 235;
    static const int kDirMapCenter = 85;
    static const int kPadDirectionNone = 255;

    // Fills the keypad's touch word; neither is owned.
    CTouchScreen(CKeypad* keypad, ITouchContext* context);
    ~CTouchScreen();
    CTouchScreen(const CTouchScreen&) = delete;
    CTouchScreen& operator=(const CTouchScreen&) = delete;

    // Finger events of the shell: landscape points and the finger's touch id. The shell keeps its
    // pointer itself.
    void TouchBegan(const TouchPoint& p, int id);
    void TouchMoved(const TouchPoint& p, int id);
    void TouchEnded(const TouchPoint& p, int id);
    void TouchCancelled(const TouchPoint& p, int id);

    // Once per match frame: mode 2 while the human side takes a throw-in, else 0.
    void Update(int mode);
    void OperateKey(int bits, bool on);

    int GetTouchType(const TouchPoint& p);
    int GetTouchType(int id);
    int GetState(TouchStatus& status, int zone);

    // Forgets every touch and the touch word; the pad returns to its place.
    void ClearAll();
    bool SetAccEnable(bool on);
    void SetFloatPad(bool on) { m_bFloatPad = on; }
    void ClearAccCacheValue() { m_nPenaltyGesture = 0; }
    void SetKeepTouchDefault() { m_bPadPlaced = false; }

    // The accelerometer in hundredths of g, written by the shell every frame.
    void SetAcceleration(int x, int y, int z);
    GLTvec3D GetVecAcc() const;
    static bool IsOppositeDirection(int a, int b) { return a - b == 4 || b - a == 4; }

    // Keyboard controls held now (bits of KEYBOARD_CONTROL); 0 outside a match.
    void SetKeyboardControls(unsigned controls);
    unsigned GetKeyboardControls() const { return m_nKeyboardControls; }

    // What the match screen draws and the players read.
    bool IsZonePressed(int zone) const { return zone >= 0 && zone < TOUCH_ZONE_COUNT && m_Status[zone].pressed; }
    const TouchStatus& GetTouchStatus(int zone) const { return m_Status[zone]; }
    int GetPadCenterX() const { return m_nPadCenterX; }
    int GetPadCenterY() const { return m_nPadCenterY; }
    int GetPadKnobX() const { return m_nPadKnobX; }
    int GetPadKnobY() const { return m_nPadKnobY; }
    int GetPadDirection() const { return m_nPadDirection; }
    bool IsFloatPad() const { return m_bFloatPad; }
    bool IsAccEnabled() const { return m_bAccEnabled; }
    bool IsPadPlaced() const { return m_bPadPlaced; }
    bool IsFarPush() const { return m_nFarPush != 0; }
    int GetFrameCounter() const { return m_nFrame; }
    const CIndexedImage* GetDirectionMap() const { return m_pDirMap; }

private:
    int ApplyComputerMatchZones(int zone);
    bool IsComputerMatchWatched() const;

    void ParseDirection();
    void ParseA();
    void ParseB();
    void ParseCvCLow();
    void ParseCvCFast();
    void ParseBlank();
    void ParseAccelerometer(int mode);
    void ParseFastRun();
    void ParseThrowIn();
    int AccelerationChange2() const;
    int ReadDirectionMap(int x, int y) const;

    // The keyboard's own fingers.
    struct KeyFinger {
        bool down = 0;
        int32_t downFrame = 0;
        TouchPoint base{};
        TouchPoint point{};
    };
    enum { KEY_FINGER_PAD, KEY_FINGER_A, KEY_FINGER_B, KEY_FINGER_BLANK, KEY_FINGER_PAUSE, KEY_FINGER_COUNT };
    void SyncKeyboardFingers();
    void SyncKeyFinger(int finger, bool wanted, int zone, TouchPoint base, int dx, int dy);

    int32_t m_nAccChange2 = 0;  // last squared change of the acceleration
    int32_t m_nAccFrame = 0;    // frames of accelerometer readings, up to 50
    int32_t m_nPadCenterX, m_nPadCenterY;
    int32_t m_nPadKnobX, m_nPadKnobY;
    bool m_bFloatPad;
    int32_t m_nShakeSprint = 0;
    int32_t m_nFarPush = 0;
    int32_t m_nShakeCoolDown;
    ITouchContext* m_pContext;
    CKeypad* m_pKeypad;
    int32_t m_nFrame = 0;
    TouchStatus m_Status[TOUCH_ZONE_COUNT] = {};
    int32_t m_nPadDirection;
    int32_t m_nPadLastDownFrame = 0;
    int32_t m_nPadLastUpFrame = 0;
    CIndexedImage* m_pDirMap;
    int32_t m_nAccX = 0, m_nAccY = 0, m_nAccZ = 0;
    int32_t m_nPrevAccX = 0, m_nPrevAccY = 0, m_nPrevAccZ = 0;
    int32_t m_nPenaltyGesture = 0;
    int32_t m_nSampling;  // nothing reads it
    bool m_bAccEnabled = false;
    bool m_bPadPlaced = false;
    bool m_bBlankTouched = false;

    unsigned m_nKeyboardControls = 0;
    // A throw key went down: it counts as a shake at the next throw-in update.
    bool m_bKeyboardShake = false;
    KeyFinger m_KeyFinger[KEY_FINGER_COUNT] = {};
};
