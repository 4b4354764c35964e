/*
 * Runs the mailbox of the online service as pages of one screen: received list, sent list,
 * reading, writing, and the notices over them. A tap, key or button ends in a request to the
 * message or friend client and a call of Wait, which shows PAGE_WAITING and notes a return page.
 * The reply comes to OnRequestSuccess or OnRequestFailure, which choose the next page and often
 * send a follow-up request. m_nReturnPage is shared by these steps: it names the page painted
 * underneath, the page a failure goes back to and, for friend lists, what the reply was wanted
 * for. m_nSelected is the row that reading and deleting work on, and the flags beside m_bDialog
 * decide what its two buttons do.
 */
#include "screens/online/VLiveStateMessage.h"

#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/Touchpad.h"
#include "link/service/Base64.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/OnlineState.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveCommon.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateFriends.h"
#include "screens/online/VLiveWidgets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kTextWriteTitle = 23;
constexpr int kTextMail = 25;
constexpr int kTextDeleteTitle = 38;
constexpr int kTextInbox = 39;
constexpr int kTextSend = 42;
constexpr int kTextTo = 150;
constexpr int kTextAccept = 152;
constexpr int kTextDecline = 153;
constexpr int kTextDeleteMessageQuestion = 177;
constexpr int kTextSent = 178;
// These two ids double as error values in Send, so they must stay clear of -1 (no error) and -2
// (bad characters in the name).
constexpr int kTextNoRecipient = 179;
constexpr int kTextNoBody = 188;

// A message the service refused for its recipient: told as a bad name.
constexpr int kErrRecipientRefused = 58;

// User messages carry title and body in Base64: Send encodes them, DecodeTitles and the read
// replies decode them. Texts of other types are taken as they come.
constexpr int kTypeUser = 2;
// The one type whose Accept and Decline buttons send an answer; on other notices the same buttons
// just close the dialog.
constexpr int kTypeFriendRequest = 4;

// Light, so the underline shows on the dark page.
constexpr unsigned kLinkColour = 0xff7fd8ffu;

// Copies at most size - 1 bytes and terminates the result, so a long name or title is cut rather
// than refused. A null source gives an empty string. The size must be at least 1, since size - 1
// would wrap at 0.
void CopyMessageField(char* dst, std::size_t size, const char* src)
{
    const std::size_t n = src ? strnlen(src, size - 1) : 0;
    if (n)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// The decoded text of a Base64 field, or the field itself when it is not Base64.
std::string Decoded(const char* text)
{
    std::string out;
    if (text && Base64Decode(text, out))
        return out;
    return text ? text : "";
}

// A host that is not a CCVLive, or a null one, fails the cast and gives index 0, the first picture
// of each language group.
int FlagIndex(CVLiveScreenHandler* host)
{
    const CCVLive* shell = dynamic_cast<CCVLive*>(host);
    return shell ? shell->GetLanguageFlagIndex() : 0;
}

// One button as table data. With language set, the frame is pic plus the language index, so base
// 18 and index 2 give frame 20. A negative pic leaves the button without a normal picture; the
// selected picture is set in either case and does not depend on the language.
struct MessageItemSpec {
    int id;
    _TouchRect rect;
    int pic;      // picture base (language pictures) or frame
    bool language; // pic is a base, chosen by language
    int selPic;
    int picX, picY;
};

constexpr MessageItemSpec kInboxItems[] = {
    {CVLiveStateMessage::ITEM_WRITE, {114, 250, 50, 48}, 18, true, 154, 0, 0},
    {CVLiveStateMessage::ITEM_DELETE, {233, 250, 50, 48}, 24, true, 155, 0, 0},
    {CVLiveStateMessage::ITEM_SENT_BOX, {349, 250, 50, 48}, 224, true, 157, 0, 0},
    {CVLiveStateMessage::ITEM_REFRESH, {380, 22, 60, 35}, 198, false, 153, 0, 2},
};

// Delete stands at x 114 here and at 233 in the inbox. Its picture offset of -119 is that
// difference, so the same frames follow the button to its new place.
constexpr MessageItemSpec kSentItems[] = {
    {CVLiveStateMessage::ITEM_REFRESH, {380, 22, 60, 35}, 198, false, 153, 0, 2},
    {CVLiveStateMessage::ITEM_DELETE, {114, 250, 50, 48}, 24, true, 155, -119, 0},
};

constexpr MessageItemSpec kReadItems[] = {
    {CVLiveStateMessage::ITEM_ANSWER, {114, 232, 50, 48}, 42, true, 158, 0, 0},
    {CVLiveStateMessage::ITEM_DELETE_READ, {215, 232, 50, 48}, 48, true, 159, 0, 0},
    {CVLiveStateMessage::ITEM_ADD_SENDER, {315, 232, 50, 48}, 54, true, 160, 0, 0},
};

// The rectangle is repeated in HandleEvent, which tests it by hand to keep the button apart from
// the recipient field; change both together.
constexpr MessageItemSpec kWriteItems[] = {
    {CVLiveStateMessage::ITEM_PICK, {355, 65, 40, 30}, -1, false, 151, 0, 0},
};

// Builds a page's buttons from its table and hands the new menu to the caller, who must delete it.
// The count is passed by hand, so a row added to a table needs the matching number in the
// constructor too.
Menu* MakeMessageMenu(CVXPlayerObserver* observer, CVLiveScreenHandler* host, const MessageItemSpec* items, int count)
{
    Menu* menu = new Menu(0, 0);
    const int flag = FlagIndex(host);
    for (int i = 0; i < count; ++i) {
        const MessageItemSpec& s = items[i];
        MenuItem* item = menu->AddMenuItem(observer, s.id, nullptr, s.rect);
        if (!item)
            continue;
        if (s.pic >= 0)
            item->SetPic(CVLiveScreenHandler::SPRITE_MENU, s.pic + (s.language ? flag : 0), s.picX, s.picY);
        item->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, s.selPic, s.picX, s.picY);
    }
    return menu;
}

} // namespace

// A recipient opens the screen straight on the writing page. m_pPreset then marks that mode for
// the screen's whole life: Back and the closed "sent" notice pop the screen instead of going to
// the inbox. Without one, the screen starts with the list the message client already holds.
CVLiveStateMessage::CVLiveStateMessage(CVLiveScreenHandler* host, char* recipient)
    : CVLiveScreen(host, true)
    , m_pPreset(recipient)
{
    MessageBox();
    if (recipient) {
        CopyMessageField(m_szRecipient, sizeof m_szRecipient, recipient);
        m_nPage = PAGE_WRITE;
        m_nReturnPage = PAGE_WRITE;
        EnableGo(true);
    } else {
        EnableGo(false);
    }
    // -1 stands for no selection; OpenSelected and AskDelete test for it before they use the row.
    m_nSelected = m_session.m_cv_message && m_session.m_cv_message->getMsgListCount() > 0 ? 0 : -1;
    if (MenuItem* go = m_pMenu ? m_pMenu->GetItemById(ITEM_GO) : nullptr)
        go->SetTitle(GetString(kTextSend));
    m_pInboxMenu = MakeMessageMenu(this, host, kInboxItems, 4);
    m_pSentMenu = MakeMessageMenu(this, host, kSentItems, 2);
    m_pReadMenu = MakeMessageMenu(this, host, kReadItems, 3);
    m_pWriteMenu = MakeMessageMenu(this, host, kWriteItems, 1);
    // The two buttons serve both the delete question and the service's notices. Their titles here
    // are just a start: AskDelete and the read reply set them anew before each dialog.
    m_pDialogMenu = new Menu(0, 0);
    if (MenuItem* left = m_pDialogMenu->AddMenuItem(this, ITEM_DIALOG_LEFT, GetString(kTextNo), _TouchRect{136, 190, 79, 32})) {
        left->SetPic(CVLiveScreenHandler::SPRITE_MENU, 60, 0, 9);
        left->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 161, 0, 9);
    }
    if (MenuItem* right = m_pDialogMenu->AddMenuItem(this, ITEM_DIALOG_RIGHT, GetString(kTextYes), _TouchRect{263, 190, 79, 32})) {
        right->SetPic(CVLiveScreenHandler::SPRITE_MENU, 61, 0, 9);
        right->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 162, 0, 9);
    }
    // Comes after the page is set above, because the page takes part in deciding which titles are
    // decoded.
    DecodeTitles();
}

// The five page menus were made by the constructor and are owned here; PageMenu merely lends them
// out.
CVLiveStateMessage::~CVLiveStateMessage()
{
    delete m_pInboxMenu;
    delete m_pReadMenu;
    delete m_pWriteMenu;
    delete m_pDialogMenu;
    delete m_pSentMenu;
}

// Counts rows with read state 0 in the list the client holds now, without sending a request. With
// no message client the answer is 0.
int CVLiveStateMessage::GetNewMsgCount() const
{
    int unread = 0;
    for (int i = 0; m_session.m_cv_message && i < m_session.m_cv_message->getMsgListCount(); ++i) {
        if (m_session.m_cv_message->getMsgReadState(i) == 0)
            ++unread;
    }
    return unread;
}

void CVLiveStateMessage::checkHttpLink(const char* text, int& start, int& end)
{
    start = -1;
    end = -1;
    if (!text)
        return;
    static const char kScheme[] = "http://";
    const int schemeLength = 7;
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i + schemeLength < length; ++i) {
        if (strncasecmp(text + i, kScheme, schemeLength) != 0)
            continue;
        start = i;
        int j = i + schemeLength;
        while (j < length && text[j] != '\r' && text[j] != '\n' && text[j] != '\t' && text[j] != ' ')
            ++j;
        end = j;
        return;
    }
}

// The title is the body's first line, cut to kMaxTitle bytes: "Hi\nthere" gives "Hi". A body that
// begins with a line feed gives an empty title, and so does a null one.
std::string CVLiveStateMessage::TitleFromBody(const char* body)
{
    if (!body)
        return std::string();
    std::size_t n = strnlen(body, kMaxTitle);
    const char* feed = static_cast<const char*>(std::memchr(body, '\n', n));
    if (feed)
        n = std::size_t(feed - body);
    return std::string(body, n);
}

// m_titles is a copy made when a list arrives, so it can be shorter than the client's present
// list. The range test turns such a row into a blank title instead of a read past the end.
const char* CVLiveStateMessage::RowTitle(int i) const
{
    return i >= 0 && i < static_cast<int>(m_titles.size()) ? m_titles[std::size_t(i)].c_str() : "";
}

int CVLiveStateMessage::ListCount() const
{
    return m_session.m_cv_message ? m_session.m_cv_message->getMsgListCount() : 0;
}

// Keeps the titles decoded so painting need not decode them in each frame. It must run after a new
// list has arrived and after m_nPage is set: with the old page still in place, sent titles could
// be taken for inbox ones and left encoded.
void CVLiveStateMessage::DecodeTitles()
{
    m_titles.clear();
    for (int i = 0; i < ListCount(); ++i) {
        const char* title = m_session.m_cv_message->getMsgTitle(i);
        // The sent box holds user messages only; the inbox decodes the user messages' titles.
        const bool encoded = m_nPage == PAGE_SENT || m_bReadingSent || m_session.m_cv_message->getMsgType(i) == kTypeUser;
        m_titles.push_back(encoded ? Decoded(title) : std::string(title ? title : ""));
    }
}

// Both input handlers swallow what comes in while PAGE_WAITING is up, so no second request can be
// started by hand until a reply or failure changes the page. The return page is painted underneath
// meanwhile, and it is where a failure leads back to.
void CVLiveStateMessage::Wait(int returnPage)
{
    m_nReturnPage = returnPage;
    m_nPage = PAGE_WAITING;
}

// Shows a notice without buttons. Clearing m_bDialog makes HandleEvent and HandleKey treat a press
// as closing it, after which CloseMessageBox goes to returnPage.
void CVLiveStateMessage::ShowMessage(const char* title, const char* text, int returnPage)
{
    m_pMessageBox->SetTitle(title);
    m_pMessageBox->SetText(text ? text : "");
    m_nReturnPage = returnPage;
    m_nPage = PAGE_MESSAGE;
    m_bDialog = false;
}

// The reply leads to PAGE_INBOX whatever is passed here. The return page matters for the picture
// under the loading sign and for a failure.
void CVLiveStateMessage::RefreshInbox(int returnPage)
{
    Wait(returnPage);
    m_session.m_cv_message->SendGetMessageHeader(63, 0, 0, 0);
}

// A good reply leads to PAGE_SENT. Called from the inbox with PAGE_INBOX, it keeps the inbox in
// view until then and falls back to it if the request fails.
void CVLiveStateMessage::RefreshSent(int returnPage)
{
    Wait(returnPage);
    m_session.m_cv_message->SendGetMySentMessageHeader(2, 0, 0);
}

// Starts an empty draft, dropping any earlier one. An empty recipient is allowed here; Send
// refuses it later. Enabling Go turns on the send button, which the inbox reply turns off again.
void CVLiveStateMessage::StartWriting(const char* recipient)
{
    CopyMessageField(m_szRecipient, sizeof m_szRecipient, recipient);
    m_szTitle[0] = '\0';
    m_szBody[0] = '\0';
    EnableGo(true);
    m_nPage = PAGE_WRITE;
    m_nOffset = 0;
    m_nBarPos = 0;
}

// Puts the question up without sending anything; the answer is handled in OnMenuItemClicked. It
// does nothing on an empty list or without a selected row, so the Yes branch can rely on
// m_nSelected.
void CVLiveStateMessage::AskDelete()
{
    if (ListCount() <= 0 || m_nSelected < 0)
        return;
    m_pMessageBox->SetTitle(GetString(kTextDeleteTitle));
    m_pMessageBox->SetText(GetString(kTextDeleteMessageQuestion));
    m_bDialog = true;
    m_bFriendRequest = false;
    if (MenuItem* left = m_pDialogMenu->GetItemById(ITEM_DIALOG_LEFT))
        left->SetTitle(GetString(kTextNo));
    if (MenuItem* right = m_pDialogMenu->GetItemById(ITEM_DIALOG_RIGHT))
        right->SetTitle(GetString(kTextYes));
    m_bDeletePending = true;
    // Must be saved before the page changes: the Yes branch reads it to tell whether a sent or a
    // received message is to be deleted.
    m_nReturnPage = m_nPage;
    m_nPage = PAGE_MESSAGE;
}

// Checks the draft, derives its title, encodes both texts and sends them. The checks stop at the
// first failure, in the order empty recipient, bad characters, empty body, and the notice returns
// to the draft.
void CVLiveStateMessage::Send()
{
    // Holds a text id, or one of two marks: -1 for no error and -2 for a message that comes from
    // the error strings instead of the ordinary ones.
    int error = -1;
    if (!m_szRecipient[0])
        error = kTextNoRecipient;
    else if (!CheckInput(m_szRecipient))
        error = -2;
    else if (!m_szBody[0])
        error = kTextNoBody;
    if (error != -1) {
        ShowMessage(GetString(kTextError), error == -2 ? GetErrorString(kErrBadCharacters) : GetString(error), PAGE_WRITE);
        return;
    }
    // The writing page has no title field, so the title is made from the body again at each send
    // and fits the text as last edited.
    CopyMessageField(m_szTitle, sizeof m_szTitle, TitleFromBody(m_szBody).c_str());
    const std::string title = Base64Encode(m_szTitle, static_cast<int>(std::strlen(m_szTitle)));
    const std::string body = Base64Encode(m_szBody, static_cast<int>(std::strlen(m_szBody)));
    Wait(PAGE_WRITE);
    // The length is that of the encoded body, which is longer than m_szBody. The draft itself is
    // left alone, so after a failure the player finds it unchanged.
    m_session.m_cv_message->SendOnlineMessage(m_szRecipient, kTypeUser, title.c_str(), body.c_str(), static_cast<int>(body.size()));
}

// Sends the request that reads the selected row. From the sent list it is a sent-message read;
// from the inbox, types 1, 2 and 32 are asked for directly, while other types reload the list
// first and are read when that reply comes in.
void CVLiveStateMessage::OpenSelected()
{
    const int row = m_nSelected;
    if (row < 0 || row >= ListCount())
        return;
    if (m_nPage == PAGE_SENT) {
        // Outlives the waiting page on purpose: Back, the delete answer and PaintRead look at it
        // to know that the open message comes from the sent box.
        m_bReadingSent = true;
        Wait(PAGE_SENT);
        m_session.m_cv_message->SendReadMySentMessage(m_session.m_cv_message->getMsgID(row));
        return;
    }
    m_bReadingSent = false;
    const int type = m_session.m_cv_message->getMsgType(row);
    Wait(PAGE_INBOX);
    if (type == 1 || type == kTypeUser || type == 32) {
        m_session.m_cv_message->SendReadMessage(m_session.m_cv_message->getMsgID(row));
    } else {
        // Notices are read from a fresh list, so the read mark is the service's.
        m_bReadAfterRefresh = true;
        m_session.m_cv_message->SendGetMessageHeader(63, 0, 0, 0);
    }
}

// The first tap on a row selects it and a second tap on the same row opens it. Either one stops a
// list that is still gliding.
void CVLiveStateMessage::TapRow(int row)
{
    m_nSpeed = 0;
    if (row < 0 || row >= ListCount())
        return;
    if (row != m_nSelected) {
        m_nSelected = row;
        return;
    }
    OpenSelected();
}

// Null while waiting and under a notice without buttons. The handlers use the result unchecked,
// but just on the list, read and write pages, where a menu exists.
Menu* CVLiveStateMessage::PageMenu() const
{
    switch (m_nPage) {
    case PAGE_INBOX:
        return m_pInboxMenu;
    case PAGE_SENT:
        return m_pSentMenu;
    case PAGE_READ:
        return m_pReadMenu;
    case PAGE_WRITE:
        return m_pWriteMenu;
    case PAGE_MESSAGE:
        return m_bDialog ? m_pDialogMenu : nullptr;
    default:
        return nullptr;
    }
}

// Leaves the notice for its return page without giving an answer, so a pending deletion or friend
// request is dropped and nothing is sent for it.
void CVLiveStateMessage::CloseMessageBox()
{
    m_nPage = m_nReturnPage;
    // Read before the flag is cleared, since the last step depends on it: closing a two-button
    // dialog over the inbox reloads the list, while closing a plain notice does not.
    const bool wasDialog = m_bDialog;
    m_bDialog = false;
    m_bDeletePending = false;
    m_bFriendRequest = false;
    // The screen was opened to write to one person and the message has gone out, so closing the
    // notice ends the screen.
    if (m_pPreset && m_bSentNotice) {
        m_bSentNotice = false;
        m_pHandler->PopCVLiveState(true);
        return;
    }
    m_bSentNotice = false;
    if (m_nPage == PAGE_INBOX && wasDialog)
        RefreshInbox(PAGE_INBOX);
}

// Offers the event to the page's parts in a fixed order: the drag of the list or text, then the
// page's buttons, then the base screen with its Back and Go. A part that takes the event ends the
// search.
bool CVLiveStateMessage::HandleEvent(const _event& e)
{
    switch (m_nPage) {
    case PAGE_INBOX:
    case PAGE_SENT:
        switch (m_drag.Handle(e, kListTop, kListHeight, m_nOffset, [this](int offset) { ChangeOffset(offset); })) {
        case VLiveListDrag::TAP:
            // The scroll offset is added back before dividing: scrolled down by exactly one row, a
            // tap on the list's top edge gives row 1. TapRow ignores a tap below the last message.
            if (InsideArea(e.x, e.y, 34, kListTop, 413, kListHeight))
                TapRow((m_nOffset + e.y - kListTop) / kRowHeight);
            m_nSpeed = 0;
            return true;
        case VLiveListDrag::TOOK:
            return true;
        case VLiveListDrag::NOT_MINE:
            break;
        }
        if (PageMenu()->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    case PAGE_READ:
    case PAGE_WRITE: {
        const bool reading = m_nPage == PAGE_READ;
        // Visible lines and bar height, 5 and 115 for reading, 7 and 162 for writing. ChangeOffset
        // and the paint methods repeat these numbers, so they have to change together.
        const int visible = reading ? 5 : 7;
        const int area = reading ? 115 : 162;
        // The text scrolls under the finger; the pick button above it is not part of it.
        const bool onPick = !reading && InsideArea(e.x, e.y, 355, 65, 40, 30);
        const VLiveListDrag::Result took =
            onPick && e.phase == 1 ? VLiveListDrag::NOT_MINE
                                   : m_drag.Handle(e, 102, (reading ? 217 : 264) - 102 + 1, m_nOffset, [&](int offset) {
                                         ChangeMsgBoxOffset(offset, m_nLines, visible, area);
                                     });
        if (took == VLiveListDrag::TAP && !reading && InsideArea(e.x, e.y, 80, 100, 320, 160)) {
            // The editor is given the m_szBody buffer itself, with kMaxBody as its limit. If the
            // push is refused the new screen still belongs to this method and is deleted here; an
            // accepted one must not be.
            CVLiveState* edit = new CVLiveStateEdit(m_pHost, GetString(kTextMail), m_szBody, false, kMaxBody);
            if (!m_pHandler->PushCVLiveState(edit))
                delete edit;
        }
        if (took != VLiveListDrag::NOT_MINE)
            return true;
        // The field runs from x 107 to 377 and the pick button from 355 to 395, so they share 22
        // pixels. The onPick test gives that strip to the button; without it, a touch there would
        // open the name editor.
        if (!reading && e.phase == 2 && InsideArea(e.x, e.y, 107, 65, 270, 25) && !onPick) {
            CVLiveState* edit = new CVLiveStateEdit(m_pHost, GetString(kTextTo), m_szRecipient, false, 15);
            if (!m_pHandler->PushCVLiveState(edit))
                delete edit;
            return true;
        }
        if (PageMenu()->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    }
    case PAGE_MESSAGE:
        // The buttons get the event first. A press beside them closes the dialog with no answer
        // given.
        if (m_bDialog && m_pDialogMenu->HandleEvent(e))
            return true;
        if (e.phase == 1)
            CloseMessageBox();
        return true;
    // No input passes while a reply is awaited, and that includes the base screen's Back.
    case PAGE_WAITING:
    default:
        return true;
    }
}

// Gives the keyboard the same actions as touch. On the lists, Up and Down move the row and Left
// and Right move among the buttons; Confirm acts on whichever of the two was used last.
bool CVLiveStateMessage::HandleKey(int key)
{
    switch (m_nPage) {
    case PAGE_INBOX:
    case PAGE_SENT: {
        const int count = ListCount();
        if (key == GvKey::Up || key == GvKey::Down) {
            if (count <= 0)
                return true;
            // Without this a button would keep the focus, and Confirm would press it instead of
            // opening the row just chosen.
            PageMenu()->ClearFocus();
            m_nSelected = KeyRow(m_nSelected, count, key == GvKey::Down);
            // Scrolls no further than needed to bring the new row into view, going through
            // ChangeOffset so that the scroll bar moves too.
            ChangeOffset(OffsetShowing(m_nSelected, m_nOffset, kRowHeight, kListHeight / kRowHeight));
            return true;
        }
        if (key == GvKey::Left || key == GvKey::Right)
            return PageMenu()->HandleKey(key);
        if (IsConfirmKey(key)) {
            if (PageMenu()->GetFocus() >= 0)
                return PageMenu()->HandleKey(key);
            OpenSelected();
            return true;
        }
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        return true;
    }
    case PAGE_READ:
        if (key == GvKey::Up || key == GvKey::Down) {
            CCVLiveFont* font = m_pHost->GetFont(3);
            // Each key press scrolls by one line of the body font, or by 16 pixels when the font
            // is not there.
            const int step = font ? font->GetLineHeight() : 16;
            ChangeMsgBoxOffset(m_nOffset + (key == GvKey::Down ? step : -step), m_nLines, 5, 115);
            return true;
        }
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        return m_pReadMenu->HandleKey(key) || CVLiveScreen::HandleKey(key);
    case PAGE_WRITE:
        // Up edits the recipient, Down the text; the arrows to the sides walk the buttons.
        if (key == GvKey::Up || key == GvKey::Down) {
            const bool body = key == GvKey::Down;
            CVLiveState* edit = new CVLiveStateEdit(m_pHost, GetString(body ? kTextMail : kTextTo),
                                                    body ? m_szBody : m_szRecipient, false, body ? kMaxBody : 15);
            if (!m_pHandler->PushCVLiveState(edit))
                delete edit;
            return true;
        }
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        // Confirm reaches the pick button just when it has the focus; otherwise the key is left to
        // the base screen.
        if ((key == GvKey::Left || key == GvKey::Right) || (IsConfirmKey(key) && m_pWriteMenu->GetFocus() >= 0))
            return m_pWriteMenu->HandleKey(key);
        return CVLiveScreen::HandleKey(key);
    case PAGE_MESSAGE:
        // Escape drops the question unanswered. Other keys go to the two buttons, so Confirm
        // cannot close the dialog by itself.
        if (m_bDialog) {
            if (key == GvKey::Escape) {
                CloseMessageBox();
                return true;
            }
            return m_pDialogMenu->HandleKey(key);
        }
        if (IsConfirmKey(key) || key == GvKey::Escape || key == GvKey::Space)
            CloseMessageBox();
        return true;
    default:
        return true;
    }
}

// From the inbox it leaves the screen, and tells whoever waits for the messages page that it is
// done. From the other pages it asks for the list to return to, except that a screen opened for
// one recipient is popped at once.
void CVLiveStateMessage::Back()
{
    if (m_nPage == PAGE_INBOX) {
        IGameApp* app = GameApp();
        // Asked before the pop, while this screen is still on the stack. The answer selects who is
        // told: without a waiting hub just the process state is marked done, and with one the
        // service's screens are hidden too, provided the app reports status 1.
        const bool hubWaits = m_session.ServesMultiplayerHub();
        m_pHandler->PopCVLiveState(true);
        if (!hubWaits) {
            if (m_session.OnlineState().m_nState == COnlineState::STATE_MESSAGES_PAGE)
                m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
        } else if (app && app->GetCorvaneLiveStatus() == 1) {
            if (m_session.OnlineState().m_nState == COnlineState::STATE_MESSAGES_PAGE)
                m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
            app->SetCVLiveShown(false);
        }
        return;
    }
    const int page = m_nPage;
    if (page == PAGE_READ && m_bReadingSent) {
        m_session.m_cv_message->SendGetMySentMessageHeader(2, 0, 0);
    } else if (m_pPreset) {
        m_pHandler->PopCVLiveState(true);
        return;
    } else {
        m_session.m_cv_message->SendGetMessageHeader(63, 0, 0, 0);
        EnableGo(false);
    }
    // The page being left stays in view under the loading sign. Where the player lands is decided
    // by the reply: the sent list after a sent message, otherwise the inbox.
    Wait(page);
}

void CVLiveStateMessage::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK:
        Back();
        return;
    // Go sits in the base menu, shared by the pages, so the page is tested before anything is
    // sent.
    case ITEM_GO:
        if (m_nPage == PAGE_WRITE)
            Send();
        return;
    case ITEM_WRITE:
        StartWriting("");
        return;
    case ITEM_DELETE:
    case ITEM_DELETE_READ:
        AskDelete();
        return;
    case ITEM_SENT_BOX:
        RefreshSent(PAGE_INBOX);
        return;
    case ITEM_REFRESH:
        if (m_nPage == PAGE_SENT)
            RefreshSent(PAGE_SENT);
        else
            RefreshInbox(PAGE_INBOX);
        return;
    // m_strSender was filled by the last read reply, so answering works from the message on view.
    // The old text is not quoted: the new draft starts empty.
    case ITEM_ANSWER:
        StartWriting(m_strSender.c_str());
        return;
    case ITEM_ADD_SENDER:
        Wait(PAGE_READ);
        m_session.m_cv_userFriend->sendAddUserFriend(m_strSender.c_str(), GetString(kTextFriendRequest));
        return;
    case ITEM_PICK:
        // The friend list is also requested after a message is read. PAGE_WRITE as the return page
        // is what tells the FN_FRIENDS reply to open the picker instead of the read page.
        Wait(PAGE_WRITE);
        m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
        return;
    // No or Decline. A delete question closes without a request, and a friend request is answered
    // with 0. For other notices the button merely closes the box.
    case ITEM_DIALOG_LEFT:
        m_bDialog = false;
        if (m_bDeletePending) {
            m_bDeletePending = false;
            m_nPage = m_nReturnPage;
        } else if (m_bFriendRequest) {
            m_bFriendRequest = false;
            Wait(PAGE_INBOX);
            m_session.m_cv_userFriend->sendConfirmUserFriend(m_strSender.c_str(), 0);
        } else {
            m_nPage = m_nReturnPage;
        }
        return;
    case ITEM_DIALOG_RIGHT:
        m_bDialog = false;
        if (m_bDeletePending) {
            m_bDeletePending = false;
            // The row is still the one the question was asked about, since the dialog takes the
            // input in the meantime. The id is fetched before the request because the service
            // deletes by id, not by row.
            const int id = m_session.m_cv_message->getMsgID(m_nSelected);
            // Sent and received messages have separate delete requests. Asked from the read page,
            // the return page alone cannot tell them apart: PAGE_READ with m_bReadingSent set
            // means sent, without it received.
            const bool sent = m_nReturnPage == PAGE_SENT || (m_nReturnPage == PAGE_READ && m_bReadingSent);
            Wait(m_nReturnPage);
            if (sent)
                m_session.m_cv_message->SendDeleteMySentMessage(id);
            else
                m_session.m_cv_message->SendDeleteMessage(id);
        } else if (m_bFriendRequest) {
            m_bFriendRequest = false;
            Wait(PAGE_INBOX);
            // 1 accepts the request, where the left button passes 0. Either answer comes back as
            // FN_CONFIRM_FRIEND, which reloads the inbox.
            m_session.m_cv_userFriend->sendConfirmUserFriend(m_strSender.c_str(), 1);
        } else {
            m_nPage = m_nReturnPage;
        }
        return;
    default:
        CVLiveScreen::OnMenuItemClicked(id);
        return;
    }
}

// Goes to the top of a new list and selects its first row, or none if it is empty. The page must
// already have left reading and writing, because there ChangeOffset would scroll the text instead.
void CVLiveStateMessage::SetSelectionAfterRefresh()
{
    ChangeOffset(0);
    m_nSelected = ListCount() > 0 ? 0 : -1;
}

// The box is in screen coordinates and includes the scroll offset, so it has to be worked out
// again after each scroll. Start point 90, 108 and width 292 must match those PaintRead draws the
// body with.
void CVLiveStateMessage::LayoutLink()
{
    CCVLiveFont* font = m_pHost ? m_pHost->GetFont(3) : nullptr;
    if (!font || m_nLinkStart < 0)
        return;
    font->InitLinkPosition(m_strBody.c_str(), 90, 108 - m_nOffset, 292, m_nLinkStart, m_nLinkEnd, m_nLinkBox);
}

// Each reply chooses the next page or sends the next request of a chain. Opening an ordinary inbox
// message takes two: FN_READ_MESSAGE stores the text and sender, then FN_FRIENDS sets up the
// buttons and shows the page.
void CVLiveStateMessage::OnRequestSuccess(int function, char* data, int length)
{
    switch (function) {
    case FN_MESSAGE_HEADER:
        // Set ahead of DecodeTitles, which looks at the page.
        m_nPage = PAGE_INBOX;
        DecodeTitles();
        EnableGo(false);
        // Second half of OpenSelected for notices. If the new list is too short for the old row,
        // say row 3 with 3 messages left, row 0 is read instead; with an empty list nothing is
        // sent and the inbox stays.
        if (m_bReadAfterRefresh) {
            m_bReadAfterRefresh = false;
            // The row chosen stays selected: it is the one read, and the one a delete removes.
            if (m_nSelected >= ListCount())
                SetSelectionAfterRefresh();
            if (m_nSelected >= 0) {
                Wait(PAGE_INBOX);
                m_session.m_cv_message->SendReadMessage(m_session.m_cv_message->getMsgID(m_nSelected));
            }
            return;
        }
        // A message was sent just before this reload. The notice is shown now, so it lies over the
        // fresh inbox and closing it leaves the player there.
        if (m_bSentNotice) {
            m_bSentNotice = false;
            ShowMessage(GetString(kTextInformation), GetString(kTextSent), PAGE_INBOX);
        }
        SetSelectionAfterRefresh();
        return;
    case FN_READ_MESSAGE: {
        // The message read is the one its reply names, whatever was selected meanwhile.
        const int position = m_session.m_cv_message->getCurrentMsgPosition();
        if (position >= 0 && position < ListCount())
            m_nSelected = position;
        const int row = m_nSelected;
        const int type = m_session.m_cv_message->getMsgType(row);
        const char* body = m_session.m_cv_message->getMsgBody();
        m_strBody = type == kTypeUser ? Decoded(body) : std::string(body ? body : "");
        const char* sender = m_session.m_cv_message->getMsgSender(row);
        m_strSender = sender ? sender : "";
        checkHttpLink(m_strBody.c_str(), m_nLinkStart, m_nLinkEnd);
        // The read page needs the friend list before it can appear, because the add button depends
        // on it. PAGE_INBOX as the return page marks the coming reply as meant for reading.
        if (type == 1 || type == kTypeUser || type == 32) {
            Wait(PAGE_INBOX);
            m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
            return;
        }
        m_pMessageBox->SetTitle(" ");
        m_pMessageBox->SetText(m_strBody.c_str());
        m_bDialog = true;
        // Set for type 4 alone. Other notices show the same two buttons, but with this flag and
        // the delete flag clear, both fall through to a plain close.
        m_bFriendRequest = type == kTypeFriendRequest;
        m_bDeletePending = false;
        if (MenuItem* left = m_pDialogMenu->GetItemById(ITEM_DIALOG_LEFT))
            left->SetTitle(GetString(kTextDecline));
        if (MenuItem* right = m_pDialogMenu->GetItemById(ITEM_DIALOG_RIGHT))
            right->SetTitle(GetString(kTextAccept));
        m_nReturnPage = PAGE_INBOX;
        m_nPage = PAGE_MESSAGE;
        return;
    }
    case FN_FRIENDS:
        // The return page noted with the request tells its three uses apart: writing opens the
        // picker, the inbox finishes opening a message, and any other page is simply restored.
        if (m_nReturnPage == PAGE_WRITE) {
            m_nPage = PAGE_WRITE;
            m_nOffset = 0;
            // The picker receives the recipient buffer of the draft. As with the editor, it is
            // deleted here if the push is refused.
            CVLiveState* picker = new CVLiveStateFriends(m_pHost, m_szRecipient);
            if (!m_pHandler->PushCVLiveState(picker))
                delete picker;
        } else if (m_nReturnPage == PAGE_INBOX) {
            const int type = m_session.m_cv_message->getMsgType(m_nSelected);
            // The add button makes no sense for the player's own name or for someone already in
            // the friend list, so the loop stops at the first match.
            bool canAdd = m_strSender != m_session.m_cv_user->getUserName();
            for (int i = 0; canAdd && i < m_session.m_cv_userFriend->GetFriendsCount(); ++i) {
                const char* name = m_session.m_cv_userFriend->GetName(i);
                if (name && m_strSender == name)
                    canAdd = false;
            }
            // Messages of types 1 and 32 open on the read page like a player's, but offer neither
            // an answer nor adding the sender.
            const bool answerable = type != 1 && type != 32;
            if (MenuItem* answer = m_pReadMenu->GetItemById(ITEM_ANSWER))
                answer->SetVisible(answerable);
            if (MenuItem* add = m_pReadMenu->GetItemById(ITEM_ADD_SENDER))
                add->SetVisible(answerable && canAdd);
            m_nPage = PAGE_READ;
            m_nOffset = 0;
            m_nBarPos = 0;
            LayoutLink();
        } else {
            m_nPage = m_nReturnPage;
        }
        return;
    case FN_ADD_FRIEND:
        m_nPage = PAGE_READ;
        m_nOffset = 0;
        // The sender is a friend (or asked to be) now.
        if (MenuItem* add = m_pReadMenu->GetItemById(ITEM_ADD_SENDER))
            add->SetVisible(false);
        return;
    case FN_CONFIRM_FRIEND:
        RefreshInbox(PAGE_INBOX);
        return;
    case FN_SEND_MESSAGE:
        // With a preset recipient the notice comes at once and closing it pops the screen.
        // Otherwise the inbox is reloaded first and its reply shows the notice, with the flag
        // carrying that over.
        m_bSentNotice = true;
        if (m_pPreset)
            ShowMessage(GetString(kTextInformation), GetString(kTextSent), PAGE_WRITE);
        else
            RefreshInbox(PAGE_WRITE);
        return;
    case FN_DELETE_MESSAGE:
        // A message deleted from its read page is gone, so that page cannot be returned to and the
        // inbox is loaded instead.
        if (m_nReturnPage == PAGE_INBOX || m_nReturnPage == PAGE_READ)
            RefreshInbox(PAGE_INBOX);
        else
            m_nPage = m_nReturnPage;
        return;
    case FN_SENT_MESSAGE_HEADER:
        m_nOffset = 0;
        // Cleared as the sent list comes back, so that a message opened next from the inbox is not
        // taken for a sent one.
        m_bReadingSent = false;
        m_nPage = PAGE_SENT;
        DecodeTitles();
        SetSelectionAfterRefresh();
        return;
    case FN_READ_SENT_MESSAGE: {
        m_nPage = PAGE_READ;
        // The sender of a sent message is not someone to answer or add. Both buttons are hidden
        // here, and the FN_FRIENDS reply decides on them again for the next inbox message.
        if (MenuItem* answer = m_pReadMenu->GetItemById(ITEM_ANSWER))
            answer->SetVisible(false);
        if (MenuItem* add = m_pReadMenu->GetItemById(ITEM_ADD_SENDER))
            add->SetVisible(false);
        m_nOffset = 0;
        m_nBarPos = 0;
        m_strBody = Decoded(m_session.m_cv_message->getMsgBody());
        const char* sender = m_session.m_cv_message->getMsgSender(m_nSelected);
        m_strSender = sender ? sender : "";
        // A link in a sent body is underlined as well; one found in another body never is.
        checkHttpLink(m_strBody.c_str(), m_nLinkStart, m_nLinkEnd);
        LayoutLink();
        return;
    }
    case FN_DELETE_SENT_MESSAGE:
        RefreshSent(PAGE_SENT);
        return;
    default:
        CVLiveScreen::OnRequestSuccess(function, data, length);
        return;
    }
}

void CVLiveStateMessage::OnRequestFailure(int function, int code)
{
    // A failed keep-alive opens no box here; it is left to the base screen. Other failures drop
    // the unfinished question or chain and show the error.
    if (function != FN_KEEP_ALIVE) {
        m_pMessageBox->SetTitle(GetString(kTextError));
        m_pMessageBox->SetText(function == FN_SEND_MESSAGE && code == kErrRecipientRefused ? GetErrorString(kErrBadCharacters)
                                                                               : GetErrorString(code));
        m_bDialog = false;
        m_bDeletePending = false;
        m_bFriendRequest = false;
        m_bReadAfterRefresh = false;
        // A failure while waiting shows over the page it came from.
        if (m_nPage == PAGE_WAITING)
            m_nPage = m_nReturnPage;
        // If a box is already open its return page is kept; overwriting it with PAGE_MESSAGE would
        // make the box close onto itself. Example: a failed send goes from waiting to PAGE_WRITE,
        // stores that as the return page, and closing the error shows the draft again.
        if (m_nPage != PAGE_MESSAGE)
            m_nReturnPage = m_nPage;
        m_nPage = PAGE_MESSAGE;
    }
    // For the functions listed, the error box is all that is needed. The rest go on to the base
    // screen as well, after the box has been set up.
    switch (function) {
    case FN_ADD_FRIEND:
    case FN_CONFIRM_FRIEND:
    case FN_MESSAGE_HEADER:
    case FN_READ_MESSAGE:
    case FN_SEND_MESSAGE:
    case FN_DELETE_MESSAGE:
        return;
    default:
        CVLiveScreen::OnRequestFailure(function, code);
        return;
    }
}

// ---- scrolling -------------------------------------------------------------------------------

void CVLiveStateMessage::ChangeOffset(int value)
{
    // On the text pages the offset counts pixels of text, not of rows, so the limits come from the
    // line count. The list limits below would be wrong there.
    if (m_nPage == PAGE_READ) {
        ChangeMsgBoxOffset(value, m_nLines, 5, 115);
        return;
    }
    if (m_nPage == PAGE_WRITE) {
        ChangeMsgBoxOffset(value, m_nLines, 7, 162);
        return;
    }
    const int count = ListCount();
    if (value < 0 || count < 4)
        value = 0;
    // Four rows are in view, so the largest offset is the height of the others: two rows for a
    // list of 6. With four or fewer the list does not scroll.
    value = std::min(value, std::max(0, kRowHeight * (count - 4)));
    m_nOffset = value;
    if (count > 4) {
        m_nBarLength = std::max(10, kListHeight * kListHeight / (count * kRowHeight));
        // At the largest offset the division cancels out and leaves kListHeight - m_nBarLength,
        // which puts the bar exactly at the bottom. Multiplying first keeps the precision that
        // whole-number division would lose.
        m_nBarPos = m_nOffset * (kListHeight - m_nBarLength) / ((count - 4) * kRowHeight);
    } else {
        m_nBarPos = 0;
    }
}

// Scrolls text of the given line count within a window of visible lines, area being the height of
// its bar. The count comes from m_nLines, which the last paint measured. Without a font the limit
// is 0 and the text stays at the top.
void CVLiveStateMessage::ChangeMsgBoxOffset(int value, int lines, int visible, int area)
{
    CCVLiveFont* font = m_pHost ? m_pHost->GetFont(3) : nullptr;
    const int h = font ? font->GetLineHeight() : 0;
    const int s = font ? font->GetLineSpacing() : 0;
    // With line height 16, spacing 2, 8 lines and 5 visible, this gives 16 * 3 - 2 = 46. The
    // spacing under the last line is not scrolled to, and max stops the result from going negative
    // when everything fits.
    const int largest = std::max(0, h * (lines - visible) - s);
    if (value < 0 || lines < visible)
        value = 0;
    m_nOffset = std::min(value, largest);
    if (m_nPage == PAGE_READ && m_nLinkStart >= 0)
        LayoutLink();
    // The bar covers the share of text in view, but at least 10 pixels: 115 * 5 / 8 gives 71 for
    // the case above. That leaves 44 pixels of travel, so offset 23 of 46 puts it at 22.
    m_nBarLength = std::max(10, lines > 0 ? area * visible / lines : area);
    m_nBarPos = visible < lines && largest > 0 ? (area - m_nBarLength) * m_nOffset / largest : 0;
}

void CVLiveStateMessage::UpdateAnimation()
{
    if (m_nPage != m_nLoggedPage) {
        m_nLoggedPage = m_nPage;
        GV_LOG_INFO("[CVLiveStateMessage] page %d", m_nPage);
    }
    // The clients' replies first, so what this frame sends waits for the next frame's pump.
    CVLiveScreen::UpdateAnimation();
    // While the finger is down, the speed is the distance scrolled since the last frame. The last
    // such value is what the list glides on with after release.
    if (m_drag.dragging) {
        m_nSpeed = m_nOffset - m_drag.previous;
        m_drag.previous = m_nOffset;
    } else if (m_nSpeed != 0 && (m_nPage == PAGE_INBOX || m_nPage == PAGE_SENT)) {
        const int size = std::abs(m_nSpeed), sign = m_nSpeed > 0 ? 1 : -1;
        ChangeOffset(m_nOffset + m_nSpeed);
        // Glides lose 5 per frame, then 1, and creep on at 1 until a row lines up with the top. A
        // speed of 12 moves 12, 7, 2 and then 1 per frame. Both ends of the list are whole rows,
        // so a glide that reaches one stops there.
        if (size <= 5) {
            if (m_nOffset % kRowHeight != 0) {
                if (size > 1)
                    m_nSpeed -= sign;
            } else {
                m_nSpeed = 0;
            }
        } else {
            m_nSpeed -= sign * 5;
        }
    }
    m_pInboxMenu->Update();
    m_pReadMenu->Update();
    m_pWriteMenu->Update();
    m_pDialogMenu->Update();
    m_pSentMenu->Update();
}

// ---- drawing ---------------------------------------------------------------------------------

void CVLiveStateMessage::PaintHScoreBar(int trackFrame, int x, int top, int lines, int visible, int area)
{
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    if (!menu || lines <= visible)
        return;
    CGraphics* g = m_pHost->GetGraphics();
    // Computed again from the lines just measured, so the bar's length is right even before the
    // first scroll of a new text.
    m_nBarLength = std::max(10, area * visible / lines);
    menu->PaintFrame(g, trackFrame, 0, 0);
    PaintScrollPieces(menu, g, x, top, m_nBarPos, m_nBarLength);
}

// Paints the list from back to front: background, rows, empty rows, scroll bar, frame, title and
// buttons. Rows come straight from the client's list; the titles come from the decoded copy.
void CVLiveStateMessage::PaintList(bool inbox)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX);
    g->SetARGBColor(kWhite);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    const int count = ListCount();
    // Rows cut by a scroll would otherwise spill over the title and the buttons. The loop skips
    // rows above this band and ends at the first one below it.
    g->SetClip(0, kListTop, 480, kListHeight);
    for (int i = 0; i < count; ++i) {
        const int y = kListTop + kRowHeight * i - m_nOffset;
        if (y >= kListTop + kListHeight)
            break;
        if (y + kRowHeight <= kListTop)
            continue;
        if (i == m_nSelected) {
            if (box)
                box->PaintFrame(g, i % 2 ? 1 : 2, 36, y - 4);
        } else if (menu) {
            menu->PaintFrame(g, 4 + i % 2, 34, y);
        }
        const bool unread = m_session.m_cv_message->getMsgReadState(i) == 0;
        CCVLiveFont* senderFont = m_pHost->GetFont(unread ? 3 : 12);
        CCVLiveFont* lineFont = m_pHost->GetFont(unread ? 13 : 5);
        if (inbox && menu) {
            if (unread)
                menu->PaintFrame(g, 221, 44, y + 12);
            else
                menu->PaintFrame(g, 222, 44, y + 7);
        }
        if (senderFont)
            senderFont->DrawString(g, m_session.m_cv_message->getMsgSender(i), 90, y + 24, CGraphics::LEFT | CGraphics::VCENTER, 90);
        if (lineFont) {
            const char* title = RowTitle(i);
            lineFont->InitPage(title, 178);
            lineFont->DrawPage(g, title, 185, y + 24, CGraphics::LEFT | CGraphics::VCENTER, inbox ? 2 : 0);
            const std::string created = m_session.m_cv_message->getMsgCreatedTime(i) ? m_session.m_cv_message->getMsgCreatedTime(i) : "";
            lineFont->InitPage(created.c_str(), 65);
            lineFont->DrawPage(g, created.c_str(), 396, y + 24, CGraphics::HCENTER | CGraphics::VCENTER, 0);
        }
    }
    // Fills a short list up to four rows, keeping the alternating pattern. No offset is needed,
    // since fewer than four messages never scroll.
    for (int i = count; i < 4; ++i) {
        if (menu)
            menu->PaintFrame(g, 4 + i % 2, 34, kListTop + kRowHeight * i);
    }
    // Back to the whole 480 by 320 screen; the bar, frame, title and buttons that follow lie
    // partly outside the list band.
    g->SetClip(0, 0, 480, 320);
    if (count > 4 && menu) {
        m_nBarLength = std::max(10, kListHeight * kListHeight / (count * kRowHeight));
        menu->PaintFrame(g, 69, 219, 0);
        PaintScrollPieces(menu, g, 434, kListTop, m_nBarPos, m_nBarLength);
    }
    if (menu) {
        menu->PaintFrame(g, 1, 2, 4);
        menu->PaintFrame(g, 2, 2, 0);
    }
    if (CCVLiveFont* font = m_pHost->GetFont(0))
        font->DrawString(g, GetString(kTextInbox), 240, 30, CGraphics::HCENTER | CGraphics::TOP);
    (inbox ? m_pInboxMenu : m_pSentMenu)->Repaint(m_pHost);
    CVLiveScreen::Paint();
}

// Background shared by the read and write pages. The label picture exists once per language, so
// base 107 with language index 2 paints frame 109.
void CVLiveStateMessage::PaintSheet(int fieldFrame, int labelBase)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    g->SetARGBColor(kWhite);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu) {
        menu->PaintFrame(g, 3, 0, 0);
        menu->PaintFrame(g, 1, 0, 0);
        menu->PaintFrame(g, fieldFrame, 0, 0);
        menu->PaintFrame(g, labelBase + FlagIndex(m_pHost), 80, 70);
    }
}

// Paints the open message and measures it on the way: m_nLines set here is what later scrolling is
// limited by.
void CVLiveStateMessage::PaintRead()
{
    CGraphics* g = m_pHost->GetGraphics();
    PaintSheet(9, m_bReadingSent ? 107 : 101);
    if (CCVLiveFont* font = m_pHost->GetFont(0))
        font->DrawString(g, GetString(kTextMail), 240, 30, CGraphics::HCENTER | CGraphics::TOP);
    CCVLiveFont* font = m_pHost->GetFont(3);
    if (!font) {
        m_pReadMenu->Repaint(m_pHost);
        CVLiveScreen::Paint();
        return;
    }
    font->DrawString(g, m_strSender.c_str(), 140, 80, CGraphics::LEFT | CGraphics::VCENTER, 205);
    const int bodyLines = font->InitPage(m_strBody.c_str(), 292);
    m_nLines = bodyLines;
    const char* attention = m_session.m_cv_user->getAttention();
    CCVLiveFont* note = m_pHost->GetFont(12);
    const int type = m_session.m_cv_message->getMsgType(m_nSelected);
    // The service's attention text goes under messages received from players, and not under sent
    // ones or other types.
    const bool withNote = !m_bReadingSent && type == kTypeUser && attention && *attention && note;
    int noteLines = 0;
    if (withNote) {
        noteLines = note->InitPage(attention, 292);
        // Three empty lines separate the two texts. A body of 4 lines and a note of 2 make 9, so
        // the page scrolls although the body alone would fit, and the note starts 7 lines down.
        m_nLines = bodyLines + noteLines + 3;
    }
    const int h = font->GetLineHeight(), s = font->GetLineSpacing();
    g->SetClip(90, 108, 315, 110);
    const int top = m_nLines > 5 ? 108 - m_nOffset : 108;
    font->InitPage(m_strBody.c_str(), 292);
    font->DrawPage(g, m_strBody.c_str(), 90, top, CGraphics::LEFT | CGraphics::TOP, 0);
    if (withNote) {
        note->InitPage(attention, 292);
        note->DrawPage(g, attention, 90, top + (bodyLines + 3) * h, CGraphics::LEFT | CGraphics::TOP, 0);
    }
    if (m_nLinkStart >= 0) {
        // The link is underlined only: the game never opens it.
        int box[4];
        font->InitLinkPosition(m_strBody.c_str(), 90, top, 292, m_nLinkStart, m_nLinkEnd, box);
        const int x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
        g->SetARGBColor(kLinkColour);
        // Number of lines the link wraps onto after its first. With height 16, y0 108 and y1 140
        // it is 2: the first line is underlined from x0 to the right edge at 390, one middle line
        // in full, and the last from 90 to x1. Zero means start and end share a line.
        const int n = h > 0 ? (y1 - y0) / h : 0;
        if (n > 0) {
            g->DrawLine(x0, y0 + h - s, 390, y0 + h - s);
            for (int k = 1; k < n; ++k)
                g->DrawLine(90, y0 + (k + 1) * h - s, 390, y0 + (k + 1) * h - s);
            g->DrawLine(90, y1 + h - s, x1, y1 + h - s);
        } else {
            g->DrawLine(x0, y1 + h - s, x1, y1 + h - s);
        }
        g->SetARGBColor(kWhite);
    }
    g->SetClip(0, 0, 480, 320);
    if (m_nLines > 5)
        PaintHScoreBar(231, 393, 102, m_nLines, 5, 115);
    m_pReadMenu->Repaint(m_pHost);
    CVLiveScreen::Paint();
}

void CVLiveStateMessage::PaintWrite()
{
    CGraphics* g = m_pHost->GetGraphics();
    PaintSheet(10, 107);
    if (CCVLiveFont* font = m_pHost->GetFont(0))
        font->DrawString(g, GetString(kTextWriteTitle), 240, 30, CGraphics::HCENTER | CGraphics::TOP);
    if (CCVLiveFont* font = m_pHost->GetFont(3)) {
        font->DrawString(g, m_szRecipient, 140, 80, CGraphics::LEFT | CGraphics::VCENTER, 205);
        // Room for the longest body, the cursor and the terminator, hence the extra 2.
        char shown[kMaxBody + 2];
        // The cursor shows for 15 frames and is gone for the next 15. It is part of the measured
        // text, so it wraps and scrolls with the body.
        std::snprintf(shown, sizeof shown, "%s%s", m_szBody, (m_session.m_frameCount / 15) % 2 == 0 ? "|" : "");
        m_nLines = font->InitPage(shown, 292);
        g->SetClip(90, 108, 315, 157);
        font->DrawPage(g, shown, 90, m_nLines > 7 ? 108 - m_nOffset : 108, CGraphics::LEFT | CGraphics::TOP, 0);
        g->SetClip(0, 0, 480, 320);
        if (m_nLines > 7)
            PaintHScoreBar(232, 393, 102, m_nLines, 7, 162);
    }
    m_pWriteMenu->Repaint(m_pHost);
    CVLiveScreen::Paint();
}

// Paints the page below a notice or the loading sign. Values without a picture of their own,
// PAGE_WAITING and PAGE_MESSAGE among them, fall back to the inbox.
void CVLiveStateMessage::PaintUnder(int page)
{
    switch (page) {
    case PAGE_READ:
        PaintRead();
        break;
    case PAGE_WRITE:
        PaintWrite();
        break;
    case PAGE_SENT:
        PaintList(false);
        break;
    default:
        PaintList(true);
        break;
    }
}

void CVLiveStateMessage::Paint()
{
    // The paint helpers use the graphics object without a test of their own, so this check has to
    // come before them.
    if (!m_pHost || !m_pHost->GetGraphics())
        return;
    switch (m_nPage) {
    case PAGE_WAITING:
        PaintUnder(m_nReturnPage);
        PaintLoading();
        break;
    case PAGE_MESSAGE:
        PaintUnder(m_nReturnPage);
        // The box is told whether it stands alone; in a dialog the two buttons are painted after
        // it, so they lie on top.
        m_pMessageBox->Repaint(m_pHost, !m_bDialog);
        if (m_bDialog)
            m_pDialogMenu->Repaint(m_pHost);
        break;
    default:
        PaintUnder(m_nPage);
        break;
    }
}
