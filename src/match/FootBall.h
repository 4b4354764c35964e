#pragma once
// The match ball. Interim: its position, holder, kick kind and the calls the match flow makes,
// without any flight, until the ball issue replaces it.

#include "engine/m3d/M3DXVector.h"
#include "match/AIBase.h"

#include <cstdint>

class CPlayer;

// Kick kinds of the ball's flight (0 = none).
enum FOOTBALLSTATE {
    FOOTBALLSTATE_NONE = 0,
    FOOTBALLSTATE_DRIBBLE = 1,
    FOOTBALLSTATE_SHOOT = 2,
    FOOTBALLSTATE_LOBSHOOT = 3,
    FOOTBALLSTATE_PASS = 4,
    FOOTBALLSTATE_LONGPASS = 5,
    FOOTBALLSTATE_THROUGHPASS = 6,
    FOOTBALLSTATE_LONGBALL = 7,
    FOOTBALLSTATE_CROSS = 8,
    FOOTBALLSTATE_PASS2 = 10,
    FOOTBALLSTATE_REFLECT = 12,
    FOOTBALLSTATE_REFLECT_OVERHEAD = 13,
};

class CFootBall : public CAIBase {
public:
    CFootBall();
    virtual ~CFootBall();

    void ResetStatus();
    // The ball lies dead at (x, 0, z).
    void PutDownFootball(int x, int z);
    void UpdateBallInfo();
    CPlayer* GetCapture() const { return m_pCapture; }
    // The player now holds the ball and is the ball owner of the match status.
    void SetCapture(CPlayer* holder);
    void ReleaseCapture() { m_pCapture = nullptr; }

    M3DXVector3 m_Position;
    int32_t m_iKickKind;
    int32_t m_iKickCounter;
    CPlayer* m_pCapture;
};
