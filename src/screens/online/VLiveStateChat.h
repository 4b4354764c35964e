#pragma once
// CVLiveStateChat: the online chat room screen. Interim: until it is built, the
// hub's button shows the least of it: its background and the back button.
#include "screens/online/VLiveStateInterim.h"

class CVLiveStateChat : public CVLiveStateInterim {
public:
    explicit CVLiveStateChat(CVLiveScreenHandler* host)
        : CVLiveStateInterim(host, CVLIVE_STATE_CHAT, -1)
    {
    }
};
