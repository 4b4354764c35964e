#pragma once
// How this device's player leaves a two-device session, from whichever screen he does it (the
// pause menu's quit, the result screen, the way back of the set-up screens): the match stops
// waiting on the other device, the other side hears that he left (the manager says so as it
// goes), the session ends, and the player lands on the page he came from: the multiplayer page
// after a match joined by the match server's address, the online hub after a match the lobby
// launched, the page the caller names on the local network. The screens call it and change to
// the page it gives.

class COnlineState;
class IScreensApp;

namespace MPSession {

// The notice of a game whose opponent never sent his choice of team in time, on whichever screen
// the session's way out shows it.
constexpr int kTextNoChoice = 2111;
// The notice of a game whose place in the match server's line was given up, on the address screen
// or the error screen.
constexpr int kTextPlaceLost = 2120;

// The page the way out of the session in force leads to (lan on the local network).
int ExitMenu(const IScreensApp* game, int lan);
// Ends the session in force: the match is unpaused (a paused match would hold the menus back),
// the manager is told that its player leaves and released, and a lobby match's status words are
// reset. Returns ExitMenu as it was before the session ended. Without a session: lan.
int Leave(IScreensApp* game, COnlineState& lobby, int lan);

} // namespace MPSession
