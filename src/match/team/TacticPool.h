#pragma once
// CTacticPool: the pool of a side's tactics (index 2). It keeps a current tactic with a delay and
// a value per tactic; the formation pool reads the tactic (tactic 2 swaps the wide midfielders'
// flanks). No part of the game puts players into it or sets a tactic, so it stays empty with no
// tactic and its update only counts down delays that stay 0. Each side owns one.

#include "match/AIPool.h"

#include <cstdint>

// A player given to the tactic pool and the tactic he serves.
struct _TacticPlayerParam {
    int32_t place = 0;
    int32_t tactic = 0;
};

class CTacticPool : public CAIPool {
public:
    static const int kTactics = 6;

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_TACTIC; }
    int Add(int place) override { return CAIPool::Add(place); }
    int Add(const _TacticPlayerParam* param) { return param ? CAIPool::Add(param->place) : 0; }

    // The current tactic, -1 for none.
    int GetTactic() const { return m_iTactic; }

private:
    int32_t m_iTactic = 0;
    int32_t m_iDelay[kTactics] = {};
    int32_t m_iValue[kTactics] = {};
};
