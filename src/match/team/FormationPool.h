#pragma once
// CFormationPool: the pool that keeps a side's players on their formation spots. Every player the
// team AI gives no other job is put here; the pool works out where he should stand for the zone
// the ball is in (the formation table's spot moved by the mentality, his tuning offsets, the
// ball's place inside its zone and the depth limits) and runs him there, reconsidering each
// player only every few ticks. The same position rule serves the support pool and the throw-in,
// free-kick and penalty placements. Each side owns one.

#include "match/AIPool.h"
#include "match/TeamFormation.h"

#include "engine/m3d/M3DXVector.h"

class CFormationPool : public CAIPool {
public:
    int GetLevel() override { return 5; }
    int Add(int place) override;
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_FORMATION; }

    // Every member's target is worked out again soon: at once while someone holds the ball,
    // else after a delay that shrinks with his ability.
    void ForceRefresh();
    // The target (x, z) of a player for a ball position, and the ball's column and row zones;
    // returns the formation spot used.
    const _TeamFormation_PlayerInfo* GetMyPosition(CPlayer* player, int* x, int* z, M3DXVector3 ball,
                                                   int* columnZone = nullptr, int* rowZone = nullptr);
    // The position rule for one spot; `player` gives the tuning offsets.
    int GetMyPosition(CPlayer* player, int* x, int* z, const _TeamFormation_PlayerInfo* spot, int attacking,
                      int columnPercent, int rowPercent, int ballX, int ballRow);
    void UpdateOnePlayer(CPlayer* player, int slot, M3DXVector3 reference);

    int GetRefreshCountdown(int place) const { return m_iRefreshCountdown[place]; }
    int GetPhase(int slot) const { return m_iPhase[slot]; }

private:
    // Kept through one update (valid only then): the reference point's zones, the point being the
    // key, and the side's formation record and mentality.
    struct Shared {
        bool valid = false;
        int32_t ballX = 0, ballZ = 0;
        int32_t cz = 0, cp = 0, rz = 0, rp = 0;
        const _TeamFormation* record = nullptr;
        int32_t mentality = 0;
    } m_Shared;
    // By place: ticks before the player's target is worked out again.
    int32_t m_iRefreshCountdown[11] = {};
    // By member slot: 0 going to the target, 1 a repositioning run (set pieces), 2 standing.
    int32_t m_iPhase[11] = {};
    // By member slot: ticks until a standing player may start a repositioning run.
    int32_t m_iStandTimer[11] = {};
};
