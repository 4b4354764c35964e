#pragma once
// CPlacementGoalKick: the goal-kick pool (match state 5). The side taking the goal kick puts the
// ball on a corner of its goal area and gives it to its keeper; both sides move up the pitch
// and leave the far penalty area free; a computer keeper then chooses a short or a long pass by
// the scores of open play. Each side owns one.

#include "match/AIPool.h"
#include "match/team/DribblePool.h"

#include <cstdint>

class CPlacementGoalKick : public CAIPool {
public:
    // The goal kick is taken from this far out of the goal's centre line.
    static constexpr int kSpotZ = 22784;

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_GOALKICK; }

    CPlayer* GetKicker() const { return m_pKicker; }
    // The pass a computer keeper chooses: kind 2 short, 5 long, or the empty entry (score 0).
    _CPUDecision DoDecision();

private:
    void SetPosition();

    int32_t m_iOwnRestart = 0;
    CPlayer* m_pKicker = nullptr;
};
