// Human actions: a controller's stick, keys and power gauge turned into movement, kicks and tricks.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "match/ActionPowerGuage.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/Team.h"
#include "match/MatchCamera.h"

#include <cstdint>
#include "match/player/PlayerLocal.h"

using namespace playerlocal;

namespace {

// The attacked goal line is x +135168 or -135168 by the team's attack flag. A player without a
// team counts as attacking +x, so the result is never 0 and its negation gives his own goal line.
int AttackedGoalX(const CPlayer* p) { return !p->m_pTeam || p->m_pTeam->m_iAttackFlag ? 135168 : -135168; }

// Gives 0 when the share status, the team manager or the device is absent, so a caller testing for
// mode 0 also accepts a player with no device.
int ParticipationModeOf(const CPlayer* p)
{
    const _TeamShareStatus* s = p->m_pShareStatus;
    const CDevice* device = s && s->pTeamManager ? s->pTeamManager->m_pDevice : nullptr;
    return device ? device->GetParticipationMode() : 0;
}

// False for a player without an input, so a run started for him never sprints on account of the
// key.
bool SprintHeld(const CPlayer* p) { return p->m_pInput && p->m_pInput->IsKeyHold(kSprintKey); }

} // namespace

// ---- the InputHandle command ----

void CPlayerCmd_InputHandle::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    // -1 stands for no direction throughout this command; a direction left from an earlier spell
    // must not steer before the first UpdateCommand.
    m_iCurrentDirection = -1;
}

bool CPlayerCmd_InputHandle::SprintHeld() const { return m_pInput && m_pInput->IsKeyHold(kSprintKey); }

// Merges the live stick (hold) with the player's cached direction into one sector 0..15, or -1 for
// none. The cached one wins when both are set and differ; the live one counts when nothing is
// cached.
int CPlayerCmd_InputHandle::GetDirection()
{
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    const int matchState = s ? s->matchState : 0;
    if (matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_KICKOFF)
        return -1;
    // Outside open play the stick is ignored until the placement has passed the referee's action.
    if (matchState != MATCH_STATE_OPENPLAY && s && s->placementState <= PLACEMENT_STATE_REFEREEACTION)
        return -1;
    const bool dribbling = m_pStatus->state == PLAYER_STATE_RUNTOWITHBALL;
    const int hold = m_pInput->GetHoldDirection();
    const int cached = m_pPlayer->GetInputCachedDirection();
    // The lock lives only as long as the dribble; leaving that state frees the stick again.
    if (!dribbling)
        m_iLockedDirection = -1;
    int d = cached;
    // Example while dribbling in direction 4 with no lock: cached and hold both go to 6, so 6 is
    // locked and returned. If both then move to 8, neither half of this test holds, d is 8 and the
    // lock still returns 6. A cached direction that differs from the hold replaces the lock.
    if (cached != hold || (m_iLockedDirection == -1 && dribbling && cached != m_iCurrentDirection)) {
        if (cached == -1) {
            d = hold;
        } else {
            d = cached;
            m_iLockedDirection = cached;
        }
    }
    if (d == -1)
        return m_pPlayer->GetInputCachedDirection();
    if (m_iLockedDirection == -1)
        return d;
    // While dribbling the stick's first new direction holds until the run takes it.
    return dribbling && d != m_iLockedDirection ? m_iLockedDirection : d;
}

// Compares sectors, not exact angles: once his facing sector is the ball's sector he has nothing
// to turn and just waits. A wait already running is left alone so that it is not restarted.
void CPlayerCmd_InputHandle::TurnToBall()
{
    const _PlayerStatus& st = *m_pStatus;
    if ((st.direction & 15) == (st.BallDirection() & 15)) {
        if (st.state != PLAYER_STATE_WAIT)
            m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }
    _State_Param_TurnOn turn = {m_pPlayer->GetBestDirTurnToBall(), 0, 1};
    m_pPlayer->SetState(PLAYER_STATE_TURNON, &turn);
}

// Accepts -1, which becomes a turn to the ball; other values are folded into the 16 sectors.
void CPlayerCmd_InputHandle::DoRunOn(int direction)
{
    if (direction == -1) {
        TurnToBall();
        return;
    }
    _State_Param_RunOn run = {};
    run.direction = direction & 15;
    run.sprint = SprintHeld() ? 1 : 0;
    m_pPlayer->SetState(PLAYER_STATE_RUNON, &run);
}

// Differs from DoRunOn in that the run also gets the ground offset from him to the ball.
// m_iCurrentDirection is passed unchecked, so the caller must have ruled out -1, as Update_NoBall
// does.
void CPlayerCmd_InputHandle::RunToBall()
{
    _State_Param_RunOn run = {};
    run.direction = m_iCurrentDirection;
    if (m_pFootBall)
        run.vector = Ground(m_pFootBall->m_Position - m_pStatus->position);
    run.sprint = SprintHeld() ? 1 : 0;
    m_pPlayer->SetState(PLAYER_STATE_RUNON, &run);
}

// Sets no destination, unlike the run that CheckSpecialDribbleInput starts to reach a distant
// ball.
void CPlayerCmd_InputHandle::DoDribble(int sprint)
{
    _State_Param_RunToWithBall run = {};
    run.sprint = sprint;
    m_pPlayer->SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
}

// Needs a current direction other than -1; both callers check it. The turn starts only if a
// contact with the ball is predicted and no trick code is pending; otherwise he dribbles on with
// the sprint flag set, so a trick being entered is not cut off by a turn.
void CPlayerCmd_InputHandle::DoTurnOnWithBall()
{
    _PlayerGetBallParam contact = {};
    if (m_pPlayer->GetPlayerGetBallAction(PLAYERGETBALL_TURN, m_iCurrentDirection, nullptr, &contact) && m_pInput->m_nTrickCode == 0)
        m_pPlayer->StartTurnOnWithBallByContact(contact, m_iCurrentDirection, 0);
    else
        DoDribble(1);
}

// Tells whether a stop should pass through Inertia (true) or go straight to Wait (false). Any
// state other than the turn with the ball answers true.
bool CPlayerCmd_InputHandle::IsTurnAngleNeedInertia() const
{
    const _PlayerStatus& st = *m_pStatus;
    if (st.state != PLAYER_STATE_TURNONWITHBALL)
        return true;
    // The range tests rely on the behaviours of a family being consecutive in the enumeration; a
    // new one inserted between the end points joins that family. After a 180 turn the ball's
    // distance decides: at 2070 or less he can stop at once.
    const int b = st.behavior;
    if (b >= PLAYER_BEHAVIOR_TURN180_WITHBALL && b <= PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG_M)
        return st.BallDistance() > 2070;
    if ((b >= PLAYER_BEHAVIOR_CONTROL90_LEFT && b <= PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW_M) ||
        b == PLAYER_BEHAVIOR_TURN135_RIGHT_M || b == PLAYER_BEHAVIOR_TURN135_RIGHT)
        return false;
    return true;
}

// May replace the current command with Press, GetBall or SlideTackle, so UpdateCommand checks
// afterwards whether it is still the current one. Nothing happens outside open play or while
// somebody has captured the ball.
void CPlayerCmd_InputHandle::Update_NoBall_EveryFrame()
{
    CPlayer* p = m_pPlayer;
    const _TeamShareStatus* s = p->m_pShareStatus;
    const _PlayerStatus& st = *m_pStatus;
    if (!s || s->matchState != MATCH_STATE_OPENPLAY || !m_pFootBall || m_pFootBall->GetCapture())
        return;
    // The career hero leaves the ball to a team-mate who has just played it or is nearer.
    if (ParticipationModeOf(p) == 1 && m_pInput->GetAssociatePlayer() == p) {
        // The test is on the player himself: as previous owner or last kicker he gets no new
        // command from here.
        if (p == s->pPrevBallOwner || p == s->pLastKicker)
            return;
        const CPlayer* receiver = s->pBallReceiver[p->GetTeamID() & 1];
        if (receiver && receiver->m_Status.BallDirection() < st.BallDirection())
            return;
    }
    // In the lane between a carrier and the ball he has let run.
    CPlayer* owner = s->pBallOwner;
    // Example: owner at (0, 0), ball at (6000, 0), he at (3000, 1500). The foot of his
    // perpendicular is (3000, 0), between the two, and 1500 away, so he is in the lane. At z 2000
    // he is just outside it.
    bool inLane = false;
    if (owner && owner != p) {
        M3DXVector3 a = Ground(owner->m_Status.position), b = Ground(m_pFootBall->m_Position), c = Ground(st.position);
        CVectorHelper helper;
        const M3DXVector3 foot = Ground(*helper.CalculateShadowPoint(&a, &b, &c));
        inLane = CVectorHelper::CalculateShadowPointSideInfo(&a, &b, &c) == 0 && GroundLength(foot - c) <= 1999;
    }
    // The press key, or the ball in his lane, sends him to press the owner.
    const bool pressing = m_pInput->IsKeyHold(kPressKeys);
    if (pressing || inLane) {
        const bool defending = p->m_pTeam && p->m_pTeam->m_iInPossession == -1;
        // Pressing needs an opponent to press: either his team is out of possession, or the owner
        // belongs to the other team. If this fails, the same key sends him for the ball instead.
        if (p->CanTackle() && (defending || (owner && owner->m_pTeam != p->m_pTeam))) {
            _Cmd_Param_Press press = {};
            press.target = owner ? owner->m_iIndex : 0;
            p->SetCommand(PLAYER_COMMAND_PRESS, &press);
            // The charge is dropped with the change of command; CheckForInputAction likewise takes
            // no gauge result while he is pressing.
            p->ClearPowerGuage();
            return;
        }
        // Being in the lane without holding the key is a weaker claim: he leaves the ball to
        // another designated receiver and does not restart a GetBall command of his own. Holding
        // the key skips both tests.
        if (!pressing) {
            const CPlayer* receiver = s->pBallReceiver[p->GetTeamID() & 1];
            if (receiver && receiver != p)
                return;
            if (receiver == p && st.command == PLAYER_COMMAND_GETBALL)
                return;
        }
        p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
        return;
    }
    // Reached only when he neither holds the press key nor stands in the lane, as the branch above
    // returns on every path.
    if (p->CanSlideTackle() && m_pInput->IsKeyPressed(kSlideKey))
        p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
}

// Lets a waiting or running owner start to dribble at once when the stick follows his facing,
// without waiting for the state to finish. Turns are left to Update_WithBall; -1 never equals a
// facing of 0..15.
void CPlayerCmd_InputHandle::Update_WithBall_EveryFrame()
{
    if (m_iCurrentDirection == (m_pStatus->direction & 15))
        DoDribble(0);
}

// Runs when his state has finished, and on every tick of a run-on, so it must tolerate being
// called in the middle of that run.
void CPlayerCmd_InputHandle::Update_NoBall()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;
    const int facing = st.direction & 15;
    const int cur = m_iCurrentDirection;
    const CPlayer* owner = s ? s->pBallOwner : nullptr;
    const bool mateHasBall = owner && owner->m_pTeam == p->m_pTeam;
    // The ball in front of him.
    if (CVectorHelper::DirDiffAbsIn(2, facing, st.BallDirection()) && cur != -1 && !mateHasBall) {
        // Goal-side of the ball: between the ball and his own goal.
        const int ownGoalX = -AttackedGoalX(p);
        const M3DXVector3 ball = m_pFootBall ? Ground(m_pFootBall->m_Position) : Ground(st.position);
        // Angles use 0x10000 for a full circle. This one points from the ball to his own goal; the
        // ball angle plus 0x8000 points from the ball back to him. Closer than 0x2000, an eighth
        // of a circle, means goal-side. With the ball at the origin and his goal at -x, standing
        // at (-5000, 0) gives 0 and passes, while (0, -5000) is a quarter circle off and fails.
        const int toGoal = CVectorHelper::DegreeFromCoordinate(ownGoalX - ball.x, -ball.z);
        const bool goalSide = Abs(CVectorHelper::DegreeDiff(toGoal, (st.BallAngle() + 0x8000) & 0xFFFF)) < 0x2000;
        // With the stick well away from his facing he does not turn his back on the ball but runs
        // with the ball offset given. Holding sprint overrides this, and he turns to the stick
        // below.
        if (goalSide && !CVectorHelper::DirDiffAbsIn(2, facing, cur) && !SprintHeld()) {
            const int d = CVectorHelper::DirDiff(facing, cur);
            // An unfinished run-on is left going here instead of being restarted on each tick.
            if (!p->IsStateFinished() && d != 1 && d != 2)
                return;
            RunToBall();
            return;
        }
        if (cur != facing) {
            _State_Param_TurnOn turn = {cur, 0, 0};
            p->SetState(PLAYER_STATE_TURNON, &turn);
        } else {
            DoRunOn(facing);
        }
        return;
    }
    // He turns to the stick, turns to the ball, or runs on.
    if (cur != -1 && cur != facing) {
        _State_Param_TurnOn turn = {cur, 0, 0};
        // With no stick both remaining branches end in TurnToBall, since DoRunOn passes -1 on to
        // it. The difference is for a stick along his facing: just out of a turn with the ball he
        // looks for the ball first, otherwise he runs on.
        p->SetState(PLAYER_STATE_TURNON, &turn);
    } else if ((cur == -1 && st.state != PLAYER_STATE_RUNON) || st.state == PLAYER_STATE_TURNONWITHBALL) {
        TurnToBall();
    } else {
        DoRunOn(cur);
    }
}

// Chooses the owner's next move from three inputs: the merged direction, the live stick and the
// action cache. Called on a finished state or during a run-on.
void CPlayerCmd_InputHandle::Update_WithBall()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const int facing = st.direction & 15;
    const int cur = m_iCurrentDirection;
    // No direction: he lets the ball run, or stands.
    if (cur == -1) {
        // From a moving state he passes through Inertia instead of stopping dead. Wait has its own
        // empty case so that it is not restarted on each call.
        switch (st.state) {
        case PLAYER_STATE_RUNTOWITHBALL:
        case PLAYER_STATE_DRIBBLESIDE:
            p->SetState(PLAYER_STATE_INERTIA, nullptr);
            break;
        case PLAYER_STATE_TURNONWITHBALL:
            p->SetState(IsTurnAngleNeedInertia() ? PLAYER_STATE_INERTIA : PLAYER_STATE_WAIT, nullptr);
            break;
        case PLAYER_STATE_WAIT:
            break;
        default:
            p->SetState(PLAYER_STATE_WAIT, nullptr);
            break;
        }
        return;
    }
    // A new direction: turn with the ball, or dribble on.
    if (cur != facing && m_pInput->GetActionCache() == 0xFFFF) {
        DoTurnOnWithBall();
        return;
    }
    // The stick along his facing dribbles on.
    if (m_pInput->GetHoldDirection() == facing) {
        DoDribble(0);
        return;
    }
    // Otherwise he stops, through inertia after a wide turn.
    p->SetState(IsTurnAngleNeedInertia() ? PLAYER_STATE_INERTIA : PLAYER_STATE_WAIT, nullptr);
}

// One tick of human control. The order matters: ownership is settled first, then the direction is
// read, then a computer run may be broken off, then the every-frame handlers act, and only then
// does a finished state get its next move.
void CPlayerCmd_InputHandle::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // Taken from the player again on every tick, since the helpers use m_pInput without a check.
    // With no input nothing below runs.
    m_pInput = p->m_pInput;
    if (!m_pInput || p->GetMatchState() == MATCH_STATE_WALKON)
        return;
    const bool owner = p->IsBallOwner();
    // The ball has got away from him.
    if (owner && st.BallDistance() > 8000)
        p->LoseBall();
    m_iCurrentDirection = GetDirection();
    // The human takes over a run the computer started.
    if (st.state == PLAYER_STATE_RUNTO && !p->IsStateFinished() && p->m_CoachPresetAction.kind == 0) {
        int done = 0;
        const int action = p->CheckForInputAction(&done);
        if (done)
            return;
        if (action == 0)
            p->CompleteCurrentState();
    }
    // The stick every frame while he waits or runs.
    const bool hasBall = p->IsBallOwner();
    const int state = st.state;
    if (state == PLAYER_STATE_WAIT || state == PLAYER_STATE_RUNON || state == PLAYER_STATE_RUNTO) {
        if (hasBall)
            Update_WithBall_EveryFrame();
        else
            Update_NoBall_EveryFrame();
    }
    // An every-frame handler may just have started Press, GetBall or SlideTackle; going on would
    // set states over the new command's own.
    if (p->m_pCurrentCommand != this)
        return;
    // A quarter turn from a standstill gives way to a small change of mind.
    if (st.state == PLAYER_STATE_TURNONWITHBALL && st.prevState == PLAYER_STATE_WAIT &&
        st.behavior >= PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L &&
        st.behavior <= PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M && m_iCurrentDirection != -1) {
        const int target = p->m_StateTurnOnWithBall.GetTargetDirection();
        if (target != m_iCurrentDirection && CVectorHelper::DirDiff(target, m_iCurrentDirection) <= 2)
            p->CompleteCurrentState();
    }
    // A finished state, or a run on, takes the next move from the stick.
    if (p->IsStateFinished() || st.state == PLAYER_STATE_RUNON) {
        if (p->IsBallOwner())
            Update_WithBall();
        else
            Update_NoBall();
        return;
    }
    // A dribbler turns with the ball to a new stick direction.
    if (st.state == PLAYER_STATE_RUNTOWITHBALL && p->IsBallOwner() && m_iCurrentDirection != -1 &&
        m_iCurrentDirection != (st.direction & 15) && m_pInput->GetActionCache() == 0xFFFF)
        DoTurnOnWithBall();
}

// ---- kicks from the power gauge ----

int CPlayer::CheckForInputAction(int* done)
{
    int dummy = 0;
    if (!done)
        done = &dummy;
    *done = 0;
    CInput* input = m_pInput;
    const _TeamShareStatus* s = m_pShareStatus;
    const CFootBall* ball = s ? s->pFootBall : nullptr;
    if (!input || !s || !ball)
        return 0;
    // A ball captured by somebody else cannot be kicked; one he has captured himself can.
    if (ball->GetCapture() && ball->GetCapture() != this)
        return 0;
    CActionPowerGuage* gauge = input->GetPowerGuage();
    if (!gauge)
        return 0;
    _PowerGuage result = {};
    if (gauge->GetPowerGuageResult(&result) && m_Status.command != PLAYER_COMMAND_PRESS) {
        if (s->matchState == MATCH_STATE_GOAL || s->matchState == MATCH_STATE_KICKOFF) {
            // The kick-off: always the short pass to the partner on the spot.
            const IMatchCamera* camera = s->pCamera;
            // Until the placement is ready the press gives 0, and no kick is tried.
            const bool wait = s->placementState == 4 ||
                              (s->placementState == PLACEMENT_STATE_POSITIONING && camera && camera->GetCameraMode() == 3);
            if (wait)
                return 0;
            CPlayer* partner = m_pTeam ? m_pTeam->GetPlayerByOffset(9) : nullptr;
            if (partner) {
                M3DXVector3 target = Ground(partner->m_Status.position);
                _PlayerGetBallParam prm = {};
                // The third argument of GetPlayerGetBallAction depends on the action: for a short
                // pass it is the distance itself cast to a pointer, for a long pass or a shot it
                // is the gauge. The cast value must never be dereferenced.
                const intptr_t distance = GroundLength(target - m_Status.position);
                if (GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, DirOf(target - m_Status.position), reinterpret_cast<void*>(distance),
                                           &prm)) {
                    // The same order holds for each kick in this file: predict the contact, end
                    // the current state, then start the kick. A failed prediction thus leaves the
                    // running state untouched.
                    CompleteCurrentState();
                    ShortPass(&prm, 0, &target, partner, 0);
                    *done = 1;
                }
            }
            return POWERGUAGE_SHORTPASS;
        }
        switch (result.kind) {
        case POWERGUAGE_SHOOT:
            // Only the kind is rewritten; the clearance variant stays in the gauge, and
            // DoInputAction_LongPass reads it to aim along the attack sector instead of the stick.
            if (result.shotVariant == POWERGUAGE_SHOT_CLEARANCE) {
                // A clearance goes long, towards the attack.
                result.kind = POWERGUAGE_LONGPASS;
                return DoInputAction_LongPass(&result, done);
            }
            return DoInputAction_Shoot(&result, done);
        case POWERGUAGE_SHORTPASS:
            return DoInputAction_ShortPass(&result, done);
        case POWERGUAGE_LONGPASS:
        case POWERGUAGE_CROSS:
            return DoInputAction_LongPass(&result, done);
        case POWERGUAGE_LONGPASS_FULL:
            return DoInputAction_LongThroughPass(&result, done);
        case POWERGUAGE_THROUGHPASS:
            return DoInputAction_ThroughPass(&result, done);
        default:
            return 0;
        }
    }
    // Nothing to carry out yet, but the kind tells UpdateCommand that a kick is coming, so it does
    // not break off the run to the ball.
    if (gauge->IsCharging())
        return gauge->GetResult().kind;
    return 0;
}

namespace {

// What a press does when no kicking action fits the ball.
struct Fallback {
    bool anyStateButDribbleSide = false; // (a) from any state but the side-step, else only from Wait
    bool keepBallHeight = false;         // (a) the run goes to the ball at its height (else y 0)
    bool sprintFlag = false;             // (a) the run's first flag is the sprint key (else 1)
};

// Tries (a) to (d) in order and stops at the first that applies. The return is the given code on
// every path; done tells whether the press had an effect. The share status and ball are used
// unchecked, as CheckForInputAction has tested both.
int DoFallbacks(CPlayer* p, const Fallback& f, int (*possessionRule)(CPlayer*), int code, int* done)
{
    _PlayerStatus& st = p->m_Status;
    const _TeamShareStatus* s = p->m_pShareStatus;
    CFootBall* ball = s->pFootBall;
    const bool stateOk = f.anyStateButDribbleSide ? st.state != PLAYER_STATE_DRIBBLESIDE : st.state == PLAYER_STATE_WAIT;
    // (a) Run to the ball at his feet and kick it from there.
    if (ball->m_Position.y < 2000 && stateOk && p->IsBallOwner()) {
        p->CompleteCurrentState();
        M3DXVector3 to = ball->m_Position;
        if (!f.keepBallHeight)
            to.y = 0;
        const int first = f.sprintFlag ? (SprintHeld(p) ? 1 : 0) : 1;
        _State_Param_RunTo run = {RUNTO_MODE_LEVEL, first, 1, to, 1};
        p->SetState(PLAYER_STATE_RUNTO, &run);
        *done = 1;
        return code;
    }
    // (b) Go and get the loose ball.
    const int rule = possessionRule(p);
    if (rule > 0) {
        p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
        *done = 1;
        return code;
    }
    if (rule < 0)
        return code;
    // (c) Sprint after a ball straight ahead.
    const int state = st.state;
    if ((st.direction & 15) == (st.BallDirection() & 15) &&
        (state == PLAYER_STATE_RUNON || state == PLAYER_STATE_RUNTO || state == PLAYER_STATE_INERTIA || state == PLAYER_STATE_RUNTOWITHBALL)) {
        // The current state goes on; only the speed is raised to his sprint speed, along the
        // velocity he already has.
        st.targetSpeed = st.sprintSpeed;
        st.velocity = CVectorHelper::Vec3FromCoordinateAndLen(st.sprintSpeed, st.velocity.x, st.velocity.z);
        *done = 1;
        return code;
    }
    // (d) Nothing can use the press.
    *done = 0;
    // Clearing the gauge spends the press, so that it cannot fire later.
    p->ClearPowerGuage();
    return code;
}

// 1: go for the ball; 0: not this rule.
int NormalParticipationRule(CPlayer* p)
{
    const _TeamShareStatus* s = p->m_pShareStatus;
    return !s->pBallOwner && p->m_Status.command == PLAYER_COMMAND_INPUTHANDLE && ParticipationModeOf(p) == 0 ? 1 : 0;
}

// 1: go for the ball; -1: nothing more.
int PossessionRule(CPlayer* p)
{
    if (p->m_pTeam && p->m_pTeam->m_iInPossession == -1)
        return 1;
    if (p->m_pTeam && p->m_pTeam->m_iInPossession == 1 && p->IsBallReceiver())
        return 1;
    return -1;
}

} // namespace

// Serves the long pass, the cross and the clearance, told apart by the gauge's kind and shot
// variant. The target comes from the attack sector, the one-two partner's run, the cross search or
// the stick, in that order of checks.
int CPlayer::DoInputAction_LongPass(_PowerGuage* gauge, int* done)
{
    if (GetMatchState() == MATCH_STATE_CARD) {
        *done = 0;
        return 1;
    }
    CActionPowerGuage* g = m_pInput->GetPowerGuage();
    const bool cross = gauge->kind == POWERGUAGE_CROSS;
    const bool direct = gauge->shotVariant == POWERGUAGE_SHOT_CLEARANCE;
    const int cached = GetInputCachedDirection();
    M3DXVector3 target;
    CPlayer* receiver = nullptr;
    const _TeamShareStatus* s = m_pShareStatus;
    const int side = GetTeamID() & 1;
    if (direct) {
        // A clearance ignores the stick and any one-two.
        SelectPassPoint(AttackSector(this), SELECTPASSPOINT_LONG, gauge->power, &target, &receiver);
    } else if (IsOneTwoPassWall() && cached == -1) {
        // As the wall of a one-two with no direction given, he returns the ball to the point
        // stored for his partner's run, kept separately for each team.
        receiver = s->pOneTwoPartner[side];
        target = M3DXVector3(s->oneTwoRunX[side], 0, s->oneTwoRunZ[side]);
    } else {
        int dir = cached;
        if (!IsOneTwoPassWall()) {
            // Direct command first, then cached direction, then facing. With command -1, cached 5
            // and facing 2 the pass goes to 5; with both -1 it goes to 2. In a one-two the cached
            // direction is used alone.
            const int command = g ? g->GetDirectCommandDirection() : -1;
            dir = command != -1 ? command : cached != -1 ? cached : m_Status.direction & 15;
        }
        if (cross)
            SelectPassPoint_Cross(&target, &receiver);
        else
            SelectPassPoint(dir, SELECTPASSPOINT_LONG, gauge->power, &target, &receiver);
    }
    const int kickDir = direct ? AttackSector(this) : DirOf(target - m_Status.position);
    _PlayerGetBallParam prm = {};
    if (GetPlayerGetBallAction(PLAYERGETBALL_LONGPASS, kickDir, gauge, &prm)) {
        CompleteCurrentState();
        // From here on y carries the gauge's power into LongPass, which has no parameter for it,
        // and is no height. It is set only after the kick direction has been taken from the
        // target.
        target.y = gauge->power;
        // The last argument separates the kinds of long kick: 0 long pass, 1 long through pass, 2
        // cross.
        LongPass(&prm, &target, receiver, cross ? 2 : 0);
        if (g)
            g->ClearDirectCommandDirection();
        *done = 1;
        return gauge->kind;
    }
    return DoFallbacks(this, Fallback{true, false, false}, NormalParticipationRule, gauge->kind, done);
}

// Like the long pass, but looks for a through ball when no one-two is on, and turns into a cross
// when he stands in the crossing zone.
int CPlayer::DoInputAction_LongThroughPass(_PowerGuage* gauge, int* done)
{
    if (GetMatchState() == MATCH_STATE_CARD) {
        *done = 0;
        return 1;
    }
    const bool direct = gauge->shotVariant == POWERGUAGE_SHOT_CLEARANCE;
    const int cached = GetInputCachedDirection();
    M3DXVector3 target;
    CPlayer* receiver = nullptr;
    const _TeamShareStatus* s = m_pShareStatus;
    const int side = GetTeamID() & 1;
    int found;
    if (direct) {
        found = SelectPassPoint(AttackSector(this), SELECTPASSPOINT_LONG, gauge->power, &target, &receiver);
    } else if (IsOneTwoPassWall() && cached == -1) {
        receiver = s->pOneTwoPartner[side];
        target = M3DXVector3(s->oneTwoRunX[side], 0, s->oneTwoRunZ[side]);
        found = 1;
    } else if (IsOneTwoPassWall()) {
        // In a one-two a given direction selects a plain long pass, not a through ball.
        found = SelectPassPoint(cached, SELECTPASSPOINT_LONG, gauge->power, &target, &receiver);
    } else {
        found = SelectPassPoint(cached != -1 ? cached : m_Status.direction & 15, SELECTPASSPOINT_LONGTHROUGH, gauge->power, &target,
                                &receiver);
    }
    bool crossed = false;
    // A cross replaces the target and receiver whichever branch chose them, but only if one was
    // found. The returned kind stays that of the gauge; just the last argument of LongPass
    // changes, from 1 to 2.
    if (found && IsMyPosInCrossingZone()) {
        SelectPassPoint_Cross(&target, &receiver);
        crossed = true;
    }
    const int kickDir = direct ? AttackSector(this) : DirOf(target - m_Status.position);
    _PlayerGetBallParam prm = {};
    if (GetPlayerGetBallAction(PLAYERGETBALL_LONGPASS, kickDir, gauge, &prm)) {
        CompleteCurrentState();
        target.y = gauge->power;
        LongPass(&prm, &target, receiver, crossed ? 2 : 1);
        *done = 1;
        return gauge->kind;
    }
    return DoFallbacks(this, Fallback{false, false, true}, NormalParticipationRule, gauge->kind, done);
}

int CPlayer::DoInputAction_ThroughPass(_PowerGuage* gauge, int* done)
{
    CActionPowerGuage* g = m_pInput->GetPowerGuage();
    const int hold = m_pInput->GetHoldDirection();
    const int cached = GetInputCachedDirection();
    M3DXVector3 target;
    CPlayer* receiver = nullptr;
    const _TeamShareStatus* s = m_pShareStatus;
    const int side = GetTeamID() & 1;
    // Both the live stick and the cache must be empty for the automatic return pass; any direction
    // means he picks his own target.
    if (IsOneTwoPassWall() && hold == -1 && cached == -1) {
        receiver = s->pOneTwoPartner[side];
        target = M3DXVector3(s->oneTwoRunX[side], 0, s->oneTwoRunZ[side]);
    } else {
        SelectPassPoint(hold != -1 ? hold : cached, SELECTPASSPOINT_THROUGH, gauge->power, &target, &receiver);
    }
    _PlayerGetBallParam prm = {};
    // Without a receiver 0xFFFF stands in for the distance, so the choice of the kick does not
    // depend on how near the bare point lies.
    const intptr_t distance = receiver ? GroundLength(target - m_Status.position) : 0xFFFF;
    if (GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, DirOf(target - m_Status.position), reinterpret_cast<void*>(distance), &prm)) {
        CompleteCurrentState();
        ShortPass(&prm, gauge->power, &target, receiver, 1);
        if (g)
            g->ClearDirectCommandDirection();
        *done = 1;
        return POWERGUAGE_THROUGHPASS;
    }
    // Uses the possession rule, so the press can send him for the ball even while an opponent owns
    // it.
    return DoFallbacks(this, Fallback{false, true, true}, PossessionRule, POWERGUAGE_THROUGHPASS, done);
}

int CPlayer::DoInputAction_ShortPass(_PowerGuage* gauge, int* done)
{
    if (GetMatchState() == MATCH_STATE_CARD) {
        *done = 0;
        return POWERGUAGE_SHORTPASS;
    }
    CActionPowerGuage* g = m_pInput->GetPowerGuage();
    const int hold = m_pInput->GetHoldDirection();
    const int cached = GetInputCachedDirection();
    M3DXVector3 target;
    CPlayer* receiver = nullptr;
    const _TeamShareStatus* s = m_pShareStatus;
    const int side = GetTeamID() & 1;
    if (IsOneTwoPassWall() && hold == -1 && cached == -1) {
        receiver = s->pOneTwoPartner[side];
        target = M3DXVector3(s->oneTwoRunX[side], 0, s->oneTwoRunZ[side]);
    } else {
        // The search uses a fixed power of 100; the gauge's own power matters only for the kick
        // itself.
        SelectPassPoint(hold != -1 ? hold : cached, SELECTPASSPOINT_SHORT, 100, &target, &receiver);
    }
    _PlayerGetBallParam prm = {};
    const intptr_t distance = GroundLength(target - m_Status.position);
    if (GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, DirOf(target - m_Status.position), reinterpret_cast<void*>(distance), &prm)) {
        CompleteCurrentState();
        ShortPass(&prm, gauge->power, &target, receiver, 0);
        if (g)
            g->ClearDirectCommandDirection();
        *done = 1;
        return POWERGUAGE_SHORTPASS;
    }
    return DoFallbacks(this, Fallback{false, false, true}, NormalParticipationRule, POWERGUAGE_SHORTPASS, done);
}

// Works out an adjusted power p, picks the point to aim at from p and the stick, then shoots if a
// contact is possible.
int CPlayer::DoInputAction_Shoot(_PowerGuage* gauge, int* done)
{
    const _TeamShareStatus* s = m_pShareStatus;
    const CFootBall* ball = s->pFootBall;
    // Harder from further out; a shot with the goal behind his back is a poor one.
    const int goalX = AttackedGoalX(this);
    const int dx = Abs(goalX - ball->m_Position.x);
    // Integer arithmetic: 30 is added per 135168 of distance along x. With power 20 and dx 45056,
    // p is 20 + 10 = 30.
    int p = Min(gauge->power + dx * 30 / 135168, 100);
    const M3DXVector3 toGoal = Ground(M3DXVector3(goalX, 0, 0) - m_Status.position);
    // Facing well away from the goal halves p, so the 30 above becomes 15.
    if (!CVectorHelper::DirDiffAbsIn(6, m_Status.direction, DirOf(toGoal)))
        p /= 2;
    // At 14 or less only a third is left: 12 becomes 4. The 15 above just escapes this.
    p = p > 14 ? p : p / 3;
    // When IsInForbiddenZone(0) is false, a second distance bonus follows, after the cuts and so
    // not reduced by them. For dx 45056 it is 3, which takes the 30 to 33.
    if (!IsInForbiddenZone(0))
        p = Min(p + dx * 10 / 135168, 100);
    // Live stick, then cache, then the attack sector, so releasing the stick still aims the shot
    // forward.
    int stick = m_pInput->GetHoldDirection();
    if (stick == -1)
        stick = GetInputCachedDirection();
    if (stick == -1)
        stick = AttackSector(this);
    M3DXVector3 target;
    SelectShootPoint(stick, p, &target);
    _PlayerGetBallParam prm = {};
    if (GetPlayerGetBallAction(PLAYERGETBALL_SHOOT, DirOf(target - m_Status.position), gauge, &prm)) {
        CompleteCurrentState();
        Shoot(&prm, p, &target);
        *done = 1;
        return POWERGUAGE_SHOOT;
    }
    return DoFallbacks(this, Fallback{false, true, true}, NormalParticipationRule, POWERGUAGE_SHOOT, done);
}

// ---- tricks ----

int CPlayer::CheckSpecialDribbleInput()
{
    const _PlayerStatus& st = m_Status;
    const bool human = m_pInput != nullptr;
    const int state = st.state;
    bool allowed;
    // A human may also start a trick from Wait, from a trap or out of another trick; a computer
    // player only from the three moving states.
    if (human)
        allowed = state == PLAYER_STATE_WAIT || state == PLAYER_STATE_TRAP || state == PLAYER_STATE_INERTIA ||
                  state == PLAYER_STATE_RUNTOWITHBALL || state == PLAYER_STATE_DRIBBLESIDE || state == PLAYER_STATE_SPECIALDRIBBLE;
    else
        allowed = state == PLAYER_STATE_INERTIA || state == PLAYER_STATE_RUNTOWITHBALL || state == PLAYER_STATE_DRIBBLESIDE;
    if (!allowed)
        return 0;
    const int code = human ? m_pInput->m_nTrickCode : static_cast<uint16_t>(m_iCoachSpecialDribble);
    const bool confirmed = human ? m_pInput->m_nTrickConfirmed != 0 : true;
    const int presetDir = m_iCoachSpecialDribbleParam;
    // The limit for the tricks played on a ball at his feet; the drag-back relies on a contact
    // prediction instead.
    const bool close = st.BallDistance() <= 2399;
    _State_Param_SpecialDribble trick = {};
    switch (code) {
    case INPUT_TRICK_CROSSOVER:
        if (!close)
            return 0;
        trick.behavior = PLAYER_BEHAVIOR_CROSSING;
        trick.side = 0;
        break;
    case INPUT_TRICK_FLIPFLAP: {
        if (!close || !confirmed)
            return 0;
        // The human's side comes from the controller; for a computer player the sign of the turn
        // from his facing to the preset direction decides it.
        const bool left = human ? m_pInput->m_iTrickSide == 2 : CVectorHelper::DirDiff(st.direction, presetDir) < 0;
        trick.behavior = left ? PLAYER_BEHAVIOR_FLIP_FLAP : PLAYER_BEHAVIOR_FLIP_FLAP_M;
        trick.side = left ? 1 : 0;
        break;
    }
    case INPUT_TRICK_DRAGBACK: {
        if (!human || !confirmed)
            return 0;
        _PlayerGetBallParam contact = {};
        // The key-frame record must be filled before the contact test, which then writes the
        // contactOffset that becomes the trick's movement.
        GetPlayerKeyFrameInfo(PLAYER_BEHAVIOR_DRIBBLE_BACK, &contact);
        if (!CheckCanCollideBallInFuture(&contact))
            return 0;
        trick.behavior = PLAYER_BEHAVIOR_DRIBBLE_BACK;
        trick.side = 0;
        trick.movement = contact.contactOffset;
        break;
    }
    case INPUT_TRICK_ROULETTE: {
        if (!confirmed)
            return 0;
        // The trick code is not cleared on this path, so a later call can start the roulette once
        // the ball is close. A dribble already running is left alone.
        if (!close) {
            // Too far for the trick: get to the ball first.
            if (state != PLAYER_STATE_RUNTOWITHBALL && m_pShareStatus && m_pShareStatus->pFootBall) {
                _State_Param_RunToWithBall run = {};
                run.destination = Ground(m_pShareStatus->pFootBall->m_Position);
                SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
            }
            return 0;
        }
        bool negative;
        if (human) {
            const int goalX = AttackedGoalX(this);
            // A human gives no side for the roulette, so the sign of the angle between his facing
            // and the centre of the goal chooses it.
            const int toGoal = CVectorHelper::DegreeFromCoordinate(goalX - st.position.x, -st.position.z);
            negative = CVectorHelper::DegreeDiff(toGoal, static_cast<uint16_t>(st.facing)) < 0;
        } else {
            negative = CVectorHelper::DirDiff(st.direction, presetDir) < 0;
        }
        trick.behavior = negative ? PLAYER_BEHAVIOR_MARSILLE_ROULETTE : PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M;
        trick.side = negative ? 1 : 0;
        break;
    }
    default:
        return 0;
    }
    if (m_pCurrentState)
        CompleteCurrentState();
    // The request is cleared once its data is in the trick parameter, so that one input does not
    // start the trick again.
    ClearSpecialDribble();
    SetState(PLAYER_STATE_SPECIALDRIBBLE, &trick);
    return 1;
}
