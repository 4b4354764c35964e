#pragma once
// CPlacementGoalKick: the goal-kick pool (match state 5). Each side owns one. Interim: its type
// and level, which the team's pool assignment uses, until the set pieces' developer builds the
// pool.

#include "match/AIPool.h"

class CPlacementGoalKick : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_GOALKICK; }
    int GetLevel() override { return 10; }
};
