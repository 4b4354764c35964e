#pragma once
// CMasterLeagueCalendarMenu (menu 81): the season calendar of both careers, four weeks of two
// match days at a time, with the competition of every day and the details of one chosen day
// (both clubs and the score). Up shows later weeks, the press action earlier ones; a tap on a
// day cell chooses it. It only reads.

#include "competition/ComposeMatchRuler.h"
#include "screens/menu/MainMenu.h"

#include <vector>

class CMasterLeagueCalendarMenu : public CMainMenu {
public:
    static constexpr int kLastFirstWeek = 48;

    explicit CMasterLeagueCalendarMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override;
    // The earlier-weeks arrow (the touch table has no press action of its own).
    void OnItemPageUp() override { OnItemPressed(); }
    void OnItemPageDown() override { OnItemMoveUp(); }
    void GoNext() override {}
    void GoBack() override;
    void UpdateTouchpad() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetFirstWeek() const { return m_nFirstWeek; }
    const MatchDate& GetToday() const { return m_today; }
    const MatchDate& GetSelectedDay() const { return m_selectedDay; }
    const CalendarItem& GetSelectedItem() const { return m_selectedItem; }
    // Chooses the cell (0..7: row x 2 + match day) of the four weeks shown.
    void SelectCell(int cell);

private:
    void SelectDay(const MatchDate& day);
    // The cell's rectangle on screen.
    static void CellRect(int cell, int& x, int& y, int& w, int& h);
    void DrawDayDetails(CGraphics* g);

    CComposeMatchRuler* m_pRuler;
    std::vector<CalendarItem> m_aDays;
    MatchDate m_today;
    bool m_bGradeB;
    int m_nMyTeam;
    int m_nMyPosition;
    MatchDate m_selectedDay;
    CalendarItem m_selectedItem;
    signed char m_nFirstWeek;
    char m_szSeasonText[16] = {};
    int m_nBlinkCounter;
    bool m_bDragging;
    int m_nLastY;
};
