#pragma once
// What the tests of the game's own online menus share: the service's login held as the online
// screens' host holds it while the player is on the service (a state of the online screens owns
// the shared clients), and game frames run until a condition holds, the login's client pumped
// beside them.
#include "link/service/VLiveState.h"
#include "screens/menu/MenuWorld.h"

#include <chrono>
#include <functional>
#include <thread>

namespace gvtest {

class ServiceSession : public CVLiveState {
public:
    ServiceSession() : CVLiveState(nullptr, false) {}
    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_LOGIN; }
    bool IsProcess() override { return false; }
};

// Frames of the game (the online objects pumped by it, the login's client by the session) until
// done() holds or ms of real time pass.
inline bool RunGameUntil(MenuWorld& world, ServiceSession* session, const std::function<bool()>& done, int ms = 8000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        world.Frames(1);
        if (session && CVLiveState::m_cv_login)
            session->UpdateAnimation();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace gvtest
