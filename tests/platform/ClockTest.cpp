#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The clock counts milliseconds: a sleep of 30 ms shows as at least 30 and far less than
// seconds, and readings never go back.
TEST(Clock, CountsMillisecondsAndNeverGoesBack)
{
    const unsigned before = GetMonotonicMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const unsigned after = GetMonotonicMs();
    EXPECT_GE(after - before, 30u);
    EXPECT_LT(after - before, 10000u);
    unsigned last = after;
    for (int i = 0; i < 1000; ++i) {
        const unsigned now = GetMonotonicMs();
        ASSERT_GE(now, last);
        last = now;
    }
}

} // namespace
