// Pass and shot target choice, and the pitch zones the choices ask about.
#include "match/player/Player.h"

#include "match/team/Team.h"

bool CPlayer::IsInForbiddenZone(int zone) const
{
    const int x = m_Status.position.x, z = m_Status.position.z;
    if (z < -50432 || z >= 50432)
        return false;
    // Zone 1, his own area, lies at the -x end while his side attacks +x.
    const bool minusEnd = zone == (m_pTeam ? m_pTeam->m_iAttackFlag : 0);
    return minusEnd ? (x >= -135168 && x < -92160) : (x >= 92160 && x < 135168);
}

bool CPlayer::IsNearForbiddenZone(int zone) const
{
    const int x = m_Status.position.x >> 8, z = m_Status.position.z >> 8;
    if (z < -236 || z > 236)
        return false;
    const bool minusEnd = zone == (m_pTeam ? m_pTeam->m_iAttackFlag : 0);
    return minusEnd ? x < -280 : x > 280;
}

bool CPlayer::IsMyPosInCrossingZone() const
{
    const int x = m_pTeam ? m_pTeam->ConvertPos(m_Status.position.x) : m_Status.position.x;
    const int z = m_Status.position.z;
    return x >= 74752 && (z >= 45312 || z <= -45312);
}

// Interim: no preset kick is taken until the pass choice is built here.
int CPlayer::CheckCoachPresetAction() { return 0; }

// Interim: no target is found until the pass choice is built here.
int CPlayer::SelectPassPoint(int, int, int, M3DXVector3*, CPlayer** receiver)
{
    if (receiver)
        *receiver = nullptr;
    return 0;
}

int CPlayer::TestActionAvailable(int, int, CPlayer*, M3DXVector3*, int) { return 0; }

void CPlayer::GetThroughPassDestination(CPlayer* receiver, CPlayer*, int, M3DXVector3* dest, int)
{
    if (dest && receiver)
        *dest = receiver->m_Status.position;
}

int CPlayer::SelectPassPoint_Cross(M3DXVector3* dest, CPlayer** receiver)
{
    if (receiver)
        *receiver = nullptr;
    if (dest)
        *dest = m_Status.position;
    return 0;
}

bool CPlayer::IsOneTwoPassPlayer() const { return false; }

M3DXVector3 CPlayer::CovertShootDirToDest(M3DXVector3* dir) const
{
    const int goalX = m_pTeam && !m_pTeam->m_iAttackFlag ? -135168 : 135168;
    const M3DXVector3& p = m_Status.position;
    M3DXVector3 out(goalX, 0, p.z);
    if (dir && dir->x != 0) {
        // Along dir from his position until x reaches the goal line, in 64-bit to keep the product.
        const long long dz = static_cast<long long>(goalX - p.x) * dir->z / dir->x;
        out.z = static_cast<int32_t>(p.z + dz);
    }
    return out;
}
