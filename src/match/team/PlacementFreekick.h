#pragma once
// CPlacementFreekick: the free-kick pool (match states 7, an offside free kick, and 8, a foul free
// kick). The side awarded the kick gives the ball to its taker and spreads its players forward of
// the ball, keeping them onside; the defending side builds a wall of up to five players on the
// line from the ball to its near post and places the rest. A computer taker chooses a direct
// shot, a short or a long pass; when the free kick is over the wall jumps or turns away. Each
// side owns one.

#include "engine/m3d/M3DXVector.h"
#include "match/AIPool.h"
#include "match/team/DribblePool.h"

#include <cstdint>

class CPlacementFreekick : public CAIPool {
public:
    static constexpr int kMaxWall = 5;

    void OnInitializeAction() override;
    int GetLevel() override { return 11; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_FREEKICK; }
    // Called by the team on every placement-state change of a free kick.
    void OnPlacementStateChange();

    CPlayer* GetKicker() const { return m_pKicker; }
    int GetWallStance(int k) const { return m_iWallStance[k]; }
    // The players of the side's wall: the first of its members, up to the wall size.
    int GetWallSize() const;
    // The ball point the side's formation positions are taken for.
    M3DXVector3 FormationBallPoint() const;
    // The computer taker's choice: kind 7 shot (point: shot window and power), 2 short pass,
    // 5 long pass.
    _CPUDecision DoDecision();

private:
    void SetPosition();
    void BuildWall();
    // The shot of a decision: the point on the goal line and the power.
    void Shoot(const _CPUDecision& d);

    int32_t m_iOwnRestart = 0;
    CPlayer* m_pKicker = nullptr;
    // The foul-reaction kind each wall player stands in: 10 or 11.
    int32_t m_iWallStance[kMaxWall] = {};
};
