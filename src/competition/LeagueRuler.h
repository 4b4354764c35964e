#pragma once
// CLeagueRuler: a double round-robin league. It serves the eight national club leagues (their
// real season's schedule), the league of national teams (twenty drawn nations over a fixed
// schedule) and the careers' leagues (grade A with 20 teams, grade B with 12). Three points for a
// win; every round exists from the start; cards are simulated league-wide after each round.
//
// The schedules are static tables, one byte per entry, a fixture being a (home, away) pair and a
// round n/2 consecutive pairs: the two index matrices index the team list, the real-season tables
// hold team ids. They are generated at build time from content/competition/ (gvschedules).
#include "competition/MatchRuler.h"

class CLeagueRuler : public CMatchRuler {
public:
    static const uint8_t s_leagueMatrixForMLA[38 * 10 * 2];
    static const uint8_t s_leagueMatrixForMLB[22 * 6 * 2];
    static const uint8_t s_EnglandRealMatrix[38 * 10 * 2];
    static const uint8_t s_ItalianRealMatrix[38 * 10 * 2];
    static const uint8_t s_FrenchRealMatrix[38 * 10 * 2];
    static const uint8_t s_SpainRealMatrix[38 * 10 * 2];
    static const uint8_t s_GernamyRealMatrix[34 * 9 * 2];
    static const uint8_t s_PortugalRealMatrix[30 * 8 * 2];
    static const uint8_t s_ArgenRealMatrix[38 * 10 * 2];
    static const uint8_t s_BrazilRealMatrix[38 * 10 * 2];

    // The real-season table of a national league (6..13) and its team count; null for any other.
    static const uint8_t* GetRealMatrix(CL_TYPE type, int* teams);

    CLeagueRuler();

    bool IsElimination() override;
    void InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type) override;
    // The league of national teams: the human team and 19 drawn nations.
    void InitTeams(uint16_t myTeam, CL_TYPE type) override;
    void InitMatchRecords(const std::vector<uint16_t>& teams) override;
    void CalcMatchScore(int round) override;
    void SetNextMatchList() override;
    void SortTeamScore() override;
    void SetRedYellowCards() override;
    bool IsWin() override;
    int GetRankingRound(uint16_t team) override;
    int GetWeather() override;
    int GetDayNight() override;
    int ChampionAward() override;
    int WinAward() override;
    int DrawAward() override;
    int LoseAward() override;
    int GoalAward() override;
    int GoldenBootAward() override;
    int AssistLeaderAward() override;
    int MVPAward() override;

    // A national league over its real season's fixtures.
    void InitWithTrue(uint16_t myTeam, CL_TYPE type);
    void InitRealMatchRecords();
    // The human team's opponents in fixture order.
    const std::vector<uint16_t>& GetMyOpponentList();
    // Grade B: the 12-team league.
    bool IsLeagueB();
    // One team drawn from the list (and taken out of it) gets n yellow cards.
    void ApplyYellowCardsToPlayer(int n, std::vector<uint16_t>& teams);
    // One team drawn from the list (and taken out of it) gets a red card.
    void ApplyRedCardsToPlayer(std::vector<uint16_t>& teams);
    // Every round has been played. (The interface's IsGameOver stays false for a league.)
    bool IsSeasonOver();

protected:
    bool CheckShape() const override;
    void BuildFromMatrix(const uint8_t* matrix, int teams, const std::vector<uint16_t>* list);

    std::vector<uint16_t> m_Opponents;
};
