#pragma once
// A player's game as the match server (gvrelay) hears it, scripted: its own encoder and decoder of
// the datagrams and messages, written here from the protocol, and the message each multiplayer
// state sends every frame. The relay's tests and the end-to-end runs that put a real game against
// a scripted opponent share it.
#include "link/net/LinkMessages.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace gvtest::relay {

using Bytes = std::vector<uint8_t>;

inline uint32_t NowMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

inline void Put16(Bytes& b, std::size_t at, unsigned v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline unsigned Get16(const uint8_t* p) { return unsigned(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The packed snapshot, read most significant bit first.
class BitReader {
public:
    explicit BitReader(const uint8_t* data) : m_p(data) {}
    uint32_t Take(int bits)
    {
        uint32_t v = 0;
        for (int i = 0; i < bits; ++i, ++m_bit)
            v = v << 1 | ((m_p[m_bit / 8] >> (7 - m_bit % 8)) & 1);
        return v;
    }

private:
    const uint8_t* m_p;
    int m_bit = 0;
};

struct Snapshot {
    uint32_t elapsed = 0;
    uint32_t sounds = 0;
    uint32_t clock = 0;
    int x[22] = {};
    int z[22] = {};
};

inline Snapshot Unpack(const uint8_t* m)
{
    Snapshot s;
    BitReader r(m);
    r.Take(5);
    s.elapsed = r.Take(32);
    r.Take(5);
    s.sounds = r.Take(32);
    s.clock = r.Take(21);
    r.Take(16);
    r.Take(6);
    r.Take(15 + 16 + 15 + 16 + 15 + 16);
    for (int i = 0; i < 22; ++i) {
        s.x[i] = int(r.Take(15)) - 16000;
        r.Take(8);
        s.z[i] = int(r.Take(14)) - 8180;
        r.Take(16 + 1 + 8 + 6);
    }
    return s;
}

// The port the relay listens on in the tests, the game's own default.
inline constexpr int kPort = 7800;

// The relay's word to an endpoint without a seat (type 7, 16 bytes): what it says, the place in
// its line, how many wait, its token.
enum { ADMIT_PROVE = 1, ADMIT_IN_LINE = 2, ADMIT_FULL = 3, ADMIT_OUT = 5 };
inline bool IsAdmission(const uint8_t* m, uint32_t length) { return length == 16 && Get16(m) == 7; }

// A player's game as the relay hears it: its own datagram header, and per state the message its
// multiplayer state sends every frame. It answers the relay's challenge with the token, as a
// game's link does, unless told not to, and from then on sends the last token it was given after
// every datagram. Each one may speak from an address of its own on the loopback (127.0.0.0/8), as
// players come from hosts of their own.
class Client {
public:
    explicit Client(const char* name, const char* address = "127.0.0.1") : m_name(name)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL, 0) | O_NONBLOCK);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &local.sin_addr);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    ~Client() { ::close(m_fd); }

    void SendRaw(const Bytes& datagram)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kPort);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        ::sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        bytesSent += datagram.size();
    }
    // A datagram with the given trailer after the message (the header counts the message alone).
    void Send(const Bytes& m, const Bytes& trailer)
    {
        Bytes d(20 + m.size());
        Put32(d.data(), uint32_t(m.size()));
        Put32(d.data() + 4, m_sequence++);
        // A game echoes the relay's clock from its last datagram; one that does not read them
        // has nothing to echo.
        Put32(d.data() + 8, echo ? m_parentTime : 0);
        lastClock = NowMs();
        Put32(d.data() + 12, lastClock);
        if (!m.empty())
            std::memcpy(d.data() + 20, m.data(), m.size());
        d.insert(d.end(), trailer.begin(), trailer.end());
        SendRaw(d);
    }
    void Send(const Bytes& m) { Send(m, token); }

    // Reads what has arrived and answers as the game would in its current state.
    void Frame()
    {
        Read();
        Answer();
    }
    void Read()
    {
        uint8_t buffer[2048];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got < 0)
                break;
            bytesReceived += std::size_t(got);
            ASSERT_GE(got, 20) << m_name << ": a datagram shorter than its header";
            const uint32_t length = Get32(buffer);
            if (IsAdmission(buffer + 20, length)) {
                ASSERT_EQ(got, 36) << m_name << ": the relay's word on its seat";
                OnAdmission(buffer + 20, Get32(buffer + 12));
                continue;
            }
            ++received;
            const uint32_t sequence = Get32(buffer + 4);
            if (haveSequence) {
                EXPECT_EQ(sequence, lastSequence + 1) << m_name << ": the relay's sequence skips";
            }
            haveSequence = true;
            lastSequence = sequence;
            EXPECT_EQ(Get32(buffer + 16), 0u) << m_name << ": flags";
            const uint32_t parent = Get32(buffer + 8);
            if (haveParentTime) {
                EXPECT_GE(int32_t(parent - m_parentTime), 0) << m_name << ": the relay's clock went back";
            }
            haveParentTime = true;
            m_parentTime = parent;
            const int carried = int(got - 20);
            ASSERT_LT(length, 500u);
            ASSERT_LE(length + 20, uint32_t(got));
            // While the relay agrees the teams every message carries the recipient's index
            // after it (the enter message of that state too); otherwise none does. A pause or a
            // resume in the set-up sends the message of the state it enters before that state's
            // enter message.
            const bool enterTeams = length == 10 && Get16(buffer + 20) == 1 && Get16(buffer + 22) == 3;
            const bool enterOther = length == 10 && Get16(buffer + 20) == 1 && !enterTeams;
            const bool teams = length >= 2 && Get16(buffer + 20) == 10;
            const bool laterState = length >= 2 && Get16(buffer + 20) > 10 && uint32_t(carried) == length;
            if ((state == 3 && !enterOther && !laterState) || enterTeams || teams) {
                ASSERT_EQ(uint32_t(carried), length + 4) << m_name << " state " << state;
                indexSeen = int(Get32(buffer + 20 + length));
            } else {
                ASSERT_EQ(uint32_t(carried), length) << m_name << " state " << state;
            }
            OnMessage(buffer + 20, int(length), carried);
        }
    }

    // echo: the clock of the datagram the relay answers (its challenge echoes it).
    void OnAdmission(const uint8_t* m, uint32_t echo)
    {
        ++admissions;
        switch (Get16(m + 2)) {
        case ADMIT_PROVE:
            ++challenges;
            // A datagram sent after its proof is challenged, and nothing said that it has no
            // place: the relay forgot its place without a word.
            if (placed && int32_t(echo - proofClock) >= 0)
                ++silentLosses;
            if (proves) {
                token.assign(m + 8, m + 16);
                Bytes proof(m, m + 16);
                Send(proof);
                proofClock = lastClock;
                placed = true;
            }
            return;
        case ADMIT_IN_LINE:
            ++lineNotices;
            place = int(Get16(m + 4));
            return;
        case ADMIT_FULL:
            ++fullNotices;
            placed = false;
            return;
        case ADMIT_OUT:
            ++outNotices;
            placed = false;
            return;
        default:
            ADD_FAILURE() << m_name << ": the relay said " << Get16(m + 2);
        }
    }

    void OnMessage(const uint8_t* m, int length, int carried)
    {
        if (length >= 1 && length == 214 && (m[0] & 0xF8) == 0xB8) {
            ++snapshots;
            const Snapshot now = Unpack(m);
            lastSnapshot = now;
            snapshotLog.emplace_back(enterCount[16], lastSnapshot);
            return;
        }
        ASSERT_GE(length, 2);
        const int type = int(Get16(m));
        ++types[type];
        switch (type) {
        case 1: {
            ASSERT_EQ(length, 10);
            const int s = int(Get16(m + 2));
            ++enterCount[s];
            if (s != state) {
                states.push_back(s);
                state = s;
                framesInState = 0;
                enterArgs = {int16_t(Get16(m + 4)), int16_t(Get16(m + 6)), int16_t(Get16(m + 8))};
            }
            return;
        }
        case 2:
            ASSERT_EQ(length, 4);
            playerOf[0] = m[2];
            playerOf[1] = m[3];
            return;
        case 3:
            // The valid flags, and why a slot went (lost when the message stops there).
            ASSERT_TRUE(length == 6 || length == 8) << length;
            exitInfo = {int(Get16(m + 2)), int(Get16(m + 4))};
            exitReason = length == 8 ? int(Get16(m + 6)) : 0;
            return;
        case 4:
            ++restarts;
            return;
        case 10:
            ASSERT_EQ(length, 82);
            ASSERT_EQ(carried, 86);
            EXPECT_EQ(Get16(m + 6), 25u);
            EXPECT_EQ(Get16(m + 8), 25u);
            ownAid = indexSeen + 1;
            teams = {int(Get16(m + 2)), int(Get16(m + 4))};
            teamsConfirmed = {m[10], m[11]};
            // Both player records: valid, team 0 / 1, player 9.
            for (int slot = 0; slot < 2; ++slot) {
                const uint8_t* r = m + 12 + 35 * slot;
                records[slot] = {r[0], int8_t(r[33]), r[34]};
                names[slot] = std::string(reinterpret_cast<const char*>(r + 1), strnlen(reinterpret_cast<const char*>(r + 1), 32));
            }
            if (ownAid > 0 && records[2 - ownAid].valid)
                opponentSeen = true;
            return;
        case 11:
            ASSERT_EQ(length, 58);
            lastSettings.assign(m, m + 58);
            return;
        case 12:
            ASSERT_EQ(length, 8);
            return;
        case 13:
            ASSERT_EQ(length, 164);
            return;
        case 14:
            ASSERT_EQ(length, 4);
            loadingFlags = {m[2], m[3]};
            return;
        case 21:
            ASSERT_EQ(length, 116);
            votesA = {m[58], m[59]};
            votesB = {m[60], m[61]};
            goals = {m[56], m[57]};
            return;
        default:
            return;
        }
    }

    // The message of the current state, as the game's own child states send them.
    void Answer()
    {
        // A pause now and then, and the resume ten frames later.
        if (pauses && ++pauseFrames % 10 == 0)
            SendPause(pauseFrames % 20 == 0 ? 0 : 1);
        if (mute) {
            Send(Bytes(4, 0)); // a game's first message, and nothing a state can use
            return;
        }
        if (replay) {
            // A confirmed choice of team, as a game sends it, again and again.
            Bytes m = Message(10, 44);
            Put16(m, 2, unsigned(team));
            Put16(m, 4, 1);
            Put16(m, 6, 25);
            Send(m);
            return;
        }
        // A player takes a moment on each set-up screen before he confirms (never in the state it
        // holds back in).
        const bool confirm = this->confirm && ++framesInState > kConfirmFrames && state != holdsBack;
        switch (state) {
        case 3:
            if (ownAid > 0 && records[ownAid - 1].team == ownAid - 1) {
                Bytes m = Message(10, 44);
                Put16(m, 2, unsigned(team));
                Put16(m, 4, confirm ? 1 : 0);
                Put16(m, 6, 25);
                std::memcpy(m.data() + 9, m_name, std::strlen(m_name));
                Send(m);
            } else {
                Send(Bytes(4, 0)); // keep-alive
            }
            return;
        case 4: {
            Bytes m = Message(11, 58);
            Put16(m, 6, 3);       // stadium
            Put16(m, 8, 1);       // day
            Put16(m, 10, 1);      // clear
            Put16(m, 12, 0);      // shortest match
            Put16(m, 12 + 2 * 1, 2);
            m[46] = 10;
            m[47] = 20;
            if (ownAid == 1 && confirm) {
                Put16(m, 48, 1);
                Put16(m, 50, 1);
            }
            Send(m);
            return;
        }
        case 5: {
            Bytes m = Message(12, 6);
            Put16(m, 2, unsigned(ownAid - 1));
            Put16(m, 4, confirm ? 1 : 0);
            Send(m);
            return;
        }
        case 6: {
            Bytes m = Message(13, 84);
            // The line-up record: ready, each squad slot in its own place, fit, formation 0,
            // the middle mentality.
            Put16(m, 2, confirm ? 1 : 0);
            for (int k = 0; k < 13; ++k) {
                Put16(m, 2 + 2 * (1 + k), unsigned((2 * k) << 8 | (2 * k + 1)));
                Put16(m, 2 + 2 * (14 + k), 0x0202);
            }
            Put16(m, 2 + 2 * 28, 2);
            Send(m);
            return;
        }
        case 7: {
            Bytes m = Message(14, 4);
            Put16(m, 2, confirm ? 1 : 0);
            Send(m);
            return;
        }
        case 12: {
            Bytes m = Message(19, 10);
            Put32(m.data() + 2, keys);
            Put16(m, 6, 0);
            Put16(m, 8, 0xFFFF);
            Send(m);
            return;
        }
        case 8: case 10: case 11: case 13: case 15: case 16: {
            Bytes m = Message(state + 7, 6);
            Put32(m.data() + 2, keys);
            Send(m);
            return;
        }
        case 14: {
            Bytes m = Message(21, 4);
            m[2] = confirm ? 1 : 0;
            m[3] = rematch ? 1 : 0;
            Send(m);
            return;
        }
        default:
            Send(Bytes(4, 0));
            return;
        }
    }

    // The exit info a game sends as its player leaves: the given slot no longer valid, and why.
    void SendExit(int slotGone, int otherValid = 1)
    {
        Bytes m = Message(3, 8);
        Put16(m, 2 + 2 * std::size_t(slotGone), 0);
        Put16(m, 2 + 2 * std::size_t(1 - slotGone), unsigned(otherValid));
        Put16(m, 6, 1);
        Send(m);
    }

    void SendPause(int code)
    {
        Bytes m = Message(6, 4);
        Put16(m, 2, unsigned(code));
        Send(m);
    }

    struct Record {
        int valid = 0;
        int team = -1;
        int player = 0;
    };

    const char* m_name;
    int m_fd = -1;
    uint32_t m_sequence = 0;
    uint32_t m_parentTime = 0;
    bool haveParentTime = false;
    static constexpr int kConfirmFrames = 8;
    int framesInState = 0;
    // What the script does.
    int team = 12;
    bool confirm = true;
    bool mute = false;
    bool replay = false;
    bool proves = true;
    bool echo = true;
    bool rematch = false;
    int holdsBack = 0;
    bool pauses = false;
    int pauseFrames = 0;
    uint32_t keys = 0;
    // What was seen: the relay's game messages, its word on the seat, the bytes each way.
    int received = 0;
    int admissions = 0, challenges = 0, lineNotices = 0, fullNotices = 0, outNotices = 0, place = 0;
    // The token it shows after its datagrams (empty before the first challenge it proved).
    Bytes token;
    // It proved its address and was told nothing since that it has no place; the clock of its
    // last proof and of its last datagram; the places it lost untold.
    bool placed = false;
    uint32_t proofClock = 0, lastClock = 0;
    int silentLosses = 0;
    std::size_t bytesSent = 0, bytesReceived = 0;
    bool opponentSeen = false;
    bool haveSequence = false;
    uint32_t lastSequence = 0;
    int indexSeen = -1;
    int ownAid = 0;
    int state = 3;
    std::vector<int> states;
    std::map<int, int> enterCount;
    std::map<int, int> types;
    std::vector<int> enterArgs;
    Record records[2];
    std::string names[2];
    std::vector<int> exitInfo;
    int exitReason = -1;
    std::vector<int> loadingFlags, votesA, votesB, goals, teams, teamsConfirmed;
    Bytes lastSettings;
    int restarts = 0;
    int snapshots = 0;
    Snapshot lastSnapshot;
    // Each snapshot with the number of the open-play stretch it belongs to.
    std::vector<std::pair<int, Snapshot>> snapshotLog;
    int playerOf[2] = {255, 255};
};

} // namespace gvtest::relay
