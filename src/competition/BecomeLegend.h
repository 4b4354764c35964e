#pragma once
// CBecomeLegend: the player career. The user creates one footballer, the hero, who starts at 16 in
// a club of a chosen league and plays its league, league cup and champions cup; once his abilities
// meet his position's standard his nation calls him up for its friendlies and its cup. He grows,
// gains special skills and moves between clubs, season after season. A season is the calendar's
// 104 match days (grade A); each day's competition is one of five sub-rulers. The career keeps the
// last 20 seasons' records.
//
// Starting: RegistPlayerName, RegistPlayerNation, RegistPlayerOtherInfo, BaLPlayerGenRandAbility,
// ChooseLeague, GenFirstOffer, then (the offer screen) the hero into the club and Init.
// A day as the screens drive it: when HasMatch(), the hero's team plays its match when HasMyMatch()
// and GetCurMatch() names one (SetCurMatchRecord, SetCurMatchStatisticsInfo, SetPlayerScore,
// IncRound), or the round is simulated (GotoNextRound); then GoToNextMatchDay(). When that answers
// 0 the season is over: InitNextYear().
#include "competition/BecomeLegendPlayer.h"
#include "competition/ComposeMatchRuler.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CLeagueCupRuler;
class CChampionRuler;
class CFriendlyRuler;
class CCupRuler;

class CBecomeLegend : public CComposeMatchRuler {
public:
    static constexpr int kReserved = 40;
    static constexpr CL_TYPE kLeagueCupType = CL_TYPE(22);
    // The generation minimum of each ability by position row (range: minimum to minimum + 10).
    static const uint8_t BaLHeroRanAbility[CBecomeLegendPlayer::kPositionRows][CBecomeLegendPlayer::kAbilities];
    // Per special skill, the minimum of each ability (0: no condition).
    static const uint8_t BaLHeroSpecialSkillStandard[CBecomeLegendPlayer::kSkills][CBecomeLegendPlayer::kAbilities];
    // Per position row, the minimum of each ability for a call-up.
    static const uint8_t BaLNationalTeamStandard[CBecomeLegendPlayer::kPositionRows][CBecomeLegendPlayer::kAbilities];
    // The team groups as the career reads them: a zero byte, first team id + 1, team count.
    static const uint8_t kFlagIndexGroups[14][3];

    CBecomeLegend();
    ~CBecomeLegend() override;

    int Save(CStream& stream) override;
    int Load(CStream& stream) override;

    // Registration.
    void RegistPlayerName(const char* name) { m_Hero.RegistName(name); }
    void RegistPlayerNation(uint16_t nation);
    void RegistPlayerOtherInfo(int height, int weight, int style1, int style2, int positionIndex, int style3,
                               int style4, int style5, int style6)
    {
        m_Hero.RegistOtherInfo(height, weight, style1, style2, positionIndex, style3, style4, style5, style6);
    }
    void BaLPlayerGenRandAbility();
    void ChooseLeague(int group) { m_Hero.m_nChosenLeague = uint8_t(group); }
    // Three positions in the chosen league's club list.
    void GenFirstOffer(int& a, int& b, int& c);
    // The clubs of the three first offers, as the offer screen last drew them (not saved: they
    // live only while the hero is being created).
    void SetFirstOfferTeams(int a, int b, int c)
    {
        m_FirstOfferTeams[0] = a;
        m_FirstOfferTeams[1] = b;
        m_FirstOfferTeams[2] = c;
    }
    int GetFirstOfferTeam(int i) const { return i >= 0 && i < 3 ? m_FirstOfferTeams[i] : -1; }
    // Starts the career with the hero at the club of the league kind.
    void Init(CL_TYPE league, uint16_t club);
    void InitTeams(uint16_t myTeam, CL_TYPE type) override;
    using CComposeMatchRuler::InitTeams;

    CBecomeLegendPlayer& GetHero() { return m_Hero; }
    const CBecomeLegendPlayer& GetHero() const { return m_Hero; }


    bool HasMatch() override;
    bool HasMyMatch() override;
    uint8_t GetCurRound() override;
    bool IsEnd() override { return false; }
    bool IsGameOver() override { return false; }
    bool HasWinTrophy() override { return false; }
    uint16_t GetMyTeamId() override { return m_nMyTeamId; }
    uint16_t GetMyNationalTeamId() override { return m_nNationalTeamId; }


    void GotoNextRound() override;
    void IncRound() override;
    void SetCurMatchRecord(const MatchResult& result) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override;
    void SetPlayerScore(const std::vector<uint16_t>& scores, int national) override;
    int GetWeather() override;
    int GetDayNight() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;

    void InitNextYear() override;
    CMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE type) override;
    int GoToNextMatchDay() override;
    std::vector<CalendarItem> GetCalendarItems() override;
    CCalendar::MATCH_TYPE GetCalendarType(const MatchDate& date) override;
    CMatchRuler* GetCurTypeRuler() override;

    // Growth and moves.
    int GetNewSPTest();
    int JoinNationalTeamTest();
    int TransCheckPlayer() const;
    static int TransCheckTeam(uint16_t team);
    void DoTransfer(uint16_t team);

    // What the match reads and counts.
    void IncMatchCount() { ++m_nMatchCount; }
    int GetMatchCount() const { return m_nMatchCount; }
    // Whether today's match is a national-team match.
    bool IsNationalMatchDay();
    // The hero may not play today: his card record in today's competition bans him.
    bool IsHeroSuspended();
    int GetSeasonIndex() const { return m_nSeasonIndex; }
    // The hero's statistics of a season (writes go into the career); a season outside the kept
    // 20 gives a scratch entry.
    BaLHeroStatistic& GetYearHeroRecrodsClub(int season);
    BaLHeroStatistic& GetYearHeroRecrodsNational(int season);
    const std::vector<BaLHeroStatistic>& GetAllHeroRecrodsClub() const { return m_ClubHeroStats; }
    const std::vector<BaLHeroStatistic>& GetAllHeroRecrodsNational() const { return m_NationalHeroStats; }
    TeamSortItemEx GetYearRecrods(int season);
    TeamSortItemEx GetYearRecrodsNational(int season);
    std::vector<PlayerGoalAssist> GetPlayerYearRecordClub(int season);
    std::vector<PlayerGoalAssist> GetPlayerYearRecordNational(int season);
    std::vector<PlayerGoalAssist> GetMyTeamPlayerInfo() const { return m_ClubPlayers; }
    std::vector<PlayerGoalAssist> GetMyNationalTeamPlayerInfo() const { return m_NationalPlayers; }
    bool CheckWorldPlayer();
    bool CheckGoldenGlobe();
    void SetManOfMatch(bool on) { m_bManOfMatch = on ? 1 : 0; }
    bool CheckManOfMatch() const { return m_bManOfMatch != 0; }
    const MatchDate& GetCallUpDate() const { return m_CallUpDate; }
    // The matches whose scores the club squad and the national squad have averaged this season.
    int GetMatchesCounted() const { return m_nMatchesCounted; }
    int GetNationalMatchesCounted() const { return m_nNationalMatchesCounted; }

    // Developer options and the start-of-match ban on substituting the hero.
    uint8_t m_bGrowFast;
    uint8_t m_bGoalAssistKing;
    uint8_t m_bSubstitutionBan;

private:
    void StartCupsAndFriendlies();
    void SetClubPositions(TeamSortItemEx& record);
    void RestartSquadStatistics();
    void CountResult(TeamSortItemEx& record, const MatchResult& result, uint16_t team,
                     std::initializer_list<CMatchRuler*> rulers);
    void CountGoals(std::vector<PlayerGoalAssist>& squad, BaLHeroStatistic& hero, const std::vector<TeamGoalInfo>& goals);
    static std::vector<uint16_t> DrawGradeBTeams();

    CCupRuler* m_pNationalCup;
    CFriendlyRuler* m_pFriendly;
    std::vector<PlayerGoalAssist> m_ClubPlayers;
    std::vector<PlayerGoalAssist> m_NationalPlayers;
    CBecomeLegendPlayer m_Hero;
    int32_t m_nMatchCount;
    uint8_t m_Reserved[kReserved];
    std::vector<TeamSortItemEx> m_ClubRecords;
    std::vector<TeamSortItemEx> m_NationalRecords;
    std::vector<BaLHeroStatistic> m_ClubHeroStats;
    std::vector<BaLHeroStatistic> m_NationalHeroStats;
    MatchDate m_CallUpDate;
    std::vector<std::vector<PlayerGoalAssist>> m_ClubSeasonPlayers;
    std::vector<std::vector<PlayerGoalAssist>> m_NationalSeasonPlayers;
    uint8_t m_bManOfMatch;
    uint8_t m_bReservedFlag;
    uint8_t m_nMatchesCounted;
    uint8_t m_nNationalMatchesCounted;
    uint16_t m_nNationalTeamId;
    BaLHeroStatistic m_ScratchStatistic;
    int32_t m_FirstOfferTeams[3] = {};
};
