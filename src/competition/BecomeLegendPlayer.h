#pragma once
// CBecomeLegendPlayer: the player career's hero (player id 5229). He is created on the career's
// registration screens, grows through his 22 abilities, gains special skills, is called up by his
// nation and moves between clubs. The edited database keeps him in the rosters through the career
// (CEditedDataBase::GetBaLHero); his own record is kept here and saved with the career.
#include "competition/DataBaseRecords.h"
#include "competition/ISerialable.h"

#include <cstdint>

class CBecomeLegendPlayer : public ISerialable {
public:
    static constexpr int kAbilities = 22;
    static constexpr int kSkills = 7;
    static constexpr int kNameLength = 16;
    static constexpr int kReserved = 80;
    static constexpr int kPositionRows = 13;
    // Ability slot k holds array value kSlotFromArray[k].
    static const uint8_t kSlotFromArray[kAbilities];
    // The ability slots that fill the nine ability bytes of his record, bytes 13..21 in their order
    // (kRecordAbilityByte says which ability each byte is).
    static const uint8_t kRecordByteSlots[9];

    CBecomeLegendPlayer();

    int Save(CStream& stream) override;
    int Load(CStream& stream) override;

    // The row of the career tables for a position bit; the keeper (and anything else) is row 0.
    static int ConvertPosInDifferentTable(int positionBits);
    int GetPositionRow() const { return ConvertPosInDifferentTable(m_nPosition); }

    // Registration: the typed name, then the choices of the style screen.
    void RegistName(const char* name);
    void RegistOtherInfo(int height, int weight, int style1, int style2, int positionIndex, int style3, int style4,
                         int style5, int style6);
    void AssignAbilityFromArray();
    void AssignSPFromArray();
    void ClearNewSPArray();
    void JoinNationalTeam() { m_bCalledUp = 1; }

    // The match's record of the hero: his club, his looks, his abilities and skills.
    void FillPlayerDataBase(_PlayerDataBase* record) const;
    // Keeps his database record (name, position, club) in step with his career.
    void SyncInfo();

    char m_Name[kNameLength] = {};
    uint8_t m_nNation = 0;
    uint8_t m_nHeight = 0;
    uint8_t m_nWeight = 0;
    uint8_t m_nAge = 0;
    uint8_t m_nStyle1 = 0;    // foot, one of 3
    uint8_t m_nStyle2 = 0;    // play style, one of 5
    int32_t m_nPosition = 1;  // one position bit
    uint8_t m_nStyle3 = 0;    // hair colour, one of 4
    uint8_t m_nStyle4 = 0;    // hair style, one of 4
    uint8_t m_nStyle5 = 0;    // skin tone, one of 3
    uint8_t m_nStyle6 = 0;    // boots, one of 5
    uint8_t m_AbilitySlots[kAbilities] = {};
    uint8_t m_Abilities[kAbilities] = {};
    int32_t m_GrowthPoints[kAbilities] = {};
    uint8_t m_SpecialSkills[kSkills] = {};
    uint8_t m_OwnedSkills[kSkills] = {};
    uint8_t m_NewSkills[kSkills] = {};
    uint8_t m_nChosenLeague = 0;
    uint8_t m_nOfferIndex = 0;
    uint8_t m_nClub = 0;
    uint8_t m_nClubSlot = 0;
    int32_t m_nSpare = 0;
    int32_t m_nLastStarterSlot = 0;
    uint8_t m_nNationalTeam = 0;
    uint8_t m_nNationalSlot = 0;
    uint8_t m_bCalledUp = 0;
    int32_t m_nLegendPoints = 0;
    // Match scores in tenths.
    int32_t m_nClubAverageScore = 0;
    int32_t m_nClubScoreSum = 0;
    int32_t m_nNationalAverageScore = 0;
    int32_t m_nNationalScoreSum = 0;
    uint8_t m_Reserved[kReserved] = {};
    uint8_t m_nTransferResult = 0;
    uint8_t m_bInClubEleven = 0;
    uint8_t m_bInNationalEleven = 0;
    CPlayerInfo m_Info{};
};
