#pragma once
// Interim: the online hub's trophies, profile, chat, messages and friends screens are not part
// of this game yet. Until they are, the hub pushes this least screen in their place: it answers
// to the screen's id, shows the background, the page's title and the back button, and goes back
// to the hub on back (Escape) as the real screen does.
#include "screens/online/VLiveScreen.h"

class CVLiveStateInterim : public CVLiveScreen {
public:
    // id: the screen id it stands for; title: its title text (-1 none).
    CVLiveStateInterim(CVLiveScreenHandler* host, int id, int title);

    int State() override { return m_nId; }
    bool IsProcess() override { return false; }
    void SwitchState() override {}
    void Paint() override;

private:
    int m_nId;
    int m_nTitle;
};
