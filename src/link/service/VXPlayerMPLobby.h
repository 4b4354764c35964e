#pragma once
// The client of the online lobby. The session controller (COnlineState) owns one, calls its
// request operations and pumps it once per frame through Update(); the client owns the
// ConnectionLobby, turns the calls into request frames, keeps the replies it awaits in the order
// it asked for them, times the oldest out after 18000 ms, dispatches every reply and push to its
// observer and, after a loss, lets the controller reconnect within a window (60 s, 120 s in a
// game).
//
// CVXPlayerMPBase is the base of the lobby's client classes and CVXPlayerMPBaseObserver the
// interface the controller implements. XIPAddress is a small host-and-ports value the base's
// older operations used.
#include "link/service/LobbyConnection.h"

#include <deque>
#include <functional>

class CLobbyParameterAndQuery;
class CVXPlayerUserFriend;

class CVXPlayerMPBaseObserver {
public:
    virtual ~CVXPlayerMPBaseObserver() = default;
    virtual void OnMPNetworkError(int code) = 0;
    virtual void OnMPFunctionError(char* message, int code) = 0;
    virtual void OnMPuPnPTestSuccess() = 0;
    virtual void OnMPEstablishConnectionSuccess() = 0;
    virtual void OnMPDisconnectSuccess() = 0;
    virtual void OnMPLoginSuccess() = 0;
    virtual void OnMPCreateSessionSuccess() = 0;
    virtual void OnMPListSessionSuccess() = 0;
    virtual void OnMPJoinSessionSuccess() = 0;
    virtual void OnMPLeaveSessionSuccess() = 0;
    virtual void OnMPLeaveGameSuccess() = 0;
    virtual void OnMPStartGameSuccess() = 0;
    virtual void OnMPKickOutPlayerSuccess() = 0;
    virtual void OnMPFinishGameSuccess() = 0;
    virtual void OnMPLoginSuccess(DataPacket*) {}
    virtual void OnMPCreateSessionSuccess(DataPacket*) {}
    virtual void OnMPListSessionSuccess(DataPacket*) {}
    virtual void OnMPJoinSessionSuccess(DataPacket*) {}
    virtual void OnMPStartGameSuccess(DataPacket*) {}
    virtual void OnMPSetParamSuccess(int) {}
    virtual void OnMPListGameParameter(DataPacket*) {}
    virtual void OnMPProcessPushMessages(DataPacket*, int) {}
    virtual void OnMPRejoinLobbySuccess(DataPacket*, bool) {}
    virtual void OnMPStartGameFailed(int) {}
    virtual void OnMPGetLobbyInfo(DataPacket*) {}
    virtual void OnMPGetLobbyForName(DataPacket*) {}
    virtual void OnMPGetLobbyForFriend(DataPacket*) {}
    virtual void OnMPAutoMatchRequeset(int) {}
    virtual void OnMPAutoMatchRequesetCancel() {}
};

// A host text with TCP, UDP and broadcast ports.
class XIPAddress {
public:
    XIPAddress() = default;
    // "host:port": the host before the first ':', the number after it as TCP and UDP port.
    explicit XIPAddress(const char* text);
    XIPAddress(const XIPAddress& other);
    XIPAddress& operator=(const XIPAddress& other);
    ~XIPAddress();
    const char* GetHost() const { return m_szHost; }
    int GetTcpPort() const { return m_nTcpPort; }
    int GetUdpPort() const { return m_nUdpPort; }
    int GetBroadcastPort() const { return m_nBroadcastPort; }
    // The host is a dotted address in 10/8, 172.16/12 or 192.168/16.
    bool IsPrivateAddress() const;

private:
    char* m_szHost = nullptr;
    int m_nTcpPort = 0;
    int m_nUdpPort = 0;
    int m_nBroadcastPort = 0;
};

class CVXPlayerMPBase {
public:
    enum Status { STATUS_NONE = 0, STATUS_CONNECTED = 1, STATUS_LOGGED_IN = 2, STATUS_IN_LOBBY = 3, STATUS_IN_GAME = 5 };
    static constexpr unsigned char kNoSavedStatus = 10;
    enum Error {
        ERR_NETWORK = -2,
        ERR_PENDING = -1,
        ERR_UNREADABLE = 40,
        ERR_TIMEOUT = 41,
        ERR_REFUSED = 50,
        ERR_LAUNCH_REFUSED = 16416,
        ERR_AUTO_MATCH_ACCEPTED = 16433,
        ERR_TIMEOUT_LOGGED_IN = 16434,
    };

    // layer: the socket layer of the base's own connection (null: the base connects nowhere).
    explicit CVXPlayerMPBase(CVXPlayerMPBaseObserver* observer, CVXPlayerSocketFactory* layer = nullptr)
        : m_pObserver(observer), m_pBaseLayer(layer)
    {
    }
    virtual ~CVXPlayerMPBase();
    CVXPlayerMPBase(const CVXPlayerMPBase&) = delete;
    CVXPlayerMPBase& operator=(const CVXPlayerMPBase&) = delete;

    virtual void Update() = 0;
    // The base's own operations work on the base connection with the older command set: a new
    // connection to the host and port (UpdateBaseConnection steps its connect), its finish and
    // close, and the login "%d-%s" of the game id and a name. Nothing in the game uses them.
    virtual void mpSendEstablishConnection();
    virtual int mpPrepareGameData() { return 0; }
    virtual void mpSendDisconnect();
    // Refused (last error 50, nothing sent) without a connected base connection, a name, or
    // when the text would not fit the older frame.
    virtual void mpSendLogin(const char* name);
    virtual void mpDisconnect() = 0;
    virtual void mpSendKickOutPlayer(char*) {}
    virtual void mpSendKickOutPlayer(unsigned short*) {}
    virtual void mpSendLeaveGame() {}
    virtual void mpSendStartGame() {}
    virtual void mpSendFinishGame() {}
    virtual bool mpIsInSession() = 0;
    virtual bool mpIsInRoom() = 0;
    virtual bool mpIsInGame() = 0;
    virtual bool mpIsMaster() = 0;
    virtual void mpSendUPnPPortMapping() {}
    virtual bool mpProcessIncomingMessages() = 0;
    virtual void mpProcessPushMessages() {}

    bool mpIsConnected() const { return m_nStatus != STATUS_NONE; }
    bool mpIsLoggedIn() const { return m_nStatus > STATUS_CONNECTED; }
    const char* getErrMsg() const { return m_szErrorMessage; }
    int GetLastError() const { return m_nLastError; }
    int GetStatus() const { return m_nStatus; }
    int GetGameId() const { return m_nGameId; }

protected:
    void SetErrorMessage(const unsigned char* body, int length);
    void ReleaseCurrentPacket();
    // One frame of the base connection: its connect, then its sends and receipts.
    void UpdateBaseConnection();
    void DeleteBaseConnection();

    CVXPlayerMPBaseObserver* m_pObserver;
    char m_szName[64] = {};
    int m_nGameId = 0;
    char* m_szErrorMessage = nullptr;
    int m_nLastError = 0;
    char* m_szHost = nullptr;
    int m_nPort = 0;
    unsigned char m_nStatus = STATUS_NONE;
    unsigned char m_nSavedStatus = kNoSavedStatus;
    DataPacket* m_pCurrentPacket = nullptr;
    int m_nConnectPhase = 0;
    CVXPlayerSocketFactory* m_pBaseLayer;
    Connection* m_pBaseConnection = nullptr;
};

class CVXPlayerMPLobby : public CVXPlayerMPBase {
public:
    enum LOBBY_STATUS {
        LOBBY_LOGIN = 1,
        LOBBY_LEAVE = 2,
        LOBBY_PLAYER_STATUS = 3,
        LOBBY_CREATE = 4,
        LOBBY_KICK = 5,
        LOBBY_USER_PARAMETER = 6,
        LOBBY_GAME_PARAMETER = 7,
        LOBBY_LAUNCH = 8,
        LOBBY_FIND_BY_NAME = 9,
        LOBBY_LIST = 10,
        LOBBY_FIND_FOR_FRIENDS = 11,
        LOBBY_INFO = 12,
        LOBBY_JOIN = 13,
        LOBBY_REJOIN = 14,
        LOBBY_DISCONNECT = 15,
        LOBBY_CANCEL_AUTO_MATCH = 16,
        LOBBY_NONE = 17,
    };
    static constexpr int kReplyTimeoutMs = 18000;
    static constexpr int kWindowMs = 60000;
    static constexpr int kWindowInGameMs = 120000;
    // Longest host name an address may give.
    static constexpr int kMaxHost = 255;

    // address: "socket://host:port" (plain TCP) or "sockets://host:port" (TLS); null takes the
    // configured one.
    // layer: the socket layer its connections come from, whose clock times its replies out.
    CVXPlayerMPLobby(CVXPlayerSocketFactory& layer, CVXPlayerMPBaseObserver* observer, const char* address);
    ~CVXPlayerMPLobby() override;

    void Update() override;
    void mpSendEstablishConnection() override;
    void mpSendDisconnect() override;
    void mpDisconnect() override;
    bool mpIsInSession() override { return m_nStatus > STATUS_LOGGED_IN; }
    bool mpIsInRoom() override { return m_nStatus > STATUS_LOGGED_IN; }
    bool mpIsInGame() override { return m_nStatus > 4; }
    bool mpIsMaster() override { return m_bMaster; }
    bool mpProcessIncomingMessages() override;

    // The requests. proof: the web session's login stamp, which the lobby checks.
    void mpSendLobbyLogin(long gameId, const char* userId, int length, unsigned char flag, const char* proof = nullptr);
    void mpSendCreateLobby(const char* name, unsigned char a, unsigned char b, int c, const char* game,
                           const char* player, CLobbyParameterAndQuery* parameters);
    void mpSendGetLobbyList(int user, int start, unsigned char count, CLobbyParameterAndQuery* conditions,
                            unsigned char d);
    void mpSendJoinLobby(int lobbyId, unsigned char b, const char* player);
    void mpSendLeaveLobby();
    void mpSendGetLobbyInfo(int lobbyId);
    void mpSendKickOut(const char* name);
    void mpSendSetGameParameter(const char* data, int length, CLobbyParameterAndQuery* parameters);
    void mpSendSetUserParameter(const char* data, int length);
    void mpSendSetPlayerStatus(unsigned char status);
    void mpSendLunchLobbyGame();
    void mpSendRejoinLobby(int value);
    void mpSendGetLobbyForName(const char* name);
    void mpSendGetLobbyForFriend(int a, unsigned char b, CVXPlayerUserFriend* friends);
    void mpSendCancelAutoMatchRequest();
    void mpSendAutoMatchRequest(const char* game, const char* player, short a, short b);

    // The reply awaited longest (LOBBY_NONE when none).
    LOBBY_STATUS GetLobbyStatus() const { return m_Awaited.empty() ? LOBBY_NONE : m_Awaited.front().status; }
    // Every awaited reply, oldest first.
    int GetAwaitedCount() const { return int(m_Awaited.size()); }
    void SetLobbyStatus(LOBBY_STATUS status);
    void SetAutoMatchStatus(bool on) { m_bAutoMatch = on; }
    bool GetAutoMatchStatus() const { return m_bAutoMatch; }
    bool GetSecondConnecting() const { return m_bSecondConnecting; }
    void SetSecondConnecting(bool on) { m_bSecondConnecting = on; }
    int GetSecConStartTime() const { return m_nSecConStartTime; }
    void SetSecConStartTime(int ms) { m_nSecConStartTime = ms; }
    bool IsWaiting() const { return m_bWaiting; }
    ConnectionLobby* GetConnection() const { return m_pConnection; }
    const char* GetHost() const { return m_szHost; }
    int GetPort() const { return m_nPort; }
    bool IsSecure() const { return m_bSecure; }

    // Reads "socket://host:port" or "sockets://host:port"; false for anything else (a host
    // longer than kMaxHost, no port, a port outside 1..65535).
    static bool ParseAddress(const char* address, char* host, int hostSize, int& port, bool& secure);

private:
    struct Awaited {
        LOBBY_STATUS status;
        int since;
    };
    void LoadConfig();
    // A request is about to go: false (error 50 reported) when the precondition fails.
    bool Allowed(bool condition);
    // A request that awaits a reply: refused (error 50) unless allowed, else sent and awaited.
    void Ask(bool allowed, LOBBY_STATUS awaited, const std::function<void(ConnectionLobby&)>& send);
    void Await(LOBBY_STATUS status);
    // Removes the first awaited entry of that kind; false when none was awaited.
    bool Accept(LOBBY_STATUS status);
    bool IsAwaited(LOBBY_STATUS status) const;
    // Reads the result code; false (error 40 reported, packet released) when it cannot be read.
    bool ReadCode(int& code);
    void ErrorPath(int code);
    // The awaited reply of that kind with result 0: true. One not awaited is dropped, one whose
    // code cannot be read reports 40 and a refusal takes the error path: false.
    bool Succeeded(LOBBY_STATUS awaited);
    void LossHandling();
    // The request time of the connection follows the oldest awaited reply.
    void SyncRequestTime();

    bool m_bMaster = false;
    CVXPlayerSocketFactory& m_layer;
    ConnectionLobby* m_pConnection = nullptr;
    bool m_bSecondConnecting = false;
    int m_nSecConStartTime = -1;
    bool m_bAutoMatch = false;
    char* m_szServerAddress = nullptr;
    bool m_bWaiting = false;
    bool m_bSecure = false;
    // The establish reply is awaited (its own wait, outside the request queue).
    bool m_bAwaitEstablish = false;
    std::deque<Awaited> m_Awaited;
};
