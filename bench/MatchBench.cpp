// Whole computer-against-computer matches through the headless runner, on one core: simulated
// ticks per wall-clock second over a length-0 match, and the peak memory of the gvmatch tool
// playing one (its own resident set, nothing of the benchmark process counted).
#include "BenchMode.h"
#include "ChildPeak.h"
#include "MatchRecording.h"
#include "MatchRunner.h"

#include <benchmark/benchmark.h>

namespace {

// Matches of one length on one runner, seed after seed. Each match is built afresh before it is
// played; timeBuild says whether that build is timed with the match.
void PlayMatches(benchmark::State& state, int home, int away, uint32_t seed, int length, bool timeBuild)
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
    settings.length = length;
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
void BM_WholeMatchLength0(benchmark::State& state) { PlayMatches(state, 10, 90, 0, 0, false); }
BENCHMARK(BM_WholeMatchLength0)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) { gvbench::ForIterations(b, 5); })
    ->UseRealTime();

// Matches one after another as gvmatch --matches plays them: the fresh build is part of every
// match of such a run.
void BM_MatchRunLength0(benchmark::State& state) { PlayMatches(state, 3, 80, 1, 0, true); }
BENCHMARK(BM_MatchRunLength0)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) { gvbench::ForIterations(b, 8); })
    ->UseRealTime();

// A match of `gvmatch --home 3 --away 80 --seed 11 --length 1 --matches 40`, the run the headless
// runner's speed is told by (its goal: 150 ms a match on one core).
void BM_MatchRunLength1(benchmark::State& state) { PlayMatches(state, 3, 80, 11, 1, true); }
BENCHMARK(BM_MatchRunLength1)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) { gvbench::ForIterations(b, 10); })
    ->UseRealTime();

void BM_GvmatchPeakMemory(benchmark::State& state)
{
    long peakKb = 0;
    for (auto _ : state) {
        const long kb = PeakRssOfProgram(GV_GVMATCH_PATH, {"gvmatch", "--data", GV_GAME_DIR, "--home", "10", "--away",
                                                           "90", "--seed", "1"});
        if (kb < 0) {
            state.SkipWithError("gvmatch did not run to its end");
            return;
        }
        if (kb > peakKb)
            peakKb = kb;
    }
    state.counters["peak_kb"] = benchmark::Counter(double(peakKb));
}
BENCHMARK(BM_GvmatchPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
