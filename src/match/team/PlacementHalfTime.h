#pragma once
// CPlacementHalfTime: the pool of the end of a period (match state 10). Each side owns one.
// Interim: its type and level, which the team's pool assignment uses, until the set pieces'
// developer builds the pool.

#include "match/AIPool.h"

class CPlacementHalfTime : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_HALFTIME; }
    int GetLevel() override { return 10; }
};
