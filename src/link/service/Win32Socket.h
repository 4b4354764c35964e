#pragma once
// The online client's socket on BSD sockets (the name is the one the whole client knows it by).
// Host lookup and TCP connect run on short-lived detached worker threads; each hands its one
// result back through a small block it shares with the socket, read and written atomically, so a
// worker that ends after its socket is gone touches nothing else. Resolved hosts are kept in the
// host cache of the socket's layer (CWin32HostCache). Names under the reserved ".invalid" domain
// are never sent to a resolver: they fail at once.
//
// An endpoint marked secure speaks TLS after the TCP connect, with the peer's certificate and
// host name verified against the system's trusted authorities, or the CA file the online
// configuration names.
#include "link/service/VXPlayerSocket.h"

#include <memory>
#include <mutex>
#include <string>

struct ssl_st;

// The hosts the sockets of one socket layer looked up: four entries under one lock; when full the
// entry used longest ago makes room. The layer owns it together with the lookup workers it
// started, so a worker that ends after the layer still has its cache to write into.
class CWin32HostCache {
public:
    static constexpr int kHostCacheSize = 4;

    // Copies the address of a cached name; false when it is not there.
    bool Find(const std::string& name, VXHostEntry& out);
    void Store(const std::string& name, const unsigned char* address, int length);
    void Clear();
    int Count() const;

private:
    struct Entry {
        std::string name;
        int length = 0;
        unsigned char address[16] = {};
        unsigned long long lastUse = 0;
    };
    mutable std::mutex l_hostLock;
    Entry l_host[kHostCacheSize];
    int l_count = 0;
    unsigned long long l_useClock = 0;
};

class CWin32Socket : public CVXPlayerSocket {
public:
    static constexpr int kHostCacheSize = CWin32HostCache::kHostCacheSize;
    static constexpr int kMaxHostName = 1024;

    CWin32Socket(CVXPlayerSocketFactory& layer, const char* host, int port, CVXPlayerSocketObserver* observer);
    ~CWin32Socket() override;

    void Start(const char* host, int port, bool secure) override;
    using CVXPlayerSocket::Start;

    const VXHostEntry* GetHostByName(const char* name) override;
    int CreateSocket() override;
    int GetLastError() override { return m_nLastError; }
    int Connect() override;
    int ConnectByName(const char* name) override;
    int CloseSocket() override;
    int Select(int flag) override;
    int Send(const char* data, int len) override;
    int Recv(char* buf, int size) override;
    int IsReadyForRW() override { return m_bReady ? 1 : 0; }

    int GetLocalIP(char* out, int size) override;
    int GetHostName(char** out) override;
    int SetNonBlocking() override;
    CVXPlayerSocket* Accept() override;
    int Bind(const char* address, int port) override;
    int SendTo(const char* data, int len, const char* address, int port) override;
    int RecvFrom(char* buf, int size, const char* address, int port) override;
    int RecvFromUnkownIP(char* buf, int size, char** address, int* port) override;
    int Listen(int backlog) override;
    int ConnectTo(const char* address, int port) override;
    int CreateTcpSocket() override;
    int CreateUdpSocket() override;
    const char* GetSocketAddr() override;
    int GetSocketPort() override;
    int SetBroadcast() override;
    int SendBroadcast(const char* data, int len, int port) override;

    struct LookupBlock;
    struct ConnectBlock;

private:
    int StepHandshake();
    void Close();
    // A new descriptor of that kind in place of any old one; false (error kept) on failure.
    bool Open(int kind);
    // Marks a failed operation: the error number kept, -1 returned.
    int Failed();
    // Connects on the calling thread to the address (null: none could be read): connect state 1,
    // or the socket closed, state 7 and connect state 3.
    void ConnectNow(const struct sockaddr_in* to);

    std::shared_ptr<LookupBlock> m_pLookup;
    std::shared_ptr<ConnectBlock> m_pConnect;
    ssl_st* m_pSSL = nullptr;
    bool m_bHandshakeDone = false;
    bool m_bReady = false;
    int m_nLastError = 0;
    std::string m_strLocalAddress;
};
