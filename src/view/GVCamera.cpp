/*
 * Keeps the match camera's eye and look-at point and builds the view matrix from them on request.
 * Entry methods prepare a shot and push its mode on a stack; popping returns to the mode beneath,
 * with the game view as the fallback. Each frame UpdateCamera turns the ball's position into a
 * focus, a smoothed focus and a look-at point, and then GenerateViewMatrix places the eye for the
 * current mode. Set pieces, the walk-on and the celebration skip the focus steps and frame
 * themselves. Positions are held at a sixteenth of logic units and multiplied by 16 when handed
 * out.
 */
#include "view/GVCamera.h"

#include "engine/XorShift.h"
#include "match/AIManager.h"
#include "match/FootBall.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "platform/Log.h"
#include "view/ViewMath.h"

using viewmath::Clamp;

namespace {

// The user's in-play presets: distance, elevation, look-at x limit, focus x and z ranges.
struct PlayPreset {
    int distance = 0;
    // An angle index with 65536 to the turn: 0x1555 is 5461, about 30 degrees.
    int elevation = 0;
    int lookAtLimitX = 0;
    int focusMinX = 0, focusMaxX = 0;
    int focusMinZ = 0, focusMaxZ = 0;
};
// Indexed by m_ePlayMode, which SetCameraPlayMode keeps within the table.
const PlayPreset kPlayPreset[CAMERA_PLAY_MODE_COUNT] = {
    {4200, 0x1555, 7800, -8000, 8000, -3200, 4200},
    {3200, 0x1455, 8200, -8400, 8400, -3500, 4500},
    {5100, 0x151D, 7800, -8000, 8000, -3000, 4000},
};

// The kick-off zoom pulls back to the game view over this many frames.
constexpr int kKickOffFrames = 40;
// The ball's focus in the replay is lifted off the grass.
constexpr int kReplayFocusHeight = 150;
// A long ball is led by this far (logic units) in the first half of its flight.
constexpr int kLongBallLead = 10000;
constexpr int kMaxShift = 400;
// At 20 a frame the shift needs 20 frames from the centre to its limit and 40 to swing from one
// side to the other.
constexpr int kShiftStep = 20;

// Moves v towards target by at most step.
int Approach(int v, int target, int step)
{
    // Stops exactly on the target: 390 towards 400 by 20 gives 400, so the value does not swing
    // about it.
    if (v < target)
        return v + step > target ? target : v + step;
    if (v > target)
        return v - step < target ? target : v - step;
    return v;
}

} // namespace

// ---- construction and the mode stack ----

CGVCamera::CGVCamera()
{
    // The seed must not be zero, since an xorshift generator started at zero stays there. A fixed
    // seed makes the sequence the same for each new camera.
    m_uRandom = 0x6D2B79F5u;
    ResetStatus();
    // Set before the push below, so SetCameraMode sees no change and returns early. Otherwise it
    // would build a view while m_ePlayMode, the index into the presets, is not yet set.
    m_eMode = CAMERAMODE_GAME;
    m_nVariant = 0;
    m_nAngleStep = 0;
    m_nDepth = 0;
    m_nShift = 0;
    for (int& m : m_eModeStack)
        m = CAMERAMODE_NONE;
    PushCameraMode(CAMERAMODE_GAME);
    m_ePlayMode = CAMERA_PLAY_MODE_0;
}

CGVCamera::~CGVCamera() {}

void CGVCamera::AttachToMatch(CAIManager* manager)
{
    if (!manager)
        return;
    SetupManager(manager->GetDevice(), manager->GetInputManager(), manager->GetVectorHelper(), manager->GetFootBall(),
                 manager->GetTeamManager(), manager->GetAnimationManager(), manager->GetPlayerShove(), this, manager);
}

void CGVCamera::PushCameraMode(int mode)
{
    if (m_nDepth >= kStackDepth) {
        // Pushes that were never popped: the requested view still shows, in place of the top.
        GV_LOG_WARN("[CGVCamera] PushCameraMode(%d): the mode stack is full (%d); it replaces mode %d on top", mode,
                    kStackDepth, m_eModeStack[kStackDepth - 1]);
        m_eModeStack[kStackDepth - 1] = mode;
        SetCameraMode(mode);
        return;
    }
    // Counted before the switch: a kick-off zoom resumed at its end pops itself inside it.
    m_eModeStack[m_nDepth++] = mode;
    SetCameraMode(mode);
}

// With game, placement and replay stacked, one pop shows the placement again. Popping the last
// entry, or an empty stack, leaves the depth at 0 and shows the game view.
void CGVCamera::PopCameraMode()
{
    --m_nDepth;
    if (m_nDepth <= 0) {
        m_nDepth = 0;
        SetCameraMode(CAMERAMODE_GAME);
        return;
    }
    m_eModeStack[m_nDepth] = CAMERAMODE_NONE;
    const int top = m_eModeStack[m_nDepth - 1];
    SetCameraMode(top);
    // Coming back to a set piece frames the taker afresh (a replay moved the view).
    if (top == CAMERAMODE_PLACEMENT)
        ResetPlacementMode();
    else if (top == CAMERAMODE_THROWIN)
        ResetThrowInMode();
}

// The argument is ignored. The stack is emptied without visiting the modes on it, and the game
// view becomes its one entry.
void CGVCamera::ResetCameraModeStack(int)
{
    m_nDepth = 0;
    for (int& m : m_eModeStack)
        m = CAMERAMODE_NONE;
    PushCameraMode(CAMERAMODE_GAME);
}

void CGVCamera::SetCameraMode(int mode)
{
    if (mode == m_eMode)
        return;
    // Remembered for the test below and for the kick-off view, which chooses its zoom by the mode
    // it came from.
    m_ePrevMode = m_eMode;
    m_eMode = mode;
    // A replay in the middle of the kick-off zoom resumes the zoom where it was.
    const bool zoomAndReplay = (m_ePrevMode == CAMERAMODE_KICKOFF && mode == CAMERAMODE_REPLAY) ||
                               (m_ePrevMode == CAMERAMODE_REPLAY && mode == CAMERAMODE_KICKOFF);
    if (!zoomAndReplay)
        m_nFrame = 0;
    if (mode == CAMERAMODE_REPLAY)
        m_eReplayView = CAMERAREPLAYMODE_FREE;
    // The view is rebuilt at once, so the eye fits the new mode before the next UpdateCamera.
    GenerateViewMatrix();
}

void CGVCamera::EnterShot(int mode)
{
    // Cleared here because SetCameraMode leaves the counter alone when the mode does not change,
    // and a shot entered twice in a row has to start over.
    m_nFrame = 0;
    // Read before the push, which changes m_eMode.
    const bool switching = m_eMode != mode;
    PushCameraMode(mode);
    // The switch rebuilt the view already.
    if (!switching)
        GenerateViewMatrix();
}

// ---- entries ----

void CGVCamera::SetPlacementMode(M3DXVector3 spot, int* aimAngle, int variant)
{
    m_PlacementPos = M3DXVector3(spot.x, 0, spot.z);
    // The pointer is kept, not the angle, so the view follows the aim as it changes. The integer
    // must outlive the placement shot.
    m_pAimAngle = aimAngle;
    m_nVariant = variant;
    // Reset comes before the push because the push builds the view from the look-at point and
    // distance set here.
    ResetPlacementMode();
    PushCameraMode(CAMERAMODE_PLACEMENT);
}

void CGVCamera::SetThrowInMode(CPlayer* thrower)
{
    // Kept by pointer and read whenever the view is built, so the player must exist for as long as
    // the throw-in shot can be shown.
    m_pThrowInPlayer = thrower;
    ResetThrowInMode();
    PushCameraMode(CAMERAMODE_THROWIN);
}

void CGVCamera::ResetPlacementMode()
{
    m_Focus = m_PlacementPos / 16;
    // The smoothed focus jumps along with the focus, so a play view that follows glides from the
    // set piece and not from an older place.
    m_SmoothFocus = m_Focus;
    m_LookAt = m_Focus;
    int raise, distance;
    switch (m_nVariant) {
    case 0:
        raise = 450;
        distance = 2200;
        break;
    case 1:
        raise = 500;
        distance = 2700;
        break;
    default:
        raise = 300;
        distance = 1800;
        break;
    }
    m_LookAt.y += raise;
    m_nDistance = distance;
    m_PlacementDir = TurnY(M3DXVector3(0, 0, -4096), m_pAimAngle ? *m_pAimAngle : 0);
    m_PlacementDir.Normalize();
}

void CGVCamera::ResetThrowInMode()
{
    // Without a thrower the earlier look-at point stays.
    if (m_pThrowInPlayer) {
        m_LookAt = m_pThrowInPlayer->m_Status.position / 16;
        m_LookAt.y += 270;
    }
    // The throw-in view uses its own literal 1100 for the eye, so a change of distance has to be
    // made in both places.
    m_nDistance = 1100;
    m_PlacementDir = M3DXVector3(0, 0, -4096);
}

void CGVCamera::ResetStatus()
{
    m_SmoothFocus = M3DXVector3(0, 0, 0);
    m_LookAt = M3DXVector3(0, 0, 0);
}

void CGVCamera::SetCameraPlayMode(int preset)
{
    m_ePlayMode = preset >= 0 && preset < CAMERA_PLAY_MODE_COUNT ? preset : CAMERA_PLAY_MODE_0;
}

// ---- per frame ----

void CGVCamera::UpdateCamera()
{
    // The walk-on shots move while the match runs.
    if (m_eMode == CAMERAMODE_ENTRANCE && !(m_pAIManager && m_pAIManager->IsPaused()))
        MoveEntranceShot();
    // The walk-on, the set pieces and the celebration frame themselves.
    if (m_eMode != CAMERAMODE_ENTRANCE && m_eMode != CAMERAMODE_PLACEMENT && m_eMode != CAMERAMODE_THROWIN &&
        m_eMode != CAMERAMODE_CELEBRATE)
        GetFocusPos();
    // Comes last because the eye is placed relative to the look-at point found above.
    GenerateViewMatrix();
}

MtxFx44 CGVCamera::GetViewMatrix() const
{
    MtxFx44 m;
    const M3DXVector3 up(0, 4096, 0);
    M3DXMatrix_CameraLookAt(&m_Eye, &m_LookAt, &up, &m);
    return m;
}

M3DXVector3 CGVCamera::GetEyePos() const { return m_Eye * 16; }

M3DXVector3 CGVCamera::GetLookAtPos() const { return m_LookAt * 16; }

void CGVCamera::BeginNewSort()
{
    // Height is dropped, so the sort starts from a point on the ground.
    m_NearByPlayerSort.BeginNewSort(M3DXVector3(m_LookAt.x, 0, m_LookAt.z), m_ViewDir);
}

void CGVCamera::BeginNewSort_ForClientPlacement(M3DXVector3 takerPos, int angle)
{
    m_NearByPlayerSort.BeginSortAlongAim(takerPos, angle);
}

// Distance is split by elevation into height and ground length, and the ground length by heading
// into x and z. With distance 4200, elevation 0x1555 and heading 0 the offset is about 2100 up and
// 3637 along +z.
M3DXVector3 CGVCamera::SphericalOffset(int distance, int elevation, int heading)
{
    const int flat = distance * M3DXCosIdx(elevation) / 4096;
    return M3DXVector3(flat * M3DXSinIdx(heading) / 4096, distance * M3DXSinIdx(elevation) / 4096,
                       flat * M3DXCosIdx(heading) / 4096);
}

M3DXVector3 CGVCamera::TurnY(const M3DXVector3& v, int angle)
{
    MtxFx44 m;
    M3DXMatrix_DefRotateY(angle, &m);
    M3DXVector3 out;
    M3DXMatrix_TransformVector(&m, &v, &out);
    return out;
}

// ---- the focus of the play views ----

void CGVCamera::GetFocusPos()
{
    if (!m_pFootBall)
        return;
    const CFootBall* ball = m_pFootBall;
    const M3DXVector3 render(ball->m_RenderPosition[0], ball->m_RenderPosition[1], ball->m_RenderPosition[2]);
    const FOOTBALLSTATE kind = ball->m_eState;
    if (m_eMode == CAMERAMODE_REPLAY) {
        m_Focus = M3DXVector3(render.x, render.y + kReplayFocusHeight, render.z);
    } else if ((kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_LONGBALL || kind == FOOTBALLSTATE_CROSS) &&
               !ball->IsBallArriveTarget()) {
        // Ahead of a long ball in the first half of its flight, catching up in the second.
        M3DXVector3 target;
        int targetFrame = 0;
        ball->GetBallTargetPosition(&target, &targetFrame);
        // The full lead of 10000 holds up to half the flight, then shrinks in a straight line. For
        // a target at frame 60, frame 45 gives 10000 * (60 - 45) / 30 = 5000, and frame 60 gives
        // 0.
        const int half = targetFrame / 2;
        const int f = ball->m_Buffer.currentFrame;
        M3DXVector3 lead;
        ball->GetBallMovingToward(&lead);
        lead.Normalize();
        lead = lead * kLongBallLead / 4096;
        if (f >= half) {
            // A flight to its target in under two frames has nothing left to lead.
            lead = half > 0 ? lead * (2 * half - f) / half : M3DXVector3(0, 0, 0);
        }
        // The logic position and the lead are both divided by 16, so the full lead moves the focus
        // by 625. The render position used in the other branches needs no division.
        m_Focus = (ball->m_Position + lead) / 16;
        m_Focus.y = 0;
    } else {
        m_Focus = M3DXVector3(render.x, 0, render.z);
    }
    if (m_eMode == CAMERAMODE_GAME)
        CaliberateFocusPos();
    // Order matters: the smoothing works on the clamped focus, and the shift is added to the
    // smoothed result.
    GetLookAtPosByFocusPos();
    AddXDisplaceToLookAtPos();
}

void CGVCamera::CaliberateFocusPos()
{
    const PlayPreset& p = kPlayPreset[m_ePlayMode];
    m_Focus.x = Clamp(m_Focus.x, p.focusMinX, p.focusMaxX);
    m_Focus.z = Clamp(m_Focus.z, p.focusMinZ, p.focusMaxZ);
}

void CGVCamera::GetLookAtPosByFocusPos()
{
    const M3DXVector3 d = m_Focus - m_SmoothFocus;
    const int length = d.Length();
    // Close gaps are closed at once, since length / 6 in whole numbers reaches 0 below 6 and the
    // focus would never arrive. A gap of 600 moves by 100 in this frame.
    if (length < 10) {
        m_SmoothFocus = m_Focus;
        return;
    }
    const M3DXVector3 step = CVectorHelper::Vec3FromCoordinateAndLen(length / 6, d.x, d.z);
    m_SmoothFocus.x += step.x;
    m_SmoothFocus.z += step.z;
    // Height is taken over without smoothing.
    m_SmoothFocus.y = m_Focus.y;
}

void CGVCamera::AddXDisplaceToLookAtPos()
{
    const bool replay = m_eMode == CAMERAMODE_REPLAY;
    int state = 0, placement = 0;
    const _TeamShareStatus* s = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;
    if (s) {
        state = s->matchState;
        placement = s->placementState;
    }
    const bool goalOrKickOff = state == MATCH_STATE_GOAL || state == MATCH_STATE_KICKOFF;
    // The camera snaps to the kick-off spot once the players line up.
    if (goalOrKickOff && placement >= PLACEMENT_STATE_POSITIONING && m_pFootBall) {
        const int* r = m_pFootBall->m_RenderPosition;
        m_Focus = replay ? M3DXVector3(r[0], r[1] + kReplayFocusHeight, r[2]) : M3DXVector3(r[0], 0, r[2]);
        // Overrides the smoothing step that has just run, so there is no glide to the kick-off
        // spot.
        m_SmoothFocus = m_Focus;
    }
    const bool throwInSetUp = state == MATCH_STATE_THROWIN && placement < PLACEMENT_STATE_RESTART;
    if (goalOrKickOff || throwInSetUp) {
        // The step equals the largest shift, so one call brings it to zero.
        m_nShift = Approach(m_nShift, 0, kMaxShift);
    } else if (!replay) {
        // Look ahead of the side on the ball.
        const CPlayer* owner = s ? s->pBallOwner : nullptr;
        // While the ball is loose the last owner's side counts, which keeps the shift from falling
        // back during a pass.
        if (!owner && s)
            owner = s->pPrevBallOwner;
        if (owner && owner->m_pTeam)
            m_nShift = Approach(m_nShift, owner->m_pTeam->m_iAttackFlag ? kMaxShift : -kMaxShift, kShiftStep);
        else
            m_nShift = Approach(m_nShift, 0, kMaxShift);
    }
    m_LookAt = m_SmoothFocus;
    if (!replay)
        m_LookAt.x += m_nShift;
    if (m_eMode == CAMERAMODE_GAME) {
        // Clamped after the shift, which could otherwise carry the view past the limit: with
        // preset 0, 8000 + 400 is cut to 7800.
        const int limit = kPlayPreset[m_ePlayMode].lookAtLimitX;
        m_LookAt.x = Clamp(m_LookAt.x, -limit, limit);
    }
}

// ---- the view of each mode ----

void CGVCamera::GenerateViewMatrix()
{
    const PlayPreset& preset = kPlayPreset[m_ePlayMode];
    switch (m_eMode) {
    case CAMERAMODE_GAME:
        m_nDistance = preset.distance;
        m_nElevation = preset.elevation;
        m_nHeading = 0;
        m_Eye = m_LookAt + SphericalOffset(m_nDistance, m_nElevation, m_nHeading);
        break;
    case CAMERAMODE_KICKOFF: {
        if (m_ePrevMode == CAMERAMODE_GAME || m_ePrevMode == CAMERAMODE_REPLAY) {
            // The zoom slows as it ends, because the remaining frames are squared. In preset 0 the
            // distance is 1600 at frame 0, 3550 at frame 20 and 4199 at frame 39, next to the game
            // view's 4200.
            const int left = kKickOffFrames - m_nFrame;
            switch (m_ePlayMode) {
            case CAMERA_PLAY_MODE_1:
                m_nDistance = 3200 - 2600 * left * left / 1600;
                break;
            case CAMERA_PLAY_MODE_2:
                m_nDistance = 5100 - 2 * left * left;
                break;
            default:
                m_nDistance = 4200 - 2600 * left * left / 1600;
                break;
            }
            m_nElevation = preset.elevation;
            m_nHeading = 0;
        }
        m_Eye = m_LookAt + SphericalOffset(m_nDistance, m_nElevation, m_nHeading);
        // The game view that follows starts without a sideways shift.
        m_nShift = 0;
        if (++m_nFrame > kKickOffFrames - 1) {
            m_nFrame = kKickOffFrames;
            // The pop switches the mode and runs this method again for the mode beneath, which
            // sets the eye anew. Code placed after it would act on that view, not on the zoom.
            PopCameraMode();
        }
        break;
    }
    case CAMERAMODE_PLACEMENT: {
        m_ViewDir = TurnY(M3DXVector3(0, 0, -4096), m_pAimAngle ? -*m_pAimAngle : 0);
        m_ViewDir.Normalize();
        // The eye stands behind the look-at point, against the view direction. At angle 0 the view
        // runs along -z, so the eye is m_nDistance away on the +z side.
        m_Eye = m_LookAt - m_ViewDir * m_nDistance / 4096;
        if (m_nVariant == 1)
            m_Eye.y += 400;
        break;
    }
    case CAMERAMODE_THROWIN: {
        // Read afresh each time, so the camera swings round as the thrower turns.
        const int facing = m_pThrowInPlayer ? m_pThrowInPlayer->m_Animation.facing : 0;
        m_ViewDir = TurnY(M3DXVector3(0, 0, -4096), -facing);
        m_ViewDir.Normalize();
        m_Eye = m_LookAt - m_ViewDir * 1100 / 4096;
        break;
    }
    case CAMERAMODE_ENTRANCE:
        UpdateEntranceCamera();
        break;
    case CAMERAMODE_INJURY:
    case CAMERAMODE_CARD:
        UpdateInjuryCardCamera();
        break;
    case CAMERAMODE_HALFTIME:
    case CAMERAMODE_ENDMATCH:
        UpdateHalfEndCamera();
        break;
    case CAMERAMODE_CELEBRATE:
        UpdateCeleberateCamera();
        break;
    case CAMERAMODE_REPLAY:
        UpdateReplayCamera();
        break;
    // Other modes keep the eye and look-at point they had.
    default:
        break;
    }
}

int CGVCamera::Random(int n)
{
    // Advances m_uRandom, so the result depends on how many draws this camera has made before.
    return XorShift32UpTo(m_uRandom, n);
}
