/*
 * Builds an OpenGL ES context over an off-screen EGL pbuffer. Create stores the display, surface
 * and context in members as each becomes usable, so a failure at a later step can go through Fail
 * to Destroy, which releases what exists so far. CreatePresentContext needs the config and context
 * that Create left. Both contexts draw to the same pbuffer, and MakeCurrent and MakePresentCurrent
 * choose between them.
 */
#include "platform/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

CHeadlessGL::CHeadlessGL()
    : m_display(EGL_NO_DISPLAY)
    , m_surface(EGL_NO_SURFACE)
    , m_context(EGL_NO_CONTEXT)
    , m_width(0)
    , m_height(0)
    , m_error("")
{
}

CHeadlessGL::~CHeadlessGL()
{
    Destroy();
}

// The message is kept as a pointer, so it must outlive the object, as string literals do. Destroy
// leaves m_error alone, so the reason can still be read afterwards.
bool CHeadlessGL::Fail(const char* message)
{
    m_error = message;
    Destroy();
    return false;
}

bool CHeadlessGL::Create(int width, int height)
{
    // A repeated Create drops the earlier contexts and surface instead of leaking them.
    Destroy();
    auto getPlatformDisplay
        = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return Fail("no surfaceless EGL display");
    if (!eglInitialize(display, nullptr, nullptr))
        return Fail("eglInitialize failed");
    // Set only once initialisation succeeds, because Destroy takes a display here as the sign that
    // there is something to release.
    m_display = display;

    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 16, EGL_NONE,
    };
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count is tested too.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
        return Fail("no EGL config for an OpenGL ES 1 pbuffer");
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return Fail("eglBindAPI failed");

    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE)
        return Fail("eglCreatePbufferSurface failed");
    m_surface = surface;
    m_config = config;

    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT)
        return Fail("eglCreateContext failed");
    m_context = context;
    m_width = width;
    m_height = height;
    if (!MakeCurrent())
        return Fail("eglMakeCurrent failed");
    m_error = "";
    return true;
}

bool CHeadlessGL::MakeCurrent()
{
    if (m_context == EGL_NO_CONTEXT)
        return false;
    return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

bool CHeadlessGL::CreatePresentContext()
{
    if (m_context == EGL_NO_CONTEXT)
        return false;
    if (m_presentContext != EGL_NO_CONTEXT)
        return true;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    // Naming m_context as the share context is what shares the textures; reusing m_config keeps
    // the new context compatible with the pbuffer.
    m_presentContext = eglCreateContext(m_display, m_config, m_context, contextAttribs);
    if (m_presentContext == EGL_NO_CONTEXT) {
        m_error = "eglCreateContext failed for the presenting context";
        return false;
    }
    return true;
}

bool CHeadlessGL::MakePresentCurrent()
{
    if (m_presentContext == EGL_NO_CONTEXT)
        return false;
    return eglMakeCurrent(m_display, m_surface, m_surface, m_presentContext) == EGL_TRUE;
}

void CHeadlessGL::Destroy()
{
    if (m_display == EGL_NO_DISPLAY)
        return;
    // EGL defers destroying a context or surface that is still current, so they are unbound first.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_presentContext != EGL_NO_CONTEXT)
        eglDestroyContext(m_display, m_presentContext);
    if (m_context != EGL_NO_CONTEXT)
        eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE)
        eglDestroySurface(m_display, m_surface);
    // The display stays initialised: EGL hands every caller the same one, and terminating it
    // would pull the ground from under another live context.
    m_display = EGL_NO_DISPLAY;
    m_surface = EGL_NO_SURFACE;
    m_context = EGL_NO_CONTEXT;
    m_presentContext = EGL_NO_CONTEXT;
    m_config = nullptr;
    m_width = 0;
    m_height = 0;
}
