#pragma once
// CPlacementFreekick: the free-kick pool (match states 7 and 8) with the defending side's wall.
// Each side owns one. Interim: its type and level, which the team's pool assignment uses, until
// the set pieces' developer builds the pool.

#include "match/AIPool.h"

class CPlacementFreekick : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_FREEKICK; }
    int GetLevel() override { return 11; }
    // Called by the team on every placement-state change of a free kick.
    void OnPlacementStateChange() {}
};
