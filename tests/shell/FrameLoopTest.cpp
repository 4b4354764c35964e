/*
 * Drives CFrameLoop one pass at a time against a fake host and a fake game, and checks what
 * reaches them: frame timing, pausing, touches, keys, acceleration and the quit. The fakes share
 * one virtual clock that moves on with waits, game work and drawing, so frame lengths come out as
 * exact numbers. A test queues platform events on the host, runs a whole pass or just frame_done,
 * and then reads what the fakes recorded. The loop also keeps state in globals such as isPause,
 * g_mouseX and n_touch_register, which outlive any one loop object.
 */
#include "shell/FrameLoop.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A platform with a virtual clock: Delay advances it, so no test sleeps.
class FakeHost : public IFrameHost {
public:
    unsigned now = 1000;
    int delays = 0;
    int frames = 0;
    int presents = 0;
    int finishes = 0;
    unsigned drawMs = 0;       // what showing a frame costs: a driver drawing at the flush or swap
    int delaysBeforeShow = -1; // Delay calls of the frame made before it was shown
    int delaysThisFrame = 0;
    int musicNotices = 0;
    // Counts only the calls that switch the time-out on; a call that switches it off leaves no
    // trace.
    int timeoutOn = 0;
    int axes[3] = {0, 0, 0};
    std::deque<PlatformEvent> events;

    unsigned GetTicks() override { return now; }
    void Delay(unsigned ms) override
    {
        now += ms;
        ++delays;
        ++delaysThisFrame;
    }
    void ReadAccelerometer(int& x, int& y, int& z) override
    {
        x = axes[0];
        y = axes[1];
        z = axes[2];
    }
    // Hands out events in the order they were queued, one per call. On an empty queue it returns
    // false and leaves ev as it was.
    bool PollEvent(PlatformEvent& ev) override
    {
        if (events.empty())
            return false;
        ev = events.front();
        events.pop_front();
        return true;
    }
    void BeginFrame() override
    {
        ++frames;
        // The count of waits restarts here, so that FinishFrame can tell whether the loop waited
        // before it showed the picture.
        delaysThisFrame = 0;
    }
    void FinishFrame(bool present) override
    {
        ++finishes;
        if (present) {
            ++presents;
            // Only a shown frame costs drawing time; finishing without showing leaves the clock
            // alone.
            now += drawMs;
            delaysBeforeShow = delaysThisFrame;
        }
    }
    void NotifyMusicPlaying() override { ++musicNotices; }
    void ScreenTimeoutEnable(bool enable) override { timeoutOn += enable ? 1 : 0; }
};

struct Touch {
    char kind; // 'b' began, 'm' moved, 'e' ended
    int x, y, id;
};

class FakeGame : public IFrameGame {
public:
    // The host is borrowed for its clock and has to outlive the game.
    explicit FakeGame(FakeHost* host) : m_host(host) {}

    bool exists = true;
    unsigned workMs = 0;
    int updates = 0, paints = 0, resumes = 0, lastFrameTimes = 0, quits = 0;
    std::vector<unsigned> pauseTimes;
    std::vector<Touch> touches;
    std::vector<std::pair<int, bool>> keys;
    std::vector<std::string> texts;
    bool controlZoneHeld = false;
    int acc[3] = {0, 0, 0};
    bool quitWhilePaused = false;

    bool Exists() override { return exists; }
    void Update() override
    {
        ++updates;
        // The work is charged to the host's clock, so the loop sees an Update that lasted workMs.
        m_host->now += workMs;
    }
    void Paint() override { ++paints; }
    // Keeps the time of each call and not just a count, because the pause test also checks the
    // spacing between calls.
    void Pause() override { pauseTimes.push_back(m_host->now); }
    void Resume() override { ++resumes; }
    void UpdateLastFrameTime() override { ++lastFrameTimes; }
    void SetAcceleration(int x, int y, int z) override
    {
        acc[0] = x;
        acc[1] = y;
        acc[2] = z;
    }
    void TouchBegan(int x, int y, int id) override { touches.push_back({'b', x, y, id}); }
    void TouchMoved(int x, int y, int id) override { touches.push_back({'m', x, y, id}); }
    void TouchEnded(int x, int y, int id) override { touches.push_back({'e', x, y, id}); }
    bool IsControlZoneHeld() override { return controlZoneHeld; }
    void KeyEvent(int key, bool down) override { keys.push_back({key, down}); }
    void TextEvent(const char* text) override { texts.push_back(text); }
    void Quit() override
    {
        ++quits;
        // Taken at the moment of the call, since isPause is a global that may change before the
        // test looks at it.
        quitWhilePaused = isPause;
        // From here on Exists answers false, as for a game that is gone.
        exists = false;
    }

private:
    FakeHost* m_host;
};

// Builds an event from a zeroed one. The coordinates are raw portrait ones, before the loop turns
// them to landscape; the key tests fill in the key themselves.
PlatformEvent Event(PlatformEvent::Type type, int finger = 0, int rawX = 0, int rawY = 0)
{
    PlatformEvent ev = PlatformEvent();
    ev.type = type;
    ev.finger = finger;
    ev.rawX = rawX;
    ev.rawY = rawY;
    return ev;
}

class FrameLoopTest : public ::testing::Test {
protected:
    // The order of these three matters: the game takes the host's address and the loop takes both,
    // so they are built in this order and destroyed in reverse.
    FakeHost host;
    FakeGame game{&host};
    CFrameLoop loop{&host, &game};

    // Some tests end with the loop still paused or a pointer position set, and those globals carry
    // over into the next test of the same process. Each test therefore starts its own loop before
    // it does anything else.
    void SetUp() override { loop.Start(); }
};

TEST_F(FrameLoopTest, AFrameLastsAtLeast34MsAndAlwaysSleeps)
{
    unsigned start = host.now;
    ASSERT_TRUE(loop.RunPass());
    EXPECT_GE(host.now - start, CFrameLoop::kMinFrameMs);
    // The one millisecond of slack is for the last wait, so an idle frame takes 34 or 35 ms.
    EXPECT_LE(host.now - start, CFrameLoop::kMinFrameMs + 1);
    EXPECT_EQ(game.updates, 1);
    EXPECT_EQ(game.paints, 1);
    EXPECT_EQ(game.lastFrameTimes, 1);
    EXPECT_EQ(host.presents, 1);

    // A frame whose work took longer than the minimum still sleeps once.
    game.workMs = 50;
    host.delays = 0;
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(host.delays, 1);
}

// The frame is shown before the loop waits out the rest of its 34 ms, so what the driver does at
// the flush and the swap lies inside the frame's time instead of adding to every frame.
TEST_F(FrameLoopTest, TheDrawingAtTheSwapFitsInsideTheFrame)
{
    struct Case {
        unsigned workMs, drawMs, minMs, maxMs;
    } cases[] = {
        {0, 0, 34, 35},
        {2, 5, 34, 35},  // the match at 1x on a software driver
        {2, 10, 34, 35}, // at 3x
        {20, 13, 34, 35},
        {30, 10, 41, 41}, // too much for 34 ms: the frame lasts its work and one wait
    };
    // With 20 ms of work and 13 of drawing, 33 ms are used and the wait fills the frame up to 34
    // or 35. With 30 and 10 the frame is already at 40 ms, past the minimum, and the one wait that
    // still happens makes it 41.
    for (const Case& c : cases) {
        game.workMs = c.workMs;
        host.drawMs = c.drawMs;
        // One pass with the new costs runs unmeasured, so the measured frame follows one of the
        // same kind.
        loop.RunPass();
        unsigned start = host.now;
        ASSERT_TRUE(loop.RunPass());
        EXPECT_GE(host.now - start, c.minMs) << "work " << c.workMs << " ms, drawing " << c.drawMs << " ms";
        EXPECT_LE(host.now - start, c.maxMs) << "work " << c.workMs << " ms, drawing " << c.drawMs << " ms";
        EXPECT_EQ(host.delaysBeforeShow, 0) << "shown before the wait";
    }
    EXPECT_EQ(host.finishes, host.presents) << "a drawn frame is finished once";
}

TEST_F(FrameLoopTest, APausedPassFinishesWithoutShowing)
{
    host.events.push_back(Event(PlatformEvent::FocusLost));
    loop.RunPass();
    const int presents = host.presents, finishes = host.finishes;
    // The pass before this one took in the focus loss; this one is paused from its beginning, and
    // it must still finish its frame once without presenting it.
    loop.RunPass();
    EXPECT_EQ(host.presents, presents);
    EXPECT_EQ(host.finishes, finishes + 1);
}

// With the debug log the loop reports its frame rate once a second.
TEST_F(FrameLoopTest, TheDebugLogReadsOutTheFrameRateEverySecond)
{
    // The log level is shared by the whole process, so it is saved here and put back before the
    // first ASSERT, which could otherwise leave the test early with the debug level still on.
    const int level = gvlog::GetLevel();
    game.workMs = 3;
    host.drawMs = 6;
    gvlog::SetLevel(gvlog::kDebug);
    testing::internal::CaptureStderr();
    const unsigned start = host.now;
    // At 35 ms a frame, 28 frames make 980 ms and 29 make 1015, so a report comes every 29 frames.
    // The reports fall at 1015 and 2030 ms, and the third would be due at 3045, which is why 2100
    // ms must give exactly two lines.
    while (host.now - start < 2100)
        loop.RunPass();
    const std::string log = testing::internal::GetCapturedStderr();
    gvlog::SetLevel(level);
    std::vector<std::string> lines;
    for (size_t at = log.find("[CFrameLoop] "); at != std::string::npos; at = log.find("[CFrameLoop] ", at + 1))
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    ASSERT_EQ(lines.size(), 2u) << log;
    // A fake clock in whole milliseconds: 35 ms frames (34 and the last wait), 3 of update, 6 of swap.
    EXPECT_NE(lines[1].find("29 frames in 1.015 s: mean 35.0 ms, longest 35.0 ms; update 3.00 ms (max 3.00), "
                            "paint 0.00 ms (max 0.00), swap 6.00 ms (max 6.00)"),
              std::string::npos)
        << lines[1];

    // Nothing at the default level.
    gvlog::SetLevel(gvlog::kWarn);
    testing::internal::CaptureStderr();
    // Runs 2100 ms more, long enough for further reports to come due if the level did not hold
    // them back.
    while (host.now - start < 4200)
        loop.RunPass();
    const std::string quiet = testing::internal::GetCapturedStderr();
    gvlog::SetLevel(level);
    EXPECT_EQ(quiet.find("[CFrameLoop]"), std::string::npos);
}

TEST_F(FrameLoopTest, TheFrameCounterRestartsEverySecond)
{
    for (int i = 0; i < 5; ++i)
        loop.RunPass();
    EXPECT_EQ(m_framesCounter, 5);
    // The loop ends as soon as the counter is back at zero. The time condition keeps it from
    // running forever if the restart never comes; the check below then fails.
    while (host.now - m_framesCounterStartTime <= 1000 && m_framesCounter > 0)
        loop.RunPass();
    EXPECT_EQ(m_framesCounter, 0);
}

TEST_F(FrameLoopTest, FocusLossPausesOnceThenAbout200MsApartUntilResumedOnce)
{
    loop.RunPass();
    host.events.push_back(Event(PlatformEvent::FocusLost));
    loop.RunPass();
    ASSERT_EQ(game.pauseTimes.size(), 1u) << "Pause once at the event";
    EXPECT_TRUE(isPause);
    int updates = game.updates, paints = game.paints, presents = host.presents;

    unsigned lost = host.now;
    while (host.now - lost < 1000)
        ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(game.updates, updates) << "nothing is updated while paused";
    EXPECT_EQ(game.paints, paints) << "nothing is drawn while paused";
    EXPECT_EQ(host.presents, presents) << "no buffer swap while paused";
    ASSERT_GE(game.pauseTimes.size(), 5u);
    EXPECT_LE(game.pauseTimes.size(), 6u);
    // The first repeat may come sooner than 200 ms after the event, because the repeats need not
    // be timed from the event itself. From the second repeat on the spacing is exact.
    EXPECT_LE(game.pauseTimes[1] - game.pauseTimes[0], 200u);
    for (std::size_t i = 2; i < game.pauseTimes.size(); ++i)
        EXPECT_EQ(game.pauseTimes[i] - game.pauseTimes[i - 1], 200u);

    host.events.push_back(Event(PlatformEvent::FocusGained));
    loop.RunPass();
    EXPECT_EQ(game.resumes, 1);
    EXPECT_EQ(host.musicNotices, 1);
    EXPECT_FALSE(isPause);
    std::size_t pauses = game.pauseTimes.size();
    for (int i = 0; i < 20; ++i)
        loop.RunPass();
    EXPECT_EQ(game.resumes, 1) << "Resume exactly once";
    EXPECT_EQ(game.pauseTimes.size(), pauses);
    // There were 21 passes since the focus came back but only 20 updates: the pass that takes in
    // FocusGained updates nothing.
    EXPECT_EQ(game.updates, updates + 20);
}

TEST_F(FrameLoopTest, QuitWhilePausedStillEndsTheGame)
{
    host.events.push_back(Event(PlatformEvent::FocusLost));
    loop.RunPass();
    loop.RunPass();
    host.events.push_back(Event(PlatformEvent::Quit));
    // Queued behind the quit in the same pass, so a loop that went on polling after Quit would
    // call Resume on a game that has ended.
    host.events.push_back(Event(PlatformEvent::FocusGained));
    EXPECT_FALSE(loop.RunPass());
    EXPECT_EQ(game.quits, 1);
    EXPECT_TRUE(game.quitWhilePaused);
    EXPECT_EQ(host.timeoutOn, 1) << "the screen time-out is switched back on";
    EXPECT_EQ(game.resumes, 0) << "events after the quit are not handled";
}

// With no game to pause, the loop must not set isPause either, or it would be left paused with
// nobody told.
TEST_F(FrameLoopTest, FocusEventsWithoutTheGameAreIgnored)
{
    game.exists = false;
    host.events.push_back(Event(PlatformEvent::FocusLost));
    loop.RunPass();
    EXPECT_FALSE(isPause);
    EXPECT_TRUE(game.pauseTimes.empty());
}

TEST_F(FrameLoopTest, FingerDownTakesTheIdOfItsBand)
{
    struct Case {
        int rawY, id;
    };
    // The raw y values sit on both sides of each band edge: 0 to 239 is band 1, 240 to 379 is band
    // 2, and 380 upwards is band 3.
    const Case cases[] = {{0, 1}, {239, 1}, {240, 2}, {379, 2}, {380, 3}, {479, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(CFrameLoop::GetTouchBandId(c.rawY), c.id) << c.rawY;
        game.touches.clear();
        host.events.push_back(Event(PlatformEvent::FingerDown, 0, 20, c.rawY));
        // Calling frame_done directly handles the queued events without a whole pass. The game
        // gets landscape coordinates, here y = 320 - 20 = 300, while g_mouseX and g_mouseY keep
        // the raw ones.
        loop.frame_done();
        ASSERT_EQ(game.touches.size(), 1u);
        EXPECT_EQ(game.touches[0].kind, 'b');
        EXPECT_EQ(game.touches[0].id, c.id) << c.rawY;
        EXPECT_EQ(game.touches[0].x, c.rawY) << "landscape x is the raw y";
        EXPECT_EQ(game.touches[0].y, 300) << "landscape y is 320 - raw x";
        EXPECT_EQ(g_iCurMouseID, c.id);
        EXPECT_EQ(g_mouseX, 20);
        EXPECT_EQ(g_mouseY, c.rawY);
        EXPECT_TRUE(g_bMousePressed);
    }
}

// A motion's id comes from where the finger is now, but the finger-up's id comes from the band
// remembered at the finger-down. Finger 0 thus reports 1, then 2 at raw y 300, then 1 again, and
// finger 3 ends with 3 although it lifts at raw y 100, in band 1.
TEST_F(FrameLoopTest, AFingerKeepsItsIdUntilItGoesUpWhileMotionCarriesTheCurrentBand)
{
    host.events.push_back(Event(PlatformEvent::FingerDown, 0, 100, 100));  // band 1
    host.events.push_back(Event(PlatformEvent::FingerDown, 3, 50, 400));   // band 3
    host.events.push_back(Event(PlatformEvent::FingerMotion, 0, 90, 300)); // now in band 2
    host.events.push_back(Event(PlatformEvent::FingerUp, 0, 90, 300));
    host.events.push_back(Event(PlatformEvent::FingerUp, 3, 50, 100));
    loop.frame_done();
    ASSERT_EQ(game.touches.size(), 5u);
    EXPECT_EQ(game.touches[2].kind, 'm');
    EXPECT_EQ(game.touches[2].id, 2);
    EXPECT_EQ(game.touches[2].x, 300);
    EXPECT_EQ(game.touches[2].y, 230);
    EXPECT_EQ(game.touches[3].kind, 'e');
    EXPECT_EQ(game.touches[3].id, 1) << "finger 0 went down in band 1";
    EXPECT_EQ(game.touches[4].id, 3) << "finger 3 went down in band 3";
    EXPECT_EQ(g_mouseX, 90) << "a finger-up does not move the pointer";
    EXPECT_EQ(g_mouseY, 300);
}

TEST_F(FrameLoopTest, EveryByteFingerIndexHasItsRegisterEntry)
{
    host.events.push_back(Event(PlatformEvent::FingerDown, 255, 0, 420));
    host.events.push_back(Event(PlatformEvent::FingerUp, 255, 0, 10));
    loop.frame_done();
    // The entry still holds band 3 after the finger went up at raw y 10, so going up reads the
    // register without clearing it. Index 255 also means the register needs 256 entries.
    EXPECT_EQ(n_touch_register[255], 3);
    ASSERT_EQ(game.touches.size(), 2u);
    EXPECT_EQ(game.touches[1].id, 3);
}

TEST_F(FrameLoopTest, MotionWithoutAFingerDownOnlyMovesThePointer)
{
    host.events.push_back(Event(PlatformEvent::FingerMotion, 0, 11, 22));
    loop.frame_done();
    EXPECT_TRUE(game.touches.empty());
    EXPECT_EQ(g_mouseX, 11);
    EXPECT_EQ(g_mouseY, 22);
}

// One pressed flag serves all fingers, so lifting one of them may clear it only when the game says
// no control zone is held.
TEST_F(FrameLoopTest, FingerUpKeepsThePointerPressedWhileAControlZoneIsHeld)
{
    host.events.push_back(Event(PlatformEvent::FingerDown, 1, 100, 100));
    host.events.push_back(Event(PlatformEvent::FingerDown, 2, 100, 400));
    game.controlZoneHeld = true;
    host.events.push_back(Event(PlatformEvent::FingerUp, 2, 100, 400));
    loop.frame_done();
    EXPECT_TRUE(g_bMousePressed);
    game.controlZoneHeld = false;
    host.events.push_back(Event(PlatformEvent::FingerUp, 1, 100, 100));
    loop.frame_done();
    EXPECT_FALSE(g_bMousePressed);
}

TEST_F(FrameLoopTest, AccelerometerReachesTheGameInHundredthsOfG)
{
    host.axes[0] = 16384;
    host.axes[1] = -16384;
    host.axes[2] = 32767;
    loop.RunPass();
    EXPECT_DOUBLE_EQ(a_x, 0.5);
    EXPECT_DOUBLE_EQ(a_y, 0.5) << "the y axis is negated";
    EXPECT_EQ(game.acc[0], 50);
    EXPECT_EQ(game.acc[1], 50);
    // The raw axes are divided by 32768, so 16384 gives 0.5 and reaches the game as 50. 32767
    // gives 99.997 hundredths, which is cut to 99 and not rounded to 100.
    EXPECT_EQ(game.acc[2], 99);
}

TEST_F(FrameLoopTest, KeysReachTheGame)
{
    PlatformEvent down = Event(PlatformEvent::KeyDown);
    down.key = GvKey::Left;
    PlatformEvent up = Event(PlatformEvent::KeyUp);
    up.key = GvKey::Left;
    host.events.push_back(down);
    host.events.push_back(up);
    // Both events are handled in one call, and the press must reach the game before the release.
    loop.frame_done();
    ASSERT_EQ(game.keys.size(), 2u);
    EXPECT_EQ(game.keys[0], std::make_pair(GvKey::Left, true));
    EXPECT_EQ(game.keys[1], std::make_pair(GvKey::Left, false));
}

} // namespace
