#pragma once
// The widgets the online screens are built from: Menu (up to nine touch buttons reporting clicks
// to an observer), MenuItem (one button: a title and up to two sprite pictures), CCVLiveMessageBox
// (a modal box with a title and a wrapped text over a dimmed screen) and InputBox (the text entry
// of the edit screen, over the game's one on-screen keyboard). Each belongs to the screen that
// made it and draws through the screen host (CVLiveScreenHandler).
#include "engine/TouchRect.h"
#include "engine/Touchpad.h"

#include <cstddef>
#include <cstring>

class CCustomEditBox;
class CCustomKeyboard;
class CGraphics;
class CVLiveScreenHandler;
class CVXPlayerObserver;

// x <= px < x + w and y <= py < y + h.
bool RectContains(const _TouchRect& rect, int px, int py);
// A copy of the text the caller owns (delete[]); null for a null text.
inline char* NewTextCopy(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}
// The keyboard's highlight: a gold frame two pixels wide inside the rectangle.
void PaintFocusFrame(CGraphics* g, const _TouchRect& rect);

class MenuItem {
public:
    // A sprite frame drawn at x, y; shown when sprite and frame are both 0 or more. The online
    // sprites' button pictures carry their place on the screen, so buttons give 0, 0.
    struct ButtonPic {
        int sprite = -1, frame = -1, x = 0, y = 0;
        bool CanShow() const { return sprite >= 0 && frame >= 0; }
    };

    MenuItem(CVXPlayerObserver* observer, int id, const _TouchRect& rect, const char* title);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Reports the click to the observer.
    void OnClicked();
    // Ignored while the item is hidden.
    void SetEnable(bool enable);
    // A hidden item is disabled too.
    void SetVisible(bool visible);
    void SetSelected(bool selected) { m_bSelected = selected; }
    bool IsSelected() const { return m_bSelected; }
    bool IsEnable() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    int GetId() const { return m_nId; }
    const _TouchRect& GetRect() const { return m_rect; }
    void SetRect(const _TouchRect& rect) { m_rect = rect; }
    // Ignored for a negative index.
    void SetFont(int font);
    int GetFont() const { return m_nFont; }
    void SetPic(int sprite, int frame, int x, int y);
    void SetSelPic(int sprite, int frame, int x, int y);
    const ButtonPic* GetPic() const { return m_pPic; }
    const ButtonPic* GetSelPic() const { return m_pSelPic; }
    // A null title keeps the old one.
    void SetTitle(const char* title);
    const char* GetTitle() const { return m_pTitle; }
    // The pictures, then the title wrapped to the width and centred on the item.
    void Repaint(CVLiveScreenHandler* host);

private:
    _TouchRect m_rect;
    CVXPlayerObserver* m_pObserver;
    char* m_pTitle = nullptr;
    bool m_bSelected = false;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    int m_nId;
    int m_nFont = 2;
    ButtonPic* m_pPic = nullptr;
    ButtonPic* m_pSelPic = nullptr;
};

class Menu {
public:
    enum {
        MAX_ITEMS = 9,
        SLOTS = 10,
        // A click shows the pressed look for this many frames before it is reported.
        CLICK_FRAMES = 5,
    };

    Menu(int originX, int originY);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // A new item with the rectangle moved by the origin; ignored once nine items are there.
    // The added item, or null.
    MenuItem* AddMenuItem(CVXPlayerObserver* observer, int id, const char* title, const _TouchRect& rect);
    // The item in slot 0..9; null for an empty slot or any other index.
    MenuItem* GetItem(int slot) const;
    MenuItem* GetItemById(int id) const;
    int GetCount() const { return m_nCount; }
    int GetSelected() const { return m_nSelected; }
    // Once a frame: reports a quick tap once it has shown its pressed look long enough; true then.
    bool Update();
    // The frame's touch event; true when it was used.
    bool HandleEvent(const _event& e);
    // A key of the desktop keyboard (GvKey codes): the arrows move a highlight over the shown and
    // enabled items, to the nearest one that lies that way on the screen (past the last one of a
    // column or row round to its far end; in slot order where none lies in line, and for the
    // first highlight), Return presses the highlighted item (the go button, id 1, when none is
    // highlighted), Escape presses the back button (id 0). The press shows and is reported like a
    // tap. true when the key was used.
    bool HandleKey(int key);
    // The highlighted slot (-1 none).
    int GetFocus() const { return m_nFocus; }
    // No item highlighted (the arrows moved on to something else of the screen).
    void ClearFocus() { m_nFocus = -1; }
    void Repaint(CVLiveScreenHandler* host);
    void RemoveAll();
    void SetAllVisible(bool visible);
    bool IsEmpty() const { return m_nCount == 0; }

private:
    void Select(int slot);
    void Drop();
    // The item the highlight moves to from the highlighted one in a direction (dx or dy, -1 or 1):
    // the nearest beyond it that way, else the farthest in its column or row the other way; -1
    // for none.
    int NearestItem(int dx, int dy) const;
    bool Press(MenuItem* item);

    int m_nPressFrames = -1;
    int m_nOriginX, m_nOriginY;
    MenuItem* m_pItems[SLOTS] = {};
    int m_nCount = 0;
    int m_nSelected = -1;
    bool m_bPressed = false;
    int m_nFocus = -1;
};

class CCVLiveMessageBox {
public:
    CCVLiveMessageBox(const char* title, const char* text);
    virtual ~CCVLiveMessageBox();
    CCVLiveMessageBox(const CCVLiveMessageBox&) = delete;
    CCVLiveMessageBox& operator=(const CCVLiveMessageBox&) = delete;

    // Null removes the title.
    void SetTitle(const char* title);
    // Null keeps the old text.
    void SetText(const char* text);
    const char* GetTitle() const { return m_pTitle; }
    const char* GetText() const { return m_pText; }
    bool IsOn(const _TouchPoint& p) const;
    const _TouchRect& GetRect() const { return m_rect; }
    // The online text at a notice's foot that says how it closes.
    static constexpr int kCloseHintText = 236;
    // The dimmed screen, the box, the title and the wrapped text; for a notice that closes by
    // Return or a tap (closeHint), a line at its foot that says so.
    void Repaint(CVLiveScreenHandler* host, bool closeHint = false);

private:
    char* m_pText = nullptr;
    char* m_pTitle = nullptr;
    _TouchRect m_rect;
};

// The text entry of the edit screen. It opens the game's on-screen keyboard (CCustomControl) for
// an edit box of its own while it lives, so the online screens type under the same rules as the
// game's menus, by finger or by the desktop keyboard; the keyboard closes when it goes. The
// keyboard takes the screen from y 107 down (its text field above that), so a screen that shows
// it places its own buttons in the top band.
class InputBox {
public:
    // The setting of "oconf.bar" that names the text the keyboard's domain key appends (none by
    // default: the key is then not shown).
    static constexpr const char* kMailDomainSetting = "MailDomain";

    // The box types on the keyboard given (which must outlive it); x, y: where the keyboard's
    // text field would like to be (the keyboard keeps it above its keys).
    InputBox(CCustomKeyboard& keyboard, int x, int y);
    virtual ~InputBox();
    InputBox(const InputBox&) = delete;
    InputBox& operator=(const InputBox&) = delete;

    // The frame's touch event, every phase (a key lights while pressed and types on release);
    // true when the text changed since the last call (keys typed on the desktop keyboard in
    // between included).
    bool updateInputBox(const _event& e);
    // The keyboard draws itself over the frame while it is open (the application paints it last);
    // this keeps the edit screen's drawing order and draws nothing of its own.
    void showTextBox(CVLiveScreenHandler* host);
    // The text; "" when there is none.
    const char* getInputBoxString() const;
    // A copy of the text (null or "" leaves none).
    void setInputBoxString(const char* text);
    void deleteTextInTextBox() { setInputBoxString(nullptr); }
    // Shows the text as '*'.
    void SetMask(bool mask);
    // The keyboard's accept key was pressed (the keyboard then closes); cleared by Reopen.
    bool IsAccepted() const;
    // Opens the keyboard again for this box.
    void Reopen();

private:
    // The value last seen, cut to the box's length.
    void RememberValue(const char* value);

    CCustomKeyboard& m_keyboard;
    CCustomEditBox* m_pBox = nullptr;
    char m_szLast[257] = {};
};
