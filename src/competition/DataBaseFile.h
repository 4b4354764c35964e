#pragma once
// The byte formats of the database pack's three files, "db_team.bin", "db_player.bin" and
// "db_name.bin": bounds-checked readers over whole file images and the matching writers. The game's
// loaders (the edited database, and CTeam's direct reader in multiplayer) and the content tool that
// writes the files share this one definition, so what the tool writes is what the game reads.
//
// "db_team.bin": a 4-byte header (big-endian, not interpreted), a little-endian int32 N, a table of
// N little-endian int32 entries whose last entry is the number of team records, then the 12-byte
// team records. Every reader skips the table the same way; the multiplayer reader also takes the
// last entry as its bound for team ids.
#include "competition/DataBaseRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A team record's values, unpacked.
struct DBTeamFields {
    uint8_t kitAColour = 0, kitASecond = 0, kitBColour = 0, kitBSecond = 0;  // 4-bit colour indexes
    uint8_t formation = 0;
    uint8_t passStyle = 0, playingRegion = 0;                                // 4-bit values
    uint8_t ratings[8] = {};                                                 // overall ability first
};

// The indexes of DBPlayerFields::ability: the record's bytes 13..21 in their own order.
enum DB_PLAYER_ABILITY {
    DB_ABILITY_ATTACK = 0,        // byte 13
    DB_ABILITY_DEFENCE = 1,       // byte 14
    DB_ABILITY_SPEED = 2,         // byte 15
    DB_ABILITY_STAMINA = 3,       // byte 16
    DB_ABILITY_STRENGTH = 4,      // byte 17
    DB_ABILITY_BALL_CONTROL = 5,  // byte 18
    DB_ABILITY_AGILITY = 6,       // byte 19
    DB_ABILITY_COMPOSURE = 7,     // byte 20
    DB_ABILITY_VISION = 8,        // byte 21
    DB_ABILITY_COUNT = 9
};
static_assert(kRecordAbilityByte[RECORD_ABILITY_ATTACK] == 13 + DB_ABILITY_ATTACK);
static_assert(kRecordAbilityByte[RECORD_ABILITY_DEFENCE] == 13 + DB_ABILITY_DEFENCE);
static_assert(kRecordAbilityByte[RECORD_ABILITY_SPEED] == 13 + DB_ABILITY_SPEED);
static_assert(kRecordAbilityByte[RECORD_ABILITY_STAMINA] == 13 + DB_ABILITY_STAMINA);
static_assert(kRecordAbilityByte[RECORD_ABILITY_STRENGTH] == 13 + DB_ABILITY_STRENGTH);
static_assert(kRecordAbilityByte[RECORD_ABILITY_BALL_CONTROL] == 13 + DB_ABILITY_BALL_CONTROL);
static_assert(kRecordAbilityByte[RECORD_ABILITY_AGILITY] == 13 + DB_ABILITY_AGILITY);
static_assert(kRecordAbilityByte[RECORD_ABILITY_COMPOSURE] == 13 + DB_ABILITY_COMPOSURE);
static_assert(kRecordAbilityByte[RECORD_ABILITY_VISION] == 13 + DB_ABILITY_VISION);

// A player record's values, unpacked. ability[] is in record order (DB_PLAYER_ABILITY).
struct DBPlayerFields {
    uint32_t nameOffset = 0;
    char shortCode[4] = {};
    uint8_t birthDay = 0, birthMonth = 0, birthYear7 = 0;
    uint8_t kickingSide = 0, playStyle = 0;                  // byte 10 low and high nibble
    uint16_t positionBits = 0;
    uint8_t ability[DB_ABILITY_COUNT] = {};
    uint8_t skinTone = 0, hairColour = 0, hairStyle = 0;     // byte 22, 2 bits each
    uint8_t height = 0, weight = 0;
    uint8_t specialSkills = 0;                               // byte 25, one flag a bit
    uint8_t furtherFlag = 0;
    uint8_t nameLength = 0;
    uint16_t price = 0;
};

struct DBTeamFileLayout {
    int tableCount = 0;        // N
    int32_t teamCount = 0;     // the table's last entry (0 when the table is empty)
    size_t recordsOffset = 0;  // where the team records start
};

class CDataBaseFile {
public:
    static constexpr uint32_t kTeamFileHeader = 0x47564454;  // written as "GVDT"

    // Reads the header and table of "db_team.bin". 0 when the file is too short for them.
    static int ParseTeamHeader(const uint8_t* data, size_t size, DBTeamFileLayout* layout);
    // Record `index` after the table; 0 (out left alone) when the file does not hold it.
    static int ReadTeamRecord(const uint8_t* data, size_t size, const DBTeamFileLayout& layout,
                              int index, uint8_t out[kDBTeamRecordSize]);
    // The multiplayer reader's rule: ids outside 0..teamCount-1 are refused as well.
    static int ReadTeamRecordCounted(const uint8_t* data, size_t size, int teamId,
                                     uint8_t out[kDBTeamRecordSize]);
    static int ReadPlayerRecord(const uint8_t* data, size_t size, int playerId,
                                uint8_t out[kDBPlayerRecordSize]);
    // The name at offset with the record's length byte, cut to 16 characters and zero-terminated.
    // 0 (out empty) when the bytes lie outside the file.
    static int ReadName(const uint8_t* data, size_t size, uint32_t offset, int length,
                        char out[kDBNameLength + 1]);

    static void PackTeam(const DBTeamFields& fields, uint8_t out[kDBTeamRecordSize]);
    static void UnpackTeam(const uint8_t rec[kDBTeamRecordSize], DBTeamFields* fields);
    static void PackPlayer(const DBPlayerFields& fields, uint8_t out[kDBPlayerRecordSize]);
    static void UnpackPlayer(const uint8_t rec[kDBPlayerRecordSize], DBPlayerFields* fields);

    // Fills the parts of the match records that come from the stored bytes alone; the caller sets
    // what depends on the edited database or the multiplayer rules (tactic, flags, count, ids, age).
    static void FillTeamDataBase(const uint8_t rec[kDBTeamRecordSize], int teamId, _TeamDataBase* out);
    static void FillPlayerDataBase(const uint8_t rec[kDBPlayerRecordSize], const char* name,
                                   _PlayerDataBase* out);

    static void WriteTeamFile(std::vector<uint8_t>* out, const std::vector<int32_t>& table,
                              const uint8_t* records, int count);
};
