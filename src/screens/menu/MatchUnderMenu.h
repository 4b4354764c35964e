#pragma once
// IMatchUnderMenu: the match game state as the in-match menus drawn over it reach it. The match
// state lies above the menus (it opens them); it answers this, and the pause, confirmation and
// developer screens find it as the current game state.
#include "screens/ScreensApp.h"
#include "app/GameState.h"

class IMatchUnderMenu {
public:
    // The pause ends and the match runs again (the other device is told in multiplayer).
    virtual void ResumeFromPause() = 0;
    // The first-match tutorial ends and its match goes on as a normal one.
    virtual void LeaveFirstMatchTutorial() = 0;
    // Marks every training drill done (the developer panel).
    virtual void CompleteAllTrainings() = 0;

    // The match under the menus, null when the game is not in a match.
    static IMatchUnderMenu* Of(IGameApp* game)
    {
        if (!game || game->GetCurrenGameState() != CGameState::GS_MATCH)
            return nullptr;
        return dynamic_cast<IMatchUnderMenu*>(game->GetCurrenState());
    }

protected:
    ~IMatchUnderMenu() = default;
};
