#pragma once
// How this device's player leaves a two-device session, from whichever screen he does it (the
// pause menu's quit, the result screen, the way back of the set-up screens): the match stops
// waiting on the other device, the other side hears that he left (the manager says so as it
// goes), the session ends, and the player lands where the session began: the room list (with a
// fresh search) on the local network, the multiplayer page after a match joined by the match
// server's address, the online hub after a match the lobby launched. The screens call it and
// change to the page it gives.
//
// Also the time limit on every set-up wait for the other device (the screens of the teams, the
// ground, the options, the kits, the line-up and the kick-off, the loading, the statistics and the
// rematch vote): once this device's own clock has run out, the other device has a while to
// confirm too; then the session gives up and says that the other player did not confirm.

#include <cstdint>

class CMenu;
class CMenuFactory;
class COnlineState;
class IScreensApp;

namespace MPSession {

// The notice of a game whose opponent never confirmed a set-up step in time, on whichever screen
// the session's way out shows it.
constexpr int kTextNoChoice = 2111;
// Once this device's clock has run out (and so it has confirmed), the other device has this long
// to confirm: its own clock runs out at about the same time, unless its game has stopped.
constexpr uint32_t kConfirmGraceMs = 20000;
// The loading has no clock: once this device has loaded, the other has this long to load too (a
// slower device takes its time over the stadium and the squads).
constexpr uint32_t kLoadingGraceMs = 60000;
// The notice of a game whose place in the match server's line was given up, on the address screen
// or the error screen.
constexpr int kTextPlaceLost = 2120;

// The page the way out of the session in force leads to (noSession without one).
int ExitMenu(const IScreensApp* game, int noSession);
// Ends the session in force: the match is unpaused (a paused match would hold the menus back),
// the manager is told that its player leaves and released, and a lobby match's status words are
// reset. Returns ExitMenu as it was before the session ended. Without a session: noSession.
int Leave(IScreensApp* game, COnlineState& lobby, int noSession);

// The other player did not confirm in time (this device's own limit ran out, or the match server
// freed his seat for it): the session ends and the player is told so, with a way back. A match
// joined by the match server's address goes back to its address screen with the notice; any other
// session shows the multiplayer notice, whose button leads back where the session began.
void GiveUpUnconfirmed(IScreensApp* game, CMenuFactory* factory);

// A screen's clock that has run out while the other device has still not confirmed: how long it
// has been so, and whether the grace after it is over.
class CRunOut {
public:
    // now: the session's clock. The first call after a Clear marks the moment the clock ran out;
    // true once kConfirmGraceMs have passed since.
    bool GraceOver(uint32_t now)
    {
        if (!m_bRunOut) {
            m_bRunOut = true;
            m_nAt = now;
            return false;
        }
        return now - m_nAt >= kConfirmGraceMs;
    }
    // Milliseconds since the clock ran out; 0 while it runs.
    uint32_t For(uint32_t now) const { return m_bRunOut ? now - m_nAt : 0; }
    void Clear() { m_bRunOut = false; }

private:
    bool m_bRunOut = false;
    uint32_t m_nAt = 0;
};

// Follows the waits of the current set-up screen: the clock of one screen in one state of the
// session, and how long it has been run out. The factory keeps one.
class CWaitWatch {
public:
    // Called every frame the menus run; true when the session gave up (the menu has changed).
    bool Follow(IScreensApp* game, CMenuFactory* factory, CMenu* menu);
    // Milliseconds since the watched clock ran out; 0 while it runs (or nothing is watched).
    uint32_t RunOutFor(uint32_t now) const { return m_runOut.For(now); }
    void Reset() { m_nMenu = m_nState = -1, m_runOut.Clear(); }

private:
    int m_nMenu = -1;
    int m_nState = -1;
    CRunOut m_runOut;
};

} // namespace MPSession
