#include "platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gvlog {
namespace {

constexpr int kUnset = -2;
std::atomic<int> g_level{kUnset};

} // namespace

int ParseLevel(const char* text)
{
    if (!text)
        return -1;
    static const char* const kNames[] = {"error", "warn", "info", "debug"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(text, kNames[i]) == 0)
            return i;
    return -1;
}

int GetLevel()
{
    int level = g_level.load(std::memory_order_relaxed);
    if (level == kUnset) {
        level = ParseLevel(std::getenv("GV_LOG"));
        if (level < 0)
            level = kWarn;
        g_level.store(level, std::memory_order_relaxed);
    }
    return level;
}

void SetLevel(int level)
{
    if (level < kError)
        level = kError;
    if (level > kDebug)
        level = kDebug;
    g_level.store(level, std::memory_order_relaxed);
}

void Print(int level, const char* format, ...)
{
    if (!Enabled(level))
        return;
    // One write per line, so lines of two threads never interleave mid-line.
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof(line) - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    size_t len = size_t(n) < sizeof(line) - 1 ? size_t(n) : sizeof(line) - 2;
    if (len == 0 || line[len - 1] != '\n')
        line[len++] = '\n';
    std::fwrite(line, 1, len, stderr);
    std::fflush(stderr);
}

} // namespace gvlog
