/*
 * Keeps a list menu's cursor inside a scrolling window and runs a chain of nested mini menus. Each
 * cursor move stops at the list's ends, then shifts the window to contain it. A mini menu owns at
 * most one submenu, and choices and item queries go to the innermost one.
 */
#include "screens/menu/MainMenu.h"

#include "screens/ScreensApp.h"
#include "engine/MenuStyle.h"

CMainMenu::CMainMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nFirstVisibleRow(0)
{
    m_bNextShown = false;
    m_bBackShown = false;
    // Bits 0, 1, 5 and 6.
    SetMenuSFXFlag(99);
}

void CMainMenu::OnItemMoveDown()
{
    if (m_nCurrentItem < m_nItemCount - 1)
        ++m_nCurrentItem;
    UpdateMenuCursor();
}

void CMainMenu::OnItemMoveUp()
{
    if (m_nCurrentItem > 0)
        --m_nCurrentItem;
    UpdateMenuCursor();
}

void CMainMenu::UpdateMenuCursor()
{
    // Scrolls just far enough to make the item the last visible row: with 5 rows starting at 0,
    // item 5 gives 5 - 4 = 1.
    if (m_nFirstVisibleRow + kVisibleRows - 1 < m_nCurrentItem)
        m_nFirstVisibleRow = m_nCurrentItem - (kVisibleRows - 1);
    if (m_nFirstVisibleRow > m_nCurrentItem)
        m_nFirstVisibleRow = m_nCurrentItem;
    // With no item chosen (-1) the window still starts at a real row.
    if (m_nFirstVisibleRow < 0)
        m_nFirstVisibleRow = 0;
}

CMiniMenu::CMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory)
    : m_pHub(hub)
    , m_pFactory(factory)
    , m_pSubMenu(nullptr)
    , m_nSavedBlockMenuId(hub ? hub->GetBlockMenuId() : -1)
{
}

CMiniMenu::~CMiniMenu()
{
    // Must come before the restore below: the submenu's destructor writes its own saved id to its
    // hub.
    delete m_pSubMenu;
    m_pSubMenu = nullptr;
    if (m_pHub)
        m_pHub->SetBlockMenuId(m_nSavedBlockMenuId);
}

void CMiniMenu::GoBack()
{
    delete m_pSubMenu;
    m_pSubMenu = nullptr;
}

void CMiniMenu::OpenSubMenu(CMiniMenu* sub)
{
    // Takes ownership, so sub must come from new and not be the submenu already open.
    delete m_pSubMenu;
    m_pSubMenu = sub;
}

void CMiniMenu::DoGoNext(int item)
{
    if (m_pSubMenu)
        m_pSubMenu->DoGoNext(item);
    else
        GoNext(item);
}

int CMiniMenu::GetMenuItemCount() const
{
    const CMiniMenu* m = this;
    while (m->m_pSubMenu)
        m = m->m_pSubMenu;
    return static_cast<int>(m->m_StrIds.size());
}

std::vector<int> CMiniMenu::StrIds() const
{
    const CMiniMenu* m = this;
    while (m->m_pSubMenu)
        m = m->m_pSubMenu;
    return m->m_StrIds;
}
