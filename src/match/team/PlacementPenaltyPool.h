#pragma once
// CPlacementPenaltyPool: the pool of a penalty kick (match state 9), during a match and for each
// kick of a penalty shoot-out. It puts the ball on the penalty spot, chooses the taker (in a
// shoot-out by a fixed rotation from the forwards back to the keeper), hands human control to the
// taker and to the defending keeper, keeps everybody else out of the area and lets a computer
// taker shoot. In a shoot-out every kick is taken at the +x goal and the other players line up
// facing each other across the halfway line. Each side owns one.

#include "match/AIPool.h"

#include <cstdint>

class CPlacementPenaltyPool : public CAIPool {
public:
    // Nobody but the taker and the keepers comes nearer the penalty goal than this line, in the
    // taking side's frame.
    static constexpr int kAreaLine = 76800;

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_PENALTY; }
    // Called by the team on every placement-state change of a penalty.
    void OnPlacementStateChange();

    CPlayer* GetTaker() const { return m_pTaker; }
    int IsShootOut() const { return m_iShootOut; }
    // The side's taker of shoot-out kick `kick` (counted over both sides): the rotation runs from
    // the highest place on the pitch down to the keeper and starts again.
    CPlayer* GetShootOutTaker(int kick);

private:
    void SetPosition(int shootOut);
    // Who controls the taker and the defending keeper.
    void HandOverControl();

    int32_t m_iOwnRestart = 0;
    int32_t m_iShootOut = 0;
    CPlayer* m_pTaker = nullptr;
};
