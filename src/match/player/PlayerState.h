#pragma once
// CPlayerState: the base of a player's states, the action he is performing (stand, run, turn,
// trap, kick, tackle, save ...), one animation-driven behaviour at a time. Every CPlayer holds one
// object of each state class by value and restarts it with a parameter record; commands start
// states through CPlayer::SetState and hand back to a run in progress with CPlayer::ResumeState.

#include <cstdint>

class CAnimationStore;
class CFootBall;
class CPlayer;
struct _PlayerAnimation;
struct _PlayerStatus;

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

class CPlayerState {
public:
    CPlayerState() {}
    CPlayerState(const CPlayerState&) = default;
    CPlayerState& operator=(const CPlayerState&) = default;

    // The virtual operations in their fixed order; subclasses override the ones they need.
    virtual void PauseState() { m_bPaused = true; }
    virtual void ResumeState() { m_bPaused = false; }
    // Binds the state to its player once per match and enters it in his state table.
    virtual void Initialize(CPlayer* player);
    virtual int GetState() = 0;
    virtual const char* GetStateName() = 0;
    // Starts or restarts the state with its parameter record (copied by the subclass).
    virtual void Start(void* param);
    virtual void Update() = 0;
    virtual bool IsComplete() { return m_bComplete; }
    virtual void SetComplete(bool complete) { m_bComplete = complete; }
    virtual ~CPlayerState() {}

    bool IsPaused() const { return m_bPaused; }

protected:
    // The match's random sequence, through the player.
    int Random(int n) const;
    int Random(int a, int b) const;

    CFootBall* m_pFootBall = nullptr;
    CPlayer* m_pPlayer = nullptr;
    CAnimationStore* m_pAnimationManager = nullptr;
    bool m_bPaused = false;
    bool m_bComplete = false;
    _PlayerAnimation* m_pAnimation = nullptr;
    _PlayerStatus* m_pStatus = nullptr;
};
