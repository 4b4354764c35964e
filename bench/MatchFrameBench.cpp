// The match on screen: one whole frame of a live computer-against-computer match (the match game
// state's update and its drawing: the players, referee, ball, nets, shadows and markers of the
// scene) at 320 x 480 on the headless context (llvmpipe here), read back so the work is done;
// the same frame as the player sees it, shown upright in a window at 1x and 3x as the frame
// loop shows it; and the peak resident memory of a process that loads and plays a whole drawn
// match to its end (a fresh process, so that nothing else it did counts).
#include "BenchMode.h"
#include "ChildPeak.h"
#include "match/AIManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "engine/Keypad.h"
#include "platform/GLState.h"
#include "platform/HeadlessGL.h"
#include "platform/PlatformEvent.h"
#include "platform/PortraitFrame.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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
        for (const char* pack : {"res.pak", "res_db.pak", "touch_320_480.db"})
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
    // One frame of the running match: `updates` updates (one under a menu, as the application
    // runs them), then the frame drawn. False once the match state asked for another game state.
    bool Frame(int updates)
    {
        CGSMatchPlaying* state = State();
        if (!state || m_game->GetRequestedGameState() != CGameState::GS_NONE)
            return false;
        // The frame's keys, as the application's update takes them.
        if (CKeypad* keypad = m_game->GetKeypad())
            keypad->Update();
        if (state->GetState() == CGameState::STATE_UNDER_MENU)
            updates = 1;
        for (int i = 0; i < updates && m_game->GetRequestedGameState() == CGameState::GS_NONE; ++i) {
            state->Update();
            state->AdvanceFrameCounter();
            if (state->GetState() != CGameState::STATE_RUNNING)
                break;
        }
        if (m_game->GetRequestedGameState() != CGameState::GS_NONE)
            return false;
        m_game->Paint();
        // The frame ends as the window's swap ends it.
        glFinish();
        return true;
    }
    // Plays the match at its highest watched speed to the result screen (or until the match
    // state hands over to another game state), going past the statistics after each period with
    // Return as a player does; false when it has not ended after many frames.
    bool PlayToTheEnd()
    {
        CMenuFactory* factory = m_game->GetMenuFactory();
        for (int frame = 0; frame < 40000; ++frame) {
            if (factory->GetCurMenuID() == MENU_REMATCH || !Frame(8))
                return true;
            if (State()->GetState() == CGameState::STATE_UNDER_MENU && factory->GetCurMenuID() == MENU_STATISTICS &&
                frame % 4 == 0) {
                m_game->KeyEvent(GvKey::Return, true);
                Frame(1);
                m_game->KeyEvent(GvKey::Return, false);
            }
        }
        return false;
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
BENCHMARK(BM_MatchFrame320x480)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
    gvbench::ForAtLeast(b, 3.0);
});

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
BENCHMARK(BM_MatchFrameWalkOn320x480)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
    gvbench::ForIterations(b, 1000);
});

// The whole frame as the player sees it at a window scale (1x: 480 x 320, 3x: 1440 x 960): the
// frame loop's clear, the match's update and drawing into the portrait frame, the flush, and the
// frame drawn upright in the window by the presenting context, finished as the swap finishes it.
void BM_WholeFrameInWindow(benchmark::State& state)
{
    const int scale = int(state.range(0));
    const int width = 480 * scale;
    const int height = 320 * scale;
    CHeadlessGL gl;
    if (!gl.Create(width, height) || !gl.CreatePresentContext()) {
        state.SkipWithError(gl.GetError());
        return;
    }
    CPortraitFrame frame;
    if (!frame.Create()) {
        state.SkipWithError(frame.GetError());
        return;
    }
    GLState_Init(g_screenWidth, g_screenHeight);
    BenchGame game(BenchMatch());
    if (!game.Ready() || !game.Load()) {
        state.SkipWithError("the match does not load");
        return;
    }
    CTeamManager* tm = game.Game()->GetAIManager()->GetTeamManager();
    for (int f = 0; f < 2000 && tm->m_ShareStatus.matchState != MATCH_STATE_OPENPLAY; ++f)
        game.Frame(8);
    bool presentationReady = false;
    uint8_t pixel[4];
    for (auto _ : state) {
        GLState_BeginFrame();
        if (!game.Frame(1)) {
            state.SkipWithError("the match ended");
            return;
        }
        gl.MakePresentCurrent();
        if (!presentationReady) {
            CPortraitFrame::SetUpPresentation();
            presentationReady = true;
        }
        CPortraitFrame::DrawUpright(frame.GetTexture(), width, height);
        glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        gl.MakeCurrent();
    }
    state.counters["window_px"] = double(width) * double(height);
}
BENCHMARK(BM_WholeFrameInWindow)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
    gvbench::ForAtLeast(b, 3.0);
});

// The child process: loads and plays the whole match drawn at its highest watched speed to its
// end, and ends with 0 when it did. With "nogl" the same match runs without an OpenGL ES context
// (every drawing call then reaches no driver): what the game itself holds. Its parent reads its
// peak resident set.
[[noreturn]] void PlayWholeDrawnMatch(bool withGL)
{
    int code = 1;
    {
        CHeadlessGL gl;
        if (!withGL || gl.Create()) {
            BenchGame game(BenchMatch());
            if (game.Ready() && game.Load() && game.PlayToTheEnd())
                code = 0;
        }
    }
    std::_Exit(code);
}

// A process started with the variable set registers the match as a benchmark of its own, which
// its command line picks alone. It cannot play from here: the game's own globals (the application
// path among them) are not all constructed before main.
const bool s_childChecked = [] {
    if (const char* mode = std::getenv("GV_BENCH_DRAWN_MATCH")) {
        const bool withGL = std::strcmp(mode, "nogl") != 0;
        benchmark::RegisterBenchmark("DrawnMatchChild", [withGL](benchmark::State&) { PlayWholeDrawnMatch(withGL); });
    }
    return true;
}();

// The peak resident set of a child process playing the drawn match, in kB; -1 when it failed.
long PeakOfChild(const char* mode)
{
    return PeakRssOfProgram("/proc/self/exe", {"gvbench", "--benchmark_filter=^DrawnMatchChild$"},
                            {std::string("GV_BENCH_DRAWN_MATCH=") + mode});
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
            state.SkipWithError("the drawn match did not run to its end");
            return;
        }
    }
    state.counters["peak_rss_MB"] = double(drawn) / 1024.0;
    state.counters["game_rss_MB"] = double(own) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOfADrawnMatch)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
