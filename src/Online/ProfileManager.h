#pragma once
// The online player-profile component of the logged-in user: his match counters and the result
// of an online lobby match. The lobby session controller owns it.
// Interim: the calls the match makes in an online lobby match, until the online client issue
// replaces it; the live component registers itself.

class CProfileManager {
public:
    CProfileManager() { s_pInstance = this; }
    virtual ~CProfileManager()
    {
        if (s_pInstance == this)
            s_pInstance = nullptr;
    }

    // The component of the logged-in user; null when there is none.
    static CProfileManager* GetProfileManager() { return s_pInstance; }

    // Counts a started and a finished match of the logged-in user.
    void AddStart() {}
    void AddEnd() { ++m_nEndCount; }
    // Uploads an online match's result (the user's goals, the opponent's); the request's answer.
    // Interim: remembers the result and answers 1.
    int SendSetMatchResult(int ownGoals, int otherGoals)
    {
        m_nLastResult[0] = ownGoals;
        m_nLastResult[1] = otherGoals;
        return 1;
    }

    int m_nEndCount;
    int m_nLastResult[2];

private:
    static CProfileManager* s_pInstance;
};
