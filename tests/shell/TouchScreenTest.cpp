/*
 * Feeds touches, keyboard keys and accelerometer readings to a running match and checks the word
 * of key bits they turn into. Input enters through the frame target, one or more frames are run,
 * and the word left in the keypad after each frame is compared, often under a mask that keeps just
 * the bits in question. Results depend on how many frames pass between a press and its release, so
 * the number of frames run is part of what a test states. Tests that loop over cases clear the
 * touch screen before each one, because timers and held fingers would otherwise carry over.
 */
#include "engine/Keypad.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "platform/PlatformEvent.h"
#include "shell/Entry.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The eight direction bits, one for each way the pad can be pushed. Masking with them separates
// the direction from bits such as the sprint 0x1000000 that can be set in the same word.
constexpr unsigned kPadBits = 0x2 | 0x4 | 0x8 | 0x40 | 0x200 | 0x100 | 0x80 | 0x10;
constexpr int kShell = 1; // a finger id the shell gives

// A started game in the match state. Events go in through the frame loop's game target; a
// frame is the application's update (the keypad takes over the last frame's touch word) and
// then the touch screen's update, as the match screen makes it.
class TouchScreenTest : public ::testing::Test {
protected:
    gvtest::TestGame app;
    CGameFrameTarget target;
    CTouchScreen* ts = nullptr;
    CKeypad* keypad = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(app.Started());
        app.EnterState(CGameState::GS_MATCH);
        ts = app.Game()->GetTouchScreen();
        keypad = app.Game()->GetKeypad();
        ts->ClearAll();
    }

    // One frame; the touch word the touch screen left for the next frame.
    unsigned Frame(int mode = 0)
    {
        // The update must come first: it consumes the word of the previous frame before the touch
        // screen writes a new one. What is returned is therefore the fresh word, which keypad
        // queries such as IsKeyHold see only after one more Frame.
        app.Game()->Update();
        ts->Update(mode);
        return keypad->GetTouchWord();
    }
    // The words are in frame order from index 0, so words[7] is the state after the eighth frame.
    std::vector<unsigned> Frames(int n, int mode = 0)
    {
        std::vector<unsigned> words;
        for (int i = 0; i < n; ++i)
            words.push_back(Frame(mode));
        return words;
    }

    void Down(int x, int y, int id = kShell) { target.TouchBegan(x, y, id); }
    void Move(int x, int y, int id = kShell) { target.TouchMoved(x, y, id); }
    void Up(int x, int y, int id = kShell) { target.TouchEnded(x, y, id); }
    void KeyDown(int key) { target.KeyEvent(key, true); }
    void KeyUp(int key) { target.KeyEvent(key, false); }
};

TEST_F(TouchScreenTest, ZonesOfLandscapePoints)
{
    struct Case {
        int x, y, zone;
    } cases[] = {
        {30, 20, TOUCH_PAUSE},   {30, 65, TOUCH_SWALLOW_CORNER}, {200, 20, TOUCH_SWALLOW_TOP},
        {100, 200, TOUCH_DIRECTION}, {240, 319, TOUCH_DIRECTION}, {300, 260, TOUCH_A},
        {420, 300, TOUCH_B},     {241, 100, TOUCH_BLANK},         {380, 300, TOUCH_BLANK},
        // The speed buttons are blank area unless a computer match is watched.
        {400, 20, TOUCH_BLANK},  {450, 20, TOUCH_BLANK},
    };
    // The casts are required: brace initialisation does not allow an int variable to narrow to
    // int16_t implicitly.
    for (const Case& c : cases)
        EXPECT_EQ(ts->GetTouchType(TouchPoint{int16_t(c.x), int16_t(c.y)}), c.zone) << c.x << "," << c.y;

    app.Game()->GetAIManager()->GetDevice()->m_NewMatchInfo.participationMode = 2;
    EXPECT_EQ(ts->GetTouchType(TouchPoint{400, 20}), TOUCH_CVC_SLOWER);
    EXPECT_EQ(ts->GetTouchType(TouchPoint{450, 20}), TOUCH_CVC_FASTER);
}

TEST_F(TouchScreenTest, GesturesOfTheButtons)
{
    struct Case {
        const char* name;
        int x, y, dx, dy;
        unsigned expect; // key bits while held, past the first 6 frames
    } cases[] = {
        {"A held", 330, 270, 0, 0, 0x800},
        {"A swiped up", 330, 270, 0, -30, 0x800 | 0x1000},
        {"A swiped down", 330, 270, 0, 30, 0x800 | 0x1000},
        {"A swiped right", 330, 270, 30, 0, 0x800 | 0x4000000},
        {"A swiped left", 330, 270, -30, 0, 0},
        {"B held", 430, 270, 0, 0, 0x20},
        {"B swiped up", 430, 270, 0, -30, 0x10000},
        {"B swiped left", 430, 270, -30, 0, 0x400},
        {"B swiped right", 430, 270, 30, 0, 0},
        {"blank held", 360, 120, 0, 0, 0x4000},
        {"blank swiped", 360, 120, 30, 0, 0x8000},
    };
    // 0x400000 is masked out of the comparison because it depends on which side has the ball, not
    // on the gesture. The two frames after the lift let the release bits appear and go before the
    // next case starts.
    for (const Case& c : cases) {
        ts->ClearAll();
        Down(c.x, c.y);
        Move(c.x + c.dx, c.y + c.dy);
        std::vector<unsigned> words = Frames(8);
        EXPECT_EQ(words[7] & ~0x400000u, c.expect) << c.name;
        Up(c.x + c.dx, c.y + c.dy);
        Frames(2);
    }
}

TEST_F(TouchScreenTest, AnASwipeChipsFromTheFirstFrame)
{
    Down(330, 270);
    Move(330, 240);
    EXPECT_EQ(Frame(), 0x800u | 0x1000u);
    // The keypad takes the word over in the next frame.
    Frame();
    EXPECT_TRUE(keypad->IsKeyHold(0x800));
    EXPECT_TRUE(keypad->IsKeyHold(0x1000));
}

TEST_F(TouchScreenTest, ATapOfBFiresOnRelease)
{
    Down(430, 270);
    // Four frames are too few for B to count as held, so neither the hold bit 0x20 nor the tap
    // bits may show yet. The game can't tell which it is until the finger lifts or stays longer.
    std::vector<unsigned> held = Frames(4);
    for (unsigned w : held)
        EXPECT_EQ(w & (0x1 | 0x20 | 0x200000), 0u) << "a short hold is still a tap";
    Up(430, 270);
    EXPECT_EQ(Frame() & (0x1 | 0x200000), 0x1u | 0x200000u);
    EXPECT_EQ(Frame() & (0x1 | 0x200000), 0u) << "one update only";
    // The release word was written two frames ago and taken over by the keypad in the last one, so
    // the key reads as pressed now although the current touch word no longer has it.
    EXPECT_TRUE(keypad->IsKeyPressed(0x1));
}

TEST_F(TouchScreenTest, TapWindowsOfB)
{
    struct Case {
        int heldFrames;
        // The limit lies between 28 and 29 held frames. The lift is handled in the frame after
        // those, so a tap is still accepted in the 29th frame after the press and refused in the
        // 30th.
        bool tap;
    } cases[] = {{1, true}, {6, true}, {28, true}, {29, false}, {40, false}};
    for (const Case& c : cases) {
        ts->ClearAll();
        Down(430, 270);
        Frames(c.heldFrames);
        Up(430, 270);
        EXPECT_EQ((Frame() & 0x1) != 0, c.tap) << c.heldFrames;
    }
}

TEST_F(TouchScreenTest, BHeldAtACornerChargesALongPass)
{
    // A corner in every frame (the match state's loading frames start the match afresh).
    _TeamShareStatus& status = app.Game()->GetAIManager()->GetTeamManager()->m_ShareStatus;
    Down(430, 270);
    std::vector<unsigned> words;
    for (int i = 0; i < 7; ++i) {
        status.matchState = MATCH_STATE_CORNERKICK;
        words.push_back(Frame());
    }
    // The hold starts in the seventh frame: index 5 is still quiet and index 6 has 0x10000. At a
    // corner that bit replaces the 0x20 that a held B gives in open play.
    EXPECT_EQ(words[5] & 0x10000, 0u);
    EXPECT_EQ(words[6] & (0x10000 | 0x20), 0x10000u);
}

TEST_F(TouchScreenTest, BlankAreaTapSwitchesAndCallsTheKeeperAgainstTheBall)
{
    Down(360, 120);
    Frame();
    Up(360, 120);
    EXPECT_EQ(Frame() & (0x80000 | 0x2000 | 0x400000), 0x80000u | 0x2000u);

    // The other side holds the ball: a touch asks the keeper to rush out.
    CTeamManager* tm = app.Game()->GetAIManager()->GetTeamManager();
    // Game objects rely on zero-filled allocation.
    std::unique_ptr<CTeam> other(new CTeam());
    // Side 1 makes its players opponents of the side the touches control.
    other->m_iSide = 1;
    tm->m_ShareStatus.pBallOwner = other->GetPlayer(5);
    ts->ClearAll();
    Down(360, 120);
    EXPECT_TRUE(Frame() & 0x400000);
    // The player belongs to the local team, which is freed at the end of this test while the game
    // lives on in the fixture. The pointer has to be cleared first or it would dangle.
    tm->m_ShareStatus.pBallOwner = nullptr;
}

TEST_F(TouchScreenTest, ThePauseCornerHeld)
{
    Down(20, 20);
    EXPECT_EQ(Frame(), 0x100000u);
    Up(20, 20);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(TouchScreenTest, PadDirectionsAndFarPush)
{
    // With floating off the centre stays at 85,235, so dx and dy are exact offsets from it. A
    // floating pad could move its centre to the finger.
    ts->SetFloatPad(false);
    struct Case {
        int dx, dy;
        unsigned key;
        bool far;
    } cases[] = {
        {0, 0, 0, false},        {5, 5, 0, false},        {12, 0, 0x40, false},  {65, 0, 0x40, false},
        {75, 0, 0x40, true},     {0, -40, 0x4, false},    {0, 40, 0x100, false}, {-40, 0, 0x10, false},
        {30, -30, 0x8, false},   {30, 30, 0x200, false},  {-30, 30, 0x80, false}, {-30, -30, 0x2, false},
        {-85, -150, 0x2, true},  // far past the map: pulled back in
    };
    for (const Case& c : cases) {
        ts->ClearAll();
        Down(85, 235);
        Move(85 + c.dx, 235 + c.dy);
        unsigned w = Frame();
        EXPECT_EQ(w & kPadBits, c.key) << c.dx << "," << c.dy;
        EXPECT_EQ(ts->IsFarPush(), c.far) << c.dx << "," << c.dy;
        // Without the floating pad and the accelerometer only a far push sprints.
        EXPECT_EQ((w & 0x1000000) != 0, c.far) << c.dx << "," << c.dy;
        Up(85 + c.dx, 235 + c.dy);
        Frame();
    }
}

TEST_F(TouchScreenTest, TheKnobStaysWithin60PixelsOfTheCentre)
{
    ts->SetFloatPad(false);
    Down(85, 235);
    // The finger is 90 pixels right of the centre, so the knob is cut back to 85 + 60 = 145. The
    // push is level, so y stays 235.
    Move(85 + 90, 235);
    Frame();
    EXPECT_EQ(ts->GetPadKnobX(), 85 + 60);
    EXPECT_EQ(ts->GetPadKnobY(), 235);
    EXPECT_EQ(ts->GetPadDirection(), 3);
    Up(175, 235);
    Frame();
    EXPECT_EQ(ts->GetPadDirection(), -3) << "negated when the pad finger lifts";
    EXPECT_EQ(Frame() & kPadBits, 0u);
}

TEST_F(TouchScreenTest, TheFloatingPadFollowsTheFingerWithinItsBounds)
{
    ts->SetFloatPad(true);
    // Idle frames first, so that the wait after a pad release can't be what keeps the pad at home
    // below.
    Frames(10);
    // Left of and below home, this touch leaves the centre where it is, while 200,150 further down
    // draws the centre to the finger.
    Down(20, 300);
    Frame();
    EXPECT_EQ(ts->GetPadCenterX(), 85);
    EXPECT_EQ(ts->GetPadCenterY(), 235);
    Up(20, 300);
    Frames(6);

    Down(200, 150);
    Frame();
    EXPECT_EQ(ts->GetPadCenterX(), 200);
    EXPECT_EQ(ts->GetPadCenterY(), 150);
    Up(200, 150);
    Frame();
    EXPECT_EQ(ts->GetPadCenterX(), 85) << "back home once let go";

    // Down again within 5 frames of letting go: the pad stays home.
    Frames(4);
    Down(200, 150);
    Frame();
    EXPECT_EQ(ts->GetPadCenterX(), 85);
    EXPECT_EQ(ts->GetPadCenterY(), 235);
}

TEST_F(TouchScreenTest, ClearAllKeepsTheAgeOfTheLastPadTouch)
{
    ts->SetFloatPad(true);
    // A long run makes the frame count large: the lift below is handled in the 202nd frame. Kept
    // as a plain frame number, it would lie ahead of the restarted counter and the pad's age would
    // come out wrong.
    Frames(200);
    Down(150, 200);
    Frame();
    Up(150, 200);
    Frames(20);
    // The frame counter restarts, but the pad was let go of long ago: it floats at once.
    ts->ClearAll();
    Down(200, 150);
    Frame();
    EXPECT_EQ(ts->GetPadCenterX(), 200);
    Up(200, 150);
    Frame();
    // Let go of just before a restart: still too recent.
    ts->ClearAll();
    // No frame passed between the last lift and the clear, so the age carried over is below the
    // wait and the centre stays at 85 instead of going to 150.
    Down(150, 200);
    Frame();
    EXPECT_EQ(ts->GetPadCenterX(), 85);
}

TEST_F(TouchScreenTest, ClearAllForgetsABlankTapBeforeItTurnsIntoATrickKey)
{
    Down(360, 120);
    Frame();
    Up(360, 120);
    Frame();
    ts->ClearAll();
    // 0x4000 is the bit a held blank area gives. Ten frames are watched because it would turn up
    // some time after the tap, not at once.
    for (unsigned w : Frames(10))
        EXPECT_EQ(w & 0x4000, 0u);
}

TEST_F(TouchScreenTest, APadFingerAboveAndLeftOfTheMapIsPulledBackIn)
{
    ts->SetFloatPad(false);
    // x and y both off the map's top-left: the look-up stays on the map.
    Down(85, 235);
    Move(0, 100);
    unsigned w = Frame();
    EXPECT_LE(ts->GetPadDirection(), 8);
    EXPECT_NE(w & kPadBits, 0u);
}

TEST_F(TouchScreenTest, ShakeToSprintAndTheThrowInTilt)
{
    ts->SetFloatPad(false);
    ts->SetAccEnable(true);
    // Sets the resting reading that the jolt is measured from. Its own square is 100^2 = 10000,
    // above 8400, yet it starts no sprint: the change between readings counts, not their size.
    target.SetAcceleration(0, 0, -100);
    Down(85, 235);
    // 40 pixels is short of a far push, so a sprint bit seen below can come only from the shake.
    Move(125, 235);
    EXPECT_EQ(Frame() & 0x1000000, 0u);
    target.SetAcceleration(0, 95, -100); // a jolt: 95^2 > 8400
    EXPECT_TRUE(Frame() & 0x1000000);
    EXPECT_TRUE(Frame() & 0x1000000) << "the sprint stays toggled";
    target.SetAcceleration(0, 0, -100);
    EXPECT_TRUE(Frame() & 0x1000000) << "a shake within the cool-down does not toggle it back";
    Up(125, 235);
    Frame();

    // Throw-in: tilt aims, a shake throws.
    target.SetAcceleration(0, -50, -100);
    // Mode 2 is the throw-in. Tilting y from 0 to -50 changes the reading by 50^2 = 2500, under
    // 8400, so it aims without throwing. Dropping z from -100 to 0 next gives 10000 and throws,
    // and the same reading repeated changes nothing, so 0x1 goes again.
    EXPECT_EQ(Frame(2) & (0x40 | 0x10 | 0x1), 0x40u);
    target.SetAcceleration(0, -50, 0);
    EXPECT_EQ(Frame(2) & (0x40 | 0x10 | 0x1), 0x40u | 0x1u);
    EXPECT_EQ(Frame(2) & (0x40 | 0x10 | 0x1), 0x40u);
    target.SetAcceleration(0, 50, -100);
    // The step from -50,0 to 50,-100 is large enough to be a shake itself, so 0x1 is left out of
    // this mask.
    EXPECT_EQ(Frame(2) & (0x40 | 0x10), 0x10u);
}

// The keyboard stands for touches: each key gives the key words of the touch it stands for.
TEST_F(TouchScreenTest, KeysGiveTheKeyWordsOfTheirTouches)
{
    struct Touch {
        int x, y, dx, dy;
    };
    struct Case {
        const char* name;
        std::vector<int> keys;
        Touch touch;
        int heldFrames;
    } cases[] = {
        {"right", {GvKey::Right}, {85, 235, 40, 0}, 3},
        {"up", {'w'}, {85, 235, 0, -40}, 3},
        {"up and left", {GvKey::Up, 'a'}, {85, 235, -28, -28}, 3},
        {"sprint left", {GvKey::LeftShift, GvKey::Left}, {85, 235, -80, 0}, 3},
        {"sprint down-right", {GvKey::RightShift, 's', 'd'}, {85, 235, 56, 56}, 3},
        {"B tap", {'j'}, {430, 272, 0, 0}, 2},
        {"B hold", {'j'}, {430, 272, 0, 0}, 12},
        {"B swiped up", {'u'}, {430, 272, 0, -30}, 4},
        {"B swiped left", {'h'}, {430, 272, -30, 0}, 4},
        {"A hold", {'k'}, {330, 272, 0, 0}, 10},
        {"A swiped up", {'i'}, {330, 272, 0, -30}, 4},
        {"A swiped right", {'o'}, {330, 272, 30, 0}, 4},
        {"blank tap", {'l'}, {360, 120, 0, 0}, 1},
        {"blank hold", {'l'}, {360, 120, 0, 0}, 10},
        {"blank swipe", {';'}, {360, 120, 30, 0}, 3},
        {"pause", {GvKey::Escape}, {27, 27, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        const Touch& t = c.touch;
        ts->ClearAll();
        // Both halves begin with a clear and the same ten idle frames, so their timers agree and
        // the two lists of words can be compared frame by frame.
        Frames(10);
        Down(t.x, t.y);
        if (t.dx || t.dy)
            Move(t.x + t.dx, t.y + t.dy);
        std::vector<unsigned> touched = Frames(c.heldFrames);
        Up(t.x + t.dx, t.y + t.dy);
        // Twelve frames after the lift also catch the words that come on release or a little
        // later, as with a blank tap.
        for (unsigned w : Frames(12))
            touched.push_back(w);

        // The pause tap opened the match's pause menu, where keys work the menu: the typed half
        // starts from a running match again.
        if (app.Game()->IsMatchUnderMenu())
            app.EnterState(CGameState::GS_MATCH);
        ts->ClearAll();
        Frames(10);
        // The keys of a combination go down before the next frame runs, so the first word already
        // holds the combined direction.
        for (int key : c.keys)
            KeyDown(key);
        std::vector<unsigned> typed = Frames(c.heldFrames);
        for (int key : c.keys)
            KeyUp(key);
        for (unsigned w : Frames(12))
            typed.push_back(w);

        EXPECT_EQ(typed, touched) << c.name;
    }
}

TEST_F(TouchScreenTest, AKeyTappedBetweenTwoFramesIsStillATap)
{
    KeyDown('j');
    KeyUp('j');
    // Press and release both arrive before this frame, yet the tap shows only in the next one: the
    // press gets a frame of its own first, so a quick key is not lost.
    EXPECT_EQ(Frame() & 0x1, 0u);
    EXPECT_EQ(Frame() & (0x1 | 0x200000), 0x1u | 0x200000u);
}

TEST_F(TouchScreenTest, KeysAimAndThrowAtAThrowIn)
{
    KeyDown(GvKey::Right);
    EXPECT_EQ(Frame(2) & (0x40 | 0x10 | 0x1), 0x40u);
    KeyDown('j');
    EXPECT_EQ(Frame(2) & (0x40 | 0x1), 0x40u | 0x1u);
    EXPECT_EQ(Frame(2) & 0x1, 0u) << "a key down throws once";
    KeyUp('j');
    // Right is let go before the opposite key goes down, so the last check sees one direction
    // alone.
    KeyUp(GvKey::Right);
    KeyDown('a');
    EXPECT_EQ(Frame(2) & (0x40 | 0x10), 0x10u);
    KeyUp('a');
}

TEST_F(TouchScreenTest, KeyboardFingersLeaveThePointerAlone)
{
    g_bMousePressed = false;
    // 7 is a marker far from the points these keys stand for, so a keyboard finger that moved the
    // pointer would show.
    g_mouseX = g_mouseY = 7;
    KeyDown('k');
    KeyDown(GvKey::Left);
    Frame();
    EXPECT_FALSE(g_bMousePressed);
    EXPECT_EQ(g_mouseX, 7);
    KeyUp('k');
    KeyUp(GvKey::Left);
    Down(300, 200);
    EXPECT_TRUE(g_bMousePressed);
    EXPECT_EQ(g_mouseX, 300) << "the touch screen keeps the pointer in landscape points";
    EXPECT_EQ(g_mouseY, 200);
}

TEST_F(TouchScreenTest, TheSpeedButtonsOfAComputerMatch)
{
    CAIManager* ai = app.Game()->GetAIManager();
    // Has to be set before the first touch, since these points are otherwise blank area.
    ai->GetDevice()->m_NewMatchInfo.participationMode = 2;
    Down(450, 20);
    Frame();
    Up(450, 20);
    Frame();
    // Each press and each lift gets its own frame, so this is a second separate tap. Two taps on
    // faster bring the ratio to 4 and one on slower takes it to 2.
    Down(450, 20);
    Frame();
    Up(450, 20);
    Frame();
    EXPECT_EQ(ai->GetCvCUpdateRatio(), 4);
    Down(400, 20);
    Frame();
    Up(400, 20);
    Frame();
    EXPECT_EQ(ai->GetCvCUpdateRatio(), 2);
    ai->GetDevice()->m_NewMatchInfo.participationMode = 0;
}

} // namespace
