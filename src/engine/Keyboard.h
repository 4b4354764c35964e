#pragma once
// CKeyboard: the desktop keyboard as the touches it stands for (the README's Controls table). It
// turns the platform layer's key codes into keyboard controls and keeps which are held. CGame owns
// one and hands the held controls on at each key that changes them: to the touch screen in a
// match, where each key drives the touch it stands for, and to the main keypad, which takes the
// few key bits that have no touch (the screens' keys outside a match, the skip key in one).

// What a keyboard key stands for.
enum KEYBOARD_CONTROL {
    KEYBOARD_NONE = -1,
    KEYBOARD_UP = 0,
    KEYBOARD_DOWN,
    KEYBOARD_LEFT,
    KEYBOARD_RIGHT,
    KEYBOARD_SPRINT,      // the pad pushed to its rim
    KEYBOARD_A,           // A button held
    KEYBOARD_A_CHIP,      // A swiped up
    KEYBOARD_A_FEINT,     // A swiped right
    KEYBOARD_B,           // B button tapped or held
    KEYBOARD_B_LONG,      // B swiped up
    KEYBOARD_B_FULL,      // B swiped left
    KEYBOARD_BLANK,       // the blank area tapped or held
    KEYBOARD_BLANK_SWIPE, // the blank area swiped
    KEYBOARD_PAUSE,       // the pause corner
    KEYBOARD_SKIP,        // skips scenes in a match; confirms elsewhere
    KEYBOARD_PREVIOUS,    // the training's previous button
    KEYBOARD_CONTROL_COUNT
};

// The bit of a control in a set of held controls.
constexpr unsigned KeyboardControlBit(int control) { return 1u << control; }

class CKeyboard {
public:
    // The control a key (a raw key code of the platform layer) stands for, KEYBOARD_NONE for keys
    // without one.
    static int TranslateKey(int key);

    // A key went down or up. True when the held controls are to be handed on: a control newly
    // held, or any control's key let go of (a control stays held while a key is down again).
    bool KeyEvent(int key, bool down);
    // Controls held now, one bit per KEYBOARD_CONTROL.
    unsigned GetHeld() const { return m_nHeld; }

private:
    unsigned m_nHeld = 0;
};
