/*
 * Looks up windows on an X display by caption, measures them, and copies their pixels into a
 * Picture at whatever size they have. Open loads libX11 and connects, and the other calls return 0
 * or false until it has succeeded. WaitFor polls Capture, which asks Geometry for the size first.
 * Failed requests reach a shared counter, and the calls compare it before and after to tell
 * whether theirs went through.
 */
#include "support/XScreen.h"

#include <dlfcn.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

// A failed request (a window briefly unviewable while it is mapped or resized gives BadMatch) is
// counted rather than ending the test process, as Xlib's default handler would; the caller tries
// again.
int g_xErrors = 0;
// The count is never reset, so only a change between two readings means something. Xlib ignores
// the returned value.
int NoteXError(Display*, XErrorEvent*)
{
    ++g_xErrors;
    return 0;
}

} // namespace

// The library handle, the functions found in it and the connection, kept together so that the
// destructor can release them in order.
struct XScreen::Lib {
    void* handle = nullptr;
    Display* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(Display*) = nullptr;
    XImage* (*GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Status (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    Status (*FetchName)(Display*, Window, char**) = nullptr;
    Status (*GetGeometry)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                          unsigned*) = nullptr;
    int (*Free)(void*) = nullptr;
    Window (*DefaultRoot)(Display*) = nullptr;
    XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
    int (*Sync)(Display*, Bool) = nullptr;
    Display* display = nullptr;

    // Takes the pointer type from the member being filled, so a lookup needs only the symbol's
    // name; false when the library lacks it.
    template <typename T>
    bool Get(T& out, const char* name)
    {
        out = reinterpret_cast<T>(dlsym(handle, name));
        return out != nullptr;
    }
};

// The connection is closed while the library is still loaded, because CloseDisplay is code inside
// it. An Open that failed halfway leaves some of these null, hence the checks.
XScreen::~XScreen()
{
    if (!m_lib)
        return;
    if (m_lib->display)
        m_lib->CloseDisplay(m_lib->display);
    if (m_lib->handle)
        dlclose(m_lib->handle);
    delete m_lib;
}

bool XScreen::Open(const std::string& name)
{
    // A second call only repeats the first one's outcome: it neither retries nor looks at the new
    // name.
    if (m_lib)
        return m_lib->display != nullptr;
    m_lib = new Lib;
    Lib& x = *m_lib;
    x.handle = dlopen("libX11.so.6", RTLD_NOW);
    if (!x.handle)
        return false;
    // The chain stops at the first missing symbol. What has been loaded by then stays in m_lib for
    // the destructor, and with display still null the other methods refuse to work.
    if (!x.Get(x.OpenDisplay, "XOpenDisplay") || !x.Get(x.CloseDisplay, "XCloseDisplay")
        || !x.Get(x.GetImage, "XGetImage") || !x.Get(x.QueryTree, "XQueryTree") || !x.Get(x.FetchName, "XFetchName")
        || !x.Get(x.GetGeometry, "XGetGeometry") || !x.Get(x.Free, "XFree")
        || !x.Get(x.DefaultRoot, "XDefaultRootWindow") || !x.Get(x.SetErrorHandler, "XSetErrorHandler")
        || !x.Get(x.Sync, "XSync"))
        return false;
    // The handler is set before connecting and applies to the whole process, so it replaces one
    // that other code had installed.
    x.SetErrorHandler(NoteXError);
    x.display = x.OpenDisplay(name.c_str());
    return x.display != nullptr;
}

unsigned long XScreen::Root()
{
    return m_lib && m_lib->display ? m_lib->DefaultRoot(m_lib->display) : 0;
}

// Searches the root's direct children for an exact caption every 5 ms, and returns 0 when the time
// runs out. A timeout of 0 gives 0 without a search.
unsigned long XScreen::FindWindow(const std::string& caption, int timeoutMs)
{
    if (!m_lib || !m_lib->display)
        return 0;
    Lib& x = *m_lib;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // Starts at 0 on each pass and nothing is remembered between calls, so a window that was
        // closed and made again is found under its new id.
        unsigned long found = 0;
        if (x.QueryTree(x.display, x.DefaultRoot(x.display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                if (x.FetchName(x.display, children[i], &name) && name) {
                    if (caption == name)
                        found = children[i];
                    x.Free(name);
                }
            }
            // The list belongs to the caller even when nothing matched, so it is freed on each
            // pass.
            if (children)
                x.Free(children);
        }
        if (found)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

// The position is relative to the parent window, which for a direct child of the root means screen
// coordinates. On failure width and height are left unchanged.
bool XScreen::Geometry(unsigned long window, int& left, int& top, int& width, int& height)
{
    if (!m_lib || !m_lib->display)
        return false;
    Lib& x = *m_lib;
    const int errors = g_xErrors;
    Window root = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // The request can fail by its return value or through the error handler, for instance when the
    // window has just gone, so both are checked.
    if (!x.GetGeometry(x.display, window, &root, &left, &top, &w, &h, &border, &depth) || g_xErrors != errors)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool XScreen::Capture(unsigned long window, gvtest::Picture& shot)
{
    int left, top, width, height;
    // The size is asked for on each capture, as the window may have been resized. If it shrinks
    // between this and GetImage, the server refuses the request and the caller gets false.
    if (!Geometry(window, left, top, width, height))
        return false;
    Lib& x = *m_lib;
    const int errors = g_xErrors;
    // A round trip: a failure has reached the handler by the time it returns.
    XImage* image = x.GetImage(x.display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    x.Sync(x.display, False);
    // The loop below reads four bytes a pixel, so other depths are turned down. An image that did
    // arrive must still be freed.
    if (!image || g_xErrors != errors || image->bits_per_pixel != 32) {
        if (image)
            image->f.destroy_image(image);
        return false;
    }
    shot.width = width;
    shot.height = height;
    shot.rgb.resize(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int xx = 0; xx < width; ++xx) {
            uint32_t p;
            // Rows are bytes_per_line apart, which can be more than width * 4; memcpy reads the
            // pixel without needing aligned data.
            std::memcpy(&p, image->data + size_t(y) * size_t(image->bytes_per_line) + size_t(xx) * 4, 4);
            uint8_t* d = &shot.rgb[(size_t(y) * size_t(width) + size_t(xx)) * 3];
            // Expects red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x102030 becomes
            // 0x10, 0x20, 0x30.
            d[0] = uint8_t((p & image->red_mask) >> 16);
            d[1] = uint8_t((p & image->green_mask) >> 8);
            d[2] = uint8_t(p & image->blue_mask);
        }
    image->f.destroy_image(image);
    return true;
}

// The test in seen runs only on a successful capture, and failed ones are simply tried again 20 ms
// later. After a timeout shot holds the last picture that was captured, if there was one, which
// helps to show what was on the screen instead.
bool XScreen::WaitFor(unsigned long window, const std::function<bool(const gvtest::Picture&)>& seen,
                      gvtest::Picture& shot, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Capture(window, shot) && seen(shot))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
