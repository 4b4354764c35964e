#pragma once
// CGoForBallPool: the one player of a side who goes for a loose ball, chosen by the team AI. A
// computer chaser becomes the side's ball receiver with the GetBall command and, before he gets
// there, looks for a direct play on contact (a first-time shot, clearance or pass); a human
// chaser is only kept as the receiver. Each side owns one.

#include "match/AIPool.h"

#include "engine/m3d/M3DXVector.h"

#include <cstdint>

class CGoForBallPool : public CAIPool {
public:
    int Add(int place) override;
    int Remove(int place) override;
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_GOFORBALL; }

    // The direct play: tried once the checks find one; 1 when one was set.
    void DoDirect();
    int CheckShoot();
    int CheckOutOfTrouble();
    int CheckPass();

    int GetReactionDelay() const { return m_iReactionDelay; }
    int GetDirectFlag() const { return m_iDirectFlag; }
    const M3DXVector3& GetPoint() const { return m_Point; }
    CPlayer* GetTargetPlayer() const { return m_pTargetPlayer; }

private:
    // Releases a human chaser who no longer needs to be the receiver.
    void Release(CPlayer* member);

    int32_t m_iReactionDelay = 0;
    // Set when the direct play was started, or skipped for this chase.
    int32_t m_iDirectFlag = 0;
    M3DXVector3 m_Point;
    CPlayer* m_pTargetPlayer = nullptr;
    int32_t m_iHumanFlag = 0;
};
