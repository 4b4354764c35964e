#include "screens/menu/multiplayer/MPTeamSelectionMenu.h"

#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/FMath.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "engine/Graphics.h"
#include "engine/MenuStyle.h"
#include "engine/StringInGame.h"
#include "platform/Log.h"

#include <cstdio>

#include <cstring>

GV_MENU_SCREEN(MENU_MP_TEAM_SELECTION, CMPTeamSelectionMenu);

namespace {

constexpr int kTextOwnTeam = 1060;
constexpr int kTextOtherTeam = 1061;
constexpr int kTextHostChooses = 1062;
// The waits on a match server: for its first answer, for a second player, for a free seat.
constexpr int kTextWaitServer = 2094, kTextWaitPlayer = 2095, kTextWaitSeat = 2020;
constexpr int kTextMatchServerTitle = 1982;

} // namespace

CMPTeamSelectionMenu::CMPTeamSelectionMenu(CMenuFactory* factory)
    : CTeamSelectionMenu(factory)
{
}

CMPM3State_SelectTeam* CMPTeamSelectionMenu::TeamState() const
{
    if (!m_pMPManager || !m_pMPManager->IsCurrentMPState(MPM3_STATE_SELECTTEAM))
        return nullptr;
    return static_cast<CMPM3State_SelectTeam*>(m_pMPManager->GetCurMPState());
}

bool CMPTeamSelectionMenu::Received() const { return m_pMPManager && m_pMPManager->GetPrvReceiveIndex() >= 1; }

int CMPTeamSelectionMenu::OwnSlot()
{
    CMPM3State_SelectTeam* s = TeamState();
    const int team = s ? s->GetTeamID() : -1;
    return team == 1 ? 1 : 0;
}

bool CMPTeamSelectionMenu::HasOpponent()
{
    CMPM3State_SelectTeam* s = TeamState();
    return s && s->HadPlayerInOpTeam();
}

bool CMPTeamSelectionMenu::CanChoose()
{
    CMPM3State_SelectTeam* s = TeamState();
    if (!s || !s->IsTeamLeader())
        return false;
    if (HasOpponent())
        return !s->IsConfirmed(OwnSlot());
    // The host alone chooses the left team, then the right one.
    return !s->IsConfirmed(FocusSlot());
}

void CMPTeamSelectionMenu::OnEnter()
{
    CTeamSelectionMenu::OnEnter();
    m_nItemCount = 2;
    m_nCurrentItem = 0;
    m_bLocked = 0;
    m_bFollowLeft = 1;
    m_nTeam[0] = m_nTeam[1] = -1;
    m_bSecondPhase = 0;
    m_bSlot1Seen = 0;
    m_bBackShown = false;
    m_nWaitingText = kDefaultWaitingText;
    m_nRelayWait = WAIT_NONE;
    m_bRelayMet = false;
    m_nHeardAt = m_nAloneSince = m_nInLineSince = m_pMPManager ? m_pMPManager->Now() : 0;
    m_runOut.Clear();
    // The base screen shows the other slot's team in its small panel from now on.
    m_nSelectStep = 1;
    m_bCountDownRunning = m_pMPManager != nullptr && Received();
    CMPM3State_SelectTeam* s = TeamState();
    if (s) {
        if (m_pMPManager->GetNetworkMode() == NETWORK_RELAY) {
            // The relay starts both devices here: the records are set up as the relay numbers them.
            for (int slot = 0; slot < 2; ++slot) {
                MPPlayerInfo* info = m_pMPManager->GetSlot(slot);
                info->valid = 1;
                info->team = int8_t(slot);
                info->playerNumber = 9;
                info->name[0] = '\0';
            }
        }
        if (HasOpponent())
            m_bFollowLeft = OwnSlot() == 0;
        else
            m_bFollowLeft = 1;
        if (!s->IsTeamLeader() && !HasOpponent())
            m_bNextShown = false;
    }
    // A lobby room of one team kind starts both panels on that kind's page.
    const int start = CMPM3State_SelectTeam::DefaultTeam(m_pMPManager ? m_pMPManager->GetLobbyMatch() : nullptr);
    m_nTeam[0] = m_nTeam[1] = start;
    ShowBrowsed(start);
    ShowOther(start);
    if (!Received())
        m_bNextShown = false;
    if (CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr)
        t->UnlockNewTeam(0);
    // On a match server the wait for its answer (or for a second player) starts now.
    if (OnRelay())
        m_nRelayWait = !Received() ? (InRelayLine() ? WAIT_SEAT : WAIT_SERVER) : !HasOpponent() ? WAIT_PLAYER : WAIT_NONE;
}

bool CMPTeamSelectionMenu::InRelayLine() const
{
    return m_pMPManager && m_pMPManager->GetRelayAdmission() == CGameNetwork::RELAY_IN_LINE;
}

bool CMPTeamSelectionMenu::OnRelay() const { return m_pMPManager && m_pMPManager->GetNetworkMode() == NETWORK_RELAY; }

uint32_t CMPTeamSelectionMenu::RelayWaitLeft() const
{
    if (!OnRelay() || m_nRelayWait == WAIT_NONE)
        return 0;
    const uint32_t since = m_nRelayWait == WAIT_SERVER ? m_nHeardAt : m_nRelayWait == WAIT_SEAT ? m_nInLineSince : m_nAloneSince;
    const uint32_t limit = m_nRelayWait == WAIT_SERVER ? kServerSilentMs : m_nRelayWait == WAIT_SEAT ? kSeatMs : kSecondPlayerMs;
    const uint32_t spent = m_pMPManager->Now() - since;
    return spent >= limit ? 0 : limit - spent;
}

bool CMPTeamSelectionMenu::FollowRelay()
{
    if (!OnRelay()) {
        m_nRelayWait = WAIT_NONE;
        return false;
    }
    const uint32_t now = m_pMPManager->Now();
    // Any word of the server but a challenge (which its link answers at once) restarts the wait.
    const uint32_t heard = m_pMPManager->GetRelayHeardAt();
    if (int32_t(heard - m_nHeardAt) > 0)
        m_nHeardAt = heard;
    // UDP reports nothing of a server that is not there: its silence is the only sign.
    if (now - m_nHeardAt >= kServerSilentMs) {
        GV_LOG_WARN("[CMPTeamSelectionMenu] the match server has sent nothing for %u ms: back to its address",
                    unsigned(now - m_nHeardAt));
        LeaveRelay(CMPIPAddrMenu::NOTICE_NO_ANSWER);
        return true;
    }
    // Once both players were there, the teams are chosen: a message late or a state moving on no
    // longer brings the waits back (only the server's silence ends the screen).
    if (m_bRelayMet)
        return false;
    const int was = m_nRelayWait;
    if (!Received() && m_pMPManager->GetRelayAdmission() == CGameNetwork::RELAY_FULL) {
        GV_LOG_INFO("[CMPTeamSelectionMenu] the match server has no place for this game: back to its address");
        LeaveRelay(CMPIPAddrMenu::NOTICE_FULL);
        return true;
    }
    if (!Received() && m_pMPManager->GetRelayAdmission() == CGameNetwork::RELAY_OUT) {
        GV_LOG_INFO("[CMPTeamSelectionMenu] the match server gave up this game's place in its line: back to its "
                    "address");
        LeaveRelay(CMPIPAddrMenu::NOTICE_PLACE_LOST);
        return true;
    }
    if (!Received())
        m_nRelayWait = InRelayLine() ? WAIT_SEAT : WAIT_SERVER;
    else if (!HasOpponent())
        m_nRelayWait = WAIT_PLAYER;
    else
        m_nRelayWait = WAIT_NONE;
    if (m_nRelayWait == WAIT_PLAYER && was != WAIT_PLAYER)
        m_nAloneSince = now;
    if (m_nRelayWait == WAIT_SEAT && was != WAIT_SEAT) {
        m_nInLineSince = now;
        GV_LOG_INFO("[CMPTeamSelectionMenu] both seats of the match server are taken: waiting for one, place %d",
                    m_pMPManager->GetRelayPlace());
    }
    if (m_nRelayWait == WAIT_PLAYER && now - m_nAloneSince >= kSecondPlayerMs) {
        GV_LOG_INFO("[CMPTeamSelectionMenu] no second player came to the match server: back to its address");
        LeaveRelay(CMPIPAddrMenu::NOTICE_NO_PLAYER);
        return true;
    }
    if (m_nRelayWait == WAIT_SEAT && now - m_nInLineSince >= kSeatMs) {
        GV_LOG_INFO("[CMPTeamSelectionMenu] no seat came free on the match server: back to its address");
        LeaveRelay(CMPIPAddrMenu::NOTICE_NO_SEAT);
        return true;
    }
    if (m_nRelayWait != WAIT_NONE) {
        // Nothing to choose yet: the teams are chosen, against the clock, once both are there.
        m_nWaitingText = m_nRelayWait == WAIT_SERVER ? kTextWaitServer
                         : m_nRelayWait == WAIT_SEAT ? kTextWaitSeat
                                                     : kTextWaitPlayer;
        m_bBackShown = true;
        m_bNextShown = false;
        m_bCountDownRunning = false;
        m_iCountDownCount = 0;
    } else {
        m_bRelayMet = true;
        if (was == WAIT_NONE)
            return false;
        GV_LOG_INFO("[CMPTeamSelectionMenu] both players are on the match server: the teams are chosen");
        m_nWaitingText = kDefaultWaitingText;
        m_bBackShown = false;
        m_iCountDownCount = 0;
        m_bCountDownRunning = true;
    }
    return false;
}

bool CMPTeamSelectionMenu::ChoiceTimedOut()
{
    // Timed only while both devices choose: not while a match server is waited for, nor while
    // the session is paused (each has a wait of its own).
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    if (!m_pMPManager || m_nRelayWait != WAIT_NONE || !TeamState() || !Received() || (ai && ai->IsPaused()) ||
        m_iCountDownCount < m_nCountDownLimit) {
        m_runOut.Clear();
        return false;
    }
    const uint32_t now = m_pMPManager->Now();
    if (!m_runOut.GraceOver(now))
        return false;
    GV_LOG_WARN("[CMPTeamSelectionMenu] the other player has not chosen a team %u ms after the clock ran out: the "
                "match cannot go on",
                unsigned(m_runOut.For(now)));
    m_runOut.Clear();
    m_nRelayWait = WAIT_NONE;
    m_pMPManager = nullptr;
    MPSession::GiveUpUnconfirmed(m_pGame, m_pFactory);
    return true;
}

void CMPTeamSelectionMenu::LeaveRelay(int notice)
{
    m_nRelayWait = WAIT_NONE;
    // A match the lobby launched ends as a lost connection does (its notice leads back); one
    // whose place in the line was given up says so there.
    if (!CMPIPAddrMenu::IsMatchByAddress()) {
        if (notice == CMPIPAddrMenu::NOTICE_PLACE_LOST)
            CMPErrorMenu::Show(m_pFactory, CMPErrorMenu::KIND_PLACE_LOST);
        else
            m_pFactory->ChangeMenu(MENU_MP_ERROR, 0, 0);
        return;
    }
    m_pMPManager = nullptr;
    if (m_pGame)
        m_pGame->ReleaseMultiPlayerManager();
    CMPIPAddrMenu::Return(m_pFactory, notice);
}

bool CMPTeamSelectionMenu::MovesBlocked()
{
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    return m_nRelayWait != WAIT_NONE || m_bLocked || !m_pMPManager || !Received() || (ai && ai->IsPaused()) || !TeamState() || !CanChoose();
}

void CMPTeamSelectionMenu::SetCurTeamID(int id) { SetSlotTeam(FocusSlot(), id); }

void CMPTeamSelectionMenu::SetSlotTeam(int slot, int id)
{
    slot &= 1;
    if (id == m_nTeam[slot])
        return;
    m_nTeam[slot] = id;
    if (slot == FocusSlot())
        ShowBrowsed(id);
    else
        ShowOther(id);
}

void CMPTeamSelectionMenu::ShowBrowsed(int id)
{
    if (id < 0)
        return;
    TeamValue& v = GetCurTeamValue();
    int area = 0, index = 0;
    AreaIndexOfTeam(id, Unlock(), area, index);
    v.area = area;
    v.index = index;
    m_bClubs = area > 4;
    InitTeamInformation();
}

void CMPTeamSelectionMenu::ShowOther(int id)
{
    if (id < 0)
        return;
    LoadValue(GetMyTeamValue(), id);
    BuildStripTexture();
}

void CMPTeamSelectionMenu::LoadValue(TeamValue& v, int id)
{
    int area = 0, index = 0;
    AreaIndexOfTeam(id, Unlock(), area, index);
    v.area = area;
    v.index = index;
    v.teamId = id;
    std::memset(static_cast<void*>(&v.record), 0, sizeof v.record);
    CTeamManager* tm = m_pGame && m_pGame->GetAIManager() ? m_pGame->GetAIManager()->GetTeamManager() : nullptr;
    if (tm)
        tm->GetTeam(1)->LoadTeamInfo(id, &v.record);
    else
        CDataBase::LoadTeamInfo(id, &v.record);
    const uint8_t* r = v.record.ratings;
    int chart[8] = {r[6], r[1], r[5], r[4], r[3], r[2], r[7], r[3]};
    v.ratings.Init(chart);
}

// Every move browses the focused slot, which then takes the browsed team.
void CMPTeamSelectionMenu::OnItemMoveUp()
{
    if (MovesBlocked())
        return;
    CTeamSelectionMenu::OnItemMoveUp();
    m_nTeam[FocusSlot()] = GetCurTeamValue().teamId;
}

void CMPTeamSelectionMenu::OnItemMoveDown()
{
    if (MovesBlocked())
        return;
    CTeamSelectionMenu::OnItemMoveDown();
    m_nTeam[FocusSlot()] = GetCurTeamValue().teamId;
}

void CMPTeamSelectionMenu::OnItemMoveLeft()
{
    if (MovesBlocked())
        return;
    CTeamSelectionMenu::OnItemMoveLeft();
    m_nTeam[FocusSlot()] = GetCurTeamValue().teamId;
}

void CMPTeamSelectionMenu::OnItemMoveRight()
{
    if (MovesBlocked())
        return;
    CTeamSelectionMenu::OnItemMoveRight();
    m_nTeam[FocusSlot()] = GetCurTeamValue().teamId;
}

int CMPTeamSelectionMenu::LobbyTeamKind() const
{
    const int role = Lobby().m_iUserInfoInLobby[0];
    const int kind = Lobby().m_iUserInfoInLobby[4];
    return (role == 1 || role == 2) && (kind == 0 || kind == 1) ? kind : -1;
}

bool CMPTeamSelectionMenu::PageKindLocked() const
{
    // A room of national teams or of clubs keeps its page: the other kind cannot be chosen.
    const int kind = LobbyTeamKind();
    return kind >= 0 && kind == (m_bClubs ? 1 : 0);
}

void CMPTeamSelectionMenu::OnItemPageUp()
{
    if (MovesBlocked() || PageKindLocked())
        return;
    CTeamSelectionMenu::OnItemPageUp();
    m_nTeam[FocusSlot()] = GetCurTeamValue().teamId;
}

void CMPTeamSelectionMenu::OnItemPageDown()
{
    if (MovesBlocked() || PageKindLocked())
        return;
    CTeamSelectionMenu::OnItemPageDown();
    m_nTeam[FocusSlot()] = GetCurTeamValue().teamId;
}

void CMPTeamSelectionMenu::Update()
{
    if (!m_pMPManager) {
        CTeamSelectionMenu::Update();
        return;
    }
    if (FollowRelay() || ChoiceTimedOut())
        return;
    if (m_nRelayWait != WAIT_NONE) {
        // Waiting on the match server: only the way back answers.
        CMenu::Update();
        return;
    }
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING)) {
        FixTeamsAndGoOn();
        return;
    }
    if (!TeamState())
        return;
    CAIManager* ai = m_pMPManager->GetAIManager();
    if (m_bLocked || (ai && ai->IsPaused()) || CanChoose()) {
        CTeamSelectionMenu::Update();
        return;
    }
    // Watching: only the countdown runs.
    if (m_bCountDownRunning && m_iCountDownCount < m_nCountDownLimit)
        ++m_iCountDownCount;
}

void CMPTeamSelectionMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager)
        return;
    CAIManager* ai = m_pMPManager->GetAIManager();
    if (ai && ai->IsPaused())
        return;
    if (m_pMPManager->GetNetworkMode() == NETWORK_RELAY && Received() && m_nPressedButton == BUTTON_NONE) {
        m_bNextShown = !m_bLocked;
        m_bCountDownRunning = true;
    }
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING)) {
        FixTeamsAndGoOn();
        return;
    }
    CMPM3State_SelectTeam* s = TeamState();
    if (!s)
        return;
    if (Received() && !m_bCountDownRunning)
        m_bCountDownRunning = true;
    // The slot this device drives or watches.
    const bool opponent = HasOpponent();
    const int focus = opponent ? OwnSlot() : (s->IsConfirmed(0) ? 1 : 0);
    if ((focus == 0) != (m_bFollowLeft != 0)) {
        m_bFollowLeft = focus == 0;
        ShowBrowsed(m_nTeam[focus]);
    }
    const int other = 1 - focus;
    if (CanChoose()) {
        // The browsed team is this device's choice.
        m_nTeam[focus] = GetCurTeamValue().teamId;
        s->SetTeamIDInDB(m_nTeam[focus]);
        if (m_pMPManager->IsHost() && !opponent)
            s->SetTeamIDOfSlot(focus, m_nTeam[focus]);
    } else if (!s->IsTeamLeader() || !opponent) {
        // Watching the host choose: the panel follows the host's choice (its page kind too).
        const int id = s->GetTeamIDOfSlot(focus);
        int& shown = m_nTeam[focus & 1];
        if (id >= 0 && id != shown) {
            shown = id;
            ShowBrowsed(id);
        }
    }
    // The other slot shows what its leader chose; while the host alone has not confirmed the
    // left team, the right one shows the default.
    int otherId = s->GetTeamIDOfSlot(other);
    if (!opponent && !s->IsConfirmed(0))
        otherId = CMPM3State_SelectTeam::DefaultTeam(m_pMPManager ? m_pMPManager->GetLobbyMatch() : nullptr);
    if (!opponent && focus == 0)
        otherId = s->IsConfirmed(1) ? s->GetTeamIDOfSlot(1) : CMPM3State_SelectTeam::DefaultTeam(m_pMPManager ? m_pMPManager->GetLobbyMatch() : nullptr);
    if (otherId >= 0 && otherId != m_nTeam[other]) {
        m_nTeam[other] = otherId;
        ShowOther(otherId);
    }
    m_bSecondPhase = s->IsConfirmed(0);
    m_bSlot1Seen = s->IsConfirmed(1);
    if (m_bLocked || !CanChoose())
        m_bNextShown = false;
    else if (Received())
        m_bNextShown = true;
    if (CAIManager* a = m_pMPManager->GetAIManager())
        if (CDevice* device = a->GetDevice()) {
            device->m_NewMatchInfo.teamId[0] = int16_t(m_nTeam[0]);
            device->m_NewMatchInfo.teamId[1] = int16_t(m_nTeam[1]);
        }
}

void CMPTeamSelectionMenu::FixTeamsAndGoOn()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    // The teams as the screen last showed them, slot by slot.
    const int team[2] = {m_nTeam[0], m_nTeam[1]};
    // The set-up screens after this one read the two sides from the factory's first two panels.
    for (int slot = 0; slot < 2; ++slot)
        if (team[slot] >= 0)
            LoadValue(m_pFactory->GetTeamValue(slot), team[slot]);
    const _TeamDataBase record[2] = {m_pFactory->GetTeamValue(0).record, m_pFactory->GetTeamValue(1).record};
    if (device) {
        device->m_NewMatchInfo.teamId[0] = int16_t(team[0]);
        device->m_NewMatchInfo.teamId[1] = int16_t(team[1]);
        device->m_NewMatchInfo.formation[0] = int16_t(record[0].formation);
        device->m_NewMatchInfo.formation[1] = int16_t(record[1].formation);
    }
    if (tm)
        for (int slot = 0; slot < 2; ++slot)
            if (team[slot] >= 0)
                tm->GetTeam(slot)->LoadTeamAndPlayerStatisticInfo(team[slot]);
    // Each squad place's first mark is drawn here, on each device apart; the line-up exchange
    // carries the leaders' values across.
    for (int i = 0; i < CTeam::kSquadSize; ++i) {
        const int mark = Math::Random(0, 2);
        for (int side = 0; side < 2; ++side) {
            if (device)
                device->m_NewMatchInfo.lineUp[side][i][0] = uint8_t(mark);
            if (tm)
                tm->GetTeam(side)->m_SquadSlot[i].hasPlayed = uint8_t(mark);
        }
    }
    GV_LOG_INFO("[CMPTeamSelectionMenu] teams %d and %d", team[0], team[1]);
    m_pFactory->ChangeMenu(MENU_SELECT_STADIUM, 0, 0);
}

void CMPTeamSelectionMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (!m_pMPManager || m_nRelayWait != WAIT_NONE)
        return;
    if (!Received())
        return;
    CMPM3State_SelectTeam* s = TeamState();
    if (!s || !s->IsTeamLeader() || !CanChoose())
        return;
    const bool opponent = HasOpponent();
    if (opponent || FocusSlot() == 1)
        m_bLocked = 1;
    s->SetTeamIDInDB(m_nTeam[FocusSlot()]);
    s->SetConfirmed(1);
    // Everyone starts from the team's own line-up order.
    int* seq = m_pFactory->GetPlayerSequence();
    for (int i = 0; i < CMenuFactory::kSequence; ++i)
        seq[i] = i;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (CDevice* device = ai ? ai->GetDevice() : nullptr)
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < CTeam::kSquadSize; ++i)
                device->m_NewMatchInfo.lineUp[side][i][1] = uint8_t(i);
    if (CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr)
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < CTeam::kSquadSize; ++i) {
                tm->GetTeam(side)->m_SquadSlot[i].current = uint8_t(i);
                tm->GetTeam(side)->m_SquadSlot[i].requested = uint8_t(i);
            }
    if (!TeamState() || opponent || !m_pMPManager->IsHost()) {
        m_bNextShown = false;
        return;
    }
    // The host alone: the left team is fixed, the right one is chosen next, from its own page.
    m_bSecondPhase = 1;
    m_bFollowLeft = 0;
    ShowBrowsed(m_nTeam[1]);
}

void CMPTeamSelectionMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (!m_pMPManager)
        return;
    // On a match server the way back is there while the screen waits, and leads to its address.
    if (OnRelay()) {
        if (m_nRelayWait != WAIT_NONE)
            LeaveRelay(CMPIPAddrMenu::NOTICE_NONE);
        return;
    }
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    if (m_pMPManager->GetNetworkMode() != NETWORK_LAN)
        return;
    if (CAIManager* ai = m_pMPManager->GetAIManager())
        if (ai->IsPaused())
            ai->SetPaused(0, ai->GetPausingDevice());
    m_pMPManager = nullptr;
    m_pGame->ReleaseMultiPlayerManager();
    m_pGame->InitializeMultiPlayerManager();
    m_pFactory->ChangeMenu(MENU_MP_GROUP_LIST, 0, 0);
}

int CMPTeamSelectionMenu::SideLabelText() const
{
    CMPM3State_SelectTeam* s = TeamState();
    if (!s)
        return kTextOwnTeam;
    CMPTeamSelectionMenu* self = const_cast<CMPTeamSelectionMenu*>(this);
    if (!s->IsTeamLeader() && !self->HasOpponent())
        return kTextHostChooses;
    if (self->HasOpponent())
        return kTextOwnTeam;
    return FocusSlot() == 0 ? kTextOwnTeam : kTextOtherTeam;
}

void CMPTeamSelectionMenu::FollowSession()
{
    // Not before the other device's teams arrived, nor while the session is paused.
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    if (m_pMPManager && (!Received() || (ai && ai->IsPaused())))
        return;
    if (m_nRelayWait != WAIT_NONE)
        return;
    UpdateDataFromMPManager();
}

bool CMPTeamSelectionMenu::Waiting() const
{
    if (m_nRelayWait != WAIT_NONE)
        return true;
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    return m_pMPManager && (!Received() || (ai && ai->IsPaused()));
}

bool CMPTeamSelectionMenu::IsAreaFocusable(int area) const
{
    // While the box waits (on the other device or on a match server), only its way back takes
    // the focus.
    if (Waiting()) {
        const _TouchList* list = GetCurrentTouchList();
        if (!list || area < 0 || area >= list->count || area >= _TouchList::kMaxAreas || list->areas[area].action != ACTION_BACK)
            return false;
    }
    return CTeamSelectionMenu::IsAreaFocusable(area);
}

void CMPTeamSelectionMenu::Draw3D()
{
    // The waiting box stands alone: no kit turns over it.
    if (!Waiting())
        CTeamSelectionMenu::Draw3D();
}

void CMPTeamSelectionMenu::DrawItems(CGraphics* g)
{
    if (m_nRelayWait != WAIT_NONE) {
        CMenu::DrawTitle(g, kTextMatchServerTitle);
        DrawWaiting(g, true);
        // The time left of the wait, beside the spinner.
        char left[16];
        const unsigned seconds = unsigned((RelayWaitLeft() + 999) / 1000);
        std::snprintf(left, sizeof left, "%u:%02u", seconds / 60, seconds % 60);
        using namespace MenuStyle;
        Text(g, Font(FONT_BODY), left, kScreenW / 2 + 24, kScreenH / 2 + 27, CGraphics::LEFT | CGraphics::VCENTER,
             kTextSecondary);
        return;
    }
    if (Waiting()) {
        m_bBackShown = m_pMPManager->GetNetworkMode() == NETWORK_LAN;
        m_bNextShown = false;
        DrawWaiting(g, true);
        return;
    }
    if (!m_pMPManager || TeamState())
        CTeamSelectionMenu::DrawItems(g);
}
