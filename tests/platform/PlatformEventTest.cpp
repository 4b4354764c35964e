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
    int rawX, rawY;
    LandscapeToRaw(-5, -7, rawX, rawY);
    EXPECT_EQ(rawY, 0);
    EXPECT_EQ(rawX, 320);
    LandscapeToRaw(900, 400, rawX, rawY);
    EXPECT_EQ(rawY, 479);
    EXPECT_EQ(rawX, 1);
}

TEST(PlatformEvent, FingerIndicesAreSmallStableAndReused)
{
    CFingerIndexMap map;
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
    EXPECT_EQ(map.Acquire(5000), -1);
    EXPECT_EQ(map.Find(5000), -1);
}

TEST(PlatformEvent, OnlyRealFocusChangesAreReported)
{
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
    std::memset(small, 'x', sizeof small);
    PDL_GetLanguage(small, sizeof small);
    EXPECT_STREQ(small, "es_");
    char full[256];
    PDL_GetLanguage(full, sizeof full);
    EXPECT_STREQ(full, "es_ES.UTF-8");
    ::unsetenv("LC_ALL");
}

} // namespace
