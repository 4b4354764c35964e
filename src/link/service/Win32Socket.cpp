/*
 * Most calls here are meant to be polled: a caller repeats them and each one moves an attempt a
 * step further, with m_nConnectState recording how far it has come. The calls getaddrinfo and
 * connect, which can block, run in detached workers for GetHostByName and Connect; a resolved
 * address then reaches the socket through the layer's host cache, a connect result through its
 * shared block. On a secure socket the TLS handshake runs on the calling thread after the TCP
 * connect, and from then on Send and Recv go through the session instead of the bare descriptor.
 * ConnectTo and ConnectByName are the exception: they connect on the calling thread and can block
 * there. Close releases session and descriptor together and may be called at any point.
 */
#include "link/service/Win32Socket.h"

#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// What a lookup worker hands back: the in-progress mark and whether the name failed.
struct CWin32Socket::LookupBlock {
    // Cleared by the worker as its last step, after the cache entry or the failed mark, so a
    // reader that sees 0 also sees the outcome.
    std::atomic<int> inProgress {0};
    std::atomic<int> failed {0};
    // Set before the thread starts and only read afterwards, so both threads may use it without a
    // lock.
    std::string name;
};

// What a connect worker hands back: -1 pending, 1 connected, 0 failed. The worker connects its
// own duplicate of the descriptor, so closing the socket meanwhile never lets the worker reach
// a descriptor number that has been given to someone else.
struct CWin32Socket::ConnectBlock {
    std::atomic<int> result {-1};
    int descriptor = -1;
    sockaddr_in address {};
};

// ---- the host cache -----------------------------------------------------------------------------

bool CWin32HostCache::Find(const std::string& name, VXHostEntry& out)
{
    std::lock_guard<std::mutex> lock(l_hostLock);
    for (int i = 0; i < l_count; ++i) {
        if (l_host[i].name == name) {
            out.length = l_host[i].length;
            std::memcpy(out.address, l_host[i].address, sizeof out.address);
            // A hit renews the entry, so a host in steady use outlives ones stored after it. The
            // clock is a plain counter under the lock, not a time, so no two uses tie.
            l_host[i].lastUse = ++l_useClock;
            return true;
        }
    }
    return false;
}

// Overwrites an entry of the same name, so a name never takes two slots. The length must lie in
// 0..16, the size of the entry's address array.
void CWin32HostCache::Store(const std::string& name, const unsigned char* address, int length)
{
    std::lock_guard<std::mutex> lock(l_hostLock);
    int slot = -1;
    for (int i = 0; i < l_count && slot < 0; ++i)
        if (l_host[i].name == name)
            slot = i;
    if (slot < 0 && l_count < kHostCacheSize)
        slot = l_count++;
    if (slot < 0) {
        // Full: the entry used longest ago makes room, so a new host never fails for good.
        slot = 0;
        // With lastUse values 5, 2, 9 and 4 the scan ends on slot 1, which is then overwritten.
        for (int i = 1; i < l_count; ++i)
            if (l_host[i].lastUse < l_host[slot].lastUse)
                slot = i;
    }
    Entry& entry = l_host[slot];
    entry.name = name;
    entry.length = length;
    // Bytes past the length read as zero even when the slot held another address before.
    std::memset(entry.address, 0, sizeof entry.address);
    std::memcpy(entry.address, address, std::size_t(length));
    entry.lastUse = ++l_useClock;
}

// A worker still running may store its result after this, so the cache can fill again without a
// new lookup being started.
void CWin32HostCache::Clear()
{
    std::lock_guard<std::mutex> lock(l_hostLock);
    for (Entry& entry : l_host)
        entry = Entry {};
    l_count = 0;
}

int CWin32HostCache::Count() const
{
    std::lock_guard<std::mutex> lock(l_hostLock);
    return l_count;
}

namespace {

// Matches case-insensitively and allows one trailing dot: for "host.invalid." the dot is dropped,
// end becomes 12 and the last 8 characters match. "notinvalid" does not match, because the suffix
// includes its own dot.
bool IsReservedInvalid(const char* name)
{
    const std::size_t n = std::strlen(name);
    const char* suffix = ".invalid";
    const std::size_t k = std::strlen(suffix);
    std::size_t end = n;
    if (end && name[end - 1] == '.')
        --end;
    // The second test takes the bare word of 7 characters, which has no leading dot to compare.
    return (end >= k && strncasecmp(name + end - k, suffix, k) == 0) ||
           (end == k - 1 && strncasecmp(name, suffix + 1, k - 1) == 0);
}

// Both pointers are taken by value, so block and cache live until the thread returns even when
// socket and layer are gone. Success puts no address in the block: the socket finds it in the
// cache at its next GetHostByName.
void LookupWorker(std::shared_ptr<CWin32Socket::LookupBlock> block, std::shared_ptr<CWin32HostCache> cache)
{
    addrinfo hints {};
    // The callers build a sockaddr_in from exactly four bytes, so IPv6 results must not come back.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(block->name.c_str(), nullptr, &hints, &result) == 0 && result) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
        cache->Store(block->name, reinterpret_cast<const unsigned char*>(&in->sin_addr), 4);
        freeaddrinfo(result);
        block->inProgress.store(0);
        return;
    }
    if (result)
        freeaddrinfo(result);
    // The failed mark goes first: once inProgress reads 0, GetHostByName relies on it, and the
    // opposite order could make it start a second lookup of a name that has just failed.
    block->failed.store(1);
    block->inProgress.store(0);
}

// The duplicate refers to the same open socket as the original, so a success here connects the
// original descriptor too, and closing the duplicate leaves that connection up.
void ConnectWorker(std::shared_ptr<CWin32Socket::ConnectBlock> block)
{
    const int ok =
        ::connect(block->descriptor, reinterpret_cast<const sockaddr*>(&block->address), sizeof block->address) == 0;
    ::close(block->descriptor);
    block->result.store(ok ? 1 : 0);
}

// A dotted IPv4 address (four numbers of 0..255, nothing else) and a port of 0..65535.
bool DottedAddress(const char* dotted, int port, sockaddr_in& out)
{
    bool ok = false;
    const uint32_t address = XP_API_IP_STR2INT(dotted, &ok);
    if (!ok || port < 0 || port > 65535)
        return false;
    out = sockaddr_in {};
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<uint16_t>(port));
    auto* bytes = reinterpret_cast<unsigned char*>(&out.sin_addr);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(address >> (8 * i));
    return true;
}

std::string DottedOf(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

// The first IPv4 address of this machine's own host name.
bool OwnAddress(std::string& out)
{
    char name[256] = {};
    // The last byte stays out of reach and zero, since gethostname need not terminate a name it
    // had to cut.
    if (::gethostname(name, sizeof name - 1) != 0)
        return false;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    // The name goes through the resolver on the calling thread, so this can block. Where the host
    // table maps the name to a loopback address, that address is the result.
    if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result) {
        if (result)
            freeaddrinfo(result);
        return false;
    }
    out = DottedOf(*reinterpret_cast<const sockaddr_in*>(result->ai_addr));
    freeaddrinfo(result);
    return true;
}

// Lets StepHandshake choose between checking the certificate against an address and against a host
// name.
bool IsAddressLiteral(const char* host)
{
    in_addr a {};
    return inet_pton(AF_INET, host, &a) == 1;
}

} // namespace

// ---- the socket layer ----------------------------------------------------------------------------

CVXPlayerSocketFactory::CVXPlayerSocketFactory()
    : m_pHostCache(std::make_shared<CWin32HostCache>())
{
}

CVXPlayerSocketFactory::~CVXPlayerSocketFactory()
{
    // Sockets still holding a session keep their own reference to the context.
    if (l_sslContext)
        SSL_CTX_free(l_sslContext);
}

// Empties the cache in place rather than replacing it, so workers already started go on sharing
// the same one. The TLS context is not touched.
void CVXPlayerSocketFactory::Clearup()
{
    m_pHostCache->Clear();
}

int CVXPlayerSocketFactory::GetHostCacheCount() const
{
    return m_pHostCache->Count();
}

// The sum is made in unsigned arithmetic because a millisecond counter wraps and signed overflow
// is undefined: 2147483647 plus an offset of 1 gives the lowest int. Times must therefore be
// compared by their difference, not with a plain less-than.
int CVXPlayerSocketFactory::GetTime() const
{
    const int now = m_clock ? m_clock() : XP_API_GET_TIME();
    return static_cast<int>(static_cast<uint32_t>(now) + static_cast<uint32_t>(l_clockOffset));
}

// Null and the empty string both select the system's authorities. A new path takes effect when
// SecureContext next builds a context; the same path with a context in place changes nothing, so
// the file is not read a second time.
void CVXPlayerSocketFactory::SetCAFile(const char* path)
{
    const std::string wanted = path ? path : "";
    if (wanted == l_caFile && l_sslContext)
        return;
    l_caFile = wanted;
    if (l_sslContext) {
        // Sockets still holding a session keep their own reference to the old context.
        SSL_CTX_free(l_sslContext);
        l_sslContext = nullptr;
    }
}

ssl_ctx_st* CVXPlayerSocketFactory::SecureContext()
{
    if (l_sslContext)
        return l_sslContext;
    // A peer that closes while we write must not end the program.
    struct sigaction current {};
    // Only the default action is replaced, so a handler installed by the program stays. Send
    // passes MSG_NOSIGNAL for plain sockets, but SSL_write has no such flag, hence the setting for
    // the whole process.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context)
        return nullptr;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // With this mode a client handshake fails when the certificate chain does not verify. The name
    // to compare differs for each session and is set in StepHandshake.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    // Partial writes let a secure Send return a count below len, as a plain one may. The moving
    // buffer mode lets the caller repeat a Send that returned 0 with the same bytes at another
    // address, which OpenSSL would otherwise reject as a bad retry.
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    const bool loaded = l_caFile.empty() ? SSL_CTX_set_default_verify_paths(context) == 1
                                         : SSL_CTX_load_verify_locations(context, l_caFile.c_str(), nullptr) == 1;
    // The context is kept even so. Verification stays on, so a peer whose issuer was not loaded is
    // refused during the handshake.
    if (!loaded)
        GV_LOG_WARN("[CWin32Socket] the trusted certificates %s could not be read",
                    l_caFile.empty() ? "of the system" : l_caFile.c_str());
    l_sslContext = context;
    return context;
}

// ---- the socket ---------------------------------------------------------------------------------

CWin32Socket::CWin32Socket(CVXPlayerSocketFactory& layer, const char* host, int port, CVXPlayerSocketObserver* observer)
    : CVXPlayerSocket(layer, host, port, observer)
{
}

CWin32Socket::~CWin32Socket()
{
    Close();
}

void CWin32Socket::Start(const char* host, int port, bool secure)
{
    CVXPlayerSocket::Start(host, port, secure);
    // Each attempt gets fresh hand-over blocks; a worker of an earlier one writes only into its own.
    m_pLookup.reset();
    m_pConnect.reset();
    // Starts the window that the timeout checks measure; a new lookup and a new Connect each
    // restart it for their own step.
    m_nStartTime = m_layer.GetTime();
}

// Null means either not yet or failed, which the caller tells apart by the time elapsed since
// m_nStartTime. The returned pointer is to m_HostEntry, which the next hit overwrites.
const VXHostEntry* CWin32Socket::GetHostByName(const char* name)
{
    // A refused name leaves m_nStartTime alone, so its window runs out at the ordinary pace.
    if (!name || std::strlen(name) > std::size_t(kMaxHostName) || !*name)
        return nullptr;
    if (m_layer.GetHostCache()->Find(name, m_HostEntry)) {
        m_bHaveHost = true;
        return &m_HostEntry;
    }
    // Only a lookup of this same name counts. For another name the block is replaced below, and
    // the earlier worker still finishes into its own block and the cache.
    if (m_pLookup && m_pLookup->name == name) {
        if (m_pLookup->inProgress.load())
            return nullptr;
        if (m_pLookup->failed.load()) {
            // Not retried: the request fails now rather than idling out its window.
            m_nStartTime = m_layer.GetTime() - kStepTimeoutMs - 1;
            return nullptr;
        }
    }
    if (IsReservedInvalid(name)) {
        // Backdated by one more than the step timeout, so a check against that timeout sees the
        // window as over: at time 50000 the start becomes 49999 less the timeout.
        m_nStartTime = m_layer.GetTime() - kStepTimeoutMs - 1;
        return nullptr;
    }
    // Also reached when an earlier lookup of this name succeeded but its entry has since been
    // pushed out or cleared; it is then looked up again with a fresh window.
    m_nStartTime = m_layer.GetTime();
    m_pLookup = std::make_shared<LookupBlock>();
    m_pLookup->name = name;
    // Must precede the thread start: set afterwards, it could overwrite the worker's 0 and leave
    // the lookup pending for good.
    m_pLookup->inProgress.store(1);
    // The thread constructor throws when the system has no thread to give. Marking the block
    // failed makes the next poll end the request as for an unknown name.
    try {
        std::thread(LookupWorker, m_pLookup, m_layer.GetHostCache()).detach();
    } catch (...) {
        m_pLookup->inProgress.store(0);
        m_pLookup->failed.store(1);
    }
    return nullptr;
}

bool CWin32Socket::Open(int kind)
{
    Close();
    // Setting close-on-exec at creation leaves no gap in which a fork on another thread could pass
    // the descriptor to a new program.
    m_nSocket = ::socket(AF_INET, kind | SOCK_CLOEXEC, 0);
    if (m_nSocket < 0) {
        m_nLastError = errno;
        return false;
    }
    return true;
}

// Has to come straight after the failed call, before anything else can change errno.
int CWin32Socket::Failed()
{
    m_nLastError = errno;
    return -1;
}

// Unlike the TCP and UDP variants, a failure here also sets STATE_ERROR, and m_nSocketType keeps
// its value.
int CWin32Socket::CreateSocket()
{
    if (!Open(SOCK_STREAM)) {
        m_nState = STATE_ERROR;
        return 0;
    }
    return 1;
}

int CWin32Socket::CreateTcpSocket()
{
    if (!Open(SOCK_STREAM))
        return 0;
    m_nSocketType = SOCKET_TCP;
    return 1;
}

int CWin32Socket::CreateUdpSocket()
{
    if (!Open(SOCK_DGRAM))
        return 0;
    m_nSocketType = SOCKET_UDP;
    return 1;
}

int CWin32Socket::GetLocalIP(char* out, int size)
{
    std::string address;
    const bool ok = OwnAddress(address);
    if (out && size > 0) {
        const std::size_t n = ok ? std::min(address.size(), std::size_t(size - 1)) : 0;
        std::memcpy(out, address.data(), n);
        out[n] = '\0';
    }
    return ok ? 1 : 0;
}

// The pointer is into m_strLocalAddress and holds until the next call or the end of the socket. It
// is the address of the machine's host name, not the one the descriptor is bound to.
const char* CWin32Socket::GetSocketAddr()
{
    if (!OwnAddress(m_strLocalAddress))
        return nullptr;
    return m_strLocalAddress.c_str();
}

// The copy is made with new[] and belongs to the caller; on failure it stays null.
int CWin32Socket::GetHostName(char** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        m_nLastError = errno;
        return 0;
    }
    *out = XP_API_STRNEW(name);
    return 1;
}

// What it sets is a receive timeout of 30 seconds; the descriptor itself stays in its current
// mode. On a blocking one a Recv without data waits that long, then gets EAGAIN and returns
// kRecvWouldBlock.
int CWin32Socket::SetNonBlocking()
{
    timeval wait {};
    wait.tv_sec = 30;
    if (m_nSocket >= 0)
        ::setsockopt(m_nSocket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return 1;
}

// The new socket is kept nowhere here, so deleting it falls to the caller. On a blocking
// descriptor the call waits until a client arrives.
CVXPlayerSocket* CWin32Socket::Accept()
{
    if (m_nSocket < 0)
        return nullptr;
    sockaddr_in peer {};
    socklen_t length = sizeof peer;
    const int descriptor = ::accept4(m_nSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (descriptor < 0) {
        Failed();
        return nullptr;
    }
    auto* accepted = new CWin32Socket(m_layer, nullptr, 0, nullptr);
    accepted->SetSocket(descriptor);
    accepted->SetAcceptIP(DottedOf(peer).c_str());
    accepted->SetAcceptPort(ntohs(peer.sin_port));
    accepted->SetSocketType(SOCKET_TCP);
    return accepted;
}

// Tries the port and the 100 above it: with 5000 and 5001 taken, a request for 5000 returns 5002.
// For port 0 the system picks the number, and GetSocketPort tells which.
int CWin32Socket::Bind(const char* address, int port)
{
    constexpr int kTries = 101;
    if (m_nSocket < 0) {
        m_nLastError = EBADF;
        return port + kTries - 1;
    }
    for (int k = 0; k < kTries; ++k) {
        sockaddr_in at {};
        // Ports above 65535 and an unreadable address are passed over without a bind call, so
        // m_nLastError keeps its earlier value.
        if (!DottedAddress(address ? address : "0.0.0.0", port + k, at))
            continue;
        if (::bind(m_nSocket, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0)
            return port + k;
        m_nLastError = errno;
    }
    return port + kTries - 1;
}

// The address must be dotted, since no lookup is made here. Arguments refused by the first check
// return -1 with m_nLastError unchanged; a length of 0 is let through and sends an empty datagram
// on a UDP socket.
int CWin32Socket::SendTo(const char* data, int len, const char* address, int port)
{
    sockaddr_in to {};
    if (m_nSocket < 0 || !data || len < 0 || !DottedAddress(address, port, to))
        return -1;
    const ssize_t r =
        ::sendto(m_nSocket, data, std::size_t(len), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return r < 0 ? Failed() : static_cast<int>(r);
}

int CWin32Socket::RecvFrom(char* buf, int size, const char* address, int port)
{
    sockaddr_in wanted {};
    if (m_nSocket < 0 || !buf || size <= 0 || !DottedAddress(address, port, wanted))
        return -1;
    sockaddr_in from {};
    socklen_t length = sizeof from;
    const ssize_t r = ::recvfrom(m_nSocket, buf, std::size_t(size), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (r < 0)
        return Failed();
    // A datagram from another sender has already been taken off the queue and is dropped by
    // returning 0. On a UDP socket 0 therefore means nothing useful this time, not the end of a
    // stream.
    if (from.sin_addr.s_addr != wanted.sin_addr.s_addr || from.sin_port != wanted.sin_port)
        return 0;
    return static_cast<int>(r);
}

// The sender's address is allocated with new[] for the caller to release. It is set to null first,
// so after a failure the caller does not hold a stale pointer.
int CWin32Socket::RecvFromUnkownIP(char* buf, int size, char** address, int* port)
{
    if (address)
        *address = nullptr;
    if (m_nSocket < 0 || !buf || size <= 0)
        return -1;
    sockaddr_in from {};
    socklen_t length = sizeof from;
    const ssize_t r = ::recvfrom(m_nSocket, buf, std::size_t(size), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (r < 0)
        return Failed();
    if (address)
        *address = XP_API_STRNEW(DottedOf(from).c_str());
    if (port)
        *port = ntohs(from.sin_port);
    return static_cast<int>(r);
}

int CWin32Socket::Listen(int backlog)
{
    if (m_nSocket < 0 || ::listen(m_nSocket, backlog) != 0) {
        m_nLastError = m_nSocket < 0 ? EBADF : errno;
        return 0;
    }
    return 1;
}

// Takes two calls: the first connects, blocking, and returns 0, the next returns 1.
// CONNECT_CONNECTING here means the connect has already succeeded, whereas in Connect a worker may
// still be busy, so one attempt must stay with one of the two methods.
int CWin32Socket::ConnectTo(const char* address, int port)
{
    switch (m_nConnectState) {
    case CONNECT_CONNECTING:
        m_nConnectState = CONNECT_CONNECTED;
        return 1;
    case CONNECT_CONNECTED:
        return 1;
    case CONNECT_FAILED:
        return 0;
    default:
        break;
    }
    sockaddr_in to {};
    ConnectNow(DottedAddress(address, port, to) ? &to : nullptr);
    return 0;
}

void CWin32Socket::ConnectNow(const sockaddr_in* to)
{
    // A descriptor is created only when none is open, so one already prepared, for example by
    // Bind, is used as it is.
    if (to && (m_nSocket >= 0 || CreateTcpSocket()) &&
        ::connect(m_nSocket, reinterpret_cast<const sockaddr*>(to), sizeof *to) == 0) {
        m_nConnectState = CONNECT_CONNECTING;
        return;
    }
    // Read before Close, whose system calls may change errno.
    m_nLastError = to ? errno : EINVAL;
    Close();
    m_nState = STATE_ERROR;
    m_nConnectState = CONNECT_FAILED;
}

int CWin32Socket::GetSocketPort()
{
    sockaddr_in local {};
    socklen_t length = sizeof local;
    if (m_nSocket < 0 || ::getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

// Without this option the system refuses datagrams to the broadcast address, so it has to be set
// before SendBroadcast.
int CWin32Socket::SetBroadcast()
{
    const int on = 1;
    if (m_nSocket < 0 || ::setsockopt(m_nSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        m_nLastError = m_nSocket < 0 ? EBADF : errno;
        return 0;
    }
    return 1;
}

int CWin32Socket::SendBroadcast(const char* data, int len, int port)
{
    return SendTo(data, len, "255.255.255.255", port);
}

// Needs an open descriptor and an m_HostEntry already filled by GetHostByName. The result 0 covers
// both pending and failed; m_nState and m_nConnectState tell them apart.
int CWin32Socket::Connect()
{
    switch (m_nConnectState) {
    case CONNECT_IDLE: {
        m_nStartTime = m_layer.GetTime();
        m_bHandshakeDone = false;
        auto block = std::make_shared<ConnectBlock>();
        block->address.sin_family = AF_INET;
        block->address.sin_port = htons(static_cast<uint16_t>(m_nPort));
        std::memcpy(&block->address.sin_addr, m_HostEntry.address, 4);
        // F_DUPFD_CLOEXEC keeps the close-on-exec mark, which a plain dup would drop. Without a
        // socket the -1 sends the attempt to the failure branch below.
        block->descriptor = m_nSocket >= 0 ? ::fcntl(m_nSocket, F_DUPFD_CLOEXEC, 0) : -1;
        m_pConnect = block;
        m_nConnectState = CONNECT_CONNECTING;
        bool started = block->descriptor >= 0;
        if (started) {
            // Until the thread runs, the duplicate belongs to this call, so the catch closes it;
            // afterwards the worker does.
            try {
                std::thread(ConnectWorker, block).detach();
            } catch (...) {
                ::close(block->descriptor);
                started = false;
            }
        }
        if (!started) {
            Close();
            m_nState = STATE_ERROR;
            m_nConnectState = CONNECT_FAILED;
        }
        return 0;
    }
    case CONNECT_CONNECTING: {
        const int result = m_pConnect ? m_pConnect->result.load() : 0;
        if (result == -1)
            return 0;
        if (result == 0) {
            // The block carries no errno, so one fixed code stands for whatever made the worker's
            // connect fail, a timeout included.
            m_nLastError = ECONNREFUSED;
            Close();
            m_nState = STATE_ERROR;
            m_nConnectState = CONNECT_FAILED;
            return 0;
        }
        // One handshake step for each poll. The state stays CONNECT_CONNECTING meanwhile, so a
        // secure socket counts as connected only once it can carry encrypted data.
        if (m_bSecure && !m_bHandshakeDone) {
            const int step = StepHandshake();
            if (step < 0) {
                Close();
                m_nState = STATE_ERROR;
                m_nConnectState = CONNECT_FAILED;
                return 0;
            }
            if (step == 0)
                return 0;
        }
        m_nConnectState = CONNECT_CONNECTED;
        return 1;
    }
    default:
        return m_nConnectState == CONNECT_CONNECTED ? 1 : 0;
    }
}

// One step of the TLS handshake: 1 done, 0 still going, -1 failed.
int CWin32Socket::StepHandshake()
{
    if (!m_pSSL) {
        SSL_CTX* context = m_layer.SecureContext();
        if (!context)
            return -1;
        // SSL_connect on a blocking descriptor would wait for the peer's replies and stall the
        // polling caller. The mode stays on afterwards, which is why a secure Send or Recv can
        // find nothing to do yet.
        const int flags = ::fcntl(m_nSocket, F_GETFL, 0);
        if (flags < 0 || ::fcntl(m_nSocket, F_SETFL, flags | O_NONBLOCK) < 0)
            return -1;
        m_pSSL = SSL_new(context);
        // On failure the session stays in m_pSSL; Connect answers the -1 with Close, which frees
        // it.
        if (!m_pSSL || SSL_set_fd(m_pSSL, m_nSocket) != 1)
            return -1;
        const char* host = m_strHost.c_str();
        // Server name indication carries host names only, so an address sends none and is compared
        // with the certificate's IP entries.
        if (IsAddressLiteral(host)) {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_pSSL), host);
        } else {
            SSL_set_tlsext_host_name(m_pSSL, host);
            // Without this line a valid certificate issued for some other host would pass, as the
            // chain check alone does not look at the name.
            SSL_set1_host(m_pSSL, host);
        }
    }
    // SSL_get_error also looks at the thread's error queue, so an entry left by an earlier call
    // could turn a mere wait into a failure. Send and Recv clear it for the same reason.
    ERR_clear_error();
    const int r = SSL_connect(m_pSSL);
    if (r == 1) {
        m_bHandshakeDone = true;
        return 1;
    }
    const int error = SSL_get_error(m_pSSL, r);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
        return 0;
    const long verify = SSL_get_verify_result(m_pSSL);
    if (verify != X509_V_OK)
        GV_LOG_WARN("[CWin32Socket] the certificate of %s was refused: %s", m_strHost.c_str(),
                    X509_verify_cert_error_string(verify));
    else
        GV_LOG_WARN("[CWin32Socket] no secure connection to %s", m_strHost.c_str());
    return -1;
}

// Calls return 0 while the lookup runs and for the one that connects; the next returns 1, once,
// and later ones return 0 again.
int CWin32Socket::ConnectByName(const char* name)
{
    switch (m_nConnectState) {
    case CONNECT_CONNECTING:
        m_nConnectState = CONNECT_CONNECTED;
        return 1;
    case CONNECT_CONNECTED:
    case CONNECT_FAILED:
        return 0;
    default:
        break;
    }
    if (!GetHostByName(name)) {
        if (XP_API_ELAPSED(m_layer.GetTime(), m_nStartTime) < 10000)
            return 0;
        Close();
        // Dropping the block does not stop a late worker, which holds its own reference and can
        // still fill the cache for a later attempt.
        m_pLookup.reset();
        m_nState = STATE_ERROR;
        m_nConnectState = CONNECT_FAILED;
        return 0;
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_nPort));
    std::memcpy(&address.sin_addr, m_HostEntry.address, 4);
    ConnectNow(&address);
    return 0;
}

// The session goes before the descriptor it uses, and SSL_free leaves a descriptor given by
// SSL_set_fd open, so both steps are needed. The states are left to the callers, and a running
// connect worker is not stopped.
void CWin32Socket::Close()
{
    if (m_pSSL) {
        SSL_free(m_pSSL);
        m_pSSL = nullptr;
    }
    m_bHandshakeDone = false;
    if (m_nSocket >= 0) {
        ::close(m_nSocket);
        m_nSocket = -1;
    }
}

int CWin32Socket::CloseSocket()
{
    Close();
    return 1;
}

// Flag 0 asks for reading, 1 for writing. The timeout is zero, so it never waits; other flags
// return 1 and leave m_bReady as it was.
int CWin32Socket::Select(int flag)
{
    if (flag != 0 && flag != 1)
        return 1;
    m_bReady = false;
    if (m_nSocket < 0)
        return 0;
    // Bytes already decrypted inside the session are invisible to select. If 4096 bytes of a
    // 16000-byte record were read, the other 11904 would otherwise sit there until the peer sent
    // more.
    if (flag == 0 && m_pSSL && SSL_pending(m_pSSL) > 0) {
        m_bReady = true;
        return 1;
    }
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_nSocket, &set);
    timeval zero {};
    const int r = ::select(m_nSocket + 1, flag == 0 ? &set : nullptr, flag == 1 ? &set : nullptr, nullptr, &zero);
    m_bReady = r > 0 && FD_ISSET(m_nSocket, &set);
    return m_bReady ? 1 : 0;
}

// Returns the number of bytes taken, which may be below len. 0 means nothing was taken yet and the
// caller should repeat, -1 that the connection failed.
int CWin32Socket::Send(const char* data, int len)
{
    if (m_nSocket < 0 || !data || len < 0)
        return -1;
    // SSL_write is not defined for a length of zero, so an empty send ends before it.
    if (len == 0)
        return 0;
    if (m_pSSL) {
        ERR_clear_error();
        const int r = SSL_write(m_pSSL, data, len);
        if (r > 0)
            return r;
        const int error = SSL_get_error(m_pSSL, r);
        // TLS may have to read before it can write, so both wants count as nothing taken yet.
        return error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ ? 0 : -1;
    }
    const ssize_t r = ::send(m_nSocket, data, std::size_t(len), MSG_NOSIGNAL);
    if (r < 0) {
        m_nLastError = errno;
        // A non-blocking socket whose buffer is full takes nothing yet.
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
    return static_cast<int>(r);
}

// 0 means the peer has ended the stream, kRecvWouldBlock that no data is there yet, -1 that the
// connection failed.
int CWin32Socket::Recv(char* buf, int size)
{
    if (m_nSocket < 0 || !buf || size <= 0)
        return -1;
    if (m_pSSL) {
        ERR_clear_error();
        const int r = SSL_read(m_pSSL, buf, size);
        if (r > 0)
            return r;
        const int error = SSL_get_error(m_pSSL, r);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
            return kRecvWouldBlock;
        // Only a proper close_notify ends a secure reply; a bare close could be a cut.
        return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    const ssize_t r = ::recv(m_nSocket, buf, std::size_t(size), 0);
    if (r < 0) {
        m_nLastError = errno;
        return errno == EINTR || errno == EAGAIN ? kRecvWouldBlock : -1;
    }
    return static_cast<int>(r);
}
