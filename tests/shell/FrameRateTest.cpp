#include "shell/FrameRate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds frames of the given lengths (us), each with the same work, and returns every summary
// that came out.
std::vector<CFrameRate::Summary> Feed(CFrameRate& rate, uint64_t& clock, const std::vector<uint64_t>& lengths)
{
    std::vector<CFrameRate::Summary> out;
    for (uint64_t length : lengths) {
        rate.FrameStarted(clock);
        rate.FrameWork(1000, 2000, length / 4);
        clock += length;
        CFrameRate::Summary s;
        if (rate.TakeSummary(&s))
            out.push_back(s);
    }
    return out;
}

TEST(FrameRate, ASecondOfFramesGivesItsCountMeanAndLongest)
{
    CFrameRate rate;
    uint64_t clock = 5000000;
    std::vector<uint64_t> lengths(40, 34000);
    lengths[10] = 51000; // one late frame
    const auto summaries = Feed(rate, clock, lengths);
    ASSERT_EQ(summaries.size(), 1u);
    const CFrameRate::Summary& s = summaries[0];
    // 28 frames of 34 ms and the late one close the first second at 1.003 s.
    EXPECT_EQ(s.frames, 29);
    EXPECT_EQ(s.spanUs, 28u * 34000 + 51000);
    EXPECT_EQ(s.frame.totalUs, s.spanUs);
    EXPECT_EQ(s.frame.longestUs, 51000u);
    EXPECT_EQ(s.update.totalUs, 29u * 1000);
    EXPECT_EQ(s.paint.longestUs, 2000u);
    EXPECT_EQ(s.swap.longestUs, 51000u / 4);
    EXPECT_EQ(CFrameRate::Describe(s), "29 frames in 1.003 s: mean 34.6 ms, longest 51.0 ms; update 1.00 ms (max 1.00), "
                                       "paint 2.00 ms (max 2.00), swap 8.65 ms (max 12.75)");
}

TEST(FrameRate, APauseIsNoFrame)
{
    CFrameRate rate;
    uint64_t clock = 0;
    Feed(rate, clock, std::vector<uint64_t>(10, 34000));
    rate.Break();
    clock += 5000000; // five seconds without focus
    const auto summaries = Feed(rate, clock, std::vector<uint64_t>(40, 34000));
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].frame.longestUs, 34000u);
    EXPECT_EQ(summaries[0].frames, 30);
}

TEST(FrameRate, NothingBeforeASecondHasPassed)
{
    CFrameRate rate;
    uint64_t clock = 0;
    EXPECT_TRUE(Feed(rate, clock, std::vector<uint64_t>(29, 34000)).empty());
    CFrameRate::Summary s;
    EXPECT_FALSE(rate.TakeSummary(&s));
}

} // namespace
