/*
 * Keeps the first reading in a static, so that later calls return the milliseconds elapsed since
 * it.
 */
#include "platform/Clock.h"

#include <ctime>

namespace {

long long NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

unsigned GetMonotonicMs()
{
    static const long long start = NowMs();
    return static_cast<unsigned>(NowMs() - start);
}
