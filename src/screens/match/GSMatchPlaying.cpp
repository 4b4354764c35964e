// The match game state: construction, the six loading steps and release.
#include "screens/match/GSMatchPlaying.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/ReplaySave.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/GtxFile.h"
#include "engine/SoundManager.h"
#include "engine/TouchScreen.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"
#include "match/AIManager.h"
#include "match/ComputerFriendly.h"
#include "match/Device.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "match/ReplayRecord.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "screens/menu/Menu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int CGSMatchPlaying::s_nSoundStep = 0;

namespace {

constexpr int kSpriteSlotVs = 3;
constexpr int kSpriteSlotPause = 9;
constexpr int kSpriteSlotReplay = 12;
constexpr int kGameModePenalty = 0;

// The caption sprite of each language: English, French, Spanish, and English for the fourth.
const char* const Language_postfix[4] = {"EN", "FR", "SP", "EN"};

bool IsTrainingMode(int mode)
{
    return mode == 7 || mode == 8;
}

// A stadium texture name with the letter A or B.
void StadiumTextureName(char* out, size_t size, int stadium, bool night, int weather, char half)
{
    if (night)
        std::snprintf(out, size, "stadium\\stadium_%02d%c_night.gtx", stadium, half);
    else if (weather != 0)
        std::snprintf(out, size, "stadium\\stadium_%02d%c_Dark.gtx", stadium, half);
    else
        std::snprintf(out, size, "stadium\\stadium_%02d%c.gtx", stadium, half);
}

} // namespace

CGSMatchPlaying::CGSMatchPlaying(IScreensApp* game)
    : CGameState(game)
    , m_pApp(game)
    , m_pDevice3D(game ? game->GetM3DDevice2() : nullptr)
    , m_pGVCamera(game ? game->GetGVCamera() : nullptr)
    , m_pAIManager(game ? game->GetAIManager() : nullptr)
    , m_nStateStep(-1)
    , m_nReelFade(-1)
    , m_nCommentId(-1)
    , m_uCueRandom(0x2545F491u)
    , m_nOpenMenu(-1)
    , m_nTrainingTextId(kDefaultTrainingText)
{
    if (m_pAIManager)
        m_pAIManager->SetPaused(0, 0);
    m_Renderer.SetCamera(&m_Camera);
    if (CMenuFactory* factory = m_pApp ? m_pApp->GetMenuFactory() : nullptr) {
        factory->ChangeMenu(MENU_LOADING, 0, 0);
        m_pLoadingMenu = factory->GetCurMenu();
    }
}

CGSMatchPlaying::~CGSMatchPlaying()
{
    if (CMultiPlayerManager3* mp = MPManager(); mp && mp->IsHost())
        mp->SetMatchRunning(false);
    if (CAIManager* ai = AI()) {
        if (CAnimationManager* renderer = Renderer())
            renderer->ReleaseMeshAndTex();
        if (CAnimationStore* store = ai->GetAnimationManager())
            store->ReleaseAnimationInfo();
    }
    delete m_pArrowSprite;
    delete m_pCaptionSprite;
    // The versus sprite is lent to the factory's slot while the match lasts.
    if (CMenuFactory* factory = m_pApp ? m_pApp->GetMenuFactory() : nullptr)
        if (factory->GetMenuSprite(kSpriteSlotVs, 0) == m_pVsSprite)
            factory->SetMenuSprite(nullptr, kSpriteSlotVs, 0);
    delete m_pVsSprite;
    delete m_pPadSprite;
    if (m_bOwnsPauseSprites) {
        delete m_pPauseSprite;
        delete m_pReplaySprite;
    }
    delete m_pPauseImage;
    delete m_pPlainPitch;
}

CAIManager* CGSMatchPlaying::AI() const { return m_pAIManager; }

CMultiPlayerManager3* CGSMatchPlaying::MPManager() const
{
    return m_pApp ? m_pApp->GetMultiPlayerManager() : nullptr;
}

CAnimationManager* CGSMatchPlaying::Renderer() const
{
    // The application hands the AI manager a CAnimationManager; a test world may hand a plain store.
    CAnimationStore* store = m_pAIManager ? m_pAIManager->GetAnimationManager() : nullptr;
    return dynamic_cast<CAnimationManager*>(store);
}

int CGSMatchPlaying::FailLoading(const char* what)
{
    GV_LOG_ERROR("[CGSMatchPlaying] the match cannot be loaded: %s; back to the menus", what ? what : "a file is missing");
    m_bLoadingFailed = true;
    if (m_pAIManager)
        m_pAIManager->SetPaused(1, 0);
    m_pGame->SetGameState(GS_MENU);
    return 0;
}

// ---- the loading steps ---------------------------------------------------------------------

int CGSMatchPlaying::InitiaState()
{
    CAIManager* ai = AI();
    if (m_bLoadingFailed)
        return 0;
    if (!ai || !ai->GetDevice())
        return FailLoading("the match managers are missing");
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();
    CMultiPlayerManager3* mp = MPManager();
    ++m_nStateStep;
    if (m_nStateStep == 0) {
        tm->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
        tm->m_ShareStatus.ticksInState = 0;
        return 0;
    }
    if (m_nStateStep == 1) {
        FlushCompetitionSave();
        // The host of a two-device match plays it for both: from now on the other player's keys
        // drive a footballer of his side.
        if (mp && mp->IsHost() && mp->GetNetworkMode() != NETWORK_NONE)
            mp->SetMatchRunning(true);
        if (CInputManager* inputs = ai->GetInputManager())
            inputs->AllocInputManagerByUserCount();
        if (CAnimationStore* store = ai->GetAnimationManager())
            if (store->Initialize(m_pDevice3D) != 0)
                return FailLoading("the player animations or the key-frame table (see above)");
        return 0;
    }

    // The team ids come from the set-up screens' records; a match set up in code has them in the
    // new-match record already.
    const int mode = m_pGame->GetGameMode();
    device->NewMatch(mode, mp && !mp->IsHost() ? 1 : 0);
    PickUnchosenHomeLineUp(ai);
    if (!mp) {
        DrawWindAndTemperature(device, device->m_NewMatchInfo.weather, &m_nWind, &m_nTemperature);
    } else {
        // Both devices show the readout the host's settings fixed (the options screen put it in
        // the record).
        m_nWind = device->m_NewMatchInfo.wind;
        m_nTemperature = device->m_NewMatchInfo.temperature;
    }
    if (m_pGame->IsPenaltyMode()) {
        tm->m_ShareStatus.period = PERIOD_SHOOTOUT;
        tm->SetMatchState(MATCH_STATE_PENALTY, tm->GetTeam(0), -1, -1);
    }
    if (CTouchScreen* ts = m_pGame->GetTouchScreen())
        ts->ClearAccCacheValue();
    return 1;
}

void CGSMatchPlaying::FlushCompetitionSave()
{
    if (MPManager())
        return;
    if (CTournament* tournament = m_pGame->GetTournament())
        tournament->FlushSave();
}

int CGSMatchPlaying::InitiaTexture()
{
    if (m_bLoadingFailed)
        return 0;
    CDevice* device = AI() ? AI()->GetDevice() : nullptr;
    if (m_TextureManager.GetTextureCount() == 0 && device) {
        const _NewMatchInfo& r = device->m_NewMatchInfo;
        m_TextureManager.AddTextureToManager("Player.gtx");
        char name[64];
        for (char half : {'A', 'B'}) {
            StadiumTextureName(name, sizeof name, r.stadium, r.night != 0, r.weather, half);
            m_TextureManager.AddTextureToManager(name);
        }
        for (const char* t : {"Cage.gtx", "CornerFlag.gtx", "forPal.gtx", "forPal2.gtx"})
            m_TextureManager.AddTextureToManager(t);
        m_TextureManager.LoadTextureManager();
    }
    if (!m_pPauseImage)
        m_pPauseImage = new CGLImage(512, GTX_RGBA, GTX_TYPE_UNSIGNED_BYTE);
    return 1;
}

int CGSMatchPlaying::InitiaMeshData()
{
    CAIManager* ai = AI();
    if (m_bLoadingFailed)
        return 0;
    if (m_nMeshStep == 0) {
        ++m_nMeshStep;
        const _NewMatchInfo& r = ai->GetDevice()->m_NewMatchInfo;
        char stadium[64];
        std::snprintf(stadium, sizeof stadium, "stadium\\Stadium_%02d.mesh", r.stadium);
        if (CAnimationManager::IsResourcePresent(stadium)) {
            if (!m_PlayGround.Initialize(m_pDevice3D, m_pGVCamera, &m_TextureManager, r.stadium,
                                         WEATHERPARTIAL_TYPE(r.weather), DAYNIGHT_TYPE(r.night)))
                return FailLoading("the stadium (see above)");
        } else {
            // A pack without the stadium's art (a reduced one) plays on the plain pitch.
            GV_LOG_WARN("[CGSMatchPlaying] \"%s\" is not in the pack: the plain pitch stands in", stadium);
            m_TextureManager.AddTextureToManager("TestPitch.gtx");
            m_TextureManager.AddTextureToManager("TestLines.gtx");
            m_TextureManager.LoadTextureManager();
            m_pPlainPitch = new CM3DXMesh();
            if (m_pPlainPitch->Load("TestPitch.mesh", m_pDevice3D, &m_TextureManager) != 0)
                return FailLoading("\"TestPitch.mesh\" is missing or damaged");
        }
        return 0;
    }
    const int result = ai->LoadMeshAndTexture(&m_TextureManager);
    ++m_nMeshStep;
    if (result == CAnimationManager::kLoadFailed) {
        const CAnimationManager* renderer = Renderer();
        char what[96];
        std::snprintf(what, sizeof what, "\"%s\" is missing or damaged",
                      renderer && renderer->GetLoadFailure() ? renderer->GetLoadFailure() : "a model");
        return FailLoading(what);
    }
    return result == 0 ? 1 : 0;
}

int CGSMatchPlaying::InitiaOthers()
{
    if (m_bLoadingFailed)
        return 0;
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    // The pause and replay sprites are the factory's (the pause and replay screens draw them too):
    // made here when it has none yet, and left to it.
    m_pPauseSprite = factory ? factory->GetMenuSprite(kSpriteSlotPause, 0) : nullptr;
    m_pReplaySprite = factory ? factory->GetMenuSprite(kSpriteSlotReplay, 0) : nullptr;
    m_bOwnsPauseSprites = factory == nullptr;
    if (!m_pPauseSprite) {
        m_pPauseSprite = new ASprite("pause", 1, false);
        if (factory)
            factory->SetMenuSprite(m_pPauseSprite, kSpriteSlotPause, 0);
    }
    if (!m_pReplaySprite) {
        m_pReplaySprite = new ASprite("Interface_Replay", 1, false);
        if (factory)
            factory->SetMenuSprite(m_pReplaySprite, kSpriteSlotReplay, 0);
    }
    m_pArrowSprite = new ASprite("arrow", 1, false);
    LoadCaptionSprite();
    m_pPadSprite = new ASprite("PadButton", 1, false);
    m_pPadSprite->SetCurrentAnimation(0, 0, true);
    m_pPadSprite->SetCurrentAnimation(1, 1, true);
    if (m_pPauseSprite) {
        const int slots[7][2] = {{6, 0}, {7, 5}, {8, 11}, {9, 12}, {10, 9}, {4, 13}, {5, 14}};
        for (const auto& s : slots)
            m_pPauseSprite->SetCurrentAnimation(s[0], s[1], true);
        m_pPauseSprite->SetCurrentAnimation(0, 0, true);
        m_pPauseSprite->SetCurrentAnimation(1, 1, true);
    }
    m_pVsSprite = new ASprite("vs", 1, false);
    const int vs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}};
    for (const auto& s : vs)
        m_pVsSprite->SetCurrentAnimation(s[0], s[1], s[0] != 0);
    if (m_pReplaySprite)
        for (int s = 0; s < 3; ++s)
            m_pReplaySprite->SetCurrentAnimation(s, s, true);
    if (factory)
        factory->SetMenuSprite(m_pVsSprite, kSpriteSlotVs, 0);

    if (IsTrainingMode(m_pGame->GetGameMode())) {
        m_bTraining = 1;
        std::memset(m_szTrainingText, 0, sizeof m_szTrainingText);
        std::memset(m_TrainingCompleted, 0, sizeof m_TrainingCompleted);
        UpdateTrainingText();
    }
    m_bReel = 0;
    if (m_pReplaySprite)
        m_pReplaySprite->SetCurrentAnimation(10, 3, true);
    m_bSavedReplay = 0;
    if (m_pGame->IsSaveReplayMode())
        LoadStoredReplay();
    return 1;
}

void CGSMatchPlaying::LoadCaptionSprite()
{
    // One picture holds the banners of every language; each language's sheet names its own.
    delete m_pCaptionSprite;
    m_nCaptionLanguage = m_pGame->GetLanguageIndex();
    const int language = m_nCaptionLanguage >= 0 && m_nCaptionLanguage < 4 ? m_nCaptionLanguage : 0;
    char caption[16];
    std::snprintf(caption, sizeof caption, "feizi_%s", Language_postfix[language]);
    m_pCaptionSprite = new ASprite(caption, 0, false);
    m_pCaptionSprite->LoadImage("feizi_EN", 1, false);
}

void CGSMatchPlaying::LoadStoredReplay()
{
    // The replay the replay list chose: its slot of the store, checked before anything is drawn
    // from it. A slot that is empty or damaged is named in the log and the list comes back.
    CAIManager* ai = AI();
    CReplaySave* store = m_pGame->GetReplaySave();
    const int slot = m_pGame->GetSaveReplayValue();
    std::vector<uint8_t> record(ReplayRecord::kRecordBytes);
    const int got = store ? store->GetReplay(slot, record.data(), int(record.size())) : 0;
    std::string why = "the slot is empty";
    CAnimationStore* animation = ai ? ai->GetAnimationManager() : nullptr;
    if (animation && got) {
        animation->StartReplayInHalfMatch();
        if (animation->ApplaySavedReplay(record.data(), record.size(), &why)) {
            m_bSavedReplay = 1;
            return;
        }
    }
    GV_LOG_ERROR("[CGSMatchPlaying] stored replay %d of \"gvb_replay.rec\" cannot be played: %s", slot, why.c_str());
    m_pGame->SetSaveReplayMode(false, 0);
    m_pGame->SetGameState(GS_MENU);
    if (CMenuFactory* factory = m_pApp->GetMenuFactory())
        factory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
}

int CGSMatchPlaying::InitiaMatrix()
{
    if (m_bLoadingFailed)
        return 0;
    MtxFx44 world, view;
    M3DXMatrix_LoadIdentity(&world);
    const M3DXVector3 eye(0, 100, 100), at(0, 0, 0), up(0, 4096, 0);
    M3DXMatrix_CameraLookAt(&eye, &at, &up, &view);
    if (m_pDevice3D) {
        m_pDevice3D->SetTransform(M3DTS_WORLD, &world);
        m_pDevice3D->SetTransform(M3DTS_VIEW, &view);
    }
    m_Camera.Init(false);
    m_Camera.SetLookAt(GLTvec3D(0, 1600, 1600), GLTvec3D(0, 0, 0));
    m_Camera.ApplyTransform();
    return 1;
}

int CGSMatchPlaying::InitiaSound()
{
    if (m_bLoadingFailed)
        return 0;
    // The sound bank loads step by step while the loading screen counts on.
    if (s_nSoundStep < kSoundSteps) {
        ++s_nSoundStep;
        return 0;
    }
    CMultiPlayerManager3* mp = MPManager();
    if (mp && mp->IsCurrentMPState(MPM3_STATE_LOADING)) {
        // This device has loaded; the loading screen stays, with its waiting box, until the
        // other has too and the session moves on to the walk-on.
        auto* loading = static_cast<CMPM3State_Loading*>(mp->GetCurMPState());
        if (!m_bConfirmed) {
            loading->SetConfirmed();
            m_bConfirmed = true;
            m_nLoadedAt = mp->Now();
            GV_LOG_INFO("[CGSMatchPlaying] this device has loaded the match");
        }
        if (!loading->HadAllPlayerConfirmed()) {
            // A device that never loads holds no one here for ever.
            if (mp->Now() - m_nLoadedAt >= MPSession::kLoadingGraceMs) {
                GV_LOG_WARN("[CGSMatchPlaying] the other device has not loaded the match %u ms after this one: the "
                            "match cannot go on",
                            unsigned(mp->Now() - m_nLoadedAt));
                MPSession::GiveUpUnconfirmed(m_pApp, m_pApp->GetMenuFactory());
            }
            return 0;
        }
    }
    s_nSoundStep = 0;
    // The loading screen closes with the state's first running frame.
    m_pLoadingMenu = nullptr;
    CAIManager* ai = AI();
    if (m_pGame->GetGameMode() != kGameModePenalty && ai) {
        CTeamManager* tm = ai->GetTeamManager();
        tm->SetMatchState(MATCH_STATE_KICKOFF, tm->GetTeam(0), 0, 0);
    }
    GV_LOG_INFO("[CGSMatchPlaying] the match is loaded");
    return 1;
}
