#pragma once
// CTacticPool: the tactic pool.

#include "match/AIPool.h"

class CTacticPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_TACTIC; }
};
