// End to end: a new player's way into the first match, in the game's window under a private X
// server, in English, French and Spanish: from a fresh start by keys alone to the friendly's team
// picker, over to the clubs and a club chosen for each side, on to the kick-off, and the question
// before the first match answered (with Return, or with a click on its "Yes"). Pictures of each
// step under build/shots/first-match-e2e/<language>/.
#include "support/GameProcess.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

struct Walk {
    const char* locale;
    const char* folder;
    bool click; // the question answered by a click instead of Return
};

class FirstMatchEndToEnd : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override
    {
        if (!xvfb.Start())
            GTEST_SKIP() << xvfb.Error();
        if (!shot.Open(xvfb.Display()))
            GTEST_SKIP() << "libX11 is not available";
        shots = std::filesystem::path(GV_BINARY_DIR) / "shots" / "first-match-e2e" / GetParam().folder;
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
    int Entered(int menu) const { return Count("[CMenuFactory] menu " + std::to_string(menu) + "\n"); }

    void Key(const char* key)
    {
        EXPECT_EQ(GameProcess::KeyInWindow(xvfb.Display(), key), 0) << key;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    void Click(int x, int y)
    {
        EXPECT_EQ(GameProcess::ClickInWindow(xvfb.Display(), x, y), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    void Shoot(const std::string& name)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        gvtest::Picture p;
        if (shot.CaptureSettled(p, 3000))
            gvtest::SavePng(p, (shots / (name + ".png")).string());
    }

    XvfbServer xvfb;
    gvtest::WindowShot shot;
    GameProcess game;
    std::filesystem::path shots;
};

TEST_P(FirstMatchEndToEnd, ANewPlayerPicksClubsAndAnswersTheFirstMatchQuestion)
{
    ASSERT_TRUE(game.Start(xvfb.Display(), {std::string("LC_ALL=") + GetParam().locale}));
    ASSERT_TRUE(shot.FindWindow(30000));
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 0\n", 60000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();

    // Return takes the title's first item: the friendly's team picker, its frame on the team.
    Key("Return");
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 4\n", 15000)) << game.Log();
    Shoot("01-picker");
    // Down to the tabs, Return: the clubs; up to the club, Return for each side.
    Key("Down");
    Shoot("02-tabs-focus");
    Key("Return");
    Shoot("03-clubs");
    Key("Up");
    Key("Right");
    Shoot("04-club");
    Key("Return");
    Key("Return");
    // Return on each set-up screen up to the kick-off.
    for (int i = 0; i < 10 && Count("[CGSMatchPlaying] the match is loaded\n") == 0; ++i) {
        Key("Return");
        game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", 1500);
    }
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", 90000)) << game.Log();

    // The question, its frame on "Yes"; left and right move the frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Shoot("05-question");
    Key("Left");
    Shoot("06-question-no");
    Key("Right");
    if (GetParam().click)
        Click(325, 105);
    else
        Key("Return");
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] the first match starts with the training\n", 10000)) << game.Log();
    Shoot("07-training");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstMatchEndToEnd,
                         ::testing::Values(Walk{"en_GB.UTF-8", "en", false}, Walk{"fr_FR.UTF-8", "fr", false},
                                           Walk{"es_ES.UTF-8", "sp", false}, Walk{"en_GB.UTF-8", "en-mouse", true}),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             std::string name = info.param.folder;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
