#pragma once
// The movement commands: stand (Wait), run to a point (RunTo) and react to losing the ball in a
// tackle (LoseBallInertia). The team AI gives Wait and RunTo to nearly every player every few
// ticks; the RunTo command carries its run out with the RUNTO state.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"

#include <cstdint>

// Run modes of the RunTo command and the RUNTO state.
enum {
    RUNTO_MODE_LEVEL = 0,      // speed is a level: 1 sprint, 2 step forward, 3 walk, other run
    RUNTO_MODE_SPEED = 1,      // speed is a speed
    RUNTO_MODE_FOLLOW = 2,     // follow the ball's flight
    RUNTO_MODE_KEEPLEVEL = 3,  // keep level with the ball
    RUNTO_MODE_ARRIVE = 4      // arrive when the ball does; speed is the ball frame to arrive at
};

// The RunTo command's parameter.
struct _Cmd_Param_RunTo {
    int32_t mode = 0;
    int32_t speed = 0;
    // Non-zero: he turns while running (facing follows the run); zero: he may run sideways or
    // backwards.
    int32_t autoTurn = 0;
    // y is forced to 0.
    M3DXVector3 destination;
};

// The LoseBallInertia command's parameter: how he was tackled, by whom, and the two values the
// FOOL state takes over (whether the tackler won the ball, the sector toward the tackler).
struct _Cmd_Param_LoseBallInertia {
    int32_t tackleKind = 0; // 0 standing, 1 slide
    CPlayer* pTackler = nullptr;
    int32_t ballWon = 0;
    int32_t hitDirection = 0;
};

class CPlayerCmd_Wait : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_WAIT; }
    void UpdateCommand() override;
    // param: a pointer to a tick count, or null (complete at once).
    void OnCommand(void* param) override;
    ~CPlayerCmd_Wait() override {}

private:
    int32_t m_iPhase = 0;
    int32_t m_iTicks = -1;
};

class CPlayerCmd_RunTo : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_RUNTO; }
    void UpdateCommand() override;
    // param: _Cmd_Param_RunTo* (null: nothing).
    void OnCommand(void* param) override;
    ~CPlayerCmd_RunTo() override {}

    // Moves the destination of the run in progress.
    void ModifyDestination(M3DXVector3* destination);
    const _Cmd_Param_RunTo& GetParam() const { return m_Param; }

private:
    // Whether the record asks for a sprint the easy rule would not give a computer side.
    bool IsSprintRequest() const;
    int32_t m_iPhase = 0;
    _Cmd_Param_RunTo m_Param = {};
};

class CPlayerCmd_LoseBallInertia : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_LOSEBALLINERTIA; }
    void UpdateCommand() override;
    // param: _Cmd_Param_LoseBallInertia*.
    void OnCommand(void* param) override;
    ~CPlayerCmd_LoseBallInertia() override {}

private:
    void StartFool(int reaction, CPlayer* offender);
    int32_t m_iCounter = 0;
    _Cmd_Param_LoseBallInertia m_Param = {};
};
