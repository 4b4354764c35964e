/*
 * Keeps an offscreen framebuffer for the game's drawing and later draws its colour texture as one
 * quad turned by a quarter. Create builds the framebuffer from the extension entry points that
 * Procs looks up, and a failure on the way goes through Fail, which releases what was already
 * made. Bind and Unbind then switch the drawing target. The presentation pair is static and takes
 * the texture name as an argument, so it needs no frame object, but SetUpPresentation must run
 * before DrawUpright in the same context.
 */
#include "platform/PortraitFrame.h"

#include "platform/PlatformEvent.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace {

// The frame lives in the lower-left 320 x 480 of a power-of-two texture, so nothing depends on
// non-power-of-two support.
constexpr int kTexSize = 512;

// Entry points of the framebuffer extension, looked up at run time; each stays null until Procs
// finds it.
struct FboProcs {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
};

template <typename T>
bool Load(T& out, const char* name)
{
    out = reinterpret_cast<T>(eglGetProcAddress(name));
    return out != nullptr;
}

// Looks the entry points up on the first call and keeps the outcome, failure included, so a later
// call never tries again. The chain stops at the first missing name and leaves the rest null,
// which is why callers get either the full table or null.
const FboProcs* Procs()
{
    static FboProcs procs;
    static bool loaded = false;
    static bool ok = false;
    if (!loaded) {
        loaded = true;
        ok = Load(procs.genFramebuffers, "glGenFramebuffersOES") && Load(procs.bindFramebuffer, "glBindFramebufferOES")
            && Load(procs.deleteFramebuffers, "glDeleteFramebuffersOES")
            && Load(procs.genRenderbuffers, "glGenRenderbuffersOES")
            && Load(procs.bindRenderbuffer, "glBindRenderbufferOES")
            && Load(procs.deleteRenderbuffers, "glDeleteRenderbuffersOES")
            && Load(procs.renderbufferStorage, "glRenderbufferStorageOES")
            && Load(procs.framebufferTexture2D, "glFramebufferTexture2DOES")
            && Load(procs.framebufferRenderbuffer, "glFramebufferRenderbufferOES")
            && Load(procs.checkFramebufferStatus, "glCheckFramebufferStatusOES");
    }
    return ok ? &procs : nullptr;
}

} // namespace

// Keeps the pointer, not a copy, so the message must outlive the frame; the callers pass literals.
// Destroy leaves the message alone, so GetError still works afterwards.
bool CPortraitFrame::Fail(const char* message)
{
    m_szError = message;
    Destroy();
    return false;
}

bool CPortraitFrame::Create()
{
    const FboProcs* f = Procs();
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The extension string is checked as well because eglGetProcAddress may return a non-null
    // pointer for a function the context does not support.
    if (!f || !ext || !std::strstr(ext, "GL_OES_framebuffer_object"))
        return Fail("OpenGL ES lacks GL_OES_framebuffer_object");

    GLuint colour = 0;
    glGenTextures(1, &colour);
    // Each name goes into its member as soon as it exists, so that Fail can release a half-built
    // frame.
    m_nColour = colour;
    glBindTexture(GL_TEXTURE_2D, colour);
    // The default minifying filter expects mipmaps; with only level 0 supplied, the texture would
    // be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTexSize, kTexSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLuint depth = 0;
    f->genRenderbuffers(1, &depth);
    m_nDepth = depth;
    f->bindRenderbuffer(GL_RENDERBUFFER_OES, depth);
    // The depth buffer matches the texture's 512 x 512, not 320 x 480, because this extension
    // requires all attachments to have equal dimensions.
    f->renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, kTexSize, kTexSize);
    f->bindRenderbuffer(GL_RENDERBUFFER_OES, 0);

    GLuint framebuffer = 0;
    f->genFramebuffers(1, &framebuffer);
    m_nFramebuffer = framebuffer;
    f->bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    f->framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, colour, 0);
    f->framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depth);
    if (f->checkFramebufferStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
        return Fail("the portrait frame is incomplete");
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// Needs the context current. Zeroing the names at the end makes a second call harmless.
void CPortraitFrame::Destroy()
{
    const FboProcs* f = Procs();
    if (f && m_nFramebuffer) {
        GLuint framebuffer = m_nFramebuffer;
        f->bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
        f->deleteFramebuffers(1, &framebuffer);
    }
    if (f && m_nDepth) {
        GLuint depth = m_nDepth;
        f->deleteRenderbuffers(1, &depth);
    }
    if (m_nColour) {
        GLuint colour = m_nColour;
        glDeleteTextures(1, &colour);
    }
    m_nFramebuffer = m_nDepth = m_nColour = 0;
}

// Restores only the target, not the viewport that Create set. With no frame made the name is 0,
// which selects the default framebuffer.
void CPortraitFrame::Bind()
{
    if (const FboProcs* f = Procs())
        f->bindFramebuffer(GL_FRAMEBUFFER_OES, m_nFramebuffer);
}

void CPortraitFrame::Unbind()
{
    if (const FboProcs* f = Procs())
        f->bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
}

// One unit becomes one landscape pixel, matching the corners in DrawUpright. This state belongs to
// the context, so it must be set again if other drawing there changes it.
void CPortraitFrame::SetUpPresentation()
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
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
}

void CPortraitFrame::DrawUpright(unsigned texture, int drawableWidth, int drawableHeight)
{
    // A point (X, Y) of the picture (OpenGL, y up) shows the landscape point (X, 320 - Y), which
    // the game drew at portrait column Y and at portrait row 480 - X counted from the frame's
    // bottom.
    static const GLfloat corners[8] = {
        0, 0, kLandscapeWidth, 0, 0, kLandscapeHeight, kLandscapeWidth, kLandscapeHeight,
    };
    // The used part of the texture ends at 320 / 512 = 0.625 across and 480 / 512 = 0.9375 up.
    constexpr GLfloat s1 = GLfloat(kWidth) / kTexSize;
    constexpr GLfloat t1 = GLfloat(kHeight) / kTexSize;
    // In the order of the corners: picture corner (0, 0) samples column 0 at row 480, giving (0,
    // t1), and corner (480, 0) samples row 0, giving (0, 0).
    static const GLfloat coords[8] = {0, t1, 0, 0, s1, t1, s1, 0};
    const FrameFit fit = FitFrame(drawableWidth, drawableHeight);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // A clear ignores the viewport, so it also blackens the bars, using the colour from
    // SetUpPresentation.
    glClear(GL_COLOR_BUFFER_BIT);
    // OpenGL counts the viewport from the bottom; the fit counts from the top.
    glViewport(fit.x, drawableHeight - fit.y - fit.height, fit.width, fit.height);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Whole multiples repeat each frame pixel exactly; only a picture shrunk below its size is
    // blended, so that thin lines do not vanish.
    const GLint filter = fit.scale > 0 ? GL_NEAREST : GL_LINEAR;
    // Filters are stored in the texture object, so they are set on each draw to follow a drawable
    // whose size has changed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
