/*
 * Runs the program pass by pass: read the accelerometer, draw a frame or idle while paused, then
 * drain the platform's events. Events are handled after drawing, so input is seen by the next
 * frame's update, and a focus change picks the branch the next pass takes. The pointer, pause and
 * timing state lives in globals shared with the rest of the program, which the constructor resets;
 * Start must follow it before the first pass.
 */
#include "shell/FrameLoop.h"

#include "platform/Log.h"

#include <cstring>

CGame* g_pGameApp;
int g_screenWidth = 480;
int g_screenHeight = 320;
double a_x, a_y, a_z;
bool isPause;
unsigned m_nStartFrameTime;
int m_framesCounter;
unsigned m_framesCounterStartTime;
int g_mouseX, g_mouseY;
bool g_bMousePressed;
unsigned g_nMouseDowns;
int g_iCurMouseID;
unsigned char n_touch_register[256];

CFrameLoop::CFrameLoop(IFrameHost* host, IFrameGame* game)
    : m_host(host)
    , m_game(game)
{
    a_x = a_y = a_z = 0;
    isPause = false;
    m_nStartFrameTime = 0;
    m_framesCounter = 0;
    m_framesCounterStartTime = 0;
    g_mouseX = g_mouseY = 0;
    g_bMousePressed = false;
    g_iCurMouseID = 0;
    std::memset(n_touch_register, 0, sizeof n_touch_register);
}

int CFrameLoop::GetTouchBandId(int rawY)
{
    // Raw y becomes landscape x, so these are vertical strips of the 480-point width: 0 to 239 is
    // band 1, 240 to 379 band 2, and 380 upwards band 3.
    if (rawY <= 239)
        return 1;
    if (rawY < 380)
        return 2;
    return 3;
}

void CFrameLoop::Start()
{
    m_framesCounter = 0;
    m_framesCounterStartTime = m_host->GetTicks();
}

void CFrameLoop::Run()
{
    while (RunPass()) {
    }
}

bool CFrameLoop::RunPass()
{
    int x, y, z;
    m_host->ReadAccelerometer(x, y, z);
    // Scales to g: a raw 16384 becomes 0.5, which UpdateAccelerometer hands to the game as 50.
    a_x = x / 32768.0;
    a_y = -y / 32768.0;
    a_z = z / 32768.0;

    if (isPause) {
        unsigned now = m_host->GetTicks();
        // Re-send the pause about every 200 ms while focus stays lost.
        if (now - m_nStartFrameTime > kPauseRepeatMs - 1) {
            // Restarts the interval. Losing focus does not stamp this value, so the first repeat
            // is counted from the start of the last drawn frame.
            m_nStartFrameTime = now;
            m_game->Pause();
        }
        // Keeps the paused loop from spinning at full processor load.
        m_host->Delay(1);
        m_rate.Break();
    } else {
        DrawFrame();
    }
    return frame_done();
}

void CFrameLoop::DrawFrame()
{
    // FrameDelay measures the minimum frame time from this stamp, so it has to be taken before any
    // of the frame's work.
    m_nStartFrameTime = m_host->GetTicks();
    const uint64_t start = m_host->GetMicros();
    m_rate.FrameStarted(start);
    m_host->BeginFrame();
    UpdateAccelerometer();
    m_game->Update();
    const uint64_t updated = m_host->GetMicros();
    m_game->Paint();
    const uint64_t painted = m_host->GetMicros();
    // The frame is shown before the wait, not after it: a driver that only draws at the flush
    // or the swap (a software one, most desktop ones) then draws inside the frame's 34 ms, as
    // the phone's did while it waited, instead of adding its drawing to every frame.
    m_host->FinishFrame(true);
    // Tells frame_done not to finish the same frame a second time.
    m_frameShown = true;
    const uint64_t shown = m_host->GetMicros();
    m_rate.FrameWork(updated - start, painted - updated, shown - painted);
    FrameDelay();
    m_game->UpdateLastFrameTime();

    CFrameRate::Summary summary;
    if (m_rate.TakeSummary(&summary))
        GV_LOG_DEBUG("[CFrameLoop] %s", CFrameRate::Describe(summary).c_str());
}

void CFrameLoop::UpdateAccelerometer()
{
    m_game->SetAcceleration(int(a_x * 100), int(a_y * 100), int(a_z * 100));
}

void CFrameLoop::FrameDelay()
{
    ++m_framesCounter;
    // Every frame sleeps at least once, even one whose work took longer than the minimum.
    unsigned now;
    do {
        // The time is read before the sleep, so the reading that ends the loop is still followed
        // by one more delay. The unsigned difference stays right when the tick counter wraps: from
        // 4294967290 to 20 is 26 ms.
        now = m_host->GetTicks();
        m_host->Delay(1);
    } while (now - m_nStartFrameTime < kMinFrameMs);
    if (m_host->GetTicks() - m_framesCounterStartTime > 1000) {
        m_framesCounter = 0;
        m_framesCounterStartTime = m_host->GetTicks();
    }
}

bool CFrameLoop::frame_done()
{
    if (!m_frameShown)
        m_host->FinishFrame(false);
    m_frameShown = false;
    bool quit = false;
    PlatformEvent ev;
    // Testing quit first means no further event is polled once the application object has been
    // deleted.
    while (!quit && m_host->PollEvent(ev))
        HandleEvent(ev, quit);
    return !quit;
}

void CFrameLoop::HandleEvent(const PlatformEvent& ev, bool& quit)
{
    int id;
    switch (ev.type) {
    case PlatformEvent::FocusGained:
        if (!m_game->Exists())
            break;
        m_host->NotifyMusicPlaying();
        isPause = false;
        m_game->Resume();
        break;
    case PlatformEvent::FocusLost:
        if (!m_game->Exists())
            break;
        isPause = true;
        m_game->Pause();
        break;
    case PlatformEvent::FingerDown:
        g_mouseX = ev.rawX;
        g_mouseY = ev.rawY;
        g_bMousePressed = true;
        ++g_nMouseDowns;
        id = GetTouchBandId(ev.rawY);
        n_touch_register[ev.finger & 0xFF] = static_cast<unsigned char>(id);
        g_iCurMouseID = id;
        if (m_game->Exists())
            m_game->TouchBegan(ev.rawY, g_screenHeight - ev.rawX, id);
        break;
    case PlatformEvent::FingerMotion:
        g_mouseX = ev.rawX;
        g_mouseY = ev.rawY;
        if (g_bMousePressed) {
            // Motion carries the band of the current position, not the one of the finger-down.
            id = GetTouchBandId(ev.rawY);
            g_iCurMouseID = id;
            if (m_game->Exists())
                m_game->TouchMoved(ev.rawY, g_screenHeight - ev.rawX, id);
        }
        break;
    case PlatformEvent::FingerUp:
        g_bMousePressed = false;
        // The release carries the id recorded at finger-down, even if the finger has since slid
        // into another band. The mask keeps the index inside the 256 entries.
        id = n_touch_register[ev.finger & 0xFF];
        g_iCurMouseID = id;
        if (m_game->Exists()) {
            m_game->TouchEnded(ev.rawY, g_screenHeight - ev.rawX, id);
            // Has to come after TouchEnded, which clears the flag. Setting it again lets motion of
            // the finger still on a control pass the g_bMousePressed test above.
            if (m_game->IsControlZoneHeld())
                g_bMousePressed = true;
        }
        break;
    case PlatformEvent::KeyDown:
    case PlatformEvent::KeyUp:
        if (m_game->Exists())
            m_game->KeyEvent(ev.key, ev.type == PlatformEvent::KeyDown);
        break;
    case PlatformEvent::Text:
        if (m_game->Exists())
            m_game->TextEvent(ev.text);
        break;
    case PlatformEvent::Quit:
        m_host->ScreenTimeoutEnable(true);
        m_game->Quit();
        quit = true;
        break;
    default:
        break;
    }
}
