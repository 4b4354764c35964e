#pragma once
// CPlacementEntrance: the walk-on pool (match state 15), which stages the teams' entrance in
// five steps. Interim: the step the match flow reads for the walk-on camera and the stadium
// announcement, until the team AI's developer builds the pool.

#include "match/AIPool.h"

class CPlacementEntrance : public CAIPool {
public:
    AI_POOL_TYPE GetType() override { return AI_POOL_ENTRANCE; }
    int GetLevel() override { return 11; }
    int GetStep() const { return m_iStep; }
    // The walk-on begins; a new reaction phase of it advances the step.
    void Start() {}
    void OnPlacementStateChange() {}
    void SetStep(int step) { m_iStep = step; }

private:
    int m_iStep;
};
