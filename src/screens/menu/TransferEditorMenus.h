#pragma once
// The team editor's screens after the team picker:
// - CTransferPlayerSelectionMenu (69): a team's players, read only; next hands the player under
//   the cursor to the flow's next step (the player to move to another team, the player to rename)
//   or, after such a step, returns to the editor's hubs.
// - CTransferLineupMenu (70): reorders a team's roster (its line-up) by picks and swaps as the
//   line-up screen does, and saves the new order into the edited database.
// - CTransferTransMenu (74): the transfer functions of the older hub: two set the editor's
//   operation, the third opens the free players' list.
// - CTransferEmptyTeamMenu (75): the list of the players without a team, a step of the
//   move-a-player flow; no player is listed on entry.
// - CTransferRenPlayerMenu (73): renames a player, a team or a team's abbreviation with the
//   on-screen keyboard; a name that breaks its rule is refused by the popup (77), an accepted one
//   is saved at once.
// - CTransferResetMenu (76): asks before it puts every roster, formation and name back.
// - CTransferRenIllegalPopupMenu (77): the refused name's rule; both buttons return to 73.
//
// The flow lives in the factory mode (36 move a player, 38 line-up, 40 rename a player, 41 rename
// a team, 42 change an abbreviation; 44, 47, 48 and 49 the steps after a move or a rename) and
// in the factory's editor slots that the team picker fills.

#include "screens/menu/EditorHubMenus.h"
#include "screens/menu/FormationMenu.h"
#include "screens/menu/MainMenu.h"

class CCustomEditBox;

// The line-up screen's body over a team of the edited database: its roster in roster order, the
// formation's positions and the player panel in the team's first kit.
class CTransferTeamListMenu : public CFormationMenu {
public:
    explicit CTransferTeamListMenu(CMenuFactory* factory) : CFormationMenu(factory) {}
    void OnExit() override;
    void OnKeyBack() override;

protected:
    void SetupTeam(int team);
};

class CTransferPlayerSelectionMenu : public CTransferTeamListMenu {
public:
    explicit CTransferPlayerSelectionMenu(CMenuFactory* factory) : CTransferTeamListMenu(factory) {}
    void OnEnter() override;
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    // The title and the hint line of the flow.
    int TitleText() const;
    int HintText() const;

protected:
    int NextButtonText() const override;
};

class CTransferLineupMenu : public CTransferTeamListMenu {
public:
    explicit CTransferLineupMenu(CMenuFactory* factory) : CTransferTeamListMenu(factory) {}
    void OnEnter() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;

protected:
    void Leave() override;

private:
    void SaveLineup();
};

class CTransferTransMenu : public CEditorHubMenu {
public:
    explicit CTransferTransMenu(CMenuFactory* factory);
    void GoNext() override;
    void GoBack() override;
};

class CTransferEmptyTeamMenu : public CTransferTeamListMenu {
public:
    static constexpr int kPanelPages = 2;

    explicit CTransferEmptyTeamMenu(CMenuFactory* factory) : CTransferTeamListMenu(factory) {}
    void OnEnter() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override {}
    int TitleText() const;
    int HintText() const;
    int GetListCount() const { return m_nListCount; }

protected:
    int NextButtonText() const override;

private:
    // The players listed: none in this system, so nothing is picked, moved or swapped.
    int m_nListCount = 0;
};

class CTransferRenPlayerMenu : public CMainMenu {
public:
    // What may be typed: a player's or a team's name, 1 to 12 of A-Z, a-z, 0-9, '.' and space;
    // an abbreviation, exactly three of A-Z.
    static bool CheckValidPlayerName(const char* name);
    static bool CheckValidTeamName(const char* name);
    static bool CheckValidAbbrName(const char* name);
    // The rule text of a factory mode (40, 41, 42).
    static int RulesText(int mode);

    explicit CTransferRenPlayerMenu(CMenuFactory* factory);
    ~CTransferRenPlayerMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemMoveDown() override;
    void OnItemMoveUp() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    const char* GetName() const { return m_szName; }
    CCustomEditBox* GetEditBox() const { return m_pEditBox; }
    int GetTitleID() const { return m_nTitleID; }

private:
    void CopyName();
    void CloseEditBox();

    char m_szName[256];
    CCustomEditBox* m_pEditBox;
    int m_nTitleID;
    int m_nFrame;
};

class CTransferRenIllegalPopupMenu : public CMainMenu {
public:
    explicit CTransferRenIllegalPopupMenu(CMenuFactory* factory);
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveDown() override {}
    void OnItemMoveUp() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    // The popup's title by factory mode: what kind of name was refused.
    int TitleText() const;
};

class CTransferResetMenu : public CMenu {
public:
    explicit CTransferResetMenu(CMenuFactory* factory);
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
