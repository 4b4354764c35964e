// gvmatch: plays whole computer-against-computer matches without a window and prints one JSON
// line per match on standard output. The game's log (quiet unless GV_LOG asks) goes to standard
// error.
//
//     gvmatch --data DIR --home ID --away ID --seed N [--length 0..4] [--weather W]
//             [--matches K] [--extra-time] [--penalties] [--replay FILE.html] [--shape FILE.png]
//             [--figures]
#include "MatchJson.h"
#include "MatchLook.h"
#include "MatchRecording.h"
#include "MatchRunner.h"
#include "ReplayHtml.h"
#include "ShapePng.h"
#include "../ArgParse.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The text goes to standard error so that standard output carries nothing but the JSON lines. It
// returns instead of exiting, and main picks the exit code.
void Usage()
{
    std::fprintf(stderr, "usage: gvmatch --data DIR --home ID --away ID --seed N [--length 0..4] [--weather 0..2]\n"
                         "               [--matches K] [--extra-time] [--penalties] [--replay FILE.html]\n"
                         "               [--shape FILE.png] [--figures]\n");
}

} // namespace

// Exit codes: 2 for a command line that cannot be used, 1 when the runner does not start or when a
// match or picture fails, 0 otherwise. A failed match does not end the series: the later seeds are
// still played and status stays 1.
int main(int argc, char** argv)
{
    MatchSettings settings;
    std::string data, replayPath, shapePath;
    long long matches = 1;
    bool haveHome = false, haveAway = false, haveSeed = false, figures = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The next argument is fetched before it is known whether the option takes one, and is
        // null after the last argument. Options without a value continue straight away, so they
        // never reach the extra step over the value at the loop's end.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long v = 0;
        bool ok = true;
        if (arg == "--extra-time") {
            settings.extraTime = true;
            continue;
        }
        if (arg == "--figures") {
            figures = true;
            continue;
        }
        if (arg == "--penalties") {
            settings.penalties = true;
            continue;
        }
        if (arg == "--data") {
            // An empty string passes here but is turned down after the loop by the data.empty()
            // test.
            ok = value != nullptr;
            if (ok)
                data = value;
        } else if (arg == "--replay" || arg == "--shape") {
            // An empty file name has to be refused here, because further down an empty path means
            // that the picture was not asked for.
            ok = value != nullptr && *value;
            if (ok)
                (arg == "--replay" ? replayPath : shapePath) = value;
        } else if (arg == "--home") {
            // The flag records that the option was given, since 0 is a valid value and cannot
            // stand for a missing one. After a failed parse the stored number does not matter:
            // main returns before using it.
            ok = haveHome = ParseInt(value, 0, INT_MAX, &v);
            settings.home = int(v);
        } else if (arg == "--away") {
            ok = haveAway = ParseInt(value, 0, INT_MAX, &v);
            settings.away = int(v);
        } else if (arg == "--seed") {
            // The seed may use all 32 bits, which is why v is wider than an int.
            ok = haveSeed = ParseInt(value, 0, UINT32_MAX, &v);
            settings.seed = uint32_t(v);
        } else if (arg == "--length") {
            ok = ParseInt(value, 0, 4, &v);
            settings.length = int(v);
        } else if (arg == "--weather") {
            ok = ParseInt(value, 0, 2, &v);
            settings.weather = int(v);
        } else if (arg == "--matches") {
            ok = ParseInt(value, 1, 1000000, &v);
            matches = v;
        } else {
            std::fprintf(stderr, "gvmatch: unknown option %s\n", arg.c_str());
            Usage();
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "gvmatch: bad value for %s\n", arg.c_str());
            Usage();
            return 2;
        }
        // Steps over the value just used. In "--home 3 --away 5" this moves i from "--home" to
        // "3", and the loop's own increment then moves it to "--away".
        ++i;
    }
    if (data.empty() || !haveHome || !haveAway || !haveSeed) {
        Usage();
        return 2;
    }
    // The paths stay the same for the whole series, so several matches would all write to one
    // file.
    if (matches > 1 && (!replayPath.empty() || !shapePath.empty())) {
        std::fprintf(stderr, "gvmatch: --replay and --shape show one match: leave out --matches\n");
        return 2;
    }
    if (!CMatchRunner::IsValidTeam(settings.home) || !CMatchRunner::IsValidTeam(settings.away)) {
        std::fprintf(stderr, "gvmatch: no team with id %d\n",
                     CMatchRunner::IsValidTeam(settings.home) ? settings.away : settings.home);
        return 2;
    }

    CMatchRunner runner;
    if (!runner.Start(data)) {
        std::fprintf(stderr, "gvmatch: %s\n", runner.Error().c_str());
        return 1;
    }
    CMatchRecording recording;
    // Only the figures and the pictures read every tick's frame.
    recording.KeepFrames(figures || !replayPath.empty() || !shapePath.empty());
    int status = 0;
    // settings.seed is overwritten for each match, so the starting value has to be kept apart.
    const uint32_t firstSeed = settings.seed;
    for (long long m = 0; m < matches; ++m) {
        // Match m can be replayed alone by passing this sum as --seed. The sum is unsigned and
        // wraps: after 4294967295 comes 0.
        settings.seed = firstSeed + uint32_t(m);
        const bool played = runner.Play(settings, recording);
        if (!played) {
            std::fprintf(stderr, "gvmatch: seed %u: %s\n", settings.seed, runner.Error().c_str());
            status = 1;
        }
        // The pictures read the finished recording; the match itself is never run again.
        if (!replayPath.empty() || !shapePath.empty()) {
            const MatchLook look = ReadMatchLook(runner.AIManager());
            std::string error;
            // The two pictures are independent: if the replay cannot be written, the shape is
            // still tried.
            if (!replayPath.empty() && !WriteReplayHtml(replayPath, settings, recording, look, &error)) {
                std::fprintf(stderr, "gvmatch: %s\n", error.c_str());
                status = 1;
            }
            if (!shapePath.empty() && !WriteShapePng(shapePath, settings, recording, look, &error)) {
                std::fprintf(stderr, "gvmatch: %s\n", error.c_str());
                status = 1;
            }
        }
        // A match that failed also gets its line, with the failure passed on, so the output has
        // one line per seed.
        const std::string line = MatchJsonLine(settings, recording, !played, figures);
        std::fprintf(stdout, "%s\n", line.c_str());
        // Flushed per match so that a reader on a pipe sees each result at once, and finished
        // lines survive if a later match crashes the program.
        std::fflush(stdout);
    }
    return status;
}
