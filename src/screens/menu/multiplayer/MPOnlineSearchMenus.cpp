// The joining side of online match making: the search conditions (60) and the room list (54).
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPOnlineStatus.h"

#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "link/service/ProfileManager.h"
#include "link/service/XPApi.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "platform/Log.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstring>

// Lets a player look for an online room and join it, by conditions or by a partner's name when
// invited. Both screens keep almost nothing themselves: they share the lobby object, whose process
// state (done, busy, failed) and step decide what is drawn and which buttons work. A request is
// sent from a button or on entry, and a later Update sees it done and takes the next step, from
// search to list, owner's profile, room information, join and launch. Each finished step must move
// the lobby's state on, or the next frame would handle it again. Leaving after a failure or an
// invitation also destroys the lobby, while an ordinary back keeps it.
GV_MENU_SCREEN(MENU_MP_SEARCH_CONDITION, CMPSearchConditionMenu);
GV_MENU_SCREEN(MENU_MP_ROOM_LIST, CMPRoomListMenu);

using namespace MenuStyle;

namespace {

// The search: its title, its options' heading, "any" and its wait (also for a friend's room).
constexpr int kSearchTitle = 1718, kSettingsText = 125, kAnyText = 1753, kSearchingText = 1754;
// The room list: its title, the heading of its rooms, its notices and its refresh button.
constexpr int kRoomsTitle = 1767, kRoomsHeading = 1269, kNoRoomText = 1774, kRoomBusyText = 1772, kRefreshText = 2077;
constexpr int kSearchFailedText = 1259, kSearchInfoText = 1327;
// The labels of the room's information: its owner's record, then the room's settings.
constexpr int kInfoText[10] = {1741, 1750, MenuText::kWon, MenuText::kDrawn, MenuText::kLost, MenuText::kWinRate,
                               1727, 1728, 1729, 1730};
// The option rows' names and values (value 0 is "any" in both).
constexpr int kSearchOptionName[CMPSearchConditionMenu::OPTION_COUNT] = {101, 122};
// Indexed by the row's value. GoNext sends the value less one, so value 3 shows text 24 and is
// sent as 2, which TimeText also maps to 24.
constexpr int kTimeValues[5] = {kAnyText, 22, 23, 24, 25};
constexpr int kTeamValues[3] = {kAnyText, 1483, 1484};
// Searches ask for one more room than a page shows.
constexpr int kSearchCount = 6;

using MPOnlineStatus::Idle;
using MPOnlineStatus::Busy;
using MPOnlineStatus::Failed;

// Forgets the step in hand by marking the lobby idle and done. Nothing is sent to the other side,
// so a reply may still arrive afterwards.
void ClearStatus(COnlineState& lobby)
{
    lobby.m_nState = COnlineState::STATE_IDLE;
    lobby.m_nProcessState = COnlineState::PROCESS_DONE;
}


} // namespace

// The array is indexed with a run-time value, which needs this definition outside the class before
// C++17.
constexpr int CMPSearchConditionMenu::kValueCounts[CMPSearchConditionMenu::OPTION_COUNT];

// ---- search conditions --------------------------------------------------------------------------

CMPSearchConditionMenu::CMPSearchConditionMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = OPTION_COUNT;
    m_nCurrentItem = 0;
    m_bNextShown = true;
    m_bBackShown = true;
}

// Read afresh from the shared lobby on each call, so the answer changes as soon as GoBack clears
// the match state.
bool CMPSearchConditionMenu::IsInvitation() const { return Lobby().m_nMatchState == ONLINE_MATCH_INVITED; }

// Stamps the time before asking; Update measures the pause between two tries from this stamp.
void CMPSearchConditionMenu::SearchByName()
{
    m_nLastNameSearch = OnlineSession().GetTime();
    ++m_nNameSearches;
    Lobby().SearchMatchByName(Lobby().m_szPartnerName);
}

// Both conditions start again at "any". An invitation skips the conditions and searches for the
// partner's name straight away.
void CMPSearchConditionMenu::OnEnter()
{
    m_nItemCount = OPTION_COUNT;
    m_nCurrentItem = 0;
    m_nOption[0] = m_nOption[1] = 0;
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNameSearches = 0;
    if (IsInvitation()) {
        // Taken once, before the first search, so that the give-up time covers all the retries
        // together and not just the last one.
        m_nNameSearchStart = OnlineSession().GetTime();
        SearchByName();
    }
    ResetFocus();
}

// Polls the search and works out afresh which buttons show. Done together with STATE_SEARCHING
// means that a search has finished and its result has not been used yet.
void CMPSearchConditionMenu::Update()
{
    CMenu::Update();
    const bool invitation = IsInvitation();
    if (Idle(Lobby()) && Lobby().m_nState == COnlineState::STATE_SEARCHING) {
        // Only an invitation waits for a room to appear. An ordinary search with no result still
        // moves on to the room list, which has its own notice for that.
        if (invitation && Lobby().m_nLobbyCount <= 0) {
            // The partner's room is not there yet: ask again, no more often than every two seconds,
            // and give up after a minute.
            const int now = OnlineSession().GetTime();
            // Subtracting as unsigned keeps the elapsed time right when the clock wraps: from
            // 2147483000 to -2147483296 gives 1000.
            if (int(unsigned(now) - unsigned(m_nNameSearchStart)) >= kGiveUpMs) {
                GV_LOG_INFO("[CMPSearchConditionMenu] the partner's room did not appear; the search ends");
                // Setting the failure by hand ends the retries, since Idle is no longer true, and
                // turns both the drawing and GoBack to their failure branches.
                Lobby().m_nErrorCode = COnlineState::kNetworkError;
                Lobby().m_nProcessState = COnlineState::PROCESS_FAILED;
            } else if (int(unsigned(now) - unsigned(m_nLastNameSearch)) >= kRetryMs) {
                SearchByName();
            }
        } else {
            // Returns at once, as the button flags below belong to a screen that is being left.
            m_pFactory->ChangeMenu(MENU_MP_ROOM_LIST, 0, 0);
            return;
        }
    }
    // Back works throughout; next only while the conditions are on show. While the wait shows,
    // back alone answers to a tap.
    m_bBackShown = true;
    m_bNextShown = Idle(Lobby()) && !invitation && Lobby().m_nState != COnlineState::STATE_SEARCHING;
    // The condition covers both tests: waiting or failed gives variant 1, the conditions on show
    // give variant 0.
    m_nTouchVariant = IsWaiting() || Failed(Lobby()) ? 1 : 0;
}

// An invitation counts as waiting even between two tries, when the lobby is idle, so the wait
// stays on screen without a break until a failure.
bool CMPSearchConditionMenu::IsWaiting() const
{
    return Busy(Lobby()) || (IsInvitation() && !Failed(Lobby()));
}

void CMPSearchConditionMenu::UpdateTouchpad()
{
    // While busy only back (its area) takes a tap.
    CMenu::UpdateTouchpad();
}

void CMPSearchConditionMenu::UpdateKeypad() { CMenu::UpdateKeypad(); }

// Steps the current row's value back, wrapping from the first to the last. The next button's flag
// also tells whether the conditions are on show, so the values stay fixed during a search.
void CMPSearchConditionMenu::OnItemMoveLeft()
{
    if (!m_bNextShown || m_nCurrentItem < 0 || m_nCurrentItem >= OPTION_COUNT)
        return;
    const int n = kValueCounts[m_nCurrentItem];
    // Adding n first keeps the remainder from going negative: with n = 5 and value 0, (5 + 0 - 1)
    // % 5 gives 4.
    m_nOption[m_nCurrentItem] = (n + m_nOption[m_nCurrentItem] - 1) % n;
}

void CMPSearchConditionMenu::OnItemMoveRight()
{
    if (!m_bNextShown || m_nCurrentItem < 0 || m_nCurrentItem >= OPTION_COUNT)
        return;
    const int n = kValueCounts[m_nCurrentItem];
    m_nOption[m_nCurrentItem] = (m_nOption[m_nCurrentItem] + 1) % n;
}

bool CMPSearchConditionMenu::OnKeyHorizontal(int dx) { return StepFocusedRow(dx); }

// Starts the search and stays on this screen; Update opens the room list once the reply is in.
void CMPSearchConditionMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // The flag dates from the last Update, so the lobby's present status is tested as well.
    if (!m_bNextShown || !Idle(Lobby()))
        return;
    // Taking one from each row's value turns "any" (0) into -1 and the first real choice into 0.
    Lobby().SearchMatch(0, kSearchCount, m_nOption[OPTION_TIME] - 1, -1, -1, m_nOption[OPTION_TEAM] - 1, -1,
                              Lobby().m_nMatchState);
    // Hides next at once, so that a second press before the next Update does not send the search
    // again.
    m_bNextShown = false;
}

// Chooses between two ways out: a failure or an invitation goes to the hub and drops the lobby,
// anything else goes back one list and keeps it.
void CMPSearchConditionMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (Failed(Lobby()) || IsInvitation()) {
        // A failure, or the invitation given up: the session with the lobby ends with it.
        if (IsInvitation()) {
            // Without this the lobby would still count as invited after the player has given up.
            Lobby().m_nMatchState = ONLINE_MATCH_NONE;
            Lobby().m_nLobbyCount = 0;
        }
        ClearStatus(Lobby());
        MPOnline::ReturnToHub(m_pFactory, MPOnline::HUB_MAIN);
        // Comes last, because the steps above still write to the lobby.
        OnlineMatchMaking::DestroyLobby(Lobby());
        return;
    }
    // A search still under way is forgotten: its reply finds the controller in another state.
    ClearStatus(Lobby());
    OnlineMatchMaking::BackToSubList(m_pFactory);
}

void CMPSearchConditionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSearchTitle); }

// Draws one of three faces: the wait, the failure or the conditions. The waiting text has to be
// set before DrawWaiting is called.
void CMPSearchConditionMenu::DrawItems(CGraphics* g)
{
    if (IsWaiting()) {
        m_nWaitingText = kSearchingText;
        DrawWaiting(g, true);
        return;
    }
    if (Failed(Lobby())) {
        m_nWaitingText = kSearchFailedText;
        DrawWaiting(g, false);
        return;
    }
    if (const MenuLayoutEntry* panel = GetLayout("panel")) {
        Panel(g, *panel);
        Text(g, Font(FONT_BUTTON), kSettingsText, panel->x + 12, panel->y + 15, CGraphics::LEFT | CGraphics::VCENTER,
             kGold);
    }
    static const char* const kRows[OPTION_COUNT] = {"time", "team"};
    static const char* const kPrev[OPTION_COUNT] = {"timeprev", "teamprev"};
    static const char* const kNext[OPTION_COUNT] = {"timenext", "teamnext"};
    for (int i = 0; i < OPTION_COUNT; ++i) {
        // A negative area means that the layout has no such row; the row is then skipped and the
        // others are still drawn.
        const int area = FindArea(kRows[i]);
        const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr;
        if (!e)
            continue;
        // The plate leaves 60 pixels free at each side of the area, so an area 400 wide gets a
        // plate of 280.
        Row(g, e->x + 60, e->y, e->w - 120, e->h, i == m_nCurrentItem);
        const int cy = e->y + e->h / 2;
        Text(g, Font(FONT_SMALL), kSearchOptionName[i], e->x + 70, e->y + 10, CGraphics::LEFT | CGraphics::VCENTER,
             kTextSecondary);
        // The remainders keep the index inside the two text tables, of five and three entries.
        const int value = i == OPTION_TIME ? kTimeValues[m_nOption[i] % 5] : kTeamValues[m_nOption[i] % 3];
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_BODY), StringInGame::GetText(value), e->x + e->w / 2, cy + 6,
                 e->w - 140, true, kText);
        DrawStepButton(g, kPrev[i], true);
        DrawStepButton(g, kNext[i], false);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// ---- room list ----------------------------------------------------------------------------------

CMPRoomListMenu::CMPRoomListMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = ITEM_COUNT;
    m_nCurrentItem = 0;
    m_bNextShown = false;
    m_bBackShown = true;
}

// Becomes false within this screen too, since AfterList turns an invitation into a friend match.
bool CMPRoomListMenu::IsInvitation() const { return Lobby().m_nMatchState == ONLINE_MATCH_INVITED; }

// The number of rooms that can be shown and chosen: -1 gives 0, and 6 found rooms give 5. The room
// indexes used on this screen are checked against it.
int CMPRoomListMenu::RoomCount() const
{
    const int n = Lobby().m_nLobbyCount;
    return n < 0 ? 0 : n > kPageRooms ? kPageRooms : n;
}

// Recognises the exact state that GoNext sets up for a room whose match has begun. All three parts
// are needed to tell it from other failures, which end the session.
bool CMPRoomListMenu::IsRoomBusyNotice() const
{
    return Failed(Lobby()) && Lobby().m_nState == COnlineState::STATE_JOINING &&
           Lobby().m_nErrorCode == kRoomBusyError;
}

// Turns a room's setting into a text number. Out of range gives -1, which DrawInfo shows as a
// dash; the three lookups below do the same.
int CMPRoomListMenu::TimeText(int v)
{
    // All four match times a room can be made with.
    static const int kTexts[4] = {22, 23, 24, 25};
    return v >= 0 && v < 4 ? kTexts[v] : -1;
}

int CMPRoomListMenu::ExtraTimeText(int v)
{
    static const int kTexts[4] = {160, 161, 162, 1125};
    return v >= 0 && v < 4 ? kTexts[v] : -1;
}

int CMPRoomListMenu::SameTeamText(int v) { return v == 0 ? 238 : v == 1 ? 239 : -1; }

int CMPRoomListMenu::TeamKindText(int v)
{
    static const int kTexts[3] = {1483, 1484, 1717};
    return v >= 0 && v < 3 ? kTexts[v] : -1;
}

// Starts the chain that fills the information panel: the owner's profile first, then in Update the
// room's own settings. A bad index or a missing name sends nothing and leaves the buttons as they
// are.
void CMPRoomListMenu::AskProfile(int room)
{
    if (room < 0 || room >= RoomCount() || !Lobby().m_arszLobbyName[room])
        return;
    if (CProfileManager* pm = Lobby().GetProfileManager()) {
        // Both are hidden while the request starts; Update gives them back as the lobby's status
        // changes.
        m_bBackShown = m_bNextShown = false;
        pm->SendGetProfileByName(Lobby().m_arszLobbyName[room]);
    }
}

// Sets up the page from the rooms the search left in the lobby. With none, nothing is selected
// (-1) and next stays hidden.
void CMPRoomListMenu::OnEnter()
{
    m_bRoomChosen = false;
    m_nItemCount = ITEM_COUNT;
    m_nTouchVariant = 0;
    m_bBackShown = true;
    m_bNextShown = RoomCount() > 0;
    m_nCurrentItem = RoomCount() > 0 ? 0 : -1;
    std::memset(m_aScroll, 0, sizeof m_aScroll);
    // For an invitation the partner's own profile is asked for, and Update then joins room 0
    // without a press.
    if (Idle(Lobby()) && IsInvitation()) {
        if (CProfileManager* pm = Lobby().GetProfileManager())
            pm->SendGetProfileByName(Lobby().m_szPartnerName);
    } else if (RoomCount() > 0) {
        AskProfile(0);
    }
    ResetFocus();
}

// Resets the screen whenever a new list has arrived or a room has been left.
void CMPRoomListMenu::AfterList()
{
    // As after entering: the first room chosen and its owner asked for.
    m_bRoomChosen = false;
    if (m_pFactory)
        m_pFactory->SetFactoryMode(-1);
    // From here on the rooms are an ordinary list. If it stayed an invitation, the next room
    // information to arrive would join room 0 by itself.
    if (IsInvitation())
        Lobby().m_nMatchState = ONLINE_MATCH_FRIEND;
    m_nTouchVariant = 0;
    m_bBackShown = true;
    m_nPressedButton = BUTTON_NONE;
    std::memset(m_aScroll, 0, sizeof m_aScroll);
    // Must come before AskProfile, or it would wipe the status of the request just made. It also
    // stops Update from handling the same finished step every frame.
    ClearStatus(Lobby());
    if (RoomCount() > 0) {
        m_bNextShown = true;
        m_nCurrentItem = 0;
        AskProfile(0);
    } else {
        m_bNextShown = false;
        m_nCurrentItem = -1;
    }
    ResetFocus();
}

void CMPRoomListMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    // Rows past the rooms are buttons and have no owner to ask for, and nothing is asked while
    // another request is running.
    if (Idle(Lobby()) && m_nCurrentItem >= 0 && m_nCurrentItem < RoomCount())
        AskProfile(m_nCurrentItem);
}

// Drives the room list as a chain of steps: a finished one is handled by its case, which starts
// the next request or returns the lobby to idle. While busy or failed, just the buttons are
// adjusted.
void CMPRoomListMenu::Update()
{
    CMenu::Update();
    // Read once, so the branches below test the state as the frame found it, even after a case has
    // written a new one.
    const int state = Lobby().m_nState;
    if (Idle(Lobby())) {
        switch (state) {
        case COnlineState::STATE_JOINING:
            // In the room: its owner starts the match.
            m_nTouchVariant = 1;
            // The join is done, but the lobby is marked busy again so that the wait is drawn. When
            // it next reads done in STATE_GUEST_WAITING, the stay in the room is over and the list
            // returns.
            Lobby().m_nProcessState = COnlineState::PROCESS_BUSY;
            Lobby().m_nState = COnlineState::STATE_GUEST_WAITING;
            m_bBackShown = true;
            m_bNextShown = false;
            ResetFocus();
            break;
        case COnlineState::STATE_LOBBY_INFO:
            if (IsInvitation()) {
                Lobby().JoinMatch(0);
            } else {
                m_bBackShown = true;
                // Ends the chain begun by AskProfile; next comes back here, with the room's
                // information at hand.
                Lobby().m_nState = COnlineState::STATE_IDLE;
                m_bNextShown = RoomCount() > 0;
            }
            break;
        case COnlineState::STATE_LAUNCHED:
            OnlineMatchMaking::Launch(m_pFactory);
            return;
        case COnlineState::STATE_PARTNER_PROFILE: {
            // With no room selected the index is -1; it fails the test below and the chain stops
            // at idle.
            const int room = IsInvitation() ? 0 : m_nCurrentItem;
            if (room >= 0 && room < RoomCount())
                Lobby().GetLobbyInfo(Lobby().m_arLobbyID[room]);
            else
                Lobby().m_nState = COnlineState::STATE_IDLE;
            break;
        }
        case COnlineState::STATE_LEAVING:
        case COnlineState::STATE_GUEST_WAITING:
            AfterList();
            break;
        case COnlineState::STATE_STARTING:
            OnlineMatchMaking::StartLaunchWait(this);
            break;
        case COnlineState::STATE_SEARCHING:
            // With offset 10 and no rooms the search is repeated from 0. At offset 0 the empty
            // result is accepted, which keeps this from repeating for ever.
            if (RoomCount() == 0 && Lobby().m_searchCondition[0] > 0) {
                // A page past the last room: the first page again.
                Lobby().m_searchCondition[0] = 0;
                Lobby().UpdateSearchMatch();
            } else {
                AfterList();
            }
            break;
        default:
            // Restores back when AskProfile has hidden it but the lobby has stayed idle.
            if (!m_bBackShown && state == COnlineState::STATE_IDLE)
                m_bBackShown = true;
            break;
        }
    } else if (Busy(Lobby())) {
        if (state == COnlineState::STATE_WAITING_FOR_SERVER) {
            if (OnlineMatchMaking::CheckLaunchWait(this))
                m_nTouchVariant = 0;
        }
        // Back works while the lobby is only asked (its reply then finds another state) and while
        // waiting in a room; not while a join, a leave or the launch is under way.
        m_bBackShown = state != COnlineState::STATE_STARTING && state != COnlineState::STATE_LEAVING &&
                       state != COnlineState::STATE_WAITING_FOR_SERVER && state != COnlineState::STATE_JOINING;
        m_bNextShown = false;
    } else {
        m_bBackShown = true;
        m_bNextShown = false;
    }
}

void CMPRoomListMenu::UpdateTouchpad() { CMenu::UpdateTouchpad(); }

void CMPRoomListMenu::UpdateKeypad() { CMenu::UpdateKeypad(); }

// Acts on the selected item: an index below the room count joins that room, the others are the
// page buttons.
void CMPRoomListMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (!Idle(Lobby()))
        return;
    const int item = m_nCurrentItem;
    if (item >= 0 && item < RoomCount()) {
        if (!m_bNextShown)
            return;
        if (Lobby().m_arszLobbyStatus[item] != 0) {
            // The room's match has begun: a notice, which back clears.
            Lobby().m_nErrorCode = kRoomBusyError;
            // No join is sent. State, error code and failure together are what IsRoomBusyNotice
            // looks for, and GoBack then returns to the list instead of ending the session.
            Lobby().m_nState = COnlineState::STATE_JOINING;
            Lobby().m_nProcessState = COnlineState::PROCESS_FAILED;
            m_nTouchVariant = 1;
            m_bNextShown = false;
            ResetFocus();
            return;
        }
        m_bRoomChosen = true;
        Lobby().JoinMatch(item);
        return;
    }
    // A reference into the lobby's search conditions, so the page moves below change the offset
    // that the repeated search starts from.
    int& offset = Lobby().m_searchCondition[0];
    switch (item) {
    case ITEM_NEXT_PAGE:
        // A page that is not full has nothing after it. If the page after a full one turns out
        // empty, Update goes back to the first.
        if (Lobby().m_nLobbyCount >= kPageRooms) {
            PlaySound(SFX_BROWSE);
            offset += kPageRooms;
            Lobby().UpdateSearchMatch();
        }
        break;
    case ITEM_REFRESH:
        // The same page again.
        PlaySound(SFX_BROWSE);
        Lobby().UpdateSearchMatch();
        // The refresh button has become the current item, so the selection goes back to the room
        // chosen before it, or to none if that index no longer holds a room.
        m_nCurrentItem = m_nPreviousItem >= 0 && m_nPreviousItem < RoomCount() ? m_nPreviousItem : -1;
        break;
    case ITEM_PREV_PAGE:
        if (offset > 0) {
            PlaySound(SFX_BROWSE);
            // Stops at the first page: 10 becomes 5, while 5 or less becomes 0.
            offset = offset > kPageRooms ? offset - kPageRooms : 0;
            Lobby().UpdateSearchMatch();
        }
        break;
    default:
        break;
    }
}

// The order of the tests matters: the busy-room notice is also a failure, so it has to be caught
// before the branch that destroys the lobby.
void CMPRoomListMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (IsRoomBusyNotice()) {
        ClearStatus(Lobby());
        m_bNextShown = m_bBackShown = true;
        Lobby().m_iJoinLobby = -1;
        m_nTouchVariant = 0;
        ResetFocus();
        return;
    }
    if (Failed(Lobby())) {
        ClearStatus(Lobby());
        MPOnline::ReturnToHub(m_pFactory, MPOnline::HUB_MAIN);
        OnlineMatchMaking::DestroyLobby(Lobby());
        return;
    }
    if (IsInvitation()) {
        Lobby().m_nMatchState = ONLINE_MATCH_NONE;
        ClearStatus(Lobby());
        MPOnline::ReturnToHub(m_pFactory, MPOnline::HUB_MAIN);
        OnlineMatchMaking::DestroyLobby(Lobby());
        return;
    }
    if (Lobby().m_nState == COnlineState::STATE_GUEST_WAITING) {
        // Out of the room first; the list comes back once the lobby has let the user go.
        m_bBackShown = false;
        // The screen stays open; when the lobby reports the leave as done, Update calls AfterList.
        Lobby().ExitMatch();
        return;
    }
    ClearStatus(Lobby());
    OnlineMatchMaking::BackToSubList(m_pFactory);
}

bool CMPRoomListMenu::IsAreaFocusable(int area) const
{
    // Only what is drawn takes the focus: the rooms listed, and the page buttons beside a list.
    static const char* const kRoomOnly[] = {"r0", "r1", "r2", "r3", "r4", "prev", "next"};
    // The first five names need a room of their own, the last two any room at all. With two rooms,
    // r0, r1, prev and next can take the focus, and r2 to r4 cannot.
    for (int i = 0; i < 7; ++i)
        if (area == FindArea(kRoomOnly[i]))
            return (i < kPageRooms ? i < RoomCount() : RoomCount() > 0) && CMenu::IsAreaFocusable(area);
    return CMenu::IsAreaFocusable(area);
}

void CMPRoomListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kRoomsTitle); }

// Draws the rooms and the page buttons. It also moves the long names along, so their speed follows
// the number of frames drawn.
void CMPRoomListMenu::DrawList(CGraphics* g)
{
    static const char* const kRows[kPageRooms] = {"r0", "r1", "r2", "r3", "r4"};
    CFont* body = Font(FONT_BODY);
    if (const MenuLayoutEntry* heading = GetLayout("heading"))
        Text(g, Font(FONT_SMALL), kRoomsHeading, heading->x + 8, heading->y + heading->h / 2,
             CGraphics::LEFT | CGraphics::VCENTER, kGold);
    for (int i = 0; i < RoomCount(); ++i) {
        const int area = FindArea(kRows[i]);
        const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr;
        if (!e)
            continue;
        Row(g, e->x, e->y, e->w, e->h, i == m_nCurrentItem || IsAreaHeld(area));
        const bool busy = Lobby().m_arszLobbyStatus[i] != 0;
        const char* name = Lobby().m_arszLobbyName[i] ? Lobby().m_arszLobbyName[i] : "";
        CFont* font = body;
        if (font) {
            // Measures the name; GetStringWidth takes no argument and returns the width found
            // here.
            font->UpdateStringSizeEN(const_cast<char*>(name));
            // A busy room gives up 44 pixels instead of 16, so its name ends 36 pixels from the
            // right edge, clear of the dot that starts at 28.
            const int width = font->GetStringWidth(), w = e->w - (busy ? 44 : 16);
            g->SetClip(e->x + 8, e->y, w, e->h);
            if (width > w) {
                // The name enters at the right and leaves at the left. With w = 100 and a width of
                // 150, its offset runs from 100 down to -150, and at 251 the counter starts again.
                if (++m_aScroll[i] > width + w)
                    m_aScroll[i] = 0;
            } else {
                m_aScroll[i] = 0;
            }
            Text(g, font, name, e->x + 8 + (width > w ? w - m_aScroll[i] : 0), e->y + e->h / 2,
                 CGraphics::LEFT | CGraphics::VCENTER, busy ? kTextDisabled : kText);
            // The dot lies outside the name's clip, so the clip has to be lifted before it is
            // drawn.
            g->ResetClip();
        }
        if (busy) {
            // A red dot: the room's match has begun.
            g->SetARGBColor(kRed);
            FillRounded(g, e->x + e->w - 28, e->y + e->h / 2 - 7, 14, 14, 7, kRed);
        }
    }
    const int offset = Lobby().m_searchCondition[0];
    DrawItemButton(g, "prev", ITEM_PREV_PAGE, -1, 0);
    DrawItemButton(g, "next", ITEM_NEXT_PAGE, -1, 0);
    DrawItemButton(g, "refresh", ITEM_REFRESH, kRefreshText, 0);
    // The page buttons' arrows, grey where there is no page that way.
    struct Arrow {
        const char* area;
        bool enabled;
        bool left;
    } const arrows[2] = {{"prev", offset > 0, true}, {"next", Lobby().m_nLobbyCount >= kPageRooms, false}};
    for (const Arrow& a : arrows) {
        const int area = FindArea(a.area);
        const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr;
        if (!e)
            continue;
        g->SetARGBColor(a.enabled ? kText : kTextDisabled);
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        // Builds the triangle from seven columns one pixel wide, growing from 1 to 13 pixels high,
        // with the tip on the side the arrow points to.
        for (int k = 0; k < 7; ++k)
            g->FillRect(a.left ? cx - 3 + k : cx + 3 - k, cy - k, 1, 2 * k + 1);
    }
}

// Shows the owner's record and the room's settings as ten lines of label and value. What is not
// known yet shows as a dash, so the panel keeps its shape while replies come in.
void CMPRoomListMenu::DrawInfo(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("info");
    if (!e)
        return;
    Panel(g, *e);
    CFont* small = Font(FONT_SMALL);
    // Its heading on the line of the rooms' heading.
    const MenuLayoutEntry* heading = GetLayout("heading");
    Text(g, small, kSearchInfoText, e->x + 10, heading ? heading->y + heading->h / 2 : e->y + 8,
         CGraphics::LEFT | CGraphics::VCENTER, kGold);
    CProfileManager* pm = Lobby().GetProfileManager();
    const CPlayerProfile* p = pm ? pm->GetOtherProfile() : nullptr;
    // The profile may be missing or still unnamed, and the values mean something only with a room
    // selected.
    const bool known = p && p->name[0] && m_nCurrentItem >= 0 && m_nCurrentItem < RoomCount();
    char buf[24];
    int texts[4] = {-1, -1, -1, -1};
    if (known) {
        texts[0] = TimeText(Lobby().m_sGameParam[0]);
        texts[1] = ExtraTimeText(Lobby().m_sGameParam[1]);
        texts[2] = SameTeamText(Lobby().m_sGameParam[2]);
        texts[3] = TeamKindText(Lobby().m_sGameParam[3]);
    }
    for (int i = 0; i < 10; ++i) {
        const int y = e->y + 32 + 18 * i;
        Text(g, small, kInfoText[i], e->x + 10, y, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        const char* value = "-";
        if (known && i < 6) {
            const int v[5] = {p->total.rank, p->GetTotalRating(), p->total.wins, p->total.draws, p->total.losses};
            if (i < 5)
                std::snprintf(buf, sizeof buf, "%d", v[i]);
            else
                MPOnline::WinRate(*p, buf, sizeof buf);
            value = buf;
        } else if (i >= 6 && texts[i - 6] >= 0) {
            value = StringInGame::GetText(texts[i - 6]);
        }
        Text(g, small, value, e->x + e->w - 10, y, CGraphics::RIGHT | CGraphics::VCENTER, kText);
    }
}

// Busy and failed are tested before the rooms, as the lobby may still hold an earlier list during
// a request.
void CMPRoomListMenu::DrawItems(CGraphics* g)
{
    if (Busy(Lobby())) {
        m_nWaitingText = OnlineMatchMaking::kTextBusy;
        DrawWaiting(g, true);
        return;
    }
    if (Failed(Lobby())) {
        m_nWaitingText = IsRoomBusyNotice() ? kRoomBusyText : kSearchFailedText;
        DrawWaiting(g, false);
        return;
    }
    if (RoomCount() == 0) {
        const int w = 300, x = (kScreenW - w) / 2;
        Panel(g, x, 70, w, 110);
        Page(g, Font(FONT_BODY), StringInGame::GetText(kNoRoomText), kScreenW / 2, 90, w - 40, CGraphics::HCENTER, 3,
             kTextSecondary);
        // Refresh stays available on the empty page, so the search can be repeated without leaving
        // the screen.
        DrawItemButton(g, "refresh", ITEM_REFRESH, kRefreshText, 0);
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }
    DrawList(g);
    DrawInfo(g);
    g->SetARGBColor(0xFFFFFFFF);
}
