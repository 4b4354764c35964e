#pragma once
// Human actions: the InputHandle command through which a controller's keys and power gauge drive
// the player.

#include "match/player/PlayerCommand.h"

#include <cstdint>

class CInput;

// Interim: stands the player in WAIT and never completes; the human-actions developer builds the
// command here.
class CPlayerCmd_InputHandle : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_INPUTHANDLE; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_InputHandle() override {}

private:
    int32_t m_iPhase = 0;
};
