// The restarts of play with two real squads: throw-in, goal kick, corner and free kick. Each puts
// both sides in its placement and, once the taker's action starts, gives a computer taker his kick.
#include "SetPieceWorld.h"

#include "match/team/MarkPool.h"
#include "match/team/PlacementCornerKick.h"
#include "match/team/PlacementFreekick.h"
#include "match/team/PlacementGoalKick.h"
#include "match/team/PlacementThrowIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using gvtest::SetPieceWorld;

class Restart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.loaded);
        ASSERT_TRUE(w.animationsLoaded);
        w.StartInPlay();
    }
    CPlayer* P(int side, int place) { return w.P(side, place); }
    // The grid cell of a player in side 0's frame.
    int Column(const CPlayer* p) { return w.Team(0)->PosToGrid(p->m_Status.position.x); }
    int Row(const CPlayer* p) { return w.Team(0)->PosToGrid(p->m_Status.position.z); }
    void ExpectKeepersOnTheirGoalLines()
    {
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(P(side, 0)->m_Status.position, M3DXVector3(w.Team(side)->ConvertPos(-135168), 0, 0)) << side;
    }

    // Whether a point lies inside the cells within three of the spot's cell (side's frame). A point
    // drawn in the nearest free cell may fall on that cell's edge, which rounds into its neighbour.
    static bool InBlock(const CTeam* team, const M3DXVector3& at, const M3DXVector3& spot)
    {
        auto inside = [&](int v, int centre) {
            const int u = team->ConvertPos(v) >> 8, c = team->PosToGrid(centre);
            const int lo = (c - 3) * 32 - 16, hi = (c + 3) * 32 + 15;
            return u > lo && u <= hi;
        };
        return inside(at.x, spot.x) && inside(at.z, spot.z);
    }

    SetPieceWorld w;
};

// ---------------------------------------------------------------------------------------------
// Throw-in

TEST_F(Restart, AThrowInPutsTheThrowerOnTheLineAndKeepsAReceiverFreeInFrontOfHim)
{
    w.SetUpRestart(MATCH_STATE_THROWIN, 0, 30000, 86016);
    auto* pool = w.PoolOf<CPlacementThrowIn>(0, AI_POOL_THROWIN);
    CPlayer* thrower = w.S().pRestartTaker;
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(pool->GetThrower(), thrower);
    // On the touchline at the spot (his throw-in state may step him just beyond it).
    EXPECT_EQ(thrower->m_Status.position.x, 30000);
    EXPECT_GE(thrower->m_Status.position.z, 86016);
    EXPECT_EQ(w.S().pBallOwner, thrower);
    EXPECT_EQ(thrower->m_Status.command, PLAYER_COMMAND_THROWIN);
    ExpectKeepersOnTheirGoalLines();
    // The receiver joins the pool, near enough to the ball.
    CPlayer* receiver = pool->GetReceiver();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->m_Status.pool, pool);
    EXPECT_LE(SetPieceWorld::Distance(receiver, w.Ball()->m_Position), 12000);
    // The others stand one to a cell.
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i)
            for (int j = i + 1; j <= 10; ++j) {
                const CPlayer* a = P(side, i);
                const CPlayer* b = P(side, j);
                if (a == thrower || b == thrower || a == receiver || b == receiver)
                    continue;
                EXPECT_FALSE(Column(a) == Column(b) && Row(a) == Row(b)) << side << ": " << i << " and " << j;
            }

    // The receiver goes to the cell 17920 in front of the thrower.
    w.Tick();
    const M3DXVector3 ahead = CVectorHelper::Vec3FromDegreeAndLen(17920, thrower->m_Status.facing & 0xFFFF);
    const CTeam* team = w.Team(0);
    const int column = std::max(-16, std::min(16, team->PosToGrid(30000 + ahead.x)));
    const int row = std::max(-10, std::min(10, team->PosToGrid(86016 + ahead.z)));
    EXPECT_EQ(team->PosToGrid(receiver->m_Status.destination.x), column);
    EXPECT_EQ(team->PosToGrid(receiver->m_Status.destination.z), row);
}

TEST_F(Restart, TheSecondRunEndsWithTheRunnerHoldingHisPlaceAndBelongsToItsSideOnly)
{
    struct Case {
        int difficulty;
        bool human;
        int mode;
        bool jog;
    } cases[] = {{0, false, 1, true}, {2, false, 0, false}, {2, true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + (c.human ? ", human side" : ""));
        // A match of its own: a run's end leaves its runner locked until play goes on.
        SetPieceWorld w;
        w.StartInPlay(c.difficulty);
        if (c.human) {
            w.Inputs()->GetInput(0)->m_iTeamID = 0;
            w.Inputs()->CalculateInputCountOfTeam();
        }
        w.SetUpRestart(MATCH_STATE_THROWIN, 0, -20000, -86016);
        auto* pool = w.PoolOf<CPlacementThrowIn>(0, AI_POOL_THROWIN);
        CPlayer* runner = nullptr;
        for (int i = 10; i >= 1 && !runner; --i)
            if (w.P(0, i) != pool->GetThrower() && w.P(0, i) != pool->GetReceiver() && !w.P(0, i)->m_pInput)
                runner = w.P(0, i);
        ASSERT_NE(runner, nullptr);
        pool->SetSecondReceiver(runner);
        w.Tick();
        ASSERT_EQ(pool->IsRunGiven(), 1);
        ASSERT_EQ(runner->m_Status.command, PLAYER_COMMAND_RUNTO);
        const _Cmd_Param_RunTo& run = runner->m_CmdRunTo.GetParam();
        EXPECT_EQ(run.mode, c.mode);
        EXPECT_EQ(run.speed, c.jog ? runner->m_Status.jogSpeed : 0);
        EXPECT_EQ(run.destination, pool->GetRunDestination());
        EXPECT_EQ(runner->m_Status.pool, nullptr) << "he left his pool for the run";
        // The other side's throw-in pool has a run of its own, none.
        EXPECT_EQ(w.PoolOf<CPlacementThrowIn>(1, AI_POOL_THROWIN)->GetSecondReceiver(), nullptr);
        // The run ends: he holds his place while the throw waits, back in his formation pool.
        int t = 0;
        while (pool->GetSecondReceiver() && t < 600) {
            w.Tick();
            ++t;
        }
        ASSERT_EQ(pool->GetSecondReceiver(), nullptr);
        EXPECT_EQ(runner->m_iCommandLock, 6);
        EXPECT_EQ(runner->m_Status.pool, w.Team(0)->m_pAIPool[AI_POOL_FORMATION]);
    }
}

TEST_F(Restart, AThrowInOfOneSideLeavesTheOtherSidesRunAlone)
{
    w.SetUpRestart(MATCH_STATE_THROWIN, 0, -20000, -86016);
    auto* pool0 = w.PoolOf<CPlacementThrowIn>(0, AI_POOL_THROWIN);
    CPlayer* runner = P(0, 8) == pool0->GetReceiver() || P(0, 8) == pool0->GetThrower() ? P(0, 7) : P(0, 8);
    pool0->SetSecondReceiver(runner);
    w.Tick();
    ASSERT_EQ(runner->m_Status.command, PLAYER_COMMAND_RUNTO);
    // The throw is taken while he runs; the other side then takes a throw-in.
    w.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    w.SetUpRestart(MATCH_STATE_THROWIN, 1, 40000, 86016);
    for (int t = 0; t < 100; ++t) {
        w.Tick();
        const CPlayer* second = w.PoolOf<CPlacementThrowIn>(1, AI_POOL_THROWIN)->GetSecondReceiver();
        ASSERT_TRUE(!second || second->m_pTeam == w.Team(1));
        ASSERT_EQ(runner->m_iCommandLock, -1) << t;
    }
}

TEST_F(Restart, TheKeeperAsReceiverIsLeftOnHisLine)
{
    // Only the thrower and the keeper are left on side 0: the keeper is the receiver.
    for (int i = 1; i <= 9; ++i)
        P(0, i)->SetAvailable(0);
    w.SetUpRestart(MATCH_STATE_THROWIN, 0, -20000, -86016);
    auto* pool = w.PoolOf<CPlacementThrowIn>(0, AI_POOL_THROWIN);
    ASSERT_EQ(pool->GetThrower(), P(0, 10));
    ASSERT_EQ(pool->GetReceiver(), P(0, 0));
    for (int t = 0; t < 5; ++t) {
        w.Tick();
        EXPECT_NE(P(0, 0)->m_Status.command, PLAYER_COMMAND_RUNTO);
    }
}

// ---------------------------------------------------------------------------------------------
// Goal kick

TEST_F(Restart, AGoalKickIsTakenFromACornerOfTheGoalAreaWithTheFarAreaLeftFree)
{
    const int cases[][2] = {{0, -22784}, {1, 22784}, {-40000, -22784}, {40000, 22784}};
    for (const auto& c : cases) {
        SCOPED_TRACE("out at z " + std::to_string(c[0]));
        w.StartInPlay();
        w.SetUpRestart(MATCH_STATE_GOALKICK, 0, -120064, c[0]);
        EXPECT_EQ(w.S().restartZ, c[1]);
        EXPECT_EQ(w.Ball()->m_Position, M3DXVector3(-120064, 0, c[1]));
        auto* pool = w.PoolOf<CPlacementGoalKick>(0, AI_POOL_GOALKICK);
        EXPECT_EQ(pool->GetKicker(), P(0, 0));
        EXPECT_EQ(w.S().pBallOwner, P(0, 0));
        EXPECT_EQ(P(0, 0)->m_Status.command, PLAYER_COMMAND_PLACEMENT);
        for (int side = 0; side < 2; ++side)
            for (int i = 1; i <= 10; ++i) {
                const CPlayer* p = P(side, i);
                EXPECT_FALSE(Column(p) >= 10 && Column(p) <= 15 && Row(p) >= -6 && Row(p) <= 6) << side << "." << i;
            }
    }
}

TEST_F(Restart, AComputerKeeperWithNobodyToPassToPlaysItShortToHisSecondPlace)
{
    w.SetUpRestart(MATCH_STATE_GOALKICK, 0, -120064, 10000);
    auto* pool = w.PoolOf<CPlacementGoalKick>(0, AI_POOL_GOALKICK);
    // Everybody too near the ball for a pass.
    for (int i = 1; i <= 10; ++i)
        w.Put(P(0, i), -120064 + 500 * i, 22784 - 4000);
    w.Settle();
    EXPECT_EQ(pool->DoDecision().score, 0);
    w.TakerStarts();
    pool->Update();
    EXPECT_EQ(P(0, 0)->m_Status.command, PLAYER_COMMAND_SHORTPASS);
}

TEST_F(Restart, AHumanKeeperTakesTheGoalKickHimself)
{
    w.SetUpRestart(MATCH_STATE_GOALKICK, 0, -120064, 10000);
    P(0, 0)->m_iControlMode = CONTROL_MODE_HUMAN;
    w.TakerStarts();
    w.PoolOf<CPlacementGoalKick>(0, AI_POOL_GOALKICK)->Update();
    EXPECT_EQ(P(0, 0)->m_Status.command, PLAYER_COMMAND_PLACEMENT);
}

// ---------------------------------------------------------------------------------------------
// Corner

TEST_F(Restart, ACornerPlacesBothSidesAndTheDefendersMarkTheAttackers)
{
    w.SetUpRestart(MATCH_STATE_CORNERKICK, 0, 134656, 85504);
    auto* attack = w.PoolOf<CPlacementCornerKick>(0, AI_POOL_CORNERKICK);
    auto* defence = w.PoolOf<CPlacementCornerKick>(1, AI_POOL_CORNERKICK);
    CPlayer* kicker = attack->GetKicker();
    ASSERT_EQ(kicker, w.S().pRestartTaker);
    // The kicker by the flag, beyond the lines, with the ball.
    EXPECT_LE(SetPieceWorld::Distance(kicker, M3DXVector3(134656, 0, 85504)), 10240);
    EXPECT_GE(kicker->m_Status.position.z, 85504);
    EXPECT_EQ(w.S().pBallOwner, kicker);
    EXPECT_EQ(kicker->m_Status.command, PLAYER_COMMAND_PLACEMENT);
    // The short-corner partner three cells back and three in from the corner.
    CPlayer* partner = attack->GetPartner();
    ASSERT_NE(partner, nullptr);
    EXPECT_LE(std::abs(partner->m_Status.position.x - 13 * 8192), 4096);
    EXPECT_LE(std::abs(partner->m_Status.position.z - 7 * 8192), 4096);
    // The first defender 22400 from the ball towards the penalty spot; the far post guarded.
    CPlayer* first = defence->GetKicker();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(SetPieceWorld::Distance(first, M3DXVector3(134656, 0, 85504)), 22400, 8);
    EXPECT_LT(first->m_Status.position.x, 134656);
    EXPECT_LT(first->m_Status.position.z, 85504);
    ASSERT_NE(defence->GetPartner(), nullptr);
    EXPECT_EQ(defence->GetPartner()->m_Status.position, M3DXVector3(134656 - 1000, 0, -8000));
    ExpectKeepersOnTheirGoalLines();

    // The defenders pair with the attackers: the first defender takes the partner.
    w.Tick();
    auto* mark = static_cast<CMarkPool*>(w.Team(1)->m_pAIPool[AI_POOL_MARK]);
    EXPECT_EQ(mark->GetPlayerMarkID(first->m_iIndex), partner->m_iIndex);
    int pairs = 0;
    for (int i = 1; i <= 10; ++i) {
        const int target = mark->GetPlayerMarkID(i);
        if (target < 0)
            continue;
        ++pairs;
        EXPECT_NE(target, kicker->m_iIndex) << "nobody marks the kicker";
    }
    // Eight attackers besides the kicker and his partner, eight defenders besides the first and
    // the guard, and the partner's marker.
    EXPECT_EQ(pairs, 9);
}

TEST_F(Restart, InTrainingTheDefendersDoNotMarkAtACorner)
{
    w.Record().aiType = 5;
    w.SetUpRestart(MATCH_STATE_CORNERKICK, 0, 134656, 85504);
    w.Tick();
    EXPECT_EQ(w.Team(1)->m_pAIPool[AI_POOL_MARK]->m_iCount, 0);
    // Nobody stands by the flag with the kicker, the defender of his place number included.
    for (int i = 0; i <= 10; ++i)
        EXPECT_GE(SetPieceWorld::Distance(P(1, i), w.Ball()->m_Position), 20000) << i;
}

TEST_F(Restart, TheCornerPoolsHoldTheirPlayersUntilTheDefendersWinTheBall)
{
    w.SetUpRestart(MATCH_STATE_CORNERKICK, 0, 134656, 85504);
    w.Tick();
    w.Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    w.PlaceBall(120000, 0);
    w.Tick();
    EXPECT_NE(w.Team(0)->m_pAIPool[AI_POOL_CORNERKICK]->m_iCount, 0);
    EXPECT_NE(w.Team(1)->m_pAIPool[AI_POOL_CORNERKICK]->m_iCount, 0);
    // An attacker's touch keeps them; a defender's releases both sides.
    w.GiveBall(P(0, 9));
    w.Tick();
    EXPECT_NE(w.Team(1)->m_pAIPool[AI_POOL_CORNERKICK]->m_iCount, 0);
    w.GiveBall(P(1, 3));
    w.Tick();
    EXPECT_EQ(w.Team(0)->m_pAIPool[AI_POOL_CORNERKICK]->m_iCount, 0);
    EXPECT_EQ(w.Team(1)->m_pAIPool[AI_POOL_CORNERKICK]->m_iCount, 0);
}

TEST_F(Restart, TheCornerKickersChoiceBecomesHisKickThroughBallsIncluded)
{
    w.SetUpRestart(MATCH_STATE_CORNERKICK, 0, 134656, 85504);
    auto* pool = w.PoolOf<CPlacementCornerKick>(0, AI_POOL_CORNERKICK);
    CPlayer* kicker = pool->GetKicker();
    struct Case {
        int kind, score, command;
    } cases[] = {{2, 100, PLAYER_COMMAND_SHORTPASS},
                 {3, 100, PLAYER_COMMAND_SHORTPASS},
                 {6, 100, PLAYER_COMMAND_LONGPASS},
                 {0, 0, PLAYER_COMMAND_LONGPASS}};
    for (const Case& c : cases) {
        kicker->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        pool->CarryOut(_CPUDecision{c.kind, c.score, P(0, 9), M3DXVector3(120000, 0, 5000)});
        EXPECT_EQ(kicker->m_Status.command, c.command) << c.kind;
    }
    // Once the taker's action has started and his Placement command has ended, a computer
    // kicker standing with the ball decides.
    kicker->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    w.TakerStarts();
    ASSERT_EQ(kicker->m_Status.command, PLAYER_COMMAND_WAIT);
    pool->Update();
    EXPECT_TRUE(kicker->m_Status.command == PLAYER_COMMAND_SHORTPASS || kicker->m_Status.command == PLAYER_COMMAND_LONGPASS);
}

// ---------------------------------------------------------------------------------------------
// Free kick

TEST_F(Restart, AFreeKickWallOfItsSizeStandsOnTheLineToTheNearPost)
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
        SCOPED_TRACE("free kick at " + std::to_string(c.x) + "," + std::to_string(c.z));
        w.StartInPlay();
        w.SetUpRestart(MATCH_STATE_FREEKICK, 0, c.x, c.z);
        auto* pool = w.PoolOf<CPlacementFreekick>(1, AI_POOL_FREEKICK);
        ASSERT_EQ(pool->GetWallSize(), c.wall);
        const M3DXVector3 ball(c.x, 0, c.z);
        EXPECT_EQ(w.Ball()->m_Position, ball);
        const M3DXVector3 nearPost(135168, 0, c.z <= 0 ? -10240 : 10240);
        for (int k = 0; k < c.wall; ++k) {
            const CPlayer* p = pool->m_pMembers[k];
            const M3DXVector3& at = p->m_Status.position;
            if (k == 0) {
                // 96 units of 256 from the ball, towards the near post.
                EXPECT_NEAR(SetPieceWorld::Distance(at, ball), 24576, 512);
                EXPECT_LT(SetPieceWorld::Distance(at, nearPost), SetPieceWorld::Distance(ball, nearPost));
            } else {
                EXPECT_NEAR(SetPieceWorld::Distance(at, pool->m_pMembers[k - 1]->m_Status.position), 1300, 4) << k;
            }
            // The wall faces the ball as one man.
            const CPlayer* lead = pool->m_pMembers[0];
            const M3DXVector3& leadAt = lead->m_Status.position;
            EXPECT_EQ(p->m_Status.facing, lead->m_Status.facing) << k;
            EXPECT_EQ(lead->m_Status.direction, CVectorHelper::DirFromCoordinate(ball.x - leadAt.x, ball.z - leadAt.z));
            EXPECT_EQ(p->m_Status.command, PLAYER_COMMAND_FOOL) << k;
            const int stance = pool->GetWallStance(k);
            EXPECT_TRUE(stance == 10 || stance == 11) << k;
        }
        // Apart from the kicker and the wall nobody stands within three cells of the ball.
        CPlayer* kicker = w.S().pRestartTaker;
        ASSERT_NE(kicker, nullptr);
        EXPECT_EQ(kicker->m_Status.command, PLAYER_COMMAND_PLACEMENT);
        for (int side = 0; side < 2; ++side)
            for (int i = 1; i <= 10; ++i) {
                const CPlayer* p = P(side, i);
                bool wall = false;
                for (int k = 0; k < c.wall; ++k)
                    wall = wall || pool->m_pMembers[k] == p;
                if (p == kicker || wall)
                    continue;
                EXPECT_FALSE(InBlock(w.Team(side), p->m_Status.position, ball)) << side << "." << i;
            }
        w.world.KickOff();
    }
}

TEST_F(Restart, TheFreeKickTakerHoldsTheBallWhicheverSideIsAwardedIt)
{
    // The defending side's pool starts after the awarded side's when side 0 is awarded: it must
    // not take the ball off the taker, or his kick never comes.
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("awarded to side " + std::to_string(side));
        w.StartInPlay();
        const int x = w.Team(side)->ConvertPos(135168 - 20000);
        w.SetUpRestart(MATCH_STATE_OFFSIDE, side, x, 3000);
        CPlayer* kicker = w.S().pRestartTaker;
        ASSERT_NE(kicker, nullptr);
        EXPECT_EQ(kicker->GetTeamID(), side);
        EXPECT_EQ(w.S().pBallOwner, kicker);
        EXPECT_EQ(w.Ball()->m_Position, M3DXVector3(x, 0, 3000));
        w.world.KickOff();
    }
}

// A free kick 23 m from the goal goes to the side's specialist. These sides' keepers once carried
// the free-kick and shooting flags in the database and ran the length of the pitch to take it.
TEST_F(Restart, TheFreeKickSpecialistNearTheGoalIsNeverTheKeeper)
{
    for (const int team : {75, 80, 190, 212}) {
        SCOPED_TRACE("team " + std::to_string(team));
        w.world.Device()->SeedRandom(1);
        w.NewMatch(team, 3);
        w.ComputerOnly();
        w.world.KickOff();
        w.SetUpRestart(MATCH_STATE_FREEKICK, 0, w.Team(0)->ConvertPos(135168 - 23 * 2560), 6000);
        const CPlayer* taker = w.S().pRestartTaker;
        ASSERT_NE(taker, nullptr);
        EXPECT_EQ(taker->m_pTeam, w.Team(0));
        EXPECT_FALSE(taker->IsGK());
    }
}

TEST_F(Restart, AttackersWaitingOffsideAtAFreeKickRunBack)
{
    w.SetUpRestart(MATCH_STATE_FREEKICK, 0, 40000, 20000);
    // The last defender's line, and an attacker beyond it.
    int line = 0;
    for (int i = 1; i <= 10; ++i)
        line = std::max(line, w.FrameX(0, P(1, i)));
    CPlayer* forward = P(0, 9) == w.S().pRestartTaker ? P(0, 10) : P(0, 9);
    w.Put(forward, line + 15000, -30000);
    forward->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    forward->SetState(PLAYER_STATE_WAIT, nullptr);
    w.Tick();
    EXPECT_EQ(w.Team(0)->m_iOffsideLine, line);
    EXPECT_EQ(forward->m_Status.command, PLAYER_COMMAND_RUNTO);
    EXPECT_LE(forward->m_CmdRunTo.GetParam().destination.x, line);
}

TEST_F(Restart, AFreeKickShotsPower)
{
    // The kicker wide of the goal: an offside free kick's shot is never harder than 78, a foul free
    // kick's grows with the distance.
    struct Case {
        int state, lo, hi;
    } cases[] = {{MATCH_STATE_OFFSIDE, 60, 78}, {MATCH_STATE_FREEKICK, 65, 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        int shots = 0;
        for (unsigned seed = 1; seed <= 40 && shots < 5; ++seed) {
            w.StartInPlay(2, seed);
            w.SetUpRestart(c.state, 0, 47000, 18000);
            auto* pool = w.PoolOf<CPlacementFreekick>(0, AI_POOL_FREEKICK);
            CPlayer* kicker = pool->GetKicker();
            ASSERT_NE(kicker, nullptr);
            w.Put(kicker, 47000, 20000);
            w.Settle();
            const _CPUDecision d = pool->DoDecision();
            if (d.kind != 7)
                continue;
            ++shots;
            EXPECT_GE(d.point.z, c.lo);
            EXPECT_LE(d.point.z, c.hi);
        }
        EXPECT_GT(shots, 0);
    }
}

TEST_F(Restart, NoShotFromAFreeKickInTheKickersOwnHalf)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        w.StartInPlay(2, seed);
        w.SetUpRestart(MATCH_STATE_FREEKICK, 0, -30000, 0);
        auto* pool = w.PoolOf<CPlacementFreekick>(0, AI_POOL_FREEKICK);
        EXPECT_EQ(pool->GetWallSize(), 0);
        EXPECT_NE(pool->DoDecision().kind, 7) << seed;
        // A computer kicker is given his kick when his action starts.
        w.TakerStarts();
        const int command = pool->GetKicker()->m_Status.command;
        EXPECT_TRUE(command == PLAYER_COMMAND_SHORTPASS || command == PLAYER_COMMAND_LONGPASS) << seed;
    }
}

} // namespace
