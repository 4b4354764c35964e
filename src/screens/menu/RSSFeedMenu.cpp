/*
 * Shows one news item at a time in a box whose text follows the finger. OnEnter picks the start
 * item and remembers the screen to go back to, Step changes the item, and Scroll moves m_nScroll,
 * which DrawItems adds to the top of the text. TextHeight measures the same blocks that DrawItems
 * paints, so fonts, widths and gaps have to be changed in both. The feed can change while the
 * screen is open, so the item is looked up again at each use.
 */
#include "screens/menu/RSSFeedMenu.h"

#include "link/service/RSSUtility.h"
#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/Touchpad.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_RSS_FEED, CRSSFeedMenu);

namespace {

constexpr int kFeedTitleText = 1456;
// Padding inside the box, and the gaps after the title and the date.
constexpr int kPad = 10, kFeedGap = 3, kAfterTitle = 8, kAfterDate = 8;
// x, y, width and height of the box, used when the layout has no "feed" entry.
constexpr int kFeedBox[4] = {40, 44, 400, 200};

// Gives null without a feed, without a channel or for an index outside the list. The pointer goes
// into the feed's own list, so callers fetch it anew instead of keeping it.
const item* ItemAt(const CRSSUtility* news, int i)
{
    if (!news || news->m_rss.channels.empty())
        return nullptr;
    const auto& items = news->m_rss.channels[0].items;
    return i >= 0 && i < int(items.size()) ? &items[std::size_t(i)] : nullptr;
}

} // namespace

int CRSSFeedMenu::Count() const
{
    const CRSSUtility* news = NewsFeed();
    return news ? news->GetCount() : 0;
}

CRSSFeedMenu::CRSSFeedMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nReturnId(MENU_MAIN)
{
    m_bNextShown = false;
    m_bBackShown = true;
}

void CRSSFeedMenu::OnEnter()
{
    m_nCount = Count();
    m_nReturnId = m_pFactory->GetPreMenuID();
    // The ticker's item is taken if the feed still has it; otherwise the first one is shown.
    m_nCurrentFeed = m_nCurRssFeed >= 0 && m_nCurRssFeed < m_nCount ? m_nCurRssFeed : 0;
    m_nScroll = 0;
}

void CRSSFeedMenu::Step(int delta)
{
    // The feed may have been fetched again meanwhile.
    m_nCount = Count();
    if (m_nCount <= 0) {
        m_nCurrentFeed = 0;
        return;
    }
    // Adding the count before the second remainder keeps a step back from going negative: from
    // item 0 of 5, -1 becomes 4.
    m_nCurrentFeed = ((m_nCurrentFeed + delta) % m_nCount + m_nCount) % m_nCount;
    // A new item starts at its top, whatever the scroll of the last one was.
    m_nScroll = 0;
}

void CRSSFeedMenu::OnItemMoveLeft() { Step(-1); }
void CRSSFeedMenu::OnItemMoveRight() { Step(1); }

void CRSSFeedMenu::GoBack() { m_pFactory->ChangeMenu(m_nReturnId, 0, 0); }

// An empty block adds neither its height nor the gap after it, just as in DrawItems.
int CRSSFeedMenu::TextHeight() const
{
    using namespace MenuStyle;
    const item* it = ItemAt(NewsFeed(), m_nCurrentFeed);
    const MenuLayoutEntry* box = GetLayout("feed");
    const int w = (box ? box->w : kFeedBox[2]) - 2 * kPad;
    if (!it)
        return 0;
    int h = 0;
    if (!it->title.empty())
        h += PageHeight(Font(FONT_BUTTON), it->title.c_str(), w, kFeedGap) + kAfterTitle;
    if (!it->pubDate.empty())
        h += PageHeight(Font(FONT_SMALL), it->pubDate.c_str(), w, kFeedGap) + kAfterDate;
    if (!it->description.empty())
        h += PageHeight(Font(FONT_BODY), it->description.c_str(), w, kFeedGap);
    return h;
}

void CRSSFeedMenu::Scroll(int pixels)
{
    const MenuLayoutEntry* box = GetLayout("feed");
    const int h = box ? box->h : kFeedBox[3];
    m_nScroll += pixels;
    // The text's end may rise to three quarters of the box, no further.
    const int lowest = -(TextHeight() - (h * 3) / 4);
    // The lower limit is applied first because it is positive for short text; the test for 0 then
    // pins such text to the top. In a box 200 high, 400 pixels of text can scroll to -(400 - 150)
    // = -250, while 100 pixels give 50, which ends as 0.
    if (m_nScroll < lowest)
        m_nScroll = lowest;
    if (m_nScroll > 0)
        m_nScroll = 0;
}

void CRSSFeedMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad || !touchpad->IsMoving())
        return;
    const MenuLayoutEntry* box = GetLayout("feed");
    const int bx = box ? box->x : kFeedBox[0], by = box ? box->y : kFeedBox[1];
    const int bw = box ? box->w : kFeedBox[2], bh = box ? box->h : kFeedBox[3];
    const _TouchPoint p = touchpad->GetPosition();
    const _TouchPoint last = touchpad->GetLastPosition();
    if (p.x >= bx && p.x < bx + bw && p.y >= by && p.y < by + bh)
        Scroll(p.y - last.y);
}

void CRSSFeedMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kFeedTitleText); }

void CRSSFeedMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("feed");
    const int bx = box ? box->x : kFeedBox[0], by = box ? box->y : kFeedBox[1];
    const int bw = box ? box->w : kFeedBox[2], bh = box ? box->h : kFeedBox[3];
    Panel(g, bx, by, bw, bh);
    // The feed may have shrunk since the last step, so an index past its end falls back to the
    // first item.
    if (m_nCurrentFeed >= Count())
        m_nCurrentFeed = 0;
    if (const item* it = ItemAt(NewsFeed(), m_nCurrentFeed)) {
        const int w = bw - 2 * kPad;
        // The clip lies 2 pixels inside the panel, so scrolled text does not run over its border.
        // It has to be reset before the arrows and the counter, which are drawn without it.
        g->SetClip(bx + 2, by + 2, bw - 4, bh - 4);
        int y = by + kPad + m_nScroll;
        if (!it->title.empty())
            y += Page(g, Font(FONT_BUTTON), it->title.c_str(), bx + kPad, y, w, CGraphics::LEFT, kFeedGap, kGold) + kAfterTitle;
        if (!it->pubDate.empty())
            y += Page(g, Font(FONT_SMALL), it->pubDate.c_str(), bx + kPad, y, w, CGraphics::LEFT, kFeedGap, kTextSecondary)
                 + kAfterDate;
        if (!it->description.empty())
            Page(g, Font(FONT_BODY), it->description.c_str(), bx + kPad, y, w, CGraphics::LEFT, kFeedGap, kText);
        g->ResetClip();
    }
    // The arrows and the counter.
    DrawStepButton(g, "previous", true);
    DrawStepButton(g, "following", false);
    char counter[24];
    // Without items the counter reads 1/1.
    std::snprintf(counter, sizeof counter, "%d/%d", m_nCurrentFeed + 1, m_nCount > 0 ? m_nCount : 1);
    if (const MenuLayoutEntry* c = GetLayout("counter"))
        Text(g, Font(FONT_BUTTON), counter, c->x + c->w / 2, c->y + c->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             kText);
    g->SetARGBColor(0xFFFFFFFF);
}
