// End to end: the window on a 1920 x 1080 screen. It opens at 3x, crisp; a click reaches the game
// as the same raw point as at 1x; a resize keeps the picture whole and centred with black bars,
// where a click is no touch; F11 fills the screen and gives the window back. Screenshots are kept
// under the build folder (shots/window/*.png) for a person to look at.
#include "platform/PlatformEvent.h"
#include "support/GameProcess.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using gvtest::Picture;

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

std::string WindowShotPath(const char* name)
{
    const fs::path dir = fs::path(GV_BINARY_DIR) / "shots" / "window";
    fs::create_directories(dir);
    return (dir / name).string();
}

// True when every scale x scale block of the 480 x 320 picture at (x0, y0) is one colour: each
// frame pixel shown as a sharp square, nothing blended.
bool Crisp(const Picture& p, int x0, int y0, int scale)
{
    for (int ly = 0; ly < 320; ++ly)
        for (int lx = 0; lx < 480; ++lx) {
            const uint32_t c = p.At(x0 + lx * scale, y0 + ly * scale);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (p.At(x0 + lx * scale + dx, y0 + ly * scale + dy) != c)
                        return false;
        }
    return true;
}

// The 480 x 320 picture: one pixel of each block.
Picture Picture1x(const Picture& p, int x0, int y0, int scale)
{
    Picture out;
    out.width = 480;
    out.height = 320;
    out.rgb.resize(480 * 320 * 3);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint32_t c = p.At(x0 + x * scale, y0 + y * scale);
            uint8_t* d = &out.rgb[(size_t(y) * 480 + size_t(x)) * 3];
            d[0] = uint8_t(c >> 16);
            d[1] = uint8_t(c >> 8);
            d[2] = uint8_t(c);
        }
    return out;
}

// Pixels of the picture outside the rectangle that are not black.
int LitOutside(const Picture& p, int x0, int y0, int w, int h)
{
    int lit = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) && p.At(x, y) != 0)
                ++lit;
    return lit;
}

int Differences(const Picture& a, const Picture& b)
{
    int n = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            n += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return n;
}

// The language choice's panel (its dark green) covers much of the picture.
bool LanguagePanel(const Picture& p, int x0, int y0, int scale)
{
    int panel = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint32_t c = p.At(x0 + x * scale, y0 + y * scale);
            const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            panel += r < 60 && g > 60 && g < 120 && b < 40 ? 1 : 0;
        }
    return panel > 20000;
}

int Xdotool(const std::string& display, const std::string& args)
{
    return GameProcess::RunWithDisplay(display, "xdotool " + args + " >/dev/null 2>&1");
}

int Click(const std::string& display, unsigned long window, int x, int y)
{
    return Xdotool(display, "mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " "
                                + std::to_string(y) + " click 1");
}

// The log line of a press at this window point that reached the game.
std::string PressLine(int x, int y, int lx, int ly)
{
    int rawX, rawY;
    LandscapeToRaw(lx, ly, rawX, rawY);
    return "finger 0 down at window " + std::to_string(x) + "," + std::to_string(y) + ": raw " + std::to_string(rawX)
        + "," + std::to_string(rawY) + "\n";
}

struct Placed {
    int x, y, w, h;
};

Placed WaitForSize(XScreen& screen, unsigned long window, int w, int h)
{
    Placed at = {};
    for (int i = 0; i < 500; ++i) {
        if (screen.Geometry(window, at.x, at.y, at.w, at.h) && at.w == w && at.h == h)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return at;
}

// A page after the language choice (the splash, or the title once the splash has gone: the
// splash lasts about two seconds, less than a busy machine may take to switch the screen):
// its picture reaches all four edges of the 480 x 320 frame, and the language panel is gone.
bool PageAfterLanguage(const Picture& p, int x0, int y0, int scale)
{
    for (int x = 0; x < 480; ++x)
        if (p.At(x0 + x * scale, y0) == 0 || p.At(x0 + x * scale, y0 + 319 * scale) == 0)
            return false;
    for (int y = 0; y < 320; ++y)
        if (p.At(x0, y0 + y * scale) == 0 || p.At(x0 + 479 * scale, y0 + y * scale) == 0)
            return false;
    return !LanguagePanel(p, x0, y0, scale);
}

// A landscape point inside the language panel, below the language cells, so that the taps
// change nothing on the screen the pictures are compared on.
constexpr int kTapX = 230;
constexpr int kTapY = 215;

TEST(EndToEnd, TheWindowFitsTheDesktopScalesCrisplyAndGoesFullScreen)
{
    XvfbServer xvfb;
    if (!xvfb.Start(kScreenW, kScreenH))
        GTEST_SKIP() << xvfb.Error();
    XScreen screen;
    if (!screen.Open(xvfb.Display()))
        GTEST_SKIP() << "libX11 is not available";
    const std::string& display = xvfb.Display();

    // At 1x first (the tests' usual window), for the picture and the raw point to compare with.
    Picture at1;
    {
        GameProcess game;
        ASSERT_TRUE(game.Start(display, {"LC_ALL=C", "GV_LOG=debug"}));
        const unsigned long window = screen.FindWindow("Goalvex 2010", 30000);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(game.WaitForLog("[CGame] game state 8\n", 60000)) << game.Log();
        ASSERT_TRUE(screen.WaitFor(window, [](const Picture& p) { return p.width == 480 && LanguagePanel(p, 0, 0, 1); },
                                   at1, 20000));
        gvtest::SavePng(at1, WindowShotPath("1x-language.png"));
        EXPECT_EQ(Click(display, window, kTapX, kTapY), 0);
        EXPECT_TRUE(game.WaitForLog(PressLine(kTapX, kTapY, kTapX, kTapY), 10000)) << game.Log();
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    }

    GameProcess game;
    ASSERT_TRUE(game.Start(display, {"LC_ALL=C", "GV_LOG=debug", "GV_SCALE=", "GV_QUICK_START=0"}));
    const unsigned long window = screen.FindWindow("Goalvex 2010", 30000);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 8\n", 60000)) << game.Log();

    // 3x: 1440 x 960, centred on the screen, every frame pixel a sharp 3 x 3 square, the same
    // picture as at 1x.
    Placed at = WaitForSize(screen, window, 1440, 960);
    EXPECT_EQ(at.w, 1440);
    EXPECT_EQ(at.h, 960);
    EXPECT_EQ(at.x, (kScreenW - 1440) / 2);
    EXPECT_EQ(at.y, (kScreenH - 960) / 2);
    Picture at3;
    ASSERT_TRUE(screen.WaitFor(
        window, [](const Picture& p) { return p.width == 1440 && LanguagePanel(p, 0, 0, 3); }, at3, 20000));
    gvtest::SavePng(at3, WindowShotPath("3x-language.png"));
    EXPECT_TRUE(Crisp(at3, 0, 0, 3));
    const Picture at3as1 = Picture1x(at3, 0, 0, 3);
    EXPECT_LT(Differences(at3as1, at1), 480 * 320 / 100);

    // A click on the same spot of the picture reaches the game as the same raw point, from any
    // of the nine window pixels of that frame pixel.
    const int tap3x = kTapX * 3 + 2, tap3y = kTapY * 3 + 1;
    EXPECT_EQ(Click(display, window, tap3x, tap3y), 0);
    EXPECT_TRUE(game.WaitForLog(PressLine(tap3x, tap3y, kTapX, kTapY), 10000)) << game.Log();

    // Resized to 1200 x 1000: 2x (960 x 640) centred, with black bars all round.
    EXPECT_EQ(Xdotool(display, "windowsize " + std::to_string(window) + " 1200 1000"), 0);
    EXPECT_TRUE(game.WaitForLog("window 1200 x 1000, picture 960 x 640 at 120,180", 10000)) << game.Log();
    Picture resized;
    const bool whole = screen.WaitFor(
        window,
        [](const Picture& p) {
            return p.width == 1200 && p.height == 1000 && LanguagePanel(p, 120, 180, 2)
                && LitOutside(p, 120, 180, 960, 640) == 0;
        },
        resized, 20000);
    gvtest::SavePng(resized, WindowShotPath("resized-1200x1000.png"));
    ASSERT_TRUE(whole);
    EXPECT_TRUE(Crisp(resized, 120, 180, 2));
    EXPECT_LT(Differences(Picture1x(resized, 120, 180, 2), at1), 480 * 320 / 100);

    // A click on a bar is no touch; one on the picture maps through the new scale and offset.
    EXPECT_EQ(Click(display, window, 60, 500), 0);
    EXPECT_TRUE(game.WaitForLog("finger down at window 60,500: on the bars, no touch", 10000)) << game.Log();
    EXPECT_EQ(Click(display, window, 600, 150), 0);
    EXPECT_TRUE(game.WaitForLog("finger down at window 600,150: on the bars, no touch", 10000)) << game.Log();
    const int tap2x = 120 + kTapX * 2 + 1, tap2y = 180 + kTapY * 2;
    EXPECT_EQ(Click(display, window, tap2x, tap2y), 0);
    EXPECT_TRUE(game.WaitForLog(PressLine(tap2x, tap2y, kTapX, kTapY), 10000)) << game.Log();
    EXPECT_EQ(game.Log().find("finger 0 down at window 60,500"), std::string::npos);
    EXPECT_EQ(game.Log().find("finger 0 down at window 600,150"), std::string::npos);

    // F11: the whole screen, at 3x with bars left, right, above and below.
    EXPECT_EQ(Xdotool(display, "windowfocus " + std::to_string(window) + " key F11"), 0);
    EXPECT_TRUE(game.WaitForLog("full screen on", 10000)) << game.Log();
    at = WaitForSize(screen, window, kScreenW, kScreenH);
    EXPECT_EQ(at.w, kScreenW);
    EXPECT_EQ(at.h, kScreenH);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    Picture full;
    const bool filled = screen.WaitFor(
        screen.Root(),
        [](const Picture& p) { return LanguagePanel(p, 240, 60, 3) && LitOutside(p, 240, 60, 1440, 960) == 0; }, full,
        20000);
    gvtest::SavePng(full, WindowShotPath("fullscreen-1920x1080.png"));
    ASSERT_TRUE(filled);
    EXPECT_TRUE(Crisp(full, 240, 60, 3));
    EXPECT_EQ(Click(display, window, 240 + kTapX * 3, 60 + kTapY * 3), 0);
    EXPECT_TRUE(game.WaitForLog(PressLine(240 + kTapX * 3, 60 + kTapY * 3, kTapX, kTapY), 10000)) << game.Log();

    // On to the splash (or the title after it), whose picture meets the bars on every side.
    EXPECT_EQ(Xdotool(display, "windowfocus " + std::to_string(window) + " key Return"), 0);
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 4\n", 60000)) << game.Log();
    const bool pageFull = screen.WaitFor(
        screen.Root(),
        [](const Picture& p) {
            return PageAfterLanguage(p, 240, 60, 3) && LitOutside(p, 240, 60, 1440, 960) == 0;
        },
        full, 20000);
    gvtest::SavePng(full, WindowShotPath("fullscreen-after-language.png"));
    EXPECT_TRUE(pageFull);

    // F11 again gives the window back, at its place and size, with the picture at 2x.
    EXPECT_EQ(Xdotool(display, "windowfocus " + std::to_string(window) + " key F11"), 0);
    EXPECT_TRUE(game.WaitForLog("full screen off", 10000)) << game.Log();
    at = WaitForSize(screen, window, 1200, 1000);
    EXPECT_EQ(at.w, 1200);
    EXPECT_EQ(at.h, 1000);
    EXPECT_EQ(at.x, (kScreenW - 1440) / 2);
    EXPECT_EQ(at.y, (kScreenH - 960) / 2);
    const bool pageWindow = screen.WaitFor(
        window,
        [](const Picture& p) {
            return p.width == 1200 && PageAfterLanguage(p, 120, 180, 2) && LitOutside(p, 120, 180, 960, 640) == 0;
        },
        resized, 20000);
    gvtest::SavePng(resized, WindowShotPath("window-after-language-1200x1000.png"));
    EXPECT_TRUE(pageWindow);
    EXPECT_TRUE(Crisp(resized, 120, 180, 2));

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

} // namespace
