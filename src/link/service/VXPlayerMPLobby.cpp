/*
 * Runs the client side of a multiplayer lobby over one polled connection. Requests pass through
 * Ask or Allowed, go out at once and, except for an auto-match, leave an entry in m_Awaited;
 * Update connects, receives one message per call, checks for time-outs and passes each message to
 * the observer. A reply counts only if its kind is still awaited, while pushes need no request.
 * After a loss, a limited window keeps the old status so that a new login can restore it. The base
 * class holds the simpler link, the error text and the current packet.
 */
#include "link/service/VXPlayerMPLobby.h"

#include "link/service/LobbyMessages.h"
#include "link/service/OnlineConfig.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>

// ---- XIPAddress ------------------------------------------------------------------------------

XIPAddress::XIPAddress(const char* text)
{
    if (!text)
        return;
    const char* colon = std::strchr(text, ':');
    const std::size_t n = colon ? std::size_t(colon - text) : std::strlen(text);
    m_szHost = new char[n + 1];
    std::memcpy(m_szHost, text, n);
    m_szHost[n] = '\0';
    if (colon)
        m_nTcpPort = m_nUdpPort = std::atoi(colon + 1);
}

// Copies the host text, since each object frees its own in the destructor.
XIPAddress::XIPAddress(const XIPAddress& other)
    : m_szHost(XP_API_STRNEW(other.m_szHost)), m_nTcpPort(other.m_nTcpPort), m_nUdpPort(other.m_nUdpPort),
      m_nBroadcastPort(other.m_nBroadcastPort)
{
}

XIPAddress& XIPAddress::operator=(const XIPAddress& other)
{
    if (this != &other) {
        // The new text is made before the old one is freed, and the test above keeps
        // self-assignment from freeing its own source.
        char* copy = XP_API_STRNEW(other.m_szHost);
        delete[] m_szHost;
        m_szHost = copy;
        m_nTcpPort = other.m_nTcpPort;
        m_nUdpPort = other.m_nUdpPort;
        m_nBroadcastPort = other.m_nBroadcastPort;
    }
    return *this;
}

XIPAddress::~XIPAddress() { delete[] m_szHost; }

bool XIPAddress::IsPrivateAddress() const
{
    bool ok = false;
    const uint32_t a = XP_API_IP_STR2INT(m_szHost, &ok);
    // A host that is a name rather than a dotted address counts as not private.
    if (!ok)
        return false;
    // The first dotted part sits in the lowest byte.
    const unsigned first = a & 0xff, second = (a >> 8) & 0xff;
    return first == 10 || (first == 172 && second >= 16 && second <= 31) || (first == 192 && second == 168);
}

// ---- CVXPlayerMPBase -------------------------------------------------------------------------

CVXPlayerMPBase::~CVXPlayerMPBase()
{
    // The link was made with m_szHost, so it goes before that text is freed.
    DeleteBaseConnection();
    delete[] m_szErrorMessage;
    delete[] m_szHost;
    ReleaseCurrentPacket();
}

void CVXPlayerMPBase::DeleteBaseConnection()
{
    if (!m_pBaseConnection)
        return;
    // Closes the link before deleting it; the pointer is then nulled, so a second call does
    // nothing.
    m_pBaseConnection->disconnect();
    delete m_pBaseConnection;
    m_pBaseConnection = nullptr;
}

void CVXPlayerMPBase::mpSendEstablishConnection()
{
    // Replaces any earlier link. The new one is only created here; UpdateBaseConnection does the
    // connecting.
    DeleteBaseConnection();
    if (!m_pBaseLayer)
        return;
    m_pBaseConnection = new Connection(*m_pBaseLayer, m_szHost, m_nPort);
    m_pBaseConnection->setName(m_szName);
}

void CVXPlayerMPBase::UpdateBaseConnection()
{
    if (!m_pBaseConnection)
        return;
    // The establish frames go as the connect completes.
    if (!m_pBaseConnection->isConnected()) {
        // connect() is called again on each update while the state is no higher than
        // CONNECT_CONNECTING; a higher state stops the attempts.
        if (m_pBaseConnection->GetConnectState() <= Connection::CONNECT_CONNECTING)
            m_pBaseConnection->connect();
        return;
    }
    m_pBaseConnection->receiveDataLen();
}

void CVXPlayerMPBase::mpSendDisconnect()
{
    if (m_pBaseConnection && m_pBaseConnection->isConnected()) {
        m_pBaseConnection->sendFinishConnectionPackage();
        // The farewell is pushed out at once, because the link is deleted next and no reply is
        // awaited.
        m_pBaseConnection->sendData();
    }
    DeleteBaseConnection();
    m_nStatus = STATUS_NONE;
}

void CVXPlayerMPBase::mpSendLogin(const char* name)
{
    char text[256];
    // Game 12 and the name "ann" give "12-ann". A null name yields -1, and a text that would be
    // cut yields 256 or more; both are refused below.
    const int length = name ? std::snprintf(text, sizeof text, "%d-%s", m_nGameId, name) : -1;
    if (!m_pBaseConnection || !m_pBaseConnection->isConnected() || length < 0 || length >= int(sizeof text) ||
        !m_pBaseConnection->sendOldLogin(text)) {
        m_nLastError = ERR_REFUSED;
        return;
    }
    m_nLastError = ERR_PENDING;
}

void CVXPlayerMPBase::SetErrorMessage(const unsigned char* body, int length)
{
    delete[] m_szErrorMessage;
    // A null body or a negative length becomes an empty text, so the message is a valid string
    // after this call.
    if (length < 0 || !body)
        length = 0;
    m_szErrorMessage = new char[std::size_t(length) + 1];
    if (length > 0)
        std::memcpy(m_szErrorMessage, body, std::size_t(length));
    // The body is raw bytes with a length, so the terminator has to be added here.
    m_szErrorMessage[length] = '\0';
}

void CVXPlayerMPBase::ReleaseCurrentPacket()
{
    delete m_pCurrentPacket;
    // Nulled so that a repeated release, as in both destructors, is harmless.
    m_pCurrentPacket = nullptr;
}

// ---- CVXPlayerMPLobby: set-up ------------------------------------------------------------------

CVXPlayerMPLobby::CVXPlayerMPLobby(CVXPlayerSocketFactory& layer, CVXPlayerMPBaseObserver* observer, const char* address)
    : CVXPlayerMPBase(observer, &layer), m_layer(layer), m_szServerAddress(address && *address ? XP_API_STRNEW(address) : nullptr)
{
    // Runs after the given address has been copied, because LoadConfig prefers that copy to the
    // configured one.
    LoadConfig();
}

CVXPlayerMPLobby::~CVXPlayerMPLobby()
{
    delete[] m_szServerAddress;
    if (m_pConnection) {
        m_pConnection->disconnect();
        delete m_pConnection;
        m_pConnection = nullptr;
    }
    ReleaseCurrentPacket();
}

bool CVXPlayerMPLobby::ParseAddress(const char* address, char* host, int hostSize, int& port, bool& secure)
{
    if (!address || !host || hostSize <= 1)
        return false;
    const char* rest = nullptr;
    if (std::strncmp(address, "socket://", 9) == 0) {
        rest = address + 9;
        secure = false;
    } else if (std::strncmp(address, "sockets://", 10) == 0) {
        rest = address + 10;
        secure = true;
    } else {
        return false;
    }
    std::string name;
    if (!SplitHostPort(rest, name, port) || port == 0 || name.size() > std::size_t(kMaxHost) ||
        name.size() + 1 > std::size_t(hostSize))
        return false;
    std::memcpy(host, name.c_str(), name.size() + 1);
    return true;
}

void CVXPlayerMPLobby::LoadConfig()
{
    std::string value;
    // Without the configuration nothing is known: every connect fails.
    if (!GetOnlineConfigValue("CVGI", value) && !GetOnlineConfigValue("DUdizMPURL", value)) {
        GV_LOG_WARN("[CVXPlayerMPLobby] oconf.bar is missing or names no lobby: the lobby cannot be reached");
        return;
    }
    if (GetOnlineConfigValue("CVGI", value))
        m_nGameId = int(std::strtoul(value.c_str(), nullptr, 10));
    if (GetOnlineConfigValue("TLSCAFile", value))
        m_layer.SetCAFile(value.c_str());
    std::string address;
    // An address given to the constructor wins over the configured one.
    if (m_szServerAddress)
        address = m_szServerAddress;
    else if (GetOnlineConfigValue("DUdizMPURL", value))
        address = value;
    char host[kMaxHost + 1];
    int port = 0;
    bool secure = false;
    if (address.empty())
        return;
    // Parsed into locals first, so a bad address leaves the host, port and TLS choice unchanged.
    if (!ParseAddress(address.c_str(), host, sizeof host, port, secure)) {
        GV_LOG_WARN("[CVXPlayerMPLobby] the lobby address \"%s\" is not socket://host:port or sockets://host:port",
                    address.c_str());
        return;
    }
    delete[] m_szHost;
    m_szHost = XP_API_STRNEW(host);
    m_nPort = port;
    m_bSecure = secure;
}

// ---- connection management ---------------------------------------------------------------------

void CVXPlayerMPLobby::mpSendEstablishConnection()
{
    // The saved status survives only a reconnect inside the window; any other connect starts
    // afresh.
    if (!m_bSecondConnecting)
        m_nSavedStatus = kNoSavedStatus;
    // An established link is kept, and success is reported at once from within this call.
    if (m_nStatus != STATUS_NONE) {
        m_nLastError = 0;
        m_pObserver->OnMPEstablishConnectionSuccess();
        return;
    }
    if (m_pConnection) {
        // Closes the old link and drops its awaited replies before the object is deleted.
        mpDisconnect();
        delete m_pConnection;
        m_pConnection = nullptr;
    }
    m_nLastError = ERR_PENDING;
    m_pConnection = new ConnectionLobby(m_layer, m_szHost, m_nPort, m_bSecure);
    m_pConnection->setName(m_szName);
    // Nothing is sent yet. Phase 1 tells Update to work on the connect, 2 means the link came up,
    // 3 that the attempt failed, and 0 that the loss has been reported.
    m_nConnectPhase = 1;
    m_bAwaitEstablish = false;
    m_Awaited.clear();
    m_bWaiting = false;
}

void CVXPlayerMPLobby::mpSendDisconnect()
{
    if (!m_pConnection)
        return;
    // With no link there is no server to answer, so the disconnect succeeds immediately.
    if (!m_pConnection->isConnected()) {
        mpDisconnect();
        m_nLastError = 0;
        // The observer may delete the client here: nothing follows.
        m_pObserver->OnMPDisconnectSuccess();
        return;
    }
    m_nLastError = ERR_PENDING;
    m_pConnection->sendFinishConnectionPackage();
    // The link stays open until the finish reply arrives or the wait times out.
    Await(LOBBY_DISCONNECT);
}

void CVXPlayerMPLobby::mpDisconnect()
{
    // Closes the link but keeps the object, which mpSendEstablishConnection replaces later.
    if (m_pConnection)
        m_pConnection->disconnect();
    ReleaseCurrentPacket();
    // Inside the reconnect window a status beyond logged in is remembered for the next login
    // reply. This must happen before m_nStatus is reset; a second call then finds STATUS_NONE and
    // leaves the saved value alone.
    if (m_nStatus > STATUS_LOGGED_IN && m_bSecondConnecting)
        m_nSavedStatus = m_nStatus;
    m_nStatus = STATUS_NONE;
    // No reply can come on a closed link.
    m_Awaited.clear();
    m_bAwaitEstablish = false;
    m_bWaiting = false;
}

void CVXPlayerMPLobby::SetLobbyStatus(LOBBY_STATUS status)
{
    // Replaces the whole list by one entry, or by none for LOBBY_NONE.
    m_Awaited.clear();
    if (status != LOBBY_NONE)
        m_Awaited.push_back({status, m_layer.GetTime()});
    m_bWaiting = m_bAwaitEstablish || !m_Awaited.empty();
}

void CVXPlayerMPLobby::SyncRequestTime()
{
    m_bWaiting = m_bAwaitEstablish || !m_Awaited.empty();
    // Gives the connection the send time of the oldest request still open.
    if (m_pConnection && !m_Awaited.empty())
        m_pConnection->SetRequestTime(m_Awaited.front().since);
}

void CVXPlayerMPLobby::Await(LOBBY_STATUS status)
{
    // Entries are appended in sending order, so the front one is the oldest, which the time-out
    // check in Update relies on.
    m_Awaited.push_back({status, m_layer.GetTime()});
    SyncRequestTime();
}

bool CVXPlayerMPLobby::IsAwaited(LOBBY_STATUS status) const
{
    for (const Awaited& a : m_Awaited) {
        if (a.status == status)
            return true;
    }
    return false;
}

bool CVXPlayerMPLobby::Accept(LOBBY_STATUS status)
{
    // Removes a single entry, the oldest of that kind. With LIST, JOIN, LIST awaited, one list
    // reply leaves JOIN, LIST, and the next time-out is measured from the join.
    for (auto it = m_Awaited.begin(); it != m_Awaited.end(); ++it) {
        if (it->status == status) {
            m_Awaited.erase(it);
            SyncRequestTime();
            return true;
        }
    }
    // False tells the caller that nobody asked for this reply.
    return false;
}

void CVXPlayerMPLobby::Ask(bool allowed, LOBBY_STATUS awaited, const std::function<void(ConnectionLobby&)>& send)
{
    // Refused requests send nothing and await nothing. Past this point m_pConnection is known to
    // be non-null, which the dereference below needs.
    if (!Allowed(allowed))
        return;
    m_nLastError = ERR_PENDING;
    // The callback runs before Ask returns, so the lambdas of the callers may capture their
    // arguments by reference.
    send(*m_pConnection);
    Await(awaited);
}

bool CVXPlayerMPLobby::Allowed(bool condition)
{
    if (condition && m_pConnection)
        return true;
    m_nLastError = ERR_REFUSED;
    // The observer hears of a refusal inside the mpSend call itself, not at the next update.
    m_pObserver->OnMPNetworkError(ERR_REFUSED);
    return false;
}

// ---- the pump --------------------------------------------------------------------------------

void CVXPlayerMPLobby::Update()
{
    if (!m_pConnection)
        return;
    const int now = m_layer.GetTime();
    if (m_pConnection->isConnected()) {
        m_pConnection->receiveDataLen();
        if (!m_pConnection->isConnected())
            return; // the loss is handled at the next update
        int since = 0;
        bool due = false;
        // The establish reply has no entry in m_Awaited, so its wait is timed by the connection's
        // request time.
        if (m_bAwaitEstablish) {
            since = m_pConnection->GetRequestTime();
            due = XP_API_ELAPSED(now, since) > kReplyTimeoutMs;
        }
        // Checking the front entry is enough, since the others were sent no earlier.
        if (!due && !m_Awaited.empty())
            due = XP_API_ELAPSED(now, m_Awaited.front().since) > kReplyTimeoutMs;
        if (due) {
            m_bWaiting = false;
            // Chosen before mpDisconnect resets the status that mpIsLoggedIn goes by.
            m_nLastError = mpIsLoggedIn() ? ERR_TIMEOUT_LOGGED_IN : ERR_TIMEOUT;
            // The awaited kind is still named while the observer hears of it.
            m_pObserver->OnMPNetworkError(m_nLastError);
            m_Awaited.clear();
            m_bAwaitEstablish = false;
            mpDisconnect();
            return;
        }
        // False means that no packet was taken or that the observer may have deleted this client,
        // so no member may be touched after it.
        if (mpProcessIncomingMessages())
            ReleaseCurrentPacket();
        return;
    }
    // A loss already reported waits for the next connect.
    if (m_nConnectPhase == 0)
        return;
    // The connect is polled once per update. Success moves to phase 2 and starts the wait for the
    // establish reply, a connect still running returns to be polled again, and anything else falls
    // into the loss handling below.
    if (m_pConnection->HasSocket() && m_nConnectPhase == 1) {
        if (m_pConnection->connect()) {
            m_nConnectPhase = 2;
            m_bAwaitEstablish = true;
            m_bWaiting = true;
            m_pConnection->SetRequestTime(now);
            m_pConnection->SetConnceState(Connection::CONNECT_NONE);
            return;
        }
        if (m_pConnection->GetConnectState() == Connection::CONNECT_CONNECTING)
            return;
        m_nConnectPhase = 3;
        m_pConnection->SetConnceState(Connection::CONNECT_NONE);
    }
    // Also reached in phase 2, when a link that had come up is found closed.
    LossHandling();
}

void CVXPlayerMPLobby::LossHandling()
{
    const int now = m_layer.GetTime();
    // A window opens at the first loss, while its start time is still 0, and stays usable as long
    // as m_bSecondConnecting is set.
    const bool windowAllowed = m_nSecConStartTime == 0 || m_bSecondConnecting;
    if (windowAllowed) {
        if (!m_bSecondConnecting) {
            m_bSecondConnecting = true;
            m_nSecConStartTime = now;
        }
        // After the first loss m_nStatus is already STATUS_NONE, so the saved status has to be
        // looked at too.
        const bool inGame = m_nStatus == STATUS_IN_GAME || m_nSavedStatus == STATUS_IN_GAME;
        if (XP_API_ELAPSED(now, m_nSecConStartTime) > (inGame ? kWindowInGameMs : kWindowMs))
            m_bSecondConnecting = false;
    }
    // Comes after the flag is settled, because mpDisconnect saves the status only while
    // m_bSecondConnecting is set.
    mpDisconnect();
    // Reported once per connection: the next report needs a new connect.
    m_nConnectPhase = 0;
    m_nLastError = ERR_NETWORK;
    m_pObserver->OnMPNetworkError(ERR_NETWORK);
}

// ---- incoming messages -------------------------------------------------------------------------

bool CVXPlayerMPLobby::Succeeded(LOBBY_STATUS awaited)
{
    int code = 0;
    // The order matters: a reply nobody awaits is dropped before its code is read, so it can
    // neither report an error nor change the last one.
    if (!Accept(awaited) || !ReadCode(code))
        return false;
    if (code != 0) {
        ErrorPath(code);
        return false;
    }
    // On true the packet is positioned just behind the code, ready for the observer to read the
    // rest.
    m_nLastError = 0;
    return true;
}

bool CVXPlayerMPLobby::ReadCode(int& code)
{
    if (m_pCurrentPacket && m_pCurrentPacket->getInt(code))
        return true;
    // The packet is gone after a false result, so callers must return without using it.
    ReleaseCurrentPacket();
    m_nLastError = ERR_UNREADABLE;
    m_pObserver->OnMPNetworkError(ERR_UNREADABLE);
    return false;
}

void CVXPlayerMPLobby::ErrorPath(int code)
{
    // Copied into a member so that the text does not depend on the packet, which the observer may
    // release.
    SetErrorMessage(m_pCurrentPacket->getMessageBody(), m_pCurrentPacket->getMessageLen());
    m_nLastError = code;
    m_pObserver->OnMPFunctionError(m_szErrorMessage, code);
}

bool CVXPlayerMPLobby::mpProcessIncomingMessages()
{
    if (!m_pConnection)
        return false;
    // Keep-alives are left to the connection and asked for only while logged in.
    if (mpIsLoggedIn())
        m_pConnection->keepConnectionAlive();
    // Frees the previous packet, so at most one is held at a time.
    ReleaseCurrentPacket();
    m_pCurrentPacket = m_pConnection->getNextIncomingPacket();
    if (!m_pCurrentPacket)
        return false;
    DataPacket* p = m_pCurrentPacket;
    unsigned char skip = 0;
    // Two bytes precede the content; they are read past so that the next read yields the result
    // code.
    p->getByte(skip);
    p->getByte(skip);
    const int type = p->GetMessageType();
    CVXPlayerMPBaseObserver* o = m_pObserver;
    int code = 0;
    // Every observer call is the last thing done with this message: the observer may replace
    // the connection or release the packet.
    switch (type) {
    case LOBBY_REPLY_ESTABLISH_CONNECTION:
        // Ends the establish wait, and SyncRequestTime recomputes m_bWaiting from whatever is
        // still awaited.
        m_bAwaitEstablish = false;
        SyncRequestTime();
        m_nStatus = STATUS_CONNECTED;
        m_nLastError = 0;
        o->OnMPEstablishConnectionSuccess();
        return true;
    case LOBBY_REPLY_FINISH_CONNECTION:
        // A finish reply without a pending disconnect request is ignored.
        if (!Accept(LOBBY_DISCONNECT))
            return true;
        mpDisconnect();
        m_nLastError = 0;
        // The observer may delete the client here.
        o->OnMPDisconnectSuccess();
        // False keeps Update from releasing a packet through a client that may no longer exist.
        return false;
    case LOBBY_REPLY_LOGIN:
        // A refused login leaves the client where it was.
        if (!Succeeded(LOBBY_LOGIN))
            return true;
        // After a reconnect the login restores the earlier status, such as in lobby or in game,
        // and uses it up; an ordinary login gives STATUS_LOGGED_IN.
        if (m_nSavedStatus != kNoSavedStatus) {
            m_nStatus = m_nSavedStatus;
            m_nSavedStatus = kNoSavedStatus;
        } else {
            m_nStatus = STATUS_LOGGED_IN;
        }
        o->OnMPLoginSuccess(p);
        return true;
    case LOBBY_REPLY_KEEP_ALIVE:
        // Read so that an unreadable reply is reported; the value itself changes nothing.
        ReadCode(code);
        return true;
    case LOBBY_REPLY_CREATE_LOBBY:
        // A refused create changes neither the status nor the master flag.
        if (!Succeeded(LOBBY_CREATE))
            return true;
        m_nStatus = STATUS_IN_LOBBY;
        m_bMaster = true;
        o->OnMPCreateSessionSuccess(p);
        return true;
    case LOBBY_REPLY_LOBBY_LIST:
        if (Succeeded(LOBBY_LIST))
            o->OnMPListSessionSuccess(p);
        return true;
    case LOBBY_REPLY_JOIN_LOBBY:
        if (!Succeeded(LOBBY_JOIN))
            return true;
        // Joining someone else's lobby clears the flag that creating one sets.
        m_bMaster = false;
        m_nStatus = STATUS_IN_LOBBY;
        o->OnMPJoinSessionSuccess(p);
        return true;
    case LOBBY_PUSH_PLAYER_JOINED:
    case LOBBY_PUSH_PLAYER_NOTICE:
    case LOBBY_PUSH_PLAYER_LEFT:
    case LOBBY_PUSH_PLAYER_STATUS_SET:
    case LOBBY_PUSH_PLAYER_REJOINED:
        // Passed on with their type; the client's own status does not depend on them.
        o->OnMPProcessPushMessages(p, type);
        return true;
    case LOBBY_REPLY_LEAVE_LOBBY:
        if (!Succeeded(LOBBY_LEAVE))
            return true;
        m_nStatus = STATUS_LOGGED_IN;
        o->OnMPLeaveSessionSuccess();
        return true;
    case LOBBY_REPLY_LOBBY_INFO:
    case LOBBY_REPLY_KICK_OUT:
    case LOBBY_REPLY_FIND_BY_NAME:
    case LOBBY_REPLY_FIND_FOR_FRIENDS:
    case LOBBY_REPLY_CANCEL_AUTO_MATCH: {
        // These five replies change no status, so they share one path: find the awaited kind,
        // check the code, then make the matching observer call.
        const LOBBY_STATUS awaited = type == LOBBY_REPLY_LOBBY_INFO         ? LOBBY_INFO
                                     : type == LOBBY_REPLY_KICK_OUT         ? LOBBY_KICK
                                     : type == LOBBY_REPLY_FIND_BY_NAME     ? LOBBY_FIND_BY_NAME
                                     : type == LOBBY_REPLY_FIND_FOR_FRIENDS ? LOBBY_FIND_FOR_FRIENDS
                                                                            : LOBBY_CANCEL_AUTO_MATCH;
        if (!Succeeded(awaited))
            return true;
        if (type == LOBBY_REPLY_LOBBY_INFO)
            o->OnMPGetLobbyInfo(p);
        else if (type == LOBBY_REPLY_KICK_OUT)
            o->OnMPKickOutPlayerSuccess();
        else if (type == LOBBY_REPLY_FIND_BY_NAME)
            o->OnMPGetLobbyForName(p);
        else if (type == LOBBY_REPLY_FIND_FOR_FRIENDS)
            o->OnMPGetLobbyForFriend(p);
        else
            o->OnMPAutoMatchRequesetCancel();
        return true;
    }
    case LOBBY_PUSH_GUEST_WAIT_OVER:
    case LOBBY_PUSH_GAME_PARAMETER_SET:
    case LOBBY_PUSH_USER_PARAMETER_SET:
    case LOBBY_PUSH_LOGGED_IN_ELSEWHERE:
        m_nLastError = 0;
        o->OnMPProcessPushMessages(p, type);
        return true;
    case LOBBY_REPLY_SET_GAME_PARAMETER:
    case LOBBY_REPLY_SET_USER_PARAMETER:
    case LOBBY_REPLY_SET_PLAYER_STATUS: {
        const LOBBY_STATUS awaited = type == LOBBY_REPLY_SET_GAME_PARAMETER   ? LOBBY_GAME_PARAMETER
                                     : type == LOBBY_REPLY_SET_USER_PARAMETER ? LOBBY_USER_PARAMETER
                                                                              : LOBBY_PLAYER_STATUS;
        // Only looks, without removing: Succeeded below needs the entry to be there still.
        if (!IsAwaited(awaited)) {
            // A status change nobody awaits is the partner's: push 41.
            if (type == LOBBY_REPLY_SET_PLAYER_STATUS)
                o->OnMPProcessPushMessages(p, LOBBY_PUSH_PLAYER_STATUS_SET);
            return true;
        }
        if (Succeeded(awaited))
            o->OnMPSetParamSuccess(type);
        return true;
    }
    case LOBBY_REPLY_LAUNCH_GAME:
        // An awaited reply answers this client's own launch and carries a code. One that was not
        // awaited falls through and is treated as a launch by someone else.
        if (Accept(LOBBY_LAUNCH)) {
            // Outside a lobby the reply is dropped, and the wait ends with it.
            if (!mpIsInRoom() || !ReadCode(code))
                return true;
            if (code == 0) {
                m_nLastError = 0;
                m_nStatus = STATUS_IN_GAME;
                o->OnMPStartGameSuccess(p);
            } else if (code == ERR_LAUNCH_REFUSED) {
                m_nLastError = 0;
                o->OnMPStartGameFailed(ERR_LAUNCH_REFUSED);
            } else {
                ErrorPath(code);
            }
            return true;
        }
        [[fallthrough]];
    case LOBBY_PUSH_GAME_LAUNCHED:
        // A launch outside a lobby is dropped, so it cannot move the client into the game.
        if (!mpIsInRoom())
            return true;
        m_nStatus = STATUS_IN_GAME;
        // Sent as LOBBY_PUSH_GAME_LAUNCHED even if it came as a launch reply, so the observer sees
        // one kind of event.
        o->OnMPProcessPushMessages(p, LOBBY_PUSH_GAME_LAUNCHED);
        return true;
    case LOBBY_REPLY_REJOIN_LOBBY:
        // Reads the code itself instead of using Succeeded, because one non-zero code has its own
        // callback.
        if (!Accept(LOBBY_REJOIN) || !ReadCode(code))
            return true;
        if (code == 0) {
            m_nLastError = 0;
            // The flag is false when the status is in game, as after a login that restored it.
            o->OnMPRejoinLobbySuccess(p, m_nStatus != STATUS_IN_GAME);
        } else if (code == ERR_LAUNCH_REFUSED) {
            m_nLastError = 0;
            o->OnMPStartGameFailed(ERR_LAUNCH_REFUSED);
        } else {
            ErrorPath(code);
        }
        return true;
    case LOBBY_PUSH_GAME_SERVER:
        if (!mpIsInRoom())
            return true;
        m_nLastError = 0;
        o->OnMPProcessPushMessages(p, LOBBY_PUSH_GAME_SERVER);
        return true;
    case LOBBY_REPLY_AUTO_MATCH:
        // An auto-match request has no entry in m_Awaited; m_bAutoMatch stands in for it, so
        // replies that arrive after a cancel are dropped here.
        if (!m_bAutoMatch)
            return true;
        p->getInt(code);
        // Two codes count as success and both put the client in a lobby; the observer gets the
        // code to tell them apart.
        if (code == 0 || code == ERR_AUTO_MATCH_ACCEPTED) {
            m_nStatus = STATUS_IN_LOBBY;
            o->OnMPAutoMatchRequeset(code);
        } else {
            ErrorPath(code);
        }
        return true;
    case LOBBY_PUSH_AUTO_MATCH_FOUND:
        if (!m_bAutoMatch)
            return true;
        m_nLastError = 0;
        o->OnMPProcessPushMessages(p, LOBBY_PUSH_AUTO_MATCH_FOUND);
        return true;
    default:
        // Unknown types are consumed and released without effect.
        return true;
    }
}

// ---- requests ----------------------------------------------------------------------------------

void CVXPlayerMPLobby::mpSendLobbyLogin(long gameId, const char* userId, int length, unsigned char flag,
                                        const char* proof)
{
    // Permitted in any status, as it is this request's reply that makes the client logged in.
    Ask(true, LOBBY_LOGIN, [&](ConnectionLobby& link) {
        link.sendLobbyLoginPackage(int(gameId), userId, length, flag, proof);
    });
}

void CVXPlayerMPLobby::mpSendCreateLobby(const char* name, unsigned char a, unsigned char b, int c, const char* game,
                                         const char* player, CLobbyParameterAndQuery* parameters)
{
    Ask(mpIsLoggedIn(), LOBBY_CREATE, [&](ConnectionLobby& link) {
        link.sendCreateLobbyPackage(name, a, b, short(c), game, player, parameters);
    });
}

void CVXPlayerMPLobby::mpSendGetLobbyList(int user, int start, unsigned char count, CLobbyParameterAndQuery* conditions,
                                          unsigned char d)
{
    Ask(mpIsLoggedIn(), LOBBY_LIST, [&](ConnectionLobby& link) {
        // A count of 0 asks for one entry and a negative start begins at 0.
        link.sendGetLobbyListPackage(user, count == 0 ? 1 : count, start < 0 ? 0 : start, conditions, d);
    });
}

void CVXPlayerMPLobby::mpSendJoinLobby(int lobbyId, unsigned char b, const char* player)
{
    Ask(mpIsLoggedIn(), LOBBY_JOIN, [&](ConnectionLobby& link) { link.sendJoinLobbyPackage(lobbyId, b, player); });
}

void CVXPlayerMPLobby::mpSendLeaveLobby()
{
    // The status changes when the reply arrives, so until then the client still counts as being in
    // the room.
    Ask(mpIsInRoom(), LOBBY_LEAVE, [&](ConnectionLobby& link) { link.sendLeaveLobbyPackage(); });
}

void CVXPlayerMPLobby::mpSendGetLobbyInfo(int lobbyId)
{
    Ask(true, LOBBY_INFO, [&](ConnectionLobby& link) { link.sendGetLobbyInfo(lobbyId); });
}

void CVXPlayerMPLobby::mpSendKickOut(const char* name)
{
    Ask(mpIsLoggedIn(), LOBBY_KICK, [&](ConnectionLobby& link) { link.sendKickOutPackage(name); });
}

void CVXPlayerMPLobby::mpSendSetGameParameter(const char* data, int length, CLobbyParameterAndQuery* parameters)
{
    Ask(mpIsInRoom(), LOBBY_GAME_PARAMETER, [&](ConnectionLobby& link) {
        link.sendSetGameParameter(data, length, parameters);
    });
}

void CVXPlayerMPLobby::mpSendSetUserParameter(const char* data, int length)
{
    Ask(mpIsInRoom(), LOBBY_USER_PARAMETER, [&](ConnectionLobby& link) { link.sendSetUserParameter(data, length); });
}

void CVXPlayerMPLobby::mpSendSetPlayerStatus(unsigned char status)
{
    // The awaited entry is what separates this client's own status reply from a partner's change,
    // which arrives under the same message type.
    Ask(mpIsInRoom(), LOBBY_PLAYER_STATUS, [&](ConnectionLobby& link) { link.sendSetPlayerStatusPackage(status); });
}

void CVXPlayerMPLobby::mpSendLunchLobbyGame()
{
    // Likewise, the entry added here marks the launch reply as this client's own.
    Ask(mpIsInRoom(), LOBBY_LAUNCH, [&](ConnectionLobby& link) { link.sendLunchLobbyGamePackage(); });
}

void CVXPlayerMPLobby::mpSendRejoinLobby(int value)
{
    Ask(true, LOBBY_REJOIN, [&](ConnectionLobby& link) { link.sendRejoinLobbyPackage(value); });
}

void CVXPlayerMPLobby::mpSendGetLobbyForName(const char* name)
{
    Ask(true, LOBBY_FIND_BY_NAME, [&](ConnectionLobby& link) { link.sendGetLobbyForName(name); });
}

void CVXPlayerMPLobby::mpSendGetLobbyForFriend(int a, unsigned char b, CVXPlayerUserFriend* friends)
{
    Ask(true, LOBBY_FIND_FOR_FRIENDS, [&](ConnectionLobby& link) { link.sendGetLobbyForFriend(a, b, friends); });
}

void CVXPlayerMPLobby::mpSendCancelAutoMatchRequest()
{
    // Does not use Ask, because the flag and the status have to change between the check and the
    // sending.
    if (!Allowed(mpIsLoggedIn()))
        return;
    m_nLastError = ERR_PENDING;
    // Cleared before the request goes out, so a match found in the meantime is ignored.
    m_bAutoMatch = false;
    m_nStatus = STATUS_LOGGED_IN;
    m_pConnection->sendCancelAutoMatchPackage();
    Await(LOBBY_CANCEL_AUTO_MATCH);
}

void CVXPlayerMPLobby::mpSendAutoMatchRequest(const char* game, const char* player, short a, short b)
{
    if (!Allowed(mpIsLoggedIn()))
        return;
    m_nLastError = ERR_PENDING;
    // Lets the auto-match reply and the match-found push through; both are dropped while it is
    // false.
    m_bAutoMatch = true;
    // No time-out: the reply comes when a partner is found.
    m_pConnection->sendAutoMatchPackage(game, a, b, player);
}
