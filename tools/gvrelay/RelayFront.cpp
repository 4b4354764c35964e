/*
 * Runs the UDP side of the match server: it opens the socket, checks and frames datagrams, keeps
 * the two seats and carries out what CRelayDoor decides. A received datagram stays in m_Buffer,
 * where Validate measures it and Knock reads its header, so both belong before the next receive.
 * AidOf tells a seated sender from one without a seat. An aid is 1 or 2, while m_Client and the
 * door count seats from 0; SeatNext, Free and Forget change both records together. SendAdmission
 * writes to endpoints without a seat, SendTo to seated ones.
 */
#include "RelayFront.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

// Shifting byte by byte gives the same wire order on any host and needs no alignment of p.
void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// Both fields stay in network order, so endpoints compare equal without any conversion.
RelayEndpoint EndpointOf(const sockaddr_in& a) { return RelayEndpoint{a.sin_addr.s_addr, a.sin_port}; }

std::string Described(const sockaddr_in& a)
{
    char text[32];
    EndpointOf(a).Describe(text, sizeof text);
    return text;
}

// Fills the buffer from the system's random source; false when it cannot.
bool DrawRandom(uint8_t* out, std::size_t length)
{
    std::size_t got = 0;
    // getrandom may be interrupted or return fewer bytes than asked, so the loop goes on from what
    // it has until the buffer is full.
    while (got < length) {
        const ssize_t n = ::getrandom(out + got, length - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

} // namespace

CRelayFront::~CRelayFront() { Close(); }

// Closes any earlier socket first, so it can be called again. On failure why holds the reason and
// no socket stays open. The key and the clock start are set before the socket exists, so no
// datagram can be handled without them.
bool CRelayFront::Open(const char* bindAddress, int port, std::string& why)
{
    Close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, bindAddress ? bindAddress : "", &address.sin_addr) != 1) {
        why = std::string("not an IPv4 address and port: ") + (bindAddress ? bindAddress : "") + ":" + std::to_string(port);
        return false;
    }
    // The tokens' secret and the clock's start are drawn anew for every run and never leave it.
    uint8_t secret[16 + 4];
    if (!DrawRandom(secret, sizeof secret)) {
        why = std::string("no random source for the address tokens: ") + std::strerror(errno);
        return false;
    }
    m_Door.SetKey(secret);
    // The first 16 random bytes are the door's key and the last 4 the clock's start, so neither
    // gives away the other.
    m_nClockStart = GetLE32(secret + 16);
    std::memset(secret, 0, sizeof secret);
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0) {
        why = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // A flood between two steps must not crowd the players' datagrams out of the system's buffer.
    const int buffer = kReceiveBufferBytes;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // The socket must not block: with nothing queued, a receive returns at once instead of
    // stopping the caller.
    const int flags = ::fcntl(m_fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The text is made before Close, because closing the socket may change errno.
        why = std::string("cannot listen on ") + bindAddress + ":" + std::to_string(port) + ": " + std::strerror(errno);
        Close();
        return false;
    }
    // With port 0 the system picks a free port, so the real one is read back from the socket.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&bound), &length);
    m_iPort = ntohs(bound.sin_port);
    return true;
}

void CRelayFront::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Returns -1 both for a closed socket and for a receive that brought nothing, while an empty
// datagram gives 0. The caller must set fromLength to the size of from before each call.
long CRelayFront::ReceiveOne(sockaddr_in& from, socklen_t& fromLength)
{
    if (m_fd < 0)
        return -1;
    const ssize_t got = ::recvfrom(m_fd, m_Buffer, sizeof m_Buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    return got < 0 ? -1 : long(got);
}

// Returns the message length, or -1 for a datagram whose size fits neither form. With an 8-byte
// token, 48 bytes after the header pass as a message of 48, or as one of 40 with its trailer at
// offset 40. The trailer points into m_Buffer and is lost with the next receive.
int CRelayFront::Validate(int got, const uint8_t*& trailer) const
{
    trailer = nullptr;
    if (got < kHeaderBytes || got > kDatagramBytes)
        return -1;
    const uint32_t announced = GetLE32(m_Buffer + CGameNetwork::kHeaderLength);
    const uint32_t carried = uint32_t(got - kHeaderBytes);
    // The sum is made in 64 bits because the announced length comes from the sender: in 32 bits,
    // 0xFFFFFFFC plus 8 would wrap to 4 and match 4 carried bytes.
    if (announced != carried && uint64_t(announced) + CGameNetwork::kRelayTokenBytes != carried)
        return -1;
    if (announced != carried)
        trailer = m_Buffer + kHeaderBytes + announced;
    return int(announced);
}

// A lost client still matches, since it stays joined until its seat is cleared; its datagrams are
// therefore not taken for those of a newcomer.
int CRelayFront::AidOf(const sockaddr_in& from) const
{
    for (int i = 0; i < 2; ++i)
        if (m_Client[i].joined && SameEndpoint(m_Client[i].endpoint, from))
            return i + 1;
    return 0;
}

// The message must be the one still in m_Buffer, because the child time to send back is read from
// that buffer's header.
void CRelayFront::Knock(const sockaddr_in& from, const uint8_t* message, int length, const uint8_t* trailer,
                        uint32_t now)
{
    const RelayEndpoint endpoint = EndpointOf(from);
    // The length is compared first, so a shorter message is never read past its end.
    const bool proof = length == CGameNetwork::kRelayAdmissionBytes &&
                       (message[0] | message[1] << 8) == CGameNetwork::kRelayAdmissionType &&
                       (message[CGameNetwork::kRelayAdmissionWhat] | message[CGameNetwork::kRelayAdmissionWhat + 1] << 8) ==
                           CGameNetwork::RELAY_PROVE;
    // Asked before Hear, which may give the endpoint its place: only then can the first WAIT be
    // told from later ones, and the queued line be written once per admission.
    const bool waiting = m_Door.IsWaiting(endpoint);
    const uint32_t childTime = GetLE32(m_Buffer + CGameNetwork::kHeaderChildTime);
    const CRelayDoor::Verdict verdict =
        m_Door.Hear(endpoint, proof ? message + CGameNetwork::kRelayAdmissionToken : nullptr, trailer, now);
    // Hear may have given up a place to make room, so the endpoint that lost it is told before the
    // newcomer is dealt with.
    TellPushedOut(now);
    switch (verdict) {
    case CRelayDoor::CHALLENGE: {
        uint8_t token[CRelayDoor::kTokenBytes];
        // Uses the same now as Hear, so the token belongs to the window the challenge was granted
        // in.
        m_Door.Token(endpoint, now, token);
        SendAdmission(from, CGameNetwork::RELAY_PROVE, 0, 0, token, childTime);
        return;
    }
    case CRelayDoor::WAIT:
        if (!waiting)
            m_Events.Say(EVENT_QUEUED, now, "%s proved its address: it waits for a seat (%d waiting)",
                         Described(from).c_str(), m_Door.Waiting());
        return;
    case CRelayDoor::FULL:
        m_Events.Say(EVENT_REFUSED, now, "%s proved its address, but %s: told it is full", Described(from).c_str(),
                     m_Door.LastRefusal() == CRelayDoor::REFUSED_HOST ? "its host has all its places"
                                                                      : "the line is full of games");
        SendAdmission(from, CGameNetwork::RELAY_FULL, 0, 0, nullptr, childTime);
        return;
    case CRelayDoor::DROP:
        ++m_nDropped;
        return;
    }
}

// Empties the door's queue completely, which keeps its few slots free for the next places given
// up.
void CRelayFront::TellPushedOut(uint32_t now)
{
    RelayEndpoint out;
    while (m_Door.TakePushedOut(out)) {
        char text[32];
        out.Describe(text, sizeof text);
        m_Events.Say(EVENT_PUSHED, now, "%s lost its place in the line: told", text);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = out.address;
        address.sin_port = out.port;
        SendAdmission(address, CGameNetwork::RELAY_OUT, 0, 0, nullptr, 0);
    }
}

void CRelayFront::SendAdmission(const sockaddr_in& to, int what, int place, int waiting, const uint8_t* token,
                                uint32_t childTime)
{
    if (m_fd < 0)
        return;
    // Zeroed, so that fields not written below, such as the sequence or the token when there is
    // none, go out as zeros and not as stack contents.
    uint8_t out[kAdmissionDatagramBytes] = {};
    PutLE32(out + CGameNetwork::kHeaderLength, uint32_t(CGameNetwork::kRelayAdmissionBytes));
    PutLE32(out + CGameNetwork::kHeaderParentTime, Clock(m_nNow));
    PutLE32(out + CGameNetwork::kHeaderChildTime, childTime);
    uint8_t* m = out + kHeaderBytes;
    auto put16 = [m](int at, int v) {
        m[at] = uint8_t(v);
        m[at + 1] = uint8_t(v >> 8);
    };
    put16(0, CGameNetwork::kRelayAdmissionType);
    put16(CGameNetwork::kRelayAdmissionWhat, what);
    put16(CGameNetwork::kRelayAdmissionPlace, place);
    put16(CGameNetwork::kRelayAdmissionWaiting, waiting);
    if (token)
        std::memcpy(m + CGameNetwork::kRelayAdmissionToken, token, CGameNetwork::kRelayTokenBytes);
    // A full queue loses this one; the next datagram of the endpoint brings another.
    ::sendto(m_fd, out, sizeof out, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// TakeNext has already removed the place from the line, so the endpoint is recorded as seated in
// the same call. The proof moves along with it, since the game goes on sending the same token.
bool CRelayFront::SeatNext(int seat, uint32_t now)
{
    RelayEndpoint next;
    RelayProof proof;
    if (!m_Door.TakeNext(now, next, proof))
        return false;
    Client& c = m_Client[seat];
    c = Client{};
    c.proof = proof;
    c.joined = true;
    c.endpoint.sin_family = AF_INET;
    c.endpoint.sin_addr.s_addr = next.address;
    c.endpoint.sin_port = next.port;
    // All three times start now, so that the limits in CheckSquatted and CheckLost run from the
    // seating and not from zero.
    c.claimed = now;
    c.lastHeard = now;
    c.lastUsable = now;
    m_Door.Seat(seat, next);
    return true;
}

// The interval is checked before the door's counters are taken, because taking them resets them;
// until a report is due they simply go on adding up.
void CRelayFront::Report(uint32_t now)
{
    if (m_bReported && now - m_nLastReport < kReportMs)
        return;
    const int fast = m_nTooFast + m_Door.TakeDroppedFast(), unanswered = m_Door.TakeUnchallenged();
    const int unproven = m_nUnproven + m_Door.TakeUnproven();
    // With nothing to tell, the last report time stays as it was, so the next drop need not wait
    // another interval.
    if (fast == 0 && unanswered == 0 && unproven == 0)
        return;
    m_bReported = true;
    m_nLastReport = now;
    m_nTooFast = 0;
    m_nUnproven = 0;
    m_nDropped += fast + unanswered + unproven;
    if (unproven > 0)
        m_Events.Say(EVENT_UNPROVEN, now, "%d datagrams from the endpoints of seats or places came without their proof: dropped",
                     unproven);
    if (fast > 0)
        m_Events.Say(EVENT_FAST, now, "%d datagrams came faster than a game sends: dropped", fast);
    if (unanswered > 0)
        m_Events.Say(EVENT_FAST, now, "%d datagrams from new addresses found no challenge left this second: dropped",
                     unanswered);
}

std::string CRelayFront::Describe(int aid) const
{
    return IsJoined(aid) ? Described(m_Client[aid - 1].endpoint) : std::string("-");
}

// Returns a bit for each seat: 1 for aid 1, 2 for aid 2, 3 for both. A client not yet firm is
// measured from when it got the seat, a firm one from its last usable datagram. Nothing is changed
// here; the caller decides what follows.
int CRelayFront::CheckSquatted(uint32_t now) const
{
    int squatted = 0;
    for (int i = 0; i < 2; ++i) {
        const Client& c = m_Client[i];
        if (!c.joined || c.lost)
            continue;
        if (c.firm ? now - c.lastUsable > m_nIdleMs : now - c.claimed > m_nSpeakMs)
            squatted |= 1 << i;
    }
    return squatted;
}

// The endpoint is read for the bar before the client is cleared. Unseating also takes the seat out
// of the host's count in the door.
void CRelayFront::Free(int aid, uint32_t now)
{
    if (!IsJoined(aid))
        return;
    m_Door.Bar(EndpointOf(m_Client[aid - 1].endpoint), now);
    m_Door.Unseat(aid - 1);
    m_Client[aid - 1] = Client{};
}

// Only marks the client: the seat stays taken, while SendTo refuses it and the two checks pass it
// over.
void CRelayFront::Drop(int aid)
{
    if (IsJoined(aid))
        m_Client[aid - 1].lost = true;
}

void CRelayFront::Bar(int aid, uint32_t now)
{
    if (IsJoined(aid))
        m_Door.Bar(EndpointOf(m_Client[aid - 1].endpoint), now);
}

// Setting lost makes each loss show up in the result only once. Clients that are not firm are left
// to CheckSquatted.
int CRelayFront::CheckLost(uint32_t now)
{
    int lost = 0;
    for (int i = 0; i < 2; ++i) {
        Client& c = m_Client[i];
        if (c.joined && c.firm && !c.lost && now - c.lastHeard > kLostMs) {
            c.lost = true;
            lost |= 1 << i;
        }
    }
    return lost;
}

// An aid of -1 means both seats, and success then means that at least one send worked.
bool CRelayFront::Send(int aid, const void* message, int length, bool withIndex)
{
    if (!message || length < 0 || length > kMaxMessageBytes)
        return false;
    if (aid == -1) {
        // Both sends run before the results are joined; written directly into the || the second
        // would be skipped whenever the first succeeded.
        const bool a = SendTo(1, message, length, withIndex);
        const bool b = SendTo(2, message, length, withIndex);
        return a || b;
    }
    return SendTo(aid, message, length, withIndex);
}

bool CRelayFront::SendTo(int aid, const void* message, int length, bool withIndex)
{
    if (m_fd < 0 || aid < 1 || aid > 2)
        return false;
    Client& c = m_Client[aid - 1];
    if (!c.joined || c.lost)
        return false;
    // Large enough only because Send has already limited the length to kMaxMessageBytes.
    uint8_t out[kHeaderBytes + kMaxMessageBytes + kIndexBytes];
    PutLE32(out + CGameNetwork::kHeaderLength, uint32_t(length));
    PutLE32(out + CGameNetwork::kHeaderSequence, c.sequence);
    PutLE32(out + CGameNetwork::kHeaderParentTime, Clock(m_nNow));
    PutLE32(out + CGameNetwork::kHeaderChildTime, c.childTime);
    PutLE32(out + CGameNetwork::kRelayHeaderFlags, 0);
    if (!c.sentAny) {
        c.sentAny = true;
        c.firstSent = Clock(m_nNow);
    }
    std::memcpy(out + kHeaderBytes, message, std::size_t(length));
    int total = kHeaderBytes + length;
    // The index follows the message and is not part of the length in the header: 0 for aid 1, 1
    // for aid 2.
    if (withIndex) {
        PutLE32(out + total, uint32_t(aid - 1));
        total += kIndexBytes;
    }
    const ssize_t sent = ::sendto(m_fd, out, std::size_t(total), 0, reinterpret_cast<const sockaddr*>(&c.endpoint),
                                  sizeof c.endpoint);
    if (sent < 0)
        return false; // a full queue or an unreachable device loses this datagram only
    // Counted only after a successful send, so a datagram the system refused leaves no gap in the
    // sequence.
    ++c.sequence;
    return true;
}

// Clears both seats without barring their hosts, unlike Free; the places in the line are left
// alone.
void CRelayFront::Forget()
{
    for (int seat = 0; seat < 2; ++seat) {
        m_Door.Unseat(seat);
        m_Client[seat] = Client{};
    }
}
