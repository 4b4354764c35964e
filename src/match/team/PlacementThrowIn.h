#pragma once
// CPlacementThrowIn: the throw-in pool (match state 4). Each side owns one. Interim: its type and
// level, which the team's pool assignment uses, until the set pieces' developer builds the pool.

#include "match/AIPool.h"

class CPlacementThrowIn : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_THROWIN; }
    int GetLevel() override { return 10; }
};
