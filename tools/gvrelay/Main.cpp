// gvrelay: hosts two-player matches for the game without a window: both players' games join it
// over UDP (the "Match server" address, or an online match's game server), it takes the host's
// part of the multiplayer set-up and runs the match. One line per event on standard output; the
// game's log (quiet unless GV_LOG asks) goes to standard error; GV_MP_FRAMES names a file for
// the record of the frames sent to each game.
//
//     gvrelay [--data DIR] [--bind ADDRESS] [--port N] [--matches N] [--seed N]
//             [--short-periods SECONDS] [--seat-speak-ms MS] [--seat-idle-ms MS] [--step-limit-ms MS]
#include "Relay.h"
#include "../ArgParse.h"

#include "platform/Clock.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void Usage()
{
    std::fprintf(stderr, "usage: gvrelay [--data DIR] [--bind ADDRESS] [--port N] [--matches N] [--seed N]\n"
                         "               [--short-periods SECONDS] [--seat-speak-ms MS] [--seat-idle-ms MS]\n"
                         "               [--step-limit-ms MS]\n");
}

// The game folder beside the relay's own folder when none is named (build/tools -> build/game).
std::string DefaultData(const char* argv0)
{
    char path[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self = n > 0 ? std::string(path, std::size_t(n)) : std::string(argv0 ? argv0 : "");
    const std::size_t slash = self.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
    return dir + "/../game";
}

void SleepMs(int ms)
{
    timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR && !g_stop) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    RelayOptions options;
    options.data = DefaultData(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long v = 0;
        bool ok = true;
        if (arg == "--data" || arg == "--bind") {
            ok = value && *value;
            if (ok)
                (arg == "--data" ? options.data : options.bind) = value;
        } else if (arg == "--port") {
            ok = ParseInt(value, 0, 65535, &v);
            options.port = int(v);
        } else if (arg == "--matches") {
            ok = ParseInt(value, 0, INT_MAX, &v);
            options.matches = int(v);
        } else if (arg == "--seed") {
            ok = ParseInt(value, 1, UINT_MAX, &v);
            options.seed = uint32_t(v);
        } else if (arg == "--seat-speak-ms" || arg == "--seat-idle-ms") {
            ok = ParseInt(value, 100, 600000, &v);
            (arg == "--seat-speak-ms" ? options.seatSpeakMs : options.seatIdleMs) = uint32_t(v);
        } else if (arg == "--step-limit-ms") {
            ok = ParseInt(value, 100, 600000, &v);
            options.stepLimitMs = uint32_t(v);
        } else if (arg == "--short-periods") {
            ok = ParseInt(value, 1, 600, &v);
            options.shortPeriods = int(v);
        } else {
            ok = false;
        }
        if (!ok) {
            Usage();
            return 2;
        }
        ++i;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    CRelay relay;
    std::string why;
    if (!relay.Start(options, why)) {
        std::fprintf(stderr, "gvrelay: %s\n", why.c_str());
        return 1;
    }
    // One step per 40 ms of wall clock; after a stall the schedule starts again rather than
    // running a burst of steps.
    uint32_t next = GetMonotonicMs();
    while (!g_stop && !relay.Done()) {
        const uint32_t now = GetMonotonicMs();
        const int32_t wait = int32_t(next - now);
        if (wait > 0) {
            SleepMs(wait);
            continue;
        }
        relay.Step(now);
        next += CRelay::kStepMs;
        if (int32_t(now - next) > 5 * CRelay::kStepMs)
            next = now + CRelay::kStepMs;
    }
    std::printf("[relay] stopped after %d matches\n", relay.MatchesEnded());
    return 0;
}
