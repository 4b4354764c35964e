// End to end: a new player's way into the first match, in the game's window under a private X
// server, in English, French and Spanish: from a fresh start by keys alone to the friendly's team
// picker, over to the clubs and a club chosen for each side, on to the kick-off, and the question
// before the first match answered (with Return, or with a click on its "Yes"). Pictures of each
// step under build/shots/first-match-e2e/<language>/.
//
// Then the training that follows the "Yes", walked once by keys alone and once by the mouse alone
// (FirstMatchTrainingEndToEnd): its first drill done and its buttons both ways, the ball out for a
// throw-in whose tip opens the help, the pause over them, both closed, and the pause menu's way
// into the real match, whose walk-on begins. Pictures under build/shots/training-e2e/<language>/.
#include "support/GameProcess.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A walk's test is named after its folder.
std::string WalkName(const ::testing::TestParamInfo<Walk>& info)
{
    std::string name = info.param.folder;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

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
    // A picture of the window: of a menu once it has settled; of a running match as it is.
    void Shoot(const std::string& name, bool settled = true)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        gvtest::Picture p;
        if (settled ? shot.CaptureSettled(p, 3000) : shot.Capture(p))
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

// The walk's two ways: the keys name the xdotool key of each step, the mouse its point in the
// window (the game's own 480 x 320 picture at scale 1).
class FirstMatchTrainingEndToEnd : public FirstMatchEndToEnd {
protected:
    void SetUp() override
    {
        FirstMatchEndToEnd::SetUp();
        shots = std::filesystem::path(GV_BINARY_DIR) / "shots" / "training-e2e" / GetParam().folder;
        std::filesystem::create_directories(shots);
    }
    bool Mouse() const { return GetParam().click; }
    std::string Xdotool(const std::string& words)
    {
        return "xdotool search --sync --name '^Goalvex 2010$' " + words + " >/dev/null 2>&1";
    }
    // Keys pressed and held until Release (xdotool key names, space-separated).
    void Hold(const std::string& keys) { KeysGo(keys, "keydown"); }
    void Release(const std::string& keys) { KeysGo(keys, "keyup"); }
    void KeysGo(const std::string& keys, const char* way)
    {
        std::string words = "windowfocus --sync";
        for (size_t at = 0; at < keys.size();) {
            const size_t end = std::min(keys.find(' ', at), keys.size());
            words += std::string(" ") + way + " " + keys.substr(at, end - at);
            at = end + 1;
        }
        EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), Xdotool(words)), 0) << way << " " << keys;
    }
    // A finger held on a point a moment: the match's buttons (B, the pause corner) read a touch
    // only once a frame has seen it down.
    void Touch(int x, int y)
    {
        EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), Xdotool(GameProcess::MoveTo(x, y) +
                                                                      " mousedown 1 sleep 0.15 mouseup 1")),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The pad pushed from a point by (dx, dy) and held there until Lift.
    void Push(int x, int y, int dx, int dy)
    {
        std::string words = GameProcess::MoveTo(x, y) + " mousedown 1 sleep 0.15";
        for (int i = 1; i <= 4; ++i)
            words += " mousemove --window %1 " + std::to_string(x + dx * i / 4) + " " + std::to_string(y + dy * i / 4) +
                     " sleep 0.1";
        EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), Xdotool(words)), 0);
    }
    void Lift() { EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), Xdotool("mouseup 1")), 0); }

    // One step of the walk: its key, or its click, until the log holds `mark` (at least `times`
    // times), trying again every `everyMs`.
    bool Step(const char* key, int x, int y, const std::string& mark, int times = 1, int tries = 1, int everyMs = 5000)
    {
        for (int i = 0; i < tries; ++i) {
            if (Mouse())
                Touch(x, y);
            else
                Key(key);
            if (game.WaitForLog(mark, everyMs, times))
                return true;
        }
        return false;
    }
    static std::string Mark(const std::string& line) { return "[CGSMatchPlaying] " + line + "\n"; }
};

TEST_P(FirstMatchTrainingEndToEnd, TheTrainingIsWalkedThroughAThrowInToTheRealMatch)
{
    ASSERT_TRUE(game.Start(xvfb.Display(), {std::string("LC_ALL=") + GetParam().locale}));
    ASSERT_TRUE(shot.FindWindow(30000));
    ASSERT_TRUE(game.WaitForLog("[CMenuFactory] menu 0\n", 60000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();

    // From the title to the kick-off: Return on each screen, or a click on its quick match, its
    // team panel (once for each side) and its next button, and the start of the match.
    const std::string loaded = Mark("the match is loaded");
    if (Mouse()) {
        ASSERT_TRUE(Step(nullptr, 132, 70, "[CMenuFactory] menu 4\n")) << game.Log();
        ASSERT_TRUE(Step(nullptr, 241, 150, "[CMenuFactory] menu 106\n", 1, 3, 2000)) << game.Log();
        ASSERT_TRUE(Step(nullptr, 412, 276, "[CMenuFactory] menu 3\n")) << game.Log();
        ASSERT_TRUE(Step(nullptr, 412, 276, "[CMenuFactory] menu 2\n")) << game.Log();
        ASSERT_TRUE(Step(nullptr, 412, 276, "[CMenuFactory] menu 5\n")) << game.Log();
        Touch(240, 78);
    } else {
        for (int i = 0; i < 10 && Count(loaded) == 0; ++i) {
            Key("Return");
            game.WaitForLog(loaded, 1500);
        }
    }
    ASSERT_TRUE(game.WaitForLog(loaded, 90000)) << game.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(Step("Return", 325, 105, Mark("the first match starts with the training"))) << game.Log();

    // The kick-off (J, or a touch on B) starts the first drill; a sprint with the ball does it.
    ASSERT_TRUE(Step("j", 430, 272, Mark("training state 4"), 1, 10, 1500)) << game.Log();
    if (Mouse())
        Push(120, 200, 90, 0);
    else
        Hold("Shift_L Right");
    const bool sprinted = game.WaitForLog(Mark("training state 4 is done"), 30000);
    if (Mouse())
        Lift();
    else
        Release("Right Shift_L");
    ASSERT_TRUE(sprinted) << game.Log();
    // Next (Return), previous (Backspace) and next again: each moves at once. The done drill would
    // move on by itself two seconds later; stepped back to, it waits.
    ASSERT_TRUE(Step("Return", 325, 105, Mark("training state 5"))) << game.Log();
    ASSERT_TRUE(Step("BackSpace", 130, 105, Mark("training state 4"), 2)) << game.Log();
    ASSERT_TRUE(Step("Return", 325, 105, Mark("training state 5"), 2)) << game.Log();
    Shoot("01-drill", false);

    // The ball out over the touchline: up, and passes that way (or a dribble by the mouse).
    const std::string tip = Mark("the throw-in tip shows");
    if (Mouse()) {
        Push(120, 200, 0, -80);
        game.WaitForLog(tip, 30000);
        Lift();
    } else {
        Hold("Up");
        for (int i = 0; i < 30 && Count(tip) == 0; ++i) {
            Key("j");
            game.WaitForLog(tip, 600);
        }
        Release("Up");
    }
    ASSERT_TRUE(game.WaitForLog(tip, 1000)) << game.Log();
    ASSERT_TRUE(game.WaitForLog(Mark("the training's help opens"), 5000)) << game.Log();
    Shoot("02-throw-in-tip", false);

    // Paused over the tip and the help (Escape, or the pause button), and resumed: both are back.
    ASSERT_TRUE(Step("Escape", 20, 20, "[CMenuFactory] menu 1\n")) << game.Log();
    Shoot("03-pause-over-the-tip");
    ASSERT_TRUE(Step("Return", 144, 90, Mark("the match resumes"))) << game.Log();
    EXPECT_EQ(Count(Mark("the training's help closes")), 0) << "the key that resumed closed nothing";

    // Closed: Return closes both; the mouse dismisses the tip by a click on it and the help by
    // its arrow.
    if (Mouse())
        ASSERT_TRUE(Step(nullptr, 240, 50, Mark("the throw-in tip is dismissed"))) << game.Log();
    ASSERT_TRUE(Step("Return", 95, 27, Mark("the training's help closes"))) << game.Log();
    Shoot("04-closed", false);
    // J throws (the mouse has no throw: the thrower throws by himself after a while).
    if (!Mouse())
        ASSERT_TRUE(Step("j", 0, 0, Mark("the throw-in is taken"), 1, 3)) << game.Log();

    // The pause menu's "Play the match", its question answered yes: the real match's walk-on.
    ASSERT_TRUE(Step("Escape", 20, 20, "[CMenuFactory] menu 1\n", 2)) << game.Log();
    if (!Mouse())
        Key("Right");
    ASSERT_TRUE(Step("Return", 336, 90, "[CMenuFactory] menu 107\n")) << game.Log();
    Shoot("05-play-the-match");
    if (!Mouse())
        Key("Right");
    ASSERT_TRUE(Step("Return", 316, 186, Mark("the training ends: the first match begins"))) << game.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Shoot("06-walk-on", false);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Walks, FirstMatchTrainingEndToEnd,
                         ::testing::Values(Walk{"en_GB.UTF-8", "en-keys", false},
                                           Walk{"fr_FR.UTF-8", "fr-mouse", true}),
                         WalkName);

INSTANTIATE_TEST_SUITE_P(Languages, FirstMatchEndToEnd,
                         ::testing::Values(Walk{"en_GB.UTF-8", "en", false}, Walk{"fr_FR.UTF-8", "fr", false},
                                           Walk{"es_ES.UTF-8", "sp", false}, Walk{"en_GB.UTF-8", "en-mouse", true}),
                         WalkName);

} // namespace
