/*
 * Prepares a match, on one screen for training and on another for a competition's settings. The
 * training screen turns the chosen item into a game mode, puts both squads back in index order and
 * switches the game to the match state; its GoNext then adds stadium and weather. The settings
 * screen copies length and difficulty from the device into m_nValue on entry, changes them there,
 * and writes them back only in GoNext, so going back drops the changes. The factory mode steers
 * which rows it shows and which screen follows.
 */
#include "screens/menu/TrainingMenu.h"

#include "screens/ScreensApp.h"
#include "app/GameState.h"
#include "competition/IMatchRuler.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_TRAINING, CTrainingMenu);
GV_MENU_SCREEN(MENU_MATCH_SETTINGS, CMatchSettingsMenu);

namespace {

constexpr int kTrainingTitle = 143;
const int kTrainingMainItemText[3] = {231, 232, 233};
const char* const kTrainingArea[3] = {"course1", "course2", "free"};
// Game modes of the two courses and of free training.
const int kTrainingGameMode[3] = {7, 8, 5};

constexpr int kSettingsTitle = 1595;
// A label and its values per item.
const int TrainingSettingsStringID[15] = {101, 22, 23, 24, 25, 102, 26, 27, 28, 29, 30, 103, 31, 335, 86};
// The label of item i is at kItemFirst[i] and its values follow directly. Value 3 of item 1 is
// entry 5 + 1 + 3 = 9, text 29. The last item has three value texts, and m_nGroupValues decides
// whether the third can be reached.
const int kItemFirst[3] = {0, 5, 11};
const int kItemCount[3] = {4, 5, 2};
const int kGroupMode[2] = {FACTORY_MODE_NEW_COMPETITION, FACTORY_MODE_MANUAL_DRAW};

} // namespace

// ---- training -------------------------------------------------------------------------------

CTrainingMenu::CTrainingMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
}

void CTrainingMenu::OnEnter()
{
    SetupBackground();
    m_nItemCount = 3;
    // No button is chosen yet. OnItemPressed treats -1 as item 0.
    m_nCurrentItem = -1;
}

void CTrainingMenu::OnExit()
{
    m_bNextShown = false;
    m_bBackShown = true;
}

void CTrainingMenu::OnItemPressed()
{
    const int item = m_nCurrentItem >= 0 && m_nCurrentItem < 3 ? m_nCurrentItem : 0;
    if (m_pGame)
        m_pGame->SetGameMode(kTrainingGameMode[item]);
    if (CTeamManager* tm = MatchSetup::Teams(m_pGame))
        for (int s = 0; s < 2; ++s) {
            // Each slot gets its own index back, replacing any order left there before. The call
            // after the loop then works on the complete squad.
            for (int i = 0; i < CTeam::kSquadSize; ++i)
                tm->GetTeam(s)->m_SquadSlot[i].current = uint8_t(i);
            tm->GetTeam(s)->UpdatePlayerStatisticBySubstitutions();
        }
    if (CDevice* d = MatchSetup::Device(m_pGame))
        d->m_NewMatchInfo.participationMode = 0;
    if (m_pGame)
        m_pGame->SetGameState(CGameState::GS_MATCH);
}

// OnItemPressed alone leaves stadium and weather as they are. This path sets both and also records
// the stadium as played.
void CTrainingMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    OnItemPressed();
    if (CDevice* d = MatchSetup::Device(m_pGame)) {
        d->m_NewMatchInfo.stadium = kTrainingStadium;
        d->m_NewMatchInfo.weather = 0;
    }
    if (CMyAchievement* a = m_pGame ? m_pGame->GetAchievement() : nullptr)
        a->SetStadiumPlayed(kTrainingStadium);
}

void CTrainingMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_pGame)
        m_pGame->SetGameMode(0);
    m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
}

void CTrainingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTrainingTitle); }

void CTrainingMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    // The buttons slide in over the first seven frames the screen is ever shown.
    const int enter = m_nEnterFrames < 7 ? 7 - m_nEnterFrames : 0;
    // OnEnter does not reset this count, so on a later visit the buttons stand in place at once.
    ++m_nEnterFrames;
    for (int i = 0; i < 3; ++i) {
        const int area = FindArea(kTrainingArea[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        // There is one highlight bit per area. The range is tested first because a shift by a
        // negative count, or by 32 or more, is undefined.
        const bool held = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
        // The further down a button, the further it travels: the offsets are 84, 168 and 252
        // pixels on the first frame, 72, 144 and 216 on the second, and 0 from the eighth on.
        const int x = e->x + enter * 12 * (i + 1);
        Row(g, x, e->y, e->w, e->h, held || i == m_nCurrentItem);
        Text(g, Font(FONT_BUTTON), kTrainingMainItemText[i], x + e->w / 2, e->y + e->h / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
}

// ---- match settings -------------------------------------------------------------------------

CMatchSettingsMenu::CMatchSettingsMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = true;
    m_bBackShown = true;
}

// A result of 0 means that the item has nothing to step through; callers test for it before they
// divide by the count. For item 2 the answer depends on what OnEnter found.
int CMatchSettingsMenu::GetValueCount(int item) const
{
    if (item == 2)
        return m_bGroupHidden ? 0 : m_nGroupValues;
    return item >= 0 && item < 2 ? kItemCount[item] : 0;
}

void CMatchSettingsMenu::OnEnter()
{
    SetupBackground();
    // Coming back from that screen keeps the values and flags of the earlier visit, which the
    // lines below would overwrite.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nValue[0] = m_nValue[1] = m_nValue[2] = 0;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int mode = m_pFactory->GetFactoryMode();
    const bool league = t && t->IsInTournament() && t->GetCurTourType() == 1;
    m_bGroupHidden = league || mode == FACTORY_MODE_ML_CAREER || mode == FACTORY_MODE_BAL_CAREER;
    m_nGroupValues = t && t->GetCurTourType() == 2 ? 3 : 2;
    m_nItemCount = m_bGroupHidden ? 2 : 3;
    m_nCurrentItem = 0;
    if (CDevice* d = MatchSetup::Device(m_pGame)) {
        // A stored value outside the item's choices falls back to 0, because m_nValue later serves
        // as an index into the text table.
        m_nValue[0] = d->m_NewMatchInfo.matchLength >= 0 && d->m_NewMatchInfo.matchLength < 4 ? d->m_NewMatchInfo.matchLength : 0;
        m_nValue[1] = d->m_NewMatchInfo.difficulty >= 0 && d->m_NewMatchInfo.difficulty < 5 ? d->m_NewMatchInfo.difficulty : 0;
    }
}

void CMatchSettingsMenu::OnItemMoveLeft()
{
    const int n = GetValueCount(m_nCurrentItem);
    // Adding n - 1 steps back without going below 0: with four values, 0 becomes 3.
    if (n > 0)
        m_nValue[m_nCurrentItem] = (m_nValue[m_nCurrentItem] + n - 1) % n;
}

void CMatchSettingsMenu::OnItemMoveRight()
{
    const int n = GetValueCount(m_nCurrentItem);
    if (n > 0)
        m_nValue[m_nCurrentItem] = (m_nValue[m_nCurrentItem] + 1) % n;
}

void CMatchSettingsMenu::UpdateTouchpad()
{
    MatchSetup::AimArrowTap(this, m_pGame);
    CMenu::UpdateTouchpad();
}

bool CMatchSettingsMenu::IsAreaFocusable(int area) const
{
    if (!CMenu::IsAreaFocusable(area))
        return false;
    const _TouchArea& a = GetCurrentTouchList()->areas[area];
    if (a.action == ACTION_LEFT || a.action == ACTION_RIGHT)
        return false;
    // A pick area's param is its row. With the group hidden m_nItemCount is 2, so row 2 cannot
    // take the focus. The arrows are refused above because the left and right keys already change
    // the focused row.
    return a.action != ACTION_PICK || a.param < m_nItemCount;
}

bool CMatchSettingsMenu::OnKeyHorizontal(int dx) { return StepFocusedRow(dx); }

void CMatchSettingsMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (CDevice* d = MatchSetup::Device(m_pGame)) {
        d->m_NewMatchInfo.difficulty = m_nValue[1];
        d->m_NewMatchInfo.matchLength = m_nValue[0];
    }
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    // A running competition receives the settings as well as the device; without one, only the
    // device does.
    if (IMatchRuler* r = t && t->IsInTournament() ? t->GetCurTournament() : nullptr) {
        r->SetDifficult(m_nValue[1]);
        r->SetTimeType(m_nValue[0]);
    }
    const int mode = m_pFactory->GetFactoryMode();
    if (mode == FACTORY_MODE_ML_CAREER) {
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        return;
    }
    if (mode == FACTORY_MODE_BAL_CAREER) {
        m_pFactory->ChangeMenu(MENU_BAL_RULES, 0, 0);
        return;
    }
    // Value 2 can only be reached when OnEnter allowed three group values. It is handled before
    // kGroupMode is used, since that array has just two entries.
    if (!m_bGroupHidden && m_nValue[2] == 2) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_CUPS);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        return;
    }
    const int group = m_bGroupHidden ? 0 : m_nValue[2] & 1;
    m_pFactory->SetFactoryMode(kGroupMode[group]);
    const bool picker = kGroupMode[group] == FACTORY_MODE_NEW_COMPETITION;
    m_pFactory->ChangeMenu(picker ? MENU_CUP_TEAM_SELECTION : MENU_MANUAL_GROUP, 0, 0);
}

void CMatchSettingsMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    const bool gvLeague = m_pFactory->GetFactoryMode() == FACTORY_MODE_GV_LEAGUE;
    m_pFactory->ChangeMenu(gvLeague ? MENU_MAIN : MENU_LOAD_ARCHIVE, 0, 0);
}

void CMatchSettingsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSettingsTitle); }

void CMatchSettingsMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    char name[16];
    for (int i = 0; i < m_nItemCount; ++i) {
        std::snprintf(name, sizeof name, "row%d", i);
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(name));
        if (!e)
            continue;
        Row(g, e->x, e->y, e->w, e->h, i == m_nCurrentItem);
        Text(g, Font(FONT_BUTTON), TrainingSettingsStringID[kItemFirst[i]], e->x + 12, e->y + e->h / 2,
             CGraphics::LEFT | CGraphics::VCENTER, kText);
        const int n = GetValueCount(i);
        // The remainder keeps the text index within the item's own values.
        const int value = n > 0 ? m_nValue[i] % n : 0;
        // The value is centred at 368, midway between the arrow tips at 280 and 456.
        Text(g, Font(FONT_BUTTON), TrainingSettingsStringID[kItemFirst[i] + 1 + value], 368, e->y + e->h / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        g->SetARGBColor(kTeal);
        const int cy = e->y + e->h / 2;
        g->FillTriangle(280, cy, 292, cy - 8, 292, cy + 8);
        g->FillTriangle(456, cy, 444, cy - 8, 444, cy + 8);
        g->SetARGBColor(0xFFFFFFFF);
    }
}
