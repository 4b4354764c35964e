// Turning with the ball.
#include "match/player/Player.h"

#include "engine/KeyBits.h"
#include "engine/SoundManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerLocal.h"

using namespace playerlocal;

namespace {

// Carries a player through a turn or first touch, from the approach to the run that follows. Start
// turns the parameter into a movement per frame, a turn rate and a key frame. Update turns the
// body until that frame, tests for the touch around it, and lets MoveAfterKey set the pace
// afterwards. TouchBall chooses the push by behavior, while End fixes the heading, chains a second
// move or hands over to the side step. Velocities are distances per frame of 50 time units; angles
// have 65536 to the full turn, so a sector is 4096.
bool In(int b, int lo, int hi) { return b >= lo && b <= hi; }

} // namespace

// A player without an input is never holding sprint; callers that want the computer to sprint test
// m_bComputer as well.
bool CPlayerState_TurnOnWithBall::SprintHeld() const
{
    return m_pPlayer->m_pInput && m_pPlayer->m_pInput->IsKeyHold(kSprintKey);
}

void CPlayerState_TurnOnWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (!param || !m_pFootBall) {
        SetComplete(true);
        return;
    }
    // The turn's parameter and where it starts.
    m_Param = *static_cast<_State_Param_TurnOnWithBall*>(param);
    // The sector is wrapped and the height dropped once here, so later code can compare sectors
    // directly and treat the movement as lying on the ground.
    m_Param.direction &= 15;
    m_Param.movement.y = 0;
    m_iBehavior = m_Param.behavior;
    const _PlayerKeyFrameInfo& kf = m_Param.keyFrame;
    m_StartPosition = st.position;
    // Kept because the touch sets the target speed to zero, and End gives this value back to turns
    // with no speed of their own.
    m_iStartTargetSpeed = st.targetSpeed;
    // A man who does not have the ball yet counts as sprinting, which makes End choose the
    // follow-up turn over the side step.
    m_bSprint = !p->IsBallOwner() || SprintHeld();
    m_iHoldCounter = 0;
    m_iTime = 0;
    m_iFrame = 0;
    m_bTouched = false;
    int k = kf.nKeyFrame;
    const int m = kf.nScale;
    const int frames = p->GetActionFrames(kf.nAction) - 1 - kf.nFlag;
    const int b = m_iBehavior;

    // A key-frame turn on the spot does not move.
    if (b == PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K || b == PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_K)
        m_Param.movement = M3DXVector3();
    const M3DXVector3 movement = m_Param.movement;

    if (b == PLAYER_BEHAVIOR_DRIBBLE) {
        // The first touch of a run comes a frame early.
        if (k > 1)
            k -= 1;
        // The movement is spread over one frame more than the key frame: key frame 5 becomes 4 and
        // the divisor is 5.
        m_PerFrame = k == 0 ? M3DXVector3() : movement / (k + 1);
        m_iFrameCount = frames;
        m_iTurnRate = 0;
    } else if (k == 0 && b != PLAYER_BEHAVIOR_RUN && b != PLAYER_BEHAVIOR_DRIBBLE_RUN_K) {
        // No contact frame: the turn and the touch happen at once.
        m_iTurnRate = m_Param.turnSteps * 4096;
        m_iFrameCount = 1;
        m_PerFrame = movement;
        // The ball is set in front of him along the movement. A zero movement has no direction to
        // place it by, so the ball then stays put.
        if (movement.x != 0 || movement.z != 0)
            m_pFootBall->m_Position += CVectorHelper::Vec3FromCoordinateAndLen(kf.nFar, movement.x, movement.z);
        SendBallReflect(10000);
    } else {
        // The body's movement per frame up to the contact.
        if (b == PLAYER_BEHAVIOR_DRIBBLE_RUN_K || kf.nBehavior == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT)
            m_PerFrame = movement / (m + 1);
        else if (m != 0)
            m_PerFrame = movement / m;
        else if ((b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R ||
                  b == PLAYER_BEHAVIOR_CONTROL_TURN_90_LET || b == PLAYER_BEHAVIOR_CONTROL_TURN_90_LET_M) &&
                 k != 0)
            m_PerFrame = movement / k;
        else
            m_PerFrame = M3DXVector3();
        m_iFrameCount = frames;
        // The half-turn control does not turn by rate: FollowBall steers the body by the ball and
        // End takes the heading from where the ball is going.
        if (b == PLAYER_BEHAVIOR_CONTROL180_M || b == PLAYER_BEHAVIOR_CONTROL180)
            m_iTurnRate = 0;
        else if (b == PLAYER_BEHAVIOR_DRIBBLE_RUN_K)
            m_iTurnRate = m_Param.turnSteps * 4096;
        else
            m_iTurnRate = m_Param.turnSteps * 4096 / (k + 1);
    }
    // Holds the adjusted key frame, not the one in the parameter, and Update times the touch by
    // it.
    m_iKeyFrame = k;

    // The sector the ball is touched in.
    m_iContactSector = st.direction & 15;
    // These reach for the ball off to one side, so the sector is turned by the key frame's own
    // direction; 13 + 4 wraps to 1.
    if (b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE || b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M ||
        b == PLAYER_BEHAVIOR_CONTROL_TURN_90_LET || b == PLAYER_BEHAVIOR_CONTROL_TURN_90_LET_M)
        m_iContactSector = (m_iContactSector + kf.nDirection) & 15;

    // He moves no faster than he sprints.
    const M3DXVector3 v = CutToSprint(Ground(m_PerFrame));
    // Velocity and target speed both come from the cut vector, so they agree. m_PerFrame itself
    // stays uncut for the later sum in Update.
    st.velocity = v;
    st.targetSpeed = GroundLength(v);

    // Taking a ball in front in full stride keeps the running stride.
    int shown = b;
    if (b == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT) {
        M3DXVector3 ahead;
        m_pFootBall->GetFutureFramePos(1, &ahead);
        const M3DXVector3 next = st.position + st.velocity * p->GetTickTimeOffset() / 50;
        const M3DXVector3 ballMove = Ground(m_pFootBall->m_Velocity);
        // 0x71C is about 10 degrees. The ball must be moving, as a zero vector has no angle, must
        // go nearly his way, and must be within 1199 of the usual ball distance next frame.
        if ((ballMove.x != 0 || ballMove.z != 0) && Abs(CVectorHelper::DegreeDiff(AngleOf(ballMove), AngleOf(st.velocity))) <= 0x71C &&
            GroundLength(Ground(ahead - next)) <= st.BallDistance() + 1199)
            shown = st.targetSpeed > st.runSpeed ? 3 : 2;
    }
    p->SetBehavior(shown);

    // A quick quarter turn goes one sector only, at once.
    if (b == PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_2 || b == PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_2) {
        m_Param.turnSteps = 0;
        m_iTurnRate = 0;
        // Replaces the direction asked for, so the push, the pace and the final heading all use
        // the neighbouring sector. Left from 0 gives -1, wrapped to 15.
        m_Param.direction = (st.direction + (b == PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_2 ? -1 : 1)) & 15;
    }

    m_bComputer = p->m_pInput == nullptr;
    p->ClearPowerGuage();
}

// Shortens a push for a man who is not yet up to speed, so the ball does not run away from him.
int CPlayerState_TurnOnWithBall::ScaleBySpeed(int value, bool anyBehavior) const
{
    const _PlayerStatus& st = *m_pStatus;
    const int cur = st.speed, target = st.targetSpeed;
    // Below run speed he gets four fifths of the value plus up to one fifth by speed: 10000 at 300
    // of 600 gives 8000 + 1000 = 9000. A target of 0 belongs here too, so the branch below never
    // divides by it.
    if ((cur > target / 2 || target == 0) && cur < st.runSpeed && st.runSpeed > 0)
        return cur * (value / 5) / st.runSpeed + 4 * value / 5;
    const int b = m_iBehavior;
    const bool listed = b == PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT || b == PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT ||
                        b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R ||
                        b == PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_LEFT ||
                        b == PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_RIGHT ||
                        b == PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE_M ||
                        b == PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE || b == PLAYER_BEHAVIOR_DRIBBLE;
    // At half his target speed or less, three quarters are kept and the rest grows with speed:
    // 10000 at 100 of 400 gives 7500 + 625 = 8125. Unlisted behaviors keep the full value unless
    // the caller waives the list.
    if (cur <= target / 2 && target > 0 && (anyBehavior || listed))
        return 3 * value / 4 + (cur * value / target) / 4;
    return value;
}

void CPlayerState_TurnOnWithBall::SendBallReflect(int length)
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    // A length of zero names the ball's own spot as the target, and no scaling applies.
    if (length == 0) {
        m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, m_pFootBall->m_Position.x, m_pFootBall->m_Position.z);
        return;
    }
    // Body contact lengthens the push by a sixteenth, 8000 to 8500, before any scaling by speed.
    if (st.inContact == 1 || st.inContact == 2)
        length = length * 17 / 16;
    // Only a player with an input has this push scaled; the computer's goes the full length.
    if (p->m_pInput)
        length = ScaleBySpeed(length, false);
    // The length is measured from the man and not from the ball, so the distance already between
    // them is part of it.
    const M3DXVector3 to = Ground(st.position) + CVectorHelper::Vec3FromDirAndLen(length, m_Param.direction);
    m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
}

void CPlayerState_TurnOnWithBall::SendBallDribbleAt(int speed)
{
    speed = ScaleBySpeed(speed, false);
    // Here the target is measured from the ball. The 4096 only sets the direction and a point
    // ahead, while the pace is given by the speed argument.
    const M3DXVector3 to = Ground(m_pFootBall->m_Position) + CVectorHelper::Vec3FromDirAndLen(4096, m_Param.direction);
    m_pFootBall->SetBallOutTo(FOOTBALLSTATE_DRIBBLE, to.x, to.z, 0, speed);
}

// A case that breaks sets a length for SendBallReflect at the bottom. A case that returns has sent
// the ball in its own way or means to leave it alone.
void CPlayerState_TurnOnWithBall::TouchBall()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int b = m_iBehavior;
    const bool sprint = SprintHeld();
    // The floor of 60 bounds the formulas below, and keeps c - 60 from going negative.
    const int d = Max(p->GetAbility(ABILITY_DRIBBLING), 60);
    const int c = Max(p->GetAbility(ABILITY_SPEED), 60);
    const bool sixApart = Abs(CVectorHelper::DirDiff(st.direction, m_Param.direction)) == 6;
    int length = 10000;
    switch (b) {
    case PLAYER_BEHAVIOR_RUN: length = 13000; break;
    case PLAYER_BEHAVIOR_RUN_FAST: length = 15000; break;
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT:
    // Better dribblers keep the ball closer and faster men push it further: dribbling 80 and speed
    // 70 give 2100 + 5250 + 500 = 7850.
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT: length = (140 - d) * 35 + c * 75 + 500; break;
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_2:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_2:
        // The same abilities, 80 and 70, give 400 + 1000 + 5600 + 13700 = 20700 here.
        length = (100 - d) * (c - 60) * 2 + (100 - d) * 50 + 80 * c + 13700;
        break;
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT_M: length = sprint ? 16000 : 13000; break;
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_M:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M: {
        // A held sprint replaces the measured push with a rolling ball halfway between run and
        // sprint speed.
        if (sprint) {
            SendBallDribbleAt((st.runSpeed + st.sprintSpeed) / 2);
            return;
        }
        const bool left = b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_M;
        // No turn left to make gives the shortest push: speed 70 and dribbling 80 on the left give
        // 4200 + 2900 + 1000 = 8100.
        if (m_Param.turnSteps == 0)
            length = 60 * c + (left ? 2900 : 2400) + 50 * (100 - d);
        else if (sixApart)
            length = 25 * c + (left ? 9500 : 6500) + 40 * (100 - d);
        else
            length = left ? 12000 : 12500;
        break;
    }
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_LEFT: length = (100 - d) * 125 + 6000; break;
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_RIGHT:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT_M:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW_M: length = 4000; break;
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW_M:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW: {
        // A captured ball is left where it is; otherwise it is played over his head towards the
        // new direction, not along the ground.
        if (m_pFootBall->GetCapture())
            return;
        const M3DXVector3 to = Ground(m_pFootBall->m_Position) + CVectorHelper::Vec3FromDirAndLen(6000, m_Param.direction);
        m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT_OVERHEAD, to.x, to.z, 0, 0, 7200);
        return;
    }
    case PLAYER_BEHAVIOR_TURN180_WITHBALL:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_M:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG:
    // Dribbling 80 gives 760, and 100 gives 0, which SendBallReflect treats as leaving the ball on
    // its spot.
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG_M: length = (100 - d) * 38; break;
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE_M:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE: length = sprint ? 10000 : 7000; break;
    case PLAYER_BEHAVIOR_CONTROL180_M:
    // No push at all: the ball keeps its path and the body goes after it, in MoveAfterKey.
    case PLAYER_BEHAVIOR_CONTROL180: return;
    case PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT:
    case PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT_M: length = sprint ? 10000 : 4500; break;
    case PLAYER_BEHAVIOR_CONTROL_HIGH180:
    case PLAYER_BEHAVIOR_CONTROL_HIGH180_M: length = 5500; break;
    case PLAYER_BEHAVIOR_DRIBBLE:
    case PLAYER_BEHAVIOR_DRIBBLE_2:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_2:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_K:
        if (sprint) {
            SendBallDribbleAt((st.jogSpeed + st.runSpeed) / 2);
            return;
        }
        length = 8000;
        break;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN: p->m_StateRunToWithBall.SendBallDribble(m_Param.direction, 0); return;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST:
        // The computer has no sprint key to hold, so it is given the sprinting push outright.
        p->m_StateRunToWithBall.SendBallDribble(m_Param.direction, m_bComputer || sprint ? 1 : 0);
        return;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_HEAD: length = sprint ? 15000 : 10000; break;
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_K:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_M_K:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_M_K:
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE:
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M: length = 9000; break;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K: SendBallDribbleAt(st.runSpeed); return;
    case PLAYER_BEHAVIOR_TURN135_RIGHT_M:
    case PLAYER_BEHAVIOR_TURN135_RIGHT: length = 0; break;
    default: break;
    }
    SendBallReflect(length);
}

M3DXVector3 CPlayerState_TurnOnWithBall::CutToSprint(const M3DXVector3& v) const
{
    const int sprint = m_pStatus->sprintSpeed;
    // Too long a vector keeps its direction and takes the sprint speed as its length; a shorter
    // one, zero included, comes back unchanged.
    return GroundLength(v) > sprint ? CVectorHelper::Vec3FromCoordinateAndLen(sprint, v.x, v.z) : v;
}

// Steers straight at the ball at the target speed already in the status, so a caller wanting
// another pace must set that first.
void CPlayerState_TurnOnWithBall::FollowBall()
{
    _PlayerStatus& st = *m_pStatus;
    // A ball at rest is looked up in the first entry of its position buffer instead of its current
    // position.
    M3DXVector3 at = m_pFootBall->IsBallMoving() ? m_pFootBall->m_Position : m_pFootBall->m_Buffer.pos[0];
    const M3DXVector3 to = Ground(at - st.position);
    st.velocity = CVectorHelper::Vec3FromCoordinateAndLen(st.targetSpeed, to.x, to.z);
}

void CPlayerState_TurnOnWithBall::MoveAfterKey()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int b = m_iBehavior;
    // The half turns from TURN180_WITHBALL to FAST_LONG_M keep moving along the sector of the
    // touch, not the new direction. The test leans on those constants lying next to each other.
    int sector = (b >= PLAYER_BEHAVIOR_TURN180_WITHBALL && b <= PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG_M)
                     ? m_iContactSector
                     : m_Param.direction;
    int speed = st.jogSpeed;
    const bool sixApart = Abs(CVectorHelper::DirDiff(st.direction, m_Param.direction)) == 6;
    switch (b) {
    case PLAYER_BEHAVIOR_RUN:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT_M: speed = st.runSpeed; break;
    case PLAYER_BEHAVIOR_RUN_FAST: speed = st.sprintSpeed; break;
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_M_K:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_M_K: speed = st.runSpeed / 2 + st.jogSpeed / 2; break;
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_2:
    case PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_2: speed = st.walkSpeed + st.runSpeed; break;
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_M:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M:
        // This case leaves early because it has set velocity and target speed itself; the shared
        // lines at the bottom would overwrite them.
        if (!m_bTouched) {
            // Still reaching for the ball, along the way the prediction gave, never faster than
            // he sprints: the way is a distance, not a step.
            const M3DXVector3 mv =
                (b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_M || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M)
                    ? m_Param.movement / 2
                    : m_Param.movement;
            st.velocity = CutToSprint(Ground(mv));
            st.targetSpeed = GroundLength(st.velocity);
            return;
        }
        // A turn of exactly six sectors comes out slower, 200 from a jog speed of 300.
        speed = sixApart ? st.jogSpeed * 2 / 3 : st.jogSpeed;
        break;
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LEFT_LOW:
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_LEFT_LOW_M: speed = st.jogSpeed * 2 / 3; break;
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_LEFT:
    // He stands until the last six frames and then moves off at half a jog: with 20 frames, from
    // frame 14.
    case PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_RIGHT: speed = m_iFrame >= m_iFrameCount - 6 ? st.jogSpeed / 2 : 0; break;
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW_M:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_M:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG_M:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT_M:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW:
    case PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW_M: speed = st.jogSpeed / 3; break;
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE_M:
    case PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE: speed = st.walkSpeed; break;
    case PLAYER_BEHAVIOR_CONTROL180_M:
    case PLAYER_BEHAVIOR_CONTROL180:
        // Before frame 6 nothing is written, so the velocity stays as it was, which is zero once
        // the touch has been made.
        if (m_iFrame >= 6) {
            st.targetSpeed = st.runSpeed;
            FollowBall();
        }
        return;
    case PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT:
    case PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT_M:
    case PLAYER_BEHAVIOR_CONTROL_HIGH180:
    case PLAYER_BEHAVIOR_CONTROL_HIGH180_M: speed = 0; break;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN:
    // Dribbling decides how much of the run speed is kept with the ball: 80 at a speed of 600
    // gives 600 * 380 / 440 = 518.
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_K: speed = st.runSpeed * (p->GetAbility(ABILITY_DRIBBLING) + 300) / 440; break;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST:
    // Sprinting loses less: dribbling 80 keeps 680 parts in 760.
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K: speed = st.sprintSpeed * (p->GetAbility(ABILITY_DRIBBLING) + 600) / 760; break;
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE:
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M: speed = st.jogSpeed / 2; break;
    default: break;
    }
    st.targetSpeed = speed;
    st.velocity = CVectorHelper::Vec3FromDirAndLen(speed, sector);
}

// Restarts the clock and the touch for a second move inside the same state. The new behavior is
// not one of the four End chains from, so a second pass through End finishes the turn. Direction,
// movement and the touch heights stay from the first move.
void CPlayerState_TurnOnWithBall::StartFollowUp(int behavior)
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_iBehavior = behavior;
    GetPlayerKeyFrameInfo(behavior, &m_Param.keyFrame);
    m_iKeyFrame = m_Param.keyFrame.nKeyFrame;
    m_iFrameCount = p->GetActionFrames(m_Param.keyFrame.nAction) - 1 - m_Param.keyFrame.nFlag;
    m_iTime = 0;
    m_iFrame = 0;
    // Must be cleared, or Update would refuse the touch of the second move.
    m_bTouched = false;
    m_iContactSector = st.direction & 15;
    // The rest of the turn happens in this one.
    m_iTurnRate = CVectorHelper::DirDiff(st.direction, m_Param.direction) * 4096 / (m_iKeyFrame + 1);
    p->SetBehavior(behavior);
}

void CPlayerState_TurnOnWithBall::End()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int b = m_iBehavior;
    if (b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M ||
        b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_M) {
        const bool left = b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M;
        // The side step is only for a human who is not sprinting and whose turn is within four
        // sectors. Coming out of a side step also rules it out, so the two moves do not feed each
        // other.
        bool followUp = m_bComputer || m_bSprint || !CVectorHelper::DirDiffAbsIn(4, st.direction, m_Param.direction) ||
                        st.prevState == PLAYER_STATE_DRIBBLESIDE;
        if (!left)
            followUp = followUp || !p->IsBallOwner() || st.BallDistance() > 1799;
        if (followUp) {
            StartFollowUp(left ? PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_TURN
                               : PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_TURN);
            return;
        }
        // A quarter turn goes on sideways: facing as before the turn.
        SetComplete(true);
        // Set before the state changes, because the side step works out its own direction as a
        // quarter turn from this heading.
        st.direction = static_cast<uint16_t>(m_iContactSector);
        st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(m_iContactSector));
        int side = left ? 1 : 0;
        p->SetState(PLAYER_STATE_DRIBBLESIDE, &side);
        return;
    }
    int dir = m_Param.direction;
    if (b == PLAYER_BEHAVIOR_CONTROL180_M || b == PLAYER_BEHAVIOR_CONTROL180) {
        M3DXVector3 dest;
        // This control pushed the ball nowhere, so he ends up facing the point the ball is
        // travelling to.
        m_pFootBall->GetBallCurrentDest(&dest, nullptr);
        dir = DirOf(Ground(dest - st.position));
    }
    st.direction = static_cast<uint16_t>(dir & 15);
    st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(st.direction));
    // Unless listed below, a move ends at the target speed he had when it started.
    int speed = m_iStartTargetSpeed;
    if (b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_TURN || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_TURN ||
        b == PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_LEFT || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_FAST_RIGHT ||
        b == PLAYER_BEHAVIOR_DRIBBLE_RUN_2 || b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE ||
        b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M)
        speed = st.runSpeed;
    else if (b == PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE_M || b == PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE ||
             b == PLAYER_BEHAVIOR_DRIBBLE)
        speed = st.jogSpeed;
    st.targetSpeed = speed;
    st.velocity = CVectorHelper::Vec3FromDirAndLen(speed, st.direction);
    SetComplete(true);
    // A zero resumeState means there is nothing to go back to; otherwise the interrupted state is
    // taken up after this one is marked complete.
    if (m_Param.resumeState)
        p->ResumeState(m_Param.resumeState);
}

void CPlayerState_TurnOnWithBall::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;
    if (!m_pFootBall || !s) {
        SetComplete(true);
        return;
    }
    const int t = p->GetTickTimeOffset();
    const int b = m_iBehavior;
    const int k = m_iKeyFrame;
    // The owner as it stood at the start of the tick. The checks below use this value, even after
    // GetBall has been called.
    const CPlayer* owner = s->pBallOwner;
    const bool preset = p->m_CoachPresetAction.kind != 0;

    // Running touches may be cut short by a kick or a new turn.
    if ((b == PLAYER_BEHAVIOR_DRIBBLE_RUN || b == PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST) && (!owner || owner == p)) {
        if (preset) {
            if (p->CheckCoachPresetAction())
                return;
        } else if (p->m_pInput) {
            int done = 0;
            p->CheckForInputAction(&done);
            if (done)
                return;
            // Takes the cached direction, not the one held at this moment, and acts only if it
            // differs from the way he is already turning.
            const int stick = p->GetInputCachedDirection();
            if (stick != -1 && stick != m_Param.direction) {
                _PlayerGetBallParam contact = {};
                if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, stick, nullptr, &contact)) {
                    SetComplete(true);
                    // The state to resume is passed along, so cutting this touch short does not
                    // lose it.
                    p->StartTurnOnWithBallByContact(contact, stick, m_Param.resumeState);
                    return;
                }
            }
        }
    }

    // The body's way to the ball.
    const int m = m_Param.keyFrame.nScale;
    // Covers the frames between nScale and the key frame, when the spread movement is used up but
    // the ball is not there yet. If nScale is not below the key frame, this never runs.
    if (m_iFrame >= m && m_iFrame < k) {
        const int rb = m_Param.keyFrame.nBehavior;
        const M3DXVector3 rest = Ground(m_Param.movement - m_PerFrame);
        if (rb == 43) {
            // Half of what the first frame left over: a movement of 3600 at 600 a frame leaves
            // 3000, so 1500, cut to his sprint speed.
            st.velocity = CutToSprint(rest / 2);
        } else if (rb == 44) {
            st.velocity = CutToSprint(
                CVectorHelper::Vec3FromCoordinateAndLen(GroundLength(rest) / 2, m_Param.movement.x, m_Param.movement.z));
        } else {
            // For other behaviors he waits on the spot for the ball.
            st.velocity = M3DXVector3();
        }
        st.targetSpeed = GroundLength(st.velocity);
    }

    // The touch.
    const int keyTime = 50 * k;
    bool window;
    if (b == PLAYER_BEHAVIOR_CONTROL_TURN_90_LET || b == PLAYER_BEHAVIOR_CONTROL_TURN_90_LET_M)
        window = Abs(m_iTime - keyTime) < 2 * t;
    else
        window = Abs(m_iTime - keyTime) <= t / 2 || (m_Param.earlyTouch && m_iTime < keyTime);
    if (window && !m_bTouched &&
        p->CheckCanCollideBall(m_Param.keyFrame.nReach, m_iContactSector, m_Param.lowest, m_Param.highest, 150, k, m_iTime) &&
        st.command != PLAYER_COMMAND_LOSEBALLINERTIA) {
        // A loose ball or his own is simply taken and a teammate's never is. An opponent's depends
        // on the side test over the owner, the ball and this player.
        bool take = !owner || owner == p;
        if (!take && owner->m_pTeam != p->m_pTeam) {
            M3DXVector3 from = owner->m_Status.position, ball = m_pFootBall->m_Position, me = st.position;
            take = CVectorHelper::CalculateShadowPointSideInfo(&from, &ball, &me) >= 0;
        }
        if (take) {
            // Read before GetBall and TouchBall, since the touch puts the ball into a new state
            // and the sound depends on how it arrived.
            const int kind = m_pFootBall->m_eState;
            p->GetBall();
            m_bTouched = true;
            if ((b == PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2 ||
                 In(b, PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT, PLAYER_BEHAVIOR_CONTROL_HIGH180_M)) &&
                (kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_LONGBALL)) {
                const int stream = 118 + Random(2);
                const _TeamShareStatus* share = p->m_pShareStatus;
                CDevice* device = share && share->pTeamManager ? share->pTeamManager->m_pDevice : nullptr;
                if (CSoundManager* sound = device ? device->GetSoundManager() : nullptr) {
                    sound->PlaySFX(0, 0, 0);
                    sound->PlayStream(stream, 0);
                }
            }
            // The push comes before the speeds are cleared, because ScaleBySpeed reads both speed
            // and target speed.
            TouchBall();
            st.speed = 0;
            st.targetSpeed = 0;
            st.velocity = M3DXVector3();
        }
    }

    // A human who keeps steering the new way after a quarter turn sprints out of it.
    if ((b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L || b == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R) && p->m_pInput) {
        const int hold = p->m_pInput->GetHoldDirection();
        if (hold != -1 && CVectorHelper::DirDiffAbsIn(1, hold, m_Param.direction)) {
            // It takes three ticks in a row of steering the new way. One tick off sets the count
            // back to zero, but a sprint already granted stays and makes End choose the follow-up
            // turn.
            if (++m_iHoldCounter > 2)
                m_bSprint = true;
        } else {
            m_iHoldCounter = 0;
        }
    }

    // Turning before the touch, running on after it.
    const bool beforeKey = m_iTime + t / 2 < keyTime;
    if (beforeKey) {
        // The rate is per frame, so it is scaled by the tick: 1024 with a tick of 25 adds 512. The
        // mask wraps the sum, 65300 + 512 becoming 276, and the sector is then taken from the
        // angle.
        const int facing = (static_cast<uint16_t>(st.facing) + m_iTurnRate * t / 50) & 0xFFFF;
        st.facing = static_cast<int16_t>(facing);
        st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(facing));
    }
    if (b == PLAYER_BEHAVIOR_TURN135_RIGHT_M || b == PLAYER_BEHAVIOR_TURN135_RIGHT) {
        // Round the ball: a step on, a step back round it, then still.
        if (m_iFrame <= 1) {
            st.targetSpeed = 700;
            st.velocity = CVectorHelper::Vec3FromDegreeAndLen(700, static_cast<uint16_t>(st.facing));
        } else if (m_iFrame <= 5) {
            // The goal lies 1600 behind the new direction and 1200 along the present facing,
            // worked out afresh each tick as the body turns.
            const M3DXVector3 point = st.position + CVectorHelper::Vec3FromDirAndLen(1600, (m_Param.direction + 8) & 15) +
                                      CVectorHelper::Vec3FromDegreeAndLen(1200, static_cast<uint16_t>(st.facing));
            // Shares the remaining way among the frames left, by 4 at frame 2 and by 1 at frame 5,
            // so the divisor never reaches zero.
            const M3DXVector3 to = Ground(point - st.position) / (6 - m_iFrame);
            const int speed = GroundLength(to) < st.runSpeed ? GroundLength(to) : st.runSpeed;
            st.targetSpeed = speed;
            st.velocity = CVectorHelper::Vec3FromCoordinateAndLen(speed, to.x, to.z);
        } else {
            st.targetSpeed = 0;
            st.velocity = M3DXVector3();
        }
    } else if (beforeKey) {
        if (b == PLAYER_BEHAVIOR_CONTROL180_M || b == PLAYER_BEHAVIOR_CONTROL180)
            FollowBall();
        if (b == PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_TO_FRONT || b == PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_TO_FRONT_M) {
            // Follows the straight line from the starting point and closes the gap to where he
            // should be, so drift does not add up. With key frame 4 it aims at 2/5 of the way on
            // frame 0 and at all of it on frame 3.
            const M3DXVector3 point = m_StartPosition + m_Param.movement * (m_iFrame + 2) / (k + 1);
            st.velocity = Ground(point - st.position);
            st.targetSpeed = GroundLength(st.velocity);
        }
    } else {
        MoveAfterKey();
    }
    // Once the key frame is reached this check no longer runs, and the move plays on to its end.
    if (beforeKey) {
        // A kick interrupts the turn, from where the body faces now.
        if (preset) {
            if (p->CheckCoachPresetAction())
                return;
        } else if (p->m_pInput) {
            int done = 0;
            p->CheckForInputAction(&done);
            if (done)
                return;
        }
    }

    // The frames go on to the end of the turn.
    m_iTime += t;
    m_iFrame = m_iTime / 50;
    // Whichever comes first ends the move: the counted frames, or the animation getting within 512
    // of its own end time.
    if (m_iFrame >= m_iFrameCount || m_pAnimation->time + 512 >= m_pAnimation->endTime)
        End();
}
