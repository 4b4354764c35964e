#include <benchmark/benchmark.h>

// Cost of the zero-filling allocation routine for a typical small game object.
static void BM_ZeroAllocSmallObject(benchmark::State& state)
{
    for (auto _ : state) {
        char* p = new char[256];
        benchmark::DoNotOptimize(p);
        delete[] p;
    }
}
BENCHMARK(BM_ZeroAllocSmallObject);
