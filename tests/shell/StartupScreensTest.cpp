// End to end: the running game under Xvfb shows the maker logo, then the language screen with its
// texts, then the splash. Screenshots of each are kept under the build folder
// (startup-screens/*.png) for a person to look at.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <zlib.h>
// After the test framework: Xlib's macros would otherwise reach into its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A failed X request (the window briefly unviewable while it is mapped or resized gives BadMatch)
// is noted rather than ending the test process, as Xlib's default handler would; the capture is
// then tried again at the next poll.
int g_xErrors = 0;
int NoteXError(Display*, XErrorEvent*)
{
    ++g_xErrors;
    return 0;
}

// libX11 is taken at run time: only this test reads the screen back.
struct X11 {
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

    bool Open(const std::string& name)
    {
        lib = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib)
            return false;
        OpenDisplay = reinterpret_cast<decltype(OpenDisplay)>(dlsym(lib, "XOpenDisplay"));
        CloseDisplay = reinterpret_cast<decltype(CloseDisplay)>(dlsym(lib, "XCloseDisplay"));
        GetImage = reinterpret_cast<decltype(GetImage)>(dlsym(lib, "XGetImage"));
        QueryTree = reinterpret_cast<decltype(QueryTree)>(dlsym(lib, "XQueryTree"));
        FetchName = reinterpret_cast<decltype(FetchName)>(dlsym(lib, "XFetchName"));
        Free = reinterpret_cast<decltype(Free)>(dlsym(lib, "XFree"));
        DefaultRoot = reinterpret_cast<decltype(DefaultRoot)>(dlsym(lib, "XDefaultRootWindow"));
        SetErrorHandler = reinterpret_cast<decltype(SetErrorHandler)>(dlsym(lib, "XSetErrorHandler"));
        if (!OpenDisplay || !CloseDisplay || !GetImage || !QueryTree || !FetchName || !Free || !DefaultRoot ||
            !SetErrorHandler)
            return false;
        SetErrorHandler(NoteXError);
        display = OpenDisplay(name.c_str());
        return display != nullptr;
    }
    ~X11()
    {
        if (display)
            CloseDisplay(display);
        if (lib)
            dlclose(lib);
    }
};

// A 480 x 320 RGB picture of the window.
struct Shot {
    std::vector<uint8_t> rgb;
    int Count(const std::function<bool(int, int, int)>& test) const
    {
        int n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            n += test(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
        return n;
    }
};

bool Capture(X11& x, unsigned long window, Shot& shot)
{
    const int errors = g_xErrors;
    // A round trip: a failure has reached the handler by the time it returns.
    XImage* image = x.GetImage(x.display, window, 0, 0, 480, 320, AllPlanes, ZPixmap);
    if (!image || g_xErrors != errors) {
        if (image)
            image->f.destroy_image(image);
        return false;
    }
    shot.rgb.resize(480 * 320 * 3);
    const bool ok = image->bits_per_pixel == 32;
    for (int y = 0; ok && y < 320; ++y)
        for (int xx = 0; xx < 480; ++xx) {
            uint32_t p;
            std::memcpy(&p, image->data + y * image->bytes_per_line + xx * 4, 4);
            uint8_t* d = &shot.rgb[(y * 480 + xx) * 3];
            d[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
            d[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
            d[2] = static_cast<uint8_t>(p & image->blue_mask);
        }
    image->f.destroy_image(image);
    return ok;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutU32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

void SavePng(const Shot& shot, const fs::path& path)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < 320; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), shot.rgb.begin() + y * 480 * 3, shot.rgb.begin() + (y + 1) * 480 * 3);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutU32(header, 480);
    PutU32(header, 320);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

// The game window, found by its caption among the top-level windows; 0 until it exists. Asked
// directly of the server, so the first frames are not missed.
unsigned long FindWindow(X11& x, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        unsigned long found = 0;
        if (x.QueryTree(x.display, x.DefaultRoot(x.display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                if (x.FetchName(x.display, children[i], &name) && name) {
                    if (std::string(name) == "Goalvex 2010")
                        found = children[i];
                    x.Free(name);
                }
            }
            if (children)
                x.Free(children);
        }
        if (found)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// Takes pictures until one passes the test or the time is up.
bool WaitForScreen(X11& x, unsigned long window, const std::function<bool(const Shot&)>& seen, Shot& shot, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Capture(x, window, shot) && seen(shot))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool Teal(int r, int g, int b)
{
    return r < 90 && g > 160 && b > 140 && g < 230;
}

bool White(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}

TEST(EndToEnd, StartupScreensShowTheLogoTheLanguageChoiceAndTheSplash)
{
    XvfbServer xvfb;
    if (!xvfb.Start())
        GTEST_SKIP() << xvfb.Error();
    X11 x;
    if (!x.Open(xvfb.Display()))
        GTEST_SKIP() << "libX11 is not available";
    const fs::path shots = fs::path(GV_BINARY_DIR) / "startup-screens";
    fs::create_directories(shots);

    GameProcess game;
    ASSERT_TRUE(game.Start(xvfb.Display(), {"LC_ALL=C", "GV_QUICK_START=0"}));
    const unsigned long window = FindWindow(x, 30000);
    ASSERT_NE(window, 0u);

    // The logo: the emblem's teal and the white name on the dark ground.
    Shot logo;
    const bool logoSeen = WaitForScreen(
        x, window, [](const Shot& s) { return s.Count(Teal) > 2000 && s.Count(White) > 1500; }, logo, 30000);
    SavePng(logo, shots / "1-logo.png");
    ASSERT_TRUE(logoSeen) << "teal " << logo.Count(Teal) << " white " << logo.Count(White) << "\n" << game.Log();

    // The legal notice: white text on black.
    Shot notice;
    ASSERT_TRUE(WaitForScreen(x, window,
                              [](const Shot& s) {
                                  return s.Count(Teal) == 0 && s.Count(White) > 300 && s.Count(White) < 20000;
                              },
                              notice, 30000));
    SavePng(notice, shots / "2-notice.png");

    // The language choice: its panel, and the title and the language name drawn over it.
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 8\n", 60000)) << game.Log();
    Shot language;
    auto panel = [](int r, int g, int b) { return r < 60 && g > 60 && g < 120 && b < 40; };
    auto ink = [](int r, int g, int b) { return r < 30 && g < 40 && b < 30 && (r | g | b) != 0; };
    ASSERT_TRUE(WaitForScreen(x, window, [&](const Shot& s) { return s.Count(panel) > 20000; }, language, 10000));
    SavePng(language, shots / "3-language.png");
    int textInPanel = 0;
    for (int y = 55; y < 230; ++y)
        for (int xx = 100; xx < 360; ++xx) {
            const uint8_t* p = &language.rgb[(y * 480 + xx) * 3];
            textInPanel += ink(p[0], p[1], p[2]) ? 1 : 0;
        }
    EXPECT_GT(textInPanel, 100);

    // Confirming goes on to the splash: the pitch's greens and the white title.
    EXPECT_EQ(GameProcess::RunWithDisplay(xvfb.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                          "windowfocus key Return >/dev/null 2>&1"),
              0);
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 4\n", 60000)) << game.Log();
    Shot splash;
    auto grass = [](int r, int g, int b) { return r < 80 && g > 120 && b < 90; };
    ASSERT_TRUE(WaitForScreen(x, window, [&](const Shot& s) { return s.Count(grass) > 40000 && s.Count(White) > 2000; },
                              splash, 10000));
    SavePng(splash, shots / "4-splash.png");

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
}

} // namespace
