// Fouls and reactions: knocked players, wall poses and the shoulder-to-shoulder struggle.
#include "match/player/Player.h"

// Interim: nobody is pulled or pushed in a struggle until the reactions are built here.
void CPlayer::UpdateStrugglePullAndResist() {}

void CPlayerCmd_Fool::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Fool::UpdateCommand() { SetComplete(true); }

void CPlayerState_Fool::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

void CPlayerState_Fool::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_Fool::Update() {}
