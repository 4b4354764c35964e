#include "engine/Keypad.h"

#include "engine/Keyboard.h"

namespace {

// Key bits of the four directions and of the eight a pad or two arrow keys give.
constexpr unsigned kUp = KEY_UP, kLeft = KEY_LEFT, kRight = KEY_RIGHT, kDown = KEY_DOWN;
constexpr unsigned kUpLeft = KEY_UP_LEFT, kUpRight = KEY_UP_RIGHT, kDownLeft = KEY_DOWN_LEFT, kDownRight = KEY_DOWN_RIGHT;

enum { AGE_UP, AGE_LEFT, AGE_RIGHT, AGE_DOWN };

} // namespace

CKeypad::CKeypad(IKeypadContext* context)
    : m_pContext(context)
    , m_nActionCache(-1)
    , m_nDirectionCache(-1)
{
    // No direction has been pressed lately.
    for (uint8_t& age : m_DirectionAge)
        age = kMaxDirectionAge;
}

void CKeypad::Update()
{
    UpdateCurrentKey();
    UpdateForRemote();
}

void CKeypad::UpdateKeyStatusRemote(unsigned keys)
{
    m_nPrevious = m_nCurrent;
    m_nCurrent = keys;
    UpdateForRemote();
}

void CKeypad::UpdateCurrentKey()
{
    m_nPrevious = m_nCurrent;
    const bool match = IsKeyboardOnTouchScreen();
    // The keys held as the keyboard moves between the menus and the match were pressed before:
    // the Return that resumes a match is no skip in it, the Escape that pauses it no way back.
    if (match != m_bKeyboardInMatch)
        m_nPrevious |= KeyboardWord(m_nKeyboardFrame, match);
    m_bKeyboardInMatch = match;
    m_nKeyboardFrame = m_nKeyboardHeld | m_nKeyboardLatch;
    m_nCurrent = m_nTouchWord | KeyboardWord(m_nKeyboardFrame, match);
    m_nTouchWord = 0;
    m_nKeyboardLatch = 0;
}

void CKeypad::UpdateForRemote()
{
    m_nReleased = m_nPrevious & ~m_nCurrent;
    m_nPressed = (m_nCurrent & ~m_nPrevious) | m_nKept;
    m_nKept = 0;

    if (m_nDoubleHold > 0)
        --m_nDoubleHold;
    else
        m_nDoublePressed = 0;

    if (m_nPressed != 0) {
        if (m_nDoubleWindow > 0 && m_nPressed == m_nLastPressed) {
            m_nDoublePressed = m_nPressed;
            m_nDoubleHold = kDoubleHold;
        } else {
            m_nLastPressed = m_nPressed;
            m_nDoubleWindow = kDoubleWindow;
        }
    }
    if (m_nDoubleWindow > 0 && --m_nDoubleWindow == 0)
        m_nLastPressed = 0;

    if (!IsMatchPausedUnderMenu())
        UpdateCache();
}

void CKeypad::UpdateCache()
{
    static const unsigned kActionKeys[5] = {KEY_FULL_LONG_PASS, KEY_SHOOT, KEY_LONG_PASS, KEY_THROUGH_PASS, KEY_PASS};
    for (unsigned key : kActionKeys) {
        if (m_nPressed & key) {
            m_nActionCache = int(key);
            break;
        }
    }

    static const unsigned kAgeKeys[4] = {kUp, kLeft, kRight, kDown};
    for (int i = 0; i < 4; ++i) {
        if (m_nPressed & kAgeKeys[i])
            m_DirectionAge[i] = 0;
        else if (m_DirectionAge[i] < kMaxDirectionAge)
            ++m_DirectionAge[i];
    }

    const unsigned k = m_nCurrent;
    const bool up = k & kUp, left = k & kLeft, right = k & kRight, down = k & kDown;
    auto recent = [this](int i) { return m_DirectionAge[i] <= 2; };
    if ((up && right) || (k & kUpRight))
        m_nDirectionCache = 2;
    else if ((down && right) || (k & kDownRight))
        m_nDirectionCache = 6;
    else if ((down && left) || (k & kDownLeft))
        m_nDirectionCache = 10;
    else if ((up && left) || (k & kUpLeft))
        m_nDirectionCache = 14;
    // A diagonal made of two keys pressed a frame or two apart still counts as one.
    else if ((up && recent(AGE_RIGHT)) || (recent(AGE_UP) && right))
        m_nDirectionCache = 2;
    else if ((down && recent(AGE_RIGHT)) || (recent(AGE_DOWN) && right))
        m_nDirectionCache = 6;
    else if ((down && recent(AGE_LEFT)) || (recent(AGE_DOWN) && left))
        m_nDirectionCache = 10;
    else if ((up && recent(AGE_LEFT)) || (recent(AGE_UP) && left))
        m_nDirectionCache = 14;
    else if (up)
        m_nDirectionCache = 0;
    else if (right)
        m_nDirectionCache = 4;
    else if (down)
        m_nDirectionCache = 8;
    else if (left)
        m_nDirectionCache = 12;
}

bool CKeypad::IsMatchPausedUnderMenu() const { return m_pContext && m_pContext->IsMatchUnderMenu(); }

void CKeypad::ClearKeyPress()
{
    m_nPressed = 0;
    m_nCurrent = 0;
}

void CKeypad::ClearCache(bool action, bool direction)
{
    if (action)
        m_nActionCache = -1;
    if (direction)
        m_nDirectionCache = -1;
    m_nDoublePressed &= KeepsOneTwoKey() ? KEY_ONE_TWO : 0;
}

// The double-tapped pass key survives a cache clear while a loose ball may still be passed on
// at once, or outside a match.
bool CKeypad::KeepsOneTwoKey() const { return !m_pContext || m_pContext->KeepsOneTwoKey(); }

void CKeypad::OperateKey(int bits, bool on)
{
    if (on)
        m_nTouchWord |= unsigned(bits);
    else
        m_nTouchWord &= ~unsigned(bits);
}

unsigned CKeypad::KeyboardWord(unsigned controls, bool match)
{
    unsigned word = 0;
    if (match) {
        // Everything else of a match goes through the touch screen; skipping has no touch there.
        if (controls & KeyboardControlBit(KEYBOARD_SKIP))
            word |= KEY_SKIP;
        return word;
    }
    int dx = ((controls >> KEYBOARD_RIGHT) & 1) - ((controls >> KEYBOARD_LEFT) & 1);
    int dy = ((controls >> KEYBOARD_DOWN) & 1) - ((controls >> KEYBOARD_UP) & 1);
    static const unsigned kDirections[3][3] = {
        {kUpLeft, kUp, kUpRight},
        {kLeft, 0, kRight},
        {kDownLeft, kDown, kDownRight},
    };
    word |= kDirections[dy + 1][dx + 1];
    if (controls & (KeyboardControlBit(KEYBOARD_B) | KeyboardControlBit(KEYBOARD_SKIP)))
        word |= KEY_CONFIRM;
    if (controls & KeyboardControlBit(KEYBOARD_PAUSE))
        word |= KEY_PAUSE;
    return word;
}

// Under a menu of the match (pause, options) the keys work the menu, as they do outside a match.
bool CKeypad::IsKeyboardOnTouchScreen() const
{
    return m_pContext && m_pContext->IsMatchStateCurrent() && !m_pContext->IsMatchUnderMenu();
}

void CKeypad::SetKeyboardControls(unsigned controls)
{
    m_nKeyboardLatch |= controls & ~m_nKeyboardHeld;
    m_nKeyboardHeld = controls;
}
