#pragma once
// CAllMatchResultMenu (menu 48): every result of the round the user's match belonged to, as a
// list that climbs by itself and can be dragged. Next closes the round in the competition, saves
// it, and leads on: to the season's trophies when the user has won, to the competition's results
// when it is over for him, else back to the competition's hub.

#include "screens/menu/Menu.h"

class CAllMatchResultMenu : public CMenu {
public:
    // A round of this game holds at most 16 matches; room for twice that.
    static constexpr int kMaxResults = 32;
    // Height of one line of the list.
    static constexpr int kLinePitch = 40;

    explicit CAllMatchResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawMatchListLine(CGraphics* g, int index, int centreX, int y);

    int GetResultCount() const { return m_nResultCount; }
    int GetHomeTeam(int i) const { return m_aHomeTeam[i]; }
    int GetAwayTeam(int i) const { return m_aAwayTeam[i]; }
    int GetHomeGoals(int i) const { return m_aHomeGoals[i]; }
    int GetAwayGoals(int i) const { return m_aAwayGoals[i]; }
    int GetScrollY() const { return m_nScrollY; }
    // Where the list starts when it comes in again from below.
    int GetStartOffset() const;
    // Whether a group header opens every pair of results (a cup's group stage).
    bool ShowsGroupSlots() const;

private:
    void GoOn(int menu);
    int m_nResultCount = 0;
    int m_aHomeTeam[kMaxResults] = {};
    int m_aAwayTeam[kMaxResults] = {};
    int m_aHomeGoals[kMaxResults] = {};
    int m_aAwayGoals[kMaxResults] = {};
    int m_nScrollY;
    bool m_bDragging = false;
    int m_nLastX = 0, m_nLastY = 0;
};
