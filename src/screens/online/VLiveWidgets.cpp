/*
 * Turns touches and key presses into button clicks, and draws the buttons, notices and text entry
 * of the online screens. In a menu, a touch or key selects an item and starts a frame counter; the
 * click goes to the item's observer from the release handler or, for a short tap or a key, from
 * the per-frame update, so that update has to run every frame. The observer may destroy the menu
 * during the click, which is why a menu clears its state before reporting. Texts are held as
 * private copies and are wrapped with InitPage before DrawPage places them. The text entry leaves
 * typing to the shared keyboard and finds changes by comparing the value with the one it last saw.
 */
#include "screens/online/VLiveWidgets.h"

#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "link/service/OnlineConfig.h"
#include "link/service/VXPlayerObserver.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/CustomControl.h"
#include "screens/online/VLiveScreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Replaces an owned text by a copy of another; a null text is ignored.
void ReplaceText(char*& owned, const char* text)
{
    if (!text)
        return;
    // The copy is made before the old text is freed, so the owned text itself may be passed in.
    char* copy = NewTextCopy(text);
    delete[] owned;
    owned = copy;
}

} // namespace

// The right and bottom edges are excluded, so buttons that touch never both claim a point: x 10
// with w 20 covers 10 to 29, and 30 belongs to the neighbour. A rectangle of no width or height
// contains nothing.
bool RectContains(const _TouchRect& rect, int px, int py)
{
    return rect.x <= px && px < rect.x + rect.w && rect.y <= py && py < rect.y + rect.h;
}

// --- MenuItem ------------------------------------------------------------------------------------

MenuItem::MenuItem(CVXPlayerObserver* observer, int id, const _TouchRect& rect, const char* title)
    : m_rect(rect), m_pObserver(observer), m_pTitle(NewTextCopy(title)), m_nId(id)
{
}

// The observer is not owned and stays alive; it has to outlive every click the item can still
// report.
MenuItem::~MenuItem()
{
    delete[] m_pTitle;
    delete m_pPic;
    delete m_pSelPic;
}

void MenuItem::OnClicked()
{
    if (m_pObserver)
        m_pObserver->OnMenuItemClicked(m_nId);
}

void MenuItem::SetEnable(bool enable)
{
    // Keeps the rule that a hidden item is never enabled. Since SetVisible(true) also enables, an
    // item meant to be shown but disabled needs SetVisible first and SetEnable(false) after it.
    if (m_bVisible)
        m_bEnabled = enable;
}

void MenuItem::SetVisible(bool visible)
{
    m_bVisible = visible;
    m_bEnabled = visible;
}

void MenuItem::SetFont(int font)
{
    if (font >= 0)
        m_nFont = font;
}

void MenuItem::SetPic(int sprite, int frame, int x, int y)
{
    // The picture is allocated once and overwritten by later calls. A negative sprite or frame
    // stops it from being drawn without freeing it.
    if (!m_pPic)
        m_pPic = new ButtonPic;
    *m_pPic = ButtonPic{sprite, frame, x, y};
}

void MenuItem::SetSelPic(int sprite, int frame, int x, int y)
{
    if (!m_pSelPic)
        m_pSelPic = new ButtonPic;
    *m_pSelPic = ButtonPic{sprite, frame, x, y};
}

void MenuItem::SetTitle(const char* title)
{
    ReplaceText(m_pTitle, title);
}

void MenuItem::Repaint(CVLiveScreenHandler* host)
{
    if (!m_bVisible || !host)
        return;
    CGraphics* g = host->GetGraphics();
    if (!g)
        return;
    g->SetARGBColor(0xffffffff);
    auto paint = [host, g](const ButtonPic* pic) {
        if (!pic || !pic->CanShow())
            return;
        if (ASprite* sprite = host->GetASprite(pic->sprite))
            sprite->PaintFrame(g, pic->frame, pic->x, pic->y, 0);
    };
    // The selected picture is painted over the normal one, not in place of it, and the title goes
    // on top of both.
    paint(m_pPic);
    if (m_bSelected)
        paint(m_pSelPic);
    if (!m_pTitle)
        return;
    CCVLiveFont* font = host->GetFont(m_nFont);
    if (!font)
        return;
    // The spacing is saved here and put back after drawing, because the host's font object may
    // serve other texts too.
    const int spacing = font->GetLineSpacing();
    // The two-line titles sit close, but each line keeps its own height: the outline's rim above
    // and below (two pixels each) is all they share.
    if (m_nFont == 9)
        font->SetLineSpacing(-4);
    font->InitPage(m_pTitle, m_rect.w);
    font->DrawPage(g, m_pTitle, m_rect.x + m_rect.w / 2, m_rect.y + m_rect.h / 2, CGraphics::HCENTER | CGraphics::VCENTER, 0);
    font->SetLineSpacing(spacing);
}

// --- Menu ----------------------------------------------------------------------------------------

Menu::Menu(int originX, int originY) : m_nOriginX(originX), m_nOriginY(originY) {}

Menu::~Menu()
{
    RemoveAll();
}

MenuItem* Menu::AddMenuItem(CVXPlayerObserver* observer, int id, const char* title, const _TouchRect& rect)
{
    // Nine items fill slots 0 to 8, so the last of the ten slots stays null. Callers have to check
    // for null before setting fonts or pictures on the result.
    if (m_nCount >= MAX_ITEMS)
        return nullptr;
    // The origin is added only here. A rectangle given later to SetRect, and the places given to
    // SetPic and SetSelPic, are used as they are. The menu owns the item, so the returned pointer
    // is good until RemoveAll.
    _TouchRect moved = rect;
    moved.x = static_cast<int16_t>(rect.x + m_nOriginX);
    moved.y = static_cast<int16_t>(rect.y + m_nOriginY);
    MenuItem* item = new MenuItem(observer, id, moved, title);
    m_pItems[m_nCount++] = item;
    return item;
}

MenuItem* Menu::GetItem(int slot) const
{
    return slot >= 0 && slot < SLOTS ? m_pItems[slot] : nullptr;
}

MenuItem* Menu::GetItemById(int id) const
{
    // With a duplicate id the lowest slot wins. Hidden and disabled items are found as well; Press
    // is what turns them away.
    for (int i = 0; i < m_nCount; ++i)
        if (m_pItems[i] && m_pItems[i]->GetId() == id)
            return m_pItems[i];
    return nullptr;
}

// The slot must hold an item, which both callers have checked. Starting the counter at 0 gives
// every press its full time in the pressed look.
void Menu::Select(int slot)
{
    if (m_nSelected >= 0 && m_nSelected != slot && m_pItems[m_nSelected])
        m_pItems[m_nSelected]->SetSelected(false);
    m_nSelected = slot;
    m_pItems[slot]->SetSelected(true);
    m_nPressFrames = 0;
}

// Clears the selection without reporting a click. The item itself stays, so callers that still
// need it fetch its pointer first.
void Menu::Drop()
{
    if (m_nSelected >= 0 && m_pItems[m_nSelected])
        m_pItems[m_nSelected]->SetSelected(false);
    m_nSelected = -1;
    m_nPressFrames = -1;
    m_bPressed = false;
}

bool Menu::HandleEvent(const _event& e)
{
    switch (e.phase) {
    case CTouchpad::PHASE_PRESSED:
        // Where enabled items overlap, the lowest slot takes the touch.
        for (int i = 0; i < m_nCount; ++i) {
            MenuItem* item = m_pItems[i];
            if (item && item->IsEnable() && RectContains(item->GetRect(), e.x, e.y)) {
                Select(i);
                m_bPressed = true;
                return true;
            }
        }
        return false;
    case CTouchpad::PHASE_HELD:
        // Sliding off the item cancels the press. Sliding back does not revive it, since only a
        // new press selects.
        if (m_nSelected >= 0 && !RectContains(m_pItems[m_nSelected]->GetRect(), e.x, e.y)) {
            Drop();
            return true;
        }
        return false;
    case CTouchpad::PHASE_RELEASED: {
        if (m_nSelected < 0 || !RectContains(m_pItems[m_nSelected]->GetRect(), e.x, e.y))
            return false;
        m_bPressed = false;
        // A tap released too early stays selected, and Update reports it later. Released at count
        // 3, it is reported when the counter reaches 6, the first value above CLICK_FRAMES. A
        // release at 6 or more is reported at once below.
        if (m_nPressFrames <= CLICK_FRAMES)
            return true;
        MenuItem* item = m_pItems[m_nSelected];
        Drop();
        item->OnClicked();
        return true;
    }
    default:
        return false;
    }
}

bool Menu::Update()
{
    if (m_nSelected < 0)
        return false;
    // The counter also runs while the finger is down, so a long press has already served its
    // display time at release. While m_bPressed is set, the click is left to the release.
    ++m_nPressFrames;
    if (m_bPressed || m_nPressFrames <= CLICK_FRAMES)
        return false;
    MenuItem* item = m_pItems[m_nSelected];
    Drop();
    // The observer may delete this menu's screen: nothing of the menu is touched afterwards.
    item->OnClicked();
    return true;
}

bool Menu::Press(MenuItem* item)
{
    if (!item || !item->IsEnable())
        return false;
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pItems[i] == item) {
            Select(i);
            // With no finger down, the press counts as an already released tap, and Update reports
            // it once the pressed look has been shown.
            m_bPressed = false;
            return true;
        }
    }
    return false;
}

bool Menu::HandleKey(int key)
{
    if (key == GvKey::Escape)
        return Press(GetItemById(0));
    if (key == GvKey::Return || key == GvKey::KeypadEnter) {
        // A highlighted item that has since been hidden or disabled does not swallow the key; the
        // press goes to id 1 instead.
        if (m_nFocus >= 0 && m_nFocus < m_nCount && m_pItems[m_nFocus] && m_pItems[m_nFocus]->IsEnable())
            return Press(m_pItems[m_nFocus]);
        return Press(GetItemById(1));
    }
    int step = 0;
    if (key == GvKey::Down || key == GvKey::Right)
        step = 1;
    else if (key == GvKey::Up || key == GvKey::Left)
        step = -1;
    if (!step || m_nCount == 0)
        return false;
    // From a highlighted item the arrows go where the items lie on the screen.
    if (m_nFocus >= 0 && m_nFocus < m_nCount && m_pItems[m_nFocus]) {
        const bool vertical = key == GvKey::Up || key == GvKey::Down;
        const int near = NearestItem(vertical ? 0 : step, vertical ? step : 0);
        if (near >= 0) {
            m_nFocus = near;
            return true;
        }
    }
    int slot = m_nFocus;
    for (int n = 0; n < m_nCount; ++n) {
        // Adding m_nCount keeps the remainder from going negative: with 4 items, stepping back
        // from slot 0 gives (0 - 1 + 4) % 4 = 3. Each slot is tried at most once, so the search
        // ends even when no item is enabled.
        slot = slot < 0 ? (step > 0 ? 0 : m_nCount - 1) : (slot + step + m_nCount) % m_nCount;
        if (m_pItems[slot] && m_pItems[slot]->IsEnable()) {
            m_nFocus = slot;
            return true;
        }
    }
    return false;
}

int Menu::NearestItem(int dx, int dy) const
{
    // The highlight must be on an existing item here; HandleKey checks that before calling.
    const _TouchRect& from = m_pItems[m_nFocus]->GetRect();
    const int fx = from.x + from.w / 2, fy = from.y + from.h / 2;
    int best = -1, farthest = -1;
    long bestScore = 0, farthestReach = 0;
    for (int i = 0; i < m_nCount; ++i) {
        if (i == m_nFocus || !m_pItems[i] || !m_pItems[i]->IsEnable())
            continue;
        const _TouchRect& a = m_pItems[i]->GetRect();
        const int cx = a.x + a.w / 2, cy = a.y + a.h / 2;
        // Sharing the focused item's column (up and down) or row (left and right).
        const bool inLine = dy != 0 ? a.x < from.x + from.w && from.x < a.x + a.w : a.y < from.y + from.h && from.y < a.y + a.h;
        // Its centre beyond the focused item's edge that way: an item beside a tall one is no step
        // up or down.
        const bool beyond = dy > 0 ? cy >= from.y + from.h : dy < 0 ? cy <= from.y : dx > 0 ? cx >= from.x + from.w : cx <= from.x;
        // Up and down may move to an item outside the column, at a price in the score, while left
        // and right stay within the row.
        if (beyond && (dy != 0 || inLine)) {
            int along = dy > 0 ? a.y - (from.y + from.h) : dy < 0 ? from.y - (a.y + a.h) : dx > 0 ? a.x - (from.x + from.w) : from.x - (a.x + a.w);
            // An item whose centre is beyond the edge can still overlap the focused one, which
            // would give a negative gap; it counts as 0.
            along = along < 0 ? 0 : along;
            const int across = inLine ? 0 : std::abs(dy != 0 ? cx - fx : cy - fy);
            // Sideways distance weighs three times as much. An item 40 below in the same column
            // scores 40, and one only 10 below but 20 to the side, outside the column, scores 10 +
            // 60 = 70, so the first wins. On a tie the lower slot stays.
            const long score = long(along) + 3L * across;
            if (best < 0 || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        // Past the last one that way, the arrow comes round to the far end of the column or row.
        const long reach = dy > 0 ? fy - cy : dy < 0 ? cy - fy : dx > 0 ? fx - cx : cx - fx;
        // For centres at 50, 100 and 150 in one column, Down from 150 finds reaches of 100 and 50
        // and so comes round to the item at 50.
        if (inLine && reach > 0 && (farthest < 0 || reach > farthestReach)) {
            farthest = i;
            farthestReach = reach;
        }
    }
    return best >= 0 ? best : farthest;
}

void Menu::Repaint(CVLiveScreenHandler* host)
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_pItems[i])
            m_pItems[i]->Repaint(host);
    // The keyboard's highlight: a frame around the item the arrows chose.
    if (m_nFocus >= 0 && m_nFocus < m_nCount && m_pItems[m_nFocus] && m_pItems[m_nFocus]->IsVisible() && host &&
        host->GetGraphics()) {
        // Painted after all items, so no neighbour's picture covers the frame.
        PaintFocusFrame(host->GetGraphics(), m_pItems[m_nFocus]->GetRect());
    }
}

void PaintFocusFrame(CGraphics* g, const _TouchRect& r)
{
    if (!g)
        return;
    g->SetARGBColor(0xffffd23c);
    // At x 10 with a width of 100, the outer rectangle runs from 10 to 109 and the inner one from
    // 11 to 108, so both stay within the item.
    g->DrawRect(r.x, r.y, r.w - 1, r.h - 1);
    g->DrawRect(r.x + 1, r.y + 1, r.w - 3, r.h - 3);
    g->SetARGBColor(0xffffffff);
}

void Menu::RemoveAll()
{
    // Goes over all slots and resets the selection and highlight with them, since those are
    // indexes into the freed items. The origin is kept, and the menu can be filled again.
    for (MenuItem*& item : m_pItems) {
        delete item;
        item = nullptr;
    }
    m_nCount = 0;
    m_nSelected = -1;
    m_nPressFrames = -1;
    m_bPressed = false;
    m_nFocus = -1;
}

void Menu::SetAllVisible(bool visible)
{
    // Showing the items also enables each of them, so any that should stay disabled must be
    // disabled again afterwards.
    for (int i = 0; i < m_nCount; ++i)
        if (m_pItems[i])
            m_pItems[i]->SetVisible(visible);
}

// --- CCVLiveMessageBox ---------------------------------------------------------------------------

namespace {
// The close hint's font: the service's smaller body font.
constexpr int kCloseHintFont = 3;
} // namespace

CCVLiveMessageBox::CCVLiveMessageBox(const char* title, const char* text)
{
    m_rect.x = 100;
    m_rect.y = 76;
    m_rect.w = 288;
    m_rect.h = 160;
    SetTitle(title);
    SetText(text);
}

CCVLiveMessageBox::~CCVLiveMessageBox()
{
    delete[] m_pText;
    delete[] m_pTitle;
}

void CCVLiveMessageBox::SetTitle(const char* title)
{
    delete[] m_pTitle;
    m_pTitle = NewTextCopy(title);
}

void CCVLiveMessageBox::SetText(const char* text)
{
    ReplaceText(m_pText, text);
}

bool CCVLiveMessageBox::IsOn(const _TouchPoint& p) const
{
    return RectContains(m_rect, p.x, p.y);
}

void CCVLiveMessageBox::Repaint(CVLiveScreenHandler* host, bool closeHint)
{
    CGraphics* g = host ? host->GetGraphics() : nullptr;
    if (!g)
        return;
    g->EndDraw2D(true);
    g->BeginDraw2D(320, 480);
    g->SetARGBColor(0x80888888);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(0xffffffff);
    if (ASprite* box = host->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX))
        box->PaintFrame(g, 13, 0, 0, 0);  // the box picture carries its place
    if (m_pTitle) {
        if (CCVLiveFont* font = host->GetFont(2))
            font->DrawString(g, m_pTitle, m_rect.x + 5, m_rect.y + 3, CGraphics::LEFT | CGraphics::TOP);
    }
    // The close hint takes the box's foot; the text is centred in what is left above it.
    CCVLiveFont* hintFont = closeHint ? host->GetFont(kCloseHintFont) : nullptr;
    const char* hint = hintFont ? host->GetString(kCloseHintText) : nullptr;
    int hintHeight = 0;
    if (hint) {
        // The hint is measured first because its height, plus 8 for the gap at the foot, decides
        // where the text's middle goes.
        hintFont->InitPage(hint, m_rect.w - 32);
        hintHeight = hintFont->GetLineCount() * hintFont->GetLineHeight() + 8;
    }
    if (m_pText) {
        if (CCVLiveFont* font = host->GetFont(6)) {
            font->InitPage(m_pText, m_rect.w - 32);
            // With a hintHeight of 28 the middle is 76 + 12 + (160 - 12 - 28) / 2 = 148; without a
            // hint it is 76 + 80 - 5 = 151. The texts are centred on x 240, the middle of the 480
            // wide screen, not on the rectangle's own middle of 244.
            const int middle = hint ? m_rect.y + 12 + (m_rect.h - 12 - hintHeight) / 2 : m_rect.y + m_rect.h / 2 - 5;
            font->DrawPage(g, m_pText, 240, middle, CGraphics::HCENTER | CGraphics::VCENTER, 0);
        }
    }
    if (hint) {
        // Laid out again right before drawing, so the text's layout in between cannot affect it if
        // both indexes give the same font object.
        hintFont->InitPage(hint, m_rect.w - 32);
        hintFont->DrawPage(g, hint, 240, m_rect.y + m_rect.h - 8, CGraphics::HCENTER | CGraphics::BOTTOM, 0);
    }
}

// --- InputBox ------------------------------------------------------------------------------------

InputBox::InputBox(CCustomKeyboard& keyboard, int x, int y)
    : m_keyboard(keyboard)
{
    m_pBox = new CCustomEditBox(m_keyboard, x, y, 450, 30);
    // The key that appends the e-mail domain, when the settings name one.
    std::string domain;
    if (GetOnlineConfigValue(kMailDomainSetting, domain))
        m_pBox->SetDomainKey(domain.c_str());
    m_pBox->SetActive(true);
}

InputBox::~InputBox()
{
    // The keyboard closes with the box that received its keys.
    delete m_pBox;
}

bool InputBox::updateInputBox(const _event& e)
{
    // Touches are passed on only while the keyboard is open for this very box; the comparison
    // below runs regardless, so changes made in other ways are noticed too.
    if (m_keyboard.GetControl() == m_pBox && m_keyboard.IsEditMode()) {
        const bool down = e.phase == CTouchpad::PHASE_PRESSED || e.phase == CTouchpad::PHASE_HELD;
        if (e.phase != CTouchpad::PHASE_NONE)
            m_keyboard.HandlerEvent(e.x, e.y, down);
    }
    const char* now = m_pBox->GetValue();
    if (std::strcmp(now, m_szLast) == 0)
        return false;
    RememberValue(now);
    return true;
}

void InputBox::showTextBox(CVLiveScreenHandler*) {}

const char* InputBox::getInputBoxString() const
{
    return m_pBox->GetValue();
}

void InputBox::setInputBoxString(const char* text)
{
    m_pBox->SetValue(text ? text : "");
    // Reads the value back from the box, so the remembered text is what the box really holds and
    // the next updateInputBox does not report this change as typing.
    RememberValue(m_pBox->GetValue());
}

void InputBox::RememberValue(const char* value)
{
    // Keeps at most 256 characters, leaving the last byte of the buffer for the terminator.
    const std::size_t n = std::min(std::strlen(value), sizeof m_szLast - 1);
    std::memcpy(m_szLast, value, n);
    m_szLast[n] = '\0';
}

void InputBox::SetMask(bool mask)
{
    m_pBox->ShowMask(mask);
}

bool InputBox::IsAccepted() const
{
    // Accepting is recognised by edit mode having ended while the keyboard still belongs to this
    // box. Once another control has taken the keyboard, the answer is false.
    return m_keyboard.GetControl() == m_pBox && !m_keyboard.IsEditMode();
}

void InputBox::Reopen()
{
    m_pBox->SetActive(true);
}
