#pragma once
// CPlacementCornerKick: the corner-kick pool (match state 6). Each side owns one. Interim: its
// type and level, which the team's pool assignment uses, until the set pieces' developer builds
// the pool.

#include "match/AIPool.h"

class CPlacementCornerKick : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_CORNERKICK; }
    int GetLevel() override { return 10; }
};
