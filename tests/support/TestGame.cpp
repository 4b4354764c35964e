#include "support/TestGame.h"

#include "engine/ResFile.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace gvtest {

namespace {

// The game unpacks its pack whole at every start to refuse a damaged one (a third of a second,
// most of a short test's time, two thousand times a test run). The tests' games all open the one
// built pack: it is checked whole once, and its fingerprint kept in the build folder; a start
// whose pack still has that fingerprint is told so. The damaged-pack tests start games on packs of
// their own, which are checked as always.
std::string CheckedGamePack()
{
    static const std::string fingerprint = [] {
        const std::string pack = std::string(GV_GAME_DIR) + "/res.pak";
        const std::string stamp = std::string(GV_BINARY_DIR) + "/tests/checked-game-pack";
        const std::string now = CResFile::Fingerprint(pack.c_str());
        if (now.empty())
            return std::string();
        std::string kept;
        if (std::ifstream in(stamp); in && std::getline(in, kept) && kept == now)
            return now;
        CResFile file;
        if (!file.Open(pack.c_str()) || !file.CheckRecords().empty())
            return std::string();
        // Written whole under another name and renamed, for the tests starting beside this one.
        const std::string temp = stamp + "." + std::to_string(::getpid());
        if (std::ofstream out(temp); out << now << "\n")
            out.close();
        std::error_code ec;
        fs::rename(temp, stamp, ec);
        if (ec)
            fs::remove(temp, ec);
        return now;
    }();
    return fingerprint;
}

} // namespace

TestGame::TestGame() : TestGame(std::string()) {}

TestGame::TestGame(const std::string& folder) : m_folder(folder.empty() ? m_dir.Path() : folder)
{
    std::error_code ec;
    for (const char* pack : {"res.pak", "res_db.pak", "touch_320_480.db", "CVL_font.pak", "CVL_res.pak", "CVL_str.pak"})
        fs::create_symlink(fs::path(GV_GAME_DIR) / pack, fs::path(m_folder) / pack, ec);
    g_pGameApp = m_pGame = new CGame();
    m_pGlobal = new CGlobal(m_pGame);
    SetGlobal(m_pGlobal);
    m_pGame->SetApplicationPath((m_folder + "/").c_str());
    m_pGame->SetCheckedGamePack(CheckedGamePack());
    if (m_pGame->Initialize() != 1) {
        delete m_pGame;
        g_pGameApp = m_pGame = nullptr;
    }
}

TestGame::~TestGame()
{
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
