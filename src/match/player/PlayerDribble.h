#pragma once
// Dribbling: the Dribble and TurnOn commands the team AI drives ball carriers with, and the
// RUNTOWITHBALL state that runs with the ball.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

// The Dribble command's parameter.
struct _Cmd_Param_Dribble {
    int32_t runType; // 0 normal, 1 sprint
    M3DXVector3 destination;
};

// The RUNTOWITHBALL state's parameter (zero-filled by callers).
struct _State_Param_RunToWithBall {
    int32_t runType;
    // y is forced to 0.
    M3DXVector3 destination;
    // Non-zero forces run type 1.
    int32_t sprint;
    // An action to try instead of the human's input (0 none), its power, point and receiver.
    int32_t presetAction;
    int32_t presetPower;
    M3DXVector3 presetPoint;
    CPlayer* pPresetReceiver;
};

// Interim: completes at once; the dribbling developer builds the command here.
class CPlayerCmd_Dribble : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_DRIBBLE; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_Dribble() override {}

    // Interim: the parameter the team AI changes while the command runs (nothing happens while
    // another command is current).
    void ModifyRunType(int runType);
    void ModifyDestination(M3DXVector3* destination);
    const _Cmd_Param_Dribble& GetParam() const { return m_Param; }

private:
    _Cmd_Param_Dribble m_Param = {};
};

// Interim: completes at once; the dribbling developer builds the command here. Its parameter is
// a pointer to the direction.
class CPlayerCmd_TurnOn : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_TURNON; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_TurnOn() override {}
};

// Interim: completes at once; the dribbling developer builds the state here.
class CPlayerState_RunToWithBall : public CPlayerState {
public:
    void ResumeState() override;
    int GetState() override { return PLAYER_STATE_RUNTOWITHBALL; }
    const char* GetStateName() override { return "RUNTOWITHBALL"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_RunToWithBall() override {}
};
