#pragma once
// CTopTenMenu (menu 29): the player tables of the current competition on three pages: top
// scorers, top assistants and best average match ratings. The table scrolls with a finger and
// keeps sliding after a flick; the arrows (or left and right) change the page. In a career it
// shows one competition of the season, chosen by the factory mode when the screen opens. The
// career hubs and the cup and league hub open it and get it back.

#include "competition/MatchResult.h"
#include "screens/menu/Menu.h"

#include <vector>

class CTopTenMenu : public CMenu {
public:
    static constexpr int kPages = 3;
    static constexpr int kMaxRows = 100;
    static constexpr int kRowH = 19;
    // The window shows eight rows of kRowH pixels.
    static constexpr int kWindowH = 152;
    // The rating of a player who has not played (5.5, in tenths).
    static constexpr int kUnplayedRating = 55;
    static const int kTopTenMenuText[9];
    static const int kTopTenInfoCoord[2][4];

    explicit CTopTenMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoBack(); }
    void GoBack() override;
    void GoNext() override;
    void UpdateTouchpad() override;
    // The keys: up and down scroll the table a row, left and right change the page.
    bool OnKeyVertical(int dy) override;
    bool OnKeyHorizontal(int dx) override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void OnListScroll(int d);
    void DrawBestPlayerLine(CGraphics* g, int x, int y, const _OnePlayerScore& entry);

    // Fills the three pages from tables (goals, assists, ratings) and counts their rows; the
    // source of OnEnter, and of tests.
    void SetTables(const std::vector<_OnePlayerScore> tables[kPages]);
    // The rows a page shows: among its first 100 entries those with a figure.
    static int CountRows(const std::vector<_OnePlayerScore>& table, int page);

    int GetPage() const { return m_nPage; }
    int GetRowCount(int page) const { return page >= 0 && page < kPages ? m_nRows[page] : 0; }
    int GetCursor() const { return m_nCursor; }
    int GetScroll() const { return m_nScroll; }
    bool IsDragging() const { return m_bDragging; }
    bool IsFlinging() const { return m_bFlinging; }
    float GetFlingSpeed() const { return m_fFlingSpeed; }
    // The offset the rows are drawn at: exact while flinging, else cut to whole rows.
    int GetDrawOffset() const;

private:
    std::vector<_OnePlayerScore> m_Table[kPages];
    int m_nRows[kPages] = {};
    int m_nPage = 0;
    int m_nCursor = 0;
    int m_nScroll = 0;
    int m_nFlingDir = 0;
    float m_fFlingSpeed = 0.0f;
    bool m_bDragging = false;
    bool m_bFlinging = false;
    // The finger's last vertical movement while dragged (a lift reports none of its own).
    int m_nLastMoveDy = 0;
};
