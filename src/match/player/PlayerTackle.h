#pragma once
// Tackles: the Tackle and SlideTackle commands and the TACKLE and SLIDETACKLE states.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// The TACKLE and SLIDETACKLE states' parameter.
struct _State_Param_Tackle {
    int32_t behavior;
    // Facing sector at the start (the slide: the sector to face at the end).
    int32_t sector;
    int32_t remainingTurn;
    // How far the body still moves until the contact frame.
    M3DXVector3 contactOffset;
    int32_t lowest;
    int32_t highest;
};
using _State_Param_SlideTackle = _State_Param_Tackle;

// Interim: completes at once; the tackle developer builds the command here.
class CPlayerCmd_SlideTackle : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_SLIDETACKLE; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_SlideTackle() override {}
};

// Interim: completes at once; the tackle developer builds the command here.
class CPlayerCmd_Tackle : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_TACKLE; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void SetComplete(bool complete) override;
    ~CPlayerCmd_Tackle() override {}
};

// Interim: completes at once; the tackle developer builds the state here.
class CPlayerState_SlideTackle : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_SLIDETACKLE; }
    const char* GetStateName() override { return "SLIDETACKLE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_SlideTackle() override {}
};

// Interim: completes at once; the tackle developer builds the state here.
class CPlayerState_Tackle : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_TACKLE; }
    const char* GetStateName() override { return "TACKLE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Tackle() override {}
};
