#pragma once
// CSpeechControlPool: the speech-control pool, which no player ever joins.

#include "match/AIPool.h"

class CSpeechControlPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_SPEECHCONTROL; }
};
