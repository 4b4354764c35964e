/*
 * Runs a small HTTP or HTTPS server on a thread of its own and answers the coded requests of a
 * client under test. Serve takes one connection at a time; Handle reads the request, decodes its b
 * field, lets Answer pick a reply, records the request and hands the reply to Send for framing.
 * The setters, the record and the choice of reply share m_Lock, so a test can change replies while
 * the thread runs. TestCA makes the certificates and the SSL_CTX for the TLS form; the service
 * only borrows that pointer, so the TestCA has to outlive it.
 */
#include "link/service/TestService.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <net/if.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sched.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gvtest {

// ---- decoding ---------------------------------------------------------------------------------

std::string ServiceDecode(const std::string& blob)
{
    // The service's table: symbol k stands for the value k.
    static const std::string symbols = "BWV0GHU8sK5v2Fj_4YebAzXDElJuhpSLr1aTCk9yxtqnIfZ7m.PwgMNQ36cioOd-";
    std::string out;
    std::size_t bit = 0;
    std::vector<int> bits;
    for (char c : blob) {
        const std::size_t value = symbols.find(c);
        // One unknown symbol rejects the whole blob. The text returned holds no "|", so it becomes
        // a single field that is neither "f" nor "g".
        if (value == std::string::npos)
            return "<bad symbol>";
        // Each symbol adds six bits, lowest first: a value of 5 adds 1, 0, 1, 0, 0, 0.
        for (int k = 0; k < 6; ++k)
            bits.push_back(int(value >> k) & 1);
    }
    // Bytes are rebuilt eight bits at a time, again lowest first. Leftover bits are dropped: two
    // symbols give 12 bits and so one byte, four give 24 bits and so three bytes.
    for (; bit + 8 <= bits.size(); bit += 8) {
        int byte = 0;
        for (int k = 0; k < 8; ++k)
            byte |= bits[bit + std::size_t(k)] << k;
        out += char(byte);
    }
    return out;
}

namespace {

// Walks the "&"-separated pairs and returns the value of the first one named key. A missing key
// and an empty value both give "". The value comes back as sent, without percent-decoding.
std::string UrlField(const std::string& text, const std::string& key)
{
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('&', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(pos, end - pos);
        // Comparing the "=" along with the key keeps "b" from matching "bx=1".
        if (pair.compare(0, key.size() + 1, key + "=") == 0)
            return pair.substr(key.size() + 1);
        pos = end + 1;
    }
    return std::string();
}

// Keeps empty parts, so "f|5|" gives "f", "5" and "". The result has at least one part even for
// empty text, which lets Handle read lines[0] and first[0] without a check.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = text.find(sep, pos);
        parts.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return parts;
}

// ---- certificates -------------------------------------------------------------------------------

EVP_PKEY* NewKey()
{
    return EVP_EC_gen("P-256");
}

// Builds a certificate for key and signs it with signer. A null issuer makes it name itself as
// issuer, and the caller then passes the same key twice. The names are used only when ca is false.
// The caller frees the result.
X509* NewCert(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* cn, bool ca,
              const std::vector<std::string>& names, int serial)
{
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 version 3, the one that carries
    // extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day ahead, so a clock that runs slightly behind still accepts
    // it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    // X509_add_ext stores a copy, so the extension made here is freed straight after. A value that
    // OpenSSL cannot parse gives null and is left out.
    auto add = [&](int nid, const std::string& value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        if (ext) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
    };
    add(NID_basic_constraints, ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
    add(NID_key_usage, ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    if (!ca) {
        std::string san;
        for (const std::string& n : names) {
            in_addr a {};
            san += (san.empty() ? "" : ",") + std::string(inet_pton(AF_INET, n.c_str(), &a) == 1 ? "IP:" : "DNS:") + n;
        }
        add(NID_subject_alt_name, san);
        add(NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers everything set above; a later change would
    // make it invalid.
    X509_sign(cert, signer, EVP_sha256());
    return cert;
}

} // namespace

// Only the CA certificate goes to disk, for a client to load as its trust root; the server's
// certificate and key go straight into the context. An early return leaves m_bOk false, so check
// Ok() before using the rest.
TestCA::TestCA(const std::vector<std::string>& names)
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char dir[] = "/tmp/gvtest_ca_XXXXXX";
    if (!::mkdtemp(dir))
        return;
    m_strDir = dir;
    m_strCAFile = m_strDir + "/ca.pem";
    EVP_PKEY* caKey = NewKey();
    EVP_PKEY* serverKey = NewKey();
    if (!caKey || !serverKey)
        return;
    X509* ca = NewCert(caKey, caKey, nullptr, "Goalvex Test CA", true, {}, 1);
    X509* server = NewCert(serverKey, caKey, ca, "service", false, names, 2);
    FILE* f = std::fopen(m_strCAFile.c_str(), "w");
    if (f) {
        PEM_write_X509(f, ca);
        std::fclose(f);
    }
    m_pServer = SSL_CTX_new(TLS_server_method());
    // The certificate is loaded before the key because OpenSSL then checks that the two belong
    // together.
    m_bOk = f && m_pServer && SSL_CTX_use_certificate(m_pServer, server) == 1 &&
            SSL_CTX_use_PrivateKey(m_pServer, serverKey) == 1;
    // The context holds its own references to the server certificate and key, so the local ones
    // can go.
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
}

TestCA::~TestCA()
{
    if (m_pServer)
        SSL_CTX_free(m_pServer);
    // The file goes first, since rmdir removes only an empty directory.
    if (!m_strCAFile.empty())
        std::remove(m_strCAFile.c_str());
    if (!m_strDir.empty())
        ::rmdir(m_strDir.c_str());
}

// ---- the service --------------------------------------------------------------------------------

std::string TestService::Request::Field(const std::string& key) const
{
    // Steps through name and value in pairs, so a value is not mistaken for a name. In
    // "f|15|u|ana|p|kickoff", Field("u") gives "ana". The bound skips a last name that has no
    // value after it.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
        if (fields[i] == key)
            return fields[i + 1];
    return std::string();
}

// Gives -1 when there is no second field; atoi turns text that is not a number into 0.
int TestService::Request::Function() const
{
    return fields.size() > 1 ? std::atoi(fields[1].c_str()) : -1;
}

// A failure returns before m_nListen is set and the thread started, so Running() is false and Stop
// finds nothing to join or close.
TestService::TestService(SSL_CTX* tls, int port)
    : m_pTLS(tls)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // Lets a new service bind the port while connections of an earlier one still linger in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Port 0 means the default, 443 with a TLS context and 80 without; another value is used as
    // given.
    address.sin_port = htons(uint16_t(port ? port : tls ? 443 : 80));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    m_nListen = fd;
    accounts["ana"] = {"kickoff", "1001", "ana@example.invalid", "ES"};
    // Started last, because the thread reads the listening socket and the accounts set above.
    m_Thread = std::thread(&TestService::Serve, this);
}

TestService::~TestService() { Stop(); }

// The order matters: the flag ends the loop, the join waits until Serve no longer uses the socket,
// and only then is it closed. A second call, such as the destructor's after an explicit Stop,
// finds nothing left to do.
void TestService::Stop()
{
    m_bStop = true;
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_nListen >= 0)
        ::close(m_nListen);
    m_nListen = -1;
}

// Holds for the requests answered from now on, until the next call. A request already answered
// keeps the copy Handle took.
void TestService::SetShape(const Shape& shape)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Shape = shape;
}

void TestService::SetReply(int function, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Replies[function] = body;
}

void TestService::SetReplyFor(int function, const std::string& key, const std::string& value, const std::string& body,
                              const std::string& key2, const std::string& value2)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // An entry with the same function, keys and values gets the new body in place. Others are
    // added at the end, and Answer takes the first that matches, so the earlier entry wins when
    // two fit one request.
    for (KeyedReply& k : m_KeyedReplies) {
        if (k.function == function && k.key == key && k.value == value && k.key2 == key2 && k.value2 == value2) {
            k.body = body;
            return;
        }
    }
    m_KeyedReplies.push_back({function, key, value, body, key2, value2});
}

void TestService::SetFile(const std::string& path, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Files[path] = body;
}

void TestService::SetDownload(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Downloads[name] = bytes;
}

// Returns a copy, which the caller can read while the service thread adds more.
std::vector<TestService::Request> TestService::Requests()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

size_t TestService::RequestCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests.size();
}

// Counts the requests since the service began, not since the call, so it returns true at once when
// n are already in. False means that ms ran out first.
bool TestService::WaitForRequests(size_t n, int ms)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Arrived.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_Requests.size() >= n; });
}

void TestService::Serve()
{
    while (!m_bStop) {
        pollfd p {m_nListen, POLLIN, 0};
        // The 50 ms limit brings the loop back to m_bStop when nobody connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            // The connection is served to its end before the next is accepted; meanwhile other
            // clients wait in the listen queue.
            Handle(fd);
            ::close(fd);
        }
    }
}

namespace {

// Gives plain and TLS connections the same read and write; a null ssl means plain. It owns neither
// the socket nor the SSL object.
struct Stream {
    int fd;
    SSL* ssl;
    int Read(char* buf, int n)
    {
        pollfd p {fd, POLLIN, 0};
        // Bytes that OpenSSL has already decrypted no longer make the socket readable, so polling
        // for them would wait in vain. Without any, a silent client gives -1 after three seconds.
        if (!(ssl && SSL_pending(ssl)) && ::poll(&p, 1, 3000) <= 0)
            return -1;
        return ssl ? SSL_read(ssl, buf, n) : int(::recv(fd, buf, std::size_t(n), 0));
    }
    bool Write(const char* data, std::size_t n)
    {
        while (n) {
            // A call may take only part of the data, so the loop goes on from where it stopped.
            // MSG_NOSIGNAL makes send report a closed peer as an error instead of raising SIGPIPE.
            const int w = ssl ? SSL_write(ssl, data, int(n)) : int(::send(fd, data, n, MSG_NOSIGNAL));
            if (w <= 0)
                return false;
            data += w;
            n -= std::size_t(w);
        }
        return true;
    }
};

} // namespace

// Serves one connection and leaves fd for Serve to close. A request that breaks off before its
// header ends is still recorded, with the parsed parts empty.
void TestService::Handle(int fd)
{
    SSL* ssl = nullptr;
    if (m_pTLS) {
        ssl = SSL_new(m_pTLS);
        SSL_set_fd(ssl, fd);
        // A failed handshake, such as a client refusing the certificate, returns here and so does
        // not count as a request.
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            return;
        }
    }
    Stream stream {fd, ssl};
    Request request;
    sockaddr_in local {};
    socklen_t localLength = sizeof local;
    // The listener is bound to every address, so only the accepted socket can tell which one the
    // client connected to.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) == 0) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
        request.localAddress = text;
    }
    std::string data;
    char buffer[4096];
    std::size_t headerEnd;
    // The blank line may be split over two reads, so all the data so far is searched each time.
    // Body bytes that came with the header stay in data and are picked up below.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int n = stream.Read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        data.append(buffer, std::size_t(n));
    }
    if (headerEnd != std::string::npos) {
        const std::vector<std::string> lines = Split(data.substr(0, headerEnd), '\n');
        const std::vector<std::string> first = Split(lines[0].substr(0, lines[0].find('\r')), ' ');
        request.method = first[0];
        request.target = first.size() > 1 ? first[1] : "";
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string line = lines[i].substr(0, lines[i].find('\r'));
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string name = line.substr(0, colon);
            // Header names are case-insensitive; the lookups below and in tests use lower case.
            for (char& c : name)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value[0] == ' ')
                value.erase(0, 1);
            // A header sent twice keeps its last value.
            request.headers[name] = value;
        }
        // Without the header, strtoul reads "" as 0 and no further body is awaited. The lookup
        // also leaves an empty entry in the recorded headers.
        const std::size_t length = std::strtoul(request.headers["content-length"].c_str(), nullptr, 10);
        std::string body = data.substr(headerEnd + 4);
        // Ends early when the client closes or stays silent, so the recorded body can be shorter
        // than announced.
        while (body.size() < length) {
            const int n = stream.Read(buffer, sizeof buffer);
            if (n <= 0)
                break;
            body.append(buffer, std::size_t(n));
        }
        request.body = body;
        // An absolute target names the host first.
        std::string target = request.target;
        const std::size_t scheme = target.find("://");
        if (scheme != std::string::npos) {
            const std::size_t slash = target.find('/', scheme + 3);
            target = slash == std::string::npos ? "/" : target.substr(slash);
        }
        const std::size_t query = target.find('?');
        request.path = target.substr(0, query);
        const std::string q = query == std::string::npos ? "" : target.substr(query + 1);
        const std::string type = request.headers["content-type"];
        std::string form = q;
        // A form body takes the place of the query. For a multipart upload the b and v fields are
        // still read from the query.
        if (type.find("application/x-www-form-urlencoded") != std::string::npos)
            form = body;
        if (type.find("multipart/form-data") != std::string::npos) {
            const std::size_t nameAt = body.find("filename=\"");
            if (nameAt != std::string::npos)
                request.fileName = body.substr(nameAt + 10, body.find('"', nameAt + 10) - nameAt - 10);
            const std::size_t start = body.find("\r\n\r\n");
            // The file's bytes lie between the first blank line, which ends the part's headers,
            // and the closing boundary. That is searched from the end, so similar bytes inside the
            // file do not cut it short. If either mark is missing, fileData stays empty.
            const std::size_t end = body.rfind("\r\n------CV_HTTP_POST_AVI--\r\n");
            if (start != std::string::npos && end != std::string::npos && end >= start + 4)
                request.fileData = body.substr(start + 4, end - start - 4);
        }
        request.b = UrlField(form, "b");
        request.v = UrlField(form, "v");
        request.plain = ServiceDecode(request.b);
        request.fields = Split(request.plain, '|');
    }
    std::string reply;
    Shape shape;
    {
        // Shape, reply and record are taken under one lock, so a setter takes effect before or
        // after a whole request. Answer relies on this lock being held; CheckSession takes it
        // itself and must not be called from inside Answer.
        std::lock_guard<std::mutex> lock(m_Lock);
        shape = m_Shape;
        reply = Answer(request);
        m_Requests.push_back(request);
    }
    // Waiters wake before the reply is sent, so a test can see a request that will get no answer.
    m_Arrived.notify_all();
    if (shape.noReply) {
        // Held open until the client gives up or the service stops.
        while (!m_bStop) {
            pollfd p {fd, POLLIN, 0};
            // recv gives 0 once the client has closed, and MSG_PEEK leaves any data in place. The
            // short poll lets Stop end the wait.
            if (::poll(&p, 1, 50) > 0 && ::recv(fd, buffer, sizeof buffer, MSG_PEEK) <= 0)
                break;
        }
    } else {
        Send(fd, ssl, reply, shape);
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

// The handle is passed as void* because the header declares no SSL type.
void TestService::Send(int fd, void* sslHandle, const std::string& body, const Shape& shape)
{
    Stream stream {fd, static_cast<SSL*>(sslHandle)};
    std::string out;
    // Raw bytes replace status, framing and cut alike; pieceSize still applies to them.
    if (!shape.raw.empty()) {
        out = shape.raw;
    } else {
        out = "HTTP/1.1 " + std::to_string(shape.status) + (shape.status == 200 ? " OK" : " Error") + "\r\n";
        out += "Content-Type: text/plain\r\n";
        std::string payload = body;
        if (shape.cutAfter >= 0 && std::size_t(shape.cutAfter) < payload.size())
            payload.resize(std::size_t(shape.cutAfter));
        switch (shape.framing) {
        case LENGTH:
            // The length announced is that of the uncut body: with cutAfter 10 and a 100-byte body
            // the client is promised 100 bytes and gets 10 before the close.
            out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + payload;
            break;
        case LENGTH_LOWER_CASE:
            out += "content-length: " + std::to_string(body.size()) + "\r\n\r\n" + payload;
            break;
        case CLOSE_DELIMITED:
            // No length is sent: the end of the body is the close of the connection.
            out += "Connection: close\r\n\r\n" + payload;
            break;
        case CHUNKED: {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            // With chunkSize 4, a 10-byte payload goes out as chunks of 4, 4 and 2; with 0 it is
            // one chunk.
            const std::size_t step = shape.chunkSize > 0 ? std::size_t(shape.chunkSize) : std::max<std::size_t>(payload.size(), 1);
            for (std::size_t at = 0; at < payload.size(); at += step) {
                const std::string piece = payload.substr(at, step);
                char size[16];
                // Chunk sizes are hexadecimal: 26 bytes are announced as "1a".
                std::snprintf(size, sizeof size, "%zx", piece.size());
                out += std::string(size) + "\r\n" + piece + "\r\n";
            }
            // Setting cutAfter leaves out the closing zero chunk, even if the value exceeds the
            // body's size, so the client sees an unfinished body.
            if (shape.cutAfter < 0)
                out += "0\r\n\r\n";
            break;
        }
        }
    }
    // The pieces are cut from the whole answer, so status line and headers are split too. The
    // pause makes them likely to arrive in separate reads.
    if (shape.pieceSize > 0) {
        for (std::size_t at = 0; at < out.size(); at += std::size_t(shape.pieceSize)) {
            if (!stream.Write(out.data() + at, std::min(out.size() - at, std::size_t(shape.pieceSize))))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return;
    }
    stream.Write(out.data(), out.size());
}

// After a login and one keep-alive the pair is "501" and "500": both pass, "499" does not. Only a
// successful check writes *name.
bool TestService::CheckSession(const std::string& uid, const std::string& stamp, std::string* name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Right after a login the previous stamp is "", so an empty stamp has to be refused explicitly
    // or it would match.
    auto s = m_Stamps.find(uid);
    // The stamp before the current one still counts: a keep-alive may be on its way back.
    if (s == m_Stamps.end() || stamp.empty() || (s->second.first != stamp && s->second.second != stamp))
        return false;
    for (const auto& a : accounts) {
        if (a.second.uid == uid) {
            if (name)
                *name = a.first;
            return true;
        }
    }
    return false;
}

// Tries the sources from the most specific to the most general: a file at the path, a keyed reply,
// a reply set for the function, the profile store, then the plain answers below. Handle calls it
// with m_Lock held.
std::string TestService::Answer(const Request& r)
{
    auto file = m_Files.find(r.path);
    if (file != m_Files.end())
        return file->second;
    if (r.fields.empty() || (r.fields[0] != "f" && r.fields[0] != "g"))
        return "?";
    const int function = r.Function();
    const bool game = r.fields[0] == "g";
    for (const KeyedReply& k : m_KeyedReplies) {
        // A game function's keyed reply is set as SetReply's is: its number plus 500.
        if (k.function == (game ? function + 500 : function) && r.Field(k.key) == k.value &&
            (k.key2.empty() || r.Field(k.key2) == k.value2))
            return k.body;
    }
    auto own = m_Replies.find(game ? function + 500 : function);
    if (own != m_Replies.end())
        return own->second;
    // Replies repeat the request's kind and number: a login's begins "f|15|r|".
    const std::string head = r.fields[0] + "|" + std::to_string(function) + "|r|";
    if (game)
        return head + "s|";
    std::string stored;
    // Comes before the switch, so while the profile store is on it answers function 90 in place of
    // the fixed icon below.
    if (profileStore && AnswerProfile(r, head, stored))
        return stored;
    switch (function) {
    // This reply starts at the status, without head, and the file's bytes follow unchanged.
    case 5: {
        auto d = m_Downloads.find(r.Field("p"));
        return d == m_Downloads.end() ? "e|404|" : "s|" + d->second;
    }
    case 11: {
        const std::string name = r.Field("u");
        // A taken name is refused, and the reply carries a variant of it: "ana" gets "ana2010".
        if (accounts.count(name))
            return head + "e|48|u|" + name + "2010|";
        accounts[name] = {r.Field("p"), std::to_string(++m_nNextUid), r.Field("e"), r.Field("c")};
        return head + "s|";
    }
    case 15: {
        auto a = accounts.find(r.Field("u"));
        // An unknown name and a wrong password give the same code.
        if (a == accounts.end() || a->second.password != r.Field("p"))
            return head + "e|21|";
        // Each login starts the pair afresh, with no previous stamp.
        m_Stamps[a->second.uid] = {"500", ""};
        return head + "s|u|" + a->second.uid + "|t|500|lang|" + r.Field("l") + "|";
    }
    case 16: {
        // The next stamp is counted from the one the client sent. With t=500 the stored pair
        // {"500", ""} becomes {"501", "500"}. A user without a session gets a reply too, but
        // nothing is stored.
        const std::string next = std::to_string(std::atoi(r.Field("t").c_str()) + 1);
        auto stamp = m_Stamps.find(r.Field("u"));
        if (stamp != m_Stamps.end())
            stamp->second = {next, stamp->second.first};
        return head + "s|t|" + next + "|";
    }
    case 17:
        // A logged-out session proves nothing any more.
        m_Stamps.erase(r.Field("u"));
        return head + "s|";
    case 50: {
        for (auto& a : accounts)
            if (a.first == r.Field("u") && a.second.password == r.Field("p")) {
                a.second.password = r.Field("np");
                return head + "s|";
            }
        return head + "e|22|";
    }
    case 61: {
        // The count comes first and the records after it: two friends give "c|2|x|first|second|".
        std::string data = "c|" + std::to_string(friends.size()) + "|x|";
        for (const std::string& f : friends)
            data += f + "|";
        return head + "s|" + data;
    }
    case 73:
        return head + "s|" + std::to_string(friends.size()) + "|";
    case 59:
        // Functions 60 and 62 rely on the positions here: part 1 is the name and part 5 the state.
        friends.push_back("2000^" + r.Field("n") + "^FR^4.5,1,9^12^1^^3^FR^c77^2010-06-01 10:00:00");
        return head + "s|";
    case 75: {
        std::string data = "h|" + std::to_string(messages.size()) + "|x|";
        for (const std::string& m : messages)
            data += m + "|";
        return head + "s|" + data;
    }
    case 77:
        messages.push_back(std::to_string(messages.size() + 1) + "^" + r.Field("t") + "^" + r.Field("l") + "^me^1^2010-06-01 00:00:00^0");
        return head + "s|";
    // The friends and messages screens: a friend removed, a friend request answered (accepted:
    // the friendship holds, state 1; declined: it goes), a received message deleted.
    case 60:
    case 62: {
        for (std::size_t i = 0; i < friends.size(); ++i) {
            std::vector<std::string> f = Split(friends[i], '^');
            // Records with fewer than six parts are passed over, since part 5 may be written
            // below.
            if (f.size() < 6 || f[1] != r.Field("n"))
                continue;
            if (function == 62 && r.Field("c") == "1") {
                f[5] = "1";
                std::string joined;
                // Split keeps empty parts, so joining them again changes nothing but the state.
                for (std::size_t k = 0; k < f.size(); ++k)
                    joined += (k ? "^" : "") + f[k];
                friends[i] = joined;
            } else {
                // Erasing shifts the later records down; the break below ends the loop before the
                // index is used again. Only the first match is touched, and the reply is a success
                // even if there was none.
                friends.erase(friends.begin() + long(i));
            }
            break;
        }
        return head + "s|";
    }
    case 78:
        for (std::size_t i = 0; i < messages.size(); ++i) {
            // The first part of a message record is the id that the request names in m.
            if (Split(messages[i], '^')[0] == r.Field("m")) {
                messages.erase(messages.begin() + long(i));
                break;
            }
        }
        return head + "s|";
    case 85:
        // Several trophies can come in one request: "3,7" marks both 3 and 7.
        for (const std::string& id : Split(r.Field("t"), ','))
            trophies[std::atoi(id.c_str())] = "awarded";
        return head + "s|";
    case 88:
        return head + "s|<adverts><advert id=\"1\" image=\"ad1.png\"/></adverts>";
    case 90:
        return head + "s|icon|aWNvbg==|kind|png|n|7|";
    case 98:
        // The language asked for is repeated in the text, so a test can see which one the client
        // sent.
        return head + "s|" + terms + " (" + r.Field("l") + ")";
    case 105:
        return head + "s|vid|vid4711|u|" + r.Field("u") + "|";
    case 106:
        return head + "s|";
    // A function without a case of its own counts as a success with no data.
    default:
        return head + "s|";
    }
}

} // namespace gvtest
