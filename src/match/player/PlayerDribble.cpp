// Dribbling: the team AI's ball-carrier commands and running with the ball.
#include "match/player/Player.h"

void CPlayerCmd_Dribble::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (param)
        m_Param = *static_cast<_Cmd_Param_Dribble*>(param);
}

void CPlayerCmd_Dribble::ModifyRunType(int runType)
{
    if (m_pPlayer && m_pPlayer->m_pCurrentCommand == this)
        m_Param.runType = runType;
}

void CPlayerCmd_Dribble::ModifyDestination(M3DXVector3* destination)
{
    if (m_pPlayer && m_pPlayer->m_pCurrentCommand == this && destination)
        m_Param.destination = *destination;
}

void CPlayerCmd_Dribble::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_TurnOn::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_TurnOn::UpdateCommand() { SetComplete(true); }

void CPlayerState_RunToWithBall::ResumeState() { CPlayerState::ResumeState(); }

void CPlayerState_RunToWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_RunToWithBall::Update() {}

int CPlayer::CheckAvailDribbleDir(int* table, int)
{
    if (table)
        for (int i = 0; i < 16; ++i)
            table[i] = 1;
    return 1;
}
