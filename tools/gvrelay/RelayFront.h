#pragma once
// CRelayFront: the relay's one UDP socket and the two devices it serves. A datagram counts only
// when its 20-byte header is whole, the length it announces is what arrived and the whole fits
// 1024 bytes. The first endpoint that sends one claims AID 1, the second AID 2; any other
// endpoint is never answered, and nothing is ever sent to an endpoint that has not sent a valid
// header. Each device gets its own sequence (from 0), the relay's clock as parent time and an
// echo of its own clock as child time. A device silent for longer than the loss time is lost:
// nothing more is sent to it or taken from it until the session is over (Forget).

#include "link/net/GameNetwork.h"
#include "link/net/MultiPlayerManager3.h"

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <string>

class CRelayFront {
public:
    // The devices' relay header and datagram as their link reads them.
    static constexpr int kHeaderBytes = CGameNetwork::kRelayHeaderSize;
    static constexpr int kDatagramBytes = CGameNetwork::kBufferSize;
    // A message must fit a receive buffer of the devices.
    static constexpr int kMaxMessageBytes = MPData::kCapacity - 1;
    // The device's index after a message of the team agreement.
    static constexpr int kIndexBytes = CMultiPlayerManager3::kRelayIndexBytes;
    static constexpr uint32_t kLostMs = 5000;

    CRelayFront() = default;
    ~CRelayFront();
    CRelayFront(const CRelayFront&) = delete;
    CRelayFront& operator=(const CRelayFront&) = delete;

    // Binds the socket; false with the reason.
    bool Open(const char* bindAddress, int port, std::string& why);
    void Close();
    int Port() const { return m_iPort; }

    // Reads every waiting datagram. For each valid one from a device (claiming an AID when one
    // is free and claiming is allowed) calls onMessage(aid, message, length); onJoined(aid) runs
    // first for a device that has just claimed its AID.
    template <typename Joined, typename Message>
    void Poll(uint32_t now, Joined onJoined, Message onMessage);
    // Devices silent for longer than the loss time become lost; returns a bit per AID newly lost
    // (bit 0 AID 1, bit 1 AID 2).
    int CheckLost(uint32_t now);

    // Sends one message to a device (aid 1 or 2; -1 both), with trailer bytes after it that the
    // header does not count (each device's own AID - 1 when withIndex). False when nothing went
    // out.
    bool Send(int aid, const void* message, int length, bool withIndex);

    bool IsJoined(int aid) const { return aid >= 1 && aid <= 2 && m_Client[aid - 1].joined; }
    bool IsLost(int aid) const { return aid >= 1 && aid <= 2 && m_Client[aid - 1].lost; }
    // The sequence number the next datagram to a device takes.
    uint32_t NextSequence(int aid) const { return aid >= 1 && aid <= 2 ? m_Client[aid - 1].sequence : 0; }
    int JoinedCount() const { return int(m_Client[0].joined) + int(m_Client[1].joined); }
    // New devices may claim the AIDs that are free (not while a session winds down).
    void SetClaiming(bool on) { m_bClaiming = on; }
    // The session is over: both AIDs are free again.
    void Forget();
    // Datagrams dropped (short, oversized, wrong length, a third device, a lost one).
    int Dropped() const { return m_nDropped; }
    // The relay's clock: milliseconds since the front opened.
    uint32_t Clock(uint32_t now) const { return now - m_nOpened; }
    void SetOpened(uint32_t now) { m_nOpened = now; }

private:
    struct Client {
        bool joined = false;
        bool lost = false;
        sockaddr_in endpoint{};
        uint32_t sequence = 0;
        uint32_t childTime = 0;
        uint32_t lastHeard = 0;
    };
    // One waiting datagram into the buffer (up to one byte more than a datagram may hold, so an
    // oversized one shows); -1 when none waits.
    long ReceiveOne(sockaddr_in& from, socklen_t& fromLength);
    // The AID of a joined endpoint, else 0.
    int AidOf(const sockaddr_in& from) const;
    // The datagram read last is valid; its message length, else -1.
    int Validate(int got) const;
    bool SendTo(int aid, const void* message, int length, bool withIndex);

    int m_fd = -1;
    int m_iPort = 0;
    bool m_bClaiming = true;
    Client m_Client[2];
    uint8_t m_Buffer[kDatagramBytes + 1] = {};
    int m_nDropped = 0;
    uint32_t m_nOpened = 0;
    uint32_t m_nNow = 0;
};

template <typename Joined, typename Message>
void CRelayFront::Poll(uint32_t now, Joined onJoined, Message onMessage)
{
    m_nNow = now;
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const long got = ReceiveOne(from, fromLength);
        if (got < 0)
            return;
        const int length = Validate(int(got));
        if (length < 0) {
            ++m_nDropped;
            continue;
        }
        int aid = AidOf(from);
        bool joined = false;
        if (aid == 0 && m_bClaiming) {
            for (int i = 0; i < 2 && aid == 0; ++i)
                if (!m_Client[i].joined) {
                    m_Client[i] = Client{};
                    m_Client[i].joined = true;
                    m_Client[i].endpoint = from;
                    aid = i + 1;
                    joined = true;
                }
        }
        if (aid == 0 || m_Client[aid - 1].lost) {
            ++m_nDropped;
            continue;
        }
        Client& c = m_Client[aid - 1];
        c.lastHeard = now;
        const uint8_t* childTime = m_Buffer + CGameNetwork::kHeaderChildTime;
        c.childTime = uint32_t(childTime[0]) | uint32_t(childTime[1]) << 8 | uint32_t(childTime[2]) << 16 |
                      uint32_t(childTime[3]) << 24;
        if (joined)
            onJoined(aid);
        onMessage(aid, m_Buffer + kHeaderBytes, length);
    }
}
