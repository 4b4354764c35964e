/*
 * Runs the career's hub screen and the popups that take over its button column. OnEnter copies the
 * week, rank, season text and three sorted player lists into fields, while money, table and round
 * are asked from the career on each draw. DoGoNext turns the chosen button into a screen, a popup
 * or NextDay, which moves the calendar on and picks the following screen from what that day holds.
 * The pages of the information zone share m_nPage and m_nScroll: each places its rows by the
 * scroll, restarts it once its last row has left the zone, and calls SkipPage when it has nothing
 * to show.
 */
#include "screens/menu/MasterLeagueMenu.h"

#include "screens/ScreensApp.h"
#include "competition/Calendar.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "screens/menu/CompetitionTexts.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_MASTER_LEAGUE, CMasterLeagueMenu);

using namespace MenuStyle;

// The position in each of these tables is the item number that the matching switch tests, so an
// entry can't move without its case. Here position 4 (1381) must also stay equal to kTransferItem
// and kTransferText.
const int CMasterLeagueMenu::kMasterLeagueMenuTextID[kItems] = {1829, 1163, 1380, 77, 1381, 125, 1339, 99};
const int CMLMyInfoMiniMenu::kMyInfoMinuMenuTextID[3] = {1796, 1797, 1813};
// Position 2 (1836) has to agree with kChampionsItem and kChampionsText, which the popup's
// constructor uses to block it.
const int CMLLeagueInfoMiniMenu::MLLeagueInfoMenuTextID[3] = {82, 69, 1836};
// The first entry is only a default: the constructor replaces it with a text for the competition
// when the factory mode names one of the three.
const int CMLRankMiniMenu::MLRankMenuTextID[3] = {1301, 1302, 1292};
const int CMLTransferMiniMenu::MLTransferMenuTextID[3] = {1381, 1388, 1349};

namespace {

constexpr int kMLTitleText = 1662, kMLNextMatchText = 1794;
constexpr int kMLDeveloperCheat = 2;
// The right column.
constexpr int kMLColumnX = 195, kMLColumnW = 270;
// The zone lies 2 px inside its panel, which DrawBG draws from y 146 to 276. Rows are skipped and
// the scroll restarted against these two bounds.
constexpr int kMLZoneTop = 148, kZoneBottom = 274;

// A value of 0 marks the end of what a player page shows; as first entry it makes the whole page
// be skipped.
bool Blank(const _OnePlayerScore& s) { return s.value == 0; }

} // namespace

CMasterLeagueMenu::CMasterLeagueMenu(CMenuFactory* factory)
    : CComposeMainMenu(factory)
    , m_pRuler(nullptr)
    , m_nMyRank(0)
    , m_nWeekIndex(0)
    , m_nPageCounter(0)
{
    m_szSeasonText[0] = 0;
    // No button is chosen until the player picks one.
    m_nCurrentItem = -1;
}

// Both ends of each range count. DrawTitle passes the week plus one, so 0..8 goes out as weeks 1
// to 9, and week index 9 is the first closed one.
bool CMasterLeagueMenu::IsTransferWeek(int week)
{
    return (week >= 0 && week <= 8) || (week >= 25 && week <= 29) || (week >= 45 && week <= 47);
}

// Runs on each return to the hub, so whatever changed on another screen or by a played day is read
// afresh here. Without a career the week, rank and season fall back to 0 and the player lists stay
// empty.
void CMasterLeagueMenu::OnEnter()
{
    CComposeMainMenu::OnEnter();
    m_nCurrentItem = -1;
    m_nItemCount = kItems;
    for (int i = 0; i < kItems; ++i)
        m_nButtonTexts[i] = kMasterLeagueMenuTextID[i];
    m_bBackShown = false;
    m_bNextShown = false;
    m_pRuler = CTournament::GetCurTournament();
    CMasterLeague* career = CTournament::GetMasterLeague();
    m_nWeekIndex = career ? static_cast<signed char>(career->GetCurMatchDay().week) : 0;
    // The transfer window; a popup keeps the blocked state it was opened with.
    if (!m_pPopup) {
        if (IsTransferWeek(m_nWeekIndex)) {
            m_nBlockedText = -1;
            m_nBlockMenuId = kNoBlockedItem;
        } else {
            m_nBlockedText = kTransferText;
            m_nBlockMenuId = kTransferItem;
        }
    }
    m_nScroll = kScrollRestart;
    // The counter grows by one per exit, so each visit starts one page further: after 7 exits it
    // starts on page 7 % 6 = 1.
    m_nPage = m_nPageCounter % 6;
    // The lists are members that outlive a visit, so they are emptied before being filled again.
    m_aScorers.clear();
    m_aAssisters.clear();
    m_aBestPlayers.clear();
    if (career) {
        career->GetPlayerSorted(m_aScorers, CCalendar::LEAGUE, SORT_BY_GOALS);
        career->GetPlayerSorted(m_aAssisters, CCalendar::LEAGUE, SORT_BY_ASSISTS);
        career->GetPlayerSorted(m_aBestPlayers, CCalendar::LEAGUE, SORT_BY_SCORE);
    }
    const int season = career ? career->GetSeasonIndex() : 0;
    // Season index 0 gives "2009-2010" and index 3 gives "2012-2013".
    std::snprintf(m_szSeasonText, sizeof m_szSeasonText, "%d-%d", 2009 + season, 2010 + season);
    m_nMyRank = career ? career->GetRankingRound(career->GetMyTeamId()) : 0;
    if (CTournament* t = CTournament::GetTournament())
        t->AutoSaveTournament();
    GetNextMatch();
}

// Counts visits for the starting page only; the page on show is left alone, and the next OnEnter
// derives a new one from the counter.
void CMasterLeagueMenu::OnExit() { ++m_nPageCounter; }

void CMasterLeagueMenu::OnItemMoveLeft()
{
    // The developers' panel, for moving a season on without playing it.
    if (m_pGame && m_pGame->IsCheatOn(kMLDeveloperCheat))
        m_pFactory->ChangeMenu(MENU_ML_CHEAT, 0, 0);
}

// The tournament is closed before the menu changes, so the career is no longer running when the
// game mode screen is asked for.
void CMasterLeagueMenu::GoBack()
{
    if (CTournament* t = CTournament::GetTournament())
        t->ExitTournament();
    m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
}

void CMasterLeagueMenu::OnKeyBack()
{
    if (!m_pPopup)
        return;
    // Closes a single level. The choice is then cleared, because its number referred to an item of
    // the level that has just gone.
    ClosePopupLevel();
    m_nCurrentItem = -1;
    PlaySound(SFX_BACK);
}

void CMasterLeagueMenu::DoGoNext()
{
    // The choice is copied and cleared before acting on it, so that a popup or a later return to
    // the hub does not start with an old item chosen.
    const int item = m_nCurrentItem;
    m_nCurrentItem = -1;
    switch (item) {
    case 0:
        NextDay();
        break;
    case 1:
        m_pFactory->ChangeMenu(MENU_ML_CALENDAR, 0, 0);
        break;
    case 2:
        SetPopup(new CMLMyInfoMiniMenu(this, m_pFactory));
        break;
    case 3:
        SetPopup(new CMLLeagueInfoMiniMenu(this, m_pFactory));
        break;
    case kTransferItem:
        // -1 means that nothing is blocked. Outside the transfer weeks OnEnter has put
        // kTransferText here, and the press does nothing.
        if (m_nBlockedText == -1)
            SetPopup(new CMLTransferMiniMenu(this, m_pFactory));
        break;
    case 5:
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0);
        break;
    case 6:
        // The save and quit buttons open the same confirmation screen; the factory mode set just
        // before is what tells the two questions apart.
        m_pFactory->SetFactoryMode(FACTORY_MODE_ML_SAVE);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        break;
    case 7:
        m_pFactory->SetFactoryMode(FACTORY_MODE_ML_CAREER);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        break;
    default:
        break;
    }
}

// Advances the career by one match day and chooses the next screen. GoToNextMatchDay changes the
// career, so each path through here calls it exactly once; a second call would pass over a day.
void CMasterLeagueMenu::NextDay()
{
    CMasterLeague* career = CTournament::GetMasterLeague();
    if (!career)
        return;
    if (!career->GetTodoTransfers().empty()) {
        // The wanted players move first; the results screen shows who came.
        career->GoToNextMatchDay();
        m_pFactory->ChangeMenu(MENU_ML_TRANS_RESULT, 0, 0);
        return;
    }
    // A true result means the season goes on, and the day is then sorted into three cases: a match
    // of the player's own club, matches of other clubs only, or no match. False means the season
    // has ended.
    if (career->GoToNextMatchDay()) {
        if (career->HasMatch()) {
            if (career->HasMyMatch()) {
                // The match information is prepared before the strip selection opens, as that
                // screen leads into this match.
                InitNewMatchInfo();
                m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
                return;
            }
            // Reached when the day has matches but none for the player's club: the round is moved
            // on without play, and the player gets the same message as on an empty day.
            career->GotoNextRound();
        }
        m_pFactory->SetFactoryMode(FACTORY_MODE_ML_NO_MATCH);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        return;
    }
    // With no result entries the season goes straight to its final result; otherwise the trophies
    // screen comes first.
    m_pFactory->ChangeMenu(career->GetResultInfos().empty() ? MENU_FINAL_SEASON_RESULT : MENU_SEASON_TROPHIES, 0, 0);
}

// The three panels hold, from top to bottom, the next match, the line with position and money, and
// the information zone. Their places are matched by the fixed coordinates in DoDrawItems and the
// page methods.
void CMasterLeagueMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    Panel(g, kMLColumnX, 42, kMLColumnW, 70);
    Panel(g, kMLColumnX, 116, kMLColumnW, 28);
    Panel(g, kMLColumnX, 146, kMLColumnW, 130);
}

void CMasterLeagueMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kMLTitleText);
    DrawSeasonAndWeek(g, m_szSeasonText, m_nWeekIndex + 1);
}

void CMasterLeagueMenu::DoDrawItems(CGraphics* g)
{
    Text(g, Font(FONT_SMALL), kMLNextMatchText, kMLColumnX + 10, 53, CGraphics::LEFT | CGraphics::TOP, kTeal);
    DrawNextMatch(g);
    char line[64];
    std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(MenuText::kPosition), m_nMyRank);
    Text(g, Font(FONT_BODY), line, kMLColumnX + 10, 130, CGraphics::LEFT | CGraphics::VCENTER, kText);
    const CMasterLeague* career = CTournament::GetMasterLeague();
    std::snprintf(line, sizeof line, "$ %d", career ? career->GetMoney() : 0);
    Text(g, Font(FONT_BODY), line, kMLColumnX + kMLColumnW - 10, 130, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
    DrawInfoZone(g);
    // The scroll moves up one pixel per draw, after the zone has used it, so its speed follows the
    // frame rate. The page methods only ever set it back to the start.
    --m_nScroll;
}

// Page 5 is followed by page 0. The scroll restarts as well, or the new page would begin partway
// through. m_nPageCounter is not touched, so skipping does not change where the next visit starts.
void CMasterLeagueMenu::SkipPage()
{
    m_nPage = (m_nPage + 1) % 6;
    m_nScroll = kScrollRestart;
}

// Draws the league table as a list that rolls upwards: the title sits at the scroll position and
// place i + 1 lies 32 px further down per row. The player's club is in gold.
void CMasterLeagueMenu::DrawScoreInfo(CGraphics* g)
{
    CMasterLeague* career = CTournament::GetMasterLeague();
    if (!career) {
        SkipPage();
        return;
    }
    Text(g, Font(FONT_BODY), MenuText::kTableTitle, 327, m_nScroll, CGraphics::HCENTER | CGraphics::TOP, kTeal);
    const std::vector<TeamSortItem>& table = career->GetTeamSorted(CCalendar::LEAGUE);
    // The smaller of the two counts bounds the loop, so a table shorter than the team count is not
    // read past its end.
    const int n = std::min<int>(career->GetTeamCount(CCalendar::LEAGUE), int(table.size()));
    const uint16_t mine = career->GetMyTeamId();
    char value[16];
    for (int i = 0; i < n; ++i) {
        const int row = m_nScroll + 32 * (i + 1);
        // Rows wholly outside the zone are skipped: a row is 32 px high, so one starting above 116
        // has already passed the top at 148.
        if (row < kMLZoneTop - 32 || row > kZoneBottom)
            continue;
        const TeamSortItem& item = table[size_t(i)];
        const uint32_t colour = item.teamId == mine ? kGold : kText;
        g->SetARGBColor(0xFFFFFFFF);
        g->BeginScale(0.8f, 0.8f, 262, row);
        m_pFactory->DrawFlag(g, item.teamId, 262, row);
        g->EndScale();
        std::snprintf(value, sizeof value, "%d", i + 1);
        Text(g, Font(FONT_BODY), value, 240, row + 13, CGraphics::HCENTER | CGraphics::VCENTER, colour);
        const char* abbr = CDataBase::GetTeamAbbrName(item.teamId);
        Text(g, Font(FONT_BODY), abbr ? abbr : "", 315, row + 13, CGraphics::LEFT | CGraphics::VCENTER, colour);
        std::snprintf(value, sizeof value, "%d", item.points);
        Text(g, Font(FONT_BODY), value, 420, row + 13, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
    }
    // Restarts when the bottom of the last row reaches the zone's top. With 20 teams that is at
    // scroll -524, where the last row starts at -524 + 640 = 116 and ends at 148.
    if (m_nScroll + 32 * n + 32 <= kMLZoneTop)
        m_nScroll = kScrollRestart;
}

// Lists the current league round, one match per 32 px row, with the same rolling and the same
// skipping of rows as the table. An empty round gives up the page.
void CMasterLeagueMenu::DrawNextMatchInfo(CGraphics* g)
{
    CMasterLeague* career = CTournament::GetMasterLeague();
    if (!career) {
        SkipPage();
        return;
    }
    const MatchResultList& round = career->GetCurRoundMatchResults(CCalendar::LEAGUE);
    if (round.empty()) {
        SkipPage();
        return;
    }
    Text(g, Font(FONT_BODY), MenuText::kFixturesTitle, 327, m_nScroll, CGraphics::HCENTER | CGraphics::TOP, kTeal);
    const uint16_t mine = career->GetMyTeamId();
    const int n = int(round.size());
    for (int i = 0; i < n; ++i) {
        const int row = m_nScroll + 32 * (i + 1);
        if (row < kMLZoneTop - 32 || row > kZoneBottom)
            continue;
        const MatchResult& m = round[size_t(i)];
        const uint32_t colour = m == mine ? kGold : kText;
        g->SetARGBColor(0xFFFFFFFF);
        g->BeginScale(0.8f, 0.8f, 222, row + 1);
        m_pFactory->DrawFlag(g, m.homeTeam, 222, row + 1);
        g->EndScale();
        g->BeginScale(0.8f, 0.8f, 404, row + 1);
        m_pFactory->DrawFlag(g, m.awayTeam, 404, row + 1);
        g->EndScale();
        const char* home = CDataBase::GetTeamAbbrName(m.homeTeam);
        const char* away = CDataBase::GetTeamAbbrName(m.awayTeam);
        Text(g, Font(FONT_BODY), home ? home : "", 310, row + 13, CGraphics::RIGHT | CGraphics::VCENTER, colour);
        Text(g, Font(FONT_BODY), "-", 327, row + 13, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        Text(g, Font(FONT_BODY), away ? away : "", 344, row + 13, CGraphics::LEFT | CGraphics::VCENTER, colour);
    }
    // This is the table's restart condition in another form: 274 - 158 = 116, the start of a last
    // row that has just left the top. Ten matches restart at scroll -204.
    if (m_nScroll + 32 * n + 158 <= kZoneBottom)
        m_nScroll = kScrollRestart;
}

// Shared by the scorers, assists and best player pages. The list must come sorted with the highest
// value first, since the first 0 ends it. Rows are 25 px apart, and names are loaded only for rows
// that can be seen.
void CMasterLeagueMenu::DrawPlayerPage(CGraphics* g, int title, const std::vector<_OnePlayerScore>& list, bool tenths)
{
    if (list.empty() || Blank(list.front())) {
        SkipPage();
        return;
    }
    Text(g, Font(FONT_BODY), title, 327, m_nScroll, CGraphics::HCENTER | CGraphics::TOP, kTeal);
    CTournament* t = CTournament::GetTournament();
    int n = 0;
    char value[24];
    // One record serves all rows. The loop has no return, so the delete after it is always
    // reached.
    _PlayerDataBase* record = new _PlayerDataBase;
    for (const _OnePlayerScore& entry : list) {
        if (n >= 20 || Blank(entry))
            break;
        const int row = m_nScroll + 25 * (n + 1) + 2;
        // Counted before the visibility test, so that rows out of sight still keep their rank
        // number and their share of the total height used for the restart.
        ++n;
        if (row < kMLZoneTop - 25 || row > kZoneBottom)
            continue;
        const int cy = row + 10;
        std::snprintf(value, sizeof value, "%d", n);
        Text(g, Font(FONT_SMALL), value, 216, cy, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        // Cleared for each player, so nothing of the previous one is left in it.
        std::memset(static_cast<void*>(record), 0, sizeof *record);
        const bool known = CDataBase::LoadPlayerDataBase(entry.playerId, record) != 0;
        // The club in the running tournament comes first, since a player may have moved; the
        // database club is the fallback. 0xFFFF stands for no club and leaves the column blank.
        int team = t ? t->GetPlayerCurTeamID(entry.playerId) : 0xFFFF;
        if (team == 0xFFFF && known)
            team = record->teamId;
        if (known) {
            // One byte longer than the field and zeroed, so the name is terminated even when it
            // fills the field completely.
            char name[sizeof record->name + 1] = {};
            std::memcpy(name, record->name, sizeof record->name);
            // Whole words first: only a name still too wide scrolls.
            AbbreviateName(Font(FONT_SMALL), name, 110 - 4);
            // The name scrolls inside its 110 px; the routine clips on its own, so its clip is cut
            // to the zone's band by hand: a row half out of the band keeps its visible half, as
            // its number, club and figure do.
            const int top = std::max(cy - 8, kMLZoneTop - 1), bottom = std::min(cy + 8, kZoneBottom - 1);
            // With cy at 150 the name spans 142 to 158; top becomes 147, so 11 px are drawn and
            // the last argument is the 5 px cut off above. A name wholly outside the band gives
            // bottom <= top and is not drawn.
            if (bottom > top)
                m_pFactory->DrawScrollingName(g, name, 230, cy - 8, 110, bottom - top, FONT_SMALL, kText, CGraphics::LEFT,
                                              false, top - (cy - 8));
        }
        // Sets the zone's clip again after the name routine has used its own: y 147 to 273, the
        // same band as the bounds above. Without it the rest of the row could spill over the
        // panel's edge.
        g->SetClip(201, 147, 254, 126);
        const char* abbr = team != 0xFFFF ? CDataBase::GetTeamAbbrName(team) : nullptr;
        Text(g, Font(FONT_SMALL), abbr ? abbr : "", 350, cy, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        // Such values are held in tenths: 73 is shown as 7, the language's decimal sign, and 3.
        if (tenths)
            std::snprintf(value, sizeof value, "%d%s%d", entry.value / 10, StringInGame::GetText(CompetitionTexts::TEXT_DECIMAL),
                          entry.value % 10);
        else
            std::snprintf(value, sizeof value, "%d", entry.value);
        Text(g, Font(FONT_BODY), value, 440, cy, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
    }
    delete record;
    // With the full 20 players the page restarts at scroll -377, since -377 + 500 + 25 = 148.
    if (m_nScroll + 25 * n + 25 <= kMLZoneTop)
        m_nScroll = kScrollRestart;
}

void CMasterLeagueMenu::DrawStrikersInfo(CGraphics* g) { DrawPlayerPage(g, MenuText::kScorersTitle, m_aScorers, false); }
void CMasterLeagueMenu::DrawAssistsInfo(CGraphics* g) { DrawPlayerPage(g, MenuText::kAssistsTitle, m_aAssisters, false); }
void CMasterLeagueMenu::DrawBestplayersInfo(CGraphics* g) { DrawPlayerPage(g, MenuText::kBestTitle, m_aBestPlayers, true); }

// ---------------------------------------------------------------------------------------------
// The popups

CMLMyInfoMiniMenu::CMLMyInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds.assign(kMyInfoMinuMenuTextID, kMyInfoMinuMenuTextID + 3);
}

void CMLMyInfoMiniMenu::GoNext(int item)
{
    switch (item) {
    case 0: m_pFactory->ChangeMenu(MENU_SEASON_RESULT, 0, 0); break;
    case 1: m_pFactory->ChangeMenu(MENU_ML_MY_TEAM_INFO, 0, 0); break;
    case 2: m_pFactory->ChangeMenu(MENU_TROPHIES, 0, 0); break;
    default: break;
    }
}

// The hub has a single blocked text and index, used for its own column and for this popup alike.
// The hub's pair is saved before being replaced: in a closed transfer week 1381 and 4 are kept
// here, and the destructor puts them back.
CMLLeagueInfoMiniMenu::CMLLeagueInfoMiniMenu(CMasterLeagueMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
    , m_pMLHub(hub)
    , m_nSavedBlockedText(hub ? hub->GetBlockedText() : -1)
    , m_nSavedBlockedIndex(hub ? hub->GetBlockMenuId() : CComposeMainMenu::kNoBlockedItem)
{
    m_StrIds.assign(MLLeagueInfoMenuTextID, MLLeagueInfoMenuTextID + 3);
    const CMasterLeague* career = CTournament::GetMasterLeague();
    if (!hub)
        return;
    if (!career || !career->IsInChampionsCup()) {
        hub->SetBlockedText(CMasterLeagueMenu::kChampionsText);
        hub->SetBlockMenuId(CMasterLeagueMenu::kChampionsItem);
    } else {
        // The block is cleared rather than left alone, as the hub's own transfer block may still
        // be set.
        hub->SetBlockedText(-1);
        hub->SetBlockMenuId(CComposeMainMenu::kNoBlockedItem);
    }
}

CMLLeagueInfoMiniMenu::~CMLLeagueInfoMiniMenu()
{
    if (m_pMLHub) {
        m_pMLHub->SetBlockedText(m_nSavedBlockedText);
        m_pMLHub->SetBlockMenuId(m_nSavedBlockedIndex);
    }
}

void CMLLeagueInfoMiniMenu::GoNext(int item)
{
    int mode = FACTORY_MODE_NONE;
    switch (item) {
    case 0: mode = FACTORY_MODE_ML_LEAGUE; break;
    case 1: mode = FACTORY_MODE_ML_LEAGUE_CUP; break;
    case 2: {
        const CMasterLeague* career = CTournament::GetMasterLeague();
        // The item is tested again here, so a press on it does nothing even if it gets past the
        // block.
        if (!career || !career->IsInChampionsCup())
            return;
        mode = FACTORY_MODE_ML_CHAMPIONS_CUP;
        break;
    }
    default: return;
    }
    // The mode has to be set before the popup is created, because CMLRankMiniMenu's constructor
    // reads it to choose its first label.
    m_pFactory->SetFactoryMode(mode);
    OpenSubMenu(new CMLRankMiniMenu(m_pHub, m_pFactory));
}

CMLRankMiniMenu::CMLRankMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds.assign(MLRankMenuTextID, MLRankMenuTextID + 3);
    switch (factory ? factory->GetFactoryMode() : FACTORY_MODE_NONE) {
    case FACTORY_MODE_ML_LEAGUE: m_StrIds[0] = 1842; break;
    case FACTORY_MODE_ML_LEAGUE_CUP: m_StrIds[0] = 1845; break;
    case FACTORY_MODE_ML_CHAMPIONS_CUP: m_StrIds[0] = 1847; break;
    default: break;
    }
}

void CMLRankMiniMenu::GoNext(int item)
{
    // The same three items serve all competitions; the mode set by the level above decides what
    // the first one opens.
    const int mode = m_pFactory->GetFactoryMode();
    switch (item) {
    case 0:
        if (mode == FACTORY_MODE_ML_LEAGUE) {
            m_pFactory->ChangeMenu(MENU_ML_TEAM_RANK, 0, 0);
        } else if (mode == FACTORY_MODE_ML_LEAGUE_CUP) {
            m_pFactory->ChangeMenu(MENU_TEAM_TREE, 0, 0);
        } else if (mode == FACTORY_MODE_ML_CHAMPIONS_CUP) {
            CMasterLeague* career = CTournament::GetMasterLeague();
            CMatchRuler* cup = career ? career->GetTypeRuler(CCalendar::CHAMPIONS_CUP) : nullptr;
            // The cup is shown as a tree in its elimination stage and as a table before that.
            // Without a career or a cup ruler the table is used.
            m_pFactory->ChangeMenu(cup && cup->IsElimination() ? MENU_TEAM_TREE : MENU_ML_TEAM_RANK, 0, 0);
        }
        break;
    case 1:
        m_pFactory->ChangeMenu(MENU_TOP_TEN, 0, 0);
        break;
    case 2:
        m_pFactory->ChangeMenu(MENU_ML_TEAM_INFO, 0, 0);
        break;
    default:
        break;
    }
}

CMLTransferMiniMenu::CMLTransferMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : CMiniMenu(hub, factory)
{
    m_StrIds.assign(MLTransferMenuTextID, MLTransferMenuTextID + 3);
}

// Buying and releasing set a factory mode before their screen opens; the pending transfers screen
// needs none and leaves the mode as it was.
void CMLTransferMiniMenu::GoNext(int item)
{
    switch (item) {
    case 0:
        m_pFactory->SetFactoryMode(FACTORY_MODE_ML_BUY);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        break;
    case 1:
        m_pFactory->SetFactoryMode(FACTORY_MODE_ML_RELEASE);
        m_pFactory->ChangeMenu(MENU_ML_RELEASE, 0, 0);
        break;
    case 2:
        m_pFactory->ChangeMenu(MENU_ML_TRANSFER_INFO, 0, 0);
        break;
    default:
        break;
    }
}
