// Whole computer-against-computer matches through the headless runner, on one core: simulated
// ticks per wall-clock second over a length-0 match, and the peak memory of the gvmatch tool
// playing one (its resident set, as the kernel reports it for a child process).
#include "MatchRecording.h"
#include "MatchRunner.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Length-0 matches on one runner, seed after seed. Each match is built afresh before it is
// played; timeBuild says whether that build is timed with the match.
void PlayMatchesLength0(benchmark::State& state, int home, int away, uint32_t seed, bool timeBuild)
{
    CMatchRunner runner;
    if (!runner.Start(GV_GAME_DIR)) {
        state.SkipWithError(runner.Error().c_str());
        return;
    }
    CMatchRecording recording;
    MatchSettings settings;
    settings.home = home;
    settings.away = away;
    settings.seed = seed;
    int64_t ticks = 0;
    for (auto _ : state) {
        if (!timeBuild)
            state.PauseTiming();
        const bool ready = runner.PrepareNextMatch();
        if (!timeBuild)
            state.ResumeTiming();
        if (!ready || !runner.Play(settings, recording)) {
            state.SkipWithError(runner.Error().c_str());
            return;
        }
        ticks += recording.Ticks();
        ++settings.seed;
    }
    state.counters["ticks"] = benchmark::Counter(double(ticks) / double(state.iterations()));
    state.counters["ticks_per_second"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
}

// The match alone: the application's fresh start before each match is not the match.
void BM_WholeMatchLength0(benchmark::State& state) { PlayMatchesLength0(state, 10, 90, 0, false); }
BENCHMARK(BM_WholeMatchLength0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Matches one after another as gvmatch --matches plays them: the fresh build is part of every
// match of such a run.
void BM_MatchRunLength0(benchmark::State& state) { PlayMatchesLength0(state, 3, 80, 1, true); }
BENCHMARK(BM_MatchRunLength0)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_GvmatchPeakMemory(benchmark::State& state)
{
    long peakKb = 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The result line and the game's log stay out of the benchmark's report.
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execl(GV_GVMATCH_PATH, "gvmatch", "--data", GV_GAME_DIR, "--home", "10", "--away", "90", "--seed", "1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("gvmatch did not run to its end");
            return;
        }
        if (usage.ru_maxrss > peakKb)
            peakKb = usage.ru_maxrss;
    }
    state.counters["peak_kb"] = benchmark::Counter(double(peakKb));
}
BENCHMARK(BM_GvmatchPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
