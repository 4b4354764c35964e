/*
 * Runs the multiplayer entry page and the paged list of rooms behind it. Choosing local play on
 * the entry page replaces any old session with a new one, which the list then searches with. The
 * list copies the open rooms out of the session's host table whenever its background is drawn;
 * drawing, paging and GoNext all work on that copy. Joining or opening a room over the network
 * leads to the player list only if the start succeeded, and going back releases the session.
 */
#include "screens/menu/multiplayer/MPMenus.h"

#include "link/net/GameNetwork.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineSession.h"
#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>
#include <string>

GV_MENU_SCREEN(MENU_MP, CMPMenu);
GV_MENU_SCREEN(MENU_MP_GROUP_LIST, CMPGroupListMenu);

namespace {

constexpr int kTextEntryTitle = 1780;
constexpr int kTextLocalNetwork = 1272;
constexpr int kTextGroupListOnlineService = 1957;
constexpr int kTextLocalHint = 1958;
constexpr int kTextOnlineHint = 1959;
constexpr int kTextOnlineMatch = 1980;
constexpr int kTextOnlineMatchHint = 1981;
constexpr int kTextMatchServer = 1982;
constexpr int kTextMatchServerHint = 1983;
constexpr int kTextServiceClosed = 2080;
// Indexed by item number, like the label and hint arrays in DrawItems. A new item needs an entry
// in all three at the same position, and a case in GoNext.
const char* const kEntryArea[CMPMenu::ITEM_COUNT] = {"local", "online", "onlinematch", "server"};
constexpr int kTextGroupListHeading = 1778;
constexpr int kTextJoin = 1264;
constexpr int kTextOpen = 242;
constexpr int kTextGroupListLocal = 1784;
constexpr int kTextTicker = 1262;
constexpr int kTextTickerBluetooth = 1835;
constexpr int kTextGroupListTitle = 1782;
// Indexed by the row's place on the visible page; add m_nFirstRow to get its place in the whole
// list.
const char* const kRowArea[CMPGroupListMenu::kRowsPerPage] = {"row0", "row1", "row2", "row3"};

} // namespace

// ---- the entry ------------------------------------------------------------------------------

CMPMenu::CMPMenu(CMenuFactory* factory)
    : CMainMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
    m_nItemCount = ITEM_COUNT;
}

void CMPMenu::OnEnter()
{
    m_pMPManager = nullptr;
    m_nItemCount = ITEM_COUNT;
    m_nCurrentItem = -1;
    m_nFirstVisibleRow = 0;
    // Whatever match was joined by address is over once the player is back here.
    CMPIPAddrMenu::SetMatchByAddress(false);
    // The online service could not open: the page says so first, with its one button.
    m_bNotice = !OnlineSession().GetUnusablePack().empty();
    // The item count, the touch variant and the back button change together with the notice.
    // CloseNotice sets the same group back, so a new piece of notice state belongs in both places.
    m_nItemCount = m_bNotice ? 1 : ITEM_COUNT;
    m_nTouchVariant = m_bNotice ? VARIANT_NOTICE : VARIANT_ENTRY;
    m_bBackShown = !m_bNotice;
    if (m_bNotice)
        ResetFocus();
}

void CMPMenu::CloseNotice()
{
    // OnEnter decides on the notice from this stored value, so it is reset along with the page's
    // own state.
    OnlineSession().SetUnusablePack("");
    m_bNotice = false;
    m_nItemCount = ITEM_COUNT;
    m_bBackShown = true;
    m_nTouchVariant = VARIANT_ENTRY;
    m_nCurrentItem = -1;
    ResetFocus();
}

void CMPMenu::OnKeyBack()
{
    // With the notice up, back closes the notice and stays on the page. The base handler is not
    // reached in that case, so the sound is played here.
    if (m_bNotice) {
        PlaySound(SFX_BACK);
        CloseNotice();
        return;
    }
    CMenu::OnKeyBack();
}

void CMPMenu::GoNext()
{
    // The notice's button arrives here as well. It has to be handled before the switch, which
    // would read the item number as one of the page's entries.
    if (m_bNotice) {
        CloseNotice();
        return;
    }
    switch (m_nCurrentItem) {
    case ITEM_LOCAL:
        // A session left from an earlier visit is closed (its sockets, its shared frame rate)
        // before a fresh one starts looking for rooms.
        if (m_pGame) {
            m_pGame->ReleaseMultiPlayerManager();
            m_pGame->InitializeMultiPlayerManager();
        }
        m_pFactory->ChangeMenu(MENU_MP_GROUP_LIST, 0, 0);
        break;
    case ITEM_ONLINE:
        // The online screens take the frame; leaving them comes back to this page.
        if (m_pGame) {
            m_pGame->ReleaseMultiPlayerManager();
            m_pGame->EnterCorvaneLiveActive();
        }
        break;
    case ITEM_ONLINE_MATCH:
        // The hub sets the online service up and opens its login.
        if (m_pGame)
            m_pGame->ReleaseMultiPlayerManager();
        m_pFactory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0);
        break;
    case ITEM_MATCH_SERVER:
        // The address screen's GoNext looks at this mode to decide what to start, so it is set
        // before that screen opens.
        m_pFactory->SetFactoryMode(CMPIPAddrMenu::kClientMode);
        m_pFactory->ChangeMenu(MENU_MP_IP_ADDRESS, 0, 0);
        break;
    default:
        break;
    }
}

void CMPMenu::GoBack() { m_pFactory->ChangeMenu(MENU_MAIN, 0, 0); }

void CMPMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextEntryTitle); }

void CMPMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_bNotice) {
        // The pack's name where the text says %s.
        std::string notice = StringInGame::GetText(kTextServiceClosed);
        // The mark is found and replaced by hand, so a translation that lacks it is shown
        // unchanged.
        const size_t at = notice.find("%s");
        if (at != std::string::npos)
            notice.replace(at, 2, OnlineSession().GetUnusablePack());
        DrawQuestionPanel(g, notice.c_str());
        DrawItemButton(g, "ok", 0, MenuText::kOk, kTeal);
        return;
    }
    const int texts[ITEM_COUNT] = {kTextLocalNetwork, kTextGroupListOnlineService, kTextOnlineMatch, kTextMatchServer};
    const int hints[ITEM_COUNT] = {kTextLocalHint, kTextOnlineHint, kTextOnlineMatchHint, kTextMatchServerHint};
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const int area = FindArea(kEntryArea[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const bool lit = IsAreaHeld(area) || (m_nClickEffect >= 0 && m_nCurrentItem == i) || m_nCurrentItem == i ||
                         GetFocusArea() == area;
        Row(g, e->x, e->y, e->w, e->h, lit);
        if (lit) {
            g->SetARGBColor(kTeal);
            // The teal bar is inset by 6 pixels at the top and at the bottom: a row 60 high gets a
            // bar 48 high.
            g->FillRect(e->x + 1, e->y + 6, 3, e->h - 12);
            g->SetARGBColor(0xFFFFFFFF);
        }
        // The label sits a quarter of the way down and the hint starts just above the middle. For
        // a row 60 high at y 100 that gives 115 for the label and 126 for the hint.
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), StringInGame::GetText(texts[i]), e->x + 16, e->y + e->h / 4,
                 e->w - 32, false, kText);
        Page(g, Font(FONT_BODY), StringInGame::GetText(hints[i]), e->x + 16, e->y + e->h / 2 - 4, e->w - 32,
             CGraphics::LEFT, 2, kTextSecondary);
    }
}

// ---- the room list --------------------------------------------------------------------------

char CMPGroupListMenu::s_szDirectAddress[256] = {};

CMPGroupListMenu::CMPGroupListMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
    m_nItemCount = 5;
}

void CMPGroupListMenu::SetDirectAddress(const char* address)
{
    // A null address is stored as an empty string, which GoNext takes as no address given.
    // Anything over 255 characters is cut, and the buffer stays terminated.
    std::snprintf(s_szDirectAddress, sizeof s_szDirectAddress, "%s", address ? address : "");
}

void CMPGroupListMenu::OnEnter()
{
    // Back here from a session that ended, the search for rooms starts afresh.
    if (!m_pMPManager && m_pGame && !m_pGame->GetMultiPlayerManager()) {
        m_pGame->InitializeMultiPlayerManager();
        m_pMPManager = m_pGame->GetMultiPlayerManager();
    }
    m_bBluetooth = NetworkMode() == NETWORK_BLUETOOTH;
    if (m_pMPManager)
        if (CAIManager* ai = m_pMPManager->GetAIManager())
            ai->SetPaused(0, 0);
    m_nCurrentItem = -1;
    m_nItemCount = 5;
    m_bNextShown = false;
    m_bBackShown = true;
    // The bottom strip scrolls the screen's own hint instead of the news.
    m_bTickerShown = false;
    m_nTicker = 0;
    m_nFirstRow = 0;
    m_nPage = 0;
    m_nPageCount = 0;
    m_nRoomCount = 0;
    for (RoomRow& r : m_Rows)
        r = RoomRow{-1, {}, 0};
}

// Called from DrawBG, so the rows are rebuilt on each draw of the background and a press acts on
// the list as last drawn.
void CMPGroupListMenu::DrawDiscoverParentsList()
{
    if (!m_pMPManager)
        return;
    // Starting from blank rows makes a room that has left the host table disappear from the list
    // too. A hostIndex of -1 marks an unused row.
    for (RoomRow& r : m_Rows)
        r = RoomRow{-1, {}, 0};
    int n = 0;
    // Here i walks the host table and n the visible list, and they drift apart once a host is
    // skipped. If host 0 has started and host 1 is open, row 0 holds hostIndex 1. The bound on n
    // keeps the copy within m_Rows.
    for (int i = 0; i < CGameNetwork::kHostTableSize && n < kRows; ++i) {
        const _Network_Discover_ParentInfo* info = m_pMPManager->GetHostInfo(i);
        // A room is listed while it has at most one player and its match has not started.
        if (!info || info->playerCount > 1 || info->started)
            continue;
        RoomRow& r = m_Rows[n++];
        r.hostIndex = i;
        // The name came from the network: copied within its field and always terminated.
        std::size_t len = strnlen(info->name, sizeof info->name);
        // Keeps one byte free for the terminator, also when the name fills its whole network field
        // without a zero.
        if (len >= sizeof r.name)
            len = sizeof r.name - 1;
        std::memcpy(r.name, info->name, len);
        r.name[len] = '\0';
        r.playerCount = info->playerCount;
    }
    // Logged only when the count changes, since this runs again with each draw.
    if (n != m_nRoomCount)
        GV_LOG_INFO("[CMPGroupListMenu] %d open room(s)", n);
    m_nRoomCount = n;
    UpdatePages();
}

void CMPGroupListMenu::UpdatePages()
{
    // On the local network the open-a-room row follows the list, so it counts as one more row.
    const int k = m_bBluetooth ? 0 : 1;
    // With four rows a page, six rooms on the local network and first row 4, the page is (4 + 1) /
    // 4 + 1 = 2 and the count is (6 + 1 - 1) / 4 + 1 = 2. With Bluetooth and no rooms, (0 - 1) / 4
    // truncates to 0, so the count is still one page.
    m_nPage = (m_nFirstRow + k) / kRowsPerPage + 1;
    m_nPageCount = (m_nRoomCount + k - 1) / kRowsPerPage + 1;
}

void CMPGroupListMenu::OnItemPageUp()
{
    // Page up moves towards the end of the list, in whole pages. With four rows a page and six
    // rooms the first row goes from 0 to 4; a second call leaves it there because 8 is not below
    // 6.
    if (m_nFirstRow + kRowsPerPage < m_nRoomCount)
        m_nFirstRow += kRowsPerPage;
    UpdatePages();
}

void CMPGroupListMenu::OnItemPageDown()
{
    // Page down moves towards the start and stops at 0, so the first row cannot become negative.
    m_nFirstRow = m_nFirstRow >= kRowsPerPage ? m_nFirstRow - kRowsPerPage : 0;
    UpdatePages();
}

// Classifies a row of the visible page for focus, drawing and GoNext alike. On the local network
// with two rooms and first row 0, rows 0 and 1 are rooms, row 2 opens a room and row 3 is empty.
// With Bluetooth the answer is ROW_ROOM even when nothing was found.
CMPGroupListMenu::RowKind CMPGroupListMenu::GetRowKind(int i) const
{
    const int row = m_nFirstRow + i;
    if (row < m_nRoomCount || m_bBluetooth)
        return ROW_ROOM;
    return row == m_nRoomCount ? ROW_OPEN : ROW_EMPTY;
}

bool CMPGroupListMenu::IsAreaFocusable(int area) const
{
    // DrawItems leaves empty rows out, so focus must not land on them either.
    for (int i = 0; i < kRowsPerPage; ++i)
        if (area == FindArea(kRowArea[i]) && GetRowKind(i) == ROW_EMPTY)
            return false;
    return CMenu::IsAreaFocusable(area);
}

void CMPGroupListMenu::GoNext()
{
    const int b = m_nCurrentItem;
    m_nPressedButton = BUTTON_NONE;
    if (!m_pMPManager)
        return;
    // Begins as a failure, so a branch that starts nothing, such as the direct item without an
    // address, keeps the player on the list.
    uint32_t result = CGameNetwork::kFail;
    // b counts from the top of the page, so it is compared with the rooms left from the first row
    // on. With six rooms and first row 4, b of 0 and 1 joins rooms 4 and 5, while b of 2 goes on
    // to the next branch.
    if (b >= 0 && b < m_nRoomCount - m_nFirstRow && m_nFirstRow + b >= 0) {
        if (!m_bBluetooth) {
            GV_LOG_INFO("[CMPGroupListMenu] joining room %s", m_Rows[m_nFirstRow + b].name);
            // The connection wants the place in the host table, not the place in the list.
            result = m_pMPManager->StartConnect(m_Rows[m_nFirstRow + b].hostIndex);
        } else {
            // There is no Bluetooth service here: the link reports the loss, which ends on the
            // error screen.
            m_pMPManager->StartBluetooth(false);
            m_pFactory->ChangeMenu(MENU_MP_PLAYER_LIST, 0, 0);
            return;
        }
    } else if (b >= 0 && b < kRowsPerPage) {
        // Only the open-a-room row may start hosting. A press on any other row that holds no room
        // just drops the selection.
        if (m_bBluetooth || GetRowKind(b) != ROW_OPEN) {
            m_nCurrentItem = -1;
            return;
        }
        GV_LOG_INFO("[CMPGroupListMenu] opening a room");
        result = m_pMPManager->StartHost();
    } else if (b == kDirectItem) {
        if (s_szDirectAddress[0])
            result = m_pMPManager->StartConnect(s_szDirectAddress, kDirectPort);
    } else {
        m_nPressedButton = BUTTON_NONE;
        return;
    }
    // A start that failed leaves the player on the list.
    if (result == 0)
        m_pFactory->ChangeMenu(MENU_MP_PLAYER_LIST, 0, 0);
    else
        GV_LOG_INFO("[CMPGroupListMenu] the connection did not start (0x%08x)", unsigned(result));
}

void CMPGroupListMenu::GoBack()
{
    // Back to the multiplayer page the list was opened from; the search for rooms ends here.
    m_pMPManager = nullptr;
    // The screen's own pointer is already cleared at this point, so it does not outlive the
    // session being released.
    if (m_pGame)
        m_pGame->ReleaseMultiPlayerManager();
    m_pFactory->ChangeMenu(MENU_MP, CMPMenu::ITEM_LOCAL, 0);
}

void CMPGroupListMenu::DrawBG(CGraphics* g)
{
    DrawDiscoverParentsList();
    CMenu::DrawBG(g);
}

void CMPGroupListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextGroupListTitle); }

void CMPGroupListMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (const MenuLayoutEntry* h = GetLayout("heading")) {
        Text(g, Font(FONT_LABEL), kTextGroupListHeading, h->x + 4, h->y + h->h / 2, CGraphics::LEFT | CGraphics::VCENTER, kText);
        char page[32];
        // Both numbers are 0 from OnEnter until UpdatePages has run, hence the lower limit of 1 on
        // each.
        std::snprintf(page, sizeof page, "%d/%d", m_nPage < 1 ? 1 : m_nPage, m_nPageCount < 1 ? 1 : m_nPageCount);
        Text(g, Font(FONT_SMALL), page, h->x + h->w, h->y + h->h / 2, CGraphics::RIGHT | CGraphics::VCENTER,
             kTextSecondary);
    }
    Text(g, Font(FONT_SMALL), kTextGroupListLocal, kScreenW - kMargin, kTitleBarH / 2, CGraphics::RIGHT | CGraphics::VCENTER,
         kTextSecondary);

    for (int i = 0; i < kRowsPerPage; ++i) {
        const int area = FindArea(kRowArea[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const int row = m_nFirstRow + i;
        const bool room = row < m_nRoomCount;
        if (GetRowKind(i) == ROW_EMPTY)
            continue;
        // The area is checked against 0 and 32 before the shift, because shifting a 32-bit value
        // by a negative or larger amount is undefined.
        const bool pressed = (area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area)))
                             || (m_nClickEffect >= 0 && m_nCurrentItem == i);
        Row(g, e->x, e->y, e->w, e->h, pressed || m_nCurrentItem == i);
        // The button on the row's right: join a room, or open one (wide enough for the longest
        // label in the button's font, "Ouvrir un salon").
        const int bw = 160, bx = e->x + e->w - bw - 4;
        // With Bluetooth each row drawn offers to join, room or not, in line with GetRowKind.
        const bool join = room || m_bBluetooth;
        AccentButton(g, bx, e->y + 4, bw, e->h - 8, join ? kTeal : kGreen, pressed);
        // The button is too low for two lines: a long label takes a smaller bold font.
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_SMALL),
                 StringInGame::GetText(join ? kTextJoin : kTextOpen), bx + bw / 2, e->y + e->h / 2, bw - 8, true, kText, 1);
        if (room) {
            // Three rising bars (a room on the network), then the room's name.
            g->SetARGBColor(kGold);
            // The bars are 5, 10 and 15 high and 7 apart. Each top rises by as much as the height
            // grows, so all three stand on the same line, 7 below the row's middle.
            for (int k = 0; k < 3; ++k)
                g->FillRect(e->x + 12 + 7 * k, e->y + e->h / 2 + 7 - 5 * (k + 1), 5, 5 * (k + 1));
            Text(g, Font(FONT_BODY), m_Rows[row].name, e->x + 40, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
                 kText);
        } else if (!m_bBluetooth) {
            // The open-a-room row: a plus on a green badge.
            FillRounded(g, e->x + 10, e->y + e->h / 2 - 11, 22, 22, 6, kGreen);
            g->SetARGBColor(kText);
            g->FillRect(e->x + 15, e->y + e->h / 2 - 1, 12, 3);
            g->FillRect(e->x + 20, e->y + e->h / 2 - 6, 3, 12);
        }
    }
    g->SetARGBColor(0xFFFFFFFF);

    // The page arrows, only where a page lies that way.
    const bool before = m_nFirstRow > 0;
    const bool after = m_nPage < m_nPageCount;
    if (const MenuLayoutEntry* e = GetAreaLayout(FindArea("pageprev"))) {
        Row(g, e->x, e->y, e->w, e->h, false);
        g->SetARGBColor(before ? kGold : kTextDisabled);
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        g->FillTriangle(cx, cy - 10, cx - 12, cy + 8, cx + 12, cy + 8);
    }
    if (const MenuLayoutEntry* e = GetAreaLayout(FindArea("pagenext"))) {
        Row(g, e->x, e->y, e->w, e->h, false);
        g->SetARGBColor(after ? kGold : kTextDisabled);
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        g->FillTriangle(cx, cy + 10, cx - 12, cy - 8, cx + 12, cy - 8);
    }
    g->SetARGBColor(0xFFFFFFFF);

    // The hint scrolls along the bottom strip from right to left.
    if (const MenuLayoutEntry* t = GetLayout("ticker")) {
        const char* text = StringInGame::GetText(m_bBluetooth ? kTextTickerBluetooth : kTextTicker);
        CFont* font = Font(FONT_SMALL);
        g->SetARGBColor(kTitleBar);
        g->FillRect(t->x, t->y, t->w, t->h);
        // The text begins past the strip's right edge and slides out on the left, so it needs
        // clipping to the strip. The clip is widened to the full screen afterwards, or later
        // drawing would be cut to the strip as well.
        g->SetClip(t->x, t->y, t->w, t->h);
        int width = 0;
        if (font && text) {
            font->UpdateStringSize(text, false);
            width = font->GetStringWidth();
        }
        Text(g, font, text, t->x + t->w - m_nTicker, t->y + t->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
             kTextSecondary);
        g->SetClip(0, 0, kScreenW, kScreenH);
        // The hint advances by one step per draw, so its speed follows the frame rate.
        m_nTicker += kTickerStep;
        // Starts over once the whole text has gone past the left edge. For a strip 480 wide and a
        // text of 300, that is when the offset exceeds 780.
        if (m_nTicker > width + t->w)
            m_nTicker = 0;
    }
    g->SetARGBColor(0xFFFFFFFF);
}
