#pragma once
// The online player-profile component. Interim: idle until the online client issue replaces it.

class COnlineUtility {
public:
    COnlineUtility() {}
    virtual ~COnlineUtility() {}
    void Update() {}
};
