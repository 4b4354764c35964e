// The sound generator: its sources, its WAV files, and the Sound folder the build made, read back
// through SDL's own loader the way the mixer reads it.
#include "ContentFiles.h"

#include "content/db/DbWorld.h"
#include "content/sound/Effects.h"
#include "content/sound/Music.h"
#include "content/sound/SoundContent.h"
#include "content/sound/WavFile.h"
#include "engine/SoundTable.h"
#include "support/TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

using gvtest::kContent;
const std::string kSoundDir = std::string(GV_GAME_DIR) + "/Sound/";

TEST(SoundContent, CommentaryLinesAreCheckedLineByLine)
{
    std::map<std::string, snd::SpeechLine> lines;
    std::string error;
    // Blanks around the bars and at the ends of a line are dropped, but the one inside
    // "vfx_yellow_ card" belongs to the key and must stay.
    ASSERT_TRUE(snd::ParseCommentary("# comment\n\nvfx_yellow_ card | calm | Yellow card.\n"
                                     "  vfx_goal1|excited|Goal!  \n",
                                     lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines["vfx_yellow_ card"].words, "Yellow card.");
    EXPECT_EQ(lines["vfx_goal1"].words, "Goal!");
    EXPECT_GT(lines["vfx_goal1"].pitch, lines["vfx_yellow_ card"].pitch) << "an excited call is higher";

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"vfx_goal1 | excited\n", "line 1: expected"},
        {"vfx_goal1 | shouting | Goal!\n", "line 1: needs"},
        {"vfx_goal1 | calm |\n", "line 1: needs"},
        {"\nvfx_goal1 | calm | Goal.\nvfx_goal1 | calm | Goal!\n", "line 3: \"vfx_goal1\" is given twice"},
    };
    for (const auto& c : bad) {
        // The map is emptied first, so a key left by an earlier case cannot be what makes a line
        // count as given twice.
        lines.clear();
        EXPECT_FALSE(snd::ParseCommentary(c.text, lines, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(SoundContent, TheCommentaryFileCoversEveryPhraseAndStadiumCall)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gvtest::ReadFileBytes(kContent + "/sound/commentary.txt", bytes));
    std::map<std::string, snd::SpeechLine> lines;
    std::string error;
    ASSERT_TRUE(snd::ParseCommentary(std::string(bytes.begin(), bytes.end()), lines, &error)) << error;
    // The wanted names come from two ranges of the effect table, both ends included. Comparing
    // whole sets catches a phrase without a line as well as a line whose name is not in those
    // ranges.
    std::set<std::string> wanted;
    for (int n = kSndPhraseFirst; n <= kSndPhraseLast; ++n)
        wanted.insert(kcSFXFiles[n]);
    for (int n = kSndStadiumFirst; n <= kSndStadiumLast; ++n)
        wanted.insert(kcSFXFiles[n]);
    std::set<std::string> given;
    for (const auto& [name, line] : lines)
        given.insert(name);
    EXPECT_EQ(given, wanted);
}

TEST(SoundContent, NameCallsSpeakTheSurnamesOfTheDatabasePools)
{
    DbWorld world;
    std::string error;
    ASSERT_TRUE(LoadDbWorld(kContent, &world, &error)) << error;
    // Every call of the table still names a surname of its pool.
    std::set<std::string> keys;
    for (int n = kSndNameFirst; n <= kSndNameLast; ++n) {
        snd::SpeechLine line;
        EXPECT_TRUE(snd::NameCallLine(world, kcSFXFiles[n], &line, &error)) << error;
        // A second entry with the same name fails here, since insert reports whether the name was
        // new.
        EXPECT_TRUE(keys.insert(kcSFXFiles[n]).second) << kcSFXFiles[n] << " twice";
    }

    const DbNamePool& pool = world.pools.front();
    const std::string surname = pool.last.front();
    std::string key;
    // A call's key is the surname in small letters, so "Silva" would be asked for as "silva". The
    // cast is needed because tolower is undefined for negative char values.
    for (char c : surname)
        key += char(std::tolower(static_cast<unsigned char>(c)));
    snd::SpeechLine plain, further;
    ASSERT_TRUE(snd::NameCallLine(world, "vfx_team_" + pool.name + "_" + key, &plain, &error)) << error;
    ASSERT_TRUE(snd::NameCallLine(world, "vfx_team_" + pool.name + "_" + key + ".1", &further, &error)) << error;
    EXPECT_EQ(plain.words, surname + ".");
    EXPECT_EQ(further.words, surname + "!") << "a further recording calls the name out";

    // An unknown pool, a name without the team prefix, and the prefix with nothing after it.
    for (const char* name : {"vfx_team_nowhere_abc", "sfx_pass", "vfx_team_"})
        EXPECT_FALSE(snd::NameCallLine(world, name, &plain, &error)) << name;
    EXPECT_FALSE(snd::NameCallLine(world, "vfx_team_" + pool.name + "_zzzzqx", &plain, &error));
    EXPECT_NE(error.find("any more"), std::string::npos) << error;
}

TEST(SoundContent, WavFilesRoundTripAndDamagedOnesAreRefused)
{
    // Both ends of the 16-bit range are among the samples, so clipping or a lost sign would show.
    // Eight samples on two channels are four frames.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    const std::vector<uint8_t> wav = snd::EncodeWav(samples, 2, 22050);
    snd::WavData data;
    ASSERT_TRUE(snd::DecodeWav(wav, &data));
    EXPECT_EQ(data.channels, 2);
    EXPECT_EQ(data.rate, 22050);
    EXPECT_EQ(data.samples, samples);

    // A streamed header (unknown length, as espeak-ng writes to a pipe) takes what is there.
    std::vector<uint8_t> streamed = wav;
    // Bytes 4 and 40 start the RIFF and data lengths of the 44-byte header. Both become
    // 0x7FFFFFFF, low byte first, far more than the file holds, so the decoder has to stop at the
    // real end.
    for (int i : {4, 40})
        streamed[size_t(i)] = streamed[size_t(i) + 1] = streamed[size_t(i) + 2] = 0xFF, streamed[size_t(i) + 3] = 0x7F;
    ASSERT_TRUE(snd::DecodeWav(streamed, &data));
    EXPECT_EQ(data.samples, samples);

    // Thirty bytes end inside the format chunk, before the bits per sample at byte 34 that the
    // next case sets to 8.
    std::vector<uint8_t> cut(wav.begin(), wav.begin() + 30);
    std::vector<uint8_t> eightBit = wav;
    eightBit[34] = 8;
    std::vector<uint8_t> hugeChunk = wav;
    // The format chunk's length becomes 0xFFFFFFF0. Added to its start at byte 20 in 32 bits, it
    // would wrap round to 4 and look as if it fitted, so the bounds check must not overflow.
    hugeChunk[16] = 0xF0, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0xFF;
    for (const auto* bytes : {&cut, &eightBit, &hugeChunk})
        EXPECT_FALSE(snd::DecodeWav(*bytes, &data));
}

TEST(SoundContent, RecipesGiveTheSameSamplesEveryTime)
{
    // Two separate runs must agree to the sample, so a recipe may not depend on state left by the
    // run before or on an unseeded random source.
    snd::Buffer a, b;
    ASSERT_TRUE(snd::SynthesizeEffect(135, a));
    ASSERT_TRUE(snd::SynthesizeEffect(135, b));
    EXPECT_EQ(a, b);
    snd::StereoBuffer m1, m2;
    ASSERT_TRUE(snd::ComposeMusic(0, m1));
    ASSERT_TRUE(snd::ComposeMusic(0, m2));
    EXPECT_EQ(m1.left, m2.left);
    EXPECT_EQ(m1.right, m2.right);
    EXPECT_FALSE(snd::SynthesizeEffect(41, a)) << "commentary is spoken, not synthesised";
    EXPECT_FALSE(snd::ComposeMusic(4, m1));
}

// The built Sound folder: every file of both tables loads through SDL as the mixer loads it, in
// the format the mixer converts from, and the sounds that loop end on a mixer block.
TEST(BuiltSounds, EveryTableEntryLoadsAndLoopsEndOnABlock)
{
    struct Expect {
        const char* name;
        int channels;
        bool loops;
    };
    std::vector<Expect> files;
    // Music is expected in stereo, and each piece but the first must loop.
    for (int i = 0; i < kSndMusicCount; ++i)
        files.push_back({kcMusicFiles[i], 2, i != 0});
    // The crowd loops and every chant the manager repeats.
    const std::set<int> repeated = {133, 135, 136, 137, 138, 139, 140, 142, 144, 145, 146, 147, 148, 149, 151, 153};
    // Effects are expected in mono; only the numbers in the set above are held to the block rule.
    for (int i = 0; i < kSndSfxCount; ++i)
        files.push_back({kcSFXFiles[i], 1, repeated.count(i) != 0});
    for (const Expect& f : files) {
        const std::string path = kSoundDir + f.name + ".wav";
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // A file that fails to load is reported and skipped, so one run names each bad file
        // instead of stopping at the first.
        if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
            ADD_FAILURE() << path << ": " << SDL_GetError();
            continue;
        }
        EXPECT_EQ(format.freq, 22050) << f.name;
        EXPECT_EQ(format.format, AUDIO_S16SYS) << f.name;
        EXPECT_EQ(format.channels, f.channels) << f.name;
        EXPECT_GT(length, 0u) << f.name;
        // A block is 1024 frames of 16-bit samples: 2048 bytes in mono, 4096 in stereo. A loop
        // with a part block left over would not meet its own start on a block's edge.
        if (f.loops) {
            EXPECT_EQ(length % (1024u * 2u * f.channels), 0u) << f.name << " loops on a whole number of blocks";
        }
        SDL_FreeWAV(buffer);
    }
}

TEST(BuiltSounds, TheCrowdNoisesLastAsLongAsTheManagerTimesThem)
{
    // The manager's silent countdown assumes 116, 70, 119 and 101 thirtieths of a second.
    const struct {
        int number, thirtieths;
    } cases[] = {{134, 116}, {135, 70}, {150, 119}, {151, 101}};
    for (const auto& c : cases) {
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        const std::string path = kSoundDir + kcSFXFiles[c.number] + ".wav";
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &buffer, &length), nullptr) << path;
        // Two bytes make a frame, as these effects are 16-bit mono.
        const int frames = int(length / 2);
        EXPECT_EQ(frames, snd::CrowdNoiseFrames(c.number));
        // The tolerance is half a block of 1024 frames, the most that rounding to the nearest
        // block can move a length. For number 151, 101 * 22050 / 30 = 74235 frames: 72 blocks are
        // 73728, which is 507 away and passes, while 73 blocks are 517 away and would fail.
        EXPECT_LE(std::abs(frames - c.thirtieths * 22050 / 30), 512) << c.number;
        SDL_FreeWAV(buffer);
    }
}

} // namespace
