#include "match/view/GSMatchPlaying.h"

#include "Wireless/MultiPlayerManager3.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/SoundManager.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/view/AnimationManager.h"
#include "match/view/GVCamera.h"
#include "menu/MenuFactory.h"
#include "app/GameApp.h"

#include <cstring>

namespace {

constexpr int kMenuPause = 1;
constexpr int kMpLoading = 7;

bool IsTrainingMode(int mode)
{
    return mode == 7 || mode == 8;
}

} // namespace

CGSMatchPlaying::CGSMatchPlaying(IGameApp* game)
    : CGameState(game)
    , m_nTrainingTextId(kDefaultTrainingText)
{
    if (CAIManager* ai = AI())
        ai->SetPaused(0, 0);
}

CGSMatchPlaying::~CGSMatchPlaying() {}

CAIManager* CGSMatchPlaying::AI() const
{
    return m_pGame ? m_pGame->GetAIManager() : nullptr;
}

// Interim: only training matches are loaded and run here; the match presentation loads the rest.
int CGSMatchPlaying::InitiaState()
{
    // The progress made so far reaches the disk before a match starts; a multiplayer match does
    // not wait for it.
    if (!CMultiPlayerManager3::GetMultiPlayerManager3())
        if (CTournament* tournament = m_pGame->GetTournament())
            tournament->FlushSave();
    CAIManager* ai = AI();
    if (!ai || !ai->GetDevice() || !IsTrainingMode(m_pGame->GetGameMode()))
        return 1;
    // The players need their inputs, animation lengths and key frames before the first kick.
    if (CInputManager* inputs = ai->GetInputManager())
        inputs->AllocInputManagerByUserCount();
    if (CAnimationStore* anim = ai->GetAnimationManager())
        anim->Initialize(m_pGame->GetM3DDevice2());
    CMultiPlayerManager3* mp = CMultiPlayerManager3::GetMultiPlayerManager3();
    ai->GetDevice()->NewMatch(m_pGame->GetGameMode(), mp && !mp->IsHost() ? 1 : 0);
    m_bMatchLoaded = 1;
    return 1;
}

int CGSMatchPlaying::InitiaOthers()
{
    if (IsTrainingMode(m_pGame->GetGameMode())) {
        m_bTraining = 1;
        std::memset(m_szTrainingText, 0, sizeof m_szTrainingText);
        std::memset(m_TrainingCompleted, 0, sizeof m_TrainingCompleted);
        UpdateTrainingText();
    }
    return 1;
}

int CGSMatchPlaying::InitiaSound()
{
    // Training starts at the kick-off; a normal match keeps the walk-on its new match chose.
    CAIManager* ai = AI();
    if (m_bTraining && ai && ai->GetTeamManager()) {
        CTeamManager* tm = ai->GetTeamManager();
        tm->SetMatchState(MATCH_STATE_KICKOFF, tm->GetTeam(0), 0, 0);
    }
    return 1;
}

void CGSMatchPlaying::Update()
{
    CAIManager* ai = AI();
    CMultiPlayerManager3* mp = CMultiPlayerManager3::GetMultiPlayerManager3();
    if (mp && mp->IsCurrentMPState(kMpLoading)) {
        mp->UpdateMPManager();
        return;
    }
    if (mp && !mp->IsHost() && ai && !ai->IsPaused() && ai->GetTeamManager())
        ai->GetTeamManager()->UpdatePlacementForClient();

    // Interim: the rest of the frame runs only for the matches loaded here.
    if (!m_bMatchLoaded || m_eState == STATE_LOADING)
        return;
    if (m_eState == STATE_UNDER_MENU) {
        if (CMenuFactory* factory = m_pGame->GetMenuFactory())
            factory->UpdateMenu();
        return;
    }
    if (m_bTraining)
        UpdateTraining();
    if (CTouchScreen* ts = m_pGame->GetTouchScreen())
        ts->Update(0);
    if (ai)
        ai->Update();
}

void CGSMatchPlaying::Render()
{
    if (m_eState == STATE_LOADING)
        return;
    // The camera steps once per drawn frame; the kick-off waits for its opening view.
    if (CGVCamera* camera = m_pGame->GetGVCamera())
        camera->UpdateCamera();
    // Interim: of the head-up display only the training overlay.
    CGraphics* g = m_pGame->GetGraphics();
    if (!m_bTraining || !g)
        return;
    g->BeginDraw2D(320, 480);
    RenderTrainingInterface();
    g->EndDraw2D(true);
}

void CGSMatchPlaying::DoPause()
{
    m_eState = STATE_UNDER_MENU;
    if (CSoundManager* sound = m_pGame->GetSoundManager()) {
        sound->Stop();
        sound->PlaySFX(785, 0, 0);
    }
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->ChangeMenu(kMenuPause, 0, 0);
    // In multiplayer the multiplayer manager pauses the match.
    if (!CMultiPlayerManager3::GetMultiPlayerManager3())
        if (CAIManager* ai = AI())
            ai->SetPaused(1, 0);
}
