#pragma once
// The taker of a dead ball: the Placement command and PLACEMENT state (free kicks, goal kicks,
// corners, penalty kicks) and the ThrowIn command and THROWIN state.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// Set-piece kinds of the Placement record.
enum { PLACEMENT_KIND_DIRECT = 0, PLACEMENT_KIND_CORNER = 1, PLACEMENT_KIND_PENALTY = 2 };

// The Placement command's and PLACEMENT state's parameter.
struct _Cmd_Param_Placement {
    M3DXVector3 spot;
    int32_t kind;
};
using _State_Param_Placement = _Cmd_Param_Placement;

// The ThrowIn command's and THROWIN state's parameter.
struct _Cmd_Param_ThrowIn {
    // Receiver's on-field index, -1 none.
    int32_t receiver;
    M3DXVector3 point;
};
using _State_Param_ThrowIn = _Cmd_Param_ThrowIn;

// Interim: completes at once; the set-piece developer builds the command here.
class CPlayerCmd_ThrowIn : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_THROWIN; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void Initialize(CPlayer* player) override;
    ~CPlayerCmd_ThrowIn() override {}
};

// Interim: completes at once; the set-piece developer builds the command here.
class CPlayerCmd_Placement : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_PLACEMENT; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void Initialize(CPlayer* player) override;
    ~CPlayerCmd_Placement() override {}
};

// Interim: completes at once; the set-piece developer builds the state here.
class CPlayerState_ThrowIn : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_THROWIN; }
    const char* GetStateName() override { return "THROWIN"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_ThrowIn() override {}
};

// Interim: completes at once; the set-piece developer builds the state here.
class CPlayerState_Placement : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_PLACEMENT; }
    const char* GetStateName() override { return "PLACEMENT"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Placement() override {}
};
