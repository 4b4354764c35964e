#include "match/player/Player.h"

#include "match/team/Team.h"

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
