#pragma once
// CTeamSelectionMenu (menu 4): the two sides of a single match, one after the other: first the
// side the player controls, then the computer's. A carousel of flags browses the teams of an area
// (national teams in areas 0..4, clubs in 5..13), a wheel of areas beside it; the panel shows the
// browsed team's flag, name, stars, style, region and rating chart. The second choice starts a
// shoot-out at once in factory mode 2 and otherwise goes on to the stadium screen.
//
// Keys: left and right browse the teams, up and down the areas, Return chooses, Escape steps back. Taps: the arrows beside
// the carousel and the wheel, the two tabs, the chosen flag and the command buttons.

#include "menu/Menu.h"

struct TeamValue;

class CTeamSelectionMenu : public CMenu {
public:
    static constexpr int kAreas = 14;

    explicit CTeamSelectionMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateKeypad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void OnKeyBack() override;

    virtual void InitTeamInformation();
    TeamValue& GetCurTeamValue();
    TeamValue& GetMyTeamValue();
    TeamValue& GetOtherTeamValue();

    // The team of an area and index (the index wraps within the area) with the extra teams
    // unlocked to a level 0..3; -1 for an area outside 0..13.
    static int TeamOfAreaIndex(int area, int& index, int unlock);
    // The area and index of a team id; area 0, index 0 for an id in no area.
    static void AreaIndexOfTeam(int team, int unlock, int& area, int& index);
    static int AreaCount(int area, int unlock);
    static int DefaultIndex(int area);

    int GetSelectStep() const { return m_nSelectStep; }
    bool IsClubs() const { return m_bClubs != 0; }
    int GetCurTeamIndex();

private:
    int Unlock() const;
    void UpdateTeamValueByArea(TeamValue& v);
    void UpdateCurrentTeamSelection(int area);
    void DrawPanel(CGraphics* g, TeamValue& v, int x, int y, bool small);

    int m_nSelectStep;
    int m_bClubs;
    int m_nSubclassWord;
    int m_nLabelZoom;
    int m_bSelectSound;
};
