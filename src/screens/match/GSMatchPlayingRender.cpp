// The match game state's drawing: the 3D scene (stadium, players, ball and nets), the head-up
// display over it, the pause backdrop captured once per pause, the multiplayer pause overlay
// and the loading screen.
#include "screens/match/GSMatchPlaying.h"

#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/Profile.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DDrawState.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "screens/menu/LoadingMenu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"

#include <cstdio>

bool g_bShowInterface = true;

namespace {

// Menus that cover the whole screen: the scene under them is not drawn.
const int kFullScreenMenus[] = {MENU_FORMATION, MENU_EXIT,          MENU_STRATEGY, MENU_STRATEGY_TUNING, MENU_OPTIONS,
                                MENU_CONTROL,   MENU_SELECT_REPLAY, MENU_CONFIRM,  MENU_REMATCH};
// The sky behind the stadium.
constexpr int32_t kSkyRed = 27525, kSkyGreen = 40632, kSkyBlue = 56360;
// The waiting clock of the multiplayer pauses (the replay sheet's animation 3, 26 px square): the
// one of a pause this player asked for in the top left corner, the other device's under the
// paused notice (drawn centred at (240, 140), 50 px high).
constexpr int kClockSize = 26;
constexpr int kRequestClockX = -1, kRequestClockY = -1;
constexpr int kOtherClockX = 240 - 24, kOtherClockY = 140 + 25 + 8;

void Section(IGameApp* game, const char* name, bool begin)
{
    if (CProfile* profile = game->GetProfile()) {
        if (begin)
            profile->Begin(name);
        else
            profile->End(name);
    }
}

} // namespace

bool CGSMatchPlaying::IsSceneHidden() const
{
    if (m_eState == STATE_LOADING || m_bLoadingFailed)
        return true;
    if (m_eState != STATE_UNDER_MENU)
        return false;
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    const int menu = factory ? factory->GetCurMenuID() : m_nOpenMenu;
    bool full = false;
    for (int m : kFullScreenMenus)
        full = full || m == menu;
    if (!full || m_pGame->IsCameraAdjustOn())
        return false;
    const _TeamShareStatus& s = AI()->GetTeamManager()->m_ShareStatus;
    return !(s.matchState == MATCH_STATE_HANDOVER && s.ticksInState < 2);
}

void CGSMatchPlaying::UpdateCamera()
{
    if (!m_pGVCamera)
        return;
    m_pGVCamera->UpdateCamera();
    const MtxFx44 view = m_pGVCamera->GetViewMatrix();
    if (m_pDevice3D)
        m_pDevice3D->SetTransform(M3DTS_VIEW, &view);
    m_Camera.SetNearFarPlane(6553, 6553600);
    const M3DXVector3 eye = m_pGVCamera->GetEyePos(), at = m_pGVCamera->GetLookAtPos();
    m_Camera.SetLookAt(GLTvec3D(eye.x, eye.y, eye.z), GLTvec3D(at.x, at.y, at.z));
}

void CGSMatchPlaying::Render()
{
    m_bSceneDrawn = false;
    CAIManager* ai = AI();
    CMultiPlayerManager3* mp = MPManager();
    if (mp && mp->IsCurrentMPState(MPM3_STATE_LOADING) && m_eState == STATE_RUNNING)
        return;
    CGraphics* g = m_pGame->GetGraphics();
    if (m_nPauseCapture == PAUSE_CAPTURE_DONE) {
        // Paused: the frame of the moment the pause began, not the scene again.
        M3DDraw_CapturedFrame(m_pPauseImage);
    } else if (ai && !IsSceneHidden()) {
        Section(m_pGame, "Render Total:", true);
        RenderScene();
        RenderInterface();
        if (m_nPauseCapture == PAUSE_CAPTURE_NEXT_DRAW)
            CapturePauseBackdrop();
        Section(m_pGame, "Render Total:", false);
    }
    if (m_pGame->IsDebugMode())
        if (CMenuFactory* factory = m_pApp->GetMenuFactory())
            factory->PaintMenu();
    if (m_eState == STATE_LOADING || m_bLoadingFailed)
        RenderOnLoading();
    else if (m_eState == STATE_UNDER_MENU)
        RenderOnPause();
    if (g)
        DrawProfile(g);
    RenderMultiplayerPause();
}

void CGSMatchPlaying::RenderScene()
{
    CAIManager* ai = AI();
    UpdateCamera();
    Section(m_pGame, "Render Other1", true);
    M3DDraw_BeginScene(kSkyRed, kSkyGreen, kSkyBlue);
    m_Renderer.BeginRender();
    Section(m_pGame, "Render Other1", false);
    const bool all = ai->GetTeamManager()->m_ShareStatus.matchState != MATCH_STATE_THROWIN;
    Section(m_pGame, "Render Other2", true);
    if (m_PlayGround.IsLoaded())
        m_PlayGround.DrawPlayGround(all);
    else
        DrawPlainPitch();
    ai->Render();
    Section(m_pGame, "Render Other2", false);
    Section(m_pGame, "Render Weather:", true);
    m_PlayGround.DrawPlayGround_Step2();
    Section(m_pGame, "Render Weather:", false);
    Section(m_pGame, "Render Playground_2_3", true);
    m_PlayGround.DrawPlayGround_Step3(all);
    Section(m_pGame, "Render Playground_2_3", false);
    m_Renderer.SwapBuffers();
    m_bSceneDrawn = true;
}

void CGSMatchPlaying::DrawPlainPitch()
{
    if (!m_pPlainPitch || !m_pDevice3D)
        return;
    // The ground first without depth, so that everything on it covers it.
    M3DDraw_Colour(65536, 65536, 65536, 65536);
    m_pDevice3D->SetRenderState(M3DRS_ZENABLE, 0);
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
    m_pPlainPitch->DrawDisplayList();
    m_pDevice3D->SetRenderState(M3DRS_ZENABLE, 1);
}

void CGSMatchPlaying::RenderInterface()
{
    CGraphics* g = m_pGame->GetGraphics();
    CAIManager* ai = AI();
    if (!g || !ai)
        return;
    Section(m_pGame, "Render Interface:", true);
    const _TeamShareStatus& s = ai->GetTeamManager()->m_ShareStatus;
    const int state = s.matchState;
    g->EnableBatch(!m_bTraining);
    g->BeginDraw2D(320, 480);
    if (m_nReelFade >= 0) {
        g->SetARGBColor(unsigned(m_nReelFade * 255 / 8) << 24);
        g->FillRect(0, 0, 480, 320);
        g->SetARGBColor(0xFFFFFFFF);
    }
    if (g_bShowInterface) {
        m_pCaptionPlayer = nullptr;
        m_pGaugeShownOver = nullptr;
        UpdateEventCard();
        if (state != MATCH_STATE_HANDOVER)
            RenderMatchInfo();
        const bool goalScene = state == MATCH_STATE_GOAL && s.ticksInState >= 10 && s.ticksInState < 300;
        if (m_eState != STATE_UNDER_MENU && state != MATCH_STATE_CARD && !goalScene) {
            CDevice* device = ai->GetDevice();
            // The event card takes the bottom of the screen: the radar would show through it.
            if (device->GetTrainingState() != TRAINING_STATE_TUTORIAL_INTRO && !m_pEventPlayer)
                RenderRadar();
            RenderPowerGauge();
            const bool watched = device->GetParticipationMode() == 2;
            if (watched && state != MATCH_STATE_WALKON && state != MATCH_STATE_PERIODEND &&
                state != MATCH_STATE_HANDOVER && !ai->IsReplaying())
                RenderSpeedControl();
            else
                RenderPlayerPanel();
        }
        RenderNameLineCaption();
        if (m_eState != STATE_UNDER_MENU)
            RenderCommentBanner();
        RenderReplayInterface();
        RenderEventCard();
        if (s.substitutionDone && !ai->IsReplaying())
            RenderSubstitutionPanel();
        if (m_nTipsState != 0)
            RenderTips();
        if (m_bTraining)
            RenderTrainingInterface();
        RenderPauseButton();
    }
    if (g_bShowInterface && state != MATCH_STATE_HANDOVER)
        RenderPassArrow();
    g->EndDraw2D(true);
    Section(m_pGame, "Render Interface:", false);
}

void CGSMatchPlaying::RenderPauseButton()
{
    CAIManager* ai = AI();
    CGraphics* g = m_pGame->GetGraphics();
    const int state = ai->GetTeamManager()->m_ShareStatus.matchState;
    if (m_bMPPauseRequest) {
        // The clock of the asked pause stands where the pause button stood, the seconds beside it
        // (short of the score board). Once the countdown is spent the pause takes effect: a clock
        // left then would stay in the paused picture.
        if (m_eState != STATE_RUNNING || m_nMPPauseCountdown <= 0)
            return;
        if (m_pReplaySprite) {
            if (ai->IsPaused())
                m_pReplaySprite->PaintFrame(g, m_pReplaySprite->GetAnimFrame(3, 0), kRequestClockX, kRequestClockY);
            else
                m_pReplaySprite->PaintAndUpdateCurrentAnimation(g, 10, kRequestClockX, kRequestClockY, 0, 0, 0);
        }
        if (CFont* font = m_pGame->GetFont(2)) {
            char seconds[12];
            const int fps = m_pGame->GetFpsModify() > 0 ? m_pGame->GetFpsModify() : 20;
            std::snprintf(seconds, sizeof seconds, "%d", m_nMPPauseCountdown / fps);
            font->DrawString(g, seconds, kRequestClockX + kClockSize + 3, kRequestClockY + kClockSize / 2,
                             CGraphics::LEFT | CGraphics::VCENTER);
        }
        return;
    }
    if (m_eState == STATE_RUNNING && state <= MATCH_STATE_HIGHLIGHTS && !ai->IsReplaying() && IsPauseWindowOpen() &&
        m_pPauseSprite)
        m_pPauseSprite->PaintFrame(g, 17, 7, 7);
}

void CGSMatchPlaying::CapturePauseBackdrop()
{
    if (M3DDraw_CaptureFrame(m_pPauseImage))
        ++m_nPauseCaptures;
    m_nPauseCapture = PAUSE_CAPTURE_DONE;
}

void CGSMatchPlaying::RenderOnLoading()
{
    CGraphics* g = m_pGame->GetGraphics();
    if (!g)
        return;
    g->EnableBatch(false);
    g->BeginDraw2D(320, 480);
    if (auto* menu = dynamic_cast<CLoadingMenu*>(m_pLoadingMenu)) {
        // The loading screen is drawn piece by piece, its step being the sum of the state's
        // loading counters, so that its bar, its dots and the switch from the control picture
        // to the text tip follow the loading.
        menu->Update();
        menu->DrawBG(g);
        menu->DrawTitle(g);
        menu->SetCurrentStep(m_nMeshStep + m_nLoadingStep + s_nSoundStep);
        menu->DrawItems(g);
        if (menu->IsTickerShown())
            menu->DrawRSSFeed(g);
    } else {
        // A state built without the menus (a failed load, a match without its front end): the
        // background alone.
        g->SetARGBColor(0xFF0B1A33);
        g->FillRect(0, 0, 480, 320);
    }
    g->SetARGBColor(0xFFFFFFFF);
    g->EndDraw2D(true);
}

void CGSMatchPlaying::RenderOnPause()
{
    CGraphics* g = m_pGame->GetGraphics();
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    CMultiPlayerManager3* mp = MPManager();
    CAIManager* ai = AI();
    if (mp && m_bMPPauseRequest && ai && ai->GetPausingDevice() != mp->GetPauserId() &&
        !mp->IsCurrentMPState(MPM3_STATE_RESULT) && (mp->GetNetworkMode() != NETWORK_NONE || !mp->IsHost()))
        return;
    if (!g)
        return;
    g->ResetClip();
    if (factory)
        factory->PaintMenu();
}

void CGSMatchPlaying::RenderMultiplayerPause()
{
    CMultiPlayerManager3* mp = MPManager();
    CAIManager* ai = AI();
    CGraphics* g = m_pGame->GetGraphics();
    if (!mp || !ai || !g || !ai->IsPaused())
        return;
    const int by = ai->GetPausingDevice();
    const bool other = by != mp->GetPauserId();
    if (!other)
        return;
    g->EnableBatch(false);
    g->BeginDraw2D(320, 480);
    g->SetARGBColor(0x70000000);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(0xFFFFFFFF);
    const bool on = (GetFrameCounter() / 2) % 10 <= 4;
    if (on && m_eState == STATE_RUNNING && m_pCaptionSprite)
        m_pCaptionSprite->PaintFrame(g, 14, 240, 140);
    if (const int tick = mp->GetOtherPauseTick(); tick > 0) {
        // Under the notice, in the middle of the darkened pitch: the radar keeps the bottom.
        if (m_pReplaySprite)
            m_pReplaySprite->PaintAndUpdateCurrentAnimation(g, 10, kOtherClockX, kOtherClockY, 0, 0, 0);
        if (CFont* font = m_pGame->GetFont(2)) {
            char seconds[12];
            const int fps =
                m_pGame->GetFpsModify() > 0 ? m_pGame->GetFpsModify() : CMultiPlayerManager3::kDefaultFpsModify;
            std::snprintf(seconds, sizeof seconds, "%d", tick / fps);
            font->DrawString(g, seconds, kOtherClockX + kClockSize + 4, kOtherClockY + kClockSize / 2,
                             CGraphics::LEFT | CGraphics::VCENTER);
        }
        mp->SetOtherPauseTick(tick - 1);
    }
    g->EndDraw2D(true);
}
