#pragma once
// The controller inputs of a match: one local input and one per connected peer. Interim: a
// single local input playing side 0 and the operations the match flow calls, until the input
// issue replaces it.

#include "match/AIBase.h"

#include <cstdint>

class CInput;

class CInputManager : public CAIBase {
public:
    static constexpr int kMaxInputs = 4;

    explicit CInputManager(CAIManager* manager);
    virtual ~CInputManager();

    // Input i, or null outside 0..count-1.
    CInput* GetInput(int i) const { return i >= 0 && i < m_iInputCount ? m_pInput[i] : nullptr; }
    int GetInputCount() const { return m_iInputCount; }
    // Per side, the inputs whose switched flag is set.
    void CalculateInputCountOfTeam();
    int GetInputCountOfTeam(int side) const { return side == 0 || side == 1 ? m_iTeamInputCount[side] : 0; }
    void ReleaseAllInput();
    // Interim: how many local and remote inputs the match has, each playing the given side.
    void SetInputs(int count, const int* sides);

    int32_t m_iTeamInputCount[2];
    int32_t m_iInputCount;
    CInput* m_pInput[kMaxInputs];
    CAIManager* m_pOwner;
};
