/*
 * Runs the online hub, where a logged-in player opens trophies, profile, chat, messages and
 * friends or logs out, and the notice for a lost connection. m_nPage decides which input is taken
 * and what is painted. A button that needs the service calls Wait() and sends a request;
 * OnRequestSuccess() then sends the next request of a chain, changes the page or pushes another
 * screen, while OnRequestFailure() shows the error page for all but the keep-alive. Flags such as
 * m_bRefreshPending, m_bFriendsWanted and m_bInfoThenGames tell apart the chains that share an
 * answer. The notice takes the stack down to the login screen.
 */
#include "screens/online/VLiveStateMenu.h"

#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/Touchpad.h"
#include "link/service/Base64.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/XPApi.h"
#include "link/service/ProfileManager.h"
#include "link/service/OnlineState.h"
#include "link/service/TrophyFile.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveCommon.h"
#include "screens/online/VLiveStateChat.h"
#include "screens/online/VLiveStateFriends.h"
#include "screens/online/VLiveStateLogin.h"
#include "screens/online/VLiveStateMessage.h"
#include "screens/online/VLiveStateProfile.h"
#include "screens/online/VLiveStateTrophy.h"
#include "screens/online/VLiveWidgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The lobby controller's states the hub's requests serve.

// Texts.
constexpr int kTextSwitchAccount = 2;
constexpr int kTextNewMessagesTitle = 23;
// Used as a printf format with the unread total as its one int argument, so each translation must
// keep a matching conversion.
constexpr int kTextNewMessagesFormat = 24;
constexpr int kTextMessages = 25;
constexpr int kTextFriends = 27;
constexpr int kTextAdvert = 28;
constexpr int kTextTrophyQuestionTitle = 38;
constexpr int kTextReputationTitle = 169;
// This text and the next are printf formats that are handed the game's name twice, as two strings.
constexpr int kTextNoTrophyFile = 196;
constexpr int kTextOtherAccount = 197;

// getMsgCount() is asked once for each entry and the results are added up, so a type missing here
// would not show in the unread total.
constexpr int kMessageTypes[] = {2, 1, 4, 8, 16, 32};

// One picture button of the hub. pic and selPic are frame numbers in SPRITE_MENU for the normal
// and the selected look.
struct HubItem {
    int id;
    _TouchRect rect;
    int pic, selPic;
};

// The constructor adds these in table order. The logout entry is added like the rest and then
// shown or hidden by what the shell says.
constexpr HubItem kHubItems[] = {
    {CVLiveStateMenu::ITEM_TROPHIES, {196, 221, 50, 48}, 79, 174},
    {CVLiveStateMenu::ITEM_PROFILE, {287, 221, 50, 48}, 85, 175},
    {CVLiveStateMenu::ITEM_CHAT, {377, 221, 50, 48}, 91, 176},
    {CVLiveStateMenu::ITEM_LOGOUT, {285, 281, 244, 28}, 260, 265},
};

} // namespace

// ---- the hub ---------------------------------------------------------------------------------

CVLiveStateMenu::CVLiveStateMenu(CVLiveScreenHandler* host)
    : CVLiveScreen(host, true)
{
    // The refresh interval starts at construction, so UpdateAnimation() does not find it already
    // run out on its first pass.
    m_nLastRefresh = unsigned(m_session.GetTime());
    m_pMainMenu = new Menu(0, 0);
    for (const HubItem& item : kHubItems) {
        if (MenuItem* added = m_pMainMenu->AddMenuItem(this, item.id, nullptr, item.rect)) {
            added->SetPic(CVLiveScreenHandler::SPRITE_MENU, item.pic, 0, 0);
            added->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, item.selPic, 0, 0);
        }
    }
    // The switch-account button exists just for status 2. PaintMain() makes the same test before
    // drawing its picture and label, so the two conditions must stay alike.
    IGameApp* app = GameApp();
    if (app && app->GetCorvaneLiveStatus() == 2)
        m_pMainMenu->AddMenuItem(this, ITEM_SWITCH_ACCOUNT, nullptr, _TouchRect{362, 20, 67, 26});
    // Messages and friends get neither text nor pictures here: PaintMain() draws their frames and
    // counts itself, as their look depends on how long they are held and on unread messages.
    m_pMainMenu->AddMenuItem(this, ITEM_MESSAGES, nullptr, _TouchRect{286, 84, 134, 39});
    m_pMainMenu->AddMenuItem(this, ITEM_FRIENDS, nullptr, _TouchRect{286, 45, 134, 39});
    // A host that is not a CCVLive gives null here, and the logout button is then hidden.
    const CCVLive* shell = dynamic_cast<CCVLive*>(host);
    if (MenuItem* logout = m_pMainMenu->GetItemById(ITEM_LOGOUT))
        logout->SetVisible(shell && shell->IsShowLogout());

    // The yes and no buttons live in a menu of their own, so that while the trophy question is
    // open the hub's buttons get no input.
    m_pDialogMenu = new Menu(0, 0);
    m_pDialogMenu->AddMenuItem(this, ITEM_YES, GetString(kTextYes), _TouchRect{263, 190, 79, 32});
    m_pDialogMenu->AddMenuItem(this, ITEM_NO, GetString(kTextNo), _TouchRect{136, 190, 79, 32});
    MessageBox();
    EnableGo(false);
    // With unread messages the hub opens on a notice instead of its main page. The box's title and
    // text are filled before the page is set, since Paint() draws the box as soon as the page says
    // so.
    const int unread = GetNewMsgCount(m_session);
    if (unread > 0) {
        char text[256];
        std::snprintf(text, sizeof text, GetString(kTextNewMessagesFormat), unread);
        m_pMessageBox->SetTitle(GetString(kTextNewMessagesTitle));
        m_pMessageBox->SetText(text);
        m_nPage = PAGE_NEW_MESSAGES;
    }
}

CVLiveStateMenu::~CVLiveStateMenu()
{
    delete m_pMainMenu;
    delete m_pDialogMenu;
}

// Adds the counts of the listed types, taking a negative count as 0 so that it cannot lower the
// total: 3, -1, 2, 0, 0, 0 gives 5. Without a message service the result is 0.
int CVLiveStateMenu::GetNewMsgCount(const COnlineSession& session)
{
    if (!session.m_cv_message)
        return 0;
    int total = 0;
    for (int type : kMessageTypes)
        total += std::max(0, session.m_cv_message->getMsgCount(type, 1));
    return total;
}

// Starts the refresh chain: reputation, then message count, then friend count, each sent when the
// one before has succeeded. m_bRefreshPending has to be set, because without it the reputation
// answer would open the reputation page.
void CVLiveStateMenu::SwitchState()
{
    Wait();
    m_bRefreshPending = true;
    m_session.m_cv_user->sendGetReputation(nullptr);
}

// The menu that belongs to the current page; every page but the trophy question maps to the main
// menu, including those on which HandleEvent() gives it no input.
Menu* CVLiveStateMenu::PageMenu() const
{
    return m_nPage == PAGE_TROPHY_QUESTION ? m_pDialogMenu : m_pMainMenu;
}

// Dispatches by page. Apart from the main page, the pages are modal: they swallow the event or
// hand it to the dialog, so nothing under them reacts.
bool CVLiveStateMenu::HandleEvent(const _event& e)
{
    const bool press = e.phase == 1;
    switch (m_nPage) {
    case PAGE_MAIN:
        // The avatar and reputation areas are tested before the menu, so they win where a button
        // overlaps them. A press on the avatar sends the same request as the profile button.
        if (press && RectContains(m_avatarArea, e.x, e.y)) {
            Wait();
            m_session.m_cv_user->sendGetUserInfo(nullptr);
            return true;
        }
        if (press && RectContains(m_reputationArea, e.x, e.y)) {
            Wait();
            m_session.m_cv_user->sendGetReputation(nullptr);
            return true;
        }
        if (m_pMainMenu->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    // Swallowing the input here keeps the player from starting a second request from the hub while
    // one is under way.
    case PAGE_WAITING:
        return true;
    case PAGE_ERROR:
    case PAGE_REPUTATION:
        if (press)
            m_nPage = PAGE_MAIN;
        return true;
    case PAGE_NEW_MESSAGES:
        if (press) {
            // A press on the box opens the messages; a press anywhere else just dismisses the
            // notice.
            if (m_pMessageBox && m_pMessageBox->IsOn(_TouchPoint{e.x, e.y})) {
                Wait();
                m_session.m_cv_message->SendGetMessageHeader(-1, 1, 0, 0);
            } else {
                m_nPage = PAGE_MAIN;
            }
        }
        return true;
    case PAGE_TROPHY_QUESTION:
        return m_pDialogMenu->HandleEvent(e);
    default:
        return false;
    }
}

// The keyboard's counterpart of HandleEvent(), with the same modal pages. Keys a modal page has no
// use for are still reported as handled, except in the trophy question, where the dialog menu
// decides.
bool CVLiveStateMenu::HandleKey(int key)
{
    switch (m_nPage) {
    case PAGE_MAIN:
        // The arrows walk the hub's buttons and the bar's; Escape is back.
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        return m_pMainMenu->HandleKey(key) || CVLiveScreen::HandleKey(key);
    case PAGE_WAITING:
        return true;
    case PAGE_ERROR:
    case PAGE_REPUTATION:
        if (key == GvKey::Return || key == GvKey::Escape || key == GvKey::KeypadEnter || key == GvKey::Space)
            m_nPage = PAGE_MAIN;
        return true;
    case PAGE_NEW_MESSAGES:
        // Return opens the messages, as a press on the box; Escape only closes the notice.
        if (key == GvKey::Return || key == GvKey::KeypadEnter) {
            Wait();
            m_session.m_cv_message->SendGetMessageHeader(-1, 1, 0, 0);
        } else if (key == GvKey::Escape) {
            m_nPage = PAGE_MAIN;
        }
        return true;
    case PAGE_TROPHY_QUESTION:
        // Escape answers the question as the no button does: back to the hub, with the trophy
        // file's account left as it was.
        if (key == GvKey::Escape) {
            m_nPage = PAGE_MAIN;
            return true;
        }
        return m_pDialogMenu->HandleKey(key);
    default:
        return false;
    }
}

// Logs out of both the service and the chat. m_bLoggingOut lets OnRequestFailure() recognise a
// failure that names no function as the end of this logout; LoggedOut() clears it.
void CVLiveStateMenu::Logout()
{
    m_session.m_cv_login->SendLogout();
    m_session.m_cv_chat->Logout();
    m_bLoggingOut = true;
}

void CVLiveStateMenu::ShowScreens()
{
    // The hub keeps the service's screens hidden until the page it asked for is there.
    if (IGameApp* app = GameApp())
        app->SetCVLiveShown(true);
}

void CVLiveStateMenu::OnMenuItemClicked(int id)
{
    IGameApp* app = GameApp();
    switch (id) {
    case ITEM_BACK:
        if (m_session.ServesMultiplayerHub()) {
            // The hub takes the screen back; the player stays logged in.
            if (app)
                app->SetCVLiveShown(false);
            m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
            m_session.OnlineState().m_nState = COnlineState::STATE_IDLE;
            return;
        }
        Wait();
        Logout();
        return;
    case ITEM_SWITCH_ACCOUNT:
        Wait();
        // LoggedOut() reads this flag once the logout is answered and then returns to the screen
        // below instead of ending the online part.
        m_bSwitchAccount = true;
        Logout();
        return;
    case ITEM_LOGOUT:
        Wait();
        // Set before the request goes out, so LoggedOut() ends the game whether the logout
        // succeeds or fails, and does not itself write the lobby's process state.
        m_bLeaveAfterLogout = true;
        m_session.m_cv_login->SendLogout();
        return;
    case ITEM_TROPHIES:
        Wait();
        m_session.m_cv_user->sendGetUserGameList(nullptr, 0, 0);
        return;
    case ITEM_PROFILE:
        Wait();
        m_session.m_cv_user->sendGetUserInfo(nullptr);
        return;
    case ITEM_MESSAGES:
        Wait();
        m_session.m_cv_message->SendGetMessageHeader(-1, 1, 0, 0);
        return;
    case ITEM_FRIENDS:
        Wait();
        // The game list is fetched for trophies as well as for friends. This flag makes
        // FN_USER_GAME_LIST go on to the friends request instead of the trophy check.
        m_bFriendsWanted = true;
        m_session.m_cv_user->sendGetUserGameList(nullptr, 0, 0);
        return;
    case ITEM_CHAT: {
        // A room named after the user, which the chat screen owns from now on.
        const char* user = CVLiveStateChat::OwnName(m_session);
        CVLiveState* chat = new CVLiveStateChat(m_pHost, m_session.m_cv_chat->CreateChatRoom(user, user));
        // False means the handler did not take the screen, so it is deleted here. The other pushes
        // in this class follow the same rule.
        if (!m_pHandler->PushCVLiveState(chat))
            delete chat;
        return;
    }
    case ITEM_YES:
        // Binding comes first because the chain started here ends back at FN_USER_GAME_LIST, which
        // compares the file's account with this user again. On the way it runs through the trophy
        // list, the upload, the award, the user info and the game list.
        CTrophyFile::BindTrophyAccount(m_session.m_cv_user->getUserNumber());
        Wait();
        m_session.m_cv_user->sendGetGameTrophyList(-1);
        return;
    case ITEM_NO:
        m_nPage = PAGE_MAIN;
        return;
    default:
        CVLiveScreen::OnMenuItemClicked(id);
        return;
    }
}

// Finishes a logout in one of three ways, checked in this order: leave the game, go back to pick
// another account, or report the outcome to the lobby and end. The failed argument matters just
// for the last; the first two go ahead even if the service refused.
void CVLiveStateMenu::LoggedOut(bool failed)
{
    m_bLoggingOut = false;
    // Nothing of the password outlives the session.
    m_session.m_cv_user->ClearPassword();
    if (m_bLeaveAfterLogout) {
        m_bLeaveAfterLogout = false;
        m_pHandler->TerminateGame();
    } else if (m_bSwitchAccount) {
        m_bSwitchAccount = false;
        // Without this the login screen could log the same remembered player straight in again.
        // The pop comes last because it may remove this very screen, and callers return right
        // after LoggedOut() for the same reason.
        m_session.m_bAutoLogin = false;
        m_pHandler->PopCVLiveState(true);
    } else {
        m_session.OnlineState().m_nProcessState = failed ? COnlineState::PROCESS_FAILED : COnlineState::PROCESS_DONE;
        m_pHandler->TerminateGame();
    }
}

// Each case either sends the next request of its chain, leaving the page as it is, or ends the
// chain by setting the page.
void CVLiveStateMenu::OnRequestSuccess(int function, char* data, int length)
{
    switch (function) {
    case FN_LOGOUT:
        LoggedOut(false);
        return;
    case FN_FRIENDS: {
        // The page is reset before the new screen is pushed, so the hub is ready for input when
        // that screen is popped again.
        m_nPage = PAGE_MAIN;
        CVLiveState* friends = new CVLiveStateFriends(m_pHost);
        if (!m_pHandler->PushCVLiveState(friends))
            delete friends;
        ShowScreens();
        return;
    }
    case FN_USER_GAME_LIST:
        if (m_bFriendsWanted) {
            m_bFriendsWanted = false;
            m_session.m_cv_userFriend->sendGetUserFriends(0, 0);
            return;
        }
        // The trophy screen opens directly when the trophy file belongs to the logged-in user.
        // Otherwise the player is asked first, since a yes binds the file to this account.
        if (CTrophyFile::ReadTrophyAccount() == m_session.m_cv_user->getUserNumber()) {
            m_nPage = PAGE_MAIN;
            CVLiveState* trophies = new CVLiveStateTrophy(m_pHost);
            if (!m_pHandler->PushCVLiveState(trophies))
                delete trophies;
        } else {
            const char* game = m_session.m_cv_user->getNumberUserGameList() > 0 ? m_session.m_cv_user->getUserGameName(0) : "";
            // An account of -1 selects the text for no trophy file. With user 12 logged in, a
            // stored 7 selects the text for another account, while a stored 12 never gets here.
            const int format = CTrophyFile::ReadTrophyAccount() == -1 ? kTextNoTrophyFile : kTextOtherAccount;
            char text[512];
            std::snprintf(text, sizeof text, GetString(format), game ? game : "", game ? game : "");
            m_pMessageBox->SetTitle(GetString(kTextTrophyQuestionTitle));
            m_pMessageBox->SetText(text);
            m_nPage = PAGE_TROPHY_QUESTION;
        }
        return;
    case FN_REPUTATION:
        if (m_bRefreshPending) {
            // When the lobby wants the messages page the refresh ends here without asking for the
            // counts. In other states it goes on to the message count.
            if (m_session.OnlineState().m_nState == COnlineState::STATE_MESSAGES_PAGE) {
                m_bRefreshPending = false;
                m_nPage = PAGE_MAIN;
                m_nLastRefresh = unsigned(m_session.GetTime());
            } else {
                m_session.m_cv_message->SendGetMessageCount(-1, 1);
            }
        } else {
            m_nPage = PAGE_REPUTATION;
        }
        return;
    case FN_MESSAGE_COUNT:
        // For the lobby's friends page the chain stops after the message count and the friend
        // count is not requested.
        if (m_session.OnlineState().m_nState == COnlineState::STATE_FRIENDS_PAGE) {
            m_bRefreshPending = false;
            m_nPage = PAGE_MAIN;
            // The time is taken when the refresh finishes, not when it starts, so a slow answer
            // does not bring the next refresh closer.
            m_nLastRefresh = unsigned(m_session.GetTime());
        } else {
            m_session.m_cv_userFriend->sendGetUserFriendsCount();
        }
        return;
    case FN_FRIEND_COUNT:
        m_nPage = PAGE_MAIN;
        if (m_bRefreshPending) {
            m_bRefreshPending = false;
            m_nLastRefresh = unsigned(m_session.GetTime());
        }
        return;
    case FN_MESSAGE_HEADER: {
        m_nPage = PAGE_MAIN;
        CVLiveState* messages = new CVLiveStateMessage(m_pHost);
        if (!m_pHandler->PushCVLiveState(messages))
            delete messages;
        ShowScreens();
        return;
    }
    case FN_SEND_MESSAGE:
        CVLiveScreen::OnRequestSuccess(function, data, length);
        return;
    case FN_USER_INFO:
        // After an award the user info is an intermediate step, reloaded before the game list and
        // the trophy screen. Without the flag it was asked for by the player and opens the
        // profile.
        if (m_bInfoThenGames) {
            m_bInfoThenGames = false;
            m_session.m_cv_user->sendGetUserGameList(nullptr, 0, 0);
        } else {
            m_nPage = PAGE_MAIN;
            CVLiveState* profile = new CVLiveStateProfile(m_pHost);
            if (!m_pHandler->PushCVLiveState(profile))
                delete profile;
        }
        return;
    case FN_AWARD_TROPHY:
        // Awarded once: the file no longer holds them.
        CTrophyFile::ClearTrophies(m_session.m_cv_user->getUserNumber(), m_awarded);
        // Emptied after ClearTrophies() has used it, so the next upload does not start with
        // trophies already dealt with.
        m_awarded.clear();
        m_bInfoThenGames = true;
        m_session.m_cv_user->sendGetUserInfo(nullptr);
        return;
    case FN_GAME_TROPHY_LIST: {
        // The trophies won offline go up as the login's chain sends them.
        int count = 0;
        TrophyInfo* list = processTrophyList(data, length, count);
        // The upload is given m_awarded, which FN_AWARD_TROPHY later removes from the file. A
        // negative result asks for the game list at once; otherwise the chain goes on when the
        // award is answered.
        if (CTrophyFile::UploadTrophyData(*m_session.m_cv_user, list, count, &m_awarded) < 0)
            m_session.m_cv_user->sendGetUserGameList(nullptr, 0, 0);
        return;
    }
    default:
        CVLiveScreen::OnRequestSuccess(function, data, length);
        return;
    }
}

// Works from the general to the particular: first the lobby's state, then the keep-alive, which
// leaves the hub's page alone, then the error page, and last what the failed function itself calls
// for.
void CVLiveStateMenu::OnRequestFailure(int function, int code)
{
    const bool hub = m_session.ServesMultiplayerHub();
    COnlineState& lobby = m_session.OnlineState();
    const bool page = lobby.m_nState == COnlineState::STATE_MESSAGES_PAGE || lobby.m_nState == COnlineState::STATE_FRIENDS_PAGE;
    // The lobby learns of the failure when it was waiting for the messages or friends page on
    // behalf of the multiplayer hub, or for a service logout, whichever function failed.
    if ((page && hub) || lobby.m_nState == COnlineState::STATE_LOGGING_OUT_SERVICE)
        lobby.m_nProcessState = COnlineState::PROCESS_FAILED;
    if (function == FN_KEEP_ALIVE) {
        CVLiveScreen::OnRequestFailure(function, code);
        return;
    }
    // Clearing the flag lets UpdateAnimation() start a new refresh. m_nLastRefresh is left alone,
    // so a periodic refresh that failed is tried again soon after the player closes the error.
    m_bRefreshPending = false;
    m_pMessageBox->SetTitle(GetString(kTextError));
    m_pMessageBox->SetText(GetErrorString(code));
    m_nPage = PAGE_ERROR;
    // A failure with no function named, while a logout is running, counts as that logout failing.
    // Automatic login is turned off first, then the logout is finished as usual.
    if (function == FN_NO_FUNCTION && m_bLoggingOut) {
        m_session.m_bAutoLogin = false;
        LoggedOut(true);
        return;
    }
    switch (function) {
    case FN_LOGOUT:
        LoggedOut(true);
        return;
    case FN_FRIENDS:
    case FN_MESSAGE_COUNT:
    case FN_MESSAGE_HEADER:
        if (hub)
            m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
        return;
    // For these the error page is enough; the base class is not told.
    case FN_FRIEND_COUNT:
    case FN_AWARD_TROPHY:
        return;
    default:
        CVLiveScreen::OnRequestFailure(function, code);
        return;
    }
}

void CVLiveStateMenu::UpdateAnimation()
{
    // While the question is open neither the hub's menu nor the base class is updated, and no
    // refresh can start.
    if (m_nPage == PAGE_TROPHY_QUESTION) {
        m_pDialogMenu->Update();
        return;
    }
    // Frames the messages or friends button has been held, for its pressed look.
    const int selected = m_pMainMenu->GetSelected();
    MenuItem* held = selected >= 0 ? m_pMainMenu->GetItem(selected) : nullptr;
    // Grows by one per update while either button is held and falls back to 0 otherwise;
    // PaintMain() turns it into an animation step.
    m_nPressFrames = held && (held->GetId() == ITEM_MESSAGES || held->GetId() == ITEM_FRIENDS) ? m_nPressFrames + 1 : 0;
    const bool fired = m_pMainMenu->Update();
    CVLiveScreen::UpdateAnimation();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x64 gives 356.
    const unsigned sinceRefresh = unsigned(m_session.GetTime()) - m_nLastRefresh;
    // A refresh waits if a button fired in this update, if one is already running or if another
    // page is up. It does not call Wait(), so the hub stays usable while the counts are fetched.
    if (!fired && !m_bRefreshPending && m_nPage == PAGE_MAIN && sinceRefresh >= unsigned(kRefreshMs)) {
        m_bRefreshPending = true;
        m_session.m_cv_user->sendGetReputation(nullptr);
    }
}

// ---- drawing ---------------------------------------------------------------------------------

void CVLiveStateMenu::PaintAvatar(CGLImage* picture, int x, int y, int width, int height)
{
    CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
    ASprite* menu = m_pHost ? m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU) : nullptr;
    if (!g)
        return;
    const CCVLive* shell = dynamic_cast<CCVLive*>(m_pHost);
    const int standIn = CCVLive::AvatarStandIn(picture, shell ? shell->GetLanguageFlagIndex() : 0);
    if (standIn >= 0) {
        if (menu)
            menu->PaintFrame(g, standIn, x, y);
        return;
    }
    CVLiveScreen::PaintAvatar(picture, x, y, width, height);
}

// Draws the hub from back to front and also serves as the backdrop of the other pages. It uses the
// host and its graphics unchecked, as Paint() has tested both; a missing sprite or font just
// leaves out its part.
void CVLiveStateMenu::PaintMain()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    g->SetARGBColor(0xffffffffu);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu)
        menu->PaintFrame(g, 0, 0, 0);
    PaintAvatar(m_pHost->GetAvatarImage(), 55, 44, 74, 74);

    if (CCVLiveFont* font = m_pHost->GetFont(4)) {
        font->DrawString(g, m_session.m_cv_user->getUserName(), 142, 49, CGraphics::LEFT | CGraphics::TOP, 140);
    }
    // Five places are drawn 20 pixels apart, with frame 74 laid over those below the reputation. A
    // fraction fills its whole place: 2.5 fills 0, 1 and 2, so three.
    const double reputation = m_session.m_cv_user->getUserReputation();
    for (int i = 0; i < 5 && menu; ++i) {
        menu->PaintFrame(g, 76, 142 + 20 * i, 73);
        if (i < reputation)
            menu->PaintFrame(g, 74, 142 + 20 * i, 73);
    }
    if (CCVLiveFont* font = m_pHost->GetFont(10)) {
        char total[16];
        std::snprintf(total, sizeof total, "%d", m_session.m_cv_user->getTotalTrophy());
        font->DrawString(g, total, 142, 125, CGraphics::LEFT | CGraphics::BOTTOM);
        // The text is measured before its width is read, so that the frame after it lands 5 pixels
        // to the right of the number, however many digits it has.
        font->UpdateStringSizeEN(total);
        if (menu)
            menu->PaintFrame(g, 133, 142 + font->GetTextWidth() + 5, 99);
    }

    const int selected = m_pMainMenu->GetSelected();
    const int heldId = selected >= 0 && m_pMainMenu->GetItem(selected) ? m_pMainMenu->GetItem(selected)->GetId() : -1;
    // The press animation stops at its fourth frame: after five updates the step is 3, giving
    // frame 207 for friends or 202 for messages.
    const int step = std::min(m_nPressFrames, 3);
    if (menu) {
        menu->PaintFrame(g, heldId == ITEM_FRIENDS ? 204 + step : 204, 0, 0);
        // Being held takes precedence over the blinking for unread messages. The blink changes
        // every ten frames: frame count 35 leaves 15 and shows 218, while 42 leaves 2 and shows
        // 199.
        if (heldId == ITEM_MESSAGES)
            menu->PaintFrame(g, 199 + step, 0, 0);
        else if (GetNewMsgCount(m_session) > 0 && m_session.m_frameCount % 20 >= 10)
            menu->PaintFrame(g, 218, 0, -7);
        else
            menu->PaintFrame(g, 199, 0, -10);
    }
    if (CCVLiveFont* font = m_pHost->GetFont(5)) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d", GetString(kTextMessages), GetNewMsgCount(m_session));
        font->DrawString(g, line, 345, 103, CGraphics::LEFT | CGraphics::VCENTER);
        std::snprintf(line, sizeof line, "%s %d", GetString(kTextFriends), m_session.m_cv_userFriend->GetFriendsCount());
        font->DrawString(g, line, 345, 64, CGraphics::LEFT | CGraphics::VCENTER);
    }

    const CCVLive* shell = dynamic_cast<CCVLive*>(m_pHost);
    if (shell && shell->GetAdvertImage() && !shell->GetAdvertImage()->IsNull())
        g->DrawImage(shell->GetAdvertImage(), 55, 151, CGraphics::LEFT | CGraphics::TOP);
    if (menu)
        menu->PaintFrame(g, 78, 0, -30);
    if (CCVLiveFont* font = m_pHost->GetFont(6)) {
        font->DrawString(g, GetString(kTextAdvert), 199, 157, CGraphics::LEFT | CGraphics::TOP);
        if (shell) {
            const char* title = const_cast<CCVLive*>(shell)->GetAdvert().title;
            font->InitPage(title, 220);
            font->DrawPage(g, title, 199, 188, CGraphics::LEFT | CGraphics::VCENTER, 0);
        }
    }

    m_pMainMenu->Repaint(m_pHost);
    IGameApp* app = GameApp();
    // The button was added without text or pictures, so its frame and label are drawn here, after
    // the menu.
    if (app && app->GetCorvaneLiveStatus() == 2) {
        if (menu)
            menu->PaintFrame(g, heldId == ITEM_SWITCH_ACCOUNT ? 197 : 196, 0, 0);
        if (CCVLiveFont* font = m_pHost->GetFont(2))
            font->DrawString(g, GetString(kTextSwitchAccount), 398, 23, CGraphics::HCENTER | CGraphics::TOP);
    }
    CVLiveScreen::Paint();
}

void CVLiveStateMenu::PaintReputationDetail()
{
    PaintMain();
    CGraphics* g = m_pHost->GetGraphics();
    // The dim colour covers the whole 480 by 320 page; white is set again before the box, so that
    // the rest is not drawn with the dim colour still current.
    g->SetARGBColor(kDimColour);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(0xffffffffu);
    if (ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX))
        box->PaintFrame(g, 12, 0, 0);
    if (CCVLiveFont* font = m_pHost->GetFont(2))
        font->DrawString(g, GetString(kTextReputationTitle), 240, 75, CGraphics::HCENTER | CGraphics::VCENTER);
    if (ASprite* evaluate = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_EVALUATE)) {
        evaluate->PaintAFrame(g, 0, 0, 100, 115, 0, 0, 0);
        evaluate->PaintAFrame(g, 1, 0, 290, 115, 0, 0, 0);
    }
    if (CCVLiveFont* font = m_pHost->GetFont(3)) {
        const int counts[2] = {m_session.m_cv_user->getUserGoodReputationCount(), m_session.m_cv_user->getUserBadReputationCount()};
        const int xs[2] = {140, 335};
        for (int i = 0; i < 2; ++i) {
            char line[64];
            // The plural text starts at 2, so both 0 and 1 take the singular.
            std::snprintf(line, sizeof line, "%d %s", counts[i], GetString(counts[i] > 1 ? kTextVotes : kTextVote));
            font->DrawString(g, line, xs[i], 220, CGraphics::HCENTER | CGraphics::VCENTER);
        }
    }
}

void CVLiveStateMenu::Paint()
{
    // This test covers the page painters below, which use the host and its graphics without
    // checking again.
    if (!m_pHost || !m_pHost->GetGraphics())
        return;
    switch (m_nPage) {
    case PAGE_MAIN:
        PaintMain();
        break;
    case PAGE_WAITING:
        PaintMain();
        PaintLoading();
        break;
    case PAGE_ERROR:
    case PAGE_NEW_MESSAGES:
        PaintMain();
        // The new-messages notice opens the messages on a tap: only the error says how it closes.
        m_pMessageBox->Repaint(m_pHost, m_nPage == PAGE_ERROR);
        break;
    case PAGE_REPUTATION:
        PaintReputationDetail();
        break;
    case PAGE_TROPHY_QUESTION:
        PaintMain();
        m_pMessageBox->Repaint(m_pHost);
        m_pDialogMenu->Repaint(m_pHost);
        break;
    default:
        break;
    }
}

// ---- the lost connection ---------------------------------------------------------------------

CVLiveStateDisconnect::CVLiveStateDisconnect(CVLiveScreenHandler* host, CVLiveState* below)
    : CVLiveScreen(host, true)
    , m_pLastState(below)
{
    MessageBox();
    m_pMessageBox->SetTitle(GetString(kTextTitle));
    m_pMessageBox->SetText(GetString(kTextBody));
    // With the go and back buttons out of use, the notice is left through Unwind(), by a press or
    // one of the closing keys.
    EnableGo(false);
    if (MenuItem* back = m_pMenu->GetItemById(ITEM_BACK))
        back->SetVisible(false);
}

// Pops screens until the login screen is on top or the stack is empty, then marks the player as
// logged out, clears the password and leaves the chat.
void CVLiveStateDisconnect::Unwind()
{
    CVLiveStateHandler* host = m_pHandler;
    if (!host)
        return;
    // Everything above the login screen goes (this notice included); the login is the bottom.
    while (host->GetCurState() && host->GetCurState()->State() != CVLIVE_STATE_LOGIN) {
        // A refused pop would leave the same screen on top, so the loop has to stop here or it
        // would run forever.
        if (!host->PopCVLiveState(false))
            break;
    }
    m_session.m_cv_login->SetLoggedIn(false);
    m_session.m_cv_user->ClearPassword();
    m_session.m_cv_chat->Logout();
}

bool CVLiveStateDisconnect::HandleEvent(const _event& e)
{
    if (e.phase == 1)
        Unwind();
    // Everything is reported as handled, presses or not, so no input gets through to the screen
    // that is still visible underneath.
    return true;
}

bool CVLiveStateDisconnect::HandleKey(int key)
{
    if (key == GvKey::Return || key == GvKey::KeypadEnter || key == GvKey::Escape || key == GvKey::Space)
        Unwind();
    return true;
}

void CVLiveStateDisconnect::Paint()
{
    CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
    if (!g)
        return;
    // The screen below is painted first as a backdrop. If there is none, or it is not a
    // CVLiveScreen, the cast gives null and the box is drawn alone.
    if (auto* below = dynamic_cast<CVLiveScreen*>(m_pLastState))
        below->Paint();
    // The box dims what is under it itself.
    g->SetARGBColor(0xffffffffu);
    m_pMessageBox->Repaint(m_pHost, true);
}
