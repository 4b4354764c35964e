#include "competition/EditedDataBase.h"

#include "competition/BecomeLegendPlayer.h"
#include "competition/DbFixture.h"
#include "engine/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A database whose player career runs with the given hero.
class HeroDataBase : public CEditedDataBase {
public:
    CBecomeLegendPlayer* GetBaLHero() override { return hero; }
    CBecomeLegendPlayer* hero = nullptr;
};

class EditedDataBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<HeroDataBase>();
        ASSERT_TRUE(Load(*db, files));
    }

    static int Load(CEditedDataBase& d, const DbFixture& f)
    {
        return d.LoadDBFromBytes(f.team.data(), f.team.size(), f.player.data(), f.player.size(), f.name.data(),
                                 f.name.size());
    }

    std::vector<uint16_t> Roster(int team)
    {
        std::vector<uint16_t> out;
        for (int s = 0; s < kDBRosterSlots; ++s) out.push_back(uint16_t(db->GetTeamMemberIndex(team, s)));
        return out;
    }

    DbFixture files;
    std::unique_ptr<HeroDataBase> db;
};

}  // namespace

TEST_F(EditedDataBaseTest, LoadsTeamsPlayersAndRosters)
{
    EXPECT_EQ(db->GetTeamInfo(5)->playerCount, 21);
    EXPECT_EQ(db->GetTeamInfo(5)->formation, 255);
    EXPECT_EQ(db->GetTeamInfo(248)->record[4], 50 + 248 % 40);
    EXPECT_STREQ(db->GetPlayerInfo(0)->name, "T000P00");
    EXPECT_STREQ(db->GetPlayerInfo(5228)->name, "T248P20");
    EXPECT_EQ(db->GetPlayerInfo(5228)->GetPlayerId(), 5228);
    EXPECT_EQ(db->GetPlayerInfo(5228)->teamId, 248);
    EXPECT_EQ(db->GetTeamMemberIndex(3, 0), 63);
    EXPECT_EQ(db->GetTeamMemberIndex(3, 20), 83);
    EXPECT_EQ(db->GetTeamMemberIndex(3, 21), NOBODYID);

    std::vector<uint16_t> ids;
    db->GetTeamPlayIDs(245, ids);
    ASSERT_EQ(ids.size(), 21u);
    EXPECT_EQ(ids.front(), 5145);
    db->GetTeamPlayIDs(246, ids);  // the unlockable teams have no roster
    EXPECT_EQ(ids.size(), 21u);

    EXPECT_EQ(db->GetPlayerCurTeamID(100), 4);
    EXPECT_EQ(db->GetPlayerCurTeamID(5166), 0xFFFF);
    EXPECT_EQ(db->GetPlayerCurTeamID(kDBHeroPlayerId), 0xFFFF);
}

TEST_F(EditedDataBaseTest, MatchRecords)
{
    _TeamDataBase team;
    std::memset(static_cast<void*>(&team), 0xAB, sizeof(team));
    ASSERT_TRUE(db->LoadTeamInfo(30, &team));
    EXPECT_EQ(team.kitNumber, 31);
    EXPECT_EQ(team.formation, 30 % 24);
    EXPECT_EQ(team.tactic, 0xAB);  // left as it was while no tactic is edited
    EXPECT_EQ(team.rosterCount, 21);
    EXPECT_EQ(team.nameEdited, 0);

    db->EditTeamFormation(30, 5, 2);
    db->EditTeamFormation(247, 6, 3);
    ASSERT_TRUE(db->LoadTeamInfo(30, &team));
    EXPECT_EQ(team.formation, 5);
    EXPECT_EQ(team.tactic, 2);
    team.tactic = 9;
    ASSERT_TRUE(db->LoadTeamInfo(247, &team));
    EXPECT_EQ(team.formation, 6);
    EXPECT_EQ(team.tactic, 9);  // the unlockable teams' edited tactic is not used
    db->ResetTeamFormation();
    ASSERT_TRUE(db->LoadTeamInfo(30, &team));
    EXPECT_EQ(team.formation, 30 % 24);

    // Ages count from 2010 with the birthday not yet reached after September; teams 60..68 are 28.
    struct Case { int player; int month; int age; };
    const Case cases[] = {{10, 11, 24}, {2, 3, 25}, {8, 9, 25}, {9, 10, 24}, {60 * 21 + 2, 3, 28}, {68 * 21 + 10, 11, 28}};
    for (const Case& c : cases) {
        _PlayerDataBase p = {};
        ASSERT_TRUE(db->LoadPlayerDataBase(c.player, &p));
        EXPECT_EQ(p.birthMonth, c.month) << c.player;
        EXPECT_EQ(p.birthYear, 1985);
        EXPECT_EQ(p.age, c.age) << c.player;
        EXPECT_EQ(p.teamId, c.player / 21);
        EXPECT_EQ(p.playerId, c.player);
    }
    EXPECT_EQ(db->GetPlayerInfo(10)->Age(), 24);
    EXPECT_EQ(db->GetPlayerInfo(9)->Age(), 24);
    EXPECT_EQ(db->GetPlayerInfo(8)->Age(), 25);

    _PlayerDataBase p = {};
    db->RenamePlayer(0, 3, "Renamed Person");
    ASSERT_TRUE(db->LoadPlayerDataBase(3, &p));
    EXPECT_STREQ(p.name, "Renamed Person");
    db->ResetPlayerRename();
    ASSERT_TRUE(db->LoadPlayerDataBase(3, &p));
    EXPECT_STREQ(p.name, "T000P03");
}

// Ids from a save or the network never index the tables.
TEST_F(EditedDataBaseTest, OutOfRangeIdsAreRefused)
{
    _TeamDataBase team = {};
    _PlayerDataBase player = {};
    for (int id : {-1, 249, 255, 256, 70000}) {
        team.kitNumber = 77;
        EXPECT_FALSE(db->LoadTeamInfo(id, &team)) << id;
        EXPECT_EQ(team.kitNumber, 77);
        EXPECT_EQ(db->GetTeamMemberIndex(id, 0), NOBODYID);
        EXPECT_FALSE(db->TransferPlayerByIndex(id, 1, 0));
        EXPECT_FALSE(db->TransferPlayerByIndex(1, id, 0));
        EXPECT_FALSE(db->RenameTeam(id, "x"));
    }
    // GetTeamInfo takes the id as 8 bits; 249..255 give a blank record.
    EXPECT_EQ(db->GetTeamInfo(256 + 3), db->GetTeamInfo(3));
    for (int id : {249, 255}) {
        STeamExDatabase* rec = db->GetTeamInfo(id);
        EXPECT_EQ(rec->playerCount, 0);
        rec->playerCount = 99;  // writes go nowhere
        EXPECT_EQ(db->GetTeamInfo(id)->playerCount, 0);
    }
    for (int id : {-1, 5230, 65535, 1 << 20}) {
        EXPECT_FALSE(db->LoadPlayerDataBase(id, &player)) << id;
        EXPECT_EQ(db->GetPlayerInfo(id)->GetPlayerId(), NOBODYID);
    }
    // A current team byte beyond the teams (as a save may hold) refuses the transfer.
    db->GetPlayerInfo(50)->teamId = 250;
    EXPECT_FALSE(db->TransferPlayerByID(7, 50));
    EXPECT_EQ(db->GetPlayerCurTeamID(50), 2);
}

TEST_F(EditedDataBaseTest, TransfersMoveToTheEndAndPullUpASubstitute)
{
    // A bench player (slot 15) leaves: later slots move up.
    ASSERT_TRUE(db->TransferPlayerByIndex(1, 2, 15));
    EXPECT_EQ(db->GetTeamInfo(1)->playerCount, 20);
    EXPECT_EQ(db->GetTeamInfo(2)->playerCount, 22);
    EXPECT_EQ(db->GetTeamMemberIndex(2, 21), 21 + 15);
    EXPECT_EQ(db->GetTeamMemberIndex(1, 15), 21 + 16);
    EXPECT_EQ(db->GetTeamMemberIndex(1, 19), 21 + 20);
    EXPECT_EQ(db->GetTeamMemberIndex(1, 20), NOBODYID);
    EXPECT_EQ(db->GetPlayerInfo(36)->teamId, 2);
    EXPECT_EQ(db->GetPlayerCurTeamID(36), 2);

    // A starting centre back (slot 2, 0x8) is replaced by the first bench centre back (slot 12).
    EXPECT_EQ(db->TransferFindSub(3, 63 + 2), 12);
    ASSERT_TRUE(db->TransferPlayerByID(3, 4, 63 + 2));
    EXPECT_EQ(db->GetTeamMemberIndex(3, 2), 63 + 12);
    EXPECT_EQ(db->GetTeamMemberIndex(3, 12), 63 + 13);
    EXPECT_EQ(db->GetTeamMemberIndex(3, 0), 63);
    // The one-argument form takes the giving team from the player's record.
    ASSERT_TRUE(db->TransferPlayerByID(5, 63 + 2));
    EXPECT_EQ(db->GetPlayerCurTeamID(63 + 2), 5);

    // Preference order: a left back (0x4) is replaced by a right back (0x2) before a wing-back.
    EXPECT_EQ(db->TransferFindSub(6, 6 * 21 + 1), 13);
    // A keeper by the bench keeper, a forward by the bench forward.
    EXPECT_EQ(db->TransferFindSub(6, 6 * 21), 11);
    EXPECT_EQ(db->TransferFindSub(6, 6 * 21 + 9), 16);

    db->ResetTeamPlayerInfo();
    for (int t : {1, 2, 3, 4, 5}) {
        EXPECT_EQ(db->GetTeamInfo(t)->playerCount, 21);
        EXPECT_EQ(db->GetTeamMemberIndex(t, 20), t * 21 + 20);
    }
    EXPECT_EQ(db->GetPlayerInfo(36)->teamId, 2);  // the current team bytes stay
}

TEST_F(EditedDataBaseTest, TransferRefusals)
{
    // Team 10 down to 16 players, team 11 up to 26.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(db->TransferPlayerByIndex(10, 11, 20 - i));
    EXPECT_EQ(db->GetTeamInfo(10)->playerCount, 16);
    EXPECT_EQ(db->GetTeamInfo(11)->playerCount, 26);
    auto before10 = Roster(10), before11 = Roster(11), before12 = Roster(12), before30 = Roster(30);
    EXPECT_FALSE(db->TransferPlayerByIndex(10, 12, 15));
    EXPECT_FALSE(db->TransferPlayerByIndex(30, 11, 20));
    EXPECT_FALSE(db->TransferPlayerByIndex(30, 30, 20));     // to itself
    EXPECT_FALSE(db->TransferPlayerByID(30, 31, 40 * 21));  // not in that team
    EXPECT_FALSE(db->TransferPlayerByIndex(30, 31, 21));     // an empty slot
    EXPECT_EQ(Roster(10), before10);
    EXPECT_EQ(Roster(11), before11);
    EXPECT_EQ(Roster(12), before12);
    EXPECT_EQ(Roster(30), before30);
}

// A starter whose position no substitute plays cannot leave: the keeper is never pulled into the gap.
TEST_F(EditedDataBaseTest, StarterWithoutSubstituteIsNotReleased)
{
    // Team 40's bench: nobody plays centre forward any more.
    files.SetPosition(40 * 21 + 16, 0x0200);
    ASSERT_TRUE(Load(*db, files));
    const int forward = 40 * 21 + 9;
    EXPECT_EQ(db->TransferFindSub(40, forward), 0);
    auto before = Roster(40);
    EXPECT_FALSE(db->TransferPlayerByID(40, 41, forward));
    EXPECT_FALSE(db->TeamReleasePlayerWithSwitchOrder(40, forward));
    EXPECT_FALSE(db->ReleaseToNoneById(40, forward));
    EXPECT_EQ(Roster(40), before);
    EXPECT_EQ(db->GetTeamInfo(41)->playerCount, 21);
    EXPECT_TRUE(db->GetFreePlayers().empty());
}

TEST_F(EditedDataBaseTest, FreePlayersAreSortedAndBounded)
{
    ASSERT_TRUE(db->ReleaseToNoneById(9, 9 * 21 + 20));
    ASSERT_TRUE(db->ReleaseToNoneById(2, 2 * 21 + 18));
    ASSERT_TRUE(db->ReleaseToNoneById(7, 7 * 21 + 2));  // a starter: the bench centre back moves up
    const std::vector<uint16_t> expected = {2 * 21 + 18, 7 * 21 + 2, 9 * 21 + 20};
    EXPECT_EQ(db->GetFreePlayers(), expected);
    EXPECT_EQ(db->GetTeamMemberIndex(7, 2), 7 * 21 + 12);
    EXPECT_EQ(db->GetPlayerCurTeamID(2 * 21 + 18), 0xFFFF);

    // Fill the list to its 1230 places: one more release is refused and the roster keeps him.
    db->ResetTeamPlayerInfo();
    int released = 3;
    for (int t = 0; t < kDBTeamCount && released < kDBFreePlayerMax; ++t)
        for (int k = 0; k < 5 && released < kDBFreePlayerMax; ++k, ++released)
            ASSERT_TRUE(db->ReleaseToNoneById(t, t * 21 + 20 - k));
    EXPECT_EQ(db->GetFreePlayers().size(), size_t(kDBFreePlayerMax));
    int count = db->GetTeamInfo(245)->playerCount;
    EXPECT_FALSE(db->ReleaseToNoneById(245, 245 * 21 + 11));
    EXPECT_EQ(db->GetTeamInfo(245)->playerCount, count);
    EXPECT_EQ(db->GetPlayerCurTeamID(245 * 21 + 11), 245);
}

TEST_F(EditedDataBaseTest, RenamesAndResets)
{
    db->RenameTeam(12, "A Name That Is Far Too Long");
    db->RenameTeamAbbr(12, "ABCD");
    STeamExDatabase* t = db->GetTeamInfo(12);
    EXPECT_EQ(t->nameRenamed, 1);
    EXPECT_STREQ(t->name, "A Name That Is F");  // 16 characters, ended by the record's zero byte
    EXPECT_STREQ(t->abbr, "ABC");
    db->ResetTeamRename();
    db->ResetTeamAbbrRename();
    EXPECT_EQ(t->nameRenamed, 0);
    EXPECT_EQ(t->abbrRenamed, 0);
    EXPECT_STREQ(t->name, "A Name That Is F");  // the edited texts stay

    EXPECT_FALSE(db->RenamePlayer(12, 21, "Nobody"));
    const int ids[3] = {12 * 21 + 2, 12 * 21 + 1, 12 * 21};
    ASSERT_TRUE(db->EditTeamLineup(12, ids, 3));
    EXPECT_EQ(db->GetTeamMemberIndex(12, 0), 12 * 21 + 2);
    EXPECT_EQ(db->GetTeamMemberIndex(12, 3), 12 * 21 + 3);
    const int bad[2] = {5, 9000};
    EXPECT_FALSE(db->EditTeamLineup(12, bad, 2));
    EXPECT_EQ(db->GetTeamMemberIndex(12, 0), 12 * 21 + 2);
}

TEST_F(EditedDataBaseTest, Hero)
{
    // Without a player career there is no hero to place.
    EXPECT_EQ(db->InsertBaLHeroToTeam(80, true, false), CEditedDataBase::kRosterFull);
    _PlayerDataBase record{};
    EXPECT_EQ(db->LoadPlayerDataBase(kDBHeroPlayerId, &record), 0);

    std::unique_ptr<CBecomeLegendPlayer> career(new CBecomeLegendPlayer);
    CBecomeLegendPlayer& hero = *career;
    db->hero = &hero;
    hero.m_nClub = 80;
    hero.m_nNationalTeam = 3;
    hero.m_nPosition = 0x2000;  // a centre forward

    // As a starter: he takes the first forward's slot, who moves to the end of the roster.
    EXPECT_EQ(db->InsertBaLHeroToTeam(80, true, false), 9);
    EXPECT_EQ(db->GetTeamMemberIndex(80, 9), kDBHeroPlayerId);
    EXPECT_EQ(db->GetTeamMemberIndex(80, 21), 80 * 21 + 9);
    EXPECT_EQ(hero.m_bInClubEleven, 1);
    EXPECT_EQ(hero.m_nClubSlot, 9);
    EXPECT_EQ(hero.m_nLastStarterSlot, 9);
    // He is in the roster once only.
    EXPECT_EQ(db->InsertBaLHeroToTeam(80, false, false), CEditedDataBase::kRosterFull);
    EXPECT_EQ(db->GetPlayerCurTeamID(kDBHeroPlayerId), 80);
    db->DelBaLHeroFromTeam(false);
    EXPECT_EQ(db->GetTeamMemberIndex(80, 9), 80 * 21 + 9);
    EXPECT_EQ(db->GetTeamMemberIndex(80, 21), NOBODYID);
    EXPECT_EQ(db->GetTeamInfo(80)->playerCount, 21);

    // On the bench of his national team, then into its eleven.
    EXPECT_EQ(db->InsertBaLHeroToTeam(3, false, true), 21);
    EXPECT_EQ(hero.m_bInNationalEleven, 0);
    EXPECT_EQ(db->BaLHeroJoinMainLineup(true), 9);
    EXPECT_EQ(db->GetTeamMemberIndex(3, 9), kDBHeroPlayerId);
    EXPECT_EQ(db->GetTeamMemberIndex(3, 21), 3 * 21 + 9);
    EXPECT_EQ(hero.m_bInNationalEleven, 1);
    EXPECT_EQ(hero.m_nNationalSlot, 9);

    // A full roster refuses him.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(db->TransferPlayerByIndex(100 + i, 3, 20));
    EXPECT_EQ(db->GetTeamInfo(3)->playerCount, 26);
    EXPECT_EQ(db->InsertBaLHeroToTeam(3, true, true), CEditedDataBase::kRosterFull);
}

TEST_F(EditedDataBaseTest, DamagedPackLeavesTheDataBaseAsItWas)
{
    db->RenamePlayer(0, 0, "Kept");
    struct Case { const char* what; void (*spoil)(DbFixture&); };
    const Case cases[] = {
        {"short team file", [](DbFixture& f) { f.team.resize(f.team.size() - 1); }},
        {"short player file", [](DbFixture& f) { f.player.resize(f.player.size() - 30); }},
        {"empty name file", [](DbFixture& f) { f.name.clear(); }},
        {"name past the end", [](DbFixture& f) { f.player[100 * 30 + 3] = 0x7F; }},
        {"length past the end", [](DbFixture& f) { f.name.resize(f.name.size() - 2); }},
        {"huge table", [](DbFixture& f) { f.team[7] = 0x7F; }},
    };
    for (const Case& c : cases) {
        DbFixture spoiled;
        c.spoil(spoiled);
        EXPECT_FALSE(Load(*db, spoiled)) << c.what;
        EXPECT_STREQ(db->GetPlayerInfo(0)->editName, "Kept") << c.what;
        EXPECT_STREQ(db->GetPlayerInfo(100)->name, "T004P16") << c.what;
    }
    // A name longer than 16 characters is cut, not refused.
    DbFixture longName;
    longName.player[7 * 30 + 27] = 40;
    ASSERT_TRUE(Load(*db, longName));
    EXPECT_STREQ(db->GetPlayerInfo(7)->name, "T000P07");
}

TEST_F(EditedDataBaseTest, SaveBlocksRoundTrip)
{
    ASSERT_TRUE(db->TransferPlayerByIndex(1, 2, 3));
    ASSERT_TRUE(db->ReleaseToNoneById(4, 4 * 21 + 19));
    db->RenameTeam(6, "Sixes");
    db->RenamePlayer(7, 1, "Seven");

    // Sized up front: the stream grows exactly to each write, which is slow for a block this size.
    CMemoryStream out(CEditedDataBase::kDataBaseBlockSize + CEditedDataBase::kUnlockBlockSize);
    ASSERT_TRUE(db->SaveDataBase(out));
    ASSERT_TRUE(db->SaveUnlockDataBase(out));
    EXPECT_EQ(out.GetLength(), 377376 + 4 + 120 + 4 + 4284);

    CEditedDataBase copy;
    out.SetPosition(0);
    ASSERT_TRUE(copy.LoadDataBase(out));
    ASSERT_TRUE(copy.LoadUnlockDataBase(out));
    for (int t = 0; t < kDBTeamCount; ++t) {
        EXPECT_EQ(std::memcmp(copy.GetTeamInfo(t), db->GetTeamInfo(t), 40), 0);
        for (int s = 0; s < kDBRosterSlots; ++s) ASSERT_EQ(copy.GetTeamMemberIndex(t, s), db->GetTeamMemberIndex(t, s));
    }
    for (int p = 0; p < kDBAllPlayerCount; ++p) ASSERT_EQ(std::memcmp(copy.GetPlayerInfo(p), db->GetPlayerInfo(p), 68), 0);
    EXPECT_EQ(copy.GetFreePlayers(), db->GetFreePlayers());
    EXPECT_STREQ(copy.GetTeamInfo(6)->name, "Sixes");
}

TEST_F(EditedDataBaseTest, DamagedSaveBlockIsRefused)
{
    CMemoryStream good(CEditedDataBase::kDataBaseBlockSize);
    ASSERT_TRUE(db->SaveDataBase(good));
    const int32_t size = good.GetLength();
    const int rosterStart = 361140, freeStart = 374916;
    struct Case { const char* what; int offset; uint8_t value; int32_t length; };
    const Case cases[] = {
        {"team count", 3, 245, size},
        {"player count", 9847, 1, size},
        {"roster entry beyond the players", rosterStart + 4 + 2 * 5 + 1, 0x50, size},
        {"roster size", rosterStart + 3, 27, size},
        {"free player beyond the players", freeStart + 1, 0x70, size},
        {"cut short", 0, 0, size - 1},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes(good.GetBuffer(), good.GetBuffer() + size);
        if (c.length == size) bytes[size_t(c.offset)] = char(c.value);
        CMemoryStream in(bytes.data(), c.length);
        CEditedDataBase fresh;
        fresh.RenameTeam(0, "Untouched");
        EXPECT_FALSE(fresh.LoadDataBase(in)) << c.what;
        EXPECT_STREQ(fresh.GetTeamInfo(0)->name, "Untouched") << c.what;
    }
    // Counts and names that a save could hold beyond their fields are bounded on the way in.
    std::vector<char> bytes(good.GetBuffer(), good.GetBuffer() + size);
    bytes[4 + 14] = char(200);                 // team 0's player count
    bytes[9848 + 34 + 16] = 'X';               // player 0's name without its end
    CMemoryStream in(bytes.data(), size);
    CEditedDataBase fresh;
    ASSERT_TRUE(fresh.LoadDataBase(in));
    EXPECT_EQ(fresh.GetTeamInfo(0)->playerCount, kDBRosterSlots);
    EXPECT_EQ(std::strlen(fresh.GetPlayerInfo(0)->name), 7u);
}
