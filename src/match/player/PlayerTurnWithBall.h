#pragma once
// Turning with the ball: the TURNONWITHBALL state.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerState.h"
#include "match/view/AnimationManager.h"

#include <cstdint>

// The TURNONWITHBALL state's parameter, filled from the prediction's turn-with-ball result.
struct _State_Param_TurnOnWithBall {
    int32_t behavior;
    // The direction turned to (0..15).
    int32_t direction;
    int32_t turnSteps;
    M3DXVector3 movement;
    int32_t lowest;
    int32_t highest;
    _PlayerKeyFrameInfo keyFrame;
    int32_t earlyTouch;
    // 9 when the turn interrupts a dribble, else 0.
    int32_t resumeState;
};

// Interim: completes at once; the turning developer builds the state here.
class CPlayerState_TurnOnWithBall : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_TURNONWITHBALL; }
    const char* GetStateName() override { return "TURNONWITHBALL"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_TurnOnWithBall() override {}

    // The direction the turn aims at (the shove grid reads it when a carrier shields the ball).
    int GetTargetDirection() const { return m_iTargetDirection; }

protected:
    int32_t m_iTargetDirection = 0;
};
