/*
 * Runs one two-player session on a device: it opens the link as host or child, steps through the
 * match states and shares pauses, departures and player data with the other side. The host decides
 * the state and repeats each change for several frames; the child parks the message and enters the
 * state in its own frame step. UpdateMPManager drives a frame in a fixed order: the link, the
 * messages received, state changes and pauses, then the current state. Messages wait in a queue
 * drawn from a fixed pool of buffers, except on a relay host, which handles them on arrival, and
 * what the manager does not consume goes to the current state.
 */
#include "link/net/MultiPlayerManager3.h"

#include "link/net/MPFrameRecord.h"
#include "link/net/MPM3State.h"
#include "app/GameApp.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Keypad.h"
#include "engine/XorShift.h"
#include "match/AIManager.h"
#include "match/InputManager.h"
#include "match/team/Team.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <cstring>
#include <unistd.h>

namespace {
// The highest goal count IsValidEnterMessage accepts for either side in a half-end message.
constexpr int CTeamGoalLimit = CTeam::kMaxGoalRecords;
}

// ---- construction -------------------------------------------------------------------------------

CMultiPlayerManager3::CMultiPlayerManager3()
{
    ResetPlayerInfo(-1);
    m_nPauseOwner = -1;
    // The buffers are made once and then lent out through their inUse flag, so receiving a message
    // allocates nothing. Release frees them.
    for (MPData*& d : m_pPool) {
        d = new MPData{};
        d->data = new uint8_t[MPData::kCapacity];
    }
    // The settings draws differ from run to run and from device to device.
    m_nSettingsRandom = (GetMonotonicMs() ^ uint32_t(::getpid()) << 12) | 1u;
}

// The seed has its lowest bit set, so the generator never starts from zero, a state a xorshift
// cannot leave.
int CMultiPlayerManager3::SettingsRandom(int lo, int hi) { return lo + XorShift32UpTo(m_nSettingsRandom, hi - lo); }

CMultiPlayerManager3::~CMultiPlayerManager3() { Release(); }

// May be called more than once: the destructor calls it again after an explicit release, and the
// flag turns the second call into nothing.
void CMultiPlayerManager3::Release()
{
    if (m_bReleased)
        return;
    // Whatever ends a live session (a way out of a screen, the window closed), the other player
    // hears that this one left.
    AnnounceLeaving();
    // Raised only after AnnounceLeaving, which sends nothing once it is set. HandleQueued also
    // tests it, so a handler that releases the manager ends the loop there.
    m_bReleased = true;
    if (IGameApp* app = GameApp())
        app->SetFpsModify(kDefaultFpsModify);
    delete m_pCurState;
    m_pCurState = nullptr;
    m_nState = MPM3_STATE_NONE;
    // The queue holds pointers into the pool, so it is emptied before the buffers are deleted.
    m_Queue.Reset();
    for (MPData*& d : m_pPool) {
        if (d)
            delete[] d->data;
        delete d;
        d = nullptr;
    }
    Stop();
}

void CMultiPlayerManager3::SetupAIManager(CAIManager* manager)
{
    m_pAIManager = manager;
    if (IGameApp* app = GameApp()) {
        m_pLocalKeypad = app->GetKeypad(0);
        // On the local network the child's keys go to the second keypad; a relay's two
        // clients use the second and third.
        const bool relay = m_iNetworkMode == NETWORK_RELAY;
        // The index is the player's slot. A relay host has both players remote, so slot 0 gets
        // keypad 1 and slot 1 keypad 2; otherwise slot 0 plays on this device's own keypad and has
        // no remote one.
        m_pRemoteKeypad[0] = relay ? app->GetKeypad(1) : nullptr;
        m_pRemoteKeypad[1] = app->GetKeypad(relay ? 2 : 1);
    }
    InitializeNetwork();
    StartDiscover();
}

void CMultiPlayerManager3::SetRemoteKeypads(CKeypad* first, CKeypad* second)
{
    m_pRemoteKeypad[0] = first;
    m_pRemoteKeypad[1] = second;
}

// ---- starting -----------------------------------------------------------------------------------

uint32_t CMultiPlayerManager3::StartHost()
{
    // The role is set before EnterMPState runs, because only a parent packs the state change for
    // sending.
    m_nIsParent = 1;
    ResetPlayerInfo(-1);
    const uint32_t result = StartParent();
    m_nOwnAID = kParentAID;
    // A relay host is not a player itself, so its seats stay empty until devices connect.
    if (m_iNetworkMode != NETWORK_RELAY)
        SetPlayerInfo(GetDeviceName(), kParentAID);
    // EnterMPState copies this into m_PrevEnter, so clearing it keeps a change from an earlier
    // session from being taken for the way back.
    std::memset(m_CurEnter, 0, sizeof m_CurEnter);
    EnterMPState(MPM3_STATE_SELECTSIDE);
    return result;
}

uint32_t CMultiPlayerManager3::StartConnect(int index)
{
    const _Network_Discover_ParentInfo* info = GetHostInfo(index);
    if (index < 0 || !info) {
        // A refused index is reported through the same callback as a failed handshake, so the
        // owner hears of every failure in one place and need not rely on the return value.
        OnMsg_ConnectParent(0);
        return kFail;
    }
    m_nIsParent = 0;
    ResetPlayerInfo(-1);
    m_nChosenRoom = index;
    return FinishConnect(StartChild(*info));
}

uint32_t CMultiPlayerManager3::StartConnect(const char* address) { return StartConnect(address, kFirstRoomPort); }

uint32_t CMultiPlayerManager3::StartConnect(const char* address, int port)
{
    if (!address) {
        OnMsg_ConnectParent(0);
        return kFail;
    }
    _Network_Discover_ParentInfo info{};
    info.port = port;
    // The structure starts zeroed and the copy stops one byte short, so the address stays
    // terminated; a longer one is cut.
    std::strncpy(info.address, address, sizeof info.address - 1);
    m_nIsParent = 0;
    ResetPlayerInfo(-1);
    m_nChosenRoom = -1;
    return FinishConnect(StartChild(info));
}

// A result of 0 means only that the attempt has begun, not that the host has answered. Any other
// value is reported as a failure at once.
uint32_t CMultiPlayerManager3::FinishConnect(uint32_t result)
{
    // The handshake goes on over the next frames; OnConnectFinished tells how it ended.
    if (result != 0)
        OnMsg_ConnectParent(0);
    return result;
}

void CMultiPlayerManager3::OnConnectFinished(bool ok)
{
    if (!ok) {
        OnMsg_ConnectParent(0);
        return;
    }
    // The link knows this device's AID only after the handshake, and the state created below is
    // built with it, so it is fetched first.
    m_nOwnAID = GetNetAID();
    OnMsg_ConnectParent(1);
    EnterMPState(MPM3_STATE_SELECTSIDE);
}

// Joins a match server. Unlike StartConnect, where 0 means the attempt is under way, this returns
// 1 on success and 0 when the socket cannot be opened.
int CMultiPlayerManager3::StartClient(const char* address, int port)
{
    if (!StartClientSocket(address, port))
        return 0;
    if (!m_szLocalName[0])
        SetLocalName(GetDeviceName());
    m_nIsParent = 0;
    // A starting value; SetOwnAID replaces it when the device's number on the match server is
    // known.
    m_nOwnAID = kChildAID;
    StartChild_OL(GetRelaySocket(), GetRelayAddress());
    // Starts the silence clock. MatchServerSilent treats 0 as not running, so without this a
    // server that never sends anything would go unnoticed.
    m_nLastHeardMs = Now();
    EnterMPState(MPM3_STATE_SELECTTEAM);
    return 1;
}

int CMultiPlayerManager3::StartBluetoothHost()
{
    StartBluetooth(true);
    m_nOwnAID = kParentAID;
    m_nIsParent = 1;
    EnterMPState(MPM3_STATE_SELECTSIDE);
    return 1;
}

int CMultiPlayerManager3::StartBluetoothConnect()
{
    StartBluetooth(false);
    m_nIsParent = 0;
    m_nOwnAID = kChildAID;
    EnterMPState(MPM3_STATE_SELECTSIDE);
    return 1;
}

// ---- the state machine ----------------------------------------------------------------------------

void CMultiPlayerManager3::EnterMPState(int state, int a1, int a2, int a3, bool)
{
    // Entering the current state again does nothing, even with other arguments.
    if (state == m_nState)
        return;
    m_nPrevState = m_nState;
    // On the host m_CurEnter still holds the change that led to the state being left, so
    // m_PrevEnter becomes the way back after a pause. On a child the arriving message has already
    // overwritten m_CurEnter, so there the copy is no such way back.
    std::memcpy(m_PrevEnter, m_CurEnter, sizeof m_CurEnter);
    delete m_pCurState;
    m_pCurState = nullptr;
    m_nState = state;
    const int aid = m_nOwnAID;
    switch (state) {
    case MPM3_STATE_SELECTSIDE:
        StartGame(0);
        m_pCurState = new CMPM3State_SelectSide(this, aid);
        break;
    case MPM3_STATE_SELECTTEAM:
        // The sides agreed (0 home, 1 away): each device's log says which it plays.
        GV_LOG_INFO("[MP] sides: %d and %d", int(m_PlayerInfo[0].team), int(m_PlayerInfo[1].team));
        StartGame(1);
        m_pCurState = new CMPM3State_SelectTeam(this, aid);
        break;
    case MPM3_STATE_MATCHSETTING: m_pCurState = new CMPM3State_MatchSetting(this, aid); break;
    case MPM3_STATE_SELECTSTRIP: m_pCurState = new CMPM3State_SelectStrip(this, aid); break;
    case MPM3_STATE_SUBMAIN: m_pCurState = new CMPM3State_SubMain(this, aid); break;
    case MPM3_STATE_LOADING: m_pCurState = new CMPM3State_Loading(this, aid); break;
    case MPM3_STATE_ENTRANCE: m_pCurState = new CMPM3State_Entrance(this, aid); break;
    case MPM3_STATE_KICKOFF: m_pCurState = new CMPM3State_MatchKickOff(this, aid, a1, a2); break;
    case MPM3_STATE_PLACEMENT: m_pCurState = new CMPM3State_Placement(this, aid, a1, a2, a3); break;
    case MPM3_STATE_PENALTY: m_pCurState = new CMPM3State_Penalty(this, aid, a1, a2, a3); break;
    case MPM3_STATE_HALFEND: m_pCurState = new CMPM3State_HalfEnd(this, aid, a1, a2); break;
    case MPM3_STATE_RESULT: m_pCurState = new CMPM3State_Result(this, aid); break;
    case MPM3_STATE_CARD: m_pCurState = new CMPM3State_Card(this, aid, a1, a2, a3); break;
    case MPM3_STATE_PLAYING: m_pCurState = new CMPM3State_Playing(this, aid); break;
    default: break;
    }
    GV_LOG_INFO("[MP] state %d", state);
    OnMsg_StateEntered(state);
    // The message is five 16-bit values: the type, the state and three arguments. On the host
    // m_nEnterCounter is the number of sends still to make, and UpdateMPManager makes one a frame;
    // on a child the same field only marks a change waiting to be applied.
    if (m_nIsParent && state > MPM3_STATE_IDLE) {
        MPPut16(m_CurEnter, MPM3_MSG_ENTER_STATE);
        MPPut16(m_CurEnter + 2, unsigned(state));
        MPPut16(m_CurEnter + 4, unsigned(a1));
        MPPut16(m_CurEnter + 6, unsigned(a2));
        MPPut16(m_CurEnter + 8, unsigned(a3));
        m_nEnterCounter = kEnterRepeats;
    }
}

bool CMultiPlayerManager3::IsCurrentMPState(int state) const
{
    // Asks the state object and not m_nState, so the answer is false whenever no object exists.
    return m_pCurState && m_pCurState->GetState() == state;
}

void CMultiPlayerManager3::ApplyPendingEnter()
{
    if (!m_nEnterCounter)
        return;
    // Cleared before the state is entered, so the same change cannot be applied twice.
    m_nEnterCounter = 0;
    const int state = MPGet16(m_CurEnter + 2);
    // The int16_t casts bring negative arguments back: an AID of -1 travels as 0xFFFF and would
    // otherwise arrive as 65535.
    EnterMPState(state, int16_t(MPGet16(m_CurEnter + 4)), int16_t(MPGet16(m_CurEnter + 6)),
                 int16_t(MPGet16(m_CurEnter + 8)), false);
}

// Checks the arguments before they reach a state's constructor. It reads ten bytes without knowing
// the length, so the caller must test that first. States that take no arguments pass whatever the
// rest holds.
bool CMultiPlayerManager3::IsValidEnterMessage(const uint8_t* m)
{
    const int state = MPGet16(m + 2);
    const int a = int16_t(MPGet16(m + 4)), b = int16_t(MPGet16(m + 6)), c = int16_t(MPGet16(m + 8));
    auto isAid = [](int v) { return v >= -1 && v <= 2; };
    auto isPeriod = [](int v) { return v >= 0 && v <= 5; };
    switch (state) {
    case MPM3_STATE_SELECTSIDE:
    case MPM3_STATE_SELECTTEAM:
    case MPM3_STATE_MATCHSETTING:
    case MPM3_STATE_SELECTSTRIP:
    case MPM3_STATE_LOADING:
    case MPM3_STATE_ENTRANCE:
    case MPM3_STATE_RESULT:
    case MPM3_STATE_PLAYING: return true;
    case MPM3_STATE_SUBMAIN: return (a == 0 || a == 1) && isAid(b);
    // Two flags packed in one value, one in each byte: 0x0101 passes, while 0x0002 and 0x0200 are
    // refused.
    case MPM3_STATE_KICKOFF: return (a & 0xFF) <= 1 && ((a >> 8) & 0xFF) <= 1;
    case MPM3_STATE_PLACEMENT: return a >= 4 && a <= 8 && (b == 0 || b == 1);
    case MPM3_STATE_PENALTY: return isAid(a) && isAid(b) && isPeriod(c & 0xFF);
    // Both goal counts share the first argument: 0x0203 carries 3 in the low byte and 2 in the
    // high byte, and each is held to the limit on its own.
    case MPM3_STATE_HALFEND: return (a & 0xFF) <= CTeamGoalLimit && ((a >> 8) & 0xFF) <= CTeamGoalLimit && isPeriod(b);
    case MPM3_STATE_CARD: return (a == 0 || a == 1) && b >= 10 && b <= 13 && c >= 0 && c <= 10;
    default: return false;
    }
}

// ---- receiving ------------------------------------------------------------------------------------

void CMultiPlayerManager3::OnDataReceived(int aid, void* data, int length)
{
    // A relay host hears two devices, each with its own sequence: their messages are handled as
    // they arrive, with the sender's AID (the link reads them inside this frame's step).
    if (IsRelayHost()) {
        if (!data || length <= 0 || (aid != kRelayFirstAID && aid != kRelaySecondAID))
            return;
        // A length equal to the capacity is refused too, so the longest message accepted is one
        // byte shorter than the buffer.
        if (length >= MPData::kCapacity) {
            ++m_nOversize;
            return;
        }
        uint8_t copy[MPData::kCapacity];
        std::memcpy(copy, data, std::size_t(length));
        HandleReceivedData(aid, copy, length);
        return;
    }
    // Every arrival restarts the silence clock, even a message that QueueMessage then refuses.
    m_nLastHeardMs = Now();
    QueueMessage(data, length);
}

bool CMultiPlayerManager3::IsStateMessage(const void* data, int length) const
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    // The type must belong to the current state and the message must be at least as long as that
    // state expects. The length is tested before the type is read, so a one-byte message is turned
    // down without reading past it.
    return m && m_pCurState && length >= 2 && MPGet16(m) == unsigned(MPM3MessageTypeOf(m_nState)) &&
           length >= m_pCurState->DeviceMessageBytes();
}

void CMultiPlayerManager3::ReleaseData(MPData* data)
{
    if (data)
        data->inUse = 0;
}

void CMultiPlayerManager3::QueueMessage(const void* data, int length)
{
    if (!data || length <= 0)
        return;
    if (length >= MPData::kCapacity) {
        ++m_nOversize;
        GV_LOG_WARN("[MP] a message of %d bytes is too large for a receive buffer; refused", length);
        return;
    }
    const bool keep = GetKeepFlag();
    MPData* buffer = nullptr;
    // With the keep flag set, a full pool costs the oldest queued message and not the new one: the
    // first pass finds nothing, the head of the queue is given back, and the second pass takes
    // that buffer. Without the flag the new message is dropped and counted.
    for (int attempt = 0; attempt < 2 && !buffer; ++attempt) {
        for (MPData* d : m_pPool)
            if (d && !d->inUse) {
                buffer = d;
                break;
            }
        if (!buffer && keep && attempt == 0)
            ReleaseData(m_Queue.PopHead());
    }
    if (!buffer) {
        ++m_nDropped;
        return;
    }
    buffer->inUse = 1;
    buffer->length = uint16_t(length);
    buffer->tag = 0;
    std::memcpy(buffer->data, data, std::size_t(length));
    MPData* replaced = nullptr;
    // A buffer the queue refuses, and one it displaces for this message, must both go back to the
    // pool; otherwise they would stay marked in use and the pool would shrink for good.
    if (!m_Queue.Insert(uint32_t(m_iPrvReceiveIndex), buffer, keep, &replaced)) {
        ReleaseData(buffer);
        ++m_nDropped;
    }
    ReleaseData(replaced);
}

// Gives the buffers back before emptying the queue. Resetting the queue alone would leave them
// marked in use with nothing pointing to them.
void CMultiPlayerManager3::ResetQueue()
{
    m_Queue.ForEach([this](MPData* d) { ReleaseData(d); });
    m_Queue.Reset();
}

void CMultiPlayerManager3::HandleQueued()
{
    // Only a relay host hears more than one device, and it does not use the queue, so the sender
    // follows from this device's role.
    const int sender = m_nIsParent ? kChildAID : kParentAID;
    // Everything that has arrived is handled now, in sequence order.
    while (m_Queue.Count() > 0 && !m_bReleased) {
        MPData* d = m_Queue.PopHead();
        if (!d)
            break;
        // The message is copied out and its buffer returned before it is handled, because a
        // handler may empty the queue (ChildGone does) or release the manager and with it the
        // pool.
        uint8_t copy[MPData::kCapacity];
        const int length = d->length;
        std::memcpy(copy, d->data, std::size_t(length));
        ReleaseData(d);
        HandleReceivedData(sender, copy, length);
    }
}

// Sorts a message by its type and this device's role. A case that returns has consumed the
// message; one that breaks lets the current state see it as well, as unknown types do.
void CMultiPlayerManager3::HandleReceivedData(int sender, const uint8_t* data, int length)
{
    if (length < 2)
        return;
    const int type = MPGet16(data);
    if (!m_nIsParent) {
        switch (type) {
        case MPM3_MSG_ENTER_STATE: {
            if (length < kEnterMessageBytes || !IsValidEnterMessage(data))
                return;
            // A second state change arriving before the first was applied: the first is entered
            // now, so the child passes every state the host passed.
            if (m_nEnterCounter && std::memcmp(m_CurEnter, data, kEnterMessageBytes) != 0)
                ApplyPendingEnter();
            // The first copy of a change is parked and applied in the same frame's step. Later
            // copies then name the state already entered with nothing pending, and are dropped
            // here.
            if (MPGet16(data + 2) == unsigned(m_nState) && !m_nEnterCounter)
                return; // the repeats of the state already entered
            std::memcpy(m_CurEnter, data, kEnterMessageBytes);
            m_nEnterCounter = 1;
            return;
        }
        case MPM3_MSG_PLAYER_SWITCH:
            // Each names a footballer 0..10 of its side, or none (255).
            if (length >= 4 && (data[2] <= 10 || data[2] == 255) && (data[3] <= 10 || data[3] == 255)) {
                m_PlayerInfo[0].playerNumber = data[2];
                m_PlayerInfo[1].playerNumber = data[3];
            }
            return;
        case MPM3_MSG_EXIT_INFO:
            OnChildExitInfo(data, length);
            return;
        case MPM3_MSG_RESTART:
            OnMsg_RestartMatch();
            break;
        case MPM3_MSG_PAUSE:
            OnChildPauseMessage(data, length);
            return;
        case MPM3_MSG_PAUSE_REQUEST:
            // The host sends this while it is still paused during loading. The child answers by
            // asking for a resume, which ChildPauseStep sends and ParentPauseStep carries out.
            if (IsCurrentMPState(MPM3_STATE_LOADING))
                SetPauseByChild(0);
            break;
        default: break;
        }
    } else {
        switch (type) {
        case MPM3_MSG_PAUSE_REQUEST:
            OnParentPauseMessage(sender, data, length);
            return;
        case MPM3_MSG_EXIT_INFO:
            OnParentExitInfo(sender, data, length);
            return;
        case MPM3_MSG_PAUSE:
            // The reverse case: a child still paused during loading sends this each frame, and the
            // answer makes its OnChildPauseMessage lift the pause.
            if (IsCurrentMPState(MPM3_STATE_LOADING)) {
                const uint16_t answer[3] = {MPM3_MSG_PAUSE, MPM3_PAUSE_RESUME, 0};
                SetMPData(answer, sizeof answer);
            }
            break;
        default: break;
        }
    }
    PassOn(sender, data, length);
}

void CMultiPlayerManager3::PassOn(int sender, const uint8_t* data, int length)
{
    // The state's entry point takes writable data. HandleQueued and OnDataReceived both hand over
    // a local copy, so a change made there does not reach the receive buffers.
    if (m_pCurState)
        CMPM3State::OnReceivedData_Static(m_pCurState, sender, const_cast<uint8_t*>(data), length);
}

// ---- the frame --------------------------------------------------------------------------------------

void CMultiPlayerManager3::UpdateMPManager()
{
    if (m_bReleased)
        return;
    // The link step comes first, so that what it receives is handled in this same frame.
    Update();
    HandleQueued();
    if (MatchServerSilent())
        return;
    if (m_nState > MPM3_STATE_IDLE) {
        if (!m_nIsParent) {
            // Read before ApplyPendingEnter clears the counter; ChildPauseStep needs to know
            // whether a change arrived in this frame.
            const bool entered = m_nEnterCounter != 0;
            ApplyPendingEnter();
            ChildPauseStep(entered);
        } else {
            while (m_nEnterCounter > 0) {
                SetMPData(m_CurEnter, kEnterMessageBytes);
                --m_nEnterCounter;
                break; // one send per frame, six frames in all
            }
            if (m_nExitInfoPending > 0) {
                // True only on the first of the repeated sends, so the input managers are
                // reassigned once for each departure.
                if (m_nExitInfoPending == kExitRepeats && m_pAIManager && m_pAIManager->GetInputManager())
                    m_pAIManager->GetInputManager()->ReAllocInputManagerByUserValidState();
                SendClientExitInfo();
                --m_nExitInfoPending;
            }
            ParentPauseStep();
        }
    }
    // Runs after the state changes, so a state entered in this frame also gets its first step in
    // it.
    if (m_pCurState)
        m_pCurState->UpdateMPMState();
    if (m_nState < MPM3_STATE_SELECTTEAM)
        UpdateDiscover();
}

bool CMultiPlayerManager3::MatchServerSilent()
{
    // A match server gives no sign when it goes: its silence is the sign. The team screen times its
    // own waits on it; from the match settings on the session ends as a lost link does.
    if (m_iNetworkMode != NETWORK_RELAY || m_nIsParent || m_nState <= MPM3_STATE_SELECTTEAM || !m_nLastHeardMs ||
        Now() - m_nLastHeardMs <= DisconnectMs())
        return false;
    GV_LOG_INFO("[MP] the match server has sent nothing for %u ms: the link is lost", unsigned(Now() - m_nLastHeardMs));
    // Stopping the clock makes the next call return false, so the loss is reported once and not on
    // every frame.
    m_nLastHeardMs = 0;
    OnDisconnected(kParentAID);
    return true;
}

// The outcome of the send is not passed on: the result is 1 in any case.
int CMultiPlayerManager3::SetMPData(const void* data, unsigned short length)
{
    SendData(static_cast<const char*>(data), length, -1);
    return 1;
}

void CMultiPlayerManager3::SendRestartMatchInfo()
{
    const uint16_t message[1] = {MPM3_MSG_RESTART};
    SetMPData(message, sizeof message);
}

int CMultiPlayerManager3::SendClientExitInfo()
{
    uint8_t message[kExitInfoReasonBytes];
    MPPut16(message, MPM3_MSG_EXIT_INFO);
    MPPut16(message + 2, m_PlayerInfo[0].valid);
    MPPut16(message + 4, m_PlayerInfo[1].valid);
    MPPut16(message + 6, unsigned(m_nExitReason));
    return SetMPData(message, sizeof message);
}

void CMultiPlayerManager3::AnnounceLeaving()
{
    // Only a session under way has someone to tell; the relay's own host tells its players
    // itself (the exit info of a player who went).
    if (m_bLeaving || m_bReleased || m_nState <= MPM3_STATE_IDLE || IsRelayHost())
        return;
    // Set before the sends, so that a way out which announces the departure and is then followed
    // by Release tells the other side only once.
    m_bLeaving = true;
    const int slot = SlotOfAID(m_nOwnAID);
    // The message carries both valid flags, and the receiver takes a zero in the sender's own slot
    // as the departure, so this has to be cleared first.
    if (slot >= 0 && slot < 2)
        m_PlayerInfo[slot].valid = 0;
    m_nExitReason = MPM3_EXIT_LEFT;
    GV_LOG_INFO("[MP] this player leaves the match: the other side is told");
    // All copies go out at once, not one a frame as in UpdateMPManager, because after leaving
    // there may be no further frame to send in.
    for (int i = 0; i < kExitRepeats; ++i)
        SendClientExitInfo();
}

void CMultiPlayerManager3::OnChildExitInfo(const uint8_t* data, int length)
{
    if (length < kExitInfoBytes)
        return;
    // A message without the reason field is still accepted and counts as a lost player.
    const int reason = length >= kExitInfoReasonBytes ? MPGet16(data + 6) : MPM3_EXIT_LOST;
    const bool left = reason == MPM3_EXIT_LEFT;
    // On the local network slot 0 is the parent itself: its going ends the link.
    const bool parentSlot = m_iNetworkMode != NETWORK_RELAY;
    for (int slot = 0; slot < 2; ++slot) {
        const unsigned valid = MPGet16(data + 2 + 2 * slot) ? 1 : 0;
        // Only the change from present to absent counts, so the repeated copies of one departure
        // raise the callbacks once.
        const bool gone = m_PlayerInfo[slot].valid && !valid;
        // The player who left is no longer counted when the owner hears of it (it decides from
        // those still there whether the match can go on).
        m_PlayerInfo[slot].valid = uint8_t(valid);
        if (!gone)
            continue;
        if (left)
            m_bPeerLeft = true;
        // Only the other player's seat is his; this device's own going is not his fault.
        const bool unconfirmed = reason == MPM3_EXIT_UNCONFIRMED && slot != SlotOfAID(m_nOwnAID);
        if (unconfirmed)
            m_bPeerUnconfirmed = true;
        GV_LOG_INFO("[MP] the other player %s", left ? "left the match" : unconfirmed ? "did not confirm in time" : "was lost");
        if (parentSlot && slot == 0) {
            OnMsg_ParentDisconnect();
            Stop();
            return;
        }
        OnMsg_ChildDisconnect(uint16_t(slot));
    }
}

void CMultiPlayerManager3::OnParentExitInfo(int sender, const uint8_t* data, int length)
{
    // A device speaks for its own slot alone: it may say that it leaves, nothing else.
    const int slot = SlotOfAID(sender);
    // The test of the valid flag also drops the repeats: ChildGone clears the flag on the first
    // copy, and the following ones stop here.
    if (length < kExitInfoBytes || slot < 0 || slot > 1 || !m_PlayerInfo[slot].valid ||
        MPGet16(data + 2 + 2 * slot) != 0)
        return;
    GV_LOG_INFO("[MP] player %d left the match", sender);
    ChildGone(sender, MPM3_EXIT_LEFT);
}

int CMultiPlayerManager3::SendPlayerSwitchInfo()
{
    // Built from bytes, since the footballers travel as single bytes: the type is written as its
    // low byte and a 0, and the receiver reads the numbers at offsets 2 and 3.
    const unsigned char message[4] = {MPM3_MSG_PLAYER_SWITCH, 0, m_PlayerInfo[0].playerNumber,
                                      m_PlayerInfo[1].playerNumber};
    return SetMPData(message, sizeof message);
}

// ---- peers ------------------------------------------------------------------------------------------

void CMultiPlayerManager3::OnChildConnected(int aid, const char* name)
{
    // The seat is filled before the callback, so the owner already finds the new player in it.
    SetPlayerInfo(name, aid);
    OnMsg_ChildConnect(uint16_t(aid));
}

void CMultiPlayerManager3::SetOwnAID(int aid)
{
    if ((aid != m_nOwnAID || !m_bOwnAIDLogged) && m_iNetworkMode == NETWORK_RELAY && !m_nIsParent) {
        m_bOwnAIDLogged = true;
        GV_LOG_INFO("[MP] this device is player %d of the match server", aid);
    }
    m_nOwnAID = aid;
}

// Has to be called before the frame is sent, because sending uses up the sequence number recorded
// here.
void CMultiPlayerManager3::RecordSentFrame(const _MPM3Message_P_Playing& frame)
{
    // The datagram takes the link's next sequence number.
    if (m_pFrameRecord)
        m_pFrameRecord->Write(true, uint32_t(m_iSendPackageIndex), frame);
}

void CMultiPlayerManager3::OnDisconnected(int aid)
{
    if (aid == kParentAID) {
        // A relay's device has the match server for its parent: losing it is losing the server.
        if (m_iNetworkMode == NETWORK_RELAY && !m_nIsParent)
            m_bServerLost = true;
        OnMsg_ParentDisconnect();
        Stop();
        return;
    }
    ChildGone(aid, MPM3_EXIT_LOST);
}

void CMultiPlayerManager3::ChildGone(int aid, int reason)
{
    // Messages still waiting from the player who went are thrown away, so none is handled after
    // the departure.
    ResetQueue();
    const int slot = SlotOfAID(aid);
    // Cleared before the callbacks below, so an owner that counts the players there no longer
    // counts this one.
    if (slot >= 0 && slot < 2)
        m_PlayerInfo[slot].valid = 0;
    m_nExitReason = reason;
    if (reason == MPM3_EXIT_LEFT) {
        m_bPeerLeft = true;
        // The room's child is gone for good: its connection closes now, not after the silence.
        if (!IsRelayHost())
            EndChildConnection();
        if (slot >= 0)
            OnMsg_PlayerLeft(uint16_t(slot));
    }
    if (slot >= 0)
        OnMsg_ChildDisconnect(uint16_t(slot));
    // UpdateMPManager sends the exit info from here on, one copy a frame until this runs out.
    m_nExitInfoPending = kExitRepeats;
}

// ---- players ----------------------------------------------------------------------------------------

void CMultiPlayerManager3::SetPlayerInfo(const char* name, int aid)
{
    const int slot = SlotOfAID(aid);
    if (slot < 0 || slot > 1)
        return;
    MPPlayerInfo& info = m_PlayerInfo[slot];
    std::memset(info.name, 0, sizeof info.name);
    // A name is cut to leave its last byte zero from the memset. Without a name the seat is still
    // taken, with an empty one.
    if (name)
        std::memcpy(info.name, name, strnlen(name, sizeof info.name - 1));
    info.valid = 1;
}

// The argument is compared with the slot number directly, 0 or 1; -1 resets both.
void CMultiPlayerManager3::ResetPlayerInfo(int aid)
{
    for (int slot = 0; slot < 2; ++slot) {
        if (aid != -1 && aid != slot)
            continue;
        MPPlayerInfo& info = m_PlayerInfo[slot];
        info = {};
        // Zero would be a real choice for both fields, the home side and footballer 0, so -1 and
        // 255 stand for none.
        info.team = -1;
        info.playerNumber = 255;
    }
}

void CMultiPlayerManager3::ResetPlayerInfoWhenRestartMatch()
{
    if (!m_nIsParent)
        return;
    // Only the sides are forgotten; names and seats stay, so the same two players can choose
    // again.
    for (MPPlayerInfo& info : m_PlayerInfo)
        info.team = -1;
}

MPPlayerInfo* CMultiPlayerManager3::GetPlayerInfoByAID(int aid)
{
    // -1 asks for this device's own player. An empty seat gives null, so callers must test the
    // result.
    if (aid == -1)
        aid = m_nOwnAID;
    const int slot = SlotOfAID(aid);
    if (slot < 0 || slot > 1 || !m_PlayerInfo[slot].valid)
        return nullptr;
    return &m_PlayerInfo[slot];
}

int CMultiPlayerManager3::GetPlayerNumberByAID(int aid)
{
    const MPPlayerInfo* info = GetPlayerInfoByAID(aid);
    return info ? info->playerNumber : -1;
}

// Gives the slot that holds the side, not an AID, and -1 when neither does. It does not look at
// whether the seat is still taken.
int CMultiPlayerManager3::GetTeamLeader(int team) const
{
    for (int slot = 0; slot < 2; ++slot)
        if (m_PlayerInfo[slot].team == team)
            return slot;
    return -1;
}

// The sum is a count because the flag is only ever written as 0 or 1; OnChildExitInfo reduces what
// it receives to that.
int CMultiPlayerManager3::GetValidPlayerCount() const { return m_PlayerInfo[0].valid + m_PlayerInfo[1].valid; }

int CMultiPlayerManager3::GetAIDForAI() const { return SlotOfAID(m_nOwnAID); }

int CMultiPlayerManager3::GetAIDFromValidChildByIndex(int i) const
{
    if (m_iNetworkMode == NETWORK_BLUETOOTH)
        return i + 1;
    if (IsRelayHost()) {
        // Both players are remote: the i-th valid slot's AID.
        for (int slot = 0; slot < 2; ++slot)
            if (m_PlayerInfo[slot].valid && i-- == 0)
                return slot + kRelayFirstAID;
        return 0;
    }
    // The joined child is slot 1; a room that still takes players counts the next one.
    const int children = m_PlayerInfo[1].valid ? 1 : 0;
    if (children && i == 0)
        return kChildAID;
    // The open seat follows the joined ones: with one child in the room i = 1 names it, with none
    // i = 0 does. It is no longer offered once the game has started.
    if (GetRole() == ROLE_PARENT && GetListenPort() >= 0 && !IsGameStarted() && i == children)
        return kChildAID + 1;
    return 0;
}

int CMultiPlayerManager3::GetLocalSide() const { return LocalUserSide(this); }

int CMultiPlayerManager3::LocalUserSide(const CMultiPlayerManager3* mp)
{
    if (mp) {
        // The side this device's player chose (before a side is chosen, the host's is home).
        if (mp->GetCurMPState()) {
            // A live session decides before any competition does; the competition is looked at
            // only when there is no manager or no current state.
            const int team = mp->GetCurMPState()->GetTeamID();
            if (team == 0 || team == 1)
                return team;
            return mp->IsHost() ? 0 : 1;
        }
    }
    CTournament* t = GameApp() ? GameApp()->GetTournament() : nullptr;
    // A competition chosen but not yet made or loaded has no ruler: the player is at home.
    IMatchRuler* ruler = t && t->IsInTournament() ? t->GetCurTournament() : nullptr;
    return ruler && !ruler->IsHomeTeam() ? 1 : 0;
}

// Reading the score uses it up: the first call after a shot is scored returns true, and later ones
// false until the penalty state reports another.
bool CMultiPlayerManager3::TakeShootScore()
{
    if (!IsCurrentMPState(MPM3_STATE_PENALTY))
        return false;
    CMPM3State_Penalty* penalty = static_cast<CMPM3State_Penalty*>(m_pCurState);
    if (!penalty->IsShootScoreGot())
        return false;
    penalty->SetShootScoreUsed();
    return true;
}

bool CMultiPlayerManager3::IsOnlineLobbyMatch() const
{
    return m_pLobbyMatch && m_pLobbyMatch->IsRankedMatch();
}

void CMultiPlayerManager3::OnLobbyMatchStart()
{
    if (IsOnlineLobbyMatch())
        m_pLobbyMatch->OnRankedMatchStart();
}

void CMultiPlayerManager3::OnLobbyMatchEnd()
{
    if (IsOnlineLobbyMatch())
        m_pLobbyMatch->OnRankedMatchEnd();
}

int CMultiPlayerManager3::SendLobbyMatchResult(int ownGoals, int otherGoals)
{
    return IsOnlineLobbyMatch() ? m_pLobbyMatch->SendRankedMatchResult(ownGoals, otherGoals) : 0;
}

void CMultiPlayerManager3::FeedRemoteKeys(const uint32_t keys[2])
{
    // The keys are indexed by slot. Slot 0 is fed only on a relay host, since elsewhere it is not
    // a remote player's keypad.
    for (int slot = IsRelayHost() ? 0 : 1; slot < 2; ++slot)
        if (CKeypad* keypad = m_pRemoteKeypad[slot])
            keypad->UpdateKeyStatusRemote(keys[slot]);
}

void CMultiPlayerManager3::SetLocalName(const char* name)
{
    std::memset(m_szLocalName, 0, sizeof m_szLocalName);
    if (name)
        std::memcpy(m_szLocalName, name, strnlen(name, sizeof m_szLocalName - 1));
}

// ---- pause and resume -------------------------------------------------------------------------------

int CMultiPlayerManager3::FpsModify() const
{
    const IGameApp* app = GameApp();
    return app ? app->GetFpsModify() : kDefaultFpsModify;
}

bool CMultiPlayerManager3::IsAIPaused() const { return m_pAIManager && m_pAIManager->IsPaused(); }

// IsAIPaused is false without an AI manager, so the pointer is not used unless it is set.
bool CMultiPlayerManager3::IsPausedHere() const { return IsAIPaused() && m_pAIManager->GetPausingDevice() == GetPauserId(); }

void CMultiPlayerManager3::SetAIPaused(bool paused, int pauser)
{
    if (!m_pAIManager)
        return;
    if (paused != m_pAIManager->IsPaused()) {
        if (paused)
            GV_LOG_INFO("[MP] paused by device %d", pauser);
        else
            GV_LOG_INFO("[MP] resumed");
    }
    // Called even when the paused state does not change, so the pausing device is still passed on.
    m_pAIManager->SetPaused(paused ? 1 : 0, pauser);
}

void CMultiPlayerManager3::SetPauseByParent(int pause)
{
    if (!m_nIsParent)
        return;
    if (pause && !IsAIPaused()) {
        StartOtherPauseCountdown();
        SetAIPaused(true, kParentAID);
        EnterMPState(MPM3_STATE_SUBMAIN, MPM3_PAUSE_PAUSE, m_nOwnAID, 0);
    } else if (IsAIPaused()) {
        SetAIPaused(false, kParentAID);
        // The change saved before the pause is entered again with its arguments: a pause during a
        // kick-off returns to a kick-off with the same two values.
        EnterMPState(MPGet16(m_PrevEnter + 2), int16_t(MPGet16(m_PrevEnter + 4)), int16_t(MPGet16(m_PrevEnter + 6)),
                     int16_t(MPGet16(m_PrevEnter + 8)));
    }
}

void CMultiPlayerManager3::SetPauseByChild(int pause)
{
    if (m_nIsParent)
        return;
    // Stored as the code plus one, so that 0 can mean that nothing is asked. ChildPauseStep sends
    // it once the state allows.
    m_nPauseRequest = pause + 1;
}

namespace {
// In these states a pause only freezes the match, with no change to the line-up state, so the
// paused flag has to be passed by message.
bool IsBreak(int state) { return state == MPM3_STATE_LOADING || state == MPM3_STATE_HALFEND || state == MPM3_STATE_RESULT; }
} // namespace

void CMultiPlayerManager3::ParentPauseStep()
{
    // Repeated each frame until the child's request for a resume comes back and lifts the pause.
    if (IsAIPaused() && IsCurrentMPState(MPM3_STATE_LOADING)) {
        const uint16_t message[2] = {MPM3_MSG_PAUSE_REQUEST, MPM3_PAUSE_RESUME};
        SetMPData(message, sizeof message);
    }
    if (!m_nPauseRequest || !m_nPauseRequester)
        return;
    if (m_nPauseRequest == MPM3_PAUSE_PAUSE + 1 || m_nPauseRequest == MPM3_PAUSE_OUTSIDE_MATCH + 1) {
        if (!IsAIPaused()) {
            StartOtherPauseCountdown();
            SetAIPaused(true, m_nPauseRequester);
            // Only a pause from within a running match opens the line-up state. One from outside
            // the match, or during a break, sets the paused flag and leaves the state as it is,
            // and the resume below follows the same rule.
            if (m_nPauseRequest == MPM3_PAUSE_PAUSE + 1 && !IsBreak(m_nState))
                EnterMPState(MPM3_STATE_SUBMAIN, MPM3_PAUSE_PAUSE, m_nPauseRequester, 0);
        }
        return;
    }
    if (IsAIPaused()) {
        SetAIPaused(false, m_nPauseRequester);
        if (m_nPauseRequest == MPM3_PAUSE_RESUME + 1 && !IsBreak(m_nState))
            EnterMPState(MPGet16(m_PrevEnter + 2), int16_t(MPGet16(m_PrevEnter + 4)),
                         int16_t(MPGet16(m_PrevEnter + 6)), int16_t(MPGet16(m_PrevEnter + 8)));
    }
    m_nPauseRequest = 0;
}

void CMultiPlayerManager3::OnParentPauseMessage(int sender, const uint8_t* data, int length)
{
    if (length < 4 || sender < kChildAID || sender > kRelaySecondAID)
        return;
    const int code = MPGet16(data + 2);
    if (code != MPM3_PAUSE_RESUME && code != MPM3_PAUSE_PAUSE && code != MPM3_PAUSE_OUTSIDE_MATCH &&
        code != MPM3_PAUSE_RESUME_OUTSIDE_MATCH)
        return;
    // While another device holds the pause, a request from outside the match is ignored, but an
    // ordinary resume or pause is accepted from either player.
    if (IsAIPaused() && m_pAIManager->GetPausingDevice() != sender && code != MPM3_PAUSE_RESUME &&
        code != MPM3_PAUSE_PAUSE)
        return;
    m_nPauseRequester = sender;
    m_nPauseRequest = code + 1;
}

void CMultiPlayerManager3::ChildPauseStep(bool entered)
{
    if (IsAIPaused() && IsCurrentMPState(MPM3_STATE_LOADING)) {
        const uint16_t message[3] = {MPM3_MSG_PAUSE, MPM3_PAUSE_RESUME, 0};
        SetMPData(message, sizeof message);
    }
    if (entered) {
        if (m_nState == MPM3_STATE_SUBMAIN && !IsAIPaused()) {
            // The line-up state also comes before the match, so the argument tells a pause from
            // that. m_CurEnter still holds the message just applied.
            if (int16_t(MPGet16(m_CurEnter + 4)) == MPM3_PAUSE_PAUSE) {
                const int pauser = int16_t(MPGet16(m_CurEnter + 6));
                StartOtherPauseCountdown();
                SetAIPaused(true, pauser);
                m_nPauseOwner = pauser;
                // The pause this device asked for has come, so a request still waiting is dropped
                // and not sent again.
                if (pauser == m_nOwnAID && m_nPauseRequest == MPM3_PAUSE_PAUSE + 1)
                    m_nPauseRequest = 0;
            }
        } else if (m_nPrevState == MPM3_STATE_SUBMAIN && IsAIPaused()) {
            // Leaving the line-up state is how the child learns of a resume; in the running match
            // no separate message is needed.
            SetAIPaused(false, m_nPauseOwner);
            if (m_nPauseOwner == m_nOwnAID && m_nPauseRequest == MPM3_PAUSE_RESUME + 1) {
                m_nPauseRequest = 0;
                m_nPauseOwner = -1;
            }
        }
    }
    if (m_nState == MPM3_STATE_HALFEND || m_nState == MPM3_STATE_RESULT)
        m_nPauseRequest = 0;
    if (!m_nPauseRequest)
        return;
    // Before the match reaches one of these states the request simply waits. Once sent it is
    // cleared, and a code other than an ordinary pause or resume is dropped without being sent.
    if (m_nState >= MPM3_STATE_LOADING || m_nState == MPM3_STATE_SUBMAIN) {
        if (m_nPauseRequest == MPM3_PAUSE_RESUME + 1 || m_nPauseRequest == MPM3_PAUSE_PAUSE + 1) {
            const uint16_t message[2] = {MPM3_MSG_PAUSE_REQUEST, uint16_t(m_nPauseRequest - 1)};
            SetMPData(message, sizeof message);
        }
        m_nPauseRequest = 0;
    }
}

void CMultiPlayerManager3::OnChildPauseMessage(const uint8_t* data, int length)
{
    if (length < 4)
        return;
    const int code = MPGet16(data + 2);
    m_nPauseOwner = code == MPM3_PAUSE_RESUME ? 1 : 2;
    m_nPauseRequester = 0;
    if (code == MPM3_PAUSE_OUTSIDE_MATCH) {
        SetAIPaused(true, kParentAID);
    } else if (code == MPM3_PAUSE_RESUME_OUTSIDE_MATCH) {
        // The two codes from outside the match act in whatever state the child is in. The ordinary
        // ones act only in a break, because elsewhere the pause comes with the change of state.
        SetAIPaused(false, kParentAID);
    } else if ((code == MPM3_PAUSE_RESUME || code == MPM3_PAUSE_PAUSE) && IsBreak(m_nState)) {
        if (code == MPM3_PAUSE_PAUSE) {
            if (!IsAIPaused()) {
                StartOtherPauseCountdown();
                SetAIPaused(true, kParentAID);
            }
        } else {
            SetAIPaused(false, kParentAID);
        }
        // The host has decided, so a request of this device's own that is still waiting no longer
        // applies.
        m_nPauseRequest = 0;
    }
}
