#pragma once
// The single frame loop of the program: paces frames to at least 34 ms, follows the
// application's focus (pause and resume), turns finger events into touches of the landscape
// play surface with the id of the screen band where each finger went down, feeds the
// accelerometer and ends the run on quit. It talks to the platform and to the application
// object through two small interfaces, so its rules run the same in tests as in the game.
// The entry unit owns the one loop of the run.

#include "platform/PlatformEvent.h"
#include "shell/FrameRate.h"

#include <cstdint>

class CGame;

// Process-wide values of the entry unit (zero at start unless given).
extern CGame* g_pGameApp;         // the application object; null before start-up and after quit
extern int g_screenWidth;         // 480
extern int g_screenHeight;        // 320
extern double a_x, a_y, a_z;      // last accelerometer reading in g (y negated)
extern bool isPause;              // the application has lost focus
extern unsigned m_nStartFrameTime; // tick at the start of the frame, or of the last repeated pause
extern int m_framesCounter;       // frames in the current one-second window
extern unsigned m_framesCounterStartTime;
extern int g_mouseX, g_mouseY;    // raw portrait point of the latest finger-down or motion
extern bool g_bMousePressed;      // a finger is down
extern unsigned g_nMouseDowns;    // finger-downs so far (never reset): a tap that begins and ends
                                  // between two updates still counts for the screens' pointer
extern int g_iCurMouseID;         // touch id of the event being delivered
// Touch id recorded at finger-down for each finger index; the index is a byte, so every value
// 0..255 has its entry.
extern unsigned char n_touch_register[256];

// What the loop needs of the platform.
class IFrameHost {
public:
    virtual ~IFrameHost() {}
    virtual unsigned GetTicks() = 0;
    // A steady clock in microseconds, for the frame-rate readout only; the ticks by default.
    virtual uint64_t GetMicros() { return uint64_t(GetTicks()) * 1000; }
    virtual void Delay(unsigned ms) = 0;
    // Raw axes 0, 1, 2 of the accelerometer (-32768..32767), 0 without one.
    virtual void ReadAccelerometer(int& x, int& y, int& z) = 0;
    virtual bool PollEvent(PlatformEvent& ev) = 0;
    // Start of a drawn frame: identity matrix, colour buffer cleared, alpha writes off.
    virtual void BeginFrame() = 0;
    // Flush, finish, and show the frame when asked: a drawn frame is shown before the loop waits
    // out the rest of its 34 ms, a paused pass only finishes.
    virtual void FinishFrame(bool present) = 0;
    virtual void NotifyMusicPlaying() = 0;
    virtual void ScreenTimeoutEnable(bool enable) = 0;
};

// What the loop needs of the application object and its touch screen.
class IFrameGame {
public:
    virtual ~IFrameGame() {}
    virtual bool Exists() = 0;
    virtual void Update() = 0;
    virtual void Paint() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void UpdateLastFrameTime() = 0;
    // Accelerometer in hundredths of g.
    virtual void SetAcceleration(int x, int y, int z) = 0;
    // Landscape points (x right 0..480, y down 0..320).
    virtual void TouchBegan(int x, int y, int id) = 0;
    virtual void TouchMoved(int x, int y, int id) = 0;
    virtual void TouchEnded(int x, int y, int id) = 0;
    // A finger is still down on the direction pad or one of the two buttons.
    virtual bool IsControlZoneHeld() = 0;
    virtual void KeyEvent(int key, bool down) = 0;
    // Text the keyboard typed (UTF-8), with the letters its layout makes.
    virtual void TextEvent(const char* text) = 0;
    // Ends the run: the application object is deleted (its save files written).
    virtual void Quit() = 0;
};

class CFrameLoop {
public:
    static constexpr unsigned kMinFrameMs = 34;
    static constexpr unsigned kPauseRepeatMs = 200;

    // Resets the process-wide values above (but not g_pGameApp).
    CFrameLoop(IFrameHost* host, IFrameGame* game);

    // Starts the one-second frame counter; call once before the first pass.
    void Start();
    // One pass of the loop; false once the quit event was handled.
    bool RunPass();
    // Runs passes until quit.
    void Run();

    void UpdateAccelerometer();
    void FrameDelay();
    // Finishes the frame (unless it was already shown) and drains the events; false after a quit.
    bool frame_done();

    // Id of the screen band where a finger at this raw y is: 1 left half, 2 middle, 3 right edge.
    static int GetTouchBandId(int rawY);

private:
    void HandleEvent(const PlatformEvent& ev, bool& quit);
    void DrawFrame();

    IFrameHost* m_host;
    IFrameGame* m_game;
    bool m_frameShown = false; // this pass's frame is already on the screen
    CFrameRate m_rate;
};
