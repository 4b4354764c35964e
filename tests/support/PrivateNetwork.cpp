/*
 * Gives network tests namespaces cut off from the machine's network, and small IPv4 socket helpers
 * to use inside them. EnterPrivateNetwork makes one namespace with loopback up; NetPair makes two
 * joined by a veth link and switches the calling thread between them. A socket belongs to the
 * namespace its thread was in when it was opened, so a test enters a side first and opens its
 * sockets there.
 */
#include "PrivateNetwork.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gvtest {

namespace {

// The shell inherits the calling thread's network namespace, so the same command acts on A or B
// depending on which was entered last.
bool Run(const std::string& command, std::string& why)
{
    const std::string quiet = command + " >/dev/null 2>&1";
    if (std::system(quiet.c_str()) != 0) {
        why = "failed: " + command;
        return false;
    }
    return true;
}

// Reads thread-self because unshare and setns move just the calling thread. The open descriptor
// keeps the namespace alive after the thread has left it.
int OpenOwnNamespace() { return ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC); }

// The namespace the test process started in (earlier tests of the same process leave the thread
// in their own private namespace).
const int s_fdProcessStart = OpenOwnNamespace();

// Becomes root of a user namespace of its own (the user and group mapped to 0), where network
// namespaces may be made without privileges on the machine.
bool EnterOwnUserNamespace(std::string& why)
{
    // Both ids are read before the unshare: until the maps are written, the new namespace reports
    // the overflow ids instead.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    // The kernel refuses this in a process with more than one thread.
    if (::unshare(CLONE_NEWUSER) != 0) {
        why = std::string("no user namespace: unshare(CLONE_NEWUSER): ") + std::strerror(errno);
        return false;
    }
    // An id map has to arrive in a single write, so a short write counts as a failure.
    auto write = [](const char* path, const std::string& text) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // Without privileges the kernel accepts a gid_map only after setgroups is denied. The result
    // is not looked at here, as a refusal shows up in the gid_map write.
    write("/proc/self/setgroups", "deny");
    // With uid 1000 the line reads "0 1000 1": id 0 inside stands for 1000 outside, for a range of
    // one id.
    if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
        !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
        why = std::string("no user namespace: the id maps were refused: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::string NoPrivateNetwork(const std::string& why)
{
    return "a network test runs only in a network namespace it makes itself, and this one could not be made ("
           + why + "): run the tests as root, or allow unprivileged user namespaces";
}

bool EnterPrivateNetwork(std::string& why)
{
    why.clear();
    // Only EPERM leads to the user namespace and a second try; another error fails at once. An
    // empty reason afterwards means that the user namespace was not the obstacle, so errno still
    // belongs to the last unshare.
    if (::unshare(CLONE_NEWNET) != 0 && (errno != EPERM || !EnterOwnUserNamespace(why) || ::unshare(CLONE_NEWNET) != 0)) {
        if (why.empty())
            why = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
        return false;
    }
    // A new network namespace starts with loopback down. The socket sends nothing; it is just a
    // handle for the interface ioctls.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        why = std::string("no socket to bring loopback up: ") + std::strerror(errno);
        return false;
    }
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // Adds to the flags just read, so the others stay as they were.
    request.ifr_flags = short(request.ifr_flags | IFF_UP | IFF_RUNNING);
    ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    if (!ok)
        why = std::string("loopback could not be brought up: ") + std::strerror(errno);
    return ok;
}

NetPair::~NetPair()
{
    if (m_fdA >= 0)
        ::close(m_fdA);
    if (m_fdB >= 0)
        ::close(m_fdB);
}

bool NetPair::Build(std::string& why)
{
    if (::unshare(CLONE_NEWNET) != 0 && (errno != EPERM || !EnterOwnUserNamespace(why) || ::unshare(CLONE_NEWNET) != 0)) {
        if (why.empty())
            why = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
        return false;
    }
    m_fdA = OpenOwnNamespace();
    // Leaves A, which m_fdA keeps alive, for a fresh namespace that becomes B. The thread already
    // has the rights by now, so there is no second way in.
    if (::unshare(CLONE_NEWNET) != 0) {
        why = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
        return false;
    }
    m_fdB = OpenOwnNamespace();
    if (m_fdA < 0 || m_fdB < 0) {
        why = "no handle on the namespaces";
        return false;
    }
    // In B now.
    if (!Run("ip link set lo up", why))
        return false;
    EnterA();
    // The descriptor closes on exec, so the ip command reaches B through this process's /proc
    // entry instead.
    const std::string intoB = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(m_fdB);
    if (!Run("ip link set lo up", why) || !Run("ip link add va type veth peer name vb", why) ||
        !Run("ip link set vb netns " + intoB, why) || !Run(std::string("ip addr add ") + kAddressA + "/24 dev va", why) ||
        !Run("ip link set va up", why) || !Run("ip route add 255.255.255.255/32 dev va", why))
        return false;
    EnterB();
    if (!Run(std::string("ip addr add ") + kAddressB + "/24 dev vb", why) || !Run("ip link set vb up", why) ||
        !Run("ip route add 255.255.255.255/32 dev vb", why))
        return false;
    EnterA();
    // The link needs a moment to come up (carrier on both ends).
    for (int i = 0; i < 100; ++i) {
        // Asked up to 100 times, 20 ms apart, so the wait lasts about two seconds plus the
        // commands' own time.
        if (std::system("ip link show va | grep -q LOWER_UP") == 0)
            return true;
        ::usleep(20000);
    }
    why = "the veth pair did not come up";
    return false;
}

// These move the calling thread alone; sockets already open stay in their old namespace, so one
// thread can talk through both ends.
void NetPair::EnterA() { ::setns(m_fdA, CLONE_NEWNET); }
void NetPair::EnterB() { ::setns(m_fdB, CLONE_NEWNET); }
void NetPair::EnterStart() { ::setns(s_fdProcessStart, CLONE_NEWNET); }

int UdpSocket(int port, bool broadcast)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Without this option the kernel refuses to send to a broadcast address.
    if (broadcast)
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int TcpListen(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    // The zeroed address binds to every local interface. The caller owns the returned descriptor
    // and accepts on it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendTo(int fd, const void* data, int length, const char* address, int port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, address, &to.sin_addr);
    return ::sendto(fd, data, std::size_t(length), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == length;
}

int ReceiveFrom(int fd, void* buffer, int size, int timeoutMs, std::string* fromAddress, int* fromPort)
{
    // A timeout gives -1, while 0 is an empty datagram; one longer than the buffer is cut to size.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1)
        return -1;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = ::recvfrom(fd, buffer, std::size_t(size), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (fromAddress) {
        char text[32];
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        *fromAddress = text;
    }
    if (fromPort)
        *fromPort = ntohs(from.sin_port);
    return int(got);
}

} // namespace gvtest
