/*
 * Checks the static CDataBase calls, which take no database argument and answer from the
 * CTournament alive at the time. Two tests therefore construct a tournament first, change or load
 * it, and read the result back through CDataBase. The other two need none: one fills a bare player
 * record, the other compares the stadium table with the team list on disk.
 */
#include "competition/DataBase.h"

#include "competition/DbFixture.h"
#include "competition/Tournament.h"
#include "engine/StringInGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(DataBase, StarRangeByTeamKind)
{
    CTournament tournament;
    struct Case { int team; int ability; int stars; };
    // The thresholds depend on the team id, with cases on both sides of each. Ids up to 68 need
    // 80, 77, 75 and 72 for five down to two stars; ids from 69 need 81, 77, 72 and 68. So ability
    // 80 gives team 0 five stars but team 69 four.
    const Case cases[] = {
        {0, 80, 5},  {0, 79, 4},  {0, 77, 4},  {0, 76, 3},  {0, 75, 3},  {68, 74, 2}, {0, 72, 2},  {0, 71, 1},
        {69, 81, 5}, {69, 80, 4}, {70, 77, 4}, {70, 76, 3}, {70, 72, 3}, {200, 71, 2}, {70, 68, 2}, {70, 67, 1},
    };
    for (const Case& c : cases) {
        tournament.GetTeamInfo(c.team)->record[4] = uint8_t(c.ability);
        EXPECT_EQ(CDataBase::GetTeamStarRange(c.team), c.stars) << c.team << " " << c.ability;
    }
    tournament.GetTeamInfo(5)->record[4] = 70;
    tournament.GetTeamInfo(6)->record[4] = 71;
    // The comparison is strict, so equal abilities give false, as a sort predicate requires.
    EXPECT_TRUE(CDataBase::TeamAbilityComp(6, 5));
    EXPECT_FALSE(CDataBase::TeamAbilityComp(5, 6));
    EXPECT_FALSE(CDataBase::TeamAbilityComp(5, 5));
}

TEST(DataBase, FacadeForwardsToTheTournament)
{
    {
        CTournament tournament;
        DbFixture files;
        ASSERT_TRUE(tournament.LoadDBFromBytes(files.team.data(), files.team.size(), files.player.data(),
                                               files.player.size(), files.name.data(), files.name.size()));
        EXPECT_EQ(CDataBase::GetCurrentDataBase(), &tournament);
        EXPECT_EQ(CDataBase::GetTeamAbility(10), 60);
        EXPECT_EQ(CDataBase::GetTeamPlayerCount(10), 21);
        EXPECT_EQ(CDataBase::GetPlayer(25), tournament.GetPlayerInfo(25));
        std::vector<uint16_t> ids;
        CDataBase::GetTeamPlayIDs(1, ids);
        EXPECT_EQ(ids.size(), 21u);

        // Names: the edited one while its flag is set, else the text pack's.
        EXPECT_EQ(CDataBase::GetTeamName(12), StringInGame::GetText(466 + 12));
        // Abbreviations start at text 715, right after the 249 names at 466 to 714.
        EXPECT_EQ(CDataBase::GetTeamAbbrName(248), StringInGame::GetText(715 + 248));
        tournament.RenameTeam(12, "Edited");
        tournament.RenameTeamAbbr(12, "EDT");
        EXPECT_STREQ(CDataBase::GetTeamName(12), "Edited");
        EXPECT_STREQ(CDataBase::GetTeamAbbrName(12), "EDT");
        tournament.ResetTeamRename();
        EXPECT_EQ(CDataBase::GetTeamName(12), StringInGame::GetText(466 + 12));
        EXPECT_STREQ(CDataBase::GetTeamName(249), "");

        // Player ids run 21 to a team: id 22 is team 1, slot 1, the player RenamePlayer(1, 1)
        // addresses.
        EXPECT_STREQ(CDataBase::GetPlayerName(22), "T001P01");
        tournament.RenamePlayer(1, 1, "Someone Else");
        EXPECT_STREQ(CDataBase::GetPlayerName(22), "Someone Else");
    }
    // Without a tournament the facade answers as for an empty database.
    EXPECT_EQ(CDataBase::GetCurrentDataBase(), nullptr);
    _TeamDataBase rec = {};
    EXPECT_EQ(CDataBase::LoadTeamInfo(3, &rec), 0);
    EXPECT_EQ(CDataBase::GetTeamAbility(3), 0);
    EXPECT_STREQ(CDataBase::GetPlayerName(3), "");
    std::vector<uint16_t> ids;
    CDataBase::GetTeamPlayIDs(1, ids);
    EXPECT_TRUE(ids.empty());
}

TEST(DataBase, PlayerAge)
{
    // Birth year 1960 + 20 = 1980: the birthday counts as not yet reached after September.
    struct Case { int month; int age; };
    const Case cases[] = {{1, 30}, {9, 30}, {10, 29}, {11, 29}, {12, 29}};
    for (const Case& c : cases) {
        CPlayerInfo p = {};
        // Byte 8 holds the day in its low five bits and the month's low three above them; byte 9
        // starts with the month's top bit, then the year. October is binary 1010, so 010 goes into
        // byte 8 and 1 into byte 9.
        p.record[8] = uint8_t(3 | (c.month & 7) << 5);
        p.record[9] = uint8_t((c.month >> 3) | 20 << 1);
        EXPECT_EQ(p.GetBirthMonth(), c.month);
        EXPECT_EQ(p.Age(), c.age) << c.month;
    }
}

// The home stadium table is the one written in the world's team list.
TEST(DataBase, HomeStadiumsFollowTheTeamList)
{
    std::ifstream in(std::string(GV_SOURCE_DIR) + "/content/db/teams.txt");
    ASSERT_TRUE(in);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '|')) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 11u) << line;
        int id = std::stoi(cells[0]);
        if (id >= kDBTeamCount) continue;
        EXPECT_EQ(CDataBase::GetTeamHomeStadium(id), std::stoi(cells[10])) << id;
        ++checked;
    }
    // The count keeps an empty or shortened list from passing unnoticed.
    EXPECT_EQ(checked, 246);
    const uint8_t first[10] = {8, 2, 1, 5, 0, 12, 4, 0, 3, 4}, clubs[10] = {1, 7, 12, 10, 7, 4, 9, 10, 9, 1};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(HOME_STADIUMS[i], first[i]);
        EXPECT_EQ(HOME_STADIUMS[69 + i], clubs[i]);
    }
    // Ids outside the table give 0, which is also a real entry, as for team 4.
    EXPECT_EQ(CDataBase::GetTeamHomeStadium(246), 0);
    EXPECT_EQ(CDataBase::GetTeamHomeStadium(-5), 0);
}
