/*
 * Runs a Prosody chat server on loopback for a test. Start makes a fresh folder under /tmp, has
 * openssl make certificates, writes the accounts and the configuration, forks the server and polls
 * its port until a connection succeeds. When a step fails, Start returns false with the cause in
 * *reason. The folder in m_dir and the process id in m_pid are the state shared by the methods;
 * m_pid goes back to -1 once the process has been reaped. Stop ends the server, and the destructor
 * calls it before it deletes the folder.
 */
#include "link/service/ProsodyServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace chattest {

// WriteConfig spells the data folder of this domain out by hand as chat%2etest, so the two must be
// changed together.
const char* const ProsodyServer::kDomain = "chat.test";
const char* const ProsodyServer::kRoomDomain = "rooms.chat.test";
const char* const ProsodyServer::kHost = "127.0.0.1";

namespace {

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return (bool)out;
}

// A file that cannot be opened gives an empty string, so LogText works even if the server ended
// before it wrote a log.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program to its end with its output in a file; true when it exits with 0.
bool Run(const std::vector<std::string>& args, const std::string& outputFile)
{
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Appending lets several runs share one file; after a failure it holds the output of each
        // openssl call so far.
        const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, and 127 counts as a failure in the parent.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; trying again avoids leaving the child unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

} // namespace

ProsodyServer::ProsodyServer() {}

ProsodyServer::~ProsodyServer()
{
    Stop();
    // An empty m_dir means that no folder was made. The variable keeps the folder whatever its
    // value. FTW_DEPTH visits the contents before their folder, which remove needs, and FTW_PHYS
    // does not follow symbolic links.
    if (!m_dir.empty() && !getenv("GV_KEEP_CHAT_SERVER"))
        nftw(m_dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string ProsodyServer::LogText() const
{
    return ReadFile(m_dir + "/prosody.log") + ReadFile(m_dir + "/prosody.out");
}

bool ProsodyServer::MakeCertificates(std::string* reason)
{
    const std::string certs = m_dir + "/certs/";
    const std::string out = m_dir + "/openssl.out";
    // One file serves two uses: ca_ext for the authorities' own certificates, and server_ext when
    // the server's request is signed. The server certificate names both the chat and the room
    // domain.
    WriteFile(certs + "ca.cnf",
              "[req]\n"
              "distinguished_name = dn\n"
              "prompt = no\n"
              "[dn]\n"
              "CN = Goalvex chat test authority\n"
              "[ca_ext]\n"
              "basicConstraints = critical,CA:TRUE\n"
              "keyUsage = critical,keyCertSign,cRLSign\n"
              "subjectKeyIdentifier = hash\n"
              "[server_ext]\n"
              "basicConstraints = critical,CA:FALSE\n"
              "keyUsage = critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage = serverAuth\n"
              "subjectAltName = DNS:" +
                  std::string(kDomain) + ",DNS:" + kRoomDomain +
                  "\n"
                  "authorityKeyIdentifier = keyid\n");
    WriteFile(certs + "server.cnf", "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = " + std::string(kDomain) + "\n");
    // The -nodes option leaves the keys unencrypted, so the server can load its key without asking
    // for a passphrase.
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto req = [&](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), ec.begin(), ec.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The steps run in order and stop at the first failure, since signing needs the authority and
    // the request. The second authority has the same name but another key, and signs nothing here;
    // chat.crt is signed by ca.crt's key.
    const bool ok =
        Run(req({"openssl", "req", "-x509", "-config", certs + "ca.cnf", "-extensions", "ca_ext"},
                {"-keyout", certs + "ca.key", "-out", certs + "ca.crt", "-days", "2"}),
            out) &&
        Run(req({"openssl", "req", "-x509", "-config", certs + "ca.cnf", "-extensions", "ca_ext"},
                {"-keyout", certs + "other-ca.key", "-out", certs + "other-ca.crt", "-days", "2"}),
            out) &&
        Run(req({"openssl", "req", "-new", "-config", certs + "server.cnf"},
                {"-keyout", certs + "chat.key", "-out", certs + "chat.csr"}),
            out) &&
        Run({"openssl", "x509", "-req", "-in", certs + "chat.csr", "-CA", certs + "ca.crt", "-CAkey", certs + "ca.key",
             "-CAcreateserial", "-out", certs + "chat.crt", "-days", "2", "-extfile", certs + "ca.cnf", "-extensions",
             "server_ext"},
            out);
    if (!ok)
        *reason = "openssl could not make the test certificates:\n" + ReadFile(out);
    return ok;
}

bool ProsodyServer::WriteConfig(const ProsodyOptions& options, std::string* reason)
{
    const std::string accounts = m_dir + "/data/chat%2etest/accounts";
    // mkdir makes one level at a time, so the domain's folder comes before the accounts folder in
    // it. Start has already made the data folder above them.
    if (mkdir((m_dir + "/data/chat%2etest").c_str(), 0700) != 0 || mkdir(accounts.c_str(), 0700) != 0) {
        *reason = "cannot make the server's data folder";
        return false;
    }
    // Each account is a small Lua file named after the user. Name and password go in unescaped, so
    // they have to be plain characters.
    for (const auto& user : options.users)
        WriteFile(accounts + "/" + user.first + ".dat", "return {\n\t[\"password\"] = \"" + user.second + "\";\n};\n");

    std::string config;
    // Without this setting Prosody refuses to run as root.
    config += "run_as_root = true\n";
    config += "data_path = \"" + m_dir + "/data\"\n";
    config += "plugin_paths = {}\n";
    config += "modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"ping\"";
    config += options.tls ? "; \"tls\" }\n" : " }\n";
    config += "modules_disabled = { \"s2s\" }\n";
    config += "c2s_ports = { " + std::to_string(kPort) + " }\n";
    config += "c2s_interfaces = { \"" + std::string(kHost) + "\" }\n";
    // With these lists empty the client port on loopback is the one port configured.
    config += "s2s_ports = {}\nhttp_ports = {}\nhttps_ports = {}\ncomponent_ports = {}\n";
    // Matches the account files above, which hold the password as plain text.
    config += "authentication = \"internal_plain\"\n";
    config += "storage = \"internal\"\n";
    if (options.tls) {
        config += "c2s_require_encryption = true\n";
        config += "ssl = { certificate = \"" + m_dir + "/certs/chat.crt\"; key = \"" + m_dir + "/certs/chat.key\" }\n";
    } else {
        // A server that would take the password in the clear: the client must refuse it.
        config += "c2s_require_encryption = false\n";
        config += "allow_unencrypted_plain_auth = true\n";
    }
    config += "log = { { levels = { min = \"info\" }, to = \"file\", filename = \"" + m_dir + "/prosody.log\" } }\n";
    config += "VirtualHost \"" + std::string(kDomain) + "\"\n";
    config += "Component \"" + std::string(kRoomDomain) + "\" \"muc\"\n";
    config += "  restrict_room_creation = false\n";
    config += "  muc_room_default_public = true\n";
    if (!WriteFile(m_dir + "/prosody.cfg.lua", config)) {
        *reason = "cannot write the server's configuration";
        return false;
    }
    return true;
}

bool ProsodyServer::Start(const ProsodyOptions& options, std::string* reason)
{
    char dir[] = "/tmp/gvchat-XXXXXX";
    if (!mkdtemp(dir)) {
        *reason = "cannot make a temporary folder";
        return false;
    }
    // Set before any later step can fail, so the destructor removes the folder after a failed
    // start too.
    m_dir = dir;
    if (mkdir((m_dir + "/certs").c_str(), 0700) != 0 || mkdir((m_dir + "/data").c_str(), 0700) != 0) {
        *reason = "cannot make the server's folders";
        return false;
    }
    if (!MakeCertificates(reason) || !WriteConfig(options, reason))
        return false;

    const std::string config = m_dir + "/prosody.cfg.lua";
    const std::string output = m_dir + "/prosody.out";
    const pid_t pid = fork();
    if (pid < 0) {
        *reason = "cannot start the server";
        return false;
    }
    if (pid == 0) {
        // The server never outlives the test.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // -F keeps Prosody in the foreground. The process forked here is then the server itself,
        // which waitpid can watch and Stop can signal.
        execlp("prosody", "prosody", "--config", config.c_str(), "-F", (char*)nullptr);
        _exit(127);
    }
    m_pid = pid;
    return WaitUntilListening(reason);
}

bool ProsodyServer::WaitUntilListening(std::string* reason)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Looked at before each attempt, so a server that ended at once is reported with its
        // output instead of after 20 s.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The child has been reaped and its id may be given to another process, so Stop must
            // not signal it.
            m_pid = -1;
            *reason = (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                          ? "prosody is not installed (scripts/install-deps.sh installs it)"
                          : "the server ended at start:\n" + LogText();
            return false;
        }
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address;
        memset(&address, 0, sizeof address);
        address.sin_family = AF_INET;
        address.sin_port = htons(kPort);
        inet_pton(AF_INET, kHost, &address.sin_addr);
        const bool listening = connect(fd, (sockaddr*)&address, sizeof address) == 0;
        close(fd);
        if (listening)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *reason = "the server did not listen within 20 s:\n" + LogText();
    return false;
}

void ProsodyServer::Stop()
{
    // Besides skipping a server that is not running, this keeps kill from getting 0 or -1, which
    // would signal the test's own process group or every process it may reach.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Zero means that the server is still running. It gets 5 s to end after SIGTERM; then SIGKILL
    // is sent, and the blocking wait reaps it.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
}

} // namespace chattest
