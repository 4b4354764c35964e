#pragma once
// What the tests of the game's own online menus share: the service's clients held open in the
// game's online session while the player is on the service, and game frames (which pump the
// session) run until a condition holds.
#include "link/service/OnlineSession.h"
#include "screens/menu/MenuWorld.h"
#include "shell/Game.h"

#include <chrono>
#include <functional>
#include <thread>

namespace gvtest {

class ServiceSession {
public:
    explicit ServiceSession(MenuWorld& world) : m_session(world.Game()->GetOnlineSession()) { m_session.OpenService(); }
    COnlineSession& Session() { return m_session; }

private:
    COnlineSession& m_session;
};

// Frames of the game (the online session pumped by it) until done() holds or ms of real time pass.
inline bool RunGameUntil(MenuWorld& world, const std::function<bool()>& done, int ms = 8000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace gvtest
