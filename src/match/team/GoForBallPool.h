#pragma once
// CGoForBallPool: the player who goes for a loose ball.

#include "match/AIPool.h"

class CGoForBallPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_GOFORBALL; }
};
