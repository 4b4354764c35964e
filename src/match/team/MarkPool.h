#pragma once
// CMarkPool: the defenders marking opponents.

#include "match/AIPool.h"

class CMarkPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_MARK; }
};
