/*
 * Shows the user's friends as a list and, for a chosen one, a card from which the friend can be
 * invited, played with, written to, rated, compared or deleted. One number, m_nPage, selects what
 * is painted and who gets touches and keys; requests go out through Wait, which blocks input until
 * the reply, an error or a timeout sets the next page. Avatars, game lists, trophies and icons are
 * each fetched as a chain with one request at a time, where a position field says which entry the
 * next reply belongs to. With a pick target the screen only writes the tapped friend's name there
 * and closes. Friends are held by row number, so whatever must survive a new friend list is kept
 * by name.
 */
#include "screens/online/VLiveStateFriends.h"

#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/Touchpad.h"
#include "link/service/Base64.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerChatRoom.h"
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
#include "screens/online/VLiveStateChat.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateMessage.h"
#include "screens/online/VLiveStateTrophy.h"
#include "screens/online/VLiveWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Texts.
constexpr int kTextFriendsTitle = 29;
// PaintStateLine uses this text as a printf format with the game's name as its one argument, so
// each language's text may hold a single string conversion and no other.
constexpr int kTextPlaying = 30;
constexpr int kTextOnline = 31;
constexpr int kTextOffline = 32;
constexpr int kTextPlay = 33;
constexpr int kTextInvite = 34;
constexpr int kTextMessage = 35;
constexpr int kTextCompare = 36;
constexpr int kTextDeleteFriendQuestion = 37;
constexpr int kTextTrophies = 156;
constexpr int kTextPoints = 157;
// This text and the title below are fetched in the friend's language, not the user's; see
// StartInvitation.
constexpr int kTextInvitation = 159;
constexpr int kTextInvitationTitle = 166;
constexpr int kTextRate = 167;
constexpr int kTextAddFriend = 168;
constexpr int kTextSelf = 175;
constexpr int kTextWaitingAnswer = 187;
constexpr int kTextWhatToDo = 193;
constexpr int kTextMode1 = 194;
constexpr int kTextMode3 = 195;
constexpr int kTextThanks = 198;
constexpr int kTextPlayTitle = 201;
constexpr int kTextGone = 210;


// The lobby controller's states these pages serve.


bool IsPress(const _event& e)
{
    // In these pages phase 1 is a finger going down, 3 a move and 2 the release, as the vote
    // page's handling shows.
    return e.phase == 1;
}

// Takes at most size - 1 bytes and always ends the text, so a 16-byte field keeps 15 bytes of a
// longer name. A null source gives an empty text; a null or empty destination is left alone.
void CopyName(char* dst, std::size_t size, const char* src)
{
    if (!dst || !size)
        return;
    const std::size_t n = src ? strnlen(src, size - 1) : 0;
    if (n)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// One row of a menu table: the click id, the touch area, the label and the normal and selected
// pictures with their offset. MakeFriendsMenu turns the rows into items.
struct FriendsItemSpec {
    int id;
    _TouchRect rect;
    int text; // -1 none
    int pic, selPic, picX, picY;
};

// The constructor passes the number of rows of these three tables by hand, so a row added here
// also needs the count there changed.
constexpr FriendsItemSpec kCardItems[] = {
    {CVLiveStateFriends::ITEM_DELETE, {379, 38, 36, 36}, -1, 71, 168, 0, 0},
    {CVLiveStateFriends::ITEM_PLAY, {68, 135, 157, 56}, kTextPlay, 64, 164, 0, 0},
    {CVLiveStateFriends::ITEM_INVITE, {256, 135, 157, 56}, kTextInvite, 65, 165, 0, 0},
    {CVLiveStateFriends::ITEM_MESSAGE, {68, 212, 157, 56}, kTextMessage, 66, 166, 0, 0},
    {CVLiveStateFriends::ITEM_COMPARE, {256, 212, 157, 56}, kTextCompare, 67, 167, 0, 0},
};

// These two lie over the message box that asks the question, so Paint draws the box first and them
// after it.
constexpr FriendsItemSpec kDeleteItems[] = {
    {CVLiveStateFriends::ITEM_DELETE_NO, {136, 190, 79, 32}, kTextNo, 60, 161, 0, 9},
    {CVLiveStateFriends::ITEM_DELETE_YES, {263, 190, 79, 32}, kTextYes, 61, 162, 0, 9},
};

// Here the picture offset repeats the corner of the touch area, where the other two tables hold
// small offsets.
constexpr FriendsItemSpec kModeItems[] = {
    {CVLiveStateFriends::ITEM_MODE_1, {158, 138, 165, 35}, kTextMode1, 233, 234, 158, 138},
    {CVLiveStateFriends::ITEM_MODE_3, {158, 192, 165, 35}, kTextMode3, 233, 234, 158, 192},
};

// The caller owns the menu. A negative text gives an item without a label, and a negative font
// keeps the item's own font.
Menu* MakeFriendsMenu(CVLiveScreen* screen, const FriendsItemSpec* items, int count, int font)
{
    Menu* menu = new Menu(0, 0);
    for (int i = 0; i < count; ++i) {
        const FriendsItemSpec& s = items[i];
        MenuItem* item = menu->AddMenuItem(screen, s.id, s.text >= 0 ? screen->GetString(s.text) : nullptr, s.rect);
        if (!item)
            continue;
        item->SetPic(CVLiveScreenHandler::SPRITE_MENU, s.pic, s.picX, s.picY);
        item->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, s.selPic, s.picX, s.picY);
        if (font >= 0)
            item->SetFont(font);
    }
    return menu;
}

// "%d %s" with the singular or plural word.
void VoteLine(const CVLiveScreen& screen, char* out, std::size_t size, int count)
{
    // 0 and 1 take the singular word, 2 and more the plural.
    std::snprintf(out, size, "%d %s", count, screen.GetString(count > 1 ? kTextVotes : kTextVote));
}

} // namespace

// ---- the screen ------------------------------------------------------------------------------

CVLiveStateFriends::CVLiveStateFriends(CVLiveScreenHandler* host, char* pickTarget)
    : CVLiveScreen(host, true)
    , m_pPickTarget(pickTarget)
{
    EnableGo(false);
    m_pListMenu = new Menu(0, 0);
    if (MenuItem* add = m_pListMenu->AddMenuItem(this, ITEM_ADD, nullptr, _TouchRect{390, 20, 42, 37})) {
        add->SetPic(CVLiveScreenHandler::SPRITE_MENU, 17, 0, 2);
        add->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 152, 0, 2);
    }
    m_pCardMenu = MakeFriendsMenu(this, kCardItems, 5, 0);
    // The reputation item has neither label nor picture: it lies over the avatar that PaintCard
    // draws, and lets the key focus reach it as well.
    m_pCardMenu->AddMenuItem(this, ITEM_REPUTATION, nullptr, m_avatarArea);
    m_pDeleteMenu = MakeFriendsMenu(this, kDeleteItems, 2, -1);
    m_pModeMenu = MakeFriendsMenu(this, kModeItems, 2, -1);

    // Column i belongs to the list whose FriendScroll value is i. The friends' window is 5 * 47 =
    // 235 pixels high and starts at 53; the two comparison lists have 4 * 40 = 160 pixels from
    // 130, below the header with both players.
    const int visible[3] = {5, 4, 4}, rowHeight[3] = {47, 40, 40}, top[3] = {53, 130, 130}, barX[3] = {434, 428, 428};
    for (int i = 0; i < 3; ++i) {
        m_scroll[i].visible = visible[i];
        m_scroll[i].rowHeight = rowHeight[i];
        m_scroll[i].top = top[i];
        m_scroll[i].barX = barX[i];
    }
    MessageBox();
    // Without a friends client the list starts empty. Otherwise this fills the avatars from local
    // storage and sends for the first missing one.
    ChangeFriendCount(m_session.m_cv_userFriend ? m_session.m_cv_userFriend->GetFriendsCount() : 0);
}

// The pictures, the menus and the game records are owned here; the friends and their names stay
// with the session's clients.
CVLiveStateFriends::~CVLiveStateFriends()
{
    delete m_pListMenu;
    delete m_pCardMenu;
    delete m_pDeleteMenu;
    delete m_pModeMenu;
    for (CGLImage* p : m_pictures)
        delete p;
    for (CVLiveGameInfo* g : m_ownGames)
        delete g;
    ClearFriendGames();
}

// Drops all that belongs to one comparison. The user's own games are kept, because they are
// fetched once and serve the comparison with each further friend.
void CVLiveStateFriends::ClearFriendGames()
{
    for (CVLiveGameInfo* g : m_friendGames)
        delete g;
    m_friendGames.clear();
    for (CVLiveGameInfo* g : m_commonGames)
        delete g;
    m_commonGames.clear();
    // These lists run in parallel with m_commonGames, one entry a game, so they must be emptied
    // together with it.
    m_commonIds.clear();
    m_totals.clear();
    m_eitherCounts.clear();
    m_nCommonCount = 0;
}

// The getters here accept a row out of range, such as the -1 of m_nTouched when nothing is chosen,
// and answer null or 0, so the painters need no check of their own.
CGLImage* CVLiveStateFriends::GetPicture(int i) const
{
    return i >= 0 && i < static_cast<int>(m_pictures.size()) ? m_pictures[std::size_t(i)] : nullptr;
}

const CVLiveGameInfo* CVLiveStateFriends::GetCommonGame(int i) const
{
    return i >= 0 && i < static_cast<int>(m_commonGames.size()) ? m_commonGames[std::size_t(i)] : nullptr;
}

int CVLiveStateFriends::GetEitherCount(int i) const
{
    return i >= 0 && i < static_cast<int>(m_eitherCounts.size()) ? m_eitherCounts[std::size_t(i)] : 0;
}

int CVLiveStateFriends::GetTotal(int i) const
{
    return i >= 0 && i < static_cast<int>(m_totals.size()) ? m_totals[std::size_t(i)] : 0;
}

// Starts a list anew at its top with no drag or flick left over. The bar is as long as the visible
// share of the window: 12 friends give 5 * 5 * 47 / 12 = 97 of 235 pixels. It never gets shorter
// than 10, which matters from 118 friends on, and stays 0 when all rows fit.
void CVLiveStateFriends::SetBar(FriendScroll list, int count)
{
    Scroll& s = m_scroll[list];
    s.count = std::max(0, count);
    s.offset = 0;
    s.drag = VLiveListDrag();
    s.speed = 0;
    s.barPos = 0;
    s.barLength = 0;
    if (s.count > s.visible)
        s.barLength = std::max(10, s.visible * s.visible * s.rowHeight / s.count);
}

// The pictures are matched to the friends by row, and a new list may have another order, so all of
// them are dropped and loaded again. A retry planned for the old list is cancelled by the -1.
void CVLiveStateFriends::ChangeFriendCount(int count)
{
    for (CGLImage* p : m_pictures)
        delete p;
    m_pictures.assign(std::size_t(std::max(0, count)), nullptr);
    SetBar(LIST_FRIENDS, count);
    m_nAvatarRetries = 0;
    m_nRetryAtFrame = -1;
    LoadAllFriendAvatar();
    UpdateFriendAvatar();
}

// The first pass takes what is stored locally and sends nothing, so known avatars are all there at
// once and do not wait for the download chain.
void CVLiveStateFriends::LoadAllFriendAvatar()
{
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        if (!m_pictures[i])
            m_pictures[i] = LoadPicFromLocal(m_session.m_cv_userFriend->GetAvatarId(static_cast<int>(i)));
    }
}

// The download chain: stops at the first row without a picture, sends for it and returns; the
// reply or the final failure calls it again. m_nDownloadPos remembers the row, as the reply
// handler has no other way to tell whose picture came. When no row is empty the position goes to
// -1.
void CVLiveStateFriends::UpdateFriendAvatar()
{
    m_bAvatarsComplete = false;
    m_bDownloading = false;
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        if (m_pictures[i])
            continue;
        const char* id = m_session.m_cv_userFriend->GetAvatarId(static_cast<int>(i));
        // Local storage is asked once more, since an earlier download may have saved the same
        // avatar id for another friend.
        m_pictures[i] = LoadPicFromLocal(id);
        if (m_pictures[i])
            continue;
        // Each row has its own number of tries, so the count starts again when the chain moves to
        // another row but is kept while it stays on one.
        if (static_cast<int>(i) != m_nDownloadPos)
            m_nAvatarRetries = 0;
        m_bDownloading = true;
        m_nDownloadPos = static_cast<int>(i);
        m_session.m_cv_user->sendDownloadAvatar(id);
        return;
    }
    m_nDownloadPos = -1;
    m_bAvatarsComplete = true;
}

// A timeout or a lost link may be tried again; for other errors the caller passes false and the
// row is given up at once. The retry is only planned here and UpdateAnimation sends it.
void CVLiveStateFriends::AvatarFailed(bool retry)
{
    m_bDownloading = false;
    const int at = m_nDownloadPos;
    // With no download under way, or a list that has become shorter since, there is no row to
    // mark.
    if (at < 0 || at >= static_cast<int>(m_pictures.size()))
        return;
    if (retry && m_nAvatarRetries < kAvatarRetries) {
        // Asked again after a pause, so a slow service is not hammered.
        ++m_nAvatarRetries;
        m_nRetryAtFrame = m_session.m_frameCount + kAvatarRetryFrames;
        return;
    }
    // Given up: this friend shows the default avatar and the next one is fetched.
    delete m_pictures[std::size_t(at)];
    // The empty picture fills the slot, and UpdateFriendAvatar passes over filled slots. A null
    // left here would make the chain ask for the same avatar again.
    m_pictures[std::size_t(at)] = new CGLImage();
    m_nAvatarRetries = 0;
    UpdateFriendAvatar();
}

// Sets the scroll position in pixels, held between the top and the last full window. With 12
// friends the largest offset is 7 * 47 = 329; there the bar stands at 329 * (235 - 97) / 329 = 138
// and ends exactly at the window's 235.
void CVLiveStateFriends::ChangeOffset(int offset, FriendScroll list)
{
    Scroll& s = m_scroll[list];
    if (offset < 0 || s.count < s.visible)
        offset = 0;
    offset = std::min(offset, std::max(0, (s.count - s.visible) * s.rowHeight));
    s.offset = offset;
    // The test also guards the division: with count equal to visible the divisor would be 0.
    if (s.count > s.visible)
        s.barPos = offset * (s.visible * s.rowHeight - s.barLength) / ((s.count - s.visible) * s.rowHeight);
}

// The return page has two uses: it is painted beneath the box, and it is where a press leads
// afterwards.
void CVLiveStateFriends::ShowMessage(const char* title, const char* text, int returnPage)
{
    m_pMessageBox->SetTitle(title);
    m_pMessageBox->SetText(text ? text : "");
    m_nReturnPage = returnPage;
    m_nPage = PAGE_MESSAGE;
}

// Touches and keys are swallowed on the waiting page, so each request sent with it needs a reply
// or error path that sets another page. The return page is painted beneath the loading picture
// meanwhile.
void CVLiveStateFriends::Wait(int returnPage)
{
    m_nReturnPage = returnPage;
    m_nPage = PAGE_WAITING;
}

void CVLiveStateFriends::SwitchState()
{
    // Takes the avatar chain up again from the first row that still has no picture.
    UpdateFriendAvatar();
}

// ---- touches and keys ------------------------------------------------------------------------

void CVLiveStateFriends::OpenCard(int row)
{
    // m_nFriend is a row of the current friend list and holds only until the next list arrives;
    // FriendListArrived checks or replaces it.
    m_nFriend = row;
    m_nPage = PAGE_CARD;
}

// Shared by a tap and the confirm key. Setting the speed to 0 stops a running flick, so the list
// does not slide on under the chosen row.
void CVLiveStateFriends::TapRow(FriendScroll list, int row)
{
    Scroll& s = m_scroll[list];
    s.speed = 0;
    if (row < 0 || row >= s.count)
        return;
    m_nTouched = row;
    if (list == LIST_FRIENDS) {
        // A friendship still waiting for an answer cannot be opened or picked.
        if (m_session.m_cv_userFriend->GetState(row) == 4)
            return;
        // The pick target must have room for 16 bytes, the size written here. The name is all the
        // caller gets; then the screen closes.
        if (m_pPickTarget) {
            CopyName(m_pPickTarget, 16, m_session.m_cv_userFriend->GetName(row));
            m_pHandler->PopCVLiveState(true);
            return;
        }
        OpenCard(row);
    } else if (list == LIST_GAMES) {
        OpenCommonGame(row);
    }
}

// The button bar is asked first, then the list, and last the add button, which gets just the
// events the drag did not claim.
void CVLiveStateFriends::HandleEventList(const _event& e, FriendScroll list)
{
    if (CVLiveScreen::HandleEvent(e))
        return;
    Scroll& s = m_scroll[list];
    const int height = s.visible * s.rowHeight;
    switch (s.drag.Handle(e, s.top, height, s.offset, [&](int offset) { ChangeOffset(offset, list); })) {
    case VLiveListDrag::TAP:
        // Rows of the trophies page cannot be tapped.
        if (list != LIST_TROPHIES && InsideArea(e.x, e.y, 34, s.top, 413, height))
            TapRow(list, (s.offset + e.y - s.top) / s.rowHeight);
        s.speed = 0;
        return;
    case VLiveListDrag::TOOK:
        return;
    case VLiveListDrag::NOT_MINE:
        break;
    }
    // While a friend is being picked the add button is neither painted nor served.
    if (list == LIST_FRIENDS && !m_pPickTarget)
        m_pListMenu->HandleEvent(e);
}

// Each page decides alone who sees an event. The list, message, waiting and vote pages answer true
// for whatever comes, so nothing reaches what lies beneath.
bool CVLiveStateFriends::HandleEvent(const _event& e)
{
    switch (m_nPage) {
    case PAGE_LIST:
        HandleEventList(e, LIST_FRIENDS);
        return true;
    case PAGE_COMPARE:
        HandleEventList(e, LIST_GAMES);
        return true;
    case PAGE_TROPHIES:
        HandleEventList(e, LIST_TROPHIES);
        return true;
    case PAGE_CARD:
        // A finger going down on the avatar asks for the reputation at once.
        if (IsPress(e) && RectContains(m_avatarArea, e.x, e.y)) {
            OnMenuItemClicked(ITEM_REPUTATION);
            return true;
        }
        if (m_pCardMenu->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    case PAGE_DELETE:
        if (m_pDeleteMenu->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    case PAGE_VOTE:
        if (e.phase == 1) {
            // A press beside the box closes it without a vote. A press in the band of the thumbs
            // starts one, a move can change it, and the release sends it.
            if (!InsideArea(e.x, e.y, 80, 85, 324, 152)) {
                m_nPage = PAGE_CARD;
            } else if (e.y >= 91 && e.y <= 194) {
                m_bVoting = true;
                m_nVote = Evaluate(e.x);
            }
        } else if (e.phase == 3 && m_bVoting) {
            // Sliding off the box sideways cancels: with m_bVoting false the release that follows
            // sends nothing.
            if (e.x < 80 || e.x > 400)
                m_bVoting = false;
            else
                m_nVote = Evaluate(e.x);
        } else if (e.phase == 2 && m_bVoting) {
            m_bVoting = false;
            // The page changes before the request is sent. The reply arrives as
            // FN_POINT_REPUTATION and leads to the thanks message.
            Wait(PAGE_CARD);
            m_session.m_cv_user->sendPointUserReputation(m_session.m_cv_userFriend->GetName(m_nFriend), m_nVote);
        }
        return true;
    case PAGE_PLAY:
        if (IsPress(e) && !InsideArea(e.x, e.y, 69, 59, 344, 194)) {
            m_nPage = PAGE_CARD;
            return true;
        }
        return m_pModeMenu->HandleEvent(e);
    case PAGE_MESSAGE:
        if (IsPress(e)) {
            // After a vote the friend list is fetched again before the card returns, since the
            // reputation on the card is read from that list.
            if (m_bVoteSent) {
                m_bVoteSent = false;
                Wait(PAGE_CARD);
                m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
            } else {
                m_nPage = m_nReturnPage;
            }
        }
        return true;
    case PAGE_WAITING:
    default:
        return true;
    }
}

bool CVLiveStateFriends::HandleKey(int key)
{
    switch (m_nPage) {
    case PAGE_LIST:
    case PAGE_COMPARE: {
        // The list and the comparison share their key handling; only the friends list has the add
        // button and reacts to left and right.
        const FriendScroll list = m_nPage == PAGE_LIST ? LIST_FRIENDS : LIST_GAMES;
        Scroll& s = m_scroll[list];
        if (key == GvKey::Up || key == GvKey::Down) {
            if (s.count <= 0)
                return true;
            m_nTouched = KeyRow(m_nTouched, s.count, key == GvKey::Down);
            // Scrolls to bring the chosen row into view; ChangeOffset then keeps the result inside
            // the list's range.
            ChangeOffset(OffsetShowing(m_nTouched, s.offset, s.rowHeight, s.visible), list);
            // The add button loses the focus, so that the confirm key acts on the chosen row and
            // not on the button.
            m_pListMenu->ClearFocus();
            return true;
        }
        if ((key == GvKey::Left || key == GvKey::Right) && list == LIST_FRIENDS && !m_pPickTarget)
            return m_pListMenu->HandleKey(key);
        if (IsConfirmKey(key)) {
            if (list == LIST_FRIENDS && m_pListMenu->GetFocus() >= 0)
                return m_pListMenu->HandleKey(key);
            // Nothing has been chosen while m_nTouched is -1; the key is then swallowed.
            if (m_nTouched >= 0)
                TapRow(list, m_nTouched);
            return true;
        }
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        return true;
    }
    case PAGE_TROPHIES:
        if (key == GvKey::Up || key == GvKey::Down) {
            // Trophy rows cannot be chosen, so the arrows move the window by one row and
            // ChangeOffset stops it at both ends.
            Scroll& s = m_scroll[LIST_TROPHIES];
            ChangeOffset(s.offset + (key == GvKey::Down ? s.rowHeight : -s.rowHeight), LIST_TROPHIES);
            return true;
        }
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        return true;
    case PAGE_CARD:
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        return m_pCardMenu->HandleKey(key);
    case PAGE_DELETE:
        // Escape is handled here because OnMenuItemClicked has no back step for this page: its
        // default case closes the whole screen. The play page does the same.
        if (key == GvKey::Escape) {
            m_nPage = PAGE_CARD;
            return true;
        }
        return m_pDeleteMenu->HandleKey(key);
    case PAGE_PLAY:
        if (key == GvKey::Escape) {
            m_nPage = PAGE_CARD;
            return true;
        }
        return m_pModeMenu->HandleKey(key);
    case PAGE_VOTE:
        // Left and right choose the thumb, Return sends it.
        if (key == GvKey::Left || key == GvKey::Right) {
            // A choice by key counts as a started vote, so the confirm key sends nothing before
            // left or right was pressed.
            m_bVoting = true;
            m_nVote = key == GvKey::Left ? kVoteGood : kVoteBad;
        } else if (IsConfirmKey(key) && m_bVoting) {
            m_bVoting = false;
            Wait(PAGE_CARD);
            m_session.m_cv_user->sendPointUserReputation(m_session.m_cv_userFriend->GetName(m_nFriend), m_nVote);
        } else if (key == GvKey::Escape) {
            m_bVoting = false;
            m_nPage = PAGE_CARD;
        }
        return true;
    case PAGE_MESSAGE:
        if (IsConfirmKey(key) || key == GvKey::Escape || key == GvKey::Space) {
            // A made-up press sends the keys through the same branch as a touch, including the
            // fetch after a vote. The message page does not look at the position, so none is set.
            _event press;
            press.phase = 1;
            HandleEvent(press);
        }
        return true;
    case PAGE_WAITING:
    default:
        return true;
    }
}

// The one place where the menus' items act, whether touched, focused or called from HandleEvent.
// The friend's items rely on m_nFriend being the row of the open card.
void CVLiveStateFriends::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK: {
        IGameApp* app = GameApp();
        // Leaving from the list while the game reports live status 1 also hides the live screens
        // when the multiplayer hub is served. The hub's process is marked done only if it is in
        // its friends page state.
        if (app && app->GetCorvaneLiveStatus() == 1 && m_nPage == PAGE_LIST) {
            m_pHandler->PopCVLiveState(true);
            if (m_session.ServesMultiplayerHub()) {
                if (m_session.OnlineState().m_nState == COnlineState::STATE_FRIENDS_PAGE)
                    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
                app->SetCVLiveShown(false);
            }
            return;
        }
        // Back goes one level up: trophies, comparison, card, list. The list that is left is
        // scrolled to its top, so it opens there next time.
        switch (m_nPage) {
        case PAGE_CARD:
            m_nPage = PAGE_LIST;
            return;
        case PAGE_COMPARE:
            m_nPage = PAGE_CARD;
            ChangeOffset(0, LIST_GAMES);
            return;
        case PAGE_TROPHIES:
            m_nPage = PAGE_COMPARE;
            ChangeOffset(0, LIST_TROPHIES);
            return;
        default:
            m_pHandler->PopCVLiveState(true);
            return;
        }
    }
    case ITEM_ADD: {
        if (m_nPage != PAGE_LIST)
            return;
        // Emptied before the editor opens, because CheckNewFriend takes any text in it as an
        // entered name. Going back in the editor leaves it empty, and nothing is sent.
        m_szNewFriend[0] = '\0';
        // The editor writes up to 15 bytes and the end mark straight into m_szNewFriend, which
        // lives in this screen beneath it.
        CVLiveState* edit = new CVLiveStateEdit(m_pHost, GetString(kTextAddFriend), m_szNewFriend, false, 15);
        // Once pushed the editor belongs to the handler; a refused one has to be freed here.
        if (!m_pHandler->PushCVLiveState(edit))
            delete edit;
        return;
    }
    case ITEM_DELETE:
        m_pMessageBox->SetTitle(GetString(kTextConfirm));
        m_pMessageBox->SetText(GetString(kTextDeleteFriendQuestion));
        m_nReturnPage = m_nPage;
        m_nPage = PAGE_DELETE;
        return;
    case ITEM_PLAY:
        // Kept by name: choosing a mode fetches the friend list anew, and the friend may then
        // stand in another row.
        CopyName(m_szTargetFriend, sizeof m_szTargetFriend, m_session.m_cv_userFriend->GetName(m_nFriend));
        m_nPage = PAGE_PLAY;
        return;
    case ITEM_INVITE:
        // The list is fetched before inviting, because the friend's current state decides between
        // a chat and a message. m_bInvitePending makes FriendListArrived go on with the
        // invitation.
        Wait(m_nPage);
        m_bInvitePending = true;
        CopyName(m_szTargetFriend, sizeof m_szTargetFriend, m_session.m_cv_userFriend->GetName(m_nFriend));
        m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
        return;
    case ITEM_MESSAGE: {
        // The messages screen keeps a pointer to its recipient: it lives in this screen, below it.
        CopyName(m_szTargetFriend, sizeof m_szTargetFriend, m_session.m_cv_userFriend->GetName(m_nFriend));
        CVLiveState* messages = new CVLiveStateMessage(m_pHost, m_szTargetFriend);
        if (!m_pHandler->PushCVLiveState(messages))
            delete messages;
        return;
    }
    case ITEM_COMPARE:
        StartCompare();
        return;
    case ITEM_REPUTATION:
        // The item covers the card's avatar; without a chosen friend there is no name to ask for.
        if (m_nFriend < 0)
            return;
        m_session.m_cv_user->sendGetReputation(m_session.m_cv_userFriend->GetName(m_nFriend));
        // The last choice is cleared before the vote page opens, which happens when FN_REPUTATION
        // is answered.
        m_nVote = 0;
        Wait(PAGE_CARD);
        return;
    case ITEM_DELETE_NO:
        m_nPage = PAGE_CARD;
        return;
    case ITEM_DELETE_YES:
        // The card's friend is about to vanish, so the way back from here is the list and not the
        // card. The reply fetches the list again.
        Wait(PAGE_LIST);
        m_session.m_cv_userFriend->sendDelUserFriend(m_session.m_cv_userFriend->GetName(m_nFriend));
        return;
    case ITEM_MODE_1:
    case ITEM_MODE_3:
        // The number is passed on unchanged to AutoStartGame once the new list shows that the
        // friend is still there.
        m_nPlayMode = id == ITEM_MODE_1 ? 1 : 3;
        m_bPlayPending = true;
        Wait(PAGE_CARD);
        m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
        return;
    default:
        CVLiveScreen::OnMenuItemClicked(id);
        return;
    }
}

// Polled each frame on the list and comparison pages, as the editor reports nothing: it only
// leaves a text in m_szNewFriend. Emptying the field at the end makes one entry lead to one
// request or one error, not one a frame.
void CVLiveStateFriends::CheckNewFriend()
{
    if (!m_szNewFriend[0])
        return;
    const char* own = m_session.m_cv_user->getUserName();
    // The user's own name is refused without regard to case before the characters are checked.
    if (own && strcasecmp(m_szNewFriend, own) == 0) {
        ShowMessage(GetString(kTextError), GetString(kTextSelf), PAGE_LIST);
    } else if (!CheckInput(m_szNewFriend)) {
        ShowMessage(GetString(kTextError), GetErrorString(kErrBadCharacters), PAGE_LIST);
    } else {
        m_session.m_cv_userFriend->sendAddUserFriend(m_szNewFriend, GetString(kTextFriendRequest));
        Wait(m_nPage);
    }
    m_szNewFriend[0] = '\0';
}

// During a drag the speed is the distance moved since the last frame. After the release the list
// runs on and slows by visible pixels a frame, then by one. In the friends list a speed of 23 goes
// 18, 13, 8, 3, 2, 1 and stays at 1 until a row lines up with the top.
void CVLiveStateFriends::Flick(FriendScroll list)
{
    Scroll& s = m_scroll[list];
    if (s.drag.dragging) {
        s.speed = s.offset - s.drag.previous;
        s.drag.previous = s.offset;
        return;
    }
    if (s.speed == 0)
        return;
    const int size = std::abs(s.speed), sign = s.speed > 0 ? 1 : -1;
    if (size <= s.visible) {
        ChangeOffset(s.offset + s.speed, list);
        // Stops only on a row's edge. Both ends of the list are such edges, so a flick that runs
        // into an end also comes to rest.
        if (s.offset % s.rowHeight != 0) {
            if (size > 1)
                s.speed -= sign;
        } else {
            s.speed = 0;
        }
    } else {
        ChangeOffset(s.offset + s.speed, list);
        s.speed -= sign * s.visible;
    }
}

void CVLiveStateFriends::UpdateAnimation()
{
    // The page is logged when it changes, not each frame.
    if (m_nPage != m_nLoggedPage) {
        m_nLoggedPage = m_nPage;
        GV_LOG_INFO("[CVLiveStateFriends] page %d", m_nPage);
    }
    // The clients' replies first, so what this frame sends waits for the next frame's pump.
    CVLiveScreen::UpdateAnimation();
    switch (m_nPage) {
    case PAGE_LIST:
        Flick(LIST_FRIENDS);
        if (!m_pPickTarget)
            m_pListMenu->Update();
        CheckNewFriend();
        break;
    case PAGE_COMPARE:
        Flick(LIST_GAMES);
        CheckNewFriend();
        break;
    case PAGE_TROPHIES:
        Flick(LIST_TROPHIES);
        CheckNewFriend();
        break;
    case PAGE_CARD:
        m_pCardMenu->Update();
        break;
    case PAGE_DELETE:
        m_pDeleteMenu->Update();
        break;
    case PAGE_PLAY:
        m_pModeMenu->Update();
        break;
    default:
        break;
    }
    // Sends the avatar request that AvatarFailed put off. It waits for its frame and for a moment
    // with no other avatar on the way.
    if (m_nRetryAtFrame >= 0 && m_session.m_frameCount >= m_nRetryAtFrame && !m_bDownloading) {
        m_nRetryAtFrame = -1;
        const int at = m_nDownloadPos;
        // The list may have changed during the pause, so the row must still exist and still lack a
        // picture.
        if (at >= 0 && at < static_cast<int>(m_pictures.size()) && !m_pictures[std::size_t(at)]) {
            m_bDownloading = true;
            m_session.m_cv_user->sendDownloadAvatar(m_session.m_cv_userFriend->GetAvatarId(at));
        }
    }
}

// ---- replies ---------------------------------------------------------------------------------

void CVLiveStateFriends::StartInvitation(int index)
{
    // The friend reads the invitation, so the texts are taken in the language the service reports
    // for the friend.
    const int slot = StringManager::getLangIndexFromServer(m_session.m_cv_userFriend->GetCurrentLanguage(index));
    const char* invitation = GetString(kTextInvitation, slot);
    const char* name = m_session.m_cv_userFriend->GetName(index);
    if (m_session.m_cv_userFriend->GetState(index) == 2) {
        m_nPage = PAGE_CARD;
        const char* own = m_session.m_cv_user->getUserName();
        CVXPlayerChatRoom* room = m_session.m_cv_chat ? m_session.m_cv_chat->CreateChatRoom(own, own) : nullptr;
        if (room) {
            char lower[64];
            // The room is given the friend's name in lower case; a null name becomes an empty one.
            CVXPlayerChat::ToLower(name ? name : "", lower, sizeof lower);
            room->Invite(lower, invitation);
        }
        // The chat screen takes the room over.
        if (!room)
            return;
        // If the chat screen cannot be pushed, deleting it is all that is left to do, as the room
        // was handed to it.
        CVLiveState* chat = new CVLiveStateChat(m_pHost, room);
        if (!m_pHandler->PushCVLiveState(chat))
            delete chat;
        return;
    }
    const std::string title = GetString(kTextInvitationTitle, slot);
    const std::string body = invitation;
    // Title and body travel as Base64, and the length passed on is that of the encoded body, not
    // of the text.
    const std::string title64 = Base64Encode(title.data(), static_cast<int>(title.size()));
    const std::string body64 = Base64Encode(body.data(), static_cast<int>(body.size()));
    // m_nReturnPage still holds the page the invitation started from, since Wait stored it;
    // calling Wait again with it keeps that page through the second request.
    Wait(m_nReturnPage);
    m_session.m_cv_message->SendOnlineMessage(name, 2, title64.c_str(), body64.c_str(), static_cast<int>(body64.size()));
}

// The same reply ends several requests: a refresh after adding, deleting or voting, and the first
// half of inviting and playing. The two pending flags tell which. The avatars are rebuilt first in
// each case, as they follow the rows.
void CVLiveStateFriends::FriendListArrived()
{
    ChangeFriendCount(m_session.m_cv_userFriend->GetFriendsCount());
    if (!m_bPlayPending && !m_bInvitePending) {
        m_nPage = m_nReturnPage;
        // After a friend was removed the card's row may lie past the end; the list is shown
        // instead.
        if (m_nPage == PAGE_CARD && (m_nFriend < 0 || m_nFriend >= m_session.m_cv_userFriend->GetFriendsCount()))
            m_nPage = PAGE_LIST;
        return;
    }
    int found = -1;
    for (int i = 0; i < m_session.m_cv_userFriend->GetFriendsCount(); ++i) {
        const char* name = m_session.m_cv_userFriend->GetName(i);
        // Searched by name without regard to case, because the old row number means nothing in the
        // new list.
        if (name && strcasecmp(name, m_szTargetFriend) == 0) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // The friend is no longer in the list. Both flags are cleared, or the next refresh would
        // take up the abandoned request.
        m_nFriend = 0;
        m_nTouched = 0;
        m_bPlayPending = false;
        m_bInvitePending = false;
        ShowMessage(GetString(kTextError), GetString(kTextGone), PAGE_LIST);
        return;
    }
    m_nFriend = found;
    m_nTouched = found;
    if (m_bPlayPending) {
        m_bPlayPending = false;
        m_nPage = PAGE_CARD;
        m_session.AutoStartGame(m_nPlayMode, m_session.m_cv_userFriend->GetName(found));
        return;
    }
    // Cleared before the invitation starts, so that a later friend list counts as a plain refresh.
    m_bInvitePending = false;
    StartInvitation(found);
}

// Replies are sorted by function and not by page; the chains find their place through their own
// position fields. Functions this screen does not know go to the base class.
void CVLiveStateFriends::OnRequestSuccess(int function, char* data, int length)
{
    switch (function) {
    case FN_FRIENDS:
        FriendListArrived();
        return;
    case FN_ADD_FRIEND:
    case FN_DEL_FRIEND:
        // The client's list is out of date now, so the wait goes on with a fetch and
        // FriendListArrived shows the page.
        Wait(PAGE_LIST);
        m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
        return;
    case FN_REPUTATION:
        m_bVoting = false;
        m_nPage = PAGE_VOTE;
        return;
    case FN_POINT_REPUTATION:
        // Makes the press that closes the thanks message fetch the friends again.
        m_bVoteSent = true;
        ShowMessage("", GetString(kTextThanks), PAGE_CARD);
        return;
    case FN_SEND_MESSAGE:
        if (!m_pPickTarget && m_nFriend >= 0) {
            m_nPage = PAGE_CARD;
        } else {
            m_nPage = m_nReturnPage;
        }
        return;
    case FN_DOWNLOAD_AVATAR: {
        m_bDownloading = false;
        const int at = m_nDownloadPos;
        if (at >= 0 && at < static_cast<int>(m_pictures.size())) {
            std::string bytes;
            CGLImage* picture = nullptr;
            // A readable picture is also stored under its avatar id, so it need not be downloaded
            // again. An unreadable one leaves an empty picture, which ends the request for this
            // row.
            if (CVXPlayerUser::ReadAvatarPicture(data, length, bytes)) {
                picture = new CGLImage(bytes.data(), static_cast<int>(bytes.size()));
                SavePicToLocal(m_session.m_cv_userFriend->GetAvatarId(at), bytes.data(), static_cast<int>(bytes.size()));
            } else {
                picture = new CGLImage();
            }
            delete m_pictures[std::size_t(at)];
            m_pictures[std::size_t(at)] = picture;
        }
        m_nAvatarRetries = 0;
        // The next link of the chain; it runs even when the row was out of range, so the other
        // avatars are still fetched.
        UpdateFriendAvatar();
        return;
    }
    case FN_LOGOUT:
        m_session.AutoStartGame(m_nPlayMode, m_session.m_cv_userFriend->GetName(m_nFriend));
        m_pHandler->TerminateGame();
        return;
    case FN_USER_GAME_LIST:
        GameListArrived();
        return;
    case FN_USER_GAME_TROPHY_LIST:
        UserTrophiesArrived(data, length);
        return;
    case FN_GAME_TROPHY_LIST:
        GameTrophiesArrived(data, length);
        return;
    case FN_GAME_ICON:
    case FN_TROPHY_ICON:
        IconArrived(function == FN_GAME_ICON, data, length);
        return;
    default:
        CVLiveScreen::OnRequestSuccess(function, data, length);
        return;
    }
}

// Except for icons, the error text goes into the box first and the function then decides what else
// must be undone. Pending play and invite requests are dropped when the friend list or a change to
// it fails.
void CVLiveStateFriends::OnRequestFailure(int function, int code)
{
    // Icons are skipped quietly: the page stays as it was.
    if (function == FN_GAME_ICON || function == FN_TROPHY_ICON) {
        // A failed icon counts as done: the position moves past it and the chain goes on, so one
        // missing icon does not hold up the rest.
        if (m_nPage == PAGE_WAITING)
            m_nPage = m_nReturnPage;
        if (function == FN_GAME_ICON) {
            ++m_nLoadingPos;
            LoadGameIcon();
        } else {
            ++m_nIconPos;
            LoadTrophyIcon();
        }
        return;
    }
    m_pMessageBox->SetTitle(GetString(kTextError));
    m_pMessageBox->SetText(GetErrorString(code));
    // On the waiting and message pages the return page is already right. Storing the current page
    // there would send the user back to a page that only waits.
    if (m_nPage != PAGE_WAITING && m_nPage != PAGE_MESSAGE)
        m_nReturnPage = m_nPage;
    m_nPage = PAGE_MESSAGE;
    switch (function) {
    case FN_ADD_FRIEND:
    case FN_DEL_FRIEND:
    case FN_FRIENDS:
        m_bPlayPending = false;
        m_bInvitePending = false;
        return;
    case FN_POINT_REPUTATION:
        m_nReturnPage = PAGE_CARD;
        return;
    case FN_USER_GAME_LIST:
    case FN_USER_GAME_TROPHY_LIST:
    case FN_GAME_TROPHY_LIST:
        return;
    case FN_DOWNLOAD_AVATAR:
        // A timeout is the only code that is tried again; with others the friend gets the empty
        // picture.
        AvatarFailed(code == kErrTimeout);
        return;
    case FN_NO_FUNCTION:
        // A lost link stops the avatar being fetched: start the loading again.
        m_bDownloading = false;
        UpdateFriendAvatar();
        CVLiveScreen::OnRequestFailure(function, code);
        return;
    default:
        CVLiveScreen::OnRequestFailure(function, code);
        return;
    }
}

// Turns an avatar's timeout into a failure with kErrTimeout, the code OnRequestFailure needs to
// plan a retry.
void CVLiveStateFriends::OnRequestTimeout(int function)
{
    if (function == FN_DOWNLOAD_AVATAR) {
        OnRequestFailure(function, kErrTimeout);
        return;
    }
    CVLiveScreen::OnRequestTimeout(function);
}

void CVLiveStateFriends::OnNetworkError()
{
    // An avatar that could not be fetched is tried again like one that timed out.
    if (m_bDownloading) {
        // Cleared before the base class handles the error, so that the planned retry can start
        // once its frame comes.
        m_bDownloading = false;
        AvatarFailed(true);
    }
    CVLiveScreen::OnNetworkError();
}

// ---- the comparison --------------------------------------------------------------------------

CVLiveGameInfo* CVLiveStateFriends::GetCommonGameInfo(CVLiveGameInfo* list, int count, int gameId)
{
    for (int i = 0; list && i < count; ++i) {
        if (list[i].gameId == gameId)
            return &list[i];
    }
    return nullptr;
}


namespace {

// The record found stays with the list. Null means that this player does not have the game.
CVLiveGameInfo* FindGame(const std::vector<CVLiveGameInfo*>& list, int gameId)
{
    for (CVLiveGameInfo* g : list) {
        if (g->gameId == gameId)
            return g;
    }
    return nullptr;
}

// Copies the client's game list into records of this screen. The copy is needed because the same
// getters serve the user's list first and the friend's after the next reply. A missing game id
// becomes 0.
void BuildGameList(CVXPlayerUser* user, std::vector<CVLiveGameInfo*>& out)
{
    for (CVLiveGameInfo* g : out)
        delete g;
    out.clear();
    for (int i = 0; i < user->getNumberUserGameList(); ++i) {
        auto* g = new CVLiveGameInfo;
        CopyName(g->name, sizeof g->name, user->getUserGameName(i));
        const char* pid = user->getUserGamePID(i);
        g->gameId = pid ? std::atoi(pid) : 0;
        g->score = user->getUserGameTrophy(i);
        out.push_back(g);
    }
}

} // namespace

// Starts a chain of requests: the user's games, the friend's games, then for each common game both
// players' trophies, then each game's full trophy list and last the icons. The first step is left
// out once the user's games are known.
void CVLiveStateFriends::StartCompare()
{
    m_nCommonCount = 0;
    // The name is copied because later steps of the chain ask for the same friend again.
    CopyName(m_szCompareFriend, sizeof m_szCompareFriend, m_session.m_cv_userFriend->GetName(m_nFriend));
    Wait(m_nPage);
    if (!m_bOwnGamesFetched)
        m_session.m_cv_user->sendGetUserGameList(nullptr, 0, 0);
    else
        m_session.m_cv_user->sendGetUserGameList(m_szCompareFriend, 0, 0);
}

void CVLiveStateFriends::GameListArrived()
{
    // Two replies of the same kind arrive in turn. The first one fills the user's games and asks
    // for the friend's; the flag then stays set, so later comparisons begin with the second.
    if (!m_bOwnGamesFetched) {
        BuildGameList(m_session.m_cv_user, m_ownGames);
        m_bOwnGamesFetched = true;
        m_session.m_cv_user->sendGetUserGameList(m_szCompareFriend, 0, 0);
        return;
    }
    ClearFriendGames();
    BuildGameList(m_session.m_cv_user, m_friendGames);
    // The common games keep the order of the user's own list, and m_commonIds sets the order of
    // all the steps that follow.
    for (CVLiveGameInfo* own : m_ownGames) {
        if (FindGame(m_friendGames, own->gameId))
            m_commonIds.push_back(own->gameId);
    }
    m_nCommonCount = static_cast<int>(m_commonIds.size());
    m_nLoadingPos = 0;
    // With nothing in common the chain ends here; m_commonIds[0] below needs at least one entry.
    if (m_nCommonCount == 0) {
        SetBar(LIST_GAMES, 0);
        m_nPage = PAGE_COMPARE;
        return;
    }
    m_bTrophySideUser = true;
    m_session.m_cv_user->sendGetUserGameTrophyList(m_commonIds[0], m_session.m_cv_user->getUserName());
}

// Two replies a game, the user's first and the friend's second. With two common games A and B they
// come as user A, friend A, user B, friend B; m_bTrophySideUser says whose is next, and the
// position moves on after the friend's.
void CVLiveStateFriends::UserTrophiesArrived(char* data, int length)
{
    int count = 0;
    TrophyInfo* list = processTrophyList(data, length, count);
    // A reply that fits no common game is freed and the chain stops with it.
    if (m_nLoadingPos < 0 || m_nLoadingPos >= m_nCommonCount) {
        delete[] list;
        return;
    }
    const int id = m_commonIds[std::size_t(m_nLoadingPos)];
    if (m_bTrophySideUser) {
        // The parsed list goes to the game record when there is one, and is freed here when there
        // is not.
        if (CVLiveGameInfo* g = FindGame(m_ownGames, id))
            g->SetTrophies(list, count);
        else
            delete[] list;
        m_bTrophySideUser = false;
        m_session.m_cv_user->sendGetUserGameTrophyList(id, m_szCompareFriend);
        return;
    }
    if (CVLiveGameInfo* g = FindGame(m_friendGames, id))
        g->SetTrophies(list, count);
    else
        delete[] list;
    m_bTrophySideUser = true;
    ++m_nLoadingPos;
    if (m_nLoadingPos < m_nCommonCount) {
        m_session.m_cv_user->sendGetUserGameTrophyList(m_commonIds[std::size_t(m_nLoadingPos)], m_session.m_cv_user->getUserName());
        return;
    }
    // The position starts over for the third pass, which asks once a game for its full list of
    // trophies.
    m_nLoadingPos = 0;
    for (CVLiveGameInfo* g : m_commonGames)
        delete g;
    m_commonGames.clear();
    for (int i = 0; i < m_nCommonCount; ++i) {
        auto* g = new CVLiveGameInfo;
        g->gameId = m_commonIds[std::size_t(i)];
        m_commonGames.push_back(g);
    }
    // The counts get their full size before the first reply, so that each can be stored by
    // position.
    m_totals.assign(std::size_t(m_nCommonCount), 0);
    m_eitherCounts.assign(std::size_t(m_nCommonCount), 0);
    m_session.m_cv_user->sendGetGameTrophyList(m_commonIds[0]);
}

// The full list of a game gives the total that the comparison shows after the slash. After the
// last game the counts are made, the page opens and the icons follow, so the page does not wait
// for them.
void CVLiveStateFriends::GameTrophiesArrived(char* data, int length)
{
    int count = 0;
    TrophyInfo* list = processTrophyList(data, length, count);
    if (m_nLoadingPos < 0 || m_nLoadingPos >= static_cast<int>(m_commonGames.size())) {
        delete[] list;
        return;
    }
    m_commonGames[std::size_t(m_nLoadingPos)]->SetTrophies(list, count);
    m_totals[std::size_t(m_nLoadingPos)] = list ? count : 0;
    ++m_nLoadingPos;
    if (m_nLoadingPos < m_nCommonCount) {
        m_session.m_cv_user->sendGetGameTrophyList(m_commonIds[std::size_t(m_nLoadingPos)]);
        return;
    }
    SortCommonGameList();
    SetBar(LIST_GAMES, m_nCommonCount);
    // The field held a row of the friends list until now; on this page it means a game, and none
    // is chosen yet.
    m_nTouched = -1;
    m_nPage = PAGE_COMPARE;
    m_nLoadingPos = 0;
    LoadGameIcon();
}

// The order stays as it is: this fills in each common game's name and counts the trophies that at
// least one of the two players has. ShownTrophies applies the same test, so the count equals the
// rows it returns; change both together.
void CVLiveStateFriends::SortCommonGameList()
{
    for (std::size_t i = 0; i < m_commonGames.size(); ++i) {
        CVLiveGameInfo* common = m_commonGames[i];
        const CVLiveGameInfo* own = FindGame(m_ownGames, common->gameId);
        const CVLiveGameInfo* other = FindGame(m_friendGames, common->gameId);
        if (own)
            CopyName(common->name, sizeof common->name, own->name);
        int either = 0;
        for (int t = 0; t < common->trophyCount; ++t) {
            const int id = common->trophies[t].id;
            if ((own && CVLiveStateTrophy::HasTheTrophy(own->trophies, own->trophyCount, id)) ||
                (other && CVLiveStateTrophy::HasTheTrophy(other->trophies, other->trophyCount, id)))
                ++either;
        }
        if (i < m_eitherCounts.size())
            m_eitherCounts[i] = either;
    }
}

// Cuts the Base64 text out of a game icon's reply. In "0|QUJD|7|png", 12 characters long, the
// fourth field has 3, so the size is 12 - 3 - 5 = 4 and the text taken from position 2 is "QUJD".
// The 5 covers the two characters in front and three between the text and the fourth field.
bool CVLiveStateFriends::GameIconText(const char* data, int length, std::string& out)
{
    out.clear();
    if (!data || length <= 2)
        return false;
    // An end mark inside the data shortens it; the fields are only looked for before it.
    length = static_cast<int>(strnlen(data, std::size_t(length)));
    // The fourth '|'-separated field, at most nine characters.
    int field = 0, at = 0;
    while (at < length && field < 3) {
        if (data[at] == '|')
            ++field;
        ++at;
    }
    int kind = 0;
    while (field == 3 && at + kind < length && data[at + kind] != '|' && kind < 9)
        ++kind;
    const int size = length - kind - 5;
    // A length that is not positive or that runs past the data gives no icon.
    if (size <= 0 || 2 + size > length)
        return false;
    out.assign(data + 2, std::size_t(size));
    return true;
}

// Takes icons from local storage as far as they go and stops at the first one that has to be
// fetched. IconArrived, or a failure, moves the position on and calls this again, so one request
// at a time is out.
void CVLiveStateFriends::LoadGameIcon()
{
    m_bLoadingGameIcons = true;
    while (m_nLoadingPos < static_cast<int>(m_commonGames.size())) {
        CVLiveGameInfo* g = m_commonGames[std::size_t(m_nLoadingPos)];
        char name[32];
        std::snprintf(name, sizeof name, "Game-%d", g->gameId);
        if (CGLImage* cached = LoadPicFromLocal(name)) {
            g->SetIcon(cached);
            ++m_nLoadingPos;
            continue;
        }
        m_session.m_cv_user->sendGetGameIcon(g->gameId);
        return;
    }
    m_bLoadingGameIcons = false;
}

void CVLiveStateFriends::OpenCommonGame(int row)
{
    m_nTouched = row;
    // The count made in SortCommonGameList sets the scroll range, so it must match the rows
    // PaintCompareDetail draws.
    SetBar(LIST_TROPHIES, GetEitherCount(row));
    m_nPage = PAGE_TROPHIES;
    m_nIconPos = 0;
    // The game icons' chain gives way to the trophies of the game opened.
    m_bLoadingGameIcons = false;
    LoadTrophyIcon();
}

// The trophies' version of the icon chain. m_nIconPos runs over all trophies of the game, not over
// the rows shown, so it must not be used as a row number.
void CVLiveStateFriends::LoadTrophyIcon()
{
    m_bLoadingTrophyIcons = true;
    CVLiveGameInfo* common = m_nTouched >= 0 && m_nTouched < static_cast<int>(m_commonGames.size())
                                 ? m_commonGames[std::size_t(m_nTouched)]
                                 : nullptr;
    const CVLiveGameInfo* own = common ? FindGame(m_ownGames, common->gameId) : nullptr;
    const CVLiveGameInfo* other = common ? FindGame(m_friendGames, common->gameId) : nullptr;
    while (common && m_nIconPos < common->trophyCount) {
        TrophyInfo& t = common->trophies[m_nIconPos];
        const bool listed = (own && CVLiveStateTrophy::HasTheTrophy(own->trophies, own->trophyCount, t.id)) ||
                            (other && CVLiveStateTrophy::HasTheTrophy(other->trophies, other->trophyCount, t.id));
        // Trophies neither player has are never shown, so no icon is fetched for them, nor for one
        // that already has its icon.
        if (!listed || t.icon) {
            ++m_nIconPos;
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "Trophy-%d", t.id);
        if (CGLImage* cached = LoadPicFromLocal(name)) {
            t.icon = cached;
            ++m_nIconPos;
            continue;
        }
        m_session.m_cv_user->sendGetTrophyIcon(t.id);
        return;
    }
    m_bLoadingTrophyIcons = false;
}

void CVLiveStateFriends::IconArrived(bool gameIcon, const char* data, int length)
{
    std::string text, bytes;
    // A trophy's reply is Base64 as a whole, while a game's has other fields around it that
    // GameIconText removes.
    const bool have = gameIcon ? GameIconText(data, length, text) : (data && length > 0 && (text.assign(data, strnlen(data, std::size_t(length))), true));
    const bool decoded = have && Base64Decode(text.c_str(), bytes) && !bytes.empty();
    char name[32];
    if (gameIcon) {
        if (m_nLoadingPos >= 0 && m_nLoadingPos < static_cast<int>(m_commonGames.size())) {
            CVLiveGameInfo* g = m_commonGames[std::size_t(m_nLoadingPos)];
            if (decoded) {
                std::snprintf(name, sizeof name, "Game-%d", g->gameId);
                g->SetIcon(new CGLImage(bytes.data(), static_cast<int>(bytes.size())));
                SavePicToLocal(name, bytes.data(), static_cast<int>(bytes.size()));
            }
        }
        ++m_nLoadingPos;
        // Once a trophy page was opened the flag is false: the icon that was still on its way is
        // kept, but no further game icon is requested.
        if (m_bLoadingGameIcons)
            LoadGameIcon();
        return;
    }
    CVLiveGameInfo* common = m_nTouched >= 0 && m_nTouched < static_cast<int>(m_commonGames.size())
                                 ? m_commonGames[std::size_t(m_nTouched)]
                                 : nullptr;
    if (common && m_nIconPos >= 0 && m_nIconPos < common->trophyCount && decoded) {
        TrophyInfo& t = common->trophies[m_nIconPos];
        std::snprintf(name, sizeof name, "Trophy-%d", t.id);
        // The old icon is freed before it is replaced, as the entry owns it.
        delete t.icon;
        t.icon = new CGLImage(bytes.data(), static_cast<int>(bytes.size()));
        SavePicToLocal(name, bytes.data(), static_cast<int>(bytes.size()));
    }
    ++m_nIconPos;
    LoadTrophyIcon();
}

// The result points into the common game's own trophies and is valid only until the next
// comparison clears them. The painter asks for it anew each time, so icons that arrive later
// appear by themselves.
std::vector<const TrophyInfo*> CVLiveStateFriends::ShownTrophies() const
{
    std::vector<const TrophyInfo*> out;
    const CVLiveGameInfo* common = GetCommonGame(m_nTouched);
    if (!common)
        return out;
    const CVLiveGameInfo* own = FindGame(m_ownGames, common->gameId);
    const CVLiveGameInfo* other = FindGame(m_friendGames, common->gameId);
    for (int t = 0; t < common->trophyCount; ++t) {
        const int id = common->trophies[t].id;
        if ((own && CVLiveStateTrophy::HasTheTrophy(own->trophies, own->trophyCount, id)) ||
            (other && CVLiveStateTrophy::HasTheTrophy(other->trophies, other->trophyCount, id)))
            out.push_back(&common->trophies[t]);
    }
    return out;
}

// ---- drawing ---------------------------------------------------------------------------------

void CVLiveStateFriends::Dim()
{
    CGraphics* g = m_pHost->GetGraphics();
    g->SetARGBColor(kDimColour);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(kWhite);
}

void CVLiveStateFriends::PaintScrollBar(FriendScroll list)
{
    const Scroll& s = m_scroll[list];
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    if (!menu || s.count <= s.visible)
        return;
    CGraphics* g = m_pHost->GetGraphics();
    // The clip keeps the pieces of the bar inside its track. The full screen is restored at the
    // end, or later drawing would be cut to these ten pixels.
    g->SetClip(s.barX, s.top, 10, s.visible * s.rowHeight);
    menu->PaintFrame(g, 211, s.barX, s.top);
    PaintScrollPieces(menu, g, s.barX, s.top, s.barPos, s.barLength);
    g->SetClip(0, 0, 480, 320);
}

// The common end of the three list pages, called while the clip still covers the rows. With 3
// friends, rows 3 and 4 are filled with frames 5 and 4, which carries on the alternating pattern.
// No offset is needed, as a list with empty rows cannot scroll.
void CVLiveStateFriends::FinishList(FriendScroll list, int rows, int rowFrame, int frame)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    const Scroll& s = m_scroll[list];
    // The empty rows of a short list, the frame round the rows, the bar and the button bar.
    for (int i = rows; i < s.visible && menu; ++i)
        menu->PaintFrame(g, rowFrame + i % 2, 32, s.top + s.rowHeight * i);
    // The clip is lifted first because the frame, the bar and the buttons lie partly outside the
    // rows' window.
    g->SetClip(0, 0, 480, 320);
    if (menu)
        menu->PaintFrame(g, frame, 0, 0);
    PaintScrollBar(list);
    CVLiveScreen::Paint();
}

void CVLiveStateFriends::PaintStateLine(int state, const char* game, int iconX, int iconY, int textX, int textY, int width)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    CCVLiveFont* font = m_pHost->GetFont(5);
    int icon = -1;
    char text[160] = {};
    // The states seen here are 1 offline, 2 online, 3 playing and 4 waiting for an answer to the
    // friend request; for other numbers neither icon nor text is drawn.
    switch (state) {
    case 1:
        icon = 73;
        CopyName(text, sizeof text, GetString(kTextOffline));
        break;
    case 2:
        icon = 72;
        CopyName(text, sizeof text, GetString(kTextOnline));
        break;
    case 3:
        icon = 72;
        std::snprintf(text, sizeof text, GetString(kTextPlaying), game ? game : "");
        break;
    case 4:
        icon = 73;
        CopyName(text, sizeof text, GetString(kTextWaitingAnswer));
        break;
    default:
        return;
    }
    if (menu)
        menu->PaintFrame(g, icon, iconX, iconY);
    if (font) {
        // The page is laid out for the given width first, and DrawPage then draws it at that
        // layout.
        font->InitPage(text, width);
        font->DrawPage(g, text, textX, textY, CGraphics::LEFT | CGraphics::VCENTER, 0);
    }
}

void CVLiveStateFriends::PaintList()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* flags = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_FLAG);
    g->SetARGBColor(kWhite);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu)
        menu->PaintFrame(g, 1, 1, -1);
    if (CCVLiveFont* font = m_pHost->GetFont(1))
        font->DrawString(g, GetString(kTextFriendsTitle), 235, 39, CGraphics::HCENTER | CGraphics::VCENTER);
    if (!m_pPickTarget)
        m_pListMenu->Repaint(m_pHost);

    const Scroll& s = m_scroll[LIST_FRIENDS];
    // Rows at the edges of a scrolled list are drawn in full and cut off by this clip.
    g->SetClip(0, s.top, 480, s.visible * s.rowHeight);
    for (int i = 0; i < s.count; ++i) {
        const int y = s.top + s.rowHeight * i - s.offset;
        // Leaves out rows wholly outside the window. Scrolled by 60, row 0 starts at -7 and ends
        // at 40, above the top of 53, and is skipped; row 1 spans 40 to 87 and is drawn in part.
        if (y + s.rowHeight <= s.top || y >= s.top + s.visible * s.rowHeight)
            continue;
        if (menu)
            menu->PaintFrame(g, 4 + i % 2, 32, y);
        if (i == m_nTouched && menu)
            menu->PaintFrame(g, 220, 32, y);
        PaintAvatar(GetPicture(i), 56, y + 5, 37, 37);
        if (flags) {
            g->BeginScale(0.6f, 0.6f, 105, y + 5);
            flags->PaintFrame(g, CountryToIndex(m_session.m_cv_userFriend->GetCountry(i)), 105, y + 5);
            g->EndScale();
        }
        const double reputation = m_session.m_cv_userFriend->GetReputation(i);
        if (menu) {
            menu->PaintFrame(g, 98, 155, y + 30);
            for (int j = 0; j < reputation && j < 5; ++j)
                menu->PaintFrame(g, 99, 155 + 11 * j, y + 30);
        }
        if (CCVLiveFont* font = m_pHost->GetFont(4))
            font->DrawString(g, m_session.m_cv_userFriend->GetName(i), 155, y + 29, CGraphics::LEFT | CGraphics::BOTTOM, 85);
        if (CCVLiveFont* font = m_pHost->GetFont(10)) {
            char score[16];
            std::snprintf(score, sizeof score, "%d", m_session.m_cv_userFriend->GetTotalTrophyScore(i));
            font->DrawString(g, score, 286, y + 17, CGraphics::RIGHT | CGraphics::TOP);
        }
        if (menu)
            menu->PaintFrame(g, 133, 291, y + 15);
        PaintStateLine(m_session.m_cv_userFriend->GetState(i), m_session.m_cv_userFriend->GetCurrentGame(i), 400, y + 12, 320, y + 25, 80);
    }
    FinishList(LIST_FRIENDS, s.count, 4, 217);
}

void CVLiveStateFriends::PaintCard()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* flags = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_FLAG);
    const int f = m_nFriend;
    // A new friend list can arrive while the card is the current page, so the row is checked
    // before each use of it.
    if (f < 0 || f >= m_session.m_cv_userFriend->GetFriendsCount()) {
        // The friend left the list under the card: the list stands in until a page changes.
        PaintList();
        return;
    }
    g->SetARGBColor(kWhite);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu) {
        menu->PaintFrame(g, 0, 0, 0);
        // The card sits on the panel of the comparison pages.
        menu->PaintFrame(g, 210, 0, 0);
    }
    PaintAvatar(GetPicture(f), 67, 40, 0, 0);
    if (CCVLiveFont* font = m_pHost->GetFont(4))
        font->DrawString(g, m_session.m_cv_userFriend->GetName(f), 154, 45, CGraphics::LEFT | CGraphics::TOP, 130);
    // Only the whole part counts here: 3.7 lights three of the five stars. A negative value is
    // taken as 0.
    const int stars = static_cast<int>(std::floor(std::max(0.0, m_session.m_cv_userFriend->GetReputation(f))));
    for (int i = 0; i < 5 && menu; ++i)
        menu->PaintFrame(g, i < stars ? 74 : 76, 154 + 20 * i, 70);
    if (CCVLiveFont* font = m_pHost->GetFont(10)) {
        char score[16];
        std::snprintf(score, sizeof score, "%d", m_session.m_cv_userFriend->GetTotalTrophyScore(f));
        font->DrawString(g, score, 154, 122, CGraphics::LEFT | CGraphics::BOTTOM);
        // The number is measured after drawing, so that the trophy picture can follow right behind
        // it whatever its digits.
        font->UpdateStringSizeEN(score);
        if (menu)
            menu->PaintFrame(g, 133, font->GetTextWidth() + 162, 97);
    }
    if (flags) {
        g->BeginScale(0.6f, 0.6f, 290, 40);
        flags->PaintFrame(g, CountryToIndex(m_session.m_cv_userFriend->GetCountry(f)), 290, 40);
        g->EndScale();
    }
    const int state = m_session.m_cv_userFriend->GetState(f);
    PaintStateLine(state, m_session.m_cv_userFriend->GetCurrentGame(f), 297, 90, 330, 102, state == 4 ? 90 : 85);
    m_pCardMenu->Repaint(m_pHost);
    CVLiveScreen::Paint();
}

// Built in layers: the card, the dimming, the box, and on top the thumbs with the two counts. The
// order matters, as Dim covers whatever was drawn before it.
void CVLiveStateFriends::PaintVote()
{
    PaintCard();
    Dim();
    CGraphics* g = m_pHost->GetGraphics();
    if (ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX))
        box->PaintFrame(g, 12, 0, 0);
    if (CCVLiveFont* font = m_pHost->GetFont(2))
        font->DrawString(g, GetString(kTextRate), 240, 75, CGraphics::HCENTER | CGraphics::VCENTER);
    if (ASprite* evaluate = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_EVALUATE)) {
        int leftAnim = 0, leftStep = 0, rightAnim = 1, rightStep = 0;
        // Once a side is chosen its thumb plays another animation of four steps, and the other one
        // stays still.
        if (m_bVoting) {
            if (m_nVote == kVoteGood) {
                leftAnim = 2;
                leftStep = m_session.m_frameCount % 4;
            } else {
                rightAnim = 3;
                rightStep = m_session.m_frameCount % 4;
            }
        } else {
            // Until then the thumbs take turns in a cycle of 50 frames: the left one plays its
            // five steps three times in frames 0 to 14, the right one moves in frames 26 to 39,
            // and both rest between.
            const int f = m_session.m_frameCount % 50;
            if (f <= 14)
                leftStep = f % 5;
            else if (f >= 26 && f <= 39)
                rightStep = (f - 25) % 5;
        }
        evaluate->PaintAFrame(g, leftAnim, leftStep, 100, 115, 0, 0, 0);
        evaluate->PaintAFrame(g, rightAnim, rightStep, 290, 115, 0, 0, 0);
    }
    if (CCVLiveFont* font = m_pHost->GetFont(3)) {
        char line[64];
        VoteLine(*this, line, sizeof line, m_session.m_cv_user->getUserGoodReputationCount());
        font->DrawString(g, line, 140, 220, CGraphics::HCENTER | CGraphics::VCENTER);
        VoteLine(*this, line, sizeof line, m_session.m_cv_user->getUserBadReputationCount());
        font->DrawString(g, line, 335, 220, CGraphics::HCENTER | CGraphics::VCENTER);
    }
}

// Layered like the vote page, with the two mode buttons drawn last so that the dimming does not
// reach them.
void CVLiveStateFriends::PaintPlay()
{
    PaintCard();
    Dim();
    CGraphics* g = m_pHost->GetGraphics();
    if (ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX))
        box->PaintFrame(g, 12, 0, 0);
    if (CCVLiveFont* font = m_pHost->GetFont(2))
        font->DrawString(g, GetString(kTextPlayTitle), 240, 75, CGraphics::HCENTER | CGraphics::VCENTER);
    if (CCVLiveFont* font = m_pHost->GetFont(6))
        font->DrawString(g, GetString(kTextWhatToDo), 240, 110, CGraphics::HCENTER | CGraphics::VCENTER);
    m_pModeMenu->Repaint(m_pHost);
}

// The user's columns come from m_ownGames and the friend's from m_friendGames, both looked up by
// game id, because a row's position is valid only in m_commonGames.
void CVLiveStateFriends::PaintCompare()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX);
    g->SetARGBColor(kWhite);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu)
        menu->PaintFrame(g, 210, 0, 0);
    CCVLiveFont* name = m_pHost->GetFont(4);
    CCVLiveFont* score = m_pHost->GetFont(10);
    CCVLiveFont* small = m_pHost->GetFont(3);
    char text[32];
    // The user on the left, the friend on the right.
    PaintAvatar(m_pHost->GetAvatarImage(), 50, 35, 0, 0);
    if (name)
        name->DrawString(g, m_session.m_cv_user->getUserName(), 135, 45, CGraphics::LEFT | CGraphics::TOP, 90);
    if (score) {
        std::snprintf(text, sizeof text, "%d", m_session.m_cv_user->getTotalTrophy());
        score->DrawString(g, text, 135, 100, CGraphics::LEFT | CGraphics::BOTTOM);
        score->UpdateStringSizeEN(text);
        if (menu)
            menu->PaintFrame(g, 133, score->GetTextWidth() + 140, 76);
    }
    PaintAvatar(GetPicture(m_nFriend), 353, 35, 0, 0);
    if (name)
        name->DrawString(g, m_session.m_cv_userFriend->GetName(m_nFriend), 344, 45, CGraphics::RIGHT | CGraphics::TOP, 90);
    if (score) {
        std::snprintf(text, sizeof text, "%d", m_session.m_cv_userFriend->GetTotalTrophyScore(m_nFriend));
        score->DrawString(g, text, 282, 100, CGraphics::LEFT | CGraphics::BOTTOM);
        score->UpdateStringSizeEN(text);
        if (menu)
            menu->PaintFrame(g, 133, score->GetTextWidth() + 287, 76);
    }
    if (small) {
        small->DrawString(g, GetString(kTextPoints), 62, 128, CGraphics::LEFT | CGraphics::BOTTOM);
        small->DrawString(g, GetString(kTextTrophies), 125, 128, CGraphics::LEFT | CGraphics::BOTTOM);
        small->DrawString(g, GetString(kTextPoints), 273, 128, CGraphics::LEFT | CGraphics::BOTTOM);
        small->DrawString(g, GetString(kTextTrophies), 334, 128, CGraphics::LEFT | CGraphics::BOTTOM);
    }
    const Scroll& s = m_scroll[LIST_GAMES];
    g->SetClip(0, s.top, 480, s.visible * s.rowHeight);
    // The second bound guards against a row count that is larger than the list of games.
    for (int i = 0; i < s.count && i < static_cast<int>(m_commonGames.size()); ++i) {
        const int y = s.top + s.rowHeight * i - s.offset;
        if (y + s.rowHeight <= s.top || y >= s.top + s.visible * s.rowHeight)
            continue;
        const CVLiveGameInfo* common = m_commonGames[std::size_t(i)];
        if (menu)
            menu->PaintFrame(g, 214 + i % 2, 32, y);
        if (i == m_nTouched && menu)
            menu->PaintFrame(g, 220, 32, y);
        // An icon that has not come yet is replaced by an animation of eight frames, 15 to 22,
        // chosen by the frame counter. The scale of 40/57 brings a picture of 57 pixels to the
        // row's height of 40.
        if (common->icon && !common->icon->IsNull()) {
            g->BeginScale(40.0f / 57.0f, 40.0f / 57.0f, 220, y + 1);
            g->DrawImage(common->icon, 220, y + 1, CGraphics::LEFT | CGraphics::TOP);
            g->EndScale();
        } else if (box) {
            box->PaintFrame(g, 15 + m_session.m_frameCount % 8, 227, y + 10);
        }
        if (!small)
            continue;
        const CVLiveGameInfo* own = FindGame(m_ownGames, common->gameId);
        const CVLiveGameInfo* other = FindGame(m_friendGames, common->gameId);
        std::snprintf(text, sizeof text, "%d", own ? own->score : 0);
        small->DrawString(g, text, 82, y + 15, CGraphics::HCENTER | CGraphics::TOP);
        // Trophies won over all trophies of the game; a player without a record for the game shows
        // 0.
        std::snprintf(text, sizeof text, "%d/%d", own ? own->trophyCount : 0, GetTotal(i));
        small->DrawString(g, text, 170, y + 15, CGraphics::HCENTER | CGraphics::TOP);
        std::snprintf(text, sizeof text, "%d", other ? other->score : 0);
        small->DrawString(g, text, 292, y + 15, CGraphics::HCENTER | CGraphics::TOP);
        std::snprintf(text, sizeof text, "%d/%d", other ? other->trophyCount : 0, GetTotal(i));
        small->DrawString(g, text, 380, y + 15, CGraphics::HCENTER | CGraphics::TOP);
    }
    FinishList(LIST_GAMES, s.count, 214, 216);
}

// The page of one common game: a header with both players' points and trophies, and below it the
// trophies at least one of them has. m_nTouched is the game here and m_nFriend still the friend.
void CVLiveStateFriends::PaintCompareDetail()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX);
    const CVLiveGameInfo* common = GetCommonGame(m_nTouched);
    g->SetARGBColor(kWhite);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu)
        menu->PaintFrame(g, 210, 0, 0);
    // Without a chosen game only the background and the button bar are painted, so back still
    // works.
    if (!common) {
        CVLiveScreen::Paint();
        return;
    }
    if (common->icon && !common->icon->IsNull()) {
        g->BeginScale(74.0f / 57.0f, 74.0f / 57.0f, 50, 45);
        g->DrawImage(common->icon, 50, 45, CGraphics::LEFT | CGraphics::TOP);
        g->EndScale();
    } else if (box) {
        box->PaintFrame(g, 15 + m_session.m_frameCount % 8, 57, 50);
    }
    const CVLiveGameInfo* own = FindGame(m_ownGames, common->gameId);
    const CVLiveGameInfo* other = FindGame(m_friendGames, common->gameId);
    char text[32];
    if (CCVLiveFont* name = m_pHost->GetFont(4)) {
        name->DrawString(g, common->name, 130, 50, CGraphics::LEFT | CGraphics::TOP, 120);
        name->DrawString(g, m_session.m_cv_user->getUserName(), 290, 50, CGraphics::HCENTER | CGraphics::TOP, 80);
        name->DrawString(g, m_session.m_cv_userFriend->GetName(m_nFriend), 390, 50, CGraphics::HCENTER | CGraphics::TOP, 80);
    }
    if (CCVLiveFont* small = m_pHost->GetFont(3)) {
        small->DrawString(g, GetString(kTextPoints), 130, 95, CGraphics::LEFT | CGraphics::BOTTOM);
        small->DrawString(g, GetString(kTextTrophies), 130, 120, CGraphics::LEFT | CGraphics::BOTTOM);
        std::snprintf(text, sizeof text, "%d", own ? own->score : 0);
        small->DrawString(g, text, 290, 95, CGraphics::HCENTER | CGraphics::BOTTOM);
        std::snprintf(text, sizeof text, "%d", other ? other->score : 0);
        small->DrawString(g, text, 390, 95, CGraphics::HCENTER | CGraphics::BOTTOM);
        std::snprintf(text, sizeof text, "%d/%d", own ? own->trophyCount : 0, GetTotal(m_nTouched));
        small->DrawString(g, text, 290, 120, CGraphics::HCENTER | CGraphics::BOTTOM);
        std::snprintf(text, sizeof text, "%d/%d", other ? other->trophyCount : 0, GetTotal(m_nTouched));
        small->DrawString(g, text, 390, 120, CGraphics::HCENTER | CGraphics::BOTTOM);
    }
    const Scroll& s = m_scroll[LIST_TROPHIES];
    // Rows are numbered in this filtered list, which may be shorter than the game's own list of
    // trophies.
    const std::vector<const TrophyInfo*> rows = ShownTrophies();
    CCVLiveFont* label = m_pHost->GetFont(5);
    g->SetClip(0, s.top, 480, s.visible * s.rowHeight);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int y = s.top + s.rowHeight * i - s.offset;
        if (y + s.rowHeight <= s.top || y >= s.top + s.visible * s.rowHeight)
            continue;
        const TrophyInfo* t = rows[std::size_t(i)];
        if (menu)
            menu->PaintFrame(g, 214 + i % 2, 32, y);
        if (t->icon && !t->icon->IsNull()) {
            g->BeginScale(40.0f / 48.0f, 40.0f / 48.0f, 70, y + 1);
            g->DrawImage(t->icon, 70, y + 1, CGraphics::LEFT | CGraphics::TOP);
            g->EndScale();
        } else if (box) {
            box->PaintFrame(g, 15 + m_session.m_frameCount % 8, 77, y + 10);
        }
        // The trophy's name beside its icon, so a row says which trophy it is.
        if (label && t->name)
            label->DrawString(g, t->name, 118, y + 20, CGraphics::LEFT | CGraphics::VCENTER, 140);
        if (menu) {
            // One mark for each player: frame 212 when the player has this trophy and 213 when
            // not. A player without a record for the game gets 213 throughout.
            menu->PaintFrame(g, own && CVLiveStateTrophy::HasTheTrophy(own->trophies, own->trophyCount, t->id) ? 212 : 213, 270, y + 5);
            menu->PaintFrame(g, other && CVLiveStateTrophy::HasTheTrophy(other->trophies, other->trophyCount, t->id) ? 212 : 213, 370, y + 5);
        }
    }
    FinishList(LIST_TROPHIES, static_cast<int>(rows.size()), 214, 216);
}

// Paints what lies beneath a message or the loading picture, chosen by m_nReturnPage. The delete,
// vote and play pages are reduced to their card, so that two boxes never lie over each other.
void CVLiveStateFriends::PaintPageUnder()
{
    switch (m_nReturnPage) {
    case PAGE_CARD:
    case PAGE_DELETE:
    case PAGE_VOTE:
    case PAGE_PLAY:
        // Checked here as well, since an action can end with the friend gone from the list while
        // the card is still the return page.
        if (m_nFriend >= 0 && m_nFriend < m_session.m_cv_userFriend->GetFriendsCount())
            PaintCard();
        else
            PaintList();
        break;
    case PAGE_COMPARE:
        PaintCompare();
        break;
    case PAGE_TROPHIES:
        PaintCompareDetail();
        break;
    default:
        PaintList();
        break;
    }
}

// Without a host or its graphics nothing is drawn; the page painters rely on this test and use
// both unchecked.
void CVLiveStateFriends::Paint()
{
    if (!m_pHost || !m_pHost->GetGraphics())
        return;
    switch (m_nPage) {
    case PAGE_LIST:
        PaintList();
        break;
    case PAGE_CARD:
        PaintCard();
        break;
    case PAGE_WAITING:
        PaintPageUnder();
        PaintLoading();
        break;
    case PAGE_DELETE:
        PaintCard();
        // The box must come before the buttons, which lie on top of it.
        m_pMessageBox->Repaint(m_pHost);
        m_pDeleteMenu->Repaint(m_pHost);
        break;
    case PAGE_VOTE:
        PaintVote();
        break;
    case PAGE_COMPARE:
        PaintCompare();
        break;
    case PAGE_TROPHIES:
        PaintCompareDetail();
        break;
    case PAGE_PLAY:
        PaintPlay();
        break;
    case PAGE_MESSAGE:
        PaintPageUnder();
        m_pMessageBox->Repaint(m_pHost, true);
        break;
    default:
        break;
    }
}
