/*
 * Carries one request at a time from its plain text to a callback on the observer that sent it.
 * Begin notes the sender, encodes the text and starts the HTTP client; Update then polls that
 * client until it finishes, fails or runs out of time. A finished reply goes to OnUpdateParse,
 * which reads the header with the token methods and calls OnUpdateSuccess or OnUpdateFailure,
 * where derived clients read their own fields from the same parse position. The running flag
 * m_bEnabled is cleared before an outcome is reported, so a callback may send the next request.
 */
#include "link/service/VXPlayerWebComponent.h"

#include "link/service/OnlineConfig.h"
#include "link/service/SSEncDec.h"
#include "link/service/VXPlayerHttp.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// The flag keeps a null id apart from an empty one: GetUID gives null for the first and "" for the
// second, while both are sent as "".
void CVXPlayerComponent::SetUID(const char* uid)
{
    m_strUID = uid ? uid : "";
    m_bHasUID = uid != nullptr;
}

CVXPlayerWebComponent::CVXPlayerWebComponent(CVXPlayerSocketFactory& layer)
    : m_layer(layer)
{
    // Runs before the HTTP client is made, because it fills in the host, version, path and secure
    // flag passed to it. The layer is held by reference and must outlive the component.
    CVXPlayerWebComponent::LoadConfig();
    m_pHttp = new CVXPlayerHttp(m_layer, m_strHost.c_str(), m_strVersion.c_str(), m_strPath.c_str(), m_bSecure);
}

CVXPlayerWebComponent::~CVXPlayerWebComponent()
{
    delete m_pHttp;
}

// A key that is not in the configuration leaves its member as it was. The URL is kept only when it
// splits into host and path; otherwise m_strURL is not set from it, and with an empty one Begin
// takes the path without an endpoint.
void CVXPlayerWebComponent::LoadConfig()
{
    std::string value;
    if (GetOnlineConfigValue("CVGI", value))
        m_nGameId = static_cast<unsigned int>(std::strtoul(value.c_str(), nullptr, 10));
    if (GetOnlineConfigValue("XPlayerURL", value)) {
        if (CVXPlayerHttp::SplitURL(value.c_str(), m_strHost, m_strPath, m_bSecure))
            m_strURL = value;
        else
            GV_LOG_WARN("[oconf.bar] XPlayerURL is not a full http or https URL");
    }
    if (GetOnlineConfigValue("XPPHPVerNo", value))
        m_strVersion = value;
    // The authorities that verify an https endpoint; without the key, the system's.
    if (GetOnlineConfigValue("TLSCAFile", value))
        m_layer.SetCAFile(value.c_str());
}

// The old client is deleted first, so a pointer taken from GetHttp earlier must not be used after
// this.
void CVXPlayerWebComponent::ResetHttp(const char* host, const char* path, bool secure)
{
    delete m_pHttp;
    m_pHttp = new CVXPlayerHttp(m_layer, host, m_strVersion.c_str(), path, secure);
}

bool CVXPlayerWebComponent::Append(std::string& request, const char* format, ...)
{
    char piece[kMaxRequest + 2];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    // Covers a format error, a piece cut by the buffer and a total over the limit. With 2000
    // characters in the request a piece of 47 still fits and one of 48 does not; on false the
    // request is unchanged.
    if (n < 0 || std::size_t(n) >= sizeof piece || request.size() + std::size_t(n) > kMaxRequest)
        return false;
    request.append(piece, std::size_t(n));
    return true;
}

void CVXPlayerWebComponent::Refuse(int function, int code)
{
    // Told at once to the observer asking; a request still running keeps its own sender.
    if (m_pObserver)
        m_pObserver->OnRequestFailure(function, code);
}

int CVXPlayerWebComponent::SendChecked(int function, bool fits, const std::string& request, bool post)
{
    if (!fits) {
        GV_LOG_WARN("[CVXPlayerWebComponent] request %d is too long and is not sent", function);
        Refuse(function);
        return 0;
    }
    return post ? SendByPost(request.c_str()) : SendByGet(request.c_str());
}

int CVXPlayerWebComponent::Begin(const char* request, bool post, const char* url)
{
    if (!request)
        return 0;
    // The function is field 1 of the plain request; the game's own "g" functions are numbered
    // as their replies are (+500), so every report of one request carries the same number.
    char kind[8], field[32];
    XP_API_PARSE_DATA(request, kind, sizeof kind, 0, '|');
    XP_API_PARSE_DATA(request, field, sizeof field, 1, '|');
    // "f|12|..." gives function 12 and "g|3|..." gives 503.
    const int function = std::atoi(field) + (std::strcmp(kind, "g") == 0 ? 500 : 0);
    if (m_bEnabled) {
        GV_LOG_INFO("[CVXPlayerWebComponent] request %d refused: request %d still runs", function, m_nFunction);
        Refuse(function, CVL_ERR_BUSY);
        return 0;
    }
    // Comes after the busy check, since a refused request would otherwise take over the outcome of
    // the one still running.
    RememberSender();
    if (!url || !*url) {
        // No endpoint in the configuration: the request fails as a network error at the next
        // update, like one whose host cannot be reached.
        m_bEnabled = true;
        m_bNoEndpoint = true;
        m_nFunction = function;
        m_nStartTime = m_layer.GetTime();
        return 1;
    }
    std::unique_ptr<char[]> blob(SSEncDec_String2Blob(request));
    const std::string body = std::string("b=") + blob.get();
    const bool sent = post ? m_pHttp->sendByPost(url, body.c_str()) : m_pHttp->sendByGet(url, body.c_str());
    // m_bEnabled is still false here, so the component stays free for another request.
    if (!sent) {
        Refuse(function);
        return 0;
    }
    m_bEnabled = true;
    m_nFunction = function;
    m_nStartTime = m_layer.GetTime();
    return 1;
}

int CVXPlayerWebComponent::SendByGet(const char* request)
{
    return Begin(request, false, m_strURL.c_str());
}

int CVXPlayerWebComponent::SendByPost(const char* request)
{
    // A POST runs against the same time limit as a GET.
    return Begin(request, true, m_strURL.c_str());
}

// Reports to nobody and leaves the sender as it is, which Update relies on to report a time-out
// after cancelling.
void CVXPlayerWebComponent::Cancel()
{
    m_bEnabled = false;
    m_bNoEndpoint = false;
    if (m_pHttp)
        m_pHttp->Cancel();
    m_nStartTime = 0;
    m_nFunction = -1;
}

// Does nothing while no request runs. The client is polled before the clock is checked, so a reply
// completed by this very poll is still taken, however late.
void CVXPlayerWebComponent::Update()
{
    if (!m_bEnabled)
        return;
    if (m_bNoEndpoint) {
        m_bEnabled = false;
        m_bNoEndpoint = false;
        GV_LOG_INFO("[CVXPlayerWebComponent] request %d: no service address in oconf.bar", m_nFunction);
        if (CVXPlayerObserver* sender = GetSender())
            sender->OnNetworkError();
        return;
    }
    m_pHttp->UpdateRequest();
    if (m_pHttp->IsInProgress()) {
        // A request at exactly the limit goes on: with 18000 ms it fails from 18001 ms.
        if (XP_API_ELAPSED(m_layer.GetTime(), m_nStartTime) <= GetTimeoutMs())
            return;
        // Saved first because Cancel sets m_nFunction to -1.
        const int function = m_nFunction;
        // Cancelled first, so an observer may send its next request from the callback.
        Cancel();
        if (CVXPlayerObserver* sender = GetSender())
            sender->OnRequestTimeout(function);
        return;
    }
    m_bEnabled = false;
    // The exchange is over and the request text, which can carry a password, is not needed again.
    m_pHttp->WipeRequest();
    if (m_pHttp->IsErrorOccurred()) {
        if (CVXPlayerObserver* sender = GetSender())
            sender->OnNetworkError();
        return;
    }
    OnUpdateParse();
}

// Copies nothing: the text must stay alive while fields are read from it. A null text or a length
// of 0 or less gives an empty reply.
void CVXPlayerWebComponent::StartResponseParser(char* text, int length)
{
    m_pParse = text;
    m_nReplyLength = text && length > 0 ? length : 0;
    m_pParseEnd = text ? text + m_nReplyLength : nullptr;
}

int CVXPlayerWebComponent::GetResponseRestLength() const
{
    return m_pParse && m_pParseEnd && m_pParseEnd > m_pParse ? static_cast<int>(m_pParseEnd - m_pParse) : 0;
}

// Reading "ab||c" gives "ab", "" and "c", then "" on every later call, so an empty field and the
// end of the reply look the same. A long field is cut but skipped whole: "123456789" into 8 bytes
// gives "1234567", and the next call starts after its "|".
char* CVXPlayerWebComponent::GetNextResponseToken(char* buf, std::size_t size)
{
    if (!buf || !size)
        return buf;
    buf[0] = '\0';
    if (!m_pParse || m_pParse >= m_pParseEnd)
        return buf;
    const char* start = m_pParse;
    const char* bar = static_cast<const char*>(std::memchr(start, '|', std::size_t(m_pParseEnd - start)));
    const char* end = bar ? bar : m_pParseEnd;
    // A text reply ends at its terminator even when the length says more.
    const char* nul = static_cast<const char*>(std::memchr(start, '\0', std::size_t(end - start)));
    const char* fieldEnd = nul ? nul : end;
    const std::size_t length = std::size_t(fieldEnd - start);
    const std::size_t kept = length < size - 1 ? length : size - 1;
    std::memcpy(buf, start, kept);
    buf[kept] = '\0';
    m_pParse = bar ? const_cast<char*>(bar) + 1 : m_pParseEnd;
    return buf;
}

// An empty or missing field gives 0.
int CVXPlayerWebComponent::GetNextResponseIntToken()
{
    char token[32];
    return std::atoi(GetNextResponseToken(token, sizeof token));
}

bool CVXPlayerWebComponent::IsNextResponseIntToken(int n)
{
    char token[32];
    GetNextResponseToken(token, sizeof token);
    // The check for an empty token keeps a missing field from matching n = 0. The field is used up
    // whether it matches or not.
    return token[0] && std::atoi(token) == n;
}

bool CVXPlayerWebComponent::IsNextResponseStringToken(const char* text)
{
    char token[256];
    GetNextResponseToken(token, sizeof token);
    return text && std::strcmp(token, text) == 0;
}

int CVXPlayerWebComponent::GetFunctionID(const char* kind, int n)
{
    if (!kind)
        return -1;
    if (std::strcmp(kind, "f") == 0)
        return n;
    if (std::strcmp(kind, "g") == 0)
        return n + 500;
    return -1;
}

// For "f|12|r|s|data" the tokens are kind "f", number "12", status "r" and outcome "s", so
// OnUpdateSuccess(12) runs with the position at "data". An empty reply or a wrong header is
// reported as a network error.
void CVXPlayerWebComponent::OnUpdateParse()
{
    char* reply = m_pHttp->GetResponse();
    const int length = m_pHttp->GetResponseLen();
    if (!reply || length <= 0) {
        if (CVXPlayerObserver* sender = GetSender())
            sender->OnNetworkError();
        return;
    }
    StartResponseParser(reply, length);
    char kind[8], number[32], status[8];
    GetNextResponseToken(kind, sizeof kind);
    GetNextResponseToken(number, sizeof number);
    GetNextResponseToken(status, sizeof status);
    // atoi alone would read "12a" as 12; only a number made up entirely of digits is accepted.
    const bool numeric = number[0] && std::strspn(number, "0123456789") == std::strlen(number);
    const int id = numeric ? GetFunctionID(kind, std::atoi(number)) : -1;
    if (id < 0 || std::strcmp(status, "r") != 0) {
        if (CVXPlayerObserver* sender = GetSender())
            sender->OnNetworkError();
        return;
    }
    char outcome[8];
    GetNextResponseToken(outcome, sizeof outcome);
    if (std::strcmp(outcome, "s") == 0)
        OnUpdateSuccess(id);
    else if (std::strcmp(outcome, "e") == 0)
        OnUpdateFailure(id);
}

// Overrides store their values first and call this last. The observer gets a pointer into the
// reply, not a copy, and a length counted up to the first zero byte, which can be less than
// GetResponseRestLength.
void CVXPlayerWebComponent::OnUpdateSuccess(int id)
{
    if (CVXPlayerObserver* sender = GetSender()) {
        char* data = m_pParse ? m_pParse : m_pParseEnd;
        const int length = data ? static_cast<int>(std::strlen(data)) : 0;
        sender->OnRequestSuccess(id, data, length);
    }
}

// The error code is the field after "e": "f|12|e" has no status and never gets here, while
// "f|12|r|e|-5|" reports -5.
void CVXPlayerWebComponent::OnUpdateFailure(int id)
{
    const int code = GetNextResponseIntToken();
    if (CVXPlayerObserver* sender = GetSender())
        sender->OnRequestFailure(id, code);
}
