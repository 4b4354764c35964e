// The lobby client's dispatch: every reply and push type, awaited and not, in each status, and
// the order of awaited replies. Bodies are handed to the client's connection as received ones,
// so no network is needed here (the session tests run the whole way over loopback).
#include "link/service/LobbyConnection.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/TestLobby.h"
#include "link/service/VXPlayerMPLobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gvtest::LobbyWriter;
using L = CVXPlayerMPLobby;

// The tests hand the client made-up replies and compare the callbacks it makes, written down as
// short words by the observer. Feed turns a LobbyWriter into a received packet, queues it on the
// client's connection and has it processed at once. Reach uses the same path to raise the client
// to a status, after a connection was asked for, and then empties the log. A test next sets or
// sends what is awaited, feeds a reply, and checks Heard and the client's state.
class Recorder : public CVXPlayerMPBaseObserver {
public:
    std::vector<std::string> log;
    void Add(const std::string& s) { log.push_back(s); }
    // The prefix keeps the two kinds of error apart: "net:" with small codes such as 40 and 50,
    // "func:" with the result code a reply carried.
    void OnMPNetworkError(int code) override { Add("net:" + std::to_string(code)); }
    void OnMPFunctionError(char*, int code) override { Add("func:" + std::to_string(code)); }
    void OnMPuPnPTestSuccess() override {}
    void OnMPEstablishConnectionSuccess() override { Add("establish"); }
    void OnMPDisconnectSuccess() override { Add("disconnect"); }
    // The forms without a packet stay silent while those with a packet add a word, so a client
    // that called the wrong overload would fail the comparison.
    void OnMPLoginSuccess() override {}
    void OnMPCreateSessionSuccess() override {}
    void OnMPListSessionSuccess() override {}
    void OnMPJoinSessionSuccess() override {}
    void OnMPLeaveSessionSuccess() override { Add("leave"); }
    void OnMPLeaveGameSuccess() override {}
    void OnMPStartGameSuccess() override {}
    void OnMPKickOutPlayerSuccess() override { Add("kick"); }
    void OnMPFinishGameSuccess() override {}
    void OnMPLoginSuccess(DataPacket*) override { Add("login"); }
    void OnMPCreateSessionSuccess(DataPacket*) override { Add("create"); }
    void OnMPListSessionSuccess(DataPacket*) override { Add("list"); }
    void OnMPJoinSessionSuccess(DataPacket*) override { Add("join"); }
    void OnMPStartGameSuccess(DataPacket*) override { Add("start"); }
    // The replies 34, 37 and 40 share this callback, so the type is part of the word.
    void OnMPSetParamSuccess(int type) override { Add("param:" + std::to_string(type)); }
    void OnMPProcessPushMessages(DataPacket*, int type) override { Add("push:" + std::to_string(type)); }
    void OnMPRejoinLobbySuccess(DataPacket*, bool inLobby) override { Add(std::string("rejoin:") + (inLobby ? "1" : "0")); }
    void OnMPStartGameFailed(int code) override { Add("startfail:" + std::to_string(code)); }
    void OnMPGetLobbyInfo(DataPacket*) override { Add("info"); }
    void OnMPGetLobbyForName(DataPacket*) override { Add("byname"); }
    void OnMPGetLobbyForFriend(DataPacket*) override { Add("friends"); }
    void OnMPAutoMatchRequeset(int code) override { Add("auto:" + std::to_string(code)); }
    void OnMPAutoMatchRequesetCancel() override { Add("autocancel"); }
};

class LobbyClientTest : public ::testing::Test {
protected:
    // Factory and observer are declared before the client that is given them, so they are built
    // first and destroyed last.
    CVXPlayerSocketFactory layer;
    Recorder observer;
    L client {layer, &observer, "socket://127.0.0.1:9"};

    // Reach builds on a connection having been asked for, so this comes first here and again after
    // each mpDisconnect in the tests.
    void SetUp() override { client.mpSendEstablishConnection(); }

    // A received body handed to the client as its next frame.
    void Feed(const LobbyWriter& w)
    {
        // Kept in a named string because the packet is filled from a pointer into it.
        const std::string frame = w.Frame();
        // Nothing here deletes the packet; it passes to the connection with the call that queues
        // it.
        DataPacketLobby* p = new DataPacketLobby;
        // A received body comes without the first two bytes of the frame, so the start moves by 2
        // and the length shrinks by 2.
        p->setMessageBody(reinterpret_cast<const unsigned char*>(frame.data()) + 2, int(frame.size()) - 2);
        client.GetConnection()->addIncomingPacket(p);
        // Processing happens within the call, so a test can check the log and the status directly
        // after Feed.
        client.mpProcessIncomingMessages();
    }
    // 1 connected, 2 logged in, 3 in a lobby (created).
    void Reach(int status)
    {
        Feed(LobbyWriter(2));
        if (status >= 2) {
            // A login reply nobody awaits is dropped, so the wait is set by hand before the reply
            // is fed. The create step below needs the same.
            client.SetLobbyStatus(L::LOBBY_LOGIN);
            Feed(LobbyWriter(6).Int(0));
        }
        if (status >= 3) {
            client.SetLobbyStatus(L::LOBBY_CREATE);
            // The first number is the result code, and 0 is what moves the client on to status 3.
            Feed(LobbyWriter(12).Int(0).Int(101));
        }
        // A failed assertion leaves only this helper, not the test that called it, and the log
        // then keeps its entries.
        ASSERT_EQ(client.GetStatus(), status);
        // Drops the words of the way here, such as "login" and "create", so Heard tells only what
        // the test itself causes.
        observer.log.clear();
    }
    std::string Heard() const
    {
        std::string all;
        // Words are joined in the order of the calls with single spaces, so "list info" also
        // proves the order. No callback gives "".
        for (const std::string& s : observer.log)
            all += (all.empty() ? "" : " ") + s;
        return all;
    }
};

struct Row {
    int type;
    int status;     // the client's status before
    int awaited;    // the awaited reply (17 none)
    bool autoMatch; // an auto-match outstanding
    int code;       // the result code sent (INT32_MIN: none)
    const char* heard;
    int statusAfter;
};

// Success is 0, so "no code" needs a value that no row sends.
constexpr int kNone = INT32_MIN;

TEST_F(LobbyClientTest, EveryReplyAndPushReachesItsCallbackOnlyWhenItIsAwaitedOrAllowed)
{
    // An unawaited 40 in a lobby is heard as push 41, and an unawaited 43 as push 44, which also
    // moves the status from 3 to 5. A reply without its result code gives "net:40". Codes may be
    // sorted by type: for 43, 16416 is a failed start but 16400 a plain function error, and for
    // 57, 16433 still reaches the auto-match callback and status 3 while 16401 does not.
    const Row rows[] = {
        {4, 2, L::LOBBY_DISCONNECT, false, kNone, "disconnect", 0},
        {4, 2, L::LOBBY_NONE, false, kNone, "", 2},
        {6, 1, L::LOBBY_LOGIN, false, 0, "login", 2},
        {6, 1, L::LOBBY_LOGIN, false, 16401, "func:16401", 1},
        {6, 1, L::LOBBY_NONE, false, 0, "", 1},
        {10, 2, L::LOBBY_NONE, false, 0, "", 2},
        {10, 2, L::LOBBY_NONE, false, kNone, "net:40", 2},
        {12, 2, L::LOBBY_CREATE, false, 0, "create", 3},
        {12, 2, L::LOBBY_CREATE, false, 16401, "func:16401", 2},
        {12, 2, L::LOBBY_CREATE, false, kNone, "net:40", 2},
        {12, 2, L::LOBBY_NONE, false, 0, "", 2},
        {14, 2, L::LOBBY_LIST, false, 0, "list", 2},
        {14, 2, L::LOBBY_NONE, false, 0, "", 2},
        {16, 2, L::LOBBY_JOIN, false, 0, "join", 3},
        {16, 2, L::LOBBY_JOIN, false, 16402, "func:16402", 2},
        {17, 3, L::LOBBY_NONE, false, kNone, "push:17", 3},
        {18, 1, L::LOBBY_NONE, false, kNone, "push:18", 1},
        {21, 3, L::LOBBY_NONE, false, kNone, "push:21", 3},
        {41, 3, L::LOBBY_NONE, false, kNone, "push:41", 3},
        {47, 2, L::LOBBY_NONE, false, kNone, "push:47", 2},
        {20, 3, L::LOBBY_LEAVE, false, 0, "leave", 2},
        {20, 3, L::LOBBY_LEAVE, false, 16402, "func:16402", 3},
        {23, 2, L::LOBBY_INFO, false, 0, "info", 2},
        {23, 2, L::LOBBY_NONE, false, 0, "", 2},
        {25, 3, L::LOBBY_KICK, false, 0, "kick", 3},
        {32, 3, L::LOBBY_NONE, false, kNone, "push:32", 3},
        {35, 3, L::LOBBY_NONE, false, kNone, "push:35", 3},
        {38, 3, L::LOBBY_NONE, false, kNone, "push:38", 3},
        {80, 2, L::LOBBY_NONE, false, kNone, "push:80", 2},
        {34, 3, L::LOBBY_GAME_PARAMETER, false, 0, "param:34", 3},
        {37, 3, L::LOBBY_USER_PARAMETER, false, 0, "param:37", 3},
        {40, 3, L::LOBBY_PLAYER_STATUS, false, 0, "param:40", 3},
        {40, 3, L::LOBBY_NONE, false, 0, "push:41", 3},
        {43, 3, L::LOBBY_LAUNCH, false, 0, "start", 5},
        {43, 3, L::LOBBY_LAUNCH, false, 16416, "startfail:16416", 3},
        {43, 3, L::LOBBY_LAUNCH, false, 16400, "func:16400", 3},
        {43, 2, L::LOBBY_LAUNCH, false, 0, "", 2},
        {43, 3, L::LOBBY_NONE, false, 0, "push:44", 5},
        {43, 2, L::LOBBY_NONE, false, 0, "", 2},
        {44, 3, L::LOBBY_NONE, false, kNone, "push:44", 5},
        {44, 2, L::LOBBY_NONE, false, kNone, "", 2},
        {46, 3, L::LOBBY_REJOIN, false, 0, "rejoin:1", 3},
        {46, 2, L::LOBBY_REJOIN, false, 16416, "startfail:16416", 2},
        {46, 2, L::LOBBY_REJOIN, false, 16403, "func:16403", 2},
        {50, 3, L::LOBBY_NONE, false, kNone, "push:50", 3},
        {50, 2, L::LOBBY_NONE, false, kNone, "", 2},
        {53, 2, L::LOBBY_FIND_BY_NAME, false, 0, "byname", 2},
        {55, 2, L::LOBBY_FIND_FOR_FRIENDS, false, 0, "friends", 2},
        {57, 2, L::LOBBY_NONE, true, 0, "auto:0", 3},
        {57, 2, L::LOBBY_NONE, true, 16433, "auto:16433", 3},
        {57, 2, L::LOBBY_NONE, true, 16401, "func:16401", 2},
        {57, 2, L::LOBBY_NONE, false, 0, "", 2},
        {75, 2, L::LOBBY_CANCEL_AUTO_MATCH, false, 0, "autocancel", 2},
        {76, 2, L::LOBBY_NONE, true, kNone, "push:76", 2},
        {76, 2, L::LOBBY_NONE, false, kNone, "", 2},
        {99, 3, L::LOBBY_NONE, false, 0, "", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type) + " awaited " + std::to_string(r.awaited) + " status " +
                     std::to_string(r.status));
        // All rows share one client, so each begins by dropping the connection and the status the
        // row before left behind.
        client.mpDisconnect();
        // The auto-match flag is cleared explicitly as well; left set, it would let a later row's
        // 57 or 76 through.
        client.SetAutoMatchStatus(false);
        client.mpSendEstablishConnection();
        Reach(r.status);
        // Set after Reach, which awaits login and create replies of its own on the way up.
        client.SetLobbyStatus(L::LOBBY_STATUS(r.awaited));
        client.SetAutoMatchStatus(r.autoMatch);
        LobbyWriter w(r.type);
        // Without a code the body holds the type alone, as a push does, or a reply that is too
        // short.
        if (r.code != kNone)
            w.Int(r.code);
        Feed(w);
        EXPECT_EQ(Heard(), r.heard);
        EXPECT_EQ(client.GetStatus(), r.statusAfter);
        // Rows with an empty word are left out: an unheard reply says nothing here about the wait.
        // The launch reply outside a lobby, which is silent too, has its own check in the next
        // test.
        if (r.awaited != L::LOBBY_NONE && *r.heard) {
            EXPECT_EQ(client.GetLobbyStatus(), L::LOBBY_NONE) << "the awaited reply was taken";
        }
    }
}

TEST_F(LobbyClientTest, ARefusedCreateLeavesStatusAndMasterAndAnOutOfLobbyLaunchEndsTheWait)
{
    Reach(2);
    client.SetLobbyStatus(L::LOBBY_CREATE);
    Feed(LobbyWriter(12).Int(16401));
    EXPECT_EQ(client.GetStatus(), 2);
    // Creating a lobby makes the client its master only if the reply is a success; the refused one
    // may not leave that mark.
    EXPECT_FALSE(client.mpIsMaster());
    EXPECT_EQ(client.GetLastError(), 16401);

    // The client is still at status 2, so the launch reply below is one it cannot act on.
    client.SetLobbyStatus(L::LOBBY_LAUNCH);
    EXPECT_TRUE(client.IsWaiting());
    // This reply causes no callback, yet it has to be taken off the wait, or the client would go
    // on expecting an answer it already had.
    Feed(LobbyWriter(43).Int(0));
    EXPECT_FALSE(client.IsWaiting()) << "no time-out may follow a launch reply outside a lobby";
    EXPECT_EQ(client.GetLobbyStatus(), L::LOBBY_NONE);
}

TEST_F(LobbyClientTest, ASecondRequestKeepsTheFirstRepliesAwaitedInOrder)
{
    Reach(2);
    // Both requests go out before any reply, so the second must join the wait and not replace the
    // first.
    client.mpSendGetLobbyList(7, 0, 6, nullptr, 0);
    client.mpSendGetLobbyInfo(101);
    EXPECT_EQ(client.GetAwaitedCount(), 2);
    EXPECT_EQ(client.GetLobbyStatus(), L::LOBBY_LIST) << "the oldest is named";
    // Taking the list reply removes the oldest entry, and the info request becomes the one that is
    // named.
    Feed(LobbyWriter(14).Int(0).Int(0));
    EXPECT_EQ(client.GetLobbyStatus(), L::LOBBY_INFO);
    Feed(LobbyWriter(23).Int(0));
    EXPECT_EQ(Heard(), "list info");
    EXPECT_FALSE(client.IsWaiting());
}

TEST_F(LobbyClientTest, RequestsTheStatusForbidsAreRefusedWithFifty)
{
    struct Case {
        const char* name;
        int status;
        // A plain function pointer is enough because the lambdas capture nothing; the client is
        // passed in.
        void (*send)(L&);
    } cases[] = {
        {"leave logged in", 2, [](L& c) { c.mpSendLeaveLobby(); }},
        {"launch logged in", 2, [](L& c) { c.mpSendLunchLobbyGame(); }},
        {"status logged in", 2, [](L& c) { c.mpSendSetPlayerStatus(3); }},
        {"create connected", 1, [](L& c) { c.mpSendCreateLobby("a", 1, 0, 2, "GAME", "PLAYER1", nullptr); }},
        {"list connected", 1, [](L& c) { c.mpSendGetLobbyList(1, 0, 6, nullptr, 0); }},
        {"join connected", 1, [](L& c) { c.mpSendJoinLobby(5, 2, "PLAYER2"); }},
        {"kick connected", 1, [](L& c) { c.mpSendKickOut("b"); }},
        {"auto-match connected", 1, [](L& c) { c.mpSendAutoMatchRequest("GAME", "PLAYER", 10, 3); }},
    };
    for (const Case& k : cases) {
        // Each case starts from a new connection, so an error or status from the previous one
        // cannot carry over.
        client.mpDisconnect();
        client.mpSendEstablishConnection();
        Reach(k.status);
        k.send(client);
        // No reply is fed after Reach, so the 50 comes from the send call itself, before it
        // returns.
        EXPECT_EQ(Heard(), "net:50") << k.name;
        EXPECT_EQ(client.GetLastError(), 50) << k.name;
        // A refused request may not be awaited: no reply will come for it, and it would stand in
        // front of later ones.
        EXPECT_EQ(client.GetAwaitedCount(), 0) << k.name;
    }
}

TEST_F(LobbyClientTest, AnAutoMatchReplyAfterTheCancelIsDropped)
{
    Reach(2);
    client.mpSendAutoMatchRequest("GAME", "PLAYER", 10, 3);
    EXPECT_FALSE(client.IsWaiting()) << "no time-out: the reply comes when a partner is found";
    // The cancel ends the outstanding auto-match when it is sent, not when its reply arrives.
    client.mpSendCancelAutoMatchRequest();
    // With the auto-match still outstanding this success would give "auto:0" and status 3. A
    // partner found just as the user cancels must not pull the client into a lobby.
    Feed(LobbyWriter(57).Int(0));
    Feed(LobbyWriter(75).Int(0));
    EXPECT_EQ(Heard(), "autocancel");
    EXPECT_EQ(client.GetStatus(), 2);
}

} // namespace
