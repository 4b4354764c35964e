// Program entry: starts the platform, opens the window, creates the application object and the
// global data holder, and runs the frame loop until the quit event. There are no command-line
// options; only the executable's own path is used.
#include "engine/RawFile.h"
#include "platform/PDL.h"
#include "platform/Platform.h"
#include "shell/Entry.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Log lines reach a pipe as they are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    PDL_NotifyMusicPlaying(true);
    setApplicationPath(argc > 0 ? argv[0] : nullptr);
    InitModulePath();

    if (!CPlatform::Init()) {
        std::fprintf(stderr, "SDL error: %s\n", CPlatform::GetError());
        return 1;
    }
    std::atexit(CPlatform::Quit);
    if (!CPlatform::OpenWindow("Goalvex 2010")) {
        std::fprintf(stderr, "SDL error: %s\n", CPlatform::GetError());
        return 1;
    }
    CPlatform::OpenAccelerometer();

    if (!InitGL()) {
        std::fprintf(stderr, "Error: InitGL()");
        return 1;
    }
    if (!InitGame()) {
        std::fprintf(stderr, "Error: InitGame()");
        return 1;
    }
    PDL_SetOrientation(3);
    PDL_ScreenTimeoutEnable(false);

    CPlatformFrameHost host;
    CGameFrameTarget game;
    CFrameLoop loop(&host, &game);
    loop.Start();
    loop.Run();
    // The quit event deleted the application object (and so wrote the save files).
    return 0;
}
