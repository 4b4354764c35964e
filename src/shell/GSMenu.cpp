/*
 * Passes updates and drawing to the menu factory, which belongs to the game and is checked for
 * null at each use. The two states differ in setup: CGame itself loads the factory's resources
 * when the menus are entered, while the trophy state loads and frees them on its own.
 */
#include "shell/GSMenu.h"

#include "link/service/OnlineState.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "shell/Game.h"

CGSMenu::CGSMenu(CGame* game)
    : CShellState(game)
{
    // The new state is made before its id becomes current, so this is the state being left.
    GameState leaving = game->GetCurrenGameState();
    CMenuFactory* factory = game->GetMenuFactory();
    // After a match or the trophy room the factory's current menu stays, as it does in a
    // multiplayer session whose previous menu was the rematch one. Any other entry opens the main
    // menu.
    if (factory && leaving != GS_MATCH && leaving != GS_TROPHY) {
        bool rematch = game->GetMultiPlayerManager() && factory->GetPreMenuID() == MENU_REMATCH;
        if (!rematch)
            factory->ChangeMenu(MENU_MAIN, 0, 0);
    }
    if (game->GetOnlineSession().OnlineState().m_nMatchState == ONLINE_MATCH_INVITED)
        game->EnterCorvaneLiveLogin();
}

int CGSMenu::InitiaOthers()
{
    m_pGame->SetRandomMatch(false);
    return 1;
}

void CGSMenu::Update()
{
    if (CMenuFactory* factory = m_pShell->GetMenuFactory())
        factory->UpdateMenu();
}

void CGSMenu::Render()
{
    if (CMenuFactory* factory = m_pShell->GetMenuFactory())
        factory->PaintMenu();
}

CGSTrophy::CGSTrophy(CGame* game)
    : CShellState(game)
{
    if (CMenuFactory* factory = game->GetMenuFactory())
        factory->ChangeMenu(MENU_TROPHY_DISPLAY, 0, 0);
}

CGSTrophy::~CGSTrophy()
{
    // CGame deletes the old state before it makes the next, so this release comes before the
    // resources are loaded again for the menus.
    if (CMenuFactory* factory = m_pShell->GetMenuFactory())
        factory->FreeResource();
}

int CGSTrophy::InitiaState()
{
    if (CMenuFactory* factory = m_pShell->GetMenuFactory())
        factory->LoadResource();
    return 1;
}

int CGSTrophy::InitiaOthers()
{
    m_pGame->SetRandomMatch(false);
    return 1;
}

void CGSTrophy::Update()
{
    if (CMenuFactory* factory = m_pShell->GetMenuFactory())
        factory->UpdateMenu();
}

void CGSTrophy::Render()
{
    if (CMenuFactory* factory = m_pShell->GetMenuFactory())
        factory->PaintMenu();
}
