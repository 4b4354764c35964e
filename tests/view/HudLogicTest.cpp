#include "engine/Keyboard.h"
#include "view/HudLogic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Clock(int clock, int period)
{
    char text[16];
    Hud::FormatMatchClock(clock, period, text);
    return text;
}

TEST(HudClock, TextAtThePeriodBoundaries)
{
    struct Case {
        int clock;
        int period;
        const char* text;
    } const cases[] = {
        {0, 1, "00:00"},
        {11999, 1, "00:59"},
        {540000, 1, "45:00"},
        {540000 + 2 * 12000 + 6000, 1, "47:30"}, // first-half added time
        {1080000, 2, "90:00"},
        {1080000 + 12000 + 200, 2, "91:01"}, // second-half added time keeps the real minute
        {1080000, 3, "00:00"},               // extra time starts from zero
        {1080000 + 12000 * 15, 4, "15:00"},
        {1440000, 4, "30:00"},
        {1440000 + 12000, 4, "31:00"}, // extra-time added time
        {1440000, 5, "30:00"},         // the shoot-out keeps the final clock
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clock(c.clock, c.period), c.text) << c.clock << " period " << c.period;
}

TEST(HudShootOut, FirstFiveRoundsFillTheBoardInTurn)
{
    const std::vector<int> results = {1, -1, 1, 0};
    const Hud::ShootOutBoard board = Hud::BuildShootOutBoard(results, 3);
    EXPECT_EQ(board.firstKick, 0);
    EXPECT_TRUE(board.shown[0][0] && board.shown[1][0] && board.shown[0][1] && board.shown[1][1]);
    EXPECT_FALSE(board.shown[0][2]);
    EXPECT_EQ(board.result[0][0], 1);
    EXPECT_EQ(board.result[1][0], -1);
    EXPECT_EQ(board.result[0][1], 1);
    EXPECT_EQ(board.result[1][1], 0); // being taken
    EXPECT_STREQ(Hud::PenaltyMark(1), "O");
    EXPECT_STREQ(Hud::PenaltyMark(-1), "X");
    EXPECT_STREQ(Hud::PenaltyMark(0), "");
}

TEST(HudShootOut, SuddenDeathShowsTheLastFiveRoundsFromTheKeptList)
{
    // Seven rounds: kick k scored when k % 3 != 0; kick 14 (side 0, round 8) is being taken.
    std::vector<int> results;
    for (int k = 0; k < 14; ++k)
        results.push_back(k % 3 ? 1 : -1);
    results.push_back(0);
    const Hud::ShootOutBoard board = Hud::BuildShootOutBoard(results, 14);
    EXPECT_EQ(board.firstKick, 6); // rounds 4..8
    for (int c = 0; c < 4; ++c)
        for (int side = 0; side < 2; ++side) {
            const int kick = 6 + 2 * c + side;
            EXPECT_TRUE(board.shown[side][c]);
            EXPECT_EQ(board.result[side][c], kick % 3 ? 1 : -1) << "kick " << kick;
        }
    EXPECT_TRUE(board.shown[0][4]);
    EXPECT_EQ(board.result[0][4], 0);
    EXPECT_FALSE(board.shown[1][4]);

    // Round ten (kicks 20 and 21, past the ten-slot board) still shows its neighbours.
    results.assign(22, 1);
    results[19] = -1;
    const Hud::ShootOutBoard later = Hud::BuildShootOutBoard(results, 21);
    EXPECT_EQ(later.firstKick, 12);
    EXPECT_EQ(later.result[1][3], -1); // kick 19
    EXPECT_TRUE(later.shown[1][4]);
}

TEST(HudScorers, PagesEveryFiftyFramesAndStaysOnTheLast)
{
    EXPECT_EQ(Hud::ScorerPage(0, 0), 0);
    EXPECT_EQ(Hud::ScorerPage(500, 3), 0); // one page never moves
    EXPECT_EQ(Hud::ScorerPage(49, 4), 0);
    EXPECT_EQ(Hud::ScorerPage(50, 4), 1);
    EXPECT_EQ(Hud::ScorerPage(99, 7), 1);
    EXPECT_EQ(Hud::ScorerPage(100, 7), 2);
    EXPECT_EQ(Hud::ScorerPage(1000, 7), 2);
}

TEST(HudNameScroll, NarrowNamesCentreAndWideOnesScroll)
{
    Hud::NameScroll scroll;
    EXPECT_EQ(scroll.Step(89, 372, 90), 372 + 0); // (90 - 89) / 2
    EXPECT_EQ(scroll.Step(60, 372, 90), 387);
    // Exactly as wide as the box: scrolls from the right edge.
    EXPECT_EQ(scroll.Step(90, 372, 90), 462);
    EXPECT_EQ(scroll.Step(90, 372, 90), 461);
    int x = 0;
    for (int i = 0; i < 179; ++i)
        x = scroll.Step(90, 372, 90);
    EXPECT_EQ(x, 282); // its end just at the window's left edge
    EXPECT_EQ(scroll.Step(90, 372, 90), 462); // past it: restarted
}

TEST(HudPowerGauge, HoldsTenFramesAfterTheCharge)
{
    Hud::PowerGauge gauge;
    int a = 0, b = 0;
    gauge.Update(&a, true, 0);
    EXPECT_EQ(gauge.value, 4); // at least 5 per cent
    gauge.Update(&a, true, 100);
    EXPECT_EQ(gauge.value, 90);
    EXPECT_EQ(gauge.FillWidth(), 40);
    for (int frame = 0; frame < 10; ++frame) {
        gauge.Update(&a, false, 0);
        EXPECT_EQ(gauge.value, 90) << frame;
    }
    gauge.Update(&a, false, 0);
    EXPECT_EQ(gauge.value, 0);

    // Another player taking over ends the hold at once.
    gauge.Update(&a, true, 50);
    gauge.Update(&b, false, 0);
    EXPECT_EQ(gauge.value, 0);
}

TEST(HudCaption, ChoiceStateAndBanner)
{
    EXPECT_EQ(Hud::CaptionFrame(0), 4);
    EXPECT_EQ(Hud::CaptionFrame(13), 6);
    EXPECT_EQ(Hud::CaptionFrame(20), -1);
    EXPECT_EQ(Hud::CaptionFrame(34), 8);
    EXPECT_EQ(Hud::CaptionFrame(35), -1);
    EXPECT_EQ(Hud::CaptionFrame(-1), -1);
    EXPECT_EQ(Hud::CardComment(31, 1), 30);
    EXPECT_EQ(Hud::CardComment(31, 2), 29);
    EXPECT_EQ(Hud::CardComment(5, 2), 5);

    struct Case {
        int id, state;
        bool fits;
    } const states[] = {{9, 4, true}, {9, 6, false}, {8, 6, true}, {8, 4, false},
                        {7, 8, true}, {4, 10, true}, {4, 1, false}, {3, 1, true}};
    for (const Case& c : states)
        EXPECT_EQ(Hud::CommentFitsState(c.id, c.state), c.fits) << c.id << " in " << c.state;

    EXPECT_EQ(Hud::BannerOffset(0, 480), 480 + 20 * 32);
    EXPECT_EQ(Hud::BannerOffset(34, 480), 480 - 14 * 32);
    EXPECT_EQ(Hud::BannerOffset(35, 480), 0);
    EXPECT_EQ(Hud::BannerOffset(65, 480), 0);
    EXPECT_EQ(Hud::BannerOffset(79, 480), -14 * 32);
}

const char kNames[][16] = {"abel", "bmartin", "martin", "martin.2", "martin.3", "smith", "zola"};
constexpr int kN = 7;

TEST(HudNames, StrcmpTreatsNumberedRecordingsAsTheName)
{
    EXPECT_EQ(Hud::GV_strcmp("martin", "martin.2"), 0);
    EXPECT_EQ(Hud::GV_strcmp("martin", "martin"), 0);
    EXPECT_LT(Hud::GV_strcmp("marti", "martin"), 0);
    EXPECT_GT(Hud::GV_strcmp("martin.2", "martin"), 0);
    EXPECT_GT(Hud::GV_strcmp("smith", "martin"), 0);
}

TEST(HudNames, FindSoundIndexKeysAndFallback)
{
    struct Case {
        const char* name;
        int entry;
        int count;
    } const cases[] = {
        {"Zola", 6, 1},
        {"B. Martin", 1, 1},  // initial glued to the surname
        {"C. Martin", 2, 1},  // surname fallback: neighbours are compared with "cmartin"
        {"Martin", 2, 3},     // three recordings
        {"MARTIN.", 2, 3},    // a trailing dot is dropped
        {"Smith.1", 5, 1},    // two trailing non-letters are dropped
        {"Nobody", -1, 0},
        {"", -1, 0},
        {"..", -1, 0},
    };
    for (const Case& c : cases) {
        int count = 0;
        EXPECT_EQ(Hud::FindSoundIndex(kNames, kN, c.name, count), c.entry) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(HudNames, SearchLandingOnALaterRecordingStartsAtTheFirst)
{
    // Five entries put the middle on "martin.3".
    const char names[][16] = {"martin", "martin.2", "martin.3", "martin.4", "zola"};
    int count = 0;
    EXPECT_EQ(Hud::FindSoundIndex(names, 5, "martin", count), 0);
    EXPECT_EQ(count, 3);
}

TEST(HudNames, NameLineCooldown)
{
    Hud::NameLine line;
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(line.Update(&a, true));
    int shown = 0;
    while (line.TakeCaption())
        ++shown;
    EXPECT_EQ(shown, 40);
    // A second holder within 51 frames is shown but not spoken.
    for (int f = 0; f < 20; ++f)
        line.Update(&a, true);
    EXPECT_FALSE(line.Update(&b, true));
    EXPECT_TRUE(line.TakeCaption());
    for (int f = 0; f < 40; ++f)
        line.Update(&b, true);
    // Outside open play nobody is spoken, and no cooldown starts.
    EXPECT_FALSE(line.Update(&c, false));
    EXPECT_EQ(line.cooldown, 0);
    EXPECT_TRUE(line.Update(&a, true));
    EXPECT_EQ(line.cooldown, 50);
}

// The gauge over the head ends the caption; the next holder has his own.
TEST(HudNames, TheGaugeEndsTheCaption)
{
    Hud::NameLine line;
    int a = 0, b = 0;
    line.Update(&a, true);
    EXPECT_TRUE(line.TakeCaption());
    line.EndCaption();
    EXPECT_FALSE(line.TakeCaption());
    line.Update(&a, true);
    EXPECT_FALSE(line.TakeCaption()) << "the same holder keeps his caption ended";
    line.Update(&b, true);
    EXPECT_TRUE(line.TakeCaption());
}

} // namespace

namespace {

TEST(HudReplayBar, ScrubClampsToTheRecordedFrames)
{
    namespace R = Hud::Replay;
    struct Case {
        int fingerX, length, frame;
    } const cases[] = {
        {8, 150, 0}, {-40, 150, 0}, {474, 150, 149}, {479, 150, 149}, {241, 150, 75}, {100, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(R::ScrubTarget(c.fingerX, c.length), c.frame) << c.fingerX << "/" << c.length;
    EXPECT_EQ(R::KnobOffset(75, 150), 233);
    EXPECT_TRUE(R::GrabsKnob(233, 250, 75, 150));
    EXPECT_FALSE(R::GrabsKnob(233, 280, 75, 150));
    EXPECT_FALSE(R::GrabsKnob(300, 250, 75, 150));
}

TEST(HudReplayBar, PlayAtTheLastFrameRewinds)
{
    namespace R = Hud::Replay;
    int start = 20, cursor = 99;
    EXPECT_EQ(R::PlayOrStop(3, start, cursor, 100), 2);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(start, 71); // 20 - 99 wraps round the 150-frame ring

    start = 5, cursor = 40;
    EXPECT_EQ(R::PlayOrStop(2, start, cursor, 100), 3); // stop keeps the place
    EXPECT_EQ(cursor, 40);
    EXPECT_EQ(R::PlayOrStop(1, start, cursor, 100), 2);
    EXPECT_EQ(R::RewindAndStop(start, cursor), 3);
    EXPECT_EQ(start, 115);
    EXPECT_EQ(cursor, 0);
}

TEST(HudReplayKeys, EachKeyReachesItsButton)
{
    namespace R = Hud::Replay;
    const unsigned skip = KeyboardControlBit(KEYBOARD_SKIP), pause = KeyboardControlBit(KEYBOARD_PAUSE),
                   left = KeyboardControlBit(KEYBOARD_LEFT), right = KeyboardControlBit(KEYBOARD_RIGHT),
                   up = KeyboardControlBit(KEYBOARD_UP), down = KeyboardControlBit(KEYBOARD_DOWN),
                   shoot = KeyboardControlBit(KEYBOARD_A);
    struct Case {
        unsigned pressed, held;
        int action;
    } const cases[] = {
        {skip, skip, 0},                 // Return or Space: play or stop
        {0, skip, -1},                   // held on, it does not toggle every frame
        {right, right, 1},               // one frame on ...
        {0, right, 1},                   // ... and on while held
        {left, left, 2},                 // back to the first frame
        {0, left, -1},
        {0, up, 3},                      // the camera while held
        {0, down, 4},
        {pause, pause, 9},               // Escape leaves
        {pause | skip, pause | skip, 9},
        {0, 0, -1},
        {shoot, shoot, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::KeyAction(c.pressed, c.held), c.action) << std::hex << c.pressed << " " << c.held;
}

} // namespace
