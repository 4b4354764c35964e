#pragma once
// The multiplayer match manager (a single instance, created when multiplayer is entered).
// Interim: the members the application object's pause and resume and the match flow use, until
// the multiplayer issue replaces it.

class CAIManager;

// The other side's pause countdown.
extern int g_iMPOtherPauseTick;

class CMultiPlayerManager3 {
public:
    CMultiPlayerManager3() {}
    virtual ~CMultiPlayerManager3() {}

    static CMultiPlayerManager3* GetMultiPlayerManager3() { return s_pInstance; }

    void UpdateMPManager() {}
    void SetupAIManager(CAIManager* manager) { m_pAIManager = manager; }
    CAIManager* GetAIManager() const { return m_pAIManager; }

    bool IsHost() const { return m_nIsHost != 0; }
    int GetState() const { return m_nState; }
    void SetPauseSent(bool sent) { m_bPauseSent = sent; }
    const unsigned char* GetPauseRecord() const { return m_PauseRecord; }
    void SetPauseByParent(int) {}
    void SetPauseByChild(int) {}
    int GetAIDForAI() const { return m_nAIDForAI; }
    // Sends a message to every connected peer; 1.
    int SetMPData(const void*, unsigned short) { return 1; }
    // The host's state messages to the peer (MPMANAGER3_STATE numbers and three values).
    void EnterMPState(int state, int, int, int, bool) { m_nState = state; }
    bool IsCurrentMPState(int state) const { return m_nState == state; }

private:
    static CMultiPlayerManager3* s_pInstance;

    CAIManager* m_pAIManager;
    int m_nIsHost;
    int m_nState;
    int m_nAIDForAI;
    bool m_bPauseSent;
    unsigned char m_PauseRecord[10];
};
