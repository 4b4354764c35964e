#pragma once
// CFormationPool: the pool that keeps the side's players on their formation spots for the
// ball's zone. Interim: the refresh the team manager asks for when possession changes, until
// the team AI's developer builds the pool.

#include "match/AIPool.h"

class CFormationPool : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_FORMATION; }
    int GetLevel() override { return 5; }
    // Makes the members' positions be worked out again at once.
    void ForceRefresh() { ++m_nRefreshes; }
    int GetRefreshCount() const { return m_nRefreshes; }

private:
    int m_nRefreshes;
};
