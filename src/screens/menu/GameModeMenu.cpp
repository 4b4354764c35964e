/*
 * Shows nine tiles and turns the chosen one into a factory mode and a change of screen. One index
 * from 0 to 8 ties it together: it picks the text, the layout area, the icon and the case in
 * GoNext, so those orders must stay the same. OnEnter clears settings left by an earlier flow,
 * fills the texts and then chooses the label font that DrawItems reads.
 */
#include "screens/menu/GameModeMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

GV_MENU_SCREEN(MENU_GAME_MODE, CGameModeMenu);

namespace {

// Both tables run in the order of the cases in GoNext: entry 3 is text 143, area "training" and
// the training mode. A new mode needs an entry in each, an icon after the last one and a larger
// kItems.
const int kGameModeMenuTextID[CGameModeMenu::kItems] = {1454, 1162, 82, 143, 1453, 81, 180, 78, 171};
const char* const kAreaNames[CGameModeMenu::kItems] = {"manager", "online", "leagues",  "training", "player",
                                                       "cups",    "penalty", "trophies", "replays"};
constexpr int kGameModeTitleText = 1593;
// The icons of the nine modes in Interface_Common, and where a tile's label starts.
constexpr int kFirstIcon = 140;
constexpr int kLabelInset = 42;

} // namespace

CGameModeMenu::CGameModeMenu(CMenuFactory* factory)
    : CMainMenu(factory)
{
    m_bBackShown = true;
    m_nCurrentItem = -1;
}

int CGameModeMenu::GetItemText(int item)
{
    return item >= 0 && item < kItems ? kGameModeMenuTextID[item] : -1;
}

void CGameModeMenu::ClearPlayerSeq()
{
    if (!m_pFactory)
        return;
    int* seq = m_pFactory->GetPlayerSequence();
    for (int i = 0; i < CMenuFactory::kSequence; ++i)
        seq[i] = i;
}

void CGameModeMenu::OnEnter()
{
    m_nFirstVisibleRow = 0;
    m_nCurrentItem = -1;
    m_nItemCount = kItems;
    for (int i = 0; i < kItems; ++i)
        m_nItemText[i] = kGameModeMenuTextID[i];
    if (m_pGame) {
        // A penalty or participation mode set for an earlier match is dropped here, before a new
        // way to play is chosen.
        m_pGame->SetPenaltyMode(false);
        if (CAIManager* ai = m_pGame->GetAIManager())
            if (CDevice* device = ai->GetDevice())
                device->m_NewMatchInfo.participationMode = 0;
    }
    m_nTouchHighlight = 0;
    ClearPlayerSeq();
    // Must follow the loop that fills m_nItemText, because those texts are what gets measured.
    m_nLabelFont = ChooseLabelFont();
}

int CGameModeMenu::ChooseLabelFont()
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetLayout(kAreaNames[0]);
    // The first tile's width stands for all nine. With the fallback of 152 a label gets 152 - 42 -
    // 6 = 104 pixels, by the same subtraction DrawItems makes.
    const int width = (e ? e->w : 152) - kLabelInset - 6;
    // A font that is missing, or too wide for a single label, is passed over; if none passes, the
    // body font is returned even so.
    for (int font : {FONT_BUTTON, FONT_LABEL, FONT_BODY}) {
        bool all = Font(font) != nullptr;
        for (int i = 0; all && i < kItems; ++i)
            all = Fits(Font(font), StringInGame::GetText(m_nItemText[i]), width, 2);
        if (all)
            return font;
    }
    return FONT_BODY;
}

void CGameModeMenu::GoBack()
{
    m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
}

void CGameModeMenu::GoNext()
{
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    switch (m_nCurrentItem) {
    case 0:
        m_pFactory->SetFactoryMode(FACTORY_MODE_ML_CAREER);
        // The career is entered before the change of screen because CLoadArchiveMenu asks the
        // tournament for its save and its current kind.
        if (tournament)
            tournament->EnterTournament(CL_MANAGER_CAREER);
        m_pFactory->ChangeMenu(MENU_LOAD_ARCHIVE, 0, 0);
        break;
    case 1:
        m_pFactory->SetFactoryMode(FACTORY_MODE_GV_LEAGUE);
        m_pFactory->ChangeMenu(MENU_GV_RULE, 0, 0);
        break;
    case 2:
        // Leagues and cups open the same screen, so the factory mode set here is what tells them
        // apart.
        m_pFactory->SetFactoryMode(FACTORY_MODE_LEAGUES);
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MODE, 0, 0);
        break;
    case 3:
        m_pFactory->SetFactoryMode(FACTORY_MODE_TRAINING);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        break;
    case 4:
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CAREER);
        if (tournament)
            tournament->EnterTournament(CL_PLAYER_CAREER);
        m_pFactory->ChangeMenu(MENU_LOAD_ARCHIVE, 0, 0);
        break;
    case 5:
        m_pFactory->SetFactoryMode(FACTORY_MODE_CUPS);
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MODE, 0, 0);
        break;
    case 6:
        m_pFactory->SetFactoryMode(FACTORY_MODE_SHOOT_OUT);
        m_pFactory->ChangeMenu(MENU_TEAM_SELECTION, 0, 0);
        break;
    case 7:
        // Trophies and replays leave the factory mode as it was.
        m_pFactory->ChangeMenu(MENU_TROPHIES, 0, 0);
        break;
    case 8:
        m_pFactory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
        break;
    default:
        break;
    }
}

void CGameModeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kGameModeTitleText); }

void CGameModeMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    ASprite* icons = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE_COMMON, 0) : nullptr;
    for (int i = 0; i < kItems; ++i) {
        const int area = FindArea(kAreaNames[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        // The highlight mask holds one bit per area; the range test keeps the shift within its 32
        // bits, as a negative or larger shift is undefined.
        const bool pressed = (area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area)))
                             || (m_nClickEffect >= 0 && m_nCurrentItem == i);
        const bool lit = pressed || m_nCurrentItem == i || GetFocusArea() == area;
        Row(g, e->x, e->y, e->w, e->h, lit);
        // A teal edge on the left marks the tile the finger or the keys are on.
        if (lit) {
            g->SetARGBColor(kTeal);
            g->FillRect(e->x + 1, e->y + 6, 3, e->h - 12);
            g->SetARGBColor(0xFFFFFFFF);
        }
        if (icons)
            icons->PaintFrame(g, kFirstIcon + i, e->x + 6, e->y + (e->h - 32) / 2);
        FitLabel(g, Font(m_nLabelFont), Font(FONT_BODY), StringInGame::GetText(m_nItemText[i]), e->x + kLabelInset,
                 e->y + e->h / 2, e->w - kLabelInset - 6, false, kText);
    }
}
