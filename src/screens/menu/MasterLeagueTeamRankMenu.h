#pragma once
// CMasterLeagueTeamRankMenu (menu 82): the standings of a competition four rows at a time, either
// one long table scrolled row by row or a group stage one group of four per page, for the two
// careers (by the factory mode) and the single cups and leagues. The user's row blinks. It only
// reads.

#include "competition/MatchResult.h"
#include "screens/menu/Menu.h"

#include <vector>

class CMasterLeagueTeamRankMenu : public CMenu {
public:
    static constexpr int kRowsShown = 4;
    // The user's row blinks: hidden for the first frames of each cycle, shown for the rest.
    static constexpr int kBlinkFrames = 8, kBlinkShownFrom = 3;
    static const int kTableTitle[8];
    static const int kTableCoord[9];

    explicit CMasterLeagueTeamRankMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override {}
    void GoBack() override;
    void UpdateTouchpad() override;
    // The keys: up and down scroll the one table a row; left and right change the group.
    bool OnKeyVertical(int dy) override;
    bool OnKeyHorizontal(int dx) override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    const std::vector<TeamSortItem>& GetRows() const { return m_aRows; }
    bool IsGrouped() const { return m_bGrouped; }
    int GetGroup() const { return m_nGroup; }
    int GetGroupCount() const { return m_nGroupCount; }
    int GetFirstRow() const { return m_nCurrentItem; }
    int GetClubCount() const { return m_nItemCount; }
    int GetTitleText() const { return m_nTitleText; }
    int GetMyTeam() const { return m_nMyTeam; }
    // The number a shown row carries: the place in its group, or the table position.
    int RowNumber(int row) const { return m_bGrouped ? row + 1 : m_nCurrentItem + row + 1; }
    // Whether a row's club is drawn this frame (the user's blinks: 5 frames of 8).
    bool IsRowShown(int index) const;

private:
    void DrawTeamDetail(CGraphics* g, int index, int x, int y, int number);

    std::vector<TeamSortItem> m_aRows;
    bool m_bGrouped;
    int m_nGroup;
    int m_nGroupCount;
    int m_nTitleText;
    int m_nMyTeam;
    int m_nLeagueType;
    int m_nBlink;
    bool m_bDragging;
    int m_nLastY;
};
