/*
 * Runs the four player-list screens of the manager career: releasing, buying, pending purchases
 * and transfer results. Each OnEnter fills m_aPlayers and sets the button flags, then calls
 * EnterList, which resets cursor, dialogs and money and shows the first player. The selected
 * player is the window's first row plus the cursor row, and code that changes either one follows
 * with BuildPlayer so that the preview matches. GoNext on the release and buy screens lets
 * NextInDialog consume an open dialog first, and otherwise checks the rules and asks for
 * confirmation. After a completed deal the money, list, scroll position and preview are refreshed
 * in that order.
 */
#include "screens/menu/MLTransferMenus.h"

#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/Tournament.h"
#include "engine/FMath.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/team/Team.h"
#include "screens/menu/MainMenu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_ML_RELEASE, CMasterLeagueReleaseMenu);
GV_MENU_SCREEN(MENU_ML_TEAM_VALUE, CMasterLeagueTeamValueMenu);
GV_MENU_SCREEN(MENU_ML_TRANSFER_INFO, CMasterLeagueTransferInfoMenu);
GV_MENU_SCREEN(MENU_ML_TRANS_RESULT, CMasterLeagueTransResultMenu);

using namespace MenuStyle;

namespace {

constexpr int kReleaseTitle = 1859, kBuyTitle = 1446, kPendingTitle = 1389;
constexpr int kBudgetText = 1825, kUsedText = 1826, kLeftText = 1827;
constexpr int kReleaseHeading = 1830, kReleaseQuestionText = 1384;
constexpr int kListHeader = 1850;
constexpr int kInfoHeading = 1141, kPendingMessage = 1142, kSuccessText = 1143, kFailureText = 1144;
constexpr int kCostText = 1145, kMLTransferEmptyText = 1146, kMoneyHeading = 1147, kNoSubText = 1150;
// The short lists' rows: a header, then a row every 20 pixels.
constexpr int kShortRowH = 20, kShortHeaderH = 22;

// The player's own main position: the lowest of his detail-position flags.
int MainPosition(uint16_t bits)
{
    // Scans from bit 0 upwards: flags 0x14 have bits 2 and 4 set, so 4 is returned. No flags give
    // 0.
    for (int b = 0; b < 16; ++b)
        if (bits >> b & 1)
            return 1 << b;
    return 0;
}

// A small gold coin beside a price.
void Coin(CGraphics* g, int x, int y)
{
    // Two nested discs make the rim and the face, and the small bar is the mark on it.
    FillRounded(g, x, y, 9, 9, 4, 0xFFB8921E);
    FillRounded(g, x + 1, y + 1, 7, 7, 3, kGold);
    g->SetARGBColor(0xFFB8921E);
    g->FillRect(x + 4, y + 2, 1, 5);
}

// The number ends at x, so amounts of different length line up on the right. A negative amount
// turns red whatever colour was asked for.
void MoneyText(CGraphics* g, CFont* font, int value, int x, int y, uint32_t colour)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    Text(g, font, buf, x, y, CGraphics::RIGHT | CGraphics::TOP, value < 0 ? 0xFFFF8A7E : colour);
}

} // namespace

// ---- the base ------------------------------------------------------------------------------------

int CMLTransferBaseMenu::MessageText(int kind)
{
    // A kind without a text, MSG_NONE among them, gives -1. DrawDialog asks for a text only while
    // a message is shown, after ShowMessage has stored its kind.
    switch (kind) {
    case MSG_MONEY: return 1385;
    case MSG_MIN_SQUAD: return 1386;
    case MSG_SQUAD_FULL: return 1387;
    case MSG_PENDING: return kPendingMessage;
    case MSG_NO_SUB: return kNoSubText;
    default: return -1;
    }
}

CMLTransferBaseMenu::CMLTransferBaseMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nInfoPage(1)
    , m_nFirstRow(0)
    , m_nSelRow(0)
    , m_nTeamId(0)
    , m_bConfirmShown(false)
    , m_nFrameCount(0)
    , m_bMessageShown(false)
    , m_nMessageKind(MSG_NONE)
    , m_nNameScroll(0)
    , m_nBudget(0)
    , m_nUsedMoney(0)
    , m_nLeftMoney(0)
    , m_bDragging(false)
    , m_bDragMoved(false)
    , m_nDragY(0)
    , m_Shown{}
{
    // Built in the body, once the base constructor has set m_pGame.
    m_pPanel = std::make_unique<CPlayerPreviewPanel>(m_pGame);
}

// Defined here, where CPlayerPreviewPanel is a complete type, as the owning smart pointer needs in
// order to delete it.
CMLTransferBaseMenu::~CMLTransferBaseMenu() = default;

int CMLTransferBaseMenu::Load()
{
    // Without the model the panel still shows everything else.
    m_pPanel->LoadModel();
    // Reports success whatever LoadModel did.
    return 1;
}

CMasterLeague* CMLTransferBaseMenu::League() const { return CTournament::GetMasterLeague(); }

// Takes a copy of the three amounts for drawing and for the price checks. It has to be called
// again after every deal, or the next check would use old money. Without a career all three are 0.
void CMLTransferBaseMenu::ReadMoney()
{
    CMasterLeague* ml = League();
    m_nBudget = ml ? ml->GetMoney() : 0;
    m_nUsedMoney = ml ? ml->GetUsedMoney() : 0;
    m_nLeftMoney = ml ? ml->GetLeftMoney() : 0;
}

// Has to come last in a screen's OnEnter: the panel takes m_nTeamId, and BuildPlayer reads the
// list that was just filled.
void CMLTransferBaseMenu::EnterList()
{
    m_bConfirmShown = false;
    m_bMessageShown = false;
    m_nMessageKind = MSG_NONE;
    m_nInfoPage = 1;
    m_nFirstRow = 0;
    m_nSelRow = 0;
    m_nNameScroll = 0;
    m_nFrameCount = 0;
    m_bDragging = m_bDragMoved = false;
    m_nTouchVariant = VARIANT_LIST;
    // No dialog item is chosen while the list is shown. The item count of 2 is for the two answers
    // of the question, 0 for yes and 1 for no.
    m_nCurrentItem = -1;
    m_nItemCount = 2;
    m_nPressedButton = BUTTON_NONE;
    m_nFocusArea = -1;
    m_nNextButtonKind = 1;
    ReadMoney();
    m_pPanel->Enter(m_nTeamId, 0);
    BuildPlayer();
}

void CMLTransferBaseMenu::OnExit()
{
    // The list itself is kept; the next OnEnter empties and refills it.
    m_pPanel->Exit();
    m_bDragging = false;
}

// Gives an index into m_aPlayers, or -1 for an empty list, which callers test before indexing.
// First row 5 and cursor row 2 give 7.
int CMLTransferBaseMenu::GetSelectedIndex() const
{
    const int n = int(m_aPlayers.size());
    if (n == 0)
        return -1;
    // A negative cursor row stands for the last row of the window. The clamp then keeps the index
    // inside a list that is shorter than the window.
    const int sel = m_nSelRow < 0 ? kRows - 1 : m_nSelRow;
    return std::clamp(m_nFirstRow + sel, 0, n - 1);
}

// Call this after any change of cursor, scroll or list, or the preview and chart keep showing the
// previous player.
void CMLTransferBaseMenu::BuildPlayer()
{
    const int i = GetSelectedIndex();
    if (i < 0) {
        m_pPanel->SetPlayer(nullptr, false);
        return;
    }
    const CPlayerInfo& p = m_aPlayers[size_t(i)];
    // Wiped first, so a field the load leaves alone holds zero and not a value of the player shown
    // before. The panel is handed the address of this member, which outlives the call.
    std::memset(static_cast<void*>(&m_Shown), 0, sizeof m_Shown);
    CDataBase::LoadPlayerDataBase(p.GetPlayerId(), &m_Shown);
    // The profile names the club the player is with now.
    if (CTournament* t = CTournament::GetTournament()) {
        const int club = t->GetPlayerCurTeamID(p.GetPlayerId());
        // A club outside the database range would not survive the narrowing to uint8_t, so the
        // club from the player's record is kept then.
        if (club >= 0 && club < kDBTeamCount)
            m_Shown.teamId = uint8_t(club);
    }
    // His own position decides the kit, whatever his place in a team.
    m_pPanel->SetPlayer(&m_Shown, (p.GetPositionBits() & 1) != 0);
}

// Brings scroll and cursor back into range after a player has left the list; BuildPlayer must
// follow.
void CMLTransferBaseMenu::CorrectScroll()
{
    const int n = int(m_aPlayers.size());
    // A short list does not scroll, so only the cursor is limited.
    if (ShortList()) {
        m_nFirstRow = 0;
        m_nSelRow = std::clamp(m_nSelRow, 0, std::max(0, n - 1));
        return;
    }
    const int sel = m_nSelRow < 0 ? kRows - 1 : m_nSelRow;
    // Moves the window up with the shrinking list so that its bottom row does not go empty. With a
    // window of 10 rows, first row 10 and 19 players left, the first row becomes 9 and the window
    // ends on the last player, index 18.
    if (m_nFirstRow > 0 && (m_nFirstRow + sel >= n || m_nFirstRow >= n - kRows))
        --m_nFirstRow;
    m_nFirstRow = std::clamp(m_nFirstRow, 0, std::max(0, n - kRows));
    // Needed when fewer players remain than the window has rows: the cursor drops to the last
    // player, or to 0 in an empty list.
    if (m_nFirstRow + sel >= n)
        m_nSelRow = std::max(0, n - 1 - m_nFirstRow);
}

// Opens a dialog with a single button, item 0. It stays up until NextInDialog closes it.
void CMLTransferBaseMenu::ShowMessage(int kind)
{
    m_bMessageShown = true;
    m_nMessageKind = kind;
    m_nTouchVariant = VARIANT_MESSAGE;
    m_nCurrentItem = 0;
    ResetFocus();
    GV_LOG_INFO("[CMLTransferBaseMenu] refused: %s", StringInGame::GetText(MessageText(kind)));
}

void CMLTransferBaseMenu::ShowConfirm()
{
    m_bConfirmShown = true;
    m_nTouchVariant = VARIANT_QUESTION;
    // "No" is where the cursor starts: a stray confirm changes nothing.
    m_nCurrentItem = 1;
    ResetFocus();
}

// Clears the question and the message together and resets the chosen item, so an answer has to be
// read before this is called.
void CMLTransferBaseMenu::CloseDialog()
{
    m_bConfirmShown = false;
    m_bMessageShown = false;
    m_nMessageKind = MSG_NONE;
    m_nTouchVariant = VARIANT_LIST;
    m_nCurrentItem = -1;
    ResetFocus();
}

// First step of GoNext on the screens with dialogs. DIALOG_NONE means the press belongs to the
// list, DIALOG_CLOSED that the dialog used it up, and DIALOG_YES that the deal should go ahead.
int CMLTransferBaseMenu::NextInDialog()
{
    if (!m_bMessageShown && !m_bConfirmShown)
        return DIALOG_NONE;
    // Taken before CloseDialog, which sets m_nCurrentItem to -1 and would lose the answer. Item 0
    // of a question is yes; closing a message never counts as one.
    const bool yes = m_bConfirmShown && !m_bMessageShown && m_nCurrentItem == 0;
    CloseDialog();
    return yes ? DIALOG_YES : DIALOG_CLOSED;
}

// True means the back press was used here and the screen must not be left. A message swallows it
// and stays open, while a question closes as if answered with no.
bool CMLTransferBaseMenu::BackInDialog()
{
    if (m_bMessageShown)
        return true;
    if (!m_bConfirmShown)
        return false;
    CloseDialog();
    return true;
}

// The buffer must hold kDBNameLength + 1 bytes. The name is copied at its full field length, so
// the zero that ends it comes from the memset.
void CMLTransferBaseMenu::ListName(const CPlayerInfo& p, char* out) const
{
    std::memset(out, 0, kDBNameLength + 1);
    std::memcpy(out, p.name, kDBNameLength);
}

int CMLTransferBaseMenu::DialogText() const { return kReleaseQuestionText; }

// ---- moves -----------------------------------------------------------------------------------------

void CMLTransferBaseMenu::OnItemMoveDown()
{
    // While a dialog is open the base class moves between its answers and the list stays still.
    if (m_bConfirmShown || m_bMessageShown) {
        CMenu::OnItemMoveDown();
        return;
    }
    const int n = int(m_aPlayers.size());
    if (ShortList()) {
        if (n == 0)
            return;
        m_nSelRow = std::min(m_nSelRow + 1, n - 1);
    } else {
        // Signed bounds: a list shorter than the window never scrolls.
        m_nSelRow = (m_nSelRow < 0 ? kRows - 1 : m_nSelRow) + 1;
        // At the bottom edge the cursor stays and the window scrolls instead. With 10 rows and 25
        // players, first row 4 and cursor row 9 become first row 5 and row 9, so the selection
        // goes from 13 to 14; scrolling ends at first row 15.
        if (m_nSelRow >= kRows) {
            m_nSelRow = kRows - 1;
            if (m_nFirstRow < n - kRows)
                ++m_nFirstRow;
        }
        // In a list shorter than the window the cursor stops at the last player instead of running
        // into empty rows.
        m_nSelRow = std::min(m_nSelRow, std::max(0, n - 1 - m_nFirstRow));
    }
    // Another player may be selected now, so his name and the panel's texts start scrolling from
    // the beginning.
    m_nNameScroll = 0;
    m_pPanel->ResetScrolls();
    BuildPlayer();
}

void CMLTransferBaseMenu::OnItemMoveUp()
{
    if (m_bConfirmShown || m_bMessageShown) {
        CMenu::OnItemMoveUp();
        return;
    }
    if (ShortList()) {
        if (m_aPlayers.empty())
            return;
        m_nSelRow = std::max(m_nSelRow - 1, 0);
    } else {
        // A negative row is first turned into the last window row, so the step up starts from
        // where the cursor is seen. At the top edge the window scrolls back until its first row is
        // 0.
        m_nSelRow = (m_nSelRow < 0 ? kRows - 1 : m_nSelRow) - 1;
        if (m_nSelRow < 0) {
            m_nSelRow = 0;
            if (m_nFirstRow > 0)
                --m_nFirstRow;
        }
    }
    m_nNameScroll = 0;
    m_pPanel->ResetScrolls();
    BuildPlayer();
}

void CMLTransferBaseMenu::OnItemMoveLeft()
{
    if (m_bConfirmShown || m_bMessageShown)
        return;
    // Adding 2 steps one page back without going below zero: page 0 becomes 2, page 1 becomes 0.
    m_nInfoPage = (m_nInfoPage + 2) % 3;
    m_pPanel->ResetScrolls();
}

void CMLTransferBaseMenu::OnItemMoveRight()
{
    if (m_bConfirmShown || m_bMessageShown)
        return;
    // Wraps from page 2 to page 0.
    m_nInfoPage = (m_nInfoPage + 1) % 3;
    m_pPanel->ResetScrolls();
}

// ---- input -----------------------------------------------------------------------------------------

void CMLTransferBaseMenu::OnKeyBack() { PressButton(BUTTON_BACK); }

void CMLTransferBaseMenu::UpdateKeypad()
{
    // The base key handling serves the dialogs; the list has its own, which is told whether the
    // back button is in use.
    if (m_bConfirmShown || m_bMessageShown) {
        CMenu::UpdateKeypad();
        return;
    }
    UpdateListKeypad(m_bBackShown);
}

// Returns a row of the window, not an index into the list, or -1 for a touch outside the list, on
// the header or on an empty row.
int CMLTransferBaseMenu::RowAt(int px, int py) const
{
    const MenuLayoutEntry* list = GetLayout("list");
    if (!list || !list->Contains(px, py))
        return -1;
    const int n = int(m_aPlayers.size());
    if (ShortList()) {
        // A touch 65 pixels below the top of the box gives (65 - 22) / 20 = 2, the third row.
        const int row = (py - list->y - kShortHeaderH) / kShortRowH;
        // The header needs its own test, because integer division rounds towards zero: a touch 10
        // pixels down gives -12 / 20 = 0 and would pass as the first row.
        return py >= list->y + kShortHeaderH && row >= 0 && row < n ? row : -1;
    }
    const int row = (py - list->y - 2) / kRowH;
    return row >= 0 && row < kRows && m_nFirstRow + row < n ? row : -1;
}

// A gesture starts on a filled row and ends either as a drag, which moves the cursor step by step,
// or as a tap, which selects a row on release.
void CMLTransferBaseMenu::UpdateTouchpad()
{
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (touchpad && !m_bConfirmShown && !m_bMessageShown) {
        const _TouchPoint p = touchpad->GetPosition();
        // Only a press that begins on a player starts a gesture, so a finger sliding in from a
        // button does not move the list.
        if (touchpad->IsClicked() && RowAt(p.x, p.y) >= 0) {
            m_bDragging = true;
            m_bDragMoved = false;
            m_nDragY = p.y;
        } else if (m_bDragging && touchpad->IsPressed()) {
            // More than 13 pixels since the last step moves the list a row.
            while (std::abs(p.y - m_nDragY) > kDragStep) {
                const bool down = p.y > m_nDragY;
                if (down)
                    OnItemMoveDown();
                else
                    OnItemMoveUp();
                PlaySound(SFX_BROWSE);
                // The reference point moves by 14, the smallest distance that passes the test, so
                // one fast stroke can move several rows. A stroke of 30 pixels gives two moves and
                // leaves 2 pixels for the next update.
                m_nDragY += down ? kDragStep + 1 : -(kDragStep + 1);
                m_bDragMoved = true;
            }
        } else if (m_bDragging && touchpad->IsUp()) {
            m_bDragging = false;
            const int row = RowAt(p.x, p.y);
            // After a drag the release selects nothing, otherwise the cursor would jump to the row
            // under the finger. A tap on the row already selected keeps its name scrolling.
            if (!m_bDragMoved && row >= 0 && row != m_nSelRow) {
                m_nSelRow = row;
                m_nNameScroll = 0;
                m_pPanel->ResetScrolls();
                BuildPlayer();
                PlaySound(SFX_BROWSE);
            }
        }
    }
    // Runs in both cases, so the base class still gets its touch update after a list gesture has
    // been handled.
    CMenu::UpdateTouchpad();
}

bool CMLTransferBaseMenu::IsAreaFocusable(int area) const
{
    // On the list the keys drive the cursor and the pages; the focus frame is for the dialogs.
    if (!m_bConfirmShown && !m_bMessageShown)
        return false;
    // In a dialog the base class decides which of its areas can take the focus.
    return CMenu::IsAreaFocusable(area);
}

// ---- drawing ---------------------------------------------------------------------------------------

void CMLTransferBaseMenu::DrawBG(CGraphics* g)
{
    // The counter and the panel's animation advance once for each background drawn, so their speed
    // follows the drawing rate.
    ++m_nFrameCount;
    m_pPanel->Tick();
    CMenu::DrawBG(g);
}

// Draws both kinds of list: the scrolling window, and the short list with a header and fixed rows.
// The row measures have to agree with those in RowAt, or touches would pick a different player
// from the one under the finger.
void CMLTransferBaseMenu::DrawPlayerList(CGraphics* g)
{
    const MenuLayoutEntry* box = GetLayout("list");
    if (!box)
        return;
    Panel(g, *box);
    CFont* font = Font(FONT_SMALL);
    const int n = int(m_aPlayers.size());
    const bool shortList = ShortList();
    const int top = shortList ? box->y + kShortHeaderH : box->y + 2;
    const int rowH = shortList ? kShortRowH : kRowH;
    if (shortList) {
        Text(g, font, kListHeader, box->x + 8, box->y + 5, CGraphics::LEFT | CGraphics::TOP, kGold);
        g->SetARGBColor(kPanelBorder);
        g->FillRect(box->x + 4, box->y + kShortHeaderH - 3, box->w - 8, 1);
        if (n == 0) {
            Page(g, Font(FONT_BODY), StringInGame::GetText(kMLTransferEmptyText), box->x + box->w / 2, box->y + 80, box->w - 24,
                 CGraphics::HCENTER, 2, kTextSecondary);
            return;
        }
    }
    const int first = shortList ? 0 : m_nFirstRow;
    // A short list draws the rows that fit below its header: a box 202 pixels high has room for
    // (202 - 22) / 20 = 9.
    const int rows = shortList ? std::min(n, (box->h - kShortHeaderH) / kShortRowH) : std::min(kRows, n - first);
    const int selected = GetSelectedIndex();
    for (int i = 0; i < rows; ++i) {
        const int index = first + i;
        const CPlayerInfo& p = m_aPlayers[size_t(index)];
        const int ry = top + i * rowH;
        // Compares list indexes, not window rows, so the highlight follows the same clamped
        // selection that the panel shows.
        const bool cursor = index == selected;
        if (cursor) {
            g->SetARGBColor(kRowSelected);
            g->FillRect(box->x + 2, ry, box->w - 4, rowH - 1);
            g->SetARGBColor(kGold);
            g->FillRect(box->x + 2, ry, 2, rowH - 1);
        }
        // The position badge in the colour of his line.
        CPlayerPreviewPanel::DrawPositionBadge(g, font, MainPosition(p.GetPositionBits()), box->x + 7, ry + 2, rowH - 5);
        // The name; the selected one scrolls when it is wider than its column.
        char name[kDBNameLength + 1];
        ListName(p, name);
        const int nameX = box->x + 41;
        // An outcome tag narrows the name column, which otherwise is 90 wide, so that the name
        // ends 4 pixels before the tag. In a box 200 wide a tag of 60 leaves 200 - 6 - 60 - 4 - 41
        // = 89.
        const int tag = OutcomeWidth(index);
        const int nameW = tag > 0 ? std::min(90, box->x + box->w - 6 - tag - 4 - nameX) : 90;
        int shift = 0;
        if (cursor && font) {
            // The selected name runs left after a short pause when it is wider than its column.
            font->UpdateStringSize(name, false);
            // GetStringWidth reports the text measured last, so it has to follow directly on
            // UpdateStringSize.
            const int w = font->GetStringWidth();
            if (w > nameW - 1) {
                // The name rests for 40 drawn frames, then moves one pixel a frame until it has
                // passed completely, and starts again. For a name 120 wide the counter runs to 180
                // and the shift to 140.
                if (++m_nNameScroll > w + 60)
                    m_nNameScroll = 0;
                shift = m_nNameScroll > 40 ? m_nNameScroll - 40 : 0;
            } else {
                m_nNameScroll = 0;
            }
        } else {
            // Other rows do not scroll; their names are cut to the column in the local buffer, and
            // the player's record is untouched.
            ShortenName(font, name, nameW);
        }
        // Keeps a scrolling name off the badge and the price. The clip has to be reset before the
        // price or tag is drawn, since that lies outside the name column.
        g->SetClip(nameX, ry, nameW, rowH);
        Text(g, font, name, nameX - shift, ry + 3, CGraphics::LEFT | CGraphics::TOP, cursor ? kText : kTextSecondary);
        g->ResetClip();
        // The price with its coin, or where the screen shows one, the outcome of the transfer.
        if (!DrawOutcome(g, index, box->x + box->w - 6, ry)) {
            MoneyText(g, font, p.GetPrice(), box->x + box->w - 20, ry + 3, cursor ? kGold : kText);
            Coin(g, box->x + box->w - 16, ry + 4);
        }
    }
    // The list goes on above or below.
    if (!shortList) {
        g->SetARGBColor(kTextSecondary);
        // Four lines, 1, 3, 5 and 7 pixels wide, form an arrow pointing up just above the box.
        if (m_nFirstRow > 0)
            for (int k = 0; k < 4; ++k)
                g->FillRect(box->x + box->w / 2 - k, box->y - 1 - (3 - k), 2 * k + 1, 1);
        // The same lines in reverse order point down below the box, shown while players remain
        // past the window.
        if (m_nFirstRow + kRows < n)
            for (int k = 0; k < 4; ++k)
                g->FillRect(box->x + box->w / 2 - k, box->y + box->h + (3 - k), 2 * k + 1, 1);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

void CMLTransferBaseMenu::DrawMoney(CGraphics* g)
{
    const MenuLayoutEntry* box = GetLayout("money");
    if (!box)
        return;
    Panel(g, *box);
    CFont* font = Font(FONT_SMALL);
    Text(g, font, kMoneyHeading, box->x + 6, box->y + 5, CGraphics::LEFT | CGraphics::TOP, kGold);
    g->SetARGBColor(kPanelBorder);
    g->FillRect(box->x + 6, box->y + 20, box->w - 12, 1);
    const int labels[3] = {kBudgetText, kUsedText, kLeftText};
    // These are the amounts copied by the last ReadMoney, not read from the career while drawing.
    const int values[3] = {m_nBudget, m_nUsedMoney, m_nLeftMoney};
    for (int i = 0; i < 3; ++i) {
        const int y = box->y + 27 + i * 24;
        Text(g, font, labels[i], box->x + 6, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
        // The amount still left, the one the price checks use, stands out in gold.
        MoneyText(g, Font(FONT_BODY), values[i], box->x + box->w - 18, y + 9, i == 2 ? kGold : kText);
        Coin(g, box->x + box->w - 15, y + 12);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

void CMLTransferBaseMenu::DrawInfoPanel(CGraphics* g)
{
    const MenuLayoutEntry* box = GetLayout("panel");
    if (!box)
        return;
    Panel(g, *box);
    CFont* font = Font(FONT_SMALL);
    Text(g, font, kInfoHeading, box->x + 6, box->y + 5, CGraphics::LEFT | CGraphics::TOP, kGold);
    char buf[8];
    // Pages count from 0 inside the class and from 1 on the screen.
    std::snprintf(buf, sizeof buf, "%d/%d", m_nInfoPage + 1, CPlayerPreviewPanel::kPages);
    Text(g, font, buf, box->x + box->w - 6, box->y + 5, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
    const int i = GetSelectedIndex();
    // With no player the panel keeps its frame, heading and page number, and the rest is left
    // empty.
    if (i < 0)
        return;
    char name[kDBNameLength + 1];
    ListName(m_aPlayers[size_t(i)], name);
    FitLabel(g, Font(FONT_BODY), font, name, box->x + box->w / 2, box->y + 28, box->w - 12, true, kText);
    g->SetARGBColor(kPanelBorder);
    g->FillRect(box->x + 6, box->y + 40, box->w - 12, 1);
    // The first page starts lower because Draw3D puts the player's model above it, from 56 pixels
    // down and 72 high. The other pages have no model and begin just under the name. Moving one of
    // these positions means checking the other.
    if (m_nInfoPage == 0)
        m_pPanel->DrawPage(g, 0, box->x, box->y + 126, box->w, box->h - 127, nullptr);
    else
        m_pPanel->DrawPage(g, m_nInfoPage, box->x, box->y + 44, box->w, box->h - 45, nullptr);
}

// Draws the message if one is shown, otherwise the question. A layout without a message area draws
// neither.
void CMLTransferBaseMenu::DrawDialog(CGraphics* g)
{
    const MenuLayoutEntry* message = GetLayout("message");
    if (!message)
        return;
    if (m_bMessageShown) {
        DrawQuestionDialog(g, StringInGame::GetText(MessageText(m_nMessageKind)), DialogHeading());
        DrawItemButton(g, "ok", 0, MenuText::kOk, kTeal);
        return;
    }
    // No text is passed, because the name, the cost and the question are placed one by one below.
    DrawQuestionDialog(g, nullptr, DialogHeading());
    // The question names the player and what a yes costs.
    const int i = GetSelectedIndex();
    if (i >= 0) {
        char name[kDBNameLength + 1];
        ListName(m_aPlayers[size_t(i)], name);
        Text(g, Font(FONT_BUTTON), name, message->x + message->w / 2, message->y, CGraphics::HCENTER | CGraphics::TOP, kText);
        char buf[48];
        // The amount comes from the screen's own DialogCost: half the price for a release, the
        // full price for a purchase. A text too long for the buffer is cut.
        std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(kCostText), DialogCost());
        Text(g, Font(FONT_SMALL), buf, message->x + message->w / 2, message->y + 26, CGraphics::HCENTER | CGraphics::TOP,
             kGold);
    }
    Page(g, Font(FONT_BUTTON), StringInGame::GetText(DialogText()), message->x + message->w / 2, message->y + 46,
         message->w, CGraphics::HCENTER, 4, kText);
    // The numbers are the item values that NextInDialog reads, so yes has to stay 0.
    DrawAnswers(g, MenuText::kNo, 1, MenuText::kYes, 0);
}

void CMLTransferBaseMenu::DrawItems(CGraphics* g)
{
    // A dialog replaces the list, chart and panels completely, and only then is the focus frame
    // drawn.
    if (m_bConfirmShown || m_bMessageShown) {
        DrawDialog(g);
        DrawFocus(g);
        return;
    }
    DrawPlayerList(g);
    if (const MenuLayoutEntry* chart = GetLayout("chart"))
        m_pPanel->DrawChart(g, chart->x, chart->y, chart->w, chart->h);
    DrawMoney(g);
    DrawInfoPanel(g);
}

void CMLTransferBaseMenu::DrawCommandBar(CGraphics* g)
{
    // While a dialog is open its own buttons answer it.
    if (m_bConfirmShown || m_bMessageShown)
        return;
    // The list's arrows and the panel's page buttons between the command buttons.
    DrawListButtons(g);
    CMenu::DrawCommandBar(g);
}

void CMLTransferBaseMenu::Draw3D()
{
    // The model belongs to the first page only, and is left out while a dialog is open or no
    // player is selected.
    if (m_bConfirmShown || m_bMessageShown || m_nInfoPage != 0 || GetSelectedIndex() < 0)
        return;
    const MenuLayoutEntry* box = GetLayout("panel");
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (box && g)
        m_pPanel->DrawModel(g, box->x, box->y + 56, box->w, 72);
}

// ---- release (83) ----------------------------------------------------------------------------------

void CMasterLeagueReleaseMenu::FillList()
{
    // Holds copies of the players' records, so the list has to be filled again once the squad has
    // changed. Squad ids without a record are skipped.
    m_aPlayers.clear();
    CMasterLeague* ml = League();
    if (!ml)
        return;
    std::vector<uint16_t> ids;
    CDataBase::GetTeamPlayIDs(ml->GetMyTeamId(), ids);
    for (uint16_t id : ids)
        if (const CPlayerInfo* p = CDataBase::GetPlayer(id))
            m_aPlayers.push_back(*p);
}

void CMasterLeagueReleaseMenu::OnEnter()
{
    SetupBackground();
    CMasterLeague* ml = League();
    if (!ml)
        GV_LOG_WARN("[CMasterLeagueReleaseMenu] no manager career is running: the list is empty");
    // Without a career the team falls back to 0 and FillList leaves the list empty, so GoNext has
    // nobody to act on.
    m_nTeamId = ml ? ml->GetMyTeamId() : 0;
    FillList();
    m_bNextShown = m_bBackShown = true;
    EnterList();
}

void CMasterLeagueReleaseMenu::ListName(const CPlayerInfo& p, char* out) const
{
    std::memset(out, 0, kDBNameLength + 1);
    // The user's own players carry the names given in the editor.
    if (p.renamed)
        std::memcpy(out, p.editName, kDBNameLength);
    else
        std::memcpy(out, p.name, kDBNameLength);
}

int CMasterLeagueReleaseMenu::DialogHeading() const { return kReleaseHeading; }

// Half the price, rounded down: 301 costs 150. GoNext computes the same half for its check, and
// the two must stay equal or the dialog would name a different cost from the one tested.
int CMasterLeagueReleaseMenu::DialogCost() const
{
    const int i = GetSelectedIndex();
    return i >= 0 ? m_aPlayers[size_t(i)].GetPrice() >> 1 : 0;
}

void CMasterLeagueReleaseMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    const int dialog = NextInDialog();
    // The press only closed a dialog, so it must not also open a new question for the selected
    // player.
    if (dialog == DIALOG_CLOSED)
        return;
    CMasterLeague* ml = League();
    const int i = GetSelectedIndex();
    if (dialog == DIALOG_YES) {
        // The roster refuses to lose a starter whom no substitute can replace.
        if (!ml || i < 0 || !ml->ReleasePlayer(m_aPlayers[size_t(i)].GetPlayerId())) {
            ShowMessage(MSG_NO_SUB);
            return;
        }
        // The order matters: the list is read again from the squad, then the cursor is fitted to
        // the shorter list, and only then is the player under it shown.
        ReadMoney();
        FillList();
        CorrectScroll();
        BuildPlayer();
        return;
    }
    if (!ml || i < 0)
        return;
    // Signed amounts: a budget below zero never pays for a release.
    const int half = m_aPlayers[size_t(i)].GetPrice() >> 1;
    // The money left has to exceed the cost: with a price of 400, exactly 200 is refused and 201
    // passes. The first rule that fails decides the message, so a squad at kMinSquad is reported
    // only when the money is enough.
    if (m_nLeftMoney <= half)
        ShowMessage(MSG_MONEY);
    else if (int(m_aPlayers.size()) <= kMinSquad)
        ShowMessage(MSG_MIN_SQUAD);
    else
        ShowConfirm();
}

void CMasterLeagueReleaseMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // The screen is left only when no dialog used the press.
    if (!BackInDialog())
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
}

void CMasterLeagueReleaseMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kReleaseTitle); }

// ---- buy (100) -------------------------------------------------------------------------------------

void CMasterLeagueTeamValueMenu::OnEnter()
{
    SetupBackground();
    // The club comes from the factory's first team-value slot, so it has to be filled in before
    // this screen is entered.
    m_nTeamId = m_pFactory->GetTeamValue(0).teamId;
    m_aPlayers.clear();
    CMasterLeague* ml = League();
    if (!ml)
        GV_LOG_WARN("[CMasterLeagueTeamValueMenu] no manager career is running: nothing can be bought");
    std::vector<uint16_t> ids;
    // A team number out of range leaves the list empty instead of reaching the database.
    if (m_nTeamId >= 0 && m_nTeamId < kDBTeamCount)
        CDataBase::GetTeamPlayIDs(m_nTeamId, ids);
    // A player already bought and waiting for the new day is not offered again.
    for (uint16_t id : ids) {
        if (ml) {
            const std::vector<uint16_t>& todo = ml->GetTodoTransfers();
            if (std::find(todo.begin(), todo.end(), id) != todo.end())
                continue;
        }
        if (const CPlayerInfo* p = CDataBase::GetPlayer(id))
            m_aPlayers.push_back(*p);
    }
    m_bNextShown = m_bBackShown = true;
    EnterList();
}

int CMasterLeagueTeamValueMenu::DialogHeading() const { return kBuyTitle; }

// The full price, the same figure that GoNext compares with the money left.
int CMasterLeagueTeamValueMenu::DialogCost() const
{
    const int i = GetSelectedIndex();
    return i >= 0 ? m_aPlayers[size_t(i)].GetPrice() : 0;
}

void CMasterLeagueTeamValueMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    const int dialog = NextInDialog();
    if (dialog == DIALOG_CLOSED)
        return;
    CMasterLeague* ml = League();
    const int i = GetSelectedIndex();
    if (dialog == DIALOG_YES) {
        // Unlike the release screen, a missing career or player ends the purchase without a
        // message.
        if (!ml || i < 0)
            return;
        if (!ml->AddTodoTransfer(m_aPlayers[size_t(i)].GetPlayerId())) {
            ShowMessage(MSG_PENDING);
            return;
        }
        ReadMoney();
        // The index is still valid, as the list has not changed since it was read. Erasing the one
        // entry matches the filter in OnEnter, which leaves out players with a pending transfer.
        m_aPlayers.erase(m_aPlayers.begin() + i);
        CorrectScroll();
        BuildPlayer();
        return;
    }
    if (!ml || i < 0)
        return;
    const CPlayerInfo& p = m_aPlayers[size_t(i)];
    // The checks run from money to squad sizes to a purchase already pending, and the first that
    // fails picks the message. The minimum squad is measured on the players listed here, which
    // leaves out those already bought, so pending purchases count against the selling club.
    const std::vector<uint16_t>& todo = ml->GetTodoTransfers();
    // Signed amounts: what is left after the pending purchases must exceed the price.
    if (m_nLeftMoney <= int(p.GetPrice()))
        ShowMessage(MSG_MONEY);
    else if (int(m_aPlayers.size()) <= kMinSquad)
        ShowMessage(MSG_MIN_SQUAD);
    else if (ml->IsTodoTransferTeamFull())
        ShowMessage(MSG_SQUAD_FULL);
    else if (std::find(todo.begin(), todo.end(), p.GetPlayerId()) != todo.end())
        ShowMessage(MSG_PENDING);
    else
        ShowConfirm();
}

void CMasterLeagueTeamValueMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // Goes back to the team selection, so another club can be chosen, and not straight to the
    // career hub.
    if (!BackInDialog())
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
}

void CMasterLeagueTeamValueMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kBuyTitle); }

// ---- pending transfers (101) -----------------------------------------------------------------------

void CMasterLeagueTransferInfoMenu::OnEnter()
{
    SetupBackground();
    CMasterLeague* ml = League();
    m_nTeamId = ml ? ml->GetMyTeamId() : 0;
    m_aPlayers.clear();
    // Players are listed in the order of the career's pending list; an id without a record is left
    // out.
    if (ml)
        for (uint16_t id : ml->GetTodoTransfers())
            if (const CPlayerInfo* p = CDataBase::GetPlayer(id))
                m_aPlayers.push_back(*p);
    m_bNextShown = false;
    m_bBackShown = true;
    EnterList();
}

int CMasterLeagueTransferInfoMenu::DialogHeading() const { return kPendingTitle; }

void CMasterLeagueTransferInfoMenu::GoNext()
{
    // This screen opens neither questions nor messages, so both buttons lead straight to the hub
    // without asking the dialog helpers.
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
}

void CMasterLeagueTransferInfoMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
}

void CMasterLeagueTransferInfoMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kPendingTitle); }

// ---- transfer results (102) ------------------------------------------------------------------------

void CMasterLeagueTransResultMenu::OnEnter()
{
    SetupBackground();
    // Kept for GoNext and InitNewMatchInfo, which go on to the match from here.
    m_pLeague = League();
    m_nTeamId = m_pLeague ? m_pLeague->GetMyTeamId() : 0;
    m_aPlayers.clear();
    m_aResults.clear();
    if (m_pLeague)
        for (const TransferItem& item : m_pLeague->GetTransferResults())
            if (const CPlayerInfo* p = CDataBase::GetPlayer(item.playerId)) {
                // Player and outcome are added together, so one index fits both arrays; a result
                // whose player has no record adds neither.
                m_aPlayers.push_back(*p);
                m_aResults.push_back(item.success);
            }
    // The list is only read here, and the way on is the next button, which may lead into a match.
    m_bNextShown = true;
    m_bBackShown = false;
    EnterList();
}

int CMasterLeagueTransResultMenu::DialogHeading() const { return kPendingTitle; }

bool CMasterLeagueTransResultMenu::DrawOutcome(CGraphics* g, int index, int x, int y)
{
    // False makes DrawPlayerList show the price instead. The cast to an unsigned type also turns a
    // negative index away.
    if (size_t(index) >= m_aResults.size())
        return false;
    // Every row's outcome in a tag at its right end, so all of them read at a glance.
    const bool ok = m_aResults[size_t(index)];
    const int text = ok ? kSuccessText : kFailureText;
    CFont* font = Font(FONT_SMALL);
    // The tag grows left from x by the same width that DrawPlayerList took off the name column, so
    // the two do not overlap.
    const int w = OutcomeWidth(index);
    FillRounded(g, x - w, y + 1, w, kShortRowH - 3, 4, ok ? kGreen : kRed);
    Text(g, font, text, x - w / 2, y + 3, CGraphics::HCENTER | CGraphics::TOP, kText);
    return true;
}

int CMasterLeagueTransResultMenu::OutcomeWidth(int index) const
{
    if (size_t(index) >= m_aResults.size())
        return 0;
    CFont* font = Font(FONT_SMALL);
    if (!font)
        return 60;
    // Measures the text that will really be shown, as the two outcomes differ in length, and adds
    // 6 pixels of space on either side. Without a font the width is a fixed 60.
    font->UpdateStringSize(StringInGame::GetText(m_aResults[size_t(index)] ? kSuccessText : kFailureText), false);
    return font->GetStringWidth() + 12;
}

void CMasterLeagueTransResultMenu::InitNewMatchInfo()
{
    CComposeMainMenu::InitNewMatchInfo(m_pGame, m_pFactory, m_pLeague);
}

void CMasterLeagueTransResultMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // On a day with the player's own match the match data is prepared first and the kit selection
    // follows. On a day with only other teams' matches the round is moved on here and the hub
    // opens, as it does when there is no match at all.
    if (m_pLeague && m_pLeague->HasMatch()) {
        if (m_pLeague->HasMyMatch()) {
            InitNewMatchInfo();
            m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
            return;
        }
        m_pLeague->GotoNextRound();
    }
    m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
}

void CMasterLeagueTransResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kPendingTitle); }
