/*
 * Runs the common life of a menu screen: each frame Update advances the clock, reads keys and taps
 * and plays out a button's click, and Paint draws the page, the buttons, the clock and the news
 * ticker. Keys and taps meet in RunTouchArea, which turns a touch area's action into the item
 * handlers that screens override. Next and back are not run at once: they start a click effect,
 * and Update calls GoNext or GoBack when it ends. The countdown's count and the ticker's position
 * are static, so they are shared by all menus.
 */
#include "screens/menu/Menu.h"

#include "link/service/OnlineSession.h"
#include "link/service/RSSUtility.h"
#include "link/net/MPM3State.h"
#include "link/net/MPSetupClock.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/MenuLayout.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "engine/m3d/GL3DCamera.h"
#include "match/AIManager.h"
#include "screens/menu/DragFling.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Frames counted so far by the running clock, shared so that the time can carry on from one screen
// to the next.
int CMenu::m_iCountDownCount = 0;
int CMenu::m_nCurRssFeed = 0;
// The ticker's position in units of 1.6 pixels: 300 puts the text at x = 480, and it falls by one
// with each drawn frame.
int CMenu::m_nMessagePos = 300;

// The title screen's page, which the tap sounds read.
int tempm_nMenuItemPage = 0;

namespace {

// The screens whose countdown is 90 seconds.
const int iCheckMenuList[6] = {MENU_FORMATION,          MENU_STRATEGY, MENU_STRATEGY_TUNING,
                               MENU_SELECT_KICK_PLAYER, MENU_CONFIRM,  MENU_OPTIONS};
// Title position per orientation index: x, y, anchor.
const int kTitleBarLayout[12] = {12, 6, 6, 314, 8, 2, 24, 2, 20, 20, 20, 24};
const int finalStrs[5] = {1852, 1853, 1854, 1855, 1856};
// Indexed by the ACTION_ values. The constructor copies the table into the menu, so a screen can
// change its own sounds without changing another's.
const int kDefaultSounds[CMenu::ACTION_COUNT] = {784, 783, 783, 783, 783, 784, 782, 783, 783, 783};

// The labels of the next button by its kind.
int NextLabel(int kind)
{
    switch (kind) {
    case 1: return 1070;
    case 2: return 226;
    case 3: return 1252;
    case 4: return 238;
    // Kind 0 and unknown kinds share this label.
    default: return 303;
    }
}

// Tells whether a screen belongs to the group that gets the longer clock and shares its count, as
// ResetCountDown uses it.
bool InCheckList(int id)
{
    for (int v : iCheckMenuList)
        if (v == id)
            return true;
    return false;
}

constexpr int kBackLabel = 1071;
// The small caption of every question's panel.
constexpr int kQuestionCaption = 1362;
// The ticker's texts without items: the feed off, loading, nothing to show.
constexpr int kTickerOff = 1932, kTickerLoading = 1933, kTickerEmpty = 1934;

} // namespace

// A null factory is accepted: the game and device pointers stay null, and most methods here test
// them before use. A click effect of -1 means that none is running, a focus area of -1 that
// nothing has the focus.
CMenu::CMenu(CMenuFactory* factory)
    : m_nWaitingText(kDefaultWaitingText)
    , m_pGame(factory ? factory->GetGame() : nullptr)
    , m_p3DDevice(factory ? factory->GetDevice() : nullptr)
    , m_pFactory(factory)
    // The right end of the title bar: the clock centred in the bar, its seconds short of the margin.
    , m_nCountDownX(420)
    , m_nCountDownY(5)
    , m_nCurrentItem(0)
    , m_nItemCount(1)
    , m_nSFXMask(0xFFFF)
    , m_nPressedButton(BUTTON_NONE)
    , m_nClickEffect(-1)
    , m_bNextShown(true)
    , m_bBackShown(true)
    , m_bTickerShown(true)
    , m_nMenuId(-1)
    , m_nFocusArea(-1)
    , m_nFocusVariant(-1)
{
    // The limit is in frames: 100 seconds at 20 frames a second make 2000. ResetCountDown replaces
    // it with the screen's own limit.
    m_nCountDownLimit = 100 * (m_pGame ? m_pGame->GetFpsModify() : 20);
    for (int i = 0; i < ACTION_COUNT; ++i)
        m_nSounds[i] = kDefaultSounds[i];
    m_iCountDownCount = 0;
    if (m_pFactory)
        m_pFactory->SetCurrentAnimation(MENU_ASPRITE_INTERFACE, 4, 4, true);
}

CMenu::~CMenu() {}

// An id of 0 or less means silence, so an entry of m_nSounds can be switched off that way.
void CMenu::PlaySound(int id) const
{
    if (id <= 0 || !m_pGame)
        return;
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->PlaySFX(unsigned(id), 0, 0);
}

// One frame of the screen. The order matters: an ended session wait is undone first, then the
// clock runs, then input is read, and the keys come before the touchpad. While a click effect runs
// no new input is acted on, so a second press cannot start another action before the first one has
// fired.
void CMenu::Update()
{
    // The pause (or another wait of the session's) is over before a key or a tap of this frame is
    // read: the way back it showed is no longer there, and next is again where the screen had it.
    if (m_bSessionPauseShown && !SessionWaitHolds()) {
        m_bSessionPauseShown = false;
        m_bNextShown = m_bSavedNextShown;
        m_bBackShown = m_bSavedBackShown;
        // The focus returns to where it was before the wait. The variant is set to the current one
        // too, otherwise UpdateKeypad would take the focus for outdated and reset it.
        m_nFocusArea = m_nFocusBeforePause;
        m_nFocusVariant = m_nTouchVariant;
        // The remembered area may no longer take the focus, for instance when it was the next
        // button and next is hidden again.
        if (m_nFocusArea < 0 || !IsAreaFocusable(m_nFocusArea))
            ResetFocus();
    }
    UpdateCountDown();
    if (m_nClickEffect < 0) {
        UpdateKeypad();
        // A key may have started the click effect: the tap waits for it like any other.
        if (m_nClickEffect < 0)
            UpdateTouchpad();
    } else {
        // The menu keys pressed while a button's click runs are for what comes next (this screen
        // or the one the button opens): kept, not lost. Not over a match, which reads its own.
        CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
        if (keypad && (!m_pFactory || m_pFactory->GetFactoryMode() != FACTORY_MODE_IN_MATCH))
            keypad->KeepPressed(keypad->GetPressedKeys() & kMenuKeys);
        if (UpdateClickEffect()) {
            // The button is copied before the effect is ended, so the choice below does not depend
            // on what EndClickEffect leaves in m_nPressedButton. The effect ends before the
            // handler runs, because GoNext or GoBack may change the menu.
            const int button = m_nPressedButton;
            EndClickEffect();
            if (button == BUTTON_NEXT)
                GoNext();
            else if (button == BUTTON_BACK)
                GoBack();
        }
    }
    UpdateCommandBar();
}

// Counts the click effect down and returns true once it is over. An effect set to 3 returns false
// for three frames and true on the fourth.
bool CMenu::UpdateClickEffect()
{
    if (m_nClickEffect <= 0)
        return true;
    --m_nClickEffect;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Taps

const _TouchList* CMenu::GetCurrentTouchList() const
{
    return m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
}

// Tells whether RunTouchArea plays the action's usual sound; false keeps it silent for the listed
// screens, sub-states and items. The item passed in is the one current after the action has moved
// it. Actions without a case, such as up and down, keep their sound.
bool CMenu::PlaysGenericSound(int action, int item) const
{
    const int cur = m_pFactory ? m_pFactory->GetCurMenuID() : m_nMenuId;
    const int sub = m_pFactory ? m_pFactory->GetSubState() : 0;
    const int mode = m_pFactory ? m_pFactory->GetFactoryMode() : FACTORY_MODE_NONE;
    switch (action) {
    case ACTION_SELECT:
        if (cur == MENU_PAUSE || cur == MENU_CUP_LEAGUE_MAIN || cur == MENU_GV_LEAGUE_MAIN ||
            cur == MENU_MASTER_LEAGUE || cur == MENU_BECOME_LEGEND || cur == MENU_CONFIRM)
            return false;
        if (cur == MENU_MAIN) {
            // The main menu reuses its item numbers on several pages, so the page decides as well:
            // item 3 sounds on page 0 but not on page 1, and pages above 1 are silent throughout.
            const int page = tempm_nMenuItemPage;
            if (page == 0 && (item == 6 || item == 8))
                return false;
            if (page == 1 && (item == 2 || item == 3 || item == 6 || item == 8))
                return false;
            if (page > 1)
                return false;
        }
        if (cur == MENU_MP && item != 0)
            return false;
        if (cur == MENU_EDITOR_DB_CHECKING && (sub == 0 || ((sub == 1 || sub == 3) && item == 0)))
            return false;
        if (cur == MENU_EDITOR_DB_UPDATING && (sub == 4 || ((sub == 5 || sub == 6) && item == 0)))
            return false;
        return true;
    case ACTION_LEFT:
    case ACTION_RIGHT:
        return !((cur == MENU_BAL_GROWTH && sub == 9) || cur == MENU_OPTIONS || cur == MENU_CUP_LEAGUE_SETTINGS);
    case ACTION_NEXT:
        return !((cur == MENU_BAL_SHOW_PLAYER && mode == FACTORY_MODE_BAL_CARD_FROM_HUB) ||
                 (cur == MENU_FORMATION && sub == 7) || (cur == MENU_STRATEGY && sub == 8) ||
                 cur == MENU_TEAM_SELECTION || cur == MENU_OPTIONS || cur == MENU_CUP_LEAGUE_SETTINGS);
    case ACTION_PAGE_DOWN:
        return !((cur == MENU_STRATEGY && sub == 8) || cur == MENU_CUP_TEAM_SELECTION || cur == MENU_TEAM_SELECTION);
    case ACTION_PICK:
        return !(cur == MENU_OPTIONS || cur == MENU_CUP_LEAGUE_SETTINGS);
    default:
        return true;
    }
}

// Carries out the action of one touch area, for a tap as well as for the confirm key. It returns
// false only if a left or right arrow belongs to an item that is not current, which lets
// UpdateTouchpad try the area beneath. An index outside the list counts as handled.
bool CMenu::RunTouchArea(int index)
{
    const _TouchList* list = GetCurrentTouchList();
    if (!list || index < 0 || index >= list->count || index >= _TouchList::kMaxAreas)
        return true;
    const _TouchArea& a = list->areas[index];
    const int cur = m_pFactory ? m_pFactory->GetCurMenuID() : m_nMenuId;
    switch (a.action) {
    case ACTION_SELECT:
        if (m_nCurrentItem != a.param) {
            // The item is reached by stepping down from the one before it, so that a screen's own
            // OnItemMoveDown runs too: for param 3 the item becomes 2 and then moves to 3. If the
            // item is already current no move is made.
            m_nCurrentItem = a.param - 1;
            OnItemMoveDown();
        }
        // Selecting only starts the click; GoNext follows from Update when the effect has run out.
        StartClickEffect();
        m_nPressedButton = BUTTON_NEXT;
        if (cur == MENU_PAUSE && m_nCurrentItem == 0)
            PlaySound(SFX_UNPAUSE);
        else if (PlaysGenericSound(ACTION_SELECT, m_nCurrentItem))
            PlaySound(m_nSounds[ACTION_SELECT]);
        return true;
    case ACTION_LEFT:
    case ACTION_RIGHT:
        // A param of 255 fits whichever item is current; other values must match it.
        if (a.param != 255 && a.param != m_nCurrentItem)
            return false;
        if (a.action == ACTION_LEFT)
            OnItemMoveLeft();
        else
            OnItemMoveRight();
        if (PlaysGenericSound(a.action, m_nCurrentItem))
            PlaySound(m_nSounds[a.action]);
        return true;
    case ACTION_UP:
        OnItemMoveUp();
        PlaySound(m_nSounds[ACTION_UP]);
        return true;
    case ACTION_DOWN:
        OnItemMoveDown();
        PlaySound(m_nSounds[ACTION_DOWN]);
        return true;
    case ACTION_NEXT:
        // A hidden next button still takes the tap and does nothing, so the tap does not reach an
        // area below it. The same goes for back.
        if (!m_bNextShown)
            return true;
        StartClickEffect();
        m_nPressedButton = BUTTON_NEXT;
        if (PlaysGenericSound(ACTION_NEXT, m_nCurrentItem))
            PlaySound(m_nSounds[ACTION_NEXT]);
        return true;
    case ACTION_BACK:
        if (!m_bBackShown)
            return true;
        StartClickEffect();
        m_nPressedButton = BUTTON_BACK;
        PlaySound(m_nSounds[ACTION_BACK]);
        return true;
    case ACTION_PAGE_UP:
        OnItemPageUp();
        PlaySound(m_nSounds[ACTION_PAGE_UP]);
        return true;
    case ACTION_PAGE_DOWN:
        OnItemPageDown();
        if (PlaysGenericSound(ACTION_PAGE_DOWN, m_nCurrentItem))
            PlaySound(m_nSounds[ACTION_PAGE_DOWN]);
        return true;
    case ACTION_PICK:
        // Unlike a select, a pick makes its move even if the row is already current, and it starts
        // no click effect, so the screen stays where it is.
        m_nCurrentItem = a.param - 1;
        OnItemMoveDown();
        if (PlaysGenericSound(ACTION_PICK, m_nCurrentItem))
            PlaySound(m_nSounds[ACTION_PICK]);
        return true;
    default:
        return true;
    }
}

// Handles the finger for one frame: areas light up while it is down and act when it is lifted.
// Areas are searched from the last to the first, so one listed later wins over an earlier one that
// it overlaps. Afterwards the news feed is advanced and a tap on the ticker is handled.
void CMenu::UpdateTouchpad()
{
    // While the session waits (ShowSessionPause keeps the screen's own buttons) a tap reaches only
    // the way back, outside a match.
    const bool waiting = SessionWaitHolds();
    // One bit for each area under the finger. The mask has 32 bits, hence the limit on the shift
    // below; it is built anew each frame.
    m_nTouchHighlight = 0;
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const _TouchList* list = GetCurrentTouchList();
    if (touchpad && list) {
        const int count = list->count < _TouchList::kMaxAreas ? list->count : _TouchList::kMaxAreas;
        const _TouchPoint p = touchpad->GetPosition();
        if (touchpad->IsPressed()) {
            for (int i = count - 1; i >= 0; --i)
                if (i < 32 && list->areas[i].Contains(p.x, p.y))
                    m_nTouchHighlight |= 1u << i;
        }
        if (touchpad->IsUp()) {
            for (int i = count - 1; i >= 0; --i) {
                // Areas that do not contain the finger are passed over; the first that does gets
                // the tap unless RunTouchArea turns it away.
                if (!list->areas[i].Contains(p.x, p.y))
                    continue;
                m_nPreviousItem = m_nCurrentItem;
                // During a session wait the tap is swallowed by the topmost area rather than
                // passed down, so a back area lying under another one is not reached.
                if (waiting && list->areas[i].action != ACTION_BACK && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)
                    break;
                if (!RunTouchArea(i))
                    continue;
                // The keyboard's focus follows the finger, so the two never disagree.
                if (IsAreaFocusable(i))
                    m_nFocusArea = i;
                break;
            }
        }
    }

    CRSSUtility* news = NewsFeed();
    // The feed is advanced here, so a screen that replaces this method without calling it must see
    // to the feed itself.
    if (news)
        news->UpdateNet();

    // A tap on the ticker opens the news screen (or leaves it).
    if (touchpad && !m_pMPManager && touchpad->IsClicked() && m_bTickerShown && m_pGame && m_pGame->IsNewsFeedOn()
        && news && !news->IsBusy() && news->GetCount() > 0 && m_pFactory && !m_pFactory->IsBusy()) {
        const _TouchPoint p = touchpad->GetPosition();
        // The ticker's strip: 320 pixels wide, with 80 left free at either end, and 20 high. The
        // right and bottom edges are exclusive.
        if (p.x >= 80 && p.x < 400 && p.y >= 300 && p.y < 320) {
            if (m_pFactory->GetCurMenuID() == MENU_RSS_FEED)
                GoBack();
            else
                m_pFactory->ChangeMenu(MENU_RSS_FEED, 0, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Keys

bool CMenu::IsAreaFocusable(int area) const
{
    const _TouchList* list = GetCurrentTouchList();
    if (!list || area < 0 || area >= list->count || area >= _TouchList::kMaxAreas)
        return false;
    const _TouchArea& a = list->areas[area];
    if (a.w <= 0 || a.h <= 0 || a.action < 0 || a.action >= ACTION_COUNT)
        return false;
    if (a.action == ACTION_NEXT)
        return m_bNextShown;
    if (a.action == ACTION_BACK)
        return m_bBackShown;
    return true;
}

// Puts the focus on the area the layout marks as default, or else on the first one that can take
// it. If there is none it stays at -1. The variant is stored with it, because an area index has a
// meaning only within the touch list of that variant.
void CMenu::ResetFocus()
{
    m_nFocusVariant = m_nTouchVariant;
    m_nFocusArea = -1;
    const _TouchList* list = GetCurrentTouchList();
    if (!list)
        return;
    const int id = m_pFactory ? m_pFactory->GetCurMenuID() : m_nMenuId;
    int marked = m_pFactory ? m_pFactory->GetLayout().GetDefaultFocus(id, m_nTouchVariant) : -1;
    if (marked >= 0 && IsAreaFocusable(marked)) {
        m_nFocusArea = marked;
        return;
    }
    const int count = list->count < _TouchList::kMaxAreas ? list->count : _TouchList::kMaxAreas;
    for (int i = 0; i < count; ++i)
        if (IsAreaFocusable(i)) {
            m_nFocusArea = i;
            return;
        }
}

// Moves the focus to the nearest area in the given direction and returns whether it found one.
// Exactly one of dx and dy should be nonzero. If nothing valid has the focus, the key press only
// places it and makes no step.
bool CMenu::MoveFocus(int dx, int dy)
{
    const _TouchList* list = GetCurrentTouchList();
    if (!list)
        return false;
    if (m_nFocusArea < 0 || !IsAreaFocusable(m_nFocusArea)) {
        ResetFocus();
        return m_nFocusArea >= 0;
    }
    const _TouchArea& from = list->areas[m_nFocusArea];
    const int fx = from.x + from.w / 2, fy = from.y + from.h / 2;
    const int count = list->count < _TouchList::kMaxAreas ? list->count : _TouchList::kMaxAreas;
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        if (i == m_nFocusArea || !IsAreaFocusable(i))
            continue;
        const _TouchArea& a = list->areas[i];
        // Areas that share the focused area's place (a row under its arrows) are not a step.
        if (a.x == from.x && a.y == from.y && a.w == from.w && a.h == from.h)
            continue;
        const int cx = a.x + a.w / 2, cy = a.y + a.h / 2;
        // The gap between the two rectangles along the move, and the offset across it.
        int along, across;
        if (dx != 0) {
            along = dx > 0 ? a.x - (from.x + from.w) : from.x - (a.x + a.w);
            // The other area's centre must lie beyond the focused one's in the direction of the
            // move, which rules out a step backwards onto an overlapping neighbour.
            if ((dx > 0 && cx <= fx) || (dx < 0 && cx >= fx))
                continue;
            // Left and right stay within the focused area's row: at a row's end the focus stays.
            if (!(a.y < from.y + from.h && from.y < a.y + a.h))
                continue;
            across = std::abs(cy - fy);
        } else {
            along = dy > 0 ? a.y - (from.y + from.h) : from.y - (a.y + a.h);
            if ((dy > 0 && cy <= fy) || (dy < 0 && cy >= fy))
                continue;
            across = std::abs(cx - fx);
            // Areas that overlap in x count as straight above or below, so a wide row and a narrow
            // button within its width are not penalised for having different centres.
            if (a.x < from.x + from.w && from.x < a.x + a.w)
                across = 0;
        }
        // Overlapping areas would give a negative gap; they count as touching.
        if (along < 0)
            along = 0;
        // Sideways offset weighs three times the gap. Going down from a box at (100, 100) of 80 x
        // 20, one at (100, 150) scores 30 + 0, while one at (200, 125) scores 5 + 300, so the box
        // straight below wins. On a tie the lower index is kept.
        const long score = long(along) + 3L * across;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best < 0)
        return false;
    m_nFocusArea = best;
    return true;
}

// Goes back by running the back button's own area, so the key gets the same click effect and sound
// as a tap. If back is hidden or has no area, GoBack is called at once; a screen that must not be
// left by key therefore has to override this.
void CMenu::OnKeyBack()
{
    const _TouchList* list = GetCurrentTouchList();
    if (m_bBackShown && list) {
        const int count = list->count < _TouchList::kMaxAreas ? list->count : _TouchList::kMaxAreas;
        for (int i = count - 1; i >= 0; --i)
            if (list->areas[i].action == ACTION_BACK) {
                RunTouchArea(i);
                return;
            }
    }
    PlaySound(SFX_BACK);
    GoBack();
}

// Reads one key per frame, with back before confirm and confirm before the arrows. An arrow is
// offered to the screen's OnKeyHorizontal or OnKeyVertical first; only if that returns false does
// it move the focus.
void CMenu::UpdateKeypad()
{
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    if (!keypad)
        return;
    // The touch list may have changed since the last frame, with another variant or a button now
    // hidden; an old index could then point at an unrelated area.
    if (m_nFocusVariant != m_nTouchVariant || (m_nFocusArea >= 0 && !IsAreaFocusable(m_nFocusArea)))
        ResetFocus();
    if (keypad->IsKeyPressed(KEY_PAUSE)) {
        OnKeyBack();
        return;
    }
    if (keypad->IsKeyPressed(KEY_CONFIRM)) {
        if (m_nFocusArea < 0)
            ResetFocus();
        if (m_nFocusArea >= 0) {
            const _TouchList* list = GetCurrentTouchList();
            const _TouchArea& a = list->areas[m_nFocusArea];
            // A left or right area of one item acts on that item.
            if ((a.action == ACTION_LEFT || a.action == ACTION_RIGHT) && a.param != 255 && a.param != m_nCurrentItem)
                m_nCurrentItem = a.param;
            m_nPreviousItem = m_nCurrentItem;
            RunTouchArea(m_nFocusArea);
        }
        return;
    }
    int dx = 0, dy = 0;
    if (keypad->IsKeyPressed(KEY_LEFT))
        dx = -1;
    else if (keypad->IsKeyPressed(KEY_RIGHT))
        dx = 1;
    else if (keypad->IsKeyPressed(KEY_UP))
        dy = -1;
    else if (keypad->IsKeyPressed(KEY_DOWN))
        dy = 1;
    if (dx != 0 && OnKeyHorizontal(dx))
        return;
    if (dy != 0 && OnKeyVertical(dy))
        return;
    if ((dx != 0 || dy != 0) && MoveFocus(dx, dy))
        PlaySound(SFX_BROWSE);
}

// Key handling for screens that work as a plain list: the arrows call the item handlers directly
// and the focus frame takes no part. Nothing is read while a click effect runs. The caller can
// switch off the back key, for example while something must finish first.
void CMenu::UpdateListKeypad(bool backAllowed)
{
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    if (!keypad || m_nClickEffect >= 0)
        return;
    if (keypad->IsKeyPressed(KEY_PAUSE)) {
        if (backAllowed)
            OnKeyBack();
    } else if (keypad->IsKeyPressed(KEY_CONFIRM)) {
        if (m_bNextShown)
            PressButton(BUTTON_NEXT);
    } else if (keypad->IsKeyPressed(KEY_UP)) {
        OnItemMoveUp();
        PlaySound(SFX_BROWSE);
    } else if (keypad->IsKeyPressed(KEY_DOWN)) {
        OnItemMoveDown();
        PlaySound(SFX_BROWSE);
    } else if (keypad->IsKeyPressed(KEY_LEFT)) {
        OnItemMoveLeft();
        PlaySound(SFX_BROWSE);
    } else if (keypad->IsKeyPressed(KEY_RIGHT)) {
        OnItemMoveRight();
        PlaySound(SFX_BROWSE);
    }
}

// Key handling for the team browser. Right calls OnItemMoveUp and left OnItemMoveDown, but only if
// the focus rests on the panel and the caller has not held browsing back.
void CMenu::UpdateBrowserKeypad(bool browseHeld)
{
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    if (!keypad || m_nClickEffect >= 0)
        return;
    // Left and right on the browsed team's panel turn the carousel; everywhere else the keys work
    // the focus frame as on every screen, so the tabs, the wheel's arrows and the command buttons
    // are all within reach.
    const int panel = FindArea("choose");
    // The variant is compared as well, because m_nFocusArea may still belong to the list of an
    // earlier variant until UpdateKeypad resets it.
    if (!browseHeld && panel >= 0 && m_nFocusArea == panel && m_nFocusVariant == m_nTouchVariant) {
        if (keypad->IsKeyPressed(KEY_RIGHT)) {
            OnItemMoveUp();
            return;
        }
        if (keypad->IsKeyPressed(KEY_LEFT)) {
            OnItemMoveDown();
            return;
        }
    }
    // Named with its class so that a screen whose own UpdateKeypad calls this method does not end
    // up calling itself.
    CMenu::UpdateKeypad();
}

// Starts a button's click from code, as a tap on its area would. It does not ask whether the
// button is shown; that is up to the caller.
void CMenu::PressButton(int button)
{
    StartClickEffect();
    m_nPressedButton = button;
    PlaySound(button == BUTTON_BACK ? SFX_BACK : SFX_CONFIRM);
}

// Returns the row of the pick area that has the focus, or -1 if the focus is elsewhere or on an
// area with another action.
int CMenu::FocusedPickRow() const
{
    const _TouchList* list = GetCurrentTouchList();
    const int f = GetFocusArea();
    if (!list || f < 0 || f >= list->count || list->areas[f].action != ACTION_PICK)
        return -1;
    return list->areas[f].param;
}

// Lets left and right change the value of the focused row. It returns false without a focused row,
// so the caller can leave the key to the normal focus movement.
bool CMenu::StepFocusedRow(int dx)
{
    const int row = FocusedPickRow();
    if (row < 0)
        return false;
    // The row must be current before the step, because the left and right handlers take no row and
    // work on m_nCurrentItem.
    m_nCurrentItem = row;
    MoveSideways(dx);
    return true;
}

void CMenu::MoveSideways(int dx)
{
    if (dx < 0)
        OnItemMoveLeft();
    else
        OnItemMoveRight();
    PlaySound(SFX_BROWSE);
}

// ---------------------------------------------------------------------------------------------
// Items

void CMenu::OnItemMoveUp()
{
    if (m_nItemCount <= 0)
        return;
    // The count is added before subtracting so that the remainder never goes negative: with 5
    // items, item 0 gives (0 + 5 - 1) % 5 = 4.
    m_nCurrentItem = (m_nCurrentItem + m_nItemCount - 1) % m_nItemCount;
    if (m_nSFXMask & 1)
        PlaySound(SFX_BROWSE);
}

void CMenu::OnItemMoveDown()
{
    if (m_nItemCount <= 0)
        return;
    m_nCurrentItem = (m_nCurrentItem + 1) % m_nItemCount;
}

// Turns to the previous area of team value 2, going round through 2, 1 and 0. The index restarts
// at 0 because the old one was a position within another area.
void CMenu::OnItemPageUp()
{
    if (!m_pFactory)
        return;
    TeamValue& t = m_pFactory->GetTeamValue(2);
    t.area = t.area <= 0 ? 2 : t.area - 1;
    t.index = 0;
}

void CMenu::OnItemPageDown()
{
    if (!m_pFactory)
        return;
    TeamValue& t = m_pFactory->GetTeamValue(2);
    // The same round in the other direction: 0, 1, 2 and back to 0.
    t.area = t.area <= 1 ? t.area + 1 : 0;
    t.index = 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CMenu::Paint(CGraphics* g)
{
    if (!g)
        return;
    g->EnableBatch(false);
    g->BeginDraw2D(320, 480);
    DrawBG(g);
    DrawTitle(g);
    DrawItems(g);
    DrawCommandBar(g);
    DrawFocus(g);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    const bool mpPaused = m_pMPManager && ai && ai->IsPaused();
    // In a paused session the clock is drawn only on the device that caused the pause; otherwise
    // the pause makes no difference to it.
    if (!(mpPaused && ai->GetPausingDevice() != m_pMPManager->GetPauserId()))
        DrawCountDown(g);
    if (m_pFactory)
        m_pFactory->DrawBall(g);
    if (m_bTickerShown)
        DrawRSSFeed(g);
    g->EndDraw2D(true);
    SetupBackground();
    // The session's waiting box stands alone: no model turns over it.
    if (!SessionWaitHolds())
        Draw3D();
}

void CMenu::DrawFocus(CGraphics* g)
{
    // Always shown, so that a player sees what Return would choose; a tap moves it too.
    if (m_nFocusArea < 0 || m_nFocusVariant != m_nTouchVariant || !IsAreaFocusable(m_nFocusArea))
        return;
    const _TouchList* list = GetCurrentTouchList();
    const _TouchArea& a = list->areas[m_nFocusArea];
    MenuStyle::Focus(g, a.x, a.y, a.w, a.h);
}

// Sets the camera for the menu's models, with a different view on the main menu. It also returns
// m_nDisplayMode to 0, so DrawBG calls it again only after something has set another mode.
void CMenu::SetupBackground()
{
    m_nDisplayMode = 0;
    if (!m_pGame)
        return;
    GL3DCamera* camera = m_pGame->GetGLCamera();
    if (!camera)
        return;
    const bool title = m_pFactory && m_pFactory->GetCurMenuID() == MENU_MAIN;
    camera->SetLookAt(GLTvec3D(0, title ? 0 : 0x4CCC, 0x10000), GLTvec3D(0, 0, 0));
}

// Moves the highlight in a scrolling window. Inside the window only row changes; at its edge row
// stays and the list moves under it. With 4 rows and 10 entries, a step down from row 3 at top 9
// keeps row 3 and wraps top to 0. The count must be above zero, as top wraps by remainder.
void CMenu::StepWindow(int step, int rows, int count, int& row, int& top)
{
    if (step > 0) {
        if (row < rows - 1)
            ++row;
        else
            top = (top + 1) % count;
    } else {
        if (row > 0)
            --row;
        else
            top = (top + count - 1) % count;
    }
}

// Shows the way back and hides next while the session waits. It may be called in every frame of
// the wait: the screen's own settings are saved on the first call only, since a second save would
// store the waiting state in their place. Update restores them when the wait is over.
void CMenu::ShowSessionPause()
{
    if (!m_bSessionPauseShown) {
        m_bSessionPauseShown = true;
        m_bSavedNextShown = m_bNextShown;
        m_bSavedBackShown = m_bBackShown;
        m_nFocusBeforePause = m_nFocusArea;
    }
    m_bBackShown = true;
    m_bNextShown = false;
    // The keys' focus rests on what the pause shows.
    if (m_nFocusArea < 0 || !IsAreaFocusable(m_nFocusArea))
        ResetFocus();
}

bool CMenu::SessionWaitHolds() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return m_pMPManager && ai && ai->IsPaused();
}

// Runs the clock only in a session on a network. Otherwise it is stopped and its position is left
// as it was.
void CMenu::StartSessionCountDown(int y, int x)
{
    m_bCountDownRunning = m_pMPManager && m_pMPManager->GetNetworkMode() != NETWORK_NONE;
    if (m_bCountDownRunning) {
        m_nCountDownX = x;
        m_nCountDownY = y;
    }
}

void CMenu::StepItem(int step)
{
    if (step == 0)
        return;
    if (step < 0)
        OnItemMoveUp();
    else
        OnItemMoveDown();
    PlaySound(SFX_BROWSE);
}

// Turns a vertical drag into steps of -1 or 1, with the caller keeping the drag state between
// frames. The finger must have moved more than 13 pixels since the last step: from 200 to 186
// gives -1, to 187 nothing. At most one step is returned per frame, however far the finger went.
int CMenu::SwipeStep(bool& dragging, int& lastY, const int* band)
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return 0;
    const _TouchPoint p = pad->GetPosition();
    if (pad->IsClicked()) {
        dragging = true;
        lastY = p.y;
    }
    int step = 0;
    // The band limits where a drag gives steps, not where it may begin; its four values are left,
    // top, right and bottom, edges included.
    const bool inBand = !band || (p.x >= band[0] && p.x <= band[2] && p.y >= band[1] && p.y <= band[3]);
    if (dragging && pad->IsMoving() && inBand && std::abs(p.y - lastY) > 13) {
        step = p.y < lastY ? -1 : 1;
        // The next step is measured from here, so a long drag goes on stepping.
        lastY = p.y;
    }
    if (!pad->IsPressed())
        dragging = false;
    return step;
}

// Repeats the sideways handler once per step, so -3 calls OnItemMoveLeft three times and 0 does
// nothing. No sound is played here.
void CMenu::StepSideways(int steps)
{
    for (; steps < 0; ++steps)
        OnItemMoveLeft();
    for (; steps > 0; --steps)
        OnItemMoveRight();
}

// Feeds the finger to a column that is already being dragged, but only while it is held inside the
// named box; outside it the column gets no movement.
void CMenu::DragColumnInBox(CDragFling& column, const char* box)
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* e = GetLayout(box);
    if (!column.IsDragging() || !pad || !pad->IsPressed() || !e)
        return;
    const _TouchPoint p = pad->GetPosition();
    if (e->Contains(p.x, p.y))
        StepSideways(column.Move(p.y));
}

// Reads a box from the layout and falls back on the given x, y, w and h if the layout has no such
// entry, so the outputs are set in both cases.
void CMenu::LayoutBox(const char* name, const int fallback[4], int& x, int& y, int& w, int& h) const
{
    const MenuLayoutEntry* e = GetLayout(name);
    x = e ? e->x : fallback[0];
    y = e ? e->y : fallback[1];
    w = e ? e->w : fallback[2];
    h = e ? e->h : fallback[3];
}

void CMenu::DrawStepButton(CGraphics* g, const char* name, bool left)
{
    const int area = FindArea(name);
    const MenuLayoutEntry* e = GetAreaLayout(area);
    if (!e)
        return;
    MenuStyle::Row(g, e->x, e->y, e->w, e->h, IsAreaHeld(area));
    const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
    // Nine columns make a solid triangle. For left the tallest, 17 pixels, stands at cx + 4 and
    // they shrink to a single pixel at cx - 4; for right it is mirrored.
    g->SetARGBColor(MenuStyle::kTeal);
    for (int i = 0; i < 9; ++i)
        g->FillRect(left ? cx + 4 - i : cx - 4 + i, cy - (8 - i), 1, 2 * (8 - i) + 1);
}

// Keeps the button lit after the finger has gone: during the click effect the chosen item still
// counts as pressed.
bool CMenu::IsItemPressed(int area, int item) const
{
    return IsAreaHeld(area) || (m_nClickEffect >= 0 && m_nCurrentItem == item);
}

// Draws a button that has a touch area in the layout, and nothing if the name has none. Colour 0
// chooses the plain row style. The margin is taken off the width the label may fill, after which
// FitLabel deals with the three fonts offered.
void CMenu::DrawItemButton(CGraphics* g, const char* name, int item, int text, uint32_t colour, bool lit, int margin)
{
    using namespace MenuStyle;
    const int area = FindArea(name);
    const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr;
    if (!e)
        return;
    const bool pressed = IsItemPressed(area, item) || lit;
    if (colour != 0)
        AccentButton(g, e->x, e->y, e->w, e->h, colour, pressed);
    else
        Row(g, e->x, e->y, e->w, e->h, pressed);
    FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(text), e->x + e->w / 2, e->y + e->h / 2,
             e->w - margin, true, kText);
}

void CMenu::DrawQuestionPanel(CGraphics* g, const char* question, int caption, bool small)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* panel = GetLayout("panel");
    const MenuLayoutEntry* box = GetLayout("message");
    if (!panel)
        return;
    Panel(g, *panel);
    g->SetARGBColor(kTeal);
    g->FillRect(panel->x + 1, panel->y + 1, panel->w - 2, 3);
    Text(g, Font(FONT_SMALL), caption >= 0 ? caption : kQuestionCaption, panel->x + 12, panel->y + 10,
         CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    // The panel is drawn even if the layout has no message box or there is no question; only the
    // text is left out then.
    if (box && question) {
        CFont* font = Font(small ? FONT_SMALL : FONT_BUTTON);
        int h = PageHeight(font, question, box->w, 4);
        // A long text (a notice that names a file) takes the small font rather than spill over
        // the caption and the buttons.
        if (h > box->h && !small) {
            font = Font(FONT_SMALL);
            h = PageHeight(font, question, box->w, 4);
        }
        // The text is centred on its measured height: 40 pixels of text in a box of 60 begin 10
        // below its top. That is why the height is measured again after a change of font.
        Page(g, font, question, box->x + box->w / 2, box->y + (box->h - h) / 2, box->w, CGraphics::HCENTER, 4, kText);
    }
}

// Writes the team's full name in the first of three fonts in which it fits the width. If none
// fits, or there is no name, the abbreviation is written in the first font, and an empty text if
// that is missing too.
void CMenu::DrawTeamNameFitting(CGraphics* g, uint16_t team, int x, int y, int width)
{
    using namespace MenuStyle;
    const char* name = CDataBase::GetTeamName(team);
    const char* abbr = CDataBase::GetTeamAbbrName(team);
    int font = -1;
    for (int f : {FONT_LABEL, FONT_BODY, FONT_SMALL})
        if (font < 0 && name && Fits(Font(f), name, width, 1))
            font = f;
    Text(g, Font(font < 0 ? FONT_LABEL : font), font < 0 ? (abbr ? abbr : "") : name, x, y,
         CGraphics::LEFT | CGraphics::VCENTER, kText);
}

void CMenu::DrawAnswers(CGraphics* g, int noText, int noItem, int yesText, int yesItem)
{
    DrawItemButton(g, "no", noItem, noText, MenuStyle::kRed);
    DrawItemButton(g, "yes", yesItem, yesText, MenuStyle::kGreen);
}

void CMenu::DrawQuestionDialog(CGraphics* g, const char* question, int caption)
{
    using namespace MenuStyle;
    // The top byte is the opacity, 176 of 255, so the page stays visible but dimmed. The title bar
    // is left uncovered.
    g->SetARGBColor(0xB00B1A33);
    g->FillRect(0, kTitleBarH, kScreenW, kScreenH - kTitleBarH);
    DrawQuestionPanel(g, question, caption);
}

// Draws a message with a single button and needs both the panel and the button in the layout. A
// negative caption leaves the caption line out. The button looks pressed during a click effect,
// whichever action started it.
void CMenu::DrawOkMessage(CGraphics* g, int caption, int message, int messageY)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* panel = GetLayout("panel");
    const MenuLayoutEntry* ok = GetLayout("ok");
    if (!panel || !ok)
        return;
    CFont* body = Font(FONT_BODY);
    Panel(g, *panel);
    if (caption >= 0)
        Text(g, body, caption, panel->x + panel->w / 2, panel->y + 16, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    Page(g, body, StringInGame::GetText(message), panel->x + panel->w / 2, panel->y + messageY, panel->w - 32,
         CGraphics::HCENTER, 2, kText);
    AccentButton(g, ok->x, ok->y, ok->w, ok->h, kTeal, m_nClickEffect >= 0);
    Text(g, Font(FONT_BUTTON), MenuText::kOk, ok->x + ok->w / 2, ok->y + ok->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
         kText);
}

void CMenu::DrawArrowBox(CGraphics* g, const char* name, int dir, bool enabled)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetLayout(name);
    if (!e)
        return;
    Row(g, e->x + 2, e->y + 2, e->w - 4, e->h - 4, IsAreaHeld(FindArea(name)));
    const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
    g->SetARGBColor(enabled ? kText : kTextDisabled);
    // Seven lines growing from 1 to 13 pixels form the arrow; for up they run from the tip at cy -
    // 4 down to the base at cy + 2.
    for (int k = 0; k < 7; ++k) {
        if (dir == ARROW_UP || dir == ARROW_DOWN)
            g->FillRect(cx - k, dir == ARROW_UP ? cy - 4 + k : cy + 4 - k, 2 * k + 1, 1);
        else
            g->FillRect(dir == ARROW_LEFT ? cx - 4 + k : cx + 4 - k, cy - k, 1, 2 * k + 1);
    }
    // The drawing colour is put back to white, so that the arrow's colour does not carry over into
    // what is drawn next.
    g->SetARGBColor(0xFFFFFFFF);
}

void CMenu::DrawListButtons(CGraphics* g)
{
    static const char* const kNames[4] = {"up", "down", "pageprev", "pagenext"};
    for (int i = 0; i < 4; ++i) {
        const int area = FindArea(kNames[i]);
        const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr;
        // A screen need not have all four buttons; those without an area in the layout are passed
        // over.
        if (!e)
            continue;
        MenuStyle::Row(g, e->x + 2, e->y, e->w - 4, e->h, IsAreaHeld(area));
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        g->SetARGBColor(MenuStyle::kText);
        for (int k = 0; k < 7; ++k) {
            // A small solid triangle pointing up, down, left or right: its widest line at its base.
            const int len = 13 - 2 * k;
            if (i == 0)
                g->FillRect(cx - len / 2, cy + 3 - k, len, 1);
            else if (i == 1)
                g->FillRect(cx - len / 2, cy - 3 + k, len, 1);
            else if (i == 2)
                g->FillRect(cx + 3 - k, cy - len / 2, 1, len);
            else
                g->FillRect(cx - 3 + k, cy - len / 2, 1, len);
        }
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// Gives null for an index outside 0 to 5 or without a game, so callers that use the font directly
// have to test it.
CFont* CMenu::Font(int i) const { return m_pGame && i >= 0 && i < 6 ? m_pGame->GetFont(i) : nullptr; }

void CMenu::DrawBG(CGraphics* g)
{
    if (m_nDisplayMode != 0)
        SetupBackground();
    ASprite* bg = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_MENU_BG, 0) : nullptr;
    g->SetARGBColor(0xFFFFFFFF);
    if (!bg) {
        // Without the sprite (a test without the pack) the palette's plain background.
        g->SetARGBColor(MenuStyle::kBackgroundBottom);
        g->FillRect(0, 0, MenuStyle::kScreenW, MenuStyle::kScreenH);
        g->SetARGBColor(MenuStyle::kTitleBar);
        g->FillRect(0, 0, MenuStyle::kScreenW, MenuStyle::kTitleBarH);
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }
    bg->PaintFrame(g, 0, 0, 0);
    bg->PaintFrame(g, 1, 0, 0);
    // The animated layer is left out in the language state; the two still frames are drawn there
    // as well.
    if (!m_pGame || m_pGame->GetCurrenGameState() != CGameState::GS_LANGUAGE)
        bg->PaintAndUpdateCurrentAnimation(g, 2, 0, 0, 0, 0, 0);
}

void CMenu::DrawTitle(CGraphics* g, int textId) { DrawTitle(g, StringInGame::GetText(textId)); }

void CMenu::DrawTitle(CGraphics* g, const char* text)
{
    const int o = GetOrientation();
    CFont* font = Font(MenuStyle::FONT_TITLE);
    if (font && text) {
        // The title bar's text, upright in the bar's middle whatever the font's height.
        font->UpdateStringSize(text, false);
        // Only orientation 0 uses this centred height. The others take theirs from the table,
        // which holds four x values, then four y values, then four anchors.
        const int y = (MenuStyle::kTitleBarH - font->GetStringHeight()) / 2;
        MenuStyle::Text(g, font, text, kTitleBarLayout[o], o == 0 ? y : kTitleBarLayout[4 + o], kTitleBarLayout[8 + o], MenuStyle::kText);
    }
    g->ResetClip();
}

// Draws back and next according to the same flags that decide whether their areas respond, so what
// is visible and what can be used stay together.
void CMenu::DrawCommandBar(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_bBackShown)
        DrawBackButton(g, kBackX, kButtonY, m_nPressedButton == BUTTON_BACK);
    if (m_bNextShown)
        DrawNextButton(g, NextLabel(m_nNextButtonKind));
}

void CMenu::DrawBackButton(CGraphics* g, int x, int y, bool pressed)
{
    using namespace MenuStyle;
    // With the sprite the button is a ready-made picture, otherwise a plain row is drawn; the
    // label is written over it in both cases.
    ASprite* sprite = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0) : nullptr;
    if (sprite)
        sprite->PaintFrame(g, pressed ? 10 : 9, x, y);
    else
        Row(g, x, y, kButtonW, kButtonH, pressed);
    FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(kBackLabel), x + kBackLabelX,
             y + kButtonH / 2, kLabelW, true, kText);
}

void CMenu::DrawNextButton(CGraphics* g, int label)
{
    using namespace MenuStyle;
    ASprite* sprite = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0) : nullptr;
    const bool pressed = m_nPressedButton == BUTTON_NEXT;
    if (sprite) {
        // The pressed look is an animation that this call also advances, so it moves on once per
        // drawn frame.
        if (pressed)
            sprite->PaintAndUpdateCurrentAnimation(g, 0, kNextX, kButtonY, 0, 0, 0);
        else
            sprite->PaintFrame(g, 11, kNextX, kButtonY);
    } else {
        AccentButton(g, kNextX, kButtonY, kButtonW, kButtonH, kTeal, pressed);
    }
    FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(label), kNextX + kNextLabelX,
             kButtonY + kButtonH / 2, kLabelW, true, kText);
}

void CMenu::DrawWaiting(CGraphics* g, bool spinner)
{
    using namespace MenuStyle;
    // The box grows with its text, so that a long one in French or Spanish stays inside it and
    // clear of the spinner under it.
    const char* text = StringInGame::GetText(m_nWaitingText);
    const int textH = PageHeight(Font(FONT_BUTTON), text, 240, 3);
    // At least 130 high. A text of 80 pixels with the spinner gives 20 + 80 + 50 = 150: the text
    // ends at y + 100 and the spinner starts at y + 110.
    const int w = 280, h = std::max(130, 20 + textH + (spinner ? 50 : 20));
    const int x = (kScreenW - w) / 2, y = std::max(kTitleBarH + 4, (kScreenH - h) / 2 - 10);
    Panel(g, x, y, w, h);
    Page(g, Font(FONT_BUTTON), text, kScreenW / 2, y + 20, 240, CGraphics::HCENTER, 3, kText);
    if (spinner && m_pFactory)
        if (ASprite* sprite = m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0))
            sprite->PaintAndUpdateCurrentAnimation(g, 4, kScreenW / 2 - 12, y + h - 40, 0, 0, 0);
}

// Draws the news strip and scrolls it by one step for each call, so the speed follows the number
// of drawn frames. The current item and the one after it are drawn in a row; when the first has
// left the screen the second takes its place.
void CMenu::DrawRSSFeed(CGraphics* g)
{
    using namespace MenuStyle;
    ASprite* bg = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_MENU_BG, 0) : nullptr;
    // DrawBG has already painted this frame; painting it again here puts it over whatever the
    // screen's items drew in its place.
    if (bg)
        bg->PaintFrame(g, 1, 0, 0);
    CFont* font = Font(FONT_SMALL);
    if (!font)
        return;
    const CRSSUtility* news = NewsFeed();
    const int count = news ? news->GetCount() : 0;
    const int baseline = kTickerY + kTickerH / 2;
    if (count <= 0) {
        int text = kTickerEmpty;
        if (!m_pGame || !m_pGame->IsNewsFeedOn())
            text = kTickerOff;
        else if (news && news->IsBusy())
            text = kTickerLoading;
        Text(g, font, text, kScreenW / 2, baseline, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    } else {
        // The ticker shows the first channel's items that have both a date and a title.
        auto item_of = [news](int i) -> const item& { return news->m_rss.channels[0].items[std::size_t(i)]; };
        auto shown = [&](int i) { return !item_of(i).pubDate.empty() && !item_of(i).title.empty(); };
        // The index is static and may come from a feed that had more items, so it is checked
        // before use.
        if (m_nCurRssFeed < 0 || m_nCurRssFeed >= count)
            m_nCurRssFeed = 0;
        // Draws one item from x; its width with the gap after it, 0 when it is not shown.
        auto draw = [&](int i, int x) {
            if (!shown(i))
                return 0;
            const char* date = item_of(i).pubDate.c_str();
            const char* title = item_of(i).title.c_str();
            font->SetFontColor(CFont::COLOR_KEEP);
            g->SetARGBColor(kGold);
            font->DrawStringEN(g, date, x, baseline, CGraphics::LEFT | CGraphics::VCENTER);
            font->UpdateStringSizeEN(date);
            const int dateW = font->GetStringWidth();
            g->SetARGBColor(kText);
            font->DrawStringEN(g, title, x + dateW + 20, baseline, CGraphics::LEFT | CGraphics::VCENTER);
            font->UpdateStringSizeEN(title);
            // The width covers the date, the title and 120 pixels more: 20 between the two and a
            // gap of 100 before the next item.
            return dateW + font->GetStringWidth() + 120;
        };
        g->SetClip(0, kTickerY, kScreenW, kTickerH);
        const int x0 = int(m_nMessagePos * 1.6);
        const int w = draw(m_nCurRssFeed, x0);
        int next = m_nCurRssFeed;
        // Looks for the next item that can be shown. The search runs the full round and ends at
        // the current item, so a single item follows itself.
        for (int k = 1; k <= count; ++k) {
            const int i = (m_nCurRssFeed + k) % count;
            if (shown(i)) {
                next = i;
                break;
            }
        }
        draw(next, x0 + w);
        g->ResetClip();
        // The item is gone once its width has passed the left edge. Adding the width back as the
        // index changes keeps the next item in place: with w = 400 at position -251 it stands at x
        // = -1, and the new position -1 draws it at -1 again.
        if (m_nMessagePos < -w / 1.6) {
            m_nCurRssFeed = next;
            m_nMessagePos += int(w / 1.6);
        }
        g->SetARGBColor(0xFFFFFFFF);
    }
    // The two end pieces are painted after the text, so it slides away beneath them; the right one
    // is the left one mirrored.
    if (ASprite* caps = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_ALPHA_BG, 0) : nullptr) {
        caps->PaintFrame(g, 1, -1, 304);
        caps->PaintFrame(g, 1, 481, 304, ASprite::FLAG_MIRROR_H);
    }
    --m_nMessagePos;
}

// ---------------------------------------------------------------------------------------------
// Countdown

void CMenu::UpdateCountDown()
{
    if (m_bCountDownRunning) {
        if (m_iCountDownCount < m_nCountDownLimit) {
            ++m_iCountDownCount;
        } else {
            m_bCountDownReached = true;
            m_bCountDownRunning = false;
            // The screen goes on by itself from here (a session's screen confirms for its
            // player, and may then wait on the other device): the log says when.
            GV_LOG_INFO("[CMenu] the clock of menu %d ran out", m_pFactory ? m_pFactory->GetCurMenuID() : m_nMenuId);
        }
    }
    if (m_bCountDownReached)
        UpdateCountDownReach();
}

// What happens when time is up: during a match the screen goes back, except the statistics, which
// go on to the next screen as screens outside a match do.
void CMenu::UpdateCountDownReach()
{
    const bool match = m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH;
    const int cur = m_pFactory ? m_pFactory->GetCurMenuID() : m_nMenuId;
    if (match && cur != MENU_STATISTICS)
        GoBack();
    else
        GoNext();
}

// Sets the clock up for the screen being entered, taking the current and previous menu from the
// factory, so these must already be up to date.
void CMenu::ResetCountDown()
{
    const int cur = m_pFactory ? m_pFactory->GetCurMenuID() : m_nMenuId;
    const int prev = m_pFactory ? m_pFactory->GetPreMenuID() : -1;
    const bool match = m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH;
    const int fps = m_pGame ? m_pGame->GetFpsModify() : 20;
    // The count is kept if this screen or the one before it is in iCheckMenuList: going from
    // formation to strategy gives no fresh time. On the match start screen during a match it
    // restarts in any case.
    if ((!InCheckList(cur) && !InCheckList(prev)) || (match && cur == MENU_START_MATCH))
        m_iCountDownCount = 0;
    // Listed screens and the match start screen get the longer limit, but only outside a match.
    // The limit is in frames, so the frame rate must be the one Update runs at.
    m_nCountDownLimit = ((InCheckList(cur) || cur == MENU_START_MATCH) && !match ? MPSetupClock::kLineUpSeconds
                                                                                : MPSetupClock::kScreenSeconds) *
                        fps;
    m_bCountDownReached = false;
    m_pCountDownSprite = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE_REPLAY, 0) : nullptr;
    if (m_pCountDownSprite)
        m_pCountDownSprite->SetCurrentAnimation(10, 3, true);
}

void CMenu::DrawCountDown(CGraphics* g)
{
    if (!m_bCountDownRunning || !m_pCountDownSprite)
        return;
    // A frame rate of 0 or less is replaced by 20, as the rate is used as a divisor below.
    const int fps = m_pGame && m_pGame->GetFpsModify() > 0 ? m_pGame->GetFpsModify() : 20;
    // A screen whose own buttons fill the strip between back and next gives the clock a place of
    // its own in its layout.
    int x = m_nCountDownX, y = m_nCountDownY;
    if (const MenuLayoutEntry* place = GetLayout("countdown")) {
        x = place->x;
        y = place->y;
    }
    m_pCountDownSprite->PaintAndUpdateCurrentAnimation(g, 10, x, y, 0, 0, 0);
    int seconds = (m_nCountDownLimit - m_iCountDownCount) / fps;
    const int cur = m_pFactory ? m_pFactory->GetCurMenuID() : m_nMenuId;
    if (cur == MENU_MP_TEAM_SELECTION && seconds > MPSetupClock::kScreenSeconds) {
        // The team selection is cut down to the normal screen time. This changes the limit itself
        // during drawing, so UpdateCountDown ends the clock earlier from here on.
        m_nCountDownLimit = MPSetupClock::kScreenSeconds * fps;
        seconds = (m_nCountDownLimit - m_iCountDownCount) / fps;
    }
    // Only the shown number is kept within two digits; the clock itself goes on unchanged.
    if (seconds > 99)
        seconds = 99;
    if (seconds < 0)
        seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d", seconds);
    // The seconds stand right of the clock icon (24 px square at the countdown's corner), level with it.
    MenuStyle::Text(g, Font(MenuStyle::FONT_BUTTON), text, x + 30, y + 12, CGraphics::LEFT | CGraphics::VCENTER,
                    seconds <= 10 ? MenuStyle::kRed : MenuStyle::kText);
}

// ---------------------------------------------------------------------------------------------
// Helpers

int CMenu::OrientationToIndex(int orientation)
{
    switch (orientation) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
    }
}

int CMenu::GetOrientation() const
{
    // The display keeps the one device orientation for the whole run.
    return 0;
}

int CMenu::GetTeamIDInCurrentState() const
{
    return CMultiPlayerManager3::LocalUserSide(m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr);
}

// Without a multiplayer manager the answer is NETWORK_NONE, so callers need not test for one.
int CMenu::NetworkMode() const
{
    const CMultiPlayerManager3* mp = m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr;
    return mp ? mp->GetNetworkMode() : int(NETWORK_NONE);
}

// Gives the name of a competition stage: -1 has its own text, stages up to 7 share one, 8 and 9
// the next, then 10 and 11, then 12 alone, and later stages the last.
int CMenu::GetChampionStrId(int stage)
{
    if (stage == -1)
        return 1828;
    if (stage <= 7)
        return finalStrs[0];
    if (stage <= 9)
        return finalStrs[1];
    if (stage <= 11)
        return finalStrs[2];
    if (stage == 12)
        return finalStrs[3];
    return finalStrs[4];
}

// Reads the low half of the team's fourth record byte as a value from 0 to 15. A byte of 0x7C
// gives 12 and so text 1617. A value of 15 or an unknown team falls to the last text, like the low
// values.
int CMenu::GetPlayingRegion(uint16_t team)
{
    const STeamExDatabase* info = CDataBase::GetTeamInfo(team);
    const int v = info ? info->record[3] & 0x0F : 0;
    if (v >= 5 && v <= 9)
        return 1618;
    if (v >= 10 && v <= 14)
        return 1617;
    return 1619;
}

// Uses the high half of the same byte: 0x7C gives 7 and so text 1615. Values below 4, the value 15
// and unknown teams get the last text.
int CMenu::GetPassStyle(uint16_t team)
{
    const STeamExDatabase* info = CDataBase::GetTeamInfo(team);
    const int v = info ? info->record[3] >> 4 : 0;
    if (v >= 4 && v <= 6)
        return 1614;
    if (v >= 7 && v <= 10)
        return 1615;
    if (v >= 11 && v <= 14)
        return 1616;
    return 1613;
}

// Looks up an area's box by number for this menu and its current variant, so the same number can
// give another box once the variant changes. Null means no such entry or no factory.
const MenuLayoutEntry* CMenu::GetAreaLayout(int area) const
{
    if (!m_pFactory)
        return nullptr;
    return m_pFactory->GetLayout().FindArea(m_nMenuId, m_nTouchVariant, area);
}

const MenuLayoutEntry* CMenu::GetLayout(const char* name) const
{
    if (!m_pFactory)
        return nullptr;
    return m_pFactory->GetLayout().Find(m_nMenuId, m_nTouchVariant, name);
}

// Gives the number of a named touch area, or -1 if the name is unknown or belongs to an entry of
// another kind, such as a plain box.
int CMenu::FindArea(const char* name) const
{
    const MenuLayoutEntry* e = GetLayout(name);
    return e && e->kind == MenuLayoutEntry::KIND_AREA ? e->area : -1;
}

// Needs a factory that has an online session, since the pointer is used without a test; Lobby
// depends on it too. NewsFeed makes the test itself and returns null instead.
COnlineSession& CMenu::OnlineSession() const
{
    return *m_pFactory->GetOnlineSession();
}

COnlineState& CMenu::Lobby() const
{
    return OnlineSession().OnlineState();
}

// Like OnlineSession this can only be called on a menu made with a factory; the keyboard belongs
// to the factory and is not this menu's own.
CCustomKeyboard& CMenu::Keyboard() const
{
    return m_pFactory->GetKeyboard();
}

CRSSUtility* CMenu::NewsFeed() const
{
    COnlineSession* session = m_pFactory ? m_pFactory->GetOnlineSession() : nullptr;
    return session ? &session->NewsFeed() : nullptr;
}
