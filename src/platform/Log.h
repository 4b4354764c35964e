#pragma once
// The log: every diagnostic line of the program goes through here, never through printf.
// Lines go to standard error, each one whole and flushed. The level comes from the GV_LOG
// environment variable on first use ("error", "warn", "info" or "debug"; the default is "warn",
// so a normal run prints only errors and warnings); a test or tool may set it directly.

namespace gvlog {

enum Level { kError = 0, kWarn = 1, kInfo = 2, kDebug = 3 };

// The level in force: lines above it are dropped.
int GetLevel();
void SetLevel(int level);
// Parses a GV_LOG value; -1 for one it does not know.
int ParseLevel(const char* text);
inline bool Enabled(int level) { return level <= GetLevel(); }

// Writes one line (a trailing newline is added when the text has none).
void Print(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// As Print, but a line this has written before in the run is not written again: for a fault met
// at every retry of something (a file refused each time it is looked at), whose first line says
// all there is to say. A line dropped for its level is not remembered.
void PrintOnce(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace gvlog

#define GV_LOG_ERROR(...) ::gvlog::Print(::gvlog::kError, __VA_ARGS__)
#define GV_LOG_WARN(...) ::gvlog::Print(::gvlog::kWarn, __VA_ARGS__)
#define GV_LOG_WARN_ONCE(...) ::gvlog::PrintOnce(::gvlog::kWarn, __VA_ARGS__)
#define GV_LOG_INFO(...)                                                                                             \
    do {                                                                                                             \
        if (::gvlog::Enabled(::gvlog::kInfo))                                                                        \
            ::gvlog::Print(::gvlog::kInfo, __VA_ARGS__);                                                             \
    } while (0)
#define GV_LOG_DEBUG(...)                                                                                            \
    do {                                                                                                             \
        if (::gvlog::Enabled(::gvlog::kDebug))                                                                       \
            ::gvlog::Print(::gvlog::kDebug, __VA_ARGS__);                                                            \
    } while (0)
