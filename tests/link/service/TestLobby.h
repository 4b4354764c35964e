#pragma once
// A lobby server of our own for the tests, written from the protocol as designed, with its own
// frame encoder and decoder (nothing shared with the game's packet classes). It listens on
// loopback inside the test's network namespace, takes the accounts and login stamps of the test
// web service, and keeps rooms: create, list with conditions (page offset, at most 32 records,
// busy rooms), information, join, player status, launch, kick, leave, find by name, auto-match
// with cancel, rejoin and disconnect. It pushes 17, 21, 41 and 44 to the right player, and on a
// launch, or when an auto-match pairs two players, push 50 naming the relay the test gives it;
// push 80 goes to an earlier connection of an account that logs in again.
//
// On command it withholds replies, refuses launches, drops a player's connection, writes frames
// in pieces, or sends a player raw bytes (a length above 2048, an unknown type).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace gvtest {

class TestService;

// The port the tests run their lobby on.
inline constexpr int kLobbyPort = 7400;

// The lobby's frames as the test writes and reads them.
class LobbyWriter {
public:
    explicit LobbyWriter(int type);
    LobbyWriter& Byte(int v);
    LobbyWriter& Short(int v);
    LobbyWriter& Int(int v);
    LobbyWriter& Str16(const std::string& s); // nothing at all for an empty text
    LobbyWriter& Blob(const std::string& s);
    LobbyWriter& Raw(const std::string& s);
    // The whole frame with its 2-byte length.
    std::string Frame() const;

private:
    std::string m_Body;
};

class LobbyReader {
public:
    // A body (what follows the length).
    explicit LobbyReader(const std::string& body);
    // The body of a whole frame whose length takes lengthBytes (1 for the older frames, 2 for
    // the lobby's), read from its first byte (no marks, no type: the older commands' letters
    // come first); false when the length does not match the bytes.
    static bool Older(const std::string& frame, int lengthBytes, LobbyReader& out);
    LobbyReader() = default;
    int Type() const { return m_nType; }
    // n letters of an older command.
    bool Letters(std::size_t n, std::string& s) { return Take(n, s); }
    // A text with a 1-byte length (the older frames').
    bool Str8(std::string& s);
    bool Byte(int& v);
    bool Short(int& v);
    bool Int(int& v);
    bool Str16(std::string& s);
    bool Blob(std::string& s);
    std::string Rest();
    bool AtEnd() const { return m_nAt >= m_Body.size(); }

private:
    bool Take(std::size_t n, std::string& out);
    std::string m_Body;
    std::size_t m_nAt = 0;
    int m_nType = -1;
};

class TestLobby {
public:
    static constexpr int kRefusedCode = 16401;
    static constexpr int kNoRoomCode = 16402;

    struct Received {
        std::string user; // the account name once logged in, else ""
        int connection;
        int type;
        std::string body;
    };
    struct Room {
        int id = 0;
        std::string host;
        std::string game;
        std::map<int, std::string> params; // slot -> value
        std::vector<std::string> members;
        std::set<std::string> ready;
        bool launched = false;
    };

    // tls: speak TLS with this server context (null: plain TCP).
    TestLobby(TestService* service, int port, SSL_CTX* tls = nullptr);
    ~TestLobby();
    bool Running() const { return m_nListen >= 0; }
    int Port() const { return m_nPort; }

    // Where push 50 sends the players.
    void SetRelay(const std::string& host, int port);
    // The delay between a launch (or a pairing) and its push 50.
    void SetLaunchDelay(int ms);
    // No reply of this type is sent until cleared (-1 clears all).
    void Withhold(int replyType);
    void RefuseLaunch(bool on);
    // Frames to everyone are written in pieces of this many bytes, apart in time (0: whole).
    void SplitFrames(int pieceSize);
    // The most records a list or search reply carries.
    static constexpr int kMaxRecords = 32;
    // Closes the connection of a logged-in account (the server forgets nothing else).
    bool Drop(const std::string& user);
    // Raw bytes to a logged-in account.
    bool SendRaw(const std::string& user, const std::string& bytes);
    // A room hosted by a player who is not connected (for long lists).
    int AddRoom(const std::string& host, const std::string& game, int members);
    // The same with the room's parameter values (slot -> value), which searches compare.
    int AddRoom(const std::string& host, const std::string& game, int members, const std::map<int, std::string>& params);

    std::vector<Received> Messages();
    int Count(int type);
    // Waits (real time) until a message of that type has arrived n times.
    bool WaitFor(int type, int n = 1, int ms = 5000);
    std::vector<Room> Rooms();
    bool IsLoggedIn(const std::string& user);

private:
    struct Client {
        int fd = -1;
        std::string in;
        std::string user;
        bool loggedIn = false;
        SSL* ssl = nullptr;
    };
    struct Pending {
        int64_t due;
        int fd;
        std::string bytes;
    };
    void Serve();
    void Handle(Client& c, const std::string& body);
    void Reply(Client& c, const LobbyWriter& w, int type);
    void SendTo(int fd, const std::string& frame, int delayMs = 0);
    void PushTo(const std::string& user, const LobbyWriter& w, int delayMs = 0);
    Client* ByUser(const std::string& user);
    Room* RoomOf(const std::string& user);
    void Leave(const std::string& user, bool notify);
    void Launch(Room& room);
    void CloseClient(int fd);
    // Reads what has arrived (a TLS record whole); the count, or <= 0 when the peer is gone.
    int Read(Client& c, char* buffer, int size);
    void Write(int fd, const std::string& bytes);
    static int64_t NowMs();

    TestService* m_pService;
    SSL_CTX* m_pTLS;
    int m_nListen = -1;
    int m_nPort;
    std::thread m_Thread;
    std::atomic<bool> m_bStop {false};
    std::mutex m_Lock;
    std::condition_variable m_Arrived;
    std::map<int, Client> m_Clients; // by descriptor
    std::vector<Room> m_Rooms;
    std::vector<std::string> m_AutoQueue;
    std::vector<Received> m_Received;
    std::vector<Pending> m_Pending;
    std::set<int> m_Withheld;
    std::set<int> m_DropFds;
    std::string m_strRelayHost = "127.0.0.1";
    int m_nRelayPort = 7600;
    int m_nLaunchDelay = 300;
    bool m_bRefuseLaunch = false;
    int m_nSplit = 0;
    int m_nNextRoom = 100;
};

} // namespace gvtest
