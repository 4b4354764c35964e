#pragma once
// The match game state (id 2): loads a match in six stages, runs it frame by frame and draws it.
// The application creates it when a screen asks for the match and deletes it when another state is
// entered; it uses the long-lived match managers of CAIManager, the 3D device and the match camera
// without owning them, and owns the stadium scene, its sprites and the pause backdrop.
//
// GSMatchPlaying.cpp holds construction, the loading steps and release; GSMatchPlayingUpdate.cpp
// the frame's update (pause, the end of a period, the highlights reel, cheats, tips);
// GSMatchPlayingRender.cpp the drawing (scene, pause backdrop, overlays, loading screen);
// GSMatchPlayingHud.cpp the head-up display's hooks; GSMatchPlayingTraining.cpp the training
// drills' caption, buttons and overlay.

#include "app/GameState.h"
#include "engine/m3d/GlRenderer.h"
#include "match/Device.h"
#include "screens/menu/MatchUnderMenu.h"
#include "view/HudLogic.h"
#include "view/PlayGround.h"

#include <cstdint>

class ASprite;
class CAIManager;
class CAnimationManager;
class CGLImage;
class CGVCamera;
class IScreensApp;
class CM3DDevice2;
class CM3DXMesh;
class CMenu;
class CMultiPlayerManager3;
class CPlayer;
class CTeamManager;
struct MPPlayerInfo;

// The head-up display is shown (the developer panel switches it off).
extern bool g_bShowInterface;

// Whether the pause key may pause the match now: never during a goal or goal kick being set up, a
// card, the end of a period, the highlights reel, the walk-on, a celebration or a shown replay.
bool IsMatchPauseWindowOpen(int matchState, int placementState, int cameraMode, bool replayInterface);

class CGSMatchPlaying : public CGameState, public IMatchUnderMenu {
public:
    // Touch ids of the training overlay's areas.
    enum {
        TRAINING_ID_PAUSE = 0,
        TRAINING_ID_CONTINUE = 1,
        TRAINING_ID_HELP = 8,
        TRAINING_ID_PREVIOUS = 9,
        TRAINING_ID_NEXT = 10,
    };
    // The caption shown before any training state has chosen one.
    static constexpr int kDefaultTrainingText = 290;
    static constexpr int kTrainingTextSize = 256;
    // Frames of the sound bank's stepwise loading (it has nothing to load in this build).
    static constexpr int kSoundSteps = 210;
    // Capture states of the pause backdrop.
    enum { PAUSE_CAPTURE_NONE = 0, PAUSE_CAPTURE_NEXT_DRAW = 1, PAUSE_CAPTURE_DONE = 2 };

    explicit CGSMatchPlaying(IScreensApp* game);
    ~CGSMatchPlaying() override;

    // ---- loading (GSMatchPlaying.cpp) ----
    int InitiaMatrix() override;
    int InitiaOthers() override;
    int InitiaMeshData() override;
    int InitiaSound() override;
    int InitiaTexture() override;
    int InitiaState() override;
    void Release() override {}
    // Set when a loading step could not load what the match needs (named in the log): the
    // application has been asked for the menus and the state does nothing more.
    bool HasLoadingFailed() const { return m_bLoadingFailed; }

    // ---- update (GSMatchPlayingUpdate.cpp) ----
    void Update() override;
    // Opens the in-match pause menu and pauses the match.
    void DoPause();
    // What the pause menu does to resume: the match runs again (the peer is told in multiplayer).
    void ResumeFromPause() override;
    void UpdateOnPause();
    void UpdateCheat();
    void UpdateTips();
    void UpdateReplay();
    // The player the local human controls; null when none.
    CPlayer* GetFocusPlayer() const;
    // The footballer a multiplayer device's record names (its side and index), null when none.
    static CPlayer* SlotPlayer(CTeamManager* tm, const MPPlayerInfo* info);
    void UpdateMenu(CPlayer* player) { UpdateRadar(player); }
    bool IsPauseWindowOpen() const;
    // Starts the instant replay (its controls shown when the scene is not being set up), or ends
    // the one running.
    void StartReplay();
    // 0 hidden, 1 started and shown stopped, 2 playing, 3 stopped.
    int GetReplayInterfaceMode() const { return m_nReplayInterface; }
    // The hint line under the replay's controls: shown from the start of a replay with its
    // controls until the player first uses them.
    bool IsReplayTextShown() const { return m_bReplayText != 0; }
    bool IsReplayLocked() const { return m_bReplayLock != 0; }
    bool IsViewingSavedReplay() const { return m_bSavedReplay != 0; }

    // ---- drawing (GSMatchPlayingRender.cpp) ----
    void Render() override;
    void UpdateCamera();
    void RenderOnLoading();
    void RenderOnPause();

    // ---- head-up display (GSMatchPlayingHud.cpp) ----
    void RenderMatchInfo();
    void RenderRadar();
    void RenderPowerGauge();
    void RenderSpeedControl();
    void RenderPlayerPanel();
    void RenderCommentBanner();
    void RenderReplayInterface();
    // Keeps or forgets the event card by the announcement and the scene; drawn by RenderEventCard.
    void UpdateEventCard();
    void RenderEventCard();
    void RenderSubstitutionPanel();
    void RenderTips();
    void RenderPassArrow();
    void UpdateRadar(CPlayer* player);
    // Commentary: the caption banner of the team manager's comment request and its sound cues,
    // and the spoken name line of a new ball holder with his name over his head.
    void RenderSpeakerComments();
    void DrawComments(int id);
    void UpdatePlayerNameLine();
    void RenderPlayerNameOnHead(const CPlayer* player);
    // The name line's caption of this frame, drawn once the power gauge is placed: both stand
    // over the head, so the gauge, while it shows over the same player, ends his caption.
    void RenderNameLineCaption();
    // Where a player's head is on the screen: side 0 on screen, 1 off the right edge, 2 above the
    // top, 3 off the left edge; (-100, -100) when he is not in sight.
    void GetArrowAnimInfo(const CPlayer* player, int& side, int& x, int& y) const;
    void RenderPlayerArrow(const CPlayer* player, int kind, bool remote);
    void RenderResultPanel();
    void RenderVirtualPad();
    void RenderIntro();
    void DrawMatchIntroKeyFrame(int side, int key);
    void RenderPenaltyTaker(const CPlayer* player);
    int GetCommentId() const { return m_nCommentId; }
    int GetCommentFrames() const { return m_nCommentFrames; }
    const Hud::PowerGauge& GetPowerGauge() const { return m_Gauge; }
    const Hud::NameLine& GetNameLine() const { return m_NameLine; }
    // Radar points: 0..21 the bound players, 22 the ball (screen pixels).
    static constexpr int kRadarBall = 22;
    int GetRadarX(int i) const { return m_RadarPoint[i][0]; }
    int GetRadarY(int i) const { return m_RadarPoint[i][1]; }

    // Read by the tests and the application.
    int GetPauseCapture() const { return m_nPauseCapture; }
    int GetPauseCaptureCount() const { return m_nPauseCaptures; }
    bool IsReelRunning() const { return m_bReel != 0; }
    int GetReelFade() const { return m_nReelFade; }
    int GetWind() const { return m_nWind; }
    int GetTemperature() const { return m_nTemperature; }
    int GetSoundStep() const { return s_nSoundStep; }
    bool IsMultiplayerPauseRequested() const { return m_bMPPauseRequest != 0; }
    int GetMultiplayerPauseCountdown() const { return m_nMPPauseCountdown; }
    // Whether the last frame drew the 3D scene.
    bool WasSceneDrawn() const { return m_bSceneDrawn; }
    // The caption banners of the language shown (the paused notice among them).
    const ASprite* GetCaptionSprite() const { return m_pCaptionSprite; }
    CPlayGround& GetPlayGround() { return m_PlayGround; }

    // Training drills (GSMatchPlayingTraining.cpp).
    void UpdateTraining();
    void UpdateTrainingText();
    void RenderTrainingInterface();
    int UpdateTrainingTouch() { return 0; }
    bool IsTraining() const { return m_bTraining != 0; }
    int GetTrainingTextId() const { return m_nTrainingTextId; }
    const char* GetTrainingText() const { return m_szTrainingText; }
    bool IsTrainingStateCompleted(int state) const;
    bool IsTrainingHelpOpen() const { return m_nTrainingHelp != 0; }
    // The first-match tutorial's opening question (train first, or play at once) is up: its two
    // answers are the previous and next buttons, and the keyboard works them too.
    bool IsTutorialQuestionShown() const;
    // The answer in the keyboard's focus frame: TRAINING_ID_PREVIOUS ("No") or TRAINING_ID_NEXT.
    int GetTutorialQuestionFocus() const { return m_nQuestionFocus; }
    // The throw-in tip: 0 none, 1 showing, -1 dismissed.
    int GetTipsState() const { return m_nTipsState; }
    // The tip's box: drawn there, and a touch on it dismisses the tip.
    static constexpr int kTipBoxX = 190, kTipBoxY = 23, kTipBoxWidth = 100, kTipBoxHeight = 60;
    void SetTipsState(int state) { m_nTipsState = state; }
    // The first-match tutorial ends and the match goes on as a normal one (the confirm screen's
    // answer from the pause screen, and the tutorial's own skip).
    void LeaveFirstMatchTutorial() override;
    // Marks every training state done (the cheat panel).
    void CompleteAllTrainings() override
    {
        for (uint8_t& done : m_TrainingCompleted)
            done = 1;
    }

private:
    // The application as the screens reach it (the same object as m_pGame).
    IScreensApp* m_pApp;
    // The game's multiplayer session, null outside one.
    CMultiPlayerManager3* MPManager() const;
    CAIManager* AI() const;
    CAnimationManager* Renderer() const;
    // Fails the loading: the file is named in the log and the application goes back to the menus.
    int FailLoading(const char* what);
    // Puts the stored replay the replay list chose into the match.
    void LoadStoredReplay();
    // The caption banners of the game's language (again when the language has changed).
    void LoadCaptionSprite();
    // The touch id the player released on a training button this frame, -1 none.
    int GetTrainingTouchId();
    void StepTrainingState(int state);
    // A training button pressed (previous, next, continue; -1 none), as its touch or its key;
    // true when the training has ended with it.
    bool PressTrainingButton(int id, bool pausing);
    void FinishTrainingCourse(int state);

    // Update helpers.
    void EndOfPeriod();
    // Outside multiplayer, writes the competition save image to disk (before the match and at the
    // end of each period), so a match left half-way loses nothing already saved.
    void FlushCompetitionSave();
    void StartHighlightsReel();
    void EndHighlightsReel();
    void UpdateHighlightsReel();
    // Action 9 of the replay controls: the replay ends (a stored one goes back to the replay list).
    void LeaveReplay();

    // Drawing helpers.
    void RenderScene();
    void RenderInterface();
    void RenderPauseButton();
    void CapturePauseBackdrop();
    void RenderMultiplayerPause();
    bool IsSceneHidden() const;
    // A plain pitch for a pack without the stadium's art.
    void DrawPlainPitch();

    CM3DDevice2* m_pDevice3D;
    CGVCamera* m_pGVCamera;
    CAIManager* m_pAIManager;
    CMenu* m_pLoadingMenu;
    CPlayGround m_PlayGround;
    GlRenderer m_Renderer;

    // Loading.
    int m_nStateStep;
    int m_nMeshStep = 0;
    static int s_nSoundStep;
    bool m_bLoadingFailed = false;
    bool m_bConfirmed = false;
    // When this device had loaded the two-device match (the session's clock).
    uint32_t m_nLoadedAt = 0;
    // The plain pitch of a pack without the stadium's art.
    CM3DXMesh* m_pPlainPitch = nullptr;

    int m_nWind = 0;
    int m_nTemperature = 0;

    // Sprites: owned, and the factory's pause and replay sprites when the factory has none.
    ASprite* m_pArrowSprite = nullptr;
    ASprite* m_pCaptionSprite = nullptr;
    ASprite* m_pVsSprite = nullptr;
    ASprite* m_pPadSprite = nullptr;
    ASprite* m_pPauseSprite = nullptr;
    ASprite* m_pReplaySprite = nullptr;
    bool m_bOwnsPauseSprites = false;

    // The pause backdrop: the frame copied once per pause.
    CGLImage* m_pPauseImage = nullptr;
    int m_nPauseCapture = 0;
    int m_nPauseCaptures = 0;

    uint8_t m_bReel = 0;
    int m_nReelFade;
    int m_nReplayInterface = 0;
    uint8_t m_bCheatMenu = 0;
    uint8_t m_bMPPauseRequest = 0;
    int m_nMPPauseCountdown = 0;
    int m_nTipsState = 0;
    // Commentary: the comment shown and its frame count, the name line, and the generator of the
    // cues' choices (never the match's).
    int m_nCommentId;
    int m_nCaptionLanguage = 0;
    int m_nCommentFrames = 0;
    Hud::NameLine m_NameLine;
    // This frame's name caption and the player the gauge was drawn over (null: none).
    const CPlayer* m_pCaptionPlayer = nullptr;
    const CPlayer* m_pGaugeShownOver = nullptr;
    uint32_t m_uCueRandom;
    // Head-up display: the power gauge, the name scrolls, the radar, the event card, the scorer
    // pages, the replay bar's drag.
    Hud::PowerGauge m_Gauge;
    Hud::NameScroll m_PanelScroll;
    Hud::NameScroll m_PenaltyScroll;
    Hud::NameScroll m_ScorerScroll[3];
    int m_RadarPoint[23][2] = {};
    const CPlayer* m_pEventPlayer = nullptr;
    int m_nEventState = 0;
    int m_nEventCard = 0;
    int m_nScorerFrames = 0;
    uint8_t m_bReplayDrag = 0;
    uint8_t m_bReplayText = 0;
    // The keyboard controls held at the last replay frame (a key acts when it goes down).
    unsigned m_nReplayKeys = 0;
    // The in-match menu this state opened (-1 none).
    int m_nOpenMenu;
    // Highlights the reel has shown.
    int m_nReelShown = 0;
    bool m_bSceneDrawn = false;

    unsigned char m_bReplayLock = 0;
    unsigned char m_bSavedReplay = 0;

    uint8_t m_bTraining = 0;
    int32_t m_nTrainingTextId;
    char m_szTrainingText[kTrainingTextSize] = {};
    // The training state the caption was last chosen for.
    int m_nCaptionState = -1;
    // One mark per training state, set once the state has been done.
    uint8_t m_TrainingCompleted[TRAINING_STATE_COUNT] = {};
    // 0 closed, 1 open.
    int32_t m_nTrainingHelp = 0;
    // The keyboard controls the training saw at its last frame, and that frame (a key held
    // across a pause, such as the one that resumed, is no new press).
    unsigned m_nTrainingKeys = 0;
    int m_nTrainingKeysFrame = -2;
    // The opening question's focused answer, and the keys pressed while the question showed (an
    // answer is given when its key is let go of).
    int32_t m_nQuestionFocus = TRAINING_ID_NEXT;
    unsigned m_nQuestionPressed = 0;
    // The keyboard controls pressed since the training's last frame.
    unsigned PressedTrainingKeys();
    // The answer the keyboard gives this frame (keys held, keys newly pressed), -1 none; moves
    // the focus.
    int UpdateTutorialQuestionKeys(unsigned keys, unsigned pressed);
    // The help closes (the throw-in tip that held it open goes with it); the drill pauses under
    // the pause menu.
    void CloseTrainingHelp();
    void PauseTraining();
    // A finger lifted on the help's close arrow as it is drawn.
    bool IsHelpArrowReleased();
    void DrawTutorialQuestion(CGraphics* g);
};
