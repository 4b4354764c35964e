#include "match/player/Player.h"

#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InterimTrace.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "shell/Global.h"

#include <string>

CPlayer::CPlayer() : m_iCommandLock(-1) {}

CPlayer::~CPlayer() {}

int CPlayer::GetTeamID() const { return m_pTeam ? m_pTeam->m_iSide : 0; }

void CPlayer::SetAvailable(int on) { m_iControlMode = on ? 2 : 0; }

void CPlayer::SetPosition(M3DXVector3* position) { m_Status.position = *position; }

void CPlayer::SetBehavior(int behavior)
{
    m_Status.prevBehavior = m_Status.behavior;
    m_Status.behavior = behavior;
}

void CPlayer::SetCommand(int id, void* /*param*/)
{
    if (id != PLAYER_COMMAND_WAIT && m_iCommandLock >= 0) {
        --m_iCommandLock;
        return;
    }
    if (id == PLAYER_COMMAND_NONE)
        return;
    m_Status.prevCommand = m_Status.command;
    m_Status.command = id;
}

void CPlayer::SetState(int id, void* /*param*/)
{
    m_Status.prevState = m_Status.state;
    m_Status.state = id;
}

void CPlayer::CancelCurrentCommand() {}

namespace {
std::string TraceName(const CPlayer* p, char what)
{
    if (p->m_iIndex < 0)
        return std::string("ref") + what;
    return std::string("p") + char('0' + p->GetTeamID()) + "." + std::to_string(p->m_iIndex) + what;
}
} // namespace

void CPlayer::Initialize(_TeamShareStatus* share, CAnimationManager* animation)
{
    m_pShareStatus = share;
    m_pAnimationManager = animation;
    m_iFormationSlotOverride = -1;
}

void CPlayer::AdvanceFrame()
{
    if (InterimTrace::IsEnabled())
        InterimTrace::Note(TraceName(this, 'f'));
}

void CPlayer::UpdatePlayerAI()
{
    if (InterimTrace::IsEnabled())
        InterimTrace::Note(TraceName(this, 'a'));
}

void CPlayer::UpdateFatigue()
{
    if (InterimTrace::IsEnabled())
        InterimTrace::Note(TraceName(this, 't'));
}

void CPlayer::UpdatePosition()
{
    if (InterimTrace::IsEnabled())
        InterimTrace::Note(TraceName(this, 'p'));
}

void CPlayer::SetInputHandle(CInput* input)
{
    if (m_iControlMode == 0 || !input) {
        m_pInput = nullptr;
        if (m_iControlMode != 0)
            m_iControlMode = 2;
        return;
    }
    input->SetAssociatePlayer(this);
    m_pInput = input;
    m_iControlMode = input->GetInputType() == 0 ? 1 : 3;
}

bool CPlayer::IsBallOwner() const { return m_pShareStatus && m_pShareStatus->pBallOwner == this; }

int CPlayer::SelectPassPoint(int, int, int, M3DXVector3*, CPlayer** receiver)
{
    if (receiver)
        *receiver = nullptr;
    return 0;
}

bool CPlayer::IsInForbiddenZone(int zone) const
{
    const int x = m_Status.position.x, z = m_Status.position.z;
    if (z < -50432 || z >= 50432)
        return false;
    // The -x end is the own area of a side attacking +x.
    bool minusEnd = (zone == 1) == (m_pTeam && m_pTeam->m_iAttackFlag);
    return minusEnd ? (x >= -135168 && x < -92160) : (x >= 92160 && x < 135168);
}

bool CPlayer::IsMyPosInCrossingZone() const
{
    const int x = m_pTeam ? m_pTeam->ConvertPos(m_Status.position.x) : m_Status.position.x;
    const int z = m_Status.position.z;
    return x >= 74752 && (z >= 45312 || z <= -45312);
}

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
