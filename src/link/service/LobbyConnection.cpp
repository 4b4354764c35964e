/*
 * Runs one link to the lobby server without blocking, in two frame formats: Connection uses a
 * one-byte length, ConnectionLobby a two-byte length. The caller repeats connect() until it
 * returns true, then keeps calling receiveDataLen(), which first sends what is queued and then
 * takes in at most one frame. The send methods build a packet, pack it and hand it to the outgoing
 * queue; received packets wait in the incoming queue for getNextIncomingPacket(). The socket, both
 * queues and the counters for half-done frames are shared state, which disconnect() clears
 * together when a send or receive fails.
 */
#include "link/service/LobbyConnection.h"

#include "link/service/LobbyMessages.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/XPApi.h"
#include "link/service/LobbyParameter.h"
#include "platform/Log.h"

#include <cstring>
#include <fcntl.h>
#include <random>

namespace {

short TextLength(const char* text)
{
    if (!text)
        return 0;
    const std::size_t n = std::strlen(text);
    // The packet fields take a short, so a longer text is cut to its first 32767 characters
    // instead of turning into a negative length.
    return short(n > 0x7fff ? 0x7fff : n);
}

// Appends a packed parameter block; false when the block is empty.
bool AppendBlock(DataPacket* packet, CLobbyParameterAndQuery* parameters)
{
    if (!parameters)
        return false;
    int length = 0;
    // PackParameter() hands over an array that this function owns and must release with delete[]
    // once the packet has taken the bytes.
    unsigned char* block = parameters->PackParameter(length);
    if (!block)
        return false;
    packet->addQueryString(reinterpret_cast<const char*>(block), short(length));
    delete[] block;
    return true;
}

} // namespace

// ---- Connection -----------------------------------------------------------------------------

Connection::Connection(CVXPlayerSocketFactory& layer, const char* host, int port, bool secure)
    : m_layer(layer), m_szHost(XP_API_STRNEW(host)), m_nPort(port), m_bSecure(secure)
{
    // The socket is taken once, here. disconnect() deletes it and no method in this class takes
    // another, so one object serves one link.
    m_pSocket = m_layer.GetSocket(host, port, nullptr, secure);
}

Connection::~Connection()
{
    disconnect();
    delete[] m_szHost;
    delete[] m_szName;
}

int Connection::RandomValue()
{
    // The mask drops the sign bit, so the value lies in 0..0x7fffffff.
    return int(m_random() & 0x7fffffff);
}

void Connection::setName(const char* name)
{
    // The copy is made before the old name is released, so passing the current m_szName is
    // allowed.
    char* copy = XP_API_STRNEW(name);
    delete[] m_szName;
    m_szName = copy;
}

// A step machine meant to be called repeatedly: each call moves the link on as far as it can
// without waiting. It returns true just once, on the call that completes the link. Before, after
// and on failure it returns false, so the result alone does not tell a pending link from a failed
// one; m_nConnectState does.
bool Connection::connect()
{
    switch (m_nConnectState) {
    case CONNECT_NONE:
        // CreateSocket() comes last in the test, so no socket is created for an empty host or a
        // port outside 1..65535.
        if (!m_szHost || !*m_szHost || m_nPort <= 0 || m_nPort > 65535 || !m_pSocket || !m_pSocket->CreateSocket()) {
            m_nConnectState = CONNECT_FAILED;
            return false;
        }
        m_nConnectState = CONNECT_CONNECTING;
        m_nConnectStart = m_layer.GetTime();
        m_bLookupDone = false;
        return false;
    case CONNECT_CONNECTING:
        break;
    default:
        return false;
    }
    const int now = m_layer.GetTime();
    if (!m_bLookupDone) {
        // The lookup runs on the socket layer's worker; a failed one shows as its step's limit
        // passed.
        if (!m_pSocket->GetHostByName(m_szHost)) {
            // Two clocks can end the lookup: the socket's own step time, and the time since
            // connect() first ran.
            if (XP_API_ELAPSED(now, m_pSocket->GetStepStartTime()) > CVXPlayerSocket::kStepTimeoutMs ||
                XP_API_ELAPSED(now, m_nConnectStart) > kConnectTimeoutMs) {
                GV_LOG_WARN("[ConnectionLobby] the lobby host %s was not found", m_szHost);
                m_pSocket->CloseSocket();
                m_nConnectState = CONNECT_FAILED;
            }
            return false;
        }
        m_bLookupDone = true;
        // The clock starts again here, so a slow lookup does not eat into the time allowed for the
        // connect step.
        m_nConnectStart = now;
    }
    // The TCP connect (and the TLS handshake) run without blocking the frame.
    if (!m_pSocket->Connect()) {
        if (m_pSocket->GetConnectState() == CVXPlayerSocket::CONNECT_FAILED ||
            XP_API_ELAPSED(now, m_nConnectStart) > kConnectTimeoutMs) {
            GV_LOG_WARN("[ConnectionLobby] no connection to the lobby at %s:%d", m_szHost, m_nPort);
            m_pSocket->CloseSocket();
            m_nConnectState = CONNECT_FAILED;
        }
        return false;
    }
    // From now on no send or receive may wait.
    const int fd = m_pSocket->GetSocket();
    // The present flags are read first so that O_NONBLOCK is added to them and the others are
    // kept.
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL, 0) : -1;
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        m_pSocket->CloseSocket();
        m_nConnectState = CONNECT_FAILED;
        return false;
    }
    // This must be set before the establish packet is queued, because addOutgoingPacket() deletes
    // packets while the link is not connected.
    m_bConnected = true;
    m_nLastSendTime = m_layer.GetTime();
    sendEstablishConnectionPackage();
    receiveDataLen();
    m_nConnectState = CONNECT_CONNECTED;
    return true;
}

// Takes ownership of the packet. It may be sent and deleted before this returns, so the caller
// must not touch it afterwards. Only a packet that finds the queue empty is sent at once;
// otherwise it waits behind the others for the next sendData(), which keeps the order and never
// mixes two frames.
void Connection::addOutgoingPacket(DataPacket* packet)
{
    if (!packet)
        return;
    if (!m_bConnected) {
        delete packet;
        return;
    }
    packet->setNextPacket(nullptr);
    if (!m_pOutHead) {
        m_pOutHead = m_pOutTail = packet;
        sendData();
        return;
    }
    m_pOutTail->setNextPacket(packet);
    m_pOutTail = packet;
}

void Connection::addIncomingPacket(DataPacket* packet)
{
    if (!packet)
        return;
    packet->setNextPacket(nullptr);
    if (!m_pInHead)
        m_pInHead = m_pInTail = packet;
    else {
        m_pInTail->setNextPacket(packet);
        m_pInTail = packet;
    }
}

// The packet leaves the queue and belongs to the caller, who must delete it. Its link is cleared
// so that it no longer points into the queue.
DataPacket* Connection::getNextIncomingPacket()
{
    DataPacket* packet = m_pInHead;
    if (!packet)
        return nullptr;
    m_pInHead = packet->getNextPacket();
    if (!m_pInHead)
        m_pInTail = nullptr;
    packet->setNextPacket(nullptr);
    return packet;
}

// Keeps a copy of one request, the latest; an earlier one is dropped first. The original stays
// with the caller. A null packet just clears the copy and restarts the request time.
void Connection::saveRetryData(DataPacket* packet)
{
    cleanRetryData();
    if (packet)
        m_pRetry = new DataPacketLobby(packet);
    m_nLastRequestTime = m_layer.GetTime();
}

void Connection::sendRetryData()
{
    if (!m_pRetry)
        return;
    // A second copy is sent because the queue deletes what it has sent; m_pRetry stays for another
    // attempt.
    DataPacketLobby* copy = new DataPacketLobby(m_pRetry);
    // The copy holds a whole frame: send all of it.
    copy->setMessageBody(m_pRetry->getMessageBody(), m_pRetry->getMessageLen());
    addOutgoingPacket(copy);
    m_nLastRequestTime = m_layer.GetTime();
}

void Connection::cleanRetryData()
{
    delete m_pRetry;
    m_pRetry = nullptr;
}

// Closes the link and drops everything still queued, received packets that nobody fetched
// included. It can be called twice, since each pointer is null after the first time. Code that
// calls something which may end up here must not use the socket or a queued packet afterwards
// without checking again.
void Connection::disconnect()
{
    m_bConnected = false;
    if (m_pSocket) {
        m_pSocket->CloseSocket();
        delete m_pSocket;
        m_pSocket = nullptr;
    }
    cleanRetryData();
    for (DataPacket* head : {m_pInHead, m_pOutHead}) {
        while (head) {
            DataPacket* next = head->getNextPacket();
            delete head;
            head = next;
        }
    }
    m_pInHead = m_pInTail = m_pOutHead = m_pOutTail = nullptr;
    std::memset(m_ReceiveBuffer, 0, sizeof m_ReceiveBuffer);
    std::memset(m_SendBuffer, 0, sizeof m_SendBuffer);
    m_nLastSendTime = m_nLastRequestTime = m_nEstablishTime = 0;
    // A half-read or half-sent frame is forgotten too; a body length of -1 means that a header is
    // expected next.
    m_nHeaderHave = 0;
    m_nBodyLength = -1;
    m_nBodyHave = 0;
    m_nHeadSent = 0;
}

// Sends as much of the first queued packet as the socket takes, starting at m_nHeadSent. It
// returns false only when the link was closed; a partly sent frame is still true, and the packet
// then stays at the head of the queue.
bool Connection::SendHead(int lengthBytes)
{
    DataPacket* head = m_pOutHead;
    const unsigned char* frame = head->getMessageBody();
    int total = head->getMessageLen();
    if (lengthBytes == 1) {
        // The older frames: a 1-byte length, then the body.
        if (total > 255 || total + 1 > kBufferSize) {
            // With a total of 0 nothing is sent, and the test at the end removes the packet, so an
            // oversized one cannot block the queue.
            total = 0;
        } else {
            // The frame is built anew on each call, so the offset stays valid. A body of 10 bytes
            // makes 11 on the wire; if 4 went out, m_nHeadSent is 4 and the next call sends the
            // other 7.
            m_SendBuffer[0] = static_cast<unsigned char>(total);
            std::memcpy(m_SendBuffer + 1, frame, std::size_t(total));
            ++total;
        }
        frame = m_SendBuffer;
    }
    if (total > m_nHeadSent) {
        const int sent = m_pSocket->Send(reinterpret_cast<const char*>(frame) + m_nHeadSent, total - m_nHeadSent);
        if (sent < 0) {
            disconnect();
            return false;
        }
        // Only bytes that really left count as activity, as keepConnectionAlive() measures from
        // this time.
        if (sent > 0)
            m_nLastSendTime = m_layer.GetTime();
        m_nHeadSent += sent;
    }
    if (m_nHeadSent >= total) {
        m_pOutHead = head->getNextPacket();
        if (!m_pOutHead)
            m_pOutTail = nullptr;
        delete head;
        // The next packet must start from its first byte, so the offset goes back to 0 together
        // with the removal.
        m_nHeadSent = 0;
    }
    return true;
}

void Connection::sendData()
{
    if (!m_pOutHead)
        return;
    // Packets without a link can never leave, so the queue is emptied through disconnect().
    if (!m_bConnected || !m_pSocket) {
        disconnect();
        return;
    }
    while (m_pOutHead) {
        const int writable = m_pSocket->Select(1);
        if (writable < 0) {
            GV_LOG_WARN("[ConnectionLobby] the lobby link failed while sending: closed");
            disconnect();
            return;
        }
        DataPacket* head = m_pOutHead;
        // A DefaultDataPacket needs its one-byte length put in front; other packets go out just as
        // their message body stands. When SendHead() returns false the queue is already gone, so
        // the loop must end here.
        if (writable == 0 || !SendHead(dynamic_cast<DefaultDataPacket*>(head) ? 1 : 0))
            return;
        // The socket took only part of the frame: the rest goes next frame.
        if (m_pOutHead == head)
            return;
    }
}

// Takes in at most one frame, and may need several calls for it: m_nHeaderHave, m_nBodyLength and
// m_nBodyHave remember how far it got. While m_nBodyLength is negative the header is being read,
// afterwards the body. Each early return leaves these counters ready for the next call.
void Connection::ReceiveFrame(int lengthBytes)
{
    const int readable = m_pSocket->Select(0);
    if (readable < 0) {
        GV_LOG_WARN("[ConnectionLobby] the lobby link failed while receiving: closed");
        disconnect();
        return;
    }
    if (readable == 0)
        return;
    if (m_nBodyLength < 0) {
        const int got = m_pSocket->Recv(reinterpret_cast<char*>(m_Header) + m_nHeaderHave, lengthBytes - m_nHeaderHave);
        if (got == CVXPlayerSocket::kRecvWouldBlock)
            return;
        // A result of 0 or less, other than "would block", means the link has ended.
        if (got <= 0) {
            disconnect();
            return;
        }
        m_nHeaderHave += got;
        if (m_nHeaderHave < lengthBytes)
            return;
        // The high byte comes first in a two-byte length: 0x01 0x2C is 1 << 8 | 44 = 300.
        const int n = lengthBytes == 2 ? m_Header[0] << 8 | m_Header[1] : m_Header[0];
        m_nHeaderHave = 0;
        // The length is checked before any byte of the body is read into m_ReceiveBuffer.
        if (n > kMaxBody) {
            GV_LOG_WARN("[ConnectionLobby] the lobby sent a frame of %d bytes, longer than the %d it may: the link is closed",
                        n, kMaxBody);
            disconnect();
            return;
        }
        m_nBodyLength = n;
        m_nBodyHave = 0;
        // If the body has not arrived yet, the next call goes on with it. A frame of length 0 has
        // no body to wait for and becomes an empty packet straight away.
        if (n > 0 && m_pSocket->Select(0) <= 0)
            return;
    }
    if (m_nBodyHave < m_nBodyLength) {
        const int got = m_pSocket->Recv(reinterpret_cast<char*>(m_ReceiveBuffer) + m_nBodyHave, m_nBodyLength - m_nBodyHave);
        if (got == CVXPlayerSocket::kRecvWouldBlock)
            return;
        if (got <= 0) {
            disconnect();
            return;
        }
        m_nBodyHave += got;
        if (m_nBodyHave < m_nBodyLength)
            return;
    }
    // The packet type follows the width of the length, so the reader of the queue gets the type
    // that matches the frame format.
    DataPacket* packet = lengthBytes == 2 ? static_cast<DataPacket*>(new DataPacketLobby) : new DefaultDataPacket;
    packet->setMessageBody(m_ReceiveBuffer, m_nBodyLength);
    addIncomingPacket(packet);
    std::memset(m_ReceiveBuffer, 0, 128);
    // Back to -1, or the next call would take the following header for more body.
    m_nBodyLength = -1;
    m_nBodyHave = 0;
}

void Connection::receiveData(int) {}

void Connection::receiveDataLen()
{
    if (!m_bConnected || !m_pSocket)
        return;
    // Sending can close the link and delete the socket, so the connected flag is tested again
    // before anything is received.
    sendData();
    if (m_bConnected)
        ReceiveFrame(1);
}

void Connection::sendEstablishConnectionPackage() { sendOldEstablish(); }
void Connection::sendFinishConnectionPackage() { sendOldFinish(); }

// ---- the older command set --------------------------------------------------------------------

DataPacket* Connection::BeginOlder(const char* letters)
{
    DataPacket* packet = new DefaultDataPacket;
    packet->addQueryString(letters, TextLength(letters));
    return packet;
}

bool Connection::AddOlderText(DataPacket& packet, const char* text, int length)
{
    // A 1-byte length: a longer text is refused, never cut.
    if (length < 0 || length > 255)
        return false;
    if (length == 0)
        return packet.addByte(0);
    // Only lengths of 1..255 get this far, so the cast loses nothing.
    return packet.addByteLenString(text, static_cast<unsigned char>(length));
}

void Connection::QueueOlder(DataPacket* packet)
{
    // Packing comes after the last field and before queueing, because the queue may send the
    // packet at once.
    packet->packMessage();
    addOutgoingPacket(packet);
}

// Sends a command with up to two texts. A null text leaves its field out, while an empty one is
// written with length 0. If AddOlderText() refuses a text, the packet is deleted and nothing is
// sent. A result of true means the packet was handed to the queue, not that it has arrived.
bool Connection::SendOlder(const char* letters, const char* text, const char* text2)
{
    DataPacket* packet = BeginOlder(letters);
    for (const char* t : {text, text2}) {
        if (t && !AddOlderText(*packet, t, int(std::strlen(t)))) {
            delete packet;
            return false;
        }
    }
    QueueOlder(packet);
    return true;
}

bool Connection::sendOldKeepAlive() { return SendOlder(LobbyOlder::KEEP_ALIVE); }

bool Connection::sendOldEstablish()
{
    // Two packets go out, the write one first, each with a random value of its own.
    for (const char* letters : {LobbyOlder::ESTABLISH_WRITE, LobbyOlder::ESTABLISH_READ}) {
        DataPacket* packet = BeginOlder(letters);
        packet->addInt(RandomValue());
        QueueOlder(packet);
    }
    m_nEstablishTime = m_layer.GetTime();
    return true;
}

bool Connection::sendOldFinish() { return SendOlder(LobbyOlder::FINISH); }
// A null text is refused here, because SendOlder() would take it as a field to leave out and send
// the command without it.
bool Connection::sendOldLogin(const char* text) { return text && SendOlder(LobbyOlder::LOGIN, text); }
bool Connection::sendOldCreateSession(const char* name, const char* data)
{
    return name && data && SendOlder(LobbyOlder::CREATE_SESSION, name, data);
}
bool Connection::sendOldQuickGame() { return SendOlder(LobbyOlder::QUICK_GAME); }
bool Connection::sendOldJoinSession(const char* name) { return name && SendOlder(LobbyOlder::JOIN_SESSION, name); }
bool Connection::sendOldLeaveSession() { return SendOlder(LobbyOlder::LEAVE_SESSION); }
bool Connection::sendOldStartGame() { return SendOlder(LobbyOlder::START_GAME); }
bool Connection::sendOldFinishGame() { return SendOlder(LobbyOlder::FINISH_GAME); }
bool Connection::sendOldKickPlayer(const char* name) { return name && SendOlder(LobbyOlder::KICK_PLAYER, name); }

bool Connection::sendOldUpdateSession(unsigned char value)
{
    DataPacket* packet = BeginOlder(LobbyOlder::UPDATE_SESSION);
    packet->addByte(value);
    QueueOlder(packet);
    return true;
}

bool Connection::sendOldListSessions(unsigned char count, int start, OldListFilter filter, const char* text, int length)
{
    // Only these two filters are followed by a text, so only they need one; for the others text
    // may be null.
    const bool carries = filter == OLD_LIST_NAME || filter == OLD_LIST_DATA;
    if (carries && !text)
        return false;
    // A negative length asks for the text to be measured.
    if (length < 0)
        length = text ? int(std::strlen(text)) : 0;
    DataPacket* packet = BeginOlder(LobbyOlder::LIST_SESSIONS);
    packet->addByte(count);
    packet->addInt(start);
    // Without a filter the packet ends after the start value; there is no zero byte in its place.
    if (filter != OLD_LIST_NONE)
        packet->addByte(static_cast<unsigned char>(filter));
    if (carries && !AddOlderText(*packet, text, length)) {
        delete packet;
        return false;
    }
    QueueOlder(packet);
    return true;
}

// ---- ConnectionLobby ------------------------------------------------------------------------

ConnectionLobby::ConnectionLobby(CVXPlayerSocketFactory& layer, const char* host, int port, bool secure)
    : Connection(layer, host, port, secure)
{
}

ConnectionLobby::~ConnectionLobby() = default;

DataPacketLobby* ConnectionLobby::Begin(int type)
{
    DataPacketLobby* packet = new DataPacketLobby;
    packet->InitMessage(type);
    return packet;
}

void ConnectionLobby::Finish(DataPacketLobby* packet, bool retry)
{
    packet->packMessage();
    // The copy is taken after packing, so it holds the finished frame, and before queueing, since
    // the queue may already have deleted the packet when addOutgoingPacket() returns. With retry
    // false an earlier saved request stays as it is.
    if (retry)
        saveRetryData(packet);
    addOutgoingPacket(packet);
}

void ConnectionLobby::sendData() { Connection::sendData(); }

DataPacket* ConnectionLobby::BeginOlder(const char* letters)
{
    // No InitMessage: the letters follow the frame length at once.
    DataPacket* packet = new DataPacketLobby;
    packet->addQueryString(letters, TextLength(letters));
    return packet;
}

bool ConnectionLobby::AddOlderText(DataPacket& packet, const char* text, int length)
{
    // The limit here is kMaxBody, not the 255 of the base class, as the length field is two bytes
    // wide.
    if (length < 0 || length > Connection::kMaxBody)
        return false;
    // An empty text keeps its zero length, so the fields after it stay where a reader looks.
    if (length == 0)
        return packet.addShort(0);
    return packet.addShortLenString(text, short(length));
}

void ConnectionLobby::receiveData(int) {}

void ConnectionLobby::receiveDataLen()
{
    if (!m_bConnected || !m_pSocket)
        return;
    // What an earlier frame could not send goes first.
    sendData();
    if (m_bConnected)
        ReceiveFrame(2);
}

void ConnectionLobby::sendEstablishConnectionPackage()
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_ESTABLISH_CONNECTION);
    packet->addInt(RandomValue());
    // Not kept for a retry, and neither are the finish and keep-alive requests.
    Finish(packet, false);
    m_nLastRequestTime = m_nRequestTime = m_layer.GetTime();
}

void ConnectionLobby::sendFinishConnectionPackage()
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_FINISH_CONNECTION);
    packet->addInt(RandomValue());
    Finish(packet, false);
    m_nLastRequestTime = m_layer.GetTime();
}

bool ConnectionLobby::keepConnectionAlive()
{
    // The time counts from the last bytes sent, so any other traffic puts the keep-alive off. At
    // exactly kKeepAliveMs nothing is sent yet.
    if (!m_bConnected || XP_API_ELAPSED(m_layer.GetTime(), m_nLastSendTime) <= kKeepAliveMs)
        return false;
    Finish(Begin(LOBBY_REQ_KEEP_ALIVE), false);
    return true;
}

void ConnectionLobby::sendLobbyLoginPackage(int gameId, const char* userId, int length, unsigned char flag,
                                            const char* proof)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_LOGIN);
    packet->addInt(gameId);
    // The caller's length is brought into the range of a short: -5 becomes 0 and 40000 becomes
    // 32767.
    packet->addShortLenString(userId, short(length < 0 ? 0 : length > 0x7fff ? 0x7fff : length));
    packet->addByte(flag);
    // The proof of the web session the user id belongs to.
    packet->addShortLenString(proof, TextLength(proof));
    Finish(packet);
}

void ConnectionLobby::sendCreateLobbyPackage(const char* name, unsigned char a, unsigned char b, short c,
                                             const char* game, const char* player, CLobbyParameterAndQuery* parameters)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_CREATE_LOBBY);
    packet->addShortLenString(name, TextLength(name));
    packet->addByte(a);
    packet->addByte(b);
    packet->addShort(c);
    packet->addBlob(const_cast<char*>(game), TextLength(game));
    packet->addBlob(const_cast<char*>(player), TextLength(player));
    // The result is not needed: with null or empty parameters no block is added and the packet
    // ends after the player blob.
    AppendBlock(packet, parameters);
    Finish(packet);
}

void ConnectionLobby::sendGetLobbyListPackage(int user, unsigned char count, int start,
                                              CLobbyParameterAndQuery* conditions, unsigned char d)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_LOBBY_LIST);
    packet->addInt(user);
    packet->addByte(count);
    packet->addInt(start);
    // Without conditions a single zero byte stands where the block would begin, so that d still
    // follows it.
    if (!conditions)
        packet->addByte(0);
    else
        AppendBlock(packet, conditions);
    packet->addByte(d);
    Finish(packet);
}

void ConnectionLobby::sendJoinLobbyPackage(int lobbyId, unsigned char b, const char* player)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_JOIN_LOBBY);
    packet->addInt(lobbyId);
    packet->addByte(b);
    packet->addBlob(const_cast<char*>(player), TextLength(player));
    Finish(packet);
}

void ConnectionLobby::sendLeaveLobbyPackage() { Finish(Begin(LOBBY_REQ_LEAVE_LOBBY)); }

void ConnectionLobby::sendGetLobbyInfo(int lobbyId)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_LOBBY_INFO);
    packet->addInt(lobbyId);
    Finish(packet);
}

void ConnectionLobby::sendKickOutPackage(const char* name)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_KICK_OUT);
    packet->addShortLenString(name, TextLength(name));
    Finish(packet);
}

void ConnectionLobby::sendSetGameParameter(const char* data, int length, CLobbyParameterAndQuery* parameters)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_SET_GAME_PARAMETER);
    // A length outside 0..32767 is sent as 0, so the data is left out whole; TextLength() would
    // cut a long text instead.
    packet->addBlob(const_cast<char*>(data), short(length < 0 || length > 0x7fff ? 0 : length));
    AppendBlock(packet, parameters);
    Finish(packet);
}

void ConnectionLobby::sendSetUserParameter(const char* data, int length)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_SET_USER_PARAMETER);
    packet->addBlob(const_cast<char*>(data), short(length < 0 || length > 0x7fff ? 0 : length));
    Finish(packet);
}

void ConnectionLobby::sendSetPlayerStatusPackage(unsigned char status)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_SET_PLAYER_STATUS);
    packet->addByte(status);
    Finish(packet);
}

void ConnectionLobby::sendLunchLobbyGamePackage() { Finish(Begin(LOBBY_REQ_LAUNCH_GAME)); }

void ConnectionLobby::sendRejoinLobbyPackage(int value)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_REJOIN_LOBBY);
    packet->addInt(value);
    Finish(packet);
}

void ConnectionLobby::sendGetLobbyForName(const char* name)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_FIND_BY_NAME);
    // The fields before the name have the same widths as at the start of
    // sendGetLobbyListPackage(), int, byte, int, but all are zero here.
    packet->addInt(0);
    packet->addByte(0);
    packet->addInt(0);
    packet->addBlob(const_cast<char*>(name), TextLength(name));
    Finish(packet);
}

void ConnectionLobby::sendGetLobbyForFriend(int a, unsigned char b, CVXPlayerUserFriend* friends)
{
    // The count is held to 0..30, so it fits the byte fields below. Null friends give 0, and the
    // loop that uses the pointer then never runs.
    int n = friends ? friends->GetFriendsCount() : 0;
    if (n > 30)
        n = 30;
    if (n < 0)
        n = 0;
    DataPacketLobby* packet = Begin(LOBBY_REQ_FIND_FOR_FRIENDS);
    packet->addInt(a);
    packet->addByte(static_cast<unsigned char>(n));
    packet->addInt(0);
    packet->addByte(b);
    packet->addByte(static_cast<unsigned char>(n));
    // Names go out from the highest index down: with 3 friends 2, 1, 0; with 50 friends only 29
    // down to 0.
    for (int i = n - 1; i >= 0; --i) {
        const char* name = friends->GetName(i);
        if (!name)
            continue;
        const short length = TextLength(name);
        packet->addShort(length);
        packet->addQueryString(name, length);
    }
    Finish(packet);
}

void ConnectionLobby::sendAutoMatchPackage(const char* game, short a, short b, const char* player)
{
    DataPacketLobby* packet = Begin(LOBBY_REQ_AUTO_MATCH);
    packet->addBlob(const_cast<char*>(game), TextLength(game));
    packet->addShort(a);
    packet->addShort(b);
    packet->addBlob(const_cast<char*>(player), TextLength(player));
    Finish(packet);
}

// The request has no fields of its own; its type, set by Begin(), says it all.
void ConnectionLobby::sendCancelAutoMatchPackage() { Finish(Begin(LOBBY_REQ_CANCEL_AUTO_MATCH)); }
