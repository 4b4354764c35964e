// The lobby session controller driven as the online multiplayer menus drive it: its static
// operations are called and its status words polled, against the test lobby and the test web
// service on loopback inside the test's own network namespace. Waits for the network run in real
// time; every time-out and reconnection window runs on the online clock, moved forward by the
// test.
#include "app/GameApp.h"
#include "link/service/OnlineUtility.h"
#include "link/service/TestService.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/Win32Socket.h"
#include "link/service/XPApi.h"
#include "link/service/LobbyParameter.h"
#include "link/service/LobbyPeer.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "link/service/TestLobby.h"
#include "link/service/VXPlayerMPLobby.h"
#include "platform/AppPath.h"
#include "support/PrivateNetwork.h"
#include "support/TestFiles.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using gvtest::LobbyWriter;
using S = COnlineState;

using gvtest::kLobbyPort;
// The test opens a UDP socket of its own on this port and gives the address to the test lobby as
// its relay. A launched game therefore sends to a socket the test can read.
constexpr int kRelayStandInPort = 7600;

using Peer = gvtest::LobbyPeer;

// Used for failure messages: each entry is followed by a space, and an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& v)
{
    std::string all;
    for (const std::string& s : v)
        all += s + " ";
    return all;
}

// The game the lobby launches its matches on, as the shell hands it to the session.
struct MatchLauncher : IOnlineSessionOwner {
    // Not owned. SetUp points it at the game that the fixture's app holds, so it is valid only
    // while that app lives.
    IMultiPlayerApp* app = nullptr;
    void OnOnlineSessionLost() override {}
    void OnAutoStartGame(int, const char*) override {}
    bool IsOnlineHubCurrent() const override { return false; }
    IMultiPlayerApp* GetMultiPlayerApp() override { return app; }
};

// The fixture holds both ends of every connection in one process. The controller's session and the
// other player are pumped together by Frame, while the lobby and web service answer them. Objects
// point into one another, so TearDown releases them in a fixed order instead of leaving it to the
// members' destructors.
class LobbySessionTest : public ::testing::Test {
protected:
    MatchLauncher launcher;
    gvtest::TempDir dir;
    std::unique_ptr<gvtest::TestGame> app;
    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<gvtest::TestLobby> lobby;
    std::unique_ptr<COnlineSession> session;
    // Points into the session and is not owned. Whoever replaces the session must fetch it again,
    // as the reconnection window test does.
    COnlineState* state = nullptr;
    // The second player. Its web login and lobby client are built on the session's sockets, so
    // they must be gone before the session is.
    Peer peer;
    // Stays -1 until SetUp has opened the socket, and TearDown closes it only from 0 upwards.
    int relay = -1;
    // The total offset in milliseconds given to the current session so far. It belongs to that
    // session and goes back to 0 when a test creates another.
    int clock = 0;

    // Replaces the whole file: the three fixed lines come first, then the extra text as it stands.
    // The extra text has to bring its own line end, as the TLSCAFile line of the certificate test
    // does.
    void WriteConfig(const std::string& extra)
    {
        gvtest::WriteFileBytes(dir.File("oconf.bar"), gvtest::Bytes("CVGI: 20107\n"
                                                                    "XPlayerURL: http://127.0.0.1/xplayer/gateway.php\n"
                                                                    "XPPHPVerNo: 1.2.7\n" +
                                                                    extra));
    }
    // The online clock only runs forward.
    void Advance(int ms)
    {
        // SetClockOffset takes the whole offset and not a step, so the steps are summed here.
        // Advance(16500) followed by Advance(1650) sets 16500 and then 18150.
        clock += ms;
        session->Sockets().SetClockOffset(clock);
    }

    void SetUp() override
    {
        // Comes before anything that opens a socket, because the fixed ports and loopback
        // addresses below are meant for the test's own namespace.
        GV_ENTER_PRIVATE_NETWORK();
        app = std::make_unique<gvtest::TestGame>();
        ASSERT_TRUE(app->Started());
        launcher.app = app->Game();
        // Names a file inside the temporary directory, the same directory WriteConfig puts
        // oconf.bar in.
        setApplicationPath((dir.Path() + "/goalvex").c_str());
        WriteConfig("");
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts["keeper9"] = {"gloves", "7001", "k@example.test", "GB"};
        service->accounts["striker7"] = {"boots", "7002", "s@example.test", "ES"};
        service->SetReply(107, "f|107|r|s|127.0.0.1:" + std::to_string(kLobbyPort) + "|");
        // The lobby keeps a pointer to the web service, so the service is created first and
        // released after it.
        lobby = std::make_unique<gvtest::TestLobby>(service.get(), kLobbyPort);
        ASSERT_TRUE(lobby->Running());
        lobby->SetRelay("127.0.0.1", kRelayStandInPort);
        // Bound before any match can be launched, so that the first datagram already finds a
        // receiver.
        relay = gvtest::UdpSocket(kRelayStandInPort);
        ASSERT_GE(relay, 0);
        session = std::make_unique<COnlineSession>();
        session->SetOwner(&launcher);
        session->OpenService();
        state = &session->OnlineState();
    }
    void TearDown() override
    {
        // The peer's two clients use the session's sockets, so they go first; the session is
        // released a few lines below.
        peer.client.reset();
        peer.web.reset();
        state = nullptr;
        session.reset();
        // GoogleTest runs TearDown even when SetUp stopped at a failed assertion, so the app may
        // not exist yet. A launched match leaves a manager in the game, and it is released here
        // before the relay socket closes.
        if (app)
            app->Game()->ReleaseMultiPlayerManager();
        lobby.reset();
        service.reset();
        if (relay >= 0)
            ::close(relay);
        // The path is process-wide, and the directory it names goes away with the fixture.
        setApplicationPath(nullptr);
    }
    // Lists what the lobby received as user, connection and message type. A type 5 message from
    // keeper9 on connection 1 reads "keeper9:1:5".
    std::string Dump()
    {
        std::string all;
        for (const auto& m : lobby->Messages())
            all += m.user + ":" + std::to_string(m.connection) + ":" + std::to_string(m.type) + " ";
        return all;
    }
    // One frame of both players.
    void Frame()
    {
        // Both players run on the test's own thread, and neither makes progress unless a frame is
        // run. The short sleep gives the lobby and the web service time to answer between frames.
        session->Update();
        peer.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Tests the condition before each frame, so one that already holds returns true without
    // running any. The condition may do work of its own: EnterLobby updates its utility in it.
    bool Until(const std::function<bool()>& done, int ms = 8000)
    {
        // The limit is real time on the steady clock. Advance does not touch it, so moving the
        // online clock past a time-out cannot end this wait early.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frame();
        }
        return true;
    }
    // Waits for the running operation to end and then requires that it ended well, so a failure
    // returns false at once instead of using up the eight seconds. The process state must be busy
    // beforehand: a DONE left from the previous step would satisfy it immediately. That is why
    // tests set PROCESS_BUSY by hand before waiting for a push.
    bool Done() { return Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; }) && state->m_nProcessState == COnlineState::PROCESS_DONE; }
    std::string Status() const
    {
        return "state " + std::to_string(state->m_nState) + " process " + std::to_string(state->m_nProcessState) + " error " +
               std::to_string(state->m_nErrorCode);
    }

    // The player at the controller: logged in to the web service, the lobby's address fetched,
    // connected and logged in to the lobby.
    void EnterLobby(const char* user, const char* password)
    {
        // A failed assertion in a helper leaves the helper but not the test that called it.
        // Callers therefore wrap this function, PeerEnters and HostRoom in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(session->m_cv_login->SendLogin(user, password, 0, 1, false, nullptr, "EN"), 1);
        ASSERT_TRUE(Until([&] { return session->m_cv_login->IsLoggedIn(); })) << "web login";
        // The session's update does not drive this utility, so the wait below calls its Update
        // between frames. With the state registered as observer, the answer ends the state's busy
        // phase and fills in the lobby address.
        COnlineUtility utility(*session);
        utility.RegisterObserver(state);
        utility.SendGetLobbyServer();
        ASSERT_TRUE(Until([&] {
            utility.Update();
            return state->m_nProcessState != S::PROCESS_BUSY;
        }));
        // The utility is local to this function, while the state lives on with the session, so the
        // two are separated as soon as the answer is in.
        utility.RegisterObserver(nullptr);
        ASSERT_STREQ(state->m_szLobbyServiceIP, "socket://127.0.0.1:7400");
        state->ConnectLobby();
        // The call itself sets the new state, before any frame has run; the result comes later
        // through Done. LoginLobby below works the same way.
        ASSERT_EQ(state->m_nState, S::STATE_CONNECTING);
        ASSERT_TRUE(Done()) << Status();
        state->LoginLobby(0);
        ASSERT_EQ(state->m_nState, S::STATE_LOGGING_IN);
        ASSERT_TRUE(Done()) << Status();
        ASSERT_TRUE(state->m_pLobby->mpIsLoggedIn());
    }
    // The other player, logged in to the lobby.
    void PeerEnters(const char* user, const char* password)
    {
        // An existing web login object is used again. The lobby client below is always a new one,
        // with a connection of its own.
        if (!peer.web)
            peer.web = std::make_unique<CVXPlayerLogin>(session->Sockets());
        ASSERT_EQ(peer.web->SendLogin(user, password, 0, 1, false, nullptr, "EN"), 1);
        ASSERT_TRUE(Until([&] { return peer.web->IsLoggedIn(); }));
        peer.client = std::make_unique<CVXPlayerMPLobby>(session->Sockets(), &peer, "socket://127.0.0.1:7400");
        peer.client->mpSendEstablishConnection();
        ASSERT_TRUE(Until([&] { return peer.Heard("establish"); }));
        // The web login's time stamp is the proof the lobby login carries.
        // ALoginWithAStaleSessionProofIsRefused shows the login failing once the account's web
        // session has ended.
        const std::string stamp = std::to_string(peer.web->GetTimeStamp());
        // 20107 is the same number as in the CVGI line of the configuration.
        peer.client->mpSendLobbyLogin(20107, peer.web->GetUID(), int(std::strlen(peer.web->GetUID())), 0, stamp.c_str());
        ASSERT_TRUE(Until([&] { return peer.Heard("login"); })) << Joined(peer.heard);
    }
    // The controller's player hosts a room (2, 0, 0, 1 and match kind 1) and waits for a partner.
    void HostRoom()
    {
        // Steps the menus take themselves: the match kind and the player's role are set before the
        // room is created.
        state->m_nMatchState = ONLINE_MATCH_FRIEND;
        state->m_nCurrentPlayerType = S::PLAYER_HOST;
        state->CreateMatch(2, 0, 0, 1, 0, "", 1);
        ASSERT_EQ(state->m_nState, S::STATE_CREATING);
        ASSERT_TRUE(Done()) << Status();
        // The id comes from the lobby's reply. Without a room the field holds -1, as it does after
        // ExitMatch.
        ASSERT_GT(state->m_iJoinLobby, 100);
        // The menu waits for the partner.
        state->m_nState = S::STATE_STARTING;
        // Leaves the session busy on purpose, so the caller can use Done to wait for the push that
        // announces the partner. A test that wants no open wait sets PROCESS_DONE after this
        // helper.
        state->m_nProcessState = S::PROCESS_BUSY;
    }
    // The relay got a game datagram from the launched manager.
    bool RelayHearsTheGame()
    {
        // There is no manager until a match has been launched, and then this is false at once.
        CMultiPlayerManager3* manager = app->Game()->GetMultiPlayerManager();
        if (!manager)
            return false;
        char buffer[2048];
        for (int i = 0; i < 200; ++i) {
            // Frame does not pump the manager, so its sending is driven here, one update for each
            // look at the socket.
            manager->UpdateMPManager();
            const int n = gvtest::ReceiveFrom(relay, buffer, sizeof buffer, 5);
            // 20 bytes is the size of the game's datagram header. Anything shorter, or a failed
            // receive, does not count and the loop goes on.
            if (n >= 20)
                return true;
        }
        return false;
    }
};

// Runs the whole way of a hosted match: room, partner, start, launch, and game data arriving at
// the relay. The test sets the waiting states itself wherever a menu would.
TEST_F(LobbySessionTest, AHostAndAGuestMeetInARoomAndAreBothLaunchedOntoTheRelay)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    ASSERT_NO_FATAL_FAILURE(PeerEnters("striker7", "boots"));
    ASSERT_NO_FATAL_FAILURE(HostRoom());

    // The guest looks the room up and joins it.
    peer.client->mpSendJoinLobby(state->m_iJoinLobby, 2, "PLAYER2");
    ASSERT_TRUE(Until([&] { return peer.Heard("join"); }));
    ASSERT_TRUE(Done()) << "push 17: the partner has come; " << Status();
    EXPECT_STREQ(state->m_szPartnerName, "striker7");

    // The host starts: its status, then the launch.
    state->m_nState = S::STATE_STARTING;
    state->StartMatch();
    ASSERT_TRUE(Done()) << Status();
    EXPECT_EQ(state->m_pLobby->GetStatus(), CVXPlayerMPLobby::STATUS_IN_GAME);
    // One message of type 39 for the host's status and one of type 42 for the launch; a repeated
    // request would show up in these counts.
    EXPECT_EQ(lobby->Count(39), 1);
    EXPECT_EQ(lobby->Count(42), 1);

    // Done returns without running another frame, so the game server's push cannot be handled
    // between that wait and these two lines. The session expects this state when the push names
    // the server.
    state->m_nState = S::STATE_WAITING_FOR_SERVER;
    state->m_nProcessState = S::PROCESS_BUSY;
    ASSERT_TRUE(Until([&] { return state->m_nState == S::STATE_LAUNCHED; })) << Status();
    EXPECT_EQ(state->m_nProcessState, 0);
    EXPECT_FALSE(state->m_pLobby->mpIsConnected()) << "the lobby's part has ended";
    ASSERT_TRUE(Until([&] { return peer.Heard("push:50"); }));
    // The guest is told of the launch by push 44 and of the game server by push 50.
    EXPECT_TRUE(peer.Heard("push:44"));
    EXPECT_EQ(peer.relayHost, "127.0.0.1");
    EXPECT_EQ(peer.relayPort, kRelayStandInPort);
    CMultiPlayerManager3* manager = app->Game()->GetMultiPlayerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(manager->GetChildName(), "keeper9");
    EXPECT_TRUE(RelayHearsTheGame()) << "datagrams with the 20-byte header reach the named relay";
}

// The same match with the roles exchanged: the peer hosts over its bare lobby client, and the
// controller searches, reads, joins and waits.
TEST_F(LobbySessionTest, AGuestFindsARoomReadsItsSettingsJoinsAndIsLaunched)
{
    ASSERT_NO_FATAL_FAILURE(PeerEnters("striker7", "boots"));
    CLobbyParameterAndQuery block;
    // The same seven values, in the same order, that HostRoom passes to CreateMatch, here written
    // into the block by hand.
    const char* values[] = {"2", "0", "0", "1", "0", "", "1"};
    for (int i = 0; i < 7; ++i)
        block.SetParameterValue(i, values[i]);
    char game[32];
    // The buffer's size is passed along; the expected text is 17 characters long and fits the 32
    // bytes with its terminator.
    S::MakeGameString(2, 0, 0, 1, 3, game, sizeof game);
    EXPECT_STREQ(game, "GAME-AgAAAQFNTQA=");
    peer.client->mpSendCreateLobby("striker7", 1, 0, 2, game, "PLAYER1", &block);
    ASSERT_TRUE(Until([&] { return peer.Heard("create"); }));
    // A room the search must leave out. If the conditions were not applied, the count below would
    // be 2 instead of 1.
    lobby->AddRoom("winger3", "GAME-AQEBAQJNTQA=", 1);

    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    state->m_nCurrentPlayerType = S::PLAYER_GUEST;
    // Only rooms of match kind 1 with setting 0 of 2.
    state->SearchMatch(0, 6, 2, -1, -1, -1, -1, 1);
    ASSERT_TRUE(Done()) << Status();
    ASSERT_EQ(state->m_nLobbyCount, 1);
    EXPECT_EQ(state->m_arLobbyID[0], peer.lobbyId);
    EXPECT_STREQ(state->m_arszLobbyName[0], "striker7");
    // Status 0 marks a room with a free place: the host alone is in it, out of two. A full room
    // gets 1.
    EXPECT_EQ(state->m_arszLobbyStatus[0], 0);

    state->GetLobbyInfo(state->m_arLobbyID[0]);
    ASSERT_TRUE(Done()) << Status();
    // The last four numbers are the settings 2, 0, 0 and 1 that the host wrote into its block.
    EXPECT_EQ(std::vector<int>(state->m_iUserInfoInLobby, state->m_iUserInfoInLobby + 5), (std::vector<int> {2, 2, 0, 0, 1}));

    // Takes the position in the list of search results, whereas GetLobbyInfo above takes the
    // lobby's id. Position 0 is the peer's room, and the id check below confirms it.
    state->JoinMatch(0);
    ASSERT_TRUE(Done()) << "join, then the guest's status; " << Status();
    EXPECT_EQ(state->m_iJoinLobby, peer.lobbyId);
    // The host hears both parts of the join: push 17 for the guest's arrival and push 41 for the
    // guest's status.
    ASSERT_TRUE(Until([&] { return peer.Heard("push:17") && peer.Heard("push:41"); }));

    // The menu waits for the host; the host starts.
    state->m_nState = S::STATE_GUEST_WAITING;
    peer.client->mpSendSetPlayerStatus(3);
    ASSERT_TRUE(Until([&] { return state->m_nState == S::STATE_STARTING; })) << "push 41";
    peer.client->mpSendLunchLobbyGame();
    ASSERT_TRUE(Done()) << "push 44; " << Status();
    EXPECT_EQ(state->m_pLobby->GetStatus(), CVXPlayerMPLobby::STATUS_IN_GAME);
    state->m_nState = S::STATE_WAITING_FOR_SERVER;
    state->m_nProcessState = S::PROCESS_BUSY;
    ASSERT_TRUE(Until([&] { return state->m_nState == S::STATE_LAUNCHED; })) << Status();
    ASSERT_TRUE(Until([&] { return peer.Heard("push:50"); }));
    EXPECT_EQ(peer.relayPort, kRelayStandInPort);
    EXPECT_TRUE(RelayHearsTheGame());
}

TEST_F(LobbySessionTest, TwoQuickMatchPlayersArePairedAndLaunchedWhileACancelledOneIsNot)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    // Alone in the queue, then cancelled.
    state->m_nCurrentPlayerType = S::PLAYER_QUICK;
    state->m_nMatchState = ONLINE_MATCH_FRIEND;
    state->BeginAutoMatch();
    EXPECT_EQ(state->m_nState, S::STATE_AUTO_MATCH);
    // The cancel is sent only once the lobby has the request, so it is a queued player that gets
    // cancelled.
    ASSERT_TRUE(lobby->WaitFor(56));
    state->EndAutoMatch();
    ASSERT_TRUE(Done()) << Status();
    EXPECT_EQ(state->m_nState, S::STATE_CANCELLING_AUTO_MATCH);

    // A match kind that asks for no auto-match sends nothing and stays busy.
    state->m_nMatchState = ONLINE_MATCH_NONE;
    state->BeginAutoMatch();
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_BUSY);
    // Still the one request from the first attempt.
    EXPECT_EQ(lobby->Count(56), 1);

    state->m_nMatchState = ONLINE_MATCH_FRIEND;
    state->BeginAutoMatch();
    // The frames run while the peer logs in also pump the controller, so its request is on its way
    // before the peer asks.
    ASSERT_NO_FATAL_FAILURE(PeerEnters("striker7", "boots"));
    peer.client->mpSendAutoMatchRequest("GAME", "PLAYER", 10, 3);
    ASSERT_TRUE(Until([&] { return state->m_nState == S::STATE_STARTING; })) << "push 76; " << Status();
    state->m_nState = S::STATE_WAITING_FOR_SERVER;
    ASSERT_TRUE(Until([&] { return state->m_nState == S::STATE_LAUNCHED; })) << Status();
    ASSERT_TRUE(Until([&] { return peer.Heard("push:50"); }));
    EXPECT_TRUE(peer.Heard("auto:0"));
    EXPECT_EQ(peer.relayHost, "127.0.0.1");
    EXPECT_TRUE(RelayHearsTheGame());
}

TEST_F(LobbySessionTest, RepliesThatNeverComeTimeOutOnTheOnlineClockBeforeAndAfterLogin)
{
    // Before login: no establish reply.
    ASSERT_EQ(session->m_cv_login->SendLogin("keeper9", "gloves", 0, 1, false, nullptr, "EN"), 1);
    ASSERT_TRUE(Until([&] { return session->m_cv_login->IsLoggedIn(); }));
    // The address is written directly instead of being asked from the web service, because
    // EnterLobby would also complete the connection that has to hang here.
    std::snprintf(state->m_szLobbyServiceIP, sizeof state->m_szLobbyServiceIP, "socket://127.0.0.1:%d", kLobbyPort);
    // Type 2 is the answer to the establish request, type 1. The lobby receives the request and
    // keeps the answer back.
    lobby->Withhold(2);
    state->ConnectLobby();
    ASSERT_TRUE(Until([&] { return lobby->Count(1) == 1; }));
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_BUSY) << "still waiting";
    // One millisecond more than the 18000 ms wait, counted on top of the real time already spent
    // since the request.
    Advance(18001);
    ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; }, 2000));
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_FAILED);
    EXPECT_EQ(state->m_nErrorCode, 41);
    // The session was never told no by the lobby, so this does not count as a function error. A
    // refused launch, in the kick test, does.
    EXPECT_FALSE(state->IsFunctionError());

    // After login: a search whose reply never comes.
    lobby->Withhold(-1);
    state->ConnectLobby();
    ASSERT_TRUE(Done()) << Status();
    state->LoginLobby(0);
    ASSERT_TRUE(Done()) << Status();
    lobby->Withhold(14);
    state->SearchMatch(0, 6, -1, -1, -1, -1, -1, -1);
    ASSERT_TRUE(lobby->WaitFor(13));
    // The wait runs from the request. The offset adds to the real clock, which goes on while the
    // test pumps (slowly on a busy machine): a second and a half short of the wait stays clearly
    // before it.
    const int sent = session->GetTime();
    Advance(18000 - 1500);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_BUSY) << "not yet 18000 ms after " << sent;
    // Brings the offset since the request to 16500 + 1650 = 18150 ms, past the wait even if no
    // real time had gone by.
    Advance(1650);
    ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; }, 2000));
    EXPECT_EQ(state->m_nErrorCode, 16434);
    EXPECT_FALSE(state->GetSecondConnecting()) << "a time-out is no loss to reconnect from";
    EXPECT_FALSE(state->m_pLobby->mpIsConnected());
}

TEST_F(LobbySessionTest, ALinkDroppedInALobbyOrAGameIsReopenedAndTheRoomRejoined)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    ASSERT_NO_FATAL_FAILURE(HostRoom());
    // HostRoom leaves the session waiting for a partner. Ending that wait first means the drop
    // meets a session that is idle in its room.
    state->m_nProcessState = S::PROCESS_DONE;
    // The lobby's frames now arrive in pieces, so the reconnection also has to put frames together
    // from partial reads.
    lobby->SplitFrames(3);
    ASSERT_TRUE(lobby->Drop("keeper9")) << Dump();
    ASSERT_TRUE(Until([&] { return state->GetSecondConnecting(); })) << Status();
    // Message 45 is the rejoin of the room, sent after the new connection has logged in.
    ASSERT_TRUE(Until([&] { return lobby->Count(45) == 1; })) << "rejoined; " << Status();
    ASSERT_TRUE(Until([&] { return !state->GetSecondConnecting(); })) << "the window closes on the rejoin";
    EXPECT_EQ(state->m_pLobby->GetStatus(), CVXPlayerMPLobby::STATUS_IN_LOBBY) << "the status is restored";
    EXPECT_EQ(state->m_nState, S::STATE_STARTING);
    EXPECT_NE(state->m_nProcessState, S::PROCESS_FAILED);
    // The second login said it was the automatic one.
    int logins = 0, flag = -1;
    for (const auto& m : lobby->Messages()) {
        if (m.type != 5)
            continue;
        ++logins;
        // The fields must be read in the order they were written. The game number and the user id
        // are of no interest here but stand before the flag.
        gvtest::LobbyReader r(m.body);
        int game = 0;
        std::string uid;
        r.Int(game);
        r.Str16(uid);
        r.Byte(flag);
    }
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(flag, 1);

    // In a game (launched, before the game server is named): the status comes back as 5.
    lobby->SplitFrames(0);
    // Ten minutes, longer than the test runs, so the game server is never named. Naming it would
    // end the lobby link, and there would be nothing left to drop.
    lobby->SetLaunchDelay(600000);
    ASSERT_NO_FATAL_FAILURE(PeerEnters("striker7", "boots"));
    // The menu waits for the partner: the push that names him ends the wait. Heard while the
    // start below was on its way, it would end that wait instead.
    state->m_nProcessState = S::PROCESS_BUSY;
    peer.client->mpSendJoinLobby(state->m_iJoinLobby, 2, "PLAYER2");
    ASSERT_TRUE(Until([&] { return peer.Heard("join"); }));
    ASSERT_TRUE(Done()) << "push 17: the partner has come; " << Status();
    EXPECT_STREQ(state->m_szPartnerName, "striker7");
    state->m_nState = S::STATE_STARTING;
    state->StartMatch();
    ASSERT_TRUE(Done()) << Status();
    ASSERT_EQ(state->m_pLobby->GetStatus(), CVXPlayerMPLobby::STATUS_IN_GAME);
    ASSERT_TRUE(lobby->Drop("keeper9"));
    // The count runs over the whole test: one rejoin from the lobby drop above and one from this
    // drop.
    ASSERT_TRUE(Until([&] { return lobby->Count(45) == 2; })) << Status();
    ASSERT_TRUE(Until([&] { return !state->GetSecondConnecting(); }));
    EXPECT_EQ(state->m_pLobby->GetStatus(), CVXPlayerMPLobby::STATUS_IN_GAME);
}

TEST_F(LobbySessionTest, WhenTheWindowRunsOutTheLossIsReported)
{
    struct Case {
        bool inGame;
        // The time allowed for reconnecting is one minute for a player in a lobby and two minutes
        // for one in a game.
        int window;
    } cases[] = {{false, 60000}, {true, 120000}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.inGame ? "in a game" : "in a lobby");
        // The first case destroys the lobby, so the second needs a new one on the same port. It
        // gets no relay address, because neither case goes as far as a game server.
        if (!lobby) {
            lobby = std::make_unique<gvtest::TestLobby>(service.get(), kLobbyPort);
            ASSERT_TRUE(lobby->Running());
        }
        // Each case in a session of its own, with a clock of its own.
        session = std::make_unique<COnlineSession>();
        session->SetOwner(&launcher);
        // Advance hands over totals: with the 61000 ms of the first case still in it, the second
        // session's clock would start far ahead at its first step.
        clock = 0;
        session->OpenService();
        state = &session->OnlineState();
        std::snprintf(state->m_szLobbyServiceIP, sizeof state->m_szLobbyServiceIP, "socket://127.0.0.1:%d", kLobbyPort);
        if (!session->m_cv_login->IsLoggedIn()) {
            session->m_cv_login->SendLogin("keeper9", "gloves", 0, 1, false, nullptr, "EN");
            ASSERT_TRUE(Until([&] { return session->m_cv_login->IsLoggedIn(); }));
        }
        state->ConnectLobby();
        ASSERT_TRUE(Done());
        state->LoginLobby(0);
        ASSERT_TRUE(Done());
        ASSERT_NO_FATAL_FAILURE(HostRoom());
        if (k.inGame) {
            // Told of the launch (as the guest is): in a game.
            lobby->SendRaw("keeper9", LobbyWriter(44).Frame());
            ASSERT_TRUE(Until([&] { return state->m_pLobby->GetStatus() == CVXPlayerMPLobby::STATUS_IN_GAME; }));
        }
        state->m_nProcessState = S::PROCESS_DONE;
        // The lobby goes away: every reconnection fails.
        lobby.reset();
        ASSERT_TRUE(Until([&] { return state->GetSecondConnecting(); })) << Status();
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_NE(state->m_nProcessState, S::PROCESS_FAILED) << "retrying inside the window";
        // Moves to 58000 or 118000 ms. The two seconds left over cover the real time that the
        // frames take.
        Advance(k.window - 2000);
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_NE(state->m_nProcessState, S::PROCESS_FAILED) << "still inside the window";
        // Now 61000 or 121000 ms in all, one second past the window.
        Advance(3000);
        ASSERT_TRUE(Until([&] { return state->m_nProcessState == S::PROCESS_FAILED; }, 3000)) << Status();
        EXPECT_EQ(state->m_nErrorCode, -2);
        EXPECT_FALSE(state->GetSecondConnecting());
    }
}

TEST_F(LobbySessionTest, ASecondLoginOfTheAccountEndsTheSessionWithoutReconnecting)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    ASSERT_NO_FATAL_FAILURE(HostRoom());
    state->m_nProcessState = S::PROCESS_DONE;
    // The frames run inside this helper pump the session too, so the controller may already have
    // been thrown out when it returns.
    ASSERT_NO_FATAL_FAILURE(PeerEnters("keeper9", "gloves"));
    ASSERT_TRUE(Until([&] { return state->m_nProcessState == S::PROCESS_FAILED; })) << Status();
    EXPECT_EQ(state->m_nErrorCode, S::kSameAccountError);
    // The flag has been used up by the time the error is reported, so a later loss would not be
    // taken for a second login.
    EXPECT_FALSE(state->m_bSameAccountLogin);
    for (int i = 0; i < 30; ++i)
        Frame();
    // One establish request from each player. A reconnection would have made it three.
    EXPECT_EQ(lobby->Count(1), 2) << "no reconnection was tried";
    EXPECT_FALSE(state->GetSecondConnecting());
}

TEST_F(LobbySessionTest, KickLeaveAndARefusedLaunchEndWithTheStatusTheMenusExpect)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    ASSERT_NO_FATAL_FAILURE(PeerEnters("striker7", "boots"));
    ASSERT_NO_FATAL_FAILURE(HostRoom());
    peer.client->mpSendJoinLobby(state->m_iJoinLobby, 2, "PLAYER2");
    ASSERT_TRUE(Done()) << Status();

    // The host removes the partner.
    state->KickOutPlayer(state->m_szPartnerName);
    ASSERT_TRUE(Done()) << Status();
    EXPECT_EQ(state->m_nState, S::STATE_KICKING);
    ASSERT_TRUE(Until([&] { return peer.Heard("push:21"); }));

    // The partner comes back; the lobby refuses the launch.
    peer.client->mpSendJoinLobby(state->m_iJoinLobby, 2, "PLAYER2");
    // Set after the send but before the next frame, so the push that names the partner cannot have
    // been handled yet and Done has something to wait for.
    state->m_nProcessState = S::PROCESS_BUSY;
    ASSERT_TRUE(Done()) << Status();
    lobby->RefuseLaunch(true);
    state->m_nState = S::STATE_STARTING;
    state->StartMatch();
    ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; }));
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_FAILED);
    EXPECT_EQ(state->m_nErrorCode, 16416);
    EXPECT_TRUE(state->IsFunctionError()) << "a refusal of the lobby keeps the session";

    // The host leaves: the partner is told.
    state->ExitMatch();
    // The room is given up in the call itself, without waiting for the lobby's answer.
    EXPECT_EQ(state->m_iJoinLobby, -1);
    ASSERT_TRUE(Done()) << Status();
    EXPECT_EQ(state->m_nState, S::STATE_LEAVING);
    EXPECT_EQ(state->m_pLobby->GetStatus(), CVXPlayerMPLobby::STATUS_LOGGED_IN);

    // The logout of the lobby deletes the client.
    state->m_nMatchState = ONLINE_MATCH_FRIEND;
    state->LogoutLobby();
    ASSERT_TRUE(Done()) << Status();
    // After a logout from the lobby there is no client to ask, unlike after a time-out, where the
    // object stays and reports itself disconnected.
    EXPECT_EQ(state->m_pLobby, nullptr);
    EXPECT_EQ(state->m_nMatchState, 0);
}

TEST_F(LobbySessionTest, ALoginWithAStaleSessionProofIsRefused)
{
    ASSERT_EQ(session->m_cv_login->SendLogin("keeper9", "gloves", 0, 1, false, nullptr, "EN"), 1);
    ASSERT_TRUE(Until([&] { return session->m_cv_login->IsLoggedIn(); }));
    // The account's web session is ended elsewhere: this client's stamp proves nothing now.
    peer.web = std::make_unique<CVXPlayerLogin>(session->Sockets());
    ASSERT_EQ(peer.web->SendLogin("keeper9", "gloves", 0, 1, false, nullptr, "EN"), 1);
    ASSERT_TRUE(Until([&] { return peer.web->IsLoggedIn() && !peer.web->IsBusy(); }));
    // Ends the web session of the account, which both logins share, while the controller's login
    // object still holds its old stamp.
    peer.web->SendLogout();
    ASSERT_TRUE(Until([&] { return !peer.web->IsBusy(); }));
    std::snprintf(state->m_szLobbyServiceIP, sizeof state->m_szLobbyServiceIP, "socket://127.0.0.1:%d", kLobbyPort);
    state->ConnectLobby();
    ASSERT_TRUE(Done());
    state->LoginLobby(0);
    ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; }));
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_FAILED);
    EXPECT_EQ(state->m_nErrorCode, gvtest::TestLobby::kRefusedCode);
    // The refusal leaves the client object in place, connected or not, so it can still be asked.
    EXPECT_FALSE(state->m_pLobby->mpIsLoggedIn());
    EXPECT_FALSE(lobby->IsLoggedIn("keeper9"));
}

TEST_F(LobbySessionTest, HostileFramesNeitherOverrunNorStallTheClient)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    // An unknown type and a frame whose text claims more than it holds are dropped.
    lobby->SendRaw("keeper9", LobbyWriter(99).Int(1).Frame());
    // The length announces 40 characters and two follow. Reading by the announced length would run
    // past the end of the frame.
    lobby->SendRaw("keeper9", LobbyWriter(17).Short(40).Raw("ab").Frame());
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_TRUE(state->m_pLobby->mpIsConnected());
    EXPECT_EQ(state->m_nProcessState, 0);

    // A length above 2048 closes the link and the log names it; the session then reconnects.
    testing::internal::CaptureStderr();
    // 2100 characters make the text alone longer than the 2048 bytes a frame may have, whatever
    // the header adds.
    std::string big = LobbyWriter(17).Str16(std::string(2100, 'x')).Frame();
    lobby->SendRaw("keeper9", big);
    // Depending on the frame in which the closing is noticed, the test sees the link down or the
    // reconnection already started; both prove that it closed.
    ASSERT_TRUE(Until([&] { return state->GetSecondConnecting() || !state->m_pLobby->mpIsConnected(); }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("longer than the 2048"), std::string::npos) << log;
    // The first login was EnterLobby's, the second is the reconnection's.
    ASSERT_TRUE(Until([&] { return lobby->Count(5) == 2; })) << "logged in again";
}

TEST_F(LobbySessionTest, TheLobbyAddressOfTheServiceIsRefusedWhenItWouldNotFit)
{
    struct Case {
        std::string reply;
        bool ok;
    } cases[] = {
        {"f|107|r|s|127.0.0.1:7400|", true},
        {"f|107|r|s|" + std::string(60, 'a') + ":7400|", false},
        {"f|107|r|s|127.0.0.1|", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply);
        // Cleared for each case; otherwise the good address of the first would still be there and
        // look like one that was kept.
        state->m_szLobbyServiceIP[0] = '\0';
        service->SetReply(107, k.reply);
        COnlineUtility utility(*session);
        utility.RegisterObserver(state);
        utility.SendGetLobbyServer();
        ASSERT_TRUE(Until([&] {
            utility.Update();
            return state->m_nProcessState != S::PROCESS_BUSY;
        }));
        utility.RegisterObserver(nullptr);
        EXPECT_EQ(state->m_nProcessState, k.ok ? 0 : 2);
        EXPECT_STREQ(state->m_szLobbyServiceIP, k.ok ? "socket://127.0.0.1:7400" : "") << "nothing cut is kept";
    }
}

// The hosts are the broadcast address, a multicast address and the unspecified address, then a
// good host with port 0 and a name under .invalid, a domain reserved so that it never resolves.
TEST_F(LobbySessionTest, AGameServerThatIsNoSingleHostIsRefused)
{
    struct Case {
        const char* host;
        int port;
    } cases[] = {{"255.255.255.255", 7600}, {"224.0.0.9", 7600}, {"0.0.0.0", 7600}, {"127.0.0.1", 0}, {"nowhere.invalid", 7600}};
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.host);
        // A refused server can end the lobby link, so the player connects and logs in again before
        // the next case when needed.
        if (!state->m_pLobby->mpIsConnected()) {
            state->ConnectLobby();
            ASSERT_TRUE(Done());
            state->LoginLobby(0);
            ASSERT_TRUE(Done());
        }
        ASSERT_NO_FATAL_FAILURE(HostRoom());
        state->m_nState = S::STATE_WAITING_FOR_SERVER;
        // A value no step here produces, so an error code that was never set would be noticed.
        state->m_nErrorCode = 12345;
        // Names the player's own room, so the address is the one reason left for refusing it.
        lobby->SendRaw("keeper9", LobbyWriter(50).Str16(k.host).Short(0).Short(k.port).Int(state->m_iJoinLobby).Frame());
        ASSERT_TRUE(Until([&] { return state->m_nProcessState == S::PROCESS_FAILED; })) << Status();
        EXPECT_EQ(state->m_nErrorCode, -2) << "no stale code";
        EXPECT_NE(state->m_nState, S::STATE_LAUNCHED);
        EXPECT_EQ(app->Game()->GetMultiPlayerManager(), nullptr);
    }
}

TEST_F(LobbySessionTest, ALongListKeepsThirtyTwoLobbiesMarksFullOnesBusyAndASearchCanBeRepeated)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    lobby->Withhold(14);
    // -1 leaves a setting out of the search. Here value 0 must be 2, value 3 must be 1, and the
    // match kind must be 1.
    state->SearchMatch(0, 6, 2, -1, -1, 1, -1, 1);
    ASSERT_TRUE(Until([&] { return lobby->Count(13) == 1; }));
    LobbyWriter reply(14);
    reply.Int(0).Int(40);
    // Ids run from 500 to 539. Rooms with an odd index hold two players out of two and the others
    // one, so busy and free rooms alternate.
    for (int i = 0; i < 40; ++i)
        reply.Int(500 + i).Str16("host" + std::to_string(i)).Str16("GAME").Byte(2).Byte(0).Byte(0).Byte(0).Int(i % 2 ? 2 : 1).Int(0);
    ASSERT_TRUE(lobby->SendRaw("keeper9", reply.Frame()));
    ASSERT_TRUE(Done()) << Status();
    EXPECT_EQ(state->m_nLobbyCount, 32);
    // The first 32 entries are kept in the order they came, so the last one is index 31, id 531.
    EXPECT_EQ(state->m_arLobbyID[31], 531);
    EXPECT_STREQ(state->m_arszLobbyName[31], "host31");
    EXPECT_EQ(state->m_arszLobbyStatus[0], 0);
    EXPECT_EQ(state->m_arszLobbyStatus[1], 1) << "both places taken: busy";

    // Takes no arguments: the conditions are those the session kept from the last search.
    state->UpdateSearchMatch();
    ASSERT_TRUE(Until([&] { return lobby->Count(13) == 2; }));
    std::vector<std::string> searches;
    for (const auto& m : lobby->Messages())
        if (m.type == 13)
            searches.push_back(m.body);
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[1], searches[0]) << "the same search again";
    // Conditions on values 0 and 3 and the match kind, in slot order.
    gvtest::LobbyReader r(searches[0]);
    int user = 0, count = 0, start = 0;
    r.Int(user);
    r.Byte(count);
    r.Int(start);
    EXPECT_EQ(count, 6);
    // The length is given explicitly because the bytes contain zeros, which would end a plain C
    // string early. The literal is broken before each digit, since "\x01" directly followed by "2"
    // would be read as one longer hex escape. The pieces add up to 6 + 5 + 5 + 1 = 17 bytes.
    EXPECT_EQ(r.Rest(), std::string("\x03\x00\x02\x00\x01"
                                    "2"
                                    "\x03\x02\x00\x01"
                                    "1"
                                    "\x06\x02\x00\x01"
                                    "1"
                                    "\x00",
                                    17));
}

TEST_F(LobbySessionTest, AGameServerForAnotherLobbyEndsTheLobbyLinkAndStartsNothing)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    ASSERT_NO_FATAL_FAILURE(HostRoom());
    state->m_nCurrentPlayerType = S::PLAYER_GUEST;
    state->m_nState = S::STATE_WAITING_FOR_SERVER;
    // A proper host and port, but the id is one more than the room the player is in, so the room
    // alone decides.
    lobby->SendRaw("keeper9", LobbyWriter(50).Str16("127.0.0.1").Short(0).Short(kRelayStandInPort).Int(state->m_iJoinLobby + 1).Frame());
    ASSERT_TRUE(Until([&] { return !state->m_pLobby->mpIsConnected(); }));
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(state->m_nState, S::STATE_WAITING_FOR_SERVER);
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_BUSY) << "the menu's own wait reports it";
    EXPECT_EQ(app->Game()->GetMultiPlayerManager(), nullptr);
}

// For the caller a logout has nothing to fail at: when the wait runs out, the state is cleared
// just as if the lobby had answered.
TEST_F(LobbySessionTest, ALogoutWhoseReplyNeverComesCountsAsDone)
{
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    state->m_nMatchState = ONLINE_MATCH_RANKED;
    lobby->Withhold(4);
    state->LogoutLobby();
    ASSERT_TRUE(Until([&] { return lobby->Count(3) == 1; }));
    // Past the 18000 ms wait, counted from the logout request the lobby has just been seen to
    // receive.
    Advance(18100);
    ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; }, 2000));
    EXPECT_EQ(state->m_nState, 0);
    EXPECT_EQ(state->m_nProcessState, 0);
    EXPECT_EQ(state->m_nMatchState, 0);
}

// A screen on top of the service hears its own requests only: the controller's logout and its
// invitation are answered to the controller that sent them.
TEST_F(LobbySessionTest, TheControllersRequestsAreAnsweredToItWhateverScreenIsOnTop)
{
    // Records a success as the function's number and a failure as its negative, so one list shows
    // both.
    struct Screen : CVXPlayerObserver {
        std::vector<int> heard;
        void OnRequestSuccess(int function, char*, int) override { heard.push_back(function); }
        void OnRequestFailure(int function, int) override { heard.push_back(-function); }
    } screen;
    ASSERT_NO_FATAL_FAILURE(EnterLobby("keeper9", "gloves"));
    session->RegisterOnlineObject(&screen);
    // Written by hand because no partner has joined; the invitation goes to this name.
    std::snprintf(state->m_szPartnerName, sizeof state->m_szPartnerName, "%s", "striker7");
    state->SendInviteMessage();
    ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; })) << Status();
    // The invitation has just ended the busy phase, so it is opened again for the logout's answer
    // to close.
    state->m_nProcessState = S::PROCESS_BUSY;
    state->Logout();
    ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; })) << Status();
    EXPECT_EQ(state->m_nProcessState, S::PROCESS_DONE);
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(screen.heard.empty()) << screen.heard.front();
    // The screen is a local object and the session outlives it, so it must be taken out before the
    // test returns.
    session->Forget(&screen);
}

TEST_F(LobbySessionTest, ALobbyAddressThatAsksForTlsIsSpokenToWithItsCertificateChecked)
{
    gvtest::TestCA ca({"127.0.0.1"});
    gvtest::TestCA other({"127.0.0.1"});
    ASSERT_TRUE(ca.Ok() && other.Ok());
    gvtest::TestLobby secure(service.get(), kLobbyPort + 1, ca.ServerContext());
    ASSERT_TRUE(secure.Running());
    ASSERT_EQ(session->m_cv_login->SendLogin("keeper9", "gloves", 0, 1, false, nullptr, "EN"), 1);
    ASSERT_TRUE(Until([&] { return session->m_cv_login->IsLoggedIn(); }));
    struct Case {
        std::string caFile;
        bool ok;
    } cases[] = {{other.CAFile(), false}, {ca.CAFile(), true}};
    // The wrong authority comes first, so its failure cannot be hidden by anything a successful
    // connection might leave behind.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ok ? "the lobby's own authority" : "another authority");
        // The session is already open by now. The second case can succeed only if the authority is
        // read again for the new connection.
        WriteConfig("TLSCAFile: " + k.caFile + "\n");
        // The scheme "sockets" asks for TLS, where the other tests use "socket"; the port is that
        // of the second lobby.
        std::snprintf(state->m_szLobbyServiceIP, sizeof state->m_szLobbyServiceIP, "sockets://127.0.0.1:%d", kLobbyPort + 1);
        state->ConnectLobby();
        ASSERT_TRUE(Until([&] { return state->m_nProcessState != S::PROCESS_BUSY; })) << Status();
        if (!k.ok) {
            EXPECT_EQ(state->m_nProcessState, S::PROCESS_FAILED);
            EXPECT_EQ(state->m_nErrorCode, -2);
            // Type 1, the establish request, is the first message a client sends, so a count of 0
            // means the connection ended before the lobby protocol began.
            EXPECT_EQ(secure.Count(1), 0) << "nothing was sent to an unverified lobby";
            continue;
        }
        ASSERT_EQ(state->m_nProcessState, 0) << Status();
        state->LoginLobby(0);
        ASSERT_TRUE(Done()) << Status();
        EXPECT_TRUE(secure.IsLoggedIn("keeper9"));
    }
}

} // namespace
