#pragma once
// CMyAchievement: the user's 30 achievements (the trophies of the trophy room) and the
// statistics they are judged on. The statistics record lives in the tournament object and is
// stored in the head of the competition save; the tracker keeps a working copy, fed by the
// match, the result screens, the GV league and the training, and read by the trophy display.
//
// An achievement earned is marked new until the trophy display has shown it. Both the achieved
// bits and the new marks are stored with the record at the end of every match, so an
// achievement earned just before the program ends is announced at the next start.
#include "competition/AchievementRecord.h"

#include <cstdint>

class CGame;
class CPlayer;

// What the tracker asks about the match being played and the online side. The application
// hands it down, since the match and the online layers sit above the competitions.
class IAchievementFacts {
public:
    // The lobby's ranked match kind (the link floor's ONLINE_MATCH_RANKED; the shell, which sees
    // both, holds the two equal).
    static constexpr int kRankedOnlineMatch = 2;

    virtual ~IAchievementFacts() {}
    // The match context's difficulty, AI type (0 a normal match), match type, ball and stadium.
    virtual int GetDifficulty() = 0;
    virtual int GetAIType() = 0;
    virtual int GetMatchType() = 0;
    virtual int GetBallType() = 0;
    virtual int GetStadium() = 0;
    // The period the match ended in (3, 4 extra time, 5 a shoot-out).
    virtual int GetPeriod() = 0;
    // The user's side's share of the two sides' possession counters, in percent.
    virtual int GetPossessionPercent() = 0;
    // Whether the shoot-out the user's side won counts (the team manager's shoot-out counter
    // against the side's goal counters).
    virtual bool IsShootOutWinCounted() = 0;
    // A match against another device: over a local link (the local network or Bluetooth), or
    // online on the match server; neither outside multiplayer.
    virtual bool IsLocalLinkMatch() = 0;
    virtual bool IsOnlineMatch() = 0;
    // The kind of the online lobby match (the lobby session's match state; kRankedOnlineMatch
    // for a ranked one).
    virtual int GetOnlineMatchState() = 0;
    // Field 7 of the user's online profile.
    virtual int GetOnlineProfileValue() = 0;
    // The database id of a player of the match; -1 when unknown.
    virtual int GetPlayerId(const CPlayer* player) = 0;
    // The user's squad slot (0..25) that holds the player id; -1 when none.
    virtual int GetSquadSlot(int playerId) = 0;
};

class CMyAchievement {
public:
    enum AchievementType {
        ACHIEVEMENT_FIRST_GOAL,
        ACHIEVEMENT_FIRST_WIN,
        ACHIEVEMENT_HAT_TRICK,
        ACHIEVEMENT_FIVE_WINS,
        ACHIEVEMENT_WORLD_CUP,
        ACHIEVEMENT_CONTINENTAL_CUP,
        ACHIEVEMENT_CHAMPIONS_CUP,
        ACHIEVEMENT_NATIONAL_LEAGUE,
        ACHIEVEMENT_LEAGUE_OF_NATIONS,
        ACHIEVEMENT_LEAGUE_CUP,
        ACHIEVEMENT_WORLD_PLAYER,
        ACHIEVEMENT_TOP_SCORER,
        ACHIEVEMENT_TOP_ASSISTANT,
        ACHIEVEMENT_BEST_PLAYER,
        ACHIEVEMENT_MAN_OF_THE_MATCH,
        ACHIEVEMENT_POSSESSION,
        ACHIEVEMENT_FIVE_CLEAN_SHEETS,
        ACHIEVEMENT_EXTRA_TIME_WIN,
        ACHIEVEMENT_SHOOT_OUT_WIN,
        ACHIEVEMENT_TRAINING,
        ACHIEVEMENT_ALL_STADIUMS,
        ACHIEVEMENT_ALL_BALLS,
        ACHIEVEMENT_GV_LEAGUE_SCORE,
        ACHIEVEMENT_GV_LEAGUE_50,
        ACHIEVEMENT_GV_LEAGUE_100,
        ACHIEVEMENT_GV_LEAGUE_200,
        ACHIEVEMENT_ONLINE_40,
        ACHIEVEMENT_ONLINE_UNBEATEN,
        ACHIEVEMENT_ONLINE_SPECIAL,
        ACHIEVEMENT_ONLINE_WINS,
        ACHIEVEMENT_COUNT
    };
    static constexpr int kSquadSlots = 26;
    // The hero of the player career.
    static constexpr int kHeroPlayerId = 5229;
    // What each achievement is worth on the trophy display.
    static const int kAchievementPoints[ACHIEVEMENT_COUNT];
    // The texts of achievement n: its name and what earns it.
    static constexpr int kNameText = 1862;
    static constexpr int kDescriptionText = 1892;

    explicit CMyAchievement(CGame* game);
    virtual ~CMyAchievement() {}

    void Initialize() {}
    // Who answers the match and online questions; null leaves every match condition unmet.
    void SetFacts(IAchievementFacts* facts) { m_pFacts = facts; }

    // The record from the tournament object, and back to it (and its head of the save image).
    void Load();
    void Save();
    void SaveLastRecord();

    // Awards achievement n; 1 when n is an achievement.
    int SetAchievement(int n);
    bool IsAchieved(int n) const;
    bool HasNewAchievement() const { return m_bHasNew != 0; }
    uint32_t GetNewAchievements() const { return m_nNewMarks; }
    int GetLastAchievement() const { return m_nLastSet - 1; }
    void ResetNewAchievement();
    // When n is marked new: only the marks of the achievements above n stay.
    void ResetNewAchievement(int n);
    bool IsViewAll() const { return m_bViewAll != 0; }
    void ResetCheatView() { m_bViewAll = 0; }
    void CheatViewTrophies();
    // The menu the trophy display returns to once every new achievement has been shown (0, the
    // title screen, until a screen sets it).
    void SetNextMenuID(int id) { m_nNextMenuId = id; }
    int GetNextMenuID() const { return m_nNextMenuId; }

    void SetStadiumPlayed(int stadium);
    void SetFootballPlayed(int ball);
    void SetTrainingFinished(int course, bool finished);
    bool IsTrainingFinished(int course) const;
    void UpdateTraining();
    void CheckStadiumPlayed();
    void SubmitGVLeagueScore(int points);

    // A goal of the squad slot in a multiplayer match.
    void Goal(int slot);
    // A goal of the user's side by the player (null when the scorer is not known).
    void Goal(CPlayer* player);
    void ResetMatchGoals();
    void UpdateMatchScore(int userGoals, int opponentGoals);
    void EndMatch(int userGoals, int opponentGoals);
    void UpdateAchievementInCupMode();

    const AchievementRecord& GetRecord() const { return m_Record; }

private:
    static void Push(AchievementResult* list, int capacity, int32_t& count, int userGoals, int opponentGoals);
    int Difficulty() const;
    // Whether the match is one against another device, of either kind.
    bool IsLinkedMatch() const;
    bool IsLocalLinkMatch() const;
    void CountSlotGoal(int slot, bool counts);
    // The competition's awards of UpdateAchievementInCupMode, without saving them.
    void CheckCompetition();

    CGame* m_pGame;
    IAchievementFacts* m_pFacts;
    AchievementRecord m_Record;
    uint32_t m_nNewMarks;
    uint32_t m_nSavedAchieved;
    uint8_t m_bHasNew;
    int32_t m_nLastSet;
    uint16_t m_MatchGoals[kSquadSlots];
    uint8_t m_bViewAll;
    int32_t m_nNextMenuId;
};
