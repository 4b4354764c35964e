/*
 * Carries one HTTP exchange at a time as a state machine that the caller advances with Run. Start
 * closes any open socket and sets the first state; Run then resolves, connects, sends the
 * observer's request in pieces and reads the reply in pieces. Received bytes go through Take,
 * which collects the header, lets ParseHeader decide how the body ends, and passes the rest to
 * TakeBody. The exchange ends in Deliver, which hands over the body, in Fail, which reports length
 * 0, or in Cancel, which tells the observer nothing.
 */
#include "link/service/VXPlayerSocket.h"

#include "link/service/Win32Socket.h"
#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <cstring>
#include <strings.h>

namespace {

// Reads a decimal length; false for anything but digits, or a value above the cap.
bool ParseLength(const std::string& text, long long cap, long long& value)
{
    // Blanks around the number are allowed, as in " 120" after a header's colon. Blanks alone, a
    // sign or a blank between digits are refused.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (i == end)
        return false;
    value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value cannot overflow however long the text is.
        if (value > cap)
            return false;
    }
    return true;
}

// Gives -1 for any other character, which is how TakeChunked finds the end of a chunk size.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A chunk goes through SIZE, DATA and DATA_END, then back to SIZE for the next one. A size of 0
// leads to TRAILER instead, and its empty line to DONE.
enum ChunkState { CHUNK_SIZE = 0, CHUNK_DATA, CHUNK_DATA_END, CHUNK_TRAILER, CHUNK_DONE };

// A chunk-size line and its trailer lines never need more than this.
constexpr std::size_t kMaxLine = 1024;

} // namespace

CVXPlayerSocket::CVXPlayerSocket(CVXPlayerSocketFactory& layer, const char* host, int port,
                                 CVXPlayerSocketObserver* observer)
    : m_layer(layer)
    , m_pObserver(observer)
{
    SetHost(host, port, false);
}

CVXPlayerSocket::~CVXPlayerSocket() {}

// Setting the descriptor already held must not close it, hence the comparison. Any other value
// closes the old one before it is forgotten.
void CVXPlayerSocket::SetSocket(int descriptor)
{
    if (descriptor != m_nSocket)
        CloseSocket();
    m_nSocket = descriptor;
}

// Keeps the address twice: the own copy is the default for Start without arguments, the other is
// what the running request uses. A Start with another host replaces only the second, so the
// default survives.
void CVXPlayerSocket::SetHost(const char* host, int port, bool secure)
{
    m_strOwnHost = host ? host : "";
    m_nOwnPort = port;
    m_bOwnSecure = secure;
    m_strHost = m_strOwnHost;
    m_nPort = port;
    m_bSecure = secure;
}

void CVXPlayerSocket::Start()
{
    Start(m_strOwnHost.c_str(), m_nOwnPort, m_bOwnSecure);
}

void CVXPlayerSocket::Start(const char* host, int port, bool secure)
{
    // A descriptor still open from an earlier request is closed first.
    CloseSocket();
    m_strHost = host ? host : "";
    m_nPort = port;
    m_bSecure = secure;
    m_bHaveHost = false;
    m_HostEntry = VXHostEntry {};
    m_nConnectState = CONNECT_IDLE;
    m_nBytesSent = 0;
    m_nSendProgress = 0;
    ResetReply();
    // ResetReply leaves the status code alone, so it outlives Deliver and Fail; a new request
    // clears it here.
    m_nStatusCode = 0;
    m_nState = STATE_RESOLVE;
}

void CVXPlayerSocket::ResetReply()
{
    m_Header.clear();
    m_Response.clear();
    m_bHeaderPending = true;
    m_bLengthKnown = false;
    m_bChunked = false;
    m_bBodyComplete = false;
    m_nExpectedLength = 0;
    m_nChunkState = CHUNK_SIZE;
    m_ChunkLine.clear();
    m_nChunkLeft = 0;
}

void CVXPlayerSocket::Cancel()
{
    // The range test needs the running states to lie together from STATE_RESOLVE to STATE_CLOSE. A
    // state outside that range is left as it is.
    if (m_nState >= STATE_RESOLVE && m_nState <= STATE_CLOSE) {
        CloseSocket();
        m_nConnectState = CONNECT_IDLE;
        m_nState = STATE_CANCELLED;
    }
}

int CVXPlayerSocket::IsInProgress()
{
    return m_nState >= STATE_RESOLVE && m_nState <= STATE_CLOSE;
}

int CVXPlayerSocket::IsErrorOccurred()
{
    return m_nState == STATE_ERROR;
}

// Drops any partial reply. The socket is closed and the state is already STATE_ERROR when the
// observer is told, so a query made from inside that call sees the failure.
void CVXPlayerSocket::Fail()
{
    CloseSocket();
    m_nConnectState = CONNECT_IDLE;
    m_nState = STATE_ERROR;
    ResetReply();
    if (m_pObserver)
        m_pObserver->SetResponseLen(0);
}

// The observer must take the bytes during the call, since ResetReply empties m_Response right
// after it. Resetting first would hand over an empty body.
void CVXPlayerSocket::Deliver()
{
    if (m_pObserver)
        m_pObserver->SetResponseData(m_Response.data(), static_cast<int>(m_Response.size()));
    ResetReply();
    m_nState = STATE_DONE;
}

// Does a limited piece of work and returns, so it has to be called again for as long as
// IsInProgress is true. In the finished states it does nothing.
void CVXPlayerSocket::Run()
{
    switch (m_nState) {
    case STATE_RESOLVE:
        if (!m_bHaveHost) {
            if (!GetHostByName(m_strHost.c_str())) {
                // A failed lookup is tried again on the next Run until more than kStepTimeoutMs
                // has passed since m_nStartTime.
                if (XP_API_ELAPSED(m_layer.GetTime(), m_nStartTime) <= kStepTimeoutMs)
                    return;
                GV_LOG_INFO("[CVXPlayerSocket] the host \"%s\" could not be resolved", m_strHost.c_str());
                Fail();
                return;
            }
        }
        if (CreateSocket()) {
            m_nSendProgress = 0;
            m_nState = STATE_CONNECT;
        }
        return;

    case STATE_CONNECT:
        if (Connect()) {
            m_nConnectState = CONNECT_IDLE;
            m_nBytesSent = 0;
            m_nConnectedTime = m_layer.GetTime();
            m_nState = STATE_SEND;
            return;
        }
        if (m_nState == STATE_ERROR) {
            Fail();
            return;
        }
        // A false from Connect is not yet a failure: while the attempt is pending and within the
        // time limit, the next Run asks again.
        if (m_nConnectState == CONNECT_CONNECTING &&
            XP_API_ELAPSED(m_layer.GetTime(), m_nStartTime) <= kStepTimeoutMs)
            return;
        GV_LOG_INFO("[CVXPlayerSocket] no connection to %s:%d", m_strHost.c_str(), m_nPort);
        Fail();
        return;

    case STATE_SEND: {
        const int total = m_pObserver ? m_pObserver->GetRequestLength() : 0;
        const char* data = m_pObserver ? m_pObserver->GetRequestData() : nullptr;
        if (total > 0 && !data) {
            Fail();
            return;
        }
        // Sends at most kChunk bytes per Run. m_nBytesSent moves by what Send took, which may be
        // less, so the next piece starts at the first unsent byte.
        if (m_nBytesSent < total) {
            const int piece = total - m_nBytesSent < kChunk ? total - m_nBytesSent : kChunk;
            const int sent = Send(data + m_nBytesSent, piece);
            if (sent < 0) {
                Fail();
                return;
            }
            m_nBytesSent += sent;
        }
        if (total <= 10000)
            m_nSendProgress = 0;
        else {
            // 5000 of 25000 bytes sent gives 20. The product is a long long because an int would
            // overflow beyond about 21 million bytes; the result is held at 99.
            const long long percent = static_cast<long long>(m_nBytesSent) * 100 / total;
            m_nSendProgress = percent > 99 ? 99 : static_cast<int>(percent);
        }
        if (m_nBytesSent >= total) {
            ResetReply();
            m_nState = STATE_RECEIVE;
        }
        return;
    }

    case STATE_RECEIVE: {
        if (!Select(0))
            return;
        char buffer[kChunk];
        const int count = Recv(buffer, kChunk);
        if (count == kRecvWouldBlock)
            return;
        if (count < 0) {
            Fail();
            return;
        }
        // A body with neither a length nor chunks ends when the server closes, and that case gets
        // through the test below. m_bLengthKnown alone is enough to fail, since a full body of
        // known length was already delivered when its last byte came in.
        if (count == 0) {
            // The server closed: a complete reply is delivered; one cut short is a failure,
            // never a shorter body passed off as the whole.
            if (m_bHeaderPending || m_bLengthKnown || (m_bChunked && !m_bBodyComplete)) {
                GV_LOG_INFO("[CVXPlayerSocket] the reply from %s was cut short", m_strHost.c_str());
                Fail();
                return;
            }
            CloseSocket();
            Deliver();
            return;
        }
        if (!Take(buffer, count))
            return;
        if (m_bBodyComplete) {
            m_nState = STATE_CLOSE;
            CloseSocket();
            Deliver();
        }
        return;
    }

    case STATE_CLOSE:
        CloseSocket();
        Deliver();
        return;

    default:
        return;
    }
}

bool CVXPlayerSocket::Take(const char* data, int length)
{
    if (!m_bHeaderPending) {
        if (!TakeBody(data, std::size_t(length))) {
            Fail();
            return false;
        }
        if (m_pObserver)
            m_pObserver->SetResponseLen(static_cast<int>(m_Response.size()));
        return true;
    }
    const std::size_t before = m_Header.size();
    m_Header.append(data, std::size_t(length));
    // Searches all the header bytes collected so far, because the blank line may be split between
    // two reads.
    const std::size_t end = m_Header.find("\r\n\r\n");
    if (end == std::string::npos) {
        // A header never needs this much; anything longer is not a reply of ours.
        if (m_Header.size() > 16384) {
            GV_LOG_INFO("[CVXPlayerSocket] the reply header from %s is too long", m_strHost.c_str());
            Fail();
            return false;
        }
        return true;
    }
    const std::size_t bodyStart = end + 4;
    if (!ParseHeader(end)) {
        Fail();
        return false;
    }
    m_bHeaderPending = false;
    // The body bytes that came with the header's last read.
    const std::size_t used = bodyStart - before;
    if (used < std::size_t(length) && !TakeBody(data + used, std::size_t(length) - used)) {
        Fail();
        return false;
    }
    // An announced length of 0 may bring no body bytes, and then TakeBody never runs to mark the
    // end. Without this the socket would wait for the server to close and then fail.
    if (m_bLengthKnown && m_nExpectedLength == 0)
        m_bBodyComplete = true;
    if (m_pObserver)
        m_pObserver->SetResponseLen(static_cast<int>(m_Response.size()));
    return true;
}

// Sets the status code and how the body will end: by length, by chunks or, with neither, by the
// server closing. A false return makes Take fail the request.
bool CVXPlayerSocket::ParseHeader(std::size_t headerEnd)
{
    const std::string header = m_Header.substr(0, headerEnd);
    const std::size_t lineEnd = header.find("\r\n");
    const std::string status = header.substr(0, lineEnd);
    // "HTTP/1.x nnn reason": anything else is not an HTTP reply, and only a 2xx carries a body
    // the service meant as its answer.
    if (status.size() < 12 || status.compare(0, 7, "HTTP/1.") != 0 || status[8] != ' ' ||
        status[9] < '0' || status[9] > '9' || status[10] < '0' || status[10] > '9' || status[11] < '0' ||
        status[11] > '9' || (status.size() > 12 && status[12] != ' ')) {
        GV_LOG_INFO("[CVXPlayerSocket] %s did not answer with an HTTP status line", m_strHost.c_str());
        return false;
    }
    // In "HTTP/1.1 200 OK" the digits stand at 9 to 11. The size test comes first in the condition
    // above so that these indexes exist.
    m_nStatusCode = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');
    if (m_nStatusCode < 200 || m_nStatusCode > 299) {
        GV_LOG_INFO("[CVXPlayerSocket] %s answered with status %d", m_strHost.c_str(), m_nStatusCode);
        return false;
    }
    std::size_t pos = lineEnd == std::string::npos ? header.size() : lineEnd + 2;
    bool haveLength = false;
    while (pos < header.size()) {
        std::size_t next = header.find("\r\n", pos);
        if (next == std::string::npos)
            next = header.size();
        const std::string line = header.substr(pos, next - pos);
        pos = next + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        if (strcasecmp(name.c_str(), "Content-Length") == 0) {
            long long length = 0;
            // The cap is m_nMaxResponse, so an oversized reply is refused before its body is
            // stored. The header may be repeated with the same value, but two different values
            // fail.
            if (!ParseLength(value, m_nMaxResponse, length) || (haveLength && length != m_nExpectedLength)) {
                GV_LOG_INFO("[CVXPlayerSocket] %s announced an unusable length", m_strHost.c_str());
                return false;
            }
            haveLength = true;
            m_nExpectedLength = length;
        } else if (strcasecmp(name.c_str(), "Transfer-Encoding") == 0) {
            if (value.find("chunked") != std::string::npos || value.find("CHUNKED") != std::string::npos ||
                value.find("Chunked") != std::string::npos)
                m_bChunked = true;
        }
    }
    // A chunked body brings its own lengths; an announced length beside it is ignored.
    m_bLengthKnown = haveLength && !m_bChunked;
    return true;
}

bool CVXPlayerSocket::TakeBody(const char* data, std::size_t length)
{
    if (m_bChunked) {
        if (TakeChunked(data, length))
            return true;
        GV_LOG_WARN("[CVXPlayerSocket] the chunked reply from %s is not one the game reads: the request ends",
                    m_strHost.c_str());
        return false;
    }
    if (m_bBodyComplete)
        return true;
    // Tested before the insert, so m_Response never grows past m_nMaxResponse.
    if (m_Response.size() + length > std::size_t(m_nMaxResponse)) {
        GV_LOG_INFO("[CVXPlayerSocket] the reply from %s is larger than %d bytes", m_strHost.c_str(), m_nMaxResponse);
        return false;
    }
    if (m_bLengthKnown && static_cast<long long>(m_Response.size() + length) > m_nExpectedLength) {
        // Bytes past the announced length belong to nothing we asked for.
        length = std::size_t(m_nExpectedLength - static_cast<long long>(m_Response.size()));
    }
    m_Response.insert(m_Response.end(), data, data + length);
    if (m_bLengthKnown && static_cast<long long>(m_Response.size()) == m_nExpectedLength)
        m_bBodyComplete = true;
    return true;
}

// The state, the partial line and the bytes left are members, so a chunk may be split between
// reads at any point. m_Response receives only the data, without sizes and line ends. False means
// a malformed or too large body; bytes after the end are ignored.
bool CVXPlayerSocket::TakeChunked(const char* data, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && m_nChunkState != CHUNK_DONE) {
        switch (m_nChunkState) {
        case CHUNK_SIZE:
        case CHUNK_TRAILER: {
            const char c = data[i++];
            if (c != '\n') {
                m_ChunkLine += c;
                if (m_ChunkLine.size() > kMaxLine)
                    return false;
                break;
            }
            // A size or trailer line must end with CR LF; a lone LF is refused.
            if (m_ChunkLine.empty() || m_ChunkLine.back() != '\r')
                return false;
            m_ChunkLine.pop_back();
            if (m_nChunkState == CHUNK_TRAILER) {
                // Trailer lines are skipped; the empty line ends the body.
                if (m_ChunkLine.empty()) {
                    m_nChunkState = CHUNK_DONE;
                    m_bBodyComplete = true;
                }
                m_ChunkLine.clear();
                break;
            }
            // The size in hexadecimal, then optional extensions after ';' or a blank.
            long long size = 0;
            // For "1a;x" the loop stops at the ';' with k 2 and size 26. Testing the cap after
            // each digit keeps size from overflowing.
            std::size_t k = 0;
            for (; k < m_ChunkLine.size(); ++k) {
                const int d = HexDigit(m_ChunkLine[k]);
                if (d < 0)
                    break;
                size = size * 16 + d;
                if (size > m_nMaxResponse)
                    return false;
            }
            // k is 0 when the line has no digit at all, so an empty size line is refused and not
            // taken as the final chunk.
            if (k == 0 || (k < m_ChunkLine.size() && m_ChunkLine[k] != ';' && m_ChunkLine[k] != ' ' &&
                           m_ChunkLine[k] != '\t'))
                return false;
            m_ChunkLine.clear();
            if (size == 0) {
                m_nChunkState = CHUNK_TRAILER;
            } else {
                // The digit loop limits a single chunk; this limits the sum of all chunks, before
                // the new one is stored.
                if (static_cast<long long>(m_Response.size()) + size > m_nMaxResponse) {
                    GV_LOG_INFO("[CVXPlayerSocket] the reply from %s is larger than %d bytes", m_strHost.c_str(),
                                m_nMaxResponse);
                    return false;
                }
                m_nChunkLeft = size;
                m_nChunkState = CHUNK_DATA;
            }
            break;
        }
        case CHUNK_DATA: {
            // Takes the smaller of what the buffer and the chunk have left: with 26 due and 10
            // bytes in hand it stores 10 and leaves 16 for the next read.
            const std::size_t take =
                length - i < std::size_t(m_nChunkLeft) ? length - i : std::size_t(m_nChunkLeft);
            m_Response.insert(m_Response.end(), data + i, data + i + take);
            i += take;
            m_nChunkLeft -= static_cast<long long>(take);
            if (m_nChunkLeft == 0)
                m_nChunkState = CHUNK_DATA_END;
            break;
        }
        case CHUNK_DATA_END: {
            // Every chunk's data ends with CR LF.
            m_ChunkLine += data[i++];
            // m_ChunkLine is reused to gather the two bytes, which may arrive in separate reads.
            // It is empty at the start because the size line was cleared.
            if (m_ChunkLine.size() == 2) {
                if (m_ChunkLine != "\r\n")
                    return false;
                m_ChunkLine.clear();
                m_nChunkState = CHUNK_SIZE;
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// ---- the factory --------------------------------------------------------------------------------

CVXPlayerSocket* CVXPlayerSocketFactory::GetSocket(const char* host, int port, CVXPlayerSocketObserver* observer,
                                                   bool secure)
{
    CWin32Socket* socket = new CWin32Socket(*this, host, port, observer);
    // The constructor takes no secure flag, so the address is set again with it, before any Start
    // can copy it.
    socket->SetHost(host, port, secure);
    return socket;
}
