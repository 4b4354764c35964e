// Side-step and trick dribbles.
#include "match/player/Player.h"

void CPlayerState_DribbleSide::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

void CPlayerState_DribbleSide::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_DribbleSide::Update() {}

void CPlayerState_SpecialDribble::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

void CPlayerState_SpecialDribble::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_SpecialDribble::Update() {}
