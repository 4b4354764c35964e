/*
 * Runs one chat session at a time over gloox and turns gloox's callbacks into observer calls with
 * bounded C strings. Login builds the client, its encryption and the handler objects, then starts
 * the connection; Update must be called regularly after that, because its receive is what moves
 * the session forward. The chat observer hears of the session, messages and buddies, the room
 * observer of everything about rooms. gloox must not be destroyed while it is receiving, so a
 * Logout from a callback only marks the session and Update destroys it afterwards.
 */
#include "link/service/VXPlayerChat.h"

#include "link/service/VXPlayerChatRoom.h"
#include "link/service/VXPlayerChatSession.h"
#include "link/service/OnlineConfig.h"
#include "link/service/VXPlayerObserver.h"
#include "platform/Log.h"

#include <gloox/client.h>
#include <gloox/connectiontcpclient.h>
#include <gloox/disco.h>
#include <gloox/message.h>
#include <gloox/rosteritem.h>
#include <gloox/rostermanager.h>
#include <gloox/tlsdefault.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The resource of the own address: every login of the service's chat uses it.
const char* const kOwnAddressFormat = "%s@%s/CVXPlayerChat";
// The certificate authorities trusted when the installation names none.
const char* const kSystemCACertFile = "/etc/ssl/certs/ca-certificates.crt";
// In milliseconds, the unit of ChatTime: 180000 is three minutes.
const int kDefaultKeepAliveInterval = 180000;
// recv's wait in microseconds: the pump must never hold up a frame.
const int kReceiveWait = 10;

// The online millisecond clock; readings are compared as (now - then) with wrap-around.
int ChatTime()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The steady clock is not moved by changes of the system time. The cut to 32 bits makes the
    // value wrap after about 49.7 days, so a reading means something only as a difference from
    // another.
    return (int)(uint32_t)ms;
}

// text must not be null; the callers test for that or put "" in its place. The copy is released
// with FreeText.
char* NewText(const char* text)
{
    const size_t length = strlen(text);
    char* copy = new char[length + 1];
    memcpy(copy, text, length + 1);
    return copy;
}

// Takes the pointer by reference to null it, so freeing twice is harmless and a setter that stores
// nothing afterwards leaves the value unset.
void FreeText(char*& text)
{
    delete[] text;
    text = nullptr;
}

// Room address as the screens know it: the room's name, "@" and its service.
void RoomAddress(gloox::MUCRoom* room, char* out, int size)
{
    CVXPlayerChat::CopyBounded(out, size, room->name() + "@" + room->service());
}

} // namespace

// The text pointers have to be null before LoadConfig runs, because each setter frees the old
// value first.
CVXPlayerChat::CVXPlayerChat()
    : m_pChatObserver(nullptr), m_pRoomObserver(nullptr), m_pDomain(nullptr), m_pConferenceDomain(nullptr),
      m_pServer(nullptr), m_pClient(nullptr), m_nLastError(0), m_pSessionHandler(nullptr), m_pRoomHandler(nullptr),
      m_pDiscoverHandler(nullptr), m_bLoggedIn(false), m_nLastActivity(0), m_nPort(0), m_pCACertFile(nullptr),
      m_nKeepAliveInterval(kDefaultKeepAliveInterval), m_bSessionUp(false), m_nUpdateDepth(0),
      m_bDestroyPending(false), m_bDisconnectReported(false)
{
    LoadConfig();
}

// A key that is absent leaves its setting as it was. 0 means that the configuration could not be
// read at all, 1 that it was gone through, even if it held none of the keys.
int CVXPlayerChat::LoadConfig()
{
    if (!IsOnlineConfigReadable())
        return 0;
    std::string value;
    if (GetOnlineConfigValue("ChatServer", value)) {
        // "host" or "host:port"; ChatPort, when given, names the port.
        std::string host;
        // Stays 0 when the value names no port, and the port set so far is then kept.
        int port = 0;
        if (SplitHostPort(value, host, port)) {
            SetServer(host.c_str());
            if (port > 0)
                SetPort(port);
        } else {
            GV_LOG_WARN("[oconf.bar] ChatServer is not a host or host:port");
        }
    }
    // The key is looked up exactly as spelled here, so the configuration has to use the same
    // spelling.
    if (GetOnlineConfigValue("ChatDomian", value))
        SetDomain(value.c_str());
    if (GetOnlineConfigValue("ChatRoomDomian", value))
        SetConferenceDomain(value.c_str());
    // Read after ChatServer so that it wins: a server value ending in ":6000" with ChatPort 7000
    // gives 7000. Text that is not a number gives 0, which Login takes as no port.
    if (GetOnlineConfigValue("ChatPort", value))
        SetPort(std::atoi(value.c_str()));
    if (GetOnlineConfigValue("ChatCAFile", value))
        SetCACertFile(value.c_str());
    return 1;
}

CVXPlayerChat::~CVXPlayerChat()
{
    // Rooms the screens still hold must never reach this object or its client again.
    std::vector<CVXPlayerChatRoom*> rooms;
    // The list is emptied into a local one, so a DetachRoom call made during the loop cannot
    // change the vector being walked.
    rooms.swap(m_rooms);
    for (CVXPlayerChatRoom* room : rooms)
        room->DetachFromOwner(true);
    FreeText(m_pServer);
    FreeText(m_pDomain);
    FreeText(m_pConferenceDomain);
    FreeText(m_pCACertFile);
    DestroySession();
    m_buddyRequests.clear();
}

// Null or empty means no fixed host, and Login then leaves gloox to find the server from the chat
// domain. The old text is freed before the new one is copied, so the argument must not point into
// the stored text.
int CVXPlayerChat::SetServer(const char* server)
{
    FreeText(m_pServer);
    if (server && *server)
        m_pServer = NewText(server);
    return 1;
}

// Null is stored as an empty text; Login refuses both an unset and an empty domain.
int CVXPlayerChat::SetDomain(const char* domain)
{
    FreeText(m_pDomain);
    m_pDomain = NewText(domain ? domain : "");
    return 1;
}

int CVXPlayerChat::SetConferenceDomain(const char* domain)
{
    FreeText(m_pConferenceDomain);
    m_pConferenceDomain = NewText(domain ? domain : "");
    return 1;
}

// Zero or a negative number means unset: Login then hands gloox -1, which leaves the choice of
// port to it.
int CVXPlayerChat::SetPort(int port)
{
    m_nPort = port;
    return 1;
}

// Without a path Login falls back to the system's authority file.
int CVXPlayerChat::SetCACertFile(const char* path)
{
    FreeText(m_pCACertFile);
    if (path && *path)
        m_pCACertFile = NewText(path);
    return 1;
}

// Replaces all five settings at once, including those read by LoadConfig. A null or empty field
// clears its setting instead of keeping the old one.
void CVXPlayerChat::Configure(const CVXPlayerChatSettings& settings)
{
    SetServer(settings.server);
    SetDomain(settings.domain);
    SetConferenceDomain(settings.roomDomain);
    SetPort(settings.port);
    SetCACertFile(settings.caFile);
}

// The observer is not owned. Null is allowed and silences the chat, since each notification tests
// the pointer first.
int CVXPlayerChat::RegisterChatObserver(CVXPlayerObserver* observer)
{
    m_pChatObserver = observer;
    return 1;
}

int CVXPlayerChat::RegisterChatRoomObserver(CVXPlayerObserver* observer)
{
    m_pRoomObserver = observer;
    return 1;
}

// Changes only the letters A to Z, so the bytes of UTF-8 characters pass through untouched. dst
// needs room for the whole text and its NUL. src and dst may be the same buffer, because each
// character is read before it is written.
void CVXPlayerChat::ToLower(const char* src, char* dst)
{
    if (!src || !dst)
        return;
    while (true) {
        const char c = *src++;
        *dst++ = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
        if (!c)
            break;
    }
}

// Cuts the text to fit before lowering it in place; a null src gives an empty text.
void CVXPlayerChat::ToLower(const char* src, char* dst, int size)
{
    if (!dst || size <= 0)
        return;
    CopyBounded(dst, size, src ? std::string(src) : std::string());
    ToLower(dst, dst);
}

void CVXPlayerChat::CopyBounded(char* dst, int size, const std::string& src)
{
    if (!dst || size <= 0)
        return;
    // One byte is kept for the NUL. With size 5 and the text "abc" plus a two-byte character,
    // length starts at 4, src[4] is a continuation byte, so length drops to 3 and "abc" is copied.
    size_t length = std::min(src.size(), (size_t)(size - 1));
    if (length < src.size()) {
        // Cut before a character that would be split: back over UTF-8 continuation bytes.
        while (length > 0 && ((unsigned char)src[length] & 0xC0) == 0x80)
            --length;
    }
    memcpy(dst, src.data(), length);
    dst[length] = 0;
    // A NUL inside the text ends it where the screens would end it anyway.
}

// The settings stay in force for later logins, and they are stored even when the login itself is
// then refused.
int CVXPlayerChat::Login(const char* user, const char* password, const CVXPlayerChatSettings& settings)
{
    Configure(settings);
    return Login(user, password);
}

// A failed login reaches the screen as a disconnection, the same way as a lost session. The flags
// are cleared first, so an observer that asks for the state already sees it ended.
void CVXPlayerChat::FailLogin(int error)
{
    m_bLoggedIn = false;
    m_bSessionUp = false;
    m_nLastError = error;
    if (m_pChatObserver)
        m_pChatObserver->OnChatDisconnect(error);
}

// 1 means only that the connection was started; OnChatConnected tells when the session is up. Each
// 0 comes with an OnChatDisconnect to the observer, except the refusal inside a callback, which
// only goes to the log.
int CVXPlayerChat::Login(const char* user, const char* password)
{
    // gloox is still working through the old session's stream: a new one cannot start there.
    if (m_nUpdateDepth > 0) {
        GV_LOG_ERROR("[CVXPlayerChat] a login from inside a chat callback is refused");
        return 0;
    }
    // A login always starts a fresh session.
    if (m_pClient || m_pSessionHandler || m_pRoomHandler || m_pDiscoverHandler)
        Logout();

    // True from the start of the attempt, not from its success: Update receives only while it is
    // set, and the handshake needs those receives. m_bSessionUp is the flag for an established
    // session.
    m_bLoggedIn = true;
    m_bSessionUp = false;
    // Reset for each attempt, because the test after connect asks whether this attempt was already
    // reported.
    m_bDisconnectReported = false;
    m_nLastError = 0;
    m_nLastActivity = ChatTime();

    if (!m_pDomain || !*m_pDomain) {
        GV_LOG_ERROR("[CVXPlayerChat] no chat domain is configured; the chat cannot log in");
        FailLogin(gloox::ConnDnsError);
        return 0;
    }
    char lowered[kChatUserMax + 1];
    ToLower(user, lowered, sizeof lowered);
    char address[kChatUserMax + 1];
    const int length = snprintf(address, sizeof address, kOwnAddressFormat, lowered, m_pDomain);
    // snprintf returns the length the full text would need, so a result of the buffer's size or
    // more means it was cut. Such an address is replaced by an empty, invalid one, as the cut one
    // could belong to another user.
    const gloox::JID jid(length > 0 && length < (int)sizeof address ? address : "");
    // The password is tested here because the client takes it as a std::string, which cannot be
    // built from null.
    if (!user || !*user || !password || !jid || jid.username().empty()) {
        GV_LOG_ERROR("[CVXPlayerChat] the user name does not make a chat address; the chat cannot log in");
        FailLogin(gloox::ConnAuthenticationFailed);
        return 0;
    }

    const int port = m_nPort > 0 ? m_nPort : -1;
    m_pClient = new gloox::Client(jid, password, port);
    m_pClient->setPresence(gloox::Presence::Available, 5, "");
    // The chat password is the service password: never let it out of an encrypted stream.
    m_pClient->setTls(gloox::TLSRequired);
    // gloox's own TLS set-up trusts only the system's authorities and ignores the client's list,
    // so the encryption is made here: the configured authority is trusted as well, and the
    // certificate must name the chat domain, whichever host is connected to.
    const char* authority = m_pCACertFile ? m_pCACertFile : kSystemCACertFile;
    // Only a warning: the login goes on, and onTLSConnect has the last word on the server's
    // certificate.
    if (access(authority, R_OK) != 0)
        GV_LOG_WARN("[CVXPlayerChat] the certificate authority file %s cannot be read", authority);
    const gloox::StringList authorities{authority};
    m_pClient->setCACerts(authorities);
    gloox::TLSDefault* tls = new gloox::TLSDefault(m_pClient, jid.server());
    // Until setEncryptionImpl hands it to the client, the TLS object belongs to this method, so
    // the failure path has to delete it.
    if (!tls->init(gloox::EmptyString, gloox::EmptyString, authorities)) {
        delete tls;
        GV_LOG_ERROR("[CVXPlayerChat] no TLS support; the chat cannot log in");
        // The half-built session is removed before the observer hears of the failure.
        DestroySession();
        FailLogin(gloox::ConnTlsFailed);
        return 0;
    }
    tls->setCACerts(authorities);
    m_pClient->setEncryptionImpl(tls);
    // With a server set, the connection goes to that host while the address keeps the chat domain.
    // The client takes over the connection object.
    if (m_pServer)
        m_pClient->setConnectionImpl(
            new gloox::ConnectionTCPClient(m_pClient, m_pClient->logInstance(), m_pServer, port));

    // Listeners and handlers are all in place before connect, so no early event is missed.
    m_pClient->registerConnectionListener(this);
    m_pSessionHandler = new CVXPlayerChatSessionHandler(this);
    m_pClient->registerMessageSessionHandler(m_pSessionHandler, gloox::Message::Chat | gloox::Message::Groupchat);
    // With false gloox ignores what handleSubscriptionRequest returns; a buddy request is answered
    // by ackSubscriptionRequest, which may happen much later, once the user has decided.
    m_pClient->rosterManager()->registerRosterListener(this, false);
    m_pRoomHandler = new CVXPlayerChatRoomHandler(this, m_pClient);
    m_pClient->registerMUCInvitationHandler(m_pRoomHandler);

    m_pClient->disco()->setVersion("Chat", gloox::GLOOX_VERSION, "Win32");
    m_pClient->disco()->setIdentity("client", "xplayer");
    m_pDiscoverHandler = new CVXPlayerChatDiscoverHandler(this);
    m_pClient->disco()->registerDiscoHandler(m_pDiscoverHandler);

    GV_LOG_INFO("[CVXPlayerChat] connecting to %s port %d", m_pServer ? m_pServer : m_pDomain, port);
    // false makes the call return at once instead of blocking until the session ends; from then on
    // Update does the receiving.
    if (m_pClient->connect(false))
        return 1;
    // gloox usually reports a failed connection itself; make sure the screen always hears of it.
    if (!m_bDisconnectReported)
        FailLogin(gloox::ConnConnectionRefused);
    // The client of the failed attempt is kept until the next Login or Logout or the destructor
    // removes it.
    return 0;
}

void CVXPlayerChat::Update()
{
    // A callback that pumps again gets nothing: gloox is in the middle of this receive.
    if (!m_bLoggedIn || !m_pClient || m_nUpdateDepth > 0)
        return;
    // While the depth is above 0 gloox is on the call stack: Login refuses to start and Logout
    // puts off the destruction.
    ++m_nUpdateDepth;
    // The receive runs the listener methods below, so any observer call, a Logout among them, can
    // happen before it returns.
    m_nLastError = m_pClient->recv(kReceiveWait);
    --m_nUpdateDepth;
    if (m_bDestroyPending && m_nUpdateDepth == 0) {
        // Logout came from a callback inside the receive; the session goes now that gloox is done.
        m_bDestroyPending = false;
        DestroySession();
        return;
    }
    // Tested again because a disconnection during the receive clears the flag.
    if (m_bLoggedIn && ShouldSendKeepAlive())
        SendKeepAliveMessage();
}

bool CVXPlayerChat::ShouldSendKeepAlive()
{
    // Whitespace goes out only on an established session: during the TLS handshake it would
    // corrupt the stream.
    if (!m_bSessionUp)
        return false;
    // Unsigned subtraction survives the wrap of the clock: a last activity of 0xFFFFFFF0 and a
    // present time of 16 give 32 milliseconds.
    return (int)((uint32_t)ChatTime() - (uint32_t)m_nLastActivity) > m_nKeepAliveInterval;
}

int CVXPlayerChat::SendKeepAliveMessage()
{
    if (m_pClient)
        m_pClient->whitespacePing();
    // The wait starts over even when there was no client to ping.
    m_nLastActivity = ChatTime();
    return m_nLastActivity;
}

// Ends the session without telling the chat observer. The rooms are detached first, while the
// client they use still exists.
void CVXPlayerChat::Logout()
{
    // Walks a copy, because a room that detaches may take itself out of m_rooms.
    for (CVXPlayerChatRoom* room : std::vector<CVXPlayerChatRoom*>(m_rooms))
        room->DetachFromOwner(false);
    m_bLoggedIn = false;
    m_bSessionUp = false;
    if (m_nUpdateDepth > 0) {
        // Called from inside gloox's receive: deleting the client now would destroy the object
        // whose code is still running, so Update does it after the receive.
        m_bDestroyPending = true;
        return;
    }
    DestroySession();
}

// Works on a half-built session too, since whatever was not made yet is null. It must not run
// while gloox is receiving.
void CVXPlayerChat::DestroySession()
{
    if (m_pClient) {
        // Close the stream politely; the screens asked for this, so no disconnection is reported.
        m_pClient->removeConnectionListener(this);
        m_pClient->disconnect();
    }
    // The session handler first: it hands its sessions back to the still living client.
    delete m_pSessionHandler;
    m_pSessionHandler = nullptr;
    // The room and discovery handlers were registered with the client, so they go before it does.
    delete m_pRoomHandler;
    m_pRoomHandler = nullptr;
    delete m_pDiscoverHandler;
    m_pDiscoverHandler = nullptr;
    // The client also frees the TLS and connection objects it was given.
    delete m_pClient;
    m_pClient = nullptr;
}

// The list only refers to the rooms: this class detaches them when it ends but leaves their
// deletion to whoever holds them.
void CVXPlayerChat::AttachRoom(CVXPlayerChatRoom* room)
{
    m_rooms.push_back(room);
}

void CVXPlayerChat::DetachRoom(CVXPlayerChatRoom* room)
{
    // Removes every entry for the room; one that is not listed changes nothing.
    m_rooms.erase(std::remove(m_rooms.begin(), m_rooms.end(), room), m_rooms.end());
}

// Rooms ------------------------------------------------------------------------------------------

CVXPlayerChatRoom* CVXPlayerChat::CreateChatRoom(const char* name, const char* nick)
{
    // Names are cut to kChatNameMax bytes and lowered, so "Hall" and "hall" lead to the same room.
    char lname[kChatNameMax + 1];
    char lnick[kChatNameMax + 1];
    ToLower(name, lname, sizeof lname);
    ToLower(nick, lnick, sizeof lnick);
    std::string address = std::string(lname) + "@" + (m_pConferenceDomain ? m_pConferenceDomain : "");
    std::string roomName(lname);
    std::string roomNick(lnick);
    // The room is handed to the caller after Join and is not deleted by this class.
    CVXPlayerChatRoom* room = new CVXPlayerChatRoom(this, address, roomName, roomNick);
    room->Join();
    return room;
}

// Unlike CreateChatRoom it takes a complete room address, as an invitation delivers it, and does
// not add the conference domain.
CVXPlayerChatRoom* CVXPlayerChat::AcceptRoomInvitation(const char* room, const char* nick)
{
    char laddress[kChatAddressMax + 1];
    char lnick[kChatNameMax + 1];
    ToLower(room, laddress, sizeof laddress);
    ToLower(nick, lnick, sizeof lnick);
    std::string address(laddress);
    // "hall@rooms" gives the name "hall"; without an "@" find returns npos and the whole text
    // becomes the name.
    std::string name = address.substr(0, address.find('@'));
    std::string roomNick(lnick);
    CVXPlayerChatRoom* joined = new CVXPlayerChatRoom(this, address, name, roomNick);
    joined->Join();
    return joined;
}

int CVXPlayerChat::RejectRoomInvitation(const char* room, const char* inviter, const char* nick)
{
    char laddress[kChatAddressMax + 1];
    char linviter[kChatAddressMax + 1];
    char lnick[kChatNameMax + 1];
    ToLower(room, laddress, sizeof laddress);
    ToLower(inviter, linviter, sizeof linviter);
    ToLower(nick, lnick, sizeof lnick);
    std::string address(laddress);
    std::string name = address.substr(0, address.find('@'));
    std::string roomNick(lnick);
    // The room object exists only to send the refusal: it is never joined and is deleted right
    // after.
    CVXPlayerChatRoom* decliner = new CVXPlayerChatRoom(this, address, name, roomNick);
    decliner->Decline(laddress, linviter, lnick);
    delete decliner;
    return 1;
}

int CVXPlayerChat::ListChatRoom()
{
    if (!IsConnected() || !m_pDiscoverHandler || !m_pConferenceDomain || !*m_pConferenceDomain)
        return 0;
    // Only sends the question; the rooms found come back later through the discovery handler
    // during Update.
    m_pClient->disco()->getDiscoItems(gloox::JID(m_pConferenceDomain), gloox::EmptyString, m_pDiscoverHandler, 0,
                                      gloox::EmptyString);
    return 1;
}

// One-to-one --------------------------------------------------------------------------------------

int CVXPlayerChat::SendChatMessage(const char* user, const char* text)
{
    // Only an established session sends; a message after a disconnection changes nothing.
    if (!IsConnected() || !m_pSessionHandler || !m_pDomain || !user || !*user)
        return 0;
    char address[kChatUserMax + 1];
    const int length = snprintf(address, sizeof address, "%s@%s", user, m_pDomain);
    // An address that does not fit is refused, since a cut one could reach a different user.
    if (length <= 0 || length >= (int)sizeof address)
        return 0;
    m_pSessionHandler->SendChatMessage(address, text ? text : "");
    // A message sent is activity as well and puts off the next keep-alive.
    m_nLastActivity = ChatTime();
    return 1;
}

// Buddies -----------------------------------------------------------------------------------------

int CVXPlayerChat::AddBuddy(const char* address, const char* name, const char* group, const char* message)
{
    if (!IsConnected() || !address)
        return 0;
    const gloox::JID jid(address);
    if (!jid)
        return 0;
    // Without the resource, because handleSubscriptionRequest looks the request up by the bare
    // address.
    const std::string bare = jid.bare();
    auto it = std::find_if(m_buddyRequests.begin(), m_buddyRequests.end(),
                           [&](const _CVXPlayerBuddyRequest& r) { return r.address == bare; });
    // One entry per address: asking again updates the name and group instead of adding a second
    // entry, which would outlive the first answer.
    if (it != m_buddyRequests.end()) {
        it->name = name ? name : "";
        it->group = group ? group : "";
    } else {
        m_buddyRequests.push_back({bare, name ? name : "", group ? group : ""});
    }
    // The request was remembered before it is sent, so it is already there when the buddy asks
    // back.
    m_pClient->rosterManager()->subscribe(jid, name ? name : "", gloox::StringList{group ? group : ""},
                                          message ? message : "");
    return 1;
}

int CVXPlayerChat::AcceptBuddyRequest(const char* address, const char* name, const char* group)
{
    if (!IsConnected() || !address)
        return 0;
    const gloox::JID jid(address);
    if (!jid)
        return 0;
    // Two separate steps: the first lets the other user see this one's presence, the second asks
    // to see his.
    m_pClient->rosterManager()->ackSubscriptionRequest(jid, true);
    m_pClient->rosterManager()->subscribe(jid, name ? name : "", gloox::StringList{group ? group : ""}, "");
    return 1;
}

int CVXPlayerChat::RejectBuddyRequest(const char* address)
{
    if (!IsConnected() || !address)
        return 0;
    const gloox::JID jid(address);
    if (!jid)
        return 0;
    // Only refuses the request; no subscription is made in return.
    m_pClient->rosterManager()->ackSubscriptionRequest(jid, false);
    return 1;
}

int CVXPlayerChat::RemoveBuddy(const char* address)
{
    if (!IsConnected() || !address)
        return 0;
    const gloox::JID jid(address);
    if (!jid)
        return 0;
    // The observer is not told here but in handleItemRemoved, when gloox reports the removal.
    m_pClient->rosterManager()->remove(jid);
    return 1;
}

// Notifications from the handler objects ----------------------------------------------------------

void CVXPlayerChat::OnChatSessionCreated(const char* peer)
{
    if (!m_pChatObserver)
        return;
    // The observer gets a pointer into this local buffer, valid only during the call, so it must
    // copy what it keeps. The other notifications work the same way.
    char address[kChatAddressMax + 1];
    CopyBounded(address, sizeof address, peer ? peer : "");
    m_pChatObserver->OnChatSession(address);
}

void CVXPlayerChat::OnChatMessageArrived(const char* from, const std::string& body)
{
    if (!m_pChatObserver)
        return;
    char address[kChatAddressMax + 1];
    char text[kChatTextMax + 1];
    CopyBounded(address, sizeof address, from ? from : "");
    CopyBounded(text, sizeof text, body);
    m_pChatObserver->OnChatMessage(address, text);
}

void CVXPlayerChat::OnChatMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
                                        const std::string& /*body*/, const std::string& password,
                                        bool /*continued*/)
{
    if (!m_pRoomObserver)
        return;
    char address[kChatAddressMax + 1];
    char inviter[kChatUserMax + 1];
    char why[kChatTextMax + 1];
    char secret[kChatNameMax + 1];
    // The inviter's user name: the part of his address before "@". A room that keeps its
    // occupants' addresses to itself names him by his address in the room instead, whose
    // resource is his nick, which is his user name here.
    const std::string full = from.full();
    // An inviter "hall@rooms/red" for the room "hall@rooms" is an occupant and is named "red";
    // from "red@chat/x" the part before the "@" gives "red" too.
    const bool occupant = from.bareJID() == room.bareJID() && !from.resource().empty();
    CopyBounded(address, sizeof address, room.full());
    CopyBounded(inviter, sizeof inviter, occupant ? from.resource() : full.substr(0, full.find('@')));
    CopyBounded(why, sizeof why, reason);
    CopyBounded(secret, sizeof secret, password);
    // The room password is handed on, never logged.
    GV_LOG_DEBUG("[CVXPlayerChat] invitation into %s from %s", address, inviter);
    m_pRoomObserver->OnChatRoomInvitation(address, inviter, why, secret);
}

void CVXPlayerChat::OnChatMUCMessage(gloox::MUCRoom* room, const std::string& nick, const std::string& text,
                                     bool history, bool /*priv*/)
{
    // A room replays its recent history to a newcomer; peers decide how much, so cap it.
    if (history && !static_cast<CVXPlayerMUCRoom*>(room)->TakeHistoryMessage())
        return;
    if (!m_pRoomObserver)
        return;
    char address[kChatAddressMax + 1];
    char who[kChatNameMax + 1];
    char body[kChatTextMax + 1];
    // The address is built from the room's name and service, without the own nick that a full room
    // address carries.
    RoomAddress(room, address, sizeof address);
    CopyBounded(who, sizeof who, nick);
    CopyBounded(body, sizeof body, text);
    m_pRoomObserver->OnChatRoomMessage(address, who, body);
}

void CVXPlayerChat::OnChatMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant& participant,
                                                 int presence)
{
    // The numbers are those the room observer receives. Away and extended away both become 3, and
    // a value not listed is dropped without a call.
    int state;
    switch (presence) {
    case kPresenceAvailable: state = 1; break;
    case kPresenceChat: state = 2; break;
    case kPresenceAway: state = 3; break;
    case kPresenceDnd: state = 4; break;
    case kPresenceXa: state = 3; break;
    case kPresenceUnavailable: state = 5; break;
    default: return;
    }
    if (!m_pRoomObserver)
        return;
    char address[kChatAddressMax + 1];
    char nick[kChatNameMax + 1];
    RoomAddress(room, address, sizeof address);
    // gloox may leave the nick null; the observer then gets an empty text.
    CopyBounded(nick, sizeof nick, participant.nick ? participant.nick->resource() : std::string());
    m_pRoomObserver->OnChatRoomPresence(address, nick, state);
}

void CVXPlayerChat::OnChatMUCConfigResult(gloox::MUCRoom* room, bool success, int /*operation*/)
{
    if (!m_pRoomObserver)
        return;
    char address[kChatAddressMax + 1];
    RoomAddress(room, address, sizeof address);
    // The observer learns the room and the outcome, but not which operation it belongs to.
    m_pRoomObserver->OnChatRoomConfigResult(address, success);
}

void CVXPlayerChat::OnChatMUCInviteDecline(gloox::MUCRoom* /*room*/, const gloox::JID& /*invitee*/,
                                           const std::string& /*reason*/)
{
    // A decline of one's own invitation is not shown.
}

void CVXPlayerChat::OnChatMUCDiscover(const std::string& address, const std::string& name)
{
    if (!m_pRoomObserver)
        return;
    char item[kChatAddressMax + 1];
    char title[kChatAddressMax + 1];
    // Both texts are cut to the address limit before they reach the room observer.
    CopyBounded(item, sizeof item, address);
    CopyBounded(title, sizeof title, name);
    m_pRoomObserver->OnChatRoomFound(item, title);
}

// gloox listeners ---------------------------------------------------------------------------------

void CVXPlayerChat::onConnect()
{
    // gloox calls this after the authentication has succeeded; from here on keep-alives may go
    // out.
    m_bSessionUp = true;
    GV_LOG_INFO("[CVXPlayerChat] session up");
    if (m_pChatObserver)
        m_pChatObserver->OnChatConnected();
}

// The client is not deleted here, since the call comes from inside it. Clearing m_bLoggedIn stops
// Update, and the next Login or Logout removes the remains.
void CVXPlayerChat::onDisconnect(gloox::ConnectionError error)
{
    m_bLoggedIn = false;
    m_bSessionUp = false;
    // Tells Login, when this happens during connect, that the observer has already been informed.
    m_bDisconnectReported = true;
    GV_LOG_INFO("[CVXPlayerChat] disconnected (%d)", (int)error);
    if (m_pChatObserver)
        m_pChatObserver->OnChatDisconnect((int)error);
}

bool CVXPlayerChat::onTLSConnect(const gloox::CertInfo& info)
{
    // status combines a bit for each fault and CertOk is 0, so a single fault is enough to refuse;
    // false makes gloox drop the connection before the password is sent.
    if (info.status == gloox::CertOk)
        return true;
    GV_LOG_WARN("[CVXPlayerChat] the chat server's certificate is not trusted (status %d); not logging in",
                info.status);
    return false;
}

// 0 stands for presence types without a counterpart, such as probes and errors;
// handleRosterPresence skips them.
int CVXPlayerChat::PresenceValue(gloox::Presence::PresenceType presence)
{
    switch (presence) {
    case gloox::Presence::Available: return kPresenceAvailable;
    case gloox::Presence::Chat: return kPresenceChat;
    case gloox::Presence::Away: return kPresenceAway;
    case gloox::Presence::DND: return kPresenceDnd;
    case gloox::Presence::XA: return kPresenceXa;
    case gloox::Presence::Unavailable: return kPresenceUnavailable;
    default: return 0;
    }
}

// Being put on the roster is not reported; the observer hears of a buddy in handleItemSubscribed,
// once the subscription exists.
void CVXPlayerChat::handleItemAdded(const gloox::JID&) {}

void CVXPlayerChat::handleItemSubscribed(const gloox::JID& jid)
{
    if (!m_pChatObserver)
        return;
    char address[kChatAddressMax + 1];
    CopyBounded(address, sizeof address, jid.full());
    m_pChatObserver->OnChatAddBuddy(address);
}

void CVXPlayerChat::handleItemRemoved(const gloox::JID& jid)
{
    if (!m_pChatObserver)
        return;
    char address[kChatAddressMax + 1];
    CopyBounded(address, sizeof address, jid.full());
    m_pChatObserver->OnChatRemoveBuddy(address);
}

// gloox requires these methods, but the observer gets nothing from them.
void CVXPlayerChat::handleItemUpdated(const gloox::JID&) {}
void CVXPlayerChat::handleItemUnsubscribed(const gloox::JID&) {}
void CVXPlayerChat::handleRoster(const gloox::Roster&) {}

void CVXPlayerChat::handleRosterPresence(const gloox::RosterItem& item, const std::string& /*resource*/,
                                         gloox::Presence::PresenceType presence, const std::string& /*msg*/)
{
    const int value = PresenceValue(presence);
    if (!value)
        return;
    char address[kChatAddressMax + 1];
    char name[kChatNameMax + 1];
    char group[kChatNameMax + 1];
    CopyBounded(address, sizeof address, item.jidJID().full());
    CopyBounded(name, sizeof name, item.name());
    // One call for each group: a buddy in two groups is reported twice, one without a group not at
    // all.
    for (const std::string& g : item.groups()) {
        // Tested on every round, because the observer may unregister itself during the call
        // before.
        if (!m_pChatObserver)
            return;
        CopyBounded(group, sizeof group, g);
        m_pChatObserver->OnChatRosterPresence(address, name, group, value);
    }
}

// Presence of the user's own account is not passed on.
void CVXPlayerChat::handleSelfPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                                       const std::string&)
{
}

// Decides between two cases: a request from someone AddBuddy has asked is accepted at once, any
// other goes to the observer, and the answer comes through AcceptBuddyRequest or
// RejectBuddyRequest.
bool CVXPlayerChat::handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg)
{
    const std::string bare = jid.bare();
    for (auto it = m_buddyRequests.begin(); it != m_buddyRequests.end(); ++it) {
        if (it->address == bare) {
            // The buddy this user asked for asks back: approve without troubling the user.
            const _CVXPlayerBuddyRequest request = *it;
            // The entry was copied first because erase destroys it; once it is gone, a later
            // request from that user goes to the observer.
            m_buddyRequests.erase(it);
            AcceptBuddyRequest(request.address.c_str(), request.name.c_str(), request.group.c_str());
            return true;
        }
    }
    if (m_pChatObserver) {
        char address[kChatAddressMax + 1];
        char text[kChatTextMax + 1];
        CopyBounded(address, sizeof address, bare);
        CopyBounded(text, sizeof text, msg);
        m_pChatObserver->OnChatBuddyRequest(address, text);
    }
    // The value does not accept the request, as the listener was registered with false.
    return true;
}

bool CVXPlayerChat::handleUnsubscriptionRequest(const gloox::JID&, const std::string&)
{
    return true;
}

// Presence from users outside the roster and roster errors are ignored.
void CVXPlayerChat::handleNonrosterPresence(const gloox::Presence&) {}
void CVXPlayerChat::handleRosterError(const gloox::IQ&) {}
