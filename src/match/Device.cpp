#include "match/Device.h"

#include "competition/BecomeLegend.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Keypad.h"
#include "engine/MemoryStream.h"
#include "match/AIManager.h"
#include "match/FootBall.h"
#include "match/InputManager.h"
#include "match/MatchCamera.h"
#include "match/MatchHost.h"
#include "match/MatchLink.h"
#include "match/TeamManager.h"
#include "match/player/PlayerShove.h"
#include "platform/Log.h"

#include <cstring>

namespace {

constexpr int kPlayerCareer = 17;
// A squad member's sprint reserve at the start of a match.
constexpr int kSprintReserve = 500000;

} // namespace

CDevice::CDevice()
{
    LoadFormationInfo();
    InitializeNewMatchInfo(nullptr);
    m_iClient = 0;
}

CDevice::~CDevice() {}

int CDevice::GetGameMode() const { return m_pHost ? m_pHost->GetGameMode() : 0; }

bool CDevice::IsPenaltyMode() const { return m_pHost && m_pHost->IsPenaltyMode(); }

bool CDevice::IsSaveReplayMode() const { return m_pHost && m_pHost->IsSaveReplayMode(); }

bool CDevice::IsKeyPressed(int mask) const
{
    CKeypad* keypad = m_pHost ? m_pHost->GetKeypad(0) : nullptr;
    return keypad && keypad->IsKeyPressed(mask);
}

bool CDevice::IsKeyHold(int mask) const
{
    CKeypad* keypad = m_pHost ? m_pHost->GetKeypad(0) : nullptr;
    return keypad && keypad->IsKeyHold(mask);
}

void CDevice::ClearKeyPress() const
{
    if (CKeypad* keypad = m_pHost ? m_pHost->GetKeypad(0) : nullptr)
        keypad->ClearKeyPress();
}

int CDevice::LoadFormationInfo()
{
    CMemoryStream stream(FormationFile::kName);
    return LoadFormationInfo(&stream);
}

int CDevice::LoadFormationInfo(CStream* stream)
{
    // The table is read whole or not at all: a short file must not leave half a table behind.
    for (_TeamFormation& f : m_FormationInfo)
        f = {};
    std::memset(m_FormationHeader, 0, sizeof(m_FormationHeader));
    std::memset(m_iRowGridLine, 0, sizeof(m_iRowGridLine));
    std::memset(m_iColumnGridLine, 0, sizeof(m_iColumnGridLine));
    m_bFormationLoaded = false;

    const int length = stream ? stream->GetLength() : 0;
    if (length < FormationFile::kSize) {
        GV_LOG_ERROR("[CDevice] \"%s\" is missing or short (%d of %d bytes)", FormationFile::kName, length,
                     FormationFile::kSize);
        return 0;
    }
    stream->SetPosition(0);
    stream->Skip(2);
    m_FormationHeader[0] = stream->ReadUByte();
    m_FormationHeader[1] = stream->ReadUByte();
    for (int i = 0; i < FormationFile::kGridLineCount; ++i)
        m_iRowGridLine[i] = stream->ReadShortLE();
    for (int i = 0; i < FormationFile::kGridLineCount; ++i)
        m_iColumnGridLine[i] = stream->ReadShortLE();
    const int records = int(sizeof(m_FormationInfo));
    if (stream->Read(m_FormationInfo, records) != records) {
        for (_TeamFormation& f : m_FormationInfo)
            f = {};
        GV_LOG_ERROR("[CDevice] \"%s\" could not be read", FormationFile::kName);
        return 0;
    }
    m_bFormationLoaded = true;
    return 1;
}

_TeamFormation* CDevice::GetTeamFormationInfo(int index)
{
    // The index also comes back from saved highlights on disk.
    if (index < 0 || index >= FormationFile::kFormationCount)
        index = 0;
    return &m_FormationInfo[index];
}

int CDevice::ClockStepFromMatchLength(int length)
{
    static const int kClockStep[5] = {120, 60, 40, 30, 300};
    return length >= 0 && length < 5 ? kClockStep[length] : kClockStep[0];
}

void CDevice::InitializeNewMatchInfo(_NewMatchInfo* record)
{
    _NewMatchInfo& r = record ? *record : m_NewMatchInfo;
    r = {};
    r.refereeLeniency = static_cast<int16_t>(5 + Random(10000) / 1000);
    r.aiType = 1;
    r.keeperKit[0] = r.keeperKit[1] = -1;
    r.substitutions = 3;
    r.teamId[0] = 0;
    r.teamId[1] = 1;
    for (int s = 0; s < 2; ++s)
        for (int j = 0; j < 26; ++j) {
            r.lineUp[s][j][0] = 2;
            r.lineUp[s][j][1] = static_cast<uint8_t>(j);
        }
    r.kit[0] = 0;
    r.kit[1] = 1;
    r.mentality[0] = r.mentality[1] = 2;
    if (m_pTeamManager)
        m_pTeamManager->m_ShareStatus.penaltiesAfterNormalTime = 0;
}

void CDevice::NewMatch(int type, int client)
{
    _NewMatchInfo& r = m_NewMatchInfo;
    CTeamManager* tm = m_pTeamManager;
    IMatchLink* mp = m_pLink;
    const bool highlight = IsSaveReplayMode();

    // An online lobby match counts as started for the logged-in user.
    if (mp && mp->IsOnlineLobbyMatch())
        mp->OnLobbyMatchStart();

    // Training courses become AI type 5; normal and training matches start from a clean flow.
    r.aiType = InitTrainingState(type);
    if (r.aiType == AI_TYPE_NORMAL || r.aiType == AI_TYPE_TRAINING)
        tm->ClearAll();
    m_iClient = client;

    // Drills and training play in plain conditions with the teams' current formations.
    if (r.aiType != AI_TYPE_NORMAL) {
        r.weather = 0;
        r.night = 0;
        r.difficulty = 4;
        r.autoLineUp[0] = r.autoLineUp[1] = 0;
        for (int s = 0; s < 2; ++s)
            r.formation[s] = static_cast<int16_t>(tm->m_Team[s].m_iFormation);
    }

    // The clock's pace from the match length.
    m_iClockStep = ClockStepFromMatchLength(r.matchLength);

    // Who the player is in a competition match.
    CTournament* tournament = CTournament::GetTournament();
    const bool inCompetition = tournament && tournament->IsInTournament();
    IMatchRuler* ruler = inCompetition ? tournament->GetCurTournament() : nullptr;
    if (inCompetition) {
        CBecomeLegend* legend = tournament->GetBecomeLegend();
        if (tournament->GetCurTourType() == kPlayerCareer && legend) {
            const CBecomeLegendPlayer& hero = legend->GetHero();
            const bool national = legend->IsNationalMatchDay();
            const bool inLineUp = national ? hero.m_bInNationalEleven : hero.m_bInClubEleven;
            const int lineUpIndex = national ? hero.m_nNationalSlot : hero.m_nClubSlot;
            r.heroLineUpIndex = static_cast<int16_t>(lineUpIndex);
            if (inLineUp && !legend->IsHeroSuspended()) {
                r.participationMode = 1;
                legend->IncMatchCount();
                r.heroIndex = static_cast<int16_t>(lineUpIndex);
                const int club = legend->GetMyTeamId();
                const int nation = legend->GetMyNationalTeamId();
                if (club == r.teamId[0] || club == r.teamId[1])
                    legend->GetYearHeroRecrodsClub(legend->GetSeasonIndex()).Add(BaLHeroStatistic::MATCHES, 1);
                else if (nation == r.teamId[0] || nation == r.teamId[1])
                    legend->GetYearHeroRecrodsNational(legend->GetSeasonIndex()).Add(BaLHeroStatistic::MATCHES, 1);
            } else {
                // The hero does not play: the player watches.
                r.participationMode = 2;
                r.heroIndex = -1;
            }
        } else {
            r.participationMode = 0;
        }
    }

    // The computer's update ratio; a hero without a place in the line-up takes his own.
    m_pAIManager->ResetCvCUpdateRatio();
    if (r.participationMode == 1 && (r.heroIndex < 1 || r.heroIndex > 10))
        r.heroIndex = r.heroLineUpIndex;

    // The ball on the centre spot; side 0 attacks +x.
    m_pFootBall->ResetStatus();
    m_pFootBall->PutDownFootball(0, 0);
    tm->m_Team[0].m_iAttackFlag = 1;
    tm->m_Team[1].m_iAttackFlag = 0;

    // The formations, and the competition's match type, difficulty and length.
    if (!highlight)
        for (int s = 0; s < 2; ++s)
            tm->m_Team[s].LoadFormationInfo(r.formation[s]);
    if (ruler) {
        r.matchType = ruler->GetMatchType();
        r.difficulty = ruler->GetDifficult();
        r.matchLength = ruler->GetTimeType();
        m_iClockStep = ClockStepFromMatchLength(r.matchLength);
    }

    // Squads, cards and injuries from the record.
    for (int s = 0; s < 2; ++s) {
        CTeam& team = tm->m_Team[s];
        for (int j = 0; j < CTeam::kSquadSize; ++j) {
            int m = r.lineUp[s][j][1];
            // The record also comes back from saved highlights on disk: a member outside the
            // squad stands for the slot's own.
            if (m >= CTeam::kSquadSize)
                m = j;
            _SquadSlot& slot = team.m_SquadSlot[j];
            slot.hasPlayed = j <= 10 ? 1 : 0;
            slot.current = slot.requested = static_cast<uint8_t>(m);
            std::memcpy(&team.m_CardInfo[m], r.cards[s][j], sizeof(_PlayerCardInfo));
            team.m_iInjury[m] = r.injury[s][j];
            if (j <= 10)
                team.GetPlayer(j)->m_iInjured = r.injury[s][j] != 0;
        }
        std::memset(team.m_ScoreInfo, 0, sizeof(team.m_ScoreInfo));
        team.LoadTeamAndPlayerStatisticInfo(r.teamId[s]);
        if (highlight)
            continue;
        // Loading the team ends the last match's sendings-off; the competition's suspensions
        // hold for this one, so neither side fields nor brings on a suspended player.
        if (ruler)
            team.SetSuspensions(ruler->GetBanInfos(), s);
        for (int i = 0; i < 11; ++i)
            team.GetPlayer(i)->SetInputHandle(nullptr);
        for (int m = 0; m < CTeam::kSquadSize; ++m) {
            _PlayerFatigueInfo& f = team.m_FatigueInfo[m];
            f = {};
            f.condition = team.GetNewMatchFatigueStateByPlayerIndexInDB(m);
            f.sprintReserve = kSprintReserve;
            if (s == 0 && ruler) {
                const std::vector<MoraleEnergy>& squad = ruler->GetMyMoraleEnergy();
                if (size_t(m) < squad.size()) {
                    const unsigned char* energy = squad[size_t(m)].Bytes();
                    f.condition = energy[2];
                    f.morale = energy[4];
                }
            }
        }
    }

    // Who plays and who controls whom; the away side's line-up starts the match.
    for (int s = 0; s < 2; ++s)
        tm->m_Team[s].SetupPlayersAvailableStatus(type, client);
    m_pInputManager->CalculateInputCountOfTeam();
    if (ruler && !ruler->IsHomeTeam())
        tm->m_Team[0].SetStartingLineUp();
    else
        tm->m_Team[1].SetStartingLineUp();

    // The players' statistics, the teams' match records, the referee and the pools start afresh.
    tm->m_ShareStatus.commentId = -1;
    if (!highlight)
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 11; ++i)
                tm->m_Team[s].GetPlayer(i)->ApplyPlayerStatistics();
    for (int s = 0; s < 2; ++s)
        tm->m_Team[s].ResetTeamMatchInfo();
    tm->EnableReferee(0, nullptr, 0, nullptr);
    m_pAIManager->SetPaused(0, 0);
    if (m_pAIManager->IsReplaying())
        m_pAIManager->EndReplay();
    for (int s = 0; s < 2; ++s)
        for (CAIPool* pool : tm->m_Team[s].m_pAIPool)
            if (pool)
                pool->Clean();

    // The very first normal match of a new player is the tutorial.
    const bool firstPlay = tournament && tournament->GetSetting().firstPlay != 0;
    const bool penaltyMatch = IsPenaltyMode();
    if (firstPlay && !highlight && !inCompetition && r.aiType == AI_TYPE_NORMAL && !mp && !penaltyMatch &&
        r.participationMode == 0) {
        r.tutorial = 1;
        r.aiType = InitTrainingState(AI_TYPE_COURSE_1);
        if (m_pHost)
            m_pHost->SetGameMode(7);
        tm->m_Team[1].SetupPlayersAvailableStatus(r.aiType, client);
    } else {
        r.tutorial = 0;
    }

    // The first match state: open play for the touch-pad drills, the walk-on for a match.
    if (type == AI_TYPE_TOUCHPAD) {
        if (m_pCamera) {
            m_pCamera->ResetStatus();
            m_pCamera->ResetCameraModeStack(1);
        }
        tm->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, CTeamManager::kNoPosition, CTeamManager::kNoPosition);
    } else if (r.aiType == AI_TYPE_NORMAL || r.aiType == AI_TYPE_TRAINING) {
        tm->SetMatchState(MATCH_STATE_WALKON, &tm->m_Team[0], 0, 0);
    } else {
        tm->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, CTeamManager::kNoPosition, CTeamManager::kNoPosition);
    }
    tm->m_ShareStatus.period = PERIOD_FIRST_HALF;
}

void CDevice::UpdateAI()
{
    CTeamManager* tm = m_pTeamManager;
    CTeam* teams = tm->m_Team;
    const int aiType = m_NewMatchInfo.aiType;

    teams[0].CalGridCoordinates();
    teams[1].CalGridCoordinates();
    tm->UpdateInfo();
    m_pFootBall->UpdateBallInfo();
    tm->UpdatePlacement();
    if (aiType != 1)
        teams[0].UpdateTeamAI();
    if (aiType == AI_TYPE_NORMAL || aiType == 4)
        teams[1].UpdateTeamAI();
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = teams[s].GetPlayer(i);
            p->UpdatePlayerAI();
            p->UpdateFatigue();
            p->UpdatePosition();
        }
    // The held ball follows its holder's new position.
    if (m_pFootBall->GetCapture())
        m_pFootBall->UpdateBallInfo();
    if (tm->CanRenderReferee()) {
        tm->m_Referee.UpdatePlayerAI();
        tm->m_Referee.UpdatePosition();
    }
    m_pPlayerShove->ShoveAll();

    if (m_iTrainingState != TRAINING_STATE_NONE) {
        if (m_iTrainingState >= TRAINING_STATE_TOUCHPAD_FIRST && m_iTrainingState <= TRAINING_STATE_TOUCHPAD_LAST)
            UpdateTPTraining();
        if (m_iTrainingDone && m_iNextTrainingState != 0 && ++m_iTrainingFrameCounter > 60)
            SwitchNextTrainingState();
    }
}

void CDevice::UpdateAIForClient()
{
    CTeamManager* tm = m_pTeamManager;
    if (tm->CanRenderReferee()) {
        tm->m_Referee.UpdatePlayerAI();
        tm->m_Referee.UpdatePosition();
    }
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 11; ++i)
            tm->m_Team[s].GetPlayer(i)->UpdateFatigue();
}

void CDevice::AdvanceFrame()
{
    CTeamManager* tm = m_pTeamManager;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 11; ++i)
            tm->m_Team[s].GetPlayer(i)->AdvanceFrame();
    if (tm->CanRenderReferee())
        tm->m_Referee.AdvanceFrame();
}

void CDevice::AdvanceFrameForClient()
{
    if (m_pTeamManager->CanRenderReferee())
        m_pTeamManager->m_Referee.AdvanceFrame();
}
