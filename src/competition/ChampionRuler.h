#pragma once
// CChampionRuler: the club champions cup, also played inside the manager career. 32 clubs in
// eight groups of four playing home and away (six group rounds), then two-legged ties from the
// last sixteen to the semi-finals decided on aggregate and away goals, and a one-match final.
// A tie still level after both legs is decided by the shoot-out of the human team's match, or
// (simulated) by one more goal for the stronger side.
#include "competition/MatchRuler.h"

class CChampionRuler : public CMatchRuler {
public:
    static constexpr int kRounds = 13;
    static constexpr int kFinalRound = 12;
    static constexpr int kGroupEndRound = 5;

    CChampionRuler();

    int Load(CStream& stream) override;
    void InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type) override;
    void InitTeams(uint16_t myTeam, CL_TYPE type) override;
    void InitMatchRecords(const std::vector<uint16_t>& teams) override;
    void CalcMatchScore(int round) override;
    void SetNextMatchList() override;
    void SortTeamScore() override;
    void SetRedYellowCards() override;
    void SetRandomMatchResult(int index) override;
    void IncRound() override;
    bool IsElimination() override;
    bool IsGrouped() override;
    int GroupEndRound() override;
    int GetMatchType() override;
    bool IsDraw(const MatchResult& result) override;
    bool IsWin() override;
    bool IsGameOver() override;
    int GetRankingRound(uint16_t team) override;
    std::vector<uint16_t> GetEliminationTeams() override;
    EliminationTree GetEliminationTree() override;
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

    // The club that goes through from a tie of the current round (a second leg); 0xFFFF when
    // the tie has no winner yet.
    uint16_t GetWinTeamId(int tie);
    // The 32 clubs in draw order: eight groups of four.
    static std::vector<uint16_t> GetChampionTeamsWithMyId(uint16_t myTeam);

protected:
    void DecideLevelTies() override;
    bool CheckShape() const override;
    // The tie's winner after its second leg, played in round (odd, 7..11).
    uint16_t TieWinner(int round, int tie) const;
    // Both legs level on aggregate and away goals.
    bool TieLevel(int round, int tie) const;
    void UpdateThreshold();
};
