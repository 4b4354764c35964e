#pragma once
// Side-step and trick dribbles: the DRIBBLESIDE and SPECIALDRIBBLE states. The DRIBBLESIDE
// parameter is one int, the side (0 or 1).

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// The SPECIALDRIBBLE state's parameter.
struct _State_Param_SpecialDribble {
    int32_t behavior; // 140..145
    int32_t side;
    // The drag back's movement.
    M3DXVector3 movement;
};

// Interim: completes at once; the tricks developer builds the state here.
class CPlayerState_DribbleSide : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_DRIBBLESIDE; }
    const char* GetStateName() override { return "DRIBBLESIDE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_DribbleSide() override {}
};

// Interim: completes at once; the tricks developer builds the state here.
class CPlayerState_SpecialDribble : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_SPECIALDRIBBLE; }
    const char* GetStateName() override { return "SPECIALDRIBBLE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_SpecialDribble() override {}
};
