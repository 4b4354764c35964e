#include "platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace gvlog {
namespace {

constexpr int kUnset = -2;
std::atomic<int> g_level{kUnset};

// The lines PrintOnce has written. A run meets a handful of distinct faults; past this many the
// lines are written again rather than remembered, so the memory stays bounded. Never destroyed:
// a line may still come while the program's statics go.
constexpr size_t kOnceLimit = 256;
std::mutex g_onceMutex;
std::set<std::string>& Told()
{
    static std::set<std::string>* told = new std::set<std::string>;
    return *told;
}

// The line as written: cut to the buffer, ending in one newline.
__attribute__((format(printf, 2, 0))) size_t Format(char (&line)[1024], const char* format, va_list args)
{
    int n = std::vsnprintf(line, sizeof(line) - 1, format, args);
    if (n < 0)
        return 0;
    size_t len = size_t(n) < sizeof(line) - 1 ? size_t(n) : sizeof(line) - 2;
    if (len == 0 || line[len - 1] != '\n')
        line[len++] = '\n';
    return len;
}

void Write(const char* line, size_t len)
{
    std::fwrite(line, 1, len, stderr);
    std::fflush(stderr);
}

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
    const size_t len = Format(line, format, args);
    va_end(args);
    if (len > 0)
        Write(line, len);
}

void PrintOnce(int level, const char* format, ...)
{
    if (!Enabled(level))
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    const size_t len = Format(line, format, args);
    va_end(args);
    if (len == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(g_onceMutex);
        std::set<std::string>& told = Told();
        std::string text(line, len);
        if (told.count(text))
            return;
        if (told.size() < kOnceLimit)
            told.insert(std::move(text));
    }
    Write(line, len);
}

} // namespace gvlog
