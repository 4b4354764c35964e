#pragma once
// CPlayer: one person on the pitch: each of a side's eleven (the keeper at index 0) and the
// referee (index -1). A CTeam holds its eleven by value, the team manager holds the referee.
// The player is driven through two layers of objects he holds by value: a command (his intent,
// given by the team AI, the placements, the human input command or himself) and a state (the
// animation-driven action the command starts). The match context ticks him in a fixed order:
// AdvanceFrame, then UpdatePlayerAI (state, then command), UpdateFatigue and UpdatePosition.
//
// Player.cpp holds binding, control and the per-tick AI step; PlayerFramework.cpp switching
// commands and states; PlayerAnimation.cpp behaviours, frames and movement; PlayerFatigue.cpp
// fatigue, injuries and abilities. The command and state classes live in their groups' files.

#include "engine/m3d/M3DXVector.h"
#include "match/TeamFormation.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerAbility.h"
#include "match/player/PlayerBehavior.h"
#include "match/player/PlayerCeremony.h"
#include "match/player/PlayerCmdMove.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerDribble.h"
#include "match/player/PlayerFool.h"
#include "match/player/PlayerGetBall.h"
#include "match/player/PlayerInputHandle.h"
#include "match/player/PlayerKeeper.h"
#include "match/player/PlayerKick.h"
#include "match/player/PlayerPassChoice.h"
#include "match/player/PlayerPress.h"
#include "match/player/PlayerSetPiece.h"
#include "match/player/PlayerState.h"
#include "match/player/PlayerStateMove.h"
#include "match/player/PlayerStateRunTo.h"
#include "match/player/PlayerTackle.h"
#include "match/player/PlayerTrap.h"
#include "match/player/PlayerTrick.h"
#include "match/player/PlayerTurnWithBall.h"

#include <cstdint>

class CAIPool;
class CAnimationStore;
class CInput;
class CTeam;
struct _AnimationSetInfo;
struct _PlayerDataBase;
struct _PlayerFatigueInfo;
struct _PowerGuage;
struct _TeamShareStatus;

// The player's bearing to the ball. The team manager gives the ball's offset from him every tick
// before the players run; its angle, sector and length are measured the first time something asks
// (most players' bearings go unread in most ticks) and the angle is kept while the offset stays the
// same. What is read is what measuring at once would have given.
class CBallBearing {
public:
    void SetOffset(int dx, int dz)
    {
        m_iX = dx;
        m_iZ = dz;
        m_iGiven = 0;
    }
    // A client of a two-device match takes the sector and length straight from the offset; the
    // angle stays the one of the last offset set.
    void GiveDirectionAndDistance(int direction, int distance)
    {
        m_iGivenDirection = static_cast<int16_t>(direction);
        m_iGivenDistance = distance;
        m_iGiven = kDirectionGiven | kDistanceGiven;
    }
    void GiveDistance(int distance)
    {
        m_iGivenDistance = distance;
        m_iGiven |= kDistanceGiven;
    }

    int32_t Angle() const { return m_Angle.Of(m_iX, m_iZ); }
    // Abs(DegreeDiff(heading, Angle())) > limit, mostly without measuring the angle.
    bool TurnExceeds(int heading, int limit) const { return CVectorHelper::TurnExceeds(heading, m_iX, m_iZ, limit); }
    int16_t Direction() const
    {
        return (m_iGiven & kDirectionGiven) ? m_iGivenDirection : static_cast<int16_t>(CVectorHelper::DirFromDegree(Angle()));
    }
    int32_t Distance() const
    {
        return (m_iGiven & kDistanceGiven) ? m_iGivenDistance : m_Distance.Of(m_iX, m_iZ);
    }

private:
    enum { kDirectionGiven = 1, kDistanceGiven = 2 };
    int32_t m_iX = 0, m_iZ = 0;
    mutable CAngleMemo m_Angle;
    mutable CDistanceMemo m_Distance;
    int32_t m_iGivenDistance = 0;
    int16_t m_iGivenDirection = 0;
    uint8_t m_iGiven = 0;
};

// Everything about a player's body on the pitch, in match units. The team manager gives the
// bearing to the ball (BallDirection, BallAngle, BallDistance) for every player each tick before
// the players run; the shove grid writes the contact fields.
struct _PlayerStatus {
    // Speed levels from ABILITY_SPEED (ApplyPlayerStatistics).
    uint16_t walkSpeed = 0;
    uint16_t jogSpeed = 0;
    uint16_t runSpeed = 0;
    uint16_t sprintSpeed = 0;
    M3DXVector3 position;
    // Position at the start of this tick's UpdatePosition.
    M3DXVector3 prevPosition;
    // The point the RUNTO state runs to (also set by placements and the keeper's rush).
    M3DXVector3 destination;
    // Movement per 50 ticks.
    M3DXVector3 velocity;
    // The speed the state asks for; the current speed approaches it.
    int32_t targetSpeed = 0;
    // targetSpeed as the shove grid leaves it (lowered in a duel for the ball).
    int32_t contactSpeed = 0;
    // Scale of velocity, 256 = 1.0; reset by the shove grid each tick.
    int32_t speedFactor = 0;
    int32_t speed = 0;
    // Facing as one of 16 sectors and as a 16-bit angle.
    uint16_t direction = 0;
    int16_t facing = 0;
    CBallBearing ballBearing;
    int16_t BallDirection() const { return ballBearing.Direction(); }
    int32_t BallAngle() const { return ballBearing.Angle(); }
    int32_t BallDistance() const { return ballBearing.Distance(); }
    // Grid cell of the player in his team's attacking frame (the team's grid update).
    int8_t gridColumn = 0;
    int8_t gridRow = 0;
    int32_t state = 0;
    int32_t prevState = 0;
    int32_t command = 0;
    int32_t prevCommand = 0;
    int32_t behavior = 0;
    int32_t prevBehavior = 0;
    // Flags of the dribble and set-piece pools.
    uint8_t poolFlags[4] = {};
    // 2 while touching an opponent this tick, else 0.
    int32_t inContact = 0;
    // 1 when the contact partner lies on the negative side of his direction.
    uint8_t contactSide = 0;
    CPlayer* pContactPartner = nullptr;
    // He keeps running with the ball; cleared when a state other than a run starts.
    uint8_t keepRunning = 0;
    // Cleared by the trap state.
    uint8_t trapFlag = 0;
    CAIPool* pool = nullptr;
    // Input bookkeeping of the human input command.
    uint8_t inputFlags[2] = {};
    // Kept by the ball-contact and keeper logic.
    uint8_t contactFlags[2] = {};
    // Tricks performed in the current run with the ball.
    uint8_t trickCount = 0;
    int32_t contactValues[3] = {};
    int32_t keeperValues[2] = {};
};

// The renderer's view of a player (drawn and stored in replays by the match presentation).
struct _PlayerVisibleStatus {
    uint8_t data[20] = {};
};

// A player's animation: the action playing, its clock and what the renderer reads.
struct _PlayerAnimation {
    // 512 per animation frame; wraps at 65536.
    uint16_t time = 0;
    // Length of the current action in the same units.
    int32_t endTime = 0;
    int32_t action = 0;
    const _AnimationSetInfo* pAnimationSet = nullptr;
    // Loops completed; 1 once a non-looping action has reached its end.
    int16_t loopCount = 0;
    _PlayerVisibleStatus visibleStatus{};
    int16_t renderValue = 0;
    // The status facing, copied each tick.
    int16_t facing = 0;
    // 1: the action plays mirrored (left becomes right).
    int32_t mirrored = 0;
    // Position shifted right by 4.
    int32_t renderPosition[3] = {};
    // A one-shot facing for the renderer: shown while the flag is set and the action is still the
    // given one (the renderer clears the flag each frame).
    int32_t facingOverrideFlag = 0;
    int32_t facingOverrideAction = 0;
    int32_t facingOverride = 0;
    int16_t renderExtra2 = 0;
    int32_t renderExtra3[3] = {};
};

// A kick the coach (team AI) has chosen for the player to take when he can.
struct _PlayerCoachPresetAction {
    int32_t kind = 0;
    int32_t param = 0;
    M3DXVector3 point;
    CPlayer* pTarget = nullptr;
};

// Who plays him.
enum PLAYER_CONTROL_MODE : int32_t {
    CONTROL_MODE_OFF = 0,       // not taking part: on the bench, sent off or out of a drill
    CONTROL_MODE_HUMAN = 1,     // this device's input
    CONTROL_MODE_COMPUTER = 2,  // the team AI
    CONTROL_MODE_PEER = 3       // a person through a peer's input (multiplayer)
};

// A person plays him, on this device or on a peer.
inline bool IsHumanControlMode(PLAYER_CONTROL_MODE mode)
{
    return mode == CONTROL_MODE_HUMAN || mode == CONTROL_MODE_PEER;
}

class CPlayer {
public:
    CPlayer();
    CPlayer(const CPlayer&) = default;
    CPlayer& operator=(const CPlayer&) = default;
    virtual ~CPlayer();

    // ---- binding and control ----
    void Initialize(_TeamShareStatus* share, CAnimationStore* animation);
    // Points the database, ability and fatigue records at squad slot `slot` of his team.
    void SetupPlayerDataBaseAndStatistic(int slot);
    // The computer plays him when on; he takes no part when off.
    void SetAvailable(int on);
    // Binds a human input (null: the computer plays him).
    void SetInputHandle(CInput* input);
    void SetPosition(M3DXVector3* position) { m_Status.position = *position; }
    void SetRotation(int angle) { m_Status.facing = static_cast<int16_t>(angle); }

    // ---- per tick ----
    void AdvanceFrame();
    void UpdatePlayerAI();
    void UpdateFatigue();
    void UpdatePosition();

    // ---- commands and states ----
    void SetCommand(int id, void* param);
    void SetState(int id, void* param);
    void ResumeState(int id);
    void CancelCurrentCommand();
    // Marks the current state complete (nothing when there is none).
    void CompleteCurrentState()
    {
        if (m_pCurrentState)
            m_pCurrentState->SetComplete(true);
    }
    bool IsCommandFinished();
    bool IsStateFinished();
    void UpdateState();
    void UpdateCommand();
    void SwitchToDefaultCommand();

    // ---- behaviours and animation ----
    int SetCurrentAction(int action, int mirrored, int start);
    void SetBehavior(int behavior);
    int GetBehavior() const { return m_Status.behavior; }
    void GetCurrentAction(int* action, int* mirrored) const;
    // Frame count of an action (0 when the animation data is missing).
    int GetActionFrames(int action) const;
    bool IsCurrentFrameBeforeKeyFrame() const;
    // Moves a keeper getting up from a save or a fall so the get-up continues where he lies.
    void GKGetUpHandOver(int behavior);

    // ---- fatigue, injury and abilities ----
    void IncreaseFatigue(int amount);
    void RecoverFatigueAfterRest(int half);
    int CheckInjury(int chance);
    void ApplyPlayerStatistics();
    int GetCurrentFatigue() const;
    static int MakeValuePercent(int a, int b) { return a / 2 + b * (a / 2) / 100; }
    // A working ability; 0 while he is bound to no squad slot.
    int GetAbility(PLAYER_ABILITY k) const { return m_pAbility ? m_pAbility[k] : 0; }
    // Byte k of his database record; 0 while he is bound to none.
    int GetDataBaseByte(int k) const;

    // ---- queries ----
    int GetTeamID() const;
    bool IsGK() const { return m_iIndex == 0; }
    bool IsBallOwner() const;
    int GetTickTimeOffset() const;
    // The game's own tick offset (50 without an application object).
    int GetGameTickOffset() const;
    // Draws from the match's random sequence: 0..n (n..0 for a negative n) and a..b.
    int Random(int n) const;
    int Random(int a, int b) const;
    void LoseBall();
    bool CanReactionByBallStateChange() const;
    int GetPlySubstitutionIdx() const;
    int GetPlayerShooeStyle() const;
    static void SetDirectionFlag(int* table, int from, int to, int value);
    // The match state of the shared status (0 before binding).
    int GetMatchState() const;
    int GetPlacementState() const;
    // The match difficulty of the match context.
    int GetDifficulty() const;
    // Whether any human input plays for his side.
    bool HasTeamInput() const;

    // ---- coach presets ----
    void SetCoachPresetAction(int kind, int param, CPlayer* target, M3DXVector3* point);
    void SetCoachPresetSpecialDribble(int kind, int param);
    void ClearSpecialDribble();
    void CancelGetBallCommandAfterDirect();
    // Clears the bound input's cached action and direction (nothing without an input).
    void ClearInputCache(int action, int direction);
    // The bound input's cached direction (0..15), -1 without one.
    int GetInputCachedDirection() const;
    // Clears the power gauge of the bound input (nothing without an input).
    void ClearPowerGuage();

    // ---- ball-contact prediction and possession (PlayerGetBall.cpp) ----
    // The first behaviour of the type's candidates that meets the ball; fills `out`.
    bool GetPlayerGetBallAction(int type, int sector, void* variant, _PlayerGetBallParam* out);
    // A touch without control: deflects the ball; whether it did.
    bool CheckAndReflectBall(int reach, int sector);
    bool CheckCanCollidePoint(M3DXVector3 point, int radius, int reach, int unused, int lowest, int highest) const;
    // Whether the ball touches the body now (frame and ticks: test at the contact frame's moment).
    bool CheckCanCollideBall(int reach, int sector, int lowest, int highest, int side, int frame, int ticks);
    bool CheckCanCollideBallInNextFrames(int reach, int sector, int lowest, int highest, int frame);
    // The contact test of one behaviour whose key frames are in the record.
    bool CheckCanCollideBallInFuture(_PlayerGetBallParam* param);
    bool CheckPlayerTackleTheShortPass(int unused, _PlayerGetBallParam* out);
    void GetBall();
    bool IsBallReceiver() const;
    CPlayer* GetMyTeamReceiver() const;
    CPlayer* GetOpTeamReceiver() const;
    void SetBallReceiver();
    void ClearBallReceivers();
    int GetBestDirTurnToBall() const;
    // For a keeper: the team-mate covering the ball carrier between the ball and him.
    CPlayer* GetCareAboutPlayer();
    // Start TRAP, or TURNONWITHBALL, with a contact result, facing `sector` afterwards.
    void StartTrapByContact(const _PlayerGetBallParam& contact, int sector);
    void StartTurnOnWithBallByContact(const _PlayerGetBallParam& contact, int sector, int resumeState);
    // ---- tackles and reactions (PlayerTackle.cpp, PlayerFool.cpp) ----
    bool CanTackle() const;
    bool CanSlideTackle() const;
    bool CheckForTackleAction();
    bool CheckCanTackleBallInFuture(_PlayerGetBallParam* param);
    int GetTackleReaction();
    int GetSlideTackleReaction(int sector);
    void UpdateStrugglePullAndResist();
    // Books a foul of this player (the offender) against the victim with the match flow.
    void DoFoul(int type, CPlayer* victim);
    static void DoLoseBallOrStaggerByPullAndResist(CPlayer* victim, CPlayer* offender, int reaction);
    // ---- human actions (PlayerInputHandle.cpp) ----
    // The action code handled or being charged; done = 1 when his state was changed.
    int CheckForInputAction(int* done);
    int DoInputAction_ShortPass(_PowerGuage* gauge, int* done);
    int DoInputAction_ThroughPass(_PowerGuage* gauge, int* done);
    int DoInputAction_LongPass(_PowerGuage* gauge, int* done);
    int DoInputAction_LongThroughPass(_PowerGuage* gauge, int* done);
    int DoInputAction_Shoot(_PowerGuage* gauge, int* done);
    // 1 when a trick state was entered.
    int CheckSpecialDribbleInput();
    // ---- pass and shot choice (PlayerPassChoice.cpp) ----
    int CheckCoachPresetAction();
    // 1 when a target was found; dir is a sector (-1: his facing), an angle for types 2 and 6.
    int SelectPassPoint(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);
    int SelectPassPoint_ShortPass(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);
    int SelectPassPoint_LongPass(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);
    int SelectPassPoint_ThroughPass(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);
    int SelectPassPoint_LongThroughPass(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);
    int SelectPassPoint_CenterPass(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);
    int SelectPassPoint_CornerKick(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);
    int SelectPassPoint_Cross(M3DXVector3* dest, CPlayer** receiver);
    void GetThroughPassDestination(CPlayer* receiver, CPlayer* passer, int power, M3DXVector3* dest, int automatic);
    int SelectShootPoint(int dir, int power, M3DXVector3* dest);
    // The point on the attacked goal line that the line from him along `dir` reaches.
    M3DXVector3 CovertShootDirToDest(M3DXVector3* dir) const;
    // Starts the kick at once when his state allows it; 1 when the kick state was entered.
    int TestActionAvailable(int action, int power, CPlayer* receiver, M3DXVector3* dest, int extra);
    void SetOneTwoPass(CPlayer* wall);
    bool IsOneTwoPassWall() const;
    bool IsOneTwoPassPlayer() const;
    void ClearOneTwoPass();
    bool IsInForbiddenZone(int zone) const;
    bool IsNearForbiddenZone(int zone) const;
    bool IsMyPosInCrossingZone() const;
    // ---- kicks (PlayerKick.cpp) ----
    void ShortPass(_PlayerGetBallParam* param, int power, M3DXVector3* target, CPlayer* receiver, int through);
    void LongPass(_PlayerGetBallParam* param, M3DXVector3* target, CPlayer* receiver, int kind);
    void Shoot(_PlayerGetBallParam* param, int power, M3DXVector3* target);
    // ---- dribbling (PlayerDribble.cpp) ----
    // 16 flags (1 free) of the directions he may dribble into; 1 when any is free.
    int CheckAvailDribbleDir(int* table, int unused);
    // ---- keeper (PlayerKeeper.cpp) ----
    bool GetGKHandPosByBehavior(M3DXVector3* out, int behavior, int frame, int frameIsAnimationFrame) const;
    int GetGKSaveBehaviorFromAction(int action, int mirrored) const;
    // The ball lies in the keeper's third of the pitch.
    bool IsGKNeedFocus() const;
    bool IsGKBehindBall() const;
    // Whether he stands inside the ball's shooting angle; the angles from the ball to the posts,
    // the smaller first (either pointer may be null).
    bool IsBlockDoor(int* low, int* high) const;
    // 0 stay, 1 rush out, 2 rush ordered by the human.
    int IsGKNeedRushOut();
    bool checkRush();
    bool noRush();
    bool IsGKDef1On1();
    // The guard point, height 0.
    M3DXVector3 GetGKNeedPosition();
    bool GetGKSaveBallAction(int unused, _PlayerGetBallParam* out);
    bool CheckGKHandCanCollideBallInFuture(_PlayerGetBallParam* p, int sector);
    bool IsBallOwnerBelongToMyTeam() const;
    // The keeper's frame: x as seen with his own goal at +x.
    int GKFrameX(int x) const;

    // ---- records ----
    _PlayerDataBase* m_pDataBase = nullptr;
    uint8_t* m_pAbility = nullptr;
    _PlayerFatigueInfo* m_pFatigue = nullptr;
    // 0..100.
    int32_t m_iInjuryRisk = 0;
    int32_t m_iInjured = 0;

    // ---- the commands, one of each, by value ----
    CPlayerCmd_Wait m_CmdWait;
    CPlayerCmd_InputHandle m_CmdInputHandle;
    CPlayerCmd_GK_Wait m_CmdGKWait;
    CPlayerCmd_GK_RushOut m_CmdGKRushOut;
    CPlayerCmd_RunTo m_CmdRunTo;
    CPlayerCmd_GetBall m_CmdGetBall;
    CPlayerCmd_Fool m_CmdFool;
    CPlayerCmd_SlideTackle m_CmdSlideTackle;
    CPlayerCmd_Tackle m_CmdTackle;
    CPlayerCmd_Dribble m_CmdDribble;
    CPlayerCmd_TurnOn m_CmdTurnOn;
    CPlayerCmd_ShortPass m_CmdShortPass;
    CPlayerCmd_LongPass m_CmdLongPass;
    CPlayerCmd_Shoot m_CmdShoot;
    CPlayerCmd_LoseBallInertia m_CmdLoseBallInertia;
    CPlayerCmd_Press m_CmdPress;
    CPlayerCmd_ThrowIn m_CmdThrowIn;
    CPlayerCmd_Placement m_CmdPlacement;
    CPlayerCmd_Referee_RaiseCard m_CmdRefereeRaiseCard;
    CPlayerCmd_Emotion m_CmdEmotion;

    // ---- the states, one of each, by value ----
    CPlayerState_Wait m_StateWait;
    CPlayerState_TurnOn m_StateTurnOn;
    CPlayerState_RunOn m_StateRunOn;
    CPlayerState_RunTo m_StateRunTo;
    CPlayerState_Trap m_StateTrap;
    CPlayerState_Inertia m_StateInertia;
    CPlayerState_TurnOnWithBall m_StateTurnOnWithBall;
    CPlayerState_RunToWithBall m_StateRunToWithBall;
    CPlayerState_DribbleSide m_StateDribbleSide;
    CPlayerState_Fool m_StateFool;
    CPlayerState_ShortPass m_StateShortPass;
    CPlayerState_LongPass m_StateLongPass;
    CPlayerState_Shoot m_StateShoot;
    CPlayerState_SpecialDribble m_StateSpecialDribble;
    CPlayerState_SlideTackle m_StateSlideTackle;
    CPlayerState_Tackle m_StateTackle;
    CPlayerState_GK_GuardMove m_StateGKGuardMove;
    CPlayerState_GK_Save m_StateGKSave;
    CPlayerState_GK_KickOut m_StateGKKickOut;
    CPlayerState_GK_RunWithBall m_StateGKRunWithBall;
    CPlayerState_ThrowIn m_StateThrowIn;
    CPlayerState_Placement m_StatePlacement;
    CPlayerState_Referee_RaiseCard m_StateRefereeRaiseCard;
    CPlayerState_Emotion m_StateEmotion;
    CPlayerState_WarmUp m_StateWarmUp;

    // Each object enters itself by id when initialised; entry 0 (and states 3 and 12) stay null.
    CPlayerCommand* m_pCommandTable[PLAYER_COMMAND_COUNT] = {};
    CPlayerState* m_pStateTable[PLAYER_STATE_COUNT] = {};
    // The current command and state, null when none.
    CPlayerCommand* m_pCurrentCommand = nullptr;
    CPlayerState* m_pCurrentState = nullptr;
    // Null while the computer controls him.
    CInput* m_pInput = nullptr;
    _PlayerAnimation m_Animation{};
    CTeam* m_pTeam = nullptr;
    CTeam* m_pOpTeam = nullptr;
    // 0 keeper, 1..10 outfield in line-up order, -1 referee.
    int16_t m_iIndex = 0;
    PLAYER_CONTROL_MODE m_iControlMode = CONTROL_MODE_OFF;
    // The formation spot of his place (grid cells) and the team AI's override of the slot he
    // covers (-1: his own place).
    _TeamFormation_PlayerInfo m_BaseSpot{};
    int32_t m_iFormationSlotOverride = 0;
    // Bookkeeping words of the team AI and the ball-contact logic.
    int32_t m_iBookkeeping[6] = {};
    _PlayerStatus m_Status{};
    CAnimationStore* m_pAnimationManager = nullptr;
    _TeamShareStatus* m_pShareStatus = nullptr;
    // -1 idle; counts up after a keeper's save until a replay point is stored.
    int32_t m_iGKReplayCounter = 0;
    _PlayerCoachPresetAction m_CoachPresetAction{};
    // The coach's trick for him: kind and parameter.
    int16_t m_iCoachSpecialDribble = 0;
    int16_t m_iCoachSpecialDribbleParam = 0;
    // Keeper bookkeeping.
    int32_t m_iGKCrossIntercept = 0;
    // Ticks until the next rush roll; -1 right after a rush was decided.
    int32_t m_iGKRushCountdown = 0;
    int32_t m_iGKRushHold = 0;
    int32_t m_iGKOneOnOne = 0;
    int32_t m_iGKRushKeyTicks = 0;
    // A trick may follow the current one, and ticks before the next may start.
    int32_t m_iTrickAllowed = 0;
    int32_t m_iTrickCoolDown = 0;
    // -1 unlocked; otherwise the number of non-Wait commands still to drop.
    int32_t m_iCommandLock = 0;
    // Ticks a career hero has had a finger down away from the ball.
    int32_t m_iTouchIdleCounter = 0;

    // Team AI: the formation role (0 keeper, 1 defender, 2 midfielder, 3 forward) and sub-role
    // (0 keeper, 1..3 defenders, 4..8 midfielders, 9 forwards) of his place, his spot for the
    // ball's present zone, and the tuning offsets of the strategy screens (column, row; half of
    // each is added to the spot).
    int32_t m_iFormationRole = 0;
    int32_t m_iFormationSubRole = 0;
    _TeamFormation_PlayerInfo m_CurrentSpot{};
    // The angles from the ball to the goal posts IsBlockDoor last measured: asked many times a
    // tick, they change only when the ball moves.
    mutable CAngleMemo m_DoorAngle[2];
    int32_t m_iTuneOffset[2] = {};
};
