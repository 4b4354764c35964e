#pragma once
// The match flow's fixtures: a normal match kicked off into open play, the card scene after a
// foul, and an automatic replay of forty frames of open play. World is the match world the test
// plays on: gvtest::MatchWorld for the match's own tests (no camera, as the headless runner
// plays), or one with the presentation's camera attached for the tests of what it shows.
#include "support/MatchWorld.h"

#include "match/team/PlacementEmotion.h"
#include "match/team/PlacementEntrance.h"

#include <gtest/gtest.h>

namespace gvtest {

// The sound manager's busy and quiet crowd loops.
constexpr int kBusyCrowd = 135;
constexpr int kQuietCrowd = 151;

// Pools that count how often the match flow cuts their scene short.
class SkippableEmotion : public CPlacementEmotion {
public:
    void Skip() override { ++skips; }
    int skips = 0;
};

class SkippableEntrance : public CPlacementEntrance {
public:
    void Skip() override { ++skips; }
    int skips = 0;
};

template <class World> class MatchFlowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        world.KickOff();
    }
    CTeamManager* Flow() { return world.Flow(); }
    _TeamShareStatus& S() { return world.Status(); }
    // Ticks of the match flow's own step, which never ends the match tick.
    void Placement(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            ASSERT_EQ(Flow()->UpdatePlacement(), 0);
    }
    template <class Pool>
    Pool* Install(int side, AI_POOL_TYPE type, Pool* pool)
    {
        CTeam* team = world.Team(side);
        // The players leave the team's own pool before it goes.
        team->m_pAIPool[type]->Clean();
        delete team->m_pAIPool[type];
        team->m_pAIPool[type] = pool;
        pool->InitializePool(team);
        return pool;
    }

    World world;
};

template <class World> class CardSceneFixture : public MatchFlowFixture<World> {
protected:
    // Side 1's player 6 fouls side 0's player 9 at (x, z) and is booked.
    void Foul(int x, int z, int cardKind, bool injured)
    {
        CTeam* offenders = this->world.Team(1);
        offenders->m_iCardPlayerIndex = 6;
        offenders->m_iCardKind = cardKind;
        this->S().pFoulVictim = this->world.Team(0)->GetPlayer(9);
        this->S().injuryPending = injured;
        this->S().commentId = 10;
        this->Flow()->SetMatchState(MATCH_STATE_CARD, this->world.Team(0), x, z);
        // The card pool has walked the referee in.
        this->Flow()->SetPlacementState(PLACEMENT_STATE_REFEREEACTION);
    }
};

template <class World> class AutomaticReplayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        world.KickOff();
        // Forty frames of open play in the ring, then an automatic replay of them.
        for (int i = 0; i < 40; ++i)
            world.ai->GetAnimationManager()->StorageReplayInfo();
        world.ai->StartReplay(1);
    }
    void RenderFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            world.Untap();
            world.ai->Render();
        }
    }

    World world;
};

} // namespace gvtest
