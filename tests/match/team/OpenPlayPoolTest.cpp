// The open-play pools in scripted positions: formation targets and refreshes, marking, pressing,
// support and the chase for a loose ball.
#include "support/TeamWorld.h"

#include "match/team/FormationPool.h"
#include "match/team/GoForBallPool.h"
#include "match/team/MarkPool.h"
#include "match/team/PressPool.h"
#include "match/team/SupportPool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gvtest::TeamWorld;

class OpenPlayPool : public ::testing::Test {
protected:
    void SetUp() override { w.OpenPlay(); }
    CPlayer* P(int i) { return w.P(0, i); }
    CPlayer* Op(int i) { return w.P(1, i); }
    template <class Pool>
    Pool* PoolOf(int side, AI_POOL_TYPE type)
    {
        return static_cast<Pool*>(w.Team(side)->m_pAIPool[type]);
    }

    TeamWorld w;
};

// ---------------------------------------------------------------------------------------------
// Formation

TEST_F(OpenPlayPool, FormationTargetsMirrorForTheOtherSide)
{
    CFormationPool* home = PoolOf<CFormationPool>(0, AI_POOL_FORMATION);
    CFormationPool* away = PoolOf<CFormationPool>(1, AI_POOL_FORMATION);
    // Both sides in the same formation, mentality and possession; the ball seen from either end.
    w.Record().formation[0] = w.Record().formation[1] = 0;
    w.Record().mentality[0] = w.Record().mentality[1] = 2;
    w.Team(0)->LoadFormationInfo(0);
    w.Team(1)->LoadFormationInfo(0);
    struct Case {
        int state, possession, ballX, ballZ;
    } cases[] = {
        {MATCH_STATE_OPENPLAY, 1, 30000, 20000},  {MATCH_STATE_OPENPLAY, -1, -60000, -50000},
        {MATCH_STATE_OPENPLAY, 1, 125000, 70000}, {MATCH_STATE_THROWIN, 1, -100000, -86016},
        {MATCH_STATE_FREEKICK, -1, -110000, 4000}, {MATCH_STATE_OPENPLAY, -1, -120000, 0},
    };
    for (const Case& c : cases) {
        w.S().matchState = c.state;
        w.Team(0)->m_iInPossession = w.Team(1)->m_iInPossession = int16_t(c.possession);
        w.Team(0)->m_iOffsideLine = 90000;
        w.Team(1)->m_iOffsideLine = -90000;
        w.Ball()->m_Position = M3DXVector3(c.ballX, 0, c.ballZ);
        for (int i = 1; i <= 10; ++i) {
            int x0, z0, x1, z1;
            home->GetMyPosition(P(i), &x0, &z0, M3DXVector3(c.ballX, 0, c.ballZ));
            w.Ball()->m_Position = M3DXVector3(-c.ballX, 0, -c.ballZ);
            away->GetMyPosition(Op(i), &x1, &z1, M3DXVector3(-c.ballX, 0, -c.ballZ));
            w.Ball()->m_Position = M3DXVector3(c.ballX, 0, c.ballZ);
            EXPECT_EQ(x1, -x0) << "place " << i << " ball " << c.ballX << "," << c.ballZ;
            EXPECT_EQ(z1, -z0) << "place " << i << " ball " << c.ballX << "," << c.ballZ;
            // Never beyond the offside line outside a penalty, never off the pitch's width.
            EXPECT_LT(x0, 90000);
            EXPECT_LE(std::abs(z0), 76016);
        }
    }
}

TEST_F(OpenPlayPool, FormationDepthLimitsNearTheOwnGoal)
{
    CFormationPool* pool = PoolOf<CFormationPool>(0, AI_POOL_FORMATION);
    CTeam* team = w.Team(0);
    team->m_iInPossession = -1;
    team->m_iOffsideLine = 90000;
    // A spot deep in the own box: pulled up to the box's edge, unless the ball is deeper.
    _TeamFormation_PlayerInfo deep = {-15, 0, 2, 2, 2, 2};
    int x, z;
    pool->GetMyPosition(P(3), &x, &z, &deep, 0, 50, 50, -20000, 0);
    EXPECT_EQ(x, -92160);
    pool->GetMyPosition(P(3), &x, &z, &deep, 0, 0, 50, -125000, 0);
    EXPECT_GE(x, -125000 - 5000);
    EXPECT_LT(x, -92160);
    // Beyond the offside line: held 1000 short of it, except at a penalty.
    _TeamFormation_PlayerInfo high = {14, 0, 2, 2, 2, 2};
    team->m_iInPossession = 1;
    pool->GetMyPosition(P(9), &x, &z, &high, 1, 50, 50, 0, 0);
    EXPECT_EQ(x, 89000);
    w.S().matchState = MATCH_STATE_PENALTY;
    pool->GetMyPosition(P(9), &x, &z, &high, 1, 50, 50, 0, 0);
    EXPECT_GT(x, 90000);
    // At a corner the same call gives spread-out targets.
    w.S().matchState = MATCH_STATE_CORNERKICK;
    w.world.Device()->SeedRandom(3);
    int x1, z1, x2, z2;
    pool->GetMyPosition(P(5), &x1, &z1, &deep, 1, 50, 50, 0, 0);
    pool->GetMyPosition(P(5), &x2, &z2, &deep, 1, 50, 50, 0, 0);
    EXPECT_TRUE(x1 != x2 || z1 != z2);
}

TEST_F(OpenPlayPool, FormationPoolKeepsNoKeeperAndRefreshesByAbility)
{
    CFormationPool* pool = PoolOf<CFormationPool>(0, AI_POOL_FORMATION);
    CTeam* team = w.Team(0);
    team->m_iInPossession = 1;
    ASSERT_TRUE(pool->Add(0));
    ASSERT_TRUE(pool->Add(4));
    pool->Update();
    EXPECT_EQ(P(0)->m_Status.pool, nullptr) << "the keeper is removed on the next update";
    EXPECT_EQ(TeamWorld::Members(pool), std::vector<int>{4});

    // A refresh waits by the player's ability: 0 while the side has the ball, 5 otherwise.
    P(4)->m_pAbility[ABILITY_ATTACK] = 80;
    P(4)->m_pAbility[ABILITY_DEFENCE] = 40;
    pool->ForceRefresh();
    EXPECT_EQ(pool->GetRefreshCountdown(4), (100 - 80) / 2 + 10);
    team->m_iInPossession = -1;
    pool->ForceRefresh();
    EXPECT_EQ(pool->GetRefreshCountdown(4), (100 - 40) / 2 + 10);
    // Nobody waits while a keeper holds the ball.
    w.Ball()->SetCapture(w.P(1, 0));
    pool->ForceRefresh();
    EXPECT_EQ(pool->GetRefreshCountdown(4), 0);
}

TEST_F(OpenPlayPool, FormationRunsPlayersToTheirSpots)
{
    CFormationPool* pool = PoolOf<CFormationPool>(0, AI_POOL_FORMATION);
    w.Team(0)->m_iInPossession = 1;
    w.Put(P(6), -100000, -80000, 4);
    w.Settle();
    ASSERT_TRUE(pool->Add(6));
    pool->Update();
    EXPECT_EQ(P(6)->m_Status.command, PLAYER_COMMAND_RUNTO);
    // Standing on his target he is told to stand.
    int tx, tz;
    pool->GetMyPosition(P(6), &tx, &tz, w.Ball()->m_Position);
    w.Put(P(6), tx, tz);
    w.Settle();
    w.Put(P(6), tx, tz, P(6)->m_Status.BallDirection());
    pool->Update();
    EXPECT_EQ(P(6)->m_Status.command, PLAYER_COMMAND_WAIT);
}

// ---------------------------------------------------------------------------------------------
// Marking

TEST_F(OpenPlayPool, MarkingReactsByDifficultyAndKeepsGoalSide)
{
    CMarkPool* mark = PoolOf<CMarkPool>(0, AI_POOL_MARK);
    // Delays of a member with ability 18 of 60.
    struct Case {
        int difficulty, delay;
    } delays[] = {{0, 27}, {1, 20}, {2, 13}, {3, 6}, {4, 4}};
    P(3)->m_pAbility[ABILITY_MARKING] = 60;
    for (const Case& c : delays) {
        w.Record().difficulty = c.difficulty;
        EXPECT_EQ(mark->ReactionDelay(P(3)), c.delay) << "difficulty " << c.difficulty;
    }
    P(3)->m_pAbility[ABILITY_MARKING] = 99;
    w.Record().difficulty = 4;
    EXPECT_EQ(mark->ReactionDelay(P(3)), 0);

    // The marking point lies between the man and the own goal, 6000 - 1000 x difficulty from him.
    for (int difficulty = 0; difficulty <= 4; ++difficulty) {
        w.Record().difficulty = difficulty;
        mark->Clean();
        w.Put(Op(9), -40000, 0);
        w.Put(P(3), -90000, 30000);
        w.Put(P(2), -100000, 0); // the last man
        w.Settle();
        mark->Add(3, 9);
        mark->UpdateOnePlayer(P(3), 0, P(2));
        ASSERT_EQ(P(3)->m_Status.command, PLAYER_COMMAND_RUNTO);
        const M3DXVector3& dest = P(3)->m_CmdRunTo.GetParam().destination;
        EXPECT_NEAR(dest.x, -40000 - (6000 - 1000 * difficulty), 2) << "difficulty " << difficulty;
        EXPECT_NEAR(dest.z, 0, 2);
    }
    // A man far behind the last man is not followed.
    mark->Clean();
    P(3)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    w.Put(Op(9), -120000, 0);
    w.Settle();
    mark->Add(3, 9);
    mark->UpdateOnePlayer(P(3), 0, P(2));
    EXPECT_EQ(P(3)->m_Status.command, PLAYER_COMMAND_WAIT);
    // His man gets the ball: he leaves the pool.
    w.GiveBall(Op(9));
    mark->UpdateOnePlayer(P(3), 0, P(2));
    EXPECT_EQ(mark->m_iCount, 0);
    EXPECT_EQ(mark->GetPlayerMarkID(3), -1);
}

TEST_F(OpenPlayPool, MarkRecordsFollowTheirMembers)
{
    CMarkPool* mark = PoolOf<CMarkPool>(0, AI_POOL_MARK);
    mark->Add(2, 7);
    mark->Add(3, 8);
    mark->Add(4, 9);
    mark->Remove(3);
    EXPECT_EQ(mark->GetPlayerMarkID(2), 7);
    EXPECT_EQ(mark->GetPlayerMarkID(4), 9);
    EXPECT_EQ(mark->ChechEnemyInMark(9), 4);
    EXPECT_EQ(mark->ChechEnemyInMark(8), -1);
    EXPECT_FALSE(mark->CheckEnemyBeMarked(9));
}

// ---------------------------------------------------------------------------------------------
// Pressing

TEST_F(OpenPlayPool, PressPoolReportsAndKeepsItsTwo)
{
    CPressPool* press = PoolOf<CPressPool>(0, AI_POOL_PRESS);
    w.Put(Op(9), 0, 0);
    w.GiveBall(Op(9));
    EXPECT_TRUE(press->Add(5, PRESS_TYPE_PRESS));
    EXPECT_TRUE(press->Add(6, PRESS_TYPE_ASSIST));
    EXPECT_EQ(press->GetPressPlayerID(), 5);
    EXPECT_EQ(press->GetAsistPlayerID(), 6);
    // Full: refused, but the last member's type changes.
    EXPECT_FALSE(press->Add(7, PRESS_TYPE_PRESS));
    EXPECT_EQ(press->GetPressType(1), PRESS_TYPE_PRESS);
    EXPECT_EQ(press->GetAsistPlayerID(), -1);
    press->Remove(6);
    press->Add(6, PRESS_TYPE_ASSIST);
    // A human presser is not the computer's presser; the assistant counts whoever drives him.
    P(5)->SetInputHandle(w.Inputs()->GetInput(0));
    ASSERT_NE(P(5)->m_pInput, nullptr);
    EXPECT_EQ(press->GetPressPlayerID(), -1);
    P(5)->SetInputHandle(nullptr);

    // Each keeps a Press command on the owner, told his part and partner.
    press->Update();
    for (int i = 0; i < 2; ++i) {
        CPlayer* p = press->m_pMembers[i];
        ASSERT_EQ(p->m_Status.command, PLAYER_COMMAND_PRESS);
        EXPECT_EQ(p->m_CmdPress.GetParam()->assist, i == 0 ? 0 : 1);
        EXPECT_EQ(p->m_CmdPress.GetParam()->reserved, press->m_pMembers[1 - i]->m_iIndex);
        EXPECT_EQ(p->m_CmdPress.GetParam()->target, 9);
    }
    // A keeper holding the ball ends the pressing.
    w.GiveBall(w.P(1, 0));
    w.Ball()->SetCapture(w.P(1, 0));
    press->Update();
    EXPECT_EQ(press->m_iCount, 0);
    EXPECT_EQ(press->GetPressType(0), PRESS_TYPE_NONE);
}

// ---------------------------------------------------------------------------------------------
// Support

TEST_F(OpenPlayPool, SupportKindsByTheTable)
{
    CSupportPool* support = PoolOf<CSupportPool>(0, AI_POOL_SUPPORT);
    w.Record().formation[0] = 0;
    w.Team(0)->LoadFormationInfo(0);
    // In the 4-4-2 place 2 is a centre-back, 1 a full-back, 9 a striker.
    for (int i = 1; i <= 10; ++i)
        w.P(0, i)->m_pDataBase->specialSkill[3] = 0;
    struct Case {
        int place, ballX, distance;
        bool forwardRun, none;
    } cases[] = {
        {2, 20000, 30000, false, true},   // centre-backs never in the opponents' half
        {2, 80000, 10000, false, true},
        {1, -80000, 30000, true, false},  // a full-back in his own third, near: always a run
        {1, -80000, 10000, true, false},
        {9, 0, 100000, false, true},      // everyone far away stays
    };
    for (const Case& c : cases) {
        w.PlaceBall(c.ballX, 0);
        w.Put(w.P(0, c.place), c.ballX - c.distance, 0);
        w.Settle();
        for (int k = 0; k < 20; ++k) {
            const int type = support->GetSupportType(c.place);
            if (c.none) {
                EXPECT_EQ(type, SUPPORT_NONE) << "place " << c.place << " ball " << c.ballX;
            }
            if (c.forwardRun) {
                EXPECT_EQ(type, SUPPORT_FORWARD_RUN) << "place " << c.place << " ball " << c.ballX;
            }
        }
    }
    // A player with the run-forward skill always runs.
    w.P(0, 2)->m_pDataBase->specialSkill[3] = 1;
    EXPECT_EQ(support->GetSupportType(2), SUPPORT_FORWARD_RUN);

    // A forward run asked of a player deep in the opponents' half becomes seeking space.
    w.Put(w.P(0, 9), 100000, 10000, 12);
    w.Settle();
    support->Add(9, SUPPORT_FORWARD_RUN);
    EXPECT_EQ(support->GetSupportKind(9), SUPPORT_SEEK_SPACE);
    // A member asked again keeps his place with the new kind and starts over.
    EXPECT_EQ(support->Add(9, SUPPORT_HOLD), 1);
    EXPECT_EQ(support->GetSupportKind(9), SUPPORT_HOLD);
    EXPECT_EQ(support->GetPhase(9), 0);
}

TEST_F(OpenPlayPool, SeekingSpaceAvoidsOpponents)
{
    CSupportPool* support = PoolOf<CSupportPool>(0, AI_POOL_SUPPORT);
    w.Put(P(7), 0, 0, 4);
    w.GiveBall(P(7));
    w.Put(P(8), 20000, 0);
    w.Settle();
    // Opponents on every side of the ball close every cell: the point stays as it was.
    for (int i = 1; i <= 10; ++i)
        w.Put(Op(i), CVectorHelper::Vec3FromDegreeAndLen(1000, (i * 6553) & 0xFFFF).x,
              CVectorHelper::Vec3FromDegreeAndLen(1000, (i * 6553) & 0xFFFF).z);
    // Make sure the three sectors round the player are covered near the ball.
    const int a0 = (P(8)->m_Status.BallAngle() + 32768) & 0xFFFF;
    for (int k = 0; k < 3; ++k)
        w.Put(Op(k + 1), CVectorHelper::Vec3FromDegreeAndLen(1000, (a0 - 4500 + 4500 * k) & 0xFFFF).x,
              CVectorHelper::Vec3FromDegreeAndLen(1000, (a0 - 4500 + 4500 * k) & 0xFFFF).z);
    w.Settle();
    M3DXVector3 point(12345, 0, 678);
    support->GetBestSeekPosition(8, &point, false);
    EXPECT_EQ(point, M3DXVector3(12345, 0, 678));

    // With the pitch clear the point lies on a ring round the ball near the player's bearing.
    for (int i = 1; i <= 10; ++i)
        w.Put(Op(i), -120000 + 20000 * i, 80000);
    w.Settle();
    support->GetBestSeekPosition(8, &point, true);
    EXPECT_NEAR(CVectorHelper::Distance(point.x, point.z), 32256, 5100);
    EXPECT_GT(point.x, 0);
}

// ---------------------------------------------------------------------------------------------
// Going for the ball

TEST_F(OpenPlayPool, ChaseReactionDelays)
{
    CGoForBallPool* chase = PoolOf<CGoForBallPool>(0, AI_POOL_GOFORBALL);
    struct Case {
        int ability, difficulty, delay;
    } cases[] = {{50, 2, 15}, {60, 2, 15}, {80, 3, 10}, {99, 4, 5}, {80, 0, 30}};
    for (const Case& c : cases) {
        w.Record().difficulty = c.difficulty;
        P(6)->m_pAbility[ABILITY_AGILITY] = uint8_t(c.ability);
        chase->Clean();
        ASSERT_TRUE(chase->Add(6));
        EXPECT_EQ(chase->GetReactionDelay(), c.delay) << "ability " << c.ability << " difficulty " << c.difficulty;
    }
    // A long ball is met at once.
    w.Record().difficulty = 2;
    w.Ball()->m_eState = FOOTBALLSTATE_LONGPASS;
    chase->Clean();
    chase->Add(6);
    EXPECT_EQ(chase->GetReactionDelay(), 0);
    // On the easiest level about half the chases skip the direct play.
    w.Ball()->m_eState = FOOTBALLSTATE_NONE;
    w.Record().difficulty = 0;
    int skipped = 0;
    w.world.Device()->SeedRandom(5);
    for (int i = 0; i < 1000; ++i) {
        chase->Clean();
        chase->Add(6);
        skipped += chase->GetDirectFlag();
    }
    EXPECT_NEAR(skipped, 500, 60);
    // Nobody out of play chases.
    P(3)->SetAvailable(0);
    EXPECT_EQ(chase->Add(3), 0);
}

TEST_F(OpenPlayPool, AKeeperInHisBoxClearsNothingDirectly)
{
    CGoForBallPool* chase = PoolOf<CGoForBallPool>(0, AI_POOL_GOFORBALL);
    w.Put(P(0), -110000, 0);
    w.PlaceBall(-105000, 0);
    // Opponents swarming round him.
    for (int i = 1; i <= 4; ++i)
        w.Put(Op(i), -108000 + 2000 * i, 1000 * i);
    w.Put(P(8), -10000, 0);
    w.Settle();
    chase->Add(0);
    w.Ball()->m_iSpecialShot = 0;
    EXPECT_EQ(chase->CheckOutOfTrouble(), 0);
    w.Ball()->m_iSpecialShot = 1;
    EXPECT_EQ(chase->CheckOutOfTrouble(), 1) << "after a special shot he may clear it";
    // Up the pitch to a team-mate far from the ball.
    ASSERT_NE(chase->GetTargetPlayer(), nullptr);
    EXPECT_GT(chase->GetTargetPlayer()->m_Status.BallDistance(), 92160);
    EXPECT_LE(chase->GetTargetPlayer()->m_Status.BallDistance(), 140799);
}

TEST_F(OpenPlayPool, AComputerChaserBecomesTheReceiver)
{
    CGoForBallPool* chase = PoolOf<CGoForBallPool>(0, AI_POOL_GOFORBALL);
    w.Record().difficulty = 4;
    P(6)->m_pAbility[ABILITY_AGILITY] = 99;
    chase->Add(6);
    // Five ticks to react, then the chase.
    for (int t = 0; t < 5; ++t)
        chase->Update();
    EXPECT_NE(P(6)->m_Status.command, PLAYER_COMMAND_GETBALL);
    chase->Update();
    EXPECT_EQ(P(6)->m_Status.command, PLAYER_COMMAND_GETBALL);
    EXPECT_TRUE(P(6)->IsBallReceiver());
    // Someone owns the ball: the chase is over.
    w.GiveBall(Op(4));
    chase->Update();
    EXPECT_EQ(chase->m_iCount, 0);
}

} // namespace
