#pragma once
// CPressPool: the presser and his assistant.

#include "match/AIPool.h"

class CPressPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_PRESS; }
};
