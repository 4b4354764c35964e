#include "screens/online/VLiveStateEdit.h"

#include "engine/Graphics.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/CustomControl.h"
#include "screens/online/VLiveWidgets.h"

#include <cstdio>
#include <cstring>

namespace {

// The keyboard's text field would like to sit here; the keyboard keeps it above its keys.
constexpr int kKeyboardX = 60;
constexpr int kKeyboardY = 180;
// The keyboard takes the screen below its field, so the title and the two buttons share the top
// band.
constexpr int kTitleY = 8;
constexpr int kTextY = 36;
constexpr int kTextX = 100;
constexpr int kFontTitle = 1;
constexpr int kCursorBlinkFrames = 15;

} // namespace

CVLiveStateEdit::CVLiveStateEdit(CVLiveScreenHandler* host, const char* title, char* target, bool masked,
                                 unsigned maxLength, bool)
    : CVLiveScreen(host, true), m_pTarget(target), m_nMaxLength(maxLength), m_bMasked(masked)
{
    m_pKeyboard = new InputBox(m_pHost->GetKeyboard(), kKeyboardX, kKeyboardY);
    m_pKeyboard->SetMask(masked);
    m_pText = new char[maxLength + 1]();
    if (target) {
        const std::size_t n = strnlen(target, maxLength);
        std::memcpy(m_pText, target, n);
    }
    // The field holds the service's UTF-8, the keyboard its fonts' code page.
    m_pKeyboard->setInputBoxString(CCustomKeyboard::FromUtf8(m_pText).c_str());
    // The text the keyboard was given is not a change of the player's.
    m_pKeyboard->updateInputBox(_event{});
    m_pTitle = NewTextCopy(title);
    // Above the keyboard.
    if (m_pMenu) {
        if (MenuItem* back = m_pMenu->GetItemById(ITEM_BACK))
            back->SetRect(_TouchRect{4, 4, 72, 32});
        if (MenuItem* go = m_pMenu->GetItemById(ITEM_GO))
            go->SetRect(_TouchRect{404, 4, 72, 32});
    }
    EnableGo(true);
    GV_LOG_INFO("[CVLiveStateEdit] open");
}

CVLiveStateEdit::~CVLiveStateEdit()
{
    delete m_pKeyboard;
    delete[] m_pTitle;
    // The field may have been a password.
    if (m_pText)
        explicit_bzero(m_pText, m_nMaxLength + 1);
    delete[] m_pText;
}

void CVLiveStateEdit::OnMenuItemClicked(int id)
{
    if (id != ITEM_GO && id != ITEM_BACK)
        return;
    if (m_bClosed)
        return;
    m_bClosed = true;
    if (id == ITEM_GO && m_pTarget)
        std::memcpy(m_pTarget, m_pText, std::strlen(m_pText) + 1);
    GV_LOG_INFO("[CVLiveStateEdit] closed");
    if (m_pHost)
        m_pHost->PopCVLiveState(true);
}

void CVLiveStateEdit::TakeKeyboardText()
{
    // The field's length is in bytes of UTF-8, where an accented letter takes two.
    const std::string typed = CCustomKeyboard::ToUtf8(m_pKeyboard->getInputBoxString());
    if (typed.size() <= m_nMaxLength) {
        std::memcpy(m_pText, typed.c_str(), typed.size() + 1);
        m_session.m_frameCount = 0;
        m_bTyped = true;
    } else {
        // The key has no effect: the text stays as it was.
        m_pKeyboard->setInputBoxString(CCustomKeyboard::FromUtf8(m_pText).c_str());
        m_pKeyboard->updateInputBox(_event{});
    }
}

bool CVLiveStateEdit::HandleEvent(const _event& e)
{
    // The bar's buttons lie outside the keyboard; a press on them is theirs.
    if (m_pMenu && m_pMenu->HandleEvent(e))
        return true;
    if (m_pKeyboard->updateInputBox(e))
        TakeKeyboardText();
    if (m_pKeyboard->IsAccepted()) {
        OnMenuItemClicked(ITEM_GO);
        return true;
    }
    return e.phase != 0;
}

bool CVLiveStateEdit::HandleKey(int key)
{
    if (key == GvKey::Return || key == GvKey::KeypadEnter) {
        OnMenuItemClicked(ITEM_GO);
        return true;
    }
    if (key == GvKey::Escape) {
        OnMenuItemClicked(ITEM_BACK);
        return true;
    }
    if (m_pHost->GetKeyboard().TypeKey(key)) {
        if (m_pKeyboard->updateInputBox(_event{}))
            TakeKeyboardText();
        return true;
    }
    return CVLiveScreen::HandleKey(key);
}

bool CVLiveStateEdit::HandleText(const char* utf8)
{
    // One character at a time, so a paste stops where the field is full.
    bool used = false;
    for (const char* p = utf8; p && *p;) {
        int n = 1;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0xf0)
            n = 4;
        else if (c >= 0xe0)
            n = 3;
        else if (c >= 0xc0)
            n = 2;
        char one[5] = {};
        for (int i = 0; i < n && p[i]; ++i)
            one[i] = p[i];
        p += std::strlen(one);
        if (m_pHost->GetKeyboard().TypeText(one) > 0 && m_pKeyboard->updateInputBox(_event{}))
            TakeKeyboardText();
        used = true;
    }
    return used;
}

std::string CVLiveStateEdit::ShownText(const char* text, bool masked, bool typed, int frameCount)
{
    std::string shown = text ? text : "";
    if (masked && !shown.empty()) {
        // One star a character, the last one (all its bytes) readable for a moment.
        size_t lastStart = shown.size() - 1;
        while (lastStart > 0 && (static_cast<unsigned char>(shown[lastStart]) & 0xC0) == 0x80)
            --lastStart;
        const std::string last = shown.substr(lastStart);
        size_t characters = 0;
        for (char c : shown)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        shown.assign(characters, '*');
        if (typed && frameCount <= kReadableFrames)
            shown.replace(shown.size() - 1, 1, last);
    }
    if ((frameCount / kCursorBlinkFrames) % 2 == 0)
        shown += '-';
    return shown;
}

void CVLiveStateEdit::Paint()
{
    if (!m_pHost)
        return;
    m_pHost->ClearScreen();
    CGraphics* g = m_pHost->GetGraphics();
    CCVLiveFont* font = m_pHost->GetFont(kFontTitle);
    if (g && font) {
        if (m_pTitle) {
            char line[160];
            std::snprintf(line, sizeof line, "--%s--", m_pTitle);
            font->DrawString(g, line, 240, kTitleY, CGraphics::TOP | CGraphics::HCENTER);
        }
        const std::string shown = ShownText(m_pText, m_bMasked, m_bTyped, m_session.m_frameCount);
        font->DrawString(g, shown.c_str(), kTextX, kTextY, CGraphics::TOP | CGraphics::LEFT);
    }
    m_pKeyboard->showTextBox(m_pHost);
    CVLiveScreen::Paint();
}
