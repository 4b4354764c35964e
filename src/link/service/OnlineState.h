#pragma once
// COnlineState: the session controller of online multiplayer. The online multiplayer menus never
// talk to the lobby themselves: they call the controller's static operations, which send requests
// through the lobby client (CVXPlayerMPLobby), and poll its status words, which the callbacks set.
// When the lobby names the game server, the controller resolves it (on the socket layer's worker,
// with a time-out), creates the game's multiplayer manager and starts its relay link, which ends
// the lobby's part in the match.
//
// It is an online state that is never on the online screens' stack (no host, State() 0), so it
// gets the replies of the web components it is registered with (the online utility's lobby
// address, its own profile manager, the service clients). The online session owns the one
// controller for the whole run, and with it the session's status words, which the menus, the
// online screens and the online features read and set through their session.
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerMPLobby.h"
#include "link/net/LobbyMatch.h"
#include "match/LinkIds.h"

class COnlineSession;
class CProfileManager;
class CVXPlayerSocket;

class COnlineState : public CVLiveState, public CVXPlayerMPBaseObserver, public ILobbyMatch {
public:
    // m_nState: the session's current or last operation. 0 to 15 and 18 are the controller's
    // own; the others are steps of the online menus, the online screens and the online features.
    enum {
        STATE_IDLE = 0,
        STATE_CONNECTING = 1,
        STATE_LOGGING_IN = 2,
        STATE_CREATING = 3,
        STATE_LEAVING = 4,
        STATE_SEARCHING = 5,
        // The match is starting: a host waits for a guest, a guest or a quick match for the launch.
        STATE_STARTING = 6,
        STATE_JOINING = 7,
        STATE_GUEST_WAITING = 8,
        STATE_KICKING = 9,
        STATE_LOBBY_INFO = 10,
        STATE_WAITING_FOR_SERVER = 11,
        STATE_LAUNCHED = 12,
        STATE_AUTO_MATCH = 13,
        STATE_CANCELLING_AUTO_MATCH = 14,
        STATE_LOGGING_OUT_LOBBY = 15,
        // The user's online state is being reported (the hub's entry; a play request from the service).
        STATE_USER_STATE = 16,
        // The lobby's address is being asked for (plain or for an invitation).
        STATE_LOBBY_SERVER = 17,
        STATE_INVITING = 18,
        STATE_OWN_PROFILE = 19,
        // The online service is being logged out of.
        STATE_LOGGING_OUT_SERVICE = 20,
        // The online service was lost while the hub waited on one of its pages.
        STATE_SERVICE_LOST = 21,
        STATE_SIGNATURE = 22,
        STATE_LEAGUE_SCORE = 23,
        // The hub handed over to the service's messages, friends or other pages until they come back.
        STATE_MESSAGES_PAGE = 24,
        STATE_FRIENDS_PAGE = 25,
        STATE_SERVICE_PAGES = 26,
        STATE_PARTNER_PROFILE = 27,
    };
    // m_nProcessState values.
    enum { PROCESS_DONE = 0, PROCESS_BUSY = 1, PROCESS_FAILED = 2 };
    // m_nCurrentPlayerType values.
    enum { PLAYER_NONE = 0, PLAYER_HOST = 1, PLAYER_GUEST = 2, PLAYER_QUICK = 3 };

    static constexpr int kMaxLobbies = 32;
    static constexpr int kPartnerNameSize = 16;
    static constexpr int kLobbyAddressSize = 64;
    static constexpr int kGameParamSize = 8;
    // The game string's Base64 text after "GAME-" is read up to this length.
    static constexpr int kMaxGameString = 50;
    // The game server's lookup gives up after this.
    static constexpr int kServerLookupMs = 10000;
    // Error code of a network failure.
    static constexpr int kNetworkError = -2;
    static constexpr int kSameAccountError = 16464;

    explicit COnlineState(COnlineSession& session);
    ~COnlineState() override;

    // The session opened its service clients (the profile manager is made) / is about to delete
    // them (the profile manager, the lobby client, the lobbies found and the game server's
    // lookup are let go; the status words stay).
    void OnServiceOpened();
    void OnServiceClosing();
    // The profiles; null while the online service is closed.
    CProfileManager* GetProfileManager() const { return m_pProfileManager; }

    // The online screen's part.
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    void SwitchState() override {}
    void UpdateAnimation() override;
    int State() override { return CVLIVE_STATE_LOBBY; }
    bool IsProcess() override { return m_nState != STATE_IDLE; }

    // The lobby client's observer.
    void OnMPNetworkError(int code) override;
    void OnMPFunctionError(char* message, int code) override;
    void OnMPuPnPTestSuccess() override {}
    void OnMPEstablishConnectionSuccess() override;
    void OnMPDisconnectSuccess() override;
    void OnMPLoginSuccess() override {}
    void OnMPCreateSessionSuccess() override {}
    void OnMPListSessionSuccess() override {}
    void OnMPJoinSessionSuccess() override {}
    void OnMPLeaveSessionSuccess() override;
    void OnMPLeaveGameSuccess() override {}
    void OnMPStartGameSuccess() override {}
    void OnMPKickOutPlayerSuccess() override;
    void OnMPFinishGameSuccess() override {}
    void OnMPLoginSuccess(DataPacket* packet) override;
    void OnMPCreateSessionSuccess(DataPacket* packet) override;
    void OnMPListSessionSuccess(DataPacket* packet) override;
    void OnMPJoinSessionSuccess(DataPacket* packet) override;
    void OnMPStartGameSuccess(DataPacket* packet) override;
    void OnMPSetParamSuccess(int type) override;
    void OnMPListGameParameter(DataPacket*) override {}
    void OnMPProcessPushMessages(DataPacket* packet, int type) override;
    void OnMPRejoinLobbySuccess(DataPacket* packet, bool inLobby) override;
    void OnMPStartGameFailed(int code) override;
    void OnMPGetLobbyInfo(DataPacket* packet) override;
    void OnMPGetLobbyForName(DataPacket* packet) override;
    void OnMPGetLobbyForFriend(DataPacket*) override {}
    void OnMPAutoMatchRequeset(int) override {}
    void OnMPAutoMatchRequesetCancel() override;

    // The match it launched, as the multiplayer manager asks.
    bool IsRankedMatch() const override;
    void OnRankedMatchStart() override;
    void OnRankedMatchEnd() override;
    int SendRankedMatchResult(int ownGoals, int otherGoals) override;
    int UserInfoInLobby(int index) const override;

    // The menus' operations.
    void ConnectLobby();
    void LoginLobby(unsigned char flag);
    void CreateMatch(int s0, int s1, int s2, int s3, int e, const char* text, int kind);
    void SearchMatch(int start, int count, int c0, int c1, int c2, int c3, int c4, int kind);
    void UpdateSearchMatch();
    void SearchMatchByName(const char* name);
    void GetLobbyInfo(int lobbyId);
    void JoinMatch(int index);
    void StartMatch();
    void ExitMatch();
    void KickOutPlayer(const char* name);
    void BeginAutoMatch();
    void EndAutoMatch();
    void LogoutLobby();
    void SendInviteMessage();
    // Logs out of the service (function 17) as the controller, which hears its reply, its
    // failure or its time-out (PROCESS_DONE or PROCESS_FAILED); false when nothing could be sent
    // (no service open), so no answer will come.
    bool Logout();
    void CancelGetMessageCount();
    void CancelGetFriendCount();

    // The user is logged in to the online service (the login client says so, or the
    // application set it).
    bool IsLoggedIn() const;
    void SetLoggedIn(bool on) { m_bLoggedIn = on; }
    // The user starts a match with a partner he invited (a friendly or a ranked one).
    bool IsInviterMatch() const
    {
        return m_nMatchState == ONLINE_MATCH_INVITER || m_nMatchState == ONLINE_MATCH_INVITER_RANKED;
    }
    // A result code of the lobby server rather than a network or time-out error.
    bool IsFunctionError() const;
    bool IsLobbyConnected() const;
    bool GetSecondConnecting() const;
    void SetSecondConnecting(bool on);
    // The account's user name, null when there is none.
    const char* GetUserName() const;

    // "GAME-" and the Base64 of the four settings, the match kind (3 and 4 sent as 1), 'M', 'M'
    // and 0; out holds at least 18 bytes.
    static void MakeGameString(int s0, int s1, int s2, int s3, int kind, char* out, int size);
    // The settings bytes of a game string into param (at most kGameParamSize); false when the
    // text is not a game string.
    static bool DecodeGameString(const char* text, unsigned char* param);

    // The session's status (read and set by the menus and the online features).
    int m_nState = STATE_IDLE;
    int m_nProcessState = PROCESS_DONE;
    int m_nErrorCode = 0;
    CVXPlayerMPLobby* m_pLobby = nullptr;
    // ONLINE_MATCH_* (match/LinkIds.h).
    int m_nMatchState = ONLINE_MATCH_NONE;
    int m_nCurrentPlayerType = PLAYER_NONE;
    bool m_bSameAccountLogin = false;
    int m_nLobbyCount = 0;
    int m_arLobbyID[kMaxLobbies] = {};
    char* m_arszLobbyName[kMaxLobbies] = {};
    unsigned char m_arszLobbyStatus[kMaxLobbies] = {};
    int m_searchCondition[8] = {};
    char m_szLobbyServiceIP[kLobbyAddressSize] = {};
    char m_szPartnerName[kPartnerNameSize] = {};
    int m_iJoinLobby = -1;
    unsigned char m_sGameParam[kGameParamSize] = {};
    int m_iUserInfoInLobby[9] = {};
    int m_nLobbyIndex = 0;
    int m_lTime = 0;

private:
    void FreeLobbyNames();
    void Fail(int code);
    // The lobbies of a list reply (list) or of a search by name, at most kMaxLobbies.
    void ReadLobbies(DataPacket* packet, bool list);
    // Push 50: the game server's address, port and lobby.
    void OnGameServer(DataPacket* packet);
    // The game server's lookup, polled every frame.
    void PollServerLookup();
    void LaunchOn(const char* address, int port);

    bool m_bLoggedIn = false;
    // The multiplayer manager was handed this controller as its lobby match.
    bool m_bLobbyMatchHanded = false;
    CProfileManager* m_pProfileManager = nullptr;
    // The game server being looked up.
    CVXPlayerSocket* m_pServerLookup = nullptr;
    char m_szServerHost[CVXPlayerMPLobby::kMaxHost + 1] = {};
    int m_nServerPort = 0;
    int m_nServerLookupStart = 0;
};
