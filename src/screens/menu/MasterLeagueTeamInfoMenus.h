#pragma once
// The careers' player lists, one row per player with his season's goals, assists and average
// rating (the first eleven rows carry the formation's positions):
// - CMasterLeagueMyTeamInfoMenu (menu 78): the user's squad season by season (in the player
//   career, the hero's club or national team by the factory mode).
// - CMasterLeagueTeamInfoMenu (menu 114): one club of a manager-career competition, its table row
//   with the win rate and its players; left and right step through every club of it.
// Both only read.

#include "competition/MatchResult.h"
#include "screens/menu/MainMenu.h"

#include <vector>

class CMatchRuler;

// The rows and the drawing the two screens share.
class CMasterLeaguePlayerList : public CMainMenu {
public:
    static constexpr int kSpots = 11;

    explicit CMasterLeaguePlayerList(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void UpdateTouchpad() override;
    // The keys: down shows later rows of the squad and up earlier ones; left and right step
    // through the clubs where the screen has them.
    bool OnKeyVertical(int dy) override;
    bool OnKeyHorizontal(int dx) override;

    int GetFirstRow() const { return m_nFirstRow; }
    int GetTeamId() const { return m_nTeamId; }
    const std::vector<PlayerGoalAssist>& GetStats() const { return m_aStats; }
    const int* GetLineupPos() const { return m_aLineupPos; }
    // The position flag a row shows: the formation spot's for the first eleven, else the player's.
    int GetRowPosition(int index) const;

protected:
    // The rows shown at once.
    virtual int RowsShown() const = 0;
    // The club's formation spots.
    void LoadLineupPos();
    // One row at height y (its centre).
    void DrawBestPlayerLine(int index, CGraphics* g, int x, int y, const PlayerGoalAssist& entry, const int* columns,
                            int columnCount);
    void DrawScrollArrows(CGraphics* g, int topY, int bottomY);

    std::vector<PlayerGoalAssist> m_aStats;
    int m_nTeamId;
    int m_aLineupPos[kSpots] = {};
    int m_nFirstRow;
    bool m_bDragging;
    int m_nLastY;
};

class CMasterLeagueMyTeamInfoMenu : public CMasterLeaguePlayerList {
public:
    explicit CMasterLeagueMyTeamInfoMenu(CMenuFactory* factory);

    void OnEnter() override;
    void GoBack() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetSeason() const { return m_nSeason; }
    int GetLastSeason() const { return m_nLastSeason; }

protected:
    int RowsShown() const override { return 6; }

private:
    void LoadSeason();

    int m_nSeason;
    int m_nLastSeason;
};

class CMasterLeagueTeamInfoMenu : public CMasterLeaguePlayerList {
public:
    static const int kTableTitle[7];

    explicit CMasterLeagueTeamInfoMenu(CMenuFactory* factory);

    void OnEnter() override;
    void GoBack() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void UpdatePlayerInfo();
    int GetClubIndex() const { return m_nClubIndex; }
    const std::vector<TeamSortItem>& GetTable() const { return m_aTable; }

protected:
    int RowsShown() const override { return 5; }

private:
    std::vector<TeamSortItem> m_aTable;
    int m_nClubIndex;
    CMatchRuler* m_pSubRuler;
};
