// The chat client against a real XMPP server (Prosody in the test's own network namespace):
// login and roster, subscriptions, presence, rooms, invitations, one-to-one messages, the
// keep-alive, and every failure the screens must hear of.

#include "link/service/ChatTestKit.h"
#include "link/service/VXPlayerChatRoom.h"
#include "link/service/VXPlayerChatSession.h"

#include <gloox/client.h>
#include <gloox/rostermanager.h>

#include <algorithm>
#include <string>

namespace chattest {
namespace {

const char* const kRoom = "alice@rooms.chat.test";

class ChatTest : public ChatServerTest {
protected:
    void SetUp() override
    {
        ChatServerTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(StartServer());
    }

    ChatUser& LoggedIn(const std::string& name, const std::string& password)
    {
        ChatUser& user = NewUser(name, password);
        EXPECT_TRUE(LoginAndWait(user)) << name << " did not log in";
        return user;
    }

    // a asks b to be buddies and b accepts: a's pending request approves b's request back.
    void MakeBuddies(ChatUser& a, const char* aName, ChatUser& b, const char* bName)
    {
        char lowered[64];
        CVXPlayerChat::ToLower(a.name.c_str(), lowered, sizeof lowered);
        const std::string aAddress = std::string(lowered) + "@chat.test";
        CVXPlayerChat::ToLower(b.name.c_str(), lowered, sizeof lowered);
        const std::string bAddress = std::string(lowered) + "@chat.test";
        ASSERT_EQ(a.chat->AddBuddy(bAddress.c_str(), bName, "Friends", "fancy a match?"), 1);
        ASSERT_TRUE(PumpUntil([&] { return b.observer.Has("request " + aAddress + "|fancy a match?"); }));
        ASSERT_EQ(b.chat->AcceptBuddyRequest(aAddress.c_str(), aName, "Friends"), 1);
        ASSERT_TRUE(PumpUntil([&] {
            return a.observer.Has("addbuddy " + bAddress) && b.observer.Has("addbuddy " + aAddress) &&
                   a.observer.Has("presence " + bAddress + "|" + bName + "|Friends|1") &&
                   b.observer.Has("presence " + aAddress + "|" + aName + "|Friends|1");
        }));
    }
};

TEST_F(ChatTest, BuddiesSubscribeAndSeeEachOther)
{
    ChatUser& alice = LoggedIn("Alice", "alpha-pass"); // logs in under the lower-cased name
    ChatUser& bob = LoggedIn("bob", "bravo-pass");
    EXPECT_EQ(alice.chat->GetClient()->jid().full(), "alice@chat.test/CVXPlayerChat");

    MakeBuddies(alice, "Ally", bob, "Bee");
    // Bob's request back matched Alice's own request: approved without asking her.
    EXPECT_EQ(alice.observer.CountPrefix("request "), 0);
    EXPECT_EQ(alice.chat->GetPendingBuddyCount(), 0);
    EXPECT_EQ(bob.observer.Count("request alice@chat.test|fancy a match?"), 1);

    // Anyone else's request reaches the screen once and waits for the user's answer.
    ChatUser& carol = LoggedIn("carol", "charlie-pass");
    ASSERT_EQ(carol.chat->AddBuddy("alice@chat.test", "Ally", "Friends", "hello"), 1);
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has("request carol@chat.test|hello"); }));
    ASSERT_EQ(alice.chat->RejectBuddyRequest("carol@chat.test"), 1);
    PumpFor(200);
    EXPECT_EQ(alice.observer.Count("request carol@chat.test|hello"), 1);
    EXPECT_EQ(alice.observer.CountPrefix("addbuddy carol"), 0);

    // A removed buddy is reported as such.
    ASSERT_EQ(alice.chat->RemoveBuddy("bob@chat.test"), 1);
    EXPECT_TRUE(PumpUntil([&] { return alice.observer.Has("removebuddy bob@chat.test"); }));
}

TEST_F(ChatTest, PresenceChangesReachTheScreensInTheirNumbering)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");
    MakeBuddies(alice, "Ally", bob, "Bee");

    const struct {
        gloox::Presence::PresenceType presence;
        int value;
    } changes[] = {
        {gloox::Presence::Chat, 2}, {gloox::Presence::Away, 3},      {gloox::Presence::DND, 4},
        {gloox::Presence::XA, 5},   {gloox::Presence::Available, 1},
    };
    for (const auto& change : changes) {
        alice.observer.events.clear();
        bob.chat->GetClient()->setPresence(change.presence, 5, "");
        const std::string expected = "presence bob@chat.test|Bee|Friends|" + std::to_string(change.value);
        EXPECT_TRUE(PumpUntil([&] { return alice.observer.Has(expected); })) << expected;
    }

    // An item in two groups is reported once per group.
    alice.chat->GetClient()->rosterManager()->add(gloox::JID("bob@chat.test"), "Bee",
                                                 gloox::StringList{"Friends", "Rivals"});
    ASSERT_TRUE(PumpUntil([&] { return alice.tap.CountReceived("Rivals") > 0; }));
    alice.observer.events.clear();
    bob.chat->GetClient()->setPresence(gloox::Presence::Away, 5, "");
    EXPECT_TRUE(PumpUntil([&] {
        return alice.observer.Has("presence bob@chat.test|Bee|Friends|3") &&
               alice.observer.Has("presence bob@chat.test|Bee|Rivals|3");
    }));

    // Logging out shows as unavailable.
    alice.observer.events.clear();
    bob.chat->Logout();
    EXPECT_TRUE(PumpUntil([&] {
        return alice.observer.Has("presence bob@chat.test|Bee|Friends|6") &&
               alice.observer.Has("presence bob@chat.test|Bee|Rivals|6");
    }));
}

TEST_F(ChatTest, ARoomIsCreatedJoinedAndTalkedIn)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");

    CVXPlayerChatRoom* aliceRoom = alice.chat->CreateChatRoom("Alice", "Alice");
    EXPECT_STREQ(aliceRoom->GetAddress(), kRoom);
    ASSERT_TRUE(PumpUntil([&] {
        return alice.observer.Has(std::string("config ") + kRoom + "|1") &&
               alice.observer.Has(std::string("roompresence ") + kRoom + "|alice|1");
    }));

    // The invitation names the inviter by user name.
    aliceRoom->Invite("bob", "come and play");
    const std::string invitation = std::string("invitation ") + kRoom + "|alice|come and play|";
    ASSERT_TRUE(PumpUntil([&] { return bob.observer.Has(invitation); }));
    CVXPlayerChatRoom* bobRoom = bob.chat->AcceptRoomInvitation(kRoom, "Bob");
    ASSERT_TRUE(PumpUntil([&] {
        return alice.observer.Has(std::string("roompresence ") + kRoom + "|bob|1") &&
               bob.observer.Has(std::string("roompresence ") + kRoom + "|alice|1") &&
               bob.observer.Has(std::string("roompresence ") + kRoom + "|bob|1");
    }));

    // A message in Bob's colour reaches both, the colour in front of the text.
    ASSERT_EQ(bobRoom->SendColouredMessage(3, "nice shot"), 1);
    const std::string posted = std::string("roommsg ") + kRoom + "|bob|\\3\\nice shot";
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has(posted) && bob.observer.Has(posted); }));
    int colour = 0;
    EXPECT_STREQ(CVXPlayerChatRoom::ParseMessageBody("\\3\\nice shot", &colour), "nice shot");
    EXPECT_EQ(colour, 3);

    // A peer's long text is cut before it reaches the screen.
    ASSERT_EQ(bobRoom->SendChatMessage(std::string(3000, 'z').c_str()), 1);
    const std::string cut = std::string("roommsg ") + kRoom + "|bob|" + std::string(kChatTextMax, 'z');
    EXPECT_TRUE(PumpUntil([&] { return alice.observer.Has(cut); }));

    // Room presence in the screens' states: extended away counts as away.
    const struct {
        gloox::Presence::PresenceType presence;
        int state;
    } changes[] = {{gloox::Presence::Away, 3}, {gloox::Presence::DND, 4}, {gloox::Presence::Chat, 2},
                   {gloox::Presence::XA, 3},   {gloox::Presence::Available, 1}};
    for (const auto& change : changes) {
        alice.observer.events.clear();
        bobRoom->GetMUCRoom()->setPresence(change.presence);
        const std::string expected = std::string("roompresence ") + kRoom + "|bob|" + std::to_string(change.state);
        EXPECT_TRUE(PumpUntil([&] { return alice.observer.Has(expected); })) << expected;
    }

    // The room service lists the public room.
    ASSERT_EQ(bob.chat->ListChatRoom(), 1);
    EXPECT_TRUE(PumpUntil([&] { return !bob.observer.FindPrefix(std::string("found ") + kRoom + "|").empty(); }));

    // Leaving sends the unavailable presence, which the others see as state 5.
    bobRoom->Leave();
    EXPECT_EQ(bob.tap.CountSent("type='unavailable'"), 1);
    EXPECT_TRUE(PumpUntil([&] { return alice.observer.Has(std::string("roompresence ") + kRoom + "|bob|5"); }));
    delete bobRoom;
    PumpFor(100);
    EXPECT_EQ(bob.tap.CountSent("type='unavailable'"), 1); // deleting a left room sends nothing more

    aliceRoom->Leave();
    delete aliceRoom;
}

TEST_F(ChatTest, ADeclinedInvitationGoesBackToTheInviterAndJoinsNothing)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");

    CVXPlayerChatRoom* room = alice.chat->CreateChatRoom("2-Alice", "alice");
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has("config 2-alice@rooms.chat.test|1"); }));
    room->Invite("bob", "second match");
    ASSERT_TRUE(PumpUntil([&] { return bob.observer.Has("invitation 2-alice@rooms.chat.test|alice|second match|"); }));


    ASSERT_EQ(bob.chat->RejectRoomInvitation("2-alice@rooms.chat.test", "alice", "bob"), 1);
    // The room service passes the decline on to the inviter; the screens are not troubled.
    ASSERT_TRUE(PumpUntil([&] { return alice.tap.CountReceived("<decline") > 0; }));
    PumpFor(100);
    EXPECT_EQ(alice.observer.CountPrefix("roompresence 2-alice@rooms.chat.test|bob"), 0);
    EXPECT_EQ(alice.observer.CountPrefix("decline"), 0);
    EXPECT_EQ(bob.observer.CountPrefix("roompresence"), 0);

    room->Leave();
    delete room;
}

TEST_F(ChatTest, RoomsLeftAfterTheSessionEndsSendNothing)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");
    CVXPlayerChatRoom* aliceRoom = alice.chat->CreateChatRoom("alice", "alice");
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has(std::string("config ") + kRoom + "|1"); }));
    CVXPlayerChatRoom* bobRoom = bob.chat->AcceptRoomInvitation(kRoom, "bob");
    CVXPlayerChatRoom* bobSecond = bob.chat->CreateChatRoom("bobs-room", "bob");
    ASSERT_TRUE(PumpUntil([&] {
        return alice.observer.Has(std::string("roompresence ") + kRoom + "|bob|1") &&
               bob.observer.Has("config bobs-room@rooms.chat.test|1");
    }));

    // Bob's session ends with his rooms still open: the client object goes with it, so leaving
    // and deleting them afterwards must not reach it.
    bob.chat->Logout();
    EXPECT_EQ(bob.chat->GetClient(), nullptr);
    bobRoom->Leave();
    EXPECT_EQ(bobRoom->SendChatMessage("still there?"), 0);
    delete bobRoom;
    delete bobSecond; // never left: deleting it sends nothing either
    EXPECT_TRUE(PumpUntil([&] { return alice.observer.Has(std::string("roompresence ") + kRoom + "|bob|5"); }));

    // Bob comes back: a new session, new rooms.
    ASSERT_TRUE(LoginAndWait(bob));
    CVXPlayerChatRoom* again = bob.chat->AcceptRoomInvitation(kRoom, "bob");
    EXPECT_TRUE(PumpUntil([&] { return alice.observer.Count(std::string("roompresence ") + kRoom + "|bob|1") == 2; }));
    again->Leave();
    delete again;
    aliceRoom->Leave();
    delete aliceRoom;
}

TEST_F(ChatTest, ARoomReplaysOnlyItsRecentHistory)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");
    CVXPlayerChatRoom* aliceRoom = alice.chat->CreateChatRoom("alice", "alice");
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has(std::string("config ") + kRoom + "|1"); }));
    const int posted = CVXPlayerChatRoom::kHistoryMax + 5;
    for (int i = 1; i <= posted; ++i)
        aliceRoom->SendColouredMessage(1, ("goal " + std::to_string(i)).c_str());
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.CountPrefix(std::string("roommsg ") + kRoom) == posted; }));

    CVXPlayerChatRoom* bobRoom = bob.chat->AcceptRoomInvitation(kRoom, "bob");
    const std::string last = std::string("roommsg ") + kRoom + "|alice|\\1\\goal " + std::to_string(posted);
    ASSERT_TRUE(PumpUntil([&] { return bob.observer.Has(last); }));
    PumpFor(200);
    EXPECT_EQ(bob.observer.CountPrefix(std::string("roommsg ") + kRoom), CVXPlayerChatRoom::kHistoryMax);
    EXPECT_FALSE(bob.observer.Has(std::string("roommsg ") + kRoom + "|alice|\\1\\goal 5"));
    EXPECT_TRUE(bob.observer.Has(std::string("roommsg ") + kRoom + "|alice|\\1\\goal 6"));
    EXPECT_EQ(bob.tap.CountSent("maxstanzas='" + std::to_string(CVXPlayerChatRoom::kHistoryMax) + "'"), 1);

    bobRoom->Leave();
    delete bobRoom;
    aliceRoom->Leave();
    delete aliceRoom;
}

TEST_F(ChatTest, OneToOneMessagesKeepOneSessionPerPeer)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");

    ASSERT_EQ(alice.chat->SendChatMessage("bob", "good game"), 1);
    ASSERT_EQ(alice.chat->SendChatMessage("bob", "rematch?"), 1);
    ASSERT_TRUE(PumpUntil([&] { return bob.observer.Has("message alice@chat.test|rematch?"); }));
    EXPECT_EQ(bob.observer.Count("session alice@chat.test"), 1);
    EXPECT_EQ(bob.observer.events.front(), "connected");
    EXPECT_EQ(bob.observer.events[1], "session alice@chat.test");
    EXPECT_EQ(bob.observer.events[2], "message alice@chat.test|good game");
    // Alice opened one session, addressed to the resource outgoing sessions use; she shows as
    // composing once, then both texts go out with their subject.
    EXPECT_EQ(alice.tap.CountSent("to='bob@chat.test/spark'"), 3);
    EXPECT_EQ(alice.tap.CountSent("<composing xmlns='http://jabber.org/protocol/chatstates'/>"), 1);
    EXPECT_EQ(alice.tap.CountSent("<subject>CVXPlayer</subject>"), 2);

    // Bob answers in the same session: Alice sees the message and no new session.
    ASSERT_EQ(bob.chat->SendChatMessage("alice", "sure"), 1);
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has("message bob@chat.test|sure"); }));
    EXPECT_EQ(alice.observer.CountPrefix("session "), 0);

    // A long text is cut to what the screens take.
    ASSERT_EQ(bob.chat->SendChatMessage("alice", std::string(4000, 'q').c_str()), 1);
    EXPECT_TRUE(PumpUntil([&] { return alice.observer.Has("message bob@chat.test|" + std::string(kChatTextMax, 'q')); }));

    // Alice comes back with a new session of her own; Bob keeps one entry for her.
    alice.chat->Logout();
    ASSERT_TRUE(LoginAndWait(alice));
    ASSERT_EQ(alice.chat->SendChatMessage("bob", "back again"), 1);
    ASSERT_TRUE(PumpUntil([&] { return bob.observer.Has("message alice@chat.test|back again"); }));
    EXPECT_EQ(bob.observer.Count("session alice@chat.test"), 1);
}

TEST_F(ChatTest, WhitespaceKeepsAnIdleConnectionAlive)
{
    const int idle = 400;
    ChatUser& alice = NewUser("alice", "alpha-pass");
    alice.chat->SetKeepAliveInterval(idle);
    const long long loginAt = NowMs();
    ASSERT_TRUE(LoginAndWait(alice));

    auto pings = [&] {
        std::vector<long long> at;
        for (size_t i = 0; i < alice.tap.sent.size(); ++i)
            if (alice.tap.sent[i] == " ")
                at.push_back(alice.tap.sentAt[i]);
        return at;
    };
    ASSERT_TRUE(PumpUntil([&] { return pings().size() >= 2; }, 10000));
    const std::vector<long long> first = pings();
    EXPECT_GT(first[0] - loginAt, idle);
    EXPECT_GE(first[1] - first[0], idle);

    // A one-to-one message is activity of the client's own: the next ping waits for it.
    ChatUser& bob = LoggedIn("bob", "bravo-pass");
    const size_t before = pings().size();
    const long long sentAt = NowMs();
    ASSERT_EQ(alice.chat->SendChatMessage("bob", "still here"), 1);
    ASSERT_TRUE(PumpUntil([&] { return pings().size() > before; }, 10000));
    EXPECT_GT(pings()[before] - sentAt, idle);
    EXPECT_TRUE(bob.observer.Has("message alice@chat.test|still here"));
}

TEST_F(ChatTest, EveryFailedLoginReachesTheScreen)
{
    const std::string otherAuthority = m_server->OtherCACertFile();
    const struct {
        const char* what;
        const char* password;
        int port;
        const std::string* authority;
        int code;
    } cases[] = {
        {"wrong password", "not-the-pass", ProsodyServer::kPort, nullptr, gloox::ConnAuthenticationFailed},
        {"untrusted certificate", "alpha-pass", ProsodyServer::kPort, &otherAuthority, gloox::ConnTlsFailed},
        {"nothing listening", "alpha-pass", ProsodyServer::kPort + 1, nullptr, gloox::ConnConnectionRefused},
    };
    for (const auto& c : cases) {
        ChatUser& alice = NewUser("alice", c.password);
        CVXPlayerChatSettings settings = Settings(c.authority);
        settings.port = c.port;
        EXPECT_FALSE(LoginAndWait(alice, &settings)) << c.what;
        EXPECT_EQ(alice.observer.events, std::vector<std::string>{"disconnect " + std::to_string(c.code)}) << c.what;
        EXPECT_FALSE(alice.chat->IsLoggedIn()) << c.what;
        // The password never travels in the clear, whatever happened.
        EXPECT_EQ(alice.tap.CountSent(c.password), 0) << c.what;
        // Nothing is pumped and nothing is sent once the connection is refused.
        const size_t sent = alice.tap.sent.size();
        EXPECT_EQ(alice.chat->SendChatMessage("bob", "hello?"), 0);
        PumpFor(50);
        EXPECT_EQ(alice.tap.sent.size(), sent) << c.what;
        EXPECT_FALSE(alice.chat->IsLoggedIn()) << c.what;
    }
}

TEST_F(ChatTest, AServerStoppedMidSessionEndsIt)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");
    CVXPlayerChatRoom* room = alice.chat->CreateChatRoom("alice", "alice");
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has(std::string("config ") + kRoom + "|1"); }));

    m_server->Stop();
    ASSERT_TRUE(PumpUntil([&] {
        return alice.observer.CountPrefix("disconnect ") == 1 && bob.observer.CountPrefix("disconnect ") == 1;
    }));
    EXPECT_NE(alice.observer.FindPrefix("disconnect "), "disconnect 0");
    EXPECT_FALSE(alice.chat->IsLoggedIn());

    // A message after the disconnection goes nowhere and does not revive the client.
    const size_t sent = alice.tap.sent.size();
    EXPECT_EQ(alice.chat->SendChatMessage("bob", "hello?"), 0);
    EXPECT_FALSE(alice.chat->IsLoggedIn());
    room->Leave();
    EXPECT_EQ(room->SendChatMessage("anyone?"), 0);
    delete room;
    PumpFor(100);
    EXPECT_EQ(alice.tap.sent.size(), sent);
    EXPECT_EQ(alice.observer.CountPrefix("disconnect "), 1);

    alice.chat->Logout();
    alice.chat->Logout();
    EXPECT_EQ(alice.chat->GetClient(), nullptr);
}

// A screen that leaves the service as soon as a room message arrives, from inside the callback.
class LeavingObserver : public RecordingObserver {
public:
    CVXPlayerChat* chat = nullptr;
    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override
    {
        RecordingObserver::OnChatRoomMessage(room, nick, text);
        chat->Logout();
        EXPECT_EQ(chat->Login("alice", "alpha-pass"), 0); // not from in here
    }
};

TEST_F(ChatTest, ALogoutFromInsideACallbackWaitsForTheReceiveToEnd)
{
    ChatUser& alice = LoggedIn("alice", "alpha-pass");
    ChatUser& bob = LoggedIn("bob", "bravo-pass");
    CVXPlayerChatRoom* aliceRoom = alice.chat->CreateChatRoom("alice", "alice");
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has(std::string("config ") + kRoom + "|1"); }));
    CVXPlayerChatRoom* bobRoom = bob.chat->AcceptRoomInvitation(kRoom, "bob");
    ASSERT_TRUE(PumpUntil([&] { return alice.observer.Has(std::string("roompresence ") + kRoom + "|bob|1"); }));

    LeavingObserver leaving;
    leaving.chat = alice.chat;
    alice.chat->RegisterChatRoomObserver(&leaving);
    for (int i = 0; i < 5; ++i)
        bobRoom->SendChatMessage("one of many");
    ASSERT_TRUE(PumpUntil([&] { return !leaving.events.empty(); }));
    EXPECT_FALSE(alice.chat->IsLoggedIn());
    EXPECT_EQ(alice.chat->GetClient(), nullptr);
    aliceRoom->Leave();
    delete aliceRoom;
    EXPECT_TRUE(PumpUntil([&] { return bob.observer.Has(std::string("roompresence ") + kRoom + "|alice|5"); }));

    // The next login, outside the callbacks, works as ever.
    alice.chat->RegisterChatRoomObserver(&alice.observer);
    EXPECT_TRUE(LoginAndWait(alice));
    bobRoom->Leave();
    delete bobRoom;
}

class ChatWithoutTlsTest : public ChatServerTest {};

TEST_F(ChatWithoutTlsTest, AServerWithoutTlsNeverSeesThePassword)
{
    ProsodyOptions options;
    options.tls = false;
    ASSERT_TRUE(StartServer(options));
    ChatUser& alice = NewUser("alice", "alpha-pass");
    EXPECT_FALSE(LoginAndWait(alice));
    EXPECT_EQ(alice.observer.events, std::vector<std::string>{"disconnect " + std::to_string(gloox::ConnTlsNotAvailable)});
    EXPECT_EQ(alice.tap.CountSent("<auth"), 0);
}

} // namespace
} // namespace chattest
