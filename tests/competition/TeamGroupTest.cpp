/*
 * Pins the team id layout and the tables built on it. The default grouping gives each group a run
 * of consecutive ids, while the career grouping moves some clubs between groups, so the same id
 * can belong to different leagues. The competition lookups and the selection matrix are then
 * checked against fixed ids from those groupings. The tests share no state, and the matrix cursor
 * moves only through its row and column steps.
 */
#include "competition/TeamGroup.h"
#include "competition/TeamMatrix.h"

#include <gtest/gtest.h>

TEST(TeamGroup, DefaultRangesTileTheTeamIds)
{
    CTeamGroup tg;
    // Running sum of the group sizes: each group must start where the previous one ended, so a gap
    // or overlap fails at the first group out of place.
    int next = 0;
    for (int g = 0; g < TEAMGROUP_COUNT; ++g) {
        EXPECT_EQ(tg.GetGroupStart(TEAMGROUP_INDEX(g)), next) << "group " << g;
        EXPECT_EQ(ITeamGroup::FlagIndexGroups[g][0], 0);
        next += tg.GetGroupCount(TEAMGROUP_INDEX(g));
    }
    EXPECT_EQ(next, 246);
    EXPECT_EQ(tg.GetFlagIndex(TEAMGROUP_SPAIN, 3), 132);
    // Spain holds 129..148, so position 3 is 132 and position 20 is one past its last club.
    EXPECT_EQ(tg.GetFlagIndex(TEAMGROUP_SPAIN, 20), -1);
    EXPECT_EQ(tg.GetGroupCount(TEAMGROUP_INDEX(14)), 0);
    EXPECT_EQ(tg.GetFlagIndex(TEAMGROUP_INDEX(-1), 0), -1);
}

TEST(TeamGroup, MembershipTests)
{
    struct Case { bool (*test)(int); int first, last; };
    const Case cases[] = {
        {CTeamGroup::IsEurope, 0, 31},     {CTeamGroup::IsAsia, 32, 39},      {CTeamGroup::IsAmerica, 40, 49},
        {CTeamGroup::IsAfrica, 50, 59},    {CTeamGroup::IsEnglish, 69, 88},   {CTeamGroup::IsItaly, 89, 108},
        {CTeamGroup::IsFrench, 109, 128},  {CTeamGroup::IsSpanish, 129, 148}, {CTeamGroup::IsGerman, 149, 166},
        {CTeamGroup::IsPortugal, 167, 182}, {CTeamGroup::IsArgentina, 183, 202}, {CTeamGroup::IsBrazil, 203, 222},
    };
    // Both ends are inclusive. The ids just outside must fail too, which for Europe means passing
    // -1.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.test(c.first));
        EXPECT_TRUE(c.test(c.last));
        EXPECT_FALSE(c.test(c.first - 1));
        EXPECT_FALSE(c.test(c.last + 1));
    }
}

TEST(TeamGroup, CareerGroupingFillsTwoLeagues)
{
    CMLTeamGroup ml;
    CTeamGroup tg;
    EXPECT_EQ(ml.GetGroupCount(TEAMGROUP_GERMANY), 20);
    EXPECT_EQ(tg.GetGroupCount(TEAMGROUP_GERMANY), 18);
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_GERMANY, 17), 166);
    // Positions 0..17 keep the default German ids 149..166; the two places after them go to clubs
    // from the 223..245 range.
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_GERMANY, 18), 229);
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_GERMANY, 19), 234);
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_PORTUGAL, 16), 224);
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_PORTUGAL, 19), 236);
    // Of the 23 clubs in 223..245, two go to Germany and four to Portugal, leaving 17.
    EXPECT_EQ(ml.GetGroupCount(TEAMGROUP_OTHER_CLUBS), 17);
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_OTHER_CLUBS, 0), 223);
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_OTHER_CLUBS, 16), 245);
    EXPECT_EQ(ml.GetFlagIndex(TEAMGROUP_OTHER_CLUBS, 17), -1);

    // Every club of 69..245 is in exactly one career group.
    std::set<int> seen;
    for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_OTHER_CLUBS; ++g)
        for (int p = 0; p < ml.GetGroupCount(TEAMGROUP_INDEX(g)); ++p)
            EXPECT_TRUE(seen.insert(ml.GetFlagIndex(TEAMGROUP_INDEX(g), p)).second);
    // 245 - 69 + 1 = 177, so with no duplicates and these two ends, no id can be absent.
    EXPECT_EQ(seen.size(), 177u);
    EXPECT_EQ(*seen.begin(), 69);
    EXPECT_EQ(*seen.rbegin(), 245);
}

TEST(TeamGroup, CompetitionTables)
{
    EXPECT_EQ(GetCLTypeTeamSet(CL_CHAMPIONS_CUP).size(), 120u);
    EXPECT_EQ(GetCLTypeTeamSet(CL_CHAMPIONS_CUP).count(229), 1u);
    EXPECT_EQ(GetCLTypeTeamSet(CL_WORLD_CUP).size(), 60u);
    EXPECT_EQ(GetCLTypeTeamSet(CL_LEAGUE_NATIONS).size(), 69u);
    EXPECT_EQ(GetCLTypeTeamSet(CL_TYPE(18)).size(), 0u);
    EXPECT_EQ(GetCLTypeTeamSet(CL_NONE).size(), 0u);

    EXPECT_EQ(GetCLTypeTeamPageStart(CL_LEAGUE_SPAIN), 8);
    EXPECT_EQ(GetCLTypeTeamPageCount(CL_PLAYER_CAREER), 14);
    EXPECT_EQ(TeamGroup2LeagueType(TEAMGROUP_AFRICA), -1);
    EXPECT_EQ(TeamGroup2LeagueType(TEAMGROUP_BRAZIL), 13);
    EXPECT_EQ(TeamGroup2LeagueType(TEAMGROUP_OTHER_CLUBS), 14);

    struct Case { int team, origin, career; };
    const Case cases[] = {
        {69, 6, 6}, {222, 13, 13}, {223, 14, 14}, {10, 14, 14}, {229, 14, 10}, {236, 14, 11}, {166, 10, 10},
    };
    // Clubs 229 and 236 differ between the columns because the career grouping lends them to
    // Germany (10) and Portugal (11). National team 10 gets 14 from both lookups.
    for (const Case& c : cases) {
        EXPECT_EQ(GetOriginLeagueTypeFromeId(c.team), c.origin) << c.team;
        EXPECT_EQ(GetLeagueTypeFromeId(c.team), c.career) << c.team;
    }

    TeamIdSet euro = ITeamGroup::GetChampionEuroSet();
    EXPECT_EQ(euro.size(), 19u);
    EXPECT_EQ(euro.count(240), 0u);
    EXPECT_EQ(euro.count(245), 1u);
}

TEST(TeamMatrix, RowsOfEachCompetition)
{
    struct Case { CL_TYPE type; int rows; int firstTeam; int firstTitle; int firstCols; };
    const Case cases[] = {
        {CL_WORLD_CUP, 4, 12, 1008, 32}, {CL_CHAMPIONS_CUP, 7, 69, 1013, 20}, {CL_EURO_CUP, 1, 12, 1008, 32},
        {CL_MANAGER_CAREER, 8, 69, 1013, 20}, {CL_PLAYER_CAREER, 8, 69, 1013, 20}, {CL_LEAGUE_SPAIN, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        CTeamMatrix m(c.type);
        EXPECT_EQ(m.GetRowCount(), c.rows);
        EXPECT_EQ(m.GetCurTeam(), c.firstTeam);
        EXPECT_EQ(m.GetRowId(), c.firstTitle);
        EXPECT_EQ(m.GetColCount(), c.firstCols);
    }

    CTeamMatrix world(CL_WORLD_CUP);
    // The row starts at team 12 and wraps within 0..31: 19 steps on is 31, 20 steps on is 0.
    EXPECT_EQ(world.GetCurIndex(19), 31);
    EXPECT_EQ(world.GetCurIndex(20), 0);
    world.IncRow();
    EXPECT_EQ(world.GetCurTeam(), 34);
    // The second row covers 32..39 and starts at 34, so seven steps on wraps to 33.
    EXPECT_EQ(world.GetCurIndex(7), 33);

    CTeamMatrix champions(CL_CHAMPIONS_CUP);
    for (int i = 0; i < 6; ++i) champions.IncRow();
    EXPECT_EQ(champions.GetColCount(), 19);
    EXPECT_EQ(champions.GetRowId(), 1021);
    EXPECT_EQ(champions.GetRowTitle(0), 13);

    CTeamMatrix career(CL_MANAGER_CAREER);
    for (int i = 0; i < 4; ++i) career.IncRow();
    EXPECT_EQ(career.GetColCount(), 20);
    // One step back from the first column is the row's last club, the 234 added to Germany.
    EXPECT_EQ(career.GetCurIndex(-1), 234);
    EXPECT_EQ(career.GetRowTitle(1), 10);
}

TEST(TeamMatrix, CursorWraps)
{
    CTeamMatrix m(CL_WORLD_CUP);
    m.IncCol();
    m.IncCol();
    EXPECT_EQ(m.GetCurCol(), 3);
    m.DecRow();  // from the first row to the last, column back to the start
    EXPECT_EQ(m.GetCurRow(), 4);
    EXPECT_EQ(m.GetCurCol(), 1);
    EXPECT_EQ(m.GetCurTeam(), 55);
    m.IncRow();
    EXPECT_EQ(m.GetCurRow(), 1);
    m.DecCol();
    EXPECT_EQ(m.GetCurCol(), 32);
    EXPECT_EQ(m.GetCurTeam(), 11);
    // Without an argument the row counts from 1; with an offset the result counts from 0. From the
    // first of four rows, -1 gives 3 and 5 wraps to 1.
    EXPECT_EQ(m.GetCurRow(-1), 3);
    EXPECT_EQ(m.GetCurRow(5), 1);

    // With no rows, stepping must leave the cursor harmless: no team (-1) and title 0.
    CTeamMatrix empty(CL_GV_LEAGUE);
    empty.IncRow();
    empty.DecCol();
    EXPECT_EQ(empty.GetCurTeam(), -1);
    EXPECT_EQ(empty.GetRowTitle(3), 0);
}
