// Position flags of formation spots and the flag utilities of the line-up screens.
#include "support/MatchWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Depth picks the band and side the flank within it. In these cases -16 to -10, -9 to -4, -3 to 3
// and 4 to 9 each have three flags, and sides from -5 to 5 count as the middle. From 10 on the
// middle gives 0x2000, but a wide spot keeps the flag of the band before it: (10, -6) gives 0x800.
TEST(PositionFlags, DetailFlagByDepthAndSide)
{
    struct Case {
        int depth, side, flag;
    };
    const Case cases[] = {
        {-10, 0, 0x8},   {-10, -6, 0x4},  {-10, 6, 0x2},  {-16, 9, 0x2},   {-9, 0, 0x40},    {-4, 0, 0x40},
        {-4, -6, 0x20},  {-9, 6, 0x10},   {-5, -5, 0x40}, {-3, 0, 0x200},  {3, 6, 0x80},     {0, -6, 0x100},
        {4, 0, 0x1000},  {4, -6, 0x800},  {9, 6, 0x400},  {10, 0, 0x2000}, {10, -6, 0x800},  {16, 5, 0x2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTeamManager::GetDetailPosFlag(c.depth, c.side), c.flag) << c.depth << "," << c.side;
}

TEST(PositionFlags, FormationFlagsAndThePlayersSpot)
{
    gvtest::MatchWorld world;
    _TeamFormation* formation = world.Device()->GetTeamFormationInfo(0);
    int flags[11];
    CTeamManager::GetPlyDetailPosFlagFromTeamFormation(flags, formation);
    // The first formation is 4-4-2: keeper, full-backs and centre-backs, a flat four, two strikers.
    const int expected[11] = {0x1, 0x4, 0x8, 0x8, 0x2, 0x100, 0x200, 0x200, 0x80, 0x2000, 0x2000};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(flags[i], expected[i]) << i;
    // Side 1 is given formation 0, the one read above, so its player 4 must get the same flag as
    // expected[4].
    world.Device()->m_NewMatchInfo.formation[1] = 0;
    EXPECT_EQ(world.Flow()->GetPlayerDetailPos(4, 1), 0x2);

    // The twelfth entry is a guard: -7 is no flag, so a write past the eleventh player shows.
    int base[12];
    for (int& b : base)
        b = -7;
    CTeamManager::GetPlyBasePosFlagFromTeamFormation(base, formation);
    const int expectedBase[11] = {0x1, 0x403E, 0x403E, 0x403E, 0x403E, 0x3C0, 0x3C0, 0x3C0, 0x3C0, 0x3C00, 0x3C00};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(base[i], expectedBase[i]) << i;
    // A label asking for more than ten outfield players fills eleven entries and no more.
    _TeamFormation odd = *formation;
    // Four bytes take in the terminating zero. The label asks for three lines of nine: entries 1
    // to 9 get the first group, entry 10 starts the second, and the rest find no room.
    std::memcpy(static_cast<void*>(&odd.entry[0]), "999", 4);
    base[11] = -7;
    CTeamManager::GetPlyBasePosFlagFromTeamFormation(base, &odd);
    EXPECT_EQ(base[9], 0x403E);
    EXPECT_EQ(base[10], 0x3C0);
    EXPECT_EQ(base[11], -7);
}

TEST(PositionFlags, Utilities)
{
    // Each detail flag widens to the whole group holding it, and several flags give the union of
    // their groups. 0x403E holds 0x2 to 0x20 and 0x4000, 0x3C0 holds 0x40 to 0x200, and 0x3C00
    // holds 0x400 to 0x2000.
    EXPECT_EQ(CTeamManager::GetBasePosFlagFromDetailPos(0x8), 0x403E);
    EXPECT_EQ(CTeamManager::GetBasePosFlagFromDetailPos(0x4000), 0x403E);
    EXPECT_EQ(CTeamManager::GetBasePosFlagFromDetailPos(0x1 | 0x200), 0x1 | 0x3C0);
    EXPECT_EQ(CTeamManager::GetBasePosFlagFromDetailPos(0x40 | 0x400), 0x3C0 | 0x3C00);
    EXPECT_EQ(CTeamManager::GetBasePosFlagFromDetailPos(0), 0);
    const int src[3] = {0x1, 0x20, 0x1000};
    int dst[3];
    CTeamManager::GetAllBasePosFlagFromDetailPosFlag(src, dst, 3);
    EXPECT_EQ(dst[0], 0x1);
    EXPECT_EQ(dst[1], 0x403E);
    EXPECT_EQ(dst[2], 0x3C00);

    struct Text {
        int flags, detail, id;
    };
    // Of several flags the lowest decides: 0x8 | 0x2000 gives 10, though 0x2000 alone gives 20. -1
    // means there is no text.
    const Text texts[] = {{0x1 | 0x8, 1, 4}, {0x2, 1, 8},    {0x2000, 1, 20}, {0x8 | 0x2000, 1, 10},
                          {0x4, 0, 6},       {0x8, 0, -1},  {0, 1, -1},      {0x4000, 1, -1}};
    for (const Text& t : texts)
        EXPECT_EQ(CTeamManager::GetPosTextIndex(t.flags, t.detail), t.id) << t.flags << " " << t.detail;

    struct Role {
        int a, b, same;
    };
    // Flank flags match along the same flank whatever their depth, as 0x4 and 0x20 do, and never
    // across it. The middle flags 0x8 and 0x40 do not match each other.
    const Role roles[] = {{0x4, 0x20, 1}, {0x4, 0x2, 0}, {0x2, 0x10, 1}, {0x100, 0x800, 1}, {0x80, 0x400, 1},
                          {0x8, 0x8, 1},  {0x8, 0x40, 0}, {0x100, 0x80, 0}, {0x20, 0x2, 0}};
    for (const Role& r : roles)
        EXPECT_EQ(CTeamManager::CheckPlyPositionRole(r.a, r.b), r.same) << r.a << " " << r.b;

    // With an output array only the fifteen flags 0x1 to 0x4000 are looked at, so 0x8000 is
    // neither written nor counted. With a null array every set bit counts, up to 32 for -1.
    int out[15];
    EXPECT_EQ(CTeamManager::GetPosNumberFromDetailPos(0x1 | 0x8 | 0x2000, out), 3);
    EXPECT_EQ(out[0], 0x1);
    EXPECT_EQ(out[1], 0x8);
    EXPECT_EQ(out[2], 0x2000);
    EXPECT_EQ(CTeamManager::GetPosNumberFromDetailPos(0x8000 | 0x1, out), 1);
    EXPECT_EQ(CTeamManager::GetPosNumberFromDetailPos(0x8000 | 0x1, nullptr), 2);
    EXPECT_EQ(CTeamManager::GetPosNumberFromDetailPos(-1, nullptr), 32);
}

} // namespace
