/*
 * Keeps one login session: it sends the login, repeats keep-alives while the session lasts, and
 * sends the logout. A login reply sets the user id, the stamp and the logged-in flag; each
 * keep-alive reply replaces the stamp, which later keep-alives and the logout send back. Update
 * must run regularly, since it is what sends the keep-alives.
 */
#include "link/service/VXPlayerLogin.h"

#include "link/service/XPApi.h"

#include <cstdlib>
#include <cstring>

CVXPlayerLogin::~CVXPlayerLogin()
{
    m_bLoggedIn = false;
    m_nTimeStamp = 0;
    m_bKeepAliveSent = false;
}

int CVXPlayerLogin::SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d, const char* l)
{
    if (!user || !password) {
        Refuse(FN_LOGIN);
        return 0;
    }
    // The stored name is cut to 15 characters, and strncpy does not terminate a cut copy; the
    // request itself uses the full name.
    std::strncpy(m_szUserName, user, sizeof m_szUserName - 1);
    m_szUserName[sizeof m_szUserName - 1] = '\0';
    std::string request;
    // Ends without a bar, because every field added later brings its own leading one.
    bool fits = Append(request, "f|%d|i|%u|u|%s|p|%s", FN_LOGIN, m_nGameId, user, password);
    if (o > 0)
        fits = fits && Append(request, "|o|%d", o);
    if (d)
        fits = fits && Append(request, "|d|%s", d);
    fits = fits && Append(request, "|un|1") && Append(request, "|n|%d|l|%s", n ? 1 : 0, l ? l : "") &&
           Append(request, "|t|%d", t);
    return SendChecked(FN_LOGIN, fits, request, true);
}

int CVXPlayerLogin::SendKeepAlive()
{
    std::string request;
    const bool fits = Append(request, "f|%d|i|%u|u|%s|t|%d|", FN_KEEP_ALIVE, m_nGameId, UIDText(), m_nTimeStamp);
    const int sent = SendChecked(FN_KEEP_ALIVE, fits, request);
    // The time is noted only for a keep-alive that went out, so a refused one stays due.
    if (sent) {
        m_bKeepAliveSent = true;
        m_nLastKeepAlive = m_layer.GetTime();
    }
    return sent;
}

int CVXPlayerLogin::SendLogout()
{
    // Cleared first so that Update starts no keep-alive behind the logout; the stamp is kept
    // because the request carries it.
    m_bLoggedIn = false;
    std::string request;
    const bool fits = Append(request, "f|%d|i|%u|u|%s|t|%d|", FN_LOGOUT, m_nGameId, UIDText(), m_nTimeStamp);
    // A logout goes out even while a keep-alive is still on its way.
    if (IsBusy())
        Cancel();
    return SendChecked(FN_LOGOUT, fits, request);
}

int CVXPlayerLogin::SendGetAPNSInfo()
{
    std::string request;
    const bool fits = Append(request, "f|%d|i|%u|u|%s|", FN_APNS_INFO, m_nGameId, UIDText());
    return SendChecked(FN_APNS_INFO, fits, request);
}

bool CVXPlayerLogin::ShouldSendKeepAlive() const
{
    if (!m_bLoggedIn)
        return false;
    // A fresh login is due at once; later, 90000 ms is not yet due and 90001 is.
    return !m_bKeepAliveSent || XP_API_ELAPSED(m_layer.GetTime(), m_nLastKeepAlive) > kKeepAliveMs;
}

void CVXPlayerLogin::KeepAlive()
{
    if (ShouldSendKeepAlive() && !IsBusy())
        SendKeepAlive();
}

void CVXPlayerLogin::Update()
{
    KeepAlive();
    CVXPlayerWebComponent::Update();
}

void CVXPlayerLogin::OnUpdateSuccess(int id)
{
    char field[256];
    switch (id) {
    case FN_LOGIN: {
        char uid[256], stamp[32];
        const bool haveUid = std::strcmp(GetNextResponseToken(field, sizeof field), "u") == 0;
        GetNextResponseToken(uid, sizeof uid);
        const bool haveStamp = std::strcmp(GetNextResponseToken(field, sizeof field), "t") == 0;
        GetNextResponseToken(stamp, sizeof stamp);
        // The reply must read "u", a non-empty id, "t" and a stamp. Otherwise a failure is
        // reported and the session state stays as it was.
        if (!haveUid || !haveStamp || !uid[0]) {
            if (CVXPlayerObserver* sender = GetSender())
                sender->OnRequestFailure(FN_LOGIN, CVL_ERR_LOGIN_REPLY);
            return;
        }
        SetUID(uid);
        m_nTimeStamp = std::atoi(stamp);
        m_bLoggedIn = true;
        m_bKeepAliveSent = false;
        break;
    }
    case FN_KEEP_ALIVE:
        // Skips the field's name in front of the new stamp.
        GetNextResponseToken(field, sizeof field);
        m_nTimeStamp = GetNextResponseIntToken();
        break;
    case FN_LOGOUT:
        m_bLoggedIn = false;
        break;
    default:
        break;
    }
    CVXPlayerWebComponent::OnUpdateSuccess(id);
}
