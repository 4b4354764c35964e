#pragma once
// CVLiveState: the base of every online service screen and of the lobby session controller. It
// reaches the online session (its host's, or the one it was made with), whose service clients it
// sends through; the state on top of the online screens registers itself, so the requests it sends
// report back to it and the chat's events reach the state the player sees. The base passes the
// outcomes to the session's keep-alive watch, routes chat-room callbacks to the chat screen and
// room invitations to the invitation screen, and gives every state the error texts, the input
// checks, the country table and the cache files of the online data folder.
//
// This half draws nothing and knows no screen: the screens' half (screens/online/VLiveScreen.h)
// adds the button bar, the message box, the waiting overlay and the avatars. A state without a
// host (the lobby controller) still takes part in the watch through the session's service host.
#include "link/service/OnlineSession.h"
#include "link/service/ServiceFunctions.h"
#include "link/service/VXPlayerObserver.h"

class CGLImage;
class COnlineSession;
class CVLiveState;
class CVXPlayerChat;
class CVXPlayerLogin;
class CVXPlayerMessage;
class CVXPlayerUser;
class CVXPlayerUserFriend;

// The ids State() returns.
enum CVLiveStateId {
    CVLIVE_STATE_LOBBY = 0,
    CVLIVE_STATE_PROFILE = 1,
    CVLIVE_STATE_FRIENDS = 2,
    CVLIVE_STATE_MENU = 3,
    CVLIVE_STATE_LOGIN = 4,
    CVLIVE_STATE_CHAT = 6,
    CVLIVE_STATE_EDIT = 7,
    CVLIVE_STATE_MESSAGE = 8,
    CVLIVE_STATE_TROPHY = 9,
    CVLIVE_STATE_INVITATION = 10,
    CVLIVE_STATE_DISCONNECT = 11,
};

// Error codes the screens set themselves (the others are the service's result codes).
enum {
    CVL_ERR_USER_EMPTY = 46,
    CVL_ERR_PASSWORD_EMPTY = 47,
    CVL_ERR_EMAIL_EMPTY = 54,
    CVL_ERR_EMAIL_SPACE = 55,
    CVL_ERR_CONFIRM_DIFFERS = 1000,
    CVL_ERR_PROFILE_1 = 1001,
    CVL_ERR_PROFILE_2 = 1002,
    CVL_ERR_BAD_CHARACTERS = 1003,
    CVL_ERR_CONFIRM_EMPTY = 1004,
};

// The screen host as the states reach it: the stack, and the screens the base's watches ask
// for, which the host makes because they live above this floor. The drawing half of the host
// is CVLiveScreenHandler (screens/online/VLiveScreen.h). No virtual destructor: the host is
// never deleted through it.
class CVLiveStateHandler {
public:
    // 1 done, 0 refused (the stack is full; the caller keeps the state).
    virtual int PushCVLiveState(CVLiveState* state) = 0;
    // Pops the top state (deleted at the next update); 1 done, 0 when the stack is empty. The
    // state now on top re-registers and, when switchState is true, gets SwitchState().
    virtual int PopCVLiveState(bool switchState) = 0;
    // The top state, null when the stack is empty.
    virtual CVLiveState* GetCurState() = 0;
    // The online service asks the game to leave it.
    virtual void TerminateGame() = 0;
    // The online session the host's states work in.
    virtual COnlineSession& GetSession() = 0;

    // The lowest chat-room state on the stack, null when there is none.
    virtual CVLiveState* GetChatState() = 0;
    // Queues the disconnection screen, which returns to returnTo; it shows at the next update.
    virtual void QueueDisconnect(CVLiveState* returnTo) = 0;
    // Adds a room invitation to the pending invitation screen (made, returning to returnTo,
    // when none is pending); it shows once the top state is idle.
    virtual void QueueInvitation(CVLiveState* returnTo, const char* room, const char* inviter, const char* reason) = 0;

protected:
    ~CVLiveStateHandler() = default;
};

class CVLiveState : public CVXPlayerObserver {
public:
    static constexpr int kCountryCount = 83;
    // Text ids of the online text table.
    static constexpr int kTextGenericError = 136;

    // host: the screen host (the state works in its session). cancel: cancel the pending
    // requests of the shared clients.
    CVLiveState(CVLiveStateHandler* host, bool cancel);
    // A state that is never on the stack, working in the session given.
    CVLiveState(COnlineSession& session, bool cancel);
    ~CVLiveState() override;
    CVLiveState(const CVLiveState&) = delete;
    CVLiveState& operator=(const CVLiveState&) = delete;

    // Observer operations the base handles (states override and pass on what they do not use).
    void OnMenuItemClicked(int id) override;
    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    void OnChatDisconnect(int code) override;
    void OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char* password) override;
    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override;
    void OnChatRoomPresence(const char* room, const char* nick, int state) override;

    // The state is on top again after a pop.
    virtual void SwitchState() = 0;
    // The state's own per-frame work (the session pumps the clients).
    virtual void UpdateAnimation() {}
    virtual int State() = 0;
    // True while the state waits for a request.
    virtual bool IsProcess() = 0;
    // Cancels the pending message, account and friend requests.
    virtual void CancelRequest();

    // Makes this state the observer of every shared client and of the chat client.
    void RegisterOnlineObject();
    CVLiveStateHandler* GetHandler() const { return m_pHandler; }
    COnlineSession& GetSession() const { return m_session; }

    // The text id for an error code.
    static int GetErrorTextId(int code);
    // Every character an ASCII letter, a digit or '_' (an empty text passes; null fails).
    static bool CheckInput(const char* text);
    // No space character (an empty text passes; null fails).
    static bool CheckEmail(const char* text);
    // The two-letter code of country 1..83; "" for any other index.
    static const char* IndexToCountry(int index);
    // The 1-based index of a code; 1 for a null or unknown code.
    static int CountryToIndex(const char* code);

    // Cache files of the online data folder. A name that is empty, too long, holds a path
    // separator or a control character, or names "." or "..", is refused.
    // The whole file in a new array (freed with delete[]); false when it cannot be read or is
    // larger than limit bytes (it is set aside then).
    static bool LoadFileFromLocal(const char* name, char*& data, int& length, long limit);
    // False for no data, a refused name or a failed write.
    static bool SaveFileToLocal(const char* name, const char* data, int length);
    // name + ".png" as a new picture: the placeholder for a null or empty name, null when the
    // file is missing or the name is refused. A picture that does not decode is the placeholder,
    // and its file is named in the log and removed, to be fetched again.
    static CGLImage* LoadPicFromLocal(const char* name);
    static bool SavePicToLocal(const char* name, const char* data, int length);

    // The host this state's watches use: its own, else the session's service host.
    CVLiveStateHandler* WatchHost() const;

protected:
    CVLiveStateHandler* m_pHandler = nullptr;
    COnlineSession& m_session;
};
