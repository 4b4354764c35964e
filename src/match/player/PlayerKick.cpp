// Passes and shots.
#include "match/player/Player.h"

void CPlayerCmd_ShortPass::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_ShortPass::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_LongPass::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_LongPass::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_Shoot::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Shoot::UpdateCommand() { SetComplete(true); }

void CPlayerState_ShortPass::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_ShortPass::Update() {}

void CPlayerState_LongPass::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_LongPass::Update() {}

void CPlayerState_Shoot::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_Shoot::Update() {}
