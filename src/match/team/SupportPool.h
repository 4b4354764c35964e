#pragma once
// CSupportPool: the players supporting the ball owner.

#include "match/AIPool.h"

class CSupportPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_SUPPORT; }
};
