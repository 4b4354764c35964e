/*
 * Brings up a real CGame and CGlobal over a folder of linked packs, then moves the game along by
 * calling Update directly. The constructor registers both objects globally, and the destructor
 * takes them down in turn.
 */
#include "support/TestGame.h"

#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace gvtest {

TestGame::TestGame() : TestGame(std::string()) {}

// An empty folder name selects the object's own temporary directory; m_dir is declared before
// m_folder, so its path exists by now.
TestGame::TestGame(const std::string& folder) : m_folder(folder.empty() ? m_dir.Path() : folder)
{
    std::error_code ec;
    // On a second start in the same folder the links are already there; the error lands in ec and
    // is ignored.
    for (const char* pack : {"res.pak", "res_db.pak", "touch_320_480.db", "CVL_font.pak", "CVL_res.pak", "CVL_str.pak"})
        fs::create_symlink(fs::path(GV_GAME_DIR) / pack, fs::path(m_folder) / pack, ec);
    // Every link a test's game makes keeps its discovery out of the machine's own network.
    ::setenv("GV_LAN_TEST_ONLY", "1", 1);
    g_pGameApp = m_pGame = new CGame();
    m_pGlobal = new CGlobal(m_pGame);
    SetGlobal(m_pGlobal);
    m_pGame->SetApplicationPath((m_folder + "/").c_str());
    // A failed start leaves m_pGame null, which is what Started() reports; the holder stays until
    // the destructor.
    if (m_pGame->Initialize() != 1) {
        delete m_pGame;
        g_pGameApp = m_pGame = nullptr;
    }
}

TestGame::~TestGame()
{
    // The game goes while the holder is still registered, and the holder is deleted only once it
    // no longer is.
    delete m_pGame;
    g_pGameApp = nullptr;
    SetGlobal(nullptr);
    delete m_pGlobal;
}

void TestGame::EnterState(CGameState::GameState id)
{
    m_pGame->SetGameState(id);
    m_pGame->Update();
}

bool TestGame::EnterMatch()
{
    EnterState(CGameState::GS_MATCH);
    // The limit ends a load that never finishes. Leaving the match state also fails, and once
    // loading is over only STATE_RUNNING counts as success.
    for (int frame = 0; frame < 1000; ++frame) {
        CGameState* state = m_pGame->GetCurrenState();
        if (!state || m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)
            return false;
        if (state->GetState() != CGameState::STATE_LOADING)
            return state->GetState() == CGameState::STATE_RUNNING;
        m_pGame->Update();
    }
    return false;
}

} // namespace gvtest
