// The taker of a dead ball: free kicks, goal kicks, corners, penalty kicks and throw-ins.
#include "match/player/Player.h"

void CPlayerCmd_ThrowIn::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_ThrowIn::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_ThrowIn::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }

void CPlayerCmd_Placement::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Placement::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_Placement::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }

void CPlayerState_ThrowIn::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

void CPlayerState_ThrowIn::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_ThrowIn::Update() {}

void CPlayerState_Placement::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

void CPlayerState_Placement::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_Placement::Update() {}
