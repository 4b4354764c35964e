#pragma once
// Two small screens developers open over a running match once a hidden cheat is on:
// - CCheatMenu (menu 21): a grid of 21 cells that force match situations, scores and display
//   switches; every cell but the two team choices closes the panel and lets the match run on.
// - CDebugMenu (menu 20): the player-speed switch. The match stands still under it while the
//   debug mode is on; back switches the mode off and lets the match run again.

#include "screens/menu/Menu.h"

// The switch of the match's head-up display (on at start; kept by the match state); the cheat
// panel toggles it.
extern bool g_bShowInterface;

class CCheatMenu : public CMenu {
public:
    static constexpr int kCells = 21;
    enum Cell {
        CELL_THROW_IN = 0,
        CELL_GOAL_KICK,
        CELL_CORNER,
        CELL_FREE_KICK,
        CELL_PENALTY,
        CELL_SHOOTOUT,
        CELL_HALF_MATCH,
        CELL_KICK_OFF,
        CELL_RED_CARD,
        CELL_YELLOW_CARD,
        CELL_INJURY,
        CELL_DO_FOUL,
        CELL_WIN,
        CELL_LOSE,
        CELL_DRAW,
        CELL_INTERFACE,
        CELL_FPS,
        CELL_TEAM_A,
        CELL_TEAM_B,
        CELL_ALL_TRAININGS,
        CELL_EXIT,
    };

    explicit CCheatMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override;
    void GoBack() override {}
    void GoNext() override { OnItemPressed(); }
    void OnKeyBack() override;
    void DrawBG(CGraphics*) override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void DrawCommandBar(CGraphics*) override {}

    int GetChosenTeam() const { return m_nTeam; }
    static const char* GetCellTitle(int cell);

private:
    // The match runs again under the closed panel.
    void ResumeMatch();

    int m_nTeam = 0;
};

class CDebugMenu : public CMenu {
public:
    static constexpr int kSpeedItem = 3;

    explicit CDebugMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override { OnItemPressed(); }
    void OnItemMoveRight() override { OnItemPressed(); }
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
};
