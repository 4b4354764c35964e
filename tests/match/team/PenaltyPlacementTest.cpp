// Penalties with two real squads: the penalty in a match, and a whole shoot-out into sudden death
// with its takers' rotation, every kick at the +x goal and every kick's record kept.
#include "SetPieceWorld.h"

#include "match/team/PlacementPenaltyPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gvtest::SetPieceWorld;

class Penalty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.loaded);
        ASSERT_TRUE(w.animationsLoaded);
        w.StartInPlay();
    }
    CPlayer* P(int side, int place) { return w.P(side, place); }

    SetPieceWorld w;
};

TEST_F(Penalty, APenaltyKeepsEverybodyButTakerAndKeeperOutOfTheArea)
{
    w.SetUpRestart(MATCH_STATE_PENALTY, 0, 110000, 8000);
    auto* pool = w.PoolOf<CPlacementPenaltyPool>(0, AI_POOL_PENALTY);
    CPlayer* taker = pool->GetTaker();
    // The last player on the pitch takes it, the ball on the spot.
    ASSERT_EQ(taker, P(0, 10));
    EXPECT_EQ(w.S().pRestartTaker, taker);
    EXPECT_EQ(w.S().restartX, 103936);
    EXPECT_EQ(w.S().restartZ, 0);
    EXPECT_EQ(w.Ball()->m_Position, M3DXVector3(103936, 0, 0));
    EXPECT_EQ(w.S().pBallOwner, taker);
    EXPECT_EQ(taker->m_Status.command, PLAYER_COMMAND_PLACEMENT);
    // The keeper on his line facing the pitch, waiting for the kick.
    CPlayer* keeper = P(1, 0);
    EXPECT_EQ(keeper->m_Status.position, M3DXVector3(135168, 0, 0));
    EXPECT_EQ(keeper->m_Status.direction, 12);
    EXPECT_EQ(keeper->m_Status.command, PLAYER_COMMAND_GK_WAIT);
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i)
            if (P(side, i) != taker) {
                EXPECT_LE(P(side, i)->m_Status.position.x, 76800) << side << "." << i;
            }
    // A computer taker shoots when his action starts.
    w.TakerStarts();
    EXPECT_EQ(taker->m_Status.command, PLAYER_COMMAND_SHOOT);
}

TEST_F(Penalty, TheTakerNamedForThePenaltyTakesIt)
{
    w.Flow()->SetMatchState(MATCH_STATE_PENALTY, w.Team(1), -110000, 0);
    // Named on the set-piece taker screen while the penalty waits.
    w.S().pRestartTaker = P(1, 6);
    w.Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    EXPECT_EQ(w.PoolOf<CPlacementPenaltyPool>(1, AI_POOL_PENALTY)->GetTaker(), P(1, 6));
    EXPECT_EQ(w.Ball()->m_Position, M3DXVector3(-103936, 0, 0));
    // The last restart's taker is never taken for a new one.
    w.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    w.SetUpRestart(MATCH_STATE_PENALTY, 1, -110000, 0);
    EXPECT_EQ(w.PoolOf<CPlacementPenaltyPool>(1, AI_POOL_PENALTY)->GetTaker(), P(1, 10));
}

TEST_F(Penalty, AHumanSideKeepsGoalWithItsInput)
{
    CInput* input = w.Inputs()->GetInput(0);
    input->m_iTeamID = 1;
    w.Inputs()->CalculateInputCountOfTeam();
    w.SetUpRestart(MATCH_STATE_PENALTY, 0, 110000, 0);
    EXPECT_EQ(P(1, 0)->m_pInput, input);
    EXPECT_EQ(input->GetAssociatePlayer(), P(1, 0));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(P(1, i)->m_pInput, nullptr) << i;
}

TEST_F(Penalty, TheShootOutRotationRunsFromTheForwardsToTheKeeperAndCountsOnlyThoseOnThePitch)
{
    auto* pool = w.PoolOf<CPlacementPenaltyPool>(0, AI_POOL_PENALTY);
    // Side 0 takes the even kicks: its n-th kick is kick 2n.
    const int all[12] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10};
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(pool->GetShootOutTaker(2 * n)->m_iIndex, all[n]) << n;
    // With place 8 sent off the keeper's turn comes one kick earlier.
    P(0, 8)->SetAvailable(0);
    const int ten[11] = {10, 9, 7, 6, 5, 4, 3, 2, 1, 0, 10};
    for (int n = 0; n < 11; ++n)
        EXPECT_EQ(pool->GetShootOutTaker(2 * n)->m_iIndex, ten[n]) << n;
}

TEST_F(Penalty, AShootOutIntoSuddenDeathKeepsEveryKick)
{
    // A drawn friendly that goes to penalties: side 0 attacked -x in the second half.
    w.S().penaltiesAfterNormalTime = 1;
    w.S().period = PERIOD_SECOND_HALF;
    w.S().clock = 1080000;
    w.Team(0)->m_iAttackFlag = 0;
    w.Team(1)->m_iAttackFlag = 1;
    w.Flow()->SetMatchState(MATCH_STATE_PERIODEND, w.Team(0), -1, -1);
    w.Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    ASSERT_EQ(w.S().period, PERIOD_SHOOTOUT);

    // 5-5 after ten kicks, 6-6 and 7-7 in sudden death, then side 0 misses and side 1 scores.
    std::vector<int> scored(10, 1);
    scored.insert(scored.end(), {1, 1, 1, 1, 0, 1});
    for (size_t k = 0; k < scored.size(); ++k) {
        SCOPED_TRACE("kick " + std::to_string(k));
        const int side = int(k % 2);
        ASSERT_EQ(w.S().matchState, MATCH_STATE_PENALTY);
        ASSERT_EQ(w.S().pRestartTeam, w.Team(side));
        ASSERT_NE(w.TickUntilPlacement(PLACEMENT_STATE_POSITIONING, 100), -1);
        // Every kick at the +x goal, the others lined up across the halfway line.
        EXPECT_EQ(w.Team(side)->m_iAttackFlag, 1);
        EXPECT_EQ(w.Team(1 - side)->m_iAttackFlag, 0);
        EXPECT_EQ(w.Ball()->m_Position, M3DXVector3(103936, 0, 0));
        EXPECT_EQ(P(1 - side, 0)->m_Status.position, M3DXVector3(135168, 0, 0));
        CPlayer* taker = w.PoolOf<CPlacementPenaltyPool>(side, AI_POOL_PENALTY)->GetTaker();
        ASSERT_NE(taker, nullptr);
        EXPECT_EQ(taker->m_iIndex, 10 - int(k / 2) % 11);
        for (int s = 0; s < 2; ++s)
            for (int i = 1; i <= 10; ++i)
                if (P(s, i) != taker) {
                    EXPECT_EQ(P(s, i)->m_Status.position.x, s == 0 ? -2560 : 2560) << s << "." << i;
                }
        // The kick, by hand: play goes on, the ball counts a goal as it goes in, and the flow
        // stops play for the next kick. (The taker's own kick is the penalty test's.)
        taker->CancelCurrentCommand();
        taker->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        taker->SetState(PLAYER_STATE_WAIT, nullptr);
        w.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        w.PlaceBall(0, 0);
        if (scored[k]) {
            ++w.Team(side)->m_iGoals;
            w.Flow()->SetShootOutResult(int(k), 1);
        }
        for (int t = 0; t < 70 && w.S().matchState == MATCH_STATE_OPENPLAY; ++t)
            w.Tick();
    }
    EXPECT_EQ(w.S().matchState, MATCH_STATE_PERIODEND);
    EXPECT_EQ(w.Team(0)->m_iGoals, 7);
    EXPECT_EQ(w.Team(1)->m_iGoals, 8);

    // Every kick's taker and result, the first ones too; the board shows the last ten.
    ASSERT_EQ(w.Flow()->GetShootOutKickCount(), int(scored.size()));
    for (size_t k = 0; k < scored.size(); ++k) {
        const _ShootOutKick* kick = w.Flow()->GetShootOutKick(int(k));
        ASSERT_NE(kick, nullptr);
        EXPECT_EQ(kick->side, int(k % 2)) << k;
        EXPECT_EQ(kick->place, 10 - int(k / 2) % 11) << k;
        EXPECT_EQ(kick->result, scored[k] ? 1 : -1) << k;
    }
    for (size_t k = scored.size() - 10; k < scored.size(); ++k) {
        EXPECT_EQ(w.S().shootOutResult[k % 10], scored[k] ? 1 : -1) << k;
        EXPECT_EQ(w.S().shootOutTaker[k % 10], 10 - int(k / 2) % 11) << k;
    }
}

} // namespace
