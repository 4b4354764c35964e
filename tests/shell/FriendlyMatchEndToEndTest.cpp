// A whole friendly in the game's window, as a player watches it: the computer on both sides at
// the fastest speed and the shortest length, Escape pausing it and Return resuming, the
// statistics at half time and Return going on to the second half, the statistics and the result
// at the end, and Escape from the result back to the title. Pictures of each screen on the way.
#include "support/GameProcess.h"
#include "support/RenderShot.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string FriendlyShotPath(const char* name)
{
    const fs::path dir = fs::path(GV_BINARY_DIR) / "shots" / "friendly" / "en";
    fs::create_directories(dir);
    return (dir / name).string();
}

// A key held a moment, so that the game's frame sees it down.
int Press(const XvfbServer& x, const char* key)
{
    const std::string k = key;
    return GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' windowfocus keydown " + k +
                                                        " sleep 0.15 keyup " + k + " >/dev/null 2>&1");
}

void SaveShot(gvtest::WindowShot& window, const char* name)
{
    gvtest::Picture picture;
    if (window.CaptureSettled(picture, 3000))
        gvtest::SavePng(picture, FriendlyShotPath(name));
}

TEST(FriendlyEndToEnd, AWatchedFriendlyPausesShowsItsStatisticsAndResultAndReturnsToTheTitle)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;
    // An away win (0-1): no achievement comes between the ratings and the result screen.
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C", "GV_MATCH=home=3,away=80,seed=12,length=4,speed=8"}));
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", 90000)) << game.Log();
    gvtest::WindowShot window;
    const bool pictures = window.Open(x.Display()) && window.FindWindow(30000);

    // Escape pauses once the walk-on is over (it cannot be paused).
    bool paused = false;
    for (int attempt = 0; attempt < 60 && !paused; ++attempt) {
        Press(x, "Escape");
        paused = game.WaitForLog("[CMenuFactory] menu 1\n", 1000);
    }
    ASSERT_TRUE(paused) << game.Log();
    if (pictures)
        SaveShot(window, "e2e_pause.png");
    // Return presses the focused item: resume.
    Press(x, "Return");
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] the match resumes\n", 10000)) << game.Log();

    // Half time: the statistics; Return shows the ratings, Return again starts the second half.
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] period 1 is over", 240000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 25\n", 10000)) << game.Log();
    if (pictures)
        SaveShot(window, "e2e_half_time.png");
    Press(x, "Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (pictures)
        SaveShot(window, "e2e_half_time_ratings.png");
    Press(x, "Return");

    // Full time: the statistics, the ratings, then the result hand-over and the result screen.
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] period 2 is over", 240000)) << game.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (pictures)
        SaveShot(window, "e2e_full_time.png");
    Press(x, "Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Press(x, "Return");
    ASSERT_TRUE(game.WaitForLog("[CStatisticsMenu] full time: ", 10000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 49\n", 10000)) << game.Log();
    if (pictures)
        SaveShot(window, "e2e_result.png");

    // Escape (back) goes to the title; Return, where the focus starts, would play again.
    Press(x, "Escape");
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 10000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 0\n", 10000)) << game.Log();
    if (pictures)
        SaveShot(window, "e2e_title.png");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(game.Log().find("period 3"), std::string::npos) << "a friendly without extra time has two periods";
}

} // namespace
