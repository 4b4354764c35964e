#pragma once
// Fouls and reactions: the foul kinds, a knocked or posing player's reactions, and the Fool
// command and FOOL state that play them.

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
    int32_t tackleKind; // 0 stand tackle (or none), 1 slide tackle
    CPlayer* pOffender;
    // 1: use `reaction`; 0: compute it from the tackle kind.
    int32_t reactionGiven;
    int32_t reaction;
    int32_t ballWon;
    // Sector from the victim toward the offender.
    uint16_t hitDirection;
    int32_t forcedRed;
};

// The FOOL state's parameter: the command's fields in the state's order.
struct _State_Param_Fool {
    int32_t reaction;
    CPlayer* pOffender;
    int32_t ballWon;
    int32_t tackleKind;
    uint16_t hitDirection;
    int32_t reactionGiven;
    int32_t forcedRed;
};

// Interim: completes at once; the fouls developer builds the command here.
class CPlayerCmd_Fool : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_FOOL; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_Fool() override {}
};

// Interim: completes at once; the fouls developer builds the state here.
class CPlayerState_Fool : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_FOOL; }
    const char* GetStateName() override { return "FOOL"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Fool() override {}
};
