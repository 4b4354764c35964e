#pragma once
// CInputManager: the human controllers of a match, one of the match managers. It owns the local
// input and, in a multiplayer match, one input per connected peer, knows how many inputs play on
// each side, and drops the inputs of peers that left. CAIManager creates it once at start-up.

#include "match/AIBase.h"

#include <cstdint>

class CInput;
class IMatchHost;

class CInputManager : public CAIBase {
public:
    static constexpr int kMaxInputs = 4;

    explicit CInputManager(CAIManager* manager);
    virtual ~CInputManager();
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    // Builds the inputs for the players of the coming match.
    void AllocInputManagerByUserCount();
    void InitializeInput(int count);
    // Per side, the inputs whose switched flag is set.
    void CalculateInputCountOfTeam();
    // Drops the inputs of peers that left a running multiplayer match.
    void ReAllocInputManagerByUserValidState();
    // Input i, or null outside 0..count-1.
    CInput* GetInput(int i) const { return i >= 0 && i < m_iInputCount ? m_pInput[i] : nullptr; }
    int GetInputCount() const { return m_iInputCount; }
    int GetInputCountOfTeam(int side) const { return side == 0 || side == 1 ? m_iTeamInputCount[side] : 0; }
    void ReleaseAllInput();
    // The program's input devices come through the AI manager's host (none when headless).
    IMatchHost* GetHost() const;

    int32_t m_iTeamInputCount[2] = {};
    int32_t m_iInputCount = 0;
    CInput* m_pInput[kMaxInputs] = {};
    CAIManager* m_pOwner = nullptr;

private:
    static int LocalSide();
};
