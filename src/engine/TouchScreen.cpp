#include "engine/TouchScreen.h"

#include "engine/FMath.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/KeyBits.h"
#include "engine/Keyboard.h"
#include "engine/Keypad.h"
#include "engine/MemoryStream.h"
#include "engine/m3d/FxMath.h"

#include <cmath>

const TouchRegion TouchRegiion[10] = {
    {0, 0, 55, 55},       // pause key
    {0, 0, 70, 40},       // swallows touches beside it
    {0, 175, 40, 370},    // swallows touches along the top edge
    {0, 0, 320, 240},     // direction pad
    {232, 287, 313, 373}, // A
    {232, 387, 313, 473}, // B
    {0, 374, 40, 434},    // slower
    {0, 420, 40, 480},    // faster
    {0, 0, 320, 480},     // blank area
    {210, 270, 320, 480}, // a point in no zone
};

const unsigned g_KeyMaps[41] = {
    KEY_UP_LEFT, KEY_UP, KEY_UP_RIGHT, KEY_RIGHT, KEY_DOWN_RIGHT, KEY_DOWN, KEY_DOWN_LEFT, KEY_LEFT,
    KEY_PASS, KEY_THROUGH_PASS, KEY_FULL_LONG_PASS, KEY_SHOOT, KEY_CHIP, KEY_TRICK_TAP, KEY_TRICK_HOLD,
    KEY_TRICK_SWIPE, KEY_LONG_PASS, KEY_LONG_FEINT, KEYS_B_BUTTON, KEY_SWITCH_PLAYER, KEY_SLIDE, KEY_PAUSE,
    0, 0, 0, KEY_SKIP, 0, 0, 0, 0, 0,
    KEY_ONE_TWO, KEY_KEEPER_RUSH, KEY_SKILL, KEY_SPRINT, KEY_SPARE, KEY_SHOT_FEINT, KEY_CHIP, KEY_TRICK_SWIPE,
    KEY_TRICK_TAP, KEY_TRICK_HOLD,
};

namespace {


// Frames after touch-down during which a B or blank-area hold is still a tap, and within which
// a release is one.
constexpr int kHoldFrames = 6;
constexpr int kTapFrames = 29;

// Squared change of the acceleration (hundredths of g) that counts as a shake.
constexpr int kShake2 = 8400;
constexpr int kTilt = 43;
constexpr int kAccFrames = 50;

constexpr int kPadLookupMin = 30;  // closer fingers are looked up 30 pixels out
constexpr int kPadKnobMax = 60;
constexpr int kFarPush = 70;

// The keyboard's fingers: ids no finger of the shell has, and how far they move for a
// direction (a sprint pushes past the far-push rim) or a swipe.
constexpr int kKeyFingerId = 256;
constexpr int kKeyPadReach = 40;
constexpr int kKeySprintReach = 80;
constexpr int kKeySwipe = 30;
constexpr TouchPoint kKeyPointA = {330, 272};
constexpr TouchPoint kKeyPointB = {430, 272};
constexpr TouchPoint kKeyPointBlank = {360, 120};
constexpr TouchPoint kKeyPointPause = {27, 27};

bool Held(unsigned controls, int c) { return (controls & KeyboardControlBit(c)) != 0; }

// The integer square root of the pad's geometry (the truncated double root).
int Sqrt(int v) { return DoubleToInt(std::sqrt(static_cast<double>(v))); }

} // namespace

CTouchScreen::CTouchScreen(CKeypad* keypad, ITouchContext* context)
    : m_nPadCenterX(kPadCenterX)
    , m_nPadCenterY(kPadCenterY)
    , m_nPadKnobX(kPadCenterX)
    , m_nPadKnobY(kPadCenterY)
    , m_bFloatPad(true)
    , m_nShakeCoolDown(20)
    , m_pContext(context)
    , m_pKeypad(keypad)
    , m_nPadDirection(kPadDirectionNone)
    , m_nSampling(1)
{
    CMemoryStream s("DirMap.gtx");
    m_pDirMap = new CIndexedImage(s);
    m_pDirMap->EnableColorKey(false);
}

CTouchScreen::~CTouchScreen() { delete m_pDirMap; }

void CTouchScreen::OperateKey(int bits, bool on)
{
    if (m_pKeypad)
        m_pKeypad->OperateKey(bits, on);
}

bool CTouchScreen::IsComputerMatchWatched() const { return m_pContext && m_pContext->IsComputerMatchWatched(); }

// The speed buttons exist only while a computer-against-computer match is watched live.
int CTouchScreen::ApplyComputerMatchZones(int zone)
{
    if ((zone == TOUCH_CVC_SLOWER || zone == TOUCH_CVC_FASTER) && !IsComputerMatchWatched())
        return TOUCH_BLANK;
    return zone;
}

int CTouchScreen::GetTouchType(const TouchPoint& p)
{
    int qx = p.y, qy = p.x;
    if (g_screenAngle == 270)
        qx = 480 - p.y;
    int zone = TOUCH_NONE;
    for (int z = 0; z < TOUCH_ZONE_COUNT; ++z) {
        const TouchRegion& r = TouchRegiion[z];
        if (qx >= r.x1 && qx <= r.x2 && qy >= r.y1 && qy <= r.y2) {
            zone = z;
            break;
        }
    }
    return ApplyComputerMatchZones(zone);
}

int CTouchScreen::GetTouchType(int id)
{
    int zone = TOUCH_NONE;
    for (int z = 0; z < TOUCH_ZONE_COUNT; ++z) {
        if (m_Status[z].fingerId == id) {
            zone = z;
            break;
        }
    }
    return ApplyComputerMatchZones(zone);
}

int CTouchScreen::GetState(TouchStatus& status, int zone)
{
    int dx = status.current.x - status.start.x;
    int dy = status.current.y - status.start.y;
    int d2 = dx * dx + dy * dy;
    // A finger that moved at most 20 pixels (5 once it left its zone) taps or holds.
    if ((GetTouchType(status.current) != zone && d2 > 25) || d2 > 400) {
        if (Math::abs(dy) < Math::abs(dx))
            return dx > 0 ? TOUCH_GESTURE_RIGHT : TOUCH_GESTURE_LEFT;
        return dy > 0 ? TOUCH_GESTURE_DOWN : TOUCH_GESTURE_UP;
    }
    return TOUCH_GESTURE_TAP;
}

void CTouchScreen::TouchCancelled(const TouchPoint&, int id)
{
    int z = GetTouchType(id);
    if (z != TOUCH_NONE)
        m_Status[z].pressed = false;
}

void CTouchScreen::TouchBegan(const TouchPoint& p, int id)
{
    int z = GetTouchType(p);
    if (z != TOUCH_NONE) {
        TouchStatus& st = m_Status[z];
        st.pressed = true;
        st.fingerId = id;
        st.start = st.previous = st.current = p;
        st.gesture = TOUCH_GESTURE_NONE;
        st.downFrame = m_nFrame;
        // The floating pad goes where the finger goes down, unless the pad was let go of just now.
        if (z == TOUCH_DIRECTION && m_pContext && m_pContext->IsMatchStateCurrent() &&
            m_nFrame - m_nPadLastUpFrame > 5) {
            m_nPadCenterX = m_nPadKnobX = p.x;
            m_nPadCenterY = m_nPadKnobY = p.y;
            m_nPadCenterX = m_nPadCenterX < 85 ? 85 : m_nPadCenterX > 240 ? 240 : m_nPadCenterX;
            m_nPadCenterY = m_nPadCenterY < 85 ? 85 : m_nPadCenterY > 235 ? 235 : m_nPadCenterY;
            m_bPadPlaced = true;
        }
    }
}

void CTouchScreen::TouchMoved(const TouchPoint& p, int id)
{
    int z = GetTouchType(id);
    if (z != TOUCH_NONE) {
        m_Status[z].previous = m_Status[z].current;
        m_Status[z].current = p;
    }
}

void CTouchScreen::TouchEnded(const TouchPoint& p, int id)
{
    int z = GetTouchType(id);
    if (z != TOUCH_NONE) {
        TouchStatus& st = m_Status[z];
        st.previous = st.current;
        st.current = p;
        st.pressed = false;
        st.fingerId = 0;
        if (z == TOUCH_DIRECTION) {
            m_bPadPlaced = false;
            m_nPadLastDownFrame = st.downFrame;
            m_nPadLastUpFrame = m_nFrame;
            m_nPadDirection = -m_nPadDirection;
        }
    }
}

void CTouchScreen::Update(int mode)
{
    ++m_nFrame;
    OperateKey(KEY_PAUSE, m_Status[TOUCH_PAUSE].pressed);
    if (mode != 0) {
        m_nSampling = 15;
        ParseAccelerometer(mode);
    } else {
        if (!m_bPadPlaced || !m_bFloatPad) {
            m_nPadCenterX = m_nPadKnobX = kPadCenterX;
            m_nPadCenterY = m_nPadKnobY = kPadCenterY;
        }
        ParseDirection();
        ParseB();
        ParseA();
        ParseCvCLow();
        ParseCvCFast();
        ParseBlank();
        ParseAccelerometer(0);
        m_nSampling = m_bAccEnabled ? 15 : 1;
    }
    m_bKeyboardShake = false;
    // Keyboard fingers let go of during this frame lift only now that one update has seen them.
    SyncKeyboardFingers();
}

int CTouchScreen::ReadDirectionMap(int x, int y) const
{
    if (!m_pDirMap || !m_pDirMap->GetPixels())
        return kPadDirectionNone;
    const int w = m_pDirMap->GetWidth(), h = m_pDirMap->GetHeight();
    if (x <= 0)
        x = 1;
    else if (y <= 0)
        y = 1;
    // A point off the map is pulled back to 60 pixels from the centre along its direction (also
    // one above and left of it, where a single coordinate was brought in).
    if (x >= w || y >= h || y < 0) {
        int dx = x - kDirMapCenter, dy = y - kDirMapCenter;
        int d = Sqrt(dx * dx + dy * dy);
        if (d == 0)
            return kPadDirectionNone;
        x = kDirMapCenter + dx * kPadKnobMax / d;
        y = kDirMapCenter + dy * kPadKnobMax / d;
    }
    if (x < 0 || y < 0 || x >= w || y >= h)
        return kPadDirectionNone;
    return static_cast<const uint8_t*>(m_pDirMap->GetPixels())[y * m_pDirMap->GetPitch() + x];
}

void CTouchScreen::ParseDirection()
{
    TouchStatus& st = m_Status[TOUCH_DIRECTION];
    if (!st.pressed) {
        OperateKey(KEYS_DIRECTION | KEY_SKILL, false);
        m_nFarPush = 0;
        m_nShakeSprint = 0;
        return;
    }
    m_nPadKnobX = st.current.x;
    m_nPadKnobY = st.current.y;
    int vx = m_nPadKnobX - m_nPadCenterX, vy = m_nPadKnobY - m_nPadCenterY;
    int len = Sqrt(vx * vx + vy * vy);
    int px = st.current.x, py = st.current.y;
    if (len > 9) {
        if (len > kPadKnobMax) {
            m_nPadKnobX = m_nPadCenterX + vx * kPadKnobMax / len;
            m_nPadKnobY = m_nPadCenterY + vy * kPadKnobMax / len;
        } else if (len < kPadLookupMin) {
            px = m_nPadCenterX + vx * kPadLookupMin / len;
            py = m_nPadCenterY + vy * kPadLookupMin / len;
        }
    }
    int u = ReadDirectionMap(px - m_nPadCenterX + kDirMapCenter, py - m_nPadCenterY + kDirMapCenter);
    // Earlier frames' bits need no clearing: the keypad takes the touch word over every frame.
    if (u < 8)
        OperateKey(int(g_KeyMaps[u]), true);
    m_nPadDirection = u;
    m_nFarPush = len > kFarPush;
}

void CTouchScreen::ParseA()
{
    TouchStatus& st = m_Status[TOUCH_A];
    if (!st.pressed) {
        OperateKey(KEY_SHOOT | KEY_CHIP | KEY_SHOT_FEINT, false);
        return;
    }
    st.gesture = GetState(st, TOUCH_A);
    switch (st.gesture) {
    case TOUCH_GESTURE_TAP:
        OperateKey(KEY_SHOOT, true);
        break;
    case TOUCH_GESTURE_DOWN:
    case TOUCH_GESTURE_UP:
        OperateKey(KEY_SHOOT | KEY_CHIP, true);
        break;
    case TOUCH_GESTURE_RIGHT:
        OperateKey(KEY_SHOOT | KEY_SHOT_FEINT, true);
        break;
    default:
        break;
    }
}

void CTouchScreen::ParseB()
{
    TouchStatus& st = m_Status[TOUCH_B];
    if (st.pressed) {
        st.gesture = GetState(st, TOUCH_B);
        if (st.gesture == TOUCH_GESTURE_TAP && m_nFrame - st.downFrame <= kHoldFrames)
            return;
        switch (st.gesture) {
        case TOUCH_GESTURE_TAP:
            OperateKey(m_pContext && m_pContext->IsCornerKick() ? KEY_LONG_PASS : KEY_THROUGH_PASS, true);
            break;
        case TOUCH_GESTURE_DOWN:
        case TOUCH_GESTURE_UP:
            OperateKey(KEY_LONG_PASS, true);
            break;
        case TOUCH_GESTURE_LEFT:
            OperateKey(KEY_FULL_LONG_PASS, true);
            break;
        default:
            break;
        }
        return;
    }
    if (st.gesture == TOUCH_GESTURE_TAP && m_nFrame - st.downFrame <= kTapFrames) {
        st.gesture = TOUCH_GESTURE_NONE;
        OperateKey(KEY_PASS | KEY_ONE_TWO, true);
    } else {
        OperateKey(KEYS_B_BUTTON | KEY_ONE_TWO, false);
    }
}

void CTouchScreen::ParseCvCLow()
{
    TouchStatus& st = m_Status[TOUCH_CVC_SLOWER];
    if (st.pressed) {
        st.gesture = GetState(st, TOUCH_CVC_SLOWER);
    } else if (st.gesture == TOUCH_GESTURE_TAP) {
        st.gesture = TOUCH_GESTURE_NONE;
        if (m_pContext)
            m_pContext->SlowDownComputerMatch();
    }
}

void CTouchScreen::ParseCvCFast()
{
    TouchStatus& st = m_Status[TOUCH_CVC_FASTER];
    if (st.pressed) {
        st.gesture = GetState(st, TOUCH_CVC_FASTER);
    } else if (st.gesture == TOUCH_GESTURE_TAP) {
        st.gesture = TOUCH_GESTURE_NONE;
        if (m_pContext)
            m_pContext->SpeedUpComputerMatch();
    }
}

void CTouchScreen::ParseBlank()
{
    TouchStatus& st = m_Status[TOUCH_BLANK];
    const int age = m_nFrame - st.downFrame;
    if (st.pressed) {
        m_bBlankTouched = true;
        // The other side has the ball: a touch calls the keeper out.
        if (m_pContext && m_pContext->IsBallWithOpponent())
            OperateKey(KEY_KEEPER_RUSH, true);
        st.gesture = GetState(st, TOUCH_BLANK);
        bool swipe = st.gesture >= TOUCH_GESTURE_DOWN && st.gesture <= TOUCH_GESTURE_RIGHT;
        if (swipe)
            OperateKey(KEY_TRICK_SWIPE, true);
        else if (st.gesture == TOUCH_GESTURE_TAP && age > kHoldFrames)
            OperateKey(KEY_TRICK_HOLD, true);
        return;
    }
    if (m_bBlankTouched && age > kHoldFrames) {
        OperateKey(KEY_TRICK_HOLD, true);
        m_bBlankTouched = false;
    } else if (st.gesture == TOUCH_GESTURE_TAP && age <= kTapFrames) {
        st.gesture = TOUCH_GESTURE_NONE;
        OperateKey(KEY_SWITCH_PLAYER | KEY_TRICK_TAP, true);
    } else {
        OperateKey(KEY_TRICK_TAP | KEY_SWITCH_PLAYER | KEY_TRICK_HOLD | KEY_TRICK_SWIPE | KEY_KEEPER_RUSH, false);
    }
}

int CTouchScreen::AccelerationChange2() const
{
    int dx = m_nAccX - m_nPrevAccX, dy = m_nAccY - m_nPrevAccY, dz = m_nAccZ - m_nPrevAccZ;
    return dx * dx + dy * dy + dz * dz;
}

void CTouchScreen::ParseAccelerometer(int mode)
{
    if (mode == 0)
        ParseFastRun();
    else if (mode == 2)
        ParseThrowIn();
    m_nPrevAccX = m_nAccX;
    m_nPrevAccY = m_nAccY;
    m_nPrevAccZ = m_nAccZ;
    if (m_nAccFrame < kAccFrames)
        ++m_nAccFrame;
}

void CTouchScreen::ParseFastRun()
{
    m_nAccChange2 = AccelerationChange2();
    if (m_nAccChange2 > kShake2 && m_nShakeCoolDown > 20) {
        m_nShakeCoolDown = 0;
        m_nShakeSprint = !m_nShakeSprint;
    } else if (m_nShakeCoolDown <= 20) {
        // Only how far it is past 20 matters; stopping there keeps the counter from wrapping.
        ++m_nShakeCoolDown;
    }
    if (m_nFarPush || (!m_bFloatPad && m_bAccEnabled))
        OperateKey(KEY_SPRINT, m_nShakeSprint || m_nFarPush);
}

// At a throw-in the thrower aims by tilting the device and throws with a shake. A keyboard has
// the arrows for the tilt and the B key for the shake.
void CTouchScreen::ParseThrowIn()
{
    m_nAccChange2 = AccelerationChange2();
    OperateKey(KEY_THROW, m_nAccChange2 > kShake2 || m_bKeyboardShake);
    bool tiltRight = m_nAccY < -kTilt, tiltLeft = m_nAccY > kTilt;
    if (g_screenAngle == 270) {
        bool t = tiltRight;
        tiltRight = tiltLeft;
        tiltLeft = t;
    }
    tiltRight = tiltRight || Held(m_nKeyboardControls, KEYBOARD_RIGHT);
    tiltLeft = tiltLeft || Held(m_nKeyboardControls, KEYBOARD_LEFT);
    OperateKey(KEY_RIGHT, tiltRight);
    OperateKey(KEY_LEFT, tiltLeft);
}

void CTouchScreen::ClearAll()
{
    for (TouchStatus& st : m_Status)
        st = TouchStatus{};
    // The pad's frames keep their age across the counter's restart.
    m_nPadLastDownFrame -= m_nFrame;
    m_nPadLastUpFrame -= m_nFrame;
    m_nFrame = 0;
    m_bBlankTouched = false;
    m_bPadPlaced = false;
    if (m_pKeypad)
        m_pKeypad->ClearTouchWord();
    m_nPadDirection = kPadDirectionNone;
    for (KeyFinger& f : m_KeyFinger)
        f.down = false;
}

bool CTouchScreen::SetAccEnable(bool on)
{
    m_bAccEnabled = on;
    return m_bAccEnabled;
}

void CTouchScreen::SetAcceleration(int x, int y, int z)
{
    m_nAccX = x;
    m_nAccY = y;
    m_nAccZ = z;
}

GLTvec3D CTouchScreen::GetVecAcc() const { return GLTvec3D(-m_nAccY * 512, -m_nAccX * 512, m_nAccZ * 512); }

void CTouchScreen::SetKeyboardControls(unsigned controls)
{
    if (Held(controls, KEYBOARD_B) && !Held(m_nKeyboardControls, KEYBOARD_B))
        m_bKeyboardShake = true;
    m_nKeyboardControls = controls;
    SyncKeyboardFingers();
}

void CTouchScreen::SyncKeyboardFingers()
{
    const unsigned c = m_nKeyboardControls;
    int dx = Held(c, KEYBOARD_RIGHT) - Held(c, KEYBOARD_LEFT);
    int dy = Held(c, KEYBOARD_DOWN) - Held(c, KEYBOARD_UP);
    int reach = Held(c, KEYBOARD_SPRINT) ? kKeySprintReach : kKeyPadReach;
    if (dx != 0 && dy != 0)
        reach = reach * 707 / 1000;
    const KeyFinger& pad = m_KeyFinger[KEY_FINGER_PAD];
    TouchPoint padBase = pad.down ? pad.base : TouchPoint{int16_t(m_nPadCenterX), int16_t(m_nPadCenterY)};
    SyncKeyFinger(KEY_FINGER_PAD, dx != 0 || dy != 0, TOUCH_DIRECTION, padBase, dx * reach, dy * reach);

    bool chip = Held(c, KEYBOARD_A_CHIP), feint = Held(c, KEYBOARD_A_FEINT);
    SyncKeyFinger(KEY_FINGER_A, Held(c, KEYBOARD_A) || chip || feint, TOUCH_A, kKeyPointA,
                  chip ? 0 : feint ? kKeySwipe : 0, chip ? -kKeySwipe : 0);

    bool longPass = Held(c, KEYBOARD_B_LONG), fullPass = Held(c, KEYBOARD_B_FULL);
    SyncKeyFinger(KEY_FINGER_B, Held(c, KEYBOARD_B) || longPass || fullPass, TOUCH_B, kKeyPointB,
                  longPass ? 0 : fullPass ? -kKeySwipe : 0, longPass ? -kKeySwipe : 0);

    bool swipe = Held(c, KEYBOARD_BLANK_SWIPE);
    SyncKeyFinger(KEY_FINGER_BLANK, Held(c, KEYBOARD_BLANK) || swipe, TOUCH_BLANK, kKeyPointBlank, swipe ? kKeySwipe : 0,
                  0);

    SyncKeyFinger(KEY_FINGER_PAUSE, Held(c, KEYBOARD_PAUSE), TOUCH_PAUSE, kKeyPointPause, 0, 0);
}

void CTouchScreen::SyncKeyFinger(int finger, bool wanted, int zone, TouchPoint base, int dx, int dy)
{
    KeyFinger& f = m_KeyFinger[finger];
    const int id = kKeyFingerId + finger;
    // A finger forgotten by ClearAll or replaced by another in its zone is up.
    if (f.down && !(m_Status[zone].pressed && m_Status[zone].fingerId == id))
        f.down = false;
    if (wanted) {
        if (!f.down) {
            f.down = true;
            f.downFrame = m_nFrame;
            f.base = base;
            f.point = base;
            TouchBegan(base, id);
        }
        // Moves are made from where the finger went down, like a swipe.
        TouchPoint p = {int16_t(f.base.x + dx), int16_t(f.base.y + dy)};
        if (p.x != f.point.x || p.y != f.point.y) {
            f.point = p;
            TouchMoved(p, id);
        }
    } else if (f.down && m_nFrame != f.downFrame) {
        // A key let go of before any update saw its finger lifts after the next one.
        f.down = false;
        TouchEnded(f.point, id);
    }
}
