#include "engine/Keyboard.h"

#include "platform/PlatformEvent.h"

// The arrow keys and W, A, S, D are the direction pad; the letters on the right hand are the
// buttons and the touch gestures on them. Backspace goes back a drill of the training: Escape,
// the menus' way back, pauses in a match.
int CKeyboard::TranslateKey(int key)
{
    switch (key) {
    case GvKey::Up:
    case 'w':
        return KEYBOARD_UP;
    case GvKey::Down:
    case 's':
        return KEYBOARD_DOWN;
    case GvKey::Left:
    case 'a':
        return KEYBOARD_LEFT;
    case GvKey::Right:
    case 'd':
        return KEYBOARD_RIGHT;
    case GvKey::LeftShift:
    case GvKey::RightShift:
        return KEYBOARD_SPRINT;
    case 'k':
        return KEYBOARD_A;
    case 'i':
        return KEYBOARD_A_CHIP;
    case 'o':
        return KEYBOARD_A_FEINT;
    case 'j':
        return KEYBOARD_B;
    case 'u':
        return KEYBOARD_B_LONG;
    case 'h':
        return KEYBOARD_B_FULL;
    case 'l':
        return KEYBOARD_BLANK;
    case ';':
        return KEYBOARD_BLANK_SWIPE;
    case GvKey::Escape:
    case 'p':
        return KEYBOARD_PAUSE;
    case GvKey::Return:
    case GvKey::KeypadEnter:
    case GvKey::Space:
        return KEYBOARD_SKIP;
    case GvKey::Backspace:
        return KEYBOARD_PREVIOUS;
    default:
        return KEYBOARD_NONE;
    }
}

bool CKeyboard::KeyEvent(int key, bool down)
{
    const int c = TranslateKey(key);
    if (c == KEYBOARD_NONE)
        return false;
    const unsigned bit = KeyboardControlBit(c);
    if (down) {
        if (m_nHeld & bit)
            return false;
        m_nHeld |= bit;
        return true;
    }
    m_nHeld &= ~bit;
    return true;
}
