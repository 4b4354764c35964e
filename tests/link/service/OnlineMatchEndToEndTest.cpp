// End to end: two games meet on the match server (gvrelay) and play a whole match on it, each
// under its own private X server from its own game folder, with the relay, the test web service,
// a chat server and the test lobby on 127.0.0.1 inside one network namespace of the test's own.
// They meet through the online hub (both log in, and either both ask for a quick match and the
// lobby pairs them, or one opens a room that the other finds and joins and the host starts; the
// lobby sends both to the relay) or through the multiplayer page's match server row (the address
// the setting offers, no lobby at all). Then they agree the teams, the ground, the
// options, the kits and the line-ups by mouse and keys, and play the match the relay runs with
// short periods. Checked from the games' logs, the relay's record and the frame records: the
// games and the relay pass the same multiplayer states in the same order, each game shows the
// relay's frames up to the packing's limits, both result screens show the relay's score (and,
// after a ranked match, each player's rating line), and when one game disappears the other says
// so. A player who leaves on purpose (from the result screen, or quitting from the pause menu) is
// back on the page he came from, and the other is told that he left and goes back too, each
// within ten seconds; the relay frees both seats. Pictures of the screens on the way under
// build/shots/online-match/<variant>/.
//
// Beyond the meeting all variants run the same code on the games and the relay (the games are
// the relay's two devices either way), so the pause from either side, the resume and the rematch
// are walked in the quick match variant only; the match server variant plays its one match and
// one player leaves it from the result screen by the keys, and in the room variant the host
// quits from the pause menu soon after the kick-off, by the mouse.
#include "link/service/OnlineWalk.h"
#include "link/service/ProsodyServer.h"
#include "link/service/TestService.h"
#include "link/net/MatchRecords.h"
#include "link/net/RelayProcess.h"
#include "link/service/TestLobby.h"
#include "screens/menu/MenuIds.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using gvtest::SleepMs;

constexpr int kRelayPort = 7800;
using gvtest::kLobbyPort;
// Each period starts this many seconds of play before its end. In the variants that pause (from
// both sides, or to quit) the first half must outlast the pauses and the play between them, which
// on a busy machine (each game slow to show its pause menu) has taken more than twenty seconds.
constexpr int kPeriodSeconds = 8;
constexpr int kPausedPeriodSeconds = 45;
// Generous waits: two games, two X servers, the relay and the servers share a busy machine.
constexpr int kStepMs = 60000;
constexpr int kLoadMs = 180000;
constexpr int kMatchMs = 600000;
// The states in which the players' keys play the ball: the kick-off, a set piece, open play.
const std::set<int> kPlayStates = {10, 11, 16};

struct Account {
    const char* user;
    const char* password;
    const char* uid;
    int rating;
};
const Account kAccounts[2] = {{"keeper9", "gloves2010", "7001", 1210}, {"winger7", "boots2010", "7002", 1180}};

using gvtest::MenuLine;

std::string ProfileRecord(const Account& a)
{
    std::string r = "42^" + std::string(a.user) + "^GB^GB^avatar1^Plays to the whistle";
    for (int v : {a.rating, 12, 20, 5, 7, 32, 30})
        r += "^" + std::to_string(v);
    for (int k = 0; k < 28; ++k)
        r += "^" + std::to_string(k);
    return r + "^5^6";
}

// One player's game: the online walks' hands on it, its frame record and what its log says.
class Player : public gvtest::OnlineWalk {
public:
    std::string name;
    std::string frames;

    bool Start(const chattest::ProsodyServer* chat, std::vector<std::string> extra)
    {
        game = std::make_unique<GameProcess>();
        frames = game->Folder() + "/frames.txt";
        extra.push_back("GV_MP_FRAMES=" + frames);
        return StartGame("en_GB.UTF-8", chat, extra);
    }
    std::string Log() const { return game->Log(); }
    std::vector<int> States() const { return gvtest::NumbersAfter(Log(), "[MP] state "); }
    int LastMenu() const { return gvtest::LastMenuInLog(Log()); }
    bool WaitMenu(int menu, int timeoutMs = kStepMs) { return game->WaitForLog(MenuLine(menu), timeoutMs); }
    bool WaitState(int state, int times = 1, int timeoutMs = kStepMs)
    {
        return game->WaitForLog("[MP] state " + std::to_string(state) + "\n", timeoutMs, times);
    }
    // The AID the relay gave this game (0 before the team agreement said it).
    int Aid() const
    {
        const std::vector<int> aids = gvtest::NumbersAfter(Log(), "[MP] this device is player ");
        return aids.empty() ? 0 : aids.back();
    }
};

enum class Meeting { QuickMatch, MatchServer };

class OnlineMatchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        const bool pauses = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Paused") !=
                            std::string::npos;
        for (int i = 0; i < 2; ++i) {
            players[size_t(i)].name = kAccounts[i].user;
            if (!players[size_t(i)].x.Start())
                GTEST_SKIP() << players[size_t(i)].x.Error();
        }
        relayFrames = tempDir.Path() + "/relay-frames.txt";
        // The relay's own record of the states and the pauses comes with the game code's log.
        ASSERT_TRUE(relay.Start({"--port", std::to_string(kRelayPort), "--seed", "11", "--short-periods",
                                 std::to_string(pauses ? kPausedPeriodSeconds : kPeriodSeconds)},
                                {"GV_MP_FRAMES=" + relayFrames, "GV_LOG=info"}))
            << relay.Log();
    }
    void TearDown() override
    {
        for (Player& p : players)
            p.StopGame();
        relay.Stop();
        chat.reset();
        lobby.reset();
        service.reset();
    }

    void Prepare(const char* variant)
    {
        for (Player& p : players)
            p.Prepare((std::string(variant) + "/" + p.name).c_str(), "online-match");
    }

    void StartOnlineServices()
    {
        service = std::make_unique<gvtest::TestService>();
        ASSERT_TRUE(service->Running());
        service->SetReply(97, "f|97|r|s|");
        service->SetReply(107, "f|107|r|s|127.0.0.1:" + std::to_string(kLobbyPort) + "|");
        chattest::ProsodyOptions options;
        for (const Account& a : kAccounts) {
            service->accounts[a.user] = {a.password, a.uid, std::string(a.user) + "@example.test", "GB"};
            // A player's own profile names only the asker; another's names the one looked up.
            const std::string profile = "g|58|r|s|" + ProfileRecord(a) + "|";
            service->SetReplyFor(558, "u", a.uid, profile, "n", "");
            service->SetReplyFor(558, "n", a.user, profile);
            options.users.push_back({a.user, a.password});
        }
        lobby = std::make_unique<gvtest::TestLobby>(service.get(), kLobbyPort);
        ASSERT_TRUE(lobby->Running());
        lobby->SetRelay("127.0.0.1", kRelayPort);
        chat = std::make_unique<chattest::ProsodyServer>();
        std::string why;
        ASSERT_TRUE(chat->Start(options, &why)) << why;
    }

    void Phase(const char* what)
    {
        std::printf("[ phase    ] %s after %.0f s\n", what,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        std::fflush(stdout);
    }

    std::string Logs() const
    {
        std::string all = "--- relay ---\n" + relay.Log();
        for (const Player& p : players)
            all += "\n--- " + p.name + " ---\n" + (p.game ? p.Log() : std::string());
        return all;
    }

    // ---- the meetings ----

    // The multiplayer page's online match row and the hub's login in the game's look, up to the
    // hub's main list.
    void LogIn(size_t i)
    {
        Player& p = players[i];
        ASSERT_TRUE(p.Start(chat.get(), {})) << p.Log();
        ASSERT_TRUE(p.PressUntil([&] { p.ClickArea(0, "multi"); }, MenuLine(50))) << p.Log();
        ASSERT_TRUE(p.PressUntil([&] { p.ClickArea(50, "onlinematch"); }, MenuLine(57))) << p.Log();
        ASSERT_TRUE(p.game->WaitForLog("[CVLiveStateLogin] page 1\n", kStepMs)) << p.Log();
        SleepMs(800);
        p.Field(244, 141, kAccounts[i].user);
        p.Field(244, 191, kAccounts[i].password);
        if (i == 0)
            p.Shot("01_login");
        ASSERT_TRUE(p.PressUntil([&] { p.ClickAt(328, 226); }, "[CVLiveStateLogin] logged in\n", 5)) << p.Log();
        ASSERT_TRUE(p.game->WaitForLog("[CMPOnlineMainMenu] ready\n", kStepMs)) << p.Log();
    }

    // Presses until the lobby has heard one more message of that type (where the game's log
    // says nothing, or the next screen's log line would come too late to stop the presses).
    bool PressUntilTheLobbyHears(int type, const std::function<void()>& press)
    {
        const int before = lobby->Count(type);
        for (int i = 0; i < 10; ++i) {
            press();
            if (lobby->WaitFor(type, before + 1, 3000))
                return true;
        }
        return false;
    }

    // Logs in, takes the ranked match's list and asks for a quick match; the lobby pairs the two
    // and sends both to the relay.
    void MeetByQuickMatch()
    {
        for (size_t i = 0; i < 2; ++i) {
            Player& p = players[i];
            ASSERT_NO_FATAL_FAILURE(LogIn(i));
            // The ranked match's list by keys, its quick match by the mouse.
            ASSERT_TRUE(p.PressUntil([&] {
                p.Key("Down");
                p.Key("Return");
            }, "[CMPOnlineMainMenu] list 2\n", 3))
                << p.Log();
            SleepMs(600);
            ASSERT_TRUE(p.PressUntil([&] { p.ClickArea(57, "quick", 1); }, MenuLine(62))) << p.Log();
            SleepMs(600);
            p.Shot("02_quick_match");
        }
        for (Player& p : players)
            ASSERT_TRUE(p.WaitMenu(47)) << Logs();
    }

    // Both log in and take the friendly match's list. The first opens a room with the settings
    // it offers; the second searches with any conditions, finds the room in the list and joins.
    // The host sees who came and starts, and the lobby's launch sends both to the relay.
    void MeetInARoom()
    {
        for (size_t i = 0; i < 2; ++i) {
            Player& p = players[i];
            ASSERT_NO_FATAL_FAILURE(LogIn(i));
            ASSERT_TRUE(p.PressUntil([&] { p.ClickArea(57, "friend"); }, "[CMPOnlineMainMenu] list 1\n", 3)) << p.Log();
            SleepMs(600);
        }
        Player& host = players[0];
        Player& guest = players[1];
        ASSERT_TRUE(host.PressUntil([&] { host.ClickArea(57, "create", 1); }, MenuLine(59))) << Logs();
        SleepMs(500);
        ASSERT_TRUE(host.PressUntil([&] { host.ClickArea(59, "next"); }, "[CMPNewCreateMatchMenu] the room is open\n"))
            << Logs();
        host.Shot("02_room_open");
        ASSERT_EQ(lobby->Rooms().size(), 1u);

        ASSERT_TRUE(guest.PressUntil([&] { guest.ClickArea(57, "search", 1); }, MenuLine(60))) << Logs();
        SleepMs(500);
        guest.Shot("02_search");
        ASSERT_TRUE(guest.PressUntil([&] { guest.ClickArea(60, "next"); }, MenuLine(54))) << Logs();
        // The join is taken once the list, the host's profile and the room's information came.
        ASSERT_TRUE(lobby->WaitFor(22, 1, kStepMs)) << Logs();
        SleepMs(800);
        guest.Shot("02_room_list");
        ASSERT_TRUE(PressUntilTheLobbyHears(15, [&] { guest.ClickArea(54, "join"); })) << Logs();

        ASSERT_TRUE(host.WaitMenu(63)) << Logs();
        SleepMs(800);
        host.Shot("02_host_view");
        ASSERT_TRUE(PressUntilTheLobbyHears(42, [&] { host.ClickArea(63, "start"); })) << Logs();
        for (Player& p : players)
            ASSERT_TRUE(p.WaitMenu(47)) << Logs();
    }

    // The match server row, the address the setting offers and the port the screen fills in.
    void MeetOnTheMatchServer()
    {
        for (Player& p : players) {
            ASSERT_TRUE(p.Start(nullptr, {"GV_MATCH_SERVER=127.0.0.1"})) << p.Log();
            ASSERT_TRUE(p.PressUntil([&] { p.ClickArea(0, "multi"); }, MenuLine(50))) << p.Log();
            ASSERT_TRUE(p.PressUntil([&] { p.ClickArea(50, "server"); }, MenuLine(56))) << p.Log();
            SleepMs(600);
            p.Shot("01_server_address");
        }
        // One by keys (down past the boxes to the buttons, across to next), one by the mouse.
        Player& keys = players[0];
        ASSERT_TRUE(keys.PressUntil(
                        [&] {
                            keys.Keys("Down", 2);
                            keys.Key("Right");
                            keys.Key("Return");
                        },
                                          "[CMPIPAddrMenu] joining the match server 127.0.0.1:7800", 3))
            << Logs();
        ASSERT_TRUE(players[1].PressUntil([&] { players[1].ClickArea(56, "next"); },
                                          "[CMPIPAddrMenu] joining the match server 127.0.0.1:7800", 3))
            << Logs();
        for (Player& p : players)
            ASSERT_TRUE(p.WaitMenu(47)) << Logs();
    }

    // ---- after the meeting, the same for both ways ----

    // Teams, ground, options, kits and line-ups, then the loading and the kick-off.
    void AgreeTheSetUp()
    {
        for (Player& p : players) {
            ASSERT_TRUE(p.game->WaitForLog("[MP] this device is player ", kStepMs)) << Logs();
        }
        ASSERT_NE(players[0].Aid(), players[1].Aid()) << Logs();
        Player& lead = players[0].Aid() == 1 ? players[0] : players[1];
        Player& other = &lead == &players[0] ? players[1] : players[0];

        // Teams: the second player browses to another team; both go on.
        SleepMs(1500);
        other.ClickArea(47, "teamnext");
        other.ClickArea(47, "teamnext");
        lead.Shot("03_teams");
        lead.ClickArea(47, "next");
        other.ClickArea(47, "next");
        for (Player& p : players)
            ASSERT_TRUE(p.WaitState(4)) << Logs();

        // The first player (the relay's settings authority) decides the ground and the options;
        // the other follows each screen.
        for (Player& p : players)
            ASSERT_TRUE(p.WaitMenu(106)) << Logs();
        SleepMs(1000);
        other.Shot("04_ground_followed");
        ASSERT_TRUE(lead.PressUntil([&] { lead.ClickArea(106, "next"); }, MenuLine(3))) << Logs();
        ASSERT_TRUE(other.WaitMenu(3)) << Logs();
        SleepMs(1000);
        lead.Shot("05_options");
        ASSERT_TRUE(lead.PressUntil([&] { lead.ClickArea(3, "next"); }, MenuLine(2))) << Logs();
        for (Player& p : players)
            ASSERT_TRUE(p.WaitState(5)) << Logs();
        ASSERT_TRUE(other.WaitMenu(2)) << Logs();

        // Kits and line-ups: each confirms his own.
        SleepMs(1000);
        for (Player& p : players)
            p.ClickArea(2, "next");
        for (Player& p : players)
            ASSERT_TRUE(p.WaitState(6)) << Logs();
        for (Player& p : players)
            ASSERT_TRUE(p.WaitMenu(5)) << Logs();
        SleepMs(1000);
        lead.Shot("06_line_up");
        for (Player& p : players)
            p.ClickArea(5, "start");
        for (Player& p : players)
            ASSERT_TRUE(p.WaitState(7)) << Logs();
        for (Player& p : players)
            ASSERT_TRUE(p.game->WaitForLog("[CGSMatchPlaying] the match is loaded\n", kLoadMs)) << Logs();
        // The kick-off is played at once, as a player who has seen the walk-on does.
        ASSERT_NO_FATAL_FAILURE(KickOff());
        SleepMs(2000);
        for (Player& p : players)
            p.Shot("07_match");
    }

    // Both wait for open play; the side that kicks off plays the ball at once.
    void KickOff()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
        auto playing = [&] { return players[0].WaitState(16, 1, 0) && players[1].WaitState(16, 1, 0); };
        while (!playing() && std::chrono::steady_clock::now() < end) {
            for (Player& p : players)
                if (!p.States().empty() && p.States().back() == 10)
                    p.Key("j");
            SleepMs(200);
        }
        Phase("kick-off");
        ASSERT_TRUE(playing()) << Logs();
    }

    // A pause on either side pauses both (and the relay); the resume on the same side resumes
    // all three.
    void PauseFromEitherSide()
    {
        for (Player& pauser : players) {
            std::array<int, 3> paused{}, resumed{};
            for (size_t i = 0; i < 2; ++i) {
                paused[i] = players[i].Count("[MP] paused by device");
                resumed[i] = players[i].Count("[MP] resumed");
            }
            paused[2] = relay.CountInLog("[MP] paused by device");
            resumed[2] = relay.CountInLog("[MP] resumed");
            ASSERT_TRUE(pauser.PressUntil([&] { pauser.Key("Escape"); }, MenuLine(1), 10)) << pauser.name << Logs();
            for (size_t i = 0; i < 2; ++i)
                EXPECT_TRUE(players[i].WaitCount("[MP] paused by device", paused[i] + 1)) << pauser.name << Logs();
            EXPECT_TRUE(relay.WaitForLog("[MP] paused by device", kStepMs, paused[2] + 1)) << pauser.name << Logs();
            pauser.Shot("08_paused");
            pauser.Key("Return");
            for (size_t i = 0; i < 2; ++i)
                EXPECT_TRUE(players[i].WaitCount("[MP] resumed", resumed[i] + 1)) << pauser.name << Logs();
            EXPECT_TRUE(relay.WaitForLog("[MP] resumed", kStepMs, resumed[2] + 1)) << pauser.name << Logs();
        }
    }

    // The match plays on to its end; at half time and full time each player leaves the
    // statistics with Return as soon as they show. In play each now and then passes or shoots:
    // the one footballer each controls would otherwise keep the ball once it reaches him; at a
    // kick-off or a set piece the same keys play the ball at once rather than after the wait.
    void PlayToTheResult()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMatchMs);
        int presses = 0;
        bool shot = false;
        // Return is pressed once per showing of the statistics, and again only when it seems
        // lost: one press too many would land on the rematch question that follows.
        std::array<int, 2> statsAnswered = {0, 0};
        std::array<std::chrono::steady_clock::time_point, 2> answeredAt{};
        auto over = [&] { return players[0].Count(MenuLine(49)) > 0 && players[1].Count(MenuLine(49)) > 0; };
        while (std::chrono::steady_clock::now() < end && !over() && players[0].game->Running() &&
               players[1].game->Running()) {
            for (size_t i = 0; i < 2; ++i) {
                Player& p = players[i];
                const int shown = p.Count(MenuLine(25));
                if (p.LastMenu() == 25) {
                    const auto now = std::chrono::steady_clock::now();
                    if (statsAnswered[i] == shown && now - answeredAt[i] < std::chrono::seconds(15))
                        continue;
                    // The full-time statistics (the relay has said full time): a picture first.
                    if (!shot && relay.CountInLog("[relay] full time") > 0) {
                        SleepMs(1000);
                        p.Shot("09_full_time");
                        shot = true;
                    }
                    p.Key("Return");
                    statsAnswered[i] = shown;
                    answeredAt[i] = now;
                } else if (!p.States().empty() && kPlayStates.count(p.States().back())) {
                    p.Key(presses % 2 ? "k" : "j");
                }
            }
            ++presses;
            SleepMs(1000);
        }
        for (Player& p : players)
            ASSERT_TRUE(p.WaitMenu(49)) << Logs();
        SleepMs(800);
        players[0].Shot("10_rematch_question");
    }

    // Both ask for the rematch: the relay goes back to the teams once, and so do both games.
    void AgreeARematch()
    {
        for (Player& p : players)
            p.ClickArea(49, "again");
        for (Player& p : players) {
            EXPECT_TRUE(p.WaitState(3, 2)) << Logs();
            EXPECT_TRUE(p.game->WaitForLog(MenuLine(47), kStepMs, 2)) << Logs();
        }
        // Nothing comes twice: one more set-up, not two.
        SleepMs(2000);
        for (Player& p : players) {
            EXPECT_EQ(p.Count("[MP] state 3\n"), 2) << Logs();
            EXPECT_EQ(p.Count(MenuLine(47)), 2) << Logs();
        }
        // The session's start and the rematch.
        EXPECT_EQ(relay.CountInLog("[relay] state 3\n"), 2) << Logs();
    }

    // The second game disappears: the relay notices its silence and tells the first, which says
    // so and leaves for the page it names.
    void LoseTheSecondPlayer(int exitMenu)
    {
        players[1].game->Signal(SIGKILL);
        players[1].game->Wait(10000);
        Player& left = players[0];
        ASSERT_TRUE(relay.WaitForLog("is silent: lost", kStepMs)) << Logs();
        ASSERT_TRUE(left.game->WaitForLog("[CMPErrorMenu] the multiplayer connection ended", kStepMs)) << Logs();
        ASSERT_TRUE(left.WaitMenu(46)) << Logs();
        SleepMs(800);
        left.Shot("11_partner_lost");
        ASSERT_TRUE(left.PressUntil([&] { left.Key("Return"); }, MenuLine(exitMenu))) << Logs();
    }

    // A player leaves on purpose (the keys or the mouse on his side did it): he is back on his
    // page, and the other is told that he left (not that the connection was lost) and goes back
    // by the keys or the mouse too, each within ten seconds; the relay frees both seats, saying
    // why.
    void AfterALeave(Player& leaving, int leavingMenu, Player& other, int otherMenu, bool otherByKeys)
    {
        constexpr int kBackMs = 10000;
        const auto left = std::chrono::steady_clock::now();
        ASSERT_TRUE(leaving.game->WaitForLog("[MPSession] the player leaves the two-device match", kBackMs)) << Logs();
        // A match that earned him new trophies shows them first (the trophy display):
        // Return goes on past each to his page.
        for (const auto until = left + std::chrono::milliseconds(kBackMs);
             leaving.LastMenu() != leavingMenu && std::chrono::steady_clock::now() < until;) {
            if (leaving.LastMenu() == MENU_TROPHY_DISPLAY) {
                leaving.Key("Return");
                SleepMs(1200);
            } else {
                SleepMs(200);
            }
        }
        ASSERT_EQ(leaving.LastMenu(), leavingMenu) << Logs();
        ASSERT_TRUE(other.game->WaitForLog("[CMPErrorMenu] the multiplayer connection ended (kind 4)", kBackMs))
            << Logs();
        ASSERT_TRUE(other.WaitMenu(46, kBackMs)) << Logs();
        Phase("told");
        SleepMs(800);
        other.Shot("11_partner_left");
        leaving.Shot("11_back_after_leaving");
        ASSERT_TRUE(other.PressUntil(
            [&] {
                if (otherByKeys)
                    other.Key("Return");
                else
                    other.ClickArea(46, "next");
            },
            MenuLine(otherMenu), 3))
            << Logs();
        EXPECT_LT(std::chrono::steady_clock::now() - left, std::chrono::seconds(20)) << "both back on their pages";
        EXPECT_TRUE(relay.WaitForLog("player " + std::to_string(leaving.Aid()) + " left the match: its seat is freed", kBackMs))
            << Logs();
        EXPECT_TRUE(relay.WaitForLog("both players have gone", kBackMs)) << Logs();
        EXPECT_EQ(relay.CountInLog("is silent: lost"), 0) << Logs();
        EXPECT_EQ(other.Count("[MP] the other player left the match"), 1) << Logs();
    }

    // The second player leaves the finished match: a Return too many after the ratings only asks
    // for a rematch; Escape then leaves. The first is told and goes on by the mouse.
    void LeaveTheFinishedMatch(int exitMenu)
    {
        Player& leaving = players[1];
        Player& other = players[0];
        ASSERT_EQ(leaving.LastMenu(), 49) << Logs();
        leaving.Key("Return");
        SleepMs(1500);
        EXPECT_EQ(leaving.LastMenu(), 49) << "a Return too many does not leave\n" << Logs();
        EXPECT_EQ(leaving.Count("[MPSession]"), 0) << Logs();
        leaving.Shot("10_rematch_asked");
        leaving.Key("Escape");
        ASSERT_NO_FATAL_FAILURE(AfterALeave(leaving, exitMenu, other, exitMenu, false));
        // The page he is back on answers him (the match left nothing paused behind).
        ASSERT_TRUE(leaving.PressUntil([&] { leaving.ClickArea(50, "server"); }, MenuLine(56), 3)) << Logs();
    }

    // The host quits soon after the kick-off, by the mouse alone: the pause corner (the pause
    // takes effect once its countdown has run), the pause menu's quit, yes. The other is told and
    // goes on by the keys.
    void QuitFromThePauseByMouse(int quitterMenu, int otherMenu)
    {
        Player& quitter = players[0];
        Player& other = players[1];
        // The pause corner answers a finger held there a moment, as a player's press is.
        auto press = [&] {
            GameProcess::RunWithDisplay(quitter.x.Display(), "xdotool search --sync --name '^Goalvex 2010$' " +
                                                                 GameProcess::MoveTo(25, 25) +
                                                                 " mousedown 1 sleep 0.2 mouseup 1 >/dev/null 2>&1");
        };
        // Enough of the match first for its frames to be compared, however slowly a busy machine
        // runs the games.
        const auto shownEnough = [&] {
            for (const Player& p : players)
                if (gvtest::ReadFrames(p.frames, 'C').size() < 150)
                    return false;
            return true;
        };
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
             !shownEnough() && std::chrono::steady_clock::now() < end;)
            SleepMs(500);
        Phase("pause asked");
        ASSERT_TRUE(quitter.PressUntil(press, MenuLine(1), 10, 4000)) << Logs();
        Phase("paused (the pause's countdown has run)");
        ASSERT_TRUE(quitter.game->WaitForLog("[CPauseMenu] ", kStepMs)) << Logs();
        const std::vector<int> quit = gvtest::NumbersAfter(quitter.Log(), "quit is item ");
        ASSERT_FALSE(quit.empty()) << Logs();
        SleepMs(800);
        quitter.Shot("08_paused");
        ASSERT_TRUE(quitter.PressUntil([&] { quitter.ClickArea(1, ("item" + std::to_string(quit.back())).c_str()); },
                                       MenuLine(107), 3))
            << Logs();
        SleepMs(600);
        quitter.Shot("09_quit_question");
        const int logins = quitter.Count("[CVLiveStateLogin] page 1\n");
        ASSERT_TRUE(quitter.PressUntil([&] { quitter.ClickArea(107, "yes", 1); }, "[MPSession]", 3)) << Logs();
        ASSERT_NO_FATAL_FAILURE(AfterALeave(quitter, quitterMenu, other, otherMenu, true));
        // The hub he is back on opens the online login again, and it answers him: its back
        // leaves it for the hub.
        ASSERT_TRUE(quitter.game->WaitForLog("[CVLiveStateLogin] page 1\n", kStepMs, logins + 1)) << Logs();
        SleepMs(800);
        quitter.Shot("12_hub_login_after_quitting");
        ASSERT_TRUE(quitter.PressUntil([&] { quitter.ClickAt(42, 280); }, "[CGame] the online service is left", 3))
            << Logs();
    }

    // What the logs and records say once the match is over (or was left).
    void CheckTheRecords(bool ranked, bool fullTime = true)
    {
        // The same states in the same order, up to the loss or the leave (after which the relay
        // waits for new players).
        const std::string relayLog = relay.Log();
        const std::size_t end = std::min(relayLog.find("is silent: lost"), relayLog.find("left the match"));
        const std::vector<int> relayStates = gvtest::NumbersAfter(relayLog.substr(0, end), "[relay] state ");
        for (const Player& p : players)
            EXPECT_EQ(p.States(), relayStates) << p.name << Logs();
        if (!fullTime) {
            CheckTheFrames();
            return;
        }

        // Both result screens show the relay's score; after a ranked match each its own rating
        // line, gained by the winner and lost by the loser.
        const std::string relayScore = gvtest::LineFrom(relay.Log(), "[relay] full time: ");
        ASSERT_FALSE(relayScore.empty()) << Logs();
        const std::string score = relayScore.substr(std::string("[relay] full time: ").size());
        const int goals[2] = {std::atoi(score.c_str()), std::atoi(score.c_str() + score.find('-') + 1)};
        for (const Player& p : players) {
            EXPECT_EQ(gvtest::LineFrom(p.Log(), "[CStatisticsMenu] full time: "), "[CStatisticsMenu] full time: " + score)
                << p.name << Logs();
            const std::string rating = gvtest::LineFrom(p.Log(), "[CStatisticsMenu] rating line: ");
            if (!ranked) {
                EXPECT_TRUE(rating.empty()) << p.name << ": " << rating;
                continue;
            }
            ASSERT_FALSE(rating.empty()) << p.name << Logs();
            EXPECT_NE(rating.find(": " + p.name + ", "), std::string::npos) << rating;
            const int side = p.Aid() - 1;
            const int change = std::atoi(rating.c_str() + rating.rfind(": ") + 2);
            if (goals[side] > goals[1 - side])
                EXPECT_GT(change, 0) << rating << " after " << score;
            else if (goals[side] < goals[1 - side])
                EXPECT_LT(change, 0) << rating << " after " << score;
        }

        CheckTheFrames();
    }

    // Each game showed the relay's frames for it as the packing carries them.
    void CheckTheFrames()
    {
        for (const Player& p : players) {
            const auto sent = gvtest::ReadFrames(relayFrames, char('0' + p.Aid()));
            const auto shown = gvtest::ReadFrames(p.frames, 'C');
            const gvtest::FrameComparison frames = gvtest::CompareFrames(sent, shown);
            EXPECT_GT(sent.size(), 200u) << p.name;
            EXPECT_GT(frames.compared, 100) << p.name << ": frames shown exactly " << shown.size();
            EXPECT_EQ(frames.differing, 0) << p.name << ": of " << frames.compared << ", the first at sequence "
                                           << frames.firstDiffering;
        }
    }

    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::array<Player, 2> players;
    gvtest::RelayProcess relay;
    gvtest::TempDir tempDir;
    std::string relayFrames;
    std::unique_ptr<gvtest::TestService> service;
    std::unique_ptr<gvtest::TestLobby> lobby;
    std::unique_ptr<chattest::ProsodyServer> chat;
};

TEST_F(OnlineMatchEndToEnd, AQuickMatchThroughTheLobbyIsPlayedOnTheRelayPausedAndPlayedAgain)
{
    Prepare("quick-match");
    StartOnlineServices();
    ASSERT_NO_FATAL_FAILURE(MeetByQuickMatch());
    Phase("MeetByQuickMatch");
    // The relay's record of the joins may trail the games' first screen.
    EXPECT_TRUE(relay.WaitForLog("joined", kStepMs, 2)) << Logs();
    EXPECT_EQ(relay.CountInLog("joined"), 2) << Logs();
    ASSERT_NO_FATAL_FAILURE(AgreeTheSetUp());
    Phase("AgreeTheSetUp");
    ASSERT_NO_FATAL_FAILURE(PauseFromEitherSide());
    Phase("PauseFromEitherSide");
    ASSERT_NO_FATAL_FAILURE(PlayToTheResult());
    Phase("PlayToTheResult");
    ASSERT_NO_FATAL_FAILURE(AgreeARematch());
    Phase("AgreeARematch");
    ASSERT_NO_FATAL_FAILURE(LoseTheSecondPlayer(0));
    Phase("LoseTheSecondPlayer");
    CheckTheRecords(true);
}

TEST_F(OnlineMatchEndToEnd, TwoPlayersMeetOnTheMatchServerByItsAddressAndPlayAMatch)
{
    Prepare("match-server");
    ASSERT_NO_FATAL_FAILURE(MeetOnTheMatchServer());
    Phase("MeetOnTheMatchServer");
    ASSERT_NO_FATAL_FAILURE(AgreeTheSetUp());
    Phase("AgreeTheSetUp");
    ASSERT_NO_FATAL_FAILURE(PlayToTheResult());
    Phase("PlayToTheResult");
    ASSERT_NO_FATAL_FAILURE(LeaveTheFinishedMatch(50));
    Phase("LeaveTheFinishedMatch");
    CheckTheRecords(false);
}

// The room's way to the relay; past the meeting the other two cases walk the pause, the rematch,
// the whole match and its result, so here the host quits soon after the kick-off: he is back on
// the online hub, and the other, told, goes back to the title.
TEST_F(OnlineMatchEndToEnd, OneOpensARoomTheOtherFindsAndJoinsItAndTheHostQuitsThePausedMatch)
{
    Prepare("room");
    StartOnlineServices();
    ASSERT_NO_FATAL_FAILURE(MeetInARoom());
    Phase("MeetInARoom");
    // The relay's record of the joins may trail the games' first screen.
    EXPECT_TRUE(relay.WaitForLog("joined", kStepMs, 2)) << Logs();
    EXPECT_EQ(relay.CountInLog("joined"), 2) << Logs();
    ASSERT_NO_FATAL_FAILURE(AgreeTheSetUp());
    Phase("AgreeTheSetUp");
    ASSERT_NO_FATAL_FAILURE(QuitFromThePauseByMouse(57, 0));
    Phase("QuitFromThePauseByMouse");
    CheckTheRecords(false, false);
}

} // namespace
