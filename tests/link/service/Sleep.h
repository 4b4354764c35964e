#pragma once
// A wait in real time, for the tests that run beside another process or a network peer.
#include <chrono>
#include <thread>

namespace gvtest {

inline void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace gvtest
