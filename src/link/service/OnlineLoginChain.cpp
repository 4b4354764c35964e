/*
 * Takes the player from a login request to a connected chat, one request at a time. The Send
 * methods go through Ask, which starts the clock; OnRequestSuccess handles each reply and calls
 * Continue for the next request: attention, friend count, message count, trophies, user info,
 * avatar, advert, and at last the chat login. m_bRequestPending guards the run: while it is false,
 * late replies and failures are ignored. Failures and time-outs go through Fail, and
 * OnChatConnected ends a good run. Changed terms pause it until AcceptTerms or DeclineTerms is
 * called.
 */
#include "link/service/OnlineLoginChain.h"

#include "engine/GLImage.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineUtility.h"
#include "link/service/TrophyFile.h"
#include "link/service/TrophyList.h"
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// size must be at least 1. Longer text is cut so that the terminator fits: with size 4, "hello"
// becomes "hel". A null text gives an empty field.
void CopyField(char* dest, int size, const char* text)
{
    const std::size_t n = text ? strnlen(text, static_cast<std::size_t>(size - 1)) : 0;
    if (n)
        std::memcpy(dest, text, n);
    dest[n] = '\0';
}

} // namespace

COnlineLoginChain::COnlineLoginChain(COnlineSession& session)
    : m_session(session)
{
}

COnlineLoginChain::~COnlineLoginChain()
{
    WipeSecrets();
}

void COnlineLoginChain::WipeSecrets()
{
    // A plain memset could be optimised away where the buffer isn't read again, as in the
    // destructor.
    explicit_bzero(m_szPassword, sizeof m_szPassword);
}

// One file per account, so terms accepted by one player don't count for another.
std::string COnlineLoginChain::AcceptedTermsFile(const char* user)
{
    return std::string("gcTime_") + (user ? user : "");
}

// ---- the requests the player asks for ------------------------------------------------------------

void COnlineLoginChain::Begin()
{
    // Continue doesn't restart this clock, so the requests that follow a login share one
    // kRequestTimeoutMs with it.
    m_nRequestTime = m_session.Sockets().GetTime();
    m_bRequestPending = true;
}

void COnlineLoginChain::SendLogin(const char* user, const char* password, int stamp, const char* device,
                                  const char* language)
{
    m_session.m_iKeepFailedCount = 0;
    m_bSessionOpen = false;
    // Both are kept past this call: the login reply needs the name for the accepted terms file and
    // hands the password to m_cv_user.
    CopyField(m_szUserName, kFieldSize, user);
    CopyField(m_szPassword, kFieldSize, password);
    m_strLanguage = language ? language : "";
    Ask(m_session.m_cv_login, FN_LOGIN, [&] {
        m_session.m_cv_login->SendLogin(m_szUserName, m_szPassword, stamp, 1, false, device, m_strLanguage.c_str());
    });
}

void COnlineLoginChain::SendRegister(const char* user, const char* password, const char* email, bool news,
                                     const char* device, const char* language)
{
    if (!m_session.g_country[0])
        std::memcpy(m_session.g_country, "US", 3);
    // Kept for the reply, which records the accepted terms under this name. The password isn't
    // stored here.
    CopyField(m_szUserName, kFieldSize, user);
    Ask(m_session.m_cv_user, FN_REGISTER, [&] {
        m_session.m_cv_user->sendRegister(user, password, email, m_session.g_country, news ? 1 : 0, device, language);
    });
}

void COnlineLoginChain::SendRetrievePassword(const char* user)
{
    Ask(m_session.m_cv_user, FN_RETRIEVE_PASSWORD, [&] { m_session.m_cv_user->sendRetrievalPassword(user); });
}

void COnlineLoginChain::SendGetTerms(const char* language)
{
    // Left on from an earlier login, the flag would make a reply without a version keep the old
    // version text.
    m_bTermsChanged = false;
    Ask(m_session.m_cv_user, FN_GENERAL_CONDITION, [&] { m_session.m_cv_user->sendGetGeneralCondition(language); });
}

void COnlineLoginChain::Ask(CVXPlayerComponent* client, int function, const std::function<void()>& send)
{
    // Begin has to come before the null check: OnRequestFailure ignores a failure while nothing is
    // pending, and the listener would never hear of the missing client.
    Begin();
    if (!client) {
        OnRequestFailure(function, CVL_ERR_NETWORK);
        return;
    }
    CVXPlayerSendAs as(*client, this);
    send();
}

void COnlineLoginChain::AcceptTerms()
{
    m_bTermsChanged = false;
    // The next login compares the version named by the service with this file and skips the terms
    // page when they match.
    CVLiveState::SaveFileToLocal(AcceptedTermsFile(m_szUserName).c_str(), m_szTermsVersion,
                                 static_cast<int>(strnlen(m_szTermsVersion, kTermsVersionSize)));
    // The rest of the chain gets its own time from here.
    Begin();
    // Works only after Begin has set m_bRequestPending again. The terms reply cleared it, and the
    // attention reply would be dropped.
    Continue(FN_ATTENTION);
}

void COnlineLoginChain::DeclineTerms()
{
    m_bTermsChanged = false;
    // When the terms page came out of a login, m_bSessionOpen is still set, so Fail also sends the
    // logout. The listener isn't called on this path.
    Fail();
}

// Ends the waiting without a logout; unlike Fail it leaves m_bSessionOpen as it is.
void COnlineLoginChain::ClearPending()
{
    m_bRequestPending = false;
    m_nRequestTime = -1;
    WipeSecrets();
}

// Only resets the state: nothing is sent and the listener isn't told.
void COnlineLoginChain::OnServiceClosing()
{
    m_bRequestPending = false;
    m_nRequestTime = -1;
    m_bSessionOpen = false;
    m_bSilentLogout = false;
    m_bTermsChanged = false;
    m_awarded.clear();
    WipeSecrets();
}

// ---- the chain ---------------------------------------------------------------------------------

void COnlineLoginChain::Continue(int function)
{
    // The clients below are used without a null check, so nothing may be sent once the service is
    // closed.
    if (!m_session.IsServiceOpen())
        return;
    switch (function) {
    case FN_ATTENTION: {
        CVXPlayerSendAs as(*m_session.m_cv_user, this);
        m_session.m_cv_user->sendGetAttention();
        break;
    }
    case FN_FRIEND_COUNT: {
        CVXPlayerSendAs as(*m_session.m_cv_userFriend, this);
        m_session.m_cv_userFriend->sendGetUserFriendsCount();
        break;
    }
    case FN_MESSAGE_COUNT: {
        CVXPlayerSendAs as(*m_session.m_cv_message, this);
        m_session.m_cv_message->SendGetMessageCount(-1, 1);
        break;
    }
    case FN_GAME_TROPHY_LIST: {
        CVXPlayerSendAs as(*m_session.m_cv_user, this);
        m_session.m_cv_user->sendGetGameTrophyList(-1);
        break;
    }
    case FN_USER_INFO: {
        CVXPlayerSendAs as(*m_session.m_cv_user, this);
        m_session.m_cv_user->sendGetUserInfo(nullptr);
        break;
    }
    case FN_ADV_RSS: {
        CVXPlayerSendAs as(*m_session.m_cv_user, this);
        m_session.m_cv_user->sendGetAdvRSS(-1);
        break;
    }
    default:
        break;
    }
}

void COnlineLoginChain::StartChatLogin()
{
    CVXPlayerUser* user = m_session.m_cv_user;
    // The typed name serves only when m_cv_user has none. The password has to come from m_cv_user,
    // because m_szPassword was wiped at the login reply.
    m_session.m_cv_chat->Login(user->getUserName()[0] ? user->getUserName() : m_szUserName, user->getPassword());
}

void COnlineLoginChain::Fail()
{
    // The service took the login: it is told the session ends before the player starts again.
    if (m_bSessionOpen && m_session.IsServiceOpen()) {
        // Both flags change before the logout is sent: a nested Fail then sends no second one, and
        // the answer to this one is swallowed by OnRequestSuccess or OnRequestFailure whenever it
        // arrives.
        m_bSessionOpen = false;
        m_bSilentLogout = true;
        CVXPlayerSendAs as(*m_session.m_cv_login, this);
        m_session.m_cv_login->SendLogout();
        m_session.m_cv_chat->Logout();
    }
    m_bSessionOpen = false;
    // Reached with the service closed as well, hence the null checks here and below.
    if (m_session.m_cv_login)
        m_session.m_cv_login->SetLoggedIn(false);
    if (m_session.m_cv_user)
        m_session.m_cv_user->ClearPassword();
    m_bRequestPending = false;
    m_nRequestTime = -1;
    WipeSecrets();
}

void COnlineLoginChain::Update()
{
    // A run of exactly kRequestTimeoutMs still waits. The clock is looked at only here, so Update
    // must be called regularly while a request is pending.
    if (!m_bRequestPending || XP_API_ELAPSED(m_session.Sockets().GetTime(), m_nRequestTime) <= kRequestTimeoutMs)
        return;
    m_nRequestTime = -1;
    // FN_LOGIN stands in for whichever request was running; OnRequestFailure tells only FN_LOGOUT
    // apart.
    OnRequestTimeout(FN_LOGIN);
    m_session.CancelRequest();
}

// ---- replies -----------------------------------------------------------------------------------

void COnlineLoginChain::OnNetworkError()
{
    OnRequestFailure(FN_NO_FUNCTION, CVL_ERR_NETWORK);
}

void COnlineLoginChain::OnRequestTimeout(int function)
{
    OnRequestFailure(function, CVL_ERR_TIMEOUT);
}

// Looks for tags followed by their values: the fields "gct", "3", "un", "42" give version "3" and
// number "42". The value is stepped over, so one that reads "un" isn't taken for a tag, and a tag
// in last place without a value is ignored. Returns whether a version was found, even when only
// the number matters to the caller.
bool COnlineLoginChain::ParseLoginReply(const char* data, std::string& termsVersion, std::string& userNumber)
{
    bool haveTerms = false;
    if (!data)
        return false;
    const std::vector<std::string> fields = SplitReply(data, '|', CVXPlayerWebComponent::kMaxToken);
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        if (fields[i] == "gct") {
            // Cut to what m_szTermsVersion can hold. The stored file is written from that field,
            // so an uncut longer version would differ from it at every login and bring the terms
            // page back each time.
            termsVersion = fields[i + 1].substr(0, kTermsVersionSize - 1);
            haveTerms = true;
            ++i;
        } else if (fields[i] == "un") {
            userNumber = fields[i + 1];
            ++i;
        }
    }
    return haveTerms;
}

// Copies the text between the first matching tag and the next closing one. For "<t>hello</t>",
// name "t" and size 4, the tag ends at 2, the closing one starts at 8, and of the 5 characters 3
// fit: "hel". When nothing is found dest stays untouched, so callers set it beforehand.
void COnlineLoginChain::getXMLContent(char* dest, int size, const char* source, const char* name)
{
    if (!dest || size <= 0 || !source || !name || !*name)
        return;
    const std::string open = std::string("<") + name;
    const std::string close = std::string("</") + name;
    const std::string text(source);
    std::size_t at = 0;
    for (;;) {
        at = text.find(open, at);
        if (at == std::string::npos)
            return;
        // "<title" must not match "<titles".
        const char next = at + open.size() < text.size() ? text[at + open.size()] : '\0';
        if (next == '>' || next == ' ' || next == '/' || next == '\t' || next == '\n' || next == '\r')
            break;
        at += open.size();
    }
    const std::size_t tagEnd = text.find('>', at);
    if (tagEnd == std::string::npos)
        return;
    const std::size_t end = text.find(close, tagEnd + 1);
    if (end == std::string::npos)
        return;
    const std::size_t n = std::min<std::size_t>(end - tagEnd - 1, static_cast<std::size_t>(size - 1));
    std::memcpy(dest, text.data() + tagEnd + 1, n);
    dest[n] = '\0';
}

bool COnlineLoginChain::ReadAdvert(const char* data, int length, CVLiveAdvert& ad)
{
    if (!data || length <= 0)
        return false;
    // The reply needn't end in a zero byte; strnlen keeps the copy within length and stops at an
    // earlier zero.
    const std::string text(data, strnlen(data, static_cast<std::size_t>(length)));
    char item[1024] = {};
    // The fields are then searched inside this first item only, so a title outside it isn't picked
    // up.
    getXMLContent(item, sizeof item, text.c_str(), "item");
    if (!item[0])
        return false;
    getXMLContent(ad.title, sizeof ad.title, item, "title");
    getXMLContent(ad.description, sizeof ad.description, item, "description");
    getXMLContent(ad.link, sizeof ad.link, item, "link");
    getXMLContent(ad.fileType, sizeof ad.fileType, item, "fileType");
    struct Number {
        const char* name;
        int* value;
    };
    const Number numbers[] = {
        {"attachment_id", &ad.attachmentId}, {"fileSize", &ad.fileSize}, {"width", &ad.width},
        {"height", &ad.height},              {"times", &ad.times},
    };
    for (const Number& n : numbers) {
        char digits[32] = {};
        getXMLContent(digits, sizeof digits, item, n.name);
        // A missing or empty number leaves the member as the caller set it.
        if (digits[0])
            *n.value = std::atoi(digits);
    }
    return true;
}

// Hands the picture over to the listener; with none there is nobody to take it, so it is deleted
// here. Callers must not use the pointer afterwards.
void COnlineLoginChain::Avatar(CGLImage* picture)
{
    if (m_pListener)
        m_pListener->OnLoginAvatar(picture);
    else
        delete picture;
}

void COnlineLoginChain::ReadAvatar(const char* data, int length)
{
    std::string bytes;
    if (CVXPlayerUser::ReadAvatarPicture(data, length, bytes)) {
        Avatar(new CGLImage(bytes.data(), static_cast<int>(bytes.size())));
        // Stored under the avatar id, where the user info step looks first at the next login and
        // so saves the download.
        CVLiveState::SavePicToLocal(m_session.m_cv_user->getAvatarId(), bytes.data(), static_cast<int>(bytes.size()));
    } else {
        Avatar(CVLiveState::LoadPicFromLocal(nullptr));
    }
}

void COnlineLoginChain::OnRequestSuccess(int function, char* data, int length)
{
    // Has to come before the pending test: Fail clears m_bRequestPending, so the flag would
    // otherwise stay set and swallow the reply to a later logout.
    if (function == FN_LOGOUT && m_bSilentLogout) {
        m_bSilentLogout = false;
        return;
    }
    // A reply that comes after the chain ended (a time-out, a failure) changes nothing.
    if (!m_bRequestPending || !m_session.IsServiceOpen())
        return;
    switch (function) {
    case FN_REGISTER:
        m_bRequestPending = false;
        m_nRequestTime = -1;
        CVLiveState::SaveFileToLocal(AcceptedTermsFile(m_szUserName).c_str(), m_szTermsVersion,
                                     static_cast<int>(strnlen(m_szTermsVersion, kTermsVersionSize)));
        if (m_pListener)
            m_pListener->OnLoginRegistered();
        break;
    case FN_LOGIN: {
        // From here until the chat is connected a failure has to log out again, because the
        // service counts the player as logged in.
        m_bSessionOpen = true;
        m_session.m_iKeepFailedCount = 0;
        // Handed over before the wipe in the next line, since the chat login at the end of the
        // chain still needs it.
        m_session.m_cv_user->setPassword(m_szPassword);
        WipeSecrets();
        const char* uid = m_session.m_cv_login->GetUID();
        m_session.m_cv_user->SetUID(uid);
        m_session.m_cv_message->SetUID(uid);
        m_session.m_cv_userFriend->SetUID(uid);
        if (COnlineUtility* utility = m_session.GetOnlineUtility())
            utility->SetUID(uid);
        if (m_pListener)
            m_pListener->OnLoginAccepted(m_session.m_cv_login->GetTimeStamp());
        std::string version, number;
        const bool hasData = data && length > 0 && data[0];
        const bool hasTerms = hasData && ParseLoginReply(data, version, number);
        if (!number.empty())
            m_session.m_cv_user->setUserNumber(number.c_str());
        if (hasTerms) {
            CopyField(m_szTermsVersion, kTermsVersionSize, version.c_str());
            char* accepted = nullptr;
            int acceptedLength = 0;
            std::string stored;
            if (CVLiveState::LoadFileFromLocal(AcceptedTermsFile(m_szUserName).c_str(), accepted, acceptedLength,
                                              kTermsVersionSize))
                stored.assign(accepted, static_cast<std::size_t>(acceptedLength));
            delete[] accepted;
            // No stored file leaves stored empty, so a first login on this machine shows the terms
            // unless the version is empty too.
            if (stored != version) {
                m_bTermsChanged = true;
                CVXPlayerSendAs as(*m_session.m_cv_user, this);
                m_session.m_cv_user->sendGetGeneralCondition(m_strLanguage.c_str());
                // Leaves without Continue: the chain rests here until the player answers the terms
                // page.
                break;
            }
        }
        // No terms version named: nothing to compare, so the chain goes on.
        Continue(FN_ATTENTION);
        break;
    }
    case FN_RETRIEVE_PASSWORD:
        m_bRequestPending = false;
        m_nRequestTime = -1;
        if (m_pListener)
            m_pListener->OnLoginPasswordSent();
        break;
    case FN_GENERAL_CONDITION: {
        // The player reads at his own pace: no time-out on the terms page.
        m_bRequestPending = false;
        m_nRequestTime = -1;
        const std::vector<std::string> fields = SplitReply(data ? data : "", '|', 1u << 20, 8);
        m_strTermsText = fields.size() > 1 ? fields[1] : std::string();
        // Field 1 is the text and field 3 the version. Without field 3, a version named by the
        // login reply is kept for AcceptTerms to save; when the player only asked for the terms,
        // it is emptied.
        if (fields.size() > 3)
            CopyField(m_szTermsVersion, kTermsVersionSize, fields[3].c_str());
        else if (!m_bTermsChanged)
            m_szTermsVersion[0] = '\0';
        if (m_pListener)
            m_pListener->OnLoginTerms();
        break;
    }
    case FN_ATTENTION:
        Continue(FN_FRIEND_COUNT);
        break;
    case FN_FRIEND_COUNT:
        Continue(FN_MESSAGE_COUNT);
        break;
    case FN_MESSAGE_COUNT:
        Continue(FN_GAME_TROPHY_LIST);
        break;
    case FN_GAME_TROPHY_LIST: {
        int count = 0;
        TrophyInfo* list = processTrophyList(data, length, count);
        CVXPlayerSendAs as(*m_session.m_cv_user, this);
        // Only a negative result moves on at once. Otherwise the chain waits for the
        // FN_AWARD_TROPHY reply, which clears the trophies noted in m_awarded.
        if (CTrophyFile::UploadTrophyData(*m_session.m_cv_user, list, count, &m_awarded) < 0)
            Continue(FN_USER_INFO);
        break;
    }
    case FN_AWARD_TROPHY:
        // Awarded once: the file no longer holds them.
        CTrophyFile::ClearTrophies(m_session.m_cv_user->getUserNumber(), m_awarded);
        m_awarded.clear();
        Continue(FN_USER_INFO);
        break;
    case FN_USER_INFO: {
        const char* avatar = m_session.m_cv_user->getAvatarId();
        CGLImage* cached = avatar[0] ? CVLiveState::LoadPicFromLocal(avatar) : nullptr;
        // Noted before Avatar gives the picture away, as cached may be deleted by then.
        const bool found = cached != nullptr;
        Avatar(cached);
        if (found) {
            Continue(FN_ADV_RSS);
        } else if (avatar[0]) {
            // The advert request waits for the picture here; the FN_DOWNLOAD_AVATAR reply sends
            // it. The other two branches go on directly.
            CVXPlayerSendAs as(*m_session.m_cv_user, this);
            m_session.m_cv_user->sendDownloadAvatar(avatar);
        } else {
            Avatar(CVLiveState::LoadPicFromLocal(nullptr));
            Continue(FN_ADV_RSS);
        }
        break;
    }
    case FN_DOWNLOAD_AVATAR:
        ReadAvatar(data, length);
        Continue(FN_ADV_RSS);
        break;
    case FN_ADV_RSS:
        // The advert is optional: without a listener or a place to put it the reply is dropped and
        // the login still goes on.
        if (CVLiveAdvert* advert = m_pListener ? m_pListener->LoginAdvert() : nullptr)
            ReadAdvert(data, length, *advert);
        // The chain stays pending after this, until OnChatConnected, OnChatDisconnect or the
        // time-out ends it.
        StartChatLogin();
        break;
    default:
        break;
    }
}

void COnlineLoginChain::OnRequestFailure(int function, int code)
{
    if (function == FN_LOGOUT && m_bSilentLogout) {
        m_bSilentLogout = false;
        return;
    }
    // A failure that comes after a time-out changes nothing.
    if (!m_bRequestPending)
        return;
    // The state is cleared before the listener is called, so a new request started from its
    // callback isn't wiped by Fail.
    Fail();
    if (m_pListener)
        m_pListener->OnLoginFailed(code, false);
}

void COnlineLoginChain::OnChatConnected()
{
    if (!m_bRequestPending)
        return;
    GV_LOG_INFO("[COnlineLoginChain] logged in");
    // The login is complete, so a Fail in a later request must not log the player out.
    m_bSessionOpen = false;
    m_bRequestPending = false;
    m_nRequestTime = -1;
    WipeSecrets();
    if (m_pListener)
        m_pListener->OnLoginDone();
}

void COnlineLoginChain::OnChatDisconnect(int code)
{
    // A chat that drops after the login was finished isn't a login failure, so it passes without
    // effect here.
    if (!m_bRequestPending)
        return;
    Fail();
    if (m_pListener)
        m_pListener->OnLoginFailed(code, true);
}
