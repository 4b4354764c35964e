// The game as a whole makes sound: started with SDL's disk audio driver, which records what the
// mixer sends to the device, it must play the title music once it reaches the menus.
#include "support/GameProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kBlock = 4096;   // one mixer buffer: 1024 stereo 16-bit frames

// The volume (out of 128) at which `mixed` holds `music`, or -1 when it holds something else.
int ScaleBetween(const uint8_t* music, const uint8_t* mixed)
{
    for (int k = 1; k <= 128; ++k) {
        bool same = true;
        for (size_t i = 0; i < kBlock && same; i += 2) {
            int16_t m, x;
            std::memcpy(&m, music + i, 2);
            std::memcpy(&x, mixed + i, 2);
            same = x == m * k / 128;
        }
        if (same)
            return k;
    }
    return -1;
}

TEST(SoundEndToEnd, TheMenusPlayTheTitleMusic)
{
    XvfbServer x;
    if (!x.Start())
        GTEST_SKIP() << x.Error();
    GameProcess game;
    const std::string recording = game.Folder() + "/audio.raw";
    ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=en_US", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording}));
    ASSERT_TRUE(game.WaitForLog("[CGame] game state 1\n", 60000)) << game.Log();
    // The disk driver takes buffers at the pace of a real device.
    ::usleep(1500 * 1000);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30000), 0) << game.Log();

    std::vector<uint8_t> out, wav;
    ASSERT_TRUE(gvtest::ReadFileBytes(recording, out));
    ASSERT_TRUE(gvtest::ReadFileBytes(game.Folder() + "/Sound/m_splash_menu.wav", wav));
    ASSERT_GT(wav.size(), 44 + kBlock);
    size_t at = 0;
    while (at + kBlock <= out.size() &&
           std::all_of(out.begin() + long(at), out.begin() + long(at + kBlock), [](uint8_t b) { return b == 0; }))
        at += kBlock;
    ASSERT_LE(at + kBlock, out.size()) << "the device heard nothing but silence";
    // The first sound that reached the device is the start of the title music, at some volume.
    EXPECT_GT(ScaleBetween(wav.data() + 44, out.data() + at), 0);
}

} // namespace
