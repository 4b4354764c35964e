// The match game state's frame: whether the match logic runs, the pause under a menu, the end of
// a period and the hand-over to the statistics and result screens, the highlights reel between
// periods, the developer cheat taps and the throw-in tip.
#include "screens/match/GSMatchPlaying.h"
#include "screens/match/PassArrow.h"

#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/IMatchRuler.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "engine/TouchScreen.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "match/PeriodBreak.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "platform/Log.h"

#include <cstring>

namespace {

constexpr int kSfxPause = 785;
constexpr int kSfxReelButton = 784;
constexpr int kTouchListMatch = 132;
constexpr int kTipsDismissParam = 8;
constexpr int kCheatPanelSteps = 100;

// The reel's two buttons, where a finger is lifted.
struct Zone {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool Contains(const _TouchPoint& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
constexpr Zone kReelSkip = {411, 469, 251, 309};
constexpr Zone kReelNext = {341, 399, 251, 309};

// The match clock as the reel found it.
int s_nReelClock = 0;

} // namespace

bool IsMatchPauseWindowOpen(int s, int p, int cameraMode, bool replayInterface)
{
    if (s == MATCH_STATE_PERIODEND || s == MATCH_STATE_CARD || s == MATCH_STATE_HANDOVER ||
        s == MATCH_STATE_HIGHLIGHTS || s == MATCH_STATE_WALKON || s == 16)
        return false;
    if (cameraMode == CAMERAMODE_CELEBRATE)
        return false;
    if ((s == MATCH_STATE_GOAL || s == MATCH_STATE_GOALKICK) && p == PLACEMENT_STATE_SCENEOVER)
        return false;
    return !replayInterface;
}

bool CGSMatchPlaying::IsPauseWindowOpen() const
{
    CAIManager* ai = AI();
    if (!ai || !ai->GetTeamManager())
        return false;
    const _TeamShareStatus& s = ai->GetTeamManager()->m_ShareStatus;
    const int mode = m_pGVCamera ? m_pGVCamera->GetCameraMode() : CAMERAMODE_GAME;
    // The replay interface shows over every replay.
    return IsMatchPauseWindowOpen(s.matchState, s.placementState, mode, m_nReplayInterface != 0 || ai->IsReplaying());
}

CPlayer* CGSMatchPlaying::SlotPlayer(CTeamManager* tm, const MPPlayerInfo* info)
{
    if (!tm || !info || !info->valid || info->team < 0 || info->team > 1 || info->playerNumber > 10)
        return nullptr;
    return tm->GetTeam(info->team)->GetPlayer(info->playerNumber);
}

CPlayer* CGSMatchPlaying::GetFocusPlayer() const
{
    CAIManager* ai = AI();
    // The joining device plays the footballer its own record names; the host and a single
    // device, the one their first input controls.
    if (CMultiPlayerManager3* mp = MPManager(); ai && mp && !mp->IsHost())
        return SlotPlayer(ai->GetTeamManager(), mp->GetPlayerInfoByAID(-1));
    CInputManager* inputs = ai ? ai->GetInputManager() : nullptr;
    CInput* input = inputs ? inputs->GetInput(0) : nullptr;
    return input ? input->GetAssociatePlayer() : nullptr;
}

void CGSMatchPlaying::Update()
{
    CAIManager* ai = AI();
    CMultiPlayerManager3* mp = MPManager();
    if (mp && mp->IsCurrentMPState(MPM3_STATE_LOADING)) {
        mp->UpdateMPManager();
        return;
    }
    if (mp && !mp->IsHost() && ai && !ai->IsPaused() && ai->GetTeamManager())
        ai->GetTeamManager()->UpdatePlacementForClient();

    UpdateCheat();
    // Nothing runs before the six loading steps are done (a state set running without them, as
    // tests do, stands still).
    if (m_eState == STATE_LOADING || m_bLoadingFailed || !ai || GetLoadingStep() < kLoadingSteps)
        return;
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    if (m_eState == STATE_UNDER_MENU) {
        UpdateOnPause();
        if (ts)
            ts->SetKeepTouchDefault();
        return;
    }

    CTeamManager* tm = ai->GetTeamManager();
    CDevice* device = ai->GetDevice();
    m_nPauseCapture = PAUSE_CAPTURE_NONE;
    const int state = tm->m_ShareStatus.matchState;

    // The developer panel, once a scene has run a while.
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    if (m_pGame->IsCheatOn(2) && !m_pGame->IsDebugMode() && state != MATCH_STATE_WALKON && state != 16 &&
        (tm->m_ShareStatus.ticksInState > kCheatPanelSteps || m_pGame->GetGameMode() == 1)) {
        m_pGame->SetDebugMode(true);
        if (factory)
            factory->ChangeMenu(MENU_DEBUG, 0, 0);
    }
    if (m_pGame->IsDebugMode()) {
        if (factory)
            factory->UpdateMenu();
        return;
    }

    if (state == MATCH_STATE_HANDOVER && tm->m_ShareStatus.ticksInState == 2) {
        EndOfPeriod();
        return;
    }

    // A pause this device asked for while the other device's pause was counting down joins that
    // pause once it takes effect: its clock does not stand in the paused picture, and it does not
    // pause the match again after the resume.
    if (m_bMPPauseRequest && mp && ai->IsPaused() && ai->GetPausingDevice() != mp->GetPauserId()) {
        GV_LOG_INFO("[CGSMatchPlaying] the pause asked here joins the other device's pause");
        m_bMPPauseRequest = 0;
        m_nMPPauseCountdown = 0;
    }
    const bool penaltyOnly = m_pGame->IsPenaltyMode();
    const bool pauseKey = IsKeyPressed(int(KEY_PAUSE)) && !m_bMPPauseRequest &&
                          !(mp && mp->IsCurrentMPState(MPM3_STATE_SUBMAIN)) && !ai->IsPaused();
    const bool window = IsPauseWindowOpen();
    if (m_bMPPauseRequest && mp && m_nMPPauseCountdown > 0 && !mp->IsCurrentMPState(MPM3_STATE_SUBMAIN) && window) {
        if (--m_nMPPauseCountdown == 0) {
            if (mp->IsHost())
                mp->SetPauseByParent(1);
            else
                mp->SetPauseByChild(1);
            DoPause();
            return;
        }
    }
    // The first-match question takes the keys and touches of its frames, the answer's too: none
    // of them moves, passes or kicks off in the match behind it (the pause corner still pauses).
    const bool question = m_bTraining && IsTutorialQuestionShown();
    if (m_bTraining) {
        UpdateTraining();
        if (pauseKey)
            m_nPauseCapture = PAUSE_CAPTURE_NEXT_DRAW;
        if (m_eState != STATE_RUNNING)
            return;
    } else if (pauseKey && (window || penaltyOnly)) {
        if (!mp) {
            DoPause();
            return;
        }
        m_bMPPauseRequest = 1;
        m_nMPPauseCountdown = 9 * m_pGame->GetFpsModify();
    }

    if (!ai->IsReplaying() && m_pGame->IsSaveReplayMode()) {
        if (m_pGVCamera) {
            m_pGVCamera->ResetStatus();
            m_pGVCamera->ResetCameraModeStack(1);
        }
        tm->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
        StartReplay();
        m_nReplayInterface = 2;
        m_bReplayText = 1;
    }

    if (!m_bReel && state == MATCH_STATE_HIGHLIGHTS)
        StartHighlightsReel();

    if (!ai->IsReplaying()) {
        int mode = 0;
        if (state == MATCH_STATE_THROWIN) {
            const CPlayer* thrower = tm->m_ShareStatus.pRestartTaker;
            const int local = OfflineUserSide();
            if (thrower && thrower->m_pTeam && thrower->m_pTeam->m_iSide == local && device->GetParticipationMode() != 2)
                mode = 2;
        }
        if (ts)
            ts->Update(mode);
        if (question)
            if (CKeypad* keypad = m_pGame->GetKeypad(0))
                keypad->OperateKey(int(~KEY_PAUSE), false);
        UpdateTips();
        ai->Update();
    } else {
        UpdateReplay();
        if (ts)
            ts->SetKeepTouchDefault();
    }
    UpdateMenu(GetFocusPlayer());
}

// ---- pause -------------------------------------------------------------------------------------

void CGSMatchPlaying::DoPause()
{
    m_nPauseCapture = PAUSE_CAPTURE_NEXT_DRAW;
    m_eState = STATE_UNDER_MENU;
    if (CSoundManager* sound = m_pGame->GetSoundManager()) {
        sound->Stop();
        sound->PlaySFX(kSfxPause, 0, 0);
    }
    if (CMenuFactory* factory = m_pApp->GetMenuFactory())
        factory->ChangeMenu(MENU_PAUSE, 0, 0);
    m_nOpenMenu = MENU_PAUSE;
    // In multiplayer the multiplayer manager pauses the match.
    if (!MPManager())
        if (CAIManager* ai = AI())
            ai->SetPaused(1, 0);
}

void CGSMatchPlaying::ResumeFromPause()
{
    GV_LOG_INFO("[CGSMatchPlaying] the match resumes");
    m_bMPPauseRequest = 0;
    m_nMPPauseCountdown = 0;
    m_bCheatMenu = 0;
    m_eState = STATE_RUNNING;
    m_nOpenMenu = -1;
    // In multiplayer the session resumes both devices (the host at once, the other device when
    // the host answers); resuming this match first would leave the session paused.
    if (CMultiPlayerManager3* mp = MPManager()) {
        if (mp->IsHost())
            mp->SetPauseByParent(0);
        else
            mp->SetPauseByChild(0);
    } else if (CAIManager* ai = AI()) {
        ai->SetPaused(0, 0);
    }
}

void CGSMatchPlaying::UpdateOnPause()
{
    CAIManager* ai = AI();
    CMultiPlayerManager3* mp = MPManager();
    // The paused peer's menu is not driven here; it only follows the session.
    if (mp && m_bMPPauseRequest && !mp->IsCurrentMPState(MPM3_STATE_RESULT) && ai &&
        ai->GetPausingDevice() != mp->GetPauserId()) {
        if (CMenuFactory* factory = m_pApp->GetMenuFactory())
            factory->FollowSession();
        return;
    }
    // The screen over the match (the pause menu and the screens it opens, the statistics, the
    // result) runs the match from here on: it resumes it or leaves it.
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    if (factory && factory->GetCurMenu()) {
        factory->UpdateMenu();
        return;
    }
    // Without the menus (a bare test world) the pause key lifts a pause.
    if (m_nOpenMenu != MENU_STATISTICS && IsKeyPressed(int(KEY_PAUSE)))
        ResumeFromPause();
}

void CGSMatchPlaying::UpdateCheat()
{
    if (!m_pGame->IsCheatOn(0))
        return;
    CTouchpad* touchpad = m_pGame->GetTouchpad();
    if (!touchpad || !touchpad->IsClicked())
        return;
    const _TouchPoint p = touchpad->GetPosition();
    if (p.x <= 450 || p.y >= 30)
        return;
    CAIManager* ai = AI();
    if (m_bCheatMenu) {
        m_bCheatMenu = 0;
        m_eState = STATE_RUNNING;
        m_nOpenMenu = -1;
        if (ai)
            ai->SetPaused(0, 0);
    } else {
        m_bCheatMenu = 1;
        m_eState = STATE_UNDER_MENU;
        if (CMenuFactory* factory = m_pApp->GetMenuFactory())
            factory->ChangeMenu(MENU_CHEAT, 0, 0);
        m_nOpenMenu = MENU_CHEAT;
        if (ai)
            ai->SetPaused(1, 0);
    }
}

void CGSMatchPlaying::UpdateTips()
{
    CAIManager* ai = AI();
    if (!ai)
        return;
    const int state = ai->GetTeamManager()->m_ShareStatus.matchState;
    if (state == MATCH_STATE_THROWIN && m_pGVCamera && m_pGVCamera->GetCameraMode() == CAMERAMODE_THROWIN) {
        if (m_nTipsState == 0) {
            m_nTipsState = 1;
            GV_LOG_INFO("[CGSMatchPlaying] the throw-in tip shows");
        }
        if (m_nTipsState != 1)
            return;
        // Dismissed by a touch on its box or on the help button's area, or by Return or Space.
        bool dismissed = false;
        CTouchpad* touchpad = m_pGame->GetTouchpad();
        CMenuFactory* factory = m_pApp->GetMenuFactory();
        const _TouchList* list = factory ? factory->GetTouchList(kTouchListMatch, 0) : nullptr;
        if (touchpad && touchpad->IsClicked()) {
            const _TouchPoint p = touchpad->GetPosition();
            auto inside = [&p](int x, int y, int w, int h) {
                return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
            };
            dismissed = inside(kTipBoxX, kTipBoxY, kTipBoxWidth, kTipBoxHeight);
            const int count = !list ? 0 : list->count < 0 ? 0 : list->count > 80 ? 80 : list->count;
            for (int i = 0; i < count; ++i) {
                const _TouchArea& a = list->areas[i];
                dismissed = dismissed || (a.param == kTipsDismissParam && inside(a.x, a.y, a.w, a.h));
            }
        }
        CKeypad* keypad = m_pGame->GetKeypad(0);
        if (keypad && keypad->IsKeyPressed(int(KEY_SKIP))) {
            keypad->ClearPressed(KEY_SKIP);
            dismissed = true;
        }
        if (dismissed) {
            m_nTipsState = -1;
            GV_LOG_INFO("[CGSMatchPlaying] the throw-in tip is dismissed");
        }
    } else if (state == MATCH_STATE_OPENPLAY && m_nTipsState != 0) {
        m_nTipsState = 0;
        GV_LOG_INFO("[CGSMatchPlaying] the throw-in is taken");
    }
}

// ---- the end of a period -----------------------------------------------------------------------

void CGSMatchPlaying::EndOfPeriod()
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    FlushCompetitionSave();
    if (m_pGVCamera) {
        if (tm->m_ShareStatus.period == PERIOD_FIRST_HALF)
            m_pGVCamera->SetHalfMatchMode();
        else
            m_pGVCamera->SetEndMatchMode();
    }
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    if (!m_pGame->IsPenaltyMode()) {
        if (factory)
            factory->ChangeMenu(MENU_STATISTICS, 0, 0);
        m_nOpenMenu = MENU_STATISTICS;
    } else {
        if (factory)
            factory->ChangeMenu(MENU_REMATCH, 0, 0);
        m_nOpenMenu = MENU_REMATCH;
        m_pGame->SetGameState(GS_MENU);
        // The shoot-out's cards and injuries do not follow the sides into a rematch.
        ClearCardAndInjuryInfo(ai->GetDevice());
    }
    m_eState = STATE_UNDER_MENU;
    GV_LOG_INFO("[CGSMatchPlaying] period %d is over: %d-%d", tm->m_ShareStatus.period, tm->m_Team[0].m_iGoals,
                tm->m_Team[1].m_iGoals);
}

// ---- the highlights reel -------------------------------------------------------------------------

void CGSMatchPlaying::StartHighlightsReel()
{
    CAIManager* ai = AI();
    CAnimationStore* store = ai->GetAnimationManager();
    CTeamManager* tm = ai->GetTeamManager();
    store->StartReplayInHalfMatch();
    m_nReelFade = -1;
    s_nReelClock = tm->m_ShareStatus.clock;
    m_bReel = 1;
    m_nReelShown = 1;
    ai->StartReplay(0);
    const bool shown = store->SwitchToNextReplay(false) != 0;
    if (!shown || m_pGame->IsPenaltyMode()) {
        if (shown)
            store->EndReplayInHalfMatch();
        ai->EndReplay();
        m_bReel = 0;
        tm->SetMatchState(MATCH_STATE_HANDOVER, nullptr, -1, -1);
    }
}

void CGSMatchPlaying::EndHighlightsReel()
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    ai->EndReplay();
    m_bReel = 0;
    m_nReelFade = -1;
    tm->m_ShareStatus.clock = s_nReelClock;
    tm->SetMatchState(MATCH_STATE_HANDOVER, nullptr, -1, -1);
}

void CGSMatchPlaying::UpdateHighlightsReel()
{
    CAIManager* ai = AI();
    CAnimationStore* store = ai->GetAnimationManager();
    if (m_nReelFade >= 0)
        --m_nReelFade;
    store->ForwardReplayCursor();
    const bool end = store->IsReplayCursorReachEnd() != 0;
    CTouchpad* touchpad = m_pGame->GetTouchpad();
    const bool up = touchpad && touchpad->IsUp();
    const _TouchPoint p = touchpad ? touchpad->GetPosition() : _TouchPoint{0, 0};
    CSoundManager* sound = m_pGame->GetSoundManager();
    const bool skip = (up && kReelSkip.Contains(p)) || IsKeyPressed(int(KEY_SKIP));
    const bool next = up && kReelNext.Contains(p);
    if (skip) {
        if (sound)
            sound->PlaySFX(kSfxReelButton, 0, 0);
        store->EndReplayInHalfMatch();
        EndHighlightsReel();
        return;
    }
    if (!next && !end)
        return;
    if (next && sound)
        sound->PlaySFX(kSfxReelButton, 0, 0);
    m_nReelFade = 8;
    // Each highlight is shown once: after the last the reel ends (it does not start over).
    if (m_nReelShown < store->GetHighlightCount() && store->SwitchToNextReplay(false)) {
        ++m_nReelShown;
        return;
    }
    store->EndReplayInHalfMatch();
    EndHighlightsReel();
}

// ---- the replay controls ------------------------------------------------------------------------

void CGSMatchPlaying::StartReplay()
{
    CAIManager* ai = AI();
    if (!ai)
        return;
    if (ai->IsReplaying() && !m_bReel) {
        ai->EndReplay();
        m_nReplayInterface = 0;
        m_bReplayText = 0;
        return;
    }
    if (m_bReel) {
        ai->EndReplay();
        m_bReel = 0;
    }
    // While a scene is being set up the replay runs by itself; otherwise its controls show.
    const bool sceneOver = ai->GetTeamManager()->m_ShareStatus.placementState == PLACEMENT_STATE_SCENEOVER;
    ai->StartReplay(sceneOver ? 1 : 0);
    if (!sceneOver) {
        m_nReplayInterface = 1;
        m_bReplayText = 1;
    }
}

void CGSMatchPlaying::UpdateReplay()
{
    CAIManager* ai = AI();
    CAnimationStore* store = ai->GetAnimationManager();
    CTouchpad* touchpad = m_pGame->GetTouchpad();
    CSoundManager* sound = m_pGame->GetSoundManager();
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    const _TouchPoint p = touchpad ? touchpad->GetPosition() : _TouchPoint{0, 0};

    // Save: the highlight goes into the replay store from the replay list.
    if (!MPManager() && !m_bSavedReplay && touchpad && touchpad->IsUp() && p.x <= 54 &&
        p.y <= 34) {
        if (sound)
            sound->PlaySFX(kSfxReelButton, 0, 0);
        if (factory) {
            factory->SetFactoryMode(FACTORY_MODE_REPLAY_PLAYING);
            factory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
        }
        m_nOpenMenu = MENU_SELECT_REPLAY;
        m_eState = STATE_UNDER_MENU;
        return;
    }
    if (m_nReplayInterface == 0) {
        if (m_bReel)
            UpdateHighlightsReel();
        return;
    }
    store->CancelOffsideHold();
    _ReplayInfoRing* ring = store->GetReplayRing();
    const int length = ring->frameCount;
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    int action = m_pGame->UpdateReplayTouchpad();
    // The keyboard works the same buttons (its keys reach the touch screen in a match).
    const unsigned keys = ts ? ts->GetKeyboardControls() : 0;
    if (action < 0)
        action = Hud::Replay::KeyAction(keys & ~m_nReplayKeys, keys);
    m_nReplayKeys = keys;
    // The hint under the controls goes once the player has used them.
    if (action >= 0)
        m_bReplayText = 0;
    switch (action) {
    case 0:
        m_nReplayInterface = Hud::Replay::PlayOrStop(m_nReplayInterface, ring->replayPos, ring->cursor, length);
        break;
    case 1:
        store->ForwardReplayCursor();
        break;
    case 2:
        m_nReplayInterface = Hud::Replay::RewindAndStop(ring->replayPos, ring->cursor);
        break;
    case 3: case 4: case 5: case 6: case 7: case 8: {
        // The replay camera's moves.
        static const unsigned kCameraKeys[6] = {KEY_UP, KEY_DOWN, KEY_DOWN_LEFT, KEY_DOWN_RIGHT, KEY_UP_LEFT, KEY_UP_RIGHT};
        if (ts)
            ts->OperateKey(int(kCameraKeys[action - 3]), true);
        break;
    }
    case 9:
        LeaveReplay();
        return;
    default:
        if (m_nReplayInterface == 2) {
            store->ForwardReplayCursor();
            if (store->IsReplayCursorReachEnd())
                m_nReplayInterface = 3;
        }
        if (ts)
            ts->OperateKey(int(KEY_UP | KEY_DOWN | KEY_DOWN_LEFT | KEY_DOWN_RIGHT | KEY_UP_LEFT | KEY_UP_RIGHT), false);
        break;
    }

    // The bar: a finger on the knob (or still dragging) takes the replay to its frame.
    if (!touchpad || !touchpad->IsPressed()) {
        m_bReplayDrag = 0;
        return;
    }
    if (!m_bReplayDrag && !Hud::Replay::GrabsKnob(p.x, p.y, ring->cursor, length))
        return;
    m_bReplayDrag = 1;
    m_bReplayText = 0;
    // The playing step of this frame is undone: the finger holds the picture.
    if (m_nReplayInterface == 2)
        store->BackwardReplayCursor();
    if (length <= 0)
        return;
    const int target = Hud::Replay::ScrubTarget(p.x, length);
    CAnimationManager* renderer = Renderer();
    while (ring->cursor < target && !store->IsReplayCursorReachEnd()) {
        store->ForwardReplayCursor();
        store->CancelOffsideHold();
        if (renderer)
            renderer->UpdateAllSlideTrace();
    }
    while (ring->cursor > target) {
        store->BackwardReplayCursor();
        if (renderer)
            renderer->UpdateAllSlideTrace();
    }
}

void CGSMatchPlaying::LeaveReplay()
{
    CAIManager* ai = AI();
    ai->EndReplay();
    m_bReel = 0;
    m_nReplayInterface = 0;
    m_bReplayDrag = 0;
    m_bReplayText = 0;
    if (CTouchScreen* ts = m_pGame->GetTouchScreen())
        ts->ClearAll();
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->Stop();
    if (m_bSavedReplay) {
        // Back to the replay list the stored replay was chosen from.
        m_bSavedReplay = 0;
        m_pGame->SetSaveReplayMode(false, 0);
        m_pGame->SetGameState(GS_MENU);
        if (CMenuFactory* factory = m_pApp->GetMenuFactory()) {
            factory->SetFactoryMode(FACTORY_MODE_REPLAY_PLAYING);
            factory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
        }
    }
}
