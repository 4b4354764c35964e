#pragma once
// The desktop stand-in for the phone: a landscape SDL2 window with an OpenGL ES 1.1 context made
// through EGL, the event queue, joystick 0 as the accelerometer, ticks and delays. The game draws
// a portrait 320 x 480 frame, rotated, as on the phone; that frame is an offscreen framebuffer
// which stays bound while the game draws, and SwapFrame shows it upright in the window at the
// largest whole multiple of 480 x 320 that fits (see FitFrame). The window opens at the largest
// multiple that fits the desktop, up to 4x (GV_SCALE=1..4 picks one), can be resized, and F11
// toggles full screen; pointer positions are mapped back through the picture's scale and offset,
// and a press on the bars around it is no touch. One instance per process, owned by the entry
// unit; every operation is static.

#include "platform/PlatformEvent.h"

class CPlatform {
public:
    // Starts SDL's video and joystick subsystems; false on failure (GetError says why).
    static bool Init();
    // Closes the window and shuts SDL down; safe to call more than once.
    static void Quit();
    // Called when the X server goes away under the game (null: nothing): it writes what must be
    // kept, then the program ends with kDisplayLostExitCode, the window left alone.
    static constexpr int kDisplayLostExitCode = 3;
    static void SetDisplayLostHandler(void (*handler)());
    // The end when the display has gone, from whichever thread noticed it (Xlib's error handler
    // on the main thread, or the display watch): the first caller runs the handler and ends the
    // program with kDisplayLostExitCode; another thread that comes meanwhile waits for it, and a
    // second call on the first caller's own thread ends the program there.
    [[noreturn]] static void EndWithoutDisplay();
    static const char* GetError();

    // Opens the window and its context and makes the portrait frame the drawing target.
    static bool OpenWindow(const char* caption);
    // Opens joystick 0 as the accelerometer when one is present.
    static void OpenAccelerometer();
    // Axes 0, 1 and 2 of the accelerometer in SDL's units (-32768..32767); 0 without one.
    static void ReadAccelerometer(int& x, int& y, int& z);

    // Next translated event; false when the queue is empty. Events the game has no use for
    // are skipped.
    static bool PollEvent(PlatformEvent& ev);
    // Waits for the next translated event; false when waiting failed.
    static bool WaitEvent(PlatformEvent& ev);
    // Drops every queued event, except that a quit stays pending for the next poll.
    static void DrainEvents();
    // Makes a quit pending again (for a caller that took one off the queue early).
    static void PostQuit();

    // Shows the portrait frame upright in the window and swaps buffers.
    static void SwapFrame();

    // The screen saver (the phone's screen time-out).
    static void EnableScreenSaver(bool enable);

    // Milliseconds since start, and a sleep.
    static unsigned GetTicks();
    static void Delay(unsigned ms);

    // The directory of the running executable, ending in "/", or "./" when unknown.
    static const char* GetExecutableDir();
};
