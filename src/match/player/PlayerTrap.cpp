// Ball control on reception.
#include "match/player/Player.h"

void CPlayerState_Trap::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_Trap::Update() {}
