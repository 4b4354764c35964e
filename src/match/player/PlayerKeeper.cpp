// The goalkeeper: guarding, rushing out, saves and distribution.
#include "match/player/Player.h"

#include "match/FootBall.h"
#include "match/FootBallCaptureInfo.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/Team.h"
#include "shell/Global.h"

#include <cstdlib>

bool CPlayer::GetGKHandPosByBehavior(M3DXVector3* out, int behavior, int frame, int frameIsAnimationFrame) const
{
    *out = M3DXVector3();
    if (behavior < kCaptureInfoFirstBehavior || behavior >= kCaptureInfoFirstBehavior + kCaptureInfoCount)
        return false;
    // The global data holder's copy; the built-in table where none exists (tools and tests).
    const _FOOTBALL_CaptureInfo* table = GetGlobal() && GetGlobal()->GetCaptureInfo() ? GetGlobal()->GetCaptureInfo() : k_starrCaptureInfo;
    const _FOOTBALL_CaptureInfo& info = table[behavior - kCaptureInfoFirstBehavior];
    if (!info.pFrames || info.nRows <= 0)
        return false;
    if (!frameIsAnimationFrame)
        frame = frame * 3 / 2;
    // Callers pass frames within the table; anything beyond holds the nearest row.
    if (frame < 0)
        frame = 0;
    if (frame >= info.nRows)
        frame = info.nRows - 1;
    const _FOOTBALL_CaptureFrame& row = info.pFrames[frame];
    *out = M3DXVector3(info.nMirror ? -row.x : row.x, row.y, row.z);
    return true;
}

void CPlayerCmd_GK_Wait::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_iPhase = 0;
}

void CPlayerCmd_GK_Wait::UpdateCommand()
{
    if (m_iPhase == 0 && m_pPlayer->IsStateFinished()) {
        m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
        m_iPhase = 1;
    }
}

void CPlayerCmd_GK_RushOut::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_GK_RushOut::UpdateCommand() { SetComplete(true); }

void CPlayerState_GK_GuardMove::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_GK_GuardMove::Update() {}

void CPlayerState_GK_Save::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_GK_Save::Update() {}

void CPlayerState_GK_KickOut::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_GK_KickOut::Update() {}

void CPlayerState_GK_RunWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_GK_RunWithBall::Update() {}

bool CPlayer::IsBlockDoor(int* low, int* high) const
{
    const CFootBall* ball = m_pShareStatus ? m_pShareStatus->pFootBall : nullptr;
    if (!ball || !m_pTeam)
        return false;
    const M3DXVector3& b = ball->m_Position;
    const M3DXVector3& k = m_Status.position;
    if (std::abs(k.x) < std::abs(b.x))
        return false;
    // His own goal line lies behind him.
    const int goalX = m_pTeam->m_iAttackFlag ? -135168 : 135168;
    int a1 = CVectorHelper::DegreeFromCoordinate(goalX - b.x, -10240 - b.z);
    int a2 = CVectorHelper::DegreeFromCoordinate(goalX - b.x, 10240 - b.z);
    if (a1 > a2) {
        const int t = a1;
        a1 = a2;
        a2 = t;
    }
    if (low)
        *low = a1;
    if (high)
        *high = a2;
    const int toKeeper = CVectorHelper::DegreeFromCoordinate(k.x - b.x, k.z - b.z);
    return CVectorHelper::DegreeBetween(toKeeper, a1, a2, false);
}
