#pragma once
// The manager career. Interim: a career ruler with no competitions of its own, so that the
// tournament object can make one for its kind, until the careers issue replaces it.

#include "competition/ComposeMatchRuler.h"

class CMasterLeague : public CComposeMatchRuler {
public:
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
    uint16_t GetMyTeamId() override { return m_nMyTeamId; }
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
    CCalendar::MATCH_TYPE GetCalendarType(const MatchDate& date) override { return m_Calendar.GetMatch(date); }
    CMatchRuler* GetCurTypeRuler() override { return nullptr; }

private:
    std::vector<MoraleEnergy> m_NoMorale;
};
