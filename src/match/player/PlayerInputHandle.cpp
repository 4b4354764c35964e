// Human actions: a controller's keys and power gauge turned into movement, kicks and tricks.
#include "match/player/Player.h"

// Interim: a human's keys start nothing until the human actions are built here.
int CPlayer::CheckForInputAction(int* done)
{
    if (done)
        *done = 0;
    return 0;
}

// Interim: no trick starts until the human actions are built here.
int CPlayer::CheckSpecialDribbleInput() { return 0; }

void CPlayerCmd_InputHandle::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_iPhase = 0;
}

void CPlayerCmd_InputHandle::UpdateCommand()
{
    if (m_iPhase == 0 && m_pPlayer->IsStateFinished()) {
        m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
        m_iPhase = 1;
    }
}
