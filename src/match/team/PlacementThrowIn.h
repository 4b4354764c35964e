#pragma once
// CPlacementThrowIn: the throw-in pool (match state 4). Both sides take their formation positions
// for a ball on the touchline; the side taking the throw puts its thrower on the spot with the
// ball, picks the nearest team-mate as receiver and keeps him free in front of the thrower, and
// sends one more team-mate on a short run to offer a second option. Each side owns one and keeps
// its own second run, so one side's throw-in never finishes or redirects the other side's run; a
// run still going when the throw is taken is dropped when the side's pool is set up again.

#include "engine/m3d/M3DXVector.h"
#include "match/AIPool.h"

#include <cstdint>

class CPlacementThrowIn : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_THROWIN; }

    CPlayer* GetThrower() const { return m_pThrower; }
    CPlayer* GetReceiver() const { return m_pReceiver; }
    CPlayer* GetSecondReceiver() const { return m_pSecondReceiver; }
    int IsRunGiven() const { return m_iRunGiven; }
    const M3DXVector3& GetRunDestination() const { return m_RunDestination; }
    // Makes a team-mate the second option, with the run he will make to get free.
    void SetSecondReceiver(CPlayer* player);

private:
    void SetPosition();
    // Keeps the receiver free in front of the thrower.
    void UpdateReceiver();
    // Chooses, starts and ends the second receiver's run.
    void UpdateSecondReceiver();

    int32_t m_iOwnRestart = 0;
    CPlayer* m_pThrower = nullptr;
    CPlayer* m_pReceiver = nullptr;
    // The side's second option: the team-mate on the run (null when none), whether he has taken
    // his RunTo, and where it goes.
    CPlayer* m_pSecondReceiver = nullptr;
    int32_t m_iRunGiven = 0;
    M3DXVector3 m_RunDestination;
};
