/*
 * Shows a career's season calendar as a page of four weeks with two match days each, beside the
 * club's standing and the details of one chosen day. OnEnter takes the days, the current day and
 * the league position from the composed ruler, and the drawing works from those. Two things then
 * move independently: m_nFirstWeek, the page's top week, changed by the arrows and by dragging,
 * and the chosen day, changed through SelectCell. SelectDay stores the day together with its item,
 * which DrawItems passes over to DrawDayDetails at the end of a draw.
 */
#include "screens/menu/MasterLeagueCalendarMenu.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

GV_MENU_SCREEN(MENU_ML_CALENDAR, CMasterLeagueCalendarMenu);

using namespace MenuStyle;

namespace {

constexpr int kCalendarTitleText = 1602, kCalendarInfoText = 1327, kDay0Text = 1363, kDay1Text = 1364;
constexpr int kCalendarLeagueText = 82, kPlaceText = 120;
constexpr int kNotPlayingText = 1811, kEliminatedText = 1812;
constexpr int kGradeAText = 1818, kGradeBText = 1819;
// The grid: a column of week labels, two columns of match days, the arrows on the right.
constexpr int kWeekX = 168, kWeekW = 80, kDayX[2] = {252, 342}, kDayW = 86, kCellH = 26, kCalendarRowY = 68, kCalendarRowPitch = 28;
constexpr int kGrid[4] = {164, 42, 308, 144};
constexpr int kCalendarInfo[4] = {8, 42, 150, 208};
constexpr int kDetail[4] = {164, 190, 308, 60};
// The finger's band over the grid and the step of a swipe.
constexpr int kDragX0 = 164, kDragX1 = 432, kDragY0 = 66, kDragY1 = 182, kSwipeStep = 13;
// Indexed by the calendar type of a cup day, so the order must follow the CCalendar values.
// DrawItems checks that the type lies between LEAGUE_CUP and NATIONAL_CUP before reading it.
constexpr uint32_t kCupColour[5] = {0, 0xFF1FB5A3, 0xFFF2C230, 0xFFC9D3E0, 0xFFD9413A};

// Asks the manager career first, then the player career; with neither running it answers 0, the
// first season.
int SeasonIndex()
{
    if (const CMasterLeague* ml = CTournament::GetMasterLeague())
        return ml->GetSeasonIndex();
    if (const CBecomeLegend* bl = CTournament::GetBecomeLegend())
        return bl->GetSeasonIndex();
    return 0;
}

// Gives -1 for a type without a name, such as a rest day, and the caller then draws no name. The
// grade matters to the league alone.
int CompetitionText(int type, bool gradeB)
{
    switch (type) {
    case CCalendar::LEAGUE: return gradeB ? kGradeBText : kGradeAText;
    case CCalendar::LEAGUE_CUP: return MenuText::kLeagueCup;
    case CCalendar::CHAMPIONS_CUP: return MenuText::kChampionsCup;
    case CCalendar::FRIENDLY: return MenuText::kFriendly;
    case CCalendar::NATIONAL_CUP: return MenuText::kNationalCup;
    default: return -1;
    }
}

// A small cup in the competition's colour: the day of a cup match.
void DrawCup(CGraphics* g, int cx, int cy, uint32_t colour)
{
    // The dark backing reaches at least two pixels past the cup on all sides, so the shape stands
    // out whatever the cell's colour.
    g->SetARGBColor(0xFF08142A);
    g->FillRect(cx - 8, cy - 9, 17, 19);
    g->SetARGBColor(colour);
    g->FillRect(cx - 6, cy - 7, 13, 7);
    g->FillRect(cx - 4, cy, 9, 2);
    g->FillRect(cx - 1, cy + 2, 3, 3);
    g->FillRect(cx - 4, cy + 5, 9, 2);
    g->SetARGBColor(0xFFFFFFFF);
}

void CalendarArrow(CGraphics* g, int cx, int cy, bool up, bool enabled)
{
    g->SetARGBColor(enabled ? kTeal : kTextDisabled);
    if (up)
        g->FillTriangle(cx - 9, cy + 5, cx + 9, cy + 5, cx, cy - 6);
    else
        g->FillTriangle(cx - 9, cy - 5, cx + 9, cy - 5, cx, cy + 6);
    g->SetARGBColor(0xFFFFFFFF);
}

} // namespace

CMasterLeagueCalendarMenu::CMasterLeagueCalendarMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pRuler(nullptr)
    , m_bGradeB(false)
    , m_nMyTeam(-1)
    , m_nMyPosition(0)
    , m_selectedItem()
    , m_nFirstWeek(0)
    , m_nBlinkCounter(0)
    , m_bDragging(false)
    , m_nLastY(0)
{
    // Ends the string at once, so DrawTitle has valid text even before OnEnter writes the season.
    m_szSeasonText[0] = 0;
    m_selectedItem.type = CCalendar::NO_MATCH;
    m_bBackShown = true;
    m_nItemCount = 8;
}

void CMasterLeagueCalendarMenu::OnEnter()
{
    m_pRuler = CTournament::GetComposeRuler();
    m_aDays.clear();
    m_today = MatchDate();
    if (m_pRuler) {
        m_aDays = m_pRuler->GetCalendarItems();
        m_today = m_pRuler->GetCurMatchDay();
    }
    // The page opens with the current week in its top row, unless that is too late in the season
    // to fill four rows; then the last page is shown.
    m_nFirstWeek = static_cast<signed char>(std::min(int(m_today.week), kLastFirstWeek));
    // No cell is chosen by the cursor yet; -1 lets the first step of OnItemMoveDown land on cell
    // 0.
    m_nCurrentItem = -1;
    m_nItemCount = 8;
    m_bBackShown = true;
    m_bNextShown = false;
    m_bDragging = false;
    m_bGradeB = m_pRuler && m_pRuler->IsGradeB();
    m_nMyTeam = m_pRuler ? m_pRuler->GetMyTeamId() : -1;
    CMatchRuler* league = m_pRuler ? m_pRuler->GetTypeRuler(CCalendar::LEAGUE) : nullptr;
    // Stays 0 when there is no league ruler or no team to look up.
    m_nMyPosition = league && m_nMyTeam >= 0 ? league->GetRankingRound(uint16_t(m_nMyTeam)) : 0;
    const int season = SeasonIndex();
    // Season 0 reads "2009-2010" and season 3 reads "2012-2013".
    std::snprintf(m_szSeasonText, sizeof m_szSeasonText, "%d-%d", 2009 + season, 2010 + season);
    // Comes after m_aDays is filled, because SelectDay looks the day's item up there.
    SelectDay(m_today);
}

void CMasterLeagueCalendarMenu::SelectDay(const MatchDate& day)
{
    m_selectedDay = day;
    // A day outside the list, as with no ruler and so no days, gets a blank NO_MATCH item. The
    // details then show a rest day instead of reading past the end.
    const int i = day.Index();
    if (i >= 0 && i < int(m_aDays.size())) {
        m_selectedItem = m_aDays[size_t(i)];
    } else {
        m_selectedItem = CalendarItem();
        m_selectedItem.type = CCalendar::NO_MATCH;
    }
}

void CMasterLeagueCalendarMenu::SelectCell(int cell)
{
    if (cell < 0 || cell > 7)
        return;
    // Cells run left to right, then down. With the page starting at week 10, cell 5 is row 2 and
    // the second day: week 12, shown as 13 because the labels count from 1.
    const int week = std::min(m_nFirstWeek + cell / 2, MatchDate::kWeeks - 1);
    SelectDay(MatchDate(week, MATCH_DAY(cell & 1)));
}

// Scrolls the page one week later, despite the name; OnItemPressed scrolls it one week earlier.
// Neither touches the chosen day, whose details stay on show even when it leaves the page.
void CMasterLeagueCalendarMenu::OnItemMoveUp()
{
    // The last four weeks are the last page.
    if (m_nFirstWeek < kLastFirstWeek)
        ++m_nFirstWeek;
}

void CMasterLeagueCalendarMenu::OnItemPressed()
{
    if (m_nFirstWeek > 0)
        --m_nFirstWeek;
}

void CMasterLeagueCalendarMenu::OnItemMoveDown()
{
    // A cell's select action leaves the item one before it and steps on, as the list cursor does.
    if (m_nCurrentItem < -1)
        return;
    // Stops at 7, the last of the eight cells, so further steps choose that cell again.
    m_nCurrentItem = std::min(m_nCurrentItem + 1, 7);
    SelectCell(m_nCurrentItem);
}

void CMasterLeagueCalendarMenu::GoBack()
{
    CTournament* t = CTournament::GetTournament();
    const int kind = t ? t->GetCurTourType() : -1;
    // Returns to the hub of the running career; with another kind of tournament, or none, the
    // screen stays where it is.
    if (kind == CL_MANAGER_CAREER)
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
    else if (kind == CL_PLAYER_CAREER)
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CMasterLeagueCalendarMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const _TouchPoint p = pad->GetPosition();
    // A drag has to begin inside the grid's band, but once begun it goes on wherever the finger
    // moves, until it is lifted.
    if (pad->IsClicked() && p.x >= kDragX0 && p.x <= kDragX1 && p.y >= kDragY0 && p.y <= kDragY1) {
        m_bDragging = true;
        m_nLastY = p.y;
    }
    // With the last step at y 150, a finger at 140 does nothing, while at 136 it has moved 14 and
    // scrolls one week.
    if (m_bDragging && pad->IsMoving() && std::abs(p.y - m_nLastY) > kSwipeStep) {
        // A finger moving up brings the later weeks up.
        if (p.y < m_nLastY)
            OnItemMoveUp();
        else
            OnItemPressed();
        // Measuring restarts from the finger's position, so a fast move of 40 pixels between two
        // updates still scrolls a single week.
        m_nLastY = p.y;
        PlaySound(SFX_BROWSE);
    }
    if (!pad->IsPressed())
        m_bDragging = false;
}

// Cell 5 gives x 342 and y 124. The width is the column's full 86; callers take 4 off it to match
// the backgrounds from DrawBG.
void CMasterLeagueCalendarMenu::CellRect(int cell, int& x, int& y, int& w, int& h)
{
    x = kDayX[cell & 1];
    y = kCalendarRowY + kCalendarRowPitch * (cell / 2);
    w = kDayW;
    h = kCellH;
}

void CMasterLeagueCalendarMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    Panel(g, kCalendarInfo[0], kCalendarInfo[1], kCalendarInfo[2], kCalendarInfo[3]);
    Panel(g, kGrid[0], kGrid[1], kGrid[2], kGrid[3]);
    Panel(g, kDetail[0], kDetail[1], kDetail[2], kDetail[3]);
    for (int r = 0; r < 4; ++r) {
        const int y = kCalendarRowY + kCalendarRowPitch * r;
        g->SetARGBColor(kTitleBar);
        g->FillRect(kWeekX, y, kWeekW, kCellH);
        // These are the plain cells; DrawItems later paints the chosen one over them at the same
        // place and size.
        for (int d = 0; d < 2; ++d)
            Row(g, kDayX[d], y, kDayW - 4, kCellH, false);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

void CMasterLeagueCalendarMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kCalendarTitleText);
    Text(g, Font(FONT_SMALL), m_szSeasonText, 472, 18, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
}

void CMasterLeagueCalendarMenu::DrawItems(CGraphics* g)
{
    const int v = CGraphics::VCENTER;
    char line[64];
    // The club's panel.
    const int ix = kCalendarInfo[0] + 10, cx = kCalendarInfo[0] + kCalendarInfo[2] / 2;
    Text(g, Font(FONT_SMALL), kCalendarInfoText, cx, 54, CGraphics::HCENTER | v, kTeal);
    // Without a ruler the team is -1, and the flag and name are skipped.
    if (m_nMyTeam >= 0) {
        g->SetARGBColor(0xFFFFFFFF);
        m_pFactory->DrawFlag(g, m_nMyTeam, cx - CMenuFactory::kFlagW / 2, 66);
        const char* name = CDataBase::GetTeamName(m_nMyTeam);
        m_pFactory->DrawScrollingName(g, name ? name : "", kCalendarInfo[0] + 6, 104, kCalendarInfo[2] - 12, 18, FONT_BODY, kText,
                                      CGraphics::HCENTER, false, 0);
    }
    std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(MenuText::kWeek), m_today.week + 1);
    Text(g, Font(FONT_BODY), line, ix, 136, CGraphics::LEFT | v, kText);
    Text(g, Font(FONT_BODY), m_today.day == MATCH_DAY_0 ? kDay0Text : kDay1Text, ix, 158, CGraphics::LEFT | v, kText);
    Text(g, Font(FONT_SMALL), kCalendarLeagueText, ix, 186, CGraphics::LEFT | v, kTeal);
    std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(kPlaceText), m_nMyPosition);
    Text(g, Font(FONT_BODY), line, ix, 206, CGraphics::LEFT | v, kGold);

    // The grid's headings and arrows.
    Text(g, Font(FONT_SMALL), kDay0Text, kDayX[0] + (kDayW - 4) / 2, 55, CGraphics::HCENTER | v, kTeal);
    Text(g, Font(FONT_SMALL), kDay1Text, kDayX[1] + (kDayW - 4) / 2, 55, CGraphics::HCENTER | v, kTeal);
    // The arrows dim under the same limits that stop the scrolling: the upper at week 0, the lower
    // at kLastFirstWeek.
    CalendarArrow(g, 452, 94, true, m_nFirstWeek > 0);
    CalendarArrow(g, 452, 154, false, m_nFirstWeek < kLastFirstWeek);
    for (int r = 0; r < 4; ++r) {
        std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(MenuText::kWeek), m_nFirstWeek + r + 1);
        Text(g, Font(FONT_SMALL), line, kWeekX + kWeekW / 2, kCalendarRowY + kCalendarRowPitch * r + kCellH / 2, CGraphics::HCENTER | v,
             kTextSecondary);
    }
    // Today's mark blinks over a cycle of 20 draws, 11 shown and 9 hidden.
    const bool todayShown = (m_nBlinkCounter % 20) < 11;
    for (int cell = 0; cell < 8; ++cell) {
        int x, y, w, h;
        CellRect(cell, x, y, w, h);
        const int week = m_nFirstWeek + cell / 2;
        if (week >= MatchDate::kWeeks)
            continue;
        const MatchDate day(week, MATCH_DAY(cell & 1));
        // Drawn before the blink test, so when today is also the chosen day its highlight stays
        // steady and the mark alone blinks.
        if (day == m_selectedDay) {
            // The chosen day in teal; the focus frame, gold, shows where the keys are.
            Row(g, x, y, w - 4, h, true);
            ChosenFrame(g, x, y, w - 4, h);
        }
        if (day == m_today && !todayShown)
            continue;
        const int i = day.Index();
        // A day past the end of the list has no item and is drawn as a rest day.
        const CalendarItem* item = i < int(m_aDays.size()) ? &m_aDays[size_t(i)] : nullptr;
        const int type = item ? item->type : CCalendar::NO_MATCH;
        const int mx = x + (w - 4) / 2, my = y + h / 2;
        if (type == CCalendar::LEAGUE) {
            const int opponent = item->opponent;
            // A league day whose opponent is not known keeps an empty cell, not the dashes of a
            // rest day.
            if (opponent != kNoTeam) {
                g->SetARGBColor(0xFFFFFFFF);
                // The scale's origin is the flag's own corner, so the flag shrinks in place
                // instead of shifting towards the screen's origin.
                g->BeginScale(0.75f, 0.75f, mx - 18, y + 1);
                m_pFactory->DrawFlag(g, opponent, mx - 18, y + 1);
                g->EndScale();
            }
        } else if (type >= CCalendar::LEAGUE_CUP && type <= CCalendar::NATIONAL_CUP) {
            DrawCup(g, mx, my, kCupColour[type]);
        } else {
            Text(g, Font(FONT_BODY), "--", mx, my, CGraphics::HCENTER | v, kTextDisabled);
        }
    }
    ++m_nBlinkCounter;
    DrawDayDetails(g);
}

// Draws the week and the competition's name first, so they also appear on days that end early
// below. The order of the early returns decides which message wins when several apply.
void CMasterLeagueCalendarMenu::DrawDayDetails(CGraphics* g)
{
    const int v = CGraphics::VCENTER;
    const int x = kDetail[0], y = kDetail[1], w = kDetail[2];
    const int cx = x + w / 2, cy = y + 38;
    const int type = m_selectedItem.type;
    char line[64];
    std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(MenuText::kWeek), m_selectedDay.week + 1);
    Text(g, Font(FONT_SMALL), line, x + 10, y + 11, CGraphics::LEFT | v, kTextSecondary);
    const int name = CompetitionText(type, m_bGradeB);
    if (name >= 0)
        Text(g, Font(FONT_SMALL), name, x + w - 10, y + 11, CGraphics::RIGHT | v, kGold);
    const bool cup = type == CCalendar::LEAGUE_CUP || type == CCalendar::CHAMPIONS_CUP || type == CCalendar::NATIONAL_CUP;
    const MatchResult& m = m_selectedItem.result;
    // League and league cup days skip this test, so the flag for taking part has no effect on
    // them.
    if ((type == CCalendar::CHAMPIONS_CUP || type == CCalendar::FRIENDLY || type == CCalendar::NATIONAL_CUP) &&
        !m_selectedItem.participates) {
        Text(g, Font(FONT_BODY), kNotPlayingText, cx, cy, CGraphics::HCENTER | v, kText);
        return;
    }
    // A cup match already played still shows its score after the club has gone out; the message is
    // for the later days of that cup.
    if (cup && m_selectedItem.eliminated && !m.IsPlayed()) {
        Text(g, Font(FONT_BODY), kEliminatedText, cx, cy, CGraphics::HCENTER | v, kText);
        return;
    }
    if (type == CCalendar::NO_MATCH) {
        // A rest day: the mark the grid shows for it.
        Text(g, Font(FONT_BODY), "--", cx, cy, CGraphics::HCENTER | v, kTextSecondary);
        return;
    }
    g->SetARGBColor(0xFFFFFFFF);
    // The two sides are tested separately, so a fixture with one side still unknown shows the
    // other.
    if (m.homeTeam != kNoTeam) {
        g->BeginScale(0.8f, 0.8f, x + 10, cy - 13);
        m_pFactory->DrawFlag(g, m.homeTeam, x + 10, cy - 13);
        g->EndScale();
        const char* home = CDataBase::GetTeamAbbrName(m.homeTeam);
        Text(g, Font(FONT_BODY), home ? home : "", x + 56, cy, CGraphics::LEFT | v, m.homeTeam == m_nMyTeam ? kGold : kText);
    }
    if (m.awayTeam != kNoTeam) {
        g->SetARGBColor(0xFFFFFFFF);
        g->BeginScale(0.8f, 0.8f, x + w - 48, cy - 13);
        m_pFactory->DrawFlag(g, m.awayTeam, x + w - 48, cy - 13);
        g->EndScale();
        const char* away = CDataBase::GetTeamAbbrName(m.awayTeam);
        Text(g, Font(FONT_BODY), away ? away : "", x + w - 56, cy, CGraphics::RIGHT | v, m.awayTeam == m_nMyTeam ? kGold : kText);
    }
    // The score replaces the dashes once the match has been played.
    if (m.IsPlayed()) {
        std::snprintf(line, sizeof line, "%d %s %d", m.homeGoals, StringInGame::GetText(MenuText::kScoreSeparator), m.awayGoals);
        Text(g, Font(FONT_BUTTON), line, cx, cy, CGraphics::HCENTER | v, kGold);
    } else {
        Text(g, Font(FONT_BODY), "--", cx, cy, CGraphics::HCENTER | v, kTextSecondary);
    }
}
