// End to end: a real game meets an opponent that stops confirming at the kits screen. The game,
// under a private X server from its own game folder, joins the match server (gvrelay, on the
// loopback of a network namespace of the test's own) by the multiplayer page's "Match server"
// row. The other seat is a scripted game that came first: it confirms its team, the ground and
// the settings, and then sends its kit unconfirmed every frame (message 12, confirm 0).
//
// The game's kits screen runs its clock out and, within the game's own limit after it, leaves for
// the address screen, which says that the other player did not confirm; its way back answers to
// the keys and to the mouse. The player is never told that the connection was lost, and the
// scripted game hears that he left. On the way, Escape and P leave the kits screen neither while
// its clock runs, nor once the other player has paused and resumed (the pause's way back has gone
// again); after the clock the screen says that it waits for the other player, with its way back
// (which MPScreensTest tries: the keys are left alone here). The match server's own limit on the step is set beyond the
// game's here, so that the game's limit is the one tried, at any frame rate: the server's limit,
// and the bar on the host of a game it frees, are the relay tests' (RelayTest.cpp). A picture of
// each screen on the way under build/shots/kitsrun/en/.
#include "link/net/MatchRecords.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/net/RelayClient.h"
#include "link/net/RelayProcess.h"
#include "link/service/OnlineWalk.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "support/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using gvtest::MenuLine;
using gvtest::SleepMs;
using gvtest::relay::Client;

// A set-up step of the session, or the game's start.
constexpr int kSessionStepMs = 60000;
// The kits screen's clock is the game's own (a minute from the team screen on), counted in
// frames: a busy machine or the sanitizers' build draws fewer of them a second.
constexpr int kClockMs = 300000;
// Beyond the game's clock and limit at any frame rate.
constexpr int kRelayStepLimitMs = 600000;

// The scripted opponent, stepped every 40 ms by a thread of its own while the test's hands work
// the real game. Once it hears that the other player has gone it leaves too, as a game's notice
// does.
class ScriptedOpponent {
public:
    ScriptedOpponent(const char* name, const char* address, int holdsBack) : m_client(name, address)
    {
        m_client.holdsBack = holdsBack;
        m_thread = std::thread([this] {
            while (m_on) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_client.Frame();
                    if (!m_client.exitInfo.empty() && m_client.ownAid > 0) {
                        m_client.SendExit(m_client.ownAid - 1, 0);
                        return;
                    }
                }
                SleepMs(40);
            }
        });
    }
    ~ScriptedOpponent()
    {
        m_on = false;
        m_thread.join();
    }
    // Reads or acts on the client between two of its frames.
    template <typename F>
    auto With(F f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(m_client);
    }
    // Waits until the condition on the client holds.
    template <typename F>
    bool WaitFor(F done, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!With(done)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            SleepMs(50);
        }
        return true;
    }

private:
    Client m_client;
    std::mutex m_mutex;
    std::atomic<bool> m_on{true};
    std::thread m_thread;
};

class UnconfirmedKitEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        if (!player.x.Start())
            GTEST_SKIP() << player.x.Error();
        ASSERT_TRUE(relay.Start({"--port", std::to_string(gvtest::relay::kPort), "--step-limit-ms",
                                 std::to_string(kRelayStepLimitMs)}))
            << relay.Log();
    }
    void TearDown() override
    {
        opponent.reset();
        player.StopGame();
        relay.Stop();
    }

    std::string Logs() const
    {
        const std::string game = player.game ? player.game->Log() : std::string();
        return "--- relay ---\n" + relay.Log() + "\n--- game ---\n" + game;
    }
    int Menu() const { return gvtest::LastMenuInLog(player.game->Log()); }
    // Keys that must not leave the screen: it is still there after them and the session goes on.
    void KeysLeaveNothing(const char* when)
    {
        for (const char* key : {"Escape", "p"})
            player.Key(key);
        SleepMs(1000);
        EXPECT_EQ(Menu(), MENU_STRIP_SELECTION) << when << "\n" << Logs();
        EXPECT_EQ(player.Count("[MPSession] the player leaves"), 0) << when;
    }
    void Phase(const char* what)
    {
        std::printf("[ phase    ] %s after %.0f s\n", what,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        std::fflush(stdout);
    }

    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    gvtest::OnlineWalk player;
    gvtest::RelayProcess relay;
    std::unique_ptr<ScriptedOpponent> opponent;
};

TEST_F(UnconfirmedKitEndToEnd, AGameWhoseOpponentNeverConfirmsItsKitLeavesTheKitsScreenToldWhyWithAWayBack)
{
    player.Prepare("en", "kitsrun");
    // The opponent takes the first seat (it decides the ground and the settings) and holds back
    // in the kits state. Its socket is made here, inside the test's namespace.
    opponent = std::make_unique<ScriptedOpponent>("Ana", "127.0.0.9", MPM3_STATE_SELECTSTRIP);
    ASSERT_TRUE(opponent->WaitFor([](Client& c) { return c.ownAid == 1; }, 10000)) << relay.Log();

    // The multiplayer page's match server row, the address the setting offers, and join by keys.
    ASSERT_TRUE(player.StartGame("en_GB.UTF-8", nullptr, {"GV_MATCH_SERVER=127.0.0.1"})) << Logs();
    ASSERT_TRUE(player.PressUntil([&] { player.ClickArea(MENU_MAIN, "multi"); }, MenuLine(MENU_MP))) << Logs();
    ASSERT_TRUE(player.PressUntil([&] { player.ClickArea(MENU_MP, "server"); }, MenuLine(MENU_MP_IP_ADDRESS)))
        << Logs();
    ASSERT_TRUE(player.PressUntil(
        [&] {
            player.Keys("Down", 2);
            player.Key("Right");
            player.Key("Return");
        },
        "[CMPIPAddrMenu] joining the match server 127.0.0.1:7800", 3))
        << Logs();
    ASSERT_TRUE(player.game->WaitForLog("[MP] this device is player 2 of the match server", kSessionStepMs)) << Logs();
    // The team by Return; the opponent's ground and settings follow.
    SleepMs(1500);
    ASSERT_TRUE(player.PressUntil([&] { player.Key("Return"); }, "[MP] state 4\n", 5)) << Logs();
    ASSERT_TRUE(player.game->WaitForLog("[MP] state 5\n", kSessionStepMs)) << Logs();
    ASSERT_TRUE(player.game->WaitForLog(MenuLine(MENU_STRIP_SELECTION), kSessionStepMs)) << Logs();
    Phase("kits");
    SleepMs(1000);
    player.Shot("01_kits_on_the_clock");
    KeysLeaveNothing("while the clock runs");

    // The opponent pauses: the kits screen waits with its way back; once he resumes the way back
    // has gone again and the player's OK is back.
    opponent->With([](Client& c) {
        c.SendPause(1);
        return 0;
    });
    ASSERT_TRUE(player.game->WaitForLog("[MP] paused by device 1", kSessionStepMs)) << Logs();
    SleepMs(800);
    player.Shot("02_kits_paused_by_the_other");
    opponent->With([](Client& c) {
        c.SendPause(0);
        return 0;
    });
    ASSERT_TRUE(player.game->WaitForLog("[MP] resumed", kSessionStepMs)) << Logs();
    SleepMs(800);
    player.Shot("03_kits_after_the_pause");
    KeysLeaveNothing("after the other's pause");
    Phase("pause");

    // The clock runs out (the screen confirms the kit by itself) and the other device is waited
    // for, which the screen says, its way back shown (Escape and P would take it).
    ASSERT_TRUE(player.game->WaitForLog("[CMenu] the clock of menu 2 ran out", kClockMs)) << Logs();
    const auto ranOut = std::chrono::steady_clock::now();
    Phase("clock");
    SleepMs(1000);
    EXPECT_EQ(Menu(), MENU_STRIP_SELECTION) << Logs();
    player.Shot("04_kits_waiting_after_the_clock");

    // Within the game's limit after its clock it gives up: back on the address screen, told that
    // the other player did not confirm.
    const std::string notice =
        "[CMPIPAddrMenu] back from the match server with notice " + std::to_string(CMPIPAddrMenu::NOTICE_NO_CHOICE);
    ASSERT_TRUE(player.game->WaitForLog(notice, int(MPSession::kConfirmGraceMs) + 10000)) << Logs();
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ranOut);
    Phase("notice");
    EXPECT_GE(waited.count(), int(MPSession::kConfirmGraceMs) - 3000) << "the other device has its grace";
    EXPECT_LE(waited.count(), int(MPSession::kConfirmGraceMs) + 8000);
    EXPECT_EQ(player.Count("[MPSession] the other player has not confirmed on menu 2 (state 5)"), 1) << Logs();
    EXPECT_EQ(Menu(), MENU_MP_IP_ADDRESS);
    SleepMs(800);
    player.Shot("05_notice_the_other_did_not_confirm");
    EXPECT_EQ(player.Count("[CMPErrorMenu]"), 0) << "never told that the connection was lost\n" << Logs();
    // The opponent hears that this player left (not that he was lost).
    ASSERT_TRUE(opponent->WaitFor([](Client& c) { return !c.exitInfo.empty(); }, 5000)) << Logs();
    EXPECT_EQ(opponent->With([](Client& c) { return c.exitReason; }), MPM3_EXIT_LEFT);
    EXPECT_TRUE(relay.WaitForLog("player 2 left the match: its seat is freed", 5000)) << relay.Log();
    EXPECT_EQ(relay.CountInLog("did not confirm"), 0) << "the game's own limit, not the server's\n" << relay.Log();

    // The way back: Escape to the multiplayer page, where the session began; the address screen
    // again and its back by the mouse.
    ASSERT_TRUE(player.PressUntil([&] { player.Key("Escape"); }, MenuLine(MENU_MP), 3)) << Logs();
    ASSERT_TRUE(player.PressUntil([&] { player.ClickArea(MENU_MP, "server"); }, MenuLine(MENU_MP_IP_ADDRESS), 3))
        << Logs();
    ASSERT_TRUE(player.PressUntil([&] { player.ClickArea(MENU_MP_IP_ADDRESS, "back"); }, MenuLine(MENU_MP), 3))
        << Logs();
    Phase("back");
    EXPECT_EQ(relay.CountInLog("is silent: lost"), 0) << relay.Log();
}

} // namespace
