// Behaviours, animation frames and movement: a behaviour becomes an animation action, the
// animation clock advances every tick, and the player moves by his velocity while his speed
// approaches the speed his state asks for.
#include "match/player/Player.h"

#include "engine/SoundManager.h"
#include "engine/m3d/M3DXMatrix.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TickTrace.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/Team.h"
#include "match/AnimationStore.h"
#include "match/player/PlayerLocal.h"

#include <string>

namespace {

// Behaviours whose action plays mirrored.
bool IsMirrored(int b)
{
    // The table is filled once, by the lambda on the first call, and later calls only index it. A
    // behaviour missing from the list plays unmirrored, so a new mirrored behaviour has to be
    // added here as well as to the enum.
    static const bool* table = [] {
        static bool t[kPlayerBehaviorCount] = {};
        for (int m : {PLAYER_BEHAVIOR_STRUGGLE_PULL_RUN_M,
                      PLAYER_BEHAVIOR_STRUGGLE_RESIST_RUN_M,
                      PLAYER_BEHAVIOR_STEPSIDE_LEFT_M,
                      PLAYER_BEHAVIOR_TURN90_LEFT_M,
                      PLAYER_BEHAVIOR_TURN90_LEFT_FAST_M,
                      PLAYER_BEHAVIOR_TURN180_LEFT_M,
                      PLAYER_BEHAVIOR_TURN180_LEFT_FAST_M,
                      PLAYER_BEHAVIOR_TURN180_LEFT_RUN_M,
                      PLAYER_BEHAVIOR_TURN45_WITHBALL_HEAD_LEFT_M,
                      PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2R_M,
                      PLAYER_BEHAVIOR_TURN90_WITHBALL_LLEG2L_M,
                      PLAYER_BEHAVIOR_TURN90_WITHBALL_LEFT_LOW_M,
                      PLAYER_BEHAVIOR_TURN180_WITHBALL_LOW_M,
                      PLAYER_BEHAVIOR_TURN180_WITHBALL_M,
                      PLAYER_BEHAVIOR_TURN180_WITHBALL_FAST_LONG_M,
                      PLAYER_BEHAVIOR_TURN180_WITHBALL_DRIBBLE_M,
                      PLAYER_BEHAVIOR_CONTROL90_LEFT_M,
                      PLAYER_BEHAVIOR_CONTROL90_LEFT_LOW_M,
                      PLAYER_BEHAVIOR_CONTROL180_M,
                      PLAYER_BEHAVIOR_CONTROL_HIGH90_LEFT_M,
                      PLAYER_BEHAVIOR_CONTROL_HIGH180_M,
                      PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_M,
                      PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_TO_FRONT_M,
                      PLAYER_BEHAVIOR_KICK_M,
                      PLAYER_BEHAVIOR_KICK90_LEFT_M,
                      PLAYER_BEHAVIOR_KICK180_M,
                      PLAYER_BEHAVIOR_HEEL_PASS_M,
                      PLAYER_BEHAVIOR_KICK_NORMAL_LOW_M,
                      PLAYER_BEHAVIOR_HEAD_PASS_RIGHT_M,
                      PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M,
                      PLAYER_BEHAVIOR_KICK_STRONG_M,
                      PLAYER_BEHAVIOR_KICK_STRONG_LOW_M,
                      PLAYER_BEHAVIOR_KICK_STRONG_MAX_M,
                      PLAYER_BEHAVIOR_KICK_STRONG90_LEFT_M,
                      PLAYER_BEHAVIOR_KICK_STRONG180_M,
                      PLAYER_BEHAVIOR_KICK_STRONG90_LEFT_LOW_M,
                      PLAYER_BEHAVIOR_KICK_STRONG180_LOW_M,
                      PLAYER_BEHAVIOR_KICK_STRONG180_MID_M,
                      PLAYER_BEHAVIOR_SHOOT_M,
                      PLAYER_BEHAVIOR_SHOOT_MAX_M,
                      PLAYER_BEHAVIOR_HALF_VOLLY_M,
                      PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_M,
                      PLAYER_BEHAVIOR_KICK90_LEFT_M_2,
                      PLAYER_BEHAVIOR_FLIP_FLAP_M,
                      PLAYER_BEHAVIOR_MARSILLE_ROULETTE_M,
                      PLAYER_BEHAVIOR_SLIDETACKLE_LEFT_M_2,
                      PLAYER_BEHAVIOR_GK_RUSH_OUT_M,
                      PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M,
                      PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M,
                      PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M,
                      PLAYER_BEHAVIOR_GK_SAVE_WARD_M,
                      PLAYER_BEHAVIOR_GK_THROW_BALL_M,
                      PLAYER_BEHAVIOR_GK_THROW_BALL_SHORT_M,
                      PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M,
                      PLAYER_BEHAVIOR_GK_SAVE_DOWN_M,
                      PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M,
                      PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M,
                      PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M,
                      PLAYER_BEHAVIOR_DEFENDER_WALL_M,
                      PLAYER_BEHAVIOR_DEFENDER_WALL_JUMP_M,
                      PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_M_K,
                      PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_M_K,
                      PLAYER_BEHAVIOR_DRIBBLE_FROM_SIDE_M,
                      PLAYER_BEHAVIOR_TURN135_RIGHT_M,
                      PLAYER_BEHAVIOR_STAGGER_BACK_M,
                      PLAYER_BEHAVIOR_CONTROL_FAR_M,
                      PLAYER_BEHAVIOR_CONTROL_TURN_90_LET_M,
                      PLAYER_BEHAVIOR_TACKLE_M})
            t[m] = true;
        return t;
    }();
    // The range test comes first, so an id outside the table yields false and is never used as an
    // index.
    return b >= 0 && b < kPlayerBehaviorCount && table[b];
}

// Behaviours that start at their start key frame.
bool StartsAtKeyFrame(int b)
{
    // For these SetBehavior takes the start from the key frame record's nFlag; the rest start at
    // 0, apart from waiting, which starts at random.
    return b == PLAYER_BEHAVIOR_STOPBALL_K || b == PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_K ||
           b == PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_K || b == PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT_M_K ||
           b == PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT_M_K || b == PLAYER_BEHAVIOR_DRIBBLE_RUN_K ||
           b == PLAYER_BEHAVIOR_DRIBBLE_RUN_FAST_K;
}

// Behaviours whose animation loops; running and sprinting loop too, unless a struggle animation
// plays.
bool IsLooping(int b)
{
    // AdvanceFrame asks this when the clock reaches the end. A behaviour left out here freezes on
    // its last frame, unless AdvanceFrame handles it by name, as it does for running, sprinting,
    // lying injured and the two celebrations.
    switch (b) {
    case PLAYER_BEHAVIOR_WAIT:
    case PLAYER_BEHAVIOR_WALK:
    case PLAYER_BEHAVIOR_RUN_2:
    case PLAYER_BEHAVIOR_RUN_FAST_2:
    case PLAYER_BEHAVIOR_STEPSIDE_LEFT_M:
    case PLAYER_BEHAVIOR_STEPSIDE_LEFT:
    case PLAYER_BEHAVIOR_STEPFORWARD:
    case PLAYER_BEHAVIOR_STEPBACKWARD:
    case PLAYER_BEHAVIOR_RUNBACKWARD:
    case PLAYER_BEHAVIOR_SLOWDOWN:
    case PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT:
    case PLAYER_BEHAVIOR_DRIBBLE_SIDE_LEFT_M:
    case PLAYER_BEHAVIOR_STAND_FK:
    case PLAYER_BEHAVIOR_GK_GUARD:
    case PLAYER_BEHAVIOR_GK_STAND_WITH_BALL:
    case PLAYER_BEHAVIOR_GK_RUN_WITH_BALL:
    case PLAYER_BEHAVIOR_GK_RUN_BACKWARD_WITHBALL:
    case PLAYER_BEHAVIOR_THROW_IN_READY:
    case PLAYER_BEHAVIOR_DEFENDER_WALL:
    case PLAYER_BEHAVIOR_DEFENDER_WALL_M:
    case PLAYER_BEHAVIOR_LOSE_POSE:
    case PLAYER_BEHAVIOR_POSE_01:
    case PLAYER_BEHAVIOR_POSE_02:
    case PLAYER_BEHAVIOR_WIN_NORMAL:
        return true;
    default:
        return false;
    }
}

// v turned about the vertical axis the way the engine turns a body facing `angle`.
M3DXVector3 TurnByEngineAngle(const M3DXVector3& v, int angle)
{
    // Angles are 16-bit, 65536 to a full turn, and the matrix is given the reverse angle: facing
    // 0x4000 becomes 0xBFFF. The callers pass angles already cut to 0..0xFFFF, which keeps the
    // subtraction from going negative.
    MtxFx44 m;
    M3DXMatrix_DefRotateY(0xFFFF - angle, &m);
    M3DXVector3 out;
    M3DXMatrix_TransformVector(&m, &v, &out);
    return out;
}

} // namespace

// Puts an action on the animation clock from `start`, dropping the loop count of the one before.
// With no animation manager or no such set the end time is 0, so AdvanceFrame finds the animation
// finished on every tick.
int CPlayer::SetCurrentAction(int action, int mirrored, int start)
{
    const _AnimationSetInfo* info = m_pAnimationManager ? m_pAnimationManager->GetAnimationSetInfo(action) : nullptr;
    m_Animation.action = action;
    m_Animation.mirrored = mirrored;
    m_Animation.pAnimationSet = info;
    m_Animation.loopCount = 0;
    // The clock runs in half the units of nPeriod: a period of 30720 ends at 15360, which is 30
    // frames of 512.
    m_Animation.endTime = (info ? info->nPeriod : 0) >> 1;
    if (start < 0)
        start = 0;
    // A start is given in larger units than the clock's and is cut to three quarters: 4096 sets
    // the clock to 3072, which is frame 6. Negative starts were raised to 0 above, since the
    // unsigned cast would turn them into late times.
    m_Animation.time = static_cast<uint16_t>(3 * start / 4);
    return 0;
}

// Gives 0 when there is no manager or the action has no set, so a caller dividing by the result
// must check it.
int CPlayer::GetActionFrames(int action) const
{
    const _AnimationSetInfo* info = m_pAnimationManager ? m_pAnimationManager->GetAnimationSetInfo(action) : nullptr;
    return info ? info->nFrames : 0;
}

// Either pointer may be null when the caller wants just the other value.
void CPlayer::GetCurrentAction(int* action, int* mirrored) const
{
    if (action)
        *action = m_Animation.action;
    if (mirrored)
        *mirrored = m_Animation.mirrored;
}

// Compares whole frames of 512 clock units, and the key frame itself no longer counts as before.
// With key frame 10, time 5119 is frame 9 and gives true, while 5120 gives false.
bool CPlayer::IsCurrentFrameBeforeKeyFrame() const
{
    _PlayerKeyFrameInfo key;
    GetPlayerKeyFrameInfo(m_Status.behavior, &key);
    return m_Animation.time / 512 < key.nKeyFrame;
}

// Changes the behaviour and starts its animation. Ids out of range are ignored. Asking again for
// the current behaviour restarts its animation, except in the cases let through just below.
void CPlayer::SetBehavior(int b)
{
    if (b < 0 || b >= kPlayerBehaviorCount)
        return;
    const int current = m_Status.behavior;
    // Repeated requests to run, sprint or stand must not set the clock back, or the legs would
    // never get through a stride. Waiting is exempt only while action 0 is playing; under another
    // action it starts afresh.
    if (b == current && (b == PLAYER_BEHAVIOR_RUN || b == PLAYER_BEHAVIOR_RUN_FAST ||
                         (b == PLAYER_BEHAVIOR_WAIT && m_Animation.action == 0)))
        return;
    // Must come before the behaviour and the clock change: the hand-over reads the save he is
    // leaving, and its current frame, from both.
    if (IsGK() && (b == PLAYER_BEHAVIOR_GET_UP || b == PLAYER_BEHAVIOR_GK_UP_TO_STAND))
        GKGetUpHandOver(b);

    // Running and sprinting share a stride: only the pace changes.
    if ((current == PLAYER_BEHAVIOR_RUN && b == PLAYER_BEHAVIOR_RUN_FAST) ||
        (current == PLAYER_BEHAVIOR_RUN_FAST && b == PLAYER_BEHAVIOR_RUN)) {
        // The behaviour id is passed directly as the action id, so for these two the numbers must
        // stay equal. prevBehavior is left alone, so it still names what came before the run.
        m_Status.behavior = b;
        SetCurrentAction(b, 0, m_Animation.time);
        return;
    }

    m_Status.prevBehavior = current;
    m_Status.behavior = b;
    // With no behaviour the status changes, but the action on the clock stays and plays on.
    if (b == PLAYER_BEHAVIOR_NONE)
        return;
    int action = GetPlayerActionFromBehavior(b);
    int mirrored = IsMirrored(b) ? 1 : 0;
    // The right turn after a left one mirrors the left turn.
    if (b == PLAYER_BEHAVIOR_TURN45_WITHBALL_RIGHT && current == PLAYER_BEHAVIOR_TURN45_WITHBALL_LEFT) {
        // Replaces the action looked up above with a fixed number, which has to follow if the
        // actions are renumbered. The test relies on `current`, saved before the status was
        // overwritten.
        action = 28;
        mirrored = 1;
    }
    int start = 0;
    if (StartsAtKeyFrame(b)) {
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(b, &key);
        // nFlag is read as a signed byte and counts steps of 1024. A flag of 8 gives 8192, which
        // SetCurrentAction turns into 6144, frame 12; a negative flag ends up at 0.
        start = static_cast<int8_t>(key.nFlag) * 1024;
    } else if (b == PLAYER_BEHAVIOR_WAIT) {
        // Standing players do not breathe in step.
        start = (Random(65536) / 4096) * 1024;
    }
    SetCurrentAction(action, mirrored, start);
}

// Shifts the keeper's position as he goes from a save on the ground to getting up or standing,
// because the new animation holds the body elsewhere relative to that position and he would appear
// to jump. It works in three ways: from the ball if he holds it, from the hands for two of the
// saves, and by fixed distances for the others.
void CPlayer::GKGetUpHandOver(int b)
{
    const int current = m_Status.behavior;
    // The two ranges depend on the order of the enum: a behaviour inserted between their ends
    // would count as fallen too.
    const bool fallen =
        current == PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND ||
        (current >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M && current <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN) ||
        current == PLAYER_BEHAVIOR_GK_SAVE_UP || current == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M ||
        current == PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH ||
        (current >= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M &&
         current <= PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE);
    if (!fallen)
        return;
    const int facing = static_cast<uint16_t>(m_Status.facing);
    M3DXVector3 standHand;
    GetGKHandPosByBehavior(&standHand, PLAYER_BEHAVIOR_GK_UP_TO_STAND, 0, 1);
    // Where the hands are, relative to his position, at the first frame of standing up, turned to
    // his facing. Subtracting it from a point puts the hands on that point.
    const M3DXVector3 standOffset = TurnByEngineAngle(standHand, facing);
    M3DXVector3& pos = m_Status.position;

    const CFootBall* ball = m_pShareStatus ? m_pShareStatus->pFootBall : nullptr;
    // Works back from the ball: with the ball at x 10000 and a hand offset of 600 he is placed at
    // x 9400. The height is then cleared, as he stands on the ground wherever the ball is.
    if (ball && ball->GetCapture() == this) {
        // The ball stays in his hands.
        pos = ball->m_Position - standOffset;
        pos.y = 0;
        return;
    }

    // `a` is the way the body lies after the save: a half turn from his facing for the upward
    // save, a quarter turn to one side or the other for the sideways ones. Note that the two high
    // backward saves take the opposite signs to the other mirrored pairs.
    int a = facing;
    switch (current) {
    case PLAYER_BEHAVIOR_GK_SAVE_UP:
        a = facing - 0x8000;
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M:
    case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M:
        a = facing + 0x4000;
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN:
    case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE:
        a = facing - 0x4000;
        break;
    default:
        break;
    }
    // Wraps the sum into one turn: facing 0x1000 less 0x4000 is -0x3000, which becomes 0xD000.
    a &= 0xFFFF;

    if (current == PLAYER_BEHAVIOR_GK_SAVE_MID_GROUND || current == PLAYER_BEHAVIOR_GK_SAVE_UP) {
        // Getting up may cut into the save, so the frame now showing is used; going straight to
        // standing assumes the save was played out and takes its last frame, 29 for an end time of
        // 15360.
        const int frame = b == PLAYER_BEHAVIOR_GET_UP ? m_Animation.time / 512 : m_Animation.endTime / 512 - 1;
        M3DXVector3 hand;
        GetGKHandPosByBehavior(&hand, current, frame, 1);
        // Old position plus old hand offset is where the hands are now; taking off the standing
        // offset keeps them there in the new pose.
        pos = pos + TurnByEngineAngle(hand, a) - standOffset;
        pos.y = 0;
        return;
    }

    // Every remaining save first moves him 3000 along his direction, even those for which the
    // switch below adds nothing.
    pos += CVectorHelper::Vec3FromDirAndLen(3000, m_Status.direction & 15);
    auto along = [&pos](int length, int angle) { pos += CVectorHelper::Vec3FromDegreeAndLen(length, angle & 0xFFFF); };
    const bool getUp = b == PLAYER_BEHAVIOR_GET_UP;
    // Mirrored and plain saves share their distances, because `a` already carries the side. A
    // plain jump save with facing 0, when getting up, adds 1500 along 0 and 1000 along 0xC000.
    switch (current) {
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP:
        // The comma joins both moves into one statement, so the `if` governs the pair and the
        // `else` still belongs to it.
        if (getUp) along(1500, facing), along(1000, a);
        else along(1000, facing), along(500, a);
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW:
        if (getUp) along(1500, facing), along(1100, a);
        else along(1000, facing), along(1000, a);
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN:
        if (getUp) along(1000, facing), along(1300, a);
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH_M:
    case PLAYER_BEHAVIOR_GK_SAVE_BACK_HIGH:
        if (getUp) along(500, facing), along(-1000, a);
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_SIDE_DOWN_LOSE:
        if (getUp) along(1300, a);
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_LOW_LOSE:
        if (getUp) along(1400, a), along(30, facing);
        else along(1000, a), along(2000, facing);
        break;
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE_M:
    case PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE:
        if (getUp) along(250, facing), along(200, a);
        break;
    default:
        break;
    }
    pos.y = 0;
}

// Moves the clock on by one tick and decides what happens at the end of the animation: start over,
// jump to a fixed frame or hold the last one.
void CPlayer::AdvanceFrame()
{
    if (TickTrace::IsEnabled())
        TickTrace::NotePlayer(GetTeamID(), m_iIndex, 'f');
    _PlayerAnimation& an = m_Animation;
    // A tick offset of 33 is exactly one frame of 512; an offset of 20 advances 310, the fraction
    // being dropped.
    an.time = static_cast<uint16_t>(an.time + GetTickTimeOffset() * 512 / 33);
    if (an.time >= an.endTime) {
        const int b = m_Status.behavior;
        if ((b == PLAYER_BEHAVIOR_RUN || b == PLAYER_BEHAVIOR_RUN_FAST) && (an.action == 5 || an.action == 6)) {
            // A struggle played over the run; the run starts again.
            SetCurrentAction(b, 0, 0);
        } else if (IsLooping(b) || b == PLAYER_BEHAVIOR_RUN || b == PLAYER_BEHAVIOR_RUN_FAST) {
            // The overshoot is carried into the next round so that the pace stays even: time 15500
            // with end 15360 goes on at 140.
            an.time = static_cast<uint16_t>(an.time - an.endTime);
            ++an.loopCount;
        } else if (b == PLAYER_BEHAVIOR_INJURE) {
            // Lying injured: back to frame 26 each time.
            an.time = static_cast<uint16_t>(an.time - an.endTime + 13312);
            ++an.loopCount;
        } else if (b == PLAYER_BEHAVIOR_CELEBRATION1 || b == PLAYER_BEHAVIOR_CELEBRATION2) {
            // Back to frame 82 (82 * 512) whatever the overshoot, so only the part from there to
            // the end repeats.
            an.time = 41984;
            ++an.loopCount;
        } else {
            // Holds the last frame: end 15360 puts the clock at 14848, frame 29. The count is set,
            // not raised, because the held clock reaches the end again and again; 1 therefore
            // means played through.
            an.loopCount = 1;
            an.time = static_cast<uint16_t>(an.endTime >= 512 ? an.endTime - 512 : 0);
        }
    }
    UpdateStrugglePullAndResist();
}

// Runs a tick of movement: the replay countdown, the speed, the step along the velocity, then the
// copy for the renderer. The step uses the stored velocity and not the speed worked out here, so a
// change of speed does not show in this call's movement.
void CPlayer::UpdatePosition()
{
    if (TickTrace::IsEnabled())
        TickTrace::NotePlayer(GetTeamID(), m_iIndex, 'p');
    // A player switched off keeps his position, speed and render values untouched.
    if (m_iControlMode == CONTROL_MODE_OFF)
        return;
    _PlayerStatus& st = m_Status;
    const _TeamShareStatus* s = m_pShareStatus;
    CDevice* device = s && s->pTeamManager ? s->pTeamManager->m_pDevice : nullptr;

    // A keeper's save is stored as a replay point a little after it.
    const auto penaltyGame = [&] { return (s && s->period == PERIOD_SHOOTOUT) || (device && device->IsPenaltyMode()); };
    if (IsGK() && !penaltyGame()) {
        // -1 means that no save is waiting. A counter set to 0 climbs to 20 over twenty calls, and
        // the next one stores the replay and returns it to -1. Outfield players and penalty games
        // are held at -1.
        if (m_iGKReplayCounter >= 0) {
            if (m_iGKReplayCounter == 20) {
                if (m_pAnimationManager)
                    m_pAnimationManager->SaveReplayInfo(GetMatchState());
                m_iGKReplayCounter = -1;
            } else {
                ++m_iGKReplayCounter;
            }
        }
    } else {
        m_iGKReplayCounter = -1;
    }

    // Has to be taken before the step below, so that it holds where he was at the start of this
    // tick.
    st.prevPosition = st.position;

    // Speed.
    const bool running =
        (st.state == PLAYER_STATE_RUNTO || st.state == PLAYER_STATE_RUNTOWITHBALL || st.state == PLAYER_STATE_RUNON ||
         (st.state == PLAYER_STATE_TURNON &&
          (st.behavior == PLAYER_BEHAVIOR_RUN || st.behavior == PLAYER_BEHAVIOR_RUN_FAST ||
           st.behavior == PLAYER_BEHAVIOR_RUNBACKWARD))) &&
        st.prevState != PLAYER_STATE_TURNONWITHBALL;
    const bool keeperMove = st.state == PLAYER_STATE_GK_GUARDMOVE || st.state == PLAYER_STATE_GK_RUNWITHBALL;
    // Gradual acceleration applies just to running and keeper moves; in other states he takes the
    // target speed at once.
    if (!running && !keeperMove) {
        st.speed = st.targetSpeed;
    } else {
        const int acceleration = GetAbility(ABILITY_ACCELERATION);
        const bool chasing = (st.command == PLAYER_COMMAND_GETBALL || st.command == PLAYER_COMMAND_PRESS) &&
                             st.state == PLAYER_STATE_RUNTO;
        const bool humanRun = st.command == PLAYER_COMMAND_INPUTHANDLE && st.state == PLAYER_STATE_RUNON;
        // Chasing the ball, running under a human's control, turning and keeper moves earn the
        // stronger acceleration below. Even these fall back to the gentle branch once the target
        // is reached or lower, or when a human-controlled outfield player was the previous ball
        // owner.
        const bool gentle = (!chasing && !humanRun && st.state != PLAYER_STATE_TURNON && !keeperMove) ||
                            st.targetSpeed <= st.speed || (s && s->pPrevBallOwner == this && m_pInput && !IsGK());
        if (gentle) {
            // A very low acceleration still gains speed, if slowly.
            int step = acceleration - 30;
            if (step < 1)
                step = 1;
            int diff = st.speed - st.targetSpeed;
            if (diff < 0)
                diff = -diff;
            // Only speeding up is gradual. With ability 80 the step is 50, so 400 reaches a target
            // of 500 in two ticks; a gap smaller than the step, or a speed above the target, goes
            // straight to the target.
            if (diff >= step && st.speed < st.targetSpeed)
                st.speed += step;
            else
                st.speed = st.targetSpeed;
        } else {
            const int a = acceleration > 60 ? acceleration : 60;
            const bool owned = s && s->pBallOwner;
            // Quick pick-up is for a human's player who is pressing, or for one following input
            // while somebody owns the ball.
            const bool quick = (m_pInput && st.command == PLAYER_COMMAND_PRESS) || (st.command == PLAYER_COMMAND_INPUTHANDLE && owned);
            // k is the divisor at ability 60 and k - m the one at 100, so a smaller divisor means
            // a larger gain.
            const int k = quick ? 20 : 60, m = quick ? 5 : 15;
            // Ability 80 without the quick case gives 45 + 20 * 15 / 40 = 52, so he gains a 52nd
            // of his sprint speed. The sum may pass the target; the next tick then takes the
            // gentle branch, which sets it back to the target.
            st.speed += st.sprintSpeed / ((k - m) + (100 - a) * m / 40);
        }
    }

    // Movement.
    const int t = GetTickTimeOffset();
    M3DXVector3 v = st.velocity;
    // The factor is in 256ths: 256 leaves the velocity alone and 128 halves it. Only the local
    // copy is scaled, so the stored velocity is not reduced again each tick.
    if (st.speedFactor != 256 && st.contactSpeed != 0 && st.targetSpeed != 0 && st.state != PLAYER_STATE_TRAP &&
        st.state != PLAYER_STATE_TURNONWITHBALL && st.state != PLAYER_STATE_SHORTPASS)
        v = M3DXVector3(v.x * st.speedFactor / 256, v.y * st.speedFactor / 256, v.z * st.speedFactor / 256);
    // Velocity is the distance covered in a tick offset of 50: 1000 with an offset of 33 moves him
    // 660. Multiplying before dividing keeps the precision of the whole-number arithmetic.
    st.position += M3DXVector3(v.x * t / 50, v.y * t / 50, v.z * t / 50);
    // In open play an outfield player stays within the pitch's surroundings whatever he is doing:
    // the runs and turns hold him there, and one let past the edge by another action would be
    // set back by a metre or more at once when the next of them began.
    if (s && s->matchState == MATCH_STATE_OPENPLAY && !IsGK())
        playerlocal::ClampToRange(&st.position);

    // What the renderer reads.
    m_Animation.renderPosition[0] = st.position.x >> 4;
    // Sixteen position units make one for the renderer, so 16000 becomes 1000. The copy comes
    // after the step and the clamp; a position changed later is not passed on until the next call.
    m_Animation.renderPosition[1] = st.position.y >> 4;
    m_Animation.renderPosition[2] = st.position.z >> 4;
    m_Animation.facing = st.facing;

    // The crowd rises while the home side carries the ball near the area it attacks.
    if (m_iIndex >= 0 && playerlocal::OwnerOf(this) == this && GetTeamID() == 0 && IsNearForbiddenZone(0))
        if (CSoundManager* sound = device ? device->GetSoundManager() : nullptr)
            sound->SetBusyNoiseFlag(true);
}
