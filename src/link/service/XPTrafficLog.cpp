// The online client's traffic logs. They exist for debugging a service by hand, so they are off
// unless GV_TRAFFIC_LOG is 1, live in the application folder with the user's rights alone, and
// never hold a secret: each request's b field is decoded, its secret values masked and the field
// encoded again before anything reaches the file.
#include "link/service/SSEncDec.h"
#include "link/service/ServiceFunctions.h"
#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TrafficLog = CXPTrafficLogs::Log;

bool Wanted()
{
    const char* setting = std::getenv("GV_TRAFFIC_LOG");
    return setting && std::strcmp(setting, "1") == 0;
}

void Open(TrafficLog& log)
{
    if (log.file || !Wanted())
        return;
    const std::string path = std::string(GetApplicationPath()) + log.name;
    // Never through a link someone else left there, and never readable by other users.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        GV_LOG_WARN("[XP_API] the traffic log %s could not be opened", log.name);
        return;
    }
    ::fchmod(fd, 0600);
    log.file = ::fdopen(fd, "w");
    if (!log.file)
        ::close(fd);
    log.pending.clear();
}

void Write(TrafficLog& log, const std::string& bytes)
{
    if (log.file && !bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), log.file);
}

void Close(TrafficLog& log)
{
    if (!log.file)
        return;
    std::fclose(log.file);
    log.file = nullptr;
    log.pending.clear();
}

bool IsSymbol(char c)
{
    return SSEncDec_GetKeyFromChar(c) >= 0;
}

// The request text with the value after every secret key masked: the passwords (p, np, vp, gp)
// and, in a download request (function 5), the access key sent as u.
std::string MaskSecrets(const std::string& plain)
{
    std::string out;
    std::size_t at = 0;
    std::string key;
    bool isKey = true;
    const bool download = plain.rfind("f|" + std::to_string(FN_DOWNLOAD_FILE) + "|", 0) == 0;
    while (at <= plain.size()) {
        const std::size_t bar = plain.find('|', at);
        const std::size_t end = bar == std::string::npos ? plain.size() : bar;
        std::string field = plain.substr(at, end - at);
        if (isKey) {
            key = field;
        } else if (key == "p" || key == "np" || key == "vp" || key == "gp" || (download && key == "u")) {
            field = "*";
        }
        out += field;
        if (bar == std::string::npos)
            break;
        out += '|';
        isKey = !isKey;
        at = bar + 1;
    }
    return out;
}

// The b value re-encoded with its secrets masked; a value that does not decode is not written.
std::string MaskedField(const std::string& blob)
{
    std::unique_ptr<char[]> plain(SSEncDec_Blob2String(blob.c_str()));
    if (!plain)
        return "*";
    const std::string masked = MaskSecrets(plain.get());
    std::unique_ptr<char[]> again(SSEncDec_String2Blob(masked.c_str()));
    return again ? again.get() : "*";
}

// Writes what of the held bytes can go now. A b field starts after "?", "&", a line break or a
// blank, or at the very start; its value runs over alphabet symbols. One that reaches the end
// of the held bytes (or a "b" or "b=" that may become one) waits for more unless final.
void FlushSend(TrafficLog& log, bool final)
{
    std::string& held = log.pending;
    std::string out;
    std::size_t at = 0;
    std::size_t keep = held.size();
    while (at < held.size()) {
        const bool starts = at == 0 || held[at - 1] == '?' || held[at - 1] == '&' || held[at - 1] == '\n' ||
                            held[at - 1] == ' ';
        if (starts && held[at] == 'b' && at + 1 == held.size()) {
            if (!final) {
                keep = at;
                break;
            }
        } else if (starts && held[at] == 'b' && held[at + 1] == '=') {
            std::size_t end = at + 2;
            while (end < held.size() && IsSymbol(held[end]))
                ++end;
            if (end == held.size() && !final) {
                keep = at;
                break;
            }
            out += "b=";
            if (end > at + 2)
                out += MaskedField(held.substr(at + 2, end - at - 2));
            at = end;
            continue;
        }
        out += held[at++];
    }
    Write(log, out);
    held.erase(0, keep);
}

} // namespace

CXPTrafficLogs::~CXPTrafficLogs()
{
    XP_DEBUG_CLOSE_SENDDATA_LOG(*this);
    XP_DEBUG_CLOSE_RECVDATA_LOG(*this);
}

void XP_DEBUG_OPEN_RECVDATA_LOG(CXPTrafficLogs& logs)
{
    Open(logs.l_recvLog);
}

void XP_DEBUG_SAVE_RECVDATA_LOG(CXPTrafficLogs& logs, const void* data, int length)
{
    if (logs.l_recvLog.file && data && length > 0)
        Write(logs.l_recvLog, std::string(static_cast<const char*>(data), std::size_t(length)));
}

void XP_DEBUG_CLOSE_RECVDATA_LOG(CXPTrafficLogs& logs)
{
    Close(logs.l_recvLog);
}

void XP_DEBUG_OPEN_SENDDATA_LOG(CXPTrafficLogs& logs)
{
    Open(logs.l_sendLog);
}

void XP_DEBUG_SAVE_SENDDATA_LOG(CXPTrafficLogs& logs, const void* data, int length)
{
    TrafficLog& log = logs.l_sendLog;
    if (!log.file || !data || length <= 0)
        return;
    log.pending.append(static_cast<const char*>(data), std::size_t(length));
    FlushSend(log, false);
}

void XP_DEBUG_CLOSE_SENDDATA_LOG(CXPTrafficLogs& logs)
{
    if (logs.l_sendLog.file)
        FlushSend(logs.l_sendLog, true);
    Close(logs.l_sendLog);
}
