#pragma once
// The one way every network test gets a network of its own: a private network namespace with
// its loopback up (the web service, the chat server, the lobby and the relay tests), or two of
// them joined by a veth pair (the local-network link). Nothing a test sends can leave the
// machine, and nothing broadcasts in the machine's own namespace.
//
// A test that cannot have its namespace FAILS (GV_ENTER_PRIVATE_NETWORK, GV_BUILD_NET_PAIR): a
// network test that quietly skips proves nothing, and one that ran in the machine's own
// namespace might reach the outside.
#include <gtest/gtest.h>

#include <string>

namespace gvtest {

// Puts the calling thread (and the threads it starts from now on) into a fresh network namespace
// with loopback up. A process without the right to make one first becomes root of a user
// namespace of its own, where it has it. False with the reason when neither works.
bool EnterPrivateNetwork(std::string& why);

// Two private network namespaces joined by a veth pair, made by the test process itself: the
// calling thread ends up in namespace A (10.77.0.1) and may hop to B (10.77.0.2) and back to make
// the scripted peer's sockets there. Each side has loopback up and a route for the limited
// broadcast, so discovery works between them and nothing reaches the machine's own network.
class NetPair {
public:
    static constexpr const char* kAddressA = "10.77.0.1";
    static constexpr const char* kAddressB = "10.77.0.2";

    NetPair() = default;
    ~NetPair();
    NetPair(const NetPair&) = delete;
    NetPair& operator=(const NetPair&) = delete;

    // False with the reason when the namespaces cannot be made.
    bool Build(std::string& why);
    void EnterA();
    void EnterB();
    // The namespace the process started in (the machine's own one).
    void EnterStart();
    // Handles on the two namespaces (for processes started inside them); -1 before Build.
    int FdA() const { return m_fdA; }
    int FdB() const { return m_fdB; }

private:
    int m_fdA = -1;
    int m_fdB = -1;
};

// The message a test fails with when it cannot have its namespace.
std::string NoPrivateNetwork(const std::string& why);

// Scripted peer helpers: plain sockets, non-blocking where they wait.
int UdpSocket(int port, bool broadcast = false);
int TcpListen(int port);
bool SendTo(int fd, const void* data, int length, const char* address, int port);
// Waits up to timeoutMs for a datagram; its length, or -1.
int ReceiveFrom(int fd, void* buffer, int size, int timeoutMs, std::string* fromAddress = nullptr, int* fromPort = nullptr);

} // namespace gvtest

// In a test body or SetUp: enter a private network or fail the test with the reason.
#define GV_ENTER_PRIVATE_NETWORK()                                                     \
    do {                                                                               \
        std::string gv_why_;                                                           \
        ASSERT_TRUE(::gvtest::EnterPrivateNetwork(gv_why_)) << ::gvtest::NoPrivateNetwork(gv_why_); \
    } while (0)

// Builds a NetPair or fails the test with the reason.
#define GV_BUILD_NET_PAIR(pair)                                                        \
    do {                                                                               \
        std::string gv_why_;                                                           \
        ASSERT_TRUE((pair).Build(gv_why_)) << ::gvtest::NoPrivateNetwork(gv_why_);       \
    } while (0)
