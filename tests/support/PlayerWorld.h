#pragma once
// A match context for the players' tests, built without the application as the headless runner
// builds its match: the built game pack (formations, the 138 animations and the key-frame table),
// a host that answers as an application with no match of its own and hands the match a touchpad,
// an AI manager taken through its set-up steps with the animations loaded, and a normal match in
// open play with both sides on their kick-off places and the referee bound. There is no camera
// unless the caller hands one (the presentation's tests hand theirs). Every squad member gets the same plausible
// record (abilities 70, 1.80 m, 75 kg, playing anywhere), so speeds and strengths are known.
// The team AI is suspended: tests give the commands. The match steps at the nominal 50 ticks a frame.
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/player/PlayerShove.h"
#include "match/team/Team.h"
#include "match/AnimationStore.h"
#include "support/MatchHost.h"
#include "support/TestPacks.h"

class CTouchpad;
class IMatchCamera;

namespace gvtest {

class PlayerWorld {
public:
    // Abilities every squad member starts with.
    static constexpr int kAbility = 70;

    explicit PlayerWorld(int difficulty = 3, IMatchCamera* camera = nullptr);
    ~PlayerWorld();
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    // Whether the animations and the key-frame table loaded from the built pack.
    bool AnimationsLoaded() const { return m_animationsLoaded; }

    CDevice* Device() { return ai->GetDevice(); }
    CTeamManager* Flow() { return ai->GetTeamManager(); }
    _TeamShareStatus& Status() { return Flow()->m_ShareStatus; }
    CTeam* Team(int side) { return Flow()->GetTeam(side); }
    CPlayer* Player(int side, int index) { return Team(side)->GetPlayer(index); }
    CPlayer* Referee() { return &Flow()->m_Referee; }
    CFootBall* Ball() { return ai->GetFootBall(); }
    CPlayerShove* Shove() { return ai->GetPlayerShove(); }
    CAnimationStore* Animation() { return ai->GetAnimationManager(); }

    // Whole match ticks, as the match state runs them.
    void Tick(int n = 1);
    // Sets working base ability `k` (0..8) of a player through his database record and recomputes
    // his abilities and speeds.
    void SetAbility(CPlayer* p, int k, int value);
    // Puts a player standing at (x, z) facing sector `direction`, with no command or state.
    void Place(CPlayer* p, int x, int z, int direction);
    // Sends everyone but the given players far away from each other along the touchlines, where
    // they neither meet nor shove.
    void ClearPitchBut(std::initializer_list<CPlayer*> keep);
    // The ball dead at (x, z), nobody holding it.
    void PlaceBall(int x, int z);
    void GiveBall(CPlayer* p);
    // The ball lies `ahead` in front of him on the ground and he owns it (at his feet, not held).
    void GiveBallAtFeet(CPlayer* p, int ahead);

    GamePacks packs;
    MatchHost host;
    CTouchpad* touchpad = nullptr;
    CSoundManager* sound = nullptr;
    CAIManager* ai = nullptr;

private:
    bool m_animationsLoaded;
};

} // namespace gvtest
