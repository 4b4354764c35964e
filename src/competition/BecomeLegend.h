#pragma once
// The player career. Interim: the hero's facts the match core reads and the match counts it
// raises, until the competitions issue replaces it.

#include <cstdint>

class CBecomeLegend {
public:
    static constexpr int kSeasons = 20;
    // Bytes 25..28 of a season record hold its 32-bit match count.
    static constexpr int kSeasonRecordSize = 64;
    static constexpr int kMatchCountOffset = 25;

    void IncMatchCount() { ++m_nMatchCount; }
    uint8_t* GetYearHeroRecrodsClub(int season) { return m_ClubRecord[Season(season)]; }
    uint8_t* GetYearHeroRecrodsNational(int season) { return m_NationalRecord[Season(season)]; }
    // The career calendar's match type of today (3 and 4 are national-team matches).
    int GetCurMatchType() const { return m_nCurMatchType; }

    int m_nMatchCount;
    int m_nCurMatchType;
    int m_nClubId;
    int m_nNationalId;
    bool m_bInClubLineUp;
    bool m_bInNationalLineUp;
    int m_nClubLineUpIndex;
    int m_nNationalLineUpIndex;
    bool m_bSuspended;
    int m_nSeason;
    // The hero's boot style 0..4, as his renderer draws it.
    int m_nBootStyle;
    // Interim: what a computer side's substitutions read of the hero: his position (one position
    // bit), his average match scores in tenths, the start-of-match ban on substituting him and the
    // place found for him to come on for.
    int m_nHeroPosition;
    int m_nClubAverageScore;
    int m_nNationalAverageScore;
    bool m_bSubstitutionBan;
    int m_nLastStarterSlot;

private:
    static int Season(int s) { return s < 0 ? 0 : (s >= kSeasons ? kSeasons - 1 : s); }

    uint8_t m_ClubRecord[kSeasons][kSeasonRecordSize];
    uint8_t m_NationalRecord[kSeasons][kSeasonRecordSize];
};
