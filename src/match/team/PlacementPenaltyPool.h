#pragma once
// CPlacementPenaltyPool: the penalty and shoot-out pool (match state 9). Each side owns one.
// Interim: its type and level, which the team's pool assignment uses, until the set pieces'
// developer builds the pool.

#include "match/AIPool.h"

class CPlacementPenaltyPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_PENALTY; }
    int GetLevel() override { return 10; }
    // Called by the team on every placement-state change of a penalty.
    void OnPlacementStateChange() {}
};
