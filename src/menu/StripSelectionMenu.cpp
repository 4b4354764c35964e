/*
 * Lets both sides pick one of two kits and draws the chosen shirts. OnEnter loads four textures,
 * two for each team, and OnExit frees them; DrawSide picks from them by side and kit number, so
 * the move handlers change numbers only and load nothing. Up and down flip one side's kit, while
 * left and right step through the four pairs in kStripTypes. GoNext copies both numbers into the
 * match info before it leaves the screen.
 */
#include "menu/StripSelectionMenu.h"

#include "app/GameApp.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/Device.h"
#include "menu/MatchSetup.h"
#include "menu/MenuFactory.h"
#include "menu/MenuIds.h"
#include "menu/MenuRegistry.h"
#include "menu/MenuStyle.h"

GV_MENU_SCREEN(MENU_STRIP_SELECTION, CStripSelectionMenu);

namespace {

constexpr int kTitleText = 1623;
constexpr int kFirstKitText = 182;
// Home kit, away kit.
const int kStripTypes[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

} // namespace

CStripSelectionMenu::CStripSelectionMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bBackShown = true;
    m_bNextShown = true;
}

CStripSelectionMenu::~CStripSelectionMenu() { FreeKits(); }

void CStripSelectionMenu::FreeKits()
{
    for (CGLImage*& k : m_pKitTexture) {
        delete k;
        // A null slot makes a repeated call harmless, as when OnExit and then the destructor both
        // free the kits.
        k = nullptr;
    }
}

// One null slot is enough for false, and a side whose team id is below 0 leaves two of them.
bool CStripSelectionMenu::HasKits() const
{
    for (CGLImage* k : m_pKitTexture)
        if (!k)
            return false;
    return true;
}

void CStripSelectionMenu::BuildStripTexture()
{
    // Freeing first keeps a reload from leaking and leaves null in the slots skipped below.
    FreeKits();
    const int home = m_pFactory->GetTeamValue(0).teamId, away = m_pFactory->GetTeamValue(1).teamId;
    for (int k = 0; k < 4; ++k) {
        // Slots 0 and 1 hold the home team's kits 0 and 1, slots 2 and 3 the away team's; k = 3
        // loads away kit 1.
        const int team = k < 2 ? home : away;
        if (team >= 0)
            m_pKitTexture[k] = MatchSetup::LoadKit(team, k & 1);
    }
}

void CStripSelectionMenu::OnEnter()
{
    SetupBackground();
    // Comes before the early return because OnExit freed the textures, so they are needed
    // whichever screen came before.
    BuildStripTexture();
    // A return from this screen keeps the kits, button flags and scroll offsets; one from
    // MENU_STRATEGY keeps only the kits.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    // The same team on both sides starts in its two different kits.
    if (m_pFactory->GetPreMenuID() != MENU_STRATEGY) {
        // Pair 2 is {0, 1}, home kit 0 against away kit 1; different teams start with pair 0, kit
        // 0 for both.
        m_nKitCombination = m_pFactory->GetTeamValue(0).teamId == m_pFactory->GetTeamValue(1).teamId ? 2 : 0;
        m_nHomeKit = kStripTypes[m_nKitCombination][0];
        m_nAwayKit = kStripTypes[m_nKitCombination][1];
    }
    m_bBackShown = m_bNextShown = true;
    m_pFactory->ResetScrollOffsets();
}

void CStripSelectionMenu::OnExit() { FreeKits(); }

void CStripSelectionMenu::OnItemMoveUp() { m_nHomeKit ^= 1; }
void CStripSelectionMenu::OnItemMoveDown() { m_nAwayKit ^= 1; }

void CStripSelectionMenu::OnItemMoveRight()
{
    m_nKitCombination = (m_nKitCombination + 1) % 4;
    m_nHomeKit = kStripTypes[m_nKitCombination][0];
    m_nAwayKit = kStripTypes[m_nKitCombination][1];
}

void CStripSelectionMenu::OnItemMoveLeft()
{
    // Adding 3 steps back by one modulo 4 without a negative remainder: 0 becomes 3 and 2 becomes
    // 1.
    m_nKitCombination = (m_nKitCombination + 3) % 4;
    m_nHomeKit = kStripTypes[m_nKitCombination][0];
    m_nAwayKit = kStripTypes[m_nKitCombination][1];
}

void CStripSelectionMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ClearPlayerFormationOffset();
    // Stored ahead of both exits below, so the kits are in place before the game state or the menu
    // changes.
    if (CDevice* d = MatchSetup::Device(m_pGame)) {
        d->m_NewMatchInfo.kit[0] = int16_t(m_nHomeKit);
        d->m_NewMatchInfo.kit[1] = int16_t(m_nAwayKit);
    }
    if (m_pFactory->GetFactoryMode() == 2) {
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
        return;
    }
    m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
}

void CStripSelectionMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_pFactory->GetFactoryMode() == 2) {
        m_pFactory->ChangeMenu(MENU_TEAM_SELECTION, 0, 0);
        return;
    }
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Stays the target outside a tournament and when there is no game object.
    int target = MENU_SETTING;
    if (t && t->IsInTournament()) {
        switch (t->GetCurTourType()) {
        case 16: target = MENU_MASTER_LEAGUE; break;
        case 17: target = MENU_BECOME_LEGEND; break;
        case 15: target = MENU_GV_LEAGUE_MAIN; break;
        default: target = MENU_CUP_LEAGUE_MAIN; break;
        }
    }
    m_pFactory->ChangeMenu(target, 0, 0);
}

void CStripSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CStripSelectionMenu::DrawSide(CGraphics* g, const char* name, int side)
{
    using namespace MenuStyle;
    const int area = FindArea(name);
    const MenuLayoutEntry* e = GetAreaLayout(area);
    if (!e)
        return;
    // The bounds keep the shift within 32 bits; an area outside them is drawn as not held.
    const bool held = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
    Row(g, e->x, e->y, e->w, e->h, held);
    const TeamValue& v = m_pFactory->GetTeamValue(side);
    m_pFactory->DrawFlag(g, v.teamId, e->x + 10, e->y + 10);
    const char* team = v.teamId >= 0 ? CDataBase::GetTeamName(v.teamId) : "";
    FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), team ? team : "", e->x + 64, e->y + 26, e->w - 72, false, kText);
    // The shirt a little larger than in the sheet, centred under the name.
    const int kit = side == 0 ? m_nHomeKit : m_nAwayKit;
    constexpr float kScale = 1.15f;
    const int w = int(MatchSetup::kShirtW * kScale);
    // Half of the width left over centres the scaled shirt; away kit 1 comes from slot 1 * 2 + 1 =
    // 3.
    MatchSetup::DrawShirt(g, m_pKitTexture[side * 2 + kit], e->x + (e->w - w) / 2, e->y + 50, kScale);
    // Which kit, between the arrows that change it.
    const int y = e->y + e->h - 22;
    // Kit 0 shows text 182, kit 1 text 183.
    Text(g, Font(FONT_BUTTON), kFirstKitText + kit, e->x + e->w / 2, y, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    g->SetARGBColor(kTeal);
    g->FillTriangle(e->x + 24, y, e->x + 36, y - 8, e->x + 36, y + 8);
    g->FillTriangle(e->x + e->w - 24, y, e->x + e->w - 36, y - 8, e->x + e->w - 36, y + 8);
    g->SetARGBColor(0xFFFFFFFF);
}

void CStripSelectionMenu::DrawItems(CGraphics* g)
{
    DrawSide(g, "home", 0);
    DrawSide(g, "away", 1);
}
