#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The order in which the log names the game states, from the first one on.
std::string StateSequence(const std::string& log)
{
    const std::string mark = "[CGame] game state ";
    std::string seq;
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        std::size_t end = log.find('\n', at);
        if (!seq.empty())
            seq += ",";
        seq += log.substr(at + mark.size(), end - at - mark.size());
    }
    return seq;
}

TEST(EndToEnd, TheGameWalksToTheMenusAndWritesItsSavesOnQuit)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;

    // First start with a locale that names no language: the language choice is shown.
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 8\n", 60000)) << game.Log();
    // A key press confirms the choice (English).
    EXPECT_EQ(GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                       "windowfocus key Return >/dev/null 2>&1"),
              0);
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(StateSequence(game.Log()), "10,8,4,1");
    for (const char* save : {"gvb_gvbsav.sav", "gvb_replay.rec", "gvb_matchhistory.rec"})
        EXPECT_TRUE(fs::exists(fs::path(game.Folder()) / save)) << save;

    // The next start knows the language; an interrupt ends it as well.
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    game.Signal(SIGINT);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(StateSequence(game.Log()), "10,4,1");
}

TEST(EndToEnd, AQuickMatchLoadsInTheWindowWithoutTheMenus)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C", "GV_MATCH=home=3,away=80,seed=11,length=4"}));
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", 90000)) << game.Log();
    // Return skips the walk-on; the kick-off follows and the match plays.
    EXPECT_EQ(GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                       "windowfocus key Return >/dev/null 2>&1"),
              0);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(StateSequence(game.Log()), "2") << "straight into the match, without the start-up screens";
    EXPECT_EQ(game.Log().find("cannot be loaded"), std::string::npos) << game.Log();
}

TEST(EndToEnd, WithoutADisplayTheGameReportsTheFailure)
{
    GameProcess game;
    ASSERT_TRUE(game.Start(":999", {"SDL_VIDEODRIVER=x11"}));
    EXPECT_EQ(game.Wait(30000), 1);
    EXPECT_NE(game.Log().find("SDL error: "), std::string::npos) << game.Log();
}

} // namespace
