#pragma once
// The multiplayer match-synchronisation states. The manager owns exactly one state object at a
// time, made at each state change with the device's own AID, polled once per frame
// (UpdateMPMState) and handed every message the manager does not consume (OnReceivedData).
// The base answers the questions about the local player: am I the parent, which team do I play,
// do I lead my team, which footballer do I control.
//
// Everything a state reads from a message is checked against its length and its domain first: a
// message that is too short, or that names a player, a count or a period out of range, is
// dropped whole and never applied.

#include "link/net/LobbyMatch.h"
#include "link/net/MPM3Snapshot.h"
#include "match/LinkIds.h"

#include <cstdint>

class CAIManager;
class CKeypad;
class CMultiPlayerManager3;
class CTeamManager;
struct MPPlayerInfo;

// Little-endian field access of the messages (no alignment assumed).
inline uint16_t MPGet16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t MPGet32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline void MPPut16(uint8_t* p, unsigned v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void MPPut32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

constexpr int kMPM3KeepAliveBytes = 4;
// A player code: side x 11 + on-field index, 255 none.
constexpr int kMPM3NoPlayer = 255;
inline bool IsPlayerCode(int code) { return code >= 0 && code <= 21; }

// The key words the host has heard from each remote player. Every child message carries the keys
// held in one child frame, and several can arrive between two host frames (a host frame late, a
// burst on the link): kept as they came, a key tapped for a single child frame would be written
// over by the next message and never reach the match. Every key heard since the last feed is
// fed once, then only what the newest message still holds.
class CMPM3RemoteKeys {
public:
    void Take(int aid, uint32_t word)
    {
        if (aid < 0 || aid >= 2)
            return;
        m_Latest[aid] = word;
        m_Heard[aid] |= word;
    }
    // The words for this host frame; the keys heard only in between are forgotten after it.
    void Feed(uint32_t out[2])
    {
        for (int i = 0; i < 2; ++i) {
            out[i] = m_Latest[i] | m_Heard[i];
            m_Heard[i] = 0;
        }
    }
    uint32_t Latest(int aid) const { return aid >= 0 && aid < 2 ? m_Latest[aid] : 0; }

private:
    uint32_t m_Latest[2] {};
    uint32_t m_Heard[2] {};
};

class CMPM3State {
public:
    CMPM3State(CMultiPlayerManager3* manager, int aid);
    virtual ~CMPM3State() {}
    CMPM3State(const CMPM3State&) = delete;
    CMPM3State& operator=(const CMPM3State&) = delete;

    virtual void OnReceivedData(int, void*, int) {}
    virtual int SendData(const void* data, unsigned short length);
    virtual int GetState() = 0;
    // The least a device's message of this state holds for its host to read it.
    virtual int DeviceMessageBytes() const { return 4; }
    virtual void UpdateMPMState() {}

    static void OnReceivedData_Static(CMPM3State* state, int aid, void* data, int length);

    int GetAID() const { return m_iAID; }
    int IsParent() const { return m_iAID == 0; }
    int IsFirstClient() const { return m_iAID == 1; }
    int GetAIDForAI() const;
    MPPlayerInfo* GetPlayerInfoByAID(int aid);
    MPPlayerInfo* GetMyPlayerInfo();
    int GetTeamID();
    int GetOpTeamID();
    int IsTeamLeader();
    int GetPlayerID();
    int HadPlayerInTeam(int team);
    int HadPlayerInOpTeam();
    int IsReceived() const { return m_iReceived; }
    // The link type of the manager (NETWORK_NONE without one).
    int NetworkMode() const;
    bool IsRelay() const { return NetworkMode() == NETWORK_RELAY; }

protected:
    // Host alone: this device is the host and nobody plays the other side.
    bool IsHostAlone() { return IsParent() && !HadPlayerInOpTeam(); }
    void SendKeepAlive();
    CTeamManager* TeamManager() const;

    int m_iReceived;
    int m_iAID;
    CMultiPlayerManager3* m_pManager;
    CAIManager* m_pAIManager;
};

// ---- set-up: sides, teams, kits --------------------------------------------------------------

class CMPM3State_SelectSide : public CMPM3State {
public:
    static constexpr int kHostBytes = 84;
    static constexpr int kRelayBytes = 88;
    static constexpr int kChildBytes = 12;
    // The link's idle threshold (frames) while the sides are chosen, and from then on.
    static constexpr int kChoosingDisconnectTick = 20;
    static constexpr int kAgreedDisconnectTick = 150;
    CMPM3State_SelectSide(CMultiPlayerManager3* manager, int aid);
    ~CMPM3State_SelectSide() override;
    static constexpr int kState = MPM3_STATE_SELECTSIDE;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    int SendData(const void* data, unsigned short length) override;
    void SetTeamID(int side);
    void SetConfirmed(int value);
    bool HadAllPlayerConfirmed();
    int GetValidPlayerCount();
    int GetOwnSide() const { return m_iOwnSide; }
    int IsOwnConfirmed() const { return m_iOwnConfirmed; }
    int IsConfirmed(int aid) const { return aid >= 0 && aid < 2 ? m_Confirmed[aid] : 0; }
    int GetDBVersion(int aid) const { return aid >= 0 && aid < 2 ? m_DBVersion[aid] : 0; }
    // The extra teams may be unlocked (the database versions agree).
    bool AreVersionsEqual() const { return m_DBVersion[0] == m_DBVersion[1]; }

private:
    int m_iOwnConfirmed;
    int m_iOwnSide;
    int m_iOwnDBVersion;
    int m_DBVersion[2];
    uint8_t m_Confirmed[2];
};

class CMPM3State_SelectTeam : public CMPM3State {
public:
    static constexpr int kHostBytes = 82;
    static constexpr int kLeaderBytes = 44;
    static constexpr int kDefaultTeam = 12;
    static constexpr int kLobbyTeam = 69;
    CMPM3State_SelectTeam(CMultiPlayerManager3* manager, int aid);
    // The team both panels start on: the first club for a room of clubs, else kDefaultTeam.
    // The team both panels start on: a lobby room of the clubs' kind starts on the clubs.
    static int DefaultTeam(const ILobbyMatch* lobby);
    int DefaultTeam() const;
    static constexpr int kState = MPM3_STATE_SELECTTEAM;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int DeviceMessageBytes() const override { return kLeaderBytes; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    void SetTeamIDInDB(int id);
    int SetConfirmed(int value);
    bool HadAllLeaderConfirmed() const { return m_Confirmed[0] && m_Confirmed[1]; }
    static int GetMP_FPS() { return 25; }
    int GetTeamIDOfSlot(int slot) const { return slot >= 0 && slot < 2 ? m_TeamID[slot] : -1; }
    void SetTeamIDOfSlot(int slot, int id)
    {
        if (slot >= 0 && slot < 2)
            m_TeamID[slot] = int16_t(id);
    }
    int GetOwnTeamID() const { return m_iOwnTeamID; }
    void SetOwnTeamID(int id) { m_iOwnTeamID = id; }
    int IsConfirmed(int slot) const { return slot >= 0 && slot < 2 ? m_Confirmed[slot] : 0; }
    int GetFps(int aid) const { return aid >= 0 && aid < 2 ? m_Fps[aid] : 0; }

private:
    void ApplySharedRate();
    int m_iOwnConfirmed;
    int m_iOwnTeamID;
    int m_Fps[2];
    uint8_t m_Confirmed[2];
    int16_t m_TeamID[2];
};

class CMPM3State_SelectStrip : public CMPM3State {
public:
    static constexpr int kHostBytes = 8;
    static constexpr int kLeaderBytes = 6;
    CMPM3State_SelectStrip(CMultiPlayerManager3* manager, int aid);
    static constexpr int kState = MPM3_STATE_SELECTSTRIP;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int DeviceMessageBytes() const override { return kLeaderBytes; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    void SwitchStripType(int backwards);
    void SetConfirmed();
    bool HadAllLeaderConfirmed() const { return m_Confirmed[0] && m_Confirmed[1]; }
    int GetKit(int slot) const { return slot >= 0 && slot < 2 ? m_Kit[slot] : 0; }
    int GetOwnKit() const { return m_iOwnKit; }
    int IsConfirmed(int slot) const { return slot >= 0 && slot < 2 ? m_Confirmed[slot] : 0; }

private:
    int m_iOwnConfirmed;
    int m_iOwnKit;
    uint8_t m_Confirmed[2];
    int16_t m_Kit[2];
};

// ---- set-up: settings, line-ups, loading ------------------------------------------------------

class CMPM3State_MatchSetting : public CMPM3State {
public:
    static constexpr int kBytes = 58;
    static constexpr int kRows = 13;
    // The difficulty row's value in every relay match.
    static constexpr int kOnlineDifficulty = 4;
    CMPM3State_MatchSetting(CMultiPlayerManager3* manager, int aid);
    static constexpr int kState = MPM3_STATE_MATCHSETTING;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int DeviceMessageBytes() const override { return kBytes; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    void SetConfirmed();
    // The deciding device: the host, in link type 3 the first client.
    bool IsAuthority() const;
    // The block the screens read and write.
    uint8_t* Block() { return m_Block; }
    // The host's seeds of the match's weather readout (2..50).
    int GetTemperatureSeed() const { return m_Block[46]; }
    int GetWindSeed() const { return m_Block[47]; }
    int GetRow(int row) const { return row >= 0 && row < kRows ? int16_t(MPGet16(m_Block + 12 + 2 * row)) : 0; }
    void SetRow(int row, int value)
    {
        if (row >= 0 && row < kRows)
            MPPut16(m_Block + 12 + 2 * row, unsigned(value));
    }
    int GetField(int offset) const { return offset >= 0 && offset + 1 < kBytes ? MPGet16(m_Block + offset) : 0; }
    void SetField(int offset, int value)
    {
        if (offset >= 0 && offset + 1 < kBytes)
            MPPut16(m_Block + offset, unsigned(value));
    }

    // Relay host: the authority's latest block (slot 0), once it has come.
    const uint8_t* GetRelayBlock(int slot) const
    {
        return slot >= 0 && slot < 2 && m_bHaveRelayBlock[slot] ? m_RelayBlock[slot] : nullptr;
    }
    bool IsRelayAuthorityConfirmed() const;

private:
    uint8_t m_Block[kBytes] = {};
    // Relay host: each device's latest block, by slot.
    uint8_t m_RelayBlock[2][kBytes] = {};
    uint8_t m_bHaveRelayBlock[2] = {};
};

class CMPM3State_SubMain : public CMPM3State {
public:
    static constexpr int kHostBytes = 164;
    static constexpr int kChildBytes = 84;
    static constexpr int kRecordBytes = 80;
    CMPM3State_SubMain(CMultiPlayerManager3* manager, int aid);
    static constexpr int kState = MPM3_STATE_SUBMAIN;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int DeviceMessageBytes() const override { return kChildBytes; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    void Init();
    // Applies a team's line-up record to the match context.
    void UpdateSubInfo(int team, const uint16_t* record);
    // The record of a team slot as this device holds it (host buffer), 40 values.
    uint16_t* HostRecord(int team) { return m_Host[team & 1]; }
    uint16_t* ChildRecord() { return m_Child; }
    void SetTakerRequest(int value) { (IsParent() ? m_HostTaker : m_ChildTaker) = uint16_t(value); }
    int GetTakerRequest() const { return m_HostTaker; }
    // The team slot and on-field index a taker request names; false for none or out of range.
    static bool DecodeTakerRequest(int request, int& team, int& index);
    // Host: the other device's chosen set-piece taker takes the kick (the set piece starts over
    // with him).
    void ApplyTakerRequest(int request);

private:
    uint16_t m_Child[40];
    uint16_t m_ChildTaker;
    uint16_t m_Host[2][40];
    uint16_t m_HostTaker;
};

class CMPM3State_Loading : public CMPM3State {
public:
    CMPM3State_Loading(CMultiPlayerManager3* manager, int aid);
    static constexpr int kState = MPM3_STATE_LOADING;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    void SetConfirmed();
    bool HadAllPlayerConfirmed();
    int IsConfirmed(int aid) const;
    int IsOwnConfirmed() const { return m_iOwnConfirmed; }

private:
    int FlagIndex(int aid) const;
    int m_iOwnConfirmed;
    uint8_t m_Confirmed[2];
};

// ---- restarts ---------------------------------------------------------------------------------

// The common part of the six restart states: the host sends the remote snapshot of players and
// ball with the state's fields every frame, the child its keys; the child applies the newest
// host message once per frame.
class CMPM3State_Restart : public CMPM3State {
public:
    static constexpr int kSnapshotBytes = 364;
    CMPM3State_Restart(CMultiPlayerManager3* manager, int aid, int a, int b, int c);
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    // The host message's size.
    virtual int HostBytes() const { return 380; }
    // The child message's size.
    virtual int ChildBytes() const { return 6; }
    int DeviceMessageBytes() const override { return ChildBytes(); }
    uint32_t GetKeyWord(int aid) const { return m_Keys.Latest(aid); }
    const uint8_t* LastHostMessage() const { return m_Last; }
    int GetA() const { return m_a; }
    int GetB() const { return m_b; }
    int GetC() const { return m_c; }
    // Whether a host message of this state holds only values in their domains.
    virtual bool IsValidHostMessage(const uint8_t* message) const;

protected:
    // Host: the state's fields from offset 368 on.
    virtual void FillFields(uint8_t*) {}
    // Child: applies the fields of a (checked) host message.
    virtual void ApplyFields(const uint8_t*) {}
    // Child: the message sent every frame.
    virtual int BuildChildMessage(uint8_t* out);
    // Host: a received child message (type already checked).
    virtual void OnChildMessage(int aid, const uint8_t* data, int length);
    // Host: whether the child's keys drive the second keypad (all but the walk-on).
    virtual bool FeedsKeys() const { return true; }
    void ApplySnapshot(const uint8_t* message);
    int TakePendingBanner();

    int m_a, m_b, m_c;
    CMPM3RemoteKeys m_Keys;
    uint8_t m_Last[400];
};

class CMPM3State_Entrance : public CMPM3State_Restart {
public:
    CMPM3State_Entrance(CMultiPlayerManager3* manager, int aid);
    static constexpr int kState = MPM3_STATE_ENTRANCE;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int HostBytes() const override { return 372; }
    bool IsValidHostMessage(const uint8_t*) const override { return true; }

protected:
    void FillFields(uint8_t* m) override;
    void ApplyFields(const uint8_t* m) override;
    int BuildChildMessage(uint8_t* out) override;
    void OnChildMessage(int, const uint8_t*, int) override {}
    bool FeedsKeys() const override { return false; }
};

class CMPM3State_MatchKickOff : public CMPM3State_Restart {
public:
    CMPM3State_MatchKickOff(CMultiPlayerManager3* manager, int aid, int a, int b);
    static constexpr int kState = MPM3_STATE_KICKOFF;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    bool IsValidHostMessage(const uint8_t* m) const override;

protected:
    void FillFields(uint8_t* m) override;
    void ApplyFields(const uint8_t* m) override;
};

class CMPM3State_Placement : public CMPM3State_Restart {
public:
    CMPM3State_Placement(CMultiPlayerManager3* manager, int aid, int a, int b, int c);
    static constexpr int kState = MPM3_STATE_PLACEMENT;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    bool IsValidHostMessage(const uint8_t* m) const override;

protected:
    void FillFields(uint8_t* m) override;
    void ApplyFields(const uint8_t* m) override;
    // The referee's call of an offside (its first step), before anybody stands at the ball.
    bool IsOffsideCall(int placement) const;
    int m_iFirst;
};

class CMPM3State_Penalty : public CMPM3State_Restart {
public:
    CMPM3State_Penalty(CMultiPlayerManager3* manager, int aid, int a, int b, int c);
    static constexpr int kState = MPM3_STATE_PENALTY;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int ChildBytes() const override { return 10; }
    bool IsValidHostMessage(const uint8_t* m) const override;
    // A shoot-out result arrived from the host and was not used yet.
    bool IsShootScoreGot() const { return m_iShootScore == 1; }
    void SetShootScoreUsed() { m_iShootScore = 2; }
    // A host message with the shoot-out results arrived.
    void SetShootScoreGot()
    {
        if (m_iShootScore == 0)
            m_iShootScore = 1;
    }
    // Child: this device's own part of the kick, from its keypad, before its message goes out.
    // The kicker's device charges its shot while he stands at the ball: the shot key pressed
    // starts at 0, each frame it is held adds 12 up to full power, and the power at the release
    // is the shot the host applies (once). The last held direction goes with it; the keeper's
    // device sends only its direction.
    static constexpr int kOwnChargeStep = 12;
    void ChargeOwnShot(const CKeypad* keypad);
    int GetOwnShot() const { return m_iOwnAim; }
    int GetOwnHeld() const { return m_iOwnHeld; }
    bool IsOwnShotCharging() const { return m_iCharging != 0; }
    // The gauge over this device's own kicker, as the host's screen shows its own: the charge
    // while the shot key is down, else the power the host reports for this device's input; 0
    // none.
    int OwnGaugePower() const;
    int GetShotAim(int aid) const { return aid >= 0 && aid < 2 ? m_Aim[aid] : 0; }
    // Host: after the common step, the other device's shot or dive goes to its footballer.
    void UpdateMPMState() override;
    int GetHeldDirection(int aid) const { return aid >= 0 && aid < 2 ? m_Held[aid] : -1; }

protected:
    void FillFields(uint8_t* m) override;
    void ApplyFields(const uint8_t* m) override;
    int BuildChildMessage(uint8_t* out) override;
    void OnChildMessage(int aid, const uint8_t* data, int length) override;

private:
    int16_t m_Aim[2];
    int16_t m_Held[2];
    int m_iOwnAim;
    int m_iOwnHeld;
    int m_iOwnPower;
    int m_iCharging;
    int m_iKickApplied;
    int m_iShootScore;
};

class CMPM3State_HalfEnd : public CMPM3State_Restart {
public:
    CMPM3State_HalfEnd(CMultiPlayerManager3* manager, int aid, int a, int b);
    static constexpr int kState = MPM3_STATE_HALFEND;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    bool IsValidHostMessage(const uint8_t* m) const override;
    // The possession percentage of side 0 (50 when nobody had the ball).
    static int PossessionPercent(uint32_t p0, uint32_t p1);

protected:
    void FillFields(uint8_t* m) override;
    void ApplyFields(const uint8_t* m) override;

private:
    int m_nSent;
};

class CMPM3State_Card : public CMPM3State_Restart {
public:
    CMPM3State_Card(CMultiPlayerManager3* manager, int aid, int a, int b, int c);
    static constexpr int kState = MPM3_STATE_CARD;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int HostBytes() const override { return 376; }
    bool IsValidHostMessage(const uint8_t* m) const override;

protected:
    void FillFields(uint8_t* m) override;
    void ApplyFields(const uint8_t* m) override;
};

// ---- the result and the rematch vote ----------------------------------------------------------

class CMPM3State_Result : public CMPM3State {
public:
    static constexpr int kHostBytes = 116;
    static constexpr int kChildBytes = 4;
    CMPM3State_Result(CMultiPlayerManager3* manager, int aid);
    static constexpr int kState = MPM3_STATE_RESULT;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    void SetOwnVoteA(int v) { m_OwnVoteA = uint8_t(v ? 1 : 0); }
    void SetOwnVoteB(int v) { m_OwnVoteB = uint8_t(v ? 1 : 0); }
    int GetOwnVoteB() const { return m_OwnVoteB; }
    int GetVoteA(int aid) const;
    int GetVoteB(int aid) const;
    int GetRating(int index) const { return index >= 0 && index < 52 ? m_Rating[index] : 0; }
    static int RatingOf(int score) { return (score + 5) / 10; }
    // Host: once both players want to play again, the restart goes out and the game is told,
    // once for this result however often it is asked (the rematch screen asks every frame).
    // True when the restart went out now.
    bool RestartWhenBothVoted();

private:
    uint8_t m_Last[kHostBytes];
    int m_iHaveLast;
    uint8_t m_VoteA[2];
    uint8_t m_VoteB[2];
    uint8_t m_OwnVoteA;
    uint8_t m_OwnVoteB;
    uint8_t m_Rating[52];
    uint8_t m_bRestartSent;
};

// ---- open play ----------------------------------------------------------------------------------

class CMPM3State_Playing : public CMPM3State {
public:
    // A child more than this behind the newest snapshot closes half the gap per frame.
    static constexpr uint32_t kCatchUpMs = 55;
    CMPM3State_Playing(CMultiPlayerManager3* manager, int aid);
    ~CMPM3State_Playing() override;
    static constexpr int kState = MPM3_STATE_PLAYING;
    static constexpr int kMessageType = MPM3MessageTypeOf(kState);
    int GetState() override { return kState; }
    int DeviceMessageBytes() const override { return kMPM3KeyMessageBytes; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int length) override;
    // Child: one frame towards the newest snapshot (below the 55 ms gap the newest itself).
    void UpdateClientOneFrame();
    const _MPM3Message_P_Playing& GetLatest() const { return *m_pLatest; }
    const _MPM3Message_P_Playing& GetApplied() const { return *m_pApplied; }
    bool HasFirstSnapshot() const { return m_bFirst != 0; }
    uint32_t GetKeyWord(int aid) const { return m_Keys.Latest(aid); }
    // Host: builds this frame's snapshot record.
    void BuildSnapshot(_MPM3Message_P_Playing& record);
    // The clock of a goal scored in the shoot-out.
    static constexpr int kShootOutGoalClock = 1451999;

private:
    void ApplyLatestValues();
    // Child: a shoot-out kick turned into a goal; the side whose turn it was scores.
    void RecordShootOutGoal();
    // Child: the gauge or shoot-out word lies in its domain.
    bool IsValidSnapshot(const _MPM3Message_P_Playing& record) const;
    CMPM3RemoteKeys m_Keys;
    _MPM3Message_P_Playing* m_pLatest;
    _MPM3Message_P_Playing* m_pApplied;
    CTeamManager* m_pTeamManager;
    uint8_t m_bFirst;
    uint32_t m_nStartTime;
    int32_t m_ShootRef[10];
    int m_nKeyCounter;
    // The link sequence of the newest snapshot and of the last one written to the frame record.
    uint32_t m_nLatestSequence;
    uint32_t m_nRecordedSequence;
};
