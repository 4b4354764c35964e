#pragma once
// CVLiveStateMessage: the online messages screen (the inbox, reading and writing). Interim: until it is built, the
// hub's button shows the least of it: its title and the back button.
#include "screens/online/VLiveStateInterim.h"

class CVLiveStateMessage : public CVLiveStateInterim {
public:
    explicit CVLiveStateMessage(CVLiveScreenHandler* host)
        : CVLiveStateInterim(host, CVLIVE_STATE_MESSAGE, 39)
    {
    }
};
