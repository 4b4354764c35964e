/*
 * Runs the hub of a running career: a column of buttons, a panel whose pages scroll upwards, and
 * popups that take the buttons' place. OnEnter gathers the career's lists, season text and league
 * position, and the drawing methods read those until the next entry. DoGoNext turns the pressed
 * row into a popup, a screen change or a step of the career. The popup classes at the end map a
 * row index to a screen or a deeper popup. Many targets serve several purposes, so the factory
 * mode has to be set before the menu or popup that depends on it is opened.
 */
#include "screens/menu/BecomeLegendMenu.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/Calendar.h"
#include "competition/DataBase.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_BECOME_LEGEND, CBecomeLegendMenu);

using namespace MenuStyle;

namespace {

constexpr int kLegendTitleText = 1370, kLegendNextMatchText = 112;
// DrawPlayers and the two table pages take their headings from here by page index, and the wrap by
// 6 used for m_nPage matches this length.
constexpr int kPageTitles[6] = {98, 1792, 127, 271, 272, 273};
// Row heights in pixels: the first for the league table and the fixtures, the second for the
// player lists. They place the rows and also decide when a page has scrolled out, so both uses
// must keep the same value.
constexpr int kLegendRow = 32, kLegendPlayerRow = 25;
// The developer switch that opens the developers' panel from the hubs.
constexpr int kLegendDeveloperCheat = 2;

// The club's statistics row of the player popup (its own text: the usual one names the titles).
constexpr int kStatisticsText = 1105;

// The order of each list below is the row order of its popup, and the GoNext methods switch on
// that index. Moving an entry means changing the matching case, and for kNationalText also the
// index given to SetBlockMenuId.
const int kPlayerInfoTexts[] = {1858, 1807, kStatisticsText, 1372, 1373};
const int kIndividualTexts[] = {1379, CBecomeLegendMenu::kNationalText};
const int kTeamInfoTexts[] = {1379, CBecomeLegendMenu::kNationalText};
const int kClubInfoTexts[] = {1796, 1797};
const int kLeagueInfoTexts[] = {82, 69, 1836, CBecomeLegendMenu::kNationalText};
const int kRankTexts[] = {1301, 1302};

// Takes the array length from the argument's type and returns a copy, so a popup can alter its own
// list, as CBaLRankMiniMenu does with its first row.
template <size_t N> std::vector<int> Texts(const int (&ids)[N]) { return std::vector<int>(ids, ids + N); }

// Whether the hero has been called up (the national team's rows are open).
bool CalledUp()
{
    // Without a career the answer is false, so the national team's rows stay closed.
    CBecomeLegend* career = CTournament::GetBecomeLegend();
    return career && career->GetHero().m_bCalledUp;
}

} // namespace

// Button texts in row order. The cases of DoGoNext rely on it: row 0 plays on, rows 2 to 4 open
// popups, rows 6 and 7 ask for confirmation.
const int CBecomeLegendMenu::becomeLegendMenuItem[kItems] = {1829, 1163, 119, 1292, 77, 125, 1339, 99};

CBecomeLegendMenu::CBecomeLegendMenu(CMenuFactory* factory)
    : CComposeMainMenu(factory)
    , m_pCareer(nullptr)
    , m_nLeaguePosition(0)
    , m_nWeek(0)
    , m_szSeason{}
{
    m_nCurrentItem = -1;
    m_bBackShown = true;
}

void CBecomeLegendMenu::OnEnter()
{
    // The base class enters first, so the values set below are the ones that stand.
    CComposeMainMenu::OnEnter();
    m_nItemCount = kItems;
    for (int i = 0; i < kItems; ++i)
        m_nButtonTexts[i] = becomeLegendMenuItem[i];
    // The career; the national-team page is blocked until the hero is called up.
    m_pCareer = CTournament::GetBecomeLegend();
    // -1 means that no row is selected.
    m_nCurrentItem = -1;
    m_bBackShown = false;
    m_bNextShown = false;
    // The block is held as a text id, which DrawItems compares with the text of the row it draws.
    // -1 stands for nothing blocked.
    m_nBlockedText = m_pCareer && m_pCareer->GetHero().m_bCalledUp ? -1 : kNationalText;
    // The week, the ticker and the page shown.
    m_nWeek = m_pCareer ? m_pCareer->GetCurMatchDay().week : 0;
    m_nScroll = kScrollRestart;
    // OnExit raises the page without wrapping it, so the wrap happens here: after page 5 the
    // stored value is 6 and this visit shows page 0.
    m_nPage %= 6;
    // The league's lists of scorers, assists and best players, the season and the position.
    m_aScorers.clear();
    // The three lists and the season text are emptied before the career is tested, so that without
    // a career nothing remains from an earlier visit.
    m_aAssists.clear();
    m_aBest.clear();
    m_nLeaguePosition = 0;
    m_szSeason[0] = 0;
    if (m_pCareer) {
        m_pCareer->GetPlayerSorted(m_aScorers, CCalendar::LEAGUE, SORT_BY_GOALS);
        m_pCareer->GetPlayerSorted(m_aAssists, CCalendar::LEAGUE, SORT_BY_ASSISTS);
        m_pCareer->GetPlayerSorted(m_aBest, CCalendar::LEAGUE, SORT_BY_SCORE);
        const int season = m_pCareer->GetSeasonIndex();
        // The season index counts from 0: index 0 gives "2009-2010" and index 3 gives "2012-2013".
        std::snprintf(m_szSeason, sizeof m_szSeason, "%d-%d", 2009 + season, 2010 + season);
        m_nLeaguePosition = m_pCareer->GetRankingRound(m_pCareer->GetMyTeamId());
        // Screens name the hero by his id through the database, whose record of him holds a
        // copy of his name: nothing outside the career keeps a pointer into it.
        m_pCareer->GetHero().SyncInfo();
    }
    // Runs on each entry to the hub, thus also on the way back from one of its screens, and after
    // the hero's record has been synchronised.
    if (CTournament* t = CTournament::GetTournament())
        t->AutoSaveTournament();
    GetNextMatch();
}

void CBecomeLegendMenu::OnExit()
{
    // Each visit starts on the page after the one shown last.
    ++m_nPage;
}

void CBecomeLegendMenu::OnItemMoveLeft()
{
    // The developers' panel, for moving a season on without playing it.
    if (m_pGame && m_pGame->IsCheatOn(kLegendDeveloperCheat))
        m_pFactory->ChangeMenu(MENU_ML_CHEAT, 0, 0);
}

void CBecomeLegendMenu::GoBack()
{
    // Leaves without a question, unlike OnKeyBack, which goes through the confirm menu. The
    // tournament is ended before the menu changes.
    if (CTournament* t = CTournament::GetTournament())
        t->ExitTournament();
    m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
}

void CBecomeLegendMenu::OnKeyBack()
{
    // Escape closes one popup level; on the hub itself it asks before leaving the career, so a
    // key press never drops an unsaved season.
    if (m_pPopup) {
        ClosePopupLevel();
        PlaySound(SFX_BACK);
        // The selected index belonged to the list of the closed level; kept, it would light an
        // unrelated row of the list now shown.
        m_nCurrentItem = -1;
        return;
    }
    PlaySound(SFX_BACK);
    // The same mode and menu as button row 7, so Escape and the button ask the same question.
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CAREER);
    m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
}

// The extra row is the back row that DrawItems appends to a popup's texts; the two must agree, or
// the last row could not take the focus.
int CBecomeLegendMenu::GetShownRowCount() const { return m_pPopup ? m_pPopup->GetMenuItemCount() + 1 : m_nItemCount; }

bool CBecomeLegendMenu::IsAreaFocusable(int area) const { return area >= 0 && area < GetShownRowCount(); }

void CBecomeLegendMenu::DoGoNext()
{
    // The row is copied and the selection cleared first, because the action may replace the
    // buttons with a popup whose rows mean something else.
    const int row = m_nCurrentItem;
    m_nCurrentItem = -1;
    CBecomeLegend* career = CTournament::GetBecomeLegend();
    switch (row) {
    case 0: {
        if (!career)
            break;
        // This call moves the career on as well as testing it, so it must run once per press.
        // False means there is no further match day: the season's trophies are shown when there
        // are result infos, otherwise the final result.
        if (!career->GoToNextMatchDay()) {
            m_pFactory->ChangeMenu(career->GetResultInfos().empty() ? MENU_FINAL_SEASON_RESULT : MENU_SEASON_TROPHIES, 0, 0);
            break;
        }
        // The tests from here on look at the day just reached. A day without a match merely shows
        // the notice.
        if (!career->HasMatch()) {
            m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_NO_MATCH);
            m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
            break;
        }
        // Matches are due but none is the hero's, so the round is passed before the notice
        // appears. The notice has the same mode as that of an empty day.
        if (!career->HasMyMatch()) {
            career->GotoNextRound();
            m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_NO_MATCH);
            m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
            break;
        }
        // Reached only when the hero's side plays; the match info is prepared before the strip
        // selection opens.
        InitNewMatchInfo();
        m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
        break;
    }
    case 1: m_pFactory->ChangeMenu(MENU_ML_CALENDAR, 0, 0); break;
    case 2: SetPopup(new CBalPlayerInfoMiniMenu(this, m_pFactory)); break;
    case 3: SetPopup(new CBalTeamInfoMiniMenu(this, m_pFactory)); break;
    case 4: SetPopup(new CBaLLeagueInfoMiniMenu(this, m_pFactory)); break;
    case 5: m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0); break;
    case 6:
        // Saving and leaving share the confirm menu, and the mode set just before tells them
        // apart.
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_SAVE);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        break;
    case 7:
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CAREER);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        break;
    default: break;
    }
}

void CBecomeLegendMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kLegendTitleText);
    // Weeks are stored from 0 and shown from 1.
    DrawSeasonAndWeek(g, m_szSeason, m_nWeek + 1);
}

void CBecomeLegendMenu::DrawItems(CGraphics* g)
{
    // The hero's club.
    if (const MenuLayoutEntry* e = GetLayout("club")) {
        Panel(g, *e);
        if (m_pCareer) {
            const uint16_t club = m_pCareer->GetMyTeamId();
            g->SetARGBColor(0xFFFFFFFF);
            g->BeginScale(0.75f, 0.75f, e->x + 4, e->y + 5);
            m_pFactory->DrawFlag(g, club, e->x + 4, e->y + 5);
            g->EndScale();
            const char* name = CDataBase::GetTeamName(club);
            // The text starts 46 pixels in, clear of the flag, and its width of w - 50 leaves 4
            // pixels free at the right edge. A missing name is drawn as an empty text.
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", e->x + 46, e->y + e->h / 2, e->w - 50, false,
                     kText);
        }
    }
    // The buttons: the hub's, or the innermost popup's with its back row last.
    std::vector<int> texts;
    // The popup's texts are copied, so adding the back row does not change the popup's own list.
    if (m_pPopup) {
        texts = m_pPopup->StrIds();
        texts.push_back(MenuText::kBack);
    } else {
        for (int i = 0; i < m_nItemCount && i < kItems; ++i)
            texts.push_back(m_nButtonTexts[i]);
    }
    char name[16];
    for (int row = 0; row < int(texts.size()); ++row) {
        // Hub and popup rows share the layout places "item0", "item1" and so on. A row without a
        // place in the layout is not drawn.
        std::snprintf(name, sizeof name, "item%d", row);
        const MenuLayoutEntry* e = GetLayout(name);
        if (!e)
            continue;
        const int text = texts[size_t(row)];
        // Blocking goes by text and not by row, so it holds wherever that text stands. A blocked
        // row is neither lit nor drawn in the normal text colour.
        const bool blocked = text == m_nBlockedText;
        // The highlight is a bit mask with one bit per row. The test for 32 comes first because
        // shifting a 32-bit value by 32 or more is undefined.
        const bool touched = row < 32 && (m_nTouchHighlight & (1u << row));
        const bool lit = !blocked && (row == m_nCurrentItem || touched);
        // The green accent marks the hub's first button; in a popup the last row, the back row,
        // gets the accent shape instead.
        if (!m_pPopup && row == 0)
            AccentButton(g, e->x, e->y, e->w, e->h, kGreen, lit);
        else if (m_pPopup && row == int(texts.size()) - 1)
            AccentButton(g, e->x, e->y, e->w, e->h, kPanelBorder, lit);
        else
            Row(g, e->x, e->y, e->w, e->h, lit);
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(text), e->x + e->w / 2, e->y + e->h / 2,
                 e->w - 8, true, blocked ? kTextDisabled : kText);
    }
    DoDrawItems(g);
}

void CBecomeLegendMenu::DoDrawItems(CGraphics* g)
{
    // The next match and the league place.
    if (const MenuLayoutEntry* e = GetLayout("next")) {
        Panel(g, *e);
        Text(g, Font(FONT_SMALL), kLegendNextMatchText, e->x + 10, e->y + 11, CGraphics::LEFT | CGraphics::TOP, kTeal);
    }
    DrawNextMatch(g);
    if (const MenuLayoutEntry* e = GetLayout("position")) {
        Panel(g, *e);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(MenuText::kPosition), m_nLeaguePosition);
        Text(g, Font(FONT_BODY), buf, e->x + 10, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER, kText);
    }
    if (const MenuLayoutEntry* e = GetLayout("info"))
        Panel(g, *e);
    // Pages are drawn at the present m_nScroll and the step follows, so the scroll speed depends
    // on how often the hub is drawn.
    DrawInfoZone(g);
    // The zone's content climbs one pixel a frame.
    --m_nScroll;
}

void CBecomeLegendMenu::DrawPageTitle(CGraphics* g, int text)
{
    // The heading sits at m_nScroll itself and the rows start one row height below, so both climb
    // together. 328 is the middle of the fixture rows, which start at 202 and are 252 wide.
    Text(g, Font(FONT_BODY), text, 328, m_nScroll, CGraphics::HCENTER | CGraphics::TOP, kTeal);
}

void CBecomeLegendMenu::DrawScoreInfo(CGraphics* g)
{
    // With nothing to show, the page gives its place to the next one, wrapping from 5 to 0, and
    // draws nothing in this frame.
    if (!m_pCareer) {
        m_nPage = (m_nPage + 1) % 6;
        return;
    }
    DrawPageTitle(g, kPageTitles[0]);
    const std::vector<TeamSortItem>& table = m_pCareer->GetTeamSorted(CCalendar::LEAGUE);
    const int count = m_pCareer->GetTeamCount(CCalendar::LEAGUE);
    const uint16_t mine = m_pCareer->GetMyTeamId();
    char buf[16];
    int rows = 0;
    // Bounded by the team count as well as by the table's size, so a shorter table is not read
    // past its end.
    for (int k = 0; k < count && k < int(table.size()); ++k) {
        const int y = m_nScroll + kLegendRow * (k + 1);
        // Counted before the visibility test, since the restart below needs the height of the
        // whole table and not just of the rows in view.
        ++rows;
        // Rows from 115 to 273 are drawn, which lets a row slide in and out at the edges. With
        // m_nScroll at 100, the first row lies at 132 and is drawn, while the sixth lies at 292
        // and is skipped.
        if (y < 147 - kLegendRow || y > 273)
            continue;
        const TeamSortItem& item = table[size_t(k)];
        const uint32_t colour = item.teamId == mine ? kGold : kText;
        std::snprintf(buf, sizeof buf, "%d", k + 1);
        Text(g, Font(FONT_BODY), buf, 222, y + 16, CGraphics::HCENTER | CGraphics::VCENTER, colour);
        CupLeagueDraw::SmallFlag(g, m_pFactory, item.teamId, 238, y);
        const char* abbr = CDataBase::GetTeamAbbrName(item.teamId);
        Text(g, Font(FONT_BODY), abbr ? abbr : "", 296, y + 16, CGraphics::LEFT | CGraphics::VCENTER, colour);
        std::snprintf(buf, sizeof buf, "%d", int(item.points));
        Text(g, Font(FONT_BODY), buf, 430, y + 16, CGraphics::HCENTER | CGraphics::VCENTER, colour);
    }
    // Starts over once the last row has left at the top. With 20 clubs the content is 32 * 21 =
    // 672 high, so the restart comes when m_nScroll reaches -524.
    if (m_nScroll + kLegendRow * (rows + 1) < 149)
        m_nScroll = kScrollRestart;
}

void CBecomeLegendMenu::DrawNextMatchInfo(CGraphics* g)
{
    if (!m_pCareer) {
        m_nPage = (m_nPage + 1) % 6;
        return;
    }
    DrawPageTitle(g, kPageTitles[1]);
    // Takes the league's current round from the career in each frame, unlike the player lists,
    // which are those of the last OnEnter.
    const MatchResultList& list = m_pCareer->GetCurRoundMatchResults(CCalendar::LEAGUE);
    int rows = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const int y = m_nScroll + kLegendRow * (int(i) + 1);
        ++rows;
        if (y < 147 - kLegendRow || y > 273)
            continue;
        CupLeagueDraw::Fixture(g, m_pFactory, Font(FONT_BODY), list[i], 202, y - 1, 252, m_pCareer->GetMyTeamId(), false);
    }
    // The same rule as in DrawScoreInfo: ten fixtures make 32 * 11 = 352, so the page restarts at
    // -204.
    if (m_nScroll + kLegendRow * (rows + 1) < 149)
        m_nScroll = kScrollRestart;
}

void CBecomeLegendMenu::DrawPlayers(CGraphics* g, const std::vector<_OnePlayerScore>& list, int title, bool tenths)
{
    // The test for an empty list must come first, as list[0] needs an entry. A leading 0 counts as
    // empty too, which relies on the list being sorted from the highest value down.
    if (list.empty() || list[0].value == 0) {
        // An empty table is skipped.
        m_nPage = (m_nPage + 1) % 6;
        return;
    }
    DrawPageTitle(g, title);
    CTournament* t = CTournament::GetTournament();
    char buf[32];
    int n = 0;
    // Shows at most 20 players and stops at the first 0. The counter n rises with k even for rows
    // skipped as out of view, so it gives the full length for the restart below.
    for (size_t k = 0; k < list.size() && k < 20 && list[k].value != 0; ++k, ++n) {
        const int y = m_nScroll + kLegendPlayerRow * (int(k) + 1) + 2;
        if (y < 147 - kLegendPlayerRow || y > 273)
            continue;
        const int player = list[k].playerId;
        const uint32_t colour = player == kDBHeroPlayerId ? kGold : kText;
        std::snprintf(buf, sizeof buf, "%d", int(k) + 1);
        Text(g, Font(FONT_BODY), buf, 216, y + 10, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        const char* name = CDataBase::GetPlayerName(player);
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", 232, y + 10, 124, false, colour);
        // 0xFFFF stands for no team, used here also when there is no tournament; the abbreviation
        // is then left empty.
        const int team = t ? t->GetPlayerCurTeamID(player) : 0xFFFF;
        const char* abbr = team != 0xFFFF ? CDataBase::GetTeamAbbrName(team) : "";
        Text(g, Font(FONT_SMALL), abbr ? abbr : "", 362, y + 10, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        const int v = list[k].value;
        // Scores are held in tenths: 73 is split into 7 and 3, with the language's decimal sign
        // between them.
        if (tenths)
            std::snprintf(buf, sizeof buf, "%d%s%d", v / 10, StringInGame::GetText(MenuText::kDecimal), v % 10);
        else
            std::snprintf(buf, sizeof buf, "%d", v);
        Text(g, Font(FONT_BODY), buf, 434, y + 10, CGraphics::HCENTER | CGraphics::VCENTER, colour == kGold ? kGold : kText);
    }
    // With 20 players the rows and the heading take 25 * 20 + 25 = 525 pixels, so the list
    // restarts at -377.
    if (kLegendPlayerRow * n + m_nScroll + kLegendPlayerRow <= 148)
        m_nScroll = kScrollRestart;
}

void CBecomeLegendMenu::DrawStrikersInfo(CGraphics* g) { DrawPlayers(g, m_aScorers, kPageTitles[3], false); }
void CBecomeLegendMenu::DrawAssistsInfo(CGraphics* g) { DrawPlayers(g, m_aAssists, kPageTitles[4], false); }
// The only one of the three lists whose values are in tenths.
void CBecomeLegendMenu::DrawBestplayersInfo(CGraphics* g) { DrawPlayers(g, m_aBest, kPageTitles[5], true); }

// --- Popups ------------------------------------------------------------------------------------

CBalPlayerInfoMiniMenu::CBalPlayerInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds = Texts(kPlayerInfoTexts);
}

void CBalPlayerInfoMiniMenu::GoNext(int item)
{
    switch (item) {
    case 0:
        // The card screen also serves the creation of a hero; this mode opens it as the hub's
        // read-only card.
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CARD_FROM_HUB);
        m_pFactory->ChangeMenu(MENU_BAL_SHOW_PLAYER, 0, 0);
        break;
    case 1: m_pFactory->ChangeMenu(MENU_BAL_TRANSFER_INFO, 0, 0); break;
    // The deeper popup is given the hub and not this popup, so a block set at any level acts on
    // the hub that draws the rows.
    case 2: OpenSubMenu(new CBaLIndividualMiniMenu(m_pHub, m_pFactory)); break;
    case 3: m_pFactory->ChangeMenu(MENU_TROPHIES, 0, 0); break;
    case 4: m_pFactory->ChangeMenu(MENU_BAL_GROWTH, 0, 0); break;
    default: break;
    }
}

CBaLIndividualMiniMenu::CBaLIndividualMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds = Texts(kIndividualTexts);
    // Index 1 is the national team's row in kIndividualTexts. The block shows it as closed, while
    // GoNext tests the call-up for itself.
    if (!CalledUp() && hub)
        hub->SetBlockMenuId(1);
}

void CBaLIndividualMiniMenu::GoNext(int item)
{
    // Both rows open the same screen, and the mode selects club or national team. The second row
    // tests CalledUp again, so a press on it does nothing before the call-up.
    if (item == 0) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CLUB_STATISTICS);
        m_pFactory->ChangeMenu(MENU_BAL_INDIVIDUAL_STATISTIC, 0, 0);
    } else if (item == 1 && CalledUp()) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_NATIONAL_STATISTICS);
        m_pFactory->ChangeMenu(MENU_BAL_INDIVIDUAL_STATISTIC, 0, 0);
    }
}

CBalTeamInfoMiniMenu::CBalTeamInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds = Texts(kTeamInfoTexts);
    if (!CalledUp() && hub)
        hub->SetBlockMenuId(1);
}

void CBalTeamInfoMiniMenu::GoNext(int item)
{
    if (item == 0) {
        // CBaLClubInfoMiniMenu sets no mode of its own, so the one chosen here stays in force for
        // the screens opened from it.
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CLUB);
        OpenSubMenu(new CBaLClubInfoMiniMenu(m_pHub, m_pFactory));
    } else if (item == 1 && CalledUp()) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_NATIONAL);
        OpenSubMenu(new CBaLClubInfoMiniMenu(m_pHub, m_pFactory));
    }
}

CBaLClubInfoMiniMenu::CBaLClubInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds = Texts(kClubInfoTexts);
    // Its rows are all open, whatever the parent blocked.
    if (hub)
        hub->SetBlockMenuId(CComposeMainMenu::kNoBlockedItem);
}

void CBaLClubInfoMiniMenu::GoNext(int item)
{
    if (item == 0)
        m_pFactory->ChangeMenu(MENU_SEASON_RESULT, 0, 0);
    else if (item == 1)
        m_pFactory->ChangeMenu(MENU_ML_MY_TEAM_INFO, 0, 0);
}

CBaLLeagueInfoMiniMenu::CBaLLeagueInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds = Texts(kLeagueInfoTexts);
    // In this popup the national row is the fourth, hence index 3.
    if (!CalledUp() && hub)
        hub->SetBlockMenuId(3);
}

void CBaLLeagueInfoMiniMenu::GoNext(int item)
{
    // One mode for each row of kLeagueInfoTexts, in the same order.
    static const int kModes[4] = {FACTORY_MODE_BAL_LEAGUE, FACTORY_MODE_BAL_LEAGUE_CUP, FACTORY_MODE_BAL_CHAMPIONS_CUP,
                                  FACTORY_MODE_BAL_NATIONAL_CUP};
    // Guards the array index as well as the national row, which stays shut until the call-up.
    if (item < 0 || item > 3 || (item == 3 && !CalledUp()))
        return;
    // Must come before the popup is created: the constructor of CBaLRankMiniMenu reads the mode to
    // choose its first text, and its GoNext reads it again to choose the screen.
    m_pFactory->SetFactoryMode(kModes[item]);
    OpenSubMenu(new CBaLRankMiniMenu(m_pHub, m_pFactory));
}

CBaLRankMiniMenu::CBaLRankMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds = Texts(kRankTexts);
    // Only the first row's text depends on the competition. Without a factory, or in another mode,
    // the text from kRankTexts stays.
    switch (factory ? factory->GetFactoryMode() : FACTORY_MODE_NONE) {
    case FACTORY_MODE_BAL_LEAGUE: m_StrIds[0] = 1842; break;
    case FACTORY_MODE_BAL_LEAGUE_CUP: m_StrIds[0] = 1845; break;
    case FACTORY_MODE_BAL_CHAMPIONS_CUP:
    case FACTORY_MODE_BAL_NATIONAL_CUP: m_StrIds[0] = 1847; break;
    default: break;
    }
    if (hub)
        hub->SetBlockMenuId(CComposeMainMenu::kNoBlockedItem);
}

void CBaLRankMiniMenu::GoNext(int item)
{
    // The top ten opens in the same way for each competition, with the mode left as it is; the
    // first row needs the choice below.
    if (item == 1) {
        m_pFactory->ChangeMenu(MENU_TOP_TEN, 0, 0);
        return;
    }
    if (item != 0)
        return;
    CBecomeLegend* career = CTournament::GetBecomeLegend();
    // These cups can be played as a table or as a knockout, so their ruler is asked when the row
    // is pressed. Without a career or a ruler the table is opened.
    auto tableOrTree = [&](CCalendar::MATCH_TYPE type) {
        CMatchRuler* r = career ? career->GetTypeRuler(type) : nullptr;
        m_pFactory->ChangeMenu(r && r->IsElimination() ? MENU_TEAM_TREE : MENU_ML_TEAM_RANK, 0, 0);
    };
    // The league goes straight to the table and the league cup to the tree; the other two cups are
    // decided by their ruler. In any other mode the press does nothing.
    switch (m_pFactory->GetFactoryMode()) {
    case FACTORY_MODE_BAL_LEAGUE: m_pFactory->ChangeMenu(MENU_ML_TEAM_RANK, 0, 0); break;
    case FACTORY_MODE_BAL_LEAGUE_CUP: m_pFactory->ChangeMenu(MENU_TEAM_TREE, 0, 0); break;
    case FACTORY_MODE_BAL_CHAMPIONS_CUP: tableOrTree(CCalendar::CHAMPIONS_CUP); break;
    case FACTORY_MODE_BAL_NATIONAL_CUP: tableOrTree(CCalendar::NATIONAL_CUP); break;
    default: break;
    }
}
