/*
 * Whole file images are turned into fixed-size records and back, with no state kept between calls.
 * For teams, ParseTeamHeader has to succeed first, because its layout tells ReadTeamRecord where
 * the records begin; player records start at byte 0 and need no such step. An unpacked player
 * record supplies the offset and length that ReadName takes. The Pack and Unpack methods mirror
 * each other bit for bit, and FillTeamDataBase decodes the team bytes on its own, so a layout
 * change has to reach all of them.
 */
#include "competition/DataBaseFile.h"

#include <cstring>

namespace {

int32_t ReadLE32(const uint8_t* p)
{
    // Bytes are combined by shifts, so neither the alignment of p nor the host's byte order
    // matters. Widening to unsigned first keeps the shift by 24 out of the sign bit.
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

void PutLE32(std::vector<uint8_t>* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

int CDataBaseFile::ParseTeamHeader(const uint8_t* data, size_t size, DBTeamFileLayout* layout)
{
    // At least 8 bytes are needed here, or size - 8 below would wrap to a huge value.
    if (!data || size < 8) return 0;
    int32_t n = ReadLE32(data + 4);
    // Dividing the space left, rather than multiplying n, avoids overflow. A 52-byte file with n =
    // 2 has room for 11 entries, so it passes; the records then start at byte 16 and the team
    // count comes from bytes 12 to 15.
    if (n < 0 || size_t(n) > (size - 8) / 4) return 0;
    layout->tableCount = n;
    layout->teamCount = n > 0 ? ReadLE32(data + 8 + size_t(n - 1) * 4) : 0;
    layout->recordsOffset = 8 + size_t(n) * 4;
    return 1;
}

int CDataBaseFile::ReadTeamRecord(const uint8_t* data, size_t size, const DBTeamFileLayout& layout,
                                  int index, uint8_t out[kDBTeamRecordSize])
{
    // The offset is compared before the subtraction below, which would wrap if it lay past the
    // end.
    if (index < 0 || layout.recordsOffset > size) return 0;
    // Only whole records count: 52 bytes with the records at 16 leave 36, so indexes 0 to 2 are
    // valid.
    size_t records = (size - layout.recordsOffset) / kDBTeamRecordSize;
    if (size_t(index) >= records) return 0;
    std::memcpy(out, data + layout.recordsOffset + size_t(index) * kDBTeamRecordSize, kDBTeamRecordSize);
    return 1;
}

int CDataBaseFile::ReadTeamRecordCounted(const uint8_t* data, size_t size, int teamId,
                                         uint8_t out[kDBTeamRecordSize])
{
    DBTeamFileLayout layout;
    if (!ParseTeamHeader(data, size, &layout)) return 0;
    // The count is the file's own claim and may exceed what it holds, so ReadTeamRecord still
    // checks the id against the real size.
    if (teamId < 0 || teamId >= layout.teamCount) return 0;
    return ReadTeamRecord(data, size, layout, teamId, out);
}

int CDataBaseFile::ReadPlayerRecord(const uint8_t* data, size_t size, int playerId,
                                    uint8_t out[kDBPlayerRecordSize])
{
    // The division demands the complete record: player 2 occupies bytes 60 to 89, so the file
    // needs at least 90 bytes.
    if (!data || playerId < 0 || size_t(playerId) >= size / kDBPlayerRecordSize) return 0;
    std::memcpy(out, data + size_t(playerId) * kDBPlayerRecordSize, kDBPlayerRecordSize);
    return 1;
}

int CDataBaseFile::ReadName(const uint8_t* data, size_t size, uint32_t offset, int length,
                            char out[kDBNameLength + 1])
{
    // Clearing first leaves an empty string on failure and supplies the end marker on success.
    std::memset(out, 0, kDBNameLength + 1);
    // The cut comes before the bounds check, so a length of 20 needs only 16 bytes in the file. A
    // length of 0 succeeds with an empty name.
    if (length > kDBNameLength) length = kDBNameLength;
    if (length < 0 || !data || offset > size || size - offset < size_t(length)) return 0;
    std::memcpy(out, data + offset, size_t(length));
    return 1;
}

void CDataBaseFile::PackTeam(const DBTeamFields& f, uint8_t out[kDBTeamRecordSize])
{
    // Kit A takes the high nibble and kit B the low one: colours 3 and 10 give 0x3A. Values above
    // 15 lose their upper bits.
    out[0] = uint8_t((f.kitAColour & 15) << 4 | (f.kitBColour & 15));
    out[1] = uint8_t((f.kitASecond & 15) << 4 | (f.kitBSecond & 15));
    out[2] = f.formation;
    out[3] = uint8_t((f.passStyle & 15) << 4 | (f.playingRegion & 15));
    std::memcpy(out + 4, f.ratings, 8);
}

void CDataBaseFile::UnpackTeam(const uint8_t rec[kDBTeamRecordSize], DBTeamFields* f)
{
    f->kitAColour = rec[0] >> 4;
    f->kitBColour = rec[0] & 15;
    f->kitASecond = rec[1] >> 4;
    f->kitBSecond = rec[1] & 15;
    f->formation = rec[2];
    f->passStyle = rec[3] >> 4;
    f->playingRegion = rec[3] & 15;
    std::memcpy(f->ratings, rec + 4, 8);
}

void CDataBaseFile::PackPlayer(const DBPlayerFields& f, uint8_t out[kDBPlayerRecordSize])
{
    // Byte 7 and the unused part of a short code are not written below, so they rely on this
    // clearing.
    std::memset(out, 0, kDBPlayerRecordSize);
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(f.nameOffset >> (8 * i));
    for (int i = 0; i < 3 && f.shortCode[i]; ++i) out[4 + i] = uint8_t(f.shortCode[i]);
    // The month's low three bits sit above the day and its fourth bit opens the next byte, below
    // the year. The 15th of month 10 with year value 25 gives 79 here and 51 in byte 9.
    out[8] = uint8_t((f.birthDay & 31) | (f.birthMonth & 7) << 5);
    out[9] = uint8_t((f.birthMonth >> 3 & 1) | (f.birthYear7 & 127) << 1);
    out[10] = uint8_t((f.playStyle & 15) << 4 | (f.kickingSide & 15));
    out[11] = uint8_t(f.positionBits);
    out[12] = uint8_t(f.positionBits >> 8);
    std::memcpy(out + 13, f.ability, 9);
    // The lowest two bits stay 0: skin 1, hair colour 2 and style 3 give 0x6C.
    out[22] = uint8_t((f.skinTone & 3) << 6 | (f.hairColour & 3) << 4 | (f.hairStyle & 3) << 2);
    out[23] = f.height;
    out[24] = f.weight;
    out[25] = f.specialSkills;
    out[26] = f.furtherFlag & 1;
    out[27] = f.nameLength;
    out[28] = uint8_t(f.price);
    out[29] = uint8_t(f.price >> 8);
}

void CDataBaseFile::UnpackPlayer(const uint8_t rec[kDBPlayerRecordSize], DBPlayerFields* f)
{
    f->nameOffset = uint32_t(rec[0]) | uint32_t(rec[1]) << 8 | uint32_t(rec[2]) << 16 | uint32_t(rec[3]) << 24;
    std::memcpy(f->shortCode, rec + 4, 4);
    // The copy above brings byte 7 along, so the end marker is forced whatever the file holds
    // there.
    f->shortCode[3] = 0;
    f->birthDay = rec[8] & 31;
    // Bytes 79 and 51 give 2 | 8 = 10, the month that PackPlayer split.
    f->birthMonth = uint8_t(rec[8] >> 5 | (rec[9] & 1) << 3);
    f->birthYear7 = rec[9] >> 1;
    f->kickingSide = rec[10] & 15;
    f->playStyle = rec[10] >> 4;
    f->positionBits = uint16_t(rec[11] | rec[12] << 8);
    std::memcpy(f->ability, rec + 13, 9);
    f->skinTone = rec[22] >> 6;
    f->hairColour = rec[22] >> 4 & 3;
    f->hairStyle = rec[22] >> 2 & 3;
    f->height = rec[23];
    f->weight = rec[24];
    f->specialSkills = rec[25];
    f->furtherFlag = rec[26] & 1;
    f->nameLength = rec[27];
    f->price = uint16_t(rec[28] | rec[29] << 8);
}

void CDataBaseFile::FillTeamDataBase(const uint8_t rec[kDBTeamRecordSize], int teamId, _TeamDataBase* out)
{
    // The sum has to fit a byte, which it does for team ids up to 254.
    out->kitNumber = uint8_t(teamId + 1);
    out->teamId = teamId;
    out->teamIdAgain = teamId;
    out->kitAColour = rec[0] >> 4;
    out->kitASecond = rec[1] >> 4;
    out->kitBColour = rec[0] & 15;
    out->kitBSecond = rec[1] & 15;
    out->formation = rec[2];
    std::memcpy(out->ratings, rec + 4, 8);
    out->passStyle = rec[3] >> 4;
    out->playingRegion = rec[3] & 15;
}

void CDataBaseFile::FillPlayerDataBase(const uint8_t rec[kDBPlayerRecordSize], const char* name,
                                       _PlayerDataBase* out)
{
    DBPlayerFields f;
    UnpackPlayer(rec, &f);
    std::memset(out->name, 0, sizeof(out->name));
    // Zero-padded, without an end marker when the name fills all 16 bytes.
    if (name) std::memcpy(out->name, name, strnlen(name, sizeof(out->name)));
    std::memcpy(out->shortCode, f.shortCode, 4);
    // f.ability is in file order and cannot be copied straight across: slot 2, stamina, comes from
    // byte 16 and slot 4, speed, from byte 15.
    for (int i = 0; i < RECORD_ABILITY_COUNT; ++i) out->ability[i] = rec[kRecordAbilityByte[i]];
    out->skinTone = f.skinTone;
    out->hairColour = f.hairColour;
    out->hairStyle = f.hairStyle;
    out->height = f.height;
    out->weight = f.weight;
    out->birthYear = uint16_t(1960 + f.birthYear7);
    out->birthMonth = f.birthMonth;
    out->birthDay = f.birthDay;
    out->positionBits = f.positionBits;
    out->kickingSide = f.kickingSide;
    out->playStyle = f.playStyle;
    // Bit i becomes flag i, so a value of 5 sets flags 0 and 2.
    for (int i = 0; i < 8; ++i) out->specialSkill[i] = uint8_t(f.specialSkills >> i & 1);
    out->furtherFlag = f.furtherFlag;
}

void CDataBaseFile::WriteTeamFile(std::vector<uint8_t>* out, const std::vector<int32_t>& table,
                                  const uint8_t* records, int count)
{
    // Old contents are dropped before records is read, so records must not point into this vector.
    out->clear();
    for (int i = 3; i >= 0; --i) out->push_back(uint8_t(kTeamFileHeader >> (8 * i)));
    PutLE32(out, uint32_t(table.size()));
    // The last entry should equal count, which is not checked here; a smaller one makes
    // ReadTeamRecordCounted refuse the teams beyond it.
    for (int32_t v : table) PutLE32(out, uint32_t(v));
    // records must hold count times 12 bytes, already packed.
    out->insert(out->end(), records, records + size_t(count) * kDBTeamRecordSize);
}
