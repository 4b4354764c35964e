// Ball control on reception.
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

// How far the first touch pushes the ball, by behaviour.
int PushLength(int b)
{
    switch (b) {
    case PLAYER_BEHAVIOR_CONTROL:
    case PLAYER_BEHAVIOR_CONTROL_FAR_M:
    case PLAYER_BEHAVIOR_CONTROL_FAR:
        return 1000;
    case PLAYER_BEHAVIOR_CONTROL_HIGH:
        return 1800;
    case PLAYER_BEHAVIOR_CONTROL_LOW:
    case PLAYER_BEHAVIOR_CONTROL_HIGH_RUN:
    case PLAYER_BEHAVIOR_STOPBALL_K:
        return 2400;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_2:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_HEAD:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K:
        return 4800;
    case PLAYER_BEHAVIOR_DRIBBLE_RUN:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_2:
    case PLAYER_BEHAVIOR_DRIBBLE_RUN_K:
        return 6000;
    case PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2:
    case PLAYER_BEHAVIOR_CONTROL_JUMP_RUN:
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE:
    case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M:
    case PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT:
        return 7200;
    default:
        // 1600 doubles as the mark of a behaviour without a push of its own: HasOwnPush compares
        // against it. A case added above with 1600 would count as having none and take its power
        // from the ball's speed.
        return 1600;
    }
}

bool HasOwnPush(int b) { return PushLength(b) != 1600; }

} // namespace

// Copies the parameter and plans the whole trap: the body's step, the turn per frame, the frame at
// which movement stops and the end frame. Update then just plays the plan. With a null parameter
// the state completes at once and nothing is planned.
void CPlayerState_Trap::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (!param) {
        SetComplete(true);
        return;
    }
    // The contact record of the behaviour.
    m_Param = *static_cast<_State_Param_Trap*>(param);
    // The way to the contact point is made on the ground, so a height in the offset must not enter
    // the step lengths.
    m_Param.contactOffset.y = 0;
    GetPlayerKeyFrameInfo(m_Param.behavior, &m_KeyFrame);
    const int b = m_Param.behavior;
    const int k = m_KeyFrame.nKeyFrame;
    // nScale is used as the number of frames the body moves. Update clears the velocity once that
    // frame is reached.
    const int m = m_KeyFrame.nScale;
    const int frames = p->GetActionFrames(GetPlayerActionFromBehavior(b));

    // The body reaches the contact point step by step; a key frame of 0 turns at once.
    M3DXVector3 offset = m_Param.contactOffset;
    if (b == PLAYER_BEHAVIOR_DRIBBLE_RUN_K) {
        // The + 1 also keeps the divisor above zero when there are no move frames.
        m_Step = offset / (m + 1);
        m_iTurnSpeed = m_Param.remainingTurn * 4096;
        // The state ends two frames before the action's length. A result of 0 or less ends it on
        // the first Update.
        m_iEndFrame = frames - 2;
    } else if (b == PLAYER_BEHAVIOR_CONTROL) {
        // This control covers half of the offset, and spreads it and the turn over k + 1 parts,
        // which also allows a key frame of 0.
        offset /= 2;
        m_Step = offset / (k + 1);
        m_iTurnSpeed = m_Param.remainingTurn * 4096 / (k + 1);
        m_iEndFrame = frames - 2;
    } else {
        if (k <= 0) {
            m_iTurnSpeed = m_Param.remainingTurn * 4096;
            m_iEndFrame = 1;
        } else {
            // 4096 angle units are one of the 16 sectors. A remaining turn of 2 with key frame 4
            // gives 2 * 4096 / 4 = 2048 per frame, so four frames turn him 8192 units, two
            // sectors.
            m_iTurnSpeed = m_Param.remainingTurn * 4096 / k;
            m_iEndFrame = frames - 2;
        }
        m_Step = m <= 0 ? offset : offset / (m + 1);
    }
    m_iMoveFrames = m;
    // Without move frames the whole way is one step. A way longer than his sprint is made at his
    // sprint over the frames before the contact instead: the body never jumps to the ball.
    if (b != PLAYER_BEHAVIOR_DRIBBLE_RUN_K && b != PLAYER_BEHAVIOR_CONTROL && k > 0 && m <= 0) {
        const int way = CVectorHelper::Distance(offset.x, offset.z);
        const int sprint = st.sprintSpeed > 0 ? st.sprintSpeed : 1;
        if (way > sprint) {
            // The division rounds up: a way of 250 at sprint 100 needs (250 + 99) / 100 = 3 steps.
            // The cap at k makes him arrive by the key frame, even if that takes steps longer than
            // the sprint.
            const int steps = Min((way + sprint - 1) / sprint, k);
            m_Step = offset / steps;
            m_iMoveFrames = steps - 1;
        }
    }

    // The direction he keeps after the touch.
    int keep = st.direction & 15;
    if (b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE)
        keep -= 5;
    else if (b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M)
        keep += 5;
    else if (b == PLAYER_BEHAVIOR_CONTROL_FAR_M || b == PLAYER_BEHAVIOR_CONTROL_FAR)
        keep += m_KeyFrame.nDirection;
    // The mask wraps negative and large sums back into the 16 sectors: direction 2 minus 5 is -3,
    // which becomes 13.
    m_iKeepSector = keep & 15;

    m_iFrame = 0;
    m_iTicks = 0;
    m_bTouched = false;
    // Before the key frame this velocity is not renewed; Update just lets it run or clears it. It
    // therefore has to be exactly one step of the plan.
    st.velocity = Ground(m_Step);
    st.targetSpeed = CVectorHelper::Distance(m_Step.x, m_Step.z);
    p->SetBehavior(b);

    // A human's pending kick and keys are dropped.
    if (p->m_pInput) {
        p->ClearPowerGuage();
        p->ClearInputCache(1, 0);
    }
}

// Aims the ball at a ground point measured from the player's position, not from the ball's.
// Distance and power get separate random errors, so a long push need not be a strong one.
void CPlayerState_Trap::SendBallReflect(int length, int power, int sector)
{
    CPlayer* p = m_pPlayer;
    if (!m_pFootBall)
        return;
    const _PlayerStatus& st = *m_pStatus;
    // Poorer control pushes the ball further than meant, up to three times.
    const int control = p->GetAbility(ABILITY_BALL_CONTROL);
    const int e1 = Random(0, 100 - control);
    const int e2 = Random(0, 100 - control);
    // With control 60 and an error of 40, a length of 2400 becomes 2400 + 2400 * 40 / 50 = 4320.
    int len = length + length * e1 / 50;
    if (m_Param.behavior == PLAYER_BEHAVIOR_CONTROL_HIGH)
        len += 800;
    // The -1 has to be tested before masking, because -1 & 15 is 15, a valid sector.
    const int dir = sector == -1 ? st.direction & 15 : sector & 15;
    const M3DXVector3 to = Ground(st.position) + CVectorHelper::Vec3FromDirAndLen(len, dir);
    // The error scales the power, so a power of 0 stays 0 whatever was rolled.
    m_pFootBall->SetBallOutTo(FOOTBALLSTATE_REFLECT, to.x, to.z, 0, power + power * e2 / 50);
}

// Tries the ways out in order of priority: coach preset, key action, stick, then a trick. It may
// complete this state or start another one, so the caller must check for that before going on.
void CPlayerState_Trap::UpdateBreakAction()
{
    CPlayer* p = m_pPlayer;
    const _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;
    const int cached = p->m_pInput ? p->GetInputCachedDirection() : -1;
    // He may turn with the ball unless someone else owns it.
    const CPlayer* owner = s ? s->pBallOwner : nullptr;
    bool mayTurn = !(owner && owner != p);
    // The coach's preset or the human's input may break off the trap.
    if (mayTurn && st.command != PLAYER_COMMAND_TACKLE) {
        if (p->CheckCoachPresetAction())
            return;
        int done = 0;
        const int action = p->CheckForInputAction(&done);
        if (done)
            return;
        // An action that was found but not carried out blocks the stick part below, while the
        // trick check at the end still runs.
        if (action != 0)
            mayTurn = false;
    }
    // A human's stick turns him with the ball, or runs on along it.
    if (mayTurn && cached != -1) {
        // Running straight on needs the ball within 1800 of him. Otherwise, even with the stick
        // along his facing, a contact for a turn is looked up.
        if (cached == (st.direction & 15) && st.BallDistance() <= 1800) {
            SetComplete(true);
            _State_Param_RunToWithBall run = {};
            p->SetState(PLAYER_STATE_RUNTOWITHBALL, &run);
            return;
        }
        _PlayerGetBallParam contact = {};
        if (p->GetPlayerGetBallAction(PLAYERGETBALL_TURN, cached, nullptr, &contact)) {
            SetComplete(true);
            const int b = contact.nBehavior;
            p->StartTurnOnWithBallByContact(
                contact, b == PLAYER_BEHAVIOR_RUN || b == PLAYER_BEHAVIOR_RUN_FAST ? st.direction : cached, 0);
            return;
        }
    }
    if (p->IsBallOwner())
        p->CheckSpecialDribbleInput();
}

// Advances by the tick time, 50 ticks to a frame. The touch and the movement are worked out with
// the time before this step, so the first Update still sees tick 0.
void CPlayerState_Trap::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const _TeamShareStatus* s = p->m_pShareStatus;
    CFootBall* ball = m_pFootBall;
    if (!ball || !s) {
        SetComplete(true);
        return;
    }
    const int b = m_Param.behavior;
    const int k = m_KeyFrame.nKeyFrame;
    const int t = p->GetTickTimeOffset();

    // Someone holds the ball in his hands.
    if (ball->GetCapture()) {
        p->SetBehavior(PLAYER_BEHAVIOR_WAIT);
        st.targetSpeed = 0;
        st.velocity = M3DXVector3();
        SetComplete(true);
        return;
    }

    // A stopped ball may be broken away from at once.
    if (b == PLAYER_BEHAVIOR_STOPBALL) {
        UpdateBreakAction();
        // If the break started another state, going on would overwrite the velocity and facing
        // that state has just set.
        if (p->m_pCurrentState != this || IsComplete())
            return;
    }

    // The touch window.
    bool window;
    if (b == PLAYER_BEHAVIOR_CONTROL_FAR_M || b == PLAYER_BEHAVIOR_CONTROL_FAR)
        window = m_iTicks <= k * 50 + 149;
    else if (b == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT)
        window = m_iTicks >= 101 && m_iTicks <= k * 50;
    else
        window = Abs(m_iTicks - k * 50) <= t / 2 ||
                 (m_Param.adjustedContact && m_iTicks < (k + 1) * 50 && !m_bTouched);

    // The touch in the contact window.
    if (window) {
        int reach = m_KeyFrame.nReach;
        // The reach goes linearly from 1200 at tick 100 to nReach at the key frame. With key frame
        // 6 and nReach 1800, tick 200 gives 1200 + 100 * 600 / 200 = 1500. The condition above
        // keeps the divisor from being zero.
        if (b == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT && k * 50 > 100)
            reach = 1200 + (m_iTicks - 100) * (m_KeyFrame.nReach - 1200) / (k * 50 - 100);
        if (p->CheckCanCollideBall(reach, m_iKeepSector, m_Param.lowest, m_Param.highest, 150, k, m_iTicks)) {
            // Set on contact even if the ball is then not taken, which closes the early window of
            // an adjusted contact.
            m_bTouched = true;
            CPlayer* owner = s->pBallOwner;
            // A free ball or his own is taken, a teammate's is left alone, and an opponent's
            // depends on the side test of his position against the owner and the ball.
            bool take = !owner || owner == p;
            if (!take && owner->m_pTeam != p->m_pTeam) {
                M3DXVector3 from = owner->m_Status.position, at = ball->m_Position, me = st.position;
                take = CVectorHelper::CalculateShadowPointSideInfo(&from, &at, &me) >= 0;
            }
            if (take) {
                // Read before GetBall, so that the sound below depends on how the ball arrived.
                const int kind = ball->m_eState;
                p->GetBall();
                if ((kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_LONGBALL) &&
                    (b == PLAYER_BEHAVIOR_CONTROL_HIGH || b == PLAYER_BEHAVIOR_CONTROL_HIGH_RUN ||
                     b == PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2)) {
                    const int stream = 118 + Random(2);
                    if (CDevice* device = DeviceOf(p))
                        if (CSoundManager* sound = device->GetSoundManager()) {
                            sound->PlaySFX(0, 0, 0);
                            sound->PlayStream(stream, 0);
                        }
                }
                int power = 0, sector = -1;
                if (!HasOwnPush(b)) {
                    const int tick = p->GetGameTickOffset();
                    // Brings the ball's speed to a 50-tick frame and takes a quarter. A velocity
                    // of 320 over 20 ticks gives 800, then 200, and a power of 100. The limits
                    // keep the power between 50 and 200.
                    int speed = tick > 0 ? ball->m_Velocity.Length() * 50 / tick / 4 : 0;
                    speed = speed < 100 ? 100 : speed > 400 ? 400 : speed;
                    power = speed / 2;
                }
                if (b == PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT && p->m_pInput) {
                    const int cached = p->GetInputCachedDirection();
                    if (cached != -1 && CVectorHelper::DirDiffAbsIn(2, st.direction, cached))
                        sector = cached;
                }
                SendBallReflect(PushLength(b), power, sector);
            }
        }
        // These controls end his run at the touch.
        if (b == PLAYER_BEHAVIOR_CONTROL || b == PLAYER_BEHAVIOR_CONTROL_HIGH ||
            b == PLAYER_BEHAVIOR_CONTROL_HIGH_RUN || b == PLAYER_BEHAVIOR_STOPBALL_K ||
            b == PLAYER_BEHAVIOR_FAST_BREAK || b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE ||
            b == PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M || b == PLAYER_BEHAVIOR_DRIBBLE_RUN_K ||
            b == PLAYER_BEHAVIOR_CONTROL_FAR_M || b == PLAYER_BEHAVIOR_CONTROL_FAR ||
            st.behavior == PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K) {
            // This depends on the window, not on meeting the ball, so a miss stops him too. From
            // the key frame on, the movement part below can give him a speed again within the same
            // Update.
            st.targetSpeed = 0;
            st.velocity = M3DXVector3();
        }
        if (b == PLAYER_BEHAVIOR_FAST_BREAK) {
            CDevice* device = DeviceOf(p);
            if (device && device->GetAIType() == AI_TYPE_TRAINING && device->IsTrainingStateComplete(13, 0))
                device->SetNextTrainingState(14);
        }
    }

    // Movement.
    if (m_iFrame < k) {
        // The sum is taken unsigned and masked so that a turn past the full circle wraps: 65000 +
        // 2048 becomes 1512. Scaling by t / 50 keeps the turn independent of the tick length.
        st.facing = static_cast<int16_t>((static_cast<uint16_t>(st.facing) + m_iTurnSpeed * t / 50) & 0xFFFF);
        if (m_iFrame >= m_iMoveFrames) {
            st.targetSpeed = 0;
            st.velocity = M3DXVector3();
        }
    } else {
        // From the key frame on, speed depends on the behaviour. Runs follow the current facing,
        // dribbles jog along the final sector, and behaviours not listed stand still.
        int speed = 0, angle = static_cast<uint16_t>(st.facing);
        switch (b) {
        case PLAYER_BEHAVIOR_RUN: speed = st.runSpeed; break;
        case PLAYER_BEHAVIOR_RUN_FAST: speed = st.sprintSpeed; break;
        case PLAYER_BEHAVIOR_CONTROL_HIGH_RUN_2:
        case PLAYER_BEHAVIOR_CONTROL_JUMP_RUN: speed = st.jogSpeed; break;
        case PLAYER_BEHAVIOR_DRIBBLE_RUN:
        case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST:
        case PLAYER_BEHAVIOR_DRIBBLE_RUN_2:
        case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_2:
        case PLAYER_BEHAVIOR_DRIBBLE_RUN_HEAD:
        case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE:
        case PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M:
        case PLAYER_BEHAVIOR_TAKE_THE_BALL_IN_FRONT:
        case PLAYER_BEHAVIOR_DRIBBLE_RUN_K:
        case PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K:
            speed = st.jogSpeed;
            angle = CVectorHelper::DegreeFromDir(m_Param.finalSector & 15);
            break;
        default:
            break;
        }
        st.targetSpeed = speed;
        st.velocity = speed ? CVectorHelper::Vec3FromDegreeAndLen(speed, angle) : M3DXVector3();
    }

    // The frames go on; at the last one he faces the final sector and stands.
    m_iTicks += t;
    m_iFrame = m_iTicks / 50;
    if (m_iFrame >= m_iEndFrame) {
        // Snapping to the sector removes what the integer division lost: one sector over 3 frames
        // turns 3 * 1365 = 4095 units, one short of 4096.
        st.direction = static_cast<uint16_t>(m_Param.finalSector & 15);
        st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(st.direction));
        st.targetSpeed = 0;
        st.velocity = M3DXVector3();
        SetComplete(true);
        // This regular end is the one exit that honours resumePrevious; the early returns above
        // leave without resuming.
        if (m_Param.resumePrevious)
            p->ResumeState(st.prevState);
        p->ClearInputCache(0, 1);
    }
}
