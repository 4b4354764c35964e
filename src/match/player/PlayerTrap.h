#pragma once
// Ball control on reception: the TRAP state that plays the first touch of a received ball.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// The TRAP state's parameter.
struct _State_Param_Trap {
    int32_t behavior;
    // The sector he faces and pushes the ball toward after the touch.
    int32_t finalSector;
    int32_t remainingTurn;
    // The body's remaining movement to the contact point.
    M3DXVector3 contactOffset;
    int32_t lowest;
    int32_t highest;
    // The touch may come before the key frame.
    int32_t adjustedContact;
    // Set: the previous state is resumed at the end.
    int32_t resumePrevious;
};

// Interim: completes at once; the ball-control developer builds the state here.
class CPlayerState_Trap : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_TRAP; }
    const char* GetStateName() override { return "TRAP"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Trap() override {}
};
