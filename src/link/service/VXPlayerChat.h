#pragma once
// CVXPlayerChat: the online service's instant-messaging client. It speaks XMPP to the service's
// chat server through gloox and gives the online screens a small polled interface: log in with
// the service account, pump the connection once per frame (Update), keep it alive with
// whitespace, create, join, decline and leave chat rooms (VXPlayerChatRoom.h), exchange
// one-to-one messages (VXPlayerChatSession.h) and manage buddy subscriptions. Every chat event
// reaches the screens through the chat operations of CVXPlayerObserver, from inside Update.
//
// One client per online session, created with the first online screen and deleted with the last;
// main thread only. The stream is always encrypted: the server's certificate must chain to the
// configured certificate authority and name the chat domain, and the password never travels or
// is logged in the clear.

#include <gloox/connectionlistener.h>
#include <gloox/rosterlistener.h>

#include <list>
#include <string>
#include <vector>

namespace gloox {
class Client;
class JID;
class MUCRoom;
struct MUCRoomParticipant;
}

class CVXPlayerObserver;
class CVXPlayerChatRoom;
class CVXPlayerChatSessionHandler;
class CVXPlayerChatRoomHandler;
class CVXPlayerChatDiscoverHandler;

// A buddy this user asked to add and whose answer has not arrived.
struct _CVXPlayerBuddyRequest {
    std::string address; // bare address of the buddy
    std::string name;    // the name to give him in the roster
    std::string group;   // the roster group to put him in
};

// The chat deployment of the installation: the chat server (null or empty: the chat domain
// itself), the chat domain, the room service, the port (0 or less: gloox looks the service up)
// and the certificate authority file the server's certificate must chain to (null: the
// system's bundle). The online configuration file carries them.
struct CVXPlayerChatSettings {
    const char* server = nullptr;
    const char* domain = nullptr;
    const char* roomDomain = nullptr;
    int port = 0;
    const char* caFile = nullptr;
};

// Longest texts the chat client copies out of the stream before handing them on; a longer
// remote text is cut (at a character boundary).
enum {
    kChatAddressMax = 255, // addresses: room addresses, roster items, senders
    kChatNameMax = 63,     // names and nicks: room names, nicks, roster names and groups
    kChatUserMax = 127,    // an inviter's user name; the own address
    kChatTextMax = 511,    // message bodies, invitation reasons, request messages
};

class CVXPlayerChat : public gloox::ConnectionListener, public gloox::RosterListener {
public:
    CVXPlayerChat();
    virtual ~CVXPlayerChat();

    // Configuration: each stores a copy of the text, replacing the previous one. SetServer
    // stores nothing (no override) for a null or empty text; the other two always store.
    int SetServer(const char* server);
    int SetDomain(const char* domain);
    int SetConferenceDomain(const char* domain);
    int SetPort(int port);
    // The certificate authority file (PEM); null or empty: the system's bundle.
    int SetCACertFile(const char* path);
    // Applies a whole deployment at once.
    void Configure(const CVXPlayerChatSettings& settings);
    // Reads the chat deployment from the online configuration file: ChatServer ("host" or
    // "host:port"), ChatDomian and ChatRoomDomian (the keys' spelling is the file's), and ChatPort
    // (which names the port over ChatServer's) and ChatCAFile where the installation sets them. 1 when the file was read, 0 when it is missing (nothing changes).
    int LoadConfig();
    // The client's own silence after which a whitespace keep-alive goes out (180000 ms).
    void SetKeepAliveInterval(int ms) { m_nKeepAliveInterval = ms; }

    const char* GetServer() const { return m_pServer; }
    int GetPort() const { return m_nPort; }
    const char* GetDomain() const { return m_pDomain; }
    const char* GetConferenceDomain() const { return m_pConferenceDomain; }

    int RegisterChatObserver(CVXPlayerObserver* observer);
    int RegisterChatRoomObserver(CVXPlayerObserver* observer);
    CVXPlayerObserver* GetChatObserver() const { return m_pChatObserver; }
    CVXPlayerObserver* GetChatRoomObserver() const { return m_pRoomObserver; }

    // Connects as the service user with his password: 1 when the TCP connection to the chat
    // server is up; the session itself is announced later by OnChatConnected, and every failure
    // (including one found here) by OnChatDisconnect. The second form configures first.
    int Login(const char* user, const char* password);
    int Login(const char* user, const char* password, const CVXPlayerChatSettings& settings);
    // The per-frame pump: receives for at most 10 microseconds and dispatches every event.
    void Update();
    bool ShouldSendKeepAlive();
    int SendKeepAliveMessage();
    // Ends the chat session: handlers and connection go; rooms still held by the screens are
    // detached first, so leaving or deleting them later sends nothing.
    void Logout();
    bool IsError() const { return m_nLastError != 0; }
    bool IsLoggedIn() const { return m_bLoggedIn; }
    // The XMPP session is up: stanzas may be sent (before it, they would break the stream).
    bool IsConnected() const { return m_bLoggedIn && m_bSessionUp && m_pClient; }

    // Copies src to dst with ASCII capitals turned into small letters; the caller provides room.
    static void ToLower(const char* src, char* dst);
    // The same, cut to size - 1 characters.
    static void ToLower(const char* src, char* dst, int size);
    // Copies at most size - 1 bytes of a text from the stream, never splitting a character.
    static void CopyBounded(char* dst, int size, const std::string& src);

    // Rooms (VXPlayerChatRoom.h). The caller owns the room returned.
    CVXPlayerChatRoom* CreateChatRoom(const char* name, const char* nick);
    CVXPlayerChatRoom* AcceptRoomInvitation(const char* room, const char* nick);
    int RejectRoomInvitation(const char* room, const char* inviter, const char* nick);
    int ListChatRoom();

    // A one-to-one message to a service user: 1 when it went out, 0 when there is no session.
    int SendChatMessage(const char* user, const char* text);

    // Buddies. AddBuddy remembers the request, so that the buddy's own request back is approved
    // without asking the user.
    int AddBuddy(const char* address, const char* name, const char* group, const char* message);
    int AcceptBuddyRequest(const char* address, const char* name, const char* group);
    int RejectBuddyRequest(const char* address);
    int RemoveBuddy(const char* address);
    int GetPendingBuddyCount() const { return (int)m_buddyRequests.size(); }

    // Notifications from the handler objects; each forwards to an observer.
    void OnChatSessionCreated(const char* peer);
    void OnChatMessageArrived(const char* from, const std::string& body);
    void OnChatMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
                             const std::string& body, const std::string& password, bool continued);
    void OnChatMUCMessage(gloox::MUCRoom* room, const std::string& nick, const std::string& text,
                          bool history, bool priv);
    // presence in the screens' numbering (PresenceValue).
    void OnChatMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant& participant,
                                      int presence);
    void OnChatMUCConfigResult(gloox::MUCRoom* room, bool success, int operation);
    void OnChatMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason);
    void OnChatMUCDiscover(const std::string& address, const std::string& name);

    // gloox::ConnectionListener
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;

    // gloox::RosterListener
    void handleItemAdded(const gloox::JID& jid) override;
    void handleItemSubscribed(const gloox::JID& jid) override;
    void handleItemRemoved(const gloox::JID& jid) override;
    void handleItemUpdated(const gloox::JID& jid) override;
    void handleItemUnsubscribed(const gloox::JID& jid) override;
    void handleRoster(const gloox::Roster& roster) override;
    void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                              gloox::Presence::PresenceType presence, const std::string& msg) override;
    void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                            gloox::Presence::PresenceType presence, const std::string& msg) override;
    bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
    bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
    void handleNonrosterPresence(const gloox::Presence& presence) override;
    void handleRosterError(const gloox::IQ& iq) override;

    // For the room and session objects (and tests): the XMPP client while there is a session.
    gloox::Client* GetClient() const { return m_pClient; }
    CVXPlayerChatRoomHandler* GetRoomHandler() const { return m_pRoomHandler; }
    // Room objects report their life so that Logout and deletion can detach them.
    void AttachRoom(CVXPlayerChatRoom* room);
    void DetachRoom(CVXPlayerChatRoom* room);

    // Presence values as the screens count them (gloox 1.0 counts from 0).
    enum {
        kPresenceAvailable = 1,
        kPresenceChat = 2,
        kPresenceAway = 3,
        kPresenceDnd = 4,
        kPresenceXa = 5,
        kPresenceUnavailable = 6,
    };
    // A gloox presence in the screens' numbering; 0 for probes, errors and invalid ones.
    static int PresenceValue(gloox::Presence::PresenceType presence);

private:
    // The whole session: handlers and client, without touching the flag.
    void DestroySession();
    // Login failed before gloox could say so: tell the screen through the usual callback.
    void FailLogin(int error);

    CVXPlayerObserver* m_pChatObserver;
    CVXPlayerObserver* m_pRoomObserver;
    char* m_pDomain;
    char* m_pConferenceDomain;
    char* m_pServer;
    gloox::Client* m_pClient;
    int m_nLastError;
    CVXPlayerChatSessionHandler* m_pSessionHandler;
    CVXPlayerChatRoomHandler* m_pRoomHandler;
    CVXPlayerChatDiscoverHandler* m_pDiscoverHandler;
    std::list<_CVXPlayerBuddyRequest> m_buddyRequests;
    bool m_bLoggedIn;
    int m_nLastActivity;

    int m_nPort;
    char* m_pCACertFile;
    int m_nKeepAliveInterval;
    std::vector<CVXPlayerChatRoom*> m_rooms;
    bool m_bSessionUp;          // between onConnect and the end of the session
    int m_nUpdateDepth;         // inside gloox's receive (callbacks run there)
    bool m_bDestroyPending;     // Logout came from a callback: the session goes after the receive
    bool m_bDisconnectReported; // gloox told of a failed connection itself
};
