/*
 * Takes a player over the ground to a destination point and decides how fast, and in which stride,
 * he covers the way. Start stores and clamps the point, then DoAction either finishes, brakes,
 * detours through the TURNON state or sets him running. Update first looks for a human's change of
 * mind and for contact with the ball, then for tackles, then steers, and tests arrival last; its
 * early returns mean the run has ended or handed over. The methods share m_Param, which
 * ModifyDestination may rewrite in mid-run, and pass their results on through the velocity,
 * targetSpeed and direction of the player status.
 */
#include "match/player/PlayerStateRunTo.h"

#include "engine/KeyBits.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

#include <cstdint>

using namespace playerlocal;

namespace {

// An arriving runner is set onto his point when it lies this near (23 cm), or within his step.
constexpr int kArrivalSnap = 600;

} // namespace

// Works on the copy in m_Param, so a caller stores the new point there first and publishes it to
// the status destination only afterwards.
void CPlayerState_RunTo::KeepDestinationInRange()
{
    // In open play a run ends at the edge of the pitch's surroundings: the turns and runs that
    // follow it keep a player inside them, and one who had run beyond would be set back at once.
    if (m_pPlayer->GetMatchState() == MATCH_STATE_OPENPLAY)
        ClampToRange(&m_Param.destination);
}

// Measured afresh from the present position, with height dropped so that lengths and angles are
// those on the ground.
M3DXVector3 CPlayerState_RunTo::ToDestination() const
{
    M3DXVector3 d = m_Param.destination - m_pStatus->position;
    d.y = 0;
    return d;
}

bool CPlayerState_RunTo::IsEasyComputerSide() const { return m_pPlayer->GetDifficulty() < 2 && !m_pPlayer->HasTeamInput(); }

// Picks the stride whose pace lies nearest, with limits halfway between neighbouring paces. For
// example, with jog 40, run 60 and sprint 80, a speed of 70 gives RUN_FAST, 50 gives RUN, 40 gives
// STEPFORWARD and 39 gives the caller's slow stride. The tests go from fast to slow and rely on
// the paces rising in that order.
int CPlayerState_RunTo::LevelBehavior(int speed, int slow) const
{
    const _PlayerStatus& st = *m_pStatus;
    if (speed >= (st.runSpeed + st.sprintSpeed) / 2)
        return PLAYER_BEHAVIOR_RUN_FAST;
    if (speed >= (st.jogSpeed + st.runSpeed) / 2)
        return PLAYER_BEHAVIOR_RUN;
    if (speed < st.jogSpeed)
        return slow;
    return PLAYER_BEHAVIOR_STEPFORWARD;
}

void CPlayerState_RunTo::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param) {
        SetComplete(true);
        return;
    }
    m_Param = *static_cast<_State_Param_RunTo*>(param);
    m_Param.destination.y = 0;
    KeepDestinationInRange();
    m_iWantedDirection = -1;
    // An easy computer side never sprints.
    if (IsEasyComputerSide()) {
        // Level 0 falls to the default case of byLevel, which is the plain run pace.
        if (m_Param.mode == RUNTO_MODE_LEVEL)
            m_Param.speed = 0;
        else if (m_Param.mode == RUNTO_MODE_SPEED && m_Param.speed > m_pStatus->runSpeed)
            m_Param.speed = m_pStatus->runSpeed;
    }
    // The clamp above may have moved the point, so the distance is taken after it. Standing
    // exactly on the point leaves no direction to run in, so the run ends here.
    const M3DXVector3 d = ToDestination();
    if (d.x == 0 && d.z == 0) {
        SetComplete(true);
        return;
    }
    m_pStatus->destination = m_Param.destination;
    // Lets UpdateDirection swing the heading round gradually instead of jumping to the new line.
    m_bTurning = 1;
    m_StartPosition = m_pStatus->position;
    DoAction();
}

// The turn may have changed where he stands and faces, so the whole decision is made again rather
// than the old velocity taken up.
void CPlayerState_RunTo::ResumeState()
{
    CPlayerState::ResumeState();
    DoAction();
}

// Cached input is dropped only on completion, not when the flag is reset. Hand-overs in this state
// complete it before they start the next state or command, so the clearing comes first.
void CPlayerState_RunTo::SetComplete(bool complete)
{
    CPlayerState::SetComplete(complete);
    if (complete && m_pPlayer)
        m_pPlayer->ClearInputCache(0, 1);
}

// Chooses the first action of a run, and again after a turn. The order matters: a point nearer
// than one step of the present velocity ends the run before any turn is considered, so with 300
// left and a velocity of 400 he is done.
void CPlayerState_RunTo::DoAction()
{
    const int distance = GroundLength(ToDestination());
    if (distance < GroundLength(m_pStatus->velocity)) {
        SetComplete(true);
        return;
    }
    if (!CheckNeedTurnTo()) {
        DoRunTo();
        return;
    }
    // Just out of a turn and still far off the line: give the run up rather than turn again.
    if (m_pStatus->prevState == PLAYER_STATE_TURNON && distance >= 65536) {
        SetComplete(true);
        return;
    }
    // While he brakes the run stays active; Update goes on with it and turns him later.
    if (CheckNeedSlowDown())
        return;
    // By the scale given at kArrivalSnap, 2000 is about 77 cm: nearer than that, a point needing a
    // turn is not worth one.
    if (distance >= 2000)
        DoTurnTo();
    else
        SetComplete(true);
}

bool CPlayerState_RunTo::CheckNeedTurnTo() const
{
    if (!m_Param.autoTurn || m_bPaused)
        return false;
    const M3DXVector3 d = ToDestination();
    // Angles are 16-bit, so 12288 is 67.5 degrees, or three of the 16 sectors. The facing is
    // stored signed, and the cast brings it to 0..65535: -16384 becomes 49152.
    return CVectorHelper::TurnExceeds(static_cast<uint16_t>(m_pStatus->facing), d.x, d.z, 12288);
}

// Does more than test: when it returns true it has already braked him, and the caller must leave
// turning and steering for later. Players after the ball are exempt by their commands, so they
// turn at full pace.
bool CPlayerState_RunTo::CheckNeedSlowDown()
{
    _PlayerStatus& st = *m_pStatus;
    const int command = st.command;
    if (st.speed <= st.jogSpeed || command == PLAYER_COMMAND_INPUTHANDLE || command == PLAYER_COMMAND_GETBALL ||
        command == PLAYER_COMMAND_PRESS)
        return false;
    const M3DXVector3 d = ToDestination();
    // Five sectors are 112.5 degrees; a smaller change of direction needs no braking.
    if (Abs(CVectorHelper::DirDiff(st.direction, CVectorHelper::DirFromCoordinate(d.x, d.z))) < 5)
        return false;
    st.targetSpeed -= 100;
    // The old heading is kept and only the length shrinks, so he slows along his present line
    // before turning to the new one.
    st.velocity = Along(st.velocity, st.targetSpeed);
    return true;
}

void CPlayerState_RunTo::DoTurnTo()
{
    const M3DXVector3 d = ToDestination();
    _State_Param_TurnOn turn = {CVectorHelper::DirFromCoordinate(d.x, d.z), PLAYER_STATE_RUNTO, 0};
    // Paused, not completed, since the resume state in the parameter asks TURNON to come back to
    // this run, which then continues in ResumeState.
    PauseState();
    m_pPlayer->SetState(PLAYER_STATE_TURNON, &turn);
}

// With autoTurn he runs facing his way and the mode decides the pace. Without it he keeps his
// facing, and the angle to the destination decides between forward, sideways and backward
// movement.
void CPlayerState_RunTo::DeterminSpeedAndBehavior()
{
    _PlayerStatus& st = *m_pStatus;
    const M3DXVector3 d = ToDestination();
    int behavior = PLAYER_BEHAVIOR_RUN;
    int speed = st.runSpeed;
    auto byLevel = [&](int level) {
        switch (level) {
        case 1: behavior = PLAYER_BEHAVIOR_RUN_FAST, speed = st.sprintSpeed; break;
        case 2: behavior = PLAYER_BEHAVIOR_STEPFORWARD, speed = st.jogSpeed; break;
        case 3: behavior = PLAYER_BEHAVIOR_WALK, speed = st.walkSpeed; break;
        default: behavior = PLAYER_BEHAVIOR_RUN, speed = st.runSpeed; break;
        }
    };
    auto bySpeed = [&](int t) {
        // Held between walk and sprint, so a requested speed of 0 still moves him at walking pace.
        speed = t < st.walkSpeed ? st.walkSpeed : t > st.sprintSpeed ? st.sprintSpeed : t;
        behavior = LevelBehavior(speed, PLAYER_BEHAVIOR_WALK);
    };
    if (m_Param.autoTurn) {
        switch (m_Param.mode) {
        case RUNTO_MODE_LEVEL:
            byLevel(m_Param.speed);
            break;
        case RUNTO_MODE_SPEED:
            bySpeed(m_Param.speed);
            break;
        case RUNTO_MODE_ARRIVE: {
            // Arrive with the ball: the pace the frames left ask for.
            const int f = m_pFootBall ? m_pFootBall->GetBallFrameByPositionShadow(m_Param.destination.x, m_Param.destination.z) -
                                            (m_pFootBall->m_Buffer.currentFrame + 4)
                                      : 0;
            // Frames left until the ball reaches the point, less a margin of four. If it is due at
            // frame 120 and the current one is 96, f is 20, and a distance of 8000 asks for a
            // speed of 400. With no frames left he sprints.
            if (f > 0) {
                speed = GroundLength(d) / f;
                if (speed >= st.sprintSpeed) {
                    speed = st.sprintSpeed;
                    behavior = PLAYER_BEHAVIOR_RUN_FAST;
                } else {
                    behavior =
                        speed < (st.runSpeed + st.sprintSpeed) / 2 ? PLAYER_BEHAVIOR_RUN : PLAYER_BEHAVIOR_RUN_FAST;
                }
            } else {
                speed = st.sprintSpeed;
                behavior = PLAYER_BEHAVIOR_RUN_FAST;
            }
            break;
        }
        default:
            // FOLLOW and KEEPLEVEL start here at sprint pace; Update then trims the velocity to
            // the ball.
            speed = st.sprintSpeed;
            behavior = PLAYER_BEHAVIOR_RUN_FAST;
            break;
        }
    } else {
        // Signed difference in sectors of 22.5 degrees: 3 to 6 either way (67.5 to 135 degrees) is
        // a side step, 7 or more is backwards, and up to 2 counts as forward.
        const int k = CVectorHelper::DirDiff(st.direction, CVectorHelper::DirFromCoordinate(d.x, d.z));
        if (k >= 3 && k <= 6) {
            behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT_M, speed = st.jogSpeed;
        } else if (k <= -3 && k >= -6) {
            behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT, speed = st.jogSpeed;
        } else if (Abs(k) >= 7) {
            if (m_Param.speed == 2)
                behavior = PLAYER_BEHAVIOR_STEPBACKWARD, speed = st.walkSpeed;
            else
                behavior = PLAYER_BEHAVIOR_RUNBACKWARD, speed = st.runSpeed;
        } else if (m_Param.mode == RUNTO_MODE_LEVEL) {
            byLevel(m_Param.speed);
        } else {
            bySpeed(m_Param.speed);
        }
    }
    st.targetSpeed = speed;
    m_pPlayer->SetBehavior(behavior);
}

void CPlayerState_RunTo::DoRunTo()
{
    _PlayerStatus& st = *m_pStatus;
    DeterminSpeedAndBehavior();
    const M3DXVector3 d = ToDestination();
    st.velocity = Along(d, st.targetSpeed);
    // Taken from the present direction sector, not from the destination, so a player stepping
    // sideways or backwards keeps looking the way he did. The mask keeps the sector within 0..15.
    st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(st.direction & 15));
    m_RunDirection = Along(d, 4096);
}

int CPlayerState_RunTo::AngleOf(const M3DXVector3& v) { return m_Angle.Of(v.x, v.z); }

// Turns the run heading toward the destination by at most kMaxTurnPerTick a call, then rebuilds
// the velocity from targetSpeed. The mode-specific speed methods adjust that velocity, so they
// must run after it.
void CPlayerState_RunTo::UpdateDirection()
{
    _PlayerStatus& st = *m_pStatus;
    const M3DXVector3 u = Along(ToDestination(), 4096);
    if (!m_bTurning || !m_Param.autoTurn) {
        m_RunDirection = u;
    } else {
        const int from = AngleOf(m_RunDirection);
        const int to = AngleOf(u);
        const int diff = CVectorHelper::DegreeDiff(from, to);
        // Once the rest of the turn fits into one step the heading locks on and later calls follow
        // the destination directly. A zero heading has no angle to turn from, so it is replaced at
        // once.
        if (Abs(diff) <= kMaxTurnPerTick || (m_RunDirection.x == 0 && m_RunDirection.z == 0)) {
            m_RunDirection = u;
            m_bTurning = 0;
        } else {
            // The mask wraps the angle round the circle: with a step of 1000, 65000 becomes 464.
            m_RunDirection = CVectorHelper::Vec3FromDegreeAndLen(4096, (from + (diff > 0 ? kMaxTurnPerTick : -kMaxTurnPerTick)) & 0xFFFF);
        }
    }
    st.velocity = m_Velocity.Of(st.targetSpeed, m_RunDirection.x, m_RunDirection.z);
    st.velocity.y = 0;
    if (m_Param.autoTurn) {
        const int angle = AngleOf(m_RunDirection);
        st.facing = static_cast<int16_t>(angle);
        st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(angle));
    }
}

// Returns true when another action has taken over, and Update must then stop at once. A ball held
// by someone else is left alone unless its carrier counts as loose.
bool CPlayerState_RunTo::CheckBallChances()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;
    CPlayer* owner = s ? s->pBallOwner : nullptr;

    // A human or a presser may go for a carrier who has let the ball run ahead of him.
    bool loose = false;
    if ((p->m_pInput || st.command == PLAYER_COMMAND_PRESS) && owner && owner->m_pTeam != p->m_pTeam && !owner->IsGK() &&
        owner->m_Status.BallDistance() > st.BallDistance() && m_pFootBall) {
        const int os = owner->m_Status.state;
        if (os == PLAYER_STATE_RUNTO || os == PLAYER_STATE_RUNON || os == PLAYER_STATE_RUNTOWITHBALL || os == PLAYER_STATE_WAIT) {
            M3DXVector3 carrier = owner->m_Status.position, ball = m_pFootBall->m_Position, me = st.position;
            // A carrier heading more than two sectors away from this player, with the ball still
            // within 3000 of him, is not challenged.
            const bool apart = Abs(CVectorHelper::DirDiff(owner->m_Status.direction, st.direction)) > 2 &&
                               owner->m_Status.BallDistance() < 3000;
            if (CVectorHelper::CalculateShadowPointSideInfo(&carrier, &ball, &me) >= 0 && !apart) {
                loose = true;
                // Any value but -1 leads to the turn contact below instead of the trap.
                m_iWantedDirection = st.direction;
            }
        }
    }
    if (owner && owner != p && !loose)
        return false;

    if (st.command != PLAYER_COMMAND_TACKLE) {
        if (p->CheckCoachPresetAction())
            return true;
        if (p->m_pInput) {
            int done = 0;
            p->CheckForInputAction(&done);
            if (done)
                return true;
        }
    }

    _PlayerGetBallParam contact = {};
    const bool ai = !p->m_pInput;
    const int kind = m_pFootBall ? m_pFootBall->m_eState : 0;
    const CPlayer* previous = s ? s->pPrevBallOwner : nullptr;
    const bool mateKicked = previous && previous->m_pTeam == p->m_pTeam;
    // With no direction wanted he just stops the ball. The short-pass interception is for computer
    // players, and not for a ball last owned by their own side.
    if (m_iWantedDirection == -1) {
        if (p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, st.direction, reinterpret_cast<void*>(1), &contact) ||
            (ai && (kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_THROUGHPASS) && !mateKicked &&
             p->CheckPlayerTackleTheShortPass(0, &contact))) {
            SetComplete(true);
            p->StartTrapByContact(contact, st.direction);
            return true;
        }
        return false;
    }
    if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, m_iWantedDirection, nullptr, &contact)) {
        SetComplete(true);
        p->StartTurnOnWithBallByContact(contact, m_iWantedDirection, 0);
        return true;
    }
    // If the contact for turning fails, a computer player sent for the ball still accepts one in
    // his running direction and traps it.
    if (ai && st.command == PLAYER_COMMAND_GETBALL && m_iWantedDirection != st.direction) {
        if (p->CheckPlayerTackleTheShortPass(0, &contact) ||
            p->GetPlayerGetBallAction(PLAYERGETBALL_RUN, st.direction, nullptr, &contact)) {
            SetComplete(true);
            p->StartTrapByContact(contact, st.direction);
            return true;
        }
    }
    return false;
}

// Holds a runner back so that he does not outrun a through pass or long ball going roughly his
// way. Balls nearer than 4800 or at rest leave his speed as it is.
void CPlayerState_RunTo::CheckSpeedToFollowBall()
{
    _PlayerStatus& st = *m_pStatus;
    if (!m_pFootBall || st.BallDistance() <= 4800 || !m_pFootBall->IsBallMoving())
        return;
    const int kind = m_pFootBall->m_eState;
    if (kind != FOOTBALLSTATE_THROUGHPASS && kind != FOOTBALLSTATE_LONGBALL)
        return;
    M3DXVector3 dest;
    m_pFootBall->GetBallCurrentDest(&dest, nullptr);
    const M3DXVector3 heading = Along(dest - m_pFootBall->m_Position, 4096);
    if (UnitDot(heading, m_RunDirection) <= 1059)
        return;
    CVectorHelper helper;
    M3DXVector3 from = st.position, to = st.position + st.velocity, ball = m_pFootBall->m_Position;
    // The ball's foot point on his running line, drawn back by four of his steps. At a velocity of
    // 500 with the ball 2300 ahead, the mark lies 300 ahead, inside his next step, so he slows to
    // 300 or to jog pace, whichever is greater.
    M3DXVector3 shadow = *helper.CalculateShadowPoint(&from, &to, &ball) - st.velocity * 4;
    switch (CVectorHelper::CalculateShadowPointSideInfo(&from, &to, &shadow)) {
    case -1:
        st.velocity = Along(m_RunDirection, st.jogSpeed);
        break;
    case 0: {
        int len = GroundLength(shadow - st.position);
        len = len < st.jogSpeed ? st.jogSpeed : len > st.sprintSpeed ? st.sprintSpeed : len;
        st.velocity = Along(m_RunDirection, len);
        break;
    }
    default:
        break;
    }
}

// Keeps him level with a mark 1200 ahead of the ball in his running direction. Past the mark he
// stands, within one step he lands exactly on it, and farther off he keeps his speed. targetSpeed
// is untouched, so UpdateDirection can restore the pace.
void CPlayerState_RunTo::CheckSpeedToFollowBall2()
{
    _PlayerStatus& st = *m_pStatus;
    if (!m_pFootBall)
        return;
    CVectorHelper helper;
    M3DXVector3 from = st.position, to = st.position + st.velocity;
    M3DXVector3 t = m_pFootBall->m_Position + Along(st.velocity, 1200);
    const int side = CVectorHelper::CalculateShadowPointSideInfo(&from, &to, &t);
    if (side < 0) {
        st.velocity = M3DXVector3();
    } else if (side == 0) {
        st.velocity = *helper.CalculateShadowPoint(&from, &to, &t) - st.position;
        st.velocity.y = 0;
    }
}

void CPlayerState_RunTo::CheckSpeedToRunToDestAtLimitFrame()
{
    _PlayerStatus& st = *m_pStatus;
    if (!m_pFootBall)
        return;
    const M3DXVector3 d = ToDestination();
    // In this mode m_Param.speed holds the frame by which he must be there, not a speed. Once it
    // has passed he simply runs on at his target speed.
    const int left = m_Param.speed - m_pFootBall->m_Buffer.currentFrame;
    if (left <= 0) {
        st.velocity = Along(d, st.targetSpeed);
        return;
    }
    const M3DXVector3 ballStep = m_pFootBall->m_Position - m_pFootBall->m_PrevPosition;
    const int t = m_pPlayer->GetGameTickOffset();
    // Scaled to a frame of 50 ticks: a ball that moved 260 in 20 ticks has speed 650 and still
    // counts as rolling. With no elapsed ticks the speed is taken as 0, which also avoids a
    // division by zero.
    const int ballSpeed = t > 0 ? GroundLength(ballStep) * 50 / t : 0;
    if (ballSpeed > 639) {
        const int needed = GroundLength(d) / left;
        int speed, behavior;
        if (needed < st.sprintSpeed) {
            if (st.targetSpeed > st.jogSpeed)
                speed = st.runSpeed, behavior = PLAYER_BEHAVIOR_RUN;
            else
                speed = st.jogSpeed, behavior = PLAYER_BEHAVIOR_WALK;
        } else {
            speed = st.sprintSpeed, behavior = PLAYER_BEHAVIOR_RUN_FAST;
        }
        st.targetSpeed = speed;
        if (st.behavior != behavior)
            m_pPlayer->SetBehavior(behavior);
        st.velocity = Along(d, speed);
        return;
    }
    // The ball is dying: go and fetch it.
    M3DXVector3 ball = m_pFootBall->m_Position;
    ball.y = 0;
    const M3DXVector3 mid = (ball + m_Param.destination) / 2;
    st.targetSpeed = st.sprintSpeed;
    st.velocity = Along(mid - st.position, st.sprintSpeed);
    // Must follow the midpoint calculation, because it overwrites the old destination. It also
    // switches the mode to SPEED, so this method no longer steers the run afterwards.
    ModifyDestination(&ball);
    m_pPlayer->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
}

bool CPlayerState_RunTo::CheckArrival()
{
    _PlayerStatus& st = *m_pStatus;
    const M3DXVector3 d = ToDestination();
    int t = m_pPlayer->GetTickTimeOffset();
    if (t < 1)
        t = 1;
    // The distance is scaled to 50 ticks, so the limits hold for any tick length: 500 left at 25
    // ticks gives 1000, near enough for a runner above jog pace but not for a slower one.
    const int r = GroundLength(d) * 50 / t;
    if (r > 4800)
        return false;
    const bool near = st.targetSpeed > st.jogSpeed ? r <= 1199 : r < 600;
    bool passed = false;
    if (!near) {
        // Overshot: the destination now lies behind his last step.
        const M3DXVector3 ran = st.position - st.prevPosition;
        // Without movement there is no direction to compare, so a standing player never counts as
        // having passed.
        if (ran.x != 0 || ran.z != 0)
            passed = UnitDot(Along(d, 4096), Along(ran, 4096)) < 0;
    }
    if (!near && !passed)
        return false;
    // He is set onto his point only when it lies within the step he is about to run. Nearer than
    // the arrival distance but farther than that step, he runs on to it; a point left farther
    // off behind him (passed right after a turn, or moved there by the team AI) is given up where
    // he stands. Either way he never jumps to it.
    const int step = GroundLength(st.velocity) * t / 50;
    // The reach is his coming step but at least 600: a velocity of 900 over 25 ticks is a step of
    // 450, so 600 applies, while over 50 ticks it is 900.
    const bool onIt = GroundLength(d) <= (step > kArrivalSnap ? step : kArrivalSnap);
    if (near && !onIt)
        return false;
    SetComplete(true);
    if (onIt)
        st.position = m_Param.destination;
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
    return true;
}

// Ball contact comes before tackling and steering, so a chance is taken before the heading
// changes. Arrival is tested last, against the velocity just set, and also while braking.
void CPlayerState_RunTo::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;

    // The wanted direction; a human steering away gives the run up.
    if (CInput* input = p->m_pInput) {
        m_iWantedDirection = input->GetHoldDirection();
        const CPlayer* holder = s ? s->pBallOwner : nullptr;
        // Steering away ends the run only if notPartner is set, and not in a walk-on, while
        // pressing or while a goalkeeper holds the ball.
        const bool steersAway = m_iWantedDirection != -1 && m_iWantedDirection != st.direction && m_Param.notPartner &&
                                p->GetMatchState() != MATCH_STATE_WALKON && st.command != PLAYER_COMMAND_PRESS &&
                                !(holder && holder->IsGK());
        const CDevice* device = s && s->pTeamManager ? s->pTeamManager->m_pDevice : nullptr;
        const bool heroIdle = device && device->GetParticipationMode() == 1 && !input->IsAnyKeyHold() && !input->IsAnyKeyPressed();
        if (steersAway || heroIdle) {
            p->ClearInputCache(1, 1);
            p->ClearPowerGuage();
            SetComplete(true);
            return;
        }
    } else {
        // Only a computer player sent for the ball plans a direction; the others get -1 and so
        // trap it.
        m_iWantedDirection = st.command == PLAYER_COMMAND_GETBALL && p->m_pTeam ? p->m_pTeam->GetPlayerBestDirection(p) : -1;
    }

    // Chances on the ball.
    if (CheckBallChances())
        return;

    // Tackles and deflections.
    if (p->CanTackle() && p->CheckForTackleAction())
        return;
    if (p->m_pTeam && p->m_pTeam->m_iInPossession == -1)
        p->CheckAndReflectBall(st.behavior == PLAYER_BEHAVIOR_RUN_FAST ? 1000 : 600, -1);
    if (p->m_pInput && p->m_pInput->IsKeyPressed(kSlideKey) && p->CanSlideTackle()) {
        // The running command is cancelled before the slide is set, so that the cancelling cannot
        // hit the new one.
        p->CancelCurrentCommand();
        SetComplete(true);
        p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
        return;
    }

    // Steering.
    if (!CheckNeedSlowDown()) {
        if (CheckNeedTurnTo()) {
            // A turn is worth it only when the point lies at least one step away; nearer than that
            // he stops instead of circling round it.
            if (GroundLength(ToDestination()) >= GroundLength(st.velocity))
                DoTurnTo();
            else
                SetComplete(true);
            return;
        }
        UpdateDirection();
        switch (m_Param.mode) {
        case RUNTO_MODE_FOLLOW:
            CheckSpeedToFollowBall();
            break;
        case RUNTO_MODE_KEEPLEVEL:
            CheckSpeedToFollowBall2();
            break;
        case RUNTO_MODE_ARRIVE:
            CheckSpeedToRunToDestAtLimitFrame();
            break;
        default:
            break;
        }
    }

    // Arrival.
    CheckArrival();
}

// Redirects the run at full pace, or at run pace for an easy computer side. Whatever mode was set
// before is replaced by SPEED. A null pointer changes nothing.
void CPlayerState_RunTo::ModifyDestination(M3DXVector3* destination)
{
    if (!destination)
        return;
    _PlayerStatus& st = *m_pStatus;
    m_Param.destination = *destination;
    m_Param.destination.y = 0;
    KeepDestinationInRange();
    st.destination = m_Param.destination;
    // During a throw-in the earlier turning choice is kept.
    if (m_pPlayer->GetMatchState() != MATCH_STATE_THROWIN)
        m_Param.autoTurn = 1;
    m_Param.mode = RUNTO_MODE_SPEED;
    m_Param.speed = IsEasyComputerSide() ? st.runSpeed : st.sprintSpeed;
    if (st.state == PLAYER_STATE_RUNTO && st.targetSpeed != m_Param.speed)
        m_pPlayer->SetBehavior(LevelBehavior(m_Param.speed, PLAYER_BEHAVIOR_STEPFORWARD));
    const M3DXVector3 d = ToDestination();
    const int k = CVectorHelper::DirDiff(st.direction, CVectorHelper::DirFromCoordinate(d.x, d.z));
    const int command = st.command;
    // A run not yet under way (the team AI moves its point while the player still passes, traps
    // or turns) keeps the new point for later but leaves the present state's speed alone.
    const bool running = st.state == PLAYER_STATE_RUNTO;
    // Pace is taken up at once by a slow player whose new point is less than five sectors off, or
    // by one pressing or after the ball. Others keep their present target speed, so a sharp change
    // of course does not speed them up.
    if (running && ((Abs(k) < 5 && st.targetSpeed <= st.jogSpeed) || command == PLAYER_COMMAND_PRESS ||
                    command == PLAYER_COMMAND_INPUTHANDLE || command == PLAYER_COMMAND_GETBALL))
        st.targetSpeed = m_Param.speed;
    m_bTurning = 1;
}

// Redirects the run at a given speed and lets the caller choose whether he turns or steps
// sideways. With keep set, a present running stride alone no longer holds off a slower one.
void CPlayerState_RunTo::ModifyDestination(M3DXVector3* destination, int speed, bool autoTurn, bool keep)
{
    if (!destination)
        return;
    _PlayerStatus& st = *m_pStatus;
    m_Param.destination = *destination;
    m_Param.destination.y = 0;
    KeepDestinationInRange();
    st.destination = m_Param.destination;
    m_Param.mode = RUNTO_MODE_SPEED;
    if (IsEasyComputerSide() && speed > st.runSpeed)
        speed = st.runSpeed;
    m_Param.speed = speed;
    m_Param.autoTurn = autoTurn ? 1 : 0;
    const M3DXVector3 d = ToDestination();
    const int k = CVectorHelper::DirDiff(st.direction, CVectorHelper::DirFromCoordinate(d.x, d.z));
    if (m_pAnimation->action != 5) {
        // Stays -1 when no case fits, as for a wide angle with autoTurn on, and the present
        // behaviour is then left alone.
        int behavior = -1;
        if (k >= 3 && k <= 6 && !autoTurn) {
            behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT_M;
        } else if (k <= -3 && k >= -6 && !autoTurn) {
            behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT;
        } else if (Abs(k) <= 2) {
            behavior = LevelBehavior(speed, PLAYER_BEHAVIOR_WALK);
            const bool running =
                (st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST) && !keep;
            const int ballOff = Abs(CVectorHelper::DirDiff(st.direction, st.BallDirection()));
            // A presser with the ball 67.5 to 112.5 degrees to his side is left out, so at low
            // speed he may drop to the slower stride.
            const bool pressing = st.command == PLAYER_COMMAND_PRESS && !(ballOff >= 3 && ballOff <= 5);
            // A runner asked to slow down keeps his running stride.
            if (speed <= st.jogSpeed && (running || pressing))
                behavior = PLAYER_BEHAVIOR_RUN;
        }
        if (behavior >= 0)
            m_pPlayer->SetBehavior(behavior);
    }
    // Beyond three sectors the old target speed stays, and the new one waits in m_Param.
    if (Abs(k) <= 3)
        st.targetSpeed = speed;
    m_bTurning = 1;
}
