#pragma once
// The entry unit's start-up steps and the two adapters through which the frame loop reaches
// the platform and the application object. main (Main.cpp) runs them in order; tests and
// benchmarks reuse them with a host of their own.

#include "platform/AppPath.h"
#include "shell/FrameLoop.h"

class CCustomControl;

// The application path (setApplicationPath, GetApplicationPath) is the platform layer's.

// OpenGL ES state of the whole run; 1 (it cannot fail).
int InitGL();
void ReSizeGLScene(int width, int height);
// Creates CGame and CGlobal and initialises the game; 1 on success, 0 otherwise.
int InitGame();
// The on-screen keyboard control calls this when it is destroyed; nothing to do here.
void UnRegisterControlWin32(CCustomControl*);

// The frame loop's platform: the window of CPlatform.
class CPlatformFrameHost : public IFrameHost {
public:
    unsigned GetTicks() override;
    uint64_t GetMicros() override;
    void Delay(unsigned ms) override;
    void ReadAccelerometer(int& x, int& y, int& z) override;
    bool PollEvent(PlatformEvent& ev) override;
    void BeginFrame() override;
    void FinishFrame(bool present) override;
    void NotifyMusicPlaying() override;
    void ScreenTimeoutEnable(bool enable) override;
};

// The frame loop's game: g_pGameApp and its touch screen and keypad.
class CGameFrameTarget : public IFrameGame {
public:
    bool Exists() override;
    void Update() override;
    void Paint() override;
    void Pause() override;
    void Resume() override;
    void UpdateLastFrameTime() override;
    void SetAcceleration(int x, int y, int z) override;
    void TouchBegan(int x, int y, int id) override;
    void TouchMoved(int x, int y, int id) override;
    void TouchEnded(int x, int y, int id) override;
    bool IsControlZoneHeld() override;
    void KeyEvent(int key, bool down) override;
    void TextEvent(const char* text) override;
    void Quit() override;
};
