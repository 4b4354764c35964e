/*
 * Moves a player who stands, runs, slows behind the ball or turns, tick by tick. A Start picks the
 * behavior, target speed and velocity in the shared _PlayerStatus. An Update first looks for
 * something that takes over, such as a preset action, a human's input, a ball contact or a tackle,
 * and returns at once when one does; otherwise it steers and counts towards its own end. States
 * hand over through SetState, ResumeState or the contact starters, and they correct the position
 * directly where a limit, the ball or a restart demands it.
 */
#include "match/player/PlayerStateMove.h"

#include "engine/KeyBits.h"
#include "match/AIPool.h"
#include "match/ActionPowerGuage.h"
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

// TurnOn treats a held through-pass key like a held direction, which keeps a human's wider limit
// for turning on the run.
constexpr unsigned kDirectionKeys = KEYS_DIRECTION | KEY_THROUGH_PASS;
// Opponents keep this far from the ball at the other side's restart.
constexpr int kRestartRing = 22400;
// Compared with the absolute x, so one number serves both ends of the pitch.
constexpr int kPenaltyAreaX = 92160;

// The mask wraps any sector into 0..15, so 17 becomes 1 and -1 becomes 15. A sector is 4096 of the
// 65536 angle units in a full circle.
int AngleOfSector(int sector) { return CVectorHelper::DegreeFromDir(sector & 15); }

// At the other side's dead ball a player keeps out of the ring around the ball; nobody leaves the
// pitch's surroundings.
void KeepInRange(CPlayer* p)
{
    _PlayerStatus& st = p->m_Status;
    const _TeamShareStatus* s = p->m_pShareStatus;
    const CFootBall* ball = s ? s->pFootBall : nullptr;
    // The ring applies from the referee's action on, while the ball is dead. The taker's team
    // counts as the restarting side when a taker is set, otherwise pRestartTeam does.
    if (s && ball && s->matchState != MATCH_STATE_OPENPLAY && s->placementState >= PLACEMENT_STATE_REFEREEACTION) {
        const CTeam* restart = s->pRestartTaker ? s->pRestartTaker->m_pTeam : s->pRestartTeam;
        if (restart && restart != p->m_pTeam) {
            const M3DXVector3 out = st.position - ball->m_Position;
            if (GroundLength(out) < kRestartRing) {
                // A player standing exactly on the ball has no outward direction, so he is sent
                // out behind himself: facing sector 3, he leaves along sector 11.
                const M3DXVector3 dir = out.x == 0 && out.z == 0 ? CVectorHelper::Vec3FromDirAndLen(4096, (st.direction + 8) & 15) : out;
                // He lands exactly on the ring, measured from the ball. The height is cleared
                // afterwards because the ball's own height came along with its position.
                st.position = ball->m_Position + Along(dir, kRestartRing);
                st.position.y = 0;
            }
        }
    }
    // The clamp runs in open play too, and comes last because the push out of the ring can carry
    // him beyond the range.
    ClampToRange(&st.position);
}

// During a penalty everyone else stays out of the area where the ball lies.
void KeepOutOfPenaltyArea(CPlayer* p)
{
    const _TeamShareStatus* s = p->m_pShareStatus;
    if (!s || !s->pFootBall || s->matchState != MATCH_STATE_PENALTY || s->prevPlacementState <= PLACEMENT_STATE_REFEREEACTION)
        return;
    // A reference, so the clamp writes straight into his status. Just x is bounded, whatever his
    // z: with the ball at x 100000, a player at 95000 is set back to 92160. A ball at x 0 counts
    // as lying at the negative end.
    int& x = p->m_Status.position.x;
    if (s->pFootBall->m_Position.x > 0 && x > kPenaltyAreaX)
        x = kPenaltyAreaX;
    else if (s->pFootBall->m_Position.x <= 0 && x < -kPenaltyAreaX)
        x = -kPenaltyAreaX;
}

bool IsHumanControlled(const CPlayer* p) { return p->m_pInput && IsHumanControlMode(p->m_iControlMode); }

} // namespace

// ---- WAIT ----

void CPlayerState_Wait::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // The cache is cleared for the ball owner alone; anyone else keeps his cached input when he
    // comes to a stand.
    if (p->IsBallOwner())
        p->ClearInputCache(0, 1);
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
    // A run can leave the facing between two sectors; standing snaps it to the angle of his
    // current sector.
    st.facing = static_cast<int16_t>(AngleOfSector(st.direction));
    // Done at once, so a command waiting for its state goes on; WAIT keeps running all the same.
    SetComplete(true);
    const int matchState = p->GetMatchState();
    // The special stance needs all three: he owns the ball, the match is at a goal or kick-off,
    // and the restart has reached the referee's action.
    const bool restartTaker = p->IsBallOwner() && (matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_KICKOFF) &&
                              p->GetPlacementState() >= PLACEMENT_STATE_REFEREEACTION;
    p->SetBehavior(restartTaker ? PLAYER_BEHAVIOR_STAND_FK : PLAYER_BEHAVIOR_WAIT);
    // The number of Update calls CheckNeedCover holds the covering pose before it looks at the
    // contact again.
    m_iCoverHoldTime = p->GetActionFrames(4) - 2;
    m_iCoverCounter = 0;
    m_iWantedDirection = -1;
}

void CPlayerState_Wait::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;
    const CPlayer* owner = s ? s->pBallOwner : nullptr;

    // The direction he wants: the human's stick, or the team's best way to the ball.
    if (IsHumanControlled(p))
        m_iWantedDirection = p->m_pInput->GetHoldDirection();
    else if (p->m_iControlMode == CONTROL_MODE_COMPUTER && st.command == PLAYER_COMMAND_GETBALL && p->m_pTeam)
        m_iWantedDirection = p->m_pTeam->GetPlayerBestDirection(p);
    else
        m_iWantedDirection = -1;

    // A loose ball or his own.
    if (!owner || owner == p) {
        // The order is the priority: a preset action goes before the human's input, and both go
        // before an automatic contact with the ball. Each success returns, since another state may
        // be running by then.
        if (p->CheckCoachPresetAction())
            return;
        if (p->m_pInput) {
            int done = 0;
            p->CheckForInputAction(&done);
            if (done)
                return;
        }
        // Taking the ball is tried on a loose ball alone, and not while a preset action is still
        // waiting.
        if (!owner && p->m_CoachPresetAction.kind == 0) {
            _PlayerGetBallParam contact = {};
            // With a wanted direction he first tries to turn away with the ball; if that fails, or
            // he wants none, he tries to trap it the way he faces.
            if (m_iWantedDirection != -1 && p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, m_iWantedDirection, nullptr, &contact)) {
                SetComplete(true);
                p->StartTurnOnWithBallByContact(contact, m_iWantedDirection, 0);
                return;
            }
            // Emptied again so that nothing the failed turn query may have written reaches the
            // trap query.
            contact = {};
            if (p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, st.direction, nullptr, &contact)) {
                p->StartTrapByContact(contact, st.direction);
                return;
            }
        }
    }

    // Someone else's ball; a keeper tackles only outside his area.
    if (owner && owner != p && p->CanTackle() && !(p->IsGK() && p->IsInForbiddenZone(1)) && p->CheckForTackleAction())
        return;

    if (owner == p && p->CheckSpecialDribbleInput())
        return;

    // A loose or opposing ball running into him.
    if ((!owner || owner->m_pTeam != p->m_pTeam) && m_pFootBall) {
        // The first argument follows the ball's ground travel since the last tick, up to 1000: a
        // ball that moved 700 passes 700, one that moved 4000 passes 1000.
        const int moved = GroundLength(m_pFootBall->m_Position - m_pFootBall->m_PrevPosition);
        p->CheckAndReflectBall(moved < 1000 ? moved : 1000, -1);
    }

    // Reached when nothing above took over, so the covering pose yields to every action.
    CheckNeedCover();
}

void CPlayerState_Wait::CheckNeedCover()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    // inContact is set by CPlayerShove when an opponent touches him or is about to. As the shove
    // pass follows the players' moves, this reads the contact of the previous tick.
    const bool pressed = p->IsBallOwner() && st.inContact != 0;
    if (st.behavior != PLAYER_BEHAVIOR_STRUGGLE_COVER) {
        if (pressed && st.BallDistance() <= 4999) {
            p->SetBehavior(PLAYER_BEHAVIOR_STRUGGLE_COVER);
            m_iCoverCounter = 0;
        }
        return;
    }
    // Once begun, the pose is held for the whole hold time even if the opponent leaves; contact is
    // not looked at until the counter gets there.
    ++m_iCoverCounter;
    if (m_iCoverCounter < m_iCoverHoldTime)
        return;
    if (pressed && st.BallDistance() < 5000) {
        // Shielding goes on: the body holds the pose the animation reaches after 13 ticks.
        p->SetBehavior(PLAYER_BEHAVIOR_STRUGGLE_COVER);
        // Written after SetBehavior so that this value has the last word. With a tick offset of
        // 33, a tick is worth 33 * 512 / 33 = 512, and the time becomes 13 * 512 = 6656.
        m_pAnimation->time = static_cast<uint16_t>(13 * (p->GetTickTimeOffset() * 512 / 33));
        // Parked at the hold time, so the next Update is already past it and tests the contact
        // again. The pose thus stays fixed tick after tick and ends on the first tick without
        // contact.
        m_iCoverCounter = m_iCoverHoldTime;
    } else {
        p->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    }
}

// ---- RUNON ----

void CPlayerState_RunOn::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

// Each completion of a run also drops the cached input. Starting a run does not pass through here,
// because the base Start resets the flag directly.
void CPlayerState_RunOn::SetComplete(bool complete)
{
    CPlayerState::SetComplete(complete);
    if (complete && m_pPlayer)
        m_pPlayer->ClearInputCache(0, 1);
}

int CPlayerState_RunOn::CheckSideInfo(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b)
{
    // Tells where p lies along the line from A to B: -1 before A, 1 beyond B, 0 between them. With
    // A at x 0 and B at x 1000, x -5 gives -1, 500 gives 0 and 1200 gives 1. Vectors are brought
    // to length 4096 first, so direction counts and distance does not.
    const M3DXVector3 line = Along(b - a, 4096);
    if (UnitDot(Along(a - p, 4096), line) > 0)
        return -1;
    if (UnitDot(Along(b - p, 4096), line) < 0)
        return 1;
    return 0;
}

bool CPlayerState_RunOn::LimitMovement()
{
    _PlayerStatus& st = *m_pStatus;
    // The limit is the edge at A alone; running on beyond B is allowed.
    if (CheckSideInfo(st.position, m_Param.pointA, m_Param.pointB) != -1)
        return false;
    // Back onto the line's near side: his foot point 200 before A.
    const M3DXVector3 u = Along(m_Param.pointB - m_Param.pointA, 4096);
    const M3DXVector3 rel = st.position - m_Param.pointA;
    // Signed distance from A along the line. As u has length 4096, the shift by 12 removes that
    // scale: rel.x -500 with u.x 4096 gives -2048000 >> 12 = -500. The 64-bit products leave room
    // for large coordinates.
    const int along = static_cast<int>((static_cast<int64_t>(rel.x) * u.x + static_cast<int64_t>(rel.z) * u.z) >> 12);
    // Moves him along the line's direction only, so his sideways offset from it is kept.
    st.position -= Along(u, along + 200);
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
    return true;
}

bool CPlayerState_RunOn::IsLooseCarrier(const CPlayer* owner) const
{
    const CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    // A keeper in possession does not count as loose, and neither does a team-mate.
    if (!owner || owner->m_pTeam == p->m_pTeam || owner->IsGK() || !m_pFootBall)
        return false;
    // One of two cases must hold: a presser who is nearer the ball than its owner, or a player
    // under input command whose opponent is not in the middle of a turn with the ball.
    const bool pressing = st.command == PLAYER_COMMAND_PRESS && st.BallDistance() < owner->m_Status.BallDistance();
    const bool human = st.command == PLAYER_COMMAND_INPUTHANDLE && owner->m_Status.state != PLAYER_STATE_TURNONWITHBALL;
    if (!pressing && !human)
        return false;
    M3DXVector3 carrier = owner->m_Status.position, ball = m_pFootBall->m_Position, me = st.position;
    if (CVectorHelper::CalculateShadowPointSideInfo(&carrier, &ball, &me) < 0)
        return false;
    // A presser coming from more than two sectors off the carrier's direction gets nothing while
    // the ball is within 3000 of the carrier. A player under input command is exempt from this
    // test.
    if (st.command != PLAYER_COMMAND_INPUTHANDLE && Abs(CVectorHelper::DirDiff(owner->m_Status.direction, st.direction)) > 2 &&
        owner->m_Status.BallDistance() < 3000)
        return false;
    return true;
}

void CPlayerState_RunOn::Start(void* param)
{
    // Without a record nothing changes, not even the paused and complete flags.
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = *static_cast<_State_Param_RunOn*>(param);
    m_iWantedDirection = -1;
    // A limited run that would begin before A is refused: it completes at once and he goes to
    // WAIT.
    if (m_Param.limit && CheckSideInfo(st.position, m_Param.pointA, m_Param.pointB) == -1) {
        SetComplete(true);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }
    bool sprint = m_Param.sprint != 0;
    // Below difficulty 2, a player whose team has no human input does not sprint, even when the
    // record asks for it.
    if (p->GetDifficulty() < 2 && !p->HasTeamInput())
        sprint = false;
    M3DXVector3 v;
    // Direction -1 means the heading is given by the vector. A zero vector has no heading, so his
    // current direction stands in for it.
    if (m_Param.direction == -1) {
        v = m_Param.vector;
        if (v.x == 0 && v.z == 0)
            v = CVectorHelper::Vec3FromDirAndLen(4096, st.direction & 15);
    } else {
        v = CVectorHelper::Vec3FromDirAndLen(4096, m_Param.direction & 15);
    }
    const int runDir = CVectorHelper::DirFromCoordinate(v.x, v.z);
    // The signed sector difference between where he faces and where he runs chooses the gait. Up
    // to 2 sectors is a run, 3 to 6 a sidestep on the matching side, and 7 or 8 a backward gait: a
    // run at right angles, 4 sectors off, becomes a sidestep.
    const int k = CVectorHelper::DirDiff(st.direction, runDir);
    int behavior, speed;
    m_bTurning = 0;
    m_bFaceRun = 0;
    const int stepSpeed = (st.walkSpeed + st.jogSpeed) / 2;
    if (Abs(k) <= 2) {
        behavior = sprint ? PLAYER_BEHAVIOR_RUN_FAST : PLAYER_BEHAVIOR_RUN;
        speed = sprint ? st.sprintSpeed : st.runSpeed;
        // A run straight ahead needs no turn; 1 or 2 sectors off, UpdateDirection bends it
        // gradually.
        m_bTurning = k != 0;
        // Lets the body follow the run. It stays 0 for side and backward steps, whose facing must
        // not swing round to the direction of travel.
        m_bFaceRun = 1;
    } else if (k >= 3 && k <= 6) {
        behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT_M, speed = stepSpeed;
    } else if (k <= -3 && k >= -6) {
        behavior = PLAYER_BEHAVIOR_STEPSIDE_LEFT, speed = stepSpeed;
    } else if (st.command == PLAYER_COMMAND_INPUTHANDLE || st.command == PLAYER_COMMAND_GETBALL) {
        behavior = PLAYER_BEHAVIOR_STEPBACKWARD, speed = stepSpeed;
    } else {
        behavior = PLAYER_BEHAVIOR_RUNBACKWARD, speed = st.runSpeed;
    }
    st.targetSpeed = speed;
    p->SetBehavior(behavior);
    m_iTargetAngle = CVectorHelper::DegreeFromCoordinate(v.x, v.z);
    m_iRunAngle = m_iTargetAngle;
    st.velocity = Along(v, speed);
    st.facing = static_cast<int16_t>(AngleOfSector(st.direction));
    const _TeamShareStatus* s = p->m_pShareStatus;
    if (p->m_pInput && s && !s->pBallOwner && m_Param.direction != -1 &&
        Abs(CVectorHelper::DirDiff(m_Param.direction, st.BallDirection())) <= 1) {
        // A human heading for a loose ball runs straight at it.
        m_iTargetAngle = m_iRunAngle = st.BallAngle() & 0xFFFF;
        // Uses the exact angle to the ball instead of a sector's, and cancels the gradual turn, so
        // velocity and facing agree from the first tick.
        st.velocity = CVectorHelper::Vec3FromDegreeAndLen(speed, m_iRunAngle);
        st.facing = static_cast<int16_t>(m_iRunAngle);
        m_bTurning = 0;
    } else if (m_bTurning) {
        // The turn itself happens tick by tick.
        m_iRunAngle = AngleOfSector(st.direction);
    }
    // Must follow SetBehavior, since the length is that of the action now playing. Update measures
    // the stride against it.
    m_iLoopLength = p->GetActionFrames(m_pAnimation->action) - 2;
    CheckRangeRule(false);
}

void CPlayerState_RunOn::UpdateDirection()
{
    _PlayerStatus& st = *m_pStatus;
    if (m_bTurning) {
        // Turns by at most kMaxTurnPerTick and lands exactly on the target once the rest fits in
        // one step, so it cannot swing back and forth around it. The mask carries the angle across
        // zero.
        const int diff = CVectorHelper::DegreeDiff(m_iRunAngle, m_iTargetAngle);
        if (Abs(diff) <= kMaxTurnPerTick) {
            m_iRunAngle = m_iTargetAngle;
            m_bTurning = 0;
        } else {
            m_iRunAngle = (m_iRunAngle + (diff > 0 ? kMaxTurnPerTick : -kMaxTurnPerTick)) & 0xFFFF;
        }
    } else {
        m_iRunAngle = m_iTargetAngle;
    }
    // Rebuilt each tick from the target speed, so a changed speed takes effect here even on a
    // straight run.
    st.velocity = CVectorHelper::Vec3FromDegreeAndLen(st.targetSpeed, m_iRunAngle);
    if (m_bFaceRun) {
        st.facing = static_cast<int16_t>(m_iRunAngle);
        st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(m_iRunAngle));
    }
}

// Start leaves the penalty area out of the check; Update includes it.
void CPlayerState_RunOn::CheckRangeRule(bool withPenalty)
{
    KeepInRange(m_pPlayer);
    if (withPenalty)
        KeepOutOfPenaltyArea(m_pPlayer);
}

void CPlayerState_RunOn::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;

    // The human's stick; a hero standing idle hands the run back.
    if (p->m_pInput) {
        m_iWantedDirection = p->GetInputCachedDirection();
        const CDevice* device = s && s->pTeamManager ? s->pTeamManager->m_pDevice : nullptr;
        // This exit returns before any steering, so the run's velocity is left as it was.
        if (device && device->GetParticipationMode() == 1 && !p->m_pInput->IsAnyKeyHold() && !p->m_pInput->IsAnyKeyPressed()) {
            p->ClearInputCache(1, 1);
            p->ClearPowerGuage();
            SetComplete(true);
            return;
        }
    } else {
        // -1 means no wish. A computer player has one only while his command is to get the ball.
        m_iWantedDirection = st.command == PLAYER_COMMAND_GETBALL && p->m_pTeam ? p->m_pTeam->GetPlayerBestDirection(p) : -1;
    }

    // A loose ball, his own, or a carrier who let it run.
    const CPlayer* owner = s ? s->pBallOwner : nullptr;
    if (!owner || owner == p || IsLooseCarrier(owner)) {
        if (p->CheckCoachPresetAction())
            return;
        if (p->m_pInput) {
            int done = 0;
            p->CheckForInputAction(&done);
            if (done) {
                // The input action's return would skip the limit check further down, so a limited
                // run is checked here as well.
                if (m_Param.limit && LimitMovement()) {
                    SetComplete(true);
                    p->SetState(PLAYER_STATE_WAIT, nullptr);
                }
                return;
            }
        }
        _PlayerGetBallParam contact = {};
        // With a wanted direction just the turn is tried, with no fallback to a trap as in WAIT.
        // Without one, a forward run asks for the running contact and any other gait for the trap.
        if (m_iWantedDirection != -1) {
            if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, m_iWantedDirection, nullptr, &contact)) {
                SetComplete(true);
                p->StartTurnOnWithBallByContact(contact, m_iWantedDirection, 0);
                return;
            }
        } else {
            const int type = st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST
                                 ? PLAYERGETBALL_RUN
                                 : PLAYERGETBALL_TRAP;
            if (p->GetPlayerGetBallAction(type, st.direction, nullptr, &contact)) {
                SetComplete(true);
                p->StartTrapByContact(contact, st.direction);
                return;
            }
        }
        // Reached when no contact was taken; a sprinter passes the larger value.
        p->CheckAndReflectBall(st.behavior == PLAYER_BEHAVIOR_RUN_FAST ? 1000 : 600, -1);
    }

    if (p->CanTackle() && p->CheckForTackleAction())
        return;

    UpdateDirection();

    // A run is re-decided every half or whole stride; a human letting go ends it.
    const int e = p->GetTickTimeOffset() * (m_pAnimation->time / 512) / 50;
    // Letting go ends a forward run at once, but a side or backward step plays on to its half or
    // full loop. Completion does not return here, so he still moves and is kept in range on this
    // tick.
    const bool letGo = p->m_pInput && p->m_pInput->GetHoldDirection() == -1;
    if (st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST) {
        if (e == m_iLoopLength || e == m_iLoopLength / 2 || letGo)
            SetComplete(true);
    } else if (e == m_iLoopLength || (letGo && e == m_iLoopLength / 2)) {
        SetComplete(true);
    }

    // A sprint builds up.
    if (st.behavior == PLAYER_BEHAVIOR_RUN_FAST) {
        // Adds 10 a tick but stops at the sprint speed: 195 becomes 200 when that is 200. The
        // velocity is rescaled because UpdateDirection used the speed before the increase.
        st.targetSpeed = st.targetSpeed + 10 < st.sprintSpeed ? st.targetSpeed + 10 : st.sprintSpeed;
        st.velocity = Along(st.velocity, st.targetSpeed);
    }

    // A limited run stops at its limit.
    if (m_Param.limit && LimitMovement()) {
        SetComplete(true);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }

    CheckRangeRule(true);
}

// ---- INERTIA ----

void CPlayerState_Inertia::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    // How many steps the DECSPEED behavior plays before Update replaces it with SLOWDOWN.
    m_iDecSpeedLength = player->GetActionFrames(15) - 1;
}

void CPlayerState_Inertia::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_bPushMark = 0;
    m_iTicks = m_iSteps = 0;
    m_bInputPending = 0;
    m_StartPosition = st.position;
    // Without the ball no behavior or speed is chosen here; the first Update sends him to WAIT.
    if (!p->IsBallOwner() || !m_pFootBall)
        return;
    p->ClearInputCache(0, 1);
    _PowerGuage gauge = {};
    // A finished gauge with a kick in it leaves the ball where it is, instead of pushing it away
    // from the coming kick.
    const bool kick = p->m_pInput && p->m_pInput->GetPowerGuage() && p->m_pInput->GetPowerGuage()->GetPowerGuageResult(&gauge) &&
                      gauge.kind != 0;
    if (!kick) {
        // The ball can still be reached: push it on.
        int reach = 800, sector = st.direction & 15;
        // Reach and sector follow the touch he was playing. From the side he looks 5 sectors
        // round, and the mask wraps the result: sector 2 less 5 is -3, which becomes 13.
        if (st.behavior == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT)
            reach = 2500;
        else if (st.behavior == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE)
            sector = (sector - 5) & 15;
        else if (st.behavior == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M)
            sector = (sector + 5) & 15;
        if (p->CheckCanCollideBall(reach, sector, 0, 2000, 0, -1, -1)) {
            // The push is added to the ball's position, not his, and is longer when he is faster
            // than his run speed.
            const int push = st.speed > st.runSpeed ? 8500 : 5500;
            const M3DXVector3 to = m_pFootBall->m_Position + CVectorHelper::Vec3FromDirAndLen(push, st.direction & 15);
            m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
        }
    }
    M3DXVector3 rest;
    // Asked after the push, so the resting point already includes it. Within 10000 of him he slows
    // down; farther away he sprints after it.
    m_pFootBall->GetBallCurrentDest(&rest, nullptr);
    if (GroundLength(rest - st.position) <= 10000) {
        p->SetBehavior(st.speed > st.runSpeed ? PLAYER_BEHAVIOR_DECSPEED : PLAYER_BEHAVIOR_SLOWDOWN);
        st.targetSpeed = (st.jogSpeed + st.runSpeed) / 2;
    } else {
        p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST_2);
        // Dribbling scales the chase and 160 gives the full sprint speed. With sprint 200 and
        // dribbling 84 it is 200 * 684 / 760 = 180.
        st.targetSpeed = st.sprintSpeed * (p->GetAbility(ABILITY_DRIBBLING) + 600) / 760;
    }
    st.velocity = CVectorHelper::Vec3FromDirAndLen(st.targetSpeed, st.direction & 15);
}

void CPlayerState_Inertia::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    CInput* input = p->m_pInput;

    // Stays set until the next Start, so one press at any time during the slow-down still marks
    // the trap below.
    if (input && input->IsKeyHold(kSkillKey))
        m_bPushMark = 1;

    // The owner may act on the ball while he slows.
    const bool owner = p->IsBallOwner();
    if (owner) {
        if (p->CheckCoachPresetAction())
            return;
        if (input) {
            int done = 0;
            const int action = p->CheckForInputAction(&done);
            if (done)
                return;
            // An action recognised but not yet carried out: he closes in nearer to the ball below
            // while it waits.
            m_bInputPending = action != 0;
        }
        if (p->CheckSpecialDribbleInput())
            return;
        // Without an input this is -1, so a computer player can just trap the ball here.
        const int wanted = input ? input->GetHoldDirection() : -1;
        _PlayerGetBallParam contact = {};
        if (wanted == -1) {
            // The argument is a pointer by type but carries the plain number 2, not an address.
            void* variant = m_bPushMark ? reinterpret_cast<void*>(2) : nullptr;
            if (p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, st.direction, variant, &contact)) {
                p->ClearInputCache(0, 1);
                SetComplete(true);
                p->StartTrapByContact(contact, st.direction);
                return;
            }
        } else if (input->GetActionCache() == 0xFFFF ||
                   (input->m_nTrickCode == INPUT_TRICK_ROULETTE && input->m_nTrickConfirmed == 0)) {
            // Going straight on with the ball within 1799 needs no turn, so he runs on with it
            // directly. Any other direction, or a ball farther off, must first pass the turn
            // contact.
            if (wanted != st.direction || st.BallDistance() > 1799) {
                if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, wanted, nullptr, &contact)) {
                    SetComplete(true);
                    p->StartTurnOnWithBallByContact(contact, wanted, 0);
                    return;
                }
            } else {
                SetComplete(true);
                _State_Param_RunToWithBall run = {};
                p->SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
                return;
            }
            // Reached when the turn found no contact: he keeps running and tries again on the next
            // tick.
            st.targetSpeed = st.runSpeed;
            p->SetBehavior(PLAYER_BEHAVIOR_RUN);
        }
    }

    // The slow-down plays once the run is spent, or near the ball.
    if (st.behavior == PLAYER_BEHAVIOR_DECSPEED && m_iSteps >= m_iDecSpeedLength) {
        p->SetBehavior(PLAYER_BEHAVIOR_SLOWDOWN);
    } else if ((st.behavior == PLAYER_BEHAVIOR_RUN_2 || st.behavior == PLAYER_BEHAVIOR_RUN_FAST_2) &&
               st.BallDistance() < 2400) {
        p->SetBehavior(PLAYER_BEHAVIOR_SLOWDOWN);
        st.targetSpeed = (st.jogSpeed + st.runSpeed) / 2;
    }

    // Without the ball the inertia ends in waiting.
    if (!owner) {
        SetComplete(true);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }

    // Chase the ball without running past it.
    if (m_pFootBall) {
        const M3DXVector3 toBall = m_pFootBall->m_Position - st.position;
        if (m_bInputPending) {
            // His speed is cut to the room left, so one tick cannot carry him past the ball. At
            // distance 1000 and target speed 300, a waiting action leaves 600 of room and he moves
            // 300; without one the margin is 800 and he moves 200.
            const int room = st.BallDistance() - 400 > 0 ? st.BallDistance() - 400 : 0;
            st.velocity = Along(toBall, room < st.targetSpeed ? room : st.targetSpeed);
        } else if (st.BallDistance() > 800) {
            const int room = st.BallDistance() - 800;
            st.velocity = Along(toBall, room < st.targetSpeed ? room : st.targetSpeed);
            st.facing = static_cast<int16_t>(st.BallAngle());
        } else {
            // Within 800 he stops and is set exactly 800 behind the ball along his direction,
            // which puts it in front of his feet. The height is cleared because the ball's was
            // copied.
            st.targetSpeed = 0;
            st.velocity = M3DXVector3();
            st.position = m_pFootBall->m_Position - CVectorHelper::Vec3FromDirAndLen(800, st.direction & 15);
            st.position.y = 0;
        }
    }

    // Time is summed before dividing so no remainder is lost: ten ticks of 33 make 330, or 6
    // steps, while 33 / 50 on its own would be 0 each time.
    m_iTicks += p->GetTickTimeOffset();
    m_iSteps = m_iTicks / 50;
}

// ---- TURNON ----

void CPlayerState_TurnOn::SetComplete(bool complete)
{
    // A completed turn drops the cached input too, whichever way it ended.
    CPlayerState::SetComplete(complete);
    if (complete && m_pPlayer)
        m_pPlayer->ClearInputCache(0, 1);
}

void CPlayerState_TurnOn::Finish()
{
    _PlayerStatus& st = *m_pStatus;
    // Sets the exact target, since the whole-number angle steps need not add up to it, and gives
    // the animation the same facing.
    st.direction = static_cast<uint16_t>(m_Param.direction & 15);
    st.facing = static_cast<int16_t>(AngleOfSector(st.direction));
    m_pAnimation->facing = st.facing;
    // Completed before resuming, so the run takes over from a finished turn. Other resume states
    // are not restarted here.
    SetComplete(true);
    if (m_Param.resumeState == PLAYER_STATE_RUNTO || m_Param.resumeState == PLAYER_STATE_RUNTOWITHBALL)
        m_pPlayer->ResumeState(m_Param.resumeState);
}

void CPlayerState_TurnOn::SnapAndResume(bool stop)
{
    _PlayerStatus& st = *m_pStatus;
    if (stop) {
        st.targetSpeed = 0;
        st.velocity = M3DXVector3();
    }
    // A player without speed gets the waiting behavior; one still moving keeps the gait he has.
    if (st.targetSpeed == 0)
        m_pPlayer->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    Finish();
}

void CPlayerState_TurnOn::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = param ? *static_cast<_State_Param_TurnOn*>(param) : _State_Param_TurnOn{-1, 0, 0};
    // Must be resolved before the mask below, which would turn -1 into the valid sector 15. A
    // missing record takes this path too and faces him to the ball.
    if (m_Param.direction == -1)
        m_Param.direction = st.BallDirection();
    m_Param.direction &= 15;
    m_iTicks = m_iSteps = 0;
    m_bBigTurn = m_bStepping = 0;
    const int target = m_Param.direction;
    if ((st.direction & 15) == target) {
        SnapAndResume(false);
        return;
    }
    const int k = CVectorHelper::DirDiff(st.direction, target);
    const bool human = p->m_pInput != nullptr;
    const bool holdingDirection = human && p->m_pInput->IsKeyHold(kDirectionKeys);
    // The largest turn, in sectors, made without a turning animation. The human rule comes last
    // and so overrides the formation one.
    int bigLimit = 3;
    if (st.pool && st.pool->GetType() == AI_POOL_FORMATION)
        bigLimit = 4;
    if (human && !holdingDirection)
        bigLimit = 1;
    m_iStartFacing = static_cast<uint16_t>(st.facing);
    int turnAngle;

    if (Abs(k) <= bigLimit) {
        const bool standing = st.velocity.x == 0 && st.velocity.z == 0;
        // A slow player one sector off is simply set to the new direction and stopped.
        if (st.targetSpeed <= st.jogSpeed && Abs(k) <= 1) {
            SnapAndResume(true);
            return;
        }
        if (st.targetSpeed > st.runSpeed) {
            p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
        } else if (st.targetSpeed > st.jogSpeed || (!standing && st.prevState != PLAYER_STATE_WAIT)) {
            // A sidestepping player 3 to 5 sectors off keeps his sidestep while he turns;
            // otherwise the gait becomes a run.
            if ((st.behavior == PLAYER_BEHAVIOR_STEPSIDE_LEFT_M || st.behavior == PLAYER_BEHAVIOR_STEPSIDE_LEFT) &&
                Abs(k) >= 3 && Abs(k) <= 5)
                m_bStepping = 1;
            else
                p->SetBehavior(PLAYER_BEHAVIOR_RUN);
        } else {
            m_bStepping = 1;
            st.targetSpeed = standing ? st.walkSpeed : st.jogSpeed;
            st.velocity = CVectorHelper::Vec3FromDirAndLen(st.targetSpeed, target);
            p->SetBehavior(PLAYER_BEHAVIOR_RUN);
        }
        m_iTurnFrames = 4;
        // Measured from his real facing rather than his sector, and spread over 4 frames: three
        // sectors are 12288, or 3072 a frame.
        turnAngle = CVectorHelper::DegreeDiff(m_iStartFacing, AngleOfSector(target));
    } else {
        m_bBigTurn = 1;
        // A sidestepper more than 3 sectors off counts as 2 farther, so a difference of 4 becomes
        // 6 and selects the half turn instead of the quarter turn.
        int kk = k;
        if ((st.behavior == PLAYER_BEHAVIOR_STEPSIDE_LEFT_M || st.behavior == PLAYER_BEHAVIOR_STEPSIDE_LEFT) &&
            Abs(k) > 3)
            kk = k > 0 ? k + 2 : k - 2;
        const int oldDirection = st.direction & 15;
        // The ball within 2999 and no more than two sectors (0x2000) off his facing.
        const bool nearBallFacing = st.BallDistance() <= 2999 &&
                                    Abs(CVectorHelper::DegreeDiff(static_cast<uint16_t>(st.facing), st.BallAngle() & 0xFFFF)) <= 0x2000;
        const bool stillStanding = st.velocity.x == 0 && st.velocity.z == 0;
        // A quarter or half turn from standing steps off only when the ball is not right there.
        auto stepOrStand = [&]() {
            if (stillStanding && !nearBallFacing) {
                st.targetSpeed = st.walkSpeed;
                st.velocity = CVectorHelper::Vec3FromDirAndLen(st.walkSpeed, target);
            } else {
                st.targetSpeed = 0;
                st.velocity = M3DXVector3();
            }
        };
        if (kk >= 1 && kk <= 5) {
            p->SetBehavior(PLAYER_BEHAVIOR_TURN90_LEFT_M);
            // The sweep is the animation's fixed quarter turn, not the exact difference: for a
            // target 5 sectors away it covers 4, and Finish sets the rest.
            turnAngle = 4 * 4096;
            stepOrStand();
        } else if (kk <= -1 && kk >= -5) {
            p->SetBehavior(PLAYER_BEHAVIOR_TURN90_LEFT);
            turnAngle = -4 * 4096;
            stepOrStand();
        } else {
            turnAngle = 8 * 4096;
            // A half turn on the run needs the record's running flag and a gait that is neither
            // waiting nor backward; a ball close in front also forces the standing one.
            const bool standing = !m_Param.running || st.behavior == PLAYER_BEHAVIOR_WAIT ||
                                  st.behavior == PLAYER_BEHAVIOR_STEPBACKWARD ||
                                  st.behavior == PLAYER_BEHAVIOR_RUNBACKWARD || nearBallFacing;
            if (standing) {
                p->SetBehavior(kk >= 1 ? PLAYER_BEHAVIOR_TURN180_LEFT : PLAYER_BEHAVIOR_TURN180_LEFT_M);
                // These players may stay on the spot near the ball; the rest walk off towards the
                // target.
                if (st.command == PLAYER_COMMAND_GETBALL || (human && !holdingDirection)) {
                    stepOrStand();
                } else {
                    st.targetSpeed = st.walkSpeed;
                    st.velocity = CVectorHelper::Vec3FromDirAndLen(st.walkSpeed, target);
                }
            } else {
                p->SetBehavior(kk >= 1 ? PLAYER_BEHAVIOR_TURN180_LEFT_RUN_M : PLAYER_BEHAVIOR_TURN180_LEFT_RUN);
                st.targetSpeed = st.walkSpeed;
                // He carries on the old way at walking pace as the turn begins; Update then bends
                // the velocity round with his facing.
                st.velocity = CVectorHelper::Vec3FromDirAndLen(st.walkSpeed, oldDirection);
            }
            if (kk < 1)
                turnAngle = -turnAngle;
        }
        m_iTurnFrames = p->GetActionFrames(m_pAnimation->action) - 1;
    }
    // Missing animation data must not stop the turn from ending.
    if (m_iTurnFrames < 1)
        m_iTurnFrames = 1;
    // Angle per frame of 50 time units: a quarter turn of 16384 over 16 frames gives 1024.
    m_iAngleStep = turnAngle / m_iTurnFrames;
    KeepInRange(p);
}

void CPlayerState_TurnOn::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;
    const CPlayer* owner = s ? s->pBallOwner : nullptr;

    if (!owner || owner->m_pTeam != p->m_pTeam || owner == p) {
        // A contact is tried during a small turn on a ball that has an owner, here himself or an
        // opponent. A loose ball can just bounce off him.
        const bool mayTake = !m_bBigTurn && owner &&
                             (st.command == PLAYER_COMMAND_INPUTHANDLE || st.command == PLAYER_COMMAND_PRESS);
        _PlayerGetBallParam contact = {};
        if (mayTake && p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, st.direction, nullptr, &contact)) {
            SetComplete(true);
            p->StartTurnOnWithBallByContact(contact, st.direction, 0);
            return;
        }
        if (!mayTake)
            p->CheckAndReflectBall(300, m_Param.direction);
    }

    const int t = p->GetTickTimeOffset();
    // Scales the frame's step to the tick: 1024 a frame at a tick offset of 25 turns him 512.
    const int facing = (static_cast<uint16_t>(st.facing) + m_iAngleStep * t / 50) & 0xFFFF;
    st.facing = static_cast<int16_t>(facing);
    st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(facing));
    if (m_bBigTurn && p->m_pInput && p->GetInputCachedDirection() == -1) {
        // A human who lets go during a big turn loses a tenth of his speed each tick, 100 to 90 to
        // 81, and keeps his line instead of following his facing.
        st.targetSpeed = st.targetSpeed * 9 / 10;
        st.velocity = Along(st.velocity, st.targetSpeed);
    } else if (st.behavior != PLAYER_BEHAVIOR_WAIT) {
        st.velocity = CVectorHelper::Vec3FromDegreeAndLen(st.targetSpeed, facing);
    }

    m_iTicks += t;
    m_iSteps = m_iTicks / 50;
    const int last = m_iTurnFrames - 1;
    // Ends on the tick nearest the last frame. With 4 frames the mark is 150: at a tick offset of
    // 34 the fourth tick stands at 136, and 136 + 17 passes it. A one-frame turn ends on its first
    // Update.
    if (m_iSteps >= last || m_iTicks + t / 2 >= last * 50) {
        // A big turn ends at a standstill. The speed is cleared before Finish, which may hand over
        // to a run that needs its own.
        if (m_bBigTurn) {
            st.speed = 0;
            st.targetSpeed = 0;
            st.velocity = M3DXVector3();
        }
        Finish();
        return;
    }

    // Looked at while the turn is still going on; a turn that ended on this tick has already
    // returned.
    if (p->m_pInput && p->m_pInput->IsKeyPressed(kSlideKey) && p->CanSlideTackle()) {
        SetComplete(true);
        p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
        return;
    }
    KeepInRange(p);
}
