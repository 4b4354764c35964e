/*
 * Carries a linked match through its set-up: sides, teams, settings, kits, line-ups, loading, then
 * the entrance. The device with AID 0 collects the choices, sends the merged result and in most
 * steps decides when to move on; the others send their own choice and take over what comes back.
 * Agreed teams, kits, ball and line-ups go into the device's m_NewMatchInfo, where later states
 * pick them up. EnterMPState deletes the calling state, so no member may be touched after it. In
 * relay mode the players have AIDs 1 and 2 but slots 0 and 1, while AID 0 plays no side.
 */
#include "link/net/MPM3State.h"

#include "link/net/MultiPlayerManager3.h"
#include "app/GameApp.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchCamera.h"
#include "match/MatchStates.h"
#include "match/TeamFormation.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>

// ---- the base ---------------------------------------------------------------------------------

CMPM3State::CMPM3State(CMultiPlayerManager3* manager, int aid)
    : m_iReceived(0), m_iAID(aid), m_pManager(manager), m_pAIManager(manager ? manager->GetAIManager() : nullptr)
{
}

// Needs a manager: the constructor and NetworkMode accept null, but sending and the slot look-ups
// below dereference the pointer. It is virtual, so helpers such as SendKeepAlive follow a state's
// own way of sending.
int CMPM3State::SendData(const void* data, unsigned short length) { return m_pManager->SetMPData(data, length); }

void CMPM3State::OnReceivedData_Static(CMPM3State* state, int aid, void* data, int length)
{
    // Under a relay AID 1 becomes slot 0 and AID 2 slot 1, so the handlers can index their
    // two-element arrays with aid after a 0..1 check. A message that comes while there is no state
    // is dropped.
    if (state)
        state->OnReceivedData(state->IsRelay() ? aid - 1 : aid, data, length);
}

int CMPM3State::NetworkMode() const { return m_pManager ? m_pManager->GetNetworkMode() : int(NETWORK_NONE); }

// The slot this device plays in. A relay host (AID 0) gets -1, which names no slot.
int CMPM3State::GetAIDForAI() const { return IsRelay() ? m_iAID - 1 : m_iAID; }

MPPlayerInfo* CMPM3State::GetPlayerInfoByAID(int aid) { return m_pManager->GetSlot(aid); }

MPPlayerInfo* CMPM3State::GetMyPlayerInfo() { return m_pManager->GetSlot(GetAIDForAI()); }

int CMPM3State::GetTeamID()
{
    // The result is -1 both for a missing record and for a player who has not chosen a side yet,
    // so test it before using it as an index.
    const MPPlayerInfo* info = m_pManager->GetSlot(GetAIDForAI());
    return info ? info->team : -1;
}

int CMPM3State::GetOpTeamID()
{
    const int team = GetTeamID();
    // 1 - team swaps 0 and 1. Without a side the answer is 0, so HadPlayerInOpTeam then looks at
    // team 0.
    return team == 0 || team == 1 ? 1 - team : 0;
}

int CMPM3State::IsTeamLeader()
{
    const int team = GetTeamID();
    if (team == -1)
        return 0;
    int leader = m_pManager->GetTeamLeader(team);
    // The manager names the leader by slot, while m_iAID counts from 1 under a relay: slot 0 must
    // match AID 1. A negative answer stays as it is, because raising -1 to 0 would make it match
    // the relay host.
    if (IsRelay() && leader >= 0)
        ++leader;
    return leader == m_iAID ? 1 : 0;
}

int CMPM3State::GetPlayerID()
{
    const MPPlayerInfo* info = m_pManager->GetSlot(GetAIDForAI());
    return info ? info->playerNumber : 255;
}

int CMPM3State::HadPlayerInTeam(int team)
{
    // Counts only slots marked valid, so a side left over in an empty slot does not pass for a
    // player.
    for (int slot = 0; slot < 2; ++slot) {
        const MPPlayerInfo* info = m_pManager->GetSlot(slot);
        if (info->valid && info->team == team)
            return 1;
    }
    return 0;
}

int CMPM3State::HadPlayerInOpTeam() { return HadPlayerInTeam(GetOpTeamID()); }

void CMPM3State::SendKeepAlive()
{
    // Four zero bytes, sent by a device that has no choice of its own to report, such as one that
    // does not lead its team.
    const uint8_t zero[kMPM3KeepAliveBytes] = {};
    SendData(zero, sizeof zero);
}

CTeamManager* CMPM3State::TeamManager() const { return m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr; }

namespace {

CDevice* DeviceOf(CAIManager* ai) { return ai ? ai->GetDevice() : nullptr; }

// One valid flag, 32 name bytes, the side and the player number: 1 + 32 + 1 + 1 = 35.
constexpr int kSlotBytes = 35;

// The name takes bytes 1..32, of which the last is forced to zero, so at most 31 characters
// travel. A side of -1 goes out as 0xFF and is read back through int8_t.
void PutSlot(uint8_t* p, const MPPlayerInfo& info)
{
    p[0] = info.valid;
    std::memcpy(p + 1, info.name, 32);
    p[32] = 0; // a name always ends inside its field
    p[33] = uint8_t(info.team);
    p[34] = info.playerNumber;
}

// Must pass before GetSlot below is called, since that function writes straight into the manager's
// slot. The name is not checked here; GetSlot ends it itself.
bool IsSlotValid(const uint8_t* p)
{
    const int8_t team = int8_t(p[33]);
    const int number = p[34];
    return p[0] <= 1 && team >= -1 && team <= 1 && (number <= 10 || number == 255);
}

void GetSlot(const uint8_t* p, MPPlayerInfo& info)
{
    info.valid = p[0];
    std::memcpy(info.name, p + 1, 32);
    info.name[31] = '\0';
    info.team = int8_t(p[33]);
    info.playerNumber = p[34];
}

} // namespace

// ---- sides ------------------------------------------------------------------------------------

CMPM3State_SelectSide::CMPM3State_SelectSide(CMultiPlayerManager3* manager, int aid)
    : CMPM3State(manager, aid), m_iOwnConfirmed(0), m_iOwnSide(-1), m_iOwnDBVersion(manager->GetOwnDBVersion()),
      m_DBVersion{}, m_Confirmed{}
{
    manager->SetDisconnectTick(kChoosingDisconnectTick);
}

// The idle threshold follows the lifetime of this object: the constructor lowers it and the
// destructor raises it again, whichever way the state is left.
CMPM3State_SelectSide::~CMPM3State_SelectSide() { m_pManager->SetDisconnectTick(kAgreedDisconnectTick); }

int CMPM3State_SelectSide::SendData(const void* data, unsigned short length)
{
    // Goes out through the manager's SendData and not through SetMPData as in the base. The result
    // is a fixed 1 and says nothing about delivery.
    m_pManager->SendData(static_cast<const char*>(data), length, -1);
    return 1;
}

void CMPM3State_SelectSide::UpdateMPMState()
{
    if (IsParent()) {
        // Slot 0 is the parent's own only without a relay. A relay host plays in no slot, so both
        // versions come from the devices' messages.
        if (!IsRelay())
            m_DBVersion[0] = m_iOwnDBVersion;
        // Layout: type at 0, slot records at 2 and 37, confirmations at 72 and 73, database
        // versions at 76 and 80. Bytes 74 and 75 stay zero.
        uint8_t m[kHostBytes] = {};
        MPPut16(m, kMessageType);
        PutSlot(m + 2, *m_pManager->GetSlot(0));
        PutSlot(m + 2 + kSlotBytes, *m_pManager->GetSlot(1));
        m[72] = m_Confirmed[0];
        m[73] = m_Confirmed[1];
        MPPut32(m + 76, uint32_t(m_DBVersion[0]));
        MPPut32(m + 80, uint32_t(m_DBVersion[1]));
        SendData(m, sizeof m);
    } else {
        uint8_t m[kChildBytes] = {};
        MPPut16(m, kMessageType);
        // A side not chosen yet (-1) travels as 0xFFFF, and the parent's int16_t cast turns it
        // back into -1.
        MPPut16(m + 2, unsigned(m_iOwnSide) & 0xFFFF);
        MPPut16(m + 4, unsigned(m_iOwnConfirmed));
        MPPut32(m + 8, uint32_t(m_iOwnDBVersion));
        SendData(m, sizeof m);
    }
}

void CMPM3State_SelectSide::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    if (length < 2 || MPGet16(m) != kMessageType)
        return;
    if (IsParent()) {
        if (length < kChildBytes || aid < 0 || aid > 1)
            return;
        const int side = int16_t(MPGet16(m + 2));
        if (side < -1 || side > 1 || m[4] > 1)
            return;
        m_Confirmed[aid] = m[4];
        m_pManager->GetSlot(aid)->team = int8_t(side);
        m_DBVersion[aid] = int(MPGet32(m + 8));
        return;
    }
    if (length < kHostBytes || !IsSlotValid(m + 2) || !IsSlotValid(m + 2 + kSlotBytes) || m[72] > 1 || m[73] > 1)
        return;
    int relayAid = -1;
    if (IsRelay()) {
        if (length < kRelayBytes)
            return;
        // The index after the 84 common bytes counts from 0, so 0 means AID 1 and 1 means AID 2.
        // It is checked before the slots are written, so that a bad index drops the message whole.
        relayAid = int(MPGet32(m + 84)) + 1;
        if (relayAid != 1 && relayAid != 2)
            return;
    }
    GetSlot(m + 2, *m_pManager->GetSlot(0));
    GetSlot(m + 2 + kSlotBytes, *m_pManager->GetSlot(1));
    m_Confirmed[0] = m[72];
    m_Confirmed[1] = m[73];
    m_DBVersion[0] = int(MPGet32(m + 76));
    m_DBVersion[1] = int(MPGet32(m + 80));
    if (relayAid > 0) {
        // Both copies must change together: this state works with m_iAID, and the manager's copy
        // has to agree with it for the states that follow.
        m_iAID = relayAid;
        m_pManager->SetOwnAID(relayAid);
    }
}

// The side can be changed until it is confirmed, but not taken back to -1. A child stores only its
// wish here; its slot record changes when the parent's next message brings the side back.
void CMPM3State_SelectSide::SetTeamID(int side)
{
    if (side < 0 || side > 1 || m_iOwnConfirmed)
        return;
    if (IsParent()) {
        if (IsRelay())
            return;
        m_pManager->GetSlot(0)->team = int8_t(side);
    }
    m_iOwnSide = side;
}

void CMPM3State_SelectSide::SetConfirmed(int value)
{
    if (m_iOwnSide == -1)
        return;
    if (IsParent()) {
        // Tested before the new value is stored, so the parent's first press only confirms. Once
        // the other player's flag has arrived as well, a further press moves on. The count keeps a
        // player without a partner in this state.
        if (HadAllPlayerConfirmed() && GetValidPlayerCount() > 1) {
            m_pManager->EnterMPState(MPM3_STATE_SELECTTEAM); // deletes this state
            return;
        }
        m_iOwnConfirmed = value;
        m_Confirmed[0] = uint8_t(value);
    } else {
        m_iOwnConfirmed = value;
    }
}

// An empty slot holds nobody up. With both slots empty the answer is therefore true, which is why
// SetConfirmed also asks for the player count.
bool CMPM3State_SelectSide::HadAllPlayerConfirmed()
{
    for (int aid = 0; aid < 2; ++aid)
        if (m_pManager->GetSlot(aid)->valid && !m_Confirmed[aid])
            return false;
    return true;
}

int CMPM3State_SelectSide::GetValidPlayerCount() { return m_pManager->GetValidPlayerCount(); }

// ---- teams ------------------------------------------------------------------------------------

namespace {
// Team ids index the database's team table.
bool IsTeamId(int id) { return id >= 0 && id < 1024; }
} // namespace

// DefaultTeam() may be called among the initialisers because it reads only m_pManager, which the
// base has already set. Both slots start on the same team.
CMPM3State_SelectTeam::CMPM3State_SelectTeam(CMultiPlayerManager3* manager, int aid)
    : CMPM3State(manager, aid), m_iOwnConfirmed(0), m_iOwnTeamID(DefaultTeam()), m_Fps{20, 20}, m_Confirmed{},
      m_TeamID{int16_t(DefaultTeam()), int16_t(DefaultTeam())}
{
}

int CMPM3State_SelectTeam::DefaultTeam(const ILobbyMatch* lobby)
{
    // A room made or joined in the lobby carries its team kind: 1 is clubs.
    const int role = lobby ? lobby->UserInfoInLobby(0) : 0;
    // A role of 1 or 2 can only come from a lobby that exists, so the second look-up is never made
    // on null.
    return (role == 1 || role == 2) && lobby->UserInfoInLobby(4) == 1 ? kLobbyTeam : kDefaultTeam;
}

int CMPM3State_SelectTeam::DefaultTeam() const
{
    return DefaultTeam(m_pManager ? m_pManager->GetLobbyMatch() : nullptr);
}

void CMPM3State_SelectTeam::ApplySharedRate()
{
    // Both devices settle on the lower rate: 20 and 25 give 20. If either value lies outside
    // 11..30 the present rate is kept.
    if (m_Fps[0] < 11 || m_Fps[0] > 30 || m_Fps[1] < 11 || m_Fps[1] > 30)
        return;
    if (IGameApp* app = GameApp())
        app->SetFpsModify(m_Fps[0] < m_Fps[1] ? m_Fps[0] : m_Fps[1]);
}

void CMPM3State_SelectTeam::UpdateMPMState()
{
    // The agreed teams are the match's teams.
    if (CDevice* device = DeviceOf(m_pAIManager)) {
        device->m_NewMatchInfo.teamId[0] = m_TeamID[0];
        device->m_NewMatchInfo.teamId[1] = m_TeamID[1];
    }
    if (IsParent()) {
        const bool relay = m_pManager->IsRelayHost();
        // Without a relay m_Fps[0] is the parent's own rate and m_Fps[1] comes with the child's
        // message.
        if (!IsRelay())
            m_Fps[0] = GetMP_FPS();
        else if (relay)
            m_Fps[0] = m_Fps[1] = GetMP_FPS(); // the relay runs the match at the shared rate
        // Two team ids, two rates and two flags fill bytes 2..11, then two slot records follow: 12
        // + 2 x 35 = 82. The size is the same without a relay, where the record part stays zero.
        uint8_t m[kHostBytes] = {};
        MPPut16(m, kMessageType);
        MPPut16(m + 2, unsigned(m_TeamID[0]));
        MPPut16(m + 4, unsigned(m_TeamID[1]));
        MPPut16(m + 6, unsigned(m_Fps[0]));
        MPPut16(m + 8, unsigned(m_Fps[1]));
        m[10] = m_Confirmed[0];
        m[11] = m_Confirmed[1];
        // A relay's form carries both player records; the link adds each recipient's index.
        if (relay) {
            PutSlot(m + 12, *m_pManager->GetSlot(0));
            PutSlot(m + 12 + kSlotBytes, *m_pManager->GetSlot(1));
        }
        SendData(m, sizeof m);
        // Checked after sending, so the message with both flags set is handed over before this
        // object goes away.
        if (HadAllLeaderConfirmed())
            m_pManager->EnterMPState(MPM3_STATE_MATCHSETTING); // deletes this state
        return;
    }
    if (IsTeamLeader()) {
        uint8_t m[kLeaderBytes] = {};
        MPPut16(m, kMessageType);
        MPPut16(m + 2, unsigned(m_iOwnTeamID));
        MPPut16(m + 4, unsigned(m_iOwnConfirmed));
        MPPut16(m + 6, unsigned(GetMP_FPS()));
        const MPPlayerInfo* own = GetMyPlayerInfo();
        // The name starts at offset 9 and fills at most 31 bytes, up to offset 39. The zeroed
        // buffer is 44 bytes long, so an end mark always follows.
        if (m_pManager->GetLocalName()[0])
            std::memcpy(m + 9, m_pManager->GetLocalName(), 31);
        else if (own)
            std::memcpy(m + 9, own->name, 31);
        SendData(m, sizeof m);
    } else {
        SendKeepAlive();
    }
}

void CMPM3State_SelectTeam::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    if (length < 2 || MPGet16(m) != kMessageType)
        return;
    if (IsParent()) {
        if (length < 8 || aid < 0 || aid > 1)
            return;
        // Confirmations and team ids are kept by side, rates by slot. The sender's slot is
        // therefore turned into its side first: a player in slot 1 who chose side 0 writes entry
        // 0.
        const int team = m_pManager->GetSlot(aid)->team;
        const int id = int16_t(MPGet16(m + 2));
        if (team < 0 || team > 1 || !IsTeamId(id) || m[4] > 1)
            return;
        m_Confirmed[team] = m[4];
        m_TeamID[team] = int16_t(id);
        // A relay host sets both rates itself in UpdateMPMState, so it takes the name from the
        // message and leaves before the rate is read.
        if (m_pManager->IsRelayHost()) {
            // The player's name, read only within the message and its 32-byte field.
            if (length >= kLeaderBytes && m[9]) {
                char name[32] = {};
                std::memcpy(name, m + 9, std::min<std::size_t>(31, std::size_t(length - 9)));
                name[31] = '\0';
                std::memcpy(m_pManager->GetSlot(aid)->name, name, sizeof name);
            }
            return;
        }
        m_Fps[aid] = int16_t(MPGet16(m + 6));
    } else {
        if (length < 12)
            return;
        const int id0 = int16_t(MPGet16(m + 2)), id1 = int16_t(MPGet16(m + 4));
        if (!IsTeamId(id0) || !IsTeamId(id1) || m[10] > 1 || m[11] > 1)
            return;
        int relayAid = -1;
        // The index is four bytes at offset 82, so at least 86 bytes are needed. A shorter relay
        // message still brings teams, rates and flags. Both records and the index are checked
        // before anything is stored.
        if (IsRelay() && length > 85) {
            if (!IsSlotValid(m + 12) || !IsSlotValid(m + 12 + kSlotBytes))
                return;
            relayAid = int(MPGet32(m + 82)) + 1;
            if (relayAid != 1 && relayAid != 2)
                return;
            GetSlot(m + 12, *m_pManager->GetSlot(0));
            GetSlot(m + 12 + kSlotBytes, *m_pManager->GetSlot(1));
        }
        m_TeamID[0] = int16_t(id0);
        m_TeamID[1] = int16_t(id1);
        m_Fps[0] = int16_t(MPGet16(m + 6));
        m_Fps[1] = int16_t(MPGet16(m + 8));
        m_Confirmed[0] = m[10];
        m_Confirmed[1] = m[11];
        if (relayAid > 0) {
            m_iAID = relayAid;
            m_pManager->SetOwnAID(relayAid);
        }
    }
    ApplySharedRate();
}

void CMPM3State_SelectTeam::SetTeamIDInDB(int id)
{
    if (!IsTeamId(id))
        return;
    if (IsHostAlone()) {
        // A host alone picks for both sides in turn: the choice goes to team 0 until that is
        // confirmed, then to team 1.
        m_TeamID[m_Confirmed[0] ? 1 : 0] = int16_t(id);
        return;
    }
    const int team = GetTeamID();
    if (IsParent()) {
        if (team >= 0 && !m_Confirmed[team]) {
            m_iOwnTeamID = id;
            m_TeamID[team] = int16_t(id);
        }
    } else if (IsTeamLeader() && !m_iOwnConfirmed) {
        // Only the wish changes here. It goes out with the next leader message, and m_TeamID
        // follows when the parent sends it back.
        m_iOwnTeamID = id;
    }
}

int CMPM3State_SelectTeam::SetConfirmed(int value)
{
    if (IsHostAlone()) {
        // The first press confirms team 0 whatever the value, the second stores the value for team
        // 1. So two calls with 1 return 0 and then 1. The change of state itself is left to
        // UpdateMPMState.
        if (!m_Confirmed[0]) {
            m_Confirmed[0] = 1;
        } else {
            m_iOwnConfirmed = value;
            m_Confirmed[1] = uint8_t(value);
        }
        return HadAllLeaderConfirmed();
    }
    const int team = GetTeamID();
    if (IsParent()) {
        if (team >= 0)
            m_Confirmed[team] = uint8_t(value);
        m_iOwnConfirmed = value;
        return HadAllLeaderConfirmed();
    }
    if (IsTeamLeader())
        m_iOwnConfirmed = value;
    return 0;
}

// ---- kits -------------------------------------------------------------------------------------

CMPM3State_SelectStrip::CMPM3State_SelectStrip(CMultiPlayerManager3* manager, int aid)
    : CMPM3State(manager, aid), m_iOwnConfirmed(0), m_iOwnKit(0), m_Confirmed{}, m_Kit{}
{
    const CDevice* device = DeviceOf(m_pAIManager);
    // Two sides with the same team must not start in the same kit, so side 1 begins with kit 1.
    // This relies on the team ids that the team state has written to the match info.
    if (device && device->m_NewMatchInfo.teamId[0] == device->m_NewMatchInfo.teamId[1]) {
        m_Kit[1] = 1;
        m_iOwnKit = GetTeamID() == 1 ? 1 : 0;
    }
}

void CMPM3State_SelectStrip::UpdateMPMState()
{
    if (CDevice* device = DeviceOf(m_pAIManager)) {
        device->m_NewMatchInfo.kit[0] = m_Kit[0];
        device->m_NewMatchInfo.kit[1] = m_Kit[1];
    }
    if (IsParent()) {
        uint8_t m[kHostBytes] = {};
        MPPut16(m, kMessageType);
        MPPut16(m + 2, unsigned(m_Kit[0]));
        MPPut16(m + 4, unsigned(m_Kit[1]));
        m[6] = m_Confirmed[0];
        m[7] = m_Confirmed[1];
        SendData(m, sizeof m);
    } else if (IsTeamLeader()) {
        // A device that does not lead its team sends nothing from here; its keep-alive goes out
        // from OnReceivedData.
        uint8_t m[kLeaderBytes] = {};
        MPPut16(m, kMessageType);
        MPPut16(m + 2, unsigned(m_iOwnKit));
        MPPut16(m + 4, unsigned(m_iOwnConfirmed));
        SendData(m, sizeof m);
    }
}

void CMPM3State_SelectStrip::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    if (IsParent()) {
        if (length < kLeaderBytes || MPGet16(m) != kMessageType || aid < 0 || aid > 1)
            return;
        // As with the teams, flags and kits are kept by side and not by slot.
        const int team = m_pManager->GetSlot(aid)->team;
        const int kit = MPGet16(m + 2);
        if (team < 0 || team > 1 || kit > 1 || m[4] > 1)
            return;
        m_Confirmed[team] = m[4];
        m_Kit[team] = int16_t(kit);
        // The change happens here when the other device confirms last, and in SetConfirmed when
        // the parent does.
        if (HadAllLeaderConfirmed())
            m_pManager->EnterMPState(MPM3_STATE_SUBMAIN); // deletes this state
        return;
    }
    if (length >= kHostBytes && MPGet16(m) == kMessageType && MPGet16(m + 2) <= 1 && MPGet16(m + 4) <= 1 && m[6] <= 1 &&
        m[7] <= 1) {
        m_Kit[0] = int16_t(MPGet16(m + 2));
        m_Kit[1] = int16_t(MPGet16(m + 4));
        m_Confirmed[0] = m[6];
        m_Confirmed[1] = m[7];
    }
    // Sent for every message that gets here, also for one whose contents were not accepted.
    SendKeepAlive();
}

void CMPM3State_SelectStrip::SwitchStripType(int backwards)
{
    if (IsHostAlone()) {
        // Treats the two kits as a two-bit number and steps through the four pairs. Kits 1 and 0
        // make 1; forwards gives 2, which is kits 0 and 1, and backwards gives (1 + 3) % 4 = 0,
        // both kits 0. Adding 3 instead of taking 1 away keeps the remainder from going negative.
        int value = m_Kit[0] + 2 * m_Kit[1];
        value = (value + (backwards ? 3 : 1)) % 4;
        m_Kit[0] = int16_t(value & 1);
        m_Kit[1] = int16_t(value >> 1);
        return;
    }
    if (m_iOwnConfirmed)
        return;
    // With two kits both directions lead to the other one, so backwards does not matter here.
    m_iOwnKit = m_iOwnKit == 0 ? 1 : 0;
    const int team = GetTeamID();
    // The parent gets no message from itself, so it must write its choice into the shared pair
    // directly.
    if (IsParent() && team >= 0)
        m_Kit[team] = int16_t(m_iOwnKit);
}

void CMPM3State_SelectStrip::SetConfirmed()
{
    if (IsHostAlone()) {
        m_iOwnConfirmed = 1;
        m_Confirmed[0] = m_Confirmed[1] = 1;
        m_pManager->EnterMPState(MPM3_STATE_SUBMAIN); // deletes this state
        return;
    }
    if (IsParent()) {
        const int team = GetTeamID();
        if (team >= 0)
            m_Confirmed[team] = 1;
        m_iOwnConfirmed = 1;
        if (HadAllLeaderConfirmed())
            m_pManager->EnterMPState(MPM3_STATE_SUBMAIN); // deletes this state
    } else if (IsTeamLeader()) {
        m_iOwnConfirmed = 1;
    }
}

// ---- settings ---------------------------------------------------------------------------------

CMPM3State_MatchSetting::CMPM3State_MatchSetting(CMultiPlayerManager3* manager, int aid) : CMPM3State(manager, aid)
{
    std::memset(m_Block, 0, sizeof m_Block);
    MPPut16(m_Block, kMessageType);
    // Offsets 6, 8 and 10 hold the stadium, time and weather that OnReceivedData checks. 13 is the
    // highest stadium it accepts.
    SetField(6, 13);
    SetField(8, 1);
    // Each device draws its own seeds, but the authority's block replaces those of the other
    // device, so both end up with the same pair.
    m_Block[46] = uint8_t(m_pManager->SettingsRandom(2, 50));
    m_Block[47] = uint8_t(m_pManager->SettingsRandom(2, 50));
    if (IsRelay()) {
        // A lobby match starts on the room's match time and the online difficulty.
        const ILobbyMatch* lobby = m_pManager->GetLobbyMatch();
        const int role = lobby ? lobby->UserInfoInLobby(0) : 0;
        if (role == 1 || role == 2)
            SetRow(0, lobby->UserInfoInLobby(1));
        SetRow(1, kOnlineDifficulty);
    }
    CDevice* device = DeviceOf(m_pAIManager);
    if (IsAuthority()) {
        // In weather 2 the draw is moved up by 3, so it starts at ball 3. Only the authority
        // draws; the other device learns the ball from the block.
        const int ball = device && device->m_NewMatchInfo.weather == 2 ? m_pManager->SettingsRandom(0, 2) + 3
                                                                       : m_pManager->SettingsRandom(0, 4);
        SetField(52, ball);
        if (device)
            device->m_NewMatchInfo.ballType = int16_t(ball);
        // One draw fills two opposite fields: 49 or less gives 0 and 1, more gives 1 and 0.
        const int a = m_pManager->SettingsRandom(0, 100) <= 49 ? 0 : 1;
        SetField(54, a);
        SetField(56, 1 - a);
    }
    if (device) {
        device->m_NewMatchInfo.keeperKit[0] = 0;
        device->m_NewMatchInfo.keeperKit[1] = 1;
    }
}

bool CMPM3State_MatchSetting::IsAuthority() const
{
    return IsRelay() ? m_iAID == 1 : m_iAID == 0;
}

void CMPM3State_MatchSetting::UpdateMPMState()
{
    if (m_pManager->IsRelayHost()) {
        // Each device gets the other's latest block; once the authority (AID 1) has confirmed
        // both its values the set-up goes on.
        for (int slot = 0; slot < 2; ++slot)
            if (m_bHaveRelayBlock[1 - slot])
                m_pManager->SendData(reinterpret_cast<const char*>(m_RelayBlock[1 - slot]), kBytes, slot + 1);
        if (IsRelayAuthorityConfirmed())
            m_pManager->EnterMPState(MPM3_STATE_SELECTSTRIP); // deletes this state
        return;
    }
    // The screens write into the block through Block(), so the type is set again before each send.
    MPPut16(m_Block, kMessageType);
    SendData(m_Block, sizeof m_Block);
}

bool CMPM3State_MatchSetting::IsRelayAuthorityConfirmed() const
{
    // Both fields are set by SetConfirmed on the authority's device and arrive with its block. AID
    // 1 is slot 0, so slot 1's block has no say here.
    return m_bHaveRelayBlock[0] && MPGet16(m_RelayBlock[0] + 48) == 1 && MPGet16(m_RelayBlock[0] + 50) == 1;
}

void CMPM3State_MatchSetting::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    if (length < kBytes || MPGet16(m) != kMessageType)
        return;
    if (m_pManager->IsRelayHost()) {
        if (aid == 0 || aid == 1) {
            // Only the newest block of each device is kept; UpdateMPMState passes it on to the
            // other one.
            std::memcpy(m_RelayBlock[aid], m, kBytes);
            m_bHaveRelayBlock[aid] = 1;
        }
        return;
    }
    const bool other = HadPlayerInOpTeam() != 0;
    if (IsAuthority()) {
        // Row 4, at offset 12 + 2 x 4 = 20, is the one value the other device decides. The rest of
        // its block is ignored by the authority.
        if (other)
            std::memcpy(m_Block + 12 + 8, m + 12 + 8, 2);
        return;
    }
    // The authority's choices index the stadium, weather and time tables.
    const int stadium = MPGet16(m + 6), time = MPGet16(m + 8), weather = MPGet16(m + 10);
    if (stadium > 13 || time > 2 || weather > 3 || MPGet16(m + 40) > 12 || MPGet16(m + 42) > 2 ||
        MPGet16(m + 44) > 1 || MPGet16(m + 52) > 5 || m[46] < 2 || m[46] > 50 || m[47] < 2 || m[47] > 50)
        return;
    // The authority's block replaces everything except this device's own row 4. Its copy of that
    // row may be older than the local one and would undo a change just made. With nobody on the
    // other side the authority's row 4 is taken too.
    uint8_t row4[2];
    std::memcpy(row4, m_Block + 20, 2);
    std::memcpy(m_Block, m, kBytes);
    if (other)
        std::memcpy(m_Block + 20, row4, 2);
    if (CDevice* device = DeviceOf(m_pAIManager))
        device->m_NewMatchInfo.ballType = int16_t(MPGet16(m + 52));
}

void CMPM3State_MatchSetting::SetConfirmed()
{
    // Without a relay the call moves on at once. Under a relay it only marks the block, and the
    // relay host changes state when the marks reach it.
    if (!IsRelay()) {
        m_pManager->EnterMPState(MPM3_STATE_SELECTSTRIP); // deletes this state
        return;
    }
    SetField(48, 1);
    SetField(50, 1);
}

// ---- line-ups -----------------------------------------------------------------------------------

CMPM3State_SubMain::CMPM3State_SubMain(CMultiPlayerManager3* manager, int aid)
    : CMPM3State(manager, aid), m_Child{}, m_ChildTaker(0), m_Host{}, m_HostTaker(0)
{
    Init();
}

// Fills a 40-word record: words 1..13 hold 26 line-up places, 27 the formation, 28 the mentality
// and 29..39 the offsets of eleven players. Word 0 is the ready mark that UpdateMPMState waits for
// and is not touched here. A device that leads no team leaves its records as they are.
void CMPM3State_SubMain::Init()
{
    if (!IsTeamLeader())
        return;
    const int team = GetTeamID();
    if (team < 0)
        return;
    // The parent writes straight into the record it sends to everybody; a child fills the one it
    // sends to the parent.
    uint16_t* record = IsParent() ? m_Host[team] : m_Child;
    const CDevice* device = DeviceOf(m_pAIManager);
    if (!device)
        return;
    const _NewMatchInfo& info = device->m_NewMatchInfo;
    CTeamManager* tm = TeamManager();
    // During a match the side's planned line-up (what its next stoppage will play).
    CTeam* running = tm && tm->GetMatchState() != MATCH_STATE_NONE ? tm->GetTeam(team) : nullptr;
    auto place = [&](int slot) { return running ? running->m_SquadSlot[slot].requested : info.lineUp[team][slot][1]; };
    for (int k = 0; k < 13; ++k)
        record[1 + k] = uint16_t(place(2 * k) << 8 | place(2 * k + 1));
    // Words 14..26 are not filled here, although UpdateSubInfo reads them into the first column of
    // the line-up.
    record[27] = uint16_t(info.formation[team]);
    record[28] = uint16_t(info.mentality[team]);
    if (tm)
        for (int i = 0; i < 11; ++i) {
            const CPlayer* p = tm->GetTeam(team)->GetPlayer(i);
            // Each offset has to fit a signed byte. An offset of -3 and 4 becomes 0xFD04, and
            // UpdateSubInfo gets -3 and 4 back through int8_t.
            const int dx = std::clamp<int>(p->m_iTuneOffset[0], -128, 127), dz = std::clamp<int>(p->m_iTuneOffset[1], -128, 127);
            record[29 + i] = uint16_t((dx & 0xFF) << 8 | (dz & 0xFF));
        }
}

bool CMPM3State_SubMain::DecodeTakerRequest(int request, int& team, int& index)
{
    // The high byte is 1..11 for team 0 and 12..22 for team 1, so 0x0E00 is 14: team 1, index 2.
    // The low byte is ignored here but counts when OnReceivedData compares requests.
    const int h = (request >> 8) & 0xFF;
    if (h < 1 || h > 22)
        return false;
    team = h <= 11 ? 0 : 1;
    index = h <= 11 ? h - 1 : h - 12;
    return true;
}

namespace {
// A line-up record names only formation, mentality and line-up places the match has.
bool IsSubInfoValid(const uint16_t* r)
{
    if (r[27] >= FormationFile::kFormationCount || r[28] > 4)
        return false;
    // Each word packs two places, and 25 is the last of the 26 slots. A word of 0x1A00 names place
    // 26 and rejects the whole record.
    for (int k = 1; k <= 13; ++k)
        if ((r[k] >> 8) > 25 || (r[k] & 0xFF) > 25)
            return false;
    for (int k = 14; k <= 26; ++k)
        if ((r[k] >> 8) > 2 || (r[k] & 0xFF) > 2)
            return false;
    return true;
}

// Reads 80 bytes from p; the caller must have checked the length.
void ReadRecord(const uint8_t* p, uint16_t* r)
{
    for (int i = 0; i < 40; ++i)
        r[i] = MPGet16(p + 2 * i);
}

void WriteRecord(uint8_t* p, const uint16_t* r)
{
    for (int i = 0; i < 40; ++i)
        MPPut16(p + 2 * i, r[i]);
}
} // namespace

void CMPM3State_SubMain::UpdateSubInfo(int team, const uint16_t* r)
{
    if (team < 0 || team > 1 || !IsSubInfoValid(r))
        return;
    CDevice* device = DeviceOf(m_pAIManager);
    if (!device)
        return;
    _NewMatchInfo& info = device->m_NewMatchInfo;
    info.formation[team] = int16_t(r[27]);
    info.mentality[team] = r[28];
    CTeamManager* tm = TeamManager();
    // While a match runs the places are the side's plan, played from its next stoppage.
    CTeam* running = tm && tm->GetMatchState() != MATCH_STATE_NONE ? tm->GetTeam(team) : nullptr;
    for (int k = 0; k < 13; ++k) {
        // The high byte is the even slot and the low byte the odd one, the order in which Init
        // packs them: 0x0509 gives place 5 to slot 0 and 9 to slot 1.
        const uint8_t places[2] = {uint8_t(r[1 + k] >> 8), uint8_t(r[1 + k])};
        for (int j = 0; j < 2; ++j) {
            if (running)
                running->m_SquadSlot[2 * k + j].requested = places[j];
            else
                info.lineUp[team][2 * k + j][1] = places[j];
        }
        // Written during a match as well; only the places are diverted to the running side's plan.
        info.lineUp[team][2 * k][0] = uint8_t(r[14 + k] >> 8);
        info.lineUp[team][2 * k + 1][0] = uint8_t(r[14 + k]);
    }
    if (tm)
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = tm->GetTeam(team)->GetPlayer(i);
            p->m_iTuneOffset[0] = int8_t(r[29 + i] >> 8);
            p->m_iTuneOffset[1] = int8_t(r[29 + i]);
        }
}

void CMPM3State_SubMain::ApplyTakerRequest(int request)
{
    int team = 0, index = 0;
    CTeamManager* tm = TeamManager();
    if (!tm || !DecodeTakerRequest(request, team, index))
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    CPlayer* current = s.pRestartTaker;
    // Nothing to change without a set piece waiting for its taker, for the same player, or for a
    // player of the side that does not take it.
    CPlayer* named = tm->GetTeam(team)->GetPlayer(index);
    if (!current || !named || named == current || named->m_pTeam != current->m_pTeam)
        return;
    // The new taker is set before the placement goes back to positioning, so the old one is no
    // longer named when that call runs.
    s.pRestartTaker = named;
    if (s.pCamera)
        s.pCamera->PopCameraMode();
    tm->SetPlacementState(PLACEMENT_STATE_POSITIONING);
}

void CMPM3State_SubMain::UpdateMPMState()
{
    if (IsParent()) {
        // The type, two records of 80 bytes and the taker request: 2 + 80 + 80 + 2 = 164. A
        // child's message has one record and takes 84.
        uint8_t m[kHostBytes] = {};
        MPPut16(m, kMessageType);
        WriteRecord(m + 2, m_Host[0]);
        WriteRecord(m + 82, m_Host[1]);
        MPPut16(m + 162, m_HostTaker);
        SendData(m, sizeof m);
        // A relay host has no side; 0 keeps the index within m_Host.
        const int team = GetTeamID() < 0 ? 0 : GetTeamID();
        // With an opponent both records need their ready mark, otherwise only the parent's own.
        const bool ready = HadPlayerInOpTeam() ? m_Host[0][0] && m_Host[1][0] : m_Host[team][0] != 0;
        // A relay host serves this state during a match too (the pause): loading follows only
        // before the match.
        if (ready && !(m_pManager->IsRelayHost() && m_pManager->IsMatchRunning()))
            m_pManager->EnterMPState(MPM3_STATE_LOADING); // deletes this state
        return;
    }
    if (IsTeamLeader()) {
        uint8_t m[kChildBytes] = {};
        MPPut16(m, kMessageType);
        WriteRecord(m + 2, m_Child);
        MPPut16(m + 82, m_ChildTaker);
        SendData(m, sizeof m);
    } else {
        SendKeepAlive();
    }
}

void CMPM3State_SubMain::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    if (length < 2 || MPGet16(m) != kMessageType)
        return;
    if (IsParent()) {
        if (length < kChildBytes || aid < 0 || aid > 1)
            return;
        const int team = m_pManager->GetSlot(aid)->team;
        uint16_t record[40];
        ReadRecord(m + 2, record);
        if (team < 0 || team > 1 || !IsSubInfoValid(record))
            return;
        std::memcpy(m_Host[team], record, sizeof record);
        UpdateSubInfo(team, record);
        const int request = MPGet16(m + 82);
        int t = 0, index = 0;
        // A child repeats its request in every message, so only a word that differs from the last
        // one is applied; otherwise the set piece would start over with each message. A request of
        // 0 names nobody and leaves the remembered one standing.
        if (DecodeTakerRequest(request, t, index) && request != m_HostTaker) {
            m_HostTaker = uint16_t(request);
            ApplyTakerRequest(request);
        }
        return;
    }
    if (length < kHostBytes)
        return;
    uint16_t records[2][40];
    ReadRecord(m + 2, records[0]);
    ReadRecord(m + 82, records[1]);
    if (!IsSubInfoValid(records[0]) || !IsSubInfoValid(records[1]))
        return;
    std::memcpy(m_Host, records, sizeof records);
    m_HostTaker = MPGet16(m + 162);
    // A leader skips its own team, because the parent's copy may be older than its latest edits
    // and would undo them. A device that leads no team applies both records.
    const int own = IsTeamLeader() ? GetTeamID() : -1;
    for (int team = 0; team < 2; ++team)
        if (team != own)
            UpdateSubInfo(team, m_Host[team]);
}

// ---- loading ------------------------------------------------------------------------------------

CMPM3State_Loading::CMPM3State_Loading(CMultiPlayerManager3* manager, int aid)
    : CMPM3State(manager, aid), m_iOwnConfirmed(0), m_Confirmed{}
{
}

// A relay host gets -1 here, so callers check the range before they index the flags.
int CMPM3State_Loading::FlagIndex(int aid) const { return IsRelay() ? aid - 1 : aid; }

int CMPM3State_Loading::IsConfirmed(int aid) const
{
    const int i = FlagIndex(aid);
    return i >= 0 && i < 2 ? m_Confirmed[i] : 0;
}

void CMPM3State_Loading::SetConfirmed()
{
    const int i = FlagIndex(m_iAID);
    if (i >= 0 && i < 2)
        m_Confirmed[i] = 1;
    // Kept apart from the flags because a child's m_Confirmed is overwritten by each parent
    // message that is accepted.
    m_iOwnConfirmed = 1;
}

bool CMPM3State_Loading::HadAllPlayerConfirmed()
{
    for (int slot = 0; slot < 2; ++slot)
        if (m_pManager->GetSlot(slot)->valid && !m_Confirmed[slot])
            return false;
    return true;
}

void CMPM3State_Loading::UpdateMPMState()
{
    uint8_t m[4] = {};
    MPPut16(m, kMessageType);
    if (IsParent()) {
        m[2] = m_Confirmed[0];
        m[3] = m_Confirmed[1];
    } else {
        MPPut16(m + 2, unsigned(m_iOwnConfirmed));
    }
    SendData(m, sizeof m);
    // Parent and child both make this test. The child's flags come from the parent's messages,
    // apart from its own, which SetConfirmed also sets locally.
    if (HadAllPlayerConfirmed())
        m_pManager->EnterMPState(MPM3_STATE_ENTRANCE); // deletes this state
}

void CMPM3State_Loading::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    // Byte 3 is a second flag only in a parent's message. In a child's it is the high byte of its
    // single confirmation word, so the parent does not test it.
    if (length < 4 || MPGet16(m) != kMessageType || m[2] > 1 || (!IsParent() && m[3] > 1))
        return;
    if (IsParent()) {
        if (aid >= 0 && aid < 2)
            m_Confirmed[aid] = m[2];
    } else {
        // This can clear the flag a child has just set, if the parent has not heard of it yet.
        // m_iOwnConfirmed goes out at every poll, so the flag returns with a later message.
        m_Confirmed[0] = m[2];
        m_Confirmed[1] = m[3];
    }
}
