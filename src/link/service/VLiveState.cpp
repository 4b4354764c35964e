/*
 * Gives the online screens their shared behaviour: registering with the session, passing request
 * outcomes to its watch and sending chat events to the state that shows them. A state enters the
 * session's callbacks through RegisterOnlineObject and leaves them in its destructor. Network
 * errors and timeouts are turned into OnRequestFailure calls, so a state that overrides that one
 * method hears of all three. The static helpers for input, countries and cache files use no state.
 */
#include "link/service/VLiveState.h"

#include "engine/GLImage.h"
#include "link/service/OnlineFiles.h"
#include "link/service/OnlineSession.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/XPApi.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The position is the country's index minus 1, so 1 is US, 2 is AR and 83 is VE; reordering the
// table would change what an index means.
constexpr char kCountry[CVLiveState::kCountryCount][3] = {
    "US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO", "HR", "CZ", "DK", "DO",
    "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID", "IE", "IT",
    "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX",
    "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU", "AS",
    "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE",
};

struct ErrorText {
    int code;
    int text;
};

constexpr ErrorText kErrorTexts[] = {
    {CVL_ERR_TIMEOUT, 137},
    {CVL_ERR_USER_EMPTY, 138},
    {CVL_ERR_PASSWORD_EMPTY, 139},
    {48, 141},
    {49, 142},
    {CVL_ERR_EMAIL_EMPTY, 143},
    {CVL_ERR_EMAIL_SPACE, 184},
    {60, 144},
    {62, 145},
    {63, 146},
    {65, 147},
    {67, 176},
    {69, 185},
    {70, 207},
    {93, 217},
    {CVL_ERR_CONFIRM_DIFFERS, 149},
    {CVL_ERR_PROFILE_1, 154},
    {CVL_ERR_PROFILE_2, 155},
    {CVL_ERR_BAD_CHARACTERS, 190},
    {CVL_ERR_CONFIRM_EMPTY, 140},
};

} // namespace

// host must not be null, as its session is fetched before anything else. Pending requests are
// cancelled before this state registers as observer.
CVLiveState::CVLiveState(CVLiveStateHandler* host, bool cancel)
    : CVLiveState(host->GetSession(), cancel)
{
    m_pHandler = host;
    RegisterOnlineObject();
}

CVLiveState::CVLiveState(COnlineSession& session, bool cancel)
    : m_session(session)
{
    if (cancel)
        CancelRequest();
    m_session.m_frameCount = 0;
}

CVLiveState::~CVLiveState()
{
    // No client may call back into a state that is gone.
    m_session.Forget(this);
}

CVLiveStateHandler* CVLiveState::WatchHost() const
{
    return m_pHandler ? m_pHandler : m_session.GetServiceHost();
}

void CVLiveState::RegisterOnlineObject()
{
    m_session.RegisterOnlineObject(this);
}

void CVLiveState::CancelRequest()
{
    m_session.CancelRequest();
}

void CVLiveState::OnMenuItemClicked(int id)
{
    // Item 0 goes back one screen, and only a state with a host has a stack to pop.
    if (id == 0 && m_pHandler)
        m_pHandler->PopCVLiveState(true);
}

void CVLiveState::OnNetworkError()
{
    OnRequestFailure(FN_NO_FUNCTION, CVL_ERR_NETWORK);
}

void CVLiveState::OnRequestTimeout(int function)
{
    OnRequestFailure(function, CVL_ERR_TIMEOUT);
}

void CVLiveState::OnRequestSuccess(int function, char*, int)
{
    m_session.WatchSuccess(function);
}

void CVLiveState::OnChatDisconnect(int)
{
    m_session.WatchChatDisconnect(this);
}

void CVLiveState::OnRequestFailure(int function, int code)
{
    m_session.WatchFailure(this, function, code);
}

void CVLiveState::OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char*)
{
    // The room password is for joining only: it is neither kept nor logged here.
    CVLiveStateHandler* host = WatchHost();
    if (!host)
        return;
    CVLiveState* top = host->GetCurState();
    if (top && top->State() == CVLIVE_STATE_LOGIN)
        return;
    // The edit screen is closed first; false keeps the state below it from getting SwitchState
    // while the invitation is being queued.
    if (top && top->State() == CVLIVE_STATE_EDIT)
        host->PopCVLiveState(false);
    host->QueueInvitation(this, room, inviter, reason);
    // Making the invitation screen took the observer role.
    RegisterOnlineObject();
}

void CVLiveState::OnChatRoomMessage(const char* room, const char* nick, const char* text)
{
    CVLiveStateHandler* host = WatchHost();
    CVLiveState* chat = host ? host->GetChatState() : nullptr;
    // A chat screen that passes the message on to this base method would otherwise call itself
    // without end.
    if (chat && chat != this)
        chat->OnChatRoomMessage(room, nick, text);
}

void CVLiveState::OnChatRoomPresence(const char* room, const char* nick, int state)
{
    CVLiveStateHandler* host = WatchHost();
    CVLiveState* chat = host ? host->GetChatState() : nullptr;
    if (chat && chat != this)
        chat->OnChatRoomPresence(room, nick, state);
}

int CVLiveState::GetErrorTextId(int code)
{
    for (const ErrorText& e : kErrorTexts) {
        if (e.code == code)
            return e.text;
    }
    return kTextGenericError;
}

bool CVLiveState::CheckInput(const char* text)
{
    if (!text)
        return false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        // Plain ASCII ranges do not depend on the locale, and the bytes of a UTF-8 accented letter
        // fail them: "ace_7" passes, "ace-7" does not.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool CVLiveState::CheckEmail(const char* text)
{
    return text && !std::strchr(text, ' ');
}

const char* CVLiveState::IndexToCountry(int index)
{
    return index >= 1 && index <= kCountryCount ? kCountry[index - 1] : "";
}

int CVLiveState::CountryToIndex(const char* code)
{
    if (code) {
        for (int i = 0; i < kCountryCount; ++i) {
            // The match is case-sensitive: "AR" gives 2, while "ar" falls through to 1, the same
            // answer as for US.
            if (!std::strcmp(kCountry[i], code))
                return i + 1;
        }
    }
    return 1;
}

bool CVLiveState::LoadFileFromLocal(const char* name, char*& data, int& length, long limit)
{
    // Cleared first, so a failed read leaves the caller with null and 0.
    data = nullptr;
    length = 0;
    std::vector<char> bytes;
    if (!ReadOnlineFile(name, bytes, limit))
        return false;
    // One byte more for a closing NUL, which lets a caller read the data as text; length does not
    // count it.
    data = new char[bytes.size() + 1];
    std::memcpy(data, bytes.data(), bytes.size());
    data[bytes.size()] = '\0';
    length = static_cast<int>(bytes.size());
    return true;
}

bool CVLiveState::SaveFileToLocal(const char* name, const char* data, int length)
{
    if (!data || length <= 0)
        return false;
    return WriteOnlineFile(name, data, length);
}

