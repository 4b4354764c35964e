#pragma once
// CPlayer: one person on the pitch (each side's eleven and the referee), held by value by his
// CTeam (the referee by the team manager). Interim: only the members and operations the AI pool
// base and the team's position grid use; the players' developer builds the rest here.

#include "engine/m3d/M3DXVector.h"
#include "match/TeamFormation.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

class CAIPool;
class CAnimationManager;
class CInput;
class CTeam;
struct _PlayerDataBase;
struct _TeamShareStatus;

// Interim: the named fields of the status record the pools and the grid use, in record order.
struct _PlayerStatus {
    M3DXVector3 position;
    M3DXVector3 velocity;
    int32_t targetSpeed;
    int32_t speedFactor;
    int32_t speed;
    // Facing as one of 16 directions and as a 16-bit angle.
    uint16_t direction;
    int16_t facing;
    // Direction, angle and distance from the player to the ball, refreshed every tick by the
    // team manager before the players run.
    int16_t ballDirection;
    int32_t ballAngle;
    int32_t ballDistance;
    // Grid cell of the player in his team's attacking frame, refreshed every tick.
    int8_t gridColumn;
    int8_t gridRow;
    int32_t state;
    int32_t prevState;
    int32_t command;
    int32_t prevCommand;
    int32_t behavior;
    int32_t prevBehavior;
    CAIPool* pool;
    // Tricks performed in the current run with the ball.
    uint8_t trickCount;
};

// Interim: the animation clock only; the rest of the record comes with the behaviours.
struct _PlayerAnimation {
    // 512 per animation frame; wraps at 65536.
    uint16_t time;
};

class CPlayer {
public:
    CPlayer();
    virtual ~CPlayer();

    // Side index (0 or 1) of his team.
    int GetTeamID() const;
    bool IsGK() const { return m_iIndex == 0; }
    // Control mode 2 (computer) when on, 0 (not taking part) when off.
    void SetAvailable(int on);
    void SetPosition(M3DXVector3* position);

    // Interim: records the ids only; the command and state objects do not exist yet.
    void SetBehavior(int behavior);
    void SetCommand(int id, void* param);
    void SetState(int id, void* param);
    void CancelCurrentCommand();

    // Interim: the binding and per-tick calls of the match context; the players' developer
    // builds them here.
    void Initialize(_TeamShareStatus* share, CAnimationManager* animation);
    void AdvanceFrame();
    void UpdatePlayerAI();
    void UpdateFatigue();
    void UpdatePosition();
    // Binds a human input (null: the AI plays him); no input while he does not take part.
    void SetInputHandle(CInput* input);
    void ApplyPlayerStatistics() {}
    bool IsBallOwner() const;
    // Interim: the pitch zones the power gauge asks about. Zone 0 is the penalty area of the goal
    // he attacks, 1 his own.
    bool IsInForbiddenZone(int zone) const;
    bool IsMyPosInCrossingZone() const;
    int GetBehavior() const { return m_Status.behavior; }
    // Hand offset of a keeper or throw-in behaviour (150..185) at a frame; the frame is scaled
    // by 3/2 first unless it already counts animation frames. Zero and false for a behaviour
    // that holds no ball.
    bool GetGKHandPosByBehavior(M3DXVector3* out, int behavior, int frame, int frameIsAnimationFrame) const;
    // Interim: no target is found until pass choice exists.
    int SelectPassPoint(int dir, int type, int power, M3DXVector3* dest, CPlayer** receiver);

    _PlayerDataBase* m_pDataBase;
    // Working ability bytes (23) of his squad slot.
    uint8_t* m_pAbility;
    CPlayerState* m_pStateTable[PLAYER_STATE_COUNT];
    // The current command and state, null when none.
    CPlayerCommand* m_pCurrentCommand;
    CPlayerState* m_pCurrentState;
    CInput* m_pInput;
    _PlayerAnimation m_Animation;
    int32_t m_iInjured;
    CTeam* m_pTeam;
    CTeam* m_pOpTeam;
    // 0 keeper, 1..10 outfield in line-up order, -1 referee.
    int16_t m_iIndex;
    // 0 not taking part, 1 human, 2 computer, 3 human through a peer's input.
    int32_t m_iControlMode;
    // The formation spot of his place (grid cells) and the team AI's override of the slot
    // he covers (-1: his own place).
    _TeamFormation_PlayerInfo m_BaseSpot;
    int32_t m_iFormationSlotOverride;
    _PlayerStatus m_Status;
    CAnimationManager* m_pAnimationManager;
    _TeamShareStatus* m_pShareStatus;
    // A trick may follow the current one, and ticks before the next may start.
    int32_t m_iTrickAllowed;
    int32_t m_iTrickCoolDown;
    // -1 unlocked; otherwise the number of non-Wait commands still to drop.
    int32_t m_iCommandLock;
};
