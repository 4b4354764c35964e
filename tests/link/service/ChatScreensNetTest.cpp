// The chat and invitation screens against a real chat server and the test web service, both on
// loopback inside a network namespace of the test's own. The user "kai" runs the screens through
// the shared online clients; "ann" is an XMPP client of the test's own.
#include "link/service/ChatTestKit.h"
#include "link/service/OnlineFiles.h"
#include "link/service/OnlineFixture.h"
#include "link/service/ProsodyServer.h"
#include "link/service/ProtectedStore.h"
#include "link/service/TestAccount.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerChatRoom.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/XPApi.h"
#include "link/service/Base64.h"
#include "screens/online/CVLive.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveStateChat.h"
#include "screens/online/VLiveWidgets.h"

#include <gloox/client.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using gvtest::TestService;

using gvtest::kPassword;
using gvtest::kUser;

// The screen the chat is opened from (a login screen would drop invitations).
class HubScreen : public CVLiveState {
public:
    explicit HubScreen(CVLiveStateHandler* host) : CVLiveState(host, false) {}
    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_MENU; }
    bool IsProcess() override { return false; }
};

using chattest::Room;

// Holds both ends of a conversation in one process: Kai is the session plus the screens of the
// host, Ann is a bare chat client. Frames updates all of them from one callback, so the tests read
// observers and taps without a lock, and anything that depends on a reply has to be waited for
// through Frames.
class ChatScreensNetTest : public gvtest::OnlineNetTest {
protected:
    std::unique_ptr<TestService> service;
    std::unique_ptr<chattest::ProsodyServer> chat;
    std::unique_ptr<CCVLive> host;
    // Null until SetUp has logged Kai in. The fixture owns the client and deletes it in TearDown,
    // while the rooms Ann makes belong to the test that asked for them.
    CVXPlayerChat* ann = nullptr;
    // Keeps Ann's chat events as lines of text with fields parted by bars, such as "roommsg
    // <room>|<nick>|<text>", which the tests match whole or by prefix.
    chattest::RecordingObserver annSaw;
    chattest::XmlTap annTap;
    // The raw XML of Kai's stream in both directions. RoomConfigured needs it to pair a request
    // with its answer.
    chattest::XmlTap kaiTap;

    void SetUp() override
    {
        OnlineNetTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // about here before more is built on it.
        if (HasFatalFailure())
            return;
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts[kUser] = {kPassword, "1001", "kai@example.org", "FR"};
        // Ann can be invited straight into a room (state 2); Bo is only online (state 1) and
        // Cy plays another game (3): they get a message instead.
        service->friends = {"2001^ann^FR^4.5,1,9^12^2^^3^FR^^2010-06-01 10:00:00",
                            "2002^bo^ES^3.0,0,1^5^1^^2^ES^^2010-06-01 10:00:00",
                            "2003^cy^GB^2.0,0,0^0^3^Goalvex^0^EN^^2010-06-01 10:00:00"};
        chat = std::make_unique<chattest::ProsodyServer>();
        chattest::ProsodyOptions options;
        options.users = {{kUser, kPassword}, {"ann", "ann-pass"}};
        std::string reason;
        ASSERT_TRUE(chat->Start(options, &reason)) << reason;
        // Written once the server has started, because the CA file's path is taken from it, and
        // before LoadConfig is called for Kai's chat further down.
        WriteConfig("http", std::string("ChatServer: ") + chattest::ProsodyServer::kHost +
                                "\nChatDomian: " + chattest::ProsodyServer::kDomain +
                                "\nChatRoomDomian: " + chattest::ProsodyServer::kRoomDomain +
                                "\nChatPort: " + std::to_string(chattest::ProsodyServer::kPort) +
                                "\nChatCAFile: " + chat->CACertFile() + "\n");
        ASSERT_TRUE(MakeOnlineDataFolder());
        session->OpenService();
        host = std::make_unique<CCVLive>(*session, nullptr, nullptr, nullptr, 0, nullptr, false);
        // Set before Initialize, so that the host starts on the hub and not on a login screen.
        host->SetLoginMaker([](CCVLive* h) -> CVLiveState* { return new HubScreen(h); });
        ASSERT_EQ(host->Initialize(), 1);

        // Kai logs in to the service and its chat as the login chain would.
        ASSERT_EQ(session->m_cv_login->SendLogin(kUser, kPassword, 0, 0, false, nullptr, "EN"), 1);
        // A result of 1 from SendLogin does not yet mean logged in. The wait ends as soon as the
        // request is over, whichever way it went, so the outcome is checked on its own afterwards.
        ASSERT_TRUE(Frames([&] { return !session->m_cv_login->IsBusy(); }));
        ASSERT_TRUE(session->m_cv_login->IsLoggedIn());
        session->m_cv_chat->LoadConfig();
        ASSERT_EQ(session->m_cv_chat->Login(kUser, kPassword), 1);
        // Attached straight after Login, before any further frames run, so that the later room
        // traffic is recorded. Without this tap RoomConfigured could never become true and
        // OpenChat would run into its time limit.
        if (session->m_cv_chat->GetClient())
            session->m_cv_chat->GetClient()->logInstance().registerLogHandler(
                gloox::LogLevelDebug, gloox::LogAreaXmlIncoming | gloox::LogAreaXmlOutgoing, &kaiTap);
        ASSERT_TRUE(Frames([&] { return session->m_cv_chat->IsConnected(); }));

        ann = new CVXPlayerChat();
        // Both observers are registered before the login, so no event of the connection or of a
        // room can come before there is someone to record it.
        ann->RegisterChatObserver(&annSaw);
        ann->RegisterChatRoomObserver(&annSaw);
        const CVXPlayerChatSettings settings{chattest::ProsodyServer::kHost, chattest::ProsodyServer::kDomain,
                                             chattest::ProsodyServer::kRoomDomain, chattest::ProsodyServer::kPort,
                                             nullptr};
        // The settings hold only a pointer to the path, so the string needs a name of its own to
        // stay alive through the Login call.
        const std::string ca = chat->CACertFile();
        CVXPlayerChatSettings trusted = settings;
        trusted.caFile = ca.c_str();
        ASSERT_EQ(ann->Login("ann", "ann-pass", trusted), 1);
        if (ann->GetClient())
            ann->GetClient()->logInstance().registerLogHandler(
                gloox::LogLevelDebug, gloox::LogAreaXmlIncoming | gloox::LogAreaXmlOutgoing, &annTap);
        ASSERT_TRUE(Frames([&] { return ann->IsConnected(); }));
    }
    void TearDown() override
    {
        // SetUp may have stopped early, before Ann existed. When she does exist she logs out
        // first, while the server is still there to hear it.
        if (ann) {
            ann->Logout();
            delete ann;
        }
        // The host was built on the session, so it goes before the session's service is closed.
        host.reset();
        // Kai's chat logs out while its server still runs: a stream the server ends under a
        // logged-in client takes the TLS library down with it.
        session->CloseService();
        chat.reset();
        service.reset();
        OnlineNetTest::TearDown();
    }

    // Frames of the host and of Ann's client until the condition holds (real time, bounded).
    bool Frames(const std::function<bool()>& done, int ms = 15000)
    {
        // Returns whether the condition was met within the time limit. Callers assert on the
        // result, so a timeout shows up as a failure at the line that waited.
        return Pump(
            [&] {
                session->Update();
                if (host)
                    host->Update();
                // Ann is still null while SetUp waits for Kai's login and for his chat connection.
                if (ann)
                    ann->Update();
            },
            done, ms);
    }
    void FramesFor(int ms)
    {
        // The condition is never true, so the frames run for the full time, and the false result
        // is of no interest.
        Frames([&] { return false; }, ms);
    }

    // The chat screen opened from the hub as its chat button opens it, with its room joined.
    CVLiveStateChat* OpenChat()
    {
        const char* user = CVLiveStateChat::OwnName(*session);
        auto* screen = new CVLiveStateChat(host.get(), session->m_cv_chat->CreateChatRoom(user, user));
        // This helper returns a value, and the ASSERT macros work only in functions returning
        // void, hence EXPECT. A failure here is recorded but the test carries on with the screen.
        EXPECT_EQ(host->PushCVLiveState(screen), 1);
        // In the room: its own presence came back (the screen may show the chat before, once the
        // friend list is in). Someone joining earlier would make the room first, and the room
        // stays locked to Kai until its maker configures it.
        EXPECT_TRUE(Frames([&] {
            return screen->GetMode() == CVLiveStateChat::MODE_CHAT && screen->GetCurrentRoom() &&
                   screen->GetCurrentRoom()->GetParticipantCount() >= 1;
        }));
        // The room service answered the maker's configuration: the room is open to others (one
        // joining before would be told there is no such room).
        EXPECT_TRUE(Frames([&] { return RoomConfigured(); }));
        return screen;
    }
    // Whether the room service has acknowledged Kai's room configuration.
    bool RoomConfigured() const
    {
        // Looks through what Kai sent for a room-owner request, takes its id, and searches what he
        // received for a result with the same id. Any one acknowledged request is enough, so this
        // suits the first room and does not tell later rooms apart.
        for (const std::string& sent : kaiTap.sent) {
            if (sent.find("muc#owner") == std::string::npos)
                continue;
            const size_t at = sent.find("id='");
            if (at == std::string::npos)
                continue;
            // Cuts out the whole attribute with both quotes. With id='ab' starting at 10, the
            // closing quote is at 16 and the length is 16 + 1 - 10 = 7. Keeping the closing quote
            // stops id='ab' from matching id='abc'.
            const std::string id = sent.substr(at, sent.find('\'', at + 4) + 1 - at);
            // The type is checked as well, since an error answer carries the same id as a result.
            for (const std::string& got : kaiTap.received)
                if (got.find(id) != std::string::npos && got.find("type='result'") != std::string::npos)
                    return true;
        }
        return false;
    }
    // Looks for a message after the screen has split the colour from the text, so the colour is
    // compared as a number. A room the screen doesn't know gives false, which lets Frames poll
    // this before the room exists.
    bool Received(CVLiveStateChat* screen, const std::string& room, const std::string& nick, const std::string& text,
                  int colour)
    {
        CVLiveStateChat::ChatRoomInfo* info = screen->GetInfo(room.c_str());
        if (!info)
            return false;
        for (const auto& m : info->messages)
            if (m.sender == nick && m.text == text && m.colour == colour)
                return true;
        return false;
    }
    // Counts over everything the service has recorded, not just since the last call. To see a new
    // request, take the count before and compare.
    int Asked(int function)
    {
        int n = 0;
        for (const TestService::Request& r : service->Requests())
            n += r.Function() == function;
        return n;
    }
    // Copies the newest match into a static, so the pointer outlives the loop. The next call that
    // finds a match overwrites it, so use one result before asking for another.
    const TestService::Request* LastRequest(int function)
    {
        static TestService::Request found;
        bool any = false;
        for (const TestService::Request& r : service->Requests())
            if (r.Function() == function) {
                found = r;
                any = true;
            }
        return any ? &found : nullptr;
    }
};

} // namespace

// On the wire a colour is a number between backslashes ahead of the text. The test covers a valid
// colour from Ann, a number that is no colour, and Kai's own pick going out.
TEST_F(ChatScreensNetTest, RoomTalkCarriesEachSpeakersColourBothWays)
{
    CVLiveStateChat* screen = OpenChat();
    CVXPlayerChatRoom* annRoom = ann->AcceptRoomInvitation(Room(kUser).c_str(), "ann");
    ASSERT_TRUE(Frames([&] { return screen->GetCurrentRoom()->GetParticipantCount() == 2; }));
    EXPECT_TRUE(screen->GetCurrentInfo()->isPrivate) << "two people talking";

    annRoom->SendColouredMessage(3, "hello kai");
    annRoom->SendChatMessage("\\12\\no such colour");
    // 12 is not a colour, so the text stays whole, prefix included, and the colour is 0. This
    // message was sent last, so once it is there the earlier one can be checked without waiting.
    ASSERT_TRUE(Frames([&] { return Received(screen, Room(kUser), "ann", "\\12\\no such colour", 0); }));
    EXPECT_TRUE(Received(screen, Room(kUser), "ann", "hello kai", 3));

    // Kai picks the sixth colour and types: his own message comes back from the room.
    screen->OnMenuItemClicked(CVLiveStateChat::ITEM_COLOUR);
    screen->HandleEvent(_event{false, 1, 91 + 78, 97 + 53});
    screen->OnMenuItemClicked(CVLiveStateChat::ITEM_CONFIRM_COLOUR);
    ASSERT_EQ(screen->GetOwnColour(), 5);
    // Writes straight into the screen's text buffer, in place of the editor a player would type
    // in.
    std::strcpy(screen->GetTypedText(), "hi ann");
    screen->OnMenuItemClicked(CVLiveStateChat::ITEM_SEND);
    // Ann's client sees the raw text with its prefix, while Kai's screen shows the same message
    // split into text and colour 5.
    ASSERT_TRUE(Frames([&] { return annSaw.Has("roommsg " + Room(kUser) + "|kai|\\5\\hi ann"); }));
    ASSERT_TRUE(Frames([&] { return Received(screen, Room(kUser), "kai", "hi ann", 5); }));
    delete annRoom;
}

// The three friends set up in the fixture differ in their sixth field, the state: 2 for Ann, 1 for
// Bo and 3 for Cy. Only Ann's leads to a room invitation; the others cause request 77 to the
// service.
TEST_F(ChatScreensNetTest, AFriendPickedForTheRoomIsInvitedOrSentAMessageByHisState)
{
    CVLiveStateChat* screen = OpenChat();
    const struct Case {
        const char* name;
        bool invited; // false: a service message instead
    } cases[] = {{"ann", true}, {"bo", false}, {"cy", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each friend, because Bo's message is still in the record when Cy's turn
        // comes: if Bo brought the count to 1, Cy's has to pass 1.
        const int messagesBefore = Asked(77);
        screen->OnMenuItemClicked(CVLiveStateChat::ITEM_INVITE);
        ASSERT_TRUE(Frames([&] { return host->GetCurState() != screen; }));
        ASSERT_EQ(host->GetCurState()->State(), CVLIVE_STATE_FRIENDS);
        // The friends screen writes the friend chosen and closes.
        std::strcpy(screen->GetPickBuffer(), c.name);
        // The name has to be in the buffer before the friends screen goes, so that the chat screen
        // finds it on coming back to the top.
        host->PopCVLiveState(true);
        if (c.invited) {
            // Waits for any invitation from Kai first and then compares the full line, so a wrong
            // reason fails at once instead of as a timeout.
            ASSERT_TRUE(Frames([&] { return annSaw.CountPrefix("invitation " + Room(kUser) + "|kai|") > 0; }));
            EXPECT_TRUE(annSaw.Has("invitation " + Room(kUser) + "|kai|" + host->GetString(159, StringManager::getLangIndexFromServer("FR")) + "|"))
                << "the reason in Ann's language";
        } else {
            ASSERT_TRUE(Frames([&] { return Asked(77) > messagesBefore; }));
            const TestService::Request* sent = LastRequest(77);
            ASSERT_NE(sent, nullptr);
            EXPECT_EQ(sent->Field("n"), c.name);
            std::string title;
            ASSERT_TRUE(Base64Decode(sent->Field("l").c_str(), title));
            // The language is the ninth field of the friend's entry, not the country in the third:
            // Cy has GB there but EN as his language.
            const int language = StringManager::getLangIndexFromServer(std::string(c.name) == "bo" ? "ES" : "EN");
            EXPECT_EQ(title, host->GetString(166, language));
        }
    }
    EXPECT_EQ(screen->GetMode(), CVLiveStateChat::MODE_CHAT);
}

// Kai is on the hub with no chat screen yet, so accepting has to create one. Refusing the next
// invitation must then leave that screen as it was.
TEST_F(ChatScreensNetTest, InvitationsAreAcceptedIntoTheChatOrDeclinedToTheInviter)
{
    CVXPlayerChatRoom* first = ann->CreateChatRoom("ann", "ann");
    CVXPlayerChatRoom* second = ann->CreateChatRoom("2-ann", "ann");
    ASSERT_TRUE(Frames([&] { return annSaw.CountPrefix("roompresence " + Room("2-ann") + "|ann|1") > 0; }));
    first->Invite(kUser, "talk?");
    // Nothing in the test opens the invitation screen; the host brings it up when the message
    // arrives. The cast gives null for any other screen, so the condition is just false until
    // then.
    ASSERT_TRUE(Frames([&] {
        auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
        return invitation && invitation->Count() == 1;
    }));
    auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
    EXPECT_EQ(invitation->Top()->inviter, "ann");
    EXPECT_EQ(invitation->Top()->reason, "talk?");
    invitation->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    CVLiveStateChat* screen = nullptr;
    ASSERT_TRUE(Frames([&] {
        screen = dynamic_cast<CVLiveStateChat*>(host->GetCurState());
        return screen && screen->GetMode() == CVLiveStateChat::MODE_CHAT;
    }));
    EXPECT_STREQ(screen->GetCurrentRoom()->GetAddress(), Room("ann").c_str());
    ASSERT_TRUE(Frames([&] { return annSaw.Has("roompresence " + Room("ann") + "|kai|1"); }));

    // The second invitation is refused: Ann's client hears the decline.
    second->Invite(kUser, "and here?");
    // This time the invitation covers the chat screen instead of the hub.
    ASSERT_TRUE(Frames([&] { return host->GetCurState()->State() == CVLIVE_STATE_INVITATION; }));
    host->GetCurState()->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_REFUSE);
    // Read from Ann's raw XML, which shows that the refusal really travelled through the server to
    // her.
    ASSERT_TRUE(Frames([&] { return annTap.CountReceived("<decline") > 0; }));
    EXPECT_EQ(host->GetCurState(), screen);
    // Kai never opened a room of his own here, so the one room is Ann's first.
    EXPECT_EQ(screen->RoomCount(), 1);
    delete first;
    delete second;
}

TEST_F(ChatScreensNetTest, WithEightRoomsOpenAFurtherInvitationIsDeclined)
{
    CVLiveStateChat* screen = OpenChat();
    // OpenChat has already made one room, so seven more bring the count to eight.
    for (int i = 0; i < 7; ++i)
        screen->OpenNewRoom();
    ASSERT_EQ(screen->RoomCount(), 8);
    ASSERT_TRUE(Frames([&] { return screen->GetMode() == CVLiveStateChat::MODE_CHAT; }));
    CVXPlayerChatRoom* room = ann->CreateChatRoom("ann", "ann");
    ASSERT_TRUE(Frames([&] { return annSaw.CountPrefix("roompresence " + Room("ann") + "|ann|1") > 0; }));
    room->Invite(kUser, "one more?");
    ASSERT_TRUE(Frames([&] { return host->GetCurState()->State() == CVLIVE_STATE_INVITATION; }));
    auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
    invitation->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    // With no place left, accepting shows a notice and sends a decline. The invitation screen
    // stays until the notice is pressed away, and only then is the chat back on top.
    EXPECT_TRUE(invitation->IsNoticeShown());
    ASSERT_TRUE(Frames([&] { return annTap.CountReceived("<decline") > 0; }));
    invitation->HandleEvent(_event{true, 1, 240, 160});
    ASSERT_TRUE(Frames([&] { return host->GetCurState() == screen; }));
    EXPECT_EQ(screen->RoomCount(), 8);
    delete room;
}

TEST_F(ChatScreensNetTest, ARoomThatDoesNotAnswerInThirtySecondsIsGivenUp)
{
    CVLiveStateChat* screen = OpenChat();
    // A room on a room service that does not exist: nothing ever answers for it.
    session->m_cv_chat->SetConferenceDomain("nowhere.chat.test");
    screen->OpenNewRoom();
    // Put back at once, so only the room just opened is addressed to the domain that does not
    // answer.
    session->m_cv_chat->SetConferenceDomain(chattest::ProsodyServer::kRoomDomain);
    ASSERT_EQ(screen->GetMode(), CVLiveStateChat::MODE_WAITING);
    // Half a second of real frames shows that the screen does wait, and does not give up on the
    // first update.
    FramesFor(500);
    EXPECT_EQ(screen->GetMode(), CVLiveStateChat::MODE_WAITING);
    // Moves the clock one second past the limit, so the timeout is reached without the test
    // waiting for it.
    Sockets().SetClockOffset(CVLiveStateChat::kJoinTimeoutMs + 1000);
    ASSERT_TRUE(Frames([&] { return screen->GetMode() == CVLiveStateChat::MODE_CHAT; }));
    EXPECT_EQ(screen->GetCurrentInfo()->messages.back().text, host->GetString(208));
    // It can be left like any other.
    screen->OnMenuItemClicked(CVLiveStateChat::ITEM_LEAVE);
    // Leaving asks a question first, and only the yes takes the dead room away, which brings the
    // count from 2 back to 1.
    screen->OnMenuItemClicked(CVLiveStateChat::ITEM_YES);
    EXPECT_EQ(screen->RoomCount(), 1);
}

TEST_F(ChatScreensNetTest, AMatchInvitationLogsOutOfTheServiceBeforeTheGameTakesOver)
{
    // The name's "-gameinv-" start is what sets this room apart from the chat rooms in the other
    // tests; the Invite call is the same.
    CVXPlayerChatRoom* room = ann->CreateChatRoom("-gameinv-ann", "ann");
    ASSERT_TRUE(Frames([&] { return annSaw.CountPrefix("roompresence " + Room("-gameinv-ann") + "|ann|1") > 0; }));
    room->Invite(kUser, "");
    ASSERT_TRUE(Frames([&] { return host->GetCurState()->State() == CVLIVE_STATE_INVITATION; }));
    auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
    // The number in brackets is how many invitations are waiting.
    EXPECT_EQ(std::string(invitation->GetMessageBox()->GetTitle()), std::string(host->GetString(189)) + "(1)");
    invitation->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    ASSERT_TRUE(Frames([&] { return host->IsExitRequested(); }));
    // Function 17 is the service's log-out. By the time the exit is requested it must have been
    // asked for exactly once.
    EXPECT_EQ(Asked(17), 1);
    EXPECT_NE(host->GetCurState(), invitation);
    delete room;
}

TEST_F(ChatScreensNetTest, ALostChatConnectionIsNotedInEveryRoomAndEndsTheSession)
{
    CVLiveStateChat* screen = OpenChat();
    screen->OpenNewRoom();
    // Waits until the second room is joined too, so that the loss meets two working rooms.
    ASSERT_TRUE(Frames([&] { return screen->GetMode() == CVLiveStateChat::MODE_CHAT; }));
    chat->Stop();
    ASSERT_TRUE(Frames([&] { return host->GetCurState()->State() == CVLIVE_STATE_DISCONNECT; }));
    // The chat screen lies under the disconnect screen and still holds its rooms, so each can be
    // checked for the note.
    for (int i = 0; i < screen->RoomCount(); ++i) {
        const std::string& last = screen->GetInfo(screen->RoomAt(i)->GetAddress())->messages.back().text;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. Only the first ten characters of the text are compared.
        EXPECT_EQ(last.rfind(std::string(host->GetString(162)).substr(0, 10), 0), 0u) << last;
    }
}
