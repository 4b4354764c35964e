#pragma once
// CPlacementEntrance: the walk-on pool (match state 15). It stages the teams' entrance before the
// first kick-off in five steps: lined up in the tunnel beyond the +z touchline, walking out, lined
// up across the pitch for the presentation, walking to their places, and the kick-off positions.
// Each step lasts a fixed number of frames or until the player taps; side 0's pool times the
// steps and side 1's follows through the team. The match camera and the stadium announcement
// follow the step.

#include "match/AIPool.h"

#include <cstdint>

enum ENTRANCE_STEP {
    ENTRANCE_STEP_TUNNEL = 0,
    ENTRANCE_STEP_WALKOUT = 1,
    ENTRANCE_STEP_PRESENTATION = 2,
    ENTRANCE_STEP_TOPLACES = 3,
    ENTRANCE_STEP_KICKOFF = 4
};

class CPlacementEntrance : public CAIPool {
public:
    // Frames of each step without a tap.
    static constexpr int kStepFrames[5] = {300, 300, 307, 400, 150};

    void OnInitializeAction() override;
    void Skip() override;
    int GetLevel() override { return 11; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_ENTRANCE; }

    // The walk-on begins at step 0.
    void Start() { m_iStep = ENTRANCE_STEP_TUNNEL; }
    // A new reaction phase of the walk-on: the next step, its frames counted from 0.
    void OnPlacementStateChange();
    int GetStep() const { return m_iStep; }
    void SetStep(int step) { m_iStep = step; }
    void SetTimer(int frames) { m_iTimer = frames; }
    int GetTimer() const { return m_iTimer; }
    int GetCountdown(int place) const { return m_iCountdown[place]; }

private:
    // Places the side for the current step.
    void SetPosition();
    // Sends a player out of the tunnel, towards a line across the pitch.
    void WalkOut(CPlayer* p);
    // Side 0 counts the step's frames and ends the step when its time is up.
    void CountStep();

    int32_t m_iStep = 0;
    // Per place, frames until the player leaves the tunnel (negative: gone).
    int32_t m_iCountdown[11] = {};
    int32_t m_iTimer = 0;
};
