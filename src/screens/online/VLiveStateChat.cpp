/*
 * Runs the chat page with several rooms open at once. A room is a pair found by address: the
 * service object in m_pRooms and the history record in m_infos, with m_pCurrentRoom and
 * m_pCurrentInfo naming the pair on show. Room events find the pair, append to its history, then
 * recompute the scroll range before jumping to the bottom. m_nMode decides which menu, touch, key
 * and paint code is active. The text editor and the friend picker are pushed on top and leave
 * their results in m_szTyped and m_pPickBuffer, which SwitchState consumes when the chat is back
 * on top.
 */
#include "screens/online/VLiveStateChat.h"

#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "link/service/Base64.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerChatRoom.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/XPApi.h"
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
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Online texts.
enum {
    TEXT_CONFIRM = 3,
    TEXT_ERROR = 22,
    TEXT_QUESTION = 38,
    TEXT_SEND = 42,
    TEXT_FRIEND_REQUEST = 151,
    TEXT_NEW_ROOM = 158,
    TEXT_INVITE_REASON = 159,
    TEXT_LEFT = 160,
    TEXT_SYSTEM = 161,
    TEXT_DISCONNECTED = 162,
    TEXT_NO = 164,
    TEXT_YES = 163,
    TEXT_CHAT_INVITATION = 166,
    TEXT_JOINED = 172,
    TEXT_ROOM_FULL = 192,
    TEXT_ASK_LEAVE = 199,
    TEXT_ASK_CLOSE = 200,
    TEXT_ASK_FRIEND = 202,
    TEXT_WELCOME = 204,
    TEXT_JOIN_FAILED = 208,
};

// Sprite frames of the chat (textbox sheet unless said).
enum {
    BG_CHAT = 1,         // background sheet
    BG_INPUT_BAR = 2,    // background sheet
    FRAME_PICKER = 12,
    FRAME_NAME_PLATE = 23,
    FRAME_BODY = 24,     // + colour
    FRAME_TAIL = 32,     // + colour
    FRAME_SWATCH = 42,   // + colour
    FRAME_TAB_CURRENT = 50,
    FRAME_TAB = 52,
    FRAME_NEW_TAB_FULL = 60, // - open rooms
    FRAME_PICKED = 64,   // + colour
    FRAME_BAR_TOP = 73,
    FRAME_BAR_MIDDLE = 74,
    FRAME_BAR_BOTTOM = 75,
    FRAME_NOT_FRIEND = 76,
};

constexpr int kChatFont = 3;
constexpr int kTabFont = 13;
// Fonts are absent in tests without the online packs: a plain line height then.
constexpr int kFallbackLineHeight = 16;
constexpr int kNameWidth = 79;
// The height of the name area at the top of a record: GetPosTalker accepts a tap only within these
// pixels.
constexpr int kNameLine = 26;
// The colour picker's cells: the highlight rectangles of the eight swatches.
constexpr int kPickerLeft = 81, kPickerTop = 87, kPickerCellW = 78, kPickerCellH = 53;
// The longest texts an invitation keeps (longer ones are cut at a character).
constexpr int kRoomMax = 255;
// Also the size limit of the buffer in Bounded, so no text that passes through there can be longer
// than this.
constexpr int kReasonMax = 511;
constexpr int kInvitationTextSize = 128;
constexpr int kNoticeSize = 64;

// The friends screen picks into a buffer of this size.
constexpr int kPickSize = 16;

// snprintf cut back to a whole character when the result did not fit.
void FormatBounded(char* out, int size, const char* format, ...)
{
    if (size <= 0)
        return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out, static_cast<size_t>(size), format, args);
    va_end(args);
    if (n < 0) {
        out[0] = '\0';
        return;
    }
    // The result was cut. The code walks back over continuation bytes to the last lead byte and
    // drops that character if its bytes are not all there. With size 4 and the text "ab" plus a
    // two-byte letter, three bytes fit: a, b and a lead byte that needs 2 but has 1, so end moves
    // from 3 to 2 and "ab" remains.
    if (n >= size) {
        int end = size - 1;
        // Drop a character the cut split (its lead byte and any continuation bytes).
        int i = end;
        while (i > 0 && (static_cast<unsigned char>(out[i - 1]) & 0xC0) == 0x80)
            --i;
        if (i > 0 && (static_cast<unsigned char>(out[i - 1]) & 0x80)) {
            const unsigned char lead = static_cast<unsigned char>(out[i - 1]);
            const int need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (end - (i - 1) < need)
                end = i - 1;
        }
        out[end] = '\0';
    }
}

// A copy of at most max bytes of a text, cut at a character.
std::string Bounded(const char* text, int max)
{
    // Null becomes an empty string, so a history record always has text to measure and draw. The
    // text goes through "%s", so percent signs in what a player wrote are plain characters.
    if (!text)
        return std::string();
    char buffer[kReasonMax + 1];
    FormatBounded(buffer, std::min(max, kReasonMax) + 1, "%s", text);
    return buffer;
}

bool SameName(const char* a, const char* b)
{
    // Letter case is ignored, since the same player's name can arrive in lower case from the chat
    // and as typed from the user service. Null matches nothing, not even another null.
    return a && b && !strcasecmp(a, b);
}

bool IsSystemSender(const CVLiveScreen& screen, const std::string& sender)
{
    // System lines carry one of two senders: the fixed kSystemSender for the welcome and the
    // failed join, and the translated word for joins, leaves and disconnects. Both must be tested,
    // or a notice would be taken for a player's message.
    return sender == CVLiveStateChat::kSystemSender || sender == screen.GetString(TEXT_SYSTEM);
}

CGraphics* GraphicsOf(CVLiveScreenHandler* host)
{
    return host ? host->GetGraphics() : nullptr;
}

} // namespace

// ---- the chat screen ---------------------------------------------------------------------------

CVLiveStateChat::ChatRoomInfo::~ChatRoomInfo()
{
    delete otherAvatar;
}

CVLiveStateChat::CVLiveStateChat(CVLiveScreenHandler* host, CVXPlayerChatRoom* room)
    : CVLiveScreen(host, true)
{
    // The chat draws its own buttons instead of the bar.
    delete m_pMenu;
    // The base class tests this pointer before using it, so null switches the standard bar off for
    // events, keys, updates and painting. Left dangling, it would be deleted again by the base
    // destructor.
    m_pMenu = nullptr;

    m_pChatMenu = new Menu(0, 0);
    struct Button {
        int id;
        _TouchRect rect;
        int title;
        int sprite, pic, px, py, sel, sx, sy;
    };
    // The order of the rows is also the order of the buttons for the keyboard focus. A title of -1
    // means no text. The send and colour buttons show their pressed frame 8 pixels further up and
    // left, for example 405, 285 against 397, 277.
    const Button buttons[] = {
        {ITEM_SEND, {405, 285, 72, 32}, TEXT_SEND, CVLiveScreenHandler::SPRITE_TEXTBOX, 41, 405, 285, 61, 397, 277},
        {ITEM_LEAVE, {5, 197, 69, 28}, -1, CVLiveScreenHandler::SPRITE_MENU, 237, 5, 197, 238, 5, 197},
        {ITEM_COLOUR, {5, 285, 39, 28}, -1, CVLiveScreenHandler::SPRITE_TEXTBOX, 63, 5, 285, 60, -3, 277},
        {ITEM_INVITE, {5, 150, 69, 28}, -1, CVLiveScreenHandler::SPRITE_MENU, 235, 5, 150, 238, 5, 150},
        {ITEM_CLOSE, {5, 242, 69, 28}, -1, CVLiveScreenHandler::SPRITE_MENU, 236, 5, 242, 238, 5, 242},
    };
    for (const Button& b : buttons) {
        if (MenuItem* item = m_pChatMenu->AddMenuItem(this, b.id, b.title >= 0 ? GetString(b.title) : nullptr, b.rect)) {
            item->SetPic(b.sprite, b.pic, b.px, b.py);
            item->SetSelPic(b.sprite, b.sel, b.sx, b.sy);
        }
    }
    m_pColourMenu = new Menu(0, 0);
    if (MenuItem* item = m_pColourMenu->AddMenuItem(this, ITEM_CONFIRM_COLOUR, GetString(TEXT_CONFIRM), {202, 198, 79, 32})) {
        item->SetPic(CVLiveScreenHandler::SPRITE_MENU, 62, 0, 0);
        item->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 163, 0, 0);
    }
    m_pQuestionMenu = new Menu(0, 0);
    if (MenuItem* no = m_pQuestionMenu->AddMenuItem(this, ITEM_NO, GetString(TEXT_NO), {136, 190, 79, 32})) {
        no->SetPic(CVLiveScreenHandler::SPRITE_MENU, 60, 0, 9);
        no->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 161, 0, 9);
    }
    if (MenuItem* yes = m_pQuestionMenu->AddMenuItem(this, ITEM_YES, GetString(TEXT_YES), {263, 190, 79, 32})) {
        yes->SetPic(CVLiveScreenHandler::SPRITE_MENU, 61, 0, 9);
        yes->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 162, 0, 9);
    }
    MessageBox();
    m_pRooms = new CVXPlayerChatRoomList();
    // A chat may open without a room. The current pair then stays null, which the painting,
    // sending and leaving code allows for.
    if (room) {
        m_pRooms->Add(room->GetAddress(), room);
        m_pCurrentRoom = room;
        m_pCurrentInfo = NewInfo(room->GetAddress());
    }
    // The page starts under the waiting panel. A presence in the current room, its configuration
    // result or the join timeout brings it to MODE_CHAT.
    m_nMode = MODE_WAITING;
    UpdateMobileHeight();
    GV_LOG_INFO("[CVLiveStateChat] open");
}

CVLiveStateChat::~CVLiveStateChat()
{
    GV_LOG_INFO("[CVLiveStateChat] closed");
    delete m_pQuestionMenu;
    delete m_pChatMenu;
    delete m_pColourMenu;
    delete[] m_pPickBuffer;
    // The rooms are left while the list still exists to walk through. The history records are
    // separate from it and are freed below, together with the avatars they own.
    for (int i = 0; i < m_pRooms->Count(); ++i)
        m_pRooms->Get(i)->Leave();
    delete m_pRooms;
    for (auto& entry : m_infos)
        delete entry.second;
}

const char* CVLiveStateChat::OwnName(const COnlineSession& session)
{
    // The profile name wins once it is filled in; until then the login name serves. With neither
    // client the result is an empty string, never null, so callers can build a std::string from
    // it.
    if (session.m_cv_user && session.m_cv_user->getUserName()[0])
        return session.m_cv_user->getUserName();
    return session.m_cv_login ? session.m_cv_login->GetUserName() : "";
}

const char* CVLiveStateChat::ReadBody(const char* body, int* colour)
{
    return CVXPlayerChatRoom::ParseMessageBody(body, colour);
}

CVLiveStateChat::ChatRoomInfo* CVLiveStateChat::NewInfo(const char* address)
{
    // A reference into the map, so a missing address gets a null entry here and the new record is
    // stored by assigning to it. An address that comes back replaces its old history.
    ChatRoomInfo*& slot = m_infos[address ? address : ""];
    // An avatar reply may still be due for the record about to be freed. Clearing the target and
    // the flag together makes OnRequestSuccess ignore that reply instead of writing into freed
    // memory.
    if (slot == m_pAvatarTarget) {
        m_pAvatarTarget = nullptr;
        m_bAvatarInFlight = false;
    }
    delete slot;
    slot = new ChatRoomInfo();
    Append(slot, kSystemSender, GetString(TEXT_WELCOME), 0, true);
    slot->state = 2;
    // Starts the join clock. CheckJoinTimeouts gives up on the room if neither a presence nor a
    // configuration result clears this flag in time.
    slot->joining = true;
    slot->joinTime = m_session.GetTime();
    return slot;
}

CVLiveStateChat::ChatRoomInfo* CVLiveStateChat::GetInfo(const char* address) const
{
    if (!address)
        return nullptr;
    auto it = m_infos.find(address);
    if (it == m_infos.end()) {
        // Room addresses are kept in lower case.
        char lowered[kRoomMax + 1];
        CVXPlayerChat::ToLower(address, lowered, sizeof lowered);
        it = m_infos.find(lowered);
    }
    return it == m_infos.end() ? nullptr : it->second;
}

void CVLiveStateChat::AddChatRoom(CVXPlayerChatRoom* room)
{
    if (!room)
        return;
    // The new room becomes the current one at once, so the scroll range must be computed after
    // m_pCurrentInfo is replaced. Dragging and velocity are cleared because they belong to the
    // history shown before.
    m_pRooms->Add(room->GetAddress(), room);
    m_pCurrentRoom = room;
    m_pCurrentInfo = NewInfo(room->GetAddress());
    m_nMode = MODE_WAITING;
    m_bDragging = false;
    m_nVelocity = 0;
    UpdateMobileHeight();
    m_nOffset = 0;
}

int CVLiveStateChat::RoomCount() const
{
    return m_pRooms->Count();
}

CVXPlayerChatRoom* CVLiveStateChat::FindRoom(const char* address) const
{
    if (!address)
        return nullptr;
    // Room addresses are kept in lower case.
    char lowered[kRoomMax + 1];
    CVXPlayerChat::ToLower(address, lowered, sizeof lowered);
    return m_pRooms->Find(lowered);
}

bool CVLiveStateChat::IsInRoom(const char* address) const
{
    return FindRoom(address) != nullptr;
}

CVXPlayerChatRoom* CVLiveStateChat::RoomAt(int index) const
{
    return m_pRooms->Get(index);
}

int CVLiveStateChat::LineHeight()
{
    CCVLiveFont* font = m_pHost ? m_pHost->GetFont(kChatFont) : nullptr;
    return font ? font->GetLineHeight() : kFallbackLineHeight;
}

int CVLiveStateChat::MeasureLines(const char* text)
{
    CCVLiveFont* font = m_pHost ? m_pHost->GetFont(kChatFont) : nullptr;
    // Wrapping a text also changes the page the font holds. Code that draws a page therefore has
    // to call InitPage for that text again just before, as PaintChat does. Without a font every
    // text counts as one line.
    return font ? font->InitPage(text, kWrapWidth) : 1;
}

void CVLiveStateChat::Append(ChatRoomInfo* info, const char* sender, const char* text, int colour, bool isFriend)
{
    if (!info)
        return;
    const int lineHeight = LineHeight();
    // The oldest go first, so a flood never grows the history or the measuring.
    while (static_cast<int>(info->messages.size()) >= kHistoryMax) {
        // Takes off exactly what this record added when it came in, so contentHeight stays in step
        // with the list. The record must be read before it is popped.
        info->contentHeight -= lineHeight * info->messages.front().lines + 20;
        info->messages.pop_front();
    }
    MsgRecord record;
    record.sender = Bounded(sender, kChatNameMax);
    record.text = Bounded(text, kChatTextMax);
    // The colour comes from another player's message and is later added to a frame number. A value
    // outside 0 to kColours - 1 would pick a foreign frame, so it becomes 0.
    record.colour = colour >= 0 && colour < kColours ? colour : 0;
    record.isFriend = isFriend;
    // Measures the shortened copy, not the argument, because the copy is what gets drawn.
    record.lines = MeasureLines(record.text.c_str());
    // The 20 is 10 pixels of padding in the bubble and 10 of gap below it, and it must match the
    // steps in PaintChat and GetPosTalker. Two lines of 16 pixels take 52.
    info->contentHeight += lineHeight * record.lines + 20;
    info->messages.push_back(std::move(record));
}

void CVLiveStateChat::UpdateMobileHeight()
{
    const int total = m_pCurrentInfo ? m_pCurrentInfo->contentHeight : kTopContent;
    // The furthest the history can scroll: the content that does not fit above kViewBottom, with 5
    // pixels spare. A short history gives a negative value, which becomes 0 and means no
    // scrolling.
    m_nMax = total - (kViewBottom + 5);
    if (m_nMax < 0) {
        m_nMax = 0;
        m_fBarSize = 0;
    } else {
        // The bar shrinks as the history grows: a content height of 565 gives 78400 / 560 = 140,
        // and 1125 gives 70. The division is done in integers before the cast. In this branch the
        // divisor is at least kViewBottom.
        m_fBarSize = static_cast<float>(78400 / (total - 5));
    }
    // Dropping old records or changing rooms can leave the offset beyond the new range, so it is
    // pulled back here. This is why every change of content is followed by a call to this method.
    if (m_nOffset > m_nMax)
        m_nOffset = m_nMax;
    if (m_nOffset < 0)
        m_nOffset = 0;
}

bool CVLiveStateChat::IsFriend(const char* name) const
{
    // Without a friends client the answer is no. Callers that must not mark strangers too early
    // check m_bFriendsLoaded first.
    if (!name || !m_session.m_cv_userFriend)
        return false;
    for (int i = 0; i < m_session.m_cv_userFriend->GetFriendsCount(); ++i) {
        if (SameName(m_session.m_cv_userFriend->GetName(i), name))
            return true;
    }
    return false;
}

void CVLiveStateChat::Notice(int title, const char* text)
{
    m_nMode = MODE_NOTICE;
    MessageBox()->SetTitle(GetString(title));
    MessageBox()->SetText(text);
}

void CVLiveStateChat::Ask(int mode, int title, const char* text)
{
    // The mode remembers which question is open. The Yes button is shared, and OnMenuItemClicked
    // looks at the mode to decide what Yes means.
    m_nMode = mode;
    MessageBox()->SetTitle(GetString(title));
    MessageBox()->SetText(text);
}

// ---- buttons -------------------------------------------------------------------------------------

void CVLiveStateChat::SendTyped()
{
    if (!m_szTyped[0])
        return;
    if (m_pCurrentRoom) {
        char body[CVXPlayerChatRoom::kBodySize];
        // The body carries the chosen colour in front of the text. ReadBody takes it off again
        // when a message arrives.
        CVXPlayerChatRoom::BuildMessageBody(body, sizeof body, m_nOwnColour, m_szTyped);
        m_pCurrentRoom->SendChatMessage(body);
    }
    // Cleared even when there was no room to send to. SwitchState calls this method each time the
    // chat returns to the top, and text left here would go out again then.
    m_szTyped[0] = '\0';
}

void CVLiveStateChat::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_SEND:
        SendTyped();
        break;
    case ITEM_CLOSE:
        Ask(MODE_ASK_CLOSE, TEXT_QUESTION, GetString(TEXT_ASK_CLOSE));
        break;
    case ITEM_COLOUR:
        // The picker works on a copy, so closing it with Escape leaves the colour in use
        // unchanged; only the confirm button writes it back.
        m_nPickedColour = m_nOwnColour;
        m_nMode = MODE_COLOUR;
        break;
    case ITEM_INVITE:
        if (m_pCurrentRoom && m_pCurrentRoom->GetParticipantCount() < kMaxParticipants) {
            // The picker does not open here. The friends list is asked for first, and
            // m_bPickerPending tells the reply handler to push the picker; a failed request clears
            // the flag and shows the error instead.
            m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
            m_nMode = MODE_WAITING;
            m_bPickerPending = true;
        } else {
            Notice(TEXT_ERROR, GetString(TEXT_ROOM_FULL));
        }
        break;
    case ITEM_LEAVE:
        Ask(MODE_ASK_LEAVE, TEXT_QUESTION, GetString(TEXT_ASK_LEAVE));
        break;
    case ITEM_YES:
        // One button answers three questions. Adding a friend also needs a stored name; without
        // one, Yes just returns to the chat. After the request is sent the page waits for the
        // FN_ADD_FRIEND reply, or for a failure that turns into a notice.
        if (m_nMode == MODE_ASK_CLOSE) {
            m_pHandler->PopCVLiveState(true);
        } else if (m_nMode == MODE_ASK_LEAVE) {
            LeaveCurrentRoom();
        } else if (m_nMode == MODE_ASK_FRIEND && m_szNameToAdd[0]) {
            m_session.m_cv_userFriend->sendAddUserFriend(m_szNameToAdd, GetString(TEXT_FRIEND_REQUEST));
            m_nMode = MODE_WAITING;
            m_szNameToAdd[0] = '\0';
        } else {
            m_nMode = MODE_CHAT;
        }
        break;
    case ITEM_NO:
        m_nMode = MODE_CHAT;
        break;
    case ITEM_CONFIRM_COLOUR:
        m_nOwnColour = m_nPickedColour;
        m_nMode = MODE_CHAT;
        break;
    default:
        CVLiveScreen::OnMenuItemClicked(id);
        break;
    }
    m_nKeyFocus = -1;
}

void CVLiveStateChat::LeaveCurrentRoom()
{
    if (!m_pCurrentRoom) {
        m_pHandler->PopCVLiveState(true);
        return;
    }
    // A copy, because the address is still needed to find the history and the list entry after the
    // room has been left.
    const std::string address = m_pCurrentRoom->GetAddress();
    m_pCurrentRoom->Leave();
    auto it = m_infos.find(address);
    if (it != m_infos.end()) {
        // The record is about to be freed, so a picture still on its way to it must be forgotten
        // first.
        if (it->second == m_pAvatarTarget) {
            m_pAvatarTarget = nullptr;
            m_bAvatarInFlight = false;
        }
        delete it->second;
        m_infos.erase(it);
    }
    // Remove hands back the room to show next, or null when that was the last one, in which case
    // the whole page closes.
    CVXPlayerChatRoom* next = m_pRooms->Remove(address.c_str());
    m_pCurrentRoom = nullptr;
    m_pCurrentInfo = nullptr;
    if (!next) {
        m_pHandler->PopCVLiveState(true);
        return;
    }
    CancelRequest();
    m_pCurrentRoom = next;
    m_pCurrentInfo = GetInfo(next->GetAddress());
    m_nMode = MODE_CHAT;
    UpdateMobileHeight();
    ScrollToBottom();
}

void CVLiveStateChat::OpenNewRoom()
{
    // The limit on tabs is checked here as well as by the callers, so no path can open a room too
    // many.
    if (RoomCount() >= kMaxRooms || !m_session.m_cv_chat)
        return;
    const char* user = OwnName(m_session);
    char candidate[64];
    // Finds the lowest number from 2 up that no open room uses. With "2-ann" open the next is
    // "3-ann". The number stands in front, so it survives when a long name is cut. The loop ends
    // because an open room can block only one number.
    for (int n = 2;; ++n) {
        FormatBounded(candidate, sizeof candidate, "%d-%s", n, user);
        char prefix[66];
        // The "@" belongs to the comparison: without it the candidate "2-ann" would count as taken
        // by a room named "2-anna". Case is ignored because room addresses are kept in lower case.
        std::snprintf(prefix, sizeof prefix, "%s@", candidate);
        bool taken = false;
        for (int i = 0; i < m_pRooms->Count() && !taken; ++i)
            taken = !strncasecmp(m_pRooms->Get(i)->GetAddress(), prefix, std::strlen(prefix));
        if (!taken)
            break;
    }
    AddChatRoom(m_session.m_cv_chat->CreateChatRoom(candidate, user));
}

void CVLiveStateChat::SwitchToRoom(int index)
{
    CVXPlayerChatRoom* room = RoomAt(index);
    if (!room)
        return;
    // The room and its record change together, since painting and hit testing read both. Any fling
    // is stopped so that it does not carry on in the other history.
    m_pCurrentRoom = room;
    m_pCurrentInfo = GetInfo(room->GetAddress());
    m_bDragging = false;
    m_nVelocity = 0;
    UpdateMobileHeight();
    ScrollToBottom();
}

void CVLiveStateChat::OpenTextEntry()
{
    // The typed text leaves room for the colour prefix ("\7\") inside one message body.
    const unsigned room = kTypedSize - 1 - 3;
    CVLiveState* editor = new CVLiveStateEdit(m_pHost, "Message", m_szTyped, false, room);
    // An accepted editor belongs to the stack. A refused one has no other owner and is deleted
    // here.
    if (!m_pHandler->PushCVLiveState(editor))
        delete editor;
}

// ---- back on top -----------------------------------------------------------------------------

void CVLiveStateChat::SwitchState()
{
    // FetchAvatars asks for nothing while this flag is set. Clearing it, with the target, lets a
    // request that got no answer while another screen was on top be made again.
    m_bAvatarInFlight = false;
    m_pAvatarTarget = nullptr;
    // The editor leaves its text in m_szTyped, so coming back from it sends the message. An empty
    // field sends nothing.
    SendTyped();
    // An empty first character means the picker was closed without a choice. The buffer is freed
    // either way, so one pick cannot invite twice.
    if (m_pPickBuffer && m_pPickBuffer[0])
        InviteChosenFriend();
    delete[] m_pPickBuffer;
    m_pPickBuffer = nullptr;
}

void CVLiveStateChat::InviteChosenFriend()
{
    char name[kPickSize];
    FormatBounded(name, sizeof name, "%s", m_pPickBuffer);
    if (!m_pCurrentRoom)
        return;
    // Someone already in the room is not invited again.
    for (int i = 0; i < m_pCurrentRoom->GetParticipantCount(); ++i) {
        if (SameName(m_pCurrentRoom->GetParticipant(i)->nick, name))
            return;
    }
    // The friend's place in the list gives access to their language and state. This search is
    // exact, unlike the participant check above, because the picked name comes from the same
    // friends list. A friend no longer listed is skipped.
    int position = -1;
    for (int i = 0; i < m_session.m_cv_userFriend->GetFriendsCount() && position < 0; ++i) {
        const char* friendName = m_session.m_cv_userFriend->GetName(i);
        if (friendName && !std::strcmp(friendName, name))
            position = i;
    }
    if (position < 0)
        return;
    // The invitation is written in the friend's language, not the player's. A language code that
    // matches no slot falls back to slot 0.
    const int language = StringManager::getLangIndexFromServer(m_session.m_cv_userFriend->GetCurrentLanguage(position));
    const char* reason = GetString(TEXT_INVITE_REASON, language);
    // A friend in state 2 gets the invitation through the chat room, addressed by the name in
    // lower case. Any other friend gets it as a stored message whose title and text are Base64, so
    // the length passed is that of the encoded text.
    if (m_session.m_cv_userFriend->GetState(position) == 2) {
        char lowered[kPickSize];
        CVXPlayerChat::ToLower(name, lowered, sizeof lowered);
        m_pCurrentRoom->Invite(lowered, reason);
    } else {
        const char* title = GetString(TEXT_CHAT_INVITATION, language);
        const std::string title64 = Base64Encode(title, static_cast<int>(std::strlen(title)));
        const std::string body64 = Base64Encode(reason, static_cast<int>(std::strlen(reason)));
        m_session.m_cv_message->SendOnlineMessage(name, 2, title64.c_str(), body64.c_str(), static_cast<int>(body64.size()));
    }
}

// ---- replies -------------------------------------------------------------------------------------

void CVLiveStateChat::OnRequestSuccess(int function, char* data, int length)
{
    switch (function) {
    case FN_FRIENDS:
        // Runs for the first list only. Until it arrives, messages are recorded as if from
        // friends, so the flags in the histories and on the private rooms are set right here.
        if (!m_bFriendsLoaded) {
            for (auto& entry : m_infos) {
                for (MsgRecord& m : entry.second->messages)
                    m.isFriend = IsFriend(m.sender.c_str());
            }
            for (int i = 0; i < m_pRooms->Count(); ++i) {
                CVXPlayerChatRoom* room = m_pRooms->Get(i);
                ChatRoomInfo* info = GetInfo(room->GetAddress());
                if (!info || !info->isPrivate || room->GetParticipantCount() != 2)
                    continue;
                for (int p = 0; p < 2; ++p) {
                    const char* nick = room->GetParticipant(p)->nick;
                    if (!SameName(nick, OwnName(m_session)))
                        info->otherIsFriend = IsFriend(nick);
                }
            }
            m_bFriendsLoaded = true;
        }
        // The same reply serves the request made at the start and the one for an invitation; this
        // flag tells them apart.
        if (m_bPickerPending) {
            m_bPickerPending = false;
            delete[] m_pPickBuffer;
            // The parentheses fill the buffer with zeros. SwitchState reads an empty string as no
            // choice, so the buffer must start out empty.
            m_pPickBuffer = new char[kPickSize]();
            // Set before the push, so the chat and not the waiting panel is there when the picker
            // closes.
            m_nMode = MODE_CHAT;
            CVLiveState* picker = new CVLiveStateFriends(m_pHost, m_pPickBuffer);
            if (!m_pHandler->PushCVLiveState(picker))
                delete picker;
        }
        break;
    case FN_ADD_FRIEND:
        m_nMode = MODE_CHAT;
        break;
    case FN_SEND_MESSAGE:
        break;
    case FN_USER_PHOTO:
        if (m_bAvatarInFlight && m_pAvatarTarget) {
            const char* id = m_session.m_cv_user->getOtherUserAvatar();
            // A picture saved earlier is used at once and ends the request. Otherwise the download
            // starts, and the target stays set until FN_DOWNLOAD_AVATAR answers.
            if (CGLImage* picture = LoadPicFromLocal(id)) {
                delete m_pAvatarTarget->otherAvatar;
                m_pAvatarTarget->otherAvatar = picture;
                m_bAvatarInFlight = false;
                m_pAvatarTarget = nullptr;
            } else {
                m_session.m_cv_user->sendDownloadAvatar(id);
            }
        }
        break;
    case FN_DOWNLOAD_AVATAR:
        // A reply is used only while its target is still known. The target is cleared whenever its
        // record is freed, so a late picture is dropped.
        if (m_bAvatarInFlight && m_pAvatarTarget) {
            std::string bytes;
            CGLImage* picture = nullptr;
            if (CVXPlayerUser::ReadAvatarPicture(data, length, bytes)) {
                picture = new CGLImage(bytes.data(), static_cast<int>(bytes.size()));
                SavePicToLocal(m_session.m_cv_user->getOtherUserAvatar(), bytes.data(), static_cast<int>(bytes.size()));
            } else {
                // An unreadable picture still leaves an image object, an empty one. PaintAvatar
                // shows the default avatar for it, and FetchAvatars sees that the room has a
                // picture and does not ask again.
                picture = new CGLImage();
            }
            delete m_pAvatarTarget->otherAvatar;
            m_pAvatarTarget->otherAvatar = picture;
        }
        m_bAvatarInFlight = false;
        m_pAvatarTarget = nullptr;
        break;
    default:
        CVLiveScreen::OnRequestSuccess(function, data, length);
        break;
    }
}

void CVLiveStateChat::OnRequestFailure(int function, int code)
{
    switch (function) {
    case FN_USER_PHOTO:
    case FN_DOWNLOAD_AVATAR:
        // The default avatar then; the room is not asked again.
        if (m_pAvatarTarget && !m_pAvatarTarget->otherAvatar)
            m_pAvatarTarget->otherAvatar = new CGLImage();
        m_bAvatarInFlight = false;
        m_pAvatarTarget = nullptr;
        break;
    case FN_NO_FUNCTION:
    case FN_ADD_FRIEND:
    case FN_FRIENDS:
        Notice(TEXT_ERROR, GetErrorString(code));
        // Without this, a later friends reply would open the picker for an invitation that has
        // already failed.
        m_bPickerPending = false;
        break;
    default:
        break;
    }
    // The keep-alive watch counts lost links whatever asked.
    CVLiveScreen::OnRequestFailure(function, code);
}

// ---- room events ---------------------------------------------------------------------------------

void CVLiveStateChat::UpdatePrivate(CVXPlayerChatRoom* room, ChatRoomInfo* info)
{
    // With two people the room counts as private only if every player's message in its history
    // came from one of them. If a third player wrote something and left, the room stays public,
    // because the private layout leaves out the names beside messages. With fewer than two people
    // the flag is left as it was.
    const int count = room->GetParticipantCount();
    if (count > 2) {
        info->isPrivate = false;
    } else if (count == 2) {
        const char* a = room->GetParticipant(0)->nick;
        const char* b = room->GetParticipant(1)->nick;
        info->isPrivate = true;
        for (const MsgRecord& m : info->messages) {
            if (!IsSystemSender(*this, m.sender) && !SameName(m.sender.c_str(), a) && !SameName(m.sender.c_str(), b)) {
                info->isPrivate = false;
                break;
            }
        }
    }
}

void CVLiveStateChat::OnChatRoomPresence(const char* address, const char* nick, int state)
{
    CVXPlayerChatRoom* room = FindRoom(address);
    ChatRoomInfo* info = GetInfo(address);
    if (!room || !info || !nick)
        return;
    // The participant list is updated first, since UpdatePrivate and the friend check below count
    // who is in the room now.
    room->OnParticipantPresence(nick, state);
    char notice[kNoticeSize];
    if (state == 1) {
        // The translated text is the format, and the name goes into its placeholder. A long name
        // is cut to the notice size at a whole character.
        FormatBounded(notice, sizeof notice, GetString(TEXT_JOINED), nick);
        Append(info, GetString(TEXT_SYSTEM), notice, 0, true);
        UpdateMobileHeight();
        ScrollToBottom();
        UpdatePrivate(room, info);
        // The first presence of anyone in the room ends the join, so the timeout no longer applies
        // to it.
        if (info->joining)
            GV_LOG_INFO("[CVLiveStateChat] room ready %s", room->GetName());
        info->state = 1;
        info->joining = false;
        // A presence in a background room must not take the waiting panel off the room on show.
        if (room == m_pCurrentRoom)
            m_nMode = MODE_CHAT;
        if (m_bFriendsLoaded && room->GetParticipantCount() <= 2 && !SameName(nick, OwnName(m_session)))
            info->otherIsFriend = IsFriend(nick);
    } else if (state == 5) {
        FormatBounded(notice, sizeof notice, GetString(TEXT_LEFT), nick);
        Append(info, GetString(TEXT_SYSTEM), notice, 0, true);
        UpdateMobileHeight();
        // The other player's picture goes with the private layout. With otherAvatar null again,
        // FetchAvatars will ask anew if the room later becomes a private pair.
        info->isPrivate = false;
        ScrollToBottom();
        delete info->otherAvatar;
        info->otherAvatar = nullptr;
    }
}

void CVLiveStateChat::OnChatRoomMessage(const char* address, const char* nick, const char* body)
{
    int colour = 0;
    // Splits the body into the text and the sender's colour; the colour stays 0 unless the parser
    // sets it.
    const char* text = ReadBody(body, &colour);
    if (!nick || !*nick)
        return;
    CVXPlayerChatRoom* room = FindRoom(address);
    ChatRoomInfo* info = GetInfo(address);
    if (!room || !info)
        return;
    // A message from someone who is not in the participant list ends the private layout, which
    // shows one fixed partner and would give no hint of who wrote this line.
    if (info->isPrivate) {
        bool participant = false;
        for (int i = 0; i < room->GetParticipantCount() && !participant; ++i)
            participant = SameName(room->GetParticipant(i)->nick, nick);
        if (!participant)
            info->isPrivate = false;
    }
    // Before the friends list is there, everyone passes as a friend, so strangers' marks do not
    // flash up on real friends. The FN_FRIENDS reply corrects the stored flags.
    const bool isFriend = !m_bFriendsLoaded || SameName(nick, OwnName(m_session)) || IsFriend(nick);
    Append(info, nick, text, colour, isFriend);
    GV_LOG_DEBUG("[CVLiveStateChat] a message in %s", room->GetName());
    UpdateMobileHeight();
    ScrollToBottom();
}

void CVLiveStateChat::OnChatRoomConfigResult(const char* address, bool success)
{
    if (!success) {
        OnRequestTimeout(FN_NO_FUNCTION);
        return;
    }
    ChatRoomInfo* info = GetInfo(address);
    if (!info)
        return;
    // The room service took the maker's configuration: from now on others can come in.
    if (CVXPlayerChatRoom* room = FindRoom(address))
        GV_LOG_INFO("[CVLiveStateChat] room open %s", room->GetName());
    info->state = 1;
    info->joining = false;
    // Only the room on show leaves the waiting panel; a background room just stops being timed.
    if (info == m_pCurrentInfo)
        m_nMode = MODE_CHAT;
}

void CVLiveStateChat::OnChatDisconnect(int code)
{
    char notice[kNoticeSize];
    FormatBounded(notice, sizeof notice, GetString(TEXT_DISCONNECTED), code);
    // The connection is shared by the rooms, so the notice goes into every history and not just
    // the one on show.
    for (auto& entry : m_infos)
        Append(entry.second, GetString(TEXT_SYSTEM), notice, 0, true);
    UpdateMobileHeight();
    ScrollToBottom();
    CVLiveScreen::OnChatDisconnect(code);
}

void CVLiveStateChat::CheckJoinTimeouts()
{
    const int now = m_session.GetTime();
    for (auto& entry : m_infos) {
        ChatRoomInfo* info = entry.second;
        // Compares elapsed time, and exactly kJoinTimeoutMs is still in time. Clearing the flag
        // below makes sure that the failure is reported once and not on every frame.
        if (!info->joining || now - info->joinTime <= kJoinTimeoutMs)
            continue;
        info->state = 1;
        info->joining = false;
        Append(info, kSystemSender, GetString(TEXT_JOIN_FAILED), 0, true);
        if (info == m_pCurrentInfo) {
            // Only the waiting panel is taken away. A question or the colour picker the player has
            // open stays as it is.
            if (m_nMode == MODE_WAITING)
                m_nMode = MODE_CHAT;
            UpdateMobileHeight();
            ScrollToBottom();
        }
    }
}

void CVLiveStateChat::FetchAvatars()
{
    // One request at a time: the user client holds a single other user's avatar id, and a second
    // request would replace it before the first picture is saved.
    if (m_bAvatarInFlight)
        return;
    for (int i = 0; i < m_pRooms->Count(); ++i) {
        CVXPlayerChatRoom* room = m_pRooms->Get(i);
        ChatRoomInfo* info = GetInfo(room->GetAddress());
        // An empty placeholder picture counts as present here, which is what stops repeated
        // requests for a player without an avatar.
        if (!info || !info->isPrivate || info->otherAvatar || room->GetParticipantCount() != 2)
            continue;
        for (int p = 0; p < 2; ++p) {
            const char* nick = room->GetParticipant(p)->nick;
            if (!SameName(nick, OwnName(m_session))) {
                m_pAvatarTarget = info;
                m_bAvatarInFlight = true;
                m_session.m_cv_user->sendGetUserPhoto(nick);
                return;
            }
        }
    }
}

// ---- per frame -----------------------------------------------------------------------------------

void CVLiveStateChat::UpdateAnimationChat()
{
    if (m_bDragging) {
        // While the finger is down, the speed is how far the list moved since the last recorded
        // offset. Going from 100 to 112 gives 12; a frame without movement then gives 0, so a
        // finger that rests before lifting does not fling the list.
        m_nVelocity = m_nOffset - m_nPrevOffset;
        m_nPrevOffset = m_nOffset;
    } else if (m_nVelocity != 0) {
        // After the release the speed loses kFriction per frame, and a rest no larger than
        // kFriction becomes 0. Without that last step it would swing around zero and the list
        // would tremble.
        if (m_nVelocity <= kFriction && m_nVelocity >= -kFriction)
            m_nVelocity = 0;
        else
            m_nVelocity += m_nVelocity > 0 ? -kFriction : kFriction;
        m_nOffset += m_nVelocity;
        // Reaching either end stops the fling there.
        if (m_nOffset < 0 || m_nOffset > m_nMax) {
            m_nOffset = m_nOffset < 0 ? 0 : m_nMax;
            m_nVelocity = 0;
        }
    }
    m_pChatMenu->Update();
    FetchAvatars();
}

void CVLiveStateChat::UpdateAnimation()
{
    if (m_nMode != m_nLoggedMode) {
        // The end-to-end walks follow the screen's pages by this line.
        GV_LOG_INFO("[CVLiveStateChat] mode %d", m_nMode);
        m_nLoggedMode = m_nMode;
    }
    switch (m_nMode) {
    case MODE_CHAT:
        UpdateAnimationChat();
        break;
    case MODE_COLOUR:
        m_pColourMenu->Update();
        break;
    case MODE_ASK_CLOSE:
    case MODE_ASK_LEAVE:
    case MODE_ASK_FRIEND:
        m_pQuestionMenu->Update();
        break;
    default:
        break;
    }
    CVLiveScreen::UpdateAnimation();
    // The friends list is asked for once, on the first frame. The flag is set before the call, so
    // a failure does not lead to a request on every frame.
    if (!m_bFriendsRequested) {
        m_bFriendsRequested = true;
        m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
    }
    // Runs in every mode, which lets a join that gets no answer end the waiting panel.
    CheckJoinTimeouts();
}

// ---- touch ---------------------------------------------------------------------------------------

bool CVLiveStateChat::HandleEvent(const _event& e)
{
    switch (m_nMode) {
    case MODE_CHAT:
        return HandleEventChat(e);
    case MODE_COLOUR:
        return HandleEventSetColor(e);
    case MODE_ASK_CLOSE:
    case MODE_ASK_LEAVE:
    case MODE_ASK_FRIEND:
        return m_pQuestionMenu->HandleEvent(e);
    case MODE_NOTICE:
        // A press anywhere closes the notice. In MODE_WAITING, which falls to the default case,
        // touches are ignored.
        if (e.phase == 1) {
            m_nMode = MODE_CHAT;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CVLiveStateChat::HandleEventChat(const _event& e)
{
    // The buttons come first: some lie in the input strip or over the history, and a press on them
    // must not also start typing or scrolling.
    if (m_pChatMenu->HandleEvent(e))
        return true;
    switch (e.phase) {
    case 1:
        // Presses on the input strip and on the tabs only arm them. The action follows on release
        // if the finger is still there, and sliding off disarms it.
        if (e.y > kViewBottom) {
            m_bInputArmed = true;
        } else if (e.y <= kTabHeight) {
            m_bTabsArmed = true;
        } else if (e.x > kNameColumn && e.y != kViewBottom) {
            if (const char* talker = GetPosTalker(e.y)) {
                if (!IsFriend(talker)) {
                    // The name is copied because the pointer leads into a history record or the
                    // participant list, and either can change before the player answers the
                    // question.
                    FormatBounded(m_szNameToAdd, sizeof m_szNameToAdd, "%s", talker);
                    char question[kInvitationTextSize];
                    FormatBounded(question, sizeof question, GetString(TEXT_ASK_FRIEND), m_szNameToAdd);
                    Ask(MODE_ASK_FRIEND, TEXT_QUESTION, question);
                }
            }
        } else if (m_nMax > 0) {
            // A history that fits the view has nothing to scroll, so no drag begins.
            m_bDragging = true;
            m_nLastTouchY = e.y;
            m_nPrevOffset = m_nOffset;
            m_nVelocity = 0;
        }
        return true;
    case 3:
        if (m_bDragging) {
            m_nPrevOffset = m_nOffset;
            // Moving the finger up shows later messages: from y 200 to 190 the offset grows by 10.
            // The last position is then updated, so the next move adds only its own distance.
            m_nOffset += m_nLastTouchY - e.y;
            if (m_nOffset < 0 || m_nOffset > m_nMax) {
                m_nOffset = m_nOffset < 0 ? 0 : m_nMax;
                m_nVelocity = 0;
            }
            m_nLastTouchY = e.y;
        }
        if (m_bInputArmed && e.y < kViewBottom)
            m_bInputArmed = false;
        else if (m_bTabsArmed && e.y > kTabHeight)
            m_bTabsArmed = false;
        return true;
    case 2:
        m_bDragging = false;
        if (m_bInputArmed) {
            m_bInputArmed = false;
            if (e.y > kViewBottom)
                OpenTextEntry();
        } else if (m_bTabsArmed) {
            m_bTabsArmed = false;
            if (e.y <= kTabHeight) {
                // Tabs are kTabWidth wide from the left edge. Any position beyond the open rooms
                // is the new-room tab, which fills the rest of the row, as it is painted.
                const int index = e.x / kTabWidth;
                if (index < RoomCount())
                    SwitchToRoom(index);
                else if (RoomCount() < kMaxRooms)
                    OpenNewRoom();
            }
        }
        return true;
    default:
        return false;
    }
}

bool CVLiveStateChat::HandleEventSetColor(const _event& e)
{
    if (e.phase == 1 && e.x >= kPickerLeft && e.y >= kPickerTop) {
        // Only a press on one of the eight cells picks: beside the last column or below the
        // last row it is no colour.
        const int column = (e.x - kPickerLeft) / kPickerCellW;
        // With x 240 and y 150 the column is 159 / 78 = 2 and the row 63 / 53 = 1, which picks
        // colour 6. The cells end at y 193, above the confirm button at 198, so a press there goes
        // on to the menu.
        const int row = (e.y - kPickerTop) / kPickerCellH;
        if (column < 4 && row < 2) {
            m_nPickedColour = row * 4 + column;
            return true;
        }
    }
    return m_pColourMenu->HandleEvent(e);
}

const char* CVLiveStateChat::GetPosTalker(int y)
{
    if (!m_pCurrentRoom || !m_pCurrentInfo)
        return nullptr;
    const std::string own = OwnName(m_session);
    // In the private layout the partner's picture is fixed at the top right, so the scroll offset
    // plays no part and only the band from 22 to 74 counts.
    if (m_pCurrentInfo->isPrivate && m_pCurrentRoom->GetParticipantCount() == 2) {
        if (y < 22 || y > 74)
            return nullptr;
        for (int p = 0; p < 2; ++p) {
            const char* nick = m_pCurrentRoom->GetParticipant(p)->nick;
            if (!SameName(nick, own.c_str()))
                return nick;
        }
        return nullptr;
    }
    // Turns the screen position into a position in the history, the reverse of PaintChat, which
    // draws the content moved up by the offset.
    const int at = y + m_nOffset;
    const int lineHeight = LineHeight();
    int d = kTopContent;
    for (const MsgRecord& m : m_pCurrentInfo->messages) {
        if (d >= at)
            break;
        // Only the name area at the top of a record counts. For a record starting at 100, a
        // position of 110 hits it, while 130 is past 126 and the search goes on. System lines and
        // the player's own messages give no name.
        if (d + kNameLine >= at) {
            if (IsSystemSender(*this, m.sender) || SameName(m.sender.c_str(), own.c_str()))
                return nullptr;
            return m.sender.c_str();
        }
        d += lineHeight * m.lines + 20;
    }
    return nullptr;
}

// ---- keys ----------------------------------------------------------------------------------------

int CVLiveStateChat::KeyStops()
{
    // The focus runs over the room tabs, then the new-room tab while there is space for one, then
    // the buttons. Two rooms, a free place and five buttons make 8 stops. PressKeyStop and
    // PaintKeyFocus count in the same order and must change with this.
    return RoomCount() + (RoomCount() < kMaxRooms ? 1 : 0) + m_pChatMenu->GetCount();
}

void CVLiveStateChat::PressKeyStop(int stop)
{
    const int tabs = RoomCount() + (RoomCount() < kMaxRooms ? 1 : 0);
    if (stop < RoomCount()) {
        SwitchToRoom(stop);
    } else if (stop < tabs) {
        OpenNewRoom();
        // Opening a room puts another tab in front, so the old focus number would now mean
        // something else.
        m_nKeyFocus = -1;
    } else if (MenuItem* item = m_pChatMenu->GetItem(stop - tabs)) {
        OnMenuItemClicked(item->GetId());
    }
}

bool CVLiveStateChat::HandleKey(int key)
{
    const bool enter = key == GvKey::Return || key == GvKey::KeypadEnter;
    switch (m_nMode) {
    case MODE_CHAT: {
        if (key == GvKey::Escape) {
            OnMenuItemClicked(ITEM_CLOSE);
            return true;
        }
        if (enter) {
            // The number of stops can change while a focus is held, so the stored value is checked
            // against the current count. With no valid focus, Return opens the text editor.
            if (m_nKeyFocus >= 0 && m_nKeyFocus < KeyStops())
                PressKeyStop(m_nKeyFocus);
            else
                OpenTextEntry();
            return true;
        }
        const int stops = KeyStops();
        int step = 0;
        if (key == GvKey::Right || key == GvKey::Down)
            step = 1;
        else if (key == GvKey::Left || key == GvKey::Up)
            step = -1;
        if (!step || stops == 0)
            return false;
        // From no focus, a forward key starts at the first stop and a backward key at the last.
        // Otherwise it wraps: with 8 stops, 7 + 1 + 8 gives 0 and 0 - 1 + 8 gives 7. Adding stops
        // keeps the left side of the remainder from going negative.
        m_nKeyFocus = m_nKeyFocus < 0 ? (step > 0 ? 0 : stops - 1) : (m_nKeyFocus + step + stops) % stops;
        return true;
    }
    case MODE_COLOUR:
        if (key == GvKey::Escape) {
            m_nMode = MODE_CHAT;
        } else if (enter) {
            OnMenuItemClicked(ITEM_CONFIRM_COLOUR);
        } else if (key == GvKey::Right || key == GvKey::Left) {
            // Going left adds kColours - 1, which is one step back without a negative remainder.
            m_nPickedColour = (m_nPickedColour + (key == GvKey::Right ? 1 : kColours - 1)) % kColours;
        } else if (key == GvKey::Down || key == GvKey::Up) {
            // The swatches form two rows of four, so up and down are the same move: 6 becomes 10 %
            // 8 = 2, and 2 becomes 6 again.
            m_nPickedColour = (m_nPickedColour + 4) % kColours;
        } else {
            return false;
        }
        return true;
    case MODE_ASK_CLOSE:
    case MODE_ASK_LEAVE:
    case MODE_ASK_FRIEND:
        if (key == GvKey::Escape) {
            OnMenuItemClicked(ITEM_NO);
            return true;
        }
        // Return answers Yes while no button has the focus. Once the arrows have chosen one, the
        // menu handles Return, so a chosen No is respected.
        if (enter && m_pQuestionMenu->GetFocus() < 0) {
            OnMenuItemClicked(ITEM_YES);
            return true;
        }
        return m_pQuestionMenu->HandleKey(key);
    case MODE_NOTICE:
        if (enter || key == GvKey::Escape) {
            m_nMode = MODE_CHAT;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CVLiveStateChat::HandleText(const char* utf8)
{
    // Typing starts a message: the field editor opens and takes the text.
    CVLiveState* top = m_pHandler ? m_pHandler->GetCurState() : nullptr;
    // With the chat itself on top the editor is opened first, and the top is read again because
    // the push changed it. If an editor is already there, the text goes straight to it; with any
    // other screen on top, or a refused push, the cast gives null and the text is not taken.
    if (top == this) {
        if (m_nMode != MODE_CHAT || !utf8 || !*utf8)
            return false;
        OpenTextEntry();
        top = m_pHandler->GetCurState();
    }
    auto* editor = dynamic_cast<CVLiveStateEdit*>(top);
    return editor && editor->HandleText(utf8);
}

// ---- drawing -------------------------------------------------------------------------------------

void CVLiveStateChat::Paint()
{
    switch (m_nMode) {
    case MODE_WAITING:
        PaintChat();
        PaintLoading();
        break;
    case MODE_COLOUR:
        PaintSetColor();
        break;
    case MODE_ASK_CLOSE:
    case MODE_ASK_LEAVE:
    case MODE_ASK_FRIEND:
        PaintChat();
        MessageBox()->Repaint(m_pHost);
        m_pQuestionMenu->Repaint(m_pHost);
        break;
    case MODE_NOTICE:
        PaintChat();
        MessageBox()->Repaint(m_pHost, true);
        break;
    default:
        PaintChat();
        PaintKeyFocus();
        break;
    }
}

void CVLiveStateChat::PaintChat()
{
    CGraphics* g = GraphicsOf(m_pHost);
    if (!g)
        return;
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX);
    CCVLiveFont* font = m_pHost->GetFont(kChatFont);
    g->SetARGBColor(kWhite);
    if (bg)
        bg->PaintFrame(g, BG_CHAT, 0, 0, 0);
    g->SetClip(0, -50, 480, 370);

    const std::string own = OwnName(m_session);
    PaintAvatar(m_pHost->GetAvatarImage(), 2, 27, -1, -1);
    if (font)
        font->DrawString(g, own.c_str(), 41, 119, CGraphics::HCENTER | CGraphics::VCENTER, kNameWidth);

    // Both conditions are needed: the flag can outlast a change in the number of participants, and
    // the loop below reads exactly two.
    const bool isPrivate = m_pCurrentInfo && m_pCurrentInfo->isPrivate && m_pCurrentRoom &&
                           m_pCurrentRoom->GetParticipantCount() == 2;
    if (isPrivate) {
        for (int p = 0; p < 2; ++p) {
            const char* nick = m_pCurrentRoom->GetParticipant(p)->nick;
            if (SameName(nick, own.c_str()))
                continue;
            PaintAvatar(m_pCurrentInfo->otherAvatar, 404, 27, -1, -1);
            if (font)
                font->DrawString(g, nick, 443, 119, CGraphics::HCENTER | CGraphics::VCENTER, kNameWidth);
            if (!m_pCurrentInfo->otherIsFriend && box)
                box->PaintFrame(g, FRAME_NOT_FRIEND, 398, -2, 0);
            break;
        }
    }

    if (m_pCurrentInfo && font) {
        const int lineHeight = font->GetLineHeight();
        int y = kTopContent - m_nOffset;
        for (const MsgRecord& m : m_pCurrentInfo->messages) {
            if (y > kViewBottom)
                break;
            // The bubble is 10 pixels higher than its lines, and the step at the end adds 10 more.
            // Two lines of 16 give a bubble of 42 and a step of 52, the same as Append adds to
            // contentHeight.
            const int h = m.lines * lineHeight + 10;
            // Records above the screen are not drawn, but their height still counts, or the ones
            // below would move up.
            if (y + h >= 0) {
                const char* text = m.text.c_str();
                int w = kBubbleWidth;
                // A single line gets a bubble as wide as its text plus 10 pixels; wrapped texts
                // use the full width.
                if (m.lines <= 1) {
                    font->UpdateStringSizeEN(text);
                    w = font->GetTextWidth() + 10;
                }
                font->InitPage(text, kWrapWidth);
                // The body is one frame stretched to the size of the message. The tail is drawn
                // outside the scaling, so its shape stays the same.
                const float sx = float(w) / kBubbleWidth, sy = float(h) / kBubbleHeight;
                if (m.sender == kSystemSender || m.sender == GetString(TEXT_SYSTEM)) {
                    font->DrawPage(g, text, 98, y + h / 2, CGraphics::LEFT | CGraphics::VCENTER, 0);
                } else if (SameName(m.sender.c_str(), own.c_str())) {
                    if (box) {
                        box->PaintFrame(g, FRAME_TAIL + m.colour, 93, y, 1);
                        g->BeginScale(sx, sy, 92, y);
                        box->PaintFrame(g, FRAME_BODY + m.colour, 92, y, 0);
                        g->EndScale();
                    }
                    font->DrawPage(g, text, 98, y + h / 2, CGraphics::LEFT | CGraphics::VCENTER, 0);
                } else {
                    if (!isPrivate) {
                        if (box)
                            box->PaintFrame(g, FRAME_NAME_PLATE, 400, y, 0);
                        font->DrawString(g, m.sender.c_str(), 439, y + 13, CGraphics::HCENTER | CGraphics::VCENTER,
                                         kNameWidth);
                        if (!m.isFriend && box)
                            box->PaintFrame(g, FRAME_NOT_FRIEND, 398, y - 10, 0);
                        // The name was wrapped over: the text's page again.
                        font->InitPage(text, kWrapWidth);
                    }
                    if (box) {
                        box->PaintFrame(g, FRAME_TAIL + m.colour, 387, y, 0);
                        // The scale is fixed at the right edge, 388, while the frame is drawn from
                        // 112, so a narrow bubble stays at the right side beneath its tail. At
                        // half width the left edge moves from 112 to 250.
                        g->BeginScale(sx, sy, 388, y);
                        box->PaintFrame(g, FRAME_BODY + m.colour, 112, y, 0);
                        g->EndScale();
                    }
                    // A one-line text is w - 10 wide, so it ends 5 pixels before 388: with w 100
                    // it runs from 293 to 383.
                    font->DrawPage(g, text, 393 - w, y + h / 2, CGraphics::LEFT | CGraphics::VCENTER, 0);
                }
            }
            y += h + 10;
        }
    }

    // The bar is visible only during a drag. Requiring at least 1 in m_nMax also protects the
    // division below.
    if (m_bDragging && m_nMax >= 1 && box) {
        const int bar = static_cast<int>(m_fBarSize);
        // Offset 0 puts the bar at the top, and the largest offset puts its end at kViewBottom.
        const int top = static_cast<int>(double(m_nOffset) * (kViewBottom - m_fBarSize) / m_nMax);
        box->PaintFrame(g, FRAME_BAR_TOP, kNameColumn, top, 0);
        // The middle pieces are laid every 25 pixels, and the clip cuts the last one off before
        // the end cap. A bar of 70 gets pieces at 3, 28 and 53, clipped at 67.
        g->SetClip(kNameColumn, top + 3, 10, bar - 6);
        for (int y = top + 3; y < top + bar - 3; y += 25)
            box->PaintFrame(g, FRAME_BAR_MIDDLE, kNameColumn, y, 0);
        g->SetClip(0, -50, 480, 370);
        box->PaintFrame(g, FRAME_BAR_BOTTOM, kNameColumn, top + bar - 3, 0);
    }

    // Tabs: the rooms in address order, then the new-room tab over the rest of the row.
    CCVLiveFont* tabFont = m_pHost->GetFont(kTabFont);
    const int count = RoomCount();
    for (int i = 0; i < count; ++i) {
        CVXPlayerChatRoom* room = RoomAt(i);
        if (box)
            box->PaintFrame(g, room == m_pCurrentRoom ? FRAME_TAB_CURRENT : FRAME_TAB, kTabWidth * i, 0, 0);
        if (tabFont)
            tabFont->DrawString(g, room->GetName(), kTabWidth * i + 30, 11, CGraphics::HCENTER | CGraphics::VCENTER, 55);
    }
    if (count < kMaxRooms) {
        // The frame depends on how many rooms are open, since the tab covers what is left of the
        // row: with two rooms it is frame 58.
        if (box)
            box->PaintFrame(g, FRAME_NEW_TAB_FULL - count, kTabWidth * count, 0, 0);
        // The title is centred in the rest of the row. For tabs 60 pixels wide and two rooms, that
        // is halfway between 120 and 480, at 300.
        if (tabFont)
            tabFont->DrawString(g, GetString(TEXT_NEW_ROOM), 30 * count + 240, 11, CGraphics::HCENTER | CGraphics::VCENTER,
                                480 - kTabWidth * count);
    }

    // The input bar is painted after the messages, so it covers a bubble that runs past
    // kViewBottom.
    g->ResetClip();
    if (bg)
        bg->PaintFrame(g, BG_INPUT_BAR, 0, kViewBottom, 0);
    // The cursor blinks in halves of 15 frames: shown for counts 0 to 14, hidden for 15 to 29.
    if (font && (m_session.m_frameCount / 15) % 2 == 0)
        font->DrawString(g, "|", 50, 285, CGraphics::LEFT | CGraphics::TOP);
    m_pChatMenu->Repaint(m_pHost);
}

void CVLiveStateChat::PaintKeyFocus()
{
    CGraphics* g = GraphicsOf(m_pHost);
    // The focus may be left over from a time with more stops, and such a value draws no frame.
    if (!g || m_nKeyFocus < 0 || m_nKeyFocus >= KeyStops())
        return;
    const int tabs = RoomCount() + (RoomCount() < kMaxRooms ? 1 : 0);
    _TouchRect r{};
    if (m_nKeyFocus < RoomCount()) {
        r = _TouchRect{static_cast<int16_t>(kTabWidth * m_nKeyFocus), 0, kTabWidth, kTabHeight};
    } else if (m_nKeyFocus < tabs) {
        r = _TouchRect{static_cast<int16_t>(kTabWidth * RoomCount()), 0, static_cast<int16_t>(480 - kTabWidth * RoomCount()),
                       kTabHeight};
    } else if (MenuItem* item = m_pChatMenu->GetItem(m_nKeyFocus - tabs)) {
        r = item->GetRect();
    }
    PaintFocusFrame(g, r);
}

void CVLiveStateChat::PaintSetColor()
{
    PaintChat();
    CGraphics* g = GraphicsOf(m_pHost);
    if (!g)
        return;
    g->SetARGBColor(kDimColour);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(kWhite);
    if (ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX)) {
        box->PaintFrame(g, FRAME_PICKER, 0, 0, 0);
        for (int i = 0; i < kColours; ++i) {
            // The highlight goes under the swatch and starts 10 pixels further up and left. Colour
            // 6 has its highlight at 237, 140 and its swatch at 247, 150, on the cell that
            // HandleEventSetColor works out for a press.
            if (i == m_nPickedColour)
                box->PaintFrame(g, FRAME_PICKED + i, 81 + 78 * (i % 4), 87 + 53 * (i / 4), 0);
            box->PaintFrame(g, FRAME_SWATCH + i, 91 + 78 * (i % 4), 97 + 53 * (i / 4), 0);
        }
    }
    m_pColourMenu->Repaint(m_pHost);
}
