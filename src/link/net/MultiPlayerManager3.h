#pragma once
// The multiplayer match manager (made when multiplayer is entered and owned by the application
// object, which hands it to the screens and the match). On top of the link it keeps the two
// players' records, runs the match-synchronisation state machine (one CMPM3State object at a
// time), queues the messages that arrive in sequence order in a fixed pool and hands each to its
// own handlers or to the state. The parent (AID 0) decides every state change and tells the
// child, which follows. It tells its owner about rematch requests and lost or departed peers
// through the OnMsg_ notices, which the application's own subclass overrides; a session that ends
// here tells the peer that its player left. The match reaches it through IMatchLink.
//
// Every message that has arrived is handled in the frame it arrives in, in sequence order, so no
// backlog builds; a message too large for a pool buffer is refused and counted.

#include "link/net/GameNetwork.h"
#include "link/net/LobbyMatch.h"
#include "match/MatchLink.h"

#include <cstdint>

class CAIManager;
class CKeypad;
class CMPM3State;
class MPFrameRecord;
struct _MPM3Message_P_Playing;

// The manager's own message types.
enum MPM3_MESSAGE {
    MPM3_MSG_ENTER_STATE = 1,
    MPM3_MSG_PLAYER_SWITCH = 2,
    MPM3_MSG_EXIT_INFO = 3,
    MPM3_MSG_RESTART = 4,
    MPM3_MSG_PAUSE = 5,
    MPM3_MSG_PAUSE_REQUEST = 6,
    // 7 is the relay link's own admission message (CGameNetwork::kRelayAdmissionType), which
    // never reaches the manager.
};

// Why a player's slot went, as the exit info says after the two valid flags: the player was lost
// (his device fell silent; the exit info's original six bytes say no more), left (he ended the
// match himself and his device said so), or his game never confirmed what a set-up step waited for
// within its time (a match server frees such a seat). A device that leaves sends the exit info
// itself, with its own slot no longer valid.
enum MPM3_EXIT_REASON {
    MPM3_EXIT_LOST = 0,
    MPM3_EXIT_LEFT = 1,
    MPM3_EXIT_UNCONFIRMED = 2,
};

// The codes of the pause messages (MPM3_MSG_PAUSE from the parent, MPM3_MSG_PAUSE_REQUEST from a
// child); a pause request is kept as its code + 1.
enum MPM3_PAUSE_CODE {
    MPM3_PAUSE_RESUME = 0,
    MPM3_PAUSE_PAUSE = 1,
    MPM3_PAUSE_OUTSIDE_MATCH = 3,
    MPM3_PAUSE_RESUME_OUTSIDE_MATCH = 5,
};

// One pooled receive buffer.
struct MPData {
    static constexpr int kCapacity = 500;
    uint16_t length{};
    uint16_t tag{};
    uint8_t* data{};
    uint8_t inUse{};
};

// The received-message queue: a doubly linked list over preallocated nodes, ascending by
// sequence number, no number twice.
template <typename T>
struct CLiteNodeT {
    uint32_t sequence{};
    T* item{};
    CLiteNodeT* next{};
    CLiteNodeT* prev{};
    uint8_t inUse{};
};

template <typename T, int N>
class CLiteListT {
public:
    CLiteListT() { Reset(); }
    // Returns false when the item was not taken (old, duplicate or no free node): the caller
    // keeps ownership then. With replace, an equal number takes the new item and *replaced
    // gets the old one.
    bool Insert(uint32_t sequence, T* item, bool replace, T** replaced);
    T* Head() const { return m_pHead ? m_pHead->item : nullptr; }
    // Removes the head and remembers its number.
    T* PopHead();
    int Count() const { return m_nCount; }
    uint32_t LastRemoved() const { return m_nLastRemoved; }
    // Empties the list (the caller frees the items first) and forgets the last number.
    void Reset();
    template <typename F>
    void ForEach(F f) const
    {
        for (CLiteNodeT<T>* n = m_pHead; n; n = n->next)
            f(n->item);
    }

private:
    CLiteNodeT<T>* m_pHead;
    CLiteNodeT<T>* m_pTail;
    int m_nCount{};
    uint32_t m_nLastRemoved{};
    bool m_bRemovedAny{};
    CLiteNodeT<T> m_Nodes[N];
};

template <typename T, int N>
inline void CLiteListT<T, N>::Reset()
{
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    m_nLastRemoved = 0;
    m_bRemovedAny = false;
    for (CLiteNodeT<T>& n : m_Nodes)
        n = CLiteNodeT<T>{};
}

template <typename T, int N>
inline bool CLiteListT<T, N>::Insert(uint32_t sequence, T* item, bool replace, T** replaced)
{
    if (replaced)
        *replaced = nullptr;
    // Older than (or the same as) what was handled last: dropped, unless the sender says keep.
    if (m_bRemovedAny && sequence <= m_nLastRemoved && !replace)
        return false;
    CLiteNodeT<T>* at = m_pHead;
    while (at && at->sequence < sequence)
        at = at->next;
    if (at && at->sequence == sequence) {
        if (!replace)
            return false;
        if (replaced)
            *replaced = at->item;
        at->item = item;
        return true;
    }
    CLiteNodeT<T>* node = nullptr;
    for (CLiteNodeT<T>& n : m_Nodes)
        if (!n.inUse) {
            node = &n;
            break;
        }
    if (!node)
        return false;
    node->inUse = 1;
    node->sequence = sequence;
    node->item = item;
    node->next = at;
    node->prev = at ? at->prev : m_pTail;
    if (node->prev)
        node->prev->next = node;
    else
        m_pHead = node;
    if (at)
        at->prev = node;
    else
        m_pTail = node;
    ++m_nCount;
    return true;
}

template <typename T, int N>
inline T* CLiteListT<T, N>::PopHead()
{
    CLiteNodeT<T>* node = m_pHead;
    if (!node)
        return nullptr;
    m_pHead = node->next;
    if (m_pHead)
        m_pHead->prev = nullptr;
    else
        m_pTail = nullptr;
    --m_nCount;
    m_nLastRemoved = node->sequence;
    m_bRemovedAny = true;
    T* item = node->item;
    *node = CLiteNodeT<T>{};
    return item;
}

class CMultiPlayerManager3 : public CGameNetwork, public IMatchLink {
public:
    static constexpr int kPoolSize = 100;
    static constexpr int kEnterRepeats = 6;
    static constexpr int kEnterMessageBytes = 10;
    // On a relay the two players are its children with these AIDs (slots 0 and 1).
    static constexpr int kRelayFirstAID = 1;
    static constexpr int kRelaySecondAID = 2;
    // The other device's pause is shown counting down from this many seconds.
    static constexpr int kOtherPauseSeconds = 60;
    // The frame-rate factor outside a multiplayer session.
    static constexpr int kDefaultFpsModify = 20;
    // The exit info: the valid flags alone, or with the reason after them.
    static constexpr int kExitInfoBytes = 6;
    static constexpr int kExitInfoReasonBytes = 8;
    // A departure goes out this many times (datagrams may be lost): the leaving device's own in
    // one go as it closes, the parent's over as many frames.
    static constexpr int kExitRepeats = 3;

    CMultiPlayerManager3();
    ~CMultiPlayerManager3() override;

    // Notices to the owner: a rematch was asked for, the parent was reached or lost, a child
    // device joined or left (its slot).
    virtual void OnMsg_RestartMatch() {}
    virtual void OnMsg_ConnectParent(int) {}
    virtual void OnMsg_ChildDisconnect(unsigned short) {}
    virtual void OnMsg_ChildConnect(unsigned short) {}
    virtual void OnMsg_ParentDisconnect() {}
    // A player said he left (his slot), before the notice of his slot's loss: a relay host frees
    // his seat.
    virtual void OnMsg_PlayerLeft(unsigned short) {}
    // A state has been entered (whoever decided it).
    virtual void OnMsg_StateEntered(int) {}
    // The frame record of a snapshot about to be sent (see MPFrameRecord): keyed by the link's
    // next sequence number; a host that numbers each device's datagrams apart keys one line per
    // device.
    virtual void RecordSentFrame(const _MPM3Message_P_Playing& frame);

    // Link callbacks.
    void OnChildConnected(int aid, const char* name) override;
    void OnDataReceived(int aid, void* data, int length) override;
    void OnDisconnected(int aid) override;
    // Whether a device's message is one the current state reads: the state's own type, whole. A
    // keep-alive or a message of another state is not (a relay host tells a live game from an
    // endpoint that only holds its seat by it).
    bool IsStateMessage(const void* data, int length) const;
    void OnConnectFinished(bool ok) override;
    // While the teams are agreed, a relay appends the device's index to its messages.
    static constexpr int kRelayIndexBytes = 4;
    int RelayTrailerBytes() const override
    {
        return m_iNetworkMode == NETWORK_RELAY && m_nState == MPM3_STATE_SELECTTEAM ? kRelayIndexBytes : 0;
    }
    // The frame record the program keeps (null: none).
    void SetFrameRecord(MPFrameRecord* record) { m_pFrameRecord = record; }
    MPFrameRecord* GetFrameRecord() const { return m_pFrameRecord; }
    // This device's database version, which the side agreement compares (the extra teams are
    // open only when both devices have the same).
    void SetOwnDBVersion(int version) { m_iOwnDBVersion = version; }
    int GetOwnDBVersion() const { return m_iOwnDBVersion; }
    // A draw of lo..hi for the match settings (stadium seeds, ball, kick-off side): not the
    // match's own sequence.
    int SettingsRandom(int lo, int hi);

    // Keeps the match core, takes the remote keypads from the application, starts searching and
    // allocates the pool and the queue.
    void SetupAIManager(CAIManager* manager);
    CAIManager* GetAIManager() const { return m_pAIManager; }
    // Keeps the match core alone: no keypads from an application, no search for rooms (a host
    // that brings its own front, the relay).
    void AttachAIManager(CAIManager* manager) { m_pAIManager = manager; }
    // The keypads that take the peers' keys (tests and the application may set them).
    void SetRemoteKeypads(CKeypad* first, CKeypad* second);
    CKeypad* GetRemoteKeypad(int i) const { return i >= 0 && i < 2 ? m_pRemoteKeypad[i] : nullptr; }
    // The device's own keypad, whose keys a child sends.
    void SetLocalKeypad(CKeypad* keypad) { m_pLocalKeypad = keypad; }
    CKeypad* GetLocalKeypad() const { return m_pLocalKeypad; }

    uint32_t StartHost();
    uint32_t StartConnect(int index);
    uint32_t StartConnect(const char* address);
    uint32_t StartConnect(const char* address, int port);
    int StartClient(const char* address, int port);
    int StartServer(const char*, int) { return 1; }
    int StartBluetoothHost();
    int StartBluetoothConnect();

    void UpdateMPManager();
    // Sends one message to the peer; 1.
    int SetMPData(const void* data, unsigned short length);
    void SendRestartMatchInfo();
    // The exit info: both slots' valid flags and why a slot went.
    int SendClientExitInfo();
    // This device's player ends the session: the peer (or the relay) is told that he left, so
    // that the other player hears why at once and a relay frees the seats. Once per session;
    // Release says it too, so every way out of a live session does.
    void AnnounceLeaving();
    // Whether the other player left on purpose (said so), rather than being lost.
    bool HasPeerLeft() const { return m_bPeerLeft; }
    // Whether the match server freed the other player's seat because his game did not confirm a
    // set-up step in time.
    bool HasPeerNotConfirmed() const { return m_bPeerUnconfirmed; }
    // Whether the match server itself fell silent (this device's link to it is lost), rather than
    // the other player.
    bool IsMatchServerLost() const { return m_bServerLost; }
    int SendPlayerSwitchInfo() override;

    // The state change: a repeated state changes nothing; the state object is made anew.
    void EnterMPState(int state, int a1, int a2, int a3, bool resend);
    void EnterMPState(int state, int a1, int a2, int a3) override { EnterMPState(state, a1, a2, a3, false); }
    void EnterMPState(int state) { EnterMPState(state, 0, 0, 0, false); }
    bool IsCurrentMPState(int state) const override;
    int GetState() const { return m_nState; }
    int GetPrevState() const { return m_nPrevState; }
    CMPM3State* GetCurMPState() const { return m_pCurState; }

    bool IsHost() const override { return m_nIsParent != 0; }
    // A relay host: the parent of link type 3, which plays no side itself and serves two remote
    // players (AIDs 1 and 2, slots 0 and 1). The states' host code then addresses both.
    bool IsRelayHost() const { return m_nIsParent != 0 && m_iNetworkMode == NETWORK_RELAY; }
    // The keys the host received from each slot's device go to that slot's remote keypad: both
    // on a relay host, the child's (slot 1) otherwise.
    void FeedRemoteKeys(const uint32_t keys[2]);
    // The name this device's player goes by in a relay session (the device name until the
    // caller gives another); the team agreement sends it to the relay.
    void SetLocalName(const char* name);
    const char* GetLocalName() const { return m_szLocalName; }
    // The parent or a child without a link (a device set up by hand, as tests do).
    void SetHost(bool host) { m_nIsParent = host ? 1 : 0; }
    bool IsFirstClient() const { return m_nOwnAID == 1; }
    void SetPlayerInfo(const char* name, int aid);
    void ResetPlayerInfo(int aid);
    void ResetPlayerInfoWhenRestartMatch();
    MPPlayerInfo* GetPlayerInfoByAID(int aid) override;
    // The slot itself (no validity test; 0 or 1), for the states.
    MPPlayerInfo* GetSlot(int slot) { return slot >= 0 && slot < 2 ? &m_PlayerInfo[slot] : nullptr; }
    int GetPlayerNumberByAID(int aid);
    int GetTeamLeader(int team) const;
    int GetValidPlayerCount() const override;
    int GetAIDForAI() const override;
    int GetAIDFromValidChildByIndex(int i) const override;
    int GetOwnAID() const override { return m_nOwnAID; }
    // Who the match names as the pausing device when this device pauses: its own AID (the host
    // of a local link 0, its other device 1; the match server's devices 1 and 2), as the pause
    // messages carry it. (Not its input slot: on the match server AID 2 plays input 1.)
    int GetPauserId() const { return m_nOwnAID; }
    // Whether the match is paused by this device (it then drives the pause menu).
    bool IsPausedHere() const;
    // A relay's device learns its AID from the team agreement (logged when it changes).
    void SetOwnAID(int aid);
    int GetChosenRoom() const { return m_nChosenRoom; }
    // Whether an enter message names a state and values the child can build.
    static bool IsValidEnterMessage(const uint8_t* message);

    // Pause and resume.
    void SetPauseByParent(int pause);
    void SetPauseByChild(int pause);
    void SetPauseSent(bool sent) { m_bPauseSent = sent; }
    // The current enter message (the parent sends it at once when it pauses).
    const unsigned char* GetPauseRecord() const { return m_CurEnter; }
    const unsigned char* GetCurrentEnterMessage() const { return m_CurEnter; }
    int GetPauseRequest() const { return m_nPauseRequest; }
    int GetPauseOwner() const { return m_nPauseOwner; }
    // The countdown of a pause the other device started, in frames: set when that pause takes
    // effect (or this device asks for one), shown and lowered by the match screen.
    int GetOtherPauseTick() const { return m_iMPOtherPauseTick; }
    void SetOtherPauseTick(int frames) { m_iMPOtherPauseTick = frames; }

    // Diagnostics: messages refused for their size, dropped for want of a buffer or as old.
    int GetOversizeCount() const { return m_nOversize; }
    int GetDroppedCount() const { return m_nDropped; }
    int GetQueuedCount() const { return m_Queue.Count(); }
    // The link sequence of the message being handled (the last one taken from the queue).
    uint32_t GetHandledSequence() const { return m_Queue.LastRemoved(); }

    // The match's view of the link.
    bool IsMatchRunning() const override { return m_nMatchRunning != 0; }
    void SetMatchRunning(bool on) { m_nMatchRunning = on ? 1 : 0; }
    int GetNetworkMode() const override { return m_iNetworkMode; }
    int GetLocalSide() const override;
    // The local user's side, 0 or 1: in a multiplayer session (mp) the side this device's player
    // chose, otherwise the user's side in the current competition (home when there is none).
    static int LocalUserSide(const CMultiPlayerManager3* mp);
    bool TakeShootScore() override;
    bool IsOnlineLobbyMatch() const override;
    void OnLobbyMatchStart() override;
    void OnLobbyMatchEnd() override;
    int SendLobbyMatchResult(int ownGoals, int otherGoals) override;
    // The lobby session that launched this match (null: a local-network match).
    void SetLobbyMatch(ILobbyMatch* lobby) { m_pLobbyMatch = lobby; }
    ILobbyMatch* GetLobbyMatch() const { return m_pLobbyMatch; }

    // Frees the pool, the queue and the sockets; idle again.
    void Release();

    int m_nMatchRunning{};
    MPPlayerInfo m_PlayerInfo[2]{};

protected:
    // A child device is gone (lost, left, or freed unconfirmed): its slot, its queued messages,
    // the notices, and the exit info with the reason for the others.
    void ChildGone(int aid, int reason);

private:
    uint32_t FinishConnect(uint32_t result);
    void QueueMessage(const void* data, int length);
    void HandleQueued();
    void HandleReceivedData(int sender, const uint8_t* data, int length);
    void PassOn(int sender, const uint8_t* data, int length);
    void ApplyPendingEnter();
    void ReleaseData(MPData* data);
    void ResetQueue();
    void ParentPauseStep();
    void ChildPauseStep(bool entered);
    void OnParentPauseMessage(int sender, const uint8_t* data, int length);
    // The exit info from the other device or the relay (a child), or from a device that says it
    // leaves (a parent: its own slot only).
    void OnChildExitInfo(const uint8_t* data, int length);
    void OnParentExitInfo(int sender, const uint8_t* data, int length);
    // A relay's device: the match server has been silent beyond the idle span (the link is then
    // lost); true when it was.
    bool MatchServerSilent();
    void OnChildPauseMessage(const uint8_t* data, int length);
    void SetAIPaused(bool paused, int pauser);
    bool IsAIPaused() const;
    int FpsModify() const;
    int SlotOfAID(int aid) const { return m_iNetworkMode == NETWORK_RELAY ? aid - 1 : aid; }
    // The countdown of a pause this device did not start.
    void StartOtherPauseCountdown() { m_iMPOtherPauseTick = kOtherPauseSeconds * FpsModify(); }

    int m_nPauseRequester{};
    int m_nPauseOwner{-1};
    int m_nPauseRequest{};
    // Frames in which the exit info still goes out, and the reason it gives.
    int m_nExitInfoPending{};
    int m_nExitReason{MPM3_EXIT_LOST};
    bool m_bLeaving{};
    bool m_bPeerLeft{};
    bool m_bPeerUnconfirmed{};
    bool m_bServerLost{};
    // When a datagram last came (a device's clock; 0 before the first).
    uint32_t m_nLastHeardMs{};
    int m_nEnterCounter{};
    int m_nPrevState{};
    unsigned char m_PrevEnter[kEnterMessageBytes]{};
    unsigned char m_CurEnter[kEnterMessageBytes]{};
    CMPM3State* m_pCurState{};
    ILobbyMatch* m_pLobbyMatch{};
    int m_nState{};
    CKeypad* m_pRemoteKeypad[2]{};
    CKeypad* m_pLocalKeypad{};
    CAIManager* m_pAIManager{};
    int m_nChosenRoom{};
    int m_nOwnAID{};
    bool m_bOwnAIDLogged = false;
    int m_nIsParent{};
    bool m_bPauseSent{};
    char m_szLocalName[32]{};
    bool m_bReleased{};

    MPData* m_pPool[kPoolSize]{};
    CLiteListT<MPData, kPoolSize> m_Queue;
    int m_nOversize{};
    int m_nDropped{};
    bool m_bHandling{};
    int m_iMPOtherPauseTick{};
    int m_iOwnDBVersion{};
    uint32_t m_nSettingsRandom{};
    MPFrameRecord* m_pFrameRecord{};
};
