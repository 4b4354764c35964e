#pragma once
// CShellState: a game state the shell makes itself. It keeps the application as the shell knows
// it, beside the interface every state reaches it through.

#include "app/GameState.h"

class CGame;

class CShellState : public CGameState {
public:
    explicit CShellState(CGame* game);

protected:
    CGame* m_pShell;
};
