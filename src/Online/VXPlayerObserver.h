#pragma once
// The callback interface of the online client: web requests, network errors and chat events come
// back to the object registered with a component. Interim: the interface the application object
// registers with, until the online client issue gives it its operations.
//
// The chat operations below are raised by the chat client (VXPlayerChat.h) from inside its
// per-frame Update; every text passed is valid only during the call. They do nothing by default,
// so an observer overrides only the events it shows.

class CVXPlayerObserver {
public:
    virtual ~CVXPlayerObserver() {}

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
};
