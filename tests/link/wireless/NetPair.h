#pragma once
// Two private network namespaces joined by a veth pair, made by the test process itself: the
// calling thread ends up in namespace A (10.77.0.1) and may hop to B (10.77.0.2) and back to make
// the scripted peer's sockets there. Each side has loopback up and a route for the limited
// broadcast, so discovery works between them and nothing reaches the machine's own network.
#include <string>

namespace gvtest {

class NetPair {
public:
    static constexpr const char* kAddressA = "10.77.0.1";
    static constexpr const char* kAddressB = "10.77.0.2";

    NetPair() = default;
    ~NetPair();
    NetPair(const NetPair&) = delete;
    NetPair& operator=(const NetPair&) = delete;

    // False with the reason when the namespaces cannot be made (the test is skipped then). A
    // process without the right to make network namespaces first enters a user namespace of its
    // own where it has it (a process that cannot do that either is refused).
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

// Scripted peer helpers: plain sockets, non-blocking where they wait.
int UdpSocket(int port, bool broadcast = false);
int TcpListen(int port);
bool SendTo(int fd, const void* data, int length, const char* address, int port);
// Waits up to timeoutMs for a datagram; its length, or -1.
int ReceiveFrom(int fd, void* buffer, int size, int timeoutMs, std::string* fromAddress = nullptr, int* fromPort = nullptr);

} // namespace gvtest
