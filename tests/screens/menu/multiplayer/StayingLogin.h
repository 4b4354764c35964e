#pragma once
// A login page of the online service that stays until the test pops it: the screen the online
// service opens on, without the sign-in it would start.
#include "link/service/VLiveState.h"

namespace gvtest {

class StayingLogin : public CVLiveState {
public:
    explicit StayingLogin(CVLiveStateHandler* host)
        : CVLiveState(host, false)
    {
    }
    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_LOGIN; }
    bool IsProcess() override { return false; }
};

} // namespace gvtest
