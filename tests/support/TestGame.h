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
    // savedFrom: a save file ("gvb_gvbsav.sav") copied into the fresh folder first, so the game
    // starts on what an earlier run left (a restart); empty for a first run.
    explicit TestGame(const std::string& savedFrom = "");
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
    CGame* m_pGame = nullptr;
    CGlobal* m_pGlobal = nullptr;
};

} // namespace gvtest
