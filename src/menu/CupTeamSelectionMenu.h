#pragma once
// CCupTeamSelectionMenu (menu 16): the one-team picker of every flow but the two-sided friendly:
// the player's team of a new cup or league, the club of a new manager career or online league
// season, the team for training, the club a manager buys from, a hero's nationality and move.
// The factory mode tells the flow. The browser is the team selection's (a carousel of flags over
// a wheel of areas), limited to the competition's own pages; the champions cup and the manager
// career browse a matrix of leagues instead. A refused purchase shows a one-button message.
//
// Keys: left and right browse the teams, up and down the areas, Return chooses, Escape goes back.

#include "menu/Menu.h"

class CTeamMatrix;
struct TeamValue;

class CCupTeamSelectionMenu : public CMenu {
public:
    explicit CCupTeamSelectionMenu(CMenuFactory* factory);
    ~CCupTeamSelectionMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateKeypad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void OnKeyBack() override;
    bool IsAreaFocusable(int area) const override;

    virtual TeamValue& GetCurTeamValue();

    // The team the screen would choose now: the matrix's when there is one, else the browsed one.
    int GetChosenTeam();
    bool IsClubs() const { return m_bClubs != 0; }
    bool IsMessageUp() const { return m_bMessage != 0; }
    int GetFirstArea() const { return m_nFirstArea; }
    int GetLastArea() const { return m_nLastArea; }
    CTeamMatrix* GetMatrix() const { return m_pTeamMatrix; }

private:
    int Unlock() const;
    // Whether a team lies on the pages the flow browses.
    bool IsOwnTeam(int team) const;
    void InitTeamInformation();
    void UpdateTeamValueByArea(TeamValue& v);
    void UpdateCurrentTeamSelection(int area);
    // The next or previous area within the pages the flow allows.
    int StepArea(int area, int step) const;
    void DrawPanel(CGraphics* g, int team, int x, int y);
    void DrawMessage(CGraphics* g);

    int m_bClubs;
    uint8_t m_bClubsOnly;
    uint8_t m_bNationsOnly;
    int m_nFirstArea, m_nAreaCount, m_nLastArea;
    CTeamMatrix* m_pTeamMatrix;
    uint8_t m_bMessage;
    uint8_t m_bSavedSeason;
};
