#pragma once
// CKeypad: the game's key state as 32-bit words of controller key bits (the bit values are the
// match's, see CInput): held keys, the keys pressed and released this frame, a double-press
// detector, the last action key and the last of eight directions. CGame owns three: the main one,
// fed each frame with the touch word that the touch screen fills, and two that take a multiplayer
// peer's key words (UpdateKeyStatusRemote).
//
// The main keypad is also where the desktop keyboard arrives (KeyPressed, KeyReleased). During a
// match the keys act as touches of the touch screen's controls, so that a key gives the same key
// words as the touch it stands for; elsewhere they give the few key bits the screens read.

#include "engine/KeyBits.h"

#include <cstdint>

class CGame;

// What a keyboard key stands for (TranslateKey).
enum KEYBOARD_CONTROL {
    KEYBOARD_NONE = -1,
    KEYBOARD_UP = 0,
    KEYBOARD_DOWN,
    KEYBOARD_LEFT,
    KEYBOARD_RIGHT,
    KEYBOARD_SPRINT,     // the pad pushed to its rim
    KEYBOARD_A,          // A button held
    KEYBOARD_A_CHIP,     // A swiped up
    KEYBOARD_A_FEINT,    // A swiped right
    KEYBOARD_B,          // B button tapped or held
    KEYBOARD_B_LONG,     // B swiped up
    KEYBOARD_B_FULL,     // B swiped left
    KEYBOARD_BLANK,      // the blank area tapped or held
    KEYBOARD_BLANK_SWIPE, // the blank area swiped
    KEYBOARD_PAUSE,      // the pause corner
    KEYBOARD_SKIP,       // skips scenes in a match; confirms elsewhere
    KEYBOARD_CONTROL_COUNT
};

class CKeypad {
public:
    // Frames in which a key set pressed again counts as a double press, and how long one stays.
    static const int kDoubleWindow = 10;
    static const int kDoubleHold = 20;
    // Direction ages count up to this and stay.
    static const int kMaxDirectionAge = 128;

    explicit CKeypad(CGame* game);

    // Once per frame on the main keypad: takes over the touch word (and the keyboard's bits).
    void Update();
    // A multiplayer peer's key word as this keypad's current keys.
    void UpdateKeyStatusRemote(unsigned keys);

    bool IsKeyHold(int bits) const { return (m_nCurrent & unsigned(bits)) != 0; }
    bool IsKeyPressed(int bits) const { return (m_nPressed & unsigned(bits)) != 0; }
    bool IsKeyReleased(int bits) const { return (m_nReleased & unsigned(bits)) != 0; }
    bool IsKeyDoublePressed(int bits) const { return (m_nDoublePressed & unsigned(bits)) != 0; }
    // Any of the low 20 bits.
    bool IsAnyKeyHold() const { return (m_nCurrent & KEYS_ANY) != 0; }
    bool IsAnyKeyPressed() const { return (m_nPressed & KEYS_ANY) != 0; }
    void ClearKeyPress();
    void ClearCache(bool action, bool direction);

    unsigned GetCurrentKeys() const { return m_nCurrent; }
    unsigned GetPreviousKeys() const { return m_nPrevious; }
    unsigned GetPressedKeys() const { return m_nPressed; }
    unsigned GetReleasedKeys() const { return m_nReleased; }
    unsigned GetDoublePressedKeys() const { return m_nDoublePressed; }
    // Last action key pressed (KEY_FULL_LONG_PASS, KEY_SHOOT, KEY_LONG_PASS, KEY_THROUGH_PASS or
    // KEY_PASS), -1 none.
    int GetActionCache() const { return m_nActionCache; }
    // Last direction 0, 2, .. 14, -1 none.
    int GetDirectionCache() const { return m_nDirectionCache; }

    // Sets or clears bits of the touch word, which the next Update takes over.
    void OperateKey(int bits, bool on);
    unsigned GetTouchWord() const { return m_nTouchWord; }
    void ClearTouchWord() { m_nTouchWord = 0; }

    // The desktop keyboard: raw key codes of the platform layer.
    void KeyPressed(int key);
    void KeyReleased(int key);
    // The control a key stands for, KEYBOARD_NONE for keys without one.
    static int TranslateKey(int key);
    // Keyboard controls held now, one bit per KEYBOARD_CONTROL.
    unsigned GetKeyboardControls() const { return m_nKeyboardHeld; }

private:
    void UpdateCurrentKey();
    void UpdateForRemote();
    void UpdateCache();
    bool IsMatchPausedUnderMenu() const;
    bool KeepsOneTwoKey() const;
    bool IsKeyboardOnTouchScreen() const;
    // Key bits the held keyboard controls give directly (not through the touch screen).
    static unsigned KeyboardWord(unsigned controls, bool match);
    void ForwardKeyboard();

    CGame* m_pGame;
    unsigned m_nPrevious;
    unsigned m_nCurrent;
    unsigned m_nRemote;
    unsigned m_nPressed;
    unsigned m_nReleased;
    unsigned m_nLastPressed;
    unsigned m_nDoublePressed;
    int m_nDoubleWindow;
    int m_nDoubleHold;
    bool m_bUseRemote;
    int m_nActionCache;
    int m_nDirectionCache;
    // Frames since up, left, right and down were last pressed.
    uint8_t m_DirectionAge[4];
    unsigned m_nTouchWord;

    unsigned m_nKeyboardHeld;
    // Controls that went down since the last Update, so that a quick tap counts.
    unsigned m_nKeyboardLatch;
};
