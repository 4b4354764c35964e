#pragma once
// CPlacementEmotion: the celebration pool: the reaction phase that begins every stoppage, and the
// coach commands. Each side owns one. Interim: its type and level, which the team's pool
// assignment uses, until the set pieces' developer builds the pool.

#include "match/AIPool.h"

class CPlacementEmotion : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_EMOTION; }
    int GetLevel() override { return 2; }
    // Called by the team on the first change away from the reaction phase.
    void OnExit() {}
};
