#pragma once
// CSoundManager: the one object through which the game makes sound: menu music, match effects,
// commentary, and the crowd, which it keeps alive by itself during a match (a busy or a quiet
// crowd loop with transitions between them, and chants chosen from the home side and the ball's
// position). It owns the mixer, which it makes through the maker its owner hands it (the game
// hands the SDL mixer's; without one it decides what plays and plays nothing), keeps the three
// volume settings, refuses new sounds while paused, skips most sounds while a
// computer-against-computer match is fast-forwarded, and on a multiplayer host records the
// effects it plays so that the client can play them too.
//
// CGame creates it at start-up and owns it to the end; the match managers reach it through the
// team manager and the match context. Main thread only: the mixer deals with the audio thread.
// The chants draw from the manager's own generator, never from the match's sequence, so what the
// audio thread has played cannot change a match.
//
// What it needs to know of the program above it, it asks through two small interfaces that the
// owners hand down: the game around it (ISoundGame, CGame) and the match being played
// (ISoundMatch, the team manager). Without them every answer is "no".

#include "engine/SoundMixer.h"

#include <cstdint>

// The nominal rate of frames a second, which the silent crowd's countdown follows without a game.
constexpr int kSoundNominalFps = 20;

// What the sound manager asks of the game around it. CGame answers (SetGame).
class ISoundGame {
public:
    // Frames a second of the game's step.
    virtual int GetFpsModify() const = 0;
    // The match game state is the current one.
    virtual bool IsMatchStateCurrent() const = 0;
    // The current game state runs (not loading, not under a menu).
    virtual bool IsStateRunning() const = 0;
    // The game mode of the match set up (0 a normal match; 5, 7, 8 penalties and training).
    virtual int GetGameMode() const = 0;
    // A computer-against-computer match is watched at twice its speed or faster.
    virtual bool IsFastForwarded() const = 0;
    // A replay runs that its caller drives (kind 0): the crowd and the chants hold still.
    virtual bool IsCallerDrivenReplay() const = 0;
    // A multiplayer link exists, and this device is its host.
    virtual bool IsMultiplayer() const = 0;
    virtual bool IsMultiplayerHost() const = 0;

protected:
    ~ISoundGame() = default;
};

// What the sound manager asks of the match being played. The team manager answers
// (SetTeamManager).
class ISoundMatch {
public:
    // The team chants of the stands, by the home side's country.
    enum HomeNation { NATION_OTHER = 0, NATION_ENGLISH, NATION_FRENCH, NATION_GERMAN, NATION_BRAZILIAN };

    // MATCH_STATE_* of the match flow.
    virtual int GetSoundMatchState() const = 0;
    // The home side's team number (a database id plus one; national teams first), 0 for none.
    virtual int GetHomeTeamNumber() const = 0;
    // The country of the home side when it is a club of one of the chanting countries' leagues.
    virtual HomeNation GetHomeClubNation() const = 0;
    // The ball's x in render units (a sixteenth of the match's); false without a ball.
    virtual bool GetBallRenderX(int& x) const = 0;

protected:
    ~ISoundMatch() = default;
};

class CSoundManager {
public:
    CSoundManager();
    virtual ~CSoundManager();

    // Set-up and settings. The mixer is made at the first Initialize or loading step.
    void SetMixerMaker(SoundMixerMaker make) { m_makeMixer = make; }
    void Initialize();
    // 1 when done: the first call makes the mixer, the next four preload one music track each;
    // the fifth call reports done, every other call 0.
    int SoundInitializeByStep();
    void SetMusicVolume(unsigned volume, int);
    void SetSfxVolume(unsigned volume);
    void SetVoiceVolume(unsigned volume);
    // All three stored volumes at once, unless paused; the mixer hears of them at the next
    // Initialize or completed stepwise load.
    void SetVolume(unsigned volume);
    // The game and the match that answer the manager's questions; not owned.
    void SetGame(const ISoundGame* game) { m_pGame = game; }
    void SetTeamManager(const ISoundMatch* match) { m_pMatch = match; }
    const ISoundMatch* GetTeamManager() const { return m_pMatch; }
    void Pause(int);
    void Resume(int);

    // Music 0..3.
    void PlayMusic(unsigned number, bool loop);
    void StopBGM();
    void Stop();
    void StopBGSFX() { Stop(); }

    // Effects and commentary.
    void PlaySFX(unsigned number, int loops, int fade);
    void PlayStream(int number, int loop);
    void StopSFX(int number);
    void StopStream(int);

    // The crowd of a match.
    void StartBankBGM();
    void ResumeBankBGM();
    void StopBankSound(int);
    void SetBeginBGSFX();
    void SetBusyNoiseFlag(bool busy);
    void PlayBankSound(int number);
    void DecideChants();

    // Once per frame.
    void Update(int);

    // Multiplayer: the host records up to two effects per frame for the client.
    void UpdateCurrnetSound(int numberPlusOne, int loops);
    // First number, second number, first repeat count, second repeat count (low byte first);
    // clears the two numbers.
    uint32_t GetCurrnetSound();
    void PlaySoundForClient(uint32_t packed);

    // Kept for the callers that still make them; they do nothing.
    void CloseBGM() {}
    void StopBGM(int) {}
    void StopSFX() {}
    void UnloadAllEffect() {}

    // What the manager holds, for the application object and the tests.
    ISoundMixer* GetMixer() const { return m_pSound; }
    bool IsPaused() const { return m_bPaused != 0; }
    int GetCurrentMusic() const { return m_iCurMusic; }
    unsigned GetMusicVolume() const { return unsigned(m_iMusicVolume); }
    unsigned GetSfxVolume() const { return unsigned(m_iSfxVolume); }
    unsigned GetVoiceVolume() const { return unsigned(m_iVoiceVolume); }
    int GetCurrentStream() const { return m_iCurStream; }
    int GetStreamAge() const { return m_iStreamAge; }
    int GetCurrentBankSound() const { return m_iCurBankSound; }
    int GetCrowdNoise() const { return m_iNoiseNow; }
    int GetWantedCrowdNoise() const { return m_iNoiseWanted; }
    bool IsBankActive() const { return m_bBankActive != 0; }
    int GetTeamChant() const { return m_iTeamSfx; }
    int GetBackgroundChant() const { return m_iBgSfx; }
    int GetLastChant() const { return m_iLastChant; }

    // 0..n inclusive, from the manager's own sequence: every sound and commentary pick draws
    // here, never from the match's sequence.
    int Random(int n);

private:
    void UpdateBGSFX();
    // The volume that a sound number follows (effects or voice).
    int VolumeOf(int number) const;
    bool IsFastForwarded() const;
    // The crowd noise now playing has ended, audibly or, with the effects volume at 0, by its
    // silent countdown.
    bool HasNoiseEnded() const;
    // The answers of the game and the match, "no" without them.
    bool IsMatchStateCurrent() const;
    bool IsStateRunning() const;
    // The match game state is current and not running (loading, or under a menu).
    bool IsMatchStateHeld() const;
    int GameMode() const;
    bool IsMultiplayerHost() const;
    bool IsSingleOrHost() const;
    int MatchState() const;

    SoundMixerMaker m_makeMixer = nullptr;
    ISoundMixer* m_pSound = nullptr;
    int m_iLoadStep = 0;
    int m_iCurMusic;
    uint8_t m_bPaused = 0;
    int m_iMusicVolume = 0;
    int m_iSfxVolume = 0;
    int m_iVoiceVolume = 0;
    int m_iCurBankSound;
    int m_iCurStream;
    int m_iStreamAge;
    uint8_t m_bBankActive = 0;
    const ISoundGame* m_pGame = nullptr;
    const ISoundMatch* m_pMatch = nullptr;
    int m_bChantsEnabled = 0;
    int m_iBgSfx;
    int m_iBgSfxLoop = 0;
    int m_iTeamSfx;
    int m_iTeamSfxLoop;
    int m_iNoiseNow;
    int m_iNoiseWanted;
    int m_bTransition = 0;
    int m_bBankStopped = 0;
    int m_iChantTimer = 0;
    int m_iLastChant;
    uint8_t m_ClientSound[2] = {};
    uint8_t m_ClientLoop[2] = {};
    uint32_t m_uRandom;
};

// The silent crowd: with the effects volume at 0 the crowd noises are timed by a countdown of
// frames instead of by the mixer, so busy and quiet still change on time.
extern int16_t g_iNoiseCount;
extern int16_t g_iNoiseLoop;
extern const int uiLength[4];      // thirtieths of a second: 134, 135, 150, 151

// True for the crowd sounds 129..153 other than the four crowd noises.
bool IsNeedFade(int number);
// Starts the silent countdown of a crowd noise at the game's rate of frames a second.
void SetPlayingNoise(int number, int loop, int fps = kSoundNominalFps);
void UpdateNoise();
bool IsPlayingNoise(int);
