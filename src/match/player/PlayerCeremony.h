#pragma once
// The ceremony around play: emotions (celebrating, frustration, lying injured, posing) with the
// Emotion command and the EMOTION state; the referee's card with the Referee_RaiseCard command and
// the REFEREE_RAISECARD state; warming up before the walk-on (WARM UP state). The emotion, card
// and walk-on placements of the team AI and the match flow give these.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// Emotion kinds with a meaning of their own.
enum {
    EMOTION_RUNTO = 0,        // walk to the destination, then play on the spot
    EMOTION_WIN = 1,
    EMOTION_RUNON = 2,        // run on along his direction, slowing to a stop
    EMOTION_FALL = 6,         // lie, then get up
    EMOTION_CELEBRATION2 = 7,
    EMOTION_CELEBRATION1 = 8,
    EMOTION_LOSE_HOLD = 9,    // a booked player's lose pose, held for good
    EMOTION_WALK = 11,
    EMOTION_INJURED = 12,
    EMOTION_ANGRY = 13,
    EMOTION_POSE1 = 15,
    EMOTION_POSE2 = 16,
    EMOTION_STAND_FK = 17
};

// The Emotion command's parameter: kind, duration (below 1: none; counted in ticks) and a
// destination (x = -1 with z = -1: none; y is not used).
struct _Cmd_Param_Emotion {
    int32_t kind = 0;
    int32_t duration = 0;
    M3DXVector3 destination;
};

// The EMOTION state's parameter; the duration counts steps of 50 tick-offset units.
struct _State_Param_Emotion {
    int32_t kind = 0;
    // 2: move on along his direction, slowing to a stop; 0: go to the destination.
    int32_t mode = 0;
    int32_t runSpeed = 0;
    int32_t duration = 0;
};

// The referee's card record: the booked player (null: none), the value that selects the card
// sounds (non-zero for a red card) and the fouled player. The state takes the same record.
struct _PlayerCmdParam_RaiseCard {
    CPlayer* pPlayer = nullptr;
    int32_t value = 0;
    CPlayer* pVictim = nullptr;
};

class CPlayerCmd_Emotion : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_EMOTION; }
    void UpdateCommand() override;
    // param: _Cmd_Param_Emotion*.
    void OnCommand(void* param) override;
    ~CPlayerCmd_Emotion() override {}

private:
    _Cmd_Param_Emotion m_Param = {};
    int32_t m_iPhase = 0;
    int32_t m_iCounter = 0;
    int32_t m_bEndWithState = 0;
    int32_t m_iMode = 0;
    int32_t m_iRunSpeed = 0;
};

class CPlayerCmd_Referee_RaiseCard : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_REFEREE_RAISECARD; }
    void UpdateCommand() override;
    // param: _PlayerCmdParam_RaiseCard* (null: no booked player).
    void OnCommand(void* param) override;
    ~CPlayerCmd_Referee_RaiseCard() override {}

private:
    _PlayerCmdParam_RaiseCard m_Param = {};
    int32_t m_iPhase = 0;
};

class CPlayerState_Emotion : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_EMOTION; }
    const char* GetStateName() override { return "EMOTION"; }
    // param: _State_Param_Emotion*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Emotion() override {}

private:
    void UpdateMoveOn();
    void UpdateToDestination();
    void Stop();
    // Whether he still lies between his start point and the destination.
    bool IsBetweenStartAndDestination() const;

    _State_Param_Emotion m_Param = {};
    M3DXVector3 m_StartPosition;
    int32_t m_iLoopLength = 0;
    // Velocity change per step (along the velocity in mode 2, toward the destination for kind 11).
    int32_t m_iStepChange = 0;
    int32_t m_iTicks = 0;
    int32_t m_iSteps = 0;
    int32_t m_bGettingUp = 0;
    int32_t m_iGetUpLength = 0;
    int32_t m_iDecSpeedLength = 0;
};

class CPlayerState_Referee_RaiseCard : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_REFEREE_RAISECARD; }
    const char* GetStateName() override { return "REFEREE_RAISECARD"; }
    // param: _PlayerCmdParam_RaiseCard* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Referee_RaiseCard() override {}

private:
    void PlayCardSounds();

    _PlayerCmdParam_RaiseCard m_Param = {};
    int32_t m_iTicks = 0;
    int32_t m_iSteps = 0;
    int32_t m_iCardTime = 0;
};

class CPlayerState_WarmUp : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_WARMUP; }
    const char* GetStateName() override { return "WARM UP"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_WarmUp() override {}

private:
    void DrawExercise();
    int32_t m_iCounter = 0;
};
