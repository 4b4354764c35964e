// The sound manager on its own: its stepwise loading makes the mixer its owner's maker makes, and
// the crowd noise fades and counts down at the nominal rate without an application object. Its
// rules as the started game drives it are tests of the application
// (shell/SoundManagerInGameTest.cpp).
#include "engine/DSSound.h"
#include "engine/SoundManager.h"
#include "engine/SoundTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(SoundManagerLoading, TheStepwiseLoadIsDoneOnTheFifthCallOnly)
{
    // Made with new, as the game makes it: the manager relies on zero-filled memory.
    std::unique_ptr<CSoundManager> sound(new CSoundManager());
    sound->SetMixerMaker(&CDSSound::Make);
    std::vector<int> results;
    for (int i = 0; i < 7; ++i)
        results.push_back(sound->SoundInitializeByStep());
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_NE(sound->GetMixer(), nullptr);
}

TEST(SoundManagerCrowd, FadesAndTheSilentCountdown)
{
    for (int n = 125; n <= 160; ++n) {
        const bool crowd = n >= 129 && n <= 153;
        const bool noise = n == 134 || n == 135 || n == 150 || n == 151;
        EXPECT_EQ(IsNeedFade(n), crowd && !noise) << n;
    }
    // Without an application object the nominal rate of 20 frames a second applies.
    SetPlayingNoise(151, 0);
    EXPECT_EQ(g_iNoiseCount, 101 * 20 / 30);
    for (int i = 0; i < 101 * 20 / 30; ++i) {
        EXPECT_TRUE(IsPlayingNoise(151));
        UpdateNoise();
    }
    EXPECT_FALSE(IsPlayingNoise(151));
    SetPlayingNoise(135, -1);
    for (int i = 0; i < 70 * 20 / 30; ++i)
        UpdateNoise();
    EXPECT_EQ(g_iNoiseCount, 100) << "a looping noise starts its countdown again";
}

} // namespace
