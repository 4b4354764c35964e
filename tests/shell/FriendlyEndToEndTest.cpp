// End to end: from a fresh start of the game under a private X server, Return alone walks the
// title, both team choices, the stadium, the options, the kits and the start of the match, and the
// friendly loads and kicks off. A picture of every screen on the way is kept under
// build/shots/friendly/<language>/e2e-*.png for a person to look at.
#include "support/GameProcess.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

struct Language {
    const char* locale;
    const char* folder;
};

class FriendlyEndToEnd : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        if (!xvfb.Start())
            GTEST_SKIP() << xvfb.Error();
        if (!shot.Open(xvfb.Display()))
            GTEST_SKIP() << "libX11 is not available";
        shots = std::filesystem::path(GV_BINARY_DIR) / "shots" / "friendly" / GetParam().folder;
        std::filesystem::create_directories(shots);
    }

    int Count(const std::string& mark) const
    {
        const std::string log = game.Log();
        int n = 0;
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            ++n;
        return n;
    }

    // Return, then wait until the log names the menu (or the game state) once more.
    bool ReturnTo(const std::string& mark, int timeoutMs = 20000)
    {
        const int before = Count(mark);
        EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                              "windowfocus --sync key Return >/dev/null 2>&1"),
                  0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Count(mark) > before)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void Shoot(const std::string& name)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        gvtest::Picture p;
        ASSERT_TRUE(shot.CaptureSettled(p, 3000)) << name;
        ASSERT_TRUE(gvtest::SavePng(p, (shots / (name + ".png")).string()));
    }

    XvfbServer xvfb;
    gvtest::WindowShot shot;
    GameProcess game;
    std::filesystem::path shots;
};

TEST_P(FriendlyEndToEnd, ReturnAloneReachesTheKickOffOfAFriendly)
{
    ASSERT_TRUE(game.Start(xvfb.Display(), {std::string("LC_ALL=") + GetParam().locale}));
    ASSERT_TRUE(shot.FindWindow(30000));
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 0\n", 60000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(ReturnTo("[CMenuFactory] menu 4\n")) << game.Log();
    Shoot("e2e-01-team-first");
    // The first side: the screen stays, the browser moves on to the opponent's choice.
    EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                          "windowfocus --sync key Return >/dev/null 2>&1"),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Shoot("e2e-02-team-second");
    ASSERT_TRUE(ReturnTo("[CMenuFactory] menu 106\n")) << game.Log();
    Shoot("e2e-03-stadium");
    ASSERT_TRUE(ReturnTo("[CMenuFactory] menu 3\n")) << game.Log();
    Shoot("e2e-04-options");
    ASSERT_TRUE(ReturnTo("[CMenuFactory] menu 2\n")) << game.Log();
    Shoot("e2e-05-kits");
    ASSERT_TRUE(ReturnTo("[CMenuFactory] menu 5\n")) << game.Log();
    Shoot("e2e-06-start");
    ASSERT_TRUE(ReturnTo("[CGame] game state 2\n")) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", 120000)) << game.Log();
    // Return skips the walk-on; the kick-off follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                          "windowfocus --sync key Return >/dev/null 2>&1"),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    Shoot("e2e-07-kick-off");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(game.Log().find("is missing from the packs"), std::string::npos) << game.Log();
    EXPECT_EQ(game.Log().find("cannot be loaded"), std::string::npos) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Languages, FriendlyEndToEnd,
                         ::testing::Values(Language{"en_GB.UTF-8", "en"}, Language{"fr_FR.UTF-8", "fr"},
                                           Language{"es_ES.UTF-8", "sp"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.folder); });

} // namespace
