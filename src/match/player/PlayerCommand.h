#pragma once
// Interim: the command ids, the completed flag of the command base and the referee's card
// record; the players' developer builds the command framework here.

#include <cstdint>

enum PLAYER_COMMAND {
    PLAYER_COMMAND_NONE = 0,
    PLAYER_COMMAND_WAIT = 1,
    PLAYER_COMMAND_INPUTHANDLE = 2,
    PLAYER_COMMAND_GK_WAIT = 3,
    PLAYER_COMMAND_GK_RUSHOUT = 4,
    PLAYER_COMMAND_RUNTO = 5,
    PLAYER_COMMAND_GETBALL = 6,
    PLAYER_COMMAND_FOOL = 7,
    PLAYER_COMMAND_SLIDETACKLE = 8,
    PLAYER_COMMAND_TACKLE = 9,
    PLAYER_COMMAND_DRIBBLE = 10,
    PLAYER_COMMAND_TURNON = 11,
    PLAYER_COMMAND_SHORTPASS = 12,
    PLAYER_COMMAND_LONGPASS = 13,
    PLAYER_COMMAND_SHOOT = 14,
    PLAYER_COMMAND_LOSEBALLINERTIA = 15,
    PLAYER_COMMAND_PRESS = 16,
    PLAYER_COMMAND_THROWIN = 17,
    PLAYER_COMMAND_PLACEMENT = 18,
    PLAYER_COMMAND_REFEREE_RAISECARD = 19,
    PLAYER_COMMAND_EMOTION = 20,
    PLAYER_COMMAND_COUNT = 21
};

class CPlayer;

// Interim: only the completed flag of the command base.
class CPlayerCommand {
public:
    virtual ~CPlayerCommand() {}
    virtual bool IsComplete() { return m_bComplete; }
    virtual void SetComplete(bool complete) { m_bComplete = complete; }

    bool m_bComplete;
};

// The parameter of the referee's card command: the booked player, 1 for a red card (0 for a
// yellow one), and the fouled player.
struct _PlayerCmdParam_RaiseCard {
    CPlayer* pPlayer;
    int32_t value;
    CPlayer* pVictim;
};
