#pragma once
// Pressing: the Press command that the press pool gives its main and assisting pressers.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"

#include <cstdint>

// The Press command's parameter; the command keeps its own copy and works on it.
struct _Cmd_Param_Press {
    // Index of the pressed opponent in his team.
    int32_t target;
    // 1 for the assisting presser of the press pool.
    uint8_t assist;
    int32_t reserved;
    int32_t waits;
    M3DXVector3 goDestination;
    int32_t followCounter;
    // 1 the opponents' half, 2 his own half, 3 deep in his own half.
    int32_t zone;
    int32_t delay;
    uint8_t fooled;
    int32_t side;
    uint8_t besideLine;
    uint8_t nearLine;
    uint8_t canCut;
    uint8_t opponentTurnedAway;
};

// Interim: completes at once; the pressing developer builds the command here.
class CPlayerCmd_Press : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_PRESS; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_Press() override {}

    // Interim: the command's copy of its parameter, which the press pool refreshes (assist flag
    // and partner) while the command runs.
    _Cmd_Param_Press* GetParam() { return &m_Param; }

private:
    _Cmd_Param_Press m_Param = {};
};
