// The match flow driven through its states with a scripted ball: the walk-on and kick-off,
// every restart, goals, cards and injuries. The tests advance each set piece by hand rather than
// waiting for the sides' set-piece pools to do it.
#include "support/MatchFlowFixtures.h"

#include "match/ActionPowerGuage.h"
#include "match/Input.h"

#include <gtest/gtest.h>

namespace {

using gvtest::MatchWorld;
using gvtest::SkippableEntrance;
using MatchFlow = gvtest::MatchFlowFixture<MatchWorld>;

TEST(MatchFlowStart, TapSkipsTheWalkOn)
{
    MatchWorld world;
    world.NewNormalMatch();
    // The scripted pool takes the slot of the team's own entrance pool. The old one is cleaned and
    // deleted before the slot is overwritten, and the new one must be initialized with the team
    // before the flow updates it. The test does not delete it afterwards.
    SkippableEntrance* entrance = new SkippableEntrance;
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE]->Clean();
    delete world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE];
    world.Team(0)->m_pAIPool[AI_POOL_ENTRANCE] = entrance;
    entrance->InitializePool(world.Team(0));
    world.Flow()->UpdatePlacement();
    // The update without a tap comes first, to show that the walk-on is not skipped by itself.
    EXPECT_EQ(entrance->skips, 0);
    world.Tap(100, 100);
    world.Flow()->UpdatePlacement();
    EXPECT_EQ(entrance->skips, 1);
}

TEST_F(MatchFlow, EveryRestartRecordsItsTeamPlaceAndCues)
{
    struct Case {
        int state;
        int comment;
        int pool;
    };
    // Offside and free kick share a pool but have different captions, so the pool does not
    // identify the state.
    const Case cases[] = {
        {MATCH_STATE_THROWIN, 9, AI_POOL_THROWIN},       {MATCH_STATE_GOALKICK, 15, AI_POOL_GOALKICK},
        {MATCH_STATE_CORNERKICK, 8, AI_POOL_CORNERKICK}, {MATCH_STATE_OFFSIDE, 6, AI_POOL_FREEKICK},
        {MATCH_STATE_FREEKICK, 7, AI_POOL_FREEKICK},     {MATCH_STATE_PENALTY, 5, AI_POOL_PENALTY},
    };
    CTeam* team = world.Team(1);
    CActionPowerGuage* gauge = world.ai->GetInputManager()->GetInput(0)->GetPowerGuage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Going back to open play makes every case a real change of state. It also fixes the value
        // expected in prevMatchState.
        Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        Placement(3);
        // The counts carry over from case to case, so they are compared with their values just
        // before the change.
        const int corners = team->m_iCornerCount, penalties = team->m_iPenaltyCount;
        // Charges the gauge, so that finding it not ready afterwards shows the state change
        // cleared it.
        gauge->JustShoot(50);
        Flow()->SetMatchState(c.state, team, 40000, -86016);
        EXPECT_EQ(S().matchState, c.state);
        EXPECT_EQ(S().prevMatchState, MATCH_STATE_OPENPLAY);
        EXPECT_EQ(S().placementState, PLACEMENT_STATE_BEGIN);
        EXPECT_EQ(S().pRestartTeam, team);
        EXPECT_EQ(S().restartX, 40000);
        EXPECT_EQ(S().restartZ, -86016);
        EXPECT_EQ(S().ticksInState, 0);
        EXPECT_EQ(S().commentId, c.comment);
        EXPECT_EQ(CTeamManager::GetPoolTypeByMatchState(c.state), c.pool);
        EXPECT_FALSE(gauge->IsReady()) << "every input's gauge is cleared";
        // The comparison adds 1 for a corner and 0 for the other restarts, so no other restart may
        // raise the count.
        EXPECT_EQ(team->m_iCornerCount, corners + (c.state == MATCH_STATE_CORNERKICK));
        EXPECT_EQ(team->m_iPenaltyCount, penalties + (c.state == MATCH_STATE_PENALTY));
    }
    // These states have no set-piece pool. The -1 must be tested before it is used as an index
    // into a team's pools.
    for (int state : {int(MATCH_STATE_OPENPLAY), int(MATCH_STATE_INJURY), int(MATCH_STATE_HANDOVER), int(MATCH_STATE_HIGHLIGHTS), 0, 16})
        EXPECT_EQ(CTeamManager::GetPoolTypeByMatchState(state), -1) << state;
}

TEST_F(MatchFlow, RepeatedStateOnlyRestartsItsTickCount)
{
    Flow()->SetMatchState(MATCH_STATE_CORNERKICK, world.Team(0), 134656, 85504);
    Placement(10);
    const int corners = world.Team(0)->m_iCornerCount;
    // A marker no restart uses: a corner would set 8, so 99 surviving shows that the caption was
    // not written again.
    S().commentId = 99;
    // Another team and place are passed on purpose. With the state unchanged they are ignored, and
    // so is the corner count.
    Flow()->SetMatchState(MATCH_STATE_CORNERKICK, world.Team(1), 0, 0);
    EXPECT_EQ(S().ticksInState, 0);
    EXPECT_EQ(S().pRestartTeam, world.Team(0));
    EXPECT_EQ(S().restartX, 134656);
    EXPECT_EQ(world.Team(0)->m_iCornerCount, corners);
    EXPECT_EQ(S().commentId, 99);
}

TEST_F(MatchFlow, PenaltyGoalHasItsOwnCaptionOnlyFromThePenalty)
{
    // Scored from the penalty.
    Flow()->SetMatchState(MATCH_STATE_PENALTY, world.Team(0), -1, -1);
    EXPECT_EQ(S().penaltyInputId[0], 0);
    EXPECT_EQ(S().penaltyInputId[1], -1);
    Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    // Open play lies between the penalty and the goal in both halves of this test, so the previous
    // state alone cannot tell a penalty goal from an ordinary one.
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    // The team given with a state is the one that restarts, here the side that conceded.
    Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(1), 0, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    EXPECT_EQ(S().commentId, 34);

    // Missed, then a goal after a later stoppage: an ordinary goal.
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    Flow()->SetMatchState(MATCH_STATE_PENALTY, world.Team(0), -1, -1);
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    // This stoppage is what ends the penalty's claim on the next goal: the caption is then 3 and
    // not 34.
    Flow()->SetMatchState(MATCH_STATE_GOALKICK, world.Team(1), 120064, 0);
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    Flow()->SetMatchState(MATCH_STATE_GOAL, world.Team(1), 0, 0);
    Flow()->SetPlacementState(PLACEMENT_STATE_BEGIN);
    EXPECT_EQ(S().commentId, 3);
}

using CardScene = gvtest::CardSceneFixture<MatchWorld>;

TEST_F(CardScene, FoulInTheOffendersAreaGivesAPenaltyAndARedCardShowsRed)
{
    // Side 0 attacks +x: side 1's penalty area lies beyond x = 92160.
    Foul(100000, 10000, 1, false);
    EXPECT_EQ(world.ai->GetAnimationManager()->GetRefereeCardType(), 0);
    // Ending the card scene lets the following placement updates move on from the foul to the
    // penalty.
    Flow()->SetPlacementState(PLACEMENT_STATE_SCENEOVER);
    Placement(2);
    EXPECT_EQ(S().matchState, MATCH_STATE_PENALTY);
    // The card was the reaction: the penalty goes straight to its set-up and its caption.
    EXPECT_EQ(S().placementState, PLACEMENT_STATE_POSITIONING);
    // A penalty set directly records caption 5 at its beginning; 17 belongs to the set-up, which
    // this path enters at once.
    EXPECT_EQ(S().commentId, 17);
}

} // namespace
