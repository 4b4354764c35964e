#pragma once
// The on-screen keyboard and its text boxes. A screen creates its edit boxes on the keyboard it was
// given, opens the keyboard by activating one (SetActive(true)), reads the text back with
// GetText/GetValue and deletes the boxes when it is left. While the keyboard is open its owner
// hands it the frame's pointer state (HandlerEvent) instead of updating its game state, and draws
// it over everything (Render). A desktop keyboard types into the open keyboard too (TypeKey): the
// same keys, the same rules.

#include <string>

class CCustomKeyboard;
class CGraphics;

class CCustomControl {
public:
    enum Type { TYPE_EDIT_BOX = 0 };
    enum {
        KEY_COLUMNS = 10,
        KEY_ROWS = 5,
        KEY_WIDTH = 47,
        KEY_HEIGHT = 42,
        // The text the keyboard writes never grows beyond this.
        MAX_TYPED = 60,
    };
    // The special keys' codes in the key layout.
    static constexpr char KEY_DELETE = 127;
    static constexpr char KEY_SHIFT = 27;
    static constexpr char KEY_SPACE = 32;
    static constexpr char KEY_ACCEPT = 13;
    // Appends the e-mail domain of the receiving box (SetDomainKey); it takes the space bar's last
    // two places while the box has one, and typed on the desktop keyboard it does the same.
    static constexpr char KEY_DOMAIN = '^';
    static constexpr int DOMAIN_KEY_FIRST = 46, DOMAIN_KEY_LAST = 47;

    // The control types on the keyboard given (which must outlive it) and receives its keys.
    CCustomControl(CCustomKeyboard& keyboard, Type type, int x, int y, int width, int height);
    // A control that goes while it receives the keys takes the keyboard with it.
    virtual ~CCustomControl();
    CCustomControl(const CCustomControl&) = delete;
    CCustomControl& operator=(const CCustomControl&) = delete;

    virtual void SetValue(const char* text);
    virtual const char* GetValue();

    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }
    void BecomeFirstResponder();
    void ResignFirstResponder() {}
    void RegisterControl();
    Type GetType() const { return m_eType; }
    CCustomKeyboard& GetKeyboard() const { return m_keyboard; }

    // The key layout: five rows of ten positions; equal neighbours make one wide key.
    static const char m_keyNumChars[KEY_ROWS * KEY_COLUMNS];

protected:
    CCustomKeyboard& m_keyboard;
    Type m_eType;
    int m_nX, m_nY, m_nWidth, m_nHeight;
    bool m_bActive;
};

// CCustomKeyboard: the on-screen keyboard with its state, which the controls share: the control
// that receives the keys, whether the keyboard is open, the text field's and the keys' places, the
// key under the finger and caps lock. The game owns the one keyboard for the run and hands it to
// its menus (through the menu factory) and to the online screens (through their host); it gives it
// the frame's pointer while it is open and draws it over everything.
class CCustomKeyboard {
public:
    CCustomKeyboard() = default;
    CCustomKeyboard(const CCustomKeyboard&) = delete;
    CCustomKeyboard& operator=(const CCustomKeyboard&) = delete;

    void SetControl(CCustomControl* control) { m_pControl = control; }
    CCustomControl* GetControl() const { return m_pControl; }
    void SetEditMode(bool open) { s_bIsEditMode = open ? 1 : 0; }
    bool IsEditMode() const { return s_bIsEditMode != 0; }
    // A control goes: when it received the keys, the keyboard closes and lets go of it.
    void Forget(CCustomControl* control);

    // One frame of pointer input while the keyboard is open: a key is highlighted while pressed
    // and applied when the pointer is released over it.
    void HandlerEvent(int x, int y, bool pressed);
    // A key of the desktop keyboard while the on-screen one is open: Backspace deletes, Return
    // accepts; the keys that make text are taken too (their text comes through TypeText, as the
    // layout makes it). Answers whether the key was taken.
    bool TypeKey(int key);
    // Text the desktop keyboard typed (UTF-8): each character the fonts can draw is written as it
    // is, others are left out. Answers how many characters were written.
    int TypeText(const char* utf8);
    void Render(CGraphics* g);

    // The key position (0..49) under a point of the grid, -1 off the grid.
    int KeyIndexAt(int x, int y) const;
    // The code of a key position of the layout, for the box receiving the keys.
    char KeyCode(int index) const;
    // The receiving box's e-mail domain; null when it has none.
    const char* ActiveDomain() const;

    // The keyboard writes in the fonts' 8-bit code page (Latin-1 from 0x80); the online screens and
    // the service speak UTF-8. Text of the one as the other; on the way in ASCII stays as it is and
    // a character the fonts cannot draw is left out.
    static std::string ToUtf8(const char* typed);
    static std::string FromUtf8(const char* utf8);

    // The control that receives the keys, whether the keyboard is open, the text field, the key
    // grid's origin, a press awaiting its release, the key under the finger, capitals.
    CCustomControl* m_pControl = nullptr;
    unsigned char s_bIsEditMode = 0;
    int posX = 15, posY = 0, width = 450, height = 0;
    int n_pos_x = 6, n_pos_y = 107;
    bool b_pointer_pressed = false;
    int n_selected_char_index = -1;
    bool b_caps_lock = false;

private:
    // Letters follow caps lock; digits, '@', '.' and the space stay as they are.
    char Shown(char c) const;
    // Applies one key code to the receiving control's text.
    void ApplyKey(char code);
    // Writes one character (a code of the fonts' 8-bit code page) at the end of the text.
    bool AppendChar(unsigned char c);
    // Writes the receiving box's e-mail domain at the end of the text, whole or not at all.
    bool AppendDomain();
};

class CCustomEditBox : public CCustomControl {
public:
    enum { TEXT_SIZE = 257 };

    CCustomEditBox(CCustomKeyboard& keyboard, int x, int y, int width, int height);
    ~CCustomEditBox() override;

    // Longer texts are cut to what the box holds.
    void SetValue(const char* text) override;
    // The real text, whatever the mask.
    const char* GetValue() override { return m_Text; }
    // The text as shown: one '*' per character while the mask is on.
    const char* GetText();
    void ShowMask(bool on) { m_bMask = on; }
    bool IsMasked() const { return m_bMask; }
    // The text the keyboard's domain key appends (null or "" for none: the space bar keeps its
    // places). Longer texts than DOMAIN_SIZE - 1 are refused.
    void SetDomainKey(const char* domain);
    const char* GetDomainKey() const { return m_Domain; }

    enum { DOMAIN_SIZE = 48 };

private:
    char m_Text[TEXT_SIZE];
    char m_Display[TEXT_SIZE + 1];
    bool m_bMask;
    char m_Domain[DOMAIN_SIZE];
};
