#pragma once
// Interim: the state ids and the least of the state base that the pool base needs (the
// completed flag); the players' developer builds the framework here.

enum PLAYER_STATE {
    PLAYER_STATE_NONE = 0,
    PLAYER_STATE_WAIT = 1,
    PLAYER_STATE_TURNON = 2,
    PLAYER_STATE_RUNON = 4,
    PLAYER_STATE_RUNTO = 5,
    PLAYER_STATE_TRAP = 6,
    PLAYER_STATE_INERTIA = 7,
    PLAYER_STATE_TURNONWITHBALL = 8,
    PLAYER_STATE_RUNTOWITHBALL = 9,
    PLAYER_STATE_DRIBBLESIDE = 10,
    PLAYER_STATE_FOOL = 11,
    PLAYER_STATE_SHORTPASS = 13,
    PLAYER_STATE_LONGPASS = 14,
    PLAYER_STATE_SHOOT = 15,
    PLAYER_STATE_SPECIALDRIBBLE = 16,
    PLAYER_STATE_SLIDETACKLE = 17,
    PLAYER_STATE_TACKLE = 18,
    PLAYER_STATE_GK_GUARDMOVE = 19,
    PLAYER_STATE_GK_SAVE = 20,
    PLAYER_STATE_GK_KICKOUT = 21,
    PLAYER_STATE_GK_RUNWITHBALL = 22,
    PLAYER_STATE_THROWIN = 23,
    PLAYER_STATE_PLACEMENT = 24,
    PLAYER_STATE_REFEREE_RAISECARD = 25,
    PLAYER_STATE_EMOTION = 26,
    PLAYER_STATE_WARMUP = 27,
    PLAYER_STATE_COUNT = 28
};

// Interim: only the completed flag of the state base.
class CPlayerState {
public:
    virtual ~CPlayerState() {}
    virtual bool IsComplete() { return m_bComplete; }
    virtual void SetComplete(bool complete) { m_bComplete = complete; }

    bool m_bComplete;
};
