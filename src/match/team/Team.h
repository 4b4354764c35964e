#pragma once
// CTeam: one side of a match. The team manager holds the two sides for the whole run and
// re-fills them for every match. A side holds its eleven players by value (place 0..10, 0 the
// keeper), the records of up to 26 squad members (database record, working abilities,
// condition, cards, injuries, per-match score counters; squad slots in roster order), the
// line-up that maps places to squad slots, its own database record, its goal list and card
// counts, and it owns its 18 AI pools.
//
// Team.cpp: the records, loading and line-up, abilities, cards and ratings.
// TeamGeometry.cpp: the side's pitch frame, its 33 x 21 position grid (columns -16..16 along the
// attacking direction, rows -10..10 across, cells of 8192 units), formation spots and the
// area, sector and nearest-player queries the pools use.
// TeamAI.cpp: the per-tick AI step, pool assignment and the reactions to match-state and
// placement-state changes. TeamControl.cpp: which players the human inputs drive.
// TeamTactic.cpp: a computer side's substitutions, formation changes and mentality.

#include "competition/DataBaseRecords.h"
#include "match/AIPool.h"
#include "match/player/Player.h"
#include "match/player/PlayerFatigue.h"

#include <cstdint>
#include <vector>

class CDevice;
class CFootBall;
class CInput;
class CInputManager;
class CMemoryStream;
class CTeamManager;
struct _TeamShareStatus;

// One goal of the side: match clock, scorer's player id, scorer's side, assisting player's id
// (-1 none); 12 bytes.
struct _TeamGoalInfo {
    int32_t clock = 0;
    int16_t scorerId = 0;
    int8_t scorerTeam = 0;
    int16_t assistId = 0;
};
static_assert(sizeof(_TeamGoalInfo) == 12, "a goal record is 12 bytes");

// A line-up entry: places 0..10 on the pitch, 11..25 on the bench. `current` is the squad slot
// playing at the place; a substitution is requested by writing another slot into `requested`,
// and the team manager's substitution step later makes it the playing one.
struct _SquadSlot {
    uint8_t hasPlayed = 0; // in use
    uint8_t current = 0;
    uint8_t requested = 0;
};

// The cards a squad member carries: yellow count, red mark and three bytes carried along.
struct _PlayerCardInfo {
    int32_t yellow = 0;
    uint8_t red = 0;
    uint8_t extra[3] = {};
};
static_assert(sizeof(_PlayerCardInfo) == 8, "a card entry is 8 bytes");

// The players that need a human input, at most one per input of the side.
struct _TeamFocusInfo {
    static const int kMaxPlayers = 4;
    CPlayer* players[kMaxPlayers] = {};
    int32_t count = 0;
};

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

// The weight of each score kind in the match rating.
extern const int ONE_MATCH_PLY_SCORES[7];

// Unit (column, row) steps of the eight grid directions, 0 = (0, -1) turning clockwise.
extern const int DIR_TRANSFORM[8][2];

class CTeam {
public:
    static const int kGridColumns = 33;
    static const int kGridRows = 21;
    static const int kSquadSize = 26;
    static const int kMaxGoalRecords = 50;
    static const int kScoreKinds = 7;
    static const int kAbilityBytes = ABILITY_COUNT;

    CTeam();
    virtual ~CTeam();

    // ---- binding ---------------------------------------------------------------------------
    // Binds the side (0 or 1) to the shared status and initialises its eleven players.
    void SetupStatusAndInfo(_TeamShareStatus* status, int side);
    // Player of place 0..10 (0 the keeper); no range check.
    CPlayer* GetPlayer(int index) { return &m_Players[index]; }

    // ---- loading and line-up ---------------------------------------------------------------
    void LoadTeamAndPlayerStatisticInfo(int teamId);
    // The competition's suspensions for this side (the ruler's ban list: the home squad's 26
    // flags, then the away squad's), or none when bans is empty.
    void SetSuspensions(const std::vector<uint8_t>& bans, int side);
    // The team and player records: the edited database, or in a multiplayer match the game's
    // own files so that both devices play the same data. 0 when nothing was filled.
    int LoadTeamInfo(int teamId, _TeamDataBase* record) const;
    int LoadPlayerDataBase(int playerIndex, _PlayerDataBase* record) const;
    static int GetTeamMemberIndex(int teamId, int member);
    static int GetPlayerIndexByTeamIndex(int teamId) { return teamId * 26; }
    // Binds the player at the place to squad slot `slot` and recomputes his abilities.
    void LoadOnePlayerData(int place, int slot);
    void UpdatePlayerStatisticBySubstitutions();
    // Binds the player at the place to squad slot `slot` and notes the slot in the line-up map.
    void BindPlayer(int place, int slot);
    // A computer side's best eleven for its formation (when the new-match record asks for it).
    void SetStartingLineUp();
    // Places 0..10 in the order the line-up is filled.
    void SortFormationPos(const int* flags, int* order);
    void SelectPlayerForFormation(const int* flags, const int* order, int* choice, bool strict);
    // Exchanges the requested slots of two line-up entries and counts a substitution.
    void ChangeCPUPlayer(int entryA, int entryB);
    // The condition level the new-match record gives a squad slot (2 when it is not listed).
    int GetNewMatchFatigueStateByPlayerIndexInDB(int slot);

    // ---- abilities (places map to the squad slot playing there) -----------------------------
    void RestorePlayerAbility(int place);
    void PositionReducePlayerAbility(int place);
    void IncPlayerAbility(int place, int delta);
    void SetInjuryPlayerAbility(int place);
    void BackupPlayerAbility();
    void CalculatePlayerExtraAbility(int slot);
    int GetPlayerAbilityValue(int slot) const;
    // The records of the squad member playing at the place.
    _PlayerDataBase* GetPlayerDataBase(int place) { return &m_PlayerDataBase[MemberAt(place)]; }
    uint8_t* GetPlayerAbility(int place) { return m_Ability[MemberAt(place)]; }

    // ---- cards, injuries, leaving the pitch --------------------------------------------------
    int GetYellowCard(int index) { return m_CardInfo[MemberAt(index)].yellow; }
    int GetRedCard(int index) { return m_CardInfo[MemberAt(index)].red; }
    int GetInjury(int index) { return m_iInjury[MemberAt(index)]; }
    void SetYellowCard(int index);
    void SetRedCard(int index);
    void SetInjury(int index) { m_iInjury[MemberAt(index)] = 1; }
    // The player at the carded place must leave: two yellow cards or a red one.
    bool IsPlayerNeedLeave();
    void PunishPlayer(int place);
    // Sent off: a red mark or two yellow cards.
    bool IsMemberSentOff(int member) const
    {
        if (member < 0 || member >= kSquadSize)
            return false;
        return m_CardInfo[member].red != 0 || m_CardInfo[member].yellow >= 2;
    }
    // The squad slot playing at line-up entry `index`, kept inside the squad.
    int MemberAt(int index) const
    {
        const int member = index >= 0 && index < kSquadSize ? m_SquadSlot[index].current : 0;
        return member < kSquadSize ? member : 0;
    }

    // ---- per-match score counters and rating -----------------------------------------------
    int IncOnFieldPlyScoreInfo(int place, int kind);
    int GetOnFieldPlyScoreInfo(int place, int kind);
    void ResetPlyScoreInOneMatch(int slot, int kind);
    int GetPlyScoreInOneMatch(int slot, int kind);
    int GetPlyTotalScoreInOneMatch(int slot);

    // ---- mentality (kept in the match context) ---------------------------------------------
    void SetTeamMentality(int mentality);
    int GetTeamMentality();

    // ---- match records the match flow keeps --------------------------------------------------
    // Goals, counters, possession time and card marks back to their state before a match.
    void ResetTeamMatchInfo();
    // Adds a goal record while the list has room; the goal count itself is the caller's.
    void AddGoalInfo(int clock, int scorerId, int teamId, int assistId);

    // Where a player who leaves play stands: off the pitch beyond the touchline.
    static constexpr int kOffPitchZ = 124416;
    // Whether the player takes part in the match (any control mode but 0).
    static bool Available(const CPlayer* p) { return p->m_iControlMode != CONTROL_MODE_OFF; }

    // ---- frame and grid (TeamGeometry.cpp) ---------------------------------------------------
    // A length coordinate seen from the side's attacking frame.
    int ConvertPos(int v) const { return m_iAttackFlag ? v : -v; }
    int ConvertDir(int dir) const { return m_iAttackFlag ? dir : (dir + 8) & 15; }
    int PosToGrid(int v) const { return ((ConvertPos(v) >> 8) + 16) >> 5; }
    int GridToPos(int cell) const { return ConvertPos(cell * 8192); }
    // A random point within the cell (draws from the match sequence).
    int GridToPosRandom(int cell) const;
    static bool IsInPlayfield(int column, int row);
    // Whether a loose ball at this point is on the grid for chasing it. A ball still in play on a
    // line (its centre just beyond it) counts in the edge cell: the grid ends at the lines' inner
    // edge, the ball is out only once wholly over them.
    bool IsBallInPlayfield(const M3DXVector3& ball) const;
    // Stores each player's grid cell in his status record; first step of every match tick.
    void CalGridCoordinates();
    // Marks (value non-zero, ORed in) or clears (value 0) the block of cells of the given radius
    // around (column, row); dir (a sector, -1 none) halves the block towards it, or with widen
    // grows it one cell further that way. The block is clipped to the grid.
    void SetGridValue(int column, int row, int radius, int value, int dir, bool widen);
    int8_t GetGridValue(int column, int row) const { return m_PositionGrid[GridIndex(column, row)]; }
    static int GridIndex(int column, int row) { return (column + 16) * kGridRows + (row + 10); }

    // Formation spots.
    void LoadFormationInfo(int formation);
    // Every outfield player's current spot for a ball at (x, z), in units of 256.
    void SetDefaultPosition(int x, int z);
    int GetRolePlayer(int subRole);
    int GetPlayerInitalPosX(int column, int row, int keepDeep);

    // Zone tests.
    // A place's active zone as a box on the pitch, its bounds put in order once: a loop that tests
    // many points against the same zones takes the boxes first.
    struct ZoneBox {
        int x0, x1, z0, z1;
        bool Contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };
    ZoneBox ActiveZoneBox(int place) const
    {
        const _TeamFormation_PlayerInfo& s = m_Players[place].m_CurrentSpot;
        const int xa = GridToPos(s.column - s.backward), xb = GridToPos(s.column + s.forward);
        const int za = GridToPos(s.row - s.negRow), zb = GridToPos(s.row + s.posRow);
        return ZoneBox{xa < xb ? xa : xb, xa < xb ? xb : xa, za < zb ? za : zb, za < zb ? zb : za};
    }
    bool IsInActiveZoom(int place, int x, int z) const { return ActiveZoneBox(place).Contains(x, z); }
    bool isPlayerInActiveZone(int place);
    // -1 when the player (null: the one at the place) stands in the cells of the spot moved by
    // the place's tuning offsets, else his distance to the spot's cell centre.
    int isPlayerInNextActiveZone(int place, const _TeamFormation_PlayerInfo* spot, const CPlayer* player = nullptr);
    // Whether isPlayerInNextActiveZone gives -1, without measuring the distance.
    bool IsInNextActiveZone(int place, const _TeamFormation_PlayerInfo* spot, const CPlayer* player = nullptr) const;

    // Area tests.
    bool IsPointInMyFBZ(int x, int z) const;
    bool IsPlayerInDefenceSide(const CPlayer* p) const
    {
        const int x = p->m_Status.position.x;
        return m_iAttackFlag ? x < 0 : x >= 0;
    }
    bool IsPlayerInAttackArea(const CPlayer* p) const;
    bool IsInOpForbidden(const CPlayer* p) const;
    bool IsInOpCorner(const CPlayer* p) const;
    bool IsShootDanger();

    // Player look-ups.
    // Counting down from place 10 over the players taking part, the (11 - offset)-th; null when
    // there are fewer.
    CPlayer* GetPlayerByOffset(int offset);
    // Player `index` when taking part, else the nearest taking part below it, else above it;
    // player `index` when nobody takes part.
    CPlayer* GetPlayerNear(int index);
    CPlayer* GetNearestPlayerToBall();
    // Whether p lies strictly inside the sector round `centre` and within `range` of the point (the
    // ball with useStored). *angle is his angle from the point whenever he is within range,
    // *distance his distance when he is inside the sector's angle.
    bool IsPlayerInSector(int centre, int halfWidth, int range, CPlayer* p, int* angle, int* distance, int useStored,
                          const M3DXVector3* point);
    int GetPlayerByDis(const M3DXVector3* point, int poolType, int exclude, int range, int centre, int halfWidth);
    int GetBlockPlayerInSectorByDis(int centre, int halfWidth, int range, int* count, int useStored,
                                    const M3DXVector3* point);
    int GetBlockPlayerInSector(int centre, int halfWidth, int range, int maxTurn, int useStored,
                               const M3DXVector3* point);

    // ---- AI step (TeamAI.cpp) ------------------------------------------------------------------
    // Nothing while the side's AI is suspended (test worlds that give the players their commands
    // by hand).
    void UpdateTeamAI();
    void AssignPlayerToPool();
    void UpdateAIPools();
    void ComputeOffsidePos();
    // Whether the spot (sx, sz) lies strictly between the directions from the ball to the corners
    // of the goal line at goalX on the shorter way round, by their measured angles (as
    // DegreeBetween of DegreeFromCoordinate says), mostly decided without measuring them.
    static bool SpotBeforeGoalLine(int ballX, int ballZ, int goalX, int sx, int sz);
    void AssignDefencPlayer();
    void AssignGetBallPlayer();
    void AssignSupportPlayer();
    CPlayer* FindNearestUnfocusPlayerToPosition(const M3DXVector3* point, CPlayer* exclude);
    void AssignAllPlayerToPool(int type, int withKeeper, int onlyIfHigher);
    void OnMatchStateChange();
    void OnPlacementStateChange();
    void AssignCornerPlayer();
    void AssignFreeKickPlayer();
    void AssignThrownInPlayer();
    void AssignCardPlayer();
    // At the top difficulty a second player helps the presser.
    void ChooseAssistPresser(const M3DXVector3& target);

    // ---- control switching (TeamControl.cpp) ---------------------------------------------------
    void SetupPlayerInputHandle();
    void SetupPlayerInputHandle_Auto();
    void SetupPlayerInputHandle_Manuel();
    // The ten outfield places ranked for a point, the best candidate last.
    void GetNearInputPlayer(const M3DXVector3* point, int* order, bool humansLast, bool byDistance);
    // Hands input number `input` (among all inputs) to the player; 1 when done.
    int ChangeFocusPlayerTo(CPlayer* player, int input);
    void CheckToSwitchBallReceiver();
    int GetNearestInputHandlePlayerIndexToTargetPlayer(CPlayer* target, _TeamFocusInfo* focus, CInput* except);
    int GetNearestInputHandlePlayerIndexToTargetPlayer_InManuelSwitchMask(CPlayer* target, _TeamFocusInfo* focus);
    bool IsPlayerInSwitchMask(CPlayer* player, int mask);
    static bool IsPlayerInFocusPlayers(CPlayer* player, _TeamFocusInfo* focus);
    // 1 when added; a listed player or a full list adds nothing.
    static int AddNeedFocusPlayerToList(CPlayer* player, _TeamFocusInfo* focus);
    int GetMyTeamInputCount();
    // The index among all inputs of the side's n-th input, -1 when there is none.
    int GetMyTeamInputHandleByIndex(int n);
    // Which players take part at the start of a match or drill, and the inputs they get.
    void SetupPlayersAvailableStatus(int aiType, int noInputs);
    void EnableAllPlayersStatus(int mode);
    void SetPlayerDefaultState();
    // The 16-sector direction a player taking the ball should turn into; -1 when every one is
    // blocked.
    int GetPlayerBestDirection(CPlayer* player);

    // ---- computer tactics (TeamTactic.cpp) -----------------------------------------------------
    void UpdateCPUTeamTactic(bool heroSide);
    // The bench entry with the best substitute of a kind (0 keeper, 1 defender, 2 midfielder,
    // 3 forward), -1 when none.
    int GetBestSubRolePlayer(int kind);
    // The player career: the place the hero comes on for, and the bench entry that replaces him.
    int BaLFindSubHeroUpPlayerDown(int heroPosition);
    int BaLFindSubHeroDownPlayerUp(int heroPosition);

    // ---- members -------------------------------------------------------------------------------
    _PlayerCardInfo m_CardInfo[kSquadSize]{};
    int32_t m_iInjury[kSquadSize] = {};
    uint8_t m_bSentOff[kSquadSize] = {};
    int32_t m_ScoreInfo[kSquadSize][kScoreKinds] = {};
    _TeamDataBase m_TeamDataBase{};
    _PlayerFatigueInfo m_FatigueInfo[kSquadSize]{};
    uint8_t m_Ability[kSquadSize][kAbilityBytes] = {};
    _PlayerDataBase m_PlayerDataBase[kSquadSize]{};
    // Owned; created with the team, one per AI_POOL_TYPE.
    CAIPool* m_pAIPool[AI_POOL_COUNT] = {};
    CPlayer m_Players[11];
    _TeamShareStatus* m_pShareStatus = nullptr;

    // A two-device match: both devices play the database as shipped.
    bool IsMultiPlayerMatch() const;
    // The database files as shipped, which a multiplayer match reads (from the team manager).
    CMemoryStream* ShippedDataBase(int i) const;

    // Draws from the match's random sequence: 0..n (n..0 for a negative n) and a..b.
    int Random(int n) const;
    int Random(int a, int b) const;
    CInputManager* m_pInputManager = nullptr;
    CTeam* m_pOpTeam = nullptr;
    int32_t m_iOpSide = 0;
    int32_t m_iSide = 0;
    // 1 while attacking the goal at x = +135168, 0 while attacking the one at -135168; the
    // side's frame follows it, so the teams may change ends between periods.
    int32_t m_iAttackFlag = 0;
    // 1 while the side has the ball, -1 while it has not.
    int16_t m_iInPossession = 0;
    // The database team id plus one (below 70 a national team); picks the kit and the chant.
    uint8_t m_iTeamNumber = 0;
    int16_t m_iTeamID = 0;
    int32_t m_iFormation = 0;
    // The offside line in pitch coordinates.
    int32_t m_iOffsideLine = 0;
    int8_t m_PositionGrid[kGridColumns * kGridRows] = {};

    // Control switching: the last ball owner the automatic switch saw and whether the owner
    // changed in this tick; the inputs that asked to switch player (bit per input index).
    CPlayer* m_pLastBallOwnerSeen = nullptr;
    uint8_t m_bOwnerChanged = 0;
    int32_t m_iSwitchMask = 0;
    uint8_t m_bReChoose = 0;

    int16_t m_iYellowCards = 0;
    int32_t m_iRedCards = 0;
    int32_t m_iGoals = 0;
    // The goal count when the shoot-out began, -1 before.
    int32_t m_iShootOutGoalIndex = 0;
    _TeamGoalInfo m_GoalInfo[kMaxGoalRecords]{};
    int32_t m_iSubstitutions = 0;
    _SquadSlot m_SquadSlot[kSquadSize]{};
    // The player to be carded (place, -1 none) and the card kind: 0 yellow, 1 red; the colour
    // of the last card shown.
    int32_t m_iCardPlayerIndex = 0;
    int32_t m_iCardKind = 0;
    int32_t m_iLastCardColour = 0;
    int16_t m_iPenaltyCount = 0;
    int16_t m_iCornerCount = 0;
    int16_t m_iFreeKickCount = 0;
    int16_t m_iFoulCount = 0;
    int16_t m_iOffsideCount = 0;
    // Shots, and shots on target, counted by the shot state.
    int16_t m_iShootCount = 0;
    int16_t m_iDangerShootCount = 0;
    int32_t m_iPossessionTime = 0;
    int32_t m_iPossessionStart = 0;
    int32_t m_iOffenderIndex = 0;
    // The squad slot each place is bound to.
    uint8_t m_LineUpMap[11] = {};
    // Set by test worlds that drive the players by hand: the AI step does nothing.
    uint8_t m_bSuspendAI = 0;

    // The match context, the team manager and the ball, null while the side is not bound.
    CDevice* Device() const;
    CTeamManager* Manager() const;
    CFootBall* Ball() const;
};
