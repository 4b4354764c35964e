#pragma once
// The online service's group chat, two screens:
// - CVLiveStateChat (screen 6): up to eight chat rooms as tabs along the top, the current room's
//   messages as coloured bubbles that scroll with a drag and run on after a flick, the input bar
//   that opens the field editor, and the buttons to send, pick the bubble colour, invite a
//   friend, leave the room and close the chat. A tap on a speaker's name offers him as a friend.
//   The hub, the friends screen and the invitation screen push it with a room being joined; it
//   owns its rooms and leaves them all when it goes.
// - CVLiveStateChatInvitation (screen 10): the room invitations that came in, newest on top,
//   answered one at a time over the screen they arrived on. Accepting a chat invitation joins the
//   room in the chat screen; accepting a match invitation logs out of the service and hands the
//   game over to the online multiplayer hub as the invited partner.
//
// Peers' texts never overrun a buffer: room messages carry a bounded body, every name and text is
// copied with its length, and each room keeps only its newest kHistoryMax messages with their
// heights measured once, so a flooding peer cannot stall the frame.
#include "screens/online/VLiveScreen.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>

class CCVLive;
class CGLImage;
class CVXPlayerChatRoom;
class CVXPlayerChatRoomList;
class Menu;
struct _event;

class CVLiveStateChat : public CVLiveScreen {
public:
    enum Mode {
        MODE_CHAT = 1,
        MODE_WAITING = 2,
        MODE_COLOUR = 3,
        MODE_ASK_CLOSE = 4,
        MODE_ASK_LEAVE = 5,
        MODE_ASK_FRIEND = 6,
        MODE_NOTICE = 7,
    };
    enum {
        ITEM_SEND = 3072,
        ITEM_CLOSE = 3073,
        ITEM_COLOUR = 3074,
        ITEM_INVITE = 3075,
        ITEM_LEAVE = 3076,
        ITEM_YES = 1792,
        ITEM_NO = 1793,
        ITEM_CONFIRM_COLOUR = 1794,
    };
    static constexpr int kMaxRooms = 8;
    static constexpr int kColours = 8;
    // A room this full takes no more invitations.
    static constexpr int kMaxParticipants = 20;
    // A room that shows no sign of life this long after opening is given up (ms).
    static constexpr int kJoinTimeoutMs = 30000;
    // Messages a room keeps (the oldest go first).
    static constexpr int kHistoryMax = 200;
    // The text field and the body of a message, with their terminators.
    static constexpr int kTypedSize = 256;
    // Notices the screen writes itself carry this sender and show without a bubble.
    static constexpr const char* kSystemSender = "Corvane";

    // Layout of the chat view (480 x 320).
    static constexpr int kTopContent = 27;      // the first message's top at offset 0
    static constexpr int kViewBottom = 280;     // the input bar's top
    static constexpr int kTabHeight = 22;
    static constexpr int kTabWidth = 60;
    static constexpr int kWrapWidth = 260;
    static constexpr int kBubbleWidth = 276;
    static constexpr int kBubbleHeight = 104;
    static constexpr int kNameColumn = 400;     // presses right of it hit the speakers' names
    // A flick slows by this much a frame and stops below it.
    static constexpr int kFriction = 5;

    struct MsgRecord {
        std::string sender;
        std::string text;
        int colour = 0;
        // The sender is the user or one of his friends (true while unknown).
        bool isFriend = true;
        // Wrapped lines of the text, measured once.
        int lines = 1;
    };

    struct ChatRoomInfo {
        ChatRoomInfo() = default;
        ~ChatRoomInfo();
        ChatRoomInfo(const ChatRoomInfo&) = delete;
        ChatRoomInfo& operator=(const ChatRoomInfo&) = delete;

        std::deque<MsgRecord> messages;
        // 2 joining, 1 ready.
        int state = 1;
        bool joining = false;
        int joinTime = 0;
        // A two-person conversation: the other's avatar and name show instead of names.
        bool isPrivate = true;
        bool otherIsFriend = true;
        CGLImage* otherAvatar = nullptr;
        // The content height of the history (heights rule of the view), kept per message.
        int contentHeight = kTopContent;
    };

    // A screen for a room already being joined (owned from now on).
    CVLiveStateChat(CVLiveScreenHandler* host, CVXPlayerChatRoom* room);
    ~CVLiveStateChat() override;

    // A further room (owned): it becomes current and is joined.
    void AddChatRoom(CVXPlayerChatRoom* room);
    int RoomCount() const;
    bool IsInRoom(const char* address) const;

    int State() override { return CVLIVE_STATE_CHAT; }
    bool IsProcess() override { return false; }
    void SwitchState() override;
    void UpdateAnimation() override;
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    // Typing in the chat opens the field editor with what was typed.
    bool HandleText(const char* utf8) override;
    void Paint() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    void OnChatDisconnect(int code) override;
    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override;
    void OnChatRoomPresence(const char* room, const char* nick, int state) override;
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
    void OnChatRoomConfigResult(const char* room, bool success) override;

    // The chat view's parts, for the host and the tests.
    void UpdateMobileHeight();
    // The speaker whose name line is at y (null: none).
    const char* GetPosTalker(int y);
    // The room of a tab (address order); null past the last.
    CVXPlayerChatRoom* RoomAt(int index) const;
    // A new room named "<n>-<user>" with the first free n from 2.
    void OpenNewRoom();
    void SwitchToRoom(int index);

    int GetMode() const { return m_nMode; }
    int GetOwnColour() const { return m_nOwnColour; }
    int GetPickedColour() const { return m_nPickedColour; }
    int GetOffset() const { return m_nOffset; }
    int GetMax() const { return m_nMax; }
    int GetVelocity() const { return m_nVelocity; }
    float GetBarSize() const { return m_fBarSize; }
    bool IsDragging() const { return m_bDragging; }
    CVXPlayerChatRoom* GetCurrentRoom() const { return m_pCurrentRoom; }
    ChatRoomInfo* GetCurrentInfo() const { return m_pCurrentInfo; }
    ChatRoomInfo* GetInfo(const char* address) const;
    char* GetTypedText() { return m_szTyped; }
    // The buffer the friends screen writes the chosen friend into (null while none is open).
    char* GetPickBuffer() { return m_pPickBuffer; }
    const char* GetNameToAdd() const { return m_szNameToAdd; }
    int GetKeyFocus() const { return m_nKeyFocus; }

    // The user's own name in the service (and his nick in every room).
    static const char* OwnName(const COnlineSession& session);
    // A room message as the screen records it: "\<colour>\<text>" read into colour and text.
    static const char* ReadBody(const char* body, int* colour);

private:
    ChatRoomInfo* NewInfo(const char* address);
    CVXPlayerChatRoom* FindRoom(const char* address) const;
    void Append(ChatRoomInfo* info, const char* sender, const char* text, int colour, bool isFriend);
    void ScrollToBottom() { m_nOffset = m_nMax; }
    void SendTyped();
    void LeaveCurrentRoom();
    void UpdatePrivate(CVXPlayerChatRoom* room, ChatRoomInfo* info);
    bool IsFriend(const char* name) const;
    void Notice(int title, const char* text);
    void Ask(int mode, int title, const char* text);
    void UpdateAnimationChat();
    void FetchAvatars();
    void CheckJoinTimeouts();
    void OpenTextEntry();
    void InviteChosenFriend();
    int LineHeight();
    int MeasureLines(const char* text);

    bool HandleEventChat(const _event& e);
    bool HandleEventSetColor(const _event& e);
    void PaintChat();
    void PaintSetColor();
    void PaintKeyFocus();
    // The keyboard's ring: the tabs (rooms, then the new-room tab), then the five buttons.
    int KeyStops();
    void PressKeyStop(int stop);

    CVXPlayerChatRoom* m_pCurrentRoom = nullptr;
    CVXPlayerChatRoomList* m_pRooms = nullptr;
    int m_nMode = MODE_WAITING;
    char m_szTyped[kTypedSize] = {};
    std::map<std::string, ChatRoomInfo*> m_infos;
    ChatRoomInfo* m_pCurrentInfo = nullptr;
    int m_nOwnColour = 0;
    int m_nPickedColour = 0;
    Menu* m_pChatMenu = nullptr;
    Menu* m_pColourMenu = nullptr;
    Menu* m_pQuestionMenu = nullptr;
    bool m_bAvatarInFlight = false;
    ChatRoomInfo* m_pAvatarTarget = nullptr;
    int m_nOffset = 0;
    int m_nPrevOffset = 0;
    int m_nLastTouchY = 0;
    bool m_bDragging = false;
    int m_nVelocity = 0;
    int m_nMax = 0;
    float m_fBarSize = 0;
    char* m_pPickBuffer = nullptr;
    char m_szNameToAdd[16] = {};
    bool m_bFriendsLoaded = false;
    bool m_bFriendsRequested = false;
    bool m_bInputArmed = false;
    bool m_bTabsArmed = false;
    bool m_bPickerPending = false;
    // The keyboard's stop in KeyStops() order (-1 none).
    int m_nKeyFocus = -1;
    // The mode last written to the log.
    int m_nLoggedMode = 0;
};

class CVLiveStateChatInvitation : public CVLiveScreen {
public:
    enum { ITEM_ACCEPT = 1792, ITEM_REFUSE = 1793 };
    static constexpr int kQueueSize = 50;
    // Rooms whose address begins so are match invitations.
    static constexpr const char* kGamePrefix = "-gameinv-";

    struct InvitorInfo {
        std::string room;
        std::string inviter;
        std::string reason;
    };

    CVLiveStateChatInvitation(CVLiveScreenHandler* host, CVLiveState* returnTo);
    ~CVLiveStateChatInvitation() override;

    // Queues copies on top; false once kQueueSize are waiting (the invitation is dropped).
    bool PushInvitation(const char* room, const char* inviter, const char* reason);
    // Frees the top invitation and shows the one below.
    void PopInvitation();
    void SetLastState(CVLiveState* returnTo) { m_pReturnTo = returnTo; }
    CVLiveState* GetLastState() const { return m_pReturnTo; }

    int State() override { return CVLIVE_STATE_INVITATION; }
    bool IsProcess() override { return false; }
    void SwitchState() override;
    void UpdateAnimation() override;
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void Paint() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;

    int Count() const { return m_nTop + 1; }
    const InvitorInfo* Top() const { return m_nTop >= 0 ? m_pQueue[m_nTop] : nullptr; }
    const InvitorInfo* At(int index) const { return index >= 0 && index <= m_nTop ? m_pQueue[index] : nullptr; }
    bool IsLoggingOut() const { return m_bLoggingOut; }
    bool IsNoticeShown() const { return m_bNotice; }

    // The host's makers for its pending invitation screen.
    static CVLiveState* Make(CCVLive* host, CVLiveState* returnTo);
    static void Add(CVLiveState* invitation, const char* room, const char* inviter, const char* reason);

private:
    enum {
        TEXT_QUESTION = 38,
        TEXT_NO = 164,
        TEXT_YES = 163,
        TEXT_INVITED_BY = 165,
        TEXT_CHAT_INVITATION = 166,
        TEXT_GAME_INVITATION = 189,
        TEXT_TOO_MANY_ROOMS = 206,
    };

    // The longest texts an invitation keeps.
    static constexpr std::size_t kRoomMax = 255;
    static constexpr std::size_t kInviterMax = 127;
    static constexpr std::size_t kReasonMax = 511;

    void ShowTop();
    void Accept();
    void Refuse();
    // The logout before a match hand-over ended (well or not).
    void LoggedOut();
    // Closes the screen when nothing is queued.
    void CloseWhenEmpty();
    // The too-many-rooms notice was seen: its invitation goes.
    void EndNotice();
    void ClearHostPending();

    CVLiveState* m_pReturnTo;
    Menu* m_pButtons = nullptr;
    InvitorInfo* m_pQueue[kQueueSize] = {};
    int m_nTop = -1;
    bool m_bLoggingOut = false;
    bool m_bNotice = false;
    // The inviter of the match invitation being accepted.
    std::string m_strPartner;
};
