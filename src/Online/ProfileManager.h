#pragma once
// The online player-profile component's match counters. Interim: the calls the match makes in
// an online lobby match, until the online client issue replaces it.

class CProfileManager {
public:
    // The component of the logged-in user; null when there is none.
    static CProfileManager* GetProfileManager() { return s_pInstance; }

    // Counts a started and a finished match of the logged-in user.
    void AddStart() {}
    void AddEnd() {}

private:
    static CProfileManager* s_pInstance;
};
