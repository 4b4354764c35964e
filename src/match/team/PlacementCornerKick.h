#pragma once
// CPlacementCornerKick: the corner-kick pool (match state 6). The attacking side puts its kicker
// by the corner flag with the ball, a short-corner partner a few cells back and the others on
// attacking spots by place, with some spread; the defending side stands on the same spots
// without the spread, guards the far post, keeps one man off the ball and pairs its markers
// with the attackers in its marking pool. While the kick waits, idle attackers now and then run
// to a fresh spot; a computer kicker chooses a short pass, a through pass or a cross. Unlike the
// other placements the pool keeps its players after the kick, until the defending side wins the
// ball. Each side owns one.

#include "engine/m3d/M3DXVector.h"
#include "match/AIPool.h"
#include "match/team/DribblePool.h"

#include <cstdint>

class CPlacementCornerKick : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_CORNERKICK; }

    CPlayer* GetKicker() const { return m_pKicker; }
    CPlayer* GetPartner() const { return m_pPartner; }
    // The nominal spot of the attacking side's player at a place (pitch units); spread only on
    // the attacking side's own pool.
    M3DXVector3 GetAttackerPosition(int place);
    // The computer kicker's choice among his team-mates: kind 2 short pass, 3 through pass,
    // 6 cross, or the empty entry (score 0).
    _CPUDecision DoDecision();
    // Gives the kicker the kick of a decision: a pass to the receiver or point it names, or
    // without one a long ball to the last forward.
    void CarryOut(const _CPUDecision& d);

private:
    void SetMark();
    void SetPosition();
    CTeam* AttackingTeam() const;

    int32_t m_iOwnRestart = 0;
    CPlayer* m_pKicker = nullptr;
    CPlayer* m_pPartner = nullptr;
    int32_t m_iPartnerColumn = 0;
    int32_t m_iPartnerRow = 0;
    // The defending side pairs its markers at its first update, once the attacking side has
    // named its taker and partner: the sides are set up one after the other.
    int32_t m_iMarkPending = 0;
};
