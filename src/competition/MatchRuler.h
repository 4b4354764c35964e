#pragma once
// CMatchRuler: the base of every single competition (cups, leagues, the careers' league cups and
// friendlies, the GV league). It holds the fixtures of every round, the standings, every player's
// season statistics, the human squad's morale and card lists and the match conditions, and runs
// the common life of a round: store the human team's result, simulate the others, score the
// table, draw the next round, hand out cards, advance. The concrete rulers supply the fixtures,
// the scoring, the next round's draw and the simulated cards. The tournament object owns the
// current ruler; its state is written whole into the competition save's region for its kind.
//
// Every random draw uses Math::Random (the C library generator), so a competition is
// reproducible from a seed of std::srand.
#include "competition/IMatchRuler.h"

#include <cstdint>
#include <set>
#include <vector>

class CStream;

// A level knock-out tie of the round being closed, decided by a shoot-out: the fixture and who
// went through. Kept only until the next round's draw (or the last round's standings row) holds it.
struct KnockOutDecision {
    int round = 0;
    int fixture = 0;
    uint16_t winner = 0;
};

class CMatchRuler : public IMatchRuler {
public:
    // Pending yellow cards that make a suspension.
    static constexpr int kSuspendThreshold = 2;
    // Bounds of what a saved ruler may hold (a damaged save is refused, never trusted).
    static constexpr int kMaxRounds = 256;
    static constexpr int kMaxFixtures = 64;
    static constexpr int kMaxTeams = 256;
    static constexpr int kMaxPlayers = 256 * 26;
    static constexpr int kSquadEntries = 26;
    // The kinds a ruler plays: the competitions, and the careers' league cup, 22.
    static constexpr int kMaxCLType = 22;

    CMatchRuler();
    ~CMatchRuler() override;

    // ISerialable
    int Save(CStream& stream) override;
    int Load(CStream& stream) override;

    // IMatchRuler
    const MatchResultList& GetCurRoundMatchResults() override;
    const MatchResultList& GetLastRoundMatchResults() override;
    const MatchResultList& GetRoundMatchResults(int round) override;
    MatchResultList GetMyResults() override;
    const std::vector<PlayerGoalAssist>& GetPlayerSorted(SORT_TYPE type) override;
    const std::vector<TeamSortItem>& GetTeamSorted() override;
    Match GetCurMatch() override;
    Match GetCurHomeSwapMatch() override;
    bool HasMatch() override;
    int GetTeamCount() override;
    void InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type) override;
    void InitTeams(uint16_t myTeam, CL_TYPE type) override;
    void GotoNextRound() override;
    void IncRound() override;
    void SetCurMatchRecord(const MatchResult& result) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override;
    void SetCurPlayerCardsInjurInfo(const std::vector<PlayerCardsInjuryInfo>& list) override;
    const std::vector<PlayerCardsInjuryInfo>& GetMyPlayerCardsInjurInfo() override;
    bool IsEnd() override;
    bool IsGrouped() override;
    void SetTimeType(int type) override;
    void SetDifficult(int difficulty) override;
    void SetBallType(int ball) override;
    void SetAutoSave(bool on) override;
    int GetMatchType() override;
    int GetTimeType() override;
    int GetDifficult() override;
    int GetBallType() override;
    bool GetAutoSave() override;
    uint16_t GetMyTeamId() override;
    uint8_t GetCurRound() override;
    uint8_t GetTotalRound() override;
    bool IsWin() override;
    bool IsGameOver() override;
    bool IsHomeTeam() override;
    std::vector<uint16_t> GetEliminationTeams() override;
    EliminationTree GetEliminationTree() override;
    void GetPlayerSorted(std::vector<_OnePlayerScore>& table, SORT_TYPE type) override;
    bool IsDraw(const MatchResult& result) override;
    const std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override;
    const std::vector<MoraleEnergy>& GetMyMoraleEnergy() override;
    int GetRankingRound(uint16_t team) override;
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
    std::vector<uint8_t> GetBanInfos() override;
    CL_TYPE GetCLType() override;
    bool HasWinTrophy() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;
    MatchResult GetMyMatchResult(int round) override;
    void ResetForTransfer() override;
    TeamSortItem& GetMyTeamItem() override;
    void SetPlayerScore(const std::vector<uint16_t>& scores, int flag) override;
    std::vector<PlayerGoalAssist> GetTeamPlayerInfo(uint16_t team) override;
    int GetTeamRanking(uint16_t team) override;
    int GroupEndRound() override;
    void SetCurShootOutWinner(uint16_t team) override;

    // Added by the single competitions.
    virtual uint16_t GetMyNationalTeamId();
    // Random scorers and assistants for the fixtures of the current round without the human team.
    virtual void SetCurMatchStatisticsInfo();
    // Plays the rest of the current round (below the human team's recorded match).
    virtual void SetCurMatchRecord();
    virtual void CalcMatchScore(int round) = 0;
    // Fills the next round's fixtures where the ruler draws rounds as it goes.
    virtual void SetNextMatchList() = 0;
    virtual void InitMatchRecords(const std::vector<uint16_t>& teams) = 0;
    virtual void SortTeamScore();
    // Simulated cards for the computer teams of the current round.
    virtual void SetRedYellowCards() = 0;
    // A simulated score for the fixture at that index of the current round.
    virtual void SetRandomMatchResult(int index);

    // Simulated results: the outcome from the ability difference d, the goals of a fixture.
    // GetRandomResult writes both goal fields and returns the winner's extra goals.
    int GetRandomResult(int d, MatchResult& result);
    // 0 home win, 1 draw, 2 away win.
    static int GetWinByDiff(int d);
    static int GetLoseGoal();
    static int GetAdditionScore();
    // The next morale level (0..4) of one squad member after a result.
    static int GetMorale(int level, MATCH_RESULT result);
    static void GetYelloCardCounts(int& home, int& away);
    static void GetRedCardCounts(int& home, int& away);
    // n cards to distinct players of the team's first eleven.
    void ApplayYellowCardToPlayer(uint16_t team, int n);
    void ApplayRedCardToPlayer(uint16_t team, int n);
    // The simulated cards of the current round's fixtures (not the player's own): each side's
    // yellows, then reds, added to its table row and given to its first eleven.
    void DrawCardsOfCurrentRound();
    // A simulated shoot-out: the winner's id.
    static uint16_t SimulateShootOut(uint16_t home, uint16_t away);

    void AddPlayerGoal(uint16_t player);
    void AddPlayerAssist(uint16_t player);
    void AddPlayerYellow(uint16_t player);
    void AddPlayerRed(uint16_t player);
    // A scorer (or assistant) drawn from the team's outfield eleven; 0xFFFF for nobody.
    uint16_t GetGoalPlayer(uint16_t team);
    uint16_t GetAssistPlayer(uint16_t team);
    // flag false: clears the suspensions of everyone outside the human team's fixture;
    // flag true: clears every suspension and pending yellow card.
    void ClearLastRedYellowCards(bool flag);
    void SortPlayerList();
    // Index into the standings or the player list, -1 when absent.
    int FindTeamItem(uint16_t team) const;
    int FindPlayer(uint16_t player);
    int GetSuspendThreshold() const { return m_nSuspendThreshold; }

protected:
    // Who won a fixture: by goals, or by the shoot-out of a level knock-out tie.
    uint16_t KnockOutWinner(int round, int index) const;
    // The winners of a knock-out round take their places in the next: fixtures 2k and 2k + 1
    // give the home and away sides of fixture k.
    void AdvanceKnockOutWinners(int round);
    // The teams of a knock-out stage that starts at round first, in bracket order, and its tree:
    // per round from first the winner flags of each side of each fixture (set once the round is
    // played), then whether the last round is over.
    std::vector<uint16_t> KnockOutTeams(int first) const;
    EliminationTree KnockOutTree(int first) const;
    // The shoot-out winner of a level fixture of an earlier round: the team of the two that the
    // next round holds in the fixture's slot, or in the last round the one whose standings row
    // is marked. 0xFFFF when neither.
    virtual uint16_t LevelTieWinner(int round, int index) const;
    // A shoot-out decided in the round being closed.
    uint16_t RoundDecision(int round, int index) const;
    uint16_t KnockOutLoser(int round, int index) const;
    // Records the winner of a level fixture of the current round: the shoot-out the match
    // reported when it names one of the two teams, else a simulated shoot-out.
    void DecideLevelTie(int index);
    // Gives the rulers a say after the round's results are in and before they are scored: the
    // knock-out rulers decide their level ties here.
    virtual void DecideLevelTies() {}
    // Whether a loaded state has the shape this ruler builds (round and fixture counts,
    // standings); a save that does not is refused.
    virtual bool CheckShape() const;
    // The 3-1-0 scoring of a league for every played fixture of a round.
    void ScoreRoundAsLeague(int round);
    // Standings sorted by blocks of four (the groups) while in a group stage.
    void SortGroups(int groups);
    void FillMoraleAndCards();
    bool ValidRound(int round) const { return round >= 0 && round < int(m_Rounds.size()); }
    int MyFixtureIndex(int round) const;
    void SetRoundCount(int rounds);
    // Teams of every fixture of the current round without the human team.
    std::vector<uint16_t> GetCPUTeams() const;

    CL_TYPE m_eCLType;
    int32_t m_nCurRound;
    uint16_t m_nMyTeamId;
    int32_t m_nTimeType;
    int32_t m_nDifficult;
    int8_t m_nBallType;
    bool m_bAutoSave;
    int32_t m_nSuspendThreshold;
    std::vector<MatchResultList> m_Rounds;
    std::vector<TeamSortItem> m_TeamItems;
    std::vector<PlayerGoalAssist> m_Players;
    std::vector<MoraleEnergy> m_CpuMorale;
    std::vector<MoraleEnergy> m_MyMorale;
    std::vector<PlayerCardsInjuryInfo> m_MyCards;
    TeamSortItem m_SpareItem;
    std::vector<KnockOutDecision> m_RoundDecisions;
    uint16_t m_nShootOutWinner;
    const MatchResultList m_EmptyRound;
};

// The conditions draws: weather 0 with a per cent, 1 with b per cent, else 2; day (0) with p per
// cent, else night (1).
int GetWeatherRandom(int a, int b);
int GetDayNightRandom(int p);
// True with p + 1 chances in 101.
bool RandomSuccess(int p);
// Removes random elements until the set holds n.
void SelectFixedElesSet(int n, std::set<uint16_t>& set);
// Moves random elements of from into out until out holds n or from is empty.
void SelectFixedElesFromSet(int n, std::set<uint16_t>& out, std::set<uint16_t>& from);
// A uniform random shuffle (Math::Random).
void ShuffleTeams(std::vector<uint16_t>& teams);
