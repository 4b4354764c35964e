#include "screens/menu/multiplayer/MPOnlineMenus.h"

#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "link/service/OnlineUtility.h"
#include "link/service/ProfileManager.h"
#include "link/service/VLiveState.h"
#include "link/service/XPApi.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "screens/menu/FactoryModes.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "screens/online/CVLive.h"
#include "screens/online/VLiveScreen.h"
#include "screens/online/VLiveStateMenu.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_MP_ONLINE_MAIN, CMPOnlineMainMenu);

namespace {

constexpr int kTextHubTitle = 1720;
constexpr int kTextHubRank = 1741;
constexpr int kTextHubRating = 1750;
constexpr int kTextHubBusy = 1758;
constexpr int kTextMessages = 2051;
// What the main list's service row shows in place of its entry in the table.
constexpr int kTextServicePages = 1770;
// The profile panel, from its top-left: the avatar at 45 of its 64 pixels in the corner; beside
// it the country's plate at half size (30 x 20) over the name; then the signature and the rows.
constexpr int kPanelInset = 8;
constexpr float kAvatarScale = 0.703125f, kPlateScale = 0.5f;
constexpr int kPlateH = 20;
constexpr int kHeadX = 62, kNameY = 36, kSignatureY = 70;

// The rows of each list: text ids and touch areas.
const int kMainRows[] = {1722, 1723, 1731, kTextHubRank, 1748, 1749};
const int kHubMatchRows[] = {1724, 1725, 1726};
const int kRankingRows[] = {1742, 1743, 1744, 1745, 1746, 1747};
const char* const kMainArea[] = {"friend", "ranked", "profile", "ranking", "friends", "service"};
const char* const kMatchArea[] = {"quick", "search", "create"};
const char* const kRankingArea[] = {"total", "year", "month", "week", "day", "history"};
// The ranking rows' periods: total, year, month, week, day.
const int kRankingPeriod[] = {4, 3, 2, 1, 0};

// The presses handed to the service's page before the hub asks it for friends or messages.
const _event kFriendsPress {true, 1, 10, 10};
const _event kMessagesPress {true, 2, 10, 10};

// The hub's way into the lobby before it connects: the user's state, the lobby's address, the own
// profile (and, for an invitation, the message to the partner).
bool InEntryChain(int state)
{
    return state == COnlineState::STATE_USER_STATE || state == COnlineState::STATE_LOBBY_SERVER ||
           state == COnlineState::STATE_OWN_PROFILE;
}

// Touch variants: the main list, the match lists, the ranking list.
enum { VARIANT_MAIN = 0, VARIANT_MATCH = 1, VARIANT_RANKING = 2 };

// The screens the hub opens put it back into one of its lists through this.
static_assert(int(MPOnline::HUB_RANKING) == int(CMPOnlineMainMenu::OL_RANKING) &&
              int(MPOnline::HUB_RANKED) == int(CMPOnlineMainMenu::OL_RANKED) &&
              int(MPOnline::HUB_FRIEND) == int(CMPOnlineMainMenu::OL_FRIEND));
const MPOnline::HubResetFn s_hubResetSet =
    MPOnline::SetHubReset([](CMenu* hub, int list) { static_cast<CMPOnlineMainMenu*>(hub)->ResetMenu(list); });

} // namespace

bool CMPOnlineMainMenu::s_bSetupRequest = false;

CMPOnlineMainMenu::CMPOnlineMainMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
    m_nItemCount = ITEM_COUNT;
}

void CMPOnlineMainMenu::ResetMenu(int state)
{
    m_nItemCount = ITEM_COUNT;
    m_bBackShown = true;
    m_nCurrentItem = state == OL_FRIEND || state == OL_RANKED ? -1 : 0;
    m_nOLState = state;
    GV_LOG_INFO("[CMPOnlineMainMenu] list %d", state);
    m_nTouchVariant = state == OL_FRIEND || state == OL_RANKED ? VARIANT_MATCH
                      : state == OL_RANKING                    ? VARIANT_RANKING
                                                               : VARIANT_MAIN;
}

void CMPOnlineMainMenu::OnEnter()
{
    ResetMenu(OL_MAIN);
    // A local-network session left from the multiplayer page ends here.
    if (m_pGame)
        m_pGame->ReleaseMultiPlayerManager();
    m_pMPManager = nullptr;
    CMPIPAddrMenu::SetMatchByAddress(false);
    m_bWaiting = false;
    m_bRetrying = false;
    m_bGaveUp = false;
    m_nRetries = 0;
    m_bServiceSeen = false;
    s_bSetupRequest = true;
}

bool CMPOnlineMainMenu::InRetryCase() const
{
    return Lobby().m_nState == COnlineState::STATE_LOBBY_SERVER && Lobby().m_nMatchState == ONLINE_MATCH_INVITED &&
           Lobby().m_nErrorCode == kErrorPartnerNotReady;
}

void CMPOnlineMainMenu::Retry()
{
    const int now = OnlineSession().GetTime();
    if (!m_bRetrying) {
        m_bRetrying = true;
        m_nRetryStart = now;
        m_nLastRetry = now;
        m_nRetries = 0;
    }
    if (XP_API_ELAPSED(now, m_nRetryStart) >= kRetryGiveUpMs) {
        // The partner never got ready: the failure stays, now as the service's own notice.
        GV_LOG_WARN("[CMPOnlineMainMenu] the partner's match was not ready within %d s", kRetryGiveUpMs / 1000);
        m_bRetrying = false;
        m_bGaveUp = true;
        Lobby().m_nErrorCode = COnlineState::kNetworkError;
        return;
    }
    if (XP_API_ELAPSED(now, m_nLastRetry) < kRetryMs)
        return;
    m_nLastRetry = now;
    ++m_nRetries;
    Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
    if (COnlineUtility* utility = OnlineSession().GetOnlineUtility())
        utility->SendGameInvitationGetLobbyServer(Lobby().m_szPartnerName);
    else
        Lobby().m_nProcessState = COnlineState::PROCESS_FAILED;
}

void CMPOnlineMainMenu::Update()
{
    CMenu::Update();
    if (!OnlineSession().GetServiceHost() && s_bSetupRequest) {
        s_bSetupRequest = false;
        if (m_pGame)
            m_pGame->EnterCorvaneLiveLogin();
        if (!OnlineSession().GetServiceHost())
            s_bSetupRequest = true;
        else
            m_bServiceSeen = true;
        return;
    }
    s_bSetupRequest = false;
    if (!OnlineSession().GetServiceHost()) {
        // The online service closed under the hub (its login was left): back to the page it
        // was chosen on.
        if (m_bServiceSeen) {
            GV_LOG_INFO("[CMPOnlineMainMenu] the online service was left; back to the multiplayer page");
            ClearStatus();
            m_pFactory->ChangeMenu(MENU_MP, 0, 0);
        }
        return;
    }
    m_bServiceSeen = true;
    int& state = Lobby().m_nState;
    int& process = Lobby().m_nProcessState;
    const int match = Lobby().m_nMatchState;
    if (process == COnlineState::PROCESS_DONE) {
        // A retry that got its answer is over.
        if (state != COnlineState::STATE_LOBBY_SERVER || match != ONLINE_MATCH_INVITED)
            m_bRetrying = false;
        switch (state) {
        case COnlineState::STATE_CONNECTING:
            Lobby().LoginLobby(0);
            break;
        case COnlineState::STATE_LOGGING_IN:
            if (Lobby().IsInviterMatch()) {
                m_pFactory->ChangeMenu(MENU_MP_NEW_CREATE_MATCH, 0, 0);
            } else if (match == ONLINE_MATCH_INVITED) {
                m_pFactory->ChangeMenu(MENU_MP_SEARCH_CONDITION, 0, 0);
            } else if (match == ONLINE_MATCH_FRIEND || match == ONLINE_MATCH_RANKED) {
                ResetMenu(match == ONLINE_MATCH_FRIEND ? OL_FRIEND : OL_RANKED);
                state = COnlineState::STATE_IDLE;
            } else {
                state = COnlineState::STATE_IDLE;
            }
            break;
        case COnlineState::STATE_LOGGING_OUT_LOBBY:
            ResetMenu(OL_MAIN);
            m_nPressedButton = BUTTON_NONE;
            state = COnlineState::STATE_IDLE;
            Lobby().m_nMatchState = ONLINE_MATCH_NONE;
            break;
        case COnlineState::STATE_USER_STATE:
            if (Lobby().IsInviterMatch() && OnlineSession().GetServiceHost())
                OnlineSession().GetServiceHost()->PopCVLiveState(false);
            if (COnlineUtility* utility = OnlineSession().GetOnlineUtility()) {
                if (match == ONLINE_MATCH_INVITED)
                    utility->SendGameInvitationGetLobbyServer(Lobby().m_szPartnerName);
                else
                    utility->SendGetLobbyServer();
            }
            break;
        case COnlineState::STATE_LOBBY_SERVER:
            if (CProfileManager* profiles = Lobby().GetProfileManager())
                profiles->SendGetMyProfile();
            break;
        case COnlineState::STATE_OWN_PROFILE:
            if (Lobby().IsInviterMatch())
                Lobby().SendInviteMessage();
            else if (match == ONLINE_MATCH_INVITED)
                Lobby().ConnectLobby();
            else {
                state = COnlineState::STATE_IDLE;
                GV_LOG_INFO("[CMPOnlineMainMenu] ready");
            }
            break;
        case COnlineState::STATE_INVITING:
            Lobby().ConnectLobby();
            break;
        case COnlineState::STATE_MESSAGES_PAGE:
        case COnlineState::STATE_FRIENDS_PAGE:
        case COnlineState::STATE_SERVICE_PAGES:
            state = COnlineState::STATE_IDLE;
            break;
        default:
            break;
        }
        // The service's pages handed the screen back.
        if (m_bWaiting && state == COnlineState::STATE_IDLE && !(m_pGame && m_pGame->IsCVLiveShown()))
            m_bWaiting = false;
    } else if (process == COnlineState::PROCESS_FAILED) {
        if (InRetryCase() && !m_bGaveUp)
            Retry();
        else if (state == COnlineState::STATE_MESSAGES_PAGE || state == COnlineState::STATE_FRIENDS_PAGE ||
                 state == COnlineState::STATE_SERVICE_PAGES)
            process = COnlineState::PROCESS_DONE;
    }
    if (m_bWaiting && process != COnlineState::PROCESS_BUSY && !(m_pGame && m_pGame->IsCVLiveShown()) &&
        state == COnlineState::STATE_IDLE)
        m_bWaiting = false;
    m_nTouchVariant = m_nOLState == OL_FRIEND || m_nOLState == OL_RANKED ? VARIANT_MATCH
                      : m_nOLState == OL_RANKING                          ? VARIANT_RANKING
                                                                          : VARIANT_MAIN;
    // The keys' focus moves to back when a box comes, and back to the list when it goes.
    const bool box = GetBoxText() >= 0;
    if (m_bBoxShown != box)
        ResetFocus();
    m_bBoxShown = box;
}

void CMPOnlineMainMenu::UpdateTouchpad()
{
    // Input is blocked while the service works, except for back in the partner's retries.
    if (!((Lobby().m_nProcessState != COnlineState::PROCESS_BUSY && !m_bWaiting) || m_bRetrying || InRetryCase()))
        return;
    // Under a notice or a wait a tap on a row does nothing (GoNext waits for the service).
    CMenu::UpdateTouchpad();
}

bool CMPOnlineMainMenu::IsAreaFocusable(int area) const
{
    // Under a notice or a wait the focus rests on back alone.
    if (GetBoxText() >= 0)
        return area == FindArea("back") && m_bBackShown;
    return CMenu::IsAreaFocusable(area);
}

int CMPOnlineMainMenu::GetBoxText() const
{
    if ((m_bRetrying || InRetryCase()) && !m_bGaveUp)
        return kTextHubBusy;
    if (Lobby().m_nProcessState == COnlineState::PROCESS_BUSY || m_bWaiting)
        return kTextHubBusy;
    if (Lobby().m_nProcessState == COnlineState::PROCESS_FAILED || m_bGaveUp)
        return OnlineMatchMaking::kTextFailed;
    return -1;
}

void CMPOnlineMainMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (Lobby().m_nProcessState != COnlineState::PROCESS_DONE || m_bWaiting)
        return;
    const int item = m_nCurrentItem;
    CVLiveStateHandler* shell = OnlineSession().GetServiceHost();
    CVLiveState* page = shell ? shell->GetCurState() : nullptr;
    switch (m_nOLState) {
    case OL_MAIN:
        switch (item) {
        case 0:
        case 1:
            Lobby().m_nMatchState = item == 0 ? ONLINE_MATCH_FRIEND : ONLINE_MATCH_RANKED;
            Lobby().ConnectLobby();
            break;
        case 2:
            // The profile screen shows the own profile (its player index -1) on entry.
            m_pFactory->ChangeMenu(MENU_MP_PLAYER_PROFILE, 0, 0);
            break;
        case 3:
            ResetMenu(OL_RANKING);
            break;
        case 4:
        case ITEM_MESSAGES:
            // The service's friends or messages page, over the hub until its back.
            if (!page)
                break;
            // A press closes whatever page the service shows, then the page is asked for; the
            // service's screens stay hidden until it has come (the service shows them then).
            if (auto* screen = dynamic_cast<CVLiveScreen*>(page))
                screen->HandleEvent(item == 4 ? kFriendsPress : kMessagesPress);
            m_bWaiting = true;
            if (item == 4) {
                Lobby().CancelGetFriendCount();
                page->OnMenuItemClicked(CVLiveStateMenu::ITEM_FRIENDS);
            } else {
                Lobby().CancelGetMessageCount();
                page->OnMenuItemClicked(CVLiveStateMenu::ITEM_MESSAGES);
            }
            if (m_pGame)
                m_pGame->SetCVLiveShown(false);
            Lobby().m_nProcessState = COnlineState::PROCESS_BUSY;
            Lobby().m_nState = item == 4 ? COnlineState::STATE_FRIENDS_PAGE : COnlineState::STATE_MESSAGES_PAGE;
            ResetMenu(OL_MAIN);
            break;
        case 5:
            if (!shell)
                break;
            if (m_pGame)
                m_pGame->SetCVLiveShown(true);
            m_bWaiting = true;
            Lobby().m_nProcessState = COnlineState::PROCESS_BUSY;
            Lobby().m_nState = COnlineState::STATE_SERVICE_PAGES;
            ResetMenu(OL_MAIN);
            break;
        case ITEM_LOGOUT:
            m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
            m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
            break;
        default:
            break;
        }
        break;
    case OL_FRIEND:
    case OL_RANKED:
        switch (item) {
        case 0:
            if (m_nOLState == OL_FRIEND) {
                const int any[5] = {3, 0, 0, 0, 0};
                std::memcpy(Lobby().m_iUserInfoInLobby, any, sizeof any);
            }
            Lobby().m_nCurrentPlayerType = COnlineState::PLAYER_QUICK;
            Lobby().BeginAutoMatch();
            m_pFactory->ChangeMenu(MENU_MP_QUICK_MODE, 0, 0);
            break;
        case 1:
            Lobby().m_nCurrentPlayerType = COnlineState::PLAYER_GUEST;
            m_pFactory->ChangeMenu(MENU_MP_SEARCH_CONDITION, 0, 0);
            break;
        case 2:
            Lobby().m_nCurrentPlayerType = COnlineState::PLAYER_HOST;
            m_pFactory->ChangeMenu(MENU_MP_NEW_CREATE_MATCH, 0, 0);
            break;
        case ITEM_MESSAGES:
            if (!page)
                break;
            OpenMessages(page);
            ResetMenu(m_nOLState);
            break;
        default:
            break;
        }
        break;
    case OL_RANKING:
        if (item >= 0 && item <= 4) {
            if (CProfileManager* profiles = Lobby().GetProfileManager())
                profiles->SendGetRankingProfiles(0, 8, kRankingPeriod[item]);
            m_pFactory->ChangeMenu(MENU_MP_RANK_LIST, kRankingPeriod[item], 0);
            if (CMenu* ranking = m_pFactory->GetMenu(MENU_MP_RANK_LIST))
                ranking->SetCurrentItem(kRankingPeriod[item]);
        } else if (item == 5) {
            m_pFactory->ChangeMenu(MENU_MP_MATCH_HISTORY, 0, 0);
        } else if (item == ITEM_MESSAGES && page) {
            OpenMessages(page);
            ResetMenu(m_nOLState);
        }
        break;
    default:
        break;
    }
}

void CMPOnlineMainMenu::OpenMessages(CVLiveState* page)
{
    // As from the main list: the hub waits, hidden, until the service's page has come and has
    // handed the screen back (the controller's state says when).
    m_bWaiting = true;
    page->OnMenuItemClicked(CVLiveStateMenu::ITEM_MESSAGES);
    if (m_pGame)
        m_pGame->SetCVLiveShown(false);
    Lobby().m_nProcessState = COnlineState::PROCESS_BUSY;
    Lobby().m_nState = COnlineState::STATE_MESSAGES_PAGE;
}

void CMPOnlineMainMenu::ClearStatus()
{
    ResetMenu(OL_MAIN);
    m_nPressedButton = BUTTON_NONE;
    Lobby().m_nMatchState = ONLINE_MATCH_NONE;
    Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
    Lobby().m_nState = COnlineState::STATE_IDLE;
    m_bWaiting = false;
    m_bRetrying = false;
    m_bGaveUp = false;
}

void CMPOnlineMainMenu::LeaveService()
{
    if (COnlineUtility* utility = OnlineSession().GetOnlineUtility())
        utility->Cancel();
    if (CVLiveStateHandler* shell = OnlineSession().GetServiceHost())
        shell->TerminateGame();
    ClearStatus();
    if (m_pGame)
        m_pGame->UnInitializeCorvaneLive(0);
    GV_LOG_INFO("[CMPOnlineMainMenu] the online hub is left for the multiplayer page");
    m_pFactory->ChangeMenu(MENU_MP, 0, 0);
}

void CMPOnlineMainMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    const int state = Lobby().m_nState;
    const int process = Lobby().m_nProcessState;
    // While the partner's lobby address is asked for again, back leaves at once.
    if ((m_bRetrying || InRetryCase()) && !m_bGaveUp) {
        LeaveService();
        return;
    }
    if (!m_bBackShown)
        return;
    if (process == COnlineState::PROCESS_FAILED || m_bGaveUp) {
        if (InEntryChain(state)) {
            LeaveService();
            return;
        }
        if (state == COnlineState::STATE_SERVICE_LOST) {
            if (m_pGame)
                m_pGame->ExitCorvaneLive();
            LeaveService();
            return;
        }
        // Anything else failed on the way into a match: the lobby is left with it.
        if (state != COnlineState::STATE_MESSAGES_PAGE && state != COnlineState::STATE_FRIENDS_PAGE)
            OnlineMatchMaking::DestroyLobby(Lobby());
        ClearStatus();
        return;
    }
    if (process == COnlineState::PROCESS_BUSY) {
        // The entry chain is still running: back leaves the service.
        if (InEntryChain(state) || state == COnlineState::STATE_INVITING) {
            LeaveService();
            return;
        }
        if (state == COnlineState::STATE_CONNECTING || state == COnlineState::STATE_LOGGING_IN) {
            OnlineMatchMaking::DestroyLobby(Lobby());
            ClearStatus();
        }
        return;
    }
    switch (m_nOLState) {
    case OL_MAIN:
        // The log-out question.
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        break;
    case OL_FRIEND:
    case OL_RANKED:
        Lobby().LogoutLobby();
        Lobby().m_nMatchState = ONLINE_MATCH_NONE;
        break;
    case OL_RANKING:
        ResetMenu(OL_MAIN);
        break;
    default:
        m_pFactory->ChangeMenu(MENU_MP, 0, 0);
        break;
    }
}

void CMPOnlineMainMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextHubTitle); }

void CMPOnlineMainMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const int box = GetBoxText();
    if (box >= 0) {
        // Back stays in reach while the partner's room is looked for, and after a failure.
        const bool failed = box == OnlineMatchMaking::kTextFailed;
        const int state = Lobby().m_nState;
        m_bBackShown = failed || m_bRetrying || InRetryCase() || InEntryChain(state) ||
                       state == COnlineState::STATE_INVITING || state == COnlineState::STATE_CONNECTING ||
                       state == COnlineState::STATE_LOGGING_IN;
        m_nWaitingText = box;
        DrawWaiting(g, !failed);
        return;
    }
    m_bBackShown = true;
    const int* rows = kMainRows;
    const char* const* areas = kMainArea;
    int count = 6;
    if (m_nOLState == OL_FRIEND || m_nOLState == OL_RANKED) {
        rows = kHubMatchRows;
        areas = kMatchArea;
        count = 3;
    } else if (m_nOLState == OL_RANKING) {
        rows = kRankingRows;
        areas = kRankingArea;
    }
    for (int i = 0; i < count; ++i) {
        const int area = FindArea(areas[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const bool lit = m_nCurrentItem == i || IsAreaHeld(area);
        Row(g, e->x, e->y, e->w, e->h, lit);
        if (lit) {
            g->SetARGBColor(kTeal);
            g->FillRect(e->x + 1, e->y + 5, 3, e->h - 10);
            g->SetARGBColor(0xFFFFFFFF);
        }
        // The second row from the end of the main list (the service's) names the service's pages.
        const int text = m_nOLState == OL_MAIN && i + 2 == m_nItemCount ? kTextServicePages : rows[i];
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_BODY), StringInGame::GetText(text), e->x + 14, e->y + e->h / 2,
                 e->w - 24, false, kText);
    }
    // The messages button, with the count of new ones.
    const int area = FindArea("messages");
    if (const MenuLayoutEntry* e = GetAreaLayout(area)) {
        AccentButton(g, e->x, e->y, e->w, e->h, kTeal, IsAreaHeld(area) || m_nCurrentItem == ITEM_MESSAGES);
        const int unread = OnlineSession().GetServiceHost() ? CVLiveStateMenu::GetNewMsgCount(OnlineSession()) : 0;
        char label[64];
        if (unread > 0)
            std::snprintf(label, sizeof label, "%s (%d)", StringInGame::GetText(kTextMessages), unread);
        else
            std::snprintf(label, sizeof label, "%s", StringInGame::GetText(kTextMessages));
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_BODY), label, e->x + e->w / 2, e->y + e->h / 2, e->w - 12, true,
                 kText);
    }
    DrawProfile(g);
}

void CMPOnlineMainMenu::DrawProfile(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* panel = GetLayout("panel");
    if (!panel)
        return;
    CProfileManager* profiles = Lobby().GetProfileManager();
    CPlayerProfile* own = profiles && OnlineSession().IsServiceOpen() ? profiles->GetProfile(-1) : nullptr;
    if (!own || !own->name[0])
        return;
    Panel(g, *panel);
    const int x = panel->x + kPanelInset, right = panel->x + panel->w - kPanelInset;
    char code[sizeof own->country + 1] = {};
    std::memcpy(code, own->country, strnlen(own->country, sizeof own->country));
    // The head: the user's avatar, then his country's plate and code over his name.
    const int top = panel->y + kPanelInset;
    if (auto* shell = dynamic_cast<CCVLive*>(OnlineSession().GetServiceHost())) {
        shell->PaintUserAvatar(g, x, top, kAvatarScale);
        shell->PaintCountryPlate(g, code, kHeadX + panel->x, top, kPlateScale);
    }
    Text(g, Font(FONT_BODY), code, right, top + kPlateH / 2, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
    char name[sizeof own->name + 1] = {};
    std::memcpy(name, own->name, sizeof own->name);
    FitLabel(g, Font(FONT_BUTTON), Font(FONT_BODY), name, panel->x + kHeadX, top + kNameY, right - panel->x - kHeadX,
             false, kGold);
    int y = panel->y + kSignatureY;
    char signature[sizeof own->signature + 1] = {};
    std::memcpy(signature, own->signature, sizeof own->signature);
    g->SetClip(x, y - 10, right - x, 20);
    Text(g, Font(FONT_SMALL), signature, x, y, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    g->ResetClip();
    y += 22;
    char number[24];
    std::snprintf(number, sizeof number, "%d", own->total.rank);
    Text(g, Font(FONT_BODY), kTextHubRank, x, y, CGraphics::LEFT | CGraphics::VCENTER, kText);
    Text(g, Font(FONT_BODY), number, right, y, CGraphics::RIGHT | CGraphics::VCENTER, kText);
    y += 20;
    std::snprintf(number, sizeof number, "%d", own->GetTotalRating());
    Text(g, Font(FONT_BODY), kTextHubRating, x, y, CGraphics::LEFT | CGraphics::VCENTER, kText);
    Text(g, Font(FONT_BODY), number, right, y, CGraphics::RIGHT | CGraphics::VCENTER, kText);
    y += 22;
    // The head of the last ranking reply.
    for (int slot = 0; slot < 3; ++slot) {
        const CPlayerProfile* p = profiles->GetProfile(slot);
        if (!p || !p->name[0])
            continue;
        char other[sizeof p->name + 1] = {};
        std::memcpy(other, p->name, sizeof p->name);
        std::snprintf(number, sizeof number, "%d", p->total.rank);
        Text(g, Font(FONT_SMALL), number, x, y, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        Text(g, Font(FONT_SMALL), other, x + 30, y, CGraphics::LEFT | CGraphics::VCENTER, kText);
        std::snprintf(number, sizeof number, "%d", p->GetTotalRating());
        Text(g, Font(FONT_SMALL), number, right, y, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
        y += 18;
    }
}
