// The socket layer's listening and datagram side and its own-machine queries, on loopback in a
// network namespace of the test's own (the broadcast between two namespaces joined by a veth
// pair): nothing leaves the machine.
#include "link/service/TestService.h"
#include "link/service/Win32Socket.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Socket = std::unique_ptr<CVXPlayerSocket>;

// The caller owns the socket. It has no descriptor yet: one of the Create calls must come before
// Bind can succeed.
Socket NewSocket(CVXPlayerSocketFactory& layer)
{
    return Socket(layer.GetSocket(nullptr, 0, nullptr));
}

// Polls Select(0) until the socket is readable (real time, at most about two seconds).
bool Readable(CVXPlayerSocket& s)
{
    for (int i = 0; i < 200; ++i) {
        if (s.Select(0))
            return true;
        ::usleep(10000);
    }
    return false;
}

class SocketSidesTest : public ::testing::Test {
protected:
    CVXPlayerSocketFactory layer;

    // The leading colons reach the free function; without them the member would be found first and
    // the call would not fit it.
    Socket NewSocket() { return ::NewSocket(layer); }

    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(gvtest::EnterPrivateNetwork(why)) << gvtest::NoPrivateNetwork(why);
    }
};

TEST_F(SocketSidesTest, AListeningSocketAcceptsAPeerAndReportsItsAddressAndPort)
{
    Socket server = NewSocket();
    ASSERT_EQ(server->CreateTcpSocket(), 1);
    EXPECT_EQ(server->GetSocketType(), CVXPlayerSocket::SOCKET_TCP);
    const int port = server->Bind("127.0.0.1", 47000);
    EXPECT_EQ(port, 47000);
    EXPECT_EQ(server->GetSocketPort(), 47000);
    ASSERT_EQ(server->Listen(4), 1);
    // The baseline: zero before a peer connects, so readiness later means a waiting connection.
    EXPECT_EQ(server->Select(0), 0) << "no peer yet";

    // The peer comes from another loopback address, so the reported one is really the peer's.
    Socket client = NewSocket();
    ASSERT_EQ(client->CreateTcpSocket(), 1);
    const int clientPort = client->Bind("127.0.0.2", 47100);
    // A return of 0 does not mean failure by itself: here it goes with CONNECT_CONNECTING, and the
    // second call gives 1. After a failed connect it is 0 too, so a caller has to look at
    // GetConnectState to tell the two apart.
    EXPECT_EQ(client->ConnectTo("127.0.0.1", port), 0) << "the first call connects";
    EXPECT_EQ(client->GetConnectState(), CVXPlayerSocket::CONNECT_CONNECTING);
    EXPECT_EQ(client->ConnectTo("127.0.0.1", port), 1) << "the next reports it";
    EXPECT_EQ(client->GetConnectState(), CVXPlayerSocket::CONNECT_CONNECTED);

    ASSERT_TRUE(Readable(*server));
    Socket accepted(server->Accept());
    ASSERT_NE(accepted, nullptr);
    ASSERT_NE(accepted->GetAcceptIP(), nullptr);
    EXPECT_STREQ(accepted->GetAcceptIP(), "127.0.0.2");
    EXPECT_EQ(accepted->GetAcceptPort(), clientPort);
    EXPECT_EQ(accepted->GetSocketType(), CVXPlayerSocket::SOCKET_TCP);
    EXPECT_EQ(accepted->GetPort(), 0);
    EXPECT_EQ(server->GetAcceptIP(), nullptr) << "the listener keeps no peer";

    EXPECT_EQ(client->Send("kick-off", 8), 8);
    ASSERT_TRUE(Readable(*accepted));
    // Zero-filled because Recv delivers the 8 bytes sent, without a terminator; the zeros after
    // them end the string for the comparison.
    char buffer[16] = {};
    EXPECT_EQ(accepted->Recv(buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "kick-off");
    EXPECT_EQ(accepted->Send("ok", 2), 2);
    ASSERT_TRUE(Readable(*client));
    // Only the length is checked: the buffer is not cleared in between and now holds "okck-off".
    EXPECT_EQ(client->Recv(buffer, sizeof buffer), 2);

    // Taken before the reset, since the object is gone afterwards. On a closed descriptor F_GETFD
    // gives -1.
    const int descriptor = accepted->GetSocket();
    accepted.reset();
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1) << "deleting the accepted socket closes its descriptor";
}

TEST_F(SocketSidesTest, BindMovesUpToTheNextFreePortAndStopsAfterAHundredMore)
{
    Socket first = NewSocket();
    ASSERT_EQ(first->CreateUdpSocket(), 1);
    // Stays bound to the end of the test, so that the first row finds port 47200 taken and gets
    // 47201.
    ASSERT_EQ(first->Bind("127.0.0.1", 47200), 47200);

    // The result column is what Bind returns, and that is a number even on failure: the asked port
    // plus 100, as in 47400 giving 47500. The return value alone therefore does not show whether
    // the socket is bound; a nonzero GetSocketPort does.
    struct Case {
        const char* name;
        const char* address;
        int port, result;
        bool bound;
    } cases[] = {
        {"a taken port: the next one", "127.0.0.1", 47200, 47201, true},
        {"any address", nullptr, 47300, 47300, true},
        {"an address of no interface here", "10.9.9.9", 47400, 47500, false},
        {"a text that is no address", "127.0.0.300", 47400, 47500, false},
        {"ports past the last", "127.0.0.1", 65600, 65700, false},
    };
    for (const Case& c : cases) {
        // Closed at the end of each round, so a row does not hold a port against the next one.
        Socket s = NewSocket();
        ASSERT_EQ(s->CreateUdpSocket(), 1);
        EXPECT_EQ(s->Bind(c.address, c.port), c.result) << c.name;
        EXPECT_EQ(s->GetSocketPort() != 0, c.bound) << c.name;
        if (c.bound) {
            EXPECT_EQ(s->GetSocketPort(), c.result) << c.name;
        }
    }
    // Without a Create call there is no descriptor, and the result is the same plus 100 as for
    // other failures.
    Socket none = NewSocket();
    EXPECT_EQ(none->Bind("127.0.0.1", 47600), 47700) << "no socket: nothing binds";
}

TEST_F(SocketSidesTest, AUdpPairExchangesDatagramsAndKnowsTheSender)
{
    Socket a = NewSocket(), b = NewSocket(), stranger = NewSocket();
    for (CVXPlayerSocket* s : {a.get(), b.get(), stranger.get()}) {
        ASSERT_EQ(s->CreateUdpSocket(), 1);
        EXPECT_EQ(s->GetSocketType(), CVXPlayerSocket::SOCKET_UDP);
    }
    const int portA = a->Bind("127.0.0.1", 47800);
    const int portB = b->Bind("127.0.0.1", 47900);
    stranger->Bind("127.0.0.3", 47950);

    EXPECT_EQ(a->SendTo("corner", 6, "127.0.0.1", portB), 6);
    ASSERT_TRUE(Readable(*b));
    char buffer[32] = {};
    char* from = nullptr;
    int fromPort = 0;
    EXPECT_EQ(b->RecvFromUnkownIP(buffer, sizeof buffer, &from, &fromPort), 6);
    // The sender's address comes back as an array the caller must delete; it is taken over before
    // the checks, so a failing ASSERT does not leak it.
    std::unique_ptr<char[]> keep(from);
    EXPECT_STREQ(buffer, "corner");
    ASSERT_NE(from, nullptr);
    EXPECT_STREQ(from, "127.0.0.1");
    EXPECT_EQ(fromPort, portA);

    // Receiving from one peer: another sender's datagram is dropped, the peer's is taken.
    EXPECT_EQ(stranger->SendTo("noise", 5, "127.0.0.1", portB), 5);
    ASSERT_TRUE(Readable(*b));
    // The 0 stands for a datagram that was read and thrown away, not for an empty queue: the next
    // RecvFrom gets "goal" and not "noise".
    EXPECT_EQ(b->RecvFrom(buffer, sizeof buffer, "127.0.0.1", portA), 0);
    EXPECT_EQ(a->SendTo("goal", 4, "127.0.0.1", portB), 4);
    ASSERT_TRUE(Readable(*b));
    // Without this the four new bytes would run into the rest of the earlier text and read
    // "goaler".
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(b->RecvFrom(buffer, sizeof buffer, "127.0.0.1", portA), 4);
    EXPECT_STREQ(buffer, "goal");

    // Refused are an address of three parts, a part above 255, a host name and an empty text:
    // SendTo does not look names up.
    for (const char* bad : {"127.0.0", "127.0.0.256", "localhost", ""})
        EXPECT_EQ(a->SendTo("x", 1, bad, portB), -1) << bad;
    EXPECT_EQ(a->SendTo("x", 1, "127.0.0.1", 70000), -1) << "no such port";
    // Both datagrams sent to this socket were taken off above, so anything readable now would come
    // from a refused call.
    EXPECT_EQ(b->Select(0), 0) << "nothing refused was sent anywhere";
}

TEST_F(SocketSidesTest, AFailedConnectClosesTheSocketAndMarksTheError)
{
    // In this namespace nothing listens on port 48000, so the first row is refused at once by the
    // system. The second has three parts instead of four.
    struct Case {
        const char* name;
        const char* address;
    } cases[] = {
        {"nobody listens", "127.0.0.1"},
        {"no address", "127.0.1"},
    };
    for (const Case& c : cases) {
        Socket s = NewSocket();
        ASSERT_EQ(s->CreateTcpSocket(), 1);
        EXPECT_EQ(s->ConnectTo(c.address, 48000), 0) << c.name;
        EXPECT_EQ(s->GetState(), CVXPlayerSocket::STATE_ERROR) << c.name;
        EXPECT_EQ(s->GetConnectState(), CVXPlayerSocket::CONNECT_FAILED) << c.name;
        // The descriptor is given up on failure, so the same object cannot simply try again: the
        // repeated call below returns 0 as well.
        EXPECT_EQ(s->GetSocket(), -1) << c.name;
        EXPECT_EQ(s->ConnectTo(c.address, 48000), 0) << c.name << ": failed stays failed";
    }
}

TEST_F(SocketSidesTest, TheSocketAnswersForItsOwnMachine)
{
    Socket s = NewSocket();
    ASSERT_EQ(s->CreateTcpSocket(), 1);
    // Despite its name the call sets a receive timeout and leaves O_NONBLOCK off: a Recv with
    // nothing to read can wait 30 seconds (30 * 1000 + 0 = 30000 ms).
    EXPECT_EQ(s->SetNonBlocking(), 1);
    timeval wait {};
    socklen_t length = sizeof wait;
    ASSERT_EQ(::getsockopt(s->GetSocket(), SOL_SOCKET, SO_RCVTIMEO, &wait, &length), 0);
    EXPECT_EQ(wait.tv_sec * 1000 + wait.tv_usec / 1000, 30000);
    EXPECT_EQ(::fcntl(s->GetSocket(), F_GETFL) & O_NONBLOCK, 0) << "it stays blocking";

    // A host name of the test's own (in a UTS namespace of its own) that the hosts file knows.
    char own[256] = {};
    ::gethostname(own, sizeof own - 1);
    // The order matters: if unshare is refused, the second half is not run and the machine's real
    // name stays as it is.
    if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname("localhost", 9) != 0)
        FAIL() << "no host name of the test's own: unshare(CLONE_NEWUTS) or sethostname was refused";
    // Later tests on this thread see the name it had.
    struct Restore {
        const char* name;
        ~Restore() { ::sethostname(name, std::strlen(name)); }
    } restore {own};
    // GetHostName hands out an array too, which the unique_ptr below deletes.
    char* name = nullptr;
    EXPECT_EQ(s->GetHostName(&name), 1);
    std::unique_ptr<char[]> keep(name);
    EXPECT_STREQ(name, "localhost");
    char address[16];
    EXPECT_EQ(s->GetLocalIP(address, sizeof address), 1);
    EXPECT_STREQ(address, "127.0.0.1");
    ASSERT_NE(s->GetSocketAddr(), nullptr);
    EXPECT_STREQ(s->GetSocketAddr(), "127.0.0.1");
    char small[4];
    s->GetLocalIP(small, sizeof small);
    EXPECT_STREQ(small, "127");

    // Names under .invalid are reserved and do not resolve. GetLocalIP then returns 0 and empties
    // the buffer, so the earlier address does not linger.
    ASSERT_EQ(::sethostname("no-such-host.invalid", 20), 0);
    EXPECT_EQ(s->GetSocketAddr(), nullptr);
    EXPECT_EQ(s->GetLocalIP(address, sizeof address), 0);
    EXPECT_STREQ(address, "");
}

TEST(SocketBroadcastTest, ABroadcastReachesTheOtherSideOfThePair)
{
    gvtest::NetPair net;
    GV_BUILD_NET_PAIR(net);
    // The listener is made on side B and keeps that namespace after the thread moves to side A, so
    // one thread can serve both ends.
    net.EnterB();
    const int listener = gvtest::UdpSocket(48100, true);
    net.EnterA();
    ASSERT_GE(listener, 0);

    CVXPlayerSocketFactory layer;
    Socket s = NewSocket(layer);
    ASSERT_EQ(s->CreateUdpSocket(), 1);
    // The system refuses a broadcast from a socket without SO_BROADCAST, so SetBroadcast has to
    // come first.
    EXPECT_EQ(s->SendBroadcast("hello", 5, 48100), -1) << "not before broadcasting is on";
    EXPECT_EQ(s->SetBroadcast(), 1);
    EXPECT_EQ(s->SendBroadcast("hello", 5, 48100), 5);
    char buffer[16] = {};
    std::string from;
    EXPECT_EQ(gvtest::ReceiveFrom(listener, buffer, sizeof buffer, 2000, &from), 5);
    EXPECT_STREQ(buffer, "hello");
    // Side A's address as the sender shows that the datagram crossed the pair.
    EXPECT_EQ(from, gvtest::NetPair::kAddressA);
    ::close(listener);
}

} // namespace
