#pragma once
// What the friendly's set-up screens share: their base (the way out of a multiplayer session),
// the match context they fill, a random source of the menus' own (the match's sequence is never
// touched before kick-off) and a few drawing helpers. The turning kits and ball are MenuModels'.

#include "screens/menu/Menu.h"

class CAIManager;
class CDevice;
class CMPM3State_MatchSetting;
class CGraphics;
class CImage;
class CTeamManager;
class IGameApp;

// The base of the set-up chain's screens (ground, options, kits, kick-off). In a multiplayer
// session their way back leaves the session for a fresh search for rooms.
class CMatchSetupMenu : public CMenu {
public:
    using CMenu::CMenu;

protected:
    // Entering the ground or the options in a session: the countdown runs on a network, there is
    // no way back, and the session's settings record, when its state is in force (else null).
    CMPM3State_MatchSetting* EnterSettingSession();
    // Whether the session's match is paused.
    bool MultiplayerPaused() const;
    // The session waits with this screen: paused, or its clock has run out (the screen has
    // confirmed for its player) and the other device has not confirmed yet.
    bool SessionWaitHolds() const override;
    // While the session waits the screen shows only the waiting box ("Waiting for the other
    // player..."), with the way back and without next: true then, and the screen draws nothing
    // else. Once the wait is over its own buttons are back.
    bool DrawPausedSession(CGraphics* g);
    // In a session: ends it (the other player hears that this one left) and goes back where the
    // player came from: the room list with a fresh search on the local network, the multiplayer
    // page or the online hub from a match server; true. Outside a session: false, and nothing
    // happens.
    bool LeaveSession();
    // Escape answers only where the way back is shown.
    void OnKeyBack() override;
    // Past the clock the screen confirms for its player every frame, except while the press of
    // its way back runs its click: that press is not undone.
    void UpdateCountDownReach() override;
    // While the session waits only the way back takes the focus, as only it takes a tap.
    bool IsAreaFocusable(int area) const override;
};

namespace MatchSetup {

CAIManager* AI(IGameApp* game);
CDevice* Device(IGameApp* game);
CTeamManager* Teams(IGameApp* game);
// Whether a competition (cup, league, career) is in progress.
bool InCompetition(IGameApp* game);

// Before a menu runs a released tap: an option's left or right arrow acts on its own row, so the
// row under the finger becomes the current one first (the menus otherwise pass an arrow of
// another row on to the row under it).
void AimArrowTap(CMenu* menu, IGameApp* game);

// A filled disc and a circle's outline in the drawing colour (the screen's renderer draws no
// circles of its own).
void FillDisc(CGraphics* g, int cx, int cy, int r);
void Ring(CGraphics* g, int cx, int cy, int r);
// A region of an image stretched to dw x dh at (x, y).
void ScaledRegion(CGraphics* g, CImage* image, int sx, int sy, int w, int h, int t, int x, int y, int dw, int dh);

} // namespace MatchSetup
