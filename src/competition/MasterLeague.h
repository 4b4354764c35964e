#pragma once
// CMasterLeague: the manager career. The user runs one club through consecutive seasons of a
// two-grade league (grade A of 20 clubs, grade B of 12), a league cup and the champions cup, with
// a transfer budget, promotion and relegation and a record of every season. A season is the
// calendar's 104 match days; the day's competition is one of three sub-rulers, and most questions
// are forwarded to it. The career keeps the last 20 seasons' records.
//
// A day as the screens drive it: when HasMatch(), the user's match is played (SetCurMatchRecord,
// SetCurMatchStatisticsInfo, SetPlayerScore, IncRound) or, without one, GotoNextRound(); then
// GoToNextMatchDay(). At the season's end (GoToNextMatchDay() == 0): GetGameRanked(),
// GetUpDownGradeItems() and one of Upgrade(), Degrade(), SameGrade().
#include "competition/ComposeMatchRuler.h"

#include <cstdint>
#include <vector>

class CLeagueCupRuler;
class CChampionRuler;

// The outcome of one wanted transfer.
struct TransferItem {
    uint16_t playerId = 0;
    bool success = 0;
};

// A club changing grade at the season's end and its points.
struct GradeItem {
    uint16_t teamId = 0;
    uint16_t points = 0;
};

class CMasterLeague : public CComposeMatchRuler {
public:
    static constexpr int kMaxTodoTransfers = 10;
    static constexpr int kStartMoney = 500;
    // The money a home goal brings.
    static constexpr int kHomeGoalMoney = 100;
    // GetGameRanked: promotion, relegation, same grade, game over.
    enum { RANK_UP = 0, RANK_DOWN = 1, RANK_SAME = 2, RANK_GAME_OVER = 3 };
    // The competition of the league cup in the careers.
    static constexpr CL_TYPE kLeagueCupType = CL_TYPE(22);

    CMasterLeague();
    ~CMasterLeague() override;

    int Save(CStream& stream) override;
    int Load(CStream& stream) override;

    // Starts a career with the club, in grade B of the league kind.
    void Init(CL_TYPE league, uint16_t club);
    void InitTeams(uint16_t myTeam, CL_TYPE type) override;
    using CComposeMatchRuler::InitTeams;

    bool HasMyMatch() override;
    bool IsElimination(CCalendar::MATCH_TYPE type);
    using CComposeMatchRuler::IsElimination;

    bool HasMatch() override;
    bool HasMatch(CCalendar::MATCH_TYPE type) const { return m_Calendar.HasMatch(m_CurDate, type); }
    uint8_t GetCurRound() override;
    bool IsEnd() override { return false; }
    bool IsGameOver() override { return m_bGameOver != 0; }
    uint16_t GetMyTeamId() override { return m_nMyTeamId; }


    void GotoNextRound() override;
    void IncRound() override;
    void SetCurMatchRecord(const MatchResult& result) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override;
    void SetPlayerScore(const std::vector<uint16_t>& scores, int flag) override;
    int GetWeather() override;
    int GetDayNight() override;
    bool HasWinTrophy() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;
    void ResetForTransfer() override;

    void InitNextYear() override;
    CMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE type) override;
    int GoToNextMatchDay() override;
    std::vector<CalendarItem> GetCalendarItems() override;
    CCalendar::MATCH_TYPE GetCalendarType(const MatchDate& date) override;
    CMatchRuler* GetCurTypeRuler() override;

    // Transfers.
    // 0 when the list already holds ten players or the player.
    int AddTodoTransfer(uint16_t player);
    bool IsTodoTransferTeamFull();
    const std::vector<uint16_t>& GetTodoTransfers() const { return m_TodoTransfers; }
    const std::vector<TransferItem>& GetTransferResults() const { return m_TransferResults; }
    int GetMoney() const { return m_nMoney; }
    void SetMoney(int money) { m_nMoney = money; }
    int GetUsedMoney();
    int GetLeftMoney() { return m_nMoney - GetUsedMoney(); }
    // 1 when the player went to the free players (and half his price was paid).
    int ReleasePlayer(uint16_t player);
    void DoTransfer();

    // The season's end.
    int GetGameRanked();
    const std::vector<GradeItem>& GetUpDownGradeItems();
    void Upgrade();
    void Degrade();
    void SameGrade();
    void SetGradeB(bool gradeB);

    // Records. A season outside the kept 20 gives an empty record or list.
    int GetSeasonIndex() const { return m_nSeasonIndex; }
    TeamSortItemEx GetYearRecrods(int season);
    std::vector<PlayerGoalAssist> GetPlayerYearRecord(int season);
    const std::vector<PlayerGoalAssist>& GetSquadStatistics() const { return m_Players; }
    bool IsInChampionsCup() const { return m_bInChampion != 0; }
    int GetMatchesCounted() const { return m_nMatchesCounted; }

private:
    TeamSortItemEx& CurRecord() { return m_Records.back(); }
    // The 12 grade-B clubs drawn from the 17 of the career's grouping.
    static std::vector<uint16_t> DrawGradeBTeams();
    std::vector<uint16_t> ChampionTeams(bool fromFinalTable);
    std::vector<uint16_t> LeagueTeams();
    std::vector<uint16_t> LeagueCupTeams();
    void SetRecordPositions(TeamSortItemEx& record);
    void RestartSquadStatistics();
    void StartNextSeason();

    int32_t m_nMoney;
    std::vector<PlayerGoalAssist> m_Players;
    uint8_t m_bGameOver;
    std::vector<uint16_t> m_TodoTransfers;
    std::vector<TransferItem> m_TransferResults;
    std::vector<TeamSortItemEx> m_Records;
    std::vector<GradeItem> m_GradeItems;
    uint8_t m_bInChampion;
    uint8_t m_nMatchesCounted;
    std::vector<std::vector<PlayerGoalAssist>> m_SeasonPlayers;
};
