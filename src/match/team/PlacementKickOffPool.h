#pragma once
// CPlacementKickOffPool: the kick-off pool (match states 2 and 3, the kick-off after a goal and the
// kick-off of a period). It lines both sides up in their own halves, the kicking side's last two
// players at the centre spot and the other side's forwards on the edge of the centre circle, and
// for a computer kicker plays the kick-off pass to his partner once the players have settled. Each
// side owns one; it holds all its side's players from the set-up until the kick-off pass.

#include "engine/m3d/M3DXVector.h"
#include "match/AIPool.h"

#include <cstdint>

class CPlacementKickOffPool : public CAIPool {
public:
    // Frames of placement state 3 a computer kicker waits before the kick-off pass, and the wait
    // after which anyone kicks off in a multiplayer match.
    static constexpr int kComputerWait = 45;
    static constexpr int kMultiPlayerWait = 900;

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    void InitializePool(CTeam* team) override { CAIPool::InitializePool(team); }
    AI_POOL_TYPE GetType() override { return AI_POOL_KICKOFF; }

    CPlayer* GetKicker() const { return m_pKicker; }
    CPlayer* GetReceiver() const { return m_pReceiver; }
    // The defending side's forwards, -1 until known.
    int GetForwardCount() const { return m_iForwardCount; }

private:
    // Where a defending forward waits on the centre circle's edge.
    M3DXVector3 ForwardPosition(const M3DXVector3& formation);

    int32_t m_iOwnRestart = 0;
    CPlayer* m_pKicker = nullptr;
    CPlayer* m_pReceiver = nullptr;
    int32_t m_iForwardCount = 0;
};
