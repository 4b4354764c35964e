// The match flow: match states, set-piece steps and their camera and sound cues.
#include "match/TeamManager.h"

#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/KeyBits.h"
#include "engine/MemoryStream.h"
#include "engine/SoundManager.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/ActionPowerGuage.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchCamera.h"
#include "match/MatchHost.h"
#include "match/MatchLink.h"
#include "match/team/PlacementEntrance.h"

namespace {

// The stadium announcement of the walk-on, by stadium 0..12.
const int kStadiumSpeech[13] = {777, 780, 769, 775, 771, 772, 781, 778, 770, 773, 779, 776, 774};


constexpr int kSkipKeys = KEY_SKIP;
constexpr int kInjuryKeys = KEY_PASS | KEY_UP_LEFT | KEY_UP;

} // namespace

CTeamManager::CTeamManager() { m_ShareStatus.pTeamManager = this; }

CTeamManager::~CTeamManager()
{
    for (CMemoryStream*& stream : m_pShippedDataBase) {
        delete stream;
        stream = nullptr;
    }
}

CMemoryStream* CTeamManager::GetShippedDataBaseStream(int i)
{
    static const char* const kFiles[3] = {"db_team.bin", "db_player.bin", "db_name.bin"};
    if (i < 0 || i >= 3)
        return nullptr;
    CMemoryStream*& stream = m_pShippedDataBase[i];
    if (!stream)
        stream = new CMemoryStream(kFiles[i]);
    stream->SetPosition(0);
    return stream;
}

// ---------------------------------------------------------------------------------------------
// Services a headless match may lack. Random numbers are drawn by the callers whether or not a
// sound manager exists, so the match is the same with sound on or off.

CSoundManager* CTeamManager::Sound() const { return m_pDevice ? m_pDevice->GetSoundManager() : nullptr; }

int CTeamManager::SoundRandom(int n) const
{
    CSoundManager* sound = Sound();
    return sound ? sound->Random(n) : 0;
}

int CTeamManager::CameraRandom(int n) const { return m_pCamera ? m_pCamera->Random(n) : 0; }

void CTeamManager::PlaySpeech(int id)
{
    if (CSoundManager* sound = Sound())
        sound->PlayStream(id, 0);
}

void CTeamManager::PlayEffect(int id, int loops)
{
    if (CSoundManager* sound = Sound())
        sound->PlaySFX(unsigned(id), loops, 0);
}

void CTeamManager::StopSpeech()
{
    if (CSoundManager* sound = Sound())
        sound->StopStream(0);
}

CAIPool* CTeamManager::Pool(CTeam* team, int type) const
{
    return team && type >= 0 && type < AI_POOL_COUNT ? team->m_pAIPool[type] : nullptr;
}

void CTeamManager::SkipPool(CTeam* team, int type)
{
    if (CAIPool* pool = Pool(team, type))
        pool->Skip();
}

int CTeamManager::GetEntranceStage()
{
    CAIPool* pool = Pool(&m_Team[0], AI_POOL_ENTRANCE);
    if (!pool || pool->GetType() != AI_POOL_ENTRANCE)
        return 0;
    return static_cast<CPlacementEntrance*>(pool)->GetStep();
}

bool CTeamManager::IsTouchClicked() const
{
    IMatchHost* host = m_pDevice ? m_pDevice->GetHost() : nullptr;
    CTouchpad* touchpad = host ? host->GetTouchpad() : nullptr;
    return touchpad && touchpad->IsClicked();
}

bool CTeamManager::IsInCompetition() const
{
    CTournament* tournament = CTournament::GetTournament();
    return tournament && tournament->IsInTournament();
}

bool CTeamManager::IsOnlineLobbyMatch() const
{
    IMatchLink* link = MatchLink();
    return link && link->IsOnlineLobbyMatch();
}

int CTeamManager::RestartSide() const
{
    return m_ShareStatus.pRestartTeam ? m_ShareStatus.pRestartTeam->m_iSide : 0;
}

namespace {

// The flow the menus set up; a headless match is a single match.
int GameMode(const CDevice* device) { return device ? device->GetGameMode() : 0; }

} // namespace

// ---------------------------------------------------------------------------------------------

int CTeamManager::GetPoolTypeByMatchState(int state)
{
    switch (state) {
    case MATCH_STATE_GOAL:
    case MATCH_STATE_KICKOFF:
        return AI_POOL_KICKOFF;
    case MATCH_STATE_THROWIN:
        return AI_POOL_THROWIN;
    case MATCH_STATE_GOALKICK:
        return AI_POOL_GOALKICK;
    case MATCH_STATE_CORNERKICK:
        return AI_POOL_CORNERKICK;
    case MATCH_STATE_OFFSIDE:
    case MATCH_STATE_FREEKICK:
        return AI_POOL_FREEKICK;
    case MATCH_STATE_PENALTY:
        return AI_POOL_PENALTY;
    case MATCH_STATE_PERIODEND:
        return AI_POOL_HALFTIME;
    case MATCH_STATE_CARD:
        return AI_POOL_CARD;
    case MATCH_STATE_WALKON:
        return AI_POOL_ENTRANCE;
    default:
        return -1;
    }
}

void CTeamManager::AddPossessionTime(int side)
{
    CTeam& team = m_Team[side];
    team.m_iPossessionTime += m_ShareStatus.clock - team.m_iPossessionStart;
    m_Team[0].m_iPossessionStart = m_Team[1].m_iPossessionStart = m_ShareStatus.clock;
}

void CTeamManager::SetMatchState(int state, CTeam* team, int x, int z)
{
    _TeamShareStatus& s = m_ShareStatus;
    s.ticksInState = 0;
    if (state == s.matchState)
        return;
    if (IsShootOut() && (state == MATCH_STATE_GOAL || state == MATCH_STATE_GOALKICK || state == MATCH_STATE_CORNERKICK))
        return;
    // Golden goal: the first goal of extra time ends the period (the ball has counted it).
    if (state == MATCH_STATE_GOAL && s.period >= PERIOD_EXTRA_FIRST && m_pDevice &&
        m_pDevice->m_NewMatchInfo.matchType == 2) {
        state = MATCH_STATE_PERIODEND;
        team = &m_Team[0];
        x = z = -1;
    }
    // The caption of a penalty goal belongs to the play of the penalty only: any other
    // stoppage after it ends that play.
    if (state != MATCH_STATE_GOAL && s.matchState == MATCH_STATE_OPENPLAY)
        s.penaltyGoal = 0;

    const int possessing = m_Team[0].m_iInPossession == 1 ? 0 : 1;
    if (state == MATCH_STATE_OPENPLAY)
        m_Team[possessing].m_iPossessionStart = s.clock;
    if (state < MATCH_STATE_HANDOVER && s.period >= PERIOD_FIRST_HALF && s.period <= PERIOD_EXTRA_SECOND)
        AddPossessionTime(possessing);

    s.prevPlacementState = s.placementState;
    s.placementState = PLACEMENT_STATE_LEAVE;
    OnPlacementStateChange();
    s.placementState = PLACEMENT_STATE_BEGIN;

    s.prevMatchState = s.matchState;
    s.restartX = x;
    s.matchState = state;
    s.pRestartTeam = team;
    s.restartZ = z;
    // A new restart has no taker until its side names one; the last one's never carries over.
    s.pRestartTaker = nullptr;

    OnMatchStateChange();
    OnMatchStateForSoundChange(z);

    if (state == MATCH_STATE_PENALTY) {
        const int side = RestartSide();
        s.penaltyInputId[0] = ChoosePenaltyInput(side);
        s.penaltyInputId[1] = ChoosePenaltyInput(1 - side);
    }
    SendHostStateMessage(state);

    switch (state) {
    case MATCH_STATE_THROWIN:
        PlaySpeech(18);
        s.commentId = 9;
        break;
    case MATCH_STATE_GOALKICK:
        s.commentId = 15;
        break;
    case MATCH_STATE_CORNERKICK:
        PlaySpeech(18);
        s.commentId = 8;
        if (team)
            ++team->m_iCornerCount;
        break;
    case MATCH_STATE_OFFSIDE: {
        const int r = SoundRandom(2);
        PlaySpeech(r <= 1 ? 36 : 89);
        s.commentId = 6;
        break;
    }
    case MATCH_STATE_FREEKICK:
        // After a card the free kick is part of the same scene: no new caption.
        if (s.prevTickMatchState != MATCH_STATE_CARD)
            s.commentId = 7;
        break;
    case MATCH_STATE_PENALTY:
        if (IsShootOut()) {
            if (s.shootOutKickIndex == 0) {
                m_Team[0].m_iAttackFlag = 1;
                m_Team[1].m_iAttackFlag = 0;
                s.commentId = 20;
            }
        } else {
            s.commentId = 5;
            if (team)
                ++team->m_iPenaltyCount;
        }
        break;
    case MATCH_STATE_PERIODEND:
        if (CanEndMatch()) {
            s.commentId = 4;
        } else {
            s.commentId = PeriodEndCommentId(s.commentId);
        }
        break;
    default:
        break;
    }

    if (m_pInputManager)
        for (int i = 0; i < m_pInputManager->GetInputCount(); ++i)
            m_pInputManager->GetInput(i)->GetPowerGuage()->ClearPowerGuage();
}

int CTeamManager::ChoosePenaltyInput(int side)
{
    _TeamShareStatus& s = m_ShareStatus;
    const int count = m_pInputManager ? m_pInputManager->GetInputCount() : 0;
    int last = s.lastPenaltyInput[side];
    if (last < 0)
        last = -1;
    // The sides' humans take the penalties in turn.
    for (int step = 1; step <= count; ++step) {
        const int index = (last + step) % count;
        CInput* input = m_pInputManager->GetInput(index);
        if (input->m_iTeamID == side) {
            s.lastPenaltyInput[side] = index;
            return input->m_iIndex;
        }
    }
    return -1;
}

void CTeamManager::SendHostStateMessage(int state)
{
    IMatchLink* mp = MatchLink();
    if (!mp || !mp->IsHost())
        return;
    const _TeamShareStatus& s = m_ShareStatus;
    const int side = RestartSide();
    CSoundManager* sound = Sound();
    const int speech = sound ? sound->GetCurrentStream() : -1;
    switch (state) {
    case MATCH_STATE_GOAL:
        mp->EnterMPState(MPM3_STATE_KICKOFF, side * 256, speech, 0);
        break;
    case MATCH_STATE_KICKOFF:
        mp->EnterMPState(MPM3_STATE_KICKOFF, side * 256 + 1, speech, 0);
        break;
    case MATCH_STATE_THROWIN:
    case MATCH_STATE_GOALKICK:
    case MATCH_STATE_CORNERKICK:
    case MATCH_STATE_OFFSIDE:
    case MATCH_STATE_FREEKICK:
        if (state <= MATCH_STATE_CORNERKICK) {
            if (m_pFootBall && m_pFootBall->m_eState == FOOTBALLSTATE_SHOOT)
                PlaySpeech(77);
            else
                PlaySpeech(18);
        } else if (state == MATCH_STATE_OFFSIDE) {
            const int r = SoundRandom(2);
            if (r == 0)
                PlaySpeech(36);
            PlaySpeech(87 + r);
        }
        mp->EnterMPState(MPM3_STATE_PLACEMENT, state, side, state == MATCH_STATE_OFFSIDE ? s.offsideLineX / 16 : -1);
        break;
    case MATCH_STATE_PENALTY:
        mp->EnterMPState(MPM3_STATE_PENALTY, s.penaltyInputId[0], s.penaltyInputId[1], ((s.shootOutKickIndex * 256) & 0xFFFF) + s.period);
        break;
    case MATCH_STATE_PERIODEND:
        mp->EnterMPState(MPM3_STATE_HALFEND, ((m_Team[1].m_iGoals * 256) & 0xFFFF) + m_Team[0].m_iGoals, s.period, 0);
        break;
    case MATCH_STATE_CARD: {
        const CTeam* opponents = s.pRestartTeam ? s.pRestartTeam->m_pOpTeam : nullptr;
        mp->EnterMPState(MPM3_STATE_CARD, side, s.commentId, opponents ? opponents->m_iCardPlayerIndex : -1);
        break;
    }
    case MATCH_STATE_HANDOVER:
        mp->EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
        break;
    case MATCH_STATE_INJURY:
    case MATCH_STATE_HIGHLIGHTS:
    case MATCH_STATE_WALKON:
        break;
    default:
        mp->EnterMPState(MPM3_STATE_PLAYING, 0, 0, 0);
        break;
    }
}

void CTeamManager::SetPlacementState(int state)
{
    m_ShareStatus.prevPlacementState = m_ShareStatus.placementState;
    m_ShareStatus.placementState = state;
    OnPlacementStateChange();
}

void CTeamManager::OnMatchStateChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.matchState == MATCH_STATE_KICKOFF) {
        if (m_pCamera) {
            m_pCamera->ResetStatus();
            m_pCamera->ResetCameraModeStack(1);
            m_pCamera->PushCameraMode(3);
        }
        s.commentId = 16;
        if (s.placementState != PLACEMENT_STATE_POSITIONING)
            SetPlacementState(PLACEMENT_STATE_POSITIONING);
    } else if (s.matchState == MATCH_STATE_WALKON) {
        if (m_pCamera) {
            m_pCamera->ResetStatus();
            m_pCamera->ResetCameraModeStack(1);
            m_pCamera->SetEntranceMode(0);
        }
        s.commentId = 24;
    }
    m_Team[0].OnMatchStateChange();
    m_Team[1].OnMatchStateChange();
}

void CTeamManager::OnPlacementStateChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    m_Team[0].OnPlacementStateChange();
    m_Team[1].OnPlacementStateChange();
    OnPlacementVoiceChange();
    if (s.placementState == PLACEMENT_STATE_SCENEOVER)
        s.commentId = 26;

    // Replay view of a goal or goal kick: the scorer's end, else one of the two side views.
    auto sideReplayView = [&]() {
        const bool scorerRestarts = s.pGoalScorer && s.pRestartTeam && s.pGoalScorer->GetTeamID() == s.pRestartTeam->m_iSide;
        return scorerRestarts ? 12 : 7 + CameraRandom(1999) / 1000;
    };

    switch (s.matchState) {
    case MATCH_STATE_GOAL:
        if (s.placementState == PLACEMENT_STATE_POSITIONING) {
            if (m_pCamera) {
                m_pCamera->ResetStatus();
                m_pCamera->ResetCameraModeStack(1);
                m_pCamera->PushCameraMode(3);
            }
        } else if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            if (m_pCamera)
                m_pCamera->PopCameraMode();
            m_pAIManager->StartReplay(1);
            const int view = sideReplayView();
            if (m_pCamera)
                m_pCamera->SetReplayCameraMode(view);
        } else if (s.placementState == PLACEMENT_STATE_BEGIN) {
            if (m_pCamera)
                m_pCamera->SetCeleberateMode();
            s.commentId = s.penaltyGoal ? 34 : 3;
        }
        s.penaltyGoal = 0;
        break;
    case MATCH_STATE_GOALKICK:
        if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            m_pAIManager->StartReplay(1);
            const int view = 7 + CameraRandom(1999) / 1000;
            if (m_pCamera)
                m_pCamera->SetReplayCameraMode(view);
        }
        break;
    case MATCH_STATE_OFFSIDE:
        if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            m_pAIManager->StartReplay(1);
            if (m_pCamera)
                m_pCamera->SetReplayCameraMode(10);
        }
        break;
    case MATCH_STATE_PENALTY:
        if (IsShootOut())
            s.commentId = 18;
        else if (s.prevMatchState != MATCH_STATE_INJURY)
            s.commentId = 17;
        s.penaltyGoal = 1;
        break;
    case MATCH_STATE_PERIODEND:
        if (s.placementState == PLACEMENT_STATE_RESTART) {
            if (!CanEndMatch() && m_pCamera)
                m_pCamera->PopCameraMode();
            ContinueMatch();
        } else if (s.placementState == PLACEMENT_STATE_POSITIONING && m_pDevice &&
                   m_pDevice->GetAIType() == AI_TYPE_NORMAL && m_pCamera) {
            if (CanEndMatch())
                m_pCamera->SetEndMatchMode();
            else
                m_pCamera->SetHalfMatchMode();
        }
        break;
    case MATCH_STATE_CARD:
        if (s.placementState == PLACEMENT_STATE_REFEREEACTION) {
            CTeam* offenders = s.pRestartTeam ? s.pRestartTeam->m_pOpTeam : nullptr;
            CPlayer* carded = nullptr;
            int cardFlag = 1;
            if (offenders) {
                if (offenders->m_iCardPlayerIndex >= 0 && offenders->m_iCardPlayerIndex <= 10)
                    carded = offenders->GetPlayer(offenders->m_iCardPlayerIndex);
                cardFlag = offenders->m_iCardKind == 0 ? 1 : 0;
            }
            EnableReferee(1, carded, cardFlag, s.pFoulVictim);
            if (m_pCamera) {
                m_pCamera->ResetStatus();
                m_pCamera->SetRefereeRaiseCardMode();
            }
            s.commentId = 28;
        } else if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            EnableReferee(0, nullptr, 0, nullptr);
            if (m_pCamera)
                m_pCamera->PopCameraMode();
            if (s.injuryPending) {
                SetMatchState(MATCH_STATE_INJURY, s.pRestartTeam, s.restartX, s.restartZ);
                if (m_pCamera)
                    m_pCamera->SetInjuryMode();
            } else {
                m_pAIManager->StartReplay(1);
                if (m_pCamera)
                    m_pCamera->SetReplayCameraMode(9);
            }
        }
        break;
    case MATCH_STATE_INJURY:
        if (s.placementState == PLACEMENT_STATE_REFEREEACTION) {
            m_iInjuryWait = 0;
            s.commentId = 19;
            EnableReferee(0, nullptr, 0, nullptr);
            if (m_pCamera) {
                m_pCamera->ResetStatus();
                m_pCamera->SetInjuryMode();
            }
        } else if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            if (m_pCamera)
                m_pCamera->PopCameraMode();
            m_pAIManager->StartReplay(1);
            if (m_pCamera)
                m_pCamera->SetReplayCameraMode(9);
        }
        break;
    case MATCH_STATE_WALKON:
        if (s.placementState == PLACEMENT_STATE_BEGIN) {
            const int stage = GetEntranceStage();
            if (m_pCamera)
                m_pCamera->SetEntranceMode(stage > 1 ? stage + 1 : stage);
        } else if (s.placementState == PLACEMENT_STATE_RESTART) {
            SetMatchState(MATCH_STATE_KICKOFF, &m_Team[0], 0, 0);
            s.commentId = 25;
        }
        break;
    default:
        break;
    }
}

void CTeamManager::PlayStadiumAnnouncement()
{
    CSoundManager* sound = Sound();
    if (!sound)
        return;
    int stadium = m_pDevice ? m_pDevice->m_NewMatchInfo.stadium : 0;
    if (stadium < 0 || stadium > 12)
        stadium = 0;
    sound->StopBGM();
    sound->PlayStream(kStadiumSpeech[stadium], 0);
    sound->SetBusyNoiseFlag(false);
}

void CTeamManager::OnPlacementVoiceChange()
{
    const _TeamShareStatus& s = m_ShareStatus;
    CSoundManager* sound = Sound();
    if (s.matchState == MATCH_STATE_WALKON && GetEntranceStage() == 3)
        PlayStadiumAnnouncement();
    if (s.placementState != PLACEMENT_STATE_POSITIONING)
        return;
    switch (s.matchState) {
    case MATCH_STATE_GOAL:
        if (sound) {
            sound->SetBusyNoiseFlag(false);
            sound->StopStream(0);
        }
        PlayEffect(10);
        break;
    case MATCH_STATE_KICKOFF: {
        if (sound) {
            sound->StopBGM();
            sound->SetBusyNoiseFlag(false);
            sound->StopStream(0);
        }
        if (s.period == PERIOD_FIRST_HALF || GameMode(m_pDevice) != 0) {
            PlaySpeech(74 + SoundRandom(1));
        } else {
            PlaySpeech(67 + SoundRandom(2));
            if (sound)
                sound->Resume(0);
        }
        PlayEffect(10);
        if (sound)
            sound->SetBeginBGSFX();
        break;
    }
    case MATCH_STATE_GOALKICK:
        PlaySpeech(45 + SoundRandom(1));
        break;
    case MATCH_STATE_OFFSIDE:
    case MATCH_STATE_FREEKICK:
        if (s.pRestartTeam)
            ++s.pRestartTeam->m_iFreeKickCount;
        break;
    default:
        break;
    }
}

void CTeamManager::OnMatchStateForSoundChange(int)
{
    const _TeamShareStatus& s = m_ShareStatus;
    const int mode = GameMode(m_pDevice);
    if (mode == 5 || mode == 7 || mode == 8)
        return;
    CSoundManager* sound = Sound();
    const bool client = m_pDevice && m_pDevice->IsClient();
    switch (s.matchState) {
    case MATCH_STATE_GOAL: {
        // A client keeps the goal call the host's message already started.
        const int playing = sound ? sound->GetCurrentStream() : -1;
        if (!(client && playing >= 39 && playing <= 44))
            StopSpeech();
        if (sound) {
            sound->PlayBankSound(RestartSide() == 0 ? 152 : 143);
            sound->SetBusyNoiseFlag(true);
        }
        if (!client)
            PlaySpeech(39 + SoundRandom(5));
        break;
    }
    case MATCH_STATE_THROWIN:
    case MATCH_STATE_GOALKICK:
    case MATCH_STATE_CORNERKICK:
        PlayEffect(13);
        break;
    case MATCH_STATE_OFFSIDE:
        PlayEffect(11);
        break;
    case MATCH_STATE_FREEKICK:
        if (s.prevTickMatchState != MATCH_STATE_CARD)
            PlayEffect(13);
        break;
    case MATCH_STATE_PENALTY:
        if (IsShootOut()) {
            if (s.shootOutKickIndex == 0 && sound)
                sound->ResumeBankBGM();
        } else if (s.prevTickMatchState != MATCH_STATE_CARD) {
            PlayEffect(11);
        }
        break;
    case MATCH_STATE_PERIODEND:
        if (CanEndMatch()) {
            m_ShareStatus.commentId = 4;
            PlayEffect(9);
        } else {
            PlayEffect(12);
        }
        break;
    case MATCH_STATE_CARD:
        if (sound)
            sound->SetBusyNoiseFlag(false);
        PlayEffect(8);
        break;
    case MATCH_STATE_INJURY:
        PlaySpeech(71 + SoundRandom(1));
        break;
    default:
        break;
    }
}

void CTeamManager::RestartAfterFoul()
{
    _TeamShareStatus& s = m_ShareStatus;
    CTeam* team = s.pRestartTeam;
    const bool inArea = team && team->m_pOpTeam && team->m_pOpTeam->IsPointInMyFBZ(s.restartX, s.restartZ);
    SetMatchState(inArea ? MATCH_STATE_PENALTY : MATCH_STATE_FREEKICK, team, s.restartX, s.restartZ);
    SkipPool(team, AI_POOL_EMOTION);
}

void CTeamManager::UpdateSubstitutionStep()
{
    _TeamShareStatus& s = m_ShareStatus;
    // Substitutions wait for a stoppage of a normal match.
    const int state = s.matchState;
    const bool stoppage = state == MATCH_STATE_GOAL || (state >= MATCH_STATE_THROWIN && state <= MATCH_STATE_PERIODEND);
    if (GameMode(m_pDevice) == 0 && s.period >= PERIOD_FIRST_HALF && s.period <= PERIOD_EXTRA_SECOND &&
        s.placementState != PLACEMENT_STATE_SCENEOVER && stoppage) {
        if (s.ticksInState == 1) {
            if (!MatchLink()) {
                const bool career = m_pDevice && m_pDevice->GetParticipationMode() > 0;
                const int playerSide =
                    career && IsInCompetition() && CTournament::GetTournament()->GetCurTournament() &&
                            !CTournament::GetTournament()->GetCurTournament()->IsHomeTeam()
                        ? 1
                        : 0;
                for (int side = 0; side < 2; ++side)
                    if (m_Team[side].GetMyTeamInputCount() == 0)
                        m_Team[side].UpdateCPUTeamTactic(career && side == playerSide);
            }
            DoSubstitution();
        }
        if (state == MATCH_STATE_PERIODEND)
            s.benchPlayerCameOn = 0;
        if (s.substitutionDone)
            RealDoSubstitution();
        // The substitute's coming on is announced once; the set-piece takers wait only for that
        // (a flag left set would hold every restart until the end of the period). A replay
        // running at the 70th tick puts the announcement off until it is over.
        if (s.benchPlayerCameOn && s.ticksInState >= 70) {
            PlaySpeech(105 + SoundRandom(1));
            s.benchPlayerCameOn = 0;
        }
    }
}

int CTeamManager::UpdatePlacement()
{
    _TeamShareStatus& s = m_ShareStatus;
    ++s.ticksInState;

    UpdateSubstitutionStep();

    const int state = s.matchState;
    s.prevTickMatchState = state;

    switch (state) {
    case MATCH_STATE_OPENPLAY:
        if (IsShootOut() && s.ticksInState > 60)
            UpdateShootOut();
        break;
    case MATCH_STATE_GOAL:
        if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            SetPlacementState(PLACEMENT_STATE_POSITIONING);
            s.ticksInState = 300;
        } else if (s.placementState == PLACEMENT_STATE_BEGIN && IsTouchClicked()) {
            SkipPool(s.pRestartTeam, AI_POOL_EMOTION);
        }
        break;
    case MATCH_STATE_GOALKICK:
        if (s.placementState == PLACEMENT_STATE_BEGIN && s.ticksInState == 5) {
            // A shot that went wide draws a groan.
            if (m_pFootBall && m_pFootBall->m_eState == FOOTBALLSTATE_SHOOT) {
                PlaySpeech(77);
                if (RestartSide() == 0 && Sound())
                    Sound()->PlayBankSound(141);
            } else {
                PlaySpeech(18);
            }
        }
        [[fallthrough]];
    case MATCH_STATE_OFFSIDE:
        if (s.placementState == PLACEMENT_STATE_SCENEOVER)
            SetPlacementState(PLACEMENT_STATE_POSITIONING);
        break;
    case MATCH_STATE_PENALTY:
        if (CSoundManager* sound = Sound())
            sound->StartBankBGM();
        break;
    case MATCH_STATE_PERIODEND:
        if (s.ticksInState == 90) {
            if (CSoundManager* sound = Sound())
                sound->PlayMusic(3, true);
        }
        if (s.ticksInState >= 95 && IsTouchClicked())
            SkipPool(&m_Team[0], AI_POOL_HALFTIME);
        break;
    case MATCH_STATE_CARD:
        if (s.placementState == PLACEMENT_STATE_REFEREEACTION) {
            if (IsTouchClicked())
                SetPlacementState(PLACEMENT_STATE_SCENEOVER);
        } else if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            SetPlacementState(PLACEMENT_STATE_RESTART);
        } else if (s.placementState == PLACEMENT_STATE_RESTART) {
            RestartAfterFoul();
        }
        break;
    case MATCH_STATE_INJURY:
        if (s.placementState == PLACEMENT_STATE_REFEREEACTION) {
            ++m_iInjuryWait;
            if (m_pDevice->IsKeyPressed(kInjuryKeys) || IsTouchClicked() || m_iInjuryWait >= kInjuryWaitTicks)
                SetPlacementState(PLACEMENT_STATE_SCENEOVER);
        } else if (s.placementState == PLACEMENT_STATE_SCENEOVER) {
            SetPlacementState(PLACEMENT_STATE_RESTART);
        } else if (s.placementState == PLACEMENT_STATE_RESTART) {
            s.injuryPending = 0;
            RestartAfterFoul();
        }
        break;
    case MATCH_STATE_WALKON:
        // The other device of a two-device match follows the walk-on by this stage.
        s.walkOnStage = GetEntranceStage();
        if (s.ticksInState == 3) {
            if (CSoundManager* sound = Sound()) {
                sound->StartBankBGM();
                sound->StopStream(0);
                sound->PlayMusic(0, false);
            }
        }
        if (m_pDevice->IsKeyPressed(kSkipKeys) || IsTouchClicked())
            SkipPool(s.pRestartTeam, AI_POOL_ENTRANCE);
        break;
    default:
        break;
    }
    return 0;
}

int CTeamManager::PeriodEndCommentId(int current) const
{
    const int period = m_ShareStatus.period;
    if (period == PERIOD_FIRST_HALF || period == PERIOD_EXTRA_FIRST)
        return 0;
    if (period == PERIOD_SECOND_HALF) {
        const bool shootOutNext = m_pDevice && m_pDevice->m_NewMatchInfo.matchType == 0 &&
                                  m_ShareStatus.penaltiesAfterNormalTime && !IsInCompetition();
        return shootOutNext ? 2 : 1;
    }
    if (period == PERIOD_EXTRA_SECOND)
        return 2;
    return current;
}
