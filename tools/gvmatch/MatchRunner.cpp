#include "MatchRunner.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/MatchResult.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/InputManager.h"
#include "match/TeamManager.h"
#include "match/view/AnimationManager.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The match state's weather readout: wind minimum and maximum, temperature minimum and maximum.
const signed char kWindTemp[3][4] = {{1, 4, 10, 30}, {1, 4, 5, 20}, {1, 4, -10, 0}};

} // namespace

CMatchRunner::~CMatchRunner() { Shutdown(); }

void CMatchRunner::Shutdown()
{
    if (m_pGame) {
        delete m_pGame;
        m_pGame = nullptr;
        g_pGameApp = nullptr;
        SetGlobal(nullptr);
        delete m_pGlobal;
        m_pGlobal = nullptr;
    }
    if (!m_folder.empty()) {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
        m_folder.clear();
    }
    m_bUsed = false;
    m_bReady = false;
}

bool CMatchRunner::Start(const std::string& dataDir)
{
    Shutdown();
    m_dataDir = dataDir;
    return Launch();
}

bool CMatchRunner::Launch()
{
    const std::string& dataDir = m_dataDir;
    std::error_code ec;
    for (const char* pack : {"res.pak", "res_db.pak"})
        if (!fs::is_regular_file(fs::path(dataDir) / pack, ec)) {
            m_error = "no " + std::string(pack) + " in " + dataDir;
            return false;
        }
    // The application writes its save files beside the packs: a private folder keeps them out
    // of the game folder, and every start begins from the same fresh saves.
    std::string tmpl = (fs::temp_directory_path(ec) / "gvmatch-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        m_error = "cannot make a temporary folder";
        return false;
    }
    m_folder = tmpl;
    for (const char* pack : {"res.pak", "res_db.pak"})
        fs::create_symlink(fs::absolute(fs::path(dataDir) / pack, ec), fs::path(m_folder) / pack, ec);

    g_pGameApp = m_pGame = new CGame();
    m_pGlobal = new CGlobal(m_pGame);
    SetGlobal(m_pGlobal);
    m_pGame->SetApplicationPath((m_folder + "/").c_str());
    if (m_pGame->Initialize() != 1) {
        m_error = "the application could not start on " + dataDir;
        return false;
    }
    // With no saved or device language the language screen would ask; the runner answers English,
    // so team names read as the menus show them.
    if (m_pGame->GetLanguageIndex() < LANGUAGE_ENGLISH || m_pGame->GetLanguageIndex() >= LANGUAGE_COUNT) {
        m_pGame->SetLanguageIndex(LANGUAGE_ENGLISH);
        StringInGame::Load(LANGUAGE_ENGLISH);
    }
    m_pGame->SetTickTimeOffset(kTickOffset);
    CAIManager* ai = m_pGame->GetAIManager();
    if (ai->GetAnimationManager()->Initialize(m_pGame->GetM3DDevice2()) != 0) {
        m_error = "the player animations could not be loaded";
        return false;
    }
    m_bReady = true;
    return true;
}

bool CMatchRunner::PrepareNextMatch()
{
    // Every match starts on a freshly started application, so that nothing a match leaves
    // behind (the players' animations, the squads, the saves) shapes the next one: a seed gives
    // the same match whatever was played before it.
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
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();

    // The match's own random sequence starts here.
    device->SeedRandom(settings.seed);

    // What the set-up screens leave in the match context for a computer-against-computer friendly.
    device->InitializeNewMatchInfo(nullptr);
    _NewMatchInfo& r = device->m_NewMatchInfo;
    r.teamId[0] = int16_t(settings.home);
    r.teamId[1] = int16_t(settings.away);
    r.participationMode = 2;
    r.aiType = AI_TYPE_NORMAL;
    r.matchLength = settings.length;
    r.weather = settings.weather;
    r.matchType = settings.extraTime ? 1 : 0;
    r.difficulty = kDifficulty;
    r.stadium = int16_t(settings.home < kDBTeamCount ? CDataBase::GetTeamHomeStadium(settings.home) : 0);
    for (int s = 0; s < 2; ++s) {
        _TeamDataBase team{};
        CDataBase::LoadTeamInfo(r.teamId[s], &team);
        r.formation[s] = int16_t(team.formation);
        r.autoLineUp[s] = 1;
        // The match settings' default condition: a random form for every squad slot.
        for (int k = 0; k < CTeam::kSquadSize; ++k)
            r.lineUp[s][k][0] = uint8_t(device->Random(0, 4));
    }
    tm->m_ShareStatus.penaltiesAfterNormalTime = settings.penalties ? 1 : 0;
    m_pGame->SetGameMode(0);
    m_pGame->SetPenaltyMode(false);

    // The match game state's loading steps, less what draws.
    tm->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
    tm->m_ShareStatus.ticksInState = 0;
    ai->GetInputManager()->AllocInputManagerByUserCount();
    device->NewMatch(0, 0);
    // No human picks the home side's eleven: it is picked as the match context picks the away
    // side's, from the squad just loaded, before anything is under way (period 0 takes the
    // chosen players onto the pitch at once instead of at the first stoppage).
    const int period = tm->m_ShareStatus.period;
    tm->m_ShareStatus.period = 0;
    tm->m_Team[0].SetStartingLineUp();
    tm->m_ShareStatus.period = period;
    const signed char* weather = kWindTemp[settings.weather >= 0 && settings.weather < 3 ? settings.weather : 0];
    device->Random(weather[0], weather[1]);
    device->Random(weather[2], weather[3]);
    // Game mode 0: the match begins with the walk-on that NewMatch chose.
}

bool CMatchRunner::ContinueAfterPeriod(CMatchRecording& recording)
{
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();
    _TeamShareStatus& s = tm->m_ShareStatus;

    if (tm->CanEndMatch()) {
        // The result hand-over of a friendly outside any competition: the score is read and the
        // match context's card and injury marks are cleared.
        recording.Finish(ai);
        std::memset(device->m_NewMatchInfo.cards, 0, sizeof(device->m_NewMatchInfo.cards));
        std::memset(device->m_NewMatchInfo.injury, 0, sizeof(device->m_NewMatchInfo.injury));
        return false;
    }
    recording.NotePeriodEnd(ai);
    // The statistics screen's continue: sides available again, ends changed, a rest, the next
    // period, and the kick-off by the side whose end flag is now set.
    for (int side = 0; side < 2; ++side)
        tm->m_Team[side].SetupPlayersAvailableStatus(device->GetAIType(), device->IsClient() ? 1 : 0);
    for (int side = 0; side < 2; ++side)
        tm->m_Team[side].m_iAttackFlag = tm->m_Team[side].m_iAttackFlag ? 0 : 1;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i)
            tm->m_Team[side].GetPlayer(i)->RecoverFatigueAfterRest(s.period);
    ++s.period;
    tm->SetMatchState(MATCH_STATE_KICKOFF, tm->m_Team[0].m_iAttackFlag ? &tm->m_Team[0] : &tm->m_Team[1], 0, 0);
    return true;
}

bool CMatchRunner::RunFrame(CMatchRecording& recording)
{
    CAIManager* ai = m_pGame->GetAIManager();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;

    // The end of a period, on the second AI step in the hand-over state.
    if (s.matchState == MATCH_STATE_HANDOVER && s.ticksInState == 2)
        return ContinueAfterPeriod(recording);
    // The highlights reel only shows stored frames again: it is skipped.
    if (s.matchState == MATCH_STATE_HIGHLIGHTS)
        tm->SetMatchState(MATCH_STATE_HANDOVER, nullptr, -1, -1);
    if (ai->IsReplaying()) {
        // Nothing draws an automatic replay here, so the runner plays it out itself; one that
        // has not ended after the ring's frames (a replay that waits for a key) is ended.
        for (int frame = 0; ai->IsReplaying() && frame <= 2 * CAnimationManager::kReplayFrames; ++frame)
            ai->UpdateAutomaticReplay();
        if (ai->IsReplaying())
            ai->EndReplay();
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
    const _TeamShareStatus& s = m_pGame->GetAIManager()->GetTeamManager()->m_ShareStatus;
    m_error = "the match stalled in match state " + std::to_string(s.matchState) + ", placement state " +
              std::to_string(s.placementState) + ", period " + std::to_string(s.period);
    return false;
}
