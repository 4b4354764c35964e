// The local-network link against a scripted peer that speaks the protocol with its own encoder and
// decoder, in two private network namespaces joined by a veth pair.
#include "support/PrivateNetwork.h"

#include "link/net/GameNetwork.h"
#include "link/net/MultiPlayerManager3.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// ---- the scripted peer's own encoding --------------------------------------------------------

void Le32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

std::vector<uint8_t> Announcement(const std::string& name, int port, int count, int started, bool terminate = true)
{
    std::vector<uint8_t> out = {0x60, 0x02, 0x80, 0x00};
    Le32(out, uint32_t(port));
    std::vector<uint8_t> field(32, 'N');
    if (terminate) {
        std::fill(field.begin(), field.end(), 0);
        std::memcpy(field.data(), name.data(), std::min<std::size_t>(name.size(), 31));
    }
    out.insert(out.end(), field.begin(), field.end());
    out.insert(out.end(), 64, 0);
    Le32(out, uint32_t(count));
    Le32(out, uint32_t(started));
    return out;
}

std::vector<uint8_t> Datagram(const std::string& message, uint32_t sequence, uint32_t parentTime, uint32_t childTime,
                              int lengthDelta = 0)
{
    std::vector<uint8_t> out;
    Le32(out, uint32_t(int(message.size()) + lengthDelta));
    Le32(out, sequence);
    Le32(out, parentTime);
    Le32(out, childTime);
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

uint32_t g_now = 1000;
uint32_t TestClock() { return g_now; }

// A link that records what it reports.
class WatchedLink : public CGameNetwork {
public:
    struct Received {
        int aid;
        std::string data;
    };
    std::vector<Received> received;
    std::vector<int> disconnected;
    std::vector<std::string> children;
    std::vector<int> finished;
    int enumBegins = 0;

    void OnDataReceived(int aid, void* data, int length) override
    {
        received.push_back({aid, std::string(static_cast<char*>(data), std::size_t(length))});
    }
    void OnDisconnected(int aid) override { disconnected.push_back(aid); }
    void OnChildConnected(int aid, const char* name) override { children.push_back(std::to_string(aid) + ":" + name); }
    void OnConnectFinished(bool ok) override { finished.push_back(ok ? 1 : 0); }
    void OnHostsInfoEnumBegin(int) override { ++enumBegins; }
};

class LinkTest : public ::testing::Test {
protected:
    gvtest::NetPair net;
    WatchedLink* link = nullptr;
    std::vector<int> fds;

    uint64_t rootNamespace = 0;

    void SetUp() override
    {
        GV_BUILD_NET_PAIR(net);
        net.EnterStart();
        rootNamespace = CGameNetwork::GetNetworkNamespaceId();
        net.EnterA();
        g_now = 1000;
        link = Made(new WatchedLink);
    }
    void TearDown() override
    {
        delete link;
        for (int fd : fds)
            ::close(fd);
    }
    // A link as the tests run it: the test's clock, and discovery kept out of the machine's own
    // network (which is where the test process started).
    template <typename L>
    L* Made(L* made)
    {
        made->SetRootNamespaceGuard(true);
        made->SetRootNetworkNamespace(rootNamespace);
        made->SetClock(TestClock);
        return made;
    }
    int Keep(int fd)
    {
        fds.push_back(fd);
        return fd;
    }
    // Runs the link's frame step until done() or about two seconds have passed.
    template <typename F>
    bool Frames(F done, bool discover = false)
    {
        for (int i = 0; i < 200; ++i) {
            link->Update();
            if (discover)
                link->UpdateDiscover();
            if (done())
                return true;
            ::usleep(10000);
        }
        return false;
    }
    // The scripted child: connects to the room in A and returns the TCP socket.
    int ChildConnect(int port)
    {
        net.EnterB();
        const int fd = Keep(::socket(AF_INET, SOCK_STREAM, 0));
        net.EnterA();
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, gvtest::NetPair::kAddressA, &to.sin_addr);
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        return fd;
    }
    // The room has taken the scripted child on this connection by its name and handed it AID 1.
    void ExpectJoined(int tcp, const std::string& name)
    {
        ASSERT_TRUE(Frames([&] { return !link->children.empty(); }));
        EXPECT_EQ(link->children, std::vector<std::string>{"1:" + name});
        uint8_t aid[4];
        pollfd p{tcp, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 1000), 1);
        ASSERT_EQ(::recv(tcp, aid, 4, 0), 4);
        EXPECT_EQ(Le32(aid), 1u);
        EXPECT_EQ(link->GetRoomPlayerCount(), 2);
    }
    // A room on A with a scripted child in B that has finished the handshake; the child's UDP
    // socket for game data.
    int JoinScriptedChild(const std::string& name = "pitchside")
    {
        if (link->StartParent() != 0)
            return -1;
        const int tcp = ChildConnect(link->GetListenPort());
        char field[32] = {};
        std::memcpy(field, name.data(), name.size());
        ::send(tcp, field, 32, 0);
        if (!Frames([&] { return !link->children.empty(); }))
            return -1;
        uint8_t aid[4] = {};
        pollfd p{tcp, POLLIN, 0};
        ::poll(&p, 1, 1000);
        if (::recv(tcp, aid, 4, 0) != 4 || Le32(aid) != 1)
            return -1;
        net.EnterB();
        const int udp = Keep(gvtest::UdpSocket(CGameNetwork::kChildGamePort));
        net.EnterA();
        return udp;
    }
};

} // namespace

// ---- discovery ---------------------------------------------------------------------------------

TEST_F(LinkTest, ASearcherBroadcastsTheMagicAndListsTheRoomThatAnswers)
{
    net.EnterB();
    const int room = Keep(gvtest::UdpSocket(CGameNetwork::kDiscoveryPort));
    net.EnterA();
    ASSERT_EQ(link->StartDiscover(), 1);
    uint8_t call[1024];
    std::string from;
    int fromPort = 0;
    link->UpdateDiscover();
    const int got = gvtest::ReceiveFrom(room, call, sizeof call, 2000, &from, &fromPort);
    ASSERT_EQ(got, 4) << "the searcher's call is the four magic bytes";
    EXPECT_EQ(std::memcmp(call, "\x60\x02\x80\x00", 4), 0);
    EXPECT_EQ(from, gvtest::NetPair::kAddressA);

    // The scripted room answers; a second record with a name that fills its field is cut, and
    // a reply of the wrong size is ignored.
    const auto record = Announcement("touchline", 7889, 1, 0);
    const auto longName = Announcement("", 7890, 2, 1, false);
    const std::vector<uint8_t> shortReply(record.begin(), record.begin() + 100);
    gvtest::SendTo(room, shortReply.data(), int(shortReply.size()), from.c_str(), fromPort);
    gvtest::SendTo(room, record.data(), int(record.size()), from.c_str(), fromPort);
    ASSERT_TRUE(Frames([&] { return link->GetHostCount() == 1; }, true));
    const _Network_Discover_ParentInfo* info = link->GetHostInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, "touchline");
    EXPECT_EQ(info->port, 7889);
    EXPECT_STREQ(info->address, gvtest::NetPair::kAddressB) << "the address comes from the datagram's source";
    EXPECT_EQ(info->playerCount, 1);

    // The same name again refreshes its entry; a 32-character name arrives cut to 31.
    gvtest::SendTo(room, record.data(), int(record.size()), from.c_str(), fromPort);
    gvtest::SendTo(room, longName.data(), int(longName.size()), from.c_str(), fromPort);
    ASSERT_TRUE(Frames([&] { return link->GetHostCount() == 2; }, true));
    EXPECT_EQ(link->GetSameParentIndex("touchline"), 0);
    const _Network_Discover_ParentInfo* other = link->GetHostInfo(1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(std::strlen(other->name), 31u);
    EXPECT_EQ(other->started, 1);
}

TEST_F(LinkTest, ARoomThatStopsAnsweringLeavesTheListAfterSixtySteps)
{
    net.EnterB();
    const int room = Keep(gvtest::UdpSocket(CGameNetwork::kDiscoveryPort));
    net.EnterA();
    ASSERT_EQ(link->StartDiscover(), 1);
    link->UpdateDiscover();
    uint8_t call[16];
    std::string from;
    int fromPort = 0;
    ASSERT_EQ(gvtest::ReceiveFrom(room, call, sizeof call, 2000, &from, &fromPort), 4);
    const auto record = Announcement("corner", 7890, 1, 0);
    gvtest::SendTo(room, record.data(), int(record.size()), from.c_str(), fromPort);
    ASSERT_TRUE(Frames([&] { return link->GetHostCount() == 1; }, true));
    for (int step = 0; step < 59; ++step)
        link->UpdateDiscover();
    EXPECT_EQ(link->GetHostCount(), 1);
    for (int step = 0; step < 2; ++step)
        link->UpdateDiscover();
    EXPECT_EQ(link->GetHostCount(), 0);
}

TEST_F(LinkTest, AnOpenRoomAnswersEverySearcherWithItsAnnouncement)
{
    ASSERT_EQ(link->StartParent(), 0u);
    EXPECT_EQ(link->GetListenPort(), CGameNetwork::kFirstRoomPort);
    net.EnterB();
    const int searcher = Keep(gvtest::UdpSocket(CGameNetwork::kDiscoveryPort, true));
    net.EnterA();
    // Anything that begins with the magic is answered, whatever its length.
    const uint8_t call[6] = {0x60, 0x02, 0x80, 0x00, 9, 9};
    gvtest::SendTo(searcher, call, 6, "255.255.255.255", CGameNetwork::kDiscoveryPort);
    link->UpdateDiscover();
    uint8_t reply[1024];
    int got = -1;
    for (int i = 0; i < 100 && got < 0; ++i) {
        link->UpdateDiscover();
        got = gvtest::ReceiveFrom(searcher, reply, sizeof reply, 20);
        if (got == 6)
            got = -1; // its own broadcast
    }
    ASSERT_EQ(got, 112);
    EXPECT_EQ(std::memcmp(reply, "\x60\x02\x80\x00", 4), 0);
    EXPECT_EQ(Le32(reply + 4), uint32_t(CGameNetwork::kFirstRoomPort));
    EXPECT_STREQ(reinterpret_cast<char*>(reply + 8), link->GetDeviceName());
    EXPECT_EQ(Le32(reply + 104), 1u) << "room player count";
    EXPECT_EQ(Le32(reply + 108), 0u) << "not started";
}

TEST_F(LinkTest, WhenTheFirstRoomPortIsTakenTheNextOneDownIsUsed)
{
    const int taken = Keep(gvtest::TcpListen(CGameNetwork::kFirstRoomPort));
    ASSERT_GE(taken, 0);
    ASSERT_EQ(link->StartParent(), 0u);
    EXPECT_EQ(link->GetListenPort(), CGameNetwork::kFirstRoomPort - 1);
}

TEST_F(LinkTest, DiscoveryRunsOnlyOutsideTheMachinesOwnNetwork)
{
    EXPECT_FALSE(link->IsRootNetworkNamespace());
    EXPECT_EQ(link->StartDiscover(), 1);
    // Back in the namespace the test started in, the guard refuses before any socket is made.
    net.EnterStart();
    WatchedLink* own = Made(new WatchedLink);
    EXPECT_TRUE(own->IsRootNetworkNamespace());
    EXPECT_EQ(own->StartDiscover(), 0);
    EXPECT_FALSE(own->IsDiscovering());
    EXPECT_NE(own->StartParent(), 0u) << "a room needs discovery";
    delete own;
    net.EnterA();
    // Told nothing, a link takes the namespace it was made in for the machine's own.
    WatchedLink* untold = new WatchedLink;
    untold->SetRootNamespaceGuard(true);
    EXPECT_TRUE(untold->IsRootNetworkNamespace());
    EXPECT_EQ(untold->StartDiscover(), 0);
    delete untold;
}

// ---- the handshake -----------------------------------------------------------------------------

TEST_F(LinkTest, TheRoomTakesAChildsNameInPiecesWithoutWaitingAndHandsOutAidOne)
{
    ASSERT_EQ(link->StartParent(), 0u);
    const int tcp = ChildConnect(link->GetListenPort());
    // The first half of the name: the room's steps go on without blocking.
    char field[32] = "midfield";
    ::send(tcp, field, 10, 0);
    for (int i = 0; i < 20; ++i) {
        link->Update();
        ::usleep(5000);
    }
    EXPECT_TRUE(link->children.empty());
    EXPECT_TRUE(link->IsHandshaking());
    ::send(tcp, field + 10, 22, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectJoined(tcp, "midfield"));

    // A second child is closed at once.
    const int second = ChildConnect(link->GetListenPort());
    Frames([&] { return false; });
    char byte;
    pollfd q{second, POLLIN, 0};
    ASSERT_EQ(::poll(&q, 1, 1000), 1);
    EXPECT_LE(::recv(second, &byte, 1, 0), 0) << "closed";
}

TEST_F(LinkTest, AChildThatNeverNamesItselfIsDroppedAfterTheTimeOut)
{
    ASSERT_EQ(link->StartParent(), 0u);
    ChildConnect(link->GetListenPort());
    ASSERT_TRUE(Frames([&] { return link->IsHandshaking(); }));
    g_now += CGameNetwork::kNameMs;
    link->Update();
    EXPECT_TRUE(link->IsHandshaking()) << "exactly the time to speak is not yet beyond it";
    g_now += 1;
    link->Update();
    EXPECT_FALSE(link->IsHandshaking());
    EXPECT_EQ(link->GetEmptyChildInfo(), 0) << "the slot is free for the next child";
    EXPECT_TRUE(link->children.empty());
}

TEST_F(LinkTest, SilentConnectionsHoldNothingAndTheFirstJoinerToNameItselfIsTaken)
{
    ASSERT_EQ(link->StartParent(), 0u);
    // More silent connections than the room keeps joiners, each still within its time to speak.
    std::vector<int> silent;
    for (int i = 0; i < CGameNetwork::kJoiners + 2; ++i)
        silent.push_back(ChildConnect(link->GetListenPort()));
    ASSERT_TRUE(Frames([&] { return link->IsHandshaking(); }));
    for (int i = 0; i < 5; ++i)
        link->Update();
    EXPECT_EQ(link->GetRoomPlayerCount(), 1) << "a silent connection does not fill the room";
    EXPECT_EQ(link->GetEmptyChildInfo(), 0);
    // Each has had its fair time to speak: a new joiner takes the place of the first.
    g_now += CGameNetwork::kNameFairMs;

    // A real player connects after them and names itself: it is the room's child at once.
    const int tcp = ChildConnect(link->GetListenPort());
    char field[32] = "striker";
    ::send(tcp, field, 32, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectJoined(tcp, "striker"));
    EXPECT_FALSE(link->IsHandshaking());
    // Every silent connection is closed; one that speaks now is too late.
    for (int fd : silent) {
        ::send(fd, field, 32, MSG_NOSIGNAL);
        char byte;
        pollfd q{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&q, 1, 1000), 1);
        EXPECT_LE(::recv(fd, &byte, 1, 0), 0) << "closed";
    }
    for (int i = 0; i < 10; ++i)
        link->Update();
    EXPECT_EQ(link->children.size(), 1u);
}

TEST_F(LinkTest, ABurstOfSilentConnectionsNeverPushesOutAJoinerThatHasSpoken)
{
    // A joiner says all of its name, or a part of it (the rest after the burst), before more
    // silent connections than the room keeps come at once, all waiting before the room's next step.
    struct Case {
        const char* what;
        int before;
    } cases[] = {{"whole name", 32}, {"part of the name", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete link;
        link = Made(new WatchedLink);
        ASSERT_EQ(link->StartParent(), 0u);
        const int tcp = ChildConnect(link->GetListenPort());
        char field[32] = "sweeper";
        if (c.before < 32) {
            ::send(tcp, field, std::size_t(c.before), 0);
            ASSERT_TRUE(Frames([&] { return link->IsHandshaking(); }));
            link->Update();
        } else {
            ::send(tcp, field, 32, 0);
        }
        std::vector<int> silent;
        for (int i = 0; i < CGameNetwork::kJoiners + 3; ++i)
            silent.push_back(ChildConnect(link->GetListenPort()));
        ::usleep(50000); // every connection and the name are in before the room's step
        link->Update();
        if (c.before < 32) {
            EXPECT_TRUE(link->children.empty());
            ::send(tcp, field + c.before, std::size_t(32 - c.before), 0);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectJoined(tcp, "sweeper"));
    }
}

// Connections that say one byte of a name and then hold still come 200 a second, on the room's
// own clock; a real joining game that comes a second into the flood gets its player number well
// within its handshake's time, as it does without them.
TEST_F(LinkTest, AJoinerGetsItsNumberWithinTwoSecondsUnderAFloodOfOneByteNames)
{
    using Clock = std::chrono::steady_clock;
    link->SetClock(nullptr);
    ASSERT_EQ(link->StartParent(), 0u);
    net.EnterB();
    WatchedLink* joiner = Made(new WatchedLink);
    joiner->SetClock(nullptr);
    net.EnterA();
    std::vector<int> pending;
    auto flood = [&] {
        // Two connections every 10 ms; each says its byte once it is connected.
        for (int i = 0; i < 2; ++i) {
            net.EnterB();
            const int fd = Keep(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            net.EnterA();
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(uint16_t(link->GetListenPort()));
            ::inet_pton(AF_INET, gvtest::NetPair::kAddressA, &to.sin_addr);
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
            pending.push_back(fd);
        }
        std::vector<int> still;
        for (int fd : pending)
            if (::send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1)
                still.push_back(fd);
        pending.swap(still);
    };
    const Clock::time_point start = Clock::now();
    Clock::time_point joinAt{};
    bool joining = false;
    while (Clock::now() - start < std::chrono::seconds(4) && joiner->finished.empty()) {
        flood();
        if (!joining && Clock::now() - start >= std::chrono::seconds(1)) {
            _Network_Discover_ParentInfo info{};
            info.port = link->GetListenPort();
            std::strcpy(info.address, gvtest::NetPair::kAddressA);
            net.EnterB();
            ASSERT_EQ(joiner->StartChild(info), 0u);
            net.EnterA();
            joining = true;
            joinAt = Clock::now();
        }
        link->Update();
        joiner->Update();
        ::usleep(10000);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - joinAt).count();
    ASSERT_TRUE(joining);
    ASSERT_EQ(joiner->finished, std::vector<int>{1}) << "the joiner got no player number (" << took << " ms)";
    EXPECT_LT(took, 2000) << "its number came after " << took << " ms";
    EXPECT_EQ(joiner->GetNetAID(), 1);
    EXPECT_EQ(link->children.size(), 1u);
    delete joiner;
}

TEST_F(LinkTest, AChildJoinsWithItsNameAndAcceptsOnlyAidOne)
{
    struct Case {
        uint32_t aid;
        bool joined;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aid);
        delete link;
        link = Made(new WatchedLink);
        net.EnterB();
        const int room = gvtest::TcpListen(7890);
        net.EnterA();
        ASSERT_GE(room, 0);
        _Network_Discover_ParentInfo info{};
        info.port = 7890;
        std::strcpy(info.address, gvtest::NetPair::kAddressB);
        ASSERT_EQ(link->StartChild(info), 0u);
        pollfd p{room, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 2000), 1);
        const int conn = ::accept(room, nullptr, nullptr);
        char name[32];
        int got = 0;
        for (int i = 0; i < 200 && got < 32; ++i) {
            link->Update();
            pollfd r{conn, POLLIN, 0};
            if (::poll(&r, 1, 10) == 1) {
                const ssize_t n = ::recv(conn, name + got, std::size_t(32 - got), 0);
                if (n <= 0)
                    break;
                got += int(n);
            }
        }
        ASSERT_EQ(got, 32);
        EXPECT_STREQ(name, link->GetDeviceName());
        std::vector<uint8_t> aid;
        Le32(aid, c.aid);
        ::send(conn, aid.data(), 4, 0);
        ASSERT_TRUE(Frames([&] { return !link->finished.empty(); }));
        EXPECT_EQ(link->finished[0], c.joined ? 1 : 0);
        EXPECT_EQ(link->GetNetAID(), c.joined ? 1 : 0);
        EXPECT_EQ(link->IsGameSocketOpen(), c.joined);
        ::close(conn);
        ::close(room);
    }
}

TEST_F(LinkTest, ARoomThatIsNotThereEndsTheJoinWithAFailure)
{
    _Network_Discover_ParentInfo info{};
    info.port = 7890;
    std::strcpy(info.address, gvtest::NetPair::kAddressB);
    const uint32_t started = link->StartChild(info);
    if (started == 0) {
        ASSERT_TRUE(Frames([&] { return !link->finished.empty(); }));
    }
    EXPECT_TRUE(started != 0 || link->finished[0] == 0);
    EXPECT_EQ(link->disconnected, std::vector<int>{0});
}

// ---- game datagrams ----------------------------------------------------------------------------

TEST_F(LinkTest, GameDatagramsCarryTheHeaderBothWays)
{
    const int child = JoinScriptedChild();
    ASSERT_GE(child, 0);
    g_now = 5000;
    ASSERT_EQ(link->SendData("hello", 5, -1), 0u);
    uint8_t buffer[1024];
    std::string from;
    int fromPort = 0;
    ASSERT_EQ(gvtest::ReceiveFrom(child, buffer, sizeof buffer, 2000, &from, &fromPort), 21);
    EXPECT_EQ(fromPort, CGameNetwork::kParentGamePort) << "the parent sends from 34665";
    EXPECT_EQ(Le32(buffer), 5u) << "message length";
    const uint32_t firstSequence = Le32(buffer + 4);
    EXPECT_EQ(Le32(buffer + 8), 5000u) << "the parent's own clock";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 16), 5), "hello");
    ASSERT_EQ(link->SendData("x", 1, -1), 0u);
    ASSERT_EQ(gvtest::ReceiveFrom(child, buffer, sizeof buffer, 2000), 17);
    EXPECT_EQ(Le32(buffer + 4), firstSequence + 1);

    // The child's datagrams go to 34665 of the parent; the child time comes back in the next.
    const auto datagram = Datagram("keys!", 0, 0, 777);
    gvtest::SendTo(child, datagram.data(), int(datagram.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    ASSERT_TRUE(Frames([&] { return !link->received.empty(); }));
    EXPECT_EQ(link->received[0].aid, 1);
    EXPECT_EQ(link->received[0].data, "keys!");
    link->SendData("y", 1, -1);
    ASSERT_EQ(gvtest::ReceiveFrom(child, buffer, sizeof buffer, 2000), 17);
    EXPECT_EQ(Le32(buffer + 12), 777u);
}

TEST_F(LinkTest, DatagramsFromAStrangerOrWithABadLengthAreRefused)
{
    const int child = JoinScriptedChild();
    ASSERT_GE(child, 0);
    net.EnterB();
    const int stranger = Keep(gvtest::UdpSocket(40000));
    net.EnterA();
    const auto good = Datagram("ok", 1, 0, 0);
    const auto longer = Datagram("bad", 2, 0, 0, +40);
    const auto shorter = Datagram("bad", 3, 0, 0, -1);
    const uint8_t tiny[5] = {1, 0, 0, 0, 0};
    // Larger than the receive buffer, with a header that counts what the buffer would hold of it:
    // read cut, it would pass for whole.
    auto oversized = Datagram(std::string(CGameNetwork::kBufferSize + 60, 'o'), 4, 0, 0);
    oversized[0] = uint8_t(CGameNetwork::kBufferSize - CGameNetwork::kHeaderSize);
    oversized[1] = uint8_t((CGameNetwork::kBufferSize - CGameNetwork::kHeaderSize) >> 8);
    gvtest::SendTo(stranger, good.data(), int(good.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    gvtest::SendTo(child, longer.data(), int(longer.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    gvtest::SendTo(child, shorter.data(), int(shorter.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    gvtest::SendTo(child, tiny, 5, gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    gvtest::SendTo(child, oversized.data(), int(oversized.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    gvtest::SendTo(child, good.data(), int(good.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    ASSERT_TRUE(Frames([&] { return !link->received.empty(); }));
    Frames([&] { return link->GetRefusedDatagrams() >= 5; });
    ASSERT_EQ(link->received.size(), 1u);
    EXPECT_EQ(link->received[0].data, "ok");
    EXPECT_EQ(link->GetRefusedDatagrams(), 5);
}

// A relay's datagram: a 20-byte header (length, sequence, parent time, child time, flags), the
// message, and what the relay appends after it.
std::vector<uint8_t> RelayDatagram(const std::string& message, uint32_t sequence, const std::string& trailer)
{
    std::vector<uint8_t> out;
    Le32(out, uint32_t(message.size()));
    Le32(out, sequence);
    Le32(out, 0);
    Le32(out, 0);
    Le32(out, 0);
    out.insert(out.end(), message.begin(), message.end());
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

// A relay client whose owner says when the relay appends its four bytes.
class RelayClient : public WatchedLink {
public:
    int trailer = 0;
    int RelayTrailerBytes() const override { return trailer; }
};

TEST_F(LinkTest, ARelaysAppendedIndexArrivesOnlyWhenTheOwnerExpectsIt)
{
    delete link;
    RelayClient* client = Made(new RelayClient);
    link = client;
    net.EnterB();
    const int relay = Keep(gvtest::UdpSocket(40100));
    net.EnterA();
    ASSERT_EQ(link->StartClientSocket(gvtest::NetPair::kAddressB, 40100), 1);
    link->StartChild_OL(link->GetRelaySocket(), link->GetRelayAddress());
    ASSERT_EQ(link->SendData("hi", 2, -1), 0u);
    uint8_t buffer[1024];
    std::string from;
    int fromPort = 0;
    ASSERT_EQ(gvtest::ReceiveFrom(relay, buffer, sizeof buffer, 2000, &from, &fromPort), 22);
    const std::string index("\x01\x00\x00\x00", 4);
    auto send = [&](const std::vector<uint8_t>& d) {
        gvtest::SendTo(relay, d.data(), int(d.size()), from.c_str(), fromPort);
    };

    // Not expected: the longer datagram is refused, the plain one taken.
    send(RelayDatagram("team", 1, index));
    send(RelayDatagram("team", 2, ""));
    ASSERT_TRUE(Frames([&] { return !link->received.empty(); }));
    Frames([&] { return link->GetRefusedDatagrams() >= 1; });
    EXPECT_EQ(link->GetRefusedDatagrams(), 1);
    ASSERT_EQ(link->received.size(), 1u);
    EXPECT_EQ(link->received[0].data, "team");

    // Expected: the message comes with the four bytes after it; a plain one still comes whole,
    // and anything longer than both is refused.
    client->trailer = 4;
    send(RelayDatagram("team", 3, index));
    send(RelayDatagram("team", 4, ""));
    send(RelayDatagram("team", 5, index + "xx"));
    ASSERT_TRUE(Frames([&] { return link->received.size() >= 3; }));
    Frames([&] { return link->GetRefusedDatagrams() >= 2; });
    EXPECT_EQ(link->received[1].data, "team" + index);
    EXPECT_EQ(link->received[2].data, "team");
    EXPECT_EQ(link->received.size(), 3u);
    EXPECT_EQ(link->GetRefusedDatagrams(), 2);

    // A datagram larger than the receive buffer is refused whatever its header says; the buffer
    // would hold exactly the header and the message it announces.
    auto oversized = RelayDatagram(std::string(CGameNetwork::kBufferSize + 60, 'o'), 6, "");
    const uint32_t cut = CGameNetwork::kBufferSize - CGameNetwork::kRelayHeaderSize;
    oversized[0] = uint8_t(cut);
    oversized[1] = uint8_t(cut >> 8);
    send(oversized);
    send(RelayDatagram("last", 7, ""));
    ASSERT_TRUE(Frames([&] { return link->received.size() >= 4; }));
    EXPECT_EQ(link->received.back().data, "last");
    EXPECT_EQ(link->received.size(), 4u);
    EXPECT_EQ(link->GetRefusedDatagrams(), 3);
}

// A relay's admission message: type 7, what it says, the place, how many wait, the token.
std::string Admission(int what, int place, int waiting, const std::string& token)
{
    std::string m(16, '\0');
    m[0] = 7;
    m[2] = char(what);
    m[4] = char(place);
    m[6] = char(waiting);
    std::memcpy(&m[8], token.data(), std::min<std::size_t>(token.size(), 8));
    return m;
}

TEST_F(LinkTest, AChallengeOfTheRelayIsAnsweredWithItsTokenAndItsWordOnTheSeatIsNoGameMessage)
{
    net.EnterB();
    const int relay = Keep(gvtest::UdpSocket(40101));
    net.EnterA();
    ASSERT_EQ(link->StartClientSocket(gvtest::NetPair::kAddressB, 40101), 1);
    link->StartChild_OL(link->GetRelaySocket(), link->GetRelayAddress());
    EXPECT_EQ(link->GetRelayAdmission(), CGameNetwork::RELAY_UNHEARD);
    const uint32_t started = link->GetRelayHeardAt();
    ASSERT_EQ(link->SendData("hi", 2, -1), 0u);
    uint8_t buffer[1024];
    std::string from;
    int fromPort = 0;
    ASSERT_EQ(gvtest::ReceiveFrom(relay, buffer, sizeof buffer, 2000, &from, &fromPort), 22);
    auto send = [&](const std::vector<uint8_t>& d) {
        gvtest::SendTo(relay, d.data(), int(d.size()), from.c_str(), fromPort);
    };

    // A challenge: the link answers at once with the token, in a datagram of its own numbering;
    // the challenge is no answer of the relay yet. From then on every datagram shows the token
    // after its message, which the header does not count.
    const std::string token("\x11\x22\x33\x44\x55\x66\x77\x88", 8);
    g_now += 700;
    send(RelayDatagram(Admission(1, 0, 0, token), 0, ""));
    ASSERT_TRUE(Frames([&] { return link->GetRelayAdmission() == CGameNetwork::RELAY_PROVE; }));
    ASSERT_EQ(gvtest::ReceiveFrom(relay, buffer, sizeof buffer, 2000), 20 + 16 + 8);
    EXPECT_EQ(Le32(buffer), 16u);
    EXPECT_EQ(Le32(buffer + 4), 1u) << "the link's own sequence goes on";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 20, 16), Admission(1, 0, 0, token));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 36, 8), token);
    EXPECT_EQ(link->GetRelayHeardAt(), started);
    ASSERT_EQ(link->SendData("team", 4, -1), 0u);
    ASSERT_EQ(gvtest::ReceiveFrom(relay, buffer, sizeof buffer, 2000), 20 + 4 + 8);
    EXPECT_EQ(Le32(buffer), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 20, 12), "team" + token);
    // A later challenge's token is the one shown from then on.
    const std::string again("\x21\x32\x43\x54\x65\x76\x87\x98", 8);
    send(RelayDatagram(Admission(1, 0, 0, again), 0, ""));
    ::usleep(20000);
    link->Update();
    ASSERT_EQ(gvtest::ReceiveFrom(relay, buffer, sizeof buffer, 2000), 20 + 16 + 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 36, 8), again);

    // Its place in the line, then a full line: kept, and each counts as the relay's answer.
    g_now += 700;
    send(RelayDatagram(Admission(2, 3, 5, ""), 0, ""));
    ASSERT_TRUE(Frames([&] { return link->GetRelayAdmission() == CGameNetwork::RELAY_IN_LINE; }));
    EXPECT_EQ(link->GetRelayPlace(), 3);
    EXPECT_EQ(link->GetRelayHeardAt(), g_now);
    g_now += 700;
    send(RelayDatagram(Admission(3, 0, 0, ""), 0, ""));
    ASSERT_TRUE(Frames([&] { return link->GetRelayAdmission() == CGameNetwork::RELAY_FULL; }));
    EXPECT_EQ(link->GetRelayHeardAt(), g_now);
    // Its place given up: kept, and neither a place nor a full line heard after it undoes it
    // (the relay answers the next datagram as a newcomer's).
    g_now += 700;
    send(RelayDatagram(Admission(5, 0, 0, ""), 0, ""));
    ASSERT_TRUE(Frames([&] { return link->GetRelayAdmission() == CGameNetwork::RELAY_OUT; }));
    EXPECT_EQ(link->GetRelayHeardAt(), g_now);
    send(RelayDatagram(Admission(2, 1, 1, ""), 0, ""));
    send(RelayDatagram(Admission(3, 0, 0, ""), 0, ""));
    int steps = 0;
    Frames([&] { return ++steps > 20; });
    EXPECT_EQ(link->GetRelayAdmission(), CGameNetwork::RELAY_OUT);
    // Something it does not know is refused.
    send(RelayDatagram(Admission(9, 0, 0, ""), 0, ""));
    ASSERT_TRUE(Frames([&] { return link->GetRefusedDatagrams() == 1; }));
    EXPECT_TRUE(link->received.empty()) << "none of them is a game message";
    EXPECT_EQ(link->GetPrvReceiveIndex(), -1) << "nor moves the relay's sequence";

    // The seat's first game message: seated.
    send(RelayDatagram("team", 0, ""));
    ASSERT_TRUE(Frames([&] { return !link->received.empty(); }));
    EXPECT_EQ(link->GetRelayAdmission(), CGameNetwork::RELAY_SEATED);
    EXPECT_EQ(link->GetPrvReceiveIndex(), 0);
    // A message of another length with type 7 is a game's like any other.
    send(RelayDatagram(std::string("\x07\x00\x01\x00", 4), 1, ""));
    ASSERT_TRUE(Frames([&] { return link->received.size() == 2; }));
}

TEST_F(LinkTest, APeerIsLostAfterTheIdleSpanNotAfterOneSlowFrame)
{
    const int child = JoinScriptedChild();
    ASSERT_GE(child, 0);
    const uint32_t span = uint32_t(CGameNetwork::kDefaultDisconnectTick * CGameNetwork::kFrameMs);
    // A slow frame: ten seconds pass in one step, but the child kept sending meanwhile.
    const auto datagram = Datagram("k", 0, 0, 0);
    gvtest::SendTo(child, datagram.data(), int(datagram.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    ::usleep(50000);
    g_now += 10000;
    link->Update();
    EXPECT_TRUE(link->disconnected.empty()) << "the waiting datagram shows the child is alive";
    // Many quick polls without data do not count; the span does.
    for (int i = 0; i < 400; ++i)
        link->Update();
    EXPECT_TRUE(link->disconnected.empty());
    g_now += span;
    link->Update();
    EXPECT_TRUE(link->disconnected.empty()) << "exactly the span is not yet beyond it";
    g_now += 1;
    link->Update();
    EXPECT_EQ(link->disconnected, std::vector<int>{1});
    EXPECT_FALSE(link->IsGameSocketOpen());
    EXPECT_EQ(link->SendData("z", 1, -1), CGameNetwork::kFail) << "the next send fails at once";
}

TEST_F(LinkTest, OnceTheGameHasStartedAJoiningDeviceIsClosedAtOnce)
{
    ASSERT_EQ(link->StartParent(), 0u);
    link->StartGame(1);
    const int tcp = ChildConnect(link->GetListenPort());
    Frames([&] { return false; });
    EXPECT_FALSE(link->IsHandshaking());
    char byte;
    pollfd p{tcp, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_LE(::recv(tcp, &byte, 1, 0), 0) << "closed";
    EXPECT_EQ(link->GetRoomPlayerCount(), 1);
}

namespace {

// A room's manager that counts what it is told of its child.
class CountingRoom : public CMultiPlayerManager3 {
public:
    int childGone = 0, childLeft = 0;
    std::vector<std::string> children;
    void OnMsg_ChildDisconnect(unsigned short) override { ++childGone; }
    void OnMsg_PlayerLeft(unsigned short) override { ++childLeft; }
    void OnMsg_ChildConnect(unsigned short) override { children.push_back(m_PlayerInfo[1].name); }
};

} // namespace

// A child that says it leaves (the exit info with its own slot gone) is let go at once, not after
// the idle span: the room hears that it left, closes its connection and takes the next device
// that joins.
TEST_F(LinkTest, AChildThatSaysItLeftIsLetGoAtOnceAndTheRoomTakesTheNext)
{
    CountingRoom* room = Made(new CountingRoom);
    ASSERT_EQ(room->StartHost(), 0u);
    auto join = [&](const char* name) -> int {
        const int tcp = ChildConnect(room->GetListenPort());
        char field[32] = {};
        std::memcpy(field, name, std::strlen(name));
        ::send(tcp, field, 32, 0);
        for (int i = 0; i < 200 && (room->children.empty() || room->children.back() != name); ++i) {
            room->UpdateMPManager();
            ::usleep(10000);
        }
        uint8_t aid[4] = {};
        pollfd p{tcp, POLLIN, 0};
        ::poll(&p, 1, 1000);
        EXPECT_EQ(::recv(tcp, aid, 4, 0), 4);
        return tcp;
    };
    const int first = join("pitchside");
    ASSERT_EQ(room->children, std::vector<std::string>{"pitchside"});
    ASSERT_TRUE(room->IsChildConnected());
    net.EnterB();
    const int udp = Keep(gvtest::UdpSocket(CGameNetwork::kChildGamePort));
    net.EnterA();
    std::string exit(8, '\0');
    exit[0] = char(MPM3_MSG_EXIT_INFO);
    exit[2] = 1; // the room's own slot stays, the child's goes
    exit[6] = char(MPM3_EXIT_LEFT);
    const auto datagram = Datagram(exit, 0, 0, 0);
    gvtest::SendTo(udp, datagram.data(), int(datagram.size()), gvtest::NetPair::kAddressA, CGameNetwork::kParentGamePort);
    for (int i = 0; i < 200 && room->childLeft == 0; ++i) {
        room->UpdateMPManager();
        ::usleep(10000);
    }
    EXPECT_EQ(room->childLeft, 1);
    EXPECT_EQ(room->childGone, 1);
    EXPECT_TRUE(room->HasPeerLeft());
    EXPECT_FALSE(room->IsChildConnected()) << "no idle span waited for";
    char byte;
    pollfd p{first, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_LE(::recv(first, &byte, 1, 0), 0) << "its connection is closed";
    // The room is open again: the next device joins.
    join("touchline");
    EXPECT_EQ(room->children, (std::vector<std::string>{"pitchside", "touchline"}));
    EXPECT_TRUE(room->IsChildConnected());
    delete room;
}
