#pragma once
// The game's key state as bit words (held, pressed, released). CGame owns three; the first is
// the main keypad. Interim: no double-press detection or caches until the input issue replaces
// it. The keyboard hook (KeyPressed/KeyReleased) receives the raw key codes of the platform
// layer; the interim mapping gives arrows, Return/Space and Escape the touch controls' bits.

class CGame;

class CKeypad {
public:
    explicit CKeypad(CGame* game);

    void Update();
    bool IsKeyHold(int bits) const { return (m_nCurrent & unsigned(bits)) != 0; }
    bool IsKeyPressed(int bits) const { return (m_nPressed & unsigned(bits)) != 0; }
    bool IsKeyReleased(int bits) const { return (m_nReleased & unsigned(bits)) != 0; }
    bool IsAnyKeyPressed() const { return (m_nPressed & 0xFFFFFu) != 0; }
    void ClearKeyPress() { m_nPressed = 0; m_nCurrent = 0; }

    // Bits of the touch word, taken over by the next Update.
    void OperateKey(int bits, bool on);

    void KeyPressed(int key);
    void KeyReleased(int key);

private:
    static unsigned KeyBits(int key);

    unsigned m_nPrevious;
    unsigned m_nCurrent;
    unsigned m_nPressed;
    unsigned m_nReleased;
    unsigned m_nTouchWord;
    unsigned m_nKeyboard;      // keys held on the keyboard
    unsigned m_nKeyboardLatch; // keys that went down since the last Update (a quick tap counts)
};
