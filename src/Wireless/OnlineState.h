#pragma once
// The lobby session controller. Interim: only the statics the shell reads, until the
// multiplayer issue replaces it.

class COnlineState {
public:
    virtual ~COnlineState() {}
    void UpdateAnimation() {}

    static int m_nState;
    static int m_nProcessState;
    static int m_nMatchState; // 5: the next menu state opens the online login
};
