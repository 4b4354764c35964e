/*
 * Keeps one program-wide hook and passes play requests to it. Requests are logged first; the hook
 * receives the partner unchanged, even null.
 */
#include "screens/online/OnlineHandOver.h"

#include "platform/Log.h"

namespace {

AutoStartGameHook s_pfnAutoStart = nullptr;

} // namespace

void SetAutoStartGameHook(AutoStartGameHook hook)
{
    s_pfnAutoStart = hook;
}

bool OnlineAutoStartGame(int mode, const char* partner)
{
    GV_LOG_INFO("[online] play request: mode %d with %s", mode, partner ? partner : "");
    if (!s_pfnAutoStart)
        return false;
    s_pfnAutoStart(mode, partner);
    return true;
}
