/*
 * Keeps one set of online clients alive between OpenService and CloseService and drives them from
 * Update. The lobby controller and the login chain outlast each opening, and both are told of a
 * closing before the clients are deleted. m_cv_login doubles as the open flag, so the other
 * clients have to be made and deleted along with it. The Watch methods share m_iKeepFailedCount
 * and turn repeated failures into one notice to the screens' host and the owner.
 */
#include "link/service/OnlineSession.h"

#include "link/service/OnlineLoginChain.h"
#include "link/service/OnlineState.h"
#include "link/service/OnlineUtility.h"
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/YoutubeManager.h"
#include "platform/Log.h"

namespace {

// The failure that ends the session: the third in a row.
constexpr int kKeepFailuresToDisconnect = 3;

} // namespace

COnlineSession::COnlineSession()
    : m_store(ProtectedStore::Default())
{
    m_pOnlineState = new COnlineState(*this);
    m_pLoginChain = new COnlineLoginChain(*this);
}

// The service closes first because CloseService still calls the lobby controller and the login
// chain, which are deleted after it.
COnlineSession::~COnlineSession()
{
    CloseService();
    delete m_pYoutubeManager;
    delete m_pOnlineState;
    m_pOnlineState = nullptr;
    delete m_pLoginChain;
    m_pLoginChain = nullptr;
}

void COnlineSession::OpenService()
{
    if (IsServiceOpen())
        return;
    m_cv_login = new CVXPlayerLogin(m_sockets);
    m_cv_message = new CVXPlayerMessage(m_sockets);
    m_cv_user = new CVXPlayerUser(m_sockets);
    m_cv_userFriend = new CVXPlayerUserFriend(m_sockets);
    m_cv_chat = new CVXPlayerChat();
    m_pOnlineUtility = new COnlineUtility(*this);
    m_pOnlineUtility->RegisterObserver(m_pOnlineState);
    // Comes last, so the lobby controller finds every client and the utility already made.
    m_pOnlineState->OnServiceOpened();
}

void COnlineSession::CloseService()
{
    // The chain and the lobby controller hear of the closing while the client pointers are still
    // valid.
    if (m_pLoginChain)
        m_pLoginChain->OnServiceClosing();
    if (m_pOnlineState)
        m_pOnlineState->OnServiceClosing();
    delete m_pOnlineUtility;
    m_pOnlineUtility = nullptr;
    delete m_cv_message;
    m_cv_message = nullptr;
    if (m_cv_login && m_cv_login->IsBusy() && m_cv_login->GetFunction() == FN_LOGOUT) {
        // Deleting the client would cancel the logout before it reached the service, whose session
        // would stay open. Nobody waits for its answer any more: the status words belong to
        // whatever the player does next.
        GV_LOG_INFO("[online] the logout runs on after the service closed");
        m_cv_login->ForgetSender();
        m_cv_login->RegisterObserver(nullptr);
        // The list now owns the client, and Update deletes it once it is no longer busy.
        // m_cv_login is cleared in either case, so a new opening makes a fresh client beside it.
        m_closingLogouts.emplace_back(m_cv_login);
    } else {
        delete m_cv_login;
    }
    m_cv_login = nullptr;
    delete m_cv_user;
    m_cv_user = nullptr;
    delete m_cv_userFriend;
    m_cv_userFriend = nullptr;
    if (m_cv_chat)
        m_cv_chat->Logout();
    delete m_cv_chat;
    m_cv_chat = nullptr;
}

void COnlineSession::Update()
{
    // One test covers all five clients, since they exist together. Frames are counted only while
    // the service is open.
    if (m_cv_login) {
        m_cv_login->Update();
        m_cv_message->Update();
        m_cv_userFriend->Update();
        m_cv_user->Update();
        m_cv_chat->Update();
        ++m_frameCount;
    }
    if (m_pOnlineUtility)
        m_pOnlineUtility->Update();
    m_pOnlineState->UpdateAnimation();
    m_pLoginChain->Update();
    if (m_pYoutubeManager)
        m_pYoutubeManager->Update();
    // Each closing logout ends with its answer, its failure or its client's time limit.
    for (auto it = m_closingLogouts.begin(); it != m_closingLogouts.end();) {
        (*it)->Update();
        if ((*it)->IsBusy()) {
            ++it;
            continue;
        }
        GV_LOG_INFO("[online] the logout after the service closed has ended");
        // Erasing destroys the client and gives the next position, so the iterator is not advanced
        // here.
        it = m_closingLogouts.erase(it);
    }
}

void COnlineSession::SetYoutubeManager(CYoutubeManager* manager)
{
    // Setting the manager already held must not delete it.
    if (manager == m_pYoutubeManager)
        return;
    delete m_pYoutubeManager;
    m_pYoutubeManager = manager;
}

// The login client is left out, so a login or logout under way goes on when the screens change.
void COnlineSession::CancelRequest()
{
    if (m_cv_message)
        m_cv_message->Cancel();
    if (m_cv_user)
        m_cv_user->Cancel();
    if (m_cv_userFriend)
        m_cv_userFriend->Cancel();
}

void COnlineSession::RegisterChatObserver(CVXPlayerObserver* observer)
{
    if (!m_cv_chat)
        return;
    m_cv_chat->RegisterChatObserver(observer);
    m_cv_chat->RegisterChatRoomObserver(observer);
}

// The online utility is not touched: its observer stays the lobby controller set in OpenService.
void COnlineSession::RegisterOnlineObject(CVXPlayerObserver* observer)
{
    if (!m_cv_login)
        return;
    m_cv_login->RegisterObserver(observer);
    m_cv_message->RegisterObserver(observer);
    m_cv_userFriend->RegisterObserver(observer);
    m_cv_user->RegisterObserver(observer);
    RegisterChatObserver(observer);
}

void COnlineSession::Forget(CVXPlayerObserver* observer)
{
    for (CVXPlayerComponent* c : {static_cast<CVXPlayerComponent*>(m_cv_login),
                                  static_cast<CVXPlayerComponent*>(m_cv_message),
                                  static_cast<CVXPlayerComponent*>(m_cv_user),
                                  static_cast<CVXPlayerComponent*>(m_cv_userFriend),
                                  static_cast<CVXPlayerComponent*>(m_pOnlineUtility)}) {
        // Only a matching observer is cleared, so one that has registered since keeps its place.
        if (c && c->GetObserver() == observer)
            c->RegisterObserver(nullptr);
    }
    if (m_cv_chat) {
        if (m_cv_chat->GetChatObserver() == observer)
            m_cv_chat->RegisterChatObserver(nullptr);
        if (m_cv_chat->GetChatRoomObserver() == observer)
            m_cv_chat->RegisterChatRoomObserver(nullptr);
    }
}

// ---- the watches -----------------------------------------------------------------------------

void COnlineSession::WatchSuccess(int function)
{
    // Other successes leave the count alone: two failed keep-alives with a message sent between
    // them still count as 2.
    if (function == FN_KEEP_ALIVE)
        m_iKeepFailedCount = 0;
}

void COnlineSession::WatchChatDisconnect(CVLiveState* from)
{
    // A lost chat link ends the session with the next failure the state hears.
    m_iKeepFailedCount = kKeepFailuresToDisconnect - 1;
    // The code 0 does not matter, because WatchFailure counts a keep-alive failure whatever its
    // code; there the count goes from 2 to 3.
    from->OnRequestFailure(FN_KEEP_ALIVE, 0);
}

// A network error counts on any request, a keep-alive failure with any code; nothing counts while
// the login state is the one hearing it. From 0, two failures only raise the count to 1 and 2, the
// third ends the session, and a fourth returns at the first test, so the loss is not announced
// again while the count stays at 3.
void COnlineSession::WatchFailure(CVLiveState* from, int function, int code)
{
    if (m_iKeepFailedCount >= kKeepFailuresToDisconnect || from->State() == CVLIVE_STATE_LOGIN)
        return;
    if (code != CVL_ERR_NETWORK && function != FN_KEEP_ALIVE)
        return;
    if (++m_iKeepFailedCount < kKeepFailuresToDisconnect)
        return;
    if (CVLiveStateHandler* host = from->WatchHost()) {
        CVLiveState* top = host->GetCurState();
        if (top && top->State() == CVLIVE_STATE_EDIT) {
            host->PopCVLiveState(false);
            // The pop changed the top state, so it is read again before the disconnection is
            // queued on it.
            top = host->GetCurState();
        }
        host->QueueDisconnect(top);
    }
    // The owner is told even when there is no host to show the loss.
    if (m_pOwner)
        m_pOwner->OnOnlineSessionLost();
}

// True means the request reached the owner, not that a game started. The partner may be null: only
// the log replaces it with an empty text.
bool COnlineSession::AutoStartGame(int mode, const char* partner)
{
    GV_LOG_INFO("[online] play request: mode %d with %s", mode, partner ? partner : "");
    if (!m_pOwner)
        return false;
    m_pOwner->OnAutoStartGame(mode, partner);
    return true;
}
