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
    static const bool* table = [] {
        static bool t[kPlayerBehaviorCount] = {};
        for (int m : {7,   10,  11,  19,  21,  23,  25,  27,  42,  45,  46,  50,  53,  56,  58,  59,  62,
                      64,  65,  68,  70,  79,  81,  83,  85,  87,  90,  92,  94,  98,  105, 107, 109, 111,
                      113, 115, 117, 119, 121, 123, 126, 131, 133, 142, 144, 149, 151, 155, 157, 159, 167,
                      169, 171, 176, 178, 180, 182, 184, 188, 190, 199, 200, 202, 206, 208, 210, 213, 216})
            t[m] = true;
        return t;
    }();
    return b >= 0 && b < kPlayerBehaviorCount && table[b];
}

// Behaviours that start at their start key frame.
bool StartsAtKeyFrame(int b)
{
    return b == 32 || b == 197 || b == 198 || b == 199 || b == 200 || b == 204 || b == 205;
}

// Behaviours whose animation loops; 2 and 3 loop too, unless a struggle animation plays.
bool IsLooping(int b)
{
    switch (b) {
    case 0: case 1: case 4: case 5: case 11: case 12: case 13: case 14: case 15: case 16:
    case 78: case 79: case 139: case 150: case 161: case 162: case 163: case 174: case 187:
    case 188: case 192: case 194: case 195: case 196:
        return true;
    default:
        return false;
    }
}

// v turned about the vertical axis the way the engine turns a body facing `angle`.
M3DXVector3 TurnByFacing(const M3DXVector3& v, int angle)
{
    MtxFx44 m;
    M3DXMatrix_DefRotateY(0xFFFF - angle, &m);
    M3DXVector3 out;
    M3DXMatrix_TransformVector(&m, &v, &out);
    return out;
}

} // namespace

int CPlayer::SetCurrentAction(int action, int mirrored, int start)
{
    const _AnimationSetInfo* info = m_pAnimationManager ? m_pAnimationManager->GetAnimationSetInfo(action) : nullptr;
    m_Animation.action = action;
    m_Animation.mirrored = mirrored;
    m_Animation.pAnimationSet = info;
    m_Animation.loopCount = 0;
    m_Animation.endTime = (info ? info->nPeriod : 0) >> 1;
    if (start < 0)
        start = 0;
    m_Animation.time = static_cast<uint16_t>(3 * start / 4);
    return 0;
}

int CPlayer::GetActionFrames(int action) const
{
    const _AnimationSetInfo* info = m_pAnimationManager ? m_pAnimationManager->GetAnimationSetInfo(action) : nullptr;
    return info ? info->nFrames : 0;
}

void CPlayer::GetCurrentAction(int* action, int* mirrored) const
{
    if (action)
        *action = m_Animation.action;
    if (mirrored)
        *mirrored = m_Animation.mirrored;
}

bool CPlayer::IsCurrentFrameBeforeKeyFrame() const
{
    _PlayerKeyFrameInfo key;
    GetPlayerKeyFrameInfo(m_Status.behavior, &key);
    return m_Animation.time / 512 < key.nKeyFrame;
}

void CPlayer::SetBehavior(int b)
{
    if (b < 0 || b >= kPlayerBehaviorCount)
        return;
    const int current = m_Status.behavior;
    if (b == current && (b == 2 || b == 3 || (b == 0 && m_Animation.action == 0)))
        return;
    if (IsGK() && (b == 138 || b == 164))
        GKGetUpHandOver(b);

    // Running and sprinting share a stride: only the pace changes.
    if ((current == 2 && b == 3) || (current == 3 && b == 2)) {
        m_Status.behavior = b;
        SetCurrentAction(b, 0, m_Animation.time);
        return;
    }

    m_Status.prevBehavior = current;
    m_Status.behavior = b;
    if (b == PLAYER_BEHAVIOR_NONE)
        return;
    int action = GetPlayerActionFromBehavior(b);
    int mirrored = IsMirrored(b) ? 1 : 0;
    // The right turn after a left one mirrors the left turn.
    if (b == 38 && current == 37) {
        action = 28;
        mirrored = 1;
    }
    int start = 0;
    if (StartsAtKeyFrame(b)) {
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(b, &key);
        start = static_cast<int8_t>(key.nFlag) * 1024;
    } else if (b == 0) {
        // Standing players do not breathe in step.
        start = (Random(65536) / 4096) * 1024;
    }
    SetCurrentAction(action, mirrored, start);
}

void CPlayer::GKGetUpHandOver(int b)
{
    const int current = m_Status.behavior;
    const bool fallen = current == 154 || (current >= 155 && current <= 160) || current == 166 || current == 176 ||
                        current == 177 || (current >= 180 && current <= 185);
    if (!fallen)
        return;
    const int facing = static_cast<uint16_t>(m_Status.facing);
    M3DXVector3 standHand;
    GetGKHandPosByBehavior(&standHand, 164, 0, 1);
    const M3DXVector3 standOffset = TurnByFacing(standHand, facing);
    M3DXVector3& pos = m_Status.position;

    const CFootBall* ball = m_pShareStatus ? m_pShareStatus->pFootBall : nullptr;
    if (ball && ball->GetCapture() == this) {
        // The ball stays in his hands.
        pos = ball->m_Position - standOffset;
        pos.y = 0;
        return;
    }

    int a = facing;
    switch (current) {
    case 166:
        a = facing - 0x8000;
        break;
    case 155: case 157: case 159: case 177: case 180: case 182: case 184:
        a = facing + 0x4000;
        break;
    case 156: case 158: case 160: case 176: case 181: case 183: case 185:
        a = facing - 0x4000;
        break;
    default:
        break;
    }
    a &= 0xFFFF;

    if (current == 154 || current == 166) {
        const int frame = b == 138 ? m_Animation.time / 512 : m_Animation.endTime / 512 - 1;
        M3DXVector3 hand;
        GetGKHandPosByBehavior(&hand, current, frame, 1);
        pos = pos + TurnByFacing(hand, a) - standOffset;
        pos.y = 0;
        return;
    }

    pos += CVectorHelper::Vec3FromDirAndLen(3000, m_Status.direction & 15);
    auto along = [&pos](int length, int angle) { pos += CVectorHelper::Vec3FromDegreeAndLen(length, angle & 0xFFFF); };
    const bool getUp = b == 138;
    switch (current) {
    case 155: case 156:
        if (getUp) along(1500, facing), along(1000, a);
        else along(1000, facing), along(500, a);
        break;
    case 157: case 158:
        if (getUp) along(1500, facing), along(1100, a);
        else along(1000, facing), along(1000, a);
        break;
    case 159: case 160:
        if (getUp) along(1000, facing), along(1300, a);
        break;
    case 176: case 177:
        if (getUp) along(500, facing), along(-1000, a);
        break;
    case 180: case 181:
        if (getUp) along(1300, a);
        break;
    case 182: case 183:
        if (getUp) along(1400, a), along(30, facing);
        else along(1000, a), along(2000, facing);
        break;
    case 184: case 185:
        if (getUp) along(250, facing), along(200, a);
        break;
    default:
        break;
    }
    pos.y = 0;
}

void CPlayer::AdvanceFrame()
{
    TickTrace::NotePlayer(GetTeamID(), m_iIndex, 'f');
    _PlayerAnimation& an = m_Animation;
    an.time = static_cast<uint16_t>(an.time + GetTickTimeOffset() * 512 / 33);
    if (an.time >= an.endTime) {
        const int b = m_Status.behavior;
        if ((b == 2 || b == 3) && (an.action == 5 || an.action == 6)) {
            // A struggle played over the run; the run starts again.
            SetCurrentAction(b, 0, 0);
        } else if (IsLooping(b) || b == 2 || b == 3) {
            an.time = static_cast<uint16_t>(an.time - an.endTime);
            ++an.loopCount;
        } else if (b == 209) {
            // Lying injured: back to frame 26 each time.
            an.time = static_cast<uint16_t>(an.time - an.endTime + 13312);
            ++an.loopCount;
        } else if (b == 223 || b == 224) {
            an.time = 41984;
            ++an.loopCount;
        } else {
            an.loopCount = 1;
            an.time = static_cast<uint16_t>(an.endTime >= 512 ? an.endTime - 512 : 0);
        }
    }
    UpdateStrugglePullAndResist();
}

void CPlayer::UpdatePosition()
{
    TickTrace::NotePlayer(GetTeamID(), m_iIndex, 'p');
    if (m_iControlMode == 0)
        return;
    _PlayerStatus& st = m_Status;
    const _TeamShareStatus* s = m_pShareStatus;
    CDevice* device = s && s->pTeamManager ? s->pTeamManager->m_pDevice : nullptr;

    // 1. A keeper's save is stored as a replay point a little after it.
    const bool penaltyGame = (s && s->period == PERIOD_SHOOTOUT) || (device && device->IsPenaltyMode());
    if (IsGK() && !penaltyGame) {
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

    // 2.
    st.prevPosition = st.position;

    // 3. Speed.
    const bool running = (st.state == PLAYER_STATE_RUNTO || st.state == PLAYER_STATE_RUNTOWITHBALL ||
                          st.state == PLAYER_STATE_RUNON ||
                          (st.state == PLAYER_STATE_TURNON && (st.behavior == 2 || st.behavior == 3 || st.behavior == 15))) &&
                         st.prevState != PLAYER_STATE_TURNONWITHBALL;
    const bool keeperMove = st.state == PLAYER_STATE_GK_GUARDMOVE || st.state == PLAYER_STATE_GK_RUNWITHBALL;
    if (!running && !keeperMove) {
        st.speed = st.targetSpeed;
    } else {
        const int s12 = GetAbility(12);
        const bool chasing = (st.command == PLAYER_COMMAND_GETBALL || st.command == PLAYER_COMMAND_PRESS) &&
                             st.state == PLAYER_STATE_RUNTO;
        const bool humanRun = st.command == PLAYER_COMMAND_INPUTHANDLE && st.state == PLAYER_STATE_RUNON;
        const bool gentle = (!chasing && !humanRun && st.state != PLAYER_STATE_TURNON && !keeperMove) ||
                            st.targetSpeed <= st.speed || (s && s->pPrevBallOwner == this && m_pInput && !IsGK());
        if (gentle) {
            // A very low acceleration still gains speed, if slowly.
            int step = s12 - 30;
            if (step < 1)
                step = 1;
            int diff = st.speed - st.targetSpeed;
            if (diff < 0)
                diff = -diff;
            if (diff >= step && st.speed < st.targetSpeed)
                st.speed += step;
            else
                st.speed = st.targetSpeed;
        } else {
            const int a = s12 > 60 ? s12 : 60;
            const bool owned = s && s->pBallOwner;
            const bool quick = (m_pInput && st.command == PLAYER_COMMAND_PRESS) || (st.command == PLAYER_COMMAND_INPUTHANDLE && owned);
            const int k = quick ? 20 : 60, m = quick ? 5 : 15;
            st.speed += st.sprintSpeed / ((k - m) + (100 - a) * m / 40);
        }
    }

    // 4. Movement.
    const int t = GetTickTimeOffset();
    M3DXVector3 v = st.velocity;
    if (st.speedFactor != 256 && st.contactSpeed != 0 && st.targetSpeed != 0 && st.state != PLAYER_STATE_TRAP &&
        st.state != PLAYER_STATE_TURNONWITHBALL && st.state != PLAYER_STATE_SHORTPASS)
        v = M3DXVector3(v.x * st.speedFactor / 256, v.y * st.speedFactor / 256, v.z * st.speedFactor / 256);
    st.position += M3DXVector3(v.x * t / 50, v.y * t / 50, v.z * t / 50);
    // In open play an outfield player stays within the pitch's surroundings whatever he is doing:
    // the runs and turns hold him there, and one let past the edge by another action would be
    // set back by a metre or more at once when the next of them began.
    if (s && s->matchState == MATCH_STATE_OPENPLAY && !IsGK())
        playerlocal::ClampToRange(&st.position);

    // 5. What the renderer reads.
    m_Animation.renderPosition[0] = st.position.x >> 4;
    m_Animation.renderPosition[1] = st.position.y >> 4;
    m_Animation.renderPosition[2] = st.position.z >> 4;
    m_Animation.facing = st.facing;

    // 6. The crowd rises while the home side carries the ball near the area it attacks.
    if (m_iIndex >= 0 && GetTeamID() == 0 && IsBallOwner() && IsNearForbiddenZone(0))
        if (CSoundManager* sound = device ? device->GetSoundManager() : nullptr)
            sound->SetBusyNoiseFlag(true);
}
