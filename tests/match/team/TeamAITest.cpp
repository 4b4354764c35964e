// The side's AI step: who chases, presses, marks and supports in open play, and who takes and
// lines up at the restarts.
#include "support/TeamWorld.h"

#include "match/team/DribblePool.h"
#include "match/team/MarkPool.h"
#include "match/team/PressPool.h"
#include "match/team/SupportPool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gvtest::TeamWorld;

class TeamAI : public ::testing::Test {
protected:
    void SetUp() override { w.OpenPlay(); }
    CTeam* T(int side) { return w.Team(side); }
    CPlayer* P(int i) { return w.P(0, i); }
    CPlayer* Op(int i) { return w.P(1, i); }
    int PoolOf(CPlayer* p) { return p->m_Status.pool ? p->m_Status.pool->GetType() : -1; }

    TeamWorld w;
};

TEST_F(TeamAI, TheNearestChasesALooseBallButNotTheKeeperAfterHisOwnLoss)
{
    w.PlaceBall(-100000, 0);
    w.Put(P(0), -101000, 0);
    w.Put(P(4), -90000, 0);
    w.Settle();
    // Lost by the keeper himself: an outfield player goes.
    w.S().pPrevBallOwner = P(0);
    T(0)->AssignGetBallPlayer();
    EXPECT_EQ(PoolOf(P(0)), -1);
    EXPECT_EQ(PoolOf(P(4)), AI_POOL_GOFORBALL);
    // Lost by one of his outfield players: the keeper, nearest, goes.
    w.S().pPrevBallOwner = P(7);
    T(0)->AssignGetBallPlayer();
    EXPECT_EQ(PoolOf(P(0)), AI_POOL_GOFORBALL);
    EXPECT_EQ(PoolOf(P(4)), -1);
    // Lost by an opponent: never the keeper.
    w.S().pPrevBallOwner = Op(9);
    T(0)->AssignGetBallPlayer();
    EXPECT_EQ(PoolOf(P(4)), AI_POOL_GOFORBALL);

    // A player still reeling from a tackle is not sent.
    _Cmd_Param_LoseBallInertia tackled = {0, Op(3), 0, 0};
    P(4)->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, &tackled);
    ASSERT_FALSE(P(4)->IsCommandFinished());
    T(0)->m_pAIPool[AI_POOL_GOFORBALL]->Clean();
    T(0)->AssignGetBallPlayer();
    EXPECT_EQ(PoolOf(P(4)), -1);
}

TEST_F(TeamAI, ABallStillInPlayOnALineIsChasedOneOverItIsNot)
{
    // The grid ends at the lines, but a ball on the ground is out only once wholly over them: one
    // resting on a line must still be fetched, or open play never ends.
    struct Case {
        int x, z;
        bool chased;
    } cases[] = {
        {135261, -52658, true},  // on the far goal line
        {-135400, 20000, true},  // on the near goal line
        {40000, 86134, true},    // on a touch line
        {-60000, -86500, true},  // on the other touch line
        {135500, -52658, false}, // over the goal line
        {40000, 86600, false},   // over the touch line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
        for (int side = 0; side < 2; ++side) {
            T(side)->m_pAIPool[AI_POOL_GOFORBALL]->Clean();
            EXPECT_EQ(T(side)->IsBallInPlayfield(M3DXVector3(c.x, 0, c.z)), c.chased) << side;
        }
        w.PlaceBall(c.x, c.z);
        w.Settle();
        w.S().pPrevBallOwner = Op(9);
        T(0)->AssignGetBallPlayer();
        EXPECT_EQ(T(0)->m_pAIPool[AI_POOL_GOFORBALL]->m_iCount, c.chased ? 1 : 0);
    }
}

TEST_F(TeamAI, OnePresserBelowTheTopLevelTwoAtIt)
{
    CPressPool* press = static_cast<CPressPool*>(T(0)->m_pAIPool[AI_POOL_PRESS]);
    for (int difficulty : {3, 4}) {
        press->Clean();
        w.Record().difficulty = difficulty;
        w.Put(Op(9), -30000, 0, 12);
        w.GiveBall(Op(9));
        w.Put(P(6), -24000, 2000);
        w.Put(P(2), -60000, 3000);
        w.Put(P(3), -50000, -6000);
        w.Settle();
        T(0)->AssignDefencPlayer();
        EXPECT_EQ(press->GetPressPlayerID(), 6) << "difficulty " << difficulty;
        EXPECT_EQ(press->GetAsistPlayerID() != -1, difficulty == 4) << "difficulty " << difficulty;
    }
    // A human's side presses only when asked.
    press->Clean();
    w.Inputs()->GetInput(0)->m_iTeamID = 0;
    P(10)->SetInputHandle(w.Inputs()->GetInput(0));
    w.Inputs()->CalculateInputCountOfTeam();
    ASSERT_EQ(T(0)->GetMyTeamInputCount(), 1);
    T(0)->AssignDefencPlayer();
    EXPECT_EQ(press->m_iCount, 0);
}

TEST_F(TeamAI, DefendersMarkMenInTheirZones)
{
    CMarkPool* mark = static_cast<CMarkPool*>(T(0)->m_pAIPool[AI_POOL_MARK]);
    w.Put(Op(9), 30000, 0, 12);
    w.GiveBall(Op(9));
    // Opponents in the own half, one in front of each of two defenders.
    w.Put(Op(10), -90000, -15000);
    w.Put(Op(8), -90000, 15000);
    w.Settle();
    for (int i : {2, 3}) {
        const _TeamFormation_PlayerInfo& spot = P(i)->m_CurrentSpot;
        w.Put(P(i), T(0)->GridToPos(spot.column), T(0)->GridToPos(spot.row));
        // Each one's zone holds the man in front of him.
        w.Put(i == 2 ? Op(10) : Op(8), T(0)->GridToPos(spot.column), T(0)->GridToPos(spot.row) + (i == 2 ? -4000 : 4000));
    }
    w.Settle();
    T(0)->AssignDefencPlayer();
    EXPECT_EQ(mark->GetPlayerMarkID(2), 10);
    EXPECT_EQ(mark->GetPlayerMarkID(3), 8);
    // Once the man runs out of the zone, the marker lets him go.
    w.Put(Op(10), 60000, -60000);
    w.Settle();
    T(0)->AssignDefencPlayer();
    EXPECT_EQ(mark->GetPlayerMarkID(2), -1);
}

TEST_F(TeamAI, HumansLeaveEveryPoolButTheChase)
{
    w.Inputs()->GetInput(0)->m_iTeamID = 0;
    P(7)->SetInputHandle(w.Inputs()->GetInput(0));
    w.Inputs()->CalculateInputCountOfTeam();
    ASSERT_EQ(P(7)->m_iControlMode, CONTROL_MODE_HUMAN);
    for (int type : {AI_POOL_FORMATION, AI_POOL_MARK, AI_POOL_PRESS, AI_POOL_GOFORBALL}) {
        T(0)->m_pAIPool[type]->Add(7);
        ASSERT_EQ(PoolOf(P(7)), type);
        w.Put(P(7), 0, 0);
        // The loose ball lies by a computer player, who goes for it; or by the human chasing it.
        if (type == AI_POOL_GOFORBALL)
            w.PlaceBall(2000, 0);
        else
            w.PlaceBall(-20000, -75000);
        w.Settle();
        T(0)->AssignPlayerToPool();
        if (type == AI_POOL_GOFORBALL) {
            EXPECT_EQ(PoolOf(P(7)), AI_POOL_GOFORBALL);
        } else {
            EXPECT_EQ(PoolOf(P(7)), -1) << "pool " << type;
        }
    }
    // Every computer player has a job.
    for (int i = 1; i <= 10; ++i)
        if (i != 7) {
            EXPECT_NE(PoolOf(P(i)), -1) << "place " << i;
        }
}

TEST_F(TeamAI, SupportRunsWhileTheSideHasTheBall)
{
    CSupportPool* support = static_cast<CSupportPool*>(T(0)->m_pAIPool[AI_POOL_SUPPORT]);
    w.Put(P(7), 0, 0, 4);
    w.GiveBall(P(7));
    // In front of the owner: a wide player; behind him: a centre-back.
    w.Put(P(8), 25000, 5000);
    w.Put(P(2), -30000, 0);
    w.Settle();
    w.world.Device()->SeedRandom(8);
    int joined = 0;
    for (int k = 0; k < 30; ++k) {
        support->Clean();
        T(0)->AssignSupportPlayer();
        joined += PoolOf(P(8)) == AI_POOL_SUPPORT;
        EXPECT_NE(PoolOf(P(2)), AI_POOL_SUPPORT);
    }
    EXPECT_GT(joined, 0);
    // The opponents win it: all supporters stand down.
    support->Add(8, SUPPORT_SEEK_SPACE);
    T(0)->m_iInPossession = -1;
    T(0)->AssignSupportPlayer();
    EXPECT_EQ(support->m_iCount, 0);
    // Nobody supports on the easiest level of a computer side.
    T(0)->m_iInPossession = 1;
    w.Record().difficulty = 0;
    T(0)->AssignSupportPlayer();
    EXPECT_EQ(support->m_iCount, 0);
}

TEST_F(TeamAI, TheOffsideLine)
{
    w.PlaceBall(0, 0);
    // The deepest opposing outfield player in the side's frame, but never behind the halfway line
    // or the ball; the keeper and players off the pitch do not count.
    w.Put(Op(4), 70000, 0);
    w.Put(Op(5), 40000, 0);
    w.Put(Op(0), 130000, 0);
    for (int i : {1, 2, 3, 6, 7, 8, 9, 10})
        w.Put(Op(i), -10000, 0);
    T(0)->ComputeOffsidePos();
    EXPECT_EQ(T(0)->m_iOffsideLine, 70000);
    Op(4)->SetAvailable(0);
    T(0)->ComputeOffsidePos();
    EXPECT_EQ(T(0)->m_iOffsideLine, 40000);
    w.PlaceBall(50000, 0);
    T(0)->ComputeOffsidePos();
    EXPECT_EQ(T(0)->m_iOffsideLine, 50000);
    // The other side sees it from the other end.
    for (int i = 1; i <= 10; ++i)
        w.Put(P(i), 20000, 0);
    w.PlaceBall(0, 0);
    T(1)->ComputeOffsidePos();
    EXPECT_EQ(T(1)->m_iOffsideLine, 0);
}

// ---------------------------------------------------------------------------------------------
// Restarts

TEST_F(TeamAI, FreeKickWallsAndTakers)
{
    struct Case {
        int x, z, wall;
    } cases[] = {
        {135168 - 30000, 0, 5},     // straight in front of the goal
        {135168 - 30000, 25000, 4}, // at an angle
        {135168 - 12000, 60000, 3}, // from the side
        {135168 - 90000, 0, 3},     // further out
        {-20000, 0, 0},             // in the kickers' own half
    };
    for (const Case& c : cases) {
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i <= 10; ++i)
                w.P(side, i)->SetAvailable(1);
        w.world.Flow()->SetMatchState(MATCH_STATE_FREEKICK, T(0), c.x, c.z);
        w.world.Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
        SCOPED_TRACE("free kick at " + std::to_string(c.x) + "," + std::to_string(c.z));
        EXPECT_EQ(w.S().freeKickWallCount, c.wall);
        std::vector<int> wall = TeamWorld::Members(T(1)->m_pAIPool[AI_POOL_FREEKICK]);
        wall.resize(size_t(c.wall));
        const std::vector<int> expected = c.wall == 5 ? std::vector<int>{10, 9, 8, 7, 6}
                                        : c.wall == 4 ? std::vector<int>{9, 8, 7, 6}
                                        : c.wall == 3 ? std::vector<int>{9, 8, 7}
                                                      : std::vector<int>{};
        EXPECT_EQ(wall, expected);
        // The kicking side has its taker first.
        ASSERT_NE(w.S().pRestartTaker, nullptr);
        EXPECT_EQ(w.S().pRestartTaker->m_pTeam, T(0));
        EXPECT_EQ(TeamWorld::Members(T(0)->m_pAIPool[AI_POOL_FREEKICK]).front(), w.S().pRestartTaker->m_iIndex);
        w.world.KickOff();
    }
}

TEST_F(TeamAI, EveryRestartPutsBothSidesInItsPool)
{
    struct Case {
        int state;
        AI_POOL_TYPE pool;
    } cases[] = {{MATCH_STATE_THROWIN, AI_POOL_THROWIN},   {MATCH_STATE_GOALKICK, AI_POOL_GOALKICK},
                 {MATCH_STATE_CORNERKICK, AI_POOL_CORNERKICK}, {MATCH_STATE_PENALTY, AI_POOL_PENALTY}};
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        w.world.Flow()->SetMatchState(c.state, T(0), 120000, c.state == MATCH_STATE_THROWIN ? 86016 : 60000);
        // The reaction phase: everybody in the celebration pool.
        EXPECT_EQ(PoolOf(P(5)), AI_POOL_EMOTION);
        EXPECT_EQ(PoolOf(Op(5)), AI_POOL_EMOTION);
        w.world.Flow()->SetPlacementState(PLACEMENT_STATE_POSITIONING);
        EXPECT_NE(T(0)->m_pAIPool[c.pool]->m_iCount, 0);
        if (c.state == MATCH_STATE_THROWIN || c.state == MATCH_STATE_CORNERKICK) {
            // The side takes it with a taker of its own, who is first in the pool.
            ASSERT_NE(w.S().pRestartTaker, nullptr);
            EXPECT_EQ(w.S().pRestartTaker->m_pTeam, T(0));
            EXPECT_EQ(TeamWorld::Members(T(0)->m_pAIPool[c.pool]).front(), w.S().pRestartTaker->m_iIndex);
        }
        if (c.state == MATCH_STATE_THROWIN) {
            EXPECT_NE(w.S().pRestartTaker->m_iIndex, 0) << "never the keeper";
            EXPECT_EQ(TeamWorld::Members(T(1)->m_pAIPool[AI_POOL_THROWIN]), std::vector<int>{1});
        }
        w.world.KickOff();
        // The previous set piece's pool is emptied when play goes on, but for the corner's.
        if (c.pool == AI_POOL_CORNERKICK) {
            EXPECT_NE(T(0)->m_pAIPool[c.pool]->m_iCount, 0);
        } else {
            EXPECT_EQ(T(0)->m_pAIPool[c.pool]->m_iCount, 0);
        }
        w.S().pRestartTaker = nullptr;
    }
}

TEST_F(TeamAI, TheEndOfAPeriodTakesEveryoneOff)
{
    w.world.Flow()->SetMatchState(MATCH_STATE_HANDOVER, nullptr, 0, 0);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(w.P(side, i)->m_iControlMode, CONTROL_MODE_OFF);
}

} // namespace

namespace {

// Where everybody and the ball are after a stretch of open play between two computer sides.
std::vector<int> PlayFrom(unsigned seed, int ticks)
{
    gvtest::TeamWorld w;
    w.NewMatch(3, 55, 4);
    w.world.KickOff();
    w.ComputerOnly();
    w.world.Device()->SeedRandom(seed);
    w.GiveBall(w.P(0, 9));
    for (int t = 0; t < ticks; ++t)
        w.world.ai->Update();
    std::vector<int> state;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= 10; ++i) {
            const M3DXVector3& p = w.P(side, i)->m_Status.position;
            state.insert(state.end(), {p.x, p.z, w.P(side, i)->m_Status.command});
        }
    state.insert(state.end(), {w.Ball()->m_Position.x, w.Ball()->m_Position.z});
    return state;
}

} // namespace

TEST(TeamAIPlay, TheSameSeedPlaysTheSameWay)
{
    const std::vector<int> a = PlayFrom(17, 400);
    const std::vector<int> b = PlayFrom(17, 400);
    EXPECT_EQ(a, b);
    // The sides moved: the AI did something.
    gvtest::TeamWorld w;
    w.NewMatch(3, 55, 4);
    int moved = 0;
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i)
            moved += a[size_t((side * 11 + i) * 3)] != w.P(side, i)->m_Status.position.x;
    EXPECT_GT(moved, 10);
}
