#pragma once
// CRelayFront: the relay's one UDP socket and the two seats it serves. A datagram counts only
// when its 20-byte header is whole, the length it announces is what arrived and the whole fits
// 1024 bytes. Nothing is ever sent to an endpoint that has not sent a valid header, and an
// endpoint without a seat is never answered. Each seated device gets its own sequence (from 0),
// the relay's clock as parent time and an echo of its own clock as child time.
//
// Seats cannot be squatted. A game sends its state's message every frame whatever its player is
// doing, so a seat is provisional until its game has sent something the current state can use
// (the owner says what) and is freed when that has not come within the speaking time; a seat
// whose game has sent nothing usable for the idle time is freed too. Endpoints that find no seat
// free wait in a list, and a seat that comes free goes to the one that has waited longest and
// still sends as a game does; a full list gives up an endpoint heard once before one heard again.
// So a flood of new endpoints that each send once never keeps a game that keeps sending out. A seated device silent for longer than the loss time is lost: nothing more is sent
// to it or taken from it until the session is over (Forget).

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
    // A new seat's game must speak within this; a seat must hear something usable within this.
    static constexpr uint32_t kSpeakMs = 5000;
    static constexpr uint32_t kIdleMs = 30000;
    // The endpoints kept waiting for a seat, and how recently one must have sent to count as
    // still there (a game sends 25 times a second, so it has sent again within this).
    static constexpr int kWaitingEndpoints = 256;
    static constexpr uint32_t kStillThereMs = 1000;

    CRelayFront() = default;
    ~CRelayFront();
    CRelayFront(const CRelayFront&) = delete;
    CRelayFront& operator=(const CRelayFront&) = delete;

    // Binds the socket; false with the reason.
    bool Open(const char* bindAddress, int port, std::string& why);
    void Close();
    int Port() const { return m_iPort; }

    // The speaking and idle times (tests shorten them).
    void SetSeatTimes(uint32_t speakMs, uint32_t idleMs)
    {
        m_nSpeakMs = speakMs;
        m_nIdleMs = idleMs;
    }

    // Reads every waiting datagram. For each valid one from a seated device (claiming a free seat
    // when claiming is allowed and no endpoint has waited longer) calls
    // onMessage(aid, message, length, firm), which returns whether the current state can use the
    // message; onJoined(aid) runs first for a device that has just claimed its seat.
    template <typename Joined, typename Message>
    void Poll(uint32_t now, Joined onJoined, Message onMessage);
    // Firm seats silent for longer than the loss time become lost; returns a bit per AID newly
    // lost (bit 0 AID 1, bit 1 AID 2).
    int CheckLost(uint32_t now);
    // Seats whose game has not spoken within the speaking time (provisional seats, also when
    // silent) or has sent nothing usable for the idle time; a bit per AID. The owner frees them
    // (Free) or counts them lost (Drop).
    int CheckSquatted(uint32_t now) const;
    // Whether a seat's game has spoken as its state asks.
    bool IsFirm(int aid) const { return IsJoined(aid) && m_Client[aid - 1].firm; }
    // The seat is empty again for the next endpoint.
    void Free(int aid);
    // The device is lost, as after its silence.
    void Drop(int aid);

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
        bool firm = false;
        uint32_t claimed = 0;
        uint32_t lastUsable = 0;
    };
    struct Waiting {
        bool used = false;
        sockaddr_in endpoint{};
        uint32_t firstHeard = 0;
        uint32_t lastHeard = 0;
        uint32_t heard = 0; // datagrams
    };
    // One waiting datagram into the buffer (up to one byte more than a datagram may hold, so an
    // oversized one shows); -1 when none waits.
    long ReceiveOne(sockaddr_in& from, socklen_t& fromLength);
    // The AID of a joined endpoint, else 0.
    int AidOf(const sockaddr_in& from) const;
    // The datagram read last is valid; its message length, else -1.
    int Validate(int got) const;
    bool SendTo(int aid, const void* message, int length, bool withIndex);
    // An endpoint without a seat: the seat it claims (AID), or 0 while it waits (also while
    // claiming is off, so that it keeps its place for the next session).
    int Claim(const sockaddr_in& from, uint32_t now);

    int m_fd = -1;
    int m_iPort = 0;
    bool m_bClaiming = true;
    Client m_Client[2];
    Waiting m_Waiting[kWaitingEndpoints];
    uint32_t m_nSpeakMs = kSpeakMs;
    uint32_t m_nIdleMs = kIdleMs;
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
        if (aid == 0) {
            aid = Claim(from, now);
            joined = aid != 0;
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
        if (onMessage(aid, m_Buffer + kHeaderBytes, length, c.firm)) {
            c.firm = true;
            c.lastUsable = now;
        }
    }
}
