// The head-up display over a live match: the score board, clock and radar in open play, a goal's
// caption banner, the replay with its controls and the shoot-out board late in sudden death, in
// the three languages.
// Pictures are kept under build/shots/hud/.
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/TextFit.h"
#include "shell/Game.h"
#include "support/MatchWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string HudShotPath(const std::string& name)
{
    const fs::path dir = fs::path(GV_BINARY_DIR) / "shots" / "hud";
    fs::create_directories(dir);
    return (dir / name).string();
}

// Bright pixels in a box: the board's text and marks stand out of its dark panel.
int Bright(const gvtest::Picture& p, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = p.At(x, y);
            if ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) > 600)
                ++n;
        }
    return n;
}

// Pixels of a box that differ between two pictures.
int Changed(const gvtest::Picture& a, const gvtest::Picture& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (a.At(x, y) != b.At(x, y))
                ++n;
    return n;
}

TEST(HudShots, OpenPlayGoalCaptionReplayAndShootOutInEachLanguage)
{
    ComputerFriendlySettings settings;
    settings.home = 3;
    settings.away = 4;
    settings.seed = 24;
    settings.length = 4;
    gvtest::MatchWindow w(settings);
    ASSERT_TRUE(w.Load()) << w.Error();
    CTeamManager* tm = w.AI()->GetTeamManager();
    _TeamShareStatus& s = tm->m_ShareStatus;
    ASSERT_TRUE(w.RunUntil([&] { return s.matchState == MATCH_STATE_OPENPLAY && s.ticksInState > 200; }, 4000));
    w.AI()->SetPaused(1, 0);
    CGSMatchPlaying* state = w.State();

    const char* names[] = {"en", "fr", "sp"};
    for (int language = 0; language < 3; ++language) {
        StringInGame::Load(language);
        w.Game()->SetLanguageIndex(language);
        const std::string tag = names[language];
        s.commentId = -1;
        ASSERT_TRUE(w.Frame());
        const gvtest::Picture open = w.Shot();
        gvtest::SavePng(open, HudShotPath("open-play-" + tag + ".png"));
        EXPECT_GT(Bright(open, 40, 6, 96, 18), 20) << "names and score on the board";
        // The radar at the bottom: the field and the dots.
        EXPECT_GT(Bright(open, 180, 253, 92, 57), 5) << "the radar's lines and dots";

        // A goal's caption slides in and rests in the middle of the screen.
        s.commentId = 3;
        for (int f = 0; f < 45; ++f)
            ASSERT_TRUE(w.Frame());
        EXPECT_EQ(state->GetCommentId(), 3);
        gvtest::TextFit fit;
        ASSERT_TRUE(w.Frame());
        const gvtest::Picture goal = w.Shot();
        EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << "the goal caption, " << tag;
        gvtest::SavePng(goal, HudShotPath("goal-caption-" + tag + ".png"));
        EXPECT_GT(Changed(open, goal, 115, 75, 250, 50), 2000) << "the banner over the pitch";
        // The banner leaves after 80 frames and the request is cleared after 100.
        ASSERT_TRUE(w.RunUntil([&] { return s.commentId == -1; }, 80));
        EXPECT_EQ(state->GetCommentId(), -1);

        // The replay with its controls: the bar, the buttons, the label and the save button.
        const int placement = s.placementState;
        s.placementState = PLACEMENT_STATE_POSITIONING;
        state->StartReplay();
        EXPECT_EQ(state->GetReplayInterfaceMode(), 1);
        fit.Clear();
        ASSERT_TRUE(w.Frame());
        const gvtest::Picture replay = w.Shot();
        EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << "the replay controls, " << tag;
        gvtest::SavePng(replay, HudShotPath("replay-" + tag + ".png"));
        EXPECT_GT(Changed(open, replay, 8, 272, 464, 44), 3000) << "the ten buttons";
        state->StartReplay();
        EXPECT_EQ(state->GetReplayInterfaceMode(), 0);
        EXPECT_FALSE(w.AI()->IsReplaying());
        s.placementState = placement;

        // Late in sudden death: kick 14 (round eight) being taken.
        const int period = s.period;
        const int kick = s.shootOutKickIndex;
        s.period = PERIOD_SHOOTOUT;
        for (int k = 0; k < 14; ++k)
            tm->SetShootOutResult(k, k % 3 ? 1 : -1);
        tm->SetShootOutResult(14, 0);
        s.shootOutKickIndex = 14;
        fit.Clear();
        ASSERT_TRUE(w.Frame());
        const gvtest::Picture board = w.Shot();
        EXPECT_FALSE(fit.Lines().empty()) << "the board's names and counts are texts";
        EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << "the shoot-out board, " << tag;
        gvtest::SavePng(board, HudShotPath("shoot-out-" + tag + ".png"));
        EXPECT_GT(Bright(board, 300, 8, 160, 44), 20);
        s.period = period;
        s.shootOutKickIndex = kick;
    }
    StringInGame::Load(0);
    w.Game()->SetLanguageIndex(0);
}

// The walk-on: the conditions panel, the versus bands and a side's line-up.
TEST(HudShots, WalkOnIntro)
{
    ComputerFriendlySettings settings;
    settings.home = 3;
    settings.away = 4;
    settings.seed = 24;
    settings.weather = 1;
    gvtest::MatchWindow w(settings);
    ASSERT_TRUE(w.Load()) << w.Error();
    _TeamShareStatus& s = w.AI()->GetTeamManager()->m_ShareStatus;
    if (s.matchState != MATCH_STATE_WALKON)
        GTEST_SKIP() << "this match starts without the walk-on";
    struct Shot {
        int tick;
        const char* name;
        int x0, y0, w, h;  // where the picture must show something bright
    } const shots[] = {
        {100, "walk-on-conditions.png", 262, 280, 214, 34},
        {200, "walk-on-versus.png", 184, 113, 112, 94},
        {300, "walk-on-line-up.png", 76, 15, 326, 232},
    };
    for (const Shot& shot : shots) {
        ASSERT_TRUE(w.RunUntil([&] { return s.matchState != MATCH_STATE_WALKON || s.ticksInState >= shot.tick; }, 400));
        ASSERT_EQ(s.matchState, MATCH_STATE_WALKON);
        const gvtest::Picture p = w.Shot();
        gvtest::SavePng(p, HudShotPath(shot.name));
        EXPECT_GT(Bright(p, shot.x0, shot.y0, shot.w, shot.h), 30) << shot.name;
    }
}

// The conditions panel's weather icon follows the sky: a clear night shows the moon (a crescent
// with its stars), a clear day the sun, rain its cloud by day and by night.
TEST(HudShots, TheWalkOnWeatherIconFollowsDayAndNight)
{
    struct Case {
        int weather, night;
        bool goldCentre, stars, gold;
        const char* name;
    } const cases[] = {
        {0, 0, true, false, true, "walk-on-clear-day.png"},
        {0, 1, false, true, true, "walk-on-clear-night.png"},
        {1, 1, false, false, false, "walk-on-rain-night.png"},
    };
    for (const Case& c : cases) {
        ComputerFriendlySettings settings;
        settings.home = 3;
        settings.away = 4;
        settings.seed = 24;
        settings.weather = c.weather;
        settings.night = c.night;
        gvtest::MatchWindow w(settings);
        ASSERT_TRUE(w.Load()) << w.Error();
        _TeamShareStatus& s = w.AI()->GetTeamManager()->m_ShareStatus;
        if (s.matchState != MATCH_STATE_WALKON)
            GTEST_SKIP() << "this match starts without the walk-on";
        ASSERT_TRUE(w.RunUntil([&] { return s.matchState != MATCH_STATE_WALKON || s.ticksInState >= 100; }, 400));
        const gvtest::Picture p = w.Shot();
        gvtest::SavePng(p, HudShotPath(c.name));
        // The panel's name beside the icon, for a person to read in the other two languages.
        for (int language : {1, 2}) {
            StringInGame::Load(language);
            w.Game()->SetLanguageIndex(language);
            ASSERT_TRUE(w.Frame());
            gvtest::SavePng(w.Shot(), HudShotPath(std::string(language == 1 ? "fr-" : "sp-") + c.name));
        }
        StringInGame::Load(0);
        w.Game()->SetLanguageIndex(0);
        // The icon's 32-pixel square at the panel's left.
        const int x0 = 268, y0 = 286;
        auto gold = [](uint32_t px) {
            const int r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
            return r > 200 && g > 150 && g < 230 && b < 110;
        };
        int golds = 0;
        for (int y = y0; y < y0 + 32; ++y)
            for (int x = x0; x < x0 + 32; ++x)
                golds += gold(p.At(x, y));
        EXPECT_EQ(gold(p.At(x0 + 16, y0 + 16)), c.goldCentre) << c.name << ": the sun's disc fills the centre";
        if (c.weather == 0) // falling rain and snow may cross the icon
            EXPECT_EQ(Bright(p, x0, y0, 32, 32) > 0, c.stars) << c.name;
        EXPECT_EQ(golds > 20, c.gold) << c.name;
    }
}

} // namespace
