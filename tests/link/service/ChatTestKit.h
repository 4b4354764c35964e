#pragma once
// What the chat tests share: an observer that records every chat callback as a line of text, a
// tap on a client's XMPP traffic, the pump that drives clients frame by frame until something
// happens (always with a deadline), and the fixture that starts a Prosody server in the test's
// own network namespace.

#include "link/service/ProsodyServer.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerObserver.h"

#include <gloox/loghandler.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace chattest {

// Records the chat callbacks in order, one line each, e.g. "roompresence alice@rooms.chat.test|bob|1".
class RecordingObserver : public CVXPlayerObserver {
public:
    std::vector<std::string> events;

    // Lines equal to the text.
    int Count(const std::string& line) const;
    // Lines beginning with the text.
    int CountPrefix(const std::string& prefix) const;
    bool Has(const std::string& line) const { return Count(line) > 0; }
    // The first line beginning with the text after position from; empty when none.
    std::string FindPrefix(const std::string& prefix) const;

    void OnChatConnected() override;
    void OnChatDisconnect(int code) override;
    void OnChatRoster(const char*, const char*, const char*, int) override;
    void OnChatRosterPresence(const char* address, const char* name, const char* group, int presence) override;
    void OnChatSession(char* peer) override;
    void OnChatMessage(char* from, char* body) override;
    void OnChatAddBuddy(const char* address) override;
    void OnChatRemoveBuddy(const char* address) override;
    void OnChatBuddyRequest(const char* address, const char* message) override;
    void OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char* password) override;
    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override;
    void OnChatRoomFound(const char* address, const char* name) override;
    void OnChatRoomPresence(const char* room, const char* nick, int state) override;
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override;
    void OnChatRoomConfigResult(const char* room, bool success) override;
};

// Everything a client writes to and reads from the stream (after TLS, as XML text).
class XmlTap : public gloox::LogHandler {
public:
    std::vector<std::string> sent;
    std::vector<std::string> received;
    std::vector<long long> sentAt; // steady-clock milliseconds of each sent piece

    void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;
    int CountSent(const std::string& piece) const;
    int CountReceived(const std::string& piece) const;
};

long long NowMs();

// One chat user of a test: the client, its observer and its tap.
struct ChatUser {
    std::string name;
    std::string password;
    CVXPlayerChat* chat = nullptr;
    RecordingObserver observer;
    XmlTap tap;
};

class ChatServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server with the accounts alice, bob and carol (and the options given).
    bool StartServer(ProsodyOptions options = ProsodyOptions());
    // The deployment settings of the running server, trusting the given authority (default: the
    // server's own).
    CVXPlayerChatSettings Settings(const std::string* caFile = nullptr);

    // A new client for one of the accounts; the test owns it through the fixture.
    ChatUser& NewUser(const std::string& name, const std::string& password);
    // Logs in and waits for OnChatConnected (or a disconnection).
    bool LoginAndWait(ChatUser& user, const CVXPlayerChatSettings* settings = nullptr);
    // Pumps every client of the test once per frame until the condition holds or the time is
    // up; the condition's result.
    bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 15000);
    // Pumps for a while regardless (for "nothing more happens" checks after a positive wait).
    void PumpFor(int ms);

    std::unique_ptr<ProsodyServer> m_server;
    std::vector<std::unique_ptr<ChatUser>> m_users;
    std::string m_caFile;
};

} // namespace chattest
