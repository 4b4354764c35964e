#pragma once
// Small helpers shared by the files of the players layer: the match services a player reaches
// through the shared status, and plane geometry on ground points. Internal to the match: the
// players layer uses it throughout; a few files of the ball and the team layers borrow its small
// integer helpers.

#include "match/MatchLink.h"
#include "engine/KeyBits.h"
#include "engine/SoundManager.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"

namespace playerlocal {

// The goal lines lie at x = -kGoalLine and +kGoalLine.
using PlacementSteps::kGoalLine;

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The controller keys the player states read.
constexpr unsigned kSprintKey = KEY_SPRINT;
constexpr unsigned kSkillKey = KEY_SKILL;
constexpr unsigned kSlideKey = KEY_SLIDE;
constexpr unsigned kPressKeys = KEYS_B_BUTTON;

// Most a run's heading turns in one tick.
constexpr int kMaxTurnPerTick = 1800;

// Where the keeper stands on his line, in his side's frame.
constexpr int kDefaultLine = 133668;

inline CDevice* DeviceOfShare(const _TeamShareStatus* share)
{
    return share && share->pTeamManager ? share->pTeamManager->m_pDevice : nullptr;
}

inline CDevice* DeviceOf(const CPlayer* p) { return DeviceOfShare(p->m_pShareStatus); }

inline CFootBall* BallOf(const CPlayer* p) { return p->m_pShareStatus ? p->m_pShareStatus->pFootBall : nullptr; }

inline CTeamManager* FlowOf(const CPlayer* p) { return p->m_pShareStatus ? p->m_pShareStatus->pTeamManager : nullptr; }

inline CPlayer* OwnerOf(const CPlayer* p) { return p->m_pShareStatus ? p->m_pShareStatus->pBallOwner : nullptr; }

inline int AITypeOf(const CPlayer* p)
{
    const CDevice* device = DeviceOf(p);
    return device ? device->GetAIType() : 0;
}

inline CSoundManager* SoundOf(const CPlayer* p)
{
    const CDevice* device = DeviceOf(p);
    return device ? device->GetSoundManager() : nullptr;
}

// The sector of the goal the player's side attacks.
inline int AttackSector(const CPlayer* p) { return !p->m_pTeam || p->m_pTeam->m_iAttackFlag ? 4 : 12; }

inline int PeriodOf(const CPlayer* p) { return p->m_pShareStatus ? p->m_pShareStatus->period : 0; }

inline IMatchLink* LinkOf(const CPlayer* p)
{
    const CDevice* device = DeviceOf(p);
    return device ? device->GetMatchLink() : nullptr;
}

inline bool IsMultiPlayer(const CPlayer* p) { return LinkOf(p) != nullptr; }

// Commentary and effects go to the sound manager when there is one; the callers draw their random
// numbers before asking, so the match runs the same with or without sound.
inline void PlayStream(const CPlayer* p, int number)
{
    const CDevice* device = DeviceOf(p);
    if (CSoundManager* sound = device ? device->GetSoundManager() : nullptr)
        sound->PlayStream(number, 0);
}

inline void PlaySFX(const CPlayer* p, int number)
{
    const CDevice* device = DeviceOf(p);
    if (CSoundManager* sound = device ? device->GetSoundManager() : nullptr)
        sound->PlaySFX(static_cast<unsigned>(number), 0, 0);
}

inline M3DXVector3 Ground(const M3DXVector3& v) { return M3DXVector3(v.x, 0, v.z); }

// The pitch's surroundings, which nobody leaves while he turns or runs on.
constexpr int kRangeX = 137728;
constexpr int kRangeZ = 88576;
inline void ClampToRange(M3DXVector3* v)
{
    v->x = Clamp(v->x, -kRangeX, kRangeX);
    v->z = Clamp(v->z, -kRangeZ, kRangeZ);
}

// Length, angle and sector of a vector on the pitch plane.
inline int GroundLength(const M3DXVector3& v) { return CVectorHelper::Distance(v.x, v.z); }
inline int AngleOf(const M3DXVector3& v) { return CVectorHelper::DegreeFromCoordinate(v.x, v.z); }
inline int DirOf(const M3DXVector3& v) { return CVectorHelper::DirFromCoordinate(v.x, v.z); }

// v scaled to length len on the pitch plane (zero stays zero).
inline M3DXVector3 Along(const M3DXVector3& v, int len)
{
    M3DXVector3 out = CVectorHelper::Vec3FromCoordinateAndLen(len, v.x, v.z);
    out.y = 0;
    return out;
}

// Dot product of two 4096-long plane vectors, in 4096ths.
inline int UnitDot(const M3DXVector3& a, const M3DXVector3& b)
{
    return static_cast<int>((static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.z) * b.z) >> 12);
}

// The ball's movement this tick on the pitch plane.
inline int GroundSpeedOf(const CFootBall* ball) { return CVectorHelper::Distance(ball->m_Velocity.x, ball->m_Velocity.z); }

// Distance on the pitch plane.
inline int GroundDistance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

inline int AngleTo(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

inline int DirTo(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DirFromCoordinate(to.x - from.x, to.z - from.z);
}

// Foot of the perpendicular from c on the line a-b.
inline M3DXVector3 ShadowPoint(M3DXVector3 a, M3DXVector3 b, M3DXVector3 c)
{
    CVectorHelper helper;
    return *helper.CalculateShadowPoint(&a, &b, &c);
}

// 0 when that foot lies on the segment a-b, 1 beyond b, -1 before a.
inline int ShadowSide(M3DXVector3 a, M3DXVector3 b, M3DXVector3 c) { return CVectorHelper::CalculateShadowPointSideInfo(&a, &b, &c); }

// The player's facing as an unsigned 16-bit angle.
inline int FacingOf(const CPlayer* p) { return static_cast<uint16_t>(p->m_Status.facing); }

// v turned the way the engine turns a body (or its hands) facing `angle`.
inline M3DXVector3 TurnByFacing(const M3DXVector3& v, int angle)
{
    MtxFx44 m;
    M3DXMatrix_DefRotateY(0xFFFF - (angle & 0xFFFF), &m);
    M3DXVector3 out;
    M3DXMatrix_TransformVector(&m, &v, &out);
    return out;
}

inline void Stop(_PlayerStatus& st)
{
    st.targetSpeed = 0;
    st.velocity = M3DXVector3();
}

inline void FaceSector(_PlayerStatus& st, int sector)
{
    st.direction = static_cast<uint16_t>(sector & 15);
    st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(sector & 15));
}

inline void FaceAngle(_PlayerStatus& st, int angle)
{
    st.facing = static_cast<int16_t>(angle & 0xFFFF);
    st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(angle & 0xFFFF));
}

} // namespace playerlocal
