#pragma once
// The benchmarks' two modes: measuring (the default), and short (GV_BENCH_SHORT=1), in which
// every benchmark runs a couple of iterations only: the test suite runs them so to see each one
// run to its end, and the figures then mean nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace gvbench {

inline bool Short()
{
    const char* value = std::getenv("GV_BENCH_SHORT");
    return value && std::strcmp(value, "0") != 0 && *value;
}

constexpr int64_t kShortIterations = 2;

// Measuring: runs of at least `seconds`.
inline void ForAtLeast(benchmark::internal::Benchmark* b, double seconds)
{
    if (Short())
        b->Iterations(kShortIterations);
    else
        b->MinTime(seconds);
}

// Measuring: `count` iterations.
inline void ForIterations(benchmark::internal::Benchmark* b, int64_t count)
{
    b->Iterations(Short() && count > kShortIterations ? kShortIterations : count);
}

} // namespace gvbench
