#pragma once
// The one TCP connection between the game and the online lobby. The lobby client drives it once
// per frame: connect() steps the connect (host lookup and TCP connect run on the socket layer's
// workers, a TLS handshake when the lobby's address asks for it), receiveDataLen() sends what is
// queued and reads what has arrived, at most one whole frame per call. Nothing here waits: a
// frame that arrives in pieces is completed over later frames, a send the socket takes only in
// part keeps its rest for the next frame, and a length the receive buffer cannot hold (above
// 2048) closes the link. Every send, receive or select failure closes the link too (disconnect),
// which the client notices at its next update.
//
// Connection is the base with the state and the queues and the older command set on
// DefaultDataPacket (a 1-byte frame length); ConnectionLobby adds the lobby's framing and one
// request builder per lobby message. One object serves one connect: after disconnect() it is
// deleted and the client makes a new one.
#include "link/service/LobbyPacket.h"

#include <random>

class CLobbyParameterAndQuery;
class CVXPlayerSocket;
class CVXPlayerSocketFactory;
class CVXPlayerUserFriend;

class Connection {
public:
    enum ConnectState { CONNECT_NONE = 0, CONNECT_CONNECTING = 1, CONNECT_CONNECTED = 2, CONNECT_FAILED = 3 };
    static constexpr int kBufferSize = 2049;
    // The longest body the receive buffer takes.
    static constexpr int kMaxBody = 2048;
    // Host lookup and connect give up after this.
    static constexpr int kConnectTimeoutMs = 10000;

    // layer: the socket layer its socket comes from, whose clock it keeps its times by. secure:
    // TLS with certificate verification on top of the TCP connection.
    Connection(CVXPlayerSocketFactory& layer, const char* host, int port, bool secure = false);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    virtual void sendData();
    virtual void receiveData(int length);
    virtual void receiveDataLen();
    virtual void sendEstablishConnectionPackage();
    virtual void sendFinishConnectionPackage();

    // One step of the connect; true on the call that completes it.
    bool connect();
    bool isConnected() const { return m_bConnected; }
    void set_connected(bool on) { m_bConnected = on; }
    int GetConnectState() const { return m_nConnectState; }
    void SetConnceState(int state) { m_nConnectState = state; }
    bool HasSocket() const { return m_pSocket != nullptr; }

    // Takes ownership of a complete frame and sends or queues it (dropped when not connected).
    void addOutgoingPacket(DataPacket* packet);
    // The oldest received body (the caller owns it), or null.
    DataPacket* getNextIncomingPacket();
    void addIncomingPacket(DataPacket* packet);

    void saveRetryData(DataPacket* packet);
    void sendRetryData();
    void cleanRetryData();
    int getTimeOfLastReqest() const { return m_nLastRequestTime; }
    int getTimeOfLastSend() const { return m_nLastSendTime; }

    void setName(const char* name);
    const char* getName() const { return m_szName; }
    // Closes the link at once and drops every queued frame.
    void disconnect();

    // The older command set: a body starting with two or three ASCII letters and its fields. On
    // the base connection the frames have a 1-byte length and texts a 1-byte length; the lobby
    // connection sends the same commands as its own packets without the type header (a 2-byte
    // frame length, texts as str16). Nothing in the game sends them. A builder given a text its
    // frame cannot carry whole sends nothing and returns false.
    enum OldListFilter { OLD_LIST_NONE = 0, OLD_LIST_ALL = 'a', OLD_LIST_NAME = 'n', OLD_LIST_DATA = 'd' };
    bool sendOldKeepAlive();                                         // "ga"
    bool sendOldEstablish();                                         // "sw" and "sr", each a random int, as two frames
    bool sendOldFinish();                                            // "sx"
    bool sendOldLogin(const char* text);                             // "gri" text
    bool sendOldCreateSession(const char* name, const char* data);   // "grc" two texts
    bool sendOldQuickGame();                                         // "gru"
    bool sendOldJoinSession(const char* name);                       // "grj" text
    bool sendOldLeaveSession();                                      // "grq"
    // "grl": count, start, then nothing, 'a' (all), 'n' and a name, or 'd' and data.
    bool sendOldListSessions(unsigned char count, int start, OldListFilter filter = OLD_LIST_NONE,
                             const char* text = nullptr, int length = -1);
    bool sendOldStartGame();                                         // "grs"
    bool sendOldFinishGame();                                        // "grf"
    bool sendOldUpdateSession(unsigned char value);                  // "gre" byte
    bool sendOldKickPlayer(const char* name);                        // "grk" text

    // The establish and finish values: the connection's own generator, never the game's.
    int RandomValue();

protected:
    // The older command set's packets: a new packet holding the letters, and a text appended in
    // the packet's own form (false when it cannot carry it whole).
    virtual DataPacket* BeginOlder(const char* letters);
    virtual bool AddOlderText(DataPacket& packet, const char* text, int length);
    // A command of letters and up to two texts, built and queued; false (nothing sent) when a
    // text does not fit.
    bool SendOlder(const char* letters, const char* text = nullptr, const char* text2 = nullptr);
    // Closes an older packet and queues it.
    void QueueOlder(DataPacket* packet);
    // Sends as much of the head frame as the socket takes now; false when the link was closed.
    bool SendHead(int lengthBytes);
    // Reads what has arrived of a frame whose length takes lengthBytes bytes.
    void ReceiveFrame(int lengthBytes);

    CVXPlayerSocketFactory& m_layer;
    int m_nConnectState = CONNECT_NONE;
    int m_nEstablishTime = 0;
    bool m_bConnected = false;
    unsigned char m_ReceiveBuffer[kBufferSize] = {};
    unsigned char m_SendBuffer[kBufferSize] = {};
    CVXPlayerSocket* m_pSocket = nullptr;
    char* m_szHost = nullptr;
    int m_nPort = 0;
    bool m_bSecure = false;
    DataPacket* m_pOutHead = nullptr;
    DataPacket* m_pOutTail = nullptr;
    DataPacket* m_pInHead = nullptr;
    DataPacket* m_pInTail = nullptr;
    int m_nLastSendTime = 0;
    int m_nLastRequestTime = 0;
    DataPacket* m_pRetry = nullptr;
    char* m_szName = nullptr;
    // Seeded afresh for every connection.
    std::mt19937 m_random {std::random_device {}()};

    // Progress of the frame being read: the length bytes and the body bytes so far, and the
    // length once known (-1 before).
    unsigned char m_Header[2] = {};
    int m_nHeaderHave = 0;
    int m_nBodyLength = -1;
    int m_nBodyHave = 0;
    // Bytes of the head outgoing frame already on the wire.
    int m_nHeadSent = 0;
    // When the lookup or the TCP connect began.
    int m_nConnectStart = 0;
    bool m_bLookupDone = false;
};

class ConnectionLobby : public Connection {
public:
    // The keep-alive goes when more than this has passed since the last send.
    static constexpr int kKeepAliveMs = 10000;

    ConnectionLobby(CVXPlayerSocketFactory& layer, const char* host, int port, bool secure = false);
    ~ConnectionLobby() override;

    void sendData() override;
    void receiveData(int length) override;
    void receiveDataLen() override;
    void sendEstablishConnectionPackage() override;
    void sendFinishConnectionPackage() override;

    // A keep-alive when one is due; true when it sent one.
    bool keepConnectionAlive();
    int GetRequestTime() const { return m_nRequestTime; }
    void SetRequestTime(int ms) { m_nRequestTime = ms; }

    // The request builders (fields in the lobby's catalogue).
    void sendLobbyLoginPackage(int gameId, const char* userId, int length, unsigned char flag, const char* proof);
    void sendCreateLobbyPackage(const char* name, unsigned char a, unsigned char b, short c, const char* game,
                                const char* player, CLobbyParameterAndQuery* parameters);
    void sendGetLobbyListPackage(int user, unsigned char count, int start, CLobbyParameterAndQuery* conditions,
                                 unsigned char d);
    void sendJoinLobbyPackage(int lobbyId, unsigned char b, const char* player);
    void sendLeaveLobbyPackage();
    void sendGetLobbyInfo(int lobbyId);
    void sendKickOutPackage(const char* name);
    void sendSetGameParameter(const char* data, int length, CLobbyParameterAndQuery* parameters);
    void sendSetUserParameter(const char* data, int length);
    void sendSetPlayerStatusPackage(unsigned char status);
    void sendLunchLobbyGamePackage();
    void sendRejoinLobbyPackage(int value);
    void sendGetLobbyForName(const char* name);
    void sendGetLobbyForFriend(int a, unsigned char b, CVXPlayerUserFriend* friends);
    void sendAutoMatchPackage(const char* game, short a, short b, const char* player);
    void sendCancelAutoMatchPackage();

    // A new request frame of a type (InitMessage done).
    static DataPacketLobby* Begin(int type);

protected:
    // The older commands as lobby packets without the type header.
    DataPacket* BeginOlder(const char* letters) override;
    bool AddOlderText(DataPacket& packet, const char* text, int length) override;

private:
    // packMessage, keep a retry copy, queue.
    void Finish(DataPacketLobby* packet, bool retry = true);
    int m_nRequestTime = 0;
};
