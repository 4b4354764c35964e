#pragma once
// The callback interface of the whole online client. A web component reports each request to
// the one observer registered with it: exactly one of OnRequestSuccess, OnRequestFailure,
// OnRequestTimeout (GET only) or OnNetworkError; replies of the game's own "g" functions arrive
// as function + 500. The chat client reports through the chat operations. Implemented by the
// online screens, the news feed, the lobby session controller and the database-update screens;
// every operation does nothing unless the observer overrides it.

class CVXPlayerObserver {
public:
    CVXPlayerObserver() {}
    virtual ~CVXPlayerObserver() {}

    virtual void OnMenuItemClicked(int) {}
    virtual void OnNetworkError() {}
    virtual void OnRequestTimeout(int /*function*/) {}
    // data belongs to the component and stays valid until it sends its next request.
    virtual void OnRequestSuccess(int /*function*/, char* /*data*/, int /*length*/) {}
    virtual void OnRequestFailure(int /*function*/, int /*code*/) {}
    virtual void OnChatConnected() {}
    virtual void OnChatDisconnect(int) {}
    virtual void OnChatRoster(const char*, const char*, const char*, int) {}
    virtual void OnChatRosterPresence(const char*, const char*, const char*, int) {}
    virtual void OnChatSession(char*) {}
    virtual void OnChatMessage(char*, char*) {}
    virtual void OnChatAddBuddy(const char*) {}
    virtual void OnChatRemoveBuddy(const char*) {}
    virtual void OnChatBuddyRequest(const char*, const char*) {}
    virtual void OnChatRoomInvitation(const char*, const char*, const char*, const char*) {}
    virtual void OnChatRoomMessage(const char*, const char*, const char*) {}
    virtual void OnChatRoomFound(const char*, const char*) {}
    virtual void OnChatRoomPresence(const char*, const char*, int) {}
    virtual void OnChatRoomInvitationDecline(const char*, const char*, const char*) {}
    virtual void OnChatRoomConfigResult(const char*, bool) {}
};

// The error codes the online screens and menus share.
enum {
    CVL_ERR_ARGUMENTS = -100,   // arguments refused before sending
    CVL_ERR_LOGIN_REPLY = 40,   // login reply without its u or t field
    CVL_ERR_TIMEOUT = 41,       // the screens' code for OnRequestTimeout
    CVL_ERR_NETWORK = -2,       // the screens' code for OnNetworkError
    CVL_ERR_BUSY = -101,        // a request was sent while the component still had one running
};
