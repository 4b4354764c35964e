#pragma once
// Kicks: the ShortPass, LongPass and Shoot commands and the SHORTPASS, LONGPASS and SHOOT states.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// The common head of the kick states' parameters, filled from the prediction's record.
struct _State_Param_Kick {
    int32_t behavior;
    // Sector from the player to the target.
    int32_t kickDirection;
    int32_t turnSteps;
    // The player's movement to the kicking point.
    M3DXVector3 movement;
    int32_t lowest;
    int32_t highest;
    // State to resume after the kick (0 none).
    int32_t resumeState;
    M3DXVector3 target;
};

struct _State_Param_ShortPass : _State_Param_Kick {
    // 1: a through pass or a one-two return.
    int32_t through;
    CPlayer* pReceiver;
    int32_t power;
};

struct _State_Param_LongPass : _State_Param_Kick {
    CPlayer* pReceiver;
    // 0 long pass, 1 long through pass, 2 human cross, 8 computer cross; the target's y carries
    // the power.
    int32_t kind;
};

struct _State_Param_Shoot : _State_Param_Kick {
    int32_t power; // 0..100
    int32_t curl;
};

// The pass commands' parameter; a long-pass target with y equal to 1 marks a cross.
struct _Cmd_Param_ShortPass {
    CPlayer* pReceiver;
    M3DXVector3 target;
};
using _Cmd_Param_LongPass = _Cmd_Param_ShortPass;

struct _Cmd_Param_Shoot {
    CPlayer* pReceiver;
    M3DXVector3 target;
    int32_t power;
};

// Interim: completes at once; the kicks developer builds the command here.
class CPlayerCmd_ShortPass : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_SHORTPASS; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_ShortPass() override {}
};

// Interim: completes at once; the kicks developer builds the command here.
class CPlayerCmd_LongPass : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_LONGPASS; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_LongPass() override {}
};

// Interim: completes at once; the kicks developer builds the command here.
class CPlayerCmd_Shoot : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_SHOOT; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_Shoot() override {}
};

// Interim: completes at once; the kicks developer builds the state here.
class CPlayerState_ShortPass : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_SHORTPASS; }
    const char* GetStateName() override { return "SHORTPASS"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_ShortPass() override {}
};

// Interim: completes at once; the kicks developer builds the state here.
class CPlayerState_LongPass : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_LONGPASS; }
    const char* GetStateName() override { return "LONGPASS"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_LongPass() override {}
};

// Interim: completes at once; the kicks developer builds the state here.
class CPlayerState_Shoot : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_SHOOT; }
    const char* GetStateName() override { return "SHOOT"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Shoot() override {}
};
