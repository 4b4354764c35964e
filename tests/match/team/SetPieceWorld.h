#pragma once
// A match world for the set-piece tests: the team world's real squads and formations, the built
// animations and key-frame table, two computer sides, and helpers that drive the match flow into a
// restart and read where everybody stands. The takers wait and kick by their own states; a test
// that looks at a pool's answer alone may start the taker's action by hand.
#include "support/TeamWorld.h"
#include "match/team/Team.h"
#include "match/AnimationStore.h"

#include <cstdlib>

namespace gvtest {

class SetPieceWorld : public TeamWorld {
public:
    SetPieceWorld()
    {
        animationsLoaded = world.ai->GetAnimationManager()->Initialize(nullptr) == 0;
    }

    CTeamManager* Flow() { return world.Flow(); }
    template <class Pool>
    Pool* PoolOf(int side, AI_POOL_TYPE type)
    {
        return static_cast<Pool*>(Team(side)->m_pAIPool[type]);
    }
    // A normal match of two computer sides at a difficulty, in its walk-on.
    void Start(int difficulty = 2, unsigned seed = 1)
    {
        world.Device()->SeedRandom(seed);
        NewMatch(3, 55, difficulty);
        ComputerOnly();
    }
    // The same in open play, the ball loose on the centre spot.
    void StartInPlay(int difficulty = 2, unsigned seed = 1)
    {
        Start(difficulty, seed);
        world.KickOff();
    }
    // Whole match ticks.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            world.ai->Update();
    }
    // Ticks until the placement state becomes `state` (at most `limit`); the ticks taken, or -1.
    int TickUntilPlacement(int state, int limit)
    {
        for (int t = 1; t <= limit; ++t) {
            Tick();
            if (S().placementState == state)
                return t;
        }
        return -1;
    }
    // The match flow stops play for a restart and its reaction phase is over: the set-up begins.
    void SetUpRestart(int state, int side, int x, int z)
    {
        Flow()->SetMatchState(state, Team(side), x, z);
        Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    }
    // The taker's action has started: what his set-piece state does when he kicks.
    void TakerStarts() { Flow()->SetPlacementState(PLACEMENT_STATE_RESTART); }

    static int Distance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(a.x - b.x, a.z - b.z); }
    static int Distance(const CPlayer* a, const M3DXVector3& b) { return Distance(a->m_Status.position, b); }
    // x of a position seen from a side's attacking frame.
    int FrameX(int side, const CPlayer* p) { return Team(side)->ConvertPos(p->m_Status.position.x); }

    bool animationsLoaded = false;
};

} // namespace gvtest
