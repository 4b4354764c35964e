#pragma once
// CDribblePool: what a computer side's ball owner does with the ball. It holds at most the one
// player, and every tick scores his options (keep the ball, short pass, through pass, long pass,
// cross, clearance, shot), draws one among those that beat keeping the ball and tries it through
// his action test; when nothing starts he dribbles, the pool steering the Dribble command through
// free sectors towards the goal and now and then starting a trick. The score operations are also
// used by the set-piece placements and the go-for-ball pool. Each side owns one.
//
// DribblePool.cpp: the decisions; DribblePoolDribble.cpp: the dribble.

#include "match/AIPool.h"

#include "engine/m3d/M3DXVector.h"

#include <cstdint>

// One scored option of a kicker. Kinds: 0 none, 1 keep the ball, 2 short pass, 3 through pass,
// 4 long option without a pass, 5 long pass, 6 cross, 7 shot. The point is the receiver's
// position or the through-pass target; for a cross x is the target depth and y the power; for a
// shot x and y are the edges of the shot window and z the power.
struct _CPUDecision {
    int32_t kind = 0;
    int32_t score = 0;
    CPlayer* param = nullptr;
    M3DXVector3 point;
};

class CDribblePool : public CAIPool {
public:
    void OnInitializeAction() override {}
    int Add(int place) override;
    int Remove(int place) override;
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_DRIBBLE; }

    void SetPassToPlayer(CPlayer* player, int bonus);
    // Crowding of p: 2 for each opponent within r grid cells (at least 1) both ways, 1 within 2r.
    int GetOpPlayerAroundMe(CPlayer* p, int r);
    // A weighted draw among entries 1..n-1 that reach the threshold; the index or -1.
    int SelectOneDecision(_CPUDecision* d, int n, int threshold, int keepAny);

    // Scores, 0 when impossible; a negative crowding is measured here.
    int GetBallOwnerScore(int crowding);
    int GetShortPassScore(CPlayer* p, int crowding);
    int GetThroughPassScore(CPlayer* p, M3DXVector3* point);
    int GetLongPassScore(CPlayer* p, int crowding);
    int GetLongShootScore(CPlayer* owner, int a, int b);
    _CPUDecision GetShootScore(CPlayer* p);
    // The part of the goal mouth p can shoot at past the keeper (two angles); always 1.
    int CheckShootAngle(CPlayer* p, int* a, int* b);

    bool IsPlayerOffside(CPlayer* p);
    // The nearest opponent to the ball within the member's radius (-1 none), the attack sector
    // and how often a nearer one was found.
    int GetCloseOpPlayer(int* dir, int* count);
    int CheckOutOfTrouble(CPlayer* p, M3DXVector3& point);
    int CheckShoot();
    int CheckPosition();
    int DoDecision();

    // Dribbling.
    void UpdateAttackDirection();
    int GetBlockPlayer(CPlayer* p, int* count, int range);
    void SetDirectionFlag(int* flags, int from, int to, int value);
    int CheckAvailDribbleDir(int* flags);
    void DoDribble();

    CPlayer* Member() const { return m_iCount > 0 ? m_pMembers[0] : nullptr; }
    const _CPUDecision& GetCurrentDecision() const { return m_CurDecision; }
    int GetAttackMode() const { return m_iAttackMode; }
    int GetLastKind() const { return m_iLastKind; }
    int GetHoldFlag() const { return m_iHoldFlag; }
    const M3DXVector3& GetRememberedPoint() const { return m_RememberedPoint; }
    int GetRunType() const { return m_iRunType; }

    // Shared by both sides: ticks during which no new position decision is taken, and during
    // which opponents close no dribbling sectors.
    static int32_t nDecisionDelayFrames;
    static int32_t nDribbleDirChangeDelayFrames;

private:
    // Holds the crowding memo open for one decision.
    struct CrowdScope;

    CPlayer* Owner() const;
    // The passing skill (record ability b7) of the member, else of the owner.
    int PassAbility() const;
    // The cross target for a team-mate at distance d.
    M3DXVector3 CrossPoint(CPlayer* p, int d) const;

    CPlayer* m_pPassToPlayer = nullptr;
    int32_t m_iPassToBonus = 0;
    int32_t m_iLastKind = 0;
    int32_t m_iHoldFlag = 0;
    M3DXVector3 m_RememberedPoint;
    _CPUDecision m_CurDecision{};
    int32_t m_iLastActionTick = 0;
    int32_t m_iLongPassLock = 0;
    int32_t m_iHoldCounter = 0;
    int32_t m_iCrowding = 0;
    int32_t m_iShotWindow[2] = {};
    int32_t m_iAttackMode = 0;
    // The dribble: run type (0 normal, 1 fast) and the trick just started (-1 none).
    int32_t m_iRunType = 0;
    int32_t m_iTrickMark = 0;
    // While one decision is scored nobody moves, so a team-mate's crowding is counted once for each
    // radius (by radius 1 and 2, then place; -1 not counted yet). Outside a decision it is always
    // counted afresh.
    bool m_bCrowdMemo = false;
    int8_t m_iCrowdMemo[2][11] = {};
};
