#pragma once
// The lobby session controller of online multiplayer: the online multiplayer menus call it and
// poll its status words, which are class statics shared with them. The application object
// creates the one instance with the online service and deletes it when the player leaves.
// Interim: the statics and the calls of the application object and the match core, until the
// multiplayer issue replaces it.

#include "link/online/VXPlayerObserver.h"

class CProfileManager;
class CVLiveStateHandler;

class COnlineState : public CVXPlayerObserver {
public:
    // Without a host: the controller is never on the online screens' stack.
    explicit COnlineState(CVLiveStateHandler* handler);
    ~COnlineState() override;
    void UpdateAnimation() {}

    // The user is logged in to the online service.
    static bool IsLoggedIn() { return s_bLoggedIn; }
    // Interim: the service login client reports the login here.
    static void SetLoggedIn(bool on) { s_bLoggedIn = on; }

    static constexpr int kPartnerNameSize = 16;

    static int m_nState;
    static int m_nProcessState;
    // 2 an online lobby match; 3 and 4 a match with a friend; 5: the next menu state opens the
    // online login.
    static int m_nMatchState;
    static char m_szPartnerName[kPartnerNameSize];

private:
    static bool s_bLoggedIn;
    CProfileManager* m_pProfileManager;
};
