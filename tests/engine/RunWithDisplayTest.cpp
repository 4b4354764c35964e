// The end-to-end tests drive the game through shell command lines run against their private X
// display: each line must reach the shell whole, quotes included, and give back its exit code.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RunWithDisplay, TheLineReachesTheShellWholeAndItsExitCodeComesBack)
{
    struct Case {
        const char* line;
        int code;
    };
    const Case cases[] = {
        {"test \"$DISPLAY\" = :77", 0},
        {"test 'a  b' = \"a  b\"", 0},
        {"test \"it's\" = 'it'\\''s'", 0},
        {"exit 3", 3},
        {"true && exit 5 >/dev/null 2>&1", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameProcess::RunWithDisplay(":77", c.line), c.code) << c.line;
}

} // namespace
