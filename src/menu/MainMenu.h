#pragma once
// The list bases between CMenu and many screens:
// - CMainMenu, the base of the vertical list screens (game modes, load, pause, the editor and
//   transfer screens, the career creation screens, ...): a list cursor that stops at both ends, a
//   window of six visible rows that follows it, a list font, and command buttons hidden by
//   default. Never a screen of its own.
// - CMiniMenu, the popup list of the two career hubs: text ids shown in the hub's button column;
//   a popup may open a nested one, and the hub talks to the innermost.
// - CComposeMainMenu, the career hubs' base, here with what the popups need of it.

#include "menu/Menu.h"

#include <vector>

class CMainMenu : public CMenu {
public:
    static constexpr int kVisibleRows = 6;

    explicit CMainMenu(CMenuFactory* factory);

    // Move the cursor one row, stopping at the ends (no sound), and keep it in the window.
    void OnItemMoveDown() override;
    void OnItemMoveUp() override;
    void OnItemPressed() override {}
    void UpdateCommandBar() override {}
    void UpdateMenuCursor();

    int GetFirstVisibleRow() const { return m_nFirstVisibleRow; }
    void SetFirstVisibleRow(int row) { m_nFirstVisibleRow = row; }

protected:
    int m_nFirstVisibleRow;
    CFont* m_pListFont;
    int m_nValue[2];
    bool m_bFlag;
};

// Interim: the career hubs' base with the blocked item the popups save and give back; the
// career issues give it the hub itself.
class CComposeMainMenu : public CMainMenu {
public:
    explicit CComposeMainMenu(CMenuFactory* factory) : CMainMenu(factory), m_nBlockMenuId(-1) {}
    int GetBlockMenuId() const { return m_nBlockMenuId; }
    void SetBlockMenuId(int id) { m_nBlockMenuId = id; }

protected:
    int m_nBlockMenuId;
};

class CMiniMenu {
public:
    CMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    virtual ~CMiniMenu();
    CMiniMenu(const CMiniMenu&) = delete;
    CMiniMenu& operator=(const CMiniMenu&) = delete;

    // What choosing an item does.
    virtual void GoNext(int item) = 0;
    // Closes the nested popup, if any.
    virtual void GoBack();

    bool InSubMenu() const { return m_pSubMenu != nullptr; }
    void DoGoNext(int item);
    // The item count and the texts of the innermost open popup.
    int GetMenuItemCount() const;
    std::vector<int> StrIds() const;
    CMiniMenu* GetSubMenu() const { return m_pSubMenu; }

protected:
    // Opens a nested popup (owned); one already open is closed first.
    void OpenSubMenu(CMiniMenu* sub);

    CComposeMainMenu* m_pHub;
    CMenuFactory* m_pFactory;
    std::vector<int> m_StrIds;
    CMiniMenu* m_pSubMenu;
    int m_nSavedBlockMenuId;
};
