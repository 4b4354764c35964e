// Dribbling: the team AI's ball-carrier commands and running with the ball.
#include "match/player/Player.h"

void CPlayerCmd_Dribble::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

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
