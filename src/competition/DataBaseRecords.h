#pragma once
// Records of the team and player database: the stored records of the edited database
// (STeamExDatabase, CPlayerInfo, kept as they are in the competition save), the match's unpacked
// records (_TeamDataBase, _PlayerDataBase, filled for CTeam and the screens) and the id ranges.
// The byte layouts are fixed: the save file and the screens read them by offset.
#include <cstddef>
#include <cstdint>

constexpr int kDBTeamCount = 246;          // playable teams 0..245
constexpr int kDBUnlockTeamCount = 3;      // unlockable teams 246..248
constexpr int kDBAllTeamCount = 249;
constexpr int kDBPlayersPerTeam = 21;
constexpr int kDBPlayerCount = 5166;       // players of teams 0..245
constexpr int kDBUnlockPlayerCount = 63;   // players 5166..5228
constexpr int kDBAllPlayerCount = 5229;
constexpr int kDBHeroPlayerId = 5229;      // the player career's hero
constexpr int kDBRosterSlots = 26;
constexpr int kDBMinRoster = 16;
constexpr int kDBFreePlayerMax = 1230;
constexpr int kDBNameLength = 16;
constexpr int kDBTeamRecordSize = 12;
constexpr int kDBPlayerRecordSize = 30;
constexpr int kDBBaseYear = 2010;          // the season the edited database's ages count from
constexpr int kDBMultiPlayerBaseYear = 2008;
constexpr uint16_t NOBODYID = 0xFFFF;

// Detail position bits: bit 0 the keeper, then defence, midfield and attack groups.
constexpr uint16_t kPosKeeper = 0x0001;
constexpr uint16_t kPosDefence = 0x403E;
constexpr uint16_t kPosMidfield = 0x03C0;
constexpr uint16_t kPosAttack = 0x3C00;

// Keeps the keeper bit and widens every touched group to the whole group.
inline uint16_t GetBasePosFlagFromDetailPos(uint16_t bits)
{
    uint16_t base = bits & kPosKeeper;
    if (bits & kPosDefence) base |= kPosDefence;
    if (bits & kPosMidfield) base |= kPosMidfield;
    if (bits & kPosAttack) base |= kPosAttack;
    return base;
}

// The age of a player born in 1960 + year7 at the given base year. The birthday counts as not yet
// reached for months above 9, the same rule for the match records and the screens.
inline int DataBaseAge(int year7, int month, int baseYear)
{
    return baseYear - (1960 + year7) - (month > 9 ? 1 : 0);
}

// The match's team record, filled by CDataBase::LoadTeamInfo (and CTeam's own reader in multiplayer).
struct _TeamDataBase {
    uint8_t kitNumber = 0;      // team id + 1: names the kit textures
    int32_t teamId = 0;
    int32_t teamIdAgain = 0;
    uint8_t kitAColour = 0;     // byte 0 high nibble
    uint8_t kitASecond = 0;     // byte 1 high nibble
    uint8_t kitBColour = 0;     // byte 0 low nibble
    uint8_t kitBSecond = 0;     // byte 1 low nibble
    uint8_t formation = 0;
    uint8_t ratings[8] = {};    // overall ability first
    uint8_t passStyle = 0;      // byte 3 high nibble
    uint8_t playingRegion = 0;  // byte 3 low nibble
    uint8_t tactic = 0;
    uint8_t nameEdited = 0;
    uint8_t abbrEdited = 0;
    uint8_t rosterCount = 0;
};
static_assert(sizeof(_TeamDataBase) == 32);
static_assert(offsetof(_TeamDataBase, formation) == 16);
static_assert(offsetof(_TeamDataBase, ratings) == 17);
static_assert(offsetof(_TeamDataBase, rosterCount) == 30);

// The nine abilities of _PlayerDataBase, in the record's order; the match's working abilities
// hold them in an order of their own (PLAYER_ABILITY).
enum PLAYER_RECORD_ABILITY {
    RECORD_ABILITY_ATTACK = 0,
    RECORD_ABILITY_DEFENCE = 1,
    RECORD_ABILITY_STAMINA = 2,
    RECORD_ABILITY_STRENGTH = 3,
    RECORD_ABILITY_SPEED = 4,
    RECORD_ABILITY_BALL_CONTROL = 5,
    RECORD_ABILITY_AGILITY = 6,
    RECORD_ABILITY_COMPOSURE = 7,  // also how wide a ball carrier looks for a pass
    RECORD_ABILITY_VISION = 8,
    RECORD_ABILITY_COUNT = 9
};

// Where each of them lies in a stored player record (CPlayerInfo::record, a record of
// "db_player.bin"): bytes 13 to 21 hold attack, defence, speed, stamina, strength, ball control,
// agility, composure and vision, so speed comes before stamina and strength. Every reader and
// writer of those bytes goes by this table or by DB_PLAYER_ABILITY (DataBaseFile.h).
constexpr int kRecordAbilityByte[RECORD_ABILITY_COUNT] = {13, 14, 16, 17, 15, 18, 19, 20, 21};

// The match's player record, filled by CDataBase::LoadPlayerDataBase.
struct _PlayerDataBase {
    uint8_t teamId = 0;
    uint16_t playerId = 0;
    char name[kDBNameLength] = {};  // zero-padded, not terminated when 16 long
    char shortCode[4] = {};         // the player's nationality mark, at most 3 characters
    uint8_t ability[RECORD_ABILITY_COUNT] = {};  // PLAYER_RECORD_ABILITY order, from kRecordAbilityByte
    uint8_t skinTone = 0;           // 0..2
    uint8_t hairColour = 0;         // 0..3
    uint8_t hairStyle = 0;          // 2 draws no hair
    uint8_t height = 0;             // cm
    uint8_t weight = 0;             // kg
    uint8_t age = 0;
    uint16_t birthYear = 0;
    uint8_t birthMonth = 0;
    uint8_t birthDay = 0;
    uint16_t positionBits = 0;
    uint8_t kickingSide = 0;        // byte 10 low nibble: 0, 1 or 2
    uint8_t playStyle = 0;          // byte 10 high nibble
    uint8_t specialSkill[8] = {};
    uint8_t furtherFlag = 0;
};
static_assert(sizeof(_PlayerDataBase) == 58);
static_assert(offsetof(_PlayerDataBase, ability) == 24);
static_assert(offsetof(_PlayerDataBase, positionBits) == 44);
static_assert(offsetof(_PlayerDataBase, specialSkill) == 48);

// A team of the edited database: the 12-byte record of "db_team.bin" and the user's edits.
// Kept in the competition save as its 40 raw bytes.
struct STeamExDatabase {
    uint8_t record[kDBTeamRecordSize] = {};
    uint8_t nameRenamed = 0;
    uint8_t abbrRenamed = 0;
    uint8_t playerCount = 0;
    uint8_t formationEdited = 0;
    uint8_t tacticEdited = 0;
    char abbr[3] = {};
    uint8_t zero1 = 0;
    char name[kDBNameLength] = {};
    uint8_t zero2 = 0;
    uint8_t formation = 0;     // 255 until edited
    uint8_t tactic = 0;

    int GetAbility() const { return record[4]; }
};
static_assert(sizeof(STeamExDatabase) == 40);

// A player of the edited database: the 30-byte record of "db_player.bin", his current team, id,
// database name and edited name. Kept in the competition save as its 68 raw bytes, so the
// unaligned 16-bit fields are bytes with accessors.
class CPlayerInfo {
public:
    uint8_t record[kDBPlayerRecordSize] = {};
    uint8_t teamId = 0;
    uint8_t playerId[2] = {};
    uint8_t renamed = 0;
    char name[kDBNameLength + 1] = {};
    char editName[kDBNameLength] = {};
    uint8_t zero = 0;

    uint16_t GetPlayerId() const { return uint16_t(playerId[0] | (playerId[1] << 8)); }
    void SetPlayerId(uint16_t id) { playerId[0] = uint8_t(id); playerId[1] = uint8_t(id >> 8); }
    uint16_t GetPositionBits() const { return uint16_t(record[11] | (record[12] << 8)); }
    uint16_t GetPrice() const { return uint16_t(record[28] | (record[29] << 8)); }
    int GetBirthYear7() const { return record[9] >> 1; }
    int GetBirthMonth() const { return (record[8] >> 5) | ((record[9] & 1) << 3); }
    int GetBirthDay() const { return record[8] & 0x1F; }
    uint8_t Age() const;
};
static_assert(sizeof(CPlayerInfo) == 68);
