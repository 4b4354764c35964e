// The online hub against the test web service and the test lobby, in a network namespace of the
// test's own: the requests that follow a login, in order, up to the lobby's match list; a failure
// at each step of that chain shows the service's notice and back leaves for the multiplayer page;
// and an invitation's answer whose partner is not ready yet is asked again no more often than
// every two seconds, given up after a minute, with back in reach all along. The online clock is
// moved by the test; the network waits run in real time.
#include "link/service/OnlineUtility.h"
#include "link/service/TestService.h"
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/Win32Socket.h"
#include "link/service/XPApi.h"
#include "link/service/LobbyPeer.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "link/service/TestLobby.h"
#include "platform/AppPath.h"
#include "platform/PlatformEvent.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/StayingLogin.h"
#include "screens/online/CVLive.h"
#include "screens/online/CustomControl.h"
#include "screens/online/StandInScreen.h"
#include "screens/online/VLiveStateMenu.h"
#include "screens/menu/ConfirmMenu.h"
#include "shell/Game.h"
#include "support/PrivateNetwork.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using S = COnlineState;
using Hub = CMPOnlineMainMenu;

using gvtest::kLobbyPort;
constexpr char kHubUser[] = "keeper9";
constexpr char kHubPassword[] = "gloves";

using gvtest::StayingLogin;

std::string ProfileRecord(const char* name)
{
    std::string r = "42^" + std::string(name) + "^GB^GB^avatar1^Safe hands";
    for (int v : {240, 12, 20, 5, 7, 32, 30})
        r += "^" + std::to_string(v);
    for (int k = 0; k < 28; ++k)
        r += "^" + std::to_string(k);
    return r + "^5^6";
}

class OnlineHubTest : public ::testing::Test {
protected:
    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<gvtest::TestLobby> lobby;
    std::unique_ptr<gvtest::MenuWorld> world;
    int clock = 0;
    // The other player, when a test has one.
    gvtest::LobbyPeer* peer = nullptr;

    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts[kHubUser] = {kHubPassword, "7001", "k@example.test", "GB"};
        service->accounts["striker7"] = {"boots", "7002", "s@example.test", "ES"};
        GoodReplies();
        lobby = std::make_unique<gvtest::TestLobby>(service.get(), kLobbyPort);
        ASSERT_TRUE(lobby->Running());
        world = std::make_unique<gvtest::MenuWorld>();
        ASSERT_TRUE(world->Ready()) << world->Error();
        world->Game()->SetCVLiveFirstScreen([](CCVLive* host) -> CVLiveState* { return new StayingLogin(host); });
        std::string app = world->Game()->GetApplicationPath();
        if (!app.empty() && app.back() != '/')
            app += '/';
        setApplicationPath((app + "goalvex").c_str());
        ASSERT_TRUE(gvtest::WriteFileBytes(app + "oconf.bar", gvtest::Bytes("CVGI: 20107\n"
                                                                            "XPlayerURL: http://127.0.0.1/xplayer/gateway.php\n"
                                                                            "XPPHPVerNo: 1.2.7\n")));
    }
    void TearDown() override
    {
        peer = nullptr;
        if (world)
            world->Game()->UnInitializeCorvaneLive(0);
        world.reset();
        lobby.reset();
        service.reset();
        setApplicationPath(nullptr);
    }
    // A fresh service and lobby (after a test stopped the service).
    void NewServer()
    {
        lobby.reset();
        service.reset();
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts[kHubUser] = {kHubPassword, "7001", "k@example.test", "GB"};
        GoodReplies();
        lobby = std::make_unique<gvtest::TestLobby>(service.get(), kLobbyPort);
        ASSERT_TRUE(lobby->Running());
    }
    // The service stops and the keep-alives fail until the third ends the session; false when
    // it did not end. A watch that has already counted three failures ignores every further one,
    // so it would hide whether this loss ends the session: that is a failure too.
    bool LoseTheService()
    {
        if (O().m_iKeepFailedCount >= 3)
            return false;
        service->Stop();
        for (int i = 0; i < 6 && O().m_iKeepFailedCount < 3; ++i) {
            const int before = O().m_iKeepFailedCount;
            Advance(90001);
            Until([&] { return O().m_iKeepFailedCount != before; }, 5000);
        }
        return O().m_iKeepFailedCount >= 3;
    }
    // The function ids the service heard, each once.
    int Heard(int function)
    {
        int n = 0;
        for (const auto& r : service->Requests())
            n += r.Function() == function;
        return n;
    }
    // The service answers the hub's requests after a login.
    void GoodReplies()
    {
        service->SetReply(97, "f|97|r|s|");
        service->SetReply(107, "f|107|r|s|127.0.0.1:" + std::to_string(kLobbyPort) + "|");
        service->SetReply(558, "g|58|r|s|" + ProfileRecord(kHubUser) + "|");
    }
    CGame* G() { return world->Game(); }
    COnlineSession& O() { return G()->GetOnlineSession(); }
    COnlineState& L() { return O().OnlineState(); }
    Hub* H() { return world->Screen<Hub>(MENU_MP_ONLINE_MAIN); }
    void Advance(int ms)
    {
        clock += ms;
        O().Sockets().SetClockOffset(clock);
    }
    bool Until(const std::function<bool()>& done, int ms = 8000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            world->Frames(1);
            if (peer)
                peer->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::string Status()
    {
        return "state " + std::to_string(L().m_nState) + " process " + std::to_string(L().m_nProcessState) + " error " +
               std::to_string(L().m_nErrorCode) + " match " + std::to_string(L().m_nMatchState);
    }
    // The functions the service was asked for, in order, the login's own left out.
    std::vector<int> Asked()
    {
        std::vector<int> out;
        for (const auto& r : service->Requests()) {
            const int f = r.Function();
            if (f == 97 || f == 107 || f == 108 || f == 58)
                out.push_back(f);
        }
        return out;
    }
    int Count(int function)
    {
        int n = 0;
        for (int f : Asked())
            n += f == function;
        return n;
    }
    // From the multiplayer page to the hub, whose login the test passes for the player: the
    // login page then hands the screen back to the hub as it does.
    void EnterAndLogIn(bool byKeys = false)
    {
        world->Enter(MENU_MP);
        if (byKeys) {
            world->Key(GvKey::Down);
            world->Key(GvKey::Return);
        } else {
            ASSERT_TRUE(world->TapArea("onlinematch"));
        }
        world->Frames(2);
        ASSERT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN);
        ASSERT_NE(G()->GetCVLive(), nullptr);
        ASSERT_TRUE(G()->IsCVLiveShown());
        CVXPlayerLogin* login = O().m_cv_login;
        ASSERT_NE(login, nullptr);
        // A new login starts the keep-alive watch afresh, as the login chain's does. Left at the
        // count an earlier round's lost session reached, the watch would ignore this session's
        // failures until its first keep-alive got through, which a busy machine may delay past
        // the moment a test stops the service.
        O().m_iKeepFailedCount = 0;
        ASSERT_TRUE(login->SendLogin(kHubUser, kHubPassword, 0, 0, false, nullptr, "en"));
        ASSERT_TRUE(Until([&] { return !login->IsBusy(); }));
        ASSERT_TRUE(login->IsLoggedIn());
        L().SetLoggedIn(true);
        O().GetOnlineUtility()->SetUID(login->GetUID());
        G()->SwitchToOnlineMainMenu();
    }
    // Out of the online service, for the next round of a test.
    void Restart()
    {
        G()->UnInitializeCorvaneLive(0);
        L().SetLoggedIn(false);
        world->Enter(MENU_MAIN);
    }
    bool Settled()
    {
        return Until([&] { return L().m_nProcessState != S::PROCESS_BUSY && L().m_nState != S::STATE_CONNECTING && L().m_nState != S::STATE_LOGGING_IN; });
    }
};

} // namespace

TEST_F(OnlineHubTest, TheLoginIsFollowedByTheUserStateTheLobbyAddressAndTheProfileThenTheMatchList)
{
    for (bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "keys" : "mouse");
        const size_t before = Asked().size();
        EnterAndLogIn(byKeys);
        ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_IDLE && L().m_nProcessState == S::PROCESS_DONE; })) << Status();
        const std::vector<int> asked = Asked();
        EXPECT_EQ(std::vector<int>(asked.begin() + long(before), asked.end()), (std::vector<int>{97, 107, 58}))
            << "user state, lobby address, own profile";
        EXPECT_FALSE(G()->IsCVLiveShown());
        EXPECT_EQ(H()->GetOLState(), Hub::OL_MAIN);
        EXPECT_EQ(H()->GetBoxText(), -1);
        // A friendly match: the lobby connection and login come first, then the match list.
        if (byKeys) {
            world->Key(GvKey::Return);
        } else {
            ASSERT_TRUE(world->TapArea("friend"));
        }
        EXPECT_EQ(L().m_nMatchState, ONLINE_MATCH_FRIEND);
        ASSERT_TRUE(Until([&] { return H()->GetOLState() == Hub::OL_FRIEND; })) << Status();
        EXPECT_TRUE(lobby->IsLoggedIn(kHubUser));
        EXPECT_EQ(L().m_nState, S::STATE_IDLE);
        // Back logs out of the lobby into the main list.
        world->Key(GvKey::Escape);
        ASSERT_TRUE(Until([&] { return H()->GetOLState() == Hub::OL_MAIN && L().m_nState == S::STATE_IDLE; })) << Status();
        EXPECT_EQ(L().m_nMatchState, ONLINE_MATCH_NONE);
        // Back on the main list asks whether to log out.
        world->Frames(2);
        world->Key(GvKey::Escape);
        EXPECT_EQ(world->CurrentId(), MENU_CONFIRM);
        Restart();
    }
}

TEST_F(OnlineHubTest, AFailedStepShowsTheNoticeAndBackLeavesForTheMultiplayerPage)
{
    struct Case {
        const char* step;
        int function; // the reply that fails
        const char* reply;
        int menuAfterBack;
    };
    const Case cases[] = {
        {"user state", 97, "f|97|r|e|5|", MENU_MP},
        {"lobby address", 107, "f|107|r|e|3|", MENU_MP},
        {"own profile", 558, "g|58|r|e|3|", MENU_MP},
        // The lobby refuses the connection: the hub stays, its main list back.
        {"lobby", 107, "f|107|r|s|127.0.0.1:7401|", MENU_MP_ONLINE_MAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        GoodReplies();
        service->SetReply(c.function, c.reply);
        EnterAndLogIn();
        ASSERT_TRUE(Until([&] { return L().m_nProcessState == S::PROCESS_FAILED || L().m_nState == S::STATE_IDLE; })) << Status();
        if (c.menuAfterBack == MENU_MP_ONLINE_MAIN) {
            ASSERT_EQ(L().m_nProcessState, S::PROCESS_DONE) << Status();
            ASSERT_TRUE(world->TapArea("friend"));
            ASSERT_TRUE(Until([&] { return L().m_nProcessState == S::PROCESS_FAILED; }, 15000)) << Status();
        }
        world->Frames(2);
        EXPECT_EQ(H()->GetBoxText(), 1259) << Status();
        EXPECT_TRUE(H()->IsBackShown());
        world->Key(GvKey::Escape);
        world->Frames(2);
        EXPECT_EQ(world->CurrentId(), c.menuAfterBack) << Status();
        EXPECT_EQ(L().m_nProcessState, S::PROCESS_DONE);
        if (c.menuAfterBack == MENU_MP) {
            EXPECT_EQ(G()->GetCVLive(), nullptr) << "the online service was left";
        } else {
            EXPECT_EQ(H()->GetOLState(), Hub::OL_MAIN);
            EXPECT_EQ(H()->GetBoxText(), -1);
            EXPECT_EQ(L().m_pLobby, nullptr);
        }
        Restart();
    }
}

TEST_F(OnlineHubTest, APartnerNotReadyIsAskedAgainEveryTwoSecondsForAMinuteAtMost)
{
    service->SetReply(108, "f|108|r|e|27|");
    // The friends page hands over an invitation's answer.
    G()->AutoStartGame(2, "striker7");
    ASSERT_EQ(L().m_nMatchState, ONLINE_MATCH_INVITED);
    EnterAndLogIn();
    ASSERT_TRUE(Until([&] { return H()->IsRetrying(); })) << Status();
    EXPECT_EQ(Count(108), 1);
    EXPECT_EQ(Count(107), 0) << "the partner's lobby is asked for, not one's own";
    // Retries: never sooner than two seconds after the last, each answered before the next.
    std::vector<int> sentAt;
    int seen = H()->GetRetryCount();
    const int start = O().GetTime();
    while (!H()->HasGivenUp() && XP_API_ELAPSED(O().GetTime(), start) < 70000) {
        Advance(250);
        world->Frames(1);
        if (H()->GetRetryCount() != seen) {
            seen = H()->GetRetryCount();
            // The time the page sent it at, by the online clock: the clock runs on while a busy
            // machine holds the test after the frame, so a time read here could be later.
            sentAt.push_back(H()->GetLastRetryTime());
        }
        ASSERT_TRUE(Settled()) << Status();
        world->Frames(1);
        EXPECT_EQ(H()->GetBoxText(), H()->HasGivenUp() ? 1259 : 1758);
        EXPECT_TRUE(H()->IsBackShown() || H()->HasGivenUp()) << "back stays in reach while the partner is awaited";
    }
    ASSERT_TRUE(H()->HasGivenUp());
    EXPECT_LE(XP_API_ELAPSED(O().GetTime(), start), 62000) << "given up after about a minute";
    ASSERT_GE(sentAt.size(), 20u);
    EXPECT_LE(sentAt.size(), 30u);
    ASSERT_TRUE(service->WaitForRequests(service->RequestCount()));
    EXPECT_EQ(size_t(Count(108)), 1 + sentAt.size()) << "the service heard each retry once";
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_GE(XP_API_ELAPSED(sentAt[i], sentAt[i - 1]), 2000) << "retry " << i;
    // Given up: the notice, and back leaves the online service.
    world->Frames(2);
    EXPECT_EQ(H()->GetBoxText(), 1259);
    const int asked = Count(108);
    Advance(5000);
    world->Frames(5);
    EXPECT_EQ(Count(108), asked) << "nothing more is asked once given up";
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP);
    EXPECT_EQ(G()->GetCVLive(), nullptr);
}

TEST_F(OnlineHubTest, BackLeavesWhileThePartnerIsAwaited)
{
    service->SetReply(108, "f|108|r|e|27|");
    G()->AutoStartGame(2, "striker7");
    EnterAndLogIn();
    ASSERT_TRUE(Until([&] { return H()->IsRetrying(); })) << Status();
    Advance(2100);
    world->Frames(2);
    ASSERT_TRUE(world->TapArea("back"));
    EXPECT_EQ(world->CurrentId(), MENU_MP);
    EXPECT_EQ(L().m_nMatchState, ONLINE_MATCH_NONE);
    EXPECT_EQ(G()->GetCVLive(), nullptr);
}

TEST_F(OnlineHubTest, AHostOpensARoomSeesWhoJoinedStartsAndIsLaunchedOntoTheRelay)
{
    constexpr int kRelayPort = 7600;
    lobby->SetRelay("127.0.0.1", kRelayPort);
    const int relay = gvtest::UdpSocket(kRelayPort);
    ASSERT_GE(relay, 0);
    EnterAndLogIn();
    ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_IDLE && L().m_nProcessState == S::PROCESS_DONE; })) << Status();
    ASSERT_TRUE(world->TapArea("friend"));
    ASSERT_TRUE(Until([&] { return H()->GetOLState() == Hub::OL_FRIEND; })) << Status();
    ASSERT_TRUE(world->TapArea("create"));
    ASSERT_EQ(world->CurrentId(), 59);
    auto* room = world->Screen<CMPNewCreateMatchMenu>(59);
    world->Key(GvKey::Right);
    ASSERT_TRUE(world->TapArea("next"));
    ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_STARTING && L().m_nProcessState == S::PROCESS_BUSY; }))
        << Status();
    EXPECT_EQ(room->GetBoxText(), 1757) << "the room is open and waits";
    ASSERT_EQ(lobby->Rooms().size(), 1u);

    // The other player logs in and joins the room.
    gvtest::LobbyPeer other;
    peer = &other;
    other.web = std::make_unique<CVXPlayerLogin>(O().Sockets());
    ASSERT_EQ(other.web->SendLogin("striker7", "boots", 0, 1, false, nullptr, "EN"), 1);
    ASSERT_TRUE(Until([&] { return other.web->IsLoggedIn(); }));
    other.client = std::make_unique<CVXPlayerMPLobby>(O().Sockets(), &other, "socket://127.0.0.1:7400");
    other.client->mpSendEstablishConnection();
    ASSERT_TRUE(Until([&] { return other.Heard("establish"); }));
    const std::string stamp = std::to_string(other.web->GetTimeStamp());
    other.client->mpSendLobbyLogin(20107, other.web->GetUID(), int(std::strlen(other.web->GetUID())), 0, stamp.c_str());
    ASSERT_TRUE(Until([&] { return other.Heard("login"); }));
    other.client->mpSendJoinLobby(L().m_iJoinLobby, 2, "PLAYER2");

    // The host sees who came, and starts.
    ASSERT_TRUE(Until([&] { return world->CurrentId() == 63 && L().m_nProcessState == S::PROCESS_DONE; })) << Status();
    EXPECT_STREQ(L().m_szPartnerName, "striker7");
    world->Frames(2);
    ASSERT_TRUE(world->TapArea("start"));
    ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP_TEAM_SELECTION; }, 15000)) << Status();
    EXPECT_EQ(G()->GetCVLive(), nullptr) << "the online screens go with the launch";
    ASSERT_TRUE(O().IsServiceOpen()) << "the session stays for the match";
    CMultiPlayerManager3* manager = G()->GetMultiPlayerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetNetworkMode(), 3);
    EXPECT_TRUE(other.Heard("push:50"));
    // The game speaks to the relay the lobby named.
    char buffer[2048];
    int heard = 0;
    for (int i = 0; i < 100 && heard < 20; ++i) {
        world->Frames(1);
        heard = gvtest::ReceiveFrom(relay, buffer, sizeof buffer, 5);
    }
    EXPECT_GE(heard, 20) << "a datagram with the 20-byte header";
    ::close(relay);
    G()->ReleaseMultiPlayerManager();
}

TEST_F(OnlineHubTest, TheServiceLostUnderTheHubAPageItOpenedAListOrARoomEndsOnItsNoticeAndBackOnTheMultiplayerPage)
{
    enum Where { HUB, FRIENDS_PAGE, ROOM_LIST, ROOM, RANKING, PROFILE, HISTORY };
    struct Case {
        const char* name;
        Where where;
        bool byKeys;
    };
    const Case cases[] = {
        {"the hub's main list", HUB, true},
        {"the hub waiting on the service's friends page", FRIENDS_PAGE, false},
        {"a lobby's room list", ROOM_LIST, true},
        {"a room waiting for its guest", ROOM, false},
        {"the ranking", RANKING, true},
        {"the profile, its signature being typed", PROFILE, false},
        {"the match history", HISTORY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewServer();
        EnterAndLogIn();
        ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_IDLE && L().m_nProcessState == S::PROCESS_DONE; })) << Status();
        // The service's main page under the hub, as after a real login: it hears the keep-alives.
        G()->GetCVLive()->PushCVLiveState(new gvtest::StandInScreen(G()->GetCVLive(), CVLIVE_STATE_MENU));
        world->Frames(2);
        switch (c.where) {
        case HUB:
            break;
        case FRIENDS_PAGE:
            ASSERT_TRUE(world->TapArea("friends"));
            EXPECT_EQ(L().m_nState, S::STATE_FRIENDS_PAGE);
            EXPECT_FALSE(G()->IsCVLiveShown()) << "the service's screens stay hidden until the page has come";
            EXPECT_TRUE(H()->IsWaiting());
            break;
        case ROOM_LIST:
            ASSERT_TRUE(world->TapArea("friend"));
            ASSERT_TRUE(Until([&] { return H()->GetOLState() == Hub::OL_FRIEND; })) << Status();
            ASSERT_TRUE(world->TapArea("search"));
            ASSERT_EQ(world->CurrentId(), MENU_MP_SEARCH_CONDITION);
            world->TapArea("next");
            ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP_ROOM_LIST; })) << Status();
            ASSERT_TRUE(Settled()) << Status();
            break;
        case ROOM:
            ASSERT_TRUE(world->TapArea("friend"));
            ASSERT_TRUE(Until([&] { return H()->GetOLState() == Hub::OL_FRIEND; })) << Status();
            ASSERT_TRUE(world->TapArea("create"));
            ASSERT_TRUE(world->TapArea("next"));
            ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_STARTING && L().m_nProcessState == S::PROCESS_BUSY; }))
                << Status();
            ASSERT_EQ(lobby->Rooms().size(), 1u);
            break;
        case RANKING:
            service->SetReply(560, "g|60|r|s|" + ProfileRecord("striker7") + "|");
            ASSERT_TRUE(world->TapArea("ranking"));
            ASSERT_TRUE(world->TapArea("total"));
            ASSERT_EQ(world->CurrentId(), MENU_MP_RANK_LIST);
            ASSERT_TRUE(Until([&] { return !L().GetProfileManager()->IsBusy(); }));
            break;
        case PROFILE:
            ASSERT_TRUE(world->TapArea("profile"));
            ASSERT_EQ(world->CurrentId(), MENU_MP_PLAYER_PROFILE);
            ASSERT_TRUE(Until([&] { return L().m_nProcessState == S::PROCESS_DONE; })) << Status();
            world->Frames(2);
            ASSERT_TRUE(world->TapArea("signature"));
            ASSERT_TRUE(G()->GetKeyboard().s_bIsEditMode);
            break;
        case HISTORY:
            ASSERT_TRUE(world->TapArea("ranking"));
            ASSERT_TRUE(world->TapArea("history"));
            ASSERT_EQ(world->CurrentId(), MENU_MP_MATCH_HISTORY);
            break;
        }
        const int menu = world->CurrentId();

        // The service stops; the keep-alives fail, the third ends the session.
        ASSERT_TRUE(LoseTheService());
        world->Frames(3);
        EXPECT_EQ(world->CurrentId(), MENU_MP_ONLINE_MAIN) << "from menu " << menu;
        EXPECT_EQ(L().m_nState, S::STATE_SERVICE_LOST) << Status();
        EXPECT_EQ(L().m_nProcessState, S::PROCESS_FAILED);
        EXPECT_FALSE(H()->IsWaiting());
        EXPECT_FALSE(G()->IsCVLiveShown());
        EXPECT_EQ(H()->GetBoxText(), 1259) << "the service could not be reached";
        EXPECT_TRUE(H()->IsBackShown());
        EXPECT_EQ(L().m_pLobby, nullptr) << "the lobby session went with the login";
        EXPECT_FALSE(G()->GetKeyboard().s_bIsEditMode) << "no keyboard over the notice";
        if (c.where == ROOM || c.where == ROOM_LIST)
            EXPECT_TRUE(Until([&] { return !lobby->IsLoggedIn(kHubUser); })) << "the lobby heard the player go";

        // Back leaves the online service for the multiplayer page.
        if (c.byKeys)
            world->Key(GvKey::Escape);
        else
            ASSERT_TRUE(world->TapArea("back"));
        world->Frames(2);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
        EXPECT_EQ(G()->GetCVLive(), nullptr);
        EXPECT_EQ(L().m_nState, S::STATE_IDLE);
        Restart();
    }

    // Over the service's own pages, shown from the hub, the service's disconnection screen is
    // seen; a tap leads to its login page, whose back leaves the service for the multiplayer page.
    NewServer();
    EnterAndLogIn();
    ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_IDLE && L().m_nProcessState == S::PROCESS_DONE; })) << Status();
    CCVLive* host = G()->GetCVLive();
    host->PushCVLiveState(new gvtest::StandInScreen(host, CVLIVE_STATE_MENU));
    world->Frames(2);
    ASSERT_TRUE(world->TapArea("service"));
    ASSERT_TRUE(G()->IsCVLiveShown());
    ASSERT_TRUE(LoseTheService());
    world->Frames(3);
    ASSERT_NE(host->GetCurState(), nullptr);
    EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_DISCONNECT);
    EXPECT_TRUE(G()->IsCVLiveShown());
    world->Tap(240, 160);
    world->Frames(2);
    ASSERT_NE(host->GetCurState(), nullptr);
    EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_LOGIN);
    // The login page's back: it pops itself, and the empty service ends.
    host->PopCVLiveState(false);
    ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP; })) << Status();
    EXPECT_EQ(G()->GetCVLive(), nullptr);
    EXPECT_FALSE(G()->IsCVLiveShown());
    Restart();
}

TEST_F(OnlineHubTest, TheLogOutQuestionWaitsForTheServiceToHearTheLogoutItsFailureOrItsTimeLimit)
{
    struct Case {
        const char* name;
        bool answered; // the service answers the logout
        bool back;     // the player goes back while it is awaited
        bool byKeys;
        bool backAtOnce = false; // back in the first frame after the answer, before the request is out
    };
    const Case cases[] = {
        {"answered", true, false, true},
        {"never answered: the time limit", false, false, false},
        {"back by the keys while it is awaited", false, true, true},
        {"back by the mouse while it is awaited", false, true, false},
        {"back by the keys in the first frame after the answer", true, true, true, true},
        {"back by the mouse in the first frame after the answer", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewServer();
        EnterAndLogIn();
        ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_IDLE && L().m_nProcessState == S::PROCESS_DONE; })) << Status();
        world->Frames(2);
        if (c.byKeys)
            world->Key(GvKey::Escape);
        else
            ASSERT_TRUE(world->TapArea("back"));
        ASSERT_EQ(world->CurrentId(), MENU_CONFIRM);
        auto* confirm = world->Screen<CConfirmMenu>(MENU_CONFIRM);
        if (!c.answered) {
            gvtest::TestService::Shape silent;
            silent.noReply = true;
            service->SetShape(silent);
        }
        const int before = Heard(17);
        if (c.byKeys) {
            world->Key(GvKey::Right);
            world->Key(GvKey::Return);
        } else {
            ASSERT_TRUE(world->TapArea("yes"));
        }
        if (c.backAtOnce) {
            // The screen and the service go at once; the logout runs on to the service's answer.
            EXPECT_TRUE(confirm->IsLoggingOut());
            if (c.byKeys)
                world->Key(GvKey::Escape);
            else
                world->Tap(68, 276);
            EXPECT_EQ(world->CurrentId(), MENU_MP);
            EXPECT_FALSE(O().IsServiceOpen());
            // The kept logout is driven in the same frame: on a busy machine the service may have
            // answered it already. Cancelled, it would never reach the service at all.
            EXPECT_LE(O().GetClosingLogoutCount(), 1);
            ASSERT_TRUE(Until([&] { return Heard(17) > before && O().GetClosingLogoutCount() == 0; }))
                << "the logout reached the service and its answer ended it";
            world->Frames(5);
        } else if (c.answered) {
            ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP; })) << Status();
        } else {
            ASSERT_TRUE(Until([&] { return Heard(17) > before; })) << "the logout reached the service";
            world->Frames(5);
            EXPECT_EQ(world->CurrentId(), MENU_CONFIRM) << "the answer is awaited";
            EXPECT_TRUE(confirm->IsLoggingOut());
            EXPECT_EQ(L().m_nState, S::STATE_LOGGING_OUT_SERVICE);
            EXPECT_EQ(L().m_nProcessState, S::PROCESS_BUSY);
            EXPECT_TRUE(confirm->IsBackShown()) << "back stays in reach";
            if (c.back && c.byKeys) {
                world->Key(GvKey::Escape);
            } else if (c.back) {
                // The command bar's back.
                world->Tap(68, 276);
            } else {
                Advance(18001);
                ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_MP; })) << Status();
            }
            EXPECT_EQ(world->CurrentId(), MENU_MP);
            if (c.back) {
                // Unanswered, the logout runs on to its time limit.
                EXPECT_EQ(O().GetClosingLogoutCount(), 1);
                Advance(18001);
                world->Frames(2);
            }
            EXPECT_EQ(O().GetClosingLogoutCount(), 0);
            service->SetShape(gvtest::TestService::Shape());
        }
        EXPECT_EQ(Heard(17), before + 1) << "the service heard the logout once";
        EXPECT_EQ(G()->GetCVLive(), nullptr) << "the online service went with the login";
        EXPECT_FALSE(O().IsServiceOpen());
        EXPECT_EQ(L().m_nState, S::STATE_IDLE);
        EXPECT_EQ(L().m_nProcessState, S::PROCESS_DONE);
        EXPECT_FALSE(confirm->IsLoggingOut());
        Restart();
    }
}

TEST_F(OnlineHubTest, TheServicesMessagesPageStaysHiddenUntilItHasComeFromTheMainListOrASubList)
{
    struct Case {
        const char* name;
        bool answered;
        bool fromSubList; // the friendly match's list, its lobby joined
    };
    const Case cases[] = {{"answered", true, false}, {"refused", false, false}, {"answered, from a sub-list", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool answered = c.answered;
        NewServer();
        if (!answered)
            service->SetReply(75, "f|75|r|e|3|");
        EnterAndLogIn();
        ASSERT_TRUE(Until([&] { return L().m_nState == S::STATE_IDLE && L().m_nProcessState == S::PROCESS_DONE; })) << Status();
        CCVLive* host = G()->GetCVLive();
        auto* menu = new CVLiveStateMenu(host);
        host->PushCVLiveState(menu);
        world->Frames(2);
        if (c.fromSubList) {
            ASSERT_TRUE(world->TapArea("friend"));
            ASSERT_TRUE(Until([&] { return H()->GetOLState() == Hub::OL_FRIEND; })) << Status();
        }
        ASSERT_TRUE(world->TapArea("messages"));
        EXPECT_EQ(L().m_nState, S::STATE_MESSAGES_PAGE);
        EXPECT_FALSE(G()->IsCVLiveShown()) << "hidden until the page has come";
        EXPECT_TRUE(H()->IsWaiting());
        if (answered) {
            ASSERT_TRUE(Until([&] { return G()->IsCVLiveShown(); })) << Status();
            ASSERT_NE(host->GetCurState(), nullptr);
            EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_MESSAGE) << "the page came and shows";
            // Back from the page and from the service's main page hands the screen to the hub.
            host->PopCVLiveState(true);
            world->Frames(2);
            menu->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
            world->Frames(3);
            EXPECT_FALSE(G()->IsCVLiveShown());
            EXPECT_EQ(L().m_nState, S::STATE_IDLE);
            EXPECT_EQ(H()->GetBoxText(), -1);
            EXPECT_EQ(H()->GetOLState(), c.fromSubList ? Hub::OL_FRIEND : Hub::OL_MAIN);
        } else {
            // A page that failed only clears the failure: the hub takes its list back.
            ASSERT_TRUE(Until([&] { return !H()->IsWaiting(); })) << Status();
            world->Frames(2);
            EXPECT_FALSE(G()->IsCVLiveShown());
            EXPECT_EQ(L().m_nState, S::STATE_IDLE);
            EXPECT_EQ(L().m_nProcessState, S::PROCESS_DONE);
            EXPECT_EQ(H()->GetBoxText(), -1);
        }
        EXPECT_FALSE(H()->IsWaiting());
        Restart();
    }
}
