/*
 * Checks the arithmetic and small state machines between window events and the game, with no
 * window opened. FitFrame places the 480 x 320 picture in a window; WindowToRaw and its clamped
 * form undo that placement and give the raw portrait point. LandscapeToRaw does the quarter turn
 * alone, so the test over all scales takes its expected values from it. The remaining tests cover
 * the start scale, finger indices, focus changes and the language taken from the locale variables.
 */
#include "platform/PDL.h"
#include "platform/PlatformEvent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The frame loop turns a raw point back into the landscape point (raw y, 320 - raw x).
TEST(PlatformEvent, LandscapeToRawIsTheInverseOfTheFrameLoopRotation)
{
    struct Case {
        int x, y, rawX, rawY;
    };
    // Raw x is 320 - y and raw y is x, so landscape (100, 300) gives raw (20, 100). Raw x
    // therefore runs from 1 to 320, not from 0 to 319.
    const Case cases[] = {
        {0, 0, 320, 0},
        {479, 319, 1, 479},
        {240, 160, 160, 240},
        {100, 300, 20, 100},
    };
    for (const Case& c : cases) {
        int rawX = -1, rawY = -1;
        LandscapeToRaw(c.x, c.y, rawX, rawY);
        EXPECT_EQ(rawX, c.rawX) << c.x << "," << c.y;
        EXPECT_EQ(rawY, c.rawY) << c.x << "," << c.y;
        EXPECT_EQ(rawY, c.x);
        EXPECT_EQ(320 - rawX, c.y);
    }
}

TEST(PlatformEvent, LandscapeToRawClampsPointsOutsideTheWindow)
{
    // The point is held to 0..479 and 0..319 before the turn: (900, 400) becomes (479, 319), hence
    // raw (1, 479).
    int rawX, rawY;
    LandscapeToRaw(-5, -7, rawX, rawY);
    EXPECT_EQ(rawY, 0);
    EXPECT_EQ(rawX, 320);
    LandscapeToRaw(900, 400, rawX, rawY);
    EXPECT_EQ(rawY, 479);
    EXPECT_EQ(rawX, 1);
}

TEST(WindowFit, ThePictureTakesTheLargestWholeMultipleThatFitsCentredWithBars)
{
    struct Case {
        int w, h;
        FrameFit fit;
    };
    // Each fit reads scale, x, y, width, height. For 1920 x 1080, the width would allow 4 but 1080
    // / 320 allows only 3, so the bars are (1920 - 1440) / 2 = 240 and (1080 - 960) / 2 = 60.
    // Scale 0 marks a shrunk picture: 400 x 100 is bound by its height, so the width is 100 * 480
    // / 320 = 150. Even a 0 x 0 window gets a 1 x 1 picture.
    const Case cases[] = {
        {480, 320, {1, 0, 0, 480, 320}},
        {960, 640, {2, 0, 0, 960, 640}},
        {1440, 960, {3, 0, 0, 1440, 960}},
        {1920, 1280, {4, 0, 0, 1920, 1280}},
        {1920, 1080, {3, 240, 60, 1440, 960}},      // full screen on a common desktop
        {2560, 1440, {4, 320, 80, 1920, 1280}},
        {3840, 2160, {6, 480, 120, 2880, 1920}},    // a resized window is not held to the start limit
        {1000, 1000, {2, 20, 180, 960, 640}},       // bars above and below
        {2001, 700, {2, 520, 30, 960, 640}},        // bars left and right; an odd remainder rounds down
        {959, 639, {1, 239, 159, 480, 320}},        // one pixel short of 2x
        // Smaller than the picture itself: scaled down, proportions kept.
        {240, 160, {0, 0, 0, 240, 160}},
        {300, 300, {0, 0, 50, 300, 200}},
        {400, 100, {0, 125, 0, 150, 100}},
        {479, 320, {0, 0, 0, 479, 319}},
        {0, 0, {0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const FrameFit f = FitFrame(c.w, c.h);
        EXPECT_EQ(f.scale, c.fit.scale) << c.w << "x" << c.h;
        EXPECT_EQ(f.x, c.fit.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.fit.y) << c.w << "x" << c.h;
        EXPECT_EQ(f.width, c.fit.width) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.fit.height) << c.w << "x" << c.h;
    }
}

// For scales 1 to 4, with bars on one side or the other: every window pixel of a picture pixel
// gives that pixel's raw point, the one the game gets at 1x; the bars give none.
TEST(WindowFit, WindowPointsMapToTheRawPointsOfThePictureAtEveryScale)
{
    struct Case {
        int scale, barX, barY;
    };
    const Case cases[] = {
        {1, 0, 0}, {1, 30, 0}, {2, 0, 45}, {2, 17, 0}, {3, 240, 60}, {3, 0, 8}, {4, 100, 0}, {4, 0, 64},
    };
    // Landscape points: the corners, the middle, the pause corner and the area of the buttons.
    const int points[][2] = {{0, 0}, {479, 0}, {0, 319}, {479, 319}, {240, 160}, {10, 10}, {430, 280}};
    for (const Case& c : cases) {
        const int k = c.scale;
        // Twice the bar keeps the remainder even, so the fit must give back exactly barX and barY.
        const FrameFit fit = FitFrame(480 * k + 2 * c.barX, 320 * k + 2 * c.barY);
        ASSERT_EQ(fit.scale, k);
        ASSERT_EQ(fit.x, c.barX);
        ASSERT_EQ(fit.y, c.barY);
        for (const auto& p : points) {
            int wantX, wantY;
            LandscapeToRaw(p[0], p[1], wantX, wantY);
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    int rawX = -1, rawY = -1;
                    // At 3x with bars 240,60, point (10, 10) and offsets of 2 give window (272,
                    // 92), and (272 - 240) / 3 is 10 again.
                    const int wx = c.barX + p[0] * k + dx;
                    const int wy = c.barY + p[1] * k + dy;
                    ASSERT_TRUE(WindowToRaw(fit, wx, wy, rawX, rawY)) << k << "x at " << wx << "," << wy;
                    EXPECT_EQ(rawX, wantX) << k << "x at " << wx << "," << wy;
                    EXPECT_EQ(rawY, wantY) << k << "x at " << wx << "," << wy;
                }
        }
        // The first pixel beyond each edge of the picture is on a bar (or outside the window).
        const int left = fit.x - 1, right = fit.x + fit.width, top = fit.y - 1, bottom = fit.y + fit.height;
        const int midX = fit.x + fit.width / 2, midY = fit.y + fit.height / 2;
        const int bars[][2] = {{left, midY}, {right, midY}, {midX, top}, {midX, bottom}, {left, top}, {right, bottom}};
        for (const auto& b : bars) {
            // No mapping gives -7, so it shows that a refused point leaves both outputs untouched.
            int rawX = -7, rawY = -7;
            EXPECT_FALSE(WindowToRaw(fit, b[0], b[1], rawX, rawY)) << k << "x at " << b[0] << "," << b[1];
            EXPECT_EQ(rawX, -7);
            EXPECT_EQ(rawY, -7);
        }
    }
}

TEST(WindowFit, AFingerThatMovedOntoTheBarsIsHeldAtTheNearestEdge)
{
    const FrameFit fit = FitFrame(1920, 1080);  // 3x at 240,60
    struct Case {
        int x, y, rawX, rawY;
    };
    // A point is first held to the picture, then mapped: at (10, 540) x becomes 240, landscape 0,
    // and y gives (540 - 60) / 3 = 160, so raw (160, 0).
    const Case cases[] = {
        {10, 540, 160, 0},       // left bar: landscape x 0
        {1900, 540, 160, 479},   // right bar: landscape x 479
        {960, 5, 320, 240},      // top bar: landscape y 0
        {960, 1075, 1, 240},     // bottom bar: landscape y 319
        {-50, -50, 320, 0},      // beyond the window's corner
        {963, 543, 159, 241},    // on the picture: as without clamping
    };
    for (const Case& c : cases) {
        int rawX = -1, rawY = -1;
        WindowToRawClamped(fit, c.x, c.y, rawX, rawY);
        EXPECT_EQ(rawX, c.rawX) << c.x << "," << c.y;
        EXPECT_EQ(rawY, c.rawY) << c.x << "," << c.y;
    }
}

TEST(WindowFit, AShrunkPictureMapsThroughItsFractionalScale)
{
    const FrameFit fit = FitFrame(300, 300);  // 300 x 200 at 0,50
    int rawX, rawY;
    ASSERT_TRUE(WindowToRaw(fit, 0, 50, rawX, rawY));
    EXPECT_EQ(rawX, 320);
    EXPECT_EQ(rawY, 0);
    ASSERT_TRUE(WindowToRaw(fit, 299, 249, rawX, rawY));
    EXPECT_EQ(rawY, 478);  // landscape 299 * 480 / 300
    // (249 - 50) * 320 / 200 is 318.4, cut to 318.
    EXPECT_EQ(rawX, 320 - 318);
    ASSERT_TRUE(WindowToRaw(fit, 150, 150, rawX, rawY));
    EXPECT_EQ(rawY, 240);
    EXPECT_EQ(rawX, 160);
    EXPECT_FALSE(WindowToRaw(fit, 150, 49, rawX, rawY));
    EXPECT_FALSE(WindowToRaw(fit, 150, 250, rawX, rawY));
}

TEST(WindowFit, TheStartScaleIsTheLargestThatFitsTheDesktopUpTo4)
{
    struct Case {
        int w, h, scale;
    };
    // 1439 x 960 stays at 2 for want of one column, 3840 x 2160 would hold 6 but is capped at 4,
    // and a desktop smaller than the picture still gets 1.
    const Case cases[] = {
        {800, 600, 1},    {1024, 728, 2},   {1366, 728, 2},  {1439, 960, 2}, {1440, 960, 3},
        {1920, 1040, 3},  {1920, 1080, 3},  {1920, 1200, 3}, {2560, 1400, 4}, {3840, 2160, 4},
        {7680, 4320, 4},  {480, 320, 1},    {400, 300, 1},   {0, 0, 1},      {-1, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStartScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(WindowFit, OnlyAScaleFrom1To4IsTakenFromTheEnvironment)
{
    // 0 means no scale was asked for; -1 below means one was given but refused.
    EXPECT_EQ(ParseForcedScale(nullptr), 0);
    EXPECT_EQ(ParseForcedScale(""), 0);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(ParseForcedScale(std::to_string(k).c_str()), k);
    for (const char* bad : {"0", "5", "9", "-1", "2x", " 2", "22", "auto", "1.5"})
        EXPECT_EQ(ParseForcedScale(bad), -1) << bad;
}

TEST(PlatformEvent, FingerIndicesAreSmallStableAndReused)
{
    CFingerIndexMap map;
    // An id too wide for 32 bits and a negative one must both work as keys, so neither may be cut
    // short or mistaken for an unknown finger.
    const std::int64_t big = 0x7FFF000012345678LL;
    EXPECT_EQ(map.Acquire(big), 1);
    EXPECT_EQ(map.Acquire(-3), 2);
    EXPECT_EQ(map.Acquire(big), 1) << "a finger already down keeps its index";
    EXPECT_EQ(map.Find(-3), 2);
    EXPECT_EQ(map.Release(big), 1);
    EXPECT_EQ(map.Find(big), -1);
    EXPECT_EQ(map.Release(big), -1) << "a second release is unknown";
    EXPECT_EQ(map.Acquire(99), 1) << "the lowest free index is given out again";
}

TEST(PlatformEvent, FingerIndicesRunOutWithoutOverflow)
{
    CFingerIndexMap map;
    for (int i = 0; i < CFingerIndexMap::kMaxFingers; ++i)
        EXPECT_EQ(map.Acquire(1000 + i), i + 1);
    // A full map gives -1 and does not record the finger, so Find does not know it either.
    EXPECT_EQ(map.Acquire(5000), -1);
    EXPECT_EQ(map.Find(5000), -1);
}

TEST(PlatformEvent, OnlyRealFocusChangesAreReported)
{
    // Active means focused and not minimised. A call returns -1 when that turns false, 1 when it
    // turns true and 0 when it stays, so regaining focus while minimised reports nothing until the
    // window is restored.
    CFocusTracker focus;
    EXPECT_TRUE(focus.IsActive());
    EXPECT_EQ(focus.OnInputFocus(true), 0) << "focus at start is no change";
    EXPECT_EQ(focus.OnInputFocus(false), -1);
    EXPECT_EQ(focus.OnInputFocus(false), 0) << "a repeated notice pauses once";
    EXPECT_EQ(focus.OnMinimised(true), 0) << "already inactive";
    EXPECT_EQ(focus.OnInputFocus(true), 0) << "still minimised";
    EXPECT_EQ(focus.OnMinimised(false), 1);
    EXPECT_EQ(focus.OnMinimised(false), 0);

    EXPECT_EQ(focus.OnMinimised(true), -1) << "minimising alone pauses";
    EXPECT_EQ(focus.OnMinimised(false), 1);
}

TEST(PDL, LanguageFollowsTheLocaleVariablesInOrder)
{
    struct Case {
        const char *all, *messages, *lang, *expected;
    };
    // The first variable that is neither null nor empty decides alone. C, C.UTF-8 and POSIX give
    // an empty string and do not fall through: C.UTF-8 hides fr_FR.
    const Case cases[] = {
        {"fr_FR.UTF-8", "es_ES", "en_US", "fr_FR.UTF-8"},
        {"", "es_ES", "en_US", "es_ES"},
        {nullptr, nullptr, "de_DE", "de_DE"},
        {nullptr, nullptr, "C", ""},
        {"C.UTF-8", nullptr, "fr_FR", ""},
        {"POSIX", nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(PDL_LanguageFromLocale(c.all, c.messages, c.lang)), c.expected);
}

TEST(PDL, GetLanguageStaysInsideTheBuffer)
{
    ::setenv("LC_ALL", "es_ES.UTF-8", 1);
    char small[4];
    // With the buffer full of x, the end of the string can only come from the call: four bytes
    // hold three characters and the terminator.
    std::memset(small, 'x', sizeof small);
    PDL_GetLanguage(small, sizeof small);
    EXPECT_STREQ(small, "es_");
    char full[256];
    PDL_GetLanguage(full, sizeof full);
    EXPECT_STREQ(full, "es_ES.UTF-8");
    ::unsetenv("LC_ALL");
}

} // namespace
