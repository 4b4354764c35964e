// End to end: the online chat under a private X server, with the test web service and a chat
// server on loopback inside a network namespace of the test's own, in English, French and
// Spanish. The player logs in, opens the chat from the main menu, talks with a second player (an
// XMPP client of the test's own) in colours, picks his colour, opens a second room, takes a
// room invitation, answers the questions and finally accepts a match invitation, which leaves the
// online service. One language walks by keys, the others by mouse; a picture of each screen is
// kept under build/shots/online/<language>/.
#include "link/service/OnlineWalk.h"
#include "link/service/ProsodyServer.h"
#include "link/service/TestAccount.h"
#include "link/service/TestService.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerChatRoom.h"
#include "link/service/VXPlayerObserver.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using gvtest::SleepMs;

using gvtest::kPassword;
using gvtest::kUser;
using gvtest::Language;

// The second player: a chat client pumped on a thread of its own; the test reaches it only
// under the lock.
class ChatPeer : public CVXPlayerObserver {
public:
    ~ChatPeer()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (CVXPlayerChatRoom* room : m_rooms)
            delete room;
        if (m_pChat) {
            m_pChat->Logout();
            delete m_pChat;
        }
    }
    bool Login(const std::string& ca)
    {
        m_pChat = new CVXPlayerChat();
        m_pChat->RegisterChatObserver(this);
        m_pChat->RegisterChatRoomObserver(this);
        const CVXPlayerChatSettings settings{chattest::ProsodyServer::kHost, chattest::ProsodyServer::kDomain,
                                             chattest::ProsodyServer::kRoomDomain, chattest::ProsodyServer::kPort,
                                             ca.c_str()};
        if (!m_pChat->Login("ann", "ann-pass", settings))
            return false;
        m_thread = std::thread([this] {
            while (!m_bStop) {
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_pChat->Update();
                }
                SleepMs(5);
            }
        });
        return Wait([this] { return m_pChat->IsConnected(); });
    }
    // Runs f under the lock.
    void Do(const std::function<void(CVXPlayerChat*)>& f)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        f(m_pChat);
    }
    CVXPlayerChatRoom* Keep(CVXPlayerChatRoom* room)
    {
        m_rooms.push_back(room);
        return room;
    }
    bool Wait(const std::function<bool()>& done, int ms = 15000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (done())
                    return true;
            }
            SleepMs(20);
        }
        return false;
    }
    int Presences(const std::string& nick)
    {
        return m_nPresences[nick];
    }
    // Whether the room service took the configuration of a room Ann made (others can join it).
    bool Open(const std::string& room) const { return m_open.count(room) > 0; }

    void OnChatRoomConfigResult(const char* room, bool success) override
    {
        if (success && room)
            m_open.insert(room);
    }

    void OnChatRoomPresence(const char*, const char* nick, int state) override
    {
        if (state == 1)
            ++m_nPresences[nick ? nick : ""];
    }

private:
    CVXPlayerChat* m_pChat = nullptr;
    std::vector<CVXPlayerChatRoom*> m_rooms;
    std::map<std::string, int> m_nPresences;
    std::set<std::string> m_open;
    std::mutex m_lock;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
};

using chattest::Room;

class ChatEndToEnd : public ::testing::TestWithParam<Language>, protected gvtest::OnlineWalk {
protected:
    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        std::string why;
        if (!x.Start())
            GTEST_SKIP() << x.Error();
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts[kUser] = {kPassword, "1001", "kai@example.org", "FR"};
        service->friends = {"2001^ann^FR^4.5,1,9^12^2^^3^FR^^2010-06-01 10:00:00"};
        chat = std::make_unique<chattest::ProsodyServer>();
        chattest::ProsodyOptions options;
        options.users = {{kUser, kPassword}, {"ann", "ann-pass"}};
        ASSERT_TRUE(chat->Start(options, &why)) << why;
        Prepare(GetParam().folder);
    }
    void TearDown() override
    {
        StopGame();
        peer.reset();
        chat.reset();
        service.reset();
    }

    bool StartGame() { return OnlineWalk::StartGame(GetParam().locale, *chat); }
    static std::string Mode(int mode) { return "[CVLiveStateChat] mode " + std::to_string(mode) + "\n"; }

    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<chattest::ProsodyServer> chat;
    std::unique_ptr<ChatPeer> peer;
};

TEST_P(ChatEndToEnd, TalkInRoomsAnswerInvitationsAndLeaveForAMatch)
{
    const bool keys = GetParam().keys;
    ASSERT_TRUE(StartGame()) << game->Log();
    peer = std::make_unique<ChatPeer>();
    ASSERT_TRUE(peer->Login(chat->CACertFile()));

    // Title, multiplayer, the online service, the login, the main menu.
    ASSERT_TRUE(PressUntil([&] { ClickArea(0, "multi"); }, "[CMenuFactory] menu 50\n")) << game->Log();
    ASSERT_TRUE(PressUntil([&] { ClickArea(50, "online"); }, "[CVLiveStateLogin] page 1\n", 3)) << game->Log();
    Field(240, 104, kUser);
    Field(240, 153, kPassword);
    ASSERT_TRUE(PressUntil([&] { ClickAt(240, 231); }, "[CVLiveStateLogin] logged in\n", 5)) << game->Log();
    SleepMs(1500);

    // The chat button opens the user's own room (the hub takes no press while it waits for the
    // service, which a loaded machine makes slow).
    ASSERT_TRUE(PressUntil([&] { ClickAt(402, 245); }, "[CVLiveStateChat] open\n", 20)) << game->Log();
    ASSERT_TRUE(WaitCount("[CVLiveStateChat] room ready kai\n", 1)) << game->Log();
    ASSERT_TRUE(WaitCount(Mode(1), 1)) << game->Log();
    // Until the room service has taken the room's configuration it turns others away.
    ASSERT_TRUE(WaitCount("[CVLiveStateChat] room open kai\n", 1)) << game->Log();

    // Ann comes into the room and talks in two colours.
    CVXPlayerChatRoom* annRoom = nullptr;
    peer->Do([&](CVXPlayerChat* c) { annRoom = c->AcceptRoomInvitation(Room(kUser).c_str(), "ann"); });
    peer->Keep(annRoom);
    ASSERT_TRUE(peer->Wait([&] { return peer->Presences("ann") > 0; }));
    SleepMs(1000);
    peer->Do([&](CVXPlayerChat*) {
        annRoom->SendColouredMessage(2, "Hello Kai! Ready for the cup tonight?");
        annRoom->SendColouredMessage(6, "I have been practising free kicks all week, so watch out for the top corner.");
    });
    SleepMs(2500);
    Shot("chat_01_room");

    // Kai answers: the input bar opens the editor.
    if (keys)
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, "[CVLiveStateEdit] open\n", 3)) << game->Log();
    else
        ASSERT_TRUE(PressUntil([&] { ClickAt(220, 300); }, "[CVLiveStateEdit] open\n", 3)) << game->Log();
    Type("Always ready");
    Shot("chat_02_typing");
    ASSERT_TRUE(PressUntil([&] { Key("Return"); }, "[CVLiveStateEdit] closed\n", 3)) << game->Log();
    SleepMs(2000);
    Shot("chat_03_answered");

    // The colour picker: the sixth colour, then OK.
    if (keys) {
        Keys("Right", 5); // the room's tab, the new-room tab, send, leave, colour
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, Mode(3), 2)) << game->Log();
        Key("Right");
        Key("Down");
    } else {
        ASSERT_TRUE(PressUntil([&] { ClickAt(24, 299); }, Mode(3), 3)) << game->Log();
        ClickAt(180, 160);
    }
    SleepMs(500);
    Shot("chat_04_colour");
    if (keys)
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, Mode(1), 2)) << game->Log();
    else
        ASSERT_TRUE(PressUntil([&] { ClickAt(241, 214); }, Mode(1), 3)) << game->Log();

    // A second room from the new-room tab.
    if (keys) {
        Keys("Right", 2); // the room's tab, the new-room tab
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, "[CVLiveStateChat] room ready 2-kai\n", 2)) << game->Log();
    } else {
        ASSERT_TRUE(PressUntil([&] { ClickAt(200, 11); }, "[CVLiveStateChat] room ready 2-kai\n", 3)) << game->Log();
    }
    SleepMs(1000);
    Shot("chat_05_second_room");

    // Ann invites Kai into her own room: the invitation comes over the chat; yes joins it.
    CVXPlayerChatRoom* annOwn = nullptr;
    peer->Do([&](CVXPlayerChat* c) { annOwn = c->CreateChatRoom("ann", "ann"); });
    peer->Keep(annOwn);
    ASSERT_TRUE(peer->Wait([&] { return peer->Open(Room("ann")); }));
    peer->Do([&](CVXPlayerChat*) { annOwn->Invite(kUser, "Come to my room!"); });
    ASSERT_TRUE(WaitCount("[CVLiveStateChatInvitation] 1 waiting\n", 1)) << game->Log();
    SleepMs(1500);
    Shot("chat_06_invitation");
    if (keys)
        Key("Return");
    else
        ClickAt(302, 206);
    ASSERT_TRUE(WaitCount("[CVLiveStateChat] room ready ann\n", 1)) << game->Log();
    SleepMs(1000);
    Shot("chat_07_three_rooms");

    // The leave question, answered no.
    if (keys) {
        Keys("Right", 6); // three tabs, the new-room tab, send, leave
        ASSERT_TRUE(PressUntil([&] { Key("Return"); }, Mode(5), 2)) << game->Log();
    } else {
        ASSERT_TRUE(PressUntil([&] { ClickAt(39, 211); }, Mode(5), 3)) << game->Log();
    }
    SleepMs(500);
    Shot("chat_08_leave_question");
    if (keys)
        Key("Escape");
    else
        ClickAt(175, 206);
    ASSERT_TRUE(WaitCount(Mode(1), Count(Mode(1)))) << game->Log();

    // A match invitation: yes logs out and hands the game over, which leaves the service.
    CVXPlayerChatRoom* match = nullptr;
    peer->Do([&](CVXPlayerChat* c) { match = c->CreateChatRoom("-gameinv-ann", "ann"); });
    peer->Keep(match);
    SleepMs(1500);
    const int waiting = Count("[CVLiveStateChatInvitation] 1 waiting\n");
    peer->Do([&](CVXPlayerChat*) { match->Invite(kUser, "A friendly match?"); });
    ASSERT_TRUE(WaitCount("[CVLiveStateChatInvitation] 1 waiting\n", waiting + 1)) << game->Log();
    SleepMs(1500);
    Shot("chat_09_match_invitation");
    if (keys)
        Key("Return");
    else
        ClickAt(302, 206);
    ASSERT_TRUE(WaitCount("[CGame] the online service is left\n", 1)) << game->Log();
    EXPECT_GE(service->RequestCount(), 1u);
    bool loggedOut = false;
    for (const auto& r : service->Requests())
        loggedOut = loggedOut || r.Function() == 17;
    EXPECT_TRUE(loggedOut) << "the service's session ended before the hand-over";
    SleepMs(1000);
    Shot("chat_10_handed_over");
}

INSTANTIATE_TEST_SUITE_P(Languages, ChatEndToEnd,
                         ::testing::Values(Language{"en_GB.UTF-8", "en", false}, Language{"fr_FR.UTF-8", "fr", true},
                                           Language{"es_ES.UTF-8", "es", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.folder); });

} // namespace
