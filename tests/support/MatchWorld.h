#pragma once
// A match world for the match's tests, built without the application as the headless runner
// builds its match: the built game pack (for "form.bin"), a host that answers as an application
// with no match of its own, the touchpad and the main keypad it hands the match, a sound manager
// without a mixer, and an AI manager taken through its ten set-up steps. There is no camera
// unless the caller hands one (the presentation's tests hand theirs). Nothing is ever kicked by a
// real ball or moved by a real team: tests script the ball and advance set pieces themselves, as
// the set-piece pools would.
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/InputManager.h"
#include "match/TeamManager.h"
#include "match/TickTrace.h"
#include "support/MatchHost.h"
#include "support/TestPacks.h"

class IMatchCamera;

namespace gvtest {

class MatchWorld {
public:
    explicit MatchWorld(bool withPack = true, IMatchCamera* camera = nullptr);
    ~MatchWorld();
    MatchWorld(const MatchWorld&) = delete;
    MatchWorld& operator=(const MatchWorld&) = delete;

    CDevice* Device() { return ai->GetDevice(); }
    CTeamManager* Flow() { return ai->GetTeamManager(); }
    _TeamShareStatus& Status() { return ai->GetTeamManager()->m_ShareStatus; }
    CTeam* Team(int side) { return ai->GetTeamManager()->GetTeam(side); }
    CFootBall* Ball() { return ai->GetFootBall(); }

    // A normal single match: walk-on, first half, ball on the centre spot.
    void NewNormalMatch(int matchLength = 0, int matchType = 0);
    // From the walk-on to open play: the entrance pool ends its scene, the kick-off is taken and
    // the ball lies loose on the centre spot, nobody having played it yet.
    void KickOff();
    // One tap of the touch pad, seen by the next update.
    void Tap(int x, int y);
    void Untap();
    // One frame of held key bits on the main keypad, as the touch screen leaves them.
    void Keys(unsigned bits);
    // The ball held by a player, as the ball's capture leaves it.
    void GiveBall(CPlayer* p);
    void PlaceBall(int x, int z);

    GamePacks packs;
    MatchHost host;
    CTouchpad* touchpad = nullptr;
    CKeypad* keypad = nullptr;
    CSoundManager* sound = nullptr;
    CAIManager* ai = nullptr;
};

} // namespace gvtest
