#pragma once
// Dribbling: the Dribble and TurnOn commands the team AI drives ball carriers with, and the
// RUNTOWITHBALL state that runs with the ball by repeated touches (a human reaches it through the
// input command). The state hands over to turning with the ball, the side-step and the tricks,
// and takes back the run when they end.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

class CInput;

// The Dribble command's parameter.
struct _Cmd_Param_Dribble {
    int32_t runType = 0; // 0 normal, 1 sprint
    M3DXVector3 destination;
};

// The RUNTOWITHBALL state's parameter.
struct _State_Param_RunToWithBall {
    int32_t runType = 0;
    // y is forced to 0.
    M3DXVector3 destination;
    // Non-zero forces run type 1.
    int32_t sprint = 0;
    // An action to try instead of the human's input (0 none), its power, point and receiver.
    int32_t presetAction = 0;
    int32_t presetPower = 0;
    M3DXVector3 presetPoint;
    CPlayer* pPresetReceiver = nullptr;
};

class CPlayerCmd_Dribble : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_DRIBBLE; }
    void UpdateCommand() override;
    // param: _Cmd_Param_Dribble*.
    void OnCommand(void* param) override;
    ~CPlayerCmd_Dribble() override {}

    // While the command runs: a new run type, or a new destination (the run follows at once).
    void ModifyRunType(int runType);
    void ModifyDestination(M3DXVector3* destination);
    const _Cmd_Param_Dribble& GetParam() const { return m_Param; }

private:
    void Step();

    // 0 starting, 1 running, 2 done.
    int32_t m_iPhase = 0;
    _Cmd_Param_Dribble m_Param = {};
    // Unit vector from the start to the destination.
    M3DXVector3 m_Direction;
};

class CPlayerCmd_TurnOn : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_TURNON; }
    void UpdateCommand() override;
    // param: a pointer to the direction (int, 0..15).
    void OnCommand(void* param) override;
    ~CPlayerCmd_TurnOn() override {}

private:
    int32_t m_iPhase = 0;
    int32_t m_iDirection = 0;
};

class CPlayerState_RunToWithBall : public CPlayerState {
public:
    void ResumeState() override;
    int GetState() override { return PLAYER_STATE_RUNTOWITHBALL; }
    const char* GetStateName() override { return "RUNTOWITHBALL"; }
    // param: _State_Param_RunToWithBall*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_RunToWithBall() override {}

    // A new destination, with the run starting from where he stands.
    void ModifyDestination(M3DXVector3* destination);
    // A dribble touch along the sector (-1 run type: the state's own).
    void SendBallDribble(int dir, int runType);
    // The human's wanted direction and action code (the computer: from the start to the
    // destination, and the preset).
    int GetInputDirection();
    int GetInputAction();

    const _State_Param_RunToWithBall& GetParam() const { return m_Param; }

private:
    bool CheckNeedTurnWithBall();
    bool CheckNeedTurnToBall();
    bool CheckInAirAction();
    void DoRunToBall();
    // Points the run at the ball's destination at the run type's speed.
    void AimAtBall(int speed);
    int RunSpeedFormula() const;
    int SprintSpeedFormula() const;
    // The speed a dribble touch gives the ball.
    int DribbleTouchSpeed(int runType) const;

    _State_Param_RunToWithBall m_Param = {};
    // The skill key was pressed during this run.
    bool m_bSkill = false;
    M3DXVector3 m_StartPosition;
    CInput* m_pInput = nullptr;
};
