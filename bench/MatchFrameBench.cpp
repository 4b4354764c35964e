// The match on screen: one whole frame of a live computer-against-computer match (the match game
// state's update and its drawing: the players, referee, ball, nets, shadows and markers of the
// scene) at 320 x 480 on the headless context (llvmpipe here), read back so the work is done;
// and the peak resident memory of a process that loads and plays a whole drawn match (a fresh
// process, so that nothing else it did counts).
#include "match/AIManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "platform/HeadlessGL.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The application started in a fresh folder holding links to the built packs, with a quick
// match set up; everything goes with the object.
class BenchGame {
public:
    explicit BenchGame(const ComputerFriendlySettings& settings)
    {
        char pattern[] = "/tmp/gvbench-match-XXXXXX";
        if (!::mkdtemp(pattern))
            return;
        m_dir = pattern;
        std::error_code ec;
        for (const char* pack : {"res.pak", "res_db.pak"})
            fs::create_symlink(fs::path(GV_GAME_DIR) / pack, fs::path(m_dir) / pack, ec);
        g_pGameApp = m_game = new CGame();
        m_global = new CGlobal(m_game);
        SetGlobal(m_global);
        m_game->SetApplicationPath((m_dir + "/").c_str());
        if (m_game->Initialize() != 1)
            return;
        m_game->StartQuickMatch(settings);
        m_ready = true;
    }
    ~BenchGame()
    {
        delete m_game;
        g_pGameApp = nullptr;
        SetGlobal(nullptr);
        delete m_global;
        std::error_code ec;
        if (!m_dir.empty())
            fs::remove_all(m_dir, ec);
    }

    bool Ready() const { return m_ready; }
    CGame* Game() const { return m_game; }
    CGSMatchPlaying* State() const
    {
        return m_game->GetCurrenGameState() == CGameState::GS_MATCH ? static_cast<CGSMatchPlaying*>(m_game->GetCurrenState())
                                                                    : nullptr;
    }
    bool Load()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            m_game->Update();
            m_game->Paint();
            glFinish();
            if (State() && State()->GetState() == CGameState::STATE_RUNNING)
                return true;
        }
        return false;
    }
    // One frame of the running match: `updates` updates, then the frame drawn.
    bool Frame(int updates)
    {
        CGSMatchPlaying* state = State();
        if (!state || m_game->GetRequestedGameState() != CGameState::GS_NONE)
            return false;
        for (int i = 0; i < updates; ++i) {
            state->Update();
            state->AdvanceFrameCounter();
        }
        m_game->Paint();
        // The frame ends as the window's swap ends it.
        glFinish();
        return true;
    }

private:
    std::string m_dir;
    CGame* m_game = nullptr;
    CGlobal* m_global = nullptr;
    bool m_ready = false;
};

ComputerFriendlySettings BenchMatch()
{
    ComputerFriendlySettings s;
    s.home = 3;
    s.away = 80;
    s.seed = 11;
    s.length = 4;
    return s;
}

void BM_MatchFrame320x480(benchmark::State& state)
{
    CHeadlessGL gl;
    if (!gl.Create()) {
        state.SkipWithError(gl.GetError());
        return;
    }
    BenchGame game(BenchMatch());
    if (!game.Ready() || !game.Load()) {
        state.SkipWithError("the match does not load");
        return;
    }
    CTeamManager* tm = game.Game()->GetAIManager()->GetTeamManager();
    CAnimationManager* renderer = dynamic_cast<CAnimationManager*>(game.Game()->GetAIManager()->GetAnimationManager());
    // Into open play first: the walk-on at speed, then a while of the match.
    for (int f = 0; f < 2000 && tm->m_ShareStatus.matchState != MATCH_STATE_OPENPLAY; ++f)
        game.Frame(8);
    int64_t players = 0, frames = 0;
    uint8_t pixel[4];
    for (auto _ : state) {
        if (!game.Frame(1)) {
            state.SkipWithError("the match ended");
            return;
        }
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        players += renderer->GetFrameStats().players;
        ++frames;
    }
    state.counters["players_drawn"] = frames ? double(players) / double(frames) : 0;
}
BENCHMARK(BM_MatchFrame320x480)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The heaviest frames: the walk-on, where all 22 players, the referee's place and their shadows
// are drawn whatever the camera sees.
void BM_MatchFrameWalkOn320x480(benchmark::State& state)
{
    CHeadlessGL gl;
    if (!gl.Create()) {
        state.SkipWithError(gl.GetError());
        return;
    }
    BenchGame game(BenchMatch());
    if (!game.Ready() || !game.Load()) {
        state.SkipWithError("the match does not load");
        return;
    }
    CTeamManager* tm = game.Game()->GetAIManager()->GetTeamManager();
    CAnimationManager* renderer = dynamic_cast<CAnimationManager*>(game.Game()->GetAIManager()->GetAnimationManager());
    int64_t players = 0, frames = 0;
    uint8_t pixel[4];
    for (auto _ : state) {
        if (tm->m_ShareStatus.matchState != MATCH_STATE_WALKON || !game.Frame(1)) {
            state.SkipWithError("the walk-on is over");
            return;
        }
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        players += renderer->GetFrameStats().players;
        ++frames;
    }
    state.counters["players_drawn"] = frames ? double(players) / double(frames) : 0;
}
BENCHMARK(BM_MatchFrameWalkOn320x480)->Unit(benchmark::kMillisecond)->Iterations(1000);

// The child process: loads and plays the whole match drawn at its highest speed, then reports
// its peak resident set (VmHWM, in kB: the exec'd image's own, whatever its parent held) on the
// descriptor its parent named, and ends. With "nogl" the same match runs without an OpenGL ES
// context (every drawing call then reaches no driver): what the game itself holds.
[[noreturn]] void PlayWholeDrawnMatch(bool withGL, int reportFd)
{
    int code = 1;
    {
        CHeadlessGL gl;
        if (!withGL || gl.Create()) {
            BenchGame game(BenchMatch());
            if (game.Ready() && game.Load()) {
                while (game.Frame(8)) {
                }
                code = 0;
            }
        }
    }
    long peak = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak = std::strtol(line + 6, nullptr, 10);
        std::fclose(f);
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld\n", peak);
    if (reportFd >= 0 && ::write(reportFd, text, size_t(n)) != n)
        code = 1;
    std::_Exit(code);
}

// A process started with the variable set registers the match as a benchmark of its own, which
// its command line picks alone. It cannot play from here: the game's own globals (the application
// path among them) are not all constructed before main.
const bool s_childChecked = [] {
    if (const char* mode = std::getenv("GV_BENCH_DRAWN_MATCH")) {
        const char* fd = std::getenv("GV_BENCH_REPORT_FD");
        const bool withGL = std::strcmp(mode, "nogl") != 0;
        const int reportFd = fd ? std::atoi(fd) : -1;
        benchmark::RegisterBenchmark("DrawnMatchChild",
                                     [withGL, reportFd](benchmark::State&) { PlayWholeDrawnMatch(withGL, reportFd); });
    }
    return true;
}();

// The peak resident set of a child process playing the drawn match, in kB; -1 when it failed.
long PeakOfChild(const char* mode)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::setenv("GV_BENCH_DRAWN_MATCH", mode, 1);
        ::setenv("GV_BENCH_REPORT_FD", std::to_string(fds[1]).c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execl("/proc/self/exe", "gvbench", "--benchmark_filter=^DrawnMatchChild$", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(fds[1]);
    char text[32] = {};
    const ssize_t got = pid > 0 ? ::read(fds[0], text, sizeof text - 1) : -1;
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
        return -1;
    return std::strtol(text, nullptr, 10);
}

// The peak resident memory of a process playing a whole drawn match (peak_rss_MB, the driver's
// share included: on llvmpipe a context alone holds some 60 MB), and of the same match with no
// driver behind the drawing calls (game_rss_MB: the game's own).
void BM_PeakMemoryOfADrawnMatch(benchmark::State& state)
{
    long drawn = 0, own = 0;
    for (auto _ : state) {
        drawn = PeakOfChild("gl");
        own = PeakOfChild("nogl");
        if (drawn < 0 || own < 0) {
            state.SkipWithError("the drawn match did not run");
            return;
        }
    }
    state.counters["peak_rss_MB"] = double(drawn) / 1024.0;
    state.counters["game_rss_MB"] = double(own) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOfADrawnMatch)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
