#pragma once
// CPlayerState_RunTo (RUNTO): a run to a point. It picks the speed level and the running
// behaviour, steers toward the destination (turning at most 1800 angle units a tick, or handing
// a big turn to the TURNON state and resuming afterwards), watches for chances on the ball and
// stops on the destination. The RunTo command, the ball-winning, pass and keeper logic start it.

#include "engine/m3d/M3DXVector.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// The RUNTO state's parameter: the RunTo command's record and whether the runner is not his
// side's one-two partner (while it is 0 a human runner keeps his run when he steers away).
struct _State_Param_RunTo {
    int32_t mode = 0;
    int32_t speed = 0;
    int32_t autoTurn = 0;
    M3DXVector3 destination;
    int32_t notPartner = 0;
};

class CPlayerState_RunTo : public CPlayerState {
public:
    void ResumeState() override;
    int GetState() override { return PLAYER_STATE_RUNTO; }
    const char* GetStateName() override { return "RUNTO"; }
    // param: _State_Param_RunTo*.
    void Start(void* param) override;
    void Update() override;
    void SetComplete(bool complete) override;
    ~CPlayerState_RunTo() override {}

    void ModifyDestination(M3DXVector3* destination);
    void ModifyDestination(M3DXVector3* destination, int speed, bool autoTurn, bool keep);
    void EnableAutoTurn(int on) { m_Param.autoTurn = on; }
    const M3DXVector3& GetDestination() const { return m_Param.destination; }
    const _State_Param_RunTo& GetParam() const { return m_Param; }

private:
    // The vector to the destination on the pitch plane.
    M3DXVector3 ToDestination() const;
    // Keeps an open-play run inside the pitch's surroundings.
    void KeepDestinationInRange();
    void DoAction();
    bool CheckNeedTurnTo() const;
    bool CheckNeedSlowDown();
    void DoTurnTo();
    void DeterminSpeedAndBehavior();
    void DoRunTo();
    void UpdateDirection();
    // Behaviour for a speed by the level rule (lowest level: `slow`).
    int LevelBehavior(int speed, int slow) const;
    bool IsEasyComputerSide() const;
    // Chances on the ball and tackles; true when another state has taken over.
    bool CheckBallChances();
    void CheckSpeedToFollowBall();
    void CheckSpeedToFollowBall2();
    void CheckSpeedToRunToDestAtLimitFrame();
    bool CheckArrival();
    // Angle of v, kept with the vector it was taken of: a run asks the angle of the same
    // direction several times a tick and again next tick while the direction holds.
    int AngleOf(const M3DXVector3& v);

    _State_Param_RunTo m_Param = {};
    M3DXVector3 m_StartPosition;
    // Unit vector of the run, 4096 = 1.0.
    M3DXVector3 m_RunDirection;
    int32_t m_bTurning = 0;
    int32_t m_iWantedDirection = -1;
    CAngleMemo m_Angle;
    // The velocity along the run's heading at its pace, kept while neither changes.
    CScaleMemo m_Velocity;
};
