#pragma once
// Reading an X server's windows back for end-to-end tests: finds the game window by its caption,
// tells its place and size, and takes pictures of it. libX11 is taken at run time, so a machine
// without it skips such tests instead of failing to build them.
//
//     XScreen screen;
//     if (!screen.Open(xvfb.Display())) GTEST_SKIP() << "libX11 is not available";
//     unsigned long window = screen.FindWindow("Goalvex 2010", 30000);
//     gvtest::Picture shot;
//     screen.Capture(window, shot);

#include "support/RenderShot.h"

#include <functional>
#include <string>

class XScreen {
public:
    XScreen() = default;
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool Open(const std::string& display);

    // The top-level window with this caption; 0 when none appears in time.
    unsigned long FindWindow(const std::string& caption, int timeoutMs);
    // The root window: the whole screen.
    unsigned long Root();
    // The window's place (relative to its parent) and size; false when the server refuses.
    bool Geometry(unsigned long window, int& x, int& y, int& width, int& height);
    // A picture of the whole window; false while it cannot be read (being mapped or resized).
    bool Capture(unsigned long window, gvtest::Picture& shot);
    // Takes pictures until one passes the test or the time is up; the last one is kept.
    bool WaitFor(unsigned long window, const std::function<bool(const gvtest::Picture&)>& seen,
                 gvtest::Picture& shot, int timeoutMs);

private:
    struct Lib;
    Lib* m_lib = nullptr;
};
