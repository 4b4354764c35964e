#pragma once
// The one object through which the game makes sound. Interim: keeps the volumes, the current
// music and the stepwise loading count without playing anything, until the sound issue
// replaces it.

class CTeamManager;

class CSoundManager {
public:
    CSoundManager();
    virtual ~CSoundManager();

    void Initialize() {}
    // 1 on the call that finishes loading (the fifth), 0 on every other.
    int SoundInitializeByStep();
    void SetTeamManager(CTeamManager* teamManager) { m_pTeamManager = teamManager; }

    void SetVolume(unsigned v);
    void SetMusicVolume(unsigned v, int);
    void SetSfxVolume(unsigned v);
    void SetVoiceVolume(unsigned v);
    unsigned GetMusicVolume() const { return m_nMusicVolume; }

    void Pause(int);
    void Resume(int);
    bool IsPaused() const { return m_bPaused; }

    void PlayMusic(unsigned number, bool loop);
    int GetCurrentMusic() const { return m_nCurrentMusic; }
    void StopBGM() { m_nCurrentMusic = -1; }
    void Stop() { StopBGM(); }
    void StopBankSound(int) {}
    void ResumeBankBGM() {}
    void Update(int) {}

private:
    int m_nLoadStep;
    int m_nCurrentMusic;
    bool m_bPaused;
    unsigned m_nMusicVolume;
    unsigned m_nSfxVolume;
    unsigned m_nVoiceVolume;
    CTeamManager* m_pTeamManager;
};
