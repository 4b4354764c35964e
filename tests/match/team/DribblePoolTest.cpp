// The ball owner's pool: the weighted draw, offside judgement, the keep-the-ball score, the
// pass scores' hard limits, and the dribble's sectors, target and tricks.
#include "support/TeamWorld.h"

#include "match/team/DribblePool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gvtest::TeamWorld;

class DribblePoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.OpenPlay();
        team = w.Team(0);
        pool = static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]);
    }
    CPlayer* P(int i) { return w.P(0, i); }
    CPlayer* Op(int i) { return w.P(1, i); }

    TeamWorld w;
    CTeam* team;
    CDribblePool* pool;
};

_CPUDecision D(int kind, int score) { return _CPUDecision{kind, score, nullptr, M3DXVector3()}; }

TEST_F(DribblePoolTest, SelectOneDecisionDrawsByWeightAboveTheThreshold)
{
    // Nothing reaches the threshold: no draw at all.
    _CPUDecision low[4] = {D(2, 900), D(2, 10), D(3, 20), D(5, 30)};
    w.world.Device()->SeedRandom(4);
    const int next = w.world.Device()->GetRandom()->Next();
    w.world.Device()->SeedRandom(4);
    EXPECT_EQ(pool->SelectOneDecision(low, 4, 31, 1), -1);
    EXPECT_EQ(w.world.Device()->GetRandom()->Next(), next);

    // Entry 0 is never drawn and a kind-0 entry never comes out.
    _CPUDecision mixed[3] = {D(2, 5000), D(0, 100), D(2, 300)};
    int counts[3] = {0, 0, 0}, none = 0;
    w.world.Device()->SeedRandom(11);
    for (int i = 0; i < 4000; ++i) {
        const int r = pool->SelectOneDecision(mixed, 3, 0, 1);
        if (r < 0)
            ++none;
        else
            ++counts[r];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
    // The kind-0 entry's weight still counts: a quarter of the draws fall on it and give nothing.
    EXPECT_NEAR(none, 1000, 120);
    EXPECT_NEAR(counts[2], 3000, 120);

    // Weights 100 and 300 share the draws about 1 : 3 when any entry may be kept.
    _CPUDecision pair[3] = {D(1, 0), D(2, 100), D(3, 300)};
    counts[1] = counts[2] = 0;
    for (int i = 0; i < 4000; ++i) {
        const int r = pool->SelectOneDecision(pair, 3, 0, 1);
        ASSERT_NE(r, 0);
        if (r > 0)
            ++counts[r];
    }
    EXPECT_NEAR(counts[1], 1000, 120);
    EXPECT_NEAR(counts[2], 3000, 120);

    // Without keepAny an entry that is not the last must also win a second draw above the
    // threshold (with score 100 and threshold 90, 10 times in 101); the last entry is kept as
    // drawn. Half the draws fall on each.
    _CPUDecision strict[3] = {D(1, 0), D(2, 100), D(3, 100)};
    int first = 0, last = 0;
    for (int i = 0; i < 8000; ++i) {
        const int r = pool->SelectOneDecision(strict, 3, 90, 0);
        first += r == 1;
        last += r == 2;
    }
    EXPECT_NEAR(first, 394, 60);
    EXPECT_NEAR(last, 3980, 120);
}

TEST_F(DribblePoolTest, OffsideJudgement)
{
    team->m_iOffsideLine = 60000;
    CPlayer* p = P(9);
    struct Case {
        int x;
        int offsideOf1000;
    } cases[] = {{60000, 0}, {59000, 0}, {60001, 842}, {68000, 842}, {68001, 1000}, {100000, 1000}};
    for (const Case& c : cases) {
        w.Put(p, c.x, 0);
        int offside = 0;
        w.world.Device()->SeedRandom(21);
        for (int i = 0; i < 10100; ++i)
            offside += pool->IsPlayerOffside(p) ? 1 : 0;
        EXPECT_NEAR(offside * 1000 / 10100, c.offsideOf1000, 15) << "x " << c.x;
    }
    // The other side's frame.
    w.Team(1)->m_iOffsideLine = -60000;
    CDribblePool* other = static_cast<CDribblePool*>(w.Team(1)->m_pAIPool[AI_POOL_DRIBBLE]);
    w.Put(Op(9), -70000, 0);
    EXPECT_TRUE(other->IsPlayerOffside(Op(9)));
    w.Put(Op(9), -50000, 0);
    EXPECT_FALSE(other->IsPlayerOffside(Op(9)));
}

// Keeping the ball is worth more the further up the pitch, nothing for a keeper or in the own box.
TEST_F(DribblePoolTest, BallOwnerScoreByArea)
{
    struct Case {
        int place, x, z, score;
    } cases[] = {
        {7, -40000, 0, 20},      // own half: 40 >> 1
        {7, 20000, 0, 80},       // middle third: 40 << 1
        {7, 90000, 57344, 40},   // attack area, wide of the box
        {9, 105000, 0, 160},     // in front of the goal: 40 << 2
        {4, -100000, 0, 0},      // his own penalty area
        {0, 20000, 0, 0},        // a keeper
    };
    for (const Case& c : cases) {
        CPlayer* p = P(c.place);
        w.Put(p, c.x, c.z, 4);
        w.GiveBall(p);
        w.Settle();
        EXPECT_EQ(pool->GetBallOwnerScore(-1), c.score) << "place " << c.place << " at " << c.x << "," << c.z;
    }
    // An opponent close in front of him makes keeping the ball poor.
    w.Put(P(7), 20000, 0, 4);
    w.GiveBall(P(7));
    w.Put(Op(5), 26000, 0);
    w.Settle();
    // n = -2 for him, +1 in the middle third, -1 crowded by him: 40 >> 2.
    EXPECT_EQ(pool->GetBallOwnerScore(-1), 10);
}

TEST_F(DribblePoolTest, PassScoresRefuseImpossiblePasses)
{
    w.Put(P(7), 0, 0, 4);
    w.GiveBall(P(7));
    w.Put(P(8), 20000, 10000, 12);
    w.Settle();
    EXPECT_GT(pool->GetShortPassScore(P(8), -1), 0);
    EXPECT_EQ(pool->GetShortPassScore(P(7), -1), 0) << "not to himself";
    // Too close and too far for a short pass.
    w.Put(P(8), 8000, 0, 12);
    w.Settle();
    EXPECT_EQ(pool->GetShortPassScore(P(8), -1), 0);
    w.Put(P(8), 65000, 0, 12);
    w.Settle();
    EXPECT_EQ(pool->GetShortPassScore(P(8), -1), 0);
    // Far beyond the offside line: nothing at all.
    w.Put(P(8), 30000, 0, 12);
    w.Settle();
    team->m_iOffsideLine = 10000;
    EXPECT_EQ(pool->GetShortPassScore(P(8), -1), 0);
    EXPECT_EQ(pool->GetLongPassScore(P(8), -1), 0);
    EXPECT_EQ(pool->GetThroughPassScore(P(8), nullptr), 0);
    // The keeper takes no long or through pass; the easiest level plays no through pass.
    EXPECT_EQ(pool->GetLongPassScore(P(0), -1), 0);
    team->m_iOffsideLine = 100000;
    w.Record().difficulty = 0;
    EXPECT_EQ(pool->GetThroughPassScore(P(8), nullptr), 0);
}

TEST_F(DribblePoolTest, OpponentsCloseSectorsAndTheEasyLevelsReactLate)
{
    CPlayer* owner = P(7);
    w.Put(owner, 0, 0, 4);
    w.GiveBall(owner);
    ASSERT_TRUE(pool->Add(7));
    // Two opponents: one ahead to the right, one behind.
    w.Put(Op(4), 6000, 6000);
    w.Put(Op(5), -6000, 0);
    w.Settle();
    int flags[16];
    for (int difficulty : {3, 0}) {
        w.Record().difficulty = difficulty;
        CDribblePool::nDribbleDirChangeDelayFrames = 0;
        pool->CheckAvailDribbleDir(flags);
        const int ahead = CVectorHelper::DirFromCoordinate(6000, 6000);
        const int behind = CVectorHelper::DirFromCoordinate(-6000, 0);
        EXPECT_EQ(flags[ahead], 0) << "difficulty " << difficulty;
        // At difficulty 0 only the first closure of the scan counts, and for 80 ticks none.
        EXPECT_EQ(flags[behind], difficulty == 0 ? 1 : 0) << "difficulty " << difficulty;
        EXPECT_EQ(CDribblePool::nDribbleDirChangeDelayFrames, difficulty == 0 ? 80 : 0);
    }
    // Still delayed: no opponent closes anything, but the end line does.
    w.Put(owner, 115000, 0, 4);
    w.Put(Op(4), 121000, 6000);
    w.Settle();
    pool->CheckAvailDribbleDir(flags);
    for (int s = 1; s <= 7; ++s)
        EXPECT_EQ(flags[s], 0) << "towards the end line, sector " << s;
    EXPECT_EQ(flags[12], 1);
    // Every sector closed: no free way.
    for (int i = 1; i <= 8; ++i)
        w.Put(Op(i), 115000 + CVectorHelper::Vec3FromDirAndLen(5000, 2 * i - 1).x,
              CVectorHelper::Vec3FromDirAndLen(5000, 2 * i - 1).z);
    w.Record().difficulty = 3;
    CDribblePool::nDribbleDirChangeDelayFrames = 0;
    w.Settle();
    EXPECT_EQ(pool->CheckAvailDribbleDir(flags), 0);
}

TEST_F(DribblePoolTest, TheDribbleTargetStaysOnThePitch)
{
    CPlayer* owner = P(7);
    pool->Add(7);
    struct Case {
        int x, z, direction;
    } cases[] = {{0, 0, 4}, {131000, 0, 4}, {132000, 0, 12}, {0, -82000, 0}, {-131000, 0, 12}, {10000, 83000, 8}};
    for (const Case& c : cases) {
        w.Put(owner, c.x, c.z, c.direction);
        w.GiveBall(owner);
        owner->m_Status.behavior = PLAYER_BEHAVIOR_CONTROL_HIGH; // runs along his facing
        w.Settle();
        pool->UpdateAttackDirection();
        // Somebody near, so that the direction is worked out.
        w.Put(Op(3), c.x - CVectorHelper::Vec3FromDirAndLen(9000, c.direction).x,
              c.z - CVectorHelper::Vec3FromDirAndLen(9000, c.direction).z);
        w.Settle();
        CDribblePool::nDribbleDirChangeDelayFrames = 0;
        pool->DoDribble();
        const M3DXVector3 target = pool->GetRememberedPoint();
        EXPECT_LE(std::abs(target.x), 132608) << c.x << "," << c.z;
        EXPECT_LE(std::abs(target.z), 83456) << c.x << "," << c.z;
        EXPECT_EQ(owner->m_Status.command, PLAYER_COMMAND_DRIBBLE);
        if (c.x == 0 && c.z == 0) {
            EXPECT_EQ(target, M3DXVector3(4096, 0, 0)) << "one step along the free attack sector";
        }
    }
}

// A skilled dribbler near the box tries a trick against a close opponent in whichever direction
// he runs, when he runs the way the attack goes.
TEST_F(DribblePoolTest, TricksStartInEveryDirectionOfTheAttack)
{
    CPlayer* owner = P(9);
    for (int direction : {0, 4, 8, 15}) {
        pool->Add(9);
        owner->m_pDataBase->specialSkill[5] = 1;
        w.Put(owner, 100000, 20000, direction);
        w.GiveBall(owner);
        // Running with the ball the way he faces.
        owner->m_Status.targetSpeed = owner->m_Status.speed = owner->m_Status.runSpeed;
        const M3DXVector3 ahead = owner->m_Status.position + CVectorHelper::Vec3FromDirAndLen(20000, direction);
        _Cmd_Param_Dribble run = {0, ahead};
        owner->SetCommand(PLAYER_COMMAND_DRIBBLE, &run);
        ASSERT_EQ(owner->m_Status.state, PLAYER_STATE_RUNTOWITHBALL) << "direction " << direction;
        owner->m_Status.behavior = PLAYER_BEHAVIOR_CONTROL_HIGH; // along his facing: the attack sector is his facing
        w.Put(Op(4), 100000 + CVectorHelper::Vec3FromDirAndLen(6000, direction).x,
              20000 + CVectorHelper::Vec3FromDirAndLen(6000, direction).z);
        w.Settle();
        owner->m_Status.ballBearing.GiveDistance(500);
        pool->UpdateAttackDirection();
        ASSERT_EQ(pool->GetAttackMode(), 2);
        owner->m_iCoachSpecialDribble = 0;
        pool->DoDribble();
        const int trick = owner->m_iCoachSpecialDribble & 0xFFFF;
        EXPECT_TRUE(trick == 0x4005 || trick == 0x8005 || trick == 0xC005) << "direction " << direction;
        EXPECT_EQ(owner->m_iCoachSpecialDribbleParam, direction);
        pool->Remove(9);
    }
    // Without the skill, no trick.
    pool->Add(9);
    owner->m_pDataBase->specialSkill[5] = 0;
    owner->m_iCoachSpecialDribble = 0;
    owner->m_Status.state = PLAYER_STATE_RUNTOWITHBALL;
    pool->DoDribble();
    EXPECT_EQ(owner->m_iCoachSpecialDribble, 0);
}

TEST_F(DribblePoolTest, MembershipAndHolding)
{
    CPlayer* owner = P(6);
    w.Put(owner, 0, 0, 4);
    w.GiveBall(owner);
    EXPECT_EQ(pool->Add(6), 1);
    EXPECT_EQ(pool->Add(6), 0) << "already the member";
    EXPECT_EQ(owner->m_Status.pool, pool);
    // A new owner takes the one place.
    EXPECT_EQ(pool->Add(5), 1);
    EXPECT_EQ(owner->m_Status.pool, nullptr);
    EXPECT_EQ(TeamWorld::Members(pool), std::vector<int>{5});
    // A human owner is refused.
    P(4)->SetInputHandle(w.world.ai->GetInputManager()->GetInput(0));
    P(4)->m_pInput = w.world.ai->GetInputManager()->GetInput(0);
    EXPECT_EQ(pool->Add(4), 0);
    P(4)->m_pInput = nullptr;
    // Once he no longer owns the ball he leaves.
    pool->Update();
    EXPECT_EQ(pool->m_iCount, 0);
    EXPECT_EQ(P(5)->m_Status.pool, nullptr);
}

} // namespace

namespace {

// Right after a kick-off the first pass goes to a team-mate facing the ball from behind it.
TEST_F(DribblePoolTest, TheKickOffPassIsFavouredOnlyAtTheStart)
{
    w.Put(P(9), 0, 1000, 12);
    w.GiveBall(P(9));
    pool->Add(9);
    w.Put(P(6), -20000, 3000); // behind the ball, facing it (towards the attacked goal)
    w.Settle();
    w.S().prevMatchState = MATCH_STATE_KICKOFF;
    for (int tick : {10, 29, 30, 40}) {
        w.S().ticksInState = tick;
        int boosted = 0;
        w.world.Device()->SeedRandom(2);
        for (int k = 0; k < 50; ++k) {
            if (!pool->CheckPosition())
                continue;
            const _CPUDecision& d = pool->GetCurrentDecision();
            // Behind the ball he is no option otherwise.
            boosted += d.param == P(6) && d.kind == 2;
        }
        if (tick <= 29) {
            EXPECT_GT(boosted, 40) << "tick " << tick;
        } else {
            EXPECT_EQ(boosted, 0) << "tick " << tick;
        }
    }
}

TEST_F(DribblePoolTest, TheSidesBestFinisherShootsFromOutsideTheBox)
{
    // The side's best finisher by the database (the outfield starter with the highest attack
    // rating) carries the ball 24 m out, straight in front of goal, facing it, with nobody near
    // and the keeper on his line: a long-range shooter tries his luck from here.
    int best = 1;
    for (int i = 2; i <= 10; ++i)
        if (P(i)->m_pDataBase->ability[0] > P(best)->m_pDataBase->ability[0])
            best = i;
    CPlayer* owner = P(best);
    ASSERT_TRUE(owner->m_pDataBase->specialSkill[2]) << "place " << best << ", attack " << int(owner->m_pDataBase->ability[0]);

    const int goalLine = team->ConvertPos(135168);
    w.Put(owner, goalLine - team->ConvertPos(24 * 2560), 0, team->ConvertDir(4));
    w.Put(Op(0), goalLine - team->ConvertPos(4000), 0, team->ConvertDir(12));
    w.GiveBall(owner);
    pool->Add(best);
    w.Settle();
    for (int seed : {1, 2, 3}) {
        w.world.Device()->SeedRandom(uint32_t(seed));
        ASSERT_EQ(pool->CheckShoot(), 1) << "seed " << seed;
        const _CPUDecision& d = pool->GetCurrentDecision();
        EXPECT_EQ(d.kind, 7);
        EXPECT_GT(d.score, 0);
        // The window lies inside the posts as he sees them.
        EXPECT_LT(d.point.x, d.point.y);
    }
}

} // namespace
