#pragma once
// The two screens that close a cup or a league:
// - CGameSeasonResultsMenu (menu 121, the season's trophies): one page per honour the user won
//   (a trophy, a placing, a player's title); after the last page every honour is stored as a
//   trophy and the head of the save is written again.
// - CGameResultsMenu (menu 120, the competition's results): how far the user's team got, which of
//   its players won the titles, and the final table (league) or the team's matches (cup). Next
//   leads to the competition-lost screen when it is over and not won, else to the hub.

#include "competition/MatchResult.h"
#include "screens/menu/Menu.h"

#include <vector>

class CGameSeasonResultsMenu : public CMenu {
public:
    explicit CGameSeasonResultsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    const std::vector<SeasonResultInfo>& GetHonours() const { return m_aHonours; }
    int GetHonourIndex() const { return m_nHonourIndex; }
    int GetHonourKind() const { return m_nHonourKind; }
    int GetNextButtonKind() const { return m_nNextButtonKind; }

private:
    void DrawTrophy(CGraphics* g, int kind, int cx, int top);

    std::vector<SeasonResultInfo> m_aHonours;
    int m_nHonourIndex;
    int m_nHonourKind;
};

class CGameResultsMenu : public CMenu {
public:
    explicit CGameResultsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void OnItemMoveUp() override { Scroll(kRowPitch); }
    void OnItemMoveDown() override { Scroll(-kRowPitch); }
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // In a league played to its last round, whether the user's team tops the table; otherwise
    // whether the competition says he won.
    bool IsWin();
    // The line that says how far the user's team got.
    void GetStandingLine(char* out, int size);
    void DrawTeamDetail(CGraphics* g, int index, int x, int y, int position);

    const std::vector<TeamSortItem>& GetTable() const { return m_aTable; }
    bool IsWon() const { return m_bWon; }
    int GetTopScorer() const { return m_nTopScorer; }
    int GetTopAssistant() const { return m_nTopAssistant; }
    int GetBestPlayer() const { return m_nBestPlayer; }
    int GetScrollY() const { return m_nScrollY; }
    int GetScrollMin() const { return m_nScrollMin; }
    void Scroll(int pixels);

    static constexpr int kRowPitch = 30;
    static constexpr int kTitlePitch = 22;

private:
    std::vector<TeamSortItem> m_aTable;
    std::vector<MatchResult> m_aMyResults;
    bool m_bWon;
    int m_nTopScorer, m_nTopAssistant, m_nBestPlayer;
    int m_nScrollY, m_nScrollMin;
    int m_nLastY;
};
