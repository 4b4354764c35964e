/*
 * Checks the logger by what reaches standard error and by the level it reports. The level is
 * shared by the whole process, so the fixture saves it before a test and puts it back after.
 * Written is the usual path: it puts a level in force, captures one print and returns the text.
 * The macro tests capture for themselves, as they need several lines, or a change of level, under
 * one capture.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test leaves the level as it found it.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { m_level = gvlog::GetLevel(); }
    void TearDown() override { gvlog::SetLevel(m_level); }

    // What a print at that level, with the given level in force, writes on standard error.
    static std::string Written(int inForce, int level, const char* text)
    {
        gvlog::SetLevel(inForce);
        ::testing::internal::CaptureStderr();
        // The text goes through "%s", so a percent sign in it would be printed as it stands.
        gvlog::Print(level, "%s", text);
        return ::testing::internal::GetCapturedStderr();
    }

private:
    int m_level = gvlog::kWarn;
};

TEST_F(LogTest, TheLevelNamesOfGV_LOG)
{
    EXPECT_EQ(gvlog::ParseLevel("error"), gvlog::kError);
    EXPECT_EQ(gvlog::ParseLevel("warn"), gvlog::kWarn);
    EXPECT_EQ(gvlog::ParseLevel("info"), gvlog::kInfo);
    EXPECT_EQ(gvlog::ParseLevel("debug"), gvlog::kDebug);
    // Names match whole and in lower case: a trailing blank or a number is refused, and -1 marks
    // the refusal.
    for (const char* unknown : {"", "INFO", "verbose", "info ", "3"})
        EXPECT_EQ(gvlog::ParseLevel(unknown), -1) << '"' << unknown << '"';
    EXPECT_EQ(gvlog::ParseLevel(nullptr), -1);
}

TEST_F(LogTest, LevelsOutsideTheRangeAreClamped)
{
    gvlog::SetLevel(-5);
    EXPECT_EQ(gvlog::GetLevel(), gvlog::kError);
    gvlog::SetLevel(9);
    EXPECT_EQ(gvlog::GetLevel(), gvlog::kDebug);
}

TEST_F(LogTest, LinesAboveTheLevelAreDropped)
{
    for (int inForce = gvlog::kError; inForce <= gvlog::kDebug; ++inForce) {
        for (int level = gvlog::kError; level <= gvlog::kDebug; ++level) {
            const std::string written = Written(inForce, level, "a line");
            // A smaller number is more severe: with kInfo in force, a warning comes out and a
            // debug line gives an empty string.
            EXPECT_EQ(written, level <= inForce ? "a line\n" : "") << "level " << level << " in force " << inForce;
        }
    }
}

TEST_F(LogTest, EveryLineEndsWithOneNewline)
{
    EXPECT_EQ(Written(gvlog::kWarn, gvlog::kError, "no newline"), "no newline\n");
    EXPECT_EQ(Written(gvlog::kWarn, gvlog::kError, "its own newline\n"), "its own newline\n");
    EXPECT_EQ(Written(gvlog::kWarn, gvlog::kError, ""), "\n");
    // A line longer than the buffer is cut, and still ends its line.
    const std::string longText(3000, 'x');
    // Uncut, this would be 3000 characters and a newline, so a size under 3000 proves the cut.
    const std::string written = Written(gvlog::kWarn, gvlog::kWarn, longText.c_str());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), '\n');
    EXPECT_LT(written.size(), longText.size());
}

TEST_F(LogTest, TheMacrosFormatAndSkipTheArgumentsOfDroppedLines)
{
    gvlog::SetLevel(gvlog::kInfo);
    int evaluated = 0;
    // Counts its own calls: the first gives 1, so a debug macro that evaluated its argument would
    // leave 2.
    auto count = [&evaluated] { return ++evaluated; };
    ::testing::internal::CaptureStderr();
    GV_LOG_INFO("[Test] state %d", count());
    GV_LOG_DEBUG("[Test] dropped %d", count());
    GV_LOG_WARN("[Test] %s %d", "warned", 7);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Test] state 1\n[Test] warned 7\n");
    EXPECT_EQ(evaluated, 1) << "a dropped debug line does not evaluate its arguments";
}

// A fault met at every retry is told once: each distinct line once a run, whatever comes between.
TEST_F(LogTest, ALineLoggedOnceIsNotRepeated)
{
    gvlog::SetLevel(gvlog::kWarn);
    ::testing::internal::CaptureStderr();
    for (int retry = 0; retry < 34; ++retry) {
        GV_LOG_WARN_ONCE("[Test] %s is a FIFO: refused", "/tmp/once-a/oconf.bar");
        GV_LOG_WARN("[Test] retry");
    }
    GV_LOG_WARN_ONCE("[Test] %s is a folder: refused", "/tmp/once-a/oconf.bar");
    // Same format as in the loop but another path: remembering the format alone would lose this
    // line.
    GV_LOG_WARN_ONCE("[Test] %s is a FIFO: refused", "/tmp/once-b/oconf.bar");
    const std::string log = ::testing::internal::GetCapturedStderr();
    const auto count = [&log](const std::string& line) {
        size_t n = 0;
        // The search resumes one character on, or the same match would be found for ever.
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("[Test] /tmp/once-a/oconf.bar is a FIFO: refused\n"), 1u) << log;
    EXPECT_EQ(count("[Test] retry\n"), 34u) << "other lines are not held back";
    EXPECT_EQ(count("[Test] /tmp/once-a/oconf.bar is a folder: refused\n"), 1u) << "another fault is told";
    EXPECT_EQ(count("[Test] /tmp/once-b/oconf.bar is a FIFO: refused\n"), 1u) << "another file's too";

    // Dropped for its level, a line is not spent: it is written once the level lets it through.
    gvlog::SetLevel(gvlog::kError);
    ::testing::internal::CaptureStderr();
    // Were the text remembered although the error level drops it, the second call would stay
    // silent and the capture would be empty.
    GV_LOG_WARN_ONCE("[Test] dropped first");
    gvlog::SetLevel(gvlog::kWarn);
    GV_LOG_WARN_ONCE("[Test] dropped first");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Test] dropped first\n");
}

} // namespace
