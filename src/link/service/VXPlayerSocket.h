#pragma once
// The polled TCP socket of the online client. The HTTP client and the lobby connection create
// one through their socket layer (CVXPlayerSocketFactory::GetSocket) and drive it from the main
// thread once per frame: nothing here waits on the network. The two slow steps, host lookup and TCP connect, run on
// short-lived worker threads whose results the main thread polls (CWin32Socket).
//
// Run() is the request state machine of the HTTP client: resolve, connect (and the TLS handshake
// for an https endpoint), send the request in 2048-byte pieces, receive and take the reply apart
// (status line, headers, a Content-Length or chunked body), then hand the body to the observer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CVXPlayerSocketFactory;
class CWin32HostCache;
struct ssl_ctx_st;

// The side of the HTTP client the socket pulls the request from and pushes the reply to.
class CVXPlayerSocketObserver {
public:
    virtual const char* GetRequestData() = 0;
    virtual void SetResponseLen(int length) = 0;
    virtual int GetRequestLength() = 0;
    virtual void SetResponseData(char* data, int length) = 0;

protected:
    ~CVXPlayerSocketObserver() {}
};

// A resolved IPv4 host: the address bytes as the lookup gave them.
struct VXHostEntry {
    int length = 0;
    unsigned char address[16] = {};
};

class CVXPlayerSocket {
public:
    enum State {
        STATE_IDLE = 0,
        STATE_RESOLVE = 1,
        STATE_CONNECT = 2,
        STATE_SEND = 3,
        STATE_RECEIVE = 4,
        STATE_CLOSE = 5,
        STATE_DONE = 6,
        STATE_ERROR = 7,
        STATE_CANCELLED = 8,
    };
    enum ConnectState { CONNECT_IDLE = 0, CONNECT_CONNECTING = 1, CONNECT_CONNECTED = 2, CONNECT_FAILED = 3 };
    // A resolve or connect step gives up once more than this has passed since it began.
    static constexpr int kStepTimeoutMs = 9999;
    static constexpr int kChunk = 2048;
    // Replies whose body is larger are refused; the download client raises its own cap.
    static constexpr int kDefaultMaxResponse = 1 << 20;

    // layer: the socket layer that made the socket (its clock, its host cache).
    CVXPlayerSocket(CVXPlayerSocketFactory& layer, const char* host, int port, CVXPlayerSocketObserver* observer);
    virtual ~CVXPlayerSocket();

    // The dotted text of the first address of this machine's own host name, into out (at most
    // size bytes, terminated); 1, or 0 when a lookup fails (out empty then).
    virtual int GetLocalIP(char* out, int size) = 0;

    // The request machine.
    // Restarts the request on the socket's own host (the one it was made for).
    virtual void Start();
    // Restarts the request on another host, for this request only (the next Start() goes back
    // to the socket's own host).
    virtual void Start(const char* host, int port, bool secure);
    virtual void Run();
    virtual void Cancel();
    virtual int IsInProgress();
    virtual int IsErrorOccurred();

    // Platform operations.
    virtual const VXHostEntry* GetHostByName(const char* name) = 0;
    // This machine's host name (at most 255 characters) as a new copy (delete[]) in *out; 1, or
    // 0 with *out null.
    virtual int GetHostName(char** out) = 0;
    virtual int CreateSocket() = 0;
    virtual int GetLastError() = 0;
    // Leaves the socket blocking and asks for a receive time-out of 30000 ms; 1.
    virtual int SetNonBlocking() = 0;
    virtual int Connect() = 0;
    virtual int ConnectByName(const char* name) = 0;
    virtual int CloseSocket() = 0;
    virtual int Select(int flag) = 0;
    // A send of at most len bytes: the count sent (0 when nothing could go yet), -1 on error.
    virtual int Send(const char* data, int len) = 0;
    // A receive: the count, 0 when the peer has closed, -1 on error, kRecvWouldBlock when no
    // byte is ready yet (a TLS record still incomplete).
    virtual int Recv(char* buf, int size) = 0;
    virtual int IsReadyForRW() = 0;

    // The listening and datagram side (the lobby and the relay). Addresses are dotted IPv4
    // texts; one that is not four numbers of 0..255 is refused like an unreachable one.
    //
    // A new socket (no host, port 0, no observer, type TCP) holding an accepted connection and
    // the peer's address and port; null on failure. It blocks until a peer comes: Select(0)
    // first when waiting is not wanted.
    virtual CVXPlayerSocket* Accept() = 0;
    // Binds to address (any address when null) at port, else port + 1 and so on, 101 tries in
    // all; returns the port where it stopped: the first that bound, else port + 100.
    virtual int Bind(const char* address, int port) = 0;
    // One datagram to address:port: the count sent, -1 on error.
    virtual int SendTo(const char* data, int len, const char* address, int port) = 0;
    // One datagram from address:port: the count received; 0 when the datagram came from another
    // sender (it is dropped); -1 on error.
    virtual int RecvFrom(char* buf, int size, const char* address, int port) = 0;
    // One datagram from anyone: the count, with a new copy (delete[]) of the sender's dotted
    // address and its port; -1 on error (address null then).
    virtual int RecvFromUnkownIP(char* buf, int size, char** address, int* port) = 0;
    // 1 when the socket listens with that backlog, else 0.
    virtual int Listen(int backlog) = 0;
    // Connects on the calling thread: the first call connects (connect state 1; on failure the
    // socket is closed, state 7 and connect state 3) and returns 0; the next call reports the
    // connection (connect state 2) and returns 1.
    virtual int ConnectTo(const char* address, int port) = 0;
    // An IPv4 stream or datagram socket, type 1 or 2; 1, or 0 on failure.
    virtual int CreateTcpSocket() = 0;
    virtual int CreateUdpSocket() = 0;
    // The dotted address of this machine's host name (kept by the socket until the next call),
    // null when either lookup fails.
    virtual const char* GetSocketAddr() = 0;
    // The local port of the socket (0 without one).
    virtual int GetSocketPort() = 0;
    // Broadcasting on; one datagram to the limited broadcast address at port (count or -1).
    virtual int SetBroadcast() = 0;
    virtual int SendBroadcast(const char* data, int len, int port) = 0;

    static constexpr int kRecvWouldBlock = -2;
    enum SocketType { SOCKET_NONE = 0, SOCKET_TCP = 1, SOCKET_UDP = 2 };

    // An accepted peer's dotted address (null when none) and port.
    const char* GetAcceptIP() const { return m_strAcceptIP.empty() ? nullptr : m_strAcceptIP.c_str(); }
    int GetAcceptPort() const { return m_nAcceptPort; }
    void SetAcceptIP(const char* address) { m_strAcceptIP = address ? address : ""; }
    void SetAcceptPort(int port) { m_nAcceptPort = port; }
    // Takes over a descriptor (closing any it held).
    void SetSocket(int descriptor);
    int GetSocketType() const { return m_nSocketType; }
    void SetSocketType(int type) { m_nSocketType = type; }

    int GetState() const { return m_nState; }
    int GetConnectState() const { return m_nConnectState; }
    int GetSendProgress() const { return m_nSendProgress; }
    // When the running lookup or connect step began (a failed lookup moves it back past the
    // step's limit, so a caller polling the lookup sees the failure at once).
    int GetStepStartTime() const { return m_nStartTime; }
    int GetSocket() const { return m_nSocket; }
    const char* GetHost() const { return m_strHost.c_str(); }
    int GetPort() const { return m_nPort; }
    bool IsSecure() const { return m_bSecure; }
    // The socket's own host: what Start() goes back to.
    void SetHost(const char* host, int port, bool secure);
    void SetMaxResponseLength(int bytes) { m_nMaxResponse = bytes; }
    // The HTTP status of the last reply (0 before one arrived).
    int GetStatusCode() const { return m_nStatusCode; }

protected:
    CVXPlayerSocketFactory& m_layer;
    int m_nState = STATE_IDLE;
    int m_nSocket = -1;
    bool m_bHaveHost = false;
    VXHostEntry m_HostEntry {};
    int m_nPort = 0;
    bool m_bSecure = false;
    std::string m_strHost;
    CVXPlayerSocketObserver* m_pObserver;
    int m_nBytesSent = 0;
    int m_nConnectedTime = 0;
    int m_nConnectState = CONNECT_IDLE;
    int m_nStartTime = 0;
    int m_nSendProgress = 0;
    int m_nSocketType = SOCKET_NONE;
    std::string m_strAcceptIP;
    int m_nAcceptPort = 0;

private:
    void Fail();
    void Deliver();
    // Takes received bytes into the reply; false when the reply is refused (state 7 set).
    bool Take(const char* data, int length);
    bool ParseHeader(std::size_t headerEnd);
    bool TakeBody(const char* data, std::size_t length);
    bool TakeChunked(const char* data, std::size_t length);
    void ResetReply();

    std::string m_strOwnHost;
    int m_nOwnPort = 0;
    bool m_bOwnSecure = false;
    int m_nMaxResponse = kDefaultMaxResponse;

    // The reply being received.
    std::string m_Header;
    std::vector<char> m_Response;
    bool m_bHeaderPending = true;
    bool m_bLengthKnown = false;
    bool m_bChunked = false;
    bool m_bBodyComplete = false;
    long long m_nExpectedLength = 0;
    int m_nStatusCode = 0;
    // Chunked decoding: where the decoder stands, the size line being read, the bytes left in
    // the current chunk.
    int m_nChunkState = 0;
    std::string m_ChunkLine;
    long long m_nChunkLeft = 0;
};

// The socket layer of one online session: it makes the sockets and keeps what they share, the
// hosts they looked up (a cache the lookup workers write into, shared with them so that a worker
// ending after the layer touches nothing else), the TLS context of the secure endpoints with the
// CA file that verifies them, and the clock every online time-out is measured against (which
// tests move forward to step through time-outs). The session owns one for the run; whatever makes
// sockets or measures online time (the web components, the lobby, the sockets) holds it. Main
// thread only, but for the cache's own lock.
class CVXPlayerSocketFactory {
public:
    CVXPlayerSocketFactory();
    ~CVXPlayerSocketFactory();
    CVXPlayerSocketFactory(const CVXPlayerSocketFactory&) = delete;
    CVXPlayerSocketFactory& operator=(const CVXPlayerSocketFactory&) = delete;

    // A new socket for the host and port (plain TCP; secure asks for TLS with certificate
    // verification), reporting to the observer (which may be null). The caller owns it, and lets
    // it go before the layer.
    CVXPlayerSocket* GetSocket(const char* host, int port, CVXPlayerSocketObserver* observer, bool secure = false);

    // Empties the host cache (when the online screens end and when the game ends).
    void Clearup();
    // Names in the host cache.
    int GetHostCacheCount() const;
    const std::shared_ptr<CWin32HostCache>& GetHostCache() const { return m_pHostCache; }
    // The CA file (PEM) that verifies secure endpoints; empty: the system's trusted authorities.
    void SetCAFile(const char* path);
    // The TLS context of the secure sockets (made on first use; null when it cannot be made).
    ssl_ctx_st* SecureContext();

    // Milliseconds of the online clock (XP_API_GET_TIME, or the source a test drives), moved
    // forward by the offset.
    int GetTime() const;
    void SetClockOffset(int ms) { l_clockOffset = ms; }
    // Tests: the clock the layer reads (empty: XP_API_GET_TIME again).
    void SetClockSource(std::function<int()> now) { m_clock = std::move(now); }

private:
    std::shared_ptr<CWin32HostCache> m_pHostCache;
    ssl_ctx_st* l_sslContext = nullptr;
    std::string l_caFile;
    int l_clockOffset = 0;
    std::function<int()> m_clock;
};
