// Start-up of the game: the wall time from start to the menu state, with the frame loop's own
// pacing, the frames it took, and the resident memory there; and the cost of the application object's set-up alone.
// Both run in a headless OpenGL ES context on a temporary copy of the game folder.
#include "platform/HeadlessGL.h"
#include "shell/Entry.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A copy of the built game folder as shipped, with nothing an earlier start wrote, removed
// afterwards. Only the data files the game ships with are copied; with linkSound the sounds'
// folder (tens of MB, read only) is a link to the built one.
struct TempGameFolder {
    fs::path path;
    explicit TempGameFolder(bool linkSound = false)
    {
        char pattern[] = "/tmp/gvbench-XXXXXX";
        if (::mkdtemp(pattern))
            path = pattern;
        for (const auto& entry : fs::directory_iterator(GV_GAME_DIR)) {
            std::string name = entry.path().filename().string();
            const bool shipped = name.ends_with(".pak") || name.ends_with(".db") || name.ends_with(".bar") ||
                                 name == "Sound";
            if (!shipped || name == "res_new_db.pak")
                continue;
            if (name == "Sound" && linkSound)
                fs::create_directory_symlink(entry.path(), path / name);
            else
                fs::copy(entry.path(), path / name, fs::copy_options::recursive);
        }
    }
    ~TempGameFolder() { fs::remove_all(path); }
};

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void EndGame()
{
    delete g_pGameApp;
    g_pGameApp = nullptr;
    delete GetGlobal();
}

void BM_StartToMenuState(benchmark::State& state)
{
    ::setenv("LC_ALL", "en_US.UTF-8", 1); // a known language: no choice to wait for
    for (auto _ : state) {
        TempGameFolder folder;
        CHeadlessGL gl;
        if (!gl.Create()) {
            state.SkipWithError(gl.GetError());
            break;
        }
        auto start = std::chrono::steady_clock::now();
        setApplicationPath((folder.path / "goalvex").string().c_str());
        InitGL();
        InitGame();
        CPlatformFrameHost host;
        CGameFrameTarget target;
        CFrameLoop loop(&host, &target);
        loop.Start();
        int frames = 0;
        while (g_pGameApp->GetCurrenGameState() != CGameState::GS_MENU) {
            loop.RunPass();
            ++frames;
        }
        auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        state.counters["resident_MB"] = ResidentMegabytes();
        // The frames it takes by design; at 34 ms each (and the last wait) they set the time.
        state.counters["frames"] = frames;
        EndGame();
    }
    ::unsetenv("LC_ALL");
}
BENCHMARK(BM_StartToMenuState)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Each start is the first in a fresh copy of the game folder: nothing an earlier start wrote helps it.
void BM_GameInitialize(benchmark::State& state)
{
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    for (auto _ : state) {
        state.PauseTiming();
        {
            TempGameFolder folder(true);
            setApplicationPath((folder.path / "goalvex").string().c_str());
            state.ResumeTiming();
            InitGame();
            state.PauseTiming();
            EndGame();
        }
        state.ResumeTiming();
    }
    ::unsetenv("LC_ALL");
}
BENCHMARK(BM_GameInitialize)->Unit(benchmark::kMillisecond);

} // namespace
