#pragma once
// CPlayerCommand: the base of a player's commands, his intents (stand, run to a point, get the
// ball, pass ...). Every CPlayer holds one object of each command class by value and re-enters it
// with a parameter record instead of creating a new one; the team AI, the set-piece placements,
// the human input command and the player himself give commands through CPlayer::SetCommand. A
// command runs until it marks itself complete (or is cancelled); the player's default command
// then takes over.

#include <cstdint>

class CFootBall;
class CPlayer;
struct _PlayerAnimation;
struct _PlayerStatus;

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

class CPlayerCommand {
public:
    CPlayerCommand() {}
    CPlayerCommand(const CPlayerCommand&) = default;
    CPlayerCommand& operator=(const CPlayerCommand&) = default;

    // The virtual operations in their fixed order; subclasses override the ones they need.
    virtual void OnCancel();
    virtual int GetType() = 0;
    virtual void UpdateCommand() = 0;
    // Starts or restarts the command with its parameter record (copied by the subclass).
    virtual void OnCommand(void* param);
    virtual bool IsComplete() { return m_bComplete; }
    virtual void SetComplete(bool complete) { m_bComplete = complete; }
    // Binds the command to its player once per match and enters it in his command table.
    virtual void Initialize(CPlayer* player);
    virtual ~CPlayerCommand() {}

protected:
    // The match's random sequence, through the player.
    int Random(int n) const;
    int Random(int a, int b) const;

    CFootBall* m_pFootBall = nullptr;
    CPlayer* m_pPlayer = nullptr;
    bool m_bComplete = false;
    _PlayerAnimation* m_pAnimation = nullptr;
    _PlayerStatus* m_pStatus = nullptr;
};
