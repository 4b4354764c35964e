#pragma once
// CVLiveStateProfile: the online profile screen (the player's details, avatar and password). Interim: until it is built, the
// hub's button shows the least of it: its title and the back button.
#include "screens/online/VLiveStateInterim.h"

class CVLiveStateProfile : public CVLiveStateInterim {
public:
    explicit CVLiveStateProfile(CVLiveScreenHandler* host)
        : CVLiveStateInterim(host, CVLIVE_STATE_PROFILE, 135)
    {
    }
};
