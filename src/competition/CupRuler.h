#pragma once
// CCupRuler: the national-team cups. The world cup (32 teams) and the European cup (16) play
// three group rounds in groups of four, then a knock-out from the last sixteen or the
// quarter-finals; the Asian, American and African cups (8 teams) are a straight knock-out. The
// player career's national cup uses it too, with the option of a third-place match. Group
// winners and runners-up cross over into the knock-out and winners advance by fixture position.
// A simulated cup match never ends level; a level knock-out match the human team played is
// decided by its shoot-out.
#include "competition/MatchRuler.h"

class CCupRuler : public CMatchRuler {
public:
    CCupRuler();

    void InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type) override;
    void InitTeams(uint16_t myTeam, CL_TYPE type) override;
    void InitMatchRecords(const std::vector<uint16_t>& teams) override;
    void CalcMatchScore(int round) override;
    void SetNextMatchList() override;
    void SortTeamScore() override;
    void SetRedYellowCards() override;
    void SetRandomMatchResult(int index) override;
    bool IsElimination() override;
    bool IsGrouped() override;
    int GroupEndRound() override;
    bool IsWin() override;
    bool IsGameOver() override;
    int GetRankingRound(uint16_t team) override;
    EliminationTree GetEliminationTree() override;
    std::vector<uint16_t> GetEliminationTeams() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;
    int GetWeather() override;
    int GetDayNight() override;

    void SetHas3rd(bool on) { m_bHas3rd = on; }
    bool IsChampionMatch() const { return m_bChampion; }
    // Kept by the player career's save, which holds the cup's state around it.
    void SetChampionMatch(bool on) { m_bChampion = on; }
    // The 32 nations of a world cup laid into eight groups of four.
    static std::vector<uint16_t> GetWorldCupTeams(uint16_t myTeam);
    // The round fixture counts a cup of n teams is built with.
    static std::vector<int> RoundLayout(int teams);

protected:
    void DecideLevelTies() override;
    uint16_t LevelTieWinner(int round, int index) const override;
    bool CheckShape() const override;
    bool HasGroupStage() const { return m_Rounds.size() == 6 || m_Rounds.size() == 7; }
    int FirstKnockOutRound() const { return HasGroupStage() ? 3 : 0; }

    bool m_bChampion;
    bool m_bHas3rd;
};
