#pragma once
// IMatchRuler: the one interface behind which every competition runs (cups, leagues, the careers'
// sub-competitions, the online GV league and the careers themselves). The menus, the tournament
// object and the match talk to the current competition only through it
// (CTournament::GetCurTournament). CMatchRuler is the base of the single competitions,
// CComposeMatchRuler the base of the careers.
//
// After a played match the statistics screen calls, in this order: SetCurPlayerCardsInjurInfo,
// SetCurShootOutWinner (only when a shoot-out decided it), SetCurMatchRecord,
// SetCurMatchStatisticsInfo, SetPlayerScore, and later IncRound; a round without the human
// team's match is closed with GotoNextRound.
#include "competition/CLType.h"
#include "competition/ISerialable.h"
#include "competition/MatchResult.h"

#include <cstdint>
#include <vector>

typedef std::vector<MatchResult> MatchResultList;
typedef std::vector<std::vector<bool>> EliminationTree;

class IMatchRuler : public ISerialable {
public:
    ~IMatchRuler() override {}

    // The fixtures of the current round (of the last round once the competition is over).
    virtual const MatchResultList& GetCurRoundMatchResults() = 0;
    // The fixtures of the round before the current one; empty before the first round.
    virtual const MatchResultList& GetLastRoundMatchResults() = 0;
    // The fixtures of a round; empty for a round that does not exist.
    virtual const MatchResultList& GetRoundMatchResults(int round) = 0;
    // The human team's fixtures of every round before the current one, in round order.
    virtual MatchResultList GetMyResults() = 0;
    virtual const std::vector<PlayerGoalAssist>& GetPlayerSorted(SORT_TYPE type) = 0;
    virtual const std::vector<TeamSortItem>& GetTeamSorted() = 0;
    // The human team's fixture of the current round, or (0xFFFF, 0xFFFF).
    virtual Match GetCurMatch() = 0;
    // The same fixture with the human team first.
    virtual Match GetCurHomeSwapMatch() = 0;
    virtual bool HasMatch() = 0;
    virtual int GetTeamCount() = 0;
    virtual void InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type) = 0;
    virtual void InitTeams(uint16_t myTeam, CL_TYPE type) = 0;
    // Plays the whole current round by simulation, the human team's match included.
    virtual void GotoNextRound() = 0;
    virtual void IncRound() = 0;
    virtual void SetCurMatchRecord(const MatchResult& result) = 0;
    virtual void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) = 0;
    // The 52 card and injury entries of the played match: home squad at 0..25, away at 26..51.
    virtual void SetCurPlayerCardsInjurInfo(const std::vector<PlayerCardsInjuryInfo>& list) = 0;
    virtual const std::vector<PlayerCardsInjuryInfo>& GetMyPlayerCardsInjurInfo() = 0;
    virtual bool IsEnd() = 0;
    virtual bool IsGrouped() = 0;
    virtual void SetTimeType(int type) = 0;
    virtual void SetDifficult(int difficulty) = 0;
    virtual void SetBallType(int ball) = 0;
    virtual void SetAutoSave(bool on) = 0;
    // 0 a draw may stand, 2 golden goal, 3 silver goal, any other value needs a winner.
    virtual int GetMatchType() = 0;
    // Match length 0..4.
    virtual int GetTimeType() = 0;
    virtual int GetDifficult() = 0;
    // -1 when none is chosen.
    virtual int GetBallType() = 0;
    virtual bool GetAutoSave() = 0;
    virtual uint16_t GetMyTeamId() = 0;
    virtual uint8_t GetCurRound() = 0;
    virtual uint8_t GetTotalRound() = 0;
    // Whether the current round is a knock-out round.
    virtual bool IsElimination() = 0;
    virtual bool IsWin() = 0;
    // Whether the human team is out.
    virtual bool IsGameOver() = 0;
    // Whether the human team is the home side (side 0) of the current match.
    virtual bool IsHomeTeam() = 0;
    virtual std::vector<uint16_t> GetEliminationTeams() = 0;
    virtual EliminationTree GetEliminationTree() = 0;
    // Appends the first 100 players of the sorted player list to the table.
    virtual void GetPlayerSorted(std::vector<_OnePlayerScore>& table, SORT_TYPE type) = 0;
    // Whether a result leaves the match undecided (the match then needs extra time).
    virtual bool IsDraw(const MatchResult& result) = 0;
    virtual const std::vector<MoraleEnergy>& GetCpuMoraleEnergy() = 0;
    // One entry per member of the human team's squad, in squad order.
    virtual const std::vector<MoraleEnergy>& GetMyMoraleEnergy() = 0;
    virtual int GetRankingRound(uint16_t team) = 0;
    // Money paid to the human team.
    virtual int ChampionAward() = 0;
    virtual int WinAward() = 0;
    virtual int DrawAward() = 0;
    virtual int LoseAward() = 0;
    virtual int GoalAward() = 0;
    virtual int GoldenBootAward() = 0;
    virtual int AssistLeaderAward() = 0;
    virtual int MVPAward() = 0;
    // The award winner's id when he plays for the human team, else 0xFFFF.
    virtual uint16_t GetGoldenBootPlayer() = 0;
    virtual uint16_t GetAssistLeaderPlayer() = 0;
    virtual uint16_t GetMVPPlayer() = 0;
    virtual int GetWeather() = 0;
    virtual int GetDayNight() = 0;
    // 52 flags for the human team's current fixture: 1 for a player who may not play.
    virtual std::vector<uint8_t> GetBanInfos() = 0;
    virtual CL_TYPE GetCLType() = 0;
    virtual bool HasWinTrophy() = 0;
    virtual std::vector<SeasonResultInfo> GetResultInfos() = 0;
    virtual MatchResult GetMyMatchResult(int round) = 0;
    // Re-aligns the squad lists with the human team's roster after transfers.
    virtual void ResetForTransfer() = 0;
    virtual TeamSortItem& GetMyTeamItem() = 0;
    // One match rating in hundredths per squad member, home side at 0..25, away at 26..51.
    virtual void SetPlayerScore(const std::vector<uint16_t>& scores, int flag) = 0;
    virtual std::vector<PlayerGoalAssist> GetTeamPlayerInfo(uint16_t team) = 0;
    // 0-based position in the sorted standings, or -1.
    virtual int GetTeamRanking(uint16_t team) = 0;
    virtual int GroupEndRound() = 0;
    // The team that won the shoot-out of the human team's level knock-out match; handed over
    // before SetCurMatchRecord. A level knock-out fixture without one gets a simulated shoot-out.
    virtual void SetCurShootOutWinner(uint16_t team) = 0;
};
