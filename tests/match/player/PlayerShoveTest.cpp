// The shove grid: bodies on one spot split by strength, keepers in their own area stand firm, a
// wall jumps together, a duel for the ball slows the loser, and the ball owner keeps his grid
// entry on either side.
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

namespace {

using gvtest::PlayerWorld;

class PlayerShove : public ::testing::Test {
protected:
    // The grid cells come from the team's grid update, the first step of a match tick.
    void Shove()
    {
        world.Team(0)->CalGridCoordinates();
        world.Team(1)->CalGridCoordinates();
        world.Shove()->ShoveAll();
    }
    void Standing(CPlayer* p, int x, int z, int direction)
    {
        p->SetAvailable(1);
        world.Place(p, x, z, direction);
    }

    PlayerWorld world;
};

TEST_F(PlayerShove, TeamMatesOnOneSpotSplitByStrength)
{
    // The first entered yields as much as the other is stronger, on either side.
    for (int side = 0; side < 2; ++side) {
        CPlayer* first = world.Player(side, 2);
        CPlayer* second = world.Player(side, 5);
        world.ClearPitchBut({first, second});
        world.SetAbility(first, 1, 60);
        world.SetAbility(second, 1, 90);
        Standing(first, 30000, 10000, 4);
        Standing(second, 30000, 10000, 12);
        Shove();
        EXPECT_EQ(first->m_Status.position, M3DXVector3(30000 - 840, 0, 10000)) << side;
        EXPECT_EQ(second->m_Status.position, M3DXVector3(30000 + 560, 0, 10000)) << side;
        EXPECT_EQ(first->m_Status.inContact, 0);
    }
}

TEST_F(PlayerShove, OverlapIsSplitAlongTheLineBetweenThem)
{
    CPlayer* a = world.Player(0, 3);
    CPlayer* b = world.Player(1, 3);
    world.ClearPitchBut({a, b});
    Standing(a, 0, 0, 4);
    Standing(b, 1000, 0, 12);
    Shove();
    // Equal strengths share the 400 of overlap; opponents in contact know it.
    EXPECT_EQ(a->m_Status.position, M3DXVector3(-200, 0, 0));
    EXPECT_EQ(b->m_Status.position, M3DXVector3(1200, 0, 0));
    EXPECT_EQ(a->m_Status.inContact, 2);
    EXPECT_EQ(b->m_Status.inContact, 2);
    EXPECT_EQ(a->m_Status.pContactPartner, b);
    EXPECT_EQ(b->m_Status.pContactPartner, a);
    // Each lies on the other's negative side: b ahead-left of a (facing +x), a ahead-left of b
    // (facing -x).
    Standing(a, 0, 0, 4);
    Standing(b, 1000, -1000, 12);
    Shove();
    EXPECT_EQ(a->m_Status.contactSide, 1);
    EXPECT_EQ(b->m_Status.contactSide, 1);
    Standing(b, 1000, 1000, 12);
    Shove();
    EXPECT_EQ(a->m_Status.contactSide, 0);
    EXPECT_EQ(b->m_Status.contactSide, 0);
}

TEST_F(PlayerShove, AKeeperInHisOwnAreaStandsFirm)
{
    // Side 1 defends the +x goal at kick-off.
    CPlayer* keeper = world.Player(1, 0);
    CPlayer* forward = world.Player(0, 9);
    world.ClearPitchBut({keeper, forward});
    Standing(keeper, 120000, 0, 12);
    Standing(forward, 120500, 0, 4);
    Shove();
    EXPECT_EQ(keeper->m_Status.position, M3DXVector3(120000, 0, 0));
    EXPECT_EQ(forward->m_Status.position, M3DXVector3(120000 + 1400, 0, 0));

    // Outside his area he is shoved like anyone.
    Standing(keeper, 60000, 0, 12);
    Standing(forward, 60500, 0, 4);
    Shove();
    EXPECT_EQ(keeper->m_Status.position, M3DXVector3(60000 - 450, 0, 0));

    // Nobody finds a keeper in the grid: his own team-mates entered after him pass through.
    CPlayer* own = world.Player(1, 0);
    CPlayer* mate = world.Player(1, 2);
    world.ClearPitchBut({own, mate});
    Standing(own, 60000, 0, 12);
    Standing(mate, 60000, 0, 12);
    Shove();
    EXPECT_EQ(own->m_Status.position, M3DXVector3(60000, 0, 0));
    EXPECT_EQ(mate->m_Status.position, M3DXVector3(60000, 0, 0));
}

TEST_F(PlayerShove, AWallJumpingTogetherIsNotSeparated)
{
    CPlayer* a = world.Player(0, 4);
    CPlayer* b = world.Player(1, 5);
    world.ClearPitchBut({a, b});
    Standing(a, 0, 0, 4);
    Standing(b, 800, 0, 4);
    a->SetBehavior(PLAYER_BEHAVIOR_DEFENDER_WALL_JUMP);
    b->SetBehavior(PLAYER_BEHAVIOR_DEFENDER_WALL_JUMP_M);
    Shove();
    EXPECT_EQ(a->m_Status.position, M3DXVector3(0, 0, 0));
    EXPECT_EQ(b->m_Status.position, M3DXVector3(800, 0, 0));
    // One of them in the wall is not enough.
    b->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    Shove();
    EXPECT_NE(b->m_Status.position, M3DXVector3(800, 0, 0));
}

TEST_F(PlayerShove, ADuelForTheBallSlowsTheOneFartherFromIt)
{
    CPlayer* owner = world.Player(0, 7);
    CPlayer* rival = world.Player(1, 7);
    world.ClearPitchBut({owner, rival});
    Standing(owner, 0, 0, 4);
    Standing(rival, 0, 1500, 4);
    world.GiveBall(owner);
    for (CPlayer* p : {owner, rival})
        p->m_Status.targetSpeed = 1000;
    struct Case {
        int ownerBall, rivalBall;
        int ownerSpeed, rivalSpeed;
    };
    const Case cases[] = {
        // Side by side with the rival nearer the ball: the owner keeps 80 percent.
        {1200, 800, 1001 * 80 / 100, 1001 * 90 / 100},
        // The owner nearer: both keep 90 percent.
        {800, 1200, 1001 * 90 / 100, 1001 * 90 / 100},
    };
    for (const Case& c : cases) {
        owner->m_Status.ballBearing.GiveDistance(c.ownerBall);
        rival->m_Status.ballBearing.GiveDistance(c.rivalBall);
        Shove();
        EXPECT_EQ(owner->m_Status.contactSpeed, c.ownerSpeed);
        EXPECT_EQ(rival->m_Status.contactSpeed, c.rivalSpeed);
        EXPECT_EQ(owner->m_Status.speedFactor, c.ownerSpeed * 256 / 1000);
        EXPECT_EQ(rival->m_Status.speedFactor, c.rivalSpeed * 256 / 1000);
    }
    // The stronger runner keeps more.
    world.SetAbility(rival, 1, 99);
    Shove();
    EXPECT_GT(rival->m_Status.contactSpeed, 1001 * 90 / 100);
    EXPECT_LT(owner->m_Status.contactSpeed, 1001 * 90 / 100);
}

TEST_F(PlayerShove, TheBallOwnerKeepsHisGridEntryOnEitherSide)
{
    // Three of a side crowd one cell with the owner second in; the fourth must still meet the
    // owner. In the other side's crowded cell nobody is kept: its fourth meets the third.
    for (int ownerSide = 0; ownerSide < 2; ++ownerSide) {
        const int other = 1 - ownerSide;
        world.ClearPitchBut({});
        const int xs[2] = {ownerSide == 0 ? 0 : 40960, ownerSide == 0 ? 40960 : 0};
        for (int side = 0; side < 2; ++side)
            for (int i = 2; i <= 5; ++i)
                Standing(world.Player(side, i), xs[side] - 3000 + 1500 * (i - 2), 2000 * (i % 2), 4);
        CPlayer* owner = world.Player(ownerSide, 3);
        world.GiveBall(owner);
        Shove();
        EXPECT_EQ(world.Player(ownerSide, 5)->m_Status.pContactPartner, owner) << "owner side " << ownerSide;
        EXPECT_EQ(world.Player(other, 5)->m_Status.pContactPartner, world.Player(other, 4)) << "owner side " << ownerSide;
    }
}

TEST_F(PlayerShove, NeighboursMeetAcrossEveryCellEdgeUpToTheGridsBorder)
{
    // Cells are 8192 wide with edges at 4096 + 8192k; the grid ends at columns -16..16 and rows
    // -10..10. Two team-mates straddle an edge corner in each of the eight directions and must
    // meet; two cells apart they must not.
    const int corners[][2] = {{4096, 4096}, {-126976, -77824}, {126976, 77824}, {-126976, 77824}, {126976, -77824}};
    for (int side = 0; side < 2; ++side) {
        CPlayer* a = world.Player(side, 2);
        CPlayer* b = world.Player(side, 5);
        world.ClearPitchBut({a, b});
        for (const auto& corner : corners)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz) {
                    if (dx == 0 && dz == 0)
                        continue;
                    for (int apart : {0, 1}) {
                        const int far = apart ? 8192 : 0;
                        Standing(a, corner[0] - 500 * dx, corner[1] - 500 * dz, 4);
                        Standing(b, corner[0] + (500 + far) * dx, corner[1] + (500 + far) * dz, 4);
                        a->m_Status.pContactPartner = b->m_Status.pContactPartner = nullptr;
                        Shove();
                        EXPECT_EQ(b->m_Status.pContactPartner, apart ? nullptr : a)
                            << side << " at " << corner[0] << "," << corner[1] << " towards " << dx << "," << dz;
                    }
                }
    }
}

} // namespace
