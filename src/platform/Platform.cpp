#include "platform/Platform.h"

#include <SDL2/SDL.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>
#include <cstring>
#include <string>

static_assert(GvKey::Return == SDLK_RETURN && GvKey::Escape == SDLK_ESCAPE && GvKey::Backspace == SDLK_BACKSPACE
                  && GvKey::Space == SDLK_SPACE && GvKey::Right == SDLK_RIGHT && GvKey::Left == SDLK_LEFT
                  && GvKey::Down == SDLK_DOWN && GvKey::Up == SDLK_UP && GvKey::KeypadEnter == SDLK_KP_ENTER,
              "key codes are SDL keycodes");

namespace {

// The portrait frame lives in the lower-left 320 x 480 of a power-of-two texture, so nothing
// depends on non-power-of-two support.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;
constexpr int kFrameTexSize = 512;

struct FrameObjects {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus;
    GLuint framebuffer;
    GLuint colour;
    GLuint depth;
};

struct PlatformState {
    bool sdlUp;
    SDL_Window* window;
    // The game draws with its own context into the frame; a second context that shares the
    // frame's texture presents it, so presenting never disturbs the game's OpenGL state.
    SDL_GLContext gameContext;
    SDL_GLContext presentContext;
    bool presentReady;
    FrameObjects frame;
    SDL_Joystick* joystick;
    CFingerIndexMap fingers;
    CFocusTracker focus;
    bool quitPending;
    std::string error;
    std::string exeDir;
};

PlatformState& State()
{
    static PlatformState s;
    return s;
}

bool Fail(const std::string& message)
{
    State().error = message;
    return false;
}

template <typename T>
bool LoadProc(T& out, const char* name)
{
    out = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return out != nullptr;
}

bool CreateFrame()
{
    FrameObjects& f = State().frame;
    bool ok = LoadProc(f.genFramebuffers, "glGenFramebuffersOES") && LoadProc(f.bindFramebuffer, "glBindFramebufferOES")
        && LoadProc(f.deleteFramebuffers, "glDeleteFramebuffersOES")
        && LoadProc(f.genRenderbuffers, "glGenRenderbuffersOES") && LoadProc(f.bindRenderbuffer, "glBindRenderbufferOES")
        && LoadProc(f.deleteRenderbuffers, "glDeleteRenderbuffersOES")
        && LoadProc(f.renderbufferStorage, "glRenderbufferStorageOES")
        && LoadProc(f.framebufferTexture2D, "glFramebufferTexture2DOES")
        && LoadProc(f.framebufferRenderbuffer, "glFramebufferRenderbufferOES")
        && LoadProc(f.checkFramebufferStatus, "glCheckFramebufferStatusOES");
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ok || !ext || !std::strstr(ext, "GL_OES_framebuffer_object"))
        return Fail("OpenGL ES lacks GL_OES_framebuffer_object");

    glGenTextures(1, &f.colour);
    glBindTexture(GL_TEXTURE_2D, f.colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kFrameTexSize, kFrameTexSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    f.genRenderbuffers(1, &f.depth);
    f.bindRenderbuffer(GL_RENDERBUFFER_OES, f.depth);
    f.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, kFrameTexSize, kFrameTexSize);
    f.bindRenderbuffer(GL_RENDERBUFFER_OES, 0);

    f.genFramebuffers(1, &f.framebuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER_OES, f.framebuffer);
    f.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, f.colour, 0);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, f.depth);
    if (f.checkFramebufferStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
        return Fail("the offscreen frame is incomplete");
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// Fixed state of the presenting context, set once.
void SetUpPresentation()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, kLandscapeWidth, 0, kLandscapeHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glClearColor(0, 0, 0, 1);
}

void DrawFrameUpright()
{
    // A window point (X, Y) (OpenGL, y up) shows the landscape point (X, 320 - Y), which the
    // game drew at portrait column Y and portrait row 480 - X counted from the frame's bottom.
    static const GLfloat corners[8] = {
        0, 0, kLandscapeWidth, 0, 0, kLandscapeHeight, kLandscapeWidth, kLandscapeHeight,
    };
    constexpr GLfloat s1 = GLfloat(kFrameWidth) / kFrameTexSize;
    constexpr GLfloat t1 = GLfloat(kFrameHeight) / kFrameTexSize;
    static const GLfloat coords[8] = {0, t1, 0, 0, s1, t1, s1, 0};
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(State().window, &w, &h);
    glViewport(0, 0, w, h);
    glBindTexture(GL_TEXTURE_2D, State().frame.colour);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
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
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::FingerDown : PlatformEvent::FingerUp;
        ev.finger = 0;
        LandscapeToRaw(e.button.x, e.button.y, ev.rawX, ev.rawY);
        return true;
    case SDL_MOUSEMOTION:
        // A mouse moving with no button held is not a finger.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
            return false;
        ev.type = PlatformEvent::FingerMotion;
        ev.finger = 0;
        LandscapeToRaw(e.motion.x, e.motion.y, ev.rawX, ev.rawY);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int index;
        if (e.type == SDL_FINGERDOWN) {
            index = s.fingers.Acquire(e.tfinger.fingerId);
            ev.type = PlatformEvent::FingerDown;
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
        LandscapeToRaw(int(e.tfinger.x * kLandscapeWidth), int(e.tfinger.y * kLandscapeHeight), ev.rawX, ev.rawY);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat)
            return false;
        ev.type = e.type == SDL_KEYDOWN ? PlatformEvent::KeyDown : PlatformEvent::KeyUp;
        ev.key = e.key.keysym.sym;
        return true;
    default:
        return false;
    }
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
    return true;
}

void CPlatform::Quit()
{
    PlatformState& s = State();
    if (!s.sdlUp)
        return;
    if (s.gameContext) {
        SDL_GL_MakeCurrent(s.window, s.gameContext);
        FrameObjects& f = s.frame;
        if (f.framebuffer) {
            f.bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
            f.deleteFramebuffers(1, &f.framebuffer);
            f.deleteRenderbuffers(1, &f.depth);
            glDeleteTextures(1, &f.colour);
        }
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
    s.frame = FrameObjects();
    s.presentReady = false;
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
    s.window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLandscapeWidth,
                                kLandscapeHeight, SDL_WINDOW_OPENGL);
    if (!s.window)
        return Fail(SDL_GetError());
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
    return CreateFrame();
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
        SetUpPresentation();
        s.presentReady = true;
    }
    DrawFrameUpright();
    SDL_GL_SwapWindow(s.window);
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
