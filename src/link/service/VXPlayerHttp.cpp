/*
 * Builds the text of each request in one of two buffers and starts a polled socket, which fetches
 * that text and delivers the reply through the observer methods. Each send clears the previous
 * reply, formats and measures the request, sets m_bPost to pick the buffer, and calls Start last,
 * since GetRequestData and GetRequestLength depend on both. Refuse is the common way out for a
 * request that does not fit. The owner then polls until the socket is idle and reads the stored
 * body.
 */
#include "link/service/VXPlayerHttp.h"

#include "link/service/OnlineConfig.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
// Applies to the host part with its port, since SplitURL measures everything up to the first
// slash.
constexpr std::size_t kMaxHost = 255;

// The name and port a socket connects to for a URL's host ("name" or "name:port"); a host that
// is no address is kept whole, so that it fails to resolve and says so.
int SocketAddress(const std::string& host, bool secure, std::string& name)
{
    int port = 0;
    if (!SplitHostPort(host, name, port))
        name = host;
    return port > 0 ? port : secure ? kHttpsPort : kHttpPort;
}

// Two dashes longer than the boundary declared in sendVideoByPost's Content-Type, as multipart
// syntax demands; the closing line adds two more at its end. All three texts must change together.
const char kBoundaryLine[] = "------CV_HTTP_POST_AVI";
const char kClosingLine[] = "\r\n------CV_HTTP_POST_AVI--\r\n";

} // namespace

CVXPlayerHttp::CVXPlayerHttp(CVXPlayerSocketFactory& layer, const char* host, const char* version, const char* path,
                             bool secure)
    : m_strHost(host ? host : "")
    , m_strVersion(version ? version : "")
    , m_strPath(path ? path : "")
{
    // The host may carry a port ("127.0.0.1:8080"): the socket takes the name and the port, the
    // Host line the whole.
    std::string name;
    const int port = SocketAddress(m_strHost, secure, name);
    // The socket reports back to this object, which owns it and deletes it in the destructor.
    m_pSocket = layer.GetSocket(name.c_str(), port, this, secure);
}

CVXPlayerHttp::~CVXPlayerHttp()
{
    // Ends a running request before the socket, which calls back into this object, is deleted.
    Cancel();
    delete m_pSocket;
}

void CVXPlayerHttp::SetMaxResponseLength(int bytes)
{
    if (m_pSocket)
        m_pSocket->SetMaxResponseLength(bytes);
}

bool CVXPlayerHttp::SplitURL(const char* url, std::string& host, std::string& path, bool& secure)
{
    // Cleared first, so host and path are empty after any failure.
    host.clear();
    path.clear();
    secure = false;
    if (!url)
        return false;
    const char* scheme = std::strstr(url, "://");
    if (!scheme)
        return false;
    secure = scheme - url == 5 && strncasecmp(url, "https", 5) == 0;
    const char* start = scheme + 3;
    const char* end = std::strchr(start, '/');
    const std::size_t length = end ? std::size_t(end - start) : std::strlen(start);
    if (length == 0 || length > kMaxHost)
        return false;
    std::string name;
    int port = 0;
    // Name and port are parsed as a check and then dropped, because host keeps its port for the
    // Host line.
    if (!SplitHostPort(std::string(start, length), name, port))
        return false;
    host.assign(start, length);
    path = end ? end : "/";
    return true;
}

void CVXPlayerHttp::Refuse(const char* what)
{
    // Callers pass fixed texts, which keeps the request's own contents out of the log.
    GV_LOG_WARN("[CVXPlayerHttp] %s", what);
    Cancel();
    m_Response.clear();
    m_nResponseLen = 0;
}

void CVXPlayerHttp::Begin()
{
    m_Response.clear();
    m_nResponseLen = 0;
}

bool CVXPlayerHttp::sendByGet(const char* url, const char* query)
{
    if (!url || !query || !m_pSocket)
        return false;
    Begin();
    const int n = std::snprintf(m_GetRequest, sizeof m_GetRequest, "GET %s?%s&v=%s HTTP/1.1\r\nHost: %s\r\n\r\n", url,
                                query, m_strVersion.c_str(), m_strHost.c_str());
    // snprintf returns the length it needed without the terminator, so 1023 characters fit and
    // 1024 would be cut.
    if (n < 0 || n >= int(sizeof m_GetRequest)) {
        // Empties the cut text, so that GetRequestLength gives 0 for it.
        m_GetRequest[0] = '\0';
        Refuse("a request is too long to be sent by GET");
        return false;
    }
    m_bPost = false;
    m_pSocket->Start();
    return true;
}

bool CVXPlayerHttp::sendByGet(const char* url)
{
    std::string host, path;
    bool secure = false;
    if (!m_pSocket || !SplitURL(url, host, path, secure)) {
        Refuse("a feed address is not a full http or https URL");
        return false;
    }
    Begin();
    // The request line carries the whole URL, not just its path.
    const int n = std::snprintf(m_GetRequest, sizeof m_GetRequest, "GET %s HTTP/1.1\r\nHost: %s\r\n\r\n", url, host.c_str());
    if (n < 0 || n >= int(sizeof m_GetRequest)) {
        m_GetRequest[0] = '\0';
        Refuse("a URL is too long to be fetched");
        return false;
    }
    m_bPost = false;
    // This request only: the client's own host stays what later requests use.
    std::string name;
    const int port = SocketAddress(host, secure, name);
    m_pSocket->Start(name.c_str(), port, secure);
    return true;
}

bool CVXPlayerHttp::sendByPost(const char* url, const char* body)
{
    if (!url || !body || !m_pSocket)
        return false;
    Begin();
    // The version is added before the length is taken, because Content-length must count it: "a=1"
    // with version "2" becomes "a=1&v=2", 7 bytes.
    const std::string full = std::string(body) + "&v=" + m_strVersion;
    char header[kGetRequestSize];
    const int n = std::snprintf(header, sizeof header,
                                "POST %s HTTP/1.1\r\nHost: %s\r\nContent-type: application/x-www-form-urlencoded\r\n"
                                "Content-length: %d\r\n\r\n",
                                url, m_strHost.c_str(), int(full.size()));
    if (n < 0 || n >= int(sizeof header) || full.size() > 0x3fffffff) {
        Refuse("a form request is too long to be sent");
        return false;
    }
    m_PostRequest.assign(header, header + n);
    m_PostRequest.insert(m_PostRequest.end(), full.begin(), full.end());
    m_bPost = true;
    m_pSocket->Start();
    return true;
}

bool CVXPlayerHttp::sendVideoByPost(const char* url, const char* query, const char* data, int& length,
                                    const char* filename)
{
    // An empty file may come with null data.
    if (!url || !query || !filename || !m_pSocket || length < 0 || (length > 0 && !data))
        return false;
    Begin();
    char part[kGetRequestSize];
    const int partLength = std::snprintf(part, sizeof part,
                                         "%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%s\"\r\n"
                                         "Content-Type: video/avi\r\n\r\n",
                                         kBoundaryLine, filename);
    if (partLength < 0 || partLength >= int(sizeof part)) {
        Refuse("an upload's file name is too long");
        return false;
    }
    // Counts the part's head, the data and the 28-byte closing line without its terminator: 120 +
    // 1000 + 28 = 1148. The sum is 64 bits wide so that a large length cannot overflow it before
    // the check below.
    const long long body = static_cast<long long>(partLength) + length + int(sizeof kClosingLine - 1);
    char header[kGetRequestSize];
    const int headerLength = std::snprintf(
        header, sizeof header,
        "POST %s?%s&v=%s HTTP/1.1\r\nHost: %s\r\nAccept: */*\r\nContent-Type: multipart/form-data; "
        "boundary=----CV_HTTP_POST_AVI\r\nContent-length: %lld\r\nProxy-Connection: Keep-Alive\r\nPragma: "
        "no-cache\r\n\r\n",
        url, query, m_strVersion.c_str(), m_strHost.c_str(), body);
    // The header, the part's head and the closing line share 1024 bytes beside the data.
    if (headerLength < 0 || headerLength >= int(sizeof header) ||
        headerLength + partLength + int(sizeof kClosingLine - 1) > kGetRequestSize || body > 0x3fffffff) {
        Refuse("an upload request is too long to be sent");
        return false;
    }
    m_PostRequest.clear();
    m_PostRequest.reserve(std::size_t(headerLength + body));
    m_PostRequest.insert(m_PostRequest.end(), header, header + headerLength);
    m_PostRequest.insert(m_PostRequest.end(), part, part + partLength);
    if (length > 0)
        m_PostRequest.insert(m_PostRequest.end(), data, data + length);
    m_PostRequest.insert(m_PostRequest.end(), kClosingLine, kClosingLine + sizeof kClosingLine - 1);
    // Reached only on success; a refused upload leaves the caller's length unchanged.
    length = static_cast<int>(m_PostRequest.size());
    m_bPost = true;
    m_pSocket->Start();
    return true;
}

void CVXPlayerHttp::UpdateRequest()
{
    if (m_pSocket)
        m_pSocket->Run();
}

int CVXPlayerHttp::IsInProgress()
{
    return m_pSocket ? m_pSocket->IsInProgress() : 0;
}

int CVXPlayerHttp::IsErrorOccurred()
{
    // Without a socket the request counts as failed and not in progress, so a polling owner gets
    // an error instead of waiting.
    return m_pSocket ? m_pSocket->IsErrorOccurred() : 1;
}

void CVXPlayerHttp::Cancel()
{
    if (m_pSocket)
        m_pSocket->Cancel();
    m_nResponseLen = 0;
    // GetRequestData hands out pointers into the buffers, so they are wiped only once the socket
    // no longer reports a request in progress.
    if (!IsInProgress())
        WipeRequest();
}

const char* CVXPlayerHttp::GetRequestData()
{
    return m_bPost ? m_PostRequest.data() : m_GetRequest;
}

int CVXPlayerHttp::GetRequestLength()
{
    return m_bPost ? static_cast<int>(m_PostRequest.size()) : static_cast<int>(std::strlen(m_GetRequest));
}

void CVXPlayerHttp::SetResponseData(char* data, int length)
{
    m_Response.assign(data, data + (length > 0 ? length : 0));
    // The extra zero lets text parsers stop at the end and is not counted: 10 bytes are stored as
    // 11 with length 10.
    m_Response.push_back('\0');
    m_nResponseLen = length > 0 ? length : 0;
}

void CVXPlayerHttp::WipeRequest()
{
    // clear() alone would leave the old bytes in the vector's memory, so they are overwritten
    // first.
    std::fill(m_PostRequest.begin(), m_PostRequest.end(), '\0');
    m_PostRequest.clear();
    std::memset(m_GetRequest, 0, sizeof m_GetRequest);
}
