#pragma once
// Pressing: the Press command that the press pool gives its main and assisting pressers.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"

#include <cstdint>

// The Press command's parameter; the command keeps its own copy and works on it.
struct _Cmd_Param_Press {
    // Index of the pressed opponent in his team.
    int32_t target = 0;
    // 1 for the assisting presser of the press pool.
    uint8_t assist = 0;
    int32_t reserved = 0;
    int32_t waits = 0;
    M3DXVector3 goDestination;
    int32_t followCounter = 0;
    // 1 the opponents' half, 2 his own half, 3 deep in his own half.
    int32_t zone = 0;
    int32_t delay = 0;
    uint8_t fooled = 0;
    int32_t side = 0;
    uint8_t besideLine = 0;
    uint8_t nearLine = 0;
    uint8_t canCut = 0;
    uint8_t opponentTurnedAway = 0;
};

// Closes down the opposing ball owner: runs to a point between him and the goal he attacks,
// matches his speed when near, falls for his turns and tricks for a while, and tackles when the
// chance comes. The press pool gives it to its presser and his assistant; a human holding the
// press keys gets it through the human input command.
class CPlayerCmd_Press : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_PRESS; }
    void UpdateCommand() override;
    // param: _Cmd_Param_Press* (null: the parameter of the last press).
    void OnCommand(void* param) override;
    ~CPlayerCmd_Press() override {}

    void UpdateGoDest(bool unused, bool start);
    int DecideSpeed();
    void StartRunTo();
    void KeepFollow(int speed, int autoTurn = 1);

    // The command's copy of its parameter, which the press pool refreshes while it runs.
    _Cmd_Param_Press* GetParam() { return &m_Param; }
    int GetStep() const { return m_iStep; }

private:
    // The pressed opponent (the ball owner when the press began).
    CPlayer* Target() const;
    // The goal the pressed opponent attacks.
    M3DXVector3 TargetGoal(const CPlayer* target) const;
    int Zone() const;
    void Finish();
    // Redirects a run under way; with a speed of 0 the destination alone.
    void Redirect(int speed, bool autoTurn, bool keep);
    void RunState(int mode, int speed, int autoTurn);

    _Cmd_Param_Press m_Param = {};
    // 0 start a run, 1 run toward the opponent, 2 follow, 3 close down, 5 finished.
    int32_t m_iStep = 0;
};
