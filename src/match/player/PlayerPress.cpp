// Pressing the ball carrier.
#include "match/player/Player.h"

void CPlayerCmd_Press::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (param)
        m_Param = *static_cast<_Cmd_Param_Press*>(param);
}

void CPlayerCmd_Press::UpdateCommand() { SetComplete(true); }
