// The match camera's scripted shots: the walk-on, injury, card, half time, end of match, goal
// celebration and replay views. Each is chosen when its mode is entered and moves with fixed
// steps per frame; all coordinates are render units.

#include "view/GVCamera.h"

#include "engine/KeyBits.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/MatchLink.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "app/GameApp.h"
#include "view/ViewMath.h"

using viewmath::Clamp;

namespace {

// The walk-on's opening shot by stadium: eye, target and the per-frame move (eye rise, or pan
// step while the pan is at most 5999).
struct EntranceShot {
    M3DXVector3 eye;
    M3DXVector3 target;
    int rise = 0;
    int pan = 0;
};

// Called once to place the shot and again on each move for its rise or pan, so both calls must
// pass the same stadium. Each shot sets just one of the two moves and leaves the other 0.
EntranceShot OpeningShot(int stadium)
{
    switch (stadium) {
    case 0:
        return {M3DXVector3(-11840, 368, 4000), M3DXVector3(8448, 4000, 4320), 6, 0};
    case 1:
        return {M3DXVector3(10400, 1600, -6608), M3DXVector3(-8448, 3200, 5376), 6, 0};
    case 3:
    case 4:
        return {M3DXVector3(10400, 1600, -6608), M3DXVector3(-8448, 3200, 5376), 0, 20};
    case 5:
    case 6:
    case 9:
    case 11:
        return {M3DXVector3(-9120, 400, 6400), M3DXVector3(8448, 3840, -5376), 0, 20};
    case 8:
        return {M3DXVector3(10400, 448, -6080), M3DXVector3(-8448, 3520, 1280), 0, 12};
    default:
        return {M3DXVector3(-10400, 1600, 6608), M3DXVector3(8448, 3200, -5376), 0, 20};
    }
}

// In 65536ths of a full turn. The test comes before the step, so the angle ends one step past the
// limit: steps of 20 and of 12 both stop at exactly 6000, about 33 degrees, after 300 or 500
// moves.
constexpr int kPanLimit = 5999;
// Shot 1 looks up the tunnel until the target passes this z, then cuts to the far end.
constexpr int kTunnelCutZ = -6564;
// Also the mark that the cut has been made: MoveEntranceShot compares the eye's z with it, so shot
// 1 must not start at this value (it starts at 6080).
constexpr int kTunnelCutEyeZ = 7680;

// The four diagonals around a player: variant 0..3 gives (+,+), (-,+), (+,-), (-,-).
M3DXVector3 Diagonal(int s, int height, int variant)
{
    return M3DXVector3(variant & 1 ? -s : s, height, variant & 2 ? -s : s);
}

M3DXVector3 RenderPos(const CPlayer* p)
{
    // p must not be null; the callers test the player first and keep their last look-at when there
    // is none.
    return M3DXVector3(p->m_Animation.renderPosition[0], p->m_Animation.renderPosition[1],
                       p->m_Animation.renderPosition[2]);
}

} // namespace

// ---- entries ----

void CGVCamera::SetEntranceMode(int shot)
{
    // The variant goes in before SetupEntranceShot, which picks the positions by it. The angle
    // step returns to 0 because UpdateEntranceCamera turns the view by it, and the half-time shots
    // leave a player number there.
    m_nVariant = shot;
    SetCameraMode(CAMERAMODE_ENTRANCE);
    SetupEntranceShot();
    m_nAngleStep = 0;
    m_nFrame = 0;
    GenerateViewMatrix();
}

void CGVCamera::SetCeleberateMode()
{
    // Random includes its upper end, so this gives 0..3, one for each of Diagonal's four corners.
    m_nVariant = Random(3);
    EnterShot(CAMERAMODE_CELEBRATE);
}

void CGVCamera::SetHalfMatchMode()
{
    // 0 is the run along the touchline, 1 and 2 the player shot from the -x or the +x side.
    m_nVariant = Random(2);
    // Both devices of a multiplayer match show the same pictures.
    if (IsMultiPlayerClient())
        m_nVariant = 0;
    // Holds no angle in this mode: 0..9 picks a player of team 0, 10..19 one of team 1.
    m_nAngleStep = Random(19);
    EnterShot(CAMERAMODE_HALFTIME);
}

void CGVCamera::SetEndMatchMode()
{
    m_nVariant = Random(2);
    if (IsMultiPlayerClient())
        m_nVariant = 0;
    m_nAngleStep = Random(19);
    EnterShot(CAMERAMODE_ENDMATCH);
}

void CGVCamera::SetInjuryMode()
{
    // A repeated request while the shot runs is ignored; otherwise a new side would be drawn and
    // the picture would jump.
    if (m_eMode == CAMERAMODE_INJURY)
        return;
    m_nVariant = Random(3);
    GetFocusPos();
    EnterShot(CAMERAMODE_INJURY);
}

void CGVCamera::SetRefereeRaiseCardMode()
{
    if (m_eMode == CAMERAMODE_CARD)
        return;
    m_nVariant = Random(3);
    GetFocusPos();
    EnterShot(CAMERAMODE_CARD);
}

void CGVCamera::SetReplayCameraMode(int view)
{
    m_nReplayVariant = 0;
    m_eReplayView = view;
    if (view == CAMERAREPLAYMODE_CARD || view == CAMERAREPLAYMODE_OWNGOAL)
        m_nReplayVariant = Random(3);
    m_nFrame = 0;
    GenerateViewMatrix();
}

bool CGVCamera::IsMultiPlayerClient() const
{
    // The match's link to the other device, when it has one.
    const IMatchLink* link = m_pDevice ? m_pDevice->GetMatchLink() : nullptr;
    return link && !link->IsHost();
}

CPlayer* CGVCamera::GetCardedPlayer() const
{
    // The offender is looked for in the team opposite the one that restarts play. An index outside
    // 0..10 gives no player.
    if (!m_pTeamManager)
        return nullptr;
    const CTeam* restart = m_pTeamManager->m_ShareStatus.pRestartTeam;
    CTeam* carded = restart ? restart->m_pOpTeam : nullptr;
    if (!carded || carded->m_iCardPlayerIndex < 0 || carded->m_iCardPlayerIndex > 10)
        return nullptr;
    return carded->GetPlayer(carded->m_iCardPlayerIndex);
}

// ---- walk-on ----

void CGVCamera::SetupEntranceShot()
{
    // A variant without a case, such as 2, keeps the eye and target it finds, and MoveEntranceShot
    // leaves them still too.
    switch (m_nVariant) {
    case 0: {
        const EntranceShot shot = OpeningShot(m_pDevice ? m_pDevice->m_NewMatchInfo.stadium : 0);
        m_Eye = shot.eye;
        m_Focus = shot.target;
        break;
    }
    case 1:
        m_Eye = M3DXVector3(0, 32, 6080);
        m_Focus = M3DXVector3(0, 2400, -6400);
        break;
    case 3:
        m_Eye = M3DXVector3(-2560, 160, 2880);
        m_Focus = M3DXVector3(0, 400, 0);
        break;
    case 4:
        m_Eye = M3DXVector3(-9440, 240, 640);
        m_Focus = M3DXVector3(0, 160, 1120);
        break;
    // Elevation 0x1555 is about 30 degrees and heading 0x8000 half a turn, so the eye starts near
    // (0, 800, -1386), measured from the origin and not from the target.
    case 5:
        // Behind the centre on the -z side, turning round to the +z side.
        m_Eye = SphericalOffset(1600, 0x1555, 0x8000);
        m_Focus = M3DXVector3(50, 0, 0);
        break;
    default:
        break;
    }
}

void CGVCamera::MoveEntranceShot()
{
    switch (m_nVariant) {
    case 0: {
        const EntranceShot shot = OpeningShot(m_pDevice ? m_pDevice->m_NewMatchInfo.stadium : 0);
        m_Eye.y += shot.rise;
        if (shot.pan && m_nAngleStep <= kPanLimit)
            m_nAngleStep += shot.pan;
        break;
    }
    case 1:
        // Before the cut the target sinks back one unit a move from z -6400, so the 165th move
        // reaches -6565 and cuts. From then on the target climbs from far below the eye and the
        // view tilts up.
        if (m_Eye.z == kTunnelCutEyeZ) {
            m_Focus.y += 20;
        } else if (--m_Focus.z < kTunnelCutZ) {
            m_Eye = M3DXVector3(0, 960, kTunnelCutEyeZ);
            m_Focus = M3DXVector3(0, -3200 + 10, -6400);
        }
        break;
    case 3:
        m_Eye.x += 17;
        m_Focus.x -= 4;
        break;
    case 4:
        m_Eye.y += 5;
        break;
    case 5:
        // Each move turns the eye about 1.4 degrees round the target at a constant distance. Both
        // coordinates are tested because x is already about 0 at the start; the z test is what
        // lets the turn begin.
        if (!(m_Eye.x >= 0 && m_Eye.z > 0))
            m_Eye = m_Focus - TurnY(m_Focus - m_Eye, 250);
        break;
    default:
        break;
    }
}

void CGVCamera::UpdateEntranceCamera()
{
    // Looks from the eye towards the target, panned by the angle step.
    M3DXVector3 dir = m_Eye - m_Focus;
    dir.Normalize();
    // Points from the target back to the eye, against the line of sight, which is why the look-at
    // is found by subtracting it. Its length is 4096, so the look-at lies 4096 units ahead however
    // far off the target is.
    m_ViewDir = TurnY(dir, m_nAngleStep);
    m_LookAt = m_Eye - m_ViewDir;
}

// ---- injury and card ----

void CGVCamera::UpdateInjuryCardCamera()
{
    const CPlayer* who = nullptr;
    if (m_eMode == CAMERAMODE_INJURY)
        who = m_pTeamManager ? m_pTeamManager->m_ShareStatus.pFoulVictim : nullptr;
    else
        who = GetCardedPlayer();
    // With no player to show, the look-at stays where it was and the eye is still placed around
    // it.
    if (who)
        m_LookAt = RenderPos(who);
    m_nDistance = 2400;
    m_nElevation = 0xA1D;
    // Variants 0..3 give 45, 135, 225 and 315 degrees. With elevation 0xA1D, about 14 degrees, the
    // eye stands some 590 units above the player.
    m_nHeading = 0x4000 * m_nVariant + 0x2000;
    m_Eye = m_LookAt + SphericalOffset(m_nDistance, m_nElevation, m_nHeading);
    ++m_nFrame;
}

// ---- half time and end of match ----

void CGVCamera::UpdateHalfEndCamera()
{
    // At the end of the match the first 100 frames show the run or a player, frames 100 to 299 the
    // tilt, and the circling view follows. At half time the run lasts 300 frames before the
    // circling view; a player shot returns early, so its frame count stands still.
    const bool end = m_eMode == CAMERAMODE_ENDMATCH;
    const int t = m_nFrame;
    const bool ballAtMinusX = m_pFootBall && m_pFootBall->m_Position.x < 0;
    if (m_nVariant != 0 && (!end || t < 100)) {
        // A player picked by the angle step, seen from high on the touchline.
        const int s = m_nAngleStep;
        // Both halves of the range map to 1..10, so index 0 is not picked: 3 gives team 0 with 4,
        // and 13 gives team 1 with 4.
        CPlayer* who = nullptr;
        if (m_pTeamManager)
            who = s < 10 ? m_pTeamManager->GetTeam(0)->GetPlayerNear(Clamp(s + 1, 0, 10))
                         : m_pTeamManager->GetTeam(1)->GetPlayerNear(Clamp(s - 9, 0, 10));
        if (who) {
            const M3DXVector3 p = RenderPos(who);
            m_LookAt = M3DXVector3(p.x, 40, p.z);
        }
        m_Eye = M3DXVector3(m_nVariant == 1 ? -4000 : 4000, 800, 5376);
        // The half-time player shot holds for the whole interval.
        if (!end)
            return;
    } else if (m_nVariant == 0 && t < (end ? 100 : 300)) {
        // Dolly along the touchline.
        m_Eye = M3DXVector3(ballAtMinusX ? -9248 : 9248, 200, 20 * t - 6576);
        // The target stays fixed while the eye passes it, so the view swings round during the run.
        // At half time the eye goes from z -6576 to -596.
        m_LookAt = M3DXVector3(0, 40, -2688);
    } else if (end && t < 300) {
        // From the far touchline the view tilts up.
        const int a = 10 * (t - 60);
        // The angle starts at 400 on frame 100 and reaches 2390 on frame 299, a tilt from about 2
        // to 13 degrees.
        m_Eye = M3DXVector3(0, 1000, -6576);
        m_LookAt = m_Eye + M3DXVector3(0, M3DXSinIdx(a), M3DXCosIdx(a));
    } else {
        // Round the centre, a full turn every 2048 frames.
        const int a = 32 * (t - 300);
        // Starts at angle 0 with the eye at (0, 2000, 9000). Multiplying before dividing by 4096
        // keeps the precision, and 9000 * 4096 fits easily in an int.
        m_LookAt = M3DXVector3(0, 1000, 0);
        m_Eye = M3DXVector3(9000 * M3DXSinIdx(a) / 4096, 2000, 9000 * M3DXCosIdx(a) / 4096);
    }
    ++m_nFrame;
}

// ---- goal celebration ----

void CGVCamera::UpdateCeleberateCamera()
{
    const CPlayer* scorer = m_pTeamManager ? m_pTeamManager->m_ShareStatus.pGoalScorer : nullptr;
    if (scorer) {
        const M3DXVector3 p = RenderPos(scorer);
        m_LookAt = M3DXVector3(p.x, 40, p.z);
        if (m_nFrame <= 100) {
            // 2700 sin(0x2000): one of the four diagonals at 2700.
            const int s = 2700 * M3DXSinIdx(0x2000) / 4096;
            // s is about 1909, so the eye is 2700 units away on the ground and 600 above the
            // look-at.
            m_Eye = m_LookAt + Diagonal(s, 600, m_nVariant);
        } else {
            // From beyond the scorer's run target, looking back at him.
            M3DXVector3 target = IsMultiPlayerClient() ? M3DXVector3(0, 0, 0) : scorer->m_Status.destination;
            // Logic units: 67584 is 4224 render units, the middle of the half that holds the
            // target.
            const M3DXVector3 centre(target.x < 0 ? -67584 : 67584, 0, 0);
            M3DXVector3 out = target - centre;
            out.Normalize();
            // The normalised vector is 4096 long, so this adds 65536 logic units, or 4096 render
            // units, away from that middle. A target at render x 8448, z 0 puts the eye at x
            // 12544; a client's origin target puts it at x -4096.
            target += out * 16;
            m_Eye = M3DXVector3(target.x / 16, 1000, target.z / 16);
        }
    }
    ++m_nFrame;
}

// ---- replay ----

void CGVCamera::UpdateReplayCamera()
{
    if (!m_pFootBall)
        return;
    const int* ball = m_pFootBall->m_RenderPosition;
    const bool ballAtMinusX = m_pFootBall->m_Position.x < 0;
    switch (m_eReplayView) {
    case CAMERAREPLAYMODE_FREE: {
        // Each key is tested on its own, so two may act in one frame and opposite ones cancel out.
        if (m_pDevice->IsKeyHold(KEY_UP))
            m_nDistance -= 100;
        if (m_pDevice->IsKeyHold(KEY_DOWN))
            m_nDistance += 100;
        if (m_pDevice->IsKeyHold(KEY_UP_LEFT))
            m_nHeading += 0x100;
        if (m_pDevice->IsKeyHold(KEY_UP_RIGHT))
            m_nHeading -= 0x100;
        if (m_pDevice->IsKeyHold(KEY_DOWN_LEFT))
            m_nElevation += 0x100;
        if (m_pDevice->IsKeyHold(KEY_DOWN_RIGHT))
            m_nElevation -= 0x100;
        // The elevation limits, about 1 and 66 degrees, keep the eye above the look-at and short
        // of straight overhead. The limits come before the eye is worked out, so it follows the
        // limited values in the same frame.
        m_nDistance = Clamp(m_nDistance, 1000, 8000);
        m_nElevation = Clamp(m_nElevation, 200, 12000);
        m_LookAt.x = Clamp(m_LookAt.x, -8448, 8448);
        m_LookAt.z = Clamp(m_LookAt.z, -5376, 5376);
        m_Eye = m_LookAt + SphericalOffset(m_nDistance, m_nElevation, m_nHeading);
        break;
    }
    case CAMERAREPLAYMODE_GOAL_A:
        // The look-at takes a fixed height, so a ball in the air does not make the picture bob.
        // The eye stands on the outer side of the ball, towards the end it is at.
        m_LookAt = M3DXVector3(ball[0], 40, ball[2]);
        m_Eye = m_LookAt + (ballAtMinusX ? M3DXVector3(-2600, 2400, -2600) : M3DXVector3(2600, 2400, 2600));
        break;
    case CAMERAREPLAYMODE_GOAL_B:
        m_LookAt = M3DXVector3(ball[0], 40, ball[2]);
        // Here the x offset points the other way, so the eye looks from the midfield side towards
        // the end.
        m_Eye = m_LookAt + (ballAtMinusX ? M3DXVector3(4100, 2900, -1900) : M3DXVector3(-4100, 2900, 1900));
        break;
    case CAMERAREPLAYMODE_CARD:
    case CAMERAREPLAYMODE_OWNGOAL: {
        const CPlayer* who = nullptr;
        if (m_eReplayView == CAMERAREPLAYMODE_CARD)
            who = GetCardedPlayer();
        else if (m_pTeamManager)
            who = m_pTeamManager->m_ShareStatus.pGoalScorer;
        if (who) {
            const M3DXVector3 p = RenderPos(who);
            m_LookAt = M3DXVector3(p.x, 40, p.z);
        }
        // 3000 sin(0x2000).
        const int s = 3000 * M3DXSinIdx(0x2000) / 4096;
        m_Eye = m_LookAt + Diagonal(s, 600, m_nReplayVariant);
        break;
    }
    case CAMERAREPLAYMODE_OFFSIDE: {
        const CPlayer* who = m_pTeamManager ? m_pTeamManager->m_ShareStatus.pOffsidePlayer : nullptr;
        if (who) {
            const M3DXVector3 p = RenderPos(who);
            m_LookAt = M3DXVector3(p.x, 20, p.z);
        }
        m_Eye = m_LookAt + M3DXVector3(ballAtMinusX ? 120 : -120, 1600, 6400);
        if (m_Eye.z > 7876)
            m_Eye.z = 7876;
        break;
    }
    default:
        break;
    }
    // Applies to each view after its own placing, and moves the eye but not the look-at. In the
    // first goal view a ball at x 8000 would put the eye at 10600; it stops at 9472 and looks more
    // steeply along x.
    m_Eye.x = Clamp(m_Eye.x, -9472, 9472);
    m_Eye.z = Clamp(m_Eye.z, -6400, 6400);
}
