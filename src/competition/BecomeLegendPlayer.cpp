/*
 * Holds the hero's own state and turns it into the two forms others read: the database record
 * m_Info and the match record. Registration takes the name first, then the other choices, which
 * reset the career totals and end in SyncInfo. Abilities and skills exist twice, as a source array
 * and as the copy the match record reads, so a change to the source shows there after the matching
 * Assign call. Save and Load share one fixed byte layout, and Load replaces the hero only once the
 * values are checked.
 */
#include "competition/BecomeLegendPlayer.h"

#include "engine/Stream.h"

#include <cstring>

const uint8_t CBecomeLegendPlayer::kSlotFromArray[kAbilities] = {
    0, 1, 9, 12, 10, 7, 2, 13, 3, 4, 5, 6, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21,
};

// Slots 0..8 once each: the ninth byte is slot 8. Read through the slots, byte 15 (speed) is array
// value 7, byte 16 (stamina) value 12 and byte 17 (strength) value 10, the abilities the growth
// screen and the player panel name so.
const uint8_t CBecomeLegendPlayer::kRecordByteSlots[9] = {0, 1, 5, 3, 4, 6, 2, 7, 8};

namespace {

// The match record takes its age from m_nAge, so this birth date stays fixed while the hero grows
// older.
constexpr int kHeroBirthYear7 = 0;  // 1960
constexpr int kHeroBirthMonth = 9;
constexpr int kHeroBirthDay = 29;
// The special-skill flags of the match record that the hero's seven skills fill.
constexpr int kSkillFlag[CBecomeLegendPlayer::kSkills] = {0, 1, 2, 4, 5, 6, 7};

}  // namespace

CBecomeLegendPlayer::CBecomeLegendPlayer()
{
    m_Info.SetPlayerId(uint16_t(kDBHeroPlayerId));
}

// The rows leave bit order near the top: 4096 is row 9, ahead of 1024 at row 10 and 2048 at row
// 11. A row therefore can't be computed from the bit's shift.
int CBecomeLegendPlayer::ConvertPosInDifferentTable(int bits)
{
    switch (bits) {
    case 2: return 1;
    case 4: return 2;
    case 16: return 3;
    case 32: return 4;
    case 64: return 5;
    case 128: return 6;
    case 256: return 7;
    case 512: return 8;
    case 4096: return 9;
    case 1024: return 10;
    case 2048: return 11;
    case 8192: return 12;
    default: return 0;
    }
}

// A name of 16 bytes or more fills the field with no closing zero, so readers must stop at
// kNameLength. A null name leaves it blank. m_Info gets the name at the next SyncInfo.
void CBecomeLegendPlayer::RegistName(const char* name)
{
    std::memset(m_Name, 0, sizeof(m_Name));
    if (name) std::memcpy(m_Name, name, strnlen(name, sizeof(m_Name)));
}

// Position index 9, for example, becomes 1 << 9 = 512, which is table row 8. Abilities, growth
// points, club and nation keep their values here.
void CBecomeLegendPlayer::RegistOtherInfo(int height, int weight, int style1, int style2, int positionIndex,
                                          int style3, int style4, int style5, int style6)
{
    m_nHeight = uint8_t(height);
    m_nWeight = uint8_t(weight);
    m_nStyle1 = uint8_t(style1);
    m_nStyle2 = uint8_t(style2);
    // Thirteen field positions; anything else is taken as the keeper.
    m_nPosition = positionIndex >= 0 && positionIndex <= 13 ? 1 << positionIndex : 1;
    m_nStyle3 = uint8_t(style3);
    m_nStyle4 = uint8_t(style4);
    m_nStyle5 = uint8_t(style5);
    m_nStyle6 = uint8_t(style6);
    m_nAge = 16;
    m_nLegendPoints = m_nClubAverageScore = m_nClubScoreSum = m_nNationalAverageScore = m_nNationalScoreSum = 0;
    std::memset(m_Reserved, 208, sizeof(m_Reserved));
    m_nTransferResult = m_bInClubEleven = m_bInNationalEleven = 0;
    std::memset(m_OwnedSkills, 0, sizeof(m_OwnedSkills));
    std::memset(m_NewSkills, 0, sizeof(m_NewSkills));
    // Has to follow the clearing of m_OwnedSkills, so that the copy the match record reads is
    // cleared as well.
    AssignSPFromArray();
    std::memset(m_Info.record, 0, sizeof(m_Info.record));
    m_Info.renamed = 0;
    // Comes last because it writes the position into record bytes 11 and 12, which the memset
    // above would wipe.
    SyncInfo();
}

// Must run again after m_Abilities changes, since FillPlayerDataBase reads the slots alone. Slot
// 2, for example, takes array value 9.
void CBecomeLegendPlayer::AssignAbilityFromArray()
{
    for (int k = 0; k < kAbilities; ++k) m_AbilitySlots[k] = m_Abilities[kSlotFromArray[k]];
}

void CBecomeLegendPlayer::AssignSPFromArray()
{
    std::memcpy(m_SpecialSkills, m_OwnedSkills, sizeof(m_SpecialSkills));
}

void CBecomeLegendPlayer::ClearNewSPArray()
{
    std::memset(m_NewSkills, 0, sizeof(m_NewSkills));
}

// The position is split low byte first: 512 (0x0200) gives 0 in byte 11 and 2 in byte 12. Call it
// after a change of name, position or club, or m_Info keeps the former values.
void CBecomeLegendPlayer::SyncInfo()
{
    std::memset(m_Info.name, 0, sizeof(m_Info.name));
    std::memcpy(m_Info.name, m_Name, sizeof(m_Name));
    m_Info.record[11] = uint8_t(m_nPosition);
    m_Info.record[12] = uint8_t(m_nPosition >> 8);
    m_Info.teamId = m_nClub;
    m_Info.SetPlayerId(uint16_t(kDBHeroPlayerId));
}

void CBecomeLegendPlayer::FillPlayerDataBase(_PlayerDataBase* r) const
{
    *r = {};
    r->teamId = m_nClub;
    r->playerId = uint16_t(kDBHeroPlayerId);
    std::memcpy(r->name, m_Name, sizeof(r->name));
    r->birthYear = uint16_t(1960 + kHeroBirthYear7);
    r->birthMonth = kHeroBirthMonth;
    r->birthDay = kHeroBirthDay;
    r->age = m_nAge;
    r->kickingSide = m_nStyle1;
    r->playStyle = m_nStyle2;
    r->positionBits = uint16_t(m_nPosition);
    // Two lookups per ability: byte 15 gives index 2, which is slot 5, filled from array value 7.
    // The subtraction needs each kRecordAbilityByte entry to lie in 13..21.
    for (int i = 0; i < RECORD_ABILITY_COUNT; ++i) r->ability[i] = m_AbilitySlots[kRecordByteSlots[kRecordAbilityByte[i] - 13]];
    r->skinTone = m_nStyle5;
    r->hairColour = m_nStyle3;
    r->hairStyle = m_nStyle4;
    r->height = m_nHeight;
    r->weight = m_nWeight;
    // Flag 3 belongs to none of the hero's skills and stays zero from the reset above; skill 3
    // sets flag 4.
    for (int i = 0; i < kSkills; ++i) r->specialSkill[kSkillFlag[i]] = m_SpecialSkills[i] ? 1 : 0;
}

// --- Saved state -------------------------------------------------------------------------------

int CBecomeLegendPlayer::Save(CStream& s)
{
    // The head block is addressed by offset: bytes 22 and 23 stay zero, and the position takes
    // 24..27 low byte first. Load uses the same offsets, so both must change together.
    uint8_t head[32] = {};
    std::memcpy(head, m_Name, 16);
    head[16] = m_nNation;
    head[17] = m_nHeight;
    head[18] = m_nWeight;
    head[19] = m_nAge;
    head[20] = m_nStyle1;
    head[21] = m_nStyle2;
    for (int i = 0; i < 4; ++i) head[24 + i] = uint8_t(uint32_t(m_nPosition) >> (8 * i));
    head[28] = m_nStyle3;
    head[29] = m_nStyle4;
    head[30] = m_nStyle5;
    head[31] = m_nStyle6;
    // A failed write doesn't stop the later ones; it only turns the final answer to 0.
    int ok = s.Write(head, 32) == 32;
    ok &= s.Write(m_AbilitySlots, kAbilities) == kAbilities;
    ok &= s.Write(m_Abilities, kAbilities) == kAbilities;
    for (int32_t g : m_GrowthPoints) ok &= s.WriteIntLE(g) == 4;
    ok &= s.Write(m_SpecialSkills, kSkills) == kSkills;
    ok &= s.Write(m_OwnedSkills, kSkills) == kSkills;
    ok &= s.Write(m_NewSkills, kSkills) == kSkills;
    const uint8_t club[4] = {m_nChosenLeague, m_nOfferIndex, m_nClub, m_nClubSlot};
    ok &= s.Write(club, 4) == 4;
    // The club slot goes out a second time as an int. This is the copy Load checks and keeps.
    ok &= s.WriteInt(m_nClubSlot) == 4;
    ok &= s.WriteInt(m_nSpare) == 4;
    ok &= s.WriteInt(m_nLastStarterSlot) == 4;
    const uint8_t nation[3] = {m_nNationalTeam, m_nNationalSlot, m_bCalledUp};
    ok &= s.Write(nation, 3) == 3;
    ok &= s.WriteInt(m_nLegendPoints) == 4;
    ok &= s.WriteInt(m_nClubAverageScore) == 4;
    ok &= s.WriteInt(m_nClubScoreSum) == 4;
    ok &= s.WriteInt(m_nNationalAverageScore) == 4;
    ok &= s.WriteInt(m_nNationalScoreSum) == 4;
    ok &= s.Write(m_Reserved, kReserved) == kReserved;
    const uint8_t flags[3] = {m_nTransferResult, m_bInClubEleven, m_bInNationalEleven};
    ok &= s.Write(flags, 3) == 3;
    // Written as raw memory, so a change to the layout of CPlayerInfo changes the save format and
    // the size Load expects.
    ok &= s.Write(&m_Info, int(sizeof(m_Info))) == int(sizeof(m_Info));
    return ok;
}

// Fills a temporary hero, so a refused save leaves the current one untouched. The size check up
// front covers all the reads below, which aren't checked one by one.
int CBecomeLegendPlayer::Load(CStream& s)
{
    // 32 + 132 + 21 + 4 + 12 + 3 + 20 + 80 + 3 + 68 bytes.
    constexpr int kSize = 375;
    if (s.GetLength() - s.GetPosition() < kSize) return 0;
    uint8_t head[32];
    s.Read(head, 32);
    CBecomeLegendPlayer h;
    std::memcpy(h.m_Name, head, 16);
    h.m_nNation = head[16];
    h.m_nHeight = head[17];
    h.m_nWeight = head[18];
    h.m_nAge = head[19];
    h.m_nStyle1 = head[20];
    h.m_nStyle2 = head[21];
    // The bytes are widened to unsigned before shifting, so a high bit in the last one can't
    // overflow a signed int.
    h.m_nPosition = int32_t(uint32_t(head[24]) | uint32_t(head[25]) << 8 | uint32_t(head[26]) << 16 | uint32_t(head[27]) << 24);
    h.m_nStyle3 = head[28];
    h.m_nStyle4 = head[29];
    h.m_nStyle5 = head[30];
    h.m_nStyle6 = head[31];
    s.Read(h.m_AbilitySlots, kAbilities);
    s.Read(h.m_Abilities, kAbilities);
    for (int32_t& g : h.m_GrowthPoints) g = s.ReadIntLE();
    s.Read(h.m_SpecialSkills, kSkills);
    s.Read(h.m_OwnedSkills, kSkills);
    s.Read(h.m_NewSkills, kSkills);
    h.m_nChosenLeague = s.ReadUByte();
    h.m_nOfferIndex = s.ReadUByte();
    h.m_nClub = s.ReadUByte();
    h.m_nClubSlot = s.ReadUByte();
    const int32_t slot = s.ReadInt();
    h.m_nSpare = s.ReadInt();
    h.m_nLastStarterSlot = s.ReadInt();
    h.m_nNationalTeam = s.ReadUByte();
    h.m_nNationalSlot = s.ReadUByte();
    h.m_bCalledUp = s.ReadUByte();
    h.m_nLegendPoints = s.ReadInt();
    h.m_nClubAverageScore = s.ReadInt();
    h.m_nClubScoreSum = s.ReadInt();
    h.m_nNationalAverageScore = s.ReadInt();
    h.m_nNationalScoreSum = s.ReadInt();
    s.Read(h.m_Reserved, kReserved);
    h.m_nTransferResult = s.ReadUByte();
    h.m_bInClubEleven = s.ReadUByte();
    h.m_bInNationalEleven = s.ReadUByte();
    s.Read(&h.m_Info, int(sizeof(h.m_Info)));
    // The hero's teams and slots index rosters: a damaged save is refused.
    if (slot < 0 || slot >= kDBRosterSlots || h.m_nClub >= kDBTeamCount || h.m_nNation >= kDBTeamCount ||
        h.m_nNationalTeam >= kDBTeamCount || h.m_nNationalSlot >= kDBRosterSlots || h.m_nLastStarterSlot < 0 ||
        h.m_nLastStarterSlot >= kDBRosterSlots)
        return 0;
    // Narrowed only after the range check: a slot of 256 would otherwise turn into 0 and pass as
    // valid.
    h.m_nClubSlot = uint8_t(slot);
    *this = h;
    // Name, position, club and player id in m_Info are rebuilt from the hero's fields, which thus
    // win over the saved bytes of m_Info.
    SyncInfo();
    return 1;
}
