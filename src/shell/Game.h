#pragma once
// The application object: exactly one per run, created by the entry unit and reached everywhere
// through GameApp() as the screens' IGameApp. It creates and owns every long-lived service (packs, graphics, input, 3D
// device, match managers, sound, tournament and save records, menus, fonts, the current game
// state), runs one frame of the program in Update and Paint, switches game states on request at
// the start of the next frame, follows focus loss and regain (Pause, Resume) and tells a
// multiplayer peer, hands out random numbers and the simulation time step, and decides the
// language on first start.
//
// It answers the questions the engine's units ask of the game above them (the interfaces it
// implements, GameContexts.cpp) and hands itself down to the units it makes: the keypads, the
// touch screen, the sound manager, the fonts and the mesh drawer. Keys of the keyboard arrive
// here (KeyEvent) and go on to the touch screen and the main keypad.

#include "link/net/MPFrameRecord.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineSession.h"
#include "screens/online/CVLive.h"
#include "app/GameApp.h"
#include "screens/ScreensApp.h"
#include "app/GameState.h"
#include "engine/Font.h"
#include "engine/Keyboard.h"
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "engine/TouchScreen.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/GlRenderer.h"
#include "engine/m3d/M3DXMesh.h"
#include "match/ComputerFriendly.h"

#include <string>
#include <vector>

class CAIManager;
class CCVLive;
class CDisplay;
class CFont;
class CGVCamera;
class CGraphics;
class CKeypad;
class CM3DDevice2;
class CMatchHistorySave;
class CProfile;
class CMenuFactory;
class CMyAchievement;
class CAchievementFacts;
class COnlineState;
class COnlineUtility;
class CReplaySave;
class CResFile;
class CResourceManager;
class CSoundManager;
class CTouchpad;
class CTouchScreen;
class CTournament;
class CYoutubeManager;
struct _TouchList;

// Orientation switch from the settings; nothing in the desktop build turns the screen.
extern bool g_bEnableOrientation;

// The application object as the shell knows it (the running IGameApp); null when there is none.
class CGame;
CGame* TheGame();

class CGame final : public IScreensApp,
                    public ITextLanguage,
                    public IMatchStadium,
                    public ISoundGame,
                    public IKeypadContext,
                    public ITouchContext,
                    public IOnlineSessionOwner {
public:
    enum CorvaneLiveStatus {
        CVL_NONE = 0,
        CVL_LOGIN = 1,
        CVL_ACTIVE = 2,
        CVL_LOGIN_GVLEAGUE = 3,
    };

    static constexpr int kFontCount = 6;
    static constexpr int kKeypadCount = 3;
    static constexpr int kDefaultFpsModify = 20;

    CGame();
    virtual ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // The directory every data file is opened in, ending in "/"; copied.
    void SetApplicationPath(const char* path);
    const char* GetApplicationPath() const override { return m_strAppPath.c_str(); }
    // Application path + name, however long the path.
    std::string MakeAppFilePath(const char* name) const;

    // Creates every service; 1 on success.
    int Initialize();
    // Starts a computer-against-computer friendly at once, without the menus (GV_MATCH).
    void StartQuickMatch(const ComputerFriendlySettings& settings);
    void Update();
    void Paint();
    void Pause();
    void Resume();
    void UpdateLastFrameTime();
    void InitFont() override;
    void SoundInitialize();
    int SoundInitializeByStep();
    // Under test (GV_QUICK_START=1) the maker logo and the splash hold only for as many frames
    // as their work takes: the menu system built, the sound bank loaded.
    bool IsQuickStart() const { return m_bQuickStart; }
    void PlayCinema(const char* name) override;

    // Game states: a request takes effect at the start of the next Update.
    void SetGameState(CGameState::GameState id) override;
    CGameState* CreateGameState(CGameState::GameState id);
    CGameState* GetCurrenState() const override { return m_pCurrentState; }
    CGameState::GameState GetCurrenGameState() const override { return m_eCurrentStateId; }
    CGameState::GameState GetRequestedGameState() const { return m_eRequestedStateId; }

    // Random numbers from the C library generator: 0..n inclusive (n..0 for a negative n), and
    // a..b inclusive in either order.
    static int Random(int n);
    static int Random(int a, int b);
    static unsigned GetCurMTime();
    int GetTickTimeOffset() const { return m_nTickTimeOffset; }
    // A run without the frame loop (the headless match runner) fixes the step itself.
    void SetTickTimeOffset(int ticks) { m_nTickTimeOffset = ticks; }
    int GetFpsModify() const override { return m_nFpsModify; }
    void SetFpsModify(int fps) override { m_nFpsModify = fps; }
    int GetMeasuredFps() const { return m_nFps; }

    // A key of the keyboard went down or up (a raw key code of the platform layer): its control
    // goes to the touch screen in a match and to the main keypad.
    void KeyEvent(int key, bool down);
    // Text the keyboard typed (UTF-8): it goes into the on-screen keyboard while it is open.
    void TextEvent(const char* text);
    // Keys and text waiting for the next update (see m_HeldInput), and their release, which the
    // update runs at its end (a test that steps a screen by hand runs it after each step).
    size_t GetHeldInputCount() const { return m_HeldInput.size(); }
    void ReleaseHeldInput();

    // Keys of the main keypad.
    static bool IsKeyPressed(int mask);
    static bool IsKeyHold(int mask);
    static bool IsKeyReleased(int mask);
    static bool IsAnyKeyPressed();
    static void ClearKeyPress();

    // Touch lists of the current screen (Menus' touch table) and the replay controls.
    _TouchList* GetTouchList(int layout) const override;
    int UpdateReplayTouchpad() override;

    void SetupScreen(int displayMode);
    void UpdateOrientation();
    void SetupLandscape(int orientation);

    // The multiplayer manager of the application (GameOnline.cpp): it hands its notices to the
    // application, which acts on them at the start of the next frame.
    class CMyMultiPlayerManager3 : public CMultiPlayerManager3 {
    public:
        explicit CMyMultiPlayerManager3(CGame* game);
        ~CMyMultiPlayerManager3() override {}
        void OnMsg_RestartMatch() override;
        void OnMsg_ChildDisconnect(unsigned short id) override;
        void OnMsg_ParentDisconnect() override;

    private:
        CGame* m_pGame;
    };

    // Multiplayer glue (GameOnline.cpp). Callers release an earlier manager first.
    void InitializeMultiPlayerManager() override;
    // Takes a manager made elsewhere (a test's device) as the session's, handed to the match as
    // the game's own is; the game owns it from now on. Callers release an earlier manager first.
    void AdoptMultiPlayerManager(CMultiPlayerManager3* mp);
    // Deletes the manager (its link with it) and forgets it.
    void ReleaseMultiPlayerManager() override;
    void OnMPM3Msg_RestartMatch();
    void OnMPM3Msg_ParentDisconnect();
    void OnMPM3Msg_ChildDisconnect(unsigned short id);
    // Each frame, right after the manager's own update.
    void CheckRestartMatch();
    void CheckChildDisconnect();
    void CheckIfLostParent();
    // Set for one frame when a child device left while another player remains.
    bool IsChildDisconnectMarked() const { return m_bChildDisconnectMarker; }
    int GetChildDisconnectCountdown() const { return m_nChildDisconnectCountdown; }

    // Online service glue (GameOnline.cpp): the online objects are made on entry and, unless
    // the player stays logged in for a multiplayer login, deleted when he leaves.
    void InitializeCorvaneLive();
    void UnInitializeCorvaneLive(int keep) override;
    void EnterCorvaneLiveActive() override;
    void EnterCorvaneLiveLogin() override;
    void EnterCorvaneLiveLoginForGVLeague() override;
    void ExitCorvaneLive() override;
    void SwitchToOnlineMainMenu() override;
    void SwitchToGVLeagueRankingMenu() override;
    int GetCorvaneLiveStatus() const override { return m_eCVLiveStatus; }
    void ClearCorvaneLiveStatus() override { m_eCVLiveStatus = CVL_NONE; }
    void SetCVLiveShown(bool shown) override { m_bCVLiveShown = shown; }
    void GetFramePointer(int& x, int& y, bool& pressed) override;
    // An online screen hands the game a match with a partner (mode 1 and 3: the user invites, 2:
    // the user answers the partner's invitation); the online multiplayer hub takes it on.
    void AutoStartGame(int mode, const char* partner);
    // IOnlineSessionOwner
    void OnAutoStartGame(int mode, const char* partner) override { AutoStartGame(mode, partner); }
    void OnOnlineSessionLost() override;
    bool IsOnlineHubCurrent() const override;
    IMultiPlayerApp* GetMultiPlayerApp() override { return this; }
    // The online session of the run (the menus get it through the menu factory, the online
    // screens through their host).
    COnlineSession& GetOnlineSession() { return m_OnlineSession; }
    // The on-screen keyboard the menus and the online screens share; drawn over every frame
    // while it is open.
    CCustomKeyboard& GetKeyboard() { return m_keyboard; }
    int GetCorvaneLiveEntryKind() const { return m_nCVLiveEntryKind; }

    CResourceManager* GetResourceManager() const override { return m_pResourceManager; }
    CDisplay* GetDisplay() const { return m_pDisplay; }
    CGraphics* GetGraphics() const override { return m_pGraphics; }
    CFont* GetFont(int i) const override { return i >= 0 && i < kFontCount ? m_pFont[i] : nullptr; }
    CMenuFactory* GetMenuFactory() const override { return m_pMenuFactory; }
    // Takes the factory and hands it the online session and the keyboard.
    void SetMenuFactory(CMenuFactory* factory) override;
    GlRenderer* GetGLRender() { return &m_GLRender; }
    GL3DCamera* GetGLCamera() override { return &m_GLCamera; }
    CM3DDevice2* GetM3DDevice2() const override { return m_pM3DDevice; }
    CGVCamera* GetGVCamera() const override { return m_pGVCamera; }
    void SetGVCamera(CGVCamera* camera) { m_pGVCamera = camera; }
    CKeypad* GetKeypad() const { return m_pKeypad[0]; }
    CKeypad* GetKeypad(int i) const override { return i >= 0 && i < kKeypadCount ? m_pKeypad[i] : nullptr; }
    // Takes ownership, as of the ones Initialize creates (a test world without start-up).
    void SetKeypad(int i, CKeypad* keypad)
    {
        if (i >= 0 && i < kKeypadCount)
            m_pKeypad[i] = keypad;
    }
    CTouchpad* GetTouchpad() const override { return m_pTouchpad; }
    // Takes ownership, as of the one Initialize creates.
    void SetTouchpad(CTouchpad* touchpad) { m_pTouchpad = touchpad; }
    CTouchScreen* GetTouchScreen() const override { return m_pTouchScreen; }
    CAIManager* GetAIManager() const override { return m_pAIManager; }
    CTournament* GetTournament() const override { return m_pTournament; }
    CReplaySave* GetReplaySave() const override { return m_pReplaySave; }
    CMatchHistorySave* GetMatchHistorySave() const override { return m_pMatchHistorySave; }
    CSoundManager* GetSoundManager() const override { return m_pSoundManager; }
    void SetSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }
    CMyAchievement* GetAchievement() const override { return m_pAchievement; }
    CMultiPlayerManager3* GetMultiPlayerManager() const override { return m_pMPManager; }
    CCVLive* GetCVLive() const { return m_pCVLive; }
    // The first screen of the online service the next time it is entered.
    void SetCVLiveFirstScreen(CCVLive::ScreenMaker maker) { m_pfnCVLiveFirstScreen = maker; }
    CCVLive::ScreenMaker GetCVLiveFirstScreen() const { return m_pfnCVLiveFirstScreen; }
    COnlineState* GetOnlineState() { return &m_OnlineSession.OnlineState(); }

    int GetLanguageIndex() const override { return m_nLanguage; }
    CProfile* GetProfile() const override;
    void SetLanguageIndex(int language) override { m_nLanguage = language; }
    int GetGameMode() const override { return m_nGameMode; }
    void SetGameMode(int mode) override { m_nGameMode = mode; }
    int GetMatchTime() const override { return m_nMatchTime; }
    void SetMatchTime(int t) override { m_nMatchTime = t; }
    int GetMatchLevel() const override { return m_nMatchLevel; }
    void SetMatchLevel(int level) override { m_nMatchLevel = level; }
    int GetMatchPlayerSwitch() const override { return m_nMatchPlayerSwitch; }
    void SetMatchPlayerSwitch(int v) override { m_nMatchPlayerSwitch = v > 1 ? 0 : v; }
    int GetCurrentDisplayMode() const;
    int GetScreenWidth() const override { return m_nScreenWidth; }
    int GetScreenHeight() const override { return m_nScreenHeight; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsPaused() const { return m_bPaused; }
    bool IsNewsFeedOn() const override { return m_bNewsFeed; }
    void SetNewsFeed(bool on) override { m_bNewsFeed = on; }
    bool IsNewTeamUnlock() const { return m_bNewTeamUnlock; }
    int GetNewTeamUnlock() const override { return m_bNewTeamUnlock ? 1 : 0; }
    void SetNewTeamUnlock(int value) override { m_bNewTeamUnlock = value != 0; }
    bool InstallDatabasePack(const char* data, int length) override;

    const char* GetCVLiveUID() const override { return m_pCVLiveUID; }
    void SetCVLiveUID(const char* uid) override;
    void SetCorvaneLiveStatus(CorvaneLiveStatus status) { m_eCVLiveStatus = status; }
    bool IsCVLiveShown() const override { return m_bCVLiveShown; }

    bool AdjustGVCamera() const { return m_bAdjustGVCamera; }
    void SetAdjustGVCamera(bool on) { m_bAdjustGVCamera = on; }
    bool AdjustPlayerSpeed() const override { return m_bAdjustPlayerSpeed; }
    void SetAdjustPlayerSpeed(bool on) override { m_bAdjustPlayerSpeed = on; }
    bool RandomMatch() const override { return m_bRandomMatch; }
    void SetRandomMatch(bool on) override { m_bRandomMatch = on; }
    void SetDebugMode(bool on) override { m_bDebugMode = on; }
    bool IsDebugMode() const override { return m_bDebugMode; }
    bool IsCheatOn(int slot) const override;
    void CheatInput(int key) override;
    bool IsCameraAdjustOn() const override { return m_bAdjustGVCamera; }
    bool IsSaveReplayMode() const override { return m_bSaveReplayMode; }
    int GetSaveReplayValue() const override { return m_nSaveReplayValue; }
    void SetSaveReplayMode(bool on, int value) override { m_bSaveReplayMode = on; m_nSaveReplayValue = value; }
    bool IsPenaltyMode() const override { return m_bPenaltyMode; }
    void SetPenaltyMode(bool on) override { m_bPenaltyMode = on; }
    void ShowFps() override { m_bMeasureFps = !m_bMeasureFps; }
    bool IsFpsShown() const override { return m_bMeasureFps; }
    // Set by the multiplayer manager when it handled a received message this frame.
    bool IsMessageReceived() const { return m_bMessageReceived; }
    void SetMessageReceived() { m_bMessageReceived = true; }

    // The engine's questions (GameContexts.cpp): the mesh drawer's, the sound manager's, the
    // keypad's and the touch screen's.
    int GetMatchStadium() const override;
    bool IsMatchStateCurrent() const override;
    bool IsStateRunning() const override;
    bool IsFastForwarded() const override;
    bool IsCallerDrivenReplay() const override;
    bool IsMultiplayer() const override;
    bool IsMultiplayerHost() const override;
    bool IsMatchUnderMenu() const override;
    bool KeepsOneTwoKey() const override;
    bool IsCornerKick() const override;
    bool IsBallWithOpponent() const override;
    bool IsComputerMatchWatched() const override;
    void SlowDownComputerMatch() override;
    void SpeedUpComputerMatch() override;

    // Where the start kept a damaged edited database; empty when it kept none.
    const std::string& GetDataBaseSetAsidePath() const override { return m_strDBSetAside; }

private:
    // Keeps a damaged edited database aside and makes it again from the shipped one, which is
    // read and checked only then; false when the shipped one is damaged (the log says how).
    bool SaveStartUpCheckNewDB();
    // Whether every record of the game pack read so far was sound; otherwise the log names the
    // pack and its fault.
    bool GamePackSound() const;
    void getDeviceLanguage();
    void ApplySoundVolumes();
    // A lost peer: the match is unpaused and the multiplayer error screen shown.
    void ShowMultiplayerError();

    CMultiPlayerManager3* m_pMPManager = nullptr;
    // The open-play frame record of the whole run, handed to every manager.
    MPFrameRecord m_FrameRecord;
    bool m_bRestartMatch = false;
    bool m_bChildDisconnectMarker = false;
    bool m_bLostParent = false;
    bool m_bChildDisconnectPending = false;
    int m_nChildDisconnectCountdown = 0;

    CResFile* m_pResFile = nullptr;
    CResFile* m_pDBResFile = nullptr;
    CResourceManager* m_pResourceManager = nullptr;
    CDisplay* m_pDisplay = nullptr;
    GlRenderer m_GLRender;
    GL3DCamera m_GLCamera;
    CM3DDevice2* m_pM3DDevice = nullptr;
    CMenuFactory* m_pMenuFactory = nullptr;
    CGVCamera* m_pGVCamera = nullptr;
    int m_nScreenWidth;
    int m_nScreenHeight;
    int m_nLanguage;
    CAIManager* m_pAIManager = nullptr;
    int m_nGameMode = 0;
    bool m_bInitialized = false;
    std::string m_strAppPath;
    std::string m_strDBSetAside;

    CGameState* m_pCurrentState = nullptr;
    CGameState::GameState m_eCurrentStateId = CGameState::GS_NONE;
    CGameState::GameState m_eRequestedStateId = CGameState::GS_NONE;
    CGraphics* m_pGraphics = nullptr;

    CFont* m_pFont[kFontCount] = {};
    CKeypad* m_pKeypad[kKeypadCount] = {};
    CKeyboard m_Keyboard;
    // In the menus a key press is read by the screen at the next update, which may open the
    // on-screen keyboard: the keys and text that follow it in the same frame wait for that update,
    // so they are typed into the keyboard it opened (or read by the screen as it is then) instead
    // of being taken by the screen it left. At most this many wait.
    struct HeldInput {
        int key = 0;
        bool down = false;
        std::string text; // a text event when not empty
    };
    static constexpr size_t kMaxHeldInput = 64;
    std::vector<HeldInput> m_HeldInput;
    bool m_bHoldInput = false;
    // The text event that follows the key that started the hold is that key's own (Space, J), which
    // the screen took as a press: it is not typed.
    bool m_bHoldingKeyText = false;
    // A shift key of the desktop keyboard is held (for typing into the on-screen keyboard).
    CTouchpad* m_pTouchpad = nullptr;
    // The frame loop's finger-down count at the last update (a tap between two updates).
    unsigned m_nSeenMouseDowns;
    unsigned m_nFpsWindowStart = 0;
    int m_nFpsFrames = 0;
    int m_nTickTimeOffset = 0;
    int m_nFps = 0;
    int m_nFpsModify;

    bool m_bAdjustGVCamera = false;
    bool m_bAdjustPlayerSpeed = false;
    bool m_bRandomMatch;
    bool m_bDebugMode = false;

    CTournament* m_pTournament = nullptr;
    CReplaySave* m_pReplaySave = nullptr;
    CMatchHistorySave* m_pMatchHistorySave = nullptr;
    // The quick match's speed, set once its loading is done (the loading resets the speed).
    int m_nQuickMatchSpeed = 0;
    // Match updates per frame of a multiplayer host under test (GV_MP_SPEED), 0 normal.
    int m_nMPTestSpeed = 0;
    // Match updates per frame of a match on one device under test (GV_MATCH_SPEED), 0 normal.
    int m_nMatchTestSpeed = 0;
    bool m_bQuickStart = false;
    CSoundManager* m_pSoundManager = nullptr;
    CMyAchievement* m_pAchievement = nullptr;
    // What the achievements ask of the match and the online side.
    CAchievementFacts* m_pAchievementFacts = nullptr;

    int m_nMatchTime = 0;
    int m_nMatchLevel = 0;
    int m_nMatchPlayerSwitch = 0;
    bool m_bPaused = false;
    CTouchScreen* m_pTouchScreen = nullptr;
    bool m_bMessageReceived = false;

    bool m_bNewTeamUnlock = false;
    bool m_bSaveReplayMode = false;
    int m_nSaveReplayValue = 0;
    bool m_bPenaltyMode = false;
    bool m_bStatePainting = false;
    bool m_bMeasureFps;

    COnlineSession m_OnlineSession;
    CCustomKeyboard m_keyboard;
    CCVLive* m_pCVLive = nullptr;
    // The online service's first screen (the login screen; a test may put another).
    CCVLive::ScreenMaker m_pfnCVLiveFirstScreen = nullptr;
    CorvaneLiveStatus m_eCVLiveStatus = CVL_NONE;
    bool m_bCVLiveShown = false;
    int m_nCVLiveEntryKind = 0;
    char* m_pCVLiveUID = nullptr;
    // The pointer was down in the last frame the online screens read it.
    bool m_bFramePointerDown = false;

    bool m_bNewsFeed;
};
