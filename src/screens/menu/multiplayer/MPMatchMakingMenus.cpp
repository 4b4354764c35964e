// The host's side of online match making: the quick match, the room of one's own and the view of
// the player who joined it; and what every match-making screen shares.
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
#include "link/service/VXPlayerMPLobby.h"
#include "screens/menu/FactoryModes.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"
#include "screens/online/CVLive.h"

#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_MP_QUICK_MODE, CMPQuickModeMenu);
GV_MENU_SCREEN(MENU_MP_NEW_CREATE_MATCH, CMPNewCreateMatchMenu);
GV_MENU_SCREEN(MENU_MP_FRIENDLY_MATCH, CMPFriendlyMatchMenu);

namespace {

// The quick match and the host's view share the hub's title; a room of one's own has its own.
constexpr int kTextMatchMakingTitle = 1720;
constexpr int kTextCreateTitle = 1719;
// The waits: for an opponent in a quick match, for the room to open, in the open room.
constexpr int kTextLooking = 1755;
constexpr int kTextOpening = 1768;
constexpr int kTextWaitingOpponent = 1757;
constexpr int kTextSettings = 125;
// The host's view: its heading and its two answers.
constexpr int kTextOpponent = 1721;
constexpr int kTextDecline = 1751, kTextStart = 1752;

// The room's options: a name and its values.
constexpr int kCreateOptionName[CMPNewCreateMatchMenu::OPTION_COUNT] = {1727, 1730};
// The index in this table is the option's value. Step keeps m_nOption within it, DrawItems uses it
// to find the text, and GoNext hands the index itself, not the text id, to CreateMatch. Reordering
// the texts would therefore change what a room is opened with.
constexpr int kCreateTimeText[CMPNewCreateMatchMenu::kTimeValues] = {22, 23, 24, 25};
constexpr int kCreateTeamText[CMPNewCreateMatchMenu::kTeamValues] = {1483, 1484, 1717};
// These are touch area names from the layout, in the order of the OPTION_ values; DrawItems finds
// row i's area by entry i.
const char* const kOptionArea[CMPNewCreateMatchMenu::OPTION_COUNT] = {"time", "teams"};

using MPOnlineStatus::Busy;
using MPOnlineStatus::Failed;
using MPOnlineStatus::Idle;

} // namespace

// ---- shared ---------------------------------------------------------------------------------

namespace OnlineMatchMaking {

// Frees only the lobby connection object, not the COnlineState that holds it, so callers may go on
// setting the status afterwards. The pointer is cleared, which makes a second call harmless.
void DestroyLobby(COnlineState& lobby)
{
    delete lobby.m_pLobby;
    lobby.m_pLobby = nullptr;
}

// Turns the idle STATE_STARTING into a timed wait and returns true if it did so. In any other
// state it changes nothing, so a screen can call it on every idle update.
bool StartLaunchWait(CMenu* menu)
{
    COnlineState& lobby = menu->Lobby();
    if (lobby.m_nState != COnlineState::STATE_STARTING || !Idle(lobby))
        return false;
    menu->ShowBack(false);
    lobby.m_nState = COnlineState::STATE_WAITING_FOR_SERVER;
    // Marking the process busy sends the screen's next update down its busy branch, where
    // CheckLaunchWait watches the clock.
    lobby.m_nProcessState = COnlineState::PROCESS_BUSY;
    // The start of the wait, against which CheckLaunchWait measures the elapsed time.
    lobby.m_lTime = lobby.GetSession().GetTime();
    return true;
}

// Ends the wait begun by StartLaunchWait once it has lasted too long, and returns true only on the
// update that gives up. Other busy states are left alone, so it can run on every busy update.
bool CheckLaunchWait(CMenu* menu)
{
    COnlineState& lobby = menu->Lobby();
    if (lobby.m_nState != COnlineState::STATE_WAITING_FOR_SERVER || !Busy(lobby))
        return false;
    if (XP_API_ELAPSED(lobby.GetSession().GetTime(), lobby.m_lTime) <= kLaunchWaitMs)
        return false;
    GV_LOG_WARN("[OnlineMatchMaking] the lobby did not launch the match within %d s", kLaunchWaitMs / 1000);
    // From here the screens see a failed process and draw the failure text. Leaving
    // STATE_WAITING_FOR_SERVER also keeps the timeout from being raised twice.
    lobby.m_nProcessState = COnlineState::PROCESS_FAILED;
    lobby.m_nErrorCode = COnlineState::kNetworkError;
    lobby.m_nState = COnlineState::STATE_IDLE;
    lobby.m_iJoinLobby = -1;
    // Undoes the ShowBack(false) of StartLaunchWait, so that the player can leave the failure
    // notice.
    menu->ShowBack(true);
    DestroyLobby(lobby);
    return true;
}

// Hands the launched match over to the team selection. Without a game app only the closing of the
// online service is skipped; the online object is registered either way.
void Launch(CMenuFactory* factory)
{
    factory->ChangeMenu(MENU_MP_TEAM_SELECTION, 0, 0);
    if (IGameApp* app = GameApp())
        app->UnInitializeCorvaneLive(1);
    factory->GetOnlineSession()->OnlineState().RegisterOnlineObject();
}

// Picks the hub's list from the match state: ranked for ONLINE_MATCH_RANKED, the friend list for
// every other value, ONLINE_MATCH_NONE included. A caller that clears the match state first
// therefore lands in the friend list.
void BackToSubList(CMenuFactory* factory)
{
    const bool ranked = factory->GetOnlineSession()->OnlineState().m_nMatchState == ONLINE_MATCH_RANKED;
    MPOnline::ReturnToHub(factory, ranked ? MPOnline::HUB_RANKED : MPOnline::HUB_FRIEND);
}

// Unlike BackToSubList this names no list; the hub's own OnEnter resets it to the main one.
void BackToHub(CMenuFactory* factory) { factory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0); }

} // namespace OnlineMatchMaking

using namespace OnlineMatchMaking;

// ---- quick match ----------------------------------------------------------------------------

CMPQuickModeMenu::CMPQuickModeMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
    m_nItemCount = 0;
}

void CMPQuickModeMenu::OnEnter()
{
    m_bBackShown = true;
    m_bNextShown = false;
    m_nCurrentItem = -1;
}

// The hub has already called BeginAutoMatch before it opens this screen, so there is nothing to
// start here. Each update only reads how far the controller has come: cancelled, launched, or
// ready for the launch wait.
void CMPQuickModeMenu::Update()
{
    CMenu::Update();
    if (Idle(Lobby())) {
        if (Lobby().m_nState == COnlineState::STATE_CANCELLING_AUTO_MATCH) {
            // Takes back the PLAYER_QUICK the hub set when the quick match was chosen.
            Lobby().m_nCurrentPlayerType = COnlineState::PLAYER_NONE;
            Lobby().m_nState = COnlineState::STATE_IDLE;
            Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
            BackToSubList(m_pFactory);
        } else if (Lobby().m_nState == COnlineState::STATE_LAUNCHED) {
            Launch(m_pFactory);
        } else {
            // Idle states other than STATE_STARTING fall through here without effect, because
            // StartLaunchWait tests the state itself.
            StartLaunchWait(this);
        }
    } else if (Busy(Lobby())) {
        CheckLaunchWait(this);
    }
}

// Back has two stages. While nothing has failed it only asks for the auto match to end and the
// screen stays; Update leaves once STATE_CANCELLING_AUTO_MATCH is idle. After a failure it leaves
// at once.
void CMPQuickModeMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (!m_bBackShown)
        return;
    if (!Failed(Lobby())) {
        Lobby().EndAutoMatch();
        return;
    }
    // A function error keeps the lobby, so the player returns to the match list he came from. Any
    // other failure drops the lobby and goes to the hub's main list.
    if (Lobby().IsFunctionError()) {
        BackToSubList(m_pFactory);
    } else {
        BackToHub(m_pFactory);
        DestroyLobby(Lobby());
    }
    // The failure is cleared on both paths; otherwise the hub would show it again as its own
    // notice.
    Lobby().m_nState = COnlineState::STATE_IDLE;
    Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
}

void CMPQuickModeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextMatchMakingTitle); }

// Drawing also decides whether back is available, and GoBack obeys the flag set here.
void CMPQuickModeMenu::DrawItems(CGraphics* g)
{
    if (Failed(Lobby())) {
        m_bBackShown = true;
        m_nWaitingText = kTextFailed;
        DrawWaiting(g, false);
        return;
    }
    // Only the end of the auto match has the plain wait; the lobby's search and the launch wait
    // that follows it (whose back the wait itself hides) both say an opponent is being found.
    const bool ending = Lobby().m_nState == COnlineState::STATE_CANCELLING_AUTO_MATCH;
    if (Busy(Lobby()) && ending)
        m_bBackShown = false;
    m_nWaitingText = ending ? kTextBusy : kTextLooking;
    DrawWaiting(g, true);
}

// ---- a room of one's own --------------------------------------------------------------------

CMPNewCreateMatchMenu::CMPNewCreateMatchMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = true;
    m_bBackShown = true;
    m_nItemCount = OPTION_COUNT;
}

// There are two ways in. With STATE_CREATING, set by CMPFriendlyMatchMenu after a kick, the room
// exists already and its options stay as they were; otherwise the screen starts afresh with the
// default options.
void CMPNewCreateMatchMenu::OnEnter()
{
    if (Lobby().m_nState == COnlineState::STATE_CREATING) {
        // Back from the host's view: the room stays open for the next opponent.
        m_bCreating = true;
        m_bNextShown = false;
    } else {
        m_bNextShown = true;
        m_bCreating = false;
        m_nItemCount = OPTION_COUNT;
        m_nOption[OPTION_TIME] = 0;
        // The defaults are the first time value and the last of the three team values, texts 22
        // and 1717.
        m_nOption[OPTION_TEAMS] = 2;
    }
    m_nCurrentItem = 0;
    // This has to precede the invitation check below, since GoNext hides back again while the room
    // opens.
    m_bBackShown = true;
    // A partner the user invited: the room opens at once.
    if (Idle(Lobby()) && Lobby().m_nState == COnlineState::STATE_LOGGING_IN && Lobby().IsInviterMatch())
        GoNext();
}

void CMPNewCreateMatchMenu::Step(int dx)
{
    const int option = m_nCurrentItem;
    // The options are fixed once the room is being opened, and a current item outside the two rows
    // has no value to change.
    if (m_bCreating || option < 0 || option >= OPTION_COUNT)
        return;
    const int count = option == OPTION_TIME ? kTimeValues : kTeamValues;
    // Adding count first keeps the remainder from going negative, so the values wrap both ways.
    // Time 0 stepped left gives (4 + 0 - 1) % 4 = 3; teams 2 stepped right gives (3 + 2 + 1) % 3 =
    // 0.
    m_nOption[option] = (count + m_nOption[option] + (dx < 0 ? -1 : 1)) % count;
    PlaySound(SFX_BROWSE);
}

void CMPNewCreateMatchMenu::OnItemMoveLeft() { Step(-1); }
void CMPNewCreateMatchMenu::OnItemMoveRight() { Step(1); }

bool CMPNewCreateMatchMenu::OnKeyHorizontal(int dx)
{
    // Left and right change the value of the row the focus rests on.
    const int row = FocusedPickRow();
    if (row < 0 || m_bCreating)
        return false;
    // Step works on the current item, so the focused row must become current first.
    m_nCurrentItem = row;
    Step(dx);
    return true;
}

// Moves the room through its stages, one per idle answer: open, opponent found, his profile
// fetched, then the host's view. STATE_LEAVING is the way out after GoBack.
void CMPNewCreateMatchMenu::Update()
{
    CMenu::Update();
    // A reference, so the assignments in the switch change the controller's own state.
    int& state = Lobby().m_nState;
    if (Idle(Lobby())) {
        switch (state) {
        case COnlineState::STATE_CREATING:
            // The room is open: wait for an opponent.
            GV_LOG_INFO("[CMPNewCreateMatchMenu] the room is open");
            m_bBackShown = true;
            // The open room is recorded as busy together with STATE_STARTING. GoBack recognises
            // the open room by exactly this pair, and the switch is not entered again until the
            // process turns idle.
            Lobby().m_nProcessState = COnlineState::PROCESS_BUSY;
            state = COnlineState::STATE_STARTING;
            break;
        case COnlineState::STATE_LEAVING:
            state = COnlineState::STATE_IDLE;
            m_bCreating = false;
            BackToSubList(m_pFactory);
            break;
        case COnlineState::STATE_STARTING:
            // STATE_STARTING turning idle means an opponent is there, and his profile is asked for
            // by name. Without a profile manager nothing is sent and the state stays, so the next
            // update tries again.
            if (CProfileManager* profiles = Lobby().GetProfileManager())
                profiles->SendGetProfileByName(Lobby().m_szPartnerName);
            break;
        case COnlineState::STATE_PARTNER_PROFILE:
            m_pFactory->ChangeMenu(MENU_MP_FRIENDLY_MATCH, 0, 0);
            break;
        default:
            break;
        }
    } else if (Failed(Lobby()) && state == COnlineState::STATE_CREATING) {
        // Only the flag is dropped here. The failure itself stays in the controller, and its text
        // stays up, until GoBack clears it.
        m_bCreating = false;
    }
    m_nTouchVariant = (m_bCreating || !Idle(Lobby())) ? 1 : 0;
    // Worked out after the switch because the switch may just have changed the status: a room that
    // has this moment opened is busy again, so next stays hidden.
    m_bNextShown = !m_bCreating && Idle(Lobby());
}

// Returns the text id of the notice or wait to show, or -1 when the options are to be drawn.
// Failure is tested first, so it wins over a room still marked as being created.
int CMPNewCreateMatchMenu::GetBoxText() const
{
    if (Failed(Lobby()))
        return kTextFailed;
    if (m_bCreating || Busy(Lobby())) {
        switch (Lobby().m_nState) {
        case COnlineState::STATE_LEAVING: return kTextBusy;
        case COnlineState::STATE_CREATING: return kTextOpening;
        default: return kTextWaitingOpponent;
        }
    }
    return -1;
}

// Opens the room with the chosen options. It runs from the next button and also from OnEnter for
// an invited partner.
void CMPNewCreateMatchMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // Keeps a second press from asking for a second room.
    if (m_bCreating)
        return;
    m_bCreating = true;
    Lobby().CreateMatch(m_nOption[OPTION_TIME], 0, 0, m_nOption[OPTION_TEAMS], 0, "",
                              Lobby().m_nMatchState);
    // Back is withheld until Update sees the room open, as there is nothing yet that GoBack could
    // close.
    m_bBackShown = false;
    m_bNextShown = false;
}

// What back does depends on the status: an open room is closed, a failure is cleared, any other
// busy state ignores it, and from the options it returns to the hub's list.
void CMPNewCreateMatchMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (!m_bBackShown)
        return;
    if (Busy(Lobby()) && Lobby().m_nState == COnlineState::STATE_STARTING) {
        // During a second connection the room is not asked to close. The attempt is turned into a
        // network failure on the spot, and the next back clears that.
        if (Lobby().GetSecondConnecting()) {
            Lobby().m_nProcessState = COnlineState::PROCESS_FAILED;
            Lobby().m_nErrorCode = COnlineState::kNetworkError;
            Lobby().SetSecondConnecting(false);
            DestroyLobby(Lobby());
            m_bCreating = false;
        } else {
            // The room closes; its answer (state 4) leads back to the list.
            Lobby().ExitMatch();
            m_bBackShown = false;
        }
        return;
    }
    if (Failed(Lobby())) {
        // After a function error the screen stays open with the chosen options intact, so the
        // player can try again. Other errors lose the lobby and lead to the hub.
        if (!Lobby().IsFunctionError()) {
            BackToHub(m_pFactory);
            DestroyLobby(Lobby());
        }
        Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
        Lobby().m_nState = COnlineState::STATE_IDLE;
        m_bCreating = false;
        m_bNextShown = true;
        return;
    }
    if (Busy(Lobby()))
        return;
    if (Lobby().IsInviterMatch())
        Lobby().m_nMatchState = ONLINE_MATCH_NONE;
    // For an inviter the match state has just been cleared, so this leads to the friend list.
    BackToSubList(m_pFactory);
}

void CMPNewCreateMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextCreateTitle); }

void CMPNewCreateMatchMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const int box = GetBoxText();
    if (box >= 0) {
        if (box == kTextFailed)
            m_bBackShown = true;
        m_nWaitingText = box;
        DrawWaiting(g, box != kTextFailed);
        return;
    }
    if (const MenuLayoutEntry* header = GetLayout("header")) {
        Panel(g, *header);
        Text(g, Font(FONT_BUTTON), kTextSettings, header->x + 12, header->y + header->h / 2,
             CGraphics::LEFT | CGraphics::VCENTER, kGold);
    }
    for (int i = 0; i < OPTION_COUNT; ++i) {
        const int area = FindArea(kOptionArea[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const bool lit = m_nCurrentItem == i || IsAreaHeld(area);
        Row(g, e->x, e->y, e->w, e->h, lit);
        Text(g, Font(FONT_BODY), kCreateOptionName[i], e->x + 12, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
             kTextSecondary);
        // The value between the row's two arrows.
        const int value = i == OPTION_TIME ? kCreateTimeText[m_nOption[i]] : kCreateTeamText[m_nOption[i]];
        const MenuLayoutEntry* prev = GetLayout(i == OPTION_TIME ? "timeprev" : "teamsprev");
        const MenuLayoutEntry* next = GetLayout(i == OPTION_TIME ? "timenext" : "teamsnext");
        // The value is centred in the gap between the arrows. If the left arrow ends at 120 and
        // the right one starts at 200, the centre is 160 and the text may be 72 wide. Without
        // arrows in the layout the right half of the row is used.
        const int left = prev ? prev->x + prev->w : e->x + e->w / 2;
        const int right = next ? next->x : e->x + e->w;
        Label(g, Font(FONT_BUTTON), StringInGame::GetText(value), (left + right) / 2, e->y + e->h / 2, right - left - 8,
              kText);
    }
    // The arrows are drawn after both rows so that a row's background does not cover them.
    DrawStepButton(g, "timeprev", true);
    DrawStepButton(g, "timenext", false);
    DrawStepButton(g, "teamsprev", true);
    DrawStepButton(g, "teamsnext", false);
}

// ---- the host's view of the player who joined -----------------------------------------------

CMPFriendlyMatchMenu::CMPFriendlyMatchMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = false;
    m_nItemCount = 2;
}

void CMPFriendlyMatchMenu::OnEnter()
{
    m_bBackShown = false;
    m_bNextShown = false;
    m_nItemCount = 2;
    m_nCurrentItem = -1;
    m_nTouchVariant = 0;
    // The opponent may be a new one, so his name starts scrolling from its beginning.
    m_nNameScroll = 0;
}

// Follows the answer the host gave: a start leads to the launch wait and then the launch, a
// decline leads back to the room. The touch variant is set anew at the end, 0 only while the
// opponent can be answered or a failure has not occurred.
void CMPFriendlyMatchMenu::Update()
{
    CMenu::Update();
    if (Idle(Lobby())) {
        if (Lobby().m_nState == COnlineState::STATE_STARTING) {
            StartLaunchWait(this);
        } else if (Lobby().m_nState == COnlineState::STATE_KICKING) {
            // The room waits for the next opponent.
            Lobby().m_nState = COnlineState::STATE_CREATING;
            m_pFactory->ChangeMenu(MENU_MP_NEW_CREATE_MATCH, 0, 0);
            // An idle STATE_CREATING makes the room screen's next Update take the room as open and
            // wait for another opponent.
            Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
            return;
        } else if (Lobby().m_nState == COnlineState::STATE_LAUNCHED) {
            Launch(m_pFactory);
            return;
        }
    } else if (Busy(Lobby())) {
        if (CheckLaunchWait(this))
            m_nTouchVariant = 1;
    }
    if (Failed(Lobby()))
        m_nTouchVariant = 1;
    else if (Idle(Lobby()) && Lobby().m_nState == COnlineState::STATE_PARTNER_PROFILE)
        m_nTouchVariant = 0;
    else
        m_nTouchVariant = 1;
}

// Touches count only while there is an opponent to answer or a failure to leave; during the waits
// they are dropped.
void CMPFriendlyMatchMenu::UpdateTouchpad()
{
    if ((Idle(Lobby()) && Lobby().m_nState == COnlineState::STATE_PARTNER_PROFILE) || Failed(Lobby()))
        CMenu::UpdateTouchpad();
}

void CMPFriendlyMatchMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (!(Idle(Lobby()) && Lobby().m_nState == COnlineState::STATE_PARTNER_PROFILE))
        return;
    if (m_nCurrentItem == ITEM_START) {
        Lobby().m_nState = COnlineState::STATE_STARTING;
        Lobby().StartMatch();
    } else if (m_nCurrentItem == ITEM_DECLINE) {
        // Declining and going back are the same act here: both remove the opponent.
        GoBack();
    }
}

void CMPFriendlyMatchMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (Idle(Lobby()) && Lobby().m_nState == COnlineState::STATE_PARTNER_PROFILE) {
        // The screen does not change yet. Update returns to the room once STATE_KICKING is idle.
        Lobby().KickOutPlayer(Lobby().m_szPartnerName);
        return;
    }
    if (!Failed(Lobby()))
        return;
    Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
    Lobby().m_iJoinLobby = -1;
    m_nTouchVariant = 0;
    Lobby().m_nState = COnlineState::STATE_IDLE;
    // Tested before the kind of error, so a match that came from an invitation goes to the hub
    // even after a function error. The match state is cleared only after this test has read it.
    if (Lobby().IsInviterMatch() || Lobby().m_nMatchState == ONLINE_MATCH_INVITED) {
        BackToHub(m_pFactory);
        Lobby().m_nMatchState = ONLINE_MATCH_NONE;
        DestroyLobby(Lobby());
    } else if (Lobby().IsFunctionError()) {
        BackToSubList(m_pFactory);
    } else {
        BackToHub(m_pFactory);
        DestroyLobby(Lobby());
    }
}

void CMPFriendlyMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextMatchMakingTitle); }

// Shows one of three pictures: the failure with back, a wait without it, or the opponent's card
// with the two answers.
void CMPFriendlyMatchMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (Failed(Lobby())) {
        m_bBackShown = true;
        m_nWaitingText = kTextFailed;
        DrawWaiting(g, false);
        return;
    }
    if (!(Idle(Lobby()) && Lobby().m_nState == COnlineState::STATE_PARTNER_PROFILE)) {
        m_bBackShown = false;
        m_nWaitingText = kTextBusy;
        DrawWaiting(g, true);
        return;
    }
    CProfileManager* profiles = Lobby().GetProfileManager();
    // Without a profile manager or a profile the card is left out, but both answers are still
    // drawn.
    const CPlayerProfile* other = profiles ? profiles->GetOtherProfile() : nullptr;
    if (const MenuLayoutEntry* card = GetLayout("card"); card && other) {
        char name[COnlineState::kPartnerNameSize] = {};
        // One byte less than the buffer is copied, so the zero from its initialisation always ends
        // the name.
        std::memcpy(name, Lobby().m_szPartnerName, sizeof name - 1);
        // The opponent's card reads as the player's own profile does; a win rate without games, 0 %.
        // No avatar: the one the service keeps is the user's own, not the opponent's.
        MPOnline::DrawProfileCard(g, Font(FONT_SMALL), Font(FONT_BODY), Font(FONT_BUTTON), card->x, card->y, card->w,
                                  card->h, kTextOpponent, name, *other, false,
                                  dynamic_cast<CCVLive*>(OnlineSession().GetServiceHost()), false, m_nNameScroll);
    }
    const int decline = FindArea("decline"), start = FindArea("start");
    if (const MenuLayoutEntry* e = GetAreaLayout(decline)) {
        // Touch area and item number are passed together because GoNext acts on the item, while
        // the layout knows the button by its area.
        AccentButton(g, e->x, e->y, e->w, e->h, kRed, IsItemPressed(decline, ITEM_DECLINE));
        Label(g, Font(FONT_BUTTON), StringInGame::GetText(kTextDecline), e->x + e->w / 2, e->y + e->h / 2, e->w - 12,
              kText);
    }
    if (const MenuLayoutEntry* e = GetAreaLayout(start)) {
        AccentButton(g, e->x, e->y, e->w, e->h, kGreen, IsItemPressed(start, ITEM_START));
        Label(g, Font(FONT_BUTTON), StringInGame::GetText(kTextStart), e->x + e->w / 2, e->y + e->h / 2, e->w - 12,
              kText);
    }
}
