/*
 * Shows the options of a match as pages of rows, keeps one chosen index per row in m_nValue and
 * hands the result to the match when the player goes on to the strips. OnEnter fills the indices
 * and, in multiplayer, joins the session; StepValue changes the focused one and DrawItems turns it
 * into text through kSettingMenuItems. Most choices wait for ApplyOptions, while the ball preview
 * and the touch controls react at once in StepValue. With a session running, FollowSession calls
 * UpdateDataFromMPManager, which exchanges the shared rows through the session's record and opens
 * the strip menu once the session has moved on. IsItemLocked settles, for input and drawing alike,
 * whether a row may be changed here.
 */
#include "screens/menu/SettingMenu.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/FMath.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/ComputerFriendly.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_SETTING, CSettingMenu);

namespace {

constexpr int kSettingTitleText = 1599;
// The last item the two devices share; the rest are each device's own controls.
constexpr int kLastSharedItem = 9;
constexpr int kSettingLabelX = 12;
// The ball turns this far left of the row's left arrow, at the preview's depth.
constexpr int kSettingBallGap = 28;

// Per item: value count, label, value texts.
struct ItemText {
    // How many entries of values are in use; the rest stay 0. It is also the modulus for stepping,
    // so it has to match the number of texts listed.
    int count = 0;
    int label = 0;
    int values[12] = {};
};
// Indexed by the ITEM_ constants, so the order here must follow theirs; it is also the order of
// the rows on screen. The position of a text in its list is the index kept in m_nValue and sent to
// the other device, so reordering texts changes what a choice means.
const ItemText kSettingMenuItems[CSettingMenu::ITEM_COUNT] = {
    {4, 101, {22, 23, 24, 25}},
    {5, 102, {26, 27, 28, 29, 30}},
    {2, 1465, {238, 239}},
    // The middle form has a text of its own: 1277 starts the players' play styles.
    {6, 1466, {31, 1468, 1469, 1210, 1470, 1471}},
    {6, 1467, {31, 1468, 1469, 1210, 1470, 1471}},
    {4, 1472, {239, 182, 183, 1477}},
    {12, 1233, {1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1242, 1243, 1244, 1245}},
    {4, 1356, {160, 1125, 1126, 162}},
    {2, 1610, {239, 238}},
    {3, 1473, {1474, 1475, 1476}},
    {2, 1286, {1288, 1287}},
    {2, 1609, {1094, 1660}},
    {2, 1672, {1094, 1660}},
};

} // namespace

CSettingMenu::CSettingMenu(CMenuFactory* factory)
    : CMatchSetupMenu(factory)
    , m_Ball(factory ? factory->GetGame() : nullptr)
{
    m_bBackShown = true;
    m_bNextShown = true;
}

// An unknown item has 0 values, which makes StepValue do nothing. A count of 1 makes DrawItems
// show the row greyed and without arrows.
int CSettingMenu::GetValueCount(int item) const
{
    if (item < 0 || item >= ITEM_COUNT)
        return 0;
    // Shake to sprint has nothing to choose while the stick floats.
    if (item == ITEM_SHAKE && m_nValue[ITEM_FLOAT_PAD] != 0)
        return 1;
    return kSettingMenuItems[item].count;
}

// The last page gets the remainder of the items, and a page past the end gets 0 rather than a
// negative number.
int CSettingMenu::ItemCountOnPage(int page) const
{
    const int n = ITEM_COUNT - kRowsPerPage * page;
    return n < 0 ? 0 : (n > kRowsPerPage ? kRowsPerPage : n);
}

// Builds the rows' state in layers: zeroes, then the game's current settings, then a range check,
// and last the values a multiplayer session imposes. The order matters, since each layer overrides
// the one before.
void CSettingMenu::OnEnter()
{
    SetupBackground();
    m_nBallFrame = 0;
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED) {
        // Back from the news: the choice stands, its ball is loaded again.
        m_Ball.InitBallTex(m_nValue[ITEM_BALL]);
        // Leaving here keeps page, focus and values as they were. Only the ball needs work,
        // because OnExit freed it.
        return;
    }
    m_nPage = 0;
    m_nCurrentItem = 0;
    m_nItemCount = kRowsPerPage;
    for (int& v : m_nValue)
        v = 0;
    if (m_pGame) {
        m_nValue[ITEM_TIME] = m_pGame->GetMatchTime();
        m_nValue[ITEM_DIFFICULTY] = m_pGame->GetMatchLevel();
        m_nValue[ITEM_PLAYER_SWITCH] = m_pGame->GetMatchPlayerSwitch() ? 1 : 0;
        if (CTouchScreen* ts = m_pGame->GetTouchScreen()) {
            m_nValue[ITEM_FLOAT_PAD] = ts->IsFloatPad() ? 1 : 0;
            // Shake counts as on only with the floating stick off, the same exclusion StepValue
            // keeps up later.
            m_nValue[ITEM_SHAKE] = !ts->IsFloatPad() && ts->IsAccEnabled() ? 1 : 0;
        }
    }
    // The indices go straight into the text table, so a setting outside its list falls back to the
    // first entry.
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (m_nValue[i] < 0 || m_nValue[i] >= kSettingMenuItems[i].count)
            m_nValue[i] = 0;
    // Nothing above reads a ball from the game, so a fresh visit starts with ball 0.
    m_Ball.InitBallTex(m_nValue[ITEM_BALL]);
    if (CTeamManager* tm = MatchSetup::Teams(m_pGame))
        tm->m_ShareStatus.penaltiesAfterNormalTime = 0;
    m_bBackShown = m_bNextShown = true;
    m_bCanChoose = 1;
    m_pSettingState = nullptr;
    if (m_pMPManager) {
        // Both devices play with the player switch off.
        m_nValue[ITEM_PLAYER_SWITCH] = 0;
        // Written to the game at once, not just to the row, so the setting is off even before
        // ApplyOptions runs.
        if (m_pGame)
            m_pGame->SetMatchPlayerSwitch(0);
        if (m_pMPManager->GetNetworkMode() == NETWORK_RELAY) {
            m_nValue[ITEM_DIFFICULTY] = CMPM3State_MatchSetting::kOnlineDifficulty;
            if (IsLobbyTimeFixed()) {
                // The room's time is used as an index into the time row; a value outside the list
                // becomes 0.
                const int time = Lobby().m_iUserInfoInLobby[1];
                m_nValue[ITEM_TIME] = time >= 0 && time < kSettingMenuItems[ITEM_TIME].count ? time : 0;
            }
        }
        m_pSettingState = EnterSettingSession();
        // Without the authority, or without a setting state, this device only follows: its shared
        // rows lock and Next disappears. Outside multiplayer m_bCanChoose stays 1.
        m_bCanChoose = m_pSettingState && m_pSettingState->IsAuthority() ? 1 : 0;
        m_bNextShown = m_bCanChoose != 0;
    }
    // The one label font: the largest with which every label fits its half of the row.
    m_nLabelFont = MenuStyle::FONT_BUTTON;
    for (const ItemText& t : kSettingMenuItems)
        if (!MenuStyle::Fits(Font(MenuStyle::FONT_BUTTON), StringInGame::GetText(t.label), 250, 1))
            m_nLabelFont = MenuStyle::FONT_BODY;
}

void CSettingMenu::OnExit() { m_Ball.Free(); }

// m_nItemCount is a full page even on a shorter last page, so the base class can step onto a row
// that does not exist. The focus then stays where it was, or goes to row 0 if it was negative.
void CSettingMenu::OnItemMoveDown()
{
    const int before = m_nCurrentItem;
    CMenu::OnItemMoveDown();
    if (m_nCurrentItem >= ItemCountOnPage(m_nPage))
        m_nCurrentItem = before < 0 ? 0 : before;
}

// Here a step onto a missing row ends on the page's last real row instead.
void CSettingMenu::OnItemMoveUp()
{
    CMenu::OnItemMoveUp();
    if (m_nCurrentItem >= ItemCountOnPage(m_nPage))
        m_nCurrentItem = ItemCountOnPage(m_nPage) - 1;
}

bool CSettingMenu::OpponentHasPlayer() const
{
    return m_pSettingState && m_pSettingState->HadPlayerInOpTeam();
}

bool CSettingMenu::IsLobbyTimeFixed() const
{
    // Friend and ranked matches of the lobby play the room's match time.
    return m_pMPManager && m_pMPManager->GetNetworkMode() == NETWORK_RELAY &&
           (Lobby().m_nMatchState == ONLINE_MATCH_FRIEND || Lobby().m_nMatchState == ONLINE_MATCH_RANKED);
}

// The order of the tests carries the rule: items fixed by the session come first, so neither the
// decider nor the exemption for a device's own controls can unlock them. Without a session nothing
// is locked.
bool CSettingMenu::IsItemLocked(int item) const
{
    if (!m_pMPManager)
        return false;
    if (item == ITEM_PLAYER_SWITCH)
        return true;
    // Online matches are played at one difficulty, and a lobby match for the room's time.
    if (m_pMPManager->GetNetworkMode() == NETWORK_RELAY && item == ITEM_DIFFICULTY)
        return true;
    if (item == ITEM_TIME && IsLobbyTimeFixed())
        return true;
    // Items past the shared ones never enter the session's record, so each device may change them
    // freely.
    if (item > kLastSharedItem)
        return false;
    // The away side's form belongs to its own player when there is one.
    if (item == ITEM_FORM_AWAY && OpponentHasPlayer())
        return m_bCanChoose != 0;
    // Whatever is left belongs to the decider alone.
    return !m_bCanChoose;
}

void CSettingMenu::StepValue(int delta)
{
    const int item = CurrentListItem();
    const int count = GetValueCount(item);
    if (count <= 0 || IsItemLocked(item))
        return;
    // The second modulo is needed because C++ keeps the sign of a negative remainder. With 4
    // values, stepping left from 0 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, the last value.
    m_nValue[item] = ((m_nValue[item] + delta) % count + count) % count;
    if (item == ITEM_BALL)
        m_Ball.InitBallTex(m_nValue[item]);
    CTouchScreen* ts = m_pGame ? m_pGame->GetTouchScreen() : nullptr;
    if (item == ITEM_FLOAT_PAD && ts) {
        // The floating stick and shaking the device do not go together.
        ts->SetFloatPad(m_nValue[item] != 0);
        if (m_nValue[item]) {
            m_nValue[ITEM_SHAKE] = 0;
            ts->SetAccEnable(false);
        } else {
            ts->SetAccEnable(true);
            // Read back from the touch screen instead of assumed, so the row shows whether shaking
            // was really enabled.
            m_nValue[ITEM_SHAKE] = ts->IsAccEnabled() ? 1 : 0;
        }
    } else if (item == ITEM_SHAKE && ts) {
        ts->SetAccEnable(m_nValue[item] != 0);
    }
}

void CSettingMenu::OnItemMoveRight() { StepValue(1); }
void CSettingMenu::OnItemMoveLeft() { StepValue(-1); }

void CSettingMenu::UpdateTouchpad()
{
    MatchSetup::AimArrowTap(this, m_pGame);
    CMenu::UpdateTouchpad();
}

void CSettingMenu::OnItemPageDown()
{
    // Wraps from the last page to the first. The focus returns to row 0, which avoids keeping a
    // row number the new page may not have.
    m_nPage = (m_nPage + 1) % kPages;
    m_nCurrentItem = 0;
}

void CSettingMenu::OnItemPageUp()
{
    // Adding kPages - 1 steps back without going negative: page 0 becomes kPages - 1.
    m_nPage = (m_nPage + kPages - 1) % kPages;
    m_nCurrentItem = 0;
}

bool CSettingMenu::IsAreaFocusable(int area) const
{
    if (!CMatchSetupMenu::IsAreaFocusable(area))
        return false;
    const _TouchArea& a = GetCurrentTouchList()->areas[area];
    switch (a.action) {
    case ACTION_PICK:
        // A short page leaves some row areas without an item; the focus must skip those.
        return a.param < ItemCountOnPage(m_nPage);
    case ACTION_LEFT:
    case ACTION_RIGHT:
        // The keys step the focused row's value themselves.
        return false;
    default:
        return true;
    }
}

bool CSettingMenu::OnKeyHorizontal(int dx) { return StepFocusedRow(dx); }

// Alone, the options are applied and the strip menu opens directly. In a session this only
// confirms, and the menu changes later in UpdateDataFromMPManager.
void CSettingMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_pMPManager) {
        // The decider confirms; the kits follow on both devices when the session moves on.
        if (!m_bCanChoose || !m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING))
            return;
        // Puts the latest rows into the record before it is confirmed, so that the other device
        // does not resolve an older choice.
        UpdateDataFromMPManager();
        // The cast below is valid only in this state, so the state is tested again after the
        // update.
        if (m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING)) {
            static_cast<CMPM3State_MatchSetting*>(m_pMPManager->GetCurMPState())->SetConfirmed();
            ApplyOptions();
        }
        return;
    }
    ApplyOptions();
    m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
}

void CSettingMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager)
        return;
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING)) {
        m_pSettingState = static_cast<CMPM3State_MatchSetting*>(m_pMPManager->GetCurMPState());
        CMPM3State_MatchSetting* s = m_pSettingState;
        // Both devices play with the host's wind and temperature.
        if (CDevice* device = MatchSetup::Device(m_pGame)) {
            _NewMatchInfo& r = device->m_NewMatchInfo;
            int wind = 0, temperature = 0;
            // Both values are derived from the shared seeds and the weather already in the match
            // record, so equal inputs give both devices the same result without sending the values
            // themselves.
            WindAndTemperatureFromSeeds(r.weather, s->GetWindSeed(), s->GetTemperatureSeed(), &wind, &temperature);
            r.wind = uint16_t(wind);
            r.temperature = int16_t(temperature);
        }
        const bool opponent = OpponentHasPlayer();
        for (int item = 0; item <= kLastSharedItem; ++item) {
            // Each shared row has one writer. The decider writes them all, except that the away
            // form is written by the other device when a player is there. In that case the decider
            // reads that single row and the other device reads all the rest.
            const bool own = item == ITEM_FORM_AWAY && opponent ? !m_bCanChoose : m_bCanChoose != 0;
            if (own) {
                s->SetRow(item, m_nValue[item]);
            } else {
                // Taken over only within the item's values.
                const int v = s->GetRow(item);
                if (v >= 0 && v < kSettingMenuItems[item].count)
                    m_nValue[item] = v;
            }
        }
        return;
    }
    // The setting state is no longer current, so the pointer is dropped; OpponentHasPlayer answers
    // false from here on.
    m_pSettingState = nullptr;
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_SELECTSTRIP)) {
        // Outside relay mode the decider applies its options in GoNext, so only the follower
        // applies here what it took from the record. In relay mode both devices apply at this
        // point.
        if (!m_bCanChoose || m_pMPManager->GetNetworkMode() == NETWORK_RELAY)
            ApplyOptions();
        m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
    }
}

// Copies the rows to where the match reads them: the device's match record, the teams and the
// game. Each target is checked on its own, so a missing one does not stop the others.
void CSettingMenu::ApplyOptions()
{
    CDevice* device = MatchSetup::Device(m_pGame);
    CTeamManager* tm = MatchSetup::Teams(m_pGame);
    if (device) {
        _NewMatchInfo& r = device->m_NewMatchInfo;
        r.difficulty = m_nValue[ITEM_DIFFICULTY];
        r.matchType = m_nValue[ITEM_MATCH_TYPE];
        r.matchLength = m_nValue[ITEM_TIME];
        r.ballType = int16_t(m_nValue[ITEM_BALL]);
        // The row holds an index and the record a number starting at 3: index 0 is stored as 3,
        // index 1 as 4.
        r.substitutions = int16_t(m_nValue[ITEM_SUBSTITUTIONS] + 3);
        const int lineUp = m_nValue[ITEM_AUTO_LINEUP];
        // The index is read as two bits, one per side: 1 sets side 0, 2 sets side 1, 3 sets both
        // and 0 neither.
        r.autoLineUp[0] = (lineUp & 1) ? 1 : 0;
        r.autoLineUp[1] = (lineUp & 2) ? 1 : 0;
        for (int side = 0; side < 2; ++side) {
            const int form = m_nValue[side == 0 ? ITEM_FORM_HOME : ITEM_FORM_AWAY];
            for (int k = 0; k < CTeam::kSquadSize; ++k) {
                // Form 0 draws a condition for each player separately, while another form gives
                // the whole squad the same one. The draw is kept in c so that the match record and
                // the team get the same number.
                const int c = form == 0 ? Math::Random(0, 4) : ConditionOfForm(form);
                r.lineUp[side][k][0] = uint8_t(c);
                if (tm)
                    tm->GetTeam(side)->m_FatigueInfo[k].condition = c;
            }
        }
    }
    if (tm)
        tm->m_ShareStatus.penaltiesAfterNormalTime = m_nValue[ITEM_PENALTIES] != 0 ? 1 : 0;
    if (m_pGame) {
        // The shake setting is not repeated here, as StepValue has already passed it to the touch
        // screen.
        m_pGame->SetMatchPlayerSwitch(m_nValue[ITEM_PLAYER_SWITCH]);
        if (CTouchScreen* ts = m_pGame->GetTouchScreen())
            ts->SetFloatPad(m_nValue[ITEM_FLOAT_PAD] != 0);
    }
}

void CSettingMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // The session's way out: a fresh search for rooms.
    if (LeaveSession())
        return;
    m_pFactory->ChangeMenu(MENU_SELECT_STADIUM, 0, 0);
}

void CSettingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSettingTitleText); }

void CSettingMenu::FollowSession()
{
    // Not while the other device holds the session paused.
    if (m_pMPManager && MultiplayerPaused())
        return;
    UpdateDataFromMPManager();
}

void CSettingMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    // A paused session replaces the rows entirely.
    if (DrawPausedSession(g))
        return;
    char name[16];
    for (int r = 0; r < ItemCountOnPage(m_nPage); ++r) {
        const int item = r + kRowsPerPage * m_nPage;
        // The layout names its rows by position on the page, row0 onwards, so the same places
        // serve every page.
        std::snprintf(name, sizeof name, "row%d", r);
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(name));
        if (!e)
            continue;
        // Rows with a single value are greyed like locked ones, such as shake while the stick
        // floats.
        const bool locked = GetValueCount(item) < 2 || IsItemLocked(item);
        Row(g, e->x, e->y, e->w, e->h, r == m_nCurrentItem);
        Text(g, Font(m_nLabelFont), kSettingMenuItems[item].label, e->x + kSettingLabelX, e->y + e->h / 2,
             CGraphics::LEFT | CGraphics::VCENTER, locked ? kTextDisabled : kText);
        std::snprintf(name, sizeof name, "less%d", r);
        const MenuLayoutEntry* less = GetLayout(name);
        std::snprintf(name, sizeof name, "more%d", r);
        const MenuLayoutEntry* more = GetLayout(name);
        if (!less || !more)
            continue;
        // Centres the value between the inner edges of the two arrow areas. With the left one at
        // 100, 20 wide, and the right one at 300, cx is (120 + 300) / 2 = 210.
        const int cx = (less->x + less->w + more->x) / 2, cy = e->y + e->h / 2;
        const int value = m_nValue[item] % kSettingMenuItems[item].count;
        Text(g, Font(FONT_BUTTON), kSettingMenuItems[item].values[value], cx, cy, CGraphics::HCENTER | CGraphics::VCENTER,
             locked ? kTextDisabled : kGold);
        if (locked)
            continue;
        g->SetARGBColor(kTeal);
        const int lx = less->x + less->w / 2, mx = more->x + more->w / 2;
        // Each triangle's first point is its tip, 6 px outward from the centre of its area.
        g->FillTriangle(lx - 6, cy, lx + 6, cy - 8, lx + 6, cy + 8);
        g->FillTriangle(mx + 6, cy, mx - 6, cy - 8, mx - 6, cy + 8);
        // The colour stays set on g, so it goes back to opaque white before anything else is
        // drawn.
        g->SetARGBColor(0xFFFFFFFF);
    }
    const MenuLayoutEntry* prev = GetLayout("pageprev");
    const MenuLayoutEntry* next = GetLayout("pagenext");
    const MenuLayoutEntry* label = GetLayout("pagelabel");
    if (prev && next) {
        Row(g, prev->x, prev->y, prev->w, prev->h, false);
        Row(g, next->x, next->y, next->w, next->h, false);
        g->SetARGBColor(kTeal);
        const int py = prev->y + prev->h / 2, pcx = prev->x + prev->w / 2, ncx = next->x + next->w / 2;
        g->FillTriangle(pcx - 7, py, pcx + 6, py - 9, pcx + 6, py + 9);
        g->FillTriangle(ncx + 7, py, ncx - 6, py - 9, ncx - 6, py + 9);
        g->SetARGBColor(0xFFFFFFFF);
    }
    if (label) {
        char page[8];
        std::snprintf(page, sizeof page, "%d/%d", m_nPage + 1, kPages);
        Text(g, Font(FONT_BODY), page, label->x + label->w / 2, label->y + label->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             kTextSecondary);
    }
}

// True only while the ball row has the focus and its model is ready, so no other row shows the
// preview.
bool CSettingMenu::IsBallShown() const
{
    return CurrentListItem() == ITEM_BALL && m_Ball.IsReady();
}

// Takes the place from the layout of the ball's row, using the remainder because rows are numbered
// per page. If an area is missing it returns false and leaves x and y untouched.
bool CSettingMenu::BallPoint(int* x, int* y) const
{
    char row[8], arrow[8];
    std::snprintf(row, sizeof row, "row%d", ITEM_BALL % kRowsPerPage);
    std::snprintf(arrow, sizeof arrow, "less%d", ITEM_BALL % kRowsPerPage);
    const MenuLayoutEntry* e = GetAreaLayout(FindArea(row));
    const MenuLayoutEntry* less = GetLayout(arrow);
    if (!e || !less)
        return false;
    *x = less->x - kSettingBallGap;
    *y = e->y + e->h / 2;
    return true;
}

void CSettingMenu::Draw3D()
{
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    int x, y;
    // The order of the tests matters: x and y have values only once BallPoint has returned true.
    // The frame counter advances only when the ball is drawn, so its turning pauses while another
    // row has the focus and then resumes from the same frame.
    if (g && IsBallShown() && BallPoint(&x, &y))
        m_Ball.RenderOnScreen(g, x, y, m_nBallFrame++);
}
