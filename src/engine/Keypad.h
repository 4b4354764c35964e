#pragma once
// CKeypad: the game's key state as 32-bit words of controller key bits (KeyBits.h): held keys,
// the keys pressed and released this frame, a double-press detector, the last action key and the
// last of eight directions. CGame owns three: the main one, fed each frame with the touch word
// that the touch screen fills and with the keyboard's own bits, and two that take a multiplayer
// peer's key words (UpdateKeyStatusRemote). The match's inputs (CInput) read them.
//
// The keyboard's held controls arrive from CGame (SetKeyboardControls). During a match the keys
// act as touches of the touch screen, which CGame hands them to as well, so the main keypad takes
// only the skip key from them directly; elsewhere, and under a menu over the match, they give the
// few key bits the screens read. Either way a key reaches the keypad once.

#include "engine/KeyBits.h"

#include <cstdint>

// What the keypad asks of the game above it. CGame answers (the keypads it makes are handed
// it); a keypad without one behaves as outside any match.
class IKeypadContext {
public:
    // The match game state is the current one: keys then act through the touch screen.
    virtual bool IsMatchStateCurrent() const = 0;
    // The match is covered by a menu: the action and direction caches stand still.
    virtual bool IsMatchUnderMenu() const = 0;
    // A double-tapped pass key survives a cache clear: outside a match, or while a loose ball may
    // still be passed on at once.
    virtual bool KeepsOneTwoKey() const = 0;

protected:
    ~IKeypadContext() = default;
};

class CKeypad {
public:
    // Frames in which a key set pressed again counts as a double press, and how long one stays.
    static const int kDoubleWindow = 10;
    static const int kDoubleHold = 20;
    // Direction ages count up to this and stay.
    static const int kMaxDirectionAge = 128;

    explicit CKeypad(IKeypadContext* context = nullptr);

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
    // Presses already acted on (a tip closed by the skip key): nothing later in the frame takes
    // them again. The keys stay held.
    void ClearPressed(unsigned keys) { m_nPressed &= ~keys; }
    // Keys pressed now that whoever reads them cannot take yet (a screen finishing its button's
    // click): they count as pressed again at the next Update.
    void KeepPressed(unsigned keys) { m_nKept |= keys; }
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

    // The desktop keyboard: the controls held now, one bit per KEYBOARD_CONTROL (CKeyboard). A
    // control that goes down counts at the next Update even when it is let go of before.
    void SetKeyboardControls(unsigned controls);
    unsigned GetKeyboardControls() const { return m_nKeyboardHeld; }
    // The controls the last Update counted: those held then, and those that went down and up
    // since the Update before (a key tapped between two frames counts for one).
    unsigned GetFrameKeyboardControls() const { return m_nKeyboardFrame; }

private:
    void UpdateCurrentKey();
    void UpdateForRemote();
    void UpdateCache();
    bool IsMatchPausedUnderMenu() const;
    bool KeepsOneTwoKey() const;
    bool IsKeyboardOnTouchScreen() const;
    // Key bits the held keyboard controls give directly (not through the touch screen).
    static unsigned KeyboardWord(unsigned controls, bool match);

    IKeypadContext* m_pContext;
    unsigned m_nPrevious = 0;
    unsigned m_nCurrent = 0;
    unsigned m_nPressed = 0;
    unsigned m_nKept = 0;
    unsigned m_nReleased = 0;
    unsigned m_nLastPressed = 0;
    unsigned m_nDoublePressed = 0;
    int m_nDoubleWindow = 0;
    int m_nDoubleHold = 0;
    int m_nActionCache;
    int m_nDirectionCache;
    // Frames since up, left, right and down were last pressed.
    uint8_t m_DirectionAge[4] = {};
    unsigned m_nTouchWord = 0;

    unsigned m_nKeyboardHeld = 0;
    // Controls that went down since the last Update, so that a quick tap counts.
    unsigned m_nKeyboardLatch = 0;
    unsigned m_nKeyboardFrame = 0;
    // Whether the last Update took the keyboard as touches of a match.
    bool m_bKeyboardInMatch = false;
};
