#pragma once
// CDribblePool: the ball owner's pool: what a computer side's ball owner does with the ball.

#include "match/AIPool.h"

class CDribblePool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_DRIBBLE; }
};
