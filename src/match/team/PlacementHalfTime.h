#pragma once
// CPlacementHalfTime: the pool of the end of a period (match state 10). Every player walks off
// towards one point on the +z touchline at the halfway line while the camera shows the half-time
// pictures; after a fixed time, or a tap, the match flow goes on to the next period or ends the
// match. Each side owns one; the side awarded the restart (side 0) times the scene.

#include "match/AIPool.h"

#include <cstdint>

class CPlacementHalfTime : public CAIPool {
public:
    static constexpr int kFrames = 300;

    void OnInitializeAction() override;
    void Skip() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_HALFTIME; }
    void SetTimer(int frames) { m_iTimer = frames; }
    int GetTimer() const { return m_iTimer; }

private:
    int32_t m_iTimer = 0;
};
