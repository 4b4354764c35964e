/*
 * Runs a small lobby server on a background thread and encodes and decodes its length-prefixed
 * frames. Serve polls the sockets, gathers bytes per client and cuts out whole frames; Handle acts
 * on each body, changes the rooms and queues its answers in m_Pending, and the end of the same
 * pass writes those that are due. The test's calls and the server thread meet only in state
 * guarded by m_Lock. The private helpers (ByUser, RoomOf, SendTo, PushTo, Reply, Leave, Launch,
 * CloseClient, Handle) take no lock themselves, so their caller must already hold it.
 */
#include "link/service/TestLobby.h"

#include "link/service/TestService.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace gvtest {

// ---- frames ----------------------------------------------------------------------------------

LobbyWriter::LobbyWriter(int type)
{
    // Two mark bytes, 1 and 2, come before the type in a body; LobbyReader steps over them without
    // comparing their values.
    m_Body += char(1);
    m_Body += char(2);
    Int(type);
}

LobbyWriter& LobbyWriter::Byte(int v)
{
    m_Body += char(v & 0xff);
    return *this;
}

LobbyWriter& LobbyWriter::Short(int v)
{
    m_Body += char((v >> 8) & 0xff);
    m_Body += char(v & 0xff);
    return *this;
}

LobbyWriter& LobbyWriter::Int(int v)
{
    // Shifting the unsigned copy keeps negative values well defined. High byte first: 16401
    // (0x4011) goes out as 00 00 40 11.
    const uint32_t u = uint32_t(v);
    for (int shift = 24; shift >= 0; shift -= 8)
        m_Body += char((u >> shift) & 0xff);
    return *this;
}

LobbyWriter& LobbyWriter::Str16(const std::string& s)
{
    if (!s.empty()) {
        Short(int(s.size()));
        m_Body += s;
    }
    return *this;
}

// Unlike Str16, an empty string still writes its length, 00 00, so a reader finds the next field
// where it expects it.
LobbyWriter& LobbyWriter::Blob(const std::string& s)
{
    Short(int(s.size()));
    m_Body += s;
    return *this;
}

LobbyWriter& LobbyWriter::Raw(const std::string& s)
{
    m_Body += s;
    return *this;
}

// The length counts the body only, not its own two bytes: LobbyWriter(2) has a body of 6 bytes and
// gives 00 06 01 02 00 00 00 02. Two bytes hold the length, so a body must stay within 65535
// bytes.
std::string LobbyWriter::Frame() const
{
    std::string f;
    f += char((m_Body.size() >> 8) & 0xff);
    f += char(m_Body.size() & 0xff);
    return f + m_Body;
}

// A body too short for the marks and the type leaves m_nType at -1, because a failed Int does not
// touch its argument.
LobbyReader::LobbyReader(const std::string& body)
    : m_Body(body)
{
    int marks = 0;
    Byte(marks);
    Byte(marks);
    Int(m_nType);
}

bool LobbyReader::Older(const std::string& frame, int lengthBytes, LobbyReader& out)
{
    if (frame.size() < std::size_t(lengthBytes))
        return false;
    std::size_t n = uint8_t(frame[0]);
    if (lengthBytes == 2)
        n = n << 8 | uint8_t(frame[1]);
    if (frame.size() != std::size_t(lengthBytes) + n)
        return false;
    // The cursor returns to the start and the type to -1, since out may have been used before. On
    // the failing returns above, out is left as it was.
    out.m_Body = frame.substr(std::size_t(lengthBytes));
    out.m_nAt = 0;
    out.m_nType = -1;
    return true;
}

bool LobbyReader::Str8(std::string& s)
{
    int n = 0;
    if (!Byte(n))
        return false;
    return Take(std::size_t(n), s);
}

// The typed reads all end here. It takes all n bytes or none: on failure neither the cursor nor
// out changes, which is why callers may ignore a false result and keep their preset values.
bool LobbyReader::Take(std::size_t n, std::string& out)
{
    if (m_Body.size() - m_nAt < n || m_nAt > m_Body.size())
        return false;
    out = m_Body.substr(m_nAt, n);
    m_nAt += n;
    return true;
}

bool LobbyReader::Byte(int& v)
{
    std::string b;
    if (!Take(1, b))
        return false;
    v = uint8_t(b[0]);
    return true;
}

bool LobbyReader::Short(int& v)
{
    std::string b;
    if (!Take(2, b))
        return false;
    // The value is signed: FF FF reads as -1. Str16 and Blob both build on this and treat the
    // upper half of the range differently.
    v = int16_t(uint16_t(uint8_t(b[0]) << 8 | uint8_t(b[1])));
    return true;
}

bool LobbyReader::Int(int& v)
{
    std::string b;
    if (!Take(4, b))
        return false;
    // Each byte is widened to unsigned before the shift; a byte of 0x80 or more shifted by 24 as a
    // plain int would run into the sign bit.
    v = int(uint32_t(uint8_t(b[0])) << 24 | uint32_t(uint8_t(b[1])) << 16 | uint32_t(uint8_t(b[2])) << 8 | uint8_t(b[3]));
    return true;
}

bool LobbyReader::Str16(std::string& s)
{
    int n = 0;
    if (!Short(n))
        return false;
    // The cast back to unsigned undoes Short's sign, so lengths from 32768 to 65535 are accepted
    // here. If the text is cut short, the cursor still stays behind the length.
    return Take(std::size_t(uint16_t(n)), s);
}

bool LobbyReader::Blob(std::string& s)
{
    int n = 0;
    // A length of 0x8000 or more arrives negative from Short and is refused, where Str16 would
    // take it.
    if (!Short(n) || n < 0)
        return false;
    return Take(std::size_t(n), s);
}

// Hands over whatever is unread and moves the cursor to the end, so a second call gives an empty
// string and AtEnd is true.
std::string LobbyReader::Rest()
{
    std::string r = m_nAt < m_Body.size() ? m_Body.substr(m_nAt) : std::string();
    m_nAt = m_Body.size();
    return r;
}

// ---- the server ------------------------------------------------------------------------------

int64_t TestLobby::NowMs()
{
    // The steady clock does not follow changes of the system time, so the due times in m_Pending
    // cannot jump.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// If the port cannot be bound or listened on, m_nListen goes back to -1, no thread starts and
// Running() returns false; nothing is thrown, so the caller has to ask.
TestLobby::TestLobby(TestService* service, int port, SSL_CTX* tls)
    : m_pService(service), m_pTLS(tls), m_nPort(port)
{
    m_nListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_nListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_nListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_nListen, 8) != 0) {
        ::close(m_nListen);
        m_nListen = -1;
        return;
    }
    // Started last: the socket is already listening, so a client can connect as soon as the
    // constructor returns, and the members the thread uses are all constructed.
    m_Thread = std::thread([this] { Serve(); });
}

// The thread must be joined before the clients are freed, since it uses them. It notices m_bStop
// at the start of its next pass, normally within the 5 ms poll, later if a handshake is under way.
// The TLS context is not freed here and stays with the caller.
TestLobby::~TestLobby()
{
    m_bStop = true;
    if (m_Thread.joinable())
        m_Thread.join();
    for (auto& c : m_Clients) {
        if (c.second.ssl)
            SSL_free(c.second.ssl);
        ::close(c.first);
    }
    if (m_nListen >= 0)
        ::close(m_nListen);
}

void TestLobby::SetRelay(const std::string& host, int port)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_strRelayHost = host;
    m_nRelayPort = port;
}

void TestLobby::SetLaunchDelay(int ms)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_nLaunchDelay = ms;
}

// Only Reply looks at this set, so pushes sent through PushTo still go out. A withheld reply is
// discarded, not kept: clearing the set does not deliver it later.
void TestLobby::Withhold(int replyType)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (replyType < 0)
        m_Withheld.clear();
    else
        m_Withheld.insert(replyType);
}

void TestLobby::RefuseLaunch(bool on)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bRefuseLaunch = on;
}

// Applies to frames queued from now on; those already in m_Pending keep the shape they have.
void TestLobby::SplitFrames(int pieceSize)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_nSplit = pieceSize;
}

bool TestLobby::Drop(const std::string& user)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Client* c = ByUser(user);
    if (!c)
        return false;
    // Only marks the descriptor. The server thread closes it at the end of a pass, so the
    // connection may still be open when this returns true.
    m_DropFds.insert(c->fd);
    return true;
}

bool TestLobby::SendRaw(const std::string& user, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Client* c = ByUser(user);
    if (!c)
        return false;
    // The bytes get no length or marks added, but they take the normal queue, so SplitFrames cuts
    // them as well.
    SendTo(c->fd, bytes);
    return true;
}

int TestLobby::AddRoom(const std::string& host, const std::string& game, int members)
{
    return AddRoom(host, game, members, {});
}

int TestLobby::AddRoom(const std::string& host, const std::string& game, int members,
                       const std::map<int, std::string>& params)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Room r;
    r.params = params;
    // The counter starts at 100 and is raised first, so the first room gets id 101. Hosted and
    // auto-matched rooms draw from the same counter.
    r.id = ++m_nNextRoom;
    r.host = host;
    r.game = game;
    // The host comes first and every further member has the same made-up name: 3 members for "a"
    // give "a", "a-guest", "a-guest".
    for (int i = 0; i < members; ++i)
        r.members.push_back(i == 0 ? host : host + "-guest");
    m_Rooms.push_back(r);
    return r.id;
}

std::vector<TestLobby::Received> TestLobby::Messages()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Received;
}

int TestLobby::Count(int type)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return int(std::count_if(m_Received.begin(), m_Received.end(), [type](const Received& r) { return r.type == type; }));
}

// Counts all messages since the server started, so earlier ones can satisfy the wait at once.
// Handle notifies before it acts on the message, but Serve holds m_Lock until its pass ends, so a
// woken waiter sees the rooms and logins as the message left them.
bool TestLobby::WaitFor(int type, int n, int ms)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Arrived.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        return std::count_if(m_Received.begin(), m_Received.end(), [type](const Received& r) { return r.type == type; }) >= n;
    });
}

std::vector<TestLobby::Room> TestLobby::Rooms()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Rooms;
}

bool TestLobby::IsLoggedIn(const std::string& user)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return ByUser(user) != nullptr;
}

// The pointer leads into m_Clients, a std::map, and holds until CloseClient erases that entry. A
// connection replaced by a later login has loggedIn false and is passed over.
TestLobby::Client* TestLobby::ByUser(const std::string& user)
{
    for (auto& c : m_Clients) {
        if (c.second.loggedIn && c.second.user == user)
            return &c.second;
    }
    return nullptr;
}

// The pointer leads into a vector: adding or erasing a room can invalidate it, so look it up again
// after Leave or a push_back.
TestLobby::Room* TestLobby::RoomOf(const std::string& user)
{
    for (Room& r : m_Rooms) {
        if (std::find(r.members.begin(), r.members.end(), user) != r.members.end())
            return &r;
    }
    return nullptr;
}

// Writes nothing itself; Serve sends the bytes once they are due. This lets Handle queue answers
// to any client without touching the sockets.
void TestLobby::SendTo(int fd, const std::string& frame, int delayMs)
{
    const int64_t due = NowMs() + delayMs;
    if (m_nSplit > 0) {
        // Pieces apart in time: the client must complete the frame over several reads.
        int64_t at = due;
        // With pieces of 4, a 10-byte frame is queued as 4, 4 and 2 bytes, due 0, 15 and 30 ms
        // after its base time.
        for (std::size_t i = 0; i < frame.size(); i += std::size_t(m_nSplit), at += 15)
            m_Pending.push_back({at, fd, frame.substr(i, std::size_t(m_nSplit))});
        return;
    }
    m_Pending.push_back({due, fd, frame});
}

void TestLobby::PushTo(const std::string& user, const LobbyWriter& w, int delayMs)
{
    if (Client* c = ByUser(user))
        SendTo(c->fd, w.Frame(), delayMs);
}

void TestLobby::Reply(Client& c, const LobbyWriter& w, int type)
{
    if (m_Withheld.count(type))
        return;
    SendTo(c.fd, w.Frame());
}

int TestLobby::Read(Client& c, char* buffer, int size)
{
    if (c.ssl)
        return SSL_read(c.ssl, buffer, size);
    // MSG_DONTWAIT keeps a plain read from blocking the server thread, which holds m_Lock here.
    return int(::recv(c.fd, buffer, std::size_t(size), MSG_DONTWAIT));
}

void TestLobby::Write(int fd, const std::string& bytes)
{
    auto c = m_Clients.find(fd);
    if (c == m_Clients.end())
        return;
    if (c->second.ssl)
        SSL_write(c->second.ssl, bytes.data(), int(bytes.size()));
    else
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void TestLobby::CloseClient(int fd)
{
    auto c = m_Clients.find(fd);
    if (c != m_Clients.end() && c->second.ssl)
        SSL_free(c->second.ssl);
    ::close(fd);
    // The entry goes first, so that ByUser no longer finds this connection and the next step takes
    // its player out of the auto-match queue. Rooms are left alone: the player stays a member.
    m_Clients.erase(fd);
    m_AutoQueue.erase(std::remove_if(m_AutoQueue.begin(), m_AutoQueue.end(),
                                     [&](const std::string& u) { return !ByUser(u); }),
                      m_AutoQueue.end());
    // The system may give the same descriptor number to the next connection, which would then
    // receive frames meant for this one.
    m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(), [fd](const Pending& p) { return p.fd == fd; }),
                    m_Pending.end());
}

// Each pass polls, accepts, reads and handles, writes what is due, then carries out drops. The
// poll runs without the lock so the test's calls can get in, and its 5 ms limit also sets how
// promptly delayed frames and m_bStop are noticed.
void TestLobby::Serve()
{
    while (!m_bStop) {
        std::vector<pollfd> fds;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            fds.push_back({m_nListen, POLLIN, 0});
            for (auto& c : m_Clients)
                fds.push_back({c.first, POLLIN, 0});
        }
        ::poll(fds.data(), fds.size(), 5);
        int accepted = -1;
        SSL* ssl = nullptr;
        if (fds[0].revents & POLLIN) {
            accepted = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0 && m_pTLS) {
                // The handshake, outside the lock: the client drives its side frame by frame.
                timeval limit {5, 0};
                ::setsockopt(accepted, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                ssl = SSL_new(m_pTLS);
                SSL_set_fd(ssl, accepted);
                // The handshake blocks this thread, but the receive timeout set above bounds each
                // wait on a silent peer. On failure accepted returns to -1, so no client entry is
                // made.
                if (SSL_accept(ssl) != 1) {
                    SSL_free(ssl);
                    ::close(accepted);
                    accepted = -1;
                }
            }
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        if (accepted >= 0) {
            m_Clients[accepted].fd = accepted;
            m_Clients[accepted].ssl = ssl;
        }
        // Entry 0 is the listening socket. A connection accepted in this pass is not in fds yet
        // and is first read in the next one.
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto it = m_Clients.find(fds[i].fd);
            if (it == m_Clients.end())
                continue;
            char buffer[4096];
            Client& c = it->second;
            const int got = Read(c, buffer, sizeof buffer);
            if (got <= 0) {
                CloseClient(fds[i].fd);
                continue;
            }
            c.in.append(buffer, std::size_t(got));
            // Poll sees only the socket, not what OpenSSL has already decrypted. Without this
            // loop, the part of a TLS record beyond the 4096-byte buffer would lie unread until
            // the client sent something more.
            while (c.ssl && SSL_pending(c.ssl) > 0) {
                const int more = SSL_read(c.ssl, buffer, sizeof buffer);
                if (more <= 0)
                    break;
                c.in.append(buffer, std::size_t(more));
            }
            // One read may bring several frames or part of one. Whole frames are handled in turn;
            // an incomplete one stays in c.in until later reads finish it.
            while (c.in.size() >= 2) {
                const std::size_t n = std::size_t(uint8_t(c.in[0]) << 8 | uint8_t(c.in[1]));
                if (c.in.size() < 2 + n)
                    break;
                const std::string body = c.in.substr(2, n);
                c.in.erase(0, 2 + n);
                Handle(c, body);
                if (m_Clients.find(fds[i].fd) == m_Clients.end())
                    break;
            }
        }
        // What is due goes out, in order.
        const int64_t now = NowMs();
        // Stable, so frames with the same due time keep the order they were queued in: a reply
        // queued before a push also leaves before it.
        std::stable_sort(m_Pending.begin(), m_Pending.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
        std::vector<Pending> later;
        std::set<int> blocked;
        for (const Pending& p : m_Pending) {
            if (p.due > now || blocked.count(p.fd)) {
                later.push_back(p);
                blocked.insert(p.fd);
                continue;
            }
            Write(p.fd, p.bytes);
        }
        m_Pending.swap(later);
        // Drops come after the writes, so frames already due still go out. Those with a later due
        // time are discarded by CloseClient.
        for (int fd : m_DropFds) {
            if (m_Clients.count(fd)) {
                ::shutdown(fd, SHUT_RDWR);
                CloseClient(fd);
            }
        }
        m_DropFds.clear();
    }
}

// Does nothing for a player without a room. When the host leaves, the room goes even if a guest
// remains; with notify set, that guest has been sent push 21 first.
void TestLobby::Leave(const std::string& user, bool notify)
{
    Room* r = RoomOf(user);
    if (!r)
        return;
    // The player is removed before the loop, so push 21 reaches only those who stay.
    r->members.erase(std::find(r->members.begin(), r->members.end(), user));
    r->ready.erase(user);
    for (const std::string& other : r->members) {
        if (notify)
            PushTo(other, LobbyWriter(21));
    }
    if (r->host == user || r->members.empty()) {
        // The id is copied because remove_if moves rooms about within the vector, and r might then
        // refer to a different one.
        const int id = r->id;
        m_Rooms.erase(std::remove_if(m_Rooms.begin(), m_Rooms.end(), [id](const Room& x) { return x.id == id; }), m_Rooms.end());
    }
}

void TestLobby::Launch(Room& room)
{
    room.launched = true;
    for (const std::string& m : room.members) {
        // The delay runs from now, and the receiving connection is also chosen now: a player who
        // reconnects before the push is due does not get it on the new connection.
        PushTo(m, LobbyWriter(50).Str16(m_strRelayHost).Short(0).Short(m_nRelayPort).Int(room.id), m_nLaunchDelay);
    }
}

void TestLobby::Handle(Client& c, const std::string& body)
{
    LobbyReader in(body);
    const int type = in.Type();
    // Recorded before any check, so the test also sees messages that are refused or ignored below.
    // For a first login, user is still empty at this point.
    m_Received.push_back({c.user, c.fd, type, body});
    m_Arrived.notify_all();
    // Everything but establish and login needs a login.
    if (type != 1 && type != 3 && type != 5 && type != 9 && !c.loggedIn)
        return;
    switch (type) {
    case 1:
        Reply(c, LobbyWriter(2), 2);
        break;
    case 3:
        Reply(c, LobbyWriter(4), 4);
        break;
    case 5: {
        int game = 0, flag = 0;
        std::string uid, proof, name;
        in.Int(game);
        in.Str16(uid);
        in.Byte(flag);
        in.Str16(proof);
        // The account name comes from the service through name, not from the uid the client sent.
        // Without a service every login is refused.
        if (uid.empty() || proof.empty() || !m_pService || !m_pService->CheckSession(uid, proof, &name)) {
            Reply(c, LobbyWriter(6).Int(kRefusedCode), 6);
            break;
        }
        // An account that logs in again is told on its earlier connection.
        for (auto& other : m_Clients) {
            if (other.first != c.fd && other.second.loggedIn && other.second.user == name) {
                SendTo(other.first, LobbyWriter(80).Frame());
                // From here on ByUser finds only the new connection, so pushes for this account go
                // there.
                other.second.loggedIn = false;
            }
        }
        c.user = name;
        c.loggedIn = true;
        // The login message was recorded before its account was known, so the name is filled in
        // now.
        m_Received.back().user = name;
        Reply(c, LobbyWriter(6).Int(0), 6);
        break;
    }
    case 9:
        Reply(c, LobbyWriter(10).Int(0), 10);
        break;
    case 11: {
        std::string name, game, player;
        int a = 0, b = 0, s = 0;
        in.Str16(name);
        in.Byte(a);
        in.Byte(b);
        in.Short(s);
        in.Blob(game);
        in.Blob(player);
        Room r;
        r.id = ++m_nNextRoom;
        r.host = c.user;
        r.game = game;
        int count = 0;
        // The parameter block is optional. Each entry is a slot byte, a kind byte that is read but
        // not stored, and a text; a repeated slot keeps its last value.
        if (in.Byte(count)) {
            for (int i = 0; i < count; ++i) {
                int slot = 0, kind = 0;
                std::string value;
                if (!in.Byte(slot) || !in.Byte(kind) || !in.Str16(value)) {
                    // An empty text has its length but no bytes.
                    break;
                }
                r.params[slot] = value;
            }
        }
        // A player hosts one room at a time: an earlier one is left.
        Leave(c.user, true);
        r.members.push_back(c.user);
        m_Rooms.push_back(r);
        Reply(c, LobbyWriter(12).Int(0).Int(r.id), 12);
        break;
    }
    case 13: {
        int user = 0, count = 0, start = 0;
        in.Int(user);
        in.Byte(count);
        in.Int(start);
        std::string rest = in.Rest();
        std::map<int, std::string> conditions;
        // The rest: the final byte alone, or the byte 0 and the final byte, or a block and it.
        if (rest.size() > 2) {
            const std::size_t n = uint8_t(rest[0]);
            std::size_t at = 1;
            for (std::size_t i = 0; i < n && at + 4 <= rest.size(); ++i) {
                const int slot = uint8_t(rest[at]);
                const std::size_t length = std::size_t(uint8_t(rest[at + 2]) << 8 | uint8_t(rest[at + 3]));
                conditions[slot] = rest.substr(at + 4, length);
                at += 4 + length;
            }
        }
        std::vector<const Room*> found;
        for (const Room& r : m_Rooms) {
            // A room has to meet every condition, and lacking the slot counts as a mismatch. With
            // no conditions, all rooms match.
            bool match = true;
            for (const auto& k : conditions) {
                auto v = r.params.find(k.first);
                if (v == r.params.end() || v->second != k.second)
                    match = false;
            }
            if (match)
                found.push_back(&r);
        }
        LobbyWriter w(14);
        w.Int(0);
        std::vector<const Room*> page;
        // start counts matching rooms, not all rooms. With 40 matches, start 32 and count 50, the
        // page holds the last 8. A start beyond the matches gives an empty page.
        for (std::size_t i = std::size_t(start); i < found.size() && int(page.size()) < std::min(count, kMaxRecords); ++i)
            page.push_back(found[i]);
        w.Int(int(page.size()));
        for (const Room* r : page) {
            w.Int(r->id).Str16(r->host).Str16(r->game).Byte(2).Byte(r->launched ? 2 : 0).Byte(0).Byte(0);
            w.Int(int(r->members.size())).Int(0);
        }
        Reply(c, w, 14);
        break;
    }
    case 15: {
        int id = 0, b = 0;
        std::string player;
        in.Int(id);
        in.Byte(b);
        in.Blob(player);
        Room* r = nullptr;
        for (Room& x : m_Rooms)
            if (x.id == id)
                r = &x;
        // A room takes two players at most. Full, launched and unknown rooms get the same code, as
        // does a player who is already in a room.
        if (!r || r->members.size() >= 2 || r->launched || RoomOf(c.user)) {
            Reply(c, LobbyWriter(16).Int(kNoRoomCode), 16);
            break;
        }
        r->members.push_back(c.user);
        Reply(c, LobbyWriter(16).Int(0), 16);
        PushTo(r->host, LobbyWriter(17).Str16(c.user));
        break;
    }
    case 19: {
        if (!RoomOf(c.user)) {
            Reply(c, LobbyWriter(20).Int(kNoRoomCode), 20);
            break;
        }
        Leave(c.user, true);
        Reply(c, LobbyWriter(20).Int(0), 20);
        break;
    }
    case 22: {
        int id = 0;
        in.Int(id);
        const Room* r = nullptr;
        for (const Room& x : m_Rooms)
            if (x.id == id)
                r = &x;
        if (!r) {
            Reply(c, LobbyWriter(23).Int(kNoRoomCode), 23);
            break;
        }
        Reply(c,
              LobbyWriter(23).Int(0).Str16(r->host).Blob(r->game).Byte(2).Byte(0).Int(int(r->members.size())).Int(0)
                  .Str16(r->host).Byte(0).Byte(0),
              23);
        break;
    }
    case 24: {
        std::string name;
        in.Str16(name);
        Room* r = RoomOf(c.user);
        // Only the host may remove someone, and not himself; the name must be a current member.
        // Push 21 then goes to the removed player.
        if (!r || r->host != c.user || name == c.user ||
            std::find(r->members.begin(), r->members.end(), name) == r->members.end()) {
            Reply(c, LobbyWriter(25).Int(kRefusedCode), 25);
            break;
        }
        r->members.erase(std::find(r->members.begin(), r->members.end(), name));
        r->ready.erase(name);
        PushTo(name, LobbyWriter(21));
        Reply(c, LobbyWriter(25).Int(0), 25);
        break;
    }
    case 39: {
        int status = 0;
        in.Byte(status);
        Room* r = RoomOf(c.user);
        if (!r) {
            Reply(c, LobbyWriter(40).Int(kNoRoomCode), 40);
            break;
        }
        // A set, so a player who reports again is held once, though the others are sent push 41
        // again.
        r->ready.insert(c.user);
        Reply(c, LobbyWriter(40).Int(0), 40);
        for (const std::string& m : r->members)
            if (m != c.user)
                PushTo(m, LobbyWriter(41));
        break;
    }
    case 42: {
        Room* r = RoomOf(c.user);
        if (m_bRefuseLaunch || !r || r->host != c.user || r->members.size() < 2) {
            Reply(c, LobbyWriter(43).Int(16416), 43);
            break;
        }
        // Order seen by the clients: the host gets 43, the other member 44, and after the launch
        // delay both get push 50.
        Reply(c, LobbyWriter(43).Int(0), 43);
        for (const std::string& m : r->members)
            if (m != c.user)
                PushTo(m, LobbyWriter(44));
        Launch(*r);
        break;
    }
    case 45: {
        Reply(c, LobbyWriter(46).Int(RoomOf(c.user) ? 0 : 16416), 46);
        break;
    }
    case 52: {
        int a = 0, b = 0, d = 0;
        std::string name;
        in.Int(a);
        in.Byte(b);
        in.Int(d);
        in.Blob(name);
        LobbyWriter w(53);
        w.Int(0);
        std::vector<const Room*> found;
        // The host name must match exactly, and the search stops collecting at kMaxRecords. The
        // count goes out before the records, hence the separate list.
        for (const Room& r : m_Rooms)
            if (r.host == name && int(found.size()) < kMaxRecords)
                found.push_back(&r);
        w.Int(int(found.size()));
        for (const Room* r : found)
            w.Int(r->id).Str16(r->host).Str16(r->game).Byte(0).Byte(0);
        Reply(c, w, 53);
        break;
    }
    case 56: {
        // Asking twice must not queue a player twice, or he would be paired with himself. A lone
        // player gets no reply until a second one arrives.
        if (std::find(m_AutoQueue.begin(), m_AutoQueue.end(), c.user) == m_AutoQueue.end())
            m_AutoQueue.push_back(c.user);
        if (m_AutoQueue.size() >= 2) {
            Room r;
            r.id = ++m_nNextRoom;
            // Whoever has waited longest becomes the host.
            r.host = m_AutoQueue[0];
            r.game = "GAME";
            r.members = {m_AutoQueue[0], m_AutoQueue[1]};
            m_AutoQueue.erase(m_AutoQueue.begin(), m_AutoQueue.begin() + 2);
            m_Rooms.push_back(r);
            for (const std::string& m : r.members) {
                if (Client* p = ByUser(m)) {
                    Reply(*p, LobbyWriter(57).Int(0), 57);
                    Reply(*p, LobbyWriter(76), 76);
                }
            }
            // Launch gets the stored room, not the local r, which was copied by push_back;
            // otherwise the launched mark would be lost.
            Launch(m_Rooms.back());
        }
        break;
    }
    case 74:
        // Taking out a player who is not queued changes nothing, and the reply is 0 in both cases.
        m_AutoQueue.erase(std::remove(m_AutoQueue.begin(), m_AutoQueue.end(), c.user), m_AutoQueue.end());
        Reply(c, LobbyWriter(75).Int(0), 75);
        break;
    default:
        break;
    }
}

} // namespace gvtest
