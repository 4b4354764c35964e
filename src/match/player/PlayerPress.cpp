// Pressing the ball carrier.
#include "match/player/Player.h"

void CPlayerCmd_Press::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Press::UpdateCommand() { SetComplete(true); }
