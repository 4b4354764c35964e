// The sound manager's rules in the started game, observed through its mixer: every sound of the
// table exists as a one-buffer WAV in a temporary game folder, the device is held paused, and a
// sound ends only when the test mixes it through, so "still playing" never depends on the clock.
#include "engine/DSSound.h"
#include "engine/SoundManager.h"
#include "engine/SoundTable.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "shell/Entry.h"
#include "shell/Game.h"
#include "app/GameState.h"
#include "shell/Global.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBufferBytes = 4096;

std::vector<uint8_t> OneBufferWav()
{
    const uint32_t dataBytes = kBufferBytes;
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(2);
    put32(22050);
    put32(22050 * 4);
    put16(4);
    put16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
    for (uint32_t i = 0; i < dataBytes / 2; ++i)
        put16(1000);
    return b;
}

// One game folder with every sound, shared by the whole suite.
gvtest::TempDir* s_folder;

class SoundManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new gvtest::TempDir();
        ASSERT_EQ(0, system(("mkdir -p '" + s_folder->Path() + "/Sound'").c_str()));
        const std::vector<uint8_t> wav = OneBufferWav();
        for (int i = 0; i < kSndMusicCount; ++i)
            gvtest::WriteFileBytes(s_folder->File(std::string("Sound/") + kcMusicFiles[i] + ".wav"), wav);
        for (int i = 0; i < kSndSfxCount; ++i)
            gvtest::WriteFileBytes(s_folder->File(std::string("Sound/") + kcSFXFiles[i] + ".wav"), wav);
        // Start-up needs the match's formation table.
        ASSERT_TRUE(gvtest::WriteFormationPack(s_folder->File("res.pak")));
        ASSERT_TRUE(gvtest::CopyTouchTable(s_folder->Path()));
    }

    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override
    {
        const std::string root = s_folder->Path() + "/";
        setApplicationPath((root + "goalvex").c_str());
        ::setenv("LC_ALL", "en_US", 1);
        g_pGameApp = game = new CGame();
        global = new CGlobal(game);
        SetGlobal(global);
        game->SetApplicationPath(root.c_str());
        ASSERT_EQ(game->Initialize(), 1);
        sound = game->GetSoundManager();
        sound->Initialize();
        SDL_PauseAudio(1);
        sound->SetMusicVolume(99, -1);
        sound->SetSfxVolume(99);
        sound->SetVoiceVolume(99);

        team.m_iTeamNumber = 0;
        teams.m_pFootBall = &ball;
        teams.m_ShareStatus.matchState = 1;
        sound->SetTeamManager(&teams);
    }

    void TearDown() override
    {
        delete game;
        g_pGameApp = game = nullptr;
        SetGlobal(nullptr);
        delete global;
        ::unsetenv("LC_ALL");
        setApplicationPath("./goalvex");
    }

    // The match game state, running.
    void EnterMatch()
    {
        game->Update();
        game->SetGameState(CGameState::GS_MATCH);
        game->Update();
        ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
        // The folder holds no match data: the match state stands running with nothing loaded,
        // which is all the sound manager asks about.
        game->GetCurrenState()->SetState(CGameState::STATE_RUNNING);
        ASSERT_EQ(game->GetCurrenState()->GetState(), CGameState::STATE_RUNNING);
        sound->SetTeamManager(&teams);
    }

    bool Playing(int number) { return sound->GetMixer()->IsPlaying(number) != 0; }

    // One mixer buffer: every one-buffer sound playing once comes to its end.
    void MixBuffer()
    {
        std::vector<uint8_t> stream(kBufferBytes);
        SDL_LockAudio();
        mixAudio(nullptr, stream.data(), kBufferBytes);
        SDL_UnlockAudio();
    }

    // The first sample of one mixed buffer.
    int MixedLevel()
    {
        std::vector<uint8_t> stream(kBufferBytes);
        SDL_LockAudio();
        mixAudio(nullptr, stream.data(), kBufferBytes);
        SDL_UnlockAudio();
        return int16_t(stream[0] | stream[1] << 8);
    }

    // Frames of the manager.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            sound->Update(0);
    }

    CGame* game = nullptr;
    CGlobal* global = nullptr;
    CSoundManager* sound = nullptr;
    CTeamManager teams;
    CTeam& team = *teams.GetTeam(0);
    CFootBall ball;
};

TEST_F(SoundManagerTest, VolumesAreCappedAt99AndReachTheMixer)
{
    sound->SetSfxVolume(250);
    EXPECT_EQ(sound->GetSfxVolume(), 99u);
    sound->PlaySFX(5, 0, 0);
    EXPECT_EQ(MixedLevel(), 1000 * 77 / 128);
    // SetVolume is refused while paused and never tells the mixer itself.
    sound->Pause(0);
    sound->SetVolume(33);
    EXPECT_EQ(sound->GetMusicVolume(), 99u);
    sound->Resume(0);
    sound->SetVolume(33);
    EXPECT_EQ(sound->GetVoiceVolume(), 33u);
    sound->PlaySFX(6, 0, 0);
    EXPECT_EQ(MixedLevel(), 1000 * 77 / 128);
}

TEST_F(SoundManagerTest, PausingSilencesWhatPlaysAndRefusesNewSounds)
{
    sound->PlayMusic(1, true);
    sound->Pause(0);
    EXPECT_EQ(MixedLevel(), 0);
    sound->PlaySFX(5, 0, 0);
    EXPECT_FALSE(Playing(5));
    // Music asked for while paused is only recorded; the game plays it again on resume.
    sound->PlayMusic(2, true);
    EXPECT_EQ(sound->GetCurrentMusic(), 2);
    sound->Resume(0);
    EXPECT_EQ(MixedLevel(), 1000 * 77 / 128) << "the music carries on after the pause";
}

TEST_F(SoundManagerTest, MusicNeedsAnAudibleVolume)
{
    sound->SetMusicVolume(0, -1);
    sound->PlayMusic(1, true);
    EXPECT_EQ(sound->GetCurrentMusic(), -1);
    sound->SetMusicVolume(66, -1);
    sound->PlayMusic(4, true);
    EXPECT_EQ(sound->GetCurrentMusic(), -1);
    sound->PlayMusic(3, true);
    EXPECT_EQ(sound->GetCurrentMusic(), 3);
    sound->StopBGM();
    EXPECT_EQ(sound->GetCurrentMusic(), -1);
    EXPECT_EQ(MixedLevel(), 0);
}

TEST_F(SoundManagerTest, EffectsFollowTheVolumeOfTheirClass)
{
    const struct {
        int number;
        bool effect;
    } cases[] = {{0, true}, {13, true}, {14, false}, {128, false}, {129, true}, {153, true},
                 {154, false}, {781, false}, {782, true}, {786, true}};
    for (const auto& c : cases) {
        sound->SetSfxVolume(c.effect ? 99 : 0);
        sound->SetVoiceVolume(c.effect ? 0 : 99);
        sound->PlaySFX(unsigned(c.number), 0, 0);
        EXPECT_TRUE(Playing(c.number)) << c.number;
        sound->Stop();
        sound->SetSfxVolume(c.effect ? 0 : 99);
        sound->SetVoiceVolume(c.effect ? 99 : 0);
        sound->PlaySFX(unsigned(c.number), 0, 0);
        EXPECT_FALSE(Playing(c.number)) << c.number;
    }
}

// Commentary arbitration: what a second call does to the stream the first one started.
TEST_F(SoundManagerTest, OneCommentaryStreamAtATime)
{
    const struct {
        const char* what;
        int first, framesBetween, second, expected;
    } cases[] = {
        {"a name never cuts a name", 200, 0, 300, 200},
        {"a phrase cuts a name", 200, 0, 52, 52},
        {"a fresh phrase is not cut by a phrase", 52, 5, 20, 52},
        {"a phrase older than 30 frames gives way", 52, 31, 20, 20},
        {"a great save cuts any phrase", 52, 0, 58, 58},
        {"the kick-off call cuts any phrase", 52, 0, 74, 74},
        {"a goal call cuts a phrase", 52, 0, 41, 41},
        {"a goal call does not cut goal call 39", 39, 0, 41, 39},
        {"a name waits for a phrase", 52, 0, 200, 52},
        {"the same call again is ignored", 52, 0, 52, 52},
    };
    for (const auto& c : cases) {
        sound->StopStream(0);
        sound->Stop();
        sound->PlayStream(c.first, 0);
        Frames(c.framesBetween);
        sound->PlayStream(c.second, 0);
        EXPECT_EQ(sound->GetCurrentStream(), c.expected) << c.what;
        EXPECT_TRUE(Playing(c.expected)) << c.what;
        if (c.expected != c.first) {
            EXPECT_FALSE(Playing(c.first)) << c.what << ": the first call is stopped";
        }
    }
}

TEST_F(SoundManagerTest, AStreamThatHasEndedGivesWayAfter30Frames)
{
    // Still playing: a name call holds back another name however old it is.
    sound->PlayStream(200, 0);
    Frames(40);
    sound->PlayStream(300, 0);
    EXPECT_EQ(sound->GetCurrentStream(), 200);
    // Ended, but younger than 31 frames: still held back; older: the next one plays.
    sound->StopStream(0);
    sound->PlayStream(200, 0);
    MixBuffer();
    Frames(30);
    sound->PlayStream(300, 0);
    EXPECT_EQ(sound->GetCurrentStream(), 200);
    Frames(1);
    sound->PlayStream(300, 0);
    EXPECT_EQ(sound->GetCurrentStream(), 300);
    // The age runs to 151 frames and then the stream is idle.
    Frames(151);
    EXPECT_EQ(sound->GetStreamAge(), 151);
    Frames(1);
    EXPECT_EQ(sound->GetStreamAge(), -1);
}

TEST_F(SoundManagerTest, AFastForwardedComputerMatchKeepsOnlyTheCrowd)
{
    EnterMatch();
    CAIManager* ai = game->GetAIManager();
    ai->GetDevice()->m_NewMatchInfo.participationMode = 2;
    ai->SetCvCUpdateRatio(2);
    sound->PlaySFX(5, 0, 0);
    sound->PlayStream(52, 0);
    sound->PlaySFX(143, 0, 0);
    EXPECT_FALSE(Playing(5));
    EXPECT_FALSE(Playing(52));
    EXPECT_TRUE(Playing(143));
    // At normal speed everything plays again.
    ai->SetCvCUpdateRatio(1);
    sound->PlaySFX(5, 0, 0);
    sound->PlayStream(52, 0);
    EXPECT_TRUE(Playing(5));
    EXPECT_TRUE(Playing(52));
}

TEST_F(SoundManagerTest, SpecialGameModesKeepTheRestartCallsOnly)
{
    EnterMatch();
    game->SetGameMode(7);
    const struct {
        int number;
        bool plays;
    } cases[] = {{5, true}, {21, true}, {33, true}, {45, true}, {74, true}, {110, true},
                 {52, false}, {58, false}, {143, false}, {200, false}, {784, true}};
    for (const auto& c : cases) {
        sound->PlaySFX(unsigned(c.number), 0, 0);
        EXPECT_EQ(Playing(c.number), c.plays) << c.number;
        sound->Stop();
    }
}

TEST_F(SoundManagerTest, TheCrowdTurnsBusyAndQuietThroughItsTransitions)
{
    EnterMatch();
    sound->StartBankBGM();
    EXPECT_TRUE(Playing(150));
    EXPECT_EQ(sound->GetWantedCrowdNoise(), 135);
    // The quiet-to-busy build-up plays twice at the start of a match, then the busy loop.
    MixBuffer();
    Frames(1);
    EXPECT_TRUE(Playing(150));
    MixBuffer();
    Frames(1);
    EXPECT_TRUE(Playing(135));
    EXPECT_EQ(sound->GetCrowdNoise(), 135);

    sound->SetBusyNoiseFlag(false);
    Frames(1);
    EXPECT_FALSE(Playing(135));
    EXPECT_TRUE(Playing(134));
    MixBuffer();
    Frames(1);
    EXPECT_TRUE(Playing(151));
    EXPECT_EQ(sound->GetCrowdNoise(), 151);

    sound->SetBusyNoiseFlag(true);
    Frames(1);
    EXPECT_TRUE(Playing(150));
    // Asking for quiet during the transition changes nothing: it runs to its end.
    sound->SetBusyNoiseFlag(false);
    MixBuffer();
    Frames(1);
    EXPECT_TRUE(Playing(135));
}

TEST_F(SoundManagerTest, ASilentCrowdChangesOnTimeByItsCountdown)
{
    EnterMatch();
    sound->SetSfxVolume(0);
    sound->StartBankBGM();
    const int fps = game->GetFpsModify();
    // The build-up lasts 119 thirtieths of a second, twice, then the busy loop runs.
    const int buildUp = 119 * fps / 30;
    Frames(buildUp - 1);
    EXPECT_EQ(sound->GetCrowdNoise(), 150);
    Frames(1 + buildUp);
    EXPECT_EQ(sound->GetCrowdNoise(), 135);
    sound->SetBusyNoiseFlag(false);
    Frames(1);
    EXPECT_EQ(sound->GetCrowdNoise(), 134);
    Frames(116 * fps / 30);
    EXPECT_EQ(sound->GetCrowdNoise(), 151);
    // A loop never ends by its countdown.
    Frames(1000);
    EXPECT_EQ(sound->GetCrowdNoise(), 151);
}

TEST_F(SoundManagerTest, TheCrowdWaitsWhileTheMatchIsHeldOrOver)
{
    EnterMatch();
    game->GetCurrenState()->SetState(CGameState::STATE_UNDER_MENU);
    sound->PlayBankSound(143);
    EXPECT_FALSE(Playing(143));
    sound->StartBankBGM();
    EXPECT_FALSE(Playing(150)) << "no crowd under a menu";
    game->GetCurrenState()->SetState(CGameState::STATE_RUNNING);
    sound->ResumeBankBGM();
    EXPECT_TRUE(Playing(150));
    // In the hand-over to the interval the crowd is left alone.
    teams.m_ShareStatus.matchState = 13;
    MixBuffer();
    Frames(3);
    EXPECT_FALSE(Playing(150));
    EXPECT_FALSE(Playing(135));
    teams.m_ShareStatus.matchState = 1;
    Frames(1);
    EXPECT_TRUE(Playing(150));
    // Leaving the match stops the crowd for good.
    sound->StopBankSound(1);
    MixBuffer();
    Frames(3);
    EXPECT_FALSE(sound->IsBankActive());
    EXPECT_FALSE(Playing(150));
}

TEST_F(SoundManagerTest, TheTeamChantFollowsTheHomeSide)
{
    EnterMatch();
    const struct {
        int teamNumber, chant;
    } cases[] = {
        {3, 144}, {70, 144}, {89, 144},     // England and English clubs (ids 69..88)
        {11, 145}, {110, 145},              // France, a French club
        {1, 146}, {150, 146},               // Germany, a German club
        {2, 149}, {7, 149}, {10, 136}, {16, 147}, {46, 153},
        {47, 133}, {204, 133}, {223, 133},  // Brazil and Brazilian clubs (ids 203..222)
        {5, 137}, {90, 137}, {224, 137},
    };
    for (const auto& c : cases) {
        team.m_iTeamNumber = uint8_t(c.teamNumber);
        sound->DecideChants();
        EXPECT_EQ(sound->GetTeamChant(), c.chant) << "team number " << c.teamNumber;
    }
    // No chants are chosen in the training and penalty modes.
    for (int mode : {5, 7, 8}) {
        game->SetGameMode(mode);
        team.m_iTeamNumber = 3;
        sound->DecideChants();
        EXPECT_EQ(sound->GetTeamChant(), 137) << "mode " << mode;
    }
}

TEST_F(SoundManagerTest, TheStandsSingWhenTheBallIsInTheMiddle)
{
    ball.m_Position.x = 2816 << 4;
    sound->DecideChants();
    EXPECT_EQ(sound->GetBackgroundChant(), 138);
    for (int x : {(2817 << 4), -(2817 << 4), 135168}) {
        ball.m_Position.x = x;
        for (int i = 0; i < 20; ++i) {
            sound->DecideChants();
            const int chant = sound->GetBackgroundChant();
            EXPECT_TRUE(chant == 139 || chant == 140 || chant == 142 || chant == 148) << chant;
        }
    }
}

TEST_F(SoundManagerTest, ChantsStartOnCueWithoutTouchingTheMatchSequence)
{
    EnterMatch();
    team.m_iTeamNumber = 3;
    sound->StartBankBGM();
    // The chants draw from the manager's own generator: the C generator the match uses is
    // exactly where it was, however many chants were chosen.
    std::srand(1234);
    const int expected = std::rand();
    std::srand(1234);
    sound->SetBeginBGSFX();
    Frames(1);
    const int chant = sound->GetLastChant();
    EXPECT_TRUE(chant == 144 || (chant >= 138 && chant <= 148)) << chant;
    EXPECT_TRUE(Playing(chant));
    for (int i = 0; i < 5; ++i) {
        MixBuffer();
        MixBuffer();
        MixBuffer();
        Frames(162);
    }
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(SoundManagerTest, NoChantDuringTheWalkOnOrAReplayItsCallerDrives)
{
    EnterMatch();
    sound->StartBankBGM();
    teams.m_ShareStatus.matchState = 15;
    sound->SetBeginBGSFX();
    Frames(1);
    EXPECT_EQ(sound->GetLastChant(), -1);
    teams.m_ShareStatus.matchState = 1;
    game->GetAIManager()->StartReplay(0);
    Frames(1);
    EXPECT_EQ(sound->GetLastChant(), -1);
    game->GetAIManager()->EndReplay();
    Frames(1);
    EXPECT_NE(sound->GetLastChant(), -1);
}

TEST_F(SoundManagerTest, TheHostPassesItsSoundsToTheClient)
{
    // Only open play is recorded, at most two sounds a frame.
    teams.m_ShareStatus.matchState = 3;
    sound->UpdateCurrnetSound(6, 0);
    EXPECT_EQ(sound->GetCurrnetSound() & 0xFFFF, 0u);
    teams.m_ShareStatus.matchState = 1;
    sound->UpdateCurrnetSound(6, 0);
    sound->UpdateCurrnetSound(136, -1);
    sound->UpdateCurrnetSound(12, 0);
    const uint32_t packed = sound->GetCurrnetSound();
    EXPECT_EQ(packed, 6u | 136u << 8 | 0u << 16 | 255u << 24);
    EXPECT_EQ(sound->GetCurrnetSound() & 0xFFFF, 0u) << "reading clears the numbers";

    // The client plays them: an effect, and a crowd noise that becomes its own.
    sound->PlaySoundForClient(packed);
    EXPECT_TRUE(Playing(5));
    EXPECT_TRUE(Playing(135));
    EXPECT_EQ(sound->GetCrowdNoise(), 135);
    // A commentary phrase goes to the stream.
    sound->PlaySoundForClient(53u);
    EXPECT_EQ(sound->GetCurrentStream(), 52);
}

} // namespace
