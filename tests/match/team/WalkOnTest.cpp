// The walk-on keeps its own time: a side whose players have been taken out of the walk-on pool
// still ends each step when its frames are up, and the kick-off follows without a key.
#include "match/team/PlacementEntrance.h"
#include "SetPieceWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gvtest::SetPieceWorld;

TEST(WalkOnClock, AWalkOnPoolThatLostItsPlayersStillEndsItsSteps)
{
    const int lengths[5] = {301, 301, 308, 401, 151};
    for (int emptied = ENTRANCE_STEP_TUNNEL; emptied <= ENTRANCE_STEP_KICKOFF; ++emptied) {
        SCOPED_TRACE("players taken out at step " + std::to_string(emptied));
        SetPieceWorld w;
        ASSERT_TRUE(w.loaded);
        ASSERT_TRUE(w.animationsLoaded);
        w.Start();
        auto* entrance = w.PoolOf<CPlacementEntrance>(0, AI_POOL_ENTRANCE);
        int ticks = 0;
        while (w.S().matchState == MATCH_STATE_WALKON && entrance->GetStep() < emptied && ticks < 3000) {
            w.Tick();
            ++ticks;
        }
        ASSERT_EQ(entrance->GetStep(), emptied);
        // Another pool takes side 0's players as the step begins.
        entrance->Clean();
        ASSERT_EQ(entrance->m_iCount, 0);
        const int start = ticks;
        while (w.S().matchState == MATCH_STATE_WALKON && entrance->GetStep() == emptied && ticks < start + 1000) {
            w.Tick();
            ++ticks;
        }
        EXPECT_EQ(ticks - start, lengths[emptied]) << "the step keeps its length";
        int left = 0;
        while (w.S().matchState == MATCH_STATE_WALKON && left < 3000) {
            w.Tick();
            ++left;
        }
        EXPECT_EQ(w.S().matchState, MATCH_STATE_KICKOFF) << "the kick-off follows without a key";
    }
}

} // namespace
