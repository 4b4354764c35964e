/*
 * Draws the editor's hubs as lists of button plates and turns the chosen plate into a menu change.
 * CEditorHubMenu does the shared work: it resets the cursor and the entry animation in OnEnter and
 * draws the plates in DrawItems. Each derived class supplies a text table, a title and its own
 * GoBack and GoNext. A function that needs a team goes through PickTeam, which leaves the factory
 * mode behind for the screens that follow. The other choices change the menu directly.
 */
#include "screens/menu/EditorHubMenus.h"

#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

GV_MENU_SCREEN(MENU_EDITOR, CEditorMenu);
GV_MENU_SCREEN(MENU_EDITOR_TEAM, CEditorTeamMenu);
GV_MENU_SCREEN(MENU_EDITOR_PLAYER, CEditorPlayerMenu);
GV_MENU_SCREEN(MENU_EDITOR_TEAM_EDIT, CEditorTeamEditMenu);
GV_MENU_SCREEN(MENU_TRANSFER_EDITOR, CTransferEditorMenu);

using namespace MenuStyle;

namespace {

// The index of a text in its table is also the case number in the owning hub's GoNext, so a table
// and its switch must be reordered together. Text 1396, for example, stands at index 1 in
// kLanguageTextID but at index 0 in editorTeamEditMenuItem, and both places lead to the line-up
// step.
const int editorMenuItem[4] = {122, 332, 1401, 1392};
const int kLanguageTextID[5] = {1397, 1396, 1381, 1398, 1399};
const int editorPlayerMenuItem[1] = {1394};
const int editorTeamEditMenuItem[4] = {1396, 1397, 1398, 1399};
const int transferEditorMenuItem[7] = {1403, 1396, 1397, 1404, 1398, 1399, 1392};
const char* const kItemAreas[7] = {"item0", "item1", "item2", "item3", "item4", "item5", "item6"};
// The plates slide in from these directions while they fade in.
constexpr int kEnterFrames = 7;
// Pixels of offset for each frame still to run, repeating after four plates. Plate 0 is first
// drawn with 6 frames left, at 12 pixels right and 36 up, and reaches its place when none are
// left.
const int kEnterShift[4][2] = {{2, -6}, {15, -1}, {-13, 2}, {1, 6}};

constexpr int kResetOperation = 8;

} // namespace

// Keeps the pointer to the texts, not a copy, so the table must outlive the screen. The count may
// not exceed the table's length nor the seven names in kItemAreas.
CEditorHubMenu::CEditorHubMenu(CMenuFactory* factory, const int* texts, int count, int title, bool animated)
    : CMainMenu(factory)
    , m_pTexts(texts)
    , m_nCount(count)
    , m_nTitle(title)
    , m_bAnimated(animated)
    , m_nEnterFrame(0)
{
    m_bBackShown = true;
    m_nCurrentItem = -1;
}

// Entering clears the choice: with the cursor at -1, GoNext does nothing until a plate is chosen.
// The animation starts over as well.
void CEditorHubMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nFirstVisibleRow = 0;
    m_nItemCount = m_nCount;
    m_nEnterFrame = 0;
}

// The mode is set before the change so that the picker already finds it when it is entered.
void CEditorHubMenu::PickTeam(int mode)
{
    m_pFactory->SetFactoryMode(mode);
    m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
}

void CEditorHubMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitle); }

void CEditorHubMenu::DrawItems(CGraphics* g)
{
    // The frame advances with drawing and before its first use, so the animation shows frames 1 to
    // 7 and then rests. Hubs without animation use frame 7 at once, which gives no offset and full
    // opacity.
    if (m_bAnimated && m_nEnterFrame < kEnterFrames)
        ++m_nEnterFrame;
    const int n = m_bAnimated ? m_nEnterFrame : kEnterFrames;
    const int left = kEnterFrames - n;
    for (int i = 0; i < m_nCount; ++i) {
        const int area = FindArea(kItemAreas[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const int dx = kEnterShift[i % 4][0] * left, dy = kEnterShift[i % 4][1] * left;
        // The bounds on the area come before the shift because a 32-bit mask can't be shifted by a
        // negative amount or by 32 and more.
        const bool pressed = (area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area)))
                             || (m_nClickEffect >= 0 && m_nCurrentItem == i);
        const bool lit = pressed || m_nCurrentItem == i || GetFocusArea() == area;
        Row(g, e->x + dx, e->y + dy, e->w, e->h, lit);
        if (lit) {
            g->SetARGBColor(kTeal);
            g->FillRect(e->x + dx + 1, e->y + dy + 6, 3, e->h - 12);
        }
        // The label fades in through its alpha: 36 on frame 1 (255 / 7) and 255 on frame 7. The
        // mask below leaves the colour's red, green and blue as they are.
        const uint32_t alpha = uint32_t(n * 255 / kEnterFrames) << 24;
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(m_pTexts[i]), e->x + dx + e->w / 2,
                 e->y + dy + e->h / 2, e->w - 16, true, (lit ? kGold : kText) & (0x00FFFFFF | alpha));
        g->SetARGBColor(0xFFFFFFFF);
    }
}

CEditorMenu::CEditorMenu(CMenuFactory* factory)
    : CEditorHubMenu(factory, editorMenuItem, 4, 1393, true)
{
}

void CEditorMenu::GoBack() { m_pFactory->ChangeMenu(MENU_MAIN, 0, 0); }

void CEditorMenu::GoNext()
{
    switch (m_nCurrentItem) {
    case 0: m_pFactory->ChangeMenu(MENU_EDITOR_TEAM, 0, 0); break;
    case 1: PickTeam(FACTORY_MODE_EDITOR_RENAME_PLAYER); break;
    case 2: m_pFactory->ChangeMenu(MENU_EDITOR_DB_CHECKING, 0, 0); break;
    case 3:
        // The reset screen is opened with the operation already stored in the factory.
        m_pFactory->m_nEditorOperation = kResetOperation;
        m_pFactory->ChangeMenu(MENU_TRANSFER_RESET, 0, 0);
        break;
    default: break;
    }
}

CEditorTeamMenu::CEditorTeamMenu(CMenuFactory* factory)
    : CEditorHubMenu(factory, kLanguageTextID, 5, 1400, false)
{
}

void CEditorTeamMenu::GoBack() { m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0); }

void CEditorTeamMenu::GoNext()
{
    switch (m_nCurrentItem) {
    case 0: PickTeam(FACTORY_MODE_EDITOR_FORMATION); break;
    case 1: PickTeam(FACTORY_MODE_EDITOR_LINEUP); break;
    case 2:
        // A transfer always starts again with the team that gives the player.
        m_pFactory->m_nTeamPickStep = 0;
        PickTeam(FACTORY_MODE_EDITOR_MOVE_SOURCE);
        break;
    case 3: PickTeam(FACTORY_MODE_EDITOR_RENAME_TEAM); break;
    case 4: PickTeam(FACTORY_MODE_EDITOR_RENAME_ABBR); break;
    default: break;
    }
}

CEditorPlayerMenu::CEditorPlayerMenu(CMenuFactory* factory)
    : CEditorHubMenu(factory, editorPlayerMenuItem, 1, 1395, true)
{
}

void CEditorPlayerMenu::GoBack() { m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0); }

void CEditorPlayerMenu::GoNext()
{
    if (m_nCurrentItem == 0)
        PickTeam(FACTORY_MODE_EDITOR_RENAME_PLAYER);
}

CEditorTeamEditMenu::CEditorTeamEditMenu(CMenuFactory* factory)
    : CEditorHubMenu(factory, editorTeamEditMenuItem, 4, 1400, true)
{
}

void CEditorTeamEditMenu::GoBack() { m_pFactory->ChangeMenu(MENU_EDITOR_TEAM, 0, 0); }

void CEditorTeamEditMenu::GoNext()
{
    switch (m_nCurrentItem) {
    case 0: PickTeam(FACTORY_MODE_EDITOR_LINEUP); break;
    case 1: PickTeam(FACTORY_MODE_EDITOR_FORMATION); break;
    case 2: PickTeam(FACTORY_MODE_EDITOR_RENAME_TEAM); break;
    case 3: PickTeam(FACTORY_MODE_EDITOR_RENAME_ABBR); break;
    default: break;
    }
}

CTransferEditorMenu::CTransferEditorMenu(CMenuFactory* factory)
    : CEditorHubMenu(factory, transferEditorMenuItem, 7, 1405, true)
{
}

void CTransferEditorMenu::GoBack() { m_pFactory->ChangeMenu(MENU_MAIN, 0, 0); }

void CTransferEditorMenu::GoNext()
{
    switch (m_nCurrentItem) {
    case 0:
        // Step 0 is the team that gives the player, so a transfer broken off earlier isn't carried
        // on.
        m_pFactory->m_nTeamPickStep = 0;
        PickTeam(FACTORY_MODE_EDITOR_MOVE_SOURCE);
        break;
    case 1: PickTeam(FACTORY_MODE_EDITOR_LINEUP); break;
    case 2: PickTeam(FACTORY_MODE_EDITOR_FORMATION); break;
    case 3: PickTeam(FACTORY_MODE_EDITOR_RENAME_PLAYER); break;
    case 4: PickTeam(FACTORY_MODE_EDITOR_RENAME_TEAM); break;
    case 5: PickTeam(FACTORY_MODE_EDITOR_RENAME_ABBR); break;
    case 6:
        m_pFactory->m_nEditorOperation = kResetOperation;
        m_pFactory->ChangeMenu(MENU_TRANSFER_RESET, 0, 0);
        break;
    default: break;
    }
}
