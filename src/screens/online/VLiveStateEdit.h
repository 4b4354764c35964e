#pragma once
// CVLiveStateEdit: the online screens' field editor. A screen that owns a text field pushes one
// with a title, its field, the longest text the field takes and whether it is a password; the
// editor shows the title, the text being typed and the game's on-screen keyboard. Go (or Return)
// writes the text into the field and closes the editor, back (or Escape) closes it and leaves
// the field as it was; the owner reads its field when it is on top again. The host owns it once
// pushed.
#include "screens/online/VLiveScreen.h"

#include <string>

class InputBox;

class CVLiveStateEdit : public CVLiveScreen {
public:
    // How long a just-typed character of a password stays readable, in frames.
    static constexpr int kReadableFrames = 20;

    // title: shown between dashes (copied; null: none). target: the owner's field, at least
    // maxLength + 1 bytes; written only by go. The last flag has no use.
    CVLiveStateEdit(CVLiveScreenHandler* host, const char* title, char* target, bool masked, unsigned maxLength,
                    bool unused = false);
    ~CVLiveStateEdit() override;

    void OnMenuItemClicked(int id) override;
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    bool HandleText(const char* utf8) override;
    void SwitchState() override {}
    void Paint() override;
    int State() override { return CVLIVE_STATE_EDIT; }
    bool IsProcess() override { return false; }

    // The working text (what go would write).
    const char* GetText() const { return m_pText; }
    // The text as the screen shows it: a password as '*', its last character readable for the
    // first frames after it was typed (typed: a key was typed here); a blinking "-" as the
    // cursor. frameCount: frames since the last key.
    static std::string ShownText(const char* text, bool masked, bool typed, int frameCount);

private:
    // Takes the keyboard's text when it fits, else gives the keyboard the working text back.
    void TakeKeyboardText();

    InputBox* m_pKeyboard = nullptr;
    char* m_pText = nullptr;
    char* m_pTitle = nullptr;
    char* m_pTarget;
    unsigned m_nMaxLength;
    bool m_bMasked;
    // A key was typed here: until then a password shows no readable character.
    bool m_bTyped = false;
    // Go or back was taken: the editor is on its way out and takes nothing more.
    bool m_bClosed = false;
};
