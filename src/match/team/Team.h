#pragma once
// CTeam: one side of a match. The team manager holds the two sides for the whole run; each
// holds its eleven players by value and owns its 18 AI pools. This file holds the team's pitch
// frame and its 33 x 21 position grid (columns -16..16 along the attacking direction, rows
// -10..10 across, cells of 8192 units, both in the side's attacking frame) and the player
// look-ups the pools use. Interim: the rest of the team (squad, line-up, AI tick, control
// switching, placements) is built here by the team AI's developer.

#include "match/AIPool.h"
#include "competition/DataBaseRecords.h"
#include "match/player/Player.h"
#include "match/player/PlayerFatigue.h"

#include <cstdint>

struct _TeamShareStatus;

// Interim: the squad and match records the match flow reads and writes, until the team AI's
// developer completes the team.
// One goal of the side: match clock, scorer's player id, scorer's team id, assisting player's
// id (-1 none); 12 bytes.
struct _TeamGoalInfo {
    int32_t clock;
    int16_t scorerId;
    int8_t scorerTeam;
    int16_t assistId;
};
static_assert(sizeof(_TeamGoalInfo) == 12, "a goal record is 12 bytes");

// Per-match score kinds of a player.
enum _PlyOneMatchScoreInfoType {
    PLYSCORE_DISTANCE = 0,
    PLYSCORE_INTERCEPTION = 1,
    PLYSCORE_PASSRECEIVED = 2,
    PLYSCORE_ASSIST = 3,
    PLYSCORE_SHOT = 4,
    PLYSCORE_GOAL = 5,
    PLYSCORE_SAVE = 6,
    PLYSCORE_COUNT = 7
};

// A squad slot: 0..10 on the pitch, 11..25 on the bench. The formation screen requests a
// substitution by writing another member into `requested`.
struct _SquadSlot {
    uint8_t hasPlayed;
    uint8_t current;
    uint8_t requested;
};

// The cards a squad member carries: yellow count, red mark and three bytes carried along.
struct _PlayerCardInfo {
    int32_t yellow;
    uint8_t red;
    uint8_t extra[3];
};
static_assert(sizeof(_PlayerCardInfo) == 8, "a card entry is 8 bytes");

// Unit (column, row) steps of the eight grid directions, 0 = (0, -1) turning clockwise.
extern const int DIR_TRANSFORM[8][2];

class CTeam {
public:
    static const int kGridColumns = 33;
    static const int kGridRows = 21;
    static const int kSquadSize = 26;
    static const int kMaxGoalRecords = 50;
    static const int kScoreKinds = 7;
    static const int kAbilityBytes = 23;

    CTeam();
    virtual ~CTeam();

    // Player of place 0..10 (0 the keeper); no range check.
    CPlayer* GetPlayer(int index) { return &m_Players[index]; }
    // Player `index` when taking part, else the nearest taking part below it, else above it;
    // player `index` when nobody takes part.
    CPlayer* GetPlayerNear(int index);
    // Counting down from place 10 over the players taking part, the (11 - offset)-th; null when
    // there are fewer.
    CPlayer* GetPlayerByOffset(int offset);

    // A length coordinate seen from the side's attacking frame.
    int ConvertPos(int v) const { return m_iAttackFlag ? v : -v; }
    int PosToGrid(int v) const { return ((ConvertPos(v) >> 8) + 16) >> 5; }
    int GridToPos(int cell) const;
    // A random point within the cell (draws from the match sequence).
    int GridToPosRandom(int cell) const;
    static bool IsInPlayfield(int column, int row);
    // Stores each player's grid cell in his status record; first step of every match tick.
    void CalGridCoordinates();

    // Marks (value non-zero, ORed in) or clears (value 0) the block of cells of the given radius
    // around (column, row); dir (a sector, -1 none) halves the block towards it, or with widen
    // grows it one cell further that way. The block is clipped to the grid.
    void SetGridValue(int column, int row, int radius, int value, int dir, bool widen);
    int8_t GetGridValue(int column, int row) const { return m_PositionGrid[GridIndex(column, row)]; }

    // Interim: re-binding the human inputs comes with the control switching.
    void SetupPlayerInputHandle();
    void SetupPlayerInputHandle_Manuel();

    // Interim: the operations the match flow calls, reduced to what it needs until the team
    // AI's developer builds them.
    // Binds the side (index, opponent, shared status) and initialises its eleven players.
    void SetupStatusAndInfo(_TeamShareStatus* status, int side);
    // Which players take part; in this stand-in all eleven whose member is not sent off.
    void SetupPlayersAvailableStatus(int aiType, int client);
    void UpdateTeamAI();
    void OnMatchStateChange() {}
    void OnPlacementStateChange() {}
    // Stores the formation index and copies spots 1..10 of the match context's table into the
    // players; a depth or side outside -33..33 counts as 0.
    void LoadFormationInfo(int index);
    void SetDefaultPosition(int, int) {}
    void LoadTeamAndPlayerStatisticInfo(int teamId);
    void LoadOnePlayerData(int slot, int member) { m_LineUpMap[slot] = static_cast<uint8_t>(member); }
    void SetStartingLineUp() {}
    void UpdateCPUTeamTactic(bool) {}
    // The condition level the new-match record gives a squad member (2 when he is not listed).
    int GetNewMatchFatigueStateByPlayerIndexInDB(int member);
    int GetMyTeamInputCount();
    // Goals, counters, possession time and card marks back to their state before a match.
    void ResetTeamMatchInfo();
    // Adds a goal record while the list has room; the goal count itself is the caller's.
    void AddGoalInfo(int clock, int scorerId, int teamId, int assistId);

    // Cards and injuries of the squad member in on-field slot `index`.
    int GetYellowCard(int index) { return m_CardInfo[MemberAt(index)].yellow; }
    int GetRedCard(int index) { return m_CardInfo[MemberAt(index)].red; }
    int GetInjury(int index) { return m_iInjury[MemberAt(index)]; }
    void SetYellowCard(int index);
    void SetRedCard(int index);
    void SetInjury(int index) { m_iInjury[MemberAt(index)] = 1; }
    // Sent off: a red mark or two yellow cards.
    bool IsMemberSentOff(int member) const;
    // The squad member of slot `index`, kept inside the squad.
    int MemberAt(int index) const;

    // Interim: the ability arithmetic and score counters the players use; the team AI's developer
    // completes them (database loading among them). Each acts on the squad member at the place.
    // Working abilities back to the member's database values (bytes 0..8), derived ones recomputed.
    void RestorePlayerAbility(int index);
    // Bytes 0, 3, 5 and 7 down by 6 (out of position).
    void PositionReducePlayerAbility(int index);
    // Adds delta to bytes 0..5, 7 and 8, kept within 0..99.
    void IncPlayerAbility(int index, int delta);
    // Halves bytes 0..5, 7 and 8.
    void SetInjuryPlayerAbility(int index);
    // Bytes 9..22 of a squad member from bytes 0..8 and his record.
    void CalculatePlayerExtraAbility(int member);
    // Every member's working abilities from his record.
    void BackupPlayerAbility();
    // Kind 0 (distance) adds his target speed / 100, any other kind one; the new value.
    int IncOnFieldPlyScoreInfo(int index, int kind);
    int GetOnFieldPlyScoreInfo(int index, int kind);
    void ResetPlyScoreInOneMatch(int member, int kind);
    // The direction the side wants a player to take toward the ball: its attacking direction.
    int GetPlayerBestDirection(CPlayer* player);

    // The side's own penalty area, in its attacking frame.
    bool IsPointInMyFBZ(int x, int z) const;

    static int GridIndex(int column, int row) { return (column + 16) * kGridRows + (row + 10); }

    // Owned; created with the team (Interim: the concrete pools come with the team AI).
    CAIPool* m_pAIPool[AI_POOL_COUNT];
    CPlayer m_Players[11];
    _TeamShareStatus* m_pShareStatus;
    CTeam* m_pOpTeam;
    int32_t m_iOpSide;
    int32_t m_iSide;
    // 1 while attacking the goal at x = +135168, 0 while attacking the one at -135168.
    int32_t m_iAttackFlag;
    // 1 while the side has the ball, -1 while it has not.
    int16_t m_iInPossession;
    // Interim: the database team id plus one (below 70 a national team); picks the kit and the
    // crowd's chant.
    uint8_t m_iTeamNumber;
    int8_t m_PositionGrid[kGridColumns * kGridRows];

    // Interim: squad and match records (see the records above).
    int16_t m_iTeamID;
    int32_t m_iFormation;
    int32_t m_iMentality;
    int32_t m_iGoals;
    // The goal count when the shoot-out began, -1 before.
    int32_t m_iShootOutGoalIndex;
    _TeamGoalInfo m_GoalInfo[kMaxGoalRecords];
    int16_t m_iPenaltyCount;
    int16_t m_iCornerCount;
    int16_t m_iFreeKickCount;
    int16_t m_iFoulCount;
    int16_t m_iOffsideCount;
    int16_t m_iYellowCards;
    int16_t m_iRedCards;
    int32_t m_iPossessionTime;
    int32_t m_iPossessionStart;
    int32_t m_iOffenderIndex;
    // The player to be carded (on-field index) and the card kind: 0 yellow, 1 red.
    int32_t m_iCardPlayerIndex;
    int32_t m_iCardKind;
    int32_t m_iLastCardColour;
    _SquadSlot m_SquadSlot[kSquadSize];
    _PlayerCardInfo m_CardInfo[kSquadSize];
    int32_t m_iInjury[kSquadSize];
    _PlayerFatigueInfo m_FatigueInfo[kSquadSize];
    // Interim: per squad member the database record and the 23 working ability bytes.
    _PlayerDataBase m_PlayerDataBase[kSquadSize];
    uint8_t m_Ability[kSquadSize][kAbilityBytes];
    int32_t m_ScoreInfo[kSquadSize][kScoreKinds];
    uint8_t m_LineUpMap[11];
    // Inputs that asked to switch player, and whether the side re-chooses its controlled players.
    int32_t m_iSwitchMask;
    uint8_t m_bReChoose;
};
