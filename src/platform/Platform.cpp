#include "platform/Platform.h"

#include "platform/Log.h"
#include "platform/PortraitFrame.h"

#include <SDL2/SDL.h>
#include <GLES/gl.h>
#include <X11/Xlib.h>

#include <SDL2/SDL_syswm.h>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <poll.h>
#include <thread>
#include <unistd.h>

static_assert(GvKey::Return == SDLK_RETURN && GvKey::Escape == SDLK_ESCAPE && GvKey::Backspace == SDLK_BACKSPACE
                  && GvKey::Space == SDLK_SPACE && GvKey::Right == SDLK_RIGHT && GvKey::Left == SDLK_LEFT
                  && GvKey::Down == SDLK_DOWN && GvKey::Up == SDLK_UP && GvKey::KeypadEnter == SDLK_KP_ENTER
                  && GvKey::LeftShift == SDLK_LSHIFT && GvKey::RightShift == SDLK_RSHIFT,
              "key codes are SDL keycodes");

namespace {

struct PlatformState {
    bool sdlUp = false;
    SDL_Window* window = nullptr;
    // The game draws with its own context into the portrait frame; a second context that
    // shares the frame's texture presents it, so presenting never disturbs the game's state.
    SDL_GLContext gameContext = nullptr;
    SDL_GLContext presentContext = nullptr;
    bool presentReady = false;
    CPortraitFrame frame{};
    SDL_Joystick* joystick = nullptr;
    CFingerIndexMap fingers{};
    // Where the picture lies in the window, in window coordinates (those of pointer events).
    FrameFit fit{};
    // The mouse button went down on the picture: its motion and release are the finger's.
    bool mouseOnPicture = false;
    // Full screen (F11), and the window's place and size to go back to.
    bool fullScreen = false;
    SDL_Rect windowed{};
    CFocusTracker focus;
    bool quitPending = false;
    // The X connection's descriptor (-1: not on X).
    int xDisplayFd = -1;
    std::string error;
    std::string exeDir;
};

PlatformState& State()
{
    static PlatformState s;
    return s;
}

// What the owner does when the display is gone (writes the saves); set before the window opens.
void (*s_displayLost)() = nullptr;
std::atomic<bool> s_ending{false};
// The main thread is inside the driver's swap: a swap on a dead connection may never return.
std::atomic<bool> s_inSwap{false};
// The thread that writes the saves once the display is gone (the main thread, or the watch
// while the main thread is stuck in a swap).
std::atomic<std::thread::id> s_endingThread{};
// The watch stops when the platform closes the connection itself.
std::atomic<bool> s_watching{false};

// Xlib calls this when the connection to the X server breaks, and ends the program itself if it
// returns.
int DisplayLost(Display*)
{
    CPlatform::EndWithoutDisplay();
}

bool HungUp(int fd, int waitMs)
{
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, waitMs) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Watches the X connection from a thread of its own: the driver's swap on a dead connection can
// spin for ever where nothing of Xlib is reached, so a swap still running after the server went
// away ends the game from here; the main thread is then in the driver, away from the game's state.
// Should the main thread not come back to its frame at all, the game ends without its saves.
void WatchDisplay(int fd)
{
    while (!HungUp(fd, 500)) {
        if (!s_watching.load())
            return;
    }
    if (!s_watching.load())
        return;
    for (int waited = 0; waited < 4000; waited += 100) {
        if (s_inSwap.load() && waited >= 200)
            CPlatform::EndWithoutDisplay();
        ::usleep(100 * 1000);
    }
    GV_LOG_ERROR("[CPlatform] the connection to the X server is lost and the game is not answering: it ends");
    ::_exit(CPlatform::kDisplayLostExitCode);
}

bool Fail(const std::string& message)
{
    State().error = message;
    return false;
}

// Follows the window's size; pointer events map through the picture's place in it.
void UpdateFit()
{
    PlatformState& s = State();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    const FrameFit fit = FitFrame(w, h);
    if (fit.scale != s.fit.scale || fit.x != s.fit.x || fit.y != s.fit.y || fit.width != s.fit.width
        || fit.height != s.fit.height)
        GV_LOG_INFO("[CPlatform] window %d x %d, picture %d x %d at %d,%d", w, h, fit.width, fit.height, fit.x,
                    fit.y);
    s.fit = fit;
}

// Full screen is the window without its frame covering the whole display it is on. Window
// managers treat such a window as full screen, and it needs none: asking one for full screen
// does nothing on a bare X server, while SDL would then report the display's size for a window
// that kept its own, and pictures and pointers would go astray.
void ToggleFullScreen()
{
    PlatformState& s = State();
    if (s.fullScreen) {
        SDL_SetWindowBordered(s.window, SDL_TRUE);
        SDL_SetWindowSize(s.window, s.windowed.w, s.windowed.h);
        SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
        s.fullScreen = false;
        GV_LOG_INFO("[CPlatform] full screen off");
    } else {
        const int display = SDL_GetWindowDisplayIndex(s.window);
        SDL_Rect bounds;
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
            GV_LOG_WARN("[CPlatform] no full screen: %s", SDL_GetError());
            return;
        }
        SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
        SDL_GetWindowSize(s.window, &s.windowed.w, &s.windowed.h);
        SDL_SetWindowBordered(s.window, SDL_FALSE);
        SDL_SetWindowPosition(s.window, bounds.x, bounds.y);
        SDL_SetWindowSize(s.window, bounds.w, bounds.h);
        s.fullScreen = true;
        GV_LOG_INFO("[CPlatform] full screen on");
    }
    SDL_RaiseWindow(s.window);
    UpdateFit();
}

// Where each press and release went (motion is left out: it would flood the log).
void LogFinger(const PlatformEvent& ev, bool onPicture, int x, int y)
{
    const char* what = ev.type == PlatformEvent::FingerDown ? "down" : "up";
    if (onPicture)
        GV_LOG_DEBUG("[CPlatform] finger %d %s at window %d,%d: raw %d,%d", ev.finger, what, x, y, ev.rawX, ev.rawY);
    else
        GV_LOG_DEBUG("[CPlatform] finger %s at window %d,%d: on the bars, no touch", what, x, y);
}

// The finger's window point for a touch, whose position SDL gives as a fraction of the window.
void TouchPoint(const SDL_TouchFingerEvent& t, int& x, int& y)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(State().window, &w, &h);
    x = int(t.x * w);
    y = int(t.y * h);
}

bool Translate(const SDL_Event& e, PlatformEvent& ev)
{
    PlatformState& s = State();
    ev = PlatformEvent();
    switch (e.type) {
    case SDL_QUIT:
        ev.type = PlatformEvent::Quit;
        return true;
    case SDL_WINDOWEVENT: {
        int change = 0;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateFit(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: change = s.focus.OnInputFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: change = s.focus.OnInputFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: change = s.focus.OnMinimised(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: change = s.focus.OnMinimised(false); break;
        default: break;
        }
        if (change == 0)
            return false;
        ev.type = change > 0 ? PlatformEvent::FocusGained : PlatformEvent::FocusLost;
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches reach us as finger events; SDL's mouse copies of them are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return false;
        ev.finger = 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            // A press on the bars is no touch, and neither are its motion and release.
            s.mouseOnPicture = WindowToRaw(s.fit, e.button.x, e.button.y, ev.rawX, ev.rawY);
            ev.type = PlatformEvent::FingerDown;
            LogFinger(ev, s.mouseOnPicture, e.button.x, e.button.y);
            return s.mouseOnPicture;
        }
        if (!s.mouseOnPicture)
            return false;
        s.mouseOnPicture = false;
        ev.type = PlatformEvent::FingerUp;
        WindowToRawClamped(s.fit, e.button.x, e.button.y, ev.rawX, ev.rawY);
        LogFinger(ev, true, e.button.x, e.button.y);
        return true;
    case SDL_MOUSEMOTION:
        // A mouse moving with no button held is not a finger.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK) || !s.mouseOnPicture)
            return false;
        ev.type = PlatformEvent::FingerMotion;
        ev.finger = 0;
        WindowToRawClamped(s.fit, e.motion.x, e.motion.y, ev.rawX, ev.rawY);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int index;
        int x;
        int y;
        TouchPoint(e.tfinger, x, y);
        if (e.type == SDL_FINGERDOWN) {
            ev.type = PlatformEvent::FingerDown;
            // A finger put down on the bars gets no index, so its motion and lifting are dropped.
            if (!WindowToRaw(s.fit, x, y, ev.rawX, ev.rawY)) {
                LogFinger(ev, false, x, y);
                return false;
            }
            index = s.fingers.Acquire(e.tfinger.fingerId);
        } else if (e.type == SDL_FINGERMOTION) {
            index = s.fingers.Find(e.tfinger.fingerId);
            ev.type = PlatformEvent::FingerMotion;
        } else {
            index = s.fingers.Release(e.tfinger.fingerId);
            ev.type = PlatformEvent::FingerUp;
        }
        if (index < 0)
            return false;
        ev.finger = index;
        WindowToRawClamped(s.fit, x, y, ev.rawX, ev.rawY);
        if (ev.type != PlatformEvent::FingerMotion)
            LogFinger(ev, true, x, y);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat)
            return false;
        // F11 belongs to the window, not to the game.
        if (e.key.keysym.sym == SDLK_F11) {
            if (e.type == SDL_KEYDOWN)
                ToggleFullScreen();
            return false;
        }
        ev.type = e.type == SDL_KEYDOWN ? PlatformEvent::KeyDown : PlatformEvent::KeyUp;
        ev.key = e.key.keysym.sym;
        return true;
    case SDL_TEXTINPUT:
        ev.type = PlatformEvent::Text;
        std::memcpy(ev.text, e.text.text, sizeof(ev.text) - 1);
        ev.text[sizeof(ev.text) - 1] = 0;
        return true;
    default:
        return false;
    }
}

// The window's scale at start: GV_SCALE when it names one, else the largest that fits the usable
// area of the desktop the window opens on.
int StartScale()
{
    const char* forced = std::getenv("GV_SCALE");
    const int scale = ParseForcedScale(forced);
    if (scale > 0)
        return scale;
    if (scale < 0)
        GV_LOG_WARN("[CPlatform] GV_SCALE=%s is not a scale from 1 to %d; the desktop decides", forced,
                    kMaxStartScale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        GV_LOG_WARN("[CPlatform] desktop size unknown (%s); window at 1x", SDL_GetError());
        return 1;
    }
    return ChooseStartScale(usable.w, usable.h);
}

} // namespace

bool CPlatform::Init()
{
    PlatformState& s = State();
    if (s.sdlUp)
        return true;
    // OpenGL ES through EGL on X11 too (Mesa; llvmpipe where there is no GPU).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0)
        return Fail(SDL_GetError());
    s.sdlUp = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !std::strcmp(driver, "x11"))
        XSetIOErrorHandler(DisplayLost);
    return true;
}

void CPlatform::SetDisplayLostHandler(void (*handler)())
{
    s_displayLost = handler;
}

// The display is gone: the saves are written and the program ends at once with its own code,
// never touching the display again (the exit handlers would, and spin there). Whoever comes
// second waits for the first to end the program, so the saves are never cut short by the other
// thread; a second call on the thread writing the saves (they met the dead display again) ends
// it there. Should writing the saves hang, the alarm does.
void CPlatform::EndWithoutDisplay()
{
    if (s_ending.exchange(true)) {
        if (std::this_thread::get_id() == s_endingThread.load())
            ::_exit(CPlatform::kDisplayLostExitCode);
        for (;;)
            ::pause();
    }
    s_endingThread = std::this_thread::get_id();
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(4);
    GV_LOG_ERROR("[CPlatform] the connection to the X server is lost: the game ends");
    if (s_displayLost)
        s_displayLost();
    ::_exit(CPlatform::kDisplayLostExitCode);
}

void CPlatform::Quit()
{
    PlatformState& s = State();
    if (!s.sdlUp)
        return;
    s_watching = false;
    s.xDisplayFd = -1;
    if (s.gameContext) {
        SDL_GL_MakeCurrent(s.window, s.gameContext);
        s.frame.Destroy();
        SDL_GL_MakeCurrent(s.window, nullptr);
        SDL_GL_DeleteContext(s.gameContext);
    }
    if (s.presentContext)
        SDL_GL_DeleteContext(s.presentContext);
    if (s.window)
        SDL_DestroyWindow(s.window);
    if (s.joystick)
        SDL_JoystickClose(s.joystick);
    s.gameContext = nullptr;
    s.presentContext = nullptr;
    s.window = nullptr;
    s.joystick = nullptr;
    s.presentReady = false;
    s.mouseOnPicture = false;
    s.fullScreen = false;
    SDL_Quit();
    s.sdlUp = false;
}

const char* CPlatform::GetError()
{
    return State().error.c_str();
}

bool CPlatform::OpenWindow(const char* caption)
{
    PlatformState& s = State();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int scale = StartScale();
    s.window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLandscapeWidth * scale,
                                kLandscapeHeight * scale, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!s.window)
        return Fail(SDL_GetError());
    UpdateFit();
    // Typed text comes as the keyboard's layout makes it (accents, shifted symbols).
    SDL_StartTextInput();
    s.presentContext = SDL_GL_CreateContext(s.window);
    if (!s.presentContext)
        return Fail(SDL_GetError());
    SDL_GL_SetSwapInterval(0); // frames are paced by the game's own sleeps
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    s.gameContext = SDL_GL_CreateContext(s.window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!s.gameContext)
        return Fail(SDL_GetError());
    if (SDL_GL_MakeCurrent(s.window, s.gameContext) != 0)
        return Fail(SDL_GetError());
    if (!s.frame.Create())
        return Fail(s.frame.GetError());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(s.window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        s.xDisplayFd = ConnectionNumber(info.info.x11.display);
        s_watching = true;
        std::thread(WatchDisplay, s.xDisplayFd).detach();
    }
    return true;
}

void CPlatform::OpenAccelerometer()
{
    PlatformState& s = State();
    if (!s.joystick && SDL_NumJoysticks() > 0)
        s.joystick = SDL_JoystickOpen(0);
}

void CPlatform::ReadAccelerometer(int& x, int& y, int& z)
{
    x = y = z = 0;
    SDL_Joystick* j = State().joystick;
    if (!j)
        return;
    int axes = SDL_JoystickNumAxes(j);
    if (axes > 0)
        x = SDL_JoystickGetAxis(j, 0);
    if (axes > 1)
        y = SDL_JoystickGetAxis(j, 1);
    if (axes > 2)
        z = SDL_JoystickGetAxis(j, 2);
}

bool CPlatform::PollEvent(PlatformEvent& ev)
{
    PlatformState& s = State();
    if (s.quitPending) {
        s.quitPending = false;
        ev = PlatformEvent();
        ev.type = PlatformEvent::Quit;
        return true;
    }
    if (!s.sdlUp)
        return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(e, ev))
            return true;
    }
    return false;
}

bool CPlatform::WaitEvent(PlatformEvent& ev)
{
    if (PollEvent(ev))
        return true;
    if (!State().sdlUp)
        return false;
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (Translate(e, ev))
            return true;
    }
    return false;
}

void CPlatform::DrainEvents()
{
    PlatformEvent ev;
    bool quit = false;
    while (PollEvent(ev)) {
        if (ev.type == PlatformEvent::Quit)
            quit = true;
    }
    if (quit)
        PostQuit();
}

void CPlatform::PostQuit()
{
    State().quitPending = true;
}

void CPlatform::SwapFrame()
{
    PlatformState& s = State();
    if (!s.window || !s.gameContext)
        return;
    glFlush();
    SDL_GL_MakeCurrent(s.window, s.presentContext);
    if (!s.presentReady) {
        CPortraitFrame::SetUpPresentation();
        s.presentReady = true;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    CPortraitFrame::DrawUpright(s.frame.GetTexture(), w, h);
    // Never into the driver's swap on a connection known to be dead.
    if (s.xDisplayFd >= 0 && HungUp(s.xDisplayFd, 0))
        CPlatform::EndWithoutDisplay();
    s_inSwap = true;
    SDL_GL_SwapWindow(s.window);
    s_inSwap = false;
    SDL_GL_MakeCurrent(s.window, s.gameContext);
}

void CPlatform::EnableScreenSaver(bool enable)
{
    if (!State().sdlUp)
        return;
    if (enable)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

unsigned CPlatform::GetTicks()
{
    return SDL_GetTicks();
}

void CPlatform::Delay(unsigned ms)
{
    SDL_Delay(ms);
}

const char* CPlatform::GetExecutableDir()
{
    PlatformState& s = State();
    if (s.exeDir.empty()) {
        char* base = SDL_GetBasePath();
        s.exeDir = base ? base : "./";
        SDL_free(base);
        if (s.exeDir.back() != '/')
            s.exeDir += '/';
    }
    return s.exeDir.c_str();
}
