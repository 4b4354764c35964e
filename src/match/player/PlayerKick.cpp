// Kicks: ordering a pass or shot and dribbling to the ball until it can be taken, and the states
// that meet the ball at their key frame and send it on.
#include "match/player/Player.h"

#include "engine/SoundManager.h"
#include "engine/m3d/FxMath.h"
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

// Does nothing when the player has no device or the device has no sound manager, so kick code can
// call it unconditionally.
void PlayBank(const CPlayer* p, int n)
{
    if (CDevice* device = DeviceOf(p))
        if (CSoundManager* sound = device->GetSoundManager())
            sound->PlayBankSound(n);
}

// The AI type is tested here, so the kick states report every contact without asking whether a
// training session is running.
void WaitDrill(const CPlayer* p, int state)
{
    CDevice* device = DeviceOf(p);
    if (device && device->GetAIType() == AI_TYPE_TRAINING)
        device->WaitTrainingStateComplete(state);
}

// The last two kickers move on: the kicker before the last one and the last.
void RecordKicker(CPlayer* p)
{
    if (_TeamShareStatus* s = p->m_pShareStatus) {
        // The old last kicker must be copied down before the slot is overwritten. When one player
        // kicks twice running, both slots hold him.
        s->pPrevKicker = s->pLastKicker;
        s->pLastKicker = p;
    }
}

void MarkOffside(CPlayer* p)
{
    _TeamShareStatus* s = p->m_pShareStatus;
    if (s && s->pTeamManager)
        s->pTeamManager->FindAllOffsidePlayer(p->m_pTeam);
}

// This is a range test over the enum, so it relies on every header behaviour staying contiguous
// between these two values. The behaviour tests in the Update methods lean on the enum order in
// the same way.
bool IsHeaderBehavior(int b) { return b >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && b <= PLAYER_BEHAVIOR_HEADER180_JUMP; }

// A random error of up to `e` (in hundreds, drawn as Random(e / 100) x 100) in a random sector.
M3DXVector3 KickError(const CPlayer* p, int e)
{
    // An error below 1, which a player with an ability of 99 produces, returns before anything is
    // drawn. From 1 to 99 the division by 100 already gives 0, so errors only matter from 100
    // upwards and come in steps of 100.
    if (e < 1)
        return M3DXVector3();
    const int length = p->Random(e / 100) * 100;
    const int dir = p->Random(15);
    return CVectorHelper::Vec3FromDirAndLen(length, dir);
}

} // namespace

// ---- the player's kick entries ----

void CPlayer::ShortPass(_PlayerGetBallParam* param, int power, M3DXVector3* target, CPlayer* receiver, int through)
{
    // Without a parameter or a target no state is set, and the player carries on with what he was
    // doing.
    if (!param || !target)
        return;
    // Fields not filled in below, such as turnSteps and resumeState, keep their empty value.
    // StartKick then turns the body by nothing and EndKick has no state to resume.
    _State_Param_ShortPass sp = {};
    sp.behavior = param->nBehavior;
    sp.movement = Ground(param->contactOffset);
    sp.lowest = param->nLow;
    sp.highest = param->nHigh;
    sp.target = Ground(*target);
    sp.through = through;
    sp.pReceiver = receiver;
    sp.power = power;
    const int matchState = GetMatchState();
    if ((matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_KICKOFF) && m_pTeam) {
        // The kick-off goes to the partner on the spot, with nobody called for it.
        if (CPlayer* partner = m_pTeam->GetPlayerByOffset(9))
            sp.target = Ground(partner->m_Status.position);
        // With no receiver and no through flag, UpdateCollideWithBall aims at the stored target
        // itself, without leading a runner or adding a passing error. If no partner is found, the
        // caller's target stands.
        sp.pReceiver = nullptr;
        sp.power = 0;
        sp.through = 0;
    }
    // Computed after the kick-off block, so that the direction follows the partner when the target
    // was replaced.
    sp.kickDirection = DirOf(sp.target - m_Status.position);
    SetState(PLAYER_STATE_SHORTPASS, &sp);
}

void CPlayer::LongPass(_PlayerGetBallParam* param, M3DXVector3* target, CPlayer* receiver, int kind)
{
    if (!param || !target)
        return;
    _State_Param_LongPass lp = {};
    lp.behavior = param->nBehavior;
    lp.movement = Ground(param->contactOffset);
    lp.lowest = param->nLow;
    lp.highest = param->nHigh;
    // Unlike the short pass and the shot, the target keeps its height: y carries the power, and
    // CPlayerState_LongPass::Start reads it from there. Flattening it here would lose the power.
    // Only the direction is taken from the ground vector.
    lp.target = *target;
    lp.pReceiver = receiver;
    lp.kind = kind;
    lp.kickDirection = DirOf(Ground(*target - m_Status.position));
    SetState(PLAYER_STATE_LONGPASS, &lp);
}

void CPlayer::Shoot(_PlayerGetBallParam* param, int power, M3DXVector3* target)
{
    if (!param || !target)
        return;
    _State_Param_Shoot sh = {};
    sh.behavior = param->nBehavior;
    sh.movement = Ground(param->contactOffset);
    sh.lowest = param->nLow;
    sh.highest = param->nHigh;
    sh.target = Ground(*target);
    sh.power = power;
    sh.kickDirection = DirOf(sh.target - m_Status.position);
    if (GetMatchState() == MATCH_STATE_FREEKICK) {
        // A free kick bends round the wall.
        const bool special = GetDataBaseByte(50) != 0;
        // The computer picks the curl's sign from the side of the pitch the target lies on,
        // mirrored by the attack direction. With the attack flag set and a target z of -500 the
        // curl is 20, or 50 for a special kicker; without the flag the same target gives the
        // negative value.
        if (!m_pInput) {
            const bool plusX = !m_pTeam || m_pTeam->m_iAttackFlag;
            const bool one = plusX ? sh.target.z <= 0 : sh.target.z > 0;
            const int c = special ? 50 : 20;
            sh.curl = one ? c : -c;
        } else {
            // A human bends the ball only by holding sector 4 or 12 at the moment of the order;
            // any other direction gives 0. After the factor of 3/2 the curl is 30 for an ordinary
            // kicker (20 * 3 / 2) and 45 for a special one (30 * 3 / 2).
            const int hold = m_pInput->GetHoldDirection();
            const int c = special ? 30 : 20;
            sh.curl = hold == 4 ? c : hold == 12 ? -c : 0;
            sh.curl = sh.curl * 3 / 2;
        }
    }
    SetState(PLAYER_STATE_SHOOT, &sh);
}

// ---- the kick commands ----

void CPlayerCmd_Kick::Begin(CPlayer* receiver, const M3DXVector3& target, int power)
{
    m_pReceiver = receiver;
    m_Target = target;
    m_iPower = power;
    // The phases are 0 for waiting until the current state ends, 1 for dribbling and retrying, 2
    // for an accepted kick that is being played out, and 3 for done.
    m_iPhase = 0;
}

void CPlayerCmd_Kick::DoActionOrDoRun()
{
    // TestActionAvailable takes the target by pointer, so it is given a copy; m_Target stays as
    // ordered for later attempts and for the run's preset.
    M3DXVector3 target = m_Target;
    const int code = GetActionCode(false);
    if (m_pPlayer->TestActionAvailable(code, m_iPower, m_pReceiver, &target, 0)) {
        m_iPhase = 2;
        return;
    }
    // Not yet: dribble to the ball and keep trying.
    m_iPhase = 1;
    // The run carries the whole order with it as a preset: the action, its power, its point and
    // its receiver. Meanwhile this command keeps testing for itself in phase 1.
    _State_Param_RunToWithBall run = {};
    run.runType = 1;
    // Without a ball he is sent to the spot where he already stands.
    run.destination = m_pFootBall ? Ground(m_pFootBall->m_Position) : Ground(m_pStatus->position);
    run.presetAction = code;
    run.presetPower = m_iPower;
    run.presetPoint = m_Target;
    run.pPresetReceiver = m_pReceiver;
    m_pPlayer->SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
}

void CPlayerCmd_Kick::UpdateCommand()
{
    switch (m_iPhase) {
    case 0:
        if (!m_pPlayer->IsBallOwner()) {
            m_iPhase = 3;
            SetComplete(true);
        }
        if (m_pPlayer->IsStateFinished())
            DoActionOrDoRun();
        break;
    case 1: {
        // Losing the ball while dribbling ends the command, since there is nothing left to kick.
        if (!m_pPlayer->IsBallOwner()) {
            m_iPhase = 3;
            SetComplete(true);
            break;
        }
        M3DXVector3 target = m_Target;
        // The retry asks for the action code with true, which turns a long pass into a cross; the
        // short pass and the shot answer with the same code as before.
        if (m_pPlayer->TestActionAvailable(GetActionCode(true), m_iPower, m_pReceiver, &target, 0))
            m_iPhase = 2;
        break;
    }
    case 2:
        // A short pass must also find the player in its own kick state, so that some other state
        // that happens to be finished is not taken for the end of the pass. The other commands
        // accept any finished state.
        if (m_pPlayer->IsStateFinished() && (GetType() != PLAYER_COMMAND_SHORTPASS || m_pStatus->state == GetKickState())) {
            m_iPhase = 3;
            SetComplete(true);
        }
        break;
    default:
        break;
    }
}

void CPlayerCmd_ShortPass::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    // A null parameter is replaced by an empty one, so Begin still runs and resets the phase. The
    // power is fixed at 100 here and for the long pass; only the shot brings its own.
    const _Cmd_Param_ShortPass p = param ? *static_cast<_Cmd_Param_ShortPass*>(param) : _Cmd_Param_ShortPass{};
    Begin(p.pReceiver, p.target, 100);
}

int CPlayerCmd_ShortPass::GetActionCode(bool) const { return POWERGUAGE_SHORTPASS; }

void CPlayerCmd_LongPass::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    const _Cmd_Param_LongPass p = param ? *static_cast<_Cmd_Param_LongPass*>(param) : _Cmd_Param_LongPass{};
    Begin(p.pReceiver, p.target, 100);
}

int CPlayerCmd_LongPass::GetActionCode(bool retry) const
{
    // A target height of exactly 1 marks a cross from the start. With a height of 0 the first
    // attempt, and the preset handed to the run, is a long pass, while every retry in phase 1 is a
    // cross.
    return retry || m_Target.y == 1 ? POWERGUAGE_CROSS : POWERGUAGE_LONGPASS;
}

void CPlayerCmd_Shoot::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    const _Cmd_Param_Shoot p = param ? *static_cast<_Cmd_Param_Shoot*>(param) : _Cmd_Param_Shoot{};
    Begin(p.pReceiver, p.target, p.power);
}

int CPlayerCmd_Shoot::GetActionCode(bool) const { return POWERGUAGE_SHOOT; }

// ---- the kick states' common frame ----

void CPlayerState_Kick::StartKick(const _State_Param_Kick& param, int divisor)
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // This copies only the part common to all kicks. From here on m_Kick and the derived state's
    // m_Param are separate, so a later change of kick direction has to be written to both.
    m_Kick = param;
    GetPlayerKeyFrameInfo(m_Kick.behavior, &m_KeyFrame);
    if (m_Kick.behavior == PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT || m_Kick.behavior == PLAYER_BEHAVIOR_FAKE_SHOOT_RIGHT) {
        // A feint kicks two sectors off its facing and turns nothing.
        m_Kick.turnSteps = 0;
        // The mask wraps the sector into 0 to 15: from sector 1 a left feint goes to 15, and from
        // sector 15 a right feint goes to 1.
        m_Kick.kickDirection = (st.direction + (m_Kick.behavior == PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT ? -2 : 2)) & 15;
    }
    // A key frame of 0 would leave nothing to divide by: the step is taken at once.
    if (divisor < 1)
        divisor = 1;
    // An offset of 1100 with a divisor of 11 gives a step of 100 for each frame. The same vector
    // becomes the velocity below, so he arrives at the ball around the key frame.
    m_PerFrame = Ground(m_Kick.movement) / divisor;
    // One of the 16 sectors is 4096 units of the 16-bit angle. Turning by 2 sectors with a divisor
    // of 8 gives 1024 units.
    m_iTurnRate = m_Kick.turnSteps * 4096 / divisor;
    st.targetSpeed = GroundLength(m_PerFrame);
    // The body covers the movement to the kicking point step by step up to the key frame.
    st.velocity = m_PerFrame;
    // The state ends two frames short of the action's full length.
    m_iFrameCount = p->GetActionFrames(GetPlayerActionFromBehavior(m_Kick.behavior)) - 2;
    // The starting sector is kept because the reach test at contact is made against it, whatever
    // turning has been done by then.
    m_iStartDirection = st.direction & 15;
    const CFootBall* ball = m_pFootBall;
    const int tick = p->GetGameTickOffset();
    // The ball's movement in one tick is scaled to a frame of 50 time units before it is compared.
    // A length of 400 in a tick of 16 becomes 1250 and counts as fast. The test for a positive
    // tick comes first because it guards the division.
    m_bFastBall = ball && tick > 0 && ball->m_Velocity.Length() * 50 / tick > 1050;
    m_bKicked = false;
    m_bFakeTouched = false;
    m_iTime = 0;
    m_iFrame = 0;
    p->SetBehavior(m_Kick.behavior);
}

bool CPlayerState_Kick::AtKeyFrame() const
{
    const int t = m_pPlayer->GetTickTimeOffset();
    // The window is half a tick to either side, so ticks that don't land exactly on the key frame
    // still hit it. With a key frame of 6 and a tick of 16 it covers 292 to 308. When two ticks
    // fall exactly on both edges, as 280 and 320 do with a tick of 40, both match, which is why
    // callers also test m_bKicked.
    return Abs(m_iTime - 50 * m_KeyFrame.nKeyFrame) <= t / 2;
}

void CPlayerState_Kick::RunAfterKey(int speed, int sector)
{
    // This replaces the approach step that StartKick left in the velocity. Without it he would
    // keep sliding at the approach pace after the contact.
    _PlayerStatus& st = *m_pStatus;
    st.targetSpeed = speed;
    st.velocity = CVectorHelper::Vec3FromDirAndLen(speed, sector & 15);
}

void CPlayerState_Kick::EndKick(bool keepFacing)
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // Behaviours that end turned away from the kick ask to keep their facing. For the rest,
    // direction and facing both snap to the kick's sector, so the two agree again after the
    // gradual turn, which touched only the facing.
    if (!keepFacing) {
        st.direction = static_cast<uint16_t>(m_Kick.kickDirection & 15);
        st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(st.direction));
    }
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
    SetComplete(true);
    p->CancelGetBallCommandAfterDirect();
    p->ClearPowerGuage();
    if (m_Kick.resumeState)
        p->ResumeState(m_Kick.resumeState);
    // After a feint he sprints to the very point the ball was pushed to. This comes last, after
    // the speed has been zeroed and the state closed, so the new run isn't cancelled by that
    // cleanup.
    if (m_bFakeTouched) {
        _State_Param_RunToWithBall run = {};
        run.runType = 1;
        run.destination = m_FakeTouchPoint;
        run.sprint = 1;
        p->SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
    }
}

// ---- short pass ----

void CPlayerState_ShortPass::Start(void* param)
{
    CPlayerState::Start(param);
    // Without a parameter there is no behaviour to play, so the state completes at once and the
    // player isn't left stuck in it.
    if (!param) {
        SetComplete(true);
        return;
    }
    m_Param = *static_cast<_State_Param_ShortPass*>(param);
    m_bOneTwoChecked = false;
    // The key frame is read here already because the divisor passed to StartKick depends on it.
    // The short pass and the shot spread the approach over one frame more than the key frame; the
    // long pass uses the key frame itself.
    GetPlayerKeyFrameInfo(m_Param.behavior, &m_KeyFrame);
    StartKick(m_Param, m_KeyFrame.nKeyFrame + 1);
}

void CPlayerState_ShortPass::CheckOneTwoPass()
{
    if (m_bOneTwoChecked)
        return;
    CPlayer* p = m_pPlayer;
    CPlayer* receiver = m_Param.pReceiver;
    CActionPowerGuage* gauge = p->m_pInput ? p->m_pInput->GetPowerGuage() : nullptr;
    // The flag is set only after these tests pass, so a failed check at contact can still succeed
    // when Update asks again at the end of the animation. A one-two needs a human kicker whose
    // gauge asks for it and a mate run by the computer.
    if (!receiver || receiver->m_iControlMode != CONTROL_MODE_COMPUTER || !gauge || !gauge->IsOneTwoPass())
        return;
    m_bOneTwoChecked = true;
    p->SetOneTwoPass(receiver);
    CDevice* device = DeviceOf(p);
    if (device && device->GetAIType() == AI_TYPE_TRAINING && device->IsTrainingStateComplete(12, 0))
        device->SetNextTrainingState(13);
}

M3DXVector3 CPlayerState_ShortPass::SteerAroundOpponents(const M3DXVector3& from, const M3DXVector3& aim) const
{
    CPlayer* p = m_pPlayer;
    CTeam* op = p->m_pOpTeam;
    if (!op)
        return aim;
    // The search works on the ground line from the ball to the aim and yields one turn angle. An
    // opponent almost on the line decides it at once; otherwise the nearest one on each side is
    // remembered and weighed after the loop.
    M3DXVector3 a = Ground(from), b = Ground(aim);
    const M3DXVector3 line = b - a;
    const int lineAngle = AngleOf(line);
    const int passSector = DirOf(line);
    CPlayer* receiver = m_Param.pReceiver;
    int turn = 0;
    bool decided = false;
    CPlayer *posSide = nullptr, *negSide = nullptr;
    int posDist = 4800, negDist = 4800;
    CVectorHelper helper;
    for (int i = 0; i < 11 && !decided; ++i) {
        CPlayer* q = op->GetPlayer(i);
        if (q->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        M3DXVector3 qp = Ground(q->m_Status.position);
        if (CVectorHelper::CalculateShadowPointSideInfo(&a, &b, &qp) != 0)
            continue;
        const int fromBall = GroundLength(qp - a);
        // Opponents within 8192 of the ball are left out, however near the line they stand.
        if (fromBall <= 8192)
            continue;
        const M3DXVector3 foot = Ground(*helper.CalculateShadowPoint(&a, &b, &qp));
        const int toLine = GroundLength(qp - foot);
        const int side = CVectorHelper::DegreeDiff(lineAngle, AngleOf(qp - a));
        // The first opponent in index order who stands this close to the line settles the matter,
        // even if another one is nearer to the ball.
        if (toLine < 300) {
            if (!receiver) {
                // Without a receiver it counts as on the negative side, and the search ends.
                negSide = q;
                posSide = nullptr;
                break;
            }
            // The angle is the one that moves the line about 3600 sideways at the opponent's
            // distance. At a distance of 9000 that is roughly 22 degrees, and it shrinks as he
            // stands further off.
            const int angle = FX_Atan2Idx(3600, fromBall);
            // The pass bends to the side the receiver is heading for. A difference of 0 or 8
            // sectors names no side, so the attack direction is asked next, and if that is in line
            // too, chance decides.
            int d = CVectorHelper::DirDiff(passSector, receiver->m_Status.direction);
            if (d == 0 || d == 8)
                d = CVectorHelper::DirDiff(passSector, AttackSector(p));
            if (d == 0 || d == 8)
                turn = Random(100) & 1 ? -angle : angle;
            else
                turn = d < 1 ? -angle : angle;
            decided = true;
            break;
        }
        // Both distances start at 4800, the edge of this band, so only the nearest opponent on
        // each side survives. A smaller distance replaces the stored one; an equal one doesn't.
        if (toLine < 4800) {
            if (side >= 0) {
                if (toLine < posDist)
                    posSide = q, posDist = toLine;
            } else if (toLine < negDist) {
                negSide = q, negDist = toLine;
            }
        }
    }
    if (!decided) {
        // A single opponent turns the pass away from his side. With one on each side neither
        // branch applies, and the ball goes straight through between them.
        if (posSide && !negSide)
            turn = -FX_Atan2Idx(3600, GroundLength(Ground(posSide->m_Status.position) - a));
        else if (negSide && !posSide)
            turn = FX_Atan2Idx(3600, GroundLength(Ground(negSide->m_Status.position) - a));
    }
    if (turn == 0)
        return aim;
    // The mask turns a negative angle into its 16-bit equivalent: -3969 becomes 61567.
    const M3DXVector3 turned = CVectorHelper::Vec3FromVecAndDegree(&line, turn & 0xFFFF);
    return a + turned;
}

void CPlayerState_ShortPass::UpdateCollideWithBall()
{
    CPlayer* p = m_pPlayer;
    _TeamShareStatus* s = p->m_pShareStatus;
    CFootBall* ball = m_pFootBall;
    if (!s || !ball)
        return;
    // The ball must be in reach at the contact frame, and nobody else's.
    if (!p->CheckCanCollideBall(m_KeyFrame.nReach, m_iStartDirection, m_Param.lowest, m_Param.highest, 150, m_KeyFrame.nKeyFrame,
                                m_iTime))
        return;
    // Returning before m_bKicked is set leaves the contact open, so a jumping header can try again
    // on the next tick of its window.
    if ((s->pBallOwner && s->pBallOwner != p) || ball->GetCapture())
        return;
    // From here on the contact is spent, and Update will not call this method again for the same
    // kick.
    m_bKicked = true;
    const bool wall = p->IsOneTwoPassWall();
    // The wall of a one-two plays the return as a through pass.
    if (wall)
        m_Param.through = 1;
    // A human's last-moment change of mind, to a mate near the line of the pass.
    if (s->matchState == MATCH_STATE_OPENPLAY && p->m_pInput && !wall) {
        int stick = p->m_pInput->GetHoldDirection();
        // With no direction held at this moment, the cached one is used instead.
        if (stick == -1)
            stick = p->GetInputCachedDirection();
        // Two gates keep the change close to the kick already being played: the stick must lie
        // within 4 sectors of it, and the newly found direction within 3. If either fails, or the
        // search returns the same receiver, the original pass stands.
        if (stick > 0 && stick != m_Param.kickDirection && CVectorHelper::DirDiffAbsIn(4, m_Param.kickDirection, stick)) {
            M3DXVector3 newTarget;
            CPlayer* newReceiver = nullptr;
            p->SelectPassPoint(stick, SELECTPASSPOINT_SHORT, m_Param.power, &newTarget, &newReceiver);
            if (newReceiver != m_Param.pReceiver) {
                const int r = newReceiver ? newReceiver->m_Status.BallDirection() : stick;
                if (CVectorHelper::DirDiffAbsIn(3, m_Param.kickDirection, r)) {
                    // Both copies are updated: EndKick turns the player by m_Kick, while this
                    // state reads m_Param.
                    m_Param.kickDirection = r & 15;
                    m_Kick.kickDirection = r & 15;
                    m_Param.pReceiver = newReceiver;
                    m_Param.target = Ground(newTarget);
                    // The called receiver has to match the new pass. When nobody was found, the
                    // team's slot is emptied so that the former receiver isn't still expected to
                    // come for the ball.
                    if (newReceiver)
                        newReceiver->SetBallReceiver();
                    else
                        s->pBallReceiver[p->GetTeamID() & 1] = nullptr;
                }
            }
        }
    }
    CPlayer* receiver = m_Param.pReceiver;
    // The computer's lead along the attack; only a through pass aims at it.
    if (!wall && receiver)
        p->GetThroughPassDestination(receiver, p, 100, &m_Param.target, 1);
    p->GetBall();
    // The aim.
    M3DXVector3 aim;
    if (!receiver || m_Param.through || wall) {
        aim = Ground(m_Param.target);
    } else {
        const _PlayerStatus& rs = receiver->m_Status;
        aim = Ground(rs.position);
        const int rd = rs.direction & 15;
        // Sectors 3 to 5 point up the pitch for the side with the attack flag, and 11 to 13 for
        // the other side.
        const bool forward = p->m_pTeam && p->m_pTeam->m_iAttackFlag ? rd >= 3 && rd <= 5 : rd >= 11 && rd <= 13;
        if ((rs.behavior == PLAYER_BEHAVIOR_RUN || rs.behavior == PLAYER_BEHAVIOR_RUN_FAST) && forward &&
            rs.BallDistance() < 32768) {
            M3DXVector3 from = rs.position;
            const int blocker = p->m_pTeam ? p->m_pTeam->GetBlockPlayerInSectorByDis(static_cast<uint16_t>(rs.facing), 0x1555, 0x2000, nullptr, 0, &from)
                                           : -1;
            // A mate running forward is led by a quarter of his distance to the ball, so at 20000
            // the aim moves 5000 ahead of him. With a blocker in front of him, the pass goes to
            // his feet. A result of 0 counts as a free path, just as -1 does.
            if (blocker <= 0)
                aim += CVectorHelper::Vec3FromDirAndLen(rs.BallDistance() / 4, rd);
        }
        // Ability counts as at least 60. At 60 the error limit is 39 * 2000 / 39 = 2000, at 80 it
        // is 974, and at 99 it is 0.
        const int a = Max(p->GetAbility(ABILITY_PASSING), 60);
        aim += KickError(m_pPlayer, (99 - a) * 2000 / 39);
    }
    RecordKicker(p);
    // The pass; a human's open pass steers around the opponents.
    if (m_Param.through && receiver) {
        // Only a through pass with a receiver names the player to the ball. Without one it travels
        // as an ordinary pass to the same point, and neither kind is steered around opponents.
        ball->SetBallOutTo(FOOTBALLSTATE_THROUGHPASS, aim.x, aim.z, receiver->GetTeamID(), receiver->m_iIndex);
    } else if (m_Param.through) {
        ball->SetBallOutTo(FOOTBALLSTATE_PASS, aim.x, aim.z);
    } else {
        const CDevice* device = DeviceOf(p);
        const int ai = device ? device->GetAIType() : 0;
        if (p->m_pInput && ai != 1 && ai != AI_TYPE_TRAINING && ai != AI_TYPE_COURSE_1 && ai != AI_TYPE_COURSE_2)
            aim = SteerAroundOpponents(ball->m_Position, aim);
        ball->SetBallOutTo(FOOTBALLSTATE_PASS, aim.x, aim.z);
    }
    // Commentary.
    M3DXVector3 dest;
    // Asked only after the ball has been sent, because the commentary and the choice of a fallback
    // receiver below need the destination of this pass, not of the previous flight.
    ball->GetBallCurrentDest(&dest, nullptr);
    const bool deep = p->m_pTeam && p->m_pTeam->m_iAttackFlag ? dest.x > 92160 : dest.x < -92160;
    if (wall && m_Param.through)
        PlayStream(p, 90 + Random(1));
    else if (deep && Abs(dest.z) <= 50431)
        PlayStream(p, m_Param.through ? 16 + Random(1) : 103 + Random(1));
    else if (deep)
        PlayStream(p, 55);
    // The ball leaves him; the offside line, the drills and the one-two are told.
    p->LoseBall();
    // The request is cleared before CheckOneTwoPass reads the gauge a few lines down.
    if (m_Param.through && p->m_pInput && p->m_pInput->GetPowerGuage())
        p->m_pInput->GetPowerGuage()->ClearOneTwoPass();
    MarkOffside(p);
    WaitDrill(p, m_Param.through ? 6 : 5);
    WaitDrill(p, m_Param.through ? 29 : 28);
    CheckOneTwoPass();
    // When the pass names nobody, the unfocused mate nearest to the ball's destination is told to
    // receive it.
    CPlayer* next = receiver;
    if (!next && p->m_pTeam)
        next = p->m_pTeam->FindNearestUnfocusPlayerToPosition(&dest, nullptr);
    if (next)
        next->SetBallReceiver();
}

void CPlayerState_ShortPass::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int t = p->GetTickTimeOffset();
    const int key = m_KeyFrame.nKeyFrame;
    const int b = m_Param.behavior;
    // A jumping header tries every tick around its key frame.
    const bool header = b >= PLAYER_BEHAVIOR_HEADER_JUMP_FRONT && b <= PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M;
    if (!m_bKicked && (AtKeyFrame() || (header && Abs(m_iFrame - key) <= 4)))
        UpdateCollideWithBall();
    // This is the complement of the key-frame window: the body turns on ticks before it and stops
    // turning on the tick when contact becomes possible.
    if (m_iTime + t / 2 < 50 * key) {
        // The turn rate is per frame of 50 time units, so it is scaled to the tick: a rate of 1024
        // in a tick of 25 adds 512. The unsigned cast and the mask let the angle wrap past a full
        // circle.
        const int facing = (static_cast<uint16_t>(st.facing) + m_iTurnRate * t / 50) & 0xFFFF;
        st.facing = static_cast<int16_t>(facing);
    } else {
        int speed = 0;
        if (b == PLAYER_BEHAVIOR_KICK || b == PLAYER_BEHAVIOR_KICK_M || b == PLAYER_BEHAVIOR_HEEL_PASS ||
            b == PLAYER_BEHAVIOR_HEEL_PASS_M)
            speed = st.runSpeed / 2;
        else if (b >= PLAYER_BEHAVIOR_KICK90_LEFT && b <= PLAYER_BEHAVIOR_KICK180_M)
            speed = 10;
        else if (b == PLAYER_BEHAVIOR_KICK_NORMAL_LOW || b == PLAYER_BEHAVIOR_KICK_NORMAL_LOW_M)
            speed = st.jogSpeed;
        RunAfterKey(speed, st.direction);
    }
    // Time advances after the contact test, so the test sees the time at the start of the tick.
    m_iTime += t;
    m_iFrame = m_iTime / 50;
    if (m_iFrame >= m_iFrameCount) {
        // This is the last chance for a one-two and must come before EndKick, which clears the
        // power gauge.
        CheckOneTwoPass();
        EndKick(b == PLAYER_BEHAVIOR_HEEL_PASS || b == PLAYER_BEHAVIOR_HEEL_PASS_M ||
                b == PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT || b == PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M ||
                b == PLAYER_BEHAVIOR_HEADER180_JUMP);
    }
}

// ---- long pass ----

void CPlayerState_LongPass::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param) {
        SetComplete(true);
        return;
    }
    m_Param = *static_cast<_State_Param_LongPass*>(param);
    // The power rides on the target's height.
    m_iPower = m_Param.target.y;
    // Kind 8 always gets full power, kind 2 only when none was given. Any other kind keeps a power
    // of 0.
    if (m_Param.kind == 8 || (m_Param.kind == 2 && m_iPower == 0))
        m_iPower = 100;
    // The height has done its work as the power and is cleared, so that it isn't taken for a real
    // height when the target is used as a point.
    m_Param.target.y = 0;
    if (m_Param.behavior == PLAYER_BEHAVIOR_KICK_STRONG180_MID ||
        m_Param.behavior == PLAYER_BEHAVIOR_KICK_STRONG180_MID_M) {
        m_Param.turnSteps = 0;
        m_Param.kickDirection = 0;
    }
    GetPlayerKeyFrameInfo(m_Param.behavior, &m_KeyFrame);
    StartKick(m_Param, m_KeyFrame.nKeyFrame);
}

void CPlayerState_LongPass::UpdateCollideWithBall()
{
    CPlayer* p = m_pPlayer;
    _TeamShareStatus* s = p->m_pShareStatus;
    CFootBall* ball = m_pFootBall;
    if (!s || !ball)
        return;
    // The ball must be in reach at the contact frame.
    if (!p->CheckCanCollideBall(m_KeyFrame.nReach, m_iStartDirection, m_Param.lowest, m_Param.highest, 150, m_KeyFrame.nKeyFrame,
                                m_iTime))
        return;
    const int b = m_Param.behavior;
    const _PlayerStatus& st = *m_pStatus;
    // Feints are handled before the ownership test and never reach the long ball below. The point
    // lies 25 times the run speed away, 7500 for a speed of 300, and EndKick later sends him after
    // it.
    if (b == PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT || b == PLAYER_BEHAVIOR_FAKE_SHOOT_RIGHT) {
        // A feint only pushes the ball on.
        m_bKicked = true;
        p->GetBall();
        m_FakeTouchPoint = Ground(st.position + CVectorHelper::Vec3FromDirAndLen(st.runSpeed * 25, m_Kick.kickDirection));
        ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, m_FakeTouchPoint.x, m_FakeTouchPoint.z);
        m_bFakeTouched = true;
        return;
    }
    if ((s->pBallOwner && s->pBallOwner != p) || ball->GetCapture())
        return;
    m_bKicked = true;
    // He plays the ball: a header is aimed at a mate.
    p->GetBall();
    p->LoseBall();
    RecordKicker(p);
    if (IsHeaderBehavior(b)) {
        M3DXVector3 target;
        CPlayer* receiver = nullptr;
        // A header drops the ordered target and receiver. The old target supplies only the
        // direction of the search, which runs with 200 added to the power.
        p->SelectPassPoint(DirOf(m_Param.target - st.position), SELECTPASSPOINT_LONG, m_iPower + 200, &target, &receiver);
        m_Param.target = Ground(target);
        m_Param.pReceiver = receiver;
    }
    // The kind of long ball: a cross from the attack area.
    const bool attackArea = p->m_pTeam && p->m_pTeam->IsPlayerInAttackArea(p);
    FOOTBALLSTATE kind = FOOTBALLSTATE_LONGPASS;
    if (m_Param.kind == 1)
        kind = FOOTBALLSTATE_LONGBALL;
    else if ((m_Param.kind == 2 || m_Param.kind == 8) && attackArea)
        kind = FOOTBALLSTATE_CROSS;
    // Crosses bend.
    int startBend = 0, endBend = 0;
    // The test is on the ordered kind, not on the flight chosen above, so kinds 2 and 8 bend even
    // when they are played as a long pass from outside the attack area.
    if (m_Param.kind == 2 || m_Param.kind == 8) {
        int way = 2;
        // At a corner a human chooses the bend with sector 4 or 12 and the computer draws it by
        // chance. Elsewhere it follows from how far the kick turns away from the starting sector,
        // and a turn of one sector or less stays straight.
        if (s->matchState == MATCH_STATE_CORNERKICK) {
            if (!p->m_pInput) {
                way = Random(0, 2);
            } else {
                const int hold = p->m_pInput->GetHoldDirection();
                way = hold == 4 ? 0 : hold == 12 ? 1 : 2;
            }
        } else {
            const int d = CVectorHelper::DirDiff(m_iStartDirection, m_Param.kickDirection);
            way = d < -1 ? 1 : d >= 2 ? 0 : 2;
        }
        // At a power of 100 the bend starts at 13 and ends at 5, negative for way 0 and positive
        // for way 1. Way 2 leaves both at 0.
        if (way == 0) {
            startBend = -13 * m_iPower / 100;
            endBend = m_iPower / -20;
        } else if (way == 1) {
            startBend = 13 * m_iPower / 100;
            endBend = m_iPower / 20;
        }
        // A bending corner is also aimed off, by turning the target around the ball. A start bend
        // of -13 gives -13 * 65535 / 660 = -1290 angle units, about 7 degrees.
        if (s->matchState == MATCH_STATE_CORNERKICK && startBend != 0) {
            const M3DXVector3 rel = Ground(m_Param.target - ball->m_Position);
            const M3DXVector3 turned = CVectorHelper::Vec3FromVecAndDegree(&rel, (startBend * 65535 / 660) & 0xFFFF);
            m_Param.target = Ground(ball->m_Position) + turned;
        }
    }
    // A cross goes astray by the kicker's crossing.
    M3DXVector3 error;
    if (kind == FOOTBALLSTATE_CROSS) {
        // At a crossing ability of 60 or less the limit is 4000, twice that of a short pass, and
        // at 99 there is no error. Flights other than a cross land where they were aimed.
        const int a = Max(p->GetAbility(ABILITY_CROSSING), 60);
        error = KickError(m_pPlayer, (99 - a) * 4000 / 39);
    }
    // A stronger kicker strikes it flatter; the extra height is never negative, which is all
    // the flight accepts as extra.
    const int a = Max(p->GetAbility(ABILITY_STRENGTH), 60);
    // At a strength of 60 this gives 15, so the extra height is drawn from Random(15) times 100.
    // At 78 it is 1, and from 79 upwards it is 0 or negative, which the next line turns into no
    // extra height.
    const int k = ((60 - a) * 3000 / 39 + 1500) / 100;
    const int apex = Random(k > 0 ? k : 0) * 100;
    const M3DXVector3 to = m_Param.target + error;
    ball->SetBallOutTo(kind, to.x, to.z, apex, startBend, endBend, p->IsGK() ? 1 : 0);
    // Commentary.
    const bool ownArea = p->IsInForbiddenZone(0);
    M3DXVector3 dest;
    ball->GetBallCurrentDest(&dest, nullptr);
    if (kind == FOOTBALLSTATE_CROSS) {
        PlayStream(p, ownArea ? 26 + Random(1) : 24 + Random(1));
    } else if (kind == FOOTBALLSTATE_LONGPASS) {
        const bool intoArea = ball->IsBallInForbiddenZone(p->m_pTeam && p->m_pTeam->m_iAttackFlag ? 0 : 1) ||
                              (p->m_pTeam && p->m_pTeam->m_pOpTeam && p->m_pTeam->m_pOpTeam->IsPointInMyFBZ(dest.x, dest.z));
        bool marked = false;
        // The loop starts at index 1, so the opponent in slot 0 doesn't count as marking. One
        // active opponent within 16000 of the ball is enough.
        if (p->m_pOpTeam)
            for (int i = 1; i <= 10; ++i) {
                const CPlayer* q = p->m_pOpTeam->GetPlayer(i);
                if (q->m_iControlMode != CONTROL_MODE_OFF && q->m_Status.BallDistance() <= 16000)
                    marked = true;
            }
        if (intoArea && s->matchState == MATCH_STATE_OPENPLAY && marked)
            PlayStream(p, 19 + Random(1));
        else if (ownArea)
            PlayStream(p, 26 + Random(1));
        else if (Abs(ball->m_Position.z) > 43008 && Abs(dest.z) > 43008 && (ball->m_Position.z > 0) != (dest.z > 0))
            PlayStream(p, 124 + Random(2));
        else if (!IsHeaderBehavior(b))
            PlayStream(p, 76);
    }
    // Offside is judged on long balls as on any pass.
    MarkOffside(p);
    p->ClearInputCache(1, 0);
    if (CPlayer* receiver = m_Param.pReceiver) {
        // The receiver is stopped before he is called, so he doesn't carry on with his earlier
        // run.
        receiver->m_Status.velocity = M3DXVector3();
        receiver->m_Status.targetSpeed = 0;
        receiver->SetBallReceiver();
    }
    WaitDrill(p, kind == FOOTBALLSTATE_CROSS || m_Param.kind == 2 || m_Param.kind == 8 ? 8 : 7);
}

void CPlayerState_LongPass::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int t = p->GetTickTimeOffset();
    const int key = m_KeyFrame.nKeyFrame;
    const int b = m_Param.behavior;
    const bool header = b >= PLAYER_BEHAVIOR_HEADER_JUMP_FRONT && b <= PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M;
    if (!m_bKicked && (AtKeyFrame() || (header && Abs(m_iFrame - key) <= 4)))
        UpdateCollideWithBall();
    if (m_iTime + t / 2 < 50 * key) {
        st.facing = static_cast<int16_t>((static_cast<uint16_t>(st.facing) + m_iTurnRate) & 0xFFFF);
    } else {
        // A feint is the one case that leaves in the kick's sector instead of the player's own,
        // because st.direction still holds the old sector until EndKick.
        int speed = 10, sector = st.direction;
        if (b == PLAYER_BEHAVIOR_KICK || b == PLAYER_BEHAVIOR_KICK_M)
            speed = st.runSpeed / 2;
        else if (b == PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT || b == PLAYER_BEHAVIOR_FAKE_SHOOT_RIGHT)
            speed = st.runSpeed, sector = m_Kick.kickDirection;
        else if (b >= PLAYER_BEHAVIOR_KICK_STRONG90_LEFT && b <= PLAYER_BEHAVIOR_KICK_STRONG180_M)
            speed = st.walkSpeed;
        else if (b >= PLAYER_BEHAVIOR_KICK_STRONG && b <= PLAYER_BEHAVIOR_KICK_STRONG_LOW_M)
            speed = st.jogSpeed;
        RunAfterKey(speed, sector);
    }
    m_iTime += t;
    m_iFrame = m_iTime / 50;
    if (m_iFrame >= m_iFrameCount)
        EndKick(b >= PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT && b <= PLAYER_BEHAVIOR_HEADER180_JUMP);
}

// ---- shot ----

void CPlayerState_Shoot::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param) {
        SetComplete(true);
        return;
    }
    m_Param = *static_cast<_State_Param_Shoot*>(param);
    m_iPhase = 0;
    // Kept for the diving header, whose end in Update puts the player back to this facing.
    m_iStartFacing = static_cast<uint16_t>(m_pStatus->facing);
    GetPlayerKeyFrameInfo(m_Param.behavior, &m_KeyFrame);
    StartKick(m_Param, m_KeyFrame.nKeyFrame + 1);
    // The effort is charged when the shot starts, so a swing that misses the ball costs the same.
    m_pPlayer->IncreaseFatigue(1);
}

int CPlayerState_Shoot::GetShootAngleAdd() const
{
    const CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    int add = 0;
    // On the first contact tick targetSpeed is the approach step set by StartKick, because
    // UpdateShoot runs before RunAfterKey. The pace judged here is therefore that of the step to
    // the ball, not of the run before it.
    if (st.targetSpeed < st.jogSpeed)
        add += 1;
    else if (st.targetSpeed > st.runSpeed)
        add -= 1;
    const int off = Abs(CVectorHelper::DirDiff(st.direction, DirOf(m_Param.target - st.position)));
    if (off >= 7)
        add += 2;
    else if (off >= 4)
        add += 1;
    if (st.pContactPartner && st.inContact) {
        // Out-muscling the challenger gets under the ball.
        const CPlayer* q = st.pContactPartner;
        const int mine =
            (p->GetAbility(ABILITY_ATTACK) + p->GetAbility(ABILITY_STRENGTH) + p->GetAbility(ABILITY_BALL_CONTROL)) / 3;
        const int theirs = (q->GetAbility(ABILITY_STRENGTH) + q->GetAbility(ABILITY_DEFENCE)) / 2;
        const int diff = mine - theirs;
        // Contact adds at least 1, even against a stronger challenger. For example, a slow
        // approach (1), a target 7 sectors off (2) and a lead of 15 (2) make 5, to which
        // UpdateShoot adds 10.
        add += diff < 10 ? 1 : diff < 20 ? 2 : 3;
    }
    return add;
}

int CPlayerState_Shoot::GetShootSpeedAdd() const
{
    const _PlayerStatus& st = *m_pStatus;
    int s = st.targetSpeed < st.jogSpeed ? -25 : st.targetSpeed > st.runSpeed ? 25 : 0;
    const int off = Abs(CVectorHelper::DirDiff(st.direction, DirOf(m_Param.target - st.position)));
    if (off >= 7)
        s -= 75;
    else if (off >= 4)
        s -= 50;
    // A strength of 80 is neutral, since 6 * 80 cancels the 480. A strength of 90 with a fast
    // approach gives (540 + 25 - 480) / 25 = 3; a strength of 60, slow and turned far away, gives
    // (360 - 100 - 480) / 25 = -8. The division drops the fraction.
    return (6 * m_pPlayer->GetAbility(ABILITY_STRENGTH) + s - 480) / 25;
}

void CPlayerState_Shoot::UpdateShoot()
{
    CPlayer* p = m_pPlayer;
    _TeamShareStatus* s = p->m_pShareStatus;
    CFootBall* ball = m_pFootBall;
    if (!s || !ball)
        return;
    const _PlayerStatus& st = *m_pStatus;
    const int b = m_Param.behavior;
    // The ball must be in reach at the contact frame, and nobody else's.
    const int sector = (m_iStartDirection + m_KeyFrame.nDirection) & 15;
    if (!p->CheckCanCollideBall(m_KeyFrame.nReach, sector, m_Param.lowest, m_Param.highest, 150, m_KeyFrame.nKeyFrame, m_iTime))
        return;
    if (s->pBallOwner && s->pBallOwner != p)
        return;
    m_bKicked = true;
    // A feint only touches the ball on.
    if (b == PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT || b == PLAYER_BEHAVIOR_FAKE_SHOOT_RIGHT) {
        p->GetBall();
        m_FakeTouchPoint = Ground(st.position + CVectorHelper::Vec3FromDirAndLen(st.runSpeed * 20, m_Kick.kickDirection));
        ball->SetBallOutTo(FOOTBALLSTATE_REFLECT, m_FakeTouchPoint.x, m_FakeTouchPoint.z);
        m_bFakeTouched = true;
        return;
    }
    // He strikes the ball.
    p->GetBall();
    p->LoseBall();
    RecordKicker(p);
    int angleAdd = GetShootAngleAdd() + 10;
    const int speedAdd = GetShootSpeedAdd();
    int power = m_Param.power;
    // A chip lobs; a low kick, a slide and a header strike softer, and a header may pass instead.
    enum { SHOT, LOB, HEADED_PASS } how = SHOT;
    if (b == PLAYER_BEHAVIOR_SPECIAL_SHOT || b == PLAYER_BEHAVIOR_KICK90_LEFT_2 ||
        b == PLAYER_BEHAVIOR_KICK90_LEFT_M_2) {
        how = LOB;
    } else if (b == PLAYER_BEHAVIOR_KICK_NORMAL_LOW || b == PLAYER_BEHAVIOR_KICK_NORMAL_LOW_M) {
        // A power of 90 becomes 30 and is cut to 20, while a power of 15 becomes 5 and is raised
        // to 10.
        power = Clamp(power / 3, 10, 20);
    } else if (b >= PLAYER_BEHAVIOR_SLIDETACKLE && b <= PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_M) {
        power = Clamp(power / 2, 15, 40);
    } else if (b >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && b <= PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M) {
        if (Random(1000) > 500) {
            // This replaces the angle worked out above instead of adding to it.
            angleAdd = -20;
        } else {
            how = HEADED_PASS;
            if (power > 40)
                power = 40;
        }
    } else if (power < 28) {
        // The floor applies only to ordinary shots. Chips, low kicks, slides and headers were
        // taken by the branches above and may go out with less.
        power = 28;
    }
    // The poorer the accuracy, the wider across the goal.
    M3DXVector3 target = m_Param.target;
    const int a = Max(p->GetAbility(ABILITY_SHOT_ACCURACY), 60);
    // The sideways limit falls from 4000 at an accuracy of 60 to 1949 at 80 and 0 at 99. The test
    // below keeps a range that is zero or negative from reaching Random.
    const int spread = (4000 * a - 240000) / -39 + 4000;
    if (spread > 0)
        target.z += Random(-spread / 100, spread / 100) * 100;
    // The ball goes.
    if (how == LOB) {
        ball->SetBallOutTo(FOOTBALLSTATE_LOBSHOOT, target.x, target.z, power);
    } else if (how == HEADED_PASS) {
        // Only the direction comes from the target. The distance is replaced by 35840 plus a
        // random multiple of 3584, so the ball may stop short of the goal or run beyond it.
        const int length = Random(10) * 3584 + 35840;
        const M3DXVector3 rel = Ground(target - ball->m_Position);
        const M3DXVector3 to = Ground(ball->m_Position) + CVectorHelper::Vec3FromCoordinateAndLen(length, rel.x, rel.z);
        ball->SetBallOutTo(FOOTBALLSTATE_PASS, to.x, to.z);
        // The ball flies as a pass but is marked as a shot afterwards, so that code which looks at
        // its state, such as Commentate, treats it as one. Set any earlier, the mark would come
        // before the pass is sent.
        ball->m_eState = FOOTBALLSTATE_SHOOT;
    } else {
        ball->SetBallOutTo(FOOTBALLSTATE_SHOOT, target.x, target.z, power, angleAdd, speedAdd, m_Param.curl);
    }
    // The keeper's side reads a volleyed or headed shot as one it cannot clear at once.
    if (b == PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M || b == PLAYER_BEHAVIOR_HEADER180_JUMP ||
        b == PLAYER_BEHAVIOR_HEADER_DIVING)
        ball->m_iSpecialShot = 1;
    // The shot's bookkeeping: the offside line, the danger count and the statistics.
    p->ClearInputCache(1, 0);
    MarkOffside(p);
    CTeam* team = p->m_pTeam;
    if (team) {
        if (team->IsShootDanger())
            ++team->m_iDangerShootCount;
        // Kicks in a shoot-out don't count towards the team's shots, though the player's own
        // statistic below still records them.
        if (s->period != PERIOD_SHOOTOUT)
            ++team->m_iShootCount;
        team->IncOnFieldPlyScoreInfo(p->m_iIndex, PLYSCORE_SHOT);
    }
    const bool inBox = p->IsInForbiddenZone(0);
    if (s->matchState == MATCH_STATE_OPENPLAY) {
        // An open-play shot from the attack area but outside the box gets no sound effect here.
        const bool fromDistance = team && team->IsPlayerInAttackArea(p) && !inBox;
        if (!fromDistance)
            PlaySFX(p, b == PLAYER_BEHAVIOR_HEADER_DIVING ||
                               (b >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && b <= PLAYER_BEHAVIOR_HEADER_JUMP_FRONT)
                           ? 2
                           : 6);
    }
    if (inBox)
        PlayBank(p, 130);
    WaitDrill(p, 9);
}

void CPlayerState_Shoot::Commentate()
{
    CPlayer* p = m_pPlayer;
    const _TeamShareStatus* s = p->m_pShareStatus;
    CFootBall* ball = m_pFootBall;
    // Some frames may have passed since the contact, so the shot must still be alive: nobody has
    // taken the ball, it is still in the shot state, and this player is still its last kicker.
    if (!s || !ball || s->pBallOwner || ball->m_eState != FOOTBALLSTATE_SHOOT || s->pLastKicker != p)
        return;
    const int b = m_Param.behavior;
    // The previous match state is tested because play may have moved on from the free kick by now.
    // This case has to come before the open-play test, which would otherwise decide first.
    if (s->prevMatchState == MATCH_STATE_FREEKICK && Abs(m_Param.curl) > 10) {
        PlayStream(p, 78 + Random(1));
        return;
    }
    if (s->matchState != MATCH_STATE_OPENPLAY)
        return;
    const bool attackArea = p->m_pTeam && p->m_pTeam->IsPlayerInAttackArea(p);
    const bool ballOut = !ball->IsBallInForbiddenZone(p->m_pTeam && p->m_pTeam->m_iAttackFlag ? 0 : 1);
    if (attackArea && !p->IsInForbiddenZone(0) && ballOut)
        PlayStream(p, 97);
    else if (b == PLAYER_BEHAVIOR_HEADER_DIVING)
        PlayStream(p, 30 + Random(1));
    else if (b >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && b <= PLAYER_BEHAVIOR_HEADER_JUMP_FRONT)
        PlayStream(p, 121 + Random(2));
    else if (b == PLAYER_BEHAVIOR_BIKE)
        PlayStream(p, 14 + Random(1));
    else if (Random(100) >= 71)
        PlayStream(p, 81 + Random(2));
}

void CPlayerState_Shoot::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int t = p->GetTickTimeOffset();
    // The getting-up phase only counts time. It ends with the facing kept, because the facing was
    // settled when the phase began.
    if (m_iPhase == 1) {
        // Getting up.
        m_iTime += t;
        m_iFrame = m_iTime / 50;
        if (m_iFrame >= m_iFrameCount)
            EndKick(true);
        return;
    }
    const int key = m_KeyFrame.nKeyFrame;
    const int b = m_Param.behavior;
    if (!m_bKicked && AtKeyFrame())
        UpdateShoot();
    if (m_iTime + t / 2 < 50 * key) {
        const int facing = (static_cast<uint16_t>(st.facing) + m_iTurnRate * t / 50) & 0xFFFF;
        st.facing = static_cast<int16_t>(facing);
    } else {
        int speed = 10, sector = st.direction;
        if (b == PLAYER_BEHAVIOR_SHOOT || b == PLAYER_BEHAVIOR_SHOOT_M || b == PLAYER_BEHAVIOR_SLIDETACKLE)
            speed = st.runSpeed / 2;
        else if (b == PLAYER_BEHAVIOR_HEADER_DIVING)
            speed = st.runSpeed * 3 / 4;
        else if (b == PLAYER_BEHAVIOR_HEAD_PASS_FRONT)
            speed = 0;
        else if (b == PLAYER_BEHAVIOR_FAKE_SHOOT_LEFT || b == PLAYER_BEHAVIOR_FAKE_SHOOT_RIGHT)
            speed = st.jogSpeed, sector = m_Kick.kickDirection;
        RunAfterKey(speed, sector);
    }
    const int before = m_iFrame;
    m_iTime += t;
    m_iFrame = m_iTime / 50;
    // Testing for the crossing instead of equality speaks the line exactly once, even if a long
    // tick skips the frame: with a key frame of 8, a step from 8 to 10 still triggers it.
    if (before < key + 1 && m_iFrame >= key + 1)
        Commentate();
    if (m_iFrame < m_iFrameCount)
        return;
    const _TeamShareStatus* s = p->m_pShareStatus;
    // In a shoot-out a human gives up control of the kicker as soon as his shot animation is over.
    if (s && s->period == PERIOD_SHOOTOUT && p->m_pInput)
        p->SetInputHandle(nullptr);
    if (b == PLAYER_BEHAVIOR_BIKE || b == PLAYER_BEHAVIOR_HEADER_DIVING) {
        // On the ground after a bicycle kick or a diving header: get up first.
        if (b == PLAYER_BEHAVIOR_HEADER_DIVING) {
            // The facing may have turned during the approach, so it returns to the value saved in
            // Start, and the sector is derived from it to keep the two in step.
            st.facing = static_cast<int16_t>(m_iStartFacing);
            st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(m_iStartFacing));
        }
        // The clock and the frame count are set anew for the second animation. EndKick, and with
        // it the completion of the state, waits until the player is back on his feet.
        m_iPhase = 1;
        m_iTime = 0;
        m_iFrame = 0;
        m_iFrameCount = p->GetActionFrames(84) - 2;
        st.targetSpeed = 0;
        st.velocity = M3DXVector3();
        p->SetBehavior(PLAYER_BEHAVIOR_GET_UP);
        return;
    }
    EndKick(b == PLAYER_BEHAVIOR_HEAD_PASS_RIGHT_M || b == PLAYER_BEHAVIOR_HEAD_PASS_RIGHT ||
            b == PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT || b == PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M);
}
