#pragma once
// The match camera. The application creates the one instance at start-up and owns it for the whole run;
// the match managers reach it through their CAIBase pointers. It works in render units (logic
// units / 16) and produces each frame an eye and a look-at point, from which the view matrix is
// built. A stack of camera modes lets the match flow, the set-piece takers and the replay put a
// special view on top of the running one and return to it: the broadcast view in play with the
// user's three presets, the kick-off zoom, the views behind a set-piece taker and a thrower,
// and the scripted shots of the ceremonies and replays. It also carries the receiver search the
// set-piece taker uses to pick the team-mate nearest his line of sight.
//
// GVCamera.cpp holds the stack, the focus and the play views; GVCameraShots.cpp the ceremony,
// walk-on and replay shots. Everything is integer fixed point; the camera draws random numbers
// only for the shot choices the match flow asks for.

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"
#include "match/AIBase.h"
#include "match/MatchCamera.h"
#include "match/NearByPlayerSort.h"

#include <cstdint>

class CPlayer;

// The user's in-play preset, chosen on the options screen.
enum CAMERA_PLAY_MODE {
    CAMERA_PLAY_MODE_0 = 0,
    CAMERA_PLAY_MODE_1 = 1,
    CAMERA_PLAY_MODE_2 = 2,
    CAMERA_PLAY_MODE_COUNT = 3
};

class CGVCamera : public CAIBase, public IMatchCamera {
public:
    static constexpr int kStackDepth = 8;

    CGVCamera();
    virtual ~CGVCamera();
    CGVCamera(const CGVCamera&) = delete;
    CGVCamera& operator=(const CGVCamera&) = delete;

    void AttachToMatch(CAIManager* manager) override;

    // 0..n inclusive from the camera's own sequence: the shots' variants never draw from the
    // match's sequence, so drawing or not drawing leaves the match the same.
    int Random(int n) override;
    // Restarts the camera's own sequence (0 keeps a fixed non-zero start).
    void SeedRandom(uint32_t seed) { m_uRandom = seed ? seed : 0x6D2B79F5u; }

    // ---- the mode stack ----
    void PushCameraMode(int mode) override;
    // Back to the mode underneath; with nothing underneath, the game view.
    void PopCameraMode() override;
    // An empty stack holding the game view (the argument is not used).
    void ResetCameraModeStack(int mode) override;
    void SetCameraMode(int mode);

    // ---- entries of the match flow and the set-piece takers ----
    // Behind a set-piece taker at a spot (logic units) who aims along *aimAngle (read every
    // frame); variant 0 for free kicks, 2 for the other set pieces, 0 or 1 on a multiplayer
    // client.
    void SetPlacementMode(M3DXVector3 spot, int* aimAngle, int variant) override;
    void SetThrowInMode(CPlayer* thrower) override;
    void SetEntranceMode(int shot) override;
    void SetCeleberateMode() override;
    void SetHalfMatchMode() override;
    void SetEndMatchMode() override;
    void SetInjuryMode() override;
    void SetRefereeRaiseCardMode() override;
    void SetReplayCameraMode(int view) override;
    // The smoothed focus and the look-at back to the origin.
    void ResetStatus() override;
    // Out-of-range presets (a damaged setting) fall back to preset 0.
    void SetCameraPlayMode(int preset);

    // ---- per frame and queries ----
    void UpdateCamera();
    MtxFx44 GetViewMatrix() const;
    // Eye and look-at in logic units.
    M3DXVector3 GetEyePos() const;
    M3DXVector3 GetLookAtPos() const;

    // The receiver search from the look-at along the current view direction; a multiplayer
    // client's from the taker (logic units) along his aim.
    void BeginNewSort() override;
    void BeginNewSort_ForClientPlacement(M3DXVector3 takerPos, int angle) override;
    void AddPlayerPositionToSort(M3DXVector3 renderPos, int place) override { m_NearByPlayerSort.AddPlayerPositionToSort(renderPos, place); }
    int GetNearByPlayerIndex() override { return m_NearByPlayerSort.GetNearByPlayerIndex(); }
    CNearByPlayerSort* GetNearByPlayerSort() { return &m_NearByPlayerSort; }

    int GetCameraMode() const override { return m_eMode; }
    int GetPrevCameraMode() const { return m_ePrevMode; }
    int GetStackDepth() const { return m_nDepth; }
    int GetStackEntry(int i) const { return i >= 0 && i < kStackDepth ? m_eModeStack[i] : 0; }
    int GetVariant() const { return m_nVariant; }
    // The walk-on shot: the variant while the walk-on runs.
    int GetEntranceShot() const { return m_nVariant; }
    int GetReplayView() const { return m_eReplayView; }
    int GetReplayVariant() const { return m_nReplayVariant; }
    int GetFrameCounter() const { return m_nFrame; }
    int GetAngleStep() const { return m_nAngleStep; }
    int GetCameraPlayMode() const { return m_ePlayMode; }
    int GetDistance() const { return m_nDistance; }
    int GetElevation() const { return m_nElevation; }
    int GetHeading() const { return m_nHeading; }
    int GetShift() const { return m_nShift; }
    // Render units.
    const M3DXVector3& GetEye() const { return m_Eye; }
    const M3DXVector3& GetLookAt() const { return m_LookAt; }
    const M3DXVector3& GetFocus() const { return m_Focus; }
    const M3DXVector3& GetSmoothedFocus() const { return m_SmoothFocus; }
    const M3DXVector3& GetViewDirection() const { return m_ViewDir; }

    // (d cos e sin h, d sin e, d cos e cos h), each product in 4096 fixed point.
    static M3DXVector3 SphericalOffset(int distance, int elevation, int heading);
    // v turned about the vertical axis by a 16-bit angle through the engine's matrices.
    static M3DXVector3 TurnY(const M3DXVector3& v, int angle);

private:
    void GenerateViewMatrix();
    void GetFocusPos();
    void CaliberateFocusPos();
    void GetLookAtPosByFocusPos();
    void AddXDisplaceToLookAtPos();
    void ResetPlacementMode();
    void ResetThrowInMode();
    // The shared part of the shot entries: the frame count restarts and the mode goes on top.
    void EnterShot(int mode);

    // GVCameraShots.cpp.
    void SetupEntranceShot();
    void MoveEntranceShot();
    void UpdateEntranceCamera();
    void UpdateInjuryCardCamera();
    void UpdateHalfEndCamera();
    void UpdateCeleberateCamera();
    void UpdateReplayCamera();
    CPlayer* GetCardedPlayer() const;
    bool IsMultiPlayerClient() const;

    // The set-piece spot (logic units, height 0), the thrower and the taker's aim angle (owned
    // by his placement state).
    M3DXVector3 m_PlacementPos;
    CPlayer* m_pThrowInPlayer = nullptr;
    int* m_pAimAngle = nullptr;
    // 4096-scaled.
    M3DXVector3 m_PlacementDir;
    M3DXVector3 m_ViewDir;
    CNearByPlayerSort m_NearByPlayerSort;
    int m_eMode;
    int m_ePrevMode = 0;
    int m_nReplayVariant = 0;
    int m_eReplayView = 0;
    int m_nDistance = 0;
    int m_nElevation = 0;
    int m_nHeading = 0;
    // Look-ahead along x, -400..400.
    int m_nShift;
    // Where the camera wants to look; the shots' target.
    M3DXVector3 m_Focus;
    M3DXVector3 m_Eye;
    M3DXVector3 m_LookAt;
    // The look-at before the look-ahead.
    M3DXVector3 m_SmoothFocus;
    int m_ePlayMode;
    int m_nVariant;
    // Frames since the mode began.
    int m_nFrame = 0;
    int m_nAngleStep;
    int m_nDepth;
    int m_eModeStack[kStackDepth] = {};
    uint32_t m_uRandom;
};
