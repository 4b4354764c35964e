// The database the build made: the game's own loader reads it, and it holds a plausible world.
#include "competition/DataBase.h"
#include "competition/DataBaseFile.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/MemoryStream.h"
#include "engine/StringInGame.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

const std::string kGameDir = GV_GAME_DIR;

class BuiltDataBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(packs.Add(kGameDir + "/res.pak"));
        ASSERT_TRUE(packs.Add(kGameDir + "/res_db.pak"));
        ASSERT_TRUE(db.LoadDBFromPak());
    }

    // The mean of a player's nine ability bytes.
    double Ability(int player) { return AbilitySum(player) / 9.0; }
    int AbilitySum(int player)
    {
        int sum = 0;
        for (int i = 13; i <= 21; ++i) sum += db.GetPlayerInfo(player)->record[i];
        return sum;
    }
    // The mean ability of a team's starting eleven.
    double Strength(int team)
    {
        double sum = 0;
        for (int k = 0; k < 11; ++k) sum += Ability(team * 21 + k);
        return sum / 11;
    }

    gvtest::GamePacks packs;
    CTournament db;
};

}  // namespace

TEST_F(BuiltDataBase, EveryTeamHasTwentyOnePlayersWithSoundRecords)
{
    for (int team = 0; team < kDBAllTeamCount; ++team) {
        SCOPED_TRACE("team " + std::to_string(team));
        EXPECT_EQ(db.GetTeamInfo(team)->playerCount, 21);
        std::set<std::string> names;
        int keepers = 0;
        for (int k = 0; k < 21; ++k) {
            int id = team * 21 + k;
            const CPlayerInfo* p = db.GetPlayerInfo(id);
            ASSERT_EQ(p->GetPlayerId(), id);
            EXPECT_GT(std::strlen(p->name), 0u);
            EXPECT_LE(std::strlen(p->name), 16u);
            EXPECT_TRUE(names.insert(p->name).second) << p->name;
            for (int i = 13; i <= 21; ++i) EXPECT_LE(p->record[i], 99) << p->name;
            uint16_t bits = p->GetPositionBits();
            EXPECT_NE(bits, 0) << p->name;
            EXPECT_EQ(bits & 0x8000, 0) << p->name;
            if (bits & kPosKeeper) {
                ++keepers;
                EXPECT_EQ(bits, kPosKeeper) << p->name;
                // A keeper's keeping (byte 14) and agility (byte 19) far outweigh his shooting.
                EXPECT_GT(p->record[14], p->record[13] + 15) << p->name;
                EXPECT_GT(p->record[19], p->record[13] + 15) << p->name;
            }
            _PlayerDataBase rec = {};
            ASSERT_TRUE(db.LoadPlayerDataBase(id, &rec));
            EXPECT_GE(rec.age, 16);
            EXPECT_LE(rec.age, 38);
            EXPECT_GE(rec.height, 160);
            EXPECT_LE(rec.skinTone, 2);
            EXPECT_LE(rec.kickingSide, 2);
            EXPECT_EQ(std::strlen(rec.shortCode), 3u);
            EXPECT_GT(p->GetPrice(), 0);
        }
        EXPECT_EQ(keepers, 3);
        // The starting eleven has its keeper in slot 0, and he is the side's best keeper by the
        // sum a computer side picks its eleven by (all abilities but the last, vision; a tie keeps
        // the earlier): the first keeper starts whenever he is fit.
        EXPECT_EQ(db.GetPlayerInfo(team * 21)->GetPositionBits(), kPosKeeper);
        auto lineUpValue = [&](int k) {
            int sum = 0;
            for (int i = 13; i <= 20; ++i) sum += db.GetPlayerInfo(team * 21 + k)->record[i];
            return sum;
        };
        for (int k = 1; k < 21; ++k) {
            const CPlayerInfo* p = db.GetPlayerInfo(team * 21 + k);
            if (p->GetPositionBits() & kPosKeeper) {
                EXPECT_GE(lineUpValue(0), lineUpValue(k)) << p->name;
            }
        }
        // No keeper has a skill with the ball at his feet (flags 0..6: free kicks, shooting, runs,
        // passes, tricks), which would make him the side's free-kick taker far upfield.
        for (int k = 0; k < 21; ++k) {
            const CPlayerInfo* p = db.GetPlayerInfo(team * 21 + k);
            if (p->GetPositionBits() & kPosKeeper) {
                EXPECT_EQ(p->record[25] & 0x7F, 0) << p->name;
            }
        }
    }
}

TEST_F(BuiltDataBase, StrengthFollowsTheTeamsLevel)
{
    // Within every group the strongest team by its overall ability also fields the better eleven.
    CTeamGroup groups;
    for (int g = 0; g < TEAMGROUP_COUNT; ++g) {
        int start = groups.GetGroupStart(TEAMGROUP_INDEX(g)), count = groups.GetGroupCount(TEAMGROUP_INDEX(g));
        int best = start, worst = start;
        for (int t = start; t < start + count; ++t) {
            if (db.GetTeamInfo(t)->GetAbility() > db.GetTeamInfo(best)->GetAbility()) best = t;
            if (db.GetTeamInfo(t)->GetAbility() < db.GetTeamInfo(worst)->GetAbility()) worst = t;
        }
        EXPECT_GT(Strength(best), Strength(worst) + 5) << "group " << g;
    }

    // The leagues: the strongest league on average is clearly above the weakest.
    double strongest = 0, weakest = 1e9;
    for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_BRAZIL; ++g) {
        double sum = 0;
        int start = groups.GetGroupStart(TEAMGROUP_INDEX(g)), count = groups.GetGroupCount(TEAMGROUP_INDEX(g));
        for (int t = start; t < start + count; ++t) sum += Strength(t);
        strongest = std::max(strongest, sum / count);
        weakest = std::min(weakest, sum / count);
    }
    EXPECT_GT(strongest, weakest + 2);

    // Every star rating is in use, for the clubs and for the nations.
    std::set<int> clubStars, nationStars;
    for (int t = 0; t < kDBTeamCount; ++t) (t < 69 ? nationStars : clubStars).insert(CDataBase::GetTeamStarRange(t));
    EXPECT_EQ(clubStars.size(), 5u);
    EXPECT_EQ(nationStars.size(), 5u);

    // Strong teams have stars: one of their players stands well above the team.
    for (int t : {48, 69, 129}) {
        double best = 0;
        for (int k = 0; k < 21; ++k) best = std::max(best, Ability(t * 21 + k));
        EXPECT_GT(best, Strength(t) + 4) << t;
    }
}

// The team chart draws ratings 1..7 of a team record on axes it names attack, defence, speed,
// passing, shooting, technique and stamina (texts 979, 980, 981/983, 978, 977, 982, 984): each is
// that average over the team's starting eleven, as the game's loader reads the players.
TEST_F(BuiltDataBase, TheTeamChartsAxesShowWhatTheyName)
{
    using Value = int (*)(const _PlayerDataBase&);
    struct Axis {
        const char* name;
        int rating, first, last;  // the starting eleven's slots averaged
        Value value;
    };
    const Axis axes[] = {
        {"attack of the midfield and attack", 1, 5, 10, [](const _PlayerDataBase& r) { return int(r.ability[RECORD_ABILITY_ATTACK]); }},
        {"defence of the back four", 2, 1, 4, [](const _PlayerDataBase& r) { return int(r.ability[RECORD_ABILITY_DEFENCE]); }},
        {"speed", 3, 1, 10, [](const _PlayerDataBase& r) { return int(r.ability[RECORD_ABILITY_SPEED]); }},
        {"passing of the midfield", 4, 5, 8,
         [](const _PlayerDataBase& r) { return (r.ability[RECORD_ABILITY_BALL_CONTROL] + r.ability[RECORD_ABILITY_VISION]) / 2; }},
        {"shooting of the forwards", 5, 9, 10,
         [](const _PlayerDataBase& r) {
             return (3 * r.ability[RECORD_ABILITY_ATTACK] + 2 * r.ability[RECORD_ABILITY_BALL_CONTROL] +
                     r.ability[RECORD_ABILITY_STRENGTH] + 3) / 6;
         }},
        {"technique", 6, 1, 10, [](const _PlayerDataBase& r) { return int(r.ability[RECORD_ABILITY_BALL_CONTROL]); }},
        {"stamina", 7, 1, 10, [](const _PlayerDataBase& r) { return int(r.ability[RECORD_ABILITY_STAMINA]); }},
    };
    for (int team = 0; team < kDBAllTeamCount; ++team) {
        _TeamDataBase record{};
        ASSERT_TRUE(db.LoadTeamInfo(team, &record));
        for (const Axis& a : axes) {
            int sum = 0;
            for (int k = a.first; k <= a.last; ++k) {
                _PlayerDataBase r{};
                ASSERT_TRUE(db.LoadPlayerDataBase(team * 21 + k, &r));
                sum += a.value(r);
            }
            const int n = a.last - a.first + 1;
            EXPECT_EQ(record.ratings[a.rating], (sum + n / 2) / n) << "team " << team << ": " << a.name;
        }
    }
}

// The team AI's direct reader and the edited database agree on every team record.
TEST_F(BuiltDataBase, BothTeamReadersAgree)
{
    CMemoryStream file("db_team.bin");
    const uint8_t* data = reinterpret_cast<const uint8_t*>(file.GetBuffer());
    DBTeamFileLayout layout;
    ASSERT_TRUE(CDataBaseFile::ParseTeamHeader(data, size_t(file.GetLength()), &layout));
    EXPECT_EQ(layout.teamCount, kDBAllTeamCount);
    for (int t = 0; t < kDBAllTeamCount; ++t) {
        uint8_t rec[kDBTeamRecordSize];
        ASSERT_TRUE(CDataBaseFile::ReadTeamRecordCounted(data, size_t(file.GetLength()), t, rec));
        EXPECT_EQ(std::memcmp(rec, db.GetTeamInfo(t)->record, kDBTeamRecordSize), 0) << t;
    }
    uint8_t rec[kDBTeamRecordSize];
    EXPECT_FALSE(CDataBaseFile::ReadTeamRecordCounted(data, size_t(file.GetLength()), kDBAllTeamCount, rec));
}

TEST_F(BuiltDataBase, TeamNamesInEveryLanguage)
{
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH, LANGUAGE_SPANISH}) {
        StringInGame::Load(language);
        std::set<std::string> names;
        for (int t = 0; t < kDBAllTeamCount; ++t) {
            std::string name = CDataBase::GetTeamName(t), abbr = CDataBase::GetTeamAbbrName(t);
            EXPECT_FALSE(name.empty()) << t;
            EXPECT_LE(name.size(), 16u) << t;
            EXPECT_TRUE(names.insert(name).second) << name;
            EXPECT_EQ(abbr.size(), 3u) << t;
        }
    }
    StringInGame::Free();
}

// The commentary finds a player by the letters after the last separator of his name (or by the
// whole name), and its name table has 615 entries.
TEST_F(BuiltDataBase, EverySurnameCanBeSpoken)
{
    std::set<std::string> spoken;
    for (int p = 0; p < kDBAllPlayerCount; ++p) {
        std::string name = db.GetPlayerInfo(p)->name;
        size_t sep = name.find_last_of(". ");
        std::string surname = sep == std::string::npos ? name : name.substr(sep + 1);
        EXPECT_FALSE(surname.empty()) << name;
        EXPECT_LE(surname.size(), 14u) << name;
        for (char c : surname) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << name;
        spoken.insert(surname);
    }
    EXPECT_LE(spoken.size(), 615u);
}

TEST_F(BuiltDataBase, ShirtNumbersStandOutFromTheShirt)
{
    CMemoryStream numbers("PlayerNumber.bin");
    ASSERT_GE(numbers.GetLength(), 3 + kDBAllTeamCount + 1);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(numbers.GetBuffer());
    for (int t = 0; t < kDBAllTeamCount; ++t) {
        _TeamDataBase team = {};
        ASSERT_TRUE(db.LoadTeamInfo(t, &team));
        uint8_t colours = bytes[3 + team.kitNumber];
        EXPECT_NE(colours & 15, team.kitAColour) << t;
        EXPECT_NE(colours >> 4, team.kitBColour) << t;
    }
}
