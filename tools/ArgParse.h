#pragma once
// Command-line numbers of the developer tools: a whole decimal number within lo..hi, nothing
// after it.
#include <cerrno>
#include <cstdlib>

inline bool ParseInt(const char* text, long long lo, long long hi, long long* out)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}
