#pragma once
// CComposeMatchRuler: the IMatchRuler a career presents to the rest of the game. A career season
// runs several competitions side by side (league, league cup, champions cup, friendlies, a
// national-team cup); the composed ruler keeps the calendar, the current match day and the
// season's conditions and forwards most questions to the sub-ruler whose competition plays
// today. The two careers (CMasterLeague, CBecomeLegend) derive from it, own the sub-rulers and
// supply the day-to-day progress. Forwarding with no sub-ruler for the day gives the empty answer.
#include "competition/Calendar.h"
#include "competition/LeagueRuler.h"

#include <set>
#include <vector>

class CLeagueCupRuler;
class CChampionRuler;
class CStream;

// One day of a career season as the calendar screens show it.
struct CalendarItem {
    CCalendar::MATCH_TYPE type{};
    MatchResult result;       // the human club's fixture of the day
    uint16_t opponent = 0;    // league days
    bool participates = false;
    bool eliminated = false;  // the cup is over for the club and not won
};

class CComposeMatchRuler : public IMatchRuler {
public:
    // Seasons whose records a career keeps.
    static constexpr int kSeasons = 20;

    CComposeMatchRuler();
    ~CComposeMatchRuler() override;

    // Forwarded to the sub-ruler of the day.
    const MatchResultList& GetRoundMatchResults(int round) override;
    void SetCurPlayerCardsInjurInfo(const std::vector<PlayerCardsInjuryInfo>& list) override;
    const std::vector<PlayerCardsInjuryInfo>& GetMyPlayerCardsInjurInfo() override;
    int GetMatchType() override;
    bool IsDraw(const MatchResult& result) override;
    std::vector<uint8_t> GetBanInfos() override;
    CL_TYPE GetCLType() override;
    TeamSortItem& GetMyTeamItem() override;
    void SetPlayerScore(const std::vector<uint16_t>& scores, int flag) override;
    std::vector<PlayerGoalAssist> GetTeamPlayerInfo(uint16_t team) override;
    int GetTeamRanking(uint16_t team) override;
    int GroupEndRound() override;
    void SetCurShootOutWinner(uint16_t team) override;
    // Forwarded to the league.
    int GetRankingRound(uint16_t team) override;
    Match GetCurHomeSwapMatch() override;

    // Forwarded to the day's sub-ruler.
    const MatchResultList& GetCurRoundMatchResults() override;
    Match GetCurMatch() override;
    bool IsHomeTeam() override;
    const std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override;
    const std::vector<MoraleEnergy>& GetMyMoraleEnergy() override;
    // Forwarded to the sub-ruler of a calendar type.
    const MatchResultList& GetCurRoundMatchResults(CCalendar::MATCH_TYPE type);
    int GetTeamCount(CCalendar::MATCH_TYPE type);
    const std::vector<TeamSortItem>& GetTeamSorted(CCalendar::MATCH_TYPE type);
    bool IsGrouped(CCalendar::MATCH_TYPE type);
    // The best 20 of a competition's players by goals, assists or score.
    void GetPlayerSorted(std::vector<_OnePlayerScore>& list, CCalendar::MATCH_TYPE type, SORT_TYPE sort);

    // Answered here, and handed on to the league, league cup and champions cup.
    void SetTimeType(int type) override;
    void SetDifficult(int difficulty) override;
    void SetBallType(int ball) override;
    void SetAutoSave(bool on) override;
    int GetTimeType() override;
    int GetDifficult() override;
    int GetBallType() override;
    bool GetAutoSave() override;
    bool IsGrouped() override;
    bool IsElimination() override;
    bool IsWin() override;
    uint8_t GetTotalRound() override;
    int GetTeamCount() override;
    int ChampionAward() override;
    int WinAward() override;
    int DrawAward() override;
    int LoseAward() override;
    int GoalAward() override;
    int GoldenBootAward() override;
    int AssistLeaderAward() override;
    int MVPAward() override;
    uint16_t GetGoldenBootPlayer() override;
    uint16_t GetAssistLeaderPlayer() override;
    uint16_t GetMVPPlayer() override;
    int GetWeather() override;
    int GetDayNight() override;
    MatchResult GetMyMatchResult(int round) override;
    MatchResultList GetMyResults() override;
    std::vector<uint16_t> GetEliminationTeams() override;
    EliminationTree GetEliminationTree() override;
    const std::vector<TeamSortItem>& GetTeamSorted() override;
    const std::vector<PlayerGoalAssist>& GetPlayerSorted(SORT_TYPE type) override;
    const MatchResultList& GetLastRoundMatchResults() override;
    void InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type) override;
    using IMatchRuler::InitTeams;
    void ResetForTransfer() override;
    void GetPlayerSorted(std::vector<_OnePlayerScore>& table, SORT_TYPE type) override;

    // The careers supply these.
    virtual void InitNextYear() = 0;
    bool IsGradeB() const { return m_bGradeB; }
    virtual CMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE type) = 0;
    // 0 on the season's last day; 1 after moving on, or staying on a day whose match is unplayed.
    virtual int GoToNextMatchDay() = 0;
    virtual bool HasMyMatch() = 0;
    virtual std::vector<CalendarItem> GetCalendarItems() = 0;
    virtual CCalendar::MATCH_TYPE GetCalendarType(const MatchDate& date) = 0;
    virtual CMatchRuler* GetCurTypeRuler() = 0;
    virtual uint16_t GetMyNationalTeamId();

    const MatchDate& GetCurMatchDay() const { return m_CurDate; }
    CCalendar::MATCH_TYPE GetCurMatchType() { return GetCalendarType(m_CurDate); }
    int GetMatchRound(const MatchDate& date) const { return m_Calendar.GetLeagueRound(date); }
    // The league's opponents of the human club, in fixture order.
    std::vector<uint16_t> GetMyOpponentList();
    // The first season whose records are still kept.
    int GetFirstKeptSeason() const;

protected:
    // The index of a season in the per-season lists, -1 when not kept.
    int SeasonSlot(int season) const;
    // The index of a season's entry in a list of `count` whose last entry is the current season's,
    // -1 for a later season or one the list no longer holds.
    int RecordIndex(int season, size_t count) const;
    // A season's squad list: the current one for the current season, else the kept one (empty
    // when not kept).
    std::vector<PlayerGoalAssist> SeasonPlayers(int season, const std::vector<PlayerGoalAssist>& current,
                                                const std::vector<std::vector<PlayerGoalAssist>>& kept) const;

    // A day's weather: on league and league-cup days by the league kind and the part of the season,
    // on other days the cups'.
    int SeasonWeather(CCalendar::MATCH_TYPE type);
    // Up to `count` clubs drawn one by one from a pool.
    static std::vector<uint16_t> DrawFromPool(std::set<uint16_t> pool, size_t count);

    // ---- pieces of the careers' saves; each career lays them out in its own order ----------------
    // The season's settings as a save holds them: read first, put into force only once the whole
    // save has proved sound.
    struct SavedSettings {
        bool gradeB = false;
        int timeType = 0;
        int difficulty = 0;
        int8_t ball = 0;
        bool autoSave = false;
        uint8_t matchesCounted = 0;
        bool IsSound() const { return timeType <= 4 && difficulty <= 4; }
    };
    // A day: its week and the day of the week, 32-bit little-endian each. The reader answers
    // whether the day lies in a season.
    static int SaveDate(CStream& s, const MatchDate& date);
    static bool LoadDate(CStream& s, MatchDate& date);
    // Grade B, time type and difficulty, a byte each.
    int SaveConditions(CStream& s) const;
    static void LoadConditions(CStream& s, SavedSettings& settings);
    // Ball, auto save and the matches the squad's scores count, a byte each.
    int SaveOptions(CStream& s, uint8_t matchesCounted) const;
    static void LoadOptions(CStream& s, SavedSettings& settings);
    // Time type, difficulty, ball and auto save into force (the grade is each career's own).
    void ApplySettings(const SavedSettings& settings);
    // The league, the league cup and the champions cup, one after the other.
    int SaveRulers(CStream& s);
    bool LoadRulers(CStream& s);
    // The squad lists of the kept seasons, each exactly a squad's entries long.
    static int SaveSeasonPlayers(CStream& s, const std::vector<std::vector<PlayerGoalAssist>>& seasons);
    static bool LoadSeasonPlayers(CStream& s, std::vector<std::vector<PlayerGoalAssist>>& seasons);

    int32_t m_nTimeType;
    int32_t m_nDifficult;
    // The sub-rulers every career runs; the career makes and deletes them.
    CLeagueRuler* m_pLeague;
    CLeagueCupRuler* m_pLeagueCup;
    CChampionRuler* m_pChampion;
    CCalendar m_Calendar;
    MatchDate m_CurDate;
    int32_t m_nSeasonIndex;
    bool m_bGradeB;
    CL_TYPE m_eLeagueType;
    int8_t m_nBallType;
    bool m_bAutoSave;
    uint16_t m_nMyTeamId;

    const MatchResultList m_EmptyRound;
    const std::vector<TeamSortItem> m_EmptyTable;
    const std::vector<PlayerGoalAssist> m_EmptyPlayers;
    const std::vector<PlayerCardsInjuryInfo> m_EmptyCards;
    const std::vector<MoraleEnergy> m_NoMorale;
    TeamSortItem m_SpareItem;
};
