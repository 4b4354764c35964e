// Dribbling: the team AI's ball-carrier commands and running with the ball by repeated touches.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "match/ActionPowerGuage.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/Team.h"

#include <cstdint>
#include "match/player/PlayerLocal.h"

using namespace playerlocal;

namespace {

// A trick is waiting to be played: the human's gesture or the coach's.
bool TrickPending(const CPlayer* p) { return p->m_pInput ? p->m_pInput->m_nTrickCode != 0 : p->m_iCoachSpecialDribble != 0; }

} // namespace

// ---- Dribble command ----

void CPlayerCmd_Dribble::OnCommand(void* param)
{
    // The base clears the complete flag, so it has to run before the refusal below sets it again.
    CPlayerCommand::OnCommand(param);
    if (!m_pPlayer->IsBallOwner() || !param) {
        m_iPhase = 2;
        SetComplete(true);
        return;
    }
    m_Param = *static_cast<_Cmd_Param_Dribble*>(param);
    m_Param.destination.y = 0;
    m_iPhase = 0;
    const M3DXVector3 d = Ground(m_Param.destination - m_pStatus->position);
    // Kept at length 4096 from the start point, so that Step can tell by the sign of a dot product
    // when he has passed the destination.
    m_Direction = CVectorHelper::Vec3FromCoordinateAndLen(4096, d.x, d.z);
    // Run at once: if his state is already finished, the first Step happens within this call and
    // not an update later.
    UpdateCommand();
}

void CPlayerCmd_Dribble::ModifyRunType(int runType)
{
    // Ignored unless this is the current command. The running state has its own copy, so the new
    // type counts from the next Step.
    if (m_pPlayer && m_pPlayer->m_pCurrentCommand == this)
        m_Param.runType = runType;
}

void CPlayerCmd_Dribble::ModifyDestination(M3DXVector3* destination)
{
    if (!m_pPlayer || m_pPlayer->m_pCurrentCommand != this || !destination)
        return;
    m_Param.destination = Ground(*destination);
    m_pStatus->destination = m_Param.destination;
    const M3DXVector3 d = Ground(m_Param.destination - m_pStatus->position);
    // The direction must follow the new destination, or Step would judge "passed" along the old
    // line.
    m_Direction = CVectorHelper::Vec3FromCoordinateAndLen(4096, d.x, d.z);
    // The state keeps a separate copy of the destination and has to be told as well.
    m_pPlayer->m_StateRunToWithBall.ModifyDestination(&m_Param.destination);
}

void CPlayerCmd_Dribble::Step()
{
    if (!m_pPlayer->IsBallOwner()) {
        m_pPlayer->LoseBall();
        m_iPhase = 2;
        SetComplete(true);
        return;
    }
    const M3DXVector3 v = Ground(m_Param.destination - m_pStatus->position);
    // Positive while the destination is still ahead, negative once he has run past it. The factors
    // are widened first so that long offsets cannot overflow 32 bits.
    const int64_t along = static_cast<int64_t>(v.x) * m_Direction.x + static_cast<int64_t>(v.z) * m_Direction.z;
    const bool captured = m_pFootBall && m_pFootBall->GetCapture();
    // On towards the destination until it is reached or passed.
    if (m_pPlayer->m_iControlMode == CONTROL_MODE_COMPUTER && GroundLength(v) > 1199 && along >= 0 && !captured) {
        // Each finished run is followed by a fresh one from here, so a long dribble is a chain of
        // RUNTOWITHBALL states. Sprint and preset fields stay at their defaults.
        _State_Param_RunToWithBall run = {};
        run.runType = m_Param.runType;
        run.destination = m_Param.destination;
        m_pPlayer->SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
        return;
    }
    // Ends here within 1199 units of the destination, past it, with a captured ball, or when the
    // player is no longer under computer control.
    m_iPhase = 2;
    SetComplete(true);
}

void CPlayerCmd_Dribble::UpdateCommand()
{
    switch (m_iPhase) {
    case 0:
        if (!m_pPlayer->IsBallOwner()) {
            m_iPhase = 2;
            SetComplete(true);
            return;
        }
        // A state still in progress is left to finish; phase 0 is simply tried again on the next
        // update.
        if (!m_pPlayer->IsStateFinished())
            return;
        m_iPhase = 1;
        Step();
        break;
    case 1:
        if (m_pPlayer->IsStateFinished())
            Step();
        break;
    default:
        break;
    }
}

// ---- TurnOn command ----

void CPlayerCmd_TurnOn::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    // Masking keeps the sector within 0 to 15; without a parameter he turns to the way he already
    // faces.
    m_iDirection = param ? *static_cast<int*>(param) & 15 : m_pStatus->direction & 15;
    m_iPhase = 0;
}

void CPlayerCmd_TurnOn::UpdateCommand()
{
    if (m_iPhase == 0) {
        // Only a plain run is cut short for the turn. Other states are waited out by the test
        // below.
        if (m_pStatus->state == PLAYER_STATE_RUNTO && !m_pPlayer->IsStateFinished())
            m_pPlayer->CompleteCurrentState();
        if (!m_pPlayer->IsStateFinished())
            return;
        _State_Param_TurnOn turn = {m_iDirection, 0, 1};
        m_pPlayer->SetState(PLAYER_STATE_TURNON, &turn);
        m_iPhase = 1;
        return;
    }
    // The state is checked too, so that the end of some other state is not taken for the end of
    // the turn.
    if (m_iPhase == 1 && m_pStatus->state == PLAYER_STATE_TURNON && m_pPlayer->IsStateFinished()) {
        m_iPhase = 2;
        SetComplete(true);
    }
}

// ---- running with the ball ----

int CPlayerState_RunToWithBall::RunSpeedFormula() const
{
    // Dribbling skill decides how much pace he keeps with the ball: a run speed of 1000 becomes
    // 818 at skill 60 and 906 at 99.
    return m_pStatus->runSpeed * (m_pPlayer->GetAbility(ABILITY_DRIBBLING) + 300) / 440;
}

int CPlayerState_RunToWithBall::SprintSpeedFormula() const
{
    // Costs less pace than the run formula: a sprint speed of 1000 becomes 868 at skill 60 and 919
    // at 99.
    return m_pStatus->sprintSpeed * (m_pPlayer->GetAbility(ABILITY_DRIBBLING) + 600) / 760;
}

// Works out a full touch from the run type and abilities, then scales it between three fifths and
// the whole by his present pace. A touch of 1000 at half his target speed leaves at 600 + 200 =
// 800.
int CPlayerState_RunToWithBall::DribbleTouchSpeed(int runType) const
{
    const _PlayerStatus& st = *m_pStatus;
    const int dribbling = m_pPlayer->GetAbility(ABILITY_DRIBBLING);
    const int a = Max(dribbling, 60);
    const bool pushing = st.inContact == 1 || st.inContact == 2;
    int speed;
    if (runType == 0) {
        const int base = RunSpeedFormula();
        // Better dribblers keep the ball closer: with a base of 1000, skill 60 gives 1000 * 780 /
        // 700 = 1114 and skill 90 gives 1000 * 675 / 700 = 964.
        speed = base * ((2100 - 35 * a) / 10 + 780) / 700;
        if (pushing)
            speed = speed * 4 / 3;
    } else {
        const int c = Max(m_pPlayer->GetAbility(ABILITY_SPEED), 60);
        // Added to the dribbling sprint speed: with both abilities at 60 this is 30 - 120 + 180 =
        // 90 more, with both at 90 only 7 more.
        speed = SprintSpeedFormula() + (300 - 3 * c) / 4 - 2 * a + 180;
    }
    // Softer while he is still getting up to speed.
    if (st.targetSpeed != 0 && st.speed < st.targetSpeed)
        speed = 3 * speed / 5 + st.speed * (2 * speed / 5) / st.targetSpeed;
    else if (st.speed >= st.targetSpeed && st.speed < st.runSpeed && st.runSpeed > 0)
        speed = 3 * speed / 5 + st.speed * (2 * speed / 5) / st.runSpeed;
    // The sprint's extra for contact comes after the softening, whereas the run's 4/3 went in
    // before it.
    if (runType != 0 && pushing)
        speed = speed * 9 / 8;
    return speed;
}

void CPlayerState_RunToWithBall::SendBallDribble(int dir, int runType)
{
    if (!m_pFootBall)
        return;
    if (runType == -1)
        runType = m_Param.runType;
    // The target lies 4096 units from the ball, not from the player, so the touch follows the
    // sector even when the ball is off to his side.
    const M3DXVector3 to = Ground(m_pFootBall->m_Position) + CVectorHelper::Vec3FromDirAndLen(4096, dir & 15);
    m_pFootBall->SetBallOutTo(FOOTBALLSTATE_DRIBBLE, to.x, to.z, 0, DribbleTouchSpeed(runType));
}

int CPlayerState_RunToWithBall::GetInputDirection()
{
    if (m_pInput) {
        const int hold = m_pInput->GetHoldDirection();
        // With nothing held the cached direction is used, which can itself be -1; callers have to
        // allow for that.
        return hold != -1 ? hold : m_pPlayer->GetInputCachedDirection();
    }
    // Measured from the start of the run, so the wanted sector does not swing as he drifts or
    // nears the destination.
    return DirOf(Ground(m_Param.destination - m_StartPosition));
}

int CPlayerState_RunToWithBall::GetInputAction()
{
    if (!m_pInput)
        return m_Param.presetAction;
    _PowerGuage gauge = {};
    CActionPowerGuage* g = m_pInput->GetPowerGuage();
    // Zero means no action, either because there is no gauge or because it has no result yet.
    return g && g->GetPowerGuageResult(&gauge) ? gauge.kind : 0;
}

void CPlayerState_RunToWithBall::ModifyDestination(M3DXVector3* destination)
{
    if (!destination)
        return;
    m_Param.destination = Ground(*destination);
    // The start moves along with the destination, because the wanted direction is taken from one
    // to the other.
    m_StartPosition = m_pStatus->position;
}

void CPlayerState_RunToWithBall::AimAtBall(int speed)
{
    _PlayerStatus& st = *m_pStatus;
    M3DXVector3 dest;
    // He heads for the ball's current destination and not its position, so he runs to where the
    // touch is going.
    m_pFootBall->GetBallCurrentDest(&dest, nullptr);
    const M3DXVector3 to = Ground(dest - st.position);
    st.targetSpeed = speed;
    st.velocity = CVectorHelper::Vec3FromCoordinateAndLen(speed, to.x, to.z);
}

void CPlayerState_RunToWithBall::DoRunToBall()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    if (!m_pFootBall)
        return;
    if (m_Param.runType == 1) {
        p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
        AimAtBall(SprintSpeedFormula());
        CDevice* device = DeviceOf(p);
        // Reached only when Start or ResumeState sets off at a sprint, so the training steps 4 and
        // 27 are checked at that moment.
        if (device && device->GetAIType() == AI_TYPE_TRAINING) {
            if (device->IsTrainingStateComplete(4, 0))
                device->SetNextTrainingState(5);
            else if (device->IsTrainingStateComplete(27, 0))
                device->SetResult(1);
        }
        return;
    }
    const int cached = m_pInput ? p->GetInputCachedDirection() : -1;
    // A human who wants another direction than his facing hurries to the ball, since he can turn
    // with it only once he has contact. The run type itself is unchanged.
    if (m_pInput && cached != -1 && cached != (st.direction & 15)) {
        p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
        AimAtBall(SprintSpeedFormula());
    } else {
        p->SetBehavior(PLAYER_BEHAVIOR_RUN);
        AimAtBall(RunSpeedFormula());
    }
}

void CPlayerState_RunToWithBall::ResumeState()
{
    CPlayerState::ResumeState();
    // Aims afresh, because the ball may have moved while the run was paused.
    DoRunToBall();
}

bool CPlayerState_RunToWithBall::CheckNeedTurnToBall()
{
    _PlayerStatus& st = *m_pStatus;
    M3DXVector3 dest;
    m_pFootBall->GetBallCurrentDest(&dest, nullptr);
    const int dir = DirOf(Ground(dest - st.position));
    // One sector of the sixteen, 22.5 degrees, is close enough to run without a separate turn.
    if (CVectorHelper::DirDiffAbsIn(1, st.direction, dir))
        return false;
    // Paused, not completed: the turn is given RUNTOWITHBALL as the state to go back to, and
    // ResumeState then picks up the run.
    PauseState();
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
    _State_Param_TurnOn turn = {dir, PLAYER_STATE_RUNTOWITHBALL, 0};
    m_pPlayer->SetState(PLAYER_STATE_TURNON, &turn);
    return true;
}

bool CPlayerState_RunToWithBall::CheckNeedTurnWithBall()
{
    CPlayer* p = m_pPlayer;
    int wanted;
    // An action on the human's gauge rules out a turn, so the kick is not disturbed; -1 makes the
    // next test give up.
    if (m_pInput)
        wanted = GetInputAction() != 0 ? -1 : GetInputDirection();
    else
        wanted = DirOf(Ground(m_Param.destination - m_StartPosition));
    if (wanted == -1 || wanted == (m_pStatus->direction & 15) || TrickPending(p))
        return false;
    _PlayerGetBallParam contact = {};
    // A turn needs a usable contact with the ball. Without one he keeps running and the caller
    // carries on.
    if (!p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, wanted, nullptr, &contact))
        return false;
    PauseState();
    p->StartTurnOnWithBallByContact(contact, wanted, PLAYER_STATE_RUNTOWITHBALL);
    return true;
}

bool CPlayerState_RunToWithBall::CheckInAirAction()
{
    CPlayer* p = m_pPlayer;
    _PlayerGetBallParam contact = {};
    // Contacts below 2000 are left to the ordinary run; only a higher ball is taken with a trap.
    if (!p->GetPlayerGetBallAction(PLAYERGETBALL_RUN, m_pStatus->direction, nullptr, &contact) || contact.nLow < 2000)
        return false;
    SetComplete(true);
    p->StartTrapByContact(contact, m_pStatus->direction);
    return true;
}

// Tries the ways out in order: trick, taking the ball in front, the human's action, turn with the
// ball. Only if none applies does he touch the ball and run after it, so a new check must go
// before the touch if it can hand over to another state.
void CPlayerState_RunToWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_pInput = p->m_pInput;
    // A skill press from an earlier run must not trigger a trap in this one.
    m_bSkill = false;
    m_Param = param ? *static_cast<_State_Param_RunToWithBall*>(param) : _State_Param_RunToWithBall{};
    m_Param.destination.y = 0;
    m_StartPosition = st.position;
    if (!m_pFootBall) {
        SetComplete(true);
        return;
    }
    if (p->IsBallOwner() && p->CheckSpecialDribbleInput())
        return;
    if (st.command == PLAYER_COMMAND_LOSEBALLINERTIA) {
        SetComplete(true);
        return;
    }
    // From a near standstill the ball is first taken in front of him.
    const int wanted = m_pInput ? m_pInput->GetHoldDirection() : DirOf(Ground(m_Param.destination - st.position));
    // A previous turn with the ball is excluded because the take in front is itself started as
    // such a turn and could otherwise lead straight back here.
    if (st.targetSpeed <= st.jogSpeed / 2 && st.prevState != PLAYER_STATE_TURNONWITHBALL && wanted == (st.direction & 15)) {
        _PlayerGetBallParam contact = {};
        if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, wanted, reinterpret_cast<void*>(4), &contact)) {
            SetComplete(true);
            p->StartTurnOnWithBallByContact(contact, wanted, 0);
            return;
        }
    }
    // Sprint or run: asked for, the human's key, or an easy computer's walk-pace dribble.
    if (m_Param.sprint)
        m_Param.runType = 1;
    else if (m_pInput)
        m_Param.runType = m_pInput->IsKeyHold(kSprintKey) ? 1 : 0;
    else if (p->GetDifficulty() <= 0 && (!p->m_pTeam || p->m_pTeam->GetMyTeamInputCount() == 0))
        m_Param.runType = 0;
    // A human's input may take over at once.
    if (m_pInput && m_Param.presetAction == 0) {
        // Set when the input has started something else, in which case this run has to end. A
        // preset action keeps the human's input out altogether.
        int done = 0;
        p->CheckForInputAction(&done);
        if (done) {
            SetComplete(true);
            return;
        }
    }
    // A wanted turn hands over to turning with the ball.
    if (CheckNeedTurnWithBall())
        return;
    const int facing = st.direction & 15;
    // In reach by one of three tests: the wide margin of 2500 when he has just taken the ball in
    // front, the normal margin of 1000, or a ball nearer than 1200 whatever its direction.
    const bool reach = (st.behavior == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT &&
                        p->CheckCanCollideBall(2500, facing, 0, 2000, 0, -1, -1)) ||
                       p->CheckCanCollideBall(1000, facing, 0, 2000, 0, -1, -1) || st.BallDistance() < 1200;
    // Only a player who means to go that way pushes the ball on ahead: a computer dribbler whose
    // target lies well off his facing and who found no turn with the ball would otherwise chase
    // his own touches straight on, however far behind him the target is (even into his own net).
    // Without the touch he runs to the ball, and the next start tries the turn again.
    bool wantsFacing = true;
    // A human has to hold exactly his facing, so with no direction held (-1) there is no touch.
    // The computer's Dribble command allows one sector either way; other commands without input
    // always touch.
    if (m_pInput)
        wantsFacing = m_pInput->GetHoldDirection() == facing;
    else if (st.command == PLAYER_COMMAND_DRIBBLE)
        wantsFacing = CVectorHelper::DirDiffAbsIn(1, facing, DirOf(Ground(m_Param.destination - st.position)));
    if (reach && wantsFacing)
        SendBallDribble(facing, -1);
    // These come after the touch, because the turn check reads the ball's destination and the
    // touch has just changed it.
    if (CheckInAirAction() || CheckNeedTurnToBall())
        return;
    DoRunToBall();
}

void CPlayerState_RunToWithBall::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (!m_pFootBall) {
        SetComplete(true);
        return;
    }
    // Read again on each update, so that a change of input on the player takes effect during the
    // run.
    m_pInput = p->m_pInput;
    // Remembered for the rest of the run: the trap below may come later, once no direction is
    // held.
    if (m_pInput && m_pInput->IsKeyPressed(kSkillKey))
        m_bSkill = true;
    // Finishing the state is what lets the Dribble command reach Step, which sees the loss and
    // calls LoseBall.
    if (!p->IsBallOwner()) {
        SetComplete(true);
        st.trickCount = 0;
        return;
    }
    // A human's input may take over.
    int action = 0;
    if (m_pInput && m_Param.presetAction == 0) {
        int done = 0;
        // A non-zero action that is not done yet blocks the tricks and turns below, but the run
        // goes on meanwhile.
        action = p->CheckForInputAction(&done);
        if (done) {
            SetComplete(true);
            return;
        }
    }
    // The sprint key sprints.
    if (m_pInput && m_pInput->IsKeyHold(kSprintKey) && st.targetSpeed <= st.runSpeed) {
        st.targetSpeed = SprintSpeedFormula();
        p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
        // Nothing in Update sets the type back to 0, so letting go of the key does not end the
        // sprint; the next Start reads the key again.
        m_Param.runType = 1;
    }
    // Tricks and turns while nothing is being kicked.
    if (m_Param.presetAction == 0 && action == 0) {
        if (p->CheckSpecialDribbleInput())
            return;
        int wanted;
        if (m_pInput) {
            wanted = p->GetInputCachedDirection();
            // No cached direction counts as straight on, so no turn is tried.
            if (wanted == -1)
                wanted = st.direction & 15;
        } else {
            wanted = DirOf(Ground(m_Param.destination - m_StartPosition));
            // A difference of a single sector is a special case: the wanted sector is shifted by
            // it and wrapped to 0 to 15. Larger differences are used as they are.
            const int off = CVectorHelper::DirDiff(st.direction, wanted);
            if (off == 1 || off == -1)
                wanted = (wanted + off) & 15;
        }
        if (wanted != (st.direction & 15) && !TrickPending(p)) {
            _PlayerGetBallParam contact = {};
            if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, wanted, nullptr, &contact)) {
                // Here the run is ended and 0 passed as the state to return to, unlike
                // CheckNeedTurnWithBall, which pauses the run to come back to it.
                SetComplete(true);
                p->StartTurnOnWithBallByContact(contact, wanted, 0);
                return;
            }
        }
        // The skill key with no direction held stops the ball. If no contact is found the flag
        // stays set, so the trap is tried again next update.
        if (m_pInput && m_pInput->GetHoldDirection() == -1 && m_bSkill) {
            _PlayerGetBallParam contact = {};
            if (p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, st.direction, reinterpret_cast<void*>(2), &contact)) {
                SetComplete(true);
                p->StartTrapByContact(contact, st.direction);
                return;
            }
        }
    }
    // Up with the ball: the run (and with it this touch) is over.
    if (m_pFootBall->m_Position.y < 2001) {
        if (!p->CheckCanCollideBall(800, st.direction, 0, 2000, 0, -1, -1)) {
            // Not touching the ball, but it lies more than four sectors, 90 degrees, off his
            // facing: he has overrun it.
            if (!CVectorHelper::DirDiffAbsIn(4, st.direction, st.BallDirection())) {
                SetComplete(true);
                p->ClearInputCache(0, 1);
                st.trickCount = 0;
                if (st.targetSpeed == 0) {
                    // Gives him pace again, since the next Start would take a target speed of 0
                    // for a standstill.
                    st.targetSpeed = RunSpeedFormula();
                    p->SetBehavior(PLAYER_BEHAVIOR_RUN);
                }
                return;
            }
        } else {
            SetComplete(true);
            st.trickCount = 0;
            return;
        }
    } else if (p->CheckCanCollideBall(0, st.direction, 0, 10240, 0, -1, -1)) {
        // A ball dropping on him: wait for it.
        st.targetSpeed = 0;
        // The state is not completed, so he stands and tests again each update until the ball is
        // low enough for the branch above.
        st.velocity = M3DXVector3();
        p->SetBehavior(PLAYER_BEHAVIOR_WAIT);
        return;
    }
    // A ball run away from him is chased at a sprint.
    if ((!m_pInput || m_pInput->IsAnyKeyHold()) && m_Param.runType == 0 && st.BallDistance() > 4000) {
        // A human has to be holding some key for this. The type then stays at sprint even when the
        // ball is near again.
        m_Param.runType = 1;
        p->SetBehavior(PLAYER_BEHAVIOR_RUN_FAST);
    }
    // After the ball at his pace.
    int speed;
    if (m_Param.runType == 0)
        speed = RunSpeedFormula();
    else
        speed = st.BallDistance() > 3600 ? st.sprintSpeed : SprintSpeedFormula();
    // Repeated each update to follow the ball. When sprinting more than 3600 from it he uses his
    // plain sprint speed, and nearer the one scaled by dribbling.
    AimAtBall(speed);
}

// ---- free directions for the team AI ----

int CPlayer::CheckAvailDribbleDir(int* table, int)
{
    // Lets a caller pass null when only the yes or no answer matters.
    int scratch[16];
    int* flags = table ? table : scratch;
    for (int i = 0; i < 16; ++i)
        flags[i] = 1;
    const _PlayerStatus& st = m_Status;
    const int x = st.position.x, z = st.position.z;
    const int rel = m_pTeam ? m_pTeam->ConvertPos(x) : x;
    // Not over the goal line.
    if (rel > 110592) {
        // The team's own view decides whether he is near the line, but the sign of x decides which
        // end's sectors to close. Sectors 0 and 8, along the line, stay open.
        if (x > 0)
            SetDirectionFlag(flags, 1, 7, 0);
        else
            SetDirectionFlag(flags, 9, 15, 0);
    }
    // Nor over the touchlines.
    const int side = rel <= 92160 ? 61440 : 50432;
    // The limit drops from 61440 to 50432 beyond 92160, so near the goal line he is turned inwards
    // earlier. The range 13 to 3 runs on through 15 and 0.
    if (z > side)
        SetDirectionFlag(flags, 5, 11, 0);
    else if (z < -side)
        SetDirectionFlag(flags, 13, 3, 0);
    // Nor into the opponents.
    if (m_pOpTeam) {
        // In his own half opponents count from further off: 12800 and 23040 instead of 10240 and
        // 12800.
        const bool ownHalf = m_pTeam && m_pTeam->IsPlayerInDefenceSide(this);
        const int nearLimit = ownHalf ? 12800 : 10240;
        const int farLimit = ownHalf ? 23040 : 12800;
        const bool nearArea = IsNearForbiddenZone(0);
        const bool sprinting = st.targetSpeed > st.runSpeed;
        for (int i = 1; i <= 10; ++i) {
            const CPlayer* q = m_pOpTeam->GetPlayer(i);
            if (q->m_iControlMode == CONTROL_MODE_OFF)
                continue;
            const M3DXVector3 v = Ground(q->m_Status.position - st.position);
            const int d = GroundLength(v);
            const int f = DirOf(v);
            const bool towardBall = CVectorHelper::DirDiffAbsIn(4, f, st.BallDirection());
            const bool close = d < nearLimit;
            // Half the width, in sectors, of the wedge this opponent closes; -1 closes nothing.
            int w = -1;
            // In this zone only close opponents count, and they close just one sector to each
            // side, which leaves more ways open.
            if (nearArea) {
                if (close)
                    w = 1;
            } else if (d < farLimit) {
                // An opponent on the ball's side closes less than one behind it: 3 when close and
                // nothing further off, or 2 and 1 at a sprint, against 5 and 3.
                if (towardBall)
                    w = sprinting ? (close ? 2 : 1) : (close ? 3 : -1);
                else
                    w = close ? 5 : 3;
            }
            // An opponent in sector 6 with a width of 3 closes sectors 3 to 9, seven of the
            // sixteen. Wedges of several opponents add up.
            if (w >= 0)
                SetDirectionFlag(flags, f - w, f + w, 0);
        }
    }
    for (int i = 0; i < 16; ++i)
        if (flags[i])
            return 1;
    // Every sector is closed: he has no free way to dribble.
    return 0;
}
