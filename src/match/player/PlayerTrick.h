#pragma once
// Side-step and trick dribbles: DRIBBLESIDE steps sideways with the ball after a quarter turn,
// SPECIALDRIBBLE plays the four tricks a human's gesture or a coach preset starts (cross-over,
// flip-flap, roulette, drag back). Both keep the ball with scripted touches and hand back to a
// run or a turn with the ball.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerState.h"
#include "match/AnimationStore.h"

#include <cstdint>

// The SPECIALDRIBBLE state's parameter.
struct _State_Param_SpecialDribble {
    int32_t behavior = 0; // PLAYER_BEHAVIOR_CROSSING .. PLAYER_BEHAVIOR_DRIBBLE_BACK
    int32_t side = 0;
    // The drag back's movement.
    M3DXVector3 movement;
};

// The DRIBBLESIDE parameter is one int, the side (0 or 1).
class CPlayerState_DribbleSide : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_DRIBBLESIDE; }
    const char* GetStateName() override { return "DRIBBLESIDE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_DribbleSide() override {}

    int GetSideDirection() const { return m_iSideDirection; }
    int GetStep() const { return m_iStep; }

private:
    // The ball pushed sideways `length`, to arrive when this step's frames end.
    void SideDeflection(int length);

    int32_t m_iSide = 0;
    int32_t m_iSideDirection = 0;
    int32_t m_iBehavior = 0;
    _PlayerKeyFrameInfo m_KeyFrame = {};
    int32_t m_iFrameCount = 0;
    // 1..3 side steps; 4 the stepping is over.
    int32_t m_iStep = 0;
    int32_t m_iTime = 0;
    int32_t m_iFrame = 0;
};

class CPlayerState_SpecialDribble : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_SPECIALDRIBBLE; }
    const char* GetStateName() override { return "SPECIALDRIBBLE"; }
    // param: _State_Param_SpecialDribble*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_SpecialDribble() override {}

    const _State_Param_SpecialDribble& GetParam() const { return m_Param; }
    bool HasLandedTouch() const { return m_bLanded; }

private:
    // Frame events of each trick, when the frame count first reaches `frame`.
    void OnFrame(int frame);
    // Whether a touch there can reach the ball, and the touch itself.
    bool Reachable(int reach, int sector);
    void Deflect(const M3DXVector3& to, int endSpeed);
    // A kick or a turn with the ball may cut the trick short.
    bool CheckBreakOut();
    void End();

    _State_Param_SpecialDribble m_Param = {};
    int32_t m_iFrameCount = 0;
    int32_t m_iTime = 0;
    int32_t m_iFrame = 0;
    bool m_bHalfDone = false;
    // The flip-flap's second touch landed at this point.
    bool m_bLanded = false;
    M3DXVector3 m_TouchPoint;
};
