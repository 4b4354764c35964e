/*
 * Prepares both line-ups of the coming match on entry, then lets the user kick off or go to the
 * line-up or strategy screens. OnEnter copies the factory's player sequence into the device's
 * match info and the squad slots, applies the suspensions, and writes the resulting order back to
 * the sequence. A press sets m_bGoNextPending, and the next Update runs DoGoNext on
 * m_nCurrentItem. m_bRedInLineUp records a suspended starter and m_bRedWarning an open warning;
 * between them they hold back the kick-off. In a session, UpdateDataFromMPManager writes the ready
 * word and starts the match once the session is loading.
 */
#include "screens/menu/StartMatchMenu.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "app/GameState.h"
#include "competition/BecomeLegend.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <utility>

GV_MENU_SCREEN(MENU_START_MATCH, CStartMatchMenu);

namespace {

constexpr int kStartMatchTitleText = 1478;
constexpr int kWarningText = 1257;
constexpr int kPlayerCareer = 17;
// Both tables are indexed by ITEM_START, ITEM_LINEUP and ITEM_STRATEGY, as are the touch area
// names below; a player career differs in the last two captions.
const int kStartMatchMenuTextID[3] = {193, 169, 83};
const int kBaLStartMatchMenuTextID[3] = {193, 1361, 1481};
const char* const kStartItemArea[3] = {"start", "lineup", "strategy"};

using MenuCommon::Tournament;

// Gives -1 outside a tournament, which matches no competition type, so a friendly is never taken
// for a player career.
int TourType(IGameApp* game)
{
    CTournament* t = Tournament(game);
    return t && t->IsInTournament() ? t->GetCurTourType() : -1;
}

// A null result means a match without a competition; OnEnter then takes the branch without bans
// and treats side 0 as the user's.
IMatchRuler* Ruler(IGameApp* game)
{
    CTournament* t = Tournament(game);
    return t && t->IsInTournament() ? t->GetCurTournament() : nullptr;
}

} // namespace

CStartMatchMenu::CStartMatchMenu(CMenuFactory* factory)
    : CMatchSetupMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
    m_bBanCheckPending = 1;
}

// Expects the line-up in identity order on entry, which BaLManualSubBan sets up first. If no
// substitute qualifies, the suspended starter stays in the eleven, and OnEnter's later check finds
// him and arms the warning.
bool CStartMatchMenu::SwapSuspendedStarters(uint8_t lineUp[26][2], const uint8_t banned[26], int heroSlot)
{
    bool heroBanned = false;
    for (int k = 0; k < CTeam::kSquadSize; ++k) {
        if (!banned[k])
            continue;
        if (k == heroSlot)
            heroBanned = true;
        // A suspended reserve needs no swap. The hero test stands above this line so that a hero
        // on the bench still counts in the result.
        if (k > 10)
            continue;
        // The entry holding squad member k among the eleven (the order is the identity here,
        // but a member is followed wherever he stands).
        int at = -1;
        for (int e = 0; e <= 10; ++e)
            if (lineUp[e][1] == k)
                at = e;
        if (at < 0)
            continue;
        for (int step = 0; step < CTeam::kSquadSize - 11; ++step) {
            // The search starts at a place that depends on k and wraps round the bench. With a
            // squad of 26 there are 15 reserves, so k = 9 begins at entry 20, runs to 25 and goes
            // on from 11 to 19.
            const int e = 11 + (k + step) % (CTeam::kSquadSize - 11);
            const int member = lineUp[e][1];
            // The range test comes first because the member number is then used as an index into
            // banned.
            if (member >= CTeam::kSquadSize || banned[member] || member == heroSlot)
                continue;
            // Just the member column changes hands; column 0 stays with its line-up entry.
            std::swap(lineUp[at][1], lineUp[e][1]);
            break;
        }
    }
    return heroBanned;
}

// Rebuilds the career line-up from squad order and swaps out the suspended starters of the hero's
// side. It reads m_bSentOff, so it has to run after OnEnter has called SetSuspensions.
void CStartMatchMenu::BaLManualSubBan()
{
    CDevice* device = MatchSetup::Device(m_pGame);
    CTeamManager* tm = MatchSetup::Teams(m_pGame);
    CBecomeLegend* legend = CTournament::GetBecomeLegend();
    if (!device || !tm || !legend)
        return;
    _NewMatchInfo& r = device->m_NewMatchInfo;
    // Both sides go back to identity order, dropping the order OnEnter has just copied from the
    // player sequence; the swap relies on this.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < CTeam::kSquadSize; ++i)
            r.lineUp[side][i][1] = uint8_t(i);
    const int home = m_pFactory->GetTeamValue(0).teamId, away = m_pFactory->GetTeamValue(1).teamId;
    const int club = legend->GetMyTeamId(), nation = legend->GetMyNationalTeamId();
    const CBecomeLegendPlayer& hero = legend->GetHero();
    int side = 0, slot = 0;
    // The club is tried before the national team, and each has its own slot number for the hero.
    // If neither is playing, side 0 and slot 0 remain.
    if (club == home || club == away) {
        side = club == home ? 0 : 1;
        slot = hero.m_nClubSlot;
    } else if (nation == home || nation == away) {
        side = nation == home ? 0 : 1;
        slot = hero.m_nNationalSlot;
    }
    SwapSuspendedStarters(r.lineUp[side], tm->GetTeam(side)->m_bSentOff, slot);
}

void CStartMatchMenu::OnEnter()
{
    SetupBackground();
    m_bGoNextPending = 0;
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    CDevice* device = MatchSetup::Device(m_pGame);
    CTeamManager* tm = MatchSetup::Teams(m_pGame);
    const int pre = m_pFactory->GetPreMenuID();
    // The mentality chosen on the strategy screens survives a look at the line-up or the strategy,
    // and so does the attack degree the tactics screen stores.
    const bool fresh = pre != MENU_STRATEGY && pre != MENU_FORMATION && pre != MENU_STRATEGY_TUNING &&
                       pre != MENU_STRATEGY_TACTICS && pre != MENU_RSS_FEED;
    if (tm && fresh)
        for (int s = 0; s < 2; ++s)
            tm->GetTeam(s)->SetTeamMentality(2);
    if (tm)
        tm->m_ShareStatus.period = 0;
    m_nItemCount = 3;
    const bool career = TourType(m_pGame) == kPlayerCareer;
    for (int i = 0; i < 3; ++i)
        m_nItemTextID[i] = career ? kBaLStartMatchMenuTextID[i] : kStartMatchMenuTextID[i];

    IMatchRuler* ruler = Ruler(m_pGame);
    // In a session the side comes from the session state. Otherwise it is 1 only when a ruler says
    // the user is not at home, so a friendly uses side 0.
    const int user = m_pMPManager ? GetTeamIDInCurrentState() : (ruler && !ruler->IsHomeTeam() ? 1 : 0);
    int* order = m_pFactory->GetPlayerSequence();
    if (device && tm) {
        _NewMatchInfo& r = device->m_NewMatchInfo;
        for (int i = 0; i < CTeam::kSquadSize; ++i) {
            // An entry outside the squad falls back to its own index: order[3] = -1 puts member 3
            // in slot 3.
            const int member = order[i] >= 0 && order[i] < CTeam::kSquadSize ? order[i] : i;
            r.lineUp[user][i][1] = uint8_t(member);
            tm->GetTeam(user)->m_SquadSlot[i].current = uint8_t(i);
            tm->GetTeam(user)->m_SquadSlot[i].requested = uint8_t(member);
            // The other side is always requested in squad order, since the sequence describes the
            // user's team alone.
            tm->GetTeam(1 - user)->m_SquadSlot[i].current = uint8_t(i);
            tm->GetTeam(1 - user)->m_SquadSlot[i].requested = uint8_t(i);
        }
        for (int s = 0; s < 2; ++s)
            tm->GetTeam(s)->LoadTeamAndPlayerStatisticInfo(r.teamId[s]);
        if (ruler) {
            const std::vector<uint8_t> bans = ruler->GetBanInfos();
            for (int s = 0; s < 2; ++s)
                tm->GetTeam(s)->SetSuspensions(bans, s);
            for (int i = 0; i < CTeam::kSquadSize; ++i)
                r.lineUp[1 - user][i][1] = uint8_t(i);
            // The computer fields no suspended player: with one among its first eleven it picks
            // its eleven afresh around the suspensions (a keeper in goal), as its automatic
            // line-up does, rather than playing a man short.
            CTeam* computer = tm->GetTeam(1 - user);
            // The loop does not run in a session, so the other side is not switched to an
            // automatic line-up there.
            for (int slot = 0; slot <= 10 && !m_pMPManager; ++slot)
                if (computer->m_bSentOff[slot]) {
                    r.autoLineUp[1 - user] = 1;
                    break;
                }
        } else {
            // Without a ruler there are no bans to read, so both teams are given an empty list.
            for (int s = 0; s < 2; ++s)
                tm->GetTeam(s)->SetSuspensions({}, s);
            tm->GetTeam(user)->SetStartingLineUp();
        }
        // The flag is set by the constructor and again at kick-off. Entries in between, such as a
        // return from the line-up, skip the swap; otherwise the reset to squad order would undo
        // the user's changes.
        if (career && m_bBanCheckPending) {
            BaLManualSubBan();
            m_bBanCheckPending = 0;
        }
        // Writes the order back after any career swap, so the line-up kept in the factory agrees
        // with the match info.
        for (int i = 0; i < CTeam::kSquadSize; ++i)
            order[i] = r.lineUp[user][i][1];
    }

    m_nFirstRow = 0;
    m_nCurrentItem = 0;
    m_nTouchVariant = 0;
    m_bBackShown = true;
    m_bRedWarning = 0;
    m_bRedInLineUp = 0;
    // Has to follow the swap, because IsPlayerReded looks at the line-up as it now stands. Without
    // a ruler the flag stays 0 and no warning can hold the kick-off.
    if (ruler)
        for (int slot = 0; slot <= 10 && !m_bRedInLineUp; ++slot)
            if (IsPlayerReded(slot))
                m_bRedInLineUp = 1;
    m_bWaiting = 0;
    m_nMPFrames = 0;
    if (m_pMPManager) {
        m_bCountDownRunning = m_pMPManager->GetNetworkMode() != NETWORK_NONE;
        m_nCountDownX = 217;
        m_nCountDownY = 255;
        CMPM3State* s = m_pMPManager->GetCurMPState();
        // A device that is not the team leader, or has no session state yet, starts in the waiting
        // box.
        m_bWaiting = s && s->IsTeamLeader() ? 0 : 1;
        m_bBackShown = false;
    }
}

// Runs once per Update and acts on two session states: loading starts the match, submain passes on
// this side's choices. In other states it just counts the frame.
void CStartMatchMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager)
        return;
    ++m_nMPFrames;
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_LOADING)) {
        // The session can stay in the loading state for several frames; this test keeps the switch
        // to the match from being repeated.
        if (m_pGame && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH) {
            if (CDevice* device = MatchSetup::Device(m_pGame))
                device->m_NewMatchInfo.participationMode = 0;
            m_pGame->SetGameMode(0);
            m_pGame->SetGameState(CGameState::GS_MATCH);
            GV_LOG_INFO("[CStartMatchMenu] the session loads the match");
        }
        return;
    }
    if (!m_pMPManager->IsCurrentMPState(MPM3_STATE_SUBMAIN))
        return;
    auto* s = static_cast<CMPM3State_SubMain*>(m_pMPManager->GetCurMPState());
    if (!s->IsTeamLeader())
        return;
    const int team = s->GetTeamID();
    if (team < 0)
        return;
    // The host writes into the record of its own team, the other device into its child record.
    uint16_t* record = m_pMPManager->IsHost() ? s->HostRecord(team) : s->ChildRecord();
    // Once start has been pressed the word becomes 1 and the function returns before Init, so the
    // choices are no longer refreshed.
    if (m_bWaiting) {
        record[0] = 1;
        return;
    }
    // The line-up, formation and mentality as this device set them.
    s->Init();
    record[0] = 0;
}

// Goes from slot to member to flag: if slot 4 holds member 15, m_bSentOff[15] decides. Missing
// objects or a slot outside the squad give false.
bool CStartMatchMenu::IsPlayerReded(int slot)
{
    CDevice* device = MatchSetup::Device(m_pGame);
    CTeamManager* tm = MatchSetup::Teams(m_pGame);
    if (!device || !tm || slot < 0 || slot >= CTeam::kSquadSize)
        return false;
    const int side = GetTeamIDInCurrentState();
    const int member = device->m_NewMatchInfo.lineUp[side][slot][1];
    return member < CTeam::kSquadSize && tm->GetTeam(side)->m_bSentOff[member] != 0;
}

void CStartMatchMenu::Update()
{
    if (!m_bGoNextPending) {
        CMenu::Update();
    } else {
        // CMenu::Update is skipped while a press is pending, so the countdown has to be advanced
        // here.
        UpdateCountDown();
        DoGoNext();
    }
    // The multiplayer session moves on here, once a frame after the screen's own update, never
    // from the drawing.
    if (m_pMPManager) {
        if (MultiplayerPaused())
            ShowSessionPause();
        UpdateDataFromMPManager();
    }
}

// Every path clears m_bGoNextPending; if one did not, Update would keep coming back here and the
// screen would take no more input.
void CStartMatchMenu::DoGoNext()
{
    if (m_pMPManager) {
        m_bGoNextPending = 0;
        CMPM3State* s = m_pMPManager->GetCurMPState();
        // A press that fails these tests is dropped, not kept for later. The first 20 frames after
        // entry are refused: with m_nMPFrames at 19 nothing happens, at 20 the press counts.
        if (!m_pMPManager->IsCurrentMPState(MPM3_STATE_SUBMAIN) || m_nMPFrames < 20 || m_bWaiting || !s ||
            !s->IsTeamLeader())
            return;
        // Starting in a session just sets m_bWaiting. UpdateDataFromMPManager runs later in the
        // same Update and can then write the ready word.
        if (m_nCurrentItem == ITEM_START)
            DisableMe(1);
        else if (m_nCurrentItem == ITEM_LINEUP)
            m_pFactory->ChangeMenu(MENU_FORMATION, 0, 0);
        else if (m_nCurrentItem == ITEM_STRATEGY)
            m_pFactory->ChangeMenu(MENU_STRATEGY, 0, 0);
        return;
    }
    // Tested before the switch because the open warning leaves m_nCurrentItem at 0, which is also
    // ITEM_START and would raise the warning again.
    if (m_bRedInLineUp && m_bRedWarning) {
        // OK on the warning: off to the line-up to replace the suspended man.
        m_bRedWarning = 0;
        m_bRedInLineUp = 0;
        m_nTouchVariant = 0;
        m_bBackShown = true;
        m_bGoNextPending = 0;
        m_pFactory->ChangeMenu(MENU_FORMATION, 0, 0);
        return;
    }
    switch (m_nCurrentItem) {
    case ITEM_START:
        // The first press on start opens the warning instead of the match. The touch variant
        // changes with it, and item 0 now stands for OK and item 1 for back.
        if (m_bRedInLineUp) {
            m_bBackShown = false;
            m_nTouchVariant = kWarningVariant;
            m_nCurrentItem = 0;
            m_bRedWarning = 1;
            m_bGoNextPending = 0;
            return;
        }
        m_bGoNextPending = 0;
        // A friendly is the player's own match, whatever the last one shown without the menus was.
        if (CDevice* device = MatchSetup::Device(m_pGame))
            if (!MatchSetup::InCompetition(m_pGame))
                device->m_NewMatchInfo.participationMode = 0;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
        // Arms the career check again, so the next match gets its own swap.
        m_bBanCheckPending = 1;
        GV_LOG_INFO("[CStartMatchMenu] kick-off requested");
        return;
    case ITEM_LINEUP:
        m_bGoNextPending = 0;
        m_pFactory->ChangeMenu(MENU_FORMATION, 0, 0);
        return;
    case ITEM_STRATEGY:
        m_bGoNextPending = 0;
        m_pFactory->ChangeMenu(MENU_STRATEGY, 0, 0);
        return;
    default:
        m_bGoNextPending = 0;
        return;
    }
}

void CStartMatchMenu::OnItemMoveLeft()
{
    // Left closes the warning as back does.
    if (m_bRedWarning)
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
}

// On the warning, item 1 is the back button, so the press is turned into GoBack. A negative item,
// meaning nothing is chosen, counts as item 0.
void CStartMatchMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_nTouchVariant == kWarningVariant && m_nCurrentItem == 1) {
        GoBack();
        return;
    }
    m_bGoNextPending = 1;
    if (m_nCurrentItem < 0)
        m_nCurrentItem = 0;
}

void CStartMatchMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // The session's way out: a fresh search for rooms.
    if (LeaveSession())
        return;
    // Reopens this same menu; OnEnter clears the warning and checks the eleven again.
    if (m_bRedWarning) {
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
        return;
    }
    m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
}

void CStartMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kStartMatchTitleText); }

// Draws one of three pictures, tested in this order: the waiting box, the suspension warning, or
// the three buttons with the flags.
void CStartMatchMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_pMPManager && (MultiplayerPaused() || m_bWaiting)) {
        DrawWaiting(g, true);
        return;
    }
    if (m_bRedWarning) {
        const MenuLayoutEntry* box = GetLayout("warning");
        const MenuLayoutEntry* ok = GetAreaLayout(FindArea("warnok"));
        const MenuLayoutEntry* back = GetAreaLayout(FindArea("warnback"));
        if (box) {
            Panel(g, *box);
            g->SetARGBColor(kRed);
            g->FillRect(box->x + 12, box->y + 14, 12, 16);
            g->SetARGBColor(0xFFFFFFFF);
            Page(g, Font(FONT_BODY), StringInGame::GetText(kWarningText), box->x + 32, box->y + 12, box->w - 44, 4, 2, kText);
        }
        if (ok) {
            AccentButton(g, ok->x, ok->y, ok->w, ok->h, kGreen, m_nCurrentItem == 0 && m_nClickEffect >= 0);
            Text(g, Font(FONT_BUTTON), MenuText::kOk, ok->x + ok->w / 2, ok->y + ok->h / 2, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        }
        if (back) {
            Row(g, back->x, back->y, back->w, back->h, m_nCurrentItem == 1);
            Text(g, Font(FONT_BUTTON), MenuText::kBack, back->x + back->w / 2, back->y + back->h / 2,
                 CGraphics::HCENTER | CGraphics::VCENTER, kText);
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const int area = FindArea(kStartItemArea[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        // The highlight is a 32-bit mask with one bit per area. The range test keeps the shift
        // defined when the area is missing (-1) or numbered 32 or more.
        const bool held = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
        if (i == ITEM_START)
            AccentButton(g, e->x, e->y, e->w, e->h, kGreen, held || (m_nClickEffect >= 0 && m_nCurrentItem == 0));
        else
            Row(g, e->x, e->y, e->w, e->h, held || GetFocusArea() == area);
        Text(g, Font(i == ITEM_START ? FONT_TITLE : FONT_BUTTON), m_nItemTextID[i], e->x + e->w / 2, e->y + e->h / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    // The two sides of the match under the buttons' column.
    const TeamValue& home = m_pFactory->GetTeamValue(0);
    const TeamValue& away = m_pFactory->GetTeamValue(1);
    m_pFactory->DrawFlag(g, home.teamId, 40, 120);
    m_pFactory->DrawFlag(g, away.teamId, 393, 120);
}
