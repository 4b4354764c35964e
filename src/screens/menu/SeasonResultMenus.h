#pragma once
// The careers' end-of-season screens:
// - CSeasonResultMenu (menu 113): a season's record of the user's club (or, in the player career,
//   of the hero's club or national team by the factory mode), stepping through every season
//   played so far; back returns to the career's hub.
// - CFinalSeasonResultMenu (menu 117): the season just finished and the personal titles won, as
//   a slowly climbing text; next leads to promotion and relegation (manager career) or to the
//   season-end transfer offer (player career).
// - CUpDownGradeMenu (menu 119): the two clubs leaving grade A and the two coming up from grade
//   B; next applies the user's own outcome and starts the next season, or ends a sacked
//   manager's career.

#include "competition/MatchResult.h"
#include "screens/menu/MainMenu.h"

#include <vector>

struct GradeItem;

class CSeasonResultMenu : public CMenu {
public:
    explicit CSeasonResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override {}
    void GoBack() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    static int GetNationalCupStrId(int stage);

    int GetShownSeason() const { return m_nShownSeason; }
    int GetLatestSeason() const { return m_nLatestSeason; }
    int GetShownTeam() const { return m_nShownTeam; }
    const TeamSortItemEx& GetRecord() const { return m_record; }
    bool IsCupInGroups() const { return m_bCupInGroups; }

private:
    // The shown season's record, by the career and the factory mode.
    void LoadRecord();

    int m_nShownTeam;
    int m_nLatestSeason;
    int m_nShownSeason;
    TeamSortItemEx m_record;
    bool m_bCupInGroups;
};

class CFinalSeasonResultMenu : public CMainMenu {
public:
    explicit CFinalSeasonResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void UpdateTouchpad() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    const std::vector<SeasonResultInfo>& GetTitles() const { return m_aTitles; }
    int GetScrollY() const { return m_nScrollY; }
    const TeamSortItemEx& GetRecord() const { return m_record; }
    // The height of the text, which sets where the climb starts again.
    int GetTextHeight() const;

private:
    int m_nShownTeam;
    int m_nSeason;
    TeamSortItemEx m_record;
    std::vector<SeasonResultInfo> m_aTitles;
    int m_nScrollY;
    int m_nLastY;
};

class CUpDownGradeMenu : public CMainMenu {
public:
    explicit CUpDownGradeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void OnItemMoveUp() override {}
    void OnItemMoveDown() override {}
    void UpdateTouchpad() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    struct Entry {
        int teamId = 0;
        int points = 0;
    };
    const std::vector<Entry>& GetGradeItems() const { return m_aGradeItems; }
    int GetSeason() const { return m_nSeason; }

private:
    std::vector<Entry> m_aGradeItems;
    int m_nSeason;
    bool m_bDragging;
    int m_nLastY;
};
