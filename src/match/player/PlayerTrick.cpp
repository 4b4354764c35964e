// Side-step and trick dribbles.
#include "match/player/Player.h"

#include "engine/SoundManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerLocal.h"

using namespace playerlocal;

namespace {

// Runs two states that keep the ball by scripted touches: a side step of up to three repeats, and
// a set of tricks told apart by behavior number. Start sets the opening velocity and behavior,
// then Update advances a clock on which 50 units make one frame. The side step makes its touch in
// a time window around the key frame, while the tricks run OnFrame for each frame number passed.
// Both write velocity and target speed into the shared player status and move the ball with
// SetBallOutTo. Directions are sectors 0 to 15, wrapped here, so callers may pass sums such as dir
// + 8.
M3DXVector3 AlongSector(int length, int sector) { return CVectorHelper::Vec3FromDirAndLen(length, sector & 15); }

M3DXVector3 AlongFacing(const _PlayerStatus& st, int length)
{
    // The facing is stored signed with 65536 to a full turn, so the cast turns a negative angle
    // into its positive equal: -16384 becomes 49152.
    return CVectorHelper::Vec3FromDegreeAndLen(length, static_cast<uint16_t>(st.facing));
}

// Gives the device only when the whole chain of pointers exists and a training match is on, so
// callers need to test just one pointer.
CDevice* TrainingOf(const CPlayer* p)
{
    const _TeamShareStatus* s = p->m_pShareStatus;
    CDevice* device = s && s->pTeamManager ? s->pTeamManager->m_pDevice : nullptr;
    return device && device->GetAIType() == AI_TYPE_TRAINING ? device : nullptr;
}

} // namespace

// ---- side-step dribble ----

void CPlayerState_DribbleSide::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

void CPlayerState_DribbleSide::SideDeflection(int length)
{
    const _PlayerStatus& st = *m_pStatus;
    const M3DXVector3 to = Ground(st.position) + AlongSector(length, m_iSideDirection) + AlongFacing(st, m_KeyFrame.nReach);
    // The push lasts one frame less than the step, with a floor of 1 so the frame count handed
    // over stays positive.
    const int frames = m_iFrameCount - 1 > 0 ? m_iFrameCount - 1 : 1;
    m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z, 0, 0, frames);
}

void CPlayerState_DribbleSide::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    // A null parameter means side 0, and only the lowest bit of a given number counts.
    m_iSide = param ? *static_cast<int*>(param) & 1 : 0;
    m_iBehavior = m_iSide == 0 ? PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_M : PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT;
    // Four sectors are a quarter turn. Heading 14 on side 0 gives 18, wrapped to 2; heading 2 on
    // side 1 gives -2, wrapped to 14.
    m_iSideDirection = (st.direction + (m_iSide == 0 ? 4 : -4)) & 15;
    m_iFrameCount = p->GetActionFrames(51) - 1;
    m_iStep = 1;
    m_iTime = 0;
    m_iFrame = 0;
    GetPlayerKeyFrameInfo(m_iBehavior, &m_KeyFrame);
    const int c = m_KeyFrame.nKeyFrame;
    _PlayerGetBallParam contact = {};
    GetPlayerKeyFrameInfo(m_iBehavior, &contact);
    // When the planned contact would miss the ball, the step is sized from the ball's predicted
    // place instead. The other branch also runs when there is no ball, and Update then ends the
    // state at once.
    if (m_pFootBall && !p->CheckCanCollideBallInFuture(&contact)) {
        // Step across towards where the ball will be.
        M3DXVector3 ahead;
        m_pFootBall->GetFutureFramePos(c, &ahead);
        // The gap between a point 1200 in front of him and the ball in c frames, spread over those
        // frames. A key frame of 0 divides by 1.
        int length = GroundLength(Ground(ahead - st.position - AlongFacing(st, 1200))) / (c > 0 ? c : 1);
        // Read before the velocity is overwritten, because it caps the step: a gap of 2400 over 4
        // frames asks for 600, but a man moving at 450 stays at 450.
        const int current = GroundLength(st.velocity);
        if (length > current)
            length = current;
        st.velocity = AlongSector(length, m_iSideDirection);
    } else {
        // The contact offset is spread over two frames more than the key frame, so the divisor is
        // 2 even at key frame 0.
        st.velocity = Ground(contact.contactOffset) / (c + 2);
    }
    st.targetSpeed = GroundLength(st.velocity);
    p->SetBehavior(m_iBehavior);
}

void CPlayerState_DribbleSide::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (!m_pFootBall) {
        SetComplete(true);
        return;
    }
    const int t = p->GetTickTimeOffset();
    const bool owner = p->IsBallOwner();
    const int c = m_KeyFrame.nKeyFrame;
    // A trick request is looked at before anything else here moves, and when it is taken this tick
    // does no more.
    if (owner && p->CheckSpecialDribbleInput())
        return;
    // A kick, or a new direction to go off in.
    if (owner && m_iStep < 4) {
        // A pending coach preset shuts out the stick and buttons, even on ticks when it does not
        // act yet.
        if (p->m_CoachPresetAction.kind != 0) {
            if (p->CheckCoachPresetAction())
                return;
        } else if (p->m_pInput) {
            int done = 0;
            const int action = p->CheckForInputAction(&done);
            if (done)
                return;
            const int hold = p->m_pInput->GetHoldDirection();
            if (action == 0 && hold != -1 && st.behavior != PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_TURN &&
                st.behavior != PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_TURN) {
                // Steering close to the side direction ends the stepping: step 4 makes no more
                // touches and starts no further step, but the current animation still plays out.
                if (CVectorHelper::DirDiffAbsIn(1, hold, m_iSideDirection)) {
                    m_iStep = 4;
                } else {
                    // The push comes before the lookup, so the ball goes sideways even if no turn
                    // is found.
                    SideDeflection(3000);
                    _PlayerGetBallParam contact = {};
                    // The third argument is a small number carried in a pointer, 6 for side 0 and
                    // 5 for side 1, and not an address.
                    if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, hold, reinterpret_cast<void*>(m_iSide == 0 ? 6 : 5), &contact)) {
                        SetComplete(true);
                        p->StartTurnOnWithBallByContact(contact, hold, 0);
                        return;
                    }
                }
            }
        }
    }
    // The touch of this step.
    if (m_iStep < 4 && Abs(m_iTime - 50 * c) <= t / 2) {
        if (!owner || !p->CheckCanCollideBall(m_KeyFrame.nReach, st.direction, m_KeyFrame.nLow, m_KeyFrame.nHigh, 150, c, m_iTime)) {
            // With the ball lost or out of reach no further step may start, because the repeat
            // below asks for a step under 3.
            m_iStep = 4;
        } else {
            // The last step lets the ball go 9600 sideways for him to run after. The earlier ones
            // push it as far as he jogs in the step, such as 12 frames at 400 for 4800, so it
            // stays beside him.
            if (m_iStep == 3) {
                const M3DXVector3 to = Ground(st.position) + AlongSector(9600, m_iSideDirection);
                m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
            } else {
                SideDeflection(m_iFrameCount * st.jogSpeed);
            }
            st.targetSpeed = st.jogSpeed;
            st.velocity = AlongSector(st.jogSpeed, m_iSideDirection);
        }
    }
    // The turning step goes on sideways at a jog.
    if (st.behavior == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_TURN ||
        st.behavior == PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_TURN) {
        st.targetSpeed = st.jogSpeed;
        st.velocity = AlongSector(st.jogSpeed, m_iSideDirection);
    }
    // The frames go on; each of the three side steps starts when the last ends.
    m_iTime += t;
    m_iFrame = m_iTime / 50;
    if (m_iFrame < m_iFrameCount)
        return;
    // Steps 1 and 2 replay the same behavior with the clock back at zero. Steps 3 and 4 fall
    // through to the closing code.
    if (m_iStep < 3) {
        ++m_iStep;
        m_iTime = 0;
        m_iFrame = 0;
        p->SetBehavior(m_iBehavior);
        M3DXVector3 ahead;
        m_pFootBall->GetFutureFramePos(c, &ahead);
        const M3DXVector3 from = st.position + AlongFacing(st, m_KeyFrame.nReach);
        const M3DXVector3 to = Ground(ahead - from);
        st.targetSpeed = st.jogSpeed;
        // Only the direction comes from the ball's predicted place; the speed is the jog speed
        // however far away it is.
        st.velocity = CVectorHelper::Vec3FromCoordinateAndLen(st.jogSpeed, to.x, to.z);
        return;
    }
    // The turn is entered only out of action 51 and with the ball still near. Otherwise the state
    // closes below, which is also the way out once a turn with another action has played.
    if (m_pAnimation->action == 51 && p->CheckCanCollideBall(200, st.direction, 0, 2000, 150, 1, -1)) {
        // Turn into the run with the ball.
        const int turn = m_iSide == 0 ? 48 : 47;
        p->SetBehavior(turn);
        m_iTime = 0;
        m_iFrame = 0;
        const M3DXVector3 to = Ground(st.position) + AlongSector(9600, m_iSideDirection);
        m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z);
        // The turn has its own length, so the count taken from action 51 in Start must be replaced
        // or the state would end at the wrong frame.
        m_iFrameCount = p->GetActionFrames(GetPlayerActionFromBehavior(turn)) - 1;
        return;
    }
    // The sector and the angle are two forms of one heading and are written together so that they
    // agree.
    st.direction = static_cast<uint16_t>(m_iSideDirection);
    st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(m_iSideDirection));
    SetComplete(true);
}

// ---- tricks ----

void CPlayerState_SpecialDribble::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

void CPlayerState_SpecialDribble::Deflect(const M3DXVector3& to, int endSpeed)
{
    m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z, 0, endSpeed);
}

// A ball held by anyone else, teammate or opponent, is out of reach whatever the distance. A loose
// ball or his own goes on to the collision test.
bool CPlayerState_SpecialDribble::Reachable(int reach, int sector)
{
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    if (s && s->pBallOwner && s->pBallOwner != m_pPlayer)
        return false;
    return m_pPlayer->CheckCanCollideBall(reach, sector, 0, 3840, 150, 0, -1);
}

void CPlayerState_SpecialDribble::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (!param || !m_pFootBall) {
        SetComplete(true);
        return;
    }
    // The parameter is copied, since the frame events, the break-out test and End all read it on
    // later ticks.
    m_Param = *static_cast<_State_Param_SpecialDribble*>(param);
    const int b = m_Param.behavior;
    m_iFrameCount = p->GetActionFrames(GetPlayerActionFromBehavior(b)) - 1;
    m_iTime = 0;
    m_iFrame = 0;
    m_bHalfDone = false;
    m_bLanded = false;
    p->SetBehavior(b);
    if (CDevice* drill = TrainingOf(p)) {
        // The comparisons lean on the order of the behavior constants: cross-over, flip-flap,
        // roulette, drag back. A flip-flap gives 15, which moves the drill on to 16 once 15 is
        // complete; the drag back gives 0 and leaves the drill alone.
        const int from = b == PLAYER_BEHAVIOR_CROSSING              ? 14
                         : b <= PLAYER_BEHAVIOR_FLIP_FLAP_M         ? 15
                         : b <= PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M ? 16
                                                                    : 0;
        if (from && drill->IsTrainingStateComplete(from, 0))
            drill->SetNextTrainingState(from + 1);
    }
    ++st.trickCount;
    const M3DXVector3 me = Ground(st.position);
    switch (b) {
    case PLAYER_BEHAVIOR_CROSSING: {
        // The cross-over: the ball goes on ahead of the run.
        st.targetSpeed = st.runSpeed;
        st.velocity = AlongFacing(st, st.runSpeed);
        // Six frames of running plus 1200: at a run speed of 600 the ball goes 4800 ahead, with 7
        // frames to get there.
        const M3DXVector3 to = me + AlongFacing(st, st.runSpeed * 6 + 1200);
        m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z, 0, 0, 7);
        break;
    }
    case PLAYER_BEHAVIOR_FLIP_FLAP:
    case PLAYER_BEHAVIOR_FLIP_FLAP_M: {
        // The ball is sent on first because the prediction that follows must see its new path.
        p->m_StateRunToWithBall.SendBallDribble(st.direction, 0);
        M3DXVector3 ahead;
        m_pFootBall->GetFutureFramePos(3, &ahead);
        // Aims for a spot 1600 short of the ball in three frames, which is when OnFrame makes the
        // first touch.
        st.velocity = Ground(ahead - AlongFacing(st, 1600) - me) / 3;
        st.targetSpeed = GroundLength(st.velocity);
        break;
    }
    case PLAYER_BEHAVIOR_MARSILLE_ROULETTE:
    case PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M: {
        M3DXVector3 ahead;
        m_pFootBall->GetFutureFramePos(4, &ahead);
        // Paced over four frames, but OnFrame replaces this velocity with the sideways one at
        // frame 2.
        st.velocity = Ground(ahead - AlongFacing(st, 1800) - me) / 4;
        st.targetSpeed = GroundLength(st.velocity);
        break;
    }
    default:
        st.velocity = Ground(m_Param.movement) / 4;
        st.targetSpeed = GroundLength(st.velocity);
        break;
    }
}

// Frames arrive from 1 upwards, each once; frame 0 is never sent. When one tick covers several
// frames, they all see the same player position.
void CPlayerState_SpecialDribble::OnFrame(int frame)
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int b = m_Param.behavior;
    const bool owner = p->IsBallOwner();
    const M3DXVector3 me = Ground(st.position);
    const int dir = st.direction & 15;
    switch (b) {
    case PLAYER_BEHAVIOR_CROSSING:
        if (frame == 5 && owner) {
            // The second push uses his actual speed, where the one in Start used the run speed.
            const M3DXVector3 to = me + AlongFacing(st, st.speed * 6 + 1200);
            m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z, 0, 0, 7);
        }
        break;
    case PLAYER_BEHAVIOR_FLIP_FLAP:
    case PLAYER_BEHAVIOR_FLIP_FLAP_M: {
        // The plain and _M forms mirror each other by the sign of this offset. The first touch
        // goes out to this side and the second comes back across to the other.
        const int out = b == PLAYER_BEHAVIOR_FLIP_FLAP ? 2 : -2;
        if (frame == 3) {
            st.velocity = AlongSector(300, dir + out) + AlongFacing(st, 200);
            st.targetSpeed = GroundLength(st.velocity);
            const M3DXVector3 touch = me + st.velocity * 6 + AlongSector(1200, dir + out);
            if (Reachable(0, dir))
                Deflect(touch, 4);
        } else if (frame == 5 || frame == 11) {
            st.velocity = AlongSector(675, dir - out) + AlongFacing(st, 200);
            st.targetSpeed = GroundLength(st.velocity);
            if (frame == 5) {
                const M3DXVector3 touch = me + st.velocity * 10;
                if (Reachable(1200, dir)) {
                    Deflect(touch, 19);
                    // End reads these two to send him running to where the ball was played.
                    m_bLanded = true;
                    m_TouchPoint = touch;
                }
                st.targetSpeed = 0;
                st.velocity = M3DXVector3();
            }
        }
        break;
    }
    case PLAYER_BEHAVIOR_MARSILLE_ROULETTE:
    case PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M: {
        const int out = b == PLAYER_BEHAVIOR_MARSILLE_ROULETTE ? -2 : 2;
        if (frame == 2) {
            st.velocity = AlongSector(450, dir + out);
            st.targetSpeed = 450;
            // Twelve frames at 450 put the ball 5400 to the side, and taking off 3000 along the
            // facing drags it back as well.
            const M3DXVector3 touch = me + st.velocity * 12 - AlongFacing(st, 3000);
            if (Reachable(1800, dir))
                Deflect(touch, 3);
        } else if (frame == 6) {
            const M3DXVector3 touch = me + st.velocity * 13;
            if (Reachable(600, dir + (b == PLAYER_BEHAVIOR_MARSILLE_ROULETTE ? -4 : 4)))
                Deflect(touch, 13);
        }
        break;
    }
    default:
        if (frame == 2 && owner) {
            // Eight sectors are half a turn, so ball and man both go straight back; at frame 8 a
            // short touch of 300 forward checks the ball while he still backs off.
            Deflect(me + AlongSector(2200, dir + 8), 3);
            st.velocity = AlongSector(240, dir + 8);
            st.targetSpeed = 240;
        } else if (frame == 8 && owner) {
            Deflect(me + AlongSector(300, dir), 1);
            st.velocity = AlongSector(300, dir + 8);
            st.targetSpeed = 300;
        }
        break;
    }
}

// True means the trick has been left for another action, and the caller must then stop working on
// this state.
bool CPlayerState_SpecialDribble::CheckBreakOut()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    if (!p->IsBallOwner())
        return false;
    if (p->m_CoachPresetAction.kind != 0) {
        if (p->CheckCoachPresetAction())
            return true;
    } else if (p->m_pInput) {
        int done = 0;
        p->CheckForInputAction(&done);
        if (done)
            return true;
    }
    // The stick is read even when a preset is pending but did not act, unlike in the side step.
    const int stick = p->m_pInput ? p->m_pInput->GetHoldDirection() : -1;
    if (stick == -1)
        return false;
    const bool dragBack = m_Param.behavior == PLAYER_BEHAVIOR_DRIBBLE_BACK;
    // The drag back takes a stick within six sectors of the heading, so one held straight back, 8
    // against 0, does not end it. The cross-over takes whatever sector is not the present one.
    const bool accepted = dragBack ? CVectorHelper::DirDiffAbsIn(6, st.direction, stick) : stick != (st.direction & 15);
    if (!accepted)
        return false;
    _PlayerGetBallParam contact = {};
    if (!p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, stick, nullptr, &contact))
        return false;
    SetComplete(true);
    p->StartTurnOnWithBallByContact(contact, stick, 0);
    return true;
}

void CPlayerState_SpecialDribble::End()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int b = m_Param.behavior;
    CSoundManager* sound = SoundOf(p);
    if (b <= PLAYER_BEHAVIOR_FLIP_FLAP_M) {
        const int stream = 107 + Random(1);
        // The stream is left out when the behavior before was also a cross-over or flip-flap, so
        // tricks played in a row do not repeat it.
        if (sound && !(st.prevBehavior >= PLAYER_BEHAVIOR_CROSSING && st.prevBehavior <= PLAYER_BEHAVIOR_FLIP_FLAP_M))
            sound->PlayStream(stream, 0);
    }
    if (b >= PLAYER_BEHAVIOR_FLIP_FLAP && b <= PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M) {
        // The new heading is the side the trick finished on: dir - out for the flip-flap and dir +
        // out for the roulette. Heading 1 with -2 wraps to 15.
        const int turn = b == PLAYER_BEHAVIOR_FLIP_FLAP || b == PLAYER_BEHAVIOR_MARSILLE_ROULETTE ? -2 : 2;
        st.direction = static_cast<uint16_t>((st.direction + turn) & 15);
        st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(st.direction));
        if (sound)
            sound->PlayBankSound(130);
    } else if (sound) {
        sound->PlayBankSound(129);
    }
    if (b == PLAYER_BEHAVIOR_DRIBBLE_BACK) {
        st.targetSpeed = 0;
        st.velocity = M3DXVector3();
    }
    SetComplete(true);
    // Only a flip-flap whose second touch reached the ball goes on to a run of its own; the others
    // simply complete.
    if (m_bLanded) {
        _State_Param_RunToWithBall run = {};
        run.runType = 1;
        run.sprint = 1;
        run.destination = m_TouchPoint;
        p->SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
    }
}

void CPlayerState_SpecialDribble::Update()
{
    CPlayer* p = m_pPlayer;
    if (!m_pFootBall) {
        SetComplete(true);
        return;
    }
    const int b = m_Param.behavior;
    // The cross-over can be left at any time, the drag back only after frame 11, and the flip-flap
    // and roulette play to their end.
    if ((b == PLAYER_BEHAVIOR_CROSSING || (b == PLAYER_BEHAVIOR_DRIBBLE_BACK && m_iFrame > 11)) && CheckBreakOut())
        return;
    const int t = p->GetTickTimeOffset();
    const int before = m_iFrame;
    m_iTime += t;
    m_iFrame = m_iTime / 50;
    // A long tick must not skip a touch. From time 40 a tick of 120 leads to 160, so frames 1, 2
    // and 3 are all run.
    for (int f = before + 1; f <= m_iFrame; ++f)
        OnFrame(f);
    // Done once, at the first frame past the middle: with 15 frames that is frame 8. Clearing the
    // old request here leaves the second half free to gather the next one.
    if (!m_bHalfDone && m_iFrame * 2 >= m_iFrameCount) {
        m_bHalfDone = true;
        p->ClearSpecialDribble();
        if (b >= PLAYER_BEHAVIOR_FLIP_FLAP)
            p->ClearInputCache(0, 1);
    }
    if (m_iFrame >= m_iFrameCount)
        End();
}
