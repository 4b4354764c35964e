/*
 * Turns what a chat client does into data a test can check, and drives the clients from the test's
 * own thread. StartServer must come before the default Settings, since it fills in the authority
 * path, and NewUser before LoginAndWait. PumpUntil then calls Update on the clients in turn,
 * callbacks append lines to the user's events, and the waiting condition reads those events
 * between rounds. The tap keeps the XML beside them. Teardown deletes the clients first, then
 * their observers and taps, then the server.
 */
#include "link/service/ChatTestKit.h"

#include "support/PrivateNetwork.h"

#include <gloox/client.h>

#include <chrono>
#include <thread>

namespace chattest {

namespace {

// For "found", "lobby", "Main" the line grows from "found " to "found lobby" and then "found
// lobby|Main": the trailing blank left by the name tells the loop that no bar is due yet.
std::string Line(std::initializer_list<std::string> fields)
{
    // The event's name, a blank, then its arguments separated by "|".
    std::string line;
    for (const std::string& field : fields) {
        if (line.empty())
            line = field + " ";
        else
            line += (line.back() == ' ' ? "" : "|") + field;
    }
    return line;
}

} // namespace

// Taken from the steady clock, so a change of the system time cannot stretch or cut a deadline.
// Only differences between two values mean anything.
long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int RecordingObserver::Count(const std::string& line) const
{
    int n = 0;
    for (const std::string& e : events)
        n += e == line;
    return n;
}

// Matches at the start of the line only: "presence" does not count a "roompresence" line. An event
// shorter than the prefix compares unequal, and an empty prefix counts every event.
int RecordingObserver::CountPrefix(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& e : events)
        n += e.compare(0, prefix.size(), prefix) == 0;
    return n;
}

// Searches from the oldest event, so a later line with the same prefix is not reached until the
// list is cleared.
std::string RecordingObserver::FindPrefix(const std::string& prefix) const
{
    for (const std::string& e : events)
        if (e.compare(0, prefix.size(), prefix) == 0)
            return e;
    return std::string();
}

void RecordingObserver::OnChatConnected() { events.push_back("connected"); }
void RecordingObserver::OnChatDisconnect(int code) { events.push_back(Line({"disconnect", std::to_string(code)})); }
void RecordingObserver::OnChatRoster(const char*, const char*, const char*, int) { events.push_back("roster"); }

// The text arguments become std::string fields, so they must not be null.
void RecordingObserver::OnChatRosterPresence(const char* address, const char* name, const char* group, int presence)
{
    events.push_back(Line({"presence", address, name, group, std::to_string(presence)}));
}

void RecordingObserver::OnChatSession(char* peer) { events.push_back(Line({"session", peer})); }
void RecordingObserver::OnChatMessage(char* from, char* body) { events.push_back(Line({"message", from, body})); }
void RecordingObserver::OnChatAddBuddy(const char* address) { events.push_back(Line({"addbuddy", address})); }
void RecordingObserver::OnChatRemoveBuddy(const char* address) { events.push_back(Line({"removebuddy", address})); }

void RecordingObserver::OnChatBuddyRequest(const char* address, const char* message)
{
    events.push_back(Line({"request", address, message}));
}

void RecordingObserver::OnChatRoomInvitation(const char* room, const char* inviter, const char* reason,
                                             const char* password)
{
    events.push_back(Line({"invitation", room, inviter, reason, password}));
}

void RecordingObserver::OnChatRoomMessage(const char* room, const char* nick, const char* text)
{
    events.push_back(Line({"roommsg", room, nick, text}));
}

void RecordingObserver::OnChatRoomFound(const char* address, const char* name)
{
    events.push_back(Line({"found", address, name}));
}

void RecordingObserver::OnChatRoomPresence(const char* room, const char* nick, int state)
{
    events.push_back(Line({"roompresence", room, nick, std::to_string(state)}));
}

void RecordingObserver::OnChatRoomInvitationDecline(const char*, const char*, const char*)
{
    events.push_back("decline");
}

void RecordingObserver::OnChatRoomConfigResult(const char* room, bool success)
{
    events.push_back(Line({"config", room, success ? "1" : "0"}));
}

// The text and its time are pushed together, so sentAt[i] belongs to sent[i]; clear both or
// neither. Incoming text gets no time.
void XmlTap::handleLog(gloox::LogLevel, gloox::LogArea area, const std::string& message)
{
    if (area == gloox::LogAreaXmlOutgoing) {
        sent.push_back(message);
        sentAt.push_back(NowMs());
    } else if (area == gloox::LogAreaXmlIncoming) {
        received.push_back(message);
    }
}

// Counts logged entries, not occurrences: two matches in one entry add one, and a piece split over
// two entries is not found.
int XmlTap::CountSent(const std::string& piece) const
{
    int n = 0;
    for (const std::string& s : sent)
        n += s.find(piece) != std::string::npos;
    return n;
}

int XmlTap::CountReceived(const std::string& piece) const
{
    int n = 0;
    for (const std::string& s : received)
        n += s.find(piece) != std::string::npos;
    return n;
}

void ChatServerTest::SetUp()
{
    // One namespace for the process: the server started by the first test serves the later ones.
    static bool s_entered = false;
    if (!s_entered) {
        GV_ENTER_PRIVATE_NETWORK();
        s_entered = true;
    }
}

void ChatServerTest::TearDown()
{
    // Clients go before the server, as players leave before the service shuts down.
    for (auto& user : m_users) {
        if (user->chat) {
            user->chat->Logout();
            // ChatUser holds the client by raw pointer and has no destructor of its own, so
            // clearing m_users alone would leak it. The observer and tap it was given are still
            // alive here.
            delete user->chat;
            user->chat = nullptr;
        }
    }
    m_users.clear();
    m_server.reset();
}

bool ChatServerTest::StartServer(ProsodyOptions options)
{
    // Accounts given by the caller replace the default three; they are not added to them.
    if (options.users.empty())
        options.users = {{"alice", "alpha-pass"}, {"bob", "bravo-pass"}, {"carol", "charlie-pass"}};
    m_server = std::make_unique<ProsodyServer>();
    std::string reason;
    const bool started = m_server->Start(options, &reason);
    EXPECT_TRUE(started) << reason;
    m_caFile = m_server->CACertFile();
    return started;
}

// Without an argument the path comes from m_caFile, which is empty until StartServer has run.
// Passing another file lets a test log in with an authority that is not the server's.
CVXPlayerChatSettings ChatServerTest::Settings(const std::string* caFile)
{
    return CVXPlayerChatSettings{ProsodyServer::kHost, ProsodyServer::kDomain, ProsodyServer::kRoomDomain,
                                 ProsodyServer::kPort, caFile ? caFile->c_str() : m_caFile.c_str()};
}

// The client keeps pointers into the ChatUser, so the user is allocated on its own: when m_users
// grows, only the unique_ptr moves and the returned reference stays valid until TearDown.
ChatUser& ChatServerTest::NewUser(const std::string& name, const std::string& password)
{
    m_users.push_back(std::make_unique<ChatUser>());
    ChatUser& user = *m_users.back();
    user.name = name;
    user.password = password;
    user.chat = new CVXPlayerChat;
    user.chat->RegisterChatObserver(&user.observer);
    user.chat->RegisterChatRoomObserver(&user.observer);
    return user;
}

bool ChatServerTest::LoginAndWait(ChatUser& user, const CVXPlayerChatSettings* settings)
{
    const CVXPlayerChatSettings deployment = settings ? *settings : Settings();
    // Only events after this position count, so a "connected" line left by an earlier login of the
    // same user cannot end the wait.
    const size_t before = user.observer.events.size();
    if (!user.chat->Login(user.name.c_str(), user.password.c_str(), deployment))
        return false;
    // The tap is attached after Login has returned, and to the client that GetClient gives at that
    // moment.
    if (user.chat->GetClient())
        user.chat->GetClient()->logInstance().registerLogHandler(
            gloox::LogLevelDebug, gloox::LogAreaXmlIncoming | gloox::LogAreaXmlOutgoing, &user.tap);
    auto outcome = [&](const char* prefix) {
        for (size_t i = before; i < user.observer.events.size(); ++i)
            if (user.observer.events[i].rfind(prefix, 0) == 0)
                return true;
        return false;
    };
    // A disconnection ends the wait early instead of using up the time limit, and the result is
    // then false unless a connection was also recorded.
    PumpUntil([&] { return outcome("connected") || outcome("disconnect"); });
    return outcome("connected");
}

// The condition is tested before the first Update, so one that already holds returns at once, and
// again after the last round before the deadline is looked at.
bool ChatServerTest::PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const long long deadline = NowMs() + timeoutMs;
    while (!condition()) {
        if (NowMs() > deadline)
            return false;
        for (auto& user : m_users)
            if (user->chat)
                user->chat->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ChatServerTest::PumpFor(int ms)
{
    // The condition never holds, so only the deadline ends the loop; the false result is expected.
    PumpUntil([] { return false; }, ms);
}

} // namespace chattest
