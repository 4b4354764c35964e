#include "RelayFront.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

} // namespace

CRelayFront::~CRelayFront() { Close(); }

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
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0) {
        why = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int flags = ::fcntl(m_fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        why = std::string("cannot listen on ") + bindAddress + ":" + std::to_string(port) + ": " + std::strerror(errno);
        Close();
        return false;
    }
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

long CRelayFront::ReceiveOne(sockaddr_in& from, socklen_t& fromLength)
{
    if (m_fd < 0)
        return -1;
    const ssize_t got = ::recvfrom(m_fd, m_Buffer, sizeof m_Buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    return got < 0 ? -1 : long(got);
}

int CRelayFront::Validate(int got) const
{
    if (got < kHeaderBytes || got > kDatagramBytes)
        return -1;
    const uint32_t announced = GetLE32(m_Buffer + CGameNetwork::kHeaderLength);
    if (announced != uint32_t(got - kHeaderBytes))
        return -1;
    return int(announced);
}

int CRelayFront::AidOf(const sockaddr_in& from) const
{
    for (int i = 0; i < 2; ++i)
        if (m_Client[i].joined && SameEndpoint(m_Client[i].endpoint, from))
            return i + 1;
    return 0;
}

int CRelayFront::Claim(const sockaddr_in& from, uint32_t now)
{
    // Its place in the line: when it first sent while no seat was free for it.
    Waiting* own = nullptr;
    for (Waiting& w : m_Waiting)
        if (w.used && SameEndpoint(w.endpoint, from))
            own = &w;
    const uint32_t since = own ? own->firstHeard : now;
    int seat = -1;
    for (int i = 1; i >= 0; --i)
        if (!m_Client[i].joined)
            seat = i;
    bool earlier = false;
    for (const Waiting& w : m_Waiting)
        if (w.used && &w != own && w.heard >= 2 && now - w.lastHeard <= kStillThereMs &&
            int32_t(since - w.firstHeard) > 0)
            earlier = true;
    if (m_bClaiming && seat >= 0 && !earlier) {
        if (own)
            *own = Waiting{};
        m_Client[seat] = Client{};
        m_Client[seat].joined = true;
        m_Client[seat].endpoint = from;
        m_Client[seat].claimed = now;
        m_Client[seat].lastUsable = now;
        return seat + 1;
    }
    if (!own) {
        // A full list gives up the place of an endpoint heard once before one heard again, and
        // of the one heard least recently among those.
        own = &m_Waiting[0];
        for (Waiting& w : m_Waiting) {
            if (!w.used) {
                own = &w;
                break;
            }
            const bool once = w.heard < 2, ownOnce = own->heard < 2;
            if (once != ownOnce ? once : int32_t(own->lastHeard - w.lastHeard) > 0)
                own = &w;
        }
        *own = Waiting{true, from, now, now, 0};
    }
    own->lastHeard = now;
    ++own->heard;
    return 0;
}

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

void CRelayFront::Free(int aid)
{
    if (aid >= 1 && aid <= 2)
        m_Client[aid - 1] = Client{};
}

void CRelayFront::Drop(int aid)
{
    if (IsJoined(aid))
        m_Client[aid - 1].lost = true;
}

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

bool CRelayFront::Send(int aid, const void* message, int length, bool withIndex)
{
    if (!message || length < 0 || length > kMaxMessageBytes)
        return false;
    if (aid == -1) {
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
    uint8_t out[kHeaderBytes + kMaxMessageBytes + kIndexBytes];
    PutLE32(out + CGameNetwork::kHeaderLength, uint32_t(length));
    PutLE32(out + CGameNetwork::kHeaderSequence, c.sequence);
    PutLE32(out + CGameNetwork::kHeaderParentTime, Clock(m_nNow));
    PutLE32(out + CGameNetwork::kHeaderChildTime, c.childTime);
    PutLE32(out + CGameNetwork::kRelayHeaderFlags, 0);
    std::memcpy(out + kHeaderBytes, message, std::size_t(length));
    int total = kHeaderBytes + length;
    if (withIndex) {
        PutLE32(out + total, uint32_t(aid - 1));
        total += kIndexBytes;
    }
    const ssize_t sent = ::sendto(m_fd, out, std::size_t(total), 0, reinterpret_cast<const sockaddr*>(&c.endpoint),
                                  sizeof c.endpoint);
    if (sent < 0)
        return false; // a full queue or an unreachable device loses this datagram only
    ++c.sequence;
    return true;
}

void CRelayFront::Forget()
{
    m_Client[0] = Client{};
    m_Client[1] = Client{};
}
