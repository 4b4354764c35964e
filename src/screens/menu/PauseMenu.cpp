/*
 * Runs the menu shown over a paused match and the two-item menu that follows a shoot-out. On entry
 * the pause menu reads the match state, period, game mode and multiplayer manager, and from them
 * picks one text table together with its item count and touch variant; moving, choosing and
 * drawing then work on that table. A choice is acted on by its text id, not its position, and
 * opens another menu, asks for confirmation through flags kept in the factory, starts a replay or
 * lifts the pause. The second menu has a fixed list and switches the game state directly.
 */
#include "screens/menu/PauseMenu.h"

#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "screens/menu/MatchUnderMenu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

GV_MENU_SCREEN(MENU_PAUSE, CPauseMenu);

namespace {

// Each table lists text ids in row order, and the index is the item number. GoNext switches on the
// text id, so a row can sit at a different index in each table. The longest has seven entries, as
// many as kPauseItemArea names; a longer one needs more area names and a larger kMaxItems, or
// DrawItems leaves its tail out.
const int kPauseMenuItemText[] = {167, 125, 169, 83, 171, 172};
const int kPauseMenuKickerItemText[] = {167, 125, 169, 83, 1455, 171, 172};
const int kPausePenaltyMenuItemText[] = {167, 125, 171, 172};
const int kPauseTrainingBeforeMatchText[] = {167, 125, 171, 1658, 172};
const int kPauseBasicTrainingMenuItemText[] = {167, 125, 168, 1022};
const int kPauseFreeTrainingMenuItemText[] = {167, 125, 171, 168, 1022};
const int kPauseMPMenuItemText[] = {167, 125, 169, 83, 172};
const int kPauseMPMenuItemText1[] = {167, 125, 169, 83, 1455, 172};
const int kPauseMPMenuItemText2[] = {167, 125, 172};

// Takes the length from the array type at compile time. A plain pointer does not match, which is
// why the count has to be taken before a table is handed on as const int*.
template <int N> constexpr int Count(const int (&)[N]) { return N; }

constexpr int kGameModeFreeTraining = 5;
constexpr int kFadeSteps = 8;
// The paused match's backdrop in the match's sheet: the band along the bottom, the pause tab in
// the top right corner and the ribbon at the right edge.
struct BackdropPiece {
    int frame = 0, x = 0, y = 0;
};
constexpr BackdropPiece kBackdrop[] = {{0, 0, 195}, {1, 403, 0}, {2, 310, 157}};
// The touch areas are named after the item they stand for.
const char* const kPauseItemArea[CPauseMenu::kMaxItems] = {"item0", "item1", "item2", "item3", "item4", "item5", "item6"};

// Used twice, and both uses must agree: OnEnter picks the training list with it, and GoNext
// decides with it whether quitting leads back to training.
bool IsBasicTraining(int mode) { return mode == 7 || mode == 8; }

} // namespace

CPauseMenu::CPauseMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pItemText(kPauseMenuItemText)
{
    m_bTickerShown = false;
    m_bNextShown = false;
    m_bBackShown = false;
    SetMenuSFXFlag(19);
    m_nItemCount = Count(kPauseMenuItemText);
    // -1 means that no item is current; the first move down then lands on item 0.
    m_nCurrentItem = -1;
}

int CPauseMenu::Load() { return 1; }

bool CPauseMenu::InPenaltyMode() const { return m_pGame && m_pGame->IsPenaltyMode(); }

// True at once without a multiplayer manager or over a relay; otherwise only the device whose
// player number is 0 leads. OnEnter relies on it so that just one of two devices on a side is
// offered the taker item.
bool CPauseMenu::IsTeamLeader() const
{
    if (!m_pMPManager || m_pMPManager->GetNetworkMode() == NETWORK_RELAY)
        return true;
    // Two devices share one side only over a local network: the lower player number leads it.
    return m_pMPManager->GetPlayerNumberByAID(m_pMPManager->GetAIDForAI()) == 0;
}

void CPauseMenu::OnEnter()
{
    m_nTouchVariant = VARIANT_LIST;
    // Each step of the chain may be missing, so the values below fall back to no match state,
    // period 0 and mode 0, and a list is still chosen.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const int state = tm ? tm->m_ShareStatus.matchState : MATCH_STATE_NONE;
    const int period = tm ? tm->m_ShareStatus.period : 0;
    const int mode = m_pGame ? m_pGame->GetGameMode() : 0;

    // Whether the player of this device takes the set piece being prepared.
    m_bHumanTaker = 0;
    const CPlayer* taker = tm ? tm->m_ShareStatus.pRestartTaker : nullptr;
    if (taker) {
        // Alone, the taker is the player's if an input is attached to him. In multiplayer three
        // things must hold: this device leads, the taker's side is its own, and the taker's
        // substitution index equals its player number. On a local network the leader's number is
        // 0, so the index must be 0 as well.
        if (!m_pMPManager)
            m_bHumanTaker = taker->m_pInput != nullptr;
        else
            m_bHumanTaker = IsTeamLeader() && taker->m_pTeam && taker->m_pTeam->m_iSide == GetTeamIDInCurrentState() &&
                            taker->GetPlySubstitutionIdx() ==
                                m_pMPManager->GetPlayerNumberByAID(m_pMPManager->GetAIDForAI());
    }
    m_bSetPiece = mode == 0 && tm && tm->m_ShareStatus.placementState == PLACEMENT_STATE_POSITIONING &&
                  (state == MATCH_STATE_CORNERKICK || state == MATCH_STATE_OFFSIDE || state == MATCH_STATE_FREEKICK ||
                   state == MATCH_STATE_PENALTY);

    StartSessionCountDown(255);

    const bool aroundAPeriod = state == MATCH_STATE_WALKON || state == MATCH_STATE_HIGHLIGHTS ||
                               state == MATCH_STATE_PERIODEND || state == MATCH_STATE_HANDOVER;
    const bool taking = m_bSetPiece && m_bHumanTaker;
    // Sets table, count and touch variant together. A count left over from a longer table would
    // let the loops read past the end of a shorter one.
    auto use = [this](const int* table, int count, int variant) {
        m_pItemText = table;
        m_nItemCount = count;
        m_nTouchVariant = variant;
    };
    // The order decides, as several conditions can hold at once. The tutorial wins over all
    // others, and a period break wins over training and set pieces. The penalty test leaves
    // multiplayer out, so a shoot-out there falls through to the three-item list, unless a
    // training mode claims it first. From the fifth test after that on, the manager is what
    // separates the six-item list from the five-item one.
    if (device && device->IsFirstMatchTutorial())
        use(kPauseTrainingBeforeMatchText, Count(kPauseTrainingBeforeMatchText), VARIANT_LIST);
    else if (!m_pMPManager && (InPenaltyMode() || period == PERIOD_SHOOTOUT))
        use(kPausePenaltyMenuItemText, Count(kPausePenaltyMenuItemText), VARIANT_PAIRS);
    else if (aroundAPeriod)
        use(kPauseMPMenuItemText2, Count(kPauseMPMenuItemText2), VARIANT_LIST);
    else if (IsBasicTraining(mode))
        use(kPauseBasicTrainingMenuItemText, Count(kPauseBasicTrainingMenuItemText), VARIANT_PAIRS);
    else if (mode == kGameModeFreeTraining)
        use(kPauseFreeTrainingMenuItemText, Count(kPauseFreeTrainingMenuItemText), VARIANT_LIST);
    else if (!m_pMPManager && taking)
        use(kPauseMenuKickerItemText, Count(kPauseMenuKickerItemText), VARIANT_TAKER);
    else if (!m_pMPManager)
        use(kPauseMenuItemText, Count(kPauseMenuItemText), VARIANT_LIST);
    else if (period != PERIOD_SHOOTOUT && taking)
        use(kPauseMPMenuItemText1, Count(kPauseMPMenuItemText1), VARIANT_LIST);
    else if (period != PERIOD_SHOOTOUT)
        use(kPauseMPMenuItemText, Count(kPauseMPMenuItemText), VARIANT_LIST);
    else
        use(kPauseMPMenuItemText2, Count(kPauseMPMenuItemText2), VARIANT_LIST);

    // The lists differ in length, so an index or scroll position kept from an earlier pause could
    // lie outside the new one.
    m_nCurrentItem = -1;
    m_nFirstVisibleRow = 0;
    m_nFadeFrames = 0;
    // Clears what AskConfirm may have set during an earlier visit, so an abandoned request does
    // not carry over.
    m_pFactory->SetQuitRequested(false);
    m_pFactory->SetTrainingRequested(false);
    // Which item quits (the list depends on the moment): the log tells it, as the player sees it.
    for (int i = 0; i < m_nItemCount; ++i)
        if (m_pItemText[i] == TEXT_QUIT || m_pItemText[i] == TEXT_QUIT_TRAINING)
            GV_LOG_INFO("[CPauseMenu] %d items, quit is item %d", m_nItemCount, i);
}

bool CPauseMenu::IsAreaFocusable(int area) const
{
    // For a select area, param is the item index: with a three-item list, params 3 and up take no
    // focus. Areas with another action keep theirs whatever the list's length.
    const _TouchList* list = GetCurrentTouchList();
    if (!list || area < 0 || area >= list->count)
        return false;
    // The areas of items this variant does not show take no focus.
    return list->areas[area].action != ACTION_SELECT || list->areas[area].param < m_nItemCount;
}

void CPauseMenu::OnItemMoveDown()
{
    if (m_nItemCount <= 0)
        return;
    // Past the last item the selection goes to none, and one more move reaches item 0; in penalty
    // mode it wraps straight to 0. With four items in penalty mode: 0, 1, 2, 3, 0.
    if (m_nCurrentItem < 0)
        m_nCurrentItem = 0;
    else if (m_nCurrentItem >= m_nItemCount - 1)
        m_nCurrentItem = InPenaltyMode() ? 0 : -1;
    else
        ++m_nCurrentItem;
    // Scrolls just far enough to keep the current item the last of kMaxRowsAhead rows. The test
    // after it brings the window back when the selection has returned to the top.
    if (m_nCurrentItem >= m_nFirstVisibleRow + kMaxRowsAhead)
        m_nFirstVisibleRow = m_nCurrentItem - kMaxRowsAhead + 1;
    if (m_nCurrentItem >= 0 && m_nCurrentItem < m_nFirstVisibleRow)
        m_nFirstVisibleRow = m_nCurrentItem;
}

void CPauseMenu::OnItemMoveUp()
{
    // Unlike a move down, a move up does nothing while no item is current.
    if (m_nItemCount <= 0 || m_nCurrentItem < 0)
        return;
    auto back = [this]() {
        if (m_nCurrentItem < 0)
            return;
        // The first item wraps to the last: with six items, 0 becomes 5. The second window test
        // below exists for this jump, since the last item may lie below the visible rows.
        m_nCurrentItem = m_nCurrentItem == 0 ? m_nItemCount - 1 : m_nCurrentItem - 1;
    };
    if (m_pMPManager) {
        // In multiplayer a move up first steps back one more item; from the first nothing stays.
        if (m_nCurrentItem == 0) {
            m_nCurrentItem = -1;
            return;
        }
        back();
    }
    back();
    if (m_nCurrentItem >= 0 && m_nCurrentItem < m_nFirstVisibleRow)
        m_nFirstVisibleRow = m_nCurrentItem;
    if (m_nCurrentItem >= m_nFirstVisibleRow + kMaxRowsAhead)
        m_nFirstVisibleRow = m_nCurrentItem - kMaxRowsAhead + 1;
}

// The two flags tell the requests apart: quitting a match is true and false, quitting a training
// is true and true, going back to training is false and true, ending it is false and false. They
// are set before the menu changes, so they are in place when the confirm menu takes over.
void CPauseMenu::AskConfirm(bool quit, bool training)
{
    m_pFactory->SetQuitRequested(quit);
    m_pFactory->SetTrainingRequested(training);
    m_pFactory->SetFactoryMode(FACTORY_MODE_IN_MATCH);
    m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
}

void CPauseMenu::GoNext()
{
    const int text = GetItemText(m_nCurrentItem);
    // Leaves before the factory mode is touched, so a press with no valid item changes nothing.
    if (text < 0)
        return;
    m_pFactory->SetFactoryMode(FACTORY_MODE_IN_MATCH);
    switch (text) {
    case TEXT_RESUME: GoBack(); return;
    case TEXT_OPTIONS: m_pFactory->ChangeMenu(MENU_OPTIONS, 0, 0); break;
    case TEXT_LINEUP: m_pFactory->ChangeMenu(MENU_FORMATION, 0, 0); break;
    case TEXT_STRATEGY: m_pFactory->ChangeMenu(MENU_STRATEGY, 0, 0); break;
    case TEXT_TAKER: m_pFactory->ChangeMenu(MENU_SELECT_KICK_PLAYER, 0, 0); break;
    case TEXT_REPLAY: StartInstantReplay(); break;
    // Quitting a training course or free training leads back to the training screen, where the
    // player chose it; quitting a match leads to the title.
    case TEXT_QUIT:
    case TEXT_QUIT_TRAINING: {
        const int mode = m_pGame ? m_pGame->GetGameMode() : 0;
        AskConfirm(true, IsBasicTraining(mode) || mode == kGameModeFreeTraining);
        break;
    }
    case TEXT_BACK_TO_TRAINING: AskConfirm(false, true); break;
    case TEXT_END_TRAINING: AskConfirm(false, false); break;
    default: return;
    }
}

void CPauseMenu::Resume()
{
    // Acts only while the match is the running game state and its current state is the one under a
    // menu. In any other situation neither the sound nor the pause is touched.
    if (!m_pGame || m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)
        return;
    CGameState* state = m_pGame->GetCurrenState();
    if (!state || state->GetState() != CGameState::STATE_UNDER_MENU)
        return;
    if (CSoundManager* sound = m_pGame->GetSoundManager()) {
        // Stop comes first, so that it does not act on the music ResumeBankBGM brings back.
        sound->Stop();
        sound->ResumeBankBGM();
    }
    // The match state lifts its pause (and tells the other device in multiplayer).
    if (IMatchUnderMenu* match = IMatchUnderMenu::Of(m_pGame))
        match->ResumeFromPause();
}

void CPauseMenu::StartInstantReplay()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (!ai || ai->IsReplaying()) {
        // One is running already: the item resumes instead.
        Resume();
        return;
    }
    // The pause is lifted before the replay starts. From here on ai is set, which implies m_pGame
    // is too, so it is used without another test.
    Resume();
    // The last moments of play again, kept as a highlight; the match waits until it ends.
    ai->StartReplay(1);
    if (CTouchScreen* ts = m_pGame->GetTouchScreen())
        ts->ClearAll();
}

void CPauseMenu::GoBack()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_IN_MATCH);
    Resume();
}

void CPauseMenu::DrawBG(CGraphics* g)
{
    using namespace MenuStyle;
    // The frozen match stays in sight: it is dimmed in over the first frames.
    const int step = m_nFadeFrames < kFadeSteps ? m_nFadeFrames + 1 : kFadeSteps;
    // Counts drawn frames and stops at 9, one past kFadeSteps. That extra step lets the backdrop's
    // alpha below reach 0xFF; stopping at 8 would hold it at 248.
    if (m_nFadeFrames < 9)
        ++m_nFadeFrames;
    // The dimming grows by 20 a frame, from 20 on the first to 160 on the eighth, and stays there,
    // so the match remains visible.
    g->SetARGBColor(uint32_t(0x14 * step) << 24);
    g->FillRect(0, 0, kScreenW, kScreenH);
    // The backdrop's pieces round the frozen picture fade in with it, then stay opaque.
    if (ASprite* backdrop = m_pFactory->GetMenuSprite(MENU_ASPRITE_PAUSE, 0)) {
        // Read after the increment above, so the first frame gives 31, the eighth 248 and the
        // ninth 255.
        const uint32_t alpha = m_nFadeFrames <= kFadeSteps ? uint32_t(0x1F * m_nFadeFrames) : 0xFFu;
        g->SetARGBColor(alpha << 24 | 0xFFFFFFu);
        for (const BackdropPiece& piece : kBackdrop)
            backdrop->PaintFrame(g, piece.frame, piece.x, piece.y);
    }
    if (const MenuLayoutEntry* panel = GetLayout("panel"))
        Panel(g, *panel);
    // The colour is shared drawing state; opaque white keeps the fade's alpha from tinting what is
    // drawn next.
    g->SetARGBColor(0xFFFFFFFF);
}

void CPauseMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    // The first item stands out in teal; the others are rows, lit on the current one.
    for (int i = 0; i < m_nItemCount && i < kMaxItems; ++i)
        DrawItemButton(g, kPauseItemArea[i], i, m_pItemText[i], i == 0 ? kTeal : 0, i != 0 && m_nCurrentItem == i);
}

// ---- the menu after a shoot-out ----------------------------------------------------------------

GV_MENU_SCREEN(MENU_PENALTY, CPenaltyMenu);

// The index is what GoNext tests: item 0 goes on to the match, item 1 to the main menu.
const int CPenaltyMenu::MenuItemText[2] = {186, 141};

namespace {
// Rows listed from the bottom up: item i in the area "item<i>".
const char* const kPenaltyItemArea[2] = {"item0", "item1"};
constexpr int kPenaltySfx = 16;
constexpr int kDefaultParentMenu = 128;
} // namespace

CPenaltyMenu::CPenaltyMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nParentMenu(kDefaultParentMenu)
{
    m_bNextShown = true;
    m_bBackShown = true;
    SetMenuSFXFlag(kPenaltySfx);
    m_nItemCount = 2;
    m_nCurrentItem = 0;
}

void CPenaltyMenu::OnEnter()
{
    // Sets the constructor's values again, so a second visit starts on the first item whatever was
    // chosen before.
    m_nItemCount = 2;
    m_nCurrentItem = 0;
    m_nFirstVisibleRow = 0;
    m_bNextShown = m_bBackShown = true;
    ResetFocus();
}

void CPenaltyMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // Unless the factory reports this menu as the previous one, the call only records it as the
    // last menu type and the chosen item is not acted on.
    if (m_pFactory->GetPreMenuID() != MENU_PENALTY) {
        m_pFactory->SetLastMenuType(MENU_PENALTY);
        return;
    }
    if (!m_pGame)
        return;
    if (m_nCurrentItem == 0) {
        m_pGame->SetGameState(CGameState::GS_MATCH);
    } else if (m_nCurrentItem == 1) {
        // The game is put into its menu state before the main menu is asked for; item 0 needs only
        // the state change.
        m_pGame->SetGameState(CGameState::GS_MENU);
        m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
    }
}

void CPenaltyMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_STATISTICS, 0, 0);
}

void CPenaltyMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CPenaltyMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (const MenuLayoutEntry* panel = GetLayout("panel"))
        Panel(g, *panel);
    for (int i = 0; i < 2; ++i) {
        const int area = FindArea(kPenaltyItemArea[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        // The highlight is a mask with one bit per area, so area 3 tests the value 8. The range
        // test comes first because a shift by a negative number or by 32 and more is undefined.
        const bool held = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
        Row(g, e->x, e->y, e->w, e->h, i == m_nCurrentItem || held);
        // The label is centred on the row and fitted into its width less 12, six units on each
        // side: a row 120 wide leaves 108. A held row is lit like the current one, but only the
        // current one has gold text.
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(MenuItemText[i]), e->x + e->w / 2, e->y + e->h / 2,
                 e->w - 12, true, i == m_nCurrentItem ? kGold : kText);
    }
    g->SetARGBColor(0xFFFFFFFF);
}
