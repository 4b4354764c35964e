#pragma once
// The callback interface of the whole online client. A web component reports each request to
// the observer that sent it (the one registered with the component when the request went out),
// while that observer lives: exactly one of OnRequestSuccess, OnRequestFailure,
// OnRequestTimeout (GET only) or OnNetworkError; replies of the game's own "g" functions arrive
// as function + 500. Implemented by the online screens, the news feed, the lobby session
// controller and the database-update screens; every operation does nothing unless the observer
// overrides it.
//
// The chat operations are raised by the chat client (VXPlayerChat.h) from inside its per-frame
// Update; every text passed is valid only during the call.
#include <memory>

class CVXPlayerObserver {
public:
    CVXPlayerObserver() : m_pAlive(std::make_shared<char>(0)) {}
    // A copy is another observer: it has its own liveness.
    CVXPlayerObserver(const CVXPlayerObserver&) : m_pAlive(std::make_shared<char>(0)) {}
    CVXPlayerObserver& operator=(const CVXPlayerObserver&) { return *this; }
    virtual ~CVXPlayerObserver() {}

    // Expires when the observer is destroyed: a component holding a request of this observer
    // checks it before it reports.
    std::weak_ptr<const char> Liveness() const { return m_pAlive; }

    virtual void OnMenuItemClicked(int) {}
    virtual void OnNetworkError() {}
    virtual void OnRequestTimeout(int /*function*/) {}
    // data belongs to the component and stays valid until it sends its next request.
    virtual void OnRequestSuccess(int /*function*/, char* /*data*/, int /*length*/) {}
    virtual void OnRequestFailure(int /*function*/, int /*code*/) {}
    // The XMPP session is up (login, binding and initial presence done).
    virtual void OnChatConnected() {}
    // The connection was lost or refused; the code is the XMPP library's connection error
    // (9 refused, 10 host not found, 16 authentication failed, ...).
    virtual void OnChatDisconnect(int) {}
    // Never raised by the chat client.
    virtual void OnChatRoster(const char*, const char*, const char*, int) {}
    // A roster item's presence changed; once per group of the item: address, name, group and
    // presence 1 available, 2 free for chat, 3 away, 4 do not disturb, 5 extended away,
    // 6 unavailable.
    virtual void OnChatRosterPresence(const char*, const char*, const char*, int) {}
    // A peer opened a one-to-one session: the peer's bare address.
    virtual void OnChatSession(char*) {}
    // A one-to-one message: the sender's bare address and the body.
    virtual void OnChatMessage(char*, char*) {}
    // A roster item became subscribed / was removed: its address.
    virtual void OnChatAddBuddy(const char*) {}
    virtual void OnChatRemoveBuddy(const char*) {}
    // Someone asks to subscribe and this user did not ask him first: his bare address, his message.
    virtual void OnChatBuddyRequest(const char*, const char*) {}
    // A room invitation: the room address, the inviter's user name, the reason, the room password.
    virtual void OnChatRoomInvitation(const char*, const char*, const char*, const char*) {}
    // A message posted in a joined room: the room address, the sender's nick, the text.
    virtual void OnChatRoomMessage(const char*, const char*, const char*) {}
    // Room discovery found an item: its address and name.
    virtual void OnChatRoomFound(const char*, const char*) {}
    // A participant's presence in a joined room: the room address, the nick and the state
    // 1 available, 2 free for chat, 3 away, 4 do not disturb, 5 left the room.
    virtual void OnChatRoomPresence(const char*, const char*, int) {}
    // Never raised: a decline of one's own invitation is not reported.
    virtual void OnChatRoomInvitationDecline(const char*, const char*, const char*) {}
    // A room configuration request completed: the room address and whether it succeeded.
    virtual void OnChatRoomConfigResult(const char*, bool) {}

private:
    std::shared_ptr<const char> m_pAlive;
};

// The error codes the online screens and menus share.
enum {
    CVL_ERR_ARGUMENTS = -100,   // arguments refused before sending
    CVL_ERR_LOGIN_REPLY = 40,   // login reply without its u or t field
    CVL_ERR_TIMEOUT = 41,       // the screens' code for OnRequestTimeout
    CVL_ERR_NETWORK = -2,       // the screens' code for OnNetworkError
    CVL_ERR_BUSY = -101,        // a request was sent while the component still had one running
};
