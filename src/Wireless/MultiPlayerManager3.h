#pragma once
// The multiplayer match manager (a single instance, created when multiplayer is entered and owned
// by the application object). It keeps the two players' records, runs the multiplayer
// match-state machine and tells its owner about rematch requests and lost peers through the
// OnMsg_ notices, which the application's own subclass overrides.
// Interim: the members the application object, the match flow and the controller inputs use,
// until the multiplayer issue replaces it; no link, no messages.

#include "Wireless/GameNetwork.h"
#include "match/MatchLink.h"

class CAIManager;
class CMPM3State;

// The other side's pause countdown.
extern int g_iMPOtherPauseTick;

class CMultiPlayerManager3 : public CGameNetwork, public IMatchLink {
public:
    // Interim: the live manager registers itself, as the real one does.
    CMultiPlayerManager3() { s_pInstance = this; }
    virtual ~CMultiPlayerManager3();

    static CMultiPlayerManager3* GetMultiPlayerManager3() { return s_pInstance; }

    // Notices to the owner: a rematch was asked for, the parent was reached or lost, a child
    // device joined or left (its slot).
    virtual void OnMsg_RestartMatch() {}
    virtual void OnMsg_ConnectParent(int) {}
    virtual void OnMsg_ChildDisconnect(unsigned short) {}
    virtual void OnMsg_ChildConnect(unsigned short) {}
    virtual void OnMsg_ParentDisconnect() {}

    void UpdateMPManager() {}
    void SetupAIManager(CAIManager* manager) { m_pAIManager = manager; }
    CAIManager* GetAIManager() const { return m_pAIManager; }

    bool IsHost() const override { return m_nIsHost != 0; }
    // Interim: the parent or a child, as starting the link decides.
    void SetHost(bool host) { m_nIsHost = host ? 1 : 0; }
    int GetState() const { return m_nState; }
    void SetPauseSent(bool sent) { m_bPauseSent = sent; }
    const unsigned char* GetPauseRecord() const { return m_PauseRecord; }
    void SetPauseByParent(int) {}
    void SetPauseByChild(int) {}
    int GetAIDForAI() const override { return m_nAIDForAI; }
    // Sends a message to every connected peer; 1.
    int SetMPData(const void*, unsigned short) { return 1; }
    // The state change: a repeated state changes nothing; the state object is made anew.
    void EnterMPState(int state, int a1, int a2, int a3, bool resend);
    void EnterMPState(int state, int a1, int a2, int a3) override { EnterMPState(state, a1, a2, a3, false); }
    void EnterMPState(int state) { EnterMPState(state, 0, 0, 0, false); }
    bool IsCurrentMPState(int state) const override { return m_nState == state; }
    // The object of the current state; null for states without one.
    CMPM3State* GetCurMPState() const { return m_pCurState; }

    // Interim: the player slots and the match-running flag the controller inputs use.
    bool IsMatchRunning() const override { return m_nMatchRunning != 0; }
    int GetValidPlayerCount() const override { return m_PlayerInfo[0].valid + m_PlayerInfo[1].valid; }
    // The AID (1 or 2) of the i-th valid peer, 0 when none.
    int GetAIDFromValidChildByIndex(int i) const override { return i == 0 && m_PlayerInfo[1].valid ? 1 : 0; }
    // The slot of an AID (-1 the own one), null when it is not valid.
    MPPlayerInfo* GetPlayerInfoByAID(int aid) override;
    // The AID that leads a side: the lower slot playing for it, -1 none.
    int GetTeamLeader(int team) const;
    // On the parent: both players' team choices are cleared for the rematch.
    void ResetPlayerInfoWhenRestartMatch();
    // Tells the peer which footballers the two players control.
    int SendPlayerSwitchInfo() override;

    // The rest of the match's view of the link.
    int GetNetworkMode() const override { return m_iNetworkMode; }
    int GetLocalSide() const override;
    int GetOwnAID() const override { return m_nOwnAID; }
    bool TakeShootScore() override;
    bool IsOnlineLobbyMatch() const override;
    void OnLobbyMatchStart() override;
    void OnLobbyMatchEnd() override;
    int SendLobbyMatchResult(int ownGoals, int otherGoals) override;

    // Initialised here as well, as tests make the manager on the stack, where nothing is zeroed.
    int m_nMatchRunning{};
    int m_nOwnAID{};
    MPPlayerInfo m_PlayerInfo[2]{};

private:
    static CMultiPlayerManager3* s_pInstance;

    CAIManager* m_pAIManager{};
    int m_nIsHost{};
    int m_nState{};
    CMPM3State* m_pCurState{};
    int m_nAIDForAI{};
    bool m_bPauseSent{};
    unsigned char m_PauseRecord[10]{};
};
