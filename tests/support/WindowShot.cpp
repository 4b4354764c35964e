/*
 * Finds the game's window on an X display and copies its pixels into a Picture, with the Xlib
 * functions looked up at run time. Open must succeed first, FindWindow then remembers the window,
 * and Capture reads it. CaptureSettled repeats Capture until the picture stops changing. X errors
 * are counted in a shared counter, which Capture compares before and after its request.
 */
#include "support/WindowShot.h"

#include <dlfcn.h>
// Xlib's macros reach into whatever follows: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace gvtest {

namespace {

// A failed request (the window briefly unviewable while it is mapped) is noted, not fatal as
// Xlib's default handler would make it; the capture is tried again.
int g_errors = 0;
// Xlib ignores the returned value. The count only grows, so a caller compares it with an earlier
// reading instead of resetting it.
int NoteError(Display*, XErrorEvent*)
{
    ++g_errors;
    return 0;
}

} // namespace

// Holds the Xlib types away from the header, so that a test including it does not get Xlib's
// macros. A window of 0 means none has been found yet.
struct WindowShot::Impl {
    void* lib = nullptr;
    Display* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(Display*) = nullptr;
    XImage* (*GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Status (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    Status (*FetchName)(Display*, Window, char**) = nullptr;
    int (*Free)(void*) = nullptr;
    Window (*DefaultRoot)(Display*) = nullptr;
    XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
    Display* display = nullptr;
    Window window = 0;
};

WindowShot::WindowShot() : m_impl(std::make_unique<Impl>()) {}

WindowShot::~WindowShot()
{
    // The display must be closed before the library is unloaded, as CloseDisplay points into that
    // library.
    if (m_impl->display)
        m_impl->CloseDisplay(m_impl->display);
    if (m_impl->lib)
        dlclose(m_impl->lib);
}

bool WindowShot::Open(const std::string& name)
{
    Impl& x = *m_impl;
    // If a later step fails, the handle stays in Impl and the destructor unloads it.
    x.lib = dlopen("libX11.so.6", RTLD_NOW);
    if (!x.lib)
        return false;
    x.OpenDisplay = reinterpret_cast<decltype(x.OpenDisplay)>(dlsym(x.lib, "XOpenDisplay"));
    x.CloseDisplay = reinterpret_cast<decltype(x.CloseDisplay)>(dlsym(x.lib, "XCloseDisplay"));
    x.GetImage = reinterpret_cast<decltype(x.GetImage)>(dlsym(x.lib, "XGetImage"));
    x.QueryTree = reinterpret_cast<decltype(x.QueryTree)>(dlsym(x.lib, "XQueryTree"));
    x.FetchName = reinterpret_cast<decltype(x.FetchName)>(dlsym(x.lib, "XFetchName"));
    x.Free = reinterpret_cast<decltype(x.Free)>(dlsym(x.lib, "XFree"));
    x.DefaultRoot = reinterpret_cast<decltype(x.DefaultRoot)>(dlsym(x.lib, "XDefaultRootWindow"));
    x.SetErrorHandler = reinterpret_cast<decltype(x.SetErrorHandler)>(dlsym(x.lib, "XSetErrorHandler"));
    if (!x.OpenDisplay || !x.CloseDisplay || !x.GetImage || !x.QueryTree || !x.FetchName || !x.Free || !x.DefaultRoot
        || !x.SetErrorHandler)
        return false;
    // Xlib has one error handler for the whole process, not one for each display.
    x.SetErrorHandler(NoteError);
    x.display = x.OpenDisplay(name.c_str());
    return x.display != nullptr;
}

// Looks again every 5 ms until the time is up. Without a display, or with a timeout of 0, it
// returns false without looking.
bool WindowShot::FindWindow(int timeoutMs)
{
    Impl& x = *m_impl;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (x.display && std::chrono::steady_clock::now() < end) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (x.QueryTree(x.display, x.DefaultRoot(x.display), &root, &parent, &children, &count)) {
            // Only direct children of the root are checked, so a window nested deeper is not
            // found. The search stops at the first match.
            for (unsigned i = 0; i < count && !x.window; ++i) {
                char* name = nullptr;
                if (x.FetchName(x.display, children[i], &name) && name) {
                    if (std::strcmp(name, "Goalvex 2010") == 0)
                        x.window = children[i];
                    // Xlib allocated the name, and the list of children too, so both go back
                    // through XFree.
                    x.Free(name);
                }
            }
            if (children)
                x.Free(children);
        }
        if (x.window)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool WindowShot::Capture(Picture& p)
{
    Impl& x = *m_impl;
    if (!x.window)
        return false;
    // XGetImage waits for the server's reply, so an error it causes has been counted by the time
    // it returns.
    const int errors = g_errors;
    // The size is fixed; if the window is smaller than 480 x 320 the server refuses the request,
    // and the capture fails.
    XImage* image = x.GetImage(x.display, x.window, 0, 0, 480, 320, AllPlanes, ZPixmap);
    if (!image || g_errors != errors || image->bits_per_pixel != 32) {
        // An image is freed through its own function table, so no further libX11 symbol has to be
        // looked up.
        if (image)
            image->f.destroy_image(image);
        return false;
    }
    p.width = 480;
    p.height = 320;
    p.rgb.resize(480 * 320 * 3);
    for (int y = 0; y < 320; ++y)
        for (int xx = 0; xx < 480; ++xx) {
            uint32_t v;
            // Rows are stepped by bytes_per_line, which may include padding beyond the 480 pixels.
            std::memcpy(&v, image->data + y * image->bytes_per_line + xx * 4, 4);
            uint8_t* d = &p.rgb[size_t(y * 480 + xx) * 3];
            // The shifts fit a layout with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
            // 7: 0x336699 gives 0x33, 0x66, 0x99.
            d[0] = uint8_t((v & image->red_mask) >> 16);
            d[1] = uint8_t((v & image->green_mask) >> 8);
            d[2] = uint8_t(v & image->blue_mask);
        }
    image->f.destroy_image(image);
    return true;
}

// Pictures are compared about 150 ms apart, and a failed capture in between leaves the last good
// one in place for the next comparison.
bool WindowShot::CaptureSettled(Picture& p, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Picture last;
    bool any = false;
    while (std::chrono::steady_clock::now() < end) {
        Picture now;
        if (Capture(now)) {
            if (any && now.rgb == last.rgb) {
                p = now;
                return true;
            }
            last = now;
            any = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Time ran out: the last picture is still handed over and the result is true, so true alone
    // does not mean that the screen settled. With no capture at all, p stays untouched.
    if (any)
        p = last;
    return any;
}

} // namespace gvtest
