#pragma once
// CTeamManager: the flow of a match. It knows which phase the match is in (MATCH_STATE) and
// which step of a set piece is under way (PLACEMENT_STATE), who restarts play and where, the
// on-screen comment, the camera and sound cues of every phase, the clock with added time,
// extra time and the shoot-out, and the referee's decisions (offside, cards, injuries,
// substitutions). It holds both sides and the referee and embeds the match status that every
// team and player reads. The ball and the players report play events by SetMatchState; the
// set-piece pools advance a set piece by SetPlacementState. CAIManager creates it once;
// ClearAll resets it for every match.

#include "engine/SoundManager.h"
#include "match/AIBase.h"
#include "match/AIPool.h"
#include "match/MatchStates.h"
#include "match/TeamFormation.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

#include <cstdint>
#include <vector>

class CInput;
class CMemoryStream;
class CMatchRandom;
class CSoundManager;
struct MatchResult;
struct MatchStatisticsInfo;
struct PlayerCardsInjuryInfo;

// The match status shared by both teams, every player and the ball (each holds a pointer).
struct _TeamShareStatus {
    CTeamManager* pTeamManager = nullptr;
    CFootBall* pFootBall = nullptr;
    CAnimationStore* pAnimationManager = nullptr;
    IMatchCamera* pCamera = nullptr;
    // The match context's random sequence, which every team and player draws from.
    CMatchRandom* pRandom = nullptr;
    // Per side: the designated receiver of the ball, the one-two partner and flag, and the
    // input of the side's one-two.
    CPlayer* pBallReceiver[2] = {};
    CPlayer* pOneTwoPartner[2] = {};
    int32_t oneTwoFlag[2] = {};
    CInput* pOneTwoInput[2] = {};
    // The team-mate who plays a side's one-two back, and the point the passer runs to.
    CPlayer* pOneTwoWall[2] = {};
    int32_t oneTwoRunX[2] = {};
    int32_t oneTwoRunZ[2] = {};
    // The direction a penalty taker aims at (0..15, -1 the middle), for the keeper to read.
    int32_t penaltyDirection = 0;
    // The holder (null while the ball is free), how long he has held it, the last player to
    // touch it and the previous holder.
    CPlayer* pBallOwner = nullptr;
    int32_t ballOwnerFrames = 0;
    CPlayer* pLastKicker = nullptr;
    CPlayer* pPrevBallOwner = nullptr;
    // Entry i (1..10): the passing side's player i when he stood offside at the pass.
    CPlayer* pPotentialOffside[11] = {};
    CPlayer* pPotentialReceiver = nullptr;
    // 0, 1, or 2 for nobody.
    int32_t possessionSide = 0;
    int32_t prevPossessionSide = 0;
    uint8_t possessionChanged = 0;
    // Lowered by one every tick until 0.
    uint16_t countdown = 0;
    int32_t matchState = 0;
    int32_t prevTickMatchState = 0; // the match state at the previous tick
    int32_t prevMatchState = 0;     // the state before the last change
    uint8_t clientChange = 0;
    int32_t period = 0;
    int32_t tickCounter = 0;
    // 12000 units per match minute; the clock stands during added time.
    int32_t clock = 0;
    int32_t addedTimeLength = 0;
    int32_t addedTimeFlag = 0;
    int32_t addedTimeCounter = 0;
    CPlayer* pFoulVictim = nullptr;
    int32_t injuryPending = 0;
    int32_t placementState = 0;
    int32_t prevPlacementState = 0;
    CTeam* pRestartTeam = nullptr;
    CPlayer* pRestartTaker = nullptr;
    int32_t restartX = 0;
    int32_t restartZ = 0;
    CPlayer* pGoalScorer = nullptr;
    int32_t ticksInState = 0;
    int32_t clientTicks = 0;
    int32_t shootOutKickIndex = 0;
    // The board of the last ten shoot-out kicks, slot = kick index mod 10: each kick's result
    // (0 pending, 1 scored, -1 missed) and its taker's place. The team manager keeps every kick.
    int32_t shootOutResult[10] = {};
    int32_t shootOutTaker[10] = {};
    int32_t offsideLineX = 0;
    int32_t offsideReplayFrame = 0;    // -1 when nobody was offside at the pass
    CPlayer* pOffsidePlayer = nullptr; // the player whose reception was punished
    int32_t substitutionDone = 0;
    int32_t substitutedSides = 0; // bit per side
    int32_t benchPlayerCameOn = 0;
    // The commentary caption the match state draws, -1 none.
    int32_t commentId = 0;
    int32_t walkOnStage = 0;
    int32_t prevWalkOnStage = 0;
    int32_t offsideLineDir = 0;
    uint8_t penaltyGoal = 0; // the next goal comes from a penalty
    // Players in the defending side's wall at a free kick (set by the team).
    int32_t freeKickWallCount = 0;
    int32_t penaltyInputId[2] = {};
    int32_t lastPenaltyInput[2] = {};
    // A drawn friendly goes straight to the shoot-out; kept across ClearAll.
    uint8_t penaltiesAfterNormalTime = 0;
    // The kicker before the last one (the kick states shift the two); a goal after a keeper's
    // touch is his.
    CPlayer* pPrevKicker = nullptr;
    // A multiplayer client's copies of what only the host's match knows (the host never reads
    // them): whether the pass receiver stands offside; the set-piece taker's aim angle (65536 a
    // turn); the free kick's kind (3 bits); the own taker's gauge at a set piece (power, kind,
    // charging, finished); the aim of each penalty input; the clock at which the last period
    // ended (0 until one did), which the next period's kick-off starts from; and, in open play,
    // the gauge of the footballer this device controls, which the head-up display draws.
    int32_t receiverOffside = 0;
    int32_t setPieceValue = 0;
    int32_t freeKickKind = 0;
    int32_t kickerAim[4] = {};
    int32_t penaltyAim[2] = {};
    int32_t periodEndClock = 0;
    struct {
        uint16_t kind = 0;
        uint16_t power = 0;
        int32_t charging = 0;
        int32_t finished = 0;
    } remoteGauge;
};

// One kick of a penalty shoot-out: the taker's side and place (-1 none yet) and the result (0
// pending, 1 scored, -1 missed).
struct _ShootOutKick {
    int8_t side = 0;
    int8_t place = 0;
    int8_t result = 0;
};

class CTeamManager : public CAIBase, public ISoundMatch {
public:
    // Nominal ends of the periods on the match clock (12000 units a minute).
    static constexpr int kFirstHalfEnd = 540000;
    static constexpr int kSecondHalfEnd = 1080000;
    static constexpr int kExtraFirstEnd = 1260000;
    static constexpr int kExtraSecondEnd = 1440000;
    static constexpr int kClockPerMinute = 12000;
    // Ticks of a card or injury scene before it ends without input.
    static constexpr int kInjuryWaitTicks = 181;
    // How far beyond the last defender a player may stand before he is offside.
    static constexpr int kOffsideMargin = 1280;
    // x or z of -1 (or this value) means no restart position.
    static constexpr int kNoPosition = 0xFFFFFF;

    CTeamManager();
    virtual ~CTeamManager();

    // What the sound manager asks of the match (TeamManagerSound.cpp).
    int GetSoundMatchState() const override;
    int GetHomeTeamNumber() const override;
    HomeNation GetHomeClubNation() const override;
    bool GetBallRenderX(int& x) const override;

    // Match flow.
    void SetMatchState(int state, CTeam* team, int x, int z);
    void SetPlacementState(int state);
    void OnPlacementStateChange();
    void OnMatchStateChange();
    void OnPlacementVoiceChange();
    void OnMatchStateForSoundChange(int z);
    // The step of the current phase; returns 0, so the tick always goes on.
    int UpdatePlacement();
    static int GetPoolTypeByMatchState(int state);

    int GetMatchState() const { return m_ShareStatus.matchState; }
    int GetPlacementState() const { return m_ShareStatus.placementState; }
    CTeam* GetRestartTeam() const { return m_ShareStatus.pRestartTeam; }
    int GetPeriod() const { return m_ShareStatus.period; }
    int GetClock() const { return m_ShareStatus.clock; }
    int GetCommentId() const { return m_ShareStatus.commentId; }
    // The shared status itself, for the multiplayer states that copy the host's values into a
    // client's match flow.
    _TeamShareStatus& GetShareStatus() { return m_ShareStatus; }
    CTeam* GetTeam(int side) { return &m_Team[side & 1]; }

    // Clock, periods and the end of the match.
    void UpdateMatchTime();
    void EnterHalfTime();
    int CanEndMatch();
    void ContinueMatch();
    void EndMatch();

    // The played match for the competition rulers (TeamManagerResult.cpp); side 0 is home, side
    // 1 away. None of them changes the match.
    void GetMatchResult(MatchResult& result);
    void GetMatchStatisticsInfo(MatchStatisticsInfo& info);
    // 52 match ratings: squad slots 0..25 of side 0, then of side 1.
    void GetPlayerScore(std::vector<unsigned short>& scores);
    // 52 records in the same order, ids left 0xFFFF for the ruler to fill.
    void GetPlayerCardsInjuryInfo(std::vector<PlayerCardsInjuryInfo>& list);

    // The match flow of a multiplayer client (TeamManagerClient.cpp), which runs no match logic:
    // the host's reported states are taken over and the host's cues replayed for the eyes and
    // ears, each only once the multiplayer manager is in the host state that goes with it.
    void SetMatchStateForClient(int state, CTeam* team, int x, int z);
    void OnMatchStateChangeForClient();
    void OnPlacementStateChangeForClient();
    void UpdatePlacementForClient();

    // The shoot-out's record: every kick from the first, however long sudden death runs; the
    // status keeps the last ten of them for the board.
    void SetShootOutTaker(int kick, int side, int place);
    void SetShootOutResult(int kick, int result);
    // 0 for a kick not taken yet.
    int GetShootOutResult(int kick) const;
    int GetShootOutKickCount() const { return static_cast<int>(m_ShootOutKicks.size()); }
    // Null for a kick not recorded.
    const _ShootOutKick* GetShootOutKick(int kick) const;

    // Referee decisions.
    void ClearPotentialOffsidePlayerList();
    void FindAllOffsidePlayer(CTeam* passingTeam);
    int IsPlayerOffside(CPlayer* player, int storeLine);
    int IsInOffsidePlayerList(CPlayer* player);
    void InitializeReferee();
    void EnableReferee(int on, CPlayer* carded, int cardFlag, CPlayer* victim);
    int CanRenderReferee() const { return m_iRefereeOn; }
    int DoSubstitution();
    void RealDoSubstitution();
    // The on-pitch slot (0..10) whose current member is the given squad member, or -1.
    int FindPlayerByTeamIDAndStIndex(int side, int member);

    // Per-tick information, possession and lifecycle.
    void SetupStatusAndInfo();
    void ClearAll();
    int GetPlayerInitalPosX(CPlayer* player);
    void UpdateInfo();
    void UpdateBallOwnerState();
    void SetDefaultPosition();
    void SetPotentialPlayer();
    void UpdateManuelFocusSwitch();
    int FindPassPlayer(CPlayer* passer, int, int, int type, M3DXVector3* point, CPlayer** receiver);
    void ClearBallReceivers();
    void ClearOneTwoPass();

    // Formation position flags.
    static void GetPlyDetailPosFlagFromTeamFormation(int* flags, const _TeamFormation* formation);
    int GetPlayerDetailPos(int spot, int side);
    static void GetPlyBasePosFlagFromTeamFormation(int* flags, const _TeamFormation* formation);
    static int GetBasePosFlagFromDetailPos(int flags);
    static void GetAllBasePosFlagFromDetailPosFlag(const int* src, int* dst, int count);
    static int GetPosTextIndex(int flags, int detail);
    static int CheckPlyPositionRole(int a, int b);
    static int GetPosNumberFromDetailPos(int flags, int* out);
    // The detail flag of an outfield spot of this depth and side (grid cells).
    static int GetDetailPosFlag(int depth, int side);

    _TeamShareStatus m_ShareStatus{};
    CTeam m_Team[2];
    int32_t m_iInjuryWait = 0;
    int32_t m_iOnlineResult = 0;
    int32_t m_iRefereeOn = 0;
    CPlayer m_Referee;
    // Per side and on-pitch slot: the squad members before and after the last substitution.
    int32_t m_SubstitutionLog[2][11][2] = {};
    // Set while an offside replay shows the offside line (the replay ring's hold on the frame).
    int32_t m_iOffsideLineShown = 0;
    // Every kick of the shoot-out, in order.
    std::vector<_ShootOutKick> m_ShootOutKicks;

    // The database file i ("db_team.bin", "db_player.bin", "db_name.bin") as shipped, which both
    // devices of a multiplayer match read so they agree: opened on first use, kept, rewound.
    CMemoryStream* GetShippedDataBaseStream(int i);

private:
    // Half the distance from the centre to a goal line: the ball is safe between the two.
    static constexpr int kSafeHalf = 67584;

    CMemoryStream* m_pShippedDataBase[3] = {};

    // Calls into services that a headless match may not have.
    CSoundManager* Sound() const;
    // Picks of commentary and of replay views draw from the sound manager's and the camera's
    // own sequences, so the match's sequence is the same with or without them.
    int SoundRandom(int n) const;
    int CameraRandom(int n) const;
    void PlaySpeech(int id);
    void PlayEffect(int id, int loops = 0);
    void StopSpeech();
    CAIPool* Pool(CTeam* team, int type) const;
    void SkipPool(CTeam* team, int type);
    int GetEntranceStage();
    bool IsTouchClicked() const;
    bool IsShootOut() const { return m_ShareStatus.period == PERIOD_SHOOTOUT; }
    bool IsInCompetition() const;
    // The commentary of a period's end that does not end the match (half time, full time before
    // extra time or a shoot-out); `current` where the period has none.
    int PeriodEndCommentId(int current) const;
    bool IsOnlineLobbyMatch() const;
    int RestartSide() const;

    void SendHostStateMessage(int state);
    // The substitutions a stoppage allows, run each tick on the host and on a client.
    void UpdateSubstitutionStep();
    void PlayStadiumAnnouncement();
    // The side this device plays in a multiplayer match (its own player entry), else 0.
    int LocalSide() const;
    // Client flow by match state; false while the manager is not yet in the matching host state.
    bool UpdateClientPlacement(bool change);
    void UpdateClientSetPiece(bool change);
    void UpdateClientPenalty(bool change);
    int ChoosePenaltyInput(int side);
    void AddPossessionTime(int side);
    void UpdateShootOut();
    void EndPeriod();
    void RestartAfterFoul();
    void ChangeHeroAfterSubstitution(int side, int slot, int leavingMember, int requestedMember);

    // The client's set-piece camera: the angle it aims along, the ball's spot it was framed on
    // and where it last saw the thrower.
    int32_t m_iClientCameraAngle = 0;
    M3DXVector3 m_ClientCameraPoint;
    M3DXVector3 m_ClientThrowInPos;
};
