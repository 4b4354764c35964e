#include "engine/ResFile.h"
#include "platform/Platform.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The order in which the log names the game states, from the first one on.
std::string StateSequence(const std::string& log)
{
    const std::string mark = "[CGame] game state ";
    std::string seq;
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        std::size_t end = log.find('\n', at);
        if (!seq.empty())
            seq += ",";
        seq += log.substr(at + mark.size(), end - at - mark.size());
    }
    return seq;
}

// The three save files the game writes when it ends are in its folder.
void ExpectSavesWritten(const GameProcess& game)
{
    for (const char* save : {"gvb_gvbsav.sav", "gvb_replay.rec", "gvb_matchhistory.rec"})
        EXPECT_TRUE(fs::exists(fs::path(game.Folder()) / save)) << save;
}

TEST(EndToEnd, TheGameWalksToTheMenusAndWritesItsSavesOnQuit)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;

    // First start with a locale that names no language: the language choice is shown.
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 8\n", 60000)) << game.Log();
    // A key press confirms the choice (English).
    EXPECT_EQ(GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                       "windowfocus key Return >/dev/null 2>&1"),
              0);
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(StateSequence(game.Log()), "10,8,4,1");
    ExpectSavesWritten(game);
    // The competition save is the whole 8 MB image: size marker, database version 127, and the
    // language chosen (English) among the settings; nothing is left half written beside it.
    {
        const fs::path save = fs::path(game.Folder()) / "gvb_gvbsav.sav";
        EXPECT_EQ(fs::file_size(save), 8388608u);
        std::ifstream in(save, std::ios::binary);
        unsigned char head[25] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        EXPECT_EQ((head[0] << 24) | (head[1] << 16) | (head[2] << 8) | head[3], 7423135);
        EXPECT_EQ(head[4] | (head[5] << 8) | (head[6] << 16) | (head[7] << 24), 127);
        EXPECT_EQ(head[12 + 2], 0);
        EXPECT_FALSE(fs::exists(fs::path(game.Folder()) / "gvb_gvbsav.sav.tmp"));
        EXPECT_FALSE(fs::exists(fs::path(game.Folder()) / "gvb_gvbsav.sav.damaged"));
    }

    // The next start knows the language; an interrupt ends it as well.
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    game.Signal(SIGINT);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(StateSequence(game.Log()), "10,4,1");

    // A game killed outright leaves the save as the last save point wrote it: the next start
    // reads it (the language is still known) and finds nothing damaged.
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    game.Signal(SIGKILL);
    game.Wait(30000);
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(StateSequence(game.Log()), "10,4,1");
    EXPECT_EQ(game.Log().find("damaged"), std::string::npos) << game.Log();
    EXPECT_EQ(fs::file_size(fs::path(game.Folder()) / "gvb_gvbsav.sav"), 8388608u);
}

TEST(EndToEnd, AQuickMatchLoadsInTheWindowWithoutTheMenus)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C", "GV_MATCH=home=3,away=80,seed=11,length=4"}));
    ASSERT_TRUE(game.WaitForLog("[CGSMatchPlaying] the match is loaded\n", 90000)) << game.Log();
    // Return skips the walk-on; the kick-off follows and the match plays.
    EXPECT_EQ(GameProcess::RunWithDisplay(x.Display(), "xdotool search --sync --name '^Goalvex 2010$' "
                                                       "windowfocus key Return >/dev/null 2>&1"),
              0);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();
    EXPECT_EQ(StateSequence(game.Log()), "2") << "straight into the match, without the start-up screens";
    EXPECT_EQ(game.Log().find("cannot be loaded"), std::string::npos) << game.Log();
}

// The game pack is checked as it is read: a record the start reads that is damaged (the formation
// table, in a copy of the built pack) stops the game before its first state, with the pack and the
// record named.
TEST(EndToEnd, AGamePackRecordTheStartReadsDamagedStopsTheStart)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;
    const fs::path pack = fs::path(game.Folder()) / "res.pak";
    std::string bytes;
    {
        std::ifstream in(pack, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    {
        CResFile file;
        ASSERT_EQ(file.Open(pack.c_str()), 1);
        const CResFile::TableEntry* form = file.FindRecord("form.bin");
        ASSERT_NE(form, nullptr);
        // Its stated size one more than it unpacks to.
        ASSERT_LT(std::size_t(form->offset), bytes.size());
        ++bytes[std::size_t(form->offset)];
    }
    // A new file, never a write through to the built pack.
    fs::remove(pack);
    {
        std::ofstream out(pack, std::ios::binary);
        out << bytes;
    }
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    EXPECT_NE(game.Wait(60000), 0) << game.Log();
    EXPECT_NE(game.Log().find("form.bin in " + pack.string() + " cannot be used: it is damaged"), std::string::npos)
        << game.Log();
    EXPECT_NE(game.Log().find("[CGame] the game pack " + pack.string() + " cannot be used: record "), std::string::npos)
        << game.Log();
    EXPECT_EQ(game.Log().find("[CGame] game state"), std::string::npos) << game.Log();
}

TEST(EndToEnd, WithoutADisplayTheGameReportsTheFailure)
{
    GameProcess game;
    ASSERT_TRUE(game.Start(":999", {"SDL_VIDEODRIVER=x11"}));
    EXPECT_EQ(game.Wait(30000), 1);
    EXPECT_NE(game.Log().find("SDL error: "), std::string::npos) << game.Log();
}

} // namespace

// The X server going away under the game: the game says so in its log, writes its saves and
// ends by itself with its own code, never touching the dead display again.
TEST(EndToEnd, WhenItsXServerDiesTheGameEndsWithItsSavesWritten)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 8\n", 60000)) << game.Log();
    x.Stop();
    // The game's own limits end it within some five seconds of the server going; a busy machine
    // may stretch that, and only a game that never ends should fail here.
    EXPECT_EQ(game.Wait(20000), CPlatform::kDisplayLostExitCode) << game.Log();
    EXPECT_NE(game.Log().find("the connection to the X server is lost: the game ends"), std::string::npos) << game.Log();
    ExpectSavesWritten(game);
}
