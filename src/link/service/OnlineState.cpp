/*
 * Takes a player from the lobby connection through login, creating, finding or joining a match, to
 * starting the game client on the server the lobby names. A menu operation notes its step in
 * m_nState and its progress in m_nProcessState, then sends a request through the lobby client or a
 * web component. Replies come back as callbacks, many of which act only if m_nState still names
 * their step, so a late reply changes nothing. UpdateAnimation has to run every frame, since it
 * pumps the lobby client and polls the lookup of the game server. Once that server is known, the
 * lobby connection is dropped and the match manager takes over, keeping a pointer to this object
 * for ranked results.
 */
#include "link/service/OnlineState.h"

#include "app/GameApp.h"
#include "engine/StringInGame.h"
#include "link/service/Base64.h"
#include "link/service/LobbyMessages.h"
#include "link/service/OnlineSession.h"
#include "link/service/ProfileManager.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/VXPlayerWebComponent.h"
#include "link/service/XPApi.h"
#include "link/service/LobbyParameter.h"
#include "link/net/MultiPlayerApp.h"
#include "link/net/MultiPlayerManager3.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The game's text that names it in an invitation.
constexpr int kTextGameName = 1603;
constexpr int kInviteMessageType = 8;

// Lobby result codes from which on a code is the server's own.
constexpr int kFirstServerCode = 16385;

// An invitation's match is sent as a friend match.
int MatchKindSent(int kind)
{
    // Both inviter kinds collapse into the friend kind, ranked or not; every other value passes
    // through unchanged. Creating and searching both use this mapping, so a search for an inviter
    // kind finds matches stored as friend matches.
    return kind == ONLINE_MATCH_INVITER || kind == ONLINE_MATCH_INVITER_RANKED ? ONLINE_MATCH_FRIEND : kind;
}

// "%d" of a value.
std::string Number(int value) { return std::to_string(value); }

} // namespace

COnlineState::COnlineState(COnlineSession& session)
    : CVLiveState(session, true)
{
}

COnlineState::~COnlineState()
{
    // Repeats the shutdown in case the service was not closed first. A second run finds null
    // pointers and a cleared flag and does nothing.
    OnServiceClosing();
}

// A repeated opening without a closing in between keeps the existing profile manager.
void COnlineState::OnServiceOpened()
{
    if (!m_pProfileManager)
        m_pProfileManager = new CProfileManager(m_session, this, m_session.m_cv_login);
}

// Withdraws this object from the match manager, then frees what it owns. The manager holds a plain
// pointer to it, which would dangle if the destructor ran without this step. The pointer is
// cleared only if it still names this object, so a lobby match set by someone else stays in place.
void COnlineState::OnServiceClosing()
{
    // A match it launched plays on without the lobby's ratings.
    if (m_bLobbyMatchHanded) {
        m_bLobbyMatchHanded = false;
        if (IMultiPlayerApp* app = m_session.MultiPlayerApp())
            if (CMultiPlayerManager3* manager = app->GetMultiPlayerManager())
                if (manager->GetLobbyMatch() == this)
                    manager->SetLobbyMatch(nullptr);
    }
    // Each pointer is nulled after its delete, because the destructor runs this again and the
    // queries test these pointers for null.
    delete m_pProfileManager;
    m_pProfileManager = nullptr;
    delete m_pServerLookup;
    m_pServerLookup = nullptr;
    FreeLobbyNames();
    delete m_pLobby;
    m_pLobby = nullptr;
}

// ---- queries ---------------------------------------------------------------------------------

bool COnlineState::IsLoggedIn() const
{
    // Either source is enough: the flag kept here or the web login object's own answer.
    return m_bLoggedIn || (m_session.m_cv_login && m_session.m_cv_login->IsLoggedIn());
}

// The comparison is strict, so kFirstServerCode itself does not count. A login timeout and a login
// with the same account elsewhere are left out even when their codes lie above it.
bool COnlineState::IsFunctionError() const
{
    return m_nErrorCode > kFirstServerCode && m_nErrorCode != CVXPlayerMPLobby::ERR_TIMEOUT_LOGGED_IN &&
           m_nErrorCode != kSameAccountError;
}

bool COnlineState::IsLobbyConnected() const { return m_pLobby && m_pLobby->mpIsConnected(); }

// True while a lost lobby connection is being restored. Several callbacks branch on it to resume
// the old step instead of finishing a new one.
bool COnlineState::GetSecondConnecting() const { return m_pLobby && m_pLobby->GetSecondConnecting(); }

void COnlineState::SetSecondConnecting(bool on)
{
    if (m_pLobby)
        m_pLobby->SetSecondConnecting(on);
}

// An empty name counts as missing, so the account's name wins only when it has text. With neither
// source the result is null, which callers that format the name must replace with an empty string.
const char* COnlineState::GetUserName() const
{
    if (m_session.m_cv_user && *m_session.m_cv_user->getUserName())
        return m_session.m_cv_user->getUserName();
    // Before the account was read, the name the user logged in with.
    if (m_session.m_cv_login && *m_session.m_cv_login->GetUserName())
        return m_session.m_cv_login->GetUserName();
    return nullptr;
}

// Leaves m_nState alone, so the step that failed can still be told from it.
void COnlineState::Fail(int code)
{
    m_nErrorCode = code;
    m_nProcessState = PROCESS_FAILED;
}

// The names were handed over by the packet reader as arrays, hence delete[]. Nulling each slot
// lets this run before every new listing and again at closing.
void COnlineState::FreeLobbyNames()
{
    for (char*& name : m_arszLobbyName) {
        delete[] name;
        name = nullptr;
    }
}

// ---- the game string -------------------------------------------------------------------------

void COnlineState::MakeGameString(int s0, int s1, int s2, int s3, int kind, char* out, int size)
{
    // Each setting keeps only its low byte, so values from -128 to 127 survive the trip: -1 is
    // stored as 255 and OnMPGetLobbyInfo reads it back through a signed char as -1. Eight bytes
    // make 12 Base64 characters, and with the prefix the text has 17 plus the terminator, which
    // fits the 32 bytes CreateMatch provides.
    const unsigned char bytes[8] = {static_cast<unsigned char>(s0), static_cast<unsigned char>(s1),
                                    static_cast<unsigned char>(s2), static_cast<unsigned char>(s3),
                                    static_cast<unsigned char>(MatchKindSent(kind)), 'M', 'M', 0};
    const std::string text = "GAME-" + Base64Encode(bytes, 8);
    if (out && size > 0)
        std::snprintf(out, std::size_t(size), "%s", text.c_str());
}

// The buffer behind param must hold kGameParamSize bytes. On failure it is left untouched, and a
// short text overwrites only the bytes it has, so defaults the caller put there beforehand stay
// for the rest.
bool COnlineState::DecodeGameString(const char* text, unsigned char* param)
{
    if (!text || std::strncmp(text, "GAME-", 5) != 0)
        return false;
    const char* coded = text + 5;
    // Counting stops one character past the limit, which is enough to tell a text that is too long
    // without reading on to its end.
    const std::size_t n = strnlen(coded, kMaxGameString + 1);
    if (n > std::size_t(kMaxGameString))
        return false;
    std::string decoded;
    if (!Base64Decode(std::string(coded, n).c_str(), decoded))
        return false;
    const std::size_t count = decoded.size() < std::size_t(kGameParamSize) ? decoded.size() : std::size_t(kGameParamSize);
    std::memcpy(param, decoded.data(), count);
    return true;
}

// ---- the menus' operations -------------------------------------------------------------------

void COnlineState::ConnectLobby()
{
    // Replaces any earlier client and starts a fresh connection; the answer arrives in
    // OnMPEstablishConnectionSuccess or OnMPNetworkError. The old client goes before the service
    // check, so after a failure here there is no client and later operations are refused.
    m_nState = STATE_CONNECTING;
    m_nProcessState = PROCESS_BUSY;
    delete m_pLobby;
    m_pLobby = nullptr;
    if (!m_session.IsServiceOpen()) {
        // Without the online service there is no one to log in as.
        Fail(kNetworkError);
        return;
    }
    // The address is the one OnRequestSuccess stored from the web service. While none is stored,
    // null is passed instead of an empty text.
    m_pLobby = new CVXPlayerMPLobby(m_session.Sockets(), this, m_szLobbyServiceIP[0] ? m_szLobbyServiceIP : nullptr);
    m_pLobby->mpSendEstablishConnection();
}

// Called by the menus for a first login and by OnMPEstablishConnectionSuccess, with flag 1, while
// a lost connection is being restored.
void COnlineState::LoginLobby(unsigned char flag)
{
    // During a reconnection the interrupted step must stay in m_nState: OnMPLoginSuccess looks for
    // STATE_STARTING there to decide whether to rejoin the lobby.
    if (!GetSecondConnecting()) {
        m_nState = STATE_LOGGING_IN;
        m_nProcessState = PROCESS_BUSY;
    }
    if (!m_pLobby || !m_session.m_cv_login || !m_session.m_cv_login->GetUID()) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    const char* uid = m_session.m_cv_login->GetUID();
    // The login stamp of the web session proves the user id is the caller's.
    const std::string proof = Number(m_session.m_cv_login->GetTimeStamp());
    m_pLobby->mpSendLobbyLogin(long(m_session.m_cv_login->GetCVGI()), uid, int(std::strlen(uid)), flag, proof.c_str());
}

// Describes the match twice: packed into the game string, which OnMPGetLobbyInfo decodes, and as
// numbered parameters, which SearchMatch compares. Slots 0 to 4 hold the numbers, 5 the text and 6
// the kind, so the slot numbers here and in SearchMatch must change together.
void COnlineState::CreateMatch(int s0, int s1, int s2, int s3, int e, const char* text, int kind)
{
    m_nProcessState = PROCESS_BUSY;
    m_nState = STATE_CREATING;
    // A leading 1 marks settings of a match created here; OnMPGetLobbyInfo writes 2 for settings
    // read from a lobby.
    m_iUserInfoInLobby[0] = 1;
    m_iUserInfoInLobby[1] = s0;
    m_iUserInfoInLobby[2] = s1;
    m_iUserInfoInLobby[3] = s2;
    m_iUserInfoInLobby[4] = s3;
    char game[32];
    MakeGameString(s0, s1, s2, s3, kind, game, sizeof game);
    CLobbyParameterAndQuery block;
    const int values[5] = {s0, s1, s2, s3, e};
    for (int i = 0; i < 5; ++i)
        block.SetParameterValue(i, Number(values[i]).c_str());
    // Zeroed first, so a null text is sent as an empty one. A longer text is cut to 31 characters.
    char shortText[32] = {};
    if (text)
        std::snprintf(shortText, sizeof shortText, "%s", text);
    block.SetParameterValue(5, shortText);
    block.SetParameterValue(6, Number(MatchKindSent(kind)).c_str());
    if (!m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    m_pLobby->mpSendCreateLobby(GetUserName(), 1, 0, 2, game, "PLAYER1", &block);
}

// Saves its arguments for UpdateSearchMatch, clears the previous results and asks for a new list.
// The value -1 means "do not care" and adds no condition: with c0 = 2 and the other conditions and
// kind at -1, the query holds just slot 0 equal to "2". The count travels as one byte, so it has
// to stay within 0 to 255.
void COnlineState::SearchMatch(int start, int count, int c0, int c1, int c2, int c3, int c4, int kind)
{
    const int values[8] = {start, count, c0, c1, c2, c3, c4, kind};
    // The kind is saved as given; the mapping to the friend kind is applied anew on each repeat.
    std::memcpy(m_searchCondition, values, sizeof values);
    m_nLobbyCount = 0;
    m_nState = STATE_SEARCHING;
    m_nProcessState = PROCESS_BUSY;
    // The old names are freed before the request goes out, so the menus must not keep pointers to
    // them across a search.
    FreeLobbyNames();
    std::memset(m_arLobbyID, 0, sizeof m_arLobbyID);
    std::memset(m_arszLobbyStatus, 0, sizeof m_arszLobbyStatus);
    CLobbyParameterAndQuery conditions;
    const int c[5] = {c0, c1, c2, c3, c4};
    for (int i = 0; i < 5; ++i) {
        if (c[i] != -1)
            conditions.AddQueryCondition(i, CLobbyParameterAndQuery::COMPARE_EQUAL, Number(c[i]).c_str());
    }
    if (kind != -1)
        conditions.AddQueryCondition(6, CLobbyParameterAndQuery::COMPARE_EQUAL, Number(MatchKindSent(kind)).c_str());
    if (!m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    const int user = m_session.m_cv_user ? m_session.m_cv_user->getUserNumber() : 0;
    m_pLobby->mpSendGetLobbyList(user, start, static_cast<unsigned char>(count), &conditions, 0);
}

void COnlineState::UpdateSearchMatch()
{
    // The values are passed as copies, so SearchMatch may overwrite m_searchCondition while it
    // runs.
    const int* c = m_searchCondition;
    SearchMatch(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

// Uses the same step as SearchMatch, but the reply comes through OnMPGetLobbyForName with a
// different record layout. The saved conditions are not touched, so UpdateSearchMatch still
// repeats the last search by conditions.
void COnlineState::SearchMatchByName(const char* name)
{
    m_nState = STATE_SEARCHING;
    m_nProcessState = PROCESS_BUSY;
    if (!m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    m_pLobby->mpSendGetLobbyForName(name);
}

void COnlineState::GetLobbyInfo(int lobbyId)
{
    m_nState = STATE_LOBBY_INFO;
    m_nProcessState = PROCESS_BUSY;
    // Defaults for a game string that cannot be decoded: a byte of 255 is read back as -1, so the
    // four settings then come out as -1 instead of those of the lobby asked about before.
    std::memset(m_sGameParam, 255, 7);
    m_sGameParam[7] = 0;
    if (!m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    m_pLobby->mpSendGetLobbyInfo(lobbyId);
}

// The index refers to the last listing. Joining takes two exchanges: OnMPJoinSessionSuccess calls
// StartMatch, and for a guest OnMPSetParamSuccess then ends the step.
void COnlineState::JoinMatch(int index)
{
    m_nState = STATE_JOINING;
    m_nProcessState = PROCESS_BUSY;
    if (index < 0 || index >= kMaxLobbies || !m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    // Remembered because OnGameServer compares it with the lobby id in the server's message.
    m_iJoinLobby = m_arLobbyID[index];
    m_nLobbyIndex = index;
    m_pLobby->mpSendJoinLobby(m_iJoinLobby, 2, "PLAYER2");
}

// Leaves m_nState as it is on purpose of the reply: OnMPSetParamSuccess uses it to tell a host
// that is starting from a guest that is still joining.
void COnlineState::StartMatch()
{
    m_nProcessState = PROCESS_BUSY;
    if (!m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    m_pLobby->mpSendSetPlayerStatus(3);
}

void COnlineState::ExitMatch()
{
    m_nState = STATE_LEAVING;
    m_nProcessState = PROCESS_BUSY;
    // Forgets the lobby at once, before the server confirms, so a game server message for it no
    // longer matches.
    m_iJoinLobby = -1;
    if (!m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    m_pLobby->mpSendLeaveLobby();
}

void COnlineState::KickOutPlayer(const char* name)
{
    m_nState = STATE_KICKING;
    m_nProcessState = PROCESS_BUSY;
    if (!m_pLobby) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    m_pLobby->mpSendKickOut(name);
}

// The two kinds differ only in the third argument, 10 for friend and 20 for ranked. A match found
// arrives as LOBBY_PUSH_AUTO_MATCH_FOUND, which moves the step on to STATE_STARTING.
void COnlineState::BeginAutoMatch()
{
    m_nState = STATE_AUTO_MATCH;
    m_nProcessState = PROCESS_BUSY;
    if (!m_pLobby)
        return;
    if (m_nMatchState == ONLINE_MATCH_FRIEND)
        m_pLobby->mpSendAutoMatchRequest("GAME", "PLAYER", 10, 3);
    else if (m_nMatchState == ONLINE_MATCH_RANKED)
        m_pLobby->mpSendAutoMatchRequest("GAME", "PLAYER", 20, 3);
}

// Changes the step but not the progress, which OnMPAutoMatchRequesetCancel sets to done.
void COnlineState::EndAutoMatch()
{
    m_nState = STATE_CANCELLING_AUTO_MATCH;
    if (m_pLobby)
        m_pLobby->mpSendCancelAutoMatchRequest();
}

// Ends in OnMPDisconnectSuccess, which deletes the client. If the reply times out,
// OnMPNetworkError counts the logout as done.
void COnlineState::LogoutLobby()
{
    m_nState = STATE_LOGGING_OUT_LOBBY;
    m_nProcessState = PROCESS_BUSY;
    if (!m_pLobby) {
        // Nothing to log out of: done.
        m_nMatchState = ONLINE_MATCH_NONE;
        m_nProcessState = PROCESS_DONE;
        return;
    }
    m_pLobby->mpSendDisconnect();
}

// Invites the player in m_szPartnerName. The step ends when OnRequestSuccess sees FN_SEND_MESSAGE
// while m_nState is still STATE_INVITING.
void COnlineState::SendInviteMessage()
{
    m_nState = STATE_INVITING;
    m_nProcessState = PROCESS_BUSY;
    if (!m_session.m_cv_message) {
        Fail(CVXPlayerMPLobby::ERR_REFUSED);
        return;
    }
    const char* gameName = StringInGame::GetText(kTextGameName);
    if (!gameName)
        gameName = "";
    char title[64];
    // Title and body are cut to 63 and 127 characters when the names are long.
    std::snprintf(title, sizeof title, "%s", gameName);
    char body[128];
    const char* user = GetUserName();
    std::snprintf(body, sizeof body, "%s invite you to play %s", user ? user : "", gameName);
    // The reply is the lobby controller's, whichever screen is on top.
    CVXPlayerSendAs as(*m_session.m_cv_message, this);
    // The length is measured on the finished body, because the return value of snprintf would be
    // the uncut length and could exceed the buffer.
    m_session.m_cv_message->SendOnlineMessage(m_szPartnerName, kInviteMessageType, title, body, int(std::strlen(body)));
}

// The result says only whether the web request went out; its completion arrives later as
// FN_LOGOUT. The chat is logged out in either case and does not affect the result.
bool COnlineState::Logout()
{
    bool sent = false;
    if (m_session.m_cv_login) {
        // The reply (or its failure) comes back here, to the controller that waits for it.
        CVXPlayerSendAs as(*m_session.m_cv_login, this);
        sent = m_session.m_cv_login->SendLogout() != 0;
    }
    if (m_session.m_cv_chat)
        m_session.m_cv_chat->Logout();
    return sent;
}

void COnlineState::CancelGetMessageCount()
{
    if (m_session.m_cv_message)
        m_session.m_cv_message->Cancel();
}

void COnlineState::CancelGetFriendCount()
{
    if (m_session.m_cv_userFriend)
        m_session.m_cv_userFriend->Cancel();
}

// ---- the pump --------------------------------------------------------------------------------

void COnlineState::UpdateAnimation()
{
    // The lobby client is pumped last because its callbacks can delete it, as
    // OnMPDisconnectSuccess does, and nothing here may touch it afterwards. A lookup started by
    // OnGameServer during that pump is polled once there and then here on the following frames.
    if (m_pProfileManager)
        m_pProfileManager->Update();
    if (m_pServerLookup)
        PollServerLookup();
    // After a login elsewhere the client is pumped once more, so the loss reaches the menus.
    if (m_pLobby && (m_nState == STATE_CONNECTING || m_nState == STATE_LOGGING_IN || m_pLobby->mpIsConnected() ||
                     m_pLobby->GetSecondConnecting() || m_bSameAccountLogin))
        m_pLobby->Update();
}

// ---- web replies -----------------------------------------------------------------------------

void COnlineState::OnRequestSuccess(int function, char* data, int length)
{
    CVLiveState::OnRequestSuccess(function, data, length);
    switch (function) {
    case FN_LOGOUT:
    case FN_USER_UID:
    case FN_SET_USER_STATE:
        m_nProcessState = PROCESS_DONE;
        break;
    case FN_LOBBY_SERVER:
    case FN_INVITATION_LOBBY_SERVER: {
        // The reply names host and port; a reply that already names its scheme keeps it.
        std::string address(data ? data : "", data && length > 0 ? std::size_t(length) : 0);
        const std::size_t end = address.find_first_of("\r\n|");
        if (end != std::string::npos)
            address.resize(end);
        if (address.rfind("socket://", 0) != 0 && address.rfind("sockets://", 0) != 0)
            address = "socket://" + address;
        char host[CVXPlayerMPLobby::kMaxHost + 1];
        int port = 0;
        bool secure = false;
        // The size test leaves room for the terminator. The parse serves as a check only: its
        // host, port and secure results are dropped, and the whole address text is kept for
        // ConnectLobby.
        if (address.size() >= sizeof m_szLobbyServiceIP ||
            !CVXPlayerMPLobby::ParseAddress(address.c_str(), host, sizeof host, port, secure)) {
            // Cut, it would name another host: refused.
            GV_LOG_WARN("[COnlineState] the lobby address of the service does not fit or is not host:port");
            Fail(CVXPlayerMPLobby::ERR_UNREADABLE);
            break;
        }
        std::snprintf(m_szLobbyServiceIP, sizeof m_szLobbyServiceIP, "%s", address.c_str());
        m_nProcessState = PROCESS_DONE;
        break;
    }
    // The step is checked so that the reply to some other message cannot complete an unrelated
    // operation.
    case FN_SEND_MESSAGE:
        // The partner has the invitation.
        if (m_nState == STATE_INVITING)
            m_nProcessState = PROCESS_DONE;
        break;
    default:
        break;
    }
}

// Ends the current step with the web code, whichever request failed.
void COnlineState::OnRequestFailure(int function, int code)
{
    CVLiveState::OnRequestFailure(function, code);
    Fail(code);
}

// ---- lobby callbacks -------------------------------------------------------------------------

void COnlineState::OnMPEstablishConnectionSuccess()
{
    // While a connection is being restored the next move is a fresh login, and the progress is not
    // reported as done, so the interrupted step goes on waiting.
    if (GetSecondConnecting()) {
        LoginLobby(1);
        return;
    }
    if (m_nState == STATE_CONNECTING)
        m_nProcessState = PROCESS_DONE;
}

void COnlineState::OnMPLoginSuccess(DataPacket*)
{
    // A reconnection takes precedence over the match kind, otherwise a restored login would be
    // reported as a finished step.
    if (GetSecondConnecting()) {
        // A player who was starting a match must get back into the lobby first. The flag stays set
        // until OnMPRejoinLobbySuccess, so another loss in between is still treated as part of the
        // reconnection.
        if (m_nState == STATE_STARTING)
            m_pLobby->mpSendRejoinLobby(1);
        else
            m_pLobby->SetSecondConnecting(false);
    } else if (IsInviterMatch()) {
        // For invitations the role follows from the side: the inviter is host, the invited player
        // guest. Later callbacks, such as OnMPSetParamSuccess, depend on this role.
        m_nProcessState = PROCESS_DONE;
        m_nCurrentPlayerType = PLAYER_HOST;
    } else if (m_nMatchState == ONLINE_MATCH_INVITED) {
        m_nCurrentPlayerType = PLAYER_GUEST;
        m_nProcessState = PROCESS_DONE;
    } else if (m_nState == STATE_LOGGING_IN) {
        m_nProcessState = PROCESS_DONE;
    }
    // From now on a loss opens a reconnection window.
    if (m_pLobby)
        m_pLobby->SetSecConStartTime(0);
}

void COnlineState::OnMPRejoinLobbySuccess(DataPacket*, bool)
{
    if (m_pLobby)
        m_pLobby->SetSecondConnecting(false);
}

void COnlineState::OnMPCreateSessionSuccess(DataPacket* packet)
{
    if (m_nState != STATE_CREATING)
        return;
    m_nProcessState = PROCESS_DONE;
    int id = -1;
    packet->getInt(id);
    // The host's counterpart of the id stored by JoinMatch; the game server message has to carry
    // the same one.
    m_iJoinLobby = id;
}

// Reads the records of both kinds of listing. A record holds the id, name, second text, places and
// state; a list adds two bytes and two integers. Each field must be read even when unused, because
// the next record begins where this one stops.
void COnlineState::ReadLobbies(DataPacket* packet, bool list)
{
    FreeLobbyNames();
    int count = 0;
    packet->getInt(count);
    if (count < 0)
        count = 0;
    // The arrays hold kMaxLobbies entries, so further records are left unread.
    if (count > kMaxLobbies)
        count = kMaxLobbies;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        // A packet that ends early keeps the records read so far: with 5 announced and the fourth
        // id unreadable, kept stays 3.
        if (!packet->getInt(id))
            break;
        char* name = nullptr;
        short length = 0;
        packet->getShortLenString(name, length);
        // The array takes ownership of the name; FreeLobbyNames releases it.
        m_arszLobbyName[i] = name;
        // The game string (a list) or a second text (a search by name): read past.
        char* skipped = nullptr;
        packet->getShortLenString(skipped, length);
        delete[] skipped;
        unsigned char places = 0, state = 0, skip = 0;
        packet->getByte(places);
        packet->getByte(state);
        if (list) {
            packet->getByte(skip);
            packet->getByte(skip);
            int players = 0, rest = 0;
            // With 2 places and 2 players, a state of 0 is raised to 1; a state that is already
            // nonzero is kept.
            packet->getInt(players);
            packet->getInt(rest);
            // A lobby whose places are all taken counts as busy.
            if (players == int(places) && state == 0)
                state = 1;
        } else {
            // This layout carries no player count, so the state is reported as 0 whatever the
            // packet said.
            state = 0;
        }
        m_arLobbyID[i] = id;
        m_arszLobbyStatus[i] = state;
        kept = i + 1;
    }
    m_nLobbyCount = kept;
    m_nProcessState = PROCESS_DONE;
}

void COnlineState::OnMPListSessionSuccess(DataPacket* packet)
{
    if (m_nState == STATE_SEARCHING)
        ReadLobbies(packet, true);
}

void COnlineState::OnMPGetLobbyForName(DataPacket* packet)
{
    if (m_nState == STATE_SEARCHING)
        ReadLobbies(packet, false);
}

void COnlineState::OnMPGetLobbyInfo(DataPacket* packet)
{
    if (m_nState != STATE_LOBBY_INFO)
        return;
    m_nProcessState = PROCESS_DONE;
    char* name = nullptr;
    short length = 0;
    // The name is not needed, but it has to be read to reach the game string behind it.
    packet->getShortLenString(name, length);
    delete[] name;
    char* game = nullptr;
    packet->getBlob(game, length);
    // The result can be ignored because GetLobbyInfo prepared the defaults that remain on failure.
    DecodeGameString(game, m_sGameParam);
    delete[] game;
    m_iUserInfoInLobby[0] = 2;
    // The signed char restores negative settings: 255 becomes -1, while 5 stays 5.
    for (int i = 0; i < 4; ++i)
        m_iUserInfoInLobby[i + 1] = static_cast<signed char>(m_sGameParam[i]);
}

void COnlineState::OnMPJoinSessionSuccess(DataPacket*)
{
    if (m_nState == STATE_JOINING)
        StartMatch();
}

// The same reply means different things by role: the host, once starting, now asks the lobby to
// launch the game, while a joining guest is finished.
void COnlineState::OnMPSetParamSuccess(int)
{
    if (m_nState == STATE_STARTING && m_nCurrentPlayerType == PLAYER_HOST)
        m_pLobby->mpSendLunchLobbyGame();
    else if (m_nState == STATE_JOINING && m_nCurrentPlayerType == PLAYER_GUEST)
        m_nProcessState = PROCESS_DONE;
}

void COnlineState::OnMPStartGameSuccess(DataPacket*)
{
    if (m_nState == STATE_STARTING)
        m_nProcessState = PROCESS_DONE;
}

void COnlineState::OnMPStartGameFailed(int code) { Fail(code); }

// For anyone but the host the step simply goes idle and the progress is left as it was. The host
// completes only a kick it is waiting for.
void COnlineState::OnMPKickOutPlayerSuccess()
{
    if (m_nCurrentPlayerType != PLAYER_HOST)
        m_nState = STATE_IDLE;
    else if (m_nState == STATE_KICKING)
        m_nProcessState = PROCESS_DONE;
}

void COnlineState::OnMPLeaveSessionSuccess()
{
    if (m_nState == STATE_LEAVING)
        m_nProcessState = PROCESS_DONE;
}

void COnlineState::OnMPAutoMatchRequesetCancel()
{
    if (m_nState == STATE_CANCELLING_AUTO_MATCH)
        m_nProcessState = PROCESS_DONE;
}

void COnlineState::OnMPDisconnectSuccess()
{
    m_nMatchState = ONLINE_MATCH_NONE;
    m_nProcessState = PROCESS_DONE;
    // Deleting the client ends its update: this is the last thing it does.
    CVXPlayerMPLobby* lobby = m_pLobby;
    // The member is cleared before the delete, so code reached from the client's destructor cannot
    // find a half-destroyed client through it.
    m_pLobby = nullptr;
    delete lobby;
}

void COnlineState::OnMPProcessPushMessages(DataPacket* packet, int type)
{
    switch (type) {
    // The name becomes the recipient of later invitations. A player who is not the host turns into
    // PLAYER_QUICK here, and OnGameServer then accepts a server without comparing the lobby id or
    // the step.
    case LOBBY_PUSH_PLAYER_JOINED: {
        char* name = nullptr;
        short length = 0;
        packet->getShortLenString(name, length);
        std::memset(m_szPartnerName, 0, sizeof m_szPartnerName);
        if (name)
            std::snprintf(m_szPartnerName, sizeof m_szPartnerName, "%s", name);
        delete[] name;
        if (m_nCurrentPlayerType != PLAYER_HOST)
            m_nCurrentPlayerType = PLAYER_QUICK;
        else
            m_nProcessState = PROCESS_DONE;
        break;
    }
    case LOBBY_PUSH_PLAYER_LEFT:
        // For the host viewing the partner's profile, a partner who leaves looks like a completed
        // kick. For a guest whose match is starting, it is a failure.
        if (m_nCurrentPlayerType == PLAYER_HOST && m_nState == STATE_PARTNER_PROFILE) {
            m_nState = STATE_KICKING;
            m_nProcessState = PROCESS_DONE;
        } else if (m_nCurrentPlayerType == PLAYER_GUEST && m_nState == STATE_STARTING) {
            Fail(kNetworkError);
        }
        break;
    case LOBBY_PUSH_GUEST_WAIT_OVER:
        if (m_nCurrentPlayerType == PLAYER_GUEST && m_nState == STATE_GUEST_WAITING)
            m_nProcessState = PROCESS_DONE;
        break;
    // The guest moves to the starting step here and waits for LOBBY_PUSH_GAME_LAUNCHED to finish
    // it.
    case LOBBY_PUSH_PLAYER_STATUS_SET:
        if (m_nCurrentPlayerType == PLAYER_GUEST) {
            m_nState = STATE_STARTING;
            m_nProcessState = PROCESS_BUSY;
        }
        break;
    case LOBBY_PUSH_GAME_LAUNCHED:
        if (m_nState == STATE_STARTING)
            m_nProcessState = PROCESS_DONE;
        break;
    case LOBBY_PUSH_GAME_SERVER:
        // The call releases the packet through mpDisconnect, so nothing may read it after this
        // point.
        OnGameServer(packet);
        break;
    case LOBBY_PUSH_AUTO_MATCH_FOUND:
        m_nProcessState = PROCESS_BUSY;
        m_nState = STATE_STARTING;
        break;
    case LOBBY_PUSH_LOGGED_IN_ELSEWHERE:
        // While the game server is awaited the message is ignored and the match goes ahead.
        // Otherwise the flag set here makes OnMPNetworkError report kSameAccountError instead of
        // reconnecting.
        if (m_nState != STATE_WAITING_FOR_SERVER) {
            if (m_pLobby)
                m_pLobby->mpDisconnect();
            m_bSameAccountLogin = true;
        }
        break;
    default:
        break;
    }
}

// ---- errors ----------------------------------------------------------------------------------

void COnlineState::OnMPFunctionError(char*, int code)
{
    // An error that arrives after a step has ended must not overwrite its result.
    if (m_nProcessState != PROCESS_BUSY)
        return;
    if (m_nState == STATE_LAUNCHED && m_nCurrentPlayerType == PLAYER_HOST) {
        m_pLobby->mpSendLunchLobbyGame();
        return;
    }
    Fail(code);
}

// Sorts a loss of connection into four cases, in this order: ignored after the launch, answered by
// a reconnection, taken as a finished logout, or reported as a failure. The order matters, because
// the failure branch at the end also gives up the reconnection.
void COnlineState::OnMPNetworkError(int code)
{
    if (m_nState == STATE_LAUNCHED)
        return;
    // Reconnects only from a client that is fully down and only for a step worth resuming: a first
    // connection, a wait for the game server, a lobby logout and a login elsewhere are excluded,
    // as is a step that already failed.
    if (m_pLobby && m_pLobby->GetSecondConnecting() && m_nProcessState != PROCESS_FAILED &&
        m_pLobby->GetLobbyStatus() == CVXPlayerMPLobby::LOBBY_NONE && m_nState != STATE_CONNECTING &&
        m_nState != STATE_WAITING_FOR_SERVER && m_nState != STATE_LOGGING_OUT_LOBBY && !m_bSameAccountLogin) {
        m_pLobby->mpSendEstablishConnection();
        return;
    }
    if (m_pLobby && m_pLobby->GetLobbyStatus() == CVXPlayerMPLobby::LOBBY_DISCONNECT &&
        code == CVXPlayerMPLobby::ERR_TIMEOUT_LOGGED_IN) {
        // The logout's reply never came: the logout counts as done.
        m_nState = STATE_IDLE;
        m_nProcessState = PROCESS_DONE;
        m_nMatchState = ONLINE_MATCH_NONE;
        return;
    }
    m_nProcessState = PROCESS_FAILED;
    if (m_bSameAccountLogin) {
        // The transport's code is replaced by the real cause, and the flag is used up so that the
        // next loss is reported with its own code.
        m_nErrorCode = kSameAccountError;
        m_bSameAccountLogin = false;
    } else {
        m_nErrorCode = code;
    }
    if (m_pLobby)
        m_pLobby->SetSecondConnecting(false);
}

// ---- the launch ------------------------------------------------------------------------------

void COnlineState::OnGameServer(DataPacket* packet)
{
    // Everything needed is taken out of the packet before mpDisconnect, and the host is copied
    // into a string so its array can be freed at once.
    char* host = nullptr;
    short length = 0;
    packet->getShortLenString(host, length);
    short ignored = 0, port = 0;
    packet->getShort(ignored);
    packet->getShort(port);
    int lobbyId = -1;
    packet->getInt(lobbyId);
    const std::string name = host ? host : "";
    delete[] host;
    // The lobby's part ends here: this releases the packet too.
    if (m_pLobby)
        m_pLobby->mpDisconnect();
    // A message for another lobby, or one that arrives outside the waiting step, ends here with
    // the lobby already disconnected.
    if (m_nCurrentPlayerType != PLAYER_QUICK && (lobbyId != m_iJoinLobby || m_nState != STATE_WAITING_FOR_SERVER))
        return;
    // The port is read as a signed short, so 40000 arrives as -25536; going through unsigned short
    // restores 40000.
    const int udpPort = static_cast<unsigned short>(port);
    if (name.empty() || name.size() > std::size_t(CVXPlayerMPLobby::kMaxHost) || udpPort == 0) {
        GV_LOG_WARN("[COnlineState] the lobby named no usable game server (host \"%s\", port %d)",
                    name.size() > 64 ? "..." : name.c_str(), udpPort);
        Fail(kNetworkError);
        return;
    }
    // The lookup runs on the socket layer's worker: the frame loop never waits for it.
    delete m_pServerLookup;
    m_pServerLookup = m_session.Sockets().GetSocket(name.c_str(), udpPort, nullptr);
    std::snprintf(m_szServerHost, sizeof m_szServerHost, "%s", name.c_str());
    m_nServerPort = udpPort;
    // Start of the limit on the whole lookup, which PollServerLookup checks besides the limit on a
    // single step.
    m_nServerLookupStart = m_session.Sockets().GetTime();
    // Polls once right away, so an answer that is already there launches the match without waiting
    // a frame.
    PollServerLookup();
}

// Requires a lookup to exist; both callers see to that. It returns with the lookup still running,
// or ends it by failing or by launching the match.
void COnlineState::PollServerLookup()
{
    const VXHostEntry* entry = m_pServerLookup->GetHostByName(m_szServerHost);
    const int now = m_session.Sockets().GetTime();
    if (!entry) {
        // Either limit ends the wait: too long since the current step began, or too long since
        // OnGameServer started the lookup. Until then the next frame asks again.
        if (XP_API_ELAPSED(now, m_pServerLookup->GetStepStartTime()) > CVXPlayerSocket::kStepTimeoutMs ||
            XP_API_ELAPSED(now, m_nServerLookupStart) > kServerLookupMs) {
            GV_LOG_WARN("[COnlineState] the game server %s was not found", m_szServerHost);
            delete m_pServerLookup;
            m_pServerLookup = nullptr;
            Fail(kNetworkError);
        }
        return;
    }
    // The entry belongs to the lookup's socket: keep its address before the socket goes.
    unsigned char a[4];
    std::memcpy(a, entry->address, sizeof a);
    // Four numbers of up to three digits with three dots make 15 characters, which with the
    // terminator fill the 16 bytes exactly.
    char address[16];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    delete m_pServerLookup;
    m_pServerLookup = nullptr;
    // The relay is one host: no broadcast, multicast or unspecified address.
    const bool unspecified = a[0] == 0;
    // Broadcast needs all four bytes at 255, while the first byte alone decides the other two: 0
    // counts as unspecified, and 224 to 239 as multicast.
    const bool broadcast = a[0] == 255 && a[1] == 255 && a[2] == 255 && a[3] == 255;
    const bool multicast = a[0] >= 224 && a[0] <= 239;
    if (unspecified || broadcast || multicast) {
        GV_LOG_WARN("[COnlineState] the game server %s is not a single host (%s): refused", m_szServerHost, address);
        Fail(kNetworkError);
        return;
    }
    LaunchOn(address, m_nServerPort);
}

void COnlineState::LaunchOn(const char* address, int port)
{
    IMultiPlayerApp* app = m_session.MultiPlayerApp();
    if (!app) {
        Fail(kNetworkError);
        return;
    }
    // The manager is rebuilt for each launch, so its pointer has to be fetched after this and not
    // before.
    app->ReleaseMultiPlayerManager();
    app->InitializeMultiPlayerManager();
    CMultiPlayerManager3* manager = app->GetMultiPlayerManager();
    if (!manager) {
        Fail(kNetworkError);
        return;
    }
    const char* user = GetUserName();
    manager->SetChildName(user ? user : "");
    // Registered before the client starts, so the manager already knows its lobby match when play
    // begins. The flag tells OnServiceClosing to withdraw the pointer.
    manager->SetLobbyMatch(this);
    m_bLobbyMatchHanded = true;
    if (manager->StartClient(address, port)) {
        // In this state OnMPNetworkError ignores losses, since the lobby connection is no longer
        // needed.
        m_nState = STATE_LAUNCHED;
        m_nProcessState = PROCESS_DONE;
    }
}

// Without a profile manager a ranked match does not count as ranked, because its start, end and
// result are all passed on through that manager.
bool COnlineState::IsRankedMatch() const
{
    return m_nMatchState == ONLINE_MATCH_RANKED && m_pProfileManager;
}

void COnlineState::OnRankedMatchStart()
{
    if (m_pProfileManager)
        m_pProfileManager->AddStart();
}

void COnlineState::OnRankedMatchEnd()
{
    if (m_pProfileManager)
        m_pProfileManager->AddEnd();
}

// Returns 0 when there is no profile manager, in which case no result is sent.
int COnlineState::SendRankedMatchResult(int ownGoals, int otherGoals)
{
    return m_pProfileManager ? m_pProfileManager->SendSetMatchResult(ownGoals, otherGoals) : 0;
}

// Slot 0 tells where the settings came from, 1 for a match created here and 2 for a lobby looked
// up; slots 1 to 4 hold the settings. An index outside the array gives 0.
int COnlineState::UserInfoInLobby(int index) const
{
    return index >= 0 && index < int(sizeof m_iUserInfoInLobby / sizeof m_iUserInfoInLobby[0]) ? m_iUserInfoInLobby[index] : 0;
}
