/*
 * Joins the frame loop to the platform and to the application object. InitGame creates the object
 * in g_pGameApp, CGameFrameTarget forwards the loop's calls to it, and Quit destroys it;
 * CPlatformFrameHost forwards to the platform, GL state and PDL layers. Apart from Exists and
 * Quit, the game adapter's methods use g_pGameApp unchecked, so they may be called only between
 * InitGame and Quit.
 */
#include "shell/Entry.h"

#include "engine/TouchScreen.h"
#include "platform/GLState.h"
#include "platform/PDL.h"
#include "platform/Platform.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <chrono>

namespace {

// Touch zones that keep the pointer pressed when another finger goes up: the direction pad and
// the two buttons.
constexpr int kZonePad = 3;
constexpr int kZoneA = 4;
constexpr int kZoneB = 5;

} // namespace

int InitGL()
{
    GLState_Init(g_screenWidth, g_screenHeight);
    return 1;
}

void ReSizeGLScene(int width, int height) { GLState_SetOrtho(width, height); }

int InitGame()
{
    m_nStartFrameTime = CPlatform::GetTicks();
    // The object is published before Initialize runs and stays in g_pGameApp if that fails, so
    // Exists is true even after a result of 0.
    g_pGameApp = new CGame();
    SetGlobal(new CGlobal(g_pGameApp));
    g_pGameApp->SetApplicationPath(GetApplicationPath());
    if (!g_pGameApp->Initialize())
        return 0;
    return g_pGameApp ? 1 : 0;
}

void UnRegisterControlWin32(CCustomControl*)
{
}

unsigned CPlatformFrameHost::GetTicks()
{
    return CPlatform::GetTicks();
}

uint64_t CPlatformFrameHost::GetMicros()
{
    // steady_clock does not jump when the system time is changed, but its origin is arbitrary, so
    // only differences between two readings mean anything.
    return uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void CPlatformFrameHost::Delay(unsigned ms)
{
    CPlatform::Delay(ms);
}

void CPlatformFrameHost::ReadAccelerometer(int& x, int& y, int& z)
{
    CPlatform::ReadAccelerometer(x, y, z);
}

bool CPlatformFrameHost::PollEvent(PlatformEvent& ev)
{
    return CPlatform::PollEvent(ev);
}

void CPlatformFrameHost::BeginFrame() { GLState_BeginFrame(); }

void CPlatformFrameHost::FinishFrame(bool present)
{
    GLState_Finish();
    if (present)
        CPlatform::SwapFrame();
}

void CPlatformFrameHost::NotifyMusicPlaying()
{
    PDL_NotifyMusicPlaying(true);
}

void CPlatformFrameHost::ScreenTimeoutEnable(bool enable)
{
    PDL_ScreenTimeoutEnable(enable);
}

bool CGameFrameTarget::Exists()
{
    return g_pGameApp != nullptr;
}

void CGameFrameTarget::Update()
{
    g_pGameApp->Update();
}

void CGameFrameTarget::Paint()
{
    g_pGameApp->Paint();
}

void CGameFrameTarget::Pause()
{
    g_pGameApp->Pause();
}

void CGameFrameTarget::Resume()
{
    g_pGameApp->Resume();
}

void CGameFrameTarget::UpdateLastFrameTime()
{
    g_pGameApp->UpdateLastFrameTime();
}

void CGameFrameTarget::SetAcceleration(int x, int y, int z)
{
    if (CTouchScreen* ts = g_pGameApp->GetTouchScreen())
        ts->SetAcceleration(x, y, z);
}

// A finger goes to the touch screen; the pointer the screens read then follows it in landscape
// points (the frame loop set it to the raw point just before).
void CGameFrameTarget::TouchBegan(int x, int y, int id)
{
    if (CTouchScreen* ts = g_pGameApp->GetTouchScreen()) {
        ts->TouchBegan(TouchPoint{short(x), short(y)}, id);
        g_bMousePressed = true;
        // Overwrites the raw portrait point that HandleEvent stored, so screens read landscape
        // coordinates. Without a touch screen the raw point stays.
        g_mouseX = short(x);
        g_mouseY = short(y);
    }
}

void CGameFrameTarget::TouchMoved(int x, int y, int id)
{
    if (CTouchScreen* ts = g_pGameApp->GetTouchScreen()) {
        ts->TouchMoved(TouchPoint{short(x), short(y)}, id);
        g_mouseX = short(x);
        g_mouseY = short(y);
    }
}

void CGameFrameTarget::TouchEnded(int x, int y, int id)
{
    if (CTouchScreen* ts = g_pGameApp->GetTouchScreen()) {
        ts->TouchEnded(TouchPoint{short(x), short(y)}, id);
        // The position is left at the last point. This flag is only provisional: the loop next
        // asks IsControlZoneHeld and presses the pointer again if another finger holds a control,
        // so the touch screen must have processed the lifted finger first.
        g_bMousePressed = false;
    }
}

bool CGameFrameTarget::IsControlZoneHeld()
{
    CTouchScreen* ts = g_pGameApp->GetTouchScreen();
    return ts && (ts->IsZonePressed(kZonePad) || ts->IsZonePressed(kZoneA) || ts->IsZonePressed(kZoneB));
}

void CGameFrameTarget::KeyEvent(int key, bool down)
{
    g_pGameApp->KeyEvent(key, down);
}

void CGameFrameTarget::TextEvent(const char* text)
{
    g_pGameApp->TextEvent(text);
}

void CGameFrameTarget::Quit()
{
    // Deleting the application object stops the sound and writes the save files.
    delete g_pGameApp;
    // Makes Exists answer false, which is what keeps the loop from forwarding later events to the
    // deleted object.
    g_pGameApp = nullptr;
}
