/*
 * Plays the scenes around open play: a player's emotions, the referee showing a card, and warm-up
 * exercises. A command's OnCommand stores the order; its UpdateCommand then steps through a phase
 * number, waiting for the running state to finish before setting the next, and completes once that
 * one is done. Command and state share the player status, so the Emotion command must write the
 * destination there before the EMOTION state starts. The emotion and card states time themselves
 * by adding up tick offsets into steps of 50, while the warm-up counts plain updates. The card
 * state also gives the booked player an Emotion command.
 */
#include "match/player/PlayerCeremony.h"

#include "engine/SoundManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

namespace {

// The referee stands this far in front of the booked player; the ball lies further on.
constexpr int kRefereeDistance = 12000;
// Measured from the referee along the same line, so the ball lies 12000 + 15000 = 27000 from the
// booked player, with the referee between them.
constexpr int kBallBeyondReferee = 15000;

} // namespace

// ---- Emotion command ----

void CPlayerCmd_Emotion::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_Param = param ? *static_cast<_Cmd_Param_Emotion*>(param) : _Cmd_Param_Emotion{};
    // Any duration below 1 becomes -1, meaning no limit; UpdateCommand lets the counter end the
    // order for durations above 0 alone.
    if (m_Param.duration < 1)
        m_Param.duration = -1;
    // Defaults for kinds the switch leaves alone: mode 2 without speed, so he stays in place, and
    // the order ends together with its state.
    m_iMode = 2;
    m_bEndWithState = 1;
    m_iRunSpeed = 0;
    _PlayerStatus& st = *m_pStatus;
    // One coordinate other than -1 is enough: x = -1 with z = 500 is a real destination.
    const bool given = m_Param.destination.x != -1 || m_Param.destination.z != -1;
    auto takeDestination = [&]() {
        // Without a destination he plays on the spot.
        st.destination = given ? M3DXVector3(m_Param.destination.x, 0, m_Param.destination.z) : st.position;
        st.destination.y = 0;
    };
    switch (m_Param.kind) {
    case EMOTION_RUNTO:
    case EMOTION_CELEBRATION2:
    case EMOTION_CELEBRATION1:
        m_iMode = 0;
        m_iRunSpeed = st.sprintSpeed;
        takeDestination();
        break;
    // These stay in mode 2 and take no destination; the sprint speed is what fades away along his
    // current direction.
    case EMOTION_RUNON:
    case 5:
    case EMOTION_FALL:
        m_iRunSpeed = st.sprintSpeed;
        break;
    case EMOTION_WALK:
        m_iMode = 0;
        m_iRunSpeed = 206;
        takeDestination();
        // Beyond a goal line he walks back along the line.
        if (Abs(st.position.x) > kGoalLine)
            st.destination.z = st.position.z;
        break;
    case EMOTION_INJURED:
    case EMOTION_ANGRY:
        break;
    default:
        // These last only as long as their duration says, and without one for good.
        if (m_Param.kind < 18)
            m_bEndWithState = 0;
        break;
    }
    // Mode 2 has no point to face, so it skips the turning phase and begins at 1.
    m_iPhase = m_iMode == 2 ? 1 : 0;
    m_iCounter = 0;
}

void CPlayerCmd_Emotion::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    switch (m_iPhase) {
    case 0:
        // A plain run is cut short rather than waited for, while other states may finish by
        // themselves. Either way he turns on a later update, when the phase is still 0 and the
        // state reports finished.
        if (!p->IsStateFinished()) {
            if (st.state == PLAYER_STATE_RUNTO && p->m_pCurrentState)
                p->m_pCurrentState->SetComplete(true);
            return;
        }
        if (st.position.x != st.destination.x || st.position.z != st.destination.z) {
            const M3DXVector3 d = st.destination - st.position;
            _State_Param_TurnOn turn = {CVectorHelper::DirFromCoordinate(d.x, d.z), 0, 0};
            p->SetState(PLAYER_STATE_TURNON, &turn);
        }
        m_iPhase = 1;
        break;
    case 1:
        // Waits for the turn set in phase 0, or in mode 2 for whatever he was doing when the order
        // came.
        if (p->IsStateFinished()) {
            _State_Param_Emotion emotion = {m_Param.kind, m_iMode, m_iRunSpeed, m_Param.duration};
            p->SetState(PLAYER_STATE_EMOTION, &emotion);
            m_iPhase = 2;
        }
        break;
    case 2:
        ++m_iCounter;
        // The state must be finished in both cases; a duration never cuts it off. If the state
        // ends at count 25 and the duration is 40, an order not tied to its state completes at 40.
        if (p->IsStateFinished() && (m_bEndWithState || (m_Param.duration > 0 && m_iCounter >= m_Param.duration))) {
            SetComplete(true);
            m_iPhase = 3;
        }
        break;
    default:
        break;
    }
}

// ---- EMOTION state ----

void CPlayerState_Emotion::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    // Both lengths are in steps and read once here; the places that use them put 1 in place of a
    // result below 1.
    m_iGetUpLength = player->GetActionFrames(84) - 5;
    m_iDecSpeedLength = player->GetActionFrames(15) - 1;
}

void CPlayerState_Emotion::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = param ? *static_cast<_State_Param_Emotion*>(param) : _State_Param_Emotion{};
    // Kept for IsBetweenStartAndDestination, which needs a fixed start to tell when he has passed
    // the destination.
    m_StartPosition = st.position;
    m_iTicks = m_iSteps = 0;
    m_bGettingUp = 0;
    m_iStepChange = 0;

    switch (m_Param.kind) {
    case 1: case 3:
    case 4: p->SetBehavior(PLAYER_BEHAVIOR_WIN_NORMAL); break;
    case EMOTION_CELEBRATION2: p->SetBehavior(PLAYER_BEHAVIOR_CELEBRATION2); break;
    case EMOTION_CELEBRATION1: p->SetBehavior(PLAYER_BEHAVIOR_CELEBRATION1); break;
    case 9: case 10:
    case 14: p->SetBehavior(PLAYER_BEHAVIOR_LOSE_POSE); break;
    case EMOTION_WALK:
        // From running pace or faster he first plays the slow-down; the same speed test further
        // down prepares its step change.
        p->SetBehavior(st.targetSpeed < st.runSpeed ? PLAYER_BEHAVIOR_WALK : PLAYER_BEHAVIOR_DECSPEED);
        break;
    case EMOTION_INJURED:
        if (st.behavior != PLAYER_BEHAVIOR_INJURE)
            p->SetBehavior(PLAYER_BEHAVIOR_INJURE);
        break;
    case EMOTION_ANGRY: p->SetBehavior(PLAYER_BEHAVIOR_ANGRY); break;
    case EMOTION_POSE1: p->SetBehavior(PLAYER_BEHAVIOR_POSE_01); break;
    case EMOTION_POSE2: p->SetBehavior(PLAYER_BEHAVIOR_POSE_02); break;
    case EMOTION_STAND_FK: p->SetBehavior(PLAYER_BEHAVIOR_STAND_FK); break;
    default:
        break;
    }
    // Read after the behaviour is chosen, because the length belongs to the current action. Kinds
    // without a case above keep the action already playing. The minimum of 1 matters since the
    // length is a divisor below.
    m_iLoopLength = p->GetActionFrames(m_pAnimation->action) - 1;
    if (m_iLoopLength < 1)
        m_iLoopLength = 1;

    if (m_Param.mode != 0) {
        st.targetSpeed = m_Param.runSpeed;
        // The direction is one of 16 sectors, hence the mask. In mode 2 a speed of 300 over 40
        // steps loses 300 / 40 = 7 per step, leaving about 20 at the end, which Stop then clears.
        st.velocity = CVectorHelper::Vec3FromDirAndLen(m_Param.runSpeed, st.direction & 15);
        // The run fades to a stop over one play of the animation.
        if (m_Param.mode == 2)
            m_iStepChange = CVectorHelper::Distance(st.velocity.x, st.velocity.z) / m_iLoopLength;
        return;
    }
    // An order without a destination stored his own position, so it ends here at once, with the
    // behaviour from the switch already set.
    if (st.position.x == st.destination.x && st.position.z == st.destination.z) {
        SetComplete(true);
        return;
    }
    const M3DXVector3 toDestination = st.destination - st.position;
    if (m_Param.kind == EMOTION_WALK && st.targetSpeed >= st.runSpeed) {
        // Slowing from a run before walking off.
        const int length = m_iDecSpeedLength > 0 ? m_iDecSpeedLength : 1;
        // From 446 down to 206 over 24 steps the change is 10 per step. The target speed itself
        // stays unchanged until the walk begins.
        m_iStepChange = (st.targetSpeed - m_Param.runSpeed) / length;
        st.velocity = Along(toDestination, st.targetSpeed);
    } else {
        st.targetSpeed = m_Param.runSpeed;
        st.velocity = Along(toDestination, m_Param.runSpeed);
    }
}

// Also clears the step change, so the get-up phase that follows a fall has nothing left to
// subtract.
void CPlayerState_Emotion::Stop()
{
    _PlayerStatus& st = *m_pStatus;
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
    m_iStepChange = 0;
}

bool CPlayerState_Emotion::IsBetweenStartAndDestination() const
{
    // Works on copies with the height removed, so the test is made on the ground and the status
    // stays untouched.
    M3DXVector3 p = m_pStatus->position, a = m_StartPosition, b = m_pStatus->destination;
    p.y = a.y = b.y = 0;
    return CVectorHelper::IsPointBetweenTwoPoints(&p, &a, &b);
}

void CPlayerState_Emotion::UpdateMoveOn()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    if (m_iSteps < m_iLoopLength) {
        const int t = p->GetTickTimeOffset();
        // Scales the change to the time passed: 10 per step with an offset of 25 takes off 5. At
        // zero or below the velocity is cleared, so he can't start moving backwards.
        int length = CVectorHelper::Distance(st.velocity.x, st.velocity.z) - m_iStepChange * t / 50;
        st.velocity = length > 0 ? Along(st.velocity, length) : M3DXVector3();
        return;
    }
    // Neither stops nor completes, so the pose lasts until something outside this state ends it.
    if (m_Param.kind == EMOTION_LOSE_HOLD)
        return;
    if (st.behavior == PLAYER_BEHAVIOR_INJURE) {
        // Lying injured: only a free kick, a penalty or the end of the period gets him up.
        const int matchState = p->GetMatchState();
        // The range test depends on the order of the match states in their enum; a state inserted
        // between these two would also get him up.
        if (matchState >= MATCH_STATE_FREEKICK && matchState <= MATCH_STATE_PERIODEND)
            SetComplete(true);
        // Restarting the count means the match state is looked at once per play of the animation,
        // not on each update.
        m_iTicks = m_iSteps = 0;
        return;
    }
    Stop();
    if (m_Param.kind == EMOTION_FALL && !m_bGettingUp) {
        // With a loop of 40 he starts to rise at step 56. The counters restart for the get-up
        // animation, and the flag lets its end fall through to completion.
        if (m_iSteps > m_iLoopLength + 15) {
            p->SetBehavior(PLAYER_BEHAVIOR_GET_UP);
            m_iLoopLength = m_iGetUpLength > 0 ? m_iGetUpLength : 1;
            m_iTicks = m_iSteps = 0;
            m_bGettingUp = 1;
        }
        return;
    }
    SetComplete(true);
}

void CPlayerState_Emotion::UpdateToDestination()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const M3DXVector3 toDestination = st.destination - st.position;
    if (m_Param.kind == EMOTION_WALK && st.behavior == PLAYER_BEHAVIOR_DECSPEED) {
        if (m_iSteps < m_iLoopLength) {
            const int t = p->GetTickTimeOffset();
            int length = CVectorHelper::Distance(st.velocity.x, st.velocity.z) - m_iStepChange * t / 50;
            // The walking speed is the floor, and the velocity is aimed afresh on each update, so
            // he slows down without leaving his line.
            if (length < m_Param.runSpeed)
                length = m_Param.runSpeed;
            st.velocity = Along(toDestination, length);
        } else {
            p->SetBehavior(PLAYER_BEHAVIOR_WALK);
            m_iLoopLength = p->GetActionFrames(1) - 1;
            if (m_iLoopLength < 1)
                m_iLoopLength = 1;
            st.targetSpeed = m_Param.runSpeed;
            st.velocity = Along(toDestination, m_Param.runSpeed);
        }
    }
    // He runs until step 35, then finishes the animation standing. Passing the destination doesn't
    // end this kind, as the check below leaves it out.
    if (m_Param.kind == EMOTION_CELEBRATION2 && st.behavior == PLAYER_BEHAVIOR_CELEBRATION2) {
        if (m_iSteps >= 35)
            Stop();
        if (m_iSteps >= m_iLoopLength)
            SetComplete(true);
    }
    if (m_Param.kind == EMOTION_CELEBRATION1 && m_iSteps >= m_iLoopLength)
        SetComplete(true);
    if (m_Param.kind != EMOTION_CELEBRATION2 && !IsBetweenStartAndDestination())
        SetComplete(true);
    // A destination off the pitch ends the walk at a goal, throw-in or corner.
    const int matchState = p->GetMatchState();
    const bool off = Abs(st.destination.x) > 134912 || Abs(st.destination.z) >= 85761;
    // Applies to each kind in mode 0, but waits until a slow-down has changed into the walk.
    if (off && st.behavior != PLAYER_BEHAVIOR_DECSPEED &&
        (matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_THROWIN || matchState == MATCH_STATE_CORNERKICK))
        SetComplete(true);
}

void CPlayerState_Emotion::Update()
{
    if (m_Param.mode != 0)
        UpdateMoveOn();
    else
        UpdateToDestination();
    // Added after the move, so the first update sees step 0. When the move resets the counters,
    // this update's time already counts toward the new animation.
    m_iTicks += m_pPlayer->GetTickTimeOffset();
    m_iSteps = m_iTicks / 50;
}

// ---- Referee_RaiseCard command ----

void CPlayerCmd_Referee_RaiseCard::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_Param = param ? *static_cast<_PlayerCmdParam_RaiseCard*>(param) : _PlayerCmdParam_RaiseCard{};
    m_iPhase = 0;
}

void CPlayerCmd_Referee_RaiseCard::UpdateCommand()
{
    if (m_iPhase == 0) {
        if (m_pPlayer->IsStateFinished()) {
            // The state copies the record in its Start, and its own Update never completes it, so
            // phase 1 lasts until the state is ended from elsewhere.
            m_pPlayer->SetState(PLAYER_STATE_REFEREE_RAISECARD, &m_Param);
            m_iPhase = 1;
        }
    } else if (m_iPhase == 1 && m_pPlayer->IsStateFinished()) {
        SetComplete(true);
        m_iPhase = 2;
    }
}

// ---- REFEREE_RAISECARD state ----

void CPlayerState_Referee_RaiseCard::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    m_iCardTime = 0;
}

void CPlayerState_Referee_RaiseCard::Start(void* param)
{
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* referee = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = *static_cast<_PlayerCmdParam_RaiseCard*>(param);
    const CPlayer* booked = m_Param.pPlayer;
    // Turns the booked player's direction by half a circle of 16 sectors: 3 gives 11, and 12 gives
    // 20 & 15 = 4. Subtracting that vector from his position puts the referee in front of him.
    const int sector = booked ? (booked->m_Status.direction + 8) & 15 : Random(15);
    const M3DXVector3 u = CVectorHelper::Vec3FromDirAndLen(kRefereeDistance, sector);
    const M3DXVector3 at = booked ? booked->m_Status.position : M3DXVector3();
    st.position = at - u;
    st.position.y = 0;
    if (m_pFootBall) {
        const M3DXVector3 ball = st.position - CVectorHelper::Vec3FromDirAndLen(kBallBeyondReferee, sector);
        m_pFootBall->PutDownFootball(ball.x, ball.z);
    }
    // Points from the referee back to the player; facing takes it in degrees and direction as a
    // sector, so both must be set together.
    const M3DXVector3 look = at - st.position;
    st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromCoordinate(look.x, look.z));
    st.direction = static_cast<uint16_t>(CVectorHelper::DirFromCoordinate(look.x, look.z));
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
    referee->SetBehavior(PLAYER_BEHAVIOR_WAIT);
    m_pAnimation->time = 0;
    m_iTicks = m_iSteps = 0;
    if (CSoundManager* sound = SoundOf(referee))
        sound->PlayStream(117, 0);
}

void CPlayerState_Referee_RaiseCard::PlayCardSounds()
{
    const _TeamShareStatus* s = m_pPlayer->m_pShareStatus;
    // The team due to restart play decides the side, then the booked player's team; with neither
    // it stays 0.
    int side = 0;
    if (s && s->pRestartTeam)
        side = s->pRestartTeam->m_iSide;
    else if (m_Param.pPlayer)
        side = m_Param.pPlayer->GetTeamID();
    // A zero value on side 1 picks 129, a red card on side 0 picks 131.
    const int bank = m_Param.value == 0 ? (side == 1 ? 129 : 132) : (side == 1 ? 130 : 131);
    if (CSoundManager* sound = SoundOf(m_pPlayer)) {
        const int stream = (m_Param.value == 0 ? 127 : 99) + sound->Random(1);
        sound->PlayStream(stream, 0);
        sound->PlayBankSound(bank);
    }
}

void CPlayerState_Referee_RaiseCard::Update()
{
    CPlayer* referee = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int steps = m_iTicks / 50;
    // True once, on the update that crosses the step, even if it is jumped over: from 26 to 28 it
    // fires for 27, and next time the stored 28 rules it out.
    auto reached = [&](int step) { return m_iSteps < step && steps >= step; };
    if (st.behavior == PLAYER_BEHAVIOR_WAIT) {
        // After 30 steps of waiting, both counters restart, so the steps tested below are counted
        // from the start of the card animation.
        if (steps >= 30) {
            referee->SetBehavior(PLAYER_BEHAVIOR_REFEREE);
            m_iTicks = 0;
            m_iSteps = 0;
            m_iCardTime = referee->GetActionFrames(116) - 2;
            return;
        }
    } else {
        if (reached(1) && referee->m_pShareStatus)
            referee->m_pShareStatus->commentId = 31;
        if (reached(27) && m_Param.pPlayer) {
            // Roughly an even draw. The zero duration means no limit, so the lose pose is held,
            // while the angry order ends with its state.
            _Cmd_Param_Emotion emotion = {Random(10000) < 5001 ? EMOTION_LOSE_HOLD : EMOTION_ANGRY, 0,
                                          M3DXVector3(-1, 0, -1)};
            m_Param.pPlayer->SetCommand(PLAYER_COMMAND_EMOTION, &emotion);
        }
        if (steps >= m_iCardTime) {
            st.targetSpeed = 0;
            st.velocity = M3DXVector3();
        }
        if (reached(m_iCardTime))
            PlayCardSounds();
    }
    // Stored after the checks and before the time is added, which gives the next update the
    // previous step to compare with.
    m_iSteps = steps;
    m_iTicks += referee->GetTickTimeOffset();
}

// ---- WARM UP state ----

void CPlayerState_WarmUp::DrawExercise()
{
    CPlayer* p = m_pPlayer;
    int behavior = PLAYER_BEHAVIOR_WARMUP01 + Random(5);
    // The two forwards never do the same exercise at once.
    if ((p->m_iIndex == 9 || p->m_iIndex == 10) && p->m_pTeam) {
        // 19 minus the index swaps 9 and 10. The team must have that other player, and the loop
        // compares actions rather than behaviours, so it ends only if the exercises cover more
        // than one action.
        const CPlayer* other = p->m_pTeam->GetPlayer(19 - p->m_iIndex);
        while (GetPlayerActionFromBehavior(behavior) == other->m_Animation.action)
            behavior = PLAYER_BEHAVIOR_WARMUP01 + Random(5);
    }
    p->SetBehavior(behavior);
}

void CPlayerState_WarmUp::Start(void* param)
{
    CPlayerState::Start(param);
    DrawExercise();
    m_iCounter = 0;
}

void CPlayerState_WarmUp::Update()
{
    ++m_iCounter;
    // About one and a half plays plus a pause, in updates: 40 frames give (120 + 15) / 2 = 67.
    if (m_iCounter >= (m_pPlayer->GetActionFrames(m_pAnimation->action) * 3 + 15) / 2) {
        DrawExercise();
        m_iCounter = 0;
    }
}
