// The pickers' shared drag and fling, driven with the finger's coordinate alone: the half-step
// drag of the competition choice (a step every 99 pixels) and of the career's nation and league
// wheels (every 45), the early commit of the team picker's carousel (the neighbour at once, given
// back when dragged back), and the flings of each with their thresholds, steps and speeds.
#include "screens/menu/DragFling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr DragFlingSpec kColumn = {49, 0, 100, 10, 80, 3, 10, 5, 2};
constexpr DragFlingSpec kNationWheel = {22, 0, 50, 10, 80, 5, 10, 5, 3};
constexpr DragFlingSpec kLeagueWheel = {22, 0, 50, 10, 50, 5, 10, 5, 3};
constexpr DragFlingSpec kCarousel = {0, 10, 64, 10, 150, 3, 9, 4, 1};

// A finger dragged from `from` to `to` one pixel a move; the steps taken on the way, in order.
std::vector<int> DragSteps(CDragFling& d, int from, int to)
{
    std::vector<int> steps;
    d.Press(from);
    const int dir = to > from ? 1 : -1;
    for (int p = from + dir;; p += dir) {
        const int s = d.Move(p);
        if (s)
            steps.push_back(s);
        if (p == to)
            break;
    }
    return steps;
}

// The frames a fling runs and the steps it takes.
struct FlingRun {
    int frames = 0;
    std::vector<int> steps;
};
FlingRun Fling(CDragFling& d)
{
    FlingRun r;
    while (d.IsFlinging() && r.frames < 1000) {
        if (const int s = d.Tick())
            r.steps.push_back(s);
        ++r.frames;
    }
    return r;
}

TEST(DragFling, AHalfStepDragStepsOnceItsShiftPassesHalfAStepEitherWay)
{
    struct Case {
        const char* name;
        DragFlingSpec spec;
    };
    for (const Case& c : {Case{"choice column", kColumn}, Case{"nation wheel", kNationWheel},
                          Case{"league wheel", kLeagueWheel}}) {
        SCOPED_TRACE(c.name);
        CDragFling d(c.spec);
        // The shift runs from half a step one side to half a step the other (99 pixels for the
        // column, 45 for the wheels); moved a pixel at a time, the step comes with the next move.
        const int pitch = 2 * c.spec.halfStep + 2;
        // Up: the first step once the shift has passed half a step, then one every pitch.
        EXPECT_EQ(DragSteps(d, 300, 300 - (c.spec.halfStep + 1)), std::vector<int>{});
        EXPECT_EQ(DragSteps(d, 300, 300 - (c.spec.halfStep + 2)), std::vector<int>{-1});
        EXPECT_EQ(DragSteps(d, 300, 300 - (c.spec.halfStep + 2) - pitch), (std::vector<int>{-1, -1}));
        EXPECT_EQ(DragSteps(d, 300, 300 - (c.spec.halfStep + 1) - pitch), std::vector<int>{-1});
        // Down the same, the other way; the offset stays within a step either side.
        EXPECT_EQ(DragSteps(d, 0, c.spec.halfStep + 2 + 2 * pitch), (std::vector<int>{1, 1, 1}));
        EXPECT_LE(d.Offset(), c.spec.halfStep + 1);
        EXPECT_GE(d.Offset(), -c.spec.halfStep - 1);
        d.Release(0);
        EXPECT_EQ(d.Offset(), 0) << "the column snaps back";
        EXPECT_FALSE(d.IsDragging());
    }
}

TEST(DragFling, EarlyCommitTakesTheNeighbourAtOnceAndGivesItBack)
{
    CDragFling d(kCarousel);
    d.Press(200);
    EXPECT_EQ(d.Move(210), 0) << "ten pixels are not yet a drag";
    EXPECT_EQ(d.Move(211), 1) << "past ten the previous team comes at once";
    EXPECT_EQ(d.Offset(), 11 - 64);
    EXPECT_EQ(d.Move(230), 0) << "taken once";
    EXPECT_EQ(d.Move(205), -1) << "dragged back: given back";
    EXPECT_EQ(d.Move(180), -1) << "and past ten the other way the next team";
    EXPECT_EQ(d.Move(200), 1) << "given back again";
    // A long drag: one more every pitch.
    std::vector<int> steps;
    d.Press(0);
    for (int p = 1; p <= 2 * 64 + 40; ++p)
        if (const int s = d.Move(p))
            steps.push_back(s);
    EXPECT_EQ(steps, (std::vector<int>{1, 1, 1}));
}

TEST(DragFling, AQuickLongSwipeFlingsItsStepsSlowingDown)
{
    struct Case {
        const char* name;
        DragFlingSpec spec;
        int distance; // the shortest swipe that flings
        int frames;   // frames of a fling
    };
    // Column: 10 frames at 10 px, 2 x 20 at 5, and the frame that ends it. Wheels: 2 x 5 at 10,
    // 3 x 10 at 5, the end. Carousel: 2 x (64 / 9 and the carried remainder), the last at 4.
    for (const Case& c : {Case{"choice column", kColumn, 80, 51}, Case{"nation wheel", kNationWheel, 80, 41},
                          Case{"league wheel", kLeagueWheel, 50, 41}, Case{"carousel", kCarousel, 150, 0}}) {
        SCOPED_TRACE(c.name);
        CDragFling d(c.spec);
        for (int sign : {-1, 1}) {
            // Four moves over the distance: a fling of flingSteps steps in the swipe's direction.
            d.Press(500);
            for (int i = 1; i <= 4; ++i)
                d.Move(500 + sign * c.distance * i / 4);
            d.Release(500 + sign * c.distance);
            ASSERT_TRUE(d.IsFlinging());
            const FlingRun run = Fling(d);
            EXPECT_EQ(run.steps, std::vector<int>(size_t(c.spec.flingSteps), sign));
            if (c.frames) {
                EXPECT_EQ(run.frames, c.frames);
            }
            EXPECT_EQ(d.Offset(), 0);
        }
        // One pixel short, or ten moves: no fling.
        d.Press(500);
        d.Move(500 - (c.distance - 1));
        d.Release(500 - (c.distance - 1));
        EXPECT_FALSE(d.IsFlinging()) << "too short";
        d.Press(500);
        for (int i = 1; i <= 10; ++i)
            d.Move(500 - 2 * c.distance * i / 10);
        d.Release(500 - 2 * c.distance);
        EXPECT_FALSE(d.IsFlinging()) << "too slow";
        // A finger down stops a fling where it is.
        d.Press(500);
        d.Move(500 - c.distance);
        d.Release(500 - c.distance);
        d.Tick();
        d.Press(100);
        EXPECT_FALSE(d.IsFlinging());
    }
}

} // namespace
