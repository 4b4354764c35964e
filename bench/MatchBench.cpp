// Whole computer-against-computer matches through the headless runner, on one core: simulated
// ticks per wall-clock second over a length-0 match, and the peak memory of the gvmatch tool
// playing one (its own resident set, nothing of the benchmark process counted).
#include "BenchMode.h"
#include "ChildPeak.h"
#include "MatchRecording.h"
#include "MatchRunner.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WholeMatchLength0(benchmark::State& state)
{
    CMatchRunner runner;
    if (!runner.Start(GV_GAME_DIR)) {
        state.SkipWithError(runner.Error().c_str());
        return;
    }
    CMatchRecording recording;
    MatchSettings settings;
    settings.home = 10;
    settings.away = 90;
    int64_t ticks = 0;
    for (auto _ : state) {
        // The application's fresh start before each match is not the match.
        state.PauseTiming();
        const bool ready = runner.PrepareNextMatch();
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
BENCHMARK(BM_WholeMatchLength0)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) { gvbench::ForIterations(b, 5); })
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
