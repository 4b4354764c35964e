/*
 * Links two players' devices over IPv4. UDP broadcasts find rooms, a TCP connection seats one
 * child in a room, and UDP datagrams with a small header carry the game's messages, straight to
 * the peer or through a relay. Sockets opened here are non-blocking, so progress depends on the
 * owner calling Update and UpdateDiscover regularly; role and mode choose the step that runs.
 * Incoming datagrams share m_ReceiveBuffer, so a message handed to OnDataReceived lasts only until
 * the next receive. Callbacks run inside these steps and may close the link, which is why sockets
 * are tested again after them.
 */
#include "link/net/GameNetwork.h"

#include "platform/Log.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stores the low byte first whatever the host's byte order: 0x01020304 becomes the bytes 04 03 02
// 01.
void PutLE32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (8 * i));
}

// Bytes pass through uint8_t before they are widened. Where char is signed, a byte 0xFF would
// otherwise become 0xFFFFFFFF and overwrite the bits of the higher bytes.
uint32_t GetLE32(const char* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(p[i])) << (8 * i);
    return v;
}

// Low byte first: the bytes 34 12 (hex) give 0x1234.
unsigned GetLE16(const char* p) { return unsigned(uint8_t(p[0])) | unsigned(uint8_t(p[1])) << 8; }

// Reads the present flags first so that adding O_NONBLOCK keeps the others. False when either
// fcntl call fails.
bool SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Address and port are stored in network byte order, as bind expects; the port is cut to its low
// 16 bits.
sockaddr_in AnyAddress(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(uint16_t(port));
    return a;
}

// Both sides hold network byte order, so they compare without conversion.
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// The firewall of the platform this ran on first; desktop Linux has none to open.
void PDL_SetFirewallPortStatus(int, int) {}

} // namespace

// The monotonic clock needs no window system, so a headless host (the relay) stamps its datagrams
// the same way.
uint32_t CGameNetwork::Now() const { return m_pClock ? m_pClock() : GetMonotonicMs(); }

void CGameNetwork::SetBroadcastAddress(const char* dotted)
{
    in_addr a{};
    m_nBroadcast = dotted && ::inet_pton(AF_INET, dotted, &a) == 1 ? a.s_addr : htonl(INADDR_BROADCAST);
}

namespace {

// The network namespace of the calling thread, 0 when it cannot be read.
uint64_t CurrentNetworkNamespace()
{
    struct stat own {};
    if (::stat("/proc/thread-self/ns/net", &own) != 0)
        return 0;
    // The shift binds tighter than the XOR, so the device number is moved up first and the inode
    // is mixed in. The result is good for comparing only: an inode beyond 32 bits overlaps the
    // device bits.
    return uint64_t(own.st_dev) << 32 ^ uint64_t(own.st_ino);
}

} // namespace

// A namespace that cannot be read counts as the root one, so in doubt the guard in StartDiscover
// refuses to broadcast.
bool CGameNetwork::IsRootNetworkNamespace() const
{
    const uint64_t own = CurrentNetworkNamespace();
    return own == 0 || own == m_nRootNamespace;
}

// The same id that is compared with m_nRootNamespace; its decimal text is the form
// GV_LAN_ROOT_NETNS takes.
uint64_t CGameNetwork::GetNetworkNamespaceId() { return CurrentNetworkNamespace(); }

CGameNetwork::CGameNetwork()
{
    std::memcpy(m_Magic, kMagic, kMagicBytes);
    m_iListenPort = -1;
    m_iRole = ROLE_NONE;
    m_iRoomPlayerCount = 0;
    m_iOwnAID = 0;
    m_iDiscovering = 0;
    // Zero means that no call has gone out yet, so the first searching step broadcasts at once.
    m_nLastBroadcast = 0;
    m_iGameStarted = 0;
    // A closed socket is -1, since 0 is a valid descriptor. This must be in place before anything
    // reaches CloseSocket.
    m_ChildSocket = m_ListenSocket = m_DiscoverySocket = m_GameSocket = m_RelaySocket = -1;
    m_nLastReceive = 0;
    m_iTcpData = 0;
    m_iDisconnectTick = kDefaultDisconnectTick;
    m_bKeep = 0;
    m_eHandshake = HS_NONE;
    m_nHandshakeStart = 0;
    m_nHandshakeBytes = 0;
    m_nRefused = 0;
    m_iNetworkMode = NETWORK_LAN;
    m_iTheOtherID = 0;
    GetLocalDeviceName(m_szDeviceName, sizeof m_szDeviceName);
    // Negative means nothing received yet, so a first sequence number of 0 is still taken over.
    m_iPrvReceiveIndex = -1;
    m_iSendPackageIndex = 0;
    m_iOtherPlayerTime = 0;
    m_iRcvBeforeKeyPackageCount = 0;
    m_iLostPackageSum = 0;
    m_iPingTime = 0;
    m_nBroadcast = htonl(INADDR_BROADCAST);
    m_pClock = nullptr;
    const char* only = std::getenv("GV_LAN_TEST_ONLY");
    // The guard is on only when the variable's text begins with '1'.
    m_bRootNamespaceGuard = only && *only == '1';
    // A test that starts the game inside a private namespace names the machine's own one; else
    // it is the one the link is made in (a test that moves on after that names it too).
    const char* root = std::getenv("GV_LAN_ROOT_NETNS");
    m_nRootNamespace = root && *root ? std::strtoull(root, nullptr, 10) : CurrentNetworkNamespace();
}

// Stop and not CleanUp: destruction closes the sockets without raising OnDisconnected.
CGameNetwork::~CGameNetwork() { Stop(); }

// Gives the host name up to its first dot ("den.home" becomes "den"), cut to fit the buffer and
// terminated. If the host name cannot be read the result is an empty string.
void CGameNetwork::GetLocalDeviceName(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    char host[256] = {};
    // The last byte is held back because gethostname need not terminate a name it had to cut; the
    // zeroed array then does.
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    if (char* dot = std::strchr(host, '.'))
        *dot = '\0';
    std::snprintf(buffer, std::size_t(size), "%s", host);
}

// Closes whatever was open and reports 0 in every case. Role, mode and the host table are not
// reset here.
int CGameNetwork::InitializeNetwork()
{
    Stop();
    return 0;
}

// Takes the member by reference and leaves it at -1, so closing twice is harmless and a reused
// descriptor number is not closed by mistake.
void CGameNetwork::CloseSocket(int& fd)
{
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    fd = -1;
}

// Opens a fresh discovery socket and returns 1, or 0 on failure. A failure goes through Stop, so
// it closes the room, child, game and relay sockets too, not just this one.
int CGameNetwork::StartDiscover()
{
    m_iDiscovering = 1;
    CloseSocket(m_DiscoverySocket);
    if (m_bRootNamespaceGuard && IsRootNetworkNamespace()) {
        GV_LOG_WARN("[Network] discovery refused: this is the machine's own network namespace");
        Stop();
        m_iDiscovering = 0;
        return 0;
    }
    m_DiscoverySocket = ::socket(AF_INET, SOCK_DGRAM, 0);
    bool ok = m_DiscoverySocket >= 0 && SetNonBlocking(m_DiscoverySocket);
    // Both sides need the known port: a room hears calls on it, and a searcher sends from it, so
    // the answers, which go to the sender's address and port, come back there.
    if (ok && (m_iRole == ROLE_NONE || m_iRole == ROLE_PARENT)) {
        PDL_SetFirewallPortStatus(kDiscoveryPort, 1);
        // Two games on one machine (or a game just restarted) share the discovery port.
        const int one = 1;
        ::setsockopt(m_DiscoverySocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // SO_REUSEADDR is set before this bind because it has no effect on a bind already made.
        const sockaddr_in any = AnyAddress(kDiscoveryPort);
        ok = ::bind(m_DiscoverySocket, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0;
    }
    if (ok) {
        const int one = 1;
        // Without SO_BROADCAST the system refuses a sendto aimed at a broadcast address.
        ok = ::setsockopt(m_DiscoverySocket, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) == 0;
    }
    if (!ok) {
        // Logged before Stop, whose own system calls may change errno.
        GV_LOG_WARN("[Network] discovery socket: %s", std::strerror(errno));
        Stop();
        return 0;
    }
    return 1;
}

// The host table stays as it is: entries age only in SearcherStep, so rooms already found can
// still be read after the search ends.
void CGameNetwork::StopDiscover()
{
    m_iDiscovering = 0;
    CloseSocket(m_DiscoverySocket);
}

// A device with no role searches and a parent answers; a child does neither.
void CGameNetwork::UpdateDiscover()
{
    if (!m_iDiscovering)
        return;
    if (m_iRole == ROLE_NONE)
        SearcherStep();
    else if (m_iRole == ROLE_PARENT)
        AnswerStep();
}

// The index is a table slot, not a position among the live rooms: a single room may sit in slot 3.
// The pointer leads into the table, where a later answer can overwrite it, so copy what must be
// kept.
const _Network_Discover_ParentInfo* CGameNetwork::GetHostInfo(int index) const
{
    if (index < 0 || index >= kHostTableSize || m_HostTable[index].age <= 0)
        return nullptr;
    return &m_HostTable[index].info;
}

// Counts live slots. Since these may have gaps between them, the count is no upper limit for
// GetHostInfo's index.
int CGameNetwork::GetHostCount() const
{
    int n = 0;
    for (const HostEntry& e : m_HostTable)
        n += e.age > 0;
    return n;
}

// A room is known by its name: a live entry with the same name is the one AddHost refreshes. The
// comparison stops at the size of the field. Gives -1 when there is no match.
int CGameNetwork::GetSameParentIndex(const char* name) const
{
    for (int i = 0; i < kHostTableSize; ++i)
        if (m_HostTable[i].age > 0 && std::strncmp(m_HostTable[i].info.name, name, sizeof m_HostTable[i].info.name) == 0)
            return i;
    return -1;
}

// Refreshes the entry of the same name, or else takes the first free slot. When the table is full
// a new room is dropped; it gets in with a later answer once a slot has expired.
void CGameNetwork::AddHost(const _Network_Discover_ParentInfo& info)
{
    int slot = GetSameParentIndex(info.name);
    if (slot < 0)
        for (int i = 0; i < kHostTableSize && slot < 0; ++i)
            if (m_HostTable[i].age <= 0)
                slot = i;
    if (slot < 0)
        return;
    m_HostTable[slot].info = info;
    m_HostTable[slot].age = kHostAge;
}

void CGameNetwork::SearcherStep()
{
    // Age counts calls of this step, not milliseconds. It is lowered before answers are read, so a
    // room heard in this step starts with its full kHostAge.
    for (HostEntry& e : m_HostTable)
        if (e.age > 0)
            --e.age;
    const uint32_t now = Now();
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10
    // it gives 0x20, or 32 ms.
    if (m_DiscoverySocket >= 0 && (m_nLastBroadcast == 0 || now - m_nLastBroadcast > kBroadcastIntervalMs)) {
        // A clock reading of 0 is stored as 1, since 0 stands for "never broadcast".
        m_nLastBroadcast = now ? now : 1;
        // The list goes out before the new call, so it shows the rooms still alive from earlier
        // calls, once per broadcast interval.
        OnHostsInfoEnumBegin(GetHostCount());
        for (int i = 0; i < kHostTableSize; ++i)
            if (m_HostTable[i].age > 0)
                OnHostsInfoEnum(m_HostTable[i].info, i);
        OnHostsInfoEnumEnd();
        PDL_SetFirewallPortStatus(kDiscoveryPort, 1);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = m_nBroadcast;
        to.sin_port = htons(kDiscoveryPort);
        // The call is nothing but the magic bytes. A failed or short send reopens the socket, so
        // that the search survives a network change; if that fails too, StartDiscover has closed
        // everything and the step ends.
        if (::sendto(m_DiscoverySocket, m_Magic, kMagicBytes, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
            kMagicBytes) {
            GV_LOG_DEBUG("[Network] discovery broadcast: %s", std::strerror(errno));
            if (!StartDiscover())
                return;
        }
    }
    // Every announcement that has arrived is read now.
    while (m_DiscoverySocket >= 0) {
        sockaddr_in from{};
        const ssize_t got = ReceiveDatagram(m_DiscoverySocket, from);
        // EAGAIN or EWOULDBLOCK just means the queue is empty, the normal way out of this loop.
        if (got < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                GV_LOG_WARN("[Network] recvfrom: %s", std::strerror(errno));
            return;
        }
        if (got != ssize_t(sizeof(_Network_Discover_ParentInfo)) ||
            std::memcmp(m_ReceiveBuffer, m_Magic, kMagicBytes) != 0)
            continue; // other searchers' 4-byte calls, or noise
        // The struct travels as raw memory, so both devices need the same layout and byte order.
        // It is copied out because the receive buffer need not be aligned for it.
        _Network_Discover_ParentInfo info;
        std::memcpy(&info, m_ReceiveBuffer, sizeof info);
        // The bytes come from another device, so the terminator is forced before the name is used
        // as a string.
        info.name[sizeof info.name - 1] = '\0';
        const uint8_t* ip = reinterpret_cast<const uint8_t*>(&from.sin_addr.s_addr);
        std::memset(info.address, 0, sizeof info.address);
        std::snprintf(info.address, sizeof info.address, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
        AddHost(info);
    }
}

// Returns the length of the next datagram that fits the buffer, or a negative value with errno
// set. Oversized ones are counted in m_nRefused and skipped. A result of 0 is an empty datagram,
// not a closed connection as it would be with TCP.
ssize_t CGameNetwork::ReceiveDatagram(int fd, sockaddr_in& from)
{
    for (;;) {
        // Set anew for each try, because recvfrom overwrites it with the length it stored.
        socklen_t fromLength = sizeof from;
        // MSG_TRUNC gives a datagram's whole length: one larger than the buffer arrives cut and
        // must never be read as if it were whole.
        const ssize_t got = ::recvfrom(fd, m_ReceiveBuffer, sizeof m_ReceiveBuffer, MSG_TRUNC,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got <= ssize_t(sizeof m_ReceiveBuffer))
            return got;
        ++m_nRefused;
    }
}

// Answers every waiting call directly to its sender. A call needs at least the magic bytes at its
// start; anything else is ignored.
void CGameNetwork::AnswerStep()
{
    while (m_DiscoverySocket >= 0) {
        sockaddr_in from{};
        const ssize_t got = ReceiveDatagram(m_DiscoverySocket, from);
        if (got < 0)
            return;
        if (got < kMagicBytes || std::memcmp(m_ReceiveBuffer, m_Magic, kMagicBytes) != 0)
            continue;
        // The address field goes out as zeros; the searcher fills it in from the datagram's
        // source.
        _Network_Discover_ParentInfo info{};
        std::memcpy(info.magic, m_Magic, kMagicBytes);
        // The port StartParent managed to bind, which the child later connects to.
        info.port = m_iListenPort;
        std::memcpy(info.name, m_szDeviceName, sizeof info.name);
        info.name[sizeof info.name - 1] = '\0';
        info.playerCount = m_iRoomPlayerCount;
        info.started = m_iGameStarted;
        ::sendto(m_DiscoverySocket, &info, sizeof info, 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
    }
}

// A socket that is already open is kept as it is, whatever port is asked for. On failure the
// member is back at -1 and the caller decides what else to close.
bool CGameNetwork::OpenGameSocket(int port)
{
    if (m_GameSocket >= 0)
        return true;
    m_GameSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in any = AnyAddress(port);
    const int one = 1;
    if (m_GameSocket >= 0)
        ::setsockopt(m_GameSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (m_GameSocket < 0 || !SetNonBlocking(m_GameSocket) ||
        ::bind(m_GameSocket, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        GV_LOG_WARN("[Network] game socket on port %d: %s", port, std::strerror(errno));
        CloseSocket(m_GameSocket);
        return false;
    }
    // Silence is measured from here; with an older time ReceiveGameData could declare the link
    // lost on its first call.
    m_nLastReceive = Now();
    return true;
}

// Opens a room: discovery starts answering and a TCP socket listens for children, whom ParentStep
// takes in. Returns 0, or kFail with every socket closed.
uint32_t CGameNetwork::StartParent()
{
    m_iOwnAID = 0;
    m_iGameStarted = 0;
    m_iRoomPlayerCount = 1;
    // The role must be set before StartDiscover: a role of child left from an earlier link would
    // leave the discovery socket unbound, and no call would be heard.
    m_iRole = ROLE_PARENT;
    std::memset(m_szChildName, 0, sizeof m_szChildName);
    std::memset(m_szChildAddress, 0, sizeof m_szChildAddress);
    CloseSocket(m_DiscoverySocket);
    if (!StartDiscover()) {
        Stop();
        return kFail;
    }
    CloseSocket(m_ListenSocket);
    m_ListenSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_ListenSocket < 0 || !SetNonBlocking(m_ListenSocket)) {
        Stop();
        return kFail;
    }
    const int one = 1;
    ::setsockopt(m_ListenSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Tries kFirstRoomPort, then the port below it, and so on until a bind succeeds. Any of them
    // will do, because searchers learn the port from the announcement.
    for (int i = 0; i < kRoomPortTries; ++i) {
        const int port = kFirstRoomPort - i;
        PDL_SetFirewallPortStatus(port, 1);
        const sockaddr_in any = AnyAddress(port);
        if (::bind(m_ListenSocket, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
            continue;
        m_iListenPort = port;
        if (::listen(m_ListenSocket, kListenBacklog) != 0) {
            Stop();
            return kFail;
        }
        ::setsockopt(m_ListenSocket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return 0;
    }
    GV_LOG_WARN("[Network] no room port free from %d down", kFirstRoomPort);
    Stop();
    return kFail;
}

// Closes the TCP connection only; the game socket and the listening socket stay open.
void CGameNetwork::CloseChild()
{
    CloseSocket(m_ChildSocket);
}

// Places go back to a default Joiner, so a later device does not inherit a half-received name.
void CGameNetwork::CloseJoiners()
{
    for (Joiner& j : m_Joiners) {
        CloseSocket(j.fd);
        j = Joiner{};
    }
}

bool CGameNetwork::HasJoiners() const
{
    for (const Joiner& j : m_Joiners)
        if (j.fd >= 0)
            return true;
    return false;
}

// Only chooses an index; closing a joiner that must make way is left to TakeJoiner. Gives -1 when
// all places are held and the oldest joiner is still within kNameFairMs.
int CGameNetwork::JoinerPlace() const
{
    // A free place, else the place of the joiner that came first, once it has had its fair time:
    // it has had more time to speak than a game needs.
    int place = -1;
    for (int i = 0; i < kJoiners; ++i) {
        const Joiner& j = m_Joiners[i];
        if (j.fd < 0)
            return i;
        // The signed difference finds the earlier time even across a clock wrap: 0x10 minus
        // 0xFFFFFFF0 is +32, so the joiner stamped 0xFFFFFFF0 is the older.
        if (place < 0 || int32_t(m_Joiners[place].since - j.since) > 0)
            place = i;
    }
    return place >= 0 && Now() - m_Joiners[place].since >= uint32_t(kNameFairMs) ? place : -1;
}

// Owns the descriptor from here on: it is either stored in a place or closed.
void CGameNetwork::TakeJoiner(int fd, const sockaddr_in& from)
{
    const int index = JoinerPlace();
    if (index < 0) {
        ::close(fd);
        return;
    }
    Joiner* place = &m_Joiners[index];
    if (place->fd >= 0)
        GV_LOG_DEBUG("[Network] a joining device that has not given its name makes way for a new one");
    // For a free place this does nothing, as its descriptor is negative.
    CloseSocket(place->fd);
    *place = Joiner{};
    place->fd = fd;
    place->from = from;
    place->since = Now();
}

// Gives each joiner one read per call, drops those that failed or ran out of time, and promotes at
// most one to child.
void CGameNetwork::HearJoiners()
{
    for (Joiner& j : m_Joiners) {
        if (j.fd < 0)
            continue;
        // A name arrives in pieces or late; nothing waits for it.
        const ssize_t got = ::recv(j.fd, j.name + j.bytes, std::size_t(kNameBytes - j.bytes), 0);
        if (got > 0)
            j.bytes += int(got);
        // At least one byte is always asked for, since a full name leaves the table at once; a
        // result of 0 therefore means that the device closed the connection.
        const bool failed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        // The time limit applies to incomplete names only: one completed by this very read is
        // accepted even if it is late.
        if (failed || (j.bytes < kNameBytes && Now() - j.since > uint32_t(kNameMs))) {
            GV_LOG_INFO("[Network] a joining device gave no name in time; its connection is closed");
            CloseSocket(j.fd);
            j = Joiner{};
        } else if (j.bytes == kNameBytes) {
            // The first joiner that names itself is the room's child; the others are closed.
            const Joiner named = j;
            // Clearing the place first takes the descriptor out of the table; otherwise
            // CloseJoiners would close the connection that is about to become the child's.
            j = Joiner{};
            CloseJoiners();
            AcceptChild(named);
            return;
        }
    }
}

// Takes over the joiner's connection as the child's. The game socket is opened before the AID is
// sent, because the child may send game datagrams as soon as it has read it.
void CGameNetwork::AcceptChild(const Joiner& joiner)
{
    m_ChildSocket = joiner.fd;
    m_PeerAddress = joiner.from;
    // The TCP connection's source port is of no use here: game datagrams go between fixed ports,
    // so only the IP address is kept.
    m_PeerAddress.sin_port = htons(kChildGamePort);
    const uint8_t* ip = reinterpret_cast<const uint8_t*>(&joiner.from.sin_addr.s_addr);
    std::snprintf(m_szChildAddress, sizeof m_szChildAddress, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    if (!OpenGameSocket(kParentGamePort)) {
        Stop();
        return;
    }
    std::memcpy(m_szChildName, joiner.name, kNameBytes - 1);
    m_szChildName[kNameBytes - 1] = '\0';
    char aid[kAidBytes];
    PutLE32(aid, kChildAID);
    // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE that would
    // end the process. On failure only the child is dropped and the room goes on listening.
    if (::send(m_ChildSocket, aid, kAidBytes, MSG_NOSIGNAL) != kAidBytes) {
        CloseChild();
        return;
    }
    // Needed although OpenGameSocket sets it too: that call leaves the time alone when the socket
    // was already open.
    m_nLastReceive = Now();
    OnChildConnected(kChildAID, m_szChildName);
}

void CGameNetwork::ParentStep()
{
    // Once the game has started a new connection is closed at once, as is one that comes while a
    // child is in the room. Until then each joins the joiners, and the first to give its name
    // is the child.
    // What the joiners have said is read before any new connection is taken, and again before one
    // would make way for it: a joiner whose name has come is taken, not pushed out. With every
    // place held by a joiner within its fair time, new connections wait in the backlog.
    if (m_iGameStarted)
        CloseJoiners();
    HearJoiners();
    while (m_ListenSocket >= 0) {
        if (m_ChildSocket < 0 && !m_iGameStarted) {
            const int place = JoinerPlace();
            // Either no place can be had, or the next connection would push a joiner out, so the
            // joiners are heard once more first.
            if (place < 0 || m_Joiners[place].fd >= 0) {
                HearJoiners();
                // If that hearing produced a child the loop goes on, and the connections still
                // waiting are accepted and closed.
                if (m_ChildSocket < 0 && JoinerPlace() < 0)
                    break;
            }
        }
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const int fd = ::accept(m_ListenSocket, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (fd < 0)
            break;
        // On Linux an accepted socket does not inherit O_NONBLOCK from the listening one. Without
        // it, the reads in HearJoiners would stall the game.
        if (m_ChildSocket >= 0 || m_iGameStarted || !SetNonBlocking(fd))
            ::close(fd);
        else
            TakeJoiner(fd, from);
    }
    // A name often arrives together with its connection, so the devices just taken are heard in
    // the same step.
    HearJoiners();
    if (IsChildConnected())
        ReceiveGameData(kChildAID);
    // Counted last, since the calls above may have gained or lost the child. AnswerStep announces
    // this number.
    m_iRoomPlayerCount = m_ChildSocket >= 0 ? 2 : 1;
}

// Starts joining a room and returns 0 while the connection is still being made; the outcome comes
// later through OnConnectFinished. The info is taken by value so that its address can be
// terminated here.
uint32_t CGameNetwork::StartChild(_Network_Discover_ParentInfo info)
{
    info.address[sizeof info.address - 1] = '\0';
    // Bound before connecting, so that datagrams the parent sends right after the handshake find
    // an open port.
    if (!OpenGameSocket(kChildGamePort)) {
        Stop();
        return kFail;
    }
    m_iRole = ROLE_CHILD;
    CloseSocket(m_DiscoverySocket);
    m_iDiscovering = 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(info.port & 0xFFFF));
    if (::inet_pton(AF_INET, info.address, &to.sin_addr) != 1) {
        GV_LOG_WARN("[Network] room address \"%s\" is not an IPv4 address", info.address);
        CleanUp();
        return kFail;
    }
    // Two ports on one address: the handshake uses the announced room port, game datagrams use
    // kParentGamePort.
    m_PeerAddress = to;
    m_PeerAddress.sin_port = htons(kParentGamePort);
    CloseSocket(m_ChildSocket);
    m_ChildSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    // A non-blocking connect normally reports EINPROGRESS, which is no failure; ChildStep watches
    // for the result.
    if (m_ChildSocket < 0 || !SetNonBlocking(m_ChildSocket) ||
        (::connect(m_ChildSocket, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        GV_LOG_INFO("[Network] connect to %s:%d: %s", info.address, info.port & 0xFFFF, std::strerror(errno));
        CleanUp();
        return kFail;
    }
    m_eHandshake = HS_CHILD_CONNECT;
    m_nHandshakeStart = Now();
    m_nHandshakeBytes = 0;
    return 0;
}

// The handshake state is cleared before any callback, so a callback that starts a new join is not
// overwritten. A failure raises OnDisconnected, through CleanUp, and then
// OnConnectFinished(false).
void CGameNetwork::FinishChildHandshake(bool ok)
{
    m_eHandshake = HS_NONE;
    if (!ok) {
        CleanUp();
        OnConnectFinished(false);
        return;
    }
    m_nLastReceive = Now();
    OnConnectFinished(true);
}

// Moves through connecting, sending the name and waiting for the AID, and reads game data only
// after that. A stage that completes falls through to the next within the same call.
void CGameNetwork::ChildStep()
{
    if (m_eHandshake == HS_CHILD_CONNECT || m_eHandshake == HS_CHILD_AID) {
        // One limit, counted from StartChild, covers both the connect and the wait for the AID.
        if (Now() - m_nHandshakeStart > uint32_t(kHandshakeMs)) {
            GV_LOG_INFO("[Network] the room did not answer in time");
            FinishChildHandshake(false);
            return;
        }
        if (m_eHandshake == HS_CHILD_CONNECT) {
            int error = 0;
            socklen_t length = sizeof error;
            char probe;
            // Connected once the socket reports no error and is writable; a refused connect shows
            // in SO_ERROR.
            if (::getsockopt(m_ChildSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
                GV_LOG_INFO("[Network] connect: %s", std::strerror(error));
                FinishChildHandshake(false);
                return;
            }
            // getpeername fails until the connection stands, so its success serves as the sign
            // that the name can be sent.
            sockaddr_in peer{};
            socklen_t peerLength = sizeof peer;
            if (::getpeername(m_ChildSocket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
                return; // still connecting
            (void)probe;
            // Sent at its full fixed size, padded with zeros, because the parent waits for exactly
            // kNameBytes.
            char name[kNameBytes] = {};
            std::memcpy(name, m_szDeviceName, kNameBytes - 1);
            if (::send(m_ChildSocket, name, kNameBytes, MSG_NOSIGNAL) != kNameBytes) {
                FinishChildHandshake(false);
                return;
            }
            m_eHandshake = HS_CHILD_AID;
        }
        // The AID may arrive in pieces; asking only for the rest keeps the read inside its
        // kAidBytes.
        const ssize_t got = ::recv(m_ChildSocket, m_HandshakeBuffer + m_nHandshakeBytes,
                                   std::size_t(kAidBytes - m_nHandshakeBytes), 0);
        if (got > 0)
            m_nHandshakeBytes += int(got);
        // A result of 0 means the room closed the connection, as it does when another joiner named
        // itself first or the game has started.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            FinishChildHandshake(false);
            return;
        }
        if (m_nHandshakeBytes < kAidBytes)
            return;
        const uint32_t aid = GetLE32(m_HandshakeBuffer);
        if (aid != uint32_t(kChildAID)) {
            GV_LOG_WARN("[Network] the room handed out AID %u; only %d is valid", aid, kChildAID);
            FinishChildHandshake(false);
            return;
        }
        // Set before the callback, so that OnConnectFinished already sees the device's own AID.
        m_iOwnAID = kChildAID;
        FinishChildHandshake(true);
        return;
    }
    ReceiveGameData(kParentAID);
}

// Does nothing without a role. Discovery is not driven from here; UpdateDiscover has to be called
// as well.
void CGameNetwork::Update()
{
    if (m_iRole == ROLE_PARENT)
        ParentStep();
    else if (m_iRole == ROLE_CHILD) {
        if (m_iNetworkMode == NETWORK_RELAY)
            ReceiveRelayData();
        else
            ChildStep();
    }
}

// Reads all waiting datagrams, passes on those from the peer whose length is right, and then
// checks for silence.
void CGameNetwork::ReceiveGameData(int senderAid)
{
    if (m_GameSocket < 0)
        return;
    for (;;) {
        sockaddr_in from{};
        const ssize_t got = ReceiveDatagram(m_GameSocket, from);
        if (got < 0)
            break;
        if (!SameEndpoint(from, m_PeerAddress)) {
            ++m_nRefused;
            continue;
        }
        // The size is tested first, so the length field is not read from bytes of an earlier
        // datagram. The field must match exactly: 10 bytes after the header must be announced as
        // 10.
        if (got < kHeaderSize || GetLE32(m_ReceiveBuffer + kHeaderLength) != uint32_t(got - kHeaderSize)) {
            ++m_nRefused;
            continue;
        }
        const int sequence = int(GetLE32(m_ReceiveBuffer + kHeaderSequence));
        // The peer's own clock: the child's on the parent, the parent's on a child.
        const int peerTime = m_iRole == ROLE_PARENT ? kHeaderChildTime : kHeaderParentTime;
        m_iOtherPlayerTime = int(GetLE32(m_ReceiveBuffer + peerTime));
        // Recorded, not enforced: late or repeated datagrams are still handed on, so the receiver
        // has to cope with them.
        m_iPrvReceiveIndex = sequence;
        m_nLastReceive = Now();
        OnDataReceived(senderAid, m_ReceiveBuffer + kHeaderSize, int(got - kHeaderSize));
        if (m_GameSocket < 0)
            return; // the receiver ended the link
    }
    // Checked after the queue is emptied, so that datagrams that waited during a long pause
    // between calls still count. Closing the game socket makes the loss be reported once, as the
    // next call returns at the top.
    if (Now() - m_nLastReceive > DisconnectMs()) {
        GV_LOG_INFO("[Network] nothing from the %s for %u ms: the link is lost",
                    m_iRole == ROLE_PARENT ? "child" : "parent", DisconnectMs());
        if (m_iRole == ROLE_PARENT) {
            CloseSocket(m_GameSocket);
            CloseChild();
            OnDisconnected(kChildAID);
        } else {
            CloseSocket(m_GameSocket);
            OnDisconnected(kParentAID);
        }
    }
}

// The relay's counterpart of ReceiveGameData. It does not judge silence; it only notes in
// m_nRelayHeardAt when the relay last answered.
void CGameNetwork::ReceiveRelayData()
{
    if (m_RelaySocket < 0)
        return;
    for (;;) {
        sockaddr_in from{};
        const ssize_t got = ReceiveDatagram(m_RelaySocket, from);
        if (got < 0)
            return;
        // The datagram holds the message its header announces, or that and the trailer the
        // relay may append; only bytes that arrived are ever handed on.
        const uint32_t announced = got >= kRelayHeaderSize ? GetLE32(m_ReceiveBuffer + kHeaderLength) : 0;
        const uint32_t carried = got >= kRelayHeaderSize ? uint32_t(got - kRelayHeaderSize) : 0;
        const int trailer = RelayTrailerBytes();
        // The sum is made in 64 bits because the announced length comes from outside. In 32 bits,
        // 0xFFFFFFFC plus a trailer of 8 would wrap to 4 and match a datagram carrying 4 bytes.
        if (!SameEndpoint(from, m_RelayAddress) || got < kRelayHeaderSize ||
            (announced != carried && !(trailer > 0 && uint64_t(announced) + uint32_t(trailer) == carried))) {
            ++m_nRefused;
            continue;
        }
        const char* message = m_ReceiveBuffer + kRelayHeaderSize;
        // The relay's word about this device's seat is the link's own: no sequence, no message.
        if (announced == uint32_t(kRelayAdmissionBytes) && carried == announced &&
            GetLE16(message) == unsigned(kRelayAdmissionType)) {
            HearRelayAdmission(message);
            // Answering a challenge sends a datagram, and a failed send closes the relay socket.
            if (m_RelaySocket < 0)
                return;
            continue;
        }
        // An ordinary message comes only to a seated device, so it also ends any waiting or
        // given-up state.
        m_iRelayAdmission = RELAY_SEATED;
        m_iRelayPlace = 0;
        m_nRelayHeardAt = Now();
        const uint32_t sequence = GetLE32(m_ReceiveBuffer + kHeaderSequence);
        // Keeps the highest number seen: after 5, 7 and 6 it stays at 7. The late datagram is
        // still handed on.
        if (m_iPrvReceiveIndex < 0 || sequence > uint32_t(m_iPrvReceiveIndex))
            m_iPrvReceiveIndex = int(sequence);
        m_iOtherPlayerTime = int(GetLE32(m_ReceiveBuffer + kHeaderParentTime));
        const uint32_t flags = GetLE32(m_ReceiveBuffer + kRelayHeaderFlags);
        // Counts flagged datagrams in a row; one without the flag sets it back to 0.
        m_iRcvBeforeKeyPackageCount = (flags & kRelayFlagKey) ? m_iRcvBeforeKeyPackageCount + 1 : 0;
        if (flags & kRelayFlagKeep) {
            // Keeps the latest sequence number for each of two slots. SendData returns them in
            // turn, slot 0 with its even sequence numbers and slot 1 with its odd ones.
            m_RelayEcho[(flags & kRelayFlagEchoSlot) ? 1 : 0] = int32_t(sequence);
            m_bKeep = 1;
        } else {
            m_bKeep = 0;
        }
        // The length is what arrived after the header, so it includes the trailer when the relay
        // added one.
        OnDataReceived(kParentAID, m_ReceiveBuffer + kRelayHeaderSize, int(got - kRelayHeaderSize));
    }
}

// The caller has checked that the message is exactly kRelayAdmissionBytes long, so its fields are
// read without further tests.
void CGameNetwork::HearRelayAdmission(const char* message)
{
    auto get16 = [message](int at) { return int(GetLE16(message + at)); };
    switch (get16(kRelayAdmissionWhat)) {
    case RELAY_PROVE: {
        // The token goes back as it came; a challenge alone is no sign that a seat will come, so
        // it does not count as the relay's answer.
        // From now on every datagram carries it too.
        char proof[kRelayAdmissionBytes] = {};
        // One 32-bit write fills two 16-bit fields: the type in bytes 0 and 1, RELAY_PROVE in
        // bytes 2 and 3.
        PutLE32(proof, uint32_t(kRelayAdmissionType) | uint32_t(RELAY_PROVE) << 16);
        std::memcpy(proof + kRelayAdmissionToken, message + kRelayAdmissionToken, kRelayTokenBytes);
        std::memcpy(m_RelayToken, message + kRelayAdmissionToken, kRelayTokenBytes);
        m_bRelayToken = true;
        // Only the unheard state moves on, so a later challenge does not undo a seat or a place in
        // the line.
        if (m_iRelayAdmission == RELAY_UNHEARD)
            m_iRelayAdmission = RELAY_PROVE;
        SendData(proof, kRelayAdmissionBytes, -1);
        return;
    }
    case RELAY_IN_LINE:
    case RELAY_FULL:
    case RELAY_OUT: {
        // Its place in the line, no place at all, or its place given up: each is the relay's
        // answer. A place given up stays so (the relay may answer the next datagram as a
        // newcomer's).
        const int what = get16(kRelayAdmissionWhat);
        // Being out lasts until an ordinary message shows a seat or StartClientSocket begins
        // afresh.
        if (m_iRelayAdmission == RELAY_OUT && what != RELAY_OUT)
            return;
        // Logged on a change of state only; moving up within the line updates the place silently.
        if (m_iRelayAdmission != what && what == RELAY_IN_LINE)
            GV_LOG_INFO("[Network] the relay has no free seat: waiting in its line, place %d of %d",
                        get16(kRelayAdmissionPlace), get16(kRelayAdmissionWaiting));
        else if (m_iRelayAdmission != what)
            GV_LOG_INFO("[Network] %s", what == RELAY_FULL ? "the relay has no place for this device"
                                                          : "the relay gave up this device's place in its line");
        m_iRelayAdmission = what;
        m_iRelayPlace = what == RELAY_IN_LINE ? get16(kRelayAdmissionPlace) : 0;
        m_nRelayHeardAt = Now();
        return;
    }
    default:
        ++m_nRefused;
        return;
    }
}

// Sends one message by relay or straight to the peer and returns 0 or kFail; 0 means handed to the
// system, not delivered. The aid does not choose the receiver; it only names the child if a
// parent's send ends the link.
uint32_t CGameNetwork::SendData(const char* data, int length, int aid)
{
    if (length < 0 || !data)
        return kFail;
    char buffer[kBufferSize];
    if (m_iNetworkMode == NETWORK_RELAY) {
        const int trailer = m_bRelayToken ? kRelayTokenBytes : 0;
        // Header, message and trailer must fit the buffer together, so holding a token lowers the
        // longest message allowed.
        if (m_RelaySocket < 0 || length > kBufferSize - kRelayHeaderSize - trailer)
            return kFail;
        // The number is used up even if the send fails, so the receiver may see gaps.
        const int sequence = m_iSendPackageIndex++;
        PutLE32(buffer + kHeaderLength, uint32_t(length));
        PutLE32(buffer + kHeaderSequence, uint32_t(sequence));
        PutLE32(buffer + kHeaderParentTime, uint32_t(m_iOtherPlayerTime));
        PutLE32(buffer + kHeaderChildTime, Now());
        PutLE32(buffer + kRelayHeaderFlags, uint32_t(m_RelayEcho[sequence & 1]));
        std::memcpy(buffer + kRelayHeaderSize, data, std::size_t(length));
        std::memcpy(buffer + kRelayHeaderSize + length, m_RelayToken, std::size_t(trailer));
        const ssize_t sent = ::sendto(m_RelaySocket, buffer, std::size_t(length + kRelayHeaderSize + trailer), 0,
                                      reinterpret_cast<const sockaddr*>(&m_RelayAddress), sizeof m_RelayAddress);
        if (sent < 0) {
            CloseSocket(m_RelaySocket);
            return kFail;
        }
        return 0;
    }
    if (m_iNetworkMode == NETWORK_BLUETOOTH)
        return 0; // no Bluetooth service on this platform
    if (length > kBufferSize - kHeaderSize || m_GameSocket < 0)
        return kFail;
    if (m_iRole == ROLE_PARENT && !IsChildConnected())
        return kFail;
    const uint32_t now = Now();
    PutLE32(buffer + kHeaderLength, uint32_t(length));
    PutLE32(buffer + kHeaderSequence, uint32_t(m_iSendPackageIndex++));
    // Each side writes its own clock in its own field and returns the last time it heard from the
    // peer in the other. A device whose time 1000 comes back at 1040 knows the trip took 40 ms,
    // including the wait on the far side.
    PutLE32(buffer + kHeaderParentTime, m_iRole == ROLE_PARENT ? now : uint32_t(m_iOtherPlayerTime));
    PutLE32(buffer + kHeaderChildTime, m_iRole == ROLE_PARENT ? uint32_t(m_iOtherPlayerTime) : now);
    std::memcpy(buffer + kHeaderSize, data, std::size_t(length));
    const ssize_t sent = ::sendto(m_GameSocket, buffer, std::size_t(length + kHeaderSize), 0,
                                  reinterpret_cast<const sockaddr*>(&m_PeerAddress), sizeof m_PeerAddress);
    if (sent < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)
            return kFail; // a full send queue loses this datagram only
        GV_LOG_INFO("[Network] send: %s", std::strerror(errno));
        // Any other error ends the link. The socket is closed before the callback, so the callback
        // may already start a new one.
        CloseSocket(m_GameSocket);
        OnDisconnected(m_iRole == ROLE_PARENT ? (aid < 0 ? kChildAID : aid) : kParentAID);
        return kFail;
    }
    return 0;
}

// Null clears the name. A longer one is cut, and the cleared last byte keeps it terminated.
void CGameNetwork::SetChildName(const char* name)
{
    std::memset(m_szChildName, 0, sizeof m_szChildName);
    if (name)
        std::memcpy(m_szChildName, name, strnlen(name, sizeof m_szChildName - 1));
}

// Prepares the relay link and returns 1, or 0 on failure, when the mode stays as it was. UDP makes
// no connection, so 1 does not mean that the relay has answered; m_iRelayAdmission tells that. The
// role is not set here, and Update reads the relay only for a child.
int CGameNetwork::StartClientSocket(const char* address, int port)
{
    if (!address)
        return 0;
    CloseSocket(m_RelaySocket);
    std::memset(&m_RelayAddress, 0, sizeof m_RelayAddress);
    m_RelayAddress.sin_family = AF_INET;
    m_RelayAddress.sin_port = htons(uint16_t(port));
    if (::inet_pton(AF_INET, address, &m_RelayAddress.sin_addr) != 1)
        return 0;
    m_RelaySocket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_RelaySocket < 0 || !SetNonBlocking(m_RelaySocket)) {
        CloseSocket(m_RelaySocket);
        return 0;
    }
    m_iPrvReceiveIndex = -1;
    m_iNetworkMode = NETWORK_RELAY;
    m_iRelayAdmission = RELAY_UNHEARD;
    m_iRelayPlace = 0;
    m_nRelayHeardAt = Now();
    // A token belongs to the relay that issued it, so an earlier one is not sent to the new relay.
    m_bRelayToken = false;
    return 1;
}

// Takes over a socket opened elsewhere, without discovery or handshake. From here on it belongs to
// this object, and Stop closes it.
void CGameNetwork::StartParent_OL(int socket, const sockaddr_in& peer)
{
    m_GameSocket = socket;
    m_PeerAddress = peer;
    m_iRole = ROLE_PARENT;
    m_iOwnAID = kParentAID;
    m_iRoomPlayerCount = 1;
    m_iGameStarted = 0;
    m_iSendPackageIndex = 0;
    m_nLastReceive = Now();
}

// The mode decides which socket and address are filled, so it must be set before this call;
// StartClientSocket sets it for the relay.
void CGameNetwork::StartChild_OL(int socket, const sockaddr_in& peer)
{
    if (m_iNetworkMode == NETWORK_RELAY) {
        m_RelaySocket = socket;
        m_RelayAddress = peer;
    } else {
        m_GameSocket = socket;
        m_PeerAddress = peer;
    }
    m_iRole = ROLE_CHILD;
    m_iOwnAID = kChildAID;
    m_iSendPackageIndex = 0;
    m_nLastReceive = Now();
}

void CGameNetwork::StartBluetooth(bool host)
{
    // No Bluetooth service backs this link on the desktop; the roles are kept for the callers.
    m_iNetworkMode = NETWORK_BLUETOOTH;
    m_iRole = host ? ROLE_PARENT : ROLE_CHILD;
    m_iOwnAID = host ? kParentAID : kChildAID;
    if (host) {
        m_iGameStarted = 0;
        m_iRoomPlayerCount = 1;
    }
}

// Closes every socket and ends discovery and any handshake, without a callback. Role, mode, names
// and the host table stay as they were. It may be called repeatedly.
void CGameNetwork::Stop()
{
    m_eHandshake = HS_NONE;
    CloseJoiners();
    CloseSocket(m_ChildSocket);
    CloseSocket(m_ListenSocket);
    StopDiscover();
    CloseSocket(m_GameSocket);
    CloseSocket(m_RelaySocket);
    m_iListenPort = -1;
}

// Closes first and reports afterwards, so the callback finds no socket open. It passes this
// device's own AID, whereas ReceiveGameData reports a lost peer by the peer's.
void CGameNetwork::CleanUp()
{
    Stop();
    OnDisconnected(m_iOwnAID);
}
