#pragma once
// The careers' small competitions. CLeagueCupRuler: a straight 32-team knock-out cup played over
// a season, every level match decided (simulated ones by one more goal for the stronger side, the
// human team's by its shoot-out). CFriendlyRuler: eight friendlies of the human team, one a
// round, with no table and no cards.
#include "competition/MatchRuler.h"

class CLeagueCupRuler : public CMatchRuler {
public:
    CLeagueCupRuler();

    void InitMatchRecords(const std::vector<uint16_t>& teams) override;
    void CalcMatchScore(int round) override;
    void SetNextMatchList() override;
    void SetRedYellowCards() override;
    void SetRandomMatchResult(int index) override;
    bool IsElimination() override;
    bool IsGrouped() override;
    bool IsWin() override;
    bool IsGameOver() override;
    int GetRankingRound(uint16_t team) override;
    std::vector<uint16_t> GetEliminationTeams() override;
    EliminationTree GetEliminationTree() override;
    int ChampionAward() override;
    int WinAward() override;
    int DrawAward() override;
    int LoseAward() override;
    int GoalAward() override;
    int GoldenBootAward() override;
    int AssistLeaderAward() override;
    int MVPAward() override;

protected:
    void DecideLevelTies() override;
    bool CheckShape() const override;
};

class CFriendlyRuler : public CMatchRuler {
public:
    static constexpr int kRounds = 8;

    CFriendlyRuler();

    void InitMatchRecords(const std::vector<uint16_t>& teams) override;
    bool IsElimination() override;
    void CalcMatchScore(int round) override;
    void SetNextMatchList() override;
    void SetRedYellowCards() override;

protected:
    bool CheckShape() const override;
};
