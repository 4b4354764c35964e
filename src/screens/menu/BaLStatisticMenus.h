#pragma once
// The player career's statistics screens:
// - CBaLIndividualStatisticMenu (menu 127): the hero's figures of one season with his club
//   (factory mode 62) or his national team (63), season by season.
// - CBaLMyTeamInfoPlayerMenu (menu 98): the squad of his club (or of his national team in mode
//   26) with each player's goals, assists and average rating this season.

#include "competition/MatchResult.h"
#include "screens/menu/MainMenu.h"

#include <vector>

class CBecomeLegend;

class CBaLIndividualStatisticMenu : public CMenu {
public:
    explicit CBaLIndividualStatisticMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetShownSeason() const { return m_nShownSeason; }
    int GetShownTeam() const { return m_nShownTeam; }
    int GetSeasonCount() const { return m_nCount; }

private:
    void TakeSeason();

    CBecomeLegend* m_pCareer;
    std::vector<BaLHeroStatistic> m_aRecords;
    int m_nCount;
    int m_nShownSeason;
    int m_nShownTeam;
    BaLHeroStatistic m_Shown;
    bool m_bSliding;
    int m_nTouchX, m_nTouchY;
};

class CBaLMyTeamInfoPlayerMenu : public CMainMenu {
public:
    static constexpr int kShownRows = 6;

    explicit CBaLMyTeamInfoPlayerMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override { OnItemMoveUp(); }
    void OnItemMoveRight() override { OnItemMoveDown(); }
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawBestPlayerLine(CGraphics* g, const PlayerGoalAssist& p, int x, int y, int w, int h);

    int GetTeamId() const { return m_nTeamId; }
    int GetFirstRow() const { return m_nCurrentItem; }
    const std::vector<PlayerGoalAssist>& GetPlayers() const { return m_aPlayers; }

private:
    std::vector<PlayerGoalAssist> m_aPlayers;
    int m_nTeamId;
    int m_nSeason;
    bool m_bSliding;
    int m_nTouchX, m_nTouchY;
};
