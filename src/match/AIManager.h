#pragma once
// CAIManager: builds the match managers once at program start (ten set-up steps, so the caller
// may show progress between them), owns them until exit, steps the match once per Update and
// draws it or an instant replay in Render. It also carries the pause flag and the speed of
// computer-against-computer matches. The application (or a headless runner) owns the single instance; the match game state
// steps and draws it, the menus and the multiplayer code pause it.

class CAnimationStore;
class CDevice;
class CFootBall;
class IMatchCamera;
class IMatchHost;
class CInputManager;
class CM3DDevice2;
class CM3DTextureManager;
class CPlayerShove;
class CSoundManager;
class CTeamManager;
class CVectorHelper;

class CAIManager {
public:
    // Returned by InitializeAIManagerByStep while set-up is not finished.
    static constexpr int kSetupPending = int(0x80004005);
    static constexpr int kSetupSteps = 10;

    CAIManager();
    virtual ~CAIManager();
    CAIManager(const CAIManager&) = delete;
    CAIManager& operator=(const CAIManager&) = delete;

    // Before the set-up steps, the owner hands down what the match asks of the program, the
    // camera the match drives and the renderer's animation store (the AI manager owns the
    // store; without one it makes a plain store, which draws nothing). All may stay null: a
    // headless match.
    void SetHost(IMatchHost* host) { m_pHost = host; }
    IMatchHost* GetHost() const { return m_pHost; }
    void SetCamera(IMatchCamera* camera) { m_pCamera = camera; }
    void SetAnimationManager(CAnimationStore* store) { m_pAnimationManager = store; }
    // Keeps the sound manager and hands it to the match context when that exists.
    void InitializeSoundManager(CSoundManager* sound);
    // One set-up step per call: kSetupPending after each of the first nine, 0 after the tenth.
    int InitializeAIManagerByStep(CM3DDevice2* device);
    bool IsReady() const { return m_iReady != 0; }
    // Set when a set-up step could not load what the match needs (the formation table): the
    // steps still all run, and the caller fails its start-up.
    bool IsSetupFailed() const { return m_bSetupFailed; }

    // One match tick; nothing while paused.
    void Update();
    void Render();
    void Render_Game();
    void Render_Replay();
    // One frame of an automatic replay without drawing it: the cursor moves on, and the replay
    // ends at its end or when the player skips it. Render calls it after drawing the frame; a
    // headless run calls it alone, since nothing draws there.
    void UpdateAutomaticReplay();

    // kind 0: the caller moves the replay cursor; any other kind is an automatic replay of
    // the play just finished, kept as a highlight.
    void StartReplay(int kind);
    void EndReplay();
    bool IsReplaying() const { return m_iReplaying != 0; }
    int GetReplayKind() const { return m_iReplayKind; }

    void SetPaused(unsigned char paused, int device);
    bool IsPaused() const { return m_bPaused != 0; }
    int GetPausingDevice() const { return m_iPausingDevice; }

    // Match updates per frame in a computer-against-computer match: 1, 2, 4 or 8.
    int GetCvCUpdateRatio();
    void SetCvCUpdateRatio(int ratio);
    void IncreaseCvCUpdateRatio();
    void DecreaseCvCUpdateRatio();
    void ResetCvCUpdateRatio() { m_iSpeedIndex = 0; }

    int LoadMeshAndTexture(CM3DTextureManager* textures);
    // Destroys the seven owned managers; the camera and the sound manager belong to CGame.
    void ReleaseAIManager();

    CDevice* GetDevice() const { return m_pDevice; }
    CInputManager* GetInputManager() const { return m_pInputManager; }
    CVectorHelper* GetVectorHelper() const { return m_pVectorHelper; }
    CFootBall* GetFootBall() const { return m_pFootBall; }
    CTeamManager* GetTeamManager() const { return m_pTeamManager; }
    CAnimationStore* GetAnimationManager() const { return m_pAnimationManager; }
    CPlayerShove* GetPlayerShove() const { return m_pPlayerShove; }
    IMatchCamera* GetCamera() const { return m_pCamera; }
    CSoundManager* GetSoundManager() const { return m_pSoundManager; }

private:
    IMatchHost* m_pHost = nullptr;
    CDevice* m_pDevice = nullptr;
    CInputManager* m_pInputManager = nullptr;
    CVectorHelper* m_pVectorHelper = nullptr;
    CFootBall* m_pFootBall = nullptr;
    CTeamManager* m_pTeamManager = nullptr;
    CAnimationStore* m_pAnimationManager = nullptr;
    CPlayerShove* m_pPlayerShove = nullptr;
    IMatchCamera* m_pCamera = nullptr;
    unsigned char m_bPaused = 0;
    int m_iPausingDevice = 0;
    int m_iSetupStep = 0;
    int m_iReady = 0;
    int m_iSpeedIndex = 0;
    int m_iReplayKind = 0;
    int m_iReplayFrames = 0;
    int m_iReplaying = 0;
    CSoundManager* m_pSoundManager = nullptr;
    bool m_bSetupFailed = false;
};
