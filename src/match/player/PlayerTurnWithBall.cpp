// Turning with the ball.
#include "match/player/Player.h"

void CPlayerState_TurnOnWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    if (param)
        m_iTargetDirection = static_cast<_State_Param_TurnOnWithBall*>(param)->direction;
    SetComplete(true);
}

void CPlayerState_TurnOnWithBall::Update() {}
