#pragma once
// Human actions: the InputHandle command through which a controller drives its footballer. Every
// tick it maps the stick to running, turning, stopping and dribbling, and the press and slide
// keys to pressing, going for the ball and sliding tackles. The kicks of the power gauge and the
// tricks are CPlayer operations (CheckForInputAction, CheckSpecialDribbleInput) that the
// movement and ball states call too, so a human's pass or trick interrupts them.

#include "match/player/PlayerCommand.h"

#include <cstdint>

class CInput;

class CPlayerCmd_InputHandle : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_INPUTHANDLE; }
    void UpdateCommand() override;
    // The parameter is not used.
    void OnCommand(void* param) override;
    ~CPlayerCmd_InputHandle() override {}

    // The stick direction this tick (one of 16, or -1).
    int GetDirection();
    int GetCurrentDirection() const { return m_iCurrentDirection; }

private:
    void Update_NoBall_EveryFrame();
    void Update_WithBall_EveryFrame();
    void Update_NoBall();
    void Update_WithBall();
    bool IsTurnAngleNeedInertia() const;
    void TurnToBall();
    void DoRunOn(int direction);
    void RunToBall();
    void DoDribble(int sprint);
    void DoTurnOnWithBall();
    bool SprintHeld() const;

    CInput* m_pInput = nullptr;
    int32_t m_iCurrentDirection = -1;
    // Kept while he dribbles, -1 none.
    int32_t m_iLockedDirection = -1;
};
