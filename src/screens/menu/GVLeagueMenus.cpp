/*
 * Screens of the league mode: a hub, from which the user goes on to the next match, the calendar,
 * the statistics, a change of club or the ranking, and the rules page shown before a club is
 * chosen. The league's data stays in its ruler, which is fetched again at each use and may be
 * null; the screens keep just their cursor and scroll positions. OnEnter resets those, Update and
 * the input methods move them, and the draw methods turn them into pixels. Screens hand over
 * through the factory's ChangeMenu, with the factory mode set first where the next screen is
 * entered in league mode.
 */
#include "screens/menu/GVLeagueMenus.h"

#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/GVLeagueRuler.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/Keypad.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "platform/Log.h"
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/FactoryModes.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuShared.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_GV_LEAGUE_MAIN, CGVLeagueMainMenu);
GV_MENU_SCREEN(MENU_GV_LEAGUE_CALENDAR, CGVLeagueCalendarMenu);
GV_MENU_SCREEN(MENU_GV_LEAGUE_STATE, CGVLeagueStateMenu);
GV_MENU_SCREEN(MENU_GV_RULE, CGVRuleMenu);
GV_MENU_SCREEN(MENU_SUBMIT_CONFIRM, CSubmitConfirmMenu);

using namespace MenuStyle;

namespace {

// The score line names the league points (123 reads "Rating" for the player tables).
constexpr int kLeagueRoundText = 1209, kScoreText = 1968, kLeagueResultsTitle = 1792;
// The hub's rows in the touch source: row0 .. row5.
const char* const kRowAreas[CGVLeagueMainMenu::ITEM_COUNT] = {"row0", "row1", "row2", "row3", "row4", "row5"};
// The hub's touch variants by the number of rows: 4, 5 or 6.
constexpr int kFewestRows = 4;
// The results zone's top edge on the page's own scale, and one result's row.
constexpr int kLeagueZoneTop = 147, kResultRow = 32;
// The next button's label on the rules: "Continue".
constexpr int kLeagueNextKindContinue = 2;
// The calendar's rows.
constexpr int kCalendarRow = 34;

// Null when there is no league, so callers test the result before use.
CGVLeagueRuler* League() { return CTournament::GetGVLeague(); }

// The user's fixture of a round of the ruler's list (an empty fixture for a round without one).
MatchResult RoundFixture(const MatchResultList& round) { return round.empty() ? MatchResult() : round.front(); }

} // namespace

// ---------------------------------------------------------------------------------------------
// The hub (35)

CGVLeagueMainMenu::CGVLeagueMainMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = ITEM_COUNT;
    m_nCurrentItem = -1;
    m_bNextShown = m_bBackShown = false;
    SetMenuSFXFlag(96);
}

// Decides which hub rows exist in a round counted from 0. Statistics are left out in round 0. A
// change of club is offered at multiples of kClubChangeRounds; the test round > 0 is needed
// because 0 % kClubChangeRounds is also 0.
bool CGVLeagueMainMenu::IsItemShown(int item, int round)
{
    switch (item) {
    case ITEM_STATISTICS: return round != 0;
    case ITEM_CHANGE_CLUB: return round > 0 && round % kClubChangeRounds == 0;
    default: return item >= 0 && item < ITEM_COUNT;
    }
}

// Packs the items shown into the front of the array and returns how many there are. A row number
// is therefore not an item number: once an item is left out, those after it move up a row. Entries
// past the returned count are not set.
int CGVLeagueMainMenu::VisibleItems(int round, int items[ITEM_COUNT])
{
    int n = 0;
    for (int item = 0; item < ITEM_COUNT; ++item)
        if (IsItemShown(item, round))
            items[n++] = item;
    return n;
}

// The one way from a row to its item; drawing and GoNext both build on VisibleItems, so the row
// pressed is the row seen. Rows out of range, among them the -1 of an empty selection, give -1.
int CGVLeagueMainMenu::RowToItem(int row, int round)
{
    int items[ITEM_COUNT];
    const int n = VisibleItems(round, items);
    return row >= 0 && row < n ? items[row] : -1;
}

// Round 0 stands in when there is no league, which leaves the shortest list of rows.
int CGVLeagueMainMenu::CurrentRound() const
{
    CGVLeagueRuler* league = League();
    return league ? league->GetCurRound() : 0;
}

void CGVLeagueMainMenu::OnEnter()
{
    // Back from the news the hub is as it was.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    // Clears the league mode that GoNext set for the screens it opened. The return from the news
    // above skips this along with the scroll and cursor resets.
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    m_nCurrentItem = -1;
    // The full count is kept even when fewer rows are shown; RowToItem answers -1 for the surplus
    // and GoNext then opens nothing.
    m_nItemCount = ITEM_COUNT;
    m_bNextShown = m_bBackShown = false;
    m_nInfoScroll = kScrollStart;
    int items[ITEM_COUNT];
    // The variant is the number of rows less four: round 0 shows four rows and takes variant 0, a
    // round with statistics and the change of club shows six and takes variant 2.
    m_nTouchVariant = VisibleItems(CurrentRound(), items) - kFewestRows;
    ResetFocus();
}

void CGVLeagueMainMenu::Update()
{
    CMenu::Update();
    // The results climb a pixel a frame.
    --m_nInfoScroll;
}

void CGVLeagueMainMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed())
        return;
    const _TouchPoint p = pad->GetPosition();
    const MenuLayoutEntry* e = GetLayout("info");
    // The results follow the finger only while it moves inside their box, but the pixel given back
    // below counts for a press anywhere on the screen. It makes up for the one Update takes off,
    // so a drag moves the list by just the finger's distance.
    if (e && pad->IsMoving() && e->Contains(p.x, p.y))
        m_nInfoScroll += p.y - pad->GetLastPosition().y;
    // A resting finger holds the results still.
    ++m_nInfoScroll;
}

// Prepares the ruler's current fixture as the next match: the teams go to the factory, and teams,
// stadium, weather, time of day and ball go into the device's new-match record. Without a ruler it
// stops after the initialisation and the game mode; without a device the factory still learns the
// teams.
void CGVLeagueMainMenu::SetNextMatch()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    // The record is initialised before the fixture is written into it, so that this step can't
    // undo the values set below.
    if (device)
        device->InitializeNewMatchInfo(nullptr);
    if (m_pGame)
        m_pGame->SetGameMode(0);
    IMatchRuler* r = CTournament::GetCurTournament();
    if (!r)
        return;
    const Match m = r->GetCurMatch();
    m_pFactory->SetMatchInfo(m.homeTeam, m.awayTeam);
    if (!device)
        return;
    _NewMatchInfo& info = device->m_NewMatchInfo;
    info.teamId[0] = int16_t(m.homeTeam);
    info.teamId[1] = int16_t(m.awayTeam);
    // The match is played at the home team's stadium, whichever side the user has.
    info.stadium = int16_t(CDataBase::GetTeamHomeStadium(m.homeTeam));
    info.weather = r->GetWeather();
    info.night = r->GetDayNight();
    info.ballType = int16_t(r->GetBallType());
}

// Turns the lit row into an item and opens its screen. The next match, the statistics and the
// change of club are entered with the league factory mode set; the calendar and the ranking
// question leave the mode as it is. The confirm sound comes last and plays even when no row was
// chosen.
void CGVLeagueMainMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    switch (RowToItem(m_nCurrentItem, CurrentRound())) {
    case ITEM_NEXT_MATCH:
        // The match has to be filled in before the strip selection opens, since that screen is
        // entered for this fixture.
        SetNextMatch();
        m_pFactory->SetFactoryMode(FACTORY_MODE_GV_LEAGUE);
        m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
        break;
    case ITEM_CALENDAR:
        if (m_pGame)
            m_pGame->SetGameMode(0);
        m_pFactory->ChangeMenu(MENU_GV_LEAGUE_CALENDAR, 0, 0);
        break;
    case ITEM_STATISTICS:
        m_pFactory->SetFactoryMode(FACTORY_MODE_GV_LEAGUE);
        m_pFactory->ChangeMenu(MENU_STATISTICS, 0, 0);
        break;
    case ITEM_CHANGE_CLUB:
        m_pFactory->SetFactoryMode(FACTORY_MODE_GV_LEAGUE);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        break;
    case ITEM_RANKING:
        m_pFactory->ChangeMenu(MENU_SUBMIT_CONFIRM, 0, 0);
        break;
    case ITEM_QUIT:
        GoBack();
        break;
    default:
        break;
    }
    PlaySound(SFX_CONFIRM);
}

void CGVLeagueMainMenu::GoBack()
{
    // The confirm screen asks whether to leave the league (it knows the question by this screen).
    m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
}

void CGVLeagueMainMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

// Draws the title and one fixture per round as a single column that m_nInfoScroll moves. The
// restart at the end is part of drawing, because the column's length depends on the number of
// rounds read here.
void CGVLeagueMainMenu::DrawResults(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("info");
    CGVLeagueRuler* league = League();
    if (!e)
        return;
    Panel(g, *e);
    g->SetClip(e->x + 1, e->y + 1, e->w - 2, e->h - 2);
    // The zone's own scale has its top at 147; the screen's box may sit elsewhere.
    auto zoneY = [&](int y) { return y - kLeagueZoneTop + e->y; };
    Text(g, Font(FONT_BODY), kLeagueResultsTitle, e->x + e->w / 2, zoneY(m_nInfoScroll) + 4,
         CGraphics::HCENTER | CGraphics::TOP, kTeal);
    int rows = 0;
    if (league) {
        const std::vector<MatchResultList>& rounds = league->GetMatchResults();
        const uint16_t mine = league->GetMyTeamId();
        rows = int(rounds.size());
        for (int k = 0; k < rows; ++k) {
            // The title takes the first 32 pixels, so round k stands at k + 1 rows. With the
            // scroll at 147, round 0 is drawn at 179 - 147 = 32 pixels below the top of the box.
            const int y = zoneY(m_nInfoScroll + kResultRow * (k + 1));
            // Rows wholly outside the box are skipped; those cut by an edge are drawn and left to
            // the clip.
            if (y < e->y - kResultRow || y > e->y + e->h)
                continue;
            const MatchResult m = RoundFixture(rounds[size_t(k)]);
            CupLeagueDraw::Fixture(g, m_pFactory, Font(FONT_BODY), m, e->x + 6, y, e->w - 12, mine, m.IsPlayed());
        }
    }
    g->ResetClip();
    // Once the last row has passed the top the results come up from below again.
    if (m_nInfoScroll + kResultRow * (rows + 1) <= kLeagueZoneTop)
        m_nInfoScroll = kScrollStart;
}

void CGVLeagueMainMenu::DrawItems(CGraphics* g)
{
    CGVLeagueRuler* league = League();
    const int round = CurrentRound();
    int items[ITEM_COUNT];
    const int n = VisibleItems(round, items);
    for (int row = 0; row < n; ++row) {
        const int area = FindArea(kRowAreas[row]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        // A row lights for a finger held on it, for the cursor or for the focus, so touch and keys
        // give the same look.
        const bool lit = IsAreaHeld(area) || m_nCurrentItem == row || GetFocusArea() == area;
        if (items[row] == ITEM_NEXT_MATCH)
            AccentButton(g, e->x, e->y, e->w, e->h, kGreen, lit);
        else
            Row(g, e->x, e->y, e->w, e->h, lit);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(kItemText[items[row]]), e->x + e->w / 2,
                 e->y + e->h / 2, e->w - 12, true, kText);
    }

    // The header: the user's club, the round and the next fixture.
    if (const MenuLayoutEntry* e = GetLayout("header")) {
        Panel(g, *e);
        if (league) {
            const uint16_t mine = league->GetMyTeamId();
            CupLeagueDraw::SmallFlag(g, m_pFactory, mine, e->x + 6, e->y + 6);
            DrawTeamNameFitting(g, mine, e->x + 60, e->y + 22, 140);
            char buf[64];
            // Rounds count from 0 in the ruler and from 1 on the screen.
            std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(kLeagueRoundText), round + 1);
            Text(g, Font(FONT_BODY), buf, e->x + e->w - 8, e->y + 6, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
            const std::vector<MatchResultList>& rounds = league->GetMatchResults();
            // A round number outside the list draws no fixture, which keeps the index in range.
            // The fixture is passed as not played, whatever its record says.
            if (round >= 0 && size_t(round) < rounds.size())
                CupLeagueDraw::Fixture(g, m_pFactory, Font(FONT_BODY), RoundFixture(rounds[size_t(round)]), e->x + 6,
                                       e->y + 42, e->w - 12, mine, false);
        }
    }

    // The league score.
    if (const MenuLayoutEntry* e = GetLayout("score")) {
        Panel(g, *e);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", StringInGame::GetText(kScoreText));
        Text(g, Font(FONT_BODY), buf, e->x + 10, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER, kText);
        std::snprintf(buf, sizeof buf, "%d", league ? league->GetGVLeagueScore() : 0);
        Text(g, Font(FONT_LABEL), buf, e->x + e->w - 10, e->y + e->h / 2, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
    }

    DrawResults(g);
    g->SetARGBColor(0xFFFFFFFF);
}

// ---------------------------------------------------------------------------------------------
// The calendar (36)

CGVLeagueCalendarMenu::CGVLeagueCalendarMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = 0;
    m_nCurrentItem = 0;
    SetMenuSFXFlag(28);
}

void CGVLeagueCalendarMenu::OnEnter()
{
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_bNextShown = false;
    m_bBackShown = true;
    m_nCurrentItem = 0;
    // The top value puts the first round at the top of the list; coming back from the news keeps
    // the place the user had scrolled to.
    m_nScroll = kScrollTop;
    ResetFocus();
}

// Moves the list and holds it between its two ends; keys and drags both come through here. Larger
// values show earlier rounds, so kScrollTop is the upper limit and kScrollBottom the lower one.
void CGVLeagueCalendarMenu::ScrollBy(int dy)
{
    m_nScroll += dy;
    if (m_nScroll < kScrollBottom)
        m_nScroll = kScrollBottom;
    if (m_nScroll > kScrollTop)
        m_nScroll = kScrollTop;
}

void CGVLeagueCalendarMenu::UpdateKeypad()
{
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    // The list keys wait while a click effect runs. A key used for scrolling returns at once, so
    // the base class doesn't act on the same press as well.
    if (keypad && m_nClickEffect < 0) {
        // Up shows earlier rounds, down later ones.
        if (keypad->IsKeyPressed(KEY_UP)) {
            ScrollBy(kKeyStep);
            return;
        }
        if (keypad->IsKeyPressed(KEY_DOWN)) {
            ScrollBy(-kKeyStep);
            return;
        }
    }
    CMenu::UpdateKeypad();
}

void CGVLeagueCalendarMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* e = GetLayout("list");
    if (!pad || !e || !pad->IsMoving())
        return;
    const _TouchPoint p = pad->GetPosition();
    if (e->Contains(p.x, p.y))
        ScrollBy(p.y - pad->GetLastPosition().y);
}

void CGVLeagueCalendarMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // OnEnter hides the next button, so a confirm leaves the screen only if the button has been
    // shown since.
    if (m_bNextShown)
        GoBack();
}

void CGVLeagueCalendarMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
}

void CGVLeagueCalendarMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CGVLeagueCalendarMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("list");
    CGVLeagueRuler* league = League();
    if (!e)
        return;
    Panel(g, *e);
    if (!league)
        return;
    g->SetClip(e->x + 2, e->y + 2, e->w - 4, e->h - 4);
    const std::vector<MatchResultList>& rounds = league->GetMatchResults();
    const uint16_t mine = league->GetMyTeamId();
    const int current = league->GetCurRound();
    char buf[48];
    for (size_t c = 0; c < rounds.size(); ++c) {
        // At kScrollTop round 0 stands 6 pixels inside the box. Scrolled 68 further down the list,
        // the middle term is -68 and round 2, at 2 * 34 = 68, takes that place.
        const int y = e->y + 6 + (m_nScroll - kScrollTop) + kCalendarRow * int(c);
        if (y < e->y - kCalendarRow || y > e->y + e->h)
            continue;
        // The bar of the current round goes down before the texts, which would otherwise be
        // covered.
        if (int(c) == current)
            Row(g, e->x + 4, y - 1, e->w - 8, kCalendarRow - 2, true);
        std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(kLeagueRoundText), int(c) + 1);
        Text(g, Font(FONT_BODY), buf, e->x + 12, y + 16, CGraphics::LEFT | CGraphics::VCENTER,
             int(c) == current ? kGold : kTextSecondary);
        const MatchResult m = RoundFixture(rounds[c]);
        CupLeagueDraw::Fixture(g, m_pFactory, Font(FONT_BODY), m, e->x + 124, y, e->w - 132, mine, m.IsPlayed());
    }
    g->ResetClip();
    g->SetARGBColor(0xFFFFFFFF);
}

// ---------------------------------------------------------------------------------------------
// The rules (42)

CGVRuleMenu::CGVRuleMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = 0;
    m_nCurrentItem = -1;
}

void CGVRuleMenu::OnEnter()
{
    m_nScroll = kScrollStart;
    m_bNextShown = m_bBackShown = true;
    m_nNextButtonKind = kLeagueNextKindContinue;
    m_nLines = 0;
    const MenuLayoutEntry* box = GetLayout("text");
    CFont* font = Font(FONT_BODY);
    if (box && font) {
        // Lays the text out once to count its lines. The width must match the one DrawItems gives
        // to Page: with another width the count would differ from the lines drawn and the loop
        // would jump. Without a box or font the count stays 0.
        font->InitPage(StringInGame::GetText(kRulesText), box->w - 28);
        m_nLines = font->GetLineCount();
    }
    ResetFocus();
}

// Keeps the endless climb in range after each change of m_nScroll. With 40 lines the copies are 48
// line pitches apart; a pixel past -40 pitches the scroll goes up by 48, to just under 8 pitches,
// where the second copy already stood, so no jump shows.
void CGVRuleMenu::Wrap()
{
    // The second copy stands eight lines below the end of the first: once the first has gone
    // above the top, the second is where the first started.
    while (m_nScroll < -kLinePitch * m_nLines)
        m_nScroll += kLinePitch * (m_nLines + 8);
    // Dragging down stops at the start position; the loop runs only upwards.
    if (m_nScroll > kScrollStart)
        m_nScroll = kScrollStart;
}

void CGVRuleMenu::Climb()
{
    --m_nScroll;
    Wrap();
}

void CGVRuleMenu::ScrollBy(int dy)
{
    m_nScroll += dy;
    Wrap();
}

// The text climbs a pixel a frame, also under a resting finger: unlike the hub, this page gives
// nothing back in UpdateTouchpad.
void CGVRuleMenu::Update()
{
    CMenu::Update();
    Climb();
}

void CGVRuleMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* box = GetLayout("text");
    if (!pad || !box || !pad->IsMoving())
        return;
    const _TouchPoint p = pad->GetPosition();
    if (box->Contains(p.x, p.y))
        ScrollBy(p.y - pad->GetLastPosition().y);
}

void CGVRuleMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->SetFactoryMode(FACTORY_MODE_GV_LEAGUE);
    m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
}

// Leaving for the game mode menu clears the factory mode, where GoNext sets the league mode for
// the choice of a club.
void CGVRuleMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
}

void CGVRuleMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CGVRuleMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* box = GetLayout("text");
    CFont* font = Font(FONT_BODY);
    if (!box || !font)
        return;
    Panel(g, *box);
    // Measures a single line, so the height used for the gap is that of one row of text.
    font->UpdateStringSize("A", false);
    // Lines at the loop's pitch, whatever the font's own height.
    const int gap = kLinePitch - font->GetStringHeight() - font->GetLineSpacing();
    const char* text = StringInGame::GetText(kRulesText);
    g->SetClip(box->x + 4, box->y + 4, box->w - 8, box->h - 8);
    const int y = box->y + 4 + m_nScroll;
    Page(g, font, text, box->x + 14, y, box->w - 28, CGraphics::LEFT, gap, kText);
    // The second copy uses the same distance as Wrap adds, lines plus eight; the two must be
    // changed together.
    Page(g, font, text, box->x + 14, y + kLinePitch * (m_nLines + 8), box->w - 28, CGraphics::LEFT, gap, kText);
    g->ResetClip();
}

// ---------------------------------------------------------------------------------------------
// The question before the ranking (43)

CSubmitConfirmMenu::CSubmitConfirmMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = 2;
    m_nCurrentItem = ITEM_YES;
}

// Each entry starts on yes again, whatever was chosen the last time.
void CSubmitConfirmMenu::OnEnter()
{
    m_nItemCount = 2;
    m_nCurrentItem = ITEM_YES;
    m_bNextShown = m_bBackShown = false;
    ResetFocus();
}

void CSubmitConfirmMenu::Update()
{
    CMenu::Update();
    // A call or another interruption leaves the safe answer highlighted.
    if (m_pFactory->IsInterrupt()) {
        // Repeated on each update while the interruption lasts. The focus moves along with the
        // item, so both point at the same answer, and a confirm then leads back to the hub instead
        // of the login.
        m_nCurrentItem = ITEM_NO;
        const int no = FindArea("no");
        if (no >= 0)
            SetFocusArea(no);
    }
}

void CSubmitConfirmMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // Anything but yes counts as no.
    if (m_nCurrentItem != ITEM_YES) {
        GoBack();
        return;
    }
    // The online login in the game's look; once logged in it opens the ranking.
    if (m_pGame)
        m_pGame->EnterCorvaneLiveLoginForGVLeague();
}

void CSubmitConfirmMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
}

void CSubmitConfirmMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CSubmitConfirmMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* panel = GetLayout("panel");
    const MenuLayoutEntry* message = GetLayout("message");
    if (panel)
        Panel(g, *panel);
    // The text is centred, so x is the middle of the box while the full width still sets the line
    // breaks.
    if (message)
        Page(g, Font(FONT_BODY), StringInGame::GetText(kQuestionText), message->x + message->w / 2, message->y,
             message->w, CGraphics::HCENTER, 2, kText);
    // The highlight follows m_nCurrentItem alone, the value GoNext acts on.
    DrawItemButton(g, "yes", ITEM_YES, MenuText::kYes, kGreen, m_nCurrentItem == ITEM_YES);
    DrawItemButton(g, "no", ITEM_NO, MenuText::kNo, 0, m_nCurrentItem == ITEM_NO);
}

// ---------------------------------------------------------------------------------------------
// The league state (38): never shown, it does nothing.

CGVLeagueStateMenu::CGVLeagueStateMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = 0;
    m_nCurrentItem = -1;
}
