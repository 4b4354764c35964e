#pragma once
// Pictures of the running game's window on a private X server, for end-to-end tests: the window is
// found by its caption and read back as a 480 x 320 RGB picture (libX11 is taken at run time, so
// only the tests that look at the screen need it).
//
//     gvtest::WindowShot shot;
//     if (!shot.Open(xvfb.Display())) GTEST_SKIP() << "libX11 is not available";
//     ASSERT_TRUE(shot.FindWindow(30000));
//     gvtest::Picture p;
//     ASSERT_TRUE(shot.Capture(p));

#include "support/RenderShot.h"

#include <memory>
#include <string>

namespace gvtest {

class WindowShot {
public:
    WindowShot();
    ~WindowShot();
    WindowShot(const WindowShot&) = delete;
    WindowShot& operator=(const WindowShot&) = delete;

    // Opens the display; false when libX11 is missing or the server does not answer.
    bool Open(const std::string& display);
    // Waits for the top-level window captioned "Goalvex 2010".
    bool FindWindow(int timeoutMs);
    // The window as the player sees it; false while it cannot be read (being mapped, say).
    bool Capture(Picture& picture);
    // Captures until two pictures a moment apart are the same (the screen has settled) or the
    // time is up; the last one taken.
    bool CaptureSettled(Picture& picture, int timeoutMs);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace gvtest
