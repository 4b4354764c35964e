/*
 * Decides which endpoints are challenged, queued or turned away, holding its state in fixed arrays
 * and taking the time from its callers. Hear looks first for the endpoint's place in the line,
 * then at its host's bar, then at an echoed token, and otherwise tries to spend a challenge. A
 * valid token leads to Admit, which may displace a weaker place; displaced endpoints queue up
 * until TakePushedOut hands them out. TakeNext removes a place from the line for a seat, which the
 * caller must then record with Seat so that the host's count stays right.
 */
#include "RelayDoor.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdarg>
#include <cstring>

void RelayEndpoint::Describe(char* out, std::size_t size) const
{
    // The address is in network order, so its bytes in memory already read from left to right;
    // only the port needs swapping.
    const uint8_t* ip = reinterpret_cast<const uint8_t*>(&address);
    std::snprintf(out, size, "%u.%u.%u.%u:%u", ip[0], ip[1], ip[2], ip[3], unsigned(ntohs(port)));
}

// The bucket number's lowest bit picks the slot, so a new half second overwrites the one two
// before it. At now = 1700 the bucket is 3, and slot 1 gives up what bucket 1 had counted.
void RelayPace::Count(uint32_t now)
{
    const uint32_t bucket = now / kBucketMs;
    const int i = int(bucket & 1);
    if (m_Bucket[i] != bucket) {
        m_Bucket[i] = bucket;
        m_Count[i] = 0;
    }
    ++m_Count[i];
}

// Slots are matched by bucket number because only Count clears them: after a silence an old count
// is still there and must not be added.
int RelayPace::Recent(uint32_t now) const
{
    const uint32_t bucket = now / kBucketMs;
    int n = 0;
    for (int i = 0; i < 2; ++i)
        if (m_Bucket[i] == bucket || m_Bucket[i] + 1 == bucket)
            n += m_Count[i];
    return n;
}

// At now = 1200 the two buckets began at 500, so 4 datagrams over 700 ms give 5 a second and 3
// give 4. An endpoint that began this very instant has a span of 0, which shortestMs raises: 1
// datagram over 200 ms gives 5.
int RelayPace::PerSecond(uint32_t now, uint32_t since, uint32_t shortestMs) const
{
    // The two buckets begin with the one before the current; a younger endpoint's span is its age.
    uint32_t from = now - now % kBucketMs - kBucketMs;
    if (int32_t(since - from) > 0)
        from = since;
    const uint32_t span = std::max(now - from, shortestMs);
    return span == 0 ? 0 : int(int64_t(Recent(now)) * 1000 / span);
}

// Works out the refill without storing it. A share of 10 a second with a burst of 10 that has
// given one datagram stands at 9000 of 10000 and is whole again after 100 ms.
bool RelayAllowance::IsFull(uint32_t now) const
{
    return !m_bStarted || m_nMilli + int64_t(now - m_nAt) * m_nPerSecond >= int64_t(m_nBurst) * 1000;
}

bool RelayAllowance::Has(uint32_t now) const
{
    return !m_bStarted || m_nMilli + int64_t(now - m_nAt) * m_nPerSecond >= 1000;
}

// Each elapsed millisecond earns m_nPerSecond thousandths, so at 100 a second the 1000 for one
// datagram take 10 ms. The first call starts from a full burst. The refill is stored even when the
// call is refused, so frequent refusals lose no fraction.
bool RelayAllowance::Take(uint32_t now)
{
    const int64_t full = int64_t(m_nBurst) * 1000;
    if (!m_bStarted) {
        m_bStarted = true;
        m_nAt = now;
        m_nMilli = full;
    }
    // The cap keeps a long silence from saving up more than one burst.
    m_nMilli = std::min(full, m_nMilli + int64_t(now - m_nAt) * m_nPerSecond);
    m_nAt = now;
    if (m_nMilli < 1000)
        return false;
    m_nMilli -= 1000;
    return true;
}

namespace {

uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

uint64_t Le64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

} // namespace

bool RelayProof::Matches(const uint8_t* trailer) const
{
    if (!trailer)
        return false;
    const uint64_t shown = Le64(trailer);
    return ((token[0] ^ shown) == 0) | ((token[1] ^ shown) == 0);
}

uint64_t RelaySipHash(const uint8_t key[16], const uint8_t* data, std::size_t length)
{
    const uint64_t k0 = Le64(key), k1 = Le64(key + 8);
    uint64_t v0 = 0x736f6d6570736575ULL ^ k0, v1 = 0x646f72616e646f6dULL ^ k1;
    uint64_t v2 = 0x6c7967656e657261ULL ^ k0, v3 = 0x7465646279746573ULL ^ k1;
    auto round = [&] {
        v0 += v1;
        v1 = Rotl(v1, 13);
        v1 ^= v0;
        v0 = Rotl(v0, 32);
        v2 += v3;
        v3 = Rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = Rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = Rotl(v1, 17);
        v1 ^= v2;
        v2 = Rotl(v2, 32);
    };
    const std::size_t whole = length - length % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        const uint64_t m = Le64(data + i);
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    }
    // The last word holds the 0 to 7 leftover bytes with the length's low byte on top, and is
    // mixed in even when nothing is left over. TokenOf's 10 bytes make one whole word, then a last
    // word of 2 bytes with 10 in its top byte.
    uint64_t last = uint64_t(length) << 56;
    for (std::size_t i = 0; i < length % 8; ++i)
        last |= uint64_t(data[whole + i]) << (8 * i);
    v3 ^= last;
    round();
    round();
    v0 ^= last;
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        round();
    return v0 ^ v1 ^ v2 ^ v3;
}

// The unsaid count outlives its window and is cleared only when a line has told it. Of 8 events in
// one window 5 are printed; the first one in a later window is printed with the 3 that were not.
void RelayEventLog::Say(int kind, uint32_t now, const char* format, ...)
{
    if (kind < 0 || kind >= kKinds)
        return;
    Kind& k = m_Kinds[kind];
    if (!k.started || now - k.windowStart >= kWindowMs) {
        k.started = true;
        k.windowStart = now;
        k.said = 0;
    }
    if (k.said >= kLinesPerWindow) {
        ++k.unsaid;
        return;
    }
    ++k.said;
    std::fputs("[relay] ", m_pOut);
    va_list args;
    va_start(args, format);
    std::vfprintf(m_pOut, format, args);
    va_end(args);
    if (k.unsaid > 0)
        std::fprintf(m_pOut, " (and %d more like it before)", k.unsaid);
    k.unsaid = 0;
    std::fputc('\n', m_pOut);
    std::fflush(m_pOut);
}

CRelayDoor::CRelayDoor() = default;

void CRelayDoor::SetKey(const uint8_t key[16]) { std::memcpy(m_Key, key, sizeof m_Key); }

// Packs address, port and window into ten bytes without padding, so that equal inputs always hash
// alike. Nothing needs to be remembered about an unproven endpoint's token, since it can be
// computed again when it comes back.
uint64_t CRelayDoor::TokenOf(const RelayEndpoint& from, uint32_t window) const
{
    uint8_t in[10];
    std::memcpy(in, &from.address, 4);
    std::memcpy(in + 4, &from.port, 2);
    for (int i = 0; i < 4; ++i)
        in[6 + i] = uint8_t(window >> (8 * i));
    return RelaySipHash(m_Key, in, sizeof in);
}

// The lowest byte goes first, as Le64 reads it back in IsTokenValid and Admit.
void CRelayDoor::Token(const RelayEndpoint& from, uint32_t now, uint8_t out[kTokenBytes]) const
{
    const uint64_t token = TokenOf(from, now / kTokenWindowMs);
    for (int i = 0; i < kTokenBytes; ++i)
        out[i] = uint8_t(token >> (8 * i));
}

// At now = 25000 the window is 2, so tokens made from 10000 on still pass. One made at 10000 and
// one made at 19999 both last until 29999. A token that is not null must have 8 readable bytes.
bool CRelayDoor::IsTokenValid(const RelayEndpoint& from, const uint8_t* token, uint32_t now) const
{
    if (!token)
        return false;
    const uint64_t echoed = Le64(token);
    // The token of this window or of the one before: it lives between one and two windows.
    const uint32_t window = now / kTokenWindowMs;
    uint64_t a = TokenOf(from, window) ^ echoed, b = TokenOf(from, window - 1) ^ echoed;
    return a == 0 || b == 0;
}

int CRelayDoor::Find(const RelayEndpoint& from) const
{
    for (int i = 0; i < kLinePlaces; ++i)
        if (m_Places[i].used && m_Places[i].from == from)
            return i;
    return -1;
}

// Assigning a fresh Place also resets pace and allowance, so the next holder inherits nothing.
// Expired endpoints are not queued to be told, and a silence of exactly kStillThereMs still keeps
// the place.
void CRelayDoor::Expire(uint32_t now)
{
    for (Place& p : m_Places)
        if (p.used && now - p.lastHeard > kStillThereMs)
            p = Place{};
}

int CRelayDoor::Waiting() const
{
    int n = 0;
    for (const Place& p : m_Places)
        n += p.used ? 1 : 0;
    return n;
}

// Seats are added because a seated endpoint has left the line: a host with both seats can hold
// only two places more.
int CRelayDoor::HostCount(uint32_t address) const
{
    int n = 0;
    for (const Place& p : m_Places)
        n += p.used && p.from.address == address ? 1 : 0;
    for (int i = 0; i < kSeats; ++i)
        n += m_bSeated[i] && m_Seated[i].address == address ? 1 : 0;
    return n;
}

void CRelayDoor::Seat(int seat, const RelayEndpoint& from)
{
    if (seat < 0 || seat >= kSeats)
        return;
    m_bSeated[seat] = true;
    m_Seated[seat] = from;
}

void CRelayDoor::Unseat(int seat)
{
    if (seat >= 0 && seat < kSeats)
        m_bSeated[seat] = false;
}

// A bar ends by time alone and its entry stays until Bar reuses it, so a used entry may be long
// over.
bool CRelayDoor::IsBarred(uint32_t address, uint32_t now) const
{
    for (const Barred& b : m_Barred)
        if (b.used && b.address == address && int32_t(b.until - now) > 0)
            return true;
    return false;
}

void CRelayDoor::Bar(const RelayEndpoint& from, uint32_t now)
{
    // Its own entry, else a free one, else the one whose bar ends first.
    Barred* at = nullptr;
    for (Barred& b : m_Barred)
        if (b.used && b.address == from.address)
            at = &b;
    for (Barred& b : m_Barred)
        if (!at && (!b.used || int32_t(b.until - now) <= 0))
            at = &b;
    if (!at) {
        at = &m_Barred[0];
        for (Barred& b : m_Barred)
            if (int32_t(b.until - at->until) < 0)
                at = &b;
    }
    *at = Barred{from.address, now + kBarMs, true};
    // The host waits from every port: what it holds in the line goes too.
    for (Place& p : m_Places)
        if (p.used && p.from.address == from.address)
            PushOut(p);
}

// The endpoint is copied before the place is cleared. When the queue is full the place is freed
// all the same, without an entry for its endpoint.
void CRelayDoor::PushOut(Place& place)
{
    if (m_nPushedOut < kPushedOut)
        m_PushedOut[m_nPushedOut++] = place.from;
    place = Place{};
}

// The search goes on past a free share because the host's own may lie further along. From first =
// 4090 it looks at 4090 to 4095 and then at 0 to 9. The share returned may still be marked unused:
// Hear marks it once a challenge is granted.
CRelayDoor::ChallengeHost* CRelayDoor::HostShare(uint32_t address, uint32_t now)
{
    // The host's own share, else one no host is using (one that has come back whole is as good as
    // new), where a keyed hash of the address says.
    uint8_t in[4];
    std::memcpy(in, &address, 4);
    const uint32_t first = uint32_t(RelaySipHash(m_Key, in, sizeof in) % kChallengeHosts);
    ChallengeHost* free = nullptr;
    for (int probe = 0; probe < kChallengeProbes; ++probe) {
        ChallengeHost& h = m_ChallengeHosts[(first + uint32_t(probe)) % kChallengeHosts];
        if (h.used && h.address == address)
            return &h;
        if (!free && (!h.used || h.allowance.IsFull(now)))
            free = &h;
    }
    if (free && free->address != address) {
        *free = ChallengeHost{};
        free->address = address;
    }
    return free;
}

CRelayDoor::Verdict CRelayDoor::Hear(const RelayEndpoint& from, const uint8_t* proof, const uint8_t* trailer,
                                     uint32_t now)
{
    const int place = Find(from);
    if (place >= 0) {
        Place& p = m_Places[place];
        // Without its proof it may be anyone who wrote its address: it counts for nothing.
        if (!p.proof.Matches(trailer)) {
            ++m_nUnproven;
            return DROP;
        }
        if (!p.allowance.Take(now)) {
            ++m_nDroppedFast;
            return DROP;
        }
        p.lastHeard = now;
        p.pace.Count(now);
        return WAIT;
    }
    // This comes before the token check, so that a valid token does not lift a bar.
    if (IsBarred(from.address, now))
        return DROP;
    if (proof && IsTokenValid(from, proof, now))
        return Admit(from, proof, now);
    // The host's share first, so that one host's flood uses up nothing of the others'.
    ChallengeHost* share = HostShare(from.address, now);
    // Has only looks, so the host is not charged when the common allowance is empty, and the
    // common one is not touched when the host's share is spent. The share's Take below cannot
    // fail, since Has agreed for the same now.
    if (!share || !share->allowance.Has(now) || !m_Challenges.Take(now)) {
        ++m_nUnchallenged;
        return DROP;
    }
    share->used = true;
    share->allowance.Take(now);
    return CHALLENGE;
}

CRelayDoor::Place* CRelayDoor::Weakest(uint32_t now, const uint32_t* host)
{
    Place* weakest = nullptr;
    int weakestPace = 0;
    for (Place& p : m_Places) {
        if (!p.used || (host && p.from.address != *host))
            continue;
        const int pace = p.pace.PerSecond(now, p.since, kNewcomerMs);
        if (!weakest || pace < weakestPace || (pace == weakestPace && int32_t(p.lastHeard - weakest->lastHeard) < 0)) {
            weakest = &p;
            weakestPace = pace;
        }
    }
    // The lowest pace speaks for all candidates: once it reaches kGamePace, none of them may go.
    return weakest && weakestPace < kGamePace ? weakest : nullptr;
}

CRelayDoor::Verdict CRelayDoor::Admit(const RelayEndpoint& from, const uint8_t* proof, uint32_t now)
{
    // Silent places go first, so that they neither count against the host nor cost a living place
    // its slot.
    Expire(now);
    m_eLastRefusal = REFUSED_NONE;
    Place* at = nullptr;
    if (HostCount(from.address) >= kPlacesPerHost) {
        // A host with all its places: one of them that does not speak as a game makes way.
        at = Weakest(now, &from.address);
        if (!at) {
            m_eLastRefusal = REFUSED_HOST;
            return FULL;
        }
    } else {
        for (Place& p : m_Places)
            if (!at && !p.used)
                at = &p;
        if (!at)
            at = Weakest(now, nullptr);
        if (!at) {
            m_eLastRefusal = REFUSED_LINE;
            return FULL;
        }
    }
    if (at->used)
        PushOut(*at);
    *at = Place{};
    at->used = true;
    at->from = from;
    at->since = now;
    at->lastHeard = now;
    at->nextNotice = now + kNoticeMs;
    // What it proved with, and the token of the other window it may have heard last.
    const uint64_t shown = Le64(proof);
    const uint32_t window = now / kTokenWindowMs;
    at->proof.token[0] = shown;
    at->proof.token[1] = TokenOf(from, shown == TokenOf(from, window) ? window - 1 : window);
    // The admitting datagram counts itself, which puts the new place at 5 a second for its first
    // 200 ms, so Weakest cannot give it up at once.
    at->pace.Count(now);
    at->allowance.Take(now);
    return WAIT;
}

bool CRelayDoor::TakePushedOut(RelayEndpoint& out)
{
    if (m_nPushedOut == 0)
        return false;
    out = m_PushedOut[0];
    for (int i = 1; i < m_nPushedOut; ++i)
        m_PushedOut[i - 1] = m_PushedOut[i];
    --m_nPushedOut;
    return true;
}

// Asks for 5 datagrams really received, not for the pace Weakest judges by: a newcomer's single
// datagram protects its place but does not win it a seat. Among those that qualify the earliest
// since wins, whatever slot it is in.
bool CRelayDoor::TakeNext(uint32_t now, RelayEndpoint& out, RelayProof& proof)
{
    Expire(now);
    Place* next = nullptr;
    for (Place& p : m_Places)
        if (p.used && p.pace.Recent(now) >= kGamePace && (!next || int32_t(p.since - next->since) < 0))
            next = &p;
    if (!next)
        return false;
    out = next->from;
    proof = next->proof;
    *next = Place{};
    return true;
}
