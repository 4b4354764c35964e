/*
 * Checks a side's grid helpers on lone teams, without setting up a match: positions turned into
 * cells and back, marks on the position grid, and look-ups of available players. MakeTeam links
 * each team to the globals for status and random numbers and makes all eleven places available.
 * The tests then change one team's state and compare the results with fixed values.
 */
#include "match/team/Team.h"

#include "match/MatchRandom.h"
#include "match/TeamManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The random sequence the teams of these tests draw from.
CMatchRandom g_random;
_TeamShareStatus g_status{};

std::unique_ptr<CTeam> MakeTeam(int attackFlag)
{
    std::unique_ptr<CTeam> team(new CTeam);
    g_status.pRandom = &g_random;
    team->m_pShareStatus = &g_status;
    team->m_iAttackFlag = attackFlag;
    for (int i = 0; i < 11; ++i)
        team->GetPlayer(i)->SetAvailable(1);
    return team;
}

TEST(TeamGrid, PositionsAndCellsInTheAttackingFrame)
{
    // A cell is 8192 wide, centred on its multiple, with the lower edge included: 4096 is already
    // column 1 while -4096 is still 0. With flag 0 the sign turns first, so 4097 becomes -4097 and
    // lands in column -1.
    struct Case {
        int attackFlag, x, column;
    } cases[] = {
        {1, 4095, 0}, {1, 4096, 1}, {1, -4096, 0}, {1, -4097, -1}, {1, 135168, 17}, {1, -131072, -16},
        {0, 4096, 0}, {0, 4097, -1}, {0, -4096, 1}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        auto team = MakeTeam(c.attackFlag);
        EXPECT_EQ(team->PosToGrid(c.x), c.column) << "flag " << c.attackFlag << " x " << c.x;
    }
    auto attacksPlus = MakeTeam(1), attacksMinus = MakeTeam(0);
    EXPECT_EQ(attacksPlus->GridToPos(3), 24576);
    EXPECT_EQ(attacksMinus->GridToPos(3), -24576);
    EXPECT_EQ(attacksMinus->ConvertPos(-7), 7);
    // The frame follows the attack flag, which swaps between periods.
    attacksPlus->m_iAttackFlag = 0;
    EXPECT_EQ(attacksPlus->PosToGrid(4097), -1);

    g_random.Seed(3);
    for (int flag = 0; flag <= 1; ++flag) {
        auto team = MakeTeam(flag);
        for (int cell = -16; cell <= 16; ++cell) {
            // Within half a cell of the centre, in the side's frame.
            int centre = team->GridToPos(cell);
            int p = team->GridToPosRandom(cell);
            ASSERT_LE(std::abs(p - centre), 16 * 256) << "flag " << flag << " cell " << cell;
            ASSERT_EQ((team->ConvertPos(p) - team->ConvertPos(centre)) % 256, 0);
        }
    }
}

TEST(TeamGrid, PlayfieldAndStoredCells)
{
    EXPECT_TRUE(CTeam::IsInPlayfield(-16, -10));
    EXPECT_TRUE(CTeam::IsInPlayfield(16, 10));
    EXPECT_FALSE(CTeam::IsInPlayfield(17, 0));
    EXPECT_FALSE(CTeam::IsInPlayfield(0, -11));

    auto team = MakeTeam(0);
    team->GetPlayer(4)->m_Status.position = M3DXVector3(40000, 0, -20000);
    team->CalGridCoordinates();
    // 40000 turns to -40000, or -4.88 cells, and goes to column -5; -20000 turns to 20000, or 2.44
    // cells, and goes to row 2.
    EXPECT_EQ(team->GetPlayer(4)->m_Status.gridColumn, -5);
    EXPECT_EQ(team->GetPlayer(4)->m_Status.gridRow, 2);
    EXPECT_EQ(team->GetPlayer(0)->m_Status.gridColumn, 0);
}

// Reads the whole array, so a mark that spilled past a clipped edge into another cell is counted
// too.
int MarkedCells(const CTeam& team)
{
    int n = 0;
    for (int8_t v : team.m_PositionGrid)
        n += v != 0;
    return n;
}

TEST(TeamGrid, SetGridValueMarksClipsAndClears)
{
    auto team = MakeTeam(1);
    team->SetGridValue(16, 0, 1, 1, -1, false);
    EXPECT_EQ(MarkedCells(*team), 6); // columns 15 and 16 only
    EXPECT_EQ(team->GetGridValue(15, -1), 1);
    EXPECT_EQ(team->GetGridValue(16, 1), 1);
    team->SetGridValue(16, 0, 0, 2, -1, false);
    EXPECT_EQ(team->GetGridValue(16, 0), 3); // values are ORed
    // The value 0 clears the square instead of being ORed in.
    team->SetGridValue(16, 0, 1, 0, -1, false);
    EXPECT_EQ(MarkedCells(*team), 0);

    // Direction 4 drops the column at -1, direction 12 the one at +1. Widening direction 4
    // stretches columns 0..1 to -1..2 and leaves the rows alone.
    struct Case {
        int dir;
        bool widen;
        int c0, c1, r0, r1;
    } cases[] = {
        {-1, false, -1, 1, -1, 1}, {4, false, 0, 1, -1, 1}, {5, false, 0, 1, -1, 1},  {0, false, -1, 1, -1, 0},
        {6, false, 0, 1, 0, 1},    {12, false, -1, 0, -1, 1}, {4, true, -1, 2, -1, 1}, {14, true, -2, 1, -2, 1},
    };
    for (const Case& c : cases) {
        // A new team for each case, because ORed marks would carry over.
        auto t = MakeTeam(1);
        t->SetGridValue(0, 0, 1, 1, c.dir, c.widen);
        for (int col = -3; col <= 3; ++col)
            for (int row = -3; row <= 3; ++row) {
                bool inside = col >= c.c0 && col <= c.c1 && row >= c.r0 && row <= c.r1;
                ASSERT_EQ(t->GetGridValue(col, row), inside ? 1 : 0)
                    << "dir " << c.dir << " widen " << c.widen << " cell " << col << "," << row;
            }
    }
}

TEST(TeamGrid, PlayerLookUpsSkipThoseNotTakingPart)
{
    // The search runs down from the wanted place, then up, and returns the wanted place if nobody
    // is available. Mask 0x7E removes 1 to 6 and gives 0; 0x7F removes 0 too and gives 7.
    struct Case {
        unsigned offMask;
        int wanted, expected;
    } near[] = {
        {0, 6, 6}, {1u << 6, 6, 5}, {0x7Eu, 6, 0}, {0x7Fu, 6, 7}, {0x7FFu, 6, 6}, {1u << 0, 0, 1},
    };
    for (const Case& c : near) {
        auto team = MakeTeam(1);
        for (int i = 0; i < 11; ++i)
            team->GetPlayer(i)->SetAvailable(!(c.offMask >> i & 1));
        EXPECT_EQ(team->GetPlayerNear(c.wanted)->m_iIndex, c.expected) << std::hex << c.offMask;
    }

    auto team = MakeTeam(1);
    for (int n = 0; n <= 10; ++n)
        EXPECT_EQ(team->GetPlayerByOffset(n), team->GetPlayer(n));
    // Offsets count down from the highest available place. Without 9 and 3 the order is 10, 8, 7,
    // 6, 5, 4, 2, 1, 0, so offset 3 gives 1 and offset 1 finds nobody.
    team->GetPlayer(9)->SetAvailable(0);
    team->GetPlayer(3)->SetAvailable(0);
    EXPECT_EQ(team->GetPlayerByOffset(10)->m_iIndex, 10);
    EXPECT_EQ(team->GetPlayerByOffset(9)->m_iIndex, 8);
    EXPECT_EQ(team->GetPlayerByOffset(3)->m_iIndex, 1);
    EXPECT_EQ(team->GetPlayerByOffset(2)->m_iIndex, 0);
    EXPECT_EQ(team->GetPlayerByOffset(1), nullptr);
}

} // namespace
