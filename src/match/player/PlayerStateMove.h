#pragma once
// The movement states other than RUNTO: WAIT (stand, watch for the ball, shield it), RUNON (run
// along a direction, for the human input command and the team AI), INERTIA (the ball owner's
// push-and-chase after a dribbling turn) and TURNON (turn to a direction before running on).
// Each hands over to the ball-contact states when a contact test fires.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// The RUNON state's parameter (twelve 32-bit values).
struct _State_Param_RunOn {
    // 16 sectors; -1: run along the vector.
    int32_t direction = 0;
    M3DXVector3 vector;
    int32_t sprint = 0;
    // With the limit flag the run stops short of the line from pointA to pointB.
    int32_t limit = 0;
    M3DXVector3 pointA;
    M3DXVector3 pointB;
};

// The TURNON state's parameter.
struct _State_Param_TurnOn {
    // 16 sectors; -1: toward the ball.
    int32_t direction = 0;
    // The state resumed after the turn: 5 RUNTO, 9 RUNTOWITHBALL, 0 none.
    int32_t resumeState = 0;
    int32_t running = 0;
};

class CPlayerState_Wait : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_WAIT; }
    const char* GetStateName() override { return "WAIT"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Wait() override {}

private:
    void CheckNeedCover();
    int32_t m_iCoverHoldTime = 0;
    int32_t m_iCoverCounter = 0;
    int32_t m_iWantedDirection = -1;
};

class CPlayerState_RunOn : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_RUNON; }
    const char* GetStateName() override { return "RUNON"; }
    // param: _State_Param_RunOn* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    void SetComplete(bool complete) override;
    ~CPlayerState_RunOn() override {}

    // -1 when p lies before A on the line A-B (its foot point), 1 beyond B, else 0.
    static int CheckSideInfo(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b);

private:
    // True when the limit line has been crossed (he is put back 200 before A and stopped).
    bool LimitMovement();
    void UpdateDirection();
    void CheckRangeRule(bool withPenalty);
    bool IsLooseCarrier(const CPlayer* owner) const;

    _State_Param_RunOn m_Param = {};
    int32_t m_bTurning = 0;
    // Facing follows the run (not while stepping sideways or backwards).
    int32_t m_bFaceRun = 0;
    // Heading of the run and the heading it turns to, as 16-bit angles.
    int32_t m_iRunAngle = 0;
    int32_t m_iTargetAngle = 0;
    int32_t m_iLoopLength = 0;
    int32_t m_iWantedDirection = -1;
};

class CPlayerState_Inertia : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_INERTIA; }
    const char* GetStateName() override { return "INERTIA"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Inertia() override {}

private:
    M3DXVector3 m_StartPosition;
    int32_t m_bPushMark = 0;
    // A human's kick is being charged: he closes in on the ball without passing it.
    int32_t m_bInputPending = 0;
    int32_t m_iTicks = 0;
    int32_t m_iSteps = 0;
    int32_t m_iDecSpeedLength = 0;
};

class CPlayerState_TurnOn : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_TURNON; }
    const char* GetStateName() override { return "TURNON"; }
    // param: _State_Param_TurnOn*.
    void Start(void* param) override;
    void Update() override;
    void SetComplete(bool complete) override;
    ~CPlayerState_TurnOn() override {}

    int GetTargetDirection() const { return m_Param.direction; }

private:
    // Completes at once facing the target; a standing player returns to waiting.
    void SnapAndResume(bool stop);
    void Finish();

    _State_Param_TurnOn m_Param = {};
    int32_t m_bBigTurn = 0;
    int32_t m_bStepping = 0;
    int32_t m_iTurnFrames = 0;
    int32_t m_iStartFacing = 0;
    // Angle turned per frame (50 ticks).
    int32_t m_iAngleStep = 0;
    int32_t m_iTicks = 0;
    int32_t m_iSteps = 0;
};
