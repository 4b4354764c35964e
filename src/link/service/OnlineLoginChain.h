#pragma once
// COnlineLoginChain: the login to the online service and the fixed chain of requests that follows
// a successful one, which prepares what the service's main menu shows: the terms (when the login
// names a version the user has not accepted, the chain waits for his consent), the attention
// notice, the friend and message counts, the trophies won offline, the user's information and
// avatar, the service's advert, and at its end the chat login. The session owns the one chain;
// the login screen starts it (and the registration, the password retrieval and the terms request,
// which stand alone) and hears its progress and outcome through IOnlineLoginListener: the screen
// keeps the input, the pages and what they show.
//
// The chain sends through the session's service clients as itself, so every reply comes back to
// it whoever is on top of the online screens. The whole chain has 90 seconds, counted from the
// request the player asked for; a failure after the service took the login tells the service the
// session ends. The chat login's outcome reaches the chat's observer (the login screen), which
// passes it on (OnChatConnected, OnChatDisconnect).
#include "link/service/VXPlayerObserver.h"

#include <functional>
#include <string>
#include <vector>

class CGLImage;
class CVXPlayerComponent;
class COnlineSession;

// The service advert read after login: the main menu shows its title and picture.
struct CVLiveAdvert {
    char title[128] = {};
    char description[128] = {};
    char link[128] = {};
    char fileType[10] = {};
    int attachmentId = 0;
    int fileSize = 0;
    int width = 0;
    int height = 0;
    int times = 0;
};

// What the chain tells the login screen. No virtual destructor: never deleted through it.
class IOnlineLoginListener {
public:
    // The service took the login; the login stamp to remember with the account.
    virtual void OnLoginAccepted(int stamp) = 0;
    // The account was registered / the password is on its way by mail.
    virtual void OnLoginRegistered() = 0;
    virtual void OnLoginPasswordSent() = 0;
    // The terms arrived (GetTermsText): the player reads them, and when IsTermsChanged the login
    // waits for his consent (AcceptTerms, DeclineTerms).
    virtual void OnLoginTerms() = 0;
    // The user's picture (the listener takes it; null: none).
    virtual void OnLoginAvatar(CGLImage* picture) = 0;
    // Where the advert read after the login goes (null: nowhere); a field the advert lacks keeps
    // what the record held.
    virtual CVLiveAdvert* LoginAdvert() = 0;
    // The chain is through: the chat is up.
    virtual void OnLoginDone() = 0;
    // The chain stopped on the code to show (chat: the chat refused the login, and the player
    // starts again from the login page).
    virtual void OnLoginFailed(int code, bool chat) = 0;

protected:
    ~IOnlineLoginListener() = default;
};

class COnlineLoginChain : public CVXPlayerObserver {
public:
    // The whole chain has this long to finish.
    static constexpr int kRequestTimeoutMs = 90000;
    static constexpr int kFieldSize = 16;
    static constexpr int kTermsVersionSize = 128;

    explicit COnlineLoginChain(COnlineSession& session);
    ~COnlineLoginChain() override;
    COnlineLoginChain(const COnlineLoginChain&) = delete;
    COnlineLoginChain& operator=(const COnlineLoginChain&) = delete;

    // The one that hears the chain (null: nobody).
    void SetListener(IOnlineLoginListener* listener) { m_pListener = listener; }
    IOnlineLoginListener* GetListener() const { return m_pListener; }

    // The requests the player asks for; each starts the 90 seconds. device: the text sent with a
    // login or a registration (null: none); language: the service's code of the player's language.
    void SendLogin(const char* user, const char* password, int stamp, const char* device, const char* language);
    // The country is the session's registration country ("US" when none was chosen).
    void SendRegister(const char* user, const char* password, const char* email, bool news, const char* device,
                      const char* language);
    void SendRetrievePassword(const char* user);
    // The terms, for a registration.
    void SendGetTerms(const char* language);
    // The player accepted the terms the login waited for: they are kept as his accepted version
    // and the chain goes on, with 90 seconds from now.
    void AcceptTerms();
    // The player turned them down: the login ends (the service is told) and nobody is told.
    void DeclineTerms();
    // Nothing is pending any more (the player is back on the login page); the service session,
    // if any, is the main menu's now.
    void ClearPending();
    // The service clients are about to go: whatever runs ends silently.
    void OnServiceClosing();

    // One frame: the 90 seconds.
    void Update();

    bool IsPending() const { return m_bRequestPending; }
    // When the pending request (or the chain's start) was sent; -1 when nothing is pending.
    int GetRequestTime() const { return m_nRequestTime; }
    bool IsTermsChanged() const { return m_bTermsChanged; }
    const char* GetTermsText() const { return m_strTermsText.c_str(); }
    const char* GetTermsVersion() const { return m_szTermsVersion; }

    // The replies of the chain's requests.
    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    // The chat login's outcome, as the chat's observer passes it on.
    void OnChatConnected() override;
    void OnChatDisconnect(int code) override;

    // Reads a login reply's '|' fields pairwise: "gct" gives the terms version (127 characters
    // at most), "un" the user number. false when the reply names no terms version.
    static bool ParseLoginReply(const char* data, std::string& termsVersion, std::string& userNumber);
    // The text of the first element of that name: between "<name" ... ">" and "</name". The
    // destination (size bytes) stays as it was when either tag is missing.
    static void getXMLContent(char* dest, int size, const char* source, const char* name);
    // The advert of an advert reply (its first "item") into the record; false when it has none,
    // and the record is left as it was.
    static bool ReadAdvert(const char* data, int length, CVLiveAdvert& advert);

private:
    // The 90 seconds start now.
    void Begin();
    // A request the player asked for, sent through a client as the chain (it fails at once
    // without the client: the service is closed).
    void Ask(CVXPlayerComponent* client, int function, const std::function<void()>& send);
    // A step of the chain: its 90 seconds run on.
    void Continue(int function);
    void StartChatLogin();
    // The chain ends on a failure: after the service took the login it is told the session ends.
    void Fail();
    void Avatar(CGLImage* picture);
    void ReadAvatar(const char* data, int length);
    // The accepted-terms file of a user: "gcTime_" and the name.
    static std::string AcceptedTermsFile(const char* user);
    void WipeSecrets();

    COnlineSession& m_session;
    IOnlineLoginListener* m_pListener = nullptr;
    char m_szUserName[kFieldSize] = {};
    // The password of the login under way, until the chain ends; held in memory only.
    char m_szPassword[kFieldSize] = {};
    std::string m_strLanguage;
    int m_nRequestTime = -1;
    bool m_bRequestPending = false;
    // The service took the login: a failure later in the chain logs out first.
    bool m_bSessionOpen = false;
    // The logout that ends a failed chain: its reply changes nothing.
    bool m_bSilentLogout = false;
    bool m_bTermsChanged = false;
    std::string m_strTermsText;
    char m_szTermsVersion[kTermsVersionSize] = {};
    // The trophy indexes the award request carries, cleared from the file once it succeeds.
    std::vector<int> m_awarded;
};
