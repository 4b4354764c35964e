#pragma once
// CPlacementKickOffPool: the kick-off pool (match states 2 and 3): places both sides for the kick-
// off and, for a computer side, plays the kick-off pass. Each side owns one. Interim: its type and
// level, which the team's pool assignment uses, until the set pieces' developer builds the pool.

#include "match/AIPool.h"

class CPlacementKickOffPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_KICKOFF; }
    int GetLevel() override { return 10; }
};
