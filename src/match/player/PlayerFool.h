#pragma once
// Fouls and reactions: the foul kinds, a knocked or posing player's reactions, and the Fool
// command and FOOL state that play them.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

enum FOUL_TYPE {
    FOUL_TYPE_NONE = 0,
    FOUL_TYPE_FOUL = 1,        // free kick or penalty
    FOUL_TYPE_CAUTION = 2,     // yellow card
    FOUL_TYPE_SENDINGOFF = 3   // red card
};

enum FOOLACTION_TYPE {
    FOOLACTION_NONE = 0,
    FOOLACTION_STUMBLE = 1,
    FOOLACTION_STAGGER = 2,
    FOOLACTION_STAGGER_FAST = 3,
    FOOLACTION_STAGGER_BACK = 4,
    FOOLACTION_DODGE_JUMP = 5,
    FOOLACTION_PULLED = 6,
    FOOLACTION_PUSHED = 7,
    FOOLACTION_HIT_STANDING = 8,
    FOOLACTION_HIT_RUNNING = 9,
    FOOLACTION_WALL_READY = 10,
    FOOLACTION_WALL_READY_M = 11,
    FOOLACTION_WALL_STAND = 12,
    FOOLACTION_WALL_STAND_M = 13,
    FOOLACTION_WALL_JUMP = 14,
    FOOLACTION_WALL_JUMP_M = 15
};

// The Fool command's parameter.
struct _Cmd_Param_Fool {
    int32_t tackleKind = 0; // 0 stand tackle (or none), 1 slide tackle
    CPlayer* pOffender = nullptr;
    // 1: use `reaction`; 0: compute it from the tackle kind.
    int32_t reactionGiven = 0;
    int32_t reaction = 0;
    int32_t ballWon = 0;
    // Sector from the victim toward the offender.
    uint16_t hitDirection = 0;
    int32_t forcedRed = 0;
};

// The FOOL state's parameter: the command's fields in the state's order.
struct _State_Param_Fool {
    int32_t reaction = 0;
    CPlayer* pOffender = nullptr;
    int32_t ballWon = 0;
    int32_t tackleKind = 0;
    uint16_t hitDirection = 0;
    int32_t reactionGiven = 0;
    int32_t forcedRed = 0;
};

// A knocked or posing player's intent: it works out the reaction (given, or from the tackle) and
// plays it in the FOOL state; it ends with the state.
class CPlayerCmd_Fool : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_FOOL; }
    void UpdateCommand() override;
    // param: _Cmd_Param_Fool* (null: a reaction computed from a stand tackle by nobody).
    void OnCommand(void* param) override;
    ~CPlayerCmd_Fool() override {}

    const _Cmd_Param_Fool& GetParam() const { return m_Param; }

private:
    _Cmd_Param_Fool m_Param = {};
};

// FOOL: plays a reaction. A tackle reaction asks whether it was a foul and what card it earns,
// rolls for an injury and books the foul on the offender; a stumble ends with a get-up. The
// defensive wall's poses block the ball while they last.
class CPlayerState_Fool : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_FOOL; }
    const char* GetStateName() override { return "FOOL"; }
    // param: _State_Param_Fool* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Fool() override {}

    int GetFoulType(uint16_t hitDirection, int tackleKind, int reactionBehavior, int ballWon);
    int GetInjuryPossibility(uint16_t hitDirection, int tackleKind, int reactionBehavior, int ballWon);
    // The ball lies in the penalty area the player attacks.
    bool IsBallInMyForbiddenZone();

    const _State_Param_Fool& GetParam() const { return m_Param; }
    int GetEndFrame() const { return m_iEndFrame; }

private:
    // The injury roll of a stumble; its result is the match's pending injury.
    void RollInjury();
    void Book(int foulType);
    // |DirDiff| from the hit direction to his facing sector: 0 from the front, 8 from behind.
    int HitSide(uint16_t hitDirection) const;
    int Leniency() const;

    _State_Param_Fool m_Param = {};
    CPlayer* m_pOffender = nullptr;
    int32_t m_bEndsBySelf = 0;
    int32_t m_iEndFrame = 0;
    int32_t m_iTicks = 0;
    int32_t m_iFrame = 0;
    int32_t m_iPrevFrame = 0;
    M3DXVector3 m_StartVelocity;
    // Frames of "GET_UP.anim" less 5.
    int32_t m_iGetUpLength = 0;
};
