// Program entry: starts the platform, opens the window, creates the application object and the
// global data holder, and runs the frame loop until the quit event. There are no command-line
// options; only the executable's own path is used.
#include "engine/RawFile.h"
#include "platform/Log.h"
#include "platform/PDL.h"
#include "platform/Platform.h"
#include "shell/Entry.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    PDL_NotifyMusicPlaying(true);
    setApplicationPath(argc > 0 ? argv[0] : nullptr);
    InitModulePath();

    if (!CPlatform::Init()) {
        GV_LOG_ERROR("SDL error: %s\n", CPlatform::GetError());
        return 1;
    }
    std::atexit(CPlatform::Quit);
    // Without its display the game still writes its saves, as the quit event would.
    CPlatform::SetDisplayLostHandler([] { CGameFrameTarget().Quit(); });
    if (!CPlatform::OpenWindow("Goalvex 2010")) {
        GV_LOG_ERROR("SDL error: %s\n", CPlatform::GetError());
        return 1;
    }
    CPlatform::OpenAccelerometer();

    if (!InitGL()) {
        GV_LOG_ERROR("Error: InitGL()");
        return 1;
    }
    if (!InitGame()) {
        GV_LOG_ERROR("Error: InitGame()");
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
