#pragma once
// The player career. Interim: a career ruler with no competitions of its own, carrying the hero's
// facts the match core reads and the match counts it raises, until the careers issue replaces it.

#include "competition/ComposeMatchRuler.h"

#include <cstdint>

class CBecomeLegend : public CComposeMatchRuler {
public:
    static constexpr int kSeasons = 20;
    // Bytes 25..28 of a season record hold its 32-bit match count.
    static constexpr int kSeasonRecordSize = 64;
    static constexpr int kMatchCountOffset = 25;

    void IncMatchCount() { ++m_nMatchCount; }
    uint8_t* GetYearHeroRecrodsClub(int season) { return m_ClubRecord[Season(season)]; }
    uint8_t* GetYearHeroRecrodsNational(int season) { return m_NationalRecord[Season(season)]; }

    // Interim: the career's answers while it runs no competitions. Today's competition is the
    // match type set below (3 and 4 are national-team matches).
    int Save(CStream&) override { return 1; }
    int Load(CStream&) override { return 1; }
    Match GetCurMatch() override { return Match(); }
    bool HasMatch() override { return false; }
    void InitTeams(uint16_t myTeam, CL_TYPE) override { m_nMyTeamId = myTeam; }
    using CComposeMatchRuler::InitTeams;
    void GotoNextRound() override {}
    void IncRound() override {}
    void SetCurMatchRecord(const MatchResult&) override {}
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo&) override {}
    bool IsEnd() override { return false; }
    void SetBallType(int ball) override { m_nBallType = int8_t(ball); }
    void SetAutoSave(bool on) override { m_bAutoSave = on; }
    uint16_t GetMyTeamId() override { return uint16_t(m_nClubId); }
    uint8_t GetCurRound() override { return 0; }
    bool IsGameOver() override { return false; }
    bool IsHomeTeam() override { return true; }
    const std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override { return m_NoMorale; }
    const std::vector<MoraleEnergy>& GetMyMoraleEnergy() override { return m_NoMorale; }
    bool HasWinTrophy() override { return false; }
    std::vector<SeasonResultInfo> GetResultInfos() override { return {}; }
    void InitNextYear() override {}
    CMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE) override { return nullptr; }
    void GoToNextMatchDay() override {}
    bool HasMyMatch() override { return false; }
    std::vector<CalendarItem> GetCalendarItems() override { return {}; }
    CCalendar::MATCH_TYPE GetCalendarType(const MatchDate&) override
    {
        return m_nCurMatchType >= 0 && m_nCurMatchType <= CCalendar::NO_MATCH ? CCalendar::MATCH_TYPE(m_nCurMatchType)
                                                                             : CCalendar::NO_MATCH;
    }
    CMatchRuler* GetCurTypeRuler() override { return nullptr; }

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
    std::vector<MoraleEnergy> m_NoMorale;
};
