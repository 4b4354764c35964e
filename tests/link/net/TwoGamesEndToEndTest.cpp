// Two real games play each other over a private network, as two people on one local network
// would: each game runs in its own network namespace (a veth pair joins the two), its own UTS
// namespace with its own host name, from its own copy of the game folder and on its own X server.
// One opens a room, the other finds it and joins; both walk the side, team, stadium, options, kit
// and start screens by mouse and keys, and play the shortest match with the computer at the
// controls of both sides' idle players. Checked from their logs and frame records: both pass the
// same multiplayer states in the same order, the other device shows the host's frames up to the
// packing's limits, the result is the same on both, a pause on either side pauses both and the
// resume resumes both, the rematch is agreed and starts, and when one game disappears the other
// says so and returns to the room list the session began on. Pictures of the screens on the way under build/shots/mp/en/.
// The host plays eight match updates a frame (GV_MP_SPEED) so that the match takes a few minutes
// on a busy machine; the other device still sees one snapshot a frame and every session state.
//
// Nothing here broadcasts on the machine's own network: the games start only inside the two
// private namespaces (the test checks that they are not the one it started in) and are told which
// namespace is the machine's, where they refuse to look for rooms.
#include "support/PrivateNetwork.h"

#include "engine/MemoryStream.h"
#include "engine/MenuLayout.h"
#include "link/service/Sleep.h"
#include "link/net/MatchRecords.h"
#include "support/GameProcess.h"
#include "support/TestPacks.h"
#include "support/WindowShot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Generous waits: two games, two X servers and the test share a busy machine.
constexpr int kStartMs = 180000;
constexpr int kScreenMs = 60000;
constexpr int kHalfMs = 600000;

// The namespace identity the game compares with its own (device and inode of the handle).
uint64_t NamespaceId(const std::string& path)
{
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0)
        return 0;
    return uint64_t(s.st_dev) << 32 ^ uint64_t(s.st_ino);
}

// The namespace the test process started in: the machine's own network.
const uint64_t s_RootNamespace = NamespaceId("/proc/self/ns/net");

using gvtest::SleepMs;

// One of the two games: its X server, its process and its window.
struct GameDevice {
    const char* role;
    std::string hostName;
    XvfbServer x;
    GameProcess game;
    gvtest::WindowShot window;
    bool pictures = false;
    std::string frames;

    int Count(const std::string& text) const { return game.CountInLog(text); }
    bool WaitCount(const std::string& text, int n, int timeoutMs) { return game.WaitForLog(text, timeoutMs, n); }
    bool WaitMenu(int menu, int timeoutMs = kScreenMs) { return game.WaitForLog(gvtest::MenuLine(menu), timeoutMs); }
    // The screen shown last (-1 none yet).
    int LastMenu() const { return gvtest::LastMenuInLog(game.Log()); }
    // The multiplayer states in the order the log gives them.
    std::vector<int> States() const { return gvtest::NumbersAfter(game.Log(), "[MP] state "); }
    void Key(const char* key)
    {
        const std::string k = key;
        // Held a moment, so that the game's frame sees it down even when the machine is busy.
        GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' windowfocus keydown " + k +
                                                     " sleep 0.15 keyup " + k + " >/dev/null 2>&1");
        SleepMs(400);
    }
    void ClickAt(int px, int py)
    {
        GameProcess::ClickInWindow(x.Display(), px, py);
        // A tapped button acts some updates later and takes no taps until then.
        SleepMs(400);
    }
    void Shot(const std::string& name)
    {
        if (!pictures)
            return;
        const fs::path dir = fs::path(GV_BINARY_DIR) / "shots" / "mp" / "en";
        fs::create_directories(dir);
        gvtest::Picture p;
        if (window.CaptureSettled(p, 3000))
            gvtest::SavePng(p, (dir / name).string());
    }
};

class TwoGames : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.role = "host";
        host.hostName = "pitchside";
        child.role = "child";
        child.hostName = "touchline";
        GV_BUILD_NET_PAIR(net);
        // The games alone live in the private namespaces; the test, its X servers and its key
        // presses stay where they started.
        net.EnterStart();
        const uint64_t a = NamespaceId("/proc/self/fd/" + std::to_string(net.FdA()));
        const uint64_t b = NamespaceId("/proc/self/fd/" + std::to_string(net.FdB()));
        ASSERT_NE(a, 0u);
        ASSERT_NE(b, 0u);
        ASSERT_NE(a, s_RootNamespace) << "a game would look for rooms on the machine's own network";
        ASSERT_NE(b, s_RootNamespace) << "a game would look for rooms on the machine's own network";
        ASSERT_NE(a, b);

        gvtest::GamePacks packs;
        ASSERT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
        CMemoryStream stream(CMenuLayout::kFileName);
        std::string error;
        ASSERT_TRUE(layout.Read(reinterpret_cast<const uint8_t*>(stream.GetBuffer()), size_t(stream.GetLength()), &error))
            << error;
    }

    bool Start(GameDevice& d, int fd)
    {
        if (!d.x.Start()) {
            skipWhy = d.x.Error();
            return false;
        }
        d.frames = d.game.Folder() + "/frames.txt";
        d.game.SetNamespaces(fd, d.hostName);
        const bool started = d.game.Start(d.x.Display(), {"LC_ALL=en_GB.UTF-8", "GV_LAN_TEST_ONLY=1",
                                                          "GV_LAN_ROOT_NETNS=" + std::to_string(s_RootNamespace),
                                                          "GV_MP_FRAMES=" + d.frames, "GV_MP_SPEED=8"});
        d.pictures = d.window.Open(d.x.Display()) && d.window.FindWindow(60000);
        return started;
    }

    // A click at the middle of a touch area of a screen, as its layout source names it.
    void Click(GameDevice& d, int screen, int variant, const char* name)
    {
        const MenuLayoutEntry* e = layout.Find(screen, variant, name);
        ASSERT_NE(e, nullptr) << screen << " " << name;
        d.ClickAt(e->x + e->w / 2, e->y + e->h / 2);
    }

    // Presses until the log shows the text once more (a press may fall between two screens).
    bool PressUntil(GameDevice& d, const std::function<void()>& press, const std::string& text, int attempts = 20)
    {
        const int before = d.Count(text);
        for (int i = 0; i < attempts; ++i) {
            press();
            if (d.WaitCount(text, before + 1, 3000))
                return true;
        }
        return false;
    }

    std::string Logs() const { return "--- host ---\n" + host.game.Log() + "\n--- child ---\n" + child.game.Log(); }

    gvtest::NetPair net;
    CMenuLayout layout;
    GameDevice host, child;
    std::string skipWhy;
};

TEST_F(TwoGames, FindEachOtherPlayAMatchPauseAgreeARematchAndNoticeALostHost)
{
    if (!Start(host, net.FdA()) || !Start(child, net.FdB())) {
        if (!skipWhy.empty())
            GTEST_SKIP() << skipWhy;
        FAIL() << "a game did not start\n" << Logs();
    }
    ASSERT_TRUE(host.WaitMenu(0, kStartMs)) << Logs();
    ASSERT_TRUE(child.WaitMenu(0, kStartMs)) << Logs();
    ASSERT_TRUE(host.game.WaitForLog("[CGame] game state 1\n", kStartMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[CGame] game state 1\n", kStartMs)) << Logs();

    // Into multiplayer on both, then the local network: the room list.
    for (GameDevice* d : {&host, &child}) {
        ASSERT_TRUE(PressUntil(*d, [&] { Click(*d, 0, 0, "multi"); }, "[CMenuFactory] menu 50\n")) << Logs();
        ASSERT_TRUE(PressUntil(*d, [&] { Click(*d, 50, 0, "local"); }, "[CMenuFactory] menu 44\n")) << Logs();
    }
    // The host opens a room (the first row follows an empty list); the other finds and joins it.
    ASSERT_TRUE(PressUntil(host, [&] { Click(host, 44, 0, "row0"); }, "[CMPGroupListMenu] opening a room")) << Logs();
    ASSERT_TRUE(host.WaitMenu(45)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[CMPGroupListMenu] 1 open room(s)", kScreenMs)) << Logs();
    SleepMs(500);
    child.Shot("e2e_room_list.png");
    ASSERT_TRUE(PressUntil(child, [&] { Click(child, 44, 0, "row0"); }, "[CMPGroupListMenu] joining room pitchside"))
        << Logs();
    ASSERT_TRUE(child.WaitMenu(45)) << Logs();

    // Sides: the host takes home and confirms by keys alone (its name to the left, down to the
    // buttons, across to next, Return); the guest takes away and confirms by the mouse alone.
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 2\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[MP] state 2\n", kScreenMs)) << Logs();
    SleepMs(1000);
    for (const char* key : {"Left", "Down", "Down", "Right"})
        host.Key(key);
    host.Shot("e2e_side_selection_keys.png");
    Click(child, 45, 0, "row1away");
    SleepMs(1000);
    child.Shot("e2e_side_selection.png");
    host.Key("Return");
    SleepMs(1000);
    host.Shot("e2e_side_confirmed_keys.png");
    // Return again while waiting for the guest: the popup's cancel is not yet framed, the room stays.
    host.Key("Return");
    SleepMs(1000);
    EXPECT_EQ(host.Count("[CMenuFactory] menu 44\n"), 1) << "the host left the room\n" << Logs();
    Click(child, 45, 0, "next");
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 3\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[MP] state 3\n", kScreenMs)) << Logs();
    // Both agreed on what each chose: the host home, the guest away.
    EXPECT_EQ(host.Count("[MP] sides: 0 and 1\n"), 1) << Logs();
    EXPECT_EQ(child.Count("[MP] sides: 0 and 1\n"), 1) << Logs();
    ASSERT_TRUE(host.WaitMenu(47)) << Logs();
    ASSERT_TRUE(child.WaitMenu(47)) << Logs();

    // Teams: each leader picks his own side's team.
    SleepMs(1500);
    child.Key("Right");
    child.Key("Right");
    child.Shot("e2e_team_selection.png");
    Click(host, 47, 0, "next");
    Click(child, 47, 0, "next");
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 4\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[MP] state 4\n", kScreenMs)) << Logs();

    // The host decides the ground and the options (the shortest length is the first value); the
    // guest follows each screen.
    ASSERT_TRUE(host.WaitMenu(106)) << Logs();
    ASSERT_TRUE(child.WaitMenu(106)) << Logs();
    SleepMs(1000);
    ASSERT_TRUE(PressUntil(host, [&] { Click(host, 106, 0, "next"); }, "[CMenuFactory] menu 3\n")) << Logs();
    ASSERT_TRUE(child.WaitMenu(3)) << Logs();
    SleepMs(1000);
    ASSERT_TRUE(PressUntil(host, [&] { Click(host, 3, 0, "next"); }, "[CMenuFactory] menu 2\n")) << Logs();
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 5\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[MP] state 5\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.WaitMenu(2)) << Logs();
    SleepMs(1000);
    ASSERT_TRUE(PressUntil(host, [&] { Click(host, 2, 0, "next"); }, "[CMenuFactory] menu 5\n")) << Logs();
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 6\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[MP] state 6\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.WaitMenu(5)) << Logs();
    // Both press start; the match loads on both.
    SleepMs(1000);
    Click(host, 5, 0, "start");
    Click(child, 5, 0, "start");
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 7\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[MP] state 7\n", kScreenMs)) << Logs();
    ASSERT_TRUE(host.game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", kStartMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", kStartMs)) << Logs();
    // The walk-on: the host's player skips it with Return, as a player who has seen it does.
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 8\n", kScreenMs)) << Logs();
    ASSERT_TRUE(PressUntil(host, [&] { host.Key("Return"); }, "[MP] state 10\n", 60)) << Logs();
    ASSERT_TRUE(host.game.WaitForLog("[MP] state 16\n", kScreenMs)) << Logs();
    ASSERT_TRUE(child.game.WaitForLog("[MP] state 16\n", kScreenMs)) << Logs();
    SleepMs(3000);
    child.Shot("e2e_match_child.png");
    host.Shot("e2e_match_host.png");

    // A pause on either side pauses both; the resume on the same side resumes both.
    for (GameDevice* pauser : {&host, &child}) {
        const int pausedHost = host.Count("[MP] paused by device"), pausedChild = child.Count("[MP] paused by device");
        const int resumedHost = host.Count("[MP] resumed"), resumedChild = child.Count("[MP] resumed");
        ASSERT_TRUE(PressUntil(*pauser, [&] { pauser->Key("Escape"); }, "[CMenuFactory] menu 1\n", 30)) << pauser->role << Logs();
        EXPECT_TRUE(host.WaitCount("[MP] paused by device", pausedHost + 1, kScreenMs)) << pauser->role << Logs();
        EXPECT_TRUE(child.WaitCount("[MP] paused by device", pausedChild + 1, kScreenMs)) << pauser->role << Logs();
        pauser->Key("Return");
        EXPECT_TRUE(host.WaitCount("[MP] resumed", resumedHost + 1, kScreenMs)) << pauser->role << Logs();
        EXPECT_TRUE(child.WaitCount("[MP] resumed", resumedChild + 1, kScreenMs)) << pauser->role << Logs();
    }

    // The match plays on to its end; at half time and full time each player leaves the
    // statistics with Return as soon as they show. In play each player now and then presses
    // pass or shoot: the one player each controls would otherwise hold the ball for ever once
    // it reaches him (a keeper's catch, say), and the period could not end.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * kHalfMs);
    int presses = 0;
    while (std::chrono::steady_clock::now() < end && host.Count("[CMenuFactory] menu 49\n") == 0 &&
           host.game.Running() && child.game.Running()) {
        for (GameDevice* d : {&host, &child}) {
            if (d->LastMenu() == 25)
                d->Key("Return");
            else if (d->States().back() == 16)
                d->Key(presses % 2 ? "k" : "j");
        }
        ++presses;
        SleepMs(1500);
    }
    ASSERT_TRUE(host.WaitMenu(49)) << Logs();
    ASSERT_TRUE(child.WaitMenu(49)) << Logs();
    SleepMs(1000);
    host.Shot("e2e_result_host.png");
    child.Shot("e2e_result_child.png");

    // Both ask for a rematch: the session goes back to the sides.
    const int sidesHost = host.Count("[MP] state 2\n"), sidesChild = child.Count("[MP] state 2\n");
    Click(host, 49, 0, "again");
    Click(child, 49, 0, "again");
    EXPECT_TRUE(host.WaitCount("[MP] state 2\n", sidesHost + 1, kScreenMs)) << Logs();
    EXPECT_TRUE(child.WaitCount("[MP] state 2\n", sidesChild + 1, kScreenMs)) << Logs();
    EXPECT_TRUE(host.WaitCount("[CMenuFactory] menu 45\n", 2, kScreenMs)) << Logs();
    EXPECT_TRUE(child.WaitCount("[CMenuFactory] menu 45\n", 2, kScreenMs)) << Logs();

    // One game disappears (the host, on the side screen of the rematch): the other notices the
    // silence, says so and goes back to the room list, where the session began.
    SleepMs(1000);
    host.game.Signal(SIGKILL);
    host.game.Wait(10000);
    ASSERT_TRUE(child.game.WaitForLog("[CMPErrorMenu] the multiplayer connection ended", kScreenMs)) << Logs();
    ASSERT_TRUE(child.WaitMenu(46)) << Logs();
    SleepMs(1000);
    child.Shot("e2e_error.png");
    const int lists = child.Count("[CMenuFactory] menu 44\n");
    ASSERT_TRUE(PressUntil(child, [&] { Click(child, 46, 0, "next"); }, "[CMenuFactory] menu 44\n")) << Logs();
    EXPECT_GT(child.Count("[CMenuFactory] menu 44\n"), lists);

    // Both passed the same states in the same order, up to the loss.
    EXPECT_EQ(host.States(), child.States()) << Logs();

    // The same result on both.
    const std::string result = "[CStatisticsMenu] full time: ";
    const std::string hostResult = gvtest::LineFrom(host.game.Log(), result);
    ASSERT_FALSE(hostResult.empty()) << Logs();
    EXPECT_EQ(hostResult, gvtest::LineFrom(child.game.Log(), result));

    // The other device showed the host's frames as the packing carries them.
    const auto hostFrames = gvtest::ReadFrames(host.frames, 'H');
    const auto childFrames = gvtest::ReadFrames(child.frames, 'C');
    const gvtest::FrameComparison frames = gvtest::CompareFrames(hostFrames, childFrames);
    EXPECT_GT(hostFrames.size(), 500u);
    EXPECT_GT(frames.compared, 100) << "frames the other device showed exactly: " << childFrames.size();
    EXPECT_EQ(frames.differing, 0) << "of " << frames.compared << ", the first at sequence " << frames.firstDiffering;
}

} // namespace
