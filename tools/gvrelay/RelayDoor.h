#pragma once
// CRelayDoor: who may come in to the match server, and in what order.
//
// An address the server has not heard before gets one small challenge per datagram, carrying a
// token: a keyed hash of its address, its port and the time, under a secret drawn when the server
// starts. The challenge is smaller than the smallest datagram the server takes, and an address
// gets nothing else until it echoes the token: so the server never sends an unproven address more
// than three times the bytes sent in its name (a forged source address cannot turn it against
// anyone), and what it sends to a proven one cannot be had by forging. A game echoes the token in
// its link without anything from its player.
//
// A proven address waits in a line of kLinePlaces, at most kPlacesPerHost of them (seats
// included) for one host address, and is told its place every kNoticeMs, so that its game knows
// the server is there. A seat goes to the one that has waited longest and speaks as a game does:
// a game sends a datagram every frame, so it has sent several in the last second. A place's pace
// is judged over its own age (a newcomer's first datagram counts as game pace for kNewcomerMs),
// so that a game that has just come is not weaker than an old place. A full line, or a host with
// all its places, gives up the place of one that does not speak as a game (the slowest, then the
// longest silent) for a new address, and tells it; it refuses the new one when every such place
// speaks as a game. Places fall silent for kStillThereMs are freed. A host whose seat was freed
// because its game never played is barred from the line for kBarMs, from every port.
//
// Once proven, a game adds the token it proved with after every datagram it sends (a trailer the
// header's length does not count): a datagram from a place's endpoint without it changes nothing,
// so that forging a waiting game's source address neither keeps its place nor uses up its
// allowance. The front does the same for the seats (RelayProof).
//
// Every proven address may send kDatagramsPerSecond (kDatagramBurst at once); what comes faster is
// dropped. Challenges are bounded for each unproven host (kHostChallengesPerSecond) and as a whole
// (kChallengesPerSecond), so that one host cannot starve the others' proofs and a flood of new
// addresses costs the server a bounded share of its link.
//
// The door does no I/O: the front feeds it what arrived and sends what it decides.

#include <cstdint>
#include <cstdio>

// An IPv4 address and port as they stand in a socket address (network byte order).
struct RelayEndpoint {
    uint32_t address = 0;
    uint16_t port = 0;
    bool operator==(const RelayEndpoint& o) const { return address == o.address && port == o.port; }
    // "a.b.c.d:port"
    void Describe(char* out, std::size_t size) const;
};

// How many datagrams an endpoint sent lately: two half-second buckets, the current and the last.
class RelayPace {
public:
    static constexpr uint32_t kBucketMs = 500;
    void Count(uint32_t now);
    // The datagrams of the current bucket and the one before it (between half a second and a
    // second of them).
    int Recent(uint32_t now) const;
    // Those datagrams a second, over the span they cover: the two buckets, or the endpoint's own
    // life when it began (since) within them, but never less than shortestMs.
    int PerSecond(uint32_t now, uint32_t since, uint32_t shortestMs) const;

private:
    uint32_t m_Bucket[2] = {};
    int m_Count[2] = {};
};

// A token bucket: perSecond datagrams a second, burst at once.
class RelayAllowance {
public:
    RelayAllowance(int perSecond, int burst) : m_nPerSecond(perSecond), m_nBurst(burst) {}
    // Whether one more may pass now (and takes it).
    bool Take(uint32_t now);
    // Whether one more could pass now (takes nothing).
    bool Has(uint32_t now) const;
    // Whether it has come back whole by now (a fresh one would be no different).
    bool IsFull(uint32_t now) const;

private:
    int m_nPerSecond;
    int m_nBurst;
    bool m_bStarted = false;
    uint32_t m_nAt = 0;
    int64_t m_nMilli = 0; // thousandths of a datagram
};

// What a proven endpoint shows after each datagram: the token of the window it proved its address
// in, or of the one before (a challenge of either may have been the last its game heard).
struct RelayProof {
    uint64_t token[2] = {};
    // Whether the 8 bytes after a message (null: none came) are one of them.
    bool Matches(const uint8_t* trailer) const;
};

// SipHash-2-4 of the bytes under a 16-byte key.
uint64_t RelaySipHash(const uint8_t key[16], const uint8_t* data, std::size_t length);

// One line per event, and no flood of them: each kind of event says at most kLinesPerWindow lines
// in kWindowMs, and the next line of that kind says how many were left unsaid.
class RelayEventLog {
public:
    static constexpr int kKinds = 8;
    static constexpr int kLinesPerWindow = 5;
    static constexpr uint32_t kWindowMs = 10000;
    explicit RelayEventLog(std::FILE* out = stdout) : m_pOut(out) {}
    void Say(int kind, uint32_t now, const char* format, ...) __attribute__((format(printf, 4, 5)));

private:
    struct Kind {
        bool started = false;
        uint32_t windowStart = 0;
        int said = 0;
        int unsaid = 0;
    };
    std::FILE* m_pOut;
    Kind m_Kinds[kKinds];
};

class CRelayDoor {
public:
    static constexpr int kLinePlaces = 64;
    static constexpr int kPlacesPerHost = 4;
    static constexpr int kGamePace = 5;
    static constexpr uint32_t kStillThereMs = 2000;
    static constexpr uint32_t kNoticeMs = 1000;
    static constexpr uint32_t kTokenWindowMs = 10000;
    static constexpr uint32_t kBarMs = 60000;
    static constexpr int kBarred = 32;
    static constexpr int kChallengesPerSecond = 1000;
    // One host's share of the challenges before it has proven an address: a game needs one, and
    // another for each that is lost. One host that floods takes no more than this of the whole, so
    // the others' challenges still go out at once.
    static constexpr int kHostChallengesPerSecond = 10;
    static constexpr int kHostChallengeBurst = 10;
    // The hosts whose challenge shares are kept (by a keyed hash of the address, a few places to
    // look in each); a host that finds no share free now gets no challenge now.
    static constexpr int kChallengeHosts = 4096;
    static constexpr int kChallengeProbes = 16;
    // A newcomer's first datagram counts as game pace this long: one datagram in it is kGamePace
    // a second.
    static constexpr uint32_t kNewcomerMs = 1000 / kGamePace;
    static constexpr int kDatagramsPerSecond = 100;
    static constexpr int kDatagramBurst = 200;
    static constexpr int kTokenBytes = 8;
    static constexpr int kSeats = 2;

    // What to do with a datagram from an endpoint without a seat.
    enum Verdict {
        DROP,      // nothing (barred, too fast, or no challenge left this second)
        CHALLENGE, // send it a challenge with its token
        WAIT,      // it has its place in the line (its notices go out on their own)
        FULL,      // proven, but no place for it: tell it
    };
    // Why a place was refused, for the event line.
    enum Refusal { REFUSED_NONE, REFUSED_HOST, REFUSED_LINE };

    CRelayDoor();
    // The secret of the tokens (drawn by the owner from a good random source).
    void SetKey(const uint8_t key[16]);

    // A datagram from an endpoint without a seat; proof is the token it echoed (null when the
    // message is not a proof), trailer the 8 bytes after its message (null when none came). A
    // place counts only datagrams with its own proof after them.
    Verdict Hear(const RelayEndpoint& from, const uint8_t* proof, const uint8_t* trailer, uint32_t now);
    // The token an endpoint must echo, as of now.
    void Token(const RelayEndpoint& from, uint32_t now, uint8_t out[kTokenBytes]) const;
    bool IsTokenValid(const RelayEndpoint& from, const uint8_t* token, uint32_t now) const;

    // The seats count for their host's places.
    void Seat(int seat, const RelayEndpoint& from);
    void Unseat(int seat);
    // The longest waiting place that speaks as a game does leaves the line for a seat, with the
    // proof its datagrams carry; false when none does.
    bool TakeNext(uint32_t now, RelayEndpoint& out, RelayProof& proof);
    // The host of an endpoint that held a seat without playing waits kBarMs before it may queue
    // again, from any port; its places in the line are given up (and told so).
    void Bar(const RelayEndpoint& from, uint32_t now);
    bool IsBarred(uint32_t address, uint32_t now) const;
    // For every place whose notice is due: notify(endpoint, place (from 1), waiting).
    template <typename Notify>
    void Notices(uint32_t now, Notify notify);

    int Waiting() const;
    bool IsWaiting(const RelayEndpoint& from) const { return Find(from) >= 0; }
    // What the last Hear that refused a place found; the places given up for others or barred,
    // one at a time, to be told.
    Refusal LastRefusal() const { return m_eLastRefusal; }
    bool TakePushedOut(RelayEndpoint& out);
    // Counters for the event lines.
    int TakeDroppedFast()
    {
        const int n = m_nDroppedFast;
        m_nDroppedFast = 0;
        return n;
    }
    int TakeUnchallenged()
    {
        const int n = m_nUnchallenged;
        m_nUnchallenged = 0;
        return n;
    }
    int TakeUnproven()
    {
        const int n = m_nUnproven;
        m_nUnproven = 0;
        return n;
    }

private:
    struct Place {
        bool used = false;
        RelayEndpoint from;
        uint32_t since = 0; // when it proved its address: its place in the line
        uint32_t lastHeard = 0;
        uint32_t nextNotice = 0;
        RelayProof proof;
        RelayPace pace;
        RelayAllowance allowance{kDatagramsPerSecond, kDatagramBurst};
    };
    struct Barred {
        uint32_t address = 0;
        uint32_t until = 0;
        bool used = false;
    };
    struct ChallengeHost {
        bool used = false;
        uint32_t address = 0;
        RelayAllowance allowance{kHostChallengesPerSecond, kHostChallengeBurst};
    };
    int Find(const RelayEndpoint& from) const;
    void Expire(uint32_t now);
    int HostCount(uint32_t address) const;
    Verdict Admit(const RelayEndpoint& from, const uint8_t* proof, uint32_t now);
    // The place a newcomer may have: the slowest (then longest silent) of the used places, of one
    // host when host is not null, unless it speaks as a game; null when none may go.
    Place* Weakest(uint32_t now, const uint32_t* host);
    // A place is given up and its endpoint is to be told.
    void PushOut(Place& place);
    // The host's challenge share, or a free one for it (null when none is free now).
    ChallengeHost* HostShare(uint32_t address, uint32_t now);
    uint64_t TokenOf(const RelayEndpoint& from, uint32_t window) const;

    uint8_t m_Key[16] = {};
    Place m_Places[kLinePlaces];
    Barred m_Barred[kBarred];
    ChallengeHost m_ChallengeHosts[kChallengeHosts];
    bool m_bSeated[kSeats] = {};
    RelayEndpoint m_Seated[kSeats];
    RelayAllowance m_Challenges{kChallengesPerSecond, kChallengesPerSecond};
    Refusal m_eLastRefusal = REFUSED_NONE;
    // Given up places not yet told: at most a host's places at a time, and one more.
    static constexpr int kPushedOut = kPlacesPerHost + 1;
    RelayEndpoint m_PushedOut[kPushedOut];
    int m_nPushedOut = 0;
    int m_nDroppedFast = 0;
    int m_nUnchallenged = 0;
    int m_nUnproven = 0;
};

template <typename Notify>
void CRelayDoor::Notices(uint32_t now, Notify notify)
{
    Expire(now);
    const int waiting = Waiting();
    for (Place& p : m_Places) {
        if (!p.used || int32_t(now - p.nextNotice) < 0)
            continue;
        int place = 1;
        for (const Place& q : m_Places)
            if (q.used && int32_t(p.since - q.since) > 0)
                ++place;
        p.nextNotice = now + kNoticeMs;
        notify(p.from, place, waiting);
    }
}
