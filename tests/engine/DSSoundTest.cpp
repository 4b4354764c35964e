// The mixer against known buffers: sounds written into a temporary application folder, the
// device held paused so that the test alone drives the callback.
#include "engine/DSSound.h"
#include "engine/SoundTable.h"
#include "platform/AppPath.h"
#include "platform/Log.h"
#include "support/TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kBufferBytes = 4096;    // 1024 stereo 16-bit frames, one callback
// At volume 99 such a sample comes out as 1000 * 77 / 128 = 601 in integer arithmetic, the literal
// that several tests expect.
constexpr int16_t kLevel = 1000;      // every test sample

// A PCM WAV of `frames` frames, every sample `value` (8-bit files store value + 128).
std::vector<uint8_t> MakeWav(int channels, int rate, int bits, int frames, int value)
{
    const int bytesPerSample = bits / 8;
    const uint32_t dataBytes = uint32_t(frames * channels * bytesPerSample);
    std::vector<uint8_t> b;
    // WAV numbers are little-endian, so the bytes go out lowest first whatever the host's own
    // order.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus the
    // samples.
    put32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    // Format 1 is uncompressed PCM; the 16 before it is the length of the format chunk that
    // follows.
    put16(1);
    put16(uint16_t(channels));
    put32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 22050 Hz stereo at 16 bits gives 88200 and 4.
    put32(uint32_t(rate * channels * bytesPerSample));
    put16(uint16_t(channels * bytesPerSample));
    put16(uint16_t(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
    // Counts single samples, not frames, so both sides of a stereo frame get the same value. In an
    // 8-bit file 64 is stored as 192, because silence there is 128.
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8)
            b.push_back(uint8_t(value + 128));
        else
            put16(uint16_t(int16_t(value)));
    }
    return b;
}

// Gives each test its own folder and its own mixer. A test writes its sounds, starts them, then
// calls Mix() once per callback, so time advances by whole buffers and the expected counts are
// exact.
class DSSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string root = m_dir.Path() + "/";
        setApplicationPath((root + "goalvex").c_str());
        // AddFile writes into this folder and does not create it, so it must exist before a test
        // body runs.
        ASSERT_EQ(0, system(("mkdir -p '" + root + "Sound'").c_str()));
        m_sound = new CDSSound();
        // The test calls the callback itself.
        SDL_PauseAudio(1);
    }

    void TearDown() override
    {
        // The mixer goes while its folder still exists, since m_dir is destroyed after TearDown.
        // The path is then put back so that later tests do not look into a deleted folder.
        delete m_sound;
        setApplicationPath("./goalvex");
    }

    // A sound of `buffers` whole callbacks at 22050 Hz stereo.
    void AddSound(const char* name, int buffers = 1, int value = kLevel)
    {
        AddFile(name, MakeWav(2, 22050, 16, buffers * 1024, value));
    }

    // A failed ASSERT here returns from this helper and not from the calling test, which goes on
    // with the failure recorded.
    void AddFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(gvtest::WriteFileBytes(m_dir.Path() + "/Sound/" + name + ".wav", bytes));
    }

    // One callback; returns the first sample of the buffer and checks the buffer is uniform.
    int Mix()
    {
        // Filled with a non-zero pattern, so a callback that added to the old contents or left
        // them alone would show up as a wrong sample.
        std::vector<uint8_t> stream(kBufferBytes, 0x55);
        // SDL holds this same lock around its own calls of the callback, so the two cannot run at
        // once.
        SDL_LockAudio();
        mixAudio(nullptr, stream.data(), kBufferBytes);
        SDL_UnlockAudio();
        int16_t first;
        std::memcpy(&first, stream.data(), 2);
        // The test sounds hold one constant value, so a differing sample means that a sound began
        // or ended inside the buffer, or was read from a wrong place.
        for (int i = 0; i < kBufferBytes; i += 2) {
            int16_t s;
            std::memcpy(&s, stream.data() + i, 2);
            EXPECT_EQ(s, first) << "at byte " << i;
            if (s != first)
                break;
        }
        return first;
    }

    // Callbacks until silence (at most `limit`); the number of audible ones.
    int AudibleBuffers(int limit = 20)
    {
        int n = 0;
        // The silent buffer that ends the count has been mixed too. At the limit Mix() is not
        // called again, so an endless sound gives exactly `limit`.
        while (n < limit && Mix() != 0)
            ++n;
        return n;
    }

    gvtest::TempDir m_dir;
    // Owned by the fixture: made in SetUp once the path is set, deleted in TearDown.
    CDSSound* m_sound = nullptr;
};

TEST_F(DSSoundTest, TheCallbackStartsFromSilence)
{
    // Nothing plays: whatever the buffer held before, it comes out silent.
    EXPECT_EQ(Mix(), 0);
}

TEST_F(DSSoundTest, VolumeLevelsMixAtTheirShareOf128)
{
    AddSound("sfx_pass", 8);
    const struct {
        int volume;
        // In integers the expected samples are 0, 195, 398 and 601.
        int sample;
    } cases[] = {{0, 0}, {33, kLevel * 25 / 128}, {66, kLevel * 51 / 128}, {99, kLevel * 77 / 128}};
    // Started once and looping, so each new volume has to act on a sound that is already playing.
    m_sound->SndPlay(5, 1, -1);
    for (const auto& c : cases) {
        m_sound->SetSfxVolume(c.volume);
        EXPECT_EQ(Mix(), c.sample) << "volume " << c.volume;
    }
}

TEST_F(DSSoundTest, EffectAndVoiceFilesFollowTheirOwnVolumes)
{
    AddSound("sfx_pass", 4);
    AddSound(kcSFXFiles[41], 4);   // "vfx_goal1", a commentary phrase
    m_sound->SetSfxVolume(0);
    m_sound->SetVoiceVolume(99);
    // Both sounds have the same level and play together throughout. With one volume at 0 a single
    // share of 601 must remain; if both were heard the sum would be 1202.
    m_sound->SndPlay(41, 1, 0);
    m_sound->SndPlay(5, 1, 0);
    EXPECT_EQ(Mix(), kLevel * 77 / 128);
    m_sound->SetSfxVolume(99);
    m_sound->SetVoiceVolume(0);
    EXPECT_EQ(Mix(), kLevel * 77 / 128);
}

TEST_F(DSSoundTest, AnEffectNeverOverlapsItself)
{
    AddSound("sfx_pass", 3);
    m_sound->SetSfxVolume(99);
    m_sound->SndPlay(5, 1, 0);
    EXPECT_EQ(Mix(), 601);
    // Asked again while it plays: not doubled and not restarted.
    m_sound->SndPlay(5, 1, 0);
    EXPECT_EQ(m_sound->IsPlaying(5), 1);
    // One of the three buffers is already gone, so two remain. A restart or a second copy would
    // give three.
    EXPECT_EQ(AudibleBuffers(), 2);
    EXPECT_EQ(m_sound->IsPlaying(5), 0);
}

TEST_F(DSSoundTest, AnEndedEffectRestartsOnItsChannelWithoutReloading)
{
    AddSound("sfx_pass", 1);
    m_sound->SetSfxVolume(99);
    m_sound->SndPlay(5, 1, 0);
    EXPECT_EQ(AudibleBuffers(), 1);
    // With the file gone a reload would have to report an error, so an empty log and an audible
    // buffer show that the loaded samples were used again.
    std::remove((m_dir.Path() + "/Sound/sfx_pass.wav").c_str());
    testing::internal::CaptureStderr();
    m_sound->SndPlay(5, 1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(AudibleBuffers(), 1);
}

TEST_F(DSSoundTest, AFullSetOfChannelsRefusesANewEffect)
{
    // Four buffers each, so none of the sounds ends by itself during the single Mix() below.
    for (int n = 0; n <= 7; ++n)
        AddSound(kcSFXFiles[n], 4);
    m_sound->SetSfxVolume(99);
    for (int n = 0; n < 7; ++n)
        m_sound->SndPlay(n, 1, 0);
    // A debug line of the log says so.
    const int level = gvlog::GetLevel();
    // The message is written at debug level; the previous level is put back afterwards because it
    // outlives this test.
    gvlog::SetLevel(gvlog::kDebug);
    testing::internal::CaptureStderr();
    m_sound->SndPlay(7, 1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[CDSSound] all channels busy: sound 7 not played\n");
    gvlog::SetLevel(level);
    EXPECT_EQ(m_sound->IsPlaying(7), 0);
    // Seven sounds mixed, not eight.
    EXPECT_EQ(Mix(), 7 * (kLevel * 77 / 128));
    // Once one has ended its channel is free again.
    m_sound->SndStopEffect(3, false);
    m_sound->SndPlay(7, 1, 0);
    EXPECT_EQ(m_sound->IsPlaying(7), 1);
}

TEST_F(DSSoundTest, EffectsRepeatAsOftenAsAsked)
{
    AddSound("sfx_pass", 1);
    m_sound->SetSfxVolume(99);
    const struct {
        int loops, audible;
    } cases[] = {{0, 1}, {1, 2}, {3, 4}, {-1, 20}};
    for (const auto& c : cases) {
        m_sound->SndPlay(5, 1, c.loops);
        EXPECT_EQ(AudibleBuffers(20), c.audible) << "loops " << c.loops;
        m_sound->SndStop(1);
    }
}

TEST_F(DSSoundTest, MusicLoopsForeverPreloadedOrNot)
{
    AddSound("m_menu2", 1);
    AddSound("m_splash_menu", 1);
    m_sound->SetMusicVolume(99);
    m_sound->SndLoad(1);    // m_menu2 preloaded, m_splash_menu loaded when played
    const struct {
        int music, loops, audible;
    } cases[] = {{1, 1, 20}, {2, 1, 20}, {1, 0, 1}, {2, 0, 1}};
    for (const auto& c : cases) {
        // Ends the endless track of the case before, so that each count starts from silence.
        m_sound->SndStop(0);
        m_sound->SndPlay(c.music, 0, c.loops);
        EXPECT_EQ(AudibleBuffers(20), c.audible) << "music " << c.music << " loops " << c.loops;
    }
}

TEST_F(DSSoundTest, StoppingMusicLeavesEffectsAndTheOtherWayRound)
{
    // The two levels differ so that the mixed value tells which sound survived: 601 is the effect,
    // 60 the music.
    AddSound("m_menu2", 1, 100);
    AddSound("sfx_pass", 1, 1000);
    m_sound->SetMusicVolume(99);
    m_sound->SetSfxVolume(99);
    m_sound->SndPlay(1, 0, 1);
    m_sound->SndPlay(5, 1, -1);
    m_sound->SndStop(0);
    EXPECT_EQ(Mix(), 601);
    m_sound->SndPlay(1, 0, 1);
    m_sound->SndStop(1);
    EXPECT_EQ(Mix(), 100 * 77 / 128);
}

TEST_F(DSSoundTest, EffectsPlayWhenNoMusicEverDid)
{
    AddSound(kcSFXFiles[41], 1);
    m_sound->SetVoiceVolume(66);
    // No music is started in this test, so effects must not depend on a music track having been
    // set up.
    m_sound->SndPlay(41, 1, 0);
    EXPECT_EQ(Mix(), kLevel * 51 / 128);
}

TEST_F(DSSoundTest, PauseSilencesUntilResumeAndKeepsThePlace)
{
    AddSound("sfx_pass", 2);
    m_sound->SetSfxVolume(99);
    m_sound->SndPlay(5, 1, 0);
    EXPECT_EQ(Mix(), 601);
    m_sound->Pause();
    // The test calls the callback itself, so this silence has to come from the mixer and not from
    // a paused device. Neither paused call may use up samples: one of the two buffers is still
    // left after Resume.
    EXPECT_EQ(Mix(), 0);
    EXPECT_EQ(Mix(), 0);
    EXPECT_EQ(m_sound->IsPlaying(5), 1);
    m_sound->Resume();
    EXPECT_EQ(AudibleBuffers(), 1);
}

TEST_F(DSSoundTest, FilesAreConvertedToTheDeviceFormat)
{
    // 8-bit mono at 11025 Hz: twice the frames at 22050 Hz, both sides, 16-bit.
    AddFile("sfx_pass", MakeWav(1, 11025, 8, 1024, 64));
    m_sound->SetSfxVolume(99);
    m_sound->SndPlay(5, 1, 0);
    std::vector<uint8_t> stream(2 * kBufferBytes, 0);
    int audible = 0;
    // 1024 mono frames at 11025 Hz become 2048 stereo frames at 22050 Hz, or 8192 bytes: two
    // audible buffers, then a silent third.
    for (int b = 0; b < 3; ++b) {
        SDL_LockAudio();
        mixAudio(nullptr, stream.data(), kBufferBytes);
        SDL_UnlockAudio();
        // Looks at the middle of the buffer and not at all of it as Mix() does, because resampling
        // may change the values near the ends of the sound.
        int16_t mid;
        std::memcpy(&mid, stream.data() + kBufferBytes / 2, 2);
        if (mid != 0)
            ++audible;
        // The input is above silence, so a negative sample would mean that the 8-bit offset was
        // mishandled or the value overflowed.
        EXPECT_GE(mid, 0);
    }
    EXPECT_EQ(audible, 2);
}

TEST_F(DSSoundTest, BadFilesAreReportedAndChangeNothing)
{
    std::vector<uint8_t> truncated = MakeWav(2, 22050, 16, 1024, kLevel);
    // Cuts the 44-byte header inside its format chunk, which runs up to byte 36.
    truncated.resize(30);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"missing", {}},
        {"truncated header", truncated},
        {"not a wav", gvtest::Bytes("this is not a sound file at all, just words")},
    };
    m_sound->SetSfxVolume(99);
    for (const auto& c : cases) {
        // Empty bytes stand for no file at all. That case has to come first, as the later ones
        // write under the same name.
        if (!c.bytes.empty())
            AddFile("sfx_shoot", c.bytes);
        testing::internal::CaptureStderr();
        // The same effect is asked for in each case, so a failed load must leave nothing behind
        // that would suppress the next attempt and its message.
        m_sound->SndPlay(6, 1, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Error loading file sound ", 0), 0u) << c.what;
        EXPECT_EQ(m_sound->IsPlaying(6), 0) << c.what;
        EXPECT_EQ(Mix(), 0) << c.what;
    }
}

TEST_F(DSSoundTest, NumbersOutsideTheTablesAreIgnored)
{
    // The first two calls ask for effects, one past the end and one below zero; the third asks for
    // music, as its second argument is 0.
    m_sound->SndPlay(kSndSfxCount, 1, 0);
    m_sound->SndPlay(-1, 1, 0);
    m_sound->SndPlay(4, 0, 0);
    EXPECT_EQ(m_sound->IsPlaying(kSndSfxCount), 0);
    EXPECT_EQ(m_sound->IsPlaying(-1), 0);
    EXPECT_EQ(Mix(), 0);
}

} // namespace

namespace {

// The real device path: SDL's disk audio driver records what the callback produces, so the menu
// music made by the content tool can be checked sample for sample as it leaves the mixer.
TEST(DSSoundDevice, TheMenuMusicReachesTheAudioDevice)
{
    gvtest::TempDir dir;
    const std::string recording = dir.File("out.raw");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv; later `driver` serves just to
    // tell whether the variable was set.
    const std::string oldDriver = driver ? driver : "";
    // SDL reads these variables when audio is opened, so they must be set before the CDSSound is
    // made.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    // Milliseconds between writes. A buffer lasts about 46 ms in real time, so the shorter delay
    // fits many of them into the 300 ms wait below.
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    const std::string game = std::string(GV_GAME_DIR) + "/";
    setApplicationPath((game + "goalvex").c_str());

    CDSSound* sound = new CDSSound();
    sound->SetMusicVolume(99);
    sound->SndInit();
    sound->SndPlay(1, 0, 1);
    // The counter is static and may already hold calls from earlier mixers, so the test compares
    // against a starting value.
    const uint32_t callbacksAtStart = CDSSound::GetMixCallbackCount();
    SDL_Delay(300);
    EXPECT_GT(CDSSound::GetMixCallbackCount(), callbacksAtStart);
    EXPECT_GT(CDSSound::GetMixedByteCount(), 0u);
    delete sound;

    // The path and environment are restored before the ASSERTs below, which return at once on
    // failure and would leave the disk driver set for later tests.
    setApplicationPath("./goalvex");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    if (driver)
        setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    std::vector<uint8_t> out, wav;
    ASSERT_TRUE(gvtest::ReadFileBytes(recording, out));
    ASSERT_TRUE(gvtest::ReadFileBytes(game + "Sound/m_menu2.wav", wav));
    ASSERT_GT(wav.size(), 44u + kBufferBytes);
    // Buffers mixed before the music started are silent; the first one after is the track's
    // first block at 77/128.
    size_t at = 0;
    // Moves on by whole buffers, since music begins at the start of a callback's buffer; a partly
    // silent buffer ends the search.
    while (at + kBufferBytes <= out.size() &&
           std::all_of(out.begin() + long(at), out.begin() + long(at + kBufferBytes), [](uint8_t b) { return b == 0; }))
        at += kBufferBytes;
    ASSERT_LE(at + kBufferBytes, out.size()) << "nothing but silence reached the device";
    // Differences are counted and reported once, not as up to 2048 separate failures.
    int differing = 0;
    for (int i = 0; i < kBufferBytes; i += 2) {
        int16_t music, mixed;
        std::memcpy(&music, wav.data() + 44 + i, 2);
        std::memcpy(&mixed, out.data() + at + size_t(i), 2);
        // Integer division truncates toward zero, so 1000 gives 601 and -1000 gives -601; the
        // mixer must round the same way.
        if (mixed != music * 77 / 128)
            ++differing;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace

namespace {

TEST(DSSoundDevice, WithoutAnAudioDeviceTheMixerStaysSilent)
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string oldDriver = driver ? driver : "";
    // SDL knows no driver of this name, so opening audio fails; the constructor must report that
    // and still leave an object that can be called and deleted.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    CDSSound* sound = new CDSSound();
    // Searching backwards from position 0 can match at the very start alone, so this checks the
    // prefix and leaves SDL's own wording free.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Error: can't open audio: ", 0), 0u);
    // Asked to play, it only reports the missing file; nothing breaks.
    testing::internal::CaptureStderr();
    sound->SndPlay(5, 1, 0);
    sound->SndStop(1);
    testing::internal::GetCapturedStderr();
    delete sound;
    if (driver)
        setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

} // namespace
