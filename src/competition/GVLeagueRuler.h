#pragma once
// CGVLeagueRuler: the competition behind the online GV league. The human team plays a long
// series of single matches, always at home, against the other clubs in an order that mixes four
// weaker clubs with one of the strongest fifth, and earns league points (5 a win, 3 a draw, 1 a
// goal) that the league's ranking screen submits to the online service and then clears. No table,
// no player statistics, no simulated matches. It also keeps the last ranking page the online
// client received and the statistics of the last match, for the online screens.
#include "competition/MatchRuler.h"

// A row of the online league ranking, 32 bytes.
struct stGVRankingItem {
    int32_t rank = 0;   // 0: an empty row
    char name[16] = {};
    int32_t score = 0;
    int32_t team = 0;
    char country[4] = {};
};
static_assert(sizeof(stGVRankingItem) == 32, "a ranking row is 32 bytes");

class CGVLeagueRuler : public CMatchRuler {
public:
    static constexpr int kRankingRows = 11;
    static constexpr int kStatisticsPerSide = 6;
    static constexpr int kMoraleEntries = 21;

    CGVLeagueRuler();

    int Save(CStream& stream) override;
    int Load(CStream& stream) override;
    using CMatchRuler::InitTeams;
    using CMatchRuler::SetCurMatchRecord;
    using CMatchRuler::SetCurMatchStatisticsInfo;
    void InitTeams(uint16_t myTeam, CL_TYPE type) override;
    void InitMatchRecords(const std::vector<uint16_t>& teams) override;
    void CalcMatchScore(int round) override;
    void SetCurMatchRecord(const MatchResult& result) override;
    bool IsElimination() override;
    const std::vector<MoraleEnergy>& GetMyMoraleEnergy() override;
    void SetNextMatchList() override;
    void SetRedYellowCards() override;
    void SetCurPlayerCardsInjurInfo(const std::vector<PlayerCardsInjuryInfo>& list) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override;
    void SetPlayerScore(const std::vector<uint16_t>& scores, int flag) override;

    const std::vector<uint16_t>& GetMyOpponentList() const { return m_Opponents; }
    // The human team's fixture of every round, in order.
    const std::vector<MatchResultList>& GetMatchResults() const { return m_Rounds; }
    // The given team becomes the human team and the home side from the current round on.
    void SetMyTeamId(uint16_t team);
    void RandomMoraleEnergy();
    static bool TeamAbilityComp(uint16_t a, uint16_t b);
    void ClearGVLeagueScore() { m_nScore = 0; }
    int GetGVLeagueScore() const { return m_nScore; }

    // The ranking page: ten rows of the page and the human player's own row.
    stGVRankingItem* GetRankingItems() { return m_Ranking; }
    // The six statistics counters of each side of the last recorded match, home side first.
    // The ruler sits below the match, so the statistics screen hands them over (before
    // SetCurMatchRecord) and copies them back to show the last match again.
    void SetLastMatchStatistics(const int32_t home[kStatisticsPerSide], const int32_t away[kStatisticsPerSide]);
    const int32_t* GetLastMatchStatistics() const { return m_LastStatistics; }

protected:
    bool CheckShape() const override;

    std::vector<uint16_t> m_Opponents;
    uint8_t m_Text[33];
    uint8_t m_Short[3];
    stGVRankingItem m_Ranking[kRankingRows];
    int32_t m_nScore;
    int32_t m_LastStatistics[2 * kStatisticsPerSide];
};
