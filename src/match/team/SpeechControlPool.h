#pragma once
// CSpeechControlPool: the speech-control pool (index 4). It is created, bound and updated with the
// side's other pools, but no part of the game puts players into it, so it does nothing. Each side
// owns one.

#include "match/AIPool.h"

class CSpeechControlPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_SPEECHCONTROL; }
};
