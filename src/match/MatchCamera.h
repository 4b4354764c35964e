#pragma once
// IMatchCamera: the match camera as the match drives it. The match flow, the set-piece takers and
// the replay push and pop the camera's modes and start its ceremony shots; a human set-piece
// taker picks his receiver along the camera's line of sight. The presentation's camera answers;
// a headless match has none (every caller checks), and nothing the match decides for the
// computer depends on it.

#include "engine/m3d/M3DXVector.h"

class CAIManager;
class CPlayer;

// The camera's modes, kept on a stack of eight.
enum CAMERAMODE {
    CAMERAMODE_NONE = 0,
    CAMERAMODE_GAME = 1,
    CAMERAMODE_ENTRANCE = 2,
    CAMERAMODE_KICKOFF = 3,
    CAMERAMODE_PLACEMENT = 4,
    CAMERAMODE_THROWIN = 5,
    CAMERAMODE_INJURY = 6,
    CAMERAMODE_CARD = 7,
    CAMERAMODE_HALFTIME = 8,
    CAMERAMODE_ENDMATCH = 9,
    CAMERAMODE_CELEBRATE = 10,
    CAMERAMODE_REPLAY = 11
};

// The views of the replay camera.
enum CAMERAREPLAYMODE {
    CAMERAREPLAYMODE_FREE = 0,
    CAMERAREPLAYMODE_GOAL_A = 7,
    CAMERAREPLAYMODE_GOAL_B = 8,
    CAMERAREPLAYMODE_CARD = 9,
    CAMERAREPLAYMODE_OFFSIDE = 10,
    CAMERAREPLAYMODE_OWNGOAL = 12
};

class IMatchCamera {
public:
    // Wires the camera to the match managers (the AI manager's last set-up steps).
    virtual void AttachToMatch(CAIManager* manager) = 0;

    // 0..n inclusive from the camera's own sequence, never the match's.
    virtual int Random(int n) = 0;

    virtual void PushCameraMode(int mode) = 0;
    // Back to the mode underneath; with nothing underneath, the game view.
    virtual void PopCameraMode() = 0;
    // An empty stack holding the game view.
    virtual void ResetCameraModeStack(int mode) = 0;
    virtual int GetCameraMode() const = 0;

    // Behind a set-piece taker at a spot (logic units) who aims along *aimAngle.
    virtual void SetPlacementMode(M3DXVector3 spot, int* aimAngle, int variant) = 0;
    virtual void SetThrowInMode(CPlayer* thrower) = 0;
    virtual void SetEntranceMode(int shot) = 0;
    virtual void SetCeleberateMode() = 0;
    virtual void SetHalfMatchMode() = 0;
    virtual void SetEndMatchMode() = 0;
    virtual void SetInjuryMode() = 0;
    virtual void SetRefereeRaiseCardMode() = 0;
    virtual void SetReplayCameraMode(int view) = 0;
    // The smoothed focus and the look-at back to the origin.
    virtual void ResetStatus() = 0;

    // The human taker's receiver search: team-mates (render units) scored by how closely they lie
    // on the line of sight, the best one's place out.
    virtual void BeginNewSort() = 0;
    virtual void BeginNewSort_ForClientPlacement(M3DXVector3 takerPos, int angle) = 0;
    virtual void AddPlayerPositionToSort(M3DXVector3 renderPos, int place) = 0;
    virtual int GetNearByPlayerIndex() = 0;

protected:
    ~IMatchCamera() = default;
};
