/*
 * Looks up single values in the online configuration and splits the addresses found there. Each
 * GetOnlineConfigValue call checks the file, reads it whole and scans it again, so nothing is
 * cached and an edited file takes effect at the next call. Both lookups clear their outputs first,
 * so a failed call leaves no old value behind.
 */
#include "link/service/OnlineConfig.h"

#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "platform/FileOpen.h"
#include "platform/Log.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMaxKey = 31;
constexpr std::size_t kMaxValue = 255;
// A configuration of a few lines; anything this large is not ours.
constexpr int kMaxFile = 64 * 1024;

// Drops spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string TrimLeading(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.substr(i);
}

} // namespace

bool SplitHostPort(const std::string& address, std::string& host, int& port)
{
    host.clear();
    port = 0;
    const std::size_t colon = address.find(':');
    // Without a colon the whole address is the name, because substr accepts npos as a length. With
    // several colons the first one splits: "a:b:80" leaves "b:80" as digits, which the digit test
    // refuses.
    const std::string name = address.substr(0, colon);
    if (name.empty() || name.find_first_of(" \t/@[]:") != std::string::npos)
        return false;
    int value = 0;
    if (colon != std::string::npos) {
        const std::string digits = address.substr(colon + 1);
        // Five digits at most keep atoi far from overflow; 99999 still gets through here and falls
        // to the range test below.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::atoi(digits.c_str());
        if (value < 1 || value > 65535)
            return false;
    }
    host = name;
    port = value;
    return true;
}

bool IsOnlineConfigReadable()
{
    // Looked at before it is opened: the open would tell a refusal at every retry.
    const std::string path = std::string(GetApplicationPath()) + "oconf.bar";
    const std::string why = WhyNotReadable(path.c_str());
    if (why.empty())
        return true;
    // The text must match WhyNotReadable's wording exactly, or a missing file would be logged as a
    // fault.
    if (why != "it is missing")
        GV_LOG_WARN_ONCE("[oconf.bar] %s cannot be used: %s; the online service has no configuration", path.c_str(),
                         why.c_str());
    return false;
}

bool GetOnlineConfigValue(const char* key, std::string& value)
{
    value.clear();
    if (!key || !IsOnlineConfigReadable())
        return false;
    CXPFileTable files;
    const int h = XP_API_FILE_OPEN(files, "oconf.bar", "r");
    if (!h)
        return false;
    const int length = XP_API_FILE_GET_LENGTH(files, h);
    if (length <= 0 || length > kMaxFile) {
        if (length > kMaxFile)
            GV_LOG_WARN_ONCE("[oconf.bar] %soconf.bar holds %d bytes, more than an online configuration ever takes "
                             "(%d): it is not read",
                             GetApplicationPath(), length, kMaxFile);
        XP_API_FILE_CLOSE(files, h);
        return false;
    }
    // The extra byte leaves room for the terminator that the scan below stops at, placed after the
    // bytes really read.
    std::vector<char> text(std::size_t(length) + 1, '\0');
    const int read = XP_API_FILE_READ(files, text.data(), 1, length, h);
    XP_API_FILE_CLOSE(files, h);
    text[std::size_t(read > 0 ? read : 0)] = '\0';

    const char* p = text.data();
    while (*p) {
        const char* end = std::strchr(p, '\n');
        std::string line = end ? std::string(p, std::size_t(end - p)) : std::string(p);
        p = end ? end + 1 : p + std::strlen(p);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Tested after the CR is removed, so an empty CR LF line ends the configuration too.
        if (line.empty())
            break;
        // The first colon splits, so "lobby: host:80" gives the key "lobby" and the value
        // "host:80". If a key appears twice, the first line that is not skipped wins.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = TrimLeading(line.substr(0, colon));
        const std::string found = TrimLeading(line.substr(colon + 1));
        if (name.size() > kMaxKey || found.size() > kMaxValue) {
            GV_LOG_WARN("[oconf.bar] a line with a key or value too long is skipped");
            continue;
        }
        if (name == key) {
            value = found;
            return true;
        }
    }
    return false;
}
