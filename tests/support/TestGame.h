#pragma once
// The application object started as the entry unit starts it (CGame and CGlobal, Initialize), in
// a fresh folder that holds links to the built packs, so saves stay out of the game folder.
// g_pGameApp names it while it lives; the object, the holder and the folder go with it.
//
//     gvtest::TestGame app;
//     ASSERT_TRUE(app.Started());
//     app.EnterState(CGameState::GS_MATCH);

#include "app/GameState.h"
#include "support/TestFiles.h"

#include <string>

class CGame;
class CGlobal;

namespace gvtest {

class TestGame {
public:
    TestGame();
    // Started in a folder of the caller's that outlives it (a second start on the same folder is
    // a restart: it finds the saves the first one wrote).
    explicit TestGame(const std::string& folder);
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    bool Started() const { return m_pGame != nullptr; }
    CGame* Game() const { return m_pGame; }
    // Requests the game state and runs the update that makes it current.
    void EnterState(CGameState::GameState id);
    // Enters the match game state and runs the application's updates (one loading step a frame)
    // until the match is loaded; false when it is not running then.
    bool EnterMatch();

private:
    TempDir m_dir;
    std::string m_folder;
    CGame* m_pGame = nullptr;
    CGlobal* m_pGlobal = nullptr;
};

} // namespace gvtest
