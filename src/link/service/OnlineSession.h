#pragma once
// COnlineSession: the one online session of the run. The shell makes it at start and keeps it to
// the end, and hands it down: the online screens' host gets it at construction, every online
// screen reaches it through its host (the lobby controller gets it at construction), and the
// menus reach it through the menu factory. Nothing of the online service lives outside it.
//
// It owns:
// - the service clients (login, messages, account, friends) and the chat client, open while the
//   online service is (OpenService / CloseService);
// - the lobby controller (COnlineState) with the lobby session's status words, which live for
//   the whole run, its profile manager, and the online utility (open with the service);
// - the login chain (COnlineLoginChain), which the login screen starts;
// - the replay uploader and the news feed;
// - the keep-alive watch: three failed keep-alives in a row, or a lost chat link, end the session
//   (the screens' host shows the disconnection screen and the owner is told);
// - a logout still on its way when the service closes: its login client stays, pumped alone,
//   until the service has answered, the request has failed or its time limit has passed, so the
//   server's session ends even when the player did not wait for it;
// - the frame count of the online screens' animations, the remember-me choice, the protected
//   store the remembered password is sealed in (the user's own unless set otherwise) and the
//   registration country.
//
// Update() pumps every client, the chat, the profile manager, the lobby and the login chain's
// time once per frame.
#include "link/service/ProtectedStore.h"
#include "link/service/RSSUtility.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/VXPlayerObserver.h"

#include <memory>
#include <string>
#include <vector>

class COnlineLoginChain;
class IMultiPlayerApp;
class COnlineState;
class COnlineUtility;
class CVLiveState;
class CVLiveStateHandler;
class CVXPlayerChat;
class CVXPlayerLogin;
class CVXPlayerMessage;
class CVXPlayerUser;
class CVXPlayerUserFriend;
class CYoutubeManager;

// What the session asks of its owner (the shell). No virtual destructor: never deleted through it.
class IOnlineSessionOwner {
public:
    // The session was found lost (the keep-alive watch gave up).
    virtual void OnOnlineSessionLost() = 0;
    // An online screen asks the game to play: mode 1 or 3 a match with the partner invited
    // (leaving the service for the online multiplayer hub), 2 an answer to the partner's invitation.
    virtual void OnAutoStartGame(int mode, const char* partner) = 0;
    // The game's current menu is the online multiplayer hub (the online screens then serve it).
    virtual bool IsOnlineHubCurrent() const = 0;
    // The multiplayer session a lobby match is launched on; null where there is none.
    virtual IMultiPlayerApp* GetMultiPlayerApp() { return nullptr; }

protected:
    ~IOnlineSessionOwner() = default;
};

class COnlineSession {
public:
    COnlineSession();
    ~COnlineSession();
    COnlineSession(const COnlineSession&) = delete;
    COnlineSession& operator=(const COnlineSession&) = delete;

    // ---- the online service --------------------------------------------------------------------

    // Makes the service clients, the chat and the online utility (nothing when open).
    void OpenService();
    // Logs the chat out and deletes the clients and the utility; the lobby controller lets go of
    // its lobby client and starts a new profile manager. The status words stay. A logout still
    // running goes on to its end, heard by nobody.
    void CloseService();
    bool IsServiceOpen() const { return m_cv_login != nullptr; }
    // Logouts that outlived the service they were sent from and are still running.
    int GetClosingLogoutCount() const { return int(m_closingLogouts.size()); }

    // One frame: every client, the chat, the online utility, the profile manager and the lobby.
    void Update();

    // Cancels the pending message, account and friend requests (a screen was pushed or popped).
    void CancelRequest();
    // Makes the observer the one that hears the chat (the screen on top).
    void RegisterChatObserver(CVXPlayerObserver* observer);
    // Makes the observer the one that sends through the service clients and hears the chat.
    void RegisterOnlineObject(CVXPlayerObserver* observer);
    // Detaches the observer from every client it is registered with.
    void Forget(CVXPlayerObserver* observer);

    // The socket layer every socket of the session comes from, with the online clock.
    CVXPlayerSocketFactory& Sockets() { return m_sockets; }
    // Milliseconds of the online clock every online time-out and wait is measured against.
    int GetTime() const { return m_sockets.GetTime(); }

    // The news feed of the menus (always there).
    CRSSUtility& NewsFeed() { return m_news; }

    // The lobby controller (always there) and its status words.
    COnlineState& OnlineState() { return *m_pOnlineState; }
    const COnlineState& OnlineState() const { return *m_pOnlineState; }
    // The login and the chain of requests after it (always there).
    COnlineLoginChain& LoginChain() { return *m_pLoginChain; }
    // The online utility; null while the service is closed.
    COnlineUtility* GetOnlineUtility() const { return m_pOnlineUtility; }
    // The replay uploader (the game makes it at its start; null before). Takes ownership; the one
    // it had goes.
    CYoutubeManager* GetYoutubeManager() const { return m_pYoutubeManager; }
    void SetYoutubeManager(CYoutubeManager* manager);

    // ---- the watches ---------------------------------------------------------------------------

    // The online pack that kept the service from opening at the last try ("" when none, or once
    // the player was told): the multiplayer page tells the player about it.
    const std::string& GetUnusablePack() const { return m_strUnusablePack; }
    void SetUnusablePack(const std::string& pack) { m_strUnusablePack = pack; }

    // The online screens' host while it exists (null otherwise): the watches show their screens there.
    void SetServiceHost(CVLiveStateHandler* host) { m_pServiceHost = host; }
    CVLiveStateHandler* GetServiceHost() const { return m_pServiceHost; }
    void SetOwner(IOnlineSessionOwner* owner) { m_pOwner = owner; }
    // The outcome of a request as the keep-alive watch counts it; from is the state that heard it
    // (its host, else the service host, shows the disconnection screen).
    void WatchSuccess(int function);
    void WatchFailure(CVLiveState* from, int function, int code);
    // The chat link was lost: the session is lost at once.
    void WatchChatDisconnect(CVLiveState* from);
    // Where the remembered password is sealed.
    const ProtectedStore& GetProtectedStore() const { return m_store; }
    void SetProtectedStore(const ProtectedStore& store) { m_store = store; }
    // An online screen's request to play (see IOnlineSessionOwner); false without an owner (the
    // request is only logged).
    bool AutoStartGame(int mode, const char* partner);
    // The online screens serve the game's online multiplayer hub (its current menu); false
    // without an owner.
    bool ServesMultiplayerHub() const { return m_pOwner && m_pOwner->IsOnlineHubCurrent(); }
    // The owner's multiplayer session (see IOnlineSessionOwner); null without an owner.
    IMultiPlayerApp* MultiPlayerApp() const { return m_pOwner ? m_pOwner->GetMultiPlayerApp() : nullptr; }

    // The service clients (null while the service is closed).
    CVXPlayerLogin* m_cv_login = nullptr;
    CVXPlayerMessage* m_cv_message = nullptr;
    CVXPlayerUser* m_cv_user = nullptr;
    CVXPlayerUserFriend* m_cv_userFriend = nullptr;
    CVXPlayerChat* m_cv_chat = nullptr;
    // Keep-alives failed in a row.
    int m_iKeepFailedCount = 0;
    // Frames since the last online screen was made (the screens' animations).
    int m_frameCount = 0;
    // The user asked to be remembered.
    bool m_bAutoLogin = false;
    // The country chosen at registration.
    char g_country[3] = {};

private:
    // First made, last gone: every client, the lobby and their sockets use it.
    CVXPlayerSocketFactory m_sockets;
    CRSSUtility m_news {m_sockets};
    COnlineState* m_pOnlineState = nullptr;
    COnlineLoginChain* m_pLoginChain = nullptr;
    COnlineUtility* m_pOnlineUtility = nullptr;
    CYoutubeManager* m_pYoutubeManager = nullptr;
    CVLiveStateHandler* m_pServiceHost = nullptr;
    IOnlineSessionOwner* m_pOwner = nullptr;
    ProtectedStore m_store;
    std::string m_strUnusablePack;
    std::vector<std::unique_ptr<CVXPlayerLogin>> m_closingLogouts;
};
