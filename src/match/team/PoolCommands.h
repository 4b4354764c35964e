#pragma once
// The orders the team's pools give their players, written once: run to a point, turn, stand.
// Each fills the command's parameter record and hands it to CPlayer::SetCommand, which copies it.

#include "match/player/Player.h"

namespace PoolCommands {

inline void RunTo(CPlayer* p, int mode, int speed, int autoTurn, int x, int z)
{
    _Cmd_Param_RunTo param = {mode, speed, autoTurn, M3DXVector3(x, 0, z)};
    p->SetCommand(PLAYER_COMMAND_RUNTO, &param);
}

inline void TurnOn(CPlayer* p, int direction)
{
    int dir = direction & 15;
    p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
}

// Stands; with ticks >= 0 the order lasts that many ticks, else it is complete at once.
inline void Wait(CPlayer* p, int ticks = -1)
{
    if (ticks < 0) {
        p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        return;
    }
    int count = ticks;
    p->SetCommand(PLAYER_COMMAND_WAIT, &count);
}

// Whether the player is there and takes part in the match (any control mode but 0).
inline bool Available(const CPlayer* p) { return p && p->m_iControlMode != CONTROL_MODE_OFF; }

// Kick requests of the action test (CPlayer::TestActionAvailable).
constexpr int kActionLongPass = 1;
constexpr int kActionShortPass = 2;
constexpr int kActionShot = 4;

// The facing a player wants: towards the ball, as the team manager refreshes it every tick.
inline int WantedFacing(const CPlayer* p) { return p->m_Status.BallDirection() & 15; }

inline bool FacesWanted(const CPlayer* p) { return (p->m_Status.direction & 15) == WantedFacing(p); }

// His current command is of that kind and still running.
inline bool Runs(CPlayer* p, int command)
{
    return p->m_Status.command == command && p->m_pCurrentCommand && !p->m_pCurrentCommand->IsComplete();
}

} // namespace PoolCommands
