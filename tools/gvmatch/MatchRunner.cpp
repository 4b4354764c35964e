#include "MatchRunner.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/MatchResult.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/ComputerFriendly.h"
#include "match/Device.h"
#include "match/InputManager.h"
#include "match/PeriodBreak.h"
#include "match/TeamManager.h"
#include "competition/Tournament.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "match/AnimationStore.h"

#include <cstring>

CMatchRunner::~CMatchRunner()
{
    Shutdown();
    ClosePacks();
}

void CMatchRunner::Shutdown()
{
    delete m_pAIManager;
    m_pAIManager = nullptr;
    delete m_pDataBase;
    m_pDataBase = nullptr;
    m_bUsed = false;
    m_bReady = false;
}

void CMatchRunner::ClosePacks()
{
    if (m_pPacks) {
        SetResourceManager(m_pPreviousPacks);
        StringInGame::Free();
    }
    m_pActions.reset();
    delete m_pPacks;
    m_pPacks = nullptr;
    delete m_pGamePack;
    m_pGamePack = nullptr;
    delete m_pDataBasePack;
    m_pDataBasePack = nullptr;
}

bool CMatchRunner::Start(const std::string& dataDir)
{
    Shutdown();
    ClosePacks();
    // Both packs are read where they lie; nothing is written beside them.
    m_pGamePack = new CResFile();
    m_pDataBasePack = new CResFile();
    const std::string game = dataDir + "/res.pak", db = dataDir + "/res_db.pak";
    if (!m_pGamePack->Open(game.c_str())) {
        m_error = "no readable res.pak in " + dataDir;
        return false;
    }
    if (!m_pDataBasePack->Open(db.c_str())) {
        m_error = "no readable res_db.pak in " + dataDir;
        return false;
    }
    // Every match is built afresh on the same records: each is unpacked only once.
    m_pGamePack->KeepUnpacked(true);
    m_pDataBasePack->KeepUnpacked(true);
    m_pPacks = new CResourceManager();
    m_pPacks->AddResFile(m_pGamePack, 1);
    m_pPacks->AddResFile(m_pDataBasePack, 2);
    m_pPreviousPacks = GetResourceManager();
    SetResourceManager(m_pPacks);
    // Team and player names read as the menus show them in English.
    StringInGame::Load(LANGUAGE_ENGLISH);
    return Launch();
}

bool CMatchRunner::Launch()
{
    m_pDataBase = new CTournament();
    if (!m_pDataBase->LoadDBFromPak()) {
        m_error = "the database pack holds no readable team and player files";
        return false;
    }
    // A headless match: no host, no camera, a plain animation store.
    m_pAIManager = new CAIManager();
    while (m_pAIManager->InitializeAIManagerByStep(nullptr) != 0) {
    }
    if (m_pAIManager->IsSetupFailed()) {
        m_error = "the formation table could not be loaded";
        return false;
    }
    m_pAIManager->GetDevice()->SetTickTimeOffset(kTickOffset);
    if (!m_pActions)
        m_pActions = CPlayerActionSets::Load();
    if (m_pAIManager->GetAnimationManager()->Initialize(nullptr, m_pActions) != 0) {
        m_error = "the player animations could not be loaded";
        return false;
    }
    m_bReady = true;
    return true;
}

bool CMatchRunner::PrepareNextMatch()
{
    // Every match starts on freshly built match managers and database, so that nothing a match
    // leaves behind (the players' animations, the squads) shapes the next one: a seed gives the
    // same match whatever was played before it.
    if (!m_bUsed)
        return m_bReady;
    Shutdown();
    return Launch();
}

bool CMatchRunner::IsValidTeam(int id) { return id >= 0 && id < kDBAllTeamCount; }

int CMatchRunner::TickLimit(const MatchSettings& settings)
{
    // Two hours of match time, added time and a long shoot-out included, at the length's step,
    // with room for every stoppage: a match still running then has stalled.
    const int step = CDevice::ClockStepFromMatchLength(settings.length);
    return 150 * CTeamManager::kClockPerMinute / step * 3;
}

void CMatchRunner::SetUpMatch(const MatchSettings& settings)
{
    CAIManager* ai = m_pAIManager;
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();

    // What the set-up screens leave in the match context for a computer-against-computer friendly.
    SetUpComputerFriendly(ai, settings);

    // The match game state's loading steps, less what draws.
    tm->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
    tm->m_ShareStatus.ticksInState = 0;
    ai->GetInputManager()->AllocInputManagerByUserCount();
    device->NewMatch(0, 0);
    PickUnchosenHomeLineUp(ai);
    DrawWindAndTemperature(device, settings.weather, nullptr, nullptr);
    // Game mode 0: the match begins with the walk-on that NewMatch chose.
}

bool CMatchRunner::ContinueAfterPeriod(CMatchRecording& recording)
{
    CAIManager* ai = m_pAIManager;
    if (ai->GetTeamManager()->CanEndMatch()) {
        // The statistics screen's way out of a friendly: the score is read and the match
        // context's card and injury marks are cleared.
        recording.Finish(ai);
        ClearCardAndInjuryInfo(ai->GetDevice());
        return false;
    }
    recording.NotePeriodEnd(ai);
    // The statistics screen's continue, as the game takes it.
    StartNextPeriod(ai);
    return true;
}

bool CMatchRunner::RunFrame(CMatchRecording& recording)
{
    CAIManager* ai = m_pAIManager;
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;

    // The end of a period, on the second AI step in the hand-over state.
    if (s.matchState == MATCH_STATE_HANDOVER && s.ticksInState == 2)
        return ContinueAfterPeriod(recording);
    // The highlights reel only shows stored frames again: it is skipped.
    if (s.matchState == MATCH_STATE_HIGHLIGHTS)
        tm->SetMatchState(MATCH_STATE_HANDOVER, nullptr, -1, -1);
    if (ai->IsReplaying()) {
        // Nothing draws an automatic replay here.
        PlayOutAutomaticReplay(ai);
        return true;
    }
    ai->Update();
    recording.CaptureTick(ai);
    return true;
}

bool CMatchRunner::Play(const MatchSettings& settings, CMatchRecording& recording)
{
    recording.Reset();
    if (!m_bReady) {
        m_error = "the runner has not started";
        return false;
    }
    if (!IsValidTeam(settings.home) || !IsValidTeam(settings.away)) {
        m_error = "a team id is outside 0.." + std::to_string(kDBAllTeamCount - 1);
        return false;
    }
    if (settings.length < 0 || settings.length > 4 || settings.weather < 0 || settings.weather > 2) {
        m_error = "the length must be 0..4 and the weather 0..2";
        return false;
    }
    if (!PrepareNextMatch())
        return false;
    m_bUsed = true;
    SetUpMatch(settings);
    const int limit = TickLimit(settings);
    // Frames without a tick (replays) are bounded too.
    for (int frames = 0; frames < 2 * limit; ++frames) {
        if (!RunFrame(recording))
            return true;
        if (recording.Ticks() > limit)
            break;
    }
    const _TeamShareStatus& s = m_pAIManager->GetTeamManager()->m_ShareStatus;
    m_error = "the match stalled in match state " + std::to_string(s.matchState) + ", placement state " +
              std::to_string(s.placementState) + ", period " + std::to_string(s.period);
    return false;
}
