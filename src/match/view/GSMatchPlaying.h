#pragma once
// The match game state (id 2). Interim: an empty state with the pause and replay hooks the
// application object calls, until the match presentation issue replaces it.

#include "shell/GameState.h"

class CGSMatchPlaying : public CGameState {
public:
    explicit CGSMatchPlaying(CGame* game) : CGameState(game) {}

    void Update() override {}
    void Render() override {}

    // Opens the in-match pause menu and pauses the match.
    void DoPause() {}
    // Restarts the instant replay that was playing.
    void StartReplay() {}
    bool IsReplayLocked() const { return m_bReplayLock != 0; }
    bool IsViewingSavedReplay() const { return m_bSavedReplay != 0; }

private:
    unsigned char m_bReplayLock;
    unsigned char m_bSavedReplay;
};
