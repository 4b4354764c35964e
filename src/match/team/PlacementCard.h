#pragma once
// CPlacementCard: the card pool (match state 11): the referee's scene with the booked player. Each
// side owns one. Interim: its type and level, which the team's pool assignment uses, until the set
// pieces' developer builds the pool.

#include "match/AIPool.h"

class CPlacementCard : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_CARD; }
    int GetLevel() override { return 8; }
};
