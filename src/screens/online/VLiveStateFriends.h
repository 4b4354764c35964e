#pragma once
// CVLiveStateFriends: the online friends screen (the friend list, requests and invitations). Interim: until it is built, the
// hub's button shows the least of it: its title and the back button.
#include "screens/online/VLiveStateInterim.h"

class CVLiveStateFriends : public CVLiveStateInterim {
public:
    explicit CVLiveStateFriends(CVLiveScreenHandler* host)
        : CVLiveStateInterim(host, CVLIVE_STATE_FRIENDS, 29)
    {
    }
    // Picks a friend into a 16-byte buffer for the screen below.
    CVLiveStateFriends(CVLiveScreenHandler* host, char* /*pick*/)
        : CVLiveStateInterim(host, CVLIVE_STATE_FRIENDS, 29)
    {
    }
};
