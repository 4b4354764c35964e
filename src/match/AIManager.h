#pragma once
// The match AI manager: builds the match managers at start-up and steps the match. Interim: the
// ten set-up steps, the pause flag and the computer-match speed only, until the match core
// issue replaces it.

class CGame;
class CSoundManager;
class CM3DDevice2;
class CTeamManager;
class CDevice;

class CAIManager {
public:
    CAIManager();
    virtual ~CAIManager();

    void SetGame(CGame* game) { m_pGame = game; }
    void InitializeSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }
    // One set-up step per call: 0x80004005 after each of the first nine, 0 after the tenth.
    int InitializeAIManagerByStep(CM3DDevice2* device);

    CDevice* GetDevice() const { return m_pDevice; }
    CTeamManager* GetTeamManager() const { return m_pTeamManager; }

    // Match updates per frame (1, 2, 4 or 8); 1 unless computer plays computer.
    int GetCvCUpdateRatio();
    // Interim: selects the speed whose ratio is given (1, 2, 4 or 8; others are ignored).
    void SetCvCUpdateRatio(int ratio);
    void SetPaused(unsigned char paused, int device);
    bool IsPaused() const { return m_bPaused != 0; }
    int GetPausingDevice() const { return m_nPausingDevice; }
    bool IsReplaying() const { return m_nReplaying != 0; }
    // Interim: 0 for a replay its caller drives, non-zero for an automatic one; the replay
    // itself comes with the match presentation.
    int GetReplayKind() const { return m_nReplayKind; }
    void StartReplay(int kind) { m_nReplayKind = kind, m_nReplaying = 1; }
    void EndReplay() { m_nReplaying = 0; }

private:
    CGame* m_pGame;
    CDevice* m_pDevice;
    CTeamManager* m_pTeamManager;
    CSoundManager* m_pSoundManager;
    unsigned char m_bPaused;
    int m_nPausingDevice;
    int m_nSetupStep;
    int m_nReady;
    int m_nSpeedIndex;
    int m_nReplaying;
    int m_nReplayKind;
};
