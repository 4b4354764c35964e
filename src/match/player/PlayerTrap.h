#pragma once
// Ball control on reception: the TRAP state that plays the first touch of a received ball. The
// movement states pick a control behaviour with the contact prediction and start it; the state
// turns and moves the body so the foot meets the ball at the key frame, takes possession, pushes
// the ball on by a distance that depends on the behaviour and the player's control, and lets a
// human break out of a stop into a turn or a run.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerState.h"
#include "match/AnimationStore.h"

#include <cstdint>

// The TRAP state's parameter.
struct _State_Param_Trap {
    int32_t behavior = 0;
    // The sector he faces and pushes the ball toward after the touch.
    int32_t finalSector = 0;
    int32_t remainingTurn = 0;
    // The body's remaining movement to the contact point.
    M3DXVector3 contactOffset;
    int32_t lowest = 0;
    int32_t highest = 0;
    // The touch may come before the key frame.
    int32_t adjustedContact = 0;
    // Set: the previous state is resumed at the end.
    int32_t resumePrevious = 0;
};

class CPlayerState_Trap : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_TRAP; }
    const char* GetStateName() override { return "TRAP"; }
    // param: _State_Param_Trap*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Trap() override {}

    // A human's way out of a stop: a kick, a run on or a turn with the ball, or a trick.
    void UpdateBreakAction();
    // The first touch: the ball pushed `length` (more with poorer control) along the sector
    // (-1 the facing).
    void SendBallReflect(int length, int power, int sector);

    const _State_Param_Trap& GetParam() const { return m_Param; }
    bool HasTouched() const { return m_bTouched; }

private:
    _State_Param_Trap m_Param = {};
    _PlayerKeyFrameInfo m_KeyFrame = {};
    // Angle turned per step before the touch, and the body's movement per step.
    int32_t m_iTurnSpeed = 0;
    M3DXVector3 m_Step;
    // The sector the touch is tested in.
    int32_t m_iKeepSector = 0;
    int32_t m_iFrame = 0;
    int32_t m_iTicks = 0;
    int32_t m_iEndFrame = 0;
    // The frame from which the body stops making its way to the contact point.
    int32_t m_iMoveFrames = 0;
    bool m_bTouched = false;
};
