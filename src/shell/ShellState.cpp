/*
 * Passes one application pointer to the base and keeps it too.
 */
#include "shell/ShellState.h"

#include "shell/Game.h"

CShellState::CShellState(CGame* game)
    : CGameState(game)
    , m_pShell(game)
{
}
