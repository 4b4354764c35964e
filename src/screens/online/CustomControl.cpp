/*
 * Turns pointer frames, desktop keys and typed text into edits of one receiving edit box, and
 * draws the keyboard with that box's text field. Controls and keyboard hold on to each other: a
 * control makes itself the receiver, and its destructor makes the keyboard let go. Pointer input
 * runs from grid position to key code to an edit; desktop text is decoded from UTF-8 and joins the
 * same append steps. Each edit reads the box's value, changes a local copy and stores it with
 * SetValue, so the box holds the only lasting text. Drawing and hit testing share the same key
 * codes.
 */
#include "screens/online/CustomControl.h"

#include <cstring>

#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "platform/PlatformEvent.h"
#include "engine/MenuStyle.h"

// Five rows of ten positions; equal neighbours make one wide key.
const char CCustomControl::m_keyNumChars[KEY_ROWS * KEY_COLUMNS] = {
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', '.',
    '@', 'Z', 'X', 'C', 'V', 'B', 'N', 'M', KEY_DELETE, KEY_DELETE,
    KEY_SHIFT, KEY_SHIFT, KEY_SPACE, KEY_SPACE, KEY_SPACE, KEY_SPACE, KEY_SPACE, KEY_SPACE, KEY_ACCEPT, KEY_ACCEPT,
};

namespace {

// Three less than ten columns of 47 and five rows of 42, so the quotients in KeyIndexAt reach at
// most 9 and 4.
constexpr int kGridWidth = 467;
constexpr int kGridHeight = 207;
// The text field may reach down to here; the keys start below it.
constexpr int kFieldBottom = 102;
// The glyph frame of the characters the fonts lack.
constexpr int kNoGlyphFrame = 68;

// The special keys' labels, in the player's language.
constexpr int kShiftText = 1801, kSpaceText = 1802, kDeleteText = 1803, kAcceptText = 1804;

// A null answer tells Render that the key shows its own character instead of a word.
const char* SpecialLabel(char code)
{
    switch (code) {
    case CCustomControl::KEY_ACCEPT:
        return StringInGame::GetText(kAcceptText);
    case CCustomControl::KEY_SHIFT:
        return StringInGame::GetText(kShiftText);
    case CCustomControl::KEY_SPACE:
        return StringInGame::GetText(kSpaceText);
    case CCustomControl::KEY_DELETE:
        return StringInGame::GetText(kDeleteText);
    default:
        return nullptr;
    }
}

// One character of UTF-8 text at s[i] (i moves past it); -1 for a broken sequence, whose first
// byte is skipped.
int NextCodePoint(const unsigned char* s, size_t& i)
{
    const unsigned char b = s[i++];
    if (b < 0x80)
        return b;
    // Number of continuation bytes the lead byte announces; a continuation byte in the lead
    // position gives -1.
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return -1;
    // The mask drops the length bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F: 3
    // is left, and 3 << 6 | 0x29 gives 0xE9.
    int code = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The terminating NUL fails this test too, so a sequence cut off by the end of the text
        // does not read beyond it.
        if ((s[i] & 0xC0) != 0x80)
            return -1;
        code = code << 6 | (s[i++] & 0x3F);
    }
    return code;
}

// Whether the fonts draw a character of their code page as itself (the code page's bytes from
// 0x80 stand for Latin-1, and those without a glyph are left out).
bool Drawable(int code)
{
    if (code == ' ')
        return true;
    // This also turns away the -1 of a broken sequence and keeps the index into caMap_Char within
    // 0x21..0xFF.
    if (code < 0x21 || code > 0xFF || code == 0x7F)
        return false;
    // 170 and 171 stand for other characters in the fonts' code page.
    if (code == 0xAA || code == 0xAB)
        return false;
    return caMap_Char[code] != kNoGlyphFrame;
}

}  // namespace

// --- Controls ------------------------------------------------------------------------------------

CCustomControl::CCustomControl(CCustomKeyboard& keyboard, Type type, int x, int y, int w, int h)
    : m_keyboard(keyboard), m_eType(type), m_nX(x), m_nY(y), m_nWidth(w), m_nHeight(h), m_bActive(false)
{
    // The newest control receives the keys.
    m_keyboard.SetControl(this);
}

// The derived part is already destroyed here. Forget may compare the pointer but must not call the
// control's virtual methods for its text.
CCustomControl::~CCustomControl()
{
    m_keyboard.Forget(this);
}

// Makes this control the receiver without opening the keyboard; BecomeFirstResponder does both.
void CCustomControl::RegisterControl()
{
    m_keyboard.SetControl(this);
}

void CCustomKeyboard::Forget(CCustomControl* control)
{
    // The keyboard would otherwise write into a control that is gone.
    if (m_pControl == control) {
        // The pending press is dropped along with the pointer, so its release cannot type into the
        // next control. When a control that is not the receiver goes, the keyboard stays as it is.
        m_pControl = nullptr;
        SetEditMode(false);
        b_pointer_pressed = false;
        n_selected_char_index = -1;
    }
}

// Codes are stored as capitals, so only the lower case needs work: with caps lock off 'Q' gives
// 'q', while '7' and '@' pass unchanged.
char CCustomKeyboard::Shown(char c) const
{
    if (!b_caps_lock && c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    return c;
}

void CCustomControl::SetValue(const char*) {}

// Never null, so the keyboard can measure the value of a control without text.
const char* CCustomControl::GetValue() { return ""; }

// Deactivating only clears the flag: the keyboard stays open and keeps its receiver until the
// accept key, SetEditMode(false) or the control's destruction.
void CCustomControl::SetActive(bool active)
{
    m_bActive = active;
    if (active)
        BecomeFirstResponder();
}

void CCustomControl::BecomeFirstResponder()
{
    if (m_eType == TYPE_EDIT_BOX) {
        m_keyboard.posX = 15;
        m_keyboard.width = 450;
        m_keyboard.height = m_nHeight;
        // A box low on the screen has its field moved up to end at 102, above the keys at 107. A
        // box at y 200 with height 30 gets posY 72; one at y 20 stays there.
        m_keyboard.posY = m_nY + m_nHeight > kFieldBottom ? kFieldBottom - m_nHeight : m_nY;
        m_keyboard.n_pos_x = 6;
        m_keyboard.n_pos_y = 107;
    }
    m_keyboard.SetControl(this);
    m_keyboard.SetEditMode(true);
}

CCustomEditBox::CCustomEditBox(CCustomKeyboard& keyboard, int x, int y, int w, int h)
    : CCustomControl(keyboard, TYPE_EDIT_BOX, x, y, w, h), m_Text{}, m_Display{}, m_bMask(false), m_Domain{}
{
}

void CCustomEditBox::SetDomainKey(const char* domain)
{
    // Cleared first, so a refused domain leaves the box with none rather than with the previous
    // one.
    m_Domain[0] = 0;
    if (!domain)
        return;
    // The search stops after DOMAIN_SIZE bytes. A result of 48 means no NUL was found in them, so
    // 47 characters is the longest domain that fits with its end.
    const size_t n = strnlen(domain, DOMAIN_SIZE);
    if (n >= size_t(DOMAIN_SIZE))
        return;
    memcpy(m_Domain, domain, n + 1);
}

CCustomEditBox::~CCustomEditBox() = default;

void CCustomEditBox::SetValue(const char* text)
{
    if (!text)
        text = "";
    // Leaves room for the NUL: at most 256 characters are kept. The source must not lie inside
    // m_Text, since memcpy does not allow overlapping ranges.
    const size_t n = strnlen(text, TEXT_SIZE - 1);
    memcpy(m_Text, text, n);
    m_Text[n] = 0;
}

// Builds the shown text in m_Display, leaving m_Text untouched by the mask. The next call
// overwrites what the returned pointer shows.
const char* CCustomEditBox::GetText()
{
    const size_t n = strlen(m_Text);
    if (m_bMask) {
        memset(m_Display, '*', n);
        m_Display[n] = 0;
    } else {
        memcpy(m_Display, m_Text, n + 1);
    }
    return m_Display;
}

// --- Input ---------------------------------------------------------------------------------------

int CCustomKeyboard::KeyIndexAt(int x, int y) const
{
    if (x <= n_pos_x || x > n_pos_x + kGridWidth || y <= n_pos_y || y > n_pos_y + kGridHeight)
        return -1;
    // The keys are drawn slightly smaller than their cells, and a point in the gap counts for the
    // key to its left or above. With the origin at 6,107 the point 100,150 gives column 94 / 47 =
    // 2 and row 43 / 42 = 1, so index 12, the 'E'.
    const int row = (y - n_pos_y) / CCustomControl::KEY_HEIGHT;
    const int column = (x - n_pos_x) / CCustomControl::KEY_WIDTH;
    if (row >= CCustomControl::KEY_ROWS || column >= CCustomControl::KEY_COLUMNS)
        return -1;
    return row * CCustomControl::KEY_COLUMNS + column;
}

const char* CCustomKeyboard::ActiveDomain() const
{
    // The type test must come before the cast below, because only an edit box has a domain.
    if (!m_pControl || m_pControl->GetType() != CCustomControl::TYPE_EDIT_BOX)
        return nullptr;
    const char* domain = static_cast<CCustomEditBox*>(m_pControl)->GetDomainKey();
    return domain[0] ? domain : nullptr;
}

// With a domain, positions 46 and 47 stop being space, which leaves 42 to 45 for the space bar. An
// index off the layout gives 0.
char CCustomKeyboard::KeyCode(int index) const
{
    if (index >= CCustomControl::DOMAIN_KEY_FIRST && index <= CCustomControl::DOMAIN_KEY_LAST && ActiveDomain())
        return CCustomControl::KEY_DOMAIN;
    return index >= 0 && index < CCustomControl::KEY_ROWS * CCustomControl::KEY_COLUMNS ? CCustomControl::m_keyNumChars[index] : 0;
}

void CCustomKeyboard::ApplyKey(char code)
{
    if (code == CCustomControl::KEY_ACCEPT) {
        SetEditMode(false);
        return;
    }
    // Caps lock stays on until shift is used again; typing a letter does not release it.
    if (code == CCustomControl::KEY_SHIFT) {
        b_caps_lock = !b_caps_lock;
        return;
    }
    if (code == CCustomControl::KEY_DELETE) {
        if (!m_pControl || m_pControl->GetType() != CCustomControl::TYPE_EDIT_BOX)
            return;
        // Edited in a copy because GetValue hands out the box's own buffer, and SetValue copies
        // into that buffer.
        char text[CCustomEditBox::TEXT_SIZE];
        const char* old = m_pControl->GetValue();
        const size_t n = strnlen(old, sizeof(text) - 1);
        memcpy(text, old, n);
        // "ab" has n 2, so the NUL goes to index 1 and leaves "a"; an empty text stays empty.
        text[n > 0 ? n - 1 : 0] = 0;
        m_pControl->SetValue(text);
        return;
    }
    if (code == CCustomControl::KEY_DOMAIN && ActiveDomain()) {
        AppendDomain();
        return;
    }
    // The space bar arrives here as well, since KEY_SPACE is the space character itself.
    AppendChar(static_cast<unsigned char>(Shown(code)));
}

bool CCustomKeyboard::AppendDomain()
{
    const char* domain = ActiveDomain();
    if (!domain)
        return false;
    const char* old = m_pControl->GetValue();
    // Both lengths are needed before anything is written: 45 typed characters and a domain of 15
    // just reach the limit of 60, while 46 are refused.
    const size_t n = strnlen(old, CCustomEditBox::TEXT_SIZE - 1), add = strlen(domain);
    // A domain cut short would be a wrong address: it goes in whole or not at all.
    if (n + add > size_t(CCustomControl::MAX_TYPED))
        return false;
    // One character the fonts cannot draw refuses the whole domain, before the text is touched.
    for (size_t i = 0; i < add; ++i)
        if (!Drawable(static_cast<unsigned char>(domain[i])))
            return false;
    char text[CCustomEditBox::TEXT_SIZE];
    memcpy(text, old, n);
    memcpy(text + n, domain, add + 1);
    m_pControl->SetValue(text);
    return true;
}

bool CCustomKeyboard::AppendChar(unsigned char c)
{
    if (!m_pControl || m_pControl->GetType() != CCustomControl::TYPE_EDIT_BOX)
        return false;
    char text[CCustomEditBox::TEXT_SIZE];
    const char* old = m_pControl->GetValue();
    size_t n = strnlen(old, sizeof(text) - 1);
    memcpy(text, old, n);
    text[n] = 0;
    // A text cannot begin with a space; later spaces are accepted.
    if (c == ' ' && n == 0)
        return false;
    // n is the index to be written. At 60 characters it steps back to 59, so the pair test below
    // looks at the character before the replaced one. A text of 100 characters set by SetValue
    // stays at 100.
    if (n >= size_t(CCustomControl::MAX_TYPED)) {
        // A full text keeps its length: the newest character replaces the last one.
        --n;
    }
    // The fonts read a byte from 0xC0 followed by one of 0x80..0xBF as one character: such a pair
    // would show as something else, so the second is not written.
    if (c >= 0x80 && c < 0xC0 && n > 0 && static_cast<unsigned char>(text[n - 1]) >= 0xC0)
        return false;
    text[n] = static_cast<char>(c);
    text[n + 1] = 0;
    m_pControl->SetValue(text);
    return true;
}

void CCustomKeyboard::HandlerEvent(int x, int y, bool pressed)
{
    if (!s_bIsEditMode)
        return;
    // A release counts only after a press seen while the keyboard was open. Otherwise the point
    // moves to -1,-1, off the grid, so the touch that opened the keyboard types nothing when it
    // ends.
    if (pressed)
        b_pointer_pressed = true;
    else if (!b_pointer_pressed)
        x = y = -1;
    const int index = KeyIndexAt(x, y);
    // Found anew in each frame, so the highlight follows a sliding finger and the key under the
    // release is the one applied.
    n_selected_char_index = index;
    if (index < 0)
        return;
    if (pressed)
        return;
    // Clearing the press afterwards makes the key apply once; the next frame without a press finds
    // no key.
    ApplyKey(KeyCode(index));
    n_selected_char_index = -1;
    b_pointer_pressed = false;
}

bool CCustomKeyboard::TypeKey(int key)
{
    if (!s_bIsEditMode)
        return false;
    // Deletion and acceptance go through ApplyKey, so they act exactly as the on-screen keys do.
    if (key == GvKey::Backspace || key == 127) {
        ApplyKey(CCustomControl::KEY_DELETE);
        return true;
    }
    if (key == GvKey::Return || key == GvKey::KeypadEnter) {
        ApplyKey(CCustomControl::KEY_ACCEPT);
        return true;
    }
    // A key that makes text: what it types comes as text, shifted or accented as the layout
    // makes it.
    return key >= ' ' && key < 127;
}

int CCustomKeyboard::TypeText(const char* utf8)
{
    if (!s_bIsEditMode || !utf8)
        return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    int written = 0;
    for (size_t i = 0; s[i];) {
        const int code = NextCodePoint(s, i);
        // The layout's domain key, as the on-screen one types it.
        if (code == CCustomControl::KEY_DOMAIN && ActiveDomain()) {
            // The whole domain counts as one character written. When it is refused, the '^' is not
            // typed in its place.
            written += AppendDomain() ? 1 : 0;
            continue;
        }
        // Written without Shown: the layout has already chosen the case, so the on-screen caps
        // lock does not change it.
        if (Drawable(code) && AppendChar(static_cast<unsigned char>(code)))
            ++written;
    }
    return written;
}

std::string CCustomKeyboard::ToUtf8(const char* typed)
{
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(typed ? typed : ""); *p; ++p) {
        if (*p < 0x80) {
            out += char(*p);
        } else {
            // A byte from 0x80 is its own code point and needs two UTF-8 bytes: 0xE9 becomes C3,
            // from 0xE9 >> 6 = 3, and A9, from the low six bits.
            out += char(0xC0 | *p >> 6);
            out += char(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// The reverse of ToUtf8: C3 A9 becomes the single byte 0xE9. Code points above 0xFF and broken
// sequences are dropped, so the result may be shorter than the input; null gives an empty string.
std::string CCustomKeyboard::FromUtf8(const char* utf8)
{
    std::string out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    for (size_t i = 0; s[i];) {
        const int code = NextCodePoint(s, i);
        // ASCII stays as it is (a line break of a message body too).
        if ((code > 0 && code < 0x80) || Drawable(code))
            out += char(code);
    }
    return out;
}

// --- Drawing -------------------------------------------------------------------------------------

void CCustomKeyboard::Render(CGraphics* g)
{
    // Whether the keyboard is open is not tested here; the caller decides when to draw it.
    if (!g || !m_pControl || m_pControl->GetType() != CCustomControl::TYPE_EDIT_BOX)
        return;
    CCustomEditBox* box = static_cast<CCustomEditBox*>(m_pControl);
    IGameApp* app = GameApp();
    CFont* textFont = app ? app->GetFont(1) : nullptr;
    CFont* keyFont = app ? app->GetFont(3) : nullptr;
    CFont* smallFont = app ? app->GetFont(0) : nullptr;

    g->EnableBatch(false);
    g->BeginDraw2D(320, 480);
    // Opaque, keys included: nothing of the screen below shows through.
    g->SetARGBColor(MenuStyle::kBackgroundTop);
    // The height makes the panel end at 320 wherever the field sits: with posY 72 it runs from 67
    // over 253.
    g->FillRect(0, posY - 5, 480, 325 - posY);

    // The text field with its sunken border.
    g->SetARGBColor(0xffffffff);
    g->FillRect(posX, posY, width, height);
    g->SetARGBColor(0xff333333);
    g->DrawLine(posX, posY, posX + width, posY);
    g->DrawLine(posX, posY + 1, posX + width, posY + 1);
    g->DrawLine(posX, posY, posX, posY + height);
    g->DrawLine(posX + 1, posY, posX + 1, posY + height);
    g->SetARGBColor(0xffcccccc);
    g->DrawLine(posX, posY + height, posX + width, posY + height);
    g->DrawLine(posX, posY + height - 1, posX + width, posY + height - 1);
    g->DrawLine(posX + width, posY, posX + width, posY + height);
    g->DrawLine(posX + width - 1, posY, posX + width - 1, posY + height);

    // The text keeps its end in view.
    const char* text = box->GetText();
    int textWidth = 0;
    if (textFont) {
        textFont->UpdateStringSizeEN(text);
        textWidth = textFont->GetStringWidth();
    }
    // With width 450, texts narrower than 441 do not scroll. One of 500 scrolls by 60, so it ends
    // at posX + 445, the right edge of the clip.
    const int scroll = textWidth < width - 9 ? 0 : textWidth - width + 10;
    g->SetClip(posX + 5, posY, width - 10, height);
    MenuStyle::Text(g, textFont, text, posX - scroll + 5, posY + 15, CGraphics::LEFT | CGraphics::VCENTER, 0xff000000);
    // The clip must be reset before the caret is drawn: behind a scrolled text the caret stands at
    // posX + 446, just outside it.
    g->SetClip(0, 0, 480, 320);

    CGameState* state = app ? app->GetCurrenState() : nullptr;
    const int frame = state ? state->GetFrameCounter() : 0;
    // Five frames on, five off. Without a game state the frame is 0 and the caret stays lit.
    if (frame % 10 < 5) {
        g->SetARGBColor(0xff000000);
        g->FillRect(textWidth + posX - scroll + 6, posY + 5, 2, height - 10);
    }

    for (int row = 0; row < CCustomControl::KEY_ROWS; ++row) {
        const int y = n_pos_y + CCustomControl::KEY_HEIGHT * row;
        int column = 0;
        while (column < CCustomControl::KEY_COLUMNS) {
            const int first = row * CCustomControl::KEY_COLUMNS + column;
            const char code = KeyCode(first);
            // Runs are compared through KeyCode, not the raw table, so a domain key splits the
            // space bar. The bar spans six places without one, 45 + 47 * 5 = 280 wide, and four
            // with one.
            int run = 1;
            while (column + run < CCustomControl::KEY_COLUMNS && KeyCode(first + run) == code)
                ++run;
            const int x = n_pos_x + CCustomControl::KEY_WIDTH * column;
            const int w = 45 + CCustomControl::KEY_WIDTH * (run - 1);
            // Any position within the run lights the whole wide key.
            const bool lit = n_selected_char_index >= first && n_selected_char_index < first + run;
            MenuStyle::FillRounded(g, x, y, w, 40, 6, lit ? 0xff4A78B8 : MenuStyle::kPanelBorder);
            g->SetARGBColor(lit ? MenuStyle::kRowSelected : 0xff16305A);
            g->FillRect(x, y + 20, w, 20);
            const uint32_t labelColour = lit ? 0xffffcc33 : 0xffffffff;
            if (code == CCustomControl::KEY_DOMAIN) {
                MenuStyle::FitLabel(g, textFont, smallFont, ActiveDomain(), x + w / 2, y + 16, w - 6, true, labelColour);
            } else if (const char* label = SpecialLabel(code)) {
                MenuStyle::Text(g, textFont, label, x + w / 2, y + 16, CGraphics::HCENTER | CGraphics::VCENTER, labelColour);
            } else {
                // The label goes through Shown like the typed character, so the keys change case
                // with caps lock.
                const char one[2] = {Shown(code), 0};
                MenuStyle::Text(g, keyFont, one, x + w / 2, y + 10, CGraphics::HCENTER | CGraphics::VCENTER, labelColour);
            }
            column += run;
        }
    }
    g->EndDraw2D(true);
}
