#pragma once
// A real XMPP server for the chat tests: Prosody, started in the foreground inside the test
// process's own network namespace (loopback only), with a generated configuration in a
// temporary folder: the chat domain, a room service with public rooms, pre-created accounts,
// a fixed port and TLS with a certificate from a certificate authority made for the test.
// Nothing leaves the machine: the namespace has no interface but its loopback.

#include <string>
#include <utility>
#include <vector>

namespace chattest {

struct ProsodyOptions {
    bool tls = true;                                        // offer (and require) TLS
    std::vector<std::pair<std::string, std::string>> users; // user name, password
};

class ProsodyServer {
public:
    static const char* const kDomain;     // "chat.test"
    static const char* const kRoomDomain; // "rooms.chat.test"
    static const char* const kHost;       // "127.0.0.1"
    static const int kPort = 5222;

    ProsodyServer();
    ~ProsodyServer();

    // Makes the folder, the certificates and the configuration, starts Prosody and waits until
    // it accepts connections. False with the reason (and the server's log) on failure.
    bool Start(const ProsodyOptions& options, std::string* reason);
    // Stops the server as an administrator would (SIGTERM), waiting for it to end.
    void Stop();

    // The certificate authority the server's certificate chains to, and another one that it
    // does not.
    std::string CACertFile() const { return m_dir + "/certs/ca.crt"; }
    std::string OtherCACertFile() const { return m_dir + "/certs/other-ca.crt"; }
    std::string LogText() const;
    bool Running() const { return m_pid > 0; }

private:
    bool MakeCertificates(std::string* reason);
    bool WriteConfig(const ProsodyOptions& options, std::string* reason);
    bool WaitUntilListening(std::string* reason);

    std::string m_dir;
    int m_pid = -1;
};

// The address of a room on the server's room domain.
inline std::string Room(const std::string& name)
{
    return name + "@" + ProsodyServer::kRoomDomain;
}

} // namespace chattest
