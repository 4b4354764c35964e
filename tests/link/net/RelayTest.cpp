// The match server (gvrelay) as two players' games meet it: two scripted clients, with their own
// encoder and decoder of the datagrams and messages written here from the protocol, join a relay
// started inside a private network namespace of the test (loopback only) and walk it through the
// set-up, a short match, pauses, the rematch and the loss of a player.
#include "support/PrivateNetwork.h"

#include "link/net/GameNetwork.h"
#include "link/net/LinkMessages.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/net/RelayClient.h"
#include "link/net/RelayProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <algorithm>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using gvtest::Message;
using gvtest::RelayProcess;
using gvtest::relay::ADMIT_FULL;
using gvtest::relay::ADMIT_IN_LINE;
using gvtest::relay::ADMIT_OUT;
using gvtest::relay::ADMIT_PROVE;
using gvtest::relay::Client;
using gvtest::relay::Get16;
using gvtest::relay::Get32;
using gvtest::relay::IsAdmission;
using gvtest::relay::kPort;
using gvtest::relay::NowMs;
using gvtest::relay::Put16;
using gvtest::relay::Put32;
using gvtest::relay::Snapshot;

// Stops a test's helper thread as the test ends, however it ends.
struct StopThread {
    std::atomic<bool>& on;
    std::thread& t;
    ~StopThread()
    {
        on = false;
        if (t.joinable())
            t.join();
    }
};

// A player's game as the game itself speaks to the relay: its own multiplayer manager joins by
// the relay's address into the team agreement, with the records the team screen sets up, and
// steps once a frame. Its link answers the relay's challenges.
class RelayGame {
public:
    explicit RelayGame(const char* name)
    {
        link.SetRootNamespaceGuard(true);
        link.SetLocalName(name);
        EXPECT_EQ(link.StartClient("127.0.0.1", kPort), 1);
        for (int slot = 0; slot < 2; ++slot) {
            MPPlayerInfo* info = link.GetSlot(slot);
            info->valid = 1;
            info->team = int8_t(slot);
            info->playerNumber = 9;
            info->name[0] = '\0';
        }
    }
    void Frame() { link.UpdateMPManager(); }
    // The relay's game messages arrive.
    bool Seated() const { return link.GetRelayAdmission() == CGameNetwork::RELAY_SEATED && link.GetPrvReceiveIndex() >= 1; }
    // The relay shows the other player.
    bool Opponent() { return link.GetOwnAID() >= 1 && link.GetOwnAID() <= 2 && link.GetSlot(2 - link.GetOwnAID())->valid; }
    const char* OpponentName() { return Opponent() ? link.GetSlot(2 - link.GetOwnAID())->name : ""; }

    CMultiPlayerManager3 link;
};

// Programs that prove their addresses and send a game's first message every half second, and
// nothing a state can use.
struct Squatters {
    void Add(const char* address)
    {
        clients.push_back(std::make_unique<Client>("squatter", address));
        clients.back()->mute = true;
    }
    // Their datagrams, when they are due.
    void Step()
    {
        if (int32_t(NowMs() - next) < 0)
            return;
        next += 500;
        for (auto& q : clients)
            q->Frame();
    }
    // A while of theirs before the games come.
    void Warm(uint32_t ms)
    {
        for (const uint32_t start = NowMs(); NowMs() - start < ms;) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }

    std::vector<std::unique_ptr<Client>> clients;
    uint32_t next = NowMs();
};

class Relay : public ::testing::Test {
protected:
    gvtest::NetPair net;
    RelayProcess relay;

    void SetUp() override
    {
        GV_BUILD_NET_PAIR(net);
        net.EnterA(); // everything below runs on this namespace's loopback
    }
    void TearDown() override
    {
        relay.Stop();
        net.EnterStart();
    }
    // Steps both clients every 40 ms until the condition holds; false on time-out.
    template <typename A, typename B, typename F>
    bool Run(A& a, B& b, int timeoutMs, F done)
    {
        const uint32_t start = NowMs();
        while (int(NowMs() - start) < timeoutMs) {
            a.Frame();
            b.Frame();
            if (::testing::Test::HasFatalFailure())
                return false;
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        return false;
    }
    // The same for one client.
    template <typename A, typename F>
    bool Run(A& a, int timeoutMs, F done)
    {
        struct Nobody {
            void Frame() {}
        } nobody;
        return Run(a, nobody, timeoutMs, done);
    }
};

TEST_F(Relay, AssignsAidsByArrivalAndAnswersNobodyElse)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort)})) << relay.Log();
    Client a("Ana"), b("Bo"), third("Cy"), junk("Junk");
    // Datagrams the relay must drop: shorter than the header, a length that disagrees, oversized.
    junk.SendRaw(Bytes(12, 0));
    Bytes wrong(30, 0);
    Put32(wrong.data(), 4);
    junk.SendRaw(wrong);
    Bytes big(1100, 0);
    Put32(big.data(), 1080);
    junk.SendRaw(big);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(Run(a, 3000, [&] { return a.ownAid > 0; })) << relay.Log();
    ASSERT_TRUE(Run(a, b, 5000, [&] { return a.ownAid > 0 && b.ownAid > 0 && b.names[0] == "Ana" && a.names[1] == "Bo"; })) << relay.Log();
    EXPECT_EQ(a.ownAid, 1);
    EXPECT_EQ(b.ownAid, 2);
    for (Client* c : {&a, &b}) {
        EXPECT_EQ(c->records[0].valid, 1);
        EXPECT_EQ(c->records[0].team, 0);
        EXPECT_EQ(c->records[0].player, 9);
        EXPECT_EQ(c->records[1].team, 1);
        EXPECT_EQ(c->names[1], "Bo");
    }
    // A third game hears only that it waits for a seat, every second; the sender of broken
    // datagrams hears nothing.
    ASSERT_TRUE(Run(a, b, 5000, [&] {
        third.Frame();
        return third.lineNotices >= 2;
    })) << relay.Log();
    junk.Frame();
    EXPECT_EQ(third.received, 0);
    EXPECT_EQ(third.place, 1);
    EXPECT_EQ(third.fullNotices, 0);
    EXPECT_EQ(junk.received + junk.admissions, 0);
}

// Both players seated and each knows the other's name.
bool Met(const Client& a, const Client& b)
{
    return a.ownAid > 0 && b.ownAid > 0 && a.ownAid != b.ownAid && a.names[b.ownAid - 1] == b.m_name &&
           b.names[a.ownAid - 1] == a.m_name;
}

TEST_F(Relay, AnAddressThatHasNotProvenItselfGetsAtMostThreeTimesItsBytes)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort)})) << relay.Log();
    // One game's first message from an address the relay has never heard (that of a victim, had
    // it been forged): the idle relay sends back a challenge and nothing more.
    Client once("Once"), many("Many"), thief("Thief");
    once.proves = many.proves = false;
    once.Send(Bytes(4, 0));
    // Then a burst of every size a datagram may have, from another.
    for (int i = 0; i < 50; ++i)
        many.Send(Bytes(std::size_t(i * 20), uint8_t(i)));
    const uint32_t start = NowMs();
    while (NowMs() - start < 2500) {
        once.Read();
        many.Read();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    for (Client* c : {&once, &many}) {
        SCOPED_TRACE(c->m_name);
        EXPECT_GT(c->challenges, 0);
        EXPECT_LE(c->bytesReceived, 3 * c->bytesSent);
        EXPECT_EQ(c->received, 0) << "no state traffic before the address is proven";
        EXPECT_EQ(c->admissions, c->challenges);
    }
    EXPECT_EQ(once.challenges, 1);

    // A token works for the address it was sent to only: echoed from another port it proves
    // nothing, and that one is challenged in its turn.
    uint8_t token[8];
    {
        Client victim("Victim");
        victim.proves = false;
        victim.Send(Bytes(4, 0));
        uint8_t in[64];
        pollfd p{victim.m_fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 2000), 1);
        ASSERT_EQ(::recv(victim.m_fd, in, sizeof in, 0), 36);
        std::memcpy(token, in + 28, 8);
    }
    Bytes proof = Message(7, 16);
    Put16(proof, 2, ADMIT_PROVE);
    std::memcpy(proof.data() + 8, token, 8);
    thief.proves = false;
    for (int i = 0; i < 30; ++i) {
        thief.Send(proof);
        thief.Read();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    thief.Read();
    EXPECT_EQ(thief.received + thief.lineNotices, 0);
    EXPECT_LE(thief.bytesReceived, 3 * thief.bytesSent);
    EXPECT_EQ(relay.CountInLog("proved its address"), 0) << relay.Log();
}

TEST_F(Relay, AGameIsSeatedWithinTenSecondsWhileSixteenSquattersRepeatItsFirstMessage)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort), "--seat-speak-ms", "1500"})) << relay.Log();
    // Sixteen endpoints, each from a host of its own and each proving its address, send a game's
    // first message every half second, from before the games come.
    Squatters squatters;
    for (int i = 0; i < 16; ++i)
        squatters.Add(("127.0.0." + std::to_string(10 + i)).c_str());
    squatters.Warm(1500);
    auto squat = [&] { squatters.Step(); };
    // The games themselves, through the game's own link and team agreement.
    RelayGame ana("Ana"), bo("Bo");
    const uint32_t came = NowMs();
    ASSERT_TRUE(Run(ana, bo, 10000, [&] {
        squat();
        return ana.Seated() && bo.Seated() && ana.Opponent() && bo.Opponent();
    })) << relay.Log();
    EXPECT_LE(NowMs() - came, 10000u);
    // The names follow with the next team messages; the squatters go on meanwhile.
    Run(ana, bo, 1500, [&] {
        squat();
        return false;
    });
    EXPECT_STREQ(ana.OpponentName(), "Bo");
    EXPECT_STREQ(bo.OpponentName(), "Ana");
    for (auto& q : squatters.clients) {
        EXPECT_GT(q->lineNotices, 0) << "a proven squatter waits in the line";
        EXPECT_EQ(q->received, 0) << "and never has a seat";
    }
    EXPECT_EQ(relay.CountInLog("never spoke as a game"), 0) << relay.Log();
}

TEST_F(Relay, ASquatterInTheOtherSeatNeverStartsTheTeamsAndAGameInTheLineIsToldItWaits)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort), "--seat-speak-ms", "1500"})) << relay.Log();
    Client ana("Ana"), squatter("Squatter", "127.0.0.9");
    ASSERT_TRUE(Run(ana, 5000, [&] { return ana.ownAid == 1; })) << relay.Log();
    // It proves its address and sends as often as a game, a confirmed choice of team; but it
    // never reads what the relay sends it, so it never echoes the relay's clock.
    squatter.replay = true;
    squatter.echo = false;
    ASSERT_TRUE(Run(ana, squatter, 5000, [&] { return squatter.received > 0; })) << relay.Log();
    // A game comes while the squatter holds the seat: it waits in the line and is told so, which
    // keeps its patience with the server.
    RelayGame bo("Bo");
    bool told = false;
    uint32_t longestSilence = 0;
    uint32_t heard = bo.link.GetRelayHeardAt();
    ASSERT_TRUE(Run(ana, squatter, 10000, [&] {
        bo.Frame();
        told = told || bo.link.GetRelayAdmission() == CGameNetwork::RELAY_IN_LINE;
        longestSilence = std::max(longestSilence, bo.link.Now() - heard);
        heard = bo.link.GetRelayHeardAt();
        return bo.Seated() && bo.Opponent() && ana.names[1] == "Bo";
    })) << relay.Log();
    EXPECT_TRUE(told);
    EXPECT_LT(longestSilence, 2000u) << "the line's notices come every second";
    EXPECT_EQ(relay.CountInLog("never spoke as a game: its seat is freed"), 1) << relay.Log();
    // Ana never saw the squatter as her opponent, and the teams were never agreed with it.
    EXPECT_EQ(ana.states, std::vector<int>{}) << relay.Log();
    EXPECT_EQ(relay.CountInLog("state 4"), 0) << relay.Log();
    const int heardBySquatter = squatter.received + squatter.admissions;
    Run(ana, squatter, 400, [&] {
        bo.Frame();
        return false;
    });
    EXPECT_EQ(squatter.received + squatter.admissions, heardBySquatter) << "a freed squatter is not answered";
}

TEST_F(Relay, ASeatWhoseGameSendsNothingUsableGoesToTheNextPlayerAndASlowPlayerKeepsHis)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort), "--seat-idle-ms", "3000"})) << relay.Log();
    // Ana takes her time over the teams (she does not confirm yet); Bo confirms his.
    // Bo comes from a host of his own: his is barred once his seat is freed.
    Client a("Ana"), b("Bo", "127.0.0.8");
    a.confirm = false;
    ASSERT_TRUE(Run(a, b, 10000, [&] { return Met(a, b) && a.records[0].valid && b.framesInState > 2 * Client::kConfirmFrames; }))
        << relay.Log();
    // Bo's game stays but sends nothing the team agreement can use: his seat goes to the next
    // player, while Ana, as slow as ever, keeps hers and hears of nobody leaving.
    const int anaAid = a.ownAid, boAid = b.ownAid;
    b.mute = true;
    ASSERT_TRUE(Run(a, b, 10000, [&] { return relay.CountInLog("sent nothing the match could use: its seat is freed") == 1; }))
        << relay.Log();
    // What Bo confirmed went with him: Ana confirms now, and the teams wait for a second player.
    a.confirm = true;
    Run(a, b, 1000, [&] { return a.state != 3; });
    EXPECT_EQ(a.state, 3) << relay.Log();
    Client c("Cy");
    c.confirm = false;
    ASSERT_TRUE(Run(a, c, 10000, [&] {
        b.Frame();
        return c.ownAid == boAid && a.names[boAid - 1] == "Cy";
    })) << relay.Log();
    Run(a, c, 500, [] { return false; });
    EXPECT_EQ(a.ownAid, anaAid);
    EXPECT_EQ(a.state, 3) << "the teams wait for Cy's choice";
    EXPECT_EQ(c.state, 3);
    EXPECT_TRUE(a.exitInfo.empty());
    EXPECT_EQ(relay.CountInLog("lost"), 0) << relay.Log();
}

TEST_F(Relay, AFloodOfNewEndpointsCannotKeepPlayersOut)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort), "--seat-speak-ms", "1500"})) << relay.Log();
    // Every datagram of the flood comes from an endpoint of its own, on hosts of their own, which
    // sends nothing more: some two thousand a second, far more than the players send, from before
    // they come.
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        for (unsigned n = 0; flooding; ++n) {
            for (unsigned i = 0; i < 4; ++i)
                Client("flood", ("127.0.2." + std::to_string(1 + (4 * n + i) % 250)).c_str()).Send(Bytes(4, 0));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Client a("Ana"), b("Bo");
    const bool met = Run(a, b, 10000, [&] { return Met(a, b); });
    flooding = false;
    flood.join();
    EXPECT_TRUE(met) << relay.Log().substr(0, 4000);
    EXPECT_EQ(relay.CountInLog("seat 1 goes to"), 1) << relay.Log().substr(0, 4000);
    EXPECT_EQ(relay.CountInLog("seat 2 goes to"), 1) << relay.Log().substr(0, 4000);
}

TEST_F(Relay, PlaysAWholeMatchWithPausesAndARematchThenReportsALostPlayer)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort), "--matches", "1", "--seed", "7", "--short-periods", "6"}))
        << relay.Log();
    Client a("Ana"), b("Bo");
    a.team = 3;
    b.team = 5;
    // Four sockets send random datagrams throughout, half of them with a header whose length
    // agrees: the players play on, and the noise gets no more than three times its bytes back,
    // and never a game message.
    std::atomic<bool> noisy{true};
    std::vector<std::unique_ptr<Client>> noise;
    for (int i = 0; i < 4; ++i) {
        noise.push_back(std::make_unique<Client>("noise", ("127.0.0." + std::to_string(40 + i)).c_str()));
        noise.back()->proves = false;
    }
    std::thread noiseThread([&] {
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return seed;
        };
        while (noisy) {
            for (auto& n : noise) {
                Bytes d(next() % 1100);
                for (uint8_t& byte : d)
                    byte = uint8_t(next());
                if (d.size() >= 20 && next() % 2)
                    Put32(d.data(), uint32_t(d.size() - 20));
                n->SendRaw(d);
                n->Read();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    StopThread stopNoise{noisy, noiseThread};
    // The set-up, state by state, to the walk-on.
    ASSERT_TRUE(Run(a, b, 20000, [&] { return a.state == 8 && b.state == 8; })) << relay.Log();
    for (Client* c : {&a, &b}) {
        EXPECT_EQ(c->states, (std::vector<int>{4, 5, 6, 7, 8})) << c->m_name;
        for (int s : {4, 5, 6, 7})
            EXPECT_EQ(c->enterCount[s], 6) << c->m_name << " state " << s;
        EXPECT_EQ(c->loadingFlags, (std::vector<int>{1, 1}));
    }
    // The settings of each device reach the other.
    ASSERT_EQ(b.lastSettings.size(), 58u);
    EXPECT_EQ(Get16(b.lastSettings.data() + 48), 1u) << "the authority's confirmation";
    EXPECT_NE(relay.Log().find("match built: team 3 v team 5, length 0"), std::string::npos) << relay.Log();

    // Open play: snapshots with a rising clock. A relay that catches up after a late wake-up sends
    // two updates within one millisecond, so neighbours may share their time; it never goes back.
    ASSERT_TRUE(Run(a, b, 60000, [&] { return a.state == 16 && a.snapshots > 50; })) << relay.Log();
    for (std::size_t i = 1; i < a.snapshotLog.size(); ++i) {
        const auto& [stretch, now] = a.snapshotLog[i];
        const auto& [previousStretch, before] = a.snapshotLog[i - 1];
        if (stretch != previousStretch)
            continue;
        EXPECT_GE(now.elapsed, before.elapsed);
        EXPECT_GE(now.clock, before.clock);
    }
    ASSERT_GE(a.snapshotLog.size(), 2u);
    EXPECT_GT(a.snapshotLog.back().second.elapsed, a.snapshotLog.front().second.elapsed);

    // A pause from either player stops both, with that player as the pauser; his resume goes on.
    for (Client* c : {&a, &b}) {
        ASSERT_TRUE(Run(a, b, 30000, [&] { return a.state == 16 && b.state == 16; })) << relay.Log();
        c->SendPause(1);
        ASSERT_TRUE(Run(a, b, 3000, [&] { return a.state == 6 && b.state == 6; })) << c->m_name;
        EXPECT_EQ(a.enterArgs, (std::vector<int>{1, c->ownAid, 0}));
        EXPECT_EQ(b.enterArgs, (std::vector<int>{1, c->ownAid, 0}));
        const int frozen = a.snapshots;
        Run(a, b, 400, [] { return false; });
        EXPECT_EQ(a.snapshots, frozen) << "no snapshots while paused";
        c->SendPause(0);
        ASSERT_TRUE(Run(a, b, 3000, [&] { return a.state == 16 && b.state == 16; })) << c->m_name;
    }

    // Through half time and full time to the result; then both ask for a rematch.
    ASSERT_TRUE(Run(a, b, 120000, [&] {
        return a.state == 14 && a.votesA.size() == 2 && relay.Log().find("full time") != std::string::npos;
    })) << relay.Log();
    EXPECT_GE(a.enterCount[13], 12) << "two period ends";
    EXPECT_EQ(a.goals, b.goals);
    a.rematch = b.rematch = true;
    ASSERT_TRUE(Run(a, b, 5000, [&] { return a.state == 3 && b.state == 3; })) << relay.Log();
    EXPECT_EQ(a.restarts, 1);
    EXPECT_EQ(b.restarts, 1);
    noisy = false;
    noiseThread.join();
    for (auto& n : noise) {
        n->Read();
        EXPECT_GT(n->bytesSent, 0u);
        EXPECT_LE(n->bytesReceived, 3 * n->bytesSent);
        EXPECT_EQ(n->received, 0);
    }

    // Bo's game goes silent: Ana hears that he left; the session ends and the relay stops.
    const uint32_t silent = NowMs();
    const auto aliveA = [&] {
        a.Frame();
        return !a.exitInfo.empty();
    };
    while (!aliveA() && NowMs() - silent < 9000)
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    ASSERT_EQ(a.exitInfo, (std::vector<int>{1, 0})) << relay.Log();
    EXPECT_EQ(a.exitReason, 0) << "a silent player is lost, not gone on purpose";
    EXPECT_GE(NowMs() - silent, 4500u);
    EXPECT_EQ(relay.Wait(15000), 0) << relay.Log();
}

// A player leaves the match on purpose (his game says so as it ends its session): the relay frees
// his seat at once and tells the other player that he left, not that he was lost; once the other
// has gone too, the session is over at once and two new players can meet. A game speaks for its
// own seat alone.
TEST_F(Relay, APlayerWhoLeavesIsToldToTheOtherAndTheSeatsAreFreeAtOnce)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort)})) << relay.Log();
    // The relay handles a departure alike in every state: here while the two choose their teams.
    Client a("Ana"), b("Bo");
    a.confirm = b.confirm = false;
    ASSERT_TRUE(Run(a, b, 10000, [&] { return Met(a, b); })) << relay.Log();
    // Bo claims that Ana's seat has gone: not his to say.
    b.SendExit(a.ownAid - 1);
    Run(a, b, 400, [] { return false; });
    EXPECT_TRUE(a.exitInfo.empty()) << relay.Log();
    EXPECT_EQ(relay.CountInLog("left the match"), 0) << relay.Log();

    // Ana quits: she says so once and her game goes.
    a.SendExit(a.ownAid - 1, 1);
    const uint32_t quit = NowMs();
    while (b.exitInfo.empty() && NowMs() - quit < 3000) {
        b.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::vector<int> expected = {1, 1};
    expected[std::size_t(a.ownAid - 1)] = 0;
    ASSERT_EQ(b.exitInfo, expected) << relay.Log();
    EXPECT_EQ(b.exitReason, 1) << "she left; she was not lost";
    EXPECT_LT(NowMs() - quit, 1000u) << "told at once, not after her silence";
    EXPECT_TRUE(relay.WaitForLog("player " + std::to_string(a.ownAid) + " left the match: its seat is freed", 1000))
        << relay.Log();
    // Bo leaves too (his error notice ends his session): both seats are free at once.
    const int sessions = relay.CountInLog("waiting for players");
    b.SendExit(b.ownAid - 1, 0);
    const uint32_t gone = NowMs();
    EXPECT_TRUE(relay.WaitForLog("both players have gone", 3000)) << relay.Log();
    EXPECT_TRUE(relay.WaitForLog("waiting for players", 3000, sessions + 1)) << relay.Log();
    EXPECT_LT(NowMs() - gone, 5000u) << "not after the ten seconds a session winds down";
    EXPECT_EQ(relay.CountInLog("is silent: lost"), 0) << relay.Log();
    Client c("Cy"), d("Di");
    EXPECT_TRUE(Run(c, d, 5000, [&] { return Met(c, d); })) << relay.Log();
}

// A game that speaks as a game and never confirms a step that waits for it (its team, or its kit
// as the second player, or its team while it pauses and resumes the session over and over) is
// freed once the step's time limit is over (the pauses standing still its clock only so long):
// the other player is told why, its host gets no place again from any port, and the next players
// meet each other.
TEST_F(Relay, AGameThatNeverConfirmsIsFreedAndItsHostGetsNoPlaceFromAnyPort)
{
    constexpr uint32_t kLimitMs = 1000;
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort), "--step-limit-ms", std::to_string(kLimitMs)}))
        << relay.Log();
    struct Case {
        const char* what;
        int stuck;
        const char* host;
        bool pauses;
    };
    for (const Case& c : {Case{"the team", 3, "127.0.0.9", false}, Case{"the kit", 5, "127.0.0.10", false},
                          Case{"the team, pausing", 3, "127.0.0.11", true}}) {
        SCOPED_TRACE(c.what);
        // Ana comes first and decides the settings; the other proves its address, echoes the
        // server's clock and sends its state's message every frame, confirming all but one step.
        Client ana("Ana"), squatter("Squatter", c.host);
        squatter.holdsBack = c.stuck;
        squatter.pauses = c.pauses;
        ASSERT_TRUE(Run(ana, 5000, [&] { return ana.ownAid == 1; })) << relay.Log();
        ASSERT_TRUE(Run(ana, squatter, 10000,
                        [&] { return Met(ana, squatter) && ana.state == c.stuck && squatter.state == c.stuck; }))
            << relay.Log();
        ASSERT_TRUE(ana.opponentSeen) << "a game that speaks as one is shown as the opponent";
        const std::string freed = "did not confirm in state " + std::to_string(c.stuck);
        const int freedBefore = relay.CountInLog(freed);
        const uint32_t reached = NowMs();
        ASSERT_TRUE(Run(ana, squatter, 3 * int(kLimitMs) + 3000, [&] { return !ana.exitInfo.empty(); })) << relay.Log();
        EXPECT_LE(NowMs() - reached, (c.pauses ? 3 : 1) * kLimitMs + 1000);
        EXPECT_EQ(ana.exitInfo, (std::vector<int>{1, 0}));
        EXPECT_EQ(ana.exitReason, MPM3_EXIT_UNCONFIRMED) << "she hears why";
        EXPECT_EQ(relay.CountInLog(freed), freedBefore + 1) << relay.Log();
        // Ana's game ends its session: the seats are free at once.
        const int sessions = relay.CountInLog("waiting for players");
        ana.SendExit(ana.ownAid - 1, 0);
        ASSERT_TRUE(relay.WaitForLog("waiting for players", 3000, sessions + 1)) << relay.Log();
        // The squatter's host from another port is not even challenged; the next two players meet
        // each other while it goes on from both ports.
        Client again("Again", c.host), cy("Cy"), di("Di");
        const int heard = squatter.received;
        ASSERT_TRUE(Run(cy, di, 10000, [&] {
            squatter.Frame();
            again.Frame();
            return Met(cy, di);
        })) << relay.Log();
        EXPECT_EQ(again.admissions + again.received, 0);
        EXPECT_EQ(squatter.received, heard);
        cy.SendExit(cy.ownAid - 1, 1);
        di.SendExit(di.ownAid - 1, 0);
        ASSERT_TRUE(relay.WaitForLog("waiting for players", 3000, sessions + 2)) << relay.Log();
    }
}

// Anyone can write a seated player's address and port as the source of a datagram, but not the
// token his game shows after each: what comes without it does nothing, however it says it.
TEST_F(Relay, ForgedExitInputAndSetUpMessagesFromASeatedGamesEndpointChangeNothing)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort)})) << relay.Log();
    Client ana("Ana"), bo("Bo");
    bo.confirm = false;
    // Ana has confirmed her team; the teams wait for Bo's.
    ASSERT_TRUE(Run(ana, bo, 10000, [&] {
        return Met(ana, bo) && ana.teamsConfirmed.size() == 2 && ana.teamsConfirmed[std::size_t(ana.ownAid - 1)];
    })) << relay.Log();
    const std::size_t boSlot = std::size_t(bo.ownAid - 1);
    // In Bo's name: his choice of another team, confirmed (the teams would be agreed), a pause
    // (the session would stop), and that he left.
    Bytes team = Message(10, 44);
    Put16(team, 2, 7);
    Put16(team, 4, 1);
    Put16(team, 6, 25);
    Bytes pause = Message(6, 4);
    Put16(pause, 2, 1);
    Bytes exit = Message(3, 8);
    Put16(exit, 2 + 2 * (1 - boSlot), 1);
    Put16(exit, 6, MPM3_EXIT_LEFT);
    Bytes wrong = bo.token;
    wrong[3] ^= 0x40;
    for (const Bytes& trailer : {Bytes{}, wrong, Bytes(8, 0)})
        for (const Bytes* m : {&team, &pause, &exit})
            for (int i = 0; i < 3; ++i)
                bo.Send(*m, trailer);
    Run(ana, bo, 600, [] { return false; });
    EXPECT_EQ(ana.state, 3) << relay.Log();
    EXPECT_EQ(ana.teams[boSlot], bo.team);
    EXPECT_EQ(ana.teamsConfirmed[boSlot], 0);
    EXPECT_TRUE(ana.exitInfo.empty());
    EXPECT_EQ(relay.CountInLog("left the match"), 0) << relay.Log();
    EXPECT_EQ(relay.CountInLog("came without their proof"), 1) << relay.Log();
    // What Bo's own game says, with its token, does what it says.
    bo.team = 7;
    bo.confirm = true;
    ASSERT_TRUE(Run(ana, bo, 5000, [&] { return ana.state == 4; })) << relay.Log();
    bo.SendExit(bo.ownAid - 1);
    ASSERT_TRUE(Run(ana, 3000, [&] { return !ana.exitInfo.empty(); })) << relay.Log();
    EXPECT_EQ(ana.exitReason, MPM3_EXIT_LEFT);
}

// Two hundred hosts keep the line full: each proves its address and sends a game's first message
// ten times a second, and those without a place prove theirs again and again. A game that comes
// then is told that there is no room, or keeps the place it has; it never loses it untold.
TEST_F(Relay, AGameArrivingAtALineKeptFullByTwoHundredHostsNeverLosesItsPlaceUntold)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort)})) << relay.Log();
    Client ana("Ana"), bo("Bo");
    ana.confirm = bo.confirm = false;
    ASSERT_TRUE(Run(ana, bo, 10000, [&] { return Met(ana, bo); })) << relay.Log();
    // The crowd in a thread of its own, each host at its own moment of the tenth of a second.
    std::vector<std::unique_ptr<Client>> crowd;
    for (int i = 1; i <= 200; ++i) {
        crowd.push_back(std::make_unique<Client>("crowd", ("127.0.1." + std::to_string(i)).c_str()));
        crowd.back()->mute = true;
    }
    std::atomic<bool> crowding{true};
    std::thread crowdThread([&] {
        for (std::size_t next = 0; crowding; next = (next + 10) % crowd.size()) {
            for (std::size_t i = next; i < next + 10; ++i)
                crowd[i]->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    StopThread stop{crowding, crowdThread};
    Run(ana, bo, 1500, [] { return false; });
    Client cy("Cy", "127.0.0.3");
    Run(ana, bo, 3000, [&] {
        cy.Frame();
        return false;
    });
    crowding = false;
    crowdThread.join();
    EXPECT_GT(cy.challenges, 0);
    EXPECT_EQ(cy.silentLosses, 0) << "it was answered as a stranger after its proof without a word";
    EXPECT_GT(cy.fullNotices + cy.lineNotices, 0) << "it heard where it stands";
    EXPECT_EQ(cy.outNotices, 0) << "a game at game pace keeps its place";
    int told = 0;
    for (auto& c : crowd)
        told += c->fullNotices + c->outNotices;
    EXPECT_GT(told, 0) << relay.Log().substr(0, 3000);
}

// Four programs on a game's own address, each proving it and sending a game's first message twice
// a second, do not keep that game from a free seat.
TEST_F(Relay, FourPlacesOnOneAddressDoNotKeepASpeakingGameFromAFreeSeat)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort)})) << relay.Log();
    Squatters four;
    for (int i = 0; i < 4; ++i)
        four.Add("127.0.0.1");
    four.Warm(1500);
    auto squat = [&] { four.Step(); };
    RelayGame ana("Ana");
    bool toldFull = false;
    const uint32_t came = NowMs();
    ASSERT_TRUE(Run(ana, 5000, [&] {
        squat();
        toldFull = toldFull || ana.link.GetRelayAdmission() == CGameNetwork::RELAY_FULL;
        return ana.Seated();
    })) << relay.Log();
    EXPECT_FALSE(toldFull);
    EXPECT_LT(NowMs() - came, 2000u);
    int told = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto& q : four.clients) {
        q->Read();
        EXPECT_EQ(q->received, 0) << "none of them has a seat";
        told += q->outNotices;
    }
    EXPECT_GT(told, 0) << "the one whose place the game took is told";
}

// One host sends unproven messages, forty thousand a second (forty times what the server challenges
// in all): each game of another host is still seated within a second of its first datagram and what
// seating takes anyway.
TEST_F(Relay, OneHostFloodingUnprovenMessagesDelaysAGamesProofByASecondAtMost)
{
    ASSERT_TRUE(relay.Start({"--port", std::to_string(kPort)})) << relay.Log();
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        Client flooder("flood", "127.0.0.66");
        flooder.proves = false;
        for (auto next = std::chrono::steady_clock::now(); flooding; next += std::chrono::milliseconds(2)) {
            for (int i = 0; i < 80; ++i)
                flooder.Send(Bytes(4, 0));
            flooder.Read();
            std::this_thread::sleep_until(next);
        }
    });
    StopThread stop{flooding, flood};
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int game = 0; game < 5; ++game) {
        SCOPED_TRACE(game);
        const int sessions = relay.CountInLog("waiting for players");
        {
            RelayGame ana("Ana");
            const uint32_t came = NowMs();
            ASSERT_TRUE(Run(ana, 5000, [&] { return ana.Seated(); })) << relay.Log().substr(0, 3000);
            EXPECT_LT(NowMs() - came, 1500u);
        }
        // Its game leaves, and the seat is free for the next.
        ASSERT_TRUE(relay.WaitForLog("waiting for players", 3000, sessions + 1)) << relay.Log().substr(0, 3000);
    }
}

} // namespace
