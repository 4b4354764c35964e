#pragma once
// The shove grid that keeps players apart. Interim: the per-tick call only, until the players
// issue replaces it.

#include "match/AIBase.h"

class CPlayerShove : public CAIBase {
public:
    CPlayerShove() {}
    virtual ~CPlayerShove() {}

    void ShoveAll();
};
