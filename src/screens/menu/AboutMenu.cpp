/*
 * Shows a long run of numbered texts as a list that moves through a clipped box. The position is
 * kept as a first line index plus a pixel offset below one line step. UpdateTouchpad turns time or
 * finger movement into pixels, Scroll folds them into that position, and DrawItems maps line
 * indexes back to text numbers. Scroll and DrawItems must agree on which texts are left out
 * without the Japanese pack.
 */
#include "screens/menu/AboutMenu.h"

#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstdlib>

GV_MENU_SCREEN(MENU_ABOUT, CAboutMenu);

namespace {

constexpr int kAboutTitleText = 1596;
constexpr int kVersionText = 347;
// The credits' first line is the game's name; these are the headings of the parts.
constexpr int kNameLine = 346;
const int kHeadings[] = {349, 351, 354, 357, 360, 363, 367, 370, 381, 384};
// The last line shown with a pack other than Japanese (after the 21 Japanese-only texts).
constexpr int kLastLineOther = 445;
constexpr int kRestartLine = -16;
// The credits box when the source has none.
constexpr int kAboutBox[4] = {40, 44, 400, 206};

bool IsHeading(int t)
{
    for (int h : kHeadings)
        if (h == t)
            return true;
    return false;
}

} // namespace

CAboutMenu::CAboutMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nLastText(kLastText)
{
    m_bNextShown = true;
    m_bBackShown = false;
    SetMenuSFXFlag(16);
}

bool CAboutMenu::Japanese() const { return m_pGame && m_pGame->GetLanguageIndex() == 3; }

// The result counts from kFirstText: 465 - 346 = 119 with the Japanese pack, and 119 - 21 = 98
// without it.
int CAboutMenu::LastLineIndex() const
{
    return Japanese() ? m_nLastText - kFirstText : m_nLastText - kFirstText - (kJapaneseLast - kJapaneseFirst + 1);
}

void CAboutMenu::OnEnter()
{
    // Coming back from the feed screen keeps the list where it was.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    const MenuLayoutEntry* box = GetLayout("credits");
    const int h = box ? box->h : kAboutBox[3];
    m_nScroll = 0;
    // A negative first line puts empty rows before the first text. With a height of 206 this gives
    // -(206 / 18) - 1 = -12.
    m_nFirstLine = -(h / kLineHeight) - 1;
    m_bDragging = false;
}

void CAboutMenu::GoNext() { m_pFactory->ChangeMenu(MENU_MAIN, 0, 0); }

void CAboutMenu::Scroll(int pixels)
{
    m_nScroll += pixels;
    // The offset has to pass a full line before the index moves. A jump of 40 pixels from offset 0
    // advances two lines and drops the other 4 pixels.
    if (std::abs(m_nScroll) > kLineHeight) {
        m_nFirstLine += m_nScroll / kLineHeight;
        m_nScroll = 0;
    }
    // At line -16 the first text is drawn 16 * 18 - 40 = 248 pixels below the box top, out of
    // sight under a box 206 high.
    if (m_nFirstLine < kRestartLine || m_nFirstLine > LastLineIndex())
        m_nFirstLine = kRestartLine;
}

void CAboutMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    int pixels = 0;
    if (!m_bDragging) {
        if (touchpad && touchpad->IsPressed()) {
            m_bDragging = true;
            m_nFingerX = touchpad->GetPosition().x;
            m_nFingerY = touchpad->GetPosition().y;
        }
        // The list moves by itself only while no drag is on, so a finger resting on it holds it
        // still.
        pixels = 1;
    } else if (touchpad) {
        if (touchpad->IsMoving()) {
            // Screen y grows downwards, so a finger going up from 150 to 140 gives +10 and moves
            // the list forward.
            pixels = -(touchpad->GetPosition().y - m_nFingerY);
            m_nFingerX = touchpad->GetPosition().x;
            m_nFingerY = touchpad->GetPosition().y;
        }
        if (!touchpad->IsPressed())
            m_bDragging = false;
    } else {
        m_bDragging = false;
    }
    Scroll(pixels);
}

void CAboutMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    const MenuLayoutEntry* box = GetLayout("credits");
    if (box)
        MenuStyle::Panel(g, *box);
    else
        MenuStyle::Panel(g, kAboutBox[0], kAboutBox[1], kAboutBox[2], kAboutBox[3]);
}

void CAboutMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kAboutTitleText); }

void CAboutMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("credits");
    const int bx = box ? box->x : kAboutBox[0], by = box ? box->y : kAboutBox[1];
    const int bw = box ? box->w : kAboutBox[2], bh = box ? box->h : kAboutBox[3];
    const bool japanese = Japanese();
    const int language = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    const int cx = bx + bw / 2;
    g->SetClip(bx + 4, by + 4, bw - 8, bh - 8);
    // Starting 40 pixels above the box keeps a line drawn while it slides out under the clip.
    int y = by - 40;
    for (int i = 0; y - m_nScroll < by + bh; ++i) {
        int t = m_nFirstLine + kFirstText + i;
        // Rows outside the text range still advance y. The loop ends only when y passes the bottom
        // of the box.
        if (t < kFirstText || t > (japanese ? m_nLastText : kLastLineOther)) {
            y += kLineHeight;
            continue;
        }
        // Steps over the Japanese-only texts: 420 becomes 441 and 444 becomes 465.
        if (!japanese && t >= kJapaneseFirst)
            t += kJapaneseLast - kJapaneseFirst + 1;
        if (t > m_nLastText)
            continue;
        const int ly = y - m_nScroll;
        if (japanese && t == kVersionText) {
            const char* v = StringInGame::GetText(t);
            char label[16];
            // Picks three single characters out of the text, which must be at least seven
            // characters long.
            std::snprintf(label, sizeof label, "V %c.%c.%c", v[2], v[4], v[6]);
            Text(g, Font(FONT_BODY), label, cx + 1, ly, CGraphics::HCENTER | CGraphics::TOP, kTextSecondary);
        } else {
            // In language 0 a blank row sets text 441 apart from the one before it.
            if (language == 0 && t == 441)
                y += kLineHeight;
            const char* text = StringInGame::GetText(t);
            CFont* font = Font(t == kNameLine ? FONT_TITLE : (IsHeading(t) ? FONT_BUTTON : FONT_BODY));
            const uint32_t colour = t == kNameLine ? kTeal : (IsHeading(t) ? kGold : (t == kVersionText ? kTextSecondary : kText));
            const int height = Page(g, font, text, cx + 1, y - m_nScroll, bw - 24, CGraphics::HCENTER, 2, colour);
            // A line that wraps pushes the next one down.
            if (height > kLineHeight)
                y += height - kLineHeight + 2;
        }
        y += kLineHeight;
    }
    g->ResetClip();
    g->SetARGBColor(0xFFFFFFFF);
}
