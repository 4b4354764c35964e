#pragma once
// Turning with the ball: the TURNONWITHBALL state that turns a player who has the ball, or who
// meets it, by a turning or controlling animation whose foot touches the ball at the key frame,
// and sends the ball on in the new direction. The dribble, the human's stick, the side-step and
// the tricks start it with the contact prediction's turn result; it hands back to the running
// dribble or goes on into the side-step after a quarter turn.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerState.h"
#include "match/AnimationStore.h"

#include <cstdint>

// The TURNONWITHBALL state's parameter, filled from the prediction's turn-with-ball result.
struct _State_Param_TurnOnWithBall {
    int32_t behavior = 0;
    // The direction turned to (0..15).
    int32_t direction = 0;
    int32_t turnSteps = 0;
    M3DXVector3 movement;
    int32_t lowest = 0;
    int32_t highest = 0;
    _PlayerKeyFrameInfo keyFrame{};
    int32_t earlyTouch = 0;
    // 9 when the turn interrupts a dribble, else 0.
    int32_t resumeState = 0;
};

class CPlayerState_TurnOnWithBall : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_TURNONWITHBALL; }
    const char* GetStateName() override { return "TURNONWITHBALL"; }
    // param: _State_Param_TurnOnWithBall*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_TurnOnWithBall() override {}

    // The direction the turn aims at (the shove grid reads it when a carrier shields the ball).
    int GetTargetDirection() const { return m_Param.direction; }
    const _State_Param_TurnOnWithBall& GetParam() const { return m_Param; }
    bool HasTouched() const { return m_bTouched; }

private:
    // Sends the ball `length` from him in the turn's direction (a deflection).
    void SendBallReflect(int length);
    // The turn's own dribble touch at a speed.
    void SendBallDribbleAt(int speed);
    // A length or speed scaled by how fast he is going (humans only for a deflection).
    int ScaleBySpeed(int value, bool anyBehavior) const;
    void TouchBall();
    void FollowBall();
    void MoveAfterKey();
    // The follow-up turn that takes a quarter turn on into the run.
    void StartFollowUp(int behavior);
    void End();
    bool SprintHeld() const;
    // A movement per tick shortened to his sprint speed when longer.
    M3DXVector3 CutToSprint(const M3DXVector3& v) const;

    _State_Param_TurnOnWithBall m_Param = {};
    int32_t m_iBehavior = 0;
    int32_t m_iKeyFrame = 0;
    M3DXVector3 m_StartPosition;
    int32_t m_iStartTargetSpeed = 0;
    bool m_bSprint = false;
    int32_t m_iHoldCounter = 0;
    int32_t m_iTime = 0;
    int32_t m_iFrame = 0;
    M3DXVector3 m_PerFrame;
    int32_t m_iTurnRate = 0;
    int32_t m_iFrameCount = 0;
    int32_t m_iContactSector = 0;
    bool m_bComputer = false;
    bool m_bTouched = false;
};
