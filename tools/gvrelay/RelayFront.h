#pragma once
// CRelayFront: the relay's one UDP socket and the two seats it serves. A datagram counts only
// when its 20-byte header is whole, the length it announces is what arrived and the whole fits
// 1024 bytes. Nothing is ever sent to an endpoint that has not sent a valid header. An endpoint
// without a seat deals with the door (CRelayDoor): a challenge until it has proven its address,
// then its place in the line until a seat is free for it; game messages go to seated endpoints
// alone. Each seated device gets its own sequence (from 0), the relay's clock (from a random
// start) as parent time and an echo of its own clock as child time.
//
// A seated endpoint shows the proof of its address after every datagram (RelayProof): one
// without it changes nothing, neither the match nor the seat's allowance or its silence, so that
// forging a player's source address can neither speak for him nor end his match.
//
// Seats cannot be squatted. A seat is provisional until its game has spoken as a game does: it
// has sent something the current state can use (the owner says what) and echoed the relay's clock
// from a datagram sent to that seat, which only an endpoint that reads what it is sent can do. A
// provisional seat not firm within the speaking time is freed, and so is a seat whose game has
// sent nothing usable for the idle time; an endpoint freed so waits a while before it may queue
// again. A seated device silent for longer than the loss time is lost: nothing more is sent to it
// or taken from it until the session is over (Forget). Every endpoint, seated or not, may send
// only so fast; and each step reads a bounded number of datagrams, so that a flood cannot stall
// the match.

#include "RelayDoor.h"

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
    // The datagrams one step reads at most (the rest wait for the next step, or the system drops
    // them).
    static constexpr int kReadsPerStep = 2048;
    // The system's receive buffer the socket asks for: a step's reads of small datagrams and more,
    // so that what comes between two steps waits for the relay instead of being dropped by the
    // system for all alike (the system may give less: net.core.rmem_max).
    static constexpr int kReceiveBufferBytes = 4 << 20;
    // The door's datagrams: a header and the admission message. A challenge must not be more than
    // three times what the smallest valid datagram brings.
    static constexpr int kAdmissionDatagramBytes = kHeaderBytes + CGameNetwork::kRelayAdmissionBytes;
    static_assert(kAdmissionDatagramBytes <= 3 * kHeaderBytes, "a challenge stays within three times a datagram");
    static_assert(CGameNetwork::kRelayTokenBytes == CRelayDoor::kTokenBytes, "the token fits its field");
    // The kinds of event lines, each limited on its own.
    enum Event { EVENT_QUEUED, EVENT_REFUSED, EVENT_PUSHED, EVENT_SEATED, EVENT_FREED, EVENT_FAST, EVENT_UNPROVEN };
    // Counts of what was dropped or answered without an event line are said at most this often.
    static constexpr uint32_t kReportMs = 10000;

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

    // Reads the waiting datagrams (up to kReadsPerStep). For each valid one from a seated device
    // calls onMessage(aid, message, length, firm), which returns whether the current state can
    // use the message, and onFirm(aid) once a provisional seat has spoken as a game. Others go
    // through the door. Then, while claiming is allowed, a free seat goes to the line's next game
    // (onSeated(aid)), and the line's notices go out.
    template <typename Seated, typename Firm, typename Message>
    void Poll(uint32_t now, Seated onSeated, Firm onFirm, Message onMessage);
    // Firm seats silent for longer than the loss time become lost; returns a bit per AID newly
    // lost (bit 0 AID 1, bit 1 AID 2).
    int CheckLost(uint32_t now);
    // Seats whose game has not spoken within the speaking time (provisional seats, also when
    // silent) or has sent nothing usable for the idle time; a bit per AID. The owner frees them
    // (Free) or counts them lost (Drop).
    int CheckSquatted(uint32_t now) const;
    // Whether a seat's game has spoken as a game does.
    bool IsFirm(int aid) const { return IsJoined(aid) && m_Client[aid - 1].firm; }
    // The seat is empty again for the next endpoint; the one that held it may not queue again for
    // a while.
    void Free(int aid, uint32_t now);
    // The device is lost, as after its silence.
    void Drop(int aid);
    // The seat's host waits a while before it may queue again (its seat stays as it is).
    void Bar(int aid, uint32_t now);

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
    // Datagrams dropped (short, oversized, wrong length, a lost device, too fast, barred, without
    // the proof of a seat or a place).
    int Dropped() const { return m_nDropped; }
    // The relay's clock: milliseconds from a start drawn at random when the front opened, so that
    // no one who has not read the relay's datagrams can echo it.
    uint32_t Clock(uint32_t now) const { return now + m_nClockStart; }
    // A seat's endpoint as "a.b.c.d:port".
    std::string Describe(int aid) const;
    RelayEventLog& Events() { return m_Events; }
    const CRelayDoor& Door() const { return m_Door; }

private:
    struct Client {
        bool joined = false;
        bool lost = false;
        sockaddr_in endpoint{};
        uint32_t sequence = 0;
        uint32_t childTime = 0;
        uint32_t lastHeard = 0;
        uint32_t claimed = 0;
        uint32_t lastUsable = 0;
        // It has sent something its state could use; it has echoed the relay's clock; both.
        bool spoke = false;
        bool echoed = false;
        bool firm = false;
        // The relay's clock in the first datagram sent to this seat.
        bool sentAny = false;
        uint32_t firstSent = 0;
        RelayProof proof;
        RelayAllowance allowance{CRelayDoor::kDatagramsPerSecond, CRelayDoor::kDatagramBurst};
    };
    // One waiting datagram into the buffer (up to one byte more than a datagram may hold, so an
    // oversized one shows); -1 when none waits.
    long ReceiveOne(sockaddr_in& from, socklen_t& fromLength);
    // The AID of a joined endpoint, else 0.
    int AidOf(const sockaddr_in& from) const;
    // The datagram read last is valid; its message length, else -1. The trailer is the proof
    // after the message when one came, else null.
    int Validate(int got, const uint8_t*& trailer) const;
    bool SendTo(int aid, const void* message, int length, bool withIndex);
    // A valid datagram from an endpoint without a seat: the door decides, and what it answers
    // goes out.
    void Knock(const sockaddr_in& from, const uint8_t* message, int length, const uint8_t* trailer, uint32_t now);
    // Tells the endpoints whose places were given up.
    void TellPushedOut(uint32_t now);
    // The door's word to an endpoint (CGameNetwork::RelayAdmission), with its token for a
    // challenge.
    void SendAdmission(const sockaddr_in& to, int what, int place, int waiting, const uint8_t* token, uint32_t childTime);
    // Says the counts of dropped datagrams and unanswered challenges, at most every kReportMs.
    void Report(uint32_t now);
    bool SeatNext(int seat, uint32_t now);

    int m_fd = -1;
    int m_iPort = 0;
    bool m_bClaiming = true;
    Client m_Client[2];
    CRelayDoor m_Door;
    RelayEventLog m_Events;
    uint32_t m_nSpeakMs = kSpeakMs;
    uint32_t m_nIdleMs = kIdleMs;
    uint8_t m_Buffer[kDatagramBytes + 1] = {};
    int m_nDropped = 0;
    int m_nTooFast = 0;
    int m_nUnproven = 0;
    uint32_t m_nClockStart = 0;
    uint32_t m_nNow = 0;
    uint32_t m_nLastReport = 0;
    bool m_bReported = false;
};

template <typename Seated, typename Firm, typename Message>
void CRelayFront::Poll(uint32_t now, Seated onSeated, Firm onFirm, Message onMessage)
{
    m_nNow = now;
    for (int reads = 0; reads < kReadsPerStep; ++reads) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const long got = ReceiveOne(from, fromLength);
        if (got < 0)
            break;
        const uint8_t* trailer = nullptr;
        const int length = Validate(int(got), trailer);
        if (length < 0) {
            ++m_nDropped;
            continue;
        }
        const uint8_t* message = m_Buffer + kHeaderBytes;
        const int aid = AidOf(from);
        if (aid == 0) {
            Knock(from, message, length, trailer, now);
            continue;
        }
        Client& c = m_Client[aid - 1];
        if (c.lost) {
            ++m_nDropped;
            continue;
        }
        if (!c.proof.Matches(trailer)) {
            ++m_nUnproven;
            continue;
        }
        if (!c.allowance.Take(now)) {
            ++m_nTooFast;
            continue;
        }
        c.lastHeard = now;
        const uint8_t* childTime = m_Buffer + CGameNetwork::kHeaderChildTime;
        const uint8_t* parentTime = m_Buffer + CGameNetwork::kHeaderParentTime;
        c.childTime = uint32_t(childTime[0]) | uint32_t(childTime[1]) << 8 | uint32_t(childTime[2]) << 16 |
                      uint32_t(childTime[3]) << 24;
        const uint32_t echo = uint32_t(parentTime[0]) | uint32_t(parentTime[1]) << 8 | uint32_t(parentTime[2]) << 16 |
                              uint32_t(parentTime[3]) << 24;
        // The echo of a clock this seat was sent: not older than the first, not ahead of now.
        if (c.sentAny && int32_t(echo - c.firstSent) >= 0 && int32_t(Clock(now) - echo) >= 0)
            c.echoed = true;
        // A proof that crossed its seat on the way carries nothing for the match.
        if (length == CGameNetwork::kRelayAdmissionBytes && (message[0] | message[1] << 8) == CGameNetwork::kRelayAdmissionType)
            continue;
        if (onMessage(aid, const_cast<uint8_t*>(message), length, c.firm)) {
            c.spoke = true;
            c.lastUsable = now;
        }
        if (!c.firm && c.spoke && c.echoed) {
            c.firm = true;
            c.lastUsable = now;
            onFirm(aid);
        }
    }
    for (int seat = 0; m_bClaiming && seat < 2; ++seat)
        if (!m_Client[seat].joined && SeatNext(seat, now))
            onSeated(seat + 1);
    m_Door.Notices(now, [this](const RelayEndpoint& to, int place, int waiting) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = to.address;
        address.sin_port = to.port;
        SendAdmission(address, CGameNetwork::RELAY_IN_LINE, place, waiting, nullptr, 0);
    });
    TellPushedOut(now);
    Report(now);
}
