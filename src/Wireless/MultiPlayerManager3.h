#pragma once
// The multiplayer match manager (a single instance, created when multiplayer is entered).
// Interim: the members the application object's pause and resume and the match flow use, until
// the multiplayer issue replaces it.

class CAIManager;

// Interim: a player slot of the manager (one per AID).
struct MPPlayerInfo {
    unsigned char valid;
    char name[32];
    signed char team;            // -1 none, else the side
    unsigned char playerNumber;  // the controlled footballer's index in his side, 255 none
};

// The other side's pause countdown.
extern int g_iMPOtherPauseTick;

class CMultiPlayerManager3 {
public:
    // Interim: the live manager registers itself, as the real one does.
    CMultiPlayerManager3() { s_pInstance = this; }
    virtual ~CMultiPlayerManager3()
    {
        if (s_pInstance == this)
            s_pInstance = nullptr;
    }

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

    // Interim: the player slots and the match-running flag the controller inputs use.
    bool IsMatchRunning() const { return m_nMatchRunning != 0; }
    int GetValidPlayerCount() const { return m_PlayerInfo[0].valid + m_PlayerInfo[1].valid; }
    // The AID (1 or 2) of the i-th valid peer, 0 when none.
    int GetAIDFromValidChildByIndex(int i) const { return i == 0 && m_PlayerInfo[1].valid ? 1 : 0; }
    // The slot of an AID (-1 the own one), null when it is not valid.
    MPPlayerInfo* GetPlayerInfoByAID(int aid);
    // Tells the peer which footballers the two players control.
    int SendPlayerSwitchInfo();

    int m_nMatchRunning;
    int m_nOwnAID;
    MPPlayerInfo m_PlayerInfo[2];

private:
    static CMultiPlayerManager3* s_pInstance;

    CAIManager* m_pAIManager;
    int m_nIsHost;
    int m_nState;
    int m_nAIDForAI;
    bool m_bPauseSent;
    unsigned char m_PauseRecord[10];
};
