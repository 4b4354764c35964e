#pragma once
// The match camera. Interim: the mode stack and the scene calls of the match flow, kept as
// plain values, until the match presentation issue replaces it.

#include "engine/m3d/M3DXVector.h"
#include "match/AIBase.h"

class CGVCamera : public CAIBase {
public:
    static constexpr int kStackDepth = 8;

    CGVCamera();
    virtual ~CGVCamera();

    void PushCameraMode(int mode);
    void PopCameraMode();
    void ResetStatus() {}
    void ResetCameraModeStack(int mode);
    void SetCameraMode(int mode) { m_nModeStack[m_nDepth - 1] = mode; }
    int GetCameraMode() const { return m_nModeStack[m_nDepth - 1]; }
    int GetStackDepth() const { return m_nDepth; }

    // Scenes of the match flow: each pushes its camera mode.
    void SetEntranceMode(int shot) { m_nEntranceShot = shot; }
    void SetCeleberateMode() { PushCameraMode(10); }
    void SetReplayCameraMode(int view) { m_nReplayView = view; }
    void SetHalfMatchMode() { PushCameraMode(8); }
    void SetEndMatchMode() { PushCameraMode(9); }
    void SetInjuryMode() { PushCameraMode(6); }
    void SetRefereeRaiseCardMode() { PushCameraMode(7); }

    int GetReplayView() const { return m_nReplayView; }
    int GetEntranceShot() const { return m_nEntranceShot; }

private:
    int m_nModeStack[kStackDepth];
    int m_nDepth;
    int m_nReplayView;
    int m_nEntranceShot;
};
