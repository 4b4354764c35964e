/*
 * Fetches career figures once, on entry, and draws them from its own copy until the screen is
 * entered again. The hero's screen steps through his records: OnEnter picks the newest, left and
 * right move the index, and TakeSeason copies the chosen record and its team for DrawItems. The
 * squad screen shows a list of any length through a window of six rows, with m_nCurrentItem as the
 * first row shown. Both choose between club and national team by the factory mode, so the mode has
 * to be set before OnEnter runs. They share the slide tracking, the team header and the rating
 * format.
 */
#include "screens/menu/BaLStatisticMenus.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/TeamManager.h"
#include "screens/menu/CompetitionTexts.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

GV_MENU_SCREEN(MENU_BAL_INDIVIDUAL_STATISTIC, CBaLIndividualStatisticMenu);
GV_MENU_SCREEN(MENU_BAL_MY_TEAM_INFO, CBaLMyTeamInfoPlayerMenu);

using namespace MenuStyle;

namespace {

constexpr int kStatisticsTitle = 1816, kBaLStatisticSquadTitle = 1306, kBaLStatisticMatchesText = 1350, kManOfMatchText = 1106;
constexpr int kGoalsText = 274, kAssistsText = 275, kBaLStatisticRatingText = 123;
constexpr int kBaLStatisticSlideStep = 13;
// Position colours of player lists: keeper, defence, midfield, attack.
constexpr uint32_t kPositionColour[4] = {0xFFE0B000, 0xFF0096FF, 0xFF00C040, 0xFFFF3B30};

// Splits a figure kept in tenths around the game's own decimal mark: 67 gives 6, the mark, then 7.
// A text longer than the buffer is cut at size.
void Rating(char* out, size_t size, int tenths)
{
    std::snprintf(out, size, "%d%s%d", tenths / 10, StringInGame::GetText(MenuText::kDecimal), tenths % 10);
}

// Callers leave this out when they have no team: one tests for a negative id, the other for
// kNoTeam.
void TeamHeader(CGraphics* g, CMenuFactory* f, CFont* font, int team, const MenuLayoutEntry& e)
{
    g->SetARGBColor(0xFFFFFFFF);
    g->BeginScale(0.8f, 0.8f, e.x + 10, e.y + 8);
    f->DrawFlag(g, team, e.x + 10, e.y + 8);
    g->EndScale();
    // The name keeps clear of the season on the right.
    const char* name = CDataBase::GetTeamName(team);
    // With a header 400 wide the name runs from 60 to 250, while the season label is centred at
    // 330.
    FitLabel(g, font, nullptr, name ? name : "", e.x + 60, e.y + 21, e.w - 60 - 150, false, kText);
}

// A finger sliding up and down the list: -1 for each step of kBaLStatisticSlideStep pixels it moves up, +1
// down, 0 otherwise. A press starts the slide where it lands; a release ends it.
int FollowSlide(CTouchpad* pad, bool& sliding, int& x, int& y)
{
    // Without a touchpad the slide state stays as it was and nothing moves.
    if (!pad)
        return 0;
    const _TouchPoint p = pad->GetPosition();
    if (!pad->IsPressed()) {
        sliding = false;
        return 0;
    }
    if (!sliding) {
        sliding = true;
        x = p.x;
        y = p.y;
        return 0;
    }
    // The comparison is strict: from an anchor at y 200, a finger at 187 does nothing and one at
    // 186 gives a step.
    if (std::abs(p.y - y) <= kBaLStatisticSlideStep)
        return 0;
    const int step = p.y < y ? -1 : 1;
    // The anchor jumps to the finger instead of moving on by one step's length, so a move of 40
    // pixels within one update counts as a single step.
    x = p.x;
    y = p.y;
    return step;
}

} // namespace

// --- Season statistics -------------------------------------------------------------------------

CBaLIndividualStatisticMenu::CBaLIndividualStatisticMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_pCareer(nullptr)
    , m_nCount(0)
    , m_nShownSeason(0)
    , m_nShownTeam(-1)
    , m_bSliding(false)
    , m_nTouchX(0)
    , m_nTouchY(0)
{
    m_bNextShown = false;
    m_bBackShown = true;
}

// Resets the whole state, because the same object may be entered again with another mode or a
// longer career. The order matters: records first, then the count, then the shown season, and
// TakeSeason last because it relies on all three.
void CBaLIndividualStatisticMenu::OnEnter()
{
    m_pCareer = CTournament::GetBecomeLegend();
    m_nCurrentItem = 0;
    m_bNextShown = false;
    m_bBackShown = true;
    m_bSliding = false;
    const bool national = m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_NATIONAL_STATISTICS;
    m_aRecords.clear();
    // Without a career the list stays empty, and the code below then settles on season 0 with
    // nothing to show.
    if (m_pCareer)
        m_aRecords = national ? m_pCareer->GetAllHeroRecrodsNational() : m_pCareer->GetAllHeroRecrodsClub();
    m_nCount = int(m_aRecords.size());
    // The current season is the list's last entry (the list keeps the last twenty).
    m_nShownSeason = m_pCareer ? m_pCareer->GetSeasonIndex() : 0;
    // The season index can run past the list: index 24 with twenty records is cut to 19, the
    // newest. An empty list gives -1 here, which the next check lifts to 0.
    if (m_nShownSeason > m_nCount - 1)
        m_nShownSeason = m_nCount - 1;
    if (m_nShownSeason < 0)
        m_nShownSeason = 0;
    // Same condition as the one that draws the season arrows in DrawItems; keep the two in step.
    m_nTouchVariant = m_nCount > 1 ? 1 : 0;
    TakeSeason();
}

// Refreshes m_Shown and m_nShownTeam from m_nShownSeason, so it has to follow every change of that
// index. With no record to show, the team becomes -1 and DrawItems leaves out the flag and name.
void CBaLIndividualStatisticMenu::TakeSeason()
{
    if (m_nShownSeason < 0 || m_nShownSeason >= m_nCount) {
        m_Shown = BaLHeroStatistic(-1, -1);
        m_nShownTeam = -1;
        return;
    }
    m_Shown = m_aRecords[size_t(m_nShownSeason)];
    const bool national = m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_NATIONAL_STATISTICS;
    // A record carries two team keys: the first is read as the club, the second as the national
    // team. The mode must therefore be the same as when OnEnter fetched the list.
    m_nShownTeam = national ? m_Shown.GetSecondKey() : m_Shown.GetFirstKey();
}

// Right goes towards newer seasons and stops at the last record, without wrapping round to the
// first.
void CBaLIndividualStatisticMenu::OnItemMoveRight()
{
    if (m_nShownSeason < m_nCount - 1)
        ++m_nShownSeason;
    TakeSeason();
}

void CBaLIndividualStatisticMenu::OnItemMoveLeft()
{
    if (m_nShownSeason > 0)
        --m_nShownSeason;
    TakeSeason();
}

void CBaLIndividualStatisticMenu::OnItemMoveUp()
{
    if (m_nCurrentItem > 0)
        --m_nCurrentItem;
}

void CBaLIndividualStatisticMenu::OnItemMoveDown() { ++m_nCurrentItem; }

void CBaLIndividualStatisticMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // Called on every update, also with 0 when the finger has not moved far enough.
    StepItem(FollowSlide(m_pGame ? m_pGame->GetTouchpad() : nullptr, m_bSliding, m_nTouchX, m_nTouchY));
}

void CBaLIndividualStatisticMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBaLIndividualStatisticMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    // A panel whose name the layout does not have is skipped; DrawItems makes the same test before
    // filling it.
    for (const char* name : {"header", "values", "more"})
        if (const MenuLayoutEntry* e = GetLayout(name))
            Panel(g, *e);
}

void CBaLIndividualStatisticMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kStatisticsTitle); }

void CBaLIndividualStatisticMenu::DrawItems(CGraphics* g)
{
    char buf[32];
    if (const MenuLayoutEntry* e = GetLayout("header")) {
        if (m_nShownTeam >= 0)
            TeamHeader(g, m_pFactory, Font(FONT_BUTTON), m_nShownTeam, *e);
        // The season: the list's last entry is the current one.
        const int latest = m_pCareer ? m_pCareer->GetSeasonIndex() : 0;
        // Counts back from the current season, as list positions are not season numbers once old
        // records have dropped out. At season 24 with twenty records, position 19 gives 24 and
        // position 0 gives 5.
        const int season = latest - (m_nCount - 1 - m_nShownSeason);
        CompetitionTexts::SeasonLabel(buf, sizeof buf, season < 0 ? 0 : season, true);
        Text(g, Font(FONT_BUTTON), buf, e->x + e->w - 70, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    }
    // The season arrows, when there is more than one season.
    if (m_nCount > 1) {
        // Each arrow is lit under the same limit that its move method checks.
        DrawArrowBox(g, "prev", ARROW_LEFT, m_nShownSeason > 0);
        DrawArrowBox(g, "next-season", ARROW_RIGHT, m_nShownSeason < m_nCount - 1);
    }
    if (const MenuLayoutEntry* e = GetLayout("values")) {
        // Five equal columns inside a margin of 10 on both sides: a panel 420 wide gives columns
        // of 80, centred at 50, 130, 210, 290 and 370.
        const int cw = (e->w - 20) / 5;
        // The order is tied to the loop below: 0 to 2 have text titles, 2 is in tenths, and 3 and
        // 4 are headed by a yellow and a red card.
        const int values[5] = {m_Shown.Get(BaLHeroStatistic::GOALS), m_Shown.Get(BaLHeroStatistic::ASSISTS),
                               m_Shown.Get(BaLHeroStatistic::AVERAGE_SCORE), m_Shown.Get(BaLHeroStatistic::YELLOW_CARDS),
                               m_Shown.Get(BaLHeroStatistic::RED_CARDS)};
        const int titles[3] = {kGoalsText, kAssistsText, kBaLStatisticRatingText};
        for (int c = 0; c < 5; ++c) {
            const int cx = e->x + 10 + cw * c + cw / 2;
            if (c < 3)
                Text(g, Font(FONT_SMALL), titles[c], cx, e->y + 14, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
            else
                Card(g, cx, e->y + 14, 10, 14, c == 3 ? 0xFFF2C230 : kRed);
            if (c == 2)
                Rating(buf, sizeof buf, values[2]);
            else
                std::snprintf(buf, sizeof buf, "%d", values[c]);
            Text(g, Font(FONT_BUTTON), buf, cx, e->y + 40, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        }
    }
    if (const MenuLayoutEntry* e = GetLayout("more")) {
        const int rows[2][2] = {{kBaLStatisticMatchesText, m_Shown.Get(BaLHeroStatistic::MATCHES)},
                                {kManOfMatchText, m_Shown.Get(BaLHeroStatistic::MAN_OF_MATCH)}};
        for (int i = 0; i < 2; ++i) {
            // Puts the two lines at a quarter and three quarters of the height: 20 and 60 in a
            // panel 80 high.
            const int y = e->y + e->h / 4 + e->h / 2 * i;
            Text(g, Font(FONT_BODY), rows[i][0], e->x + 16, y, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
            std::snprintf(buf, sizeof buf, "%d", rows[i][1]);
            Text(g, Font(FONT_BUTTON), buf, e->x + e->w - 40, y, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        }
    }
}

// --- Squad list --------------------------------------------------------------------------------

CBaLMyTeamInfoPlayerMenu::CBaLMyTeamInfoPlayerMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nTeamId(kNoTeam)
    , m_nSeason(0)
    , m_bSliding(false)
    , m_nTouchX(0)
    , m_nTouchY(0)
{
    m_bNextShown = false;
    m_bBackShown = true;
}

// Clears the players and the team before looking for the career, so that an early return leaves an
// empty list and no team instead of those of the last visit.
void CBaLMyTeamInfoPlayerMenu::OnEnter()
{
    m_nCurrentItem = 0;
    m_nFirstVisibleRow = 0;
    m_bBackShown = true;
    m_bNextShown = false;
    m_bSliding = false;
    CBecomeLegend* career = CTournament::GetBecomeLegend();
    m_aPlayers.clear();
    m_nTeamId = kNoTeam;
    m_nSeason = career ? career->GetSeasonIndex() : 0;
    if (!career)
        return;
    // Only this one mode selects the national team; any other mode shows the club.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_NATIONAL) {
        m_nTeamId = career->GetMyNationalTeamId();
        m_aPlayers = career->GetMyNationalTeamPlayerInfo();
    } else {
        m_nTeamId = career->GetMyTeamId();
        m_aPlayers = career->GetMyTeamPlayerInfo();
    }
}

void CBaLMyTeamInfoPlayerMenu::OnItemMoveUp()
{
    if (m_nCurrentItem > 0)
        --m_nCurrentItem;
}

void CBaLMyTeamInfoPlayerMenu::OnItemMoveDown()
{
    // The last allowed first row keeps the window full: 23 players give 17, which shows 17 to 22.
    // A squad smaller than the window gives 0 and does not scroll.
    const int last = int(m_aPlayers.size()) < kShownRows ? 0 : int(m_aPlayers.size()) - kShownRows;
    if (m_nCurrentItem < last)
        ++m_nCurrentItem;
}

void CBaLMyTeamInfoPlayerMenu::UpdateTouchpad()
{
    // Goes straight to CMenu, passing over any handling CMainMenu has of its own.
    CMenu::UpdateTouchpad();
    StepItem(FollowSlide(m_pGame ? m_pGame->GetTouchpad() : nullptr, m_bSliding, m_nTouchX, m_nTouchY));
}

void CBaLMyTeamInfoPlayerMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBaLMyTeamInfoPlayerMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    for (const char* name : {"header", "list"})
        if (const MenuLayoutEntry* e = GetLayout(name))
            Panel(g, *e);
}

void CBaLMyTeamInfoPlayerMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kBaLStatisticSquadTitle); }

// Draws one row from two sources: the figures come from p, while position and name are looked up
// in the database by player id on each draw. The hero's own row is highlighted and his name is
// gold.
void CBaLMyTeamInfoPlayerMenu::DrawBestPlayerLine(CGraphics* g, const PlayerGoalAssist& p, int x, int y, int w, int h)
{
    _PlayerDataBase record;
    // Zeroed first, so that a field the load does not fill reads as 0.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    CDataBase::LoadPlayerDataBase(p.playerId, &record);
    const int cy = y + h / 2;
    const bool hero = p.playerId == kDBHeroPlayerId;
    Row(g, x, y, w, h, hero);
    const int pos = CTeamManager::GetPosTextIndex(record.positionBits, 1);
    // The tests run from keeper to attack and the first match wins, so a player with both a
    // defence and a midfield bit gets the defence colour. 0x13C0 covers bits 6 to 9 and 12;
    // whatever matches none of the masks, 0 included, counts as attack.
    const int line = record.positionBits & 1 ? 0 : record.positionBits & 0x3E ? 1 : record.positionBits & 0x13C0 ? 2 : 3;
    FillRounded(g, x + 4, y + 3, 36, h - 6, 3, kPositionColour[line]);
    // A negative index means there is no position text; the coloured box then stays blank.
    if (pos >= 0)
        Text(g, Font(FONT_SMALL), pos, x + 22, cy, CGraphics::HCENTER | CGraphics::VCENTER, kTextOnLight);
    const char* name = CDataBase::GetPlayerName(p.playerId);
    FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", x + 48, cy, 180, false, hero ? kGold : kText);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", p.goals);
    // The offsets 150, 95 and 36 from the right edge are repeated for the column titles in
    // DrawItems and must change together.
    Text(g, Font(FONT_BODY), buf, x + w - 150, cy, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    std::snprintf(buf, sizeof buf, "%d", p.assists);
    Text(g, Font(FONT_BODY), buf, x + w - 95, cy, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    Rating(buf, sizeof buf, p.GetRealScore());
    Text(g, Font(FONT_BODY), buf, x + w - 36, cy, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
}

void CBaLMyTeamInfoPlayerMenu::DrawItems(CGraphics* g)
{
    char buf[32];
    if (const MenuLayoutEntry* e = GetLayout("header")) {
        if (m_nTeamId != kNoTeam)
            TeamHeader(g, m_pFactory, Font(FONT_BUTTON), m_nTeamId, *e);
        CompetitionTexts::SeasonLabel(buf, sizeof buf, m_nSeason, true);
        Text(g, Font(FONT_BUTTON), buf, e->x + e->w - 70, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    }
    const MenuLayoutEntry* e = GetLayout("list");
    if (!e)
        return;
    const int titles[3] = {kGoalsText, kAssistsText, kBaLStatisticRatingText};
    // The rows are inset by 4 on each side, hence the extra 4: it puts each title exactly above
    // its figures.
    const int xs[3] = {e->x + e->w - 4 - 150, e->x + e->w - 4 - 95, e->x + e->w - 4 - 36};
    for (int c = 0; c < 3; ++c)
        Text(g, Font(FONT_SMALL), titles[c], xs[c], e->y + 10, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    // Takes 20 pixels for the titles and 2 to spare: a list 202 high gives rows of 30, the last
    // one ending at 198.
    const int rowH = (e->h - 22) / kShownRows;
    for (int i = 0; i < kShownRows; ++i) {
        const int k = m_nCurrentItem + i;
        // A short squad ends the loop early and leaves the rest of the panel empty.
        if (k < 0 || k >= int(m_aPlayers.size()))
            break;
        DrawBestPlayerLine(g, m_aPlayers[size_t(k)], e->x + 4, e->y + 20 + rowH * i, e->w - 8, rowH - 2);
    }
}
