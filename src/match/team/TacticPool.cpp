/*
 * Starts a side with no tactic, each value -1 and each delay 0, then lowers running delays every
 * tick.
 */
#include "match/team/TacticPool.h"

void CTacticPool::InitializePool(CTeam* team)
{
    m_pTeam = team;
    m_iTactic = -1;
    for (int i = 0; i < kTactics; ++i) {
        m_iDelay[i] = 0;
        m_iValue[i] = -1;
    }
    CAIPool::InitializePool(team);
}

void CTacticPool::Update()
{
    for (int32_t& delay : m_iDelay)
        if (delay > 0)
            --delay;
}
