/*
 * Shows one side's squad as a list and lets the user swap two players, before a match or as
 * planned substitutions during one. An order array owned by the factory maps a line-up position (0
 * to 10 on the pitch, the rest on the bench) to a squad slot. SetupSide fills it on entry,
 * OnItemPressed swaps its entries and checks the result, and GoBack turns a change into a question
 * that keeps or restores the order. Code that moves the cursor or changes the order must call
 * RebuildPlayer afterwards, or the panel shows the wrong player.
 */
#include "screens/menu/FormationMenu.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamFormation.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "screens/menu/StrategyMenus.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_FORMATION, CFormationMenu);

namespace {

constexpr int kFormationTitleText = 1359;
constexpr int kCareerTitleText = 1360;
constexpr int kFormationQuestionText = 1253;
constexpr int kBanText = 1257;
constexpr int kPickText = 446, kSwapText = 447, kDiscardText = 449;
constexpr int kFormationRowH = 19;
// The player's panel from its top: the name's middle, the rule under it, the model and the profile
// under the model; the pages of ratings start under the rule. The last line keeps clear of the
// panel's foot by kPanelFoot.
constexpr int kPanelNameY = 25, kPanelRuleY = 36, kPanelModelY = 44, kPanelProfileY = 119, kPanelFoot = 5;
// Frames a refusal stays on the screen.
constexpr int kRefusalFrames = 150;
// A finger moved this far over the list steps the cursor one row.
constexpr int kFormationDragStep = 13;
// Frames the cheat label blinks, once the cheat that opens the match's cheat panel is on.
constexpr int kCheatFrames = 200;
constexpr int kCheatPanelSlot = 0;
// Condition arrows: 0 best .. 4 worst.
constexpr uint32_t kConditionColour[5] = {0xFF2E9E47, 0xFF6FE07F, 0xFFF2C230, 0xFFFF8A5C, 0xFFD9413A};

} // namespace

CFormationMenu::CFormationMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nSide(0)
    , m_nTeamId(0)
    , m_nKit(0)
    , m_pTeam(nullptr)
    , m_aPlayers{}
    , m_aPosFlags{}
    , m_nInfoPage(1)
    , m_nListTop(0)
    , m_nCursor(0)
    , m_nFirstPick(-1)
    , m_nPendingPick(-1)
    , m_bPickPending(false)
    , m_bDragging(false)
    , m_bDragMoved(false)
    , m_nDragX(0)
    , m_nDragY(0)
    , m_nCheatBlink(-1)
    , m_bChanged(false)
    , m_aSavedLineup{}
    , m_aSavedPlanned{}
    , m_nSquadCount(kSquad)
    , m_nDialog(kListState)
    , m_bBanMessage(false)
    , m_nFrame(0)
    , m_nNameScroll(0)
    , m_eRefusal(REFUSE_NONE)
    , m_nRefusalFrames(0)
{
    // The order belongs to the factory and is only borrowed here. It starts with position i
    // holding slot i, so it is a valid line-up even before SetupSide has run.
    if (m_pFactory) {
        int* order = m_pFactory->GetPlayerSequence();
        for (int i = 0; i < kSquad; ++i)
            order[i] = i;
    }
    m_pPanel = std::make_unique<CPlayerPreviewPanel>(m_pGame);
}

CFormationMenu::~CFormationMenu() = default;

int CFormationMenu::Load()
{
    // Without the model the panel still shows everything else.
    m_pPanel->LoadModel();
    return 1;
}

// ---- the models ----------------------------------------------------------------------------------

bool CFormationMenu::InMatch() const
{
    // This tests the mode the screen was opened in, not the game state. The two can differ, which
    // is why some callers also ask for GS_MATCH.
    return m_pFactory && m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH;
}

bool CFormationMenu::IsPlayerCareer() const
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    return t && t->IsInTournament() && t->GetCurTourType() == CL_PLAYER_CAREER;
}

int* CFormationMenu::Order() const
{
    // Without a factory the callers still get an array they can read and write. It is static, so
    // it is shared between instances, and it starts with slot 0 at each position.
    static int s_fallback[kSquad];
    return m_pFactory ? m_pFactory->GetPlayerSequence() : s_fallback;
}

// Turns the cursor into an index for m_aPlayers. A position or slot out of range gives slot 0, so
// the callers need no check of their own.
int CFormationMenu::GetCursorSlot() const
{
    const int pos = GetCursorPosition();
    const int slot = pos >= 0 && pos < kSquad ? Order()[pos] : 0;
    return slot >= 0 && slot < kSquad ? slot : 0;
}

// Loads the side, its squad and its order from the new-match record or, in a match, from the team.
// With saveOrder the order found on entry is kept for a later "no". With planned, a match shows
// the requested line-up, otherwise the one in force.
void CFormationMenu::SetupSide(bool saveOrder, bool planned)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    m_nSide = GetTeamIDInCurrentState();
    m_nTeamId = device ? device->m_NewMatchInfo.teamId[m_nSide] : 0;
    m_nKit = device ? (device->m_NewMatchInfo.kit[m_nSide] & 1) : 0;
    m_pTeam = tm ? tm->GetTeam(m_nSide) : nullptr;
    if (m_pMPManager && m_pMPManager->GetNetworkMode() != NETWORK_NONE) {
        m_bCountDownRunning = true;
        m_nCountDownX = 217;
        m_nCountDownY = 255;
    }
    _TeamDataBase record{};
    // The full squad size stands in when the team record can't be loaded or lists nobody. A longer
    // roster is cut to kSquad, the size the loops and index checks here rely on.
    m_nSquadCount = kSquad;
    if (m_pTeam && m_pTeam->LoadTeamInfo(m_nTeamId, &record) && record.rosterCount > 0)
        m_nSquadCount = std::min<int>(record.rosterCount, kSquad);
    int* order = Order();
    const bool inMatch = InMatch() && m_pTeam;
    for (int j = 0; j < m_nSquadCount; ++j) {
        // The copy is made before the lines below overwrite the entry, so it holds the factory's
        // order as the screen found it.
        if (saveOrder)
            m_aSavedLineup[j] = order[j];
        if (inMatch) {
            // The planned line-up: what the user sees is what the match will play at its next
            // stoppage, so a planned change is counted against the allowance.
            order[j] = planned ? m_pTeam->m_SquadSlot[j].requested : m_pTeam->m_SquadSlot[j].current;
            m_aPlayers[j] = m_pTeam->m_PlayerDataBase[j];
            m_aSavedPlanned[j] = m_pTeam->m_SquadSlot[j].requested;
        } else {
            order[j] = device ? device->m_NewMatchInfo.lineUp[m_nSide][j][1] : j;
            // Ids above 245 address the player records in blocks of 21: team 250, slot 3 gives 250
            // * 21 + 3 = 5253. Lower ids ask CTeam for the index.
            const int index = m_nTeamId > 245 ? m_nTeamId * 21 + j : CTeam::GetTeamMemberIndex(m_nTeamId, j);
            // The record is cleared first so that, with no team object to load from, no player of
            // a previously shown side remains in it.
            std::memset(static_cast<void*>(&m_aPlayers[j]), 0, sizeof m_aPlayers[j]);
            if (m_pTeam)
                m_pTeam->LoadPlayerDataBase(index, &m_aPlayers[j]);
        }
        // The squad is the side's roster now: a player transferred in plays for it, whatever
        // club his database record still names.
        m_aPlayers[j].teamId = static_cast<uint8_t>(m_nTeamId);
        // An entry outside the squad falls back to its own position: with 23 players, a 25 found
        // at position 4 becomes 4. Later code can then use the order as an index.
        if (order[j] < 0 || order[j] >= m_nSquadCount)
            order[j] = j;
    }
    m_pPanel->Enter(m_nTeamId, m_nKit);
}

void CFormationMenu::OnEnter()
{
    m_bBanMessage = false;
    m_eRefusal = REFUSE_NONE;
    m_nRefusalFrames = 0;
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED) {
        // The news was a detour: the order, the picks and the cursor are as they were.
        m_pPanel->Enter(m_nTeamId, m_nKit);
        RebuildPlayer();
        return;
    }
    // The squad is loaded before the view is reset, and the position flags are filled before
    // RebuildPlayer, which needs the order, the cursor and the flags together.
    SetupSide(true, true);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    ResetListView();
    m_bBackShown = true;
    m_bNextShown = !IsPlayerCareer();
    // The flags of the eleven places come from the formation chosen for this side. Without a
    // device they stay 0.
    for (int& f : m_aPosFlags)
        f = 0;
    if (device)
        CTeamManager::GetPlyDetailPosFlagFromTeamFormation(
            m_aPosFlags, device->GetTeamFormationInfo(device->m_NewMatchInfo.formation[m_nSide]));
    RebuildPlayer();
    // Before the match the order is the line-up the match will start with.
    if (m_pTeam && !InMatch() && (!m_pGame || m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)) {
        // In a match, current says who is on the pitch, and CheckSubstitution counts changes
        // against it. Both the mode and the game state are therefore tested before it is
        // overwritten with the order.
        const int* order = Order();
        for (int j = 0; j < kSquad; ++j)
            m_pTeam->m_SquadSlot[j].current = uint8_t(order[j]);
    }
}

void CFormationMenu::OnExit()
{
    m_pPanel->Exit();
}

// Hands the panel the player under the cursor, along with whether bit 0 of that position's flag is
// set. The pointer goes into m_aPlayers, so the panel follows this screen's copy of the squad.
void CFormationMenu::RebuildPlayer()
{
    const int pos = GetCursorPosition();
    const int slot = GetCursorSlot();
    m_pPanel->SetPlayer(&m_aPlayers[slot], (PositionFlag(pos) & 1) != 0);
}

void CFormationMenu::ResetScrolls()
{
    m_nNameScroll = 0;
    m_pPanel->ResetScrolls();
}

// On the pitch the place decides, on the bench the man. Position 7 gives the formation's flag for
// place 7, whoever stands there; position 14 holding slot 18 gives the position bits of player 18.
int CFormationMenu::PositionFlag(int pos) const
{
    if (pos >= 0 && pos <= 10)
        return m_aPosFlags[pos];
    const int slot = pos >= 0 && pos < kSquad ? Order()[pos] : 0;
    return slot >= 0 && slot < kSquad ? m_aPlayers[slot].positionBits : 0;
}

// ---- marks -----------------------------------------------------------------------------------------

namespace {

// The ruler's card and injury record of a squad slot of the user's side inside a competition
// (not the GV league); null outside one or for a slot the ruler has no record of.
const PlayerCardsInjuryInfo* RulerCards(IGameApp* game, int slot)
{
    CTournament* t = game ? game->GetTournament() : nullptr;
    if (!t || !t->IsInTournament() || t->GetCurTourType() == CL_GV_LEAGUE)
        return nullptr;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!ruler)
        return nullptr;
    const std::vector<PlayerCardsInjuryInfo>& list = ruler->GetMyPlayerCardsInjurInfo();
    return slot >= 0 && size_t(slot) < list.size() ? &list[size_t(slot)] : nullptr;
}

} // namespace

// Takes a line-up position, not a slot. In a match the answer comes from the team's own records;
// outside one it comes from the competition's ruler, so without a competition nobody is marked.
int CFormationMenu::IsPlayerReded(int pos) const
{
    if (pos < 0 || pos >= kSquad)
        return 0;
    const int s = Order()[pos];
    if (s < 0 || s >= kSquad)
        return 0;
    if (InMatch())
        return m_pTeam && (m_pTeam->m_bSentOff[s] || m_pTeam->IsMemberSentOff(s)) ? 1 : 0;
    const PlayerCardsInjuryInfo* r = RulerCards(m_pGame, s);
    return r && r->red ? 1 : 0;
}

int CFormationMenu::IsPlayerYellowed(int pos) const
{
    if (pos < 0 || pos >= kSquad)
        return 0;
    const int s = Order()[pos];
    if (s < 0 || s >= kSquad)
        return 0;
    // In a match only a count of exactly one yellow card shows as booked; the ruler's record
    // outside a match counts when it isn't zero.
    if (InMatch())
        return m_pTeam && m_pTeam->m_CardInfo[s].yellow == 1 ? 1 : 0;
    const PlayerCardsInjuryInfo* r = RulerCards(m_pGame, s);
    return r && r->yellow ? 1 : 0;
}

int CFormationMenu::IsPlayerInjured(int pos) const
{
    if (pos < 0 || pos >= kSquad || !m_pTeam)
        return 0;
    const int s = Order()[pos];
    return s >= 0 && s < kSquad && m_pTeam->m_iInjury[s] ? 1 : 0;
}

// Only the eleven are looked at: a suspended player may sit on the bench.
int CFormationMenu::IsBanPlayerInSeq() const
{
    for (int p = 0; p <= 10; ++p)
        if (IsPlayerReded(p))
            return 1;
    return 0;
}

// With no session, a relay session or no current state, the user counts as the leader. Otherwise
// the session's state decides.
int CFormationMenu::IsTeamLeader() const
{
    // A side's choices are its leader's; an online match has a device per side.
    if (!m_pMPManager || m_pMPManager->GetNetworkMode() == NETWORK_RELAY)
        return 1;
    CMPM3State* state = m_pMPManager->GetCurMPState();
    return !state || state->IsTeamLeader() ? 1 : 0;
}

// The data flows from this side's line-up into the session's record, and only in the sub-main
// state and on the leader's device. It reads the stored line-up and not the order on the screen,
// so before a match a change must be in the device record first.
void CFormationMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager || !m_pMPManager->IsCurrentMPState(MPM3_STATE_SUBMAIN) || !IsTeamLeader())
        return;
    auto* state = static_cast<CMPM3State_SubMain*>(m_pMPManager->GetCurMPState());
    const int team = state->GetTeamID();
    if (team < 0 || team > 1)
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    // The plan of the match under way, else the line-up the match will start with.
    CTeam* running = tm && tm->GetMatchState() != MATCH_STATE_NONE ? tm->GetTeam(team) : nullptr;
    auto place = [&](int slot) -> unsigned {
        if (running)
            return running->m_SquadSlot[slot].requested;
        return device ? device->m_NewMatchInfo.lineUp[team][slot][1] : unsigned(slot);
    };
    uint16_t* record = state->IsParent() ? state->HostRecord(team) : state->ChildRecord();
    // Two slots share one word, the even place in the high byte. Slots 3 and 17 at places 0 and 1
    // give 3 * 256 + 17 = 785. The 13 words hold places 0 to 25, and word 0 of the record is left
    // alone.
    for (int k = 0; k < 13; ++k)
        record[1 + k] = uint16_t(place(2 * k) << 8 | place(2 * k + 1));
}

// Condition 2 and energy 100 are the defaults when no source knows the player. A match supplies
// the energy from its fatigue figures, while the ruler's condition, if there is one, wins over the
// match's. Outside a match the ruler comes first and the new-match record second.
void CFormationMenu::ConditionAndEnergy(int pos, int& condition, int& energy) const
{
    const int s = pos >= 0 && pos < kSquad ? Order()[pos] : 0;
    condition = 2;
    energy = 100;
    if (s < 0 || s >= kSquad)
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    IMatchRuler* ruler = t && t->IsInTournament() ? CTournament::GetCurTournament() : nullptr;
    const MoraleEnergy* me = nullptr;
    if (ruler) {
        const std::vector<MoraleEnergy>& list = ruler->GetMyMoraleEnergy();
        if (size_t(s) < list.size())
            me = &list[size_t(s)];
    }
    if (InMatch() && m_pTeam) {
        const _PlayerFatigueInfo& f = m_pTeam->m_FatigueInfo[s];
        condition = f.condition;
        // Fatigue parts of 10.5, 20 and 2 add up to 32.5, are cut to 32 and leave an energy of 68.
        energy = 100 - int(f.eventFatigue + float(f.runFatigue) + float(f.restAdjust));
        if (me)
            condition = me->Bytes()[2];
    } else if (me) {
        condition = me->Bytes()[2];
        energy = 100 - me->Bytes()[4];
    } else if (device) {
        // The new-match record keeps the condition by line-up position.
        for (int k = 0; k < kSquad; ++k)
            if (device->m_NewMatchInfo.lineUp[m_nSide][k][1] == s)
                condition = device->m_NewMatchInfo.lineUp[m_nSide][k][0];
    }
    // The drawing code uses the condition as an index into tables of five entries, so it must stay
    // within 0 to 4. The energy never drops below 1.
    condition = std::clamp(condition, 0, 4);
    energy = std::clamp(energy, 1, 100);
}

// ---- substitutions ------------------------------------------------------------------------------

CFormationMenu::Refusal CFormationMenu::CheckSubstitution() const
{
    // Judges a swap that OnItemPressed has already made in the order, while the team's table is
    // still unchanged. The picked position and the cursor are the two places exchanged, so the
    // pitch place now holds the man coming on and the bench place the man going off.
    if (!m_pTeam || m_nFirstPick < 0)
        return REFUSE_NONE;
    const int a = m_nFirstPick, b = GetCursorPosition();
    const bool pitchA = a <= 10, pitchB = b <= 10;
    const int* order = Order();
    const _SquadSlot* table = m_pTeam->m_SquadSlot;
    // Two men on the pitch only trade places, which uses up no substitution.
    if (pitchA && pitchB)
        return REFUSE_NONE;
    if (pitchA != pitchB) {
        const int pitch = pitchA ? a : b, bench = pitchA ? b : a;
        if (IsPlayerReded(pitch))
            return REFUSE_SENT_OFF_COMES_ON;
        if (InMatch() && IsPlayerReded(bench))
            return REFUSE_SENT_OFF_GOES_OFF;
    } else if (table[a].hasPlayed || table[b].hasPlayed) {
        return REFUSE_BENCH_WENT_OFF;
    }
    auto inForceOnPitch = [&](int slot) {
        for (int k = 0; k <= 10; ++k)
            if (table[k].current == slot)
                return true;
        return false;
    };
    auto inOrderOnPitch = [&](int slot) {
        for (int k = 0; k <= 10; ++k)
            if (order[k] == slot)
                return true;
        return false;
    };
    // Someone in the new eleven who isn't on the pitch now is coming on. He is refused if his
    // entry in the table is marked as having played, since he can't return. The whole eleven is
    // checked, so changes planned earlier are covered too.
    for (int k = 0; k <= 10; ++k) {
        if (inForceOnPitch(order[k]))
            continue;
        for (int e = 0; e < kSquad; ++e)
            if (table[e].current == order[k] && table[e].hasPlayed)
                return REFUSE_CANNOT_RETURN;
    }
    // The changes are the men on the pitch now who are missing from the new eleven. Comparing the
    // two elevens, and not counting swaps, means that a change taken back costs nothing.
    int changes = 0, made = 0;
    for (int k = 0; k <= 10; ++k)
        if (!inOrderOnPitch(table[k].current))
            ++changes;
    for (int e = 0; e < kSquad; ++e)
        if (table[e].hasPlayed)
            ++made;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    const int allowance = ai && ai->GetDevice() ? ai->GetDevice()->m_NewMatchInfo.substitutions : 3;
    // With an allowance of 3 the bound is 14. If 12 entries are marked as having played, two
    // planned changes still pass and a third is refused.
    return changes + made <= allowance + 11 ? REFUSE_NONE : REFUSE_LIMIT;
}

int CFormationMenu::RefusalText(Refusal why)
{
    // The texts follow the order of the Refusal values. The array has REFUSE_COUNT entries, so a
    // new reason without a text here would silently get text 0.
    static const int kTexts[REFUSE_COUNT] = {-1, 995, 996, 997, 999, 1006};
    return why > REFUSE_NONE && why < REFUSE_COUNT ? kTexts[why] : -1;
}

// Keeps the reason for kRefusalFrames frames. DrawBG counts them down and DrawRefusal shows the
// notice while some are left.
void CFormationMenu::Refuse(Refusal why)
{
    m_eRefusal = why;
    m_nRefusalFrames = kRefusalFrames;
    GV_LOG_INFO("[CFormationMenu] substitution refused: %s", StringInGame::GetText(RefusalText(why)));
}

// The first press remembers a position, a second on the same position forgets it, and a second
// elsewhere swaps the two. The swap is tried in the order, checked if a match is running, and then
// kept or undone.
void CFormationMenu::OnItemPressed()
{
    if (IsPlayerCareer())
        return;
    const int p = GetCursorPosition();
    if (m_nFirstPick < 0) {
        m_nFirstPick = p;
        return;
    }
    if (m_nFirstPick == p) {
        m_nFirstPick = -1;
        return;
    }
    int* order = Order();
    // The swap comes before the check because CheckSubstitution reads the resulting eleven from
    // the order.
    std::swap(order[p], order[m_nFirstPick]);
    // The pause menu opens the screen in the match's own mode, whichever game state is running.
    const bool matchRunning = InMatch() || (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH);
    const Refusal why = matchRunning ? CheckSubstitution() : REFUSE_NONE;
    if (why == REFUSE_NONE) {
        // The requested slots move together with the order, so the match's plan matches what the
        // list shows. The current slots stay until the match itself makes the change.
        if (m_pTeam)
            std::swap(m_pTeam->m_SquadSlot[p].requested, m_pTeam->m_SquadSlot[m_nFirstPick].requested);
        m_nFirstPick = -1;
        m_bChanged = true;
        m_eRefusal = REFUSE_NONE;
        m_nRefusalFrames = 0;
        RebuildPlayer();
        return;
    }
    // The order is put back before GoBack. As the first pick is still set, GoBack normally returns
    // the cursor to that pick and clears it instead of leaving the screen.
    std::swap(order[p], order[m_nFirstPick]);
    Refuse(why);
    GoBack();
}

// ---- cursor --------------------------------------------------------------------------------------

void CFormationMenu::OnItemMoveDown()
{
    if (m_nDialog != kListState || m_bBanMessage) {
        CMenu::OnItemMoveDown();
        return;
    }
    // The picked row is stepped over, so the cursor doesn't rest on the man who is waiting to be
    // swapped.
    int next = m_nCursor + 1;
    if (m_nListTop + next == m_nPendingPick)
        ++next;
    m_nCursor = next;
    // Below the last row the list scrolls by one and the cursor stays at the bottom, or one row
    // higher if the picked man has arrived there. The top never passes the point where the last
    // player fills the last row.
    if (m_nCursor >= kRows) {
        m_nListTop = std::max(0, std::min(m_nListTop + 1, m_nSquadCount - kRows));
        m_nCursor = m_nPendingPick == m_nListTop + kRows - 1 ? kRows - 2 : kRows - 1;
    }
    // A squad shorter than the visible rows would otherwise let the cursor run onto rows without a
    // player.
    m_nCursor = std::min(m_nCursor, m_nSquadCount - 1 - m_nListTop);
    ResetScrolls();
    RebuildPlayer();
}

void CFormationMenu::OnItemMoveUp()
{
    if (m_nDialog != kListState || m_bBanMessage) {
        CMenu::OnItemMoveUp();
        return;
    }
    int prev = m_nCursor - 1;
    if (m_nListTop + prev == m_nPendingPick)
        --prev;
    m_nCursor = prev;
    // The mirror of moving down: the list scrolls up by one until position 0 is on top, and the
    // cursor takes row 1 if the picked man is in row 0.
    if (m_nCursor < 0) {
        m_nListTop = std::max(m_nListTop - 1, 0);
        m_nCursor = m_nPendingPick == m_nListTop ? 1 : 0;
    }
    ResetScrolls();
    RebuildPlayer();
}

void CFormationMenu::OnItemMoveLeft()
{
    // Adding kPages - 1 steps back by one without going negative, so page 0 is followed by the
    // last page.
    m_nInfoPage = (m_nInfoPage + CPlayerPreviewPanel::kPages - 1) % CPlayerPreviewPanel::kPages;
    ResetScrolls();
}

void CFormationMenu::OnItemMoveRight()
{
    m_nInfoPage = (m_nInfoPage + 1) % CPlayerPreviewPanel::kPages;
    ResetScrolls();
}

// Serves only to close the ban message and return to the list. GoNext and OnKeyBack both use it
// for that.
void CFormationMenu::OnItemPageDown()
{
    if (m_bBanMessage) {
        m_bBanMessage = false;
        m_nTouchVariant = VARIANT_LIST;
        m_bNextShown = m_bBackShown = true;
    }
}

// ---- flow ------------------------------------------------------------------------------------------

void CFormationMenu::Leave()
{
    if (InMatch())
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
    else
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
}

// Works through the possible meanings of "back" in order: leave a paused session, answer "no" to
// the question, drop a pick, ask about changes, and at last leave. The "no" branch has no return
// of its own: with no pick held and the dialog still set to the question, it falls through to
// Leave.
void CFormationMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // A session paused outside the match: Back leaves the session.
    if (StrategyPages::LeaveMultiPlayerOnBack(this, m_pMPManager, m_pGame, m_pFactory))
        return;
    if (m_nDialog == kQuestionState) {
        // "No": the order as it was, and in the match the planned line-up too, so that none of
        // the discarded substitutions is made at the next stoppage.
        int* order = Order();
        for (int j = 0; j < m_nSquadCount; ++j)
            order[j] = m_aSavedLineup[j];
        if (InMatch() && m_pTeam)
            for (int j = 0; j < m_nSquadCount; ++j)
                m_pTeam->m_SquadSlot[j].requested = m_aSavedPlanned[j];
    }
    if (m_nFirstPick >= 0) {
        // If the pick has scrolled out of view, the list is moved so that the pick lies on the
        // bottom row, or as near to it as the ends of the list allow. The inner max keeps the
        // upper limit of the clamp from falling below its lower one in a short squad.
        m_nCursor = m_nFirstPick - m_nListTop;
        if (m_nCursor < 0 || m_nCursor >= kRows) {
            m_nListTop = std::clamp(m_nFirstPick - (kRows - 1), 0, std::max(0, m_nSquadCount - kRows));
            m_nCursor = m_nFirstPick - m_nListTop;
        }
        m_nPendingPick = -1;
        m_nFirstPick = -1;
        m_bPickPending = false;
        m_nNextButtonKind = 1;
        RebuildPlayer();
        return;
    }
    if (m_bChanged && m_nDialog == kListState) {
        // Before a match, a changed line-up with a suspended man in the eleven can't reach the
        // save question: the message offers only to go on editing or to discard. In a match the
        // check is left out, as a man sent off may still hold his place there.
        if (IsBanPlayerInSeq() && !InMatch()) {
            m_bBanMessage = true;
            m_nCurrentItem = -1;
            m_nTouchVariant = VARIANT_MESSAGE;
            m_bNextShown = m_bBackShown = false;
        } else {
            m_nDialog = kQuestionState;
            m_nCurrentItem = -1;
            m_nTouchVariant = VARIANT_QUESTION;
            m_bNextShown = m_bBackShown = false;
        }
        m_nFocusArea = -1;
        return;
    }
    m_nDialog = kListState;
    Leave();
}

// Confirms whatever is in front: first the ban message, then an expired countdown, then the save
// question, and last a pick or a swap in the list. A player career gets past the message only when
// the countdown doesn't matter, as it has no line-up to choose.
void CFormationMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_bBanMessage) {
        const bool discard = m_nCurrentItem == 1;
        OnItemPageDown();
        if (discard) {
            // Leave without the changes, as "no" to the question does.
            m_nDialog = kQuestionState;
            GoBack();
        }
        return;
    }
    if (IsPlayerCareer())
        return;
    // An expired countdown goes ahead of an open question or a half-made swap and leads straight
    // to the start screen.
    if (m_pMPManager && IsCountDownReached()) {
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
        return;
    }
    if (m_nDialog == kQuestionState) {
        if (m_nCurrentItem == 1) {
            GoBack();
            return;
        }
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        CDevice* device = ai ? ai->GetDevice() : nullptr;
        const int mode = m_pGame ? m_pGame->GetGameMode() : 0;
        const bool training = mode == 5 || mode == 7 || mode == 8;
        if (device && !(training && m_nCursor < 0)) {
            const int* order = Order();
            for (int j = 0; j < kSquad; ++j)
                device->m_NewMatchInfo.lineUp[m_nSide][j][1] = uint8_t(order[j]);
        }
        // Before a match this reads the line-up from the device record, so it must come after the
        // loop that stores it there.
        UpdateDataFromMPManager();
        m_nDialog = kListState;
        if (InMatch()) {
            m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
            return;
        }
        if (device && device->m_NewMatchInfo.participationMode > 0) {
            // The career hero: on the pitch when the saved eleven holds his squad slot.
            int place = 0xFFFF;
            // Only places 1 to 10 are searched. If the hero's slot is found at place 6 the mode
            // becomes 1; if it is at place 14 the search leaves 0xFFFF and the mode becomes 2.
            for (int k = 1; k <= 10; ++k)
                if (device->m_NewMatchInfo.lineUp[0][k][1] == device->m_NewMatchInfo.heroLineUpIndex) {
                    place = k;
                    break;
                }
            device->m_NewMatchInfo.participationMode = place >= 1 && place <= 10 ? 1 : 2;
        }
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
        return;
    }
    // The list: the first press picks, the second swaps.
    if (!m_bPickPending) {
        // The pending pick marks the row the cursor skips, while m_nFirstPick, set by
        // OnItemPressed, is the swap's first partner. Both name the same position, and the cursor
        // must then move off it.
        m_bPickPending = true;
        m_nPendingPick = GetCursorPosition();
        OnItemPressed();
        // From the last player the cursor goes up, otherwise down: in a squad of 23, a pick at
        // position 22 moves it to 21, and a pick at 5 moves it to 6. At the bottom row the list
        // scrolls instead, so the next player is still the one under the cursor.
        if (m_nPendingPick + 1 >= m_nSquadCount) {
            m_nCursor -= 1;
            if (m_nCursor < 0) {
                m_nListTop = std::max(0, m_nListTop - 1);
                m_nCursor = 0;
            }
        } else if (++m_nCursor >= kRows) {
            m_nCursor = kRows - 1;
            m_nListTop = std::min(m_nListTop + 1, std::max(0, m_nSquadCount - kRows));
        }
        m_nNextButtonKind = 3;
        RebuildPlayer();
        return;
    }
    // Whether the swap was kept or refused, the pick is over, so the list returns to waiting for a
    // first press.
    OnItemPressed();
    m_nPendingPick = -1;
    m_nNextButtonKind = 1;
    m_bPickPending = false;
}

// ---- input -----------------------------------------------------------------------------------------

void CFormationMenu::OnKeyBack()
{
    if (m_bBanMessage) {
        // The back key on the message means "ok": it returns to the list with the changes kept,
        // not out of the screen.
        OnItemPageDown();
        PlaySound(SFX_BACK);
        return;
    }
    PressButton(BUTTON_BACK);
}

void CFormationMenu::UpdateKeypad()
{
    if (m_nDialog != kListState || m_bBanMessage) {
        CMenu::UpdateKeypad();
        return;
    }
    UpdateListKeypad(true);
}

// Gives the visible row under a point, or -1 outside the list and below the last player. The
// offset of 2 and the row height must agree with those in DrawPlayerList. With the list's top at
// 40, a touch at 80 gives 38 / 19 = row 2.
int CFormationMenu::RowAt(int px, int py) const
{
    const MenuLayoutEntry* list = GetLayout("list");
    if (!list || !list->Contains(px, py))
        return -1;
    const int row = (py - list->y - 2) / kFormationRowH;
    return row >= 0 && row < kRows && m_nListTop + row < m_nSquadCount ? row : -1;
}

// A touch has three phases: the press on a row starts it, movement steps the cursor, and the
// release counts as a tap if no step was made. A press outside the rows starts nothing, so its
// release is ignored here.
void CFormationMenu::HandleListTouch()
{
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad)
        return;
    const _TouchPoint p = touchpad->GetPosition();
    if (touchpad->IsClicked() && RowAt(p.x, p.y) >= 0) {
        m_bDragging = true;
        m_bDragMoved = false;
        m_nDragX = p.x;
        m_nDragY = p.y;
        return;
    }
    if (!m_bDragging)
        return;
    if (touchpad->IsPressed()) {
        // A fast finger can cover several rows in one update, hence the loop. A move of 30 pixels
        // makes two steps, at 30 and at 17, and the remaining 4 count towards the next one.
        while (std::abs(p.y - m_nDragY) > kFormationDragStep) {
            const bool down = p.y > m_nDragY;
            if (down)
                OnItemMoveDown();
            else
                OnItemMoveUp();
            PlaySound(SFX_BROWSE);
            m_nDragY += down ? kFormationDragStep : -kFormationDragStep;
            m_bDragMoved = true;
            if (!IsPlayerCareer())
                m_bNextShown = true;
        }
        return;
    }
    if (touchpad->IsUp()) {
        m_bDragging = false;
        // A tap without a drag puts the cursor on the row.
        const int row = RowAt(p.x, p.y);
        // The picked row can't be tapped, just as the keys step over it.
        if (!m_bDragMoved && row >= 0 && row != m_nCursor && m_nListTop + row != m_nPendingPick) {
            m_nCursor = row;
            ResetScrolls();
            RebuildPlayer();
            PlaySound(SFX_BROWSE);
        }
        // Each lifted finger keys the line-up position under the cursor into the hidden cheat
        // sequences, until the cheat panel's is complete; then the label says so, once.
        if (m_pGame) {
            if (!m_pGame->IsCheatOn(kCheatPanelSlot))
                m_pGame->CheatInput(GetCursorPosition());
            // The counter is -1 until the label has been started and stops at 0 afterwards, so the
            // label doesn't start again until ResetListView sets it back to -1.
            if (m_pGame->IsCheatOn(kCheatPanelSlot) && m_nCheatBlink < 0)
                m_nCheatBlink = kCheatFrames;
        }
    }
}

void CFormationMenu::UpdateTouchpad()
{
    if (m_nDialog == kListState && !m_bBanMessage)
        HandleListTouch();
    CMenu::UpdateTouchpad();
}

// ---- drawing ---------------------------------------------------------------------------------------

void CFormationMenu::DrawBG(CGraphics* g)
{
    // The blink, the panel's animation and the refusal's time are counted here, so they run with
    // drawn frames and not with updates.
    ++m_nFrame;
    m_pPanel->Tick();
    if (m_nRefusalFrames > 0)
        --m_nRefusalFrames;
    CMenu::DrawBG(g);
}

void CFormationMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, IsPlayerCareer() ? kCareerTitleText : kFormationTitleText);
}

void CFormationMenu::DrawCommandBar(CGraphics* g)
{
    if (m_nDialog != kListState || m_bBanMessage)
        return;
    using namespace MenuStyle;
    // The list's arrows and the panel's page buttons between the command buttons.
    DrawListButtons(g);
    // The next button says what it does on this screen: pick a player, then swap him.
    const bool next = m_bNextShown;
    // The flag is lowered only for the base call, which would otherwise draw its own next button,
    // and is put back at once because input and later frames rely on it.
    m_bNextShown = false;
    CMenu::DrawCommandBar(g);
    m_bNextShown = next;
    if (!next)
        return;
    DrawNextButton(g, NextButtonText());
}

int CFormationMenu::NextButtonText() const
{
    return m_bPickPending ? kSwapText : kPickText;
}

// The x and y are used only when the layout has no "list" box. With scrolls set, a long name moves
// on the cursor's row and the mark for more players below is drawn. The name's scroll advances
// here, one step for each drawn frame.
void CFormationMenu::DrawPlayerList(CGraphics* g, int x, int y, bool scrolls)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("list");
    const int bx = box ? box->x : x, by = box ? box->y : y, bw = box ? box->w : 192, bh = box ? box->h : 212;
    Panel(g, bx, by, bw, bh);
    CFont* font = Font(FONT_SMALL);
    const int* order = Order();
    const int rows = std::min(kRows, m_nSquadCount - m_nListTop);
    for (int i = 0; i < rows; ++i) {
        const int pos = m_nListTop + i;
        const int slot = order[pos] >= 0 && order[pos] < kSquad ? order[pos] : 0;
        const int ry = by + 2 + i * kFormationRowH;
        const bool cursor = i == m_nCursor;
        const bool picked = pos == m_nFirstPick;
        // The eleven and the bench are told apart by a rule under position 10.
        if (cursor || picked) {
            g->SetARGBColor(picked ? 0xFF2A5A3A : kRowSelected);
            g->FillRect(bx + 2, ry, bw - 4, kFormationRowH - 1);
        }
        if (pos == 10 && i < rows - 1) {
            g->SetARGBColor(kTeal);
            g->FillRect(bx + 4, ry + kFormationRowH - 1, bw - 8, 1);
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", slot + 1);
        Text(g, font, buf, bx + 14, ry + 3, CGraphics::HCENTER | CGraphics::TOP, cursor ? kGold : kTextSecondary);
        // The position box in the colour of the line, and its label.
        CPlayerPreviewPanel::DrawPositionBadge(g, font, PositionFlag(pos), bx + 26, ry + 2, kFormationRowH - 5);
        // The name, scrolling on the cursor's row when it is too wide.
        char name[kDBNameLength + 1] = {};
        // The stored name may fill its field without a terminator. The buffer is one byte longer
        // and zeroed, so the copy always ends properly.
        std::memcpy(name, m_aPlayers[slot].name, kDBNameLength);
        const int nameX = bx + 60, nameW = 76;
        int shift = 0;
        // A name that fits in whole words (the full name beside the list has them all) stands
        // still; only a longer one scrolls on the cursor's row.
        if (cursor && scrolls && font && !AbbreviateName(font, name, nameW)) {
            font->UpdateStringSize(name, false);
            const int w = font->GetStringWidth();
            if (w > nameW) {
                // The name stands still for 40 frames, then moves one pixel a frame. One 100
                // pixels wide reaches a shift of 120 at count 160, fully out of its window, and
                // starts again on the next frame.
                if (++m_nNameScroll > w + 60)
                    m_nNameScroll = 0;
                shift = m_nNameScroll > 40 ? m_nNameScroll - 40 : 0;
            }
        }
        if (!(cursor && scrolls))
            ShortenName(font, name, nameW);
        g->SetClip(nameX, ry, nameW, kFormationRowH);
        Text(g, font, name, nameX - shift, ry + 3, CGraphics::LEFT | CGraphics::TOP, cursor ? kText : kTextSecondary);
        g->ResetClip();
        // The state: injured, sent off or suspended, booked, else the condition arrow.
        const int sx = bx + 140, sy = ry + 3;
        int condition = 2, energy = 100;
        const bool state = ShowsSquadState();
        if (state)
            ConditionAndEnergy(pos, condition, energy);
        // Only one mark fits, so the gravest state wins: a man both injured and booked shows the
        // cross alone.
        if (state && IsPlayerInjured(pos)) {
            g->SetARGBColor(kRed);
            g->FillRect(sx + 3, sy, 4, 12);
            g->FillRect(sx, sy + 4, 10, 4);
        } else if (state && IsPlayerReded(pos)) {
            g->SetARGBColor(kRed);
            g->FillRect(sx + 1, sy, 8, 12);
        } else if (state && IsPlayerYellowed(pos)) {
            g->SetARGBColor(kGold);
            g->FillRect(sx + 1, sy, 8, 12);
        } else {
            // An arrow from up (best) to down (worst).
            g->SetARGBColor(kConditionColour[condition]);
            g->FillRect(sx + 1, sy + 4, 8, 4);
            static const int kTip[5][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}};
            // The tip sits 4 pixels from the middle of the bar: above it for condition 0, to the
            // right for 2 and below it for 4.
            const int tx = sx + 5 + kTip[condition][0] * 4, ty = sy + 6 + kTip[condition][1] * 4;
            g->FillRect(tx - 2, ty - 2, 4, 4);
        }
        std::snprintf(buf, sizeof buf, "%d%%", energy);
        Text(g, font, buf, bx + bw - 6, ry + 3, CGraphics::RIGHT | CGraphics::TOP,
             energy < 40 ? 0xFFFF8A5C : (cursor ? kText : kTextSecondary));
    }
    // The list goes on above or below.
    g->SetARGBColor(kTextSecondary);
    // Four strips 1, 3, 5 and 7 pixels wide form a triangle pointing up, with its base against the
    // box.
    if (m_nListTop > 0)
        for (int k = 0; k < 4; ++k)
            g->FillRect(bx + bw / 2 - k, by - 1 - (3 - k), 2 * k + 1, 1);
    if (scrolls && m_nListTop + kRows < m_nSquadCount)
        for (int k = 0; k < 4; ++k)
            g->FillRect(bx + bw / 2 - k, by + bh + (3 - k), 2 * k + 1, 1);
    g->SetARGBColor(0xFFFFFFFF);
}

void CFormationMenu::DrawMiniPitch(CGraphics* g, int x, int y, int w, int h)
{
    using namespace MenuStyle;
    Panel(g, x, y, w, h);
    const int px = x + 6, py = y + 6, pw = w - 12, ph = h - 12;
    g->SetARGBColor(kGreen);
    g->FillRect(px, py, pw, ph);
    g->SetARGBColor(0xFFB8E6C2);
    g->DrawRect(px, py, pw - 1, ph - 1);
    g->DrawLine(px + pw / 2, py, px + pw / 2, py + ph - 1);
    g->DrawRect(px, py + ph / 2 - 14, 12, 28);
    g->DrawRect(px + pw - 13, py + ph / 2 - 14, 12, 28);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!device)
        return;
    const _TeamFormation* f = device->GetTeamFormationInfo(device->m_NewMatchInfo.formation[m_nSide]);
    // With the cursor on the bench the position is above 10, so no place on the pitch is marked.
    const int marked = GetCursorPosition();
    for (int place = 0; place <= 10; ++place) {
        // Place 0 isn't read from the formation: it stands on the left goal line, halfway down.
        // Without a formation the other places are drawn there too.
        int column = -16, row = 0;
        if (place > 0 && f) {
            column = f->GetSpot(place)->column;
            row = f->GetSpot(place)->row;
        }
        // Columns -16..16 across the pitch's width (attacking to the right), rows -10..10 down.
        const int dx = px + 4 + (column + 16) * (pw - 8) / 32;
        const int dy = py + 4 + (row + 10) * (ph - 8) / 20;
        const bool mark = place == marked;
        g->SetARGBColor(0xFF0B1A33);
        g->FillRect(dx - 4, dy - 4, 9, 9);
        g->SetARGBColor(mark ? kGold : CPlayerPreviewPanel::PositionColour(m_aPosFlags[place]) | 0xFF000000);
        g->FillRect(dx - 3, dy - 3, 7, 7);
        // The marked place blinks in teal, the chosen item's colour.
        if (mark && (m_nFrame / 10) % 2 == 0) {
            g->SetARGBColor(kTeal);
            g->DrawRect(dx - 6, dy - 6, 12, 12);
        }
    }
    g->SetARGBColor(0xFFFFFFFF);
}

void CFormationMenu::DrawPanel(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("panel");
    if (!box)
        return;
    Panel(g, *box);
    CFont* font = Font(FONT_SMALL);
    // The panel's title and its page.
    Text(g, font, kPanelTitleText, box->x + 6, box->y + 5, CGraphics::LEFT | CGraphics::TOP, kGold);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d/%d", m_nInfoPage + 1, CPlayerPreviewPanel::kPages);
    Text(g, font, buf, box->x + box->w - 6, box->y + 5, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
    const int slot = GetCursorSlot();
    char name[kDBNameLength + 1] = {};
    std::memcpy(name, m_aPlayers[slot].name, kDBNameLength);
    // The name on its one line between the title and the rule: the smaller font for a long one,
    // shortened if still too long.
    CFont* nameFont = Fits(Font(FONT_BODY), name, box->w - 12, 1) ? Font(FONT_BODY) : font;
    ShortenName(nameFont, name, box->w - 12);
    Text(g, nameFont, name, box->x + box->w / 2, box->y + kPanelNameY, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    g->SetARGBColor(kPanelBorder);
    g->FillRect(box->x + 6, box->y + kPanelRuleY, box->w - 12, 1);
    // While a pick is pending, the rating pages get the picked man as well, so the player under
    // the cursor can be compared with him before the swap.
    const _PlayerDataBase* compare =
        m_bPickPending && m_nFirstPick >= 0 ? &m_aPlayers[std::clamp(Order()[m_nFirstPick], 0, kSquad - 1)] : nullptr;
    // A page ends short of the panel's foot, the skills that scroll through it too.
    const int bottom = box->y + box->h - kPanelFoot;
    if (m_nInfoPage == 0) {
        // The model stands above the profile (drawn by Draw3D).
        m_pPanel->DrawPage(g, 0, box->x, box->y + kPanelProfileY, box->w, bottom - (box->y + kPanelProfileY), nullptr);
    } else {
        const int top = box->y + kPanelRuleY + 3;
        // The height is what remains down to the foot: in a box 200 high the page starts 39 below
        // the top and gets 195 - 39 = 156 pixels.
        m_pPanel->DrawPage(g, m_nInfoPage, box->x, top, box->w, bottom - top, compare);
    }
}

void CFormationMenu::DrawRefusal(CGraphics* g)
{
    if (m_nRefusalFrames <= 0 || m_eRefusal == REFUSE_NONE)
        return;
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("notice");
    if (!box)
        return;
    FillRounded(g, box->x, box->y, box->w, box->h, 4, 0xF0401A22);
    StrokeRounded(g, box->x, box->y, box->w, box->h, 4, 2, kRed);
    Page(g, Font(FONT_SMALL), StringInGame::GetText(RefusalText(m_eRefusal)), box->x + box->w / 2,
         box->y + 8, box->w - 16, 1, 2, kText);
}

void CFormationMenu::FollowSession()
{
    // Nothing is sent while a question or the ban message is open, so the session doesn't receive
    // a line-up the user has yet to decide on.
    if (m_nDialog == kQuestionState || m_bBanMessage)
        return;
    // Not while the other device holds the session paused before the match.
    CAIManager* paused = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (m_pMPManager && paused && paused->IsPaused() && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)
        return;
    UpdateDataFromMPManager();
}

void CFormationMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_nDialog == kQuestionState || m_bBanMessage) {
        DrawQuestionDialog(g, StringInGame::GetText(m_bBanMessage ? kBanText : kFormationQuestionText),
                           m_bBanMessage ? kFormationTitleText : -1);
        // The item numbers must match GoNext, which takes 1 as "discard" or "no" and 0 as "ok" or
        // "yes".
        if (m_bBanMessage) {
            DrawItemButton(g, "discard", 1, kDiscardText, kRed);
            DrawItemButton(g, "ok", 0, MenuText::kOk, kTeal);
        } else {
            DrawAnswers(g, MenuText::kNo, 1, MenuText::kYes, 0);
        }
        return;
    }
    // The other device has paused the session before the match: only the waiting box, and the
    // way back out of the session.
    CAIManager* paused = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (m_pMPManager && paused && paused->IsPaused() && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH) {
        // Back is switched on here because it is the only way out while the other side holds the
        // session.
        m_bNextShown = false;
        m_bBackShown = true;
        DrawWaiting(g, true);
        return;
    }
    // Only the side's leader changes its line-up.
    if (!IsTeamLeader())
        m_bNextShown = false;
    DrawPlayerList(g, 20, 40, true);
    if (const MenuLayoutEntry* chart = GetLayout("chart"))
        m_pPanel->DrawChart(g, chart->x, chart->y, chart->w, chart->h);
    if (const MenuLayoutEntry* pitch = GetLayout("pitch"))
        DrawMiniPitch(g, pitch->x, pitch->y, pitch->w, pitch->h);
    DrawPanel(g);
    DrawRefusal(g);
    if (m_nCheatBlink > 0) {
        // Bit 2 of the counter makes the label blink, four frames shown and four hidden.
        if (m_nCheatBlink & 4)
            Text(g, Font(FONT_TITLE), "Cheat Enable", 240, 150, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        --m_nCheatBlink;
    }
}

void CFormationMenu::Draw3D()
{
    // The model belongs to page 0 of the list alone. On other pages or under a dialog it would be
    // drawn over their content.
    if (m_nDialog != kListState || m_bBanMessage || m_nInfoPage != 0)
        return;
    const MenuLayoutEntry* box = GetLayout("panel");
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    // The model gets the space between its own top and the profile, less a gap of 3: 119 - 3 - 44
    // = 72 pixels.
    if (box && g)
        m_pPanel->DrawModel(g, box->x, box->y + kPanelModelY, box->w, kPanelProfileY - 3 - kPanelModelY);
}

bool CFormationMenu::IsAreaFocusable(int area) const
{
    // On the list the keys drive the cursor and the pages; the focus frame is for the questions.
    if (m_nDialog == kListState && !m_bBanMessage)
        return false;
    return CMenu::IsAreaFocusable(area);
}

// Puts the view back to its starting state but leaves the order and the team's requested slots
// alone. Clearing m_bChanged means that leaving asks no question until another swap is made, so it
// must not run while unsaved changes matter.
void CFormationMenu::ResetListView()
{
    m_bBanMessage = false;
    m_eRefusal = REFUSE_NONE;
    m_nRefusalFrames = 0;
    m_bDragging = m_bDragMoved = false;
    m_nCheatBlink = -1;
    m_nFirstPick = m_nPendingPick = -1;
    m_bPickPending = false;
    m_nNameScroll = 0;
    m_nDialog = kListState;
    m_nNextButtonKind = 1;
    m_nFrame = 0;
    m_nListTop = 0;
    m_nCursor = 0;
    m_nTouchVariant = VARIANT_LIST;
    m_nFocusArea = -1;
    m_bChanged = false;
    // These are the two answers of the dialogs. The list itself moves by m_nCursor and m_nListTop,
    // not by the base class's item.
    m_nItemCount = 2;
    m_nInfoPage = 1;
    m_nPressedButton = BUTTON_NONE;
}
